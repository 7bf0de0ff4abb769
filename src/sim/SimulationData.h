#pragma once
#include <memory>
#include <vector>
#include "core/String.h"

class ImageBuffer;

// Draws the icon of a wall type (wall type index, width, height); the caller owns the image.
typedef std::unique_ptr<ImageBuffer> (*WallIconFunc)(int wallType, int width, int height);

// One wall type; the index in the table is the value stored in a cell of the wall map.
struct WallType
{
    int colour;
    // Colour put into the glow layer of a cell of this wall while the cell carries electricity (0 none).
    int glowColour;
    // 0..4: the pattern the renderer draws the wall in.
    int drawStyle;
    // Draws the tool icon; returns null until the rendering library, which makes the icons, has
    // registered its maker through SetWallIconGenerator (every Renderer does so when it is made).
    WallIconFunc iconGenerator;
    String name;
    ByteString identifier;
    String description;
};

// One element menu section; the index is the value of an element's MenuSection.
struct MenuSectionEntry
{
    int icon; // code point of the section's glyph in the bitmap font
    String name;
    int itemCount;
    int visible;
};

// One kind of Game-of-Life particle; `type` is what a LIFE particle holds in its ctype.
struct LifeTypeEntry
{
    ByteString name;
    int colour;
    int type;
    String description;
};

constexpr int WALL_TYPE_COUNT = 19;
constexpr int MENU_SECTION_COUNT = 18;
constexpr int LIFE_TYPE_COUNT = 24;
// Rule rows: row 0 belongs to no life type, row t + 1 to life type t.
constexpr int LIFE_RULE_ROWS = LIFE_TYPE_COUNT + 1;
// Columns 0..8: bit 1 survive, bit 2 born with that many live neighbours; column 9: number of states.
constexpr int LIFE_RULE_COLUMNS = 10;
constexpr int LIFE_RULE_STATES = 9;

// Wall type indices the core refers to by name.
constexpr int WL_ERASE = 0;
constexpr int WL_CNDTW = 1;
constexpr int WL_EWALL = 2;
constexpr int WL_DTECT = 3;
constexpr int WL_STRM = 4;
constexpr int WL_FAN = 5;
constexpr int WL_LIQD = 6;
constexpr int WL_ABSRB = 7;
constexpr int WL_WALL = 8;
constexpr int WL_AIR = 9;
constexpr int WL_POWDR = 10;
constexpr int WL_CNDTR = 11;
constexpr int WL_EHOLE = 12;
constexpr int WL_GAS = 13;
constexpr int WL_GRVTY = 14;
constexpr int WL_ENRGY = 15;
constexpr int WL_NOAIR = 16;
constexpr int WL_ERASEA = 17;
constexpr int WL_STASIS = 18;

std::vector<WallType> BuildWallTypes();
std::vector<MenuSectionEntry> BuildMenuSections();
std::vector<LifeTypeEntry> BuildLifeTypeMenu();
// LIFE_RULE_ROWS x LIFE_RULE_COLUMNS ints, row after row.
std::vector<int> BuildLifeRuleTable();

// Registers the maker of wall icons that every table's iconGenerator passes its calls to.
void SetWallIconGenerator(WallIconFunc generator);

// The process-wide copy of the wall types that the renderer's wall icons use; built before main runs.
const std::vector<WallType> &GlobalWallTypes();
