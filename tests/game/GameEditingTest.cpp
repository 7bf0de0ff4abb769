// The controller's editing commands on a real field: the undo history, the clipboard and placement,
// stamps on disk, and the brush size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "GameTestSupport.h"
#include "save/GameSave.h"
#include "save/SaveFile.h"
#include "save/SaveInfo.h"
#include "game/controller/GameScreens.h"
#include "ui/ErrorMessage.h"
#include "game/brushes/Brush.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/view/GameView.h"
#include "game/windows/PropertyWindow.h"
#include "game/tools/Tool.h"
#include "rendering/Renderer.h"
#include "records/ElementIds.h"
#include "sim/Air.h"
#include "sim/Simulation.h"
#include "sim/Snapshot.h"

namespace
{
class GameEditingTest : public gametest::Fixture
{
protected:
    std::unique_ptr<GameController> controller;
    GameModel *model = nullptr;
    Simulation *sim = nullptr;

    void SetUp() override
    {
        gametest::Fixture::SetUp();
        // An empty factory: these tests run without a script host, so no hook can refuse a
        // command.
        controller = std::make_unique<GameController>(GameController::InterpreterFactory(), *client);
        model = controller->GetModel();
        sim = model->GetSimulation();
        // The controller deletes its view on the way out only when it is the current window.
        engine.PushWindow(controller->GetView());
    }
    void TearDown() override
    {
        // Needs the view to be on top at this point, so a test that opens another window has to
        // take it away again before it ends.
        controller.reset();
        gametest::Fixture::TearDown();
    }
    // Counts the particles of one type, or all of them with a negative type. Slots of type 0 are
    // free and never count, so Count(0) is always 0.
    int Count(int type = -1) const
    {
        int n = 0;
        for (const Particle &p : sim->parts)
            if (p.type && (type < 0 || p.type == type))
                n++;
        return n;
    }
    // A failed assertion here leaves only Add, not the test that called it; the test runs on and
    // is marked as failed.
    void Add(int x, int y, int type) { ASSERT_GE(sim->CreatePart(-1, x, y, type), 0); }
    Json::Value Author(int n)
    {
        Json::Value tree(Json::objectValue);
        tree["type"] = "save";
        tree["id"] = n;
        return tree;
    }
};
}

TEST_F(GameEditingTest, TheHistoryKeepsTheNewestSnapshotsWithinItsLimit)
{
    // A limit of 0 still keeps one snapshot, the same as a limit of 1. With fewer snapshots than
    // the limit, all of them are kept.
    struct Case
    {
        unsigned limit;
        int snapshots;
        size_t kept;
    } cases[] = {{5, 7, 5}, {5, 3, 3}, {0, 4, 1}, {1, 3, 1}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE("limit " + std::to_string(c.limit));
        // The history holds plain pointers, so the old snapshots are freed before an empty list
        // takes their place. The position has to go back to 0 along with it.
        for (Snapshot *s : model->GetHistory())
            delete s;
        model->SetHistory({});
        model->SetHistoryPosition(0);
        model->SetUndoHistoryLimit(c.limit);
        sim->Clear();
        for (int i = 0; i < c.snapshots; i++)
        {
            // The particle is added before the snapshot, so snapshot i holds i + 1 particles.
            Add(10 + i, 10, PT_DUST);
            controller->HistorySnapshot();
        }
        ASSERT_EQ(model->GetHistory().size(), c.kept);
        // The position stands one past the newest snapshot, which is where undo starts from.
        EXPECT_EQ(model->GetHistoryPosition(), int(c.kept));
        // The oldest kept is the one taken kept-from-last: it holds snapshots - kept + 1 particles.
        controller->HistoryRestore();
        for (size_t i = 1; i < c.kept; i++)
            controller->HistoryRestore();
        // With limit 5 and 7 snapshots, those holding 3 to 7 particles are left. Five undos reach
        // the oldest, and 7 - 5 + 1 = 3.
        EXPECT_EQ(Count(), c.snapshots - int(c.kept) + 1);
    }
}

