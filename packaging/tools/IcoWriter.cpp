/*
 * Turns images into the bytes of an icon file in two stages. Add checks and converts one image,
 * then builds its complete bitmap in memory: info header, a palette at 8 bits, colour rows and
 * mask rows. Bytes runs afterwards over the stored entries and puts the directory in front of
 * them, because a directory entry needs the size of its bitmap and the offset where it lands. One
 * opacity test decides both the mask bits and which pixels are blackened, so the two bitmaps
 * agree.
 */
#include "IcoWriter.h"

#include <QtEndian>
#include <cstdint>
#include <stdexcept>

namespace vorlex::packaging {

namespace {

constexpr int kDirectoryHeaderSize = 6;
constexpr int kDirectoryEntrySize = 16;
constexpr int kInfoHeaderSize = 40;
// Alpha 127 is hidden by the mask, 128 is shown.
constexpr int kOpaqueAlpha = 128;

// The format is little-endian, so the bytes are laid out explicitly and don't depend on the host's
// order.
void AppendU16(QByteArray& out, std::uint16_t value) {
  char bytes[2];
  qToLittleEndian(value, bytes);
  out.append(bytes, 2);
}

void AppendU32(QByteArray& out, std::uint32_t value) {
  char bytes[4];
  qToLittleEndian(value, bytes);
  out.append(bytes, 4);
}

// Bitmap rows are padded to a multiple of four bytes.
int RowBytes(int width, int bitsPerPixel) {
  // Rounds the bits up to whole 32-bit units: 48 pixels at 1 bit give 79 / 32 = 2 units, so 8
  // bytes, of which 6 hold pixels.
  return ((width * bitsPerPixel + 31) / 32) * 4;
}

bool IsOpaque(QRgb pixel) {
  return qAlpha(pixel) >= kOpaqueAlpha;
}

// The colours of the image without alpha: transparent pixels black, so that the screen shows
// through where the mask is set.
QImage OpaqueColours(const QImage& argb) {
  QImage rgb(argb.size(), QImage::Format_RGB32);
  for (int y = 0; y < argb.height(); ++y) {
    for (int x = 0; x < argb.width(); ++x) {
      const QRgb pixel = argb.pixel(x, y);
      rgb.setPixel(x, y, IsOpaque(pixel) ? qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)) : 0);
    }
  }
  return rgb;
}

void AppendInfoHeader(QByteArray& out, const QImage& image, int bitsPerPixel, int paletteSize) {
  // Covers both bitmaps but neither header nor palette: 16 x 16 at 24 bits is (48 + 4) * 16 = 832
  // bytes.
  const int imageBytes =
      (RowBytes(image.width(), bitsPerPixel) + RowBytes(image.width(), 1)) * image.height();
  AppendU32(out, kInfoHeaderSize);
  AppendU32(out, static_cast<std::uint32_t>(image.width()));
  AppendU32(out, static_cast<std::uint32_t>(image.height() * 2));  // colour bitmap and mask
  AppendU16(out, 1);                                               // planes
  AppendU16(out, static_cast<std::uint16_t>(bitsPerPixel));
  AppendU32(out, 0);  // uncompressed
  AppendU32(out, static_cast<std::uint32_t>(imageBytes));
  AppendU32(out, 0);
  AppendU32(out, 0);
  AppendU32(out, static_cast<std::uint32_t>(paletteSize));
  AppendU32(out, 0);
}

void AppendPalette(QByteArray& out, const QList<QRgb>& colours, int paletteSize) {
  // The colour table may be shorter than the palette. Black fills the rest, since the header
  // announces paletteSize entries and the pixel rows are expected right after them.
  for (int i = 0; i < paletteSize; ++i) {
    const QRgb colour = i < colours.size() ? colours[i] : 0;
    out.append(static_cast<char>(qBlue(colour)));
    out.append(static_cast<char>(qGreen(colour)));
    out.append(static_cast<char>(qRed(colour)));
    out.append('\0');
  }
}

