/*
 * Drives a plugin editor through its window sizing, model binding, file loading, slice preview and
 * message windows, and checks what the panels, the processor and the saved settings then hold.
 * Tests change the processor's model tree directly, send a command or drop a file, then read the
 * panels back. Work that the editor defers reaches the panels while the message loop runs, so
 * those tests poll with a time limit. What the browser was handed is consumed on reading, so a
 * test clears it with takeHeard before the step it wants to observe. The later tests build on a
 * fixture that also prepares the processor at 8000 Hz, which makes file lengths easy to state in
 * samples.
 */
#include "gui/editor/EditorTestHelpers.h"

#include <cmath>
#include <limits>

using namespace editortest;

namespace
{
// What the browser heard since the last call.
struct Heard
{
    juce::String browser;

    bool operator== (const Heard& other) const { return browser == other.browser; }
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a Heard in a failed
// comparison, in place of a dump of its bytes.
void PrintTo (const Heard& h, std::ostream* out)
{
    *out << "{ browser \"" << h.browser << "\" }";
}

// "bind" when the editor handed the browser a model tree since the last call.
juce::String take (BrowserMainPanel& browser)
{
    const auto bound = browser.getModelTree().isValid();
    // Clearing the tree is what makes the next call meaningful: a valid tree found later must have
    // been handed over since. It also means that two calls in a row give "bind" and then "", so a
    // test must keep the first result if it needs it.
    browser.setModelTree ({});
    return bound ? "bind" : "";
}

Heard takeHeard (TembrixAudioProcessorEditor& editor)
{
    return { take (editor.getBrowser()) };
}

// The unit selector's loaded marks, one digit per unit.
juce::String loadedMarks (PluginMainPanel& panel)
{
    // The digits follow the order of the buttons, so unit 0 is the leftmost: "00100000" means that
    // unit 2 alone is marked.
    juce::String marks;
    for (auto& button : panel.unitSelButton.buttons)
        marks << button.getButtonText();
    return marks;
}
} // namespace

//==============================================================================
TEST_F (EditorFixture, OpensAtTheStoredScaleWithinItsLimits)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    struct Case { float stored; int width, height; };
    // The base size is 1280 by 980 and the scale is held to 0.25 to 4. So 0.1 opens as 0.25, 320
    // by 245, and 8 opens as 4, 5120 by 3920. A scale that is not finite is not clamped to an end
    // of the range but opens at 0.6, which gives 768 by 588.
    const Case cases[] = {
        { 0.1f, 320, 245 },   { 0.25f, 320, 245 },  { 0.5f, 640, 490 },   { 0.6f, 768, 588 },
        { 1.0f, 1280, 980 },  { 4.0f, 5120, 3920 }, { 8.0f, 5120, 3920 }, { nan, 768, 588 },
        { inf, 768, 588 },    { -inf, 768, 588 },
    };

    for (auto c : cases)
    {
        openEditor (c.stored);
        EXPECT_EQ (editor->getWidth(), c.width) << c.stored;
        EXPECT_EQ (editor->getHeight(), c.height) << c.stored;
    }
}

TEST_F (EditorFixture, ResizingKeepsTheAspectRatioWithinTheLimits)
{
    struct Case { juce::Rectangle<int> asked; int width, height; };
    // The dimension that is too small for the 1280:980 ratio grows to fit the other. A request of
    // 1000 by 1000 keeps its height and widens to 1000 * 1280 / 980 = 1306; 1000 by 500 keeps its
    // width and grows to 1000 * 980 / 1280 = 765.6 high. Requests beyond the limits end at the
    // smallest or largest size.
    const Case cases[] = {
        { { 0, 0, 100, 100 }, 320, 245 },
        { { 0, 0, 9000, 9000 }, 5120, 3920 },
        { { 0, 0, 1000, 1000 }, 1306, 1000 },
        { { 0, 0, 1000, 500 }, 1000, 766 },
        { { 0, 0, 640, 490 }, 640, 490 },
    };

    for (auto c : cases)
    {
        // setBoundsConstrained goes through the editor's size limits. A plain setSize does not,
        // which is how other tests here reach a window of 300 by 230, below the minimum of 320 by
        // 245.
        editor->setBoundsConstrained (c.asked);
        EXPECT_EQ (editor->getWidth(), c.width) << c.asked.toString();
        // One pixel of slack covers the rounding of a height such as 765.6.
        EXPECT_NEAR (editor->getHeight(), c.height, 1) << c.asked.toString();
    }
}

