#pragma once

// Finds where a channel is quietest inside [start, end), so that a slice point
// can sit on a near-silent sample instead of cutting into a loud one.
//
// Candidates run from end - 1 back to start; each is judged by the mean
// magnitude of samples k, k + 1 and k + 2 (indices clamped into the channel).
// The first candidate whose mean is at most 0.001 wins at once; otherwise the
// quietest candidate below 1.0 wins, the later one on a tie; when none is
// below 1.0 the result is start. Only indices of the channel whose next
// sample is in it too are candidates. `mode` names the caller's search (0
// after a point, 1 before it); both search alike.
int findQuietestIndex (int start, int end, const float* samples, int count, int mode) noexcept;
