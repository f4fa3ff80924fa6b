/*
 * Paints value cells as vertical bars, one look with a bipolar mode and one with a warning part at
 * the top of high bars. Both first gather the cell's measurements and bar colour into a Cell, then
 * paint background, bar and, during a drag, the value's text, in that order. Sizes come from the
 * slider component itself, not from the bounds passed in, and the slider position p serves as the
 * y coordinate of the bar's top. That same y divides the text into its two colours, so bar and
 * clip areas must be derived from the same p.
 */
#include "gui/look/KelCLAF_MSliderLooks.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelLookDrawing.h"

#include <cmath>

namespace
{
constexpr float warningHeight = 61.9939f;

struct Cell
{
    // Together with the x offset of 0.25 used when drawing, the half pixel taken off W leaves a
    // quarter pixel free on either side of the cell.
    float W, H, w;     // the cell's size, and its drawn width max(W - 0.5, 0)
    bool enabled;
    juce::Colour bar;  // B
};

Cell cellOf (const juce::Slider& slider)
{
    Cell c;
    c.W = (float) slider.getWidth();
    c.H = (float) slider.getHeight();
    c.w = juce::jmax (c.W - 0.5f, 0.0f);
    c.enabled = slider.isEnabled();
    // A disabled cell still shows its bar, in a fixed grey instead of the slider's thumb colour.
    c.bar = c.enabled ? slider.findColour (juce::Slider::thumbColourId) : juce::Colour (0xff404142);
    return c;
}

void fillBackground (juce::Graphics& g, const juce::Slider& slider, const Cell& c)
{
    if (c.w > 0.0f && c.H > 0.0f)
    {
        g.setColour (kelprops::readColour (slider, kelprops::bgc, juce::Colours::transparentBlack));
        g.fillRect (juce::Rectangle<float> (0.25f, 0.0f, c.w, c.H));
    }
}

// A bar of the cell's width from y down by `height`, rounded by 2 at its top
// or at its bottom.
void fillBar (juce::Graphics& g, const Cell& c, float y, float height, bool roundTop, juce::Colour colour)
{
    // Only one end is rounded because the other meets the cell's edge, the middle line or another
    // part of the bar. A negative height counts as 0, so callers may pass differences such as c.H
    // - p unchecked.
    keldraw::fillPath (g, keldraw::roundedRect ({ 0.25f, y, c.w, juce::jmax (height, 0.0f) }, 2.0f, 2.0f,
                                                roundTop, roundTop, ! roundTop, ! roundTop),
                       colour);
}

bool showsValueText (const juce::Slider& slider, const Cell& c)
{
    return c.enabled && kelprops::readInt (slider, kelprops::mouseover, 0) == 1
           && kelprops::readInt (slider, kelprops::mousedown, 0) == 1;
}

struct TextStyle
{
    // The minimum scale is how far the text may be squeezed sideways to fit, and rightMargin is
    // the width kept free after it, in pixels.
    float points, minimumScale, rightMargin;
};

constexpr TextStyle unipolarText { 17.0f, 0.05f, 4.0f };
constexpr TextStyle bipolarText { 18.0f, 0.8f, 18.0f };

juce::Rectangle<int> clipArea (float x, float y, float width, float height)
{
    // Sizes are held at 0 before rounding, so a split outside the cell gives an empty clip and not
    // a negative one.
    return juce::Rectangle<float> (x, y, juce::jmax (width, 0.0f), juce::jmax (height, 0.0f)).toNearestInt();
}

// The value's text while it is dragged: where it lies over the bar (below
// `split`) in the slider's background colour, above the bar in the bar colour.
void drawValueText (juce::Graphics& g, juce::Slider& slider, const Cell& c, const TextStyle& style,
                    juce::Rectangle<int> lowerClip, juce::Rectangle<int> upperClip)
{
    const auto t = juce::jmin (c.H, 2.0f);
    const auto indent = juce::jmin (c.w, 5.0f);
    // In a cell 40 wide, w is 39.5 and 34.5 remain after the indent; a right margin of 18 leaves
    // 16.5 for the text and a margin of 4 leaves 30.5. Very narrow cells end at 0, never below.
    const auto r = (c.w - indent) - juce::jmin (c.w - indent, style.rightMargin);
    const auto boxHeight = juce::jmin (c.H - t, 22.0f);

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (keldraw::pointSizedFont ("Regular", "Regular", style.points),
                          slider.getTextFromValue (slider.getValue()),
                          0.25f + indent, t, r, boxHeight, juce::Justification::centredLeft, 1, style.minimumScale);

    // The glyphs become one path that is filled twice under different clips, so both colours fall
    // on exactly the same letter shapes.
    juce::Path text;
    glyphs.createPath (text);

    if (text.isEmpty())
        return;

    {
        // This state needs its own block: the lower clip must be undone before the upper one is
        // set. Clips only ever shrink, and the two areas lie one above the other, so without the
        // restore next to nothing of the upper text would show.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (lowerClip);
        g.setColour (slider.findColour (juce::Slider::backgroundColourId));
        g.fillPath (text);
    }

    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (upperClip);
    g.setColour (c.bar);
    g.fillPath (text);
}
} // namespace

