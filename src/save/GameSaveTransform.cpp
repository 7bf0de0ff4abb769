// Rotating, flipping and moving a save before it is pasted. All arithmetic is in 32-bit floats.
#include <algorithm>
#include <cmath>
#include <utility>
#include "save/GameSave.h"

namespace
{
constexpr int CellPixels = 4;
constexpr int FieldWidth = GameSave::MaxBlockWidth * CellPixels;
constexpr int FieldHeight = GameSave::MaxBlockHeight * CellPixels;
constexpr int WallFan = 5;

float Near(float v)
{
    return std::floor(v + 0.5f);
}

// Where inside each old cell its data is sampled, along one axis: chosen from the direction of this
// translation and the sub-cell offset accumulated so far, so that repeated part-cell moves carry the
// cell maps along with the particles.
float SamplingOffset(float translateReal, float accumulated)
{
    // The accumulated offset truncated to an integer, modulo 4 with the sign of that integer.
    float truncated = std::trunc(accumulated);
    int m = std::isfinite(truncated) ? int(std::fmod(truncated, 4.0f)) : 0;
    if (translateReal > 0.0f && (m == 3 || (accumulated < 0.0f && m == 0)))
        return 5.6f;
    if (translateReal < 0.0f && (m == -3 || (accumulated > 0.0f && m == 0)))
        return -2.4f;
    return 1.6f;
}

// The written form of each test keeps NaN positions outside.
bool Inside(float v, float limit)
{
    return v >= 0.0f && v < limit;
}
}

void GameSave::Transform(Matrix2 transform, Vector2 translate, Vector2 translateReal, int newWidth, int newHeight)
{
    Expand();
    const int width = std::min(newWidth, FieldWidth);
    const int height = std::min(newHeight, FieldHeight);
    const int newBlockWidth = width / CellPixels;
    const int newBlockHeight = height / CellPixels;

    GameSaveGrid<unsigned char> newWalls(newBlockWidth, newBlockHeight);
    GameSaveGrid<float> newFanX = Allocate2DArray(newBlockWidth, newBlockHeight);
    GameSaveGrid<float> newFanY = Allocate2DArray(newBlockWidth, newBlockHeight);
    GameSaveGrid<float> newPressure = Allocate2DArray(newBlockWidth, newBlockHeight);
    GameSaveGrid<float> newVelocityX = Allocate2DArray(newBlockWidth, newBlockHeight);
    GameSaveGrid<float> newVelocityY = Allocate2DArray(newBlockWidth, newBlockHeight);
    GameSaveGrid<float> newAmbientHeat = Allocate2DArray(newBlockWidth, newBlockHeight);

    for (Sign &sign : signs)
    {
        Vector2 pos = transform * Vector2(float(sign.x), float(sign.y)) + translate;
        float nx = Near(pos.x);
        float ny = Near(pos.y);
        if (!Inside(nx, float(width)) || !Inside(ny, float(height)))
        {
            // Hidden, not removed: the text keeps its length.
            if (!sign.text.empty())
                sign.text[0] = 0;
            continue;
        }
        sign.x = int(nx);
        sign.y = int(ny);
    }

    // Particles must lie inside the cells of the result, which cover whole cells only.
    const float particleWidth = float(newBlockWidth * CellPixels);
    const float particleHeight = float(newBlockHeight * CellPixels);
    for (int i = 0; i < particleCount; i++)
    {
        Particle &part = particles[size_t(i)];
        if (!part.type)
            continue;
        Vector2 pos = transform * Vector2(part.x, part.y) + translate;
        float nx = Near(pos.x);
        float ny = Near(pos.y);
        if (!Inside(nx, particleWidth) || !Inside(ny, particleHeight))
        {
            part.type = 0;
            continue;
        }
        part.x = nx;
        part.y = ny;
        Vector2 velocity = transform * Vector2(part.vx, part.vy);
        part.vx = velocity.x;
        part.vy = velocity.y;
    }

    const float offsetX = SamplingOffset(translateReal.x, translationOffset.x);
    const float offsetY = SamplingOffset(translateReal.y, translationOffset.y);
    for (int by = 0; by < blockHeight; by++)
    {
        for (int bx = 0; bx < blockWidth; bx++)
        {
            Vector2 pos = transform * Vector2(float(bx * CellPixels) + offsetX, float(by * CellPixels) + offsetY) + translate;
            float fx = 0.25f * pos.x;
            float fy = 0.25f * pos.y;
            if (!(pos.x >= 0.0f && pos.y >= 0.0f && fx < float(newBlockWidth) && fy < float(newBlockHeight)))
                continue;
            int nx = int(fx);
            int ny = int(fy);
            if (wallMap[by][bx])
            {
                newWalls[ny][nx] = wallMap[by][bx];
                if (wallMap[by][bx] == WallFan)
                {
                    Vector2 fan = transform * Vector2(fanVelocityX[by][bx], fanVelocityY[by][bx]);
                    newFanX[ny][nx] = fan.x;
                    newFanY[ny][nx] = fan.y;
                }
            }
            // Air is copied as it is, not rotated.
            newPressure[ny][nx] = pressureMap[by][bx];
            newVelocityX[ny][nx] = velocityXMap[by][bx];
            newVelocityY[ny][nx] = velocityYMap[by][bx];
            newAmbientHeat[ny][nx] = ambientHeatMap[by][bx];
        }
    }

    translationOffset = transform * translationOffset + translateReal;

    wallMap = std::move(newWalls);
    fanVelocityX = std::move(newFanX);
    fanVelocityY = std::move(newFanY);
    pressureMap = std::move(newPressure);
    velocityXMap = std::move(newVelocityX);
    velocityYMap = std::move(newVelocityY);
    ambientHeatMap = std::move(newAmbientHeat);
    blockWidth = newBlockWidth;
    blockHeight = newBlockHeight;
}

