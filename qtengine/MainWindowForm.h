// The main window's form record, as the main window and its users include it.
#pragma once

#include "qtengine/MainWindowStandInForm.h"
