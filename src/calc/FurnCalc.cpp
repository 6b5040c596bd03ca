#include "calc/FurnCalc.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>

#include "catalogue/Lookups.h"
#include "catalogue/Tdm.h"
#include "common/Error.h"
#include "common/NumberFormat.h"
#include "common/Prompter.h"
#include "model/Construction.h"
#include "model/Geometry.h"
#include "model/Measures.h"
#include "settings/Setup.h"

namespace ftf {

namespace {

// --- texts -------------------------------------------------------------------------------------

std::string Num(long long v) { return std::to_string(v); }

// Filter texts are made for every element and item of a run: their parts are appended to one
// text rather than joined through temporaries.
struct Quoted {
    std::string_view code;  // a code inside a filter literal: a quote is doubled so that it stays one literal
};
struct Fixed {
    long double value;
    int decimals;              // "%.Nf" with "." as filter expressions need, whatever the process formats are
    TFilterNumbers& numbers;   // the run's texts of numbers already formatted
};

void Put(std::string& s, std::string_view text) { s.append(text); }
void Put(std::string& s, long long v) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    s.append(digits, end);
}
void Put(std::string& s, Quoted q) {
    for (char c : q.code) {
        s += c;
        if (c == '\'') s += '\'';
    }
}
// Appended at once: the text is good only until the next number is formatted.
void Put(std::string& s, const Fixed& f) { s.append(f.numbers.Text(f.value, f.decimals)); }

template <class... Parts>
void Cat(std::string& s, const Parts&... parts) {
    (Put(s, parts), ...);
}

// Filters on codes compare them exactly: a trailing "*" in a code is no wildcard.
FilterOptions ExactCodes() {
    FilterOptions o;
    o.noPartialCompare = true;
    return o;
}

// A code field of a row as its enumeration; a value no 32-bit code can hold reads as -1, which
// names nothing, so it takes the "any other code" branch as it always did.
template <class Code>
Code CodeOf(std::int64_t value) {
    return static_cast<Code>(value >= INT32_MIN && value <= INT32_MAX ? value : -1);
}

// --- messages ------------------------------------------------------------------------------------

// Every message about one row of a complect names the complect and the row's element, then says
// what is wrong with the row.
std::string ElementMessage(const std::string& complectName, const std::string& elementName,
                           std::string_view what) {
    std::string s = "В БД наборов фурнитуры в комплекте [" + complectName + "]\r\nсодержится элемент фурнитуры [" +
                    elementName + "],\r\n";
    s.append(what);
    return s;
}

constexpr std::string_view kFFL1 =
    "для которого определены условия установки, зависящие от\r\nдлины стороны, на которую он "
    "устанавливается.\r\nНомер 1-ой расчетной стороны в условиях определен неверно!";
constexpr std::string_view kFFL2 =
    "для которого определены условия установки, зависящие от\r\nдлины стороны, на которую он "
    "устанавливается.\r\nНомер 2-ой расчетной стороны в условиях определен неверно!";
constexpr std::string_view kFFR1 =
    "для которого определены условия установки, зависящие от\r\nрадиуса стороны, на которую он "
    "устанавливается.\r\nНомер 1-ой расчетной стороны в условиях определен неверно!";
constexpr std::string_view kFFR2 =
    "для которого определены условия установки, зависящие от\r\nрадиуса стороны, на которую он "
    "устанавливается.\r\nНомер 2-ой расчетной стороны в условиях определен неверно!";
constexpr std::string_view kFFA =
    "для которого определены условия установки, зависящие от\r\nпараметров угла, на который он "
    "устанавливается.\r\nНомер расчетного угла в условиях определен неверно!";
constexpr std::string_view kAdjacentSideNo =
    "для которого определены условия установки, зависящие от\r\nдлины стороны смежной "
    "створки.\r\nНомер стороны смежной створки в условиях определен неверно!";
constexpr std::string_view kNoAdjacent =
    "для которого определены условия установки, зависящие от\r\nдлины стороны смежной "
    "створки.\r\nСмежная створка не установлена. Установите сначала створку.";
constexpr std::string_view kNoAdjacentSet =
    "для которого определена ссылка на артикул смежной штульповой створки.\r\n"
    "Комплект для смежной створки еще не определен. Установите сначала комплект на соседнюю створку!";
constexpr std::string_view kSide1 =
    "который использует принцип расчета, зависящий от\r\nпараметров стороны, на которую он "
    "устанавливается.\r\nНомер 1-ой расчетной стороны определен неверно!";
constexpr std::string_view kSide2 =
    "который использует принцип расчета, зависящий от\r\nпараметров стороны, на которую он "
    "устанавливается.\r\nНомер 2-ой расчетной стороны определен неверно!";
constexpr std::string_view kAngle =
    "который использует принцип расчета, зависящий от\r\nугла, на котором он "
    "устанавливается.\r\nНомер расчетного угла определен неверно!";
constexpr std::string_view kZeroScaleStep = "имеющий масштабирование и шаг равный нулю!";

std::string BadLengthMessage(double length, std::int64_t minLength) {
    return "имеющий недопустимое расчетное значение длины " + FormatFixed(static_cast<long double>(length), 1) +
           " (Мин. допустимая длина = " + Num(minLength) +
           ")!\r\n(Одна из возможных причин - установлена недопустимая высота ручки при расчете тяги)";
}

std::string NoComplectMessage(const std::string& id) {
    return "Комплект фурнитуры [" + id + "] не найден в документации!";
}
std::string NoElementMessage(const std::string& id) {
    return "Элемент фурнитуры [" + id + "] не найден в документации!";
}

// --- sash measures --------------------------------------------------------------------------------

int SideCount(const TftfFlugel& s) { return static_cast<int>(s.Sides.size()); }
int CornerCount(const TftfFlugel& s) { return static_cast<int>(s.Points.size()); }
bool ValidSide(const TftfFlugel& s, std::int64_t n) { return n >= 1 && n <= SideCount(s); }
bool ValidCorner(const TftfFlugel& s, std::int64_t n) { return n >= 1 && n <= CornerCount(s); }
const TftfLine& SideAt(const TftfFlugel& s, std::int64_t n) { return *s.Sides[static_cast<std::size_t>(n - 1)]; }
float LengthOf(const TftfFlugel& s, std::int64_t n) { return SideLength(SideAt(s, n)); }
std::int32_t RadiusOf(const TftfFlugel& s, std::int64_t n) { return UnitsToMm(SideAt(s, n).Radius); }
float AngleOf(const TftfFlugel& s, std::int64_t n) { return CornerAngleAt(s, static_cast<int>(n - 1)); }

// A row's range of one measure: a maximum of 0 or less sets no upper bound. The bounds keep the
// type of their column, so each comparison is made as the row states it.
template <class Bound, class Value>
bool InRowRange(Value value, Bound min, Bound max) {
    return !((max > 0 && max < value) || min > value);
}

// The arc-kind mask of a row (FFR1Type, FFR2Type): 0 or bit 0 any kind.
bool ArcKindAllowed(const TftfLine& side, std::int64_t mask) {
    if (mask == 0 || (mask & 1) != 0) return true;
    return (IsHalfCircleArc(side) && (mask & 2) != 0) || (IsSegmentArc(side) && (mask & 4) != 0) ||
           (IsEllipseArc(side) && (mask & 8) != 0);
}

// StulpType masks of FrnSet and FrnItoI: 0 every type, bit 0 every type, else bit s.
bool StulpAllowed(std::int64_t mask, std::int32_t stulpType) {
    if (mask == 0 || (mask & 1) != 0) return true;
    if (stulpType < 0 || stulpType > 62) return false;
    return (mask & (std::int64_t{1} << stulpType)) != 0;
}

std::string ColourOf(std::int64_t code, const TExpandInputs& in) {
    switch (CodeOf<ArticleColour>(code)) {
        case ArticleColour::OuterProfile: return in.OuterColor;
        case ArticleColour::InnerProfile: return in.InnerColor;
        case ArticleColour::ByOpenType: return in.Params.OpenType == 1 ? in.OuterColor : in.InnerColor;
        default: return in.SetColor;
    }
}

// The conditions that measure side Side1No, side Side2No: its length and its radius both.
bool MeasuresSide1(ArticleCondition c) {
    return c == ArticleCondition::Side1Length || c == ArticleCondition::BothSideLengths ||
           c == ArticleCondition::Side1Radius || c == ArticleCondition::BothSideRadii;
}
bool MeasuresSide2(ArticleCondition c) {
    return c == ArticleCondition::Side2Length || c == ArticleCondition::BothSideLengths ||
           c == ArticleCondition::Side2Radius || c == ArticleCondition::BothSideRadii;
}

bool IsDebug() {
    const TftfSetup* setup = CurrentSetup();
    return setup && setup->DebugMode;
}

const TElementInfo* FindElement(TCalcContext& c, const std::string& id) {
    return c.cache.Element(c.dm.T_FrnItem(), id);
}

}  // namespace

