// DataTableQtText: narrow texts of the state table (system 8-bit code page) to and from Qt texts.
#pragma once

#include <string>

#include <QString>

#include "platform/Windows.h"

namespace DataTableText {

inline QString ToQString(const std::string& sText) {
  return QString::fromStdString(PlatformCp1252ToUtf8(sText));
}
inline std::string ToNarrow(const QString& sText) { return PlatformUtf8ToCp1252(sText.toStdString()); }

}  // namespace DataTableText
