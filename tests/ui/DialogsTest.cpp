/*
 * Opens dialogs over a root window, feeds them keys, clicks and text through the engine, and
 * checks their layout, their answers and which window is current once they close. The recorder
 * callbacks write answers and their own destruction into the fixture's log, so its exact contents
 * prove both the order and that an answer came once. Blocking forms need a main loop to run in,
 * which ScriptedLoop supplies by playing one step a pass. An answered dialog deletes itself, so
 * the tests read the layout through its pointer first and answer afterwards.
 */
#include "UiTest.h"

#include "ui/Button.h"
#include "ui/Clipboard.h"
#include "ui/ConfirmPrompt.h"
#include "ui/CopyTextButton.h"
#include "ui/DesktopOpener.h"
#include "ui/ErrorMessage.h"
#include "ui/InformationMessage.h"
#include "ui/MainLoop.h"
#include "ui/SaveIDMessage.h"
#include "ui/ScrollPanel.h"
#include "ui/TextPrompt.h"
#include "ui/Textbox.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

constexpr int Enter = 13;
constexpr int Escape = 27;

// It has no blanks, so it can only be wrapped inside the word, and it is long enough to pass the
// 206-pixel height at which the scrolling dialogs stop growing.
const String LongText(String(std::string(3000, 'w').c_str()));

class DialogsTest : public uitest::Fixture
{
protected:
    ui::Window root { { 0, 0 }, { 629, 424 } };
    Log log;

    void SetUp() override
    {
        uitest::Fixture::SetUp();
        engine.PushWindow(&root);
        engine.Tick();
    }
    void TearDown() override
    {
        // The blocking tests install a lambda that refers to a ScriptedLoop on their own stack. It
        // must not stay installed once that test has returned.
        ui::SetMainLoop(nullptr);
        uitest::Fixture::TearDown();
    }

    // Input right after a window change is dropped until the next tick.
    void Key(int key)
    {
        engine.Tick();
        engine.FeedKeyPress(key, 0, false, false, false, false);
    }
    // Takes screen coordinates, so callers add the dialog's position to that of a component. The
    // press and the release follow without a tick between them.
    void Click(int x, int y)
    {
        engine.Tick();
        engine.FeedMouseMove(x, y);
        engine.FeedMouseDown(x, y, 1);
        engine.FeedMouseUp(x, y, 1);
    }
    // The middle of the current dialog's button row.
    int BottomRow() const { return engine.GetWindow()->position.y + engine.GetWindow()->size.y - 8; }
    template<class T>
    T *Top()
    {
        // Null when the current window is of another type, which lets a test check the kind of
        // dialog as well as its presence.
        return dynamic_cast<T *>(engine.GetWindow());
    }
    // The cast is unchecked, so the index must match the order in which the dialog added its
    // components. In ConfirmPrompt that is title 0, panel 1, cancel 2 and confirm 3; other dialogs
    // differ.
    static ui::Button *ButtonAt(ui::Window *w, int index) { return static_cast<ui::Button *>(w->ComponentAt(index)); }
    static ui::Label *LabelAt(ui::Window *w, int index) { return static_cast<ui::Label *>(w->ComponentAt(index)); }
};

// Records its answers and its own deletion, which tells that the dialog holding it was deleted.
class PromptRecorder : public ConfirmDialogueCallback
{
public:
    explicit PromptRecorder(Log &log_) : log(log_) {}
    ~PromptRecorder() override { log.push_back("deleted"); }
    void OnResult(PromptResult result) override { log.push_back("result " + std::to_string(result)); }

private:
    Log &log;
};

class DismissRecorder : public ErrorMessageCallback
{
public:
    explicit DismissRecorder(Log &log_) : log(log_) {}
    ~DismissRecorder() override { log.push_back("deleted"); }
    void OnDismiss() override { log.push_back("dismissed"); }

private:
    Log &log;
};

class TextRecorder : public TextDialogueCallback
{
public:
    explicit TextRecorder(Log &log_) : log(log_) {}
    ~TextRecorder() override { log.push_back("deleted"); }
    // The second entry only tells no window from some window; that it is root is checked by the
    // tests themselves after the answer.
    void OnResult(PromptResult result, String text) override
    {
        log.push_back("result " + std::to_string(result) + " " + std::string(text.ToUtf8()));
        // The answer comes after the dialog closed: the window below is current again.
        log.push_back(ui::Engine::Instance().GetWindow() == nullptr ? "no window" : "window below");
    }

private:
    Log &log;
};

