// The tag editor against the fixture server, whose EditTag.json answers with ["sand", the tag].
#include <memory>

#include "OnlineScreenTest.h"
#include "save/SaveInfo.h"
#include "screens/ControllerCallback.h"
#include "screens/online/TagsController.h"
#include "screens/online/TagsView.h"
#include "ui/ErrorMessage.h"
#include "ui/Label.h"
#include "ui/Textbox.h"

using namespace screentest;

namespace
{
// Counts through a pointer to the fixture's integer, so the total survives the controller and adds
// up over several of them.
struct CountingCallback : ControllerCallback
{
    int *exits;
    explicit CountingCallback(int *exits_) : exits(exits_) {}
    void ControllerExit() override { ++*exits; }
};

class Tags : public OnlineScreen
{
protected:
    // The controller works on the fixture's own save through a pointer, which is how tests see an
    // edit in save.GetTags(). The view is fetched again on every call, so no pointer from an
    // earlier controller is used. Log in before calling this, because the buttons depend on the
    // user.
    void Open()
    {
        controller = std::make_unique<TagsController>(new CountingCallback(&exits), &save);
        view = controller->GetView();
        engine.PushWindow(view);
        engine.Tick();
    }
    // The view keeps labels and delete buttons in one list, so the cast picks out the labels and
    // leaves their order as it is.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (ui::Component *component : view->tags)
            if (auto *label = dynamic_cast<ui::Label *>(component))
                rows.push_back(label->GetText().ToUtf8());
        return rows;
    }
    // Entry n belongs to row n of Rows(). Fetch the buttons again after an edit, because the rows
    // are rebuilt from the reply.
    std::vector<ui::Button *> DeleteButtons()
    {
        std::vector<ui::Button *> buttons;
        for (ui::Component *component : view->tags)
            if (auto *button = dynamic_cast<ui::Button *>(component))
                buttons.push_back(button);
        return buttons;
    }
    void TypeTag(const std::string &text)
    {
        // Return goes to the focused component, so the box needs the focus first. SetText replaces
        // whatever an earlier attempt left there.
        view->SetFocus(view->tagInput);
        view->tagInput->SetText(ByteString(text).FromUtf8());
        Key(13);
    }
    // The error window's title and message, which it then dismisses.
    std::vector<std::string> TakeError()
    {
        auto *error = Current<ErrorMessage>();
        // An empty list makes the caller's comparison fail with a readable difference when no
        // error window is open.
        if (!error)
            return {};
        // The texts must be read before Answer, which closes the window they belong to.
        auto texts = Texts();
        Answer(true);
        return {texts.at(0), texts.at(1)};
    }

    // The ID and the owner's name are what the tests look for in the request and in the check for
    // delete buttons.
    SaveInfo save{77, 1, 2, 3, 4, 0, "owner", "Title", "Text", true, {"old1", "old2"}};
    int exits = 0;
    std::unique_ptr<TagsController> controller;
    TagsView *view = nullptr;
};
}

TEST_F(Tags, AddingSendsTheTagAndRebuildsTheRowsFromTheReply)
{
    LogIn("owner");
    Open();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"old1", "old2"}));
    EXPECT_TRUE(view->addButton->enabled);
    TypeTag("abcd");
    auto sent = Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, std::string(onlinetest::Api) + "/Browse/EditTag.json?Op=add&ID=77&Tag=abcd&Key=key-9");
    EXPECT_EQ(sent[0].Header("X-Auth-User-Id"), "42");
    // The reply replaces the old tags and is not added to them: "old1" and "old2" are gone. The
    // fixture answers with "sand" first, yet "abcd" leads here, so the tags end up in sorted
    // order.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"abcd", "sand"}));
    EXPECT_EQ(save.GetTags(), (std::vector<ByteString>{"abcd", "sand"}));
    EXPECT_TRUE(view->tagInput->GetText().empty());
    EXPECT_EQ(engine.GetWindow(), view);
    // The rows sit 16 pixels apart, a delete button beside each.
    ASSERT_EQ(DeleteButtons().size(), 2u);
    // The first row is at 37, so the second is at 53.
    EXPECT_EQ(DeleteButtons()[1]->position.y, 37 + 16);
    Ticks(1);
    // The successful add emptied the box, so this click submits an empty tag and is stopped before
    // sending.
    Click(view->addButton);
    EXPECT_TRUE(Requests().empty()) << "an empty box is too short";
    TakeError();
}

