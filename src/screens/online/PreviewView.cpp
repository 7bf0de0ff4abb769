/*
 * Draws the save preview window and turns its clicks, keys and wheel movements into calls on the
 * controller. Data comes the other way: the model's notifications hand the view a model pointer,
 * and each handler reads the state afresh and updates or rebuilds the widgets that show it. OnTick
 * is the motor: it eases the comment input towards its target rectangle, lets the controller
 * update, and then reports a stored loading failure. Typing runs the notice check and then the
 * resize, which share noticeShown. AttachController has to run before the first tick or click,
 * because those use the controller without testing it.
 */
#include "screens/online/PreviewView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <memory>

#include "client/Client.h"
#include "save/GameSave.h"
#include "client/SaveComment.h"
#include "save/SaveInfo.h"
#include "core/Format.h"
#include "core/RandomGenerator.h"
#include "graphics/Graphics.h"
#include "rendering/SaveRenderer.h"
#include "screens/online/BoxedText.h"
#include "screens/online/PreviewController.h"
#include "screens/online/PreviewModel.h"
#include "ui/Button.h"
#include "ui/CopyTextButton.h"
#include "ui/Engine.h"
#include "ui/ErrorMessage.h"
#include "ui/Keys.h"
#include "ui/Label.h"
#include "ui/ScrollPanel.h"
#include "ui/TextPrompt.h"

namespace
{
constexpr int W = PreviewView::Width;
constexpr int H = PreviewView::Height;
constexpr int PictureWidth = 306;
constexpr int PictureHeight = 192;

// Adapts a callable to the button action interface, so that a button can be wired with a lambda.
// The lambdas here capture the view and read its controller only when clicked, which is why the
// constructor can wire buttons before a controller is attached.
class CallAction : public ui::ButtonAction
{
public:
    explicit CallAction(std::function<void()> call_) : call(std::move(call_)) {}
    void OnAction(ui::Button *) override { call(); }

private:
    std::function<void()> call;
};

// Passes the text of the report prompt on to the controller. It keeps a plain pointer, so the
// controller has to outlive the prompt.
class ReportPromptCallback : public TextDialogueCallback
{
public:
    explicit ReportPromptCallback(PreviewController *controller_) : controller(controller_) {}
    void OnResult(PromptResult result, String text) override
    {
        // Result 1 alone files the report; with any other result the typed text is dropped.
        if (result == 1)
            controller->FileReport(text);
    }

private:
    PreviewController *controller;
};

std::unique_ptr<ui::Button> LeftButton(ui::Point position, ui::Point size, String text, Icon icon,
                                       std::function<void()> call)
{
    auto button = std::make_unique<ui::Button>(position, size, std::move(text));
    button->SetIcon(icon);
    button->style.horizontalAlign = 0;
    button->style.verticalAlign = 1;
    button->SetAction(new CallAction(std::move(call)));
    return button;
}

std::unique_ptr<ui::Label> LeftLabel(ui::Point position, ui::Point size, String text = String())
{
    auto label = std::make_unique<ui::Label>(position, size, std::move(text));
    label->style.horizontalAlign = 0;
    label->style.verticalAlign = 1;
    return label;
}

// Gives 1, 0 or -1. For -3 the comparisons yield 0 - 1 = -1.
int StepSign(int value)
{
    return (value > 0) - (value < 0);
}

// A user ID of 0 stands for nobody being logged in.
bool LoggedIn()
{
    return Client::Instance().GetAuthUser().ID != 0;
}
}

void PreviewView::AvatarAction::OnAction(ui::AvatarButton *sender)
{
    // The author's avatar is first made with an empty name, before any record has arrived, so a
    // click on it then has to do nothing. The opener is a hook that may be unset.
    ByteString name = sender->GetUsername();
    if (!name.empty() && PreviewOpeners::Instance().openProfile)
        PreviewOpeners::Instance().openProfile(name);
}

void PreviewView::AutoCommentSizeAction::OnTextChanged(ui::Textbox *)
{
    // The notice goes first because the resize reads noticeShown. In the other order the layout
    // would follow the text as it was one change earlier.
    view->UpdateCommentNotice();
    view->ResizeCommentInput();
}

