/*
 * Shows a prepared report in a modal preview that draws one page at a time. ShowPage and SetZoom
 * clamp their input, store it and call Render. Render paints the current page into an image at the
 * zoomed scale and refreshes the navigation buttons and page label. Printing and PDF saving work
 * from the held pages, and the print dialog proposes the copies given at construction.
 */
#include "ui/ReportPreview.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/Prompter.h"
#include "render/ReportOutput.h"
#include "ui/GuardedSlot.h"

namespace ftf::ui {

namespace {
// Per-cent values offered in the zoom box; index 2 is 100, matching zoom_'s initial value.
constexpr double kZooms[] = {50, 75, 100, 125, 150, 200};
}

TReportPreview::TReportPreview(TPreparedReport report, int copies, QWidget* parent)
    : QDialog(parent), report_(std::move(report)), copies_(copies < 1 ? 1 : copies) {
    setWindowTitle(QStringLiteral("Просмотр: ") + QString::fromStdString(report_.Title));
    auto* bar = new QHBoxLayout;
    auto tool = [&](const QString& text, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(tip);
        bar->addWidget(b);
        return b;
    };
    first_ = tool(QStringLiteral("|<"), QStringLiteral("Первая страница"));
    prev_ = tool(QStringLiteral("<"), QStringLiteral("Предыдущая страница"));
    pageLabel_ = new QLabel(this);
    bar->addWidget(pageLabel_);
    next_ = tool(QStringLiteral(">"), QStringLiteral("Следующая страница"));
    last_ = tool(QStringLiteral(">|"), QStringLiteral("Последняя страница"));
    zoomBox_ = new QComboBox(this);
    for (double z : kZooms) zoomBox_->addItem(QString::number(z) + QStringLiteral(" %"), z);
    // Set before the connection below, so building the box triggers no zoom change.
    zoomBox_->setCurrentIndex(2);
    bar->addWidget(zoomBox_);
    bar->addStretch();
    auto* print = new QPushButton(QStringLiteral("Печать..."), this);
    auto* save = new QPushButton(QStringLiteral("Сохранить PDF..."), this);
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    bar->addWidget(print);
    bar->addWidget(save);
    bar->addWidget(close);

    // Created without a parent; setWidget makes the scroll area its owner.
    view_ = new QLabel;
    view_->setAlignment(Qt::AlignCenter);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(view_);
    scroll_->setWidgetResizable(true);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);
    // A page's width at 100 %, as tall as the screen leaves room for.
    QSize size(900, 1000);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);

    connect(first_, &QToolButton::clicked, this, GuardedSlot([this] { ShowPage(0); }));
    connect(prev_, &QToolButton::clicked, this, GuardedSlot([this] { ShowPage(page_ - 1); }));
    connect(next_, &QToolButton::clicked, this, GuardedSlot([this] { ShowPage(page_ + 1); }));
    connect(last_, &QToolButton::clicked, this, GuardedSlot([this] { ShowPage(PageCount() - 1); }));
    connect(zoomBox_, &QComboBox::currentIndexChanged, this,
            GuardedSlot([this](int i) { SetZoom(zoomBox_->itemData(i).toDouble()); }));
    connect(save, &QPushButton::clicked, this, GuardedSlot([this] { AskSavePdf(); }));
    connect(print, &QPushButton::clicked, this, GuardedSlot([this] { Print(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    Render();
}

void TReportPreview::ShowPage(int index) {
    // Example: with 5 pages, 7 becomes 4 and -1 becomes 0; with no pages the index stays 0.
    page_ = std::clamp(index, 0, std::max(0, PageCount() - 1));
    Render();
}

void TReportPreview::SetZoom(double percent) {
    // The box offers 50 to 200, but direct calls are held within 10 to 400.
    zoom_ = std::clamp(percent, 10.0, 400.0);
    Render();
}

void TReportPreview::Render() {
    // An empty report shows "Страница 0 из 0" with all navigation disabled.
    pageLabel_->setText(QStringLiteral("Страница %1 из %2").arg(PageCount() ? page_ + 1 : 0).arg(PageCount()));
    first_->setEnabled(page_ > 0);
    prev_->setEnabled(page_ > 0);
    next_->setEnabled(page_ + 1 < PageCount());
    last_->setEnabled(page_ + 1 < PageCount());
    if (PageCount() == 0) {
        view_->setPixmap(QPixmap());
        return;
    }
    const TPreparedPage& page = report_.Pages[static_cast<std::size_t>(page_)];
    // Tenths of a millimetre to screen pixels at 96 dpi and the zoom.
    const double scale = zoom_ / 100.0 * 96.0 / 254.0;
    // Each side is at least one pixel, so a zero-sized page still yields a valid image.
    QImage image(std::max(1, static_cast<int>(page.Width * scale)), std::max(1, static_cast<int>(page.Height * scale)),
                 QImage::Format_RGB32);
    // 3780 dots per metre is 96 dpi, matching the scale.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    // RGB32 images start with undefined content, so the page background is filled first.
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintReportPage(painter, page, scale);
    // The painter must finish before the image is turned into a pixmap.
    painter.end();
    view_->setPixmap(QPixmap::fromImage(image));
}

void TReportPreview::SaveAsPdf(const std::string& path) const { WriteReportPdf(report_, path); }

void TReportPreview::AskSavePdf() {
    FileDialogRequest request;
    request.title = "Сохранить отчет";
    request.filter = "Документ PDF (*.pdf)|*.pdf";
    request.defaultExt = "pdf";
    // Cancelling the save dialog writes nothing.
    request.fileName = report_.Title.empty() ? "report.pdf" : report_.Title + ".pdf";
    if (const auto path = CurrentPrompter().SaveFile(request)) SaveAsPdf(*path);
}

void TReportPreview::Print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(copies_);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The copy count is read back because the user may have changed it in the print dialog.
    PrintReport(report_, printer, printer.copyCount());
}

}  // namespace ftf::ui
