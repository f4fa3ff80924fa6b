/*
 * Tests the top bar alone first: its layout at several sizes, the look of its buttons, the preset
 * name it shows, and clicks with no editor to act on them. The last test opens the save menu in a
 * full editor, picks an item by key presses and reads the written preset archive back. Name
 * changes, clicks and the save are waited for through the message loop, whereas the menu must be
 * used before the loop runs again.
 */
#include "gui/editor/EditorTestHelpers.h"
#include "gui/editor/MenuPanel.h"

using namespace editortest;

namespace
{
using Rects = std::array<juce::Rectangle<int>, 9>;

// Member order: version, menu, preset, previous, next, save, save as, product, maker.
Rects boundsOf (MenuPanel& bar)
{
    return { bar.versionLabel.getBounds(), bar.menuButton.getBounds(), bar.presetButton.getBounds(),
             bar.previousButton.getBounds(), bar.nextButton.getBounds(), bar.saveButton.getBounds(),
             bar.saveAsButton.getBounds(), bar.productLabel.getBounds(), bar.makerLabel.getBounds() };
}

// Joins the nine rectangles into one string, so a failed comparison prints every position instead
// of raw bytes.
juce::String describe (const Rects& rects)
{
    juce::StringArray parts;
    for (const auto& r : rects)
        parts.add (r.toString());
    return parts.joinIntoString (" | ");
}
} // namespace

TEST (MenuPanel, LayoutAtTheBaseSizeAndWhenCramped)
{
    KelEditorLook look;
    MenuPanel bar;

    // The rectangles stand in member order, not from left to right: the product label is eighth
    // here but leftmost on the bar. At width 722 a margin of 12 on each side leaves 698 pixels,
    // which the nine widths fill exactly. At width 10 the margin is 2 and Save As gets the
    // remaining 6.
    struct Case { int width, height; Rects expected; };
    const Case cases[] = {
        { 722, 24, { { { 80, 4, 67, 17 }, { 147, 4, 46, 17 }, { 193, 4, 207, 17 }, { 400, 4, 25, 17 }, { 425, 4, 25, 17 },
                       { 450, 4, 46, 17 }, { 496, 4, 143, 17 }, { 12, 4, 68, 17 }, { 639, 4, 71, 17 } } } },
        // A few pixels high: pad 1 and a row that never goes negative.
        { 722, 3, { { { 80, 1, 67, 2 }, { 147, 1, 46, 2 }, { 193, 1, 207, 2 }, { 400, 1, 25, 2 }, { 425, 1, 25, 2 },
                      { 450, 1, 46, 2 }, { 496, 1, 143, 2 }, { 12, 1, 68, 2 }, { 639, 1, 71, 2 } } } },
        { 722, 0, { { { 80, 0, 67, 0 }, { 147, 0, 46, 0 }, { 193, 0, 207, 0 }, { 400, 0, 25, 0 }, { 425, 0, 25, 0 },
                      { 450, 0, 46, 0 }, { 496, 0, 143, 0 }, { 12, 0, 68, 0 }, { 639, 0, 71, 0 } } } },
        // Narrow: the buttons before Save As get nothing and it takes the rest.
        { 10, 24, { { { 2, 4, 0, 17 }, { 2, 4, 0, 17 }, { 2, 4, 0, 17 }, { 2, 4, 0, 17 }, { 2, 4, 0, 17 },
                      { 2, 4, 0, 17 }, { 2, 4, 6, 17 }, { 2, 4, 0, 17 }, { 8, 4, 0, 17 } } } },
    };

    for (const auto& c : cases)
    {
        // One bar goes through all the sizes, so each layout must depend on the new size alone and
        // not on the one before.
        bar.setSize (c.width, c.height);
        EXPECT_EQ (describe (boundsOf (bar)), describe (c.expected)) << c.width << " x " << c.height;
    }
}

