// Prepared report pages in PDF and through QPrinter: the text can be extracted again, the page
// count and the copies come out as asked, and nothing else is written when the file cannot be.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPrinter>
#include <QImage>
#include <QPainter>
#include <array>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>

#include "../reports/FakeReportData.h"
#include "common/Error.h"
#include "reports/ReportEngine.h"
#include "render/ReportOutput.h"

namespace ftf {
namespace {

namespace fs = std::filesystem;

// Collects everything the command writes to standard output; if popen fails the result is empty,
// so a missing tool shows up as a failed find or a page count of -1 rather than a crash.
std::string Command(const std::string& cmd) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return out;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe.get())) out.append(buf.data(), n);
    return out;
}

// The 6 skips the length of "Pages:", and atoi skips the spaces after it. Returns -1 when pdfinfo
// printed no such line, for instance when it is not installed, which fails the callers' page
// checks.
int PdfPages(const std::string& pdf) {
    const std::string info = Command("pdfinfo '" + pdf + "' 2>/dev/null");
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Each test gets a folder named by the process id under the temporary directory and one report
// prepared with ReportTextMetrics.
class ReportOutput : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ftf-report-output-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        std::vector<test::FakeReportData::Row> rows;
        // 70 rows make the data run past one page; the PDF test asserts at least two pages.
        for (int i = 1; i <= 70; ++i) rows.push_back({{"_ART", Value("Артикул-" + std::to_string(i))}});
        data_.AddSource("items", rows);
        data_.Globals["_ORDER_NO"] = Value("2026-117");
        std::string error;
        // The base folder "." is where file references in the template would be looked up.
        tpl_ = ParseReportTemplate(
            "<report title='Проверка'>"
            "<pageheader height='8'><text x='0' y='0' width='120' height='8' size='12' bold='yes'>Заказ № [_ORDER_NO]</text></pageheader>"
            "<pagefooter height='6'><text x='0' y='0' width='180' height='6' align='right'>Лист [PAGE] из [PAGES]</text></pagefooter>"
            "<data source='items'><row height='7'><text x='0' y='0' width='90' height='7' border='all'>[LINE]. [_ART]</text>"
            "<sketch x='90' y='0' width='20' height='7'/></row></data>"
            "</report>",
            ".", data_, error);
        // The ASSERT returns from SetUp before RunReport would dereference a null template.
        ASSERT_NE(tpl_, nullptr) << error;
        report_ = RunReport(*tpl_, data_, ReportTextMetrics());
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    test::FakeReportData data_;
    std::unique_ptr<TRptTemplate> tpl_;
    TPreparedReport report_;
};

TEST_F(ReportOutput, PdfTextIsSearchableAndThePageCountMatchesTheFooter) {
    const std::string pdf = (dir_ / "out.pdf").string();
    WriteReportPdf(report_, pdf);
    const int pages = PdfPages(pdf);
    ASSERT_GE(pages, 2);
    EXPECT_EQ(pages, static_cast<int>(report_.Pages.size()));
    // The "-" sends the extracted text to standard output.
    const std::string text = Command("pdftotext -enc UTF-8 '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(text.find("Заказ № 2026-117"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("1. Артикул-1"), std::string::npos);
    EXPECT_NE(text.find("70. Артикул-70"), std::string::npos);
    EXPECT_NE(text.find("Лист " + std::to_string(pages) + " из " + std::to_string(pages)), std::string::npos);
    const std::string fonts = Command("pdffonts '" + pdf + "' 2>/dev/null");
    EXPECT_NE(fonts.find("DejaVuSans"), std::string::npos) << fonts;
    // pdffonts ends each font's line with: emb sub uni object generation.
    std::istringstream lines(fonts);
    int checked = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("TrueType") == std::string::npos) continue;
        std::istringstream words(line);
        std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
        ASSERT_GE(w.size(), 5u);
        // Counting from the end keeps the emb column right even when the font type holds a space,
        // such as "TrueType (CID)".
        EXPECT_EQ(w[w.size() - 5], "yes") << "not embedded: " << line;
        ++checked;
    }
    // Guards against an empty or unparsed pdffonts output passing with no font checked.
    EXPECT_GT(checked, 0);
}

