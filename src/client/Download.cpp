#include "client/Download.h"

#include "core/Platform.h"
#include "client/DownloadTesting.h"
#include "client/Http.h"

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace
{
// The worker ends after more than this many seconds without an active download.
constexpr int defaultIdleSeconds = 30;
std::atomic<int> idleSeconds{defaultIdleSeconds};
}

Download::Download(ByteString newUri, bool keep) : uri(std::move(newUri)), keepAlive(keep)
{
    DownloadManager::Instance().AddDownload(this);
}

Download::~Download()
{
    if (request)
        HttpAsyncClose(request);
    std::free(data);
}

DownloadHandle::DownloadHandle(ByteString uri, bool keepAlive) : download(new Download(std::move(uri), keepAlive)) {}

DownloadHandle::DownloadHandle(DownloadHandle &&other) noexcept : download(std::exchange(other.download, nullptr)) {}

DownloadHandle &DownloadHandle::operator=(DownloadHandle &&other) noexcept
{
    if (this != &other)
    {
        Reset();
        download = std::exchange(other.download, nullptr);
    }
    return *this;
}

DownloadHandle::~DownloadHandle()
{
    Reset();
}

char *DownloadHandle::Finish(int *length, int *status)
{
    // Read first: once released, the worker may delete the download at any moment.
    const bool released = !download->keepAlive;
    char *body = download->Finish(length, status);
    if (released)
        download = nullptr;
    return body;
}

void DownloadHandle::Reset()
{
    if (download)
        std::exchange(download, nullptr)->Cancel();
}

void Download::AuthHeaders(ByteString id, ByteString session)
{
    if (id != "0")
        userID = std::move(id);
    userSession = std::move(session);
}

void Download::AddPostData(std::map<ByteString, ByteString> parts)
{
    postDataBoundary = FindBoundary(parts, "");
    postData = BuildMultipartBody(parts, postDataBoundary);
}

void Download::AddPostData(std::pair<ByteString, ByteString> part)
{
    AddPostData(std::map<ByteString, ByteString>{std::move(part)});
}

void Download::Start()
{
    DownloadManager &manager = DownloadManager::Instance();
    manager.Lock();
    bool skip = started || finished;
    HttpRequest *current = request;
    manager.Unlock();
    if (skip)
        return;

    current = HttpAsyncStart(current, uri.c_str(), postData.empty() ? nullptr : postData.data(),
                             int(postData.size()), keepAlive);
    if (!userID.empty() || !userSession.empty())
        HttpAddAuthHeaders(current, userID.c_str(), nullptr, userSession.c_str());
    if (!postDataBoundary.empty())
        AddMultipartHeader(current, postDataBoundary);
    // A zero byte would cut these texts short and send another URL or credential than the one given.
    if (uri.find('\0') != ByteString::npos || userID.find('\0') != ByteString::npos ||
        userSession.find('\0') != ByteString::npos)
        HttpForceClose(current);

    manager.Lock();
    request = current;
    started = true;
    // After an HttpDone no worker polls; what starts then ends at once instead of never.
    bool polled = !manager.shutdown;
    if (!polled)
        manager.EndUnpolled(this);
    manager.Unlock();
    // The worker may have stopped while this download waited to be started.
    if (polled)
        manager.EnsureRunning();
}

bool Download::Reuse(ByteString newUri)
{
    DownloadManager &manager = DownloadManager::Instance();
    manager.Lock();
    bool reusable = keepAlive && finished && !started && !canceled;
    if (reusable)
    {
        uri = std::move(newUri);
        finished = false;
    }
    manager.Unlock();
    if (!reusable)
        return false;
    Start();
    return true;
}

char *Download::Finish(int *lengthOut, int *statusOut)
{
    DownloadManager &manager = DownloadManager::Instance();
    for (;;)
    {
        manager.Lock();
        if (canceled)
        {
            manager.Unlock();
            return nullptr;
        }
        if (finished)
            break;
        if (!started)
        {
            // Never started, so never to finish: nothing to wait for.
            if (!keepAlive)
                canceled = true;
            manager.Unlock();
            return nullptr;
        }
        manager.Unlock();
        Platform::SleepMilliseconds(1);
    }
    started = false;
    if (lengthOut)
        *lengthOut = length;
    if (statusOut)
        *statusOut = status;
    char *taken = data;
    data = nullptr;
    if (!keepAlive)
        canceled = true;
    manager.Unlock();
    return taken;
}

void Download::CheckProgress(int *total, int *received)
{
    DownloadManager &manager = DownloadManager::Instance();
    manager.Lock();
    if (finished || !request)
    {
        if (total)
            *total = 0;
        if (received)
            *received = 0;
    }
    else
        HttpAsyncProgress(request, total, received);
    manager.Unlock();
}

bool Download::CheckDone()
{
    DownloadManager::Instance().Lock();
    bool flag = finished;
    DownloadManager::Instance().Unlock();
    return flag;
}

bool Download::CheckCanceled()
{
    DownloadManager::Instance().Lock();
    bool flag = canceled;
    DownloadManager::Instance().Unlock();
    return flag;
}

bool Download::CheckStarted()
{
    DownloadManager::Instance().Lock();
    bool flag = started;
    DownloadManager::Instance().Unlock();
    return flag;
}

void Download::Cancel()
{
    DownloadManager::Instance().Lock();
    canceled = true;
    DownloadManager::Instance().Unlock();
}

