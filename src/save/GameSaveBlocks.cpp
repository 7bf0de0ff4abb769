/*
 * Converts a save's grids and particles to and from stored byte blocks. The cell functions handle
 * walls, fan velocities, air and ambient heat; the particle functions handle variable-length
 * records, a count for each pixel and the links between soap particles. Reader and writer agree by
 * walking cells column by column and pixels row by row, so a change to a walk or to the field
 * order has to be made on both sides. On reading, a record is decoded, converted from its save
 * version and range tested, in that order; soap links are joined after the last record.
 */
#include "save/GameSaveBlocks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include "core/Log.h"
#include "save/GameSave.h"
#include "records/FireworkColours.h"

namespace save_blocks
{
namespace
{
// Block sizes are in cells; particle positions are in pixels, so both particle functions multiply
// the save's size by this.
constexpr int CellPixels = 4;
constexpr int WallFan = 5;
// Highest wall number kept on reading; ConvertWall turns anything above it into 0.
constexpr int MaxWallType = 18;

// Element ids the block code treats specially.
constexpr int TypeDust = 1;
constexpr int TypeWatr = 2;
constexpr int TypePlut = 19;
constexpr int TypeSltw = 27;
constexpr int TypePhot = 31;
constexpr int TypeUran = 32;
constexpr int TypeGlas = 45;
constexpr int TypeFirw = 69;
constexpr int TypeHswc = 75;
constexpr int TypeDlay = 79;
constexpr int TypeStor = 83;
constexpr int TypeConv = 85;
constexpr int TypePump = 97;
constexpr int TypePipe = 99;
constexpr int TypeVine = 114;
constexpr int TypeInvis = 115;
constexpr int TypeFilt = 125;
constexpr int TypeBomb = 129;
constexpr int TypeQrtz = 132;
constexpr int TypePqrt = 133;
constexpr int TypeEmbr = 147;
constexpr int TypeSoap = 149;
constexpr int TypeNwhl = 151;
constexpr int TypeFray = 159;
constexpr int TypeRpel = 160;
constexpr int TypePpip = 161;
constexpr int TypeTsns = 164;
constexpr int TypeCray = 167;
constexpr int TypePstn = 168;
constexpr int TypeTung = 171;
constexpr int TypePsns = 172;
constexpr int TypeVirs = 174;
constexpr int TypeVrsg = 176;
constexpr int TypeHeac = 180;
constexpr int TypeLsns = 185;
// Types up to this are accepted as they are on reading. A higher one needs an entry in the save's
// palette, see RangeTestElementFields.
constexpr int MaxElementId = 511;
// Element ids of the save's own numbering are stored in 16 bits.
constexpr int MaxSavedElementId = 0xFFFF;
constexpr unsigned int FlagPhotDeco = 8;

// Record descriptor bits.
constexpr unsigned int FieldTemp16 = 0x0001;
constexpr unsigned int FieldLife = 0x0002;
// The high-byte bits have an effect only together with the bit of their base field, because
// DecodeParticle tests them inside that field's branch.
constexpr unsigned int FieldLifeHigh = 0x0004;
constexpr unsigned int FieldTmp = 0x0008;
constexpr unsigned int FieldTmpByte1 = 0x0010;
constexpr unsigned int FieldCtype = 0x0020;
constexpr unsigned int FieldDeco = 0x0040;
constexpr unsigned int FieldVx = 0x0080;
constexpr unsigned int FieldVy = 0x0100;
constexpr unsigned int FieldCtypeHigh = 0x0200;
constexpr unsigned int FieldTmp2 = 0x0400;
constexpr unsigned int FieldTmp2High = 0x0800;
// Read only when FieldTmpByte1 is set too, so a tmp that needs its upper half must also store bits
// 8 to 15, even when they are zero.
constexpr unsigned int FieldTmpHigh = 0x1000;
constexpr unsigned int FieldPavg = 0x2000;
constexpr unsigned int FieldTypeHigh = 0x4000;
// The sum of all fields at their longest: head 3, type high 1, temp 2, life 2, tmp 4, ctype 4,
// deco 4, vx 1, vy 1, tmp2 2, pavg 4. The writer sizes its buffer by this, so a new or wider field
// must raise it.
constexpr size_t MaxRecordSize = 28;

// Ends the reading by exception, so code after a failed size test may rely on the size. What was
// already stored in the save stays there.
[[noreturn]] void Corrupt(const char *message)
{
    throw ParseException(ParseException::Corrupt, message);
}

// The low 16 bits of the integer that truncating v toward zero gives. Values beyond the int range keep
// the same rule (the low bits of the mathematical integer); NaN and infinities give 0.
uint16_t Low16OfTrunc(float v)
{
    if (!std::isfinite(v))
        return 0;
    // The remainder is taken in double because casting a float outside the target's range is
    // undefined. 70000 gives 4464.
    double wrapped = std::fmod(std::trunc(double(v)), 65536.0);
    // fmod keeps the sign of its first argument; adding 65536 gives the two's complement low bits,
    // so -1 becomes 65535.
    if (wrapped < 0)
        wrapped += 65536.0;
    return uint16_t(wrapped);
}

// clamp(trunc(v), 0, 255); NaN gives the given byte.
unsigned char ClampedByte(float v, unsigned char nanByte)
{
    if (std::isnan(v))
        return nanByte;
    // The limits are tested before the cast, which is defined only for values that fit; infinities
    // end here or in the next test.
    if (v <= 0.0f)
        return 0;
    if (v >= 255.0f)
        return 255;
    return (unsigned char)v;
}

void PutUint16LE(unsigned char *out, unsigned int value)
{
    out[0] = (unsigned char)value;
    out[1] = (unsigned char)(value >> 8);
}

unsigned int GetUint16LE(const unsigned char *in)
{
    return unsigned(in[0]) | (unsigned(in[1]) << 8);
}

// Pressure and air velocity: limited to -255..255, then in steps of 1/128 above -256.
unsigned int EncodeAirValue(float v)
{
    // NaN has to go first: clamp would hand it through and the cast below would be undefined.
    if (std::isnan(v))
        v = 0.0f;
    v = std::clamp(v, -255.0f, 255.0f);
    // After the clamp the result lies between 128 and 65408 and fits 16 bits. A value of 1.0 gives
    // 257 * 128 = 32896, which DecodeAirValue turns back into 1.0.
    return unsigned((v + 256.0f) * 128.0f);
}

float DecodeAirValue(unsigned int stored)
{
    return float(stored) / 128.0f - 256.0f;
}

// Fan velocity bytes.
unsigned char EncodeFanValue(float v)
{
    // The centre byte 127 stands for zero and is also what NaN becomes. The extra 0.5 makes the
    // truncation round to the nearest step: 1.0 gives 191.5, stored as 191, and (191 - 127) / 64
    // is 1.0 again.
    return ClampedByte(v * 64.0f + 127.5f, 127);
}
}

// Inverse of EncodeFanValue; the byte range covers -127/64 to 2.0 in steps of 1/64.
float DecodeFanValue(unsigned char stored)
{
    return float(int(stored) - 127) / 64.0f;
}

// Particle velocity bytes.
unsigned char EncodeVelocity(float v)
{
    // Same scheme as the fan bytes with coarser steps of 1/16, which reaches from -7.9375 to 8.0.
    // A velocity of 2.5 gives 167.5, stored as 167, and reads back as 2.5; faster particles are
    // limited to the ends.
    return ClampedByte(v * 16.0f + 127.5f, 127);
}

float DecodeVelocity(unsigned char stored)
{
    return float(int(stored) - 127) / 16.0f;
}

// Maps the wall codes 122 to 145 and 255 of older numbering to the present numbers and passes 0 to
// 18 through unchanged. A code that is not listed and lies above MaxWallType, such as 126, becomes
// 0, so a stored byte ends up within 0 to 18.
int ConvertWall(int wall)
{
    switch (wall)
    {
    case 122: wall = 1; break;
    case 123: wall = 2; break;
    case 124: wall = 3; break;
    case 125: wall = 4; break;
    case 127:
    case 255: wall = 5; break;
    case 128: wall = 6; break;
    case 129: wall = 7; break;
    case 130: wall = 0; break;
    case 131: wall = 8; break;
    case 132: wall = 9; break;
    case 133: wall = 10; break;
    case 134: wall = 11; break;
    case 135: wall = 12; break;
    case 140: wall = 13; break;
    case 142: wall = 14; break;
    case 145: wall = 15; break;
    default: break;
    }
    return wall > MaxWallType ? 0 : wall;
}

// The colour an old firework of that tmp becomes as an ember: entry tmp - 4, clamped to the table, with
// the clamping done in floats.
int FireworkEmberColour(int tmp)
{
    // The subtraction is done in 64 bits so that a tmp near the lowest int cannot overflow.
    float f = float(std::clamp(int64_t(tmp) - 4, int64_t(0), int64_t(200)));
    // Offset of the entry's first of three bytes. A tmp of 5 gives entry 1 and offset 3; the cap
    // of 597 keeps offset + 2 at 599 or below, so the table needs at least 600 bytes.
    size_t offset = size_t(std::clamp(f * 3.0f, 0.0f, 597.0f));
    // Old fireworks become embers of the colour a firework of today bursts in.
    const auto &colours = FireworkColourTable;
    return int(colours[offset]) << 16 | int(colours[offset + 1]) << 8 | int(colours[offset + 2]);
}

namespace
{
// Called for each particle written, to raise the version the save will demand when a field holds
// something older versions lack. A new element or a new meaning of a field belongs here as well as
// in the encoder.
void ApplyMinimumVersionRules(const Particle &part, MinimumVersion &version)
{
    if (part.type > 255)
    {
        version.Raise(93, 0);
        // Of these rules, only a type above 255 also raises the rendering version.
        version.renderMajor = std::max(version.renderMajor, 93);
    }
    if (part.type == TypeRpel && part.ctype != 0)
        version.Raise(91, 4);
    if (part.type == TypeNwhl && part.tmp != 0)
        version.Raise(91, 5);
    // Covers the whole id range 180 to 185, ends included, whatever the fields hold.
    if (part.type >= TypeHeac && part.type <= TypeLsns)
        version.Raise(92, 0);
    if ((part.type == TypeFray || part.type == TypeInvis) && part.tmp != 0)
        version.Raise(92, 0);
    if (part.ctype > 255 && CtypeHoldsElement(part.type, part.ctype))
        version.Raise(93, 0);
    if (part.type == TypeStor && part.tmp > 255)
        version.Raise(93, 0);
    if (part.type >= TypeVirs && part.type <= TypeVrsg && part.tmp2 >= 256 && part.tmp2 <= 511)
        version.Raise(93, 0);
}

// Encodes one particle record at out; returns its length.
size_t EncodeParticle(const Particle &part, unsigned char *out)
{
    // Byte 0 is the low type byte; bytes 1 and 2 are kept free for the descriptor, which is
    // complete only at the end.
    size_t length = 3;
    unsigned int fields = 0;
    unsigned int type = unsigned(part.type);
    out[0] = (unsigned char)type;
    if (type & 0xFF00)
    {
        fields |= FieldTypeHigh;
        out[length++] = (unsigned char)(type >> 8);
    }

    float temp = part.temp;
    // Near 294.15 the temperature takes one signed byte, the rounded difference from 294.15.
    // Subtracting 293.65 is subtracting 294.15 and adding 0.5 for the floor: 300.0 gives
    // floor(6.35) = 6 and reads back as 300.15. The limit of 127 keeps the result within -127 to
    // 127.
    if (std::fabs(temp - 294.15f) < 127.0f)
    {
        out[length++] = (unsigned char)(signed char)std::floor(temp - 293.65f);
    }
    else
    {
        fields |= FieldTemp16;
        // Elsewhere the temperature is stored as a rounded whole number in 16 bits, so 1000.7
        // becomes 1001.
        PutUint16LE(out + length, Low16OfTrunc(temp + 0.5f));
        length += 2;
    }

    if (part.life)
    {
        fields |= FieldLife;
        // Life is limited rather than cut to its low bits: a negative one is stored as 0 and 70000
        // as 65535.
        unsigned int life = part.life < 0 ? 0 : part.life > 0xFFFF ? 0xFFFF : unsigned(part.life);
        out[length++] = (unsigned char)life;
        if (life & 0xFF00)
        {
            fields |= FieldLifeHigh;
            out[length++] = (unsigned char)(life >> 8);
        }
    }

    if (part.tmp)
    {
        unsigned int tmp = unsigned(part.tmp);
        fields |= FieldTmp;
        out[length++] = (unsigned char)tmp;
        // Tested on the unsigned value, so a negative tmp is stored with all four bytes.
        if (tmp & 0xFFFFFF00)
        {
            fields |= FieldTmpByte1;
            out[length++] = (unsigned char)(tmp >> 8);
            if (tmp & 0xFFFF0000)
            {
                fields |= FieldTmpHigh;
                // The upper half goes highest byte first, after the two low bytes: 0x12345678 is
                // stored as 78 56 12 34.
                out[length++] = (unsigned char)(tmp >> 24);
                out[length++] = (unsigned char)(tmp >> 16);
            }
        }
    }

    if (part.ctype)
    {
        unsigned int ctype = unsigned(part.ctype);
        fields |= FieldCtype;
        out[length++] = (unsigned char)ctype;
        // Unlike tmp, ctype has no two-byte form: anything above 255 takes all four bytes.
        // 0x12345678 is stored as 78 12 34 56.
        if (ctype & 0xFFFFFF00)
        {
            fields |= FieldCtypeHigh;
            out[length++] = (unsigned char)(ctype >> 24);
            out[length++] = (unsigned char)(ctype >> 16);
            out[length++] = (unsigned char)(ctype >> 8);
        }
    }

    // The top byte decides: a colour whose top byte is zero is not stored, even if its other bytes
    // are set.
    if (part.dcolour & 0xFF000000)
    {
        fields |= FieldDeco;
        out[length++] = (unsigned char)(part.dcolour >> 24);
        out[length++] = (unsigned char)(part.dcolour >> 16);
        out[length++] = (unsigned char)(part.dcolour >> 8);
        out[length++] = (unsigned char)part.dcolour;
    }

    // Velocities this small would round to the centre byte anyway, so leaving them out loses
    // nothing. NaN fails the comparison and is left out as well.
    if (std::fabs(part.vx) > 0.001f)
    {
        fields |= FieldVx;
        out[length++] = EncodeVelocity(part.vx);
    }
    if (std::fabs(part.vy) > 0.001f)
    {
        fields |= FieldVy;
        out[length++] = EncodeVelocity(part.vy);
    }

    if (part.tmp2)
    {
        // At most the low 16 bits of tmp2 are stored, and they are read back as a number from 0 to
        // 65535.
        unsigned int tmp2 = unsigned(part.tmp2);
        fields |= FieldTmp2;
        out[length++] = (unsigned char)tmp2;
        if (tmp2 & 0xFF00)
        {
            fields |= FieldTmp2High;
            out[length++] = (unsigned char)(tmp2 >> 8);
        }
    }

    // For these three types pavg is never stored, so it is back at its default after loading.
    if ((part.pavg[0] != 0.0f || part.pavg[1] != 0.0f) && part.type != TypeQrtz && part.type != TypeGlas &&
        part.type != TypeTung)
    {
        fields |= FieldPavg;
        PutUint16LE(out + length, Low16OfTrunc(part.pavg[0]));
        PutUint16LE(out + length + 2, Low16OfTrunc(part.pavg[1]));
        length += 4;
    }

    // Written last, once the blocks above have set their bits.
    PutUint16LE(out + 1, fields);
    return length;
}

// Reads particle records from "parts"; every read is checked against its end.
class PartsReader
{
public:
    PartsReader(const unsigned char *data_, size_t size_) : data(data_), size(size_) {}

