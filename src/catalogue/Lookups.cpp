/*
 * Answers questions about catalogue data: articles, prices, currencies, price groups, colours,
 * systems, complects and parameter sets, each read from one of the TDM tables. Most lookups move
 * that table's current record with Locate or FindKey and then read fields from it, so a call
 * leaves the table on the found row (or where the failed search left it). A missing code either
 * raises FtfError with a message filled by FillText or FillNumber, or, for the `silent` variants
 * and the plain name getters, returns a blank or default value. Prices pass through
 * GetArticlePrice, which turns the article's price into the working currency with ConvertPrice and
 * the rates from LoadCurrencyRates, then applies the price group's adjustment.
 */
#include "catalogue/Lookups.h"

#include <cstdio>
#include <optional>
#include <string>

#include "catalogue/Tdm.h"
#include "common/Error.h"
#include "settings/Setup.h"

namespace ftf {

namespace {

// The messages carry "%s" with catalogue codes of any length, so they are filled by hand.
std::string FillText(std::string_view format, std::string_view arg) {
    // Only the first "%s" is replaced, and the argument is inserted verbatim, so a "%" inside a
    // catalogue code is not read as a directive. A format without "%s" comes back unchanged;
    // "[%s]!" with "A1" gives "[A1]!".
    std::string out;
    const std::size_t at = format.find("%s");
    if (at == std::string_view::npos) return std::string(format);
    out.append(format.substr(0, at));
    out.append(arg);
    out.append(format.substr(at + 2));
    return out;
}

std::string FillNumber(std::string_view format, long long number) {
    // 32 bytes hold any long long, which needs at most 20 characters with its sign.
    char digits[32];
    std::snprintf(digits, sizeof digits, "%lld", number);
    std::string out;
    // Like FillText, only the first "%d" is replaced.
    const std::size_t at = format.find("%d");
    if (at == std::string_view::npos) return std::string(format);
    out.append(format.substr(0, at));
    out.append(digits);
    out.append(format.substr(at + 2));
    return out;
}

// User-facing messages; each takes one "%s" or "%d" filled by FillText or FillNumber.
constexpr std::string_view kNoProdArticle =
    "В каталоге отсутствуют данные для [%s]!\r\n(Поиск [Артикул производителя] через [Код])";
constexpr std::string_view kNoUnit = "В каталоге отсутствуют данные для [%s]!\r\n(Поиск [Ед.изм] через [Код])";
constexpr std::string_view kNoName =
    "В каталоге отсутствуют данные для [%s]!\r\n(Поиск [Наименование] через [Код])";
constexpr std::string_view kNoMaterial = "В каталоге не найден материал с кодом [%s]!";
constexpr std::string_view kNoPriceGroup = "В каталоге ценовых групп отсутствуют данные для группы [%d]!";
constexpr std::string_view kZeroWorkingValue = "Значение текущей валюты = 0!";
constexpr std::string_view kNoRate = "В списке курсов валют отсутствует валюта [%d]!";
constexpr std::string_view kNoSystem = "В БД отсутствуют данные для системы [%s]!";
constexpr std::string_view kNoComplect = "В БД комплектов фурнитур отсутствуют\r\nданные для комплекта [%s]";
constexpr std::string_view kNoFalz = "В БД параметров фальца отсутствуют данные для кода [%d]!";
constexpr std::string_view kNoDorn = "В БД параметров дорнмасса отсутствуют данные для кода [%d]!";
constexpr std::string_view kNoStulp = "В БД типов штульпа отсутствуют данные для кода [%d]!";
constexpr std::string_view kNoOpen = "В БД типов открываний створок отсутствуют данные для кода [%d]!";

// A single-precision value rounded to the currency step (the working value, the adjustment).
Money RoundRate(float value) { return Money::FromRawReal(static_cast<long double>(value) * Money::kScale); }

// Leaves T_Currency on the found row, which the currency getters below then read.
bool LocateCurrency(TDM& dm, std::int32_t currencyId) {
    return dm.T_Currency().Locate("ID", Value(currencyId));
}

bool LocateSystem(TDM& dm, std::string_view systemCode) {
    return dm.T_SysList().Locate("ID", Value(systemCode));
}

// Shared by the four parameter tables, all keyed by an integer "ID".
bool LocateParam(Table& list, std::int32_t code) { return list.Locate("ID", Value(code)); }

}  // namespace

// With no setup, the list and the currency id keep their default values.
WorkingCurrency WorkingCurrency::FromSetup(const TftfSetup* setup) {
    WorkingCurrency w;
    if (setup) {
        w.list = setup->ActiveCurrencyList;
        w.currencyId = setup->ActiveCurrencyID;
    }
    return w;
}

// Reads the setup at each call, so a change of the active currency is seen by the next price
// calculation.
WorkingCurrency WorkingCurrency::Current() { return FromSetup(CurrentSetup()); }

// --- articles ---------------------------------------------------------------------------------------

bool LocateArticle(TDM& dm, std::string_view articleId) {
    // Moves T_Catalog to the article; the article getters read their fields from that row.
    return dm.T_Catalog().Locate("ID", Value(articleId));
}

// `which` 0 chooses by the record: UseArticle 2 gives ProdArticle2, any other value ProdArticle; 1
// and 2 choose directly; any other value gives "". A silent miss also gives "", the same as an
// article with a blank code.
std::string GetProdArticle(TDM& dm, std::string_view articleId, int which, bool silent) {
    if (!LocateArticle(dm, articleId)) {
        if (silent) return {};
        throw FtfError(FillText(kNoProdArticle, articleId));
    }
    Table& t = dm.T_Catalog();
    switch (which) {
        case 0: return t.AsText(t.AsInt("UseArticle") == 2 ? "ProdArticle2" : "ProdArticle");
        case 1: return t.AsText("ProdArticle");
        case 2: return t.AsText("ProdArticle2");
        default: return {};
    }
}

bool GetArticleInfo(TDM& dm, std::string_view articleId, bool silent, ArticleInfo& info) {
    // Reset first, so a silent miss returns false with every field cleared.
    info = ArticleInfo{};
    if (!LocateArticle(dm, articleId)) {
        if (silent) return false;
        throw FtfError(FillText(kNoProdArticle, articleId));
    }
    Table& t = dm.T_Catalog();
    info.ProdArticle = t.AsText("ProdArticle");
    info.ProdArticle2 = t.AsText("ProdArticle2");
    info.Name = t.AsText("Name");
    info.Unit = t.AsText("Unit");
    return true;
}

// Unlike the other article getters, this has no silent form: a missing article always raises.
std::string GetArticleUnit(TDM& dm, std::string_view articleId) {
    if (!LocateArticle(dm, articleId)) throw FtfError(FillText(kNoUnit, articleId));
    return dm.T_Catalog().AsText("Unit");
}

std::string GetArticleName(TDM& dm, std::string_view articleId, bool silent) {
    if (!LocateArticle(dm, articleId)) {
        if (silent) return {};
        throw FtfError(FillText(kNoName, articleId));
    }
    return dm.T_Catalog().AsText("Name");
}

Money GetArticlePrice(TDM& dm, std::string_view articleId, bool silent, const WorkingCurrency& working) {
    // Computed before the article is located; it only reads the currency list, so the catalogue's
    // current record is not affected.
    const Money workingValue = RoundRate(GetCurrencyRate(working.list, working.currencyId));
    if (!LocateArticle(dm, articleId)) {
        // A silent miss returns zero before the working value is checked, so a zero rate is only
        // reported for articles that exist.
        if (silent) return Money{};
        throw FtfError(FillText(kNoName, articleId));
    }
    Table& t = dm.T_Catalog();
    // Currency, price and price group are read while T_Catalog is still on the article.
    const std::int32_t currency = static_cast<std::int32_t>(t.AsInt("Currency"));
    const Money price = t.AsMoney("Price");
    const std::int32_t priceGroup = static_cast<std::int32_t>(t.AsInt("PriceGrp"));

    // A zero working value would be a divisor in ConvertPrice; with no currency list
    // GetCurrencyRate gives 0, so that case raises here.
    if (workingValue.Raw() == 0) throw FtfError(std::string(kZeroWorkingValue));
    // A working currency missing from the list reads -1 and would turn every price negative.
    if (FindCurrencyIndex(working.list, working.currencyId) < 0)
        throw FtfError(FillNumber(kNoRate, working.currencyId));
    // ConvertPrice raises in its turn if the article's own currency has no rate.
    const Money converted = ConvertPrice(working.list, currency, price, workingValue);

    Money adjustment;
    // Group 0 means no adjustment; level 0 reads the group's Reduce_1 column, and an unknown group
    // raises.
    if (priceGroup != 0) adjustment = RoundRate(GetPriceGroupReduce(dm, priceGroup, 0));
    // converted × (1 + adjustment ÷ 100) as converted + converted × adjustment ÷ 100: both are
    // counts of ten-thousandths, so the product is exact and a tie stays a tie.
    const long double delta = static_cast<long double>(converted.Raw()) *
                              static_cast<long double>(adjustment.Raw()) /
                              (100.0L * static_cast<long double>(Money::kScale));
    // Example: converted 100.0000 (raw 1000000) with adjustment -5.0000 (raw -50000) gives delta
    // 1000000 × -50000 ÷ 1000000 = -50000, so the price is 95.0000.
    return Money::FromRawReal(static_cast<long double>(converted.Raw()) + delta);
}

Money GetArticlePrice(TDM& dm, std::string_view articleId, bool silent) {
    return GetArticlePrice(dm, articleId, silent, WorkingCurrency::Current());
}

bool IsVirtualArticle(TDM& dm, std::string_view articleId) {
    // An empty code answers false without touching the table.
    if (articleId.empty()) return false;
    Table& t = dm.T_Catalog();
    if (!t.IsOpen()) return LocateArticle(dm, articleId) && t.AsInt("Virtual") == 1;  // raises "closed"
    // Looked up without moving the catalogue's current record. The calculation, which asks for
    // every item it adds, keeps the answers in its own cache.
    const std::optional<Value> flag = t.Lookup("ID", {Value(articleId)}, "Virtual");
    // No matching row gives an empty optional, read as not virtual.
    return flag && flag->AsInt() == 1;
}

Value GetCatalogFieldByID(TDM& dm, std::string_view articleId, std::string_view fieldName, bool silent) {
    // Blank is returned before any search when either argument is empty, whatever `silent` says.
    if (articleId.empty() || fieldName.empty()) return Value::Blank();
    if (!LocateArticle(dm, articleId)) {
        if (silent) return Value::Blank();
        throw FtfError(FillText(kNoMaterial, articleId));
    }
    // A column the program does not hold yields no value and reads as blank rather than raising.
    std::optional<Value> v = dm.T_Catalog().TryGet(fieldName);
    return v ? *v : Value::Blank();
}

// --- price groups and currencies ----------------------------------------------------------------------

float GetPriceGroupReduce(TDM& dm, std::int32_t priceGroup, int level) {
    // Always raises for an unknown group; there is no silent form.
    Table& t = dm.T_PriceGrp();
    if (!t.Locate("GroupID", Value(priceGroup))) throw FtfError(FillNumber(kNoPriceGroup, priceGroup));
    // Levels count from 0, while the columns are named from Reduce_1.
    return static_cast<float>(t.AsReal("Reduce_" + std::to_string(level + 1)));
}

// Two failure values: 0 when there is no list, -1 when the currency is not in it. Callers that
// must tell a real rate from these check FindCurrencyIndex first.
float GetCurrencyRate(const TftfCurrencyList* list, std::int32_t currencyId) {
    if (!list) return 0;
    const TftfCurrencyItem* item = FindCurrencyItem(*list, currencyId);
    return item ? item->Rate : -1.0f;
}

// Linear scan; with duplicate codes the first entry wins.
int FindCurrencyIndex(const TftfCurrencyList* list, std::int32_t currencyId) {
    if (!list) return -1;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].CurrencyCode == currencyId) return static_cast<int>(i);
    return -1;
}

