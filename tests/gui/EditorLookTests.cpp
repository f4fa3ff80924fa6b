/*
 * Opens and closes the editors of two processors in one process and checks that the shared look
 * stays the default for as long as either is open.
 */
#include "core/TembrixAudioProcessor.h"
#include "gui/look/KelCLAF_Base.h"
#include "gui/look/KelFonts.h"
#include "ProgramFaces.h"

#include <gtest/gtest.h>

namespace
{
bool baseIsTheDefaultLook()
{
    return dynamic_cast<KelCLAF_Base*> (&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr;
}
} // namespace

TEST (EditorLook, EditorsKeepTheBaseAsDefaultUntilTheLastCloses)
{
    const testhelpers::FrameworkDefaultLook hostProcess;
    // Declared before the editors, so both processors outlive them.
    TembrixAudioProcessor first, second;

    std::unique_ptr<juce::AudioProcessorEditor> firstEditor (first.createEditorIfNeeded());
    ASSERT_NE (firstEditor, nullptr);
    EXPECT_TRUE (baseIsTheDefaultLook());
    // A font finds its typeface through the default look, so the name alone is enough.
    EXPECT_EQ (juce::Font ("SemiBold", 12.0f, juce::Font::plain).getTypefacePtr(), getRubikSemiBoldTypeface());

    std::unique_ptr<juce::AudioProcessorEditor> secondEditor (second.createEditorIfNeeded());

    firstEditor.reset();
    EXPECT_TRUE (baseIsTheDefaultLook()) << "the second editor is still open";

    secondEditor.reset();
    EXPECT_FALSE (baseIsTheDefaultLook());
}
