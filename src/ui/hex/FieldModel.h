#pragma once
// The field panel's tree: the header fields, then each block with its records, then where a
// failed analysis stopped; a record's children are its parts. Columns: field, offset, length,
// value. Items are made from the field list, the structure map and the rows when the view asks
// for them: nothing is built per record, and a block of more than kGroupSize records lists them
// in groups of that many, so that showing one record lays out no more than a group of them.

#include <QAbstractItemModel>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "fields/FieldList.h"
#include "fields/RecordParts.h"
#include "rows/RowStore.h"
#include "structure/StructureMap.h"

namespace vorlex::ui {

class FieldModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum Column { kFieldColumn, kOffsetColumn, kLengthColumn, kValueColumn, kColumnCount };
  static constexpr std::uint32_t kGroupSize = 1000;

  explicit FieldModel(QObject* parent = nullptr);

  // Shows these fields, with the records and the stop that the map and the rows hold; all three
  // must outlive their showing. Null empties the tree.
  void SetContent(const FieldList* fields, const StructureMap* map, const RowStore* rows);

  // The most particular item that holds the byte at offset: a header field, a record's part,
  // or a block; invalid for a byte of none.
  QModelIndex IndexOfByte(std::uint32_t offset) const;
  // The bytes of an item: [start, end); the stop's place holds none (start == end).
  struct ByteRange {
    std::uint32_t start;
    std::uint32_t end;
  };
  std::optional<ByteRange> BytesOf(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  // What an item is. A top item's place is its row; the others name their block (its place
  // among the field list's blocks), record (or group) and part.
  enum class Kind : std::uint8_t { kTop, kGroup, kRecord, kPart };
  struct Node {
    Kind kind = Kind::kTop;
    std::uint32_t block = 0;
    std::uint32_t record = 0;  // a group: its number from 0
    std::uint32_t part = 0;
  };
  // One item of the tree as the columns show it.
  struct Item {
    QString caption;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    QString value;
  };
  static quintptr IdOf(const Node& node);
  static Node NodeOf(quintptr id);
  QModelIndex IndexOf(const Node& node) const;
  Item ItemOf(const QModelIndex& index) const;
  Item TopItem(int row) const;

  const Field& BlockOf(std::uint32_t block) const;
  std::uint32_t RecordCount(std::uint32_t block) const;
  bool Grouped(std::uint32_t block) const { return RecordCount(block) > kGroupSize; }
  Span RecordSpan(std::uint32_t block, std::uint32_t record) const;
  const std::vector<RecordPart>& PartsOf(std::uint32_t block, std::uint32_t record) const;
  int HeaderCount() const;
  int BlockCount() const;

  const FieldList* fields_ = nullptr;
  const StructureMap* map_ = nullptr;
  const RowStore* rows_ = nullptr;
  // The parts of the records shown lately, by block and record.
  mutable std::unordered_map<std::uint64_t, std::vector<RecordPart>> parts_;
};

}  // namespace vorlex::ui
