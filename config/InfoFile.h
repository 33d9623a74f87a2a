// INFO files from disk: the property-tree reader of the configuration and the scene descriptions.
#pragma once

#include <string>

#include <boost/property_tree/ptree_fwd.hpp>

// Parses the INFO file at sPath (found as the platform resolves paths) into tree; raises the
// parser's error, also when the file cannot be opened.
void ReadInfoFile(const std::string& sPath, boost::property_tree::ptree& tree);