// --- property match ------------------------------------------------------------------------------

bool CheckProps(TCalcContext& c, std::int32_t propKey, const std::vector<std::string>& chosen, int part) {
    const std::vector<std::int64_t>* ids = c.cache.PropertyValues(c.dm.T_FrnProp(), propKey);
    if (!ids) return true;
    const char digit = static_cast<char>('0' + part);
    for (const std::string& entry : chosen) {
        if (part < 0 || part > 9 || entry.empty() || entry[0] != digit) continue;
        // The digit and the character after it; the rest is the value ID.
        const std::string_view rest = entry.size() > 2 ? std::string_view(entry).substr(2) : std::string_view();
        double parsed = 0;
        if (!ParseDecimal(rest, parsed) || parsed != std::floor(parsed)) continue;
        const auto v = static_cast<std::int64_t>(parsed);
        if (std::find(ids->begin(), ids->end(), v) != ids->end()) continue;
        // The key allows other values of this property (the same ten) but not the chosen one.
        const std::int64_t d = (v / 10) * 10;
        for (std::int64_t id : *ids)
            if (id >= d && id < d + 10) return false;
    }
    return true;
}

int CountByScheme(std::string_view scheme, double size) {
    int count = 0;
    std::size_t start = 0;
    while (start <= scheme.size()) {
        std::size_t end = scheme.find(';', start);
        if (end == std::string_view::npos) end = scheme.size();
        std::string_view field = scheme.substr(start, end - start);
        while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
        while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
        bool number = !field.empty();
        std::size_t i = 0;
        if (number && (field[0] == '-' || field[0] == '+')) i = 1;
        if (i >= field.size()) number = false;
        for (; number && i < field.size(); ++i)
            if (field[i] < '0' || field[i] > '9') number = false;
        if (number && field.size() < 12) {
            const long long v = std::stoll(std::string(field));
            if (v != -1 && static_cast<double>(v) <= size) ++count;
        }
        if (end == scheme.size()) break;
        start = end + 1;
    }
    return count;
}

// --- article selection ----------------------------------------------------------------------------

namespace {
constexpr std::array<const char*, 2> kArticleRuleFields{"CatalogID", "HandleHeight"};
}  // namespace

