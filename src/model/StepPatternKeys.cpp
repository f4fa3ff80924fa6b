/*
 * Builds the table behind pattern switch, clear, copy and rotation, all of it in the constructor.
 * The flat list `keys` pairs each tree key with its clear, copy and load values and a kind that
 * tells an operation how to treat it. `stepRows` lists the values that travel with a step, laid
 * out so that stepRow finds a step by arithmetic. buildIds runs last and composes key names again
 * as identifiers addressed by track, lane, slot and step. The three are filled separately, so a
 * new step value needs its own entry in each one that should know it.
 */
#include "model/StepPatternKeys.h"

#include "model/ModelKey.h"
#include "model/StepTrackData.h"

using namespace ModelLimits;
using namespace TrackParameterIndex;

namespace
{
// Knob positions are single-precision values; the tree keeps them widened.
juce::var real (float value) { return (double) value; }
juce::var whole (int value) { return value; }

struct LaneLayout
{
    float knob;                     // "_h"; NaN where the lane has no knob
    std::initializer_list<std::pair<char, juce::var>> extras;
    bool hasSecond;                 // "_b<n>" (the "_a<n>" steps hold the lane default)
    float second;
};

// NaN is unequal to everything, itself included, so the test for it has to be std::isnan. Zero
// cannot be the mark, since several lanes have a knob that rests at 0.
const float noKnob = std::numeric_limits<float>::quiet_NaN();

// Lanes "A".."K" of a track as an emptied pattern holds them.
const LaneLayout& laneLayout (int lane)
{
    // Static storage keeps the arrays behind the initializer lists alive with the table, so the
    // returned reference stays valid after the call. Row order is lane order: row 2 is lane "C".
    static const LaneLayout layouts[] = {
        { 1.0f, {}, false, 0.0f },
        { 1.0f, {}, false, 0.0f },
        { 1.0f, { { 'i', whole (0) } }, true, 0.0f },
        { noKnob, {}, true, 1.0f },
        { noKnob, {}, true, 1.0f },
        { 0.0f, { { 'i', real (0.0f) } }, false, 0.0f },
        { 0.5f, {}, false, 0.0f },
        { 1.0f, { { 'i', real (0.0f) }, { 'j', real (0.0f) }, { 'k', real (0.0f) } }, false, 0.0f },
        { 0.0f, { { 'i', real (1.0f) }, { 'j', real (0.5f) } }, false, 0.0f },
        { 0.0f, {}, false, 0.0f },
        { 0.0f, {}, false, 0.0f },
    };
    // `lane` counts from 0 here, while laneKey and laneDefault are given lane + 1. It is not
    // checked and must stay within 0..10.
    return layouts[lane];
}

// The position in `fields` decides the key: the third value of "R_B_" goes to "R_B_c". A value
// inserted in the middle would shift every later one to another key.
struct EffectUnit
{
    const char* name;
    std::initializer_list<juce::var> fields;   // "_a", "_b", …
};
} // namespace

