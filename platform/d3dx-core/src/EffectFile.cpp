// Effect files: GLSL sections of techniques, passes and parameter declarations (see D3DXEffect.h).
#include "d3dx-core/EffectFile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace TolvekPlatform {

namespace {

// Returns an uppercased copy, so render-state names and values in a pass line match in any case
// ("srcalpha" finds SRCALPHA). The cast to unsigned char keeps std::toupper defined for bytes
// above 127.
std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Looks the key up case-insensitively in a fixed table of supported render states. On a miss, e is
// left untouched and the pass parser reports an unknown render state.
bool RenderState(const std::string& sName, D3DRENDERSTATETYPE& e) {
  static const std::map<std::string, D3DRENDERSTATETYPE> states = {
      {"ZENABLE", D3DRS_ZENABLE},
      {"ZWRITEENABLE", D3DRS_ZWRITEENABLE},
      {"ZFUNC", D3DRS_ZFUNC},
      {"ALPHABLENDENABLE", D3DRS_ALPHABLENDENABLE},
      {"SRCBLEND", D3DRS_SRCBLEND},
      {"DESTBLEND", D3DRS_DESTBLEND},
      {"BLENDOP", D3DRS_BLENDOP},
      {"CULLMODE", D3DRS_CULLMODE},
      {"ALPHATESTENABLE", D3DRS_ALPHATESTENABLE},
      {"ALPHAREF", D3DRS_ALPHAREF},
      {"ALPHAFUNC", D3DRS_ALPHAFUNC},
      {"FILLMODE", D3DRS_FILLMODE},
      {"COLORWRITEENABLE", D3DRS_COLORWRITEENABLE},
  };
  auto it = states.find(Upper(sName));
  if (it == states.end()) return false;
  e = it->second;
  return true;
}

// All symbolic names sit in one table whatever state they belong to, so any name is accepted for
// any state (CULLMODE=SRCALPHA parses). When no name matches, the text is read as a number with
// base 0: "15", "0xF" and "017" all give 15.
bool StateValue(const std::string& sValue, DWORD& dw) {
  static const std::map<std::string, DWORD> values = {
      {"TRUE", 1},
      {"FALSE", 0},
      {"ZERO", D3DBLEND_ZERO},
      {"ONE", D3DBLEND_ONE},
      {"SRCCOLOR", D3DBLEND_SRCCOLOR},
      {"INVSRCCOLOR", D3DBLEND_INVSRCCOLOR},
      {"SRCALPHA", D3DBLEND_SRCALPHA},
      {"INVSRCALPHA", D3DBLEND_INVSRCALPHA},
      {"DESTALPHA", D3DBLEND_DESTALPHA},
      {"INVDESTALPHA", D3DBLEND_INVDESTALPHA},
      {"DESTCOLOR", D3DBLEND_DESTCOLOR},
      {"INVDESTCOLOR", D3DBLEND_INVDESTCOLOR},
      {"NONE", D3DCULL_NONE},
      {"CW", D3DCULL_CW},
      {"CCW", D3DCULL_CCW},
      {"NEVER", D3DCMP_NEVER},
      {"LESS", D3DCMP_LESS},
      {"EQUAL", D3DCMP_EQUAL},
      {"LESSEQUAL", D3DCMP_LESSEQUAL},
      {"GREATER", D3DCMP_GREATER},
      {"NOTEQUAL", D3DCMP_NOTEQUAL},
      {"GREATEREQUAL", D3DCMP_GREATEREQUAL},
      {"ALWAYS", D3DCMP_ALWAYS},
      {"ADD", D3DBLENDOP_ADD},
      {"SUBTRACT", D3DBLENDOP_SUBTRACT},
      {"REVSUBTRACT", D3DBLENDOP_REVSUBTRACT},
      {"MIN", D3DBLENDOP_MIN},
      {"MAX", D3DBLENDOP_MAX},
      {"SOLID", D3DFILL_SOLID},
      {"WIREFRAME", D3DFILL_WIREFRAME},
  };
  auto it = values.find(Upper(sValue));
  if (it != values.end()) {
    dw = it->second;
    return true;
  }
  char* pEnd = nullptr;
  const unsigned long ul = std::strtoul(sValue.c_str(), &pEnd, 0);
  // Rejects an empty value and any value with characters after the number, such as "15px".
  if (sValue.empty() || *pEnd) return false;
  dw = DWORD(ul);
  return true;
}

// Identifier characters, used to find word boundaries around "uniform" and to read type and name
// words.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Longest uniform array a program may declare: far beyond what a device holds, and small enough
// that its values fit in memory.
const long kMaxArrayElements = 65536;

// One declaration "uniform <type> <name> [ '[' <count> ']' ] ;" starting at i (at "uniform"), read
// without recursion or backtracking over the text. False when the text there is no declaration.
bool ReadDeclaration(const std::string& s, size_t i, SEffectParameterDecl& decl, size_t& nEnd) {
  // Skips whitespace and reports whether any was skipped. Places where whitespace is required use
  // that result.
  auto Blanks = [&](size_t& k) {
    const size_t nStart = k;
    while (k < s.size() && IsBlank(s[k])) ++k;
    return k > nStart;
  };
  // Reads a run of identifier characters into sWord. It fails on an empty run, such as when the
  // next character is punctuation.
  auto Word = [&](size_t& k, std::string& sWord) {
    const size_t nStart = k;
    while (k < s.size() && IsWordChar(s[k])) ++k;
    sWord.assign(s, nStart, k - nStart);
    return k > nStart;
  };
  // The caller found "uniform" with find, so these seven characters are known to be there.
  size_t k = i + 7;  // "uniform"
  // Reads exactly two words, type then name. "uniform highp vec4 c;" takes "vec4" as the name,
  // meets 'c' where '[' or ';' is expected, and is not read. "uniform vec4 a, b;" also fails at
  // the comma.
  if (!Blanks(k) || !Word(k, decl.sType) || !Blanks(k) || !Word(k, decl.sName)) return false;
  Blanks(k);
  decl.nArray = 1;
  if (k < s.size() && s[k] == '[') {
    ++k;
    Blanks(k);
    const size_t nDigits = k;
    long lCount = 0;
    while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) {
      // Clamping at one past the limit keeps a long digit run from overflowing while still letting
      // the caller see the count is too large: "[99999999999]" ends as 65537.
      lCount = std::min(lCount * 10 + (s[k] - '0'), kMaxArrayElements + 1);
      ++k;
    }
    // Empty brackets "[]" are not a declaration.
    if (k == nDigits) return false;
    Blanks(k);
    if (k >= s.size() || s[k] != ']') return false;
    ++k;
    Blanks(k);
    // "[0]" passes here and gives an array of zero elements.
    decl.nArray = int(lCount);
  }
  if (k >= s.size() || s[k] != ';') return false;
  nEnd = k + 1;
  return true;
}

