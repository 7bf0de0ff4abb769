// The movement rules: the move table built from the element records, the per-move evaluation with its
// live overrides, and the walls that stop particle types.
#include <cstring>
#include "sim/Simulation.h"

void Simulation::BuildCanMoveTable()
{
    auto props = [this](int t) { return elements[t].Properties; };
    auto weight = [this](int t) { return elements[t].Weight; };

    std::memset(can_move[0], 0, sizeof(can_move[0]));
    for (int t = 1; t < PT_NUM; t++)
        std::memset(can_move[t], 1, sizeof(can_move[t]));
    for (int o = 1; o < PT_NUM; o++)
        can_move[PT_PHOT][o] = 2;

    for (int t = 1; t < PT_NUM; t++)
    {
        for (int o = 1; o < PT_NUM; o++)
        {
            signed char &entry = can_move[t][o];
            if ((props(o) & TYPE_SOLID) || weight(t) <= weight(o) || o == PT_GEL)
                entry = 0;
            if (t == PT_NEUT || t == PT_GAMMA)
            {
                if (props(o) & PROP_NEUTPASS)
                    entry = 2;
                if (t == PT_GAMMA && (props(o) & PROP_GAMMAPASS))
                    entry = 2;
                if (t == PT_NEUT && (props(o) & (PROP_NEUTABSORB | PROP_NEUTPENETRATE)))
                    entry = 1;
            }
            if (o == PT_NEUT && (props(t) & PROP_NEUTPENETRATE))
                entry = 0;
            if ((props(t) & TYPE_ENERGY) && (props(o) & TYPE_ENERGY))
                entry = 2;
            if (t == PT_PROT && o == PT_DEUT)
                entry = 2;
            if (props(t) & TYPE_SOLID)
                entry = 0;
        }
    }

    // The walking creatures move only through empty space, fluids, portals out and their spawn points.
    for (int o = 0; o < PT_NUM; o++)
    {
        bool open = o == 0 || o == PT_PRTO || o == PT_SPAWN2 || o == PT_SPAWN || (props(o) & (TYPE_LIQUID | TYPE_GAS));
        for (int creature : {PT_STKM, PT_STKM2, PT_FIGH})
            can_move[creature][o] = open ? 2 : 0;
        can_move[PT_SPRK][o] = 0;
    }

    for (int t = 1; t < PT_NUM; t++)
    {
        can_move[t][PT_BHOL] = 1;
        can_move[t][PT_NBHL] = 1;
        for (int o : {PT_STKM, PT_STKM2, PT_FIGH, PT_CNCT, PT_EMBR})
            can_move[t][o] = 0;
        for (int o : {PT_INVIS, PT_PVOD, PT_VOID})
            can_move[t][o] = 3;
        // Inside the loop on purpose: the EMBR row keeps what the lines above wrote only below its own id.
        can_move[PT_EMBR][t] = 0;
        if (props(t) & TYPE_ENERGY)
        {
            can_move[t][PT_VIBR] = 1;
            can_move[t][PT_BVBR] = 1;
        }
        if (props(t) & TYPE_PART)
            can_move[t][PT_SAWD] = 0;
    }

    for (int o : {PT_WATR, PT_CLNE, PT_DSTW, PT_SLTW, PT_PHOT, PT_GLAS, PT_BGLA, PT_GLOW, PT_PCLN, PT_BCLN, PT_ISOZ,
                  PT_ISZS, PT_INVIS, PT_FILT, PT_C5, PT_QRTZ, PT_PQRT, PT_H2, PT_PBCN})
        can_move[PT_PHOT][o] = 2;
    for (int o = 0; o < PT_NUM; o++)
    {
        switch (o)
        {
        case PT_VOID: case PT_DMND: case PT_INSL: case PT_PVOD: case PT_PRTI: case PT_PRTO: case PT_VIBR: case PT_BVBR:
            break;
        default:
            can_move[PT_GRVT][o] = 2;
        }
    }

    can_move[PT_GAMMA][PT_GOLD] = 2;
    can_move[PT_GAMMA][PT_CNCT] = 2;
    can_move[PT_NEUT][PT_CNCT] = 2;
    for (int o : {PT_DMND, PT_CLNE, PT_PCLN, PT_BCLN, PT_PBCN})
        can_move[PT_DEST][o] = 0;
    can_move[PT_NEUT][PT_INVIS] = 2;
    for (int o : {PT_LCRY, PT_EXOT, PT_GLOW})
        can_move[PT_ELEC][o] = 2;
    can_move[PT_PHOT][PT_LCRY] = 3;
    can_move[PT_PHOT][PT_GPMP] = 3;
    for (int o : {PT_BIZR, PT_BIZRG, PT_BIZRS})
    {
        can_move[PT_PHOT][o] = 2;
        can_move[PT_ELEC][o] = 2;
    }
    can_move[PT_BIZR][PT_FILT] = 2;
    can_move[PT_BIZRG][PT_FILT] = 2;
    can_move[PT_ANAR][PT_WHOL] = 1;
    can_move[PT_ANAR][PT_NWHL] = 1;
    can_move[PT_ELEC][PT_DEUT] = 1;
    can_move[PT_THDR][PT_THDR] = 2;
    can_move[PT_EMBR][PT_EMBR] = 2;
    can_move[PT_TRON][PT_SWCH] = 3;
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
