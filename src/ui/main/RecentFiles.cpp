/*
 * Holds the list in memory and writes all of it back at each change: the constructor loads it
 * once, then Add and Remove alter it and call Save. With an empty settings name Load and Save
 * return early, and the rest works the same.
 */
#include "main/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>
#include <utility>

#include "common/UiText.h"

namespace vorlex::ui {

namespace {

const QString kFilesKey = QStringLiteral("recent/files");
const QString kFolderKey = QStringLiteral("recent/lastFolder");

}  // namespace

RecentFiles::RecentFiles(QString settingsFile) : settingsFile_(std::move(settingsFile)) {
  Load();
}

void RecentFiles::Load() {
  if (settingsFile_.isEmpty()) return;
  const QSettings settings(settingsFile_, QSettings::IniFormat);
  // Whatever the file holds, only absolute names of files are taken, each once.
  for (const QString& name : settings.value(kFilesKey).toStringList()) {
    // Checked before the append, so names past the cap in the settings file are ignored.
    if (files_.size() == kMaxCount) break;
    if (!name.isEmpty() && QFileInfo(name).isAbsolute() && !files_.contains(name))
      files_.append(name);
  }
  const QString folder = settings.value(kFolderKey).toString();
  if (QFileInfo(folder).isAbsolute()) lastFolder_ = folder;
}

void RecentFiles::Save() {
  saveError_.clear();
  if (settingsFile_.isEmpty()) return;
  QSettings settings(settingsFile_, QSettings::IniFormat);
  settings.setValue(kFilesKey, files_);
  settings.setValue(kFolderKey, lastFolder_);
  // Writes at once, so that status() below can tell of a failed write.
  settings.sync();
  if (settings.status() != QSettings::NoError)
    saveError_ = Tr(N_("Cannot write the settings file %1")).arg(settingsFile_);
}

QString RecentFiles::LastFolder() const {
  // Tested at each call, so a folder that disappears and comes back is offered again.
  return QFileInfo(lastFolder_).isDir() ? lastFolder_ : QString();
}

void RecentFiles::Add(const QString& fileName) {
  const QFileInfo file(fileName);
  const QString name = file.absoluteFilePath();
  // A file opened again moves to the top instead of being listed twice.
  files_.removeAll(name);
  files_.prepend(name);
  while (files_.size() > kMaxCount) files_.removeLast();
  lastFolder_ = file.absolutePath();
  Save();
}

void RecentFiles::Remove(const QString& fileName) {
  // Compares the exact text: a relative name matches no entry.
  if (files_.removeAll(fileName) > 0) Save();
}

}  // namespace vorlex::ui