TEST_F (EditorFixture, OnlyFlStudioMayNotResizeTheWindowButTheCornerGripAlwaysCan)
{
    using Kind = PluginHostInfo::Kind;

    for (auto kind : { Kind::other, Kind::flStudio, Kind::reaper, Kind::steinberg })
    {
        // The host kind has to be in place before the editor is opened, because each pass checks a
        // freshly opened window.
        processor.hostInfo.kind = kind;
        openEditor (1.0f);

        EXPECT_EQ (editor->isResizable(), kind != Kind::flStudio) << (int) kind;

        int corners = 0;
        // The grip is looked for among the editor's direct children by type. Counting instead of
        // stopping at the first match also catches a second grip.
        for (auto* child : editor->getChildren())
            corners += dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr ? 1 : 0;
        EXPECT_EQ (corners, 1) << (int) kind;
    }
}

TEST_F (EditorFixture, TheBaseCanvasIsScaledByOneTransform)
{
    openEditor (0.5f);
    const auto half = juce::AffineTransform::scale (0.5f);

    // Bounds are in base canvas units and do not change with the window: 230 + 1050 reaches the
    // full 1280. The transform alone brings them to window pixels, so halving them here as well
    // would scale the panels twice.
    EXPECT_EQ (mainPanel().getBounds(), juce::Rectangle<int> (230, 0, 1050, 980));
    EXPECT_EQ (editor->getBrowser().getBounds(), juce::Rectangle<int> (1, 1, 228, 978));
    EXPECT_EQ (mainPanel().getTransform(), half);
    EXPECT_EQ (editor->getBrowser().getTransform(), half);

    // The canvas fills the window exactly.
    EXPECT_EQ (editor->getLocalArea (&mainPanel(), mainPanel().getLocalBounds()), juce::Rectangle<int> (115, 0, 525, 490));

    // A window 300 wide or less leaves the children as they were.
    editor->setSize (300, 230);
    // Had the resize been followed, the scale would now be 300 / 1280, about 0.23, instead of the
    // earlier 0.5.
    EXPECT_EQ (mainPanel().getTransform(), half);
}

TEST_F (EditorFixture, StoresTheWindowSizeHalfASecondAfterTheLastResize)
{
    struct Case { int width, height; float scale; };
    // The stored scale is the width divided by 1280, held to the lower limit: 1024 gives 0.8,
    // while 300 would give 0.234 and is stored as 0.25. The width and height themselves are stored
    // as they are, even below the minimum.
    const Case cases[] = { { 1024, 784, 0.8f }, { 300, 230, 0.25f } };

    for (auto c : cases)
    {
        editor->setSize (c.width, c.height);
        // The message loop has not run since the resize, so a delayed store cannot have happened
        // yet. A value already present here would mean that each step of a window drag writes the
        // settings.
        EXPECT_NE (processor.windowWidth, c.width) << "not at once";

        ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return processor.windowWidth == c.width; }, 5000)) << c.width;
        EXPECT_EQ (processor.windowHeight, c.height);
        EXPECT_FLOAT_EQ (processor.windowScale, c.scale);

        // A second settings object that loads from scratch shows that the size was saved, and not
        // just copied into the processor.
        PluginSettingState stored;
        stored.loadSettings();
        EXPECT_EQ (stored.windowWidth, c.width);
        EXPECT_FLOAT_EQ (stored.windowScale, c.scale);
    }
}

