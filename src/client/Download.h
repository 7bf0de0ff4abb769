#pragma once
// Downloads for code that must not block: the caller creates, starts and polls a download; the network
// work happens on the one worker thread of the DownloadManager, which polls every started download once
// per pass, collects finished replies and deletes released downloads.
//
// A download belongs to the manager from its construction: give it back with Cancel (or, without
// keep-alive, with Finish) and do not touch it afterwards. Finish hands over a malloc block. Whoever
// starts a download holds it through a DownloadHandle, which gives it back when dropped.
#include "core/String.h"

#include <map>
#include <mutex>
#include <thread>
#include <vector>

struct HttpRequest;

class Download
{
    ByteString uri;
    HttpRequest *request = nullptr;
    bool keepAlive;
    char *data = nullptr;
    int length = 0;
    int status = 0;
    ByteString postData;
    ByteString postDataBoundary;
    ByteString userID;
    ByteString userSession;
    bool finished = false;
    bool canceled = false;
    bool started = false;

    // Only the manager deletes a download.
    ~Download();
    friend class DownloadManager;
    friend class DownloadHandle;

public:
    Download(ByteString uri, bool keepAlive = false);
    Download(const Download &) = delete;
    Download &operator=(const Download &) = delete;

    // The user id "0" stands for nobody and adds no header.
    void AuthHeaders(ByteString id, ByteString session);
    void AddPostData(std::map<ByteString, ByteString> data);
    void AddPostData(std::pair<ByteString, ByteString> data);
    void Start();
    // Starts a kept-alive download whose reply has been taken again on a new URL; false, changing
    // nothing, for any other download.
    bool Reuse(ByteString newUri);
    // The body (null when none, or when the download was cancelled); without keep-alive the download is
    // released.
    char *Finish(int *length, int *status);
    void CheckProgress(int *total, int *received);
    bool CheckDone();
    bool CheckCanceled();
    bool CheckStarted();
    void Cancel();
};

// The starter's hold on one download: cancels it when dropped or reset, and forgets it once Finish has
// released it (without keep-alive), so the download is given back exactly once.
class DownloadHandle
{
public:
    DownloadHandle() = default;
    // Makes the download; it still has to be started.
    explicit DownloadHandle(ByteString uri, bool keepAlive = false);
    DownloadHandle(DownloadHandle &&other) noexcept;
    DownloadHandle &operator=(DownloadHandle &&other) noexcept;
    ~DownloadHandle();

    Download *operator->() const { return download; }
    Download *Get() const { return download; }
    explicit operator bool() const { return download != nullptr; }

    // Download::Finish; the handle is empty afterwards unless the download is kept alive.
    char *Finish(int *length, int *status);
    // Cancels the download held, if any; the handle is empty afterwards.
    void Reset();

private:
    Download *download = nullptr;
};

class DownloadManager
{
    std::thread thread;
    std::mutex listLock;     // the list and the worker's state; held by the worker for a whole pass
    std::mutex downloadLock; // the add queue and every download's flags and results
    time_t lastUsed = 0;
    bool running = false;
    bool shutdown = false;
    std::vector<Download *> downloads;
    std::vector<Download *> addQueue;

    DownloadManager() = default;
    void StartWorker(); // with the list lock held
    // Ends a started download that no worker will poll (status 604, no body); with the download lock held.
    void EndUnpolled(Download *download);
    void WorkerLoop();
    // One pass over the list, with the list lock held; true when a download was polled.
    bool Pass();

public:
    ~DownloadManager();
    DownloadManager(const DownloadManager &) = delete;
    DownloadManager &operator=(const DownloadManager &) = delete;

    static DownloadManager &Instance();
    void AddDownload(Download *download);
    void EnsureRunning();
    void Lock();
    void Unlock();
    // Stops the worker and joins it; until Resume no worker runs. Released downloads are deleted; the
    // running ones end with status 604 (their callers still hold them). Called by HttpDone.
    void Shutdown();
    // Lets downloads get a worker again after a Shutdown. Called by HttpInit.
    void Resume();

    friend class Download;
    friend struct DownloadTestAccess;
};