PreviewView::PreviewView() : ui::Window({ -1, -1 }, { W, H })
{
    // Read once per window: the positions below and the later comment layout both depend on it, so
    // it must not change while the window lives.
    avatarsShown = Client::Instance().GetPrefBool("ShowAvatars", true);

    favouriteButton =
        &Add(LeftButton({ 50, H - 19 }, { 51, 19 }, "Fav", 15, [this] { controller->ToggleFavourite(); }));
    favouriteButton->enabled = LoggedIn();
    reportSaveButton = &Add(LeftButton({ 100, H - 19 }, { 51, 19 }, "Report", 19, [this] { OpenReportPrompt(); }));
    reportSaveButton->enabled = LoggedIn();
    openSaveButton = &Add(LeftButton({ 0, H - 19 }, { 51, 19 }, "Open", 1, [this] { controller->RequestOpen(); }));
    webPageButton = &Add(LeftButton({ 199, H - 19 }, { 108, 19 }, "Open in browser", 1,
                                    [this] { controller->ShowInBrowser(); }));

    // With avatars, the text starts at x 39, just right of the 34 wide picture placed at x 4;
    // without them it moves to the left margin.
    titleLabel = &Add(LeftLabel({ avatarsShown ? 39 : 5, 196 }, { 100, 16 }));
    descriptionLabel = avatarsShown ? &Add<ui::Label>({ 5, 232 }, { 296, H - 253 })
                                    : &Add<ui::Label>({ 5, 230 }, { 296, H - 251 });
    descriptionLabel->SetWordWrap(true);
    descriptionLabel->style.horizontalAlign = 0;
    descriptionLabel->style.verticalAlign = 0;
    descriptionLabel->textColour = ui::Colour(180, 180, 180, 255);
    bylineLabel = &Add(LeftLabel({ avatarsShown ? 39 : 5, 211 }, { avatarsShown ? 180 : 200, 16 }));
    if (avatarsShown)
    {
        authorAvatar = &Add<ui::AvatarButton>({ 4, 196 }, { 34, 34 }, ByteString());
        authorAvatar->SetAction(new AvatarAction());
    }
    viewCountLabel = &Add(LeftLabel({ 226, 211 }, { 80, 16 }));
    viewCountLabel->style.horizontalAlign = 2;
    pageNumberLabel = &Add<ui::Label>({ 391, H + 1 }, { 70, 16 }, "Page 1 of 1");
    // The panel starts at y 1 and its height leaves room for the input area. OnTick later ties the
    // height to the input's top edge, which at rest gives the same 322.
    commentList = &Add<ui::ScrollPanel>({ 307, 1 }, { W - 308, H - inputAreaHeight });

    // Stems and words that earn a warning under the comment being typed. The trailing and the leading
    // space keep two of them from matching inside harmless words.
    for (const char *word : { "shit", "bitch", "dick ", "asshole", "fuck", "twat", " retard", "wanker", "bastard" })
        flaggedWords.insert(String(word));
}

PreviewView::~PreviewView()
{
    // RemoveComponent only takes a widget out of the window, so the delete has to follow it. Both
    // pointers may be null, as no comment box exists until the model has announced its state.
    for (ui::Component *widget : { static_cast<ui::Component *>(commentInput),
                                   static_cast<ui::Component *>(commentActionButton) })
        if (widget)
        {
            RemoveComponent(widget);
            delete widget;
        }
    delete saveImage;
}

// Call it once per view, as every call adds another set of widgets. It is separate from the
// constructor because the save ID comes from the controller.
void PreviewView::AttachController(PreviewController *controller_)
{
    controller = controller_;
    String hint = "Click the box below to copy the save ID";
    String id = IntToByteString(controller->GetSaveID()).WidenToString();
    int tw = Graphics::TextWidth(hint);
    int iw = Graphics::TextWidth(id);
    copyHintLabel = &Add<ui::Label>({ (W - tw - 20) / 2, H + 5 }, { tw + 20, 16 }, hint);
    copyHintLabel->textColour = ui::Colour(150, 150, 150, 255);
    // The ID box is centred by its text width and the caption ends just before it. With an ID 42
    // pixels wide, the box spans x 232 to 284 and the caption 190 to 230.
    idCaptionLabel = &Add<ui::Label>({ (W - iw - 20) / 2 - 37, H + 22 }, { 40, 16 }, "Save ID:");
    copyIdButton = &Add<ui::CopyTextButton>({ (W - iw - 10) / 2, H + 20 }, { iw + 10, 18 }, id, copyHintLabel);
}

