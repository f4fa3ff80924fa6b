/*
 * Checks the dialog that asks before a preset archive is overwritten and the window that shows one
 * or two texts. Layout tests compare rectangles at fixed sizes, and painting tests record the
 * drawn glyphs and fills instead of comparing pixels. In the editor tests saveChosenPreset finds
 * an existing archive and leaves the decision to the dialog, which acts on the editor when a
 * button is chosen. Clicks and the closing of the box are asynchronous, so the message loop runs
 * before the files are examined.
 */
#include "gui/editor/EditorTestHelpers.h"
#include "gui/editor/KelMessageWindow.h"
#include "gui/editor/KelOverWritePresetWndw2.h"
#include "gui/GuiTestHelpers.h"

using namespace editortest;

TEST (KelOverWritePresetWndw2, LayoutOfTheMessageAndButtons)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> message, overwrite, saveAsNew;
    };

    // 243 x 108 is the dialog of a 1280-wide editor.
    const Case cases[] = {
        { 243, 108, { 16, 22, 211, 16 }, { 24, 59, 84, 31 }, { 135, 59, 84, 31 } },
        { 100, 10, { 1, 2, 98, 1 }, { 10, 5, 34, 3 }, { 56, 5, 34, 3 } },
    };

    for (const auto& c : cases)
    {
        // The expected text margin follows the height, 16 of 108 and 1 of 10, while the button
        // margin is about a tenth of the width, 24 of 243 and 10 of 100. Both buttons keep the
        // same distance from their side: 135 + 84 = 219, which is 243 - 24.
        const auto layout = KelOverWritePresetWndw2::computeLayout (c.width, c.height);
        EXPECT_EQ (layout.message, c.message) << c.width << " x " << c.height;
        EXPECT_EQ (layout.buttons[0], c.overwrite) << c.width << " x " << c.height;
        EXPECT_EQ (layout.buttons[1], c.saveAsNew) << c.width << " x " << c.height;
    }
}

TEST_F (EditorFixture, TheOverwriteDialogNamesTheFileOnOneLine)
{
    KelOverWritePresetWndw2 dialog (*editor, "Drums.zip", juce::Colour (0xff141414), juce::Colour (0xffdddddd),
                                    juce::Colour (0xff141414), juce::Colour (0xffdddddd), juce::Colour (0xffdddddd),
                                    juce::Colour (0xff141414));
    dialog.setSize (243, 108);

    EXPECT_EQ (dialog.getMessage(), "\"Drums.zip\"  already exists.");
    EXPECT_EQ (dialog.overwriteButton.getButtonText(), "Overwrite");
    EXPECT_EQ (dialog.saveAsNewButton.getButtonText(), "Save as new");
    // The command IDs match the order of the buttons in the computed layout, 0 for overwriting and
    // 1 for saving as new.
    EXPECT_EQ (dialog.overwriteButton.getCommandID(), 0);
    EXPECT_EQ (dialog.saveAsNewButton.getCommandID(), 1);

    // A long name is squeezed onto the one line and cut, never wrapped.
    KelOverWritePresetWndw2 longName (*editor, juce::String::repeatedString ("Long name ", 30) + ".zip",
                                      juce::Colour (0xff141414), juce::Colour (0xffdddddd), {}, {}, {}, {});
    longName.setSize (243, 108);
    // Calling paint directly draws the dialog without its child buttons, whose captions would add
    // glyphs at another height.
    const auto drawn = guitest::record ([&] (juce::Graphics& g) { longName.paint (g); });
    // The start values lie outside any real position, so the first glyph replaces both. Equal
    // extremes at the end mean that every glyph sits at the same height.
    float top = 1.0e9f, bottom = -1.0e9f;
    for (const auto& glyph : drawn.glyphs())
    {
        top = juce::jmin (top, glyph.deviceBounds().getY());
        bottom = juce::jmax (bottom, glyph.deviceBounds().getY());
    }
    ASSERT_FALSE (drawn.glyphs().empty());
    EXPECT_FLOAT_EQ (top, bottom) << "one baseline";
}

