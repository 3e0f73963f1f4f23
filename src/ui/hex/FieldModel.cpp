/*
 * Presents a dictionary's header fields, blocks, records and record parts to Qt's item views as a
 * lazy tree over three borrowed sources. An item's identity is packed into its index's internal id
 * by IdOf() and unpacked by NodeOf(); index(), parent() and IndexOf() must give the same item the
 * same row and id, since Qt compares both. data() and BytesOf() turn an index into an Item through
 * ItemOf(), while IndexOfByte() goes the other way, from a file offset to an index. SetContent()
 * must replace the sources before they are destroyed.
 */
#include "hex/FieldModel.h"

#include <algorithm>
#include <array>

#include "common/UiText.h"
#include "rows/WordRow.h"
#include "text/TextFormat.h"

namespace vorlex::ui {

namespace {

// An item's id holds its kind, block, part and record number.
static_assert(sizeof(quintptr) >= 8, "an item id needs 48 bits");

// The data length's place among a record's parts (RecordParts).
constexpr std::uint32_t kDataLengthPart = 3;

// The parts of at most this many records are kept for the view.
constexpr std::size_t kKeptRecordParts = 64;

// In the order of the Column enum, since headerData() picks a caption by its section number.
constexpr std::array<const char*, FieldModel::kColumnCount> kCaptions = {N_("field"), N_("offset"),
                                                                         N_("length"), N_("value")};

// A text with its control characters as their visible pictures (U+2400 + code), so that a tab
// or a U+0000 symbol shows.
QString Visible(const std::u16string& text) {
  QString shown = QString::fromStdU16String(text);
  // A tab, 0x09, becomes U+2409; a space, 0x20, is the first code left alone.
  for (QChar& c : shown)
    if (c.unicode() < 0x20) c = QChar(0x2400 + c.unicode());
  return shown;
}

QString Number(std::uint64_t value) {
  return QString::number(value);
}

}  // namespace

FieldModel::FieldModel(QObject* parent) : QAbstractItemModel(parent) {}

void FieldModel::SetContent(const FieldList* fields, const StructureMap* map,
                            const RowStore* rows) {
  // The reset makes the views drop their indexes, whose ids would otherwise be read against the
  // new content. Later checks test just the fields for null, so non-null fields must come with a
  // map and rows.
  beginResetModel();
  fields_ = fields;
  map_ = map;
  rows_ = rows;
  // The keys hold just block and record, so parts kept from the previous content would be handed
  // out for the new one.
  parts_.clear();
  endResetModel();
}

// Bits 0–1 hold the kind, 2–5 the block, 6–15 the part and 16–47 the record. Record 5 of block 1
// gives 2 | 1 << 2 | 5 << 16 = 327686. Nothing is masked here, so a block above 15 or a part above
// 1023 would spill into the neighbouring bits.
quintptr FieldModel::IdOf(const Node& node) {
  return static_cast<quintptr>(node.kind) | static_cast<quintptr>(node.block) << 2 |
         static_cast<quintptr>(node.part) << 6 | static_cast<quintptr>(node.record) << 16;
}

// Undoes IdOf(): 327686 & 3 is 2, kRecord; the next four bits give block 1, and the bits from 16
// on give record 5. The values follow Node's member order, in which record comes before part,
// although part lies lower in the id.
FieldModel::Node FieldModel::NodeOf(quintptr id) {
  return {static_cast<Kind>(id & 3), static_cast<std::uint32_t>(id >> 2 & 0xF),
          static_cast<std::uint32_t>(id >> 16 & 0xFFFFFFFF),
          static_cast<std::uint32_t>(id >> 6 & 0x3FF)};
}

int FieldModel::HeaderCount() const {
  return fields_ ? static_cast<int>(fields_->HeaderFields().size()) : 0;
}

int FieldModel::BlockCount() const {
  return fields_ ? static_cast<int>(fields_->Blocks().size()) : 0;
}

const Field& FieldModel::BlockOf(std::uint32_t block) const {
  return fields_->Blocks()[block];
}

// The block is given by its place in the field list, but the map knows it by its number, so the
// two must not be mixed.
std::uint32_t FieldModel::RecordCount(std::uint32_t block) const {
  return map_->RecordCount(static_cast<int>(BlockOf(block).number));
}

Span FieldModel::RecordSpan(std::uint32_t block, std::uint32_t record) const {
  return map_->RecordSpan(*rows_, static_cast<int>(BlockOf(block).number), record);
}

const std::vector<RecordPart>& FieldModel::PartsOf(std::uint32_t block,
                                                   std::uint32_t record) const {
  const std::uint64_t key = std::uint64_t{block} << 32 | record;
  if (const auto kept = parts_.find(key); kept != parts_.end()) return kept->second;
  // The 65th record empties the whole cache, so a reference returned earlier does not survive:
  // finish with one record's parts before asking for another's.
  if (parts_.size() >= kKeptRecordParts) parts_.clear();
  return parts_[key] = RecordParts(*rows_, RecordSpan(block, record).row);
}

QModelIndex FieldModel::index(int row, int column, const QModelIndex& parent) const {
  // rowCount() is 0 for header fields, the stop, parts and parents outside column 0, so a parent
  // that gets past this check is a block, a group or a record.
  if (row < 0 || column < 0 || column >= kColumnCount || row >= rowCount(parent)) return {};
  const auto place = static_cast<std::uint32_t>(row);
  // A top item keeps its row in the record member, and its block stays 0 even when the row is a
  // block's. parent() has to build the same id.
  if (!parent.isValid()) return createIndex(row, column, IdOf({Kind::kTop, 0, place, 0}));
  const Node up = NodeOf(parent.internalId());
  Node node = up;
  switch (up.kind) {
    case Kind::kTop:
      // The block must be set before Grouped() is asked about it. With 10 header fields, row 11 is
      // block place 1.
      node.block = static_cast<std::uint32_t>(parent.row() - HeaderCount());
      node.kind = Grouped(node.block) ? Kind::kGroup : Kind::kRecord;
      node.record = place;
      break;
    case Kind::kGroup:
      node.kind = Kind::kRecord;
      // Records are numbered through the whole block: place 5 in group 2 is record 2005.
      node.record = up.record * kGroupSize + place;
      break;
    case Kind::kRecord:
      node.kind = Kind::kPart;
      node.part = place;
      break;
    case Kind::kPart:
      return {};
  }
  return createIndex(row, column, IdOf(node));
}

// Works the parent out from the child's id alone and returns it in column 0, where the children
// hang. Record 2005 of a grouped block has group 2 as its parent, at row 2; in an ungrouped block
// the parent is the block's own row, after the header fields.
QModelIndex FieldModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  const Node node = NodeOf(child.internalId());
  const auto blockRow = static_cast<int>(node.block) + HeaderCount();
  switch (node.kind) {
    case Kind::kTop:
      return {};
    case Kind::kGroup:
      return createIndex(blockRow, 0,
                         IdOf({Kind::kTop, 0, static_cast<std::uint32_t>(blockRow), 0}));
    case Kind::kRecord:
      if (!Grouped(node.block))
        return createIndex(blockRow, 0,
                           IdOf({Kind::kTop, 0, static_cast<std::uint32_t>(blockRow), 0}));
      return createIndex(static_cast<int>(node.record / kGroupSize), 0,
                         IdOf({Kind::kGroup, node.block, node.record / kGroupSize, 0}));
    case Kind::kPart:
      return IndexOf({Kind::kRecord, node.block, node.record, 0});
  }
  return {};
}

