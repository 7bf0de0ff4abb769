// ARCHITECTURE.md indexes every table and function a script can reach. The index is checked against the
// live interpreter rather than the registration arrays, so a function registered in any way (a luaL_Reg
// array, a field set by hand, a component class) is caught when the page misses it.
#include "LuaTestSupport.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace
{
const char *const architecturePage = SABLIX_FIXTURES "/../../ARCHITECTURE.md";

struct Index
{
    // table name -> its aliases and the names listed under it
    std::map<std::string, std::set<std::string>> aliases;
    std::map<std::string, std::set<std::string>> entries;
};

bool IsNameChar(char c, bool first)
{
    return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (!first && c >= '0' && c <= '9');
}

// The name that opens a backquote at position "at": empty when there is none.
std::string NameAt(const std::string &line, size_t at)
{
    if (at >= line.size() || line[at] != '`')
        return {};
    size_t end = at + 1;
    while (end < line.size() && IsNameChar(line[end], end == at + 1))
        end++;
    return line.substr(at + 1, end - at - 1);
}

// The section "## The Lua API": a "### `name`" heading per table (", also `alias`" after it) and a
// "- `name(...)`" line per function or inner table.
Index ReadIndex(const std::string &text)
{
    Index index;
    std::istringstream lines(text);
    std::string line;
    bool inside = false;
    std::string table;
    while (std::getline(lines, line))
    {
        if (line.rfind("## ", 0) == 0)
        {
            inside = line == "## The Lua API";
            table.clear();
            continue;
        }
        if (!inside)
            continue;
        if (line.rfind("### ", 0) == 0)
        {
            table = NameAt(line, 4);
            if (table.empty())
                continue;
            index.entries[table];
            for (size_t at = line.find('`', 5 + table.size() + 1); at != std::string::npos; at = line.find('`', at + 1))
            {
                const std::string alias = NameAt(line, at);
                if (!alias.empty())
                {
                    index.aliases[table].insert(alias);
                    at += alias.size() + 1;
                }
            }
        }
        else if (!table.empty() && line.rfind("- ", 0) == 0)
        {
            const std::string name = NameAt(line, 2);
            if (!name.empty())
                index.entries[table].insert(name);
        }
    }
    return index;
}

class LuaApiIndexTest : public luatest::Fixture
{
protected:
    // "global name" -> the functions and tables in it, one per line "name key"; aliases as "=name other".
    std::string LiveApi()
    {
        const std::string code = R"(
local standard = { string = 1, table = 1, math = 1, io = 1, os = 1, debug = 1, coroutine = 1, package = 1,
    jit = 1, bit = 1, ffi = 1, _G = 1 }
local names = {}
for name, value in pairs(_G) do
    if type(value) == "table" and not standard[name] then names[#names + 1] = name end
end
table.sort(names)
local out, first = {}, {}
for _, name in ipairs(names) do
    local value = _G[name]
    if first[value] then
        out[#out + 1] = "=" .. first[value] .. " " .. name
    else
        first[value] = name
        out[#out + 1] = "+" .. name
        for key, item in pairs(value) do
            if type(key) == "string" and (type(item) == "function" or type(item) == "table") then
                out[#out + 1] = name .. " " .. key
            end
        end
    end
end
return table.concat(out, "\n"))";
        return Eval("(function() " + code + " end)()");
    }
};

TEST_F(LuaApiIndexTest, TheArchitecturePageListsExactlyWhatScriptsCanCall)
{
    std::ifstream file(architecturePage);
    ASSERT_TRUE(file) << architecturePage;
    std::stringstream text;
    text << file.rdbuf();
    const Index index = ReadIndex(text.str());
    ASSERT_FALSE(index.entries.empty()) << "no \"## The Lua API\" section with \"### `table`\" headings";

    // Each live table is known under its first name in sorted order; the page may head it by any of its names.
    std::map<std::string, std::set<std::string>> live;  // first name -> keys
    std::map<std::string, std::set<std::string>> names; // first name -> all its global names
    std::istringstream lines(LiveApi());
    std::string line;
    while (std::getline(lines, line))
    {
        ASSERT_FALSE(line.rfind("error: ", 0) == 0) << line;
        if (line[0] == '+')
            names[line.substr(1)].insert(line.substr(1));
        else if (line[0] == '=')
        {
            const auto space = line.find(' ');
            names[line.substr(1, space - 1)].insert(line.substr(space + 1));
        }
        else
        {
            const auto space = line.find(' ');
            live[line.substr(0, space)].insert(line.substr(space + 1));
        }
    }

    std::ostringstream faults;
    std::set<std::string> headed;
    for (const auto &[first, all] : names)
    {
        std::string heading;
        for (const std::string &name : all)
            if (index.entries.count(name))
                heading = name;
        if (heading.empty())
        {
            faults << "the table " << first << " has no \"### `" << first << "`\" heading\n";
            continue;
        }
        headed.insert(heading);
        std::set<std::string> listedAliases = index.aliases.count(heading) ? index.aliases.at(heading) : std::set<std::string>{};
        listedAliases.insert(heading);
        if (listedAliases != all)
        {
            faults << "### `" << heading << "` must name exactly the table's names:";
            for (const std::string &name : all)
                faults << " `" << name << "`";
            faults << "\n";
        }
        const std::set<std::string> &listed = index.entries.at(heading);
        const std::set<std::string> keys = live.count(first) ? live.at(first) : std::set<std::string>{};
        for (const std::string &key : keys)
            if (!listed.count(key))
                faults << "under ### `" << heading << "` add \"- `" << key << "...`: ...\"\n";
        for (const std::string &key : listed)
            if (!keys.count(key))
                faults << "under ### `" << heading << "` remove `" << key << "`: scripts cannot reach it\n";
    }
    for (const auto &[table, entries] : index.entries)
        if (!headed.count(table))
            faults << "### `" << table << "` heads no table scripts can reach\n";
    EXPECT_EQ(faults.str(), "");
}

TEST(LuaApiIndexReader, ReadsHeadingsAliasesAndEntriesOfItsSectionOnly)
{
    const Index index = ReadIndex("## Before\n### `elsewhere`\n- `notThis()`: no\n"
                                  "## The Lua API\ntext\n### `simulation`, also `sim`\n- `partKill(i)`: kills\n"
                                  "- `signs`: the signs\n  - `notAnEntry`\n### `ren`\n- `grid([size])`: grid\n"
                                  "## After\n- `neither()`\n");
    EXPECT_EQ(index.entries.size(), 2u);
    EXPECT_EQ(index.entries.at("simulation"), (std::set<std::string>{ "partKill", "signs" }));
    EXPECT_EQ(index.aliases.at("simulation"), (std::set<std::string>{ "sim" }));
    EXPECT_EQ(index.entries.at("ren"), (std::set<std::string>{ "grid" }));
}
}
