/*
 * Maps a numeric type code to a newly allocated engine and, separately, to the parameter group
 * that goes with it. The two functions share no state but must agree: the switch and the groups
 * array both follow the code order, so a new type needs an entry in each and a higher
 * lastTypeCode. The caller owns the returned engine, which has been constructed for its slot but
 * not yet prepared.
 */
#include "effects/FxEngineFactory.h"

#include "effects/KelChorusEngines.h"
#include "effects/KelDelayEngine.h"
#include "effects/KelDistEngine.h"
#include "effects/KelDualCombEngine.h"
#include "effects/KelFreqShifterEngine.h"
#include "effects/KelLofiEngine.h"
#include "effects/KelPulseModEngine.h"
#include "effects/KelReverseRepeatEngines.h"
#include "effects/KelReverbEngine.h"
#include "effects/KelRingModEngine.h"
#include "effects/KelSvfEngine.h"
#include "effects/KelTapeStopEngine.h"
#include "effects/KelTrePanEngine.h"
#include "effects/KelVowelEngine.h"
#include "effects/KelWavefolderEngine.h"

namespace FxEngineFactory
{
std::unique_ptr<KelFxEngineBase> createEngine (int typeCode, int slotIndex)
{
    switch (typeCode)
    {
        case 1:  return std::make_unique<KelBypassEngine> (slotIndex);
        case 2:  return std::make_unique<KelSmpDlEngine> (slotIndex);
        case 3:  return std::make_unique<KelChorusEngine> (slotIndex);
        case 4:  return std::make_unique<KelFlangerEngine> (slotIndex);
        case 5:  return std::make_unique<KelDualCombEngine> (slotIndex);
        case 6:  return std::make_unique<KelTrePanEngine> (slotIndex);
        case 7:  return std::make_unique<KelSvfEngine> (slotIndex);
        case 8:  return std::make_unique<KelVowelEngine> (slotIndex);
        case 9:  return std::make_unique<KelLofiEngine> (slotIndex);
        case 10: return std::make_unique<KelWavefolderEngine> (slotIndex);
        case 11: return std::make_unique<KelPulseModEngine> (slotIndex);
        case 12: return std::make_unique<KelRingModEngine> (slotIndex);
        case 13: return std::make_unique<KelFreqShifterEngine> (slotIndex);
        case 14: return std::make_unique<KelReverbEngine> (slotIndex);
        case 15: return std::make_unique<KelTapeStopEngine> (slotIndex);
        case 16: return std::make_unique<KelReverseEngine> (slotIndex);
        case 17: return std::make_unique<KelRepeatEngine> (slotIndex);
        case 18: return std::make_unique<KelDistEngine> (slotIndex);
        // A null result is the signal for an unknown code, so callers test the pointer before
        // using it.
        default: return nullptr;
    }
}

int paramGroupFor (int typeCode) noexcept
{
    // Indexed by code minus firstTypeCode, so the order matters, not the size: code 3 reads index
    // 2 and gives 8, code 12 reads index 11 and gives 44. The range test comes first so that other
    // codes never index the array; they give 0.
    constexpr int groups[] = { 1, 2, 8, 11, 14, 15, 17, 19, 21, 24, 25, 44, 27, 32, 39, 40, 41, 42 };
    return typeCode >= firstTypeCode && typeCode <= lastTypeCode ? groups[typeCode - firstTypeCode] : 0;
}
}
