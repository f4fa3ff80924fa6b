/*
 * Builds a row of nine captions and buttons from one table and turns clicks into calls on the
 * editor found above the bar. The lookup happens at click time, so the bar can be created before
 * it is placed in an editor. The preset name reaches its button through a label that is not shown:
 * the label's text value refers to the shared name, and its change callback copies the text.
 * computeLayout() and resized() share one fixed order of the nine items.
 */
#include "gui/editor/MenuPanel.h"

#include "gui/editor/EditorAccess.h"

namespace
{
const juce::Identifier fontsize ("fontsize");
} // namespace

MenuPanel::MenuPanel()
{
    struct Setup
    {
        juce::TextButton& button;
        juce::String text, id, tip;
        int edges;
    };

    constexpr int both = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;

    const Setup setups[] = {
        { versionLabel, versionText, {}, {}, both },
        { menuButton, "Menu", "menu", "Menu", both },
        { presetButton, {}, "preset", "Preset", both },
        { previousButton, "<", "preset_left", "Previous preset", both },
        { nextButton, ">", "preset_right", "Next preset", both },
        { saveButton, "Save", "save", "Overwrites the existing preset", both },
        { saveAsButton, "Save As", "saveas", "Saves as a new preset", both },
        { productLabel, "Tembrix", {}, {}, juce::Button::ConnectedOnRight },
        { makerLabel, "Corvane", {}, {}, juce::Button::ConnectedOnLeft },
    };

    for (const auto& s : setups)
    {
        setupButton (s.button);
        s.button.setButtonText (s.text);
        s.button.setComponentID (s.id);
        s.button.setTooltip (s.tip);
        s.button.setConnectedEdges (s.edges);
    }

    // The names are captions: a click on them reaches the bar, which ignores it.
    for (auto* label : { &versionLabel, &productLabel, &makerLabel })
        label->setInterceptsMouseClicks (false, false);

    // Replaces the 0.62 that setupButton() stored, so it has to come after the loop.
    makerLabel.getProperties().set (fontsize, 0.6);

    menuButton.onClick = [this]
    {
        // The button returns to its normal look before the menu is asked for, so it is not left
        // drawn as pressed.
        menuButton.setState (juce::Button::buttonNormal);
        if (auto* editor = findEditorAbove (*this))
            editor->showMainMenu (*editor, menuButton);
    };

    presetButton.onClick = [this]
    {
        if (auto* editor = findEditorAbove (*this))
            editor->showPresetMenu (presetButton);
        presetButton.setState (juce::Button::buttonNormal);
    };

    previousButton.onClick = [this]
    {
        if (auto* editor = findEditorAbove (*this))
            editor->stepPreset (false);
    };

    nextButton.onClick = [this]
    {
        if (auto* editor = findEditorAbove (*this))
            editor->stepPreset (true);
    };

    saveButton.onClick = [this]
    {
        showSaveMenu();
        saveButton.setState (juce::Button::buttonNormal);
    };

    saveAsButton.onClick = [this]
    {
        showSaveAsMenu();
        saveAsButton.setState (juce::Button::buttonNormal);
    };

    presetNameLabel.onTextChange = [this] { presetButton.setButtonText (presetNameLabel.getText()); };
}

MenuPanel::~MenuPanel()
{
    for (auto* button : { &versionLabel, &menuButton, &presetButton, &previousButton, &nextButton, &saveButton,
                          &saveAsButton, &productLabel, &makerLabel })
        button->setLookAndFeel (nullptr);
}

void MenuPanel::setupButton (juce::TextButton& button)
{
    addAndMakeVisible (button);

    if (&button.getLookAndFeel() != &look.get())
        button.setLookAndFeel (&look.get());

    button.getProperties().set (fontsize, 0.62);
    button.setColour (juce::TextButton::buttonColourId, (*palette)[23].brighter (0.1f));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffcccccc));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffa0a0a0));
    button.setColour (juce::TextButton::textColourOnId, textOnColour);
}

void MenuPanel::setPresetNameSource (const juce::Value& presetName)
{
    presetNameLabel.getTextValue().referTo (presetName);
    // The label calls back only when its text differs from before; setting the button directly
    // does not depend on that.
    presetButton.setButtonText (presetName.toString());
}

std::array<juce::Rectangle<int>, 9> MenuPanel::computeLayout (int w, int h)
{
    // pad is 8 % of the height, held between 1 and 10 but never more than the height itself. At h
    // = 30 it is 2, v is 4, and the row is 20 high starting at y = 6.
    const int pad = juce::jmin (h, juce::jlimit (1, 10, (int) (0.08 * h)));
    const int m = juce::jmax (2, (int) (0.018 * w));
    const int v = (int) (0.15 * (h - pad));
    juce::Rectangle<int> row (m, pad + v, juce::jmax (0, w - 2 * m), juce::jmax (0, h - pad - 2 * v));

    std::array<juce::Rectangle<int>, 9> r;
    // The two end captions are taken first, because the widths of the rest are shares of what
    // remains.
    r[7] = row.removeFromLeft (juce::jmin (row.getWidth(), (int) (0.095 * w)));
    r[8] = row.removeFromRight (juce::jmin (row.getWidth(), (int) (0.099 * w)));

    // Each button takes its width, or what is left of the row.
    const int a = (int) (0.12 * row.getWidth());
    // At w = 700 the row left here is 541 wide: a is 64, the arrows are 24 each, the preset name
    // gets 198, and Menu and Save 44 each, which leaves 143 for Save As.
    const int arrow = (int) (0.38 * a);
    const int widths[] = { a, (int) (0.7 * a), (int) (3.1 * a), arrow, arrow, (int) (0.7 * a) };

    for (size_t i = 0; i < std::size (widths); ++i)
        r[i] = row.removeFromLeft (juce::jmin (widths[i], row.getWidth()));

    r[6] = row;
    return r;
}

void MenuPanel::resized()
{
    const auto rects = computeLayout (getWidth(), getHeight());
    // Must list the buttons in computeLayout()'s index order; 7 and 8 are the outer captions.
    juce::TextButton* buttons[] = { &versionLabel, &menuButton, &presetButton, &previousButton, &nextButton,
                                    &saveButton, &saveAsButton, &productLabel, &makerLabel };

    for (size_t i = 0; i < rects.size(); ++i)
        buttons[i]->setBounds (rects[i]);
}

void MenuPanel::showSaveMenu()
{
    // Apart from the button handed over, the flag is all that separates this request from the one
    // in showSaveAsMenu().
    if (auto* editor = findEditorAbove (*this))
        editor->showSaveMenu (saveButton, false);
}

void MenuPanel::showSaveAsMenu()
{
    if (auto* editor = findEditorAbove (*this))
        editor->showSaveMenu (saveAsButton, true);
}
