/*
 * Builds a three-block dictionary whose words differ in letter case, length and header bytes, and
 * formats row numbers as the list shows them. The words share one symbol table and are appended
 * record by record, so the order of the appends fixes the row numbers that tests pass to Numbers.
 * Reordering or adding a record therefore shifts the expected rows.
 */
#include "SortFixture.h"

#include <string>
#include <string_view>

#include "WdbBuilder.h"

namespace vorlex::ui::testing {

namespace {

using vorlex::testing::EncodeWord;
using vorlex::testing::EvenBases;
using vorlex::testing::WdbBlock;

const std::u16string kSymbols = u"ABHLPabdeghlmpt";

void AddWord(WdbBlock& block, std::u16string_view word, std::uint8_t header2,
             std::uint8_t header3 = 0) {
  const auto record = EncodeWord(word, kSymbols, EvenBases(), header2, header3);
  block.body.insert(block.body.end(), record.begin(), record.end());
}

}  // namespace

ByteImage SortFixture(std::uint8_t tenthStart) {
  WdbBlock first;
  AddWord(first, u"delta", 0x30, 0x01);
  AddWord(first, u"Alpha", 0x10);
  first.body.insert(first.body.end(), {0x80, 0x20, 0x00, 0x11, 0x22, 0x33});
  AddWord(first, u"beta", 0x20, 0x05);
  WdbBlock second;
  AddWord(second, u"gamma", 0x07);
  AddWord(second, u"ALPHA", 0x02);
  AddWord(second, u"Beta", 0x05);
  AddWord(second, u"alpha", 0x09);
  second.body.push_back(0xC2);  // cut short: a record of its first byte alone
  WdbBlock tenth;
  tenth.startByte = tenthStart;
  AddWord(tenth, u"ad", 0x01);
  return vorlex::testing::WdbBuilder()
      .Bases(EvenBases())
      .Symbols(kSymbols)
      .Block(1, first)
      .Block(2, second)
      .Block(10, tenth)
      .Build();
}

QStringList Numbers(std::initializer_list<int> rows) {
  QStringList numbers;
  // Pads with zeros to five digits in base 10, so 7 becomes "00007" and 13 becomes "00013".
  for (int row : rows) numbers << QStringLiteral("%1").arg(row, 5, 10, QLatin1Char('0'));
  return numbers;
}

}  // namespace vorlex::ui::testing
