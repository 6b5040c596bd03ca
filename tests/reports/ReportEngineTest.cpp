// The band engine on small templates: page breaks, repeated headers, keep-together, stretching,
// aggregates per master record, conditions, page numbers, the sketch and failures that stop a run.
// Every character is 1 mm wide and every line 4 mm high.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/Error.h"
#include "reports/ReportEngine.h"
#include "FakeReportData.h"

namespace ftf {
namespace {

using test::FakeReportData;
using Row = FakeReportData::Row;

// Arguments are in tenths of a millimetre: 10 per character and 40 per line. All layout
// coordinates below use the same unit, e.g. 2970 for the page height.
const TFixedTextMetrics kMetrics(10, 40);

// Wraps the body in a report with 10 mm margins on every side; a template that fails to parse
// throws runtime_error carrying the parser's message, which fails the calling test.
TPreparedReport Lay(const std::string& body, FakeReportData& data, const std::string& reportAttrs = "") {
    std::string error;
    auto t = ParseReportTemplate("<report margins='10 10 10 10' " + reportAttrs + ">" + body + "</report>", ".", data, error);
    if (!t) throw std::runtime_error(error);
    return RunReport(*t, data, kMetrics);
}

// The text lines of a page, top to bottom as laid out.
std::vector<std::string> Texts(const TPreparedPage& page) {
    // Only text items count; frame lines, drawings and pictures are skipped, and items keep their
    // order on the page.
    std::vector<std::string> out;
    for (const auto& item : page.Items)
        if (auto* t = std::get_if<TPreparedText>(&item))
            for (const auto& l : t->Lines) out.push_back(l.Text);
    return out;
}

// Returns the first line whose text matches exactly, or null; callers that use ->At directly rely
// on the line being there.
const TPreparedText::Line* FindLine(const TPreparedPage& page, const std::string& text) {
    for (const auto& item : page.Items)
        if (auto* t = std::get_if<TPreparedText>(&item))
            for (const auto& l : t->Lines)
                if (l.Text == text) return &l;
    return nullptr;
}

// Numbers run from `from` to from+n-1: ("_ITEM", 10, 101) gives 101 to 110.
std::vector<Row> Numbered(const char* var, int n, int from = 1) {
    std::vector<Row> rows;
    for (int i = from; i < from + n; ++i) rows.push_back({{var, Value(i)}});
    return rows;
}

TEST(ReportEngine, BreaksPagesRepeatsHeadersAndNumbersPages) {
    FakeReportData d;
    d.AddSource("rows", Numbered("_N", 60));
    // Body: 297 - 10 - 10 - 10 (footer) = 267 mm: a 10 mm header and 25 rows of 10 mm per page.
    const TPreparedReport r = Lay(
        "<pagefooter height='10'><text x='0' y='0' width='100' height='10'>Страница [PAGE] из [PAGES]</text></pagefooter>"
        "<data source='rows'>"
        "<header height='10' repeat='yes'><text x='0' y='0' width='50' height='10'>Шапка</text></header>"
        "<row height='10'><text x='0' y='0' width='50' height='10'>Строка [_N]</text></row>"
        "<footer height='10'><text x='0' y='0' width='50' height='10'>Конец</text></footer>"
        "</data>",
        d);
    // 60 rows at 25 per page: 25, 25 and 10 rows, with the data footer on the third page.
    ASSERT_EQ(r.Pages.size(), 3u);
    const std::vector<std::string> first = Texts(r.Pages[0]), second = Texts(r.Pages[1]), third = Texts(r.Pages[2]);
    EXPECT_EQ(first.front(), "Шапка");
    // The header is at index 0, so rows 1 to 25 take indices 1 to 25.
    EXPECT_EQ(first[25], "Строка 25");
    EXPECT_EQ(first.back(), "Страница 1 из 3");
    EXPECT_EQ(second.front(), "Шапка");
    EXPECT_EQ(second[1], "Строка 26");
    EXPECT_EQ(third.front(), "Шапка");
    EXPECT_EQ(third[third.size() - 2], "Конец");
    EXPECT_EQ(third.back(), "Страница 3 из 3");
    // The repeated header sits at the body's top, the first row right under it.
    EXPECT_EQ(FindLine(r.Pages[1], "Шапка")->At.y, 100 + 5);
    EXPECT_EQ(FindLine(r.Pages[1], "Строка 26")->At.y, 200 + 5);
    // The footer's top is the page height less the 100 margin and its own 100 height.
    EXPECT_EQ(FindLine(r.Pages[2], "Страница 3 из 3")->At.y, 2970 - 100 - 100 + 5);
}

TEST(ReportEngine, KeepsARecordWithItsDetailsTogether) {
    struct Case {
        const char* keep;
        std::size_t pageOfSecond;
        std::size_t itemsOfSecondOnFirstPage;
    };
    // The first position with its 20 items takes 210 of 277 mm; the second needs 110 mm.
    for (const Case c : {Case{"yes", 1, 0}, Case{"no", 0, 5}}) {
        FakeReportData d;
        d.AddSource("pos", {{{"_POS", Value("Поз 1")}}, {{"_POS", Value("Поз 2")}}});
        d.AddNested("items", "pos", {Numbered("_ITEM", 20), Numbered("_ITEM", 10, 101)});
        const TPreparedReport r = Lay(
            std::string("<data source='pos'><row height='10' keeptogether='") + c.keep +
                "'><text x='0' y='0' width='50' height='10'>[_POS]</text></row>"
                "<data source='items'><row height='10'><text x='0' y='0' width='50' height='10'>[_ITEM]</text></row></data>"
                "</data>",
            d);
        ASSERT_EQ(r.Pages.size(), 2u) << c.keep;
        EXPECT_NE(FindLine(r.Pages[c.pageOfSecond], "Поз 2"), nullptr) << c.keep;
        std::size_t secondItems = 0;
        // Only the second position's items have three characters starting with '1'; items 1 to 20
        // have at most two, and the headings are longer in UTF-8.
        for (const std::string& s : Texts(r.Pages[0])) secondItems += s.size() == 3 && s[0] == '1';
        EXPECT_EQ(secondItems, c.itemsOfSecondOnFirstPage) << c.keep;
    }
}

TEST(ReportEngine, BandsKeptWithTheNextOneMoveTogether) {
    // 12 mm are left under the 265 mm band: position and sash headings (10 mm) fit, not with the
    // first item under them. A chain of kept bands goes over as a whole.
    for (const char* keep : {"yes", "no"}) {
        FakeReportData d;
        d.AddSource("pos", {{{"_POS", Value("Поз 1")}}});
        d.AddNested("sets", "pos", {{{{"_SET", Value("Створка 1")}}}});
        d.AddNested("items", "sets", {{{{"_ITEM", Value("Петля")}}}});
        const TPreparedReport r = Lay(
            std::string("<band height='265'/>"
                        "<data source='pos'><row height='5' keepwithnext='") + keep +
                "'><text x='0' y='0' width='50' height='5'>[_POS]</text></row>"
                "<data source='sets'><row height='5' keepwithnext='yes'><text x='0' y='0' width='50' height='5'>[_SET]</text></row>"
                "<data source='items'><row height='5'><text x='0' y='0' width='50' height='5'>[_ITEM]</text></row></data>"
                "</data></data>",
            d);
        ASSERT_EQ(r.Pages.size(), 2u) << keep;
        EXPECT_NE(FindLine(r.Pages[std::string(keep) == "yes" ? 1 : 0], "Поз 1"), nullptr) << keep;
        EXPECT_NE(FindLine(r.Pages[1], "Створка 1"), nullptr) << keep;
        EXPECT_NE(FindLine(r.Pages[1], "Петля"), nullptr) << keep;
    }
}

TEST(ReportEngine, StretchingTextGrowsItsBandAndTheCellsBesideIt) {
    FakeReportData d;
    d.Globals["_NOTE"] = Value("Ручка на высоте 1050 мм от низа створки, петли скрытые");
    const TPreparedReport r = Lay(
        "<band height='6'>"
        "<text x='0' y='0' width='20' height='6' border='all' stretch='yes'>[_NOTE]</text>"
        "<text x='20' y='0' width='10' height='6' border='all' valign='bottom'>шт.</text>"
        "</band>"
        "<band height='5'><text x='0' y='0' width='20' height='5'>Ниже</text></band>",
        d);
    ASSERT_EQ(r.Pages.size(), 1u);
    // 19 characters fit inside the padding.
    EXPECT_EQ(Texts(r.Pages[0]), (std::vector<std::string>{"Ручка на высоте", "1050 мм от низа", "створки, петли", "скрытые", "шт.", "Ниже"}));
    // Four lines of 4 mm and the padding: the band is 17 mm high, the next one starts there.
    EXPECT_EQ(FindLine(r.Pages[0], "Ниже")->At.y, 100 + 170 + 5);
    // The neighbouring cell reached the band's bottom, so it grew too: its text sits at the new bottom.
    EXPECT_EQ(FindLine(r.Pages[0], "шт.")->At.y, 100 + 170 - 5 - 40);
    int bottoms = 0;
    for (const auto& item : r.Pages[0].Items)
        if (auto* l = std::get_if<TPreparedLine>(&item)) bottoms += l->A.y == 270 && l->B.y == 270;
    EXPECT_EQ(bottoms, 2);
}

TEST(ReportEngine, ABandTallerThanAPageGoesOnOverTheNextPagesWithoutLosingALine) {
    FakeReportData d;
    std::string note;
    for (int i = 1; i <= 150; ++i) note += "Строка " + std::to_string(i) + "\r\n";
    d.Globals["_NOTE"] = Value(note);
    // 277 mm of body hold 69 lines of 4 mm under the padding: 150 lines take three pages.
    const TPreparedReport r = Lay(
        "<band height='6'><text x='0' y='0' width='60' height='6' border='all' stretch='yes'>[_NOTE]</text></band>"
        "<band height='5'><text x='0' y='0' width='20' height='5'>Ниже</text></band>",
        d);
    ASSERT_EQ(r.Pages.size(), 3u);
    std::vector<std::string> all;
    for (const TPreparedPage& page : r.Pages) {
        for (const std::string& s : Texts(page)) all.push_back(s);
        for (const auto& item : page.Items) {
            if (auto* t = std::get_if<TPreparedText>(&item))
                for (const auto& l : t->Lines) {
                    EXPECT_GE(l.At.y, 100) << l.Text;
                    EXPECT_LE(l.At.y + 40, 2970 - 100) << l.Text;
                }
            // The frame goes on with its text: no rule runs off the page.
            if (auto* l = std::get_if<TPreparedLine>(&item)) {
                EXPECT_GE(std::min(l->A.y, l->B.y), 100);
                EXPECT_LE(std::max(l->A.y, l->B.y), 2970 - 100);
            }
        }
    }
    // 150 note lines plus "Ниже", collected across pages in order.
    ASSERT_EQ(all.size(), 151u);
    for (int i = 1; i <= 150; ++i) EXPECT_EQ(all[i - 1], "Строка " + std::to_string(i));
    EXPECT_EQ(all.back(), "Ниже");
    EXPECT_EQ(FindLine(r.Pages[0], "Строка 69")->At.y, 100 + 5 + 68 * 40);
    // On a continuation page the text starts at the body's top with no padding: another 69 lines,
    // leaving 12 for page 3.
    EXPECT_EQ(FindLine(r.Pages[1], "Строка 70")->At.y, 100);
    // The band below starts under the frame's bottom on the last page.
    EXPECT_GT(FindLine(r.Pages[2], "Ниже")->At.y, FindLine(r.Pages[2], "Строка 150")->At.y + 40);
}

TEST(ReportEngine, BreakTextLinesKeepsLineEndsAndCutsLongWords) {
    const TFontSpec font;
    // A width of 80 holds 8 characters, so "один два" fits and "три" wraps.
    EXPECT_EQ(BreakTextLines(kMetrics, font, "один два три", 80, true), (std::vector<std::string>{"один два", "три"}));
    // A width of 40 holds 4 characters; a longer word is cut into 4-character pieces.
    EXPECT_EQ(BreakTextLines(kMetrics, font, "Подоконник", 40, true), (std::vector<std::string>{"Подо", "конн", "ик"}));
    // CRLF ends a line, and a trailing line end adds no empty line.
    EXPECT_EQ(BreakTextLines(kMetrics, font, "а\r\nб\r\n", 80, true), (std::vector<std::string>{"а", "б"}));
    // With wrapping off, the text stays on one line however wide it is.
    EXPECT_EQ(BreakTextLines(kMetrics, font, "без переноса строк", 40, false), (std::vector<std::string>{"без переноса строк"}));
    EXPECT_TRUE(BreakTextLines(kMetrics, font, "", 40, true).empty());
}

TEST(ReportEngine, AggregatesResetPerMasterRecordAndSkipHiddenRows) {
    FakeReportData d;
    d.AddSource("pos", {{{"_POS", Value("П1")}}, {{"_POS", Value("П2")}}});
    // П1 has items 2, 0 and 3; the condition hides the 0. LINE numbers only printed rows (1, 2),
    // the running SUM gives 2 then 5, and COUNT, MIN and MAX ignore the hidden row. All of them
    // restart for П2. SUM with 'items' covers every printed item across both positions: 5 + 4 = 9.
    d.AddNested("items", "pos",
                {{{{"_CNT", Value(2)}}, {{"_CNT", Value(0)}}, {{"_CNT", Value(3)}}}, {{{"_CNT", Value(4)}}}});
    const TPreparedReport r = Lay(
        "<data source='pos'><row height='5'><text x='0' y='0' width='50' height='5'>[_POS]</text></row>"
        "<data source='items' name='items'>"
        "<row height='5' if='_CNT &gt; 0'><text x='0' y='0' width='50' height='5'>[LINE]. [_CNT] бег. [SUM(_CNT)]</text></row>"
        "<footer height='5'><text x='0' y='0' width='50' height='5'>Итого [SUM(_CNT)] из [COUNT()], [MIN(_CNT)]..[MAX(_CNT)]</text></footer>"
        "</data>"
        "<footer height='5'><text x='0' y='0' width='50' height='5'>Всего [SUM(_CNT, 'items')] в [COUNT()] поз.</text></footer>"
        "</data>"
        "<summary height='5'><text x='0' y='0' width='50' height='5'>Сводка [SUM(_CNT, 'items')]</text></summary>",
        d);
    EXPECT_EQ(Texts(r.Pages.at(0)), (std::vector<std::string>{
                                        "П1", "1. 2 бег. 2", "2. 3 бег. 5", "Итого 5 из 2, 2..3",
                                        "П2", "1. 4 бег. 4", "Итого 4 из 1, 4..4",
                                        "Всего 9 в 2 поз.", "Сводка 9"}));
}

TEST(ReportEngine, InvoiceTotalAddsUpFromThePrintedLines) {
    FakeReportData d;
    // FromRaw keeps four decimals here: 1000050 is 100,005. Rounding each cost before summing
    // keeps the total equal to the sum of the printed lines.
    d.AddSource("mat", {{{"_COST", Value(Money::FromRaw(1000050))}}, {{"_COST", Value(Money::FromRaw(2000050))}}});
    const TPreparedReport r = Lay(
        "<data source='mat' name='mat'><row height='5'><text x='0' y='0' width='50' height='5'>[MONEY(_COST)]</text></row></data>"
        "<summary height='10'><text x='0' y='0' width='150' height='10'>Итого [MONEY(SUM(ROUND(_COST, 2), 'mat'))]. "
        "[_MONEYBYWORD_RUS(SUM(ROUND(_COST, 2), 'mat'))]</text></summary>",
        d);
    // 100,005 and 200,005 print as 100,01 and 200,01: the total is their sum, 300,02, not 300,01.
    EXPECT_EQ(Texts(r.Pages.at(0)), (std::vector<std::string>{"100,01", "200,01", "Итого 300,02. Триста рублей 02"}));
}

TEST(ReportEngine, ConditionsAndForcedPageBreaks) {
    FakeReportData d;
    d.AddSource("rows", Numbered("_N", 3));
    d.Globals["_SHOW"] = Value::FromBool(false);
    const TPreparedReport r = Lay(
        "<title height='5' newpageafter='yes'><text x='0' y='0' width='50' height='5'>Титул</text></title>"
        "<band height='5' if='_SHOW'><text x='0' y='0' width='50' height='5'>Скрыто</text></band>"
        "<data source='rows'><row height='5' newpagebefore='yes'>"
        "<text x='0' y='0' width='50' height='5'>Лист [_N]</text>"
        "<text x='10' y='0' width='50' height='5' if='_N = 2'>второй</text></row></data>"
        "<pageheader height='5' if='PAGE &gt; 1'><text x='0' y='0' width='50' height='5'>Продолжение</text></pageheader>",
        d);
    // The title has a page of its own, and each row forces a new page before it: title, then three
    // rows on three pages. The band is hidden because _SHOW is false.
    ASSERT_EQ(r.Pages.size(), 4u);
    EXPECT_EQ(Texts(r.Pages[0]), std::vector<std::string>{"Титул"});
    // The page header shows only from page 2 on, which is the first row's page.
    EXPECT_EQ(Texts(r.Pages[1]), (std::vector<std::string>{"Продолжение", "Лист 1"}));
    EXPECT_EQ(Texts(r.Pages[2]), (std::vector<std::string>{"Продолжение", "Лист 2", "второй"}));
}

TEST(ReportEngine, SketchIsRecordedOnThePageOrShowsThePlaceholder) {
    for (const bool hasSketch : {true, false}) {
        FakeReportData d;
        d.HasSketch = hasSketch;
        const TPreparedReport r = Lay("<band height='50'><sketch x='10' y='5' width='40' height='30' border='all'/></band>", d);
        const TPreparedPage& page = r.Pages.at(0);
        const TPreparedDrawing* drawing = nullptr;
        for (const auto& item : page.Items)
            if (auto* dr = std::get_if<TPreparedDrawing>(&item)) drawing = dr;
        if (hasSketch) {
            // Page coordinates: margin 10 mm plus the object's place.
            ASSERT_NE(drawing, nullptr);
            ASSERT_EQ(drawing->Drawn.size(), 1u);
            // The box is x 10, y 5, 40 wide and 30 high, moved by the 10 mm margin: 200,150 to
            // 600,450; the fake draws one diagonal across it.
            EXPECT_EQ(drawing->Drawn[0].A, (TPoint{200, 150}));
            EXPECT_EQ(drawing->Drawn[0].B, (TPoint{600, 450}));
        } else {
            EXPECT_EQ(drawing, nullptr);
            ASSERT_EQ(Texts(page), std::vector<std::string>{"ЭСКИЗ ИЗДЕЛИЯ"});
            EXPECT_EQ(FindLine(page, "ЭСКИЗ ИЗДЕЛИЯ")->At, (TPoint{200 + (400 - 130) / 2, 150 + (300 - 40) / 2}));
        }
    }
}

TEST(ReportEngine, PictureTakesTheProvidersFileAndKeepsItsOwnOtherwise) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ftf-report-picture-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "own.png") << "OWN";
    std::ofstream(dir / "logo.png") << "LOGO";
    struct Case {
        std::string logo;
        const char* shown;
    };
    // An existing provider file replaces the template's own; a provider path that does not exist,
    // or an empty one, falls back to own.png, found relative to the template folder dir.
    for (const Case& c : {Case{(dir / "logo.png").string(), "LOGO"}, Case{(dir / "absent.png").string(), "OWN"}, Case{"", "OWN"}}) {
        FakeReportData d;
        d.Logo = c.logo;
        std::string error;
        auto t = ParseReportTemplate(
            "<report><band height='30'><picture x='0' y='0' width='30' height='20' name='LogoPicture' file='own.png'/></band></report>",
            dir.string(), d, error);
        ASSERT_NE(t, nullptr) << error;
        const TPreparedReport r = RunReport(*t, d, kMetrics);
        const TPreparedPicture* picture = nullptr;
        for (const auto& item : r.Pages.at(0).Items)
            if (auto* p = std::get_if<TPreparedPicture>(&item)) picture = p;
        ASSERT_NE(picture, nullptr) << c.logo;
        ASSERT_NE(picture->Bytes, nullptr);
        EXPECT_EQ(*picture->Bytes, c.shown) << c.logo;
    }
    std::filesystem::remove_all(dir);
}

TEST(ReportEngine, ProviderFailureStopsTheRun) {
    FakeReportData d;
    d.AddSource("mat", Numbered("_N", 2));
    d.Globals["_FAILING"] = Value();
    // _FAILING is in Globals only so that parsing accepts the name; reading it throws during the
    // run.
    EXPECT_THROW(Lay("<data source='mat' init='_INIT_TEST(\"FAIL\")'><row height='5'/></data>", d), FtfError);
    EXPECT_THROW(Lay("<data source='mat'><row height='5'><text x='0' y='0' width='9' height='5'>[_FAILING]</text></row></data>", d),
                 FtfError);
    const TPreparedReport ok = Lay("<data source='mat' init='_INIT_TEST(\"SORT_BY_NAME\")'><row height='5'/></data>", d);
    // Each run with an init calls it once: once in the run that throws, once in the run that
    // succeeds.
    EXPECT_EQ(d.InitCalls, 2);
    EXPECT_EQ(ok.Pages.size(), 1u);
}

}  // namespace
}  // namespace ftf
