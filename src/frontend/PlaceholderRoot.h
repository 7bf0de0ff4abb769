#pragma once
// The root window until the game screen exists: a plain window over the whole surface that shows the
// engine runs. It takes the command line's save and link and keeps nothing of them.
#include "ui/Window.h"

class SaveFile;
class SaveInfo;

class PlaceholderRoot : public ui::Window
{
public:
    PlaceholderRoot();
    ui::Window *GetView() { return this; }
    void LoadSaveFile(SaveFile *file);
    void LoadSave(SaveInfo *save);

protected:
    void OnDraw() override;
};
