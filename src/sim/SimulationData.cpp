/*
 * Holds the built-in descriptions of walls, menu sections and life types as constant rows, and
 * turns them into the tables other code works with. Each Build function walks its rows in order
 * and returns a new vector owned by the caller, so a row's position becomes its index in the
 * result. GlobalWallTypes instead shares one wall table for the whole process, filled on the first
 * call. Wall icons take a separate route: wall entries point to a forwarding function that looks
 * up the registered generator at the time of the call, so tables may be built before a generator
 * is set.
 */
#include "sim/SimulationData.h"
#include <atomic>
#include "core/ImageBuffer.h"

namespace
{
// Goes through ByteString to get the String that names and descriptions are stored as. Wall
// identifiers and life type names skip this step and stay ByteString.
String Widen(const char *text)
{
    return ByteString(text).WidenToString();
}

// Holds only integers and pointers to string literals, so the rows below need no code run at
// startup and can already be read while other static objects are being constructed.
struct WallRow
{
    const char *identifier;
    const char *name;
    int colour;
    int glowColour;
    int drawStyle;
    const char *description;
};

// Row order is significant: BuildWallTypes copies it unchanged, so moving a row changes the index
// of that wall. A surplus row does not compile, but a short list does, leaving null text pointers
// in the remaining rows for the builder to convert.
const WallRow wallRows[WALL_TYPE_COUNT] = {
    {"DEFAULT_WL_ERASE", "ERASE", 0x808080, 0x000000, 0, "Erases walls."},
    {"DEFAULT_WL_CNDTW", "CONDUCTIVE WALL", 0xC0C0C0, 0x101010, 0, "Blocks everything. Conductive."},
    {"DEFAULT_WL_EWALL", "EWALL", 0x808080, 0x808080, 0, "E-Wall. Becomes transparent when electricity is connected."},
    {"DEFAULT_WL_DTECT", "DETECTOR", 0xFF8080, 0xFF2008, 1, "Detector. Generates electricity when a particle is inside."},
    {"DEFAULT_WL_STRM", "STREAMLINE", 0x808080, 0x000000, 0, "Streamline. Set start point of a streamline."},
    {"DEFAULT_WL_FAN", "FAN", 0x8080FF, 0x000000, 1, "Fan. Accelerates air. Use the line tool to set direction and strength."},
    {"DEFAULT_WL_LIQD", "LIQUID WALL", 0xC0C0C0, 0x101010, 2, "Allows liquids, blocks all other particles. Conductive."},
    {"DEFAULT_WL_ABSRB", "ABSORB WALL", 0x808080, 0x000000, 1, "Absorbs particles but lets air currents through."},
    {"DEFAULT_WL_WALL", "WALL", 0x808080, 0x000000, 3, "Basic wall, blocks everything."},
    {"DEFAULT_WL_AIR", "AIRONLY WALL", 0x3C3C3C, 0x000000, 1, "Allows air, but blocks all particles."},
    {"DEFAULT_WL_POWDR", "ZOZUVE WALL", 0x575757, 0x000000, 1, "Allows zozuves, blocks all other particles."},
    {"DEFAULT_WL_CNDTR", "CONDUCTOR", 0xFFFF22, 0x101010, 2, "Conductor. Allows all particles to pass through and conducts electricity."},
    {"DEFAULT_WL_EHOLE", "EHOLE", 0x242424, 0x101010, 0, "E-Hole. absorbs particles, releases them when powered."},
    {"DEFAULT_WL_GAS", "GAS WALL", 0x579777, 0x000000, 1, "Allows gases, blocks all other particles."},
    {"DEFAULT_WL_GRVTY", "GRAVITY WALL", 0xFFEE00, 0xAA9900, 4, "Gravity wall. Newtonian Gravity has no effect inside a box drawn with this."},
    {"DEFAULT_WL_ENRGY", "ENERGY WALL", 0xFFAA00, 0xAA5500, 4, "Allows energy particles, blocks all other particles."},
    {"DEFAULT_WL_NOAIR", "AIRBLOCK WALL", 0xDCDCDC, 0x000000, 1, "Allows all particles, but blocks air."},
    {"DEFAULT_WL_ERASEA", "ERASEALL", 0x808080, 0x000000, 0, "Erases walls, particles, and signs."},
    {"DEFAULT_WL_STASIS", "STASIS WALL", 0x800080, 0x000000, 0, "Freezes particles inside the wall in place until powered."},
};

// One menu section before its name is widened; icon and visible are copied into the entry as they
// stand.
struct MenuRow
{
    int icon;
    const char *name;
    int visible;
};

// The last two sections have visible 0 but still get entries, so the built table has
// MENU_SECTION_COUNT entries whether or not they are shown.
const MenuRow menuRows[MENU_SECTION_COUNT] = {
    {0xE041, "Walls", 1},
    {0xE042, "Electronics", 1},
    {0xE056, "Powered Materials", 1},
    {0xE019, "Sensors", 1},
    {0xE062, "Force", 1},
    {0xE043, "Explosives", 1},
    {0xE045, "Gases", 1},
    {0xE044, "Liquids", 1},
    {0xE050, "Zozuves", 1},
    {0xE051, "Solids", 1},
    {0xE046, "Radioactive", 1},
    {0xE04C, "Special", 1},
    {0xE052, "Game Of Life", 1},
    {0xE057, "Tools", 1},
    {0xE067, "Favorites", 1},
    {0xE064, "Decoration tools", 1},
    {0xE048, "Velmo", 0},
    {0xE048, "Velmo!", 0},
};

// Carries no rule in usable form: the notation in the description is only text, and the numbers
// come from lifeRuleRows. A changed rule has to be edited in both places.
struct LifeRow
{
    const char *name;
    int colour;
    const char *description;
};

// Numbered from 0, while lifeRuleRows starts with a row for no life type. Type t therefore has its
// rule in row t + 1: GOL is entry 0 here and row 1 there.
const LifeRow lifeRows[LIFE_TYPE_COUNT] = {
    {"GOL", 0x0CAC00, "Game Of Life: Begin 3/Stay 23"},
    {"HLIF", 0xFF0000, "High Life: B36/S23"},
    {"ASIM", 0x0000FF, "Assimilation: B345/S4567"},
    {"2x2", 0xFFFF00, "2x2: B36/S125"},
    {"DANI", 0x00FFFF, "Day and Night: B3678/S34678"},
    {"AMOE", 0xFF00FF, "Amoeba: B357/S1358"},
    {"MOVE", 0xFFFFFF, "'Move' particles. Does not move things.. it is a life type: B368/S245"},
    {"PGOL", 0xE05010, "Pseudo Life: B357/S238"},
    {"DMOE", 0x500000, "Diamoeba: B35678/S5678"},
    {"34", 0x500050, "34: B34/S34"},
    {"LLIF", 0x505050, "Long Life: B345/S5"},
    {"STAN", 0x5000FF, "Stains: B3678/S235678"},
    {"SEED", 0xFBEC7D, "Seeds: B2/S"},
    {"MAZE", 0xA8E4A0, "Maze: B3/S12345"},
    {"COAG", 0x9ACD32, "Coagulations: B378/S235678"},
    {"WALL", 0x0047AB, "Walled cities: B45678/S2345"},
    {"GNAR", 0xE5B73B, "Gnarl: B1/S1"},
    {"REPL", 0x259588, "Replicator: B1357/S1357"},
    {"MYST", 0x0C3C00, "Mystery: B3458/S05678"},
    {"LOTE", 0xFF0000, "Living on the Edge: B37/S3458/4"},
    {"FRG2", 0x00FF00, "Like Frogs rule: B3/S124/3"},
    {"STAR", 0x0000FF, "Like Star Wars rule: B278/S3456/6"},
    {"FROG", 0x00AA00, "Frogs: B34/S12/3"},
    {"BRAN", 0xCCCC00, "Brian 6: B246/S6/3"},
};

// Per rule row: neighbour counts 0..8 (0 nothing, 1 survive, 2 born, 3 both), then the number of states.
const int lifeRuleRows[LIFE_RULE_ROWS][LIFE_RULE_COLUMNS] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, // no life type
    {0, 0, 1, 3, 0, 0, 0, 0, 0, 2}, // GOL  B3/S23
    {0, 0, 1, 3, 0, 0, 2, 0, 0, 2}, // HLIF B36/S23
    {0, 0, 0, 2, 3, 3, 1, 1, 0, 2}, // ASIM B345/S4567
    {0, 1, 1, 2, 0, 1, 2, 0, 0, 2}, // 2x2  B36/S125
    {0, 0, 0, 3, 1, 0, 3, 3, 3, 2}, // DANI B3678/S34678
    {0, 1, 0, 3, 0, 3, 0, 2, 1, 2}, // AMOE B357/S1358
    {0, 0, 1, 2, 1, 1, 2, 0, 2, 2}, // MOVE B368/S245
    {0, 0, 1, 3, 0, 2, 0, 2, 1, 2}, // PGOL B357/S238
    {0, 0, 0, 2, 0, 3, 3, 3, 3, 2}, // DMOE B35678/S5678
    {0, 0, 0, 3, 3, 0, 0, 0, 0, 2}, // 34   B34/S34
    {0, 0, 0, 2, 2, 3, 0, 0, 0, 2}, // LLIF B345/S5
    {0, 0, 1, 3, 0, 1, 3, 3, 3, 2}, // STAN B3678/S235678
    {0, 0, 2, 0, 0, 0, 0, 0, 0, 2}, // SEED B2/S
    {0, 1, 1, 3, 1, 1, 0, 0, 0, 2}, // MAZE B3/S12345
    {0, 0, 1, 3, 0, 1, 1, 3, 3, 2}, // COAG B378/S235678
    {0, 0, 1, 1, 3, 3, 2, 2, 2, 2}, // WALL B45678/S2345
    {0, 3, 0, 0, 0, 0, 0, 0, 0, 2}, // GNAR B1/S1
    {0, 3, 0, 3, 0, 3, 0, 3, 0, 2}, // REPL B1357/S1357
    {1, 0, 0, 2, 2, 3, 1, 1, 3, 2}, // MYST B3458/S05678
    {0, 0, 0, 3, 1, 1, 0, 2, 1, 4}, // LOTE B37/S3458/4
    {0, 1, 1, 2, 1, 0, 0, 0, 0, 3}, // FRG2 B3/S124/3
    {0, 0, 2, 1, 1, 1, 1, 2, 2, 6}, // STAR B278/S3456/6
    {0, 1, 1, 2, 2, 0, 0, 0, 0, 3}, // FROG B34/S12/3
    {0, 0, 2, 0, 2, 0, 3, 0, 0, 3}, // BRAN B246/S6/3
};
}

