#pragma once
// The binary blocks of the current save format: particles with their per-pixel counts, the per-cell
// maps and the soap links. Used by the document reader and writer only.
#include <cstddef>
#include <vector>

class GameSave;

namespace save_blocks
{
// A binary member of the document as the reader found it: absent, or a view into the document.
struct BlockView
{
    const unsigned char *data = nullptr;
    size_t size = 0;
    bool present = false;
};

struct ReadBlocks
{
    BlockView parts, partsPos, wallMap, fanMap, pressMap, vxMap, vyMap, ambientMap, soapLinks;
};

// The oldest version that can read what was written; raised by the particles as they are encoded.
struct MinimumVersion
{
    int major = 90;
    int minor = 2;
    int renderMajor = 92;
    int renderMinor = 0;

    void Raise(int toMajor, int toMinor)
    {
        if (major < toMajor || (major == toMajor && minor < toMinor))
        {
            major = toMajor;
            minor = toMinor;
        }
    }
};

struct WrittenBlocks
{
    std::vector<unsigned char> wallMap, fanMap, pressMap, vxMap, vyMap, ambientMap;
    bool hasWalls = false;
    bool hasFans = false;
    std::vector<unsigned char> parts, partsPos, soapLinks; // parts and soapLinks empty when not written
    MinimumVersion version;
};

void WriteCellBlocks(const GameSave &save, WrittenBlocks &out);
void WriteParticleBlocks(const GameSave &save, WrittenBlocks &out);

// Field encodings and conversions that the legacy reader shares.
float DecodeFanValue(unsigned char stored);
unsigned char EncodeVelocity(float v);
float DecodeVelocity(unsigned char stored);
// Old wall ids (from version 44 on) to the current ones; 0 for what names no wall.
int ConvertWall(int wall);
// The colour (0xRRGGBB) that an old firework with that tmp takes when it becomes an ember.
int FireworkEmberColour(int tmp);

// Decode into an expanded, zeroed save of the right size; ParseException on bad data.
void ReadCellBlocks(GameSave &save, const ReadBlocks &blocks);
void ReadParticleBlocks(GameSave &save, const ReadBlocks &blocks);
}
