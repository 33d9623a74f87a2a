// The windows behind HWND values: each window's Win32 record and its Qt window.
#include "WindowRegistry.h"

#include <QCoreApplication>
#include <QThread>

#include <map>
#include <mutex>

#include "CFrameworkWindow.h"
#include "NativeWindow.h"

namespace TolvekPlatform {
namespace {

std::mutex g_registryMutex;
// The map is allocated on first use and never deleted, so lookups still work during static
// destruction at exit.
std::map<HWND, std::unique_ptr<SWindowRecord>>& Records() {
  static auto* m = new std::map<HWND, std::unique_ptr<SWindowRecord>>();
  return *m;
}
// Handles are never reused within a process, so a stale handle never names a new window.
uintptr_t g_nextHandle = 0x10000;

}  // namespace

HWND RegisterWindowRecord(std::unique_ptr<SWindowRecord> pRecord) {
  std::lock_guard<std::mutex> lock(g_registryMutex);
  // Handles go up by 4 from 0x10000, so the first window gets 0x10000 and the second 0x10004.
  // Because the map is ordered by handle, AllWindows lists windows in creation order.
  HWND h = reinterpret_cast<HWND>(g_nextHandle);
  g_nextHandle += 4;
  pRecord->hWnd = h;
  Records()[h] = std::move(pRecord);
  return h;
}

SWindowRecord* FindWindowRecord(HWND hWnd) {
  std::lock_guard<std::mutex> lock(g_registryMutex);
  auto it = Records().find(hWnd);
  return it == Records().end() ? nullptr : it->second.get();
}

bool IsLiveWindow(HWND hWnd) {
  std::lock_guard<std::mutex> lock(g_registryMutex);
  return Records().count(hWnd) != 0;
}

void UnregisterWindowRecord(HWND hWnd) {
  // Declared before the lock, so it is destroyed after the lock is released. The record's
  // destructor therefore runs outside the mutex, and any registry call it makes cannot block on a
  // mutex this thread still holds.
  std::unique_ptr<SWindowRecord> gone;
  std::lock_guard<std::mutex> lock(g_registryMutex);
  auto it = Records().find(hWnd);
  if (it == Records().end()) return;
  gone = std::move(it->second);
  Records().erase(it);
}

std::vector<HWND> AllWindows() {
  std::lock_guard<std::mutex> lock(g_registryMutex);
  std::vector<HWND> out;
  for (const auto& entry : Records()) out.push_back(entry.first);
  return out;
}

// Scans every record in turn. Records holding only a widget have no framework window and never
// match.
HWND WindowOfQtWindow(const QWindow* pWindow) {
  std::lock_guard<std::mutex> lock(g_registryMutex);
  for (const auto& entry : Records())
    if (entry.second->pWindow && static_cast<const QWindow*>(entry.second->pWindow) == pWindow)
      return entry.first;
  return nullptr;
}

bool IsWindowThread() {
  QCoreApplication* app = QCoreApplication::instance();
  // False while no application object exists.
  return app && QThread::currentThread() == app->thread();
}

QWindow* NativeWindowOf(HWND hWnd) {
  SWindowRecord* r = FindWindowRecord(hWnd);
  return r ? r->pWindow : nullptr;
}

}  // namespace TolvekPlatform
