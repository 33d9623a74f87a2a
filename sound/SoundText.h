// Texts of the sound library: wide names as UTF-8 for the file system, and its error boxes.
#pragma once

#include <string>

// The UTF-8 form of a wide (UTF-32) text.
std::string SoundWideToUtf8(const std::wstring& sText);

// The message with its one "%s" replaced by sArgument, cut to 254 characters.
std::wstring FormatSoundMessage(const wchar_t* szFormat, const std::wstring& sArgument);

// A box with no owner window, the caption "ERROR" and an OK button.
void ShowSoundErrorBox(const std::wstring& sText);
