// CMySpriteButton: a flat screen-space button drawn from a rectangle of its container's button sheet.
#pragma once

#include <string>

#include <boost/property_tree/ptree_fwd.hpp>

#include "platform/Windows.h"
#include "scene/CSceneSerializable.h"

struct ID3DXSprite;
class CMySpriteButtonsContainter;

// Enable state of a sprite button (saved as its integer value).
enum MYBUTTONENABLE {
  MYBUTTONENABLE_SHOWN = 0,          // drawn in its normal look, takes no press
  MYBUTTONENABLE_ENABLED = 1,        // the only clickable state
  MYBUTTONENABLE_HIDDEN = 2,         // not drawn
  MYBUTTONENABLE_SHOWN_LOCKED = 3,   // shown; an enable request does not make it clickable
  MYBUTTONENABLE_HIDDEN_LOCKED = 4,  // hidden; an enable request only shows it (3)
};

// Called on a click; a non-zero result stops the command texts from being passed on.
typedef int (*PFN_SPRITEBUTTON_CALLBACK)();
// Receives the command texts of a click: (command, box view, bForray, bResetBoxes, group
// number, bKeepPushed); a non-zero result stops the second text from being passed on.
typedef int (*PFN_SPRITEBUTTON_COMMAND)(const char* sCommand, const char* sBoxView, bool bForray,
                                        bool bResetBoxes, int iGroup, bool bKeepPushed);

// Set when a container deletes its buttons in its destructor, cleared by every new button.
extern bool g_bSpriteButtonsDeleted;

// Display states of a button.
enum {
  SPRITEBUTTON_NORMAL = 0,
  SPRITEBUTTON_OVER = 1,
  SPRITEBUTTON_PUSHED = 2,
  SPRITEBUTTON_PUSHED_OVER = 3,
};

// A button is made by its container's AddButton and lives until the container deletes it.
// Group numbers: 0 or below a plain push-button, 1 to 999 a radio group, 1000 and above a
// toggle button.
class CMySpriteButton : public CSceneSerializable {
 public:
  // An empty button of the container, with its own sprite on the container's device when the
  // container has one.
  explicit CMySpriteButton(CMySpriteButtonsContainter* pContainer);
  ~CMySpriteButton() override;
  CMySpriteButton(const CMySpriteButton&) = delete;
  CMySpriteButton& operator=(const CMySpriteButton&) = delete;

  // A leaf node under szKey with "PushedDownState" and "Enabled".
  void Save(boost::property_tree::ptree& tree, const char* szKey) override;
  void Load(const boost::property_tree::ptree& tree, const char* szKey) override;

  // Pointer input in layout pixels: iMouseState 0 moved, 1 pressed, other neither. True when
  // the button is enabled and under the pointer, or when the click deleted buttons (the caller
  // must then stop walking its list).
  bool HandleMouse(int x, int y, int iMouseState);
  // Draws the button's rectangle for its display state; returns the first failing sprite call.
  HRESULT Render();
  // Queues the button's rectangle for its display state on pBatch, begun by the caller with
  // SpriteFlags() and the depth states DrawsOverDepth() asks for; the rectangle takes the
  // transform the button's own sprite would draw it with.
  HRESULT QueueOn(ID3DXSprite* pBatch);
  // The sprite's Begin flags: alpha blending only for m_bAlphaBlend 1.
  DWORD SpriteFlags() const;
  // Draw group 2 is drawn with the depth test and depth writes off.
  bool DrawsOverDepth() const { return m_iDrawGroup == 2; }

  PFN_SPRITEBUTTON_CALLBACK m_pfnCallback = nullptr;
  PFN_SPRITEBUTTON_COMMAND m_pfnCommandCallback = nullptr;
  std::string m_sOwnerModuleName;
  int m_iTransformModule = 0;
  int m_iModuleFilter = -1;  // -1 = all modules
  int m_bAlphaBlend = 0;     // a number, not a flag: only 1 draws with alpha blending
  int m_iX = 0;
  int m_iY = 0;
  int m_iWidth = 0;
  int m_iHeight = 0;
  POINT m_ptNormal = {0, 0};
  POINT m_ptOver = {0, 0};
  POINT m_ptPushed = {0, 0};
  POINT m_ptPushedOver = {0, 0};
  ID3DXSprite* m_pSprite = nullptr;
  int m_iDisplayState = SPRITEBUTTON_NORMAL;
  CMySpriteButton* m_pNext = nullptr;
  CMySpriteButtonsContainter* m_pContainer = nullptr;
  int m_iDrawGroup = 0;  // group 2 is drawn without depth test and depth writes
  char m_szTransformObjectName[260] = "";
  char m_szStateName[260] = "";
  int m_iGroup = 0;
  int m_iNumberInGroup = 0;
  std::string m_sBoxView;
  bool m_bForray = false;
  bool m_bResetBoxes = false;
  std::string m_sCommand;
  bool m_bNotExclusive = false;
  bool m_bKeepPushed = false;
  bool m_bPushedDown = false;
  int m_eEnabled = MYBUTTONENABLE_SHOWN;
};

// Number of sprite buttons deleted so far. A walk over buttons compares it before and after a
// click function, which may have deleted the very buttons being walked.
unsigned SpriteButtonDeletionCount();
