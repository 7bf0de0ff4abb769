/*
 * Evaluates console lines written in prefix form and colours them for display. Command splits the
 * line into a queue of words, and Eval takes one expression from its front: a literal becomes a
 * value, while a command calls Eval again for each argument, so all of them share and shorten the
 * same queue. Values travel back as ConsoleValue, which lets one command's result serve as
 * another's argument. Failures are thrown as GeneralException and caught in Command, which leaves
 * either the result or the message in lastError. Changes made before a failure are not undone.
 */
#include "script/SBXScriptInterface.h"

#include <cmath>
#include <cstdlib>
#include <cctype>
#include <cstring>

#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"
#include "ui/Engine.h"

namespace
{
// Must agree with the tests in Eval. A name added here without its own branch there would fall
// through to CommandQuit.
const char *const commandNames[] = {"set", "create", "delete", "kill", "load", "reset", "bubble", "quit"};

// Each nested command is one more frame of Eval; a pasted line of thousands of commands must not run
// the stack out.
constexpr int MaxNesting = 1000;

bool IsDigit(char32_t ch)
{
    return ch >= '0' && ch <= '9';
}

bool IsHexDigit(char32_t ch)
{
    return IsDigit(ch) || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// An empty remainder fails, so "1." is not a float, "5," is not a point and "#" is not a number.
bool AllOf(const String &text, size_t from, bool (*test)(char32_t))
{
    if (from >= text.size())
        return false;
    for (size_t i = from; i < text.size(); i++)
        if (!test(text[i]))
            return false;
    return true;
}

// Keeps the low 32 bits, so large input wraps: 4294967297 becomes 1 and 2147483648 becomes
// -2147483648.
int32_t Low32(int64_t value)
{
    return int32_t(uint32_t(uint64_t(value)));
}

bool InField(int x, int y)
{
    return x >= 0 && x < XRES && y >= 0 && y < YRES;
}

// Splits at the space character only. Runs of spaces yield empty pieces, which are dropped, so no
// queued word is empty.
std::deque<String> SplitWords(const String &line)
{
    std::deque<String> words;
    for (String &word : line.SplitAtEach(U' '))
        if (!word.empty())
            words.push_back(std::move(word));
    return words;
}

// The words are plain ASCII for every form that reads as a number; anything else reads as text.
double ReadDouble(const String &text)
{
    const ByteString bytes = text.ToUtf8();
    // Reads the longest leading number and gives 0 when there is none; it reports no error.
    return std::strtod(bytes.c_str(), nullptr);
}

// Counts the Eval frames alive on this thread. "kill create dust 10,10" reaches depth 3: kill,
// then create, then each of its arguments in turn.
struct Nesting
{
    int &depth;
    explicit Nesting(int &depth_) : depth(depth_)
    {
        if (++depth > MaxNesting)
        {
            // A constructor that throws gets no destructor call, so the count is taken back by
            // hand; otherwise each refused line would leave the depth one too high.
            --depth;
            throw GeneralException("Command nested too deeply");
        }
    }
    ~Nesting() { --depth; }
    Nesting(const Nesting &) = delete;
    Nesting &operator=(const Nesting &) = delete;
};

// Returns to 0 after every line, even a failed one, because the guards unwind with the exception.
thread_local int evalDepth = 0;
}

SBXScriptInterface::SBXScriptInterface(GameController *controller, GameModel *model) : CommandInterface(controller, model)
{
}

SBXScriptInterface::~SBXScriptInterface() = default;

// Command names win over every other form. After that, digits and a leading minus are skipped and
// the first other character decides: "10,10" is a Point, ".5" a Float, "0x1F" a Number and "20C" a
// String. A minus is accepted only at the very start, so "10,-5" is a String. Number means only
// that the word looks like one: "10x5" passes because a 0 precedes the x, and ParseNumber then
// throws.
int SBXScriptInterface::ClassifyWord(const String &word)
{
    for (const char *name : commandNames)
        if (word == String(name))
            return ConsoleValueType::Function;
    for (size_t i = 0; i < word.size(); i++)
    {
        const char32_t ch = word[i];
        if (IsDigit(ch) || (ch == '-' && i == 0))
            continue;
        switch (ch)
        {
        case '.':
            return AllOf(word, i + 1, IsDigit) ? ConsoleValueType::Float : ConsoleValueType::String;
        case ',':
            return AllOf(word, i + 1, IsDigit) ? ConsoleValueType::Point : ConsoleValueType::String;
        case '#':
            return AllOf(word, i + 1, IsHexDigit) ? ConsoleValueType::Number : ConsoleValueType::String;
        case 'x':
            if (i > 0 && word[i - 1] == '0')
                return AllOf(word, i + 1, IsHexDigit) ? ConsoleValueType::Number : ConsoleValueType::String;
            return ConsoleValueType::String;
        default:
            return ConsoleValueType::String;
        }
    }
    return ConsoleValueType::Number;
}

int32_t SBXScriptInterface::ParseNumber(const String &word)
{
    size_t hexStart = String::npos;
    if (!word.empty() && word[0] == '#')
        hexStart = 1;
    else if (word.size() >= 2 && word[0] == '0' && word[1] == 'x')
        hexStart = 2;
    if (hexStart != String::npos)
    {
        // Tested again because callers can pass a word that ClassifyWord has not seen.
        if (!AllOf(word, hexStart, IsHexDigit))
            throw GeneralException("Not a number");
        uint32_t value = 0;
        for (size_t i = hexStart; i < word.size(); i++)
        {
            const char32_t ch = word[i];
            const uint32_t digit = IsDigit(ch) ? ch - '0' : (ch >= 'a' ? ch - 'a' + 10 : ch - 'A' + 10);
            // Unsigned arithmetic wraps modulo 2^32, so only the last eight digits count. "0x1F"
            // gives 1 * 16 + 15 = 31, and "#FFFFFFFF" ends as -1.
            value = value * 16 + digit;
        }
        return int32_t(value);
    }
    int64_t value = 0;
    size_t end = 0;
    // The whole word must be used up; trailing characters are an error, not ignored.
    if (!ConsoleWords::ReadDecimal(word, 0, value, end) || end != word.size())
        throw GeneralException("Not a number");
    return Low32(value);
}

ConsoleValue SBXScriptInterface::WordValue(const String &word, int kind)
{
    switch (kind)
    {
    case ConsoleValueType::Number:
        return ConsoleValue::MakeNumber(ParseNumber(word));
    case ConsoleValueType::Float:
        return ConsoleValue::MakeFloat(float(ReadDouble(word)));
    case ConsoleValueType::Point:
    {
        // The halves are read separately: in "10,20" the comma is at 2, so y is read from 3. A
        // half that cannot be read gives 0,0 instead of an exception.
        const size_t comma = word.find(U',');
        int64_t x = 0, y = 0;
        size_t end = 0;
        if (comma == String::npos || !ConsoleWords::ReadDecimal(word, 0, x, end) ||
            !ConsoleWords::ReadDecimal(word, comma + 1, y, end))
            return ConsoleValue::MakePoint(0, 0);
        return ConsoleValue::MakePoint(Low32(x), Low32(y));
    }
    default:
        return ConsoleValue::MakeString(word);
    }
}

// Evaluates every expression on the line, but the answer is the value of the first. Returns 0 with
// that value's text in lastError, or -1 when there is no value or it has no text form. If a later
// expression throws, evaluation stops there, yet the first value is still the answer: "kill 5 load
// 0" reports the result of kill.
int SBXScriptInterface::Command(String command)
{
    lastError = String();
    std::deque<String> words = SplitWords(command);
    std::deque<ConsoleValue> values;
    try
    {
        while (!words.empty())
            values.push_back(Eval(words));
    }
    catch (const GeneralException &error)
    {
        lastError = error.GetError();
    }
    if (values.empty())
        return -1;
    try
    {
        lastError = values.front().ToString().GetString();
        return 0;
    }
    catch (const GeneralException &error)
    {
        lastError = error.GetError();
        return -1;
    }
}

// Puts U+0008 and a letter before each word. Floats keep the initial 'w'. Words are rejoined with
// one space each, so repeated spaces collapse and the result ends in a space.
String SBXScriptInterface::FormatCommand(String command)
{
    String out;
    for (const String &word : SplitWords(command))
    {
        char32_t letter = 'w';
        switch (ClassifyWord(word))
        {
        case ConsoleValueType::Number:
        case ConsoleValueType::Point:
            letter = 'o';
            break;
        case ConsoleValueType::String:
            letter = 'g';
            break;
        case ConsoleValueType::Function:
            letter = 't';
            break;
        default:
            break;
        }
        out += U'\x08';
        out += letter;
        out += word;
        out += U' ';
    }
    return out;
}

ConsoleValue SBXScriptInterface::Eval(std::deque<String> &words)
{
    // A command short of arguments gets Null here and rejects it by its own checks: "kill" alone
    // ends in "Invalid particle reference".
    if (words.empty())
        return ConsoleValue();
    const Nesting nesting(evalDepth);
    // Copied, since pop_front destroys the queued word.
    const String word = words.front();
    words.pop_front();
    const int kind = ClassifyWord(word);
    if (kind != ConsoleValueType::Function)
        return WordValue(word, kind);
    if (word == String("set"))
        return CommandSet(words);
    if (word == String("create"))
        return CommandCreate(words);
    if (word == String("delete") || word == String("kill"))
        return CommandDelete(words);
    if (word == String("load"))
        return CommandLoad(words);
    if (word == String("reset"))
        return CommandReset(words);
    if (word == String("bubble"))
        return CommandBubble(words);
    // The only name left once the others are ruled out.
    return CommandQuit(words);
}

ConsoleValue SBXScriptInterface::CommandSet(std::deque<String> &words)
{
    // Three separate statements, because each Eval consumes words and the order property,
    // selector, value depends on it. Being evaluated before any check, a command nested in an
    // argument has taken effect even if this one then fails.
    const String property = Eval(words).ToString().GetString();
    const ConsoleValue selector = Eval(words);
    const ConsoleValue value = Eval(words);
    Simulation *sim = m->GetSimulation();

    const ByteString name = property.ToUtf8();
    int format = 0;
    // Also sets format, which decides below how the value is written; a negative offset means the
    // property is unknown.
    const int offset = GetPropertyOffset(name, format);
    if (offset < 0)
        throw GeneralException("Invalid property");

    int32_t intValue = 0;
    float floatValue = 0;
    // Numbers fill both the integer and the float form, because SetParticleProperty is handed both
    // along with the format.
    switch (value.GetType())
    {
    case ConsoleValueType::Number:
        intValue = value.GetInteger();
        floatValue = float(intValue);
        break;
    case ConsoleValueType::Float:
        floatValue = value.GetFloat();
        intValue = value.ToNumber().GetInteger();
        break;
    case ConsoleValueType::String:
    {
        const String text = value.GetString();
        // "20C" arrives as text because of its letter and gives 20 + 273.15 = 293.15; "212F" gives
        // 180 * 0.5556 + 273.15, about 373.15. A bare 20 is a Number and is passed on unconverted.
        if (name == "temp")
        {
            // A temperature with its unit letter at the end.
            const double number = ReadDouble(text.substr(0, text.size() - 1));
            if (text.back() == 'C')
                floatValue = float(number + 273.15);
            else if (text.back() == 'F')
                floatValue = float((number - 32.0) * 0.5555555555555556 + 273.1499938964844);
            else
                throw GeneralException("Invalid value for assignment");
            break;
        }
        // For properties other than temp, text is an element name and stands for its type number.
        intValue = sim->ParticleTypeByName(text.ToUtf8());
        if (intValue < 0)
        {
            if (text.size() == 4 && std::tolower(int(text[0])) == 'c' && std::tolower(int(text[1])) == 'a' &&
                std::tolower(int(text[2])) == 'k' && std::tolower(int(text[3])) == 'e')
                throw GeneralException("Cake is a lie, not an element");
            throw GeneralException("Invalid element");
        }
        break;
    }
    default:
        throw GeneralException("Invalid value for assignment");
    }
    // The range tests come first, as intValue is then used as an index into elements.
    if (name == "type" && (intValue < 0 || intValue >= PT_NUM || !sim->elements[intValue].Enabled))
        throw GeneralException("Invalid element");
    // A particle moved off the field would be left where the position maps cannot hold it.
    if ((name == "x" && !(floatValue >= 0.0f && Simulation::PixelCoordinate(floatValue) < XRES)) ||
        (name == "y" && !(floatValue >= 0.0f && Simulation::PixelCoordinate(floatValue) < YRES)))
        throw GeneralException("Invalid value for assignment");

    // A type change goes through ChangePartType with the particle's position, not through a plain
    // write of the field.
    auto change = [&](int i) {
        Particle &part = sim->parts[i];
        if (format == ValueFormatElement)
            sim->ChangePartType(i, int(part.x), int(part.y), intValue);
        else
            SetParticleProperty(i, offset, format, intValue, floatValue);
    };
    int changed = 0;
    switch (selector.GetType())
    {
    case ConsoleValueType::Number:
    {
        // The slot must hold a live particle; type 0 marks an empty one.
        const int32_t index = selector.GetInteger();
        if (index < 0 || index >= MAX_PARTICLES || !sim->parts[index].type)
            throw GeneralException("Invalid particle");
        change(index);
        changed = 1;
        break;
    }
    case ConsoleValueType::Point:
    {
        const auto [x, y] = selector.GetPoint();
        if (!InField(x, y))
            throw GeneralException("Invalid position");
        throw GeneralException("Invalid particle");
    }
    case ConsoleValueType::String:
    {
        const String text = selector.GetString();
        // Stays -1 for "all", which the loop below reads as no filter.
        int type = -1;
        if (text != String("all"))
        {
            type = sim->ParticleTypeByName(text.ToUtf8());
            if (type < 0 || type >= PT_NUM)
                throw GeneralException("Invalid particle type");
            if (type == 0)
                throw GeneralException("Cannot set properties of particles that do not exist");
        }
        for (int i = 0; i < MAX_PARTICLES; i++)
            if (sim->parts[i].type && (type < 0 || sim->parts[i].type == type))
            {
                change(i);
                changed++;
            }
        break;
    }
    default:
        throw GeneralException("Invalid selector");
    }
    // The number of particles changed; 0 when no particle matched a valid element name.
    return ConsoleValue::MakeNumber(changed);
}

// Returns what CreatePart returns, so "kill create dust 10,10" hands the new particle's index to
// kill. A negative result is refused there as an invalid index.
ConsoleValue SBXScriptInterface::CommandCreate(std::deque<String> &words)
{
    const ConsoleValue element = Eval(words);
    const ConsoleValue position = Eval(words).ToPoint();
    Simulation *sim = m->GetSimulation();
    int id;
    if (element.GetType() == ConsoleValueType::Number)
        id = element.GetInteger();
    else if (element.GetType() == ConsoleValueType::String)
        id = sim->ParticleTypeByName(element.GetString().ToUtf8());
    else
        throw GeneralException("Invalid type");
    if (id == -1)
        throw GeneralException("Invalid particle type");
    const auto [x, y] = position.GetPoint();
    if (!InField(x, y))
        throw GeneralException("Invalid position");
    // Numbers above 511 carry two values: the low 9 bits are the type and the rest goes into
    // extra. 1034 is 2 * 512 + 10, giving type 10 and extra 2. Smaller ids leave extra at -1.
    int type = id, extra = -1;
    if (id >> 9)
    {
        type = id & 0x1FF;
        extra = id >> 9;
    }
    return ConsoleValue::MakeNumber(sim->CreatePart(-1, x, y, type, extra));
}

// Takes a field position or a particle index. An empty slot is no error here, unlike in
// CommandSet, and the result is 0 either way.
ConsoleValue SBXScriptInterface::CommandDelete(std::deque<String> &words)
{
    const ConsoleValue target = Eval(words);
    Simulation *sim = m->GetSimulation();
    if (target.GetType() == ConsoleValueType::Point)
    {
        const auto [x, y] = target.GetPoint();
        if (!InField(x, y))
            throw GeneralException("Invalid position");
        sim->DeletePartAt(x, y);
        return ConsoleValue::MakeNumber(0);
    }
    if (target.GetType() != ConsoleValueType::Number)
        throw GeneralException("Invalid particle reference");
    const int32_t index = target.GetInteger();
    if (index < 0 || index >= MAX_PARTICLES)
        throw GeneralException("Invalid particle index");
    if (sim->parts[index].type)
        sim->KillPart(index);
    return ConsoleValue::MakeNumber(0);
}

ConsoleValue SBXScriptInterface::CommandLoad(std::deque<String> &words)
{
    const int32_t id = Eval(words).ToNumber().GetInteger();
    if (id < 1)
        throw GeneralException("Invalid save ID");
    // Without c the command still checks the id and returns 0.
    if (c)
        c->OpenSavePreview(id, 0, false);
    return ConsoleValue::MakeNumber(0);
}

ConsoleValue SBXScriptInterface::CommandReset(std::deque<String> &words)
{
    const String what = Eval(words).ToString().GetString();
    Simulation *sim = m->GetSimulation();
    if (what == String("pressure"))
    {
        for (int y = 0; y < CELL_ROWS; y++)
            for (int x = 0; x < CELL_COLUMNS; x++)
                sim->pressure[y][x] = 0;
    }
    else if (what == String("velocity"))
    {
        for (int y = 0; y < CELL_ROWS; y++)
            for (int x = 0; x < CELL_COLUMNS; x++)
                sim->velocityX[y][x] = sim->velocityY[y][x] = 0;
    }
    else if (what == String("sparks"))
    {
        if (c)
            c->ResetSpark();
    }
    else if (what == String("temp"))
    {
        // Each live particle returns to the default of its own element, not to one common
        // temperature.
        for (int i = 0; i < MAX_PARTICLES; i++)
            if (sim->parts[i].type)
                sim->parts[i].temp = sim->elements[sim->parts[i].type].Temperature;
    }
    else
        throw GeneralException("Unknown reset command");
    return ConsoleValue::MakeNumber(0);
}

// Builds a ring of radius 18 as a doubly linked list: tmp holds the index of the next member and
// tmp2 that of the previous one.
ConsoleValue SBXScriptInterface::CommandBubble(std::deque<String> &words)
{
    const auto [x, y] = Eval(words).ToPoint().GetPoint();
    if (!InField(x, y))
        throw GeneralException("Invalid position");
    Simulation *sim = m->GetSimulation();
    // Members the field cannot take (at the edge, on occupied cells) are left out; the ring closes over
    // the ones that were made.
    int first = sim->CreatePart(-1, x + 18, y, PT_SOAP, -1);
    int previous = first;
    // Steps of 0.2 radians end at 6.0, just short of a full turn (about 6.28), so the last member
    // does not land on the first. Around 100,100 the ring starts at 118,100 and the next member
    // goes to 117,103.
    for (int i = 1; i <= 30; i++)
    {
        const float angle = float(i * 0.2);
        const int px = int(float(x) + 18.0f * std::cos(angle));
        const int py = int(float(y) + 18.0f * std::sin(angle));
        const int member = sim->CreatePart(-1, px, py, PT_SOAP, -1);
        if (member < 0)
            continue;
        // No member exists yet, so this one becomes the start of the ring.
        if (previous < 0)
            first = member;
        else
        {
            sim->parts[previous].ctype = 7;
            sim->parts[previous].tmp = member;
            sim->parts[member].tmp2 = previous;
        }
        previous = member;
    }
    // Joins the last member to the first. With a single member both are the same and it links to
    // itself; with none, nothing is written.
    if (first >= 0)
    {
        sim->parts[previous].ctype = 7;
        sim->parts[previous].tmp = first;
        sim->parts[first].tmp2 = previous;
        sim->parts[first].ctype = 7;
    }
    return ConsoleValue::MakeNumber(0);
}

// Takes no arguments, so words after it stay queued for the next expression.
ConsoleValue SBXScriptInterface::CommandQuit(std::deque<String> &)
{
    ui::Engine::Instance().Exit();
    return ConsoleValue::MakeNumber(0);
}
