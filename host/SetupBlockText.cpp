// SetupBlockText: writing and reading the text of one block of the shared value table.
#include "host/SetupBlockText.h"

#include <charconv>
#include <cstdlib>

#include "shared/CSharedValue.h"

std::string FormatSharedValueBlock(const CSharedValue* pBlock) {
  std::string sText;
  sText.reserve(SHARED_VALUES_PER_BLOCK * 4);
  char acValue[32];
  for (int k = 0; k < SHARED_VALUES_PER_BLOCK; ++k) {
    // The shortest text that reads back exactly: a save and a load give every slot back.
    const std::to_chars_result result = std::to_chars(acValue, acValue + sizeof acValue, pBlock[k].Get());
    sText.append(acValue, result.ptr);
    sText += ';';
  }
  return sText;
}

void ApplySharedValueBlock(const std::string& sText, CSharedValue* pBlock) {
  if (sText.empty()) return;
  size_t iStart = 0;
  for (int k = 0; k < SHARED_VALUES_PER_BLOCK; ++k) {
    const size_t iEnd = sText.find(';', iStart);
    const std::string sPiece =
        sText.substr(iStart, iEnd == std::string::npos ? std::string::npos : iEnd - iStart);
    const double dValue = std::strtod(sPiece.c_str(), nullptr);
    if (dValue != 0.0) pBlock[k].Set(dValue);
    if (iEnd == std::string::npos) break;
    iStart = iEnd + 1;
  }
}
