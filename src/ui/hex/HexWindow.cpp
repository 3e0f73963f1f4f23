/*
 * Runs the window that joins the hex dump, its minimap, a legend and an optional field panel, and
 * reaches the rest of the program through the functions and pointers of its Source. The first
 * showing builds the dump from the file data and selects the current row's bytes; ClearMemo
 * empties everything, and a later showing builds it again. Offsets travel between the parts by
 * signals: the minimap moves the dump, the dump's caret leads the field panel, and bytes chosen in
 * the panel are selected in the dump. fields_ is shared by the dump and the panel, so the panel
 * must let go of it before it is reset.
 */
#include "hex/HexWindow.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "common/UiText.h"
#include "main/ApplicationTitle.h"
#include "main/MainWindow.h"
#include "text/TextFormat.h"
#include "text/Translate.h"

namespace vorlex::ui {

namespace {
constexpr int kClientWidth = 525;
constexpr int kClientHeight = 358;
// Added to the window's width when the panel opens, so that the dump keeps its own.
constexpr int kPanelWidth = 400;

QString HexOffset(std::uint64_t offset) {
  return QString::fromLatin1(HexNumber(offset, 8));
}
}  // namespace

// The functions ask the main window afresh at each call, while the map and the rows are plain
// pointers into it. All of them need the main window to outlive this one.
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
                 .showError =
                     [&mainWindow](QWidget* parent, const QString& message) {
                       mainWindow.Hooks().showError(parent, ApplicationTitle(), message, {});
                     },
                 .owner = &mainWindow}) {}

// The child widgets belong to this window through their Qt parent. The body must use source_,
// because source has been moved from.
HexWindow::HexWindow(Source source)
    : QWidget(nullptr, Qt::Window),
      hexMemo(new HexView(this)),
      minimap(new HexMinimap(this)),
      legend(new HexLegend(this)),
      fieldPanel(new FieldPanel(this)),
      source_(std::move(source)) {
  setObjectName(QStringLiteral("hexWindow"));
  hexMemo->setObjectName(QStringLiteral("hexMemo"));
  minimap->setObjectName(QStringLiteral("minimap"));
  legend->setObjectName(QStringLiteral("legend"));
  setWindowTitle(QStringLiteral("HEX"));
  // Closing the main window ends the program even while this window is open.
  setAttribute(Qt::WA_QuitOnClose, false);
  // The dump's tooltips show while the user works in the main window too.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  resize(kClientWidth, kClientHeight);

  hexMemo->setFont(PaneFont());
  // The memo's handlers run through the source with this window as their parent; the function
  // captures this, which is why the destructor takes it away.
  hexMemo->SetHandlerGuard(
      [this](const std::function<void()>& handler) { source_.runHandler(this, handler); });
  auto* layout = new QVBoxLayout(this);  // owned by this window
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The dump and its minimap; the field panel beside them only when asked for.
  auto* dumpArea = new QWidget(this);
  auto* dump = new QHBoxLayout(dumpArea);  // owned by the area
  dump->setContentsMargins(0, 0, 0, 0);
  dump->setSpacing(0);
  dump->addWidget(hexMemo);
  dump->addWidget(minimap);
  auto* split = new QSplitter(Qt::Horizontal, this);
  split->setObjectName(QStringLiteral("fieldSplitter"));
  // Neither side can be dragged shut, so a hidden panel is the only closed state ShowFieldPanel
  // has to know.
  split->setChildrenCollapsible(false);
  split->addWidget(dumpArea);
  split->addWidget(fieldPanel);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 0);
  // An explicit hide makes isHidden true even before the window is first shown, and ShowFieldPanel
  // and FollowCaret rely on that.
  fieldPanel->hide();
  layout->addWidget(split, 1);  // the dump takes the height the legend leaves
  layout->addWidget(legend);
  // The bytes are coloured by what the analysis read of them.
  hexMemo->SetStructure(source_.map, source_.rows);
  // The address stays valid as long as the window; later contents are assigned into the same
  // object, so it is passed once.
  hexMemo->SetFields(&fields_);
  minimap->SetStructure(source_.map, source_.rows);
  connect(hexMemo, &HexView::ByteClicked, this, [this](std::uint32_t offset) {
    if (source_.byteClicked) source_.byteClicked(offset);
  });
  connect(minimap, &HexMinimap::OffsetChosen, this,
          [this](std::uint32_t offset) { hexMemo->GoToByte(offset); });
  connect(hexMemo, &HexView::CaretByteChanged, this, &HexWindow::FollowCaret);
  connect(fieldPanel, &FieldPanel::BytesChosen, this, &HexWindow::SelectChosenBytes);
  CreateActions();
}

