/*
 * Supplies the do-nothing base tool and builds the table of concrete tools, which callers own
 * through the returned vector.
 */
#include "sim/SimTool.h"
#include "sim/tools/Tool_Air.h"
#include "sim/tools/Tool_Cool.h"
#include "sim/tools/Tool_Cycl.h"
#include "sim/tools/Tool_Heat.h"
#include "sim/tools/Tool_Mix.h"
#include "sim/tools/Tool_NGrv.h"
#include "sim/tools/Tool_PGrv.h"
#include "sim/tools/Tool_Vac.h"

SimTool::SimTool()
    : Identifier("DEFAULT_TOOL_INVALID"), Name(""), Colour(0xFFFFFF), Description("NULL Tool, does NOTHING")
{
}

int SimTool::Apply(Simulation *, Particle *, int, int, int, int, float)
{
    return 0;
}

std::vector<std::unique_ptr<SimTool>> BuildSimToolTable()
{
    std::vector<std::unique_ptr<SimTool>> tools;
    tools.reserve(8);
    // The push order is the id: TOOL_HEAT is 0 and must come first, TOOL_CYCL is 7 and must come
    // last. Moving a line would make an id select another tool.
    tools.push_back(std::make_unique<Tool_Heat>());
    tools.push_back(std::make_unique<Tool_Cool>());
    tools.push_back(std::make_unique<Tool_Air>());
    tools.push_back(std::make_unique<Tool_Vac>());
    tools.push_back(std::make_unique<Tool_PGrv>());
    tools.push_back(std::make_unique<Tool_NGrv>());
    tools.push_back(std::make_unique<Tool_Mix>());
    tools.push_back(std::make_unique<Tool_Cycl>());
    return tools;
}
