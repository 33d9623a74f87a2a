// CInteractionContext: turns pointer frames into manipulations (translation, scale, rotation) and taps.
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/Win32Core.h"
#include "platform/Win32Touch.h"

#ifndef E_HANDLE
#define E_HANDLE ((HRESULT)0x80070006)
#endif

namespace {

// A tap: one contact, lifted within this time and this distance of where it touched.
const DWORD kTapMilliseconds = 500;
// A lift counts as a tap only if it lands within this distance of where the contact first touched.
// For example, down at (100,100) and up at (106,108) is exactly 10 pixels apart, so it still
// qualifies.
const float kTapPixels = 10.0f;

// Holds one context's settings and its gesture state across frames. ProcessFrame compares each
// frame with the previous one to emit manipulation steps, and emits a tap when a single contact is
// lifted within kTapMilliseconds and kTapPixels. Output only goes through the registered callback.
class CInteractionContext {
 public:
  // An id that was never configured reads as 0 through operator[], so manipulation and tap stay
  // off until they are enabled here.
  void SetConfiguration(INTERACTION_ID id, UINT32 uEnable) { m_config[id] = uEnable; }
  void SetFilterPointers(bool bFilter) { m_bFilterPointers = bFilter; }
  void SetOutput(INTERACTION_CONTEXT_OUTPUT_CALLBACK pfn, void* pClientData) {
    m_pfnOutput = pfn;
    m_pClientData = pClientData;
  }
  // While filtering is on, which is the default, ProcessFrame ignores records from any pointer
  // that was not added here.
  void AddPointer(UINT32 uId) { m_pointers.insert(uId); }
  bool RemovePointer(UINT32 uId) { return m_pointers.erase(uId) != 0; }

