// X-file syntax: header, MSZIP blocks, text and binary tokens, and the tree of data objects.
#include "XFileSyntax.h"

#include <cstdlib>
#include <cstring>

#include <zlib.h>

namespace TolvekPlatform {

namespace {

// Length of the fixed header: "xof ", a version, the format at byte 8 and the float size at byte
// 12.
const size_t kHeaderSize = 16;
// ParseObject recurses once per nesting level, so this bounds both the recursion and Register's
// later walk.
const int kMaxNesting = 200;

// Binary tokens.
enum : uint16_t {
  TOKEN_NAME = 1,
  TOKEN_STRING = 2,
  TOKEN_INTEGER = 3,
  TOKEN_GUID = 5,
  TOKEN_INTEGER_LIST = 6,
  TOKEN_FLOAT_LIST = 7,
  TOKEN_OBRACE = 10,
  TOKEN_CBRACE = 11,
  TOKEN_COMMA = 19,
  TOKEN_SEMICOLON = 20,
  TOKEN_TEMPLATE = 31,
};

// Little-endian reads, independent of host byte order; callers make sure the bytes exist.
uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Error-message form of a text: at most 40 characters, with every byte outside printable ASCII
// shown as '?', plus "..." when the text was cut.
std::string Printable(const std::string& s) {
  std::string r;
  for (unsigned char c : s.substr(0, 40)) r += (c >= 32 && c < 127) ? char(c) : '?';
  return s.size() > 40 ? r + "..." : r;
}

enum class ETok { End, Name, Number, NumberList, String, OBrace, CBrace, Separator, Guid, Template, Other };

struct SToken {
  ETok eKind = ETok::End;
  // Byte offset into the data being tokenized (the decompressed data for compressed files), used
  // for error positions.
  size_t nOffset = 0;
  std::string sText;  // names, strings, and the spelling of text numbers
  double dNumber = 0;
  bool bInteger = false;
  // Points into the tokenizer's buffer and is valid only while that buffer lives; AppendList
  // copies the elements right away.
  const uint8_t* pList = nullptr;  // binary lists
  size_t nCount = 0;
  size_t nElementSize = 0;
  bool bFloatList = false;
};

// Both tokenizers produce the same token kinds, so one parser serves text and binary data. Once
// the data is used up, Next returns End on every call.
class ITokenizer {
 public:
  virtual ~ITokenizer() = default;
  virtual SToken Next() = 0;
};

// Splits text into punctuation, class ids, quoted strings and words, where a word is "template", a
// number or a name.
class CTextTokenizer : public ITokenizer {
 public:
  CTextTokenizer(const CXFileDocument& doc, const uint8_t* pData, size_t nBegin, size_t nSize)
      : m_doc(doc), m_p(pData), m_nPos(nBegin), m_nSize(nSize) {}

  SToken Next() override {
    SkipSpaceAndComments();
    SToken t;
    t.nOffset = m_nPos;
    if (m_nPos >= m_nSize) return t;
    const char c = char(m_p[m_nPos]);
    switch (c) {
      case '{':
        ++m_nPos;
        t.eKind = ETok::OBrace;
        return t;
      case '}':
        ++m_nPos;
        t.eKind = ETok::CBrace;
        return t;
      case ',':
      case ';':
        ++m_nPos;
        t.eKind = ETok::Separator;
        return t;
      case '<': {
        // The class id text is skipped, not kept.
        const size_t nEnd = Find('>');
        if (nEnd == std::string::npos) m_doc.Fail(t.nOffset, "the class id '<' is never closed with '>'");
        m_nPos = nEnd + 1;
        t.eKind = ETok::Guid;
        return t;
      }
      case '"': {
        // Strings have no escapes: the text runs to the next double quote and may span lines.
        const size_t nEnd = Find('"', m_nPos + 1);
        if (nEnd == std::string::npos) m_doc.Fail(t.nOffset, "the string is never closed with '\"'");
        t.sText.assign(reinterpret_cast<const char*>(m_p + m_nPos + 1), nEnd - m_nPos - 1);
        m_nPos = nEnd + 1;
        t.eKind = ETok::String;
        return t;
      }
      case '[':
      case ']':
      case '(':
      case ')':
        ++m_nPos;
        t.eKind = ETok::Other;
        // Brackets occur only in template declarations, which the parser skips.
        t.sText = c;
        return t;
      default:
        break;
    }
    const size_t nStart = m_nPos;
    while (m_nPos < m_nSize && IsWordChar(char(m_p[m_nPos]))) ++m_nPos;
    // A character that is neither handled above nor a word character, such as a stray '>', becomes
    // a one-character Other token.
    if (m_nPos == nStart) {
      ++m_nPos;
      t.eKind = ETok::Other;
      t.sText = c;
      return t;
    }
    t.sText.assign(reinterpret_cast<const char*>(m_p + nStart), m_nPos - nStart);
    if (t.sText == "template") {
      t.eKind = ETok::Template;
    } else if (ParseNumber(t.sText, t.dNumber, t.bInteger)) {
      t.eKind = ETok::Number;
    } else {
      t.eKind = ETok::Name;
    }
    return t;
  }

