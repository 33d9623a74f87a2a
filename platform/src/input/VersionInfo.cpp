// The system version the layer reports (Windows 10), for code that chooses between system interfaces.
#include <tuple>

#include "platform/Win32Core.h"
#include "platform/Win32Touch.h"

namespace {

// The reported version. Each comparison in VerifyVersionInfoW puts these values on the left and
// the caller's numbers on the right.
const DWORD kMajor = 10, kMinor = 0, kBuild = 19045;
const WORD kServicePackMajor = 0, kServicePackMinor = 0;

// Each type bit keeps its condition in three bits of the mask.
int ConditionShift(DWORD dwTypeBit) {
  // Takes the index of the highest set bit. Example: a type bit of 0x4 gives index 2 and so shift
  // 6; a value of 0 or 1 gives shift 0.
  int iIndex = 0;
  while (dwTypeBit > 1) {
    dwTypeBit >>= 1;
    ++iIndex;
  }
  return iIndex * 3;
}

BYTE ConditionOf(ULONGLONG mask, DWORD dwTypeBit) {
  return static_cast<BYTE>((mask >> ConditionShift(dwTypeBit)) & 0x7);
}

template <typename T>
bool Compare(const T& actual, const T& wanted, BYTE condition) {
  // Any condition other than these five, including 0 from a mask never set for that field, makes
  // the comparison fail.
  switch (condition) {
    case VER_EQUAL:
      return actual == wanted;
    case VER_GREATER:
      return actual > wanted;
    case VER_GREATER_EQUAL:
      return actual >= wanted;
    case VER_LESS:
      return actual < wanted;
    case VER_LESS_EQUAL:
      return actual <= wanted;
    default:
      return false;
  }
}

}  // namespace

ULONGLONG VerSetConditionMask(ULONGLONG ConditionMask, DWORD TypeMask, BYTE Condition) {
  // Every bit from 0x1 to 0x80 set in TypeMask gets the same condition. Its old three bits are
  // cleared first, so a later call replaces the condition instead of OR-ing into it.
  for (DWORD bit = 1; bit != 0 && bit <= 0x80; bit <<= 1)
    if (TypeMask & bit) {
      const int iShift = ConditionShift(bit);
      ConditionMask =
          (ConditionMask & ~(0x7ULL << iShift)) | (static_cast<ULONGLONG>(Condition & 0x7) << iShift);
    }
  return ConditionMask;
}

BOOL VerifyVersionInfoW(LPOSVERSIONINFOEXW lpVersionInformation, DWORD dwTypeMask,
                        ULONGLONG dwlConditionMask) {
  if (!lpVersionInformation) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const OSVERSIONINFOEXW& v = *lpVersionInformation;
  bool bOk = true;
  // Major, minor and service-pack numbers compare as one version, the major number first, with
  // the condition of the most significant field given.
  const DWORD dwVersionFields =
      dwTypeMask & (VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR | VER_SERVICEPACKMINOR);
  if (dwVersionFields) {
    // Only the condition of the most significant selected field is read; conditions set for the
    // lesser fields are ignored.
    const DWORD dwLead = (dwVersionFields & VER_MAJORVERSION)       ? VER_MAJORVERSION
                         : (dwVersionFields & VER_MINORVERSION)     ? VER_MINORVERSION
                         : (dwVersionFields & VER_SERVICEPACKMAJOR) ? VER_SERVICEPACKMAJOR
                                                                    : VER_SERVICEPACKMINOR;
    auto field = [&](DWORD bit, DWORD actual, DWORD wanted) {
      return (dwVersionFields & bit) ? std::make_pair(actual, wanted) : std::make_pair(DWORD(0), DWORD(0));
    };
    // Fields outside the mask are 0 on both sides, so they tie and only the selected fields decide
    // the lexicographic result. Example: major 6 and minor 1 with GREATER_EQUAL on major compares
    // (10,0,0,0) with (6,1,0,0) and passes.
    const auto major = field(VER_MAJORVERSION, kMajor, v.dwMajorVersion);
    const auto minor = field(VER_MINORVERSION, kMinor, v.dwMinorVersion);
    const auto spMajor = field(VER_SERVICEPACKMAJOR, kServicePackMajor, v.wServicePackMajor);
    const auto spMinor = field(VER_SERVICEPACKMINOR, kServicePackMinor, v.wServicePackMinor);
    bOk = Compare(std::make_tuple(major.first, minor.first, spMajor.first, spMinor.first),
                  std::make_tuple(major.second, minor.second, spMajor.second, spMinor.second),
                  ConditionOf(dwlConditionMask, dwLead));
  }
  // The build number is checked with its own condition, and only when the version part passed.
  if (bOk && (dwTypeMask & VER_BUILDNUMBER))
    bOk = Compare(kBuild, v.dwBuildNumber, ConditionOf(dwlConditionMask, VER_BUILDNUMBER));
  if (!bOk) SetLastError(ERROR_OLD_WIN_VERSION);
  return bOk ? TRUE : FALSE;
}
