#pragma once
// Writes Windows icon files (.ico): a directory followed by one device-independent bitmap per
// image, each with its colour bitmap and its 1-bit transparency mask.

#include <QByteArray>
#include <QImage>
#include <vector>

namespace vorlex::packaging {

class IcoWriter {
 public:
  // Adds `image` (at most 256 x 256) at 8 (palette), 24 or 32 bits per pixel. Pixels at least
  // half opaque count as opaque in the mask; the 32-bit image also keeps the full alpha channel.
  // Throws std::invalid_argument for another depth or size.
  void Add(const QImage& image, int bitsPerPixel);

  // The whole icon file.
  QByteArray Bytes() const;

 private:
  struct Entry {
    int width;
    int height;
    int bitsPerPixel;
    int paletteSize;
    QByteArray bitmap;
  };

  std::vector<Entry> entries_;
};

}  // namespace vorlex::packaging
