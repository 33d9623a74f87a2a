// The module's read-outs as drawn: their texts and rectangles.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shared/CSimModuleHostData.h"
#include "scene/CStringGajger.h"
#include "simmodule/CVostrel_Module.h"

TEST(ReadoutText, ValueWithItsDecimalsTheUnitAndALineBreak) {
  struct Row {
    double dValue;
    int iPrecision;
    const char* szUnit;
    const char* szText;
  } rows[] = {
      {3.14159, 2, "bar", "3.14 bar\n"},
      {3.14159, 0, "bar", "3 bar\n"},
      {-0.5, 1, "", "-0.5 \n"},
      {2.0, 4, "C", "2.0000 C\n"},
      {2.0, 5, "C", ""},
      {2.0, -1, "C", ""},
  };
  for (const Row& row : rows) {
    char szText[260];
    FormatReadoutText(szText, sizeof szText, row.dValue, row.iPrecision, row.szUnit);
    EXPECT_STREQ(szText, row.szText) << row.iPrecision;
  }
}

TEST(ReadoutText, ModuleDrawsItsVisibleReadOutsScaledAtTheirPlaces) {
  CSimModuleHostData data;
  std::unique_ptr<CVostrel_Module> pModule(
      new CVostrel_Module(0, "Halcora_KRV", "Plug.smd", "", "", "", "", 0, &data));
  pModule->m_pStringGajger[0]->m_fCurrValue = 21.25;
  pModule->m_pStringGajger[0]->m_fScale = 2.0;
  pModule->m_pStringGajger[1]->m_iScreenX = -1;  // hidden
  pModule->m_pStringGajger[2]->m_bHideUnlessAll = true;
  delete pModule->m_pStringGajger[3];
  pModule->m_pStringGajger[3] = nullptr;

  SReadoutText aTexts[VOSTREL_READOUT_COUNT];
  ASSERT_EQ(pModule->CollectReadoutTexts(10, 20, false, aTexts), 3);
  EXPECT_STREQ(aTexts[0].szText, "42.5 \n");
  EXPECT_EQ(aTexts[0].rc.left, 597);
  EXPECT_EQ(aTexts[0].rc.top, 176);
  EXPECT_EQ(aTexts[0].rc.right, 697);
  EXPECT_EQ(aTexts[0].rc.bottom, 204);
  EXPECT_EQ(aTexts[1].rc.left, 10 + 1113);  // read-out 4
  EXPECT_STREQ(aTexts[1].szText, "0.0 \n");

  // With bAll the read-outs marked to hide are drawn too.
  ASSERT_EQ(pModule->CollectReadoutTexts(0, 0, true, aTexts), 4);
  EXPECT_EQ(aTexts[1].rc.left, 1010);
  pModule->RenderText(nullptr, 0, 0, true);
}