 private:
  // Separators and brackets end a word, so "1.0;2.0" yields two numbers with a separator between
  // them.
  static bool IsWordChar(char c) {
    return !(c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == '{' ||
             c == '}' || c == ',' || c == ';' || c == '<' || c == '>' || c == '"' || c == '[' || c == ']' ||
             c == '(' || c == ')' || c == '\0');
  }

  // A decimal number; writers that print a broken float ("-1.#IND00", "1.#QNAN0") give 0. Only
  // digits, signs, points and exponents make a number: "nan", "inf" and hexadecimal forms, which
  // strtod would also take, are not numbers of the format.
  static bool ParseNumber(const std::string& s, double& dValue, bool& bInteger) {
    // s is never empty here, since a word has at least one character.
    const char c = s[0];
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.')) return false;
    if (s.find('#') != std::string::npos) {
      dValue = 0;
      bInteger = false;
      return true;
    }
    if (s.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    char* pEnd = nullptr;
    dValue = std::strtod(s.c_str(), &pEnd);
    // A word such as "1-2" or "1e" is not consumed in full by strtod and so becomes a name.
    if (pEnd != s.c_str() + s.size()) return false;
    // "3" is an integer while "3.0" and "3e0" are not, which CValueCursor::Dword relies on.
    bInteger = s.find_first_of(".eE") == std::string::npos;
    return true;
  }

  // Without nFrom, the search starts at the current position; strings pass the position just after
  // the opening quote.
  size_t Find(char c, size_t nFrom = std::string::npos) const {
    for (size_t i = nFrom == std::string::npos ? m_nPos : nFrom; i < m_nSize; ++i) {
      if (char(m_p[i]) == c) return i;
    }
    return std::string::npos;
  }

  // '#' and '//' comments run to the end of the line, and NUL bytes count as space.
  void SkipSpaceAndComments() {
    while (m_nPos < m_nSize) {
      const char c = char(m_p[m_nPos]);
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == '\0') {
        ++m_nPos;
      } else if (c == '#' || (c == '/' && m_nPos + 1 < m_nSize && m_p[m_nPos + 1] == '/')) {
        while (m_nPos < m_nSize && m_p[m_nPos] != '\n') ++m_nPos;
      } else {
        break;
      }
    }
  }

  const CXFileDocument& m_doc;
  const uint8_t* m_p;
  size_t m_nPos;
  size_t m_nSize;
};

// Reads 16-bit little-endian token codes and their payloads. Float list elements are 4 or 8 bytes,
// as the header's float size says.
class CBinaryTokenizer : public ITokenizer {
 public:
  CBinaryTokenizer(const CXFileDocument& doc, const uint8_t* pData, size_t nBegin, size_t nSize,
                   bool bDoubleFloats)
      : m_doc(doc), m_p(pData), m_nPos(nBegin), m_nSize(nSize), m_nFloatSize(bDoubleFloats ? 8 : 4) {}

