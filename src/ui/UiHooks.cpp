/*
 * Supplies the real dialogs behind UiHooks: a file picker, an error box and a one-line text
 * prompt, each run modally until the user answers, and puts them together with ShowAboutWindow in
 * one table. An error box with details also keeps a translator installed for as long as it is
 * open.
 */
#include "UiHooks.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTranslator>

#include "ShowAbout.h"
#include "Translate.h"

namespace vorlex::ui {

QString RunOpenDialog(QWidget* parent, const QString& filter) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(filter);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

namespace {

// The message box's details button takes its captions from the toolkit's translations; while
// a box with details is open, this gives them from the program's own catalogue instead.
class DetailsCaptions final : public QTranslator {
 public:
  DetailsCaptions() { QCoreApplication::installTranslator(this); }
  ~DetailsCaptions() override { QCoreApplication::removeTranslator(this); }
  DetailsCaptions(const DetailsCaptions&) = delete;
  DetailsCaptions& operator=(const DetailsCaptions&) = delete;

  // No translation file is loaded, so the base class would report this translator as empty.
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char*, int) const override {
    // A null text sends Qt on to the next installed translator, so other texts keep their usual
    // translation.
    if (qstrcmp(context, "QMessageBox") != 0) return {};
    if (qstrcmp(sourceText, "Show Details...") == 0)
      return QString::fromStdU16String(Translate(N_("Show Details…")));
    if (qstrcmp(sourceText, "Hide Details...") == 0)
      return QString::fromStdU16String(Translate(N_("Hide Details…")));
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
  // Declared before the box, so the translator is in place when setDetailedText makes the button
  // and is removed only after the box is gone.
  const DetailsCaptions captions;
  QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok, parent);
  box.setDetailedText(details);
  box.exec();
}

QString AskText(QWidget* parent, const QString& title, const QString& label) {
  return QInputDialog::getText(parent, title, label);
}

UiHooks DefaultUiHooks() {
  // Filled by position: the order must follow the members of UiHooks.
  return {RunOpenDialog, ShowErrorBox, ShowAboutWindow, AskText};
}

}  // namespace vorlex::ui
