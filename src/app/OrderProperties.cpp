/*
 * The model behind the order properties dialog. The constructor copies an order's requisites,
 * lookup keys, VAT, notes and currency rates into the model; the dialog edits them through setters
 * that check their input; ApplyTo writes them back and reports whether prices are affected. Lookup
 * choices and names are read from catalogue tables, each through a dataset of its own.
 * RunOrderProperties ties these steps together: it builds the model under the busy cursor, runs
 * the dialog, and applies the model only when CloseWithOk has accepted it.
 */
#include "app/OrderProperties.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>

#include "app/DialogInput.h"
#include "app/OrderController.h"
#include "app/SelectionProperties.h"
#include "catalogue/CatalogSchema.h"
#include "catalogue/Lookups.h"
#include "catalogue/Table.h"
#include "catalogue/Tdm.h"
#include "common/Cp1251.h"
#include "common/Helpers.h"
#include "common/NumberFormat.h"
#include "common/Prompter.h"
#include "documents/DocumentFile.h"
#include "documents/LastOrderNo.h"
#include "documents/Order.h"
#include "documents/Register.h"
#include "settings/AppPaths.h"
#include "settings/Setup.h"

namespace ftf {

namespace {

const char* const kNoNumber = "Не указан номер заказа!";
const char* const kNumberRegistered =
    "Заказ с номером %s был зарегистрирован %s!\r\nУкажите другой номер заказа.";
const char* const kLastNumber = "Номер последнего заказа: ";

// The remark has no register column, so its length limit is fixed here and not read from the order
// list schema.
constexpr int kRemarkLength = 15;

// The declared size of the named field in the order list schema. MaxLength uses it to cut the text
// fields.
int RegisterColumn(const char* name) {
    const TableSchema& s = OrderListSchema();
    return s.fields[static_cast<std::size_t>(s.FindField(name))].size;
}

// The trimmed text must be a whole int32 in decimal. For example, " 42 " gives 42; "42a", "" and
// any value outside the int32 range give nullopt.
std::optional<std::int32_t> ParseInt(std::string_view text) {
    const std::string t = Trim(text);
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

// The decimal text that integer lookup keys take in a LookupEntry, so that Key, SetKey and Choices
// compare them as strings.
std::string IntKey(std::int32_t v) { return std::to_string(v); }

// The rows of a catalogue table read through a dataset of its own, so that the shared dataset's
// cursor and filter stay as they are; `keep` decides on each row, `key` and `name` read it.
template <class Keep, class Key>
std::vector<LookupEntry> Rows(Table& shared, const char* nameField, Keep keep, Key key) {
    std::vector<LookupEntry> out;
    Table t(shared.DataPtr(), shared.Name());
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) {
        if (!keep(t)) continue;
        // When several rows share a key, the name of the first such row is the one offered.
        LookupEntry e{key(t), t.AsText(nameField)};
        // A key that several rows share (a strike-plate system of several fittings systems) is
        // offered once.
        if (std::none_of(out.begin(), out.end(), [&](const LookupEntry& o) { return o.key == e.key; }))
            out.push_back(std::move(e));
    }
    return out;
}

// Rows whose ID lies within low..high, both ends included, keyed by that ID. For example, FalzType
// takes IDs 100 to 199 of its table.
std::vector<LookupEntry> ParamRows(Table& shared, std::int32_t low, std::int32_t high) {
    return Rows(
        shared, "Name",
        [&](const Table& t) {
            const std::int64_t id = t.AsInt("ID");
            return id >= low && id <= high;
        },
        [](const Table& t) { return IntKey(static_cast<std::int32_t>(t.AsInt("ID"))); });
}

// Returns a reader that takes the key from the named text field of the current row.
auto TextKey(const char* field) {
    return [field](const Table& t) { return t.AsText(field); };
}

}  // namespace

OrderPropModel::OrderPropModel(TDM& dm, const TftfOrder& order)
    : dm_(dm), rates_(dm, order.CurrencyRates, order.CurrencyId) {
    TextRef(OrderText::OrderNo) = order.OrderNo;
    TextRef(OrderText::AltOrderNo) = order.AltOrderNo;
    TextRef(OrderText::Customer) = order.Customer;
    TextRef(OrderText::ObjectName) = order.ObjectName;
    TextRef(OrderText::Address) = order.Address;
    TextRef(OrderText::Phones) = order.Phones;
    TextRef(OrderText::Remark) = order.Remark;
    RegDate = order.RegDate;
    RegDateSet = order.RegDateSet;
    profSys_ = order.ProfSys;
    innerProfColor_ = order.InnerProfColor;
    outerProfColor_ = order.OuterProfColor;
    furnSys_ = order.FurnSys;
    furnColor_ = order.FurnColor;
    handle_ = order.Handle;
    falzType_ = order.FalzType;
    dornmass_ = order.Dornmass;
    stulpType_ = order.StulpType;
    openType_ = order.OpenType;
    material_ = order.Material;
    NDSTax = order.NDSTax;
    Notes = order.Notes;
    // The number the order had when the dialog opened. CloseWithOk checks the register only when
    // the number differs from this one.
    openingNo_ = order.OrderNo;
}

// --- Requisites ----------------------------------------------------------------------------------------

std::string& OrderPropModel::TextRef(OrderText field) { return texts_[static_cast<int>(field)]; }

const std::string& OrderPropModel::Text(OrderText field) const { return texts_[static_cast<int>(field)]; }

// OrderNo and AltOrderNo are both limited by the register's "No" column. Any other value returns
// 0.
int OrderPropModel::MaxLength(OrderText field) {
    switch (field) {
    case OrderText::OrderNo: return RegisterColumn("No");
    case OrderText::AltOrderNo: return RegisterColumn("No");
    case OrderText::Customer: return RegisterColumn("Customer");
    case OrderText::ObjectName: return RegisterColumn("Object");
    case OrderText::Address: return RegisterColumn("Address");
    case OrderText::Phones: return RegisterColumn("Phone");
    case OrderText::Remark: return kRemarkLength;
    }
    return 0;
}

// Text refused by FitsCodePageOrWarn leaves the field unchanged. Accepted text is cut to MaxLength
// before it is stored.
bool OrderPropModel::SetText(OrderText field, std::string_view text) {
    if (!FitsCodePageOrWarn(text)) return false;
    TextRef(field) = CharLeft(text, static_cast<std::size_t>(MaxLength(field)));
    return true;
}

std::string OrderPropModel::LastNumberMessage() {
    const std::optional<std::string> no = ReadLastOrderNo();
    return kLastNumber + (no ? *no : std::string("???"));
}

// --- Lookups ---------------------------------------------------------------------------------------------

std::int32_t* OrderPropModel::IntField(OrderLookup lookup) {
    // Forwards to the const overload so that the mapping from lookup to field lives in one switch
    // only.
    return const_cast<std::int32_t*>(static_cast<const OrderPropModel*>(this)->IntField(lookup));
}

const std::int32_t* OrderPropModel::IntField(OrderLookup lookup) const {
    // Integer-keyed lookups only. Any other lookup gets nullptr here, and Key and SetKey then use
    // TextField for it.
    switch (lookup) {
    case OrderLookup::FalzType: return &falzType_;
    case OrderLookup::Dornmass: return &dornmass_;
    case OrderLookup::StulpType: return &stulpType_;
    case OrderLookup::OpenType: return &openType_;
    case OrderLookup::Material: return &material_;
    default: return nullptr;
    }
}

std::string* OrderPropModel::TextField(OrderLookup lookup) {
    return const_cast<std::string*>(static_cast<const OrderPropModel*>(this)->TextField(lookup));
}

const std::string* OrderPropModel::TextField(OrderLookup lookup) const {
    switch (lookup) {
    case OrderLookup::ProfSys: return &profSys_;
    case OrderLookup::InnerProfColor: return &innerProfColor_;
    case OrderLookup::OuterProfColor: return &outerProfColor_;
    case OrderLookup::FurnSys: return &furnSys_;
    case OrderLookup::FurnColor: return &furnColor_;
    case OrderLookup::Handle: return &handle_;
    default: return nullptr;
    }
}

// An integer field's key is its decimal text; a text field's key is its stored value.
std::string OrderPropModel::Key(OrderLookup lookup) const {
    if (const std::int32_t* v = IntField(lookup)) return IntKey(*v);
    return *TextField(lookup);
}

// For an integer lookup, a key that ParseInt rejects returns false and the field keeps its old
// value. A text key is stored exactly as given.
bool OrderPropModel::SetKey(OrderLookup lookup, std::string_view key) {
    if (std::int32_t* v = IntField(lookup)) {
        const std::optional<std::int32_t> n = ParseInt(key);
        if (!n) return false;
        *v = *n;
        return true;
    }
    *TextField(lookup) = std::string(key);
    return true;
}

// Returns an empty string when no entry carries the current key.
std::string OrderPropModel::KeyName(OrderLookup lookup) const {
    const std::string key = Key(lookup);
    // The closed lookup names its key from the whole table, whatever the narrowing offers.
    std::vector<LookupEntry> all;
    switch (lookup) {
    // ProfSys is named from the whole table. Choices narrows it to the fittings family, so a key
    // outside that family would otherwise get no name.
    case OrderLookup::ProfSys:
        all = Rows(dm_.T_SysProf(), "Name", [](const Table&) { return true; }, TextKey("SchlSysID"));
        break;
    case OrderLookup::FurnColor: return GetColorName(dm_, key);
    case OrderLookup::Handle: {
        // The handle is found by its primary key on a separate dataset, which leaves the shared
        // dataset's cursor where it was.
        Table t(dm_.T_FrnComp().DataPtr(), dm_.T_FrnComp().Name());
        t.Open();
        return t.FindPrimaryKey({Value(key)}) ? t.AsText("Name") : std::string();
    }
    default: all = Choices(lookup); break;
    }
    for (const LookupEntry& e : all)
        if (e.key == key) return e.name;
    return {};
}

std::vector<LookupEntry> OrderPropModel::Choices(OrderLookup lookup) const {
    const auto all = [](const Table&) { return true; };
    switch (lookup) {
    case OrderLookup::ProfSys: {
        // Strike-plate systems of the fittings system's family (its code rounded down to 100).
        const std::optional<std::int32_t> furn = ParseInt(furnSys_);
        const std::string family = furn ? IntKey(*furn / 100 * 100) : std::string();
        return Rows(
            dm_.T_SysProf(), "Name", [&](const Table& t) { return !furn || t.AsText("FurnSysID") == family; },
            TextKey("SchlSysID"));
    }
    case OrderLookup::InnerProfColor:
    // Both profile colours offer the same choices from the colour table.
    case OrderLookup::OuterProfColor: return Rows(dm_.T_Color(), "Name", all, TextKey("Color"));
    case OrderLookup::FurnSys:
        return Rows(
            dm_.T_SysList(), "Name", [](const Table& t) { return t.AsInt("Group") == 1 && t.AsInt("Use") == 1; },
            TextKey("ID"));
    case OrderLookup::FurnColor:
        return Rows(
            dm_.T_SysColor(), "ColorName", [&](const Table& t) { return t.AsText("System") == furnSys_; },
            TextKey("ID"));
    case OrderLookup::Handle: {
        // Handles in use of the fittings system's common group, its family, or of every system.
        const std::int64_t g = GetSystemCommonGrp(dm_, furnSys_, true);
        return Rows(
            dm_.T_FrnComp(), "Name",
            [g](const Table& t) {
                const std::int64_t group = t.AsInt("Group"), common = t.AsInt("CommonGrp");
                return (group == 30 || group == 31 || group == 32) && t.AsInt("Use") == 1 &&
                       (common == g || common == g / 100 * 100 || common == 0);
            },
            TextKey("ID"));
    }
    case OrderLookup::FalzType: return ParamRows(dm_.T_FalzList(), 100, 199);
    case OrderLookup::Dornmass: return ParamRows(dm_.T_DornList(), 200, 299);
    case OrderLookup::StulpType: return ParamRows(dm_.T_StulpList(), 300, 399);
    case OrderLookup::OpenType: return ParamRows(dm_.T_OpenList(), 400, 499);
    // The row with ID 0 is never offered as a material.
    case OrderLookup::Material:
        return Rows(
            dm_.T_Material(), "Name", [](const Table& t) { return t.AsInt("ID") != 0; },
            [](const Table& t) { return IntKey(static_cast<std::int32_t>(t.AsInt("ID"))); });
    }
    return {};
}

// --- Currency, VAT, notes --------------------------------------------------------------------------------

bool OrderPropModel::SetNDSTaxText(std::string_view text) {
    // Text that ParseLimitedReal rejects, or a value above 100, returns false and leaves NDSTax
    // unchanged.
    const std::optional<double> v = ParseLimitedReal(text, 3, 2);
    if (!v || *v > 100) return false;
    NDSTax = static_cast<float>(*v);
    return true;
}

// The VAT rate is shown with two decimals.
std::string OrderPropModel::NDSTaxText() const { return FormatFixed(static_cast<long double>(NDSTax), 2); }

// Every line is checked before any is stored, so one refused line leaves all the notes as they
// were.
bool OrderPropModel::SetNotes(std::vector<std::string> lines) {
    for (const std::string& l : lines)
        if (!FitsCodePageOrWarn(l)) return false;
    Notes = std::move(lines);
    return true;
}

// --- Closing -------------------------------------------------------------------------------------------------

bool OrderPropModel::CloseWithOk() {
    // Cleared first, so every early return below leaves Accepted() false.
    accepted_ = false;
    const std::string no = Trim(Text(OrderText::OrderNo));
    if (no.empty()) {
        ShowWarning(kNoNumber);
        return false;
    }
    // An unchanged number is not checked, which lets an order keep the number it is already
    // registered under.
    if (no != openingNo_) {
        const AppPathsRecord& p = AppPaths();
        OrderRegister reg(dm_, RegisterFolders{p.OrdersDir, p.RecycledDir, p.ArchiveDir});
        std::optional<OleDate> registered;
        try {
            // A register that cannot be read cannot clear the number.
            if (!reg.RegisteredDate(no, registered)) return false;
        } catch (const std::exception& e) {
            ShowError(e.what());
            return false;
        }
        if (registered) {
            ShowWarning(FillMessage(kNumberRegistered, {no, FormatShortDate(*registered)}));
            return false;
        }
    }
    accepted_ = true;
    return true;
}

// The text fields are stored trimmed. The result is true when the VAT rate, the currency rates or
// the chosen currency differ from the order's previous values; for example, a rate changed from 90
// to 95 for the same currency code gives true.
bool OrderPropModel::ApplyTo(TftfOrder& order, TftfSetup* setup) const {
    order.OrderNo = Trim(Text(OrderText::OrderNo));
    order.AltOrderNo = Trim(Text(OrderText::AltOrderNo));
    order.Customer = Trim(Text(OrderText::Customer));
    order.ObjectName = Trim(Text(OrderText::ObjectName));
    order.Address = Trim(Text(OrderText::Address));
    order.Phones = Trim(Text(OrderText::Phones));
    order.Remark = Trim(Text(OrderText::Remark));
    order.RegDate = RegDate;
    order.RegDateSet = RegDateSet;
    order.Notes = Notes;
    order.ProfSys = profSys_;
    order.InnerProfColor = innerProfColor_;
    order.OuterProfColor = outerProfColor_;
    order.FurnSys = furnSys_;
    order.FurnColor = furnColor_;
    order.Handle = handle_;
    order.FalzType = falzType_;
    order.Dornmass = dornmass_;
    order.StulpType = stulpType_;
    order.OpenType = openType_;
    order.Material = material_;

    bool pricesChanged = NDSTax != order.NDSTax;
    order.NDSTax = NDSTax;
    // Prices convert with the rates: a changed rate changes them as much as another currency.
    const TftfCurrencyList& rates = rates_.Rates();
    // This overload of std::equal also compares the lengths, so adding or removing a currency also
    // counts as a change.
    const bool sameRates = std::equal(rates.begin(), rates.end(), order.CurrencyRates.begin(), order.CurrencyRates.end(),
                                      [](const TftfCurrencyItem& a, const TftfCurrencyItem& b) {
                                          return a.CurrencyCode == b.CurrencyCode && a.Rate == b.Rate;
                                      });
    pricesChanged = pricesChanged || !sameRates;
    order.CurrencyRates = rates;
    // ChosenCurrency receives the order's current currency id.
    const std::int32_t currency = rates_.ChosenCurrency(order.CurrencyId);
    pricesChanged = pricesChanged || currency != order.CurrencyId;
    order.CurrencyId = currency;

    // With no setup, the settings are left untouched. PriceGrpNo takes the order's price group,
    // which this model does not edit.
    if (setup) {
        setup->NDSTax = order.NDSTax;
        setup->PriceGrpNo = order.PriceGroupNo;
        setup->CurCurrency = order.CurrencyId;
        setup->DefProfSys = order.ProfSys;
        setup->DefInnerProfColor = order.InnerProfColor;
        setup->DefOuterProfColor = order.OuterProfColor;
        setup->DefFurnSys = order.FurnSys;
        setup->DefFurnColor = order.FurnColor;
        setup->DefHandle = order.Handle;
        setup->DefFalzType = order.FalzType;
        setup->DefDornType = order.Dornmass;
        setup->DefStulpFalzType = order.StulpType;
        setup->DefFlugelType = order.OpenType;
        setup->DefMaterial = order.Material;
    }
    return pricesChanged;
}

// Returns false, with pricesChanged false, when there is no dialog, when the dialog is cancelled,
// or when CloseWithOk has not accepted; the order is not changed in those cases.
bool RunOrderProperties(TDM& dm, TftfOrder& order, TftfSetup* setup, const OrderPropDialog& dialog,
                        bool& pricesChanged) {
    pricesChanged = false;
    if (!dialog) return false;
    std::optional<OrderPropModel> model;
    {
        // The busy cursor is shown only while the model reads the catalogue for its currency
        // rates, and not while the dialog is open.
        BusyCursor busy;
        model.emplace(dm, order);
    }
    if (!dialog(*model) || !model->Accepted()) return false;
    pricesChanged = model->ApplyTo(order, setup);
    return true;
}

}  // namespace ftf
