// CMySpriteButton: a flat screen-space button drawn from a rectangle of its container's button sheet.
#include "scene/CMySpriteButton.h"

#include <string>

#include <boost/property_tree/ptree.hpp>

#include "platform/D3D9.h"
#include "platform/D3DXMath.h"
#include "platform/D3DXSprite.h"
#include "scene/CMySpriteButtonsContainter.h"

bool g_bSpriteButtonsDeleted = false;

namespace {

unsigned s_uDeletedButtons = 0;

// Turns the device's depth test and depth writes off for draw group 2 and back on when the
// drawing is done, whichever way it ends.
class CDepthStatesOff {
 public:
  CDepthStatesOff(IDirect3DDevice9* pDevice, bool bOff) : m_pDevice(bOff ? pDevice : nullptr) {
    if (!m_pDevice) return;
    m_pDevice->SetRenderState(D3DRS_ZENABLE, 0);
    m_pDevice->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  }
  ~CDepthStatesOff() {
    if (!m_pDevice) return;
    m_pDevice->SetRenderState(D3DRS_ZENABLE, 1);
    m_pDevice->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  }
  CDepthStatesOff(const CDepthStatesOff&) = delete;
  CDepthStatesOff& operator=(const CDepthStatesOff&) = delete;

 private:
  IDirect3DDevice9* m_pDevice;
};

}  // namespace

unsigned SpriteButtonDeletionCount() { return s_uDeletedButtons; }

CMySpriteButton::CMySpriteButton(CMySpriteButtonsContainter* pContainer) : m_pContainer(pContainer) {
  g_bSpriteButtonsDeleted = false;
  if (pContainer && pContainer->m_pDevice && FAILED(D3DXCreateSprite(pContainer->m_pDevice, &m_pSprite)))
    m_pSprite = nullptr;
}

CMySpriteButton::~CMySpriteButton() {
  ++s_uDeletedButtons;
  if (m_pSprite) m_pSprite->Release();
  m_pSprite = nullptr;
}

void CMySpriteButton::Save(boost::property_tree::ptree& tree, const char* szKey) {
  m_sSerializableName = szKey ? szKey : "";
  boost::property_tree::ptree& node = PutNode(tree, szKey);
  node.put("PushedDownState", m_bPushedDown);
  node.put("Enabled", m_eEnabled);
}

void CMySpriteButton::Load(const boost::property_tree::ptree& tree, const char* szKey) {
  m_sSerializableName = szKey ? szKey : "";
  const boost::property_tree::ptree& node = GetNode(tree, szKey);
  m_bPushedDown = node.get("PushedDownState", m_bPushedDown);
  m_eEnabled = node.get("Enabled", m_eEnabled);
}

bool CMySpriteButton::HandleMouse(int x, int y, int iMouseState) {
  const bool bHit = m_iX < x && x < m_iX + m_iWidth && m_iY < y && y < m_iY + m_iHeight;
  if (!bHit) {
    m_iDisplayState = SPRITEBUTTON_NORMAL;
  } else if (iMouseState == 0) {
    m_iDisplayState = (m_iGroup >= 1000 && m_bPushedDown) ? SPRITEBUTTON_PUSHED_OVER : SPRITEBUTTON_OVER;
  } else if (iMouseState == 1) {
    m_iDisplayState = SPRITEBUTTON_PUSHED;
    if (m_eEnabled == MYBUTTONENABLE_ENABLED) {
      if (m_iGroup >= 1 && m_iGroup <= 999 && !m_bNotExclusive) {
        m_pContainer->ClearButtonChecked(m_iGroup);
        m_bPushedDown = true;
      } else if (m_iGroup >= 1000) {
        m_bPushedDown = !m_bPushedDown;
      }
      // A click function may delete this button and its container: what the command texts
      // need is copied first, and nothing of the button is read after a deletion.
      const unsigned uDeletions = s_uDeletedButtons;
      const std::string sBoxView = m_sBoxView, sCommand = m_sCommand;
      const bool bForray = m_bForray, bResetBoxes = m_bResetBoxes, bKeepPushed = m_bKeepPushed;
      const int iGroup = m_iGroup;
      const PFN_SPRITEBUTTON_COMMAND pfnCommand = m_pfnCommandCallback;
      int r = m_pfnCallback ? m_pfnCallback() : 0;
      if (s_uDeletedButtons != uDeletions) return true;
      if (r == 0 && !sBoxView.empty() && pfnCommand) {
        r = pfnCommand(nullptr, sBoxView.c_str(), bForray, bResetBoxes, iGroup, bKeepPushed);
        if (s_uDeletedButtons != uDeletions) return true;
      }
      if (r == 0 && !sCommand.empty() && pfnCommand) {
        pfnCommand(sCommand.c_str(), nullptr, bForray, bResetBoxes, iGroup, bKeepPushed);
        if (s_uDeletedButtons != uDeletions) return true;
      }
    }
  } else {
    m_iDisplayState = SPRITEBUTTON_NORMAL;
  }
  return m_iDisplayState != SPRITEBUTTON_NORMAL && m_eEnabled == MYBUTTONENABLE_ENABLED;
}

