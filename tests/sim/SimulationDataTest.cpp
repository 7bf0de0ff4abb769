/*
 * Checks the built-in tables of wall types, menu sections and life rules against literal
 * expectations and against each other. The life test parses the rule written at the end of each
 * description with ParseRule and compares it, column by column, with the matching row of the
 * numeric table, so text and table cannot drift apart. The size assertions precede the indexed
 * loops because they end a test before it reads past a short vector.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include "sim/SimulationData.h"

TEST(SimulationData, WallTypes)
{
    std::vector<WallType> walls = BuildWallTypes();
    ASSERT_EQ(walls.size(), size_t(WALL_TYPE_COUNT));
    const char *identifiers[] = {"ERASE", "CNDTW", "EWALL", "DTECT", "STRM", "FAN", "LIQD", "ABSRB", "WALL", "AIR",
        "POWDR", "CNDTR", "EHOLE", "GAS", "GRVTY", "ENRGY", "NOAIR", "ERASEA", "STASIS"};
    for (int k = 0; k < WALL_TYPE_COUNT; k++)
    {
        EXPECT_EQ(walls[k].identifier, ByteString("DEFAULT_WL_") + identifiers[k]) << k;
        EXPECT_NE(walls[k].iconGenerator, nullptr) << "every type passes its icons to the registered maker";
        EXPECT_FALSE(walls[k].name.empty());
        EXPECT_FALSE(walls[k].description.empty());
    }
    EXPECT_EQ(walls[WL_WALL].name, ByteString("WALL").WidenToString());
    EXPECT_EQ(walls[WL_WALL].drawStyle, 3);
    EXPECT_EQ(walls[WL_DTECT].glowColour, 0xFF2008);
    EXPECT_EQ(walls[WL_GRVTY].colour, 0xFFEE00);
    EXPECT_EQ(walls[WL_STASIS].description,
              ByteString("Freezes particles inside the wall in place until powered.").WidenToString());
    EXPECT_EQ(GlobalWallTypes().size(), size_t(WALL_TYPE_COUNT));
}

TEST(SimulationData, MenuSections)
{
    std::vector<MenuSectionEntry> sections = BuildMenuSections();
    ASSERT_EQ(sections.size(), size_t(MENU_SECTION_COUNT));
    for (int k = 0; k < MENU_SECTION_COUNT; k++)
    {
        EXPECT_EQ(sections[k].visible, k < 16 ? 1 : 0) << k;
        EXPECT_EQ(sections[k].itemCount, 0);
    }
    EXPECT_EQ(sections[0].name, ByteString("Walls").WidenToString());
    EXPECT_EQ(sections[15].name, ByteString("Decoration tools").WidenToString());
    EXPECT_EQ(sections[16].icon, sections[17].icon);
}

namespace
{
// Reads "B<digits>/S<digits>[/<states>]" at the end of a description; "Begin 3/Stay 23" is the spelled-out
// form of the same thing.
struct Rule
{
    std::string born, survive;
    int states = 2;
};

// For ": B2/S/3" the slash after the S ends an empty survive list, giving born "2", survive "" and
// 3 states; without that last part states keeps its default of 2.
Rule ParseRule(const ByteString &description)
{
    std::string text = description;
    Rule rule;
    size_t begin = text.find("Begin ");
    if (begin != std::string::npos)
    {
        size_t stay = text.find("/Stay ");
        rule.born = text.substr(begin + 6, stay - begin - 6);
        rule.survive = text.substr(stay + 6);
        return rule;
    }
    // The last ": B" is taken, so an earlier colon in the description cannot be mistaken for the
    // rule.
    size_t b = text.rfind(": B");
    size_t s = text.find("/S", b);
    EXPECT_NE(b, std::string::npos) << text;
    EXPECT_NE(s, std::string::npos) << text;
    rule.born = text.substr(b + 3, s - b - 3);
    size_t end = text.find('/', s + 1);
    rule.survive = text.substr(s + 2, end == std::string::npos ? std::string::npos : end - s - 2);
    if (end != std::string::npos)
        rule.states = std::stoi(text.substr(end + 1));
    return rule;
}
}

TEST(SimulationData, EveryLifeRuleRowMatchesItsDescription)
{
    std::vector<LifeTypeEntry> types = BuildLifeTypeMenu();
    std::vector<int> rules = BuildLifeRuleTable();
    ASSERT_EQ(types.size(), size_t(LIFE_TYPE_COUNT));
    ASSERT_EQ(rules.size(), size_t(LIFE_RULE_ROWS * LIFE_RULE_COLUMNS));

    for (int n = 0; n < 9; n++)
        EXPECT_EQ(rules[n], 0);
    EXPECT_EQ(rules[LIFE_RULE_STATES], 2);

    for (int t = 0; t < LIFE_TYPE_COUNT; t++)
    {
        SCOPED_TRACE(types[t].name);
        EXPECT_EQ(types[t].type, t);
        // Descriptions are plain ASCII; narrow them back to bytes.
        ByteString description(types[t].description.begin(), types[t].description.end());
        Rule rule = ParseRule(description);
        // Row 0 belongs to no type, so type t sits in row t + 1: row 19 below is type 18 and row
        // 13 is type 12.
        const int *row = &rules[(t + 1) * LIFE_RULE_COLUMNS];
        for (int n = 0; n < 9; n++)
        {
            char digit = char('0' + n);
            // Birth counts 2 and survival 1, so B3/S23 gives 1 in column 2, 3 in column 3 and 0
            // elsewhere.
            int expected = (rule.born.find(digit) != std::string::npos ? 2 : 0) +
                           (rule.survive.find(digit) != std::string::npos ? 1 : 0);
            EXPECT_EQ(row[n], expected) << "neighbours " << n;
        }
        EXPECT_EQ(row[LIFE_RULE_STATES], rule.states);
    }
    // The two rows whose text is easiest to misread.
    EXPECT_EQ(rules[19 * LIFE_RULE_COLUMNS + 0], 1); // MYST survives with no neighbours
    for (int n = 0; n < 9; n++)
        EXPECT_EQ(rules[13 * LIFE_RULE_COLUMNS + n] & 1, 0); // SEED never survives
}

