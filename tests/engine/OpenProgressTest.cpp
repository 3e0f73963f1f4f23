// An Open that reports its progress: the bytes read after every transfer, then the blocks
// scanned, in order; and a report that cancels it, wherever it comes, stops the Open and leaves
// no image, no row and no line, only the info line saying that it was cancelled.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "WdbDictionary.h"
#include "format/Analysis.h"
#include "format/AnalysisProgress.h"
#include "format/FileReader.h"
#include "format/OpenCancelled.h"
#include "format/RecordedOutputs.h"
#include "text/TextFormat.h"

namespace vorlex::testing {
namespace {

namespace fs = std::filesystem;

struct Report {
  bool read;  // BytesRead; else Scanned
  std::int32_t blocks;
  std::uint64_t done;
  std::uint64_t total;
  bool operator==(const Report&) const = default;
};

// Records every report; cancels at report number `cancelAt` (counted from 1), if given.
class RecordedProgress final : public AnalysisProgress {
 public:
  explicit RecordedProgress(std::optional<std::size_t> cancelAt = std::nullopt)
      : cancelAt_(cancelAt) {}
  bool BytesRead(std::uint64_t read, std::uint64_t total) override {
    return Add({true, 0, read, total});
  }
  bool Scanned(std::int32_t blocks, std::uint64_t offset, std::uint64_t size) override {
    return Add({false, blocks, offset, size});
  }
  std::vector<Report> reports;

 private:
  bool Add(const Report& report) {
    reports.push_back(report);
    return reports.size() != cancelAt_;
  }
  std::optional<std::size_t> cancelAt_;
};

// A dictionary with words in every block whose block 10 holds three megabytes, so that its scan
// reports within the block too, written once for all tests.
class OpenProgressTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    dir_ = fs::temp_directory_path() / ("vorlex-progress-" + std::to_string(now));
    fs::create_directories(dir_);
    image_ = SyntheticDictionary(3 << 20);
    std::ofstream(File(), std::ios::binary)
        .write(reinterpret_cast<const char*>(image_.data()),
               static_cast<std::streamsize>(image_.size()));
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  static fs::path File() { return dir_ / "wdb.t9"; }

