// CXfileEntity: drawing of a monitor's hierarchy, the two skinned paths, the effect parameters and the
// material adjustments.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/D3D9Texture.h"
#include "platform/D3DXMesh.h"
#include "scene/CXfileEntity.h"
#include "scene/CRoom.h"

// Holds EFFECT_KIND_COUNT technique names, the same count that bounds the kind index used to pick
// from m_ahTechnique in SetEffectParameters.
const char* const g_aszEffectTechniqueNames[EFFECT_KIND_COUNT] = {"TDefault",
                                                                  "TFire",
                                                                  "TFire_Blender",
                                                                  "TSprinkler",
                                                                  "TSmokedObject_Blender",
                                                                  "TIndValveStream",
                                                                  "TSprinkler_Blender",
                                                                  "TSmoke_Blender"};

namespace {

// Repacks a material colour as r, g, b, a so that ID3DXEffect::SetVector can take it.
D3DXVECTOR4 Vector(const D3DCOLORVALUE& c) { return D3DXVECTOR4(c.r, c.g, c.b, c.a); }

}  // namespace

// Draws one monitor's copy of the hierarchy; the room filter is applied per mesh container in
// DrawMeshContainer.
void CXfileEntity::Draw(int iMonitor, int iRoomNo, int iRoomGroup) {
  // There are 16 monitor slots; a slot without a device draws nothing.
  if (iMonitor < 0 || iMonitor >= 16 || !m_apDevice[iMonitor]) return;
  DrawFrame(m_apFrameRoot[iMonitor], iMonitor, iRoomNo, iRoomGroup);
}

void CXfileEntity::DrawFrame(D3DXFRAME* pFrame, int iMonitor, int iRoomNo, int iRoomGroup) {
  // The frame's containers, then the sibling subtree, then the child subtree.
  std::vector<D3DXFRAME*> stack;
  if (pFrame) stack.push_back(pFrame);
  while (!stack.empty()) {
    D3DXFRAME* p = stack.back();
    stack.pop_back();
    // Every container of the frame is drawn with that frame's flags and combined matrix.
    for (D3DXMESHCONTAINER* c = p->pMeshContainer; c; c = c->pNextMeshContainer)
      DrawMeshContainer(static_cast<SMeshContainer*>(c), static_cast<SMeshFrame*>(p), iMonitor, iRoomNo,
                        iRoomGroup);
    // The child is pushed before the sibling, so the sibling pops first and the order stated above
    // holds.
    if (p->pFrameFirstChild) stack.push_back(p->pFrameFirstChild);
    if (p->pFrameSibling) stack.push_back(p->pFrameSibling);
  }
}

