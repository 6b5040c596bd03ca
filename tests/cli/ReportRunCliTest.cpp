// ftf report run / group: the standard templates over a demo order and selection, read back
// from the PDF with pdftotext.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "CliFixture.h"

namespace ftf::test {
namespace {

namespace fs = std::filesystem;

// Runs `cmd` through the shell and collects its standard output, reading 4096-byte chunks until
// fread returns 0. The result is empty when the pipe cannot be opened. pclose, used as the
// deleter, discards the command's exit status.
std::string Shell(const std::string& cmd) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return out;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe.get())) out.append(buf.data(), n);
    return out;
}

// The "-" output name sends the text to standard output, and `mode` goes before the file name, for
// example "-layout". Errors go to /dev/null, so a failure shows up only as empty or missing text.
std::string PdfText(const std::string& pdf, const char* mode = "") {
    return Shell(std::string("pdftotext -enc UTF-8 ") + mode + " '" + pdf + "' - 2>/dev/null");
}

// Reads the number after "Pages:"; the offset 6 is the length of that label, and atoi skips the
// blanks that follow it. The result is -1 when no such line was printed, for example when pdfinfo
// is absent or the PDF is unreadable.
int PdfPages(const std::string& pdf) {
    const std::string info = Shell("pdfinfo '" + pdf + "' 2>/dev/null");
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// "1 234,56" -> 123456 kopecks.
long long Kopecks(std::string s) {
    // Only digits are kept, so the group blank and the comma both drop out. This gives kopecks
    // only when two decimals are printed. Text with no digits gives 0.
    std::string digits;
    for (char c : s)
        if (c >= '0' && c <= '9') digits += c;
    return digits.empty() ? 0 : std::stoll(digits);
}

// The templates run one by one against the order in the first test.
const char* const kStandard[] = {"order_items.xml", "order_items_sketch.xml", "invoice.xml", "order_matlist.xml"};

class ReportRunCli : public DemoCatalogueTest {
protected:
    void SetUp() override {
        DemoCatalogueTest::SetUp();
        // The demo settings: the selection takes its currency from them.
        fs::copy_file(FTF_SOURCE_DIR "/data/demo/FTFurniture.ini", catalog + "/FTFurniture.ini");
        ASSERT_EQ(proc.Run({"report", "load-list", FTF_SOURCE_DIR "/data/demo/Report.sql", "--into", reports}).status, 0);
        // The demo order with a third position that is not ticked: no report may print it.
        std::ifstream in(DemoOrder("1001"));
        nlohmann::json j = nlohmann::json::parse(in);
        nlohmann::json extra = j["positions"][0];
        extra["PosNo"] = "003";
        extra["PosName"] = "Неотмеченная позиция";
        extra["Checked"] = false;
        j["positions"].push_back(extra);
        const std::string source = Write("order.json", j.dump());
        RunResult r = Ftf({"order", "build", source, "-o", order});
        ASSERT_EQ(r.status, 0) << r.err;
    }

    // Templates are taken from the source tree, not from the reports folder, so `report run` uses
    // the real layouts.
    std::string Template(const std::string& name) const { return std::string(FTF_SOURCE_DIR "/data/reports/") + name; }

    std::string reports = proc.MakeDir("Reports");
    std::string order = proc.Path("1001.ffo370");
};

// Three counts must agree for each template: pdfinfo's page count, the "Лист N из N" footer on the
// last page, and the "страниц: N" line on standard output.
TEST_F(ReportRunCli, StandardTemplatesPrintTheTickedPositionsAndCountTheirPages) {
    for (const char* name : kStandard) {
        const std::string pdf = proc.Path(std::string(name) + ".pdf");
        RunResult r = Ftf({"report", "run", Template(name), order, "-o", pdf});
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
        const std::string text = PdfText(pdf);
        EXPECT_NE(text.find("1001"), std::string::npos) << name;
        EXPECT_EQ(text.find("Неотмеченная позиция"), std::string::npos) << name;
        const int pages = PdfPages(pdf);
        ASSERT_GT(pages, 0) << name;
        EXPECT_NE(text.find("Лист " + std::to_string(pages) + " из " + std::to_string(pages)), std::string::npos)
            << name << ": " << pages << " pages";
        EXPECT_NE(r.out.find("страниц: " + std::to_string(pages)), std::string::npos) << r.out;
    }
    // This reads the PDF the loop wrote for order_items.xml, which has both ticked positions and
    // no third one.
    const std::string items = PdfText(proc.Path("order_items.xml.pdf"));
    EXPECT_NE(items.find("СПЕЦИФИКАЦИЯ ЗАКАЗА № 1001"), std::string::npos);
    EXPECT_NE(items.find("Поз. 001"), std::string::npos);
    EXPECT_NE(items.find("Поз. 002"), std::string::npos);
    EXPECT_EQ(items.find("Поз. 003"), std::string::npos);
}

TEST_F(ReportRunCli, InvoiceTotalsAddUpFromItsPrintedLines) {
    const std::string pdf = proc.Path("invoice.pdf");
    RunResult r = Ftf({"report", "run", Template("invoice.xml"), order, "-o", pdf});
    ASSERT_EQ(r.status, 0) << r.err;
    // The -layout mode keeps each table row on one line with the column gaps that the row pattern
    // needs.
    const std::string text = PdfText(pdf, "-layout");
    // A table line: number, article, name, unit, quantity, price, amount in columns parted by
    // two or more blanks; the amount is the last column.
    const std::regex row(R"(^\s*(\d+)\s{2,}.*\s{2,}(\d{1,3}(?: \d{3})*,\d\d)\s*$)");
    const std::regex total(R"(Итого:\s+(\d{1,3}(?: \d{3})*,\d\d))");
    const std::regex vat(R"(НДС 18%:\s+(\d{1,3}(?: \d{3})*,\d\d))");
    const std::regex toPay(R"(Всего к оплате:\s+(\d{1,3}(?: \d{3})*,\d\d))");
    long long lines = 0, count = 0;
    std::istringstream in(text);
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_match(line, m, row)) {
            lines += Kopecks(m[2]);
            ++count;
        }
    }
    // Each label is taken at its first match in the whole text.
    ASSERT_TRUE(std::regex_search(text, m, total)) << text;
    const long long printedTotal = Kopecks(m[1]);
    ASSERT_TRUE(std::regex_search(text, m, vat)) << text;
    const long long printedVat = Kopecks(m[1]);
    ASSERT_TRUE(std::regex_search(text, m, toPay)) << text;
    const long long printedToPay = Kopecks(m[1]);
    EXPECT_GT(count, 10);
    EXPECT_EQ(printedTotal, lines);
    // VAT 18 % of the total, rounded to kopecks half away from zero.
    EXPECT_EQ(printedVat, (printedTotal * 18 + 50) / 100);
    EXPECT_EQ(printedToPay, printedTotal + printedVat);
    EXPECT_NE(text.find("Всего наименований " + std::to_string(count)), std::string::npos);
    // The 2568728 kopecks checked below are 25 687 rubles 28 kopecks, the sum written out in words
    // here.
    EXPECT_NE(text.find("Двадцать пять тысяч шестьсот восемьдесят семь рублей 28"), std::string::npos) << text;
    EXPECT_EQ(printedToPay, 2568728);
}

