// The common error dialog with messages whose words do not fit its width: every pixel of the text stays
// inside the message's box. The pictures (error_dialog_*.png in the build tree's tests folder) are worth
// a look.
#include "UiTest.h"

#include "core/ImageBuffer.h"
#include "core/ImageWriters.h"
#include "ui/ErrorMessage.h"
#include "ui/Label.h"

#include <cstdio>
#include <string>

namespace
{
std::string Repeated(const std::string &piece, size_t length)
{
    std::string out;
    while (out.size() < length)
        out += piece;
    out.resize(length);
    return out;
}

class DialogTextTest : public uitest::Fixture
{
protected:
    ui::Window root { { 0, 0 }, { 629, 424 } };

    void SetUp() override
    {
        uitest::Fixture::SetUp();
        engine.PushWindow(&root);
        engine.Tick();
    }
};

TEST_F(DialogTextTest, AMessageStaysInsideTheErrorDialog)
{
    const std::string path = "/home/someone/.local/share/sablix/" +
        Repeated("a_folder_whose_name_has_no_blank_in_it/", 4 * 39) + "the_save_that_would_not_open.kvs";
    struct Case
    {
        const char *picture;
        std::string message;
    } cases[] = {
        { "error_dialog_path.png", "The save could not be read from\n" + path + "\nCheck that it is there." },
        // The blank before the line break must not be taken for a break of the path after it.
        { "error_dialog_path_after_blank.png", "Could not write to \n" + path },
        { "error_dialog_long_word.png", "Unknown name: " + Repeated("abcdefghijklmnopqrstuvwxyzMW|i", 300) },
        // A colour code inside the long word is kept whole, so the colours still change where they did.
        { "error_dialog_coloured_word.png", std::string(150, 'W') + "\bl" + std::string(150, 'm') },
    };
    for (const Case &c : cases)
    {
        // A background of a colour of its own, so that even a glyph cell's empty pixels would show
        // outside the dialog.
        surface.FillRect(0, 0, Graphics::Width, Graphics::Height, 64, 96, 128, 255);
        auto *dialog = new ErrorMessage("Error", String(c.message.c_str()), nullptr);
        engine.Draw();
        const ui::Point p = dialog->position, s = dialog->size;
        const auto *message = static_cast<const ui::Label *>(dialog->ComponentAt(1));
        const ui::Point m = p + message->position;
        ASSERT_GT(p.y, 0) << c.picture << ": the dialog must fit the screen for this test";
        ASSERT_LT(p.y + s.y, Graphics::Height) << c.picture;

        const uint32_t background = At(0, 0);
        // Inside the message's box, between its paddings, is where the text goes; the title and the
        // button have their own rows.
        const int left = m.x + message->style.paddingLeft, right = m.x + message->size.x - message->style.paddingRight;
        auto inTitle = [&](int x, int y) { return x >= p.x + 4 && x < p.x + s.x - 4 && y >= p.y + 5 && y < p.y + 21; };
        auto inButton = [&](int x, int y) { return x >= p.x && x < p.x + s.x && y >= p.y + s.y - 16 && y < p.y + s.y; };
        auto inFrame = [&](int x, int y) {
            if (x == p.x || x == p.x + s.x - 1)
                return y >= p.y && y < p.y + s.y;
            return (y == p.y || y == p.y + s.y - 1) && x >= p.x && x < p.x + s.x;
        };
        int outside = 0, astray = 0, text = 0;
        for (int y = 0; y < Graphics::Height; ++y)
            for (int x = 0; x < Graphics::Width; ++x)
            {
                const uint32_t pixel = At(x, y);
                const bool inDialog = x >= p.x && x < p.x + s.x && y >= p.y && y < p.y + s.y;
                // The frame blanks a margin of a pixel or two around the dialog.
                const bool inMargin = x >= p.x - 2 && x < p.x + s.x + 1 && y >= p.y - 2 && y < p.y + s.y + 1;
                if (!inDialog)
                    outside += pixel != background && !(inMargin && pixel == 0);
                else if (pixel != 0 && !inFrame(x, y) && !inTitle(x, y) && !inButton(x, y))
                {
                    const bool inText = x >= left && x < right && y >= m.y && y < m.y + message->size.y;
                    (inText ? text : astray) += 1;
                }
            }
        EXPECT_EQ(outside, 0) << c.picture;
        EXPECT_EQ(astray, 0) << c.picture;
        EXPECT_GT(text, 2000) << c.picture;
        // Every character is drawn: what is shown differs from the message only in its line breaks
        // (and the blanks that gave way to them).
        auto printed = [](const String &shown) {
            String kept;
            for (char32_t ch : shown)
                if (ch != ' ' && ch != '\n')
                    kept.push_back(ch);
            return kept;
        };
        EXPECT_EQ(message->GetText(), String(c.message.c_str())) << c.picture;
        EXPECT_EQ(printed(message->GetWrappedText()), printed(message->GetText())) << c.picture;

        const ByteVector png = EncodePNG(*surface.CaptureFrame());
        std::FILE *file = std::fopen((std::string(SABLIX_TEST_OUTPUT "/") + c.picture).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(std::fwrite(png.data(), 1, png.size(), file), png.size());
        std::fclose(file);
        // Escape dismisses it, and it deletes itself (input right after a window change waits a tick).
        engine.Tick();
        engine.FeedKeyPress(27, 0, false, false, false, false);
        ASSERT_EQ(engine.GetWindow(), &root);
    }
}
}
