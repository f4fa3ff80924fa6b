#include "gui/look/KelCLAF_Base.h"

juce::Typeface::Ptr KelCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    // Only the name selects the face: style and height play no part.
    return typefaceForFaceName (font.getTypefaceName());
}

juce::Label* KelCLAF_Base::createComboBoxTextBox (juce::ComboBox&)
{
    // Clicks on the text must reach the combo box, which opens its menu.
    auto* label = new juce::Label();
    label->setInterceptsMouseClicks (false, false);
    return label;
}

void KelCLAF_Base::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // While its editor is open the label's text is the value being replaced:
    // the editor draws what is typed, and the old text under it would show
    // through an editor that is not fully opaque (a slider's text box editor
    // is not), beside or behind the new one.
    if (label.isBeingEdited())
        return;

    // A fully transparent text is meant to be unseen (the framework's alert
    // windows keep their message a second time in such a label, for screen
    // readers only), so it stays unseen.
    const auto textColour = label.findColour (juce::Label::textColourId);
    if (textColour.isTransparent())
        return;

    // Any other alpha is discarded: enabled labels are opaque, disabled ones
    // take the program's common dimmed alpha.
    const auto colour = textColour.withAlpha ((juce::uint8) (label.isEnabled() ? 0xff : 0x61));

    drawFittedPointText (g, label.getText(), "Medium",
                         label.getLocalBounds().toFloat(),
                         colour, label.getJustificationType(),
                         label.getFont().getHeightInPoints());
}

void KelCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble,
                               const juce::Point<float>& tip, const juce::Rectangle<float>& body)
{
    const auto arrowBase = juce::jmin (15.0f, 0.15f * body.getWidth(), 0.15f * body.getHeight());

    const juce::Rectangle<float> tipBox (tip.x, tip.y, 1.0f, 1.0f);
    const auto maximumArea = body.isEmpty() ? tipBox : body.getUnion (tipBox);

    juce::Path bubblePath;
    bubblePath.addBubble (body, maximumArea, tip, 1.0f, arrowBase);

    if (bubblePath.isEmpty())
        return;

    g.setColour (bubble.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (bubblePath);

    g.setColour (bubble.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (bubblePath, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void KelCLAF_Base::drawCornerResizer (juce::Graphics&, int, int, bool, bool)
{
    // Resizable windows show no grip: the editor resizes from its own corner.
}

void KelCLAF_Base::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g,
                                             const juce::Path& outline, juce::Image& cachedShadow)
{
    // The blurred shadow is the costly part, so the box keeps it between paints.
    if (cachedShadow.isNull())
    {
        cachedShadow = juce::Image (juce::Image::ARGB, juce::jmax (1, box.getWidth()), juce::jmax (1, box.getHeight()), true);
        juce::Graphics shadowContext (cachedShadow);
        juce::DropShadow (juce::Colour (0xe6000000), 8, { 0, 2 }).drawForPath (shadowContext, outline);
    }

    g.setColour (juce::Colours::black);

    if (cachedShadow.isValid())
        g.drawImageAt (cachedShadow, 0, 0);

    g.setColour (box.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (outline);

    g.setColour (box.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (outline, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void KelCLAF_Base::drawLasso (juce::Graphics& g, juce::Component& lasso)
{
    const auto bounds = lasso.getLocalBounds();
    g.setColour (juce::Colour (0xff9acd32));
    g.fillRect (bounds);
    g.setColour (juce::Colours::black);
    g.drawRect (bounds.toFloat(), 1.0f);
}
