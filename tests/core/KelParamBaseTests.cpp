/*
 * Checks how a parameter set ties its table of ids, ranges and defaults to the host's parameters
 * and to the model. A small processor stands in for the real owner and logs each change handed to
 * it, beginning with the defaults sent during construction. The tests compare that log, the plain
 * values read by index and the host's normalised values with one another. Out-of-range input must
 * be clamped, while non-finite values and unknown indices must leave everything as it was.
 */
#include "core/KelParamBase.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace
{
// The smallest owner of a parameter set: it records every change that reaches
// parameterChanged, in order.
class RecordingProcessor : public juce::AudioProcessor,
                           public KelParamBase
{
public:
    // The processor base is listed first, so it is already built when its reference goes to
    // KelParamBase. initModelTrees runs in this body rather than in a base constructor because
    // only by then does a virtual call reach the override below, and only by then does the list of
    // changes exist.
    RecordingProcessor() : KelParamBase (static_cast<juce::AudioProcessor&> (*this)) { initModelTrees(); }

    void parameterChanged (const juce::String& parameterId, float newValue) override
    {
        // Each call is appended, even a repeated one, so the log shows duplicates as well as
        // order.
        changes.emplace_back (parameterId, newValue);
    }

    const juce::String getName() const override { return "Recording"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    // This override would hide the base class's other processBlock overload; the using declaration
    // keeps it visible.
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // Already holds one entry per parameter after construction, so a test that looks at later
    // changes clears it first.
    std::vector<std::pair<juce::String, float>> changes;
};
} // namespace

TEST (KelParamBase, HandsEveryDefaultToTheModelOnceInIndexOrder)
{
    RecordingProcessor processor;

    // The exact count together with the match at each index rules out a default that is missing,
    // sent twice or out of order.
    ASSERT_EQ (processor.changes.size(), (size_t) ParamTable::numParameters);
    ASSERT_EQ (processor.parameterIds.size(), ParamTable::numParameters);

    for (int i = 0; i < ParamTable::numParameters; ++i)
    {
        EXPECT_EQ (processor.changes[(size_t) i].first, processor.paramTable.getId (i)) << "index " << i;
        EXPECT_EQ (processor.changes[(size_t) i].second, processor.paramTable.getDefault (i)) << "index " << i;
        EXPECT_EQ (processor.parameterIds[i], processor.paramTable.getId (i)) << "index " << i;
    }
}

TEST (KelParamBase, PublishesOneGlobalGroupInIndexOrder)
{
    RecordingProcessor processor;
    const auto& tree = processor.getParameterTree();

    // The false asks for direct subgroups only, not nested ones.
    ASSERT_EQ (tree.getSubgroups (false).size(), 1);
    const auto* group = tree.getSubgroups (false)[0];
    EXPECT_EQ (group->getID(), "global");
    EXPECT_EQ (group->getName(), "Global");

    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), ParamTable::numParameters);

    for (int i = 0; i < ParamTable::numParameters; ++i)
    {
        // The host's list holds plain parameter pointers; the id is read through the ranged type,
        // and a failed cast gives null, which stops the test.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), processor.paramTable.getId (i)) << "index " << i;
        // 100 is the longest name the caller accepts, so a table name beyond that length could not
        // match.
        EXPECT_EQ (parameter->getName (100), processor.paramTable.getName (i)) << "index " << i;
        EXPECT_EQ (parameter->getVersionHint(), 1) << "index " << i;
        EXPECT_TRUE (parameter->isAutomatable()) << "index " << i;
        EXPECT_TRUE (parameter->getLabel().isEmpty()) << "index " << i;
        EXPECT_EQ (parameter->isDiscrete(), processor.paramTable.isDiscrete (i)) << "index " << i;
    }
}

TEST (KelParamBase, ReadsTheDefaultsByIndex)
{
    RecordingProcessor processor;

    struct ReadCase { int index; float expected; };
    // Values come back in the parameter's own units, not normalised: index 59 reads 3, which no 0
    // to 1 value could give.
    for (auto c : { ReadCase { 59, 3.0f }, { 108, 4.0f }, { 2, 1.0f }, { 110, 0.0f }, { 31, 0.41666666f } })
        EXPECT_FLOAT_EQ (processor.getParameterValue (c.index), c.expected) << "index " << c.index;
}

