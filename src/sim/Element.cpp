/*
 * Supplies an element record's starting values, the stock look of its particles, and the tables
 * that map field names to byte offsets in records and particles. A subclass constructor runs after
 * the one here and overwrites only what differs, so a field it leaves alone keeps its value from
 * here. The stock look is installed as the default Graphics hook and reads the property bits from
 * the simulation's table at each call, not from the record that installed it. Setting a velocity
 * from an angle stands apart from all this.
 */
#include "sim/Element.h"
#include <cmath>
#include <cstddef>
#include "sim/GraphicsContext.h"
#include "sim/Simulation.h"

// The defaults feed rules elsewhere: with HeatConduct 128, the draw modulo 250 in
// Air::UpdateBlockingMaps counts the particle as insulating for 122 of the 250 remainders. Hooks
// start null except Graphics, so the others need a test before a call. Move and the two Hud flags
// are not listed because their initialisers stand in the class.
Element::Element() :
    Identifier("DEFAULT_INVALID"),
    Name(""),
    Colour(0xFF00FF),
    MenuVisible(0),
    MenuSection(0),
    Enabled(0),
    Advection(0.0f),
    AirDrag(-0.0f),
    AirLoss(1.0f),
    Loss(1.0f),
    Collision(0.0f),
    Gravity(0.0f),
    Diffusion(0.0f),
    HotAir(0.0f),
    Falldown(0),
    Flammable(0),
    Explosive(0),
    Meltable(0),
    Hardness(30),
    PhotonReflectWavelengths(0x3FFFFFFF),
    Weight(50),
    Temperature(273.15f),
    HeatConduct(128),
    Description("No description"),
    Properties(TYPE_SOLID),
    LowPressure(-257.0f),
    LowPressureTransition(NT),
    HighPressure(257.0f),
    HighPressureTransition(NT),
    LowTemperature(-1.0f),
    LowTemperatureTransition(NT),
    HighTemperature(100000.0f),
    HighTemperatureTransition(NT),
    BoilingPoint(100000.0f),
    BoilingTransition(NT),
    IonizationPoint(-1.0f),
    MeltingPoint(0.0f),
    PhaseThreshold(-1.0f),
    MeltingLatentHeat(0.0f),
    BoilingLatentHeat(0.0f),
    IonizationLatentHeat(5000.0f),
    SpecificHeat(1.0f),
    HeatTransferScale(1.0f),
    BondStrength(0.0f),
    BondBlocksAir(0),
    BreaksUnderPressure(0),
    GammaAbsorption(0.0f),
    StateFormUpdate(0),
    Update(nullptr),
    Graphics(&Element::BasicGraphics),
    Create(nullptr),
    IconMaker(nullptr),
    StartFigure(nullptr),
    Release(nullptr),
    FilterWavelengths(nullptr),
    Discharge(nullptr)
{
}

// The caller must have filled the colours and pixelMode beforehand, since both are read here. The
// fire values are written for gases only and otherwise stay as passed in.
int Element::BasicGraphics(const GraphicsContext *gc, Particle *cpart, int, int, int *pixelMode, int *, int *colR,
                           int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    // The element's bits as they are now: a script may have changed them since the table was built.
    int t = cpart->type;
    // Without a simulation, or with a type outside the table, no bits are set and the look passes
    // through unchanged.
    int props = (gc && gc->Sim && t >= 0 && t < PT_NUM) ? gc->Sim->elements[t].Properties : 0;
    if (props & PROP_RADIOACTIVE)
        *pixelMode |= PMODE_GLOW;
    if (props & TYPE_LIQUID)
        *pixelMode |= PMODE_BLUR;
    // Has to come last: it clears the PMODE bits, including any the tests above set there, before
    // adding its own. Halving is in whole numbers, so 255 gives 127.
    if (props & TYPE_GAS)
    {
        *pixelMode = (*pixelMode & ~PMODE) | FIRE_BLEND;
        *fireR = *colR / 2;
        *fireG = *colG / 2;
        *fireB = *colB / 2;
        *fireA = 125;
        *pixelMode |= DECO_FIRE;
    }
    // Caching is sound because the result depends on the type's properties and the incoming
    // values, not on position, life or random draws.
    return 1;
}