std::string BuildArticleFilter(TFilterNumbers& numbers, const TElementFlags& f, const TArticleRequest& r,
                               std::string* fallback) {
    std::string s;
    s.reserve(256);
    auto fixed = [&numbers](long double value, int decimals) { return Fixed{value, decimals, numbers}; };
    // The size clause: "<field>Min <= v and <field>Max >= v " for each measure, joined by "and ".
    auto range = [&s](std::string_view field, const auto& v) {
        Cat(s, field, "Min <= ", v, " and ", field, "Max >= ", v, " ");
    };
    auto ranges = [&s, &range](std::string_view field1, const auto& v1, std::string_view field2, const auto& v2) {
        range(field1, v1);
        s += "and ";
        range(field2, v2);
    };
    const long long ffb = r.FFB, ffh = r.FFH;
    switch (r.Condition) {
        case ArticleCondition::RebateWidth: range("FFB", ffb); break;
        case ArticleCondition::RebateHeight: range("FFH", ffh); break;
        case ArticleCondition::RebateWidthAndHeight: ranges("FFB", ffb, "FFH", ffh); break;
        case ArticleCondition::Side1Length: range("FFL1", fixed(r.L1, 0)); break;
        case ArticleCondition::Side2Length: range("FFL2", fixed(r.L2, 0)); break;
        case ArticleCondition::BothSideLengths: ranges("FFL1", fixed(r.L1, 0), "FFL2", fixed(r.L2, 0)); break;
        case ArticleCondition::CornerAngle: range("FFA", fixed(r.A, 2)); break;
        case ArticleCondition::Side1Radius: range("FFR1", fixed(r.R1, 0)); break;
        case ArticleCondition::Side2Radius: range("FFR2", fixed(r.R2, 0)); break;
        case ArticleCondition::BothSideRadii: ranges("FFR1", fixed(r.R1, 0), "FFR2", fixed(r.R2, 0)); break;
        default: break;
    }
    // Each criterion has a first form and an "and" form (its joiner, then the body); both are
    // used exactly as written. A body is only formatted for a criterion the element checks.
    auto add = [&s](bool on, const char* joiner, const auto&... body) {
        if (!on) return;
        if (!s.empty()) s += joiner;
        Cat(s, body...);
    };
    const TSashParams& p = r.Params;
    add(f.HasFalzLuft, "and ", "FalzLuft = ", static_cast<long long>(p.FalzLuft), " ");
    add(f.HasFalzSize, "and ", "FalzSize = ", static_cast<long long>(p.FalzSize), " ");
    add(f.HasFalzPos, "and ", "FalzPos = ", static_cast<long long>(p.FalzPos), " ");
    add(f.CheckWeight, "and ", "WeightMin <= ", fixed(r.Weight, 2), " and  WeightMax >= ", fixed(r.Weight, 2), " ");
    add(f.HasDornMass, "and ", "DornMassMin <= ", fixed(p.Backset, 2), " and DornMassMax >= ", fixed(p.Backset, 2),
        " ");
    add(f.CheckThickness, " and ", "ThicknessMin <= ", fixed(p.ProfileThickness, 0), " and ThicknessMax >= ",
        fixed(p.ProfileThickness, 0), " ");
    add(f.CheckProfWidth, " and ", "ProfWidthMin <= ", fixed(r.ProfileWidth, 0), " and ProfWidthMax >= ",
        fixed(r.ProfileWidth, 0), " ");
    add(f.HasProfSys, "and ", "ProfSys = '", Quoted{r.StrikeSystem}, "' ");
    add(f.CheckStulpType, "and ", "StulpType = ", static_cast<long long>(r.StulpType), " ");
    add(f.CheckDirect, "and ", "(Direct = 3 or Direct = ", static_cast<long long>(r.Direction), ") ");
    add(true, "and ", "ID='", Quoted{r.ElementId}, "' ");
    if (fallback) {
        fallback->assign(s);
        fallback->append(s.empty() ? "Color = '' " : "and Color = '' ");
    }
    add(f.HasColor, "and ", "Color = '", Quoted{r.Color}, "' ");
    return s;
}

namespace {

// Half the size the condition's clause measures, for a rule row without a handle height of its
// own; conditions without such a size give none.
std::int32_t HandleHeightOfSize(const TArticleRequest& r) {
    switch (r.Condition) {
        case ArticleCondition::RebateWidth: return RoundAway(static_cast<long double>(r.FFB) / 2);
        case ArticleCondition::RebateHeight: return RoundAway(static_cast<long double>(r.FFH) / 2);
        case ArticleCondition::Side1Length:
        case ArticleCondition::BothSideLengths: return RoundAway(static_cast<long double>(r.L1) / 2);
        case ArticleCondition::Side2Length: return RoundAway(static_cast<long double>(r.L2) / 2);
        default: return 0;
    }
}

}  // namespace

TArticleResult SelectArticle(TCalcContext& c, const TArticleRequest& r) {
    TArticleResult result;
    Table& art = c.dm.T_FrnArt();
    TRuleRows<2>& rules = c.cache.ArticleRules(art);
    if (!rules.keys.Has(r.ElementId)) return result;

    const TElementInfo* element = FindElement(c, r.ElementId);
    if (!element) throw FtfError(NoElementMessage(r.ElementId));
    const std::string& elementName = element->Name;
    const TElementFlags& f = element->Flags;

    if (f.HasProfSys && r.StrikeSystem.empty())
        throw FtfError("Для комплекта фурнитуры [" + r.CallerName + "]\r\nне указана система ответных планок!");
    std::string fallback;
    const std::string filter = BuildArticleFilter(c.cache.FilterNumbers(), f, r, &fallback);

    int matched = 0;
    std::int64_t rowHandle = 0;
    {
        FilterScope scope(art, filter, ExactCodes());
        matched = art.RecordCount();
        if (matched == 0 && f.HasColor) {
            scope.Reset(fallback);
            matched = art.RecordCount();
        }
        if (matched > 1) {
            ChoiceRequest choice;
            choice.caption = "Список артикулов";
            choice.text = "В документации присутствует несколько альтернативных вариантов. Выберите нужный элемент.";
            choice.columns = {"CatalogID", "CatalogNameLookup"};
            for (art.First(); !art.Eof(); art.Next())
                choice.rows.push_back({art.AsText("CatalogID"), art.AsText("CatalogNameLookup")});
            choice.initialRow = 0;
            art.First();
            int row = CurrentPrompter().Choose(choice);
            row = std::clamp(row, 0, matched - 1);
            art.MoveBy(row);
        }
        if (matched > 0) {
            const auto fields = rules.fields.Of(art, kArticleRuleFields);
            result.Article = art.TextAt(fields[0]);
            rowHandle = art.IntAt(fields[1]);
        }
    }
    if (matched == 0) {
        if (!r.Required) return result;
        if (!r.AlertText.empty()) throw FtfError(r.AlertText);
        throw FtfError("В БД артикулов фурнитуры не найден подходящий\r\nартикул для элемента фурнитуры [" +
                       elementName + "]!\r\n\r\nИскомый запрос:\r\n" + filter);
    }
    if (result.Article.empty())
        throw FtfError("В БД артикулов фурнитуры найден пустой\r\nартикул для элемента фурнитуры [" + elementName +
                       "]!");
    result.Found = true;
    if (r.DefineHandleHeight)
        result.HandleHeight = rowHandle != 0 ? static_cast<std::int32_t>(rowHandle) : HandleHeightOfSize(r);
    return result;
}