TEST_F(GameEditingTest, UndoAndRedoWalkTheHistoryWithItsAuthorship)
{
    model->SetUndoHistoryLimit(5);
    for (int i = 0; i < 3; i++)
    {
        client->ClearAuthorInfo();
        // Author id and particle count are the same number in each snapshot, so one array of
        // expected values serves both checks below.
        client->OverwriteAuthorInfo(Author(i));
        controller->HistorySnapshot(); // holds i particles
        Add(20 + i, 20, PT_WATR);
    }
    client->ClearAuthorInfo();
    // A fourth authorship for the live state, which is in no snapshot yet. Only the redo snapshot
    // made by the first undo can bring it back.
    client->OverwriteAuthorInfo(Author(9));
    ASSERT_EQ(Count(), 3);

    int expected[] = {2, 1, 0, 0}; // undo at position 0 restores the oldest again
    for (int i = 0; i < 4; i++)
    {
        controller->HistoryRestore();
        EXPECT_EQ(Count(), expected[i]) << "undo " << i;
        EXPECT_EQ(client->GetAuthorInfo()["id"].asInt(), expected[i]) << "undo " << i;
    }
    // The first two redos walk the stored snapshots, and the third restores the redo snapshot with
    // its 3 particles. A fourth has nowhere to go and changes nothing.
    int forward[] = {1, 2, 3, 3};
    for (int i = 0; i < 4; i++)
    {
        controller->HistoryForward();
        EXPECT_EQ(Count(), forward[i]) << "redo " << i;
    }
    // The redo snapshot held the state before the first undo, authorship included.
    EXPECT_EQ(client->GetAuthorInfo()["id"].asInt(), 9);
}

TEST_F(GameEditingTest, ANewSnapshotAfterUndoDropsWhatCouldBeRedone)
{
    // The snapshots hold 0, 1 and 2 particles and the field ends with 3. Two undos therefore land
    // on the one with 1.
    for (int i = 0; i < 3; i++)
    {
        controller->HistorySnapshot();
        Add(30 + i, 30, PT_DUST);
    }
    controller->HistoryRestore();
    controller->HistoryRestore();
    ASSERT_EQ(Count(), 1);
    ASSERT_NE(model->GetRedoHistory(), nullptr);
    Add(40, 40, PT_STNE);
    controller->HistorySnapshot();
    EXPECT_EQ(model->GetRedoHistory(), nullptr);
    // Of the three old snapshots only the empty one, before the undo position, survives. The new
    // one joins it, which makes 2.
    EXPECT_EQ(model->GetHistory().size(), 2u);
    EXPECT_EQ(model->GetHistoryPosition(), 2);
    controller->HistoryForward(); // nothing to redo
    EXPECT_EQ(Count(), 2);
    controller->HistoryRestore(); // the snapshot just taken, as the state was
    EXPECT_EQ(Count(), 2);
    controller->HistoryRestore();
    EXPECT_EQ(Count(), 0);
}

TEST_F(GameEditingTest, EmptyHistoryChangesNothing)
{
    Add(5, 5, PT_DUST);
    // Neither command may make a redo snapshot here, because there is nothing to go back to.
    controller->HistoryRestore();
    controller->HistoryForward();
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(model->GetRedoHistory(), nullptr);
}

TEST_F(GameEditingTest, CopyAndPlaceDuplicateTheParticlesAtTheOffset)
{
    Add(100, 100, PT_DUST);
    Add(103, 101, PT_WATR);
    // A value other than the one the particle was created with, so the later check shows that
    // properties are copied along with type and place.
    sim->parts[sim->pmap[101][103] >> 9].temp = 350.0f;
    // Cell-aligned, as the view hands regions and placements on.
    controller->CopyRegion({96, 96}, {111, 111}, true);
    ASSERT_NE(model->GetClipboard(), nullptr);
    EXPECT_EQ(model->GetClipboard()->authors["type"].asString(), "clipboard");
    ASSERT_TRUE(controller->LoadClipboard());
    size_t before = model->GetHistory().size();
    // The region began at 96, 96, so this moves everything by 200, 48: the dust goes from 100, 100
    // to 300, 148 and the water from 103, 101 to 303, 149.
    controller->PlaceSave({96 + 200, 96 + 48}, true);
    // Placing takes exactly one snapshot, before the field changes, so that a single undo below
    // removes both copies.
    EXPECT_EQ(model->GetHistory().size(), before + 1);
    ASSERT_EQ(Count(), 4);
    int dust = sim->pmap[148][300], water = sim->pmap[149][303];
    ASSERT_NE(dust, 0);
    ASSERT_NE(water, 0);
    EXPECT_EQ(sim->parts[dust >> 9].type, PT_DUST);
    EXPECT_EQ(sim->parts[water >> 9].type, PT_WATR);
    EXPECT_FLOAT_EQ(sim->parts[water >> 9].temp, 350.0f);
    controller->HistoryRestore();
    EXPECT_EQ(Count(), 2);
}

