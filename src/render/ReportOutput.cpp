/*
 * Paints prepared report pages through a QPainter and sends them to a PDF file or a printer.
 * Layout measures text at 254 dots per inch, so one unit is a tenth of a millimetre.
 * PaintReportPage scales the painter from those units to device pixels and shrinks each font by
 * the ratio of the layout resolution to the device's. It measures through ShrunkFontMetrics, which
 * undoes the shrink, so the canvas sees the sizes the layout used. WriteReportPdf and PrintReport
 * size the device from the first page only and call PaintReportPage once per sheet on one painter.
 */
#include "render/ReportOutput.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "common/Error.h"
#include "common/SafeFile.h"
#include "render/QtCanvas.h"

namespace ftf {

namespace {

// Output scales divide the device resolution by this, e.g. the 600 dpi PDF writer gives 600 / 254
// ≈ 2.36 device pixels per page unit.
constexpr int kLayoutDpi = 254;  // one dot a tenth of a millimetre

// The canvas draws with fonts shrunk by `factor` so that on a painter scaled to page units they
// come out at their size; measuring undoes the shrinking, so boxes stay as laid out.
class ShrunkFontMetrics : public ITextMetrics {
public:
    // Holds a reference, so `inner` must outlive this object; PaintReportPage passes the static
    // from ReportTextMetrics.
    ShrunkFontMetrics(const ITextMetrics& inner, double factor) : inner_(inner), factor_(factor) {}
    TSize TextExtent(const TFontSpec& font, std::string_view text) const override {
        TFontSpec f = font;
        // The canvas font was multiplied by the same factor in PaintReportPage, so this division
        // restores the laid-out size before measuring at layout resolution.
        f.PointSize /= factor_;
        return inner_.TextExtent(f, text);
    }

private:
    const ITextMetrics& inner_;
    double factor_;
};

// TRect keeps edges and QRectF keeps origin plus size, so the width and height are converted here.
QRectF ToQRect(const TRect& r) { return QRectF(r.Left, r.Top, r.Width(), r.Height()); }

void PaintPicture(QPainter& painter, const TPreparedPicture& p) {
    if (!p.Bytes) return;
    QImage image;
    // The byte count is narrowed to int for Qt.
    if (!image.loadFromData(reinterpret_cast<const uchar*>(p.Bytes->data()), static_cast<int>(p.Bytes->size())))
        return;  // not a picture Qt reads: the place stays empty, as an absent logo does
    QRectF target = ToQRect(p.Box);
    // k is the smaller of the two ratios, so the whole image fits and is centred on the spare
    // axis; e.g. a 400×200 box and a 100×100 image give k = 2, a 200×200 image and a left offset
    // of 100.
    if (p.KeepAspect && image.width() > 0 && image.height() > 0) {
        const double k = std::min(target.width() / image.width(), target.height() / image.height());
        const QSizeF size(image.width() * k, image.height() * k);
        target = QRectF(target.left() + (target.width() - size.width()) / 2,
                        target.top() + (target.height() - size.height()) / 2, size.width(), size.height());
    }
    painter.drawImage(target, image);
}

}  // namespace

// A function-local static, built once on the first call and shared by layout and painting.
const ITextMetrics& ReportTextMetrics() {
    static const TQtTextMetrics metrics(kLayoutDpi);
    return metrics;
}

void PaintReportPage(QPainter& painter, const TPreparedPage& page, double scale) {
    // The save/restore pair brackets the scale and hints; the output functions paint many pages on
    // one painter, and without it the scales would multiply page after page.
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Filled in page units, because the scale is already applied.
    painter.fillRect(QRectF(0, 0, page.Width, page.Height), Qt::white);
    // Without a device, or with a non-positive resolution, 96 dpi is assumed.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    // E.g. a 600 dpi printer gives 254 / 600 ≈ 0.42: a 10 pt font is set at about 4.2 pt, and the
    // 2.36 scale brings it back to 10 pt on paper.
    const double shrink = static_cast<double>(kLayoutDpi) / (dpi > 0 ? dpi : 96);
    const ShrunkFontMetrics metrics(ReportTextMetrics(), shrink);
    TQtCanvas canvas(painter, metrics);
    // Each font passes through here so painted sizes carry the shrink that ShrunkFontMetrics then
    // undoes when measuring.
    auto setFont = [&](const TFontSpec& f) {
        canvas.Font() = f;
        canvas.Font().PointSize = f.PointSize * shrink;
    };
    for (const TPreparedItem& item : page.Items) {
        // Top-left alignment with no brush matches the prepared lines, whose points are the top
        // left corners of their text.
        if (auto* t = std::get_if<TPreparedText>(&item)) {
            setFont(t->Font);
            canvas.SetFontColor(t->Color);
            canvas.SetBrush(std::nullopt);
            canvas.SetTextAlign(TTextAlign::TopLeft);
            for (const auto& line : t->Lines) canvas.TextOut(line.At, line.Text);
        } else if (auto* l = std::get_if<TPreparedLine>(&item)) {
            // Lines and fills go straight to the painter; the pen width is in page units, and the
            // square cap extends each end by half the width so frame sides meet at the corners.
            QPen pen(QColor(l->Color.R, l->Color.G, l->Color.B));
            pen.setWidthF(l->Width);
            pen.setCapStyle(Qt::SquareCap);
            painter.setPen(pen);
            painter.drawLine(QPointF(l->A.x, l->A.y), QPointF(l->B.x, l->B.y));
        } else if (auto* f = std::get_if<TPreparedFill>(&item)) {
            painter.fillRect(ToQRect(f->Box), QColor(f->Color.R, f->Color.G, f->Color.B));
        } else if (auto* p = std::get_if<TPreparedPicture>(&item)) {
            PaintPicture(painter, *p);
        } else if (auto* d = std::get_if<TPreparedDrawing>(&item)) {
            // Clips to the drawing's box widened by 20 units (2 mm) on each side, and restores
            // before the next item so the clip affects only this drawing.
            painter.save();
            painter.setClipRect(ToQRect(d->Box).adjusted(-20, -20, 20, 20));
            // Every primitive carries its own pen, brush, font and alignment, so all of them are
            // set each time rather than carried over.
            for (const TDrawnPrimitive& prim : d->Drawn) {
                canvas.SetPenWidth(prim.PenWidth);
                canvas.SetPenColor(prim.PenColor);
                canvas.SetBrush(prim.Brush);
                setFont(prim.Font);
                canvas.SetFontColor(prim.FontColor);
                canvas.SetTextAlign(prim.Align);
                switch (prim.What) {
                case TDrawnPrimitive::Kind::Line: canvas.Line(prim.A, prim.B); break;
                case TDrawnPrimitive::Kind::Arc: canvas.Arc(prim.A, prim.B, prim.Start, prim.End); break;
                case TDrawnPrimitive::Kind::Text: canvas.TextOut(prim.A, prim.Text, prim.Angle); break;
                }
            }
            painter.restore();
        }
    }
    painter.restore();
}

void WriteReportPdf(const TPreparedReport& report, const std::string& path) {
    // The check comes before any buffer or writer exists, so an empty report leaves no file
    // behind.
    if (report.Pages.empty()) throw FtfError("В отчёте нет ни одной страницы");
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(QString::fromStdString(report.Title));
        writer.setCreator(QStringLiteral("Фенторн"));
        writer.setResolution(600);
        const TPreparedPage& first = report.Pages.front();
        // Page units are tenths of a millimetre, so 2100 × 2970 becomes a 210 × 297 mm page; later
        // pages of another size still paint on this one.
        writer.setPageSize(QPageSize(QSizeF(first.Width / 10.0, first.Height / 10.0), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer)) throw FtfError("Не удалось начать документ PDF");
        // The scale comes from the writer's actual resolution rather than the requested 600.
        const double scale = writer.resolution() / static_cast<double>(kLayoutDpi);
        for (std::size_t i = 0; i < report.Pages.size(); ++i) {
            // Every page after the first needs its own sheet; the writer already holds the first
            // one.
            if (i > 0) writer.newPage();
            PaintReportPage(painter, report.Pages[i], scale);
        }
        painter.end();
    }
    WriteFileSafely(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void PrintReport(const TPreparedReport& report, QPrinter& printer, int copies) {
    // Unlike the PDF output, an empty report is silently skipped here.
    if (report.Pages.empty()) return;
    if (copies < 1) copies = 1;
    const TPreparedPage& first = report.Pages.front();
    // A full page with zero margins puts the painter's origin at the paper corner, where the page
    // coordinates start.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QSizeF(first.Width / 10.0, first.Height / 10.0), QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    printer.setDocName(QString::fromStdString(report.Title));
    printer.setCollateCopies(false);
    // A file holds copies only as repeated pages; a printer repeats them itself.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    const int repeats = toFile ? copies : 1;
    printer.setCopyCount(toFile ? 1 : copies);
    QPainter painter;
    if (!painter.begin(&printer)) throw FtfError("Не удалось начать печать на принтере «" + printer.printerName().toStdString() + "»");
    const double scale = printer.resolution() / static_cast<double>(kLayoutDpi);
    bool firstSheet = true;
    for (const TPreparedPage& page : report.Pages)
        for (int c = 0; c < repeats; ++c) {
            // Every sheet but the first starts a new page, whether it is the next page or another
            // copy.
            if (!firstSheet) printer.newPage();
            firstSheet = false;
            PaintReportPage(painter, page, scale);
        }
    painter.end();
}

}  // namespace ftf
