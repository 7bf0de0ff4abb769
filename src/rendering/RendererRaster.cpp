// The renderer's drawing: the same primitives as the window surface's, into whatever its Pixels point at.
#include "graphics/RasterDefinitions.h"
#include "rendering/Renderer.h"

template class Raster<Renderer>;
