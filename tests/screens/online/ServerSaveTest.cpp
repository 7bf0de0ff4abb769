// The upload dialog and the immediate re-upload against the fixture server: what the multipart holds
// (the save's author record read back from its data), the publish state and its confirmation, the
// heading, the checks before sending, and a refused upload that keeps the dialog.
#include <memory>

#include "OnlineScreenTest.h"
#include "save/GameSave.h"
#include "save/SaveInfo.h"
#include "core/ImageBuffer.h"
#include "screens/online/ServerSaveActivity.h"
#include "ui/Checkbox.h"
#include "ui/ConfirmPrompt.h"
#include "ui/ErrorMessage.h"
#include "ui/InformationMessage.h"
#include "ui/Label.h"
#include "ui/SaveIDMessage.h"
#include "ui/Textbox.h"

using namespace screentest;

namespace
{
// Holds what a callback reported, kept apart from the callback because that object is destroyed
// together with its dialog, before the test looks at the results.
struct Outcome
{
    std::vector<std::unique_ptr<SaveInfo>> uploaded;
    bool deleted = false;
};

// Only borrows the Outcome, which must therefore outlive it. The tests hand the callback over with
// a raw new and never delete it, so the flag set in its destructor shows that the activity
// released it.
struct RecordingCallback : ServerSaveActivity::SaveUploadedCallback
{
    Outcome *outcome;
    explicit RecordingCallback(Outcome *o) : outcome(o) {}
    ~RecordingCallback() override { outcome->deleted = true; }
    void SaveUploaded(SaveInfo save) override { outcome->uploaded.push_back(std::make_unique<SaveInfo>(save)); }
};

class Upload : public OnlineScreen
{
protected:
    // Builds a published or private save with a small paused game. The pause flag starts true so
    // that a test can see the dialog pick it up and then turn it off, and the ID of 55 differs
    // from the IDs in the fixture replies, so a mix-up would show.
    SaveInfo Record(const ByteString &author, bool published, int id = 55)
    {
        SaveInfo record(id, 1, 2, 3, 4, 0, author, "Old title", "Old text", published, {});
        auto game = std::make_unique<GameSave>(4, 4);
        game->paused = true;
        record.SetGameSave(std::move(game));
        return record;
    }
    // The returned pointer is borrowed. It dangles once the dialog has closed itself after a
    // successful upload or Escape, so tests stop using it from that point.
    ServerSaveActivity *OpenDialog(const ByteString &author, bool published)
    {
        auto *activity = new ServerSaveActivity(Record(author, published), new RecordingCallback(&outcome));
        engine.Tick();
        return activity;
    }
    // Taking the requests also removes them, so a later Requests() sees only what was sent since.
    // The count is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value, and the empty Sent keeps a failed count from indexing an empty vector.
    Sent TakeUpload()
    {
        auto sent = Requests("/Save.api");
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? Sent{} : sent[0];
    }
    // Indexes the multipart by part name. If a name occurred twice, the later part would win.
    static std::map<std::string, std::string> Parts(const Sent &sent)
    {
        std::map<std::string, std::string> parts;
        for (auto &[name, data] : sent.Parts())
            parts[name] = data;
        return parts;
    }
    static Json::Value Authors(const Sent &sent)
    {
        // The key joins the field name and the file name. The bytes are copied into a named string
        // because the map from Parts is a temporary that ends with this statement, while GameSave
        // reads through a pointer on the next line.
        std::string data = Parts(sent)["Data:save.bin"];
        GameSave read(data.data(), data.size());
        return read.authors;
    }
    void TearDown() override
    {
        // A dialog left open by a test goes with the engine's windows.
        while (engine.GetWindow() && engine.GetWindow() != &root)
        {
            // The pointer is taken first because the window must leave the engine before it is
            // deleted; otherwise the next GetWindow() would return freed memory. The loop ends
            // when the fixture's own root is on top again.
            ui::Window *top = engine.GetWindow();
            top->CloseIfCurrent();
            delete top;
        }
        OnlineScreen::TearDown();
    }

    // TearDown deletes leftover dialogs while this member still exists, so a callback destroyed
    // that late can still write its flag here.
    Outcome outcome;
};
}