  SToken Next() override {
    SToken t;
    t.nOffset = m_nPos;
    if (m_nPos >= m_nSize) return t;
    const uint16_t wToken = ReadU16(Take(2, "a token"));
    switch (wToken) {
      case TOKEN_NAME:
      case TOKEN_STRING: {
        const uint32_t nLength = ReadU32(Take(4, "a text length"));
        const uint8_t* pText = Take(nLength, "the text of a name or string");
        // NUL bytes written at the end of a name or string are dropped after the copy.
        t.sText.assign(reinterpret_cast<const char*>(pText), nLength);
        while (!t.sText.empty() && t.sText.back() == '\0') t.sText.pop_back();
        t.eKind = wToken == TOKEN_NAME ? ETok::Name : ETok::String;
        if (wToken == TOKEN_STRING) SkipStringTerminator();
        return t;
      }
      case TOKEN_INTEGER:
        t.eKind = ETok::Number;
        // Integers are unsigned 32-bit values.
        t.dNumber = ReadU32(Take(4, "an integer"));
        t.bInteger = true;
        return t;
      case TOKEN_GUID:
        Take(16, "a class id");
        t.eKind = ETok::Guid;
        return t;
      case TOKEN_INTEGER_LIST:
      case TOKEN_FLOAT_LIST: {
        t.eKind = ETok::NumberList;
        t.bFloatList = wToken == TOKEN_FLOAT_LIST;
        t.nCount = ReadU32(Take(4, "a list length"));
        t.nElementSize = t.bFloatList ? m_nFloatSize : 4;
        // The list's bytes are bounds-checked here but not copied; the token points into the data.
        t.pList = Take(t.nCount * t.nElementSize, "the values of a list");
        return t;
      }
      case TOKEN_OBRACE:
        t.eKind = ETok::OBrace;
        return t;
      case TOKEN_CBRACE:
        t.eKind = ETok::CBrace;
        return t;
      case TOKEN_COMMA:
      case TOKEN_SEMICOLON:
        t.eKind = ETok::Separator;
        return t;
      case TOKEN_TEMPLATE:
        t.eKind = ETok::Template;
        return t;
      default:
        // Punctuation and type words of template declarations.
        if ((wToken >= 12 && wToken <= 18) || (wToken >= 40 && wToken <= 53)) {
          t.eKind = ETok::Other;
          t.sText = "token " + std::to_string(wToken);
          return t;
        }
        m_doc.Fail(t.nOffset, "unknown binary token " + std::to_string(wToken));
    }
  }

 private:
  const uint8_t* Take(size_t nBytes, const char* szWhat) {
    // Written as a subtraction: m_nPos never passes m_nSize, so a huge length cannot wrap around.
    if (nBytes > m_nSize - m_nPos) {
      m_doc.Fail(m_nPos, std::string("the data ends inside ") + szWhat + " (" + std::to_string(nBytes) +
                             " bytes needed, " + std::to_string(m_nSize - m_nPos) + " left)");
    }
    const uint8_t* p = m_p + m_nPos;
    m_nPos += nBytes;
    return p;
  }

  // A string ends with a separator token, written as a word or (as documented) a double word.
  void SkipStringTerminator() {
    // Nothing is consumed unless a separator follows. A zero word after the separator is taken as
    // the second half of a double-word separator.
    if (m_nSize - m_nPos < 2) return;
    const uint16_t wNext = ReadU16(m_p + m_nPos);
    if (wNext != TOKEN_SEMICOLON && wNext != TOKEN_COMMA) return;
    m_nPos += 2;
    if (m_nSize - m_nPos >= 2 && ReadU16(m_p + m_nPos) == 0) m_nPos += 2;
  }

  const CXFileDocument& m_doc;
  const uint8_t* m_p;
  size_t m_nPos;
  size_t m_nSize;
  size_t m_nFloatSize;
};

}  // namespace

// Builds the object tree from a token stream.
class CXFileParser {
 public:
  CXFileParser(const CXFileDocument& doc, ITokenizer& tokens) : m_doc(doc), m_tokens(tokens) {}

  // The top level holds templates, which are skipped, data objects and stray separators; anything
  // else fails.
  void ParseFile(std::vector<std::unique_ptr<SXFileNode>>& aTopLevel) {
    for (;;) {
      SToken t = Next();
      switch (t.eKind) {
        case ETok::End:
          return;
        case ETok::Template:
          SkipTemplate(t);
          break;
        case ETok::Name:
          aTopLevel.push_back(ParseObject(t, 0));
          break;
        case ETok::Separator:
          break;
        default:
          m_doc.Fail(t.nOffset, "expected a template or a data object, found " + Describe(t));
      }
    }
  }

 private:
  // Next and Peek share a single lookahead slot, and Next hands out the peeked token first.
  SToken Next() {
    if (m_bHasPeek) {
      m_bHasPeek = false;
      return m_peek;
    }
    return m_tokens.Next();
  }

  const SToken& Peek() {
    if (!m_bHasPeek) {
      m_peek = m_tokens.Next();
      m_bHasPeek = true;
    }
    return m_peek;
  }