TEST_F(DialogsTest, ConfirmPromptLayout)
{
    struct Case
    {
        bool buttonText;
        bool longMessage;
    };
    for (const Case c : { Case { false, false }, Case { true, false }, Case { false, true }, Case { true, true } })
    {
        const String message = c.longMessage ? LongText : String("Short question?");
        ConfirmPrompt *prompt = c.buttonText ? new ConfirmPrompt("Title", message, "Do it", nullptr)
                                             : new ConfirmPrompt("Title", message, nullptr);
        ASSERT_EQ(Top<ConfirmPrompt>(), prompt);
        auto *panel = static_cast<ui::ScrollPanel *>(prompt->ComponentAt(1));
        ASSERT_NE(panel, nullptr);
        // A prompt given its own button text has 15 pixels more above and below its panel than one
        // with the default text.
        const int base = c.buttonText ? 50 : 35;
        auto *label = static_cast<ui::Label *>(panel->ChildAt(0));
        if (c.longMessage)
        {
            // The panel stops at 206 pixels and the label scrolls inside it; innerSize keeps the
            // full label height plus 4. A short message makes the panel itself that high instead.
            EXPECT_EQ(panel->size.y, 206);
            EXPECT_GT(label->size.y, 206);
            EXPECT_EQ(panel->innerSize.y, label->size.y + 4);
        }
        else
            EXPECT_EQ(panel->size.y, label->size.y + 4);
        // With the long message and the default button, h is 35 + 206 + 12 = 253, which puts the
        // prompt at (189, 85).
        const int h = base + panel->size.y + 12;
        EXPECT_EQ(prompt->size, ui::Point(250, h));
        EXPECT_EQ(prompt->position, ui::Point((629 - 250) / 2, (424 - h) / 2));
        ui::Button *cancel = ButtonAt(prompt, 2);
        ui::Button *confirm = ButtonAt(prompt, 3);
        EXPECT_EQ(cancel->GetText().ToUtf8(), "Cancel");
        EXPECT_EQ(cancel->position, ui::Point(0, h - 16));
        EXPECT_EQ(cancel->size, ui::Point(175, 16));
        EXPECT_EQ(confirm->GetText().ToUtf8(), c.buttonText ? "Do it" : "Continue");
        // The buttons share one column: cancel covers 0 to 174, and confirm starts at 174 and ends
        // at the dialog's width, 174 + 76 = 250.
        EXPECT_EQ(confirm->position, ui::Point(174, h - 16));
        EXPECT_EQ(confirm->size, ui::Point(76, 16));
        EXPECT_EQ(LabelAt(prompt, 0)->textColour, ui::WarnTitleColour);
        Key(Escape);
        EXPECT_EQ(engine.GetWindow(), &root);
    }
}

TEST_F(DialogsTest, ConfirmPromptAnswers)
{
    struct Case
    {
        // Deferred as a function because BottomRow reads the window that is current when it is
        // called, and the prompt does not exist yet while the table is built.
        std::function<void()> act;
        Log expected;
    };
    // The prompt is 250 wide, so its left edge is at (629 - 250) / 2 = 189. A click at 199 falls
    // on cancel, which starts there, and one at 429 on confirm, which starts at 189 + 174 = 363.
    const Case cases[] {
        { [this] { Key(Escape); }, { "result 0", "deleted" } },
        { [this] { Key(Enter); }, { "result 1", "deleted" } },
        { [this] { Key(0x40000058); }, { "result 1", "deleted" } },
        // The buttons themselves: "Cancel" at the left of the bottom row, the confirm button at the right.
        { [this] { Click(189 + 10, BottomRow()); },
          { "result 0", "deleted" } },
        { [this] { Click(189 + 240, BottomRow()); },
          { "result 1", "deleted" } },
    };
    for (const Case &c : cases)
    {
        log.clear();
        new ConfirmPrompt("Title", "Question?", new PromptRecorder(log));
        c.act();
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(engine.GetWindow(), &root);
    }
    // A click outside changes nothing.
    log.clear();
    auto *prompt = new ConfirmPrompt("Title", "Question?", new PromptRecorder(log));
    Click(5, 5);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Top<ConfirmPrompt>(), prompt);
    // Closes the prompt while log still exists, since the recorder writes to it from its
    // destructor.
    Key(Escape);
}

