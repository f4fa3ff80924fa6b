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
    setSize (baseWidth, baseHeight);
}

TembrixAudioProcessorEditor::~TembrixAudioProcessorEditor() = default;

void TembrixAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1c1f24));
}

void TembrixAudioProcessorEditor::resized() {}

void TembrixAudioProcessorEditor::handleCommandMessage (int commandId)
{
    lastCommand = commandId;
}
