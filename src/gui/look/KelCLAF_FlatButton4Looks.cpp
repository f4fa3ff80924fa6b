/*
 * Paints six small button looks that share one reading of the button's size and state. Most start
 * with flatOf, which settles the geometry, the active flag and the foreground colour; a plate or
 * hover shape follows where the look has one, then a symbol or text on top. Special button texts
 * select symbols, and other texts go through drawFlatText or are centred directly. The add button
 * measures for itself and splits its work between the background and text callbacks, so its plus
 * relies on the box being painted first.
 */
#include "gui/look/KelCLAF_FlatButton4Looks.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelIcons.h"
#include "gui/look/KelLookDrawing.h"

namespace
{
// A snapshot of one button for one paint. Active implies enabled, so code that tests active need
// not test enabled as well.
struct Flat
{
    float w, h;                   // w' and h': the button less one pixel, never below 0
    juce::Rectangle<float> A;     // (0.5, 0.5, w', h')
    bool enabled, active;
    juce::Colour foreground;      // F
};

// A 31 by 21 button gives w 30, h 20 and A from (0.5, 0.5) to (30.5, 20.5). The half-pixel offset
// puts a one-pixel outline along A on whole pixels.
Flat flatOf (const juce::Button& button)
{
    Flat f;
    f.w = (float) juce::jmax (button.getWidth() - 1, 0);
    f.h = (float) juce::jmax (button.getHeight() - 1, 0);
    f.A = { 0.5f, 0.5f, f.w, f.h };
    f.enabled = button.isEnabled();
    // Must be set before the foreground, which is chosen by it.
    f.active = f.enabled && keldraw::isOnOrDown (button);
    f.foreground = button.findColour (f.active ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    return f;
}

// The middle 60 % of the button's height, across its width: where the cross goes.
juce::Rectangle<float> middleBand (const Flat& f, float x, float width)
{
    // With h 20 the band runs from y 4.5 to 16.5, 12 pixels high.
    return { x, 0.5f + 0.2f * f.h, width, juce::jmax (0.6f * f.h, 0.0f) };
}

// "textpos" 0 centres the text over A; 1 aligns it left inside an inset of
// `inset` pixels on the left (and as many again less half a pixel on the
// right); any other value aligns it left over A.
void drawFlatText (juce::Graphics& g, const juce::Button& button, const Flat& f, float inset)
{
    const int textpos = kelprops::readInt (button, kelprops::textpos, 0);
    // With w 30 and an inset of 3 the text area runs from x 3.5 to 27.5, against 0.5 to 30.5 for
    // A. The lower limit of 0 keeps a very narrow button from getting a negative width.
    const auto area = textpos == 1 ? juce::Rectangle<float> (inset + 0.5f, 0.5f, juce::jmax (f.w - 2.0f * inset, 0.0f), f.h)
                                   : f.A;

    drawFittedFaceText (g, button.getButtonText(), kelprops::readText (button, kelprops::fontface, "Regular"), area,
                        kelprops::readFloat (button, kelprops::fontsize, 0.9f), f.foreground,
                        textpos == 0 ? juce::Justification::centred : juce::Justification::centredLeft, 0.95f);
}

juce::Colour whiteAt (float fraction)
{
    return juce::Colours::white.withAlpha (kelprops::alphaFromFraction (fraction));
}
} // namespace

//==============================================================================
void KelCLAF_FlatButton4::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                const juce::Colour&, bool, bool)
{
    const auto f = flatOf (button);
    const auto R = keldraw::roundedRect (f.A, kelprops::readFloat (button, kelprops::corner, 4.0f));

    // The hover outline shows whatever the state, a disabled button included.
    keldraw::strokePath (g, R, whiteAt (kelprops::readFade (button) * 0.6f), 1.0f);

    // Drawn after the outline, so an opaque on colour hides the inner half of the hover line. When
    // not active there is no fill, and whatever lies behind the button shows through.
    if (f.active)
        keldraw::fillPath (g, R, button.findColour (juce::TextButton::buttonOnColourId));

    // A disabled button gets no symbol or text, only the hover outline above.
    if (! f.enabled)
        return;

    const auto text = button.getButtonText();

    if (text == "<" || text == ">")
    {
        auto chevron = kelicons::get (KelIcon::chevronLeftWide);

        if (! kelicons::fitInto (chevron, f.A))
            return;

        // The same chevron serves both directions: x becomes w - x, which turns it round and
        // brings it back over the button.
        if (text == ">")
            chevron.applyTransform (juce::AffineTransform (-1.0f, 0.0f, f.w, 0.0f, 1.0f, 0.0f));

        // With w 30 and h 20 the pivot is (15.5, 10.5), and an unmirrored box from x 0.5 to 30.5
        // shrinks to 6.5 to 24.5.
        chevron.applyTransform (juce::AffineTransform::scale (0.6f, 0.6f, 0.5f + f.w / 2.0f, 0.5f + f.h / 2.0f));
        keldraw::fillPath (g, chevron, f.foreground);
    }
    else if (text == "close")
    {
        kelicons::fillFitted (g, kelicons::get (KelIcon::crossThin), middleBand (f, 0.5f, f.w), f.foreground);
    }
    else
    {
        drawFlatText (g, button, f, 3.0f);
    }
}

