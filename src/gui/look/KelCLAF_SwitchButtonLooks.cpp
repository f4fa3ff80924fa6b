/*
 * Paints switch-like buttons by choosing on or off colours from the button's state, filling a
 * background and placing an icon or text over it. The direction and tab buttons split this between
 * the background and text calls; the others do it all in the background call, and the dice and
 * reset look has no background at all. The small helpers above the classes look up colours and
 * shrink icon areas. The looks differ in what disabling does: some drop the symbol, the step
 * switch dims everything, and the shape button does not change.
 */
#include "gui/look/KelCLAF_SwitchButtonLooks.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelIcons.h"
#include "gui/look/KelLookDrawing.h"

namespace
{
juce::Colour colourOf (const juce::Button& button, int id)
{
    return button.findColour (id);
}

// Text-on while lit, text-off otherwise.
juce::Colour foregroundOf (const juce::Button& button, bool lit)
{
    return colourOf (button, lit ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
}

// Each fraction is taken off both opposite sides: a 20 by 10 area with 0.22 loses 4.4 left and
// right and 2.2 above and below, leaving 11.2 by 5.6. A fraction of 0.5 or more leaves an empty
// area, never a negative size.
juce::Rectangle<float> shrunkBy (juce::Rectangle<float> area, float fractionX, float fractionY)
{
    const auto dx = fractionX * area.getWidth(), dy = fractionY * area.getHeight();
    return { area.getX() + dx, area.getY() + dy,
             juce::jmax (area.getWidth() - 2.0f * dx, 0.0f), juce::jmax (area.getHeight() - 2.0f * dy, 0.0f) };
}
} // namespace

//==============================================================================
void KelCLAF_DirButton2::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                               const juce::Colour&, bool isHover, bool)
{
    if (! keldraw::hasPlateRoom (button))
        return;

    const auto shape = keldraw::buttonPlate (button, kelprops::readFloat (button, kelprops::curvefactor, 1.0f));

    // A disabled button always shows its plain button colour.
    const bool lit = button.isEnabled() && keldraw::isOnOrDown (button);
    keldraw::fillPath (g, shape, keldraw::plateColour (button, lit, isHover, 0.25f, 0.1f));
}

void KelCLAF_DirButton2::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The background call has already painted the plate, so a disabled button shows it without a
    // symbol. After this check, on or held down is enough to choose the lit colour.
    if (! button.isEnabled())
        return;

    const auto R = keldraw::insetArea (button.getWidth(), button.getHeight());
    const auto colour = foregroundOf (button, keldraw::isOnOrDown (button));
    const auto text = button.getButtonText();

    // The four arrow texts are shown as icons whatever the flag says. "Menu" becomes an icon only
    // when the flag is 1 and is otherwise written out as text.
    const bool iconMode = kelprops::readInt (button, kelprops::svgflag, 0) == 1
                          || text == ">" || text == "<" || text == "><1" || text == "><2";

    if (! iconMode)
    {
        drawFittedFaceText (g, text, "Medium", R, kelprops::readFloat (button, kelprops::fontsize, 0.65f),
                            colour, juce::Justification::centred, 0.95f);
        return;
    }

    struct Symbol { const char* text; KelIcon icon; float margin; };
    // The margin is a fraction of the area per side, so in a 50 by 50 area a chevron gets 28 by 28
    // and the swap arrows get 38 by 38. A new icon text that should work without the flag must
    // also be added to the iconMode test.
    static constexpr Symbol symbols[] = {
        { ">", KelIcon::chevronRightBold, 0.22f }, { "<", KelIcon::chevronLeftBold, 0.22f },
        { "><1", KelIcon::swapArrows, 0.12f },     { "><2", KelIcon::swapArrowsDotted, 0.12f },
        { "Menu", KelIcon::menuBarsRound, 0.25f },
    };

    // The texts in the table differ, so at most one icon is drawn. With the flag set and a text
    // that is not in the table, nothing is drawn.
    for (const auto& s : symbols)
        if (text == s.text)
            kelicons::fillFitted (g, kelicons::get (s.icon), shrunkBy (R, s.margin, s.margin), colour);
}

