#pragma once
// Pieces shared by the editing operations of Simulation (SimulationEditParts.cpp, SimulationEditWalls.cpp)
// and the fills of SimulationLevel.cpp: the scan-line span, the coordinate stack and walker of the flood
// fills, the digital line walk and the walk over a brush's pixels.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include "sim/BrushShape.h"
#include "sim/SimulationConfig.h"

// Raised by CoordStack::Push when the stack is full. It never leaves the flood that raises it.
class CoordStackOverflowException : public std::exception
{
public:
    const char *what() const noexcept override;
};

// Capacity of every flood's coordinate stack. Only tests lower it, to reach the overflow path on a body
// small enough to build.
inline size_t coordStackCapacity = MAX_PARTICLES;

// Pending positions of a flood fill, popped last-in first-out; two 16-bit values per entry, one allocation.
class CoordStack
{
public:
    CoordStack() : capacity(coordStackCapacity), entries(new (std::nothrow) Entry[capacity]) {}

    // False when the entries could not be allocated.
    bool Valid() const { return entries != nullptr; }
    bool Empty() const { return count == 0; }

    void Push(int x, int y)
    {
        if (count >= capacity)
            throw CoordStackOverflowException();
        entries[count++] = Entry{uint16_t(x), uint16_t(y)};
    }

    void Pop(int &x, int &y)
    {
        const Entry &e = entries[--count];
        x = e.x;
        y = e.y;
    }

private:
    struct Entry
    {
        uint16_t x;
        uint16_t y;
    };
    size_t capacity;
    size_t count = 0;
    std::unique_ptr<Entry[]> entries;
};

// One byte per field pixel, all 0 at the start; for the floods that must not visit a position twice.
class VisitedMap
{
public:
    VisitedMap() : cells(new (std::nothrow) unsigned char[size_t(XRES) * YRES]())
    {
    }
    bool Valid() const { return cells != nullptr; }
    bool operator()(int x, int y) const { return cells[size_t(y) * XRES + x] != 0; }
    void Mark(int x, int y) { cells[size_t(y) * XRES + x] = 1; }

private:
    std::unique_ptr<unsigned char[]> cells;
};

// The run of a scan line through column x: from x it grows to the left while x1 > left and to the right
// while x2 < right, each time as far as extends(next column) holds.
template<class Extends>
void ScanSpan(int x, int left, int right, Extends &&extends, int &x1, int &x2)
{
    x1 = x;
    x2 = x;
    while (x1 > left && extends(x1 - 1))
        x1--;
    while (x2 < right && extends(x2 + 1))
        x2++;
}

// The scan-line flood of the editing fills, whose visiting order is behaviour (later stamps see what
// earlier ones made): positions are popped last in, first out; a visited one is skipped; otherwise the
// span of its row through it within columns left..right over matches(x, y) is marked visited and each
// pixel handed to visit(x, y) from left to right; then spread(x1, x2, y) pushes the positions the flood
// goes on from. Throws CoordStackOverflowException when the stack is full.
template<class Matches, class Visit, class Spread>
void FloodSpans(CoordStack &stack, VisitedMap &visited, int x, int y, int left, int right, Matches &&matches,
                Visit &&visit, Spread &&spread)
{
    stack.Push(x, y);
    while (!stack.Empty())
    {
        int px, py;
        stack.Pop(px, py);
        if (visited(px, py))
            continue;
        int x1, x2;
        ScanSpan(px, left, right, [&](int cx) { return matches(cx, py); }, x1, x2);
        for (int cx = x1; cx <= x2; cx++)
        {
            visited.Mark(cx, py);
            visit(cx, py);
        }
        spread(x1, x2, py);
    }
}

// The usual spread of FloodSpans: every matching pixel of the row above the span (when y > top), then of
// the row below (when y < bottom), from left to right.
template<class Matches>
void PushMatchingRows(CoordStack &stack, int x1, int x2, int y, int top, int bottom, Matches &&matches)
{
    if (y > top)
        for (int cx = x1; cx <= x2; cx++)
            if (matches(cx, y - 1))
                stack.Push(cx, y - 1);
    if (y < bottom)
        for (int cx = x1; cx <= x2; cx++)
            if (matches(cx, y + 1))
                stack.Push(cx, y + 1);
}

// When the connecting stamp of a line walk is made.
enum class LineConnect
{
    Never,
    UntilEnd,  // while the minor coordinate has not passed the end point's
    Always,    // even one step beyond the end point
};

