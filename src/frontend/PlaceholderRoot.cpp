/*
 * Draws a grey frame along the window's edge and a title in the middle, centred by its measured
 * width; both loading calls have empty bodies.
 */
#include "frontend/PlaceholderRoot.h"

#include "client/GameSave.h"
#include "client/SaveFile.h"
#include "client/SaveInfo.h"
#include "rendering/Graphics.h"

PlaceholderRoot::PlaceholderRoot() : ui::Window({ 0, 0 }, { Graphics::Width, Graphics::Height }) {}

void PlaceholderRoot::LoadSaveFile(SaveFile *) {}

void PlaceholderRoot::LoadSave(SaveInfo *) {}

void PlaceholderRoot::OnDraw()
{
    Graphics *g = Surface();
    g->DrawRect(position.x, position.y, size.x, size.y, 200, 200, 200, 255);
    const String title("Sablix");
    g->DrawText((size.x - Graphics::TextWidth(title)) / 2, size.y / 2 - 5, title, 255, 255, 255, 255);
}
