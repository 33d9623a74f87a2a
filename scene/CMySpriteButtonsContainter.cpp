// CMySpriteButtonsContainter: a button sheet texture, its sprite and the sprite buttons drawn from it, with
// window fit.
#include "scene/CMySpriteButtonsContainter.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <boost/format.hpp>
#include <boost/property_tree/ptree.hpp>

#include "platform/D3D9.h"
#include "platform/D3D9Texture.h"
#include "platform/D3DXMath.h"
#include "platform/D3DXSprite.h"
#include "platform/Windows.h"
#include "framework/CD3DApplication.h"
#include "framework/GzipTwin.h"
#include "framework/MediaPath.h"
#include "shared/CQtDataTable_Interface.h"
#include "scene/CMyTransformObjectContainter.h"
#include "framework/FindDataResource.h"
#include "scene/SharedTextures.h"

namespace {

// The configuration of the running application; the defaults when there is none.
const CHostConfig& HostConfig() {
  // A function-local static gives callers a default configuration to read before the framework
  // application exists or after it is gone, so no caller has to test g_pFrameworkApp itself.
  static const CHostConfig s_Defaults;
  return g_pFrameworkApp ? g_pFrameworkApp->m_HostConfig : s_Defaults;
}

// Clears the field first and appends at most 259 characters, so the field always ends in a
// terminator; a null text leaves it empty, and a longer text is cut at 259 characters.
void CopyText(char (&szField)[260], const char* szText) {
  szField[0] = '\0';
  if (szText) std::strncat(szField, szText, sizeof(szField) - 1);
}

}  // namespace

CMySpriteButtonsContainter::CMySpriteButtonsContainter(IDirect3DDevice9* pDevice, const char* szTextureFile,
                                                       const char* szMediaDir, int iScaleMode)
    : m_pDevice(pDevice) {
  // The default node name; Save and Load later replace it with the container part of their key.
  m_sSerializableName = "Sprite_Buttons";
  CopyText(m_szTextureFileName, szTextureFile);
  // Without a device, or when sprite creation fails, m_pSprite stays null, and every method that
  // needs it then returns 1 or draws nothing.
  if (!pDevice || FAILED(D3DXCreateSprite(pDevice, &m_pSprite))) m_pSprite = nullptr;

  // A null file name is resolved as an empty name rather than passed on as null.
  const char* szFile = szTextureFile ? szTextureFile : "";
  HRESULT hr;
  // In resource mode the sheet is looked up without the media folder and without a warning window;
  // otherwise a failed lookup is reported against the main window.
  if (HostConfig().bGFXFromResource)
    hr = ResolveMediaPath(m_szTexturePath, sizeof(m_szTexturePath), szFile, nullptr);
  else
    hr = ResolveMediaPathOrWarn(g_hFrameworkMainWindow, m_szTexturePath, sizeof(m_szTexturePath), szFile,
                                szMediaDir);
  // A failed lookup leaves an empty path, so a later file load in ResetDeviceObjects fails and
  // reports the missing file.
  if (FAILED(hr)) m_szTexturePath[0] = '\0';
  m_iScaleMode = iScaleMode;
}

// The sprite is released before the buttons are deleted, and the shared texture is released last.
CMySpriteButtonsContainter::~CMySpriteButtonsContainter() {
  if (m_pSprite) m_pSprite->Release();
  m_pSprite = nullptr;
  while (m_pFirst) {
    CMySpriteButton* pNext = m_pFirst->m_pNext;
    // The flag is set before each delete, so a walk that checks it can see that any button of this
    // list may be gone.
    g_bSpriteButtonsDeleted = true;
    delete m_pFirst;
    m_pFirst = pNext;
  }
  ReleaseSharedTexture(m_pTexture);
}