  static std::string Describe(const SToken& t) {
    switch (t.eKind) {
      case ETok::End:
        return "the end of the data";
      case ETok::Name:
        return "'" + Printable(t.sText) + "'";
      case ETok::Number:
        return "the number " + (t.sText.empty() ? std::to_string(t.dNumber) : t.sText);
      case ETok::NumberList:
        return "a list of numbers";
      case ETok::String:
        return "the string \"" + Printable(t.sText) + "\"";
      case ETok::OBrace:
        return "'{'";
      case ETok::CBrace:
        return "'}'";
      case ETok::Separator:
        return "a separator";
      case ETok::Guid:
        return "a class id";
      case ETok::Template:
        return "'template'";
      case ETok::Other:
        return "'" + t.sText + "'";
    }
    return "?";
  }

  // A name written where a name is expected; text files may use names that look like numbers.
  static bool IsNameLike(const SToken& t) {
    // A text number keeps its spelling in sText while binary integers have none, so only text
    // files can give objects numeric names.
    return t.eKind == ETok::Name || (t.eKind == ETok::Number && !t.sText.empty());
  }

  // Template declarations carry no data, so the body is skipped by counting braces, which keeps
  // nested braces balanced. A template without a name is accepted.
  void SkipTemplate(const SToken& tTemplate) {
    SToken t = Next();
    const std::string sName = t.eKind == ETok::Name ? t.sText : std::string();
    if (t.eKind == ETok::Name) t = Next();
    if (t.eKind != ETok::OBrace)
      m_doc.Fail(t.nOffset, "expected '{' after template '" + Printable(sName) + "'");
    int nDepth = 1;
    while (nDepth > 0) {
      t = Next();
      if (t.eKind == ETok::End) {
        m_doc.Fail(tTemplate.nOffset, "template '" + Printable(sName) + "' is never closed with '}'");
      }
      if (t.eKind == ETok::OBrace) ++nDepth;
      if (t.eKind == ETok::CBrace) --nDepth;
    }
  }

  // Grammar: identifier, optional name, optional class id, '{', then values, nested objects and
  // references until '}'. The name is taken only when '{' or a class id follows, so "Frame 1 {"
  // names the frame 1. nDepth rises by one per nested object.
  std::unique_ptr<SXFileNode> ParseObject(const SToken& tIdentifier, int nDepth) {
    if (nDepth > kMaxNesting) m_doc.Fail(tIdentifier.nOffset, "data objects are nested too deeply");
    auto pNode = std::make_unique<SXFileNode>();
    pNode->sTemplate = tIdentifier.sText;
    pNode->nOffset = tIdentifier.nOffset;
    SToken t = Next();
    if (IsNameLike(t) && (Peek().eKind == ETok::OBrace || Peek().eKind == ETok::Guid)) {
      pNode->sName = t.sText;
      t = Next();
    }
    if (t.eKind == ETok::Guid) t = Next();
    if (t.eKind != ETok::OBrace) {
      m_doc.Fail(t.nOffset,
                 "expected '{' to open '" + Printable(pNode->sTemplate) + "', found " + Describe(t));
    }
    for (;;) {
      t = Next();
      switch (t.eKind) {
        case ETok::End:
          m_doc.Fail(pNode->nOffset, "'" + Printable(pNode->sTemplate) + " " + Printable(pNode->sName) +
                                         "' is never closed with '}'");
        case ETok::CBrace:
          return pNode;
        case ETok::Number:
          // A number value carries string index -1 and its integer flag.
          pNode->aValues.push_back({t.dNumber, -1, t.bInteger});
          break;
        case ETok::NumberList:
          AppendList(*pNode, t);
          break;
        case ETok::String:
          // A string value stores its index in aStrings and the number 0.
          pNode->aValues.push_back({0, int32_t(pNode->aStrings.size()), false});
          pNode->aStrings.push_back(t.sText);
          break;
        case ETok::Separator:
        // Separators and class ids inside data are dropped, so the values stay in order without
        // their punctuation.
        case ETok::Guid:
          break;
        case ETok::OBrace:
          pNode->aChildren.push_back(ParseReference(t));
          break;
        case ETok::Name: {
          SXFileChild child;
          child.nOffset = t.nOffset;
          child.pNode = ParseObject(t, nDepth + 1);
          pNode->aChildren.push_back(std::move(child));
          break;
        }
        default:
          m_doc.Fail(t.nOffset,
                     "unexpected " + Describe(t) + " inside '" + Printable(pNode->sTemplate) + "'");
      }
    }
  }

