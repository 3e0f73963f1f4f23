/*
 * Builds caption texts from a path, CaptionNaming adding FileCaption's result to a base text.
 */
#include "main/FileCaption.h"

#include <QDir>
#include <QFileInfo>

namespace vorlex::ui {

QString FileCaption(const QString& fileName) {
  const QFileInfo file(fileName);
  // Made absolute first, so that a bare relative name still yields its folder's name.
  const QString folder = file.absoluteDir().dirName();
  if (folder.isEmpty()) return file.fileName();
  return QStringLiteral("%1 (%2)").arg(file.fileName(), folder);
}

QString CaptionNaming(const QString& base, const QString& fileName) {
  if (!QFileInfo::exists(fileName)) return base;
  return base + QStringLiteral(" \u2014 ") + FileCaption(fileName);
}

}  // namespace vorlex::ui
