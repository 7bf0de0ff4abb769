// Generates src/graphics/FontData.cpp, the tables of the built-in bitmap font.
//
// Printable ASCII is rasterised with FreeType from a freely licensed outline font (DejaVu Sans, Debian
// package fonts-dejavu-core) at 11 pixels per em, squeezed horizontally where a glyph's ink does not fit
// its fixed advance width, and quantised to the font's four coverage levels. Everything else (byte 127,
// the private-use symbols and icon parts, U+FFFD) comes from the hand-drawn art in symbols.txt. The
// private-use glyphs that have no art are blank; their widths absorb what is left of the fixed table
// size, so the table always holds exactly 5,501 bytes.
//
// Not part of the normal build: tools/fontgen/generate runs it.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int rows = 12;
// The first row below the baseline: capitals stand on row 9, descenders reach rows 10 and 11.
constexpr int baselineRow = 10;
constexpr double pixelsPerEm = 11.0;
constexpr int tableBytes = 5501;

struct Glyph
{
    int width = 0;
    std::vector<int> levels; // rows x width, 0..3
};

[[noreturn]] void Fail(const std::string &message)
{
    std::fprintf(stderr, "fontgen: %s\n", message.c_str());
    std::exit(1);
}

// Advance widths the program's layout depends on; other printable ASCII glyphs take the outline
// font's advance scaled by 0.8, kept within 3..8.
int AsciiWidth(FT_Face face, char c)
{
    switch (c)
    {
    case '|': return 2;
    case '!': return 3;
    case 'i': return 4;
    case 'a': return 5;
    case 'A': return 6;
    case 'M': case 'W': return 8;
    default: break;
    }
    FT_Set_Char_Size(face, 0, FT_F26Dot6(pixelsPerEm * 64), 72, 72);
    if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_NO_HINTING))
        Fail(std::string("cannot load '") + c + "'");
    double advance = double(face->glyph->advance.x) / 64.0;
    return std::clamp(int(std::lround(advance * 0.8)), 3, 8);
}

// Coverage 0..255 to level 0..3, slightly brightened so that thin strokes survive the quantisation.
int Level(int coverage)
{
    double v = std::pow(coverage / 255.0, 0.8) * 3.0;
    return std::clamp(int(std::lround(v)), 0, 3);
}

Glyph RasteriseAscii(FT_Face face, char c)
{
    Glyph glyph;
    glyph.width = AsciiWidth(face, c);
    glyph.levels.assign(size_t(rows * glyph.width), 0);
    if (c == ' ')
        return glyph;
    int inkColumns = glyph.width - 1; // the last column stays blank between glyphs
    // Squeeze horizontally, in steps of 1/64 pixel per em, until the ink fits.
    for (int xSize = int(pixelsPerEm * 64); xSize > int(pixelsPerEm * 16); xSize -= 4)
    {
        FT_Set_Char_Size(face, xSize, FT_F26Dot6(pixelsPerEm * 64), 72, 72);
        if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL))
            Fail(std::string("cannot render '") + c + "'");
        FT_Bitmap &bitmap = face->glyph->bitmap;
        // Measure the columns that really hold ink.
        int first = int(bitmap.width), last = -1;
        for (unsigned y = 0; y < bitmap.rows; ++y)
            for (unsigned x = 0; x < bitmap.width; ++x)
                if (Level(bitmap.buffer[y * unsigned(bitmap.pitch) + x]))
                {
                    first = std::min(first, int(x));
                    last = std::max(last, int(x));
                }
        if (last < 0)
            Fail(std::string("'") + c + "' has no ink");
        int ink = last - first + 1;
        if (ink > inkColumns)
            continue;
        int left = std::clamp(face->glyph->bitmap_left + first, 0, inkColumns - ink);
        int top = baselineRow - face->glyph->bitmap_top;
        for (unsigned y = 0; y < bitmap.rows; ++y)
        {
            // The outline font descends about 2.6 pixels at this size, deeper than the two rows the
            // cell keeps below the baseline: its lowest ink, all of the underscore, would fall off
            // the cell. Rows outside the cell are folded onto its edge rows instead, where ink
            // already there (the bar's foot) absorbs them unchanged.
            int row = std::clamp(top + int(y), 0, rows - 1);
            for (int x = first; x <= last; ++x)
            {
                int &level = glyph.levels[size_t(row * glyph.width + left + x - first)];
                level = std::max(level, Level(bitmap.buffer[y * unsigned(bitmap.pitch) + unsigned(x)]));
            }
        }
        return glyph;
    }
    Fail(std::string("'") + c + "' does not fit its width");
}

// symbols.txt: blocks of a line "@" + the code point in hexadecimal, then 12 rows of equal length, one
// character per pixel: '.' empty, '-' faint, '+' half, '#' full. Lines starting with '#' before a block
// and blank lines are comments.
std::map<unsigned, Glyph> ReadArt(const std::string &path)
{
    std::ifstream in(path);
    if (!in)
        Fail("cannot read " + path);
    std::map<unsigned, Glyph> art;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line))
    {
        ++lineNumber;
        if (line.empty() || line[0] != '@')
            continue;
        unsigned cp = unsigned(std::stoul(line.substr(1, line.find_first_of(" \t") - 1), nullptr, 16));
        Glyph glyph;
        for (int r = 0; r < rows; ++r)
        {
            std::string row;
            if (!std::getline(in, row))
                Fail(path + ": glyph " + line + " is cut short");
            ++lineNumber;
            if (r == 0)
                glyph.width = int(row.size());
            if (int(row.size()) != glyph.width)
                Fail(path + ":" + std::to_string(lineNumber) + ": rows of unequal length");
            for (char ch : row)
            {
                const char *levels = ".-+#";
                const char *found = std::strchr(levels, ch);
                if (!found || !ch)
                    Fail(path + ":" + std::to_string(lineNumber) + ": unknown pixel '" + std::string(1, ch) + "'");
                glyph.levels.push_back(int(found - levels));
            }
        }
        if (art.count(cp))
            Fail(path + ": glyph " + line + " drawn twice");
        art[cp] = glyph;
    }
    return art;
}

