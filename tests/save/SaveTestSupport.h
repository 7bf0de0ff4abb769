#pragma once
// Helpers for the save-format tests: files assembled from hand-made documents, and the document of a
// written file taken apart with the BSON library directly (independently of the reader under test).
#include <bson/bson.h>
#include <bzlib.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "save/GameSave.h"

namespace savetest
{
using Bytes = std::vector<unsigned char>;

inline Bytes Compress(const Bytes &data)
{
    unsigned int length = unsigned(data.size() * 2 + 1024);
    Bytes out(length);
    int result = BZ2_bzBuffToBuffCompress(reinterpret_cast<char *>(out.data()), &length,
        const_cast<char *>(reinterpret_cast<const char *>(data.data())), unsigned(data.size()), 9, 0, 0);
    EXPECT_EQ(result, BZ_OK);
    out.resize(length);
    return out;
}

// A current-format file around a document; the header fields can be set to anything.
struct Header
{
    int version = 93;
    int cellSize = 4;
    int width = 4;
    int height = 4;
    std::optional<uint32_t> declaredLength; // the document's real length when unset

    Header Version(int v) const { Header h = *this; h.version = v; return h; }
    Header CellSize(int c) const { Header h = *this; h.cellSize = c; return h; }
    Header Cells(int w, int hh) const { Header h = *this; h.width = w; h.height = hh; return h; }
    Header Declared(uint32_t length) const { Header h = *this; h.declaredLength = length; return h; }
};

inline std::vector<char> MakeFile(const Bytes &document, const Header &header = {})
{
    Bytes stream = Compress(document);
    uint32_t length = header.declaredLength ? *header.declaredLength : uint32_t(document.size());
    const char header_[12] = { 'Z', 'R', 'F', '1', char(header.version), char(header.cellSize), char(header.width),
        char(header.height), char(length), char(length >> 8), char(length >> 16), char(length >> 24) };
    std::vector<char> file(12 + stream.size());
    std::copy(header_, header_ + 12, file.begin());
    std::copy(stream.begin(), stream.end(), file.begin() + 12);
    return file;
}

// Builds a document with libbson; the callback appends the members.
template<class Build>
Bytes BuildDocument(Build build)
{
    bson_t *doc = bson_new();
    build(doc);
    Bytes bytes(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    return bytes;
}

inline void AppendBlock(bson_t *doc, const char *key, const Bytes &data)
{
    bson_append_binary(doc, key, -1, bson_subtype_t(0x80), data.data(), uint32_t(data.size()));
}

// The decompressed document of a written file.
inline Bytes DocumentOf(const std::vector<char> &file)
{
    EXPECT_GE(file.size(), 12u);
    uint32_t length = uint32_t((unsigned char)file[8]) | uint32_t((unsigned char)file[9]) << 8 |
        uint32_t((unsigned char)file[10]) << 16 | uint32_t((unsigned char)file[11]) << 24;
    Bytes document(length);
    unsigned int produced = length;
    int result = BZ2_bzBuffToBuffDecompress(reinterpret_cast<char *>(document.data()), &produced,
        const_cast<char *>(file.data() + 12), unsigned(file.size() - 12), 0, 0);
    EXPECT_EQ(result, BZ_OK);
    EXPECT_EQ(produced, length);
    return document;
}

// One binary member of a document (empty when absent).
inline Bytes BinaryMember(const Bytes &document, const char *key)
{
    bson_t doc;
    EXPECT_TRUE(bson_init_static(&doc, document.data(), document.size()));
    bson_iter_t iter;
    if (bson_iter_init_find(&iter, &doc, key) && BSON_ITER_HOLDS_BINARY(&iter))
    {
        bson_subtype_t subtype;
        uint32_t length;
        const uint8_t *data;
        bson_iter_binary(&iter, &subtype, &length, &data);
        return Bytes(data, data + length);
    }
    return {};
}

inline std::vector<std::string> MemberKeys(const Bytes &document)
{
    std::vector<std::string> keys;
    bson_t doc;
    EXPECT_TRUE(bson_init_static(&doc, document.data(), document.size()));
    bson_iter_t iter;
    bson_iter_init(&iter, &doc);
    while (bson_iter_next(&iter))
        keys.push_back(bson_iter_key(&iter));
    return keys;
}

// The code and message of the ParseException that reading the bytes raises; code 0 when none.
struct Failure
{
    int code = 0;
    std::string message;
};

inline Failure ReadFailure(const std::vector<char> &file)
{
    try
    {
        GameSave save(file.data(), file.size());
    }
    catch (const ParseException &e)
    {
        return { e.result, e.message };
    }
    return {};
}

// The 3-byte big-endian count of partsPos for a save of w x h cells with the given counts at pixel 0.
inline Bytes PartsPos(int width, int height, uint32_t countAtFirstPixel = 0)
{
    Bytes pos(size_t(width) * 4 * size_t(height) * 4 * 3, 0);
    pos[0] = (unsigned char)(countAtFirstPixel >> 16);
    pos[1] = (unsigned char)(countAtFirstPixel >> 8);
    pos[2] = (unsigned char)countAtFirstPixel;
    return pos;
}

// The sizes, the particle records and every cell map of two saves are the same.
inline void ExpectSameContent(const GameSave &a, const GameSave &b)
{
    ASSERT_EQ(a.blockWidth, b.blockWidth);
    ASSERT_EQ(a.blockHeight, b.blockHeight);
    ASSERT_EQ(a.particleCount, b.particleCount);
    for (int i = 0; i < a.particleCount; i++)
        EXPECT_EQ(std::memcmp(&a.particles[size_t(i)], &b.particles[size_t(i)], sizeof(Particle)), 0) << i;
    EXPECT_EQ(a.wallMap, b.wallMap);
    EXPECT_EQ(a.fanVelocityX, b.fanVelocityX);
    EXPECT_EQ(a.fanVelocityY, b.fanVelocityY);
    EXPECT_EQ(a.pressureMap, b.pressureMap);
    EXPECT_EQ(a.velocityXMap, b.velocityXMap);
    EXPECT_EQ(a.velocityYMap, b.velocityYMap);
    EXPECT_EQ(a.ambientHeatMap, b.ambientHeatMap);
}

// Writes every file of a seed corpus (name -> bytes) into the folder that the environment variable names,
// when it is set.
template<class Corpus>
void WriteCorpusIfAsked(const char *variable, const Corpus &corpus)
{
    const char *target = std::getenv(variable);
    if (!target)
        return;
    std::filesystem::create_directories(target);
    for (const auto &[name, bytes] : corpus)
    {
        std::ofstream out(std::filesystem::path(target) / name, std::ios::binary);
        out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    }
}

// The committed corpus folder holds every file of the corpus (it may hold more, found by fuzzing).
template<class Corpus>
void ExpectCorpusFolderHolds(const std::filesystem::path &folder, const Corpus &corpus)
{
    if (!std::filesystem::exists(folder))
        GTEST_SKIP() << "no corpus folder at " << folder;
    for (const auto &[name, bytes] : corpus)
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
}
}