void GameSave::TransformByMatrix(Matrix2 transform, Vector2 translate)
{
    Expand();
    const float right = float(blockWidth * CellPixels - 1);
    const float bottom = float(blockHeight * CellPixels - 1);
    const Vector2 corners[] = { transform * Vector2(0.0f, 0.0f), transform * Vector2(right, 0.0f),
        transform * Vector2(0.0f, bottom), transform * Vector2(right, bottom) };
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vector2 &corner : corners)
    {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    minX = Near(minX);
    minY = Near(minY);
    maxX = Near(maxX);
    maxY = Near(maxY);
    const int newWidth = int(double(maxX) + 1.0 - double(minX));
    const int newHeight = int(double(maxY) + 1.0 - double(minY));
    Transform(transform, translate - Vector2(minX, minY), translate, newWidth, newHeight);
}

Vector2 GameSave::Translate(Vector2 translate)
{
    Expand();
    // The box always holds the origin.
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    auto widen = [&](float x, float y) {
        float nx = Near(x + translate.x);
        float ny = Near(y + translate.y);
        // Written so that NaN never widens the box.
        if (nx < minX)
            minX = nx;
        if (nx > maxX)
            maxX = nx;
        if (ny < minY)
            minY = ny;
        if (ny > maxY)
            maxY = ny;
    };
    for (const Sign &sign : signs)
        widen(float(sign.x), float(sign.y));
    for (int i = 0; i < particleCount; i++)
        if (particles[size_t(i)].type)
            widen(particles[size_t(i)].x, particles[size_t(i)].y);

    // Cell counts stay in floats until they are known to be small: a box far outside the field means no
    // growth at all.
    auto growth = [](float minimum, float maximum, int cells, int fieldPixels, int &back, int &front) {
        float need = std::floor(0.25f * maximum) + 1.0f;
        float backCells = minimum < 0.0f ? -std::floor(0.25f * minimum) : 0.0f;
        float frontCells = need > float(cells) ? need - float(cells) : 0.0f;
        if ((double(cells) + double(backCells) + double(frontCells)) * CellPixels > double(fieldPixels))
            backCells = frontCells = 0.0f;
        back = int(backCells);
        front = int(frontCells);
    };
    int backX, frontX, backY, frontY;
    growth(minX, maxX, blockWidth, FieldWidth, backX, frontX);
    growth(minY, maxY, blockHeight, FieldHeight, backY, frontY);

    Transform(Matrix2(1.0f, 0.0f, 0.0f, 1.0f), translate + Vector2(float(backX), float(backY)) * 4.0f, translate,
        (blockWidth + backX + frontX) * CellPixels, (blockHeight + backY + frontY) * CellPixels);
    return Vector2(float(frontX), float(frontY)) * 4.0f - Vector2(float(backX), float(backY)) * 4.0f;
}
