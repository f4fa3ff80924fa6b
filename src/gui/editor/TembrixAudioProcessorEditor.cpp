/*
 * This is the plugin's main window: it scales a fixed-size canvas of browser and main panel to the
 * window, and turns commands, dropped files and menu choices into calls on the processor and the
 * preset archive. Refreshes arrive as command ids in handleCommandMessage or as one-shot timers
 * that lead to the same panel calls. Loading a sample or opening a preset starts such a timer, so
 * the panels update a moment after the model. Saving is a chain of PresetResult steps, in which a
 * chooser or an overwrite dialog may come before the file is written.
 */
#include "gui/editor/TembrixAudioProcessorEditor.h"

#include "core/OutsideNumber.h"
#include "core/TembrixAudioProcessor.h"
#include "gui/editor/KelOverWritePresetWndw2.h"
#include "model/ModelKey.h"

#include <cmath>

namespace
{
// The ids that handleCommandMessage answers. An id outside this list is noted in lastCommand and
// otherwise ignored.
constexpr int commandRefreshMainPanel = 1000;
constexpr int commandReloadSlicePoints = 1001;
constexpr int commandRefreshTrackLanes = 3000;
constexpr int commandRebindTree = 4000;
constexpr int commandRefreshCurrentTrack = 5000;

// The base look draws these parts of the framework's toolbar as nothing:
// the effect-order toolbar draws its own.
constexpr int toolbarColourIds[] = { 0x1003200, 0x1003220, 0x1003230 };

// Why a file did not load into a unit, in the user's words; empty where
// there is nothing to tell (a folder, a file gone before it was read).
juce::String unitLoadFailureReason (UnitSampleBank::LoadResult result, float maxSeconds)
{
    using Result = UnitSampleBank::LoadResult;

    // The reason completes the sentence that loadIntoSelectedUnit builds, as in "kick.wav" is
    // empty, so each text has to read on after "is".
    switch (result)
    {
        case Result::notAudio:
            return "not an audio file this program reads";
        case Result::tooShort:
            return "empty";
        case Result::unreadable:
        case Result::unsupportedRate:
            return "damaged";
        case Result::tooLong:
            return "longer than " + juce::String (juce::roundToInt (maxSeconds)) + " seconds";
        case Result::tooLarge:
            return "too large to load";
        case Result::loaded:
        case Result::noUnit:
        case Result::noFile:
            break;
    }

    return {};
}
} // namespace

TembrixAudioProcessorEditor::TembrixAudioProcessorEditor (TembrixAudioProcessor& p,
                                                          juce::ValueTree tree,
                                                          juce::ValueTree bookmarks,
                                                          const juce::Value& browsePath,
                                                          const juce::Value& presetName,
                                                          std::array<MyAudioThumbnail*, 8> thumbs,
                                                          MasterData& md,
                                                          const juce::String& browserRoot)
    : juce::AudioProcessorEditor (p),
      KelMainMenuHandler (p),
      browser (bookmarks, browsePath, browserRoot),
      stateType (p.stateTypeName),
      thumbnails (thumbs),
      modelTree (tree),
      processor (p),
      presets (p)
{
    for (const auto id : toolbarColourIds)
        look.get().setColour (id, juce::Colour (0x00000000));

    addAndMakeVisible (background);
    addAndMakeVisible (browser);

    // Built before setSize below, because resized() places the panel only when it exists.
    mainPanel = std::make_unique<PluginMainPanel> (p.valueTreeState, thumbnails, md, presetName);
    addAndMakeVisible (*mainPanel);

    // The constrainer's limits and ratio first: setting limits would let the
    // host resize again.
    setResizeLimits ((int) (baseWidth * minScale), (int) (baseHeight * minScale), (int) (baseWidth * maxScale),
                     (int) (baseHeight * maxScale));
    getConstrainer()->setFixedAspectRatio (aspectRatio);
    setResizable (processor.hostInfo.hostMayResizeEditor(), true);

    // setSize leads to resized(), which lays out the children and starts the timer that stores the
    // size.
    const auto size = editorSizeForFactor (openingScale (processor.windowScale));
    setSize (size.x, size.y);

    background.toBack();

    // The processor tells only the editor open when its start-up ends; one
    // opened later binds its panels to the model itself.
    if (processor.editorBindingReady)
        postCommandMessage (commandRebindTree);
}

