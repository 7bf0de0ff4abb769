#pragma once
// The command line as start-up reads it: every known option with its value, the defaults filled in, so
// that each lookup finds one.
#include "core/String.h"

#include <map>

using ArgumentMap = std::map<ByteString, ByteString>;

// Keys: scale, proxy, nohud, sound, kiosk, scripts, open, ddir, sbxsave. The first argument (the
// program's path) is skipped; the scan ends at "sbxsave" (a link the desktop passes may be followed by
// anything) and at "open" or "ddir" without a value.
ArgumentMap ParseCommandLine(int argc, const char *const *argv);
