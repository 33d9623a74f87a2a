// The program's own resources: icon 101, accelerator table 113, menu 141 and dialog 144.
#include "ui/ProgramResources.h"

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "platform/Win32Input.h"
#include "ui_DeviceSettingsDialog.h"

namespace TolvekPlatform {

namespace {

const UINT kIconId = 101;
const UINT kAcceleratorsId = 113;
const UINT kMenuId = 141;
const UINT kDeviceSettingsDialogId = 144;

// A ship's wheel in engine-room blue: rim, hub and eight spokes with handles.
QIcon DrawProgramIcon() {
  QIcon icon;
  for (int iSize : {16, 32, 48, 64}) {
    QImage image(iSize, iSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(iSize / 64.0, iSize / 64.0);
    painter.setBrush(QColor(0x1f, 0x4e, 0x79));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    QPen pen(QColor(0xf2, 0xc1, 0x4e), 4.0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(32, 32), 17, 17);
    painter.translate(32, 32);
    for (int i = 0; i < 8; ++i) {
      painter.drawLine(QPointF(0, 0), QPointF(0, -26));
      painter.rotate(45);
    }
    painter.setBrush(QColor(0xf2, 0xc1, 0x4e));
    painter.drawEllipse(QPointF(0, 0), 5, 5);
    painter.end();
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace

bool FindMenuTemplate(UINT uId, std::vector<SMenuTemplateItem>& items) {
  if (uId != kMenuId) return false;
  SMenuTemplateItem file;
  file.sText = "&File";
  file.uFlags = MF_POPUP;
  file.children = {
      // F2 is the host's map-window key, not this command's: the entry names no key.
      {"Config &display...", 40002, MF_STRING, {}},
      {"Configure &input...\tF3", 40011, MF_STRING | MF_GRAYED, {}},
      {"", 0, MF_SEPARATOR, {}},
      {"E&xit\tESC", 40006, MF_STRING, {}},
  };
  items = {file};
  return true;
}

bool FindAcceleratorTemplate(UINT uId, std::vector<ACCEL>& entries) {
  if (uId != kAcceleratorsId) return false;
  entries = {
      {FVIRTKEY | FNOINVERT, VK_ESCAPE, 40006},
      {FVIRTKEY | FALT | FNOINVERT, VK_RETURN, 40003},
      {FVIRTKEY | FALT | FNOINVERT, 'X', 40006},
  };
  return true;
}

bool FindIcon(UINT uId, QIcon& icon) {
  if (uId != kIconId) return false;
  icon = DrawProgramIcon();
  return true;
}

bool SetUpDialogFromTemplate(UINT uId, QDialog* pDialog) {
  if (uId != kDeviceSettingsDialogId) return false;
  Ui::DeviceSettingsDialog ui;
  ui.setupUi(pDialog);
  return true;
}

}  // namespace TolvekPlatform
