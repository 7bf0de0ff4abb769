#include <iterator>
#include "sim/Element.h"
#include "records/ElementIds.h"

namespace
{
constexpr int listedIds[] = {
#define SABLIX_ELEMENT(name, id) id,
#include "records/ElementList.h"
#undef SABLIX_ELEMENT
};

// A record's place in the table is its id, so a list line out of order or a skipped id would give every
// later element another element's record.
constexpr bool IdsFollowTheListOrder()
{
    for (int i = 0; i < int(std::size(listedIds)); i++)
        if (listedIds[i] != i)
            return false;
    return true;
}
static_assert(IdsFollowTheListOrder(), "records/ElementList.h must list the ids 0, 1, 2, ... in order");
static_assert(int(std::size(listedIds)) <= PT_NUM, "more built-in elements than ids");
}

std::vector<Element> BuildElementTable()
{
    std::vector<Element> table;
    table.reserve(PT_BUILTIN_COUNT);
    // Only the base record of each element's class is kept.
#define SABLIX_ELEMENT(name, id) table.push_back(MakeElement_##name());
#include "records/ElementList.h"
#undef SABLIX_ELEMENT
    return table;
}
