#pragma once
// What a sign shows depends on the field under it, so it is worked out here rather than in the plain
// record the save format keeps.
#include "core/String.h"

struct Sign;
class Simulation;

// The text to show: a readout ("{p}", "{aheat}", "{t}") computed from the field now, a link's display
// text, or the sign's text itself.
String DisplayText(const Sign &sign, const Simulation &sim);
