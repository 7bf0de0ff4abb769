/*
 * Writes one 32-bit value into a chosen field of existing particles. ParseValue turns the typed
 * text into raw bits, SetChoice stores them with the field and arms the tool, and the gestures
 * write them from then on. Stamps, lines and rectangles end in SetProperty, point by point, while
 * the fill hands the field and value to the Simulation's flood.
 */
#include "game/tools/PropertyTool.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "game/brushes/Brush.h"
#include "game/windows/PropertyWindow.h"
#include "sim/Simulation.h"
#include "sim/SimulationConfig.h"

namespace
{
bool InField(int x, int y)
{
    return x >= 0 && x < XRES && y >= 0 && y < YRES;
}

// The whole text must be a number of the base: a leading space or trailing letters make it none.
template<class T>
bool ReadNumber(const ByteString &text, bool hex, T &out)
{
    if (text.empty())
        return false;
    for (char c : text)
    {
        // Spaces must be refused here because the stream would skip leading ones. The filter
        // admits hexadecimal letters even for decimal text, so "12ab" gets past it and is refused
        // by the final test instead.
        bool numeric = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || (c >= 'A' && c <= 'F') ||
                       (c >= 'a' && c <= 'f') || c == 'x' || c == 'X';
        if (!numeric)
            return false;
    }
    std::istringstream in(std::string(text.begin(), text.end()));
    if (hex)
        in >> std::hex;
    in >> out;
    // The order matters: peek on a stream that has already reached its end sets the fail bit
    // itself, so fail() has to be asked first.
    return !in.fail() && in.peek() == std::char_traits<char>::eof();
}

// "0x" (lower-case x) with something after it, or "#" with something after it: the hexadecimal rest.
bool HexForm(const ByteString &text, ByteString &rest)
{
    if (text.size() > 2 && text[0] == '0' && text[1] == 'x')
    {
        rest = text.substr(2);
        return true;
    }
    if (text.size() >= 2 && text[0] == '#')
    {
        rest = text.substr(1);
        return true;
    }
    return false;
}
}

PropertyTool::PropertyTool()
    : Tool(0, "PROP", "Property Drawing Tool. Use to alter the properties of elements in the field.", 254, 169, 0,
           "DEFAULT_UI_PROPERTY")
{
}

void PropertyTool::OpenWindow(Simulation *sim)
{
    new PropertyWindow(this, sim);
}

String PropertyTool::ParseValue(Simulation *sim, const FieldInfo &field, const String &text, uint32_t &result)
{
    const String invalidValue = "Invalid value provided";
    ByteString utf8 = text.ToUtf8();
    ByteString rest;
    switch (field.type)
    {
    case FieldTypeElement:
    case FieldTypeInt:
    {
        uint64_t hex = 0;
        if (HexForm(utf8, rest))
        {
            if (!ReadNumber(rest, true, hex))
                return invalidValue;
            // Only the low 32 bits are kept: 0x1FFFFFFFF becomes 0xFFFFFFFF. Text too large for 64
            // bits has already failed to read.
            result = uint32_t(hex);
            break;
        }
        // Names are tried before decimal numbers, for plain integer fields as well as element
        // fields. Without a simulation only numbers can be read.
        int byName = sim ? sim->ParticleTypeByName(utf8) : -1;
        if (byName >= 0)
        {
            result = uint32_t(byName);
            break;
        }
        int64_t number = 0;
        if (!ReadNumber(utf8, false, number))
            return invalidValue;
        // The signed value keeps its bit pattern, so -1 is stored as 0xFFFFFFFF and reads as -1
        // again in an int field.
        result = uint32_t(number);
        break;
    }
    case FieldTypeUInt:
    {
        uint64_t number = 0;
        if (HexForm(utf8, rest) ? !ReadNumber(rest, true, number) : !ReadNumber(utf8, false, number))
            return invalidValue;
        result = uint32_t(number);
        break;
    }
    case FieldTypeFloat:
    {
        float number = 0.0f;
        // A final capital C or F is a temperature unit and the result is in kelvin: "100C" and
        // "212F" both give about 373.15. Text without a unit is taken as it is.
        if (!utf8.empty() && (utf8.back() == 'C' || utf8.back() == 'F'))
        {
            double read = 0.0;
            if (!ReadNumber(utf8.substr(0, utf8.size() - 1), false, read))
                return invalidValue;
            number = utf8.back() == 'C' ? float(read) + 273.15f : (float(read) - 32.0f) * 0.5555556f + 273.15f;
        }
        else
        {
            double read = 0.0;
            if (!ReadNumber(utf8, false, read))
                return invalidValue;
            number = float(read);
        }
        // The float's bits are copied, not converted, because SetProperty later copies the same
        // four bytes into the particle.
        std::memcpy(&result, &number, sizeof(result));
        break;
    }
    default:
        return "Invalid property";
    }
    if (field.name == "type")
    {
        int type = int32_t(result);
        // The range test must come before the element table is indexed. Without a simulation every
        // type is refused.
        if (type < 0 || type >= PT_NUM || !sim || !sim->elements[type].Enabled)
            return "Invalid particle type";
    }
    // A particle moved off the field would index the maps out of range.
    if (field.name == "x" || field.name == "y")
    {
        float position = 0.0f;
        std::memcpy(&position, &result, sizeof(position));
        int limit = field.name == "x" ? XRES : YRES;
        // Written as a negated range so that NaN, which fails every comparison, is refused too.
        // Zero is accepted and the limit itself is not.
        if (!(position >= 0.0f && position < float(limit)))
            return "Invalid value provided";
    }
    return String();
}

