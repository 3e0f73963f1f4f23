#include "TfmMain.h"
#include "WordRow.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <algorithm>
#include <array>
#include <limits>
#include <new>

#include "AnalysisError.h"
#include "AnchorLayout.h"
#include "ApplicationTitle.h"
#include "FilePath.h"
#include "MainOutputs.h"
#include "SvgIconEngine.h"
#include "TextFormat.h"
#include "TfmHex.h"
#include "Translate.h"
#include "WordRow.h"

namespace vorlex::ui {

namespace {

constexpr int kClientWidth = 824;
constexpr int kClientHeight = 544;
constexpr int kPanelHeight = 57;
constexpr int kSplitterHeight = 3;
constexpr int kLabelGap = 2;
constexpr std::array<int, kColumnCount> kColumnWidths = {40, 30, 50, 60, 60, 100, 150, 4000};

QString Tr(const char* text) {
  return QString::fromStdU16String(Translate(text));
}

// While an Open runs, the word list and the log take their rows and lines without updating the
// screen; both are brought up to date once when it ends, also when it fails.
class OpenScope {
 public:
  OpenScope(WordListModel& words, LogView& log) : words_(words), log_(log) {
    words_.BeginUpdate();
    log_.BeginUpdate();
  }
  ~OpenScope() {
    log_.EndUpdate();
    words_.EndUpdate();
  }
  OpenScope(const OpenScope&) = delete;
  OpenScope& operator=(const OpenScope&) = delete;