// Each default entry of the list is written into `out` as the template's base name with ".pdf".
// Entries that are not default, such as the sketch, are not written.
TEST_F(ReportRunCli, GroupWritesTheDefaultReportsAndNameFindsAListedOne) {
    const std::string out = proc.Path("out");
    RunResult r = Ftf({"report", "group", order, "-o", out, "--reports", reports});
    ASSERT_EQ(r.status, 0) << r.err;
    // The demo list prints the order's item list and the invoice in the group.
    EXPECT_TRUE(fs::exists(out + "/order_items.pdf"));
    EXPECT_TRUE(fs::exists(out + "/invoice.pdf"));
    EXPECT_FALSE(fs::exists(out + "/order_items_sketch.pdf"));
    EXPECT_NE(r.out.find("Записано отчетов: 2"), std::string::npos) << r.out;

    const std::string selection = proc.Path("s.ffs370");
    ASSERT_EQ(Ftf({"selection", "build", order, "-o", selection}).status, 0);
    const std::string pdf = proc.Path("sel.pdf");
    // --name picks an entry by its listed name within the group of the input's kind. For a
    // selection that is group 12.
    r = Ftf({"report", "run", "--name", "Комплектовочная ведомость выборки", selection, "-o", pdf, "--reports", reports});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("КОМПЛЕКТОВОЧНАЯ ВЕДОМОСТЬ ВЫБОРКИ"), std::string::npos) << text;
    EXPECT_NE(text.find("1001"), std::string::npos);

    // The invoice is listed only for orders, so asking for it by name on a selection fails with
    // status 1.
    r = Ftf({"report", "run", "--name", "Счет заказчику", selection, "-o", pdf, "--reports", reports});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("нет отчета «Счет заказчику»"), std::string::npos) << r.err;
}

