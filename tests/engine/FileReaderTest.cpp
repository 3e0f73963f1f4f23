// Reading a whole file through the 64,768-byte transfer buffer, and the file-error messages.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <utility>

#include "format/AnalysisError.h"
#include "format/FileReader.h"
#include "format/FileSource.h"
#include "format/OpenCancelled.h"
#include "text/TextFormat.h"

namespace vorlex {
namespace {

// A file whose reported size and real content may differ, as when another program writes it
// while it is read. Records the size of every transfer asked for and delivered.
class FakeSource final : public ByteSource {
 public:
  // The two sizes are independent: `reportedSize` is what Size() promises, `realSize` is where
  // Read() runs dry. Equal values model a stable file, a larger real size one that grew, a smaller
  // one a file that shrank.
  FakeSource(std::uint64_t reportedSize, std::size_t realSize)
      : reported_(reportedSize), real_(realSize) {}
  std::uint64_t Size() override { return reported_; }
  std::size_t Read(std::span<std::uint8_t> buffer) override {
    asked.push_back(buffer.size());
    // `position_` cannot pass `real_`, so the subtraction does not wrap. Once they are equal, n is
    // 0 and further calls keep bringing nothing, which is how the end of the file is told.
    const std::size_t n = std::min(buffer.size(), real_ - position_);
    // The byte at offset p holds the low eight bits of p + 1, so the last byte of an image equals
    // its size modulo 256. Tests use this to check the end of an image without comparing all of
    // it: size 64767 ends in 255, 64768 in 0 and 64769 in 1.
    for (std::size_t i = 0; i < n; ++i) buffer[i] = static_cast<std::uint8_t>(position_ + i + 1);
    position_ += n;
    // The empty transfer is recorded too, so the lists compared in the tests end with a 0 when the
    // read ran to the end.
    delivered.push_back(n);
    return n;
  }
  std::vector<std::size_t> asked, delivered;

 private:
  std::uint64_t reported_;
  std::size_t real_;
  std::size_t position_ = 0;
};

// The sizes sit on both sides of the buffer boundary. A file of 64768 bytes fills one transfer,
// yet a second, empty one must follow, because the reader learns that nothing more arrives by
// asking again. At 64769 the extra byte needs a transfer of its own: 64768, 1, 0.
TEST(ReadAllBytes, TransfersAtMostTheBufferSizeAndEndsWithAnEmptyTransfer) {
  struct Case {
    std::size_t size;
    std::vector<std::size_t> delivered;
  };
  const Case cases[] = {
      {0, {0}},
      {64767, {64767, 0}},
      {64768, {64768, 0}},
      {64769, {64768, 1, 0}},
      {2 * 64768, {64768, 64768, 0}},
  };
  for (const Case& c : cases) {
    FakeSource source(c.size, c.size);
    const ByteImage image = ReadAllBytes(source);
    ASSERT_EQ(image.size(), c.size);
    EXPECT_EQ(source.delivered, c.delivered) << c.size;
    // The reader asks for a full buffer even when it expects one byte or none. Asking just for the
    // remainder would hide bytes added after the size was taken.
    for (std::size_t asked : source.asked) EXPECT_EQ(asked, kTransferBufferSize);
    // back() on an empty image is undefined, so size 0 is checked by its length alone.
    if (c.size > 0) {
      EXPECT_EQ(image.back(), static_cast<std::uint8_t>(c.size));
    }
  }
}

// Told the bytes read after each transfer; cancels at the transfer numbered `cancelAt`.
class CancellingProgress final : public AnalysisProgress {
 public:
  // Transfers are numbered from 1. With 0 the comparison in BytesRead() cannot match, since `told`
  // already holds an entry by then, so 0 means no cancel.
  explicit CancellingProgress(std::size_t cancelAt) : cancelAt_(cancelAt) {}
  bool BytesRead(std::uint64_t read, std::uint64_t total) override {
    told.emplace_back(read, total);
    // False asks the reader to stop. The report is stored first, so the cancelling one is also in
    // `told`.
    return told.size() != cancelAt_;
  }
  bool Scanned(std::int32_t, std::uint64_t, std::uint64_t) override { return true; }
  std::vector<std::pair<std::uint64_t, std::uint64_t>> told;

