/*
 * Builds, copies and shrinks the in-memory record of a disk save together with its picture. Both
 * picture constructors go through CopyPixels, so one place checks the size before memory is
 * requested. A record owns its picture and its parsed save alone: setters take them over, and
 * copying a record duplicates whichever of the two is present.
 */
#include "save/SaveFile.h"

#include <algorithm>
#include <new>
#include "save/GameSave.h"
#include "core/ImageBuffer.h"

namespace
{
std::unique_ptr<uint32_t[]> CopyPixels(const uint32_t *pixels, int width, int height)
{
    // No source means no picture, whatever the sizes say; they are not checked in that case.
    if (!pixels)
        return nullptr;
    // Multiplied in 64 bits, since 70000 x 70000 already overflows an int. The sign test below is
    // still needed: -2 x -3 gives a harmless-looking 6.
    int64_t count = int64_t(width) * int64_t(height);
    if (width < 0 || height < 0 || count > ImageBuffer::MaxPixels)
        throw std::bad_alloc();
    std::unique_ptr<uint32_t[]> copy(new uint32_t[size_t(count)]);
    std::copy(pixels, pixels + count, copy.get());
    return copy;
}
}

Thumbnail::Thumbnail(int id_, int date_, const uint32_t *pixels_, int width_, int height_) :
    id(id_), date(date_), pixels(CopyPixels(pixels_, width_, height_)), width(width_), height(height_)
{
}

Thumbnail::Thumbnail(const Thumbnail &other) :
    id(other.id), date(other.date), pixels(CopyPixels(other.pixels.get(), other.width, other.height)),
    width(other.width), height(other.height)
{
}

Thumbnail::~Thumbnail() = default;

void Thumbnail::Resize(int maxWidth, int maxHeight)
{
    if (!pixels)
        return;
    // -1 means no limit. For a 200 x 100 picture and a 50 x 50 limit the scales are 0.25 and 0.5;
    // the smaller wins, giving 50 x 25.
    const bool heightLimited = maxHeight != -1;
    float heightScale = heightLimited && maxHeight < height ? float(maxHeight) / float(height) : 1.0f;
    float widthScale = maxWidth == -1 ? heightScale : maxWidth < width ? float(maxWidth) / float(width) : 1.0f;
    float factor;
    if (heightLimited)
    {
        if (heightScale >= 1.0f && widthScale >= 1.0f)
            return;
        factor = std::min(widthScale, heightScale);
    }
    else
    {
        if (widthScale >= 1.0f)
            return;
        factor = widthScale;
    }
    int newWidth = int(float(width) * factor);
    int newHeight = int(float(height) * factor);
    // A zero side leaves the record without a picture.
    pixels.reset(ResampleImage(pixels.get(), width, height, newWidth, newHeight));
    // Updated only after resampling, which needs the old size to read the old pixels.
    width = newWidth;
    height = newHeight;
}

SaveFile::SaveFile(ByteString fileName_) : fileName(std::move(fileName_))
{
    // Reads the member, because the parameter has already been moved from.
    displayName = fileName.FromUtf8(true);
}

SaveFile::SaveFile(const SaveFile &other) :
    thumbnail(other.thumbnail ? std::make_unique<Thumbnail>(*other.thumbnail) : nullptr),
    gameSave(other.gameSave ? std::make_unique<GameSave>(*other.gameSave) : nullptr), fileName(other.fileName),
    displayName(other.displayName), loadError(other.loadError)
{
}

SaveFile::~SaveFile() = default;

void SaveFile::SetGameSave(std::unique_ptr<GameSave> save)
{
    gameSave = std::move(save);
}

void SaveFile::SetThumbnail(std::unique_ptr<Thumbnail> picture)
{
    thumbnail = std::move(picture);
}
