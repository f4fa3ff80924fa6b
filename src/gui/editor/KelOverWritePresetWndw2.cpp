/*
 * Lays out, paints and carries out a two-button prompt about a preset name that already exists.
 * The constructor tags the buttons with command IDs 0 and 1, and applyChoice() reads the ID back
 * to decide what to ask of the editor. resized() stores the layout that paint() later draws from,
 * so text and buttons come from the same computation.
 */
#include "gui/editor/KelOverWritePresetWndw2.h"

#include "gui/editor/TembrixAudioProcessorEditor.h"

KelOverWritePresetWndw2::KelOverWritePresetWndw2 (TembrixAudioProcessorEditor& e, const juce::String& name,
                                                  juce::Colour background, juce::Colour text, juce::Colour button,
                                                  juce::Colour buttonOn, juce::Colour textOff, juce::Colour textOn)
    : fileName (name), backgroundColour (background), textColour (text), editor (&e)
{
    int commandId = 0;

    for (auto* b : { &overwriteButton, &saveAsNewButton })
    {
        addAndMakeVisible (b);
        b->setLookAndFeel (&look.get());
        b->setOpaque (true);
        b->setColour (juce::TextButton::buttonOnColourId, buttonOn);
        b->setColour (juce::TextButton::buttonColourId, button);
        b->setColour (juce::TextButton::textColourOffId, textOff);
        b->setColour (juce::TextButton::textColourOnId, textOn);
        // No command manager is attached; the ID is only a tag for applyChoice(), so the list
        // above must stay in the order overwrite, then save as new.
        b->setCommandToTrigger (nullptr, commandId++, false);
        b->setEnabled (true);
        b->onClick = [this, b] { applyChoice (*b); };
    }

    setOpaque (true);
}

KelOverWritePresetWndw2::~KelOverWritePresetWndw2()
{
    // look is declared after the buttons and is therefore destroyed before them, so they have to
    // let go of it here.
    overwriteButton.setLookAndFeel (nullptr);
    saveAsNewButton.setLookAndFeel (nullptr);
}

KelOverWritePresetWndw2::Layout KelOverWritePresetWndw2::computeLayout (int w, int h)
{
    // At 300 x 100 the message is (15, 21, 270, 15), leaving m = 62 below it; the row becomes (30,
    // 56, 240, 27) and the two 104 wide buttons start at x = 30 and x = 166.
    Layout result;
    const int inset = (int) (0.15 * h);
    result.message = { inset, (int) (0.21 * h), juce::jmax (0, w - 2 * inset), (int) (0.155 * h) };

    const int g = result.message.getBottom() + 1;
    const int m = h - g - 1 > 0 ? h - g - 1 : 0;
    const int margin = (int) (0.1 * w);
    const int gap = (int) (0.26 * m);
    juce::Rectangle<int> row (margin, juce::jmin (h - 1, g) + gap, juce::jmax (0, w - 2 * margin),
                              juce::jmax (0, m - 2 * gap));
    row.removeFromTop ((int) (0.1 * row.getHeight()));

    const int buttonWidth = (int) (0.435 * row.getWidth());
    result.buttons[0] = row.withWidth (buttonWidth);
    result.buttons[1] = row.withTrimmedLeft (row.getWidth() - buttonWidth);
    return result;
}

void KelOverWritePresetWndw2::resized()
{
    layout = computeLayout (getWidth(), getHeight());
    overwriteButton.setBounds (layout.buttons[0]);
    saveAsNewButton.setBounds (layout.buttons[1]);
}

juce::String KelOverWritePresetWndw2::getMessage() const
{
    return "\"" + fileName + "\"" + " " + messageSuffix;
}

void KelOverWritePresetWndw2::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (textColour);
    // Before the first layout the message height is 0; the lower bound keeps the font size
    // positive.
    g.setFont (juce::Font ("Medium", 12.0f, juce::Font::bold)
                   .withPointHeight (juce::jmax (0.1f, 0.91f * (float) layout.message.getHeight())));
    g.drawFittedText (getMessage(), layout.message, juce::Justification::centred, 1, 0.1f);
}

void KelOverWritePresetWndw2::applyChoice (juce::Button& button)
{
    const bool overwrite = button.getCommandID() == 0;

    // The box is dismissed first: the choice may open a chooser or a message
    // over the editor.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();

    // dismiss() only posts a message, so this object is still alive here; the editor may be gone,
    // and then the choice is dropped.
    if (auto* e = editor.getComponent())
    {
        if (overwrite)
            e->confirmPendingSave();
        else
            e->savePreset (1, false);
    }
}
