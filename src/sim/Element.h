#pragma once
#include <memory>
#include <vector>
#include "core/String.h"
#include "sim/ElementDefs.h"
#include "records/Particle.h"

class Simulation;
struct Stickman;
struct GraphicsContext;
class ImageBuffer;

typedef int (*ElementUpdateFunc)(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours,
                                 Particle *parts, int pmap[YRES][XRES]);
// The look of one particle at (nx, ny): reads the particle and the drawer's record (sim/GraphicsContext.h),
// draws random numbers from the record's generator alone, and may run on a worker thread. A non-zero result
// lets the drawer cache the look for every particle of the element during the frame.
typedef int (*ElementGraphicsFunc)(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode,
                                   int *colA, int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG,
                                   int *fireB);
// Start values of a new particle of this element in slot i at (x, y), after the common ones are set and
// before it enters the particle or photon map (it may read what lies there); v is the creation variant
// (a life rule, a filter mode, a lightning strength). Draws only from the simulation's generator, in a
// fixed order: seeded runs depend on it. Creation cannot be refused here: the creatures (STKM, STKM2,
// FIGH), which claim records and may refuse, are handled by Simulation::CreatePart itself.
// An element class names its hooks like the record's fields they fill: `Update`, `Graphics` and `Create`.
// Inside the class such a static member hides the field, so the constructor assigns the field by its
// qualified name: `Element::Update = &Element_DUST::Update;`. The few elements whose functions the core
// runs at other moments fill the hooks below with functions that keep their own names (STKM's InitLegs
// fills StartFigure), so the core calls no element function by name.
typedef void (*ElementCreateFunc)(Simulation *sim, int i, int x, int y, int type, int v);
// Places a creature's figure around its particle i and clears its motion, whenever the particle takes
// the record (created, loaded, or its type set in place).
typedef void (*ElementFigureFunc)(const Simulation *sim, Stickman *figure, int i);
// Lets go of what particle i of this element holds in other particles (SOAP's bubble links), before it
// is removed or becomes another type.
typedef void (*ElementReleaseFunc)(Simulation *sim, int i);
// The wavelength set a photon carrying `incoming` leaves a particle of this element with (FILT).
typedef int (*ElementWavelengthFunc)(Simulation *sim, const Particle &filter, int incoming);
// Run at the end of a frame in which triggerCount particles of this element went off (EMP); the result
// is the element's own.
typedef int (*ElementDischargeFunc)(Simulation *sim, int triggerCount);
typedef std::unique_ptr<ImageBuffer> (*ElementIconFunc)(int toolId, int width, int height);

// How particles of one element meet others as they move. Simulation::BuildCanMoveTable turns the records'
// rules into the move table when the simulation starts and whenever a script changes a record; the frame
// step reads only the table. An entry is the code of a mover against what fills the pixel it moves to:
// 0 it stays, 1 the two trade places, 2 it passes through, 3 decided at the move from the occupant's state.
// The rules apply in the order listed, each over what the ones before it wrote; a code of -1 is no rule.
// Rules naming other elements hold for the built-in ids only; a record made by a script has none.
struct ElementMoveRules
{
    struct Entry
    {
        int other;
        signed char code;
    };