 private:
  std::size_t cancelAt_;
};

// The size is 3 * 64768 + 5 = 194309 bytes, delivered as three full transfers, one of 5 bytes and
// an empty one. Cancelling at 4 checks that a cancel still counts when the last byte has already
// arrived.
TEST(ReadAllBytes, ACancellingReportStopsTheReadAtThatTransfer) {
  const std::size_t size = 3 * kTransferBufferSize + 5;
  for (std::size_t cancelAt : {1, 3, 4}) {
    FakeSource source(size, size);
    CancellingProgress progress(cancelAt);
    EXPECT_THROW(ReadAllBytes(source, &progress), OpenCancelled);
    EXPECT_EQ(source.delivered.size(), cancelAt) << "no transfer after the cancel";
    ASSERT_EQ(progress.told.size(), cancelAt);
    // The running total is capped at the file size: after the fourth transfer 4 * 64768 = 259072
    // exceeds 194309, so 194309 is expected.
    EXPECT_EQ(progress.told.back(),
              std::make_pair(std::min<std::uint64_t>(cancelAt * kTransferBufferSize, size),
                             std::uint64_t{size}));
  }
  // Never cancelled: one report per transfer that brought bytes.
  FakeSource source(size, size);
  CancellingProgress progress(0);
  EXPECT_EQ(ReadAllBytes(source, &progress).size(), size);
  // Five transfers are made but four are reported, because the closing empty one brings no bytes.
  EXPECT_EQ(progress.told.size(), 4u);
}

// The message and details of the failure of reading `source`, or "no error".
std::pair<std::string, std::string> FailureOf(ByteSource& source) {
  // Catching the base class lets one helper serve both the range error and the changed-file error.
  // An exception of an unrelated type passes through and fails the calling test.
  try {
    ReadAllBytes(source);
  } catch (const AnalysisError& e) {
    return {e.what(), Utf16ToUtf8(e.Details())};
  }
  return {"no error", ""};
}

TEST(ReadAllBytes, AFileThatGrewIsARangeErrorAndOneThatShrankAChangedFile) {
  struct Case {
    std::uint64_t reported;
    std::size_t real;
    std::string message;
    std::string details;
  };
  // Both directions are tried within one transfer and across the boundary. With 64768 promised and
  // 64769 real, the first transfer looks complete and the excess shows up in the second. With
  // 64769 promised and 64768 real, the empty transfer comes one byte too early.
  const Case cases[] = {
      {100, 101, "Range check error",
       "The file grew while it was read: it had 100 bytes when the read began, and at least 101 "
       "arrived"},
      {64768, 64769, "Range check error",
       "The file grew while it was read: it had 64768 bytes when the read began, and at least "
       "64769 arrived"},
      {100, 60, "The file changed while it was being read",
       "The file shrank while it was read: it had 100 bytes when the read began, and 60 arrived"},
      {64769, 64768, "The file changed while it was being read",
       "The file shrank while it was read: it had 64769 bytes when the read began, and 64768 "
       "arrived"},
  };
  for (const Case& c : cases) {
    FakeSource source(c.reported, c.real);
    const auto [message, details] = FailureOf(source);
    EXPECT_EQ(message, c.message) << c.reported << " " << c.real;
    EXPECT_EQ(details, c.details);
  }
  // FailureOf() sees just the base class, so the concrete type of the shrink error is pinned here.
  FakeSource shrunk(100, 60);
  EXPECT_THROW(ReadAllBytes(shrunk), FileChangedError);
}

// A real file, changed by `change` at one moment of its read: before the first transfer (after
// its size and stamp were taken), or after the transfer that brought nothing.
class FileChangedWhileRead final : public ByteSource {
 public:
  enum class When { kBeforeTheFirstTransfer, kAtTheEnd };
  FileChangedWhileRead(const std::filesystem::path& path, When when,
                       std::function<void(const std::filesystem::path&)> change)
      : path_(path), file_(path), when_(when), change_(std::move(change)) {}
  std::uint64_t Size() override { return file_.Size(); }
  // Passes on the real file's stamp, which FakeSource does not do. It is what reveals a change
  // that leaves the number of bytes read as promised.
  std::optional<FileStamp> Stamp() override { return file_.Stamp(); }
  std::size_t Read(std::span<std::uint8_t> buffer) override {
    if (when_ == When::kBeforeTheFirstTransfer) Change();
    const std::size_t n = file_.Read(buffer);
    // By now all the content has been delivered, so the byte count matches the promised size and
    // the change can be noticed just by looking at the file again.
    if (n == 0 && when_ == When::kAtTheEnd) Change();
    return n;
  }

