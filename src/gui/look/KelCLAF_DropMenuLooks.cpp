/*
 * Draws combo boxes and the text label inside them. The framework calls positionComboBoxText to
 * lay the label out, drawComboBox to paint the box, and then drawLabel for the label, a child that
 * inherits the box's look. Every positionComboBoxText here takes its font from the class's own
 * getComboBoxFont, so the two must be changed together. Sizes come from properties on the box,
 * read afresh on each call; helpers at the top hold the defaults and geometry that several menus
 * share.
 */
#include "gui/look/KelCLAF_DropMenuLooks.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelIcons.h"
#include "gui/look/KelLookDrawing.h"

namespace
{
// The label's text colour, opaque when enabled and at the common dimmed alpha
// when not.
juce::Colour labelColour (const juce::Label& label)
{
    // withAlpha replaces the alpha and does not scale it, so a translucent text colour becomes
    // opaque on an enabled label. The cast selects the overload that takes 0 to 255; 0x61 is 97,
    // about 38 percent.
    return label.findColour (juce::Label::textColourId).withAlpha ((juce::uint8) (label.isEnabled() ? 0xff : 0x61));
}

void setLabelLayout (juce::Label& label, juce::Rectangle<int> bounds, const juce::Font& font,
                     juce::Justification justification)
{
    // Each setter repaints only when its value changes.
    label.setBounds (bounds);
    label.setFont (font);
    label.setJustificationType (justification);
    label.setMinimumHorizontalScale (0.1f);
}

// The arrow part as a share of the box width. Label layout and arrow drawing both read it here,
// which keeps their default the same.
float arrowSize (const juce::ComboBox& box)
{
    return kelprops::readFloat (box, kelprops::arrowsize, 0.1f);
}

// The label's width next to an arrow part of "arrowsize" x 0.7 of the box.
int widthLeftOfArrow (const juce::ComboBox& box)
{
    // With a width of 100 and the default 0.1, a is 7 and the label is 93 wide. The inner jmin
    // caps a large "arrowsize" at the full width, which leaves a label of width 0.
    const int w = box.getWidth();
    const int a = juce::roundToInt (arrowSize (box) * 0.7f * (float) w);
    return juce::jmax (w - juce::jmin (w, a), 0);
}

// The shape and step menus' label: 11 points in the box's face, centred in
// the part left of the arrow.
juce::Font elevenPointFont (const juce::ComboBox& box)
{
    // The size is fixed and does not follow the box height, unlike pointFontFromHeight.
    return keldraw::pointSizedFont (kelprops::readText (box, kelprops::fontface, "Regular"), "Regular", 11.0f);
}

void centreLabelLeftOfArrow (juce::ComboBox& box, juce::Label& label, const juce::Font& font)
{
    // Two pixels stay free above and below: a box 20 high gets a label 16 high, and one under 4
    // high gets a label of height 0.
    setLabelLayout (label, { 0, 2, widthLeftOfArrow (box), juce::jmax (box.getHeight() - 4, 0) },
                    font, juce::Justification::centred);
}

// A filled box with the menu arrow pointing down at its right: the arrow part
// is "arrowsize" of the width less `rightGap`, over `heightShare` of the height
// centred vertically.
void drawFilledBoxWithArrow (juce::Graphics& g, juce::ComboBox& box, int width, int height,
                             float rightGap, float heightShare)
{
    const auto w = (float) width, h = (float) height;

    keldraw::fillPath (g, keldraw::roundedRect ({ 0.0f, 0.0f, w, h }, 1.0f), box.findColour (juce::ComboBox::backgroundColourId));

    // For a 100 x 20 box with "arrowsize" 0.1, a gap of 2 and a share of 0.2, aw is 10 and the
    // arrow box is 8 x 4 at (90, 8). If the gap is wider than the arrow part, the width ends at 0,
    // not below.
    const auto aw = juce::jmin (w, w * arrowSize (box));
    const juce::Rectangle<float> arrowBox (w - aw, 0.5f * (1.0f - heightShare) * h,
                                           juce::jmax (aw - juce::jmin (aw, rightGap), 0.0f),
                                           juce::jmax (heightShare * h, 0.0f));

    // Dimming multiplies the alpha here, so a translucent arrow colour keeps its own transparency,
    // unlike the text in labelColour.
    auto colour = box.findColour (juce::ComboBox::arrowColourId);

    if (! box.isEnabled())
        colour = colour.withMultipliedAlpha (0.4f);

    kelicons::fillFitted (g, kelicons::mirroredVertically (kelicons::get (KelIcon::menuArrowUp)), arrowBox, colour);
}

juce::Font pointFontFromHeight (const juce::ComboBox& box, const juce::String& defaultFace, float defaultSize)
{
    // Rounded to whole points: a box 23 high at 0.6 gives 13.8, so 14 points.
    const auto points = (float) juce::roundToInt ((float) box.getHeight() * kelprops::readFloat (box, kelprops::fontsize, defaultSize));
    return keldraw::pointSizedFont (kelprops::readText (box, kelprops::fontface, defaultFace), "Bold", points);
}
} // namespace

