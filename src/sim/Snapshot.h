#pragma once
#include <cstddef>
#include <vector>
#include <json/json.h>
#include "records/Particle.h"
#include "records/Sign.h"
#include "sim/Simulation.h"
#include "sim/Stickman.h"

// A copy of the field's state kept by the undo history: Simulation::TakeSnapshot fills one,
// Simulation::RestoreSnapshot puts it back. Cell grids are CELL_ROWS rows of CELL_COLUMNS cells, row-major.
class Snapshot
{
public:
    std::vector<float> pressure;
    std::vector<float> velocityX;
    std::vector<float> velocityY;
    std::vector<float> ambientHeat;
    // Slots 0 to lastActiveIndex of the particle array.
    std::vector<Particle> particles;
    // Empty when the field had no gravity grids.
    std::vector<float> gravityX;
    std::vector<float> gravityY;
    std::vector<float> gravityMagnitude;
    std::vector<float> gravMap;
    std::vector<unsigned char> wallMap;
    std::vector<unsigned char> elecMap;
    std::vector<float> fanVelocityX;
    std::vector<float> fanVelocityY;
    // Only the portal channels that were in use: most fields hold no portal, and a full store is 35 MB.
    PortalStorage portalParticles;
    // WIRELESS_CHANNELS pairs, row-major.
    std::vector<int> wirelessChannels;
    // The MAX_FIGHTERS fighters in order, then player2, then player.
    std::vector<Stickman> stickmen;
    std::vector<Sign> signs;
    // Null when taken; the caller keeps the author information of the current work here.
    Json::Value authors;

    Snapshot() = default;
    Snapshot(const Snapshot &) = default;
    Snapshot &operator=(const Snapshot &) = default;
    virtual ~Snapshot();

    // Bytes of memory the snapshot holds (its arrays, portal channels and sign texts).
    size_t MemoryBytes() const;
};
