// The legacy reader's constant tables (save layer) against the element and life tables they copy.
#include <gtest/gtest.h>
#include <algorithm>
#include <iterator>
#include <vector>
#include "save/GameSaveLegacyTables.h"
#include "sim/Element.h"
#include "sim/SimulationData.h"

TEST(LegacyTables, TemperaturesAreTheElementsStartValues)
{
    std::vector<Element> elements = BuildElementTable();
    // A fatal check, since the loop below indexes the legacy array by the size of the element
    // table.
    ASSERT_EQ(legacy_tables::elementCount, elements.size());
    for (size_t id = 0; id < elements.size(); id++)
        EXPECT_EQ(legacy_tables::elementTemperatures[id], elements[id].Temperature) << elements[id].Identifier.c_str();
    // A default-constructed Element carries the base temperature.
    EXPECT_EQ(legacy_tables::baseTemperature, Element().Temperature);
}

TEST(LegacyTables, LifeTypes)
{
    // The ids form two runs, 78 to 89 and 134 to 146, and the second leaves out 141.
    const auto &ids = legacy_tables::lifeIds;
    ASSERT_EQ(legacy_tables::lifeTypeCount, size_t(LIFE_TYPE_COUNT));
    EXPECT_EQ(ids[0], 78);
    EXPECT_EQ(ids[11], 89);
    EXPECT_EQ(ids[12], 134);
    EXPECT_EQ(ids[LIFE_TYPE_COUNT - 1], 146);
    EXPECT_EQ(std::count(std::begin(ids), std::end(ids), 141), 0);
    EXPECT_TRUE(std::is_sorted(std::begin(ids), std::end(ids)));
    std::vector<int> rules = BuildLifeRuleTable();
    // Row 0 of the rule table belongs to no life type, so type t is read from row t + 1.
    for (int t = 0; t < LIFE_TYPE_COUNT; t++)
        EXPECT_EQ(legacy_tables::lifeStates[t], rules[size_t(t + 1) * LIFE_RULE_COLUMNS + LIFE_RULE_STATES]) << t;
}
