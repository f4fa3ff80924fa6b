#pragma once

#include "gui/widgets/AniControls.h"

#include <functional>

class TembrixAudioProcessor;

// The panel that shows the pattern slot buttons and knows which bank they
// stand for (the step mode's pattern panel).
class PatternBankSource
{
public:
    virtual ~PatternBankSource() = default;

    // 0..3; the slot buttons hold anything else to that range.
    virtual int getCurrentBank() const = 0;
};

// The button of one pattern slot of the current bank. A left click is an
// ordinary click; a right click opens a menu that copies the slot's pattern,
// pastes the copied pattern onto it or clears it. The copy source lives in the
// processor, so a copy made on one slot can be pasted on any slot of any bank,
// also after the editor was closed and opened again.
class SnapButtonBase : public AniButton
{
public:
    enum MenuItem { copyItem = 1, pasteItem = 2, clearItem = 3 };

    static constexpr int numSlots = 8;
    static constexpr int numBanks = 4;

    explicit SnapButtonBase (int slotInBank);
    ~SnapButtonBase() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // Carries out a menu choice for step pattern `pattern` (bank × 8 + slot).
    static void applyMenuChoice (int result, int pattern, TembrixAudioProcessor&);

    const bool stepMode = true;
    const int slot;

protected:
    // Shows the slot menu and hands its result to `done` (0 when dismissed).
    virtual void showSlotMenu (juce::PopupMenu, const juce::PopupMenu::Options&,
                               std::function<void (int)> done);

private:
    void openSlotMenu();

    juce::SharedResourcePointer<KelGuiPalette> slotPalette;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapButtonBase)
};
