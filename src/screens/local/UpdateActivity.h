#pragma once
// Downloads, checks and installs the update the online service offered, in a task window. The game
// screen creates it with new when the user accepts the offer, after closing its own view, and keeps no
// pointer: the activity deletes itself. Every outcome that comes back to the UI thread stops the main
// loop; a successful install replaces the process with the new program before that.
class Task;
class TaskWindow;
class UpdateDownloadTask;

class UpdateActivity
{
public:
    // Starts the download of the client's current update offer.
    UpdateActivity();
    virtual ~UpdateActivity();

    // The task has ended (its worker joined): after a success, Exit (telling the user to restart first
    // when the new program was installed but did not start); after a failure nothing, the error prompt
    // does the rest.
    virtual void NotifyDone(Task *sender);
    // The task failed: the "Autoupdate failed" prompt, whose answer runs Exit.
    virtual void NotifyError(Task *sender);
    // Closes and deletes the task window (when it is the current window), stops the main loop and deletes
    // the activity. Only ever run from a dialog's answer, never from inside the task window's own tick.
    void Exit();

private:
    // Owned by the task window, which deletes it with itself.
    UpdateDownloadTask *downloadTask;
    TaskWindow *downloadWindow;
};
