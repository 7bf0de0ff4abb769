#include "sim/Air.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"

namespace
{
constexpr unsigned char HeatBlocked = 8;

constexpr float EdgeLoss = 0.8f;
constexpr float PressureStep = 0.3f;
constexpr float VelocityStep = 0.4f;
constexpr float VelocityLoss = 0.999f;
constexpr float AdvectionKeep = 0.7f;
constexpr float AdvectionTake = 0.3f;
constexpr float AdvectionDistance = 0.7f;
constexpr float RisingHeat = 0.00002f;
}

Air::Air(Simulation *owner) : sim(owner), airMode(0), ambientAirTemp(295.15f)
{
    // The Simulation's grids already have their addresses while it is being constructed.
    wallMap = owner->wallMap;
    elecMap = owner->elecMap;
    fanVelocityX = owner->fanVelocityX;
    fanVelocityY = owner->fanVelocityY;
    std::memset(velocityX, 0, sizeof(velocityX));
    std::memset(nextVelocityX, 0, sizeof(nextVelocityX));
    std::memset(velocityY, 0, sizeof(velocityY));
    std::memset(nextVelocityY, 0, sizeof(nextVelocityY));
    std::memset(pressure, 0, sizeof(pressure));
    std::memset(nextPressure, 0, sizeof(nextPressure));
    std::memset(ambientHeat, 0, sizeof(ambientHeat));
    std::memset(nextAmbientHeat, 0, sizeof(nextAmbientHeat));
    std::memset(blockAir, 0, sizeof(blockAir));
    std::memset(blockAirHeat, 0, sizeof(blockAirHeat));
    MakeKernel();
}

void Air::MakeKernel()
{
    // Gaussian exp(-2 (dx^2 + dy^2)) normalised to a sum of one, in single precision.
    const float scale = 0.619347f;
    const float edge = 0.1353352814912796f;   // exp(-2)
    const float corner = 0.018315639346837997f; // exp(-4)
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++)
        {
            int d = (i - 1) * (i - 1) + (j - 1) * (j - 1);
            kernel[j][i] = scale * (d == 0 ? 1.0f : (d == 1 ? edge : corner));
        }
    kernel[2][2] = 0.011343736201524734f;
}

void Air::ClearFields()
{
    std::memset(velocityX, 0, sizeof(velocityX));
    std::memset(velocityY, 0, sizeof(velocityY));
    std::memset(pressure, 0, sizeof(pressure));
}

void Air::FillAirHeat()
{
    for (int y = 0; y < CELL_ROWS; y++)
        for (int x = 0; x < CELL_COLUMNS; x++)
        {
            ambientHeat[y][x] = ambientAirTemp;
            sim->Internals().previousAmbientHeat[y][x] = ambientAirTemp;
        }
}

void Air::NegateFields()
{
    // Negation flips only the sign bit, NaN and zero included.
    for (int y = 0; y < CELL_ROWS; y++)
        for (int x = 0; x < CELL_COLUMNS; x++)
        {
            velocityX[y][x] = -velocityX[y][x];
            velocityY[y][x] = -velocityY[y][x];
            pressure[y][x] = -pressure[y][x];
        }
}