// Sets every field from the arguments, works out the source rectangles from the layout, and then
// appends the button at the end of the list.
CMySpriteButton* CMySpriteButtonsContainter::AddButton(
    PFN_SPRITEBUTTON_CALLBACK pfnCallback, int eEnabled, int iDrawGroup, int x, int y, int iWidth,
    int iHeight, int iLayout, int bAlphaBlend, const char* szOwnerModuleName, int iSrcX, int iSrcY,
    int iOverX, int iOverY, int iPushedX, int iPushedY, int iGroup, bool bPushedDown,
    const char* szTransformObjectName, int iTransformModule, int iModuleFilter, const char* szCommand,
    const char* szBoxView, bool bForray, bool bResetBoxes, PFN_SPRITEBUTTON_COMMAND pfnCommandCallback,
    bool bNotExclusive, bool bKeepPushed, const char* szStateName) {
  CMySpriteButton* pButton = new CMySpriteButton(this);
  pButton->m_pfnCallback = pfnCallback;
  pButton->m_eEnabled = eEnabled;
  pButton->m_iDrawGroup = iDrawGroup;
  pButton->m_iX = x;
  pButton->m_iY = y;
  pButton->m_iWidth = iWidth;
  pButton->m_iHeight = iHeight;
  pButton->m_bAlphaBlend = bAlphaBlend;
  pButton->m_sOwnerModuleName = szOwnerModuleName ? szOwnerModuleName : "";
  pButton->m_iGroup = iGroup;
  pButton->m_bPushedDown = bPushedDown;
  CopyText(pButton->m_szTransformObjectName, szTransformObjectName);
  pButton->m_iTransformModule = iTransformModule;
  pButton->m_iModuleFilter = iModuleFilter;
  pButton->m_bNotExclusive = bNotExclusive;
  pButton->m_bKeepPushed = bKeepPushed;
  CopyText(pButton->m_szStateName, szStateName);

  switch (iLayout) {
    // Example with iSrcY 10 and iHeight 20: normal at y 10, over at 30, pushed at 50 and
    // pushed-over at 70, all at x iSrcX.
    case 1:  // vertical strip
      pButton->m_ptNormal = {iSrcX, iSrcY};
      pButton->m_ptOver = {iSrcX, iSrcY + iHeight};
      pButton->m_ptPushed = {iSrcX, iSrcY + 2 * iHeight};
      pButton->m_ptPushedOver = {iSrcX, iSrcY + 3 * iHeight};
      break;
    case 2:  // horizontal strip
      pButton->m_ptNormal = {iSrcX, iSrcY};
      pButton->m_ptOver = {iSrcX + iWidth, iSrcY};
      pButton->m_ptPushed = {iSrcX + 2 * iWidth, iSrcY};
      pButton->m_ptPushedOver = {iSrcX + 3 * iWidth, iSrcY};
      break;
    default:  // three looks given; pushed and under the pointer shows the pushed look
      pButton->m_ptNormal = {iSrcX, iSrcY};
      pButton->m_ptOver = {iOverX, iOverY};
      pButton->m_ptPushed = {iPushedX, iPushedY};
      pButton->m_ptPushedOver = {iPushedX, iPushedY};
      break;
  }

  // The command texts are kept only with a command function, and the box view flags only when a
  // box view text is also given.
  if (pfnCommandCallback) {
    pButton->m_pfnCommandCallback = pfnCommandCallback;
    if (szBoxView) {
      pButton->m_sBoxView = szBoxView;
      pButton->m_bForray = bForray;
      pButton->m_bResetBoxes = bResetBoxes;
    }
    if (szCommand) pButton->m_sCommand = szCommand;
  }

  // Counts the buttons already in the same group while walking to the tail, so the new button gets
  // a 0-based index within its group; with two earlier group 3 buttons it gets 2, and Save and
  // Load key it "Gr3_No2".
  int iInGroup = 0;
  CMySpriteButton** ppLast = &m_pFirst;
  for (; *ppLast; ppLast = &(*ppLast)->m_pNext)
    if ((*ppLast)->m_iGroup == iGroup) ++iInGroup;
  pButton->m_iNumberInGroup = iInGroup;
  *ppLast = pButton;
  return pButton;
}

// Deletes and unlinks every button, leaving an empty list; the sprite and texture stay.
void CMySpriteButtonsContainter::DeleteAllButtons() {
  while (m_pFirst) {
    CMySpriteButton* pNext = m_pFirst->m_pNext;
    delete m_pFirst;
    m_pFirst = pNext;
  }
}

