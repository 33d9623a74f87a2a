// The distance curves of the emitters: volume by room case, low-frequency send and reverb send.
#pragma once

#include <F3DAudio.h>

// Distances are normalised by the emitter's curve distance scaler.
// Volume of an emitter in the listener's room: 1.0 at the emitter, 0 at the scaler's distance.
extern F3DAUDIO_DISTANCE_CURVE g_InRoomVolumeCurve;
// Volume of an emitter heard in every room: 1.0 everywhere.
extern F3DAUDIO_DISTANCE_CURVE g_HeardEverywhereVolumeCurve;
// Volume of an emitter in another room: 0.1 everywhere.
extern F3DAUDIO_DISTANCE_CURVE g_OtherRoomVolumeCurve;
extern F3DAUDIO_DISTANCE_CURVE g_LowFrequencyCurve;
extern F3DAUDIO_DISTANCE_CURVE g_ReverbCurve;
