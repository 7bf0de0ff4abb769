/*
 * Checks how a RichLabel turns {action:data|text} markup into display text with clickable regions,
 * and which links a press opens. The fixture installs handlers that log web and save links instead
 * of opening them, and the press tests read those logs. Presses are placed relative to the label's
 * textPosition, so a label whose alignment changes has to be laid out again first.
 */
#include "UiTest.h"

#include "ui/RichLabel.h"

namespace
{
class RichLabelTest : public uitest::Fixture
{
protected:
    std::vector<ByteString> web, saves;
    void SetUp() override
    {
        uitest::Fixture::SetUp();
        // The handlers are static, shared by every label, and capture this fixture; TearDown has
        // to clear them or they would point to a destroyed object.
        ui::RichLabel::SetWebLinkHandler([this](const ByteString &link) { web.push_back(link); });
        ui::RichLabel::SetSaveLinkHandler([this](const ByteString &link) { saves.push_back(link); });
    }
    void TearDown() override
    {
        ui::RichLabel::SetWebLinkHandler(nullptr);
        ui::RichLabel::SetSaveLinkHandler(nullptr);
        uitest::Fixture::TearDown();
    }
};

String Error(const char *message)
{
    // The escape ends at 08 because r is not a hex digit, so the text begins with character 8
    // followed by the letter r.
    return String("\x08r[Parse exception: ") + String(message) + String("]");
}

String Repeat(const char *piece, int n)
{
    String out;
    for (int k = 0; k < n; ++k)
        out += String(piece);
    return out;
}

TEST_F(RichLabelTest, ParsesRegionsAndReportsErrorsInRed)
{
    struct Region
    {
        // Positions count characters of the display text, with the markup gone: in "Visit the
        // forum today" the link runs from 6 to 15. An accented letter counts as one, so the region
        // after "café " starts at 5.
        int start, finish;
        char32_t action;
        const char *data;
    };
    // Nested regions are listed inner first. Data runs up to the bar and may itself hold colons
    // and braces, as x:{} does. A parse error replaces the whole display text and leaves no
    // regions.
    struct Case
    {
        String text, display;
        std::vector<Region> regions;
    } cases[] = {
        { String("plain"), String("plain"), {} },
        { String(), String(), {} },
        { String("{a:x|link}"), String("link"), { { 0, 4, 'a', "x" } } },
        { String("Visit {a:ADDRESS|the forum} today"), String("Visit the forum today"), { { 6, 15, 'a', "ADDRESS" } } },
        { String("{a:outer|A{a:inner|B}}"), String("AB"), { { 1, 2, 'a', "inner" }, { 0, 1, 'a', "outer" } } },
        { String("{b:x:{}|q}"), String("q"), { { 0, 1, 'b', "x:{}" } } },
        { String(U"caf\u00E9 {a:x|\u00E9t\u00E9}"), String(U"caf\u00E9 \u00E9t\u00E9"), { { 5, 8, 'a', "x" } } },
        { String("a}"), Error("Unexpected '}'"), {} },
        { String("{a:x|open"), Error("Unclosed region"), {} },
        { String("{a"), Error("Unclosed region"), {} },
        { String("{ab"), Error("Expected ':'"), {} },
        { Repeat("{a:x|", 256) + Repeat("}", 256), String(), {} },
        { Repeat("{a:x|", 257), Error("Too many nested regions"), {} },
    };
    for (const Case &c : cases)
    {
        ui::RichLabel label(ui::Point(0, 0), ui::Point(200, 16), c.text);
        EXPECT_EQ(label.GetDisplayText(), c.display) << c.text.ToUtf8();
        // The source text is kept as given, even when parsing failed.
        EXPECT_EQ(label.GetText(), c.text);
        // Skips the deeply nested cases, whose regions the table does not spell out: 256 openings
        // of 5 characters are already 1280. The label named deep below checks their number.
        if (c.text.size() > 1000)
            continue;
        ASSERT_EQ(label.GetRegions().size(), c.regions.size()) << c.text.ToUtf8();
        for (size_t k = 0; k < c.regions.size(); ++k)
        {
            const auto &r = label.GetRegions()[k];
            EXPECT_EQ(r.start, c.regions[k].start) << c.text.ToUtf8();
            EXPECT_EQ(r.finish, c.regions[k].finish) << c.text.ToUtf8();
            EXPECT_EQ(r.action, int(c.regions[k].action));
            EXPECT_EQ(r.data, String(c.regions[k].data));
        }
    }
    // 256 levels is the deepest nesting accepted; the table's case with 257 gets the error.
    ui::RichLabel deep(ui::Point(0, 0), ui::Point(200, 16), Repeat("{a:x|", 256) + String("z") + Repeat("}", 256));
    EXPECT_EQ(deep.GetRegions().size(), 256u);

    // A later good text replaces the error and its regions come back.
    ui::RichLabel label(ui::Point(0, 0), ui::Point(200, 16), String("a}"));
    label.SetText(String("{a:x|y}"));
    EXPECT_EQ(label.GetDisplayText(), String("y"));
    EXPECT_EQ(label.GetRegions().size(), 1u);
}

TEST_F(RichLabelTest, PressOpensOnlyWebAndSaveLinksUnderThePointer)
{
    struct Case
    {
        const char *link;
        bool web, save;
    } cases[] = {
        { "http://example.test/a", true, false },
        { "HTTPS://example.test/b", true, false },
        { "sbxsave:1234", false, true },
        { "file:///etc/passwd", false, false },
        { "javascript:alert(1)", false, false },
        { "-help", false, false },
        { "x", false, false },
        { "", false, false },
    };
    for (const Case &c : cases)
    {
        web.clear();
        saves.clear();
        ui::RichLabel label(ui::Point(0, 0), ui::Point(200, 16), String("{a:") + String(c.link) + String("|link}"));
        label.style.horizontalAlign = 0;
        // The alignment was changed after construction, so the text is laid out again before
        // textPosition is used to aim the press.
        label.LayoutText(label.GetDisplayText());
        label.OnMousePressInside(label.textPosition.x + 6, label.textPosition.y + 4, 1);
        // The expected flag doubles as a count: true means exactly one call, false none.
        EXPECT_EQ(web.size(), size_t(c.web)) << c.link;
        EXPECT_EQ(saves.size(), size_t(c.save)) << c.link;
        if (c.web)
        {
            // The handler gets the link unchanged, so the upper-case HTTPS is recognised without
            // being rewritten.
            EXPECT_EQ(web[0], ByteString(c.link));
        }
    }
}

TEST_F(RichLabelTest, NestedLinksOpenInnerFirstAndOtherActionsOpenNothing)
{
    ui::RichLabel label(ui::Point(0, 0), ui::Point(200, 16), String("{a:http://outer|A{a:http://inner|B}}  {b:http://b|far away}"));
    label.style.horizontalAlign = 0;
    label.LayoutText(label.GetDisplayText());
    const int a = Graphics::CharWidth('A');
    // One A's width into the text is the border between A and B, where both the outer and the
    // inner region are hit.
    label.OnMousePressInside(label.textPosition.x + a, label.textPosition.y + 4, 1);
    EXPECT_EQ(web, (std::vector<ByteString> { "http://inner", "http://outer" }));
    web.clear();
    // Lands in "far away", whose data is a web address but whose action is b.
    label.OnMousePressInside(label.textPosition.x + Graphics::TextWidth(String("AB  far")), label.textPosition.y + 4, 3);
    EXPECT_TRUE(web.empty());

    // An error shows in the style's text colour's place as red, and opens nothing.
    label.SetText(String("{a:http://x|"));
    // The previous text had links near this spot, so a region that outlived SetText could still
    // open one here.
    label.OnMousePressInside(label.textPosition.x + 10, label.textPosition.y + 4, 1);
    EXPECT_TRUE(web.empty());
}
}
