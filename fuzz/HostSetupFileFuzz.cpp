// Fuzz target of the host's set-up file (".ssi"): the input is the file's INFO text, whose blocks of the
// shared value table are read into a table of the target's own.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "shared/CSharedValue.h"
#include "host/SetupBlockText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  static char s_cLock = 0;
  static CSharedValue s_aTable[SHARED_VALUE_COUNT];
  for (CSharedValue& slot : s_aTable) slot.Init(&s_cLock);
  std::istringstream stream(std::string(reinterpret_cast<const char*>(pData), nSize));
  boost::property_tree::ptree tree;
  try {
    boost::property_tree::read_info(stream, tree);
  } catch (const boost::property_tree::ptree_error&) {
    return 0;
  }
  static const boost::property_tree::ptree s_Empty;
  const boost::property_tree::ptree& host = tree.get_child("Tolvek3D", s_Empty);
  for (int n = 0; n < SHARED_VALUE_BLOCKS; ++n)
    ApplySharedValueBlock(host.get<std::string>("g_DT_" + std::to_string(n), ""),
                          s_aTable + n * SHARED_VALUES_PER_BLOCK);
  return 0;
}
