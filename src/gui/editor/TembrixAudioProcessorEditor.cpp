#include "gui/editor/TembrixAudioProcessorEditor.h"

#include "core/TembrixAudioProcessor.h"

TembrixAudioProcessorEditor::TembrixAudioProcessorEditor (TembrixAudioProcessor& p,
                                                          juce::ValueTree tree,
                                                          juce::ValueTree bookmarks,
                                                          const juce::Value& browse,
                                                          const juce::Value& name,
                                                          std::array<MyAudioThumbnail*, 8> thumbs,
                                                          MasterData& md,
                                                          const juce::String& root)
    : juce::AudioProcessorEditor (p),
      processor (p),
      modelTree (tree),
      bookmarkTree (bookmarks),
      thumbnails (thumbs),
      masterData (md),
      browserRoot (root)
{
    browsePath.referTo (browse);
    presetName.referTo (name);
    addAndMakeVisible (background);
    setSize (baseWidth, baseHeight);
}

TembrixAudioProcessorEditor::~TembrixAudioProcessorEditor() = default;

void TembrixAudioProcessorEditor::paint (juce::Graphics&) {}

void TembrixAudioProcessorEditor::resized()
{
    background.setBounds (getLocalBounds());
}

void TembrixAudioProcessorEditor::handleCommandMessage (int commandId)
{
    lastCommand = commandId;
}