TembrixAudioProcessorEditor::~TembrixAudioProcessorEditor()
{
    // The timers stop before the panels go, so that no callback meets a partly destroyed editor.
    // The loop covers ids 0 up to windowSizeTimer; an id above that would not be stopped here.
    for (int id = 0; id <= windowSizeTimer; ++id)
        stopTimer (id);

    // A size change still waiting for its 500 ms timer was cancelled just above, so the size is
    // stored here directly.
    storeWindowSize();

    // The chooser's callback captures this editor, so the chooser is released before the panels.
    saveChooser.reset();
    modelTree = {};
    messageWindow.reset();
    mainPanel.reset();
}

float TembrixAudioProcessorEditor::openingScale (float storedScale) noexcept
{
    // The finite check has to come first: a NaN fails both comparisons in jlimit and would pass
    // through as the scale. An infinite value also gives the default, not a limit.
    return std::isfinite (storedScale) ? juce::jlimit (minScale, maxScale, storedScale) : defaultScale;
}

int TembrixAudioProcessorEditor::getSelectedUnit() const
{
    return OutsideNumber::toInt (processor.getParameterValue (0), 0, 7, 0);
}

//==============================================================================
void TembrixAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

void TembrixAudioProcessorEditor::resized()
{
    // The children keep their full-canvas bounds and are shrunk or enlarged by a transform, so
    // their own layout code never sees the window size. A window half of baseWidth gives a scale
    // of 0.5. The scale comes from the width alone and relies on the fixed aspect ratio for the
    // height.
    const int w = getWidth(), h = getHeight();

    // Too small to draw anything sensible: the children stay where they are.
    if (w > 0 && h > 0 && w > 300)
    {
        const auto scale = juce::AffineTransform::scale ((float) w / (float) baseWidth);

        background.setBounds (0, 0, baseWidth, baseHeight);
        browser.setBounds (1, 1, 228, 978);

        for (auto* child : { static_cast<juce::Component*> (&background), static_cast<juce::Component*> (&browser) })
            child->setTransform (scale);

        if (mainPanel != nullptr)
        {
            // The browser ends at x 229 in canvas units, so the panel starts one unit to its
            // right.
            mainPanel->setBounds (230, 0, PluginMainPanel::baseWidth, PluginMainPanel::baseHeight);
            mainPanel->setTransform (scale);
        }
    }

    // The message window has no transform, so it takes the real window size and covers everything.
    if (messageWindow != nullptr)
        messageWindow->setBounds (getLocalBounds());

    // Each resize restarts the countdown, so dragging the window edge stores the size once, half a
    // second after the last change.
    startTimer (windowSizeTimer, 500);
}

void TembrixAudioProcessorEditor::storeWindowSize()
{
    // The scale stored here is what openingScale reads for the next editor. jmax keeps it above
    // zero even for a window without width. The settings are saved whether or not the scale
    // changed.
    const int w = getWidth(), h = getHeight();

    processor.setWindowSize (w, h);

    const float scale = (float) juce::jmax (w, 1) / (float) baseWidth;
    if (scale != processor.windowScale)
        processor.setScaleFactor (scale);

    processor.saveSettings();
}

void TembrixAudioProcessorEditor::setWindowSizeFactor (float factor)
{
    // The new size is not stored here; the resized() call that follows a size change starts the
    // timer for that.
    const auto size = editorSizeForFactor (factor);
    setSize (size.x, size.y);
}