// The container's sprite and each button's own sprite are told the device is lost; the shared
// texture is released so that ResetDeviceObjects acquires it again.
HRESULT CMySpriteButtonsContainter::ReleaseDeviceObjects() {
  if (!m_pSprite) return 1;
  m_pSprite->OnLostDevice();
  for (CMySpriteButton* p = m_pFirst; p; p = p->m_pNext)
    if (p->m_pSprite) p->m_pSprite->OnLostDevice();
  ReleaseSharedTexture(m_pTexture);
  return 0;
}

// With no container sprite it returns 1 and loads nothing; a failed sprite reset stops before the
// texture is touched.
HRESULT CMySpriteButtonsContainter::ResetDeviceObjects() {
  if (!m_pSprite) return 1;
  HRESULT hr = m_pSprite->OnResetDevice();
  if (FAILED(hr)) return hr;
  for (CMySpriteButton* p = m_pFirst; p; p = p->m_pNext)
    if (p->m_pSprite) p->m_pSprite->OnResetDevice();
  // The sheet is only read from: the containers that show one file on a device share its texture
  // (the rooms' maps, the menu and map buttons).
  ReleaseSharedTexture(m_pTexture);

  // A non-zero resource id together with resource mode selects the resource library; otherwise the
  // sheet is read from m_szTexturePath.
  const CHostConfig& config = HostConfig();
  const int iResource = FindDataResource(m_szTextureFileName, g_hResourceLibrary);
  if (iResource != 0 && config.bGFXFromResource) {
    // hr is reset first so that, after the call, it holds only the result of the loader lambda if
    // that lambda runs.
    hr = S_OK;
    m_pTexture = AcquireSharedTexture(m_pDevice, "resource:" + std::to_string(iResource), [&] {
      IDirect3DTexture9* pTexture = nullptr;
      hr = LoadTextureFromResource(m_pDevice, MAKEINTRESOURCEA(iResource), &pTexture, g_hResourceLibrary);
      return pTexture;
    });
    if (m_pTexture) PlatformD3DKeepTexelsInDriver(m_pTexture);
    return FAILED(hr) ? hr : 0;
  }

  // The pool and the gzip twin choice both go into the sharing key, so containers that load the
  // same file into different pools or from different sources get separate textures.
  const bool bGraphicsMemory = config.iLoadMapsDDSToGraphMem != 0;
  const D3DPOOL pool = bGraphicsMemory ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;
  const bool bGzipTwin = !config.bLoadUncompressedXFiles;
  const std::string sKey = std::string("sprite:") + m_szTexturePath +
                           (bGraphicsMemory ? "|default" : "|managed") + (bGzipTwin ? "|twin" : "|file");
  hr = S_OK;
  m_pTexture = AcquireSharedTexture(m_pDevice, sKey, [&] {
    IDirect3DTexture9* pTexture = nullptr;
    void* pData = nullptr;
    DWORD dwSize = 0;
    // The twin buffer is freed with std::free right after creation; when no twin loads, the plain
    // file is read instead.
    if (bGzipTwin && LoadGzipTwin(m_szTexturePath, &pData, &dwSize)) {
      hr = D3DXCreateTextureFromFileInMemoryEx(m_pDevice, pData, dwSize, 0, 0, 1, 0, D3DFMT_FROM_FILE, pool,
                                               D3DX_FILTER_LINEAR, D3DX_DEFAULT, 0, nullptr, nullptr,
                                               &pTexture);
      std::free(pData);
    } else {
      // Graphics-memory loads use the default filter, managed loads no filtering.
      const DWORD dwFilter = bGraphicsMemory ? D3DX_DEFAULT : D3DX_FILTER_NONE;
      hr = D3DXCreateTextureFromFileExA(m_pDevice, m_szTexturePath, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                                        0, D3DFMT_UNKNOWN, pool, dwFilter, dwFilter, 0, nullptr, nullptr,
                                        &pTexture);
    }
    // On failure, any texture that was made is released and null is returned, so m_pTexture stays
    // null.
    if (SUCCEEDED(hr)) return pTexture;
    if (pTexture) pTexture->Release();
    return static_cast<IDirect3DTexture9*>(nullptr);
  });
  if (m_pTexture) {
    // Sprites only draw the sheet: once drawn, its texels need not stay in memory beside the driver's.
    PlatformD3DKeepTexelsInDriver(m_pTexture);
    return 0;
  }
  // Both failures are returned: the texture is missing either way.
  if (hr == E_OUTOFMEMORY) {
    MessageBoxA(g_hFrameworkMainWindow,
                "D3DXCreateTextureFromFile failed! \n2GB limit for 32bit applications has been reached.'",
                "Error", MB_OK);
  } else {
    const std::string sText =
        std::string("D3DXCreateTextureFromFile failed! \nCheck if file with sRoomMap_FileName '") +
        m_szTextureFileName + "' exists in the Config.sci sSimModulePath.";
    MessageBoxA(g_hFrameworkMainWindow, sText.c_str(), "Error", MB_OK);
  }
  return hr;
}

