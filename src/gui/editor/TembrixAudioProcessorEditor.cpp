#include "gui/editor/TembrixAudioProcessorEditor.h"

#include "core/RegularFile.h"
#include "core/TembrixAudioProcessor.h"
#include "model/ModelKey.h"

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
      browserRoot (root),
      browser (bookmarks, browse, root)
{
    browsePath.referTo (browse);
    presetName.referTo (name);
    addAndMakeVisible (background);
    addAndMakeVisible (browser);
    setSize (baseWidth, baseHeight);
}

TembrixAudioProcessorEditor::~TembrixAudioProcessorEditor()
{
    for (auto id : { unitLoadedTimer, unitTabTimer })
        stopTimer (id);
}

void TembrixAudioProcessorEditor::paint (juce::Graphics&) {}

void TembrixAudioProcessorEditor::resized()
{
    background.setBounds (getLocalBounds());

    // The browser is laid out once on the base canvas and scaled with it.
    if (getWidth() > 300 && getHeight() > 0)
    {
        const auto scale = (float) getWidth() / (float) baseWidth;
        browser.setBounds (1, 1, 228, 978);
        browser.setTransform (juce::AffineTransform::scale (scale));
    }
}

void TembrixAudioProcessorEditor::handleCommandMessage (int commandId)
{
    lastCommand = commandId;

    if (commandId == 4000)
    {
        modelTree = processor.modelTree;
        browser.setModelTree (modelTree);
    }
}

void TembrixAudioProcessorEditor::timerCallback (int timerId)
{
    stopTimer (timerId);

    // A loaded unit shows in the step slots and the main panel.
    if (timerId == unitLoadedTimer)
        handleCommandMessage (1000);
}

void TembrixAudioProcessorEditor::setAuditionFile (const juce::String& path, bool play)
{
    processor.unitSamples.setAuditionFile (path, play);
}

void TembrixAudioProcessorEditor::loadBrowserSelectionIntoUnit()
{
    const auto file = browser.getSelectedFile();

    if (! isRegularFile (file.getFullPathName()))
        return;

    const auto unit = juce::jlimit (0, 7, (int) processor.getParameterValue (0));

    if (processor.unitSamples.loadSlicerSample (file.getFullPathName(), -1, true) != UnitSampleBank::LoadResult::loaded)
        return;

    modelTree.getChildWithName ("slicertree")
        .getChildWithName (ModelKeys::unitTreeType (unit))
        .setProperty ("E_0_fname", file.getFullPathName(), nullptr);

    startTimer (unitLoadedTimer, 100);
}
