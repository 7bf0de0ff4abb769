#pragma once
// Test-only access to the download worker: not used by the program.

namespace DownloadTesting
{
// The worker ends after more than this many idle seconds, normally 30; tests lower it.
void SetIdleSeconds(int seconds);
bool WorkerRunning();
// Downloads the manager still holds (listed or queued), so tests can see released ones deleted.
int HeldDownloads();
}