StepPatternKeys::StepPatternKeys()
{
    // The list ends at 16 + 5 × 380 + 8 + 4 × 27 = 2032 entries, below this reservation. The
    // vector therefore never reallocates while it is filled, and the pointers that `add` returns
    // stay valid.
    keys.reserve (2052);

    // Clear and copy get the same value; a caller that needs another kind or copy value changes
    // the entry through the returned pointer. loadDefault stays void, as only track parameters are
    // loaded with it.
    const auto add = [this] (const juce::String& key, const juce::var& value)
    {
        StepPatternKey k;
        k.id = key;
        k.emptyValue = value;
        k.copyDefault = value;
        keys.push_back (std::move (k));
        return &keys.back();
    };

    // Takes three values because a clear, a copy and a switch can each fall back to a different
    // one. The kind set here sends the operations to the host parameter for the current pattern's
    // value.
    const auto addParameter = [this] (const juce::String& key, int index, float emptyValue,
                                      const juce::var& copyDefault, float loadDefault)
    {
        StepPatternKey k;
        k.id = key;
        k.kind = StepPatternKey::Kind::trackParameter;
        k.emptyValue = real (emptyValue);
        k.copyDefault = copyDefault;
        k.loadDefault = real (loadDefault);
        k.parameterIndex = index;
        keys.push_back (std::move (k));
    };

    // These keys name no track: one row of sixteen serves all tracks, so it is added once, outside
    // the track loop.
    for (int s = 0; s < numSteps; ++s)
        add ("B_G_a" + ModelKeys::stepNumber (s), whole (0));

    for (int t = 0; t < numTracks; ++t)
    {
        for (int s = 0; s < numSteps; ++s)
        {
            add (ModelKeys::stepSampleKey ('A', t, s, "slp1"), real (-1.0f));
            add (ModelKeys::stepSampleKey ('A', t, s, "slp2"), real (-1.0f));
            add (ModelKeys::stepSampleKey ('B', t, s, "a"), real (0.0f));
            add (ModelKeys::stepSampleKey ('B', t, s, "b"), real (1.0f));
            add (ModelKeys::stepSampleKey ('A', t, s, "slu"), whole (-1));
            add (ModelKeys::trackKey (t, "S_a") + ModelKeys::stepNumber (s), whole (1));
        }

        // Parameter indices advance with the track: track 2 has mute 99, solo 104, mono 94 and
        // volume 52.
        addParameter (ModelKeys::trackKey (t, "Q_a"), firstMute + t, 0.0f, whole (0), 0.0f);
        addParameter (ModelKeys::trackKey (t, "Q_b"), firstSolo + t, 0.0f, whole (0), 0.0f);
        add (ModelKeys::trackKey (t, "Q_c"), real (15.0f));
        add (ModelKeys::trackKey (t, "Q_d"), whole (1));
        add (ModelKeys::trackKey (t, "Q_e"), whole (1));
        addParameter (ModelKeys::trackKey (t, "Q_f"), firstMono + t, 1.0f, real (1.0f), 1.0f);
        // A copy from a pattern that never stored its volume takes full
        // level, while a clear and a switch into such a pattern take 0.7.
        addParameter (ModelKeys::trackVolumeKey (t), firstVolume + t, 0.7f, real (1.0f), 0.7f);

        for (int lane = 0; lane < 11; ++lane)
        {
            const auto& layout = laneLayout (lane);
            const auto key = [&] (const juce::String& tail) { return ModelKeys::laneKey (t, lane + 1, tail.toRawUTF8()); };

            add (key ("_y"), whole (0));
            if (! std::isnan (layout.knob))
                add (key ("_h"), real (layout.knob));
            for (const auto& extra : layout.extras)
                add (key (juce::String ("_") + extra.first), extra.second);

            for (int s = 0; s < numSteps; ++s)
            {
                add (key ("_a" + ModelKeys::stepNumber (s)), real (StepTrackValues::laneDefault (lane + 1)));
                if (layout.hasSecond)
                    add (key ("_b" + ModelKeys::stepNumber (s)), real (layout.second));
            }
        }

        // The flag and the track let a pattern switch hand this text to the right track's record,
        // besides writing it to the tree.
        auto* order = add (ModelKeys::fxOrderKey (t), "TB:1 2 3 4");
        order->isFxOrder = true;
        order->track = t;

        static const EffectUnit units[] = {
            { "R_A_", { whole (0), real (0.5f), real (0.5f), real (0.5f) } },
            { "R_B_", { whole (0), real (0.8728f), real (0.552f), real (0.15f), real (0.43f), real (0.5f), real (1.0f), real (0.0f) } },
            { "R_C_", { whole (0), real (1.0f), real (1.0f), real (1.0f), real (1.0f), real (0.0f), real (1.0f), real (0.0f) } },
            { "R_D_", { whole (0), real (0.0f), real (0.5f), real (1.0f), real (0.0f) } },
        };

        for (const auto& unit : units)
        {
            char field = 'a';
            for (const auto& value : unit.fields)
                add (ModelKeys::trackKey (t, (juce::String (unit.name) + field++).toRawUTF8()), value);
        }
    }

    add ("B_I_a", whole (15));
    add ("B_I_b", whole (1));
    add ("B_I_c", whole (1));
    for (int t = 0; t < numTracks; ++t)
        add (ModelKeys::trackFxSwitchKey (t), real (1.0f));

    for (int slot = 0; slot < numFxSlots; ++slot)
    {
        add (ModelKeys::fxSlotKey (slot, "a"), real (1.0f));
        add (ModelKeys::fxSlotKey (slot, "b"), whole (1))->kind = StepPatternKey::Kind::slotType;
        add (ModelKeys::fxSlotKey (slot, "k"), real (-1.0f))->kind = StepPatternKey::Kind::slotFollowsLive;

        // Each switch is followed by the knob of the same position: "c" with "g", "d" with "h".
        // buildIds pairs them the same way with 'c' + i and 'g' + i.
        for (const char item : { 'c', 'g', 'd', 'h', 'e', 'i', 'f', 'j' })
        {
            const bool isSwitch = item <= 'f';
            auto* k = add (ModelKeys::fxSlotKey (slot, juce::String::charToString (item).toRawUTF8()),
                           isSwitch ? whole (0) : real (0.5f));
            k->kind = StepPatternKey::Kind::slotFollowsLive;
            k->isSlotSwitch = isSwitch;
            // A clear writes 0 or 0.5, but a copy from a pattern without the key writes -1. The
            // key then exists in the copy, so a later switch loads that -1 and inherits nothing
            // from the pattern just left.
            k->copyDefault = isSwitch ? whole (-1) : real (-1.0f);
        }

        for (int s = 0; s < numSteps; ++s)
            add (ModelKeys::fxSlotKey (slot, "l") + ModelKeys::stepNumber (s), real (0.0f));
    }

    // Rotation rows: what a step holds, with the value of a missing key.
    stepRows.reserve ((size_t) (numTracks * numSteps * valuesPerStep));

    // Each step must push exactly valuesPerStep rows, here 7 + 11 lanes + 1 = 19, with tracks
    // outside and steps inside. One row more or less would shift every later step that stepRow
    // looks up.
    for (int t = 0; t < numTracks; ++t)
        for (int s = 0; s < numSteps; ++s)
        {
            const auto n = ModelKeys::stepNumber (s);
            stepRows.push_back ({ ModelKeys::stepSampleKey ('A', t, s, "slp1"), real (-1.0f) });
            stepRows.push_back ({ ModelKeys::stepSampleKey ('A', t, s, "slp2"), real (-1.0f) });
            stepRows.push_back ({ ModelKeys::stepSampleKey ('B', t, s, "a"), real (0.0f) });
            stepRows.push_back ({ ModelKeys::stepSampleKey ('B', t, s, "b"), real (1.0f) });
            stepRows.push_back ({ ModelKeys::stepSampleKey ('A', t, s, "slu"), whole (-1) });
            stepRows.push_back ({ ModelKeys::trackKey (t, "S_a") + n, whole (1) });
            // The same key stands in the rows of all tracks, so rotating any single track moves
            // it.
            stepRows.push_back ({ "B_G_a" + n, whole (0) });
            for (int lane = 0; lane < 11; ++lane)
                stepRows.push_back ({ ModelKeys::laneKey (t, lane + 1, "_a") + n, real (StepTrackValues::laneDefault (lane + 1)) });
            stepRows.push_back ({ ModelKeys::laneKey (t, 3, "_b") + n, whole (0) });
        }

    buildIds();
}