// Longer walks are refused: no line on a 612 x 384 field needs them, and a script's wild end points would
// otherwise keep the main thread busy for billions of steps.
constexpr int64_t MaxLineSteps = int64_t(1) << 22;

// Walks the digital line from (x1, y1) to (x2, y2) along its major axis (y when |dy| > |dx|), always
// towards the increasing major coordinate, with a 32-bit float error accumulator, and calls
// stamp(x, y) at every step and at the connecting stamps. Stamps whose coordinates leave the int range
// are skipped (they cannot reach the field).
template<class Stamp>
void WalkLine(int x1_, int y1_, int x2_, int y2_, LineConnect connect, Stamp &&stamp)
{
    int64_t x1 = x1_, y1 = y1_, x2 = x2_, y2 = y2_;
    int64_t dx = x2 - x1, dy = y2 - y1;
    bool reverse = (dy < 0 ? -dy : dy) > (dx < 0 ? -dx : dx);
    if (reverse)
    {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    if (x1 > x2)
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int64_t major = x2 - x1, minor = y2 > y1 ? y2 - y1 : y1 - y2;
    if (major > MaxLineSteps)
        return;
    float slope = major ? float(minor) / float(major) : 0.0f;
    int64_t step = y1 < y2 ? 1 : -1;
    float e = 0.0f;
    auto put = [&](int64_t a, int64_t b) {
        int64_t px = reverse ? b : a, py = reverse ? a : b;
        if (px < std::numeric_limits<int>::min() || px > std::numeric_limits<int>::max() ||
            py < std::numeric_limits<int>::min() || py > std::numeric_limits<int>::max())
            return;
        stamp(int(px), int(py));
    };
    int64_t y = y1;
    for (int64_t x = x1; x <= x2; x++)
    {
        put(x, y);
        e += slope;
        if (e >= 0.5f)
        {
            y += step;
            bool notPassed = step > 0 ? y <= y2 : y >= y2;
            if (connect == LineConnect::Always || (connect == LineConnect::UntilEnd && notPassed))
                put(x, y);
            e -= 1.0f;
        }
    }
}

// The brush's bitmap, generated when it has none yet; null when the brush has no shape.
inline const unsigned char *BrushBitmap(BrushShape &brush)
{
    if (!brush.GetBitmap())
        brush.GenerateBitmap();
    return brush.GetBitmap();
}

// Calls visit(px, py) for every pixel of the brush centred on (x, y) that lies inside the field: rows from
// the last to the first when bottomUp is set, else from the first to the last; each row left to right.
template<class Visit>
void ForEachBrushPixel(BrushShape &brush, int x, int y, bool bottomUp, Visit &&visit)
{
    const unsigned char *bitmap = BrushBitmap(brush);
    if (!bitmap)
        return;
    const BrushPoint radius = brush.GetRadius(), size = brush.GetSize();
    const int64_t left = int64_t(x) - radius.x, top = int64_t(y) - radius.y;
    // Only the part of the bitmap over the field is walked, so a centre far outside costs nothing.
    const int64_t i0 = std::max<int64_t>(0, -left), i1 = std::min<int64_t>(size.x - 1, XRES - 1 - left);
    const int64_t j0 = std::max<int64_t>(0, -top), j1 = std::min<int64_t>(size.y - 1, YRES - 1 - top);
    if (i0 > i1 || j0 > j1)
        return;
    for (int64_t n = 0; n <= j1 - j0; n++)
    {
        int64_t j = bottomUp ? j1 - n : j0 + n;
        const unsigned char *row = bitmap + j * size.x;
        for (int64_t i = i0; i <= i1; i++)
            if (row[i])
                visit(int(left + i), int(top + j));
    }
}

// A rectangle of field pixels given by two corners in any order, cut to the field; empty when it misses.
struct FieldRect
{
    int x1, y1, x2, y2;
    bool empty;

    FieldRect(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t width = XRES, int64_t height = YRES)
    {
        int64_t lx = std::min(ax, bx), hx = std::max(ax, bx), ly = std::min(ay, by), hy = std::max(ay, by);
        empty = hx < 0 || hy < 0 || lx > width - 1 || ly > height - 1;
        x1 = int(std::clamp<int64_t>(lx, 0, width - 1));
        x2 = int(std::clamp<int64_t>(hx, 0, width - 1));
        y1 = int(std::clamp<int64_t>(ly, 0, height - 1));
        y2 = int(std::clamp<int64_t>(hy, 0, height - 1));
    }
};
