// Texts of the sound library: its error messages and error boxes.
#pragma once

#include <string>

// The message with its one "%s" replaced by sArgument, cut to 254 characters.
std::wstring FormatSoundMessage(const wchar_t* szFormat, const std::wstring& sArgument);

// A box with no owner window, the caption "ERROR" and an OK button.
void ShowSoundErrorBox(const std::wstring& sText);
