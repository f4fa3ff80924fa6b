#pragma once

// Lookups over what a look drew (see gui/GuiTestHelpers.h): fills picked out
// by their colour, glyph runs, and rectangle comparison with a tolerance.

#include "gui/GuiTestHelpers.h"
#include "gui/look/KelEditorLook.h"
#include "gui/look/KelIcons.h"

#include "XErrorTolerance.h"

#include <gtest/gtest.h>

#include <memory>


namespace looktest
{
inline std::vector<guitest::Recorded> inColour (const std::vector<guitest::Recorded>& records, juce::Colour colour)
{
    std::vector<guitest::Recorded> result;

    for (const auto& r : records)
        if (r.colour == colour)
            result.push_back (r);

    return result;
}

inline std::vector<guitest::Recorded> fillsIn (const guitest::RecordingContext& context, juce::Colour colour)
{
    return inColour (context.fills(), colour);
}

inline std::vector<guitest::Recorded> glyphsIn (const guitest::RecordingContext& context, juce::Colour colour)
{
    return inColour (context.glyphs(), colour);
}

inline bool near (juce::Rectangle<float> a, juce::Rectangle<float> b, float tolerance = 0.01f)
{
    return std::abs (a.getX() - b.getX()) <= tolerance && std::abs (a.getY() - b.getY()) <= tolerance
        && std::abs (a.getWidth() - b.getWidth()) <= tolerance && std::abs (a.getHeight() - b.getHeight()) <= tolerance;
}

inline std::string str (juce::Rectangle<float> r)
{
    return r.toString().toStdString();
}

// The bounds of a fill's outline itself, curves flattened: a path's own
// bounds also hold the control points of its curves.
inline juce::Rectangle<float> tightBounds (const guitest::Recorded& record)
{
    return guitest::flattenedBounds (record.devicePath());
}

// The union of where a set of fills lands.
inline juce::Rectangle<float> boundsOf (const std::vector<guitest::Recorded>& records)
{
    juce::Rectangle<float> all;

    for (const auto& r : records)
        all = all.isEmpty() ? r.deviceBounds() : all.getUnion (r.deviceBounds());

    return all;
}

// Every glyph of a run lies within the area (its origin, on the baseline).
inline bool glyphsWithin (const std::vector<guitest::Recorded>& glyphs, juce::Rectangle<float> area, float tolerance = 0.5f)
{
    for (const auto& g : glyphs)
    {
        const auto p = g.deviceBounds().getPosition();

        if (p.x < area.getX() - tolerance || p.x > area.getRight() + tolerance
            || p.y < area.getY() - tolerance || p.y > area.getBottom() + tolerance)
            return false;
    }

    return true;
}

// A button whose mouse-over and down states the tests set directly, as the
// framework would while the mouse is over or pressing it.
struct TestButton : juce::TextButton
{
    using juce::TextButton::TextButton;
};
} // namespace looktest

namespace looktest
{
using testhelpers::tolerateXErrors;

// Puts the mouse over a component the way the framework does: the component
// gets a window (under Xvfb in CI) and its peer receives a mouse move, so
// isMouseOverOrDragging() turns true until this goes out of scope.
struct ScopedMouseOver
{
    explicit ScopedMouseOver (juce::Component& c) : component (c)
    {
        tolerateXErrors();
        component.setVisible (true);
        component.addToDesktop (0);
        send (component.getLocalBounds().getCentre().toFloat());
    }

    ~ScopedMouseOver()
    {
        send ({ -100.0f, -100.0f });
        component.removeFromDesktop();
    }

    bool isOver() const { return component.isMouseOverOrDragging(); }

private:
    void send (juce::Point<float> position)
    {
        if (auto* peer = component.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, {},
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
    }

    juce::Component& component;
};
} // namespace looktest

namespace looktest
{
// Distinct colours for the four button colour ids, so each fill and glyph
// tells which one it took.
namespace buttonColours
{
inline const juce::Colour plateOff (0xff202428);
inline const juce::Colour plateOn  (0xff3060c0);
inline const juce::Colour textOff  (0xff909498);
inline const juce::Colour textOn   (0xfff0f4f8);
}

// A text button with those colours, drawn the way TextButton::paintButton
// draws it: background, then text.
struct ButtonFixture
{
    explicit ButtonFixture (const juce::String& text, int w = 60, int h = 21)
    {
        button.setButtonText (text);
        button.setColour (juce::TextButton::buttonColourId, buttonColours::plateOff);
        button.setColour (juce::TextButton::buttonOnColourId, buttonColours::plateOn);
        button.setColour (juce::TextButton::textColourOffId, buttonColours::textOff);
        button.setColour (juce::TextButton::textColourOnId, buttonColours::textOn);
        button.setSize (w, h);
    }

    template <typename Look>
    guitest::RecordingContext draw (Look& look, bool highlighted = false)
    {
        return guitest::record ([&] (juce::Graphics& g)
        {
            const bool down = button.getState() == juce::Button::buttonDown;
            look.drawButtonBackground (g, button, button.findColour (juce::TextButton::buttonColourId), highlighted, down);
            look.drawButtonText (g, button, highlighted, down);
        });
    }