TEST_F(GameEditingTest, CutClearsOnlyOnceTheClipboardHoldsTheCopyAndCanBeUndone)
{
    Add(50, 50, PT_DUST);
    Add(52, 52, PT_DUST);
    controller->CutRegion({45, 45}, {60, 60}, true);
    ASSERT_NE(model->GetClipboard(), nullptr);
    EXPECT_EQ(Count(), 0);
    // Brings both particles back, which works only if the snapshot was taken before the region was
    // cleared.
    controller->HistoryRestore();
    EXPECT_EQ(Count(), 2);
}

TEST_F(GameEditingTest, PlacingWithoutAPlacementSaveTakesNoSnapshot)
{
    // With an empty clipboard there is no placement save, and PlaceSave must then leave the
    // history alone. Otherwise the user would get an undo step that does nothing.
    EXPECT_FALSE(controller->LoadClipboard());
    controller->PlaceSave({10, 10}, true);
    EXPECT_TRUE(model->GetHistory().empty());
}

TEST_F(GameEditingTest, TheIncludePressurePreferenceFlipsTheCallersFlag)
{
    // Pressure is included when preference and argument agree: with the preference on the caller's
    // flag counts as it is, and with it off the flag is reversed.
    struct Case
    {
        bool preference, argument, included;
    } cases[] = {{true, true, true}, {false, false, true}, {true, false, false}, {false, true, false}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.preference) + std::to_string(c.argument));
        client->SetPref("Simulation.IncludePressure", c.preference);
        sim->Clear();
        Add(100, 100, PT_DUST);
        // The air has one value for each cell of 4 by 4 pixels, so the dust at 100, 100 lies in
        // cell 25, 25, inside the copied region.
        sim->air->pressure[100 / 4][100 / 4] = 50.0f;
        controller->CopyRegion({96, 96}, {111, 111}, c.argument);
        ASSERT_NE(model->GetClipboard(), nullptr);
        // Wipes the field and its air after the copy, so that pressure found at the end can only
        // have come out of the clipboard.
        sim->Clear();
        // Switched on in each round, so that placing restores whatever pressure the save has and
        // the result depends on the copy alone.
        client->SetPref("Simulation.LoadPressure", true);
        ASSERT_TRUE(controller->LoadClipboard());
        controller->PlaceSave({96, 96}, true);
        EXPECT_EQ(sim->air->pressure[100 / 4][100 / 4] != 0.0f, c.included);
    }
}

TEST_F(GameEditingTest, AStampIsWrittenAndListed)
{
    Add(200, 200, PT_STNE);
    // The returned id is also the file name. An empty one means the stamp was not written, and the
    // checks below would be pointless.
    ByteString id = controller->StampRegion({196, 196}, {211, 211}, true);
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(id.size(), 10u);
    EXPECT_TRUE(std::filesystem::exists("stamps/" + id + ".stm"));
    std::ifstream index("stamps/stamps.def", std::ios::binary);
    std::string listed, line;
    while (std::getline(index, line))
        listed += line + "\n";
    // Looks for the id anywhere in the index, so the test does not depend on how the entries are
    // laid out.
    EXPECT_NE(listed.find(id), std::string::npos);
}

