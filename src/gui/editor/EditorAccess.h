#pragma once

#include "core/TembrixAudioProcessor.h"
#include "gui/editor/TembrixAudioProcessorEditor.h"

// Panels reach the processor through the first editor above them. Outside an
// editor there is none, and whatever needed it does nothing.
inline TembrixAudioProcessorEditor* findEditorAbove (const juce::Component& component)
{
    return component.findParentComponentOfClass<TembrixAudioProcessorEditor>();
}

inline TembrixAudioProcessor* findProcessorAbove (const juce::Component& component)
{
    auto* editor = findEditorAbove (component);
    return editor != nullptr ? dynamic_cast<TembrixAudioProcessor*> (editor->getAudioProcessor()) : nullptr;
}