TEST_F (EditorFixture, ClosingTheWindowStoresItsSize)
{
    editor->setSize (896, 686);
    // The editor is destroyed before the message loop runs, so the delayed store has had no chance
    // to fire and closing has to store the size itself. The scale is 896 / 1280 = 0.7.
    editor.reset();

    EXPECT_EQ (processor.windowWidth, 896);
    EXPECT_FLOAT_EQ (processor.windowScale, 0.7f);

    PluginSettingState stored;
    stored.loadSettings();
    EXPECT_EQ (stored.windowWidth, 896);
}

TEST_F (EditorFixture, MenuSizeCommandsResizeTheWindow)
{
    struct Case { int id, width, height; };
    // The reset comes last on purpose of the sequence: it gives the same 768 by 588 as the first
    // command, so the 1536 by 1176 window between them is what proves that it changes anything.
    const Case cases[] = { { MainMenuItem::firstResize + 5, 768, 588 }, { MainMenuItem::lastResize, 1536, 1176 },
                           { MainMenuItem::resetWindowSize, 768, 588 } };

    for (auto c : cases)
    {
        editor->handleMenuCommand (c.id);
        EXPECT_EQ (editor->getBounds().getWidth(), c.width) << c.id;
        EXPECT_EQ (editor->getBounds().getHeight(), c.height) << c.id;
    }
}

//==============================================================================
TEST_F (EditorFixture, CommandsReachThePanelsTheyName)
{
    // Binds the panels once and discards the resulting "bind", so that the first case starts from
    // a bound editor with nothing heard.
    editor->handleCommandMessage (4000);
    takeHeard (*editor);

    auto& display = mainPanel().slicerMainPanel.getDisplay (0);
    // A ValueTree is a handle to a shared node, so properties set through this variable appear in
    // the processor's model.
    auto slicePoints = unitTree (0).getOrCreateChildWithName ("sliceptree", nullptr);

    // Before each command the tree changes behind the panels' backs: unit 1
    // gets another file name and one more slice point, unit 8 gains or
    // loses its file. Only what the command refreshes shows it.
    struct Case { int command; Heard heard; bool names, points, marks; };
    // The three flags say which of the file name, slice points and loaded marks a command brings
    // up to date. Numbers next to the known commands, such as 999 and 1002, must refresh nothing
    // and bind nothing.
    const Case cases[] = {
        { 1000, {}, true, false, true },
        { 1001, {}, false, true, false },
        { 2000, {}, false, false, false },
        { 3000, {}, false, false, false },
        { 4000, { "bind" }, true, true, true },
        { 5000, {}, false, false, false },
        { 0, {}, false, false, false }, { 999, {}, false, false, false }, { 1002, {}, false, false, false },
        { 6000, {}, false, false, false }, { -1, {}, false, false, false },
    };

    // What the panels show, as of the last command that refreshed them.
    juce::String shownName, shownMarks = loadedMarks (mainPanel());
    // The expected values are carried from case to case, because a panel that is not refreshed
    // keeps showing its old state. After command 1000 the name is "take1.wav" but the count is
    // still 0; command 1001 then brings the count to 2 and leaves the name alone.
    int shownPoints = 0;

    int number = 0;
    for (const auto& c : cases)
    {
        ++number;
        const auto name = "take" + juce::String (number) + ".wav";
        unitTree (0).setProperty ("E_0_fname", "/x/" + name, nullptr);
        // Each pass adds a property under a new name, so the node holds exactly as many points as
        // the pass number.
        slicePoints.setProperty ("E_slp" + juce::String (number), 0.05 * number, nullptr);
        // Odd passes give unit 8 a file and even passes take it away, so its mark flips every time
        // and a stale mark cannot pass for a fresh one by chance.
        unitTree (7).setProperty ("E_0_fname", number % 2 == 0 ? "" : "/x/eight.wav", nullptr);

        if (c.names) shownName = name;
        if (c.points) shownPoints = number;
        if (c.marks) shownMarks = juce::String ("1000000") + (number % 2 == 0 ? "0" : "1");

        editor->handleCommandMessage (c.command);
        EXPECT_EQ (takeHeard (*editor), c.heard) << "command " << c.command;
        EXPECT_EQ (display.fileLabel.getText(), shownName) << "command " << c.command;
        EXPECT_EQ (display.getPointsPanel().getNumPoints(), shownPoints) << "command " << c.command;
        EXPECT_EQ (loadedMarks (mainPanel()), shownMarks) << "command " << c.command;
    }
}

