#pragma once

#include "gui/look/KelCLAF_Base.h"
#include "gui/look/KelCLAF_ConnectButton.h"
#include "gui/look/KelCLAF_DirButton.h"

// The look-and-feel classes that the widgets install on themselves or on
// their children, one name per control kind. Each widget holds its look
// through juce::SharedResourcePointer<...> of the name below, so all widgets
// of one kind share one instance per process.
//
// WIDGET-LOOK: while a control kind's own look-and-feel is not built yet, the
// plain base stands in for it and draws the framework's default control. Each
// marked line is the only place to change when that class arrives.
namespace kelwidgetlooks
{
using ConnectButton  = KelCLAF_ConnectButton;
using DirButton      = KelCLAF_DirButton;
using MSlider        = KelCLAF_Base;   // WIDGET-LOOK: KelCLAF_MSlider
using MSlider2       = KelCLAF_Base;   // WIDGET-LOOK: KelCLAF_MSlider2
using StepButton     = KelCLAF_Base;   // WIDGET-LOOK: KelCLAF_StepButton
using Scrollbar      = KelCLAF_Base;   // WIDGET-LOOK: KelCLAF_Scrollbar
using InfoSvgLabel   = KelCLAF_Base;   // WIDGET-LOOK: KelCLAF_InfoSvgLabel
using TooltipLabel   = KelCLAF_Base;   // WIDGET-LOOK: KelCLAF_TooltipLabel
using ToolbarButton2 = KelCLAF_Base;   // WIDGET-LOOK: KelCLAF_ToolbarButton2
} // namespace kelwidgetlooks