TEST_F(GameEditingTest, BrushSizeSteps)
{
    // The logarithmic step grows with the radius: 4 goes up by 1, but 50 by 10. Results stay
    // within 0 and 200, and setting both xOnly and yOnly changes neither side. In the last case
    // the huge delta would overflow an int once multiplied by the step, and must still end at 200.
    struct Case
    {
        int fromX, fromY, delta;
        bool logarithmic, xOnly, yOnly;
        int toX, toY;
    } cases[] = {
        {4, 4, 1, true, false, false, 5, 5},     {50, 50, 1, true, false, false, 60, 60},
        {199, 10, 5, false, false, false, 200, 15}, {1, 1, -3, false, false, false, 0, 0},
        {10, 20, 1, false, true, false, 11, 20}, {10, 20, 1, false, false, true, 10, 21},
        {10, 20, 1, false, true, true, 10, 20},  {150, 150, 2000000000, true, false, false, 200, 200},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.fromX) + "," + std::to_string(c.fromY) + " by " + std::to_string(c.delta));
        controller->SetBrushSize({c.fromX, c.fromY});
        controller->AdjustBrushSize(c.delta, c.logarithmic, c.xOnly, c.yOnly);
        BrushPoint r = model->GetBrush()->GetRadius();
        EXPECT_EQ(r.x, c.toX);
        EXPECT_EQ(r.y, c.toY);
    }
    // Setting the size directly obeys the same limits as stepping it.
    controller->SetBrushSize({5000, -7});
    EXPECT_EQ(model->GetBrush()->GetRadius().x, 200);
    EXPECT_EQ(model->GetBrush()->GetRadius().y, 0);
}

TEST_F(GameEditingTest, ChoosingToolsShowsGravityZonesAndOpensThePropertyWindow)
{
    Tool *gravityWall = model->GetToolFromIdentifier("DEFAULT_WL_GRVTY");
    Tool *dust = model->GetToolFromIdentifier("DEFAULT_PT_DUST");
    ASSERT_NE(gravityWall, nullptr);
    ASSERT_NE(dust, nullptr);
    Renderer *ren = model->GetRenderer();
    // Slot 1 is the right button. The zones are shown as long as a tool slot holds the gravity
    // wall, so replacing the tool in slot 0 does not hide them.
    controller->SetActiveTool(1, gravityWall);
    EXPECT_TRUE(ren->ShowGravityZones);
    controller->SetActiveTool(0, dust);
    EXPECT_TRUE(ren->ShowGravityZones); // the right button still holds it
    controller->SetActiveTool(1, dust);
    EXPECT_FALSE(ren->ShowGravityZones);

    // Slot 3 does more than the others: the element chosen there is also passed on to the
    // simulation.
    controller->SetActiveTool(3, dust);
    EXPECT_EQ(sim->editElement, PT_DUST);

    ui::Window *before = engine.GetWindow();
    controller->SetActiveToolByIdentifier(0, "DEFAULT_UI_PROPERTY");
    ui::Window *shown = engine.GetWindow();
    EXPECT_NE(shown, before);
    EXPECT_NE(dynamic_cast<PropertyWindow *>(shown), nullptr);
    EXPECT_EQ(model->GetActiveTool(0)->GetIdentifier(), "DEFAULT_UI_PROPERTY");
    // The window is removed only if one really opened, as `shown` would otherwise be the game view
    // itself. Left on top, it would keep the controller from deleting its view in TearDown.
    if (shown != before)
    {
        shown->CloseIfCurrent();
        delete shown;
    }
}

namespace
{
// The window on top when it is of the type, taken off the engine and deleted; its text is returned.
template<class W>
bool TakeWindow(ui::Engine &engine)
{
    ui::Window *top = engine.GetWindow();
    // Also false when there is no window at all, since the cast of a null pointer gives null. A
    // window of another type stays where it is.
    if (!dynamic_cast<W *>(top))
        return false;
    // It has to come off the engine before it is deleted, or the engine would go on using a dead
    // window.
    top->CloseIfCurrent();
    delete top;
    return true;
}
}

