// The window surface's drawing; the renderer instantiates its own in rendering/RendererRaster.cpp.
#include "graphics/Graphics.h"
#include "graphics/RasterDefinitions.h"

template class Raster<Graphics>;
