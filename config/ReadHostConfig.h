// ReadHostConfig: the keys of Config.sci's configuration section read into the host configuration.
#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "framework/CHostConfig.h"

// Reads the keys of the section SimulatorConfig_Section into config, in file-key order, each
// absent or unreadable key taking its default. bDoNotUse1stMonitorSwitch: the command line
// asks to leave out the first monitor. bWindows8OrLater: the system offers the pointer input
// of Windows 8 and later (bTouchInWin8As7 is kept only then).
void ReadHostConfigKeys(const boost::property_tree::ptree& section, bool bDoNotUse1stMonitorSwitch,
                        bool bWindows8OrLater, CHostConfig& config);

// Fills the configured monitor sizes from the section's size keys. iSystemMonitors is the
// number of display monitors the system reports.
void ReadHostConfigResolutions(const boost::property_tree::ptree& section, int iSystemMonitors,
                               CHostConfig& config);
