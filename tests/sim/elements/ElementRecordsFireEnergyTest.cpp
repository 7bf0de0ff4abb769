// Records of fire, fuels, explosives, energy particles, holes and nuclear or exotic matter.
#include <gtest/gtest.h>
#include "sim/Element.h"
#include "sim/ElementDefs.h"
#include "sim/elements/ElementRecordCheck.h"

namespace
{
using namespace ElementRecordCheck;

// Checks the built-in records of this family against values written out by hand. Both tests read
// the shared table through Table(), which is built on first use and handed out as const, so they
// can run in any order. One test walks a list of identity rows and looks up each record by its id;
// the other compares property masks, physical constants and a small table of holes. Numbers are
// compared exactly, so a deliberate change to a record needs the same change here.
struct IdentityCase
{
    // Used directly as the index into the table, so a row also pins which slot the record sits in.
    int id;
    // Not always the same word as the constant or the shown name: PT_CFLM is identified as
    // DEFAULT_PT_HFLM but named CFLM.
    const char *identifier;
    // Shown names can cross over between elements: PT_BHOL is named VACU, while the name BHOL
    // belongs to PT_NBHL.
    const char *name;
    // Embers are the one row with 0 here; they still carry a menu section and must still be
    // enabled.
    int menuVisible;
    int menuSection;
};

// Rows are looked up by id, so their order has no meaning and a new one can go anywhere.
const IdentityCase identityCases[] = {
    {PT_OIL, "DEFAULT_PT_OIL", "OIL", 1, SC_LIQUID},
    {PT_FIRE, "DEFAULT_PT_FIRE", "FIRE", 1, SC_EXPLOSIVE},
    {PT_LAVA, "DEFAULT_PT_LAVA", "LAVA", 1, SC_LIQUID},
    {PT_GUNP, "DEFAULT_PT_GUNP", "GUN", 1, SC_EXPLOSIVE},
    {PT_NITR, "DEFAULT_PT_NITR", "NITR", 1, SC_EXPLOSIVE},
    {PT_GAS, "DEFAULT_PT_GAS", "GAS", 1, SC_GAS},
    {PT_PLEX, "DEFAULT_PT_PLEX", "C-4", 1, SC_EXPLOSIVE},
    {PT_NEUT, "DEFAULT_PT_NEUT", "NEUT", 1, SC_NUCLEAR},
    {PT_PLUT, "DEFAULT_PT_PLUT", "PLUT", 1, SC_NUCLEAR},
    {PT_VOID, "DEFAULT_PT_VOID", "VOID", 1, SC_SPECIAL},
    {PT_PHOT, "DEFAULT_PT_PHOT", "PHOT", 1, SC_NUCLEAR},
    {PT_URAN, "DEFAULT_PT_URAN", "URAN", 1, SC_NUCLEAR},
    {PT_BHOL, "DEFAULT_PT_BHOL", "VACU", 1, SC_SPECIAL},
    {PT_WHOL, "DEFAULT_PT_WHOL", "VENT", 1, SC_SPECIAL},
    {PT_RBDM, "DEFAULT_PT_RBDM", "RBDM", 1, SC_EXPLOSIVE},
    {PT_LRBD, "DEFAULT_PT_LRBD", "LRBD", 1, SC_EXPLOSIVE},
    {PT_THDR, "DEFAULT_PT_THDR", "THDR", 1, SC_EXPLOSIVE},
    {PT_PLSM, "DEFAULT_PT_PLSM", "PLSM", 1, SC_GAS},
    {PT_SMKE, "DEFAULT_PT_SMKE", "SMKE", 1, SC_GAS},
    {PT_DESL, "DEFAULT_PT_DESL", "DESL", 1, SC_LIQUID},
    {PT_COAL, "DEFAULT_PT_COAL", "COAL", 1, SC_SOLIDS},
    {PT_LO2, "DEFAULT_PT_LO2", "LOXY", 1, SC_LIQUID},
    {PT_O2, "DEFAULT_PT_O2", "OXYG", 1, SC_GAS},
    {PT_THRM, "DEFAULT_PT_THRM", "THRM", 1, SC_EXPLOSIVE},
    {PT_CFLM, "DEFAULT_PT_HFLM", "CFLM", 1, SC_EXPLOSIVE},
    {PT_FIRW, "DEFAULT_PT_FIRW", "FIRW", 1, SC_EXPLOSIVE},
    {PT_FUSE, "DEFAULT_PT_FUSE", "FUSE", 1, SC_EXPLOSIVE},
    {PT_FSEP, "DEFAULT_PT_FSEP", "FSEP", 1, SC_EXPLOSIVE},
    {PT_AMTR, "DEFAULT_PT_AMTR", "AMTR", 1, SC_NUCLEAR},
    {PT_BCOL, "DEFAULT_PT_BCOL", "BCOL", 1, SC_ZOZUVES},
    {PT_LIGH, "DEFAULT_PT_LIGH", "LIGH", 1, SC_EXPLOSIVE},
    {PT_DEST, "DEFAULT_PT_DEST", "DEST", 1, SC_EXPLOSIVE},
    {PT_DEUT, "DEFAULT_PT_DEUT", "DEUT", 1, SC_NUCLEAR},
    {PT_WARP, "DEFAULT_PT_WARP", "WARP", 1, SC_NUCLEAR},
    {PT_FWRK, "DEFAULT_PT_FWRK", "FWRK", 1, SC_EXPLOSIVE},
    {PT_ISOZ, "DEFAULT_PT_ISOZ", "ISOZ", 1, SC_NUCLEAR},
    {PT_ISZS, "DEFAULT_PT_ISZS", "ISZS", 1, SC_NUCLEAR},
    {PT_BOMB, "DEFAULT_PT_BOMB", "BOMB", 1, SC_EXPLOSIVE},
    {PT_C5, "DEFAULT_PT_C5", "C-5", 1, SC_EXPLOSIVE},
    {PT_SING, "DEFAULT_PT_SING", "SING", 1, SC_NUCLEAR},
    {PT_ELEC, "DEFAULT_PT_ELEC", "ELEC", 1, SC_NUCLEAR},
    {PT_BANG, "DEFAULT_PT_BANG", "TNT", 1, SC_EXPLOSIVE},
    {PT_IGNT, "DEFAULT_PT_IGNT", "IGNC", 1, SC_EXPLOSIVE},
    {PT_EXOT, "DEFAULT_PT_EXOT", "EXOT", 1, SC_NUCLEAR},
    {PT_EMBR, "DEFAULT_PT_EMBR", "EMBR", 0, SC_EXPLOSIVE},
    {PT_H2, "DEFAULT_PT_H2", "HYGN", 1, SC_GAS},
    {PT_NBHL, "DEFAULT_PT_NBHL", "BHOL", 1, SC_SPECIAL},
    {PT_NWHL, "DEFAULT_PT_NWHL", "WHOL", 1, SC_SPECIAL},
    {PT_GBMB, "DEFAULT_PT_GBMB", "GBMB", 1, SC_FORCE},
    {PT_DMG, "DEFAULT_PT_DMG", "DMG", 1, SC_FORCE},
    {PT_VIBR, "DEFAULT_PT_VIBR", "VIBR", 1, SC_NUCLEAR},
    {PT_BVBR, "DEFAULT_PT_BVBR", "BVBR", 1, SC_NUCLEAR},
    {PT_PROT, "DEFAULT_PT_PROT", "PROT", 1, SC_NUCLEAR},
    {PT_GRVT, "DEFAULT_PT_GRVT", "GRVT", 1, SC_NUCLEAR},
    {PT_POLO, "DEFAULT_PT_POLO", "POLO", 1, SC_NUCLEAR},
    {PT_RWASTE, "DEFAULT_PT_RWASTE", "RWST", 1, SC_NUCLEAR},
    {PT_GAMMA, "DEFAULT_PT_GAMMA", "GAMA", 1, SC_NUCLEAR},
};

TEST(ElementRecordsFireEnergy, IdentifiersNamesAndMenus)
{
    // Fatal on purpose: the loop indexes the vector without a bounds check, so a shorter table
    // must end the test here.
    ASSERT_EQ(Table().size(), 192u);
    for (const IdentityCase &c : identityCases)
    {
        // The comparisons below carry no message of their own; the trace adds the element id to
        // whichever of them fails.
        SCOPED_TRACE(testing::Message() << "element id " << c.id);
        const Element &e = Table()[c.id];
        // Wrapping the literal makes this a comparison of text rather than of character pointers.
        EXPECT_EQ(e.Identifier, ByteString(c.identifier));
        EXPECT_EQ(e.Name, ByteString(c.name));
        EXPECT_EQ(e.Enabled, 1);
        EXPECT_EQ(e.MenuVisible, c.menuVisible);
        EXPECT_EQ(e.MenuSection, c.menuSection);
        EXPECT_FALSE(e.Description == "No description");
    }
}

TEST(ElementRecordsFireEnergy, EnergyParticlesAndHoles)
{
    // The six energy particles weigh -1 and live in the photon map; nothing else of the family does.
    const int energy[] = {PT_PHOT, PT_NEUT, PT_ELEC, PT_PROT, PT_GRVT, PT_GAMMA};
    for (int id : energy)
    {
        // Masked, because some of these records carry further bits; the complete masks of two of
        // them are compared below.
        EXPECT_EQ(Table()[id].Properties & TYPE_ENERGY, TYPE_ENERGY) << "element id " << id;
        EXPECT_EQ(Table()[id].Weight, -1) << "element id " << id;
        EXPECT_EQ(Table()[id].Collision, -0.99f) << "element id " << id;
    }
    // Neutrons manage their own lifetime; the other energy particles age through the loop's countdown.
    EXPECT_EQ(Table()[PT_NEUT].Properties, TYPE_ENERGY);
    // Compares the whole mask, so an added flag fails the test just as a lost one does.
    EXPECT_EQ(Table()[PT_GAMMA].Properties, TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC);
    // Gamma rays keep the base record's temperature; the heat they carry is set per particle.
    EXPECT_EQ(Table()[PT_GAMMA].Temperature, 273.15f);
    EXPECT_EQ(Table()[PT_GAMMA].HeatConduct, 0);

    // The holes differ from each other only in colour and heat exchange with the air.
    struct Hole
    {
        int id;
        unsigned colour;
        float airLoss;
        // The sign separates the pair that shares an air loss of 0.95: -0.01 for PT_BHOL and +0.01
        // for PT_WHOL.
        float hotAir;
        float temperature;
        int heatConduct;
    };
    // The first two rows differ in colour alone, so a change to one of them usually belongs in the
    // other too.
    const Hole holes[] = {
        {PT_NBHL, 0x202020, 0.9f, 0.0f, 295.15f, 186}, {PT_NWHL, 0xFFFFFF, 0.9f, 0.0f, 295.15f, 186},
        {PT_BHOL, 0x303030, 0.95f, -0.01f, 365.15f, 255}, {PT_WHOL, 0xEFEFEF, 0.95f, 0.01f, 279.15f, 255},
        {PT_VOID, 0x790B0B, 1.0f, -0.0003f, 295.15f, 251},
    };
    for (const Hole &h : holes)
    {
        SCOPED_TRACE(testing::Message() << "element id " << h.id);
        const Element &e = Table()[h.id];
        EXPECT_EQ(e.Colour, h.colour);
        EXPECT_EQ(e.AirLoss, h.airLoss);
        // Values common to the five holes are written as literals in the loop; the struct holds
        // just what varies.
        EXPECT_EQ(e.Loss, 0.0f);
        EXPECT_EQ(e.HotAir, h.hotAir);
        EXPECT_EQ(e.Hardness, 0);
        EXPECT_EQ(e.Weight, 100);
        EXPECT_EQ(e.Temperature, h.temperature);
        EXPECT_EQ(e.HeatConduct, h.heatConduct);
        // Exact equality again: a hole has the solid state bit and nothing else, so no life
        // countdown flag either.
        EXPECT_EQ(e.Properties, TYPE_SOLID);
    }
}
} // namespace