    juce::TextButton button;
};

// Whether the plate's corner at (x, y) is square: a point 0.3 pixel inside
// the corner lies outside any rounding of 2 pixels or more.
inline bool cornerIsSquare (const juce::Path& plate, float x, float y)
{
    return plate.contains (x, y);
}
} // namespace looktest

namespace looktest
{
// Controls set up the way the panels set them up, with four colours a test can
// tell apart, a recording context that also keeps the clip of each fill, and
// icon comparisons to within float rounding.
const juce::Colour buttonColour  { 0xff203040 };
const juce::Colour onColour      { 0xff50a0f0 };
const juce::Colour textOffColour { 0xff808070 };
const juce::Colour textOnColour  { 0xfff0e0d0 };

// A text button whose hover flag a test can set (the framework takes it from
// the mouse) and that is painted by its look-and-feel like any other.
class Button : public juce::TextButton
{
public:
    bool hover = false;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override
    {
        juce::TextButton::paintButton (g, highlighted || hover, down);
    }
};

inline std::unique_ptr<Button> makeButton (juce::LookAndFeel& look, const juce::String& text, int w, int h)
{
    auto b = std::make_unique<Button>();
    b->setButtonText (text);
    b->setSize (w, h);
    b->setColour (juce::TextButton::buttonColourId, buttonColour);
    b->setColour (juce::TextButton::buttonOnColourId, onColour);
    b->setColour (juce::TextButton::textColourOffId, textOffColour);
    b->setColour (juce::TextButton::textColourOnId, textOnColour);
    b->setLookAndFeel (&look);
    return b;
}

// What a button shows in one of the states a gallery and the tables use.
enum class State { normal, hovered, on, down, disabled, disabledOn };

inline void applyState (Button& b, State state)
{
    b.hover = state == State::hovered;
    b.setToggleState (state == State::on || state == State::disabledOn, juce::dontSendNotification);
    b.setEnabled (state != State::disabled && state != State::disabledOn);
    b.setState (state == State::down ? juce::Button::buttonDown : juce::Button::buttonNormal);
}

inline const char* nameOf (State s)
{
    switch (s)
    {
        case State::normal:     return "normal";
        case State::hovered:    return "hovered";
        case State::on:         return "on";
        case State::down:       return "down";
        case State::disabled:   return "disabled";
        case State::disabledOn: return "disabled and on";
    }

    return "";
}

// A recording context that notes, for each fill, the clip (in device
// coordinates) it was drawn through.
class ClipRecordingContext : public guitest::RecordingContext
{
public:
    std::vector<juce::Rectangle<int>> clips;

    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override
    {
        guitest::RecordingContext::fillPath (p, t);
        clips.push_back (getClipBounds());
    }

    void fillRect (const juce::Rectangle<float>& r) override
    {
        guitest::RecordingContext::fillRect (r);
        clips.push_back (getClipBounds());
    }
};

// True when the fill covers some area on the device.
inline bool coversArea (const guitest::Recorded& r)
{
    const auto b = r.deviceBounds();
    return b.getWidth() > 0.001f && b.getHeight() > 0.001f;
}

// The icon as a look draws it: a copy fitted into area, scaled about its centre.
inline juce::Path fitted (const juce::Path& icon, juce::Rectangle<float> area, float scale = 1.0f)
{
    auto path = icon;
    kelicons::fitInto (path, area, scale);
    return path;
}

inline juce::Path fitted (KelIcon icon, juce::Rectangle<float> area, float scale = 1.0f)
{
    return fitted (kelicons::get (icon), area, scale);
}

// True when two paths have the same elements at the same points, to within
// a tolerance that absorbs the float rounding of areas computed another way.
inline bool samePath (const juce::Path& a, const juce::Path& b, float tolerance = 1e-3f)
{
    juce::Path::Iterator ia (a), ib (b);

    while (true)
    {
        const bool moreA = ia.next(), moreB = ib.next();

        if (moreA != moreB)
            return false;

        if (! moreA)
            return true;

        if (ia.elementType != ib.elementType)
            return false;

        const float pa[] = { ia.x1, ia.y1, ia.x2, ia.y2, ia.x3, ia.y3 };
        const float pb[] = { ib.x1, ib.y1, ib.x2, ib.y2, ib.x3, ib.y3 };
        const int used = ia.elementType == juce::Path::Iterator::closePath ? 0
                       : ia.elementType == juce::Path::Iterator::quadraticTo ? 4
                       : ia.elementType == juce::Path::Iterator::cubicTo ? 6 : 2;

        for (int i = 0; i < used; ++i)
            if (std::abs (pa[i] - pb[i]) > tolerance)
                return false;
    }
}

// True when a recorded fill is this path.
inline bool isPath (const guitest::Recorded& r, const juce::Path& expected)
{
    return r.kind == guitest::Recorded::Kind::path && samePath (r.devicePath(), expected);
}

inline ::testing::AssertionResult nearRect (juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tolerance = 0.01f)
{
    if (near (actual, expected, tolerance))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "got " << actual.toString() << ", expected " << expected.toString();
}
} // namespace looktest
