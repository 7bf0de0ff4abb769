/*
 * Turns a file path or a save link into a parsed save and passes it to a loader callback. Both
 * openers work in the same order: get the bytes, refuse an empty result, build a GameSave from
 * them, attach it to a record and call the loader. A std::exception thrown along the way, by the
 * loader too, ends in an error message instead of reaching the caller.
 */
#include "frontend/SaveArguments.h"

#include "client/Client.h"
#include "save/GameSave.h"
#include "save/SaveFile.h"
#include "save/SaveInfo.h"
#include "graphics/Graphics.h"
#include "ui/Engine.h"
#include "ui/ErrorMessage.h"

#include <stdexcept>

void OpenSaveFileArgument(Client &client, const ByteString &path, const std::function<void(SaveFile *)> &load)
{
    if (!client.FileExists(path))
    {
        ErrorMessage::Show("Error", "Could not open file");
        return;
    }
    try
    {
        // Bounded by what a save can hold, so that a huge file or a FIFO given by mistake is refused
        // before anything is taken in.
        ByteString failure;
        // An empty result is refused whatever its reason; the failure text joins the message only
        // when ReadFile filled it in.
        const std::vector<char> data = client.ReadFile(path, Client::MaxReadBytes, &failure);
        if (data.empty())
        {
            String message = "Could not read file";
            if (!failure.empty())
                message += ":\n" + failure.FromUtf8(true);
            ErrorMessage::Show("Error", message);
            return;
        }
        SaveFile file(path);
        file.SetGameSave(std::make_unique<GameSave>(data));
        load(&file);
    }
    catch (const std::exception &error)
    {
        ErrorMessage::Show("Error", "Could not open save file:\n" + ByteString(error.what()).FromUtf8(true));
    }
}

int ParseSaveLink(const ByteString &link)
{
    const size_t colon = link.find(':');
    if (colon == ByteString::npos)
        throw std::runtime_error("Invalid save link");
    if (link.substr(0, colon) != "sbxsave")
        throw std::runtime_error("Not a sbxsave link");
    ByteString id = link.substr(colon + 1);
    // Without a '#' find gives npos and the whole rest is kept. "sbxsave:123#x" leaves "123",
    // while "sbxsave:#x" leaves nothing and is refused below.
    id = id.substr(0, id.find('#'));
    if (id.empty())
        throw std::runtime_error("No Save ID");
    // The link comes from outside the program: only plain decimal digits make an id (no sign, no blanks,
    // no hexadecimal), and one that does not fit an int is no id either.
    if (id.size() > 9 || id.find_first_not_of("0123456789") != ByteString::npos)
        throw std::runtime_error("Not a number");
    // At most nine digits get here, so the largest value is 999999999, within a 32-bit int.
    // Leading zeros count towards the nine.
    return id.ToNumber<int>();
}

void DrawLoadingSaveBox()
{
    ui::Engine &engine = ui::Engine::Instance();
    Graphics *g = engine.Surface();
    if (!g)
        return;
    const int w = engine.GetWidth(), h = engine.GetHeight();
    const String text("Loading save...");
    // The dark fill reaches one pixel beyond the frame on each side: 202 by 52 against 200 by 50.
    g->FillRect(w / 2 - 101, h / 2 - 26, 202, 52, 0, 0, 0, 210);
    g->DrawRect(w / 2 - 100, h / 2 - 25, 200, 50, 255, 255, 255, 180);
    g->DrawText(w / 2 - Graphics::TextWidth(text) / 2, h / 2 - 5, text, 140, 140, 255, 255);
}

void OpenSaveLinkArgument(const ByteString &link, const SaveLinkSource &source,
                          const std::function<void(SaveInfo *)> &load)
{
    try
    {
        const int id = ParseSaveLink(link);
        std::unique_ptr<SaveInfo> info = source.getSave(id);
        if (!info)
            throw std::runtime_error("Could not load save info");
        const std::vector<char> data = source.getSaveData(id);
        if (data.empty())
            throw std::runtime_error(("Could not load save\n" + source.lastError()).ToUtf8());
        info->SetGameSave(std::make_unique<GameSave>(data));
        load(info.get());
    }
    catch (const std::exception &error)
    {
        // A text taken from lastError was turned into UTF-8 to travel in the exception and is
        // turned back here.
        ErrorMessage::Show("Error", ByteString(error.what()).FromUtf8(true));
    }
}

SaveLinkSource OnlineSaveSource(Client &client)
{
    SaveLinkSource source;
    // The lambdas hold the client by reference, so it must outlive the returned source.
    source.getSave = [&client](int id) { return client.GetSave(id, 0); };
    source.getSaveData = [&client](int id) {
        const std::vector<unsigned char> data = client.GetSaveData(id, 0);
        return std::vector<char>(data.begin(), data.end());
    };
    source.lastError = [&client]() { return client.GetLastError(); };
    return source;
}
