// CMapButtonDescription: a button over the room map or of a navigation group, as configured.
#pragma once

#include <string>

class CMapButtonDescription {
 public:
  // A map button: every argument goes to the member of the same position.
  CMapButtonDescription(const std::string& sMapButtonCommand, const std::string& sBoxView, bool bForray,
                        bool bResetBoxes, int iMapButtonDestX, int iMapButtonDestY, bool bMapButtonEnabled,
                        int iMapButtonWidth, int iMapButtonHeight, int iMapButtonSrcX, int iMapButtonSrcY,
                        bool bDisconectFromGroup)
      : m_sMapButtonCommand(sMapButtonCommand),
        m_sBoxView(sBoxView),
        m_bForray(bForray),
        m_bResetBoxes(bResetBoxes),
        m_iMapButtonDestX(iMapButtonDestX),
        m_iMapButtonDestY(iMapButtonDestY),
        m_bMapButtonEnabled(bMapButtonEnabled),
        m_iMapButtonWidth(iMapButtonWidth),
        m_iMapButtonHeight(iMapButtonHeight),
        m_iMapButtonSrcX(iMapButtonSrcX),
        m_iMapButtonSrcY(iMapButtonSrcY),
        m_bDisconectFromGroup(bDisconectFromGroup) {}

  // A navigation button: a box view to jump to; no command, enabled, every number 0.
  CMapButtonDescription(const std::string& sBoxView, bool bForray, bool bResetBoxes)
      : CMapButtonDescription("", sBoxView, bForray, bResetBoxes, 0, 0, true, 0, 0, 0, 0, false) {}

  std::string m_sMapButtonCommand;  // command text of the button
  std::string m_sBoxView;           // box view the button jumps to
  bool m_bForray;
  bool m_bResetBoxes;
  int m_iMapButtonDestX;  // place on the map relative to its centre, in pixels
  int m_iMapButtonDestY;
  bool m_bMapButtonEnabled;
  int m_iMapButtonWidth;  // size in pixels
  int m_iMapButtonHeight;
  int m_iMapButtonSrcX;  // top left of the button's picture in the button texture
  int m_iMapButtonSrcY;
  bool m_bDisconectFromGroup;
};
