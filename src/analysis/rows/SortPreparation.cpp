#include "rows/SortPreparation.h"

#include <algorithm>
#include <bit>

#include "format/WdbLayout.h"

namespace vorlex {

namespace {

// The most rows keyed as one piece of work.
constexpr std::size_t kJobRows = 16384;

}  // namespace

SortPreparation::SortPreparation(bool keyWords, std::optional<std::string> locale)
    : keyWords_(keyWords), locale_(std::move(locale)), thread_([this] { Run(); }) {}

SortPreparation::~SortPreparation() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    finishing_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SortPreparation::Add(const BlockRows& rows, bool whole) {
  if (!keyWords_ || failed_) return;
  try {
    Tell(rows, whole);
  } catch (...) {  // no room to queue them: the sort makes every entry itself, the scan goes on
    failed_ = true;
  }
}

void SortPreparation::Tell(const BlockRows& rows, bool whole) {
  std::size_t from = 0;
  if (!told_.empty() && told_.back().index == rows.index.get())
    from = std::min(told_.back().records, rows.records);
  else
    told_.push_back({rows.index.get(), rows.firstNumber, 0});
  told_.back().records = rows.records;
  {
    // In pieces, so that what is left when the scan ends is shared by both threads.
    const std::lock_guard lock(mutex_);
    for (std::size_t first = from; first < rows.records; first += kJobRows) {
      Job job{rows, first, whole};
      if (rows.records - first > kJobRows) {
        job.rows.records = first + kJobRows;
        job.whole = false;  // the next record is in the index: this piece's last ends there
      }
      jobs_.push_back(std::move(job));
    }
  }
  wake_.notify_all();
}

SortPreparation::Prepared SortPreparation::Finish(const RowStore& rows) {
  {
    const std::lock_guard lock(mutex_);
    finishing_ = true;
  }
  wake_.notify_all();
  // The rows the scan told last are keyed on both threads once the entries have their room.
  LastCodeWeights codes;
  for (;;) {
    std::optional<Job> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return started_ || ended_; });
      if (!started_ || jobs_.empty()) break;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    Key(*job, codes);
  }
  thread_.join();
  if (failure_) std::rethrow_exception(failure_);
  Prepared prepared{std::move(collator_), std::nullopt};
  if (entries_ && !failed_ && Matches(rows)) {
    prepared.entries = std::move(entries_);
    std::vector<PreparedEntries::Rows>& made = prepared.entries->made;
    std::sort(made.begin(), made.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Pieces of one block join up; the own row of the next block keeps blocks apart.
    std::size_t joined = 0;
    for (const PreparedEntries::Rows& rows : made)
      if (joined > 0 && made[joined - 1].last == rows.first)
        made[joined - 1].last = rows.last;
      else
        made[joined++] = rows;
    made.resize(joined);
  }
  entries_.reset();
  return prepared;
}

void SortPreparation::Run() {
  try {
    collator_ =
        locale_ ? std::make_unique<TextCollator>(*locale_) : std::make_unique<TextCollator>();
    collator_->Prepare();
  } catch (...) {
    failure_ = std::current_exception();
    failed_ = true;
  }
  LastCodeWeights codes;
  std::optional<Job> job = NextJob();
  if (job && !failed_) {
    try {
      Start(job->rows);
    } catch (...) {
      failed_ = true;
    }
  }
  {
    const std::lock_guard lock(mutex_);
    started_ = true;
  }
  wake_.notify_all();
  for (; job; job = NextJob()) Key(*job, codes);
  {
    const std::lock_guard lock(mutex_);
    ended_ = true;
  }
  wake_.notify_all();
}

std::optional<SortPreparation::Job> SortPreparation::NextJob() {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [this] { return finishing_ || !jobs_.empty(); });
  if (jobs_.empty()) return std::nullopt;
  Job job = std::move(jobs_.front());
  jobs_.pop_front();
  return job;
}