  // One frame: the records of every pointer at one moment.
  void ProcessFrame(const POINTER_INFO* pRecords, UINT32 uCount) {
    std::vector<const POINTER_INFO*> contacts;
    // Only the last lifted record in a frame is kept. If two pointers lift in the same frame, just
    // the later one drives the tap and end logic.
    const POINTER_INFO* pLifted = nullptr;
    for (UINT32 i = 0; i < uCount; ++i) {
      const POINTER_INFO& r = pRecords[i];
      if (m_bFilterPointers && !m_pointers.count(r.pointerId)) continue;
      if (r.pointerFlags & POINTER_FLAG_INCONTACT)
        contacts.push_back(&r);
      else if (r.pointerFlags & POINTER_FLAG_UP)
        pLifted = &r;
      // A touch-down starts or restarts its pointer's tap candidate. A contact can be both down
      // and in contact in the same record, so this runs apart from the branch above.
      if (r.pointerFlags & POINTER_FLAG_DOWN) m_taps[r.pointerId] = STapStart{r.ptPixelLocation, r.dwTime};
    }

    std::set<UINT32> ids;
    // The centroid of all current contacts. The manipulation's translation is how far this point
    // moves between frames.
    float cx = 0.0f, cy = 0.0f;
    for (const POINTER_INFO* p : contacts) {
      ids.insert(p->pointerId);
      cx += static_cast<float>(p->ptPixelLocation.x);
      cy += static_cast<float>(p->ptPixelLocation.y);
    }
    if (!contacts.empty()) {
      cx /= static_cast<float>(contacts.size());
      cy /= static_cast<float>(contacts.size());
    }
    // The span is the mean distance of the contacts from the centroid. For fingers at (0,0) and
    // (100,0), the centroid is (50,0) and the span is 50. It is only divided, and the angle only
    // taken, for two or more contacts.
    float span = 0.0f, angle = 0.0f;
    for (const POINTER_INFO* p : contacts) {
      const float dx = static_cast<float>(p->ptPixelLocation.x) - cx,
                  dy = static_cast<float>(p->ptPixelLocation.y) - cy;
      span += std::sqrt(dx * dx + dy * dy);
    }
    if (contacts.size() >= 2) {
      span /= static_cast<float>(contacts.size());
      // The angle uses just the first two contacts, in the order their records appear in the
      // frame.
      angle = std::atan2(static_cast<float>(contacts[1]->ptPixelLocation.y - contacts[0]->ptPixelLocation.y),
                         static_cast<float>(contacts[1]->ptPixelLocation.x - contacts[0]->ptPixelLocation.x));
    }

    // The input type comes from the first record even if that record is filtered out. It is touch
    // when the frame is empty.
    const POINTER_INPUT_TYPE inputType = uCount ? pRecords[0].pointerType : PT_TOUCH;
    // Steps are only computed while the set of contact ids is unchanged. A finger added or removed
    // makes this frame a new baseline instead of a jump.
    if (!contacts.empty() && ids == m_lastIds) {
      // The same contacts moved: a manipulation step relative to the previous frame.
      MANIPULATION_TRANSFORM delta = {cx - m_lastX, cy - m_lastY, 1.0f, 0.0f, 0.0f};
      // Scale needs two spans above zero. Fingers spreading from span 50 to span 75 give scale 1.5
      // and expansion 2*(75-50) = 50.
      if (contacts.size() >= 2 && m_lastSpan > 0.0f && span > 0.0f) {
        delta.scale = span / m_lastSpan;
        delta.expansion = 2.0f * (span - m_lastSpan);
        delta.rotation = angle - m_lastAngle;
      }
      // A change of angle alone, with no translation or scale, does not count as a move. It emits
      // nothing and keeps tap candidates.
      const bool bMoved = delta.translationX != 0.0f || delta.translationY != 0.0f || delta.scale != 1.0f;
      // The cumulative totals are updated before emitting, so each output's cumulative already
      // includes its own delta. Scale accumulates by multiplication, the rest by addition.
      if (bMoved && (m_config[INTERACTION_ID_MANIPULATION] & INTERACTION_CONFIGURATION_FLAG_MANIPULATION)) {
        const bool bBegin = !m_bManipulating;
        m_bManipulating = true;
        m_cumulative.translationX += delta.translationX;
        m_cumulative.translationY += delta.translationY;
        m_cumulative.scale *= delta.scale;
        m_cumulative.expansion += delta.expansion;
        m_cumulative.rotation += delta.rotation;
        EmitManipulation(bBegin ? INTERACTION_FLAG_BEGIN : INTERACTION_FLAG_NONE, inputType, cx, cy, delta);
      }
      // Any move checks the tap candidates, even when manipulation output is disabled.
      if (bMoved) MovedTooFarForTaps(contacts);
    }

    if (pLifted) {
      auto itTap = m_taps.find(pLifted->pointerId);
      // A tap needs every contact lifted, no manipulation in progress, and exactly one candidate
      // since the last full lift. So a two-finger touch lifted in turn never taps.
      if (contacts.empty() && !m_bManipulating && itTap != m_taps.end() && m_taps.size() == 1 &&
          pLifted->dwTime - itTap->second.dwTime <= kTapMilliseconds &&
          Distance(pLifted->ptPixelLocation, itTap->second.pt) <= kTapPixels &&
          (m_config[INTERACTION_ID_TAP] & INTERACTION_CONFIGURATION_FLAG_TAP))
        EmitTap(inputType, pLifted->ptPixelLocation);
      // Once no contact remains, an ongoing manipulation ends with an identity delta. The
      // cumulative totals are still those of the whole gesture here, because they are reset only
      // after emitting.
      if (contacts.empty()) {
        if (m_bManipulating) {
          const MANIPULATION_TRANSFORM none = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
          EmitManipulation(INTERACTION_FLAG_END, inputType, static_cast<float>(pLifted->ptPixelLocation.x),
                           static_cast<float>(pLifted->ptPixelLocation.y), none);
        }
        m_bManipulating = false;
        m_cumulative = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
        m_taps.clear();
      } else {
        // A finger lifted while others stay down stops being a tap candidate.
        m_taps.erase(pLifted->pointerId);
      }
    }
    // A new set of contacts starts from where it is, without a jump.
    m_lastIds = ids;
    m_lastX = cx;
    m_lastY = cy;
    m_lastSpan = span;
    m_lastAngle = angle;
  }

