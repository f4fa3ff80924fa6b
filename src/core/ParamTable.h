#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <functional>

// 128 points of expTaper20 over 0..1, built once and shared by every
// instance. The compressor texts read the curve through it, so they follow the
// table's straight segments rather than the exact curve.
struct ParamTaperTable
{
    ParamTaperTable();

    // Clamps to 0..1; a non-finite input reads as 0.
    double operator() (double x) const noexcept;

    juce::dsp::LookupTableTransform<double> table;
};

// Value-to-text functions of the host parameters. The host calls them on any
// thread, so they only read constant tables.
namespace HostParamText
{
    juce::String bankPatternText (float value, int maximumLength);
    juce::String bankText (float value, int maximumLength);
    juce::String chainPatternText (float value, int maximumLength);
    juce::String clockSpeedText (float value, int maximumLength);
    juce::String clockTypeText (float value, int maximumLength);
    juce::String compAttackText (float value, const ParamTaperTable& taper);
    juce::String compRatioText (float value, const ParamTaperTable& taper);
    juce::String compReleaseText (float value, const ParamTaperTable& taper);
    juce::String compThresholdText (float value, int maximumLength);
    juce::String countFromOneText (float value, int maximumLength);
    juce::String delayTimeText (float value, int maximumLength);
    juce::String duckReleaseText (float value, int maximumLength);
    juce::String eqFreqText (float value, int maximumLength);
    juce::String eqGainText (float value, int maximumLength);
    juce::String eqLowFreqText (float value, int maximumLength);
    juce::String feedbackText (float value, int maximumLength);
    juce::String gainDbText (float value, int maximumLength);
    juce::String highPassText (float value, int maximumLength);
    juce::String hundredScaleText (float value, int maximumLength);
    juce::String limiterGainText (float value, int maximumLength);
    juce::String limiterReleaseText (float value, int maximumLength);
    juce::String limiterThresholdText (float value, int maximumLength);
    juce::String lowPassText (float value, int maximumLength);
    juce::String masterVolumeText (float value, int maximumLength);
    juce::String mixPercentText (float value, int maximumLength);
    juce::String modRateText (float value, int maximumLength);
    juce::String onOffText (float value, int maximumLength);
    juce::String percentText (float value, int maximumLength);
    juce::String preDelayText (float value, int maximumLength);
    juce::String repeatText (float value, int maximumLength);
    juce::String stepIncrementText (float value, int maximumLength);
    juce::String syncTimeText (float value, int maximumLength);
    juce::String timeOffsetText (float value, int maximumLength);
    juce::String trackVolumeText (float value, int maximumLength);
    juce::String wholeNumberText (float value, int maximumLength);
}

// The definitions of the 115 host parameters, indexed by parameter index.
// The IDs are what saved states and host automation refer to: never reorder.
class ParamTable
{
public:
    static constexpr int numParameters = 115;

    using ValueToText = std::function<juce::String (float, int)>;
    using PlainText = juce::String (*) (float, int);
    using TaperedText = juce::String (*) (float, const ParamTaperTable&);

    ParamTable();

    juce::String getId (int index) const { return ids[index]; }
    juce::String getName (int index) const { return names[index]; }
    juce::String getLabel (int index) const { return labels[index]; }
    juce::NormalisableRange<float> getRange (int index) const { return ranges[(size_t) index]; }
    float getDefault (int index) const { return defaults[(size_t) index]; }
    const ValueToText& getValueToText (int index) const { return valueToText[(size_t) index]; }
    bool isDiscrete (int index) const { return discreteIndices.contains (index); }
    bool isAutomatable (int index) const { return ! nonAutomatableIndices.contains (index); }

    juce::StringArray ids, names, labels;
    std::array<juce::NormalisableRange<float>, numParameters> ranges;
    std::array<float, numParameters> defaults {};
    std::array<ValueToText, numParameters> valueToText;
    juce::Array<int> nonAutomatableIndices;
    juce::Array<int> discreteIndices;

    // Each tapered text function holds its own reference to the table, so a
    // parameter that outlives this object still prints safely.
    juce::SharedResourcePointer<ParamTaperTable> taperTable;
};