//==============================================================================
void KelCLAF_Menu::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                 int bx, int by, int bw, int bh, juce::ComboBox& box)
{
    const auto w = (float) width, h = (float) height;

    // The path runs half a pixel inside the edge so that the 1-pixel stroke lies wholly within the
    // box and is not half clipped.
    keldraw::strokePath (g, keldraw::roundedRect ({ 0.5f, 0.5f, w - 1.0f, h - 1.0f }, 2.0f),
                         box.findColour (juce::ComboBox::outlineColourId), 1.0f);

    // Hides just the arrows. positionComboBoxText does not read this property, so the label keeps
    // its width either way.
    if (kelprops::readInt (box, kelprops::arrowflag, 1) < 1)
        return;

    const auto x = (float) bx, y = (float) by, aw = (float) bw, ah = (float) bh;

    // In a 20 x 20 arrow part the upper triangle has its tip at y 5 and its base at y 9, the lower
    // one its base at y 11 and its tip at y 15; both bases run from x 6.6 to 13.4.
    juce::Path arrows;
    arrows.addTriangle (x + 0.5f * aw, y + 0.24999999f * ah, x + 0.66999996f * aw, y + 0.45f * ah, x + 0.33f * aw, y + 0.45f * ah);
    arrows.addTriangle (x + 0.5f * aw, y + 0.75f * ah, x + 0.66999996f * aw, y + 0.55f * ah, x + 0.33f * aw, y + 0.55f * ah);

    // The arrows follow the text colour, not the box's arrow colour.
    const auto text = box.findColour (juce::ComboBox::textColourId);
    keldraw::fillPath (g, arrows, text.withMultipliedAlpha (box.isEnabled() ? 0.6f : 0.3f));
}

juce::Font KelCLAF_Menu::getComboBoxFont (juce::ComboBox& box)
{
    // The face is fixed, so a "fontface" property has no effect on this menu.
    const auto points = (float) juce::roundToInt ((float) box.getHeight() * kelprops::readFloat (box, kelprops::fontsize, 0.58f));
    return keldraw::pointSizedFont ("Medium", "Bold", points);
}

void KelCLAF_Menu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // A box 100 wide gets a label from x 2 to 82, which leaves 18 pixels to the arrows.
    const int w = box.getWidth();

    // The right fifth, less 2 pixels, is left to the arrows: the framework
    // hands drawComboBox the part of the box right of the label.
    setLabelLayout (label, { 2, 0, w - juce::roundToInt (0.2f * (float) w), box.getHeight() },
                    getComboBoxFont (box), juce::Justification::centred);
}

//==============================================================================
void KelCLAF_FlatMenu3::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                      int, int, int, int, juce::ComboBox& box)
{
    const auto w = (float) width, h = (float) height;

    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    // drawRect keeps its line inside the rectangle, so no half-pixel inset is needed as it is for
    // a stroked path.
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 1.0f);

    juce::Path mark;
    // The mark stays 5 pixels in size whatever the box: at 60 x 20 its corners are (60, 20), (55,
    // 20) and (60, 15).
    mark.addTriangle (w, h, w - 5.0f, h, w, h - 5.0f);
    keldraw::fillPath (g, mark, box.findColour (juce::ComboBox::arrowColourId));
}

juce::Font KelCLAF_FlatMenu3::getComboBoxFont (juce::ComboBox& box)
{
    return pointFontFromHeight (box, "Medium", 0.6f);
}

void KelCLAF_FlatMenu3::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    setLabelLayout (label, { 0, 0, box.getWidth() - 2, box.getHeight() }, getComboBoxFont (box),
                    juce::Justification::centred);
}

// Takes the text and the area from the label; the label's own font, colour and justification play
// no part. When disabled, the box shows its outline and corner mark without text.
void KelCLAF_FlatMenu3::drawLabel (juce::Graphics& g, juce::Label& label)
{
    if (! label.isEnabled())
        return;

    drawFittedFaceText (g, label.getText(), "Medium",
                        keldraw::plateArea (label),
                        0.8f, juce::Colour (0xffc0c0c0), juce::Justification::centredBottom, 0.95f);
}

