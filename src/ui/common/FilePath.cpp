#include "common/FilePath.h"

#include <QFile>

namespace vorlex::ui {

std::filesystem::path ToFilePath(const QString& fileName) {
#ifdef _WIN32
  return std::filesystem::path(fileName.toStdWString());
#else
  // The bytes the system uses for this name (UTF-8 on today's desktops).
  const QByteArray encoded = QFile::encodeName(fileName);
  return std::filesystem::path(std::string(encoded.constData(), encoded.size()));
#endif
}

}  // namespace vorlex::ui
