/*
 * Paints a combo box as a filled, outlined rectangle and its selected item as a grey icon.
 * positionComboBoxText stretches the box's label over the whole box, so drawLabel has the full
 * area for the symbol. drawLabel passes the label's text to iconFor and paints only when that
 * lookup succeeds, which leaves an unknown text with just the plain box.
 */
#include "gui/look/KelCLAF_SmallMenu.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelIcons.h"
#include "gui/look/KelLookDrawing.h"

namespace
{
const juce::Colour smallMenuIconColour (0xffc0c0c0);
} // namespace

void KelCLAF_SmallMenu::drawComboBox (juce::Graphics& g, int, int, bool, int, int, int, int, juce::ComboBox& box)
{
    // A 40 by 20 box gives a 39 by 19 area starting at 0.5, 0.5; the clamp stops an empty box from
    // producing a negative size.
    const juce::Rectangle<float> area (0.5f, 0.5f, (float) juce::jmax (0, box.getWidth() - 1),
                                       (float) juce::jmax (0, box.getHeight() - 1));

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRect (area);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (area, 1.0f);
}

juce::Font KelCLAF_SmallMenu::getComboBoxFont (juce::ComboBox& box)
{
    // A height of 20 at the default factor gives 11.6, rounded to 12 points. The lower limit on
    // the next line keeps the size above zero for a box without height.
    const auto points = (float) juce::roundToInt ((float) box.getHeight() * kelprops::readFloat (box, kelprops::fontsize, 0.58f));
    return keldraw::pointSizedFont ("SemiBold", "Bold", juce::jlimit (0.1f, 10000.0f, points));
}

void KelCLAF_SmallMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (0, 0, box.getWidth(), box.getHeight());

    // Each setter repaints, so only what changed is set.
    const auto font = getComboBoxFont (box);
    if (label.getFont() != font)
        label.setFont (font);
    if (label.getJustificationType() != juce::Justification::centred)
        label.setJustificationType (juce::Justification::centred);
    if (label.getMinimumHorizontalScale() != 0.1f)
        label.setMinimumHorizontalScale (0.1f);
}

const juce::Path* KelCLAF_SmallMenu::iconFor (const juce::String& text)
{
    // The direction table is searched first, so it wins if a text is in both tables. The result
    // points at a stored path that the caller must not delete.
    if (const auto* icon = KelIconNames::direction.find (text))
        return icon;

    return KelIconNames::stepMenu.find (text);
}

void KelCLAF_SmallMenu::drawLabel (juce::Graphics& g, juce::Label& label)
{
    if (! label.isEnabled())
        return;

    const auto text = label.getText();
    const auto* icon = iconFor (text);

    if (icon == nullptr)
        return;

    const auto w = (float) juce::jmax (0, label.getWidth() - 1);
    const auto h = (float) juce::jmax (0, label.getHeight() - 1);
    const bool numbered = text == "?1" || text == "?2";

    // With w 40 and h 20 the icon box is 32 by 12 at 4.5, 4.5; a numbered question mark narrows it
    // to 22.4.
    auto iconBox = juce::Rectangle<float> (0.5f + 0.2f * h, 0.5f + 0.2f * h, juce::jmax (0.0f, w - 0.4f * h), juce::jmax (0.0f, 0.6f * h));

    // The numbered question marks leave the right part to their digit.
    if (numbered)
        iconBox = iconBox.withWidth (iconBox.getWidth() * 0.7f);

    kelicons::fillFitted (g, *icon, iconBox, smallMenuIconColour);

    // Dropping the first character leaves the digit, which sits at the bottom of the lower right
    // quarter.
    if (numbered)
        drawFittedFaceText (g, text.substring (1), "Medium", { 0.5f + 0.5f * w, 0.5f + 0.5f * h, 0.5f * w, 0.5f * h },
                            1.05f, smallMenuIconColour, juce::Justification::centredBottom, 0.95f);
}
