#pragma once
#include "core/Observers.h"
// Everything the save preview shows of one online save: its record, its data parsed into a GameSave and
// attached to the record, and one page of comments. The three come from downloads that the model
// starts itself and collects in PollRequests, which its controller calls once per tick; nothing here
// waits for the network. Main thread only.
#include <exception>
#include <vector>

#include "client/Download.h"
#include "core/String.h"

class PreviewView;
class SaveComment;
class SaveInfo;

class PreviewModelException : public std::exception
{
public:
    String message;
    explicit PreviewModelException(String message_) : message(std::move(message_)), utf8(message.ToUtf8()) {}
    const char *what() const noexcept override { return utf8.c_str(); }

private:
    ByteString utf8;
};

class PreviewModel
{
public:
    // Comments per page, as the service pages them.
    static constexpr int PageSize = 20;
    // The save shown instead of one the service has replaced by its "not found" record.
    static constexpr int ReplacementSaveID = 2157797;

    PreviewModel() = default;
    PreviewModel(const PreviewModel &) = delete;
    PreviewModel &operator=(const PreviewModel &) = delete;
    virtual ~PreviewModel();

    // Appends the view and sends it every notification, so that it shows the current state at once.
    void AddObserver(PreviewView *view);
    void FetchSave(int saveID, int saveDate);
    // Ignored while the current page is still on its way.
    void FetchComments(int page);
    void PollRequests();
    // Throws PreviewModelException when the service refuses; nothing without a record.
    void SetFavourite(bool favourite);
    void CommentAdded();

    void SetCommentBoxEnabled(bool enabled);
    bool GetCommentBoxEnabled() const { return commentBoxEnabled; }
    void SetOpenRequested(bool requested) { openRequested = requested; }
    bool GetOpenRequested() const { return openRequested; }
    bool GetCanOpen() const { return canOpen; }
    SaveInfo *GetSaveInfo() const { return saveInfo; }
    std::vector<SaveComment *> *GetComments() const { return saveComments; }
    int GetCommentsPageNum() const { return commentsPageNumber; }
    int GetCommentsPageCount() const;
    bool GetCommentsLoaded() const { return commentsLoaded; }

private:
    bool ReadSaveInfoJson(const ByteString &text);
    bool ReadCommentsJson(const ByteString &text);
    void OnSaveData();
    void ClearComments();
    void StartCommentDownload();
    void StartSaveDataDownload(const ByteString &address);
    void NotifySaveChanged();
    void NotifyCommentsChanged();
    void NotifyCommentsPageChanged();
    void NotifyCommentBoxEnabledChanged();
    void NotifyLoadingError(const String &error);

    bool openRequested = false;
    bool canOpen = true;
    Observers<PreviewView> observers;
    SaveInfo *saveInfo = nullptr;
    std::vector<unsigned char> *saveData = nullptr;
    std::vector<SaveComment *> *saveComments = nullptr;
    DownloadHandle saveDataDownload;
    DownloadHandle saveInfoDownload;
    DownloadHandle commentsDownload;
    int saveID = 0;
    int saveDate = 0;
    bool commentBoxEnabled = false;
    bool commentsLoaded = false;
    int commentsTotal = 0;
    int commentsPageNumber = 1;
};
