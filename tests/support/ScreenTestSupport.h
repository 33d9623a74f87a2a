// Console-screen test helpers: fixture pictures (palette, panels, fonts), a state table of values, texel
// reads.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/D3D9Texture.h"
#include "shared/CQtDataTable_Interface.h"

// Colours of the fixture pictures (0xRRGGBB).
uint32_t PaletteCellColour(int iColumn, int iRow);
uint32_t PanelColour(int x, int y);
// A font texel: the cell column and row over the whole picture in red and green.
uint32_t FontColour(int x, int y, int iCellW, int iCellH);

// Writes the palette "GFX_Common/ERCScreen_Palette.dds" (64 x 64, cells of 4 x 4 in
// PaletteCellColour) under sDir, a panel picture of w x h in PanelColour, a font picture of 512
// x 1024 in FontColour, and a picture of w x h filled with one colour.
void WriteScreenPalette(const std::string& sDir);
void WritePanelPicture(const std::string& sPath, int w, int h);
void WriteFontPicture(const std::string& sPath, int iCellW, int iCellH);
void WriteFilledPicture(const std::string& sPath, int w, int h, uint32_t uColour);

// The colour (0xRRGGBB) of texel (x, y) of level 0.
uint32_t TexelOf(IDirect3DTexture9* pTexture, int x, int y);
// Level 0 as bytes, to compare a texture before and after.
std::vector<uint8_t> TexelsOf(IDirect3DTexture9* pTexture);

// A state table of named values that records what the screens ask of it.
class CScreenStateTable : public CQtDataTable_Interface {
 public:
  using CQtDataTable_Interface::GP;
  using CQtDataTable_Interface::GS;
  using CQtDataTable_Interface::SP;
  using CQtDataTable_Interface::SS;
  int GetStatesCount() override { return m_iStates; }
  bool Exists(const char* name) override { return m_Values.count(name) != 0; }
  void Set2DButtonPressed(const char* name, bool) override {
    m_asCalls.push_back(std::string("Pressed ") + name);
  }
  void QueueButtonValue(const char* name) override { m_asCalls.push_back(std::string("Queued ") + name); }
  void SS(const char* name, int value, bool, bool, bool, bool) override {
    m_Values[name] = value;
    m_asCalls.push_back("SS " + std::string(name) + " " + std::to_string(value));
  }
  int GS(const char* name) override { return int(Get(name)); }
  void SP(const char* name, double value, bool, bool, bool) override {
    m_Values[name] = value;
    m_asCalls.push_back("SP " + std::string(name));
  }
  double GP(const char* name) override { return Get(name); }
  bool GetSlowBlink() override { return m_bSlowBlink; }
  bool GetFastBlink() override { return m_bFastBlink; }
  bool GetLogEntry(int index, char* text, char* time, int* kind) override;
  int GetLogCount() override { return int(m_aLog.size()); }
  void GetAlarms(SAlarmEntry* alarms) override;

  double Get(const std::string& s) const {
    auto it = m_Values.find(s);
    return it == m_Values.end() ? 0.0 : it->second;
  }
  // The calls since the last Take, then forgets them.
  std::vector<std::string> Take() {
    std::vector<std::string> a;
    a.swap(m_asCalls);
    return a;
  }

  int m_iStates = 10;
  bool m_bSlowBlink = false, m_bFastBlink = false;
  std::map<std::string, double> m_Values;
  std::vector<SAlarmEntry> m_aAlarms;
  std::vector<std::tuple<std::string, std::string, int>> m_aLog;  // text, time, kind
  std::vector<std::string> m_asCalls;
};

// Makes the screens of module 0 use the table (null: no table for any module).
void UseScreenTable(CScreenStateTable* pTable);
