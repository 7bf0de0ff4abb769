/*
 * Owns its tools: the destructor deletes every tool still in the list.
 */
#include "game/Menu.h"

#include "game/Tool.h"

Menu::Menu(int icon_, String description_, bool visible_)
    : icon(icon_), description(std::move(description_)), visible(visible_)
{
}

Menu::~Menu()
{
    for (Tool *tool : tools)
        delete tool;
}
