// Touch and pen input of the layer's windows: Qt touch and tablet events as WM_TOUCH or pointer messages.
#include <QCoreApplication>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/Win32Core.h"
#include "platform/Win32Touch.h"
#include "platform/Win32Window.h"
#include "qt/WindowRegistry.h"
#include "input/PointerSource.h"

namespace TolvekPlatform {

namespace {

// Pointer ids as Windows gives them: the mouse is 1, touch contacts and the pen count from 2.
const UINT32 kFirstPointerId = 2;
// Only a pointer id that appears in one of the last 16 frames is found by GetPointerInfo and
// GetPointerFrameInfoHistory. This holds whether the frame came from touch or from the pen.
const size_t kFramesKept = 16;

// The Qt event handlers and the Win32-style query functions below share this state. Each of them
// holds the mutex while it reads or changes any field.
struct STouchState {
  std::mutex mutex;
  std::set<HWND> touchWindows;
  // Each WM_TOUCH handle keeps a copy of its contacts until CloseTouchInputHandle erases it.
  // Handle numbers start at 1, so 0 in HandleTouch means that no WM_TOUCH is due.
  std::map<uintptr_t, std::vector<TOUCHINPUT>> touchInputs;  // by HTOUCHINPUT
  uintptr_t uNextTouchInput = 1;
  std::map<int, UINT32> pointerOfContact;  // Qt touch-point id -> pointer id
  // Touch contacts and the pen draw ids from this one counter. It goes back to 2 when the contact
  // map is empty after a touch event, or after a pen release.
  UINT32 uNextPointerId = kFirstPointerId;
  // 0 while the pen has no id. It is set on a press or on the first pen event seen without an id,
  // and cleared on release.
  UINT32 uPenPointerId = 0;
  // Touch and pen share one frame counter, so frame ids grow across both kinds of input.
  UINT32 uFrameId = 0;
  std::deque<std::vector<POINTER_INFO>> frames;  // newest first
};

STouchState& State() {
  static STouchState* s = new STouchState();  // used until the process ends
  return *s;
}

// Example: a screen x of 96 pixels gives 2540, which is one inch in hundredths of a millimetre.
POINT HimetricOf(const QPointF& screenPos) {
  // Hundredths of a millimetre at 96 pixels per inch.
  return POINT{static_cast<LONG>(screenPos.x() * 2540.0 / 96.0),
               static_cast<LONG>(screenPos.y() * 2540.0 / 96.0)};
}

// Builds one zero-filled record whose raw and adjusted locations are equal. Pixel coordinates are
// the screen position truncated, and historyCount is 1 because each record stands alone. The
// button change follows the DOWN or UP flag and stays zero for updates.
POINTER_INFO PointerRecord(POINTER_INPUT_TYPE type, UINT32 uId, UINT32 uFrame, UINT32 uFlags, HANDLE hSource,
                           HWND hTarget, const QPointF& screenPos, ulong ulTimestamp) {
  POINTER_INFO info;
  std::memset(&info, 0, sizeof(info));
  info.pointerType = type;
  info.pointerId = uId;
  info.frameId = uFrame;
  info.pointerFlags = uFlags;
  info.sourceDevice = hSource;
  info.hwndTarget = hTarget;
  info.ptPixelLocation = POINT{static_cast<LONG>(screenPos.x()), static_cast<LONG>(screenPos.y())};
  info.ptPixelLocationRaw = info.ptPixelLocation;
  info.ptHimetricLocation = HimetricOf(screenPos);
  info.ptHimetricLocationRaw = info.ptHimetricLocation;
  info.dwTime = static_cast<DWORD>(ulTimestamp);
  info.historyCount = 1;
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  info.PerformanceCount = static_cast<UINT64>(counter.QuadPart);
  if (uFlags & POINTER_FLAG_DOWN) info.ButtonChangeType = POINTER_CHANGE_FIRSTBUTTON_DOWN;
  if (uFlags & POINTER_FLAG_UP) info.ButtonChangeType = POINTER_CHANGE_FIRSTBUTTON_UP;
  return info;
}

// New frames go to the front, so a search from the front meets a pointer's latest record first;
// frames beyond kFramesKept drop off the back.
void KeepFrame(STouchState& s, std::vector<POINTER_INFO> frame) {
  s.frames.push_front(std::move(frame));
  while (s.frames.size() > kFramesKept) s.frames.pop_back();
}

UINT MessageOf(UINT32 uFlags) {
  if (uFlags & POINTER_FLAG_DOWN) return WM_POINTERDOWN;
  if (uFlags & POINTER_FLAG_UP) return WM_POINTERUP;
  return WM_POINTERUPDATE;
}

// WPARAM carries the pointer id in its low word and the upper 16 flag bits in its high word.
// LPARAM carries the screen pixel position.
void PostPointer(HWND hWnd, const POINTER_INFO& info) {
  PostMessageA(hWnd, MessageOf(info.pointerFlags), MAKEWPARAM(info.pointerId, info.pointerFlags >> 16),
               MAKELPARAM(info.ptPixelLocation.x, info.ptPixelLocation.y));
}

// Records are built under the lock, but the messages are posted after it is released, from the
// copies kept in toPost and touchInputs.
void HandleTouch(HWND hWnd, const QTouchEvent& event) {
  STouchState& s = State();
  std::vector<std::pair<HWND, POINTER_INFO>> toPost;
  std::vector<TOUCHINPUT> touchInputs;
  uintptr_t uTouchHandle = 0;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    const HANDLE hSource = const_cast<QTouchDevice*>(event.device());
    if (s.touchWindows.count(hWnd)) {
      // A window registered for touch gets the whole frame as one WM_TOUCH.
      bool bPrimaryTaken = false;
      for (const QTouchEvent::TouchPoint& p : event.touchPoints()) {
        TOUCHINPUT input;
        std::memset(&input, 0, sizeof(input));
        // TOUCHINPUT coordinates are hundredths of a screen pixel, so 12.5 pixels becomes 1250.
        input.x = static_cast<LONG>(p.screenPos().x() * 100.0);
        input.y = static_cast<LONG>(p.screenPos().y() * 100.0);
        input.hSource = hSource;
        input.dwID = static_cast<DWORD>(p.id());
        input.dwFlags = p.state() == Qt::TouchPointPressed    ? TOUCHEVENTF_DOWN
                        : p.state() == Qt::TouchPointReleased ? TOUCHEVENTF_UP
                                                              : TOUCHEVENTF_MOVE;
        if (!bPrimaryTaken) {  // the first contact of the event is the primary one
          input.dwFlags |= TOUCHEVENTF_PRIMARY;
          bPrimaryTaken = true;
        }
        input.dwTime = static_cast<DWORD>(event.timestamp());
        touchInputs.push_back(input);
      }
      // An event with no touch points posts nothing and uses no handle; the lock_guard releases
      // the mutex on this return.
      if (touchInputs.empty()) return;
      uTouchHandle = s.uNextTouchInput++;
      s.touchInputs[uTouchHandle] = touchInputs;
    } else {
      // Otherwise every contact is a pointer; the records of one event form one frame.
      const UINT32 uFrame = ++s.uFrameId;
      std::vector<POINTER_INFO> frame;
      bool bPrimaryTaken = false;
      for (const QTouchEvent::TouchPoint& p : event.touchPoints()) {
        UINT32 uFlags = POINTER_FLAG_INRANGE | POINTER_FLAG_INCONTACT | POINTER_FLAG_FIRSTBUTTON;
        UINT32 uId;
        // A press, or a contact whose id is not in the map, starts a new pointer with NEW and
        // DOWN. A known contact keeps its id and is marked UPDATE.
        if (p.state() == Qt::TouchPointPressed || !s.pointerOfContact.count(p.id())) {
          uId = s.uNextPointerId++;
          s.pointerOfContact[p.id()] = uId;
          uFlags |= POINTER_FLAG_NEW | POINTER_FLAG_DOWN;
        } else {
          uId = s.pointerOfContact[p.id()];
          uFlags |= POINTER_FLAG_UPDATE;
        }
        // On release or cancel, the contact, button, update, new and down bits are cleared and UP
        // is set, then the contact is forgotten. A contact pressed and released in one event
        // therefore yields a single UP record.
        if (p.state() == Qt::TouchPointReleased || event.type() == QEvent::TouchCancel) {
          uFlags = (uFlags & ~(POINTER_FLAG_INCONTACT | POINTER_FLAG_FIRSTBUTTON | POINTER_FLAG_UPDATE |
                               POINTER_FLAG_NEW | POINTER_FLAG_DOWN)) |
                   POINTER_FLAG_UP;
          s.pointerOfContact.erase(p.id());
        }
        if (!bPrimaryTaken) {  // the first contact of the event is the primary one
          uFlags |= POINTER_FLAG_PRIMARY;
          bPrimaryTaken = true;
        }
        POINTER_INFO info =
            PointerRecord(PT_TOUCH, uId, uFrame, uFlags, hSource, hWnd, p.screenPos(), event.timestamp());
        frame.push_back(info);
        // Stationary contacts stay in the frame, so frame queries list every contact. Only
        // pressed, moved or released ones are posted, or all of them on a cancel.
        if (p.state() != Qt::TouchPointStationary || event.type() == QEvent::TouchCancel)
          toPost.emplace_back(hWnd, info);
      }
      // Example: two fingers pressed get ids 2 and 3, and the first one is PRIMARY. Once both are
      // released the map is empty, so the next press gets 2 again.
      if (s.pointerOfContact.empty()) s.uNextPointerId = kFirstPointerId;
      KeepFrame(s, std::move(frame));
    }
  }
  if (uTouchHandle)
    PostMessageA(hWnd, WM_TOUCH, MAKEWPARAM(touchInputs.size(), 0), static_cast<LPARAM>(uTouchHandle));
  for (const auto& entry : toPost) PostPointer(entry.first, entry.second);
}

// Each pen event is always primary, forms a frame of its own and posts exactly one message.
void HandleTablet(HWND hWnd, const QTabletEvent& event) {
  STouchState& s = State();
  POINTER_INFO info;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    UINT32 uFlags = POINTER_FLAG_INRANGE;
    if (event.type() == QEvent::TabletPress) {
      s.uPenPointerId = s.uNextPointerId++;
      uFlags |= POINTER_FLAG_NEW | POINTER_FLAG_DOWN | POINTER_FLAG_INCONTACT | POINTER_FLAG_FIRSTBUTTON;
    } else if (event.type() == QEvent::TabletRelease) {
      uFlags |= POINTER_FLAG_UP;
    } else {
      uFlags |= POINTER_FLAG_UPDATE;
      // A move or hover counts as in contact only while the left button is held.
      if (event.buttons() & Qt::LeftButton) uFlags |= POINTER_FLAG_INCONTACT | POINTER_FLAG_FIRSTBUTTON;
    }
    // A move or release that arrives while the pen has no id, such as a hover before any press,
    // gets a new id here.
    if (!s.uPenPointerId) s.uPenPointerId = s.uNextPointerId++;
    uFlags |= POINTER_FLAG_PRIMARY;
    info = PointerRecord(PT_PEN, s.uPenPointerId, ++s.uFrameId, uFlags,
                         reinterpret_cast<HANDLE>(static_cast<uintptr_t>(event.uniqueId() + 1)), hWnd,
                         event.globalPosF(), event.timestamp());
    KeepFrame(s, {info});
    // After a release the pen's id is dropped. The shared counter restarts only if no touch
    // contact is down either.
    if (event.type() == QEvent::TabletRelease) {
      s.uPenPointerId = 0;
      if (s.pointerOfContact.empty()) s.uNextPointerId = kFirstPointerId;
    }
  }
  PostPointer(hWnd, info);
}

