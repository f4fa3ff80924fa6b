// The sample browser and the MIDI map panel as a user sees them:
// browser-panel.png and midi-map-panel.png.
#include "GalleryPictures.h"

#include "gui/editor/BrowserMainPanel.h"
#include "gui/editor/KelMidiMapPanel.h"
#include "gui/look/KelEditorLook.h"

// Lists a scratch folder in a live browser, selects a file in it, and puts snapshots of the panel
// and of its information area on one sheet.
TEST (EditorPanelsGallery, WritesTheBrowser)
{
    editortest::TempFolder scratch;
    const auto samples = scratch.child ("Drum Samples");
    for (const auto* folder : { "Kicks", "Snares", "Loops.2023" })
        samples.getChildFile (folder).createDirectory();

    editortest::writeWav (samples.getChildFile ("808 kick deep.wav"), 44100, 1, 44100 / 2, 16);
    // 132300 + 17640 = 149940 frames, which is 3.4 seconds at 44100 Hz; the long name also shows
    // how the panel deals with text wider than its column.
    editortest::writeWav (samples.getChildFile ("Break 172 bpm amen chopped and resampled.wav"), 44100, 2, 44100 * 3 + 4410 * 4, 16);
    editortest::writeWav (samples.getChildFile ("clap.aif"), 8000, 1, 800);
    editortest::writeWav (samples.getChildFile ("HAT_OPEN.WAV"), 8000, 1, 800);

    editortest::EditorHarness harness;
    auto& browser = harness.editor.getBrowser();
    // Both timers are stopped before the message loop runs, so neither can fire in the middle of
    // the listing. The preview settings callback is called by hand further down, the folder
    // restore is not.
    browser.stopTimer (BrowserMainPanel::loadPreviewSettingsTimer);
    browser.stopTimer (BrowserMainPanel::restoreFolderTimer);

    browser.listFolder (samples);
    // The folder is scanned in the background, so the test pumps messages for up to five seconds.
    // Seven rows are the three folders plus the four files; adding a sample above means changing
    // this number too.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&]
    {
        return ! browser.getDirectoryList().isStillLoading() && browser.getFileTree().getNumRowsInTree() == 7;
    }, 5000));
    // Timer work is triggered directly instead of waiting for the intervals, and the short message
    // loop after it delivers what was queued.
    browser.timerCallback (BrowserMainPanel::rememberFolderTimer);
    browser.timerCallback (BrowserMainPanel::loadPreviewSettingsTimer);
    testhelpers::runMessageLoopFor (50);

    const auto clicked = samples.getChildFile ("Break 172 bpm amen chopped and resampled.wav");
    browser.getFileTree().setSelectedFile (clicked);
    // Selecting the row and reporting the click are separate calls, so both are made with the same
    // file.
    browser.fileClicked (clicked, editortest::leftClickOn (browser.getFileTree()));

    // The browser at its base size and at twice that, beside each other,
    // and below the small one the information area of an unreadable file and
    // of one too long to read.
    const auto base = gallery::snapshot (browser, 1.0f);
    const auto doubled = gallery::snapshot (browser, 2.0f);

    // Each call changes which file the browser shows, so it must come after the two full
    // snapshots. The clip is a strip 138 pixels high starting at y 840 of the unscaled panel, and
    // has to follow the layout if that moves.
    const auto infoArea = [&browser] (const juce::File& file)
    {
        browser.fileClicked (file, editortest::leftClickOn (browser.getFileTree()));
        return gallery::snapshot (browser, 1.0f).getClippedImage ({ 0, 840, 228, 138 });
    };

    const auto unreadable = scratch.child ("broken.wav");
    unreadable.replaceWithText ("not audio");
    const auto unreadableInfo = infoArea (unreadable);
    // 301 seconds, one past five minutes; the low rate and single channel hold it to 2408000
    // samples.
    const auto longInfo = infoArea (editortest::writeWav (scratch.child ("long.wav"), 8000, 1, 8000 * 301));

    // The 30 is a margin of 10 left, between and right of the two browsers; the 20 is 10 above and
    // below the taller one.
    juce::Image sheet (juce::Image::ARGB, base.getWidth() + doubled.getWidth() + 30, doubled.getHeight() + 20, true);
    {
        // The inner block ends the graphics context before the finished image is written out.
        juce::Graphics g (sheet);
        g.fillAll (juce::Colours::black);
        g.drawImageAt (base, 10, 10);
        g.drawImageAt (unreadableInfo, 10, base.getHeight() + 30);
        g.drawImageAt (longInfo, 10, base.getHeight() + 30 + unreadableInfo.getHeight() + 10);
        g.drawImageAt (doubled, base.getWidth() + 20, 10);
    }

    gallery::writePicture (sheet, "browser-panel.png");
}

