#include "dsp/QuietPointSearch.h"

#include <algorithm>
#include <cmath>

int findQuietestIndex (int start, int end, const float* samples, int count, int /*mode*/) noexcept
{
    if (start >= end || samples == nullptr || count <= 0)
        return start;

    constexpr float nearSilence = 0.001f;
    float best = 1.0f;
    int result = start;

    // A candidate needs its middle sample inside the channel, and a result
    // outside the channel would be no slice point at all.
    const int first = std::min (end - 1, count - 2);
    const int last = std::max (start, 0);

    const auto at = [samples, count] (int index) { return std::abs (samples[std::clamp (index, 0, count - 1)]); };

    for (int k = first; k >= last; --k)
    {
        const float mean = (at (k) + at (k + 1) + at (k + 2)) * 0.33333334f;

        if (mean < best)
        {
            if (mean <= nearSilence)
                return k;

            best = mean;
            result = k;
        }
    }

    return result;
}