// Watches the touch and tablet events of the layer's windows. The events go on unconsumed,
// so Qt still turns them into mouse input as Windows does.
class CTouchWatcher : public QObject {
 public:
  // Events of other types, and events for objects that are not layer windows, pass straight
  // through untouched.
  bool eventFilter(QObject* pObject, QEvent* pEvent) override {
    switch (pEvent->type()) {
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TouchCancel:
      case QEvent::TabletPress:
      case QEvent::TabletMove:
      case QEvent::TabletRelease:
        break;
      default:
        return false;
    }
    auto* pWindow = qobject_cast<QWindow*>(pObject);
    const HWND hWnd = pWindow ? WindowOfQtWindow(pWindow) : nullptr;
    if (!hWnd) return false;
    // The kind of input is recorded first, so SynthesisedMouseExtraInfo reflects the event being
    // handled.
    if (auto* pTouch = dynamic_cast<QTouchEvent*>(pEvent)) {
      NotePointerInput(false);
      HandleTouch(hWnd, *pTouch);
    } else if (auto* pTablet = dynamic_cast<QTabletEvent*>(pEvent)) {
      NotePointerInput(true);
      HandleTablet(hWnd, *pTablet);
    }
    return false;
  }
};

// A filter on the application object sees events sent to every object. Without a QCoreApplication,
// nothing is installed.
void InstallTouchWatcher() {
  if (auto* pApp = QCoreApplication::instance()) {
    auto* pWatcher = new CTouchWatcher();
    pWatcher->setParent(pApp);  // goes with the application object
    pApp->installEventFilter(pWatcher);
  }
}

