#pragma once
#include "sim/SimulationConfig.h"

class Simulation;

// Pressure, air velocity and ambient heat on the cell grid. The Simulation keeps pointers to velocityX,
// velocityY, pressure and ambientHeat: the work copies are copied back, never swapped, so the grids stay
// where they are.
class Air
{
public:
    Simulation *sim;
    // 0 normal, 1 pressure off, 2 velocity off, 3 both off, 4 frozen.
    int airMode;
    // Temperature held at the edges of the field and taken by a cleared field (kelvin).
    float ambientAirTemp;

    // The Simulation's cell grids; the constructor points them at the Simulation's members.
    unsigned char (*wallMap)[CELL_COLUMNS];
    unsigned char (*elecMap)[CELL_COLUMNS];
    float (*fanVelocityX)[CELL_COLUMNS];
    float (*fanVelocityY)[CELL_COLUMNS];

    float velocityX[CELL_ROWS][CELL_COLUMNS];
    float nextVelocityX[CELL_ROWS][CELL_COLUMNS];
    float velocityY[CELL_ROWS][CELL_COLUMNS];
    float nextVelocityY[CELL_ROWS][CELL_COLUMNS];
    float pressure[CELL_ROWS][CELL_COLUMNS];
    float nextPressure[CELL_ROWS][CELL_COLUMNS];
    float ambientHeat[CELL_ROWS][CELL_COLUMNS];
    float nextAmbientHeat[CELL_ROWS][CELL_COLUMNS];

    // Non-zero where air may not pass.
    unsigned char blockAir[CELL_ROWS][CELL_COLUMNS];
    // Count of heat-insulating particles in the low bits; bit 3 (8) set means the cell blocks heat.
    unsigned char blockAirHeat[CELL_ROWS][CELL_COLUMNS];

    // Smoothing kernel: row 0 weighs the row above, column 0 the left column.
    float kernel[3][3];

    explicit Air(Simulation *sim);

    void UpdateAir();
    void UpdateAirHeat();
    // Adds the particles' share to blockAir and blockAirHeat (the walls' share is written by the frame step).
    void UpdateBlockingMaps();
    void ClearFields();
    void FillAirHeat();
    void NegateFields();

private:
    void MakeKernel();
    // Stage 5 of UpdateAir for one row or one cell: smoothing, advection and the fans, into the work copies.
    void SmoothAndCarry(int y);
    void SmoothAndCarry(int x, int y);
};
