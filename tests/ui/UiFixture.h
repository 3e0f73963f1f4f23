#pragma once
// A main window and its hex view window whose dialogs never wait for a user: the open dialog
// hands out the file names a test queues, error messages and About requests are recorded. Tests
// reach the windows' controls and actions by their names.

#include <QApplication>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "format/ByteImage.h"
#include "hex/HexWindow.h"
#include "log/LogView.h"
#include "main/MainWindow.h"
#include "wordlist/FindBar.h"
#include "wordlist/WordListPane.h"

namespace vorlex::ui::testing {

// The control or action of `parent` named `name`; a test that asks for one that is not there
// stops with the name.
template <typename T>
T* Named(const QObject& parent, const char* name) {
  T* child = parent.findChild<T*>(QLatin1String(name));
  if (!child) qFatal("No %s named %s", T::staticMetaObject.className(), name);
  return child;
}

struct ShownMessage {
  QString title;
  QString text;
  QString details;
};

class UiFixture {
 public:
  // settingsFile: where the window keeps its recent files; none keeps them in memory.
  explicit UiFixture(const QString& settingsFile = {});
  ~UiFixture();

  MainWindow& Main() { return *main_; }
  HexWindow& Hex() { return *hex_; }
  // The main window's control or action named `name`.
  template <typename T>
  T* Named(const char* name) const {
    return testing::Named<T>(*main_, name);
  }
  // The word-list pane and its list and find bar, and the log.
  WordListPane& List() const { return *Named<WordListPane>("wordListPane"); }
  QTableView* WordList() const { return Named<QTableView>("wordList"); }
  FindBar* Find() const { return Named<FindBar>("findBar"); }
  LogView* Log() const { return Named<LogView>("logPane"); }

  // Writes image as <temporary folder>/<folder>/wdb.t9 and returns its name.
  QString WriteFile(const ByteImage& image, const QString& folder = QStringLiteral("a"));
  // The name the next open dialog returns; an empty name cancels it.
  void ChooseNext(const QString& fileName) { choices_.push_back(fileName); }
  // The name the next save dialog returns; without one it is cancelled.
  void SaveNext(const QString& fileName) { saveChoices_.push_back(fileName); }
  // The text the next question (Ctrl+G) is answered with; none cancels it.
  void AnswerNext(const QString& text) { answers_.push_back(text); }
  // Writes image, chooses it and runs the Open action.
  void Open(const ByteImage& image, const QString& folder = QStringLiteral("a"));

  // The log's lines as text (for small logs).
  QStringList LogLines() const;
  // The display texts of one column of the word list, top to bottom.
  QStringList Column(int column) const;
  // The hex view's memo, line by line.
  QStringList HexLines() const;

  std::vector<ShownMessage> messages;
  int dialogsRun = 0;
  QString lastFilter;
  QString lastFolder;  // where the last open dialog started
  int aboutsShown = 0;
  int shortcutsShown = 0;
  int saveDialogsRun = 0;
  // The offers to save the log instead of a copy, and the user's answer to them.
  std::vector<ShownMessage> saveOffers;
  bool takeSaveOffer = false;
  QString lastQuestion;

 private:
  QTemporaryDir folder_;
  std::deque<QString> choices_;
  std::deque<QString> saveChoices_;
  std::deque<QString> answers_;
  std::unique_ptr<MainWindow> main_;
  std::unique_ptr<HexWindow> hex_;
};

// Runs `step` on the modal window of type W as soon as it shows. It waits for the window itself
// rather than for the next pass of the event loop: a long task lets events through before its
// end, so a pass may come before the window does.
template <typename W>
void WhenModalShows(const std::function<void(W*)>& step) {
  auto* timer = new QTimer(qApp);  // owned by the application until it deletes itself
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, step] {
    if (auto* window = qobject_cast<W*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      step(window);
    }
  });
  timer->start();
}

// A dictionary of a few words in two blocks.
ByteImage SmallDictionary();

// Runs `work` while this process' files may not grow past `limit` bytes, with SIGXFSZ ignored:
// a write past the limit fails with EFBIG, as a write to a full disk fails.
void WithFileSizeLimit(std::uint64_t limit, const std::function<void()>& work);

}  // namespace vorlex::ui::testing