void PreviewView::NotifySaveChanged(PreviewModel *model)
{
    SaveInfo *info = model->GetSaveInfo();
    // The old picture goes before anything else is decided, so neither a missing record nor a
    // failed rendering can leave the previous save's picture on screen.
    delete saveImage;
    saveImage = nullptr;
    if (!info)
    {
        upVotes = downVotes = 0;
        titleLabel->SetText(String());
        bylineLabel->SetText(String());
        descriptionLabel->SetText(String());
        favouriteButton->enabled = false;
        if (!model->GetCanOpen())
            openSaveButton->enabled = false;
        return;
    }
    upVotes = info->scoreUp;
    downVotes = info->scoreDown;
    SetLineText(titleLabel, info->name);

    // A save whose two dates are equal has not been changed since it was made, so its date is
    // labelled as the creation date.
    String dateWord = info->dateCreated == info->date ? "Created:" : "Updated:";
    String dateText = FormatShortDate(time_t(info->date)).WidenToString();
    String author = info->userName.FromUtf8(true);
    if (avatarsShown)
    {
        SetLineText(bylineLabel, String("\bw") + author + String(" \bg") + dateWord + String(" \bw") + dateText);
        // The button fetches its picture for the name it was made with, so a new name needs a new button.
        RemoveComponent(authorAvatar);
        delete authorAvatar;
        authorAvatar = &Add<ui::AvatarButton>({ 4, 196 }, { 34, 34 }, info->userName);
        authorAvatar->SetAction(new AvatarAction());
    }
    else
        SetLineText(bylineLabel, String("\bgAuthor:\bw ") + author + String(" \bg") + dateWord + String(" \bw") +
                                     dateText);

    User user = Client::Instance().GetAuthUser();
    // Kept for UpdateCommentNotice, which warns an author about asking for votes and others about
    // claims of theft. The ID test keeps a logged-out visitor from matching.
    viewerIsAuthor = user.ID != 0 && user.Username == info->userName;
    viewCountLabel->SetText(String("\bgViews:\bw ") + IntToByteString(info->views).WidenToString());
    SetBoxText(descriptionLabel, info->description);

    // A save that is already a favourite can be taken off the list whatever the login state;
    // adding one needs a user.
    if (info->favourite)
    {
        favouriteButton->enabled = true;
        favouriteButton->SetText("Unfav");
    }
    else
    {
        favouriteButton->SetText("Fav");
        if (user.ID)
            favouriteButton->enabled = true;
    }

    // A record can arrive before its parsed data is attached. There is no picture to render until
    // then, and the Open button is switched off only if the model says that the save cannot be
    // opened.
    if (GameSave *save = info->GetGameSave())
    {
        std::unique_ptr<ImageBuffer> picture = SaveRenderer::Ref().Render(save, false, true);
        if (picture && picture->pixels && picture->width > 0 && picture->height > 0)
        {
            int w = picture->width, h = picture->height;
            if (w != PictureWidth || h != PictureHeight)
            {
                // The smaller ratio keeps the proportions and fits both sides. A 612x192 picture
                // gives min(0.5, 1) = 0.5 and becomes 306x96; one of 153x96 is enlarged by 2 to
                // fill the frame.
                float scale = std::min(float(PictureWidth) / float(w), float(PictureHeight) / float(h));
                int nw = int(float(w) * scale), nh = int(float(h) * scale);
                std::unique_ptr<uint32_t[]> scaled = ResampleImage(picture->pixels.get(), w, h, nw, nh);
                if (scaled)
                    picture = std::make_unique<ImageBuffer>(std::move(scaled), nw, nh);
                else
                    picture.reset();
            }
        }
        else
            picture.reset();
        // Ownership passes to the raw member, which is freed at the next save notification or in
        // the destructor. It is null when rendering or scaling gave nothing, and OnDraw then
        // leaves the frame empty.
        saveImage = picture.release();
    }
    else if (!model->GetCanOpen())
        openSaveButton->enabled = false;
}

