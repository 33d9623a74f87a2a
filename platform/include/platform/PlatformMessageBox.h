// Message boxes drawn by their caller, under the same log and test policy as MessageBoxA.
#pragma once

#include "platform/Win32Types.h"

// Shows the box and returns the answer (IDOK, IDIGNORE, ...).
typedef int (*PFN_SHOWMESSAGEBOX)(void* pContext);

extern "C" {

// A box that the layer cannot draw itself, such as one owned by a window of the 2D engine's
// toolkit: logged like MessageBoxA (caption and UTF-8 text); under the "auto" test policy
// recorded with uType and answered as MessageBoxA would answer it, without calling pfnShow;
// otherwise pfnShow(pContext) shows it and gives the answer.
TOLVEK_PLATFORM_EXPORT int PlatformMessageBoxShownBy(LPCSTR lpText, LPCSTR lpCaption, UINT uType,
                                                     PFN_SHOWMESSAGEBOX pfnShow, void* pContext);

}  // extern "C"
