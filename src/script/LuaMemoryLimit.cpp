#include "script/LuaMemoryLimit.h"

#include <cstdlib>
#include <lua.hpp>

size_t LuaMemoryLimit::CapForSetting(int mebibytes)
{
    return size_t(mebibytes < MinimumCapMiB ? MinimumCapMiB : mebibytes) * MiB;
}

bool LuaMemoryLimit::Allows(size_t growth) const
{
    if (growth <= cap && used <= cap - growth)
        return true;
    // Only asked on the way to a refusal. lua_getstack reads the frame links and nothing else, so it is
    // sound in the middle of an allocation. Level 0 is the running function: with none, the host itself
    // is calling.
    lua_Debug frame;
    if (!watched || lua_getstack(watched, 0, &frame))
        return false;
    return growth <= cap + HostReserve && used <= cap + HostReserve - growth;
}

void *LuaMemoryLimit::Allocate(void *limit, void *block, size_t oldSize, size_t newSize)
{
    auto &self = *static_cast<LuaMemoryLimit *>(limit);
    // The size of a block that does not exist yet means nothing.
    if (!block)
        oldSize = 0;
    if (newSize == 0)
    {
        std::free(block);
        self.used -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && !self.Allows(newSize - oldSize))
    {
        self.refused = true;
        return nullptr;
    }
    void *moved = std::realloc(block, newSize);
    if (!moved)
    {
        if (newSize > oldSize)
            return nullptr;
        // The engine counts on a shrink never failing; the old block is whole and large enough.
        moved = block;
    }
    self.used = self.used - oldSize + newSize;
    return moved;
}