    // Mover: its entry against every particle before the common rules (empty space is always 1).
    signed char StartCode = 1;
    // Occupant: counts as solid in the weight rule, so no mover enters it by being heavier.
    bool BlocksLikeSolid = false;
    // Mover: passes through particles with any of these property bits, then trades places with those with
    // any of DisplacesProperties, then passes through the elements listed.
    int PassesProperties = 0;
    int DisplacesProperties = 0;
    std::vector<int> PassesThrough;
    // Occupant: no mover with any of these property bits enters it. The common rules follow: energy passes
    // energy, a solid mover stays.
    int RefusesProperties = 0;
    // Mover, over its whole row: it walks (2 into empty space, fluids and the OpenToCreatures, 0 into the
    // rest), or it stays (0 into everything, empty space too).
    bool WalksWhereOpen = false;
    bool Stays = false;
    // Occupant: open to the walkers.
    bool OpenToCreatures = false;
    // Then the column pass, mover by mover in id order. Occupant: every mover's code against it.
    signed char IntoCode = -1;
    // Mover: its entry against each particle is set to 0 as the pass reaches that particle's id, after the
    // id's own column codes; so of what the pass writes into this row, only the columns of ids below its own
    // stay, and its entry against empty space is kept.
    bool ClearedByColumnPass = false;
    // Occupant: the code of movers with any of these property bits against it, after the clearing above.
    int IntoByProperties = 0;
    signed char IntoByPropertiesCode = -1;
    // Last, the mover's own word: its code against everything but IntoAllExcept, empty space too, then its
    // codes against single elements.
    signed char IntoAllCode = -1;
    std::vector<int> IntoAllExcept;
    std::vector<Entry> Overrides;
};

// The record of one element type. Subclasses add no data: their constructors overwrite fields.
class Element
{
public:
    ByteString Identifier;
    ByteString Name;
    unsigned int Colour;
    int MenuVisible;
    int MenuSection;
    int Enabled;

    float Advection;
    float AirDrag;
    float AirLoss;
    float Loss;
    float Collision;
    float Gravity;
    float Diffusion;
    float HotAir;
    int Falldown;
    int Flammable;
    int Explosive;
    int Meltable;
    int Hardness;
    unsigned int PhotonReflectWavelengths;
    int Weight;
    float Temperature;
    unsigned char HeatConduct;
    String Description;
    int Properties;

    float LowPressure;
    int LowPressureTransition;
    float HighPressure;
    int HighPressureTransition;
    float LowTemperature;
    int LowTemperatureTransition;
    float HighTemperature;
    int HighTemperatureTransition;

    float BoilingPoint;
    int BoilingTransition;
    float IonizationPoint;
    float MeltingPoint;
    float PhaseThreshold;
    float MeltingLatentHeat;
    float BoilingLatentHeat;
    float IonizationLatentHeat;
    float SpecificHeat;
    float HeatTransferScale;
    float BondStrength;
    unsigned char BondBlocksAir;
    unsigned char BreaksUnderPressure;
    float GammaAbsorption;
    unsigned char StateFormUpdate;

    // What the game screen's sample line adds for a particle of this element: its ctype as the
    // wavelengths it carries (a number in the debug line, a colour bar beside the line), and its tmp2 in
    // the debug line.
    bool HudShowsWavelengths = false;
    bool HudShowsTmp2 = false;

    ElementUpdateFunc Update;
    ElementGraphicsFunc Graphics;
    ElementCreateFunc Create;
    ElementIconFunc IconMaker;
    ElementFigureFunc StartFigure;
    ElementReleaseFunc Release;
    ElementWavelengthFunc FilterWavelengths;
    ElementDischargeFunc Discharge;

    // How it moves among the others; see ElementMoveRules. Last, so that the fields the frame step reads
    // keep their places in the record.
    ElementMoveRules Move;

    Element();

    static int BasicGraphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                             int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
    static std::vector<FieldInfo> PropertyTable();
    // The water, ice and fuel rules of the legacy heat mode, run by the particle pass; always 0.
    static int LegacyUpdate(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours,
                            Particle *parts, int pmap[YRES][XRES]);
};

// Velocity of the given speed in direction `degrees`, as new particles are given theirs.
void SetPolarVelocity(Particle &part, float speed, int degrees);

// Each built-in element's record, made in the element's own file; the table calls them in list order.
#define SABLIX_ELEMENT(name, id) Element MakeElement_##name();
#include "records/ElementList.h"
#undef SABLIX_ELEMENT

// The built-in records in id order (index = id), PT_BUILTIN_COUNT of them.
std::vector<Element> BuildElementTable();
