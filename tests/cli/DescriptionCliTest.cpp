// The members of an order or position description are checked against their field's type and
// range before anything is built: a value that does not fit is refused with the member named,
// never coerced (a quantity that wraps round to 0, a negative width taken as positive).

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CliFixture.h"

namespace fs = std::filesystem;

namespace {

using ftf::test::RunResult;
using nlohmann::json;

class DescriptionCli : public ftf::test::DemoCatalogueTest {
protected:
    // `ftf order build` of a demo order with the member at `pointer` set to `value` (JSON text).
    RunResult BuildWith(const std::string& pointer, const std::string& value) {
        json d = json::parse(ftf::test::ReadAll(DemoOrder("1001")));
        d[json::json_pointer(pointer)] = json::parse(value);
        out = proc.Path("o.ffo370");
        fs::remove(out);
        return Ftf({"order", "build", Write("d.json", d.dump()), "-o", out});
    }
    std::string out;
};

TEST_F(DescriptionCli, ValuesOutsideTheirFieldAreRefusedWithTheMemberNamed) {
    const struct Case {
        const char* pointer;
        std::string value;
        const char* message;
    } cases[] = {
        // Quantities: a whole number of at least one, in 32 bits.
        {"/positions/0/Quantity", "4294967296", "«Quantity» позиции 1: нужно целое число от 1 до 2147483647"},
        {"/positions/0/Quantity", "1e20", "«Quantity» позиции 1: нужно целое число"},
        {"/positions/0/Quantity", "2.9", "«Quantity» позиции 1: нужно целое число"},
        {"/positions/0/Quantity", "-3", "«Quantity» позиции 1"},
        {"/positions/0/Quantity", "0", "«Quantity» позиции 1"},
        {"/positions/0/Quantity", "true", "«Quantity» позиции 1: нужно целое число"},
        {"/positions/0/Quantity", "\"2\"", "«Quantity» позиции 1: нужно целое число"},
        // Sizes of the outline: widths and heights above zero, the figure one of the eight.
        {"/positions/0/figure/B", "-1000", "«B» фигуры позиции 1: нужно число больше 0 и не больше 100000"},
        {"/positions/0/figure/H", "0", "«H» фигуры позиции 1"},
        {"/positions/0/figure/B", "1e20", "«B» фигуры позиции 1"},
        {"/positions/1/figure/X", "-700", "«X» фигуры позиции 2: нужно число от 0 до 100000"},
        {"/positions/0/figure/figure", "8", "«figure» фигуры позиции 1: нужно целое число от 0 до 7"},
        {"/positions/0/ObjectType", "300", "«ObjectType» позиции 1: нужно целое число от 0 до 1"},
        {"/positions/0/ProfileThickness", "-70", "«ProfileThickness» позиции 1"},
        {"/positions/0/sash1/HandleHeight", "-1", "«HandleHeight» створки 1 позиции 1"},
        // Money and rates: VAT in percent, rates above zero.
        {"/NDSTax", "-100", "«NDSTax» заказа: нужно число от 0 до 100"},
        {"/NDSTax", "100.5", "«NDSTax» заказа"},
        {"/CurrencyRates", R"([{"CurrencyCode": 1, "Rate": 1}, {"CurrencyCode": 2, "Rate": 0}])",
         "«Rate» курса валюты 2: нужно число больше 0"},
        {"/CurrencyRates", R"([{"CurrencyCode": 1, "Rate": -1}])", "«Rate» курса валюты 1"},
        {"/CurrencyRates", R"([{"CurrencyCode": -1, "Rate": 1}])", "«CurrencyCode» курса валюты 1"},
        {"/CurrencyId", "70000", "«CurrencyId» заказа: нужно целое число от 0 до 32767"},
        {"/FalzType", "-101", "«FalzType» заказа"},
        // Truth values are true or false.
        {"/positions/0/Checked", "1", "«Checked» позиции 1: нужно true или false"},
        {"/positions/0/sash1/UserHandleHeight", "\"yes\"", "«UserHandleHeight» створки 1 позиции 1"},
        // Texts: no NUL, no line break in a one-line field, within their field's length.
        {"/Customer", "\"Иван\\u0000ов\"", "«Customer» заказа: текст содержит символ NUL"},
        {"/positions/0/PosName", "\"Окно\\nвторая строка\"", "«PosName» позиции 1: текст содержит перевод строки"},
        {"/Remark", "\"Шестнадцать букв\"", "«Remark» заказа: нужен текст не длиннее 15 символов"},
        {"/OrderNo", "\"1234567890123456789012345678901\"", "«OrderNo» заказа: нужен текст не длиннее 30 символов"},
        {"/positions/0/sash1/Complect", "\"" + std::string(31, 'K') + "\"", "«Complect» створки 1 позиции 1"},
        {"/Customer", "[\"Тест\"]", "«Customer» заказа: нужен текст"},
        {"/RegDate", "\"" + std::string(40, '1') + "\"", "«RegDate» заказа: нужна дата (дд.мм.гггг)"},
        // Lists of texts: each entry a one-line text; a property value is "part=value ID".
        {"/Notes", "[\"первая\", 2]", "«Notes» заказа: нужен список текстов"},
        {"/Notes", "[\"пер\\nвая\"]", "«Notes» заказа: текст содержит перевод строки"},
        {"/positions/0/sash1/Properties", "[\"0=abc\"]", "«Properties» створки 1 позиции 1: нужна запись вида"},
        {"/positions/0/sash1/Properties", "[\"7=1010\"]", "«Properties» створки 1 позиции 1"},
        {"/positions/0/sash1/ExtraComplects", "[\"" + std::string(31, 'E') + "\"]", "«ExtraComplects» створки 1"},
        // Objects and lists where they belong.
        {"/positions/0/figure", "[1000, 1400]", "«figure» позиции 1: нужен объект"},
        {"/CurrencyRates", "{}", "«CurrencyRates» заказа: нужен список"},
    };
    for (const Case& c : cases) {
        RunResult r = BuildWith(c.pointer, c.value);
        EXPECT_EQ(r.status, 1) << c.pointer << " = " << c.value;
        EXPECT_NE(r.err.find(std::string("Неверное значение поля ") + c.message), std::string::npos)
            << c.pointer << " = " << c.value << "\n" << r.err;
        EXPECT_FALSE(fs::exists(out)) << c.pointer;
    }
}

TEST_F(DescriptionCli, ValuesAtTheEdgesOfTheirFieldAreTaken) {
    const struct Case {
        const char* pointer;
        const char* value;
    } cases[] = {
        {"/positions/0/Quantity", "1"},
        {"/positions/0/Quantity", "2147483647"},
        {"/NDSTax", "0"},
        {"/NDSTax", "100"},
        {"/Remark", "\"Пятнадцать букв\""},
        {"/OrderNo", "\"123456789012345678901234567890\""},
        {"/positions/0/figure/B", "999.5"},
        {"/positions/0/ObjectType", "1"},
        {"/CurrencyRates", R"([{"CurrencyCode": 1, "Rate": 1}, {"CurrencyCode": 2, "Rate": 0.0001}])"},
    };
    for (const Case& c : cases) {
        RunResult r = BuildWith(c.pointer, c.value);
        EXPECT_EQ(r.status, 0) << c.pointer << " = " << c.value << "\n" << r.err;
        EXPECT_TRUE(fs::exists(out)) << c.pointer;
    }
}

TEST_F(DescriptionCli, CalcChecksItsDescriptionAlike) {
    const struct Case {
        const char* description;
        const char* message;
    } cases[] = {
        {R"({"debug": 1})", "Неверное значение поля «debug» во входных данных: нужно true или false"},
        {R"({"position": {"Quantity": -3}})", "Неверное значение поля «Quantity» позиции"},
        {R"({"order": {"NDSTax": -100}})", "Неверное значение поля «NDSTax» заказа"},
        {R"({"order": {"positions": []}})", "Неизвестное поле «positions» заказа"},
        {"{\"order\": {\"Customer\": \"\xFF\"}}", "текст не в кодировке UTF-8 (байт 25)"},
    };
    for (const Case& c : cases) {
        RunResult r = Ftf({"calc", Write("c.json", c.description)}, false);
        EXPECT_EQ(r.status, 1) << c.description;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.description << "\n" << r.err;
    }
}

}  // namespace
