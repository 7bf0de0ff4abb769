/*
 * Puts switches for simulation and model settings behind one interface: GetToggle() reads the
 * current state and Perform() flips it or, for the console, runs a callback. The toggles read the
 * model or simulation each time instead of keeping a copy, so a change made elsewhere shows at the
 * next read. The Perform() bodies do not call Update() themselves; listeners are told when
 * Update() runs.
 */
#include "game/model/QuickOption.h"

#include "game/model/GameModel.h"
#include "rendering/Renderer.h"
#include "sim/Simulation.h"

QuickOption::QuickOption(String icon_, String description_, GameModel *model_, Type type_)
    : model(model_), type(type_), icon(std::move(icon_)), description(std::move(description_))
{
}

QuickOption::~QuickOption()
{
    // The option owns its listeners, so one listed here must not be deleted elsewhere or listed
    // twice.
    for (QuickOptionListener *listener : listeners)
        delete listener;
}

void QuickOption::Update()
{
    for (QuickOptionListener *listener : listeners)
        listener->OnValueChanged(this);
}

SandEffectOption::SandEffectOption(GameModel *model_) : QuickOption("P", "Sand effect", model_, Toggle) {}

bool SandEffectOption::GetToggle()
{
    return model->GetSimulation()->prettyZozuve != 0;
}

void SandEffectOption::Perform()
{
    Simulation *sim = model->GetSimulation();
    // Written straight to the simulation, as no GameModel setter is involved. Any nonzero value
    // counts as on and becomes 0; 0 becomes 1.
    sim->prettyZozuve = !sim->prettyZozuve;
}

DrawGravOption::DrawGravOption(GameModel *model_)
    : QuickOption("G", "Draw gravity field \x08g(ctrl+g)", model_, Toggle)
{
}

bool DrawGravOption::GetToggle()
{
    return model->GetGravityGrid();
}

void DrawGravOption::Perform()
{
    model->SetGravityGrid(!model->GetGravityGrid());
}

DecorationsOption::DecorationsOption(GameModel *model_)
    : QuickOption("D", "Draw decorations \x08g(ctrl+b)", model_, Toggle)
{
}

bool DecorationsOption::GetToggle()
{
    return model->GetDecoration();
}

void DecorationsOption::Perform()
{
    model->SetDecoration(!model->GetDecoration());
}

NGravityOption::NGravityOption(GameModel *model_) : QuickOption("N", "Newtonian Gravity \x08g(n)", model_, Toggle) {}

bool NGravityOption::GetToggle()
{
    return model->GetNewtonianGravity();
}

void NGravityOption::Perform()
{
    model->SetNewtonianGravity(!model->GetNewtonianGravity());
}

AHeatOption::AHeatOption(GameModel *model_) : QuickOption("A", "Ambient heat \x08g(u)", model_, Toggle) {}

bool AHeatOption::GetToggle()
{
    return model->GetAHeatEnable();
}

void AHeatOption::Perform()
{
    model->SetAHeatEnable(!model->GetAHeatEnable());
}

ConsoleShowOption::ConsoleShowOption(GameModel *model_, std::function<void()> showConsole_)
    : QuickOption("C", "Show Console \x08g(~)", model_, Toggle), showConsole(std::move(showConsole_))
{
}

void ConsoleShowOption::Perform()
{
    // Calling an empty std::function throws std::bad_function_call, so this test is what makes a
    // missing callback harmless.
    if (showConsole)
        showConsole();
}