// The fire-and-forget forms: each opens its dialog on top, which keeps its callback, tells it once and
// deletes it with itself when answered, leaving the window below current.
TEST_F(DialogsTest, ShownDialogsOwnThemselvesAndTheirCallbacks)
{
    struct Case
    {
        const char *name;
        // The callback is made inside the lambda because std::function needs a copyable target,
        // which a lambda holding a unique_ptr would not be.
        std::function<void()> show;
        std::function<bool()> onTop;
        int key;
        Log expected;
    };
    const Case cases[] = {
        { "error", [this] { ErrorMessage::Show("Error", "text", std::make_unique<DismissRecorder>(log)); },
          [this] { return Top<ErrorMessage>() != nullptr; }, Enter, { "dismissed", "deleted" } },
        { "error without callback", [] { ErrorMessage::Show("Error", "text"); },
          [this] { return Top<ErrorMessage>() != nullptr; }, Escape, {} },
        { "confirm", [this] { ConfirmPrompt::Show("Title", "Question?", std::make_unique<PromptRecorder>(log)); },
          [this] { return Top<ConfirmPrompt>() != nullptr; }, Escape, { "result 0", "deleted" } },
        { "confirm with button text",
          [this] { ConfirmPrompt::Show("Title", "Question?", "Do it", std::make_unique<PromptRecorder>(log)); },
          [this] { return Top<ConfirmPrompt>() != nullptr; }, Enter, { "result 1", "deleted" } },
        { "text",
          [this] { TextPrompt::Show("Name", "Give it", "first", "", false, std::make_unique<TextRecorder>(log)); },
          [this] { return Top<TextPrompt>() != nullptr; }, Enter, { "result 1 first", "window below", "deleted" } },
        { "information", [] { InformationMessage::Show("Notice", "text", false); },
          [this] { return Top<InformationMessage>() != nullptr; }, Enter, {} },
        { "save id", [] { SaveIDMessage::Show(4711); }, [this] { return Top<SaveIDMessage>() != nullptr; },
          Escape, {} },
    };
    // The log has to be empty between show and the key: showing a dialog must neither answer it
    // nor delete its callback. The cases without a callback expect it to stay empty to the end.
    for (const Case &c : cases)
    {
        log.clear();
        c.show();
        EXPECT_TRUE(c.onTop()) << c.name;
        EXPECT_TRUE(log.empty()) << c.name;
        Key(c.key);
        EXPECT_EQ(log, c.expected) << c.name;
        EXPECT_EQ(engine.GetWindow(), &root) << c.name;
    }
}

TEST_F(DialogsTest, ErrorMessageGrowsAndDismissesOnce)
{
    for (int key : { Enter, Escape })
    {
        log.clear();
        auto *message = new ErrorMessage("Error", LongText, new DismissRecorder(log));
        ui::Label *text = LabelAt(message, 1);
        // Unlike the confirm prompt, this dialog has no scrolling panel: the label may pass 206
        // pixels and the window height follows it without that limit.
        EXPECT_GT(text->size.y, 206);
        EXPECT_EQ(message->size, ui::Point(200, 35 + text->size.y + 12));
        EXPECT_EQ(LabelAt(message, 0)->textColour, ui::ErrorTitleColour);
        EXPECT_EQ(ButtonAt(message, 2)->GetText().ToUtf8(), "Dismiss");
        EXPECT_EQ(ButtonAt(message, 2)->size, ui::Point(200, 16));
        Key(key);
        // Enter and Escape mean the same here, and a second dismissal would show as a third entry.
        EXPECT_EQ(log, (Log { "dismissed", "deleted" }));
        EXPECT_EQ(engine.GetWindow(), &root);
    }
}