  static inline fs::path dir_;
  static inline ByteImage image_;
};

TEST_F(OpenProgressTest, ReportsTheBytesReadThenTheBlocksScannedInOrder) {
  RecordedOutputs out;
  Analysis analysis(out);
  RecordedProgress progress;
  analysis.Open(File(), &progress);
  const std::uint64_t size = image_.size();

  // Every transfer, then the scan: nothing goes back, and each step ends full.
  std::size_t reads = 0;
  while (reads < progress.reports.size() && progress.reports[reads].read) ++reads;
  ASSERT_EQ(reads, (size + kTransferBufferSize - 1) / kTransferBufferSize);
  for (std::size_t i = 0; i < reads; ++i)
    EXPECT_EQ(
        progress.reports[i],
        (Report{true, 0, std::min<std::uint64_t>((i + 1) * kTransferBufferSize, size), size}));

  std::vector<std::int32_t> blocksDone;
  std::size_t withinBlock10 = 0;
  for (std::size_t i = reads; i < progress.reports.size(); ++i) {
    const Report& report = progress.reports[i];
    ASSERT_FALSE(report.read) << i;
    EXPECT_EQ(report.total, size);
    if (i > reads) {
      const Report& before = progress.reports[i - 1];
      EXPECT_GE(report.blocks, before.blocks) << i;
      EXPECT_GE(report.done, before.done) << i;
    }
    if (blocksDone.empty() || blocksDone.back() != report.blocks)
      blocksDone.push_back(report.blocks);
    if (report.blocks == 9) ++withinBlock10;
  }
  EXPECT_EQ(blocksDone, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // Block 10's three megabytes report about every megabyte of the body.
  EXPECT_GE(withinBlock10, 1 + 2u);
  EXPECT_EQ(progress.reports.back(), (Report{false, 10, size, size}));
}

// The outputs are told of a long block's rows as its scan goes on, whether or not the Open
// reports its progress: each time the rows so far but the last, whose record ends where the next
// one in the index starts. The records told stay as they were told, and the block is handed over
// after them with all its rows.
TEST_F(OpenProgressTest, TheRowsOfALongBlockAreToldAsItsScanGoesOn) {
  struct Told {
    const BlockRecords* index;
    std::size_t records;
    std::uint32_t lastEnd;  // where the last row told ends, as the index held it then
    bool whole;
  };
  RecordedOutputs out;
  std::vector<Told> told;
  std::vector<std::uint32_t> firstStarts;  // the starts of the rows first told within a scan
  out.onRows = [&](const BlockRows& rows, bool whole) {
    const BlockRecords& index = *rows.index;
    if (!whole) {
      ASSERT_GT(rows.records, 0u);
      EXPECT_EQ(rows.records + 1, index.Count());
      if (firstStarts.empty())
        for (std::size_t r = 0; r < rows.records; ++r) firstStarts.push_back(index.Start(r));
    }
    told.push_back({rows.index.get(), rows.records,
                    whole ? index.End(rows.records - 1) : index.Start(rows.records), whole});
  };
  Analysis analysis(out);
  analysis.Open(File());

  const BlockRows& block10 = out.rows.Blocks().back();
  std::vector<Told> scanned;
  for (const Told& t : told)
    if (!t.whole) scanned.push_back(t);
  // Three megabytes are told about every megabyte, then handed over.
  ASSERT_GE(scanned.size(), 2u);
  EXPECT_EQ(told.back().index, block10.index.get());
  EXPECT_TRUE(told.back().whole);
  EXPECT_EQ(told.back().records, block10.records);
  for (std::size_t k = 0; k < scanned.size(); ++k) {
    EXPECT_EQ(scanned[k].index, block10.index.get()) << k;
    if (k > 0) {
      EXPECT_GT(scanned[k].records, scanned[k - 1].records) << k;
    }
    EXPECT_EQ(scanned[k].lastEnd, block10.index->End(scanned[k].records - 1)) << k;
  }
  for (std::size_t r = 0; r < firstStarts.size(); ++r)
    ASSERT_EQ(firstStarts[r], block10.index->Start(r)) << r;
}

TEST_F(OpenProgressTest, AnOpenThatReportsGivesWhatOneWithoutReportsGives) {
  RecordedOutputs quiet, told;
  Analysis withoutProgress(quiet), withProgress(told);
  RecordedProgress progress;
  withoutProgress.Open(File());
  withProgress.Open(File(), &progress);
  EXPECT_EQ(told.rows.Size(), quiet.rows.Size());
  EXPECT_EQ(told.log.LineCount(), quiet.log.LineCount());
  for (std::size_t line = 0; line < quiet.log.LineCount(); line += 997)
    EXPECT_EQ(told.log.Length(line), quiet.log.Length(line)) << line;
  EXPECT_EQ(told.info, quiet.info);
  EXPECT_EQ(told.symbols, quiet.symbols);
  EXPECT_EQ(withProgress.FileData(), withoutProgress.FileData());
  EXPECT_GT(quiet.rows.Size(), 100'000u);
}

TEST_F(OpenProgressTest, ACancelStopsTheOpenWhereverItComesAndLeavesNothingOfTheFile) {
  // How many reports a full Open makes, and what a first Open gives.
  RecordedProgress full;
  RecordedOutputs fresh;
  Analysis first(fresh);
  first.Open(File(), &full);
  const std::size_t reads = (image_.size() + kTransferBufferSize - 1) / kTransferBufferSize;
  const std::size_t last = full.reports.size();
  struct Case {
    const char* where;
    std::size_t cancelAt;
  };
  const Case cases[] = {
      {"the first transfer", 1},     {"a transfer midway", reads / 2},
      {"the last transfer", reads},  {"block 1 scanned", reads + 1},
      {"within block 10", last - 1}, {"block 10 scanned", last},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    RecordedOutputs out;
    Analysis analysis(out);
    analysis.Open(File());  // what an earlier file left must go as well
    ASSERT_GT(out.rows.Size(), 0u);
    RecordedProgress progress(c.cancelAt);
    EXPECT_THROW(analysis.Open(File(), &progress), OpenCancelled);
    // The cancelling report was the last one: the read and the scan stopped there.
    EXPECT_EQ(progress.reports.size(), c.cancelAt);
    EXPECT_TRUE(analysis.FileData().empty());
    EXPECT_EQ(out.rows.Size(), 0u);
    EXPECT_EQ(out.log.LineCount(), 0u);
    EXPECT_EQ(Utf16ToUtf8(out.info), "The Open was cancelled.");
    EXPECT_TRUE(out.symbols.empty());
    EXPECT_TRUE(out.unknown1.empty());
    EXPECT_FALSE(analysis.Map().HasStop());

    // The next Open starts afresh: rows numbered from 1 again, the same as a first Open.
    analysis.Open(File());
    EXPECT_EQ(out.rows.Size(), fresh.rows.Size());
    EXPECT_EQ(analysis.RowCounter(), first.RowCounter());
    EXPECT_EQ(out.info, fresh.info);
  }
}

}  // namespace
}  // namespace vorlex::testing
