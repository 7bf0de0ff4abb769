#pragma once
// The console's prefix command language: a line is words separated by spaces, each a literal (number,
// float, point, text) or a command that takes the words after it as its arguments, so commands nest
// ("kill create dust 10,10"). The Lua interpreter hands it every console line that starts with "!".
#include <deque>

#include "script/CommandInterface.h"
#include "script/ConsoleValue.h"

class SBXScriptInterface : public CommandInterface
{
public:
    SBXScriptInterface(GameController *controller, GameModel *model);
    ~SBXScriptInterface() override;

    int Command(String command) override;
    String FormatCommand(String command) override;

    // The kind of one word (never fails: what fits no other form is a String).
    static int ClassifyWord(const String &word);
    // The integer of a word classified Number; GeneralException "Not a number" when it does not read.
    static int32_t ParseNumber(const String &word);
    // The literal value of a word of kind Number, Float, Point or String.
    static ConsoleValue WordValue(const String &word, int kind);

    // One expression from the front of the queue; Null when the queue is empty.
    ConsoleValue Eval(std::deque<String> &words);

private:
    ConsoleValue CommandSet(std::deque<String> &words);
    ConsoleValue CommandCreate(std::deque<String> &words);
    ConsoleValue CommandDelete(std::deque<String> &words);
    ConsoleValue CommandLoad(std::deque<String> &words);
    ConsoleValue CommandReset(std::deque<String> &words);
    ConsoleValue CommandBubble(std::deque<String> &words);
    ConsoleValue CommandQuit(std::deque<String> &words);
};