TEST_F (EditorFixture, OverwriteReplacesThePendingPresetAndClosesTheBox)
{
    const auto existing = folder.root.getChildFile ("Drums.zip");
    existing.replaceWithText ("old preset");

    // A chosen name whose archive exists waits for the dialog.
    editor->saveChosenPreset (folder.root.getChildFile ("Drums"), false);

    juce::CallOutBox* box = nullptr;
    for (auto* child : editor->getChildren())
        if (auto* b = dynamic_cast<juce::CallOutBox*> (child))
            box = b;

    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->findColour (0x1000af0), juce::Colour (0xff141414));
    EXPECT_EQ (box->findColour (0x1000af1), juce::Colour (0xffaaaaaa));
    // Opening the dialog must not touch the archive; it is replaced only after the choice.
    EXPECT_EQ (existing.loadFileAsString(), "old preset");

    auto* dialog = dynamic_cast<KelOverWritePresetWndw2*> (box->getChildComponent (0));
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getMessage(), "\"Drums.zip\"  already exists.");
    // Both sides come from the editor's width and are cut to whole pixels: at 1280 they are 243.2
    // and 108.8, so 243 by 108.
    EXPECT_EQ (dialog->getWidth(), (int) (0.19 * editor->getWidth()));
    EXPECT_EQ (dialog->getHeight(), (int) (0.085 * editor->getWidth()));

    // Closing deletes the box, which would leave the plain pointer dangling. The safe pointer
    // turns null instead and so serves as the signal to wait for.
    const juce::Component::SafePointer<juce::CallOutBox> safeBox (box);
    dialog->overwriteButton.triggerClick();

    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return safeBox == nullptr; }, 5000)) << "the box closes";
    juce::ZipFile archive (existing);
    // Fatal, because getEntry returns null for an archive without entries and the next line
    // dereferences it. The old text was no archive, so an entry also proves the replacement.
    ASSERT_GE (archive.getNumEntries(), 1);
    EXPECT_EQ (archive.getEntry (0)->filename, "Drums.tmbx2");
    EXPECT_EQ (processor.currentPresetFile, existing.getFullPathName());
}