 private:
  // Where and when a pointer went down, kept until it lifts, moves too far, or all contacts end.
  struct STapStart {
    POINT pt;
    DWORD dwTime;
  };

  static float Distance(const POINT& a, const POINT& b) {
    const float dx = static_cast<float>(a.x - b.x), dy = static_cast<float>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
  }

  // Drops candidates whose contact has strayed more than kTapPixels from its touch-down point.
  // They cannot come back until the pointer goes down again.
  void MovedTooFarForTaps(const std::vector<const POINTER_INFO*>& contacts) {
    for (const POINTER_INFO* p : contacts) {
      auto it = m_taps.find(p->pointerId);
      if (it != m_taps.end() && Distance(p->ptPixelLocation, it->second.pt) > kTapPixels) m_taps.erase(it);
    }
  }

  // Does nothing without a callback. Fields not set here stay zero from the memset, and rails are
  // always reported free.
  void EmitManipulation(INTERACTION_FLAGS flags, POINTER_INPUT_TYPE type, float x, float y,
                        const MANIPULATION_TRANSFORM& delta) {
    if (!m_pfnOutput) return;
    INTERACTION_CONTEXT_OUTPUT output;
    std::memset(&output, 0, sizeof(output));
    output.interactionId = INTERACTION_ID_MANIPULATION;
    output.interactionFlags = flags;
    output.inputType = type;
    output.x = x;
    output.y = y;
    output.arguments.manipulation.delta = delta;
    output.arguments.manipulation.cumulative = m_cumulative;
    output.arguments.manipulation.railsState = MANIPULATION_RAILS_STATE_FREE;
    m_pfnOutput(m_pClientData, &output);
  }

  // Each tap is reported with a count of 1. Successive taps are not combined into double taps.
  void EmitTap(POINTER_INPUT_TYPE type, const POINT& pt) {
    if (!m_pfnOutput) return;
    INTERACTION_CONTEXT_OUTPUT output;
    std::memset(&output, 0, sizeof(output));
    output.interactionId = INTERACTION_ID_TAP;
    output.interactionFlags = INTERACTION_FLAG_NONE;
    output.inputType = type;
    output.x = static_cast<float>(pt.x);
    output.y = static_cast<float>(pt.y);
    output.arguments.tap.count = 1;
    m_pfnOutput(m_pClientData, &output);
  }

  std::map<INTERACTION_ID, UINT32> m_config;
  bool m_bFilterPointers = true;
  INTERACTION_CONTEXT_OUTPUT_CALLBACK m_pfnOutput = nullptr;
  void* m_pClientData = nullptr;
  std::set<UINT32> m_pointers;
  // Pointer id to touch-down point, for contacts that can still become a tap.
  std::map<UINT32, STapStart> m_taps;
  // Contact ids, centroid, span and angle of the previous frame, which the next frame's deltas are
  // measured against.
  std::set<UINT32> m_lastIds;
  float m_lastX = 0.0f, m_lastY = 0.0f, m_lastSpan = 0.0f, m_lastAngle = 0.0f;
  bool m_bManipulating = false;
  MANIPULATION_TRANSFORM m_cumulative = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
};

// The mutex and the set of live contexts are function statics, so they exist before any handle is
// created.
std::mutex& ContextsMutex() {
  static std::mutex m;
  return m;
}
std::set<CInteractionContext*>& Contexts() {
  static std::set<CInteractionContext*> s;
  return s;
}

// A handle is used only if it is in the live set. One never created, or already destroyed, yields
// null and the callers return E_HANDLE.
CInteractionContext* ContextOf(HINTERACTIONCONTEXT h) {
  std::lock_guard<std::mutex> lock(ContextsMutex());
  auto* p = reinterpret_cast<CInteractionContext*>(h);
  return Contexts().count(p) ? p : nullptr;
}

}  // namespace

