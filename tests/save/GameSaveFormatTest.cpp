// The current format as a whole: round trips of saves with every kind of content, the document's
// structure read with the BSON library directly, the minimum-version rules and the authorship tree.
#include <cmath>
#include <map>
#include <gtest/gtest.h>
#include "SaveTestSupport.h"

using namespace savetest;

namespace
{
// Both sizes count cells, and a cell is 4 pixels wide and high, so pixels run to 79 and 59. The
// two numbers differ, so a swap of width and height shows in the header and in every map.
constexpr int W = 20;
constexpr int H = 15;

Particle MakeParticle(int type, float x, float y)
{
    // Fields that a caller leaves alone keep the value-initialised zero. The round trip compares
    // particles byte by byte, so they count as much as the fields set here.
    Particle part{};
    part.type = type;
    part.x = x;
    part.y = y;
    part.temp = 294.15f + 6.0f; // one-byte temperature, read back exactly
    return part;
}

// A save with every kind of content, chosen on values the format keeps exactly.
GameSave RichSave()
{
    GameSave save(W, H);
    // In the order the reader makes (pixels in row order, a pixel's particles in index order), so that the
    // soap links keep their indexes and a second writing gives the same bytes.
    std::vector<Particle> parts;
    // Index 0, at the first pixel. Its temperature of 0 lies too far below 294.15 for the one-byte
    // form that MakeParticle's value uses.
    Particle cold = MakeParticle(83, 0, 0);
    cold.temp = 0.0f;
    cold.tmp = 300; // a stored element above 255
    parts.push_back(cold);
    // Index 1 gives nearly every field a value too wide for one byte: tmp fills four bytes and the
    // second pavg, 60000, is close to the 16-bit limit of 65535. The velocities are whole
    // sixteenths, 40/16 and -17/16.
    Particle full = MakeParticle(300, 10, 11);
    full.temp = 1234.0f;
    full.life = 0x1234;
    full.tmp = 0x01020304;
    full.ctype = 0x1FF;
    full.dcolour = 0x80FF4020;
    full.vx = 2.5f;
    full.vy = -1.0625f;
    full.tmp2 = 0x2345;
    full.pavg[0] = 17.0f;
    full.pavg[1] = 60000.0f;
    parts.push_back(full);
    Particle small = MakeParticle(2, 10, 11); // same pixel as the one before
    // These values all fit one byte, so the narrow forms of the same fields that the particle
    // before fills widely are covered too.
    small.life = 7;
    small.tmp = 200;
    small.ctype = 9;
    small.tmp2 = 3;
    parts.push_back(small);
    // A chain of three soap particles: 3 -> 5 -> 4.
    for (int k = 0; k < 3; k++)
        parts.push_back(MakeParticle(149, float(30 + k), 20.0f));
    // Indexes here are positions in parts: 0 to 2 are taken above, so the three soaps are 3, 4 and
    // 5. In ctype, bit 2 goes with a next index in tmp and bit 4 with a previous index in tmp2.
    // The middle one, 5, has both, and the ends have one each. A particle inserted earlier would
    // shift every index used here.
    parts[3].ctype = 2;
    parts[3].tmp = 5;
    parts[5].ctype = 2 | 4;
    parts[5].tmp = 4;
    parts[5].tmp2 = 3;
    parts[4].ctype = 4;
    parts[4].tmp2 = 5;
    // 79 is 20 * 4 - 1 and 59 is 15 * 4 - 1, so a position count that stops one pixel early loses
    // this particle.
    Particle quartz = MakeParticle(132, 79, 59); // the last pixel
    quartz.tmp = 0xABCD;
    parts.push_back(quartz);
    for (size_t i = 0; i < parts.size(); i++)
        save.particles[i] = parts[i];
    // The particles sit in an array that exists at full size from the start, so the count alone
    // tells the writer how many entries are in use.
    save.particleCount = int(parts.size());

    for (int y = 0; y < H; y++)
    {
        for (int x = 0; x < W; x++)
        {
            // Each pressure is a whole number of 128ths, so it can be compared without a
            // tolerance. The first cell gives -250 / 2 + 1/128 = -15999/128. The largest sum is 19
            // * 7 + 14 * 3 = 175, so the remainder never wraps with these sizes.
            save.pressureMap[y][x] = float((x * 7 + y * 3) % 500 - 250) / 2.0f + 1.0f / 128.0f;
            // Quarters from -3.5 to 4.75 here and eighths from 0 to 1.75 on the next line. The
            // signs and the different formulas make swapped velocity maps or swapped axes visible.
            save.velocityXMap[y][x] = float(x - y) / 4.0f;
            save.velocityYMap[y][x] = float(y) / 8.0f;
            save.ambientHeatMap[y][x] = float(273 + x + y * 100);
        }
    }
    // A wall without a fan velocity, in the first cell. The two cells with wall 5 carry
    // velocities, and one of them is the last cell, [H - 1][W - 1].
    save.wallMap[0][0] = 8;
    save.wallMap[3][5] = 5;
    save.fanVelocityX[3][5] = 1.5f;
    save.fanVelocityY[3][5] = -0.25f;
    save.wallMap[14][19] = 5;
    save.fanVelocityX[14][19] = -1.5f;

    save.waterEEnabled = true;
    save.aheatEnable = true;
    save.gravityMode = 2;
    save.airMode = 3;
    save.edgeMode = 1;
    // Not the reader's default, which is 8, so a value lost on the way can't pass for one that was
    // read.
    save.pmapbits = 9;
    save.signs.emplace_back("Top left", 0, 0, 0);
    // The position (80, 60) is one past the last pixel and is still written: the limit for signs
    // includes the far edge.
    save.signs.emplace_back("{t:1234|link}", W * 4, H * 4, 2);
    save.signs.emplace_back("Plain text", 12, 40, 3);
    // Two single flags and both lists are set, while the other flags stay false. The structure
    // test relies on this to see that unset flags are left out.
    save.stkm.rocketBoots2 = true;
    save.stkm.fan1 = true;
    save.stkm.rocketBootsFigh = { 0, 7, 99 };
    save.stkm.fanFigh = { 3 };
    save.palette = { { "DEFAULT_PT_WATR", 2 }, { "DEFAULT_PT_STOR", 83 }, { "MOD_PT_NEW", 300 } };
    save.authors["username"] = "maker";
    save.authors["id"] = 42;
    // The empty object has to be appended first, since the next two lines fill it in place as
    // element 0.
    save.authors["links"].append(Json::Value(Json::objectValue));
    save.authors["links"][0]["username"] = "older";
    save.authors["links"][0]["id"] = 7;
    return save;
}
}

