// The current save format: a 12-byte header, then one bzip2 stream of one BSON document.
#include <algorithm>
#include <bson/bson.h>
#include <bzlib.h>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include "core/Log.h"
#include "save/GameSave.h"
#include "save/GameSaveBlocks.h"
#include "save/GameSaveCompress.h"
#include "save/GameSaveDecompress.h"
#include "core/Format.h"

using save_blocks::BlockView;

namespace
{
constexpr unsigned char BinarySubtype = 0x80; // user-defined subtype of every binary member
constexpr uint32_t MaxDocumentLength = GameSave::MaxBodyBytes - 1; // 209,715,199
// Cell side in pixels. The header carries it, and sign positions, which are in pixels, are checked
// against block dimensions through it.
constexpr int CellPixels = 4;
constexpr size_t SignTextLimit = 45;
// Nesting deeper than any writer produces is refused before anything walks it.
constexpr int MaxDocumentDepth = 64;
// Shared by both directions of the authors conversion: arrays deeper than this are dropped on
// reading and flattened to bare ids on writing.
constexpr int AuthorsMaxDepth = 4;
// Elements examined per authors array on reading; elements of other names or types count too.
constexpr int AuthorsMaxArrayElements = 51;

// Errors of the BSON library, reported per call (no process-wide state, so readers on several threads
// do not disturb each other).
[[noreturn]] void OnBsonReadError(const char *text)
{
    throw ParseException(ParseException::Corrupt, "BSON error when parsing save: " + ByteString(text).FromUtf8(true));
}

// The writing side's counterpart of OnBsonReadError: failures while building throw BuildException
// instead of ParseException.
[[noreturn]] void OnBsonBuildError(const char *text)
{
    throw BuildException("BSON error when parsing save: " + ByteString(text).FromUtf8(true));
}

// Any bzip2 code but BZ_OK becomes a Corrupt error that carries the code in its text. Running out
// of memory passes through as the exception DecompressSaveBody throws.
std::vector<unsigned char> Decompress(const unsigned char *input, size_t inputSize, uint32_t declaredLength)
{
    std::vector<unsigned char> output;
    int result = save_blocks::DecompressSaveBody(input, inputSize, declaredLength, output);
    if (result != BZ_OK)
        throw ParseException(ParseException::Corrupt, String::FromParts("Unable to decompress (ret ", result, ")"));
    return output;
}

// Walks every member of a document down to its leaves so that all later reading stays inside the
// buffer; the library's iterator checks each element's bounds as it steps over it.
void ValidateDocument(bson_iter_t &iter, int depth)
{
    while (bson_iter_next(&iter))
    {
        bson_type_t type = bson_iter_type(&iter);
        if (type == BSON_TYPE_DOCUMENT || type == BSON_TYPE_ARRAY)
        {
            // The root is depth 0, so a container found at depth 64 is refused. This also bounds
            // the recursion of this function, and of the readers that run after it.
            if (depth >= MaxDocumentDepth)
                OnBsonReadError("document nested too deeply");
            bson_iter_t child;
            if (!bson_iter_recurse(&iter, &child))
                OnBsonReadError("invalid embedded document");
            ValidateDocument(child, depth + 1);
        }
    }
    // bson_iter_next returns false both at the end and at a broken element; err_off tells the two
    // apart.
    if (iter.err_off)
        OnBsonReadError("corrupt BSON");
}

// Takes the stored length instead of stopping at a null byte, so text with embedded nulls stays
// whole. An element that is no string gives an empty one.
ByteString IterString(const bson_iter_t &iter)
{
    uint32_t length = 0;
    const char *text = bson_iter_utf8(&iter, &length);
    return text ? ByteString(text, length) : ByteString();
}

// Authorship tree, BSON to JSON: arrays at depth 4 or less turn into "links" of their "part" documents
// and "saveID" integers, with limits on the breadth of each level.
void BsonToJson(bson_iter_t &iter, Json::Value &object, int depth)
{
    // A name that occurs twice keeps its last value. Types without a case below, such as doubles
    // and plain subdocuments, are dropped.
    while (bson_iter_next(&iter))
    {
        const char *key = bson_iter_key(&iter);
        switch (bson_iter_type(&iter))
        {
        case BSON_TYPE_UTF8:
            object[key] = IterString(iter);
            break;
        case BSON_TYPE_BOOL:
            // Booleans become the numbers 1 and 0, so JsonToBson later writes them back as 32-bit
            // integers.
            object[key] = bson_iter_bool(&iter) ? 1 : 0;
            break;
        case BSON_TYPE_INT32:
            object[key] = bson_iter_int32(&iter);
            break;
        case BSON_TYPE_INT64:
            object[key] = Json::Int64(bson_iter_int64(&iter));
            break;
        case BSON_TYPE_ARRAY:
        {
            // The array's own name is not kept: whatever it is called, its entries go to "links",
            // and several arrays in one document share that list.
            if (depth > AuthorsMaxDepth)
                break;
            bson_iter_t element;
            if (!bson_iter_recurse(&iter, &element))
                OnBsonReadError("invalid embedded document");
            int examined = 0;
            int parts = 0;
            // Integer division shrinks the breadth with depth: 40 at depth 0, then 10, 4, 2, and 1
            // at depth 4.
            int partLimit = 40 / ((depth + 1) * (depth + 1));
            // The links list takes the place of any other member that happened to be called "links".
            auto appendLink = [&object](Json::Value value) {
                Json::Value &links = object["links"];
                if (!links.isArray())
                    links = Json::Value(Json::arrayValue);
                links.append(std::move(value));
            };
            while (bson_iter_next(&element))
            {
                const char *elementKey = bson_iter_key(&element);
                bson_type_t elementType = bson_iter_type(&element);
                if (!std::strcmp(elementKey, "part") && elementType == BSON_TYPE_DOCUMENT)
                {
                    bson_iter_t part;
                    if (!bson_iter_recurse(&element, &part))
                        OnBsonReadError("invalid embedded document");
                    Json::Value link(Json::objectValue);
                    BsonToJson(part, link, depth + 1);
                    appendLink(std::move(link));
                    parts++;
                }
                else if (!std::strcmp(elementKey, "saveID") && elementType == BSON_TYPE_INT32)
                {
                    appendLink(bson_iter_int32(&element));
                }
                examined++;
                // Checked after the element was added, so one part more than partLimit gets in: 41
                // at depth 0. JsonToBson compares with <= and so writes the same number.
                if (examined >= AuthorsMaxArrayElements || parts > partLimit)
                    break;
            }
            break;
        }
        default:
            break;
        }
    }
}

// A number of integral value in the 32-bit range.
bool IsSaveId(const Json::Value &value)
{
    return value.isInt();
}

// Flattens a subtree to the ids in it: the "id" member, integers in arrays, and the same again for
// objects in arrays. {"id":5,"links":[7,{"id":9}]} gives 5, 7 and 9. Objects that are direct
// members are not entered. The set drops duplicates and keeps the ids ascending.
void CollectSaveIdsInto(const Json::Value &value, std::set<int> &ids)
{
    if (!value.isObject())
        return;
    for (const auto &name : value.getMemberNames())
    {
        const Json::Value &member = value[name];
        if (name == "id" && IsSaveId(member))
            ids.insert(member.asInt());
        else if (member.isArray())
        {
            for (const Json::Value &element : member)
            {
                if (IsSaveId(element))
                    ids.insert(element.asInt());
                else if (element.isObject())
                    CollectSaveIdsInto(element, ids);
            }
        }
    }
}

// Owns one document being built.
struct BsonDocument
{
    // Released by the destructor, so an exception thrown halfway through building does not leak
    // the document.
    bson_t *doc = bson_new();
    ~BsonDocument() { bson_destroy(doc); }
};

// The append functions report failure, such as a document grown past the library's size limit,
// only by returning false. This turns it into an exception so that no member goes missing
// silently.
void Check(bool appended, const char *what)
{
    if (!appended)
        OnBsonBuildError(what);
}

void AppendInt32(bson_t *doc, const char *key, int32_t value)
{
    Check(bson_append_int32(doc, key, -1, value), "could not append an integer");
}

void AppendBool(bson_t *doc, const char *key, bool value)
{
    Check(bson_append_bool(doc, key, -1, value), "could not append a boolean");
}

void AppendString(bson_t *doc, const ByteString &key, const ByteString &value)
{
    // The key is passed with length -1 and so read up to its first null byte; a null inside would
    // cut it short. The value goes with its length, an int, and may hold nulls.
    if (value.size() > size_t(INT_MAX) || key.find('\0') != ByteString::npos)
        OnBsonBuildError("could not append a string");
    Check(bson_append_utf8(doc, key.c_str(), -1, value.data(), int(value.size())), "could not append a string");
}

void AppendBinary(bson_t *doc, const char *key, const std::vector<unsigned char> &data)
{
    // BSON stores a binary's length in 32 bits, and the cast below would otherwise drop the upper
    // ones.
    if (data.size() > size_t(UINT32_MAX))
        OnBsonBuildError("could not append binary data");
    Check(bson_append_binary(doc, key, -1, bson_subtype_t(BinarySubtype), data.data(), uint32_t(data.size())),
        "could not append binary data");
}

// Nested documents and arrays: begun on a parent, ended (which fails only when the whole document
// cannot be finished) before the parent takes its next member.
void BeginDocument(bson_t *parent, const char *key, bson_t *child)
{
    Check(bson_append_document_begin(parent, key, -1, child), "could not begin a document");
}

void BeginArray(bson_t *parent, const char *key, bson_t *child)
{
    Check(bson_append_array_begin(parent, key, -1, child), "could not begin an array");
}

void EndDocument(bson_t *parent, bson_t *child)
{
    if (!bson_append_document_end(parent, child))
        throw BuildException("Error building bson data");
}

void EndArray(bson_t *parent, bson_t *child)
{
    if (!bson_append_array_end(parent, child))
        throw BuildException("Error building bson data");
}

// Authorship tree, JSON to BSON, members in ascending byte order of their names.
void JsonToBson(bson_t *doc, const Json::Value &object, int depth)
{
    // Sorting here makes the order of the written bytes independent of the order in which the JSON
    // library lists the names.
    std::vector<std::string> names = object.getMemberNames();
    std::sort(names.begin(), names.end());
    for (const std::string &name : names)
    {
        // Such a name cannot be a BSON key. The member is left out instead of failing the whole
        // save, as AppendString would.
        if (name.find('\0') != std::string::npos)
            continue;
        const Json::Value &member = object[name];
        switch (member.type())
        {
        case Json::stringValue:
            AppendString(doc, name, member.asString());
            break;
        case Json::booleanValue:
            AppendBool(doc, name.c_str(), member.asBool());
            break;
        case Json::intValue:
            // A signed value beyond 32 bits keeps its value as a 64-bit integer.
            if (member.isInt())
                AppendInt32(doc, name.c_str(), member.asInt());
            else
                Check(bson_append_int64(doc, name.c_str(), -1, member.asInt64()), "could not append an integer");
            break;
        case Json::uintValue:
            // An unsigned value is written as 64 bits even when small. One above the signed 64-bit
            // range is left out.
            if (member.isInt64())
                Check(bson_append_int64(doc, name.c_str(), -1, member.asInt64()), "could not append an integer");
            break;
        case Json::arrayValue:
        {
            // Integers are gathered while the objects are written, so a "links" array of 9, an
            // object, 3 and 9 comes out as one "part" followed by "saveID" 3 and 9.
            std::set<int> ids;
            bson_t array;
            BeginArray(doc, name.c_str(), &array);
            int objectsHandled = 0;
            int partLimit = 40 / ((depth + 1) * (depth + 1));
            for (const Json::Value &element : member)
            {
                if (IsSaveId(element))
                    ids.insert(element.asInt());
                else if (element.isObject())
                {
                    // At depth 0 the first 41 objects are written as parts; later ones shrink to
                    // the ids found in them. Beyond depth 4 every object is flattened this way,
                    // which ends the recursion at depth 5.
                    if (depth <= AuthorsMaxDepth && objectsHandled <= partLimit)
                    {
                        bson_t part;
                        BeginDocument(&array, "part", &part);
                        JsonToBson(&part, element, depth + 1);
                        EndDocument(&array, &part);
                    }
                    else
                        CollectSaveIdsInto(element, ids);
                    objectsHandled++;
                }
            }
            for (int id : ids)
                AppendInt32(&array, "saveID", id);
            EndArray(doc, &array);
            break;
        }
        // Doubles, nulls and objects that are direct members have no written form here and are
        // skipped.
        default:
            break;
        }
    }
}

// Decides which signs get written. Both edges are inclusive: with a blockWidth of 10, x may run
// from 0 to 40. The writer asks twice, once to see whether a "signs" array is needed and once per
// sign, so both places must use the same test.
bool SignQualifies(const Sign &sign, const GameSave &save)
{
    return !sign.text.empty() && sign.x >= 0 && sign.x <= save.blockWidth * CellPixels && sign.y >= 0 &&
        sign.y <= save.blockHeight * CellPixels;
}

// The binary blocks the reader knows, by their document key.
BlockView *BlockFor(save_blocks::ReadBlocks &blocks, const char *key)
{
    // Pairs a document key with a pointer to the matching member, so one lookup serves all blocks.
    // A new block needs its entry here, or the reader passes over its key.
    struct Entry
    {
        const char *key;
        BlockView save_blocks::ReadBlocks::*member;
    };
    static const Entry entries[] = {
        { "parts", &save_blocks::ReadBlocks::parts },
        { "partsPos", &save_blocks::ReadBlocks::partsPos },
        { "wallMap", &save_blocks::ReadBlocks::wallMap },
        { "pressMap", &save_blocks::ReadBlocks::pressMap },
        { "vxMap", &save_blocks::ReadBlocks::vxMap },
        { "vyMap", &save_blocks::ReadBlocks::vyMap },
        { "ambientMap", &save_blocks::ReadBlocks::ambientMap },
        { "fanMap", &save_blocks::ReadBlocks::fanMap },
        { "soapLinks", &save_blocks::ReadBlocks::soapLinks },
    };
    for (const Entry &entry : entries)
        if (!std::strcmp(entry.key, key))
            return &(blocks.*entry.member);
    // Null tells the caller that the key is no block and has to be matched against the other
    // members.
    return nullptr;
}

// A member of the wrong type is only logged. Its field keeps the value it had, and reading goes
// on.
void WrongType(const char *key)
{
    LogFormatted(LogStream::Error, "Wrong type for %s", key);
}

// Fills in the block `view` of the binary member `key`.
void ReadBinaryMember(const bson_iter_t &iter, const char *key, BlockView &view)
{
    // Accepts only a non-empty binary of the user-defined subtype. Anything else is logged and
    // leaves the view as it was, so a block with a bad entry counts as absent unless another entry
    // filled it.
    bson_type_t type = bson_iter_type(&iter);
    bson_subtype_t subtype = BSON_SUBTYPE_BINARY;
    uint32_t length = 0;
    const uint8_t *data = nullptr;
    if (type == BSON_TYPE_BINARY)
        bson_iter_binary(&iter, &subtype, &length, &data);
    else
        subtype = bson_subtype_t(0);
    bool isBinary = type == BSON_TYPE_BINARY;
    bool isUserSubtype = isBinary && subtype == BinarySubtype;
    if (isBinary && isUserSubtype && length > 0 && data)
    {
        // The view points into the decompressed document instead of copying it, so that buffer has
        // to outlive the decoding of the blocks.
        view.data = data;
        view.size = length;
        view.present = true;
        return;
    }
    // Each value is followed by the outcome of its test in brackets, so the log shows which of the
    // three conditions failed.
    LogFormatted(LogStream::Error, "Invalid datatype for %s: %d[%d] %d[%d] %d[%d]", key, int(type), isBinary ? 1 : 0,
        int(subtype), isUserSubtype ? 1 : 0, int(length), length > 0 ? 1 : 0);
}

// Members may come in any order, and one that is missing keeps the empty or zero value set here. A
// known key with the wrong type ends in the same log line as an unknown one.
Sign ReadSign(bson_iter_t &member)
{
    Sign sign(String(), 0, 0, 0);
    while (bson_iter_next(&member))
    {
        const char *key = bson_iter_key(&member);
        bson_type_t type = bson_iter_type(&member);
        if (!std::strcmp(key, "text") && type == BSON_TYPE_UTF8)
        {
            String text = FilterText(IterString(member).FromUtf8(true), true, true, true, false);
            // The limit applies to the filtered text, so it has to come after FilterText, which
            // may change the length.
            if (text.size() > SignTextLimit)
                text.resize(SignTextLimit);
            sign.text = text;
        }
        else if (!std::strcmp(key, "justification") && type == BSON_TYPE_INT32)
            sign.justification = bson_iter_int32(&member);
        else if (!std::strcmp(key, "x") && type == BSON_TYPE_INT32)
            sign.x = bson_iter_int32(&member);
        else if (!std::strcmp(key, "y") && type == BSON_TYPE_INT32)
            sign.y = bson_iter_int32(&member);
        else
            LogFormatted(LogStream::Error, "Unknown sign property %s", key);
    }
    return sign;
}

// Reads the four flags through a table and the two number lists by name. The lists are appended
// to, not replaced, so the caller has to pass a freshly reset stkm.
void ReadStkm(bson_iter_t &member, StkmSaveData &stkm)
{
    struct Flag
    {
        const char *key;
        bool StkmSaveData::*field;
    };
    static const Flag flags[] = {
        { "rocketBoots1", &StkmSaveData::rocketBoots1 },
        { "rocketBoots2", &StkmSaveData::rocketBoots2 },
        { "fan1", &StkmSaveData::fan1 },
        { "fan2", &StkmSaveData::fan2 },
    };
    while (bson_iter_next(&member))
    {
        const char *key = bson_iter_key(&member);
        bson_type_t type = bson_iter_type(&member);
        const Flag *flag = nullptr;
        for (const Flag &f : flags)
            if (!std::strcmp(f.key, key))
                flag = &f;
        if (flag)
        {
            if (type == BSON_TYPE_BOOL)
                stkm.*(flag->field) = bson_iter_bool(&member);
            else
                WrongType(key);
            continue;
        }
        // Null when the key names neither list. A list key whose value is no array also falls
        // through to the log line below.
        std::vector<int> *list = !std::strcmp(key, "rocketBootsFigh") ? &stkm.rocketBootsFigh
            : !std::strcmp(key, "fanFigh")                          ? &stkm.fanFigh
                                                                    : nullptr;
        if (list && type == BSON_TYPE_ARRAY)
        {
            bson_iter_t element;
            if (!bson_iter_recurse(&member, &element))
                OnBsonReadError("invalid embedded document");
            // Element names are ignored, since the writer calls each of them "num". Elements of
            // other types are skipped, and the order is kept.
            while (bson_iter_next(&element))
                if (bson_iter_type(&element) == BSON_TYPE_INT32)
                    list->push_back(bson_iter_int32(&element));
            continue;
        }
        LogFormatted(LogStream::Error, "Unknown stkm property %s", key);
    }
}
}