TEST_F(GameEditingTest, AQuickSaveWritesTheFieldOverTheCurrentFile)
{
    Add(100, 100, PT_DUST);
    Add(101, 100, PT_WATR);
    SaveFile file("Saves/x.kvs");
    file.SetGameSave(sim->BuildSaveWhole(true));
    // Makes this file the current one, which is the file a quick save writes to.
    controller->LoadSaveFile(&file);
    // Added after the load, so finding it on disk proves that the field was written as it is now
    // and not the save that was loaded.
    Add(102, 100, PT_STNE);
    controller->OpenLocalSaveWindow(true);
    EXPECT_EQ(model->GetInfoTip().ToUtf8(), "Saved Successfully");
    ASSERT_TRUE(std::filesystem::exists("Saves/x.kvs"));

    std::vector<char> bytes = client->ReadFile("Saves/x.kvs");
    GameSave reread(bytes);
    EXPECT_EQ(reread.authors["type"].asString(), "localsave");
    auto other = std::make_unique<Simulation>(); // far too big for the stack
    // Read into a second simulation, so that nothing still lying in the first can pass for the
    // file's content. A result of 0 means success.
    ASSERT_EQ(other->LoadFromSaveAtOrigin(&reread, true), 0);
    int stone = other->pmap[100][102];
    ASSERT_NE(stone, 0);
    EXPECT_EQ(other->parts[stone >> 9].type, PT_STNE);
    ASSERT_NE(model->GetSaveFile(), nullptr);
    EXPECT_EQ(model->GetSaveFile()->GetFileName(), "Saves/x.kvs");
}

TEST_F(GameEditingTest, ASaveNotAsCurrentGoesToTheSaveWindow)
{
    struct Screens : GameScreens
    {
        int &opened;
        explicit Screens(int &opened_) : opened(opened_) {}
        void OpenLocalSave(std::unique_ptr<SaveFile> file) override
        {
            // One number tells both how often the window was asked for and with what: 1 means
            // exactly one call with a game save inside, while a call without one adds 100.
            opened += file && file->GetGameSave() ? 1 : 100;
        }
    };
    int opened = 0;
    controller->SetScreens(std::make_unique<Screens>(opened));
    // True asks for a quick save, but with no current file the controller falls back to the save
    // window and writes nothing itself.
    controller->OpenLocalSaveWindow(true); // no current file yet
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(std::filesystem::exists("Saves"));
}

TEST_F(GameEditingTest, StampsOpenForPlacingAndAMissingOneSaysSo)
{
    Add(200, 200, PT_STNE);
    ByteString id = controller->StampRegion({196, 196}, {211, 211}, true);
    ASSERT_FALSE(id.empty());
    // GetStamp gives out a plain pointer that the caller has to delete. OpenStamp only borrows it.
    std::unique_ptr<SaveFile> stamp(client->GetStamp(id));
    controller->OpenStamp(stamp.get(), true);
    // Checks that no error came up. If one had, it would be taken off here and not cover the view
    // at teardown.
    EXPECT_FALSE(TakeWindow<ErrorMessage>(engine));
    ASSERT_NE(model->GetPlaceSave(), nullptr);

    std::filesystem::remove("stamps/" + id + ".stm");
    std::unique_ptr<SaveFile> gone(client->GetStamp(id));
    controller->OpenStamp(gone.get(), true);
    EXPECT_TRUE(TakeWindow<ErrorMessage>(engine));
    // The failed open must also drop the placement save left by the first stamp, or the user would
    // go on placing the wrong one.
    EXPECT_EQ(model->GetPlaceSave(), nullptr);
}

TEST_F(GameEditingTest, ReloadPutsTheCurrentFileBackAfterASnapshot)
{
    Add(10, 10, PT_DUST);
    SaveFile file("Saves/r.kvs");
    file.SetGameSave(sim->BuildSaveWhole(true));
    controller->LoadSaveFile(&file);
    Add(11, 10, PT_DUST);
    Add(12, 10, PT_DUST);
    controller->ReloadSave();
    // The file was saved with one particle, and the two added since are gone. The undo that
    // follows returns to all 3, so the reload took its snapshot first.
    EXPECT_EQ(Count(), 1);
    controller->HistoryRestore();
    EXPECT_EQ(Count(), 3);
}

TEST_F(GameEditingTest, ARefusedVoteLeavesTheRecordAndSaysWhy)
{
    SaveInfo record(5, 0, 0, 0, 0, "someone", String("a save"));
    controller->LoadSave(&record);
    ASSERT_NE(model->GetSave(), nullptr);
    // Nobody is logged in: the client refuses before any request.
    EXPECT_THROW(model->SetVote(1), GameModelException);
    EXPECT_EQ(model->GetSave()->GetScoreMine(), 0);

    ui::Window *before = engine.GetWindow();
    // Returns without showing a window, unlike the next vote.
    controller->Vote(1); // the model's user is id 0: nothing happens
    EXPECT_EQ(engine.GetWindow(), before);
    // Only the model learns of this user; the client still has nobody logged in. The vote
    // therefore passes the controller's check and is refused by the client, which brings up the
    // error.
    model->SetUser(User(7, "voter"));
    controller->Vote(1);
    EXPECT_TRUE(TakeWindow<ErrorMessage>(engine));
    EXPECT_EQ(model->GetSave()->GetScoreMine(), 0);
}

