// Text utilities: bounded copies and formatting into fixed buffers, Win32 error codes as HRESULT.
#pragma once

#include <cstddef>

#include "platform/Windows.h"

// Copies at most iCapacity - 1 characters of szSource and always terminates the destination.
// E_INVALIDARG when a pointer is null or the capacity is below 1.
HRESULT CopyStringCch(char* szDestination, const char* szSource, int iCapacity);

// Copies szSource into the whole array, cut to fit and always terminated; a null source gives
// the empty text. The array's own size bounds the copy, so no caller passes a length.
template <size_t N>
void CopyString(char (&szDestination)[N], const char* szSource) {
  static_assert(N > 0 && N <= 0x7FFFFFFF, "a text array holds its terminating zero");
  CopyStringCch(szDestination, szSource ? szSource : "", static_cast<int>(N));
}

// A positive Win32 error code as an HRESULT (0x8007xxxx); other values are returned unchanged.
HRESULT HResultFromWin32(int iWin32Error);

// printf-style formatting into a buffer of 200, 100, 90 or 50 characters: always terminated,
// a longer result is cut to fit.
void FormatString200(char* szOut, const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
void FormatString100(char* szOut, const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
void FormatString90(char* szOut, const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
void FormatString50(char* szOut, const char* szFormat, ...) __attribute__((format(printf, 2, 3)));

// Copies szSource into a buffer of 256 characters, cut to fit and always terminated; a null
// source gives the empty text.
void StrCopy256(char* szDestination, const char* szSource);
