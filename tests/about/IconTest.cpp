// The rendered program icon: PNGs at 16, 32 and 48 pixels and a Windows icon file holding each
// size at 8, 24 and 32 bits per pixel, all showing the same picture.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>

namespace {

// Checks the icon along two paths. One parses the raw bytes of the icon file and holds its
// directory, its bitmap headers and the file's length against each other. The other has an
// external tool extract the images and compares them pixel by pixel with the PNGs. The parsed
// directory serves both, since its order also gives the numbers in the extracted files' names.
const QString kIconDir = QStringLiteral(VORLEX_ICON_DIR);

struct DirectoryEntry {
  int width;
  int height;
  int bitsPerPixel;
  std::uint32_t size;
  std::uint32_t offset;
};

// Does no bounds check, so the caller must keep both bytes inside the array. The offset need not
// be aligned.
std::uint16_t U16(const QByteArray& bytes, qsizetype at) {
  return qFromLittleEndian<std::uint16_t>(bytes.constData() + at);
}
std::uint32_t U32(const QByteArray& bytes, qsizetype at) {
  return qFromLittleEndian<std::uint32_t>(bytes.constData() + at);
}

QByteArray ReadIco() {
  QFile file(kIconDir + QStringLiteral("/vorlex.ico"));
  // ASSERT_TRUE cannot be used here, as it returns without a value. A file that fails to open
  // yields an empty array.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

std::vector<DirectoryEntry> Directory(const QByteArray& ico) {
  std::vector<DirectoryEntry> entries;
  for (int i = 0; i < U16(ico, 4); ++i) {
    // The header takes 6 bytes and an entry 16, so the entry with index 2 starts at 38.
    const qsizetype at = 6 + 16 * i;
    // The cast to an unsigned byte keeps a size of 128 or more from turning negative where char is
    // signed.
    entries.push_back({static_cast<std::uint8_t>(ico[at]), static_cast<std::uint8_t>(ico[at + 1]),
                       U16(ico, at + 6), U32(ico, at + 8), U32(ico, at + 12)});
  }
  return entries;
}

QImage Png(int size) {
  return QImage(kIconDir + QStringLiteral("/vorlex-%1.png").arg(size));
}

// Alpha 127 counts as transparent and 128 as opaque, which lets soft PNG edges be compared with a
// one-bit mask.
bool Opaque(QRgb pixel) {
  return qAlpha(pixel) >= 128;
}

TEST(IconTest, PngsAtEachSizeWithTransparency) {
  for (int size : {16, 32, 48}) {
    const QImage png = Png(size);
    ASSERT_EQ(png.size(), QSize(size, size)) << size;
    EXPECT_TRUE(png.hasAlphaChannel());
    EXPECT_FALSE(Opaque(png.pixel(size - 1, 0))) << "the corner shows the desktop";
    EXPECT_TRUE(Opaque(png.pixel(size / 4, size / 2))) << "the keypad is solid";
  }
}

TEST(IconTest, IcoDirectoryHoldsEverySizeAtEveryDepth) {
  const QByteArray ico = ReadIco();
  // Stops the test on an unopened or truncated file before the header fields are read.
  ASSERT_GE(ico.size(), 6);
  EXPECT_EQ(U16(ico, 0), 0);
  EXPECT_EQ(U16(ico, 2), 1);  // an icon, not a cursor
  std::set<std::pair<int, int>> found;
  std::uint32_t expectedOffset = 6 + 16 * U16(ico, 4);
  for (const DirectoryEntry& entry : Directory(ico)) {
    found.insert({entry.width, entry.bitsPerPixel});
    EXPECT_EQ(entry.width, entry.height);
    // Images follow the directory back to back, each a bitmap header that agrees with it.
    EXPECT_EQ(entry.offset, expectedOffset);
    expectedOffset += entry.size;
    ASSERT_LE(qsizetype(entry.offset + entry.size), ico.size());
    EXPECT_EQ(U32(ico, entry.offset), 40u);
    EXPECT_EQ(int(U32(ico, entry.offset + 4)), entry.width);
    EXPECT_EQ(int(U32(ico, entry.offset + 8)), 2 * entry.height);  // colour bitmap and mask
    EXPECT_EQ(U16(ico, entry.offset + 14), entry.bitsPerPixel);
    // Bitmap rows are padded to a multiple of 4 bytes: a mask row of 48 pixels needs 6 bytes but
    // takes (79 / 32) * 4 = 8.
    const int colourRow = ((entry.width * entry.bitsPerPixel + 31) / 32) * 4;
    const int maskRow = ((entry.width + 31) / 32) * 4;
    const int palette = entry.bitsPerPixel == 8 ? 256 * 4 : 0;
    // At 16 pixels and 8 bits this gives 40 + 1024 + (16 + 4) * 16 = 1384 bytes.
    EXPECT_EQ(entry.size, std::uint32_t(40 + palette + (colourRow + maskRow) * entry.height));
  }
  EXPECT_EQ(qsizetype(expectedOffset), ico.size());
  const std::set<std::pair<int, int>> expected = {{16, 8},  {16, 24}, {16, 32}, {32, 8}, {32, 24},
                                                  {32, 32}, {48, 8},  {48, 24}, {48, 32}};
  EXPECT_EQ(found, expected);
}

// Every image, as icoutils reads it back, shows the picture of the PNG of its size: exactly at
// 32 bits, with the same mask and colours at 24 bits, and with the same mask and close colours
// from the palette at 8 bits.
TEST(IconTest, EveryImageShowsThePicture) {
  const QString extracted = QDir::temp().filePath(QStringLiteral("vorlex-icon-test"));
  // A failed ASSERT leaves the folder behind, so images from an earlier run are cleared before
  // they could pass for new ones.
  QDir(extracted).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(extracted));
  const QString command = QStringLiteral("\"%1\" --extract --output=\"%2\" \"%3/vorlex.ico\"")
                              .arg(QStringLiteral(VORLEX_ICOTOOL), extracted, kIconDir);
  ASSERT_EQ(std::system(command.toLocal8Bit().constData()), 0);

  const std::vector<DirectoryEntry> entries = Directory(ReadIco());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const DirectoryEntry& entry = entries[i];
    // The tool numbers images from 1 in directory order; a first entry of 16 pixels at 8 bits
    // gives vorlex_1_16x16x8.png.
    const QString name = QStringLiteral("vorlex_%1_%2x%2x%3.png")
                             .arg(i + 1)
                             .arg(entry.width)
                             .arg(entry.bitsPerPixel);
    const QImage image =
        QImage(QDir(extracted).filePath(name)).convertToFormat(QImage::Format_ARGB32);
    const QImage png = Png(entry.width).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), png.size()) << name.toStdString();
    long colourError = 0;
    int opaquePixels = 0;
    for (int y = 0; y < png.height(); ++y) {
      for (int x = 0; x < png.width(); ++x) {
        const QRgb want = png.pixel(x, y);
        const QRgb got = image.pixel(x, y);
        if (entry.bitsPerPixel == 32) {
          ASSERT_EQ(got, want) << "size " << entry.width << " at " << x << "," << y;
          continue;
        }
        ASSERT_EQ(Opaque(got), Opaque(want)) << name.toStdString() << " at " << x << "," << y;
        // The colour under a transparent pixel is never seen, so it does not count as an error.
        if (!Opaque(want)) continue;
        ++opaquePixels;
        colourError += std::abs(qRed(got) - qRed(want)) + std::abs(qGreen(got) - qGreen(want)) +
                       std::abs(qBlue(got) - qBlue(want));
      }
    }
    if (entry.bitsPerPixel == 24) {
      EXPECT_EQ(colourError, 0) << entry.width;
    }
    if (entry.bitsPerPixel == 8) {
      // The error is the sum over three channels, averaged by integer division: 100 opaque pixels
      // pass with a total of 2999 and fail with 3000. The max avoids a division by zero.
      EXPECT_LT(colourError / std::max(1, opaquePixels), 30) << entry.width;
    }
  }
  QDir(extracted).removeRecursively();
}

}  // namespace
