#pragma once
// The About window `aboutWindow`: a notice about the program at the top and the credits list below
// it, both in mark-up with links. The About action creates it for each opening, shows it
// modally and frees it when it closes.

#include <QDialog>
#include <QUrl>
#include <functional>

class QFrame;
class QKeyEvent;
class QLabel;
class QListWidget;
class QShowEvent;

namespace vorlex::ui {

class RichTextItemDelegate;

class AboutWindow final : public QDialog {
  Q_OBJECT

 public:
  // Opens a link with the desktop's default handler; false when it could not.
  using LinkOpener = std::function<bool(const QUrl&)>;

  // The window centres itself over `mainWindow` at each opening.
  explicit AboutWindow(QWidget* mainWindow);

  // Replaces the default handler: the shortcuts page for the program's own link, the desktop's
  // for the others (tests watch the links this way).
  void SetLinkOpener(LinkOpener opener);

  // The client area as laid out.
  static constexpr int kClientWidth = 551;
  static constexpr int kClientHeight = 205;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CreateControls();
  void TranslateTexts();
  void PlaceAndFocus();
  void PreviewKey(int key);
  void CentreOverMainWindow();
  void OpenLink(const QString& target);

  QWidget* mainWindow_;
  LinkOpener openLink_;
  QLabel* noticeLabel = nullptr;
  QFrame* creditsFrame = nullptr;
  QListWidget* creditsList = nullptr;
  RichTextItemDelegate* creditsDelegate_ = nullptr;
};

}  // namespace vorlex::ui
