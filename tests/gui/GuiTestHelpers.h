#pragma once

// Headless drawing checks: a graphics context that records what a look draws
// (fills with their rectangle or path, colour and transform, and glyphs with
// their font), and a helper that renders into an image for a few pixel checks.
// Glyph pixels are never compared: font rasterising differs between machines,
// so text is checked by face, height and position instead.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace guitest
{
struct Recorded
{
    enum class Kind { rect, path, glyph, image };

    Kind kind = Kind::rect;
    juce::Rectangle<float> rect;          // rect: in the drawing's own coordinates
    juce::Path path;                      // path: in the drawing's own coordinates
    juce::AffineTransform transform;      // from the drawing's coordinates to the device
    juce::Colour colour;                  // fill colour with the context's opacity applied
    juce::Font font;                      // glyph: the font it was drawn in
    int glyph = 0;

    // Where the fill lands on the device.
    juce::Rectangle<float> deviceBounds() const
    {
        switch (kind)
        {
            case Kind::rect:  return rect.transformedBy (transform);
            case Kind::path:  return path.getBoundsTransformed (transform);
            case Kind::glyph: return juce::Rectangle<float> (transform.getTranslationX(), transform.getTranslationY(), 0.0f, 0.0f);
            case Kind::image: return {};
        }

        return {};
    }

    // The fill as a device-space path (rectangles become paths too).
    juce::Path devicePath() const
    {
        juce::Path p;

        if (kind == Kind::rect)
            p.addRectangle (rect);
        else
            p = path;

        p.applyTransform (transform);
        return p;
    }
};

class RecordingContext : public juce::LowLevelGraphicsContext
{
public:
    explicit RecordingContext (juce::Rectangle<int> deviceArea = { 0, 0, 4096, 4096 })
    {
        states.push_back ({ {}, deviceArea.toFloat(), juce::FillType (juce::Colours::black), 1.0f, juce::Font() });
    }

    std::vector<Recorded> records;

    std::vector<Recorded> ofKind (Recorded::Kind kind) const
    {
        std::vector<Recorded> result;

        for (const auto& r : records)
            if (r.kind == kind)
                result.push_back (r);

        return result;
    }

    std::vector<Recorded> glyphs() const  { return ofKind (Recorded::Kind::glyph); }

    std::vector<Recorded> fills() const
    {
        std::vector<Recorded> result;

        for (const auto& r : records)
            if (r.kind == Recorded::Kind::rect || r.kind == Recorded::Kind::path)
                result.push_back (r);

        return result;
    }

    // LowLevelGraphicsContext
    bool isVectorDevice() const override                       { return false; }
    void setOrigin (juce::Point<int> o) override               { state().transform = juce::AffineTransform::translation (o.toFloat()).followedBy (state().transform); }
    void addTransform (const juce::AffineTransform& t) override { state().transform = t.followedBy (state().transform); }
    float getPhysicalPixelScaleFactor() override               { return std::sqrt (std::abs (state().transform.getDeterminant())); }

    bool clipToRectangle (const juce::Rectangle<int>& r) override
    {
        state().clip = state().clip.getIntersection (r.toFloat().transformedBy (state().transform));
        return ! isClipEmpty();
    }

    bool clipToRectangleList (const juce::RectangleList<int>& list) override
    {
        return clipToRectangle (list.getBounds());
    }

    void excludeClipRectangle (const juce::Rectangle<int>&) override {}

    void clipToPath (const juce::Path& p, const juce::AffineTransform& t) override
    {
        state().clip = state().clip.getIntersection (p.getBoundsTransformed (t.followedBy (state().transform)));
    }

    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override {}

    bool clipRegionIntersects (const juce::Rectangle<int>& r) override
    {
        return state().clip.intersects (r.toFloat().transformedBy (state().transform));
    }

    juce::Rectangle<int> getClipBounds() const override
    {
        const auto& s = states.back();
        return s.clip.transformedBy (s.transform.inverted()).getSmallestIntegerContainer();
    }

    bool isClipEmpty() const override  { return states.back().clip.isEmpty(); }

    void saveState() override     { states.push_back (states.back()); }
    void restoreState() override   { if (states.size() > 1) states.pop_back(); }

    void beginTransparencyLayer (float opacity) override  { saveState(); state().opacity *= opacity; }
    void endTransparencyLayer() override                  { restoreState(); }

    void setFill (const juce::FillType& f) override  { state().fill = f; }
    void setOpacity (float o) override               { state().opacity = o; }
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}

    void fillRect (const juce::Rectangle<int>& r, bool) override  { fillRect (r.toFloat()); }

    void fillRect (const juce::Rectangle<float>& r) override
    {
        Recorded rec;
        rec.kind = Recorded::Kind::rect;
        rec.rect = r;
        rec.transform = state().transform;
        rec.colour = currentColour();
        records.push_back (rec);
    }

    void fillRectList (const juce::RectangleList<float>& list) override
    {
        for (const auto& r : list)
            fillRect (r);
    }

    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override
    {
        Recorded rec;
        rec.kind = Recorded::Kind::path;
        rec.path = p;
        rec.transform = t.followedBy (state().transform);
        rec.colour = currentColour();
        records.push_back (rec);
    }

    void drawImage (const juce::Image&, const juce::AffineTransform& t) override
    {
        Recorded rec;
        rec.kind = Recorded::Kind::image;
        rec.transform = t.followedBy (state().transform);
        rec.colour = currentColour();
        records.push_back (rec);
    }

    void drawLine (const juce::Line<float>& line) override
    {
        juce::Path p;
        p.addLineSegment (line, 1.0f);
        fillPath (p, {});
    }

    void setFont (const juce::Font& f) override  { state().font = f; }
    const juce::Font& getFont() override         { return state().font; }

    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        Recorded rec;
        rec.kind = Recorded::Kind::glyph;
        rec.glyph = glyphNumber;
        rec.font = state().font;
        rec.transform = t.followedBy (state().transform);
        rec.colour = currentColour();
        records.push_back (rec);
    }

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::Rectangle<float> clip;
        juce::FillType fill;
        float opacity;
        juce::Font font;
    };

    std::vector<State> states;

    State& state() { return states.back(); }

    juce::Colour currentColour() const
    {
        const auto& s = states.back();
        // A plain colour fill keeps its opacity in the colour's alpha.
        return s.fill.colour.withMultipliedAlpha (s.opacity);
    }
};

