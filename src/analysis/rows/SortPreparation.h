#pragma once
// What a sort of the word list prepares on a thread of its own while the analysis still reads
// the file: its collator, with what the collator looks up first, and for a sort by "decoded" the
// entries of the words, each made from its record's bytes as the scan reports the rows
// (AnalysisOutputs::RowsScanned) and hands the blocks over. The scan keeps one core busy; this
// work takes the other, so that the sort finds most of its entries made.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "rows/CodeWeights.h"
#include "rows/LastCodeWeights.h"
#include "rows/RowStore.h"
#include "rows/SortEntry.h"
#include "rows/TextCollator.h"

namespace vorlex {

class SortPreparation {
 public:
  // `keyWords`: the sort is by "decoded" (a column click), so the words' entries are made too.
  // The collator is the environment's, or that of `locale` (as TextCollator takes it); the
  // entries serve a sort with it alone.
  explicit SortPreparation(bool keyWords, std::optional<std::string> locale = std::nullopt);
  // Waits for the thread if Finish was not called.
  ~SortPreparation();
  SortPreparation(const SortPreparation&) = delete;
  SortPreparation& operator=(const SortPreparation&) = delete;

  // Rows of a block: the first `rows.records` rows of a block under scan (RowsScanned), or,
  // `whole`, all the rows of a block handed over (AddBlockRows). Called on the analysis thread,
  // in the order the analysis finds the rows.
  void Add(const BlockRows& rows, bool whole);

  struct Prepared {
    std::unique_ptr<TextCollator> collator;
    // For RowOrder::SetPreparedEntries: nothing where a row told could not be keyed ahead or the
    // rows told are not those of the list.
    std::optional<PreparedEntries> entries;
  };
  // Keys the rows told and not keyed yet on this thread too, waits for the other and returns
  // what was prepared, for the list `rows` that the analysis made. Called once. Rethrows a
  // failure to make the collator.
  Prepared Finish(const RowStore& rows);

 private:
  struct Job {
    BlockRows rows;
    std::size_t from;  // the first of its rows not keyed yet
    bool whole;
  };
  // The block rows told so far, block by block.
  struct Told {
    const BlockRecords* index;
    std::int32_t firstNumber;
    std::size_t records;
  };

  void Tell(const BlockRows& rows, bool whole);
  void Run();
  // The next rows to key; nothing once there are none and no more will come.
  std::optional<Job> NextJob();
  // `codes`: the thread's weights by position code.
  void Key(const Job& job, LastCodeWeights& codes);
  // The layout, the weights and the room for the entries, from the first rows told.
  void Start(const BlockRows& rows);
  bool Matches(const RowStore& rows) const;

  const bool keyWords_;
  const std::optional<std::string> locale_;
  std::vector<Told> told_;  // on the analysis thread

  std::mutex mutex_;  // guards the jobs, the flags below and the lists of rows made
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool finishing_ = false;
  bool started_ = false;  // the entries' room is made: Finish may key rows too
  bool ended_ = false;    // the thread has no more to do

  // Made on the thread before it keys any row (started_).
  std::unique_ptr<TextCollator> collator_;
  std::exception_ptr failure_;
  std::optional<PreparedEntries> entries_;
  // A row could not be keyed ahead: the sort makes every entry itself.
  std::atomic<bool> failed_ = false;

  std::thread thread_;  // started once everything above is
};

}  // namespace vorlex
