// The movement rules: the move table built from the element records, the per-move evaluation with its
// live overrides, and the walls that stop particle types.
#include <cstring>
#include <vector>
#include "sim/Simulation.h"

void Simulation::BuildCanMoveTable()
{
    auto props = [this](int t) { return elements[t].Properties; };
    auto weight = [this](int t) { return elements[t].Weight; };
    auto rules = [this](int t) -> const ElementMoveRules & { return elements[t].Move; };
    auto isCode = [](int code) { return code >= 0 && code <= 3; };
    auto isId = [](int t) { return t >= 0 && t < PT_NUM; };

    // The passes run in the order ElementMoveRules lists its rules (sim/Element.h): each writes over the
    // ones before, and scripts rebuild the table after changing properties, so the order is the behaviour.
    std::memset(can_move[0], 0, sizeof(can_move[0]));
    for (int t = 1; t < PT_NUM; t++)
    {
        signed char start = isCode(rules(t).StartCode) ? rules(t).StartCode : 1;
        can_move[t][0] = 1;
        std::memset(&can_move[t][1], start, sizeof(can_move[t]) - 1);
    }

    // The common rules of state and weight, with the elements' own rules at their places among them.
    for (int t = 1; t < PT_NUM; t++)
    {
        const ElementMoveRules &mover = rules(t);
        for (int o = 1; o < PT_NUM; o++)
        {
            signed char &entry = can_move[t][o];
            if ((props(o) & TYPE_SOLID) || weight(t) <= weight(o) || rules(o).BlocksLikeSolid)
                entry = 0;
            if (props(o) & mover.PassesProperties)
                entry = 2;
            if (props(o) & mover.DisplacesProperties)
                entry = 1;
            for (int passed : mover.PassesThrough)
                if (passed == o)
                    entry = 2;
            if (props(t) & rules(o).RefusesProperties)
                entry = 0;
            if ((props(t) & TYPE_ENERGY) && (props(o) & TYPE_ENERGY))
                entry = 2;
            if (props(t) & TYPE_SOLID)
                entry = 0;
        }
    }

    // Rows set whole: the walkers and those that stay.
    for (int t = 1; t < PT_NUM; t++)
    {
        if (!rules(t).WalksWhereOpen && !rules(t).Stays)
            continue;
        for (int o = 0; o < PT_NUM; o++)
        {
            bool open = o == 0 || rules(o).OpenToCreatures || (props(o) & (TYPE_LIQUID | TYPE_GAS));
            can_move[t][o] = rules(t).Stays ? 0 : (open ? 2 : 0);
        }
    }

    // The column pass, row by row in id order. The occupants with a code of their own and the rows it clears
    // are gathered first; a cleared row loses its entry against each id when the pass reaches that id, so
    // of the column codes it keeps those written at its own turn for ids below its own.
    std::vector<int> columns, clearedRows, propertyColumns;
    for (int o = 0; o < PT_NUM; o++)
    {
        if (isCode(rules(o).IntoCode))
            columns.push_back(o);
        if (rules(o).ClearedByColumnPass)
            clearedRows.push_back(o);
        if (rules(o).IntoByProperties && isCode(rules(o).IntoByPropertiesCode))
            propertyColumns.push_back(o);
    }
    for (int t = 1; t < PT_NUM; t++)
    {
        for (int o : columns)
            can_move[t][o] = rules(o).IntoCode;
        for (int cleared : clearedRows)
            can_move[cleared][t] = 0;
        for (int o : propertyColumns)
            if (props(t) & rules(o).IntoByProperties)
                can_move[t][o] = rules(o).IntoByPropertiesCode;
    }

    // The movers' last word.
    for (int t = 1; t < PT_NUM; t++)
    {
        const ElementMoveRules &mover = rules(t);
        if (isCode(mover.IntoAllCode))
        {
            for (int o = 0; o < PT_NUM; o++)
            {
                bool excepted = false;
                for (int kept : mover.IntoAllExcept)
                    excepted = excepted || kept == o;
                if (!excepted)
                    can_move[t][o] = mover.IntoAllCode;
            }
        }
        for (const ElementMoveRules::Entry &e : mover.Overrides)
            if (isId(e.other) && isCode(e.code))
                can_move[t][e.other] = e.code;
    }
}

