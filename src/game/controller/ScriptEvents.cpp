/*
 * Lets input through and does nothing else: the bool handlers return true, so the program handles
 * the event as usual, and the void ones are empty, which makes each override in a derived class
 * optional.
 */
#include "game/controller/ScriptEvents.h"

bool ScriptEvents::OnActiveToolChanged(int, Tool *) { return true; }
bool ScriptEvents::OnMouseMove(int, int, int, int) { return true; }
bool ScriptEvents::OnMouseDown(int, int, int) { return true; }
bool ScriptEvents::OnMouseUp(int, int, int, char) { return true; }
bool ScriptEvents::OnMouseWheel(int, int, int) { return true; }
bool ScriptEvents::OnKeyPress(int, int, bool, bool, bool, bool) { return true; }
bool ScriptEvents::OnKeyRelease(int, int, bool, bool, bool, bool) { return true; }
bool ScriptEvents::OnMouseTick() { return true; }
void ScriptEvents::OnTick() {}
void ScriptEvents::Init() {}
void ScriptEvents::SetWindow(ui::Window *) {}