void CXfileEntity::DrawMeshContainer(SMeshContainer* c, SMeshFrame* f, int iMonitor, int iRoomNo,
                                     int iRoomGroup) {
  // A container is skipped when its frame is outside the requested room (iRoomNo -1 stands for the
  // global current room), hidden, marked as a numbered box by a pick through it, or has no mesh.
  if (!IsFrameInRoom(f, iRoomNo, iRoomGroup, g_iCurrentRoom, g_iCurrentRoomGroup) || f->bHidden ||
      f->bNumberedBox || !c->MeshData.pMesh)
    return;
  IDirect3DDevice9* pDevice = m_apDevice[iMonitor];
  ID3DXMesh* pMesh = c->MeshData.pMesh;

  // Unskinned meshes take one world matrix from the frame, then get one DrawSubset per material.
  if (!c->pSkinInfo) {
    pDevice->SetTransform(D3DTS_WORLD, &f->mCombined);
    // Without textures the materials' colours alone show.
    if (m_bRenderWithoutTextures) pDevice->SetTexture(0, nullptr);
    for (DWORD i = 0; i < c->NumMaterials; ++i) {
      // Fully transparent materials are never drawn, and frames with a nonzero effect kind draw
      // nothing on this path.
      if (c->pMaterials[i].MatD3D.Diffuse.a == 0.0f || f->iEffectKind != 0) continue;
      HRESULT hr = pDevice->SetMaterial(&c->pMaterials[i].MatD3D);
      HRESULT hrTexture = D3D_OK;
      if (!m_bRenderWithoutTextures) hrTexture = pDevice->SetTexture(0, c->apTexture[i]);
      // Rewrites the emissive colour stored in pMaterials for self-illumination and hover or press
      // highlighting; the change stays in the material.
      ApplyEmissiveHighlight(f, c, i);
      // A subset is drawn only if the material was set and, when textures are in use, the texture
      // was set as well.
      if (SUCCEEDED(hr) && SUCCEEDED(hrTexture)) pMesh->DrawSubset(i);
    }
    return;
  }

  // Skinned drawing needs the bone combinations from BuildSkinnedMesh and the bone pointers from
  // BindBones.
  if (!c->pBoneCombinations || !c->apBoneMatrix) return;  // not converted or not bound
  const D3DXBONECOMBINATION* aCombinations =
      static_cast<const D3DXBONECOMBINATION*>(c->pBoneCombinations->GetBufferPointer());

  // Method 0 is fixed-function vertex blending: each attribute group gets up to nMaxInfluences
  // world matrices.
  if (m_iSkinningMethod == 0) {
    if (m_bRenderWithoutTextures) pDevice->SetTexture(0, nullptr);
    // UINT_MAX matches no attribute, so the first drawn group always sets its material and
    // texture.
    DWORD dwPreviousAttrib = UINT_MAX;
    for (DWORD g = 0; g < c->nAttributeGroups; ++g) {
      const D3DXBONECOMBINATION& combination = aCombinations[g];
      const DWORD a = combination.AttribId;
      // Groups whose attribute has no material entry, or whose material is fully transparent, are
      // skipped.
      if (a >= c->NumMaterials || c->pMaterials[a].MatD3D.Diffuse.a == 0.0f) continue;
      if (f->iEffectKind != 0) {
        // Effect frames go through the shader path instead, and only on monitor 0 with a nonzero
        // effect size.
        if (f->fEffectSize != 0.0f && iMonitor == 0) SetSubsetEffectParameters(c, f, g);
        continue;
      }
      DWORD dwBlend = 0;
      // dwBlend ends as the highest slot that holds a bone. For example, BoneId {3, 7, UINT_MAX,
      // UINT_MAX} gives 1, which means one weight and two matrices.
      for (DWORD i = 0; i < c->nMaxInfluences; ++i)
        if (combination.BoneId[i] != UINT_MAX) dwBlend = i;
      // A group that needs more blend matrices than the device offers is not drawn.
      if (m_aDeviceCaps[iMonitor].MaxVertexBlendMatrices < dwBlend + 1) continue;
      for (DWORD i = 0; i < c->nMaxInfluences; ++i) {
        const DWORD b = combination.BoneId[i];
        if (b == UINT_MAX || !c->apBoneMatrix[b]) continue;
        D3DXMATRIX m;
        // Each blend matrix is the bone's offset times the combined matrix of the bone's frame.
        D3DXMatrixMultiply(&m, &c->aBoneOffset[b], c->apBoneMatrix[b]);
        pDevice->SetTransform(D3DTS_WORLDMATRIX(i), &m);
      }
      // Blending is switched on only for groups that use more than one matrix; m_adwVertexBlend
      // records the device's state for each monitor.
      if (dwBlend != 0) {
        pDevice->SetRenderState(D3DRS_VERTEXBLEND, dwBlend);
        m_adwVertexBlend[iMonitor] = dwBlend;
      }
      // May rewrite the material's diffuse alpha and set it on the device before the material
      // choice below.
      ApplyAlphaFade(pDevice, f, c, &combination, g);
      // Material and texture are set only when the attribute differs from the previous drawn
      // group, so consecutive groups of one material reuse the device state.
      if (a != dwPreviousAttrib) {
        HRESULT hr = pDevice->SetMaterial(&c->pMaterials[a].MatD3D);
        ApplyEmissiveHighlight(f, c, a);
        if (!m_bRenderWithoutTextures) hr = pDevice->SetTexture(0, c->apTexture[a]);
        dwPreviousAttrib = a;
        if (SUCCEEDED(hr)) pMesh->DrawSubset(g);
      } else {
        pMesh->DrawSubset(g);
      }
      // Blending is turned off after each group so that later draws on this device are not
      // blended.
      if (dwBlend != 0) {
        pDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
        m_adwVertexBlend[iMonitor] = D3DVBF_DISABLE;
      }
    }
    // Covers a blend state that an earlier draw on this monitor left recorded as on when no group
    // here reset it.
    if (m_adwVertexBlend[iMonitor] != D3DVBF_DISABLE) {
      pDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
      m_adwVertexBlend[iMonitor] = D3DVBF_DISABLE;
    }
    return;
  }

  // Any method other than 0 and 4, or method 4 with no loaded effect, draws no skinned meshes.
  if (m_iSkinningMethod != 4 || !m_pEffect) return;
  bool bSoftware = false;
  if (c->bSoftwareVertexProcessing) {
    // A mesh built for software vertex processing is skipped on a device created for hardware
    // vertex processing. Otherwise software processing is turned on for its draws and turned off
    // again at the end.
    if (m_dwBehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING) return;
    pDevice->SetSoftwareVertexProcessing(TRUE);
    bSoftware = true;
  }
  for (DWORD g = 0; g < c->nAttributeGroups; ++g) {
    const D3DXBONECOMBINATION& combination = aCombinations[g];
    const DWORD a = combination.AttribId;
    if (a >= c->NumMaterials || c->pMaterials[a].MatD3D.Diffuse.a == 0.0f) continue;
    // Effect frames with size 0 are not drawn at all.
    if (f->iEffectKind != 0 && f->fEffectSize == 0.0f) continue;
    // The palette must be filled before SetEffectParameters, which uploads m_pBoneMatrices.
    FillPalette(c, combination, c->nPaletteEntries);
    SetEffectParameters(pDevice, c, f, combination, m_apDefaultTexture[iMonitor]);
    // Effect frames are drawn only on monitor 0, although their parameters are still set on the
    // other monitors.
    if (f->iEffectKind == 0 || iMonitor == 0) {
      UINT nPasses = 0;
      // With D3DXFX_DONOTSAVESTATE the effect does not restore device state, so the shaders are
      // cleared by hand below.
      m_pEffect->Begin(&nPasses, D3DXFX_DONOTSAVESTATE);
      for (UINT i = 0; i < nPasses; ++i) {
        m_pEffect->BeginPass(i);
        pMesh->DrawSubset(g);
        m_pEffect->EndPass();
      }
      m_pEffect->End();
    }
    pDevice->SetVertexShader(nullptr);
    pDevice->SetPixelShader(nullptr);
  }
  if (bSoftware) pDevice->SetSoftwareVertexProcessing(FALSE);
}

