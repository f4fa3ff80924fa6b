#include "core/ParamTable.h"

// Placeholder texts until the value curves land.
namespace HostParamText
{
juce::String bankPatternText (float value, int) { return juce::String (value); }
juce::String bankText (float value, int) { return juce::String (value); }
juce::String chainPatternText (float value, int) { return juce::String (value); }
juce::String clockSpeedText (float value, int) { return juce::String (value); }
juce::String clockTypeText (float value, int) { return juce::String (value); }
juce::String compAttackText (float value, int) { return juce::String (value); }
juce::String compRatioText (float value, int) { return juce::String (value); }
juce::String compReleaseText (float value, int) { return juce::String (value); }
juce::String compThresholdText (float value, int) { return juce::String (value); }
juce::String countFromOneText (float value, int) { return juce::String (value); }
juce::String delayTimeText (float value, int) { return juce::String (value); }
juce::String duckReleaseText (float value, int) { return juce::String (value); }
juce::String eqFreqText (float value, int) { return juce::String (value); }
juce::String eqGainText (float value, int) { return juce::String (value); }
juce::String eqLowFreqText (float value, int) { return juce::String (value); }
juce::String feedbackText (float value, int) { return juce::String (value); }
juce::String gainDbText (float value, int) { return juce::String (value); }
juce::String highPassText (float value, int) { return juce::String (value); }
juce::String hundredScaleText (float value, int) { return juce::String (value); }
juce::String limiterGainText (float value, int) { return juce::String (value); }
juce::String limiterReleaseText (float value, int) { return juce::String (value); }
juce::String limiterThresholdText (float value, int) { return juce::String (value); }
juce::String lowPassText (float value, int) { return juce::String (value); }
juce::String masterVolumeText (float value, int) { return juce::String (value); }
juce::String mixPercentText (float value, int) { return juce::String (value); }
juce::String modRateText (float value, int) { return juce::String (value); }
juce::String onOffText (float value, int) { return juce::String (value); }
juce::String percentText (float value, int) { return juce::String (value); }
juce::String preDelayText (float value, int) { return juce::String (value); }
juce::String repeatText (float value, int) { return juce::String (value); }
juce::String stepIncrementText (float value, int) { return juce::String (value); }
juce::String syncTimeText (float value, int) { return juce::String (value); }
juce::String timeOffsetText (float value, int) { return juce::String (value); }
juce::String trackVolumeText (float value, int) { return juce::String (value); }
juce::String wholeNumberText (float value, int) { return juce::String (value); }
}
