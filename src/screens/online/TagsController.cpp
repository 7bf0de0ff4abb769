/*
 * Connects one save's tag window to its tag model: the window's buttons call AddTag, RemoveTag and
 * Exit here, and the model reports each changed list straight back to the view.
 */
#include "screens/online/TagsController.h"

#include "screens/ControllerCallback.h"
#include "screens/online/TagsModel.h"
#include "screens/online/TagsView.h"

TagsController::TagsController(ControllerCallback *callback_, SaveInfo *save)
{
    tagsModel = std::make_unique<TagsModel>();
    tagsView = std::make_unique<TagsView>();
    tagsView->controller = this;
    tagsModel->AddObserver(tagsView.get());
    // The notification from AddObserver found no save and built no rows; this one builds them.
    tagsModel->SetSave(save);
    callback.reset(callback_);
}

TagsController::~TagsController()
{
    tagsView->CloseIfCurrent();
    tagsModel.reset();
    tagsView.reset();
}

void TagsController::AddTag(ByteString tag)
{
    tagsModel->AddTag(std::move(tag));
}

void TagsController::RemoveTag(ByteString tag)
{
    tagsModel->RemoveTag(std::move(tag));
}

void TagsController::Exit()
{
    tagsView->CloseIfCurrent();
    if (callback)
        callback->ControllerExit();
    HasExited = true;
}
