#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Renderer::RenderParticles (rendering/RendererParticles.cpp)
//   ApplyCreationDefaults (save/GameSaveLegacy.cpp)
//   SBXScriptInterface::CommandBubble (script/SBXScriptInterface.cpp)
//   Simulation::BuildSave (sim/SimulationSave.cpp)
//   Simulation::LoadFromSave (sim/SimulationSave.cpp)
class Element_SOAP : public Element
{
public:
    Element_SOAP();

    // Unlinks SOAP particle i from its bubble chain (the partners' reciprocal flags are cleared) and sets
    // its ctype to 0. Called before a SOAP particle is removed, changed or replaced.
    static void Detach(Simulation *sim, int i);
    // Links i and j the way the save reader restores a stored link: j becomes i's successor, or its
    // predecessor when j already has a successor (and nothing changes when j has both links).
    static void Attach(Particle *parts, int i, int j);
    // The SOAP particle a link index names, or null when the index is out of range or the slot holds no
    // SOAP (links are plain indices that may outlive the particle they named).
    static Particle *LinkedSoap(Simulation *sim, int index);
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
};