TEST_F(DialogsTest, InformationMessageForms)
{
    auto *large = new InformationMessage("Notice", "short", true);
    // The large form has a fixed size, whatever the length of its text; only the small form
    // follows its content.
    EXPECT_EQ(large->size, ui::Point(400, 250));
    EXPECT_EQ(large->position, ui::Point((629 - 400) / 2, (424 - 250) / 2));
    Key(Enter);
    EXPECT_EQ(engine.GetWindow(), &root);

    auto *largeLong = new InformationMessage("Notice", LongText, true);
    EXPECT_EQ(largeLong->size, ui::Point(400, 250));
    Key(Escape);

    auto *small = new InformationMessage("Notice", "short", false);
    // The panel comes first and the title second in this dialog, the reverse of ConfirmPrompt.
    auto *panel = static_cast<ui::ScrollPanel *>(small->ComponentAt(0));
    EXPECT_LT(panel->size.y, 206);
    EXPECT_EQ(small->size, ui::Point(200, 35 + panel->size.y + 12));
    EXPECT_EQ(LabelAt(small, 1)->textColour, ui::InfoTitleColour);
    Key(Escape);

    auto *smallLong = new InformationMessage("Notice", LongText, false);
    // The panel's limit of 206 applies here, so the small form gets no higher than 35 + 206 + 12 =
    // 253.
    EXPECT_EQ(smallLong->size, ui::Point(200, 35 + 206 + 12));
    Key(Enter);
    EXPECT_EQ(engine.GetWindow(), &root);
}

TEST_F(DialogsTest, SaveIDMessage)
{
    auto *message = new SaveIDMessage(4711);
    // This dialog has a fixed position instead of a centred one; centring 244 x 90 would give
    // (192, 167).
    EXPECT_EQ(message->position, ui::Point(184, 147));
    EXPECT_EQ(message->size, ui::Point(244, 90));
    auto *copy = dynamic_cast<ui::CopyTextButton *>(message->ComponentAt(3));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetText().ToUtf8(), "4711");
    EXPECT_EQ(LabelAt(message, 2)->GetText().ToUtf8(), "Click the box below to copy the save id");
    // Pressing the id copies it.
    ui::CopyToClipboard("");
    // The clipboard was overwritten just before, so 4711 can only come from this press. The
    // button's position is relative to the dialog, hence the added 184 and 147; 3 more pixels land
    // inside it.
    Click(184 + copy->position.x + 3, 147 + copy->position.y + 3);
    EXPECT_EQ(ui::PasteFromClipboard(), "4711");
    EXPECT_EQ(Top<SaveIDMessage>(), message);
    // A click outside closes it.
    Click(5, 5);
    EXPECT_EQ(engine.GetWindow(), &root);

    new SaveIDMessage(1);
    Key(Escape);
    EXPECT_EQ(engine.GetWindow(), &root);
    new SaveIDMessage(1);
    Key(Enter);
    EXPECT_EQ(engine.GetWindow(), &root);
}

TEST_F(DialogsTest, TextPromptLayoutAndAnswers)
{
    for (bool multiline : { false, true })
    {
        log.clear();
        auto *prompt = new TextPrompt("Name", "Give it a name", "first", "placeholder", multiline, new TextRecorder(log));
        ui::Label *message = LabelAt(prompt, 1);
        ui::Textbox *box = prompt->GetTextbox();
        const int w = multiline ? 300 : 200;
        // The multiline form is 45 pixels higher for a box that grows by 44, from 16 to 60. The
        // gap between the box and the buttons is therefore 6 pixels instead of 5.
        const int h = 65 + message->size.y + 4 + (multiline ? 45 : 0);
        EXPECT_EQ(prompt->size, ui::Point(w, h));
        EXPECT_EQ(prompt->position, ui::Point((629 - w) / 2, (424 - h) / 2));
        EXPECT_EQ(box->position, ui::Point(4, 25 + message->size.y + 7));
        EXPECT_EQ(box->size, ui::Point(w - 8, multiline ? 60 : 16));
        EXPECT_TRUE(prompt->IsFocused(box));
        // The two buttons overlap by one column: at width 200 the first covers 0 to 100 and the
        // second starts at 100.
        EXPECT_EQ(ButtonAt(prompt, 3)->size, ui::Point(w / 2 + 1, 16));
        EXPECT_EQ(ButtonAt(prompt, 4)->position, ui::Point(w / 2, h - 16));
        // Typing goes to the box; Escape still hands its text over, with result 0.
        engine.Tick();
        // The box already has the focus and its cursor stands after the initial text, so X is
        // appended to give firstX. The tick before it is needed because text input is fed directly
        // here, not through Key.
        engine.FeedTextInput(String("X"));
        Key(Escape);
        EXPECT_EQ(log, (Log { "result 0 firstX", "window below", "deleted" }));
    }
    log.clear();
    new TextPrompt("Name", "Give it a name", "abc", "", false, new TextRecorder(log));
    Key(Enter);
    EXPECT_EQ(log, (Log { "result 1 abc", "window below", "deleted" }));
}

