/*
 * Draws a flat combo box and lays out the label that shows its text. Painting covers only the box
 * and triangle; the label's bounds and font are set in positionComboBoxText, so a changed
 * "arrowsize" or "fontsize" reaches the label when that method runs again.
 */
#include "gui/look/KelCLAF_FlatMenu.h"

#include "gui/look/KelControlProps.h"

juce::Font KelCLAF_FlatMenu::getComboBoxFont (juce::ComboBox& box)
{
    // A 24-pixel box at 0.6 gives 14.4, rounded to 14 points; this replaces the 12 in the
    // constructor below.
    const auto points = (float) juce::roundToInt ((float) box.getHeight() * kelprops::readFloat (box, kelprops::fontsize, 0.6f));

    return juce::Font (kelprops::readText (box, kelprops::fontface, "SemiBold"), "Bold", 12.0f)
               .withPointHeight (points);
}

void KelCLAF_FlatMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const int W = box.getWidth();
    // At width 100 and arrowsize 0.1 this is 7, so the label spans x 1 to 94 while the triangle
    // starts at 90.
    const auto arrowWidth = juce::roundToInt (kelprops::readFloat (box, kelprops::arrowsize, 0.1f) * 0.7f * (float) W);

    // The label keeps clear only 70 % of the arrow zone, so it reaches into its
    // left part.
    label.setBounds (1, 0, W - juce::jmin (W, arrowWidth), box.getHeight());
    label.setFont (getComboBoxFont (box));

    if (label.getJustificationType() != juce::Justification::centred)
        label.setJustificationType (juce::Justification::centred);

    if (label.getMinimumHorizontalScale() != 0.1f)
        label.setMinimumHorizontalScale (0.1f);
}

void KelCLAF_FlatMenu::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto W = (float) width, H = (float) height;

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, W, H, 1.0f);

    const auto arrowWidth = juce::jmin (W, kelprops::readFloat (box, kelprops::arrowsize, 0.1f) * W);
    const auto x0 = W - arrowWidth;
    // Two pixels stay free at the right: at width 100 the triangle spans x 90 to 98.
    const auto zoneWidth = juce::jmax (0.0f, arrowWidth - juce::jmin (arrowWidth, 2.0f));
    const auto y0 = 0.39f * H;
    const auto y1 = y0 + juce::jmax (0.0f, H - 0.78f * H);

    juce::Path triangle;
    triangle.startNewSubPath (x0, y0);
    triangle.lineTo (x0 + zoneWidth, y0);
    triangle.lineTo (x0 + 0.5f * zoneWidth, y1);
    triangle.closeSubPath();

    const auto arrow = box.findColour (juce::ComboBox::arrowColourId);
    // Scales the arrow colour's own alpha, so an opaque arrow drops to 102 when disabled.
    const auto alpha = juce::jmin (255, juce::roundToInt ((float) arrow.getAlpha() * (box.isEnabled() ? 1.0f : 0.4f)));

    g.setColour (arrow.withAlpha ((juce::uint8) alpha));
    g.fillPath (triangle);
}
