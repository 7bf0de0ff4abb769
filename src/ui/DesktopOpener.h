#pragma once
// The desktop's opener seen from the screens: what could not be opened is told to the user in a message
// instead of going unnoticed.
#include "core/String.h"

namespace ui
{
// Shows an error message under the title with the problem (a failure text of Platform's, as a sentence);
// nothing when the problem is empty.
void ShowDesktopProblem(const String &title, const ByteString &problem);
// Opens the address with the desktop's browser (Platform::OpenLink) and says so when it could not.
void OpenInBrowser(const ByteString &link);
}
