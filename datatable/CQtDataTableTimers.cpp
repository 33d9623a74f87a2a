// CQtDataTable: delayed sets with countdowns, steps and ramps, tests of state values, the blink clock.
#include "datatable/CQtDataTable.h"

#include <cmath>

#include "datatable/CMutexLock.h"
#include "datatable/DataTableText.h"

// These are class-wide, so every table instance advances the same accumulator and count, while the
// blink flags themselves are members.
double CQtDataTable::s_dBlinkTimer = 0.0;
int CQtDataTable::s_iBlinkCount = 0;

namespace {
// The countdown of a delayed set of the target: an ordinary entry of the value table.
std::string CountdownName(const char* name) { return DataTableText::OrEmpty(name) + "_DTTimer"; }
}  // namespace

// ---- Delayed sets ----

bool CQtDataTable::SetStateDelayedCheck(double dt, double delay, const char* name, int value) {
  // The countdown is kept in m_mapValues beside the plant values, under the target's name plus
  // "_DTTimer". It is an ordinary entry, so a set-up save writes it too.
  const std::string sCountdown = CountdownName(name);
  // When the state already holds value, the countdown is re-armed to the full delay and true is
  // returned, so a later change has to wait the whole delay, counted from its first differing
  // call.
  if (GS(name) == value) {
    // Already there: keep the countdown armed at this call's delay.
    CMutexLock lock(m_hValuesMutex);
    m_mapValues[sCountdown] = delay;
    return true;
  }
  double dLeft = 0.0;
  {
    CMutexLock lock(m_hValuesMutex);
    auto it = m_mapValues.find(sCountdown);
    // The first differing call with no countdown only creates it at delay and spends none of dt.
    // With delay 2 and dt 0.5, call one creates 2, calls two to five step it to 1.5, 1.0, 0.5 and
    // 0, and call six performs the set.
    if (it == m_mapValues.end()) {
      m_mapValues.emplace(sCountdown, delay);
      return false;
    }
    // The value is copied out so that the lock is released before DecParameter, SS and SP run
    // below.
    dLeft = it->second;
  }
  if (dLeft > 0) {
    DecParameter(sCountdown.c_str(), dt);
    return false;
  }
  if (dLeft <= 0) {
    SS(name, value, true, false, false, false);
    // After the set, the countdown is re-armed at delay, ready for the next change of the target.
    SP(sCountdown.c_str(), delay, true, false, false);
    return true;
  }
  return false;  // a countdown that is not a number
}

// Runs the check above and drops its result.
void CQtDataTable::SS(double dt, double delay, const char* name, int value) {
  SetStateDelayedCheck(dt, delay, name, value);
}

// Works like SetStateDelayedCheck: the same countdown entry, the same re-arming when GP already
// equals value, and the same call count. Values are compared exactly, so one that differs only by
// rounding counts as different.
void CQtDataTable::SP(double dt, double delay, const char* name, double value) {
  const std::string sCountdown = CountdownName(name);
  if (GP(name) == value) {
    CMutexLock lock(m_hValuesMutex);
    m_mapValues[sCountdown] = delay;
    return;
  }
  double dLeft = 0.0;
  {
    CMutexLock lock(m_hValuesMutex);
    auto it = m_mapValues.find(sCountdown);
    if (it == m_mapValues.end()) {
      m_mapValues.emplace(sCountdown, delay);
      return;
    }
    dLeft = it->second;
  }
  if (dLeft > 0) {
    DecParameter(sCountdown.c_str(), dt);
  } else if (dLeft <= 0) {
    SP(name, value, true, false, false);
    SP(sCountdown.c_str(), delay, true, false, false);
  }
}

// ---- Integer steps of a state ----

void CQtDataTable::IncState(const char* name, int delta) {
  SS(name, GS(name) + delta, true, false, false, false);
}

// Steps only while the state is below max, then clamps: at 8 with delta 3 and max 10, the step
// gives 11 and the clamp gives 10. A state at or above max is left as it is, whatever the sign of
// delta.
void CQtDataTable::IncState(const char* name, int delta, int max) {
  if (GS(name) < max) {
    IncState(name, delta);
    if (GS(name) > max) SS(name, max, true, false, false, false);
  }
}

// ---- Steps and ramps of a parameter ----

void CQtDataTable::IncParameter(const char* name, double delta) {
  SP(name, GP(name) + delta, true, false, false);
}

// Follows the same rule for a parameter: nothing happens once it has reached max, and an overshoot
// is pulled back to max.
void CQtDataTable::IncParameter(const char* name, double delta, double max) {
  if (GP(name) < max) {
    IncParameter(name, delta);
    if (GP(name) > max) SP(name, max, true, false, false);
  }
}

