// The save and avatar buttons: what they build from a record, how clicks reach their actions, and, with
// the loopback fixture server standing in for the proxy, their pictures coming through the request broker
// (installed as the program installs it) and drawn on the surface.
#include "ui/UiTest.h"

#include "save/GameSave.h"
#include "client/Http.h"
#include "support/http/HttpFixtureServer.h"
#include "client/RequestBroker.h"
#include "save/SaveFile.h"
#include "save/SaveInfo.h"
#include "core/ImageBuffer.h"
#include "core/ImageWriters.h"
#include "game/BrokerPictureSource.h"
#include "ui/AvatarButton.h"
#include "ui/ContextMenu.h"
#include "ui/PictureSource.h"
#include "ui/SaveButton.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <thread>

namespace
{
// Gives a record with a settled score of up minus down and "author" as its user. It is a raw new
// that the tests never delete: each result ends up in a SaveButton's constructor.
SaveInfo *Record(int id, int up, int down, const char *name = "Sand castle", bool published = true)
{
    auto *save = new SaveInfo(id, 0, 0, up, down, "author", String(name));
    save->SetPublished(published);
    return save;
}

// Collects what the button reported, in order. Tests compare the whole vector, so an extra or
// repeated callback fails just as a lost one does.
struct Log
{
    std::vector<std::string> events;
};

// Turns each SaveButton callback into one word in the log. It keeps a reference, so the Log has to
// be alive whenever the button may call back.
class Recorder : public ui::SaveButtonAction
{
public:
    explicit Recorder(Log &log_) : log(log_) {}
    void OnAction(ui::SaveButton *) override { log.events.push_back("open"); }
    void OnAltAction(ui::SaveButton *) override { log.events.push_back("history"); }
    void OnAltAction2(ui::SaveButton *) override { log.events.push_back("author"); }
    // The button is asked for its state inside the callback, so the word tells the state after the
    // change: ticking an unselected tile logs "selected".
    void OnSelectionChanged(ui::SaveButton *button) override
    {
        log.events.push_back(button->GetSelected() ? "selected" : "deselected");
    }
    Log &log;
};

// Counts clicks in an int owned by the test, which must be alive while the button can still be
// clicked.
class AvatarRecorder : public ui::AvatarButtonAction
{
public:
    explicit AvatarRecorder(int &count_) : count(count_) {}
    void OnAction(ui::AvatarButton *) override { ++count; }
    int &count;
};

// Holds a current window and feeds raw mouse events through the engine, so that clicks take the
// same route to a button as in the program. Coordinates here are those of the surface, not of a
// button.
class Buttons : public uitest::Fixture
{
protected:
    ui::Window window{ui::Point(0, 0), ui::Point(629, 424)};
    void SetUp() override
    {
        // The base fixture comes first because the window and the tick that follow work on what it
        // sets up.
        Fixture::SetUp();
        window.MakeCurrent();
        engine.Tick();
    }
    void Move(int x, int y) { engine.FeedMouseMove(x, y); }
    // The pointer is moved to the spot before the button goes down, so the press never comes from
    // a place the engine has not seen the pointer reach. Release does the same.
    void Press(int x, int y, int button) { Move(x, y), engine.FeedMouseDown(x, y, button); }
    void Release(int x, int y, int button) { Move(x, y), engine.FeedMouseUp(x, y, button); }
    // Drops the top byte, so comparisons see red, green and blue alone, and a shift right by 16
    // leaves just the red.
    uint32_t Rgb(int x, int y) const { return At(x, y) & 0xFFFFFF; }
    // With SABLIX_TEST_SHOTS set to a folder, the surface goes there as a PNG to be looked at.
    void Shot(const std::string &name) const
    {
        const char *folder = std::getenv("SABLIX_TEST_SHOTS");
        if (!folder)
            return;
        ByteVector png = EncodePNG(*surface.CaptureFrame());
        // The folder has to exist already, since ofstream creates no directories; a file that
        // cannot be opened is passed over silently and does not fail the test.
        std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
            .write(reinterpret_cast<const char *>(png.data()), std::streamsize(png.size()));
    }
    // Whether any pixel of the rectangle has the colour, each channel within tolerance (the font's glyphs
    // are drawn at a coverage a little below full).
    bool Shows(int x, int y, int w, int h, uint32_t colour, int tolerance = 0) const
    {
        auto near = [&](uint32_t pixel) {
            // Each channel is cut out and made a signed int before subtracting, because an
            // unsigned difference below zero would wrap to a huge value. With tolerance 4, a green
            // of 0x48 accepts 0x44 to 0x4C.
            for (int shift : {0, 8, 16})
                if (std::abs(int(pixel >> shift & 0xFF) - int(colour >> shift & 0xFF)) > tolerance)
                    return false;
            return true;
        };
        // The right and bottom edges are exclusive: x 100 with width 12 looks at columns 100 to
        // 111.
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (near(Rgb(i, j)))
                    return true;
        return false;
    }
};

// The buttons' pictures from the fixture server, through the process's request broker.
class Pictures : public Buttons
{
protected:
    void SetUp() override
    {
        Buttons::SetUp();
        // The fixture server is given as the proxy, so requests for the real host names arrive
        // there with the full address in their first line. The server is a member and therefore
        // already constructed when SetUp runs.
        HttpInit(server.HostPort().c_str());
        ui::InstallPictureSource(&BrokerPictureSource::Instance());
        // The toolkit links no renderer: a black picture of the save's size stands in for one.
        RequestBroker::Instance().SetThumbnailRenderer([](GameSave &save, bool, bool) {
            return std::make_unique<ImageBuffer>(save.blockWidth * 4, save.blockHeight * 4);
        });
    }
    void TearDown() override
    {
        // Undone from the top down: the picture source and renderer are detached before the broker
        // shuts down, and HTTP ends after the broker that uses it. The base fixture goes last,
        // mirroring SetUp.
        ui::InstallPictureSource(nullptr);
        RequestBroker::Instance().SetThumbnailRenderer(nullptr);
        RequestBroker::Instance().Shutdown();
        HttpDone();
        Buttons::TearDown();
    }
    // Pumps the broker from the test's own thread until done() holds or ten seconds pass. Pictures
    // are handed over in FlushCompleted, so merely sleeping would not bring them. The condition is
    // tested once more after the loop, which counts a result from the very last flush.
    template<class Done>
    void Deliver(Done done)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end)
        {
            RequestBroker::Instance().FlushCompleted();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done());
    }
    HttpFixtureServer server;
};
}