// Both failure cases are checked before any arithmetic. Example: amount 10.0000 (raw 100000), rate
// 2.5 and working value 5.0000 (raw 50000) give 100000 × 2.5 × 10000 ÷ 50000 = 50000, that is
// 5.0000.
Money ConvertPrice(const TftfCurrencyList* list, std::int32_t currencyId, Money amount, Money workingValue) {
    if (workingValue.Raw() == 0) throw FtfError(std::string(kZeroWorkingValue));
    // Without a rate the amount would silently become 0 (no list) or change its sign (-1).
    if (FindCurrencyIndex(list, currencyId) < 0) throw FtfError(FillNumber(kNoRate, currencyId));
    const float rate = GetCurrencyRate(list, currencyId);
    // amount × rate ÷ working value on the counts of ten-thousandths, the division last: for
    // ordinary prices the numerator is exact, so an exact half stays a half and rounds to even.
    const long double raw = static_cast<long double>(amount.Raw()) * static_cast<long double>(rate) *
                            static_cast<long double>(Money::kScale) /
                            static_cast<long double>(workingValue.Raw());
    return Money::FromRawReal(raw);
}

Money ConvertPrice(std::int32_t currencyId, Money amount, Money workingValue) {
    return ConvertPrice(WorkingCurrency::Current().list, currencyId, amount, workingValue);
}

