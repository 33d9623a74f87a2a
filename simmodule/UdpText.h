// Text helpers of the integration link: entries formatted and numbers read in the "C" locale.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

// Formats one entry with the "C" locale's decimal point, whatever the process's locale is (a Qt
// process takes the user's). Returns the entry's length, or -1 when it does not fit in nSize - 1
// characters (the output is then empty).
int FormatUdpEntry(char* szOut, size_t nSize, const char* szFormat, ...)
    __attribute__((format(printf, 3, 4)));
int FormatUdpEntryV(char* szOut, size_t nSize, const char* szFormat, va_list args);

// A decimal number as the link reads it: the leading number of the text in the "C" locale, 0
// when there is none. Non-finite results ("nan", "inf", overflow) are returned as they are.
double ReadUdpDouble(const char* szText);
// An integer as the link reads it: the leading integer of the text, 0 when there is none,
// clamped to the int range.
int ReadUdpInt(const char* szText);
// Whether the whole text is a decimal integer: an optional sign and at least one digit.
bool IsUdpWholeNumber(const char* szText);
// A value truncated to int, clamped to the int range; non-finite values give 0.
int TruncateToInt(double dValue);
// A value as float, clamped to the float range; non-finite values stay as they are.
float ToFloatClamped(double dValue);

// Copies at most nMax characters of szText (stopping at its end) into szOut and ends it with a
// NUL; szOut holds nMax + 1 bytes.
void CopyUdpText(char* szOut, const char* szText, size_t nMax);
