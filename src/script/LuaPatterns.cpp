#include "script/LuaPatterns.h"

#include <cstdint>
#include <cstring>
#include <lua.hpp>

#include "script/LuaTimeLimit.h"

namespace LuaPatterns
{
namespace
{
constexpr char Escape = '%';
constexpr int MaxCaptures = 32;
// The engine's own bound on the matcher's recursion; one level per pattern item that can backtrack or
// capture, never per subject character.
constexpr int MaxDepth = 200;
// Match steps (calls and characters scanned) between two looks at the clock.
constexpr int StepsPerCheck = 4096;
constexpr ptrdiff_t CaptureUnfinished = -1;
constexpr ptrdiff_t CapturePosition = -2;

// A script error raised in or below these functions unwinds through their frames. On a stack deeper than
// the address sanitizer follows (a gsub recursion on the program's stack) it does not hear of that, so the
// guard zones around their locals would stay marked, and the engine's own frames placed there later would
// read as overflows. The functions with locals in memory keep no guard zones.
#define UNGUARDED_FRAME __attribute__((no_sanitize_address))

struct Capture
{
    const char *init;
    ptrdiff_t len;
};

struct MatchState
{
    const char *srcInit;
    const char *srcEnd;
    lua_State *L;
    int level;
    int depth;
    int budget;
    Capture capture[MaxCaptures];
};

// Character classes in the C locale, as the engine classifies: ASCII only.
bool IsLower(int c)
{
    return c >= 'a' && c <= 'z';
}
bool IsUpper(int c)
{
    return c >= 'A' && c <= 'Z';
}
bool IsAlpha(int c)
{
    return IsLower(c) || IsUpper(c);
}
bool IsDigit(int c)
{
    return c >= '0' && c <= '9';
}
bool IsSpace(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsControl(int c)
{
    return c < 32 || c == 127;
}
bool IsPunctuation(int c)
{
    return c > 32 && c < 127 && !IsAlpha(c) && !IsDigit(c);
}
bool IsHex(int c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int ToLower(int c)
{
    return IsUpper(c) ? c + ('a' - 'A') : c;
}

int Byte(const char *p)
{
    return (unsigned char)*p;
}

// Every pattern error names the script's position, as luaL_error does from here.
[[noreturn]] void Fail(lua_State *L, const char *message)
{
    luaL_error(L, "%s", message);
    __builtin_unreachable();
}

// Counts work done; past the budget the run-time limit is asked, which may unwind the script from here.
void Spend(MatchState *ms, ptrdiff_t steps)
{
    ms->budget -= int(steps < StepsPerCheck ? steps : StepsPerCheck);
    if (ms->budget <= 0)
    {
        ms->budget = StepsPerCheck;
        LuaTimeLimit::Check(ms->L);
    }
}

int CheckCapture(MatchState *ms, int l)
{
    l -= '1';
    if (l < 0 || l >= ms->level || ms->capture[l].len == CaptureUnfinished)
        Fail(ms->L, "invalid capture index");
    return l;
}

int CaptureToClose(MatchState *ms)
{
    int level = ms->level;
    for (level--; level >= 0; level--)
        if (ms->capture[level].len == CaptureUnfinished)
            return level;
    Fail(ms->L, "invalid pattern capture");
}

// The end of the single-character class at p.
const char *ClassEnd(MatchState *ms, const char *p)
{
    switch (*p++)
    {
    case Escape:
        if (*p == '\0')
            Fail(ms->L, "malformed pattern (ends with '%')");
        return p + 1;
    case '[':
        if (*p == '^')
            p++;
        // The first character may be a ']' of the set.
        do
        {
            if (*p == '\0')
                Fail(ms->L, "malformed pattern (missing ']')");
            if (*(p++) == Escape && *p != '\0')
                p++;
        } while (*p != ']');
        return p + 1;
    default:
        return p;
    }
}

bool MatchClass(int c, int cl)
{
    bool res;
    switch (ToLower(cl))
    {
    case 'a':
        res = IsAlpha(c);
        break;
    case 'c':
        res = IsControl(c);
        break;
    case 'd':
        res = IsDigit(c);
        break;
    case 'l':
        res = IsLower(c);
        break;
    case 'p':
        res = IsPunctuation(c);
        break;
    case 's':
        res = IsSpace(c);
        break;
    case 'u':
        res = IsUpper(c);
        break;
    case 'w':
        res = IsAlpha(c) || IsDigit(c);
        break;
    case 'x':
        res = IsHex(c);
        break;
    case 'z':
        res = c == 0;
        break;
    default:
        return cl == c;
    }
    return IsLower(cl) ? res : !res;
}

// p at the '[' of a set, ec at its ']'.
bool MatchBracketClass(int c, const char *p, const char *ec)
{
    bool sig = true;
    if (*(p + 1) == '^')
    {
        sig = false;
        p++;
    }
    while (++p < ec)
    {
        if (*p == Escape)
        {
            p++;
            if (MatchClass(c, Byte(p)))
                return sig;
        }
        else if (*(p + 1) == '-' && p + 2 < ec)
        {
            p += 2;
            if (Byte(p - 2) <= c && c <= Byte(p))
                return sig;
        }
        else if (Byte(p) == c)
            return sig;
    }
    return !sig;
}

bool SingleMatch(int c, const char *p, const char *ep)
{
    switch (*p)
    {
    case '.':
        return true;
    case Escape:
        return MatchClass(c, Byte(p + 1));
    case '[':
        return MatchBracketClass(c, p, ep - 1);
    default:
        return Byte(p) == c;
    }
}

const char *Match(MatchState *ms, const char *s, const char *p);

const char *MatchBalance(MatchState *ms, const char *s, const char *p)
{
    if (*p == '\0' || *(p + 1) == '\0')
        Fail(ms->L, "unbalanced pattern");
    if (s >= ms->srcEnd || *s != *p)
        return nullptr;
    const int b = *p;
    const int e = *(p + 1);
    int open = 1;
    const char *const from = s;
    while (++s < ms->srcEnd)
    {
        if (*s == e)
        {
            if (--open == 0)
            {
                Spend(ms, s - from);
                return s + 1;
            }
        }
        else if (*s == b)
            open++;
    }
    Spend(ms, s - from);
    return nullptr;
}

// The longest run of the item first, then shorter ones. The run is counted, not recursed over.
const char *MaxExpand(MatchState *ms, const char *s, const char *p, const char *ep)
{
    ptrdiff_t i = 0;
    while (s + i < ms->srcEnd && SingleMatch(Byte(s + i), p, ep))
        i++;
    Spend(ms, i);
    while (i >= 0)
    {
        if (const char *res = Match(ms, s + i, ep + 1))
            return res;
        i--;
    }
    return nullptr;
}

const char *MinExpand(MatchState *ms, const char *s, const char *p, const char *ep)
{
    for (;;)
    {
        if (const char *res = Match(ms, s, ep + 1))
            return res;
        if (s < ms->srcEnd && SingleMatch(Byte(s), p, ep))
            s++;
        else
            return nullptr;
    }
}

const char *StartCapture(MatchState *ms, const char *s, const char *p, ptrdiff_t what)
{
    const int level = ms->level;
    if (level >= MaxCaptures)
        Fail(ms->L, "too many captures");
    ms->capture[level].init = s;
    ms->capture[level].len = what;
    ms->level = level + 1;
    const char *res = Match(ms, s, p);
    if (!res)
        ms->level--;
    return res;
}

const char *EndCapture(MatchState *ms, const char *s, const char *p)
{
    const int l = CaptureToClose(ms);
    ms->capture[l].len = s - ms->capture[l].init;
    const char *res = Match(ms, s, p);
    if (!res)
        ms->capture[l].len = CaptureUnfinished;
    return res;
}

const char *MatchCapture(MatchState *ms, const char *s, int l)
{
    l = CheckCapture(ms, l);
    // A position capture's length reads as a huge size: it never matches.
    const size_t len = size_t(ms->capture[l].len);
    if (size_t(ms->srcEnd - s) >= len && std::memcmp(ms->capture[l].init, s, len) == 0)
    {
        Spend(ms, ptrdiff_t(len));
        return s + len;
    }
    return nullptr;
}

// The pattern ends at its first zero byte, as the engine's does. Items that cannot backtrack continue in
// the same frame.
const char *Match(MatchState *ms, const char *s, const char *p)
{
    if (++ms->depth > MaxDepth)
        Fail(ms->L, "pattern too complex");
    Spend(ms, 1);
init:
    switch (*p)
    {
    case '(':
        if (*(p + 1) == ')')
            s = StartCapture(ms, s, p + 2, CapturePosition);
        else
            s = StartCapture(ms, s, p + 1, CaptureUnfinished);
        break;
    case ')':
        s = EndCapture(ms, s, p + 1);
        break;
    case Escape:
        switch (*(p + 1))
        {
        case 'b':
            s = MatchBalance(ms, s, p + 2);
            if (!s)
                break;
            p += 4;
            goto init;
        case 'f': {
            p += 2;
            if (*p != '[')
                Fail(ms->L, "missing '[' after '%f' in pattern");
            const char *ep = ClassEnd(ms, p);
            // Outside the subject stands a zero byte on either side (the engine's strings end in one).
            const int previous = s == ms->srcInit ? 0 : Byte(s - 1);
            const int current = s < ms->srcEnd ? Byte(s) : 0;
            if (MatchBracketClass(previous, p, ep - 1) || !MatchBracketClass(current, p, ep - 1))
            {
                s = nullptr;
                break;
            }
            p = ep;
            goto init;
        }
        default:
            if (IsDigit(Byte(p + 1)))
            {
                s = MatchCapture(ms, s, Byte(p + 1));
                if (!s)
                    break;
                p += 2;
                goto init;
            }
            goto item;
        }
        break;
    case '\0':
        break;
    case '$':
        if (*(p + 1) == '\0')
        {
            s = s == ms->srcEnd ? s : nullptr;
            break;
        }
        goto item;
    default:
    item: {
        const char *ep = ClassEnd(ms, p);
        const bool m = s < ms->srcEnd && SingleMatch(Byte(s), p, ep);
        switch (*ep)
        {
        case '?':
            if (m)
            {
                if (const char *res = Match(ms, s + 1, ep + 1))
                {
                    s = res;
                    break;
                }
            }
            p = ep + 1;
            goto init;
        case '*':
            s = MaxExpand(ms, s, p, ep);
            break;
        case '+':
            s = m ? MaxExpand(ms, s + 1, p, ep) : nullptr;
            break;
        case '-':
            s = MinExpand(ms, s, p, ep);
            break;
        default:
            if (m)
            {
                s++;
                p = ep;
                goto init;
            }
            s = nullptr;
            break;
        }
        break;
    }
    }
    ms->depth--;
    return s;
}

void PushOneCapture(MatchState *ms, int i, const char *s, const char *e)
{
    if (i >= ms->level)
    {
        // Without captures the whole match stands for the first.
        if (i == 0)
            lua_pushlstring(ms->L, s, size_t(e - s));
        else
            Fail(ms->L, "invalid capture index");
        return;
    }
    const ptrdiff_t l = ms->capture[i].len;
    if (l == CaptureUnfinished)
        Fail(ms->L, "unfinished capture");
    if (l == CapturePosition)
        lua_pushinteger(ms->L, ms->capture[i].init - ms->srcInit + 1);
    else
        lua_pushlstring(ms->L, ms->capture[i].init, size_t(l));
}

int PushCaptures(MatchState *ms, const char *s, const char *e)
{
    const int levels = ms->level == 0 && s ? 1 : ms->level;
    luaL_checkstack(ms->L, levels, "too many captures");
    for (int i = 0; i < levels; i++)
        PushOneCapture(ms, i, s, e);
    return levels;
}

void Begin(MatchState *ms, lua_State *L, const char *subject, size_t length)
{
    ms->L = L;
    ms->srcInit = subject;
    ms->srcEnd = subject + length;
    ms->level = 0;
    ms->depth = 0;
    ms->budget = StepsPerCheck;
}

// An integer argument as the engine reads find's: truncated to 32 bits, where a number out of that range
// (or not a number) reads as the smallest one.
int32_t OptInt32(lua_State *L, int arg, int32_t fallback)
{
    if (lua_isnoneornil(L, arg))
        return fallback;
    const lua_Number n = luaL_checknumber(L, arg);
    if (n >= -2147483648.0 && n < 2147483648.0)
        return int32_t(n);
    return INT32_MIN;
}

bool HasSpecials(const char *p, size_t length)
{
    for (size_t i = 0; i < length; i++)
        if (p[i] != '\0' && std::strchr("^$*+?.([%-", p[i]))
            return true;
    return false;
}

// The first byte's search is the fast part for ordinary texts; a long text to find goes to memmem, whose
// time stays linear however the text repeats, so that no plain search can run away either.
const char *FindPlain(const char *s, size_t length, const char *p, size_t plength)
{
    if (plength == 0)
        return s;
    if (plength > length)
        return nullptr;
    if (plength > 64)
        return static_cast<const char *>(memmem(s, length, p, plength));
    const char *const last = s + (length - plength);
    for (const char *q = s; q <= last; q++)
    {
        q = static_cast<const char *>(std::memchr(q, Byte(p), size_t(last - q) + 1));
        if (!q)
            return nullptr;
        if (std::memcmp(q + 1, p + 1, plength - 1) == 0)
            return q;
    }
    return nullptr;
}

UNGUARDED_FRAME int FindOrMatch(lua_State *L, bool find)
{
    size_t length, plength;
    const char *s = luaL_checklstring(L, 1, &length);
    const char *p = luaL_checklstring(L, 2, &plength);
    int32_t start = OptInt32(L, 3, 1);
    if (start < 0)
        start += int32_t(length);
    else
        start--;
    if (start < 0)
        start = 0;
    size_t init = size_t(start);
    if (init > length)
        init = length;
    if (find && (lua_toboolean(L, 4) || !HasSpecials(p, plength)))
    {
        if (const char *q = FindPlain(s + init, length - init, p, plength))
        {
            lua_pushinteger(L, q - s + 1);
            lua_pushinteger(L, q - s + lua_Integer(plength));
            return 2;
        }
        lua_pushnil(L);
        return 1;
    }
    MatchState ms;
    Begin(&ms, L, s, length);
    const bool anchor = *p == '^';
    if (anchor)
        p++;
    const char *from = s + init;
    do
    {
        ms.level = ms.depth = 0;
        if (const char *e = Match(&ms, from, p))
        {
            if (find)
            {
                lua_pushinteger(L, from - s + 1);
                lua_pushinteger(L, e - s);
                return PushCaptures(&ms, nullptr, nullptr) + 2;
            }
            return PushCaptures(&ms, from, e);
        }
    } while (from++ < ms.srcEnd && !anchor);
    lua_pushnil(L);
    return 1;
}

int Find(lua_State *L)
{
    return FindOrMatch(L, true);
}

int MatchFunction(lua_State *L)
{
    return FindOrMatch(L, false);
}

// Upvalues: the subject, the pattern and the offset the next match starts from. A '^' is no anchor here.
UNGUARDED_FRAME int GmatchStep(lua_State *L)
{
    size_t length;
    const char *s = lua_tolstring(L, lua_upvalueindex(1), &length);
    const char *p = lua_tostring(L, lua_upvalueindex(2));
    MatchState ms;
    Begin(&ms, L, s, length);
    for (const char *from = s + size_t(lua_tointeger(L, lua_upvalueindex(3))); from <= ms.srcEnd; from++)
    {
        ms.level = ms.depth = 0;
        if (const char *e = Match(&ms, from, p))
        {
            lua_Integer next = e - s;
            // An empty match moves on by one.
            if (e == from)
                next++;
            lua_pushinteger(L, next);
            lua_replace(L, lua_upvalueindex(3));
            return PushCaptures(&ms, from, e);
        }
    }
    return 0;
}

int Gmatch(lua_State *L)
{
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, GmatchStep, 3);
    return 1;
}

// The replacement text with %0-%9 and %%; any other character after a '%' stands for itself.
UNGUARDED_FRAME void AddString(MatchState *ms, luaL_Buffer *b, const char *s, const char *e)
{
    size_t l;
    const char *news = lua_tolstring(ms->L, 3, &l);
    for (size_t i = 0; i < l; i++)
    {
        if (news[i] != Escape)
        {
            luaL_addchar(b, news[i]);
            continue;
        }
        // A '%' at the end adds the zero byte that ends the text, as the engine's does.
        i++;
        if (!IsDigit(Byte(news + i)))
            luaL_addchar(b, news[i]);
        else if (news[i] == '0')
            luaL_addlstring(b, s, size_t(e - s));
        else
        {
            PushOneCapture(ms, news[i] - '1', s, e);
            luaL_addvalue(b);
        }
    }
}

void AddValue(MatchState *ms, luaL_Buffer *b, const char *s, const char *e)
{
    lua_State *L = ms->L;
    switch (lua_type(L, 3))
    {
    case LUA_TNUMBER:
    case LUA_TSTRING:
        AddString(ms, b, s, e);
        return;
    case LUA_TFUNCTION: {
        lua_pushvalue(L, 3);
        const int n = PushCaptures(ms, s, e);
        lua_call(L, n, 1);
        break;
    }
    default:
        PushOneCapture(ms, 0, s, e);
        lua_gettable(L, 3);
        break;
    }
    if (!lua_toboolean(L, -1))
    {
        // nil or false keeps the matched text.
        lua_pop(L, 1);
        lua_pushlstring(L, s, size_t(e - s));
    }
    else if (!lua_isstring(L, -1))
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    luaL_addvalue(b);
}

UNGUARDED_FRAME int Gsub(lua_State *L)
{
    size_t length;
    const char *src = luaL_checklstring(L, 1, &length);
    const char *p = luaL_checkstring(L, 2);
    const int tr = lua_type(L, 3);
    const int maxN = int(luaL_optinteger(L, 4, lua_Integer(length + 1)));
    luaL_argcheck(L, tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION || tr == LUA_TTABLE, 3,
                  "string/function/table expected");
    const bool anchor = *p == '^';
    if (anchor)
        p++;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    MatchState ms;
    Begin(&ms, L, src, length);
    int n = 0;
    while (n < maxN)
    {
        ms.level = ms.depth = 0;
        const char *e = Match(&ms, src, p);
        if (e)
        {
            n++;
            AddValue(&ms, &b, src, e);
        }
        if (e && e > src)
            src = e;
        else if (src < ms.srcEnd)
            luaL_addchar(&b, *src++);
        else
            break;
        if (anchor)
            break;
    }
    luaL_addlstring(&b, src, size_t(ms.srcEnd - src));
    luaL_pushresult(&b);
    lua_pushinteger(L, n);
    return 2;
}
}

void Install(lua_State *L)
{
    const int top = lua_gettop(L);
    lua_getglobal(L, "string");
    if (lua_istable(L, -1))
    {
        const luaL_Reg functions[] = {
            {"find", Find}, {"match", MatchFunction}, {"gmatch", Gmatch}, {"gsub", Gsub}, {nullptr, nullptr}};
        for (const luaL_Reg *f = functions; f->name; f++)
        {
            lua_pushcfunction(L, f->func);
            lua_setfield(L, -2, f->name);
        }
    }
    lua_settop(L, top);
}
}
