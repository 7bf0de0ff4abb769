// The seed corpus of the save fuzzer: saves the writer makes from varied in-memory saves, saves from older
// versions, and damaged ones. With SABLIX_WRITE_SAVE_CORPUS set to a folder the files are (re)written
// there; otherwise the test checks that the committed corpus still reads as each file's name says.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <gtest/gtest.h>
#include "SaveTestSupport.h"

using namespace savetest;

namespace
{
// Positions are in pixels, not cells. Fields not set here are zero, so a caller names just the
// ones it needs.
Particle Part(int type, int x, int y)
{
    Particle part{};
    part.type = type;
    part.x = float(x);
    part.y = float(y);
    part.temp = 295.15f;
    return part;
}

void Add(GameSave &save, const Particle &part)
{
    save.particles[size_t(save.particleCount++)] = part;
}

// Byte 4 of the finished file is overwritten with the version. The rest stays as the writer made
// it, so an older version number here means current layout under an old label, not a file in an
// old layout.
std::vector<char> Written(const GameSave &save, int version = 93)
{
    std::vector<char> file = save.WriteCurrentFormat();
    file[4] = char(version);
    return file;
}

// The corpus by file name; names starting with "bad_" must be refused, the others must read.
std::map<std::string, std::vector<char>> BuildCorpus()
{
    std::map<std::string, std::vector<char>> corpus;
    // The seed is fixed so that the corpus can be compared with the committed files. All blocks
    // draw from this one generator: an extra draw in an early block changes the crowded save and
    // the damaged stream further down too.
    std::mt19937 rng(12345);

    corpus["empty_1x1.zrf"] = Written(GameSave(1, 1));

    {
        GameSave save(12, 8);
        for (int k = 0; k < 60; k++)
        {
            // 12 by 8 cells are 48 by 32 pixels, so the remainders keep each particle inside the
            // save.
            Particle part = Part(1 + int(rng() % 190), int(rng() % 48), int(rng() % 32));
            part.temp = float(rng() % 4000);
            part.life = int(rng() % 300);
            part.tmp = int(rng());
            part.ctype = int(rng() % 600);
            // Reaches 69999, past the 65535 that fits in 16 bits, so both short and long values
            // occur.
            part.tmp2 = int(rng() % 70000);
            // Gives steps of one eighth from -4 to 3.875, which a float holds exactly.
            part.vx = float(int(rng() % 64) - 32) / 8.0f;
            part.dcolour = rng() % 2 ? 0xFF000000u | rng() : 0;
            part.pavg[0] = float(rng() % 100);
            Add(save, part);
        }
        save.palette = { { "DEFAULT_PT_DUST", 1 }, { "DEFAULT_PT_WATR", 2 } };
        save.pmapbits = 9;
        corpus["particles_all_fields.zrf"] = Written(save);
    }

    {
        GameSave save(10, 10);
        for (int y = 0; y < 10; y++)
            for (int x = 0; x < 10; x++)
            {
                // x + y runs from 0 to 18, so the 10 by 10 cells cover each wall id in that range
                // and the remainder never wraps.
                save.wallMap[y][x] = (unsigned char)((x + y) % 19);
                save.pressureMap[y][x] = float(x * 10 - y * 7);
                save.velocityXMap[y][x] = float(x) / 3.0f;
                save.velocityYMap[y][x] = -float(y) / 5.0f;
                save.ambientHeatMap[y][x] = 273.15f + float(x * y);
                // Fan velocities go just to the cells with wall 5, here the six on the diagonal x
                // + y = 5.
                if (save.wallMap[y][x] == 5)
                {
                    save.fanVelocityX[y][x] = 0.5f;
                    save.fanVelocityY[y][x] = -1.0f;
                }
            }
        save.aheatEnable = true;
        save.gravityEnable = true;
        save.edgeMode = 1;
        corpus["walls_fans_air.zrf"] = Written(save);
    }

    {
        GameSave save(6, 4);
        for (int k = 0; k < 5; k++)
            Add(save, Part(149, 2 + k, 5));
        // Links the five particles into a chain by index: bit 2 with tmp names the next one, bit 4
        // with tmp2 the previous one. Particle 1 ends with ctype 6, tmp 2 and tmp2 0. The indexes
        // hold because these particles were added first.
        for (int k = 0; k < 4; k++)
        {
            save.particles[size_t(k)].ctype |= 2;
            save.particles[size_t(k)].tmp = k + 1;
            save.particles[size_t(k) + 1].ctype |= 4;
            save.particles[size_t(k) + 1].tmp2 = k;
        }
        Add(save, Part(55, 10, 10));
        Add(save, Part(128, 12, 10));
        Add(save, Part(158, 14, 10));
        save.stkm.rocketBoots1 = true;
        save.stkm.fan2 = true;
        save.stkm.rocketBootsFigh = { 0 };
        save.stkm.fanFigh = { 0, 2 };
        corpus["soap_and_stickmen.zrf"] = Written(save);
    }

    {
        GameSave save(8, 8);
        save.signs.emplace_back("{t:1234|A link}", 4, 4, 1);
        save.signs.emplace_back("{p:1000}", 30, 20, 0);
        // The save is 32 by 32 pixels, so (32, 32) lies just past its last pixel; the file must
        // read all the same.
        save.signs.emplace_back("{b:pressure}", 32, 32, 2);
        save.authors["username"] = "maker";
        save.authors["id"] = 1000;
        save.authors["date"] = Json::Int64(1700000000);
        Json::Value older(Json::objectValue);
        older["username"] = "earlier";
        older["id"] = 900;
        older["links"].append(800);
        // The links list mixes a nested author object with a plain number, and the older author
        // has a links list of its own.
        save.authors["links"].append(older);
        save.authors["links"].append(850);
        corpus["signs_and_authors.zrf"] = Written(save);
    }

    {
        // Fields of older versions that the reader converts.
        GameSave save(4, 4);
        const int types[] = { 1, 31, 69, 75, 79, 85, 99, 114, 125, 129, 132, 161, 167, 168 };
        int x = 0;
        for (int type : types)
        {
            // The 14 types take x from 0 to 13 in a save 16 pixels wide, so there is room for two
            // more before the row runs out of the save.
            Particle part = Part(type, x++, 3);
            part.life = 5;
            part.tmp = 7;
            part.tmp2 = 2;
            part.ctype = 3;
            Add(save, part);
        }
        for (int version : { 80, 86, 88, 90, 92 })
            corpus["old_version_" + std::to_string(version) + ".zrf"] = Written(save, version);
    }

    {
        // A crowded stretch of field with elements above 255 and a palette for them.
        GameSave save(153, 96);
        // Every third particle, 500 in all, gets an id from 256 to 258, the three that the palette
        // below names. The 153 by 96 cells make 612 by 384 pixels.
        for (int k = 0; k < 1500; k++)
            Add(save, Part(k % 3 ? 1 + int(rng() % 190) : 256 + int(rng() % 3), int(rng() % 612), int(rng() % 384)));
        save.palette = { { "MOD_PT_A", 256 }, { "MOD_PT_B", 257 }, { "MOD_PT_C", 258 } };
        corpus["full_size_crowded.zrf"] = Written(save);
    }

    {
        // Old wall ids and a short fan block, written by hand.
        corpus["old_walls_short_fans.zrf"] = MakeFile(BuildDocument([](bson_t *doc) {
            // Nine bytes give one wall for each of the 3 by 3 cells.
            AppendBlock(doc, "wallMap", { 127, 200, 122, 131, 255, 0, 145, 5, 0 });
            AppendBlock(doc, "fanMap", { 1, 2, 3 });
        }),
            Header().Cells(3, 3));
    }

    std::vector<char> good = corpus["particles_all_fields.zrf"];
    corpus["bad_truncated.zrf"] = std::vector<char>(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<char> garbage = good;
    // Starting at byte 20 leaves the magic and the version byte alone, so the file is still taken
    // for the current format and has to fail on its content.
    for (size_t i = 20; i < garbage.size(); i += 7)
        garbage[i] = char(rng());
    corpus["bad_damaged_stream.zrf"] = garbage;
    // An empty BSON document takes 5 bytes, one more than the 4 declared in the header.
    corpus["bad_length_too_small.zrf"] = MakeFile(Bytes{ 5, 0, 0, 0, 0, 5, 0, 0, 0, 0 }, Header().Declared(4));
    corpus["bad_newer_minimum.zrf"] = MakeFile(BuildDocument([](bson_t *doc) {
        bson_t child;
        bson_append_document_begin(doc, "minimumVersion", -1, &child);
        bson_append_int32(&child, "major", -1, 93);
        // The nested document has to be ended before the outer one can go on. The key length -1
        // lets libbson measure the key itself.
        bson_append_int32(&child, "minor", -1, 4);
        bson_append_document_end(doc, &child);
    }));
    corpus["bad_particle_overrun.zrf"] = MakeFile(BuildDocument([](bson_t *doc) {
        AppendBlock(doc, "parts", { 1, 0xFF, 0x7F, 0, 1 });
        AppendBlock(doc, "partsPos", PartsPos(1, 1, 1));
    }),
        Header().Cells(1, 1));
    // 16 bytes long on purpose: a shorter input would be refused as "No data" before its magic is
    // looked at.
    corpus["bad_magic.zrf"] = std::vector<char>{ 'A', 'B', 'C', 'D', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    return corpus;
}

std::filesystem::path CorpusFolder()
{
    // Goes up two levels from the fixtures path. SABLIX_FIXTURES must not end in a slash, since
    // removing that would use up one of the two steps.
    return std::filesystem::path(SABLIX_FIXTURES).parent_path().parent_path() / "fuzz" / "corpus" / "save";
}
}

TEST(SaveCorpus, FilesReadAsTheirNamesSay)
{
    std::map<std::string, std::vector<char>> corpus = BuildCorpus();
    // Has to come before the folder check at the end, so that a run asked to write the corpus
    // compares against the new files.
    WriteCorpusIfAsked("SABLIX_WRITE_SAVE_CORPUS", corpus);
    size_t total = 0;
    for (const auto &[name, bytes] : corpus)
    {
        total += bytes.size();
        Failure failure = ReadFailure(bytes);
        // Searching backwards from position 0 can match just at the start of the name, which makes
        // this a prefix test.
        if (name.rfind("bad_", 0) == 0)
            EXPECT_NE(failure.code, 0) << name;
        else
            EXPECT_EQ(failure.code, 0) << name << ": " << failure.message;
    }
    // Keeps the whole corpus below 300 KiB, or 307200 bytes; a new large save may need a smaller
    // particle count.
    EXPECT_LT(total, size_t(300) << 10);

    ExpectCorpusFolderHolds(CorpusFolder(), corpus);
}
