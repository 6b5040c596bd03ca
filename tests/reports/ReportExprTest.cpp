// Template expressions: operators, money kept exact, the Russian formats, failures.

#include <gtest/gtest.h>

#include "common/Error.h"
#include "reports/ReportExpr.h"
#include "FakeReportData.h"

namespace ftf {
namespace {

using test::FakeReportData;

class Context : public IRptExprContext {
public:
    FakeReportData data;
    TReportData& Data() override { return data; }
    Value Builtin(std::string_view name) override { return Value(name == "LINE" ? 3 : 0); }
    Value Aggregate(std::size_t) override { return Value(); }
};

std::string Eval(Context& cx, const std::string& text) {
    TRptExpr e;
    std::string error;
    if (!e.Parse(text, cx.data, {}, error)) return "refused: " + error;
    return RptDisplayText(e.Eval(cx));
}

struct Case {
    const char* expr;
    const char* shown;
};

// _COST is 1234.5 roubles as money, _HALF 0.0003 as money, _QTY 3, _RATE 20 (a real VAT rate),
// _NAME a text, _DAY 13.12.2026, _EMPTY a blank value.
const Case kCases[] = {
    {"1 + 2 * 3", "7"},
    {"(1 + 2) * 3", "9"},
    {"7 / 2", "3,5"},
    {"-_QTY + 1", "-2"},
    {"_COST", "1 234,50"},
    {"_COST * _QTY", "3 703,50"},
    {"_COST + 0.25", "1 234,75"},
    {"_COST / 3", "411,50"},
    // Products and quotients of money round to ten-thousandths, ties to even.
    {"NUM(_HALF / 2, 4)", "0,0002"},
    {"NUM(_HALF * 0.5, 4)", "0,0002"},
    {"NUM(_COST * _RATE / 100, 4)", "246,9000"},
    {"_COST / _COST", "1"},
    {"_NAME & \" №\" & _QTY", "Рама №3"},
    {"\"Итого: \" & _QTY + 1", "Итого: 4"},
    {"IF(_QTY > 2, \"много\", \"мало\")", "много"},
    {"IF(_EMPTY = \"\", \"пусто\", _EMPTY)", "пусто"},
    {"_QTY >= 3 and not (_NAME = \"рама\")", "Да"},
    {"_QTY < 3 or _QTY <> 3", "Нет"},
    // A blank value counts as zero in arithmetic.
    {"_EMPTY + 1", "1"},
    {"NUM(1234567.891, 2)", "1 234 567,89"},
    {"NUM(_QTY)", "3"},
    {"MONEY(_COST)", "1 234,50"},
    {"MONEY(-_COST, 0)", "-1 235"},
    // Rounding to kopecks goes half away from zero, as the printed figure does.
    {"MONEY(ROUND(_COST - 1234.375, 2), 4)", "0,1300"},
    {"ROUND(2.5, 0)", "3"},
    {"DATE(_DAY)", "13.12.2026"},
    {"DATE(_DAY, \"d MMMM yyyy г.\")", "13 декабря 2026 г."},
    {"DATE(_EMPTY)", ""},
    {"LINE", "3"},
    {"_MONEYBYWORD_RUS(_COST)", "Одна тысяча двести тридцать четыре рубля 50"},
    {"'it''s'", "it's"},
};

TEST(ReportExpr, EvaluatesTheTableOfCases) {
    Context cx;
    cx.data.Globals = {{"_COST", Value(Money::FromRaw(12345000))}, {"_HALF", Value(Money::FromRaw(3))},
                       {"_QTY", Value(3)},  {"_RATE", Value(20.0)},
                       {"_NAME", Value("Рама")}, {"_DAY", Value::FromDate(46369)},
                       {"_EMPTY", Value()}};
    for (const Case& c : kCases) EXPECT_EQ(Eval(cx, c.expr), c.shown) << c.expr;
}

TEST(ReportExpr, RefusesAtParseAndFailsAtRun) {
    Context cx;
    cx.data.Globals = {{"_NAME", Value("Рама")}};
    EXPECT_EQ(Eval(cx, "1 +"), "refused: выражение обрывается");
    EXPECT_EQ(Eval(cx, "(1"), "refused: ожидается «)» в конце выражения");
    EXPECT_EQ(Eval(cx, "IF(1, 2)"), "refused: функция «IF» принимает 3 аргумент(а), а не 2");
    EXPECT_EQ(Eval(cx, "\"open"), "refused: не закрыта кавычка");
    EXPECT_EQ(Eval(cx, "SUM(1)"), "refused: функция «SUM» здесь не допускается");
    EXPECT_EQ(Eval(cx, "1 # 2"), "refused: лишний текст «# 2»");

    for (const char* bad : {"_NAME * 2", "1 / 0", "ROUND(1, 7)"}) {
        TRptExpr e;
        std::string error;
        ASSERT_TRUE(e.Parse(bad, cx.data, {}, error)) << bad;
        EXPECT_THROW(e.Eval(cx), FtfError) << bad;
    }
}

}  // namespace
}  // namespace ftf