int Simulation::EvaluateMove(int pt, int nx, int ny, unsigned *rr, int i)
{
    if (nx < 0 || ny < 0 || nx >= XRES || ny >= YRES)
        return 0;
    return EvaluateMoveInField(pt, nx, ny, rr, i);
}

int Simulation::EvaluateMoveInField(int pt, int nx, int ny, unsigned *rr, int i)
{
    unsigned r = (unsigned)pmap[ny][nx];
    if (r)
        r = (r & ~(unsigned)PMAPMASK) | ((unsigned)parts[ID((int)r)].type & PMAPMASK);
    if (rr)
        *rr = r;
    if (pt < 0 || pt >= PT_NUM)
        return 0;

    int rt = TYP((int)r);
    int ri = ID((int)r);
    int result = can_move[pt][rt];

    // A solid still bonded in place (bond counter below 1000) does not take part in the weight rule.
    // A mover that does not exist yet (i = -1, particle creation) is not held.
    bool moverHeld = i >= 0 && i < MAX_PARTICLES && (elements[pt].Properties & TYPE_SOLID) && parts[i].tmp2 < 1000;
    bool occupantHeld = rt && (elements[rt].Properties & TYPE_SOLID) && parts[ri].tmp2 < 1000;

    if (pt == PT_NEUT && r && parts[ri].ctype == PT_GOLD)
    {
        bool passes = !moverHeld && elements[PT_NEUT].Weight > elements[rt].Weight && !occupantHeld && rt != PT_CNCT;
        result = passes ? 1 : 0;
    }
    else if (!moverHeld && pt != PT_CNCT && elements[pt].Weight > elements[rt].Weight && !occupantHeld)
    {
        if (rt != PT_CNCT)
            result = 1;
        else if (result == 3)
            result = 1;
    }
    else if (result == 3)
    {
        const Particle &occupant = parts[ri];
        auto voidRule = [&]() {
            if (occupant.ctype == 0)
                return 1;
            return ((pt == occupant.ctype) != bool(occupant.tmp & 1)) ? 1 : 0;
        };
        switch (rt)
        {
        case PT_SWCH:
            if (pt == PT_TRON)
                return occupant.life >= 10 ? 2 : 0;
            break;
        case PT_VOID:
            result = voidRule();
            break;
        case PT_PVOD:
            result = occupant.life == 10 ? voidRule() : 0;
            break;
        case PT_LCRY:
            if (pt == PT_PHOT)
                result = occupant.life > 5 ? 2 : 0;
            break;
        case PT_GPMP:
            if (pt == PT_PHOT)
                result = occupant.life < 10 ? 2 : 0;
            break;
        case PT_INVIS:
        {
            float limit = occupant.tmp > 0 ? (float)occupant.tmp : 4.0f;
            float p = pressure[ny / CELL][nx / CELL];
            result = (p > limit || p < -limit) ? 2 : 0;
            break;
        }
        default:
            result = 1;
        }
    }

    int wall = wallMap[ny / CELL][nx / CELL];
    if (!wall)
        return result;
    if (WallStopsType(nx, ny, pt))
        return 0;
    if (wall != WL_EHOLE || elecMap[ny / CELL][nx / CELL] || moverHeld)
        return result;
    return occupantHeld ? result : 2;
}

bool Simulation::WallStopsType(int x, int y, int type)
{
    int cx = x / CELL, cy = y / CELL;
    // A pixel outside the grid has no wall to pass: refuse it.
    if (cx < 0 || cy < 0 || cx >= CELL_COLUMNS || cy >= CELL_ROWS)
        return true;
    int props = (type >= 0 && type < PT_NUM) ? elements[type].Properties : 0;
    switch (wallMap[cy][cx])
    {
    case WL_CNDTW:
    case WL_WALL:
    case WL_AIR:
        return true;
    case WL_EWALL:
        return elecMap[cy][cx] == 0;
    case WL_LIQD:
        return !(props & TYPE_LIQUID);
    case WL_POWDR:
        return !(props & TYPE_PART);
    case WL_GAS:
        return !(props & TYPE_GAS);
    case WL_ENRGY:
        return !(props & TYPE_ENERGY);
    default:
        return false;
    }
}