TEST_F (EditorFixture, ADialogOutlivingItsEditorDoesNothing)
{
    const auto existing = folder.root.getChildFile ("Drums.zip");
    existing.replaceWithText ("old preset");
    editor->saveChosenPreset (folder.root.getChildFile ("Drums"), false);

    // This dialog belongs to the test and not to a call-out box, so it survives the reset of the
    // editor it was given.
    auto dialog = std::make_unique<KelOverWritePresetWndw2> (*editor, "Drums.zip", juce::Colour(), juce::Colour(),
                                                             juce::Colour(), juce::Colour(), juce::Colour(),
                                                             juce::Colour());
    editor.reset();

    // Both choices are applied directly, without the message queue, to a dialog whose editor is
    // gone.
    dialog->applyChoice (dialog->overwriteButton);
    dialog->applyChoice (dialog->saveAsNewButton);
    // Gives work that was put off by up to 50 ms the chance to run, so a late save would show in
    // the checks below.
    ASSERT_TRUE (testhelpers::runUntilEarlierTimersFired (50));

    EXPECT_EQ (existing.loadFileAsString(), "old preset") << "not overwritten";
    // The one entry is Drums.zip itself; saving as new would have added a second.
    EXPECT_EQ (folder.root.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "nothing saved beside it";
    EXPECT_TRUE (processor.currentPresetFile.isEmpty());
}

//==============================================================================
TEST (KelMessageWindow, OneTextOrTwoHalves)
{
    struct Case
    {
        const char* second;
        juce::Rectangle<int> box, text, secondText;
        float fontFraction;
    };

    // 1280 x 980: inset 343 from every side.
    const Case cases[] = {
        { "", { 343, 343, 594, 294 }, { 387, 387, 506, 186 }, {}, 0.12f },
        { "more", { 343, 343, 594, 294 }, { 387, 387, 506, 93 }, { 387, 480, 506, 93 }, 0.33f },
    };

    // The box is 1280 - 2 * 343 = 594 wide and 980 - 2 * 343 = 294 high, and the text starts 44 px
    // further in. A second text splits the height of 186 into halves of 93, so it starts at 387 +
    // 93 = 480. Both windows are given 0.12, but two texts use 0.33 instead.
    for (const auto& c : cases)
    {
        KelMessageWindow window ("text", c.second, 0.12f, juce::Colour (0xff505050), juce::Colour (0xffdddddd));
        window.setSize (1280, 980);

        EXPECT_EQ (window.getBox(), c.box) << c.second;
        EXPECT_EQ (window.getTextArea(), c.text) << c.second;
        EXPECT_EQ (window.getSecondTextArea(), c.secondText) << c.second;
        EXPECT_FLOAT_EQ (window.getFontFraction(), c.fontFraction) << c.second;
    }

    // A window too small for its inset keeps sizes of zero, never negative.
    KelMessageWindow tiny ("text", "more", 0.12f, {}, {});
    tiny.setSize (10, 200);
    EXPECT_GE (tiny.getBox().getWidth(), 0);
    EXPECT_GE (tiny.getTextArea().getWidth(), 0);
}

// A file name or a path too long for one line wraps inside its half of the
// box and stays readable instead of being squeezed into a smear.
TEST (KelMessageWindow, ALongSecondTextWrapsInsideItsAreaUnsqueezed)
{
    KelEditorLook look;
    KelMessageWindow window ("Can't load the audio file",
                             "\"Break 172 bpm amen chopped and resampled (final mix).mp4\" is not an audio file this program reads",
                             0.12f, juce::Colour (0xff505050), juce::Colour (0xffdddddd));
    window.setSize (768, 588);

    const auto area = window.getSecondTextArea().toFloat();
    std::vector<guitest::Recorded> second;
    // The two texts are told apart by position: glyphs below the first text's area belong to the
    // second.
    for (const auto& glyph : guitest::recordComponent (window).glyphs())
        if (glyph.deviceBounds().getY() > window.getTextArea().getBottom())
            second.push_back (glyph);

    ASSERT_FALSE (second.empty());
    // Two or more baselines show that the text wrapped.
    EXPECT_GE (guitest::baselinesOf (second).size(), 2u);
    for (const auto& glyph : second)
    {
        // The extra pixel on each side allows for rounding of glyph positions. Only the top left
        // corner of a glyph is compared.
        EXPECT_TRUE (area.expanded (1.0f).contains (glyph.deviceBounds().getPosition()));
        EXPECT_GE (glyph.font.getHorizontalScale(), 0.7f);
    }
}

TEST (KelMessageWindow, PaintsBlackWithTheOutlinedBoxAndTheTextInside)
{
    KelEditorLook look;
    KelMessageWindow window ("About", "", 0.12f, juce::Colour (0xff505050), juce::Colour (0xffdddddd));
    window.setSize (400, 300);

    const auto drawn = guitest::recordComponent (window);
    const auto fills = drawn.fills();
    ASSERT_FALSE (fills.empty());
    // The background has to be the first fill, since a later one would cover the box and the text.
    EXPECT_EQ (fills.front().colour, juce::Colour (0xff000000));

    // One glyph for each letter of About, so nothing was cut off or replaced by an ellipsis.
    ASSERT_EQ (drawn.glyphs().size(), 5u);
    for (const auto& glyph : drawn.glyphs())
    {
        EXPECT_TRUE (window.getTextArea().toFloat().expanded (1.0f).contains (glyph.deviceBounds().getPosition()));
        EXPECT_EQ (glyph.colour, juce::Colour (0xffdddddd));
        EXPECT_EQ (glyph.font.getTypefacePtr()->getName(), getRubikMediumTypeface()->getName());
    }
}
