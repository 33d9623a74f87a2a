// WalkFrames: visits a frame, its siblings and all their descendants in the scene objects' search order.
#pragma once

#include <vector>

#include "scene/CMeshHeirarchy.h"

// The order is that of a recursion that visits a frame, then the subtree of its next sibling,
// then the subtree of its first child: the frame and its siblings in order, then the children's
// subtrees from the last sibling back to the first. Where a later match wins, this order decides.
// Sibling chains are walked in a loop, so long chains do not deepen the recursion.
template <typename F>
void WalkFrames(D3DXFRAME* pFrame, F&& visit) {
  std::vector<D3DXFRAME*> aChain;
  for (D3DXFRAME* p = pFrame; p; p = p->pFrameSibling) {
    visit(static_cast<SMeshFrame*>(p));
    aChain.push_back(p);
  }
  for (auto it = aChain.rbegin(); it != aChain.rend(); ++it)
    if ((*it)->pFrameFirstChild) WalkFrames((*it)->pFrameFirstChild, visit);
}
