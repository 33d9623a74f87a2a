// DataTableText: small text helpers of the state table (placeholders, fields, fixed buffers).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace DataTableText {

// The text, or an empty text for a null pointer.
inline std::string OrEmpty(const char* sz) { return sz ? std::string(sz) : std::string(); }

// Replaces the placeholders "%1" to "%9" of the form by the arguments, in one pass, so an
// argument that itself holds "%2" is not replaced again.
std::string Format(const std::string& sForm, std::initializer_list<std::string> args);

// Splits the text at every separator, keeping empty parts ("a;;b" gives three parts).
std::vector<std::string> Split(const std::string& sText, char cSeparator);

// Copies the text into a buffer of iSize bytes, cut to iSize - 1 characters, zero-terminated.
void CopyText(char* pBuffer, size_t iSize, const std::string& sText);

// The key a set-up path names: the text after its first "\", or the whole path (empty for null).
std::string SetupKeyOfPath(const char* szPath);

}  // namespace DataTableText