// Makes a column 0 index straight from a node, without walking down from the root. The row must be
// the one index() was given: record 2005 of a grouped block stands at row 5 of its group.
QModelIndex FieldModel::IndexOf(const Node& node) const {
  switch (node.kind) {
    case Kind::kTop:
      return createIndex(static_cast<int>(node.record), 0, IdOf(node));
    case Kind::kGroup:
      return createIndex(static_cast<int>(node.record), 0, IdOf(node));
    case Kind::kRecord:
      return createIndex(
          static_cast<int>(Grouped(node.block) ? node.record % kGroupSize : node.record), 0,
          IdOf(node));
    case Kind::kPart:
      return createIndex(static_cast<int>(node.part), 0, IdOf(node));
  }
  return {};
}

int FieldModel::rowCount(const QModelIndex& parent) const {
  if (!fields_) return 0;
  // The extra row after the blocks is the place of the stop.
  if (!parent.isValid()) return HeaderCount() + BlockCount() + (map_->HasStop() ? 1 : 0);
  if (parent.column() > 0) return 0;
  const Node node = NodeOf(parent.internalId());
  switch (node.kind) {
    case Kind::kTop: {
      const int block = parent.row() - HeaderCount();
      // A header field gives a negative number here and the stop gives BlockCount(); neither has
      // children.
      if (block < 0 || block >= BlockCount()) return 0;
      const std::uint32_t records = RecordCount(static_cast<std::uint32_t>(block));
      // Rounds up: 1000 records are listed directly, 1001 make two groups and 2500 make three.
      return static_cast<int>(records > kGroupSize ? (records + kGroupSize - 1) / kGroupSize
                                                   : records);
    }
    case Kind::kGroup: {
      const std::uint32_t first = node.record * kGroupSize;
      // The last group may be short: group 2 of 2500 records has min(1000, 2500 - 2000) = 500.
      return static_cast<int>(std::min(kGroupSize, RecordCount(node.block) - first));
    }
    case Kind::kRecord:
      return static_cast<int>(PartsOf(node.block, node.record).size());
    case Kind::kPart:
      return 0;
  }
  return 0;
}

bool FieldModel::hasChildren(const QModelIndex& parent) const {
  // A record always has its parts: they are made only when it is opened.
  if (parent.isValid() && parent.column() == 0 && NodeOf(parent.internalId()).kind == Kind::kRecord)
    return true;
  return rowCount(parent) > 0;
}

int FieldModel::columnCount(const QModelIndex&) const {
  return kColumnCount;
}