TEST_F(Upload, TheDialogSendsTheFormAndShowsTheNewID)
{
    LogIn("sandy");
    ServerSaveActivity *dialog = OpenDialog("sandy", true);
    EXPECT_EQ(dialog->titleLabel->GetText().ToUtf8(), "Modify simulation properties:");
    EXPECT_TRUE(dialog->publishedCheckbox->checked);
    EXPECT_TRUE(dialog->pausedCheckbox->checked);
    EXPECT_TRUE(dialog->IsFocused(dialog->nameField));
    // The name field has the focus, so the text is appended and "Old title" becomes "Old title 2".
    // The name no longer matches the record, which switches the heading from modifying to
    // uploading.
    Type(" 2");
    EXPECT_EQ(dialog->titleLabel->GetText().ToUtf8(), "Upload new simulation:");
    dialog->SetFocus(dialog->descriptionField);
    // Emptied first because typing adds to the text already there. Of the 300 typed characters the
    // field then keeps 254.
    dialog->descriptionField->SetText(String());
    Type(std::string(300, 'd'));
    EXPECT_EQ(dialog->descriptionField->GetText().size(), 254u);
    Click(dialog->pausedCheckbox);
    // The reply has to be in place before Return, since that key press sends the request.
    CustomBody("OK 777");
    Key(13);

    Sent sent = TakeUpload();
    EXPECT_EQ(sent.target, std::string(onlinetest::Api) + "/Save.api");
    auto parts = Parts(sent);
    EXPECT_EQ(parts["Name"], "Old title 2");
    EXPECT_EQ(parts["Description"], std::string(254, 'd'));
    EXPECT_EQ(parts["Publish"], "Public");
    Json::Value authors = Authors(sent);
    // The record was opened with ID 55, yet the dialog writes 0 into the author data; the
    // immediate form tested below writes the real ID. isInt is checked as well as asInt because
    // asInt would also turn a JSON true into 1.
    EXPECT_EQ(authors["type"], "save");
    EXPECT_TRUE(authors["id"].isInt());
    EXPECT_EQ(authors["id"].asInt(), 0);
    EXPECT_TRUE(authors["published"].isInt());
    EXPECT_EQ(authors["published"].asInt(), 1);
    EXPECT_EQ(authors["username"], "sandy");
    EXPECT_EQ(authors["title"], "Old title 2");

    ASSERT_NE(Current<SaveIDMessage>(), nullptr);
    // The new ID is looked for as the caption of some button, so the test does not depend on that
    // button's place in the window.
    bool shown = false;
    for (int i = 0; i < engine.GetWindow()->ComponentCount(); ++i)
        if (auto *button = dynamic_cast<ui::Button *>(engine.GetWindow()->ComponentAt(i)))
            shown = shown || button->GetText().ToUtf8() == "777";
    EXPECT_TRUE(shown);
    ASSERT_EQ(outcome.uploaded.size(), 1u);
    EXPECT_EQ(outcome.uploaded[0]->GetID(), 777);
    // The record was paused, so this shows that the click on the checkbox reached the uploaded
    // game.
    EXPECT_FALSE(outcome.uploaded[0]->GetGameSave()->paused);
    EXPECT_TRUE(outcome.deleted) << "the dialog is gone after its event";
}

TEST_F(Upload, PublishStartsCheckedOnlyForTheAuthorOfAPublishedSave)
{
    struct Case
    {
        ByteString me, author;
        bool published, checked;
    };
    // The checkbox needs both a matching author and a published record, while the heading needs
    // only the author. The last row shows that names are compared with case: "Sandy" is somebody
    // else to "sandy".
    const std::vector<Case> cases{{"sandy", "sandy", true, true},
                                  {"sandy", "sandy", false, false},
                                  {"sandy", "other", true, false},
                                  {"sandy", "Sandy", true, false}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.author);
        LogIn(c.me);
        ServerSaveActivity *dialog = OpenDialog(c.author, c.published);
        EXPECT_EQ(dialog->publishedCheckbox->checked, c.checked);
        // A title equal to the record's keeps "Upload new" for anyone but the author.
        EXPECT_EQ(dialog->titleLabel->GetText().ToUtf8(),
                  c.me == c.author ? "Modify simulation properties:" : "Upload new simulation:");
        Key(27);
        EXPECT_EQ(engine.GetWindow(), &root);
        EXPECT_TRUE(outcome.deleted);
        // One Outcome serves all the rounds, so a flag left set would let the next round pass
        // without its callback being destroyed.
        outcome.deleted = false;
    }
    EXPECT_TRUE(Requests().empty());
}

