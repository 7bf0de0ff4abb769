/*
 * Turns a plain description of a save into the bytes of a complete file, including ones that a
 * reader has to refuse. File() calls Body() for the uncompressed sections, packs the result with
 * bzip2 and puts a 12-byte header in front. The Stores functions decide from version, flags,
 * element type or wall byte which optional bytes Body() writes; a wrong answer there shifts every
 * later section. Body() also records the section ends in sectionEnd, so a caller that wants to cut
 * a section short runs Body() first, copies the offsets and then sets cutBodyTo.
 */
#pragma once
// Assembles legacy saves ("XQd" and "duV") section by section from their written layout, for the tests,
// the seed corpus and the benchmark. Values are given as they are stored (bytes before decoding).
#include <bzlib.h>
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace legacytest
{
using Bytes = std::vector<unsigned char>;

// Positions are in pixels, four to a cell, and no two particles may share one: the type grid holds
// one byte per pixel, while the later sections get bytes for every particle in the list.
struct StoredParticle
{
    int x = 0, y = 0;
    unsigned char type = 1;
    unsigned char vx = 127, vy = 127;
    unsigned int life = 0;  // 16 bits from version 44, else the byte (read as 4 x byte)
    unsigned int tmp = 0;   // 16 bits, from version 44
    unsigned char tmp2 = 0; // PBCN from version 53, TRON from 77
    uint32_t deco = 0;      // 0xAARRGGBB, from version 49
    unsigned int temp = 0;  // 16 bits for "XQd" from version 42, else the byte
    unsigned char ctype = 0;
};

struct StoredSign
{
    int x = 0, y = 0;
    unsigned char justification = 0;
    std::string text; // the stored bytes; at most 255
};

// From version 34 to 43 the flags byte decides: 0 or 1 means temperatures follow, and version 40
// with flags 2 has none. From version 44 they are present whatever the flags.
inline bool StoresTemperatures(int version, int flags)
{
    return version >= 44 || (version >= 34 && flags <= 1);
}

// Maps an element id to the first version that stores its ctype byte, so id 153 has none at
// version 51 and one at 52. Ids outside the table have no ctype byte at any version.
inline bool StoresCtype(int type, int version)
{
    static const std::map<int, int> fromVersion = { { 9, 0 }, { 15, 21 }, { 6, 34 }, { 74, 43 }, { 99, 43 },
        { 93, 44 }, { 78, 51 }, { 153, 52 }, { 156, 55 }, { 83, 59 }, { 85, 60 } };
    auto found = fromVersion.find(type);
    return found != fromVersion.end() && version >= found->second;
}

inline bool StoresTmp2(int type, int version)
{
    return version >= 53 && (type == 153 || (version >= 77 && type == 143));
}

// Takes the wall byte as stored, before any conversion to current ids.
inline bool StoresFan(int wall, int version)
{
    return wall == 4 || (version >= 44 && wall == 127);
}

struct LegacySave
{
    std::string magic = "XQd";
    int flags = 0;
    int version = 93;
    int cellSize = 4;
    int width = 1, height = 1;
    std::optional<uint32_t> declaredLength; // the body's real length when unset
    std::map<int, unsigned char> walls;     // cell index (y * width + x) -> stored byte
    std::map<int, std::pair<unsigned char, unsigned char>> fans; // cell index -> stored x, y bytes
    std::vector<StoredParticle> particles;
    std::vector<StoredSign> signs;
    std::optional<size_t> cutBodyTo; // drop the body's bytes from here on
    // Where each section ends in the last body built (the name of the section -> offset after it).
    mutable std::map<std::string, size_t> sectionEnd;

    // Writes the sections in file order: walls, fans, types, velocities, life, tmp, tmp2,
    // decoration, temperature, ctype, signs. The bytes carry no section markers, so a reader finds
    // each section only by having consumed the earlier ones exactly.
    Bytes Body() const
    {
        Bytes body;
        // Sections left out at this version must not keep the offsets of an earlier build, such as
        // "tmp" after going from version 44 to 43.
        sectionEnd.clear();
        const int cells = width * height;
        for (int c = 0; c < cells; c++)
            body.push_back(walls.count(c) ? walls.at(c) : 0);
        sectionEnd["walls"] = body.size();
        // All the x bytes come first, then all the y bytes. The same cells pass the test in both
        // rounds, so the two sections have equal length.
        for (int axis = 0; axis < 2; axis++)
        {
            for (int c = 0; c < cells; c++)
            {
                if (!StoresFan(walls.count(c) ? walls.at(c) : 0, version))
                    continue;
                auto fan = fans.count(c) ? fans.at(c) : std::make_pair<unsigned char, unsigned char>(127, 127);
                body.push_back(axis ? fan.second : fan.first);
            }
            sectionEnd[axis ? "fanY" : "fanX"] = body.size();
        }
        // The later sections name no particle; their bytes match the type grid by order alone.
        // They therefore follow the grid's own order, row by row and left to right, whatever order
        // the caller listed the particles in.
        std::vector<StoredParticle> parts = particles;
        std::stable_sort(parts.begin(), parts.end(),
            [](const StoredParticle &a, const StoredParticle &b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        // One byte per pixel, 0 where no particle lies. In a 2 x 1 cell save, which is 8 x 4
        // pixels, the particle at (7, 3) takes index 3 * 8 + 7 = 31, the last one. Positions have
        // to lie inside the save.
        Bytes types(size_t(width) * 4 * size_t(height) * 4, 0);
        for (const StoredParticle &p : parts)
            types[size_t(p.y) * size_t(width) * 4 + size_t(p.x)] = p.type;
        body.insert(body.end(), types.begin(), types.end());
        sectionEnd["types"] = body.size();
        for (const StoredParticle &p : parts)
        {
            body.push_back(p.vx);
            body.push_back(p.vy);
        }
        sectionEnd["velocities"] = body.size();
        for (const StoredParticle &p : parts)
        {
            // High byte first: 0x1234 is written as 0x12, 0x34. Before version 44 only the low
            // byte 0x34 goes out.
            if (version >= 44)
                body.push_back((unsigned char)(p.life >> 8));
            body.push_back((unsigned char)p.life);
        }
        sectionEnd["life"] = body.size();
        if (version >= 44)
        {
            for (const StoredParticle &p : parts)
            {
                body.push_back((unsigned char)(p.tmp >> 8));
                body.push_back((unsigned char)p.tmp);
            }
            sectionEnd["tmp"] = body.size();
        }
        for (const StoredParticle &p : parts)
            if (StoresTmp2(p.type, version))
                body.push_back(p.tmp2);
        sectionEnd["tmp2"] = body.size();
        if (version >= 49)
        {
            const char *names[] = { "decoAlpha", "decoRed", "decoGreen", "decoBlue" };
            // The shift runs 24, 16, 8, 0, so 0x80C0E0F0 gives 0x80 to the alpha section and 0xF0
            // to the blue one.
            for (int pass = 0; pass < 4; pass++)
            {
                for (const StoredParticle &p : parts)
                    body.push_back((unsigned char)(p.deco >> (24 - 8 * pass)));
                sectionEnd[names[pass]] = body.size();
            }
        }
        if (StoresTemperatures(version, flags))
        {
            for (const StoredParticle &p : parts)
            {
                if (version >= 42 && magic == "XQd")
                    body.push_back((unsigned char)(p.temp >> 8));
                body.push_back((unsigned char)p.temp);
            }
            sectionEnd["temperature"] = body.size();
        }
        for (const StoredParticle &p : parts)
            if (StoresCtype(p.type, version))
                body.push_back(p.ctype);
        sectionEnd["ctype"] = body.size();
        // The count is written even without signs, as a single zero byte.
        body.push_back((unsigned char)signs.size());
        for (size_t s = 0; s < signs.size(); s++)
        {
            const StoredSign &sign = signs[s];
            // Sign positions are low byte first, unlike life and tmp: x = 300 becomes 0x2C, 0x01.
            const unsigned char header[] = { (unsigned char)sign.x, (unsigned char)(sign.x >> 8), (unsigned char)sign.y,
                (unsigned char)(sign.y >> 8), sign.justification, (unsigned char)sign.text.size() };
            body.insert(body.end(), header, header + 6);
            sectionEnd["signHeader" + std::to_string(s)] = body.size();
            body.insert(body.end(), sign.text.begin(), sign.text.end());
            sectionEnd["signText" + std::to_string(s)] = body.size();
        }
        // The cut comes after all offsets are recorded, so sectionEnd still describes the full
        // body. A cut at or past the end changes nothing.
        if (cutBodyTo && *cutBodyTo < body.size())
            body.resize(*cutBodyTo);
        return body;
    }

    // Unless declaredLength is set, the header states the length after any cut, so a cut body
    // still unpacks without error and runs short only when its sections are read.
    Bytes File() const
    {
        Bytes body = Body();
        // bzip2 can enlarge its input, by at most 1% plus 600 bytes, so the buffer starts larger
        // than the body: 100 bytes get 100 + 1 + 1024 = 1125.
        unsigned int packedLength = unsigned(body.size() + body.size() / 100 + 1024);
        Bytes packed(packedLength);
        BZ2_bzBuffToBuffCompress(reinterpret_cast<char *>(packed.data()), &packedLength,
            reinterpret_cast<char *>(body.data()), unsigned(body.size()), 9, 0, 0);
        // The call replaced the capacity in packedLength with the number of bytes it wrote; the
        // unused tail has to go before the data joins the file.
        packed.resize(packedLength);
        uint32_t length = declaredLength ? *declaredLength : uint32_t(body.size());
        Bytes file = { (unsigned char)magic[0], (unsigned char)magic[1], (unsigned char)magic[2],
            (unsigned char)flags, (unsigned char)version, (unsigned char)cellSize, (unsigned char)width,
            (unsigned char)height, (unsigned char)length, (unsigned char)(length >> 8),
            (unsigned char)(length >> 16), (unsigned char)(length >> 24) };
        file.insert(file.end(), packed.begin(), packed.end());
        return file;
    }
};
}
