// InitFormResources: registers the main window form's pictures (":/IAS/pic/") with Qt.
#include "qtengine/FormResources.h"

#include <QtGlobal>

void InitFormResources() { Q_INIT_RESOURCE(mainwindow); }
