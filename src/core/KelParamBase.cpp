/*
 * Builds the host parameters from the parameter table and converts between plain values and the
 * 0..1 values the framework keeps. The constructor creates the parameters, but initModelTrees must
 * run before the index-based getter and setter can find them, because it fills parameterIds. The
 * destructor walks the same list to detach the listeners.
 */
#include "core/KelParamBase.h"

#include "core/OutsideNumber.h"
#include "model/ModelTreeLayout.h"

#include <cmath>

// Members are built in declaration order, so paramTable and undoManager exist before
// valueTreeState needs them. Declaring them after it would make the layout read an unbuilt table.
KelParamBase::KelParamBase (juce::AudioProcessor& owner)
    : valueTreeState (owner, &undoManager, "TEMBRIX", createParameterLayout())
{
}

KelParamBase::~KelParamBase()
{
    for (auto& id : parameterIds)
        valueTreeState.removeParameterListener (id, this);
}

juce::AudioProcessorValueTreeState::ParameterLayout KelParamBase::createParameterLayout() const
{
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("global", "Global", " | ");

    for (int i = 0; i < ParamTable::numParameters; ++i)
    {
        // A host's text for a value is outside text: its number is read in
        // its readable form and kept to the range; a NaN or an infinity
        // gives the default, as outside numbers do.
        const auto range = paramTable.getRange (i);
        const auto fallback = paramTable.getDefault (i);
        const auto fromText = [range, fallback] (const juce::String& text)
        {
            const auto value = OutsideNumber::toDouble (text);
            // Limiting in double comes before narrowing: a text worth 1e300 would not fit a float,
            // but here it ends at range.end.
            return ! std::isfinite (value) ? fallback : (float) juce::jlimit ((double) range.start, (double) range.end, value);
        };

        auto attributes = juce::AudioProcessorValueTreeStateParameterAttributes()
                              .withStringFromValueFunction (paramTable.getValueToText (i))
                              .withValueFromStringFunction (fromText)
                              .withDiscrete (paramTable.isDiscrete (i))
                              .withAutomatable (paramTable.isAutomatable (i))
                              .withLabel (paramTable.getLabel (i));

        group->addChild (std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
            juce::ParameterID { paramTable.getId (i), 1 },
            paramTable.getName (i),
            paramTable.getRange (i),
            paramTable.getDefault (i),
            attributes));
    }

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::move (group));
    return layout;
}

void KelParamBase::initModelTrees()
{
    for (int i = 0; i < ParamTable::numParameters; ++i)
    {
        const auto id = paramTable.getId (i);
        valueTreeState.addParameterListener (id, this);
        parameterIds.add (id);
        // The id is already in parameterIds when the callback runs, but modelTree is not assigned
        // until after the loop. This class does not implement the callback, so its own constructor
        // must not call this method.
        parameterChanged (id, paramTable.getDefault (i));
    }

    modelTree = ModelTreeLayout::createModelTree();
}

juce::RangedAudioParameter* KelParamBase::parameterAt (int index) const
{
    if (! juce::isPositiveAndBelow (index, parameterIds.size()))
        return nullptr;

    return valueTreeState.getParameter (parameterIds[index]);
}

void KelParamBase::setParameterValue (int index, float plainValue)
{
    if (! std::isfinite (plainValue))
        return;

    // Callers pass values from saved states and pattern records, which may lie
    // outside the range: bring them onto a legal step before normalising.
    if (auto* parameter = parameterAt (index))
    {
        const auto& range = parameter->getNormalisableRange();
        // On a linear range of 0 to 10 in steps of 1, 12.4 snaps to 12, is limited to 10 and
        // reaches the host as 1.0.
        parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (plainValue)));
    }
}

float KelParamBase::getParameterValue (int index) const
{
    if (auto* parameter = parameterAt (index))
        return parameter->convertFrom0to1 (parameter->getValue());

    // An unknown index reads as 0, which a caller cannot tell from a real zero.
    return 0.0f;
}
