/*
 * Manages a save's life in memory: allocation, copying, collapsing, format detection and turning
 * write errors into empty results. Bytes go from ConstructFromBytes to Expand and on to Read,
 * which picks a parser by the leading bytes. Two flags steer this: keepsSourceBytes says the
 * contents can be rebuilt, and expanded says they are present now. A save built for a size has no
 * bytes to return to, so Expand and FreeExpandedData leave it alone.
 */
#include "save/GameSave.h"

#include <cstdio>
#include <iostream>

ParseException::ParseException(int code, const String &message_) : message(message_.ToUtf8()), result(code)
{
}

ParseException::~ParseException() = default;

BuildException::BuildException(const String &message_) : message(message_.ToUtf8())
{
}

BuildException::~BuildException() = default;

GameSave::GameSave(int width, int height)
{
    // Resetting comes before AllocateData because ResetData frees the grids and the particle
    // array.
    ResetData();
    ResetSettings();
    keepsSourceBytes = false;
    expanded = true;
    AllocateData(width, height);
}

GameSave::GameSave(const GameSave &other)
{
    *this = other;
}

GameSave &GameSave::operator=(const GameSave &other)
{
    // Without this, assigning a save to itself would clear its fromNewerVersion flag.
    if (this == &other)
        return *this;
    saveMajorVersion = other.saveMajorVersion;
    waterEEnabled = other.waterEEnabled;
    legacyEnable = other.legacyEnable;
    gravityEnable = other.gravityEnable;
    aheatEnable = other.aheatEnable;
    paused = other.paused;
    gravityMode = other.gravityMode;
    airMode = other.airMode;
    edgeMode = other.edgeMode;
    translationOffset = other.translationOffset;
    signs = other.signs;
    stkm = other.stkm;
    palette = other.palette;
    pmapbits = other.pmapbits;
    expanded = other.expanded;
    keepsSourceBytes = other.keepsSourceBytes;
    sourceBytes = other.sourceBytes;
    hasPressureData = other.hasPressureData;
    hasAmbientHeatData = other.hasAmbientHeatData;
    particleCount = other.particleCount;
    authors = other.authors;
    // A copy is shown without the newer-version warning of its source.
    fromNewerVersion = false;
    if (other.expanded)
    {
        // The grids and the particle array are value members: copying them copies every row and all
        // records, with the source's size.
        blockWidth = other.blockWidth;
        blockHeight = other.blockHeight;
        particles = other.particles;
        wallMap = other.wallMap;
        fanVelocityX = other.fanVelocityX;
        fanVelocityY = other.fanVelocityY;
        pressureMap = other.pressureMap;
        velocityXMap = other.velocityXMap;
        velocityYMap = other.velocityYMap;
        ambientHeatMap = other.ambientHeatMap;
    }
    else
    {
        // A collapsed source has no contents to copy, so old contents here are dropped. The source
        // bytes copied above let Expand rebuild them, and the size stays readable meanwhile.
        DeallocateData();
        blockWidth = other.blockWidth;
        blockHeight = other.blockHeight;
    }
    return *this;
}

GameSave::GameSave(const char *data, size_t dataSize)
{
    ConstructFromBytes(reinterpret_cast<const unsigned char *>(data), dataSize, false);
}

GameSave::GameSave(const std::vector<char> &data)
{
    ConstructFromBytes(reinterpret_cast<const unsigned char *>(data.data()), data.size(), true);
}

GameSave::GameSave(const std::vector<unsigned char> &data)
{
    ConstructFromBytes(data.data(), data.size(), true);
}

GameSave::~GameSave() = default;

void GameSave::ConstructFromBytes(const unsigned char *data, size_t dataSize, bool collapse)
{
    ResetData();
    ResetSettings();
    // Both flags must be set before Expand, which does nothing unless the save is collapsed and
    // keeps its bytes.
    expanded = false;
    keepsSourceBytes = true;
    // With no bytes the list stays empty and the pointer is not touched; Read then reports the
    // save as corrupt.
    if (dataSize)
        sourceBytes.assign(data, data + dataSize);
    try
    {
        Expand();
    }
    catch (const ParseException &e)
    {
        // Logged and passed on, so a constructor given malformed bytes throws and no save object
        // comes into being.
        std::cout << e.message << std::endl;
        DeallocateData();
        throw;
    }
    if (collapse)
        FreeExpandedData();
}

void GameSave::Expand()
{
    if (keepsSourceBytes && !expanded)
    {
        // Settings left from an earlier parse must not carry over into this one. The expanded flag
        // is set before Read, so after an exception FreeExpandedData can still drop whatever had
        // been read.
        ResetSettings();
        expanded = true;
        Read(sourceBytes.data(), sourceBytes.size());
    }
}

void GameSave::FreeExpandedData()
{
    // Without kept bytes the contents could not be rebuilt, so such a save is left as it is.
    // Collapsing keeps blockWidth, blockHeight and particleCount.
    if (expanded && keepsSourceBytes)
    {
        expanded = false;
        DeallocateData();
        signs.clear();
    }
}