// The rate is per unit of dt: rate 2 over dt 0.25 adds 0.5.
void CQtDataTable::IncParameter(double dt, const char* name, double rate, double max) {
  IncParameter(name, rate * dt, max);
}

// Mode 1 scales the rate by half the remaining gap, so the step shrinks as the value nears max:
// from 0 toward 10 with rate 0.2 and dt 1 the steps are 1, then 0.9, then 0.81. Any other mode
// does nothing.
void CQtDataTable::IncParameter(double dt, const char* name, double rate, double max, int mode) {
  if (mode == 0)
    IncParameter(dt, name, rate, max);
  else if (mode == 1)
    IncParameter(dt, name, rate * std::fabs(max - GP(name)) / 2, max);
}

void CQtDataTable::DecParameter(const char* name, double delta) {
  SP(name, GP(name) - delta, true, false, false);
}

// Mirrors the capped increment: steps only while the value is above min, and clamps an undershoot
// to min.
void CQtDataTable::DecParameter(const char* name, double delta, double min) {
  if (GP(name) > min) {
    DecParameter(name, delta);
    if (GP(name) < min) SP(name, min, true, false, false);
  }
}

void CQtDataTable::DecParameter(double dt, const char* name, double rate, double min) {
  DecParameter(name, rate * dt, min);
}

// Mode 1 scales by half the gap to min, as the increment does; any other mode does nothing.
void CQtDataTable::DecParameter(double dt, const char* name, double rate, double min, int mode) {
  if (mode == 0)
    DecParameter(dt, name, rate, min);
  else if (mode == 1)
    DecParameter(dt, name, rate * std::fabs(min - GP(name)) / 2, min);
}

// GP is read again before the second test, so a value that the first step brought exactly to
// target is not moved back down.
void CQtDataTable::MoveParameterTo(const char* name, double up, double down, double target) {
  if (GP(name) < target) IncParameter(name, up, target);
  if (GP(name) > target) DecParameter(name, down, target);
}

void CQtDataTable::MoveParameterTo(double dt, const char* name, double rateUp, double rateDown,
                                   double target) {
  MoveParameterTo(name, rateUp * dt, rateDown * dt, target);
}

void CQtDataTable::MoveParameterTo(double dt, const char* name, double rateUp, double rateDown, double target,
                                   int mode) {
  if (mode == 0) {
    MoveParameterTo(dt, name, rateUp, rateDown, target);
  } else if (mode == 1) {
    // An exponential approach that lands exactly on the target once it is close enough.
    const double h = std::fabs(target - GP(name)) / 2;
    // Below this half-gap the proportional step would barely move the value, so it is set straight
    // to target instead.
    if (h > 0.000001)
      MoveParameterTo(dt, name, rateUp * h, rateDown * h, target);
    else
      SP(name, target, true, false, false);
  }
}

// ---- Tests and setters of state values ----

bool CQtDataTable::IsOn(const char* name) { return GS(name) == 1; }
bool CQtDataTable::IsOff(const char* name) { return GS(name) == 0; }
bool CQtDataTable::IsState2(const char* name) { return GS(name) == 2; }
bool CQtDataTable::IsState3(const char* name) { return GS(name) == 3; }
bool CQtDataTable::IsState4(const char* name) { return GS(name) == 4; }
void CQtDataTable::SetOn(const char* name) { SS(name, 1, true, false, false, false); }
void CQtDataTable::SetOff(const char* name) { SS(name, 0, true, false, false, false); }
void CQtDataTable::SetState2(const char* name) { SS(name, 2, true, false, false, false); }
void CQtDataTable::SetState3(const char* name) { SS(name, 3, true, false, false, false); }
void CQtDataTable::SetState4(const char* name) { SS(name, 4, true, false, false, false); }

// ---- Blink clock ----

bool CQtDataTable::GetSlowBlink() { return m_bSlowBlink; }
bool CQtDataTable::GetFastBlink() { return m_bFastBlink; }

// dt accumulates until 0.125 s, then the fast flag flips and the timer restarts at zero; every
// second fast flip also flips the slow flag. With dt 0.1 the fast flag flips on every second call
// (every 0.2 s) and the slow flag on every fourth.
void CQtDataTable::Tick(double dt) {
  s_dBlinkTimer += dt;
  if (s_dBlinkTimer >= 0.125) {
    m_bFastBlink = !m_bFastBlink;
    s_dBlinkTimer = 0;  // the time beyond 0.125 s is dropped
    BlinkLeds(4, m_bFastBlink);
    // The count of fast flips persists across calls, so the slow flag runs at half the fast rate.
    if (++s_iBlinkCount == 2) {
      m_bSlowBlink = !m_bSlowBlink;
      BlinkLeds(3, m_bSlowBlink);
      s_iBlinkCount = 0;
    }
  }
}
