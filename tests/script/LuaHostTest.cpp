#include <gtest/gtest.h>

#include <memory>

#include "../game/GameTestSupport.h"
#include "game/GameModel.h"
#include "script/LuaScriptInterface.h"

namespace
{
class LuaHostTest : public gametest::Fixture
{
protected:
    std::unique_ptr<GameModel> model;
    std::unique_ptr<LuaScriptInterface> lua;
    void SetUp() override
    {
        gametest::Fixture::SetUp();
        model = std::make_unique<GameModel>(*client);
        lua = std::make_unique<LuaScriptInterface>(nullptr, model.get());
    }
    void TearDown() override
    {
        lua.reset();
        model.reset();
        gametest::Fixture::TearDown();
    }
    String Run(const char *line, int expectedStatus = 0)
    {
        EXPECT_EQ(lua->Command(line), expectedStatus) << line;
        return lua->GetLastError();
    }
};
}

TEST_F(LuaHostTest, ConsoleLinesGiveTheirValues)
{
    EXPECT_EQ(Run("1+1"), String("2"));
    EXPECT_EQ(Run("1, 'a', nil"), String("1, a, nil"));
    EXPECT_EQ(Run("x = 5"), String());
    EXPECT_EQ(Run("x"), String("5"));
    EXPECT_EQ(Run("for i = 1, 3 do", -1), String("..."));
    EXPECT_EQ(Run("end"), String());
    EXPECT_EQ(Run("type(require('socket').gettime), type(bit.band)"), String("function, function"));
}
