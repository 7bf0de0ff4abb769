#include "sim/Element.h"
#include "sim/elements/Element_NONE.h"
#include "sim/elements/Element_DUST.h"
#include "sim/elements/Element_WATR.h"
#include "sim/elements/Element_OIL.h"
#include "sim/elements/Element_FIRE.h"
#include "sim/elements/Element_STNE.h"
#include "sim/elements/Element_LAVA.h"
#include "sim/elements/Element_GUNP.h"
#include "sim/elements/Element_NITR.h"
#include "sim/elements/Element_CLNE.h"
#include "sim/elements/Element_GAS.h"
#include "sim/elements/Element_PLEX.h"
#include "sim/elements/Element_GOO.h"
#include "sim/elements/Element_ICEI.h"
#include "sim/elements/Element_METL.h"
#include "sim/elements/Element_SPRK.h"
#include "sim/elements/Element_SNOW.h"
#include "sim/elements/Element_WOOD.h"
#include "sim/elements/Element_NEUT.h"
#include "sim/elements/Element_PLUT.h"
#include "sim/elements/Element_PLNT.h"
#include "sim/elements/Element_ACID.h"
#include "sim/elements/Element_VOID.h"
#include "sim/elements/Element_WTRV.h"
#include "sim/elements/Element_CNCT.h"
#include "sim/elements/Element_DSTW.h"
#include "sim/elements/Element_SALT.h"
#include "sim/elements/Element_SLTW.h"
#include "sim/elements/Element_DMND.h"
#include "sim/elements/Element_BMTL.h"
#include "sim/elements/Element_BRMT.h"
#include "sim/elements/Element_PHOT.h"
#include "sim/elements/Element_URAN.h"
#include "sim/elements/Element_WAX.h"
#include "sim/elements/Element_MWAX.h"
#include "sim/elements/Element_PSCN.h"
#include "sim/elements/Element_NSCN.h"
#include "sim/elements/Element_LNTG.h"
#include "sim/elements/Element_INSL.h"
#include "sim/elements/Element_BHOL.h"
#include "sim/elements/Element_WHOL.h"
#include "sim/elements/Element_RBDM.h"
#include "sim/elements/Element_LRBD.h"
#include "sim/elements/Element_NTCT.h"
#include "sim/elements/Element_SAND.h"
#include "sim/elements/Element_GLAS.h"
#include "sim/elements/Element_PTCT.h"
#include "sim/elements/Element_BGLA.h"
#include "sim/elements/Element_THDR.h"
#include "sim/elements/Element_PLSM.h"
#include "sim/elements/Element_ETRD.h"
#include "sim/elements/Element_NICE.h"
#include "sim/elements/Element_NBLE.h"
#include "sim/elements/Element_BTRY.h"
#include "sim/elements/Element_LCRY.h"
#include "sim/elements/Element_STKM.h"
#include "sim/elements/Element_SWCH.h"
#include "sim/elements/Element_SMKE.h"
#include "sim/elements/Element_DESL.h"
#include "sim/elements/Element_COAL.h"
#include "sim/elements/Element_LO2.h"
#include "sim/elements/Element_O2.h"
#include "sim/elements/Element_INWR.h"
#include "sim/elements/Element_YEST.h"
#include "sim/elements/Element_DYST.h"
#include "sim/elements/Element_THRM.h"
#include "sim/elements/Element_GLOW.h"
#include "sim/elements/Element_BRCK.h"
#include "sim/elements/Element_CFLM.h"
#include "sim/elements/Element_FIRW.h"
#include "sim/elements/Element_FUSE.h"
#include "sim/elements/Element_FSEP.h"
#include "sim/elements/Element_AMTR.h"
#include "sim/elements/Element_BCOL.h"
#include "sim/elements/Element_PCLN.h"
#include "sim/elements/Element_HSWC.h"
#include "sim/elements/Element_IRON.h"
#include "sim/elements/Element_MORT.h"
#include "sim/elements/Element_LIFE.h"
#include "sim/elements/Element_DLAY.h"
#include "sim/elements/Element_CO2.h"
#include "sim/elements/Element_DRIC.h"
#include "sim/elements/Element_CBNW.h"
#include "sim/elements/Element_STOR.h"
#include "sim/elements/Element_PVOD.h"
#include "sim/elements/Element_CONV.h"
#include "sim/elements/Element_CAUS.h"
#include "sim/elements/Element_LIGH.h"
#include "sim/elements/Element_TESC.h"
#include "sim/elements/Element_DEST.h"
#include "sim/elements/Element_SPNG.h"
#include "sim/elements/Element_RIME.h"
#include "sim/elements/Element_FOG.h"
#include "sim/elements/Element_BCLN.h"
#include "sim/elements/Element_LOVE.h"
#include "sim/elements/Element_DEUT.h"
#include "sim/elements/Element_WARP.h"
#include "sim/elements/Element_PUMP.h"
#include "sim/elements/Element_FWRK.h"
#include "sim/elements/Element_PIPE.h"
#include "sim/elements/Element_FRZZ.h"
#include "sim/elements/Element_FRZW.h"
#include "sim/elements/Element_GRAV.h"
#include "sim/elements/Element_BIZR.h"
#include "sim/elements/Element_BIZRG.h"
#include "sim/elements/Element_BIZRS.h"
#include "sim/elements/Element_INST.h"
#include "sim/elements/Element_ISOZ.h"
#include "sim/elements/Element_ISZS.h"
#include "sim/elements/Element_PRTI.h"
#include "sim/elements/Element_PRTO.h"
#include "sim/elements/Element_PSTE.h"
#include "sim/elements/Element_PSTS.h"
#include "sim/elements/Element_ANAR.h"
#include "sim/elements/Element_VINE.h"
#include "sim/elements/Element_INVIS.h"
#include "sim/elements/Element_116.h"
#include "sim/elements/Element_SPAWN2.h"
#include "sim/elements/Element_SPAWN.h"
#include "sim/elements/Element_SHLD1.h"
#include "sim/elements/Element_SHLD2.h"
#include "sim/elements/Element_SHLD3.h"
#include "sim/elements/Element_SHLD4.h"
#include "sim/elements/Element_LOLZ.h"
#include "sim/elements/Element_WIFI.h"
#include "sim/elements/Element_FILT.h"
#include "sim/elements/Element_ARAY.h"
#include "sim/elements/Element_BRAY.h"
#include "sim/elements/Element_STKM2.h"
#include "sim/elements/Element_BOMB.h"
#include "sim/elements/Element_C5.h"
#include "sim/elements/Element_SING.h"
#include "sim/elements/Element_QRTZ.h"
#include "sim/elements/Element_PQRT.h"
#include "sim/elements/Element_EMP.h"
#include "sim/elements/Element_BREC.h"
#include "sim/elements/Element_ELEC.h"
#include "sim/elements/Element_ACEL.h"
#include "sim/elements/Element_DCEL.h"
#include "sim/elements/Element_BANG.h"
#include "sim/elements/Element_IGNT.h"
#include "sim/elements/Element_BOYL.h"
#include "sim/elements/Element_GEL.h"
#include "sim/elements/Element_TRON.h"
#include "sim/elements/Element_TTAN.h"
#include "sim/elements/Element_EXOT.h"
#include "sim/elements/Element_146.h"
#include "sim/elements/Element_EMBR.h"
#include "sim/elements/Element_H2.h"
#include "sim/elements/Element_SOAP.h"
#include "sim/elements/Element_NBHL.h"
#include "sim/elements/Element_NWHL.h"
#include "sim/elements/Element_MERC.h"
#include "sim/elements/Element_PBCN.h"
#include "sim/elements/Element_GPMP.h"
#include "sim/elements/Element_CLST.h"
#include "sim/elements/Element_WIRE.h"
#include "sim/elements/Element_GBMB.h"
#include "sim/elements/Element_FIGH.h"
#include "sim/elements/Element_FRAY.h"
#include "sim/elements/Element_RPEL.h"
#include "sim/elements/Element_PPIP.h"
#include "sim/elements/Element_DTEC.h"
#include "sim/elements/Element_DMG.h"
#include "sim/elements/Element_TSNS.h"
#include "sim/elements/Element_VIBR.h"
#include "sim/elements/Element_BVBR.h"
#include "sim/elements/Element_CRAY.h"
#include "sim/elements/Element_PSTN.h"
#include "sim/elements/Element_FRME.h"
#include "sim/elements/Element_GOLD.h"
#include "sim/elements/Element_TUNG.h"
#include "sim/elements/Element_PSNS.h"
#include "sim/elements/Element_PROT.h"
#include "sim/elements/Element_VIRS.h"
#include "sim/elements/Element_VRSS.h"
#include "sim/elements/Element_VRSG.h"
#include "sim/elements/Element_GRVT.h"
#include "sim/elements/Element_DRAY.h"
#include "sim/elements/Element_CRMC.h"
#include "sim/elements/Element_HEAC.h"
#include "sim/elements/Element_SAWD.h"
#include "sim/elements/Element_POLO.h"
#include "sim/elements/Element_RFRG.h"
#include "sim/elements/Element_RFGL.h"
#include "sim/elements/Element_LSNS.h"
#include "sim/elements/Element_LDTC.h"
#include "sim/elements/Element_GASEOUS.h"
#include "sim/elements/Element_RWASTE.h"
#include "sim/elements/Element_LIQUID.h"
#include "sim/elements/Element_GAMMA.h"
#include "sim/elements/Element_SOLID.h"

