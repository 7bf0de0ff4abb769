// The fileSystem table: listing, testing, making, removing, moving and copying files by path. Paths
// are byte strings handed to the operating system as they are; every refusal is false (nil for list).
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "client/Client.h"
#include "script/LuaApis.h"
#include "script/LuaScriptHelpers.h"

namespace
{
// A path holding a zero byte cannot reach the operating system unchanged: such a call fails.
bool CheckPath(lua_State *L, int index, ByteString &path)
{
    size_t size = 0;
    const char *text = luaL_checklstring(L, index, &size);
    path = ByteString(text, size);
    return path.find('\0') == ByteString::npos;
}

bool StatMode(const ByteString &path, mode_t &mode)
{
    struct stat info;
    if (stat(path.c_str(), &info))
        return false;
    mode = info.st_mode;
    return true;
}

int list(lua_State *L)
{
    ByteString path;
    const bool usable = CheckPath(L, 1, path);
    DIR *directory = usable ? opendir(path.c_str()) : nullptr;
    if (!directory)
    {
        lua_pushnil(L);
        return 1;
    }
    lua_newtable(L);
    int index = 0;
    while (const dirent *entry = readdir(directory))
    {
        const ByteString name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        LuaScript::PushString(L, name);
        lua_rawseti(L, -2, ++index);
    }
    closedir(directory);
    return 1;
}

// The status test behind exists, isFile and isDirectory (0 for any existing path). The whole type
// field is compared: a socket or a block device is neither a file nor a directory.
template<mode_t type>
int HasType(lua_State *L)
{
    ByteString path;
    mode_t mode = 0;
    lua_pushboolean(L, CheckPath(L, 1, path) && StatMode(path, mode) && (!type || (mode & S_IFMT) == type));
    return 1;
}

template<int (*operation)(const char *)>
int OnePath(lua_State *L)
{
    ByteString path;
    lua_pushboolean(L, CheckPath(L, 1, path) && operation(path.c_str()) == 0);
    return 1;
}

int makeDirectory(lua_State *L)
{
    ByteString path;
    lua_pushboolean(L, CheckPath(L, 1, path) && Client::Instance().MakeDirectory(path) == 0);
    return 1;
}

int move(lua_State *L)
{
    ByteString from, to;
    const bool usable = CheckPath(L, 1, from) & CheckPath(L, 2, to);
    lua_pushboolean(L, usable && std::rename(from.c_str(), to.c_str()) == 0);
    return 1;
}

// Every read, write and close is checked: a source that cannot be read (a directory, an I/O error)
// or a destination that cannot take the bytes gives false.
bool CopyFile(const ByteString &from, const ByteString &to)
{
    std::FILE *source = std::fopen(from.c_str(), "rb");
    if (!source)
        return false;
    std::FILE *destination = std::fopen(to.c_str(), "wb");
    if (!destination)
    {
        std::fclose(source);
        return false;
    }
    bool good = true;
    char buffer[65536];
    while (good)
    {
        const size_t count = std::fread(buffer, 1, sizeof buffer, source);
        if (count && std::fwrite(buffer, 1, count, destination) != count)
            good = false;
        if (count < sizeof buffer)
        {
            if (std::ferror(source))
                good = false;
            break;
        }
    }
    good = std::fclose(source) == 0 && good;
    good = std::fclose(destination) == 0 && good;
    return good;
}

int copy(lua_State *L)
{
    ByteString from, to;
    const bool usable = CheckPath(L, 1, from) & CheckPath(L, 2, to);
    lua_pushboolean(L, usable && CopyFile(from, to));
    return 1;
}

const luaL_Reg functions[] = {
    { "list", list },
    { "exists", HasType<0> },
    { "isFile", HasType<S_IFREG> },
    { "isDirectory", HasType<S_IFDIR> },
    { "makeDirectory", makeDirectory },
    { "removeDirectory", OnePath<rmdir> },
    { "removeFile", OnePath<unlink> },
    { "move", move },
    { "copy", copy },
    { nullptr, nullptr },
};
}

namespace LuaFileSystem
{
void Open(lua_State *L)
{
    LuaScript::RegisterTable(L, "fileSystem", "fs", functions);
}
}
