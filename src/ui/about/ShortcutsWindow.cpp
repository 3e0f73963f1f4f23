/*
 * Builds a dialog that lists key combinations in a three-column tree, with one bold heading per
 * area and its entries beneath. The content is a static table of untranslated texts; the
 * constructor walks it once, translates each text and writes each key sequence in the platform's
 * notation as it fills the rows. The rows only describe shortcuts: nothing in this code binds a
 * key to an action. The window's width follows from the columns, so the tree must be filled and
 * expanded before it is measured.
 */
#include "about/ShortcutsWindow.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "text/Translate.h"

namespace vorlex::ui {

namespace {

// Called while the dialog is being built, not while the table is, so the table holds plain source
// texts and the lookup happens anew for each window.
QString Tr(const char* text) {
  return QString::fromStdU16String(vorlex::Translate(text));
}

// Qt::CTRL | Qt::Key_O is already a QKeyCombination, and a lone key such as Qt::Key_F1 converts to
// one implicitly, so both spellings fit this parameter.
QKeySequence Keys(QKeyCombination keys) {
  return QKeySequence(keys);
}

}  // namespace

const std::vector<ShortcutsWindow::Group>& ShortcutsWindow::Groups() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Standard keys such as QKeySequence::Copy take the platform's binding when they are
  // constructed, which this delays until the table is first needed. Entries hold bare pointers, so
  // their texts must live as long as the table: use literals.
  static const std::vector<Group> groups = {
      {N_("Main window"),
       {
           {Keys(Qt::CTRL | Qt::Key_O), N_("Open a dictionary file"),
            N_("Open button; or drop a file on the window")},
           {Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_O), N_("Open a file opened lately"),
            N_("Open button's context menu (right click)")},
           {Keys(Qt::CTRL | Qt::Key_H), N_("Show the hex view"), N_("HEX button")},
           {Keys(Qt::CTRL | Qt::Key_G), N_("Show the hex view and go to an offset"),
            N_("hex view's context menu")},
           {Keys(Qt::CTRL | Qt::Key_I), N_("Show the hex view with its field panel"),
            N_("context menu of the symbols, unknown 1 and unknown 2 fields")},
           {QKeySequence(), N_("Click the symbols, unknown 1 or unknown 2 field: show its bytes"),
            N_("header panel")},
           {Keys(Qt::Key_F1), N_("Show this list of keyboard shortcuts"),
            N_("link in the About window")},
           {Keys(Qt::SHIFT | Qt::Key_F1), N_("About Vorlex"), N_("About button")},
       }},
      {N_("Word list"),
       {
           {Keys(Qt::CTRL | Qt::Key_F), N_("Find words or bytes"), N_("anywhere in the window")},
           {Keys(Qt::Key_F3), N_("Find the next match"), N_("find bar")},
           {Keys(Qt::SHIFT | Qt::Key_F3), N_("Find the previous match"), N_("find bar")},
           {QKeySequence(QKeySequence::Copy), N_("Copy the current row"),
            N_("word list's context menu, with Copy all rows and Copy all words")},
           {Keys(Qt::CTRL | Qt::Key_E), N_("Export the rows to a file"),
            N_("word list's context menu")},
           {Keys(Qt::Key_F6), N_("Show the statistics of the rows"),
            N_("word list's context menu")},
           {Keys(Qt::CTRL | Qt::Key_D), N_("Compare the dictionary with another one"),
            N_("word list's context menu")},
           {QKeySequence(), N_("Double-click a row: show its bytes in the hex view"),
            N_("word list")},
       }},
      {N_("Compare window"),
       {
           {QKeySequence(QKeySequence::Copy), N_("Copy the selected differences"),
            N_("list's context menu")},
           {Keys(Qt::CTRL | Qt::Key_E), N_("Export the differences shown to a file"),
            N_("list's context menu")},
           {QKeySequence(), N_("Double-click a difference: show its bytes in the hex views"),
            N_("list of differences")},
       }},
      {N_("Log"),
       {
           {QKeySequence(QKeySequence::Undo), N_("Undo"), N_("log's context menu")},
           {QKeySequence(QKeySequence::Redo), N_("Redo"), N_("log's context menu")},
           {QKeySequence(QKeySequence::Cut), N_("Cut"), N_("log's context menu")},
           {QKeySequence(QKeySequence::Copy), N_("Copy"), N_("log's context menu")},
           {QKeySequence(QKeySequence::Paste), N_("Paste"), N_("log's context menu")},
           {QKeySequence(QKeySequence::SelectAll), N_("Select all"), N_("log's context menu")},
           {QKeySequence(), N_("Save the log to a file"), N_("log's context menu")},
       }},
      {N_("Hex view"),
       {
           {Keys(Qt::CTRL | Qt::Key_G), N_("Go to an offset"), N_("hex view window")},
           {Keys(Qt::CTRL | Qt::Key_I), N_("Show or hide the fields and the data inspector"),
            N_("hex view's context menu")},
           {QKeySequence(QKeySequence::SelectAll), N_("Select all"), N_("hex view window")},
           {QKeySequence(QKeySequence::Copy), N_("Copy the selected bytes"), N_("hex view window")},
           {QKeySequence(), N_("Click a byte: select its row in the word list"),
            N_("hex view window")},
       }},
  };
  return groups;
}