DownloadManager &DownloadManager::Instance()
{
    static DownloadManager manager;
    return manager;
}

DownloadManager::~DownloadManager()
{
    // HttpDone has stopped the worker before; this only keeps an exit without it from leaving a
    // joinable thread. At exit nobody holds a download any more.
    Shutdown();
    for (Download *download : downloads)
        delete download;
    downloads.clear();
}

void DownloadManager::Lock()
{
    downloadLock.lock();
}

void DownloadManager::Unlock()
{
    downloadLock.unlock();
}

void DownloadManager::AddDownload(Download *download)
{
    {
        std::lock_guard<std::mutex> guard(downloadLock);
        addQueue.push_back(download);
    }
    std::lock_guard<std::mutex> guard(listLock);
    StartWorker();
}

void DownloadManager::EnsureRunning()
{
    std::lock_guard<std::mutex> guard(listLock);
    StartWorker();
}

void DownloadManager::Resume()
{
    std::lock_guard<std::mutex> list(listLock);
    bool held;
    {
        std::lock_guard<std::mutex> guard(downloadLock);
        shutdown = false;
        held = !downloads.empty() || !addQueue.empty();
    }
    // Released downloads left from before (or made during) the shutdown are deleted by the worker.
    if (held)
        StartWorker();
}

void DownloadManager::EndUnpolled(Download *download)
{
    if (!download->started || download->finished || !download->request)
        return;
    HttpForceClose(download->request);
    // A reply cut short is no reply: neither its status nor its part of a body is handed on.
    std::free(HttpAsyncFinish(download->request, nullptr, nullptr));
    if (!download->keepAlive)
        download->request = nullptr;
    download->status = HttpNetworkNotAvailable;
    download->length = 0;
    download->finished = true;
}

void DownloadManager::StartWorker()
{
    if (running || shutdown)
        return;
    // A worker that ended after its idle time has released the list lock for good; join it.
    if (thread.joinable())
        thread.join();
    running = true;
    lastUsed = std::time(nullptr);
    thread = std::thread(&DownloadManager::WorkerLoop, this);
}

bool DownloadManager::Pass()
{
    bool polled = false;
    for (size_t i = 0; i < downloads.size();)
    {
        Download *download = downloads[i];
        downloadLock.lock();
        bool canceled = download->canceled, started = download->started, finished = download->finished;
        HttpRequest *request = download->request;
        downloadLock.unlock();
        if (canceled)
        {
            if (request && started)
                HttpForceClose(request);
            delete download;
            downloads.erase(downloads.begin() + ptrdiff_t(i));
            continue;
        }
        ++i;
        if (!started || finished)
            continue;
        if (HttpAsyncPoll(request))
        {
            // Collected under the download lock: a progress query must not see the request released.
            std::lock_guard<std::mutex> guard(downloadLock);
            download->data = HttpAsyncFinish(request, &download->status, &download->length);
            download->finished = true;
            if (!download->keepAlive)
                download->request = nullptr;
        }
        lastUsed = std::time(nullptr);
        polled = true;
    }
    return polled;
}

void DownloadManager::WorkerLoop()
{
    for (;;)
    {
        {
            std::lock_guard<std::mutex> list(listLock);
            {
                std::lock_guard<std::mutex> guard(downloadLock);
                if (shutdown)
                {
                    running = false;
                    return;
                }
                downloads.insert(downloads.end(), addQueue.begin(), addQueue.end());
                addQueue.clear();
            }
            bool polled = Pass();
            if (!polled && std::time(nullptr) - lastUsed > idleSeconds.load(std::memory_order_relaxed))
            {
                std::lock_guard<std::mutex> guard(downloadLock);
                if (addQueue.empty())
                {
                    running = false;
                    return;
                }
            }
        }
        Platform::SleepMilliseconds(1);
    }
}

void DownloadManager::Shutdown()
{
    {
        std::lock_guard<std::mutex> list(listLock);
        std::lock_guard<std::mutex> guard(downloadLock);
        downloads.insert(downloads.end(), addQueue.begin(), addQueue.end());
        addQueue.clear();
        // Released downloads go; the others still belong to their callers, who may ask them and take
        // them: each running one ends now, so that no Finish waits for a worker that is gone.
        for (size_t i = 0; i < downloads.size();)
        {
            Download *download = downloads[i];
            if (download->canceled)
            {
                if (download->request && download->started)
                    HttpForceClose(download->request);
                delete download;
                downloads.erase(downloads.begin() + ptrdiff_t(i));
                continue;
            }
            EndUnpolled(download);
            ++i;
        }
        shutdown = true;
    }
    if (thread.joinable())
        thread.join();
}

struct DownloadTestAccess
{
    static bool Running()
    {
        DownloadManager &manager = DownloadManager::Instance();
        std::lock_guard<std::mutex> list(manager.listLock);
        return manager.running;
    }

    static int Held()
    {
        DownloadManager &manager = DownloadManager::Instance();
        std::lock_guard<std::mutex> list(manager.listLock);
        std::lock_guard<std::mutex> guard(manager.downloadLock);
        return int(manager.downloads.size() + manager.addQueue.size());
    }
};

namespace DownloadTesting
{
void SetIdleSeconds(int seconds)
{
    idleSeconds.store(seconds, std::memory_order_relaxed);
}

bool WorkerRunning()
{
    return DownloadTestAccess::Running();
}

int HeldDownloads()
{
    return DownloadTestAccess::Held();
}
}