// Gives every id once, in ascending order; a value that is no object gives an empty set.
std::set<int> CollectSaveIds(const Json::Value &value)
{
    std::set<int> ids;
    CollectSaveIdsInto(value, ids);
    return ids;
}

// Works in stages: check the header, decompress, validate the whole document, take in its members
// in one pass, and decode the binary blocks last. During the pass the blocks are only located, so
// their decoding sees the final pmapbits and palette wherever those stand in the document. Bytes 0
// to 3 are not examined here.
void GameSave::ReadCurrentFormat(const unsigned char *data, size_t dataSize)
{
    if (dataSize < 12)
        throw ParseException(ParseException::Corrupt, "No data");
    // A newer major version only sets a flag. What refuses a save as too new is its
    // "minimumVersion" member, further down.
    saveMajorVersion = data[4];
    if (saveMajorVersion > SaveVersionMajor)
        fromNewerVersion = true;
    if (data[5] > CellPixels)
        throw ParseException(ParseException::InvalidDimensions, "Incorrect CELL size");
    if (data[6] > MaxBlockWidth || data[7] > MaxBlockHeight)
        throw ParseException(ParseException::InvalidDimensions, "Save too large");
    // The dimensions come from the header and were checked against the limits just above; the cell
    // arrays have to exist before the blocks are read into them.
    AllocateData(data[6], data[7]);
    // Little-endian: the bytes 0x10 0x27 0x00 0x00 give 10,000. The casts come first because
    // shifting a byte promoted to int by 24 could overflow into the sign bit.
    uint32_t declaredLength = uint32_t(data[8]) | (uint32_t(data[9]) << 8) | (uint32_t(data[10]) << 16) | (uint32_t(data[11]) << 24);
    if (declaredLength > MaxDocumentLength)
        throw ParseException(ParseException::InvalidDimensions, "Save data too large, refusing");

    std::vector<unsigned char> document = Decompress(data + 12, dataSize - 12, declaredLength);

    // The document's own length prefix says where it ends; what follows it is not looked at.
    if (document.size() < 5)
        OnBsonReadError("document too short");
    uint32_t documentLength = uint32_t(document[0]) | (uint32_t(document[1]) << 8) | (uint32_t(document[2]) << 16) | (uint32_t(document[3]) << 24);
    // 5 bytes is the empty BSON document: its 4-byte length and a closing zero. A length beyond
    // the decompressed data would send the library past the end of the buffer.
    if (documentLength < 5 || documentLength > document.size())
        OnBsonReadError("invalid document length");
    bson_t root;
    // root borrows the buffer and owns nothing, so it needs no bson_destroy, but document must
    // stay unchanged while root is in use.
    if (!bson_init_static(&root, document.data(), documentLength))
        OnBsonReadError("invalid document");
    {
        bson_iter_t iter;
        if (!bson_iter_init(&iter, &root))
            OnBsonReadError("invalid document");
        // Runs before the first member is applied. The reading code below relies on it where it
        // ignores the result of bson_iter_recurse.
        ValidateDocument(iter, 0);
    }

    // The stickman lists are rebuilt from the bytes, so re-expanding does not repeat them.
    stkm = StkmSaveData();
    save_blocks::ReadBlocks blocks;
    std::vector<Sign> readSigns;
    bson_iter_t iter;
    // A fresh iterator, since validation has used up the other one. The same call on the same root
    // succeeded above.
    bson_iter_init(&iter, &root);
    while (bson_iter_next(&iter))
    {
        const char *key = bson_iter_key(&iter);
        bson_type_t type = bson_iter_type(&iter);
        if (BlockView *view = BlockFor(blocks, key))
        {
            // A block key is finished here whatever its type, so it never reaches the matching
            // below.
            ReadBinaryMember(iter, key, *view);
            continue;
        }

        struct BoolMember
        {
            const char *key;
            bool GameSave::*field;
        };
        // Document keys paired with fields. The names need not agree, as "aheat_enable" and
        // aheatEnable show, and the keys have to stay equal to those in WriteCurrentFormat.
        static const BoolMember boolMembers[] = {
            { "legacyEnable", &GameSave::legacyEnable },
            { "gravityEnable", &GameSave::gravityEnable },
            { "aheat_enable", &GameSave::aheatEnable },
            { "waterEEnabled", &GameSave::waterEEnabled },
            { "paused", &GameSave::paused },
        };
        struct IntMember
        {
            const char *key;
            int GameSave::*field;
        };
        static const IntMember intMembers[] = {
            { "gravityMode", &GameSave::gravityMode },
            { "airMode", &GameSave::airMode },
            { "edgeMode", &GameSave::edgeMode },
            { "pmapbits", &GameSave::pmapbits },
        };
        // Set even when the type is wrong, so a known key with a bad value is logged once and not
        // tried further.
        bool handled = false;
        for (const BoolMember &member : boolMembers)
        {
            if (std::strcmp(member.key, key))
                continue;
            handled = true;
            if (type == BSON_TYPE_BOOL)
                this->*(member.field) = bson_iter_bool(&iter);
            else
                WrongType(key);
        }
        for (const IntMember &member : intMembers)
        {
            if (std::strcmp(member.key, key))
                continue;
            handled = true;
            if (type == BSON_TYPE_INT32)
                this->*(member.field) = bson_iter_int32(&iter);
            else
                WrongType(key);
        }
        if (handled)
            continue;

        if (!std::strcmp(key, "signs"))
        {
            if (type != BSON_TYPE_ARRAY)
            {
                WrongType(key);
                continue;
            }
            bson_iter_t element;
            bson_iter_recurse(&iter, &element);
            while (bson_iter_next(&element))
            {
                // The writer names every element "sign" instead of numbering them as BSON arrays
                // usually do. Others are skipped without a log entry.
                if (std::strcmp(bson_iter_key(&element), "sign"))
                    continue;
                if (bson_iter_type(&element) != BSON_TYPE_DOCUMENT)
                {
                    WrongType(bson_iter_key(&element));
                    continue;
                }
                bson_iter_t signMember;
                bson_iter_recurse(&element, &signMember);
                // Held back until the blocks are decoded; the limit on their number is applied
                // there.
                readSigns.push_back(ReadSign(signMember));
            }
        }
        else if (!std::strcmp(key, "stkm"))
        {
            if (type != BSON_TYPE_DOCUMENT)
            {
                WrongType(key);
                continue;
            }
            bson_iter_t member;
            bson_iter_recurse(&iter, &member);
            ReadStkm(member, stkm);
        }
        else if (!std::strcmp(key, "palette"))
        {
            // Cleared before the type is checked, so a "palette" that is no array leaves an empty
            // palette, and a second one replaces the first.
            palette.clear();
            if (type != BSON_TYPE_ARRAY)
                continue;
            bson_iter_t element;
            bson_iter_recurse(&iter, &element);
            while (bson_iter_next(&element))
            {
                if (bson_iter_type(&element) != BSON_TYPE_INT32)
                    continue;
                int id = bson_iter_int32(&element);
                // Stored element ids are 16-bit: an entry outside that range names nothing in this save.
                if (id < 0 || id > 0xFFFF)
                    continue;
                // The element's key is the identifier and its value the numeric id, which is why
                // the palette is an array with names for keys.
                palette.push_back(PaletteEntry{ ByteString(bson_iter_key(&element)), id });
            }
        }
        else if (!std::strcmp(key, "minimumVersion"))
        {
            if (type != BSON_TYPE_DOCUMENT)
            {
                WrongType(key);
                continue;
            }
            // A missing number counts as the highest possible. A document without "major" is thus
            // refused, and so is one that gives the current major but no "minor"; with an older
            // major, "minor" does not matter.
            int major = INT_MAX;
            int minor = INT_MAX;
            bson_iter_t member;
            bson_iter_recurse(&iter, &member);
            while (bson_iter_next(&member))
            {
                if (bson_iter_type(&member) != BSON_TYPE_INT32)
                    continue;
                if (!std::strcmp(bson_iter_key(&member), "major"))
                    major = bson_iter_int32(&member);
                else if (!std::strcmp(bson_iter_key(&member), "minor"))
                    minor = bson_iter_int32(&member);
            }
            // Compares the pair in order: the minor number decides only when the majors are equal.
            if (major > SaveVersionMajor || (major == SaveVersionMajor && minor > SaveVersionMinor))
                throw ParseException(ParseException::WrongVersion,
                    String::FromParts("Save from a newer version: Requires version ", major, ".", minor));
        }
        else if (!std::strcmp(key, "authors"))
        {
            if (type != BSON_TYPE_DOCUMENT)
            {
                WrongType(key);
                continue;
            }
            // Starts from an empty object, so nothing from an earlier read is mixed in.
            authors = Json::Value(Json::objectValue);
            bson_iter_t member;
            bson_iter_recurse(&iter, &member);
            BsonToJson(member, authors, 0);
        }
    }

    // pmapbits splits packed values into a type and the rest; outside 1..16 the split would be
    // meaningless for 16-bit element ids, so such a save keeps the default.
    if (pmapbits < 1 || pmapbits > 16)
    {
        LogFormatted(LogStream::Error, "Invalid pmapbits %d", pmapbits);
        pmapbits = 8;
    }

    // The views still point into document, which lives until this function returns. The decoders
    // get the save itself, so pmapbits has to be in range by now.
    save_blocks::ReadCellBlocks(*this, blocks);
    save_blocks::ReadParticleBlocks(*this, blocks);

    for (Sign &sign : readSigns)
    {
        // Signs already in the save count towards the limit; what goes beyond it is dropped
        // silently.
        if (signs.size() >= size_t(MaxSigns))
            break;
        signs.push_back(std::move(sign));
    }
}