// Writes the rich save, reads it back and compares it member by member, then writes the result
// again and compares bytes. The first half finds content that is lost, the second finds content
// whose encoding depends on something other than the content.
TEST(GameSaveFormat, RoundTripKeepsEveryKindOfContent)
{
    GameSave original = RichSave();
    std::vector<char> file = original.WriteCurrentFormat();
    GameSave read(file);
    // After construction from a vector, Expand is called before the members are looked at. The
    // save made further down from a pointer and a length is compared without that call.
    read.Expand();

    EXPECT_EQ(read.saveMajorVersion, 93);
    EXPECT_FALSE(read.fromNewerVersion);
    EXPECT_TRUE(read.hasPressureData);
    EXPECT_TRUE(read.hasAmbientHeatData);
    EXPECT_TRUE(read.waterEEnabled);
    // RichSave never sets this flag, so this is the check that an unset flag comes back as false.
    EXPECT_FALSE(read.legacyEnable);
    EXPECT_TRUE(read.aheatEnable);
    EXPECT_EQ(read.gravityMode, 2);
    EXPECT_EQ(read.airMode, 3);
    EXPECT_EQ(read.edgeMode, 1);
    EXPECT_EQ(read.pmapbits, 9);
    EXPECT_EQ(read.stkm, original.stkm);
    EXPECT_EQ(read.palette, original.palette);
    EXPECT_EQ(read.authors, original.authors);

    // The loop below compares by index, which makes no sense if the counts differ, so a mismatch
    // ends the test here.
    ASSERT_EQ(read.particleCount, 7);
    // memcmp asks for identical bits in every field, floats included, and for identical order. It
    // works because RichSave lists its particles in the order in which the reader creates them.
    for (int k = 0; k < 7; k++)
        EXPECT_EQ(std::memcmp(&original.particles[size_t(k)], &read.particles[size_t(k)], sizeof(Particle)), 0)
            << "particle " << k;
    // The middle of the soap chain spelled out: 2 | 4 = 6, next 4, previous 3. A broken link is
    // then reported by field and not just as a particle that differs.
    EXPECT_EQ(read.particles[5].ctype, 6);
    EXPECT_EQ(read.particles[5].tmp, 4);
    EXPECT_EQ(read.particles[5].tmp2, 3);

    // The maps are compared for exact equality, with no tolerance. New values in RichSave must
    // therefore be ones that the format's rounding leaves unchanged.
    EXPECT_EQ(read.wallMap, original.wallMap);
    EXPECT_EQ(read.fanVelocityX, original.fanVelocityX);
    EXPECT_EQ(read.fanVelocityY, original.fanVelocityY);
    EXPECT_EQ(read.pressureMap, original.pressureMap);
    EXPECT_EQ(read.velocityXMap, original.velocityXMap);
    EXPECT_EQ(read.velocityYMap, original.velocityYMap);
    EXPECT_EQ(read.ambientHeatMap, original.ambientHeatMap);

    // The two loops below index three signs in both saves, so another count has to stop the test
    // first.
    ASSERT_EQ(read.signs.size(), 3u);
    for (size_t s = 0; s < 3; s++)
    {
        EXPECT_EQ(read.signs[s].x, original.signs[s].x);
        EXPECT_EQ(read.signs[s].y, original.signs[s].y);
        EXPECT_EQ(read.signs[s].justification, original.signs[s].justification);
    }
    for (size_t s = 0; s < 3; s++)
        EXPECT_EQ(read.signs[s].text, original.signs[s].text);

    // Writing what was read gives the same bytes, and reading that gives the same content.
    std::vector<char> again = read.WriteCurrentFormat();
    // This holds only while particle order, soap indexes and the order of the author keys are all
    // stable from one generation to the next.
    EXPECT_EQ(again, file);
    GameSave thirdGeneration(again.data(), again.size());
    ExpectSameContent(read, thirdGeneration);
}

