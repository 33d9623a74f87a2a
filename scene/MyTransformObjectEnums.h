// Transform-object enumerations (MTO_STATE, MTO_TYPE, MTO_TRANSFORM_METHOD) with their scene-description
// names.
#pragma once

// Target and reached states of a transform object; 0 to 10 index the state-angle table.
enum MTO_STATE {
  // The two negative states come before MTO_STATE_0, so in g_aszMTOStateNames every value sits two
  // places later than its number: "MTO_STATE_0" is at position 2 and "MTO_STATE_NOT_FOUND" at
  // position 0.
  MTO_STATE_NOT_FOUND = -2,
  MTO_STATE_UNUSED = -1,
  // The states from here count up from 0 to MTO_STATE_10 = 10, giving eleven state numbers.
  MTO_STATE_0 = 0,
  MTO_STATE_1,
  MTO_STATE_2,
  MTO_STATE_3,
  MTO_STATE_4,
  MTO_STATE_5,
  MTO_STATE_6,
  MTO_STATE_7,
  MTO_STATE_8,
  MTO_STATE_9,
  MTO_STATE_10,
};

// Kind of part a transform object drives.
enum MTO_TYPE {
  // The values run from 0 to 25 in this order, and each one equals its position in
  // g_aszMTOTypeNames. A member added here needs the same place in the name table and a new count
  // in the static_assert.
  MTO_TYPE_VALVE_CUSTOM = 0,
  MTO_TYPE_BONE,
  MTO_TYPE_SWITCH_CUSTOM,
  MTO_TYPE_GAJGER,
  MTO_TYPE_FAN,
  MTO_TYPE_TERMOMETR,
  MTO_TYPE_DIAL,
  MTO_TYPE_DIAL2,
  MTO_TYPE_DIAL10,
  MTO_TYPE_DIAL_LEVER,
  MTO_TYPE_DIAL_CUSTOM,
  MTO_TYPE_LOWSPEEDENG_LEVER,
  MTO_TYPE_RPM_LIGHTS,
  MTO_TYPE_SYNCHRO_LIGHTS,
  MTO_TYPE_SZYBER_LEVER,
  MTO_TYPE_REGULATING_VALVE,
  MTO_TYPE_EFFECT_FIRE,
  MTO_TYPE_EFFECT_SPRINKLER,
  MTO_TYPE_EFFECT_SMOKEDOBJECT_BLENDER,
  MTO_TYPE_EFFECT_IND_VALVE,
  MTO_TYPE_DIAL_LEVER_CUSTOM,
  MTO_TYPE_DAMAGED,
  MTO_TYPE_EFFECT_FIRE_BLENDER,
  MTO_TYPE_MOVE_BY_STATE,
  MTO_TYPE_EFFECT_SPRINKLER_BLENDER,
  MTO_TYPE_EFFECT_SMOKE_BLENDER,
};

// Axis and sense of a transform object's rotation or translation.
enum MTO_TRANSFORM_METHOD {
  // The three positive axes are 0 to 2, and each minus variant is 3 more than its axis:
  // Y_TRANSFORM_MINUS is 4 and Y_TRANSFORM is 1.
  X_TRANSFORM = 0,
  Y_TRANSFORM,
  Z_TRANSFORM,
  X_TRANSFORM_MINUS,
  Y_TRANSFORM_MINUS,
  Z_TRANSFORM_MINUS,
};

// Names as scene descriptions spell them; a value is its position (MTO_STATE: position - 2).
inline constexpr const char* g_aszMTOStateNames[] = {
    "MTO_STATE_NOT_FOUND", "MTO_STATE_UNUSED", "MTO_STATE_0", "MTO_STATE_1", "MTO_STATE_2",
    "MTO_STATE_3",         "MTO_STATE_4",      "MTO_STATE_5", "MTO_STATE_6", "MTO_STATE_7",
    "MTO_STATE_8",         "MTO_STATE_9",      "MTO_STATE_10"};