// The list is cleared before reading, so it mirrors T_Currency in table order. The walk leaves the
// table at its end, and the rates are narrowed to float.
void LoadCurrencyRates(TDM& dm, TftfCurrencyList* list) {
    if (!list) return;
    list->clear();
    Table& t = dm.T_Currency();
    for (t.First(); !t.Eof(); t.Next()) {
        TftfCurrencyItem item;
        item.CurrencyCode = static_cast<std::int32_t>(t.AsInt("ID"));
        item.Rate = static_cast<float>(t.AsReal("Value"));
        list->push_back(item);
    }
}

std::string GetCurrencyName(TDM& dm, std::int32_t currencyId) {
    // An unknown currency gives an empty name.
    if (!LocateCurrency(dm, currencyId)) return {};
    return dm.T_Currency().AsText("Name");
}

int GetCurrencyDecimals(TDM& dm, std::int32_t currencyId) {
    // An unknown currency gets the default number of decimals rather than an error.
    if (!LocateCurrency(dm, currencyId)) return kDefaultCurrencyDecimals;
    return static_cast<int>(dm.T_Currency().AsInt("Dec"));
}

bool GetCurrencyWords(TDM& dm, std::int32_t currencyId, CurrencyWords& words) {
    // On a miss `words` is left exactly as the caller passed it.
    if (!LocateCurrency(dm, currencyId)) return false;
    Table& t = dm.T_Currency();
    words.UnitOne = t.AsText("Nominative");
    words.UnitFew = t.AsText("Genitive");
    words.UnitMany = t.AsText("GenitivePlural");
    words.UnitGender = static_cast<std::uint8_t>(t.AsInt("Gender"));
    words.Decimals = static_cast<int>(t.AsInt("Dec"));
    return true;
}