void StepPatternKeys::buildIds()
{
    const auto steps = [] (const juce::String& prefix)
    {
        Steps result;
        for (int s = 0; s < numSteps; ++s)
            result[(size_t) s] = prefix + ModelKeys::stepNumber (s);
        return result;
    };

    for (int t = 0; t < numTracks; ++t)
    {
        auto& ids = tracks[(size_t) t];
        ids.volume = ModelKeys::trackVolumeKey (t);
        ids.stepOn = steps (ModelKeys::trackKey (t, "S_a"));
        ids.fxOrder = ModelKeys::fxOrderKey (t);
        // The output has an identifier but no entry in `keys`, so loops over all() pass it by.
        ids.output = ModelKeys::trackOutputKey (t);

        // Starts at 1 to match the lane numbers of laneKey; entry 0 keeps null identifiers and
        // names no property. Every lane gets all its names, even those the key list lacks, such as
        // "_h" of lane "D".
        for (int lane = 1; lane < (int) ids.lanes.size(); ++lane)
        {
            auto& l = ids.lanes[(size_t) lane];
            l.y = ModelKeys::laneKey (t, lane, "_y");
            l.h = ModelKeys::laneKey (t, lane, "_h");
            l.i = ModelKeys::laneKey (t, lane, "_i");
            l.j = ModelKeys::laneKey (t, lane, "_j");
            l.k = ModelKeys::laneKey (t, lane, "_k");
            l.a = steps (ModelKeys::laneKey (t, lane, "_a"));
            l.b = steps (ModelKeys::laneKey (t, lane, "_b"));
        }

        // The index becomes the letter, so entries 0, 1 and 5 are the mute, solo and mono keys
        // that `keys` treats as parameters.
        for (size_t i = 0; i < ids.settings.size(); ++i)
            ids.settings[i] = ModelKeys::trackKey (t, (juce::String ("Q_") + (char) ('a' + i)).toRawUTF8());

        // Unit 1, field 2 gives "R_B_c". All units get eight names, though "R_A_" has values only
        // for "a" to "d".
        for (size_t unit = 0; unit < ids.effects.size(); ++unit)
            for (size_t field = 0; field < ids.effects[unit].size(); ++field)
                ids.effects[unit][field] = ModelKeys::trackKey (t, (juce::String ("R_") + (char) ('A' + unit) + "_"
                                                                    + (char) ('a' + field)).toRawUTF8());

        trackFxSwitches[(size_t) t] = ModelKeys::trackFxSwitchKey (t);
    }

    for (int k = 0; k < numFxSlots; ++k)
    {
        auto& ids = slots[(size_t) k];
        const auto item = [k] (char c) { return juce::Identifier (ModelKeys::fxSlotKey (k, juce::String::charToString (c).toRawUTF8())); };
        ids.type = item ('b');
        ids.mix = item ('k');
        for (size_t i = 0; i < 4; ++i)
        {
            ids.switches[i] = item ((char) ('c' + i));
            ids.knobs[i] = item ((char) ('g' + i));
        }
        ids.steps = steps (ModelKeys::fxSlotKey (k, "l"));
    }

    for (int p = 0; p < numPatterns; ++p)
        patternTypes[(size_t) p] = ModelKeys::patternTreeType (p);
}

// Returns the first of valuesPerStep consecutive rows: track 1, step 2 starts at (16 + 2) × 19 =
// 342. Neither argument is checked, so the caller keeps both in range.
const StepPatternKeys::StepRow* StepPatternKeys::stepRow (int track, int step) const noexcept
{
    return stepRows.data() + (size_t) ((track * numSteps + step) * valuesPerStep);
}