TEST_F(Tags, ShortTagsAndRefusalsShowTheirMessages)
{
    LogIn("owner");
    Open();
    struct Case
    {
        const char *mode, *tag;
        bool sent;
        std::string title, message;
        // Whether the text stays in the box. A tag that is too short stays for correction, while
        // one the server refused is cleared.
        bool kept;
    };
    const std::vector<Case> cases{
        {"success", "abc", false, "Tag not long enough", "Must be at least 4 letters", true},
        // three code points in four bytes
        {"success", "ab\xc3\xa9", false, "Tag not long enough", "Must be at least 4 letters", true},
        {"status0", "abcd", true, "Could not add tag", "Fixture refused", false},
        {"status500", "abcde", true, "Could not add tag", "HTTP Error 500: Internal Server Error", false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.tag);
        Mode(c.mode);
        TypeTag(c.tag);
        EXPECT_EQ(Requests("EditTag").size(), c.sent ? 1u : 0u);
        EXPECT_EQ(TakeError(), (std::vector<std::string>{c.title, c.message}));
        EXPECT_EQ(view->tagInput->GetText().ToUtf8(), c.kept ? c.tag : "");
        // No case changes the tags, which is why a single open editor can serve the whole table.
        EXPECT_EQ(Rows(), (std::vector<std::string>{"old1", "old2"}));
    }
}

TEST_F(Tags, NobodyLoggedInHasAddDisabledButReturnStillTries)
{
    Open();
    EXPECT_FALSE(view->addButton->enabled);
    // Return does not go through the disabled button. The missing login is reported without a
    // request, and the box is cleared just as after a refusal by the server.
    TypeTag("abcd");
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(TakeError(), (std::vector<std::string>{"Could not add tag", "Not authenticated"}));
    EXPECT_TRUE(view->tagInput->GetText().empty());
}

TEST_F(Tags, DeleteButtonsOnlyForTheOwnerAndModerators)
{
    struct Case
    {
        ByteString name;
        int id;
        UserElevation elevation;
        size_t buttons;
    };
    // Buttons appear for an exact match with the owner's name or for a raised elevation. "Owner"
    // differs in case and gets none, and neither does the empty name with ID 0.
    const std::vector<Case> cases{
        {"owner", 42, ElevationNone, 2}, {"admin", 43, ElevationAdmin, 2}, {"mod", 44, ElevationModerator, 2},
        {"other", 45, ElevationNone, 0}, {"Owner", 46, ElevationNone, 0},  {"", 0, ElevationNone, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        LogIn(c.name, c.id, c.elevation);
        Open();
        EXPECT_EQ(DeleteButtons().size(), c.buttons);
        // Ends this editor before the next user logs in, so that each round builds its rows for
        // its own user.
        controller.reset();
    }
}

TEST_F(Tags, DeletingSendsTheRowsTagAndReportsARefusal)
{
    LogIn("mod", 44, ElevationModerator);
    Open();
    Click(DeleteButtons().at(1));
    auto sent = Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, std::string(onlinetest::Api) + "/Browse/EditTag.json?Op=delete&ID=77&Tag=old2&Key=key-9");
    // The fixture echoes the tag even for a delete, so "old2" is still listed and "old1" is not.
    // The rows therefore follow the server's reply and not a local removal.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"old2", "sand"}));
    Ticks(1);
    Mode("status0");
    Click(DeleteButtons().at(0));
    EXPECT_EQ(TakeError(), (std::vector<std::string>{"Could not remove tag", "Fixture refused"}));
    // A refused delete leaves the rows as the previous reply made them.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"old2", "sand"}));
}

TEST_F(Tags, CloseAndEscapeBothEndTheEditorAndRunTheCallback)
{
    Open();
    Click(view->closeButton);
    EXPECT_EQ(engine.GetWindow(), &root);
    EXPECT_TRUE(controller->HasExited);
    // The count is read while the controller still exists, so the callback runs on closing and
    // does not wait for the destructor. The second round expects 2 because the counter is not
    // reset.
    EXPECT_EQ(exits, 1);
    controller.reset();
    Open();
    Key(27);
    EXPECT_EQ(engine.GetWindow(), &root);
    EXPECT_TRUE(controller->HasExited);
    EXPECT_EQ(exits, 2);
}