 private:
  WordListModel& words_;
  LogView& log_;
};

}  // namespace

TfmMain::TfmMain(UiHooks hooks) : QWidget(nullptr), hooks_(std::move(hooks)) {
  FormCreate();
}

TfmMain::~TfmMain() {
  // The base class' destructor still sends the log pane events (hide, focus); by then this
  // window is gone, so its guard must be too.
  lbLog->SetHandlerGuard({});
}

void TfmMain::FormCreate() {
  // Every text below passes through the translation when the window is created.
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPixelSize(11);
  setFont(font);

  CreateActions();
  CreatePanel();
  CreateWordList();

  lbLog = new LogView(this);
  lbLog->setFont(PaneFont());
  lbLog->SetHandlerGuard(
      [this](const std::function<void()>& handler) { RunHandler(this, handler); });

  TntSplitter1 = new SplitterBar(lvWords, this);
  connect(TntSplitter1, &SplitterBar::Resized, this, [this](int logHeight) {
    logHeight_ = logHeight;
    ArrangeControls();
  });

  setTabOrder(TntBitBtn1, TntBitBtn2);
  setTabOrder(TntBitBtn2, edSymbols);
  setTabOrder(edSymbols, edUnknownBytes);
  setTabOrder(edUnknownBytes, edUnknownBytes2);
  setTabOrder(edUnknownBytes2, PngBitBtn1);
  setTabOrder(PngBitBtn1, lvWords);
  setTabOrder(lvWords, lbLog);

  outputs_ = std::make_unique<MainOutputs>(*words_, *lbLog, *lbInfo, *edSymbols, *edUnknownBytes,
                                           *edUnknownBytes2, [this] {
                                             if (hex_) hex_->ClearMemo();
                                           });
  analysis_ = std::make_unique<Analysis>(*outputs_);

  // The caption is not translated; from here on it is the title of every message box too.
  setWindowTitle(QString::fromLatin1(kCaption));
  SetApplicationTitle(QString::fromLatin1(kCaption));
  resize(kClientWidth, kClientHeight);
}

void TfmMain::CreateActions() {
  acOpen = new QAction(this);
  acOpen->setIcon(SvgIconEngine::FromResource(QStringLiteral(":/pictures/open.svg")));
  acOpen->setToolTip(Tr(N_("Open WDB")));
  acOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  connect(acOpen, &QAction::triggered, this, &TfmMain::acOpenExecute);

  acAbout = new QAction(this);
  acAbout->setIcon(SvgIconEngine::FromResource(QStringLiteral(":/pictures/about.svg")));
  acAbout->setToolTip(Tr(N_("About Vorlex...")));
  acAbout->setShortcut(QKeySequence(Qt::Key_F1));
  connect(acAbout, &QAction::triggered, this, &TfmMain::acAboutExecute);

  acHex = new QAction(Tr(N_("HEX")), this);
  connect(acHex, &QAction::triggered, this, &TfmMain::acHexExecute);

  // The shortcuts work in every window of the program while the main window takes input.
  for (QAction* action : {acOpen, acAbout, acHex}) {
    action->setShortcutContext(Qt::ApplicationShortcut);
    addAction(action);
  }
  openFilter_ = Tr(N_("T9 WDB Files (wdb.t9)"));
}

void TfmMain::CreatePanel() {
  TntPanel1 = new QFrame(this);
  TntPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* layout = new AnchorLayout(QSize(kClientWidth, kPanelHeight), TntPanel1);
  const Qt::Edges leftTop = Qt::LeftEdge | Qt::TopEdge;
  const Qt::Edges stretching = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge;
  const Qt::Edges rightTop = Qt::TopEdge | Qt::RightEdge;

  auto button = [this](QAction* action) {
    auto* b = new QToolButton(TntPanel1);
    b->setDefaultAction(action);
    b->setIconSize(QSize(32, 32));
    return b;
  };
  // A label sized to its text; when the desktop's font makes it wider than the room before the
  // field it names, it moves left so that it still ends before that field.
  auto label = [this, layout](const QString& text, QPoint at, int fieldLeft, Qt::Edges anchors) {
    auto* l = new QLabel(text, TntPanel1);
    l->setTextFormat(Qt::PlainText);
    const QSize size = l->sizeHint();
    at.setX(std::min(at.x(), fieldLeft - kLabelGap - size.width()));
    layout->AddWidget(l, QRect(at, size), anchors);
    return l;
  };
  auto edit = [this]() {
    auto* e = new QLineEdit(TntPanel1);
    e->setReadOnly(true);
    e->setMaxLength(std::numeric_limits<int>::max());
    return e;
  };

  TntBitBtn1 = button(acOpen);
  layout->AddWidget(TntBitBtn1, QRect(2, 2, 40, 40), leftTop);
  TntBitBtn2 = button(acHex);
  TntBitBtn2->setToolButtonStyle(Qt::ToolButtonTextOnly);
  TntBitBtn2->setToolTip(QString());  // the HEX action has no hint
  layout->AddWidget(TntBitBtn2, QRect(44, 2, 33, 33), leftTop);
  TntLabel1 = label(Tr(N_("Symbols:")), QPoint(96, 8), 144, leftTop);
  edSymbols = edit();
  layout->AddWidget(edSymbols, QRect(144, 4, 309, 21), stretching);
  lbInfo = new QLabel(TntPanel1);
  lbInfo->setTextFormat(Qt::PlainText);
  layout->AddWidget(lbInfo, QRect(56, 36, 357, 13), stretching);
  TntLabel2 = label(Tr(N_("Unknown 1:")), QPoint(464, 8), 528, rightTop);
  edUnknownBytes = edit();
  layout->AddWidget(edUnknownBytes, QRect(528, 4, 245, 21), rightTop);
  TntLabel3 = label(Tr(N_("Unknown 2:")), QPoint(464, 32), 528, rightTop);
  edUnknownBytes2 = edit();
  layout->AddWidget(edUnknownBytes2, QRect(528, 28, 245, 21), rightTop);
  PngBitBtn1 = button(acAbout);
  layout->AddWidget(PngBitBtn1, QRect(780, 2, 40, 40), rightTop);
}

void TfmMain::CreateWordList() {
  words_ = new WordListModel(this);
  QStringList captions;
  for (const char* caption : kColumnCaptions) captions.push_back(Tr(caption));
  words_->SetCaptions(captions);
  lvWords = new QTableView(this);
  lvWords->setModel(words_);
  lvWords->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvWords->setSelectionMode(QAbstractItemView::SingleSelection);
  lvWords->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvWords->setSortingEnabled(false);
  lvWords->setShowGrid(true);
  lvWords->setWordWrap(false);
  lvWords->setTabKeyNavigation(false);

  QHeaderView* rows = lvWords->verticalHeader();
  rows->hide();
  rows->setMinimumSectionSize(1);
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(lvWords->fontMetrics().height() + 4);

  QHeaderView* columns = lvWords->horizontalHeader();
  columns->setSectionsClickable(true);
  columns->setHighlightSections(false);
  columns->setStretchLastSection(false);
  columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  columns->setMinimumSectionSize(1);
  for (int column = 0; column < kColumnCount; ++column)
    columns->resizeSection(column, kColumnWidths[static_cast<std::size_t>(column)]);
  // Row numbers of up to six digits stay readable when the desktop's font is wider than the
  // list was made for.
  const int cellMargins = 2 * (lvWords->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 2);
  const int numberWidth =
      lvWords->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + cellMargins;
  columns->resizeSection(kColumnNumber, std::max(kColumnWidths[kColumnNumber], numberWidth));
  connect(columns, &QHeaderView::sectionClicked, this, &TfmMain::lvWordsColumnClick);

  // The selection stays visible when the list loses the focus.
  QPalette palette = lvWords->palette();
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  lvWords->setPalette(palette);
}

void TfmMain::ArrangeControls() {
  // The panel along the top, the log along the bottom with the bar above it, the list between.
  const int w = width();
  const int logTop = height() - logHeight_;
  TntPanel1->setGeometry(0, 0, w, kPanelHeight);
  lbLog->setGeometry(0, logTop, w, logHeight_);
  TntSplitter1->setGeometry(0, logTop - kSplitterHeight, w, kSplitterHeight);
  lvWords->setGeometry(0, kPanelHeight, w, std::max(0, logTop - kSplitterHeight - kPanelHeight));
}

void TfmMain::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  ArrangeControls();
}

