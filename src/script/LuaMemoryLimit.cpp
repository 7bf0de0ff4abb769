#include "script/LuaMemoryLimit.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <lua.hpp>
#include <unistd.h>

size_t LuaMemoryLimit::CapForSetting(int mebibytes)
{
    return CapForSetting(mebibytes, PhysicalMemory());
}

size_t LuaMemoryLimit::CapForSetting(int mebibytes, uint64_t physicalBytes)
{
    // In 64 bits throughout: a setting of 2^31 - 1 MiB, or the memory of a large machine, does not fit
    // a 32-bit size_t.
    const uint64_t floorBytes = uint64_t(MinimumCapMiB) * MiB;
    uint64_t cap = uint64_t(std::max(mebibytes, MinimumCapMiB)) * MiB;
    if (physicalBytes)
        cap = std::max(std::min(cap, physicalBytes), floorBytes);
    // Room for the host's reserve above the cap, which Allows adds to it.
    return size_t(std::min<uint64_t>(cap, std::numeric_limits<size_t>::max() - HostReserve));
}

uint64_t LuaMemoryLimit::PhysicalMemory()
{
    static const uint64_t bytes = [] {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        if (pages <= 0 || pageSize <= 0 || uint64_t(pages) > UINT64_MAX / uint64_t(pageSize))
            return uint64_t(0);
        return uint64_t(pages) * uint64_t(pageSize);
    }();
    return bytes;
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
