#include "HexWindow.h"

#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "MainWindow.h"

namespace vorlex::ui {

namespace {
constexpr int kClientWidth = 525;
constexpr int kClientHeight = 358;
}  // namespace

HexWindow::HexWindow(MainWindow& mainWindow)
    : QWidget(nullptr, Qt::Window),
      hexMemo(new HexView(this)),
      legend(new HexLegend(this)),
      mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("hexWindow"));
  hexMemo->setObjectName(QStringLiteral("hexMemo"));
  legend->setObjectName(QStringLiteral("legend"));
  setWindowTitle(QStringLiteral("HEX"));
  // Closing the main window ends the program even while this window is open.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(kClientWidth, kClientHeight);

  hexMemo->setFont(PaneFont());
  hexMemo->SetHandlerGuard(
      [this](const std::function<void()>& handler) { mainWindow_.RunHandler(this, handler); });
  auto* layout = new QVBoxLayout(this);  // owned by this window
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(hexMemo);
  layout->addWidget(legend);
  // The bytes are coloured by what the analysis read of them.
  hexMemo->SetStructure(&mainWindow_.Map(), &mainWindow_.Words().Rows());
  connect(hexMemo, &HexView::ByteClicked, this,
          [this](std::uint32_t offset) { mainWindow_.SelectRowOfByte(offset); });
}

HexWindow::~HexWindow() {
  // The base class' destructor still sends the memo events while it hides it; by then this
  // window is gone, so its guard must be too.
  hexMemo->SetHandlerGuard({});
}

void HexWindow::ClearMemo() {
  hexMemo->Clear();
}

void HexWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // A window restored by the desktop has not been hidden by the program.
  if (e->spontaneous()) return;
  if (!placed_) PlaceOverMainWindow();
  mainWindow_.RunHandler(this, [this] {
    BuildDumpIfEmpty();
    ShowCurrentRow();
  });
}

void HexWindow::ShowCurrentRow() {
  if (const std::optional<RowStore::ByteRange> bytes = mainWindow_.CurrentRowBytes())
    hexMemo->SelectBytes(bytes->start, bytes->end);
}

void HexWindow::PlaceOverMainWindow() {
  placed_ = true;
  const QRect main = mainWindow_.frameGeometry();
  // Before its first showing this window has no frame yet: assume the main window's.
  const QSize frame = main.size() - mainWindow_.size();
  const QSize own = size() + frame;
  move(std::max(0, main.left() + (main.width() - own.width()) / 2),
       std::max(0, main.top() + (main.height() - own.height()) / 2));
}

void HexWindow::BuildDumpIfEmpty() {
  // The dump is built once: a memo that holds lines keeps them.
  if (!hexMemo->IsEmpty()) return;
  hexMemo->SetImage(mainWindow_.FileData());
}

}  // namespace vorlex::ui
