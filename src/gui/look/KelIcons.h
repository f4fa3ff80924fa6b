#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The editor's built-in icons: vector outlines filled in a control's colours
// at the control's size; the program carries no bitmaps. Every outline is
// built once per process, on first use, and shared read-only; drawing copies
// it, fits the copy into the target area and fills it.
//
// Several look-and-feels use the same name for different drawings ("menu" is a
// page in one family and three lines in another), so names are looked up in
// the vocabulary of the family that draws them (KelIconNames below). Names are
// compared exactly, case and all.
enum class KelIcon
{
    stepEdit,            // three bars in a rounded square frame
    dice,                // die face showing five, pips cut out
    phi,                 // ring crossed by a diagonal stroke
    chevronLeft,         // thin left chevron, 24-unit polygon
    chevronRight,        // its mirror image
    chevronLeftWide,     // left chevron of the flat text buttons, 48-unit polygon
    chevronRightWide,    // its mirror image
    chevronLeftBold,     // thick left chevron with rounded ends (top bar, direction buttons)
    chevronRightBold,    // its mirror image
    reverseChevron,      // rounded left chevron, first form ("Rev")
    reverseChevron2,     // rounded left chevron, second form (reverse lane, "rev")
    power,               // ring open at the top with a bar through the gap
    powerStep,           // the power symbol of the step on/off cells
    powerLarge,          // the power symbol of the step-sample slot's switch
    eraseKey,            // backspace key with a cross cut out
    addSquare,           // rounded square with a plus cut out
    menuPage,            // page with three text lines
    menuLinesThin,       // three thin horizontal lines
    menuLinesThick,      // three thicker horizontal lines
    menuBarsRound,       // three bars with semicircular ends
    menuLinesBrowser,    // three rounded lines of the browser's menu button
    threeDots,           // three dots in a row
    faders,              // three slider tracks, each with a knob
    barChart,            // three bars of different heights on one base line
    pencil,              // pencil pointing to the lower left
    keyboard,            // piano keys in a rounded frame
    crossThin,           // thin diagonal cross
    crossBold,           // bold diagonal cross ("x")
    returnArrow,         // down from the right, then left to an arrow head
    padlockClosed,
    padlockOpen,
    metronome,
    pingPong,            // table-tennis bat and ball
    play,                // play triangle in a ring
    stop,                // square in a ring
    ring,                // plain ring (the "auto" button writes its text inside)
    refresh,             // circular arrow
    infoRing,            // letter i in a ring
    up,                  // arrow pointing up
    read,                // arrow entering an open box (import)
    folder,              // filled folder
    swapArrows,          // two opposite arrows
    swapArrowsDotted,    // two opposite short arrows trailed by dots
    questionMark,
    arrowRight,          // "Flat"
    arrowUpRight,        // "Up"
    arrowDownRight,      // "Down"
    menuArrowUp,         // rounded filled triangle; combo boxes draw it flipped
    undo,
    redo,
    tabGrid,             // six blocks in two rows, three with slots cut out
    loop,                // infinity sign
    plus,                // plus with rounded ends
    infoDisc,            // filled disc with an italic i cut out
    waveformBars,        // five rounded bars (a unit holding a sample)
    flatLine,            // one horizontal bar (an empty unit)
    folderOutline,       // file browser: folder
    fileWave,            // file browser: page with a waveform
    popOut,              // window with an arrow leaving it at the top right
    toolbarChevronDown,
    toolbarChevronUp,
    count
};

namespace kelicons
{
// The shared outline of an icon (built on first use, never changed).
const juce::Path& get (KelIcon icon);

// Name used in galleries and test messages, for example "padlockOpen".
const char* nameOf (KelIcon icon);

// Fits path into area keeping its proportions, centred, then scales it by
// `scale` about the area's centre. An area without width or height, or a path
// without extent, gives false and leaves nothing to draw.
bool fitInto (juce::Path& path, juce::Rectangle<float> area, float scale = 1.0f);

// Copies, fits (as fitInto) and fills; draws nothing when fitInto fails.
void fillFitted (juce::Graphics& g, const juce::Path& icon, juce::Rectangle<float> area,
                 juce::Colour colour, float scale = 1.0f);

// Mirror image left to right about the path's own bounds.
juce::Path mirroredHorizontally (const juce::Path& path);

// Mirror image top to bottom about the path's own bounds.
juce::Path mirroredVertically (const juce::Path& path);

// The icon area of the flat icon buttons: the button inset by 1 % of its
// height, (0.5 + 0.01h', 0.5 + 0.01h', w' - 0.02h', h' - 0.02h') with
// w' = max(w - 1, 0) and h' = max(h - 1, 0), sizes never below 0.
juce::Rectangle<float> flatButtonIconArea (int width, int height);
} // namespace kelicons