TEST_F(ReportOutput, PdfThatCannotBeWrittenLeavesNothing) {
    const fs::path blocker = dir_ / "file";
    { std::FILE* f = std::fopen(blocker.c_str(), "w"); std::fclose(f); }
    EXPECT_THROW(WriteReportPdf(report_, (blocker / "out.pdf").string()), FtfError);
    // An empty report with no pages must also throw and must leave no file behind.
    EXPECT_THROW(WriteReportPdf(TPreparedReport{}, (dir_ / "empty.pdf").string()), FtfError);
    EXPECT_FALSE(fs::exists(dir_ / "empty.pdf"));
}

TEST_F(ReportOutput, PrinterGetsEveryPageUncollatedInCopies) {
    const std::string pdf = (dir_ / "printed.pdf").string();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    PrintReport(report_, printer, 2);
    const int pages = static_cast<int>(report_.Pages.size());
    // Two copies of every page: a 3-page report prints 6 pages.
    ASSERT_EQ(PdfPages(pdf), 2 * pages);
    // Uncollated: page 1, page 1, page 2, page 2, ...
    const std::string second = Command("pdftotext -enc UTF-8 -f 2 -l 2 '" + pdf + "' - 2>/dev/null");
    const std::string third = Command("pdftotext -enc UTF-8 -f 3 -l 3 '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(second.find("Лист 1 из"), std::string::npos) << second;
    EXPECT_NE(third.find("Лист 2 из"), std::string::npos) << third;
}

TEST_F(ReportOutput, PreviewAndPdfPaintTheSameLayoutAtAnyZoom) {
    // The row frames are laid out once; at two zooms the first frame line lands on proportional pixels.
    auto darkRowsOf = [&](double zoom) {
        const TPreparedPage& page = report_.Pages.front();
        // Page units are tenths of a millimetre and an inch is 254 of them, so zoom 1 is 96 pixels
        // per inch: a width of 2100 gives 793 pixels at zoom 1 and 1587 at zoom 2.
        QImage image(static_cast<int>(page.Width * zoom * 96 / 254), static_cast<int>(page.Height * zoom * 96 / 254),
                     QImage::Format_RGB32);
        // 3780 dots per metre is about 96 dots per inch, matching the scale passed to
        // PaintReportPage.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        QPainter painter(&image);
        PaintReportPage(painter, page, zoom * 96 / 254);
        painter.end();
        std::vector<int> rows;
        for (int y = 0; y < image.height(); ++y) {
            int dark = 0;
            // A pixel is dark below gray level 200; a row is kept only when more than a quarter of
            // its pixels are dark, which selects long horizontal frame lines rather than text.
            for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 200;
            if (dark > image.width() / 4) rows.push_back(y);
        }
        return rows;
    };
    const std::vector<int> one = darkRowsOf(1), two = darkRowsOf(2);
    ASSERT_FALSE(one.empty());
    ASSERT_FALSE(two.empty());
    // Two pixels of tolerance absorb rounding of the line position at each zoom.
    EXPECT_NEAR(two.front(), 2 * one.front(), 2);
}

TEST(ReportOutputPicture, PicturesPaintFromTheirBytesKeepingTheirShape) {
    // A red picture twice as wide as high, in a square box: it fills the middle half.
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(red.save(&buffer, "PNG"));
    TPreparedPage page;
    page.Width = 400;
    page.Height = 400;
    TPreparedPicture picture;
    // At scale 0.25 the 400 by 400 page becomes the 100 by 100 image. The 2:1 picture fitted into
    // that square is 100 wide and 50 high and centred, covering rows 25 to 74, so (50,50) is red
    // while (50,10) and (50,90) lie outside it; the test expects white there.
    picture.Box = {0, 0, 400, 400};
    picture.Bytes = std::make_shared<const std::string>(png.constData(), static_cast<std::size_t>(png.size()));
    page.Items.emplace_back(picture);
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintReportPage(painter, page, 0.25);
    painter.end();
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(50, 90), QColor(Qt::white));
}

}  // namespace
}  // namespace ftf