TEST_F(Upload, PublishingSomeoneElsesSaveAsksFirst)
{
    LogIn("sandy");
    ServerSaveActivity *dialog = OpenDialog("other", true);
    // The box starts unchecked for another author's save, so it has to be set here for the
    // question to come up.
    dialog->publishedCheckbox->checked = true;
    Key(13);
    Ticks(1);
    ASSERT_NE(Current<ConfirmPrompt>(), nullptr);
    EXPECT_TRUE(Shows("This save was created by other, you're about to publish this under your own name; If "
                      "you haven't been given permission by the author to do so, please uncheck the publish "
                      "box, otherwise continue"));
    EXPECT_TRUE(Requests().empty());
    // Escape declines the question. The dialog must come back with nothing sent and, after two
    // ticks, with the focus on the name field.
    Key(27);
    EXPECT_EQ(engine.GetWindow(), dialog);
    Ticks(2);
    EXPECT_TRUE(dialog->IsFocused(dialog->nameField));
    EXPECT_TRUE(Requests().empty());

    CustomBody("OK 777");
    Key(13);
    Ticks(1);
    ASSERT_NE(Current<ConfirmPrompt>(), nullptr);
    Answer(true);
    Sent sent = TakeUpload();
    EXPECT_EQ(Parts(sent)["Publish"], "Public");
    EXPECT_EQ(Authors(sent)["username"], "sandy");
    EXPECT_NE(Current<SaveIDMessage>(), nullptr);
    EXPECT_TRUE(outcome.deleted);
}

// The box is left as it opened, unchecked, so Return sends at once. The uploaded save carries the
// logged-in user's name, not that of the record's author.
TEST_F(Upload, SomeoneElsesSaveUnpublishedGoesOutWithoutAQuestion)
{
    LogIn("sandy");
    OpenDialog("other", true);
    CustomBody("OK 778");
    Key(13);
    Sent sent = TakeUpload();
    EXPECT_EQ(Parts(sent)["Publish"], "Private");
    EXPECT_EQ(Authors(sent)["published"].asInt(), 0);
    ASSERT_EQ(outcome.uploaded.size(), 1u);
    EXPECT_EQ(outcome.uploaded[0]->GetUsername(), "sandy");
}

TEST_F(Upload, AnEmptyNameIsRefusedAndBlanksAreAName)
{
    LogIn("sandy");
    ServerSaveActivity *dialog = OpenDialog("sandy", false);
    dialog->nameField->SetText(String());
    Key(13);
    ASSERT_NE(Current<ErrorMessage>(), nullptr);
    EXPECT_TRUE(Shows("You must specify a save name."));
    EXPECT_TRUE(Requests().empty());
    Answer(true);
    ASSERT_EQ(engine.GetWindow(), dialog);
    // Three blanks pass the check and go out untrimmed; only a text of length zero is refused.
    dialog->nameField->SetText("   ");
    CustomBody("OK 9");
    Key(13);
    EXPECT_EQ(Parts(TakeUpload())["Name"], "   ");
}

TEST_F(Upload, ARefusedUploadKeepsTheDialogAndItsEdits)
{
    LogIn("sandy");
    ServerSaveActivity *dialog = OpenDialog("sandy", true);
    dialog->nameField->SetText("Edited");
    dialog->descriptionField->SetText("Long careful text");
    Mode("status0");
    Key(13);
    EXPECT_EQ(TakeUpload().target, std::string(onlinetest::Api) + "/Save.api");
    ASSERT_NE(Current<ErrorMessage>(), nullptr);
    EXPECT_TRUE(Shows("Upload failed with error:\nFixture refused"));
    Answer(true);
    ASSERT_EQ(engine.GetWindow(), dialog);
    EXPECT_EQ(dialog->nameField->GetText().ToUtf8(), "Edited");
    EXPECT_EQ(dialog->descriptionField->GetText().ToUtf8(), "Long careful text");
    // The record behind the dialog must survive the failure as well as the fields, since a second
    // attempt starts from it.
    EXPECT_EQ(dialog->GetSave().GetUsername(), "sandy");
    EXPECT_TRUE(outcome.uploaded.empty());
    EXPECT_FALSE(outcome.deleted);

    // Logged out (unpublished, so no question about the author): refused before sending.
    Client::Instance().SetAuthUser(User());
    dialog->publishedCheckbox->checked = false;
    // The server is still set to refuse, so the different message together with the empty request
    // list shows that the login check comes before any sending.
    Key(13);
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(Shows("Upload failed with error:\nNot authenticated"));
}