// Every stage below computes each cell from grids no cell of the same stage writes (or from the cell's
// own values only), so the rows can be split into bands that run at once: a cell sees the same values in
// the same order of operations however the rows are split. Between two stages all bands end.
void Air::UpdateAir()
{
    if (airMode == 4)
        return;

    // 1. The edges lose air (the corners twice).
    auto lose = [this](int y, int x) {
        velocityX[y][x] *= EdgeLoss;
        velocityY[y][x] *= EdgeLoss;
        pressure[y][x] *= EdgeLoss;
    };
    for (int y = 0; y < CELL_ROWS; y++)
    {
        lose(y, 0);
        lose(y, CELL_COLUMNS - 1);
    }
    for (int x = 0; x < CELL_COLUMNS; x++)
    {
        lose(0, x);
        lose(CELL_ROWS - 1, x);
    }

    // 2. Blocked cells stop the flow across their borders. Each band stops the velocities of its own rows,
    // looking at the blocked cells of the rows beside it too.
    sim->RunBands(CELL_ROWS, [this](int rowBegin, int rowEnd) {
        for (int y = std::max(0, rowBegin - 1); y < std::min(CELL_ROWS, rowEnd + 1); y++)
        {
            const bool own = y >= rowBegin && y < rowEnd;
            for (int x = 0; x < CELL_COLUMNS; x++)
            {
                if (!blockAir[y][x])
                    continue;
                if (own)
                {
                    velocityX[y][x] = 0.0f;
                    velocityY[y][x] = 0.0f;
                    if (x > 0)
                        velocityX[y][x - 1] = 0.0f;
                    if (x < CELL_COLUMNS - 1)
                        velocityX[y][x + 1] = 0.0f;
                }
                if (y > rowBegin)
                    velocityY[y - 1][x] = 0.0f;
                if (y < rowEnd - 1)
                    velocityY[y + 1][x] = 0.0f;
            }
        }
    });

    // 3. Pressure from the divergence of the velocity.
    sim->RunBands(CELL_ROWS, [this](int rowBegin, int rowEnd) {
        for (int y = rowBegin; y < rowEnd; y++)
            for (int x = 0; x < CELL_COLUMNS; x++)
            {
                float dx;
                if (x == 0)
                    dx = velocityX[y][x] - velocityX[y][x + 1];
                else if (x == CELL_COLUMNS - 1)
                    dx = velocityX[y][x - 1] - velocityX[y][x];
                else
                    dx = (velocityX[y][x - 1] - velocityX[y][x]) + (velocityX[y][x] - velocityX[y][x + 1]);
                float dy;
                if (y == 0)
                    dy = velocityY[0][x] - velocityY[1][x];
                else if (y == CELL_ROWS - 1)
                    dy = velocityY[CELL_ROWS - 2][x] - velocityY[CELL_ROWS - 1][x];
                else
                    dy = velocityY[y - 1][x] - velocityY[y + 1][x];
                pressure[y][x] += (dx + dy) * PressureStep;
                sim->Internals().previousAmbientHeat[y][x] = ambientHeat[y][x];
                if (blockAir[y][x])
                    pressure[y][x] = 0.0f;
            }
    });

    // 4. Velocity from the pressure gradient.
    sim->RunBands(CELL_ROWS, [this](int rowBegin, int rowEnd) {
        for (int y = rowBegin; y < rowEnd; y++)
            for (int x = 0; x < CELL_COLUMNS; x++)
            {
                float gx;
                if (x == 0)
                    gx = pressure[y][x] - pressure[y][x + 1];
                else if (x == CELL_COLUMNS - 1)
                    gx = pressure[y][x - 1] - pressure[y][x];
                else
                    gx = (pressure[y][x] - pressure[y][x + 1]) + (pressure[y][x - 1] - pressure[y][x]);
                float gy;
                if (y == 0)
                    gy = pressure[y][x] - pressure[y + 1][x];
                else if (y == CELL_ROWS - 1)
                    gy = pressure[y - 1][x] - pressure[y][x];
                else
                    gy = (pressure[y][x] - pressure[y + 1][x]) + (pressure[y - 1][x] - pressure[y][x]);
                velocityX[y][x] = velocityX[y][x] * VelocityLoss + gx * VelocityStep;
                velocityY[y][x] = velocityY[y][x] * VelocityLoss + gy * VelocityStep;
                if (blockAir[y][x])
                {
                    velocityX[y][x] = 0.0f;
                    velocityY[y][x] = 0.0f;
                    continue;
                }
                if ((x < CELL_COLUMNS - 1 && blockAir[y][x + 1]) || (x > 0 && blockAir[y][x - 1]))
                    velocityX[y][x] = 0.0f;
                if ((y < CELL_ROWS - 1 && blockAir[y + 1][x]) || (y > 0 && blockAir[y - 1][x]))
                    velocityY[y][x] = 0.0f;
            }
    });

    // 5. Smoothing, advection and fans, into the work copies.
    sim->RunBands(CELL_ROWS, [this](int rowBegin, int rowEnd) {
        for (int y = rowBegin; y < rowEnd; y++)
            SmoothAndCarry(y);
    });

    // 6. The work copies replace the grids (copied, so that outside pointers stay valid). Too short to
    // be worth waking the threads for.
    std::memcpy(velocityX, nextVelocityX, sizeof(velocityX));
    std::memcpy(velocityY, nextVelocityY, sizeof(velocityY));
    std::memcpy(pressure, nextPressure, sizeof(pressure));
}

