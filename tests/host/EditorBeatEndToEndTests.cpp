// A beat made in the editor the way a person makes it, and played by a host.
//
// The built VST3 is loaded through JUCE's VST3 hosting and its editor opens
// in a desktop window. A host reaches that editor only as a native window:
// the plug-in module carries its own copy of the framework with hidden
// symbols, and the VST3 interfaces hand the host an IPlugView, never the
// components inside it. So the editing runs on the processor and editor in
// this process, through the controls and their handlers only: a WAV listed in
// the sample browser and loaded into unit 1 from its menu, three of the slices
// the onset analysis makes dragged from the slicer display onto steps 1, 5, 9
// and 13 of track A, step 5's level cell drawn low, the filter picked for
// step-effect slot 1 and switched on for step 9, track A sent to "Main Out"
// on its mixer strip. Four bars played by a host transport must sound on the
// grid, step 5 quieter, the filter only on step 9. Then the beat is saved as
// a preset with samples (the answer the Save As menu's chooser gives), opened
// from the preset menu of a fresh instance, and played there; and the fresh
// instance's state, restored into the hosted VST3 as a host reopening the
// project would, plays the same again.
#include "TestHelpers.h"
#include "gui/editor/EditorTestHelpers.h"
#include "gui/lanes/PrmLaneUnit.h"
#include "gui/look/LookTestHelpers.h"
#include "gui/slicer/SliceDrag.h"
#include "gui/step/StepTestHelpers.h"
#include "gui/widgets/WidgetTestHelpers.h"
#include "host/HostTestHelpers.h"
#include "model/ModelKey.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr double beatRate = 48000.0;
constexpr int beatBlock = 512;
constexpr int beatChannels = 16;          // "Main Out" and "Bus1".."Bus7"
constexpr int beatStepSamples = 6000;     // a sixteenth at 120 BPM
constexpr int beatBarSamples = 16 * beatStepSamples;
constexpr int beatBars = 4;
constexpr int beatTolerance = 48;         // 1 ms
constexpr int beatFilterType = 7;         // the state-variable filter
const int beatSteps[] = { 0, 4, 8, 12 };  // steps 1, 5, 9 and 13

// Three equal hits, each an attack of 100 samples and a noise tail that dies
// within 2000, after a quarter second of silence and about half a second
// apart. The onset analysis looks at 512-sample frames and puts a point 50
// samples into the frame of an attack, then onto the last quiet sample of
// the millisecond after it; each hit starts 60 samples into a frame, so its
// slice starts a few samples ahead of it and what a step sounds starts with
// the step.
constexpr int beatHitOffsets[] = { 23 * 512 + 60, 70 * 512 + 60, 117 * 512 + 60 };
constexpr int beatLoopLength = 84000;

juce::File writeBeatLoop (const juce::File& file)
{
    const int length = beatLoopLength;
    juce::AudioBuffer<float> audio (2, length);
    audio.clear();

    for (const int start : beatHitOffsets)
    {
        std::mt19937 random (11);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

        for (int i = 0; i < 2000; ++i)
        {
            const float envelope = i < 100 ? 0.9f : 0.3f * std::exp (-(float) (i - 100) / 300.0f);
            const float value = envelope * noise (random);
            for (int c = 0; c < 2; ++c)
                audio.setSample (c, start + i, value);
        }
    }

    file.getParentDirectory().createDirectory();
    file.deleteFile();
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        new juce::FileOutputStream (file), beatRate, 2, 24, {}, 0));
    if (writer == nullptr)
        return {};
    writer->writeFromAudioSampleBuffer (audio, 0, length);
    return file;
}

struct BeatPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};

// Renders from ppq on at 120 bpm in 4/4, the transport playing or stopped,
// delivering messages every eight blocks, as a host's message thread runs
// beside its audio thread.
juce::AudioBuffer<float> renderBeat (juce::AudioProcessor& processor, BeatPlayHead& head, double ppq, int samples,
                                     bool playing)
{
    juce::AudioBuffer<float> out (beatChannels, samples);
    out.clear();
    juce::MidiBuffer midi;

    for (int done = 0; done < samples; done += beatBlock)
    {
        const int n = juce::jmin (beatBlock, samples - done);
        head.info.setIsPlaying (playing);
        head.info.setBpm (120.0);
        head.info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        head.info.setPpqPosition (ppq + (playing ? done * 2.0 / beatRate : 0.0));
        juce::AudioBuffer<float> view (out.getArrayOfWritePointers(), beatChannels, done, n);
        processor.processBlock (view, midi);

        if ((done / beatBlock) % 8 == 7)
            testhelpers::runMessageLoopFor (1);
    }

    return out;
}

