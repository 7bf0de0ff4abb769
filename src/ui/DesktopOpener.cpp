/*
 * Turns a failure text into a sentence for an error message, and stays silent when there is none.
 */
#include "ui/DesktopOpener.h"

#include <cctype>

#include "core/Platform.h"
#include "ui/ErrorMessage.h"

namespace ui
{
void ShowDesktopProblem(const String &title, const ByteString &problem)
{
    if (problem.empty())
        return;
    ByteString sentence = problem + ".";
    // The early return guarantees a first character. The cast is needed because toupper is
    // undefined for negative char values, which UTF-8 bytes can be.
    sentence[0] = char(std::toupper((unsigned char)sentence[0]));
    ErrorMessage::Show(title, sentence.FromUtf8());
}

void OpenInBrowser(const ByteString &link)
{
    ShowDesktopProblem("Could not open the link", Platform::OpenLink(link));
}
}
