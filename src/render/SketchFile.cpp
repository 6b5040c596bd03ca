/*
 * Writes a position's sketch to a PNG or SVG file, picking the format from the lowercased file
 * extension. Both formats paint through PaintSketch onto a painter over an in-memory device, then
 * pass the finished bytes to WriteFileSafely in one call. PaintSketch measures text at 96 dpi and
 * lets DrawPosition fit the position into the picture's rectangle on a white ground. The size is
 * checked before the GUI application is ensured and before any image is made.
 */
#include "render/SketchFile.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "common/Error.h"
#include "common/SafeFile.h"
#include "model/Sketch.h"
#include "render/QtCanvas.h"

namespace ftf {

namespace {

// Used for the text metrics, the PNG's stored density and the SVG resolution, so the three agree.
constexpr int kDpi = 96;
// A larger picture would only exhaust memory (4 bytes per pixel).
constexpr int kMaxSide = 20000;

// Returns the extension with its dot, lowercased, e.g. "Pic.PNG" gives ".png"; it is empty when
// there is no dot, or when the last dot lies before the last '/', as in "a.dir/file".
std::string LowerExtension(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot);
    // Casting to unsigned char keeps bytes of non-ASCII names valid for std::tolower.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

[[noreturn]] void FailWrite(const std::string& path) {
    throw FtfError("Не удалось записать файл эскиза \"" + path + "\"");
}

}  // namespace

void PaintSketch(QPainter& painter, const TftfConstruction& position, int width, int height, const TSizeFlags& flags) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Paints the white ground first, over the whole rectangle the position is fitted into.
    painter.fillRect(QRect(0, 0, width, height), Qt::white);
    TQtTextMetrics metrics(kDpi);
    TQtCanvas canvas(painter, metrics);
    std::int32_t shiftX = 0, shiftY = 0, left = 0, top = 0;
    DrawPosition(position, canvas, {0, 0, width, height}, flags, 1, shiftX, shiftY, left, top);
}

bool IsSketchFileName(const std::string& path) {
    const std::string ext = LowerExtension(path);
    return ext == ".svg" || ext == ".png";
}

void WriteSketchFile(const TftfConstruction& position, const std::string& path, int width,
                     int height, const TSizeFlags& flags) {
    // The size is checked before the format, so a bad size is reported even when the extension is
    // unknown too.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        throw FtfError("Размер эскиза должен быть от 1 до " + std::to_string(kMaxSide) +
                       " точек по каждой стороне");
    EnsureGuiApplication();
    const std::string ext = LowerExtension(path);
    if (ext == ".png") {
        QImage image(width, height, QImage::Format_ARGB32);
        // The PNG stores density per metre: 96 / 0.0254 ≈ 3779.5, rounded to 3780.
        const int dpm = static_cast<int>(std::lround(kDpi / 0.0254));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        {
            QPainter painter(&image);
            PaintSketch(painter, position, width, height, flags);
        }
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // Encoding into memory first means a failed encode throws before the file is touched.
        if (!image.save(&buffer, "PNG")) FailWrite(path);
        WriteFileSafely(path, std::string_view(buffer.data().constData(), buffer.data().size()));
        return;
    }
    if (ext == ".svg") {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        // The size and view box are equal, so one SVG unit is one pixel of the requested size.
        svg.setSize(QSize(width, height));
        svg.setViewBox(QRect(0, 0, width, height));
        svg.setResolution(kDpi);
        svg.setTitle(QString::fromStdString(position.PosNo));
        {
            QPainter painter(&svg);
            PaintSketch(painter, position, width, height, flags);
        }
        WriteFileSafely(path, std::string_view(buffer.data().constData(), buffer.data().size()));
        return;
    }
    throw FtfError("Неизвестный формат файла эскиза \"" + path + "\": ожидается .svg или .png");
}

}  // namespace ftf
