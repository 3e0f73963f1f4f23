// Things named wdb.t9 that are not plain dictionary files, and the promise that an Open leaves
// the file alone: folders, FIFOs and devices are refused at once with a file error instead of
// blocking or reading forever; a file without write permission, or one that another program
// holds open for writing, is read normally; an Open opens the file read-only and changes
// neither its bytes nor its modification time.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "KernelFiles.h"
#include "WdbBuilder.h"
#include "WdbDictionary.h"
#include "format/Analysis.h"
#include "format/AnalysisError.h"
#include "format/RecordedOutputs.h"
#include "text/TextFormat.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/inotify.h>
#endif

namespace vorlex::testing {
namespace {

namespace fs = std::filesystem;

ByteImage SmallDictionary() {
  return EncodeDictionary({u"hello", u"world", u"вода", u"t9", u"phone", u"keys"});
}

ByteImage ReadBack(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return ByteImage((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FileSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    dir_ = fs::temp_directory_path() /
           ("vorlex-safety-" + std::to_string(now) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  fs::path Write(const std::string& name, const ByteImage& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  fs::path dir_;
};

// The outcome of one Open of path: the file error's code and message, or none.
struct OpenOutcome {
  int code = 0;
  std::string message;
  std::size_t logLines = 0;
  std::size_t rows = 0;
};

OpenOutcome OpenFile(const fs::path& path) {
  RecordedOutputs outputs;
  Analysis analysis(outputs);
  OpenOutcome outcome;
  try {
    analysis.Open(path);
  } catch (const FileError& e) {
    outcome.code = e.Code();
    outcome.message = e.what();
  }
  outcome.logLines = outputs.log.LineCount();
  outcome.rows = outputs.rows.Size();
  return outcome;
}

#ifndef _WIN32

// Open descriptors of this process, where the system lists them.
std::ptrdiff_t OpenDescriptors() {
  std::error_code error;
  fs::directory_iterator fds("/proc/self/fd", error);
  return error ? -1 : std::distance(fds, fs::directory_iterator());
}

// A hang kills the test with SIGALRM instead of blocking the whole suite.
class HangGuard {
 public:
  HangGuard() { ::alarm(30); }
  ~HangGuard() { ::alarm(0); }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;
};

TEST_F(FileSafetyTest, WhatIsNotARegularFileIsRefusedAtOnceAndLeftClosed) {
  const fs::path folder = dir_ / "folder" / "wdb.t9";
  fs::create_directories(folder);
  const fs::path silentFifo = dir_ / "silent-fifo";
  ASSERT_EQ(::mkfifo(silentFifo.c_str(), 0600), 0);
  // A FIFO that another process writes into: reading it would wait for the writer to finish.
  const fs::path busyFifo = dir_ / "busy-fifo";
  ASSERT_EQ(::mkfifo(busyFifo.c_str(), 0600), 0);
  const int writer = ::open(busyFifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  const ByteImage dictionary = SmallDictionary();
  ASSERT_GT(::write(writer, dictionary.data(), dictionary.size()), 0);

  std::vector<fs::path> paths = {folder, silentFifo, busyFifo};
  for (const char* device : {"/dev/null", "/dev/zero", "/dev/urandom"})
    if (fs::exists(device)) paths.emplace_back(device);

  for (const fs::path& path : paths) {
    const std::ptrdiff_t descriptorsBefore = OpenDescriptors();
    OpenOutcome outcome;
    {
      HangGuard guard;
      outcome = OpenFile(path);
    }
    EXPECT_EQ(outcome.code, FileError::kAccessDenied) << path;
    EXPECT_EQ(outcome.message, "File access denied") << path;
    EXPECT_EQ(outcome.logLines, 0u) << path;
    EXPECT_EQ(outcome.rows, 0u) << path;
    EXPECT_EQ(OpenDescriptors(), descriptorsBefore) << path;
  }
  ::close(writer);
}

#endif  // !_WIN32

#ifdef __linux__

// The kernel's files promise a size that a read does not bring: /proc's say 0 bytes and bring
// more, like a file that grows while it is read; /sys's say a page and bring a few bytes, like
// one that shrinks. Neither leaves an image or a row, and the details say what was seen.
TEST_F(FileSafetyTest, AFileWhoseReadDoesNotMatchItsSizeLeavesNothingAndSaysWhy) {
  const fs::path dictionary = Write("wdb.t9", SmallDictionary());
  struct Case {
    fs::path path;
    std::string message;
    std::string details;  // the start of the details
  };
  std::vector<Case> cases;
  if (const fs::path growing = GrowingKernelFile(); !growing.empty())
    cases.push_back({growing, "Range check error",
                     "The file grew while it was read: it had 0 bytes when the read began, and "
                     "at least "});
  if (const fs::path shrinking = ShrinkingKernelFile(); !shrinking.empty())
    cases.push_back({shrinking, "The file changed while it was being read",
                     "The file shrank while it was read: it had " +
                         std::to_string(fs::file_size(shrinking)) +
                         " bytes when the read began, and " + std::to_string(BytesRead(shrinking)) +
                         " arrived"});
  if (cases.empty()) GTEST_SKIP() << "no kernel files";
  for (const Case& c : cases) {
    RecordedOutputs outputs;
    Analysis analysis(outputs);
    analysis.Open(dictionary);
    ASSERT_GT(outputs.rows.Size(), 0u);
    try {
      analysis.Open(c.path);
      ADD_FAILURE() << c.path << " opened";
    } catch (const AnalysisError& e) {
      EXPECT_EQ(e.what(), c.message) << c.path;
    }
    EXPECT_EQ(outputs.rows.Size(), 0u) << c.path;
    EXPECT_EQ(outputs.log.LineCount(), 0u) << c.path;
    EXPECT_TRUE(analysis.FileData().empty()) << c.path;
    ASSERT_TRUE(analysis.Map().HasStop()) << c.path;
    EXPECT_EQ(Utf16ToUtf8(analysis.Map().StopDetails()).rfind(c.details, 0), 0u)
        << Utf16ToUtf8(analysis.Map().StopDetails());
  }
}

#endif  // __linux__

TEST_F(FileSafetyTest, AFileWithoutWritePermissionOpensLikeTheSameBytesInMemory) {
  const ByteImage dictionary = SmallDictionary();
  const fs::path path = Write("wdb.t9", dictionary);
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                  fs::perm_options::replace);

  RecordedOutputs fromFile;
  Analysis fileAnalysis(fromFile);
  ASSERT_NO_THROW(fileAnalysis.Open(path));
  RecordedOutputs fromMemory;
  Analysis memoryAnalysis(fromMemory);
  memoryAnalysis.OpenImage(dictionary);

  EXPECT_EQ(fileAnalysis.FileData(), dictionary);
  EXPECT_GT(fromFile.rows.Size(), 6u);
  EXPECT_EQ(fromFile.rows.Size(), fromMemory.rows.Size());
  ASSERT_EQ(fromFile.log.LineCount(), fromMemory.log.LineCount());
  for (std::size_t line = 0; line < fromFile.log.LineCount(); ++line)
    EXPECT_EQ(fromFile.log.Text(line), fromMemory.log.Text(line)) << line;
}

TEST_F(FileSafetyTest, AFileThatAnotherWriterHoldsOpenIsReadAsItStands) {
  const ByteImage dictionary = SmallDictionary();
  const fs::path path = dir_ / "wdb.t9";
  std::ofstream writer(path, std::ios::binary);
  writer.write(reinterpret_cast<const char*>(dictionary.data()),
               static_cast<std::streamsize>(dictionary.size()));
  writer.flush();

  RecordedOutputs outputs;
  Analysis analysis(outputs);
  ASSERT_NO_THROW(analysis.Open(path));
  EXPECT_EQ(analysis.FileData(), dictionary);

  // The writer can go on writing after the Open.
  writer.put('\x01');
  writer.flush();
  EXPECT_TRUE(writer.good());
}

#ifdef __linux__

// Counts the kernel's open, close and change events of one file while it is watched.
class FileWatch {
 public:
  explicit FileWatch(const fs::path& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0)
      ::inotify_add_watch(fd_, path.c_str(),
                          IN_OPEN | IN_CLOSE_NOWRITE | IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB);
  }
  ~FileWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  bool Ok() const { return fd_ >= 0; }

  // Reads the events that arrived so far into the counters.
  void Collect() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) return;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        opens += (event->mask & IN_OPEN) != 0;
        readOnlyCloses += (event->mask & IN_CLOSE_NOWRITE) != 0;
        writeCloses += (event->mask & IN_CLOSE_WRITE) != 0;
        changes += (event->mask & (IN_MODIFY | IN_ATTRIB)) != 0;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

  int opens = 0;
  int readOnlyCloses = 0;
  int writeCloses = 0;
  int changes = 0;

 private:
  int fd_;
};

#endif  // __linux__

TEST_F(FileSafetyTest, AnOpenNeverWritesTheFileAndOpensItReadOnly) {
  ByteImage broken = SmallDictionary();
  broken.resize(100);  // the symbols are there; a block is cut off

  for (const ByteImage& bytes : {SmallDictionary(), broken, ByteImage{}}) {
    const fs::path path = Write("wdb.t9", bytes);
    const fs::file_time_type stamp = fs::last_write_time(path) - std::chrono::hours(24 * 365);
    fs::last_write_time(path, stamp);
#ifdef __linux__
    FileWatch watch(path);
    ASSERT_TRUE(watch.Ok());
#endif

    RecordedOutputs outputs;
    Analysis analysis(outputs);
    try {
      analysis.Open(path);
    } catch (const AnalysisError&) {
      // A file that fails to analyse must be left alone just the same.
    }

#ifdef __linux__
    watch.Collect();
    EXPECT_GE(watch.opens, 1) << bytes.size();
    EXPECT_EQ(watch.readOnlyCloses, watch.opens) << "every open was read-only and was closed";
    EXPECT_EQ(watch.writeCloses, 0) << bytes.size();
    EXPECT_EQ(watch.changes, 0) << bytes.size();
#endif
    EXPECT_EQ(fs::last_write_time(path), stamp) << bytes.size();
    EXPECT_EQ(ReadBack(path), bytes);
  }
}

}  // namespace
}  // namespace vorlex::testing