//==============================================================================
void KelCLAF_FlatMenu2::drawLabel (juce::Graphics& g, juce::Label& label)
{
    if (! label.isEnabled())
        return;

    // A 21 x 17 label gives c = 20 and e = 16, so the icon box is 16 x 12 at (2.5, 2.5).
    const auto c = (float) juce::jmax (label.getWidth() - 1, 0);
    const auto e = (float) juce::jmax (label.getHeight() - 1, 0);
    auto iconBox = juce::Rectangle<float> (2.5f, 2.5f, juce::jmax (c - 4.0f, 0.0f), juce::jmax (e - 4.0f, 0.0f));
    const auto text = label.getText();
    const juce::Colour grey (0xffc0c0c0);

    const bool isRandom = text == "?1" || text == "?2";
    const auto* icon = KelIconNames::direction.find (text);

    // Of the direction vocabulary this menu shows only its six items.
    if (icon == nullptr || text == "?" || text == "x")
        return;

    // Makes room for the digit at the right: an icon box 16 wide shrinks to 11.2.
    if (isRandom)
        iconBox = iconBox.withWidth (iconBox.getWidth() * 0.7f);

    kelicons::fillFitted (g, *icon, iconBox, grey);

    // substring (1) drops the question mark and leaves "1" or "2", drawn in the bottom-right
    // quarter of the label.
    if (isRandom)
        drawFittedFaceText (g, text.substring (1), "Medium", { 0.5f + c / 2.0f, 0.5f + e / 2.0f, c / 2.0f, e / 2.0f },
                            1.05f, grey, juce::Justification::centredBottom, 0.95f);
}

//==============================================================================
void KelCLAF_PlyFxMenu::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                      int, int, int, int, juce::ComboBox& box)
{
    drawFilledBoxWithArrow (g, box, width, height, 2.0f, 0.2f);
}

juce::Font KelCLAF_PlyFxMenu::getComboBoxFont (juce::ComboBox& box)
{
    return elevenPointFont (box);
}

void KelCLAF_PlyFxMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    centreLabelLeftOfArrow (box, label, getComboBoxFont (box));
}

void KelCLAF_PlyFxMenu::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // Nothing selected (a stored id that names no item) shows no shape.
    if (label.getText().isEmpty())
        return;

    // Items are numbered from 1; a text that is not a number reads as 0 and
    // shows the first shape.
    auto shape = shapes->getIcon (label.getText().getIntValue() - 1);

    // The outline is fitted first and stroked afterwards, so the line is 1.5 pixels thick whatever
    // the scale. If the fit fails, for instance in a label without size, nothing is drawn.
    if (kelicons::fitInto (shape, { 0.0f, 1.0f, (float) juce::jmax (label.getWidth(), 0), (float) juce::jmax (label.getHeight() - 2, 0) }))
        keldraw::strokePath (g, shape, label.findColour (juce::Label::textColourId), 1.5f);
}

//==============================================================================
void KelCLAF_FxMenu::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                   int, int, int, int, juce::ComboBox& box)
{
    // At 120 x 20 with the default "arrowsize" the arrow part is 12 wide and the arrow box 8 x 6.8
    // at (108, 6.6).
    drawFilledBoxWithArrow (g, box, width, height, 4.0f, 0.34f);
}

juce::Font KelCLAF_FxMenu::getComboBoxFont (juce::ComboBox& box)
{
    return pointFontFromHeight (box, "SemiBold", 0.6f);
}

void KelCLAF_FxMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    setLabelLayout (label, { 6, 0, widthLeftOfArrow (box), box.getHeight() }, getComboBoxFont (box),
                    juce::Justification::centredLeft);
}

//==============================================================================
void KelCLAF_StepMenu::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                     int, int, int, int, juce::ComboBox& box)
{
    drawFilledBoxWithArrow (g, box, width, height, 4.0f, 0.34f);
}

juce::Font KelCLAF_StepMenu::getComboBoxFont (juce::ComboBox& box)
{
    return elevenPointFont (box);
}

void KelCLAF_StepMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    centreLabelLeftOfArrow (box, label, getComboBoxFont (box));
}

void KelCLAF_StepMenu::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The lookup goes by the item's text, so renaming a menu item without its table entry turns
    // the arrow back into a word.
    if (const auto* icon = KelIconNames::stepMenu.find (label.getText()))
    {
        // The arrows stay visible, dimmed, on a disabled lane.
        kelicons::fillFitted (g, *icon,
                              { 0.0f, 4.0f, (float) label.getWidth(), (float) juce::jmax (label.getHeight() - 8, 0) },
                              labelColour (label));
        // Without this return the word would be drawn over its arrow.
        return;
    }

    // Draws in the font that positionComboBoxText stored in the label, and dims a disabled label
    // to the same alpha as the arrows.
    KelCLAF_Base::drawLabel (g, label);
}
