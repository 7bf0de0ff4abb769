// Draws a dialog built from the toolkit's widgets over a dimmed game-like screen and writes it to
// ui_card.png in the build tree (build/tests), to be looked at.
#include "UiTest.h"

#include "core/ImageBuffer.h"
#include "core/ImageWriters.h"
#include "ui/ProgressBar.h"
#include "ui/RichLabel.h"
#include "ui/ScrollPanel.h"
#include "ui/Slider.h"
#include "ui/Spinner.h"

#include <cstdio>

namespace
{
class UiCardTest : public uitest::Fixture
{
};

// A framed, filled box like a button at rest.
class Box : public ui::Component
{
public:
    Box(ui::Point position_, ui::Point size_, ui::Colour fill_) : ui::Component(position_, size_), fill(fill_) {}
    // Draws at p, the place handed in, rather than at its own position, so it follows a scrolled
    // parent.
    void Draw(ui::Point p) override
    {
        // Inset by one pixel on each side to leave room for the border drawn next.
        Surface()->FillRect(p.x + 1, p.y + 1, size.x - 2, size.y - 2, fill.red, fill.green, fill.blue, 255);
        Surface()->DrawRect(p.x, p.y, size.x, size.y, 200, 200, 200, 255);
    }

private:
    ui::Colour fill;
};

// Mostly a picture for the eye: the checks cover only the darkened background and the writing of
// the file.
TEST_F(UiCardTest, DialogOfEveryWidgetOverADimmedScreen)
{
    ui::Window game(ui::Point(0, 0), ui::Point(629, 424));
    game.MakeCurrent();
    // Paints a checkerboard of 16-pixel squares straight into the surface, so there is a known
    // background to compare with after dimming.
    for (int y = 0; y < Graphics::Height; ++y)
        for (int x = 0; x < Graphics::Width; ++x)
            surface.Data()[y * Graphics::Width + x] = ((x / 16 + y / 16) & 1) ? 0x806040u : 0x406080u;

    ui::Window dialog(ui::Point(-1, -1), ui::Point(400, 300));
    dialog.MakeCurrent();
    engine.Tick();
    dialog.AddComponent(new ui::RichLabel(ui::Point(8, 6), ui::Point(384, 16),
                                          String("\x08tToolkit card\x08w: visit {a:https://example.test|\x08lthe forum\x08w} today")));
    // The link is left unclosed on purpose, to show how broken markup is drawn.
    dialog.AddComponent(new ui::RichLabel(ui::Point(8, 22), ui::Point(384, 16), String("broken {a:x|text")));

    auto *list = new ui::ScrollPanel(ui::Point(8, 42), ui::Point(200, 200));
    dialog.AddComponent(list);
    // Forty rows of 18 make 720 pixels inside a 200-pixel view, so the list has something to
    // scroll.
    list->innerSize = ui::Point(200, 40 * 18);
    for (int k = 0; k < 40; ++k)
    {
        // The red value peaks at 20 + 39 * 5 = 215, within a byte. Each box is added before its
        // label, which shares its place.
        list->AddChild(new Box(ui::Point(2, k * 18), ui::Point(190, 16), ui::Colour(20 + k * 5, 20, 60)));
        list->AddChild(new ui::RichLabel(ui::Point(2, k * 18), ui::Point(190, 16),
                                         String("Row ") + String(std::to_string(k).c_str())));
    }
    list->ScrollTo(100);
    // Both points fall inside the list, which spans 8 to 208 across and 42 to 242 down in the
    // dialog.
    engine.FeedMouseMove(dialog.position.x + 100, dialog.position.y + 100);
    engine.FeedMouseMove(dialog.position.x + 101, dialog.position.y + 101);
    for (int k = 0; k < 8; ++k)
        engine.Tick();

    auto *hue = new ui::Slider(ui::Point(220, 42), ui::Point(170, 16), 20);
    hue->SetColour(ui::Colour(255, 0, 0), ui::Colour(0, 0, 255));
    hue->SetValue(14);
    dialog.AddComponent(hue);
    auto *plain = new ui::Slider(ui::Point(220, 64), ui::Point(170, 16), 4);
    plain->SetValue(1);
    dialog.AddComponent(plain);
    dialog.AddComponent(new ui::ProgressBar(ui::Point(220, 90), ui::Point(170, 20), 70, String("Saving 70%")));
    dialog.AddComponent(new ui::ProgressBar(ui::Point(220, 116), ui::Point(170, 20), 20, String("Waiting")));
    // Unlike the 70 and 20 above, -1 is no percentage; the ticks below advance this bar before it
    // is drawn.
    auto *busy = new ui::ProgressBar(ui::Point(220, 142), ui::Point(170, 20), -1, String("Loading"));
    dialog.AddComponent(busy);
    for (int k = 0; k < 30; ++k)
        busy->Tick(1);
    dialog.AddComponent(new ui::Spinner(ui::Point(290, 180), ui::Point(30, 30)));
    dialog.AddComponent(new Box(ui::Point(8, 270), ui::Point(190, 20), ui::Colour(0, 0, 0)));
    dialog.AddComponent(new ui::RichLabel(ui::Point(8, 272), ui::Point(190, 16), String("Cancel")));
    dialog.AddComponent(new Box(ui::Point(202, 270), ui::Point(190, 20), ui::Colour(0, 0, 0)));
    dialog.AddComponent(new ui::RichLabel(ui::Point(202, 272), ui::Point(190, 16), String("\x08oOK")));

    for (int frame = 0; frame < 20; ++frame)
        engine.Draw();
    // Drawn after the last engine.Draw(), so no later frame can cover the outline.
    surface.DrawRect(dialog.position.x, dialog.position.y, dialog.size.x, dialog.size.y, 255, 255, 255, 255);

    // The dialog's rows were clipped to the list; the background outside the dialog is darkened.
    EXPECT_NE(At(5, 5), 0x806040u);
    // Pixel (5, 5) is in an even square and began as 0x406080; testing both colours spares the
    // check from depending on that.
    EXPECT_NE(At(5, 5), 0x406080u);
    auto frame = surface.CaptureFrame();
    ByteVector png = EncodePNG(*frame);
    // Binary mode keeps line-end translation from damaging the PNG on Windows.
    std::FILE *file = std::fopen(SABLIX_TEST_OUTPUT "/ui_card.png", "wb");
    ASSERT_NE(file, nullptr);
    // EXPECT rather than ASSERT, so the file is still closed after a short write.
    EXPECT_EQ(std::fwrite(png.data(), 1, png.size(), file), png.size());
    std::fclose(file);
}
}