 private:
  void Change() {
    if (change_) change_(path_);
    // Makes the change happen once. Read() calls this for each transfer in the first mode, so an
    // append would otherwise add its bytes again and again. An empty function is allowed and
    // changes nothing.
    change_ = nullptr;
  }
  std::filesystem::path path_;
  FileSource file_;
  When when_;
  std::function<void(const std::filesystem::path&)> change_;
};

// The limit is 194309 bytes and is inclusive: a source of exactly that size is accepted. Size()
// reports 0 throughout, so a reader that trusted it would take every source with content for a
// file that grew.
TEST(ReadUnsizedBytes, ReadsWhatArrivesUpToTheLimitAndStopsAnEndlessSource) {
  const std::size_t limit = 3 * kTransferBufferSize + 5;
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, kTransferBufferSize, limit}) {
    FakeSource source(0, size);  // no size up front
    const ByteImage image = ReadUnsizedBytes(source, limit);
    ASSERT_EQ(image.size(), size);
    if (size > 0) {
      EXPECT_EQ(image.back(), static_cast<std::uint8_t>(size));
    }
    for (std::size_t asked : source.asked) EXPECT_EQ(asked, kTransferBufferSize);
  }
  // One byte past the limit, and a source that never ends: the range error comes before more
  // than the limit has been read.
  FakeSource oneTooMany(0, limit + 1);
  EXPECT_THROW(ReadUnsizedBytes(oneTooMany, limit), RangeError);
  FakeSource endless(0, std::numeric_limits<std::size_t>::max());
  EXPECT_THROW(ReadUnsizedBytes(endless, limit), RangeError);
  std::size_t read = 0;
  for (std::size_t n : endless.delivered) read += n;
  // The transfer that crosses the limit may arrive whole, hence the allowance of one buffer. Four
  // full transfers make 259072 bytes, just within 194309 + 64768 = 259077; a fifth would exceed
  // it.
  EXPECT_LE(read, limit + kTransferBufferSize);
}

class ReadFileBytesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep the folders of tests running in parallel apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("vorlex-read-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Creates the file or replaces its content, and the stream is closed on return, so callers can
  // read the file at once. The byte at offset i is i * 7 modulo 256.
  std::filesystem::path Write(const std::filesystem::path& name, std::size_t size) {
    const std::filesystem::path path = dir_ / name;
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < size; ++i) out.put(static_cast<char>(i * 7));
    return path;
  }

  // The message and the details of the file error of reading path.
  static std::pair<std::string, std::string> ErrorOf(const std::filesystem::path& path) {
    // Catches file errors alone, so a range error or a changed-file error that is not a FileError
    // fails the test instead of being compared as text.
    try {
      ReadFileBytes(path);
    } catch (const FileError& e) {
      return {e.what(), Utf16ToUtf8(e.Details())};
    }
    return {"no error", ""};
  }

  std::filesystem::path dir_;
};

TEST_F(ReadFileBytesTest, ReadsTheWholeFileByItsFullUnicodeName) {
  // The u8 literal makes the path from UTF-8 whatever the locale. The 70000 bytes take two
  // transfers with content, 64768 and 5232, so the join between them is covered; the last byte is
  // 69999 * 7 modulo 256 = 9.
  const std::filesystem::path path = Write(u8"ключ wdb ✓ 文字.t9", 70000);
  const ByteImage image = ReadFileBytes(path);
  ASSERT_EQ(image.size(), 70000u);
  EXPECT_EQ(image[69999], static_cast<std::uint8_t>(69999 * 7));
}

// The message stays the file-error table's; the details tell a missing folder from a missing
// file, a folder given as the file and a name that runs through a file.
TEST_F(ReadFileBytesTest, MapsSystemErrorsToTheFileErrorMessagesWithDetails) {
  // This one-byte file stands where a folder is expected in the case `plain/wdb.t9`.
  Write("plain", 1);
  const std::string dir = dir_.string();
  struct Case {
    std::filesystem::path path;
    const char* message;
    std::string details;
  };
  const Case cases[] = {
      {dir_ / "missing.t9", "File not found",
       "The folder \u201c" + dir + "\u201d holds no file named \u201cmissing.t9\u201d"},
      {dir_ / "phoneA" / "deeper" / "wdb.t9", "Invalid filename",
       "The folder \u201c" + dir + "/phoneA\u201d does not exist"},  // the outermost missing one
      {dir_ / "plain" / "wdb.t9", "Invalid filename",
       "\u201c" + dir + "/plain\u201d is a file, not a folder: no file can lie inside it"},
      {dir_ / std::string(300, 'n'), "Invalid filename",
       "The name is too long for the file system"},
      {dir_, "File access denied", "\u201c" + dir + "\u201d is a folder, not a file"},
      {"/dev/null", "File access denied",
       "\u201c/dev/null\u201d is not a regular file but a device, a pipe or a socket"},
      {"", "File not found", "No file name was given"},
  };
  for (const Case& c : cases) {
    const auto [message, details] = ErrorOf(c.path);
    EXPECT_EQ(message, c.message) << c.path;
    EXPECT_EQ(details, c.details) << c.path;
  }
}

