#pragma once
// The memory cap of the script state. Every allocation of the state goes through Allocate, which refuses
// one that would take the state past its cap; LuaJIT turns the refusal into its own "not enough memory"
// error in the script that asked, so a script that keeps what it makes is stopped where it stands and the
// program goes on. The cap counts what the state asked for, not the C library's overhead.
//
// The host's own calls between scripts (an event's arguments, a console line's result text) run outside
// any protected call, where a refused allocation could not be caught by anyone and would end the program:
// while the state runs no function, allocations may go past the cap by HostReserve.
//
// One state, one thread: the state's own thread is the only caller.
#include <cstddef>
#include <cstdint>

struct lua_State;

class LuaMemoryLimit
{
public:
    // The text of the error a refused allocation raises.
    static constexpr const char *ErrorText = "not enough memory";
    static constexpr size_t MiB = size_t(1) << 20;
    // The preference "Script.MemoryLimit" gives the cap in MiB; the state with its libraries needs a few
    // MiB, so a setting below the floor takes the floor. A cap past the machine's physical memory would
    // let a growing script push the whole system into swap before it is refused, so a setting above that
    // takes the physical memory. The stored setting is left as the person gave it: the same preferences
    // on a machine with more memory get their cap back.
    static constexpr int DefaultCapMiB = 1024;
    static constexpr int MinimumCapMiB = 32;
    static constexpr size_t HostReserve = 16 * MiB;

    explicit LuaMemoryLimit(size_t limit) : cap(limit) {}
    LuaMemoryLimit(const LuaMemoryLimit &) = delete;
    LuaMemoryLimit &operator=(const LuaMemoryLimit &) = delete;

    // The cap for a setting in MiB on this machine.
    static size_t CapForSetting(int mebibytes);
    // The cap for a setting in MiB on a machine of physicalBytes (0: not known, no ceiling); the floor
    // wins over a machine smaller than it.
    static size_t CapForSetting(int mebibytes, uint64_t physicalBytes);
    // The machine's physical memory in bytes, read once; 0 when the system does not tell.
    static uint64_t PhysicalMemory();

    // The state's lua_Alloc; `limit` is the LuaMemoryLimit.
    static void *Allocate(void *limit, void *block, size_t oldSize, size_t newSize);
    // The state whose running functions tell a script's allocations from the host's; until it is given,
    // every allocation is held to the cap.
    void Watch(lua_State *state) { watched = state; }

    size_t Used() const { return used; }
    size_t Cap() const { return cap; }
    // True once after an allocation was refused. The engine collects no garbage before it gives up, so
    // the host collects once the failed script has let go of what it held.
    bool TakeRefusal()
    {
        const bool was = refused;
        refused = false;
        return was;
    }

private:
    bool Allows(size_t growth) const;

    size_t cap;
    size_t used = 0;
    bool refused = false;
    lua_State *watched = nullptr;
};
