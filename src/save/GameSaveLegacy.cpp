// The two legacy save formats ("XQd" and "duV"), read only: a 12-byte header, then one bzip2 stream of
// fixed sections (cells, then the particles field by field, then signs) whose presence and encodings
// depend on the save's version. Old wall ids, element ids and field meanings are brought up to the
// current ones while reading.
#include <algorithm>
#include <array>
#include <iterator>
#include <bzlib.h>
#include <new>
#include <vector>
#include "core/Format.h"
#include "save/GameSave.h"
#include "save/GameSaveBlocks.h"
#include "save/GameSaveDecompress.h"
#include "save/GameSaveLegacyTables.h"
#include "records/ElementIds.h"

namespace
{
// Also serves as a bound for the ctype table: one above it marks raw types that store no ctype,
// which works because newer versions are rejected before the table is used.
constexpr int NewestLegacyVersion = 93;
constexpr int CellPixels = 4;
constexpr uint32_t MaxBodyLength = GameSave::MaxBodyBytes; // 209,715,200
constexpr size_t SignTextBytes = 254;
constexpr size_t SignTextLimit = 45;
constexpr int MaxWallType = 18;

// What the tests and old bug reports know each truncation by.
enum Section
{
    FanVelocityXLine = 1556,
    FanVelocityYLine = 1564,
    ParticleTypesLine = 1576,
    VelocitiesLine = 1610,
    Life16Line = 1627,
    Life8Line = 1638,
    TmpLine = 1653,
    Tmp2Line = 1683,
    DecoAlphaLine = 1699,
    DecoRedLine = 1717,
    DecoGreenLine = 1735,
    DecoBlueLine = 1753,
    TemperatureLine = 1773,
    CtypeLine = 1815,
    SignHeaderLine = 1985,
    SignTextLine = 1996,
};

// Read-only tables, built once for the process (the reader also runs on the thumbnail worker).
struct LegacyTables
{
    // Default temperature per type byte; bytes that name no built-in element get the base record's.
    std::array<float, 256> defaultTemperature;
    // Life type of each old life element id, -1 for other ids.
    std::array<int, 256> lifeType;
    // Lowest version that stores a ctype byte for a raw type; above every version for the others.
    std::array<int, 256> ctypeFromVersion;
};

const LegacyTables &Tables()
{
    // A function-local static is initialised exactly once even when two threads arrive together,
    // so the first caller builds the tables and later ones only read them.
    static const LegacyTables tables = [] {
        LegacyTables t;
        // Fill first, then overwrite the leading elementCount entries, so that every possible type
        // byte has a temperature. The assertion keeps the copy inside the 256 entries.
        t.defaultTemperature.fill(legacy_tables::baseTemperature);
        static_assert(legacy_tables::elementCount <= 256);
        std::copy(std::begin(legacy_tables::elementTemperatures), std::end(legacy_tables::elementTemperatures),
                  t.defaultTemperature.begin());
        // The index in lifeIds is the life type: lifeIds[12] is 134, so lifeType[134] becomes 12,
        // while 141 stays at -1.
        t.lifeType.fill(-1);
        for (size_t g = 0; g < legacy_tables::lifeTypeCount; g++)
            t.lifeType[size_t(legacy_tables::lifeIds[g])] = int(g);
        t.ctypeFromVersion.fill(NewestLegacyVersion + 1);
        const std::pair<int, int> ctypes[] = { { PT_CLNE, 0 }, { PT_SPRK, 21 }, { PT_LAVA, 34 }, { PT_PCLN, 43 },
            { PT_PIPE, 43 }, { PT_BCLN, 44 }, { PT_LIFE, 51 }, { PT_PBCN, 52 }, { PT_WIRE, 55 }, { PT_STOR, 59 },
            { PT_CONV, 60 } };
        for (const auto &[type, version] : ctypes)
            t.ctypeFromVersion[size_t(type)] = version;
        return t;
    }();
    return tables;
}

[[noreturn]] void Fail(int code, const String &message)
{
    throw ParseException(code, message);
}

// The body, read front to back; every field is checked to lie inside it before it is read.
class BodyReader
{
public:
    // Keeps a reference, and Take returns pointers into the same buffer, so the body must outlive
    // the reader and must not be resized while it is in use.
    BodyReader(const std::vector<unsigned char> &body_) : body(body_) {}

