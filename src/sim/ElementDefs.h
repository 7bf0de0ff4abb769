#pragma once
#include "records/ElementIds.h"
#include "records/Particle.h"
#include "sim/SimulationConfig.h"

// Property bits of Element::Properties; the script interface exports these names and values.
constexpr int TYPE_PART = 0x1;
constexpr int TYPE_LIQUID = 0x2;
constexpr int TYPE_SOLID = 0x4;
constexpr int TYPE_GAS = 0x8;
constexpr int TYPE_ENERGY = 0x10;
constexpr int PROP_CONDUCTS = 0x20;
constexpr int PROP_BLACK = 0x40;
constexpr int PROP_NEUTPENETRATE = 0x80;
constexpr int PROP_NEUTABSORB = 0x100;
constexpr int PROP_NEUTPASS = 0x200;
constexpr int PROP_DEADLY = 0x400;
constexpr int PROP_HOT_GLOW = 0x800;
constexpr int PROP_LIFE = 0x1000;
constexpr int PROP_RADIOACTIVE = 0x2000;
constexpr int PROP_LIFE_DEC = 0x4000;
constexpr int PROP_LIFE_KILL = 0x8000;
constexpr int PROP_LIFE_KILL_DEC = 0x10000;
constexpr int PROP_SPARKSETTLE = 0x20000;
constexpr int PROP_NOAMBHEAT = 0x40000;
constexpr int PROP_DRAWONCTYPE = 0x80000;
constexpr int PROP_NOCTYPEDRAW = 0x100000;
// No script name: lets GAMMA pass through the element.
constexpr int PROP_GAMMAPASS = 0x200000;

// Retired State field; kept so that scripts naming it still work.
constexpr int ST_NONE = 0;
constexpr int ST_SOLID = 0;
constexpr int ST_LIQUID = 0;
constexpr int ST_GAS = 0;

// Menu sections (Element::MenuSection); 16 and 17 are hidden.
constexpr int SC_WALL = 0;
constexpr int SC_ELEC = 1;
constexpr int SC_POWERED = 2;
constexpr int SC_SENSOR = 3;
constexpr int SC_FORCE = 4;
constexpr int SC_EXPLOSIVE = 5;
constexpr int SC_GAS = 6;
constexpr int SC_LIQUID = 7;
constexpr int SC_ZOZUVES = 8;
constexpr int SC_SOLIDS = 9;
constexpr int SC_NUCLEAR = 10;
constexpr int SC_SPECIAL = 11;
constexpr int SC_LIFE = 12;
constexpr int SC_TOOL = 13;
constexpr int SC_FAVORITES = 14;
constexpr int SC_DECO = 15;
constexpr int SC_CRACKER = 16;
constexpr int SC_CRACKER2 = 17;
constexpr int SC_TOTAL = 18;

// Transition target chosen by the particle loop itself.
constexpr int ST = 512;
constexpr int NT = -1;

// Renderer pixel-mode bits used by element graphics functions.
constexpr int PMODE = 0x00000FFF;
constexpr int PMODE_NONE = 0x00000000;
constexpr int PMODE_FLAT = 0x00000001;
constexpr int PMODE_BLOB = 0x00000002;
constexpr int PMODE_BLUR = 0x00000004;
constexpr int PMODE_GLOW = 0x00000008;
constexpr int PMODE_SPARK = 0x00000010;
constexpr int PMODE_FLARE = 0x00000020;
constexpr int PMODE_LFLARE = 0x00000040;
constexpr int PMODE_ADD = 0x00000080;
constexpr int PMODE_BLEND = 0x00000100;
constexpr int PSPEC_STICKMAN = 0x00000200;
constexpr int OPTIONS = 0x0000F000;
constexpr int NO_DECO = 0x00001000;
constexpr int DECO_FIRE = 0x00002000;
constexpr int FIREMODE = 0x00FF0000;
constexpr int FIRE_ADD = 0x00010000;
constexpr int FIRE_BLEND = 0x00020000;
constexpr int FIRE_FAINT = 0x00040000;
constexpr int EFFECT = int(0xFF000000u);
constexpr int EFFECT_GRAVIN = 0x01000000;
constexpr int EFFECT_GRAVOUT = 0x02000000;
constexpr int EFFECT_LINES = 0x04000000;
constexpr int EFFECT_DBGLINES = 0x08000000;