// Only stores the failure. OnTick shows it once the controller's update has returned, and then
// closes the window, so the notification itself neither blocks nor destroys anything.
void PreviewView::SaveLoadingError(String message)
{
    loadFailed = true;
    loadFailureText = std::move(message);
}

void PreviewView::OnDraw()
{
    Graphics &g = *ui::Engine::Instance().Surface();
    const int X = position.x, Y = position.y;
    g.ClearRect(X - 2, Y - 2, W + 4, H + 4);
    // Centres a picture smaller than the frame: one of 306x96 is drawn (192 - 96) / 2 + 1 = 49
    // pixels below the top.
    if (saveImage && saveImage->pixels)
        g.DrawImage(saveImage, X + (PictureWidth - saveImage->width) / 2 + 1,
                    Y + (PictureHeight - saveImage->height) / 2 + 1, 255);
    g.DrawRect(X, Y, PictureWidth + 1, PictureHeight + 1, 255, 255, 255, 100);
    g.DrawLine(X + PictureWidth, Y + 1, X + PictureWidth, Y + H - 2, 200, 200, 200, 255);

    if (upVotes || downVotes)
    {
        // Both bars share one scale, set by the larger count but by no less than 10, so that a few
        // votes do not fill a bar. With 4 up and 1 down the lengths are 20 and 5.
        int most = std::max(upVotes, downVotes);
        float b = float(std::max(most, 10));
        // The counts come from the service: a negative one (any int) would scale far outside the int
        // range, so the scaled lengths are kept to the bar's 0..50 before they become ints.
        float upLength, downLength;
        if (most < 50)
        {
            upLength = float(upVotes) * (50.0f / b);
            downLength = float(downVotes) * (50.0f / b);
        }
        else
        {
            // The same scale written as a division: 200 up and 50 down give 200 / 4 = 50 and 50 /
            // 4 = 12.5, cut to 12.
            upLength = float(upVotes) / (b * 0.02f);
            downLength = float(downVotes) / (b * 0.02f);
        }
        const int up = int(std::clamp(upLength, 0.0f, 50.0f));
        const int down = int(std::clamp(downLength, 0.0f, 50.0f));
        g.FillRect(X + 251, Y + 195, 53, 7, 0, 107, 10, 255);
        g.FillRect(X + 251, Y + 201, 53, 7, 107, 10, 0, 255);
        g.DrawRect(X + 251, Y + 195, 53, 7, 128, 128, 128, 255);
        g.DrawRect(X + 251, Y + 201, 53, 7, 128, 128, 128, 255);
        // The bars grow leftwards from a fixed right end at x 302, so a full 50 starts at 252,
        // just inside the frame.
        g.FillRect(X + 302 - up, Y + 197, up, 3, 57, 187, 57, 255);
        g.FillRect(X + 302 - down, Y + 203, down, 3, 187, 57, 57, 255);
    }
}

void PreviewView::DispatchDraw()
{
    // The window and its widgets are drawn first; the separators, the loading banner and the
    // border come afterwards so that they lie on top of them.
    ui::Window::DispatchDraw();
    Graphics &g = *ui::Engine::Instance().Surface();
    const int X = position.x, Y = position.y;
    for (ui::Label *body : commentBodies)
    {
        // Body positions are relative to the scrolled content, so the view offset is added to find
        // the line on screen. Lines outside the comment column are skipped, as these are drawn
        // straight to the surface and the panel does not clip them.
        int ly = body->position.y + commentList->ViewOffset().y + body->size.y + 4;
        if (ly > 0 && ly < H - inputAreaHeight)
            g.DrawLine(X + 307, Y + ly, X + W - 2, Y + ly, 255, 255, 255, 100);
    }
    if (controller && controller->GetOpenRequested())
    {
        g.FillRect(X + W / 2 - 101, Y + H / 2 - 26, 202, 52, 0, 0, 0, 210);
        g.DrawRect(X + W / 2 - 100, Y + H / 2 - 25, 200, 50, 255, 255, 255, 180);
        String loading = "Loading save...";
        g.DrawText(X + W / 2 - Graphics::TextWidth(loading) / 2, Y + H / 2 - 5, loading, 140, 140, 255, 255);
    }
    g.DrawRect(X, Y, W, H, 255, 255, 255, 255);
}