TEST_F (EditorFixture, RebindingFollowsTheProcessorsModelAndTheSelectedUnit)
{
    selectUnit (5);
    // With the property removed, finding it again after the command shows that the mode selector
    // was bound anew and wrote its value back.
    processor.modelTree.getChildWithName ("slicertree").removeProperty ("Z_m", nullptr);
    unitTree (2).setProperty ("E_0_fname", "/somewhere/c.wav", nullptr);
    takeHeard (*editor);

    editor->handleCommandMessage (4000);

    // ValueTree equality compares the underlying node and not the contents, so a copy with the
    // same properties would fail here.
    EXPECT_EQ (editor->getModelTree(), processor.modelTree);
    EXPECT_EQ (mainPanel().getModelTree(), processor.modelTree);
    EXPECT_EQ (takeHeard (*editor), (Heard { "bind" }));
    EXPECT_EQ (mainPanel().slicerMainPanel.getShownUnit(), 5);
    // The third digit is unit 2, which has the file. The selected unit 5 has none and stays
    // unmarked, so selection and loaded marks are seen to be independent.
    EXPECT_EQ (loadedMarks (mainPanel()), "00100000");
    EXPECT_EQ (mainPanel().slicerMainPanel.getDisplay (2).fileLabel.getText(), "c.wav");
    EXPECT_TRUE (processor.modelTree.getChildWithName ("slicertree").hasProperty ("Z_m")) << "the mode selector is bound";
}

TEST_F (EditorFixture, AnEditorOpenedAfterTheStartUpBindsItself)
{
    // Both waits are needed for the second editor to be a late one: the processor must have
    // finished its start-up and the fixture's own editor must have been bound before another is
    // opened.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return processor.editorBindingReady.load(); }, 5000));
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return mainPanel().getModelTree().isValid(); }, 5000));

    openEditor (1.0f);
    // The tree is still invalid when openEditor returns; the binding arrives once the message loop
    // runs, which the last check waits for.
    EXPECT_FALSE (mainPanel().getModelTree().isValid()) << "not during construction";
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return mainPanel().getModelTree() == processor.modelTree; }, 5000));
}

//==============================================================================
namespace
{
struct Drop : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        // At 8000 Hz a file written at the same rate keeps its sample count, so 0.5 seconds is a
        // unit length of 4000 and 0.25 seconds is 2000.
        processor.prepareToPlay (8000.0, 64);
    }

    juce::String path (const juce::String& name) const { return folder.path (name); }
};
} // namespace

