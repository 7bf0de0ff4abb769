#pragma once
// Shared by the element record tests: the built-in table, every numeric field of a record by name, the
// helpers that write an expected record, and the check that a whole record holds, field by field, what a
// test expects of it.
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

// Every numeric field of `actual` against the value in `changes`, or failing that the one `base` gives.
template <class Base>
void ExpectFields(const Element &actual, std::span<const FieldValue> changes, Base base)
{
    ExpectNamesKnownOnce(changes);
    for (const Field &f : fields)
    {
        double expected = 0;
        bool haveBase = base(f, expected);
        if (const FieldValue *change = FindValue(changes, f.name))
            expected = change->value;
        else if (!haveBase)
            continue;
        // The values again in the message, which prints them in full: colours and property masks are too
        // wide for the comparison's own short form.
        EXPECT_EQ(f.get(actual), expected)
            << "field " << f.name << " of " << actual.Identifier << ": " << f.get(actual) << " where " << expected
            << " was expected";
    }
}
} // namespace detail

// Every numeric field of `actual` holds what it holds in `base`, except those `changes` names, which hold the
// value given there.
inline void ExpectRecordFields(const Element &actual, const Element &base, std::span<const FieldValue> changes = {})
{
    detail::ExpectFields(actual, changes, [&base](const Field &f, double &value) {
        value = f.get(base);
        return true;
    });
}

// The same against a base written out value by value, which must list every field.
inline void ExpectRecordFields(const Element &actual, std::span<const FieldValue> base,
                               std::span<const FieldValue> changes)
{
    detail::ExpectNamesKnownOnce(base);
    detail::ExpectFields(actual, changes, [base](const Field &f, double &value) {
        const FieldValue *listed = detail::FindValue(base, f.name);
        if (!listed)
        {
            ADD_FAILURE() << "no base default listed for " << f.name;
            return false;
        }
        value = listed->value;
        return true;
    });
}

// An expected record: the base record with the values an element sets written over it by `expect`, so
// that every other field is checked to have kept its default.
struct RecordCase
{
    int id;
    const char *name;
    const char *description;
    void (*expect)(Element &);
};

inline void ExpectRecord(const RecordCase &c)
{
    SCOPED_TRACE(testing::Message() << "element id " << c.id);
    ASSERT_GE(c.id, 0);
    ASSERT_LT(std::size_t(c.id), Table().size());
    Element expected;
    c.expect(expected);
    const Element &actual = Table()[c.id];
    ExpectRecordFields(actual, expected);
    EXPECT_EQ(actual.Name, ByteString(c.name));
    EXPECT_TRUE(actual.Description == c.description) << "description of " << actual.Identifier;
}

// The writers of an expected record, each taking its fields in the order they stand in the record.
inline void Shown(Element &e, unsigned colour, int section, int menuVisible = 1)
{
    e.Colour = colour;
    e.MenuVisible = menuVisible;
    e.MenuSection = section;
    e.Enabled = 1;
}

inline void Motion(Element &e, float advection, float airDrag, float airLoss, float loss, float collision,
                   float gravity, float diffusion, float hotAir)
{
    e.Advection = advection;
    e.AirDrag = airDrag;
    e.AirLoss = airLoss;
    e.Loss = loss;
    e.Collision = collision;
    e.Gravity = gravity;
    e.Diffusion = diffusion;
    e.HotAir = hotAir;
}

inline void Matter(Element &e, int falldown, int flammable, int explosive, int meltable, int hardness, int weight,
                   float temperature, int heatConduct)
{
    e.Falldown = falldown;
    e.Flammable = flammable;
    e.Explosive = explosive;
    e.Meltable = meltable;
    e.Hardness = hardness;
    e.Weight = weight;
    e.Temperature = temperature;
    e.HeatConduct = (unsigned char)heatConduct;
}
} // namespace ElementRecordCheck
