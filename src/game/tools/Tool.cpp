/*
 * Passes mouse gestures on to editing calls of the Simulation, with the tool's id saying what to
 * draw. The base class applies a simulation tool at the current strength; the element, wall and
 * wind classes replace the gestures with their own calls. Element ids pack the type into the low 9
 * bits and an extra value above them. A gesture leaves nothing behind in the tool, so id and
 * strength must be right before the call.
 */
#include "game/tools/Tool.h"

#include "core/ImageBuffer.h"
#include "game/brushes/Brush.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"
#include "sim/SimulationEdit.h"

Tool::Tool(int id_, ByteString name_, String description_, int r, int g, int b, ByteString identifier_,
           IconGenerator iconGenerator_)
    : id(id_), colRed(r), colGreen(g), colBlue(b), iconGenerator(iconGenerator_), name(std::move(name_)),
      description(std::move(description_)), identifier(std::move(identifier_))
{
}

Tool::~Tool() = default;

std::unique_ptr<ImageBuffer> Tool::GetIcon(int width, int height) const
{
    if (!iconGenerator)
        return nullptr;
    // The id is passed along so that one generator can draw different icons for different tools.
    return iconGenerator(id, width, height);
}

void Tool::Click(Simulation *, Brush *, ui::Point) {}

void Tool::Draw(Simulation *sim, Brush *brush, ui::Point position)
{
    sim->ToolBrush(position.x, position.y, id, brush, strength);
}

void Tool::DrawLine(Simulation *sim, Brush *brush, ui::Point position1, ui::Point position2, bool)
{
    sim->ToolLine(position1.x, position1.y, position2.x, position2.y, id, brush, strength);
}

void Tool::DrawRect(Simulation *sim, Brush *, ui::Point position1, ui::Point position2)
{
    sim->ToolBox(position1.x, position1.y, position2.x, position2.y, id, strength);
}

void Tool::DrawFill(Simulation *, Brush *, ui::Point) {}

void ElementTool::Draw(Simulation *sim, Brush *brush, ui::Point position)
{
    sim->CreateParts(position.x, position.y, id, brush, -1);
}

void ElementTool::DrawLine(Simulation *sim, Brush *brush, ui::Point position1, ui::Point position2, bool)
{
    sim->CreateLine(position1.x, position1.y, position2.x, position2.y, id, brush, -1);
}

void ElementTool::DrawRect(Simulation *sim, Brush *, ui::Point position1, ui::Point position2)
{
    sim->CreateBox(position1.x, position1.y, position2.x, position2.y, id, -1);
}

void ElementTool::DrawFill(Simulation *sim, Brush *, ui::Point position)
{
    sim->FloodParts(position.x, position.y, id, -1, -1);
}

void PlopTool::Click(Simulation *sim, Brush *, ui::Point position)
{
    // Splits the packed id: (2 << 9) | 5 = 1029 gives type 5 and extra value 2.
    sim->CreatePart(-2, position.x, position.y, id & 511, id >> 9);
}

void Element_LIGH_Tool::DrawLine(Simulation *sim, Brush *brush, ui::Point position1, ui::Point, bool dragging)
{
    if (!dragging || !brush)
        return;
    const BrushPoint radius = brush->GetRadius();
    // Only the start of the step is struck, so successive drag steps do not strike their shared
    // point twice. The plain type is passed, without any extra bits of the id.
    sim->CreatePartsRadius(position1.x, position1.y, radius.x, radius.y, PT_LIGH, -1);
}

int Element_TESC_Tool::RangedId(const Brush *brush) const
{
    const BrushPoint radius = brush ? brush->GetRadius() : BrushPoint{0, 0};
    // Radii of 5 and 5 give 10 * 4 + 7 = 47, stored from bit 9 up; no brush gives 7. The id must
    // hold the bare type, because bits already set above it would be merged into the range.
    return (((radius.x + radius.y) * 4 + 7) << 9) | id;
}

void Element_TESC_Tool::DrawRect(Simulation *sim, Brush *brush, ui::Point position1, ui::Point position2)
{
    sim->CreateBox(position1.x, position1.y, position2.x, position2.y, RangedId(brush), -1);
}