// --- complect expansion ---------------------------------------------------------------------------

namespace {

// One FrnSet row, read before anything else moves the datasets.
struct SetRow {
    std::string Item, UseIfArt, ScaleScheme, LenFormula, Note, Alert;
    std::int64_t PropKey, ItemSideNo, FFBMin, FFBMax, FFHMin, FFHMax, FFL1No, FFL1Min, FFL1Max, FFL2No, FFL2Min,
        FFL2Max, FFR1No, FFR1Min, FFR1Max, FFR1Type, FFR2No, FFR2Min, FFR2Max, FFR2Type, FFANo, FFL21No, FFL21Min,
        FFL21Max, FFL22No, FFL22Min, FFL22Max, StulpType, Side1No, Side2No, AngleNo, Number, ScaleStart, ScaleStep,
        ScaleNum, Required, DefineHandleHeight, HandleSideNo, UseLen, MinLen;
    double FFAMin, FFAMax;
    ArticleCondition Condition;
    QuantityScale Scale;
    std::int64_t ColorCondition;  // the same code a composite's rows carry (ColourOf)
};

#define FTF_SET_TEXTS(X) X(Item) X(UseIfArt) X(ScaleScheme) X(LenFormula) X(Note) X(AlertIfNoArt)
#define FTF_SET_INTS(X)                                                                                   \
    X(PropKey) X(ItemSideNo) X(FFBMin) X(FFBMax) X(FFHMin) X(FFHMax) X(FFL1No) X(FFL1Min) X(FFL1Max)      \
    X(FFL2No) X(FFL2Min) X(FFL2Max) X(FFR1No) X(FFR1Min) X(FFR1Max) X(FFR1Type) X(FFR2No) X(FFR2Min)      \
    X(FFR2Max) X(FFR2Type) X(FFANo) X(FFL21No) X(FFL21Min) X(FFL21Max) X(FFL22No) X(FFL22Min) X(FFL22Max) \
    X(StulpType) X(Side1No) X(Side2No) X(AngleNo) X(Number) X(ScaleStart) X(ScaleStep) X(ScaleNum)       \
    X(Required) X(DefineHandleHeight) X(HandleSideNo) X(UseLen) X(MinLen) X(ColorCondition)
#define FTF_SET_REALS(X) X(FFAMin) X(FFAMax)
#define FTF_SET_CODES(X) X(Condition) X(ScaleCondition)
#define FTF_NAME(n) #n,
#define FTF_ENUM(n) k##n,

enum SetField {
    FTF_SET_TEXTS(FTF_ENUM) FTF_SET_INTS(FTF_ENUM) FTF_SET_REALS(FTF_ENUM) FTF_SET_CODES(FTF_ENUM) kSetFieldCount
};
static_assert(kSetFieldCount == kComplectRowFields);

constexpr std::array<const char*, kSetFieldCount> kSetFieldNames{
    FTF_SET_TEXTS(FTF_NAME) FTF_SET_INTS(FTF_NAME) FTF_SET_REALS(FTF_NAME) FTF_SET_CODES(FTF_NAME)};

SetRow ReadSetRow(const Table& t, const std::array<int, kSetFieldCount>& f) {
    SetRow r;
    r.Item = t.TextAt(f[kItem]);
    r.UseIfArt = t.TextAt(f[kUseIfArt]);
    r.ScaleScheme = t.TextAt(f[kScaleScheme]);
    r.LenFormula = t.TextAt(f[kLenFormula]);
    r.Note = t.TextAt(f[kNote]);
    r.Alert = t.TextAt(f[kAlertIfNoArt]);
#define FTF_READ_INT(n) r.n = t.IntAt(f[k##n]);
    FTF_SET_INTS(FTF_READ_INT)
#undef FTF_READ_INT
    r.FFAMin = t.RealAt(f[kFFAMin]);
    r.FFAMax = t.RealAt(f[kFFAMax]);
    r.Condition = CodeOf<ArticleCondition>(t.IntAt(f[kCondition]));
    r.Scale = CodeOf<QuantityScale>(t.IntAt(f[kScaleCondition]));
    return r;
}

#undef FTF_SET_TEXTS
#undef FTF_SET_INTS
#undef FTF_SET_REALS
#undef FTF_SET_CODES
#undef FTF_NAME
#undef FTF_ENUM

// Whole-number steps of a scaling dimension above its start.
std::int64_t StepsOver(long double above, std::int64_t step) {
    return static_cast<std::int64_t>(above) / step;
}

// The sides and corner a row's article rule is chosen by; what the condition does not measure is 0.
struct RowMeasures {
    float l1 = 0, l2 = 0, r1 = 0, r2 = 0, angle = 0;
};

// One complect under expansion: what every row needs besides the row itself.
struct Complect {
    TCalcContext& c;
    const TExpandInputs& in;
    TftfFlugel& sash;
    TftfFurnComp& set;
    std::string name;  // for messages
};

// One row of a complect on its way to items; each step of the expansion is one member, called in
// the order ExpandComplect shows. A step that finds the row's data wrong raises the row's message.
class RowExpansion {
public:
    RowExpansion(const Complect& k, const SetRow& row) : k_(k), in_(k.in), sash_(k.sash), r_(row) {
        if (const TElementInfo* e = r_.Item.empty() ? nullptr : FindElement(k.c, r_.Item)) {
            elementName_ = e->Name;
            virtual_ = e->Virtual;
        }
        if (r_.Item.empty())
            throw FtfError("В БД наборов фурнитуры в комплекте\r\n[" + k.name + "] содержится пустой элемент!");
    }

    // A virtual element has no article of its own, only its sub-elements.
    bool IsVirtual() const { return virtual_; }

