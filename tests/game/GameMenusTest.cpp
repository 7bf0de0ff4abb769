// The menus the model builds from the simulation's tables, the tool registry and the favourites.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "game/tools/DecorationTool.h"
#include "game/model/Favorite.h"
#include "game/model/GameModel.h"
#include "game/model/Menu.h"
#include "game/tools/Tool.h"
#include "rendering/Renderer.h"
#include "records/ElementIds.h"
#include "sim/SimTool.h"
#include "sim/Simulation.h"

namespace
{
// The names keep the order of the menu's tool list, so comparing the vector checks the order of
// the tools as well as which ones there are.
std::vector<std::string> Names(const Menu *menu)
{
    std::vector<std::string> names;
    for (Tool *tool : menu->GetToolList())
        names.push_back(tool->GetName());
    return names;
}

class GameMenusTest : public gametest::Fixture
{
};
}

TEST_F(GameMenusTest, EachMenuHoldsItsTools)
{
    // Building the model fills the menus from the simulation's tables, so everything below only
    // reads them.
    GameModel model(*client);
    Simulation *sim = model.GetSimulation();
    std::vector<Menu *> menus = model.GetMenuList();
    // Stops the test here on a wrong number of menus, since the loops below index 16 of them
    // without further checks.
    ASSERT_EQ(menus.size(), 16u);

    // The built-in tables' tools per section: 19 walls, the element sections, 24 life kinds, 8 simulation
    // and 4 interface tools, no favourites yet, 7 decoration tools.
    const size_t counts[16] = {19, 20, 10, 6, 9, 19, 12, 18, 17, 22, 19, 16, 24, 12, 0, 7};
    for (size_t i = 0; i < 16; i++)
        EXPECT_EQ(menus[i]->GetToolList().size(), counts[i]) << "menu " << i;
    // Tools that belong to no visible section are kept in this separate list. With the 168 tools
    // of element sections 1 to 11 they make up 191 elements.
    EXPECT_EQ(model.GetUnlistedTools().size(), 23u);
    EXPECT_EQ(menus[GameModel::LifeMenu]->GetToolList().size(), 24u);
    EXPECT_TRUE(menus[GameModel::FavouritesMenu]->GetToolList().empty());
    EXPECT_EQ(Names(menus[GameModel::ToolsMenu]), (std::vector<std::string>{"HEAT", "COOL", "AIR", "VAC", "PGRV",
                                                                            "NGRV", "MIX", "CYCL", "WIND", "PROP",
                                                                            "SIGN", "SMPL"}));
    EXPECT_EQ(Names(menus[GameModel::DecorationMenu]),
              (std::vector<std::string>{"ADD", "SUB", "MUL", "DIV", "SMDG", "CLR", "SET"}));
    for (size_t i = 0; i < 16; i++)
    {
        // Menu i must describe section i: the two tables are matched by position, and a menu put
        // in elsewhere would shift the names and icons after it.
        EXPECT_EQ(menus[i]->GetDescription(), sim->menuSections[i].name) << i;
        EXPECT_EQ(menus[i]->GetIcon(), sim->menuSections[i].icon) << i;
    }

    // Every enabled element has exactly one tool, in the menu of its section or among the unlisted ones.
    int enabled = 0, filed = 0;
    for (int i = 0; i < PT_NUM; i++)
        if (sim->elements[i].Enabled)
        {
            enabled++;
            // The tool is looked up by element number, and its identifier is then compared with
            // the element's, which catches a tool filed under the wrong number.
            Tool *tool = model.GetElementTool(i);
            ASSERT_NE(tool, nullptr) << i;
            EXPECT_EQ(tool->GetIdentifier(), sim->elements[i].Identifier);
            const Element &e = sim->elements[i];
            // The section number is checked against 0 to 15 before it is used as an index. An
            // element that is hidden or has a section outside that range must be in the unlisted
            // list instead.
            const std::vector<Tool *> &home = e.MenuVisible && e.MenuSection >= 0 && e.MenuSection < 16
                                                  ? menus[size_t(e.MenuSection)]->GetToolList()
                                                  : model.GetUnlistedTools();
            EXPECT_NE(std::find(home.begin(), home.end(), tool), home.end()) << e.Identifier;
        }
    // Walls (menu 0), life kinds, simulation and interface tools, and decoration tools are not
    // elements and are left out of the sum. The favourites menu is not skipped, but it is empty
    // here; a favourite would count its element twice.
    for (size_t m = 1; m < 16; m++)
        if (m != GameModel::LifeMenu && m != GameModel::ToolsMenu && m != GameModel::DecorationMenu)
            filed += int(menus[m]->GetToolList().size());
    // The search above shows that no tool is missing; the equal totals show that no menu holds an
    // extra one.
    EXPECT_EQ(filed + int(model.GetUnlistedTools().size()), enabled);
    // Adding 512 to PT_LIFE gives the id of a life kind, not an element number, and the lookup by
    // element answers null for it.
    EXPECT_EQ(model.GetElementTool(PT_LIFE + 512), nullptr);
}

