#pragma once
// Shared by the element record tests: the built-in table, every numeric field of a record by name, and
// the check that a record holds, field by field, what another record holds except where a test names a
// change.
#include <gtest/gtest.h>
#include <cstddef>
#include <cstring>
#include <span>
#include <vector>
#include "sim/Element.h"
#include "sim/ElementDefs.h"

namespace ElementRecordCheck
{
// The built-in records, built once for the whole test program.
inline const std::vector<Element> &Table()
{
    static const std::vector<Element> table = BuildElementTable();
    return table;
}

// One numeric field of a record, read as a double (exact for the float, int and byte fields alike).
struct Field
{
    const char *name;
    double (*get)(const Element &);
};

#define SABLIX_RECORD_FIELD(member) Field{#member, [](const Element &e) { return double(e.member); }}
inline const Field fields[] = {
    SABLIX_RECORD_FIELD(Colour), SABLIX_RECORD_FIELD(MenuVisible), SABLIX_RECORD_FIELD(MenuSection),
    SABLIX_RECORD_FIELD(Enabled), SABLIX_RECORD_FIELD(Advection), SABLIX_RECORD_FIELD(AirDrag),
    SABLIX_RECORD_FIELD(AirLoss), SABLIX_RECORD_FIELD(Loss), SABLIX_RECORD_FIELD(Collision),
    SABLIX_RECORD_FIELD(Gravity), SABLIX_RECORD_FIELD(Diffusion), SABLIX_RECORD_FIELD(HotAir),
    SABLIX_RECORD_FIELD(Falldown), SABLIX_RECORD_FIELD(Flammable), SABLIX_RECORD_FIELD(Explosive),
    SABLIX_RECORD_FIELD(Meltable), SABLIX_RECORD_FIELD(Hardness), SABLIX_RECORD_FIELD(PhotonReflectWavelengths),
    SABLIX_RECORD_FIELD(Weight), SABLIX_RECORD_FIELD(Temperature), SABLIX_RECORD_FIELD(HeatConduct),
    SABLIX_RECORD_FIELD(Properties), SABLIX_RECORD_FIELD(LowPressure), SABLIX_RECORD_FIELD(LowPressureTransition),
    SABLIX_RECORD_FIELD(HighPressure), SABLIX_RECORD_FIELD(HighPressureTransition),
    SABLIX_RECORD_FIELD(LowTemperature), SABLIX_RECORD_FIELD(LowTemperatureTransition),
    SABLIX_RECORD_FIELD(HighTemperature), SABLIX_RECORD_FIELD(HighTemperatureTransition),
    SABLIX_RECORD_FIELD(BoilingPoint), SABLIX_RECORD_FIELD(BoilingTransition), SABLIX_RECORD_FIELD(IonizationPoint),
    SABLIX_RECORD_FIELD(MeltingPoint), SABLIX_RECORD_FIELD(PhaseThreshold), SABLIX_RECORD_FIELD(MeltingLatentHeat),
    SABLIX_RECORD_FIELD(BoilingLatentHeat), SABLIX_RECORD_FIELD(IonizationLatentHeat),
    SABLIX_RECORD_FIELD(SpecificHeat), SABLIX_RECORD_FIELD(HeatTransferScale), SABLIX_RECORD_FIELD(BondStrength),
    SABLIX_RECORD_FIELD(BondBlocksAir), SABLIX_RECORD_FIELD(BreaksUnderPressure),
    SABLIX_RECORD_FIELD(GammaAbsorption), SABLIX_RECORD_FIELD(StateFormUpdate),
};
#undef SABLIX_RECORD_FIELD

// The value a test expects in the field of that name.
struct FieldValue
{
    const char *field;
    double value;
};

inline const Field *FindField(const char *name)
{
    for (const Field &f : fields)
        if (!std::strcmp(f.name, name))
            return &f;
    return nullptr;
}

namespace detail
{
inline const FieldValue *FindValue(std::span<const FieldValue> values, const char *name)
{
    for (const FieldValue &v : values)
        if (!std::strcmp(v.field, name))
            return &v;
    return nullptr;
}

// A misspelt field would be checked nowhere and a repeated one only once, so both fail the test.
inline void ExpectNamesKnownOnce(std::span<const FieldValue> values)
{
    for (std::size_t k = 0; k < values.size(); k++)
    {
        if (!FindField(values[k].field))
            ADD_FAILURE() << "test names an unknown field " << values[k].field;
        if (FindValue(values.first(k), values[k].field))
            ADD_FAILURE() << "test names the field " << values[k].field << " twice";
    }
}
} // namespace detail

// Every numeric field of `actual` holds what it holds in `base`, except those `changes` names, which hold the
// value given there.
inline void ExpectRecordFields(const Element &actual, const Element &base, std::span<const FieldValue> changes = {})
{
    detail::ExpectNamesKnownOnce(changes);
    for (const Field &f : fields)
    {
        const FieldValue *change = detail::FindValue(changes, f.name);
        const double expected = change ? change->value : f.get(base);
        // The values again in the message, which prints them in full: colours and property masks are too
        // wide for the comparison's own short form.
        EXPECT_EQ(f.get(actual), expected)
            << "field " << f.name << " of " << actual.Identifier << ": " << f.get(actual) << " where " << expected
            << " was expected";
    }
}
} // namespace ElementRecordCheck
