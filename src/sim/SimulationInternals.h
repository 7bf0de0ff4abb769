#pragma once
// The field's own bookkeeping: what the frame step, the editing operations, the save code and the element
// behaviours keep between calls and nothing above the simulation reads. Only the simulation's code (and its
// tests) include this header; scripts/check-layers refuses it anywhere else.
#include <cstddef>
#include <new>
#include <vector>
#include "sim/Simulation.h"

struct SimulationInternals
{
    // Free list of particle slots, threaded through the life field of the free slots.
    int firstFreeIndex = 0;
    // The next map rebuild counts the elements afresh.
    bool elementRecount = true;
    bool stackingCheckRequested = false;
    // Sparked EMP particles of this frame, discharged together at its end.
    int empTriggers = 0;
    // Resting ETRD particles, counted by the first search of a frame.
    bool etrdCountValid = false;
    int etrdIdleCount = 0;
    // The frame before which the lightning brush draws nothing more.
    int lightningCooldown = 0;
    // Set when a powered-pipe region was marked for switching (by Element_PPIP::FloodTrigger or a loaded
    // save); the next frame step turns the marks into requests and clears it.
    bool pipeRequestsPending = false;
    unsigned char fighterCount = 0;
    // A gravity wall was drawn or erased: the next frame rebuilds the gravity mask.
    bool gravityWallsChanged = false;
    int lifeTimer = 0;
    // The tint of new granular particles follows a slow sine: sandColour -20..20, its phase 0..359 degrees.
    int sandColour = 0;
    int sandColourPhase = 0;
    // The neighbour of each of a portal's eight directions.
    int portalOffsetX[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
    int portalOffsetY[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
    std::vector<int> lifeRules; // LIFE_RULE_ROWS x LIFE_RULE_COLUMNS

    PortalStorage portalParticles;
    int bondBlockCount[CELL_ROWS][CELL_COLUMNS];
    float previousAmbientHeat[CELL_ROWS][CELL_COLUMNS];
    unsigned char lifeMap[YRES][XRES];
    unsigned short lifeNeighbourCounts[YRES][XRES][9];
    unsigned char blackHoleMap[YRES][XRES];
    PixelStack pixelStacks[YRES][XRES];
    float pendingPressure[MAX_PARTICLES];
    int pixelParticleCount[YRES][XRES];
};

static_assert(sizeof(SimulationInternals) <= SimulationInternalsStorage::Bytes &&
                  SimulationInternalsStorage::Bytes - sizeof(SimulationInternals) < 64,
              "SimulationInternalsStorage::Bytes must be sizeof(SimulationInternals), rounded up to 64");
static_assert(alignof(SimulationInternals) <= SimulationInternalsStorage::Alignment);

inline SimulationInternals &Simulation::Internals()
{
    return *std::launder(reinterpret_cast<SimulationInternals *>(internalsStorage.Address()));
}

inline const SimulationInternals &Simulation::Internals() const
{
    return *std::launder(reinterpret_cast<const SimulationInternals *>(internalsStorage.Address()));
}