  // "{ name }", "{ name <class id> }" or "{ <class id> }" (which names nothing and is dropped).
  SXFileChild ParseReference(const SToken& tOpen) {
    SXFileChild child;
    child.nOffset = tOpen.nOffset;
    SToken t = Next();
    // A reference of only a class id leaves sReference empty; the builders skip such children.
    if (IsNameLike(t)) {
      child.sReference = t.sText;
      t = Next();
    }
    if (t.eKind == ETok::Guid) t = Next();
    if (t.eKind != ETok::CBrace)
      m_doc.Fail(t.nOffset, "expected '}' to close a reference, found " + Describe(t));
    return child;
  }

  // Integer lists become unsigned values marked integer, and float lists become floats or doubles
  // marked non-integer. memcpy reads elements that may be unaligned.
  static void AppendList(SXFileNode& node, const SToken& t) {
    node.aValues.reserve(node.aValues.size() + t.nCount);
    for (size_t i = 0; i < t.nCount; ++i) {
      const uint8_t* p = t.pList + i * t.nElementSize;
      if (!t.bFloatList) {
        node.aValues.push_back({double(ReadU32(p)), -1, true});
      } else if (t.nElementSize == 4) {
        float f;
        std::memcpy(&f, p, 4);
        node.aValues.push_back({double(f), -1, false});
      } else {
        double d;
        std::memcpy(&d, p, 8);
        node.aValues.push_back({d, -1, false});
      }
    }
  }

