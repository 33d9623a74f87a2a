// DialogFont: the stand-in face for the forms' dialog font, and the font the engine's windows get.
#include "qtengine/DialogFont.h"

#include <QApplication>
#include <QWidget>

const char* const DIALOG_FONT_FACE = "Roboto Condensed";

QFont DialogFont() {
  // Not a string literal's data: Qt's font cache keeps the family beyond the library's unloading.
  QFont font(QString::fromLatin1("MS Shell Dlg 2"));
  font.setPointSizeF(8.25);
  return font;
}

void UseDialogFont(std::initializer_list<QWidget*> windows) {
  // "Small Fonts", Windows' small raster face, labels the variables page's test buttons.
  for (const char* szFamily : {"MS Shell Dlg 2", "MS Shell Dlg", "Small Fonts"})
    QFont::insertSubstitution(QString::fromLatin1(szFamily), QString::fromLatin1(DIALOG_FONT_FACE));
  const QFont dialogFont = DialogFont();
  const QString sDefaultFamily = QApplication::font().family();
  for (QWidget* pWindow : windows) {
    if (!pWindow) continue;
    pWindow->setFont(dialogFont);
    // A family the form names is kept; an open one (inherited, or the default taken under a
    // style sheet) becomes the dialog font's.
    for (QWidget* pWidget : pWindow->findChildren<QWidget*>()) {
      QFont font = pWidget->font();
      if (font.family() != dialogFont.family() && font.family() != sDefaultFamily) continue;
      font.setFamily(dialogFont.family());
      pWidget->setFont(font);
    }
  }
}
