// Read-only textures (sprite sheets, LCD fonts, console palettes) loaded once per device and file and
// shared by their users.
#pragma once

#include <functional>
#include <string>

#include "platform/D3D9Texture.h"

// The texture that sKey names on pDevice: the one a user still holds, or else the one fnLoad makes
// (null when it fails). The caller gets a reference of its own, which it gives back with
// ReleaseSharedTexture. Only for textures that no user writes into: every user sees the same texels.
IDirect3DTexture9* AcquireSharedTexture(IDirect3DDevice9* pDevice, const std::string& sKey,
                                        const std::function<IDirect3DTexture9*()>& fnLoad);

// Gives back a reference from AcquireSharedTexture and clears p; the texture goes with its last user.
void ReleaseSharedTexture(IDirect3DTexture9*& p);
