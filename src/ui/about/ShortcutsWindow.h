#pragma once
// The "Keyboard shortcuts" page: every key of the program, what it does and where the feature
// is reached, grouped by window and pane. F1 opens it, and so does the link in the About window.

#include <QDialog>
#include <QKeySequence>
#include <vector>

namespace vorlex::ui {

class ShortcutsWindow final : public QDialog {
  Q_OBJECT

 public:
  struct Entry {
    QKeySequence keys;  // empty for a mouse gesture, which `action` names
    const char* action;
    const char* where;
  };
  struct Group {
    const char* area;
    std::vector<Entry> entries;
  };

  // The page's content, texts untranslated (marked for translation).
  static const std::vector<Group>& Groups();

  explicit ShortcutsWindow(QWidget* parent);
};

// Opens the page modally over `parent` and frees it when it closes.
void ShowShortcutsWindow(QWidget* parent);

}  // namespace vorlex::ui