// Entry i of m_pBoneMatrices becomes the offset times the bone's combined matrix times the view
// matrix, for the bone in slot i of the combination; with no view matrix the palette stays in
// world space.
void CXfileEntity::FillPalette(SMeshContainer* c, const D3DXBONECOMBINATION& combination, DWORD nIds) {
  const DWORD nBones = c->pSkinInfo->GetNumBones();
  D3DXMATRIX mView;
  if (m_pViewMatrix)
    mView = *m_pViewMatrix;
  else
    D3DXMatrixIdentity(&mView);
  // Filling stops at the allocated size, and slots with no bone or an unbound bone keep their
  // previous matrix.
  for (DWORD i = 0; i < nIds && i < m_nMaxBoneMatrices; ++i) {
    const DWORD b = combination.BoneId[i];
    if (b == UINT_MAX || b >= nBones || !c->apBoneMatrix[b]) continue;
    D3DXMATRIX m;
    D3DXMatrixMultiply(&m, &c->aBoneOffset[b], c->apBoneMatrix[b]);
    D3DXMatrixMultiply(&m_pBoneMatrices[i], &m, &mView);
  }
}

// Uploads the palette, the material, the highlight, the textures, the time and the effect sizes
// for one bone combination, then selects the technique; the caller runs the passes.
void CXfileEntity::SetEffectParameters(IDirect3DDevice9* pDevice, SMeshContainer* c, SMeshFrame* f,
                                       const D3DXBONECOMBINATION& combination,
                                       IDirect3DTexture9* pDefaultTexture) {
  const DWORD a = combination.AttribId;
  // Only as many matrices as the palette holds and as were allocated are sent.
  m_pEffect->SetMatrixArray("g_mBoneMatrices", m_pBoneMatrices,
                            std::min<DWORD>(c->nPaletteEntries, m_nMaxBoneMatrices));
  // The fade is applied first, so the diffuse alpha read below is already the faded one.
  ApplyAlphaFade(pDevice, f, c, &combination, 0);
  const D3DMATERIAL9& m = c->pMaterials[a].MatD3D;
  const D3DXVECTOR4 vSpecular = Vector(m.Specular), vDiffuse = Vector(m.Diffuse),
                    vEmissive = Vector(m.Emissive);
  m_pEffect->SetVector("g_vMaterialSpecular", &vSpecular);
  m_pEffect->SetVector("g_vMaterialDiffuse", &vDiffuse);
  m_pEffect->SetVector("g_vMaterialEmissive", &vEmissive);
  m_pEffect->SetInt("g_iMaterialSpecularPower", int(m.Power));
  m_pEffect->SetBool("g_bSelfIlluminating", f->iSelfIllumination == 1);
  // Adds press to hover-or-request: pressed while hovered gives 2, either one alone gives 1, and
  // neither gives 0.
  m_pEffect->SetInt("g_iUVObjGlowed_onMouseEvent",
                    (f->bGlowDown ? 1 : 0) + ((f->bGlowOver || f->bGlowRequest) ? 1 : 0));
  // The request is used once and then cleared.
  f->bGlowRequest = false;
  m_pEffect->SetTexture("g_tFireFlame", m_pFireFlameTexture);
  m_pEffect->SetTexture("g_tFireNoise", m_pFireNoiseTexture);
  m_pEffect->SetTexture("g_tSprinkler", m_pSprinklerTexture);
  m_pEffect->SetTexture("g_tIndValveStream", m_pIndValveStreamTexture);
  // Wraps the total time into 0 to 10, so 23.4 becomes 3.4.
  m_pEffect->SetFloat("g_fTicks", float(std::fmod(m_dTotalTime, 10.0)));
  const D3DXMATRIX& mOffset = c->aBoneOffset[0];
  // The joint position comes from the translation row of the first bone's offset matrix, scaled by
  // 10 with y negated.
  const D3DXVECTOR4 vJoint(mOffset._41 * 10.0f, -mOffset._42 * 10.0f, mOffset._43 * 10.0f,
                           mOffset._44 * 10.0f);
  m_pEffect->SetVector("g_vJointPosition", &vJoint);
  m_pEffect->SetFloat("g_iEffectSize", f->fEffectSize);
  m_pEffect->SetFloat("g_iNoiseSize", f->fNoiseSize);
  m_pEffect->SetFloat("g_fColor1Strength", f->fColor1Strength);
  m_pEffect->SetFloat("g_fColor2Strength", f->fColor2Strength);
  m_pEffect->SetFloat("g_fFogStrength", m_fFogStrength);
  // Falls back to the monitor's default texture when the material has none.
  pDevice->SetTexture(0, c->apTexture[a] ? c->apTexture[a] : pDefaultTexture);
  // Influences minus one, so 4 influences give 3.
  m_pEffect->SetInt("g_iCurNumBones", int(c->nMaxInfluences) - 1);
  const int iKind = f->iEffectKind;
  // A kind outside 0 to EFFECT_KIND_COUNT-1 falls back to technique 0.
  m_pEffect->SetTechnique(m_ahTechnique[(iKind >= 0 && iKind < EFFECT_KIND_COUNT) ? iKind : 0]);
}