TEST_F(GameEditingTest, ZoomGridAndAirModesStepWithinTheirRanges)
{
    // The factor is 256 divided by the size, rounded down: 256 / 35 gives 7 and 256 / 5 gives 51.
    // A size of 64 is the top and does not grow.
    struct Zoom
    {
        int from, delta;
        bool logarithmic;
        int size, factor;
    } zooms[] = {{32, 1, true, 35, 7}, {64, 1, true, 64, 4}, {5, -1, false, 5, 51}, {32, 0, false, 32, 8}};
    for (const Zoom &z : zooms)
    {
        model->SetZoomSize(z.from);
        controller->AdjustZoomSize(z.delta, z.logarithmic);
        EXPECT_EQ(model->GetZoomSize(), z.size) << z.from;
        EXPECT_EQ(model->GetZoomFactor(), z.factor) << z.from;
    }
    model->SetZoomSize(32);
    model->SetZoomFactor(8);
    // The area is centred on the point and then held inside the field: 5 - 16 is below 0 and
    // becomes 0, and 380 - 16 = 364 is more than 384 - 32 = 352.
    controller->SetZoomPosition({5, 380});
    EXPECT_EQ(model->GetZoomPosition(), ui::Point(0, 384 - 32));
    // The enlarged picture is 32 * 8 = 256 pixels wide and sits on the side away from the cursor:
    // on the right for x = 5, and on the left for x = 306, the middle of the 612 pixels.
    EXPECT_EQ(model->GetZoomWindowPosition(), ui::Point(612 - 256, 0));
    controller->SetZoomPosition({306, 10});
    EXPECT_EQ(model->GetZoomWindowPosition(), ui::Point(0, 0));

    Renderer *ren = model->GetRenderer();
    ren->GridSize = 0;
    controller->AdjustGridSize(-1);
    // The grid size wraps around within 0 to 9, so one step down from 0 gives 9 and one step up
    // from there gives 0 again.
    EXPECT_EQ(ren->GridSize, 9);
    controller->AdjustGridSize(1);
    EXPECT_EQ(ren->GridSize, 0);

    // Five modes in a ring; the fifth switch comes back to "Air: On".
    const char *tips[] = {"Air: Pressure Off", "Air: Velocity Off", "Air: Off", "Air: No Update", "Air: On"};
    for (const char *tip : tips)
    {
        controller->SwitchAir();
        EXPECT_EQ(model->GetInfoTip().ToUtf8(), tip);
    }
}

TEST_F(GameEditingTest, ResettingSparksRestoresOrRemovesThem)
{
    int metal = sim->CreatePart(-1, 10, 10, PT_METL);
    int stray = sim->CreatePart(-1, 20, 10, PT_METL);
    ASSERT_GE(metal, 0);
    ASSERT_GE(stray, 0);
    // The sparks are written straight into the particles, with ctype naming the element to go back
    // to.
    sim->parts[metal].type = PT_SPRK;
    sim->parts[metal].ctype = PT_METL;
    sim->parts[metal].life = 4;
    sim->parts[stray].type = PT_SPRK;
    sim->parts[stray].ctype = 9999; // names no element
    // A channel left on would outlive the sparks that set it, so the reset has to clear the
    // channels too.
    sim->wirelessChannels[3][0] = 1;
    controller->ResetSpark();
    EXPECT_EQ(sim->parts[metal].type, PT_METL);
    EXPECT_EQ(sim->parts[metal].life, 0);
    // With no valid element to go back to, the spark is removed, and type 0 marks its slot as
    // free.
    EXPECT_EQ(sim->parts[stray].type, 0);
    EXPECT_EQ(sim->wirelessChannels[3][0], 0);
}
