#pragma once
// A text in a small rich-text syntax: '{' action-letter ':' data '|' content '}' marks a region; a region
// with the action 'a' is a link that a press on its characters opens. There is no escape: '{' and '}'
// always act as syntax outside a region's data. A syntax error shows in red in place of the text.
//
// The texts come from the online service, so a link opens only when it is an http or https address
// (in the desktop's browser) or one of the program's own "sbxsave:" links (handed to the program through
// the save-link hook); anything else is ignored.
#include "core/String.h"
#include "ui/Component.h"

#include <functional>
#include <stdexcept>
#include <vector>

namespace ui
{
class RichTextParseException : public std::exception
{
public:
    explicit RichTextParseException(const String &message) : text(message.ToUtf8()) {}
    const char *what() const noexcept override { return text.c_str(); }

private:
    ByteString text;
};

class RichLabel : public Component
{
public:
    struct Region
    {
        int start;
        // The display length after the region's last own character.
        int finish;
        int action;
        String data;
    };

    // Where links go: web addresses to the desktop's browser (Platform::OpenLink unless replaced),
    // save links to whatever the program installs (nothing until then).
    using LinkHandler = std::function<void(const ByteString &link)>;
    static void SetWebLinkHandler(LinkHandler handler);
    static void SetSaveLinkHandler(LinkHandler handler);

    RichLabel(Point position, Point size, String richText);

    void Draw(Point screenPosition) override;
    void OnMousePressInside(int x, int y, int button) override;

    virtual void SetText(String text);
    virtual String GetDisplayText() const { return displayText; }
    virtual String GetText() const { return textSource; }
    const std::vector<Region> &GetRegions() const { return regions; }

    void ParseRichText();

private:
    String textSource;
    String displayText;
    std::vector<Region> regions;
};
}
