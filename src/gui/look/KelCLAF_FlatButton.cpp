/*
 * Paints two flat button looks entirely from the background callback. Colours, state and named
 * properties are read from the button on each paint and nothing is kept between calls, so one
 * instance can serve many buttons. The first look lays down a fading plate, then either fits a
 * named icon over it and returns, or covers it with a state-coloured plate and text. The second
 * fills its state plate, stops there when disabled, and otherwise lets the button's text choose
 * between chevron, cross and outlined text.
 */
#include "gui/look/KelCLAF_FlatButton.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelIcons.h"
#include "gui/look/KelLookDrawing.h"

void KelCLAF_FlatButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool shouldDrawButtonAsHighlighted, bool)
{
    const auto W = button.getWidth(), H = button.getHeight();
    const auto plate = keldraw::plateArea (button);
    const bool on = keldraw::isOnOrDown (button);
    const bool enabled = button.isEnabled();

    // withAlpha replaces the colour's own alpha, so the fade alone decides how visible this plate
    // is. Text mode fills the same area again below, and this plate then shows through only where
    // that colour is translucent.
    g.setColour (button.findColour (juce::TextButton::buttonColourId)
                     .withAlpha (kelprops::alphaFromFraction (kelprops::readFade (button))));
    g.fillRoundedRectangle (plate, 2.0f);

    const auto area = kelicons::flatButtonIconArea (W, H);
    const auto textColour = button.findColour (on && enabled ? juce::TextButton::textColourOnId
                                                             : juce::TextButton::textColourOffId);
    const auto name = kelprops::readText (button, kelprops::svgname, {});

    if (name.isNotEmpty())
    {
        const auto iconColour = shouldDrawButtonAsHighlighted ? textColour.brighter (0.75f) : textColour;
        const auto* icon = KelIconNames::flatButton.find (name);

        // An unknown name leaves just the hover plate; it does not fall back to the button's text.
        if (icon == nullptr)
            return;

        // Fitting changes the path, so it works on a copy of the table's icon.
        auto path = *icon;

        // The page icon also takes a rounded box the size of the button in its
        // own units: small beside the page's 330-unit box, it fits with it.
        if (name == "menu")
            path.addRoundedRectangle (area, 1.0f);

        if (! kelicons::fitInto (path, area, kelprops::readFloat (button, kelprops::scale, 1.0f)))
            return;

        g.setColour (iconColour);
        g.fillPath (path);
        return;
    }

    g.setColour (button.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));
    g.fillRoundedRectangle (plate, 2.0f);

    // No hover tint here: the animated buttons brighten their colours themselves.
    drawFittedFaceText (g, button.getButtonText(), kelprops::readText (button, kelprops::fontface, "Medium"), area,
                        kelprops::readFloat (button, kelprops::fontsize, 0.9f), textColour,
                        juce::Justification::centred, 0.95f);
}

//==============================================================================
void KelCLAF_FlatButton2::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const auto l = (float) juce::jmax (0, button.getWidth() - 1);
    const auto m = (float) juce::jmax (0, button.getHeight() - 1);
    const juce::Rectangle<float> bounds (0.5f, 0.5f, l, m);

    const bool enabled = button.isEnabled();
    // A disabled button counts as off even while toggled on, so its plate takes the off colour.
    const bool on = keldraw::isOnOrDown (button) && enabled;

    juce::Path plate;
    plate.addRoundedRectangle (bounds, kelprops::readFloat (button, kelprops::corner, 4.0f));

    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);
    g.setColour (on ? onColour : button.findColour (juce::TextButton::buttonColourId));
    g.fillPath (plate);

    if (! enabled)
        return;

    const auto text = button.getButtonText();
    const auto textColour = button.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);

    if (text == "<" || text == ">")
    {
        auto chevron = kelicons::get (KelIcon::chevronLeftWide);

        if (! kelicons::fitInto (chevron, bounds))
            return;

        // Mirrored about x = l / 2, then reduced about the button's centre.
        if (text == ">")
            chevron.applyTransform (juce::AffineTransform (-1.0f, 0.0f, l, 0.0f, 1.0f, 0.0f));

        // A 41 by 21 button gives l 40 and m 20, so the pivot is (20.5, 10.5) and the "<" box from
        // x 0.5 to 40.5 shrinks to 8.5 to 32.5.
        chevron.applyTransform (juce::AffineTransform::scale (0.6f, 0.6f, 0.5f * l + 0.5f, 0.5f * m + 0.5f));
        g.setColour (textColour);
        g.fillPath (chevron);
        return;
    }

    if (text == "close")
    {
        // With m 20 the cross gets y 4.5 to 16.5, the middle 60 % of the height.
        kelicons::fillFitted (g, kelicons::get (KelIcon::crossThin), { 0.5f, 0.5f + 0.2f * m, l, 0.6f * m }, textColour);
        return;
    }

    // Only letter texts get here; the symbols have returned by now and so carry no outline.
    keldraw::fillStroke (g, plate, { 0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt }, onColour);

    const auto textpos = kelprops::readInt (button, kelprops::textpos, 0);
    // With l 40, a textpos of 1 gives x 3.5 to 37.5. Other values keep the full bounds, where 0
    // centres the text and the rest align it left.
    const auto area = textpos == 1 ? juce::Rectangle<float> (3.5f, 0.5f, juce::jmax (0.0f, l - 6.0f), m) : bounds;

    drawFittedFaceText (g, text, kelprops::readText (button, kelprops::fontface, "Regular"), area,
                        kelprops::readFloat (button, kelprops::fontsize, 0.9f), textColour,
                        textpos == 0 ? juce::Justification::centred : juce::Justification::centredLeft, 0.95f);
}