FieldModel::Item FieldModel::TopItem(int row) const {
  if (row < HeaderCount()) {
    const Field& field = fields_->HeaderFields()[static_cast<std::size_t>(row)];
    return {QString::fromStdU16String(FieldCaption(field)), field.offset, field.length,
            Visible(field.value)};
  }
  if (row < HeaderCount() + BlockCount()) {
    const Field& field = BlockOf(static_cast<std::uint32_t>(row - HeaderCount()));
    return {QString::fromStdU16String(FieldCaption(field)), field.offset, field.length,
            Tr(N_("records: %1")).arg(QString::fromStdU16String(field.value))};
  }
  // rowCount() adds this row just when the map has a stop, so there is a value to read.
  const Span stop = *map_->Stop();
  return {Tr(N_("the analysis stopped here")), stop.offset, 0,
          QString::fromStdU16String(map_->StopDetails())};
}

FieldModel::Item FieldModel::ItemOf(const QModelIndex& index) const {
  const Node node = NodeOf(index.internalId());
  switch (node.kind) {
    case Kind::kTop:
      return TopItem(index.row());
    case Kind::kGroup: {
      const std::uint32_t first = node.record * kGroupSize;
      // The last record is inclusive: group 2 of 2500 records runs from 2000 to 2499, captioned
      // 2001–2500 because captions count from 1. Its bytes reach from the start of the first
      // record to the end of the last.
      const std::uint32_t last = std::min(first + kGroupSize, RecordCount(node.block)) - 1;
      const Span from = RecordSpan(node.block, first);
      const Span to = RecordSpan(node.block, last);
      return {Tr(N_("records %1–%2")).arg(first + 1).arg(last + 1),
              from.offset,
              to.End() - from.offset,
              {}};
    }
    case Kind::kRecord: {
      const Span record = RecordSpan(node.block, node.record);
      return {Tr(N_("record %1")).arg(record.record), record.offset, record.length,
              Visible(rows_->Cell(record.row, kColumnDecoded))};
    }
    case Kind::kPart: {
      const RecordPart& part = PartsOf(node.block, node.record)[node.part];
      return {QString::fromStdU16String(part.caption), part.offset, part.length,
              Visible(part.value)};
    }
  }
  return {};
}

QVariant FieldModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !fields_) return {};
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  const Item item = ItemOf(index);
  switch (index.column()) {
    case kFieldColumn:
      return item.caption;
    case kOffsetColumn:
      // As the dump labels its lines; the tooltip gives the decimal too.
      if (role == Qt::ToolTipRole)
        return Tr(N_("offset 0x%1 (%2)"))
            .arg(QString::fromLatin1(HexNumber(item.offset, 8)))
            .arg(item.offset);
      return QString::fromLatin1(HexNumber(item.offset, 8));
    case kLengthColumn:
      return Number(item.length);
    case kValueColumn:
      return item.value;
    default:
      return {};
  }
}

QVariant FieldModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= kColumnCount)
    return {};
  return Tr(kCaptions[static_cast<std::size_t>(section)]);
}

// Takes the range from the same Item that the columns show, so the bytes chosen agree with the
// displayed offset and length.
std::optional<FieldModel::ByteRange> FieldModel::BytesOf(const QModelIndex& index) const {
  if (!index.isValid() || !fields_) return std::nullopt;
  const Item item = ItemOf(index);
  return ByteRange{item.offset, item.offset + item.length};
}

QModelIndex FieldModel::IndexOfByte(std::uint32_t offset) const {
  if (!fields_) return {};
  // The field found is an element of the header field list, so its distance from the first element
  // is its row.
  if (const Field* field = fields_->HeaderFieldAt(offset))
    return index(static_cast<int>(field - fields_->HeaderFields().data()), 0);
  for (int b = 0; b < BlockCount(); ++b) {
    const auto block = static_cast<std::uint32_t>(b);
    if (!BlockOf(block).Holds(offset)) continue;
    // A byte that lies in the block but in none of its records picks the block's row. Spans count
    // records from 1 and nodes from 0, hence the subtraction below.
    const std::optional<Span> span = map_->SpanAt(*rows_, offset);
    if (!span || span->kind != SpanKind::kRecord ||
        span->block != static_cast<std::uint8_t>(BlockOf(block).number))
      return index(HeaderCount() + b, 0);
    // The shortest part that holds the byte, the first of equals (the header byte before x and
    // len), but a symbol before the data length of a one-byte record.
    const auto record = static_cast<std::uint32_t>(span->record - 1);
    const std::vector<RecordPart>& parts = PartsOf(block, record);
    std::optional<std::uint32_t> best;
    for (std::uint32_t p = 0; p < parts.size(); ++p) {
      const RecordPart& part = parts[p];
      if (offset < part.offset || offset >= part.offset + part.length) continue;
      if (!best || part.length < parts[*best].length ||
          (part.length == parts[*best].length && *best == kDataLengthPart))
        best = p;
    }
    // No part covers the byte, so the record itself is the closest item.
    if (!best) return IndexOf({Kind::kRecord, block, record, 0});
    return IndexOf({Kind::kPart, block, record, *best});
  }
  return {};
}

}  // namespace vorlex::ui
