#pragma once
// The texts of every label in a window, panels' children included, in the order they were added: what
// the user reads in a dialog.
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Window.h"

#include <string>
#include <vector>

namespace updatetest
{
inline void CollectTexts(ui::Component *component, std::vector<std::string> &texts)
{
    if (auto *label = dynamic_cast<ui::Label *>(component))
        texts.push_back(label->GetText().ToUtf8());
    if (auto *panel = dynamic_cast<ui::Panel *>(component))
        for (int i = 0; i < panel->ChildCount(); ++i)
            CollectTexts(panel->ChildAt(i), texts);
}

inline std::vector<std::string> DialogTexts(ui::Window *window)
{
    std::vector<std::string> texts;
    for (int i = 0; i < window->ComponentCount(); ++i)
        CollectTexts(window->ComponentAt(i), texts);
    return texts;
}
}