// Draws with a recording context and hands back what was drawn.
inline RecordingContext record (const std::function<void (juce::Graphics&)>& draw)
{
    RecordingContext context;
    {
        juce::Graphics g (context);
        draw (g);
    }
    return context;
}

inline RecordingContext recordComponent (juce::Component& component)
{
    return record ([&component] (juce::Graphics& g) { component.paintEntireComponent (g, false); });
}

// Renders into a cleared ARGB image of the given size with the software renderer.
inline juce::Image renderToImage (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        draw (g);
    }
    return image;
}

inline juce::Image renderComponent (juce::Component& component)
{
    return renderToImage (component.getWidth(), component.getHeight(),
                          [&component] (juce::Graphics& g) { component.paintEntireComponent (g, false); });
}

// The bounds of the outline itself, curves flattened (Path::getBounds also
// holds the control points of curves); empty for a path without segments.
inline juce::Rectangle<float> flattenedBounds (const juce::Path& path)
{
    juce::PathFlatteningIterator it (path, {}, 0.01f);
    float x0 = 1.0e9f, y0 = 1.0e9f, x1 = -1.0e9f, y1 = -1.0e9f;

    while (it.next())
    {
        x0 = juce::jmin (x0, it.x1, it.x2);
        x1 = juce::jmax (x1, it.x1, it.x2);
        y0 = juce::jmin (y0, it.y1, it.y2);
        y1 = juce::jmax (y1, it.y1, it.y2);
    }

    return x1 < x0 ? juce::Rectangle<float>() : juce::Rectangle<float>::leftTopRightBottom (x0, y0, x1, y1);
}

// The distinct baselines of recorded glyphs, so a test can tell one line from two.
inline std::vector<float> baselinesOf (const std::vector<Recorded>& glyphs)
{
    std::vector<float> baselines;

    for (const auto& g : glyphs)
    {
        const auto y = g.transform.getTranslationY();
        bool known = false;

        for (auto b : baselines)
            known = known || std::abs (b - y) < 0.01f;

        if (! known)
            baselines.push_back (y);
    }

    return baselines;
}
} // namespace guitest
