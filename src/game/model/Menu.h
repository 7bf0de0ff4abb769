#pragma once
// One menu of the tool bar: a menu section's icon, name and visibility and the tools filed into it.
#include <vector>
#include "core/String.h"

class Tool;

class Menu
{
public:
    Menu(int icon, String description, bool visible);
    Menu(const Menu &) = delete;
    Menu &operator=(const Menu &) = delete;
    // Deletes every tool still listed.
    virtual ~Menu();

    int GetIcon() const { return icon; }
    String GetDescription() const { return description; }
    const std::vector<Tool *> &GetToolList() const { return tools; }
    bool GetVisible() const { return visible; }

    // The menu owns the tool from now on (except the favourites menu, which is emptied before it goes).
    void AddTool(Tool *tool) { tools.push_back(tool); }
    // Forgets the tools without deleting them.
    void ClearTools() { tools.clear(); }

private:
    int icon;
    String description;
    std::vector<Tool *> tools;
    bool visible;
};
