/*
 * Checks where a component places its text and icon, how it measures text, that copied styles keep
 * separate icon pictures, and how screen position and focus work through a window and a panel. The
 * layout tests need no engine and use plain tests; the position test runs on the fixture.
 */
#include "UiTest.h"

#include "core/ImageBuffer.h"
#include "ui/ScrollPanel.h"

namespace
{
class ComponentTest : public uitest::Fixture
{
};

struct LayoutCase
{
    int vertical, horizontal;
    Icon icon;
    String text;
    ui::Point expectText, expectIcon;
};

TEST(ComponentLayout, PlacesTextAndIconByAlignmentAndPadding)
{
    // A 100 x 20 component with the default padding (1, 4, 1, 4). An empty text measures 0 x 10.
    int w1 = 0, w2 = 0, h = 0;
    // Only the widths are kept, so the expected positions follow the font; h is overwritten by the
    // second call.
    Graphics::TextSize(String("abc"), w1, h);
    Graphics::TextSize(String("a\nb"), w2, h);
    // The expected values count a text as one pixel narrower and three pixels lower than measured.
    // An empty text is thus -1 x 7, and centred it lands at x = (100 - 8 + 1) / 2 + 4 = 50 and y =
    // (20 - 2 - 7) / 2 + 1 = 6. Alignment 3, outside 0 to 2, leaves the text at (0, 0). An icon
    // moves left-aligned text from 4 to 19.
    const LayoutCase cases[] = {
        { 1, 1, 0, String(), { 50, 6 }, { 0, 0 } },
        { 0, 0, 0, String(), { 4, 3 }, { 0, 0 } },
        { 2, 2, 0, String(), { 100 - (-1) - 4, 20 - 7 - 1 }, { 0, 0 } },
        { 3, 3, 0, String(), { 0, 0 }, { 0, 0 } },
        { 1, 0, 5, String(), { 19, 6 }, { 4, 5 } },
        { 1, 1, 0, String("abc"), { (100 - 8 - (w1 - 1)) / 2 + 4, 6 }, { 0, 0 } },
        // Two lines: 22 high, so the effective height is 19.
        { 1, 1, 0, String("a\nb"), { (100 - 8 - (w2 - 1)) / 2 + 4, (20 - 2 - 19) / 2 + 1 }, { 0, 0 } },
    };
    for (const LayoutCase &c : cases)
    {
        ui::Component component(ui::Point(0, 0), ui::Point(100, 20));
        component.style.verticalAlign = c.vertical;
        component.style.horizontalAlign = c.horizontal;
        component.style.icon = c.icon;
        component.LayoutText(c.text);
        EXPECT_EQ(component.textPosition, c.expectText) << c.vertical << c.horizontal << c.icon << c.text.ToUtf8();
        EXPECT_EQ(component.iconPosition, c.expectIcon);
    }
}

TEST(ComponentLayout, MeasuresTheText)
{
    ui::Component component(ui::Point(0, 0), ui::Point(100, 20));
    component.LayoutText(String());
    EXPECT_EQ(component.textSize, ui::Point(0, 10));
    component.LayoutText(String("ab\ncd"));
    int w = 0, h = 0;
    Graphics::TextSize(String("ab\ncd"), w, h);
    EXPECT_EQ(component.textSize, ui::Point(w, 22));
}

TEST(ComponentStyle, CopiesOwnTheirIconPicture)
{
    ImageBuffer picture(3, 2);
    picture.pixels[0] = 0x123456;
    ui::ComponentStyle style;
    style.SetIconImage(&picture);
    ASSERT_NE(style.IconImage(), nullptr);
    ui::ComponentStyle copy = style;
    ASSERT_NE(copy.IconImage(), nullptr);
    EXPECT_NE(copy.IconImage(), style.IconImage());
    EXPECT_EQ(copy.IconImage()->pixels[0], 0x123456u);
    // Clearing the source after the copy shows that the copy does not depend on the source's
    // picture.
    style.SetIconImage(nullptr);
    EXPECT_EQ(style.IconImage(), nullptr);
    EXPECT_NE(copy.IconImage(), nullptr);
}

TEST_F(ComponentTest, ScreenPositionAddsWindowAndImmediatePanel)
{
    ui::Component loose(ui::Point(7, 8), ui::Point(5, 5));
    EXPECT_EQ(loose.ScreenPosition(), ui::Point(7, 8));
    EXPECT_FALSE(loose.IsFocused());

    ui::Window window(ui::Point(10, 20), ui::Point(200, 200));
    auto *panel = new ui::ScrollPanel(ui::Point(5, 5), ui::Point(100, 100));
    window.AddComponent(panel);
    auto *inner = new ui::Component(ui::Point(2, 40), ui::Point(10, 10));
    panel->AddChild(inner);
    // Scrolling moves the child up: x is 10 + 5 + 2 = 17 and y is 20 + 5 + 40 - 30 = 35.
    panel->ScrollTo(30);
    EXPECT_EQ(inner->ScreenPosition(), ui::Point(17, 35));
    EXPECT_EQ(inner->GetParentWindow(), &window);
    EXPECT_FALSE(inner->IsFocused());
    window.SetFocus(inner);
    EXPECT_TRUE(inner->IsFocused());
}
}
