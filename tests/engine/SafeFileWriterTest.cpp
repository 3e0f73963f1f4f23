// Files written whole or not at all: SafeFileWriter under real failures of the system (a file
// size limit, a folder or file that may not be written even by root, a missing folder), after
// each of which an earlier file keeps its bytes and no temporary file is left, and the message
// names the file and the reason of the call that failed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "text/SystemErrorText.h"
#include "writers/SafeFileWriter.h"
#include "writers/Utf8Output.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#endif
#ifdef __linux__
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

namespace vorlex {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Writes `bytes` to `target` through a Utf8Output, as the front ends do; the message of the
// failure, or "" when the file was committed.
std::string SafeWrite(const fs::path& target, const std::string& bytes) {
  try {
    SafeFileWriter file(target);
    {
      Utf8Output out(file);
      out.Raw(bytes);
      out.Flush();
    }
    file.Commit();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

std::string CannotWrite(const fs::path& target, int error) {
  return "Cannot write " + target.string() + ": " + SystemErrorText(error);
}

// The names in a folder, hidden ones included.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class SafeFileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    dir_ = fs::temp_directory_path() /
           ("vorlex-write-" + std::to_string(now) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  fs::path dir_;
};

TEST_F(SafeFileWriterTest, ReplacesTheFileWholeKeepingItsPermissionsAndItsLinks) {
  const fs::path fresh = dir_ / "fresh.txt";
  EXPECT_EQ(SafeWrite(fresh, "first"), "");
  EXPECT_EQ(Slurp(fresh), "first");

  const fs::path earlier = dir_ / "earlier.txt";
  WriteFile(earlier, "an earlier, longer text");
  fs::permissions(earlier, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                  fs::perm_options::replace);
  const std::string large(3 << 20, 'x');  // more than Utf8Output gathers at once
  EXPECT_EQ(SafeWrite(earlier, large), "");
  EXPECT_EQ(Slurp(earlier), large);
  EXPECT_EQ(fs::status(earlier).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // Through a link the linked file gets the bytes and the link stays a link.
  const fs::path link = dir_ / "link.txt";
  fs::create_symlink(earlier, link);
  EXPECT_EQ(SafeWrite(link, "through the link"), "");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Slurp(earlier), "through the link");

  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"earlier.txt", "fresh.txt", "link.txt"}));
}

TEST_F(SafeFileWriterTest, ADiscardedOrAbandonedWriteLeavesTheEarlierFile) {
  const fs::path target = dir_ / "rows.tsv";
  WriteFile(target, "earlier");
  {
    SafeFileWriter file(target);
    EXPECT_TRUE(file.Write("new bytes"));
    EXPECT_EQ(Names(dir_).size(), 2u);  // the temporary file beside the target
    file.Discard();
    EXPECT_FALSE(file.Write("more"));
  }
  {
    SafeFileWriter abandoned(target);
    abandoned.Write("never committed");
  }
  EXPECT_EQ(Slurp(target), "earlier");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"rows.tsv"});
}

#ifdef __linux__

