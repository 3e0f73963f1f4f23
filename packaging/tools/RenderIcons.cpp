// Renders the program icon from its drawing: PNG files at 16, 32 and 48 pixels and a Windows
// icon file holding each of those sizes at 8, 24 and 32 bits per pixel.
//
// Usage: vorlex-render-icons DRAWING.svg OUTPUT_FOLDER

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <cstdio>
#include <exception>

#include "IcoWriter.h"

namespace {

// Each size and depth must be one that IcoWriter::Add accepts, otherwise it throws and no icon
// file is written.
constexpr int kSizes[] = {16, 32, 48};
constexpr int kDepths[] = {8, 24, 32};

QImage Render(QSvgRenderer& drawing, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined contents, so it is cleared before the drawing is blended onto it.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  drawing.render(&painter);
  // The painter must let go of the image before it is converted.
  painter.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A failed write returns -1 and a short one a smaller count, so both compare unequal and report
  // failure.
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int Run(const QString& drawingPath, const QString& outputFolder) {
  QSvgRenderer drawing(drawingPath);
  if (!drawing.isValid()) {
    std::fprintf(stderr, "cannot read the drawing %s\n", qPrintable(drawingPath));
    return 1;
  }
  vorlex::packaging::IcoWriter ico;
  for (int size : kSizes) {
    const QImage image = Render(drawing, size);
    const QString pngPath = QStringLiteral("%1/vorlex-%2.png").arg(outputFolder).arg(size);
    if (!image.save(pngPath, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(pngPath));
      return 1;
    }
    // Adds nine images in all, grouped by size. The PNG files are saved along the way, so a later
    // failure leaves the earlier ones in the folder.
    for (int depth : kDepths) ico.Add(image, depth);
  }
  const QString icoPath = outputFolder + QStringLiteral("/vorlex.ico");
  if (!WriteFile(icoPath, ico.Bytes())) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(icoPath));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: vorlex-render-icons DRAWING.svg OUTPUT_FOLDER\n", stderr);
    // Exit code 2 means wrong usage; 1 means that reading, rendering or writing failed.
    return 2;
  }
  try {
    return Run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vorlex-render-icons: %s\n", e.what());
    return 1;
  }
}
