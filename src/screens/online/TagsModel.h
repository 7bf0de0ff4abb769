#pragma once
#include "core/Observers.h"
// The tags of the game screen's online save: the editor changes them on the service, which answers with
// the save's whole new list, and writes that list into the same record.
#include <vector>

#include "core/String.h"

class SaveInfo;
class TagsView;

class TagsModel
{
public:
    virtual ~TagsModel() = default;

    // Tells the view at once.
    void AddObserver(TagsView *observer);
    // Not owned; every observer is told.
    void SetSave(SaveInfo *newSave);
    SaveInfo *GetSave() const { return save; }
    // Nothing without a save; throw TagsModelException with the client's error text when refused.
    void AddTag(ByteString tag);
    void RemoveTag(ByteString tag);

private:
    void NotifyTagsChanged();

    SaveInfo *save = nullptr;
    Observers<TagsView> observers;
};