void PreviewView::OnTick(float)
{
    if (commentInput)
    {
        int *values[4] = { &commentInput->position.x, &commentInput->position.y, &commentInput->size.x,
                           &commentInput->size.y };
        for (int k = 0; k < 4; ++k)
        {
            int target = int(inputTarget[k]);
            int &value = *values[k];
            if (target == value)
                continue;
            // Moves a fifth of the remaining way each tick, so the motion slows as it arrives.
            // From 17 to 40 the first steps are 4 and 3. Under five pixels the division gives 0,
            // and a single pixel is used instead so that the target is reached.
            int step = (target - value) / 5;
            if (step == 0)
                step = StepSign(target - value);
            value += step;
            commentInput->RequestRelayout();
            // The text wraps to the current width, so each width step can change the number of
            // lines; the target height is measured again and the cursor placed anew.
            if (k == 2)
            {
                ResizeCommentInput();
                commentInput->UpdateCursorPosition();
            }
        }
        // The list begins at y 1, so this height makes it end exactly where the input begins, also
        // while the input is moving.
        commentList->size.y = commentInput->position.y - 1;
    }
    controller->Update();
    if (loadFailed)
    {
        // Cleared before the message goes up, so that one failure is reported once.
        loadFailed = false;
        ErrorMessage::Blocking("Error loading save", loadFailureText);
        controller->Exit();
    }
}

void PreviewView::OnCancelRequest(int)
{
    controller->Exit();
}

void PreviewView::OnKeyPress(int key, int, bool repeat, bool, bool, bool)
{
    if (repeat || !ui::IsEnterKey(key))
        return;
    // Enter opens the save except while the comment input has the focus, where it belongs to the
    // text being typed. Held-down repeats are dropped above.
    if (!commentInput || !IsFocused(commentInput))
        openSaveButton->DoAction();
}

void PreviewView::OpenReportPrompt()
{
    String message = "Things to consider when reporting:\n"
                     "\bw1)\bg When reporting stolen saves, please include the ID of the original save.\n"
                     "\bw2)\bg Do not ask for saves to be removed from front page unless they break the rules.\n"
                     "\bw3)\bg You may report saves for comments or tags too (including your own saves)";
    TextPrompt::Show("Report Save", message, String(), "[reason]", true,
                     std::make_unique<ReportPromptCallback>(controller));
}

// The comment column.

void PreviewView::NotifyCommentsChanged(PreviewModel *model)
{
    // Bodies also stand in commentWidgets, so this loop frees them too; commentBodies is then
    // merely cleared. Both lists must be emptied together, or DispatchDraw would read deleted
    // labels.
    for (ui::Component *widget : commentWidgets)
    {
        commentList->RemoveChild(widget);
        delete widget;
    }
    commentWidgets.clear();
    commentBodies.clear();
    commentList->innerSize = { 0, 0 };

    std::vector<SaveComment *> *comments = model->GetComments();
    // No list means that a page is not there yet. The panel stays empty, and a pending
    // jumpToListEnd is kept for the notification that brings the comments.
    if (!comments)
        return;
    const int x0 = avatarsShown ? 31 : 5;
    // Both layouts end at the same x: 31 + 171 and 5 + 197 are 202, within the 208 wide panel.
    const int columnWidth = avatarsShown ? W - 345 : W - 319;
    User user = Client::Instance().GetAuthUser();
    SaveInfo *info = model->GetSaveInfo();
    int e = 0;
    for (SaveComment *comment : *comments)
    {
        if (avatarsShown)
        {
            auto *avatar = new ui::AvatarButton({ 2, e + 7 }, { 26, 26 }, comment->Username);
            avatar->SetAction(new AvatarAction());
            commentList->AddChild(avatar);
            commentWidgets.push_back(avatar);
        }
        auto *name = new ui::Label({ x0, e + 3 }, { columnWidth, 16 });
        name->style.horizontalAlign = 0;
        name->style.verticalAlign = 2;
        SetLineText(name, comment->FormattedUsername.FromUtf8(true));
        // The viewer's own name is tested first, so authors see their own comments in yellow and
        // not in the red that marks the author for others.
        if (user.ID && comment->Username == user.Username)
            name->textColour = ui::Colour(255, 255, 100, 255);
        else if (info && comment->Username == info->userName)
            name->textColour = ui::Colour(255, 100, 100, 255);
        commentList->AddChild(name);
        commentWidgets.push_back(name);

        auto *text = new ui::Label({ x0, e + 21 }, { columnWidth, -1 }, comment->Comment);
        text->SetWordWrap(true);
        text->style.horizontalAlign = 0;
        text->style.verticalAlign = 0;
        text->textColour = ui::Colour(180, 180, 180, 255);
        commentList->AddChild(text);
        commentWidgets.push_back(text);
        commentBodies.push_back(text);
        // Here e is the top of the next entry. The body starts 21 below the top, so a body 12 high
        // moves e from 0 to 32 and puts the next name at 35. The height is read back from the
        // label, which was made with -1 and wraps its text.
        e += text->size.y + 20;
    }
    commentList->innerSize = { commentList->size.x, e + 4 };
    // Set when the reader scrolled back past the top: the earlier page opens at its end, where
    // reading continues upwards. It can only be done now, when the content height is known.
    if (jumpToListEnd)
    {
        jumpToListEnd = false;
        commentList->ScrollTo(e);
    }
}

