// The distance curves of the emitters: volume by room case, low-frequency send and reverb send.
#include "sound/SoundCurves.h"

namespace {
// Each point is a pair of normalised distance and value; points run in order of distance from 0 to
// 1.
F3DAUDIO_DISTANCE_CURVE_POINT g_aInRoomPoints[] = {{0.0f, 1.0f}, {1.0f, 0.0f}};
F3DAUDIO_DISTANCE_CURVE_POINT g_aHeardEverywherePoints[] = {{0.0f, 1.0f}, {1.0f, 1.0f}};
F3DAUDIO_DISTANCE_CURVE_POINT g_aOtherRoomPoints[] = {{0.0f, 0.1f}, {1.0f, 0.1f}};
// The low-frequency send falls from 1 at the emitter to 0 at a quarter of the scaler's distance,
// for example 0.5 at 0.125.
F3DAUDIO_DISTANCE_CURVE_POINT g_aLowFrequencyPoints[] = {{0.0f, 1.0f}, {0.25f, 0.0f}, {1.0f, 0.0f}};
// The reverb send rises from 0.5 to 1 at 0.75, then drops to 0 at 1.
F3DAUDIO_DISTANCE_CURVE_POINT g_aReverbPoints[] = {{0.0f, 0.5f}, {0.75f, 1.0f}, {1.0f, 0.0f}};
}  // namespace

// Each point count must match the length of its array.
F3DAUDIO_DISTANCE_CURVE g_InRoomVolumeCurve = {g_aInRoomPoints, 2};
F3DAUDIO_DISTANCE_CURVE g_HeardEverywhereVolumeCurve = {g_aHeardEverywherePoints, 2};
F3DAUDIO_DISTANCE_CURVE g_OtherRoomVolumeCurve = {g_aOtherRoomPoints, 2};
F3DAUDIO_DISTANCE_CURVE g_LowFrequencyCurve = {g_aLowFrequencyPoints, 3};
F3DAUDIO_DISTANCE_CURVE g_ReverbCurve = {g_aReverbPoints, 3};