void Air::SmoothAndCarry(int x, int y)
{
    float vx = 0.0f, vy = 0.0f, p = 0.0f;
    for (int j = -1; j <= 1; j++)
        for (int i = -1; i <= 1; i++)
        {
            int ny = y + j, nx = x + i;
            float w = kernel[j + 1][i + 1];
            if (ny >= 1 && ny < CELL_ROWS - 1 && nx >= 1 && nx < CELL_COLUMNS - 1 && !blockAir[ny][nx])
            {
                vx += velocityX[ny][nx] * w;
                vy += velocityY[ny][nx] * w;
                p += pressure[ny][nx] * w;
            }
            else
            {
                vx += velocityX[y][x] * w;
                vy += velocityY[y][x] * w;
                p += pressure[y][x] * w;
            }
        }

    float tx = x - vx * AdvectionDistance;
    float ty = y - vy * AdvectionDistance;
    if ((vx * AdvectionDistance > 1.0f || vy * AdvectionDistance > 1.0f) &&
        (tx >= 2 && tx < CELL_COLUMNS - 2 && ty >= 2 && ty < CELL_ROWS - 2))
    {
        // A fast flow may not carry air through a blocked cell: walk the path back to the source.
        float stepX, stepY;
        int stepLimit;
        if (std::fabs(vx) > std::fabs(vy))
        {
            stepX = (vx < 0.0f) ? 1.0f : -1.0f;
            stepY = -vy / std::fabs(vx);
            stepLimit = (int)(std::fabs(vx * AdvectionDistance));
        }
        else
        {
            stepY = (vy < 0.0f) ? 1.0f : -1.0f;
            stepX = -vx / std::fabs(vy);
            stepLimit = (int)(std::fabs(vy * AdvectionDistance));
        }
        float px = (float)x, py = (float)y;
        int step;
        for (step = 0; step < stepLimit; step++)
        {
            px += stepX;
            py += stepY;
            int cy = (int)(py + 0.5f), cx = (int)(px + 0.5f);
            // The path stays between the cell and an in-grid source; the test only guards the index.
            if (cy < 0 || cy >= CELL_ROWS || cx < 0 || cx >= CELL_COLUMNS || blockAir[cy][cx])
            {
                px -= stepX;
                py -= stepY;
                break;
            }
        }
        if (step != stepLimit)
        {
            tx = px;
            ty = py;
        }
    }
    // Float tests before the conversion keep a wild velocity from reaching an undefined cast.
    if (!blockAir[y][x] && tx >= 2.0f && tx < CELL_COLUMNS - 2 && ty >= 2.0f && ty < CELL_ROWS - 2)
    {
        int i = (int)tx, j = (int)ty;
        float fx = tx - i, fy = ty - j;
        float w00 = (1.0f - fx) * (1.0f - fy), w10 = fx * (1.0f - fy);
        float w01 = (1.0f - fx) * fy, w11 = fx * fy;
        float sx = w00 * velocityX[j][i] + w10 * velocityX[j][i + 1] + w01 * velocityX[j + 1][i] +
                   w11 * velocityX[j + 1][i + 1];
        float sy = w00 * velocityY[j][i] + w10 * velocityY[j][i + 1] + w01 * velocityY[j + 1][i] +
                   w11 * velocityY[j + 1][i + 1];
        vx = AdvectionKeep * vx + AdvectionTake * sx;
        vy = AdvectionKeep * vy + AdvectionTake * sy;
    }

    if (wallMap[y][x] == WL_FAN)
    {
        vx += fanVelocityX[y][x];
        vy += fanVelocityY[y][x];
    }
    vx = ClampAir(vx);
    vy = ClampAir(vy);
    p = ClampAir(p);
    if (airMode == 1 || airMode == 3)
        p = 0.0f;
    if (airMode == 2 || airMode == 3)
        vx = vy = 0.0f;
    nextVelocityX[y][x] = vx;
    nextVelocityY[y][x] = vy;
    nextPressure[y][x] = p;
}

void Air::SmoothAndCarry(int y)
{
    for (int x = 0; x < CELL_COLUMNS; x++)
        SmoothAndCarry(x, y);
}

