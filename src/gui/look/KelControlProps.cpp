/*
 * Reads the drawing properties stored on a control and turns them into values a painter can use
 * directly. A property may hold a number or a text; readNumber settles both, and readFloat,
 * readInt and readFade build on it, each adding its own range. Colours and texts are read from the
 * property's text form. setupRotaryKnob is the writing side: it stores the font face and size on a
 * knob.
 */
#include "gui/look/KelControlProps.h"

#include "core/OutsideNumber.h"

#include <cmath>
#include <limits>

namespace kelprops
{
namespace
{
// Succeeds when the complete text is one number, fractions included; on failure result is left
// untouched.
bool parseWholeNumber (const juce::String& text, double& result)
{
    const auto trimmed = text.trim();

    // Blank text would leave the cursor at its end with the value 0 and pass the test below, so at
    // least one digit is demanded.
    if (! trimmed.containsAnyOf ("0123456789"))
        return false;

    // The framework's reader ignores the C locale, so a host that sets a comma
    // as its decimal mark cannot change what "0.8" means.
    auto cursor = trimmed.getCharPointer();
    const double value = juce::CharacterFunctions::readDoubleValue (cursor);

    // Left-over characters refuse the text: "12px" stops at the p and the caller falls back to its
    // default.
    if (! cursor.isEmpty() || ! std::isfinite (value))
        return false;

    result = value;
    return true;
}
} // namespace

double readNumber (const juce::Component& control, const juce::Identifier& name, double defaultValue)
{
    const auto* value = control.getProperties().getVarPointer (name);

    if (value == nullptr)
        return defaultValue;

    // A bool counts as a number here: true reads 1 and false 0.
    if (value->isInt() || value->isInt64() || value->isDouble() || value->isBool())
    {
        const auto number = (double) *value;
        return std::isfinite (number) ? number : defaultValue;
    }

    double parsed = 0.0;
    return parseWholeNumber (value->toString(), parsed) ? parsed : defaultValue;
}

float readFloat (const juce::Component& control, const juce::Identifier& name, float defaultValue)
{
    const auto number = readNumber (control, name, (double) defaultValue);
    // Converting a double beyond float's range is undefined, so the number is clamped first.
    constexpr auto largest = (double) std::numeric_limits<float>::max();
    return (float) juce::jlimit (-largest, largest, number);
}

int readInt (const juce::Component& control, const juce::Identifier& name, int defaultValue)
{
    return OutsideNumber::toInt (readNumber (control, name, (double) defaultValue), std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::max(), defaultValue);
}

juce::String readText (const juce::Component& control, const juce::Identifier& name, const juce::String& defaultValue)
{
    const auto* value = control.getProperties().getVarPointer (name);
    return value != nullptr ? value->toString() : defaultValue;
}

juce::Colour readColour (const juce::Component& control, const juce::Identifier& name, juce::Colour defaultValue)
{
    const auto* value = control.getProperties().getVarPointer (name);

    if (value == nullptr)
        return defaultValue;

    // A stored number is read by its digits too: the integer 10 becomes "10" and then 0x10. Six
    // digits leave the alpha byte at 0.
    const auto text = value->toString();

    if (! text.containsAnyOf ("0123456789abcdefABCDEF"))
        return defaultValue;

    return juce::Colour::fromString (text);
}

float readFade (const juce::Component& control)
{
    return juce::jlimit (0.0f, 1.0f, readFloat (control, fade, 0.0f));
}

juce::uint8 alphaFromFraction (float f) noexcept
{
    // Written as a negation so that NaN also gives 0.
    if (! (f > 0.0f))
        return 0;

    if (f >= 1.0f)
        return 255;

    // The product is taken exactly: in single precision 0.9f × 255 lands on
    // 229.5 and would round up, though the fraction lies below 0.9.
    return (juce::uint8) juce::roundToInt ((double) f * 255.0);
}
} // namespace kelprops

void setupRotaryKnob (juce::Slider& knob, const juce::String&, juce::Colour thumb,
                      juce::Colour textBoxOutline, float fontSize, juce::Component& parent)
{
    // The parent does not take ownership; the caller keeps the knob alive.
    parent.addAndMakeVisible (knob);
    knob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    knob.setColour (juce::Slider::thumbColourId, thumb);
    knob.setColour (juce::Slider::textBoxOutlineColourId, textBoxOutline);
    knob.getProperties().set (kelprops::fontface, "Medium");
    knob.getProperties().set (kelprops::fontsize, (double) fontSize);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
}