//==============================================================================
void KelCLAF_TabSelButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                 const juce::Colour&, bool isHover, bool)
{
    if (! keldraw::hasPlateRoom (button))
        return;

    const auto shape = keldraw::buttonPlate (button, kelprops::readFloat (button, kelprops::cornerfactor, 1.0f));

    // The selected tab stays marked while the selector is disabled.
    keldraw::fillPath (g, shape, keldraw::plateColour (button, keldraw::isOnOrDown (button), isHover, 0.15f, 0.08f));
}

void KelCLAF_TabSelButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // A disabled tab loses its text or icon but keeps its plate, including the marking of the
    // selected one.
    if (! button.isEnabled())
        return;

    const auto R = keldraw::insetArea (button.getWidth(), button.getHeight());
    const auto colour = foregroundOf (button, keldraw::isOnOrDown (button));
    const auto text = button.getButtonText();

    // The text "0" is a key for the grid icon and is never written out; the icon keeps one pixel
    // free on each side.
    if (text == "0")
    {
        kelicons::fillFitted (g, kelicons::get (KelIcon::tabGrid),
                              { R.getX() + 1.0f, R.getY() + 1.0f,
                                juce::jmax (R.getWidth() - 2.0f, 0.0f), juce::jmax (R.getHeight() - 2.0f, 0.0f) },
                              colour);
        return;
    }

    g.setColour (colour);
    // An area 20 high at the default factor gives a font height of 13. The lower limit keeps the
    // height positive when the area is empty.
    g.setFont (juce::Font ("Medium", "Bold",
                           juce::jlimit (0.1f, 10000.0f, R.getHeight() * kelprops::readFloat (button, kelprops::fontsize, 0.65f))));
    // The text stays on one line and may be squeezed to 0.3 of its width before it is shortened.
    g.drawFittedText (text, R.toNearestInt(), juce::Justification::centred, 1, 0.3f);
}

//==============================================================================
void KelCLAF_RsButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                             const juce::Colour&, bool isHover, bool)
{
    // There is no plate behind the icon, so returning here or on an unknown text leaves the button
    // invisible.
    if (! button.isEnabled())
        return;

    const auto* icon = KelIconNames::rsButton.find (button.getButtonText());

    if (icon == nullptr)
        return;

    // The icon takes the background colours, not the text colours, because it is the only thing
    // painted.
    const auto colour = keldraw::isOnOrDown (button)
                            ? keldraw::brighterWhen (colourOf (button, juce::TextButton::buttonOnColourId), isHover, 0.25f)
                            : keldraw::brighterWhen (colourOf (button, juce::TextButton::buttonColourId), isHover, 0.1f);

    kelicons::fillFitted (g, *icon, shrunkBy (keldraw::insetArea (button.getWidth(), button.getHeight()), 0.01f, 0.01f), colour);
}

//==============================================================================
void KelCLAF_CloseButton2::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                 const juce::Colour&, bool, bool)
{
    const auto w = (float) juce::jmax (button.getWidth() - 1, 0), h = (float) juce::jmax (button.getHeight() - 1, 0);
    const bool enabled = button.isEnabled();
    // Requiring the enabled state makes a disabled button use the off colour even when its toggle
    // is on.
    const bool active = enabled && keldraw::isOnOrDown (button);

    keldraw::fillPath (g, keldraw::roundedRect ({ 0.5f, 0.5f, w, h }, kelprops::readFloat (button, kelprops::corner, 4.0f)),
                       colourOf (button, active ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));

    // The cross gets the middle 60 % of the height: with h at 20 it starts at 4.5 and is 12 high.
    // A disabled button shows only its box.
    if (enabled)
        kelicons::fillFitted (g, kelicons::get (KelIcon::crossThin), { 0.5f, 0.5f + 0.2f * h, w, 0.6f * h },
                              foregroundOf (button, active));
}