// Where the main output starts to sound after at least 1000 near-silent
// samples, when a clear peak follows.
std::vector<int> beatOnsets (const juce::AudioBuffer<float>& audio, int firstChannel = 0)
{
    const auto level = [&] (int i)
    {
        return juce::jmax (std::abs (audio.getSample (firstChannel, i)), std::abs (audio.getSample (firstChannel + 1, i)));
    };

    std::vector<int> onsets;
    int quiet = 1000;

    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        const bool sounds = level (i) > 0.001f;

        if (sounds && quiet >= 1000)
        {
            float peak = 0.0f;
            for (int j = i; j < juce::jmin (audio.getNumSamples(), i + 300); ++j)
                peak = juce::jmax (peak, level (j));
            if (peak > 0.01f)
                onsets.push_back (i);
        }

        quiet = sounds ? 0 : quiet + 1;
    }

    return onsets;
}

// What a listener tells apart on one step: how loud it is and how bright
// (the level of its first difference against its own level; a low-pass
// filter takes it down, a change of level does not).
struct StepSound
{
    float levelDb = -200.0f;
    float brightnessDb = 0.0f;
};

StepSound stepSound (const juce::AudioBuffer<float>& audio, int start, int length = beatStepSamples)
{
    double sum = 0.0, differenceSum = 0.0;
    for (int c = 0; c < 2; ++c)
        for (int i = start + 1; i < start + length; ++i)
        {
            const double x = audio.getSample (c, i), d = x - audio.getSample (c, i - 1);
            sum += x * x;
            differenceSum += d * d;
        }

    StepSound s;
    s.levelDb = (float) (10.0 * std::log10 (sum / (2.0 * length) + 1.0e-20));
    s.brightnessDb = (float) (10.0 * std::log10 ((differenceSum + 1.0e-20) / (sum + 1.0e-20)));
    return s;
}

double busPeak (const juce::AudioBuffer<float>& audio)
{
    float peak = 0.0f;
    for (int c = 2; c < audio.getNumChannels(); ++c)
        peak = juce::jmax (peak, audio.getMagnitude (c, 0, audio.getNumSamples()));
    return peak;
}

//==============================================================================
// A processor and its editor in this process, played by a host transport.
// Messages are delivered every few blocks, as a host's message thread runs
// beside its audio thread (on Windows JUCE runs the timers on this thread).
struct BeatSession
{
    BeatSession()
    {
        processor.enableAllBuses();
        processor.setPlayHead (&head);
        processor.prepareToPlay (beatRate, beatBlock);
        editor.reset (dynamic_cast<TembrixAudioProcessorEditor*> (processor.createEditorIfNeeded()));
    }

    ~BeatSession()
    {
        editor.reset();
        processor.setPlayHead (nullptr);
    }

    // Plays with the transport stopped until `done` holds (or the time is
    // up), delivering messages between blocks.
    bool standUntil (const std::function<bool()>& done, int timeoutMs)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        for (;;)
        {
            render (0.0, beatBlock, false);
            testhelpers::runMessageLoopFor (2);
            if (done())
                return true;
            if (juce::Time::getMillisecondCounter() > deadline)
                return done();
        }
    }

    // Stopped for a while: pending work lands and every sound rings out.
    void stand (int blocks)
    {
        for (int i = 0; i < blocks; ++i)
        {
            render (0.0, beatBlock, false);
            if (i % 4 == 0)
                testhelpers::runMessageLoopFor (1);
        }
    }

    juce::AudioBuffer<float> render (double ppq, int samples, bool playing)
    {
        return renderBeat (processor, head, ppq, samples, playing);
    }

    // Four bars from the song start, after everything has rung out.
    juce::AudioBuffer<float> playFourBars()
    {
        stand (200);
        return render (0.0, beatBars * beatBarSamples, true);
    }

    StepMode_MainPanel& stepPanel() { return editor->getMainPanel()->centerMainPanel.stepModePanel; }
    SliceLane_StepSamplePanel& slot (int track, int step) { return stepPanel().sliceLane.getRow (track).getSlot (step); }
    bool isBound() { return stepPanel().getFxPanel() != nullptr && stepPanel().getLaneArea (0) != nullptr; }

    TembrixAudioProcessor processor;
    BeatPlayHead head;
    std::unique_ptr<TembrixAudioProcessorEditor> editor;
};