// Draws two panels with different notes and octave numbering under each other. The opener is
// declared before the panels that hold its address, so it outlives them.
TEST (EditorPanelsGallery, WritesTheMidiMap)
{
    KelEditorLook look;
    juce::Component opener;

    // The default notes, then a window at the top with keys on both halves.
    const int defaultFx[] = { 72, 73, 74, 75 };
    const int spreadFx[] = { 10, 50, 70, 127 };
    KelMidiMapPanel first (36, 35, defaultFx, &opener, MidiOctaveNumbering::middleC3);
    KelMidiMapPanel second (96, 95, spreadFx, &opener, MidiOctaveNumbering::middleC4);

    // 1044 is the panel width plus 10 on each side; the height is 10 + 294 + 10 + 294 + 10 = 618.
    juce::Image sheet (juce::Image::ARGB, 1044, 2 * 294 + 30, true);
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colours::black);
        int y = 10;

        for (auto* panel : { &first, &second })
        {
            panel->setBounds (0, 0, 1024, 294);
            g.drawImageAt (gallery::snapshot (*panel, 1.0f), 10, y);
            y += 294 + 10;
        }
    }

    gallery::writePicture (sheet, "midi-map-panel.png");
}

// The message a failed load leaves over the editor, for the three reasons,
// with names as long as users give their loops: load-failure.png.
TEST (EditorPanelsGallery, WritesTheLoadFailureMessages)
{
    editortest::TempFolder scratch;
    const auto notAudio = scratch.child ("Break 172 bpm amen chopped and resampled (final mix).mp4");
    notAudio.replaceWithText ("not audio");
    const auto empty = scratch.child ("kick.wav");
    // Creates a file of zero bytes, unlike the other two, which hold text that is no audio.
    ASSERT_TRUE (empty.create());
    const auto damaged = scratch.child ("Vocal chop 03 - long reverb tail, printed.wav");
    // Starts with the four letters of a WAV header but has no valid chunks after them.
    damaged.replaceWithText ("RIFF and nothing more");

    editortest::EditorHarness harness;
    auto& editor = harness.editor;

    juce::Array<juce::Image> shots;
    for (const auto& file : { notAudio, empty, damaged })
    {
        // Closing the previous message first makes the check below prove that this drop opened a
        // window of its own.
        editor.closeMessageWindow();
        editor.filesDropped ({ file.getFullPathName() }, 10, 10);
        ASSERT_NE (editor.getMessageWindow(), nullptr) << file.getFileName();
        shots.add (gallery::snapshot (editor, 1.0f));
    }

    // Every shot has the editor's unchanged size, so the first one sets the row height, with a
    // strip of 10 pixels under each.
    juce::Image sheet (juce::Image::ARGB, shots[0].getWidth(), shots.size() * (shots[0].getHeight() + 10), true);
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colours::black);
        for (int i = 0; i < shots.size(); ++i)
            g.drawImageAt (shots[i], 0, i * (shots[0].getHeight() + 10));
    }

    gallery::writePicture (sheet, "load-failure.png");
}