TEST_F(Buttons, TheScoreBecomesIconDigitsInATwoLayerFrame)
{
    // 3 up and 15 down score -12: the minus stays a plain character, and the digits follow from
    // U+E02F for 0, so 1 is U+E030 and 2 is U+E031. Each background layer is two characters longer
    // than the score, here five for three.
    ui::SaveButton button(ui::Point(0, 0), ui::Point(160, 100), Record(5, 3, 15));
    EXPECT_EQ(button.GetVotesString(), String(U"-\uE030\uE031"));
    EXPECT_EQ(button.GetVotesBackground(), String(U"\uE03B\uE03C\uE03C\uE039\uE03A"));
    EXPECT_EQ(button.GetVotesBackground2(), String(U"\uE02D\uE02E\uE02E\uE02B\uE02C"));
    // Equal counts still show a digit, the icon for 0, in the shortest frame of three characters.
    ui::SaveButton zero(ui::Point(0, 0), ui::Point(160, 100), Record(5, 4, 4));
    EXPECT_EQ(zero.GetVotesString(), String(U"\uE02F"));
    EXPECT_EQ(zero.GetVotesBackground(), String(U"\uE03B\uE039\uE03A"));
    EXPECT_EQ(zero.ThumbnailBoxSize().x, 119);
    EXPECT_EQ(zero.ThumbnailBoxSize().y, 75);
}

