// Text helpers of the integration link: entries formatted and numbers read in the "C" locale.
#include "simmodule/UdpText.h"

#include <locale.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Created once, on the first call, and kept for the life of the process; it is null when newlocale
// fails.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// Uses the "C" locale on this thread for its lifetime.
class CScopedCLocale {
 public:
  // uselocale switches only the calling thread and returns that thread's previous locale, which
  // the destructor restores; without a C locale, nothing is switched and nothing is restored.
  CScopedCLocale() : m_previous(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(0)) {}
  ~CScopedCLocale() {
    if (m_previous) uselocale(m_previous);
  }
  CScopedCLocale(const CScopedCLocale&) = delete;
  CScopedCLocale& operator=(const CScopedCLocale&) = delete;

 private:
  locale_t m_previous;
};

}  // namespace

int FormatUdpEntryV(char* szOut, size_t nSize, const char* szFormat, va_list args) {
  if (!szOut || nSize == 0) return -1;
  CScopedCLocale cLocale;
  // vsnprintf returns the length the full entry would have, so a result of nSize or more means it
  // was cut: with nSize 8, an 8-character entry gives 8, the output is emptied and -1 is returned.
  const int n = std::vsnprintf(szOut, nSize, szFormat, args);
  if (n < 0 || static_cast<size_t>(n) >= nSize) {
    szOut[0] = '\0';
    return -1;
  }
  return n;
}

int FormatUdpEntry(char* szOut, size_t nSize, const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  const int n = FormatUdpEntryV(szOut, nSize, szFormat, args);
  va_end(args);
  return n;
}

double ReadUdpDouble(const char* szText) {
  if (!szText) return 0.0;
  // No end pointer is asked for, so text after the number is ignored: "2.5m" gives 2.5.
  return strtod_l(szText, nullptr, CLocale());
}

int ReadUdpInt(const char* szText) {
  if (!szText) return 0;
  errno = 0;
  // Integers have no decimal point, so plain strtoll is used. On overflow it saturates at the long
  // long limits, which the clamps below bring into the int range: "3000000000" gives INT_MAX, and
  // "12abc" gives 12.
  const long long n = std::strtoll(szText, nullptr, 10);
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

bool IsUdpWholeNumber(const char* szText) {
  if (!szText) return false;
  // At most one sign is allowed: "+12" passes, while "-" alone, "+-1", "" and "1.0" fail.
  if (*szText == '+' || *szText == '-') ++szText;
  if (!*szText) return false;
  for (; *szText; ++szText)
    if (*szText < '0' || *szText > '9') return false;
  return true;
}

int TruncateToInt(double dValue) {
  if (!std::isfinite(dValue)) return 0;
  // The bounds are INT_MAX and INT_MIN exactly. Inside them, the cast truncates toward zero, so
  // -3.7 gives -3 and 2147483647.9 gives INT_MAX.
  if (dValue >= 2147483647.0) return INT_MAX;
  if (dValue <= -2147483648.0) return INT_MIN;
  return static_cast<int>(dValue);
}

float ToFloatClamped(double dValue) {
  if (!std::isfinite(dValue)) return static_cast<float>(dValue);
  const double dMax = std::numeric_limits<float>::max();
  // A finite value beyond float's range, such as 1e39, becomes the largest float instead of
  // infinity.
  if (dValue > dMax) return std::numeric_limits<float>::max();
  if (dValue < -dMax) return -std::numeric_limits<float>::max();
  return static_cast<float>(dValue);
}

void CopyUdpText(char* szOut, const char* szText, size_t nMax) {
  size_t n = 0;
  if (szText)
    while (n < nMax && szText[n]) ++n;
  if (n) std::memcpy(szOut, szText, n);
  szOut[n] = '\0';
}
