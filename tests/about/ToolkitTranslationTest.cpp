// The toolkit's own texts follow our catalogue's language, and stay as written without it.

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "common/ToolkitTranslation.h"
#include "text/Translate.h"

namespace vorlex::ui {

// Each data row binds a catalogue folder, installs the toolkit's translation to match and then
// reads the label of a standard button. InitTranslation() has to run first, because the toolkit's
// translation follows the language it found.
class ToolkitTranslationTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    // Deleting a translator takes it out of the application.
    qDeleteAll(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
    qunsetenv("LANGUAGE");
  }

  void followsOurCatalogue_data() {
    QTest::addColumn<bool>("catalogue");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("Russian") << true << "ru" << true << QStringLiteral("Отмена");
    QTest::newRow("no catalogue") << false << "" << false << QStringLiteral("Cancel");
  }

  void followsOurCatalogue() {
    QFETCH(bool, catalogue);
    QFETCH(QString, language);
    QFETCH(bool, installed);
    QFETCH(QString, cancel);
    // Russian is asked for in both rows and just the folder differs, so the second row shows that
    // the environment alone does not switch the toolkit's language.
    qputenv("LANGUAGE", "ru");
    const QTemporaryDir noCatalogues;
    InitTranslation(catalogue ? VORLEX_LOCALE_DIR : noCatalogues.path().toStdString());
    QCOMPARE(QString::fromStdString(TranslationLanguage()), language);
    QCOMPARE(InstallToolkitTranslation(*qApp, QCoreApplication::applicationDirPath()), installed);
    // The box is built after the installation because its buttons take their texts when they are
    // created.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), cancel);
  }
};

}  // namespace vorlex::ui

QTEST_MAIN(vorlex::ui::ToolkitTranslationTest)
#include "ToolkitTranslationTest.moc"