// A main loop of the test's own, installed for the blocking forms: each pass ticks, runs the next
// scripted step (as an event handler would run) and draws, until a break or the engine stops.
class ScriptedLoop
{
public:
    std::vector<std::function<void()>> steps;
    // Index of the next step to run. A test that replaces steps must set it back to 0, or the new
    // script starts in the wrong place.
    size_t next = 0;

    // May be entered again from one of its own steps, when that step opens another blocking
    // dialog. Both runs share steps and next.
    void Run()
    {
        ui::Engine &engine = ui::Engine::Instance();
        while (engine.Running())
        {
            // The break is looked for here and again after the step, so that a dialog answered by
            // the step ends the loop before another draw.
            if (engine.TakeBreak())
                return;
            engine.Tick();
            // next is advanced before the step is called, so a step that re-enters Run continues
            // with the step after itself instead of repeating itself.
            if (next < steps.size())
                steps[next++]();
            else
            {
                // A script that never answers its dialog would otherwise loop for ever; stopping
                // the engine turns that into a failed test.
                ADD_FAILURE() << "the loop ran out of steps";
                engine.Exit();
            }
            if (engine.TakeBreak())
                return;
            engine.Draw();
        }
    }
};

TEST_F(DialogsTest, BlockingFormsReturnTheAnswer)
{
    ScriptedLoop loop;
    ui::SetMainLoop([&loop] { loop.Run(); });
    // Feeds the key without a tick of its own, because Run ticks before each step and the new
    // dialog therefore accepts input.
    auto key = [this](int k) { return [this, k] { engine.FeedKeyPress(k, 0, false, false, false, false); }; };
    auto idle = [] {};

    // The idle pass checks that the form keeps waiting while nothing has been answered.
    loop.steps = { idle, key(Enter) };
    EXPECT_TRUE(ConfirmPrompt::Blocking("Title", "Question?", "Yes"));
    loop.steps = { key(Escape) };
    loop.next = 0;
    EXPECT_FALSE(ConfirmPrompt::Blocking("Title", "Question?", "Yes"));
    EXPECT_EQ(engine.GetWindow(), &root);

    loop.steps = { key(Escape) };
    loop.next = 0;
    ErrorMessage::Blocking("Error", "went wrong");
    EXPECT_EQ(engine.GetWindow(), &root);
    // One step was used up, so the form returned on the first key and did not wait for more.
    EXPECT_EQ(loop.next, 1u);

    loop.steps = { [this] { engine.FeedTextInput(String("typed")); }, key(Enter) };
    loop.next = 0;
    EXPECT_EQ(TextPrompt::Blocking("Name", "?", "pre-", "", false).ToUtf8(), "pre-typed");
    loop.steps = { [this] { engine.FeedTextInput(String("typed")); }, key(Escape) };
    loop.next = 0;
    // Escape discards both the initial text and what was typed, whereas the callback form still
    // hands the text over with result 0.
    EXPECT_EQ(TextPrompt::Blocking("Name", "?", "pre-", "", false).ToUtf8(), "");
    EXPECT_EQ(engine.GetWindow(), &root);
}

TEST_F(DialogsTest, NestedBlockingPromptReturnsFirst)
{
    ScriptedLoop loop;
    ui::SetMainLoop([&loop] { loop.Run(); });
    auto key = [this](int k) { return [this, k] { engine.FeedKeyPress(k, 0, false, false, false, false); }; };
    // The first step runs inside the outer prompt's loop and starts an inner loop, which takes
    // Enter and returns. The outer loop then goes on with Escape. The break that ended the inner
    // loop must not end the outer one too, or the outer prompt would return before its own key.
    loop.steps = {
        [&] {
            const bool inner = ConfirmPrompt::Blocking("Inner", "?", "Yes");
            log.push_back(std::string("inner ") + (inner ? "yes" : "no"));
        },
        key(Enter),   // answers the inner prompt
        key(Escape),  // then the outer one
    };
    const bool outer = ConfirmPrompt::Blocking("Outer", "?", "Yes");
    log.push_back(std::string("outer ") + (outer ? "yes" : "no"));
    EXPECT_EQ(log, (Log { "inner yes", "outer no" }));
    EXPECT_EQ(engine.GetWindow(), &root);
}

