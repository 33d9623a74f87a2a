// INFO files from disk: the property-tree reader of the configuration and the scene descriptions.
#include "config/InfoFile.h"

#include <fstream>
#include <locale>

#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "platform/PathResolution.h"

void ReadInfoFile(const std::string& sPath, boost::property_tree::ptree& tree) {
  std::ifstream stream(PlatformResolvePath(sPath), std::ios::in | std::ios::binary);
  if (!stream) throw boost::property_tree::info_parser_error("cannot open file", sPath, 0);
  stream.imbue(std::locale());
  try {
    boost::property_tree::read_info(stream, tree);
  } catch (const boost::property_tree::info_parser_error& e) {
    throw boost::property_tree::info_parser_error(e.message(), sPath, e.line());
  }
}
