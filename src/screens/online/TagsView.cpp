/*
 * Shows the tag window and turns its clicks and the Enter key into calls on the controller. Adding
 * or removing a tag does not touch the rows directly: the model's notification makes
 * NotifyTagsChanged take out all rows and build new ones from the save's list. The controller
 * pointer must be set before a button or Enter is used.
 */
#include "screens/online/TagsView.h"

#include "client/Client.h"
#include "save/SaveInfo.h"
#include "graphics/Graphics.h"
#include "screens/online/TagsController.h"
#include "screens/online/TagsModel.h"
#include "screens/online/TagsModelException.h"
#include "ui/Button.h"
#include "ui/ErrorMessage.h"
#include "ui/Keys.h"
#include "ui/Label.h"
#include "ui/Textbox.h"

namespace
{
class CloseAction : public ui::ButtonAction
{
public:
    explicit CloseAction(TagsView *view_) : view(view_) {}
    // The controller is looked up at the click, because it is assigned only after the view, and
    // this action with it, has been built.
    void OnAction(ui::Button *) override { view->controller->Exit(); }

private:
    TagsView *view;
};

class AddTagAction : public ui::ButtonAction
{
public:
    explicit AddTagAction(TagsView *view_) : view(view_) {}
    void OnAction(ui::Button *) override { view->AddTag(); }

private:
    TagsView *view;
};

class DeleteTagAction : public ui::ButtonAction
{
public:
    DeleteTagAction(TagsView *view_, ByteString tag_) : view(view_), tag(std::move(tag_)) {}
    void OnAction(ui::Button *) override
    {
        try
        {
            // On success the rows are already rebuilt when this returns: this button has left the
            // window and lives on in the view's retired list. On refusal the rows stay unchanged.
            view->controller->RemoveTag(tag);
        }
        catch (const TagsModelException &error)
        {
            ErrorMessage::Show("Could not remove tag", ByteString(error.what()).FromUtf8());
        }
    }

private:
    TagsView *view;
    ByteString tag;
};
}

TagsView::TagsView() : ui::Window(ui::Point(-1, -1), ui::Point(195, 250))
{
    closeButton = &Add<ui::Button>(ui::Point(0, size.y - 16), ui::Point(195, 16), "Close");
    closeButton->style.horizontalAlign = 0;
    closeButton->style.verticalAlign = 1;
    closeButton->SetAction(new CloseAction(this));
    SetCancelButton(closeButton);

    tagInput = &Add<ui::Textbox>(ui::Point(8, size.y - 40), ui::Point(135, 16), String(), "[new tag]");
    tagInput->style.icon = 6;
    tagInput->style.horizontalAlign = 0;
    tagInput->style.verticalAlign = 1;

    // Runs from 8 + 135 + 4 = 147 to 187, leaving the same 8 pixels at the right edge as the box
    // has at the left.
    addButton = &Add<ui::Button>(ui::Point(tagInput->position.x + tagInput->size.x + 4, size.y - 40),
                                 ui::Point(40, 16), "Add");
    addButton->style.icon = 18;
    addButton->style.horizontalAlign = 0;
    addButton->style.verticalAlign = 1;
    addButton->SetAction(new AddTagAction(this));
    addButton->enabled = Client::Instance().GetAuthUser().ID != 0;

    titleLabel = &Add<ui::Label>(ui::Point(5, 5), ui::Point(185, 28),
                                 "Manage tags:    \bgTags are only to \nbe used to improve search results");
    titleLabel->style.horizontalAlign = 0;
    titleLabel->style.verticalAlign = 0;
    titleLabel->SetWordWrap(true);
}

void TagsView::NotifyTagsChanged(TagsModel *sender)
{
    // A delete button may be running its own action right now: old rows live until the next tick.
    for (ui::Component *component : tags)
    {
        RemoveComponent(component);
        retired.emplace_back(component);
    }
    tags.clear();
    SaveInfo *save = sender->GetSave();
    if (!save)
        return;
    const User user = Client::Instance().GetAuthUser();
    const std::vector<ByteString> saveTags = save->GetTags();
    for (size_t k = 0; k < saveTags.size(); ++k)
    {
        // Rows are 16 pixels apart: the third tag (k = 2) gets 32, so its label is at y 67 and its
        // 12 pixel high button at 69, centred in the row.
        const int row = int(k) * 16;
        auto *label = &Add<ui::Label>(ui::Point(35, 35 + row), ui::Point(120, 16), saveTags[k].FromUtf8());
        label->style.horizontalAlign = 0;
        label->style.verticalAlign = 1;
        tags.push_back(label);
        // Nobody logged in has an empty name, which no save's author has.
        const bool mayRemove = (user.ID != 0 && user.Username == save->GetUsername()) ||
                               user.Elevation == ElevationAdmin || user.Elevation == ElevationModerator;
        if (mayRemove)
        {
            auto *remove = &Add<ui::Button>(ui::Point(15, 37 + row), ui::Point(11, 12));
            remove->style.icon = 17;
            remove->style.horizontalAlign = 1;
            remove->style.verticalAlign = 1;
            remove->style.paddingTop += 2;
            remove->style.borderTop = remove->style.borderRight = remove->style.borderBottom =
                remove->style.borderLeft = 0;
            // The action takes its own copy of the tag, since saveTags is gone by the time the
            // button is pressed.
            remove->SetAction(new DeleteTagAction(this, saveTags[k]));
            tags.push_back(remove);
        }
    }
}

void TagsView::AddTag()
{
    const String tag = tagInput->GetText();
    // Counted before the conversion to UTF-8, so three accented letters are refused although they
    // take six bytes. The early return keeps the typed text for correction.
    if (tag.size() < 4)
    {
        ErrorMessage::Show("Tag not long enough", "Must be at least 4 letters");
        return;
    }
    try
    {
        controller->AddTag(tag.ToUtf8());
    }
    catch (const TagsModelException &error)
    {
        ErrorMessage::Show("Could not add tag", ByteString(error.what()).FromUtf8());
    }
    tagInput->SetText(String());
}

void TagsView::OnTick(float)
{
    retired.clear();
}

void TagsView::OnDraw()
{
    Graphics *g = Surface();
    // Cleared from two pixels outside the frame, and before the frame is drawn, which it would
    // otherwise erase.
    g->ClearRect(position.x - 2, position.y - 2, size.x + 3, size.y + 3);
    g->DrawRect(position.x, position.y, size.x, size.y, 255, 255, 255, 255);
}

void TagsView::OnKeyPress(int key, int, bool repeat, bool, bool, bool)
{
    // Repeats are ignored so that holding Enter does not send one request after another.
    if (!repeat && ui::IsEnterKey(key) && IsFocused(tagInput))
        AddTag();
}
