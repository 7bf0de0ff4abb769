// The seed corpus of the legacy save fuzzer, made from hand-built saves: both magics at the version
// boundaries of the layout, particles of every field encoding, old walls and fans, signs, a whole field,
// and truncated or damaged ones. With SABLIX_WRITE_LEGACY_CORPUS set to a folder the files are (re)written
// there; otherwise the test checks that each reads as its name says and that the committed corpus has it.
#include <filesystem>
#include <map>
#include <gtest/gtest.h>
#include "GameSaveLegacyBuilder.h"
#include "SaveTestSupport.h"
#include "save/GameSave.h"

using namespace legacytest;

namespace
{
StoredParticle Part(unsigned char type, int x, int y)
{
    StoredParticle part;
    part.type = type;
    part.x = x;
    part.y = y;
    part.vx = (unsigned char)(120 + x);
    part.vy = (unsigned char)(130 - y);
    part.life = unsigned(x * 37 + y);
    part.tmp = unsigned(x * 3 + y * 5);
    part.tmp2 = (unsigned char)(x + y);
    part.deco = 0x80402010u + unsigned(x);
    part.temp = unsigned(290 + x + y);
    part.ctype = (unsigned char)(x == 0 ? 135 : 1 + y);
    return part;
}

// 2 x 2 cells holding the types that have a field of their own or a conversion, walls of old and new ids
// with fans, and two signs.
LegacySave Showcase(const char *magic, int version, int flags)
{
    LegacySave save;
    save.magic = magic;
    save.version = version;
    save.flags = flags;
    save.width = 2;
    save.height = 2;
    save.walls = { { 0, 4 }, { 1, 127 }, { 2, 255 }, { 3, 131 } };
    save.fans = { { 0, { 200, 60 } }, { 1, { 100, 150 } } };
    const unsigned char types[] = { 1, 2, 6, 9, 15, 19, 27, 31, 32, 54, 59, 69, 74, 75, 79, 80, 83, 85, 90, 93, 97,
        99, 103, 114, 125, 127, 129, 132, 135, 141, 143, 146, 147, 149, 153, 156, 161, 200, 255 };
    int i = 0;
    for (unsigned char type : types)
    {
        save.particles.push_back(Part(type, i % 8, i / 8));
        i++;
    }
    save.signs = { { 3, 4, 1, "{t:123|sign}" }, { 7, 7, 2, std::string("caf\xc3\xa9\nx") } };
    return save;
}

std::map<std::string, Bytes> BuildCorpus()
{
    std::map<std::string, Bytes> corpus;
    const std::pair<int, int> boundaries[] = { { 0, 0 }, { 20, 0 }, { 21, 0 }, { 33, 0 }, { 34, 1 }, { 40, 2 },
        { 41, 0 }, { 42, 1 }, { 43, 0 }, { 44, 3 }, { 46, 0x3D }, { 47, 0 }, { 48, 0 }, { 49, 0xFF }, { 50, 0 },
        { 51, 0 }, { 52, 0 }, { 53, 0 }, { 60, 0 }, { 66, 0 }, { 67, 0 }, { 76, 0 }, { 77, 0 }, { 78, 0 },
        { 80, 0 }, { 81, 0 }, { 88, 0 }, { 89, 0 }, { 90, 0 }, { 92, 0 }, { 93, 0x81 } };
    for (const auto &[version, flags] : boundaries)
    {
        for (const char *magic : { "XQd", "duV" })
        {
            // The temperature layouts differ from version 42 on only.
            if (version < 42 && magic[0] == 'd')
                continue;
            std::string name = std::string(magic[0] == 'X' ? "xqd" : "duv") + "_v" + std::to_string(version) + ".sav";
            corpus[name] = Showcase(magic, version, flags).File();
        }
    }

    LegacySave one;
    one.particles = { Part(1, 0, 0) };
    corpus["one_cell.sav"] = one.File();

    LegacySave field;
    field.width = GameSave::MaxBlockWidth;
    field.height = GameSave::MaxBlockHeight;
    for (int c = 0; c < field.width; c++)
        field.walls[c] = 1;
    for (int x = 0; x < field.width * 4; x += 3)
        for (int y = 300; y < field.height * 4; y += 5)
            field.particles.push_back(Part((unsigned char)(1 + (x + y) % 60), x, y));
    corpus["full_field.sav"] = field.File();

    LegacySave signs;
    for (int s = 0; s < 17; s++)
        signs.signs.push_back({ s, s, (unsigned char)(s % 4), std::string(size_t(s * 15), char('a' + s)) });
    corpus["seventeen_signs.sav"] = signs.File();

    LegacySave cut = Showcase("XQd", 93, 0);
    cut.Body();
    const std::map<std::string, size_t> ends = cut.sectionEnd;
    for (const char *section : { "fanX", "velocities", "life", "tmp", "tmp2", "decoBlue", "temperature", "ctype",
             "signText0" })
    {
        cut.cutBodyTo = ends.at(section) - 1;
        corpus[std::string("bad_cut_") + section + ".sav"] = cut.File();
    }
    LegacySave missing;
    missing.width = 10;
    missing.cutBodyTo = 5;
    corpus["bad_missing_walls.sav"] = missing.File();
    LegacySave newer = one;
    newer.version = 94;
    corpus["bad_newer.sav"] = newer.File();
    LegacySave large = one;
    large.width = 154;
    corpus["bad_too_wide.sav"] = large.File();
    Bytes damaged = Showcase("duV", 60, 0).File();
    damaged.at(40) ^= 0x55;
    corpus["bad_damaged_stream.sav"] = damaged;
    return corpus;
}

std::filesystem::path CorpusFolder()
{
    return std::filesystem::path(SABLIX_FIXTURES).parent_path().parent_path() / "fuzz" / "corpus" / "legacy_save";
}
}

TEST(GameSaveLegacyCorpus, FilesReadAsTheirNamesSay)
{
    std::map<std::string, Bytes> corpus = BuildCorpus();
    savetest::WriteCorpusIfAsked("SABLIX_WRITE_LEGACY_CORPUS", corpus);
    size_t total = 0;
    for (const auto &[name, bytes] : corpus)
    {
        total += bytes.size();
        bool refused = false;
        try
        {
            GameSave save(reinterpret_cast<const char *>(bytes.data()), bytes.size());
        }
        catch (const ParseException &e)
        {
            refused = true;
            EXPECT_EQ(name.rfind("bad_", 0), 0u) << name << ": " << e.what();
        }
        if (name.rfind("bad_", 0) == 0)
        {
            EXPECT_TRUE(refused) << name;
        }
    }
    EXPECT_LT(total, size_t(300) << 10);

    savetest::ExpectCorpusFolderHolds(CorpusFolder(), corpus);
}
