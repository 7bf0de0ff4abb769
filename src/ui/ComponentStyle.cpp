/*
 * Replaces a style's icon picture, copying the new one before the old is freed, so passing
 * IconImage() back in works.
 */
#include "ui/ComponentStyle.h"

namespace ui
{
void ComponentStyle::SetIconImage(const ImageBuffer *image)
{
    iconImage.picture = image ? std::make_unique<ImageBuffer>(*image) : nullptr;
}
}