void Air::UpdateAirHeat()
{
    // 1. The outer cells hold the ambient temperature.
    for (int y = 0; y < CELL_ROWS; y++)
        for (int x : {0, 1, CELL_COLUMNS - 3, CELL_COLUMNS - 2, CELL_COLUMNS - 1})
            ambientHeat[y][x] = ambientAirTemp;
    for (int x = 0; x < CELL_COLUMNS; x++)
        for (int y : {0, 1, CELL_ROWS - 3, CELL_ROWS - 2, CELL_ROWS - 1})
            ambientHeat[y][x] = ambientAirTemp;

    // 2c first: warmer air above pulls the air up (row 0 has no row above). The cells are taken in row
    // order and each one's smoothing below reads the vertical velocity of its neighbours, the ones before
    // it already pulled, the ones after it (and itself) not yet. The pull reads only the heat, which this
    // stage does not change, so it is worked out for every cell first, into the work copy: the smoothing
    // then takes each neighbour's velocity from the copy or from the grid, as the row order would have it.
    float (*pulledY)[CELL_COLUMNS] = nextVelocityY;
    sim->RunBands(CELL_ROWS, [this, pulledY](int rowBegin, int rowEnd) {
        for (int y = rowBegin; y < rowEnd; y++)
            for (int x = 0; x < CELL_COLUMNS; x++)
            {
                float v = velocityY[y][x];
                if (sim->gravityMode == 0 && y > 0)
                {
                    float rise = ambientHeat[y - 1][x] - ambientHeat[y][x];
                    if (rise > 0.0f && !(blockAirHeat[y - 1][x] & HeatBlocked))
                        v -= rise * RisingHeat;
                }
                pulledY[y][x] = v;
            }
    });

    sim->RunBands(CELL_ROWS, [this, pulledY](int rowBegin, int rowEnd) {
        for (int y = rowBegin; y < rowEnd; y++)
            for (int x = 0; x < CELL_COLUMNS; x++)
            {
                // 2a. Smoothing; insulated neighbours and the outer cells count as the centre.
                float vx = 0.0f, vy = 0.0f, h = 0.0f;
                for (int j = -1; j <= 1; j++)
                    for (int i = -1; i <= 1; i++)
                    {
                        int ny = y + j, nx = x + i;
                        float w = kernel[j + 1][i + 1];
                        if (ny >= 1 && ny < CELL_ROWS - 2 && nx >= 1 && nx < CELL_COLUMNS - 2 &&
                            !(blockAirHeat[ny][nx] & HeatBlocked))
                        {
                            const bool pulled = j < 0 || (j == 0 && i < 0);
                            vx += velocityX[ny][nx] * w;
                            vy += (pulled ? pulledY : velocityY)[ny][nx] * w;
                            h += ambientHeat[ny][nx] * w;
                        }
                        else
                        {
                            vx += velocityX[y][x] * w;
                            vy += velocityY[y][x] * w;
                            h += ambientHeat[y][x] * w;
                        }
                    }

                // 2b. Advection with the air.
                float next = h;
                float tx = x - vx * AdvectionDistance;
                float ty = y - vy * AdvectionDistance;
                if (tx >= 2.0f && tx < CELL_COLUMNS - 3 && ty >= 2.0f && ty < CELL_ROWS - 3)
                {
                    int i = (int)tx, j = (int)ty;
                    float fx = tx - i, fy = ty - j;
                    auto sample = [&](int sy, int sx) {
                        return (blockAirHeat[sy][sx] & HeatBlocked) ? h : ambientHeat[sy][sx];
                    };
                    float s = (1.0f - fx) * (1.0f - fy) * sample(j, i) + fx * (1.0f - fy) * sample(j, i + 1) +
                              (1.0f - fx) * fy * sample(j + 1, i) + fx * fy * sample(j + 1, i + 1);
                    next = AdvectionKeep * h + AdvectionTake * s;
                }
                nextAmbientHeat[y][x] = next;
            }
    });

    std::memcpy(velocityY, pulledY, sizeof(velocityY));
    std::memcpy(ambientHeat, nextAmbientHeat, sizeof(ambientHeat));
}

void Air::UpdateBlockingMaps()
{
    int last = std::min(sim->lastActiveIndex, MAX_PARTICLES - 1);
    for (int i = 0; i <= last; i++)
    {
        const Particle &part = sim->parts[i];
        int type = part.type;
        if (!type)
            continue;
        // A particle outside the field (a script may put one anywhere) has no cell.
        if (!(part.x + 0.5f >= 0.0f && part.x + 0.5f < XRES && part.y + 0.5f >= 0.0f && part.y + 0.5f < YRES))
            continue;
        int cx = (int)(part.x + 0.5f) / CELL;
        int cy = (int)(part.y + 0.5f) / CELL;
        if (type == PT_TTAN)
        {
            blockAir[cy][cx] = 1;
            blockAirHeat[cy][cx] = HeatBlocked;
            continue;
        }
        if (type < 0 || type >= PT_NUM)
            continue;
        bool insulates = (type == PT_HSWC && part.life != 10) ||
                         sim->sideRng.Next32() % 250 >= sim->elements[type].HeatConduct;
        if (insulates && !(blockAirHeat[cy][cx] & HeatBlocked))
            blockAirHeat[cy][cx]++;
    }
}
