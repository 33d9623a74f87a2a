// CCreatorBase, CCreator: the creators through which the host builds a plug-in's module by name.
#pragma once

#include <new>

struct CSimModuleHostData;

// The creator a plug-in enters into the host's factory. The seven texts are, in order: the
// serializable name, the plug-in file name, the module directory, the 2D engine file name, the
// description file name, a text no module uses, and the 2D engine directory.
template <class TBase>
class CCreatorBase {
 public:
  virtual ~CCreatorBase() = default;
  virtual TBase* Create(int iModuleNo, const char* szText1, const char* szText2, const char* szText3,
                        const char* szText4, const char* szText5, const char* szText6, const char* szText7,
                        int i_gDT_ID, CSimModuleHostData* pHostData) = 0;
};

// Builds a TDerived with the texts 1 to 5 and 7 (the sixth is not passed on); the module's own
// constructor runs its Init with the host data. Null when the module cannot be built; nothing
// thrown while building it leaves the creator.
template <class TDerived, class TBase>
class CCreator : public CCreatorBase<TBase> {
 public:
  ~CCreator() override = default;
  TBase* Create(int iModuleNo, const char* szText1, const char* szText2, const char* szText3,
                const char* szText4, const char* szText5, const char* /*szText6*/, const char* szText7,
                int i_gDT_ID, CSimModuleHostData* pHostData) override {
    try {
      return new TDerived(iModuleNo, szText1, szText2, szText3, szText4, szText5, szText7, i_gDT_ID,
                          pHostData);
    } catch (...) {
      return nullptr;
    }
  }
};