// A button's own click path (the one keyboard and accessibility clicks take),
// delivered.
void clickButton (juce::Button& button)
{
    button.triggerClick();
    steptest::deliverPendingMessages();
}

// A press and release at a point of a component, as the mouse gives them.
void pressAt (juce::Component& c, juce::Point<float> at)
{
    c.mouseDown (widgettest::mouseAt (c, at));
    c.mouseUp (widgettest::mouseAt (c, at));
}

//==============================================================================
// What the four bars must sound like, and what the comparison with a second
// render needs from them.
struct BeatHeard
{
    std::vector<int> onsets;
    std::array<StepSound, 4> steps;   // of steps 1, 5, 9 and 13 in the second bar
};

BeatHeard listen (const juce::AudioBuffer<float>& audio)
{
    BeatHeard heard;
    heard.onsets = beatOnsets (audio);
    for (size_t k = 0; k < 4; ++k)
        heard.steps[k] = stepSound (audio, beatBarSamples + beatSteps[k] * beatStepSamples);
    return heard;
}

void expectTheBeat (const juce::AudioBuffer<float>& audio, const BeatHeard& heard, const std::string& where)
{
    std::vector<int> due;
    for (int bar = 0; bar < beatBars; ++bar)
        for (int step : beatSteps)
            due.push_back (bar * beatBarSamples + step * beatStepSamples);

    ASSERT_EQ (heard.onsets.size(), due.size()) << where << ": one onset on each of steps 1, 5, 9 and 13 of four bars";
    double worst = 0.0;
    for (size_t i = 0; i < due.size(); ++i)
    {
        worst = juce::jmax (worst, (double) std::abs (heard.onsets[i] - due[i]));
        EXPECT_LE (std::abs (heard.onsets[i] - due[i]), beatTolerance)
            << where << ": onset " << i << " heard at " << heard.onsets[i] << ", due at " << due[i];
    }
    ::testing::Test::RecordProperty (where + " worst onset error (samples)", juce::String (worst, 1).toStdString());

    const auto& one = heard.steps[0];
    const auto& five = heard.steps[1];
    const auto& nine = heard.steps[2];
    const auto& thirteen = heard.steps[3];

    EXPECT_GT (one.levelDb, -40.0f) << where;
    EXPECT_NEAR (thirteen.levelDb, one.levelDb, 0.5f) << where << ": steps 1 and 13 play alike";
    EXPECT_NEAR (thirteen.brightnessDb, one.brightnessDb, 0.5f) << where;
    EXPECT_LT (five.levelDb, one.levelDb - 10.0f) << where << ": step 5's level cell was drawn low";
    EXPECT_NEAR (five.brightnessDb, one.brightnessDb, 1.0f) << where << ": step 5 is only quieter, not filtered";
    EXPECT_LT (nine.brightnessDb, one.brightnessDb - 6.0f) << where << ": the filter darkens step 9";

    EXPECT_LT (busPeak (audio), 1.0e-6) << where << ": track A plays on \"Main Out\" only";
    EXPECT_TRUE (hosttest::centred (audio, 0, 0, audio.getNumSamples())) << where << ": track A plays at the default pan";
}

void expectSameBeat (const BeatHeard& again, const BeatHeard& first, const std::string& where)
{
    ASSERT_EQ (again.onsets.size(), first.onsets.size()) << where;
    for (size_t i = 0; i < first.onsets.size(); ++i)
        EXPECT_LE (std::abs (again.onsets[i] - first.onsets[i]), 2) << where << ": onset " << i;
    for (size_t k = 0; k < 4; ++k)
    {
        EXPECT_NEAR (again.steps[k].levelDb, first.steps[k].levelDb, 0.5f) << where << ": step " << beatSteps[k] + 1;
        EXPECT_NEAR (again.steps[k].brightnessDb, first.steps[k].brightnessDb, 0.5f) << where << ": step " << beatSteps[k] + 1;
    }
}

//==============================================================================
// The built VST3 in JUCE's own host.
std::unique_ptr<juce::AudioPluginInstance> loadHostedTembrix()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, hosttest::vst3PluginPath());
    if (types.isEmpty())
        return {};

    juce::String error;
    auto plugin = format.createInstanceFromDescription (*types[0], beatRate, beatBlock, error);
    if (plugin == nullptr || ! plugin->enableAllBuses())
        return {};

    return plugin;
}


