#pragma once
// The compare window: the main window's dictionary (A) beside a second one (B). A table of the
// header fields, A's value beside B's, the differing rows marked; the counts of removed, added,
// changed and same records; and the differing records in a list whose toggles choose which
// changes it shows. Double-clicking a record shows its bytes: A's in the main hex window, B's in
// a hex window of B's own. The list's rows are copied with Ctrl+C and exported (Ctrl+E) as
// vorlex-dump --diff writes them; Ctrl+F, F3 and Shift+F3 find in them with the word list's
// find bar.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "compare/DictionaryComparison.h"
#include "compare/SecondDictionary.h"
#include "rows/RowStore.h"

class QCheckBox;
class QLabel;
class QTableView;
class QTableWidget;

namespace vorlex::ui {

class DifferenceModel;
class FindBar;
class HexWindow;
class MainWindow;

class CompareWindow : public QWidget {
  Q_OBJECT

 public:
  // Compares the main window's dictionary with `second`; the window belongs to `mainWindow`,
  // whose hex window, when it has one, is `hexOfA`.
  CompareWindow(MainWindow& mainWindow, std::unique_ptr<SecondDictionary> second,
                const HexWindow* hexOfA);
  ~CompareWindow() override;

  const DictionaryComparison& Comparison() const { return comparison_; }
  DifferenceModel& Differences() { return *model_; }
  // The counts line: "1 removed, 2 added, 0 changed, 9 same".
  QString CountsText() const;
  // B's hex window, made at the first double-click on a record of B.
  HexWindow* HexOfB() const { return hexOfB_.get(); }

  // A double-click on the list's row `row`: the record's bytes in the hex windows.
  void ShowDifferenceBytes(int row);
  // The selected rows to the clipboard as tab-separated lines.
  void CopyRows();
  // The shown differences to a file the user chooses, as TSV or JSON.
  void ExportDifferences();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void CreateControls();
  QWidget* CreateFieldTable();
  QWidget* CreateDifferenceList();
  void FillFieldTable();
  QString SituationText() const;
  // The toggles changed: the list shows the changes they choose.
  void ApplyToggles(QCheckBox* changed);
  void PlaceHexOfB();
  std::optional<RowStore::ByteRange> CurrentBytesOfB() const;
  void RunGuarded(const std::function<void()>& handler);

  MainWindow& main_;
  const HexWindow* hexOfA_;
  std::unique_ptr<SecondDictionary> second_;
  DictionaryComparison comparison_;
  DifferenceModel* model_ = nullptr;
  QTableWidget* fields_ = nullptr;
  QTableView* list_ = nullptr;
  QCheckBox* removedToggle_ = nullptr;
  QCheckBox* addedToggle_ = nullptr;
  QCheckBox* changedToggle_ = nullptr;
  QCheckBox* allToggle_ = nullptr;
  FindBar* findBar_ = nullptr;
  std::unique_ptr<HexWindow> hexOfB_;
  int exportFilter_ = 0;
  bool placed_ = false;
};

}  // namespace vorlex::ui
