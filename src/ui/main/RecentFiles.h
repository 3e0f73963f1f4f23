#pragma once
// The files opened lately, newest first, and the folder of the last one, kept between runs in a
// settings file. A settings file that cannot be read gives the defaults (no files, no folder);
// one that cannot be written leaves the list in memory for this run.

#include <QString>
#include <QStringList>

namespace vorlex::ui {

class RecentFiles {
 public:
  static constexpr int kMaxCount = 10;

  // settingsFile: the INI file that keeps the list; an empty name keeps it in memory only.
  explicit RecentFiles(QString settingsFile);

  // The files, newest first: absolute names, each once, at most kMaxCount.
  const QStringList& Files() const { return files_; }
  // The folder of the last file opened; empty when there was none or it has gone.
  QString LastFolder() const;

  // The file goes to the top of the list (absolute), the oldest beyond kMaxCount drop off.
  void Add(const QString& fileName);
  void Remove(const QString& fileName);

  // Why the last save failed; empty after a save that worked.
  const QString& SaveError() const { return saveError_; }

 private:
  void Load();
  void Save();

  QString settingsFile_;
  QStringList files_;
  QString lastFolder_;
  QString saveError_;
};

}  // namespace vorlex::ui
