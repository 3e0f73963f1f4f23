#include "about/AboutWindow.h"

#include <QDesktopServices>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <array>

#include "about/MarkupText.h"
#include "about/RichTextItemDelegate.h"
#include "about/ShortcutsWindow.h"
#include "text/Translate.h"

namespace vorlex::ui {

namespace {

// The texts in the window's mark-up (MarkupText.h). The About text: an empty line, a centred
// notice ending in the mail link, an empty line, the line that leads to the credits, and an
// empty line to close.
constexpr const char* kCaption = N_("About Vorlex");
constexpr const char* kAboutText =
    // TRANSLATORS: keep the mark-up as it is: <br> breaks a line, <align=center> ... </align>
    // centres, <b> ... </b> is bold and <a href=TARGET> ... </a> is a link.
    N_("<br><align=center>Vorlex shows what the T9 word database (wdb.t9) of a phone holds."
       "<br>Questions and findings are welcome at "
       "<a href=mailto:vorlex@example.org>vorlex@example.org</a>"
       "<br><br>Vorlex is built on these free libraries:</align><br>");

// The link to the page of keyboard shortcuts, above the About text, apart from the lines that
// lead to the credits.
constexpr const char* kShortcutsLink =
    N_("<align=center><a href=vorlex:shortcuts>Keyboard shortcuts</a> (F1)</align>");
constexpr const char* kShortcutsTarget = "vorlex:shortcuts";

// The credits: a heading, the libraries with a note, thanks, and the two web sites between
// separators.
constexpr std::array<const char*, 7> kThanks = {
    // TRANSLATORS: each credits line is one text in the same mark-up as the About text.
    N_("<align=center><b>Credits</b></align>"),
    N_("<b>Qt, ICU, GNU gettext, GoogleTest</b>: windows, sorting, translations and tests."),
    N_("<align=center><b>Thank you to everyone who writes and looks after them!</b></align>"),
    N_("<align=center><b>----------------------------------------</b></align>"),
    N_("<align=center><b><a href=https://www.qt.io/>www.qt.io</a></b></align>"),
    N_("<align=center><b><a href=https://www.gnu.org/software/gettext/>"
       "www.gnu.org/software/gettext</a></b></align>"),
    N_("<align=center><b>----------------------------------------</b></align>"),
};

constexpr int kPanelBorder = 7;
constexpr int kLabelFontPixels = 12;
constexpr int kListFontPixels = 11;

QString Tr(const char* text) {
  return QString::fromStdU16String(vorlex::Translate(text));
}

QFont UiFont(int pixels) {
  QFont font;
  font.setPixelSize(pixels);
  return font;
}

bool OpenWithDesktop(const QUrl& url) {
  return QDesktopServices::openUrl(url);
}

// Links are drawn in blue, as in the credits list.
QString LabelText(const QString& markup) {
  return QStringLiteral(
             "<html><head><style>a { color: #0000ff; text-decoration: none; }</style></head>"
             "<body>%1</body></html>")
      .arg(MarkupToRichText(markup));
}

}  // namespace

AboutWindow::AboutWindow(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      mainWindow_(mainWindow),
      openLink_([this](const QUrl& url) {
        // The program's own link opens the shortcuts page; any other goes to the desktop.
        if (url.toString() != QLatin1String(kShortcutsTarget)) return OpenWithDesktop(url);
        ShowShortcutsWindow(this);
        return true;
      }) {
  setObjectName(QStringLiteral("aboutWindow"));
  CreateControls();
  TranslateTexts();
}

void AboutWindow::SetLinkOpener(LinkOpener opener) {
  openLink_ = std::move(opener);
}

void AboutWindow::CreateControls() {
  setFixedSize(kClientWidth, kClientHeight);

  noticeLabel = new QLabel(this);
  noticeLabel->setObjectName(QStringLiteral("noticeLabel"));
  noticeLabel->setFont(UiFont(kLabelFontPixels));
  noticeLabel->setTextFormat(Qt::RichText);
  noticeLabel->setWordWrap(true);
  noticeLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  connect(noticeLabel, &QLabel::linkActivated, this, &AboutWindow::OpenLink);

  creditsFrame = new QFrame(this);
  creditsFrame->setObjectName(QStringLiteral("creditsFrame"));
  creditsFrame->setFrameShape(QFrame::NoFrame);

  creditsList = new QListWidget(creditsFrame);
  creditsList->setObjectName(QStringLiteral("creditsList"));
  creditsList->setFont(UiFont(kListFontPixels));
  creditsList->setSelectionMode(QAbstractItemView::SingleSelection);
  creditsList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  creditsDelegate_ = new RichTextItemDelegate(creditsList);
  creditsList->setItemDelegate(creditsDelegate_);
  connect(creditsDelegate_, &RichTextItemDelegate::linkActivated, this, &AboutWindow::OpenLink);

  auto* panelLayout = new QVBoxLayout(creditsFrame);
  panelLayout->setContentsMargins(kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder);
  panelLayout->addWidget(creditsList);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(noticeLabel);
  layout->addWidget(creditsFrame, 1);

  // Keyboard preview: the window sees every key before the control that has the focus.
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void AboutWindow::TranslateTexts() {
  setWindowTitle(Tr(kCaption));
  noticeLabel->setText(LabelText(Tr(kShortcutsLink) + Tr(kAboutText)));
  for (const char* line : kThanks) creditsList->addItem(Tr(line));
}

void AboutWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) PlaceAndFocus();
}

void AboutWindow::PlaceAndFocus() {
  CentreOverMainWindow();
  creditsList->setFocus();
  creditsList->setCurrentRow(0);
}

void AboutWindow::CentreOverMainWindow() {
  if (mainWindow_ == nullptr) return;
  const QRect main = mainWindow_->frameGeometry();
  const QRect own = frameGeometry();
  // Integer division rounds toward zero; a window never starts left of or above the desktop.
  const int left = main.left() + (main.width() - own.width()) / 2;
  const int top = main.top() + (main.height() - own.height()) / 2;
  move(std::max(left, 0), std::max(top, 0));
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    PreviewKey(key->key());
  }
  return QDialog::eventFilter(watched, event);  // the key goes on to the focused control
}

void AboutWindow::PreviewKey(int key) {
  // A key that the focused control leaves alone travels on to its parents, so the window may
  // see the same press more than once: it closes on the first.
  if (key == Qt::Key_Escape && isVisible()) reject();
}

void AboutWindow::keyPressEvent(QKeyEvent* event) {
  // Esc has already closed the window in PreviewKey.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

void AboutWindow::OpenLink(const QString& target) {
  // A link that the desktop cannot open is ignored without a word.
  static_cast<void>(openLink_(QUrl(target)));
}

}  // namespace vorlex::ui