TEST (MenuPanel, ButtonsCarryTheirTextsIdsTipsAndColours)
{
    KelEditorLook look;
    MenuPanel bar;

    // The version, product and maker labels are text buttons as well, but they let mouse clicks
    // through. The preset button is left out because its text follows the preset name.
    struct Case { juce::TextButton* button; const char* text; const char* id; const char* tip; bool clickable; };
    const Case cases[] = {
        { &bar.versionLabel, "ver 1.1.2", "", "", false },
        { &bar.menuButton, "Menu", "menu", "Menu", true },
        { &bar.previousButton, "<", "preset_left", "Previous preset", true },
        { &bar.nextButton, ">", "preset_right", "Next preset", true },
        { &bar.saveButton, "Save", "save", "Overwrites the existing preset", true },
        { &bar.saveAsButton, "Save As", "saveas", "Saves as a new preset", true },
        { &bar.productLabel, "Tembrix", "", "", false },
        { &bar.makerLabel, "Corvane", "", "", false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.button->getButtonText(), c.text);
        EXPECT_EQ (c.button->getComponentID(), c.id) << c.text;
        EXPECT_EQ (c.button->getTooltip(), c.tip) << c.text;

        bool interceptsSelf = false, interceptsChildren = false;
        c.button->getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
        EXPECT_EQ (interceptsSelf, c.clickable) << c.text;

        EXPECT_EQ (c.button->findColour (juce::TextButton::buttonColourId), juce::Colour (0xff353637)) << c.text;
        EXPECT_EQ (c.button->findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffcccccc));
        EXPECT_EQ (c.button->findColour (juce::TextButton::textColourOffId), juce::Colour (0xffa0a0a0));
        EXPECT_EQ (c.button->findColour (juce::TextButton::textColourOnId), juce::Colour (0x00000000));
    }

    EXPECT_EQ ((double) bar.makerLabel.getProperties()["fontsize"], 0.6);
    EXPECT_EQ ((double) bar.saveButton.getProperties()["fontsize"], 0.62);
    // The product label is the left end of the row and the maker label the right end, so each
    // joins its neighbour on the inner side only. The preset button sits between others and joins
    // on both.
    EXPECT_TRUE (bar.productLabel.isConnectedOnRight() && ! bar.productLabel.isConnectedOnLeft());
    EXPECT_TRUE (bar.makerLabel.isConnectedOnLeft() && ! bar.makerLabel.isConnectedOnRight());
    EXPECT_TRUE (bar.presetButton.isConnectedOnLeft() && bar.presetButton.isConnectedOnRight());
}

TEST (MenuPanel, ThePresetButtonFollowsThePresetName)
{
    KelEditorLook look;
    MenuPanel bar;
    // A juce::Value refers to a shared source, so the bar sees later assignments to this variable.
    // It hears of them asynchronously, which is why the loop below waits for each text, while the
    // first name shows at once.
    juce::Value name ("First");

    bar.setPresetNameSource (name);
    EXPECT_EQ (bar.presetButton.getButtonText(), "First");

    for (const auto* next : { "Drums", "", "--------" })
    {
        name = next;
        EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return bar.presetButton.getButtonText() == next; }, 5000)) << next;
    }
}

TEST (MenuPanel, WithoutAnEditorAboveClicksDoNothing)
{
    KelEditorLook look;
    MenuPanel bar;
    bar.setSize (722, 24);

    for (auto* button : { &bar.menuButton, &bar.presetButton, &bar.previousButton, &bar.nextButton, &bar.saveButton,
                          &bar.saveAsButton })
    {
        button->triggerClick();
        testhelpers::deliverPendingMessages();   // the click comes as a message
    }

    // The call returns true when it found a menu to close, so false means that none of the clicks
    // opened one.
    EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), false);
}

//==============================================================================
namespace
{
// The pop-up menu the editor shows as a child of itself.
juce::Component* findPopup (juce::Component& editor)
{
    // JUCE keeps its menu window class private, so the child can't be found with a cast and is
    // recognised by its runtime type name. The result is null when no menu is open.
    for (auto* child : editor.getChildren())
        if (std::string (typeid (*child).name()).find ("MenuWindow") != std::string::npos)
            return child;

    return nullptr;
}

// Nothing is highlighted when the menu opens, so one step down lands on the first item. Return
// picks the item and closes the menu, so the popup must not be used afterwards.
void choose (juce::Component& popup, int steps)
{
    for (int i = 0; i < steps; ++i)
        popup.keyPressed (juce::KeyPress (juce::KeyPress::downKey));

    popup.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
}
} // namespace

TEST_F (EditorFixture, SaveOffersOverwriteAndSaveAsNewAndOverwriteRewritesTheCurrentPreset)
{
    const auto current = folder.root.getChildFile ("Old.zip");
    // These three bytes are the mark for the wait below: a file larger than 3 bytes has been
    // rewritten.
    current.replaceWithText ("old");
    processor.setCurrentPresetFile (current.getFullPathName());

    // The Save button's pop-up, chosen from before the message loop runs
    // again: a window without the keyboard focus (as under a shared test
    // display) closes its menus on the loop's next turns.
    mainPanel().menuPanel.showSaveMenu();
    auto* popup = findPopup (*editor);
    ASSERT_NE (popup, nullptr);

    // The first item, "Overwrite".
    choose (*popup, 1);

    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return current.getSize() > 3; }, 5000));
    juce::ZipFile archive (current);
    ASSERT_GE (archive.getNumEntries(), 1);
    // The entry inside the archive takes the preset file's name with its own extension, so Old.zip
    // holds Old.tmbx2.
    EXPECT_EQ (archive.getEntry (0)->filename, "Old.tmbx2");
    EXPECT_EQ (processor.getPresetName(), "Old");
}