    // Whether the row belongs on this sash: its properties, the adjacent sash's article, the
    // rebate size, side lengths, radii, the angle, the stulp type and the adjacent sash's sides.
    bool FitsSash() const {
        return CheckProps(k_.c, static_cast<std::int32_t>(r_.PropKey), k_.set.Properties, in_.Part) &&
               AdjacentArticleFits() &&
               InRowRange(in_.FFB, r_.FFBMin, r_.FFBMax) && InRowRange(in_.FFH, r_.FFHMin, r_.FFHMax) &&
               SideLengthFits(r_.FFL1No, r_.FFL1Min, r_.FFL1Max, kFFL1) &&
               SideLengthFits(r_.FFL2No, r_.FFL2Min, r_.FFL2Max, kFFL2) &&
               RadiusFits(r_.FFR1No, r_.FFR1Min, r_.FFR1Max, r_.FFR1Type, kFFR1) &&
               RadiusFits(r_.FFR2No, r_.FFR2Min, r_.FFR2Max, r_.FFR2Type, kFFR2) &&
               AngleFits() &&
               StulpAllowed(r_.StulpType, in_.StulpType) &&
               AdjacentSideFits(r_.FFL21No, r_.FFL21Min, r_.FFL21Max) &&
               AdjacentSideFits(r_.FFL22No, r_.FFL22Min, r_.FFL22Max);
    }

    // The measures the row's article rule is chosen by (its Condition).
    RowMeasures Measures() const {
        RowMeasures m;
        if (MeasuresSide1(r_.Condition)) {
            RequireSide(r_.Side1No, kSide1);
            m.l1 = LengthOf(sash_, r_.Side1No);
            m.r1 = static_cast<float>(RadiusOf(sash_, r_.Side1No));
        }
        if (MeasuresSide2(r_.Condition)) {
            RequireSide(r_.Side2No, kSide2);
            m.l2 = LengthOf(sash_, r_.Side2No);
            m.r2 = static_cast<float>(RadiusOf(sash_, r_.Side2No));
        }
        if (r_.Condition == ArticleCondition::CornerAngle) {
            if (!ValidCorner(sash_, r_.AngleNo)) Fail(kAngle);
            m.angle = AngleOf(sash_, r_.AngleNo);
        }
        return m;
    }

    // Number pieces, or as many as the scaling dimension holds: the positions of its scheme
    // reached, or its steps above the start.
    std::int64_t Quantity() const {
        long double size = 0;
        bool bySide = false;
        switch (r_.Scale) {
            case QuantityScale::RebateWidth: size = in_.FFB; break;
            case QuantityScale::RebateHeight: size = in_.FFH; break;
            case QuantityScale::Side1Length:
                RequireSide(r_.Side1No, kSide1);
                size = LengthOf(sash_, r_.Side1No);
                bySide = true;
                break;
            case QuantityScale::Side2Length:
                RequireSide(r_.Side2No, kSide2);
                size = LengthOf(sash_, r_.Side2No);
                bySide = true;
                break;
            default: return r_.Number;
        }
        if (!r_.ScaleScheme.empty())
            return CountByScheme(r_.ScaleScheme, static_cast<double>(size)) * r_.ScaleNum + r_.Number;
        if (r_.ScaleStep < 1) Fail(kZeroScaleStep);  // tested before the start is compared
        if (size < r_.ScaleStart) return r_.Number;
        long double above = size - r_.ScaleStart;
        if (bySide) above = RoundAway(above);  // a side's length counts in whole mm above the start
        return (StepsOver(above, r_.ScaleStep) + r_.Number + 1) * r_.ScaleNum;
    }

    // The length formula's value on the sash (mm), 0 for a row without one.
    float Length(TComplectRows& rows) const {
        if (r_.UseLen != 1 || r_.LenFormula.empty()) return 0;
        const double value = Evaluate(sash_, rows.Formula(r_.LenFormula));
        if (static_cast<double>(r_.MinLen) > value) Fail(BadLengthMessage(value, r_.MinLen));
        return static_cast<float>(value);
    }

    // Selects the row's article; when there is one, the handle height it fixes goes to its side
    // and the article to the set.
    void AddArticle(const RowMeasures& m, std::int64_t quantity, float length) const {
        TArticleRequest q;
        q.ElementId = r_.Item;
        q.CallerName = k_.name;
        q.StrikeSystem = k_.set.ProfSys;
        q.AlertText = r_.Alert;
        q.Required = r_.Required == 1;
        q.Direction = in_.Direction;
        q.StulpType = in_.StulpType;
        q.DefineHandleHeight = r_.DefineHandleHeight == 1;
        q.ProfileWidth = in_.ProfileWidth;
        q.Color = ColourOf(r_.ColorCondition, in_);
        q.Weight = kSashWeight;
        q.Params = in_.Params;
        q.A = m.angle;
        q.R2 = m.r2;
        q.R1 = m.r1;
        q.L2 = m.l2;
        q.L1 = m.l1;
        q.FFH = in_.FFH;
        q.FFB = in_.FFB;
        q.Condition = r_.Condition;
        const TArticleResult found = SelectArticle(k_.c, q);
        if (!found.Found) return;
        if (!in_.HandleFixedByUser && found.HandleHeight != 0) PlaceHandle(found.HandleHeight);
        k_.set.AddItem(found.Article, in_.ComplectId,
                       "Комплект:" + in_.ComplectId + " -> Элемент:" + r_.Item + " -> Артикул:" + found.Article,
                       in_.Debug, length, r_.Note, static_cast<std::int32_t>(quantity),
                       static_cast<std::int32_t>(r_.ItemSideNo));
    }

private:
    [[noreturn]] void Fail(std::string_view what) const {
        throw FtfError(ElementMessage(k_.name, elementName_, what));
    }
    void RequireSide(std::int64_t no, std::string_view whenWrong) const {
        if (!ValidSide(sash_, no)) Fail(whenWrong);
    }

