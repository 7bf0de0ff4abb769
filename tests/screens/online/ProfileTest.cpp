// The profile window against the fixture server, whose User.json answers for any name with a full
// profile (age 30, "Here", "Bio", 4 saves averaging 3.75, highest 20).
#include <algorithm>

#include "OnlineScreenTest.h"
#include "graphics/Graphics.h"
#include "screens/online/ProfileActivity.h"
#include "ui/ErrorMessage.h"
#include "ui/Label.h"
#include "ui/ScrollPanel.h"
#include "ui/Textbox.h"

using namespace screentest;

namespace
{
// Adds opening and cleaning up a profile window to the online fixture, so a test may end with its
// window still open.
class Profile : public OnlineScreen
{
protected:
    // Ticks until loading ends or another window takes the top, which is also how a failed load
    // would end the wait. The window comparison comes first, so IsLoading is asked only while the
    // profile is the current window. The check is an EXPECT, so the pointer is returned even if
    // the wait fails.
    ProfileActivity *Open(const ByteString &name)
    {
        auto *profile = new ProfileActivity(name);
        engine.Tick();
        EXPECT_TRUE(Deliver([&] { return engine.GetWindow() != profile || !profile->IsLoading(); }));
        return profile;
    }
    void TearDown() override
    {
        while (engine.GetWindow() && engine.GetWindow() != &root)
        {
            // The pointer is kept because GetWindow names a different window once this one has
            // closed. Closing comes before deleting, and the loop ends at the root or when no
            // window is left.
            ui::Window *top = engine.GetWindow();
            top->CloseIfCurrent();
            delete top;
        }
        OnlineScreen::TearDown();
    }
    // Serves both forms of a field, the read-only label and the text box. The cast is unchecked,
    // so the component must really be a Label or derive from it.
    static std::string Text(ui::Component *component)
    {
        return static_cast<ui::Label *>(component)->GetText().ToUtf8();
    }
};

// The backspace and the letter after it are part of what GetText returns, so comparisons have to
// include them.
const std::string Grey = "\bgNot Provided";
}

TEST_F(Profile, AnotherUsersProfileIsShownReadOnly)
{
    LogIn("sandy");
    ProfileActivity *profile = Open("alice");
    auto sent = Requests("/User.json");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].target, std::string(onlinetest::Api) + "/User.json?Name=alice");
    EXPECT_FALSE(profile->IsEditable());
    EXPECT_EQ(profile->saveButton, nullptr);
    EXPECT_EQ(dynamic_cast<ui::Textbox *>(profile->location), nullptr);
    EXPECT_EQ(dynamic_cast<ui::Textbox *>(profile->bio), nullptr);
    // The average of 3.75 appears as "3": the fraction is dropped, not rounded to 4.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"alice", "Age:", "30", "Location:", "Here", "Website:",
                                                 "http://w.example/", "Saves:", "Count:", "4", "Average Score:",
                                                 "3", "Highest Score:", "20", "Biography:", "Bio"}));
    EXPECT_EQ(profile->bio->position.y, 160);
    // The scrollable height is the biography's top at 160, plus its own height, plus a margin of
    // 10 below.
    EXPECT_EQ(profile->scrollPanel->innerSize.y, 160 + profile->bio->size.y + 10);
    Key(27);
    EXPECT_EQ(engine.GetWindow(), &root);
}

TEST_F(Profile, TheServicesLongTextsAreCutToTheirLine)
{
    const std::string name(100000, 'n');
    // The doubled backslash sends a JSON newline escape, so the location really holds a line break
    // after "Far away" when it is parsed.
    CustomBody(R"({"User":{"ID":9,"Username":")" + name + R"(","Location":")" + "Far away\\nover " +
               std::string(100000, 'p') + R"(","Website":"http://)" + std::string(100000, 'w') + R"("}})");
    ProfileActivity *profile = Open("alice");
    ASSERT_NE(profile->scrollPanel, nullptr);
    std::vector<std::string> cut;
    for (int i = 0; i < profile->scrollPanel->ChildCount(); ++i)
    {
        auto *label = dynamic_cast<ui::Label *>(profile->scrollPanel->ChildAt(i));
        // Skipping empty labels also makes reading the first character below valid.
        if (!label || label->GetText().empty())
            continue;
        const String text = label->GetText();
        if (text[0] == 'n' || text[0] == 'F' || text.ToUtf8().rfind("http://", 0) == 0)
        {
            // Eight characters are enough to tell the three texts apart; the list compared at the
            // end also proves that each was found once, in child order.
            cut.push_back(text.ToUtf8().substr(0, 8));
            // The cut text must leave at least 8 pixels of its label's width unused.
            EXPECT_LE(Graphics::TextWidth(text), label->size.x - 8) << text.ToUtf8().substr(0, 20);
            EXPECT_EQ(text.find('\n'), String::npos);
        }
    }
    EXPECT_EQ(cut, (std::vector<std::string>{"nnnnnnnn", "Far away", "http://w"}));
    Key(27);
}

