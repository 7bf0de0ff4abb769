#pragma once
// What the local screens' tests share: a private data directory entered for the test, a client reading
// it, a game model on that client, and the window engine started around a surface of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <unistd.h>

#include "client/Client.h"
#include "game/model/GameModel.h"
#include "graphics/Graphics.h"
#include "screens/ControllerCallback.h"
#include "ui/Component.h"
#include "ui/Engine.h"
#include "support/core/DataDirectory.h"

namespace screentest
{
class CountingCallback : public ControllerCallback
{
public:
    explicit CountingCallback(int &count_) : count(count_) {}
    void ControllerExit() override { count++; }

private:
    int &count;
};

class Fixture : public ::testing::Test
{
public:
    DataDirectory directory;
    Graphics surface;
    ui::Engine &engine = ui::Engine::Instance();
    std::unique_ptr<Client> client;
    std::unique_ptr<GameModel> game;

    void SetUp() override
    {
        while (!engine.PopWindow())
            ;
        engine.SetSurface(&surface);
        engine.Begin(Graphics::Width, Graphics::Height);
        engine.SetFpsLimit(60);
        engine.FeedMouseMove(0, 0);
        client = std::make_unique<Client>();
        game = std::make_unique<GameModel>(*client);
    }
    void TearDown() override
    {
        while (!engine.PopWindow())
            ;
        engine.SetSurface(nullptr);
    }
    // A click in the middle of the component, as the user makes it.
    void Click(const ui::Component *component)
    {
        ui::Point at = component->ScreenPosition();
        at.x += component->size.x / 2;
        at.y += component->size.y / 2;
        ClickAt(at.x, at.y);
    }
    void ClickAt(int x, int y)
    {
        engine.FeedMouseMove(x, y);
        engine.FeedMouseDown(x, y, 1);
        engine.FeedMouseUp(x, y, 1);
        engine.Tick();
    }
};
}

#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Window.h"

#include <string>
#include <vector>

namespace screentest
{
inline void CollectTexts(ui::Component *component, std::vector<std::string> &texts)
{
    if (auto *label = dynamic_cast<ui::Label *>(component))
        texts.push_back(label->GetText().ToUtf8());
    if (auto *panel = dynamic_cast<ui::Panel *>(component))
        for (int i = 0; i < panel->ChildCount(); i++)
            CollectTexts(panel->ChildAt(i), texts);
}

// The texts of the labels of the current window (also inside panels), in component order: what a
// dialog says.
inline std::vector<std::string> CurrentTexts()
{
    std::vector<std::string> texts;
    ui::Window *window = ui::Engine::Instance().GetWindow();
    for (int i = 0; window && i < window->ComponentCount(); i++)
        CollectTexts(window->ComponentAt(i), texts);
    return texts;
}

inline bool CurrentWindowSays(const std::string &text)
{
    for (const std::string &shown : CurrentTexts())
        if (shown.find(text) != std::string::npos)
            return true;
    return false;
}
}