TEST_F (Drop, LoadsOnlyAReadableAudioFileUnderTheLengthLimitAndStoresItsNameAfterwards)
{
    const auto wavA = writeWav (folder.root.getChildFile ("a.wav"), 8000.0, 0.5);
    const auto wavB = writeWav (folder.root.getChildFile ("b.wav"), 8000.0, 0.25);
    // The low rate keeps a file of just over five minutes down to 301000 samples per channel while
    // its duration still passes the limit of 300 seconds.
    const auto tooLong = writeWav (folder.root.getChildFile ("long.wav"), 1000.0, 301.0);
    folder.root.getChildFile ("text.wav").replaceWithText ("not audio");
    folder.root.getChildFile ("preset.TMBX2").replaceWithText ("not a preset, not audio");
    folder.root.getChildFile ("sub").createDirectory();

    struct Case
    {
        const char* what;
        juce::StringArray files;
        int unit;
        juce::String stored;   // "" when nothing loads
        int length;
        const char* told;      // the message's second line; "" when nothing is said
    };

    // Refusals come in two kinds. A file that exists but cannot be used is explained in a message,
    // while a folder, a missing file, a relative path or an empty list is ignored in silence. In
    // both kinds the unit must stay as it was.
    const Case cases[] = {
        { "a short WAV", { path ("a.wav") }, 0, path ("a.wav"), 4000, "" },
        { "into the selected unit", { path ("b.wav") }, 3, path ("b.wav"), 2000, "" },
        { "only the first of several", { path ("b.wav"), path ("a.wav") }, 6, path ("b.wav"), 2000, "" },
        { "301 seconds", { path ("long.wav") }, 1, {}, 0, "\"long.wav\" is longer than 300 seconds" },
        { "text named as a WAV", { path ("text.wav") }, 1, {}, 0, "\"text.wav\" is damaged" },
        { "a folder", { path ("sub") }, 1, {}, 0, "" },
        { "a missing file", { path ("gone.wav") }, 1, {}, 0, "" },
        { "capital preset extension, tried as audio", { path ("preset.TMBX2") }, 1, {}, 0,
          "\"preset.TMBX2\" is not an audio file this program reads" },
        { "a relative path", { "a.wav" }, 1, {}, 0, "" },
        { "nothing", {}, 1, {}, 0, "" },
    };

    for (const auto& c : cases)
    {
        // Closes the message of the previous pass, so that one found after the drop belongs to
        // this drop.
        editor->closeMessageWindow();
        selectUnit (c.unit);
        // A marker that no load would store. It tells a unit left alone from one whose name was
        // cleared or replaced by a failed load.
        unitTree (c.unit).setProperty ("E_0_fname", "before", nullptr);
        const int lengthBefore = unitLength (c.unit);

        editor->filesDropped (c.files, 10, 10);

        if (c.stored.isNotEmpty())
        {
            EXPECT_EQ (unitFile (c.unit), c.stored) << c.what;
            EXPECT_EQ (unitLength (c.unit), c.length) << c.what;
        }
        else
        {
            EXPECT_EQ (unitFile (c.unit), "before") << c.what << ": a failed load stores nothing";
            EXPECT_EQ (unitLength (c.unit), lengthBefore) << c.what;
        }

        const auto* message = editor->getMessageWindow();
        EXPECT_EQ (message != nullptr, juce::String (c.told).isNotEmpty()) << c.what;
        if (message != nullptr)
        {
            EXPECT_EQ (message->getText(), "Can't load the audio file") << c.what;
            EXPECT_EQ (message->getSecondText(), c.told) << c.what;
        }
    }
}

