/*
 * Declares a window that stands between a model, which calls the Notify methods when its state
 * changes, and a controller, which receives what the user does. Widgets are reached through plain
 * pointers, some of which are replaced while the window is open, so they should be fetched again
 * after a notification. The comment input's layout spans several fields: the text methods set a
 * target rectangle and OnTick moves the box there.
 */
#pragma once
// The save preview window: the save's picture, vote bar, title, byline, view count, description and the
// Open / Fav / Report / Open in browser row on the left; the comment list with its page turns and the
// comment input on the right; the save ID box and the page number below the window.
#include <set>
#include <vector>

#include "core/ImageBuffer.h"
#include "core/String.h"
#include "ui/AvatarButton.h"
#include "ui/Textbox.h"
#include "ui/Window.h"

class PreviewController;
class PreviewModel;

namespace ui
{
class Button;
class CopyTextButton;
class Label;
class ScrollPanel;
}

class PreviewView : public ui::Window
{
public:
    static constexpr int Width = 516;
    static constexpr int Height = 342;

    // Opens the profile of whichever avatar was clicked. It takes the name from the sender, so the
    // author's picture and those in the comments can share it.
    class AvatarAction : public ui::AvatarButtonAction
    {
    public:
        void OnAction(ui::AvatarButton *sender) override;
    };
    class AutoCommentSizeAction : public ui::TextboxAction
    {
    public:
        explicit AutoCommentSizeAction(PreviewView *view_) : view(view_) {}
        void OnTextChanged(ui::Textbox *sender) override;

    private:
        PreviewView *view;
    };

    PreviewView();
    ~PreviewView() override;
    void AttachController(PreviewController *controller);

    // Each of these reads the complete state it shows from the model, so calling one again is
    // harmless and an observer added late can be brought up to date.
    void NotifySaveChanged(PreviewModel *model);
    void NotifyCommentsChanged(PreviewModel *model);
    void NotifyCommentsPageChanged(PreviewModel *model);
    void NotifyCommentBoxEnabledChanged(PreviewModel *model);
    void SaveLoadingError(String message);

    void DispatchDraw() override;
    void OnTick(float dt) override;
    void OnDraw() override;
    void OnCancelRequest(int source) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnMouseWheel(int x, int y, int delta) override;
    void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

    void ResizeCommentInput();
    void UpdateCommentNotice();
    void PostCommentFromInput();
    // Opens the report prompt.
    void OpenReportPrompt();

    // What tests and the program look at.
    ui::Button *GetOpenButton() const { return openSaveButton; }
    ui::Button *GetFavouriteButton() const { return favouriteButton; }
    ui::Button *GetReportButton() const { return reportSaveButton; }
    // This button, the input and the notice are recreated when the comment box is switched on or
    // off; the latter two are null while it is off.
    ui::Button *GetCommentActionButton() const { return commentActionButton; }
    ui::Textbox *GetCommentInput() const { return commentInput; }
    ui::Label *GetCommentNotice() const { return commentNotice; }
    ui::Label *GetTitleLabel() const { return titleLabel; }
    ui::Label *GetBylineLabel() const { return bylineLabel; }
    ui::Label *GetViewCountLabel() const { return viewCountLabel; }
    ui::Label *GetDescriptionLabel() const { return descriptionLabel; }
    ui::Label *GetPageNumberLabel() const { return pageNumberLabel; }
    ui::ScrollPanel *GetCommentList() const { return commentList; }
    const std::vector<ui::Component *> &GetCommentWidgets() const { return commentWidgets; }
    const ImageBuffer *GetSaveImage() const { return saveImage; }
    bool GetNoticeShown() const { return noticeShown; }
    int GetInputAreaHeight() const { return inputAreaHeight; }
    bool GetLoadFailed() const { return loadFailed; }
    const String &GetLoadFailureText() const { return loadFailureText; }

private:
    // Not owned: the destructor leaves it alone.
    PreviewController *controller = nullptr;
    // Owned, and null when there is nothing to show.
    ImageBuffer *saveImage = nullptr;
    ui::Button *openSaveButton = nullptr;
    ui::Button *webPageButton = nullptr;
    ui::Button *favouriteButton = nullptr;
    ui::Button *reportSaveButton = nullptr;
    ui::Button *commentActionButton = nullptr;
    ui::Textbox *commentInput = nullptr;
    ui::Label *commentNotice = nullptr;
    ui::Label *titleLabel = nullptr;
    ui::Label *bylineLabel = nullptr;
    ui::AvatarButton *authorAvatar = nullptr;
    ui::Label *pageNumberLabel = nullptr;
    ui::Label *descriptionLabel = nullptr;
    ui::Label *viewCountLabel = nullptr;
    ui::Label *copyHintLabel = nullptr;
    ui::Label *idCaptionLabel = nullptr;
    ui::CopyTextButton *copyIdButton = nullptr;
    ui::ScrollPanel *commentList = nullptr;
    std::vector<ui::Component *> commentWidgets;
    // The body labels among commentWidgets, kept apart for drawing the separators. They are freed
    // through that list only.
    std::vector<ui::Label *> commentBodies;
    int upVotes = 0;
    int downVotes = 0;
    bool viewerIsAuthor = false;
    bool loadFailed = false;
    String loadFailureText;
    bool avatarsShown = true;
    bool jumpToListEnd = false;
    int inputAreaHeight = 20;
    // In the order x, y, width, height; OnTick relies on index 2 being the width.
    float inputTarget[4] = { 0, 0, 0, 0 };
    // Says that a notice is wanted. The label's own visibility follows later, when the input has
    // made room for it.
    bool noticeShown = false;
    // Must be lower case, since they are searched for in lowered text.
    std::set<String> flaggedWords;
};
