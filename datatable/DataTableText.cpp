// DataTableText: small text helpers of the state table (placeholders, fields, fixed buffers).
#include "datatable/DataTableText.h"

#include <cstring>

namespace DataTableText {

// Walks the form once: a "%" followed by a digit from 1 to 9 names an argument, and a placeholder
// with no argument is copied literally. Example: "%1 of %2" with {"a","b"} gives "a of b", "%3"
// with two arguments stays "%3", and "%10" gives "a0".
std::string Format(const std::string& sForm, std::initializer_list<std::string> args) {
  const std::vector<std::string> values(args);
  std::string sResult;
  for (size_t i = 0; i < sForm.size(); ++i) {
    if (sForm[i] == '%' && i + 1 < sForm.size() && sForm[i + 1] >= '1' && sForm[i + 1] <= '9') {
      const size_t index = static_cast<size_t>(sForm[i + 1] - '1');
      if (index < values.size()) {
        sResult += values[index];
        ++i;
        continue;
      }
    }
    sResult += sForm[i];
  }
  return sResult;
}

// An empty text gives one empty part, and a trailing separator gives a trailing empty part: "a;"
// gives "a" and "".
std::vector<std::string> Split(const std::string& sText, char cSeparator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = sText.find(cSeparator, start);
    if (end == std::string::npos) {
      parts.push_back(sText.substr(start));
      return parts;
    }
    parts.push_back(sText.substr(start, end - start));
    start = end + 1;
  }
}

// The whole buffer past the text is zeroed. Example: iSize 4 and "abcdef" give "abc" and one NUL.
void CopyText(char* pBuffer, size_t iSize, const std::string& sText) {
  if (!pBuffer || iSize == 0) return;
  const size_t n = sText.size() < iSize - 1 ? sText.size() : iSize - 1;
  std::memcpy(pBuffer, sText.data(), n);
  std::memset(pBuffer + n, 0, iSize - n);
}

// Only the first backslash counts: "A\B\C" gives "B\C".
std::string SetupKeyOfPath(const char* szPath) {
  const std::string sPath = OrEmpty(szPath);
  const size_t i = sPath.find('\\');
  return i == std::string::npos ? sPath : sPath.substr(i + 1);
}

}  // namespace DataTableText
