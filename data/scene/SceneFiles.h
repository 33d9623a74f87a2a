// Files of the sample installation's generator: written only when their content changes.
#pragma once

#include <string>

// Writes sText to sPath unless the file already holds exactly that text, so that an unchanged
// scene keeps its file times (and the gzip twins made from them). False when writing failed.
bool WriteFileIfChanged(const std::string& sPath, const std::string& sText);