void KelCLAF_MSlider::drawLinearSlider (juce::Graphics& g, int, int, int, int,
                                        float p, float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto c = cellOf (slider);
    const auto v = slider.getValue();
    const bool bipolar = kelprops::readInt (slider, kelprops::biflag, 0) > 0;

    fillBackground (g, slider, c);

    if (! bipolar)
    {
        fillBar (g, c, p, c.H - p, true, c.bar);
    }
    else
    {
        // Positive bars take their top from p, negative ones their length from the value. In a
        // cell 100 high the middle is 50, so p = 20 gives a height of 80 - 50 = 30, from 20 down
        // to 50.
        const auto middle = 0.5f * c.H;

        if (v == 0.0)
        {
            // A value of exactly 0 would give a bar without height, so a line one pixel thick
            // marks the middle instead.
            g.setColour (c.bar);
            g.fillRect (juce::Rectangle<float> (0.25f, middle - 0.5f, c.w, 1.0f));
        }
        else if (v > 0.0)
        {
            fillBar (g, c, p, (c.H - p) - juce::jmin (c.H - p, middle), true, c.bar);
        }
        else
        {
            const auto bitype = kelprops::readInt (slider, kelprops::bitype, 0);
            const double k = bitype == 1 ? 1.0 / 24.0 : (bitype == 2 ? 0.01 : 1.0);
            // L is the part of the lower half left empty. For v = -12 with bitype 1 and a middle
            // of 50, L = (1 - 0.5) * 50 = 25 and the bar runs from 50 to 75. The bar ends inside
            // the cell as long as abs (v) * k is at most 1.
            const auto L = (float) ((1.0 - std::abs (v) * k) * (double) middle);
            fillBar (g, c, middle, middle - juce::jmin (middle, L), false, c.bar);
        }
    }

    if (! showsValueText (slider, c))
        return;

    const auto s = bipolar ? juce::jmax (p, 0.0f) : p;
    drawValueText (g, slider, c, bipolar ? bipolarText : unipolarText,
                   clipArea (0.25f, s, c.w, c.H - s), clipArea (0.0f, 0.0f, c.w, s));
}

juce::Label* KelCLAF_MSlider::createSliderTextBox (juce::Slider& slider)
{
    // The font size is taken from the slider's height at this moment, so a later resize does not
    // change the font of a label already made.
    auto* label = LookAndFeel_V2::createSliderTextBox (slider);
    label->setFont (keldraw::pointSizedFont ("Medium", "Bold", 0.99f * (float) slider.getHeight()));
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, juce::Colour (0xffc0c0c0));
    return label;
}

float KelCLAF_MSlider2::warningSplit (float p, float H) noexcept
{
    // With p = 20 and H = 100 the split is 61.9939, with p = 80 it is 80 and the warning part
    // vanishes, and with p = 10 and H = 50 it is 50 and the whole bar is in the warning colour.
    // The limit to H comes last and so wins over the other two.
    return juce::jmin (juce::jmax (warningHeight, p), H);
}

void KelCLAF_MSlider2::drawLinearSlider (juce::Graphics& g, int, int, int, int,
                                         float p, float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto c = cellOf (slider);

    fillBackground (g, slider, c);

    if (slider.getValue() < 0.668)
    {
        fillBar (g, c, p, c.H - p, true, c.bar);
    }
    else
    {
        const auto split = warningSplit (p, c.H);

        if (c.H - split > 0.0f && c.w > 0.0f)
        {
            // The lower part is a plain rectangle, so its square top edge meets the square bottom
            // of the warning part without notches at the sides.
            g.setColour (c.bar);
            g.fillRect (juce::Rectangle<float> (0.25f, split, c.w, c.H - split));
        }

        fillBar (g, c, p, split - p, true, juce::Colour (0xffea5550));
    }

    if (showsValueText (slider, c))
        drawValueText (g, slider, c, bipolarText, clipArea (0.0f, p, c.w, c.H - p), clipArea (0.0f, 0.0f, c.w, p));
}
