// X-file syntax: the header, MSZIP decompression and the text and binary tokenizers, turning a
// file into a tree of data objects (template, name, values, child objects and references).
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace TolvekPlatform {

// A failure to read an X file; the text names the file, the position and the reason.
class CXFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One value of an object's data: a number (integers stay exact) or a string.
struct SXFileValue {
  double dNumber;
  int32_t iString;  // index into SXFileNode::aStrings, or -1 for a number
  bool bInteger;
};

struct SXFileNode;

// A child of an object: a nested object, or a reference "{ name }" to an object elsewhere.
struct SXFileChild {
  std::unique_ptr<SXFileNode> pNode;
  std::string sReference;
  size_t nOffset;
};

// A data object: its template identifier, optional name, data values in order, and children.
struct SXFileNode {
  std::string sTemplate;
  std::string sName;
  size_t nOffset;
  std::vector<SXFileValue> aValues;
  std::vector<std::string> aStrings;
  std::vector<SXFileChild> aChildren;
};

// A parsed file: its top-level objects, and what is needed to name positions in messages.
class CXFileDocument {
 public:
  // Reads the header, decompresses when needed and parses every object; throws CXFileError.
  CXFileDocument(const void* pData, size_t nSize, const std::string& sSourceName);

  const std::vector<std::unique_ptr<SXFileNode>>& TopLevel() const { return m_aTopLevel; }
  const std::string& SourceName() const { return m_sSourceName; }
  bool IsBinary() const { return m_bBinary; }

  // "line 12, column 5" for text, "byte 1234" for binary data (of the decompressed data when
  // the file is compressed).
  std::string DescribePosition(size_t nOffset) const;
  // Throws CXFileError with "<file>: <position>: <reason>".
  [[noreturn]] void Fail(size_t nOffset, const std::string& sReason) const;

 private:
  std::string m_sSourceName;
  bool m_bBinary = false;
  bool m_bCompressed = false;
  bool m_bDoubleFloats = false;
  std::vector<uint8_t> m_aDecompressed;
  const uint8_t* m_pData = nullptr;  // the data positions refer to
  size_t m_nSize = 0;
  std::vector<std::unique_ptr<SXFileNode>> m_aTopLevel;

  friend class CXFileParser;
};

// Inflates the MSZIP blocks that follow a compressed file's header (a 4-byte total size, then
// blocks of: uncompressed size, compressed size, "CK", raw deflate data continuing the previous
// block's window). Throws CXFileError naming sSourceName and the byte offset in the file.
std::vector<uint8_t> XFileInflateMszip(const uint8_t* pData, size_t nSize, size_t nFileOffset,
                                       const std::string& sSourceName);

}  // namespace TolvekPlatform