// With the larger count m below 8, the table fits 33 / (8 - m) cut to a whole number, less one: m
// = 5 gives 11 - 1 = 10 and m = 6 gives 16 - 1 = 15. The smaller side shrinks in proportion, so
// 100 against 50 gives 32 and 15. The row for 35 expects 31 where 34 has 32, so a change to the
// rounding shows up here.
TEST_F(Buttons, VoteBarsScaleTheLargerSideTo32Pixels)
{
    struct Case
    {
        // A side without votes is -1 when the other side has some; both are 0 when neither has.
        int up, down, barUp, barDown;
    };
    const std::vector<Case> cases{{0, 0, 0, 0},   {1, 0, 3, -1},   {2, 0, 4, -1},   {3, 0, 5, -1},  {4, 0, 7, -1},
                                  {5, 0, 10, -1}, {6, 0, 15, -1},  {7, 0, 32, -1},  {3, 1, 5, 1},   {0, 33, -1, 32},
                                  {100, 50, 32, 15}, {34, 0, 32, -1}, {35, 0, 31, -1}, {1000, 999, 32, 31}};
    for (const Case &c : cases)
    {
        ui::SaveButton button(ui::Point(0, 0), ui::Point(160, 100), Record(5, c.up, c.down));
        EXPECT_EQ(button.GetVoteBarHeightUp(), c.barUp) << c.up << " " << c.down;
        EXPECT_EQ(button.GetVoteBarHeightDown(), c.barDown) << c.up << " " << c.down;
    }
}

TEST_F(Buttons, CountsAtTheEndsOfTheIntRangeGiveTheTrueScoreAndBoundedBars)
{
    // The service may send any int for either count, negative ones too.
    struct Case
    {
        int up, down;
        const char *score;
        int barUp, barDown;
    };
    const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    // The scores do not fit in 32 signed bits: 2147483647 minus -2147483648 is 4294967295, so the
    // subtraction must be done in a wider type. For the bars a negative count acts as zero, which
    // is why 5 against the least int gives 10 and -1, the same as 5 against 0.
    const std::vector<Case> cases{{most, least, "4294967295", 32, -1},
                                  {least, most, "-4294967295", -1, 32},
                                  {most, most, "0", 32, 32},
                                  {5, least, "2147483653", 10, -1},
                                  {least, 7, "-2147483655", -1, 32},
                                  {least, least, "0", 0, 0},
                                  {-3, 0, "-3", 0, 0}};
    for (const Case &c : cases)
    {
        ui::SaveButton button(ui::Point(0, 0), ui::Point(160, 100), Record(5, c.up, c.down));
        // Builds the expected icons from the plain decimal text: "-3" becomes the minus followed
        // by U+E032, three past the icon for 0.
        String digits;
        for (const char *d = c.score; *d; ++d)
            digits.push_back(*d == '-' ? U'-' : char32_t(U'\uE02F' + (*d - '0')));
        EXPECT_EQ(button.GetVotesString(), digits) << c.up << " " << c.down;
        EXPECT_EQ(button.GetVotesBackground().size(), digits.size() + 2);
        EXPECT_EQ(button.GetVoteBarHeightUp(), c.barUp) << c.up << " " << c.down;
        EXPECT_EQ(button.GetVoteBarHeightDown(), c.barDown) << c.up << " " << c.down;
    }
}

TEST_F(Buttons, ATitleWiderThanTheTileIsCutWithAnEllipsis)
{
    String title("An extremely long title for a save tile");
    auto *save = new SaveInfo(5, 0, 0, 0, 0, "a", title);
    ui::SaveButton button(ui::Point(0, 0), ui::Point(100, 100), save);
    String drawn = button.GetDrawnName();
    // The cut keeps the characters that fit in the tile's width less 22 pixels, 78 here, and the
    // dots are added after that. The expectation uses the font's own measure, so it does not
    // depend on particular glyph widths.
    int kept = Graphics::CharIndexAtPosition(title, 100 - 22);
    EXPECT_EQ(drawn, title.substr(0, size_t(kept)) + String("..."));
    ui::SaveButton fits(ui::Point(0, 0), ui::Point(100, 100), Record(5, 0, 0, "Short"));
    EXPECT_EQ(fits.GetDrawnName(), String("Short"));
}

