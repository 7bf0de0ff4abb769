/*
 * Colours one piece of Lua source by wrapping its tokens in display codes. LuaSyntaxHighlight
 * gives the text to a Scanner, whose Run calls Step until the position reaches the end; Step
 * recognises the token there, finds its end and passes both to Emit, which writes the code, the
 * token and the reset code and moves on. Unrecognised characters are copied bare, so the source
 * text itself is kept in order. Each step must consume at least one character, or Run would not
 * finish.
 */
#include "script/SyntaxColouring.h"

#include <cstring>

#include "core/StringBuilder.h"

namespace
{
// Each code is a zero-terminated byte text (none holds a zero byte), widened into the line.
const char *const keywordCode = "\x0F\xB5\x89\x01";
const char *const constantCode = "\x0F\xCB\x4B\x16";
const char *const nameCode = "\x0F\x2A\xA1\x98";
const char *const numberCode = "\x0F\xD3\x36\x82";
const char *const stringCode = "\x0F\xDC\x32\x2F";
const char *const commentCode = "\x0F\x85\x99\x01";
// The hex escape stops at the w, which is no hex digit, so this is two characters.
const char *const resetCode = "\x08w";

const char *const keywords[] = {"and", "break", "do", "else", "elseif", "end", "for", "function", "if", "in",
    "local", "not", "or", "repeat", "return", "then", "until", "while"};
const char *const constants[] = {"false", "nil", "true"};

bool IsLetter(char32_t ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
}

bool IsDigit(char32_t ch)
{
    return ch >= '0' && ch <= '9';
}

bool IsHexDigit(char32_t ch)
{
    return IsDigit(ch) || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// Comparing lengths first keeps "ending" from matching "end" and the index inside the token.
bool Matches(const String &text, size_t start, size_t end, const char *word)
{
    const size_t length = std::strlen(word);
    if (end - start != length)
        return false;
    for (size_t i = 0; i < length; i++)
        if (text[start + i] != char32_t((unsigned char)word[i]))
            return false;
    return true;
}

class Scanner
{
public:
    explicit Scanner(const String &line) : text(line)
    {
        // The line ends at its first code point 0.
        const size_t zero = text.find(U'\0');
        if (zero != String::npos)
            text.resize(zero);
    }

    String Run()
    {
        while (at < text.size())
            Step();
        return out.Build();
    }

private:
    String text;
    size_t at = 0;
    StringBuilder out;

    char32_t Peek(size_t offset) const { return at + offset < text.size() ? text[at + offset] : U'\0'; }

    // Requires at < end <= text.size(). The token is copied before the position moves.
    void Emit(const char *code, size_t end)
    {
        out << String(code) << text.substr(at, end - at) << String(resetCode);
        at = end;
    }

    // The end of a long bracket's body: just past the first "]" followed by `level` "=" and a "]"; the
    // end of the text when there is none.
    size_t LongBracketEnd(size_t from, size_t level) const
    {
        for (size_t i = from; i < text.size(); i++)
        {
            if (text[i] != ']')
                continue;
            // A failed match resumes at the next character, so a "]" that spoiled one attempt can
            // begin another: with level 1, "]]=]" fails at the first bracket and matches from the
            // second.
            size_t j = i + 1, equals = 0;
            while (j < text.size() && text[j] == '=')
                j++, equals++;
            if (equals == level && j < text.size() && text[j] == ']')
                return j + 1;
        }
        return text.size();
    }

    // Gives the level of a long bracket, 2 for "[==[".
    size_t EqualsAfter(size_t from) const
    {
        size_t count = 0;
        while (from + count < text.size() && text[from + count] == '=')
            count++;
        return count;
    }

    // The order of the tests matters: "0x" must be tried before plain digits, or the number would
    // end after the 0.
    void Step()
    {
        const char32_t ch = text[at];
        if (IsLetter(ch))
        {
            size_t end = at;
            while (end < text.size() && (IsLetter(text[end]) || IsDigit(text[end])))
                end++;
            // Any identifier is a name unless a table holds exactly that word.
            const char *code = nameCode;
            for (const char *keyword : keywords)
                if (Matches(text, at, end, keyword))
                    code = keywordCode;
            for (const char *constant : constants)
                if (Matches(text, at, end, constant))
                    code = constantCode;
            Emit(code, end);
        }
        else if (ch == '0' && Peek(1) == 'x')
        {
            size_t end = at + 2;
            while (end < text.size() && IsHexDigit(text[end]))
                end++;
            Emit(numberCode, end);
        }
        else if (IsDigit(ch) || (ch == '.' && IsDigit(Peek(1))))
        {
            size_t end = at;
            bool dot = false;
            // Accepts one dot only, so "1.2.3" becomes the two numbers "1.2" and ".3".
            for (; end < text.size() && (IsDigit(text[end]) || (text[end] == '.' && !dot)); end++)
                dot = dot || text[end] == '.';
            // An exponent may carry a sign: in "1.5e-3" the end moves from 3 past the e, the minus
            // and the digit to 6.
            if (end < text.size() && text[end] == 'e')
            {
                end++;
                if (end < text.size() && (text[end] == '+' || text[end] == '-'))
                    end++;
                while (end < text.size() && IsDigit(text[end]))
                    end++;
            }
            Emit(numberCode, end);
        }
        else if (ch == '.' && Peek(1) == '.' && Peek(2) == '.')
            Emit(nameCode, at + 3);
        else if (ch == '\'' || ch == '"')
        {
            size_t end = at + 1;
            // A backslash takes the next character with it, so an escaped quote does not close the
            // string. An unclosed string is coloured to the end of the text.
            while (end < text.size() && text[end] != ch)
                end += text[end] == '\\' && end + 1 < text.size() ? 2 : 1;
            Emit(stringCode, end < text.size() ? end + 1 : text.size());
        }
        else if (ch == '[' && (Peek(1) == '[' || Peek(1) == '='))
            Emit(stringCode, LongBracketEnd(at + 1, EqualsAfter(at + 1)));
        else if (ch == '-' && Peek(1) == '-')
        {
            // The level keeps shorter brackets inside the comment: in "--[==[ a ]] b ]==]" the
            // "]]" is passed over.
            if (Peek(2) == '[')
                Emit(commentCode, LongBracketEnd(at + 3, EqualsAfter(at + 3)));
            else
            {
                // The newline is left out of the comment and copied bare by the next step.
                const size_t newline = text.find(U'\n', at);
                Emit(commentCode, newline == String::npos ? text.size() : newline);
            }
        }
        else if (ch == '{' || ch == '}')
            Emit(constantCode, at + 1);
        else
        {
            out << String(1, ch);
            at++;
        }
    }
};
}

// Nothing is kept between calls, so a long string or comment is recognised only from an opening
// within the same text.
String LuaSyntaxHighlight(const String &line)
{
    return Scanner(line).Run();
}
