// The platform layer's Win32-shaped API in one include, as the code written for Windows expects.
#pragma once

#include "platform/Win32Types.h"
#include "platform/Win32Core.h"
#include "platform/Win32CommonDialogs.h"
#include "platform/Win32Display.h"
#include "platform/Win32File.h"
#include "platform/Win32Gdi.h"
#include "platform/Win32Input.h"
#include "platform/Win32Library.h"
#include "platform/Win32Resources.h"
#include "platform/Win32System.h"
#include "platform/Win32Touch.h"
#include "platform/Win32Ui.h"
#include "platform/Win32Window.h"
#include "platform/PathResolution.h"
