/*
 * Paints a horizontal pan slider and a vertical mixer fader, each as a track, a thumb and a
 * bracket frame that appears with the hover fade. Frames are kept as paths in their own units and
 * fitted to the control on each paint. The fader also keeps state between paints: the blurred
 * shadow of its thumb is rendered into an image once and reused until the thumb's size changes.
 * That cache has no lock, so the painting has to stay on the message thread. Disabled controls
 * lose their frame, and the pan slider loses its thumb too.
 */
#include "gui/look/KelCLAF_MixerSlider.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelLookDrawing.h"

namespace
{
const juce::Colour frameColour (0xffa0a0a0);

juce::PathStrokeType lineStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

juce::PathStrokeType frameStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt };
}

juce::Path lineFrom (float x0, float y0, float x1, float y1)
{
    // An open path with no area of its own: it becomes visible only through the stroke that
    // callers give it.
    juce::Path p;
    p.startNewSubPath (x0, y0);
    p.lineTo (x1, y1);
    return p;
}
} // namespace

//==============================================================================
KelCLAF_PanSlider::KelCLAF_PanSlider()
    : bracketFrame (kelframes::cornerBrackets (200.0f, 20.0f, 5.0f, 18.0f))
{
}

void KelCLAF_PanSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto area = keldraw::plateArea (slider);
    const auto W = area.getWidth(), H = area.getHeight();
    // The track is 13 % of the height but at least 2 pixels: a height of 20 gives 2.6, and
    // anything below about 15.4 gives 2.
    const auto tk = juce::jmax (0.13f * (float) height, 2.0f);

    {
        const auto cx = 0.5f * W + 0.5f;
        juce::Path marker;
        // A small triangle hanging from the top edge, 0.14 W wide, with its tip pointing down at
        // the track's centre.
        marker.addTriangle (cx - 0.07f * W, 0.5f, cx + 0.07f * W, 0.5f, cx, 0.35f * H);

        // Filled only at the exact centre, so a pan a hair off shows as off.
        if (slider.getValue() == 0.5)
        {
            g.setColour (juce::Colour (0xff909090));
            g.fillPath (marker);
        }
        else
        {
            keldraw::fillStroke (g, marker, frameStroke (1.0f), juce::Colour (0xff909090));
        }
    }

    // The track sits at half the area's height from the component's top.
    keldraw::fillStroke (g, lineFrom ((float) x, 0.5f * (float) height, (float) (x + width), 0.5f * (float) height),
                         lineStroke (tk), juce::Colour (0xff050505));

    if (! slider.isEnabled())
        return;

    // The thumb stops 7 % short of either end so that it stays inside the frame: with W = 100, a
    // position of 3 is drawn at 7 and one of 98 at 93. Only the drawing is held back, not the
    // value.
    const auto thumbX = sliderPos < 0.07f * W ? 0.07f * W : juce::jmin (sliderPos, 0.93f * W);
    const auto thumbY = (float) y + 0.5f * (float) height;
    const auto diameter = 0.45f * (float) height;

    g.setColour (juce::Colour (slider.isMouseOverOrDragging() ? 0xffffffff : 0xffc0c0c0));
    g.fillEllipse (thumbX - 0.5f * diameter, thumbY - 0.5f * diameter, diameter, diameter);

    // Works on a copy, since the transform changes the path and the member must keep its 200 x 20
    // units for the next paint. The false lets width and height stretch separately, so the frame
    // fills the area whatever its shape.
    auto frame = bracketFrame;
    frame.applyTransform (frame.getTransformToScaleToFit (area, false, juce::Justification::centred));
    keldraw::fillStroke (g, frame, frameStroke (1.0f),
                         frameColour.withAlpha (kelprops::alphaFromFraction (kelprops::readFade (slider))));
}