TEST_F(Buttons, ClicksReachTheirActions)
{
    Log log;
    // The tile covers x 100 to 259 and y 100 to 199; the points below are picked from its edges,
    // such as 245, 110 for the checkbox and 104, 175 for the history icon.
    auto *button = new ui::SaveButton(ui::Point(100, 100), ui::Point(160, 100), Record(5, 1, 0));
    button->SetAction(new Recorder(log));
    button->SetSelectable(true);
    button->SetShowVotes(true);
    button->BuildContextMenu(0);
    window.AddComponent(button);
    struct Case
    {
        std::string name;
        std::function<void()> steps;
        std::vector<std::string> events;
    };
    // The rows share one button and must run in this order: the checkbox row leaves the tile
    // selected, and so the middle click after it reports "deselected". Where the press and release
    // differ, the place of the release decides the action.
    const std::vector<Case> cases{
        {"left click", [&] { Press(150, 150, 1), Release(150, 150, 1); }, {"open"}},
        {"press on the tile, release on the checkbox", [&] { Press(150, 150, 1), Release(100 + 160 - 15, 110, 1); },
         {"selected"}},
        {"middle click on a selectable tile", [&] { Press(150, 150, 2), Release(150, 150, 2); }, {"deselected"}},
        {"release over the history icon", [&] { Press(150, 150, 1), Release(104, 100 + 100 - 25, 1); }, {"history"}},
        {"author line", [&] { Press(150, 195, 1), Release(150, 195, 1); }, {"author"}},
        {"release without a press inside", [&] { Release(150, 150, 1); }, {}},
    };
    for (const Case &c : cases)
    {
        log.events.clear();
        c.steps();
        EXPECT_EQ(log.events, c.events) << c.name;
    }
    // A right click opens the menu (which makes itself current) and arms nothing.
    log.events.clear();
    Press(150, 150, 3);
    EXPECT_EQ(button->GetContextMenu()->EntryButtons().size(), 4u);
    // Called directly, with coordinates relative to the button, because the open menu would now
    // take events fed to the engine. The point 50, 50 is the 150, 150 of the clicks above.
    button->OnMouseReleaseInside(50, 50, 1);
    EXPECT_TRUE(log.events.empty());
    // The menu's entries run the same actions; the selection entry follows the state.
    ASSERT_TRUE(button->GetContextMenu());
    log.events.clear();
    // The argument is an entry's id, while Entries() is indexed by position; in this menu the two
    // agree. The tile is unselected at this point, so the first choice selects it and the entry
    // then offers the opposite.
    button->OnMenuItemChosen(1);
    EXPECT_EQ(button->GetContextMenu()->Entries()[1].text, String("Deselect"));
    button->OnMenuItemChosen(1);
    EXPECT_EQ(button->GetContextMenu()->Entries()[1].text, String("Select"));
    button->OnMenuItemChosen(0);
    button->OnMenuItemChosen(2);
    button->OnMenuItemChosen(3);
    // No entry has the id 9, and it must do nothing: six choices leave five events.
    button->OnMenuItemChosen(9);
    EXPECT_EQ(log.events, (std::vector<std::string>{"selected", "deselected", "open", "history", "author"}));
}

TEST_F(Buttons, MenusOfBothKinds)
{
    ui::SaveButton online(ui::Point(0, 0), ui::Point(160, 100), Record(5, 0, 0));
    online.BuildContextMenu(0);
    ui::SaveButton local(ui::Point(0, 0), ui::Point(160, 100), new SaveFile("a.sbx"));
    local.BuildContextMenu(1);
    // Flattens a menu to pairs of id and text, so one comparison checks the ids, the wording and
    // the order together.
    auto texts = [](const ui::SaveButton &b) {
        std::vector<std::pair<int, std::string>> all;
        for (auto &entry : b.GetContextMenu()->Entries())
            all.emplace_back(entry.id, std::string(entry.text.ToUtf8()));
        return all;
    };
    using E = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(texts(online), (E{{0, "Open"}, {1, "Select"}, {2, "View History"}, {3, "More by this user"}}));
    // A local save has no selection entry, and its ids 2 and 3 mean other things than in the
    // online menu, so an id has a meaning only together with the kind of menu.
    EXPECT_EQ(texts(local), (E{{0, "Open"}, {2, "Rename"}, {3, "Delete"}}));
    // An unknown kind also removes the menu built just before, rather than leaving the old one in
    // place.
    local.BuildContextMenu(7);
    EXPECT_EQ(local.GetContextMenu(), nullptr);
}

