/*
 * Changes a save's tags on the service first and copies the answered list into the record only on
 * success, then has the observers rebuild from that record.
 */
#include "screens/online/TagsModel.h"

#include "client/Client.h"
#include "save/SaveInfo.h"
#include "screens/online/TagsModelException.h"
#include "screens/online/TagsView.h"

void TagsModel::AddObserver(TagsView *observer)
{
    observers.Add(observer);
    // This can run before SetSave, so an observer must accept a null save.
    observer->NotifyTagsChanged(this);
}

void TagsModel::SetSave(SaveInfo *newSave)
{
    save = newSave;
    NotifyTagsChanged();
}

void TagsModel::AddTag(ByteString tag)
{
    if (!save)
        return;
    auto tags = Client::Instance().AddTag(save->GetID(), tag);
    // Throwing here leaves the record and the rows on screen as they were.
    if (!tags)
        throw TagsModelException(Client::Instance().GetLastError());
    save->SetTags(*tags);
    NotifyTagsChanged();
}

void TagsModel::RemoveTag(ByteString tag)
{
    if (!save)
        return;
    auto tags = Client::Instance().RemoveTag(save->GetID(), tag);
    if (!tags)
        throw TagsModelException(Client::Instance().GetLastError());
    save->SetTags(*tags);
    NotifyTagsChanged();
}

void TagsModel::NotifyTagsChanged()
{
    observers.Notify(&TagsView::NotifyTagsChanged, this);
}