void PreviewView::NotifyCommentsPageChanged(PreviewModel *model)
{
    pageNumberLabel->SetText(String("Page ") + IntToByteString(model->GetCommentsPageNum()).WidenToString() +
                             String(" of ") + IntToByteString(model->GetCommentsPageCount()).WidenToString());
}

void PreviewView::NotifyCommentBoxEnabledChanged(PreviewModel *model)
{
    // The old widgets are removed in either case and their pointers set to null, since the
    // logged-out layout makes only a button. The other methods take a null input or notice as the
    // sign that there is no comment box.
    for (ui::Component **widget : { reinterpret_cast<ui::Component **>(&commentInput),
                                    reinterpret_cast<ui::Component **>(&commentActionButton),
                                    reinterpret_cast<ui::Component **>(&commentNotice) })
        if (*widget)
        {
            RemoveComponent(*widget);
            delete *widget;
            *widget = nullptr;
        }
    if (model->GetCommentBoxEnabled())
    {
        // The targets equal the rectangle that the input is created with, so OnTick has nothing to
        // move until the text needs more room.
        inputTarget[0] = 310;
        inputTarget[1] = H - 19;
        inputTarget[2] = W - 354;
        inputTarget[3] = 17;
        commentInput = &Add<ui::Textbox>({ 310, H - 19 }, { W - 354, 17 }, String(), "Add Comment");
        commentInput->style.horizontalAlign = 0;
        commentInput->SetWordWrap(true);
        commentInput->SetInputFilter(ui::Textbox::MultiLineAscii);
        commentInput->SetTextChangedAction(new AutoCommentSizeAction(this));
        commentActionButton = &Add<ui::Button>({ W - 40, H - 19 }, { 40, 19 }, "Submit");
        commentActionButton->SetAction(new CallAction([this] { PostCommentFromInput(); }));
        commentNotice = &Add(LeftLabel({ 310, H - 19 }, { W - 354, 16 }, "If you see this it is a bug"));
        commentNotice->textColour = ui::Colour(255, 0, 0, 255);
        commentNotice->visible = false;
    }
    else
    {
        commentActionButton = &Add<ui::Button>({ 306, H - 19 }, { W - 306, 19 }, "Login to comment");
        commentActionButton->SetAction(new CallAction([this] { controller->ShowLogin(); }));
    }
}

