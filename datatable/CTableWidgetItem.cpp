// CTableWidgetItem: the case-blind text order of the state table view's cells.
#include "datatable/CTableWidgetItem.h"

bool CTableWidgetItem::operator<(const QTableWidgetItem& other) const {
  return text().toUpper() < other.text().toUpper();
}
