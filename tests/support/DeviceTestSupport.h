// Helpers of drawing tests: a plain window, a windowed device on it, and what it presented read back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/D3D9.h"
#include "platform/Windows.h"

// A visible borderless window at (x, y) with a w x h client area whose procedure is DefWindowProc.
HWND MakePlainTestWindow(int x, int y, int w, int h);

// Windowed present parameters for hWnd: an X8R8G8B8 back buffer of the client size and a D24S8
// depth buffer.
D3DPRESENT_PARAMETERS TestPresentParameters(HWND hWnd);

// A HAL device on the parameters' window; the device fills in the back buffer size.
HRESULT CreateTestDevice(IDirect3D9* pD3D, D3DPRESENT_PARAMETERS& params, IDirect3DDevice9** ppDevice,
                         DWORD dwBehavior = D3DCREATE_HARDWARE_VERTEXPROCESSING);

// The colour, without alpha, at pixel (x, y) of what the device presented last.
D3DCOLOR PresentedPixel(IDirect3DDevice9* pDevice, int x, int y);

// What the display shows of a window's client area, 0xAARRGGBB from the top left. Windows of other
// test programs on the one display (there is no window manager) may cover it for a moment: until
// accept takes the picture, the window is raised, present shows its frame again and the picture
// is read again, for up to 15 s. The last picture read is returned; empty when none could be.
std::vector<uint32_t> ShownPixelsOf(HWND hWnd, const std::function<void()>& present,
                                    const std::function<bool(const std::vector<uint32_t>&)>& accept,
                                    int& iWidth, int& iHeight);

// The scene effect file of the sample installation in the source tree.
std::string SampleEffectFilePath();
