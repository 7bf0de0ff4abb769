#pragma once
// The tile that stands for one save in the save browsers: a thumbnail in a frame with the title under it;
// for an online save also the author, a vote bar, the score on request and a lock for an unpublished
// save; a selection checkbox on selectable tiles. It asks the installed picture source for its thumbnail
// on its first tick. What a click does is the owning screen's choice, through a SaveButtonAction.
#include <memory>

#include "core/ImageBuffer.h"
#include "core/String.h"
#include "ui/Component.h"

class SaveFile;
class SaveInfo;

namespace ui
{
class ContextMenu;
class PictureRequest;
class SaveButton;

class SaveButtonAction
{
public:
    // Open.
    virtual void OnAction(SaveButton *sender);
    // History of an online save; rename of a local one.
    virtual void OnAltAction(SaveButton *sender);
    // More by the author; delete of a local save.
    virtual void OnAltAction2(SaveButton *sender);
    virtual void OnSelectionChanged(SaveButton *sender);
    virtual ~SaveButtonAction();
};

class SaveButton : public Component
{
public:
    // Take ownership of the record, which may be null.
    SaveButton(Point position, Point size, SaveInfo *save);
    SaveButton(Point position, Point size, SaveFile *file);
    ~SaveButton() override;

    void OnMenuItemChosen(int id) override;
    void Tick(float dt) override;
    void Draw(Point screenPosition) override;
    void OnMouseMovedInside(int x, int y, int dx, int dy) override;
    void OnMouseEnter(int x, int y) override;
    void OnMouseLeave(int x, int y) override;
    void OnMousePressInside(int x, int y, int button) override;
    void OnMouseReleaseInside(int x, int y, int button) override;

    virtual void DoAction();
    virtual void DoAltAction();
    virtual void DoAltAction2();
    virtual void DoSelection();

    // 0: an online save's menu, 1: a local save's; any other type: none.
    void BuildContextMenu(int menuType);
    ContextMenu *GetContextMenu() const { return menu.get(); }
    // The button owns the action.
    void SetAction(SaveButtonAction *action);
    void SetSelectable(bool value) { selectable = value; }
    void SetShowVotes(bool value) { showVotes = value; }
    void SetSelected(bool value) { selected = value; }
    bool GetSelected() const { return selected; }
    SaveInfo *GetSave() const { return save.get(); }
    SaveFile *GetSaveFile() const { return file.get(); }

    // As drawn: the title cut to fit, the score in the icon font's digits and its frame's two layers, the
    // bars' lengths in pixels (0 or less draws nothing), and the thumbnail box's size.
    String GetDrawnName() const { return name; }
    String GetVotesString() const { return votesString; }
    String GetVotesBackground() const { return votesBackground; }
    String GetVotesBackground2() const { return votesBackground2; }
    int GetVoteBarHeightUp() const { return voteBarHeightUp; }
    int GetVoteBarHeightDown() const { return voteBarHeightDown; }
    Point ThumbnailBoxSize() const;
    const ImageBuffer *GetThumbnail() const { return thumbnail.get(); }

private:
    void CutName();
    void ThumbnailArrived(std::unique_ptr<ImageBuffer> picture);

    std::unique_ptr<SaveFile> file;
    std::unique_ptr<SaveInfo> save;
    std::unique_ptr<ImageBuffer> thumbnail;
    std::unique_ptr<PictureRequest> thumbnailRequest;
    String name;
    String votesString;
    String votesBackground;
    String votesBackground2;
    int voteBarHeightUp = 0;
    int voteBarHeightDown = 0;
    bool thumbnailRequested = false;
    bool isMouseInsideAuthor = false;
    bool isMouseInsideHistory = false;
    bool showVotes = false;
    bool isButtonDown = false;
    bool isMouseInside = false;
    bool selected = false;
    bool selectable = false;
    std::unique_ptr<SaveButtonAction> actionCallback;
    std::unique_ptr<ContextMenu> menu;
};
}