std::vector<Element> BuildElementTable()
{
    std::vector<Element> table;
    table.reserve(PT_BUILTIN_COUNT);
    // Constructed in id order; only the base record of each class is kept.
    table.push_back(Element_NONE());
    table.push_back(Element_DUST());
    table.push_back(Element_WATR());
    table.push_back(Element_OIL());
    table.push_back(Element_FIRE());
    table.push_back(Element_STNE());
    table.push_back(Element_LAVA());
    table.push_back(Element_GUNP());
    table.push_back(Element_NITR());
    table.push_back(Element_CLNE());
    table.push_back(Element_GAS());
    table.push_back(Element_PLEX());
    table.push_back(Element_GOO());
    table.push_back(Element_ICEI());
    table.push_back(Element_METL());
    table.push_back(Element_SPRK());
    table.push_back(Element_SNOW());
    table.push_back(Element_WOOD());
    table.push_back(Element_NEUT());
    table.push_back(Element_PLUT());
    table.push_back(Element_PLNT());
    table.push_back(Element_ACID());
    table.push_back(Element_VOID());
    table.push_back(Element_WTRV());
    table.push_back(Element_CNCT());
    table.push_back(Element_DSTW());
    table.push_back(Element_SALT());
    table.push_back(Element_SLTW());
    table.push_back(Element_DMND());
    table.push_back(Element_BMTL());
    table.push_back(Element_BRMT());
    table.push_back(Element_PHOT());
    table.push_back(Element_URAN());
    table.push_back(Element_WAX());
    table.push_back(Element_MWAX());
    table.push_back(Element_PSCN());
    table.push_back(Element_NSCN());
    table.push_back(Element_LNTG());
    table.push_back(Element_INSL());
    table.push_back(Element_BHOL());
    table.push_back(Element_WHOL());
    table.push_back(Element_RBDM());
    table.push_back(Element_LRBD());
    table.push_back(Element_NTCT());
    table.push_back(Element_SAND());
    table.push_back(Element_GLAS());
    table.push_back(Element_PTCT());
    table.push_back(Element_BGLA());
    table.push_back(Element_THDR());
    table.push_back(Element_PLSM());
    table.push_back(Element_ETRD());
    table.push_back(Element_NICE());
    table.push_back(Element_NBLE());
    table.push_back(Element_BTRY());
    table.push_back(Element_LCRY());
    table.push_back(Element_STKM());
    table.push_back(Element_SWCH());
    table.push_back(Element_SMKE());
    table.push_back(Element_DESL());
    table.push_back(Element_COAL());
    table.push_back(Element_LO2());
    table.push_back(Element_O2());
    table.push_back(Element_INWR());
    table.push_back(Element_YEST());
    table.push_back(Element_DYST());
    table.push_back(Element_THRM());
    table.push_back(Element_GLOW());
    table.push_back(Element_BRCK());
    table.push_back(Element_CFLM());
    table.push_back(Element_FIRW());
    table.push_back(Element_FUSE());
    table.push_back(Element_FSEP());
    table.push_back(Element_AMTR());
    table.push_back(Element_BCOL());
    table.push_back(Element_PCLN());
    table.push_back(Element_HSWC());
    table.push_back(Element_IRON());
    table.push_back(Element_MORT());
    table.push_back(Element_LIFE());
    table.push_back(Element_DLAY());
    table.push_back(Element_CO2());
    table.push_back(Element_DRIC());
    table.push_back(Element_CBNW());
    table.push_back(Element_STOR());
    table.push_back(Element_PVOD());
    table.push_back(Element_CONV());
    table.push_back(Element_CAUS());
    table.push_back(Element_LIGH());
    table.push_back(Element_TESC());
    table.push_back(Element_DEST());
    table.push_back(Element_SPNG());
    table.push_back(Element_RIME());
    table.push_back(Element_FOG());
    table.push_back(Element_BCLN());
    table.push_back(Element_LOVE());
    table.push_back(Element_DEUT());
    table.push_back(Element_WARP());
    table.push_back(Element_PUMP());
    table.push_back(Element_FWRK());
    table.push_back(Element_PIPE());
    table.push_back(Element_FRZZ());
    table.push_back(Element_FRZW());
    table.push_back(Element_GRAV());
    table.push_back(Element_BIZR());
    table.push_back(Element_BIZRG());
    table.push_back(Element_BIZRS());
    table.push_back(Element_INST());
    table.push_back(Element_ISOZ());
    table.push_back(Element_ISZS());
    table.push_back(Element_PRTI());
    table.push_back(Element_PRTO());
    table.push_back(Element_PSTE());
    table.push_back(Element_PSTS());
    table.push_back(Element_ANAR());
    table.push_back(Element_VINE());
    table.push_back(Element_INVIS());
    table.push_back(Element_116());
    table.push_back(Element_SPAWN2());
    table.push_back(Element_SPAWN());
    table.push_back(Element_SHLD1());
    table.push_back(Element_SHLD2());
    table.push_back(Element_SHLD3());
    table.push_back(Element_SHLD4());
    table.push_back(Element_LOLZ());
    table.push_back(Element_WIFI());
    table.push_back(Element_FILT());
    table.push_back(Element_ARAY());
    table.push_back(Element_BRAY());
    table.push_back(Element_STKM2());
    table.push_back(Element_BOMB());
    table.push_back(Element_C5());
    table.push_back(Element_SING());
    table.push_back(Element_QRTZ());
    table.push_back(Element_PQRT());
    table.push_back(Element_EMP());
    table.push_back(Element_BREC());
    table.push_back(Element_ELEC());
    table.push_back(Element_ACEL());
    table.push_back(Element_DCEL());
    table.push_back(Element_BANG());
    table.push_back(Element_IGNT());
    table.push_back(Element_BOYL());
    table.push_back(Element_GEL());
    table.push_back(Element_TRON());
    table.push_back(Element_TTAN());
    table.push_back(Element_EXOT());
    table.push_back(Element_146());
    table.push_back(Element_EMBR());
    table.push_back(Element_H2());
    table.push_back(Element_SOAP());
    table.push_back(Element_NBHL());
    table.push_back(Element_NWHL());
    table.push_back(Element_MERC());
    table.push_back(Element_PBCN());
    table.push_back(Element_GPMP());
    table.push_back(Element_CLST());
    table.push_back(Element_WIRE());
    table.push_back(Element_GBMB());
    table.push_back(Element_FIGH());
    table.push_back(Element_FRAY());
    table.push_back(Element_RPEL());
    table.push_back(Element_PPIP());
    table.push_back(Element_DTEC());
    table.push_back(Element_DMG());
    table.push_back(Element_TSNS());
    table.push_back(Element_VIBR());
    table.push_back(Element_BVBR());
    table.push_back(Element_CRAY());
    table.push_back(Element_PSTN());
    table.push_back(Element_FRME());
    table.push_back(Element_GOLD());
    table.push_back(Element_TUNG());
    table.push_back(Element_PSNS());
    table.push_back(Element_PROT());
    table.push_back(Element_VIRS());
    table.push_back(Element_VRSS());
    table.push_back(Element_VRSG());
    table.push_back(Element_GRVT());
    table.push_back(Element_DRAY());
    table.push_back(Element_CRMC());
    table.push_back(Element_HEAC());
    table.push_back(Element_SAWD());
    table.push_back(Element_POLO());
    table.push_back(Element_RFRG());
    table.push_back(Element_RFGL());
    table.push_back(Element_LSNS());
    table.push_back(Element_LDTC());
    table.push_back(Element_GASEOUS());
    table.push_back(Element_RWASTE());
    table.push_back(Element_LIQUID());
    table.push_back(Element_GAMMA());
    table.push_back(Element_SOLID());
    return table;
}