  const CXFileDocument& m_doc;
  ITokenizer& m_tokens;
  SToken m_peek;
  bool m_bHasPeek = false;
};

// The constructor checks the header, inflates compressed bodies and parses all of the data, so a
// document that finishes construction holds its complete object tree. Every error is thrown as
// CXFileError.
CXFileDocument::CXFileDocument(const void* pData, size_t nSize, const std::string& sSourceName)
    : m_sSourceName(sSourceName) {
  const uint8_t* p = static_cast<const uint8_t*>(pData);
  m_pData = p;
  m_nSize = nSize;
  if (nSize < kHeaderSize || std::memcmp(p, "xof ", 4) != 0) {
    throw CXFileError(sSourceName + ": not an X file (it does not begin with \"xof \")");
  }
  // Bytes 4 to 7, the version, are not read.
  const std::string sFormat(reinterpret_cast<const char*>(p + 8), 4);
  const std::string sFloatSize(reinterpret_cast<const char*>(p + 12), 4);
  if (sFloatSize == "0064") {
    m_bDoubleFloats = true;
  } else if (sFloatSize != "0032") {
    throw CXFileError(sSourceName + ": the header gives the float size '" + Printable(sFloatSize) +
                      "' (expected 0032 or 0064)");
  }
  // Text data needs no flag.
  if (sFormat == "txt ") {
  } else if (sFormat == "bin ") {
    m_bBinary = true;
  } else if (sFormat == "tzip" || sFormat == "bzip") {
    m_bBinary = sFormat == "bzip";
    m_bCompressed = true;
    // The decompressed buffer belongs to the document, and from here on the tokens and error
    // positions refer to it.
    m_aDecompressed = XFileInflateMszip(p + kHeaderSize, nSize - kHeaderSize, kHeaderSize, sSourceName);
    m_pData = m_aDecompressed.data();
    m_nSize = m_aDecompressed.size();
  } else {
    throw CXFileError(sSourceName + ": the header gives the unknown format '" + Printable(sFormat) + "'");
  }
  // Decompressed data has no header, so reading starts at 0; plain data starts after the 16 header
  // bytes.
  const size_t nBegin = m_bCompressed ? 0 : kHeaderSize;
  std::unique_ptr<ITokenizer> pTokens;
  if (m_bBinary) {
    pTokens = std::make_unique<CBinaryTokenizer>(*this, m_pData, nBegin, m_nSize, m_bDoubleFloats);
  } else {
    pTokens = std::make_unique<CTextTokenizer>(*this, m_pData, nBegin, m_nSize);
  }
  CXFileParser parser(*this, *pTokens);
  // The tokenizer and parser live only for this call; m_aTopLevel owns the nodes.
  parser.ParseFile(m_aTopLevel);
}

std::string CXFileDocument::DescribePosition(size_t nOffset) const {
  const std::string sOf = m_bCompressed ? " of the decompressed data" : "";
  if (m_bBinary) return "byte " + std::to_string(nOffset) + sOf;
  size_t nLine = 1, nColumn = 1;
  for (size_t i = 0; i < nOffset && i < m_nSize; ++i) {
    if (m_pData[i] == '\n') {
      ++nLine;
      nColumn = 1;
    } else {
      ++nColumn;
    }
  }
  return "line " + std::to_string(nLine) + ", column " + std::to_string(nColumn) + sOf;
}

// Always throws.
void CXFileDocument::Fail(size_t nOffset, const std::string& sReason) const {
  throw CXFileError(m_sSourceName + ": " + DescribePosition(nOffset) + ": " + sReason);
}

// Layout: a 4-byte declared size, then blocks made of a plain size (u16) and a packed size (u16,
// which includes the 2-byte 'CK'), followed by 'CK' and raw deflate data. nFileOffset is added to
// error positions so that they count from the start of the file.
std::vector<uint8_t> XFileInflateMszip(const uint8_t* pData, size_t nSize, size_t nFileOffset,
                                       const std::string& sSourceName) {
  auto fail = [&](size_t nAt, const std::string& sReason) {
    throw CXFileError(sSourceName + ": byte " + std::to_string(nFileOffset + nAt) + ": " + sReason);
  };
  if (nSize < 4) fail(0, "the compressed file ends before its size");
  const uint32_t nDeclared = ReadU32(pData);
  std::vector<uint8_t> aOut;
  z_stream stream;
  std::memset(&stream, 0, sizeof(stream));
  // Negative window bits select raw deflate without a zlib header.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) fail(0, "the decompressor could not be set up");
  // Ends the stream on every exit, including thrown failures.
  struct SEnd {
    z_stream& s;
    ~SEnd() { inflateEnd(&s); }
  } end{stream};
  size_t nPos = 4;
  while (nPos < nSize) {
    const size_t nBlock = nPos;
    // Six bytes are the two sizes plus 'CK'.
    if (nSize - nPos < 6) fail(nBlock, "the data ends inside a block header");
    const size_t nPlain = ReadU16(pData + nPos);
    const size_t nPacked = ReadU16(pData + nPos + 2);
    nPos += 4;
    // The packed size must cover at least 'CK' and fit in the bytes that remain.
    if (nPacked < 2 || nPacked > nSize - nPos) {
      fail(nBlock, "a block claims " + std::to_string(nPacked) + " compressed bytes, " +
                       std::to_string(nSize - nPos) + " are left");
    }
    if (pData[nPos] != 'C' || pData[nPos + 1] != 'K')
      fail(nPos, "a compressed block lacks its 'CK' signature");
    // Each block is its own deflate stream, but it may refer back into earlier output, so the last
    // 32 KB of output, or all of it if shorter, is set as the dictionary.
    inflateReset(&stream);
    if (!aOut.empty()) {
      const size_t nWindow = aOut.size() < 32768 ? aOut.size() : 32768;
      inflateSetDictionary(&stream, aOut.data() + aOut.size() - nWindow, uInt(nWindow));
    }
    const size_t nStart = aOut.size();
    aOut.resize(nStart + nPlain + 1);  // one spare byte shows a block that inflates to too much
    stream.next_in = const_cast<Bytef*>(pData + nPos + 2);
    stream.avail_in = uInt(nPacked - 2);
    stream.next_out = aOut.data() + nStart;
    stream.avail_out = uInt(nPlain + 1);
    // Z_BUF_ERROR is tolerated because the exact output count is checked next.
    const int iResult = inflate(&stream, Z_SYNC_FLUSH);
    // Example: with nPlain 100 there is room for 101 bytes. Producing 100 leaves avail_out at 1,
    // while producing 101 shows the block inflates to too much.
    const size_t nProduced = nPlain + 1 - stream.avail_out;
    if (iResult != Z_STREAM_END && iResult != Z_OK && iResult != Z_BUF_ERROR) {
      fail(nBlock, std::string("a compressed block is damaged (") +
                       (stream.msg ? stream.msg : "inflate error") + ")");
    }
    if (nProduced != nPlain) {
      fail(nBlock, "a compressed block inflates to " + std::to_string(nProduced) + " bytes instead of " +
                       std::to_string(nPlain));
    }
    // Drops the spare byte.
    aOut.resize(nStart + nPlain);
    nPos += nPacked;
  }
  // The size counts the 16 header bytes as well; a size without them is accepted too.
  if (nDeclared != aOut.size() + kHeaderSize && nDeclared != aOut.size()) {
    // Example: blocks holding 1000 bytes accept a declared size of 1016 or 1000.
    fail(0, "the file declares " + std::to_string(nDeclared) + " bytes, its blocks hold " +
                std::to_string(aOut.size() + kHeaderSize));
  }
  return aOut;
}

}  // namespace TolvekPlatform