TEST_F (Drop, AFileThatCannotBeLoadedSaysWhyAndTheUnitKeepsItsSample)
{
    const auto good = writeWav (folder.child ("good.wav"), 8000.0, 0.5);
    folder.child ("notes.txt").replaceWithText ("kick on one, snare on three");
    ASSERT_TRUE (folder.child ("nothing.wav").create());
    ASSERT_TRUE (writeWav (folder.child ("silent.wav"), 8000.0, 2, 0).existsAsFile());
    // The first 20 bytes of a real WAV make a file that begins like audio, unlike notes.txt, and
    // so must be reported as damaged and not as an unknown format.
    juce::MemoryBlock goodBytes;
    ASSERT_TRUE (good.loadFileAsData (goodBytes));
    ASSERT_TRUE (folder.child ("cut.wav").replaceWithData (goodBytes.getData(), 20));   // ends inside its header

    selectUnit (4);
    editor->filesDropped ({ good.getFullPathName() }, 0, 0);
    ASSERT_EQ (unitFile (4), good.getFullPathName());
    auto slicePoints = unitTree (4).getOrCreateChildWithName ("sliceptree", nullptr);
    // Emptying the node after the good load fixes the count at one point whatever was there
    // before, so a failed load that adds or clears points is noticed below.
    slicePoints.removeAllProperties (nullptr);
    slicePoints.setProperty ("E_slp1", 0.25, nullptr);
    // Kept to compare exactly afterwards: a waveform that was left alone returns the identical
    // length.
    const double waveformSeconds = processor.unitSamples.thumbnail (4).getTotalLength();

    struct Case { const char* file; const char* told; };
    const Case cases[] = {
        { "notes.txt", "\"notes.txt\" is not an audio file this program reads" },
        { "nothing.wav", "\"nothing.wav\" is empty" },
        { "silent.wav", "\"silent.wav\" is empty" },
        { "cut.wav", "\"cut.wav\" is damaged" },
    };

    for (const auto& c : cases)
    {
        editor->closeMessageWindow();
        editor->filesDropped ({ path (c.file) }, 0, 0);

        const auto* message = editor->getMessageWindow();
        // An assertion and not an expectation, since the pointer is used on the next lines.
        ASSERT_NE (message, nullptr) << c.file;
        EXPECT_EQ (message->getText(), "Can't load the audio file") << c.file;
        EXPECT_EQ (message->getSecondText(), c.told) << c.file;

        EXPECT_EQ (unitFile (4), good.getFullPathName()) << c.file;
        EXPECT_EQ (unitLength (4), 4000) << c.file;
        EXPECT_EQ (processor.unitSamples.thumbnail (4).getTotalLength(), waveformSeconds) << c.file;
        EXPECT_EQ (slicePoints.getNumProperties(), 1) << c.file;
        EXPECT_EQ ((double) slicePoints["E_slp1"], 0.25) << c.file;
    }
}

TEST_F (Drop, ALoadRefreshesTheMainPanelATenthOfASecondLater)
{
    writeWav (folder.root.getChildFile ("a.wav"), 8000.0, 0.1);
    editor->handleCommandMessage (4000);
    takeHeard (*editor);

    editor->filesDropped ({ path ("a.wav") }, 0, 0);
    // The load itself has already been done, but the panels still show the old state until the
    // message loop runs. Code that reads them right after a drop sees stale marks and names.
    EXPECT_EQ (takeHeard (*editor), Heard {});
    EXPECT_EQ (loadedMarks (mainPanel()), "00000000");
    EXPECT_EQ (mainPanel().slicerMainPanel.getDisplay (0).fileLabel.getText(), "");

    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return loadedMarks (mainPanel()) == "10000000"; }, 5000));
    EXPECT_EQ (mainPanel().slicerMainPanel.getDisplay (0).fileLabel.getText(), "a.wav");
}

