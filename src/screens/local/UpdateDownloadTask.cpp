/*
 * Fetches the update package and its signature, checks them, unpacks the program and installs it.
 * Work runs these stages in order on the worker and stops at the first failure with an error text
 * set. The Deliver methods then hand the outcome to the activity, or to the base class when there
 * is none.
 */
#include "screens/local/UpdateDownloadTask.h"

#include "core/Platform.h"
#include "client/Client.h"
#include "client/Http.h"
#include "client/UpdatePackage.h"
#include "core/StringBuilder.h"
#include "screens/UpdateKey.h"
#include "screens/local/UpdateActivity.h"

#include <cstdlib>
#include <memory>

namespace
{
using Body = std::unique_ptr<char, decltype(&std::free)>;

// One GET without keep-alive, polled to its end with a short sleep between polls (as the download worker
// does), reporting the progress when asked to.
template<class Report>
Body Fetch(const ByteString &address, int &status, int &length, Report report)
{
    HttpRequest *request = HttpAsyncStart(nullptr, address.c_str(), nullptr, 0, 0);
    while (!HttpAsyncPoll(request))
    {
        int total = 0, received = 0;
        HttpAsyncProgress(request, &total, &received);
        report(UpdatePackage::ProgressPercent(received, total));
        Platform::SleepMilliseconds(1);
    }
    // Both start at 0 so that a request that ends without a reply cannot pass the callers' test
    // for status 200.
    status = 0;
    length = 0;
    // The body is a C buffer, so it is released with free; the length is zeroed without one so
    // that the two agree.
    Body body(HttpAsyncFinish(request, &status, &length), &std::free);
    if (!body)
        length = 0;
    return body;
}

String Corrupted(const String &reason)
{
    return String("Downloaded update is corrupted\n") + reason;
}
}

UpdateDownloadTask::UpdateDownloadTask(ByteString uri_, UpdateActivity *activity_, int offeredBuild_)
    : activity(activity_), uri(std::move(uri_)), offeredBuild(offeredBuild_)
{
}

bool UpdateDownloadTask::Work()
{
    SetStatus("Downloading update");
    SetProgress(-1);
    // An empty address marks an offered file name that was rejected, so no request is made.
    if (uri.empty())
    {
        SetError("Could not download update: The offered file name cannot be used");
        return false;
    }
    int replyStatus = 0, length = 0;
    Body package = Fetch(uri, replyStatus, length, [this](int percent) { SetProgress(percent); });
    if (replyStatus != 200)
    {
        SetError(String::FromParts("Could not download update: Server responded with Status ", replyStatus));
        return false;
    }
    if (!package)
    {
        SetError("Server did not return any data");
        return false;
    }
    String reason;
    // The header is checked before the signature is requested, which spares a second download for
    // a reply that is not a package.
    if (!UpdatePackage::CheckHeader(package.get(), size_t(length), reason))
    {
        SetError(Corrupted(reason));
        return false;
    }

    SetProgress(-1);
    int signatureStatus = 0, signatureLength = 0;
    Body signature = Fetch(uri + ".sig", signatureStatus, signatureLength, [](int) {});
    // The body of a failed reply, such as an error page, must not be taken for a signature. Verify
    // then receives null and length 0 and decides the outcome, so a missing signature is not
    // handled as a download error.
    if (signatureStatus != 200)
        signature.reset();

    SetStatus("Unpacking update");
    SetProgress(-1);
    // Must come before Unpack, so that the contents are not unpacked until the package has passed.
    if (!UpdatePackage::Verify(UpdatePublicKey(), package.get(), size_t(length), signature.get(),
                               signature ? size_t(signatureLength) : 0, offeredBuild, SablixBuildNumber, reason))
    {
        SetError(Corrupted(reason));
        return false;
    }
    signature.reset();
    std::vector<char> program;
    if (!UpdatePackage::Unpack(package.get(), size_t(length), program, reason))
    {
        SetError(Corrupted(reason));
        return false;
    }
    package.reset();

    SetStatus("Applying update");
    SetProgress(-1);
    // The client's preference calls take its lock, so the UI thread never sees the tree half-written.
    Client &client = Client::Instance();
    // Saved before installing because a successful install can replace this process, leaving no
    // later chance to write it.
    client.SetPref("version.update", true);
    client.WritePrefs();
    // Zero means success; anything else undoes the preference and cleans up before the error is
    // reported.
    if (Install(program.data(), program.size()) != 0)
    {
        // Written again at shutdown.
        client.SetPref("version.update", false);
        Platform::CleanUpUpdate();
        SetError("Update failed - try downloading a new version.");
        return false;
    }
    return true;
}

int UpdateDownloadTask::Install(const char *data, size_t length)
{
    return Platform::InstallUpdate(data, length);
}

void UpdateDownloadTask::DeliverError()
{
    // The activity shows its own prompt and ends the program from the answer, so the base class's
    // handling is bypassed.
    if (activity)
        activity->NotifyError(this);
    else
        Task::DeliverError();
}

void UpdateDownloadTask::DeliverDone()
{
    if (activity)
        activity->NotifyDone(this);
    else
        Task::DeliverDone();
}