void HexWindow::CreateActions() {
  goToAction = new QAction(Tr(N_("Go to Offset…")), this);
  goToAction->setObjectName(QStringLiteral("goToAction"));
  goToAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  goToAction->setShortcutContext(Qt::WindowShortcut);
  // Adding the action to the window makes its shortcut work without the context menu, which shows
  // the same action.
  addAction(goToAction);
  connect(goToAction, &QAction::triggered, this,
          [this] { source_.runHandler(this, [this] { GoToOffset(); }); });

  fieldsAction = new QAction(Tr(N_("Fields and values")), this);
  fieldsAction->setObjectName(QStringLiteral("fieldsAction"));
  fieldsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  fieldsAction->setShortcutContext(Qt::WindowShortcut);
  fieldsAction->setCheckable(true);
  addAction(fieldsAction);
  // triggered, unlike toggled, is not sent by setChecked, so the setChecked call in ShowFieldPanel
  // does not come back here.
  connect(fieldsAction, &QAction::triggered, this, [this](bool checked) {
    source_.runHandler(this, [this, checked] { ShowFieldPanel(checked); });
  });

  hexMemo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(hexMemo, &QWidget::customContextMenuRequested, this, &HexWindow::ShowContextMenu);
}

void HexWindow::ShowContextMenu(const QPoint& at) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("hexMenu"));
  // Copy and Select All are made anew for each menu; the keys themselves are handled by the memo's
  // keyPressEvent.
  QAction* copy = menu.addAction(Tr(N_("&Copy")), hexMemo, &HexView::Copy);
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(hexMemo->HasSelection());
  QAction* all = menu.addAction(Tr(N_("Select All")), hexMemo, &HexView::SelectAll);
  all->setShortcut(QKeySequence::SelectAll);
  menu.addSeparator();
  menu.addAction(goToAction);
  menu.addAction(fieldsAction);
  // Some platforms leave shortcuts out of context menus unless each action asks for them.
  for (QAction* action : menu.actions()) action->setShortcutVisibleInContextMenu(true);
  menu.exec(hexMemo->mapToGlobal(at));
}

// Hex is the default: 1F4 and 0x1F4 both give 500, as does #500, while a bare 500 is read as hex
// and gives 1280.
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
  // The test of the first character turns away what the number parser may accept, such as a plus
  // sign or a blank after #. Values above 4294967295 do not fit an offset and are refused too.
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
    TellOffsetProblem(Tr(N_("“%1” is not an offset: type it in hex (0x1F4 or 1F4) or in "
                            "decimal after # (#500)."))
                          .arg(text.trimmed()));
    return;
  }
  // The size is read after the question has been answered, so the check uses the data as it is
  // then.
  const std::size_t size = source_.fileData()->size();
  // GoToByte would take an offset equal to the size as the end of the text; here it is refused,
  // since no byte lies there. In a file of 500 bytes 499 is the last one accepted.
  if (*offset >= size) {
    TellOffsetProblem(
        size == 0 ? Tr(N_("Offset 0x%1 (%2) is past the end of the file: the file is empty."))
                        .arg(HexOffset(*offset))
                        .arg(*offset)
                  : Tr(N_("Offset 0x%1 (%2) is past the end of the file: its last byte is at "
                          "0x%3 (%4)."))
                        .arg(HexOffset(*offset))
                        .arg(*offset)
                        .arg(HexOffset(size - 1))
                        .arg(size - 1));
    return;
  }
  hexMemo->GoToByte(*offset);
}

void HexWindow::TellOffsetProblem(const QString& message) {
  // The source may leave showError unset, and then the problem passes without a message.
  if (source_.showError) source_.showError(this, message);
}

HexWindow::~HexWindow() {
  // The base class' destructor still sends the memo events while it hides it; by then this
  // window is gone, so its guard must be too.
  hexMemo->SetHandlerGuard({});
}

void HexWindow::ClearMemo() {
  // This drops the image, and IsEmpty then lets BuildDumpIfEmpty build a new dump.
  hexMemo->Clear();
  minimap->SetImageSize(0);
  // The map and the rows are about to change: the panel lets go of them first.
  fieldPanel->SetContent(nullptr, nullptr, nullptr, nullptr);
  // Reset only after the panel has given up its pointer to this list.
  fields_ = {};
}

void HexWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // A window restored by the desktop has not been hidden by the program.
  if (e->spontaneous()) return;
  if (!placed_) PlaceOverMainWindow();
  // The dump is built before the row is shown, because SelectBytes does nothing without an image.
  source_.runHandler(this, [this] {
    BuildDumpIfEmpty();
    ShowCurrentRow();
  });
}

void HexWindow::ShowCurrentRow() {
  if (const std::optional<RowStore::ByteRange> bytes = source_.currentRowBytes())
    hexMemo->SelectBytes(bytes->start, bytes->end);
}

// Centres the window over its owner once; placed_ is set even without an owner, so later showings
// keep the place the user chose.
void HexWindow::PlaceOverMainWindow() {
  placed_ = true;
  if (!source_.owner) return;
  const QRect main = source_.owner->frameGeometry();
  // Before its first showing this window has no frame yet: assume its owner's.
  const QSize frame = main.size() - source_.owner->size();
  const QSize own = size() + frame;
  // With an owner framed at left 100 and 1016 wide, and 541 for this window with its frame, the
  // left edge is 100 + 475 / 2 = 337. A negative result becomes 0, so the title bar stays within
  // reach.
  move(std::max(0, main.left() + (main.width() - own.width()) / 2),
       std::max(0, main.top() + (main.height() - own.height()) / 2));
}

void HexWindow::BuildDumpIfEmpty() {
  // The dump is built once: a memo that holds lines keeps them.
  if (!hexMemo->IsEmpty()) return;
  const std::shared_ptr<const ByteImage> image = source_.fileData();
  hexMemo->SetImage(image);
  minimap->SetImageSize(image->size());
  // The list is filled before the panel gets its address, and from the same image that the dump
  // shows.
  fields_ = FieldList(*image, *source_.map);
  fieldPanel->SetContent(image, &fields_, source_.map, source_.rows);
}

void HexWindow::ShowFieldPanel(bool show) {
  // Keeps the menu's check mark right when the call did not come from the action.
  fieldsAction->setChecked(show);
  if (show == !fieldPanel->isHidden()) return;
  if (show) {
    // Measured before the panel appears and takes part of the width. A window 525 wide grows to
    // 925, and the splitter gives the dump back what it had.
    const int dumpWidth = hexMemo->width() + minimap->width();
    fieldPanel->show();
    resize(width() + kPanelWidth, height());
    if (auto* split = findChild<QSplitter*>(QStringLiteral("fieldSplitter")))
      split->setSizes({dumpWidth, kPanelWidth});
    // FollowCaret ignores moves while the panel is hidden, so the panel has to catch up with the
    // caret here.
    if (const std::optional<std::uint32_t> byte = hexMemo->CaretByte())
      fieldPanel->FollowByte(*byte);
  } else {
    // The splitter may have been dragged, so the window shrinks by the panel's actual width, read
    // before it is hidden.
    const int panelWidth = fieldPanel->width();
    fieldPanel->hide();
    resize(std::max(width() - panelWidth, minimumSizeHint().width()), height());
  }
}

void HexWindow::ShowHeaderField(SpanKind kind) {
  const std::span<const Span> header = source_.map->HeaderSpans();
  const auto span = std::ranges::find(header, kind, &Span::kind);
  // Returning here keeps the window from coming up for a field that has no bytes to select.
  if (span == header.end() || span->length == 0) return;
  if (isHidden()) {
    // The user works in the main window: the dump comes up beside it without the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    show();
    // Cleared at once, so that an ordinary showing later takes the focus again.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
  }
  raise();
  // Selecting comes after show(), whose event builds the dump and selects the current row; this
  // selection then replaces that one.
  hexMemo->SelectBytes(span->offset, span->End());
}

void HexWindow::SelectChosenBytes(std::uint32_t start, std::uint32_t end) {
  // Moving the caret emits CaretByteChanged at once, and the flag keeps FollowCaret from steering
  // the panel by its own choice; Inspect tells it the start instead.
  choosing_ = true;
  if (start < end)
    hexMemo->SelectBytes(start, end);
  else
    hexMemo->GoToByte(start);  // the stop: the byte where it lies, or the file's end
  choosing_ = false;
  fieldPanel->Inspect(start);
}

void HexWindow::FollowCaret(std::uint32_t offset) {
  if (choosing_ || fieldPanel->isHidden()) return;
  fieldPanel->FollowByte(offset);
}

}  // namespace vorlex::ui
