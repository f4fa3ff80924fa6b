/*
 * Paints three kinds of text button, two of which use the button's text as a key for choosing an
 * icon. JUCE calls drawButtonBackground first and drawButtonText after it; the preset button
 * splits its plate and its content between the two, while the root and browser buttons draw
 * everything in the first call and leave the second empty. Colours come from the button's colour
 * ids, with the toggle, hover and enabled states choosing among them.
 */
#include "gui/look/KelCLAF_PresetButton.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelIcons.h"
#include "gui/look/KelLookDrawing.h"

namespace
{
struct TopBarIcon
{
    const char* text;
    KelIcon icon;
    float inset;   // of the height, at the top and at the bottom
};

// Matched by exact, case-sensitive text. A button whose text is not listed here is drawn as plain
// text.
const TopBarIcon topBarIcons[] = {
    { "<", KelIcon::chevronLeftBold, 0.25f },  { ">", KelIcon::chevronRightBold, 0.25f },
    { "Menu", KelIcon::menuBarsRound, 0.25f }, { "Undo", KelIcon::undo, 0.17f },
    { "Redo", KelIcon::redo, 0.17f },
};

const TopBarIcon* findTopBarIcon (const juce::String& text)
{
    for (const auto& entry : topBarIcons)
        if (text == entry.text)
            return &entry;

    return nullptr;
}
} // namespace

void KelCLAF_PresetButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool shouldDrawButtonAsHighlighted, bool)
{
    // Without room for a plate nothing is painted here, though drawButtonText still runs.
    if (! keldraw::hasPlateRoom (button))
        return;

    const auto plate = keldraw::buttonPlate (button, 3.0f);
    const bool on = button.getToggleState();
    const bool enabled = button.isEnabled();
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);
    const auto offColour = button.findColour (juce::TextButton::buttonColourId);

    // Being disabled changes the plate only while it is toggled on; an off plate looks the same
    // either way.
    g.setColour (on ? (enabled ? onColour : onColour.darker (0.38f)) : offColour);
    g.fillPath (plate);

    // Hover paints a second fill over the first, then an outline in the on colour even when the
    // button is off. A disabled button does not react.
    if (shouldDrawButtonAsHighlighted && enabled)
    {
        g.setColour (on ? onColour.darker (0.2f) : offColour.darker (0.55f));
        g.fillPath (plate);
        keldraw::fillStroke (g, plate, juce::PathStrokeType (1.0f), onColour);
    }
}

void KelCLAF_PresetButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const int W = button.getWidth(), H = button.getHeight();
    const auto text = button.getButtonText();

    if (text == "Bottom")
        return;

    g.setFont (juce::Font ("Medium", 12.0f, juce::Font::plain)
                   .withPointHeight ((float) H * kelprops::readFloat (button, kelprops::fontsize, 0.65f)));

    auto colour = button.findColour (keldraw::isOnOrDown (button) ? juce::TextButton::textColourOnId
                                                                   : juce::TextButton::textColourOffId);

    // This replaces the colour picked above whenever the toggle is on, so textColourOnId takes
    // effect only while an untoggled button is held down.
    if (button.getToggleState())
        colour = kelprops::readColour (button, kelprops::svgoncolor, juce::Colour (0xff616263));

    if (const auto* entry = findTopBarIcon (text))
    {
        // The inset is cut to whole pixels: at H = 30, 0.25 gives 7 and leaves 16 for the icon,
        // while 0.17 gives 5 and leaves 20. The jmax calls keep the area from going negative.
        const int n = (int) ((float) H * entry->inset);
        kelicons::fillFitted (g, kelicons::get (entry->icon),
                              { 0.0f, (float) n, (float) juce::jmax (W, 0), (float) juce::jmax (H - 2 * n, 0) }, colour);
        return;
    }

    g.setColour (colour);
    // One line at most; long text may be squeezed to 30 % of its width before it is shortened with
    // an ellipsis.
    g.drawFittedText (text, { 0, 0, W, H }, juce::Justification::centred, 1, 0.3f);
}

//==============================================================================
void KelCLAF_RootButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    drawFittedFaceText (g, button.getButtonText(), kelprops::readText (button, kelprops::fontface, "Medium"),
                        keldraw::plateArea (button),
                        kelprops::readFloat (button, kelprops::fontsize, 0.9f),
                        button.findColour (juce::TextButton::textColourOnId), juce::Justification::centred, 0.95f);
}

//==============================================================================
void KelCLAF_BrowserButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool shouldDrawButtonAsHighlighted, bool)
{
    const auto text = button.getButtonText();

    if (text.isEmpty())
        return;

    const auto onColour = keldraw::brighterWhen (button.findColour (juce::TextButton::textColourOnId), shouldDrawButtonAsHighlighted, 0.3f);
    const auto offColour = keldraw::brighterWhen (button.findColour (juce::TextButton::textColourOffId), shouldDrawButtonAsHighlighted, 0.3f);

    auto zone = kelicons::flatButtonIconArea (button.getWidth(), button.getHeight());

    // A disabled button takes the off colour even while toggled on.
    const auto colour = keldraw::isOnOrDown (button) && button.isEnabled() ? onColour : offColour;
    const auto* icon = KelIconNames::browserButton.find (text);

    // An unknown name draws nothing at all. The "AUTO" lettering below also depends on this lookup
    // succeeding.
    if (icon == nullptr)
        return;

    // This icon gets the middle 80 % of the height: a zone 20 high loses 2 at the top and 2 at the
    // bottom.
    if (text == "pwr")
        zone = { zone.getX(), zone.getY() + 0.1f * zone.getHeight(), zone.getWidth(), 0.8f * zone.getHeight() };

    // The word is drawn first and the icon then goes over it, in the same zone and colour.
    if (text == "auto")
        drawFittedFaceText (g, "AUTO", "Bold", zone, 0.31f, colour, juce::Justification::centred, 0.95f);

    kelicons::fillFitted (g, *icon, zone, colour);
}
