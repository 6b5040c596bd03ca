// The template reader: what it refuses (with the line to look at) and how it reads texts.

#include <gtest/gtest.h>

#include <cctype>

#include "reports/ReportTemplate.h"
#include "FakeReportData.h"

namespace ftf {
namespace {

using test::FakeReportData;

// Builds the fake provider that each refusal case parses against. It has one global, _ORDER_NO,
// and one source, frdOrderPosSpec, whose single row holds _POS_NO. The unknown-name cases depend
// on names just outside this set, such as _ORDER_NOO, _ORDER_N and frdOrderPos.
FakeReportData Provider() {
    FakeReportData d;
    d.Globals["_ORDER_NO"] = Value("17-12");
    d.AddSource("frdOrderPosSpec", {{{"_POS_NO", Value("1")}}});
    return d;
}

// Makes a new provider on every call, so nothing one case does to it can reach the next case. The
// error string is only worth reading when the result is null.
std::unique_ptr<TRptTemplate> Parse(const std::string& xml, std::string& error) {
    FakeReportData d = Provider();
    return ParseReportTemplate(xml, ".", d, error);
}

// what is turned into the gtest case name. message is matched as a substring of the error, so a
// case can pin down only the part that matters.
struct Refusal {
    const char* what;
    const char* xml;
    const char* message;  // a part of the message, the line number included
};

// Line 1 is <report>; the faulty element or attribute stands on the line the message names.
const Refusal kRefusals[] = {
    {"not XML", "<report>\n<band height='5'>\n</report>", "строка 3: файл не является правильным XML"},
    {"wrong root", "<page/>", "строка 1: корневой элемент должен быть <report>"},
    {"unknown element in a band", "<report>\n<band height='5'>\n<txt x='0' y='0' width='1' height='1'/></band></report>",
     "строка 3: неизвестный элемент <txt>"},
    {"unknown attribute", "<report>\n<band height='5'>\n<text x='0' y='0' width='1' height='1' colour='red'/></band></report>",
     "строка 3: у элемента <text> нет атрибута «colour»"},
    {"misspelt variable", "<report>\n<band height='5'>\n<text x='0' y='0' width='9' height='5'>№ [_ORDER_NOO]</text></band></report>",
     "строка 3: выражение «_ORDER_NOO»: неизвестная переменная «_ORDER_NOO»"},
    {"unknown function", "<report>\n<band height='5'>\n<text x='0' y='0' width='9' height='5'>[_WORDS(1)]</text></band></report>",
     "неизвестная функция «_WORDS»"},
    {"provider function with too many arguments",
     "<report>\n<band height='5'>\n<text x='0' y='0' width='9' height='5'>[_MONEYBYWORD_RUS(1, 2)]</text></band></report>",
     "строка 3: выражение «_MONEYBYWORD_RUS(1, 2)»: функция «_MONEYBYWORD_RUS» принимает 1 аргумент(а), а не 2"},
    {"unknown source", "<report>\n<data source='frdOrderPos'>\n<row height='5'/></data></report>",
     "строка 2: неизвестный источник данных «frdOrderPos»"},
    {"unknown variable in a condition", "<report>\n<band height='5' if='_ORDER_N = 1'/></report>",
     "строка 2: выражение «_ORDER_N = 1»: неизвестная переменная «_ORDER_N»"},
    {"unclosed bracket", "<report>\n<band height='5'>\n<text x='0' y='0' width='9' height='5'>[_ORDER_NO</text></band></report>",
     "строка 3: в тексте «[_ORDER_NO» не закрыта «[»"},
    {"expression with trailing words", "<report>\n<band height='5'>\n<text x='0' y='0' width='9' height='5'>[_ORDER_NO _POS_NO]</text></band></report>",
     "лишний текст «_POS_NO»"},
    {"page count in the body", "<report>\n<band height='5'>\n<text x='0' y='0' width='9' height='5'>[PAGES]</text></band></report>",
     "строка 3: выражение «PAGES»: PAGE и PAGES можно использовать только в колонтитулах"},
    {"sum outside any data band", "<report>\n<summary height='5'>\n<text x='0' y='0' width='9' height='5'>[SUM(1)]</text></summary></report>",
     "строка 3: итог (SUM, COUNT, MIN, MAX) вне бэнда данных"},
    {"sum over a band that does not exist",
     "<report><data source='frdOrderPosSpec'><row height='5'/></data>\n<summary height='5'>\n<text x='0' y='0' width='9' height='5'>[SUM(1, \"items\")]</text></summary></report>",
     "строка 3: нет бэнда данных с именем «items»"},
    {"band without height", "<report>\n<band>\n</band></report>", "строка 2: у элемента <band> не указан атрибут «height»"},
    {"length that is no number", "<report>\n<band height='5'>\n<rect x='1,5' y='0' width='ten' height='1'/></band></report>",
     "строка 3: атрибут «width»: «ten» не является числом"},
    {"bad colour", "<report>\n<band height='5'>\n<rect x='0' y='0' width='1' height='1' color='#12345'/></band></report>",
     "строка 3: атрибут «color»: цвет «#12345» не распознан"},
    {"bad yes/no", "<report>\n<band height='5' keeptogether='maybe'/></report>", "строка 2: атрибут «keeptogether»: ожидается yes или no"},
    {"row twice", "<report><data source='frdOrderPosSpec'><row height='5'/>\n<row height='5'/></data></report>",
     "строка 2: элемент <row> указан в бэнде данных дважды"},
    {"row outside a data band", "<report>\n<row height='5'/></report>", "строка 2: элемент <row> не может стоять внутри <report>"},
    {"text between bands", "<report><band height='5'/>\nloose words</report>", "строка 2: текст вне объекта"},
    {"picture file missing", "<report>\n<band height='5'>\n<picture x='0' y='0' width='1' height='1' file='no-such-logo.png'/></band></report>",
     "строка 3: рисунок «no-such-logo.png» не читается"},
    {"unknown paper", "<report paper='Letter'/>", "строка 1: формат бумаги «Letter» неизвестен"},
    {"margins short of four", "<report margins='10 10 10'/>", "строка 1: атрибут «margins»"},
    {"stretching text in a page footer",
     "<report>\n<pagefooter height='5'>\n<text x='0' y='0' width='9' height='5' stretch='yes'>[PAGE]</text></pagefooter></report>",
     "строка 3: растягиваемый текст (stretch) нельзя использовать в колонтитулах"},
};

// An empty fixture whose only job is to carry a Refusal as the test parameter.
class TemplateRefusal : public ::testing::TestWithParam<Refusal> {};

// Both checks must hold: the reader returns no template, and its error contains the expected
// fragment. On failure the case name and the full error are printed.
TEST_P(TemplateRefusal, IsRefusedWithItsLine) {
    std::string error;
    EXPECT_EQ(Parse(GetParam().xml, error), nullptr);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << GetParam().what << ": " << error;
}

INSTANTIATE_TEST_SUITE_P(Reader, TemplateRefusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                             // Turns each what into a CamelCase test name: a blank or a slash is
                             // dropped and the next letter is capitalised. For example "bad
                             // yes/no" becomes BadYesNo and "row twice" becomes RowTwice. gtest
                             // accepts only letters, digits and underscores here, so a what with
                             // any other character would break the instantiation.
                             std::string name;
                             bool upper = true;
                             for (const char* p = info.param.what; *p; ++p) {
                                 if (*p == ' ' || *p == '/') {
                                     upper = true;
                                     continue;
                                 }
                                 // The char goes through unsigned char before toupper, because
                                 // passing a negative char value is undefined behaviour.
                                 name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
                                 upper = false;
                             }
                             return name;
                         });

// Lower-case _order_no still resolves, so variable names are matched without regard to case. The
// page size and margins come out ten times the attribute numbers: margins 5 and 8 give 50 and 80,
// and height 5.5 gives 55. A5 landscape puts the 210 side across (2100) and the 148 side down
// (1480).
TEST(TemplateReader, NamesInAnyLetterCaseAndTextFolding) {
    std::string error;
    auto t = Parse(
        "<report title='Спец' paper='A5' orientation='landscape' margins='5 6 7 8' size='10'>\n"
        "<band height='5.5'><text x='1' y='2' width='30' height='5'>\n  № [_order_no]\n  <br/> [[пример]] [IF(true, 'a', \"b\")]\n</text></band>\n"
        "</report>",
        error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->PageWidth, 2100);
    EXPECT_EQ(t->PageHeight, 1480);
    EXPECT_EQ(t->MarginLeft, 50);
    EXPECT_EQ(t->MarginBottom, 80);
    const TRptBand& band = *t->Body.at(0).Band;
    EXPECT_EQ(band.Height, 55);
    const TRptObject& text = band.Objects.at(0);
    // The text element sets no size of its own, so the report's size='10' applies.
    EXPECT_EQ(text.Font.PointSize, 10);
    // The four pieces are "№ ", the _order_no expression, "\n[пример] " and the IF expression. The
    // blanks and line break that open the text are dropped. <br/> becomes "\n", and both [[ and ]]
    // come out as single brackets. The final line break after the IF is dropped, so it adds no
    // fifth piece.
    ASSERT_EQ(text.Content.Pieces.size(), 4u);
    EXPECT_EQ(text.Content.Pieces[0].Literal, "№ ");
    EXPECT_FALSE(text.Content.Pieces[1].Expr.Empty());
    // Blanks of the file fold into one, none stays beside the line break, [[ prints a bracket.
    EXPECT_EQ(text.Content.Pieces[2].Literal, "\n[пример] ");
}

TEST(TemplateReader, AggregatesBindToTheirDataBands) {
    FakeReportData d = Provider();
    // Nests frdFurnCompItemSpec under frdOrderPosSpec with one row of _FCIS_COUNT, so the inner
    // data band has a source. Only the inner source knows _FCIS_COUNT, yet the outer footer can
    // still sum it by naming 'items'.
    d.AddNested("frdFurnCompItemSpec", "frdOrderPosSpec", {{{{"_FCIS_COUNT", Value(1)}}}});
    std::string error;
    auto t = ParseReportTemplate(
        "<report>"
        "<data source='frdOrderPosSpec' name='pos'><row height='5'/>"
        "  <data source='frdFurnCompItemSpec' name='items'><row height='5'/>"
        "    <footer height='5'><text x='0' y='0' width='9' height='5'>[SUM(_FCIS_COUNT)]</text></footer></data>"
        "  <footer height='5'><text x='0' y='0' width='9' height='5'>[SUM(_FCIS_COUNT, 'items')] [COUNT()]</text></footer>"
        "</data>"
        "<summary height='5'><text x='0' y='0' width='9' height='5'>[COUNT()]</text></summary>"
        "</report>",
        ".", d, error);
    ASSERT_NE(t, nullptr) << error;
    // One aggregate is recorded per SUM or COUNT, in the order they appear in the template text.
    ASSERT_EQ(t->Aggregates.size(), 4u);
    // In the items' footer: items, reset when items start; in the positions' footer: items
    // named, reset per positions run; COUNT there counts positions; in the summary: the data
    // band before it, once per run.
    EXPECT_EQ(t->Aggregates[0].Counted, 1u);
    // Counted and Scope are data band indexes in opening order: 0 is 'pos' and 1 is 'items'.
    EXPECT_EQ(t->Aggregates[0].Scope, std::optional<std::size_t>(1));
    EXPECT_EQ(t->Aggregates[1].Counted, 1u);
    EXPECT_EQ(t->Aggregates[1].Scope, std::optional<std::size_t>(0));
    EXPECT_EQ(t->Aggregates[2].Counted, 0u);
    EXPECT_EQ(t->Aggregates[3].Counted, 0u);
    // An empty Scope means the total is never reset during the run.
    EXPECT_FALSE(t->Aggregates[3].Scope.has_value());
}

}  // namespace
}  // namespace ftf