    size_t Position() const { return position; }
    size_t Remaining() const { return size - position; }

    // The next n bytes, or a failure with the given message.
    const unsigned char *Take(size_t n, const char *message)
    {
        // Comparing with what remains avoids an overflow in position + n and keeps position at or
        // below size, which Remaining relies on.
        if (Remaining() < n)
            Corrupt(message);
        const unsigned char *at = data + position;
        position += n;
        return at;
    }

private:
    const unsigned char *data;
    size_t size;
    size_t position = 0;
};

// Reads one record in the order EncodeParticle writes it. A field whose bit is clear is not
// touched, so the caller must pass a freshly reset particle or values of an earlier one would
// remain.
void DecodeParticle(PartsReader &reader, Particle &part)
{
    static const char *const pastEnd = "Ran past particle data buffer";
    const unsigned char *head = reader.Take(3, pastEnd);
    unsigned int fields = GetUint16LE(head + 1);
    int type = head[0];
    if (fields & FieldTypeHigh)
        type |= int(reader.Take(1, pastEnd)[0]) << 8;
    part.type = type;

    if (fields & FieldTemp16)
        part.temp = float(GetUint16LE(reader.Take(2, pastEnd)));
    else
        part.temp = float(int((signed char)reader.Take(1, pastEnd)[0])) + 294.15f;

    if (fields & FieldLife)
    {
        static const char *const message = "Ran past particle data buffer while loading life";
        unsigned int life = reader.Take(1, message)[0];
        if (fields & FieldLifeHigh)
            life |= unsigned(reader.Take(1, message)[0]) << 8;
        part.life = int(life);
    }

    if (fields & FieldTmp)
    {
        static const char *const message = "Ran past particle data buffer while loading tmp";
        uint32_t tmp = reader.Take(1, message)[0];
        if (fields & FieldTmpByte1)
        {
            tmp |= uint32_t(reader.Take(1, message)[0]) << 8;
            if (fields & FieldTmpHigh)
            {
                const unsigned char *high = reader.Take(2, message);
                // Order of the writer: bits 24 to 31 come before bits 16 to 23.
                tmp |= uint32_t(high[0]) << 24;
                tmp |= uint32_t(high[1]) << 16;
            }
        }
        part.tmp = int32_t(tmp);
    }

    if (fields & FieldCtype)
    {
        static const char *const message = "Ran past particle data buffer while loading ctype";
        uint32_t ctype = reader.Take(1, message)[0];
        if (fields & FieldCtypeHigh)
        {
            const unsigned char *high = reader.Take(3, message);
            ctype |= uint32_t(high[0]) << 24;
            ctype |= uint32_t(high[1]) << 16;
            ctype |= uint32_t(high[2]) << 8;
        }
        part.ctype = int32_t(ctype);
    }

    if (fields & FieldDeco)
    {
        const unsigned char *deco = reader.Take(4, "Ran past particle data buffer while loading deco");
        part.dcolour = (uint32_t(deco[0]) << 24) | (uint32_t(deco[1]) << 16) | (uint32_t(deco[2]) << 8) | deco[3];
    }

    if (fields & FieldVx)
        part.vx = DecodeVelocity(reader.Take(1, "Ran past particle data buffer while loading vx")[0]);
    if (fields & FieldVy)
        part.vy = DecodeVelocity(reader.Take(1, "Ran past particle data buffer while loading vy")[0]);

    if (fields & FieldTmp2)
    {
        static const char *const message = "Ran past particle data buffer while loading tmp2";
        unsigned int tmp2 = reader.Take(1, message)[0];
        if (fields & FieldTmp2High)
            tmp2 |= unsigned(reader.Take(1, message)[0]) << 8;
        part.tmp2 = int(tmp2);
    }

    if (fields & FieldPavg)
    {
        const unsigned char *pavg = reader.Take(4, "Ran past particle data buffer while loading pavg");
        part.pavg[0] = float(GetUint16LE(pavg));
        part.pavg[1] = float(GetUint16LE(pavg + 2));
    }
}

// Brings a particle of an older version up to the current meaning of its fields. Packed fields are
// combined in unsigned 32-bit arithmetic: old saves may hold any bit patterns there.
void ConvertParticle(Particle &part, int version)
{
    switch (part.type)
    {
    case TypeWatr:
        // These defaults for a zero tmp apply to saves of every version, as there is no version
        // test.
        if (part.tmp == 0)
            part.tmp = 0x6666666;
        break;
    case TypePlut:
        if (part.tmp == 0)
            part.tmp = 0x100000;
        break;
    case TypeSltw:
        if (part.tmp == 0)
            part.tmp = 0x1FFFFFFF;
        break;
    case TypeUran:
        if (part.tmp == 0)
            part.tmp = 0x80000;
        break;
    case TypeDust:
        if (part.life > 0 && version <= 80)
        {
            part.type = TypeEmbr;
            // Builds the ember's colour from three old fields: ctype gives the low byte, tmp the
            // middle and tmp2 the high one. With 0x10, 0x20 and 0x30 the result is 0x302010.
            part.ctype = int32_t(uint32_t(part.ctype) | (uint32_t(part.tmp2) << 16) | (uint32_t(part.tmp) << 8));
            part.tmp = 1;
        }
        break;
    case TypePhot:
        if (version <= 89)
            part.flags |= FlagPhotDeco;
        break;
    case TypeFirw:
        if (version <= 80 && part.tmp > 1)
        {
            part.type = TypeEmbr;
            part.ctype = FireworkEmberColour(part.tmp);
            part.tmp = 1;
        }
        break;
    case TypeHswc:
    case TypePump:
    case TypeTsns:
    case TypePsns:
        if (version <= 92)
            part.tmp = 0;
        break;
    case TypeDlay:
        if (version <= 90)
            part.temp = part.temp - 1.0f;
        break;
    case TypeConv:
        if (version <= 90 && part.tmp != 0)
        {
            // The old tmp supplies bits 8 and up of ctype; it is cleared afterwards since its
            // content has moved.
            part.ctype = int32_t(uint32_t(part.ctype) | (uint32_t(part.tmp) << 8));
            part.tmp = 0;
        }
        break;
    case TypePipe:
    case TypePpip:
        if (version <= 92)
        {
            // Old saves kept a state in ctype; less one it moves to bit 18 and up of tmp. With
            // ctype 2 and tmp 5 the result is 0x40005. A ctype of 0 wraps around in unsigned
            // arithmetic and sets all bits from 18 up.
            uint32_t tmp = ((uint32_t(part.ctype) - 1u) << 18) | uint32_t(part.tmp);
            if (part.ctype == 1)
                tmp |= 0x20000;
            part.tmp = int32_t(tmp);
            // The low byte of tmp is copied to ctype and stays in tmp too; this overwrites the old
            // state, so it has to come after the uses above.
            part.ctype = int32_t(tmp & 0xFF);
        }
        break;
    case TypeVine:
        if (version <= 90)
            part.tmp = 1;
        break;
    case TypeFilt:
        if (version <= 88)
        {
            if (part.tmp < 0 || part.tmp > 3)
                part.tmp = 6;
            part.ctype = 0;
        }
        break;
    case TypeBomb:
        if (part.tmp != 0 && version <= 80)
        {
            part.type = TypeEmbr;
            part.ctype = 0;
            if (part.tmp == 1)
                part.tmp = 0;
        }
        break;
    case TypeQrtz:
    case TypePqrt:
        if (version <= 88)
        {
            // Each value moves one field on, ctype to tmp and tmp to tmp2. In any other order a
            // value would be overwritten before it is moved.
            part.tmp2 = part.tmp;
            part.tmp = part.ctype;
            part.ctype = 0;
        }
        break;
    case TypeSoap:
        // Drops the two link bits for every version, because the indices of the saved world do not
        // hold here. ReadParticleBlocks sets them again from the soap link block.
        part.ctype &= ~0x6;
        break;
    case TypeCray:
        if (version <= 90 && part.tmp2 != 0)
        {
            part.ctype = int32_t(uint32_t(part.ctype) | (uint32_t(part.tmp2) << 8));
            part.tmp2 = 0;
        }
        break;
    case TypePstn:
        if (version <= 90)
        {
            // The life rule covers fewer versions than the temperature rule, which applies up to
            // version 90 and replaces whatever was stored.
            if (version <= 86 && part.ctype != 0)
                part.life = 1;
            part.temp = 283.15f;
        }
        break;
    default:
        break;
    }
}

// Element ids that will index element tables once the save is loaded are tested here, where they enter
// the program: a type that is neither a possible element id nor named by the palette leaves an empty
// record, and a stored element that cannot be an id of the save's numbering leaves the store empty.
void RangeTestElementFields(Particle &part, const GameSave &save)
{
    if (part.type > MaxElementId)
    {
        // Types above the limit are legitimate when the palette names them, since they then belong
        // to the save's own numbering.
        bool named = std::any_of(save.palette.begin(), save.palette.end(),
            [&part](const PaletteEntry &entry) { return entry.id == part.type; });
        if (!named)
        {
            // The slot is emptied, not removed: soap links count records, so removing one would
            // shift all later numbers.
            part = Particle{};
            return;
        }
    }
    if (TmpHoldsElement(part.type) && (part.tmp < 0 || part.tmp > MaxSavedElementId))
        part.tmp = 0;
}
}

void WriteCellBlocks(const GameSave &save, WrittenBlocks &out)
{
    // The grids are made with the save's size; a save whose grids were replaced by smaller ones is written
    // no larger than they are.
    const int width = std::min({ save.blockWidth, save.wallMap.Width(), save.fanVelocityX.Width(),
        save.fanVelocityY.Width(), save.pressureMap.Width(), save.velocityXMap.Width(), save.velocityYMap.Width(),
        save.ambientHeatMap.Width() });
    const int height = std::min({ save.blockHeight, save.wallMap.Height(), save.fanVelocityX.Height(),
        save.fanVelocityY.Height(), save.pressureMap.Height(), save.velocityXMap.Height(),
        save.velocityYMap.Height(), save.ambientHeatMap.Height() });
    const size_t cells = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    // The walls are stored row by row and the other grids column by column with two bytes a cell.
    // In a save 3 wide and 2 high, cell x 1, y 1 has its wall at byte 4 and its pressure at byte
    // 6.
    out.wallMap.assign(cells, 0);
    out.fanMap.clear();
    out.fanMap.reserve(cells * 2);
    out.pressMap.assign(cells * 2, 0);
    out.vxMap.assign(cells * 2, 0);
    out.vyMap.assign(cells * 2, 0);
    out.ambientMap.assign(cells * 2, 0);
    out.hasWalls = false;
    out.hasFans = false;
    // The columns are the outer loop because fan bytes are appended without a position;
    // ReadCellBlocks can assign them to cells only by walking the same way.
    for (int x = 0; x < width; x++)
    {
        for (int y = 0; y < height; y++)
        {
            unsigned char wall = save.wallMap[y][x];
            out.wallMap[size_t(y) * size_t(width) + size_t(x)] = wall;
            if (wall)
                out.hasWalls = true;
            size_t at = (size_t(x) * size_t(height) + size_t(y)) * 2;
            PutUint16LE(&out.pressMap[at], EncodeAirValue(save.pressureMap[y][x]));
            PutUint16LE(&out.vxMap[at], EncodeAirValue(save.velocityXMap[y][x]));
            PutUint16LE(&out.vyMap[at], EncodeAirValue(save.velocityYMap[y][x]));
            // Ambient heat is rounded to a whole number in 16 bits, not packed like pressure and
            // velocity.
            PutUint16LE(&out.ambientMap[at], Low16OfTrunc(save.ambientHeatMap[y][x] + 0.5f));
            if (wall == WallFan)
            {
                out.hasFans = true;
                out.fanMap.push_back(EncodeFanValue(save.fanVelocityX[y][x]));
                out.fanMap.push_back(EncodeFanValue(save.fanVelocityY[y][x]));
            }
        }
    }
}

// Sorts the particles by pixel, then writes a count for each pixel, the records in that order and
// the soap links. Position is stored only through the counts, so it is rounded to whole pixels: an
// x of 10.6 comes back as 11.
void WriteParticleBlocks(const GameSave &save, WrittenBlocks &out)
{
    out.parts.clear();
    out.partsPos.clear();
    out.soapLinks.clear();
    const int fullWidth = std::max(save.blockWidth, 0) * CellPixels;
    const int fullHeight = std::max(save.blockHeight, 0) * CellPixels;
    const size_t pixels = size_t(fullWidth) * size_t(fullHeight);
    const int count = std::clamp(save.particleCount, 0, int(save.particles.size()));

    // Per-pixel lists by counting: pixel of each saved particle, then the particles sorted by pixel in a
    // stable way, so that a pixel's particles stay in index order.
    std::vector<int> pixelOf(size_t(count), -1);
    // Holds counts first, then the start of each pixel's run, and while order is filled the next
    // free place in it. The extra last entry receives the total.
    std::vector<uint32_t> perPixel(pixels + 1, 0);
    int saved = 0;
    for (int i = 0; i < count; i++)
    {
        const Particle &part = save.particles[size_t(i)];
        if (part.type <= 0 || part.type > MaxSavedElementId)
            continue;
        float px = part.x + 0.5f;
        float py = part.y + 0.5f;
        // Inside the save, also for positions that are not finite numbers.
        if (!(px > -1.0f && px < float(fullWidth) && py > -1.0f && py < float(fullHeight)))
            continue;
        int pixel = int(py) * fullWidth + int(px);
        pixelOf[size_t(i)] = pixel;
        perPixel[size_t(pixel)]++;
        saved++;
    }

    out.partsPos.resize(pixels * 3);
    for (size_t p = 0; p < pixels; p++)
    {
        uint32_t n = perPixel[p];
        out.partsPos[p * 3] = (unsigned char)(n >> 16);
        out.partsPos[p * 3 + 1] = (unsigned char)(n >> 8);
        out.partsPos[p * 3 + 2] = (unsigned char)n;
    }
    if (!saved)
    {
        out.partsPos.clear();
        return;
    }

    // Start of each pixel's run in the walk order.
    uint32_t running = 0;
    // Turns counts into starts: 2, 0, 1 and the extra 0 become 0, 2, 2 and 3.
    for (size_t p = 0; p <= pixels; p++)
    {
        uint32_t n = perPixel[p];
        perPixel[p] = running;
        running += n;
    }
    std::vector<int> order(static_cast<size_t>(saved));
    for (int i = 0; i < count; i++)
        if (pixelOf[size_t(i)] >= 0)
            order[perPixel[size_t(pixelOf[size_t(i)])]++] = i;

    // Particle numbers in the walk order, from 1, for the soap links.
    std::vector<uint32_t> partNumber(size_t(count), 0);
    // Sized for the longest records so that EncodeParticle can write without checks; cut to the
    // real length after the loop.
    out.parts.resize(size_t(saved) * MaxRecordSize);
    size_t length = 0;
    int soapCount = 0;
    for (int k = 0; k < saved; k++)
    {
        int i = order[size_t(k)];
        const Particle &part = save.particles[size_t(i)];
        partNumber[size_t(i)] = uint32_t(k) + 1;
        length += EncodeParticle(part, &out.parts[length]);
        ApplyMinimumVersionRules(part, out.version);
        if (part.type == TypeSoap)
            soapCount++;
    }
    out.parts.resize(length);

    if (soapCount)
    {
        out.soapLinks.reserve(size_t(soapCount) * 3);
        // A second pass, because a link may name a particle further on in the order whose number
        // is not known during the first.
        for (int k = 0; k < saved; k++)
        {
            const Particle &part = save.particles[size_t(order[size_t(k)])];
            if (part.type != TypeSoap)
                continue;
            uint32_t link = 0;
            // The index is tested unsigned: a negative tmp names no particle.
            if ((part.ctype & 2) && unsigned(part.tmp) < unsigned(GameSave::MaxParticles) && part.tmp < count)
                link = partNumber[size_t(part.tmp)];
            out.soapLinks.push_back((unsigned char)(link >> 16));
            out.soapLinks.push_back((unsigned char)(link >> 8));
            out.soapLinks.push_back((unsigned char)link);
        }
    }
}

// Fills the grids from the blocks that are present; a missing block leaves its grid and flag as
// they were. Nothing is resized here, so the grids must already have the save's size.
void ReadCellBlocks(GameSave &save, const ReadBlocks &blocks)
{
    const int width = save.blockWidth;
    const int height = save.blockHeight;
    const size_t cells = size_t(width) * size_t(height);

    if (blocks.wallMap.present)
    {
        if (blocks.wallMap.size < cells)
            Corrupt("Not enough wall data");
        size_t fanPosition = 0;
        bool fanDataShort = false;
        for (int x = 0; x < width; x++)
        {
            for (int y = 0; y < height; y++)
            {
                unsigned char stored = blocks.wallMap.data[size_t(y) * size_t(width) + size_t(x)];
                if (!stored)
                    continue;
                int wall = ConvertWall(stored);
                save.wallMap[y][x] = (unsigned char)wall;
                if (wall == WallFan && blocks.fanMap.present)
                {
                    // Too little fan data is logged once and is no failure: the walls are still
                    // read, and the remaining fans keep the velocities they had.
                    if (blocks.fanMap.size - fanPosition < 2)
                    {
                        if (!fanDataShort)
                            Log(LogStream::Error, "Not enough fan data");
                        fanDataShort = true;
                        continue;
                    }
                    save.fanVelocityX[y][x] = DecodeFanValue(blocks.fanMap.data[fanPosition++]);
                    save.fanVelocityY[y][x] = DecodeFanValue(blocks.fanMap.data[fanPosition++]);
                }
            }
        }
    }

    // Ties each air block to its grid and message so that one loop serves all four; heat selects
    // the plain 16-bit number instead of DecodeAirValue.
    struct AirBlock
    {
        const BlockView &view;
        GameSaveGrid<float> &grid;
        const char *shortMessage;
        bool heat;
    };
    const AirBlock airBlocks[] = {
        { blocks.pressMap, save.pressureMap, "Not enough pressure data", false },
        { blocks.vxMap, save.velocityXMap, "Not enough vx data", false },
        { blocks.vyMap, save.velocityYMap, "Not enough vy data", false },
        { blocks.ambientMap, save.ambientHeatMap, "Not enough ambient heat data", true },
    };
    for (const AirBlock &block : airBlocks)
    {
        if (!block.view.present)
            continue;
        if (block.view.size < cells * 2)
            Corrupt(block.shortMessage);
        for (int x = 0; x < width; x++)
        {
            for (int y = 0; y < height; y++)
            {
                unsigned int stored = GetUint16LE(block.view.data + (size_t(x) * size_t(height) + size_t(y)) * 2);
                block.grid[y][x] = block.heat ? float(stored) : DecodeAirValue(stored);
            }
        }
        if (&block.grid == &save.pressureMap)
            save.hasPressureData = true;
        if (block.heat)
            save.hasAmbientHeatData = true;
    }
}

// Rebuilds particles by walking the pixel counts and taking that many records for each pixel. Both
// blocks are needed, as neither can be understood without the other. The record data must be used
// up exactly.
void ReadParticleBlocks(GameSave &save, const ReadBlocks &blocks)
{
    if (!blocks.parts.present || !blocks.partsPos.present)
        return;
    const int fullWidth = save.blockWidth * CellPixels;
    const int fullHeight = save.blockHeight * CellPixels;
    const size_t pixels = size_t(fullWidth) * size_t(fullHeight);
    if (blocks.partsPos.size < pixels * 3)
        Corrupt("Not enough particle position data");

    PartsReader reader(blocks.parts.data, blocks.parts.size);
    const unsigned char *counts = blocks.partsPos.data;
    int particlesRead = 0;
    for (int y = 0; y < fullHeight; y++)
    {
        for (int x = 0; x < fullWidth; x++)
        {
            const unsigned char *entry = counts + (size_t(y) * size_t(fullWidth) + size_t(x)) * 3;
            uint32_t atPixel = (uint32_t(entry[0]) << 16) | (uint32_t(entry[1]) << 8) | entry[2];
            for (uint32_t n = 0; n < atPixel; n++)
            {
                // The shortest possible record has four bytes: the three-byte head and a one-byte
                // temperature. This also stops a huge count as soon as the data ends.
                if (reader.Remaining() < 4)
                    Corrupt("Ran past particle data buffer");
                int index = particlesRead;
                if (index >= GameSave::MaxParticles)
                    Corrupt("Too many particles");
                // Raised before decoding, so the count includes the slot being filled if a later
                // step throws.
                save.particleCount = index + 1;
                Particle &part = save.particles[size_t(index)];
                part = Particle{};
                part.x = float(x);
                part.y = float(y);
                DecodeParticle(reader, part);
                ConvertParticle(part, save.saveMajorVersion);
                RangeTestElementFields(part, save);
                particlesRead++;
            }
        }
    }
    if (reader.Remaining() != 0)
        Corrupt("Didn't reach end of particle data buffer");

    if (blocks.soapLinks.present && particlesRead > 0)
    {
        size_t position = 0;
        for (int i = 0; i < particlesRead; i++)
        {
            Particle &part = save.particles[size_t(i)];
            if (part.type != TypeSoap)
                continue;
            // A short link block ends the linking without failing the load; the particles read so
            // far stay valid and unlinked.
            if (blocks.soapLinks.size - position < 3)
                break;
            const unsigned char *entry = blocks.soapLinks.data + position;
            position += 3;
            uint32_t link = (uint32_t(entry[0]) << 16) | (uint32_t(entry[1]) << 8) | entry[2];
            // Zero means no link, yet its three bytes are already consumed, which keeps later soap
            // particles in step with their entries.
            if (!link)
                continue;
            uint32_t j = link - 1;
            if (j >= uint32_t(particlesRead))
                continue;
            // Links both ends: bit 2 says tmp names the next particle, bit 4 says tmp2 names the
            // previous one. If soap 3 stores link 8, particle 3 gets tmp 7 and particle 7 gets
            // tmp2 3.
            part.tmp = int(j);
            part.ctype |= 2;
            save.particles[j].ctype |= 4;
            save.particles[j].tmp2 = i;
        }
    }
}
}
