#pragma once
// The in-memory form of one save: a rectangle of the field measured in cells of 4 x 4 pixels with the
// particles inside it, the per-cell maps, signs, stickman flags, element palette, authorship tree and
// simulation settings. Built empty for a size (the simulation fills it), copied, or parsed from bytes.
//
// A save made from bytes keeps them. The byte-list constructors parse once to validate, then drop the
// parsed data again (collapsed); Expand parses the kept bytes anew before anyone reads the contents.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <set>
#include <vector>
#include <json/json.h>
#include "core/Matrix2.h"
#include "core/String.h"
#include "core/Vector2.h"
#include "records/Particle.h"
#include "records/Sign.h"

// Failure to read a save. The result codes are part of the interface: callers show different texts.
class ParseException : public std::exception
{
public:
    enum ParseResult
    {
        OK = 0,
        Corrupt = 1,           // data missing or corrupt
        WrongVersion = 2,      // made by a newer version
        InvalidDimensions = 3, // dimensions or size out of range
        InternalError = 4,     // out of memory
    };

    ByteString message; // UTF-8 of the message given
    int result;

    ParseException(int code, const String &message_);
    ~ParseException() override;
    const char *what() const noexcept override { return message.c_str(); }
};

// Failure to write a save.
class BuildException : public std::exception
{
public:
    ByteString message;

    explicit BuildException(const String &message_);
    ~BuildException() override;
    const char *what() const noexcept override { return message.c_str(); }
};

// One per-cell map: Height() rows of Width() values, indexed [y][x]. Empty (no rows) while unallocated.
template<class T>
class GameSaveGrid
{
public:
    GameSaveGrid() = default;
    GameSaveGrid(int width, int height);

    T *operator[](int y) { return cells.data() + size_t(y) * size_t(width); }
    const T *operator[](int y) const { return cells.data() + size_t(y) * size_t(width); }
    int Width() const { return width; }
    int Height() const { return height; }
    bool Allocated() const { return allocated; }
    explicit operator bool() const { return Allocated(); }
    void Clear() { cells.clear(); cells.shrink_to_fit(); width = 0; height = 0; allocated = false; }
    T *Data() { return cells.data(); }
    const T *Data() const { return cells.data(); }
    bool operator==(const GameSaveGrid &) const = default;

private:
    int width = 0;
    int height = 0;
    bool allocated = false;
    std::vector<T> cells;
};

// The player-stickman and fighter flags of a save.
struct StkmSaveData
{
    bool rocketBoots1 = false;
    bool rocketBoots2 = false;
    bool fan1 = false;
    bool fan2 = false;
    std::vector<int> rocketBootsFigh; // fighter slot numbers 0..99 whose rocketBoots flag is set
    std::vector<int> fanFigh;         // fighter slot numbers 0..99 whose fan flag is set

    bool operator==(const StkmSaveData &) const = default;
};

// Which element identifier a stored element id stands for.
struct PaletteEntry
{
    ByteString identifier; // e.g. "DEFAULT_PT_WATR"
    int id;                // the id under which that element's particles are stored in this save

    bool operator==(const PaletteEntry &) const = default;
};

class GameSave
{
public:
    // Limits of the format and of the field.
    static constexpr int MaxBlockWidth = 153;
    static constexpr int MaxBlockHeight = 96;
    static constexpr int MaxParticles = 235008;
    static constexpr int MaxSigns = 16;
    // The largest body either format lets a save declare, and so the largest save file there can be:
    // that body compressed at bzip2's worst (1% and 600 bytes more than it) behind the 12-byte header.
    static constexpr size_t MaxBodyBytes = 0xC800000;
    static constexpr size_t MaxFileBytes = 12 + MaxBodyBytes + MaxBodyBytes / 100 + 600;
    // The version this code writes and the newest minimum version it reads.
    static constexpr int SaveVersionMajor = 93;
    static constexpr int SaveVersionMinor = 3;

    int blockWidth = 0;
    int blockHeight = 0;
    bool fromNewerVersion = false;
    int saveMajorVersion = 0; // version byte of the bytes last parsed; 0 for a save built from the field
    bool hasPressureData = false;
    bool hasAmbientHeatData = false;

