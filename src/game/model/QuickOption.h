#pragma once
// The toggles of the game screen's right-hand column. Each reads its state from, and changes it through,
// the game model; listeners (the view's buttons) are told to refresh.
#include <functional>
#include <vector>
#include "core/String.h"

class GameModel;
class QuickOption;

class QuickOptionListener
{
public:
    virtual ~QuickOptionListener() = default;
    virtual void OnValueChanged(QuickOption *) {}
};

class QuickOption
{
public:
    enum Type
    {
        Toggle = 0,
    };

    QuickOption(String icon, String description, GameModel *model, Type type);
    QuickOption(const QuickOption &) = delete;
    QuickOption &operator=(const QuickOption &) = delete;
    virtual void Perform() {}
    // Deletes the listeners.
    virtual ~QuickOption();
    virtual bool GetToggle() { return true; }
    virtual int GetChoice() { return 0; }
    virtual int GetChoiceCount() { return 0; }

    // The option owns the listener from now on.
    void AddListener(QuickOptionListener *listener) { listeners.push_back(listener); }
    const std::vector<QuickOptionListener *> &GetListeners() const { return listeners; }
    // Tells every listener, in order.
    void Update();

    Type GetType() const { return type; }
    String GetIcon() const { return icon; }
    String GetDescription() const { return description; }

protected:
    std::vector<QuickOptionListener *> listeners;
    GameModel *model;
    Type type;
    String icon;
    String description;
};

class SandEffectOption : public QuickOption
{
public:
    explicit SandEffectOption(GameModel *model);
    bool GetToggle() override;
    void Perform() override;
};

class DrawGravOption : public QuickOption
{
public:
    explicit DrawGravOption(GameModel *model);
    bool GetToggle() override;
    void Perform() override;
};

class DecorationsOption : public QuickOption
{
public:
    explicit DecorationsOption(GameModel *model);
    bool GetToggle() override;
    void Perform() override;
};

class NGravityOption : public QuickOption
{
public:
    explicit NGravityOption(GameModel *model);
    bool GetToggle() override;
    void Perform() override;
};

class AHeatOption : public QuickOption
{
public:
    explicit AHeatOption(GameModel *model);
    bool GetToggle() override;
    void Perform() override;
};

class ConsoleShowOption : public QuickOption
{
public:
    // The model knows no controller: whoever builds the options says how the console is shown.
    ConsoleShowOption(GameModel *model, std::function<void()> showConsole);
    bool GetToggle() override { return false; }
    void Perform() override;

private:
    std::function<void()> showConsole;
};