TEST_F(GameMenusTest, EveryToolIsFoundByItsIdentifier)
{
    GameModel model(*client);
    std::set<std::string> seen;
    // Checks the way there and back: the identifier must be new to the set, and looking it up must
    // give the same object. Two tools sharing an identifier would leave one of them out of reach
    // of the lookup.
    auto check = [&](Tool *tool) {
        const ByteString id = tool->GetIdentifier();
        EXPECT_TRUE(seen.insert(id).second) << "twice: " << id;
        EXPECT_EQ(model.GetToolFromIdentifier(id), tool) << id;
    };
    for (Menu *menu : model.GetMenuList())
        for (Tool *tool : menu->GetToolList())
            check(tool);
    for (Tool *tool : model.GetUnlistedTools())
        check(tool);
    // The loops would pass without checking anything if the lists were empty. The counts in the
    // test above add up to 230 tools in menus and 23 unlisted.
    EXPECT_GT(seen.size(), 200u);

    struct Case
    {
        const char *identifier;
        bool found;
    };
    // The match is exact: other case, a trailing space, the empty string and the life prefix
    // without the name of a kind each find nothing.
    const Case cases[] = {
        {"DEFAULT_PT_DUST", true},      {"DEFAULT_WL_FAN", true},      {"DEFAULT_TOOL_HEAT", true},
        {"DEFAULT_UI_WIND", true},      {"DEFAULT_UI_PROPERTY", true}, {"DEFAULT_UI_SIGN", true},
        {"DEFAULT_UI_SAMPLE", true},    {"DEFAULT_DECOR_SMDG", true},  {"DEFAULT_PT_STKM2", true},
        {"DEFAULT_PT_LIFE_", false},    {"default_pt_dust", false},    {"", false},
        {"DEFAULT_PT_DUST ", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(model.GetToolFromIdentifier(c.identifier) != nullptr, c.found) << c.identifier;
}

TEST_F(GameMenusTest, ToolClassesAndIds)
{
    GameModel model(*client);
    Simulation *sim = model.GetSimulation();
    Tool *life3 = model.GetMenuList()[GameModel::LifeMenu]->GetToolList()[3];
    // A life tool's id has its kind in steps of 512 above the element number: 3 * 512 + 78 = 1614
    // for entry 3.
    EXPECT_EQ(life3->id, 1614);
    EXPECT_EQ(life3->GetIdentifier(), "DEFAULT_PT_LIFE_" + sim->lifeTypeMenu[3].name);

    // The cast gives null unless the tool is of the named class, so these checks show that some
    // elements get a tool class of their own.
    EXPECT_NE(dynamic_cast<Element_LIGH_Tool *>(model.GetElementTool(PT_LIGH)), nullptr);
    EXPECT_NE(dynamic_cast<Element_TESC_Tool *>(model.GetElementTool(PT_TESC)), nullptr);
    for (int id : {PT_STKM, PT_STKM2, PT_FIGH})
        EXPECT_NE(dynamic_cast<PlopTool *>(model.GetElementTool(id)), nullptr) << id;
    EXPECT_EQ(dynamic_cast<PlopTool *>(model.GetElementTool(PT_DUST)), nullptr);

    Tool *fan = model.GetToolFromIdentifier("DEFAULT_WL_FAN");
    EXPECT_NE(dynamic_cast<WallTool *>(fan), nullptr);
    EXPECT_TRUE(fan->blocky);
    // A wall tool carries the plain wall number as its id.
    EXPECT_EQ(fan->id, WL_FAN);
    EXPECT_FALSE(model.GetElementTool(PT_DUST)->blocky);
    EXPECT_NE(dynamic_cast<WindTool *>(model.GetToolFromIdentifier("DEFAULT_UI_WIND")), nullptr);

    // The decoration tools take the selector's colour.
    model.SetColourSelectorColour(ui::Colour(1, 2, 3, 4));
    auto *set = dynamic_cast<DecorationTool *>(model.GetToolFromIdentifier("DEFAULT_DECOR_SET"));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->id, DECO_DRAW);
    // Each channel gets its own decimal place, so one comparison covers all four: 1 + 20 + 300 +
    // 4000 = 4321. Swapped channels would give another number.
    EXPECT_EQ(int(set->Red) + int(set->Green) * 10 + int(set->Blue) * 100 + int(set->Alpha) * 1000, 4321);
}

TEST_F(GameMenusTest, ARebuildSelectsTheSameIdentifiersAgain)
{
    GameModel model(*client);
    Simulation *sim = model.GetSimulation();
    model.SetActiveTool(0, model.GetToolFromIdentifier("DEFAULT_PT_WATR"));
    model.SetActiveTool(1, model.GetToolFromIdentifier("DEFAULT_PT_LIGH"));
    model.BuildMenus();
    // Identifiers are compared rather than pointers, because a rebuild may replace the tool
    // objects. Pointers obtained before BuildMenus should not be relied on after it.
    EXPECT_EQ(model.GetActiveTool(0)->GetIdentifier(), "DEFAULT_PT_WATR");
    EXPECT_EQ(model.GetActiveTool(1)->GetIdentifier(), "DEFAULT_PT_LIGH");
    EXPECT_EQ(model.GetLastTool(), model.GetActiveTool(0));

    // An element that went away leaves its slot empty.
    sim->elements[PT_LIGH].Enabled = 0;
    // The change to the element table reaches the tools only through this rebuild.
    model.BuildMenus();
    EXPECT_EQ(model.GetActiveTool(1), nullptr);
    EXPECT_EQ(model.GetToolFromIdentifier("DEFAULT_PT_LIGH"), nullptr);
    EXPECT_EQ(model.GetActiveTool(0)->GetIdentifier(), "DEFAULT_PT_WATR");
}

TEST_F(GameMenusTest, FavouritesAreKeptInThePreferences)
{
    {
        // The inner scope ends the model's life before the preferences are written and read back.
        GameModel model(*client);
        Favorite &favourites = Favorite::Ref();
        favourites.AddFavorite("DEFAULT_PT_WATR");
        favourites.AddFavorite("DEFAULT_PT_WATR");
        favourites.AddFavorite("DEFAULT_WL_FAN");
        favourites.AddFavorite("DEFAULT_PT_GONE");
        favourites.RemoveFavorite("DEFAULT_PT_NEVER");
        model.BuildFavoritesMenu();
        // WATR was added twice but is listed once, and removing an identifier that was not listed
        // changes nothing: WATR, FAN and GONE remain.
        EXPECT_EQ(favourites.GetFavoritesList().size(), 3u);
        // The tool that does not exist is not shown.
        const std::vector<Tool *> &menu = model.GetMenuList()[GameModel::FavouritesMenu]->GetToolList();
        ASSERT_EQ(menu.size(), 2u);
        EXPECT_EQ(menu[0], model.GetToolFromIdentifier("DEFAULT_PT_WATR"));

        favourites.RemoveFavorite("DEFAULT_WL_FAN");
        model.SetActiveMenu(GameModel::FavouritesMenu);
        model.BuildFavoritesMenu();
        // With the favourites menu active, the current tool list follows the rebuild. Two
        // favourites are left, but only WATR has a tool.
        EXPECT_EQ(model.GetToolList().size(), 1u);
    }
    client->WritePrefs();
    Json::Value stored = gametest::ReadPreferenceFile()["Favorites"];
    // The stored list is the list of identifiers, not of tools shown, so GONE survives in the file
    // even though no menu displays it.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].asString(), "DEFAULT_PT_WATR");
    EXPECT_EQ(stored[1].asString(), "DEFAULT_PT_GONE");

    // A file that lists one twice shows the tool twice.
    WritePreferences(R"({"Favorites":["DEFAULT_PT_DUST","DEFAULT_PT_DUST"]})");
    // A new model reads its favourites from the file; AddFavorite's refusal of duplicates does not
    // apply on that way in.
    GameModel again(*client);
    EXPECT_EQ(again.GetMenuList()[GameModel::FavouritesMenu]->GetToolList().size(), 2u);
    EXPECT_TRUE(Favorite::Ref().IsFavorite("DEFAULT_PT_DUST"));
}

TEST_F(GameMenusTest, TheSampleToolPicksTheLeftButtonsTool)
{
    GameModel model(*client);
    Simulation *sim = model.GetSimulation();
    Tool *sample = model.GetToolFromIdentifier("DEFAULT_UI_SAMPLE");
    ASSERT_NE(sample, nullptr);
    // The sample tool sits in slot 1 while the picked tool goes to slot 0, so picking does not
    // replace the sampler itself.
    model.SetActiveTool(1, sample);
    sim->CreatePart(-1, 10, 10, PT_WATR);
    sim->CreatePart(-1, 20, 10, PT_LIFE, 5);
    sim->CreateWalls(40, 10, 0, 0, WL_WALL, nullptr);

    struct Case
    {
        int x, y;
        const char *expected;
    };
    const Case cases[] = {
        {100, 100, "DEFAULT_PT_DUST"}, // empty space
        {40, 10, "DEFAULT_PT_DUST"},   // a wall without particles
        {10, 10, "DEFAULT_PT_WATR"},
        {-5, 10, "DEFAULT_PT_WATR"},   // off the field
    };
    // The cases share one model and their order matters: slot 0 starts with DUST, and the point
    // off the field must keep the WATR picked just before it.
    for (const Case &c : cases)
    {
        sample->Draw(sim, model.GetBrush(), ui::Point(c.x, c.y));
        EXPECT_EQ(model.GetActiveTool(0)->GetIdentifier(), c.expected) << c.x << "," << c.y;
    }
    sample->Draw(sim, model.GetBrush(), ui::Point(20, 10));
    // The life particle was created with 5 as its last argument, and the picked id carries that
    // kind: PT_LIFE + 5 * 512, not plain PT_LIFE.
    EXPECT_EQ(model.GetActiveTool(0)->id, PT_LIFE + 5 * 512);
    EXPECT_EQ(model.GetActiveTool(1), sample);

    // With the colour selector shown it takes the rendered colour, always opaque.
    model.GetRenderer()->SampledColour = 0x00102030;
    model.SetColourSelectorVisibility(true);
    sample->Draw(sim, model.GetBrush(), ui::Point(10, 10));
    // 0x00102030 splits into red 0x10, green 0x20 and blue 0x30. Its top byte is 0, yet alpha
    // comes out as 255.
    EXPECT_EQ(model.GetColourSelectorColour(), ui::Colour(0x10, 0x20, 0x30, 255));
    // There is water at (10, 10), so slot 0 would now hold WATR if the tool had also picked the
    // particle.
    EXPECT_EQ(model.GetActiveTool(0)->id, PT_LIFE + 5 * 512);
}