    int particleCount = 0;            // meaningful records at the start of particles
    std::vector<Particle> particles;  // MaxParticles records while allocated; positions relative to the save

    GameSaveGrid<unsigned char> wallMap;
    GameSaveGrid<float> fanVelocityX;
    GameSaveGrid<float> fanVelocityY;
    GameSaveGrid<float> pressureMap;
    GameSaveGrid<float> velocityXMap;
    GameSaveGrid<float> velocityYMap;
    GameSaveGrid<float> ambientHeatMap;

    bool waterEEnabled = false;
    bool legacyEnable = false;
    bool gravityEnable = false;
    bool aheatEnable = false;
    bool paused = false;
    int gravityMode = 0;
    int airMode = 0;
    int edgeMode = 0;

    std::vector<Sign> signs; // positions relative to the save; at most MaxSigns after reading
    StkmSaveData stkm;
    std::vector<PaletteEntry> palette;
    Json::Value authors; // null or an object
    int pmapbits = 8;    // low bits of a packed value that hold the element type; 8 when the save does not say

    bool expanded = true;
    bool keepsSourceBytes = false;
    Vector2 translationOffset;
    std::vector<unsigned char> sourceBytes;

    // An empty expanded save of that size in cells.
    GameSave(int width, int height);
    GameSave(const GameSave &other);
    GameSave &operator=(const GameSave &other);
    // Keeps a copy of the bytes and parses them; stays expanded (thumbnails).
    GameSave(const char *data, size_t dataSize);
    // Keep a copy of the bytes, parse them to validate, then collapse (files, stamps, downloads).
    explicit GameSave(const std::vector<char> &data);
    explicit GameSave(const std::vector<unsigned char> &data);
    ~GameSave();

    // Parses the kept bytes if the save is collapsed; ParseException on malformed bytes.
    void Expand();
    bool NeedsExpand() const { return !expanded; }
    // Collapses an expanded save that keeps its bytes; nothing otherwise.
    void FreeExpandedData();

    void AllocateData(int width, int height);
    void DeallocateData();
    static GameSaveGrid<float> Allocate2DArray(int width, int height);
    void ResetData();
    void ResetSettings();

    // Format dispatch on the magic bytes.
    void Read(const unsigned char *data, size_t dataSize);
    void ReadCurrentFormat(const unsigned char *data, size_t dataSize);
    // The current format; BuildException on failure.
    std::vector<char> WriteCurrentFormat() const;
    // WriteCurrentFormat, logging a BuildException on the output stream: a new[] array owned by the caller
    // (null on failure) and its length.
    char *SerialiseToBuffer(unsigned int &dataLength) const;
    // The same as a byte list, empty on failure.
    std::vector<char> Serialise() const;

    // The two read-only legacy formats ("XQd" and "duV"); old ids and field meanings are converted.
    void ReadLegacyFormat(const unsigned char *data, size_t dataSize);

    // Maps particles, signs and cells through transform and translate into a save of newWidth x newHeight
    // pixels (at most the field); translateReal accumulates into translationOffset.
    void Transform(Matrix2 transform, Vector2 translate, Vector2 translateReal, int newWidth, int newHeight);
    // Applies transform about the save's own area and sizes the result to fit.
    void TransformByMatrix(Matrix2 transform, Vector2 translate);
    // Moves the contents and grows the save by whole cells where they leave it (never past the field);
    // returns 4 x (cells added after) - 4 x (cells added before), per axis, in pixels.
    Vector2 Translate(Vector2 translate);

private:
    void ConstructFromBytes(const unsigned char *data, size_t dataSize, bool collapse);
};

// Whether a particle of this type keeps an element id (of the save's numbering) in ctype, tmp or tmp2.
bool CtypeHoldsElement(int type, int ctype);
bool TmpHoldsElement(int type);
bool Tmp2HoldsElement(int type, int tmp2);

// The save ids named anywhere in an authorship tree: "id" members and the integers of its arrays.
std::set<int> CollectSaveIds(const Json::Value &value);

template<class T>
GameSaveGrid<T>::GameSaveGrid(int width_, int height_)
{
    if (width_ < 0 || height_ < 0)
        throw std::bad_alloc();
    width = width_;
    height = height_;
    cells.assign(size_t(width_) * size_t(height_), T());
    allocated = true;
}