// Each button that passes the module filter gets the input in list order, and the answers are
// combined with OR.
bool CMySpriteButtonsContainter::HandleMouse(int x, int y, int iMouseState, int iModule) {
  bool bAnswered = false;
  for (CMySpriteButton* p = m_pFirst; p;) {
    // A filter of -1 takes input for every module; any other value takes only iModule.
    if (p->m_iModuleFilter != -1 && p->m_iModuleFilter != iModule) {
      p = p->m_pNext;
      continue;
    }
    // The deletion count is read before the button's click can run its functions, which may delete
    // buttons.
    const unsigned uDeletions = SpriteButtonDeletionCount();
    const bool bAnswer = p->HandleMouse(x, y, iMouseState);
    // A click function deleted buttons, perhaps this whole list: stop without touching it.
    if (SpriteButtonDeletionCount() != uDeletions) return true;
    bAnswered = bAnswered || bAnswer;
    p = p->m_pNext;
  }
  return bAnswered;
}

void CMySpriteButtonsContainter::RenderButtons(int iDrawGroup, int iModule) {
  // A run of buttons in list order that draw with the same sprite flags and depth states is queued
  // on the container's sprite between one Begin and End, so that the run is one draw of the sheet
  // instead of one per button; the rectangles keep their order, so the pixels are the same.
  D3DXMATRIX mContainerTransform;
  // Batching needs the container sprite, the texture, the device and a readable current transform;
  // without all of these each button draws itself with Render.
  const bool bBatch =
      m_pSprite && m_pTexture && m_pDevice && SUCCEEDED(m_pSprite->GetTransform(&mContainerTransform));
  bool bRunOpen = false, bRunBegun = false, bRunOverDepth = false;
  DWORD dwRunFlags = 0;
  // Ends the open run: ends the sprite if Begin succeeded and turns the depth test and depth
  // writes back on if the run had turned them off.
  auto EndRun = [&] {
    if (!bRunOpen) return;
    if (bRunBegun) m_pSprite->End();
    if (bRunOverDepth) {
      m_pDevice->SetRenderState(D3DRS_ZENABLE, 1);
      m_pDevice->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    }
    bRunOpen = bRunBegun = false;
  };
  for (CMySpriteButton* p = m_pFirst; p; p = p->m_pNext) {
    // Both hidden states are skipped; shown, enabled and shown-locked buttons are drawn.
    if (p->m_eEnabled == MYBUTTONENABLE_HIDDEN || p->m_eEnabled == MYBUTTONENABLE_HIDDEN_LOCKED) continue;
    if (iDrawGroup != 0 && p->m_iDrawGroup != iDrawGroup) continue;
    if (p->m_iModuleFilter != -1 && p->m_iModuleFilter != iModule) continue;
    if (!bBatch) {
      p->Render();
      continue;
    }
    if (!p->m_pSprite) continue;  // a button without a sprite of its own draws nothing
    const DWORD dwFlags = p->SpriteFlags();
    const bool bOverDepth = p->DrawsOverDepth();
    // A change of sprite flags or of depth handling closes the run, since one Begin holds only one
    // set of flags and the depth states apply to the whole run.
    if (bRunOpen && (dwFlags != dwRunFlags || bOverDepth != bRunOverDepth)) EndRun();
    if (!bRunOpen) {
      bRunOpen = true;
      dwRunFlags = dwFlags;
      bRunOverDepth = bOverDepth;
      // Depth states are changed before Begin so that they hold for every rectangle queued in this
      // run.
      if (bOverDepth) {
        m_pDevice->SetRenderState(D3DRS_ZENABLE, 0);
        m_pDevice->SetRenderState(D3DRS_ZWRITEENABLE, 0);
      }
      // If Begin fails, the buttons of this run are not queued, but EndRun still restores the
      // depth states.
      bRunBegun = SUCCEEDED(m_pSprite->Begin(dwFlags));
    }
    if (bRunBegun) p->QueueOn(m_pSprite);
  }
  // Closes the last run, if one is open, after the loop.
  EndRun();
  // The container's own rectangles (DrawTextureRect) keep the transform they had.
  if (bBatch) m_pSprite->SetTransform(&mContainerTransform);
}

