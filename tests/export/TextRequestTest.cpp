// The fixed-width request files: the columns of an item line, the quantity sent, the texts as
// they are cleaned, and the values that refuse the request instead of being cut.

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/Cp1251.h"
#include "common/Error.h"
#include "common/Helpers.h"
#include "export/ExportFormat.h"
#include "export/TextRequest.h"

namespace {

using ftf::ExportHeader;
using ftf::ExportKind;
using ftf::ExportLine;
using ftf::Money;

// Firm code 0000 and number 12 appear in the header lines and in file names.
ExportHeader Header() {
    ExportHeader h;
    h.firmId = "0000";
    h.firmName = "ООО «Окна»";
    h.number = 12;
    h.name = "1001";
    h.date = ftf::EncodeDate(2026, 3, 5) + 0.75;  // the time of day is not written
    return h;
}

// Raw money has four decimals: 9626400 is shown as 962,6400, and the cost 19252800 as 1925,2800,
// twice the price for the default quantity 2.
ExportLine Line(float quantity = 2) {
    ExportLine l;
    l.articleId = "VF-1";
    l.article = "ВФ 210.100";
    l.name = "Ножницы";
    l.unit = "шт";
    l.quantity = quantity;
    l.basePrice = Money::FromRaw(9626400);
    l.price = Money::FromRaw(9626400);
    l.cost = Money::FromRaw(19252800);
    return l;
}

std::vector<std::string> Lines(ExportKind kind, const std::vector<ExportLine>& items, const ExportHeader& h = Header()) {
    // Decodes the Windows-1251 bytes to UTF-8 so lines compare with the literals here, then splits
    // at CR LF; a lone LF would stay inside a line.
    const std::string text = ftf::FromCp1251(ftf::BuildTextRequest(kind, h, items).bytes);
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t pos; (pos = text.find("\r\n", start)) != std::string::npos; start = pos + 2)
        out.push_back(text.substr(start, pos - start));
    // start reaches the size only when the text ends with CR LF and nothing follows the last one.
    EXPECT_EQ(start, text.size()) << "every line, the last included, ends with CR LF";
    return out;
}

