/*
 * Tries the toolkit's own folder before the program's and installs the first catalogue that loads.
 */
#include "common/ToolkitTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "text/Translate.h"

namespace vorlex::ui {

bool InstallToolkitTranslation(QCoreApplication& application, const QString& programDir) {
  const QString language = QString::fromStdString(TranslationLanguage());
  if (language.isEmpty()) return false;
  const QLocale locale(language);
  // The application owns the translator, so an installed one lives as long as the application
  // needs it; one that loaded nothing is deleted below.
  auto* translator = new QTranslator(&application);
  for (const QString& folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                programDir + QStringLiteral("/translations")}) {
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
      QCoreApplication::installTranslator(translator);
      return true;
    }
  }
  delete translator;
  return false;
}

}  // namespace vorlex::ui