namespace
{
// Set by the rendering library (each Renderer sets it when it is made); atomic because icons may be made
// on any thread.
std::atomic<WallIconFunc> wallIconGenerator { nullptr };

// The function stored in each wall entry. It gives a null pointer while no generator is
// registered, so a caller must be ready for a missing icon.
std::unique_ptr<ImageBuffer> GenerateWallIcon(int wallType, int width, int height)
{
    // Loaded once into a local, so the null test and the call use the same pointer even if another
    // thread registers a different one in between. Acquire pairs with the release store in
    // SetWallIconGenerator.
    WallIconFunc generator = wallIconGenerator.load(std::memory_order_acquire);
    return generator ? generator(wallType, width, height) : nullptr;
}
}

// Takes effect for tables that already exist too, since their entries hold the forwarding function
// and not this pointer. A later call replaces the earlier generator, and null turns icons off
// again.
void SetWallIconGenerator(WallIconFunc generator)
{
    // Release makes whatever the registering thread wrote beforehand visible to a thread that
    // loads this pointer.
    wallIconGenerator.store(generator, std::memory_order_release);
}

// Builds a separate copy on every call, so changing the result does not affect GlobalWallTypes or
// other copies.
std::vector<WallType> BuildWallTypes()
{
    std::vector<WallType> table;
    table.reserve(WALL_TYPE_COUNT);
    for (const WallRow &row : wallRows)
        table.push_back(WallType{row.colour, row.glowColour, row.drawStyle, &GenerateWallIcon, Widen(row.name),
                                 ByteString(row.identifier), Widen(row.description)});
    return table;
}

