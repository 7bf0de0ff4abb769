/*
 * Shows a save, online or from a file, as a thumbnail with its name, and turns clicks into calls
 * on one callback object. The constructors prepare the name, and for a SaveInfo the score glyphs
 * and vote bar lengths, so Draw only places them. Tick asks the installed picture source for the
 * thumbnail, which arrives later through ThumbnailArrived. Mouse movement sets hover flags that
 * Draw uses for highlights and the release handler for choosing the action; the context menu
 * reaches the same actions by item id.
 */
#include "ui/SaveButton.h"

#include <algorithm>

#include "save/GameSave.h"
#include "save/SaveFile.h"
#include "save/SaveInfo.h"
#include "core/StringBuilder.h"
#include "graphics/Graphics.h"
#include "ui/ContextMenu.h"
#include "ui/PictureSource.h"

namespace ui
{
void SaveButtonAction::OnAction(SaveButton *)
{
}

void SaveButtonAction::OnAltAction(SaveButton *)
{
}

void SaveButtonAction::OnAltAction2(SaveButton *)
{
}

void SaveButtonAction::OnSelectionChanged(SaveButton *)
{
}

SaveButtonAction::~SaveButtonAction() = default;

namespace
{
// The score's digits in the icon font, and the frame's code points.
constexpr char32_t digitShift = 0xDFFF;
constexpr char32_t frameStart = 0xE03B, frameMiddle = 0xE03C, frameEnd1 = 0xE039, frameEnd2 = 0xE03A;
constexpr char32_t frameLayerShift = 14;
constexpr char32_t historyGlyph = 0xE026, lockGlyph = 0xE04D, lockGlyph2 = 0xE04E;

// A bar's length in pixels from its scaled count: one less than the whole part. Counts of 0 up to the
// larger one scale to 0..33; a negative count (which the service should never send, but may) would
// scale far below the int range, and draws nothing instead.
int BarLength(float scaled)
{
    return int(std::clamp(scaled, 0.0f, 34.0f)) - 1;
}
}

SaveButton::SaveButton(Point position_, Point size_, SaveInfo *save_) : Component(position_, size_), save(save_)
{
    if (!save)
        return;
    name = save->GetName();
    CutName();

    // The counts come from the service and may be anything an int holds, negative ones too: the score
    // is formed in 64 bits, and the bars are kept to the lengths that real counts give.
    const int scoreUp = save->GetScoreUp(), scoreDown = save->GetScoreDown();
    StringBuilder score;
    score << (static_cast<long long>(scoreUp) - scoreDown);
    // '7' (0x37) becomes 0xE036; a minus sign is not shifted.
    for (char32_t c : score.Build())
        votesString.push_back(c == U'-' ? c : char32_t(c + digitShift));
    // One middle piece for each character after the first: a score of 12 gives start, middle and
    // two end pieces. The string holds at least one digit, so size() - 1 cannot wrap.
    votesBackground.push_back(frameStart);
    votesBackground.append(votesString.size() - 1, frameMiddle);
    votesBackground.push_back(frameEnd1);
    votesBackground.push_back(frameEnd2);
    for (char32_t c : votesBackground)
        votesBackground2.push_back(c - frameLayerShift);

    int most = std::max(scoreUp, scoreDown);
    if (most > 33)
    {
        // The larger count is brought to 33 and the other keeps its proportion: 66 up and 33 down
        // give scale 2, then 33 and 16.5, so lengths 32 and 15.
        float scale = float(most) * (1.0f / 33.0f);
        voteBarHeightUp = BarLength(float(scoreUp) / scale);
        voteBarHeightDown = BarLength(float(scoreDown) / scale);
    }
    else if (most >= 1)
    {
        // Counts up to 7 are damped, so a few votes do not fill the bar: 3 up and 1 down give 33 /
        // 3 / 5 = 2.2, then 6.6 and 2.2, so lengths 5 and 1. If no count is positive, neither
        // branch runs.
        float scale = 33.0f / float(most);
        if (most <= 7)
            scale /= float(8 - most);
        voteBarHeightUp = BarLength(float(scoreUp) * scale);
        voteBarHeightDown = BarLength(float(scoreDown) * scale);
    }
}

SaveButton::SaveButton(Point position_, Point size_, SaveFile *file_) : Component(position_, size_), file(file_)
{
    if (!file)
        return;
    name = file->GetDisplayName();
    CutName();
}

// The request's delivery captures this, so it must be cancelled before the button is gone.
SaveButton::~SaveButton()
{
    // A thumbnail still on its way is freed by its source from now on.
    thumbnailRequest.reset();
}

void SaveButton::CutName()
{
    if (Graphics::TextWidth(name) > size.x)
    {
        // The cut falls 22 pixels short of the width, leaving room for the dots. The max keeps a
        // negative index from turning into a huge size_t, which would keep the whole name.
        name = name.substr(0, size_t(std::max(0, Graphics::CharIndexAtPosition(name, size.x - 22))));
        name += String("...");
    }
}

Point SaveButton::ThumbnailBoxSize() const
{
    // 25 pixels of height stay free for the text lines, and the box keeps the ratio 612 to 384: a
    // height of 121 gives scale 0.25 and a box of 153 by 96.
    float scale = float(size.y - 25) * (1.0f / 384.0f);
    return Point(int(612.0f * scale), int(384.0f * scale));
}

void SaveButton::Tick(float)
{
    // One request at a time: the flag stays set until a picture arrives, so a request that
    // delivers nothing is not repeated. With no source installed the flag stays clear, and the
    // next tick looks again.
    if (thumbnail || thumbnailRequested)
        return;
    PictureSource *source = InstalledPictureSource();
    if (!source)
        return;
    Point box = ThumbnailBoxSize();
    auto arrived = [this](std::unique_ptr<ImageBuffer> picture) { ThumbnailArrived(std::move(picture)); };
    if (save && save->GetGameSave())
    {
        thumbnailRequested = true;
        thumbnailRequest = source->RenderedSave(*save->GetGameSave(), true, true, box, arrived);
    }
    else if (save && save->GetID())
    {
        thumbnailRequested = true;
        thumbnailRequest = source->SaveThumbnail(save->GetID(), save->GetVersion(), box, arrived);
    }
    else if (file && file->GetGameSave())
    {
        thumbnailRequested = true;
        thumbnailRequest = source->RenderedSave(*file->GetGameSave(), true, false, box, arrived);
    }
}

void SaveButton::ThumbnailArrived(std::unique_ptr<ImageBuffer> picture)
{
    if (!picture)
        return;
    // thumbnailRequest is left alone, because a request must not be dropped inside its own
    // delivery. From here on the thumbnail itself keeps Tick from asking again.
    thumbnail = std::move(picture);
    thumbnailRequested = false;
}

void SaveButton::Draw(Point screenPosition)
{
    Component::Draw(screenPosition);
    Graphics *g = Surface();
    const int x0 = screenPosition.x, y0 = screenPosition.y, W = size.x, H = size.y;
    Point box = ThumbnailBoxSize();
    const int bw = box.x, bh = box.y;
    const bool online = save && save->GetID() != 0;

    if (selected && selectable)
        g->FillRect(x0, y0, W, H, 100, 170, 255, 100);
    // An online save moves 3 pixels left to make room for the vote bar, whose 7-pixel frame starts
    // on the picture frame's last column.
    const int bx = x0 + (W - bw) / 2 - (online ? 3 : 0);
    const int by = y0 + (H - 21 - bh) / 2;
    if (thumbnail)
        g->DrawImage(thumbnail.get(), bx, by, 255);
    else if (file && !file->GetGameSave())
    {
        String error("Error loading save");
        g->DrawText(x0 + (W - Graphics::TextWidth(error)) / 2, y0 + (H - 28) / 2, error, 180, 180, 180, 255);
    }
    const int frame = isMouseInside ? 210 : 180, frameG = isMouseInside ? 230 : 180, frameB = isMouseInside ? 255 : 180;

    if (save)
    {
        if (online)
        {
            g->DrawRect(bx, by, bw, bh, frame, frameG, frameB, 255);
            const int vx = x0 + (W - bw) / 2 + bw;
            g->DrawRect(vx - 4, by, 7, bh, frame, frameG, frameB, 255);
            g->FillRect(vx - 3, y0 + (H - 20 - bh) / 2 + 1, 5, (bh + 1) / 2 - 1, 0, 107, 10, 255);
            g->FillRect(vx - 3, y0 + (H - 20) / 2, 5, bh / 2 - 1, 107, 10, 0, 255);
            // Both bars start from the middle line, y0 + (H - 20) / 2: up votes rise from it, down
            // votes hang below.
            g->FillRect(vx - 2, y0 + (H - 20) / 2 - voteBarHeightUp, 3, voteBarHeightUp, 57, 187, 57, 255);
            g->FillRect(vx - 2, y0 + (H - 20) / 2, 3, voteBarHeightDown, 187, 57, 57, 255);
        }
        else
            g->DrawRect(bx, by, bw, bh, frame, frameG, frameB, 255);

        // Over the author line the highlight moves from the title to the author's name, matching
        // the action a click would take.
        int title = (!isMouseInside || isMouseInsideAuthor) ? 180 : 255;
        g->DrawText(x0 + (W - Graphics::TextWidth(name)) / 2, y0 + H - 21, name, title, title, title, 255);
        String author = save->GetUsername().FromUtf8(true);
        if (isMouseInsideAuthor)
            g->DrawText(x0 + (W - Graphics::TextWidth(author)) / 2, y0 + H - 10, author, 200, 230, 255, 255);
        else
            g->DrawText(x0 + (W - Graphics::TextWidth(author)) / 2, y0 + H - 10, author, 100, 130, 160, 255);
        if (showVotes)
        {
            const int sx = x0 + (W - bw) / 2 + bw - 7 - Graphics::TextWidth(votesBackground);
            const int sy = y0 + (H - bh) / 2 + bh - 23;
            g->DrawText(sx, sy, votesBackground, 16, 72, 16, 255);
            g->DrawText(sx, sy, votesBackground2, 192, 192, 192, 255);
            g->DrawText(sx + 3, sy, votesString, 255, 255, 255, 255);
            if (isMouseInsideHistory)
            {
                const int hy = y0 + (H - bh) / 2 + bh - 15;
                g->FillRect(x0 + 1, hy + 1, 7, 8, 255, 255, 255, 255);
                g->DrawText(x0, hy, String(1, historyGlyph), 200, 100, 80, 255);
            }
        }
        if (!save->GetPublished())
        {
            g->DrawText(x0, y0 - 2, String(1, lockGlyph), 255, 255, 255, 255);
            g->DrawText(x0, y0 - 2, String(1, lockGlyph2), 212, 151, 81, 255);
        }
    }
    else if (file)
    {
        g->DrawRect(bx, by, bw, bh, frame, frameG, frameB, 255);
        int title = isMouseInside ? 255 : 180;
        g->DrawText(x0 + (W - Graphics::TextWidth(name)) / 2, y0 + H - 21, name, title, title, title, 255);
    }

    if (isMouseInside && selectable)
    {
        g->ClearRect(x0 + W - 20, y0 + 6, 14, 14);
        g->DrawRect(x0 + W - 20, y0 + 6, 14, 14, 255, 255, 255, 255);
        if (selected)
            g->FillRect(x0 + W - 18, y0 + 8, 10, 10, 255, 255, 255, 255);
    }
}

void SaveButton::OnMouseMovedInside(int x, int y, int, int)
{
    // The bottom 10 pixels are the author line. OnMouseReleaseInside picks its action from these
    // flags, not from its own x and y.
    isMouseInsideAuthor = y >= size.y - 10;
    isMouseInsideHistory = showVotes && x >= 1 && x <= 8 && y >= size.y - 28 && y < size.y - 18;
}

void SaveButton::OnMouseEnter(int, int)
{
    isMouseInside = true;
}

void SaveButton::OnMouseLeave(int, int)
{
    isMouseInside = false;
    isMouseInsideAuthor = false;
    isMouseInsideHistory = false;
}

void SaveButton::OnMousePressInside(int x, int y, int button)
{
    if (button == 3)
    {
        if (menu)
        {
            Point at = ScreenPosition();
            menu->Show(at.x + x, at.y + y);
        }
        return;
    }
    isButtonDown = true;
    if (button != 1 && selectable)
    {
        selected = !selected;
        DoSelection();
    }
}

void SaveButton::OnMouseReleaseInside(int x, int y, int button)
{
    if (button != 1)
        return;
    // The selection box in the top right corner is tested first, so a click there toggles the
    // selection and runs none of the actions below.
    if (selectable && x >= size.x - 20 && x < size.x - 5 && y >= 6 && y <= 20)
    {
        selected = !selected;
        DoSelection();
        return;
    }
    if (!isButtonDown)
        return;
    isButtonDown = false;
    if (isMouseInsideHistory)
        DoAltAction();
    else if (isMouseInsideAuthor)
        DoAltAction2();
    else
        DoAction();
}

void SaveButton::OnMenuItemChosen(int id)
{
    // The ids are those given in BuildContextMenu. 2 and 3 have different labels per menu type, so
    // OnAltAction serves View History or Rename, and OnAltAction2 More by this user or Delete; the
    // callback must know which kind of button it serves.
    switch (id)
    {
    case 0:
        DoAction();
        break;
    case 1:
        selected = !selected;
        DoSelection();
        break;
    case 2:
        DoAltAction();
        break;
    case 3:
        DoAltAction2();
        break;
    default:
        break;
    }
}

void SaveButton::BuildContextMenu(int menuType)
{
    // Any other type takes the menu away, and a right press then shows nothing.
    if (menuType != 0 && menuType != 1)
    {
        menu.reset();
        return;
    }
    menu = std::make_unique<ContextMenu>(this);
    menu->AddItem(ContextMenuEntry(0, String("Open"), true));
    if (menuType == 0)
    {
        menu->AddItem(ContextMenuEntry(1, String("Select"), true));
        menu->AddItem(ContextMenuEntry(2, String("View History"), true));
        menu->AddItem(ContextMenuEntry(3, String("More by this user"), true));
    }
    else
    {
        menu->AddItem(ContextMenuEntry(2, String("Rename"), true));
        menu->AddItem(ContextMenuEntry(3, String("Delete"), true));
    }
}

void SaveButton::SetAction(SaveButtonAction *action)
{
    // The button takes over the callback and lets go of the one it held. Null leaves none, and the
    // Do methods then call nothing.
    actionCallback.reset(action);
}

void SaveButton::DoAction()
{
    if (actionCallback)
        actionCallback->OnAction(this);
}

void SaveButton::DoAltAction()
{
    if (actionCallback)
        actionCallback->OnAltAction(this);
}

void SaveButton::DoAltAction2()
{
    if (actionCallback)
        actionCallback->OnAltAction2(this);
}

void SaveButton::DoSelection()
{
    // Must run after selected has flipped: the item names what choosing it will do next, so a
    // selected button offers Deselect.
    if (menu)
        menu->SetItemText(1, String(selected ? "Deselect" : "Select"));
    if (selectable && actionCallback)
        actionCallback->OnSelectionChanged(this);
}
}