//==============================================================================
void KelCLAF_MixerSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                            float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto area = keldraw::plateArea (slider);
    const auto W = area.getWidth(), H = area.getHeight();
    const auto l = (float) x + 0.5f * (float) width;
    // Held between 2 and 12 pixels: a width of 60 gives 7.8, and a width of 100 gives 12 instead
    // of 13.
    const auto tk = juce::jmin (juce::jmax (0.13f * (float) width, 2.0f), 12.0f);
    const auto bottom = (float) (y + height);

    keldraw::fillStroke (g, lineFrom (l, bottom, l, (float) y), lineStroke (tk), juce::Colour (0xff101010));

    const bool horizontal = style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar
                         || style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
    // The slider position is an x coordinate in the horizontal styles and a y coordinate in the
    // others, so the style decides which axis it replaces.
    const auto thumbCentre = horizontal ? juce::Point<float> (sliderPos, (float) y + 0.5f * (float) height)
                                        : juce::Point<float> (l, sliderPos);

    const bool enabled = slider.isEnabled();

    // Two pixels thinner than the track, so a rim of one pixel shows on either side; on the
    // thinnest track of 2 it is held at 1. A disabled fader keeps its thumb but loses this line.
    if (enabled)
        keldraw::fillStroke (g, lineFrom (l, bottom, thumbCentre.x, thumbCentre.y),
                             lineStroke (juce::jmax (tk - 2.0f, 1.0f)), juce::Colour (0xff707070));

    const auto thumb = juce::Rectangle<float> (0.8f * W, 0.09f * H).withCentre (thumbCentre);

    // Has to come before the thumb is filled, or the shadow would darken the thumb itself.
    drawThumbShadow (g, thumb);

    {
        juce::Path shape;
        shape.addRoundedRectangle (thumb, 2.0f);
        g.setColour (juce::Colour (0xffc8c8c8));
        g.fillPath (shape);
    }

    if (enabled)
    {
        auto frame = framePaths.getFrame3();
        frame.applyTransform (frame.getTransformToScaleToFit (area, false, juce::Justification::centred));
        keldraw::fillStroke (g, frame, frameStroke (1.2f),
                             frameColour.withAlpha (kelprops::alphaFromFraction (kelprops::readFade (slider))));
    }
}

void KelCLAF_MixerSlider::drawThumbShadow (juce::Graphics& g, juce::Rectangle<float> thumb)
{
    const auto tw = thumb.getWidth(), th = thumb.getHeight();

    // An image needs a positive size; the negated form also turns away sizes that are not numbers.
    if (! (tw > 0.0f && th > 0.0f))
        return;

    // Only the size is compared, so moving the fader reuses the image. There is one image for the
    // whole look: sliders with different thumb sizes sharing it make it render again at each
    // change from one to the other.
    if (shadowImage.isNull() || shadowThumbSize != juce::Point<float> (tw, th))
    {
        JUCE_ASSERT_MESSAGE_THREAD

        thumbShadow = juce::DropShadow (juce::Colours::black, (int) juce::jmax (0.3f * th, 1.0f),
                                        { 0, (int) (0.4f * th) });

        // Room for the blur on every side and the offset below.
        shadowPad = thumbShadow.radius + 2;
        // For a thumb of 48 x 18 the radius is 5, the offset 7 and the pad 7, which gives an image
        // of 62 x 39. The offset adds height only, as the shadow is not moved sideways.
        shadowImage = juce::Image (juce::Image::ARGB,
                                   (int) std::ceil (tw) + 2 * shadowPad,
                                   (int) std::ceil (th) + 2 * shadowPad + thumbShadow.offset.y,
                                   true);

        juce::Path local;
        // The shape starts at shadowPad inside the image, and the same amount is subtracted when
        // the image is drawn, so both must use the same pad for the shadow to line up with the
        // thumb.
        local.addRoundedRectangle ((float) shadowPad, (float) shadowPad, tw, th, 2.0f);

        juce::Graphics imageContext (shadowImage);
        thumbShadow.drawForPath (imageContext, local);

        // Stored only once the image is complete, as it is the key that the next paint compares
        // with.
        shadowThumbSize = { tw, th };
        ++shadowRenders;
    }

    // Whole pixels: a blurred shadow shows no difference below one.
    g.setColour (juce::Colours::black);
    // drawImageAt uses the alpha of the current colour, so the opaque black set just before keeps
    // the shadow at full strength.
    g.drawImageAt (shadowImage,
                   juce::roundToInt (thumb.getX()) - shadowPad,
                   juce::roundToInt (thumb.getY()) - shadowPad);
}

juce::Label* KelCLAF_MixerSlider::createSliderTextBox (juce::Slider& slider)
{
    // JUCE's own text box is taken as it is, and only its justification and text colour are
    // replaced.
    auto* label = juce::LookAndFeel_V2::createSliderTextBox (slider);
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, juce::Colour (0xffa0a0a0));
    return label;
}
