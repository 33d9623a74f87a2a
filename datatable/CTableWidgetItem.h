// CTableWidgetItem: a cell of the state table view that sorts by its text without regard to case.
#pragma once

#include <QTableWidgetItem>

// Name, value and kind cells use it, so the value column too sorts as text (10.0000 before 9.0000).
class CTableWidgetItem : public QTableWidgetItem {
 public:
  using QTableWidgetItem::QTableWidgetItem;
  // Upper-case texts compared by character code.
  bool operator<(const QTableWidgetItem& other) const override;
};