// A file the user may not read; root reads every file, so the test needs another user.
TEST_F(ReadFileBytesTest, AFileWithoutReadRightsSaysSo) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may read every file";
  const std::filesystem::path path = Write("locked.t9", 10);
  // TearDown() can still delete the file, because removal depends on the rights of the folder, not
  // on those of the file.
  std::filesystem::permissions(path, std::filesystem::perms::none);
  const auto [message, details] = ErrorOf(path);
  EXPECT_EQ(message, "File access denied");
  EXPECT_EQ(details, "You may not read \u201c" + path.string() +
                         "\u201d: the file, or a folder on the way to it, does not give you the "
                         "right");
}

TEST_F(ReadFileBytesTest, AFileThatChangesWhileItIsReadIsRefusedWithTheSizesSeen) {
  using When = FileChangedWhileRead::When;
  using Change = std::function<void(const std::filesystem::path&)>;
  // Adds five bytes, so a file of 100000 becomes 100005.
  const Change append = [](const std::filesystem::path& path) {
    std::ofstream(path, std::ios::binary | std::ios::app) << "12345";
  };
  const Change cut = [](const std::filesystem::path& path) {
    std::filesystem::resize_file(path, 1000);
  };
  const Change overwrite = [](const std::filesystem::path& path) {
    // Opening for both input and output keeps the content; output alone would truncate it. One
    // byte at offset 50000 changes from '0' (350000 modulo 256 = 48) to '!', and the size stays
    // 100000, so the byte count cannot give the change away.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(50000);
    file.put('!');
  };
  struct Case {
    const char* name;
    When when;
    Change change;
    std::string message;
    std::string details;
  };
  const std::string changed = "The file changed while it was being read";
  // The moment decides the message. A change before the first transfer alters how many bytes
  // arrive, except for the overwrite; a change at the end leaves 100000 bytes read and shows in
  // the sizes compared before and after.
  const Case cases[] = {
      {"unchanged", When::kBeforeTheFirstTransfer, nullptr, "no error", ""},
      {"grew before the read", When::kBeforeTheFirstTransfer, append, "Range check error",
       "The file grew while it was read: it had 100000 bytes when the read began, and at least "
       "100005 arrived"},
      {"cut short before the read", When::kBeforeTheFirstTransfer, cut, changed,
       "The file shrank while it was read: it had 100000 bytes when the read began, and 1000 "
       "arrived"},
      {"rewritten in place", When::kBeforeTheFirstTransfer, overwrite, changed,
       "The file was modified while it was read: it had 100000 bytes when the read began and "
       "after it"},
      {"grew after the last transfer", When::kAtTheEnd, append, changed,
       "The file changed while it was read: it had 100000 bytes when the read began and 100005 "
       "after it"},
      {"cut short after the last transfer", When::kAtTheEnd, cut, changed,
       "The file changed while it was read: it had 100000 bytes when the read began and 1000 "
       "after it"},
  };
  for (const Case& c : cases) {
    // Rewriting the same name undoes the change made by the previous case.
    const std::filesystem::path path = Write("wdb.t9", 100000);
    // An older time, so that a change within the same clock tick still shows in the stamp.
    std::filesystem::last_write_time(
        path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
    // Must come after the time is set back, or setting it would itself count as a change during
    // the read.
    FileChangedWhileRead source(path, c.when, c.change);
    const auto [message, details] = FailureOf(source);
    EXPECT_EQ(message, c.message) << c.name;
    EXPECT_EQ(details, c.details) << c.name;
  }
}

// Code 5 has a message of its own, which Other() bypasses to show the bare number. Code 32 has
// none, so the plain constructor falls back to the numbered form.
TEST(FileError, OtherCodesAreShownWithTheirNumber) {
  EXPECT_STREQ(FileError(5).what(), "File access denied");
  EXPECT_STREQ(FileError::Other(5).what(), "I/O error 5");
  EXPECT_STREQ(FileError(32).what(), "I/O error 32");
}

}  // namespace
}  // namespace vorlex