ShortcutsWindow::ShortcutsWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("shortcutsWindow"));
  setWindowTitle(Tr(N_("Keyboard shortcuts")));
  // The dialog is the parent of the tree, as of the button box below, and deletes both with
  // itself.
  auto* tree = new QTreeWidget(this);
  tree->setObjectName(QStringLiteral("shortcutsList"));
  tree->setColumnCount(3);
  tree->setHeaderLabels({Tr(N_("Keys")), Tr(N_("Action")), Tr(N_("Where"))});
  tree->setRootIsDecorated(false);
  tree->setSelectionMode(QAbstractItemView::NoSelection);
  // The list is for reading: its rows cannot be selected, and the tree leaves the keyboard focus
  // to the Close button.
  tree->setFocusPolicy(Qt::NoFocus);
  for (const Group& group : Groups()) {
    // Passing the tree as parent appends the item as a top-level row and hands its ownership to
    // the tree.
    auto* area = new QTreeWidgetItem(tree, {Tr(group.area)});
    // The span takes effect only for an item that is already in a tree, so this must follow the
    // construction above. It lets a long heading run across all three columns instead of widening
    // the first.
    area->setFirstColumnSpanned(true);
    QFont bold = tree->font();
    bold.setBold(true);
    area->setFont(0, bold);
    // Children are appended in table order. An empty key sequence turns into an empty text, so the
    // first cell of a mouse gesture stays blank.
    for (const Entry& entry : group.entries)
      new QTreeWidgetItem(
          area, {entry.keys.toString(QKeySequence::NativeText), Tr(entry.action), Tr(entry.where)});
  }
  // Items start collapsed, and collapsed entries are not counted when a column is fitted to its
  // contents, so this must come before the resizing below.
  tree->expandAll();
  // A little room between the columns, whose texts would otherwise touch.
  constexpr int kColumnGap = 12;
  for (int column = 0; column < 3; ++column) {
    tree->resizeColumnToContents(column);
    tree->setColumnWidth(column, tree->columnWidth(column) + kColumnGap);
  }

  // Close has the reject role, so a click makes the box emit rejected; reject() then ends exec(),
  // just as Esc does.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tree);
  layout->addWidget(buttons);
  // The header's length is the sum of the column widths. Columns of 600 pixels with a 1 pixel
  // frame give 600 + 2 + 40 = 642; columns of 300 give 342, which the minimum raises to 480.
  const int width = tree->header()->length() + 2 * tree->frameWidth() + 40;
  resize(std::max(width, 480), 460);
}

// exec() runs its own event loop and returns only once the dialog is closed, so the object on the
// stack outlives its display.
void ShowShortcutsWindow(QWidget* parent) {
  ShortcutsWindow window(parent);
  window.exec();
}

}  // namespace vorlex::ui
