#pragma once
// The base of the program's interpreters: the game screen's events reach scripts through it (see
// ScriptEvents), the console evaluates and colours its lines through it, and it holds the last console
// result. Used as it is, it lets every event through and answers every line with "No interpreter".
#include "core/String.h"
#include "game/controller/ScriptEvents.h"

class GameModel;
class GameController;

class CommandInterface : public ScriptEvents
{
public:
    enum LogType
    {
        ScriptLogError = 0,
        ScriptLogStatus = 1,
        ScriptLogOutput = 2,
    };
    enum ValueFormat
    {
        ValueFormatInteger = 0,
        ValueFormatFloat = 3,
        ValueFormatElement = 4,
    };

    CommandInterface(GameController *controller, GameModel *model);
    ~CommandInterface() override;

    // 0 when the line ran, -1 when it could not run; the result text is then in GetLastError.
    virtual int Command(String command);
    // The line with the colour codes of its syntax.
    virtual String FormatCommand(String command);

    // To the game screen's log; errors and script output also to standard output.
    void Log(int type, String message);
    String GetLastError() const { return lastError; }

    // The byte offset in Particle of the field with that script name, storing its format; -1 for a name
    // that is no field (format unchanged).
    int GetPropertyOffset(ByteString key, int &format);

    // Writes one particle field on behalf of a script: the particle must be in use, a new element must
    // be an enabled one of 0..511, and a new position must lie inside the field. On refusal nothing is
    // written and the reason ("Invalid particle", "Invalid element", "Invalid position") is returned;
    // empty on success.
    String SetParticleProperty(int index, int offset, int format, int intValue, float floatValue);

protected:
    String lastError;
    GameModel *m;
    GameController *c;
};
