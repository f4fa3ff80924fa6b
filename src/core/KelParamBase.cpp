#include "core/KelParamBase.h"

#include "model/ModelTreeLayout.h"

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
        auto attributes = juce::AudioProcessorValueTreeStateParameterAttributes()
                              .withStringFromValueFunction (paramTable.getValueToText (i))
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
        parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (plainValue)));
    }
}

float KelParamBase::getParameterValue (int index) const
{
    if (auto* parameter = parameterAt (index))
        return parameter->convertFrom0to1 (parameter->getValue());

    return 0.0f;
}
