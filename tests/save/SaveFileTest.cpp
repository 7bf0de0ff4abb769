// The local save record and its picture: names, deep copies, ownership and shrinking the picture.
#include <gtest/gtest.h>
#include <new>
#include "save/GameSave.h"
#include "save/SaveFile.h"

namespace
{
// The pixel vector dies when this returns, so the tests that read the picture later rely on
// Thumbnail taking its own copy. The id 7 and date 1234 are the values the copy test reads back.
std::unique_ptr<Thumbnail> UniformPicture(int width, int height, uint32_t colour)
{
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), colour);
    return std::make_unique<Thumbnail>(7, 1234, pixels.data(), width, height);
}
}

TEST(SaveFile, DisplayNameIsTheLenientlyDecodedFileName)
{
    SaveFile valid("Saves/caf\xc3\xa9.kvs");
    // The two bytes c3 a9 are the UTF-8 form of U+00E9, so they come out as one character.
    EXPECT_EQ(valid.GetDisplayName(), String(U"Saves/caf\u00e9.kvs"));
    SaveFile invalid("bad\xff.kvs");
    // The byte ff can't occur in valid UTF-8. It is kept as the character with the same number,
    // U+00FF, instead of failing the name.
    EXPECT_EQ(invalid.GetDisplayName(), String(U"bad\u00ff.kvs"));
    EXPECT_TRUE(invalid.GetLoadError().empty());
    EXPECT_EQ(invalid.GetGameSave(), nullptr);
    EXPECT_EQ(invalid.GetThumbnail(), nullptr);

    invalid.SetFileName("other.kvs");
    EXPECT_EQ(invalid.GetFileName(), ByteString("other.kvs"));
    // The display name is made at construction, so renaming the file leaves it as it was.
    EXPECT_EQ(invalid.GetDisplayName(), String(U"bad\u00ff.kvs"));
}

TEST(SaveFile, CopiesOwnTheirSaveAndPicture)
{
    SaveFile empty("a.kvs");
    // Copying a record without a save or picture must leave both pointers null.
    SaveFile emptyCopy(empty);
    EXPECT_EQ(emptyCopy.GetGameSave(), nullptr);
    EXPECT_EQ(emptyCopy.GetThumbnail(), nullptr);

    SaveFile file("b.kvs");
    file.SetLoadError("broken");
    auto save = std::make_unique<GameSave>(2, 2);
    save->wallMap[1][1] = 8;
    file.SetGameSave(std::move(save));
    file.SetThumbnail(UniformPicture(4, 2, 0x112233));
    SaveFile copy(file);
    ASSERT_NE(copy.GetGameSave(), nullptr);
    ASSERT_NE(copy.GetThumbnail(), nullptr);
    EXPECT_NE(copy.GetGameSave(), file.GetGameSave());
    EXPECT_NE(copy.GetThumbnail()->pixels.get(), file.GetThumbnail()->pixels.get());
    EXPECT_EQ(copy.GetLoadError(), String("broken"));
    // The copy is changed and the original read again: a shared wall map or pixel buffer would
    // show up as 1 or 0 there.
    copy.GetGameSave()->wallMap[1][1] = 1;
    copy.GetThumbnail()->pixels[0] = 0;
    EXPECT_EQ(file.GetGameSave()->wallMap[1][1], 8);
    EXPECT_EQ(file.GetThumbnail()->pixels[0], 0x112233u);
    EXPECT_EQ(copy.GetThumbnail()->id, 7);
    EXPECT_EQ(copy.GetThumbnail()->date, 1234);

    // Replacing what the record holds releases the old one (the sanitizer build finds a leak).
    file.SetGameSave(std::make_unique<GameSave>(1, 1));
    file.SetThumbnail(UniformPicture(1, 1, 0));
    EXPECT_EQ(file.GetGameSave()->blockWidth, 1);
    EXPECT_EQ(file.GetThumbnail()->width, 1);
}

TEST(Thumbnail, ResizeShrinksToFitAndNeverEnlarges)
{
    struct Case
    {
        int maxWidth, maxHeight, width, height;
    };
    // The limits come first, then the expected size of a 200 x 100 picture; -1 means no limit on
    // that side. With 100 x 80 the width decides: 200 is halved, so 100 becomes 50, which is
    // within 80. With 1 x 1 the height is 100 / 200, which rounds down to 0.
    const Case cases[] = {
        { 100, 80, 100, 50 },
        { -1, 50, 100, 50 },
        { 300, 200, 200, 100 },
        { 150, -1, 150, 75 },
        { -1, -1, 200, 100 },
        { 1, 1, 1, 0 },
    };
    for (const Case &c : cases)
    {
        auto picture = UniformPicture(200, 100, 0xFF0000);
        // When nothing has to shrink, the same buffer must still be in place afterwards.
        const uint32_t *before = picture->pixels.get();
        picture->Resize(c.maxWidth, c.maxHeight);
        EXPECT_EQ(picture->width, c.width) << c.maxWidth << " x " << c.maxHeight;
        EXPECT_EQ(picture->height, c.height) << c.maxWidth << " x " << c.maxHeight;
        if (c.height == 0)
            EXPECT_EQ(picture->pixels, nullptr);
        else if (c.width == 200)
            EXPECT_EQ(picture->pixels.get(), before);
        else
        {
            ASSERT_NE(picture->pixels, nullptr);
            // An index in the middle of the picture, 2500 for 100 x 50. Scaling one uniform colour
            // must give that colour back.
            EXPECT_EQ(picture->pixels[size_t(c.width) * size_t(c.height) / 2], 0xFF0000u);
        }
    }
    // With no pixels there is nothing to scale, so even the stated size stays.
    Thumbnail none(1, 2, nullptr, 200, 100);
    none.Resize(10, 10);
    EXPECT_EQ(none.width, 200);
    EXPECT_EQ(none.pixels, nullptr);
}

TEST(Thumbnail, APictureTooLargeToHoldIsRefused)
{
    uint32_t pixel = 0;
    // 0x20000000 pixels of 4 bytes are 2^31 bytes, one more than a signed 32-bit int can hold.
    // Just one source pixel exists, so the refusal has to come before any copying.
    EXPECT_THROW(Thumbnail(1, 1, &pixel, 0x20000000, 1), std::bad_alloc);
    EXPECT_THROW(Thumbnail(1, 1, &pixel, -1, 1), std::bad_alloc);
}