struct EditorBeatEndToEnd : ::testing::Test
{
    void TearDown() override
    {
        if (savedPreset != juce::File())
            savedPreset.deleteFile();
    }

    editortest::CleanSettings cleanSettings;
    editortest::TempFolder folder;
    juce::File savedPreset;
};
} // namespace

//==============================================================================
TEST_F (EditorBeatEndToEnd, TheHostedPluginOpensItsEditorInAWindow)
{
    auto plugin = loadHostedTembrix();
    ASSERT_NE (plugin, nullptr) << hosttest::vst3PluginPath();
    plugin->prepareToPlay (beatRate, beatBlock);

    {
        std::unique_ptr<juce::AudioProcessorEditor> window (plugin->createEditorIfNeeded());
        ASSERT_NE (window, nullptr) << "the plug-in offers an editor view";
        looktest::tolerateXErrors();
        window->setVisible (true);
        window->addToDesktop (0);
        testhelpers::runMessageLoopFor (500);

        // The view asks for the default window: 0.6 of the 1280 x 980 canvas.
        // The window may take that size only once its messages are handled,
        // which a busy machine delays.
        const auto expected = editorSizeForFactor (TembrixAudioProcessorEditor::defaultScale);
        testhelpers::runMessageLoopUntil ([&] { return window->getWidth() == expected.x && window->getHeight() == expected.y; }, 10000);
        EXPECT_EQ (window->getWidth(), expected.x);
        EXPECT_EQ (window->getHeight(), expected.y);
        window->removeFromDesktop();
    }

    testhelpers::runMessageLoopFor (100);
    plugin->releaseResources();
}