HRESULT CMySpriteButton::Render() {
  // Without a sprite or a loaded sheet there is nothing to draw.
  if (!m_pSprite || !m_pContainer || !m_pContainer->m_pTexture) return S_OK;
  CDepthStatesOff depth(m_pContainer->m_pDevice, DrawsOverDepth());

  HRESULT hr = m_pSprite->Begin(SpriteFlags());
  if (FAILED(hr)) return hr;
  hr = QueueOn(m_pSprite);
  const HRESULT hrEnd = m_pSprite->End();
  return FAILED(hr) ? hr : hrEnd;
}

DWORD CMySpriteButton::SpriteFlags() const {
  return m_bAlphaBlend == 1 ? (D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE) : D3DXSPRITE_SORT_TEXTURE;
}

HRESULT CMySpriteButton::QueueOn(ID3DXSprite* pBatch) {
  if (!m_pSprite || !pBatch || !m_pContainer || !m_pContainer->m_pTexture) return S_OK;
  if (m_eEnabled != MYBUTTONENABLE_ENABLED) m_iDisplayState = SPRITEBUTTON_NORMAL;
  POINT pt = m_ptNormal;
  switch (m_iDisplayState) {
    case SPRITEBUTTON_OVER:
      pt = m_bPushedDown ? m_ptPushed : m_ptOver;
      break;
    case SPRITEBUTTON_PUSHED:
      pt = m_ptPushed;
      break;
    case SPRITEBUTTON_PUSHED_OVER:
      pt = m_ptPushedOver;
      break;
    default:
      if (m_bPushedDown) pt = m_ptPushed;
      break;
  }
  const RECT rcSource = {pt.x, pt.y, pt.x + m_iWidth, pt.y + m_iHeight};
  const D3DXVECTOR3 vPosition(static_cast<float>(m_iX), static_cast<float>(m_iY), 0.0f);

  // The button's own sprite keeps its transform from one drawing to the next (the fit, the scale, or
  // what it last had); a batch of the container's draws the rectangle with that transform.
  if (m_pContainer->IsWindowFitOn()) m_pContainer->ApplyWindowFit(m_pSprite);
  if (m_pContainer->m_iScaleMode > 1) {
    D3DXMATRIX mScale;
    const float fScale = static_cast<float>(m_pContainer->m_iScaleMode);
    D3DXMatrixScaling(&mScale, fScale, fScale, 1.0f);
    m_pSprite->SetTransform(&mScale);
  }
  if (pBatch != m_pSprite) {
    D3DXMATRIX mTransform;
    m_pSprite->GetTransform(&mTransform);
    pBatch->SetTransform(&mTransform);
  }
  return pBatch->Draw(m_pContainer->m_pTexture, &rcSource, nullptr, &vPosition,
                      D3DCOLOR_ARGB(255, 255, 255, 255));
}