//==============================================================================
void KelCLAF_ConnectButton2::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                   const juce::Colour&, bool isHover, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    const bool enabled = button.isEnabled();
    const bool active = enabled && keldraw::isOnOrDown (button);

    // The tab is one pixel narrower than the button, so a width of 1 or less leaves nothing to
    // fill.
    if (w - 1.0f > 0.0f && h > 0.0f)
    {
        const auto fill = active
                              ? keldraw::brighterWhen (colourOf (button, juce::TextButton::buttonOnColourId), isHover, 0.25f)
                              : keldraw::brighterWhen (colourOf (button, juce::TextButton::buttonColourId), isHover, 0.1f);

        // The shape starts at the very top and spans the full height, so its square upper edge
        // meets whatever lies above without a gap.
        keldraw::fillPath (g, keldraw::roundedRect ({ 0.5f, 0.0f, w - 1.0f, h }, 2.0f, 2.0f, false, false, true, true), fill);
    }

    // A button 30 wide and 20 high gives the arrow an area of 27 by 18.
    if (enabled)
        kelicons::fillFitted (g, kelicons::get (KelIcon::returnArrow),
                              { 1.5f, 0.05f * h, juce::jmax (w - 3.0f, 0.0f), 0.9f * h }, foregroundOf (button, active));
}

//==============================================================================
void KelCLAF_StepButton2::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                const juce::Colour&, bool, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    // The gap above the switch is one pixel, or the whole height if that is less.
    const auto t = juce::jmin (h, 1.0f);
    // Half a pixel is also kept free below: a height of 20 gives t 1 and H 18.5, ending at 19.5.
    // Each subtraction is capped by what remains, so H cannot fall below zero; a height of 1.2
    // gives 0.
    const auto H = h - t - juce::jmin (h - t, 0.5f);
    const bool lit = keldraw::isOnOrDown (button);

    // Disabled, the whole switch is dimmed to one alpha, whatever alpha the
    // panel gave its colours.
    const auto alpha = (juce::uint8) (button.isEnabled() ? 255 : 89);
    // The radius is capped at half of each side so the corner still fits a tiny switch; an H of 3
    // allows only 1.5.
    const auto radius = juce::jmin (2.0f, w / 2.0f, H / 2.0f);

    // Only one corner is rounded. Replacing the alpha also makes an enabled switch opaque when its
    // panel colour is translucent.
    keldraw::fillPath (g, keldraw::roundedRect ({ 0.0f, t, w, H }, radius, radius, false, false, true, false),
                       colourOf (button, lit ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId).withAlpha (alpha));

    // The symbol needs the same alpha as the fill, or it would stand out at full strength on a
    // disabled switch.
    kelicons::fillFitted (g, kelicons::get (KelIcon::powerLarge),
                          { 0.5f, t + 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (H - 1.0f, 0.0f) },
                          foregroundOf (button, lit).withAlpha (alpha));
}

//==============================================================================
void KelCLAF_PlyFxButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                const juce::Colour&, bool, bool)
{
    const auto w = (float) juce::jmax (button.getWidth() - 1, 0);
    const bool lit = keldraw::isOnOrDown (button);

    juce::Path background;
    background.addRectangle (0.5f, 0.5f, w, (float) juce::jmax (button.getHeight() - 1, 0));
    keldraw::fillPath (g, background, colourOf (button, lit ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));

    // The path is a local copy because fitting reshapes it, and the icon set is shared between the
    // looks that use it. A button without the property shows shape 0.
    auto shape = shapes->getIcon (kelprops::readInt (button, kelprops::wave, 0));

    // The shape is stroked after fitting, so the line stays 2 pixels thick at any button size. The
    // area leaves about 4 pixels above and below: a height of 30 gives 21, from 4.5 to 25.5.
    if (kelicons::fitInto (shape, { 0.5f, 4.5f, w, (float) juce::jmax (button.getHeight() - 9, 0) }))
        keldraw::strokePath (g, shape, foregroundOf (button, lit), 2.0f);
}
