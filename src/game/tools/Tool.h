#pragma once
// What the mouse draws with on the field. Each class turns the five gestures (a click, a brush stamp, a
// line, a rectangle, a flood fill) into the matching editing operation of the Simulation; positions are
// field pixels. Tools are owned by the menu that lists it; everything else keeps plain pointers or,
// across a rebuild of the menus, identifiers.
#include <memory>
#include "core/ImageBuffer.h"
#include "core/String.h"
#include "ui/Point.h"

class Simulation;
class Brush;

class Tool
{
public:
    // (tool id, width, height) -> a new icon owned by the caller.
    typedef std::unique_ptr<ImageBuffer> (*IconGenerator)(int toolId, int width, int height);

    Tool(int id, ByteString name, String description, int r, int g, int b, ByteString identifier,
         IconGenerator iconGenerator = nullptr);
    Tool(const Tool &) = delete;
    Tool &operator=(const Tool &) = delete;
    virtual ~Tool();

    // The base class applies the simulation tool whose index is the id.
    virtual void Click(Simulation *sim, Brush *brush, ui::Point position);
    virtual void Draw(Simulation *sim, Brush *brush, ui::Point position);
    // dragging: the line joins two successive mouse positions while a button is held; false for a line
    // drawn in line mode and finished on release.
    virtual void DrawLine(Simulation *sim, Brush *brush, ui::Point position1, ui::Point position2, bool dragging);
    virtual void DrawRect(Simulation *sim, Brush *brush, ui::Point position1, ui::Point position2);
    virtual void DrawFill(Simulation *sim, Brush *brush, ui::Point position);

    ByteString GetName() const { return name; }
    String GetDescription() const { return description; }
    ByteString GetIdentifier() const { return identifier; }
    // Null when the tool has no icon generator (its button shows the name).
    std::unique_ptr<ImageBuffer> GetIcon(int width, int height) const;

    // Read directly by the game screen; the controller sets the strength before each gesture.
    int id;
    float strength = 1.0f;
    bool blocky = false;
    int colRed, colGreen, colBlue;

protected:
    IconGenerator iconGenerator;
    ByteString name;
    String description;
    ByteString identifier;
};

// Every enabled element: the id's low 9 bits are the element, the bits above an extra value for the new
// particles (a life rule, a coil's range).
class ElementTool : public Tool
{
public:
    using Tool::Tool;
    void Draw(Simulation *sim, Brush *brush, ui::Point position) override;
    void DrawLine(Simulation *sim, Brush *brush, ui::Point position1, ui::Point position2, bool dragging) override;
    void DrawRect(Simulation *sim, Brush *brush, ui::Point position1, ui::Point position2) override;
    void DrawFill(Simulation *sim, Brush *brush, ui::Point position) override;
};

// The walking creatures: one figure per click, nothing from the drawing gestures.
class PlopTool : public ElementTool
{
public:
    using ElementTool::ElementTool;
    void Click(Simulation *sim, Brush *brush, ui::Point position) override;
    void Draw(Simulation *, Brush *, ui::Point) override {}
    void DrawLine(Simulation *, Brush *, ui::Point, ui::Point, bool) override {}
    void DrawRect(Simulation *, Brush *, ui::Point, ui::Point) override {}
    void DrawFill(Simulation *, Brush *, ui::Point) override {}
};

// Lightning: a stamp as any element; each step of a drag strikes at the step's start with the brush's
// radii; lines in line mode, rectangles and fills make nothing.
class Element_LIGH_Tool : public ElementTool
{
public:
    using ElementTool::ElementTool;
    void DrawLine(Simulation *sim, Brush *brush, ui::Point position1, ui::Point position2, bool dragging) override;
    void DrawRect(Simulation *, Brush *, ui::Point, ui::Point) override {}
    void DrawFill(Simulation *, Brush *, ui::Point) override {}
};

// The tesla coil: rectangles and fills carry the coil's range, from the brush's radii, above the type.
class Element_TESC_Tool : public ElementTool
{
public:
    using ElementTool::ElementTool;
    void DrawRect(Simulation *sim, Brush *brush, ui::Point position1, ui::Point position2) override;
    void DrawFill(Simulation *sim, Brush *brush, ui::Point position) override;
    // The id with the range ((rx + ry) * 4 + 7) in the bits from 9 up.
    int RangedId(const Brush *brush) const;
};

// One of the 19 wall types; its previews are aligned to the 4 x 4 cells.
class WallTool : public Tool
{
public:
    WallTool(int id, ByteString name, String description, int r, int g, int b, ByteString identifier,
             IconGenerator iconGenerator = nullptr);
    void Draw(Simulation *sim, Brush *brush, ui::Point position) override;
    // A line in line mode that starts on a fan sets the velocity of the whole connected fan instead.
    void DrawLine(Simulation *sim, Brush *brush, ui::Point position1, ui::Point position2, bool dragging) override;
    void DrawRect(Simulation *sim, Brush *brush, ui::Point position1, ui::Point position2) override;
    void DrawFill(Simulation *sim, Brush *brush, ui::Point position) override;
};

// Pushes the air along a line: every set brush pixel inside the field adds the line's vector, scaled,
// to the velocity of its cell.
class WindTool : public Tool
{
public:
    WindTool(int id, ByteString name, String description, int r, int g, int b, ByteString identifier,
             IconGenerator iconGenerator = nullptr);
    void Draw(Simulation *, Brush *, ui::Point) override {}
    void DrawLine(Simulation *sim, Brush *brush, ui::Point position1, ui::Point position2, bool dragging) override;
    void DrawRect(Simulation *, Brush *, ui::Point, ui::Point) override {}
    void DrawFill(Simulation *, Brush *, ui::Point) override {}
};
