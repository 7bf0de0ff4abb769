// The save body's bzip2 stream compressed on several threads: one standard stream whatever the piece
// count, checked with the library's own decoder and with an independent one (Python's bz2, which reads
// exactly one stream and says what follows it), and the same bytes for any thread count.
#include <bzlib.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "save/GameSave.h"
#include "save/GameSaveCompress.h"

namespace fs = std::filesystem;
using save_blocks::CompressSaveBody;

namespace
{
using Bytes = std::vector<char>;

Bytes Random(size_t size, unsigned seed, int alphabet = 256)
{
    std::mt19937 random(seed);
    Bytes out(size);
    for (auto &c : out)
        c = char(random() % unsigned(alphabet));
    return out;
}

// Runs of exactly four equal bytes: bzip2's first step makes five bytes of each, its largest growth.
Bytes RunsOfFour(size_t size)
{
    Bytes out(size);
    for (size_t i = 0; i < size; i++)
        out[i] = char((i / 4) % 2 ? 'a' : 'b');
    return out;
}

// Decodes with the library: the stream must end exactly at the end of the bytes.
bool LibraryDecodes(const Bytes &stream, const Bytes &expected)
{
    bz_stream s{};
    if (BZ2_bzDecompressInit(&s, 0, 0) != BZ_OK)
        return false;
    Bytes out(expected.size() + 1);
    s.next_in = const_cast<char *>(stream.data());
    s.avail_in = unsigned(stream.size());
    s.next_out = out.data();
    s.avail_out = unsigned(out.size());
    int result = BZ2_bzDecompress(&s);
    size_t produced = out.size() - s.avail_out;
    unsigned left = s.avail_in;
    BZ2_bzDecompressEnd(&s);
    out.resize(produced);
    return result == BZ_STREAM_END && left == 0 && out == expected;
}

Bytes ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path &path, const Bytes &bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Decodes every name.bz2 in dir into name.out with Python's single-stream decoder; a stream that does
// not end at its last byte, or bytes after it, give no output file.
void PythonDecodesAll(const fs::path &dir)
{
    const char *script =
        "import bz2, pathlib, sys\n"
        "for p in pathlib.Path(sys.argv[1]).glob('*.bz2'):\n"
        "    d = bz2.BZ2Decompressor()\n"
        "    out = d.decompress(p.read_bytes())\n"
        "    if d.eof and not d.unused_data:\n"
        "        p.with_suffix('.out').write_bytes(out)\n";
    WriteFile(dir / "decode.py", Bytes(script, script + std::char_traits<char>::length(script)));
    std::string command = "python3 '" + (dir / "decode.py").string() + "' '" + dir.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

struct TempDir
{
    fs::path path;
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "sablix-bz-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path); }
};
}

TEST(GameSaveCompress, OneStandardStreamForEveryPieceCount)
{
    struct Case
    {
        const char *name;
        Bytes input;
        size_t chunk;
    };
    const size_t piece = save_blocks::CompressChunkBytes;
    std::vector<Case> cases = {
        { "empty", {}, piece },
        { "short", Random(1000, 1, 16), piece },
        { "exactly_one_piece", Random(piece, 2, 40), piece },
        { "one_piece_and_a_byte", Random(piece + 1, 3, 40), piece },
        { "three_and_a_half_pieces", Random(piece * 7 / 2, 4), piece },
        { "runs_of_four_largest_pieces", RunsOfFour(720000 * 2), 720000 },
        { "zeros", Bytes(piece * 3, 0), piece },
        // Many small pieces: the blocks end at every bit position of a byte.
        { "many_small_pieces", Random(200000, 5, 7), 997 },
    };
    TempDir dir;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        Bytes stream;
        ASSERT_EQ(CompressSaveBody(c.input.data(), c.input.size(), stream, 0, c.chunk), BZ_OK);
        EXPECT_TRUE(LibraryDecodes(stream, c.input));
        for (unsigned threads : { 1u, 3u })
        {
            Bytes again;
            ASSERT_EQ(CompressSaveBody(c.input.data(), c.input.size(), again, threads, c.chunk), BZ_OK);
            EXPECT_EQ(again, stream) << threads << " threads";
        }
        if (c.input.size() <= c.chunk)
        {
            // One piece is exactly the library's own stream.
            Bytes library(c.input.size() + c.input.size() / 100 + 600);
            unsigned length = unsigned(library.size());
            char nothing = 0;
            char *source = c.input.empty() ? &nothing : const_cast<char *>(c.input.data());
            ASSERT_EQ(BZ2_bzBuffToBuffCompress(library.data(), &length, source,
                          unsigned(c.input.size()), 9, 0, 0),
                BZ_OK);
            library.resize(length);
            EXPECT_EQ(stream, library);
        }
        WriteFile(dir.path / (std::string(c.name) + ".bz2"), stream);
    }
    PythonDecodesAll(dir.path);
    for (const Case &c : cases)
    {
        fs::path out = dir.path / (std::string(c.name) + ".out");
        ASSERT_TRUE(fs::exists(out)) << c.name << ": not one complete stream for Python's decoder";
        EXPECT_EQ(ReadFile(out), c.input) << c.name;
    }
}

// A save whose document spans several pieces reads back, and its body is one stream to Python too.
TEST(GameSaveCompress, LargeSaveRoundTrip)
{
    GameSave save(GameSave::MaxBlockWidth, GameSave::MaxBlockHeight);
    std::mt19937 random(7);
    const int width = GameSave::MaxBlockWidth * 4;
    int count = 0;
    for (int y = 0; y < 160; y++)
        for (int x = 0; x < width; x++)
        {
            Particle &part = save.particles[size_t(count++)];
            part = Particle{};
            part.type = 1 + int(random() % 20);
            part.x = float(x);
            part.y = float(y);
            part.temp = 273.15f + float(random() % 400);
            part.life = int(random() % 1000);
            part.tmp = int(random() % 70000);
        }
    save.particleCount = count;
    Bytes file = save.WriteCurrentFormat();
    ASSERT_GT(file.size(), 12u);
    uint32_t declared = uint8_t(file[8]) | uint8_t(file[9]) << 8 | uint8_t(file[10]) << 16 |
        uint32_t(uint8_t(file[11])) << 24;
    ASSERT_GT(declared, 2 * save_blocks::CompressChunkBytes) << "the document should span several pieces";

    GameSave read(file.data(), file.size());
    ASSERT_EQ(read.particleCount, count);
    for (int i = 0; i < count; i += 997)
    {
        EXPECT_EQ(read.particles[size_t(i)].type, save.particles[size_t(i)].type);
        EXPECT_EQ(read.particles[size_t(i)].life, save.particles[size_t(i)].life);
        EXPECT_EQ(read.particles[size_t(i)].tmp, save.particles[size_t(i)].tmp);
    }

    TempDir dir;
    WriteFile(dir.path / "body.bz2", Bytes(file.begin() + 12, file.end()));
    PythonDecodesAll(dir.path);
    Bytes body = ReadFile(dir.path / "body.out");
    EXPECT_EQ(body.size(), declared);
}
