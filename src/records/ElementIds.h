#pragma once

// Element ids of the built-in elements (records/ElementList.h); 0 is no element.
#define SABLIX_ELEMENT(name, id) constexpr int PT_##name = id;
#include "records/ElementList.h"
#undef SABLIX_ELEMENT

// The cold flame's id under its record's name (its identifier and list name are the older HFLM).
constexpr int PT_CFLM = PT_HFLM;
// Ids from PT_BUILTIN_COUNT up to PT_NUM are free for elements that scripts add.
constexpr int PT_NUM = 512;
constexpr int PT_BUILTIN_COUNT = 0
#define SABLIX_ELEMENT(name, id) +1
#include "records/ElementList.h"
#undef SABLIX_ELEMENT
    ;
