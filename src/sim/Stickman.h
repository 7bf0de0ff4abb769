#pragma once
#include <cstdint>

// The record of one walking creature (STKM, STKM2 or a FIGH): its head is a particle, everything else
// lives here. Plain data: the simulation zero-fills and copies it wholesale.
struct Stickman
{
    // Control bits of the current frame: 1 left, 2 right, 4 up (jump or fly), 8 down (shoot).
    uint8_t command;
    // Facing of shots: 2 right, 1 left, 0 above the head.
    uint8_t lastCommand;
    // The element the figure carries and shoots.
    int32_t element;
    // Four points, each current x, current y, previous x, previous y: first knee, first foot, second knee,
    // second foot.
    float legs[16];
    // Pending acceleration (x, y) of the four leg points, applied at the next integration, then cleared.
    // The core's edge wrap calls the same floats legMotion.
    union
    {
        float accelerations[8];
        float legMotion[8];
    };
    // The figure exists (its particle is in the field or held by a portal).
    uint8_t spawned;
    // Updates since the last shot.
    uint32_t frames;
    uint8_t rocketBoots;
    // Fan power: a shot blows air instead of creating particles.
    uint8_t fan;
    // Particle index of the figure's spawn point, -1 none (the two players only). Both names are in use.
    union
    {
        int32_t spawnIndex;
        int32_t spawnId;
    };
    // Fighters: index of the FIGH particle that claimed the record when it was created. Used only to tell
    // whether another live FIGH still holds the record before a removal releases it.
    int32_t holder;
};