    const unsigned char *Take(size_t count, Section section)
    {
        // Compared by subtraction because position + count could wrap. The subtraction cannot, as
        // position only advances after this check and so never passes the end. With 10 bytes and
        // position 8, a request for 3 fails because 3 > 2; a request for 0 succeeds even at the
        // end.
        if (count > body.size() - position)
            Fail(ParseException::Corrupt,
                String::FromParts("Not enough data at line ", int(section), " in \"src/client/GameSave\""));
        const unsigned char *at = body.data() + position;
        position += count;
        return at;
    }
    unsigned char Byte(Section section) { return *Take(1, section); }
    unsigned int Uint16BE(Section section)
    {
        const unsigned char *at = Take(2, section);
        return unsigned(at[0]) << 8 | at[1];
    }
    bool AtEnd() const { return position >= body.size(); }

private:
    const std::vector<unsigned char> &body;
    size_t position = 0;
};

int ConvertLegacyWall(int stored, int version)
{
    // Ids 1 to 8 are mirrored in every version, so this test comes before the version split: 1
    // becomes 8, and 4, the stored fan, becomes 5.
    if (stored >= 1 && stored <= 8)
        return 9 - stored;
    if (version >= 44)
        return save_blocks::ConvertWall(stored);
    // Before version 44, ids 9 to 18 keep their number and anything higher becomes 0, no wall.
    return stored > MaxWallType ? 0 : stored;
}

bool StoresFanVelocity(int storedWall, int version)
{
    // Takes the wall byte as stored, not the converted id. The answer decides how many fan bytes
    // are consumed, so a wrong one would shift every later section. Before version 44 a stored 127
    // has no fan bytes.
    return storedWall == 4 || (version >= 44 && storedWall == 127);
}

// The values a particle gets when its type byte creates it; later sections may overwrite them.
void ApplyCreationDefaults(Particle &part)
{
    // The tmp values here last only for versions below 44; from 44 on the tmp section overwrites
    // them for every particle.
    switch (part.type)
    {
    case PT_COAL:
    case PT_FUSE:
        part.tmp = 50;
        break;
    case PT_PHOT:
        part.ctype = 0x3FFFFFFF;
        break;
    case PT_SOAP:
        part.ctype = 0;
        break;
    case PT_BIZR:
    case PT_BIZRG:
    case PT_BIZRS:
        part.ctype = 0x47FFFF;
        break;
    default:
        break;
    }
}

// Right after a particle's tmp is read (versions 44 and above).
void ApplyTmpRules(Particle &part, int version, const LegacyTables &tables)
{
    // A two-state life element with tmp 0 gets 1, while those with more states keep 0. Type 134 is
    // life type 12 with 2 states and changes; type 142 is life type 19 with 4 states and does not.
    if (part.tmp == 0 && version <= 52)
    {
        int g = tables.lifeType[size_t(part.type & 0xFF)];
        if (g >= 0 && legacy_tables::lifeStates[size_t(g)] == 2)
            part.tmp = 1;
    }
    // Versions 51 and 52 have no tmp2 section, so the value for this element arrives in tmp and is
    // moved over. From 53 on it has its own byte.
    if ((version == 51 || version == 52) && part.type == PT_PBCN)
    {
        part.tmp2 = part.tmp;
        part.tmp = 0;
    }
}

// Brings one particle up to the current meaning of its fields, after its ctype byte. The raw type is
// the byte that created it. Packed fields are combined in unsigned 32-bit arithmetic.
void ConvertLegacyParticle(Particle &part, int raw, int version, const LegacyTables &tables)
{
    // The type still equals the raw byte here. A tmp of 0 is taken as "not set" and replaced by
    // the element's start value; any other value is kept.
    switch (part.type)
    {
    case PT_WATR:
        if (part.tmp == 0)
            part.tmp = 0x6666666;
        break;
    case PT_PLUT:
        if (part.tmp == 0)
            part.tmp = 0x100000;
        break;
    case PT_SLTW:
        if (part.tmp == 0)
            part.tmp = 0x1FFFFFFF;
        break;
    case PT_URAN:
        if (part.tmp == 0)
            part.tmp = 0x80000;
        break;
    case PT_PHOT:
        if (version <= 89)
            part.flags |= FLAG_PHOTDECO;
        break;
    case PT_SPNG:
        if (version <= 78 && (part.vx != 0.0f || part.vy != 0.0f))
            part.flags |= FLAG_MOVABLE;
        break;
    default:
        break;
    }

    // These concern disjoint sets of elements, and what they produce is tested by none of the others.
    if (version <= 47 && (raw == 147 || (raw == PT_BRAY && part.life == 0)))
    {
        part.type = PT_DMND;
        part.dcolour = 0xFF000000;
        return;
    }
    // Up to version 50 each life type was an element of its own, so raw type 142 becomes PT_LIFE
    // with ctype 19. From 51 on, PT_LIFE stores its ctype byte itself, and the two version limits
    // must stay adjacent.
    if (version <= 50 && tables.lifeType[size_t(raw)] >= 0)
    {
        part.type = PT_LIFE;
        part.ctype = tables.lifeType[size_t(raw)];
        return;
    }
    // The cloned element may itself be an old life id: a ctype of 80 becomes PT_LIFE with life
    // type 2 in tmp. The range test protects the lookup in the 256-entry table.
    if (version <= 51 && (raw == PT_CLNE || raw == PT_PCLN || raw == PT_BCLN) && part.ctype >= 0 &&
        part.ctype <= 255 && tables.lifeType[size_t(part.ctype)] >= 0)
    {
        part.tmp = tables.lifeType[size_t(part.ctype)];
        part.ctype = PT_LIFE;
        return;
    }
    if (raw == PT_LCRY)
    {
        // From version 67 on only tmp2 is filled, from life. Earlier, life also decides tmp: 12 is
        // cut to 10 and gives tmp2 10 and tmp 3, 0 gives tmp 0, and 4 keeps its life and gets tmp
        // 1.
        if (version >= 67)
            part.tmp2 = part.life;
        else if (part.life >= 10)
        {
            part.life = 10;
            part.tmp2 = 10;
            part.tmp = 3;
        }
        else if (part.life <= 0)
        {
            part.life = 0;
            part.tmp2 = 0;
            part.tmp = 0;
        }
        else
            part.tmp = 1;
        return;
    }

    // Every branch above that changed the type has returned, so the type tested here is still the
    // raw one.
    switch (part.type)
    {
    case PT_BOMB:
        if (version <= 80 && part.tmp != 0)
        {
            part.type = PT_EMBR;
            part.ctype = 0;
            if (part.tmp == 1)
                part.tmp = 0;
        }
        break;
    case PT_DUST:
        // The three fields are packed into ctype with tmp2 from bit 16, tmp from bit 8 and the old
        // ctype lowest. tmp may be overwritten only after that.
        if (version <= 80 && part.life > 0)
        {
            part.type = PT_EMBR;
            part.ctype = int32_t(uint32_t(part.ctype) | (uint32_t(part.tmp2) << 16) | (uint32_t(part.tmp) << 8));
            part.tmp = 1;
        }
        break;
    case PT_FIRW:
        if (version <= 80 && part.tmp >= 2)
        {
            // The colour is derived from the old tmp, so it has to be computed before tmp is set
            // to 1.
            part.type = PT_EMBR;
            part.ctype = save_blocks::FireworkEmberColour(part.tmp);
            part.tmp = 1;
        }
        break;
    case PT_FILT:
        if (version <= 88)
        {
            if (part.tmp < 0 || part.tmp > 3)
                part.tmp = 6;
            part.ctype = 0;
        }
        break;
    case PT_QRTZ:
    case PT_PQRT:
        if (version <= 88)
        {
            // The order matters: tmp must reach tmp2 before ctype replaces it, and ctype is
            // cleared last.
            part.tmp2 = part.tmp;
            part.tmp = part.ctype;
            part.ctype = 0;
        }
        break;
    case PT_VINE:
        if (version <= 90)
            part.tmp = 1;
        break;
    case PT_CONV:
        if (version <= 90 && part.tmp != 0)
        {
            // The old ctype stays in the low byte and tmp goes above it: ctype 5 with tmp 3 gives
            // 0x305.
            part.ctype = int32_t(uint32_t(part.ctype) | (uint32_t(part.tmp) << 8));
            part.tmp = 0;
        }
        break;
    case PT_PIPE:
    case PT_PPIP:
        if (version <= 92)
        {
            // Merges ctype, less one, into tmp from bit 18 up, then leaves the low byte of the
            // result as the new ctype. With tmp 5 and ctype 3, tmp becomes 0x80005 and ctype 5. A
            // ctype of 1 adds nothing through the shift and sets bit 17 instead.
            uint32_t tmp = uint32_t(part.tmp) | ((uint32_t(part.ctype) - 1u) << 18);
            if (part.ctype == 1)
                tmp |= 0x20000;
            part.tmp = int32_t(tmp);
            part.ctype = int32_t(tmp & 0xFF);
        }
        break;
    case PT_HSWC:
    case PT_PUMP:
        if (version <= 92)
            part.tmp = 0;
        break;
    default:
        break;
    }
}

Sign ReadLegacySign(BodyReader &reader)
{
    // Six bytes: x and y with the low byte first, unlike the 16-bit particle fields, then
    // justification and text length.
    const unsigned char *header = reader.Take(6, SignHeaderLine);
    int x = int(header[0]) | int(header[1]) << 8;
    int y = int(header[2]) | int(header[3]) << 8;
    int justification = header[4];
    size_t length = header[5];
    // The full stated length is consumed even if the text ends early at a zero byte, so the next
    // sign is read from the right place.
    const unsigned char *text = reader.Take(length, SignTextLine);
    size_t used = 0;
    while (used < length && used < SignTextBytes && text[used])
        used++;
    String shown = FilterText(ByteString(reinterpret_cast<const char *>(text), used).FromUtf8(true), true, true,
        true, false);
    // Applied after decoding and filtering, so it limits the text as shown and not its UTF-8
    // bytes.
    if (shown.size() > SignTextLimit)
        shown.resize(SignTextLimit);
    return Sign(shown, x, y, justification);
}
}

