#include "UiHooks.h"

#include <QFileDialog>
#include <QMessageBox>

#include "ShowAbout.h"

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

UiHooks DefaultUiHooks() {
  return {RunOpenDialog, ShowErrorBox, ShowAboutWindow};
}

}  // namespace vorlex::ui
