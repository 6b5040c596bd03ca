/*
 * Supplies report templates with the values of one bound order or selection: record sources that
 * act as cursors, named variables, provider functions, the position sketch and the logo picture.
 * SetReportData binds one document and clears every cursor; First, Next and Eof move the cursors
 * by source name, and Variable reads whichever cursors are set. The cursors are nested: the
 * current position, from the order or from a selection item's order, gives the furniture sets, and
 * the current set gives its items. The material list exists only after an _INIT_ function builds
 * it. Orders that selection items refer to are loaded once per reference and cached in loaded_
 * until ReleaseReportData.
 */
#include "reports/ReportProvider.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "catalogue/Lookups.h"
#include "catalogue/Tdm.h"
#include "common/AmountInWords.h"
#include "common/Cp1251.h"
#include "common/Error.h"
#include "common/Helpers.h"
#include "common/Prompter.h"
#include "common/StoredPath.h"
#include "documents/Order.h"
#include "documents/Selection.h"
#include "model/Construction.h"
#include "model/FurnComp.h"
#include "model/Measures.h"
#include "model/Sketch.h"
#include "settings/AppPaths.h"
#include "settings/Setup.h"

namespace ftf {

namespace {

// SourceOf casts a name's index here to Source, so this order must follow the order of the Source
// enumerators.
constexpr std::string_view kSourceNames[] = {"frdOrderPosSpec", "frdSelPosSpec", "frdFrameFurnCompSpec",
                                             "frdFurnCompItemSpec", "frdOrderMatList"};

// Every variable a template may name; which of them has a value depends on the cursors.
constexpr std::string_view kVariables[] = {
    "_FTF_CONFIGNAME", "_FTF_FIRMNAME", "_FTF_ADDRESS", "_FTF_JUSTADDRESS", "_FTF_ZIPCODE", "_FTF_PHONE_1",
    "_FTF_PHONE_2", "_FTF_PHONE_3", "_FTF_FAX", "_FTF_PHONES", "_FTF_EMAIL", "_FTF_INTERNET", "_FTF_INN",
    "_FTF_ACCOUNT", "_FTF_DIRECTOR", "_FTF_BOOKKEEPER",
    "_ORDER_NO", "_ORDER_ALTNO", "_ORDER_CUSTOMER", "_ORDER_OBJ", "_ORDER_ADDRESS", "_ORDER_PHONE",
    "_ORDER_REMARK", "_ORDER_DATE", "_ORDER_FURNSYS", "_ORDER_FURNCOLOR", "_ORDER_PROFSYS",
    "_ORDER_PRICEGROUPNO", "_ORDER_GETTOTALNDS", "_ORDER_SHOWINCLUDENDS", "_ORDER_NDSTAX", "_ORDER_CURRENCY",
    "_POS_ORDERNO", "_POS_NO", "_POS_NAME", "_POS_NUMBER", "_POS_OBJECTTYPE", "_POS_NOTE", "_POS_PROFSYS",
    "_POS_FURNSYS", "_POS_COLOR",
    "_SEL_NO", "_SEL_DATE", "_SEL_NAME", "_SEL_NOTE", "_SEL_ORDERLIST", "_SEL_PRICEGROUPNO", "_SEL_NDSTAX",
    "_SEL_CURRENCY",
    "_OMS_ID", "_OMS_ARTICLE", "_OMS_PRODARTICLE", "_OMS_PRODARTICLE1", "_OMS_PRODARTICLE2",
    "_OMS_PRODARTICLE3", "_OMS_NAME", "_OMS_UNIT", "_OMS_NUMBER", "_OMS_PRICE", "_OMS_COST",
    "_CFCS_FALZSIZE_WIDTH", "_CFCS_FALZSIZE_HEIGHT", "_CFCS_HANDLEHEIGHT", "_CFCS_FURNSYS", "_CFCS_PROFSYS",
    "_CFCS_FURNCOLOR", "_CFCS_COMPLECTNAME", "_CFCS_PRINTABLE", "_CFCS_PROPERTY", "_CFCS_ALLPROPERTY",
    "_FCIS_INDEX", "_FCIS_ID", "_FCIS_ARTICLE", "_FCIS_PRODARTICLE", "_FCIS_PRODARTICLE1",
    "_FCIS_PRODARTICLE2", "_FCIS_PRODARTICLE3", "_FCIS_NAME", "_FCIS_SHORTNAME", "_FCIS_GOST", "_FCIS_UNIT",
    "_FCIS_SIDENO", "_FCIS_PARENTCOMPLECT", "_FCIS_PARENTCOMPLECT_NAME", "_FCIS_LENGTH", "_FCIS_COUNT",
    "_FCIS_HISTORY", "_FCIS_COMMENT", "_FCIS_PRINTABLE"};

struct FunctionDef {
    std::string_view name;
    std::size_t minArgs;
    std::size_t maxArgs;
};

// Names are kept in upper case because KnowsFunction compares them with the upper-cased call name;
// the counts bound the arguments the parser accepts.
constexpr FunctionDef kFunctions[] = {
    {"_INIT_ORDERMATLIST", 0, 1},        {"_INIT_SELMATLIST", 0, 1},          {"_LOADLOGO", 0, 0},
    {"_MONEYBYWORD_RUS", 1, 1},          {"_GETCATALOG_FIELDBYID", 2, 2},     {"_GETCATALOG_FIELDLISTBYID", 2, 3},
    {"_GETSYSPROP_FIELDLISTBYID", 2, 3}, {"_REPLACESTR", 2, 3},               {"_GETFURNITEM_FIELDBYID", 2, 2}};

constexpr const char* kSortByName = "SORT_BY_NAME";
constexpr const char* kLogoObject = "LogoPicture";
constexpr const char* kUnknownValue = "???";

// Only ASCII letters change; Cyrillic bytes of a cp1251 name stay as they are.
std::string Upper(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// A single-precision model value as the number it was written as (0.1f reads 0.1, not
// 0.100000001), so that a template's number format does not show the float's noise.
Value Real(float v) {
    // to_chars gives the shortest text that reads back as the same float, e.g. "0.1"; parsing that
    // text as a double gives 0.1. If parsing fails, d keeps the widened float.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = v;
    std::from_chars(buf, r.ptr, d);
    return Value(d);
}

// The fraction of the day is dropped by floor: 45000.75 becomes day 45000, and -1.5 becomes -2.
Value Date(OleDate d) { return Value::FromDate(static_cast<std::int32_t>(std::floor(d))); }

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    // Every line, the last included, ends in CRLF: {"a","b"} gives "a\r\nb\r\n".
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// A quiet catalogue field: empty text for an empty code or field, a missing article or field.
Value QuietField(TDM& dm, const std::string& article, const char* field) {
    Value v = GetCatalogFieldByID(dm, article, field, true);
    return v.IsBlank() ? Value(std::string()) : v;
}

std::optional<std::int32_t> ParseKey(const std::string& text) {
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number: "", "12x" and a value too large for 32 bits all give
    // nullopt.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace

TDM_Report::TDM_Report(TDM& dm, const TftfSetup& setup, const AppPathsRecord& paths)
    : dm_(dm), setup_(setup), configName_(paths.ConfigName), catalogDir_(paths.CatalogDir) {}

TDM_Report::~TDM_Report() = default;

void TDM_Report::SetReportData(TftfOrder* order) {
    // Releasing first keeps only one of order_ and selection_ set, and drops the cursors, material
    // list and cached orders of the previous document.
    ReleaseReportData();
    order_ = order;
}

void TDM_Report::SetReportData(TftfOrderSelection* selection) {
    ReleaseReportData();
    selection_ = selection;
}

void TDM_Report::ReleaseReportData() {
    order_ = nullptr;
    selection_ = nullptr;
    // position_ may point into an order held by loaded_, so the cursors are cleared along with the
    // cache.
    ClearCursors();
    // After a new binding the material list exists again only once an _INIT_ function rebuilds it.
    matList_.reset();
    matIndex_ = 0;
    loaded_.clear();
}

void TDM_Report::ClearCursors() {
    // An index of -1 with a null position means no current row, which Eof reports as the end.
    posIndex_ = -1;
    position_ = nullptr;
    item_ = nullptr;
    // The sets point into the current position's sashes, so they go whenever the position changes.
    ResetSets();
}

// --- record sources ----------------------------------------------------------------------------

TDM_Report::Source TDM_Report::SourceOf(std::string_view name) {
    // A name matched without case; an unknown name gives None, for which First and Next do nothing
    // and Eof is always true.
    for (std::size_t i = 0; i < std::size(kSourceNames); ++i)
        if (SameTextNoCase(kSourceNames[i], name)) return static_cast<Source>(i);
    return Source::None;
}

bool TDM_Report::KnowsSource(std::string_view name) const { return SourceOf(name) != Source::None; }

void TDM_Report::ResetSets() {
    sets_.clear();
    setCursor_ = 0;
    set_ = nullptr;
    setItemIndex_ = 0;
}

// Finds the first ticked position at or after `from`, clamped to 0. With none the cursors stay
// cleared, so Eof is true. Either way the set cursors restart.
void TDM_Report::SelectPosition(int from) {
    ClearCursors();
    if (!order_) return;
    for (int i = std::max(from, 0); i < order_->Count(); ++i) {
        if (!order_->Positions(i).Checked) continue;
        posIndex_ = i;
        position_ = &order_->Positions(i);
        return;
    }
}

// An item counts as current even when its order or position cannot be found; position_ is then
// null and only item-level variables resolve.
void TDM_Report::SelectItem(int from) {
    ClearCursors();
    if (!selection_) return;
    for (int i = std::max(from, 0); i < selection_->Count(); ++i) {
        TftfOrderSelectionItem& item = selection_->Items(i);
        if (!item.Checked) continue;
        posIndex_ = i;
        item_ = &item;
        position_ = ItemPosition(item);
        return;
    }
}

// A failed load caches nullptr too, so a missing or broken order file is tried, and its error
// shown, only once per run.
TftfOrder* TDM_Report::LoadedOrder(const TftfOrderSelectionItem& item) {
    // Keyed by the stored reference, which does not depend on what the folder holds now.
    const std::string ref = selection_->DecodedRef(item);
    auto found = loaded_.find(ref);
    if (found != loaded_.end()) return found->second.get();
    const std::string file = selection_->ResolvedFile(item);
    std::unique_ptr<TftfOrder> order;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        order = std::make_unique<TftfOrder>();
        bool converted = false;
        // Only FtfError is shown and swallowed here; other exceptions leave this method.
        try {
            // A half-read order counts as absent: its load has said why.
            if (!order->LoadFromFile(file, converted)) order.reset();
        } catch (const FtfError& e) {
            ShowError(e.what());
            order.reset();
        }
    }
    return loaded_.emplace(ref, std::move(order)).first->second.get();
}

TftfConstruction* TDM_Report::ItemPosition(const TftfOrderSelectionItem& item) {
    TftfOrder* order = LoadedOrder(item);
    // Null when the order is absent or holds no position with the item's PosNo.
    return order ? order->FindPosition(item.PosNo) : nullptr;
}

void TDM_Report::First(std::string_view source) {
    switch (SourceOf(source)) {
        // OrderPos and SelPos restart every inner cursor as well, through ClearCursors in the
        // select methods.
        case Source::OrderPos: SelectPosition(0); break;
        case Source::SelPos: SelectItem(0); break;
        case Source::FurnComp: {
            ResetSets();
            if (!position_) break;
            // Both sashes are looked at: a first sash without a set must not hide the second's.
            if (position_->Sash1 && position_->Sash1->FurnComp) sets_.push_back(position_->Sash1->FurnComp.get());
            // The second sash is taken only when Arrangement is not 2.
            if (position_->Arrangement != 2 && position_->Sash2 && position_->Sash2->FurnComp)
                sets_.push_back(position_->Sash2->FurnComp.get());
            // setCursor_ is already 0 from ResetSets, matching the front set.
            if (!sets_.empty()) set_ = sets_.front();
            break;
        }
        // Only the index is rewound; set_ must already be placed by a FurnComp First.
        case Source::FurnItem: setItemIndex_ = 0; break;
        case Source::MatList: matIndex_ = 0; break;
        case Source::None: break;
    }
}

void TDM_Report::Next(std::string_view source) {
    switch (SourceOf(source)) {
        case Source::OrderPos:
            // After the end position_ is null and Next does nothing, so Eof stays true.
            if (position_) SelectPosition(posIndex_ + 1);
            break;
        case Source::SelPos:
            if (item_) SelectItem(posIndex_ + 1);
            break;
        case Source::FurnComp:
            if (!set_) break;
            ++setCursor_;
            // With two sets the cursor moves from 0 to 1 and shows the second set, then from 1 to
            // 2 and gives null, so Eof becomes true.
            set_ = setCursor_ < sets_.size() ? sets_[setCursor_] : nullptr;
            setItemIndex_ = 0;
            break;
        // These indexes grow without bound; Eof and the variable readers check the range.
        case Source::FurnItem: ++setItemIndex_; break;
        case Source::MatList: ++matIndex_; break;
        case Source::None: break;
    }
}

bool TDM_Report::Eof(std::string_view source) {
    switch (SourceOf(source)) {
        case Source::OrderPos: return !order_ || !position_;
        case Source::SelPos: return !selection_ || !item_;
        case Source::FurnComp: return !set_;
        case Source::FurnItem:
            return !set_ || setItemIndex_ < 0 || setItemIndex_ >= static_cast<int>(set_->Items.size());
        case Source::MatList:
            return !matList_ || matIndex_ < 0 || matIndex_ >= static_cast<int>(matList_->size());
        case Source::None: return true;
    }
    return true;
}

// --- variables ----------------------------------------------------------------------------------

bool TDM_Report::KnowsVariable(std::string_view name) const {
    // A linear search of the variable table after upper-casing, so a name is known whether or not
    // any cursor gives it a value.
    const std::string upper = Upper(name);
    return std::find(std::begin(kVariables), std::end(kVariables), upper) != std::end(kVariables);
}

// Lookup order: firm settings, order fields, position fields (of the selection item's loaded order
// when an item is current, else of the order), then selection, material line, set and set item. A
// name nothing matches gives a blank Value.
Value TDM_Report::Variable(std::string_view rawName) {
    const std::string name = Upper(rawName);
    Value v;
    // rfind at position 0 is a prefix test; an unmatched _FTF_ name ends blank here without trying
    // the other groups.
    if (name.rfind("_FTF_", 0) == 0) {
        const TftfSetup& s = setup_;
        const std::pair<const char*, const std::string*> firm[] = {
            {"_FTF_FIRMNAME", &s.FirmName},       {"_FTF_ADDRESS", &s.FirmAddress},
            {"_FTF_JUSTADDRESS", &s.FirmJustAddress}, {"_FTF_ZIPCODE", &s.FirmZipCode},
            {"_FTF_PHONE_1", &s.FirmPhone1},      {"_FTF_PHONE_2", &s.FirmPhone2},
            {"_FTF_PHONE_3", &s.FirmPhone3},      {"_FTF_FAX", &s.FirmFax},
            {"_FTF_EMAIL", &s.FirmEMail},         {"_FTF_INTERNET", &s.FirmInternet},
            {"_FTF_INN", &s.FirmINN},             {"_FTF_ACCOUNT", &s.FirmAccount},
            {"_FTF_DIRECTOR", &s.FirmDirector},   {"_FTF_BOOKKEEPER", &s.FirmBookKeeper}};
        for (const auto& [key, field] : firm)
            if (name == key) return Value(*field);
        if (name == "_FTF_CONFIGNAME") return Value(configName_);
        if (name == "_FTF_PHONES") return Value(s.FirmPhones());
        return v;
    }
    if (OrderVariable(name, v)) return v;
    if (item_) {
        // _POS_ORDERNO comes only from a selection item; for an order's own positions it matches
        // nothing and ends blank.
        if (name == "_POS_ORDERNO") return Value(item_->OrderNo);
        if (position_ && PositionVariable(name, *position_, v)) return v;
    } else if (order_ && position_ && PositionVariable(name, *position_, v)) {
        return v;
    }
    if (SelectionVariable(name, v)) return v;
    if (MatLineVariable(name, v)) return v;
    if (SetVariable(name, v)) return v;
    if (SetItemVariable(name, v)) return v;
    return Value();
}

bool TDM_Report::OrderVariable(const std::string& name, Value& out) {
    if (!order_ || name.rfind("_ORDER_", 0) != 0) return false;
    const TftfOrder& o = *order_;
    const std::pair<const char*, const std::string*> texts[] = {
        {"_ORDER_NO", &o.OrderNo},         {"_ORDER_ALTNO", &o.AltOrderNo}, {"_ORDER_CUSTOMER", &o.Customer},
        {"_ORDER_OBJ", &o.ObjectName},     {"_ORDER_ADDRESS", &o.Address},  {"_ORDER_PHONE", &o.Phones},
        {"_ORDER_REMARK", &o.Remark}};
    for (const auto& [key, field] : texts)
        if (name == key) return out = Value(*field), true;
    if (name == "_ORDER_DATE") out = Date(o.RegDate);
    else if (name == "_ORDER_FURNSYS") out = Value(GetSystemName(dm_, o.FurnSys));
    else if (name == "_ORDER_FURNCOLOR") out = Value(GetColorName(dm_, o.FurnColor));
    else if (name == "_ORDER_PROFSYS") out = Value(GetStrikeSystemName(dm_, o.ProfSys));
    else if (name == "_ORDER_PRICEGROUPNO") out = Value(o.PriceGroupNo);
    else if (name == "_ORDER_GETTOTALNDS") out = Value::FromBool(o.GetTotalNDS);
    else if (name == "_ORDER_SHOWINCLUDENDS") out = Value::FromBool(o.ShowIncludeNDS);
    else if (name == "_ORDER_NDSTAX") out = Real(o.NDSTax);
    else if (name == "_ORDER_CURRENCY") out = Value(GetCurrencyName(dm_, o.CurrencyId));
    else return false;
    return true;
}

bool TDM_Report::PositionVariable(const std::string& name, const TftfConstruction& p, Value& out) {
    if (name == "_POS_NO") out = Value(p.PosNo);
    else if (name == "_POS_NAME") out = Value(p.PosName);
    else if (name == "_POS_NUMBER") out = Value(p.Quantity);
    else if (name == "_POS_OBJECTTYPE") out = Value(static_cast<int>(p.ObjectType));
    else if (name == "_POS_NOTE") out = Value(Lines(p.Notes));
    else if (name == "_POS_PROFSYS") out = Value(GetStrikeSystemName(dm_, p.ProfSys));
    else if (name == "_POS_FURNSYS") out = Value(GetSystemName(dm_, p.FurnSys));
    else if (name == "_POS_COLOR") out = Value(GetColorName(dm_, p.Color));
    else return false;
    return true;
}

bool TDM_Report::SelectionVariable(const std::string& name, Value& out) {
    if (!selection_ || name.rfind("_SEL_", 0) != 0) return false;
    const TftfOrderSelection& s = *selection_;
    if (name == "_SEL_NO") out = Value(s.SelectionNo);
    else if (name == "_SEL_DATE") out = Date(s.SelDate);
    else if (name == "_SEL_NAME") out = Value(s.SelName);
    else if (name == "_SEL_NOTE") out = Value(Lines(s.Notes));
    else if (name == "_SEL_ORDERLIST") out = Value(SelectionOrderList());
    else if (name == "_SEL_PRICEGROUPNO") out = Value(s.PriceGroupNo);
    else if (name == "_SEL_NDSTAX") out = Real(s.NDSTax);
    else if (name == "_SEL_CURRENCY") out = Value(GetCurrencyName(dm_, s.CurrencyId));
    else return false;
    return true;
}

// The order numbers of every entry, ticked or not, one per run of entries of the same file; the
// orders come from the run's cache, so the list costs no further reading.
std::string TDM_Report::SelectionOrderList() {
    std::string list;
    std::string previous;
    bool started = false;
    for (int i = 0; i < selection_->Count(); ++i) {
        const TftfOrderSelectionItem& item = selection_->Items(i);
        const std::string ref = selection_->DecodedRef(item);
        if (started && ref == previous) continue;
        started = true;
        previous = ref;
        // Loading here can read order files and show their errors, once per reference.
        if (TftfOrder* order = LoadedOrder(item)) {
            if (!list.empty()) list += ',';
            list += order->OrderNo;
        }
    }
    return list;
}

bool TDM_Report::MatLineVariable(const std::string& name, Value& out) {
    // Outside the list no _OMS_ name resolves, so it falls through to a blank value.
    if (!matList_ || matIndex_ < 0 || matIndex_ >= static_cast<int>(matList_->size())) return false;
    if (name.rfind("_OMS_", 0) != 0) return false;
    const TftfMatListItem& line = *(*matList_)[static_cast<std::size_t>(matIndex_)];
    const std::pair<const char*, const char*> fields[] = {
        {"_OMS_ARTICLE", "Article"},           {"_OMS_PRODARTICLE", "ProdArticle"},
        {"_OMS_PRODARTICLE1", "ProdArticle1"}, {"_OMS_PRODARTICLE2", "ProdArticle2"},
        {"_OMS_PRODARTICLE3", "ProdArticle3"}};
    for (const auto& [key, field] : fields)
        if (name == key) return out = QuietField(dm_, line.ArticleId, field), true;
    if (name == "_OMS_ID") out = Value(line.ArticleId);
    else if (name == "_OMS_NAME") out = Value(GetArticleName(dm_, line.ArticleId, false));
    else if (name == "_OMS_UNIT") out = Value(GetArticleUnit(dm_, line.ArticleId));
    else if (name == "_OMS_NUMBER") out = Real(line.MatQuantity);
    else if (name == "_OMS_PRICE") out = Value(line.MatPrice);
    else if (name == "_OMS_COST") out = Value(line.MatCost);
    else return false;
    return true;
}

bool TDM_Report::SetVariable(const std::string& name, Value& out) {
    if (!set_ || name.rfind("_CFCS_", 0) != 0) return false;
    const TftfFurnComp& set = *set_;
    if (name == "_CFCS_FALZSIZE_WIDTH" || name == "_CFCS_FALZSIZE_HEIGHT") {
        // Without a sash these names match nothing else and end blank.
        if (!set.Sash) return false;
        std::int32_t w = 0, h = 0;
        RebateSize(*set.Sash, w, h);
        out = Value(name == "_CFCS_FALZSIZE_WIDTH" ? w : h);
    } else if (name == "_CFCS_HANDLEHEIGHT") {
        if (!set.Sash) return false;
        std::int32_t height = 0;
        // The height of the first side marked Handled; 0 when no side has a handle.
        for (const auto& side : set.Sash->Sides)
            if (side->Handled) {
                height = side->HandleHeight;
                break;
            }
        out = Value(height);
    } else if (name == "_CFCS_FURNSYS") {
        out = Value(GetSystemName(dm_, set.FurnSys));
    } else if (name == "_CFCS_PROFSYS") {
        out = Value(GetStrikeSystemName(dm_, set.ProfSys));
    } else if (name == "_CFCS_FURNCOLOR") {
        out = Value(GetColorName(dm_, set.FurnColor));
    } else if (name == "_CFCS_COMPLECTNAME") {
        out = Value(GetComplectPrintInfo(dm_, set.Complect).PrintName);
    } else if (name == "_CFCS_PRINTABLE") {
        out = Value::FromBool(GetComplectPrintInfo(dm_, set.Complect).Printable);
    } else if (name == "_CFCS_PROPERTY" || name == "_CFCS_ALLPROPERTY") {
        out = Value(PropertyList(set, name == "_CFCS_ALLPROPERTY"));
    } else {
        return false;
    }
    return true;
}

// The set's property entries ("part=number") as a ";" list of the numbers the property table
// knows, only its printable ones unless `all`.
std::string TDM_Report::PropertyList(const TftfFurnComp& set, bool all) {
    std::string text;
    for (const std::string& line : set.Properties) text += line + ";";
    std::string result;
    Table& props = dm_.T_SysProp();
    const int n = FieldCount(text, ";");
    for (int i = 1; i <= n; ++i) {
        const std::string field = ExtractField(text, i, ";", true);
        const std::string number = field.size() > 2 ? field.substr(2) : std::string();
        const auto key = ParseKey(number);
        // Locate moves the cursor of the shared property table; AsInt then reads the row it found.
        if (!key || !props.Locate("ID", Value(*key))) continue;
        if (all || props.AsInt("Printable") == 1) result = AppendField(result, number, ";", true);
    }
    return result;
}

bool TDM_Report::SetItemVariable(const std::string& name, Value& out) {
    if (!set_ || name.rfind("_FCIS_", 0) != 0) return false;
    // An index outside the set's items resolves no _FCIS_ name and ends blank.
    if (setItemIndex_ < 0 || setItemIndex_ >= static_cast<int>(set_->Items.size())) return false;
    const TftfFurnItem& item = *set_->Items[static_cast<std::size_t>(setItemIndex_)];
    const std::pair<const char*, const char*> fields[] = {
        {"_FCIS_ARTICLE", "Article"},           {"_FCIS_PRODARTICLE", "ProdArticle"},
        {"_FCIS_PRODARTICLE1", "ProdArticle1"}, {"_FCIS_PRODARTICLE2", "ProdArticle2"},
        {"_FCIS_PRODARTICLE3", "ProdArticle3"}, {"_FCIS_NAME", "Name"},
        {"_FCIS_SHORTNAME", "ShortName"},       {"_FCIS_GOST", "GOST"},
        {"_FCIS_UNIT", "Unit"},                 {"_FCIS_PRINTABLE", "Printable"}};
    for (const auto& [key, field] : fields)
        if (name == key) return out = QuietField(dm_, item.ArticleId, field), true;
    // The index is zero-based, counted from the set's first item.
    if (name == "_FCIS_INDEX") out = Value(setItemIndex_);
    else if (name == "_FCIS_ID") out = Value(item.ArticleId);
    else if (name == "_FCIS_SIDENO") out = Value(item.SideNo);
    else if (name == "_FCIS_PARENTCOMPLECT") out = Value(item.ParentComplect);
    else if (name == "_FCIS_PARENTCOMPLECT_NAME") out = Value(GetComplectName(dm_, item.ParentComplect));
    else if (name == "_FCIS_LENGTH") out = Real(item.Length);
    else if (name == "_FCIS_COUNT") out = Value(item.ItemCount);
    else if (name == "_FCIS_HISTORY") out = Value(item.History);
    else if (name == "_FCIS_COMMENT") out = Value(item.Comment);
    else return false;
    return true;
}

// --- functions ----------------------------------------------------------------------------------

bool TDM_Report::KnowsFunction(std::string_view name, std::size_t& minArgs, std::size_t& maxArgs) const {
    // minArgs and maxArgs are written only when the name is found.
    const std::string upper = Upper(name);
    for (const FunctionDef& f : kFunctions)
        if (f.name == upper) {
            minArgs = f.minArgs;
            maxArgs = f.maxArgs;
            return true;
        }
    return false;
}

Value TDM_Report::Call(std::string_view rawName, std::size_t count, const ArgumentEvaluator& argument) {
    const std::string name = Upper(rawName);
    // Arguments of the lookup functions fall back to an empty text when they fail, so that a
    // field list of an absent article prints as empty; the other functions let the error stop
    // the report.
    auto text = [&](std::size_t i) -> std::string {
        // An index at or past the count gives empty text without evaluating anything.
        if (i >= count) return {};
        try {
            return argument(i).AsText();
        } catch (const std::exception&) {
            return {};
        }
    };
    // A missing argument gives empty text, but an argument that fails throws out of Call.
    auto strict = [&](std::size_t i) -> Value { return i < count ? argument(i) : Value(std::string()); };

    if (name == "_INIT_ORDERMATLIST" || name == "_INIT_SELMATLIST") {
        // Returns blank, so the initialising call prints nothing.
        InitMatList(name, strict(0).AsText());
        return Value();
    }
    if (name == "_LOADLOGO") return Value(LogoFile());
    if (name == "_MONEYBYWORD_RUS") return MoneyInWords(strict(0).AsMoney());
    if (name == "_GETCATALOG_FIELDBYID" || name == "_GETFURNITEM_FIELDBYID") {
        const std::string code = text(0);
        const std::string field = text(1);
        if (code.empty() || field.empty()) return Value(kUnknownValue);
        // Locate moves the chosen table's cursor; Get reads the located row.
        Table& t = name == "_GETCATALOG_FIELDBYID" ? dm_.T_Catalog() : dm_.T_FrnItem();
        if (!t.FindField(field) || !t.Locate("ID", Value(code))) return Value(kUnknownValue);
        return t.Get(field);
    }
    if (name == "_GETCATALOG_FIELDLISTBYID") return CatalogFieldList(text(0), text(1), text(2));
    if (name == "_GETSYSPROP_FIELDLISTBYID") return SysPropFieldList(text(0), text(1), text(2));
    if (name == "_REPLACESTR") {
        const std::string source = text(0);
        const std::string search = text(1);
        const std::string replacement = text(2);
        // An empty source or search text gives empty text, not the source.
        if (source.empty() || search.empty()) return Value(std::string());
        return Value(ReplaceText(source, search, replacement, false, false));
    }
    // A name this method does not handle gives a blank value.
    return Value();
}

void TDM_Report::InitMatList(const std::string& name, const std::string& sortMode) {
    auto list = std::make_unique<TftfMatList>();
    // The old list is dropped before collecting, so if collecting throws no list is left and
    // MatList reads as ended.
    matList_.reset();
    matIndex_ = 0;
    // A name that does not fit the bound document leaves an empty list.
    if (name == "_INIT_ORDERMATLIST" && order_) order_->CollectMaterials(list.get());
    if (name == "_INIT_SELMATLIST" && selection_) selection_->CollectMaterials(list.get());
    // A missing article stops here with its catalogue message; no partial list is kept, so the
    // report cannot print an incomplete list as a good one.
    using Line = std::unique_ptr<TftfMatListItem>;
    if (sortMode == kSortByName) {
        // Each article's name is looked up once; the sort then compares the cached names.
        std::map<std::string, std::string> names;
        for (const Line& l : *list)
            if (!names.count(l->ArticleId)) names[l->ArticleId] = GetArticleName(dm_, l->ArticleId, false);
        // stable_sort keeps the collected order for lines with equal names or articles.
        std::stable_sort(list->begin(), list->end(), [&](const Line& a, const Line& b) {
            return CompareCp1251(names[a->ArticleId], names[b->ArticleId]) < 0;
        });
    } else {
        std::stable_sort(list->begin(), list->end(),
                         [](const Line& a, const Line& b) { return CompareCp1251(a->ArticleId, b->ArticleId) < 0; });
    }
    matList_ = std::move(list);
}

// The currency of the bound order or selection; with neither bound, empty text.
Value TDM_Report::MoneyInWords(Money amount) {
    std::int32_t currency = 0;
    if (order_) currency = order_->CurrencyId;
    else if (selection_) currency = selection_->CurrencyId;
    else return Value(std::string());
    CurrencyWords words;
    GetCurrencyWords(dm_, currency, words);
    return Value(AmountInWords(words, amount));
}

// Codes "A1;X;B2" with X not found give A1's fields, an empty line and B2's fields, each field
// value joined with no separator.
Value TDM_Report::CatalogFieldList(const std::string& codes, const std::string& fields, std::string separator) {
    if (codes.empty() || fields.empty()) return Value(kUnknownValue);
    if (separator.empty()) separator = "\r\n";
    Table& catalog = dm_.T_Catalog();
    std::string result;
    const int codeCount = FieldCount(codes, ";");
    const int fieldCount = FieldCount(fields, ";");
    for (int c = 1; c <= codeCount; ++c) {
        if (LocateArticle(dm_, ExtractField(codes, c, ";", true))) {
            for (int f = 1; f <= fieldCount; ++f) {
                const std::string field = ExtractField(fields, f, ";", true);
                // A name that is no field is printed as it stands: a dash between two fields.
                result += catalog.FindField(field) ? catalog.Get(field).AsText() : field;
            }
        }
        // The separator follows every code but the last, found or not, so lines stay aligned with
        // codes.
        if (c < codeCount) result += separator;
    }
    return Value(result);
}

// Unlike CatalogFieldList, an unknown or non-numeric number leaves no line, and each field value
// is joined to the result by the separator.
Value TDM_Report::SysPropFieldList(const std::string& numbers, const std::string& fields, std::string separator) {
    if (numbers.empty() || fields.empty()) return Value(kUnknownValue);
    if (separator.empty()) separator = "\r\n";
    Table& props = dm_.T_SysProp();
    std::string result;
    const int numberCount = FieldCount(numbers, ";");
    const int fieldCount = FieldCount(fields, ";");
    for (int n = 1; n <= numberCount; ++n) {
        const auto key = ParseKey(ExtractField(numbers, n, ";", true));
        if (!key || !props.Locate("ID", Value(*key))) continue;
        for (int f = 1; f <= fieldCount; ++f) {
            const std::string field = ExtractField(fields, f, ";", true);
            const std::string item = props.FindField(field) ? props.Get(field).AsText() : field;
            result = AppendField(result, item, separator, true);
        }
    }
    return Value(result);
}

// --- sketch and pictures ------------------------------------------------------------------------

bool TDM_Report::DrawSketch(TCanvas& canvas, const TRect& rect) {
    // Without a current position nothing is drawn and false is returned; the shift and origin
    // outputs are not used.
    if (!position_) return false;
    std::int32_t shiftX = 0, shiftY = 0, left = 0, top = 0;
    DrawPosition(*position_, canvas, rect, TSizeFlags{0, 1, 2}, 1, shiftX, shiftY, left, top);
    return true;
}

std::string TDM_Report::LogoFile() const {
    // An empty logo setting or catalogue folder gives no file.
    if (setup_.ReportLogo.empty() || catalogDir_.empty()) return {};
    const std::string file = ResolveStoredPath(setup_.ReportLogo, catalogDir_);
    std::error_code ec;
    // The resolved path is returned only when a regular file exists there.
    return std::filesystem::is_regular_file(file, ec) ? file : std::string();
}

std::string TDM_Report::PictureFile(std::string_view objectName) {
    // Only an object named LogoPicture, in any case, gets a picture file.
    if (!SameTextNoCase(objectName, kLogoObject)) return {};
    return LogoFile();
}

}  // namespace ftf