void GameSave::AllocateData(int width, int height)
{
    blockWidth = width;
    blockHeight = height;
    particleCount = 0;
    // Allocated at the limit whatever the save's size: 235008 is 612 x 384, one record per pixel
    // of the largest field. particleCount, not the vector's size, says how many are in use.
    particles.assign(MaxParticles, Particle{});
    wallMap = GameSaveGrid<unsigned char>(width, height);
    fanVelocityX = Allocate2DArray(width, height);
    fanVelocityY = Allocate2DArray(width, height);
    pressureMap = Allocate2DArray(width, height);
    velocityXMap = Allocate2DArray(width, height);
    velocityYMap = Allocate2DArray(width, height);
    ambientHeatMap = Allocate2DArray(width, height);
}

void GameSave::DeallocateData()
{
    particles.clear();
    // Clearing alone keeps the capacity; this asks for the memory of the full-length array to be
    // given back.
    particles.shrink_to_fit();
    wallMap.Clear();
    fanVelocityX.Clear();
    fanVelocityY.Clear();
    pressureMap.Clear();
    velocityXMap.Clear();
    velocityYMap.Clear();
    ambientHeatMap.Clear();
}

GameSaveGrid<float> GameSave::Allocate2DArray(int width, int height)
{
    return GameSaveGrid<float>(width, height);
}

void GameSave::ResetData()
{
    DeallocateData();
    fromNewerVersion = false;
    hasPressureData = false;
    hasAmbientHeatData = false;
    authors = Json::Value();
}

// Signs, stickman flags and the palette are not reset here.
void GameSave::ResetSettings()
{
    saveMajorVersion = 0;
    waterEEnabled = false;
    legacyEnable = false;
    gravityEnable = false;
    aheatEnable = false;
    paused = false;
    gravityMode = 0;
    airMode = 0;
    edgeMode = 0;
    translationOffset = Vector2(0.0f, 0.0f);
    pmapbits = 8;
}

void GameSave::Read(const unsigned char *data, size_t dataSize)
{
    // The minimum length also makes the reads of the first four bytes below valid.
    if (!data || dataSize < 16)
        throw ParseException(ParseException::Corrupt, "No data");
    if (data[0] == 'Z' && data[1] == 'R' && data[2] == 'F')
    {
        // The fourth byte tells the format's revision. Any other value after the same three
        // letters is reported as a newer version and not as corruption, so callers can show a
        // different text.
        if (data[3] == '1')
        {
            ReadCurrentFormat(data, dataSize);
            return;
        }
        throw ParseException(ParseException::WrongVersion, "Save format from newer version");
    }
    if ((data[0] == 'X' && data[1] == 'Q' && data[2] == 'd') || (data[0] == 'd' && data[1] == 'u' && data[2] == 'V'))
    {
        ReadLegacyFormat(data, dataSize);
        return;
    }
    std::cerr << "Got Magic number '" << char(data[0]) << char(data[1]) << char(data[2]) << "'" << std::endl;
    throw ParseException(ParseException::Corrupt, "Invalid save format");
}

char *GameSave::SerialiseToBuffer(unsigned int &dataLength) const
{
    // Set first, so that a failure leaves a length of 0 beside the null result. Only
    // BuildException is caught; other exceptions reach the caller.
    dataLength = 0;
    try
    {
        std::vector<char> bytes = WriteCurrentFormat();
        char *buffer = new char[bytes.size()];
        std::copy(bytes.begin(), bytes.end(), buffer);
        dataLength = (unsigned int)bytes.size();
        return buffer;
    }
    catch (const BuildException &e)
    {
        std::cout << e.message << std::endl;
    }
    return nullptr;
}

std::vector<char> GameSave::Serialise() const
{
    try
    {
        return WriteCurrentFormat();
    }
    catch (const BuildException &e)
    {
        std::cout << e.message << std::endl;
    }
    return {};
}

bool CtypeHoldsElement(int type, int ctype)
{
    // The conversion makes negative values huge, so this accepts exactly 0 to 511: 511 passes, 512
    // and -1 do not.
    if ((unsigned int)ctype > 511)
        return false;
    switch (type)
    {
    case 6:   // LAVA
    case 9:   // CLNE
    case 15:  // SPRK
    case 55:  // STKM
    case 74:  // PCLN
    case 83:  // STOR
    case 85:  // CONV
    case 93:  // BCLN
    case 99:  // PIPE
    case 128: // STKM2
    case 153: // PBCN
    case 158: // FIGH
    case 161: // PPIP
    case 162: // DTEC
    case 167: // CRAY
    case 168: // PSTN
    case 178: // DRAY
    case 186: // LDTC
        return true;
    default:
        return false;
    }
}

// Looks at the type alone; unlike with ctype and tmp2, the range of the stored value is left to
// the caller.
bool TmpHoldsElement(int type)
{
    return type == 83; // STOR
}

// The value must lie in 0 to 511 as well: type 174 with tmp2 at 511 gives true, with 512 or -1
// false.
bool Tmp2HoldsElement(int type, int tmp2)
{
    // VIRS, VRSS, VRSG keep the element they will turn back into.
    return (type == 174 || type == 175 || type == 176) && (unsigned int)tmp2 <= 511;
}