std::vector<MenuSectionEntry> BuildMenuSections()
{
    std::vector<MenuSectionEntry> table;
    table.reserve(MENU_SECTION_COUNT);
    // The third value of each entry starts at 0 for every section; it has no column in menuRows.
    for (const MenuRow &row : menuRows)
        table.push_back(MenuSectionEntry{row.icon, Widen(row.name), 0, row.visible});
    return table;
}

std::vector<LifeTypeEntry> BuildLifeTypeMenu()
{
    std::vector<LifeTypeEntry> table;
    table.reserve(LIFE_TYPE_COUNT);
    // Counts by index because t is stored in the entry as well, keeping an entry's number equal to
    // its position.
    for (int t = 0; t < LIFE_TYPE_COUNT; t++)
        table.push_back(LifeTypeEntry{ByteString(lifeRows[t].name), lifeRows[t].colour, t, Widen(lifeRows[t].description)});
    return table;
}

std::vector<int> BuildLifeRuleTable()
{
    // Flattens the rows into one run of ints, which works because a two-dimensional array is
    // contiguous. The value for neighbour count n in row r is at r * LIFE_RULE_COLUMNS + n; with
    // ten columns, GOL with 3 neighbours is at 13 and holds 3, both born and survive.
    return std::vector<int>(&lifeRuleRows[0][0], &lifeRuleRows[0][0] + LIFE_RULE_ROWS * LIFE_RULE_COLUMNS);
}

// For readers that need wall data without a table of their own. The reference stays valid until
// static objects are destroyed at exit, and the first call does the building, even if several
// threads arrive together.
const std::vector<WallType> &GlobalWallTypes()
{
    // Safe to reach from another file's static initialisation; destroyed at exit.
    static const std::vector<WallType> table = BuildWallTypes();
    return table;
}

namespace
{
// Builds the process-wide copy during static initialisation, before main runs.
[[maybe_unused]] const bool wallTypesInitialised = !GlobalWallTypes().empty();
}
