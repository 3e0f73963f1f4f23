#include "hex/HexWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "common/UiText.h"
#include "main/MainWindow.h"
#include "text/Translate.h"

namespace vorlex::ui {

namespace {
constexpr int kClientWidth = 525;
constexpr int kClientHeight = 358;
}  // namespace

HexWindow::HexWindow(MainWindow& mainWindow)
    : HexWindow(
          Source{.fileData = [&mainWindow] { return mainWindow.FileData(); },
                 .map = &mainWindow.Map(),
                 .rows = &mainWindow.Words().Rows(),
                 .currentRowBytes = [&mainWindow] { return mainWindow.CurrentRowBytes(); },
                 .byteClicked =
                     [&mainWindow](std::uint32_t offset) { mainWindow.SelectRowOfByte(offset); },
                 .runHandler =
                     [&mainWindow](QWidget* parent, const std::function<void()>& handler) {
                       mainWindow.RunHandler(parent, handler);
                     },
                 .askText =
                     [&mainWindow](QWidget* parent, const QString& title, const QString& label) {
                       return mainWindow.Hooks().askText(parent, title, label);
                     },
                 .owner = &mainWindow}) {}

HexWindow::HexWindow(Source source)
    : QWidget(nullptr, Qt::Window),
      hexMemo(new HexView(this)),
      minimap(new HexMinimap(this)),
      legend(new HexLegend(this)),
      source_(std::move(source)) {
  setObjectName(QStringLiteral("hexWindow"));
  hexMemo->setObjectName(QStringLiteral("hexMemo"));
  minimap->setObjectName(QStringLiteral("minimap"));
  legend->setObjectName(QStringLiteral("legend"));
  setWindowTitle(QStringLiteral("HEX"));
  // Closing the main window ends the program even while this window is open.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(kClientWidth, kClientHeight);

  hexMemo->setFont(PaneFont());
  hexMemo->SetHandlerGuard(
      [this](const std::function<void()>& handler) { source_.runHandler(this, handler); });
  auto* layout = new QVBoxLayout(this);  // owned by this window
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* dump = new QHBoxLayout;  // owned by the layout it is added to
  dump->setSpacing(0);
  dump->addWidget(hexMemo);
  dump->addWidget(minimap);
  layout->addLayout(dump);
  layout->addWidget(legend);
  // The bytes are coloured by what the analysis read of them.
  hexMemo->SetStructure(source_.map, source_.rows);
  minimap->SetStructure(source_.map, source_.rows);
  connect(hexMemo, &HexView::ByteClicked, this, [this](std::uint32_t offset) {
    if (source_.byteClicked) source_.byteClicked(offset);
  });
  connect(minimap, &HexMinimap::OffsetChosen, this,
          [this](std::uint32_t offset) { hexMemo->GoToByte(offset); });

  goToAction = new QAction(this);
  goToAction->setObjectName(QStringLiteral("goToAction"));
  goToAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  goToAction->setShortcutContext(Qt::WindowShortcut);
  addAction(goToAction);
  connect(goToAction, &QAction::triggered, this,
          [this] { source_.runHandler(this, [this] { GoToOffset(); }); });
}

std::optional<std::uint32_t> HexWindow::ParseOffset(const QString& text) {
  QString digits = text.trimmed();
  int base = 16;
  if (digits.startsWith(QLatin1Char('#'))) {
    base = 10;
    digits.remove(0, 1);
  } else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    digits.remove(0, 2);
  }
  bool ok = false;
  const qulonglong value = digits.toULongLong(&ok, base);
  if (!ok || digits.isEmpty() || !digits.at(0).isLetterOrNumber() ||
      value > std::numeric_limits<std::uint32_t>::max())
    return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

void HexWindow::GoToOffset() {
  if (hexMemo->IsEmpty()) return;
  const QString text = source_.askText(this, Tr(N_("Go to Offset")),
                                       Tr(N_("Offset (hex such as 0x1F4 or 1F4, decimal #500):")));
  if (text.isEmpty()) return;  // cancelled
  const std::optional<std::uint32_t> offset = ParseOffset(text);
  if (!offset) {
    QApplication::beep();
    return;
  }
  hexMemo->GoToByte(*offset);
}

HexWindow::~HexWindow() {
  // The base class' destructor still sends the memo events while it hides it; by then this
  // window is gone, so its guard must be too.
  hexMemo->SetHandlerGuard({});
}

void HexWindow::ClearMemo() {
  hexMemo->Clear();
  minimap->SetImageSize(0);
}

void HexWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // A window restored by the desktop has not been hidden by the program.
  if (e->spontaneous()) return;
  if (!placed_) PlaceOverMainWindow();
  source_.runHandler(this, [this] {
    BuildDumpIfEmpty();
    ShowCurrentRow();
  });
}

void HexWindow::ShowCurrentRow() {
  if (const std::optional<RowStore::ByteRange> bytes = source_.currentRowBytes())
    hexMemo->SelectBytes(bytes->start, bytes->end);
}

void HexWindow::PlaceOverMainWindow() {
  placed_ = true;
  if (!source_.owner) return;
  const QRect main = source_.owner->frameGeometry();
  // Before its first showing this window has no frame yet: assume its owner's.
  const QSize frame = main.size() - source_.owner->size();
  const QSize own = size() + frame;
  move(std::max(0, main.left() + (main.width() - own.width()) / 2),
       std::max(0, main.top() + (main.height() - own.height()) / 2));
}

void HexWindow::BuildDumpIfEmpty() {
  // The dump is built once: a memo that holds lines keeps them.
  if (!hexMemo->IsEmpty()) return;
  const std::shared_ptr<const ByteImage> image = source_.fileData();
  hexMemo->SetImage(image);
  minimap->SetImageSize(image->size());
}

}  // namespace vorlex::ui