// Adds the uniform declarations of a program's source that are not known yet, in their order.
// False when one declares an array too long to hold.
bool CollectParameters(const std::string& sSource, std::vector<SEffectParameterDecl>& aParameters,
                       std::string& sError) {
  size_t i = 0;
  // Every occurrence of the word is tried, including ones inside comments, so a commented-out
  // declaration is still collected.
  while ((i = sSource.find("uniform", i)) != std::string::npos) {
    SEffectParameterDecl decl;
    size_t nEnd = 0;
    // A preceding identifier character means the match is the tail of a longer word such as
    // "myuniform". Stepping one character lets the search continue past a failed match.
    if ((i > 0 && IsWordChar(sSource[i - 1])) || !ReadDeclaration(sSource, i, decl, nEnd)) {
      ++i;
      continue;
    }
    // Resumes after the semicolon, so the next search starts beyond this declaration.
    i = nEnd;
    if (decl.nArray > kMaxArrayElements) {
      sError = "parameter '" + decl.sName + "' is an array of more than " +
               std::to_string(kMaxArrayElements) + " elements";
      return false;
    }
    // Duplicates are matched by name alone. The first declaration seen keeps its type and array
    // size, so a name declared in both the common section and a program is recorded once.
    bool bKnown = false;
    for (const SEffectParameterDecl& p : aParameters) bKnown = bKnown || p.sName == decl.sName;
    if (!bKnown) aParameters.push_back(decl);
  }
  return true;
}

}  // namespace