TEST_F(DialogsTest, BlockingFormsReturnTheirInitialAnswerWhenTheProgramStops)
{
    // The unanswered dialog goes with the loop, so that the shutdown finds the window beneath current.
    ScriptedLoop loop;
    ui::SetMainLoop([&loop] { loop.Run(); });
    auto stop = [this] { engine.Exit(); };
    loop.steps = { stop };
    EXPECT_FALSE(ConfirmPrompt::Blocking("Title", "?", "Yes"));
    EXPECT_EQ(engine.GetWindow(), &root);
    // Run does nothing while the engine is stopped, so the engine must be started again before the
    // next form, or its step would never be played.
    engine.Begin(629, 424);
    loop.steps = { stop };
    loop.next = 0;
    // The result is not the text the box was opened with: an unanswered prompt counts as refused.
    EXPECT_EQ(TextPrompt::Blocking("Name", "?", "text", "", false).ToUtf8(), "");
    EXPECT_EQ(engine.GetWindow(), &root);
    engine.Begin(629, 424);
    loop.steps = { stop };
    loop.next = 0;
    ErrorMessage::Blocking("Error", "?");
    EXPECT_EQ(engine.GetWindow(), &root);
    engine.Begin(629, 424);

    // Without a main loop a blocking form returns at once, and leaves nothing behind either.
    ui::SetMainLoop(nullptr);
    // The engine was started again above, so this return comes from the absent main loop and not
    // from a stopped engine.
    EXPECT_FALSE(ConfirmPrompt::Blocking("Title", "?", "Yes"));
    EXPECT_EQ(engine.GetWindow(), &root);
}

// The frame every dialog draws: the window blanked with a one-pixel margin, a (200, 200, 200) outline.
TEST_F(DialogsTest, FrameOnTheSurface)
{
    // A background that is not black lets the zero pixel below prove that the dialog blanked its
    // own area.
    surface.FillRect(0, 0, 629, 424, 90, 0, 0, 255);
    auto *message = new ErrorMessage("Error", "x", nullptr);
    engine.Draw();
    const ui::Point p = message->position, s = message->size;
    EXPECT_EQ(At(p.x, p.y), 0xC8C8C8u);
    EXPECT_EQ(At(p.x + s.x - 1, p.y + s.y - 1), 0xC8C8C8u);
    // Just under the top outline and 40 pixels from the right edge, clear of the short title, so
    // only the blanked background is there.
    EXPECT_EQ(At(p.x + s.x - 40, p.y + 2), 0u);
    Key(Escape);
}
}

// The desktop's opener that cannot be run is told in a message; one that runs shows nothing.
TEST_F(DialogsTest, AnOpenerThatCannotBeRunIsToldInAMessage)
{
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/sablix-opener-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // Copied into a string because the setenv that follows may invalidate the pointer getenv
    // returned.
    const std::string path = std::getenv("PATH");
    // With an empty folder as the whole search path, xdg-open cannot be found even where it is
    // installed.
    setenv("PATH", folder, 1);
    ui::OpenInBrowser("https://example.org/");
    // Restored before the assertions, since a failed ASSERT leaves the test at once and later
    // tests would run with the wrong PATH.
    setenv("PATH", path.c_str(), 1);
    rmdir(folder);
    auto *message = Top<ErrorMessage>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(LabelAt(message, 0)->GetText().ToUtf8(), "Could not open the link");
    EXPECT_EQ(LabelAt(message, 1)->GetText().ToUtf8(), "The command xdg-open could not be run.");
    Key(Enter);
    engine.Tick();
    EXPECT_EQ(engine.GetWindow(), &root);

    ui::ShowDesktopProblem("Nothing went wrong", "");
    EXPECT_EQ(engine.GetWindow(), &root);
}
