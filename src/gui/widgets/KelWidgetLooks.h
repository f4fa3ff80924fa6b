#pragma once

#include "gui/look/KelCLAF_BarLooks.h"
#include "gui/look/KelCLAF_ConnectButton.h"
#include "gui/look/KelCLAF_DirButton.h"
#include "gui/look/KelCLAF_MSliderLooks.h"
#include "gui/look/KelCLAF_StepButtonLooks.h"
#include "gui/look/KelCLAF_TextLabelLooks.h"

// The look-and-feel classes that the widgets install on themselves or on
// their children, one name per control kind. Each widget holds its look
// through juce::SharedResourcePointer<...> of the name below, so all widgets
// of one kind share one instance per process.
namespace kelwidgetlooks
{
using ConnectButton  = KelCLAF_ConnectButton;
using DirButton      = KelCLAF_DirButton;
using MSlider        = KelCLAF_MSlider;
using MSlider2       = KelCLAF_MSlider2;
using StepButton     = KelCLAF_StepButton;
using Scrollbar      = KelCLAF_Scrollbar;
using InfoSvgLabel   = KelCLAF_InfoSvgLabel;
using TooltipLabel   = KelCLAF_TooltipLabel;
using ToolbarButton2 = KelCLAF_ToolbarButton2;
} // namespace kelwidgetlooks
