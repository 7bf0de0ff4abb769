#pragma once
#include <memory>
#include <vector>
#include "core/String.h"

class Simulation;
struct Particle;

// Tool ids; the script interface exports them as TOOL_HEAT .. TOOL_CYCL.
constexpr int TOOL_HEAT = 0;
constexpr int TOOL_COOL = 1;
constexpr int TOOL_AIR = 2;
constexpr int TOOL_VAC = 3;
constexpr int TOOL_PGRV = 4;
constexpr int TOOL_NGRV = 5;
constexpr int TOOL_MIX = 6;
constexpr int TOOL_CYCL = 7;

// A brush tool that acts on what is already in the field. Apply runs once per brush pixel.
class SimTool
{
public:
    ByteString Identifier;
    ByteString Name;
    int Colour;
    String Description;

    SimTool();
    virtual ~SimTool() = default;

    // part is the particle at (x, y) (the pmap occupant, else the photons occupant, else null);
    // (brushX, brushY) is the centre of the brush or rectangle. The base tool does nothing and returns 0.
    virtual int Apply(Simulation *sim, Particle *part, int x, int y, int brushX, int brushY, float strength);
};

// The eight simulation tools in id order (index = tool id).
std::vector<std::unique_ptr<SimTool>> BuildSimToolTable();
