#pragma once
// What the legacy reader knows of the elements, as constant tables of the save layer: the element table
// stands above it, in the simulation. tests/sim checks them against the element and life tables, so
// that a changed start value there shows at once.
#include <cstddef>

namespace legacy_tables
{
// The base record's start temperature, for type bytes that name no element.
inline constexpr float baseTemperature = 273.15f;

// The start temperature of each element id, for old saves that store no temperatures.
inline constexpr float elementTemperatures[] = {
    295.15f, 295.15f, 293.15f, 295.15f, 695.15f, 295.15f, 1795.15f, 295.15f, // 0: NONE DUST WATR OIL FIRE STNE LAVA GUNP
    295.15f, 295.15f, 297.15f, 295.15f, 295.15f, 245.15f, 295.15f, 295.15f, // 8: NITR CLNE GAS PLEX GOO ICEI METL SPRK
    265.15f, 295.15f, 299.15f, 299.15f, 295.15f, 295.15f, 295.15f, 395.15f, // 16: SNOW WOOD NEUT PLUT PLNT ACID VOID WTRV
    295.15f, 293.15f, 295.15f, 295.15f, 295.15f, 295.15f, 295.15f, 1195.15f, // 24: CNCT DSTW SALT SLTW DMND BMTL BRMT PHOT
    325.15f, 295.15f, 323.15f, 295.15f, 295.15f, 70.15f, 295.15f, 365.15f, // 32: URAN WAX MWAX PSCN NSCN LNTG INSL BHOL
    279.15f, 295.15f, 340.15f, 295.15f, 295.15f, 295.15f, 295.15f, 295.15f, // 40: WHOL RBDM LRBD NTCT SAND GLAS PTCT BGLA
    9273.15f, 10273.15f, 295.15f, 35.0f, 297.15f, 295.15f, 295.15f, 309.75f, // 48: THDR PLSM ETRD NICE NBLE BTRY LCRY STKM
    295.15f, 615.15f, 295.15f, 295.15f, 80.0f, 295.15f, 295.15f, 295.15f, // 56: SWCH SMKE DESL COAL LO2 O2 INWR YEST
    295.15f, 295.15f, 315.15f, 295.15f, 0.0f, 295.15f, 295.15f, 295.15f, // 64: DYST THRM GLOW BRCK HFLM FIRW FUSE FSEP
    295.15f, 295.15f, 295.15f, 295.15f, 295.15f, 299.15f, 9000.0f, 277.15f, // 72: AMTR BCOL PCLN HSWC IRON MORT LIFE DLAY
    295.15f, 172.65f, 293.15f, 295.15f, 295.15f, 295.15f, 295.15f, 295.15f, // 80: CO2 DRIC CBNW STOR PVOD CONV CAUS LIGH
    295.15f, 295.15f, 295.15f, 243.15f, 243.15f, 295.15f, 373.0f, 293.15f, // 88: TESC DEST SPNG RIME FOG BCLN LOVE DEUT
    295.15f, 273.15f, 295.15f, 273.15f, 253.15f, 120.0f, 295.15f, 295.15f, // 96: WARP PUMP FWRK PIPE FRZZ FRZW GRAV BIZR
    95.149994f, 595.15f, 295.15f, 293.15f, 140.0f, 295.15f, 295.15f, 293.15f, // 104: BIZRG BIZRS INST ISOZ ISZS PRTI PRTO PSTE
    293.15f, 295.15f, 295.15f, 295.15f, 295.15f, 295.15f, 295.15f, 295.15f, // 112: PSTS ANAR VINE INVIS 116 SPAWN2 SPAWN SHLD1
    295.15f, 295.15f, 295.15f, 373.0f, 295.15f, 295.15f, 295.15f, 295.15f, // 120: SHLD2 SHLD3 SHLD4 LOLZ WIFI FILT ARAY BRAY
    309.75f, 293.15f, 295.15f, 295.15f, 295.15f, 295.15f, 295.15f, 295.15f, // 128: STKM2 BOMB C5 SING QRTZ PQRT EMP BREC
    495.15f, 295.15f, 295.15f, 295.15f, 295.15f, 297.15f, 293.15f, 0.0f, // 136: ELEC ACEL DCEL BANG IGNT BOYL GEL TRON
    295.15f, 293.15f, 9000.0f, 773.15f, 295.15f, 293.15f, 295.15f, 295.15f, // 144: TTAN EXOT 146 EMBR H2 SOAP NBHL NWHL
    295.15f, 295.15f, 273.15f, 295.15f, 295.15f, 293.15f, 309.75f, 293.15f, // 152: MERC PBCN GPMP CLST WIRE GBMB FIGH FRAY
    293.15f, 273.15f, 295.15f, 293.15f, 295.15f, 273.15f, 273.15f, 295.15f, // 160: RPEL PPIP DTEC DMG TSNS VIBR BVBR CRAY
    283.15f, 295.15f, 295.15f, 295.15f, 277.15f, 295.15f, 345.15f, 295.15f, // 168: PSTN FRME GOLD TUNG PSNS PROT VIRS VRSS
    795.15f, 295.15f, 295.15f, 295.15f, 295.15f, 295.15f, 388.15f, 295.15f, // 176: VRSG GRVT DRAY CRMC HEAC SAWD POLO RFRG
    295.15f, 277.15f, 295.15f, 295.15f, 325.15f, 293.15f, 273.15f, 245.15f, // 184: RFGL LSNS LDTC GASEOUS RWASTE LIQUID GAMMA SOLID
};
inline constexpr size_t elementCount = sizeof(elementTemperatures) / sizeof(elementTemperatures[0]);

// Old saves stored life type t as its own element id; 141 was never one of them.
inline constexpr int lifeIds[] = {
    78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 134, 135, 136, 137, 138, 139, 140, 142, 143, 144, 145, 146,
};
inline constexpr size_t lifeTypeCount = sizeof(lifeIds) / sizeof(lifeIds[0]);
// The number of states of life type t: 2 for a plain alive-or-dead rule.
inline constexpr int lifeStates[lifeTypeCount] = {
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 3, 6, 3, 3,
};
}
