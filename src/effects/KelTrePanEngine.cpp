/*
 * Translates each block's knob positions, sync flag and host tempo into settings for the block
 * processor, carrying wasSynced from one block to the next to decide when the phase may follow the
 * song.
 */
#include "effects/KelTrePanEngine.h"

#include "dsp/DspHelpers.h"
#include "dsp/FxSyncRates.h"

#include <cmath>

float KelTrePanEngine::freeRateHzFor (float knob) noexcept
{
    // 96^knob runs from 1 to 96, so the ends give 0.05 and 10 Hz, while knob 0.5 gives about 0.97
    // Hz.
    return (std::pow (96.0f, DspHelpers::clampUnit (knob)) - 1.0f) / 95.0f * 9.95f + 0.05f;
}

float KelTrePanEngine::syncedRateHzFor (float knob, float bpm) noexcept
{
    const auto index = (int) (DspHelpers::clampUnit (knob) * 25.5f);
    return DspHelpers::clampFinite (FxSyncRates::fxSyncRateHz (index, bpm), 0.001f, 20.0f);
}

void KelTrePanEngine::applyValues (const KelFxBlockInputs& in) noexcept
{
    const auto& values = in.values;
    const bool synced = values.flags[0];

    if (synced)
    {
        // A missing or broken host tempo counts as the slowest one.
        tempo = DspHelpers::clampFinite (in.hostTempo, 10.0f, 100000.0f);
        const auto rate = syncedRateHzFor (values.p0, tempo);
        block.setRate (rate);

        // wasSynced still holds the previous block's state here, so the first synced block sets
        // only the rate.
        if (in.transportRunning && wasSynced)
            block.lockPhaseToSong (in.hostPosition, tempo, rate);
    }
    else
    {
        block.setRate (freeRateHzFor (values.p0));
    }

    wasSynced = synced;
    block.setDepth (values.p1);
    block.setStereo (values.p2);
    block.setGainDecibels (DspHelpers::clampFinite (values.p3, 1.0e-6f, 0.9999999f) * 24.0f - 12.0f);
}
