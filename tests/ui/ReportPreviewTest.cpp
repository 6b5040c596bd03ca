// The report preview: page navigation stays within the report, zoom scales the shown page, and
// saving writes the PDF of every page.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>
#include <filesystem>

#include "UiFixture.h"
#include "ui/ReportPreview.h"

namespace ftf::test {
namespace {

TPreparedReport ThreePages() {
    TPreparedReport r;
    r.Title = "Проба";
    for (int i = 1; i <= 3; ++i) {
        TPreparedPage page;
        TPreparedText text;
        text.Lines.push_back({{200, 200}, "Страница " + std::to_string(i)});
        page.Items.emplace_back(text);
        r.Pages.push_back(std::move(page));
    }
    return r;
}

TEST(ReportPreview, NavigatesZoomsAndSaves) {
    EnsureApplication();
    ui::TReportPreview preview(ThreePages());
    EXPECT_EQ(preview.PageCount(), 3);
    EXPECT_EQ(preview.PageIndex(), 0);
    preview.ShowPage(5);
    EXPECT_EQ(preview.PageIndex(), 2);
    preview.ShowPage(-1);
    EXPECT_EQ(preview.PageIndex(), 0);

    auto shownWidth = [&] {
        const QLabel* view = nullptr;
        for (const QLabel* l : preview.findChildren<QLabel*>())
            if (!l->pixmap().isNull()) view = l;
        return view ? view->pixmap().width() : 0;
    };
    // A4 is 210 mm: 794 pixels at 96 dpi.
    EXPECT_NEAR(shownWidth(), 794, 1);
    preview.SetZoom(50);
    EXPECT_NEAR(shownWidth(), 397, 1);

    const std::string pdf = (std::filesystem::temp_directory_path() / "ftf-preview-test.pdf").string();
    preview.SaveAsPdf(pdf);
    EXPECT_GT(std::filesystem::file_size(pdf), 500u);
    std::filesystem::remove(pdf);
}

}  // namespace
}  // namespace ftf::test
