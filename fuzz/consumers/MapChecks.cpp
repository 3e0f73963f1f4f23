/*
 * Reads the structure map in three ways and checks each against the file's size: the whole span
 * list, the start and end of every block number, and the span found at sampled bytes. Record spans
 * are also compared with their rows, and the stop with the outcome passed in as `failed`.
 */
#include "MapChecks.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "Require.h"
#include "format/WdbLayout.h"
#include "structure/SpanKinds.h"

namespace vorlex::fuzz {

namespace {

// Bytes of a large file whose span is looked up, evenly spread.
constexpr std::size_t kLookedUpBytes = 1 << 13;

void CheckSpan(const Span& span, const RowStore& rows, std::size_t imageSize) {
  // A stop has no bytes, so it may sit at the very end of the file and would fail the length check
  // below.
  if (span.kind == SpanKind::kStop) {
    Require(span.offset <= imageSize && span.length == 0, "the stop lies in the file");
    return;
  }
  // The last condition also catches an end that wrapped round.
  Require(span.length > 0 && span.End() <= imageSize && span.End() > span.offset,
          "a span inside the file");
  if (span.kind == SpanKind::kRecord) {
    const RowStore::ByteRange bytes = rows.Bytes(span.row);
    Require(bytes.start == span.offset && bytes.end == span.End(), "a record span is its row");
    Require(rows.Row(span.row).recordNumber == span.record, "a record span's number");
  }
  Require(SpanKindOf(span.kind).name != nullptr, "every span kind has a name");
}

void CheckBlocks(const StructureMap& map, const RowStore& rows, std::size_t imageSize) {
  for (int block = 1; block <= kBlockCount; ++block) {
    const std::optional<std::uint32_t> start = map.BlockStart(block);
    const std::optional<std::uint32_t> end = map.BlockEnd(rows, block);
    Require(start.has_value() == end.has_value(), "a listed block has an end");
    if (start) Require(*start < *end && *end <= imageSize, "a block ends after its start");
  }
}

}  // namespace

void CheckMap(const StructureMap& map, const RowStore& rows, std::size_t imageSize, bool failed) {
  const std::vector<Span> spans = map.Spans(rows);
  for (std::size_t i = 0; i < spans.size(); ++i) {
    CheckSpan(spans[i], rows, imageSize);
    // Equal offsets pass, as an empty stop can share its place with another span.
    if (i > 0) Require(spans[i - 1].offset <= spans[i].offset, "spans in ascending order");
  }
  Require(map.HeaderEnd() <= imageSize, "the header lies in the file");
  CheckBlocks(map, rows, imageSize);
  Require(map.HasStop() == failed, "a stop exactly when the Open failed");
  Require(map.HasStop() == !map.StopDetails().empty(), "a stop says why");
  // An image of 20000 bytes gives 20000 / 8192 = 2, every second byte. Below 8192 the quotient is
  // 0, and without the max the loop would never advance.
  const std::size_t step = std::max<std::size_t>(1, imageSize / kLookedUpBytes);
  for (std::size_t offset = 0; offset < imageSize; offset += step) {
    const std::optional<Span> span = map.SpanAt(rows, static_cast<std::uint32_t>(offset));
    // A byte that no span covers is accepted.
    if (span) Require(span->offset <= offset && offset < span->End(), "the span at a byte");
  }
}

}  // namespace vorlex::fuzz
