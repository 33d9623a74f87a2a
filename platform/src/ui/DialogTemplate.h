// A registered dialog resource built into a Qt dialog: title, font, size, laid-out controls.
#pragma once

#include "platform/ProgramResources.h"

class QDialog;

namespace TolvekPlatform {

// Builds the dialog's controls into pDialog, each control with its dialog-item id in the
// property "controlId" and a sorted list with the property "sorted".
void BuildDialogFromTemplate(const SDialogResource& dialog, QDialog* pDialog);

}  // namespace TolvekPlatform
