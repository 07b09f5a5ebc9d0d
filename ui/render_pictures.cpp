// Build-time tool: renders the SVG pictures of resources/ into raw
// premultiplied ARGB32 pixels (native byte order, rows top to bottom, no
// header) that the program embeds uncompressed: at start-up it then neither
// parses SVG nor decodes an image format, it only wraps the bytes.
// Usage: kivanor_render_pictures SOURCE_DIR OUTPUT_DIR
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

struct TPicture {
  const char* Name;
  int Width, Height;
};

// The sizes the windows show them at, at 96 dpi.
const TPicture kPictures[] = {{"scheme", 245, 218}, {"logo", 120, 120}, {"kivanor", 32, 32}};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE_DIR OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");  // fonts for the SVG texts, no display
  QGuiApplication app(argc, argv);
  const QDir source(QString::fromLocal8Bit(argv[1]));
  const QDir output(QString::fromLocal8Bit(argv[2]));
  QDir().mkpath(output.path());
  for (const TPicture& p : kPictures) {
    QSvgRenderer renderer(source.filePath(QLatin1String(p.Name) + ".svg"));
    if (!renderer.isValid()) {
      std::fprintf(stderr, "cannot read %s.svg\n", p.Name);
      return 1;
    }
    QImage image(p.Width, p.Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    QFile file(output.filePath(QLatin1String(p.Name) + ".argb"));
    const qsizetype bytes = qsizetype(image.bytesPerLine()) * image.height();
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(image.constBits()), bytes) != bytes) {
      std::fprintf(stderr, "cannot write %s.argb\n", p.Name);
      return 1;
    }
  }
  return 0;
}