TEST_F(Buttons, ALocalSaveThatDidNotLoadSaysSoAndRequestsNothing)
{
    // The file has a name but is given no game data, which is the state of a save that could not
    // be read.
    auto *button = new ui::SaveButton(ui::Point(100, 100), ui::Point(160, 100), new SaveFile("broken.sbx"));
    window.AddComponent(button);
    engine.Tick();
    engine.Draw();
    // "Error loading save" in grey in the box's middle, inside the grey frame.
    EXPECT_TRUE(Shows(100, 100 + 30, 160, 20, 0xB4B4B4));
    EXPECT_EQ(button->GetThumbnail(), nullptr);
}

TEST_F(Pictures, ASaveButtonShowsItsThumbnailVoteBarsScoreAndLock)
{
    // The last argument makes the record unpublished, which is what brings up the lock checked at
    // the end.
    auto *button = new ui::SaveButton(ui::Point(100, 100), ui::Point(160, 100), Record(5, 100, 50, "Fixture", false));
    button->SetShowVotes(true);
    window.AddComponent(button);
    engine.Tick();
    Deliver([&] { return button->GetThumbnail() != nullptr; });
    EXPECT_EQ(button->GetThumbnail()->width, 119);
    EXPECT_EQ(button->GetThumbnail()->height, 74); // 153 x 96 fitted inside 119 x 75
    // An assertion rather than an expectation, since the next line reads the first request. The
    // space ending the searched text closes the address, so a longer file name would not match.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_NE(server.Requests()[0].bytes.find("GET http://static.sablix.example/5_small.kwj "), std::string::npos);

    // Takes the pointer off the tile, which ends at 260, 200, so that the colours below are those
    // of a tile not pointed at.
    Move(300, 300);
    engine.Draw();
    Shot("save-button");
    const int bw = 119, bh = 75;
    // With the 119 by 75 box this is 117, 102, the corner of the frame; the picture begins one
    // pixel further in.
    const int bx = 100 + (160 - bw) / 2 - 3, by = 100 + (100 - 21 - bh) / 2;
    // The thumbnail: the fixture's gradient has no red at its left edge and full red at its right.
    EXPECT_LT(Rgb(bx + 1, by + 1) >> 16, 0x10u);
    EXPECT_GT(Rgb(bx + 117, by + 1) >> 16, 0xF0u);
    EXPECT_EQ(Rgb(bx, by), 0xB4B4B4u); // the frame
    // Vote bars: 32 pixels of green above the middle, 15 of red below it.
    const int vx = 100 + (160 - bw) / 2 + bw;
    // The middle is row 140 and belongs to the red bar: green fills rows 108 to 139 and red rows
    // 140 to 154, so the samples at 107 and 155 must already show the backgrounds.
    const int middle = 100 + (100 - 20) / 2;
    EXPECT_EQ(Rgb(vx - 1, middle - 1), 0x39BB39u);
    EXPECT_EQ(Rgb(vx - 1, middle - 32), 0x39BB39u);
    EXPECT_EQ(Rgb(vx - 1, middle - 33), 0x006B0Au); // the upper background beyond the bar
    EXPECT_EQ(Rgb(vx - 1, middle), 0xBB3939u);
    EXPECT_EQ(Rgb(vx - 1, middle + 14), 0xBB3939u);
    EXPECT_EQ(Rgb(vx - 1, middle + 15), 0x6B0A00u);
    // The score "50" in white digits on its green fill in its grey frame, at the box's lower right.
    const int sx = vx - 7 - Graphics::TextWidth(button->GetVotesBackground());
    const int sy = 100 + (100 - bh) / 2 + bh - 23;
    EXPECT_TRUE(Shows(sx + 3, sy, Graphics::TextWidth(button->GetVotesBackground()), 12, 0xFFFFFF));
    EXPECT_TRUE(Shows(sx, sy, Graphics::TextWidth(button->GetVotesBackground()), 12, 0xC0C0C0));
    EXPECT_TRUE(Shows(sx, sy, Graphics::TextWidth(button->GetVotesBackground()), 12, 0x104810, 4));
    // The lock of an unpublished save at the top left corner.
    EXPECT_TRUE(Shows(100, 98, 12, 12, 0xD49751));
    // The author line in its blue.
    EXPECT_TRUE(Shows(100, 190, 160, 10, 0x6482A0));
}

