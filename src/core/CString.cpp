/*
 * Copies, lists and appends C strings and loads files into heap blocks, using malloc and free
 * throughout so that C code can release the results. Failures are reported by a null or false
 * return.
 */
#include "core/CString.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

char *CopyCString(const char *text)
{
    if (!text)
        return nullptr;
    size_t length = std::strlen(text) + 1;
    auto copy = static_cast<char *>(std::malloc(length));
    if (copy)
        std::memcpy(copy, text, length);
    return copy;
}

bool StringListAdd(StringListNode *&list, const char *text)
{
    auto node = static_cast<StringListNode *>(std::malloc(sizeof(StringListNode)));
    if (!node)
        return false;
    node->text = CopyCString(text);
    // A null copy is an error only when there was text to copy; a null text is stored as a null
    // entry.
    if (text && !node->text)
    {
        std::free(node);
        return false;
    }
    node->next = list;
    list = node;
    return true;
}

int StringListContains(const StringListNode *list, const char *text)
{
    for (; list; list = list->next)
    {
        // strcmp cannot take null, so null entries are settled here: they match a null text and
        // nothing else.
        if (!list->text || !text)
        {
            if (list->text == text)
                return 1;
            continue;
        }
        if (!std::strcmp(list->text, text))
            return 1;
    }
    return 0;
}

void StringListFree(StringListNode *&list)
{
    while (list)
    {
        // Read before the node is freed, since the node may not be touched afterwards.
        StringListNode *next = list->next;
        std::free(list->text);
        std::free(list);
        list = next;
    }
}

bool AppendCString(char *destination, size_t destinationSize, const char *text)
{
    if (!destination)
        return false;
    // The search is bounded by the buffer size, so an unterminated buffer is not read past its
    // end.
    auto terminator = static_cast<char *>(std::memchr(destination, 0, destinationSize));
    if (!terminator)
        return false;
    if (!text)
        return true;
    size_t length = std::strlen(text);
    // One byte is kept for the terminator: an 8-byte buffer holding "abc" has room for 8 - 3 - 1 =
    // 4 more characters.
    size_t room = destinationSize - size_t(terminator - destination) - 1;
    if (length > room)
        return false;
    std::memcpy(terminator, text, length + 1);
    return true;
}

void AppendCString(char *destination, const char *text)
{
    if (text)
        std::strcat(destination, text);
}

char *LoadFile(const char *path, int *size)
{
    if (size)
        *size = 0;
    if (!path)
        return nullptr;
    std::FILE *file = std::fopen(path, "rb");
    if (!file)
        return nullptr;
    char *block = nullptr;
    // Stays -1 when seeking fails, so the range test below skips the read.
    long length = -1;
    if (!std::fseek(file, 0, SEEK_END))
        length = std::ftell(file);
    if (length > 0 && length <= INT_MAX)
    {
        if (size)
            *size = int(length);
        if (!std::fseek(file, 0, SEEK_SET))
            block = static_cast<char *>(std::malloc(size_t(length)));
        // Reading one item of the full length gives 1 only if the whole block arrived; a short
        // read counts as a failure.
        if (block && std::fread(block, size_t(length), 1, file) != 1)
        {
            std::free(block);
            block = nullptr;
        }
    }
    std::fclose(file);
    return block;
}