    bool AdjacentArticleFits() const {
        if (r_.UseIfArt.empty()) return true;
        if (!in_.Adjacent || !in_.Adjacent->FurnComp) Fail(kNoAdjacentSet);
        return in_.Adjacent->FurnComp->FindItemById(r_.UseIfArt) >= 0;
    }
    bool SideLengthFits(std::int64_t no, std::int64_t min, std::int64_t max, std::string_view whenWrong) const {
        if (min == 0 && max == 0) return true;
        RequireSide(no, whenWrong);
        return InRowRange(LengthOf(sash_, no), min, max);
    }
    bool RadiusFits(std::int64_t no, std::int64_t min, std::int64_t max, std::int64_t arcKinds,
                    std::string_view whenWrong) const {
        if (min == 0 && max == 0 && arcKinds < 2) return true;
        RequireSide(no, whenWrong);
        return InRowRange(RadiusOf(sash_, no), min, max) && ArcKindAllowed(SideAt(sash_, no), arcKinds);
    }
    bool AngleFits() const {
        if (r_.FFAMin == 0 && r_.FFAMax == 0) return true;
        if (!ValidCorner(sash_, r_.FFANo)) Fail(kFFA);
        return InRowRange(AngleOf(sash_, r_.FFANo), r_.FFAMin, r_.FFAMax);
    }
    bool AdjacentSideFits(std::int64_t no, std::int64_t min, std::int64_t max) const {
        if (min == 0 && max == 0) return true;
        if (!in_.Adjacent) Fail(kNoAdjacent);
        if (!ValidSide(*in_.Adjacent, no)) Fail(kAdjacentSideNo);
        return InRowRange(LengthOf(*in_.Adjacent, no), min, max);
    }

    // The row's HandleSideNo, else the sash's first handle side; the last row that sets a height
    // on a side wins.
    void PlaceHandle(std::int32_t height) const {
        std::int64_t n = r_.HandleSideNo;
        if (!ValidSide(sash_, n)) n = sash_.HandleSideIndex() + 1;
        if (!ValidSide(sash_, n)) return;
        const int direct = GetSideHandleDirect(k_.c.dm, in_.ComplectId, static_cast<int>(n));
        sash_.Sides[static_cast<std::size_t>(n - 1)]->SetHandle(height, direct != 0);
    }

    const Complect& k_;
    const TExpandInputs& in_;
    TftfFlugel& sash_;
    const SetRow& r_;
    std::string elementName_;  // empty when FrnItem lacks the element
    bool virtual_ = false;
};

// The complect of a slot, located and checked against the sash's opening type.
Complect OpenComplect(TCalcContext& c, const TExpandInputs& in) {
    if (!LocateComplect(c.dm, in.ComplectId)) throw FtfError(NoComplectMessage(in.ComplectId));
    Table& complects = c.dm.T_FrnComp();
    // Opening type 2 is a T-shaped sash.
    if (in.Params.OpenType == 2 && complects.AsInt("TFlugelAvailable") == 0)
        throw FtfError("Не допускается установка комплекта [" + in.ComplectId + "] на T-образную створку!");
    return Complect{c, in, *in.Sash, *in.Sash->FurnComp, complects.AsText("Name")};
}

}  // namespace

void ExpandComplect(TCalcContext& c, const TExpandInputs& in) {
    const Complect complect = OpenComplect(c, in);
    Table& rows = c.dm.T_FrnSet();
    TComplectRows& known = c.cache.ComplectRows(rows);
    std::string filter;
    Cat(filter, "ID = '", Quoted{in.ComplectId}, "'");
    FilterScope scope(rows, filter, ExactCodes());
    const auto fields = known.fields.Of(rows, kSetFieldNames);
    for (; !rows.Eof(); rows.Next()) {
        const SetRow r = ReadSetRow(rows, fields);
        const RowExpansion row(complect, r);
        if (!row.FitsSash()) continue;
        const RowMeasures measures = row.Measures();
        const std::int64_t quantity = row.Quantity();
        const float length = row.Length(known);
        if (!row.IsVirtual()) row.AddArticle(measures, quantity, length);
        // Sub-elements come whether or not the row found an article of its own.
        ExpandCompositeElement(c, in, r.Item, static_cast<std::int32_t>(quantity),
                               static_cast<std::int32_t>(r.ItemSideNo));
    }
}

void ExpandCompositeElement(TCalcContext& c, const TExpandInputs& in, const std::string& elementId,
                            std::int32_t quantity, std::int32_t sideNo) {
    Table& subs = c.dm.T_FrnItoI();
    if (!c.cache.CompositeRows(subs).keys.Has(elementId)) return;
    const TElementInfo* element = FindElement(c, elementId);
    if (!element) throw FtfError(NoElementMessage(elementId));
    const std::string compositeName = element->Name;
    TftfFurnComp& set = *in.Sash->FurnComp;

    std::string filter;
    Cat(filter, "ID = '", Quoted{elementId}, "'");
    FilterScope scope(subs, filter, ExactCodes());
    for (; !subs.Eof(); subs.Next()) {
        const std::string item = subs.AsText("Item");
        if (item.empty())
            throw FtfError("В составе составного элемента [" + compositeName + "] содержится пустой элемент!");
        const std::int64_t ownSide = subs.AsInt("ItemSideNo");
        const std::int32_t side = ownSide != 0 ? static_cast<std::int32_t>(ownSide) : sideNo;
        if (!CheckProps(c, static_cast<std::int32_t>(subs.AsInt("PropKey")), set.Properties, in.Part)) continue;
        if (!StulpAllowed(subs.AsInt("StulpType"), in.StulpType)) continue;
        const std::int64_t number = subs.AsInt("Number");
        const std::string note = subs.AsText("Note");

        TArticleRequest q;
        q.ElementId = item;
        q.CallerName = compositeName;
        q.StrikeSystem = set.ProfSys;
        q.AlertText = subs.AsText("AlertIfNoArt");
        q.Required = subs.AsInt("Required") == 1;
        q.Direction = in.Direction;
        q.StulpType = in.StulpType;
        q.DefineHandleHeight = false;
        q.ProfileWidth = in.ProfileWidth;
        q.Color = ColourOf(subs.AsInt("ColorCondition"), in);
        q.Weight = kSashWeight;
        q.Params = in.Params;
        q.Condition = ArticleCondition::None;
        const TArticleResult found = SelectArticle(c, q);
        if (!found.Found) continue;
        set.AddItem(found.Article, in.ComplectId,
                    "Комплект:" + in.ComplectId + " -> Элемент:" + elementId + " -> Элемент:" + item +
                        " -> Артикул:" + found.Article,
                    in.Debug, 0, note, static_cast<std::int32_t>(number * quantity), side);
    }
}

