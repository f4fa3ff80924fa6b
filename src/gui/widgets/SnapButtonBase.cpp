/*
 * Gives a pattern slot button a right-click menu to copy, paste or clear the step pattern behind
 * it, while other presses keep the normal juce::Button behaviour. openSlotMenu works out the
 * pattern number from the current bank and the slot, showSlotMenu opens the menu without blocking,
 * and the answer arrives later in applyMenuChoice. The copy source lives in the processor, so a
 * pattern copied on one button can be pasted on another.
 */
#include "gui/widgets/SnapButtonBase.h"

#include "core/TembrixAudioProcessor.h"
#include "gui/editor/TembrixAudioProcessorEditor.h"

SnapButtonBase::SnapButtonBase (int slotInBank)
    : slot (juce::jlimit (0, numSlots - 1, slotInBank))
{
}

SnapButtonBase::~SnapButtonBase() = default;

void SnapButtonBase::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
    {
        juce::Button::mouseDown (e);
        return;
    }

    openSlotMenu();
    setState (juce::Button::buttonNormal);
}

void SnapButtonBase::mouseUp (const juce::MouseEvent& e)
{
    // The right button belongs to the menu: it never clicks the slot.
    if (e.mods.isRightButtonDown())
    {
        setState (juce::Button::buttonNormal);
        return;
    }

    juce::Button::mouseUp (e);
}

void SnapButtonBase::openSlotMenu()
{
    // Both are found among the parents, so a button placed outside either of them opens no menu.
    auto* editor = findParentComponentOfClass<TembrixAudioProcessorEditor>();
    auto* bankSource = findParentComponentOfClass<PatternBankSource>();

    if (editor == nullptr || bankSource == nullptr)
        return;

    // Clamping bank and slot keeps the pattern within 0 to numBanks * numSlots - 1. The number is
    // fixed here, so a bank change while the menu is open does not redirect the choice.
    const int bank = juce::jlimit (0, numBanks - 1, bankSource->getCurrentBank());
    const int pattern = bank * numSlots + slot;

    juce::PopupMenu menu;
    menu.addItem (copyItem, "Copy");
    menu.addItem (pasteItem, "Paste");
    menu.addItem (clearItem, "Clear");

    // Sized by the editor's width (7.5 % and 2.6 %), so the menu scales with it.
    const auto editorWidth = editor->getWidth();
    // Whole-number division rounds down: an editor 1250 wide gives a minimum width of 93 and items
    // 32 high.
    const auto options = juce::PopupMenu::Options()
                             .withParentComponent (editor)
                             .withTargetComponent (this)
                             .withMinimumWidth (75 * editorWidth / 1000)
                             .withStandardItemHeight (26 * editorWidth / 1000);

    // The menu outlives the click: by the time it answers, the editor (and
    // with it this button) may have been closed.
    showSlotMenu (std::move (menu), options,
                  [self = juce::Component::SafePointer<SnapButtonBase> (this),
                   safeEditor = juce::Component::SafePointer<TembrixAudioProcessorEditor> (editor),
                   pattern] (int result)
                  {
                      if (self == nullptr || safeEditor == nullptr)
                          return;

                      if (auto* processor = dynamic_cast<TembrixAudioProcessor*> (safeEditor->getAudioProcessor()))
                          applyMenuChoice (result, pattern, *processor);
                  });
}

void SnapButtonBase::showSlotMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                                   std::function<void (int)> done)
{
    menu.showMenuAsync (options, std::move (done));
}

void SnapButtonBase::applyMenuChoice (int result, int pattern, TembrixAudioProcessor& processor)
{
    if (processor.patterns == nullptr || pattern < 0)
        return;

    switch (result)
    {
        case copyItem:
            // Only the number is stored; a later paste takes whatever the source holds by then.
            processor.stepPatternCopySource = pattern;
            break;

        case pasteItem:
        {
            const int source = processor.stepPatternCopySource;

            // A negative source names no pattern, and a paste onto itself would change nothing.
            if (source >= 0 && source != pattern)
                processor.patterns->copyStepPattern (source, pattern);

            break;
        }

        case clearItem:
            processor.patterns->clearStepPattern (pattern);
            break;

        // JUCE answers 0 when the menu is dismissed, which ends here and leaves the patterns
        // alone.
        default:
            break;
    }
}