//==============================================================================
void TembrixAudioProcessorEditor::handleCommandMessage (int commandId)
{
    // Noted before the panel check, so the id is kept even when no panel exists to act on it.
    lastCommand = commandId;

    if (mainPanel == nullptr)
        return;

    switch (commandId)
    {
        case commandRefreshMainPanel:
            mainPanel->refreshAll();
            break;

        case commandReloadSlicePoints:
            mainPanel->reloadSlicePoints();
            break;

        case commandRefreshTrackLanes:
            mainPanel->refreshTrackRows();
            break;

        case commandRebindTree:
            // Panel, editor and browser all move to the processor's current tree here. Changing
            // just one of them would leave the parts of the window showing different models.
            mainPanel->setTree (processor.modelTree);
            modelTree = processor.modelTree;
            browser.setModelTree (modelTree);
            break;

        case commandRefreshCurrentTrack:
            // The row of the track the processor rotated last.
            if (processor.patterns != nullptr)
                mainPanel->refreshCurrentTrackSlots (processor.patterns->lastEditedTrack);
            break;

        default:
            break;
    }
}

void TembrixAudioProcessorEditor::timerCallback (int timerId)
{
    // These timers would repeat until stopped, so stopping first makes each of them fire once. A
    // handler may then start the same id again.
    stopTimer (timerId);

    switch (timerId)
    {
        case unitLoadedTimer:
            if (mainPanel != nullptr)
            {
                mainPanel->centerMainPanel.refreshStepSamples();
                mainPanel->refreshAll();
            }
            break;

        case presetOpenedTimer:
            // Called directly, not posted, so the three steps run in this order within one
            // callback: the panels are bound to the processor's tree first, and the refreshes then
            // work on that tree.
            handleCommandMessage (commandRebindTree);
            handleCommandMessage (commandRefreshMainPanel);
            handleCommandMessage (commandReloadSlicePoints);
            break;

        case unitTabTimer:
            if (mainPanel != nullptr)
                mainPanel->showSelectedUnitTab();
            break;

        case windowSizeTimer:
            storeWindowSize();
            break;

        default:
            break;
    }
}

//==============================================================================
void TembrixAudioProcessorEditor::filesDropped (const juce::StringArray& files, int, int)
{
    // Just the first of several dropped files is used. A preset name opens it as an archive; any
    // other absolute path is tried as audio for the selected unit.
    if (files.isEmpty())
        return;

    const auto& path = files[0];

    if (PresetArchive::isPresetFileName (path))
    {
        openPresetArchive (juce::File::createFileWithoutCheckingPath (path));
        return;
    }

    // juce::File expects an absolute path, so other dropped text is ignored.
    if (juce::File::isAbsolutePath (path))
        loadIntoSelectedUnit (juce::File (path));
}

void TembrixAudioProcessorEditor::setAuditionFile (const juce::String& path, bool play)
{
    processor.unitSamples.setAuditionFile (path, play);
}

void TembrixAudioProcessorEditor::loadBrowserSelectionIntoUnit()
{
    const auto file = browser.getSelectedFile();

    // A default File means that nothing is selected.
    if (file != juce::File())
        loadIntoSelectedUnit (file);
}

bool TembrixAudioProcessorEditor::loadIntoSelectedUnit (const juce::File& file)
{
    auto& units = processor.unitSamples;
    const int unit = getSelectedUnit();
    const auto path = file.getFullPathName();
    // Starts as loaded, so a refusal by acceptsAudioFile counts as a failure below only through
    // the value it writes here.
    auto result = UnitSampleBank::LoadResult::loaded;

    // The one check every load from the editor goes through: an ordinary file
    // that a registered format reads and that is no longer than a unit takes.
    if (units.acceptsAudioFile (file, &result))
        result = units.loadSlicerSample (path, unit, true);

    if (result != UnitSampleBank::LoadResult::loaded)
    {
        // The unit keeps what it had; the user learns why nothing changed.
        const auto reason = unitLoadFailureReason (result, units.maxSampleSeconds);

        // Some results have no text, such as a folder or a file that has gone. The load still
        // returns false then, but no message appears.
        if (reason.isNotEmpty())
            showMessage ("Can't load the audio file", "\"" + file.getFileName() + "\" is " + reason);

        return false;
    }

    // The path is recorded only after a successful load, so the tree keeps naming the sample the
    // unit holds. The null undo manager keeps this out of any undo history.
    processor.modelTree.getOrCreateChildWithName ("slicertree", nullptr)
        .getOrCreateChildWithName (ModelKeys::unitTreeType (unit), nullptr)
        .setProperty ("E_0_fname", path, nullptr);

    // Another load within 100 ms restarts the timer, so quick successive loads share one refresh.
    startTimer (unitLoadedTimer, 100);
    return true;
}