TEST_F(Pictures, ASaveWithItsOwnDataIsRenderedNotDownloaded)
{
    auto *save = Record(0, 0, 0);
    // The save carries its own data, so the picture comes from the renderer set in SetUp. It is
    // square, and a square fitted inside the 119 by 75 box comes out 75 wide.
    save->SetGameSave(std::make_unique<GameSave>(8, 8));
    auto *button = new ui::SaveButton(ui::Point(100, 100), ui::Point(160, 100), save);
    window.AddComponent(button);
    engine.Tick();
    Deliver([&] { return button->GetThumbnail() != nullptr; });
    EXPECT_EQ(button->GetThumbnail()->width, 75);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(Pictures, ThreeAvatarsOfOneUserInOnePassShareOneDownloadAndAllShowIt)
{
    ui::AvatarButton *buttons[3];
    int clicks = 0;
    for (int i = 0; i < 3; ++i)
    {
        // The buttons start at x 10, 60 and 110 and are 40 wide, so a gap of 10 pixels keeps their
        // pictures apart when sampled.
        buttons[i] = new ui::AvatarButton(ui::Point(10 + 50 * i, 10), ui::Point(40, 40), "sandy");
        buttons[i]->SetAction(new AvatarRecorder(clicks));
        window.AddComponent(buttons[i]);
    }
    // A single tick lets all three ask before any answer has been flushed, which is the situation
    // where the requests have to be joined.
    engine.Tick();
    Deliver([&] { return buttons[0]->GetAvatar() && buttons[1]->GetAvatar() && buttons[2]->GetAvatar(); });
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_NE(server.Requests()[0].bytes.find("GET http://static.sablix.example/avatars/sandy.kwj "),
              std::string::npos);
    engine.Draw();
    Shot("avatar-buttons");
    for (int i = 0; i < 3; ++i)
    {
        const ImageBuffer &avatar = *buttons[i]->GetAvatar();
        EXPECT_EQ(avatar.width, 40);
        // Samples both upper corners and a point on the bottom row against the avatar's own
        // pixels, stored row by row at 40 to a row. A picture that is shifted or mirrored would
        // differ at one of them.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{39, 0}, std::pair{20, 39}})
            EXPECT_EQ(Rgb(10 + 50 * i + x, 10 + y), avatar.pixels[y * 40 + x] & 0xFFFFFF) << i;
        // Guards the samples above: in a picture of one flat colour they would match wherever it
        // was drawn.
        EXPECT_NE(avatar.pixels[39], avatar.pixels[0]);
    }

    // A right click arms nothing; a left press and release runs the action once.
    Press(20, 20, 3);
    Release(20, 20, 1);
    EXPECT_EQ(clicks, 0);
    Press(20, 20, 1);
    Release(20, 20, 1);
    EXPECT_EQ(clicks, 1);
    // The first release used up the press, so a second one without a new press must not count.
    Release(20, 20, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Pictures, AnAvatarWithoutANameAsksForNothing)
{
    auto *button = new ui::AvatarButton(ui::Point(10, 10), ui::Point(40, 40), "");
    window.AddComponent(button);
    engine.Tick();
    engine.Draw();
    EXPECT_EQ(Rgb(20, 20), 0u);
    // That nothing is sent cannot be waited for as Deliver waits for a picture, so a request made
    // by mistake gets 20 milliseconds to reach the server before the list is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    RequestBroker::Instance().FlushCompleted();
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(button->GetAvatar(), nullptr);
}