// Looks at the file without the reader: first the fixed header bytes, then each member of the
// document with its order, type and nested content. A writer and reader that share the same
// mistake would pass the round trip but not this test.
TEST(GameSaveFormat, HeaderAndDocumentStructure)
{
    std::vector<char> file = RichSave().WriteCurrentFormat();
    // The header takes 12 bytes and the compressed stream starts right after it. A shorter file
    // ends the test before the bytes are indexed.
    ASSERT_GE(file.size(), 12u);
    EXPECT_EQ(std::string(file.data(), 4), "ZRF1");
    // One byte each for the version, the pixels per cell, and the width and height, which are
    // stored in cells and not in pixels.
    EXPECT_EQ(file[4], 93);
    EXPECT_EQ(file[5], 4);
    EXPECT_EQ(file[6], W);
    EXPECT_EQ(file[7], H);
    // Block size 9 marks the stream.
    EXPECT_EQ(std::string(file.data() + 12, 4), "BZh9");

    Bytes document = DocumentOf(file);
    bson_t doc;
    // bson_init_static makes a view and copies nothing. The document's bytes must outlive doc and
    // every iterator taken from it, so document has to stay a named variable.
    ASSERT_TRUE(bson_init_static(&doc, document.data(), document.size()));
    bson_error_t error;
    EXPECT_TRUE(bson_validate_with_error(&doc, bson_validate_flags_t(BSON_VALIDATE_UTF8 | BSON_VALIDATE_EMPTY_KEYS), &error))
        << error.message;

    // The list is in the order of writing, and the loop compares position by position. A member
    // that is added to the format or moved needs the same change here.
    const std::vector<std::pair<std::string, bson_type_t>> expected = {
        { "origin", BSON_TYPE_DOCUMENT }, { "minimumVersion", BSON_TYPE_DOCUMENT },
        { "waterEEnabled", BSON_TYPE_BOOL }, { "legacyEnable", BSON_TYPE_BOOL }, { "gravityEnable", BSON_TYPE_BOOL },
        { "aheat_enable", BSON_TYPE_BOOL }, { "paused", BSON_TYPE_BOOL }, { "gravityMode", BSON_TYPE_INT32 },
        { "airMode", BSON_TYPE_INT32 }, { "edgeMode", BSON_TYPE_INT32 }, { "stkm", BSON_TYPE_DOCUMENT },
        { "pmapbits", BSON_TYPE_INT32 }, { "parts", BSON_TYPE_BINARY }, { "palette", BSON_TYPE_ARRAY },
        { "partsPos", BSON_TYPE_BINARY }, { "wallMap", BSON_TYPE_BINARY }, { "fanMap", BSON_TYPE_BINARY },
        { "pressMap", BSON_TYPE_BINARY }, { "vxMap", BSON_TYPE_BINARY }, { "vyMap", BSON_TYPE_BINARY },
        { "ambientMap", BSON_TYPE_BINARY }, { "soapLinks", BSON_TYPE_BINARY }, { "signs", BSON_TYPE_ARRAY },
        { "authors", BSON_TYPE_DOCUMENT },
    };
    // Vectors of pairs hold the members because order matters and keys may repeat: the signs array
    // has three members called "sign", which a map would merge into one.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> nested;
    bson_iter_t iter;
    ASSERT_TRUE(bson_iter_init(&iter, &doc));
    size_t index = 0;
    while (bson_iter_next(&iter))
    {
        // Stops at a surplus member before expected is indexed past its end.
        ASSERT_LT(index, expected.size());
        EXPECT_EQ(bson_iter_key(&iter), expected[index].first);
        EXPECT_EQ(bson_iter_type(&iter), expected[index].second) << bson_iter_key(&iter);
        if (bson_iter_type(&iter) == BSON_TYPE_BINARY)
        {
            bson_subtype_t subtype;
            uint32_t length;
            const uint8_t *data;
            bson_iter_binary(&iter, &subtype, &length, &data);
            // 0x80 is where BSON's user-defined subtypes begin. The hostile tests show that the
            // reader turns away a "parts" block of another subtype.
            EXPECT_EQ(int(subtype), 0x80) << bson_iter_key(&iter);
            EXPECT_GT(length, 0u);
        }
        if (bson_iter_type(&iter) == BSON_TYPE_DOCUMENT || bson_iter_type(&iter) == BSON_TYPE_ARRAY)
        {
            bson_iter_t child;
            ASSERT_TRUE(bson_iter_recurse(&iter, &child));
            auto &members = nested[bson_iter_key(&iter)];
            while (bson_iter_next(&child))
            {
                // Scalars become text and containers a short mark, so one comparison covers mixed
                // types. A type without a branch leaves the text empty, which matches no entry in
                // the tables below.
                std::string value;
                if (BSON_ITER_HOLDS_INT32(&child))
                    value = std::to_string(bson_iter_int32(&child));
                else if (BSON_ITER_HOLDS_UTF8(&child))
                    value = bson_iter_utf8(&child, nullptr);
                else if (BSON_ITER_HOLDS_BOOL(&child))
                    value = bson_iter_bool(&child) ? "true" : "false";
                else if (BSON_ITER_HOLDS_DOCUMENT(&child))
                    value = "{}";
                else if (BSON_ITER_HOLDS_ARRAY(&child))
                    value = "[]";
                members.emplace_back(bson_iter_key(&child), value);
            }
        }
        index++;
    }
    // The loop notices surplus and misplaced members, but not a list that ends early. This count
    // does.
    EXPECT_EQ(index, expected.size());

    using Members = std::vector<std::pair<std::string, std::string>>;
    // Version 93.3 is also the highest minimum version that the reader accepts in the hostile
    // tests, where 93.4 is refused.
    EXPECT_EQ(nested["origin"], (Members{ { "majorVersion", "93" }, { "minorVersion", "3" }, { "buildNum", "340" },
                                    { "snapshotId", "1" }, { "modId", "5" }, { "releaseType", "R" },
                                    { "platform", "LIN32" }, { "builtType", "SSE2" } }));
    // Type 300 needs 93.0 and a 93 renderer.
    EXPECT_EQ(nested["minimumVersion"],
        (Members{ { "major", "93" }, { "minor", "0" }, { "rendermajor", "93" }, { "renderminor", "0" } }));
    // Only flags that are true are written, so rocketBoots1 and its like have no member at all.
    EXPECT_EQ(nested["stkm"], (Members{ { "rocketBoots2", "true" }, { "fan1", "true" }, { "rocketBootsFigh", "[]" },
                                  { "fanFigh", "[]" } }));
    EXPECT_EQ(nested["palette"],
        (Members{ { "DEFAULT_PT_WATR", "2" }, { "DEFAULT_PT_STOR", "83" }, { "MOD_PT_NEW", "300" } }));
    // The elements repeat the key "sign" where BSON arrays normally count "0", "1", "2", so code
    // that looks elements up by number would not find them.
    EXPECT_EQ(nested["signs"], (Members{ { "sign", "{}" }, { "sign", "{}" }, { "sign", "{}" } }));
    // The keys come out sorted, because a Json object keeps its members in key order. RichSave set
    // username first.
    EXPECT_EQ(nested["authors"], (Members{ { "id", "42" }, { "links", "[]" }, { "username", "maker" } }));

    // Inner arrays and documents with their own keys.
    bson_iter_t found;
    // The walk above left iter at the end of the document, so it has to be initialised again
    // before each search by path.
    ASSERT_TRUE(bson_iter_init(&iter, &doc) && bson_iter_find_descendant(&iter, "stkm.rocketBootsFigh", &found));
    bson_iter_t element;
    ASSERT_TRUE(bson_iter_recurse(&found, &element));
    std::vector<int> numbers;
    while (bson_iter_next(&element))
    {
        EXPECT_STREQ(bson_iter_key(&element), "num");
        numbers.push_back(bson_iter_int32(&element));
    }
    EXPECT_EQ(numbers, (std::vector<int>{ 0, 7, 99 }));
    // The search stops at the first match, so this path leads to the first of the three signs.
    ASSERT_TRUE(bson_iter_init(&iter, &doc) && bson_iter_find_descendant(&iter, "signs.sign", &found));
    ASSERT_TRUE(bson_iter_recurse(&found, &element));
    std::vector<std::string> signKeys;
    while (bson_iter_next(&element))
        signKeys.push_back(bson_iter_key(&element));
    EXPECT_EQ(signKeys, (std::vector<std::string>{ "text", "justification", "x", "y" }));
}