TEST_F (Drop, ABrowserSelectionLoadsThroughTheSameCheck)
{
    writeWav (folder.root.getChildFile ("a.wav"), 8000.0, 0.5);
    writeWav (folder.root.getChildFile ("long.wav"), 1000.0, 301.0);
    selectUnit (2);

    writeWav (folder.root.getChildFile ("gone.wav"), 8000.0, 0.5);
    folder.root.getChildFile ("sub").createDirectory();
    folder.root.getChildFile ("broken.wav").replaceWithText ("not audio");

    auto& browser = editor->getBrowser();
    // The 5 matches the entries created above: a.wav, long.wav, gone.wav, broken.wav and the
    // folder sub.
    ASSERT_TRUE (listInBrowser (browser, folder.root, 5));
    auto& tree = browser.getFileTree();

    // A file deleted after it was listed is still selectable in the tree.
    tree.setSelectedFile (folder.root.getChildFile ("gone.wav"));
    folder.root.getChildFile ("gone.wav").deleteFile();

    struct Case { juce::String name; juce::String told; };
    // gone.wav has to stay first. It was selected before the loop and cannot be selected again
    // after its deletion, and any other case would replace that selection. None of the cases
    // loads, so the unit's file stays empty throughout.
    const Case cases[] = {
        { "gone.wav", {} },
        { "long.wav", "\"long.wav\" is longer than 300 seconds" },
        { "broken.wav", "\"broken.wav\" is damaged" },
        { "sub", {} },
        { {}, {} },
    };

    for (const auto& c : cases)
    {
        const auto& name = c.name;
        // With nothing selected the browser returns a default File, so the empty name needs no
        // separate comparison in the wait below.
        const auto selected = name.isEmpty() ? juce::File() : folder.root.getChildFile (name);

        if (name.isEmpty())
            tree.clearSelectedItems();
        else if (name != "gone.wav")
            tree.setSelectedFile (selected);

        // The tree may take a selection only once its folder's listing has
        // caught up (a slow machine, a file system that answers late): the
        // selection is made again until it holds, as a user would click again.
        ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&]
        {
            if (browser.getSelectedFile() != selected && selected != juce::File() && name != "gone.wav")
                tree.setSelectedFile (selected);
            return browser.getSelectedFile() == selected;
        }, 5000)) << name;
        editor->closeMessageWindow();
        editor->loadBrowserSelectionIntoUnit();
        EXPECT_EQ (unitFile (2), "") << name;
        const auto* message = editor->getMessageWindow();
        EXPECT_EQ (message != nullptr ? message->getSecondText() : juce::String(), c.told) << name;
    }

    tree.setSelectedFile (folder.root.getChildFile ("a.wav"));
    ASSERT_EQ (browser.getSelectedFile(), folder.root.getChildFile ("a.wav"));
    editor->loadBrowserSelectionIntoUnit();
    EXPECT_EQ (unitFile (2), path ("a.wav"));
    EXPECT_EQ (unitLength (2), 4000);
}

TEST_F (Drop, APresetArchiveOpensAndRefreshesTheEditorWhetherOrNotItRestored)
{
    folder.root.getChildFile ("broken.zip").replaceWithText ("not an archive");

    // The start-up binding and the main panel's own first look at the
    // selected unit come and go.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([this] { return processor.editorBindingReady.load(); }, 5000));
    // Lets pending timers run out before the reading is cleared. A late start-up refresh would
    // otherwise show the changes made below and hide a missing refresh after the open.
    ASSERT_TRUE (testhelpers::runUntilEarlierTimersFired (400));
    takeHeard (*editor);

    // Behind the panels' backs: only the refresh after the open shows these.
    selectUnit (3);
    unitTree (3).setProperty ("E_0_fname", "/x/third.wav", nullptr);
    unitTree (3).getOrCreateChildWithName ("sliceptree", nullptr).setProperty ("E_slp1", 0.5, nullptr);

    editor->filesDropped ({ path ("broken.zip") }, 0, 0);

    // The message is checked without running the loop, so the failure has to be told within the
    // drop itself; the refresh may follow later.
    ASSERT_NE (editor->getMessageWindow(), nullptr) << "the failure is told";
    EXPECT_EQ (editor->getMessageWindow()->getText(), PresetArchive::cantOpenText);
    auto& slicer = mainPanel().slicerMainPanel;
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return slicer.getDisplay (3).getPointsPanel().getNumPoints() == 1; }, 5000));
    EXPECT_EQ (takeHeard (*editor), (Heard { "bind" }));
    EXPECT_EQ (slicer.getShownUnit(), 3);
    EXPECT_EQ (slicer.getDisplay (3).fileLabel.getText(), "third.wav");
    EXPECT_EQ (loadedMarks (mainPanel()), "00010000");
}