// Sets or clears the immutable attribute, which stops even root from changing a file or a
// folder's entries (where permission bits do not). False where the file system or the
// process' rights do not allow it.
bool SetImmutable(const fs::path& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

// A file or folder that may not be written while this lives: immutable for root, without write
// permission for anyone else. The system error a write into it meets.
class WriteProtection {
 public:
  explicit WriteProtection(const fs::path& path) : path_(path) {
    if (::geteuid() == 0) {
      immutable_ = SetImmutable(path, true);
      ok_ = immutable_;
      error_ = EPERM;
    } else {
      saved_ = fs::status(path).permissions();
      fs::permissions(path,
                      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
      ok_ = true;
      error_ = EACCES;
    }
  }
  ~WriteProtection() {
    if (immutable_)
      SetImmutable(path_, false);
    else if (ok_)
      fs::permissions(path_, saved_, fs::perm_options::replace);
  }
  WriteProtection(const WriteProtection&) = delete;
  WriteProtection& operator=(const WriteProtection&) = delete;

  bool Ok() const { return ok_; }
  int Error() const { return error_; }

 private:
  fs::path path_;
  bool immutable_ = false;
  bool ok_ = false;
  int error_ = 0;
  fs::perms saved_{};
};

TEST_F(SafeFileWriterTest, AFolderOrFileThatMayNotBeWrittenKeepsTheEarlierFile) {
  struct Case {
    const char* name;
    bool protectFolder;  // else the earlier file itself
  };
  for (const Case& c : {Case{"read-only folder", true}, Case{"read-only earlier file", false}}) {
    const fs::path folder = dir_ / c.name;
    fs::create_directories(folder);
    const fs::path target = folder / "log.txt";
    WriteFile(target, "earlier log\n");
    std::string message;
    int error = 0;
    {
      WriteProtection protection(c.protectFolder ? folder : target);
      if (!protection.Ok()) GTEST_SKIP() << "the file system cannot protect " << c.name;
      error = protection.Error();
      message = SafeWrite(target, "the new log\n");
    }
    EXPECT_EQ(message, CannotWrite(target, error)) << c.name;
    EXPECT_EQ(Slurp(target), "earlier log\n") << c.name;
    EXPECT_EQ(Names(folder), std::vector<std::string>{"log.txt"}) << c.name;
  }
}

#endif  // __linux__

TEST_F(SafeFileWriterTest, APathThatCannotHoldTheFileIsRefusedAndNothingIsCreated) {
  const fs::path plain = dir_ / "plain";
  WriteFile(plain, "plain");
  const fs::path folder = dir_ / "folder";
  fs::create_directories(folder / "inside");
  const std::pair<fs::path, int> cases[] = {
      {dir_ / "missing" / "rows.json", ENOENT},
      {plain / "rows.json", ENOTDIR},  // a file on the way stops root too
      {folder, EISDIR},
  };
  for (const auto& [target, error] : cases) {
    EXPECT_EQ(SafeWrite(target, "rows"), CannotWrite(target, error)) << target;
  }
  EXPECT_EQ(Slurp(plain), "plain");
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"folder", "plain"}));
  EXPECT_EQ(Names(folder), std::vector<std::string>{"inside"});
}

#ifndef _WIN32

// A device or a FIFO is written in place: replacing it by a regular file would destroy it.
TEST_F(SafeFileWriterTest, ADeviceIsWrittenInPlaceAndStaysADevice) {
  EXPECT_EQ(SafeWrite("/dev/null", "rows"), "");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(SafeWrite("/dev/full", "rows"), CannotWrite("/dev/full", ENOSPC));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(SafeWrite(fifo, "rows"), CannotWrite(fifo, ENXIO));  // no reader: not waited for
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"fifo"});
}

// Runs `work` in a child process whose files may not grow past `limit` bytes, with SIGXFSZ
// ignored, so that a write past the limit fails with EFBIG as on a full disk; returns what
// `work` returned.
std::string WithFileSizeLimit(rlim_t limit, const std::function<std::string()>& work) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &small);
    const std::string report = work();
    const ssize_t written = ::write(fds[1], report.data(), report.size());
    ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
  }
  ::close(fds[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? report : "the child failed";
}

TEST_F(SafeFileWriterTest, AWriteThatFailsMidwayKeepsTheEarlierFileAndSaysWhy) {
  const fs::path earlier = dir_ / "words.txt";
  WriteFile(earlier, "earlier words\n");
  const fs::path fresh = dir_ / "fresh.txt";
  for (const fs::path& target : {earlier, fresh}) {
    const std::string message =
        WithFileSizeLimit(1000, [&target] { return SafeWrite(target, std::string(5000, 'w')); });
    EXPECT_EQ(message, CannotWrite(target, EFBIG)) << target;
  }
  EXPECT_EQ(Slurp(earlier), "earlier words\n");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"words.txt"});

  // Once a write failed, nothing after it is written and the commit reports the first failure,
  // even when the later bytes would have fit.
  const std::string afterFailure = WithFileSizeLimit(1000, [&] {
    try {
      SafeFileWriter file(fresh);
      const bool first = file.Write(std::string(2000, 'a'));
      const bool second = file.Write("b");
      if (first || second || !file.Failed()) return std::string("a write passed");
      file.Commit();
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string("committed");
  });
  EXPECT_EQ(afterFailure, CannotWrite(fresh, EFBIG));
  EXPECT_FALSE(fs::exists(fresh));
}

#endif  // !_WIN32

}  // namespace
}  // namespace vorlex
