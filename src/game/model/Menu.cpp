/*
 * Deletes a menu's tools with it, so no tool may stay listed in two menus.
 */
#include "game/model/Menu.h"

#include "game/tools/Tool.h"

Menu::Menu(int icon_, String description_, bool visible_)
    : icon(icon_), description(std::move(description_)), visible(visible_)
{
}

Menu::~Menu()
{
    for (Tool *tool : tools)
        delete tool;
}
