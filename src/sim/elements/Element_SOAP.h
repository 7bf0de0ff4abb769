#pragma once
#include "sim/Element.h"

class Element_SOAP : public Element
{
public:
    Element_SOAP();

    // Unlinks SOAP particle i from its bubble chain (the partners' reciprocal flags are cleared) and sets
    // its ctype to 0. Called before a SOAP particle is removed, changed or replaced.
    static void Detach(Simulation *sim, int i);
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
