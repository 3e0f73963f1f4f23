#include "main/OpenProgress.h"

#include <QLocale>
#include <algorithm>

#include "common/UiText.h"
#include "format/WdbLayout.h"

namespace vorlex::ui {

namespace {

// The bar in thousandths: the read fills the first tenth, the scan of the blocks the rest. A file
// in the system's cache arrives in a few percent of the Open's time; the scan takes the rest.
constexpr std::uint64_t kWhole = 1000;
constexpr std::uint64_t kReadShare = 100;

// `part` of `whole` as a share of `share`.
std::uint64_t ShareOf(std::uint64_t part, std::uint64_t whole, std::uint64_t share) {
  return whole == 0 ? 0 : std::min(part, whole) * share / whole;
}

QString Megabytes(std::uint64_t bytes) {
  return QLocale().toString(static_cast<double>(bytes) / (1 << 20), 'f', 1);
}

}  // namespace

OpenProgress::OpenProgress(QWidget* parent, const QString& title, int delay)
    : task_(parent, title, QStringLiteral("openProgress"), delay) {}

bool OpenProgress::BytesRead(std::uint64_t read, std::uint64_t total) {
  return task_.Report(
      Tr(N_("Reading the file: %1 of %2 MB")).arg(Megabytes(read), Megabytes(total)),
      ShareOf(read, total, kReadShare), kWhole);
}

bool OpenProgress::Scanned(std::int32_t blocks, std::uint64_t offset, std::uint64_t size) {
  // The block being scanned; after the last, the last.
  const int block = std::min<int>(blocks + 1, kBlockCount);
  return task_.Report(Tr(N_("Scanning block %1 of %2…")).arg(block).arg(kBlockCount),
                      kReadShare + ShareOf(offset, size, kWhole - kReadShare), kWhole);
}

}  // namespace vorlex::ui