// What each quantity is sent as: whole quantities as they are (single precision included), any
// fraction up to the next whole unit, so metres are never under-ordered.
TEST(TextRequest, QuantityColumn) {
    struct Case {
        float quantity;
        const char* sent;
    } cases[] = {
        {5, "5"},       {0, "0"},          {2.0000002f, "2"}, {11.9999995f, "12"}, {3.22f, "4"},
        {0.3f, "1"},    {2.5f, "3"},       {3.5f, "4"},       {1.001f, "2"},       {-2.5f, "-3"},
        {-4, "-4"},     {1234567, "1234567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        const std::vector<std::string> lines = Lines(ExportKind::Tbm, {Line(c.quantity)});
        // The quantity column is 7 characters wide from character 61; CharLeft gives the first 61
        // characters, and their byte size is the byte offset because Cyrillic letters take two
        // bytes in UTF-8. For 3.22 the expected text is 4 padded to 7; -2.5 goes away from zero to
        // -3.
        EXPECT_EQ(lines[8].substr(ftf::CharLeft(lines[8], 61).size(), 7), ftf::PadLeft(c.sent, 7, false));
    }
}

TEST(TextRequest, TbmLayout) {
    // 3.22 is sent as 4, and this name is longer than its column.
    ExportLine longName = Line(3.22f);
    longName.name = "Петля нижняя на створку, до 100 кг, белая, левая и правая";
    longName.article = "";  // not in the catalogue's producer articles
    const std::vector<std::string> lines = Lines(ExportKind::Tbm, {Line(), longName});
    // The article column is 16 characters and the name 45, so the long name is cut after its 45th
    // character and the quantity starts at character 61; an empty article leaves its column blank,
    // and rules and the signature line are 80 wide.
    const std::vector<std::string> expected = {
        "                    Шифр фирмы 0000",
        "                    Фирма ООО «Окна»",
        "                    Заявка № 12",
        "                    Название 1001",
        "                    Дата заявки 05.03.2026",
        std::string(80, '-'),
        "    Артикул                       Название                      Кол.  Ед.изм.   ",
        std::string(80, '-'),
        "ВФ 210.100      Ножницы                                            2       шт",
        "                Петля нижняя на створку, до 100 кг, белая, ле      4       шт",
        std::string(80, '-'),
        std::string(80, ' '),
        "                    Заявку составил________________________                     ",
    };
    EXPECT_EQ(lines, expected);
}

TEST(TextRequest, VorneLayoutWithMoneyColumns) {
    ExportLine l = Line();
    l.reservedMoney = Money::FromRaw(-5);  // a discount shows with its four decimals and sign
    const std::vector<std::string> lines = Lines(ExportKind::Vorne, {l});
    // Eight lines before the items, one item line, then a rule, a blank line and the signature.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[5], std::string(148, '-'));
    EXPECT_EQ(ftf::CharCount(lines[6]), 148u);
    // The TBM item line followed by base price, discount, price and cost, each right-aligned with
    // a decimal comma.
    EXPECT_EQ(lines[8], "ВФ 210.100      Ножницы                                            2       шт"
                        "         962,6400          -0,0005         962,6400        1925,2800");
    EXPECT_EQ(lines[10], std::string(148, ' '));
    // 64 blanks, the 39-character signature and 45 blanks: 148 in all.
    EXPECT_EQ(lines[11], std::string(64, ' ') + "Заявку составил________________________" + std::string(45, ' '));
}

TEST(TextRequest, EmptyListHasNoItemLines) {
    // With no items, only the eight lines before and the three after remain.
    EXPECT_EQ(Lines(ExportKind::Vorne, {}).size(), 11u);
}

// Texts lose blanks and control characters at both ends; a line break or tab inside becomes a blank.
TEST(TextRequest, TextsAreCleaned) {
    ExportHeader h = Header();
    h.firmName = " \tООО\r\n«Окна»\t ";
    ExportLine l = Line();
    l.name = "Ножницы\tбелые \n";
    const std::vector<std::string> lines = Lines(ExportKind::Tbm, {l}, h);
    // The CR and the LF each became a blank, hence two blanks; the tab and blanks at both ends are
    // gone.
    EXPECT_EQ(lines[1], "                    Фирма ООО  «Окна»");
    // 16 article characters plus the 13 of the cleaned name: the inner tab became a blank, and the
    // trailing blank and LF were dropped.
    EXPECT_EQ(ftf::CharLeft(lines[8], 29), "ВФ 210.100      Ножницы белые");
}

// A value wider than its column refuses the request, naming the article and the column; only
// the name may be cut.
TEST(TextRequest, OverlongValuesAreRefused) {
    struct Case {
        ExportKind kind;
        void (*change)(ExportLine&);
        const char* column;
    } cases[] = {
        {ExportKind::Tbm, [](ExportLine& l) { l.quantity = 12345678; }, "Кол."},
        {ExportKind::Tbm, [](ExportLine& l) { l.quantity = std::numeric_limits<float>::quiet_NaN(); }, ""},  // no column: no number
        {ExportKind::Tbm, [](ExportLine& l) { l.article = "ВФ 210.100-12345X"; }, "Артикул"},
        {ExportKind::Tbm, [](ExportLine& l) { l.unit = "упаковок10"; }, "Ед.изм."},
        {ExportKind::Vorne, [](ExportLine& l) { l.basePrice = Money::FromUnits(1000000000000); }, "Цена без скидки"},
        {ExportKind::Vorne, [](ExportLine& l) { l.reservedMoney = Money::FromUnits(-100000000000); }, "Скидка"},
        {ExportKind::Vorne, [](ExportLine& l) { l.price = Money::FromUnits(1000000000000); }, "Цена со скидкой"},
        {ExportKind::Vorne, [](ExportLine& l) { l.cost = Money::FromUnits(1000000000000); }, "Сумма"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        ExportLine l = Line();
        c.change(l);
        try {
            // Both lines carry article id VF-1, which the message must contain.
            ftf::BuildTextRequest(c.kind, Header(), {Line(), l});
            ADD_FAILURE() << "not refused";
        } catch (const ftf::FtfError& e) {
            const std::string m = e.what();
            // An empty column marks the NaN case, which has no column to name; only the article id
            // is checked then.
            if (*c.column) {
                EXPECT_NE(m.find(std::string("«") + c.column + "»"), std::string::npos) << m;
            }
            EXPECT_NE(m.find("VF-1"), std::string::npos) << m;
        }
    }
    // The largest values that fit are written whole; prices do not count in the TBM layout.
    ExportLine fits = Line(9999999);
    fits.article = "ВФ 210.100-12345";
    fits.unit = "упаковок1";
    fits.cost = Money::FromRaw(9999999999999999);  // "999999999999,9999": 17 characters
    EXPECT_NO_THROW(ftf::BuildTextRequest(ExportKind::Vorne, Header(), {fits}));
    // This cost is refused in the Vorne layout by the case above, yet accepted in TBM, which
    // writes no money.
    fits.cost = Money::FromUnits(1000000000000);
    EXPECT_NO_THROW(ftf::BuildTextRequest(ExportKind::Tbm, Header(), {fits}));
}

// Characters the file cannot carry refuse the request with the field named.
TEST(TextRequest, CharactersOutsideTheCodePageOrControlsAreRefused) {
    struct Case {
        void (*change)(ExportHeader&, ExportLine&);
        const char* field;
    } cases[] = {
        {[](ExportHeader& h, ExportLine&) { h.firmName = "Окна ✓"; }, "Наименование фирмы"},
        {[](ExportHeader& h, ExportLine&) { h.firmId = "中"; }, "Шифр фирмы"},
        {[](ExportHeader& h, ExportLine&) { h.name = "Заказ ﬁ"; }, "Наименование заявки"},
        {[](ExportHeader&, ExportLine& l) { l.name = "Ножницы ∅"; }, "Наименование VF-1"},
        {[](ExportHeader&, ExportLine& l) { l.name = "Нож\x01ницы"; }, "Наименование VF-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ExportHeader h = Header();
        ExportLine l = Line();
        c.change(h, l);
        try {
            ftf::BuildTextRequest(ExportKind::Vorne, h, {l});
            ADD_FAILURE() << "not refused";
        } catch (const ftf::FtfError& e) {
            // The refusal must name the field in guillemets.
            EXPECT_NE(std::string(e.what()).find(std::string("«") + c.field + "»"), std::string::npos) << e.what();
        }
    }
}

TEST(ExportFormat, FileNamesAndFirmCodes) {
    // Z, the firm code and the number padded to four digits: 0000 and 12 give Z00000012, while
    // 12345 keeps all five digits. TBM and Vorne end in .txt, XML in .xml, and a trailing slash on
    // the folder is not doubled.
    EXPECT_EQ(ftf::ExportFileName(ExportKind::Tbm, "/srv/Export", "0000", 12), "/srv/Export/Z00000012.txt");
    EXPECT_EQ(ftf::ExportFileName(ExportKind::Xml, "/srv/Export/", "0000", 7), "/srv/Export/Z00000007.xml");
    EXPECT_EQ(ftf::ExportFileName(ExportKind::Vorne, "/e", "ООО «Б», 1", 12345), "/e/ZООО «Б», 112345.txt");
    // Firm codes become part of file names, so empty, dot, dot-dot, slashes of either kind and NUL
    // are refused, while dots inside a longer code pass.
    for (const char* ok : {"0000", "А Б, 7", "..x", "a.b"}) EXPECT_NO_THROW(ftf::CheckFirmCode(ok)) << ok;
    for (const std::string& bad : std::vector<std::string>{"", ".", "..", "/../../x", "a/b", "a\\b", std::string("a\0b", 3)})
        EXPECT_THROW(ftf::CheckFirmCode(bad), ftf::FtfError) << bad;
}

}  // namespace