// The position of a name is its value: "MTO_TYPE_FAN" is at position 4, which is MTO_TYPE_FAN.
inline constexpr const char* g_aszMTOTypeNames[] = {"MTO_TYPE_VALVE_CUSTOM",
                                                    "MTO_TYPE_BONE",
                                                    "MTO_TYPE_SWITCH_CUSTOM",
                                                    "MTO_TYPE_GAJGER",
                                                    "MTO_TYPE_FAN",
                                                    "MTO_TYPE_TERMOMETR",
                                                    "MTO_TYPE_DIAL",
                                                    "MTO_TYPE_DIAL2",
                                                    "MTO_TYPE_DIAL10",
                                                    "MTO_TYPE_DIAL_LEVER",
                                                    "MTO_TYPE_DIAL_CUSTOM",
                                                    "MTO_TYPE_LOWSPEEDENG_LEVER",
                                                    "MTO_TYPE_RPM_LIGHTS",
                                                    "MTO_TYPE_SYNCHRO_LIGHTS",
                                                    "MTO_TYPE_SZYBER_LEVER",
                                                    "MTO_TYPE_REGULATING_VALVE",
                                                    "MTO_TYPE_EFFECT_FIRE",
                                                    "MTO_TYPE_EFFECT_SPRINKLER",
                                                    "MTO_TYPE_EFFECT_SMOKEDOBJECT_BLENDER",
                                                    "MTO_TYPE_EFFECT_IND_VALVE",
                                                    "MTO_TYPE_DIAL_LEVER_CUSTOM",
                                                    "MTO_TYPE_DAMAGED",
                                                    "MTO_TYPE_EFFECT_FIRE_BLENDER",
                                                    "MTO_TYPE_MOVE_BY_STATE",
                                                    "MTO_TYPE_EFFECT_SPRINKLER_BLENDER",
                                                    "MTO_TYPE_EFFECT_SMOKE_BLENDER"};
// Same order as MTO_TRANSFORM_METHOD, so the index FindEnumName returns is already the method's
// value.
inline constexpr const char* g_aszMTOTransformMethodNames[] = {"X_TRANSFORM",       "Y_TRANSFORM",
                                                               "Z_TRANSFORM",       "X_TRANSFORM_MINUS",
                                                               "Y_TRANSFORM_MINUS", "Z_TRANSFORM_MINUS"};

// These fix the table lengths at 13, 26 and 6, the member counts of the three enumerations. They
// check only the length, so a table reordered without changing its length still compiles.
static_assert(sizeof(g_aszMTOStateNames) / sizeof(g_aszMTOStateNames[0]) == 13);
static_assert(sizeof(g_aszMTOTypeNames) / sizeof(g_aszMTOTypeNames[0]) == 26);
static_assert(sizeof(g_aszMTOTransformMethodNames) / sizeof(g_aszMTOTransformMethodNames[0]) == 6);

// True for the billboard effect types; the quarter-turn variants among them.
inline bool IsEffectType(int eType) {
  // The argument is a plain int, so a raw number or a failed lookup can be passed; -1 and any
  // other value outside these seven types gives false.
  return eType == MTO_TYPE_EFFECT_FIRE || eType == MTO_TYPE_EFFECT_SPRINKLER ||
         eType == MTO_TYPE_EFFECT_SMOKEDOBJECT_BLENDER || eType == MTO_TYPE_EFFECT_IND_VALVE ||
         eType == MTO_TYPE_EFFECT_FIRE_BLENDER || eType == MTO_TYPE_EFFECT_SPRINKLER_BLENDER ||
         eType == MTO_TYPE_EFFECT_SMOKE_BLENDER;
}
// Each of these four blender types is also one of IsEffectType's seven, so a true result here
// means IsEffectType is true as well.
inline bool IsQuarterTurnEffectType(int eType) {
  return eType == MTO_TYPE_EFFECT_SMOKEDOBJECT_BLENDER || eType == MTO_TYPE_EFFECT_FIRE_BLENDER ||
         eType == MTO_TYPE_EFFECT_SPRINKLER_BLENDER || eType == MTO_TYPE_EFFECT_SMOKE_BLENDER;
}