// Three small saves, each with conditions that keep members out. The complete key list is
// compared, so a member that should be missing is noticed as well as one that is lost.
TEST(GameSaveFormat, OptionalMembersFollowTheirConditions)
{
    // Nothing in the save: no particles, walls, fans, signs, stickman flags, authors; ambient heat off.
    GameSave plain(3, 3);
    // A palette alone is not enough: without particles it is left out together with "parts".
    plain.palette = { { "DEFAULT_PT_DUST", 1 } };
    // Each of these signs fails for a different reason: no text, x below zero, and y = 13 where 3
    // cells end at 12. With none left, the "signs" array is not written at all.
    plain.signs.emplace_back("", 1, 1, 0);
    plain.signs.emplace_back("outside", -1, 1, 0);
    plain.signs.emplace_back("below", 1, 13, 0);
    plain.authors = Json::Value(Json::objectValue);
    EXPECT_EQ(MemberKeys(DocumentOf(plain.WriteCurrentFormat())),
        (std::vector<std::string>{ "origin", "minimumVersion", "waterEEnabled", "legacyEnable", "gravityEnable",
            "aheat_enable", "paused", "gravityMode", "airMode", "edgeMode", "pmapbits", "pressMap", "vxMap",
            "vyMap" }));

    // A save of no cells has no cell maps either; a particle outside the save is not written.
    GameSave empty(0, 0);
    // Ambient heat is on here, so the missing ambientMap can only come from the save having no
    // cells.
    empty.aheatEnable = true;
    empty.particleCount = 1;
    empty.particles[0].type = 1;
    EXPECT_EQ(MemberKeys(DocumentOf(empty.WriteCurrentFormat())),
        (std::vector<std::string>{ "origin", "minimumVersion", "waterEEnabled", "legacyEnable", "gravityEnable",
            "aheat_enable", "paused", "gravityMode", "airMode", "edgeMode", "pmapbits" }));

    // Particles without a palette: "parts" then "partsPos" directly.
    GameSave withParticle(2, 2);
    withParticle.particleCount = 1;
    withParticle.particles[0].type = 1;
    // Two cells make 8 pixels, 0 to 7, so 7.4 falls in the last one and the particle is still
    // written.
    withParticle.particles[0].x = 7.4f;
    withParticle.particles[0].y = 7.4f;
    std::vector<std::string> keys = MemberKeys(DocumentOf(withParticle.WriteCurrentFormat()));
    auto parts = std::find(keys.begin(), keys.end(), "parts");
    ASSERT_NE(parts, keys.end());
    EXPECT_EQ(*(parts + 1), "partsPos");
}