// Draws one attribute group of a fixed-function-blended mesh through the effect on monitor 0's
// device.
void CXfileEntity::SetSubsetEffectParameters(SMeshContainer* c, SMeshFrame* f, DWORD g) {
  if (!m_pEffect || !m_apDevice[0]) return;
  IDirect3DDevice9* pDevice = m_apDevice[0];
  bool bSoftware = false;
  if (c->bSoftwareVertexProcessing) {
    if (m_dwBehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING) return;
    pDevice->SetSoftwareVertexProcessing(TRUE);
    bSoftware = true;
  }
  // DrawMeshContainer checks pBoneCombinations before it calls this method.
  const D3DXBONECOMBINATION& combination =
      static_cast<const D3DXBONECOMBINATION*>(c->pBoneCombinations->GetBufferPointer())[g];
  // A blended mesh's combination lists nMaxInfluences bones, fewer than the palette may hold.
  FillPalette(c, combination, std::min(c->nPaletteEntries, c->nMaxInfluences));
  SetEffectParameters(pDevice, c, f, combination, m_apDefaultTexture[0]);
  UINT nPasses = 0;
  // Flag 0 lets the effect save and restore device state around its passes, unlike the flag used
  // in DrawMeshContainer.
  m_pEffect->Begin(&nPasses, 0);
  for (UINT i = 0; i < nPasses; ++i) {
    m_pEffect->BeginPass(i);
    c->MeshData.pMesh->DrawSubset(g);
    m_pEffect->EndPass();
  }
  m_pEffect->End();
  pDevice->SetVertexShader(nullptr);
  pDevice->SetPixelShader(nullptr);
  if (bSoftware) pDevice->SetSoftwareVertexProcessing(FALSE);
}