void TfmMain::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (placed_ || e->spontaneous()) return;
  // Centred on the desktop the first time it is shown.
  placed_ = true;
  const QRect desktop = screen()->geometry();
  const QSize outer = frameGeometry().size();
  move(desktop.x() + std::max(0, (desktop.width() - outer.width()) / 2),
       desktop.y() + std::max(0, (desktop.height() - outer.height()) / 2));
}

void TfmMain::RunHandler(QWidget* parent, const std::function<void()>& handler) {
  QString message;
  try {
    handler();
    return;
  } catch (const std::bad_alloc&) {
    message = QStringLiteral("Out of memory");
  } catch (const std::exception& e) {
    message = QString::fromStdU16String(Utf8ToUtf16(e.what()));
  } catch (...) {
    message = QStringLiteral("Unknown error");
  }
  ShowError(parent, message);
}

void TfmMain::ShowError(QWidget* parent, const QString& message) {
  hooks_.showError(parent, ApplicationTitle(),
                   QString::fromStdU16String(MessageBoxText(message.toStdU16String())));
}

void TfmMain::acOpenExecute() {
  RunHandler(this, [this] {
    const QString fileName = hooks_.chooseFile(this, openFilter_);
    if (fileName.isEmpty()) return;  // cancelled: nothing changes
    OpenScope scope(*words_, *lbLog);
    analysis_->Open(ToFilePath(fileName));
  });
}

void TfmMain::acHexExecute() {
  RunHandler(this, [this] {
    if (!hex_) return;
    // Showing a hidden window builds its dump; a visible one only comes to the front.
    hex_->show();
    hex_->raise();
    hex_->activateWindow();
  });
}

void TfmMain::acAboutExecute() {
  RunHandler(this, [this] { hooks_.showAbout(this); });
}

void TfmMain::lvWordsColumnClick(int column) {
  RunHandler(this, [this, column] { words_->ColumnClick(column); });
}

}  // namespace vorlex::ui
