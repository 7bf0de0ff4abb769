#pragma once
// Helpers for plain zero-terminated byte strings and heap blocks, for code that talks to C interfaces.
// Every block they hand out is released by the caller with free().
#include <cstddef>

// A heap copy including the terminator; null for null (or when the allocation fails).
char *CopyCString(const char *text);

// A singly linked list that owns its nodes and their strings; the list is a pointer to its first node.
struct StringListNode
{
    char *text; // a heap copy, or null
    StringListNode *next;
};

// Puts a copy of text (null stays null) in front of the list; false when an allocation failed, in which
// case the list is unchanged.
bool StringListAdd(StringListNode *&list, const char *text);
// 1 when a node holds the same bytes as text (or both are null), else 0.
int StringListContains(const StringListNode *list, const char *text);
// Frees every node with its string and leaves the list empty.
void StringListFree(StringListNode *&list);

// Appends text to the zero-terminated destination of destinationSize bytes. When the destination holds
// no terminator or the text does not fit with its terminator, nothing is written and the result is false.
bool AppendCString(char *destination, size_t destinationSize, const char *text);
// The unsized form: the destination must have room. Prefer the sized form.
void AppendCString(char *destination, const char *text);

// The whole file read in binary mode into a heap block, its length stored in *size (when size is not
// null). Null when the file cannot be opened or read, is empty, or is longer than an int can count.
char *LoadFile(const char *path, int *size);