void PropertyTool::SetChoice(const FieldInfo &field_, uint32_t value_)
{
    // Nothing is checked here: the pair must come from a successful ParseValue, since the value is
    // only meaningful as bits of this field's type.
    field = field_;
    value = value_;
    armed = true;
}

void PropertyTool::SetProperty(Simulation *sim, ui::Point position)
{
    if (!armed || !InField(position.x, position.y))
        return;
    int r = sim->pmap[position.y][position.x];
    // Photons have their own map and are reached only where the particle map is empty.
    if (!r)
        r = sim->photons[position.y][position.x];
    if (!r)
        return;
    if (field.type != FieldTypeElement && field.type != FieldTypeInt && field.type != FieldTypeUInt &&
        field.type != FieldTypeFloat)
        return;
    // The sign test has to come first: an offset of -1 cast to size_t plus 4 wraps round to 3 and
    // would pass the size test. Together they keep the four bytes inside one Particle.
    if (field.offset < 0 || size_t(field.offset) + sizeof(value) > sizeof(Particle))
        return;
    std::memcpy(reinterpret_cast<char *>(&sim->parts[r >> PMAPBITS]) + field.offset, &value, sizeof(value));
}

void PropertyTool::Draw(Simulation *sim, Brush *brush, ui::Point position)
{
    if (!brush)
        return;
    BrushPoint radius = brush->GetRadius(), size = brush->GetSize();
    const unsigned char *bitmap = brush->GetBitmap();
    if (!bitmap)
        return;
    for (int j = 0; j < size.y; j++)
        for (int i = 0; i < size.x; i++)
            if (bitmap[i + j * size.x])
            {
                // The bitmap's top left corner lies one radius before the cursor: with radius 2
                // and the cursor at 10, the first column is 8.
                ui::Point point(position.x - radius.x + i, position.y - radius.y + j);
                if (InField(point.x, point.y))
                    SetProperty(sim, point);
            }
}

void PropertyTool::DrawLine(Simulation *sim, Brush *brush, ui::Point position1, ui::Point position2, bool)
{
    int x1 = position1.x, y1 = position1.y, x2 = position2.x, y2 = position2.y;
    // Steep lines are walked with the axes exchanged, so that x always advances by one and y by at
    // most one; the lambda below exchanges them back.
    bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
    if (steep)
    {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    if (x1 > x2)
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int dx = x2 - x1, dy = std::abs(y2 - y1);
    // After the exchange dx is at least dy, so dx is 0 only when both ends are the same point.
    float de = dx ? float(dy) / float(dx) : 0.0f;
    float e = 0.0f;
    int y = y1, ystep = y1 < y2 ? 1 : -1;
    BrushPoint radius = brush ? brush->GetRadius() : BrushPoint{0, 0};
    auto at = [&](int major, int minor) {
        Draw(sim, brush, steep ? ui::Point(minor, major) : ui::Point(major, minor));
    };
    for (int x = x1; x <= x2; x++)
    {
        at(x, y);
        e += de;
        if (e >= 0.5f)
        {
            y += ystep;
            // A single-pixel brush also fills the corner of each step, leaving no diagonal gap.
            // From (0,0) to (4,2), de is 0.5: x = 0 draws (0,0) and (0,1), x = 2 draws (2,1) and
            // (2,2). At x = 4, y becomes 3, and the bound stops a point past the end.
            if (radius.x == 0 && radius.y == 0 && (ystep > 0 ? y <= y2 : y >= y2))
                at(x, y);
            e -= 1.0f;
        }
    }
}

void PropertyTool::DrawRect(Simulation *sim, Brush *, ui::Point position1, ui::Point position2)
{
    // The corners may come in any order; points off the field are dropped by SetProperty.
    int left = std::min(position1.x, position2.x), right = std::max(position1.x, position2.x);
    int top = std::min(position1.y, position2.y), bottom = std::max(position1.y, position2.y);
    for (int y = top; y <= bottom; y++)
        for (int x = left; x <= right; x++)
            SetProperty(sim, ui::Point(x, y));
}

void PropertyTool::DrawFill(Simulation *sim, Brush *, ui::Point position)
{
    if (!armed)
        return;
    sim->FloodProperty(position.x, position.y, field, value, field.type);
}
