/*
 * Keeps one borrowed source pointer for the whole program, null until one is installed; replacing
 * it deletes nothing.
 */
#include "ui/PictureSource.h"

namespace ui
{
namespace
{
PictureSource *&Installed()
{
    static PictureSource *source = nullptr;
    return source;
}
}

PictureRequest::~PictureRequest() = default;

PictureSource::~PictureSource() = default;

void InstallPictureSource(PictureSource *source)
{
    Installed() = source;
}

PictureSource *InstalledPictureSource()
{
    return Installed();
}
}
