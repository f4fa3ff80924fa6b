/*
 * Shows one captioned toggle button and passes its state, as 1 or 0, to the slice lane of the
 * step-mode panel found above the owner component. That happens on each click, and once more a
 * short delay after setTree has bound the button to the model. The owner is held by a weak
 * pointer, so the page copes with the owner going first. When the page itself goes, it posts
 * closedCommand to the owner.
 */
#include "gui/editor/SettingPanel.h"

#include "gui/step/StepMode_MainPanel.h"

namespace
{
constexpr int applyDelayMs = 200;
} // namespace

SettingPanel::SettingPanel (juce::Component* ownerComponent) : owner (ownerComponent)
{
    captionShape.setFill (juce::Colour (0xff808080));
    captionShape.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (captionShape);

    addAndMakeVisible (modeButton);
    modeButton.setButtonText ("E");
    // The look is a member declared after the button, so it is released before the button is
    // destroyed; the destructor therefore has to detach it first.
    modeButton.setLookAndFeel (&look.get());
    modeButton.getProperties().set ("fontsize", 0.6);
    modeButton.getProperties().set ("fontface", "Medium");
    modeButton.getProperties().set ("corner", 2.0);
    modeButton.setColour (juce::TextButton::buttonOnColourId, (*palette)[22]);
    modeButton.setColour (juce::TextButton::buttonColourId, (*palette)[23].brighter (0.2f));
    modeButton.setColour (juce::TextButton::textColourOnId, (*palette)[24]);
    modeButton.setColour (juce::TextButton::textColourOffId, (*palette)[25].brighter (0.1f));
    modeButton.setClickingTogglesState (true);
    modeButton.setTooltip ("Selects the step slice preview mode");
    // The button toggles itself before onClick runs, so applyStepPreviewMode already reads the new
    // state.
    modeButton.onClick = [this] { applyStepPreviewMode(); };
}

SettingPanel::~SettingPanel()
{
    stopTimer (0);
    modeButton.setLookAndFeel (nullptr);

    // The command is posted, not called, so the owner handles it after this destructor has
    // returned.
    if (auto* o = owner.getComponent())
        o->postCommandMessage (closedCommand);
}

void SettingPanel::setTree (juce::ValueTree model)
{
    binder->bindButton (model.getChildWithName ("stepmodetree"), "Z_w", false, modeButton);

    // The box may close within the 200 ms, so the callback holds a weak pointer and does nothing
    // once the page is gone.
    juce::Timer::callAfterDelay (applyDelayMs, [safe = juce::Component::SafePointer<SettingPanel> (this)]
    {
        if (safe != nullptr)
            safe->applyStepPreviewMode();
    });
}

void SettingPanel::applyStepPreviewMode()
{
    // The track rows belong to the step-mode panel that holds the page's
    // owner; without one there are no rows to tell.
    if (owner == nullptr)
        return;

    if (auto* mainPanel = owner.getComponent()->findParentComponentOfClass<StepMode_MainPanel>())
        mainPanel->sliceLane.setStepPreviewMode (modeButton.getToggleState() ? 1 : 0);
}

void SettingPanel::resized()
{
    // The jmax and jmin calls keep a very small page from giving negative sizes. For a page of 212
    // by 104: width 200, h 100, caption height t 25, column c 40, gap g 4, below 71 and r 64, so
    // the button gets the bounds 6, 51, 40, 24.
    const int width = juce::jmax (0, getWidth() - 12);
    const int h = juce::jmax (0, getHeight() - 4);
    const int t = juce::jmin (h, (int) (0.25 * h));
    const int c = juce::jmin (width, (int) (0.2 * width));
    const int g = juce::jmin (h - t, 4);
    const int below = h - t - g;
    const int r = below - (int) (0.1 * below);

    modeButton.setBounds (6, 2 + t + g + 20, juce::jmax (0, c), juce::jmax (0, r - 40));

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (juce::Font ("Medium", 14.0f, juce::Font::plain).withPointHeight (14.0f), captionText,
                          6.0f, 2.0f, (float) c, (float) t, juce::Justification::centred, 1, 0.95f);

    juce::Path caption;
    glyphs.createPath (caption);
    captionShape.setPath (caption);
}