// Writes the frame's fade into the material's diffuse alpha, and sets the material again only when
// that alpha changes.
void CXfileEntity::ApplyAlphaFade(IDirect3DDevice9* pDevice, SMeshFrame* f, SMeshContainer* c,
                                  const D3DXBONECOMBINATION* pCombination, DWORD) {
  if (!pCombination || pCombination->AttribId >= c->NumMaterials) return;
  D3DMATERIAL9& m = c->pMaterials[pCombination->AttribId].MatD3D;
  // -1 means no fade, and a fully transparent material is left alone, so the draw loops keep
  // skipping it.
  if (f->iFadeAlpha == -1 || m.Diffuse.a == 0.0f) return;
  // Never exactly 0, so that a faded subset keeps being drawn.
  const float fTarget = float(255 - f->iFadeAlpha) / 255.0f + (f->iFadeAlpha != 0 ? 0.0001f : 0.0f);
  if (m.Diffuse.a != fTarget) {
    m.Diffuse.a = fTarget;
    pDevice->SetMaterial(&m);
  }
}

// Glow states override self-illumination within one call. bEmissiveSet records that a glow colour
// was written, so the colour is cleared to black once when the glow ends.
void CXfileEntity::ApplyEmissiveHighlight(SMeshFrame* f, SMeshContainer* c, DWORD dwMaterial) {
  if (dwMaterial >= c->NumMaterials) return;
  D3DCOLORVALUE& e = c->pMaterials[dwMaterial].MatD3D.Emissive;
  // Self-illumination 1 makes the material fully emissive white, and 2 makes it black.
  if (f->iSelfIllumination == 1) e = {1, 1, 1, 1};
  if (f->iSelfIllumination == 2) e = {0, 0, 0, 1};
  if ((f->bGlowOver && !f->bGlowDown) || f->bGlowRequest) {
    e = {0.2f, 0.2f, 0.2f, 1};
    f->bEmissiveSet = true;
    f->bGlowRequest = false;
  } else if (f->bGlowDown) {
    e = {0.5f, 0.5f, 0.5f, 1};
    f->bEmissiveSet = true;
  } else if (f->bEmissiveSet) {
    e = {0, 0, 0, 1};
    f->bEmissiveSet = false;
  }
}