HRESULT CreateInteractionContext(HINTERACTIONCONTEXT* interactionContext) {
  if (!interactionContext) return E_POINTER;
  auto* p = new CInteractionContext();
  // The context is allocated before the lock is taken. Only the registration needs the mutex.
  std::lock_guard<std::mutex> lock(ContextsMutex());
  Contexts().insert(p);
  *interactionContext = reinterpret_cast<HINTERACTIONCONTEXT>(p);
  return S_OK;
}

HRESULT DestroyInteractionContext(HINTERACTIONCONTEXT interactionContext) {
  auto* p = reinterpret_cast<CInteractionContext*>(interactionContext);
  {
    std::lock_guard<std::mutex> lock(ContextsMutex());
    // Unregistering under the lock means later lookups fail at once. The delete then happens
    // outside the lock.
    if (!Contexts().erase(p)) return E_HANDLE;
  }
  delete p;
  return S_OK;
}

HRESULT SetPropertyInteractionContext(HINTERACTIONCONTEXT interactionContext,
                                      INTERACTION_CONTEXT_PROPERTY contextProperty, UINT32 value) {
  CInteractionContext* p = ContextOf(interactionContext);
  if (!p) return E_HANDLE;
  // Measurement units and UI feedback are accepted but change nothing. Any other property is an
  // invalid argument.
  switch (contextProperty) {
    case INTERACTION_CONTEXT_PROPERTY_FILTER_POINTERS:
      p->SetFilterPointers(value != 0);
      return S_OK;
    case INTERACTION_CONTEXT_PROPERTY_MEASUREMENT_UNITS:
    case INTERACTION_CONTEXT_PROPERTY_INTERACTION_UI_FEEDBACK:
      return S_OK;
  }
  return E_INVALIDARG;
}

HRESULT SetInteractionConfigurationInteractionContext(
    HINTERACTIONCONTEXT interactionContext, UINT32 configurationCount,
    const INTERACTION_CONTEXT_CONFIGURATION* configuration) {
  CInteractionContext* p = ContextOf(interactionContext);
  if (!p) return E_HANDLE;
  // A null array is accepted only with a count of zero.
  if (configurationCount && !configuration) return E_POINTER;
  for (UINT32 i = 0; i < configurationCount; ++i)
    p->SetConfiguration(configuration[i].interactionId, configuration[i].enable);
  return S_OK;
}

HRESULT RegisterOutputCallbackInteractionContext(HINTERACTIONCONTEXT interactionContext,
                                                 INTERACTION_CONTEXT_OUTPUT_CALLBACK outputCallback,
                                                 void* clientData) {
  CInteractionContext* p = ContextOf(interactionContext);
  if (!p) return E_HANDLE;
  p->SetOutput(outputCallback, clientData);
  return S_OK;
}

HRESULT AddPointerInteractionContext(HINTERACTIONCONTEXT interactionContext, UINT32 pointerId) {
  CInteractionContext* p = ContextOf(interactionContext);
  if (!p) return E_HANDLE;
  p->AddPointer(pointerId);
  return S_OK;
}

HRESULT RemovePointerInteractionContext(HINTERACTIONCONTEXT interactionContext, UINT32 pointerId) {
  CInteractionContext* p = ContextOf(interactionContext);
  if (!p) return E_HANDLE;
  // Removing a pointer that was never added is reported as an invalid argument.
  return p->RemovePointer(pointerId) ? S_OK : E_INVALIDARG;
}

HRESULT ProcessPointerFramesInteractionContext(HINTERACTIONCONTEXT interactionContext, UINT32 entriesCount,
                                               UINT32 pointerCount, const POINTER_INFO* pointerInfo) {
  CInteractionContext* p = ContextOf(interactionContext);
  if (!p) return E_HANDLE;
  // Frames are laid out one after another, each holding pointerCount records. With 3 entries and 2
  // pointers, the loop below processes the records at offsets 4, 2 and 0.
  if (entriesCount && pointerCount && !pointerInfo) return E_POINTER;
  // Frames come newest first; they are taken in the order they happened.
  for (UINT32 e = entriesCount; e > 0; --e)
    p->ProcessFrame(pointerInfo + static_cast<size_t>(e - 1) * pointerCount, pointerCount);
  return S_OK;
}
