// FormatScreenText: a console text box's value as text, by a checked printf format or an item of a list.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "scene/CERCScreen.h"

namespace {

// The conversions of a printf format: the letter of each (after flags, width, precision and
// length), or '?' for one that could read another argument or write ("*" widths, "%n",
// positional "$", an unfinished conversion). "%%" is not a conversion.
std::vector<char> Conversions(const std::string& sFormat) {
  std::vector<char> a;
  for (size_t i = 0; i < sFormat.size(); ++i) {
    if (sFormat[i] != '%') continue;
    size_t k = i + 1;
    if (k < sFormat.size() && sFormat[k] == '%') {
      i = k;
      continue;
    }
    while (k < sFormat.size() && std::strchr("-+ #0", sFormat[k])) ++k;
    while (k < sFormat.size() && std::isdigit(static_cast<unsigned char>(sFormat[k]))) ++k;
    if (k < sFormat.size() && sFormat[k] == '.') {
      ++k;
      while (k < sFormat.size() && std::isdigit(static_cast<unsigned char>(sFormat[k]))) ++k;
    }
    // "l" is harmless before a floating-point conversion only ("%ls" would read a wide text);
    // "L" asks for a long double, which is not what is passed.
    char cLength = 0;
    if (k < sFormat.size() && (sFormat[k] == 'l' || sFormat[k] == 'L')) cLength = sFormat[k++];
    char c = k < sFormat.size() ? sFormat[k] : '?';
    if (cLength == 'L' || (cLength == 'l' && c == 's') || !std::strchr("fFeEgGaAs", c)) c = '?';
    a.push_back(c);
    i = k;
  }
  return a;
}

// At most one conversion, of the kind the argument is; a plain text (no conversion) prints as
// it stands.
bool OneNumber(const std::string& sFormat) {
  const std::vector<char> a = Conversions(sFormat);
  return a.empty() || (a.size() == 1 && a[0] != 's' && a[0] != '?');
}

bool OneText(const std::string& sFormat) {
  const std::vector<char> a = Conversions(sFormat);
  return a.empty() || (a.size() == 1 && a[0] == 's');
}

}  // namespace

bool FormatScreenText(const char* szFormat, double dValue, double fScale, std::string& sText) {
  const std::string sFormat = szFormat ? szFormat : "";
  char szOut[4096];
  sText.clear();
  if (sFormat.compare(0, 2, "%s") == 0) {
    // List mode: "template;item0;item1;...", empty pieces skipped.
    std::vector<std::string> aPieces;
    size_t iStart = 0;
    while (iStart <= sFormat.size()) {
      const size_t iEnd = std::min(sFormat.find(';', iStart), sFormat.size());
      if (iEnd > iStart) aPieces.push_back(sFormat.substr(iStart, iEnd - iStart));
      iStart = iEnd + 1;
    }
    const std::string& sTemplate = aPieces.front();
    if (!OneText(sTemplate)) {
      sText = sFormat;
      return false;
    }
    const double dItem = std::trunc(dValue);
    const std::string* pItem = nullptr;
    if (dItem == -1.0)
      pItem = &sTemplate;
    else if (dItem >= 0.0 && dItem < double(aPieces.size() - 1))
      pItem = &aPieces[size_t(dItem) + 1];
    if (pItem) {
      std::snprintf(szOut, sizeof(szOut), sTemplate.c_str(), pItem->c_str());
      sText = szOut;
    }
    return true;
  }
  if (!OneNumber(sFormat)) {
    sText = sFormat;
    return false;
  }
  std::snprintf(szOut, sizeof(szOut), sFormat.c_str(), dValue * fScale);
  sText = szOut;
  return true;
}
