/*
 * Plays the user of a main window: lambdas handed over as hooks answer file and text questions
 * from queues, oldest entry first, and record what was asked. An empty queue yields an empty
 * string, which counts as a cancelled dialog. Open joins the parts by writing a dictionary,
 * queuing its name and running the Open action. The readers then turn the log, word list and hex
 * memo into string lists to compare.
 */
#include "UiFixture.h"

#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>

#include "WdbDictionary.h"

namespace vorlex::ui::testing {

UiFixture::UiFixture(const QString& settingsFile) {
  // The lambdas hold this and move into the window with hooks, so the fixture must outlive main_
  // and every hook must be set before the move.
  UiHooks hooks;
  hooks.chooseFile = [this](QWidget*, const QString& filter, const QString& folder) {
    ++dialogsRun;
    lastFilter = filter;
    lastFolder = folder;
    if (choices_.empty()) return QString();
    const QString name = choices_.front();
    choices_.pop_front();
    return name;
  };
  hooks.showError = [this](QWidget*, const QString& title, const QString& text,
                           const QString& details) {
    messages.push_back({title, text, details});
  };
  hooks.showAbout = [this](QWidget*) { ++aboutsShown; };
  hooks.showShortcuts = [this](QWidget*) { ++shortcutsShown; };
  hooks.settingsFile = settingsFile;
  hooks.chooseSaveFile = [this](QWidget*, const QString&) {
    ++saveDialogsRun;
    if (saveChoices_.empty()) return QString();
    const QString name = saveChoices_.front();
    saveChoices_.pop_front();
    return name;
  };
  hooks.offerSaveLog = [this](QWidget*, const QString& title, const QString& text) {
    saveOffers.push_back({title, text, {}});
    return takeSaveOffer;
  };
  hooks.askText = [this](QWidget*, const QString& title, const QString&) {
    lastQuestion = title;
    if (answers_.empty()) return QString();
    const QString answer = answers_.front();
    answers_.pop_front();
    return answer;
  };
  main_ = std::make_unique<MainWindow>(std::move(hooks));
  hex_ = std::make_unique<HexWindow>(*main_);
  main_->SetHexWindow(hex_.get());
}

UiFixture::~UiFixture() {
  // The hex window was built on a reference to *main_, so it goes while main_ still exists.
  hex_.reset();
  main_.reset();
}

QString UiFixture::WriteFile(const ByteImage& image, const QString& folder) {
  QDir(folder_.path()).mkpath(folder);
  const QString name = folder_.filePath(folder + QStringLiteral("/wdb.t9"));
  QFile file(name);
  // The empty name returned here, once queued by Open, acts like a cancelled dialog.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  file.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size()));
  return name;
}

void UiFixture::Open(const ByteImage& image, const QString& folder) {
  // The name must be in the queue before OpenFile runs, because the hook takes it during that
  // call.
  ChooseNext(WriteFile(image, folder));
  main_->OpenFile();
}

QStringList UiFixture::LogLines() const {
  QStringList lines;
  const LogDocument& document = Log()->Document();
  for (std::size_t line = 0; line < document.LineCount(); ++line)
    lines << QString::fromStdU16String(document.Text(line));
  return lines;
}

QStringList UiFixture::Column(int column) const {
  QStringList texts;
  const WordListModel& words = main_->Words();
  for (int row = 0; row < words.rowCount(); ++row)
    texts << words.index(row, column).data().toString();
  return texts;
}

QStringList UiFixture::HexLines() const {
  QStringList lines;
  for (std::size_t line = 0; line < hex_->hexMemo->LineCount(); ++line)
    lines << hex_->hexMemo->LineText(line);
  return lines;
}

ByteImage SmallDictionary() {
  return vorlex::testing::EncodeDictionary({u"hello", u"help", u"good", u"home", u"gone", u"hood",
                                            u"word", u"work", u"world", u"phone", u"number",
                                            u"key"});
}

void WithFileSizeLimit(std::uint64_t limit, const std::function<void()>& work) {
  // By default SIGXFSZ ends the process, so it is ignored before the limit drops.
  const auto previous = ::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit is lowered; the untouched hard limit lets an unprivileged process raise it
  // again afterwards.
  small.rlim_cur = static_cast<rlim_t>(limit);
  ::setrlimit(RLIMIT_FSIZE, &small);
  work();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);
}

}  // namespace vorlex::ui::testing