// Begins the container sprite with alpha blending and texture sorting, applies the window fit when
// it is on, draws at most one rectangle, and ends the sprite.
HRESULT CMySpriteButtonsContainter::DrawTextureRect(int iLeft, int iTop, int iRight, int iBottom, int iDestX,
                                                    int iDestY, int iAlpha) {
  if (!m_pSprite) return 1;
  // Either coordinate at -1 moves the rectangle to (iLeft, iTop) for both coordinates.
  if (iDestX == -1 || iDestY == -1) {
    iDestX = iLeft;
    iDestY = iTop;
  }
  HRESULT hr = m_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE);
  if (FAILED(hr)) return hr;
  const D3DXVECTOR3 vPosition(static_cast<float>(iDestX), static_cast<float>(iDestY), 0.0f);
  if (IsWindowFitOn()) ApplyWindowFit(m_pSprite);
  // A right or bottom of 0, or no texture, draws nothing, but Begin and End still run and the
  // result is 0.
  if (iRight != 0 && iBottom != 0 && m_pTexture) {
    const RECT rc = {iLeft, iTop, iRight, iBottom};
    // Example: 300 draws with alpha 255 and -5 with alpha 0; the colour stays white, so only
    // transparency changes.
    const DWORD dwAlpha = static_cast<DWORD>(iAlpha < 0 ? 0 : (iAlpha > 255 ? 255 : iAlpha));
    hr = m_pSprite->Draw(m_pTexture, &rc, nullptr, &vPosition, D3DCOLOR_ARGB(dwAlpha, 255, 255, 255));
  }
  // End runs even when Draw failed; the Draw failure is reported before an End failure.
  const HRESULT hrEnd = m_pSprite->End();
  if (FAILED(hr)) return hr;
  return FAILED(hrEnd) ? hrEnd : 0;
}

void CMySpriteButtonsContainter::SetWindowFit(bool bEnlarge, bool bShrink, int iWindowWidth,
                                              int iWindowHeight, int iOffsetX, int iOffsetY, int iPosX,
                                              int iPosY, int iDesignWidth, int iDesignHeight) {
  m_bFitEnlarge = bEnlarge;
  m_bFitShrink = bShrink;
  m_fWindowWidth = static_cast<float>(iWindowWidth);
  m_fWindowHeight = static_cast<float>(iWindowHeight);
  m_fOffsetX = static_cast<float>(iOffsetX);
  m_fOffsetY = static_cast<float>(iOffsetY);
  // A position of -1 counts as 0, so (-1, -1) leaves the fitted layout centred.
  m_fPosX = iPosX == -1 ? 0.0f : static_cast<float>(iPosX);
  m_fPosY = iPosY == -1 ? 0.0f : static_cast<float>(iPosY);
  m_fDesignWidth = static_cast<float>(iDesignWidth);
  m_fDesignHeight = static_cast<float>(iDesignHeight);
}

