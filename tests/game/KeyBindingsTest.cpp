// The game screen's key table as data: each row has a key and modifiers of its own and is reachable, so
// no row is hidden by an earlier one of the same key. What the rows do is pressed through the engine in
// GameViewTest and GameViewKeysTest.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "game/controller/GameController.h"

TEST(KeyBindings, EveryRowHasItsOwnKeyAndModifiersAndCanRun)
{
    std::set<std::tuple<bool, int, int>> seen;
    const auto rows = GameController::KeyBindings();
    for (size_t i = 0; i < rows.size(); i++)
    {
        const KeyBinding &row = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ", key " << row.key);
        EXPECT_NE(row.action, nullptr);
        EXPECT_TRUE(seen.insert({ row.match == KeyBinding::ScanCode, row.key, row.modifiers }).second);
        // Some press fits the row and no earlier row that always applies takes it first.
        const int key = row.match == KeyBinding::ScanCode ? 0 : row.key;
        const int scan = row.match == KeyBinding::ScanCode ? row.key : 0;
        bool reachable = false;
        for (int flags = 0; flags < 8 && !reachable; flags++)
        {
            const bool shift = flags & 1, ctrl = flags & 2, repeat = flags & 4;
            if (!row.Fits(key, scan, repeat, shift, ctrl))
                continue;
            reachable = true;
            for (size_t j = 0; j < i; j++)
                if (!rows[j].condition && rows[j].Fits(key, scan, repeat, shift, ctrl))
                    reachable = false;
        }
        EXPECT_TRUE(reachable);
    }
}
