// The engine's texts come out in Russian when the Russian catalogue is chosen, and exactly as
// written when no catalogue is found.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "WdbBuilder.h"
#include "format/Analysis.h"
#include "format/AnalysisError.h"
#include "format/FileReader.h"
#include "format/RecordedOutputs.h"
#include "text/TextFormat.h"
#include "text/Translate.h"
#include "writers/SafeFileWriter.h"

namespace vorlex {
namespace {

using testing::EncodeWord;
using testing::EvenBases;
using testing::WdbBlock;
using testing::WdbBuilder;

const std::u16string kSymbols = u"-abcdefghijklmnopqrstuvwxyz0123456789";

// A dictionary whose block 1 holds a good word and a record with a refused base digit B, so that
// the log has every kind of line.
ByteImage ReportFixture() {
  std::vector<std::uint8_t> body = EncodeWord(u"hello", kSymbols, EvenBases());
  const std::vector<std::uint8_t> refused = {0x00, 0x00, 0x00, 0xB0};
  body.insert(body.end(), refused.begin(), refused.end());
  WdbBlock block;
  block.body = body;
  return WdbBuilder()
      .Symbols(kSymbols)
      .Bases(EvenBases())
      .ActiveCount(2)
      .UnknownCount(5)
      .Block(1, block)
      .Build();
}

struct Language {
  const char* name;
  bool catalogue;  // bind the build's locale folder, or a folder without catalogues
};

void PrintTo(const Language& language, std::ostream* os) {
  *os << language.name;
}

// The Russian catalogue is asked for in both cases; only the second finds none.
class EngineTexts : public ::testing::TestWithParam<Language> {
 protected:
  void SetUp() override {
    std::setlocale(LC_ALL, "");
    setenv("LANGUAGE", "ru", 1);
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "vorlex-no-locale";
    std::filesystem::create_directories(empty);
    InitTranslation(GetParam().catalogue ? std::filesystem::path(VORLEX_LOCALE_DIR) : empty);
  }
  void TearDown() override { unsetenv("LANGUAGE"); }

  // The text as written or as translated, depending on the case.
  std::u16string Expect(const char16_t* english, const char16_t* russian) const {
    return GetParam().catalogue ? russian : english;
  }

