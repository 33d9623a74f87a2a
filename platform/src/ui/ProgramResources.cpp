// The program's registered resources, kept by kind and id until the process ends.
#include "ui/ProgramResources.h"

#include <map>
#include <mutex>
#include <utility>

namespace TolvekPlatform {

namespace {

// One mutex guards all four tables. Each kind has its own ids, so a menu and an icon may share
// one.
struct SResources {
  std::mutex mutex;
  std::map<UINT, std::vector<SMenuResourceItem>> menus;
  std::map<UINT, std::vector<ACCEL>> accelerators;
  std::map<UINT, std::vector<unsigned char>> icons;
  std::map<UINT, SDialogResource> dialogs;
};

SResources& Resources() {
  // A function-local static, built on first use.
  static SResources s;
  return s;
}

// Copies the stored value into found, and leaves found unchanged when the id is absent.
template <typename T>
bool Find(const std::map<UINT, T>& resources, UINT uId, T& found) {
  auto it = resources.find(uId);
  if (it == resources.end()) return false;
  found = it->second;
  return true;
}

}  // namespace

bool FindMenuTemplate(UINT uId, std::vector<SMenuResourceItem>& items) {
  std::lock_guard<std::mutex> lock(Resources().mutex);
  return Find(Resources().menus, uId, items);
}

bool FindAcceleratorTemplate(UINT uId, std::vector<ACCEL>& entries) {
  std::lock_guard<std::mutex> lock(Resources().mutex);
  return Find(Resources().accelerators, uId, entries);
}

bool FindIconFile(UINT uId, std::vector<unsigned char>& file) {
  std::lock_guard<std::mutex> lock(Resources().mutex);
  return Find(Resources().icons, uId, file);
}

bool FindDialogTemplate(UINT uId, SDialogResource& dialog) {
  std::lock_guard<std::mutex> lock(Resources().mutex);
  return Find(Resources().dialogs, uId, dialog);
}

UINT ProgramIconId() {
  std::lock_guard<std::mutex> lock(Resources().mutex);
  // std::map keeps keys in ascending order, so begin() holds the lowest id. An icon registered
  // with empty data still counts.
  return Resources().icons.empty() ? 0 : Resources().icons.begin()->first;
}

}  // namespace TolvekPlatform

using namespace TolvekPlatform;

void PlatformRegisterMenu(UINT uId, std::vector<SMenuResourceItem> items) {
  std::lock_guard<std::mutex> lock(Resources().mutex);
  // Registering an id again replaces the earlier resource of that kind.
  Resources().menus[uId] = std::move(items);
}

void PlatformRegisterAccelerators(UINT uId, std::vector<ACCEL> entries) {
  std::lock_guard<std::mutex> lock(Resources().mutex);
  Resources().accelerators[uId] = std::move(entries);
}

void PlatformRegisterIcon(UINT uId, const unsigned char* pFile, std::size_t uSize) {
  std::lock_guard<std::mutex> lock(Resources().mutex);
  // A null pFile stores an empty file under the id, whatever uSize says.
  Resources().icons[uId] =
      pFile ? std::vector<unsigned char>(pFile, pFile + uSize) : std::vector<unsigned char>();
}

void PlatformRegisterDialog(UINT uId, SDialogResource dialog) {
  std::lock_guard<std::mutex> lock(Resources().mutex);
  Resources().dialogs[uId] = std::move(dialog);
}