// Writes one particle per case and reads back which version the document demands. The cases come
// in neighbouring pairs, one on each side of a rule's limit, so a limit moved by one fails.
TEST(GameSaveFormat, MinimumVersionRules)
{
    struct Case
    {
        int type, ctype, tmp, tmp2;
        int major, minor, renderMajor;
    };
    // 90.2 with renderer 92 is the floor for a particle that needs nothing special. Type 160 with
    // ctype 1 raises it to 91.4, with ctype 0 it does not. An element number above 255 demands
    // 93.0 wherever it is stored, but the renderer rises to 93 only when it is the particle's own
    // type.
    const Case cases[] = {
        { 1, 0, 0, 0, 90, 2, 92 },
        { 256, 0, 0, 0, 93, 0, 93 },
        { 160, 1, 0, 0, 91, 4, 92 },
        { 160, 0, 0, 0, 90, 2, 92 },
        { 151, 0, 1, 0, 91, 5, 92 },
        { 180, 0, 0, 0, 92, 0, 92 },
        { 185, 0, 0, 0, 92, 0, 92 },
        { 186, 0, 0, 0, 90, 2, 92 },
        { 159, 0, 3, 0, 92, 0, 92 },
        { 115, 0, 3, 0, 92, 0, 92 },
        { 115, 0, 0, 0, 90, 2, 92 },
        { 9, 300, 0, 0, 93, 0, 92 },
        { 9, 600, 0, 0, 90, 2, 92 },  // not an element id
        { 10, 300, 0, 0, 90, 2, 92 }, // ctype holds no element
        { 83, 0, 256, 0, 93, 0, 92 },
        { 83, 0, 255, 0, 90, 2, 92 },
        { 175, 0, 0, 256, 93, 0, 92 },
        { 175, 0, 0, 512, 90, 2, 92 },
    };
    for (const Case &c : cases)
    {
        GameSave save(1, 1);
        save.particleCount = 1;
        // The position stays (0, 0), inside the single cell. A particle outside would not be
        // written and the case would prove nothing.
        save.particles[0] = Particle{};
        save.particles[0].type = c.type;
        save.particles[0].ctype = c.ctype;
        save.particles[0].tmp = c.tmp;
        save.particles[0].tmp2 = c.tmp2;
        Bytes document = DocumentOf(save.WriteCurrentFormat());
        bson_t doc;
        ASSERT_TRUE(bson_init_static(&doc, document.data(), document.size()));
        bson_iter_t iter, found;
        int values[3];
        const char *paths[3] = { "minimumVersion.major", "minimumVersion.minor", "minimumVersion.rendermajor" };
        for (int k = 0; k < 3; k++)
        {
            // The iterator starts afresh for each path, since a search moves it forward and the
            // members asked for need not lie ahead of it.
            ASSERT_TRUE(bson_iter_init(&iter, &doc) && bson_iter_find_descendant(&iter, paths[k], &found));
            values[k] = bson_iter_int32(&found);
        }
        EXPECT_EQ(values[0], c.major) << "type " << c.type;
        EXPECT_EQ(values[1], c.minor) << "type " << c.type;
        EXPECT_EQ(values[2], c.renderMajor) << "type " << c.type;
    }
}