bool ComplectFitsSash(TDM& dm, const TftfFlugel& sash, const std::string& complectId) {
    Table& t = dm.T_FrnSide();
    std::string filter;
    Cat(filter, "ID='", Quoted{complectId}, "'");
    FilterScope scope(t, filter, ExactCodes());
    if (t.RecordCount() != SideCount(sash)) return false;
    if (t.RecordCount() == 0) return false;
    // The dataset is ordered by ID;Side, so the filtered rows come in Side order.
    for (t.First(); !t.Eof(); t.Next()) {
        const std::int64_t n = t.AsInt("Side");
        if (!ValidSide(sash, n)) return false;
        const TftfLine& side = SideAt(sash, n);
        const std::int32_t length = RoundAway(SideLength(side));
        const std::int32_t radius = UnitsToMm(side.Radius);
        const float angle = AngleOf(sash, n);
        if (length < t.AsInt("MinSize") || length > t.AsInt("MaxSize")) return false;
        if (angle < t.AsReal("MinAngle") || angle > t.AsReal("MaxAngle")) return false;
        if (radius < t.AsInt("MinRadius") || radius > t.AsInt("MaxRadius")) return false;
        if (IsHalfCircleArc(side) && t.AsInt("FullRadius") == 0) return false;
        if (IsSegmentArc(side) && t.AsInt("HalfRadius") == 0) return false;
        if (IsEllipseArc(side) && t.AsInt("EllipseRadius") == 0) return false;
    }
    return true;
}

// --- the run --------------------------------------------------------------------------------------

namespace {

constexpr std::array<const char*, 3> kStrikePlateFields{"Item", "Number", "PropKey"};
constexpr std::array<const char*, 2> kCoverFields{"AccessoryID", "Number"};
constexpr std::array<const char*, 3> kAdditionFields{"AccessoryID", "Number", "PropKey"};

struct ItemView {
    std::string Article, History, Note, Complect;
    std::int32_t Count = 0;
    std::int32_t Side = 0;
};

ItemView ViewOf(const TftfFurnItem& it) {
    return ItemView{it.ArticleId, it.History, it.Comment, it.ParentComplect, it.ItemCount, it.SideNo};
}

std::string PassFilter(const ItemView& v, std::int32_t stulpType) {
    std::string s;
    s.reserve(160);
    Cat(s, "CatalogID = '", Quoted{v.Article}, "' and (StulpType=", static_cast<long long>(stulpType),
        " or StulpType=0) and (ItemSideNo=", static_cast<long long>(v.Side), " or ItemSideNo=0) and (ItemComplectID='",
        Quoted{v.Complect}, "' or ItemComplectID='')");
    return s;
}

struct RunContext {
    TCalcContext& c;
    TftfFurnComp& set;
    TSashParams params;
    std::int32_t stulpType = kNoStulpPartner;
    std::int32_t direction = 0;
    bool debug = false;
};

// The items in the list when a pass starts, in list order, that have rows in the pass's table
// (`rowsOf` names the cache's part for it). `visit` gets a copy of each, because the additions
// may change the item itself (its count), and the part, whose field positions it reads with.
template <class Rows, class Visit>
void ForItemsWithRows(RunContext& run, Table& t, Rows& (TCalcCache::*rowsOf)(Table&), Visit&& visit) {
    const std::size_t n = run.set.Items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Rows& rows = (run.c.cache.*rowsOf)(t);
        if (!rows.keys.Has(run.set.Items[i]->ArticleId)) continue;
        visit(ViewOf(*run.set.Items[i]), rows);
    }
}

// An accessory row's article, `number` of them for each piece of the item it belongs to.
void AddAccessory(RunContext& run, const ItemView& v, const std::string& article, std::int64_t number) {
    run.set.AddItem(article, v.Complect, v.History + " -> Артикул:" + article, run.debug, 0, v.Note,
                    static_cast<std::int32_t>(number * v.Count), v.Side);
}

// The set's fittings system as a whole number; none when it does not read as one.
std::optional<long long> SystemNumber(const std::string& furnSys) {
    double v = 0;
    if (ParseDecimal(furnSys, v) && v == std::floor(v) && std::fabs(v) < 1e15) return static_cast<long long>(v);
    return std::nullopt;
}

// A strike plate's element may be meant for a group of fittings systems (CommonGrp): a code that
// is not a multiple of 100 names one system, a multiple of 100 a hundred of them. An element
// without a group, and a set whose system is not a number, pass.
bool FitsSystemGroup(TCalcContext& c, const std::string& element, std::optional<long long> system) {
    const TElementInfo* e = FindElement(c, element);
    if (!e || e->CommonGrp == 0 || !system) return true;
    const std::int64_t g = e->CommonGrp;
    return g % 100 != 0 ? g == *system : *system / 100 == g / 100;
}

void StrikePlatePass(RunContext& run) {
    Table& t = run.c.dm.T_FrnSchl();
    const std::optional<long long> system = SystemNumber(run.set.FurnSys);
    ForItemsWithRows(run, t, &TCalcCache::StrikePlateRows, [&](const ItemView& v, TRuleRows<3>& rows) {
        FilterScope scope(t, PassFilter(v, run.stulpType), ExactCodes());
        const auto f = rows.fields.Of(t, kStrikePlateFields);
        for (; !t.Eof(); t.Next()) {
            const std::string element = t.TextAt(f[0]);
            const std::int64_t number = t.IntAt(f[1]);
            if (!CheckProps(run.c, static_cast<std::int32_t>(t.IntAt(f[2])), run.set.Properties, 0)) continue;
            if (!FitsSystemGroup(run.c, element, system)) continue;
            TArticleRequest q;
            q.ElementId = element;
            q.CallerName = "Подбор ответных планок";
            q.StrikeSystem = run.set.ProfSys;
            q.Required = true;
            q.Direction = run.direction;
            q.StulpType = run.stulpType;
            q.ProfileWidth = 0;  // strike plates are chosen without a profile width
            q.Weight = kSashWeight;
            q.Params = run.params;
            const TArticleResult found = SelectArticle(run.c, q);
            if (!found.Found) continue;
            run.set.AddItem(found.Article, v.Complect,
                            v.History + " -> Элемент:" + element + " -> Артикул:" + found.Article, run.debug, 0,
                            v.Note, static_cast<std::int32_t>(number * v.Count), v.Side);
        }
    });
}