TEST_F (EditorBeatEndToEnd, ABeatMadeThroughTheControlsPlaysOnTheGridAndComesBackFromItsPreset)
{
    const auto loop = writeBeatLoop (folder.child ("loops/beat-loop.wav"));
    ASSERT_TRUE (loop.existsAsFile());

    BeatHeard first;
    {
        BeatSession session;
        ASSERT_NE (session.editor, nullptr);
        auto& processor = session.processor;
        ASSERT_TRUE (session.standUntil ([&] { return session.isBound(); }, 10000)) << "the editor was never bound";

        // The browser lists the folder; a right click on the file reads it
        // and offers the load menu; "Load into slot 1" loads it.
        auto& browser = session.editor->getBrowser();
        ASSERT_TRUE (editortest::listInBrowser (browser, loop.getParentDirectory(), 1));
        browser.getFileTree().setSelectedFile (loop);
        browser.fileClicked (loop, editortest::rightClickOn (browser.getFileTree()));
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (browser.isPreviewable());
        ASSERT_EQ (browser.buildRightClickMenu (loop).getNumItems(), 8);
        browser.handleMenuResult (BrowserMainPanel::firstSlotItem + 0);

        // The onset analysis slices it; the display shows the points.
        auto& slicer = session.editor->getMainPanel()->slicerMainPanel;
        auto& points = slicer.getDisplay (0).getPointsPanel();
        ASSERT_TRUE (session.standUntil ([&] { return points.getNumPoints() == 3 && points.getSliceAreas().size() == 3; }, 10000))
            << "the unit was sliced into " << points.getNumPoints() << " points";
        EXPECT_EQ (processor.storedUnitFile (0), loop.getFullPathName());
        const auto positions = points.getPositions();
        for (size_t k = 0; k < 3; ++k)
        {
            const double start = positions[k] * beatLoopLength;
            EXPECT_LE (start, beatHitOffsets[k]) << "slice " << k + 1 << " starts ahead of its hit";
            EXPECT_GE (start, beatHitOffsets[k] - beatTolerance) << "slice " << k + 1 << " starts within 1 ms of its hit";
        }

        // Three slices dragged onto steps 1, 5 and 9 of track A, the first
        // one again onto step 13.
        const int slices[] = { 0, 1, 2, 0 };
        for (size_t k = 0; k < 4; ++k)
        {
            const auto area = points.getSliceAreas()[(size_t) slices[k]].bounds;
            const auto drag = points.prepareSliceDrag (area.getCentreX());
            ASSERT_TRUE (drag.has_value());
            ASSERT_EQ (slicedrag::nameOf (drag->description), "slice");

            auto& target = session.slot (0, beatSteps[k]);
            const juce::DragAndDropTarget::SourceDetails details (drag->description, &points, {});
            ASSERT_TRUE (target.isInterestedInDragSource (details));
            target.itemDropped (details);
            ASSERT_TRUE (target.isAssigned()) << "step " << beatSteps[k] + 1;
            EXPECT_EQ (target.getUnit(), 0);
        }

        // Track A's lanes: the "Level" entry of the lane chooser, its step
        // control switched on, step 5's cell pressed near its foot.
        auto& stepPanel = session.stepPanel();
        auto& lanes = *stepPanel.getLaneArea (0);
        clickButton (lanes.tabRow.tabButtons[1]);
        ASSERT_EQ (stepPanel.tabs.getCurrentTabIndex(), 1);
        clickButton (lanes.getChooser().getEntry (lanechoice::positionOfLane (prmlane::levelLane)).nameButton);
        auto* level = lanes.getLaneUnit (prmlane::levelLane);
        ASSERT_NE (level, nullptr);
        ASSERT_EQ (lanes.getShownPage(), StepMode_StepPrmLane::pageForLane (prmlane::levelLane));
        ASSERT_FALSE (level->cells.isVisible()) << "a new track plays one level on every step";
        clickButton (level->stepControlToggle);
        ASSERT_TRUE (level->cells.isVisible());
        auto& cells = level->cells;
        pressAt (cells, { (4.5f / 16.0f) * (float) cells.getWidth(), 0.92f * (float) cells.getHeight() });

        // The step-effect panel: the filter from slot 1's type menu, its
        // cutoff turned down, and slot 1 switched on for step 9.
        clickButton (lanes.tabRow.tabButtons[0]);
        ASSERT_EQ (stepPanel.tabs.getCurrentTabIndex(), 0);
        auto& fx = *stepPanel.getFxPanel();
        auto& unit = fx.getUnit (0);
        unit.typeMenu.setSelectedId (beatFilterType, juce::sendNotificationSync);   // what the menu's pick does
        steptest::deliverPendingMessages();
        auto& cutoff = unit.knobs[0];
        const auto cutoffBefore = cutoff.getValue();
        const juce::Point<float> knobCentre ((float) cutoff.getWidth() / 2.0f, (float) cutoff.getHeight() / 2.0f);
        cutoff.mouseDown (widgettest::mouseAt (cutoff, knobCentre));
        cutoff.mouseDrag (widgettest::mouseAt (cutoff, knobCentre.translated (0.0f, 120.0f), widgettest::left, 1, true, knobCentre));
        cutoff.mouseUp (widgettest::mouseAt (cutoff, knobCentre.translated (0.0f, 120.0f), widgettest::left, 1, true, knobCentre));
        EXPECT_LT (cutoff.getValue(), cutoffBefore - 0.2) << "the cutoff knob turned down";
        auto& row = fx.stepRows[0];
        pressAt (row, row.getCell (8).getBounds().getCentre().toFloat());
        steptest::deliverPendingMessages();

        // Track A's mixer strip: "Bus 1" and then "Main" from its output
        // menu (a new instance starts on "Main"; the first pick shows the
        // menu reaches the state).
        auto& strip = stepPanel.mixer.getMixer().getStrip (0);
        const auto steps = processor.modelTree.getChildWithName ("stepmodetree");
        strip.output.setSelectedId (2, juce::sendNotificationSync);
        steptest::deliverPendingMessages();
        EXPECT_EQ ((int) steps.getProperty (ModelKeys::trackOutputKey (0)), 2);
        strip.output.setSelectedId (1, juce::sendNotificationSync);
        steptest::deliverPendingMessages();
        EXPECT_EQ (strip.output.getText(), "Main");

        // What the controls wrote, read back (never written here).
        EXPECT_EQ ((int) steps.getProperty (ModelKeys::trackOutputKey (0)), 1);
        EXPECT_EQ ((int) steps.getProperty (ModelKeys::fxSlotKey (0, "b")), beatFilterType);
        for (int s = 0; s < 16; ++s)
            EXPECT_EQ ((double) steps.getProperty (ModelKeys::fxSlotKey (0, "l") + ModelKeys::stepNumber (s)) > 0.5, s == 8)
                << "slot 1 on step " << s + 1;
        const double drawn = steps.getProperty (prmlane::keyPrefix (0, prmlane::levelLane) + "_a" + ModelKeys::stepNumber (4));
        EXPECT_GT (drawn, 0.0);
        EXPECT_LT (drawn, 0.2);
        EXPECT_EQ ((int) steps.getProperty (prmlane::keyPrefix (0, prmlane::levelLane) + "_y"), 1);

        // The step-effect builder makes the filter's engine off the audio
        // thread, a little later.
        auto& stepFx = processor.mainEngine->getStepEngine().getStepFx();
        ASSERT_TRUE (session.standUntil ([&]
        {
            return stepFx.slot (0).getEngineType() == beatFilterType && ! stepFx.slot (0).isFading();
        }, 10000)) << "slot 1 never got its filter";

        const auto audio = session.playFourBars();
        first = listen (audio);
        expectTheBeat (audio, first, "made in the editor");

        // Saved as a preset with samples: the Save As menu's item asks for
        // the chooser, whose answer (a name in the preset folder) is this.
        const auto request = saveRequestForItem (SaveMenuItem::saveAsWithSamples);
        ASSERT_TRUE (request.has_value());
        EXPECT_EQ (request->mode, 1);
        ASSERT_TRUE (request->withSamples);
        const auto presetFolder = processor.presetFolder();
        ASSERT_TRUE (presetFolder.isDirectory());
        savedPreset = presetFolder.getChildFile ("Editor Beat.zip");
        savedPreset.deleteFile();
        session.editor->saveChosenPreset (presetFolder.getChildFile ("Editor Beat"), request->withSamples);
        ASSERT_TRUE (savedPreset.existsAsFile());
    }

    // The loop is gone from disk: only the preset's own copy can sound now.
    ASSERT_TRUE (loop.deleteFile());

    juce::MemoryBlock reopenedState;
    {
        BeatSession fresh;
        ASSERT_TRUE (fresh.standUntil ([&] { return fresh.isBound(); }, 10000));

        // The preset menu lists the preset folder; its item opens the preset.
        auto& editor = *fresh.editor;
        editor.presetList.build (fresh.processor.presetLocation.toString(), {});
        const int item = editor.presetList.paths().indexOf (savedPreset.getFullPathName()) + 1;
        ASSERT_GT (item, 0) << "the preset menu lists " << savedPreset.getFullPathName();
        editor.handleMenuCommand (item);

        auto& points = editor.getMainPanel()->slicerMainPanel.getDisplay (0).getPointsPanel();
        ASSERT_TRUE (fresh.standUntil ([&]
        {
            return fresh.slot (0, 8).isAssigned() && points.getNumPoints() == 3
                   && fresh.processor.mainEngine->getStepEngine().getStepFx().slot (0).getEngineType() == beatFilterType
                   && ! fresh.processor.unitSamples.handOverPending.load();
        }, 10000)) << "the preset never came back whole";

        const auto audio = fresh.playFourBars();
        const auto again = listen (audio);
        expectTheBeat (audio, again, "reopened from the preset");
        expectSameBeat (again, first, "reopened from the preset");

        fresh.processor.getStateInformation (reopenedState);
    }

    // A host reopening a project with that state: the hosted VST3 plays it.
    auto plugin = loadHostedTembrix();
    ASSERT_NE (plugin, nullptr) << hosttest::vst3PluginPath();
    BeatPlayHead head;
    plugin->setPlayHead (&head);
    plugin->prepareToPlay (beatRate, beatBlock);
    const auto hostState = hosttest::hostStateOf (reopenedState);
    plugin->setStateInformation (hostState.getData(), (int) hostState.getSize());

    // Played until the restored beat sounds (the plug-in's message thread
    // reads the samples and builds the filter meanwhile), then rung out.
    bool sounded = false;
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;
    for (double ppq = 0.0; ! sounded && juce::Time::getMillisecondCounter() < deadline; ppq += beatBarSamples * 2.0 / beatRate)
    {
        const auto bar = renderBeat (*plugin, head, ppq, beatBarSamples, true);
        sounded = bar.getMagnitude (0, 0, beatBarSamples) > 0.0f;
        testhelpers::runMessageLoopFor (20);
    }
    ASSERT_TRUE (sounded) << "the hosted plug-in never played the restored beat";
    for (int i = 0; i < 20; ++i)
    {
        renderBeat (*plugin, head, 0.0, beatBarSamples / 4, false);
        testhelpers::runMessageLoopFor (20);
    }

    const auto hosted = renderBeat (*plugin, head, 0.0, beatBars * beatBarSamples, true);
    const auto heard = listen (hosted);
    expectTheBeat (hosted, heard, "in the hosted VST3");
    expectSameBeat (heard, first, "in the hosted VST3");

    plugin->releaseResources();
    plugin->setPlayHead (nullptr);
}