// Lines starting with '@' open a section; all other lines go to the current section's body. After
// the whole text is read, the techniques and the program references of their passes are checked.
// Then parameters are gathered from the common section, the vertex programs and the fragment
// programs, in that order.
bool ParseEffectFile(const std::string& sText, SEffectFile& file, std::string& sError) {
  // Clears any earlier content, so the result comes from this text alone; on failure it holds
  // whatever was parsed before the error.
  file = SEffectFile();
  std::istringstream in(sText);
  std::string sLine;
  int iLine = 0;
  // A null pointer drops lines, which happens before the first section and after any technique or
  // pass line.
  std::string* pBody = nullptr;  // the section whose lines are being read
  auto Fail = [&](const std::string& sReason) {
    sError = iLine ? "line " + std::to_string(iLine) + ": " + sReason : sReason;
    return false;
  };
  while (std::getline(in, sLine)) {
    ++iLine;
    // Strips the CR of CRLF text, so '@' headers and section bodies read the same as with LF
    // endings.
    if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
    if (sLine.empty() || sLine[0] != '@') {
      // Blank lines are kept, so the body's line count stays aligned with the #line mark.
      if (pBody) *pBody += sLine + "\n";
      continue;
    }
    std::istringstream words(sLine.substr(1));
    std::string sKind, sName;
    words >> sKind >> sName;
    const std::string sLineMark = "#line " + std::to_string(iLine + 1) + "\n";
    if (sKind == "common") {
      // Repeated @common sections append to one body, each with its own #line mark.
      pBody = &file.sCommon;
      *pBody += sLineMark;
    } else if (sKind == "vertex" || sKind == "fragment") {
      if (sName.empty()) return Fail("a program needs a name");
      auto& programs = sKind == "vertex" ? file.vertexPrograms : file.fragmentPrograms;
      // Checked before operator[], which would otherwise create the entry.
      if (programs.count(sName)) return Fail("program '" + sName + "' is defined twice");
      pBody = &programs[sName];
      *pBody = sLineMark;
    } else if (sKind == "technique") {
      if (sName.empty()) return Fail("a technique needs a name");
      // Technique names are not checked for duplicates.
      file.aTechniques.push_back({sName, {}});
      pBody = nullptr;
    } else if (sKind == "pass") {
      // A pass joins the most recently opened technique.
      if (file.aTechniques.empty()) return Fail("pass outside a technique");
      SEffectPassDecl pass;
      pass.sName = sName;
      std::string sWord;
      // Words are split on whitespace, so "ZENABLE = TRUE" fails on "ZENABLE" having no '='. The
      // keys "vertex" and "fragment" are case-sensitive, unlike render-state keys.
      while (words >> sWord) {
        const size_t nEq = sWord.find('=');
        if (nEq == std::string::npos) return Fail("'" + sWord + "' is not name=value");
        const std::string sKey = sWord.substr(0, nEq), sValue = sWord.substr(nEq + 1);
        if (sKey == "vertex") {
          pass.sVertex = sValue;
        } else if (sKey == "fragment") {
          pass.sFragment = sValue;
        } else {
          D3DRENDERSTATETYPE eState;
          DWORD dwValue;
          if (!RenderState(sKey, eState)) return Fail("unknown render state '" + sKey + "'");
          if (!StateValue(sValue, dwValue)) return Fail("unknown value '" + sValue + "' of " + sKey);
          // States keep their written order, and a repeated state is stored twice.
          pass.aStates.emplace_back(eState, dwValue);
        }
      }
      if (pass.sVertex.empty() || pass.sFragment.empty()) return Fail("a pass needs vertex= and fragment=");
      file.aTechniques.back().aPasses.push_back(pass);
      pBody = nullptr;
    } else {
      return Fail("unknown section '@" + sKind + "'");
    }
  }
  // Later failures are whole-file checks and carry no line number.
  iLine = 0;
  if (file.aTechniques.empty()) return Fail("the file has no technique");
  // Checked only after the loop, so a pass may name a program defined further down the file.
  for (const SEffectTechniqueDecl& t : file.aTechniques) {
    if (t.aPasses.empty()) return Fail("technique '" + t.sName + "' has no pass");
    for (const SEffectPassDecl& p : t.aPasses) {
      if (!file.vertexPrograms.count(p.sVertex)) return Fail("no vertex program '" + p.sVertex + "'");
      if (!file.fragmentPrograms.count(p.sFragment)) return Fail("no fragment program '" + p.sFragment + "'");
    }
  }
  // CollectParameters writes its own message on failure.
  if (!CollectParameters(file.sCommon, file.aParameters, sError)) return false;
  for (const auto& p : file.vertexPrograms)
    if (!CollectParameters(p.second, file.aParameters, sError)) return false;
  for (const auto& p : file.fragmentPrograms)
    if (!CollectParameters(p.second, file.aParameters, sError)) return false;
  return true;
}

}  // namespace TolvekPlatform
