/*
 * Paints three kinds of step button from each button's own colours and its named properties. The
 * step cell and the reverse button do all their painting in the background call, while the
 * parameter selector paints its box there and its caption or icon in drawButtonText. In all three,
 * being on or held down picks the colours, and the fill goes down before the symbol so that the
 * symbol stays visible.
 */
#include "gui/look/KelCLAF_StepButtonLooks.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelIcons.h"
#include "gui/look/KelLookDrawing.h"

void KelCLAF_StepButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                               const juce::Colour&, bool isHover, bool)
{
    const auto A = keldraw::plateArea (button);
    const bool enabled = button.isEnabled();
    // Lit ignores the enabled state here, so a disabled cell still shows whether its step is on,
    // through the dimmed on colour.
    const bool lit = keldraw::isOnOrDown (button);
    const auto fade = kelprops::readFade (button);

    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);
    const auto offColour = button.findColour (juce::TextButton::buttonColourId);

    // Off cells are opaque however translucent the panel's colour: a row of
    // cells reads as one strip. A disabled row fades back as a whole.
    const auto C1 = enabled ? onColour.brighter (fade * 0.5f) : onColour.withAlpha ((juce::uint8) 0x4c);
    // A full fade of 1 brightens the off colour by 0.1. Disabled, the alpha becomes 0x61, about 38
    // %, against 0x4c, about 30 %, for a lit cell.
    const auto C0 = offColour.brighter (fade * 0.1f).withAlpha ((juce::uint8) (enabled ? 0xff : 0x61));

    if (! A.isEmpty())
    {
        g.setColour (lit ? C1 : C0);
        g.fillRect (A);
    }

    const auto name = kelprops::readText (button, kelprops::svgname, {});

    // The cell is already filled at this point; only the icon is left out for a disabled button or
    // one without a name.
    if (name.isEmpty() || ! enabled)
        return;

    const auto* icon = KelIconNames::stepButton.find (name);

    if (icon == nullptr)
        return;

    // A lock lane shows whether the step is locked: closed while lit, open otherwise.
    if (name == "lock" && ! lit)
        icon = &kelicons::get (KelIcon::padlockOpen);

    // The resting off colour is darkened slightly before the hover brightening is applied to it.
    const auto colour = keldraw::brighterWhen (lit ? button.findColour (juce::TextButton::textColourOnId)
                                                   : button.findColour (juce::TextButton::textColourOffId).darker (0.1f),
                                               isHover, 0.75f);

    // For a plate 20 high and 20 wide, d is 0.2 and the icon area is 19.6 by 11.6: one percent of
    // the height comes off every side, then 8 more pixels off the height. The clamps leave an
    // empty area, not a negative one, on very low cells.
    const auto d = 0.01f * A.getHeight();
    const juce::Rectangle<float> iconArea (0.5f + d, 4.5f + d, juce::jmax (A.getWidth() - 2.0f * d, 0.0f),
                                           juce::jmax (juce::jmax (A.getHeight() - 2.0f * d, 0.0f) - 8.0f, 0.0f));

    kelicons::fillFitted (g, *icon, iconArea, colour);
}

void KelCLAF_RvrsButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                               const juce::Colour&, bool isHover, bool)
{
    const auto A = keldraw::plateArea (button);
    const bool enabled = button.isEnabled();
    // Unlike the step cell, a disabled button that is on falls back to the off colour.
    const bool active = enabled && keldraw::isOnOrDown (button);

    keldraw::fillPath (g, keldraw::roundedRect (A, 1.0f),
                       button.findColour (active ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));

    if (! enabled)
        return;

    const auto colour = button.findColour (active ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);

    // A plate of 26 by 16 leaves 20 by 10 for the chevron.
    kelicons::fillFitted (g, kelicons::get (KelIcon::reverseChevron2),
                          { 3.5f, 3.5f, juce::jmax (A.getWidth() - 6.0f, 0.0f), juce::jmax (A.getHeight() - 6.0f, 0.0f) },
                          keldraw::brighterWhen (colour, isHover, 0.75f));
}

void KelCLAF_StepPrmButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                  const juce::Colour&, bool isHover, bool)
{
    if (! keldraw::hasPlateRoom (button))
        return;

    const auto box = keldraw::buttonPlate (button, kelprops::readFloat (button, kelprops::cornerfactor, 1.0f));
    const bool enabled = button.isEnabled();

    // Lit implies enabled, so a disabled button never lightens under the mouse.
    keldraw::fillPath (g, box, keldraw::plateColour (button, enabled && keldraw::isOnOrDown (button), isHover && enabled, 0.3f, 0.3f));
    // Stroked after the fill so that the fill cannot cover it. Without the property the colour is
    // transparent and no outline shows.
    keldraw::strokePath (g, box, kelprops::readColour (button, kelprops::outlinecolor, juce::Colours::transparentBlack), 0.8f);
}

void KelCLAF_StepPrmButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    keldraw::drawInsetButtonText (g, button, &KelIconNames::connectButton);
}
