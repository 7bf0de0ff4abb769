#pragma once
#include <vector>
#include "core/String.h"

// One slot of the particle array. Fourteen 32-bit words in this order; the script interface,
// the property tool and the save format address them by name and position.
struct Particle
{
    int type;
    int life;
    int ctype;
    float x;
    float y;
    float vx;
    float vy;
    float temp;
    float pavg[2];
    unsigned int flags;
    int tmp;
    int tmp2;
    unsigned int dcolour;

    static std::vector<struct FieldInfo> FieldList();
};
static_assert(sizeof(Particle) == 14 * 4, "Particle must stay fourteen 32-bit words");

// Particle::flags
constexpr unsigned FLAG_STAGNANT = 0x1;
constexpr unsigned FLAG_SKIPMOVE = 0x2;
constexpr unsigned FLAG_MOVABLE = 0x8;
constexpr unsigned FLAG_PHOTDECO = 0x8;
// A pipe that received its particle this frame from a chain begun by a lower-index pipe passes it on next frame.
constexpr unsigned FLAG_PIPE_SKIP = 0x10000;

// Value-type codes of the scriptable fields.
enum FieldType
{
    FieldTypeElement = 0, // integer that may name an element
    FieldTypeColour = 1,
    FieldTypeInt = 2,
    FieldTypeUInt = 3,
    FieldTypeFloat = 4,
    FieldTypeByteString = 5,
    FieldTypeString = 6,
    FieldTypeUChar = 8,
    FieldTypeRemoved = 9,
};

// A named field of a record: its byte offset in the record (-1 for a retired field).
struct FieldInfo
{
    ByteString name;
    int type;
    long offset;
};