// Each tag must match its member's real width: HeatConduct is one byte, and writing it as an int
// would spill past it. Both spellings of Colour share one offset, while State has offset -1 and
// must be recognised by its tag before any address is formed.
std::vector<FieldInfo> Element::PropertyTable()
{
#define FIELD(name, type, member) FieldInfo{ByteString(name), type, long(offsetof(Element, member))}
    // offsetof on a class with a virtual destructor is conditionally supported; g++ and clang accept it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    return {
        FIELD("Name", FieldTypeByteString, Name),
        FIELD("Colour", FieldTypeColour, Colour),
        FIELD("Color", FieldTypeColour, Colour),
        FIELD("MenuVisible", FieldTypeInt, MenuVisible),
        FIELD("MenuSection", FieldTypeInt, MenuSection),
        FIELD("Enabled", FieldTypeInt, Enabled),
        FIELD("Advection", FieldTypeFloat, Advection),
        FIELD("AirDrag", FieldTypeFloat, AirDrag),
        FIELD("AirLoss", FieldTypeFloat, AirLoss),
        FIELD("Loss", FieldTypeFloat, Loss),
        FIELD("Collision", FieldTypeFloat, Collision),
        FIELD("Gravity", FieldTypeFloat, Gravity),
        FIELD("Diffusion", FieldTypeFloat, Diffusion),
        FIELD("HotAir", FieldTypeFloat, HotAir),
        FIELD("Falldown", FieldTypeInt, Falldown),
        FIELD("Flammable", FieldTypeInt, Flammable),
        FIELD("Explosive", FieldTypeInt, Explosive),
        FIELD("Meltable", FieldTypeInt, Meltable),
        FIELD("Hardness", FieldTypeInt, Hardness),
        FIELD("PhotonReflectWavelengths", FieldTypeUInt, PhotonReflectWavelengths),
        FIELD("Weight", FieldTypeInt, Weight),
        FIELD("Temperature", FieldTypeFloat, Temperature),
        FIELD("HeatConduct", FieldTypeUChar, HeatConduct),
        FIELD("Description", FieldTypeString, Description),
        FieldInfo{ByteString("State"), FieldTypeRemoved, -1},
        FIELD("Properties", FieldTypeInt, Properties),
        FIELD("LowPressure", FieldTypeFloat, LowPressure),
        FIELD("LowPressureTransition", FieldTypeInt, LowPressureTransition),
        FIELD("HighPressure", FieldTypeFloat, HighPressure),
        FIELD("HighPressureTransition", FieldTypeInt, HighPressureTransition),
        FIELD("LowTemperature", FieldTypeFloat, LowTemperature),
        FIELD("LowTemperatureTransition", FieldTypeInt, LowTemperatureTransition),
        FIELD("HighTemperature", FieldTypeFloat, HighTemperature),
        FIELD("HighTemperatureTransition", FieldTypeInt, HighTemperatureTransition),
    };
#pragma GCC diagnostic pop
#undef FIELD
}

std::vector<FieldInfo> Particle::FieldList()
{
#define FIELD(name, type, member) FieldInfo{ByteString(name), type, long(offsetof(Particle, member))}
    // The array pavg gets one entry per element, each with its own offset.
    return {
        FIELD("type", FieldTypeElement, type),
        FIELD("life", FieldTypeElement, life),
        FIELD("ctype", FieldTypeElement, ctype),
        FIELD("x", FieldTypeFloat, x),
        FIELD("y", FieldTypeFloat, y),
        FIELD("vx", FieldTypeFloat, vx),
        FIELD("vy", FieldTypeFloat, vy),
        FIELD("temp", FieldTypeFloat, temp),
        FIELD("flags", FieldTypeUInt, flags),
        FIELD("tmp", FieldTypeInt, tmp),
        FIELD("tmp2", FieldTypeInt, tmp2),
        FIELD("dcolour", FieldTypeUInt, dcolour),
        FIELD("pavg0", FieldTypeFloat, pavg[0]),
        FIELD("pavg1", FieldTypeFloat, pavg[1]),
    };
#undef FIELD
}

// Replaces the old velocity instead of adding to it. Angle 0 points along +x and 90 towards larger
// y, which is down the grid; speed 2 at 90 gives about (0, 2).
void SetPolarVelocity(Particle &part, float speed, int degrees)
{
    // Degrees to radians as the creation velocities have always used it.
    float r = float(degrees) * 0.017453279f;
    part.vx = speed * std::cos(r);
    part.vy = speed * std::sin(r);
}