Glyph Blank(int width)
{
    Glyph glyph;
    glyph.width = width;
    glyph.levels.assign(size_t(rows * width), 0);
    return glyph;
}

void Pack(const Glyph &glyph, std::vector<unsigned char> &out)
{
    out.push_back((unsigned char)glyph.width);
    size_t start = out.size();
    out.resize(start + size_t(3 * glyph.width), 0);
    for (size_t k = 0; k < glyph.levels.size(); ++k)
        out[start + k / 4] |= (unsigned char)(glyph.levels[k] << (2 * (k % 4)));
}
}

int main(int argc, char **argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: fontgen <outline font> <symbols.txt> <output.cpp>\n");
        return 2;
    }
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library))
        Fail("cannot start FreeType");
    // The older TrueType interpreter also fits stems to whole pixels horizontally, which keeps
    // vertical strokes one pixel sharp at this size.
    FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
    FT_Property_Set(library, "truetype", "interpreter-version", &interpreter);
    if (FT_New_Face(library, argv[1], 0, &face))
        Fail(std::string("cannot open ") + argv[1]);
    std::map<unsigned, Glyph> art = ReadArt(argv[2]);

    std::vector<unsigned> codePoints;
    for (unsigned c = 0; c < 0x80; ++c)
        codePoints.push_back(c);
    for (unsigned c = 0xE000; c < 0xE080; ++c)
        codePoints.push_back(c);
    codePoints.push_back(0xFFFD);

    std::map<unsigned, Glyph> glyphs;
    std::vector<unsigned> fillers;
    for (unsigned c : codePoints)
    {
        if (art.count(c))
            glyphs[c] = art[c];
        else if (c <= 0x20)
            glyphs[c] = Blank(5);
        else if (c < 0x7F)
            glyphs[c] = RasteriseAscii(face, char(c));
        else if (c >= 0xE000 && c < 0xE080)
            fillers.push_back(c);
        else
            Fail("no art for U+" + std::to_string(c));
    }
    for (auto &[c, glyph] : art)
        if (!std::count(codePoints.begin(), codePoints.end(), c))
            Fail("art for a code point outside the font: " + std::to_string(c));
        else if (c >= 0xE000 && c < 0xE080 && (glyph.width < 3 || glyph.width > 12))
            Fail("symbol widths are 3..12");

    // The blank symbols take what is left of the table, as evenly as 3..12 allows.
    int used = 0;
    for (auto &[c, glyph] : glyphs)
        used += 1 + 3 * glyph.width;
    int left = tableBytes - used - int(fillers.size());
    if (left % 3)
        Fail("the drawn glyphs leave a table size that blank glyphs cannot fill");
    int widths = left / 3;
    int n = int(fillers.size());
    if (n == 0 ? widths != 0 : (widths < 3 * n || widths > 12 * n))
        Fail("the drawn glyphs leave " + std::to_string(widths) + " columns for " + std::to_string(n) + " blanks");
    for (int k = 0; k < n; ++k)
        glyphs[fillers[size_t(k)]] = Blank(widths / n + (k < widths % n ? 1 : 0));

    std::vector<unsigned char> bitmaps;
    std::vector<unsigned> offsets;
    for (unsigned c : codePoints)
    {
        offsets.push_back(unsigned(bitmaps.size()));
        Pack(glyphs[c], bitmaps);
    }
    if (bitmaps.size() != size_t(tableBytes))
        Fail("table holds " + std::to_string(bitmaps.size()) + " bytes");

    std::ostringstream out;
    out << "// Generated by tools/fontgen from DejaVu Sans (fonts-dejavu-core) and tools/fontgen/symbols.txt.\n"
           "// Do not edit: change the generator or the art and run tools/fontgen/generate.\n"
           "#include \"graphics/Font.h\"\n\n"
           "const GlyphRange GlyphRanges[4] = { { 0x0000, 0x007F }, { 0xE000, 0xE07F }, { 0xFFFD, 0xFFFD }, { 0, 0 } };\n\n"
           "const uint16_t GlyphOffsets[257] = {";
    for (size_t k = 0; k < offsets.size(); ++k)
        out << (k % 12 ? " " : "\n    ") << offsets[k] << ",";
    out << "\n};\n\nconst unsigned char GlyphBitmaps[5501] = {";
    size_t k = 0;
    for (size_t g = 0; g < codePoints.size(); ++g)
    {
        size_t end = g + 1 < codePoints.size() ? offsets[g + 1] : bitmaps.size();
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", codePoints[g]);
        out << "\n    // " << name;
        for (size_t col = 0; k < end; ++k, ++col)
        {
            if (col % 16 == 0)
                out << "\n   ";
            char hex[8];
            std::snprintf(hex, sizeof hex, " 0x%02X,", bitmaps[k]);
            out << hex;
        }
    }
    out << "\n};\n";
    std::ofstream file(argv[3]);
    file << out.str();
    if (!file)
        Fail(std::string("cannot write ") + argv[3]);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