void CoverPass(RunContext& run) {
    Table& t = run.c.dm.T_FrnAbd();
    ForItemsWithRows(run, t, &TCalcCache::CoverRows, [&](const ItemView& v, TRuleRows<2>& rows) {
        std::string filter;
        filter.reserve(128);
        Cat(filter, "CatalogID = '", Quoted{v.Article}, "' and Color='", Quoted{run.set.FurnColor}, "'",
            " and (ItemSideNo=", static_cast<long long>(v.Side), " or ItemSideNo=0)");
        FilterScope scope(t, filter, ExactCodes());
        if (t.RecordCount() == 0) {
            filter.clear();
            Cat(filter, "CatalogID = '", Quoted{v.Article}, "' and Color=''", " and (ItemSideNo=",
                static_cast<long long>(v.Side), " or ItemSideNo=0)");
            scope.Reset(filter);
        }
        const auto f = rows.fields.Of(t, kCoverFields);
        for (t.First(); !t.Eof(); t.Next()) AddAccessory(run, v, t.TextAt(f[0]), t.IntAt(f[1]));
    });
}

void AdditionalPass(RunContext& run) {
    Table& t = run.c.dm.T_FrnDop();
    ForItemsWithRows(run, t, &TCalcCache::AdditionRows, [&](const ItemView& v, TRuleRows<3>& rows) {
        FilterScope scope(t, PassFilter(v, run.stulpType), ExactCodes());
        const auto f = rows.fields.Of(t, kAdditionFields);
        for (; !t.Eof(); t.Next()) {
            if (!CheckProps(run.c, static_cast<std::int32_t>(t.IntAt(f[2])), run.set.Properties, 0)) continue;
            AddAccessory(run, v, t.TextAt(f[0]), t.IntAt(f[1]));
        }
    });
}

// Arrangements 0 and 1 are two sashes meeting at a stulp; any other is a single sash.
bool HasStulpPartner(const TftfConstruction& pos) { return pos.Arrangement == 0 || pos.Arrangement == 1; }

}  // namespace

bool CalcFurnComp(TCalcContext& c, TftfFurnComp& set, bool debug) {
    TftfFlugel* sash = set.Sash;
    if (!sash || !sash->Construction) return false;
    TftfConstruction& pos = *sash->Construction;

    const TftfFlugel* adjacent = nullptr;
    if (HasStulpPartner(pos)) adjacent = pos.Sash1.get() == sash ? pos.Sash2.get() : pos.Sash1.get();

    TSashParams params;
    params.ProfileWidth = pos.ProfileWidth;
    params.ProfileThickness = pos.ProfileThickness;
    const FalzParams falz = GetFalzParams(c.dm, pos.FalzType, false);
    params.FalzLuft = falz.FalzLuft;
    params.FalzSize = falz.FalzSize;
    params.FalzPos = falz.FalzPos;
    params.Backset = GetDornMass(c.dm, sash->Dornmass, false);
    params.OpenType = GetOpenType(c.dm, pos.OpenType, false);
    if (!(params.Backset > 0)) throw FtfError("Не определена величина 'Дормасс'!");
    if (params.FalzLuft < 1 || params.FalzSize < 1 || params.FalzPos < 1)
        throw FtfError("В документации не установлены\r\nпараметры фальца " + Num(params.FalzLuft) + "/" +
                       Num(params.FalzSize) + "-" + Num(params.FalzPos) + "!");
    if (!LocateComplect(c.dm, set.Complect)) throw FtfError(NoComplectMessage(set.Complect));
    const auto direction = static_cast<std::int32_t>(c.dm.T_FrnComp().AsInt("Direct"));
    const std::int32_t stulpType = HasStulpPartner(pos) ? GetStulpType(c.dm, pos.StulpType, false) : kNoStulpPartner;
    std::int32_t ffb = 0, ffh = 0;
    RebateSize(*sash, ffb, ffh);

    TExpandInputs in;
    in.FFB = ffb;
    in.FFH = ffh;
    in.Sash = sash;
    in.Adjacent = adjacent;
    in.Params = params;
    in.SetColor = set.FurnColor;
    if (pos.Order) {
        in.InnerColor = pos.Order->InnerProfColor();
        in.OuterColor = pos.Order->OuterProfColor();
    }
    in.ProfileWidth = kRuleProfileWidth;  // not pos.ProfileWidth
    in.StulpType = stulpType;
    in.Direction = direction;
    in.Debug = debug;

    // The engine answers the set's "is this article virtual" for the run from its cache.
    std::optional<TftfFurnComp::AddingRun> adding(
        std::in_place, set, [&c](const std::string& article) { return c.cache.IsVirtualArticle(c.dm, article); });
    const std::pair<const std::string*, int> slots[] = {
        {&set.Complect, 0}, {&set.HandleId, 1}, {&set.Hinge, 2}, {&set.Lock, 3},
        {&set.Cylinder, 4}, {&set.Drive, 5},    {&set.Latch, 6},
    };
    for (const auto& [code, part] : slots) {
        if (code->empty()) continue;
        in.ComplectId = *code;
        in.Part = part;
        in.HandleFixedByUser = part == 0 && set.UserHandleHeight;
        ExpandComplect(c, in);
    }
    // A copy: an expansion cannot change the list, but the loop must not depend on that.
    const std::vector<std::string> extras = set.ExtraComplects;
    for (const std::string& code : extras) {
        if (code.empty()) continue;
        in.ComplectId = code;
        in.Part = 0;
        in.HandleFixedByUser = false;
        ExpandComplect(c, in);
    }

    RunContext run{c, set, params, stulpType, direction, debug};
    StrikePlatePass(run);
    CoverPass(run);
    AdditionalPass(run);
    adding.reset();

    std::erase_if(set.Items, [](const std::unique_ptr<TftfFurnItem>& item) { return item->ItemCount == 0; });
    std::stable_sort(set.Items.begin(), set.Items.end(),
                     [](const std::unique_ptr<TftfFurnItem>& a, const std::unique_ptr<TftfFurnItem>& b) {
                         return CompareItemsById(*a, *b) < 0;
                     });
    return true;
}

void TFurnEngine::CalcFurnComp(TftfFurnComp& set) {
    TCalcContext c{dm_, cache_};
    ftf::CalcFurnComp(c, set, IsDebug());
}

}  // namespace ftf