void PreviewView::ResizeCommentInput()
{
    if (!commentInput)
        return;
    String text = commentInput->GetText();
    int tw = Graphics::TextWidth(text);
    // The one-line layout holds while no notice is wanted and the text is narrower than 148
    // pixels, from tw + 14 < 162. There the input shares its row with the Submit button.
    if (!noticeShown && tw + 14 < W - 354)
    {
        inputAreaHeight = 20;
        commentInput->style.verticalAlign = 1;
        inputTarget[0] = 310;
        inputTarget[1] = H - 19;
        inputTarget[2] = W - 354;
        inputTarget[3] = 17;
        // The notice occupies the same row as the one-line input, so it has to go before the input
        // moves back down.
        if (commentNotice && commentNotice->visible)
            commentNotice->visible = false;
        return;
    }
    commentInput->style.verticalAlign = 0;
    const ui::ComponentStyle &style = commentInput->style;
    // Measured at the width the box has now, not at its target width, which is why OnTick calls
    // this again after each width step.
    int n = Graphics::WrappedTextHeight(text, commentInput->size.x - style.paddingLeft - style.paddingRight) +
            style.paddingTop + style.paddingBottom;
    inputAreaHeight = n + 24;
    // The tall box sits above the button row and can use the column's width. For n = 30 it starts
    // at 289 and is 32 high, ending at 321, two pixels above the button; the input area becomes
    // 54.
    inputTarget[0] = 310;
    inputTarget[1] = float(H - n - 23);
    inputTarget[2] = W - 314;
    inputTarget[3] = float(n + 2);
    // The notice waits until the box has moved up enough to clear its row: the bottom edge must be
    // above 328, while the one-line box ends at 340.
    if (noticeShown && commentNotice && !commentNotice->visible &&
        commentInput->size.y + commentInput->position.y < H - 14)
        commentNotice->visible = true;
}

// Picks the notice by the first rule that matches: theft claims on someone else's save, then vote
// requests on one's own, then flagged words. It only sets the text and noticeShown;
// ResizeCommentInput makes the label visible.
void PreviewView::UpdateCommentNotice()
{
    if (!commentNotice)
        return;
    String s = commentInput ? commentInput->GetText() : String();
    for (char32_t &c : s)
        if (c <= 127)
            c = char32_t(std::tolower(int(c)));
    auto contains = [&s](const char *word) { return s.find(String(word)) != String::npos; };
    auto pick = [this](const char *odd, const char *even) {
        commentNotice->SetText((RandomSource().Next32() & 1) ? odd : even);
        noticeShown = true;
    };
    if (!viewerIsAuthor && (contains("stolen") || contains("copied")))
    {
        // The wording is drawn at random only when no notice is up; otherwise it would flicker
        // between the two with every key typed.
        if (!noticeShown)
            pick("Stolen? Report the save instead", "Please report stolen saves");
        return;
    }
    if (viewerIsAuthor && contains("vote"))
    {
        commentNotice->SetText("Do not ask for votes");
        noticeShown = true;
        return;
    }
    for (const String &word : flaggedWords)
        if (s.find(word) != String::npos)
        {
            if (!noticeShown)
                pick("Please do not swear", "Bad language may be deleted");
            return;
        }
    noticeShown = false;
    commentNotice->visible = false;
}

void PreviewView::PostCommentFromInput()
{
    if (!commentInput)
        return;
    // The text is held here while the box is emptied for the submission, so that a refused comment
    // can be put back for another try.
    String text = commentInput->GetText();
    commentActionButton->enabled = false;
    commentInput->SetText(String());
    commentInput->SetPlaceholder("Submitting comment");
    SetFocus(nullptr);
    bool ok = controller->PostComment(text);
    if (!ok)
        commentInput->SetText(text);
    commentInput->SetPlaceholder("Add comment");
    commentActionButton->enabled = true;
    // The box may now be empty or full again, so its layout is worked out from the final text.
    ResizeCommentInput();
}

void PreviewView::OnMouseUp(int x, int, int)
{
    // Only releases from five pixels before the list's right edge onwards count, which is x 510 in
    // the window; a click on the comments themselves never turns the page.
    if (x < position.x + commentList->position.x + commentList->size.x - 5)
        return;
    if (commentList->ScrollEdgeState() == 1)
        controller->NextCommentPage();
    if (commentList->ScrollEdgeState() == -1 && controller->PrevCommentPage())
        jumpToListEnd = true;
}

void PreviewView::OnMouseWheel(int, int, int delta)
{
    // Turning the wheel further at the end of the list asks for the next page, and at its top for
    // the previous one. The jump is requested only if the controller accepted the step back;
    // otherwise it would hit an unrelated later refresh.
    if (delta < 0 && commentList->ScrollEdgeState() == 1)
        controller->NextCommentPage();
    else if (delta > 0 && commentList->ScrollEdgeState() == -1 && controller->PrevCommentPage())
        jumpToListEnd = true;
}
