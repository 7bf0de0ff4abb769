#pragma once
// The tag editor of an online save. The game screen creates the controller with its callback (owned
// from then on, may be null) and the save's record (not owned; the editor writes the new tag lists into
// it), shows GetView on the UI engine, and deletes the controller once HasExited is set.
#include <memory>

#include "core/String.h"

class ControllerCallback;
class SaveInfo;
class TagsModel;
class TagsView;

class TagsController
{
public:
    TagsController(ControllerCallback *callback, SaveInfo *save);
    TagsController(const TagsController &) = delete;
    TagsController &operator=(const TagsController &) = delete;
    virtual ~TagsController();

    TagsView *GetView() const { return tagsView.get(); }
    void AddTag(ByteString tag);
    void RemoveTag(ByteString tag);
    // Closes the window and runs the callback.
    void Exit();

    bool HasExited = false;

private:
    std::unique_ptr<ControllerCallback> callback;
    std::unique_ptr<TagsView> tagsView;
    std::unique_ptr<TagsModel> tagsModel;
};