void TembrixAudioProcessorEditor::startSlicePreview (int unit, float start, float end)
{
    // Positions are fractions of the sample, limited to 0 to 1. Non-finite values are refused
    // first because limiting does not remove a NaN. From -0.2 to 0.5 plays 0 to 0.5; from 1.2 to
    // 1.5 becomes 1 to 1, which is empty and plays nothing.
    if (! std::isfinite (start) || ! std::isfinite (end))
        return;

    start = juce::jlimit (0.0f, 1.0f, start);
    end = juce::jlimit (0.0f, 1.0f, end);

    if (! (end > start))
        return;

    processor.startSlotPreview (juce::jlimit (0, TembrixAudioProcessor::numUnits - 1, unit), start, end);
}

//==============================================================================
juce::CallOutBox& TembrixAudioProcessorEditor::showMidiMapPanel (juce::Component& opener)
{
    const int stepFxNotes[] = { processor.midiStepFxNotes[0], processor.midiStepFxNotes[1],
                                processor.midiStepFxNotes[2], processor.midiStepFxNotes[3] };

    auto panel = std::make_unique<KelMidiMapPanel> (juce::jlimit (0, 127, processor.midiPatternNote),
                                                    juce::jlimit (0, 127, processor.midiPatternStopNote), stepFxNotes,
                                                    &opener, octaveNumberingFor (processor.hostInfo));
    // The size is set before launch because the call-out box fits itself around its content.
    panel->setSize ((int) (0.8 * getWidth()), (int) (0.3 * getHeight()));

    // The box takes ownership of the panel and deletes itself when dismissed, so the returned
    // reference must not be kept beyond that. The opener's area is converted to editor coordinates
    // because the editor is the box's parent.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (panel), getLocalArea (&opener, opener.getLocalBounds()),
                                                        this);
    box.setColour (0x1000af0, juce::Colour (0xff222433));
    box.setColour (0x1000af1, juce::Colour (0xff909090));
    return box;
}

//==============================================================================
void TembrixAudioProcessorEditor::closeMessageWindow()
{
    // Does nothing when no message is open, so showMessage can call it every time. Afterwards any
    // pointer to the old window is invalid.
    if (messageWindow == nullptr)
        return;

    removeChildComponent (messageWindow.get());
    messageWindow->setVisible (false);
    messageWindow->setEnabled (false);
    messageWindow.reset();
}

void TembrixAudioProcessorEditor::showMessage (const juce::String& text, const juce::String& secondText)
{
    // One message at a time: a new one replaces the old, whose text is lost even if it was still
    // showing.
    closeMessageWindow();

    messageWindow = std::make_unique<KelMessageWindow> (text, secondText, 0.12f, juce::Colour (0xff505050),
                                                        juce::Colour (0xffdddddd));
    addAndMakeVisible (*messageWindow);
    messageWindow->setBounds (getLocalBounds());
    messageWindow->toFront (false);
}

void TembrixAudioProcessorEditor::showAboutBox()
{
    showMessage (aboutBoxText());
}

void TembrixAudioProcessorEditor::showOpenFailure (const juce::String& target)
{
    showMessage (openFailureText (target), target);
}

//==============================================================================
void TembrixAudioProcessorEditor::openPresetArchive (const juce::File& archive)
{
    // The refresh timer starts whatever the result, so the panels are bound to the processor's
    // tree again after a failed open too.
    const auto result = presets.open (archive);

    if (result.status == PresetResult::Status::failed)
        showMessage (result.text, archive.getFileName());

    startTimer (presetOpenedTimer, 300);
}

