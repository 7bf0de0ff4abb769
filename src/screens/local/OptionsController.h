#pragma once
// The simulation options screen. Every change applies at once; the preferences file is written by the
// callback when the window closes.
class Client;
class ControllerCallback;
class GameModel;
class OptionsModel;
class OptionsView;
namespace ui
{
class Window;
}

class OptionsController
{
public:
    OptionsController(GameModel *gameModel, ControllerCallback *callback);
    // The client holds the preferences the screen changes; the program's own by default.
    OptionsController(GameModel *gameModel, ControllerCallback *callback, Client &client);
    OptionsController(const OptionsController &) = delete;
    OptionsController &operator=(const OptionsController &) = delete;
    virtual ~OptionsController();

    ui::Window *GetView();

    void SetHeatSimulation(bool on);
    void SetAmbientHeatSimulation(bool on);
    void SetNewtonianGravity(bool on);
    void SetWaterEqualisation(bool on);
    void SetAirMode(int mode);
    void SetGravityMode(int mode);
    void SetEdgeMode(int mode);
    void SetScale(int scale);
    void SetResizable(bool on);
    void SetFullscreen(bool on);
    void SetAltFullscreen(bool on);
    void SetFastQuit(bool on);
    void SetShowAvatars(bool on);

    void Exit();

    bool HasExited = false;

private:
    GameModel *gameModel;
    OptionsView *view;
    OptionsModel *model;
    ControllerCallback *callback;
};