void Element_TESC_Tool::DrawFill(Simulation *sim, Brush *brush, ui::Point position)
{
    sim->FloodParts(position.x, position.y, RangedId(brush), -1, -1);
}

WallTool::WallTool(int id_, ByteString name_, String description_, int r, int g, int b, ByteString identifier_,
                   IconGenerator iconGenerator_)
    : Tool(id_, std::move(name_), std::move(description_), r, g, b, std::move(identifier_), iconGenerator_)
{
    blocky = true;
}

void WallTool::Draw(Simulation *sim, Brush *brush, ui::Point position)
{
    sim->CreateWalls(position.x, position.y, 1, 1, id, brush);
}

void WallTool::DrawLine(Simulation *sim, Brush *brush, ui::Point position1, ui::Point position2, bool dragging)
{
    const int cx = position1.x / CELL, cy = position1.y / CELL;
    // The field check has to stand before the map lookup, as the cell indices are computed from an
    // unchecked position.
    const bool onFan = Simulation::InField(position1.x, position1.y) && sim->wallMap[cy][cx] == WL_FAN;
    // Ordinary wall drawing covers every drag, every other wall type and any line that does not
    // start on a fan.
    if (dragging || id != WL_FAN || !onFan)
    {
        sim->CreateWallLine(position1.x, position1.y, position2.x, position2.y, 1, 1, id, brush);
        return;
    }
    // Mark the connected fan with a value no wall type has, then give every marked cell the velocity.
    const float fx = float(position2.x - position1.x) * 0.005f * strength;
    const float fy = float(position2.y - position1.y) * 0.005f * strength;
    // The flood spreads from the start cell through fan cells only, so fans not connected to it
    // keep their velocity.
    sim->FloodWalls(position1.x, position1.y, 255, WL_FAN);
    for (int y = 0; y < CELL_ROWS; y++)
        for (int x = 0; x < CELL_COLUMNS; x++)
            if (sim->wallMap[y][x] == 255)
            {
                sim->fanVelocityX[y][x] = fx;
                sim->fanVelocityY[y][x] = fy;
                // The mark must be turned back into a fan in the same pass, or 255 would stay in
                // the map as a wall type that does not exist.
                sim->wallMap[y][x] = WL_FAN;
            }
}

void WallTool::DrawRect(Simulation *sim, Brush *, ui::Point position1, ui::Point position2)
{
    sim->CreateWallBox(position1.x, position1.y, position2.x, position2.y, id);
}

void WallTool::DrawFill(Simulation *sim, Brush *, ui::Point position)
{
    // A stream line is a single marker cell; flooding the field with it means nothing.
    if (id != WL_STRM)
        sim->FloodWalls(position.x, position.y, id, -1);
}

WindTool::WindTool(int id_, ByteString name_, String description_, int r, int g, int b, ByteString identifier_,
                   IconGenerator iconGenerator_)
    : Tool(id_, std::move(name_), std::move(description_), r, g, b, std::move(identifier_), iconGenerator_)
{
}

void WindTool::DrawLine(Simulation *sim, Brush *brush, ui::Point position1, ui::Point position2, bool dragging)
{
    if (!brush)
        return;
    // The same line pushes five times harder as a drag step than in line mode: 10 pixels at
    // strength 1 give 0.1 against 0.02.
    const float factor = (dragging ? 0.01f : 0.002f) * strength;
    const float dvx = float(position2.x - position1.x) * factor;
    const float dvy = float(position2.y - position1.y) * factor;
    // The brush is applied at the start point only; the second point serves just for direction and
    // size.
    ForEachBrushPixel(*brush, position1.x, position1.y, false, [&](int px, int py) {
        // Brush pixels in the same cell add up: a fully covered 4 x 4 cell gets the vector 16
        // times, so 0.1 becomes 1.6. The indices are not checked here, so the pixels handed in
        // must lie inside the field.
        sim->velocityX[py / CELL][px / CELL] += dvx;
        sim->velocityY[py / CELL][px / CELL] += dvy;
    });
}