//==============================================================================
TEST_F (Drop, SlicePreviewRequestsAreHeldToTheirRangesAndTakenWhole)
{
    // Units 0 and 7 are where out-of-range unit numbers end up, so they need samples too. Each
    // file holds 0.125 * 8000 = 1000 samples.
    for (int unit : { 0, 2, 7 })
        ASSERT_EQ (processor.unitSamples.loadSlicerSample (writeWav (folder.root.getChildFile ("u" + juce::String (unit) + ".wav"),
                                                                     8000.0, 0.125).getFullPathName(), unit, false),
                   UnitSampleBank::LoadResult::loaded);

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    struct Request { int unit; float start, end; };
    struct Case
    {
        std::vector<Request> requests;
        int unit, position, remaining;   // after one block of 64; unit -1 when nothing plays
    };

    // Every unit holds 1000 samples.
    const Case cases[] = {
        { { { 2, 0.25f, 0.5f } }, 2, 314, 186 },
        { { { 9, -0.5f, 2.0f } }, 7, 64, 935 },
        { { { -3, 0.5f, 0.75f } }, 0, 564, 186 },
        { { { 0, 0.1f, 0.2f }, { 7, 0.5f, 0.9f } }, 7, 564, 335 },   // 0.9f - 0.5f is a hair below 0.4
        { { { 2, nan, 0.5f } }, -1, 0, 0 },
        { { { 2, 0.2f, inf } }, -1, 0, 0 },
        { { { 2, 0.5f, 0.5f } }, -1, 0, 0 },
        { { { 2, 0.6f, 0.2f } }, -1, 0, 0 },
        { { { 2, -1.0f, -0.5f } }, -1, 0, 0 },
    };

    for (const auto& c : cases)
    {
        // Cleared before each case, so a refused request shows as -1 and not as the unit left from
        // the case before.
        processor.previewUnit = -1;
        // Several requests made before one block leave the last in force. Its unit, start and end
        // must arrive together: a mix of unit 7 with the range 0.1 to 0.2 would give position 164
        // instead of 564.
        for (auto r : c.requests)
            editor->startSlicePreview (r.unit, r.start, r.end);

        processor.processBlock (buffer, midi);

        const auto what = juce::String (c.requests.back().unit) + " " + juce::String (c.requests.back().start) + ".."
                        + juce::String (c.requests.back().end);
        EXPECT_EQ (processor.previewUnit, c.unit) << what;
        if (c.unit >= 0)
        {
            EXPECT_EQ (processor.previewPosition, c.position) << what;
            EXPECT_EQ (processor.previewRemaining, c.remaining) << what;
        }
    }
}

//==============================================================================
TEST_F (EditorFixture, TheAboutBoxCoversTheWindowUntilClicked)
{
    editor->handleMenuCommand (MainMenuItem::about);

    auto* window = editor->getMessageWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getText(), aboutBoxText());
    EXPECT_EQ (window->getBounds(), editor->getLocalBounds());
    EXPECT_GT (editor->getIndexOfChildComponent (window), editor->getIndexOfChildComponent (&mainPanel())) << "on top";

    // A second one replaces the first.
    editor->showMessage ("second");
    // The pointer has to be fetched again, since the window it referred to has been replaced.
    window = editor->getMessageWindow();
    EXPECT_GT (editor->getIndexOfChildComponent (window), editor->getIndexOfChildComponent (&mainPanel()));

    // The click closes the window, so the pointer must not be used after this line.
    window->mouseDown (leftClickOn (*window));
    EXPECT_EQ (editor->getMessageWindow(), nullptr);

    // Searches the children by type because getMessageWindow knows just the current window; a
    // replaced one that was left behind would still cover the editor.
    for (auto* child : editor->getChildren())
        EXPECT_EQ (dynamic_cast<KelMessageWindow*> (child), nullptr);
}