// Encodes the blocks, builds the BSON document around them, compresses it and puts the 12-byte
// header in front. The keys and types have to match what ReadCurrentFormat looks for, since it
// skips or merely logs what it does not recognise.
std::vector<char> GameSave::WriteCurrentFormat() const
{
    save_blocks::WrittenBlocks blocks;
    // Both encoders run before the document is begun, because blocks.version, written near its
    // start, must be final by then.
    save_blocks::WriteCellBlocks(*this, blocks);
    save_blocks::WriteParticleBlocks(*this, blocks);
    const bool hasCells = blockWidth > 0 && blockHeight > 0;

    // Owns the BSON memory for the rest of the function, so any exception thrown below frees it.
    BsonDocument document;
    bson_t *doc = document.doc;
    {
        bson_t origin;
        BeginDocument(doc, "origin", &origin);
        AppendInt32(&origin, "majorVersion", SaveVersionMajor);
        AppendInt32(&origin, "minorVersion", SaveVersionMinor);
        AppendInt32(&origin, "buildNum", 340);
        AppendInt32(&origin, "snapshotId", 1);
        AppendInt32(&origin, "modId", 5);
        AppendString(&origin, "releaseType", "R");
        AppendString(&origin, "platform", "LIN32");
        AppendString(&origin, "builtType", "SSE2");
        EndDocument(doc, &origin);
    }
    {
        bson_t minimum;
        BeginDocument(doc, "minimumVersion", &minimum);
        // The reader compares these two with its own version to decide whether it can load the
        // save. It does not look at the two render numbers.
        AppendInt32(&minimum, "major", blocks.version.major);
        AppendInt32(&minimum, "minor", blocks.version.minor);
        AppendInt32(&minimum, "rendermajor", blocks.version.renderMajor);
        AppendInt32(&minimum, "renderminor", blocks.version.renderMinor);
        EndDocument(doc, &minimum);
    }
    AppendBool(doc, "waterEEnabled", waterEEnabled);
    AppendBool(doc, "legacyEnable", legacyEnable);
    AppendBool(doc, "gravityEnable", gravityEnable);
    AppendBool(doc, "aheat_enable", aheatEnable);
    AppendBool(doc, "paused", paused);
    AppendInt32(doc, "gravityMode", gravityMode);
    AppendInt32(doc, "airMode", airMode);
    AppendInt32(doc, "edgeMode", edgeMode);
    // Written only when something is set. The reader resets stkm first, so a missing member or
    // flag reads back as its default.
    if (stkm.rocketBoots1 || stkm.rocketBoots2 || stkm.fan1 || stkm.fan2 || !stkm.rocketBootsFigh.empty() ||
        !stkm.fanFigh.empty())
    {
        bson_t stkmDoc;
        BeginDocument(doc, "stkm", &stkmDoc);
        if (stkm.rocketBoots1)
            AppendBool(&stkmDoc, "rocketBoots1", true);
        if (stkm.rocketBoots2)
            AppendBool(&stkmDoc, "rocketBoots2", true);
        if (stkm.fan1)
            AppendBool(&stkmDoc, "fan1", true);
        if (stkm.fan2)
            AppendBool(&stkmDoc, "fan2", true);
        const std::pair<const char *, const std::vector<int> *> lists[] = { { "rocketBootsFigh", &stkm.rocketBootsFigh },
            { "fanFigh", &stkm.fanFigh } };
        for (const auto &[key, list] : lists)
        {
            if (list->empty())
                continue;
            bson_t array;
            BeginArray(&stkmDoc, key, &array);
            // The elements share one key, which BSON permits; the reader goes by type and
            // position.
            for (int number : *list)
                AppendInt32(&array, "num", number);
            EndArray(&stkmDoc, &array);
        }
        EndDocument(doc, &stkmDoc);
    }
    AppendInt32(doc, "pmapbits", pmapbits);
    if (!blocks.parts.empty())
    {
        AppendBinary(doc, "parts", blocks.parts);
        // The palette goes along only with particles, so a save without any is written without its
        // palette.
        if (!palette.empty())
        {
            bson_t array;
            BeginArray(doc, "palette", &array);
            for (const PaletteEntry &entry : palette)
            {
                // The identifier becomes a key, which ends at its first null byte. A shortened
                // name would pair the id with another identifier, so this fails instead.
                if (entry.identifier.find('\0') != ByteString::npos)
                    OnBsonBuildError("could not append a palette entry");
                AppendInt32(&array, entry.identifier.c_str(), entry.id);
            }
            EndArray(doc, &array);
        }
        AppendBinary(doc, "partsPos", blocks.partsPos);
    }
    if (blocks.hasWalls)
        AppendBinary(doc, "wallMap", blocks.wallMap);
    if (blocks.hasFans)
        AppendBinary(doc, "fanMap", blocks.fanMap);
    // Without cells these maps are not written: ReadBinaryMember would report an empty binary as
    // invalid.
    if (hasCells)
    {
        AppendBinary(doc, "pressMap", blocks.pressMap);
        AppendBinary(doc, "vxMap", blocks.vxMap);
        AppendBinary(doc, "vyMap", blocks.vyMap);
        // The ambient map is stored only while its switch is on.
        if (aheatEnable)
            AppendBinary(doc, "ambientMap", blocks.ambientMap);
    }
    if (!blocks.soapLinks.empty())
        AppendBinary(doc, "soapLinks", blocks.soapLinks);
    // Looks ahead so that no empty "signs" array is written when every sign is blank or out of
    // bounds.
    if (std::any_of(signs.begin(), signs.end(), [this](const Sign &sign) { return SignQualifies(sign, *this); }))
    {
        bson_t array;
        BeginArray(doc, "signs", &array);
        for (const Sign &sign : signs)
        {
            if (!SignQualifies(sign, *this))
                continue;
            bson_t signDoc;
            BeginDocument(&array, "sign", &signDoc);
            AppendString(&signDoc, "text", sign.text.ToUtf8());
            AppendInt32(&signDoc, "justification", sign.justification);
            AppendInt32(&signDoc, "x", sign.x);
            AppendInt32(&signDoc, "y", sign.y);
            EndDocument(&array, &signDoc);
        }
        EndArray(doc, &array);
    }
    // The type is tested first, so an authors value that is no object is left out, as is an empty
    // object.
    if (authors.isObject() && authors.size() > 0)
    {
        bson_t authorsDoc;
        BeginDocument(doc, "authors", &authorsDoc);
        JsonToBson(&authorsDoc, authors, 0);
        EndDocument(doc, &authorsDoc);
    }

    // Points into the document's own buffer, so nothing may be appended to doc from here until
    // compression is done.
    const uint8_t *documentData = bson_get_data(doc);
    uint32_t documentLength = doc->len;
    if (!documentData || documentLength < 5)
        throw BuildException("Error building bson data");

    std::vector<char> output;
    // Uses the default piece size and one thread per core. The bytes do not depend on the number
    // of threads, so the same document gives the same file on any machine with the same library.
    int result = save_blocks::CompressSaveBody(reinterpret_cast<const char *>(documentData), documentLength, output);
    if (result != BZ_OK)
        throw BuildException(String::FromParts("Save error, could not compress (ret ", result, ")"));
    // Mirrors the checks in ReadCurrentFormat: version in byte 4, cell size in 5, dimensions in 6
    // and 7, then the uncompressed length with its lowest byte first. A length of 70,000 is stored
    // as 0x70 0x11 0x01 0x00.
    const char header[12] = { 'Z', 'R', 'F', '1', char(SaveVersionMajor), char(CellPixels),
        char((unsigned char)blockWidth), char((unsigned char)blockHeight), char((unsigned char)documentLength),
        char((unsigned char)(documentLength >> 8)), char((unsigned char)(documentLength >> 16)),
        char((unsigned char)(documentLength >> 24)) };
    // Has to come after compression, which overwrites output from its start.
    output.insert(output.begin(), header, header + 12);
    return output;
}