void TembrixAudioProcessorEditor::savePreset (int mode, bool withSamples)
{
    // A save still waiting for confirmation is dropped first, so a later confirmPendingSave cannot
    // refer to an earlier request.
    presets.cancelPendingSave();

    if (mode == 0)
    {
        // In mode 0 the withSamples argument is not used; if a file has to be chosen after all,
        // the flag comes from the result.
        const auto result = presets.overwrite();

        if (result.status == PresetResult::Status::chooseFile)
            launchSaveChooser (result.withSamples);
        else
            handleSaveResult (result);

        return;
    }

    launchSaveChooser (withSamples);
}

void TembrixAudioProcessorEditor::launchSaveChooser (bool withSamples)
{
    // The callback may capture this because the editor is passed as the chooser's owner, and the
    // answer is dropped once that owner is gone. The saveChooser member keeps the chooser alive
    // while it is open.
    launchSaveAsChooser (saveChooser, *this, presets.saveAsStartFolder(),
                         [this, withSamples] (const juce::File& chosen) { saveChosenPreset (chosen, withSamples); });
}

void TembrixAudioProcessorEditor::saveChosenPreset (const juce::File& chosen, bool withSamples)
{
    // The chosen file may come back as confirmOverwrite; the dialog then opens, and the save goes
    // on in confirmPendingSave.
    handleSaveResult (presets.saveChosenPreset (chosen, withSamples));
}

void TembrixAudioProcessorEditor::confirmPendingSave()
{
    handleSaveResult (presets.confirmPendingSave());
}

void TembrixAudioProcessorEditor::handleSaveResult (const PresetResult& result)
{
    // Every outcome of a save ends here except a chooseFile from overwrite, which savePreset
    // handles itself. A chooseFile reopens the chooser with the same samples choice, and a
    // successful save shows nothing.
    switch (result.status)
    {
        case PresetResult::Status::confirmOverwrite:
            showOverwriteDialog (result.file.getFileName());
            break;

        case PresetResult::Status::failed:
            showMessage (result.text);
            break;

        case PresetResult::Status::chooseFile:
            launchSaveChooser (result.withSamples);
            break;

        case PresetResult::Status::saved:
        case PresetResult::Status::opened:
        case PresetResult::Status::cancelled:
            break;
    }
}

void TembrixAudioProcessorEditor::showOverwriteDialog (const juce::String& fileName)
{
    const auto dialogColour = (*palette)[46];
    const auto light = juce::Colour (0xffdddddd);

    auto dialog = std::make_unique<KelOverWritePresetWndw2> (*this, fileName, dialogColour, light, dialogColour, light,
                                                             light, dialogColour);
    // Both sides follow the editor's width, which keeps the dialog's proportions: a width of 1000
    // gives 190 by 85.
    dialog->setSize ((int) (0.19 * getWidth()), (int) (0.085 * getWidth()));

    // The box points at the Save As button, whichever button began the save. Without a main panel
    // the target stays an empty rectangle at the editor's origin.
    juce::Rectangle<int> target;
    if (mainPanel != nullptr)
        target = getLocalArea (&mainPanel->menuPanel.saveAsButton, mainPanel->menuPanel.saveAsButton.getLocalBounds());

    auto& box = juce::CallOutBox::launchAsynchronously (std::move (dialog), target, this);
    box.setColour (0x1000af0, dialogColour);
    box.setColour (0x1000af1, juce::Colour (0xffaaaaaa));
}

void TembrixAudioProcessorEditor::showPresetMenu (juce::Component& presetButton)
{
    // The class name is needed because this one-argument version hides the handler's two-argument
    // one.
    KelMainMenuHandler::showPresetMenu (*this, presetButton);
    repaint();
}

void TembrixAudioProcessorEditor::showSaveMenu (juce::Component& button, bool saveAs)
{
    // The editor is passed as the pop-up's owner, which is what lets the callback capture this.
    // The chosen mode and samples flag go on to savePreset unchanged.
    showSavePopup (*this, button, saveAs, [this] (SaveRequest request) { savePreset (request.mode, request.withSamples); });
}
