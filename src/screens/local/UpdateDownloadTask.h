#pragma once
// The updater's background work: downloads the offered package and its signature, checks, verifies and
// unpacks it, records in the preferences that an update is being applied, and installs it. Its end goes
// to the activity rather than to the task window, which only shows the status and the progress.
#include "core/String.h"
#include "ui/Task.h"

#include <cstddef>

class UpdateActivity;

class UpdateDownloadTask : public Task
{
public:
    // An empty address fails the download. The signature must cover offeredBuild, which must be newer
    // than this build. The activity may be null: the task window is then told of the end as usual.
    UpdateDownloadTask(ByteString uri, UpdateActivity *activity, int offeredBuild);

protected:
    bool Work() override;
    void DeliverError() override;
    void DeliverDone() override;
    // Platform::InstallUpdate; the tests put the program elsewhere.
    virtual int Install(const char *data, size_t length);

private:
    UpdateActivity *activity;
    ByteString uri;
    int offeredBuild;
};