// One row of the colour bitmap; `indexed` holds the palette indices for 8 bits per pixel.
QByteArray ColourRow(const QImage& argb, const QImage& indexed, int y, int bitsPerPixel) {
  QByteArray row;
  for (int x = 0; x < argb.width(); ++x) {
    if (bitsPerPixel == 8) {
      row.append(static_cast<char>(indexed.pixelIndex(x, y)));
      continue;
    }
    const QRgb pixel = argb.pixel(x, y);
    const bool keepAlpha = bitsPerPixel == 32;
    // At 32 bits a faint pixel keeps its colour, because its alpha is written too; at 24 bits a
    // hidden pixel becomes black.
    const bool visible = keepAlpha || IsOpaque(pixel);
    row.append(static_cast<char>(visible ? qBlue(pixel) : 0));
    row.append(static_cast<char>(visible ? qGreen(pixel) : 0));
    row.append(static_cast<char>(visible ? qRed(pixel) : 0));
    if (keepAlpha) row.append(static_cast<char>(qAlpha(pixel)));
  }
  row.append(QByteArray(RowBytes(argb.width(), bitsPerPixel) - row.size(), '\0'));
  return row;
}

// One row of the mask: a set bit lets the screen show through.
QByteArray MaskRow(const QImage& argb, int y) {
  QByteArray row(RowBytes(argb.width(), 1), '\0');
  for (int x = 0; x < argb.width(); ++x) {
    // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
    if (!IsOpaque(argb.pixel(x, y))) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
  }
  return row;
}

}  // namespace

void IcoWriter::Add(const QImage& image, int bitsPerPixel) {
  if (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32) {
    throw std::invalid_argument("icon images have 8, 24 or 32 bits per pixel");
  }
  if (image.isNull() || image.width() > 256 || image.height() > 256) {
    throw std::invalid_argument("icon images are 1 to 256 pixels wide and high");
  }
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  const int paletteSize = bitsPerPixel == 8 ? 256 : 0;
  QImage indexed;
  if (bitsPerPixel == 8) {
    // Hidden pixels are black before the reduction to a palette, so their unseen colours take no
    // places in it. At other depths `indexed` stays null and is not read.
    indexed = OpaqueColours(argb).convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
  }

  QByteArray bitmap;
  AppendInfoHeader(bitmap, argb, bitsPerPixel, paletteSize);
  if (bitsPerPixel == 8) AppendPalette(bitmap, indexed.colorTable(), paletteSize);
  // Rows go bottom-up: first the colour bitmap, then the mask.
  for (int y = argb.height() - 1; y >= 0; --y) bitmap += ColourRow(argb, indexed, y, bitsPerPixel);
  for (int y = argb.height() - 1; y >= 0; --y) bitmap += MaskRow(argb, y);

  entries_.push_back({argb.width(), argb.height(), bitsPerPixel, paletteSize, bitmap});
}

QByteArray IcoWriter::Bytes() const {
  QByteArray out;
  AppendU16(out, 0);  // reserved
  AppendU16(out, 1);  // icon
  AppendU16(out, static_cast<std::uint16_t>(entries_.size()));
  // The first bitmap follows the whole directory: with nine images it starts at 6 + 16 * 9 = 150.
  std::uint32_t offset = kDirectoryHeaderSize + kDirectoryEntrySize * entries_.size();
  for (const Entry& entry : entries_) {
    // 256 is written as 0, and so is a full 256-colour palette.
    out.append(static_cast<char>(entry.width & 0xFF));
    out.append(static_cast<char>(entry.height & 0xFF));
    out.append(static_cast<char>(entry.paletteSize & 0xFF));
    out.append('\0');
    AppendU16(out, 1);
    AppendU16(out, static_cast<std::uint16_t>(entry.bitsPerPixel));
    AppendU32(out, static_cast<std::uint32_t>(entry.bitmap.size()));
    AppendU32(out, offset);
    offset += static_cast<std::uint32_t>(entry.bitmap.size());
  }
  // Must keep the order of the loop above, which computed the offsets from it.
  for (const Entry& entry : entries_) out += entry.bitmap;
  return out;
}

}  // namespace vorlex::packaging
