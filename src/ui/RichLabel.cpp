/*
 * Turns marked-up text into plain display text plus a list of regions, and opens links on a press.
 * ParseRichText runs from the constructor and from SetText, and rebuilds displayText and regions
 * together, since region bounds are indices into displayText. A press is mapped to a character
 * index, the matching link regions give their data, and OpenLink picks by scheme one of two
 * handlers that all labels share.
 */
#include "ui/RichLabel.h"

#include "graphics/Graphics.h"
#include "ui/DesktopOpener.h"

#include <cctype>

namespace ui
{
namespace
{
constexpr size_t MaxOpenRegions = 256;

RichLabel::LinkHandler &WebLinks()
{
    static RichLabel::LinkHandler handler = [](const ByteString &link) { OpenInBrowser(link); };
    return handler;
}

RichLabel::LinkHandler &SaveLinks()
{
    static RichLabel::LinkHandler handler;
    return handler;
}

bool HasScheme(const ByteString &link, const char *scheme)
{
    size_t k = 0;
    for (; scheme[k]; ++k)
        if (k >= link.size() || std::tolower((unsigned char)link[k]) != scheme[k])
            return false;
    return true;
}

void OpenLink(const ByteString &link)
{
    if (HasScheme(link, "http://") || HasScheme(link, "https://"))
    {
        if (WebLinks())
            WebLinks()(link);
    }
    else if (HasScheme(link, "sbxsave:"))
    {
        if (SaveLinks())
            SaveLinks()(link);
    }
}
}

void RichLabel::SetWebLinkHandler(LinkHandler handler)
{
    WebLinks() = std::move(handler);
}

void RichLabel::SetSaveLinkHandler(LinkHandler handler)
{
    SaveLinks() = std::move(handler);
}

RichLabel::RichLabel(Point position_, Point size_, String richText)
    : Component(position_, size_), textSource(std::move(richText))
{
    ParseRichText();
}

void RichLabel::SetText(String text)
{
    textSource = std::move(text);
    ParseRichText();
}

// A state machine over the characters. "{a:x|hi} yo" gives the text "hi yo" and a region with
// start 0, finish 2, action 'a' and data "x". Regions are stored as they close, so an inner one
// precedes the one around it.
void RichLabel::ParseRichText()
{
    regions.clear();
    displayText.clear();
    if (!textSource.empty())
    {
        try
        {
            enum class State { Plain, Action, Colon, Data } state = State::Plain;
            std::vector<Region> open;
            String shown;
            for (char32_t c : textSource)
            {
                switch (state)
                {
                case State::Plain:
                    if (c == '{')
                    {
                        if (open.size() >= MaxOpenRegions)
                            throw RichTextParseException(String("Too many nested regions"));
                        open.push_back({ int(shown.size()), int(shown.size()), 0, String() });
                        state = State::Action;
                    }
                    else if (c == '}')
                    {
                        if (open.empty())
                            throw RichTextParseException(String("Unexpected '}'"));
                        regions.push_back(std::move(open.back()));
                        open.pop_back();
                    }
                    else
                    {
                        shown.push_back(c);
                        // Only the innermost open region grows: in "{a:x|ab{a:y|cd}}" the outer
                        // one spans 0 to 2 and the inner one 2 to 4.
                        if (!open.empty())
                            open.back().finish = int(shown.size());
                    }
                    break;
                case State::Action:
                    open.back().action = int(c);
                    state = State::Colon;
                    break;
                case State::Colon:
                    if (c != ':')
                        throw RichTextParseException(String("Expected ':'"));
                    state = State::Data;
                    break;
                case State::Data:
                    if (c == '|')
                        state = State::Plain;
                    else
                        open.back().data.push_back(c);
                    break;
                }
            }
            // A '{' adds its region at once, so text that ends inside the action or data is caught
            // here as well.
            if (!open.empty())
                throw RichTextParseException(String("Unclosed region"));
            displayText = std::move(shown);
        }
        catch (const RichTextParseException &e)
        {
            // Regions closed before the error are already in the list; they must go, as their
            // indices do not fit the message shown instead.
            regions.clear();
            displayText = String("\x08r[Parse exception: ") + ByteString(e.what()).FromUtf8(true) + String("]");
        }
    }
    LayoutText(displayText);
}

void RichLabel::Draw(Point p)
{
    Component::Draw(p);
    const Colour c = style.textNormal;
    Surface()->DrawText(p.x + textPosition.x, p.y + textPosition.y, displayText, c.red, c.green, c.blue, 255);
}

void RichLabel::OnMousePressInside(int x, int y, int)
{
    const int hit = Graphics::CharIndexAtPosition(displayText, x - textPosition.x, y - textPosition.y);
    // Collected first: a save-link handler may close and delete the screen that holds this label.
    std::vector<ByteString> links;
    for (const Region &region : regions)
        if (region.start <= hit && hit <= region.finish && region.action == 'a')
            links.push_back(region.data.ToUtf8());
    for (const ByteString &link : links)
        OpenLink(link);
}
}
