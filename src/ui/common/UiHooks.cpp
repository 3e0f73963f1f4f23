/*
 * Builds the modal dialogs and bundles them as the default hooks. Each function runs its dialog to
 * the end before it returns, and the file dialogs give an empty text on cancel. The export dialog
 * also keeps its suffix in step with the chosen file type, and the error box swaps in its own
 * button captions while it is open.
 */
#include "common/UiHooks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTranslator>
#include <algorithm>

#include "text/Translate.h"
#include "wordlist/RowsExport.h"

#include "about/ShortcutsWindow.h"
#include "about/ShowAbout.h"
#include "common/UiText.h"

namespace vorlex::ui {

QString RunOpenDialog(QWidget* parent, const QString& filter, const QString& folder) {
  QFileDialog dialog(parent);
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({filter, Tr(N_("All files (*)"))});
  dialog.selectNameFilter(filter);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

QString RunExportDialog(QWidget* parent, const QStringList& filters, int& filterIndex) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  // A name typed without a suffix takes the selected type's ("words" becomes "words.txt"), so
  // that the dialog asks before it replaces that file.
  auto takeSuffix = [&dialog, &filters](const QString& filter) {
    // A filter that is not in the list gives index -1, which is raised to 0, the first type.
    dialog.setDefaultSuffix(
        RowsExport::SuffixAt(std::max(0, static_cast<int>(filters.indexOf(filter)))));
  };
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, takeSuffix);
  if (filterIndex >= 0 && filterIndex < filters.size())
    dialog.selectNameFilter(filters.at(filterIndex));
  // The signal reports later choices, so the suffix for the filter selected at the start is set
  // directly.
  takeSuffix(dialog.selectedNameFilter());
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return {};
  // Written only after a file was accepted: a cancelled dialog leaves the caller's index as it
  // was.
  filterIndex = std::max<int>(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())));
  // The name as typed: the word-list pane takes the format from its suffix.
  return files.first();
}

namespace {

// The message box's details button takes its captions from the toolkit's translations; while
// a box with details is open, this gives them from the program's own catalogue instead.
class DetailsCaptions final : public QTranslator {
 public:
  // Qt asks the translator installed last first, so this one comes before the toolkit's. Its
  // lifetime is the time the captions apply.
  DetailsCaptions() { QCoreApplication::installTranslator(this); }
  ~DetailsCaptions() override { QCoreApplication::removeTranslator(this); }
  DetailsCaptions(const DetailsCaptions&) = delete;
  DetailsCaptions& operator=(const DetailsCaptions&) = delete;

  // A QTranslator that has loaded no file reports itself empty; this one has none, but answers
  // from code.
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char*, int) const override {
    if (qstrcmp(context, "QMessageBox") != 0) return {};
    if (qstrcmp(sourceText, "Show Details...") == 0) return Tr(N_("Show Details…"));
    if (qstrcmp(sourceText, "Hide Details...") == 0) return Tr(N_("Hide Details…"));
    // A null text means no translation here, and Qt goes on to the translators installed earlier.
    return {};
  }
};

}  // namespace

void ShowErrorBox(QWidget* parent, const QString& title, const QString& message,
                  const QString& details) {
  if (details.isEmpty()) {
    QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok, parent);
    box.exec();
    return;
  }
  // Declared before the box, so it is in place when the details button is made and is removed only
  // after the box is gone. The caption changes with each click, so it must last through exec().
  const DetailsCaptions captions;
  QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok, parent);
  box.setDetailedText(details);
  box.exec();
}

QString RunSaveDialog(QWidget* parent, const QString& filter) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(filter);
  // A name typed without a suffix gets this one: "log" becomes "log.txt".
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

bool AskToSaveLog(QWidget* parent, const QString& title, const QString& message) {
  QMessageBox box(QMessageBox::Information, title, message, QMessageBox::NoButton, parent);
  QPushButton* save = box.addButton(Tr(N_("Save log…")), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(Tr(N_("Cancel")), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  // Escape and closing the window count as Cancel, so the function returns false for them.
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == save;
}

// Accepting an empty field gives the same empty text as cancelling; a caller cannot tell them
// apart.
QString AskText(QWidget* parent, const QString& title, const QString& label) {
  return QInputDialog::getText(parent, title, label);
}

// The folder depends on the application's name, which must be set before this is called.
QString UserSettingsFile() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
      .filePath(QStringLiteral("vorlex.ini"));
}

// The values follow the order of the fields in UiHooks, so a new field must keep that order. The
// settings path is worked out now, not when it is used, and progressDelay keeps its default.
UiHooks DefaultUiHooks() {
  return {RunOpenDialog,   ShowErrorBox, ShowAboutWindow,     RunSaveDialog,     AskToSaveLog,
          RunExportDialog, AskText,      ShowShortcutsWindow, UserSettingsFile()};
}

}  // namespace vorlex::ui