// Keys the job's rows in row order, reading their records one after the other. A block under scan
// is read no further than its rows told: each record ends where the next one starts.
void SortPreparation::Key(const Job& job, LastCodeWeights& codes) {
  if (failed_) return;
  try {
    const RowSource& source = *job.rows.source;
    const BlockRecords& index = *job.rows.index;
    PreparedEntries& prepared = *entries_;
    const std::size_t firstRow = static_cast<std::size_t>(job.rows.firstNumber);
    if (source.Symbols() != prepared.symbols ||
        firstRow + job.rows.records > prepared.entries.size()) {
      failed_ = true;
      return;
    }
    const CodeWeights& weights =
        codes.Of(*prepared.weights, source.IndexesByCode(), prepared.symbols);
    const SortEntryLayout& layout = prepared.layout;
    const int keyBits = layout.KeyBits();
    // The starts are read through a pointer taken once: the index's own fields share their
    // cache line with the count that the scan keeps changing.
    const std::uint32_t* starts = index.StartAddress(0);
    const std::size_t records = job.rows.records;
    std::vector<std::uint32_t> byIndexes;
    for (std::size_t r = job.from; r < records; ++r) {
      const auto row = static_cast<std::uint32_t>(firstRow + r);
      const std::uint32_t end = r + 1 < records || !job.whole ? starts[r + 1] : index.End(r);
      const std::optional<std::uint64_t> entry =
          layout.Compose(0, row, weights.KeyOf(source.WordData(starts[r], end), keyBits));
      if (entry)
        prepared.entries[row] = *entry;
      else
        byIndexes.push_back(row);
    }
    const std::lock_guard lock(mutex_);
    prepared.made.push_back({static_cast<std::uint32_t>(firstRow + job.from),
                             static_cast<std::uint32_t>(firstRow + records)});
    prepared.byIndexes.insert(prepared.byIndexes.end(), byIndexes.begin(), byIndexes.end());
  } catch (...) {  // a record the keys cannot read: the sort makes every entry itself
    failed_ = true;
  }
}

void SortPreparation::Start(const BlockRows& rows) {
  const RowSource& source = *rows.source;
  const BlockRecords& index = *rows.index;
  std::unique_ptr<const SymbolWeights> weights =
      SymbolWeights::Prepare(source.Symbols(), *collator_);
  if (!weights) {
    failed_ = true;
    return;
  }
  // More rows than the list can have: the rows up to this block's own row, this block's records
  // (its index has room for each), and for each later block its own row and a record for every
  // three bytes after this block's body (a record takes three at least, a truncated last one
  // fewer).
  const int block = index.Block();
  const std::size_t laterBlocks = static_cast<std::size_t>(std::max(0, kBlockCount - block));
  const std::size_t rowBound = static_cast<std::size_t>(rows.firstNumber) + index.Room() +
                               (source.ImageSize() - index.BodyEnd()) / kRecordHeaderSize +
                               2 * laterBlocks + 1;
  // The blocks before this one that have rows have an own row each.
  const std::size_t blockBound =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(0, block - 1)),
                            static_cast<std::size_t>(rows.firstNumber - 1)) +
      1 + laterBlocks;
  entries_.emplace();
  entries_->symbols = source.Symbols();
  entries_->weights = std::move(weights);
  entries_->layout =
      SortEntryLayout::For(rowBound, static_cast<int>(std::bit_width(blockBound - 1)));
  entries_->entries = LargeArray<std::uint64_t>(rowBound);
}

// Whether each block told is one of the list's, with its rows at the row ids they were keyed
// under and at least as many of them.
bool SortPreparation::Matches(const RowStore& rows) const {
  const std::span<const BlockRows> blocks = rows.Blocks();
  const std::span<const std::size_t> ownRows = rows.OwnRows();
  return std::all_of(told_.begin(), told_.end(), [&](const Told& told) {
    for (std::size_t b = 0; b < blocks.size(); ++b)
      if (blocks[b].index.get() == told.index)
        return ownRows[b] + 1 == static_cast<std::size_t>(told.firstNumber) &&
               blocks[b].records >= told.records;
    return false;
  });
}

}  // namespace vorlex
