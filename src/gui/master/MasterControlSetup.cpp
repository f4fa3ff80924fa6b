/*
 * Gives buttons, knobs, labels and caption paths the properties that the master sections have in
 * common, leaving placing and binding to the panel. Where a function sets properties of its own,
 * it does so after a general set-up step from the widgets code, so its values have the last word.
 * Look-and-feel objects come in by reference and stay the caller's, who must keep them alive while
 * a control uses them.
 */
#include "gui/master/MasterControlSetup.h"

#include "gui/look/KelControlProps.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiPalette.h"
#include "gui/widgets/KelSetupSteps.h"

void setupButton (juce::TextButton& button, const juce::String& text, float fontSize, float cornerFactor,
                  juce::Colour buttonOn, juce::Colour buttonOff, juce::Colour textOn, juce::Colour textOff,
                  juce::Component& parent)
{
    setupTextButton (button, text, true, fontSize, cornerFactor, buttonOn, buttonOff, textOn, textOff, parent);
}

void setupRotaryKnobWithTextBox (juce::Slider& knob, const juce::String& name, juce::Colour text, juce::Colour thumb,
                                 juce::Colour textBoxOutline, float fontSize, juce::Component& parent)
{
    setupRotaryKnob (knob, name, thumb, textBoxOutline, fontSize, parent);
    knob.setName (name);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 40, 20);
    knob.setRotaryParameters (1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, true);
    // The interval of 0 leaves the value continuous instead of snapping it to steps.
    knob.setRange (0.0, 1.0, 0.0);
    knob.setColour (juce::Slider::textBoxTextColourId, text);
}

namespace mastersection
{
void setupTitle (juce::Label& title, const juce::String& text, float fontSize, juce::LookAndFeel& verticalLabelLook,
                 juce::Component& parent)
{
    setupLabel (title, text, juce::Colour (0xffc0c0c0), fontSize, "Medium", juce::Justification::centred, parent);
    title.setLookAndFeel (&verticalLabelLook);
    title.setColour (juce::Label::backgroundColourId, juce::Colour (0xff606060));
}

void setupPowerButton (AniButton& power, const juce::String& tooltip, juce::LookAndFeel& flatButtonLook,
                       juce::Component& parent)
{
    setupChoiceButton (power, "pwr", 0.7f, 4.0f, 0, juce::Colour (0xffe5e5e5), juce::Colour (0xffd0d0d0),
                       juce::Colour (0xffe5e5e5), juce::Colour (0xff404040), parent);
    power.getProperties().set (kelprops::svgname, "pwr");
    power.getProperties().set (kelprops::scale, 0.99);
    power.setLookAndFeel (&flatButtonLook);
    // Both states get the same colour and amount, so these four fields do not tell on from off.
    power.onColour = power.offColour = juce::Colour (0xff606060);
    power.onAmount = power.offAmount = 0.09f;
    power.setTooltip (tooltip);
}

void setupValueBox (juce::Slider& box, const juce::String& tooltip, const KelGuiPalette& palette,
                    juce::LookAndFeel& numboxLook, juce::Component& parent)
{
    setupRotaryKnob (box, {}, palette[9], palette[10].brighter (0.2f), 0.71f, parent);
    box.setLookAndFeel (&numboxLook);
    box.setTooltip (tooltip);
}

void addCaption (juce::Path& path, const juce::String& text, juce::Rectangle<float> area, float pointHeight)
{
    if (area.isEmpty())
        return;

    juce::GlyphArrangement glyphs;
    // withPointHeight replaces the height given to the constructor, which JUCE would read as a
    // full line height and not as points. The 1 keeps the text on one line.
    glyphs.addFittedText (juce::Font ("Medium", pointHeight, juce::Font::plain).withPointHeight (pointHeight), text,
                          area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          juce::Justification::centredLeft, 1, 0.95f);
    juce::Path outline;
    glyphs.createPath (outline);
    // Appending keeps what the path already holds, so one path can gather several captions, as the
    // EQ panel does with its three band names.
    path.addPath (outline);
}

juce::Colour boxColour (const KelGuiPalette& palette)
{
    return palette[4].brighter (0.05f);
}
} // namespace mastersection
