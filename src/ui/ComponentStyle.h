#pragma once
// The appearance every component carries: colours for its four states, text alignment and padding,
// which border sides are drawn, and an optional icon or icon picture.
#include "core/ImageBuffer.h"
#include "graphics/Graphics.h"
#include "ui/Colour.h"

#include <memory>

namespace ui
{
class ComponentStyle
{
public:
    // The icon picture, or null.
    const ImageBuffer *IconImage() const { return iconImage.picture.get(); }
    // Stores a copy; null leaves none.
    void SetIconImage(const ImageBuffer *image);

    // 0 top, 1 middle, 2 bottom; any other value leaves the text's y at 0.
    int verticalAlign = 1;
    // 0 left, 1 centre, 2 right; any other value leaves the text's x at 0.
    int horizontalAlign = 1;

    Colour backgroundHover { 20, 20, 20, 255 };
    Colour backgroundNormal { 0, 0, 0, 255 };
    Colour backgroundActive { 255, 255, 255, 255 };
    Colour backgroundDisabled { 10, 10, 10, 255 };
    Colour textHover { 255, 255, 255, 255 };
    Colour textNormal { 255, 255, 255, 255 };
    Colour textActive { 0, 0, 0, 255 };
    Colour textDisabled { 100, 100, 100, 255 };
    Colour borderHover { 255, 255, 255, 255 };
    Colour borderNormal { 200, 200, 200, 255 };
    Colour borderActive { 235, 235, 235, 255 };
    Colour borderDisabled { 100, 100, 100, 255 };

    int paddingTop = 1;
    int paddingRight = 4;
    int paddingBottom = 1;
    int paddingLeft = 4;

    int borderTop = 1;
    int borderRight = 1;
    int borderBottom = 1;
    int borderLeft = 1;

    Icon icon = 0;

private:
    // Copying a style copies the picture, so that each style owns its own.
    struct OwnedPicture
    {
        std::unique_ptr<ImageBuffer> picture;
        OwnedPicture() = default;
        OwnedPicture(const OwnedPicture &other) { *this = other; }
        OwnedPicture &operator=(const OwnedPicture &other)
        {
            if (this != &other)
                picture = other.picture ? std::make_unique<ImageBuffer>(*other.picture) : nullptr;
            return *this;
        }
        OwnedPicture(OwnedPicture &&) = default;
        OwnedPicture &operator=(OwnedPicture &&) = default;
    };
    OwnedPicture iconImage;
};
}
