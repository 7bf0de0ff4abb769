#pragma once
// Pixel arithmetic on two pixels at once, each channel in its own 16-bit lane: lanes 0..3 hold the first
// pixel's blue, green, red and top byte, lanes 4..7 the second's. Every formula here gives exactly the
// per-channel integer result of Pixel.h, so the faster paths draw the same pictures.
// Where the vector unit is not there, SABLIX_PIXEL_VECTOR stays undefined and callers keep their plain
// loops.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#define SABLIX_PIXEL_VECTOR 1

namespace pixelvector
{
using Lanes = __m128i;

inline Lanes Load2(const uint32_t *p)
{
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)), _mm_setzero_si128());
}

// Lanes hold 0..255 after every operation below, so the narrowing is exact.
inline void Store2(uint32_t *p, Lanes v)
{
    _mm_storel_epi64(reinterpret_cast<__m128i *>(p), _mm_packus_epi16(v, v));
}

// The colour (r, g, b) in both pixels' lanes, top bytes 0.
inline Lanes Colour2(int r, int g, int b)
{
    return _mm_set_epi16(0, short(r), short(g), short(b), 0, short(r), short(g), short(b));
}

// (colourTimesAlpha + o * keep) >> 8 per lane: BlendPixel where keep = 255 - alpha and colourTimesAlpha
// = colour * alpha (the sum stays below 65,536); keep 256 with no colour leaves a lane as it was.
inline Lanes Blend(Lanes o, Lanes colourTimesAlpha, Lanes keep)
{
    return _mm_srli_epi16(_mm_add_epi16(colourTimesAlpha, _mm_mullo_epi16(o, keep)), 8);
}

// min(255, (o * scale + colourTimesWeight) >> 8) per lane for scale 255 and colourTimesWeight up to
// 65,535: the saturating sum reaches 65,280 exactly when the true sum's shift reaches 255. Scale 256 with
// no colour leaves a lane as it was; scale 0 with no colour clears it.
inline Lanes AddSaturated(Lanes o, Lanes colourTimesWeight, Lanes scale)
{
    return _mm_srli_epi16(_mm_adds_epu16(_mm_mullo_epi16(o, scale), colourTimesWeight), 8);
}

inline Lanes Multiply(Lanes a, Lanes b)
{
    return _mm_mullo_epi16(a, b);
}

inline Lanes Broadcast(int v)
{
    return _mm_set1_epi16(short(v));
}

inline Lanes LoadLanes(const uint16_t *eight)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(eight));
}

inline Lanes And(Lanes a, Lanes b)
{
    return _mm_and_si128(a, b);
}

inline Lanes Or(Lanes a, Lanes b)
{
    return _mm_or_si128(a, b);
}
}
#endif