//==============================================================================
void KelCLAF_FlatButton3::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                const juce::Colour&, bool, bool)
{
    const auto f = flatOf (button);

    // There is no plate for the active state in this look; being lit shows only in the foreground
    // colour of the symbol or text.
    keldraw::fillPath (g, keldraw::roundedRect (f.A, kelprops::readFloat (button, kelprops::corner, 4.0f)),
                       whiteAt (kelprops::readFade (button) * 0.3f));

    if (! f.enabled)
        return;

    const auto text = button.getButtonText();
    // The menu and power symbols sit one pixel further in at both sides than the cross: with w 30
    // they get x 1.5 to 29.5 instead of 0.5 to 30.5.
    const auto narrow = juce::jmax (f.w - 2.0f, 0.0f);

    if (text == "close")
        kelicons::fillFitted (g, kelicons::get (KelIcon::crossThin), middleBand (f, 0.5f, f.w), f.foreground);
    else if (text == "menu")
        kelicons::fillFitted (g, kelicons::get (KelIcon::menuLinesThin), middleBand (f, 1.5f, narrow), f.foreground);
    else if (text == "pwr")
        kelicons::fillFitted (g, kelicons::get (KelIcon::power),
                              { 1.5f, 0.5f + 0.07f * f.h, narrow, juce::jmax (0.86f * f.h, 0.0f) }, f.foreground);
    else
        drawFlatText (g, button, f, 2.0f);
}

//==============================================================================
void KelCLAF_FlatButton5::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                const juce::Colour&, bool, bool)
{
    const auto f = flatOf (button);

    // The plate is filled in both states. A button that is toggled on but disabled is not active,
    // so it gets the off colour, and its text is left out below.
    keldraw::fillPath (g, keldraw::roundedRect (f.A, kelprops::readFloat (button, kelprops::corner, 1.0f)),
                       button.findColour (f.active ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));

    if (f.enabled)
        drawFittedFaceText (g, button.getButtonText(), kelprops::readText (button, kelprops::fontface, "Regular"), f.A,
                            kelprops::readFloat (button, kelprops::fontsize, 0.9f), f.foreground,
                            juce::Justification::centred, 0.95f);
}

//==============================================================================
void KelCLAF_AddButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                              const juce::Colour&, bool, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();

    // A side of 2 pixels or less leaves no room inside the one-pixel margin, so no box is drawn.
    if (w - 2.0f <= 0.0f || h - 2.0f <= 0.0f)
        return;

    // The enabled state is not tested here: a disabled button that is toggled on keeps the on
    // colour and loses only its plus.
    keldraw::fillPath (g, keldraw::roundedRect ({ 1.0f, 1.0f, w - 2.0f, h - 2.0f }, 4.0f),
                       button.findColour (keldraw::isOnOrDown (button) ? juce::TextButton::buttonOnColourId
                                                                  : juce::TextButton::buttonColourId));
}

void KelCLAF_AddButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (! button.isEnabled())
        return;

    const auto w = (float) button.getWidth(), h = (float) button.getHeight();

    // The margin is 15 % of the height on all four sides, so it stays even on wide buttons. A 30
    // by 20 button leaves 3 pixels around a 24 by 14 box.
    kelicons::fillFitted (g, kelicons::get (KelIcon::plus),
                          { 0.15f * h, 0.15f * h, juce::jmax (w - 0.3f * h, 0.0f), juce::jmax (h - 0.3f * h, 0.0f) },
                          button.findColour (keldraw::isOnOrDown (button) ? juce::TextButton::textColourOnId
                                                                     : juce::TextButton::textColourOffId));
}

//==============================================================================
void KelCLAF_DotMenuButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                  const juce::Colour&, bool isHover, bool)
{
    const auto f = flatOf (button);

    // A disabled button is not active, so its dots use the off colour. That colour passes through
    // two hover steps, the active one through a single step.
    const auto colour = f.active
                            ? keldraw::brighterWhen (button.findColour (juce::TextButton::textColourOnId), isHover, 0.7f)
                            : keldraw::brighterWhen (keldraw::brighterWhen (button.findColour (juce::TextButton::textColourOffId),
                                                                            isHover, 0.11f),
                                                     isHover, 0.6f);

    // The box starts 2 pixels below the top of A and ends 2 above its bottom: with h 20 it spans y
    // 2.5 to 18.5. Below h 4 its height is held at 0.
    kelicons::fillFitted (g, kelicons::get (KelIcon::threeDots), { 0.5f, 2.5f, f.w, juce::jmax (f.h - 4.0f, 0.0f) },
                          colour, kelprops::readFloat (button, kelprops::scale, 0.9f));
}

//==============================================================================
void KelCLAF_CloseButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                const juce::Colour&, bool isHover, bool)
{
    const auto f = flatOf (button);

    // Only the off colour reacts to the mouse; an active cross looks the same with or without
    // hover.
    const auto colour = f.active ? button.findColour (juce::TextButton::textColourOnId)
                                 : keldraw::brighterWhen (button.findColour (juce::TextButton::textColourOffId), isHover, 0.6f);

    // The box comes from the helper that KelCLAF_FlatButton uses for its icons, fed with the full
    // button size and not with A.
    kelicons::fillFitted (g, kelicons::get (KelIcon::crossThin),
                          kelicons::flatButtonIconArea (button.getWidth(), button.getHeight()),
                          colour, kelprops::readFloat (button, kelprops::scale, 0.9f));
}
