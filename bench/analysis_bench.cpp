// Speed of the analysis against the floor of reading the same file and hex-encoding it once.
//
//   build/analysis_bench --benchmark_min_time=1
//
// Files: a dictionary of about 300 KB, and one whose block 10 holds 2 MB of records (its trace
// would be hundreds of billions of characters as text; the analysis keeps it lazy).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "WdbDictionary.h"
#include "fields/FieldList.h"
#include "format/Analysis.h"
#include "format/FileReader.h"
#include "format/RecordedOutputs.h"
#include "rows/RowMatcher.h"
#include "rows/RowOrder.h"
#include "text/TextFormat.h"

namespace {

namespace fs = std::filesystem;

// Writes the bench files once into a temporary folder that is removed at exit.
class BenchFiles {
 public:
  BenchFiles() : dir_(fs::temp_directory_path() / ("vorlex-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
    Write("dictionary-300k.t9", vorlex::testing::SyntheticDictionary(300 << 10));
    Write("block10-2m.t9", vorlex::testing::LargeBlockDictionary(2 << 20));
  }
  ~BenchFiles() { fs::remove_all(dir_); }
  fs::path Path(const char* name) const { return dir_ / name; }

 private:
  void Write(const char* name, const vorlex::ByteImage& image) {
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
  }
  fs::path dir_;
};

const BenchFiles& Files() {
  static const BenchFiles files;
  return files;
}

const char* FileName(int index) {
  return index == 0 ? "dictionary-300k.t9" : "block10-2m.t9";
}

// The whole Open after the dialog: read, header, ten blocks, every row and trace line.
void BM_Open(benchmark::State& state) {
  const fs::path path = Files().Path(FileName(static_cast<int>(state.range(0))));
  std::size_t rows = 0;
  for (auto _ : state) {
    vorlex::RecordedOutputs outputs;
    vorlex::Analysis analysis(outputs);
    analysis.Open(path);
    rows = outputs.rows.Size();
    benchmark::DoNotOptimize(outputs.log.LineCount());
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(path)));
}
BENCHMARK(BM_Open)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor: read the file and hex-encode it once.
void BM_ReadAndHexFloor(benchmark::State& state) {
  const fs::path path = Files().Path(FileName(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    const vorlex::ByteImage image = vorlex::ReadFileBytes(path);
    const std::string hex = vorlex::HexText(image);
    benchmark::DoNotOptimize(hex.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(path)));
}
BENCHMARK(BM_ReadAndHexFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One click on the header of "decoded" over the rows of the 2 MB block, through the cells (0) or
// reading the rows directly (1), as the window and vorlex-dump do.
void BM_ColumnClickDecoded(benchmark::State& state) {
  vorlex::RecordedOutputs outputs;
  vorlex::Analysis analysis(outputs);
  analysis.Open(Files().Path(FileName(1)));
  const vorlex::TextCollator collator("");
  for (auto _ : state) {
    std::vector<std::uint32_t> order(outputs.rows.Size());
    std::iota(order.begin(), order.end(), 0u);
    vorlex::RowOrder rowOrder(collator);
    if (state.range(0) == 1) vorlex::ReadRowsDirectly(rowOrder, outputs.rows);
    rowOrder.ColumnClick(
        order, [&](std::uint32_t row, int column) { return outputs.rows.Cell(row, column); }, 6);
    benchmark::DoNotOptimize(order.data());
  }
  state.counters["rows"] = static_cast<double>(outputs.rows.Size());
}
BENCHMARK(BM_ColumnClickDecoded)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The structure map of the 2 MB block: every span in order (record spans come from the rows).
void BM_StructureMapSpans(benchmark::State& state) {
  vorlex::RecordedOutputs outputs;
  vorlex::Analysis analysis(outputs);
  analysis.Open(Files().Path(FileName(1)));
  std::size_t spans = 0;
  for (auto _ : state) {
    spans = 0;
    analysis.Map().ForEachSpan(outputs.rows, [&spans](const vorlex::Span&) { ++spans; });
  }
  state.counters["spans"] = static_cast<double>(spans);
  state.counters["rows"] = static_cast<double>(outputs.rows.Size());
}
BENCHMARK(BM_StructureMapSpans)->Unit(benchmark::kMillisecond);

// The find bar's first key over the rows of the 2 MB block: the one letter most words hold
// ("a"), searched in every row as a whole search does (arg 0), and one byte in bytes mode (arg 1).
void BM_FindOneKey(benchmark::State& state) {
  vorlex::RecordedOutputs outputs;
  vorlex::Analysis analysis(outputs);
  analysis.Open(Files().Path(FileName(1)));
  const bool bytes = state.range(0) == 1;
  const vorlex::RowMatcher matcher(bytes ? u"5" : u"a",
                                   bytes ? vorlex::FindMode::kBytes : vorlex::FindMode::kWords);
  std::size_t matches = 0;
  for (auto _ : state) {
    const std::vector<bool> found = matcher.MatchAll(outputs.rows);
    matches = static_cast<std::size_t>(std::count(found.begin(), found.end(), true));
  }
  state.counters["rows"] = static_cast<double>(outputs.rows.Size());
  state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_FindOneKey)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The field list of the 2 MB block: the header fields and the ten blocks; records are not
// visited.
void BM_FieldList(benchmark::State& state) {
  vorlex::RecordedOutputs outputs;
  vorlex::Analysis analysis(outputs);
  analysis.Open(Files().Path(FileName(1)));
  std::size_t fields = 0;
  for (auto _ : state) {
    const vorlex::FieldList list(analysis.FileData(), analysis.Map());
    fields = list.Fields().size();
    benchmark::DoNotOptimize(list.Fields().data());
  }
  state.counters["fields"] = static_cast<double>(fields);
  state.counters["rows"] = static_cast<double>(outputs.rows.Size());
}
BENCHMARK(BM_FieldList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
