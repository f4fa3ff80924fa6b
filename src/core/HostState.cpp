#include "core/TembrixAudioProcessor.h"

void TembrixAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement xml (stateTypeName);
    xml.setAttribute ("pluginVersion", 1.12);

    for (int i = 0; i < parameterIds.size(); ++i)
        xml.setAttribute (parameterIds[i], getParameterValue (i));

    if (auto tree = modelTree.createXml())
        xml.addChildElement (tree.release());

    copyXmlToBinary (xml, destData);
}

void TembrixAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (stateTypeName))
        return;

    for (int i = 0; i < parameterIds.size(); ++i)
        if (xml->hasAttribute (parameterIds[i]))
            setParameterValue (i, (float) xml->getDoubleAttribute (parameterIds[i]));
}
