#pragma once
// A listening socket on 127.0.0.1 at a port the system picks, for the test servers that run on a thread
// of the test's own.

// The socket, with the port it listens on in port; throws when none can be had.
int OpenLoopbackListener(int backlog, int &port);