// The list has three default entries in order: a missing template, a broken one, and a working
// item list.
TEST_F(ReportRunCli, GroupGoesOnPastAMissingTemplateAndStopsNothingForAFailingOne) {
    const std::string other = proc.MakeDir("Other");
    const std::string sql = Write("list.sql",
                                  "INSERT INTO \"Report\" (\"Group\",\"SubGroup\",\"USE\",\"Name\",\"FileName\",\"Default\",\"Copies\") "
                                  "VALUES (11,1,1,'Акт','NOWHERE.FRF',1,1);\n"
                                  "INSERT INTO \"Report\" (\"Group\",\"SubGroup\",\"USE\",\"Name\",\"FileName\",\"Default\",\"Copies\") "
                                  "VALUES (11,1,1,'Сломанный','broken.xml',1,1);\n"
                                  "INSERT INTO \"Report\" (\"Group\",\"SubGroup\",\"USE\",\"Name\",\"FileName\",\"Default\",\"Copies\") "
                                  "VALUES (11,1,1,'Спецификация','order_items.xml',1,1);\n");
    ASSERT_EQ(proc.Run({"report", "load-list", sql, "--into", other}).status, 0);
    // The title carries an attribute the loader does not know, which the error below names.
    std::ofstream(other + "/broken.xml") << "<report><title height='5' colour='red'/></report>";
    const std::string out = proc.Path("group");
    RunResult r = Ftf({"report", "group", order, "-o", out, "--reports", other});
    // The missing template is reported and skipped, the broken one fails without a file, the
    // item list after them is still written; the failure decides the status.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Невозможно найти файл отчета!"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Ошибка печати группы отчетов!"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("нет атрибута «colour»"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out + "/broken.pdf"));
    EXPECT_TRUE(fs::exists(out + "/order_items.pdf"));
    EXPECT_NE(r.out.find("Записано отчетов: 1"), std::string::npos) << r.out;
}

TEST_F(ReportRunCli, ATemplateThatFailsToLoadIsNotRun) {
    const std::string bad = Write("bad.xml",
                                  "<report>\n<title height='5'>\n"
                                  "<text x='0' y='0' width='50' height='5'>[_ORDER_NOO]</text></title></report>");
    const std::string pdf = proc.Path("bad.pdf");
    RunResult r = Ftf({"report", "run", bad, order, "-o", pdf});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("строка 3: выражение «_ORDER_NOO»: неизвестная переменная «_ORDER_NOO»"), std::string::npos)
        << r.err;
    // A template that fails to load is not run, so no PDF is created.
    EXPECT_FALSE(fs::exists(pdf));

    // Without -o, the command refuses with status 1 and a usage hint naming the option.
    r = Ftf({"report", "run", Template("order_items.xml"), order});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("-o ФАЙЛ.pdf"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace ftf::test
