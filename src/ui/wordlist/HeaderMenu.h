#pragma once
// The word list header's context menu: which columns are shown (every one but "#"), the sorts
// beside the click ("Sort ascending", "Sort descending" by the column under the pointer) and
// whether a sort keeps the blocks together. The shown columns, their widths and that choice are
// kept between runs in the window's settings file.

#include <QObject>
#include <QString>
#include <array>

#include "rows/RowOrder.h"

class QHeaderView;
class QMenu;
class QPoint;

namespace vorlex::ui {

class HeaderMenu : public QObject {
  Q_OBJECT

 public:
  // Works on `header`, whose sections are the word list's kAllColumnCount columns; at rest the
  // columns after the first kColumnCount are hidden.
  explicit HeaderMenu(QHeaderView& header);

  // The INI file that keeps the columns; an empty name keeps them in memory only. Setting it
  // reads the columns kept there.
  void SetSettingsFile(const QString& settingsFile);

  bool BlocksTogether() const { return blocksTogether_; }
  void SetBlocksTogether(bool on);
  // Shows or hides a column ("#" always stays); a hidden sort column takes the sort indicator
  // with it, the order stays.
  void SetColumnShown(int column, bool shown);

  // The menu for the header position `at` (the header viewport's coordinates), filled afresh;
  // the header keeps it.
  QMenu* MakeMenu(const QPoint& at);

 signals:
  // "Sort ascending" or "Sort descending" was chosen for a column.
  void SortRequested(SortChoice choice);

 private:
  void Load();
  void Save() const;

  QHeaderView& header_;
  QString settingsFile_;
  bool blocksTogether_ = true;
  bool loading_ = false;
  QMenu* menu_ = nullptr;
  std::array<int, kAllColumnCount> widths_{};  // shown or not
};

}  // namespace vorlex::ui