TEST_F(Profile, EmptyFieldsReadNotProvidedWhereTheyCannotBeEdited)
{
    const std::string empty = R"({"User": {"ID": 9, "Age": 0, "Username": "sandy", "Biography": "",
        "Location": "", "Website": "", "Saves": {"Count": 0, "AverageScore": 0, "HighestScore": 0}}})";
    struct Case
    {
        ByteString me;
        int id;
        bool editable;
        std::string location, bio;
    };
    // Editing needs the exact name, including case, and a nonzero session id. The profile's own ID
    // is 9 while the session's is 42, so ownership goes by name and not by id.
    const std::vector<Case> cases{{"sandy", 42, true, "", ""},
                                  {"Sandy", 42, false, Grey, Grey},
                                  {"sandy", 0, false, Grey, Grey}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.me) + " " + std::to_string(c.id));
        LogIn(c.me, c.id);
        CustomBody(empty);
        ProfileActivity *profile = Open("sandy");
        EXPECT_EQ(profile->IsEditable(), c.editable);
        EXPECT_EQ(dynamic_cast<ui::Textbox *>(profile->location) != nullptr, c.editable);
        // An editable field stays truly empty; a placeholder in it would be text that a save could
        // post.
        EXPECT_EQ(Text(profile->location), c.location);
        EXPECT_EQ(Text(profile->bio), c.bio);
        // Values follow their captions after the name at index 0, so age is at 2, location at 4
        // and website at 6. An age of 0 counts as not provided.
        auto texts = Texts();
        // age and website
        EXPECT_EQ(texts.at(2), Grey);
        EXPECT_EQ(texts.at(6), Grey);
        Key(27);
        Ticks(1);
        // Reading the requests also discards them, so the next case starts with none recorded.
        Requests();
    }
}

TEST_F(Profile, SavingOnesOwnProfilePostsLocationAndBiographyThenCloses)
{
    LogIn("sandy");
    ProfileActivity *profile = Open("sandy");
    Requests();
    ASSERT_TRUE(profile->IsEditable());
    auto *location = static_cast<ui::Textbox *>(profile->location);
    auto *bio = static_cast<ui::Textbox *>(profile->bio);
    location->SetText("Over there");
    // Typed text goes to the focused box and lands after the existing "Bio", while the location is
    // replaced outright.
    profile->SetFocus(bio);
    Type("\nSecond line");
    EXPECT_EQ(bio->GetText().ToUtf8(), "Bio\nSecond line");
    Click(profile->saveButton);
    EXPECT_EQ(profile->saveButton->GetText().ToUtf8(), "Saving...");
    EXPECT_FALSE(profile->saveButton->enabled);
    ASSERT_TRUE(Deliver([&] { return engine.GetWindow() == &root; }));
    auto sent = Requests("/Profile.json");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].target, std::string(onlinetest::Api) + "/Profile.json");
    EXPECT_EQ(sent[0].Parts(), (std::vector<std::pair<std::string, std::string>>{
                                   {"Biography", "Bio\nSecond line"}, {"Location", "Over there"}}));
}

TEST_F(Profile, ARefusedSaveKeepsTheWindowAndItsEdits)
{
    LogIn("sandy");
    ProfileActivity *profile = Open("sandy");
    static_cast<ui::Textbox *>(profile->bio)->SetText("A long careful biography");
    // The refusal is switched on after the profile has loaded, so it meets the save and not the
    // fetch.
    Mode("status0");
    Click(profile->saveButton);
    ASSERT_TRUE(Deliver([&] { return Current<ErrorMessage>() != nullptr; }));
    EXPECT_TRUE(Shows("Could not save user info: "));
    Answer(true);
    Ticks(1);
    ASSERT_EQ(engine.GetWindow(), profile);
    EXPECT_EQ(Text(profile->bio), "A long careful biography");
    EXPECT_EQ(profile->saveButton->GetText().ToUtf8(), "Save");
    EXPECT_TRUE(profile->saveButton->enabled);
    // It can be tried again.
    Mode("success");
    // Drops the refused attempt, so the count of 1 below covers the retry alone.
    Requests();
    Click(profile->saveButton);
    ASSERT_TRUE(Deliver([&] { return engine.GetWindow() == &root; }));
    EXPECT_EQ(Requests("/Profile.json").size(), 1u);
}