void CMySpriteButtonsContainter::TakeMapFit(const CMySpriteButtonsContainter& map, bool bEnlarge,
                                            bool bShrink) {
  m_bFitEnlarge = bEnlarge;
  m_bFitShrink = bShrink;
  m_fWindowWidth = map.m_fWindowWidth;
  m_fWindowHeight = map.m_fWindowHeight;
  m_fOffsetX = map.m_fOffsetX;
  m_fOffsetY = map.m_fOffsetY;
  m_fDesignWidth = map.m_fDesignWidth;
  m_fDesignHeight = map.m_fDesignHeight;
  // The map's own position is not taken: this layout is centred on the window with no extra shift.
  m_fPosX = 0.0f;
  m_fPosY = 0.0f;
}

float CMySpriteButtonsContainter::GetScale() {
  // A layout without a size cannot be fitted: it stays at its own size.
  if (!(m_fDesignWidth > 0.0f) || !(m_fDesignHeight > 0.0f)) return 1.0f;
  const double dWidth = static_cast<double>(m_fWindowWidth) / m_fDesignWidth;
  const double dHeight = static_cast<double>(m_fWindowHeight) / m_fDesignHeight;
  // The smaller ratio keeps the whole layout inside the window. Example: design 800 x 600 in a
  // 1600 x 900 window gives 2 and 1.5, so 1.5.
  return static_cast<float>(dHeight <= dWidth ? dHeight : dWidth);
}

void CMySpriteButtonsContainter::GetOffset(int aiOut[2]) {
  const double s = GetScale();
  // Centres the scaled layout, adds the scaled position and truncates toward zero. With the
  // example above: (1600 - 1200) / 2 = 200 on x and (900 - 900) / 2 = 0 on y, plus posX times 1.5
  // and posY times 1.5.
  aiOut[0] = static_cast<int>(std::trunc(
      static_cast<double>(static_cast<float>(m_fWindowWidth - m_fDesignWidth * s)) / 2 + m_fPosX * s));
  aiOut[1] = static_cast<int>(std::trunc(
      static_cast<double>(static_cast<float>(m_fWindowHeight - m_fDesignHeight * s)) / 2 + m_fPosY * s));
}

void CMySpriteButtonsContainter::ApplyWindowFit(ID3DXSprite* pSprite) {
  if (!pSprite) return;
  const float s = GetScale();
  int aiOffset[2];
  GetOffset(aiOffset);
  // The layout origin (offsetX, offsetY) is scaled and shifted onto the centred offset; with
  // offsetX 100 in the example, tx = -150 + 200 = 50.
  const float tx = static_cast<float>(-m_fOffsetX * static_cast<double>(s) + aiOffset[0]);
  const float ty = static_cast<float>(-m_fOffsetY * static_cast<double>(s) + aiOffset[1]);
  D3DXMATRIX mScale, mTranslation, mTransform;
  D3DXMatrixScaling(&mScale, s, s, 1.0f);
  D3DXMatrixTranslation(&mTranslation, tx, ty, 0.0f);
  // Scaling times translation: points are scaled first, then moved, so the translation is in
  // screen pixels.
  D3DXMatrixMultiply(&mTransform, &mScale, &mTranslation);
  pSprite->SetTransform(&mTransform);
}

void CMySpriteButtonsContainter::SetButtonEnableState(int iGroup, int eState) {
  for (CMySpriteButton* p = m_pFirst; p; p = p->m_pNext) {
    if (p->m_iGroup != iGroup) continue;
    // A hidden-locked button asked to enable only becomes shown-locked, and a shown-locked button
    // asked to hide becomes hidden-locked; any other request replaces the state, locked ones
    // included.
    if (p->m_eEnabled == MYBUTTONENABLE_HIDDEN_LOCKED && eState == MYBUTTONENABLE_ENABLED)
      p->m_eEnabled = MYBUTTONENABLE_SHOWN_LOCKED;
    else if (p->m_eEnabled == MYBUTTONENABLE_SHOWN_LOCKED && eState == MYBUTTONENABLE_HIDDEN)
      p->m_eEnabled = MYBUTTONENABLE_HIDDEN_LOCKED;
    else
      p->m_eEnabled = eState;
  }
}