// The vocabularies: each look-and-feel family's names for the icons it draws.
// find() returns nullptr for a name the family does not know, which then draws
// no icon.
namespace KelIconNames
{
struct Entry
{
    const char* name;
    KelIcon icon;
};

struct Vocabulary
{
    const Entry* entries;
    size_t size;

    const juce::Path* find (const juce::String& name) const;
    bool contains (const juce::String& name) const { return find (name) != nullptr; }
};

// "svgname" of the flat icon buttons: stepedit, dice, phi, rev, pwr, <, >,
// erase, add, menu, menu2, menu3, menu4, step, stp, E, key.
extern const Vocabulary flatButton;
// Texts of the third flat button kind drawn as icons: close, menu, pwr.
extern const Vocabulary flatButton3;
// Texts of the flat text buttons drawn as icons: <, >, close.
extern const Vocabulary flatTextButton;
// Browser buttons: play, stop, auto, refresh, info, menu, up, read, pwr, folder.
extern const Vocabulary browserButton;
// "svgname" of the step cells: onoff, lock, connect, rev. "lock" gives the
// closed padlock; a cell that is off draws KelIcon::padlockOpen instead.
extern const Vocabulary stepButton;
// Dice and reset buttons: dice, reset.
extern const Vocabulary rsButton;
// Direction menus and value boxes: <, >, ?, x, ?1, ?2, ><1, ><2.
extern const Vocabulary direction;
// Direction buttons and the top bar: <, >, ><1, ><2, Menu, Undo, Redo.
extern const Vocabulary directionButton;
// Step menus: Flat, Up, Down.
extern const Vocabulary stepMenu;
// Connect and step-parameter buttons: Sync, Ppng, Rev.
extern const Vocabulary connectButton;
} // namespace KelIconNames

// The frames that the knob look-and-feels carry: 37 paths in a 100 x 100 box,
// of which 0, 1, 3 and 4 are drawn and the rest stay empty.
class KnobFramePaths
{
public:
    static constexpr int numPaths = 37;

    KnobFramePaths();

    // A copy of the path at index; an index outside 0..36 gives an empty path.
    juce::Path getPath (int index) const;
    juce::Path getFrame3() const { return paths[3]; }
    juce::Path getFrame1() const { return paths[1]; }

private:
    std::array<juce::Path, numPaths> paths;
};

namespace kelframes
{
// Four open corner brackets in a width x height box: at each corner an arm of
// verticalArm along the side and horizontalArm along the top or bottom edge.
// The value box uses (100, 60, 15.000001, 15.000001), the pan slider
// (200, 20, 5, 18) and the number box's unused frame (200, 100, 43, 94).
juce::Path cornerBrackets (float width, float height, float verticalArm, float horizontalArm);

// The track switch's tab: a 69 x 15 rectangle whose lower right corner is cut
// by a 4 x 4 bevel, as an open path returning to its start.
juce::Path tabOutline();
} // namespace kelframes

// Open outlines of a value v (0..1) in a rectangle, each starting and ending on
// its bottom line; the level of v is y = (1 - v) * h. Some coordinates are taken
// from 0 rather than from the rectangle's x, as the displays that use them
// expect.
enum class KelValueShape
{
    level, polylineFromRight, polylineFromLeft, stepDown, stepUp,
    fallingSCurve, risingSCurve, fallingRamp, risingRamp,
    valley, peak, curvedValley, arch
};

void addValueShape (juce::Path& path, KelValueShape shape, float v, juce::Rectangle<float> r);