// Starts false, so until a pen event arrives the extra information carries the touch value.
bool g_bLastPointerInputWasPen = false;

}  // namespace

void NotePointerInput(bool bPen) { g_bLastPointerInputWasPen = bPen; }

LPARAM SynthesisedMouseExtraInfo() {
  // A pen gives the signature alone; touch adds 0x80.
  return static_cast<LPARAM>(g_bLastPointerInputWasPen ? 0xFF515700u : 0xFF515780u);
}

}  // namespace TolvekPlatform

static void InstallTouchWatcherAtStart() { TolvekPlatform::InstallTouchWatcher(); }
// Runs InstallTouchWatcherAtStart when the QCoreApplication is constructed, so the watcher needs
// no explicit call.
Q_COREAPP_STARTUP_FUNCTION(InstallTouchWatcherAtStart)

using namespace TolvekPlatform;

// The flags argument is ignored, and registering a window twice is harmless because windows are
// kept in a set. After registration the window's touch events arrive as WM_TOUCH instead of
// pointer messages; pen events stay pointer messages.
BOOL RegisterTouchWindow(HWND hwnd, ULONG) {
  if (!TolvekPlatform::IsLiveWindow(hwnd)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(State().mutex);
  State().touchWindows.insert(hwnd);
  return TRUE;
}

// Copies at most cInputs records, or fewer when the frame had fewer. The handle stays valid, so it
// can be read again until it is closed.
BOOL GetTouchInputInfo(HTOUCHINPUT hTouchInput, UINT cInputs, PTOUCHINPUT pInputs, int cbSize) {
  STouchState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.touchInputs.find(reinterpret_cast<uintptr_t>(hTouchInput));
  if (it == s.touchInputs.end() || !pInputs || cbSize != static_cast<int>(sizeof(TOUCHINPUT))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const size_t uCount = std::min<size_t>(cInputs, it->second.size());
  std::copy(it->second.begin(), it->second.begin() + static_cast<ptrdiff_t>(uCount), pInputs);
  return TRUE;
}

BOOL CloseTouchInputHandle(HTOUCHINPUT hTouchInput) {
  std::lock_guard<std::mutex> lock(State().mutex);
  // erase returns the number removed, so closing an unknown or already closed handle fails.
  if (!State().touchInputs.erase(reinterpret_cast<uintptr_t>(hTouchInput))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL GetPointerInfo(UINT32 pointerId, POINTER_INFO* pointerInfo) {
  STouchState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Frames are scanned newest first, so the record returned is the pointer's latest one in the
  // kept history. An id older than that history is reported as an invalid parameter.
  for (const auto& frame : s.frames)
    for (const POINTER_INFO& info : frame)
      if (info.pointerId == pointerId) {
        if (pointerInfo) *pointerInfo = info;
        return pointerInfo ? TRUE : FALSE;
      }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

// Reports a single history entry holding the whole frame: every pointer of that frame, not only
// the one asked for. With a null pointerInfo it only fills the two counts. Example: for a frame of
// two contacts and a *pointerCount of 1, it sets the counts to 1 and 2 and fails with
// ERROR_INSUFFICIENT_BUFFER.
BOOL GetPointerFrameInfoHistory(UINT32 pointerId, UINT32* entriesCount, UINT32* pointerCount,
                                POINTER_INFO* pointerInfo) {
  if (!entriesCount || !pointerCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  STouchState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The newest frame that holds the pointer; earlier positions are coalesced into it.
  for (const auto& frame : s.frames) {
    if (std::none_of(frame.begin(), frame.end(),
                     [&](const POINTER_INFO& i) { return i.pointerId == pointerId; }))
      continue;
    const UINT32 uPointers = static_cast<UINT32>(frame.size());
    if (pointerInfo) {
      if (*entriesCount < 1 || *pointerCount < uPointers) {
        *entriesCount = 1;
        *pointerCount = uPointers;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
      }
      std::copy(frame.begin(), frame.end(), pointerInfo);
    }
    *entriesCount = 1;
    *pointerCount = uPointers;
    return TRUE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}