void CMySpriteButtonsContainter::SetEnableStateByCommand(int iGroup, const char* szCommand, int eState) {
  // A null command is matched as an empty one, so it selects the group's buttons that have no
  // command text.
  const std::string sCommand = szCommand ? szCommand : "";
  for (CMySpriteButton* p = m_pFirst; p; p = p->m_pNext) {
    if (p->m_iGroup != iGroup || p->m_sCommand != sCommand) continue;
    if (eState == MYBUTTONENABLE_ENABLED && p->m_eEnabled != MYBUTTONENABLE_SHOWN_LOCKED)
      p->m_eEnabled = MYBUTTONENABLE_ENABLED;
    else if (eState == MYBUTTONENABLE_HIDDEN && p->m_eEnabled != MYBUTTONENABLE_HIDDEN_LOCKED)
      p->m_eEnabled = MYBUTTONENABLE_HIDDEN_LOCKED;
    else
      p->m_eEnabled = eState;
  }
}

void CMySpriteButtonsContainter::SetGroupButtonState(int iGroup, bool bPushed, int x, int y, int eState) {
  for (CMySpriteButton* p = m_pFirst; p; p = p->m_pNext) {
    if (p->m_iGroup != iGroup) continue;
    p->m_bPushedDown = bPushed;
    p->m_iX = x;
    p->m_iY = y;
    // Only the first button of the group is changed; a release hides it whatever eState is.
    p->m_eEnabled = bPushed ? eState : MYBUTTONENABLE_HIDDEN;
    return;
  }
}

void CMySpriteButtonsContainter::ToggleButtonChecked(int iGroup) {
  // Every button of the group flips on its own, so buttons that differ before still differ after.
  for (CMySpriteButton* p = m_pFirst; p; p = p->m_pNext)
    if (p->m_iGroup == iGroup) p->m_bPushedDown = !p->m_bPushedDown;
}

void CMySpriteButtonsContainter::ClearButtonChecked(int iGroup) {
  // Buttons marked keep-pushed stay pushed when the group is cleared.
  for (CMySpriteButton* p = m_pFirst; p; p = p->m_pNext)
    if (p->m_iGroup == iGroup && !p->m_bKeepPushed) p->m_bPushedDown = false;
}

void CMySpriteButtonsContainter::CheckButtonByCommand(int iGroup, const char* szCommand, bool bUncheckOnly) {
  if (!szCommand) return;
  for (CMySpriteButton* p = m_pFirst; p; p = p->m_pNext) {
    if (p->m_iGroup != iGroup) continue;
    // In check mode the whole group is released first and then only the buttons with the command
    // are pushed; in uncheck-only mode just the matching buttons are released and the others are
    // left alone.
    if (!bUncheckOnly) p->m_bPushedDown = false;
    if (p->m_sCommand == szCommand) p->m_bPushedDown = !bUncheckOnly;
  }
}

void CMySpriteButtonsContainter::UncheckButtonByCommand(int iGroup, const char* szCommand) {
  CheckButtonByCommand(iGroup, szCommand, true);
}

void CMySpriteButtonsContainter::SelectButtonByCommand(int iGroup, const char* szBoxView) {
  if (!szBoxView) return;
  // The group's last pushed button is remembered so that it can be pushed again when no button has
  // the box view, so the group does not end up with nothing pushed.
  CMySpriteButton* pLastPushed = nullptr;
  for (CMySpriteButton* p = m_pFirst; p; p = p->m_pNext)
    if (p->m_iGroup == iGroup && p->m_bPushedDown) pLastPushed = p;
  bool bMatched = false;
  for (CMySpriteButton* p = m_pFirst; p; p = p->m_pNext) {
    if (p->m_iGroup != iGroup) continue;
    p->m_bPushedDown = false;
    // Buttons without a box view never match, even when szBoxView is empty.
    if (!p->m_sBoxView.empty() && p->m_sBoxView == szBoxView) {
      p->m_bPushedDown = true;
      bMatched = true;
    }
  }
  if (!bMatched && pLastPushed) pLastPushed->m_bPushedDown = true;
}