// --- colours, systems and complects -------------------------------------------------------------------

std::string GetColorName(TDM& dm, std::string_view colorCode) {
    // An empty colour code answers "" without searching.
    if (colorCode.empty() || !dm.T_Color().Locate("Color", Value(colorCode))) return {};
    return dm.T_Color().AsText("Name");
}

std::int32_t GetSystemCommonGrp(TDM& dm, std::string_view systemCode, bool silent) {
    // A silent miss gives group 0.
    if (!LocateSystem(dm, systemCode)) {
        if (silent) return 0;
        throw FtfError(FillText(kNoSystem, systemCode));
    }
    return static_cast<std::int32_t>(dm.T_SysList().AsInt("CommonGrp"));
}

std::string GetSystemName(TDM& dm, std::string_view systemCode) {
    if (!LocateSystem(dm, systemCode)) return {};
    return dm.T_SysList().AsText("Name");
}

std::string GetSystemBaseColor(TDM& dm, std::string_view systemCode) {
    Table& t = dm.T_SysList();
    // Searches with FindKey and the code as the one key value, while GetSystemName locates by the
    // "ID" field.
    if (!t.FindKey({Value(systemCode)})) return {};
    return t.AsText("BaseColor");
}

std::string GetStrikeSystemName(TDM& dm, std::string_view strikeSystemCode) {
    Table& t = dm.T_SysProf();
    // Searched by the strike system code in SchlSysID, not by the table's ID.
    if (!t.Locate("SchlSysID", Value(strikeSystemCode))) return {};
    return t.AsText("Name");
}

bool LocateComplect(TDM& dm, std::string_view complectId) {
    return dm.T_FrnComp().FindKey({Value(complectId)});
}

std::string GetComplectName(TDM& dm, std::string_view complectId) {
    // The throwing form; TryGetComplectName reports a miss through its return value instead.
    if (!LocateComplect(dm, complectId)) throw FtfError(FillText(kNoComplect, complectId));
    return dm.T_FrnComp().AsText("Name");
}

