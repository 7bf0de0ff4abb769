/*
 * Holds the built-in element records to fixed expectations: identity by id, sound values, a
 * field's own copy of them, the hooks, the default record, the name-to-offset tables and the basic
 * drawing function. Most tests build a fresh table with BuildElementTable and walk it by id, so an
 * element's id and its position in the table are the same thing throughout. A trace naming the id
 * is set in each of those walks, because the failing expectation alone would not say which record
 * broke. The last test goes through a Simulation instead, since drawing reads the element records
 * of a field. No frame is stepped here, and no test depends on another.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <memory>
#include <set>
#include "sim/Element.h"
#include "sim/GraphicsContext.h"
#include "sim/Simulation.h"

namespace
{
// What one row expects of the record at the same index. The two strings are kept apart because
// they often differ: row 7 expects the identifier DEFAULT_PT_GUNP but the name GUN. A row's
// position is its id, so a row inserted in the middle would shift the expectation for every
// element after it.
struct BuiltIn
{
    // The identifier without its DEFAULT_PT_ prefix; for two rows it is a plain number.
    const char *shortName;
    // Compared with Name exactly, including the empty string for id 0.
    const char *displayName;
};

// Index = element id.
const BuiltIn builtIns[] = {
    {"NONE", ""},
    {"DUST", "DUST"},
    {"WATR", "WATR"},
    {"OIL", "OIL"},
    {"FIRE", "FIRE"},
    {"STNE", "STNE"},
    {"LAVA", "LAVA"},
    {"GUNP", "GUN"},
    {"NITR", "NITR"},
    {"CLNE", "CLNE"},
    {"GAS", "GAS"},
    {"PLEX", "C-4"},
    {"GOO", "GOO"},
    {"ICEI", "ICE"},
    {"METL", "METL"},
    {"SPRK", "SPRK"},
    {"SNOW", "SNOW"},
    {"WOOD", "WOOD"},
    {"NEUT", "NEUT"},
    {"PLUT", "PLUT"},
    {"PLNT", "PLNT"},
    {"ACID", "ACID"},
    {"VOID", "VOID"},
    {"WTRV", "WTRV"},
    {"CNCT", "CNCT"},
    {"DSTW", "DSTW"},
    {"SALT", "SALT"},
    {"SLTW", "SLTW"},
    {"DMND", "DMND"},
    {"BMTL", "BMTL"},
    {"BRMT", "BRMT"},
    {"PHOT", "PHOT"},
    {"URAN", "URAN"},
    {"WAX", "WAX"},
    {"MWAX", "MWAX"},
    {"PSCN", "PSCN"},
    {"NSCN", "NSCN"},
    {"LNTG", "LN2"},
    {"INSL", "INSL"},
    {"BHOL", "VACU"},
    {"WHOL", "VENT"},
    {"RBDM", "RBDM"},
    {"LRBD", "LRBD"},
    {"NTCT", "NTCT"},
    {"SAND", "SAND"},
    {"GLAS", "GLAS"},
    {"PTCT", "PTCT"},
    {"BGLA", "BGLA"},
    {"THDR", "THDR"},
    {"PLSM", "PLSM"},
    {"ETRD", "ETRD"},
    {"NICE", "NICE"},
    {"NBLE", "NBLE"},
    {"BTRY", "BTRY"},
    {"LCRY", "LCRY"},
    {"STKM", "STKM"},
    {"SWCH", "SWCH"},
    {"SMKE", "SMKE"},
    {"DESL", "DESL"},
    {"COAL", "COAL"},
    {"LO2", "LOXY"},
    {"O2", "OXYG"},
    {"INWR", "INWR"},
    {"YEST", "YEST"},
    {"DYST", "DYST"},
    {"THRM", "THRM"},
    {"GLOW", "GLOW"},
    {"BRCK", "BRCK"},
    {"HFLM", "CFLM"},
    {"FIRW", "FIRW"},
    {"FUSE", "FUSE"},
    {"FSEP", "FSEP"},
    {"AMTR", "AMTR"},
    {"BCOL", "BCOL"},
    {"PCLN", "PCLN"},
    {"HSWC", "HSWC"},
    {"IRON", "IRON"},
    {"MORT", "MORT"},
    {"LIFE", "LIFE"},
    {"DLAY", "DLAY"},
    {"CO2", "CO2"},
    {"DRIC", "DRIC"},
    {"CBNW", "BUBW"},
    {"STOR", "STOR"},
    {"PVOD", "PVOD"},
    {"CONV", "CONV"},
    {"CAUS", "CAUS"},
    {"LIGH", "LIGH"},
    {"TESC", "TESC"},
    {"DEST", "DEST"},
    {"SPNG", "SPNG"},
    {"RIME", "RIME"},
    {"FOG", "FOG"},
    {"BCLN", "BCLN"},
    {"LOVE", "LOVE"},
    {"DEUT", "DEUT"},
    {"WARP", "WARP"},
    {"PUMP", "PUMP"},
    {"FWRK", "FWRK"},
    {"PIPE", "PIPE"},
    {"FRZZ", "FRZZ"},
    {"FRZW", "FRZW"},
    {"GRAV", "GRAV"},
    {"BIZR", "BIZR"},
    {"BIZRG", "BIZG"},
    {"BIZRS", "BIZS"},
    {"INST", "INST"},
    {"ISOZ", "ISOZ"},
    {"ISZS", "ISZS"},
    {"PRTI", "PRTI"},
    {"PRTO", "PRTO"},
    {"PSTE", "PSTE"},
    {"PSTS", "PSTS"},
    {"ANAR", "ANAR"},
    {"VINE", "VINE"},
    {"INVIS", "INVS"},
    {"116", "EQVE"},
    {"SPAWN2", "SPWN2"},
    {"SPAWN", "SPWN"},
    {"SHLD1", "SHLD"},
    {"SHLD2", "SHD2"},
    {"SHLD3", "SHD3"},
    {"SHLD4", "SHD4"},
    {"LOLZ", "LOLZ"},
    {"WIFI", "WIFI"},
    {"FILT", "FILT"},
    {"ARAY", "ARAY"},
    {"BRAY", "BRAY"},
    {"STKM2", "STK2"},
    {"BOMB", "BOMB"},
    {"C5", "C-5"},
    {"SING", "SING"},
    {"QRTZ", "QRTZ"},
    {"PQRT", "PQRT"},
    {"EMP", "EMP"},
    {"BREC", "BREL"},
    {"ELEC", "ELEC"},
    {"ACEL", "ACEL"},
    {"DCEL", "DCEL"},
    {"BANG", "TNT"},
    {"IGNT", "IGNC"},
    {"BOYL", "BOYL"},
    {"GEL", "GEL"},
    {"TRON", "TRON"},
    {"TTAN", "TTAN"},
    {"EXOT", "EXOT"},
    {"146", "BRAN"},
    {"EMBR", "EMBR"},
    {"H2", "HYGN"},
    {"SOAP", "SOAP"},
    {"NBHL", "BHOL"},
    {"NWHL", "WHOL"},
    {"MERC", "MERC"},
    {"PBCN", "PBCN"},
    {"GPMP", "GPMP"},
    {"CLST", "CLST"},
    {"WIRE", "WWLD"},
    {"GBMB", "GBMB"},
    {"FIGH", "FIGH"},
    {"FRAY", "FRAY"},
    {"RPEL", "RPEL"},
    {"PPIP", "PPIP"},
    {"DTEC", "DTEC"},
    {"DMG", "DMG"},
    {"TSNS", "TSNS"},
    {"VIBR", "VIBR"},
    {"BVBR", "BVBR"},
    {"CRAY", "CRAY"},
    {"PSTN", "PSTN"},
    {"FRME", "FRME"},
    {"GOLD", "GOLD"},
    {"TUNG", "TUNG"},
    {"PSNS", "PSNS"},
    {"PROT", "PROT"},
    {"VIRS", "VIRS"},
    {"VRSS", "VRSS"},
    {"VRSG", "VRSG"},
    {"GRVT", "GRVT"},
    {"DRAY", "DRAY"},
    {"CRMC", "CRMC"},
    {"HEAC", "HEAC"},
    {"SAWD", "SAWD"},
    {"POLO", "POLO"},
    {"RFRG", "RFRG"},
    {"RFGL", "RFGL"},
    {"LSNS", "LSNS"},
    {"LDTC", "LDTC"},
    {"GASEOUS", "GAS"},
    {"RWASTE", "RWST"},
    {"LIQUID", "LQD"},
    {"GAMMA", "GAMA"},
    {"SOLID", "SLD"},
};
}

TEST(ElementTable, BuiltInRecordsCarryTheirIdentifiersAndNames)
{
    std::vector<Element> table = BuildElementTable();
    // Both sizes are asserted, not expected, since the loop indexes the two arrays by the same id
    // and a shorter one would be read past its end.
    ASSERT_EQ(std::size(builtIns), size_t(PT_BUILTIN_COUNT));
    ASSERT_EQ(table.size(), size_t(PT_BUILTIN_COUNT));
    for (int id = 0; id < PT_BUILTIN_COUNT; id++)
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(table[id].Identifier, ByteString("DEFAULT_PT_") + builtIns[id].shortName);
        EXPECT_EQ(table[id].Name, ByteString(builtIns[id].displayName));
        // Comparing two truth values checks both directions: 146 has to be disabled, and no other
        // record may be.
        EXPECT_EQ(table[id].Enabled != 0, id != 146);
    }
}

// What the particle loop and the tools rely on of every built-in record, the exceptions listed by name.
TEST(ElementTable, EveryRecordIsSound)
{
    const std::vector<Element> table = BuildElementTable();
    ASSERT_EQ(table.size(), size_t(PT_BUILTIN_COUNT));
    // No state of matter: NONE (no particle) and the creatures, which the loop moves by their own rules.
    const std::set<int> stateless = {PT_NONE, PT_STKM, PT_STKM2, PT_FIGH};
    // Kept in the table for old saves, never created.
    const std::set<int> disabled = {146};
    // The generic gaseous form is shown under the name of the fuel.
    const std::set<int> sharesItsName = {PT_GASEOUS};
    // The state bits within Properties. Other property flags are masked away, so they cannot
    // disturb the one-state check below.
    const int typeBits = TYPE_PART | TYPE_LIQUID | TYPE_SOLID | TYPE_GAS | TYPE_ENERGY;
    // Both limits count as reachable.
    auto inRange = [](float t) { return t >= MIN_TEMP && t <= MAX_TEMP; };

    // These grow as the loop runs. An insert reports false in its second member when the value is
    // already there, so a duplicate fails at the later of the two ids.
    std::set<ByteString> identifiers, names;
    for (int id = 0; id < PT_BUILTIN_COUNT; id++)
    {
        SCOPED_TRACE(testing::Message() << "element id " << id << " " << table[id].Identifier);
        const Element &e = table[id];
        EXPECT_EQ(e.Enabled == 0, disabled.count(id) == 1);
        EXPECT_TRUE(identifiers.insert(e.Identifier).second) << "identifier used twice";
        // PT_GASEOUS must be skipped here: GAS has the lower id and has already put the shared
        // name into the set.
        if (id && !sharesItsName.count(id))
        {
            EXPECT_TRUE(names.insert(e.Name).second) << "name " << e.Name << " used twice";
        }
        // A disabled record still has to have a unique identifier and name, but its state,
        // temperature and transitions are not checked.
        if (!e.Enabled)
            continue;

        const int state = e.Properties & typeBits;
        if (stateless.count(id))
        {
            EXPECT_EQ(state, 0);
        }
        else
        {
            // Exactly one state bit may be set. Subtracting one and masking clears the lowest set
            // bit, so 4 & 3 gives 0 and passes, while 6 & 5 leaves 4 and fails. Zero would pass
            // that step as well, hence the separate test for it.
            EXPECT_TRUE(state != 0 && (state & (state - 1)) == 0) << "properties " << e.Properties;
        }

        EXPECT_TRUE(inRange(e.Temperature)) << e.Temperature;
        // A transition is none, the loop's special rule, removal (NONE), or another enabled element; a
        // temperature transition fires at a temperature the field can reach.
        struct Transition
        {
            int target;
            float threshold;
            bool byTemperature;
        };
        // The flag marks which thresholds are temperatures; the two pressure thresholds are not
        // held to the temperature range.
        for (const Transition &t : {Transition {e.LowPressureTransition, e.LowPressure, false},
                 Transition {e.HighPressureTransition, e.HighPressure, false},
                 Transition {e.LowTemperatureTransition, e.LowTemperature, true},
                 Transition {e.HighTemperatureTransition, e.HighTemperature, true},
                 Transition {e.BoilingTransition, e.BoilingPoint, true}})
        {
            // Without a transition the threshold means nothing, so it may hold any value, even one
            // outside the range.
            if (t.target == NT)
                continue;
            if (t.byTemperature)
            {
                EXPECT_TRUE(inRange(t.threshold)) << "threshold " << t.threshold << " of target " << t.target;
            }
            // These two targets are valid but name no element to look up. The check comes after
            // the threshold test, so their temperatures are still verified, and before the
            // assertions, which would reject PT_NONE as not above 0.
            if (t.target == ST || t.target == PT_NONE)
                continue;
            // The bounds are asserted because the target indexes the table just below; a bad one
            // ends the test instead of reading outside the vector.
            ASSERT_GT(t.target, 0);
            ASSERT_LT(t.target, PT_BUILTIN_COUNT);
            EXPECT_TRUE(table[t.target].Enabled) << "transition target " << t.target;
            // An element may not name itself as the result of its own transition.
            EXPECT_NE(t.target, id);
        }
    }
    // Ties the exemption above to its reason: if the two names ever part, this fails and
    // PT_GASEOUS no longer needs to be excused.
    EXPECT_EQ(table[PT_GASEOUS].Name, table[PT_GAS].Name);
}

TEST(ElementTable, SimulationCopiesTheBuiltInsAndLeavesTheRestInvalid)
{
    // The field fills its elements on construction, so nothing has to be called before they are
    // compared with a separately built table.
    auto sim = std::make_unique<Simulation>();
    std::vector<Element> table = BuildElementTable();
    for (int id = 0; id < PT_BUILTIN_COUNT; id++)
    {
        SCOPED_TRACE(id);
        const Element &e = sim->elements[id];
        EXPECT_EQ(e.Identifier, table[id].Identifier);
        EXPECT_EQ(e.Colour, table[id].Colour);
        EXPECT_EQ(e.Properties, table[id].Properties);
        // Function pointers are compared by address, so the copy must refer to the very same
        // functions as the table.
        EXPECT_EQ(e.Update, table[id].Update);
        EXPECT_EQ(e.Graphics, table[id].Graphics);
        EXPECT_EQ(e.IconMaker, table[id].IconMaker);
    }
    // The slots above the built-ins exist in every field and must be recognisable as free:
    // disabled, and with the identifier of a default record.
    for (int id = PT_BUILTIN_COUNT; id < PT_NUM; id++)
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(sim->elements[id].Identifier, ByteString("DEFAULT_INVALID"));
        EXPECT_EQ(sim->elements[id].Enabled, 0);
    }
}

// The hooks the core runs outside a particle's turn are filled by the elements that need them, and only
// by them: the core names no element function.
TEST(ElementTable, CoreHooksBelongToTheirElements)
{
    std::vector<Element> table = BuildElementTable();
    for (int id = 0; id < PT_BUILTIN_COUNT; id++)
    {
        SCOPED_TRACE(id);
        const Element &e = table[id];
        // Each line fails both when a listed element lacks its hook and when an unlisted one has
        // gained it. Giving another element a hook therefore means extending the condition here.
        EXPECT_EQ(e.StartFigure != nullptr, id == PT_STKM || id == PT_STKM2 || id == PT_FIGH);
        EXPECT_EQ(e.Release != nullptr, id == PT_SOAP);
        EXPECT_EQ(e.FilterWavelengths != nullptr, id == PT_FILT);
        EXPECT_EQ(e.Discharge != nullptr, id == PT_EMP);
    }
    // The three figures must share one start function, not merely each have one.
    EXPECT_EQ(table[PT_STKM2].StartFigure, table[PT_STKM].StartFigure);
    EXPECT_EQ(table[PT_FIGH].StartFigure, table[PT_STKM].StartFigure);
}

// The sample line's extras are set in each element's own file; these are the elements it has always shown
// them for.
TEST(ElementTable, HudExtrasBelongToTheirElements)
{
    const std::set<int> wavelengths = {PT_PHOT, PT_BIZR, PT_BIZRG, PT_BIZRS, PT_FILT, PT_BRAY, PT_C5};
    const std::set<int> tmp2 = {PT_NEUT, PT_LCRY, PT_CBNW, PT_LIGH, PT_WARP, PT_TRON, PT_EXOT, PT_SOAP, PT_DTEC,
                                PT_TSNS, PT_VIBR, PT_CRAY, PT_PSTN, PT_VIRS, PT_DRAY, PT_LSNS, PT_LDTC};
    const std::vector<Element> table = BuildElementTable();
    for (int id = 0; id < int(table.size()); id++)
    {
        SCOPED_TRACE(testing::Message() << "element id " << id << " " << table[id].Identifier);
        // Set membership gives the expected flag, so a flag missing from a listed element and a
        // flag set on an unlisted one both fail.
        EXPECT_EQ(table[id].HudShowsWavelengths, wavelengths.count(id) == 1);
        EXPECT_EQ(table[id].HudShowsTmp2, tmp2.count(id) == 1);
    }
    // Nor do the elements scripts add.
    EXPECT_FALSE(Element().HudShowsWavelengths);
    EXPECT_FALSE(Element().HudShowsTmp2);
}

TEST(ElementTable, DefaultRecord)
{
    Element e;
    EXPECT_EQ(e.AirDrag, 0.0f);
    // The default is negative zero. The comparison above cannot tell, as -0.0f equals 0.0f, so the
    // sign bit is tested separately.
    EXPECT_TRUE(std::signbit(e.AirDrag));
    EXPECT_EQ(e.Temperature, 273.15f);
    EXPECT_EQ(e.HeatConduct, 128);
    EXPECT_EQ(e.Properties, TYPE_SOLID);
    EXPECT_EQ(e.HighTemperature, 100000.0f);
    EXPECT_EQ(e.BoilingPoint, 100000.0f);
    EXPECT_EQ(e.IonizationLatentHeat, 5000.0f);
    // A record that sets no drawing function of its own still has one to call, whereas Update
    // stays null by default.
    EXPECT_EQ(e.Graphics, &Element::BasicGraphics);
    EXPECT_EQ(e.Update, nullptr);
    EXPECT_EQ(e.Identifier, ByteString("DEFAULT_INVALID"));
}

TEST(ElementTable, PropertyTableNamesFieldsByOffset)
{
    // The order is checked as well as the names, and the row numbers used further down count from
    // this list.
    std::vector<FieldInfo> rows = Element::PropertyTable();
    const char *names[] = {"Name", "Colour", "Color", "MenuVisible", "MenuSection", "Enabled", "Advection",
        "AirDrag", "AirLoss", "Loss", "Collision", "Gravity", "Diffusion", "HotAir", "Falldown", "Flammable",
        "Explosive", "Meltable", "Hardness", "PhotonReflectWavelengths", "Weight", "Temperature", "HeatConduct",
        "Description", "State", "Properties", "LowPressure", "LowPressureTransition", "HighPressure",
        "HighPressureTransition", "LowTemperature", "LowTemperatureTransition", "HighTemperature",
        "HighTemperatureTransition"};
    ASSERT_EQ(rows.size(), std::size(names));
    for (size_t k = 0; k < rows.size(); k++)
        EXPECT_EQ(rows[k].name, ByteString(names[k])) << k;

    // Colour and Color are two spellings of one field, so they must share an offset.
    EXPECT_EQ(rows[1].offset, rows[2].offset);
    EXPECT_EQ(rows[1].type, FieldTypeColour);
    EXPECT_EQ(rows[24].type, FieldTypeRemoved);
    // Row 24, State, keeps its name but has no field behind it. The negative offset marks that,
    // and nothing may be read or written through it.
    EXPECT_LT(rows[24].offset, 0);

    // Writing through an offset reaches the named field.
    Element e;
    // Three fields of different types are written through their offsets and read back by name. The
    // pointer type must match the field: HeatConduct is a single byte, and writing an int there
    // would spill into whatever follows it.
    for (const FieldInfo &row : rows)
    {
        if (row.name == "Weight")
            *reinterpret_cast<int *>(reinterpret_cast<char *>(&e) + row.offset) = 77;
        if (row.name == "HeatConduct")
            *reinterpret_cast<unsigned char *>(reinterpret_cast<char *>(&e) + row.offset) = 9;
        if (row.name == "Temperature")
            *reinterpret_cast<float *>(reinterpret_cast<char *>(&e) + row.offset) = 1.5f;
    }
    EXPECT_EQ(e.Weight, 77);
    EXPECT_EQ(e.HeatConduct, 9);
    EXPECT_EQ(e.Temperature, 1.5f);
}

TEST(ElementTable, ParticleFieldList)
{
    std::vector<FieldInfo> rows = Particle::FieldList();
    const char *names[] = {"type", "life", "ctype", "x", "y", "vx", "vy", "temp", "flags", "tmp", "tmp2",
        "dcolour", "pavg0", "pavg1"};
    ASSERT_EQ(rows.size(), std::size(names));
    for (size_t k = 0; k < rows.size(); k++)
        EXPECT_EQ(rows[k].name, ByteString(names[k])) << k;
    // The array pavg has no row of its own; its two elements appear as pavg0 and pavg1, the second
    // lying one float further on.
    EXPECT_EQ(rows[12].offset, long(offsetof(Particle, pavg)));
    EXPECT_EQ(rows[13].offset, long(offsetof(Particle, pavg) + sizeof(float)));
}

namespace
{
struct GraphicsOut
{
    // The values a drawing call starts from. The function receives pointers to them and may leave
    // any untouched, so a test can tell a changed value from an unchanged one.
    int pixelMode = PMODE_FLAT, colA = 255, colR = 0, colG = 0, colB = 0, fireA = 0, fireR = 0, fireG = 0, fireB = 0;
};

// With a record of the field alone: element graphics need nothing of a renderer.
int CallBasic(Simulation *sim, int type, GraphicsOut &o)
{
    GraphicsContext context;
    context.Sim = sim;
    // Zeroed, so that besides the type no particle field can influence the result.
    Particle p{};
    p.type = type;
    // Splits the packed colour into its channels, red highest: 0xFF7F03 gives 255, 127 and 3. They
    // go in as input, and the fire colour of a gas is derived from them.
    unsigned c = sim->elements[type].Colour;
    o.colR = int(c >> 16 & 0xFF);
    o.colG = int(c >> 8 & 0xFF);
    o.colB = int(c & 0xFF);
    return Element::BasicGraphics(&context, &p, 10, 10, &o.pixelMode, &o.colA, &o.colR, &o.colG, &o.colB, &o.fireA,
                                  &o.fireR, &o.fireG, &o.fireB);
}
}

TEST(ElementTable, BasicGraphicsOfLiquidAndGas)
{
    auto sim = std::make_unique<Simulation>();

    GraphicsOut liquid;
    EXPECT_EQ(CallBasic(sim.get(), PT_WATR, liquid), 1);
    // A liquid adds blur to the starting mode and gives off no fire glow.
    EXPECT_EQ(liquid.pixelMode, PMODE_FLAT | PMODE_BLUR);
    EXPECT_EQ(liquid.fireA, 0);

    // A gas that is also radioactive: the glow bit is among the drawing bits the gas form clears.
    sim->elements[PT_GAS].Properties |= PROP_RADIOACTIVE;
    // Changes this field's own record only. Two of the channels are odd on purpose of the
    // rounding: the fire colour expected below is half of each, rounded down, so 255, 127 and 3
    // become 127, 63 and 1.
    sim->elements[PT_GAS].Colour = 0xFF7F03;
    GraphicsOut gas;
    EXPECT_EQ(CallBasic(sim.get(), PT_GAS, gas), 1);
    // Not even the flat bit set at the start may survive, so a gas is drawn by its fire glow
    // alone.
    EXPECT_EQ(gas.pixelMode & PMODE, 0);
    EXPECT_EQ(gas.pixelMode, FIRE_BLEND | DECO_FIRE);
    EXPECT_EQ(gas.fireA, 125);
    EXPECT_EQ(gas.fireR, 127);
    EXPECT_EQ(gas.fireG, 63);
    EXPECT_EQ(gas.fireB, 1);
    // The opacity of the pixel itself stays at its starting value; the glow has its own in fireA.
    EXPECT_EQ(gas.colA, 255);

    GraphicsOut solid;
    EXPECT_EQ(CallBasic(sim.get(), PT_METL, solid), 1);
    // Metal takes neither the liquid nor the gas form, so the mode comes back as it went in.
    EXPECT_EQ(solid.pixelMode, PMODE_FLAT);
}
