/*
 * Maps the item and source letters of grid keys to places in a track's records. One table gives
 * each kind of modulation source its item types and starting values; the constructor copies the
 * values, while set and get use the types to convert or refuse an item. The two lookups on a track
 * return pointers into the record itself, or nullptr, which callers must test.
 */
#include "model/GridTrackData.h"

#include "model/ModelValues.h"

#include <cmath>

namespace
{
using FieldType = GridModSource::FieldType;
constexpr auto F = FieldType::flag;
constexpr auto W = FieldType::whole;
constexpr auto R = FieldType::real;

struct SourceLayout
{
    std::initializer_list<FieldType> types;   // items "a", "b", …
    std::initializer_list<float> initial;
};

const SourceLayout& layoutOf (GridModSource::Kind kind)
{
    // Rows stand in the order of GridModSource::Kind, since the kind is the index. Both lists of a
    // row must have the same length and at most maxFields entries, because the constructor copies
    // the values without a check.
    static const SourceLayout layouts[] = {
        { { F, W, F, W, F, F, F, F, R, W, R, R, R, R }, { 0, 0, 0, 0, 0, 0, 0, 0, 0.3f, 8, 0, 0.5f, 0, 1.0f } },
        { { F, W, F, W, R, W, R, R }, { 0, 0, 0, 0, 0.3f, 8, 0, 1.0f } },
        { { F, F, W, F, F, R, W, R, R }, { 0, 0, 0, 0, 0, 0.3f, 8, 0, 1.0f } },
        { { F, R, R, R }, { 0, 0, 0, 0.5f } },
    };
    return layouts[(int) kind];
}
} // namespace

GridModSource::GridModSource (Kind k) noexcept : kind (k)
{
    const auto& layout = layoutOf (k);
    size_t i = 0;
    for (float v : layout.initial)
        fields[i++] = v;
}

GridModSource::FieldType GridModSource::fieldType (Kind kind, char item) noexcept
{
    const auto& types = layoutOf (kind).types;
    const int index = item - 'a';
    return juce::isPositiveAndBelow (index, (int) types.size()) ? types.begin()[index] : FieldType::none;
}

void GridModSource::set (char item, float value) noexcept
{
    // The clamp only keeps the reference inside the array: 'z' gives 25 and lands on 13, but its
    // type is none, so nothing is written.
    auto& field = fields[(size_t) juce::jlimit (0, maxFields - 1, item - 'a')];

    switch (fieldType (kind, item))
    {
        case FieldType::flag:  field = ModelValues::toFlag (value) ? 1.0f : 0.0f; break;
        case FieldType::whole: field = (float) ModelValues::toInt (value); break;
        case FieldType::real:  field = value; break;
        case FieldType::none:  break;
    }
}

float GridModSource::get (char item) const noexcept
{
    return fieldType (kind, item) == FieldType::none ? 0.0f : fields[(size_t) (item - 'a')].load();
}

int GridModSource::whole (char item) const noexcept
{
    // Every whole field is a small index or count; a damaged value lands
    // inside a range any cast can hold.
    const float v = get (item);
    // The finite test is needed because NaN would pass through the limits and casting it to int is
    // undefined. Infinities also give 0, while 3000000 gives 1000000.
    return std::isfinite (v) ? (int) juce::jlimit (-1000000.0f, 1000000.0f, v) : 0;
}

//==============================================================================
GridTrackData::GridTrackData() noexcept
{
    paramH.value = 1.0f;
    paramO.value = 0.5f;
    paramP.value = 0.5f;
    paramL.value = 0.7f;
    paramM.value = 0.3f;
}

ModulatedValue* GridTrackData::modulatedParameter (char item) noexcept
{
    switch (item)
    {
        case 'e': return &paramE;
        case 'f': return &paramF;
        case 'g': return &paramG;
        case 'x': return &paramX;
        case 'h': return &paramH;
        case 'i': return &paramI;
        case 'q': return &paramQ;
        case 'r': return &paramR;
        case 'o': return &paramO;
        case 'p': return &paramP;
        case 'k': return &paramK;
        case 'l': return &paramL;
        case 'm': return &paramM;
        case 'n': return &paramN;
        default:  return nullptr;
    }
}

GridModSource* GridTrackData::modSource (char source) noexcept
{
    switch (source)
    {
        // The distance from the first letter of a pair is the array index, so 'G' gives
        // sampleHold[1].
        case 'B': case 'C': return &lfo[(size_t) (source - 'B')];
        case 'D': case 'E': return &lfo2d[(size_t) (source - 'D')];
        case 'F': case 'G': return &sampleHold[(size_t) (source - 'F')];
        case 'H': case 'I': return &envelope[(size_t) (source - 'H')];
        default:            return nullptr;
    }
}