TEST(GameSaveFormat, AuthorshipTreeConversions)
{
    // Integers of a list become ascending unique "saveID"s; read back as "links".
    GameSave save(1, 1);
    save.authors["links"].append(5);
    save.authors["links"].append(3);
    save.authors["links"].append(5);
    // Comes back as the integer 1: the format has no separate flag here, and the expected tree
    // below says so.
    save.authors["flag"] = true;
    save.authors["unsigned"] = Json::UInt64(1) << 40;
    // The real number, the null and an object under a name other than "links" have no counterpart
    // in the expected tree: they are dropped without an error.
    save.authors["real"] = 1.5;
    save.authors["nothing"] = Json::Value();
    save.authors["nested"]["x"] = 1;
    GameSave read(save.WriteCurrentFormat());
    read.Expand();
    // Json comparison looks at the kind of value as well as the number. That is why the flag is
    // expected as 1 and the large number as a signed 64-bit value.
    Json::Value expected(Json::objectValue);
    expected["links"].append(3);
    expected["links"].append(5);
    expected["flag"] = 1;
    expected["unsigned"] = Json::Int64(1) << 40;
    EXPECT_EQ(read.authors, expected) << read.authors.toStyledString();

    // Breadth limits: at depth 0 at most 41 documents are kept as "part"s (the count of those before one is
    // at most 40); the ids of the rest are collected into "saveID"s.
    GameSave wide(1, 1);
    // The ids run from 1000 to 1044. The first 41, up to 1040, stay documents, which leaves 1041
    // to 1044 for the other form.
    for (int k = 0; k < 45; k++)
    {
        Json::Value part(Json::objectValue);
        part["id"] = 1000 + k;
        wide.authors["links"].append(part);
    }
    Bytes document = DocumentOf(wide.WriteCurrentFormat());
    bson_t doc;
    ASSERT_TRUE(bson_init_static(&doc, document.data(), document.size()));
    bson_iter_t iter, links, element;
    ASSERT_TRUE(bson_iter_init(&iter, &doc) && bson_iter_find_descendant(&iter, "authors.links", &links));
    ASSERT_TRUE(bson_iter_recurse(&links, &element));
    int partCount = 0;
    std::vector<int> ids;
    while (bson_iter_next(&element))
    {
        // Both kinds of element share one array and only their keys tell them apart.
        if (!std::strcmp(bson_iter_key(&element), "part"))
            partCount++;
        else if (!std::strcmp(bson_iter_key(&element), "saveID"))
            ids.push_back(bson_iter_int32(&element));
    }
    EXPECT_EQ(partCount, 41);
    EXPECT_EQ(ids, (std::vector<int>{ 1041, 1042, 1043, 1044 }));
    GameSave wideRead(wide.WriteCurrentFormat());
    wideRead.Expand();
    // The reader stops after the first 41 parts (it converts no more than 40 before stopping at the next).
    EXPECT_EQ(wideRead.authors["links"].size(), 41u);

    // The ids are taken from the tree in memory, where the limit of 41 does not apply.
    EXPECT_EQ(CollectSaveIds(wide.authors).size(), 45u);
    Json::Value tree(Json::objectValue);
    tree["id"] = 1;
    // Links may mix bare ids and nested objects. Both are followed at every level, while the 9
    // under "other" is not taken for an id.
    tree["links"].append(2);
    tree["links"].append(Json::Value(Json::objectValue));
    tree["links"][1]["id"] = 3;
    tree["links"][1]["links"].append(4);
    tree["other"] = 9;
    EXPECT_EQ(CollectSaveIds(tree), (std::set<int>{ 1, 2, 3, 4 }));
}

TEST(GameSaveFormat, AuthorshipTreeDepthLimit)
{
    // A chain of nested links deeper than the format keeps.
    GameSave save(1, 1);
    Json::Value *level = &save.authors;
    // Gives ids 0 to 7, one per level, so an id tells the depth it was written at. The pointer
    // stays valid because each step adds only below the value it points to.
    for (int depth = 0; depth < 8; depth++)
    {
        (*level)["id"] = depth;
        (*level)["links"].append(Json::Value(Json::objectValue));
        level = &(*level)["links"][0];
    }
    GameSave read(save.WriteCurrentFormat());
    read.Expand();
    int depth = 0;
    // Reading through a const value matters: a lookup on a non-const Json value inserts the
    // missing member and would change the tree being measured.
    const Json::Value *at = &read.authors;
    while (at->isMember("links") && (*at)["links"][0].isObject())
    {
        at = &(*at)["links"][0];
        depth++;
    }
    // Documents down to depth 5 are kept; the arrays of the deepest are not read.
    EXPECT_EQ(depth, 5);
    // The id shows that the walk ended on the original level 5 and that no level was skipped on
    // the way.
    EXPECT_EQ((*at)["id"].asInt(), 5);
    EXPECT_FALSE(at->isMember("links"));
}