  static bool HasLineStartingWith(const LogStore& log, const std::u16string& prefix) {
    for (std::size_t i = 0; i < log.LineCount(); ++i) {
      if (log.Text(i).starts_with(prefix)) return true;
    }
    return false;
  }
};

TEST_P(EngineTexts, HeaderReportAndBlockTrace) {
  RecordedOutputs out;
  Analysis analysis(out);
  analysis.OpenImage(ReportFixture());

  const std::vector<std::u16string> lines = {
      Expect(u"Symbols count: 37", u"Число символов: 37"),
      Expect(u"Active words count: 2", u"Число активных слов: 2"),
      Expect(u"Unknown words count: 5", u"Число неизвестных слов: 5"),
      Expect(u"Symbols: -abc", u"Символы: -abc"),
      Expect(u"Block offsets: ", u"Смещения блоков: "),
      Expect(u"Symbol bases: ", u"Базы символов: "),
      Expect(u"Blocks base: $", u"База блоков: $"),
      Expect(u"Decode error - char index is invalid, skipping char",
             u"Ошибка декодирования: недопустимый индекс символа, символ пропущен"),
      Expect(u"Block 1 offset: 000000", u"Блок 1 смещение: 000000"),
      Expect(u"   word: ", u"   слово: "),
      Expect(u"  left: ", u"  остаток: "),
  };
  for (const std::u16string& line : lines) {
    EXPECT_TRUE(HasLineStartingWith(out.log, line)) << Utf16ToUtf8(line);
  }
  EXPECT_EQ(out.info, Expect(u"Active words count: 2; Unknown words count: 5",
                             u"Число активных слов: 2; Число неизвестных слов: 5"));
  ASSERT_GE(out.rows.Size(), 1u);
  EXPECT_EQ(out.rows.Cell(0, kColumnDecoded),
            Expect(u"\u0001------- Block 1 -------\u0001", u"\u0001------- Блок 1 -------\u0001"));
}

TEST_P(EngineTexts, UnsupportedFormatWarning) {
  std::array<std::uint8_t, 12> bases = EvenBases();
  bases[0] = 1;  // any format selector but 0
  RecordedOutputs out;
  Analysis analysis(out);
  analysis.OpenImage(WdbBuilder().Symbols(kSymbols).Bases(bases).Build());
  EXPECT_TRUE(HasLineStartingWith(
      out.log, Expect(u"Warning! Unsupported format!", u"Внимание! Неподдерживаемый формат!")));
}

TEST_P(EngineTexts, InvalidBlockStartMessage) {
  RecordedOutputs out;
  Analysis analysis(out);
  WdbBlock badStart;
  badStart.startByte = 0x55;
  const ByteImage image =
      WdbBuilder().Symbols(kSymbols).Bases(EvenBases()).Block(1, badStart).Build();
  try {
    analysis.OpenImage(image);
    FAIL() << "the bad start byte was accepted";
  } catch (const InvalidBlockStart& e) {
    EXPECT_EQ(Utf8ToUtf16(e.what()), Expect(u"Invalid block start", u"Неверное начало блока"));
  }
}

// A source that promises more bytes than it brings, as a file that shrinks while it is read.
class ShrinkingSource final : public ByteSource {
 public:
  std::uint64_t Size() override { return 100; }
  std::size_t Read(std::span<std::uint8_t> buffer) override {
    const std::size_t n = std::min<std::size_t>(buffer.size(), 60 - read_);
    read_ += n;
    return n;
  }

 private:
  std::size_t read_ = 0;
};

TEST_P(EngineTexts, AChangedFileAndAFailedWrite) {
  ShrinkingSource shrinking;
  try {
    ReadAllBytes(shrinking);
    FAIL() << "the short read was accepted";
  } catch (const FileChangedError& e) {
    EXPECT_EQ(Utf8ToUtf16(e.what()), Expect(u"The file changed while it was being read",
                                            u"Файл изменился во время чтения"));
    EXPECT_EQ(e.Details(),
              Expect(u"The file shrank while it was read: it had 100 bytes when the read began, "
                     u"and 60 arrived",
                     u"Файл уменьшился во время чтения: в начале чтения в нём было 100 байт, а "
                     u"пришло 60"));
  }

  // The reason comes from the catalogue where it has it, else as the system words it.
  const std::filesystem::path target =
      std::filesystem::temp_directory_path() / "vorlex-no-such-folder" / "rows.tsv";
  try {
    SafeFileWriter file(target);
    FAIL() << "a file was made in a missing folder";
  } catch (const std::runtime_error& e) {
    const std::u16string name = Utf8ToUtf16(target.string());
    const std::u16string system = Utf8ToUtf16(std::generic_category().message(ENOENT));
    EXPECT_EQ(Utf8ToUtf16(e.what()),
              GetParam().catalogue
                  ? u"Не удалось записать " + name + u": Нет такого файла или каталога"
                  : u"Cannot write " + name + u": " + system);
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EngineTexts,
                         ::testing::Values(Language{"Russian", true}, Language{"AsWritten", false}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           return std::string(info.param.name);
                         });

// The range error is the platform's own message and stays as it is in every language.
TEST(EngineTextsUntranslated, RangeErrorKeepsItsMessage) {
  std::setlocale(LC_ALL, "");
  setenv("LANGUAGE", "ru", 1);
  InitTranslation(VORLEX_LOCALE_DIR);
  EXPECT_STREQ(RangeError().what(), "Range check error");
  EXPECT_EQ(TranslateUtf8(""), "");  // not the catalogue's header entry
  unsetenv("LANGUAGE");
}

}  // namespace
}  // namespace vorlex
