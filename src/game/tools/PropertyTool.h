#pragma once
// Draws a value into one field of the particles under the brush. The value and the field are chosen in
// the property window, which opens when the tool is chosen; until a choice was accepted the tool writes
// nothing.
#include <cstdint>

#include "core/String.h"
#include "game/tools/Tool.h"
#include "records/Particle.h"

class PropertyTool : public Tool
{
public:
    PropertyTool();
    void Click(Simulation *, Brush *, ui::Point) override {}
    void Draw(Simulation *sim, Brush *brush, ui::Point position) override;
    void DrawLine(Simulation *sim, Brush *brush, ui::Point position1, ui::Point position2, bool dragging) override;
    void DrawRect(Simulation *sim, Brush *brush, ui::Point position1, ui::Point position2) override;
    void DrawFill(Simulation *sim, Brush *brush, ui::Point position) override;
    // Writes the value into the particle at the field point (the photon there when there is no other).
    void SetProperty(Simulation *sim, ui::Point position);

    // Makes the property window for this tool and shows it.
    void OpenWindow(Simulation *sim);

    // The value text read by the kind of the field: empty on success, else the message to show.
    static String ParseValue(Simulation *sim, const FieldInfo &field, const String &text, uint32_t &value);
    // Arms the tool (after a successful parse).
    void SetChoice(const FieldInfo &field, uint32_t value);
    bool IsArmed() const { return armed; }
    const FieldInfo &GetField() const { return field; }
    uint32_t GetValue() const { return value; }

private:
    bool armed = false;
    FieldInfo field{"", -1, 0};
    uint32_t value = 0;
};