bool TryGetComplectName(TDM& dm, std::string_view complectId, std::string& name) {
    // Cleared first, so a miss leaves an empty name.
    name.clear();
    if (!LocateComplect(dm, complectId)) return false;
    name = dm.T_FrnComp().AsText("Name");
    return true;
}

int GetComplectGroup(TDM& dm, std::string_view complectId) {
    if (!LocateComplect(dm, complectId)) return 0;
    return static_cast<int>(dm.T_FrnComp().AsInt("Group"));
}

std::int32_t GetComplectScreenColor(TDM& dm, std::string_view complectId) {
    // An unknown complect gets the default screen colour.
    if (!LocateComplect(dm, complectId)) return kDefaultComplectScreenColor;
    return static_cast<std::int32_t>(dm.T_FrnComp().AsInt("ScrColor"));
}

int GetComplectImage(TDM& dm, std::string_view complectId) {
    if (!LocateComplect(dm, complectId)) return 0;
    return static_cast<int>(dm.T_FrnComp().AsInt("Image"));
}

ComplectPrintInfo GetComplectPrintInfo(TDM& dm, std::string_view complectId) {
    ComplectPrintInfo info;
    if (!LocateComplect(dm, complectId)) return info;
    info.PrintName = dm.T_FrnComp().AsText("PrintName");
    // Printable only when the stored value is exactly 1.
    info.Printable = dm.T_FrnComp().AsInt("Printable") == 1;
    return info;
}

int GetSideHandleDirect(TDM& dm, std::string_view complectId, int sideNo) {
    Table& t = dm.T_FrnSide();
    // The field list and the values go in the same order: complect id, then side number. No such
    // side gives 0.
    if (!t.Locate("ID;Side", {Value(complectId), Value(sideNo)})) return 0;
    return static_cast<int>(t.AsInt("HandleDirect"));
}

// --- parameter sets -------------------------------------------------------------------------------------

FalzParams GetFalzParams(TDM& dm, std::int32_t code, bool silent) {
    // A silent miss returns these parameters at their default values.
    FalzParams p;
    Table& t = dm.T_FalzList();
    if (!LocateParam(t, code)) {
        if (silent) return p;
        throw FtfError(FillNumber(kNoFalz, code));
    }
    p.FalzLuft = static_cast<int>(t.AsInt("FalzLuft"));
    p.FalzSize = static_cast<int>(t.AsInt("FalzSize"));
    p.FalzPos = static_cast<int>(t.AsInt("FalzPos"));
    return p;
}

float GetDornMass(TDM& dm, std::int32_t code, bool silent) {
    Table& t = dm.T_DornList();
    if (!LocateParam(t, code)) {
        if (silent) return 0;
        throw FtfError(FillNumber(kNoDorn, code));
    }
    return static_cast<float>(t.AsReal("DornMass"));
}

int GetStulpType(TDM& dm, std::int32_t code, bool silent) {
    Table& t = dm.T_StulpList();
    if (!LocateParam(t, code)) {
        if (silent) return 0;
        throw FtfError(FillNumber(kNoStulp, code));
    }
    return static_cast<int>(t.AsInt("StulpType"));
}

std::uint8_t GetOpenType(TDM& dm, std::int32_t code, bool silent) {
    Table& t = dm.T_OpenList();
    if (!LocateParam(t, code)) {
        if (silent) return 0;
        throw FtfError(FillNumber(kNoOpen, code));
    }
    return static_cast<std::uint8_t>(t.AsInt("OpenType"));
}

namespace {
// An unknown code gives "" and never raises; the four name getters below share this.
std::string ParamName(Table& t, std::int32_t code) {
    if (!LocateParam(t, code)) return {};
    return t.AsText("Name");
}
}  // namespace

std::string GetFalzName(TDM& dm, std::int32_t code) { return ParamName(dm.T_FalzList(), code); }
std::string GetDornName(TDM& dm, std::int32_t code) { return ParamName(dm.T_DornList(), code); }
std::string GetStulpName(TDM& dm, std::int32_t code) { return ParamName(dm.T_StulpList(), code); }
std::string GetOpenName(TDM& dm, std::int32_t code) { return ParamName(dm.T_OpenList(), code); }

}  // namespace ftf