void GameSave::ReadLegacyFormat(const unsigned char *data, size_t dataSize)
{
    // Lets the header bytes 0 to 11 be read below without further checks.
    if (!data || dataSize < 16)
        Fail(ParseException::Corrupt, "No save data");
    const bool xqd = data[0] == 'X' && data[1] == 'Q' && data[2] == 'd';
    const bool duv = data[0] == 'd' && data[1] == 'u' && data[2] == 'V';
    if (!xqd && !duv)
        Fail(ParseException::Corrupt, "Unknown format");
    const int version = data[4];
    if (version > NewestLegacyVersion)
        Fail(ParseException::WrongVersion, "Save from newer version");
    saveMajorVersion = version;

    const unsigned int flags = data[3];
    bool hasTemperatures = true;
    // The flag byte has three readings. Below 34 it is ignored; from 34 to 43 the values 0 and 1
    // give legacyEnable, and larger ones mean that no temperatures are stored; from 44 on it is a
    // set of bits. In version 49 or later, 0x96 means paused, gravity mode 1, air mode 1 and
    // gravity enabled.
    if (version < 34)
    {
        legacyEnable = true;
        hasTemperatures = false;
    }
    else if (version < 44)
    {
        if (flags <= 1)
            legacyEnable = flags == 1;
        else
            hasTemperatures = false;
    }
    else
    {
        legacyEnable = flags & 1;
        paused = (flags >> 1) & 1;
        if (version >= 46)
        {
            gravityMode = int((flags >> 2) & 3);
            airMode = int((flags >> 4) & 7);
        }
        if (version >= 49)
            gravityEnable = (flags >> 7) & 1;
    }

    const int width = data[6];
    const int height = data[7];
    if (height > MaxBlockHeight || width > MaxBlockWidth || data[5] != CellPixels)
        Fail(ParseException::InvalidDimensions, "Save too large");
    // The bytes are widened to unsigned before shifting, so a high top byte cannot overflow a
    // signed int.
    const uint32_t bodyLength = uint32_t(data[8]) | uint32_t(data[9]) << 8 | uint32_t(data[10]) << 16 |
        uint32_t(data[11]) << 24;
    if (bodyLength == 0 || bodyLength > MaxBodyLength)
        Fail(ParseException::InvalidDimensions, "Save data too large");

    try
    {
        AllocateData(width, height);
        // The stated length bounds the body; memory is taken only as the data really comes out.
        std::vector<unsigned char> body;
        int result = save_blocks::DecompressSaveBody(data + 12, dataSize - 12, bodyLength, body);
        if (result != BZ_OK)
            Fail(ParseException::Corrupt, String::FromParts("Cannot decompress: ", result));
        if (body.size() < size_t(width) * size_t(height))
            Fail(ParseException::Corrupt, "Save data corrupt (missing data)");
        if (version <= 45)
        {
            gravityMode = 0;
            airMode = 0;
        }
        const LegacyTables &tables = Tables();
        BodyReader reader(body);

        // The length check above guarantees the wall section.
        const unsigned char *walls = reader.Take(size_t(width) * size_t(height), FanVelocityXLine);
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                wallMap[y][x] = (unsigned char)ConvertLegacyWall(walls[y * width + x], version);
        // The body holds all x values and then all y values, so these are two full passes. Both
        // test the stored wall bytes, as wallMap already holds converted ids.
        for (GameSaveGrid<float> *fan : { &fanVelocityX, &fanVelocityY })
        {
            Section section = fan == &fanVelocityX ? FanVelocityXLine : FanVelocityYLine;
            for (int y = 0; y < height; y++)
                for (int x = 0; x < width; x++)
                    if (StoresFanVelocity(walls[y * width + x], version))
                        (*fan)[y][x] = save_blocks::DecodeFanValue(reader.Byte(section));
        }

        // Particles are created in position order, which is also the order of every per-particle section.
        const int pixelWidth = width * CellPixels;
        const int pixelHeight = height * CellPixels;
        const unsigned char *types = reader.Take(size_t(pixelWidth) * size_t(pixelHeight), ParticleTypesLine);
        for (int y = 0; y < pixelHeight; y++)
        {
            for (int x = 0; x < pixelWidth; x++)
            {
                unsigned char type = types[y * pixelWidth + x];
                if (!type)
                    continue;
                // At most one particle arises per pixel, and the particle array must already have
                // room for that many.
                Particle &part = particles[size_t(particleCount++)];
                part = Particle{};
                part.type = type;
                part.x = float(x);
                part.y = float(y);
                ApplyCreationDefaults(part);
            }
        }
        // Until the conversion pass, which runs last, each particle's type is still its raw type byte.
        Particle *const parts = particles.data();
        const int count = particleCount;

        for (int i = 0; i < count; i++)
        {
            const unsigned char *velocity = reader.Take(2, VelocitiesLine);
            parts[i].vx = save_blocks::DecodeVelocity(velocity[0]);
            parts[i].vy = save_blocks::DecodeVelocity(velocity[1]);
        }
        // Older versions store life in one byte in steps of 4, so 25 means 100 and the largest
        // value is 1020.
        for (int i = 0; i < count; i++)
            parts[i].life = version >= 44 ? int(reader.Uint16BE(Life16Line)) : int(reader.Byte(Life8Line)) * 4;
        if (version >= 44)
        {
            for (int i = 0; i < count; i++)
            {
                parts[i].tmp = int(reader.Uint16BE(TmpLine));
                ApplyTmpRules(parts[i], version, tables);
            }
        }
        // Only the particles that pass this test own a byte here; the others must not consume one.
        if (version >= 53)
            for (int i = 0; i < count; i++)
                if (parts[i].type == PT_PBCN || (version >= 77 && parts[i].type == PT_TRON))
                    parts[i].tmp2 = reader.Byte(Tmp2Line);
        if (version >= 49)
        {
            const std::pair<Section, int> passes[] = { { DecoAlphaLine, 24 }, { DecoRedLine, 16 },
                { DecoGreenLine, 8 }, { DecoBlueLine, 0 } };
            for (const auto &[section, shift] : passes)
            {
                for (int i = 0; i < count; i++)
                {
                    uint32_t channel = uint32_t(reader.Byte(section)) << shift;
                    // Alpha comes first and replaces the whole colour, and the other channels are
                    // then added: FF, 12, 34 and 56 give 0xFF123456. The passes must keep this
                    // order.
                    parts[i].dcolour = shift == 24 ? channel : parts[i].dcolour | channel;
                }
            }
        }
        for (int i = 0; i < count; i++)
        {
            Particle &part = parts[i];
            // Without stored temperatures no bytes are consumed here. Otherwise the width depends
            // on version and format: one byte in steps of 14 below version 42, one byte in steps
            // of 392 for "duV", and two bytes for the rest.
            if (!hasTemperatures)
                part.temp = tables.defaultTemperature[size_t(part.type)];
            else if (version < 42)
                part.temp = float(int(reader.Byte(TemperatureLine)) * 14);
            else if (duv)
                part.temp = float(int(reader.Byte(TemperatureLine)) * 392);
            else
            {
                unsigned int stored = reader.Uint16BE(TemperatureLine);
                part.temp = part.type == PT_PUMP ? float(double(stored) + 0.15) : float(stored);
            }
        }
        for (int i = 0; i < count; i++)
        {
            Particle &part = parts[i];
            const int raw = part.type;
            // Reading and converting can share one loop because a conversion changes only its own
            // particle, leaving the raw types of later ones intact for this lookup.
            if (version >= tables.ctypeFromVersion[size_t(raw)])
                part.ctype = reader.Byte(CtypeLine);
            ConvertLegacyParticle(part, raw, version, tables);
        }

        // The sign count is required even when there are no signs, so a body that ends exactly
        // here is rejected.
        if (reader.AtEnd())
            Fail(ParseException::Corrupt, "Ran past data buffer");
        int signCount = reader.Byte(SignHeaderLine);
        for (int i = 0; i < signCount; i++)
        {
            Sign sign = ReadLegacySign(reader);
            // Signs beyond the limit are still read, so truncated data among them is still
            // reported, but they are dropped.
            if (signs.size() < size_t(MaxSigns))
                signs.push_back(std::move(sign));
        }
    }
    catch (const std::bad_alloc &)
    {
        // Turns a failed allocation into the same exception type as the other errors; a
        // ParseException thrown inside the block passes through unchanged.
        Fail(ParseException::InternalError, "Unable to allocate memory");
    }
}
