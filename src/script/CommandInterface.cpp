/*
 * Supplies what the interpreters share: default answers for console lines, logging, and checked
 * writes into particle fields. A script's field name goes to GetPropertyOffset, whose offset and
 * format are then passed to SetParticleProperty. The format decides whether the integer or the
 * float argument is used and which checks apply before the write.
 */
#include "script/CommandInterface.h"

#include <cstddef>
#include <cstring>

#include "game/model/GameModel.h"
#include "sim/Simulation.h"

CommandInterface::CommandInterface(GameController *controller, GameModel *model) : m(model), c(controller) {}

CommandInterface::~CommandInterface() = default;

int CommandInterface::Command(String)
{
    lastError = "No interpreter";
    return -1;
}

String CommandInterface::FormatCommand(String command)
{
    return command;
}

void CommandInterface::Log(int type, String message)
{
    m->Log(std::move(message), type == ScriptLogError || type == ScriptLogOutput);
}

int CommandInterface::GetPropertyOffset(ByteString key, int &format)
{
    struct Entry
    {
        const char *name;
        size_t offset;
        int format;
    };
    // Both spellings of the colour lead to one field, and "pavg1" is the second float of pavg, one
    // float further on.
    static const Entry fields[] = {
        {"type", offsetof(Particle, type), ValueFormatElement},
        {"life", offsetof(Particle, life), ValueFormatInteger},
        {"ctype", offsetof(Particle, ctype), ValueFormatInteger},
        {"temp", offsetof(Particle, temp), ValueFormatFloat},
        {"tmp2", offsetof(Particle, tmp2), ValueFormatInteger},
        {"tmp", offsetof(Particle, tmp), ValueFormatInteger},
        {"vy", offsetof(Particle, vy), ValueFormatFloat},
        {"vx", offsetof(Particle, vx), ValueFormatFloat},
        {"x", offsetof(Particle, x), ValueFormatFloat},
        {"y", offsetof(Particle, y), ValueFormatFloat},
        {"dcolor", offsetof(Particle, dcolour), ValueFormatInteger},
        {"dcolour", offsetof(Particle, dcolour), ValueFormatInteger},
        {"pavg0", offsetof(Particle, pavg), ValueFormatFloat},
        {"pavg1", offsetof(Particle, pavg) + sizeof(float), ValueFormatFloat},
    };
    for (const Entry &entry : fields)
        if (key == entry.name)
        {
            format = entry.format;
            return int(entry.offset);
        }
    // SetParticleProperty refuses this negative offset with "Invalid property", so an unknown name
    // passed on writes nothing.
    return -1;
}

String CommandInterface::SetParticleProperty(int index, int offset, int format, int intValue, float floatValue)
{
    Simulation *sim = m->GetSimulation();
    if (index < 0 || index >= MAX_PARTICLES || !sim->parts[index].type)
        return "Invalid particle";
    // The four bytes written below must lie wholly inside the particle and start on a multiple of
    // 4. The sign is tested first because a negative offset would turn huge in the cast.
    if (offset < 0 || size_t(offset) + 4 > sizeof(Particle) || offset % 4)
        return "Invalid property";
    Particle &part = sim->parts[index];
    if (format == ValueFormatElement)
    {
        if (intValue < 0 || intValue >= PT_NUM || !sim->elements[intValue].Enabled)
            return "Invalid element";
        // The type is changed through the simulation, not by a plain memory write, and offset
        // plays no part. Adding 0.5 picks the nearest pixel: x = 10.6 gives 11.
        sim->ChangePartType(index, int(part.x + 0.5f), int(part.y + 0.5f), intValue);
        return String();
    }
    if (format == ValueFormatFloat)
    {
        if (size_t(offset) == offsetof(Particle, x) || size_t(offset) == offsetof(Particle, y))
        {
            // The maps hold the particle at its pixel; a position off the field would leave it there.
            const float px = size_t(offset) == offsetof(Particle, x) ? floatValue : part.x;
            const float py = size_t(offset) == offsetof(Particle, y) ? floatValue : part.y;
            const int nx = Simulation::PixelCoordinate(px), ny = Simulation::PixelCoordinate(py);
            // The new coordinate is tested together with the particle's current other one. The
            // negated comparison also refuses NaN, which fails every >= test, and small negatives
            // such as -0.3, whatever pixel they map to.
            if (!(px >= 0.0f && py >= 0.0f) || !Simulation::InField(nx, ny))
                return "Invalid position";
        }
        std::memcpy(reinterpret_cast<char *>(&part) + offset, &floatValue, sizeof floatValue);
        return String();
    }
    // Formats other than element and float all end here and store the integer's bits.
    std::memcpy(reinterpret_cast<char *>(&part) + offset, &intValue, sizeof intValue);
    return String();
}