bool CMySpriteButtonsContainter::IsButtonChecked(int iGroup) {
  bool bChecked = false;
  for (CMySpriteButton* p = m_pFirst; p; p = p->m_pNext)
    if (p->m_iGroup == iGroup) bChecked = p->m_bPushedDown;
  return bChecked;
}

void CMySpriteButtonsContainter::UpdateFromTransformObjects(CMyTransformObjectContainter* pTransformObjects) {
  if (!pTransformObjects) return;
  for (CMySpriteButton* p = m_pFirst; p; p = p->m_pNext) {
    if (!p->m_szTransformObjectName[0]) continue;
    const int iState = pTransformObjects->GetStateNo(p->m_szTransformObjectName, p->m_iTransformModule);
    // The whole group of the button is set, so for a group with several bound buttons the last
    // bound button in the list decides.
    SetButtonEnableState(p->m_iGroup, iState == 1 ? MYBUTTONENABLE_SHOWN : MYBUTTONENABLE_HIDDEN);
  }
}

void CMySpriteButtonsContainter::UpdateFromDataTable(CQtDataTable_Interface* pTable) {
  if (!pTable) return;
  for (CMySpriteButton* p = m_pFirst; p; p = p->m_pNext) {
    // Names the table does not know are skipped, and the group keeps its current state.
    if (!p->m_szStateName[0] || !pTable->IsState(p->m_szStateName)) continue;
    SetButtonEnableState(p->m_iGroup,
                         pTable->GS(p->m_szStateName) == 0 ? MYBUTTONENABLE_HIDDEN : MYBUTTONENABLE_SHOWN);
  }
}

void CMySpriteButtonsContainter::Save(boost::property_tree::ptree& tree, const char* szKey) {
  std::string sModule, sContainer;
  // The key is split into module and container; the container part names the node, and only
  // buttons owned by that module are written.
  SplitContainerKey(szKey, sModule, sContainer);
  m_sSerializableName = sContainer;
  boost::property_tree::ptree& child = PutNode(tree, sContainer.c_str());
  for (CMySpriteButton* p = m_pFirst; p; p = p->m_pNext) {
    if (p->m_sOwnerModuleName != sModule) continue;
    const std::string sButton = (boost::format("Gr%1%_No%2%") % p->m_iGroup % p->m_iNumberInGroup).str();
    p->Save(child, sButton.c_str());
  }
}

void CMySpriteButtonsContainter::Load(const boost::property_tree::ptree& tree, const char* szKey) {
  std::string sModule, sContainer;
  SplitContainerKey(szKey, sModule, sContainer);
  m_sSerializableName = sContainer;
  const boost::property_tree::ptree& child = GetNode(tree, sContainer.c_str());
  for (CMySpriteButton* p = m_pFirst; p; p = p->m_pNext) {
    // Buttons of other modules are left as they are; the node key must match what Save made, which
    // rests on the group and number-in-group being the same as when it was saved.
    if (p->m_sOwnerModuleName != sModule) continue;
    const std::string sButton = (boost::format("Gr%1%_No%2%") % p->m_iGroup % p->m_iNumberInGroup).str();
    p->Load(child, sButton.c_str());
  }
}

HRESULT LoadTextureFromResource(IDirect3DDevice9* pDevice, LPCSTR szName, IDirect3DTexture9** ppTexture,
                                HMODULE hModule) {
  if (!ppTexture) return E_FAIL;
  // Callers pass a null *ppTexture (ResetDeviceObjects does), so a missing, empty or unlockable
  // resource ends in E_FAIL.
  HRSRC hInfo = FindResourceA(hModule, szName, "DX3D_DDS");
  if (hInfo) {
    const DWORD dwSize = SizeofResource(hModule, hInfo);
    HGLOBAL hData = dwSize ? LoadResource(hModule, hInfo) : nullptr;
    const void* pData = hData ? LockResource(hData) : nullptr;
    if (pData) {
      // The texture is made in the managed pool with one mip level and no filtering, at the
      // default size taken from the data.
      const HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
          pDevice, pData, dwSize, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
          D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, ppTexture);
      if (FAILED(hr)) return hr;
    }
  }
  return *ppTexture ? S_OK : E_FAIL;
}
