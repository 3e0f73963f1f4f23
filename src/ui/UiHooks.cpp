#include "UiHooks.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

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

void ShowErrorBox(QWidget* parent, const QString& title, const QString& message) {
  QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok, parent);
  box.exec();
}

QString RunSaveDialog(QWidget* parent, const QString& filter) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

bool AskToSaveLog(QWidget* parent, const QString& title, const QString& message) {
  QMessageBox box(QMessageBox::Information, title, message, QMessageBox::NoButton, parent);
  QPushButton* save =
      box.addButton(QString::fromStdU16String(Translate(N_("Save log…"))), QMessageBox::AcceptRole);
  QPushButton* cancel =
      box.addButton(QString::fromStdU16String(Translate(N_("Cancel"))), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == save;
}

UiHooks DefaultUiHooks() {
  return {RunOpenDialog, ShowErrorBox, ShowAboutWindow, RunSaveDialog, AskToSaveLog};
}

}  // namespace vorlex::ui