TEST_F(Upload, HelpAndRulesOpenAboveTheDialog)
{
    LogIn("sandy");
    ServerSaveActivity *dialog = OpenDialog("sandy", true);
    struct Case
    {
        // An index into the dialog's components. It depends on the order in which the dialog adds
        // them, so a component inserted earlier means changing the 8 and 9 below.
        int button;
        std::string title, start;
    };
    for (const Case &c : std::vector<Case>{{8, "Publishing Info", "In Sablix, one can save simulations"},
                                           {9, "Save Uploading Rules", "\boSection S: Social and Community"}})
    {
        Click(dialog->ComponentAt(c.button));
        Ticks(1);
        ASSERT_NE(Current<InformationMessage>(), nullptr);
        EXPECT_TRUE(Shows(c.title));
        EXPECT_TRUE(Shows(c.start));
        Answer(true);
        EXPECT_EQ(engine.GetWindow(), dialog);
    }
    const std::string rules = ServerSaveActivity::RulesText();
    // In these literals \b is the single backspace character, and the letter after it belongs to
    // the searched text too.
    for (const char *heading : {"\boSection S: Social and Community Rules", "\boSection G: In-Game Rules",
                                "\boSection R: Other", "\bt11. Do not stalk or harass any user.",
                                "\bt6. Image plotting is strictly prohibited."})
        EXPECT_NE(rules.find(heading), std::string::npos) << heading;
}

TEST_F(Upload, ThePreviewArrivesAndIsDrawnRightOfTheDivider)
{
    LogIn("sandy");
    ServerSaveActivity *dialog = OpenDialog("sandy", true);
    // The preview is not ready when the dialog opens, so the test waits for it. The ASSERT stops
    // the test before a null thumbnail is dereferenced.
    ASSERT_TRUE(Deliver([&] { return dialog->GetThumbnail() != nullptr; }));
    EXPECT_EQ(dialog->GetThumbnail()->width, 204);
    engine.Draw();
    const int x = dialog->position.x + 219, y = dialog->position.y + 100;
    // Pixels are stored row by row, hence y times the width plus x. Without the Draw call above,
    // the buffer would not show the dialog yet.
    EXPECT_EQ(surface.Data()[y * Graphics::Width + x], 0xFFFFFFu);
}

TEST_F(Upload, TheImmediateFormUploadsOnATaskWithTheSavesID)
{
    LogIn("sandy");
    CustomBody("OK 901");
    new ServerSaveActivity(Record("sandy", true, 55), true, new RecordingCallback(&outcome));
    EXPECT_TRUE(Shows("Saving to server..."));
    // The upload runs on a task, so its end is recognised by the destruction of the callback.
    ASSERT_TRUE(Deliver([&] { return outcome.deleted; }));
    EXPECT_EQ(engine.GetWindow(), &root);
    Json::Value authors = Authors(TakeUpload());
    EXPECT_EQ(authors["id"].asInt(), 55);
    EXPECT_EQ(authors["published"].asInt(), 1);
    ASSERT_EQ(outcome.uploaded.size(), 1u);
    // The reply names 901, but the immediate form keeps the ID the record already had.
    EXPECT_EQ(outcome.uploaded[0]->GetID(), 55);

    // Needed before the second run: a flag still true would end the next Deliver at once, and the
    // first upload would still be in the list.
    outcome = Outcome();
    Mode("status0");
    new ServerSaveActivity(Record("sandy", true, 55), true, new RecordingCallback(&outcome));
    ASSERT_TRUE(Deliver([&] { return outcome.deleted; }));
    ASSERT_NE(Current<ErrorMessage>(), nullptr);
    EXPECT_TRUE(Shows("Fixture refused"));
    EXPECT_TRUE(outcome.uploaded.empty());
}