TEST (KelParamBase, ClampsAndSnapsValuesToTheRange)
{
    struct SetCase { int index; float value; float expected; float normalised; };
    // Each row gives the value set, the plain value expected back and its normalised form. For
    // index 0, 3.4 snaps to 3 and 3.6 to 4, and on a range of 0 to 7 these normalise to 3/7 and
    // 4/7.
    const SetCase cases[] = {
        { 56, 9.0f, 7.0f, 1.0f },         // above the top pattern
        { 0, 3.4f, 3.0f, 3.0f / 7.0f },   // between units
        { 0, 3.6f, 4.0f, 4.0f / 7.0f },
        { 110, -1.0f, -1.0f, 0.0f },      // the shuffle's lower end
        { 110, -5.0f, -1.0f, 0.0f },
        { 2, 1.5f, 1.0f, 1.0f },
        { 2, -0.5f, 0.0f, 0.0f },
        { 60, 32.0f, 32.0f, 1.0f },
    };

    for (auto c : cases)
    {
        // A new processor for each row keeps one row's value from hiding a write that did nothing
        // in the next.
        RecordingProcessor processor;
        processor.setParameterValue (c.index, c.value);

        auto* parameter = processor.valueTreeState.getParameter (processor.paramTable.getId (c.index));
        EXPECT_FLOAT_EQ (processor.getParameterValue (c.index), c.expected) << "index " << c.index << " value " << c.value;
        EXPECT_FLOAT_EQ (parameter->getValue(), c.normalised) << "index " << c.index << " value " << c.value;
    }
}

TEST (KelParamBase, ReportsAChangeToTheModelAndTheHostBeforeReturning)
{
    struct HostListener : juce::AudioProcessorListener
    {
        // The host is told the parameter's index and normalised value, whereas the model gets the
        // id and the plain value.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { edits.emplace_back (index, value); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        std::vector<std::pair<int, float>> edits;
    };

    RecordingProcessor processor;
    HostListener host;
    processor.addListener (&host);
    // Drops the defaults logged during construction, so that the single entry expected below is
    // the change made here.
    processor.changes.clear();

    // 3.4 snaps to 3 before anyone is told: the model sees 3.0 and the host 3/7. The checks follow
    // at once with no message loop run in between, so a notification posted for later would fail
    // them.
    processor.setParameterValue (0, 3.4f);

    ASSERT_EQ (processor.changes.size(), 1u);
    EXPECT_EQ (processor.changes[0].first, "Z_a");
    EXPECT_EQ (processor.changes[0].second, 3.0f);

    ASSERT_EQ (host.edits.size(), 1u);
    EXPECT_EQ (host.edits[0].first, 0);
    EXPECT_FLOAT_EQ (host.edits[0].second, 3.0f / 7.0f);

    // The listener is declared after the processor and so destroyed before it; removing it keeps
    // the processor from holding a dangling pointer.
    processor.removeListener (&host);
}

TEST (KelParamBase, IgnoresNonFiniteValuesAndUnknownIndices)
{
    RecordingProcessor processor;
    // 0.5 differs from this parameter's default of 1, so falling back to the default would not
    // pass for ignoring the write.
    processor.setParameterValue (2, 0.5f);
    processor.changes.clear();

    for (auto value : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity() })
        processor.setParameterValue (2, value);

    // -1 and numParameters are the nearest invalid indices on either side of the valid ones.
    for (auto index : { -1, ParamTable::numParameters, 1000 })
        processor.setParameterValue (index, 1.0f);

    EXPECT_TRUE (processor.changes.empty());
    EXPECT_FLOAT_EQ (processor.getParameterValue (2), 0.5f);
    // Reading an unknown index yields 0 instead of failing.
    EXPECT_EQ (processor.getParameterValue (-1), 0.0f);
    EXPECT_EQ (processor.getParameterValue (ParamTable::numParameters), 0.0f);
}

TEST (KelParamBase, AHostsTextForAValueIsReadAsOutsideText)
{
    RecordingProcessor processor;
    // With a range of 0 to 1, plain and normalised values coincide, so the expected numbers can be
    // read either way.
    const auto* parameter = processor.valueTreeState.getParameter (processor.paramTable.getId (2));   // 0..1, default 1
    ASSERT_NE (parameter, nullptr);

    struct TextCase { const char* text; float normalised; };
    const TextCase cases[] = {
        { "0.25", 0.25f },
        { "-7", 0.0f },                  // kept to the range
        { "5e12345678901", 1.0f },       // infinite: the default (the framework's reader overflows on it)
        { "5e-12345678901", 0.0f },      // zero
        { "nan", 1.0f },
    };

    // getValueForText only converts and does not set the parameter, so the rows can share one
    // processor.
    for (auto c : cases)
        EXPECT_FLOAT_EQ (parameter->getValueForText (c.text), c.normalised) << c.text;
}
