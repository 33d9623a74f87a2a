// Files of the sample installation's generator: written only when their content changes.
#include "SceneFiles.h"

#include <cstdio>
#include <fstream>
#include <iterator>

bool WriteFileIfChanged(const std::string& sPath, const std::string& sText) {
  {
    std::ifstream in(sPath, std::ios::binary);
    if (in && std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == sText)
      return true;
  }
  // Written whole or not at all: a temporary file beside the target, renamed over it.
  const std::string sTemp = sPath + ".new";
  {
    std::ofstream out(sTemp, std::ios::binary | std::ios::trunc);
    out.write(sText.data(), std::streamsize(sText.size()));
    if (!out.flush()) {
      std::remove(sTemp.c_str());
      return false;
    }
  }
  return std::rename(sTemp.c_str(), sPath.c_str()) == 0;
}
