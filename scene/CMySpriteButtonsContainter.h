// CMySpriteButtonsContainter: a button sheet texture, its sprite and the sprite buttons drawn from it, with
// window fit.
#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "platform/Windows.h"
#include "scene/CSceneSerializable.h"
#include "scene/CMySpriteButton.h"

struct IDirect3DDevice9;
struct IDirect3DTexture9;
struct ID3DXSprite;
class CMyTransformObjectContainter;
class CQtDataTable_Interface;

// The container owns its buttons (a list in order of adding), its sprite and its texture. The
// whole layout can be scaled and centred into a window of another size (window fit). Used on
// the host's main thread; the picking thread only reads GetScale and IsButtonChecked.
class CMySpriteButtonsContainter : public CSceneSerializable {
 public:
  // Keeps the device, creates the sprite and finds the sheet szTextureFile (in szMediaDir; in
  // resource mode without a media folder and silently). The texture is loaded by
  // ResetDeviceObjects. iScaleMode above 1 scales every button drawing by that factor.
  CMySpriteButtonsContainter(IDirect3DDevice9* pDevice, const char* szTextureFile, const char* szMediaDir,
                             int iScaleMode);
  ~CMySpriteButtonsContainter() override;
  CMySpriteButtonsContainter(const CMySpriteButtonsContainter&) = delete;
  CMySpriteButtonsContainter& operator=(const CMySpriteButtonsContainter&) = delete;

  // szKey is "module\container": each button of that module is saved or loaded under
  // "Gr<group>_No<number in group>" in the container's node.
  void Save(boost::property_tree::ptree& tree, const char* szKey) override;
  void Load(const boost::property_tree::ptree& tree, const char* szKey) override;

  // Appends a button. Layout 1 takes the four source rectangles as a vertical strip from
  // (iSrcX, iSrcY), layout 2 as a horizontal strip, layout 0 from the three given positions
  // (the pushed-over look is the pushed one). Null texts give empty ones; the command texts
  // are kept only with a command function.
  CMySpriteButton* AddButton(PFN_SPRITEBUTTON_CALLBACK pfnCallback, int eEnabled, int iDrawGroup, int x,
                             int y, int iWidth, int iHeight, int iLayout, int bAlphaBlend,
                             const char* szOwnerModuleName, int iSrcX, int iSrcY, int iOverX, int iOverY,
                             int iPushedX, int iPushedY, int iGroup, bool bPushedDown,
                             const char* szTransformObjectName, int iTransformModule, int iModuleFilter,
                             const char* szCommand, const char* szBoxView, bool bForray, bool bResetBoxes,
                             PFN_SPRITEBUTTON_COMMAND pfnCommandCallback, bool bNotExclusive,
                             bool bKeepPushed, const char* szStateName);
  void DeleteAllButtons();

  // Around a device reset. ResetDeviceObjects loads the sheet (resource library, gzip twin or
  // file); 1 without a sprite, 0 on success, else the failure (also shown in a box).
  HRESULT ResetDeviceObjects();
  HRESULT ReleaseDeviceObjects();

  // Pointer input for the buttons of iModule (and those of every module), in list order.
  // True when a button answered true; true at once when a click deleted buttons.
  bool HandleMouse(int x, int y, int iMouseState, int iModule);
  // Draws the shown buttons of the draw group (0 = any) and of iModule, in list order.
  void RenderButtons(int iDrawGroup, int iModule);
  // Draws the texture rectangle (left, top, right, bottom) at (destX, destY) (-1: at (left,
  // top)) with the alpha (0 to 255). 1 without a sprite, 0 once drawn, else the failure.
  HRESULT DrawTextureRect(int iLeft, int iTop, int iRight, int iBottom, int iDestX, int iDestY, int iAlpha);

  // Window fit: the layout of designW x designH, whose point (offsetX, offsetY) is its origin,
  // scaled to fit windowW x windowH and centred, then moved by (posX, posY) layout pixels
  // (-1 counts as 0). On while either flag is set.
  void SetWindowFit(bool bEnlarge, bool bShrink, int iWindowWidth, int iWindowHeight, int iOffsetX,
                    int iOffsetY, int iPosX, int iPosY, int iDesignWidth, int iDesignHeight);
  // min(window / design) over both directions; 1 while a design size is not above 0.
  float GetScale();
  // Screen position of the fitted layout's origin.
  void GetOffset(int aiOut[2]);
  bool IsWindowFitOn() const { return m_bFitEnlarge || m_bFitShrink; }
  // Takes the fit of a room's map (its window, design offsets and design size) with the given
  // flags; the layout's own origin stays at 0, 0.
  void TakeMapFit(const CMySpriteButtonsContainter& map, bool bEnlarge, bool bShrink);
  // The sprite's transform: the fit's scaling followed by its translation.
  void ApplyWindowFit(ID3DXSprite* pSprite);

  // Group operations: every button of the group, in list order.
  void SetButtonEnableState(int iGroup, int eState);
  void SetEnableStateByCommand(int iGroup, const char* szCommand, int eState);
  void SetGroupButtonState(int iGroup, bool bPushed, int x, int y, int eState);
  void ToggleButtonChecked(int iGroup);
  void ClearButtonChecked(int iGroup);
  void CheckButtonByCommand(int iGroup, const char* szCommand, bool bUncheckOnly);
  void UncheckButtonByCommand(int iGroup, const char* szCommand);
  void SelectButtonByCommand(int iGroup, const char* szBoxView);
  // The pushed-down flag of the group's last button; false for an empty group.
  bool IsButtonChecked(int iGroup);
  // Buttons tied to a transform object are shown while its state is 1 and hidden otherwise.
  void UpdateFromTransformObjects(CMyTransformObjectContainter* pTransformObjects);
  // Buttons tied to a 2D state are hidden while the state is 0 and shown otherwise.
  void UpdateFromDataTable(CQtDataTable_Interface* pTable);

  IDirect3DTexture9* m_pTexture = nullptr;
  IDirect3DDevice9* m_pDevice = nullptr;
  char m_szTexturePath[260] = "";
  char m_szTextureFileName[260] = "";
  CMySpriteButton* m_pFirst = nullptr;
  ID3DXSprite* m_pSprite = nullptr;
  int m_iScaleMode = 1;
  bool m_bFitEnlarge = false;
  bool m_bFitShrink = false;
  float m_fWindowWidth = 0.0f;
  float m_fWindowHeight = 0.0f;
  float m_fOffsetX = 0.0f;
  float m_fOffsetY = 0.0f;
  float m_fPosX = 0.0f;
  float m_fPosY = 0.0f;
  float m_fDesignWidth = 0.0f;
  float m_fDesignHeight = 0.0f;
};

// Loads the DDS resource szName (or numeric id) of type "DX3D_DDS" of hModule into *ppTexture.
// S_OK when a texture was made, the creation's failure, else E_FAIL.
HRESULT LoadTextureFromResource(IDirect3DDevice9* pDevice, LPCSTR szName, IDirect3DTexture9** ppTexture,
                                HMODULE hModule);