TEST_F(Profile, AFailedFetchIsReportedThenTheWindowCloses)
{
    Mode("badjson");
    auto *profile = new ProfileActivity("alice");
    ASSERT_TRUE(Deliver([&] { return Current<ErrorMessage>() != nullptr; }));
    EXPECT_TRUE(Shows("Could not load user info: "));
    engine.Tick();
    Key(13);
    // Dismissing the error uncovers the profile, which closes during the ticks that follow and not
    // with the key press itself.
    EXPECT_EQ(engine.GetWindow(), profile);
    Ticks(2);
    EXPECT_EQ(engine.GetWindow(), &root);
}

TEST_F(Profile, AFailedFetchAlwaysSaysWhy)
{
    const struct
    {
        // A null body selects the fixture mode by name; otherwise the body is served and the mode
        // is just the trace label.
        const char *mode, *body, *message;
    } cases[] = {
        {"status0", nullptr, "Could not load user info: Fixture refused"},
        {"refusedblank", nullptr, "Could not load user info: no reason given"},
        // Not refused, but no profile either: no error text was left behind.
        {"custom", R"({"User":{"ID":[1]}})", "Could not load user info: no reason given"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.mode);
        if (c.body)
            CustomBody(c.body);
        else
            Mode(c.mode);
        new ProfileActivity("alice");
        ASSERT_TRUE(Deliver([&] { return Current<ErrorMessage>() != nullptr; }));
        std::vector<std::string> texts = Texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.message), texts.end()) << ::testing::PrintToString(texts);
        engine.Tick();
        Key(13);
        Ticks(2);
        // Asserted, because the next case needs to start from the root window.
        ASSERT_EQ(engine.GetWindow(), &root);
    }
}

TEST_F(Profile, SaveDoesNothingWhileTheProfileLoads)
{
    LogIn("sandy");
    // Built directly, since Open would wait for the load to finish. Save is then called with the
    // fetch still pending, and must leave both the state and the caption alone.
    auto *profile = new ProfileActivity("sandy");
    engine.Tick();
    profile->Save();
    EXPECT_TRUE(profile->IsLoading());
    EXPECT_FALSE(profile->IsSaving());
    EXPECT_EQ(profile->saveButton->GetText().ToUtf8(), "Save");
}

TEST_F(Profile, TypingAtTheBottomOfALongBiographyKeepsTheBottomInView)
{
    LogIn("sandy");
    std::string lines;
    // Forty JSON newline escapes make the biography taller than the panel, which the assertion
    // below confirms before any scrolling is tested.
    for (int i = 0; i < 40; ++i)
        lines += "line\\n";
    CustomBody(R"({"User": {"ID": 9, "Age": 3, "Username": "sandy", "Biography": ")" + lines +
               R"(", "Location": "", "Website": "", "Saves": {}}})");
    ProfileActivity *profile = Open("sandy");
    ui::ScrollPanel *panel = profile->scrollPanel;
    ASSERT_GT(panel->innerSize.y, panel->size.y);
    const int bottom = panel->innerSize.y - panel->size.y;
    panel->ScrollTo(bottom);
    Ticks(1);
    // The view offset is negative when scrolled down. With content 500 high in a panel of 300, the
    // bottom is at offset -200, and 500 - 200 equals the panel's height.
    ASSERT_EQ(panel->innerSize.y + panel->ViewOffset().y, panel->size.y);
    auto *bio = static_cast<ui::Textbox *>(profile->bio);
    profile->SetFocus(bio);
    const int before = panel->innerSize.y;
    Type("\nmore\nand more");
    Ticks(1);
    // Without growth the bottom check after it would pass even if the panel never followed the
    // text.
    EXPECT_GT(panel->innerSize.y, before);
    EXPECT_EQ(panel->innerSize.y + panel->ViewOffset().y, panel->size.y);
}
