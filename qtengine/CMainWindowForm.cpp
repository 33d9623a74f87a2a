// CMainWindowForm: builds the generated form once its pictures are registered.
#include "qtengine/CMainWindowForm.h"

#include "qtengine/FormResources.h"

void CMainWindowForm::setupUi(QMainWindow* window) {
  InitFormResources();
  Ui_MainWindow::setupUi(window);
}
