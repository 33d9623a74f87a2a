// UV-object enumerations (MUVO_STATE, MUVO_TYPE) with their scene-description names.
#pragma once

// Look of a UV object; for MUVO_TYPE_UV_MOVE a step count, for a dipstick its level.
enum MUVO_STATE {
  MUVO_STATE_NOT_FOUND = -2,
  MUVO_STATE_UNUSED = -1,
  MUVO_STATE_OFF = 0,
  MUVO_STATE_ON,
  MUVO_STATE_BLINKING1,
  MUVO_STATE_BLINKING2,
  MUVO_STATE_BLINKING_D4,
};

// Kind of UV object: which texture steps it shows and how it takes part in pointer input.
enum MUVO_TYPE {
  MUVO_TYPE_LAMP = 0,
  MUVO_TYPE_LAMPBUTTON,
  MUVO_TYPE_GLOWLAMPBUTTON,
  MUVO_TYPE_BUTTON,
  MUVO_TYPE_BUTTONBACKING,
  MUVO_TYPE_BUTTONBACKING_NOT_ACTIVE,
  MUVO_TYPE_UV_MOVE,
  MUVO_TYPE_UV_OVER,
  MUVO_TYPE_UV_DIPSTICK,
  MUVO_TYPE_NONE,
};

// Names as scene descriptions spell them; a value is its position (MUVO_STATE: position - 2).
inline constexpr const char* g_aszMUVOStateNames[] = {
    "MUVO_STATE_NOT_FOUND", "MUVO_STATE_UNUSED",    "MUVO_STATE_OFF",        "MUVO_STATE_ON",
    "MUVO_STATE_BLINKING1", "MUVO_STATE_BLINKING2", "MUVO_STATE_BLINKING_D4"};
inline constexpr const char* g_aszMUVOTypeNames[] = {
    "MUVO_TYPE_LAMP",    "MUVO_TYPE_LAMPBUTTON",    "MUVO_TYPE_GLOWLAMPBUTTON",
    "MUVO_TYPE_BUTTON",  "MUVO_TYPE_BUTTONBACKING", "MUVO_TYPE_BUTTONBACKING_NOT_ACTIVE",
    "MUVO_TYPE_UV_MOVE", "MUVO_TYPE_UV_OVER",       "MUVO_TYPE_UV_DIPSTICK",
    "MUVO_TYPE_NONE"};

static_assert(sizeof(g_aszMUVOStateNames) / sizeof(g_aszMUVOStateNames[0]) == 7);
static_assert(sizeof(g_aszMUVOTypeNames) / sizeof(g_aszMUVOTypeNames[0]) == 10);
