/*
 * Reads order and position descriptions into the document model, and writes orders, positions and
 * sashes back as JSON or as terminal text. Each description object is checked by a Members view
 * against a rule table built here, whose text widths come from catalogue and register column
 * schemas. ApplyOrderMembers lays a description over an existing order. BuildPosition starts from
 * the position dialog's proposals and the order's values, lets the description override them,
 * builds the contours and then applies the fittings set. OrderJson nests PositionJson and
 * SashesJson through JsonWriter text, and WritePositionText prints the same sash data as
 * tab-separated lines.
 */
#include "cli/CliOrderJson.h"

#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "catalogue/CatalogSchema.h"
#include "common/NumberFormat.h"
#include "documents/Order.h"
#include "model/Construction.h"
#include "model/Measures.h"
#include "settings/Setup.h"

namespace ftf::cli {
namespace {

// Day-first forms matching the Date and DateTime members, so a written date can be read back;
// DateTimeText always includes the time, which a DateTime member accepts as optional.
std::string DateText(OleDate d) { return FormatDatePattern("dd.mm.yyyy", d); }
std::string DateTimeText(OleDate d) { return FormatDatePattern("dd.mm.yyyy hh:nn:ss", d); }

// --- the member tables of a description ------------------------------------------------------

// The largest size in millimetres a description may give: a hundred metres, beyond any window and
// well inside the model's 32-bit count of tenths of a millimetre.
constexpr double kMaxMm = 100000;
// The largest signed 32-bit value (2^31 - 1); the next line is the largest signed 16-bit value
// (2^15 - 1).
constexpr double kIntegerMax = 2147483647;  // catalogue codes in Integer columns
constexpr double kSmallIntMax = 32767;      // catalogue codes in SmallInt columns

// The width of a catalogue or register column: a code or text longer than its column can match
// no row and cannot be stored in one.
std::size_t ColumnWidth(std::string_view table, std::string_view field) {
    // An unknown table gives a null schema, which the next line turns into -1 so both failures
    // reach the same logic_error.
    const TableSchema* schema = FindSchema(table);
    const int at = schema ? schema->FindField(field) : -1;
    // A table or column missing from the schema throws when a rule table is first built, not when
    // a description is read, because no description can fix it.
    if (at < 0) throw std::logic_error("no column " + std::string(field) + " in " + std::string(table));
    return static_cast<std::size_t>(schema->fields[static_cast<std::size_t>(at)].size);
}

// min, max and aboveMin are unused for Text; a maxChars of 0 leaves the length unlimited.
MemberRule Text(std::string_view name, std::size_t maxChars = 0) {
    return {name, MemberKind::Text, 0, 0, false, maxChars};
}
// A complect code, as FrnComp.DB holds it.
MemberRule Complect(std::string_view name) { return Text(name, ColumnWidth("FrnComp.DB", "ID")); }
// A catalogue code held as a number; codes are never negative.
MemberRule Code(std::string_view name, double max = kIntegerMax) { return {name, MemberKind::Integer, 0, max}; }
// aboveMin makes `min` itself a refused value, e.g. Real("B", 0, kMaxMm, true) refuses 0 but
// accepts 0.1.
MemberRule Real(std::string_view name, double min, double max, bool aboveMin = false) {
    return {name, MemberKind::Real, min, max, aboveMin};
}
// For kinds with no range or length (Boolean, Date, Object, List, Notes…); all numeric fields stay
// zero.
MemberRule Of(std::string_view name, MemberKind kind) { return {name, kind}; }

// The technical values that an order gives its new positions and a position may set for itself.
void AddTechnicalRules(std::vector<MemberRule>& rules) {
    // Shared by the order and position tables, so both accept the same six technical members with
    // the same limits; the two system codes are bounded by different catalogue columns.
    rules.insert(rules.end(), {Text("ProfSys", ColumnWidth("SysProf.DB", "SchlSysID")),
                               Text("FurnSys", ColumnWidth("SysList.DB", "ID")), Code("FalzType"), Code("Dornmass"),
                               Code("StulpType"), Code("OpenType")});
}

// Rebuilt on every call because it depends on the flag: without `withPositions` a "positions"
// member is unknown and refused like a misspelt one.
std::vector<MemberRule> OrderRules(bool withPositions) {
    std::vector<MemberRule> rules = {
        // The requisites that the register keeps, within its columns; the mark as the dialog takes it.
        Text("OrderNo", ColumnWidth("OrderLst.DB", "No")),
        Text("AltOrderNo"),
        Text("Customer", ColumnWidth("OrderLst.DB", "Customer")),
        Text("ObjectName", ColumnWidth("OrderLst.DB", "Object")),
        Text("Address", ColumnWidth("OrderLst.DB", "Address")),
        Text("Phones", ColumnWidth("OrderLst.DB", "Phone")),
        Text("Remark", 15),
        Of("RegDate", MemberKind::Date),
        Of("RegDateSet", MemberKind::Boolean),
        Of("TimeStamp1", MemberKind::DateTime),
        Of("TimeStamp2", MemberKind::DateTime),
        Text("InnerProfColor", ColumnWidth("COLORSET.DB", "Color")),
        Text("OuterProfColor", ColumnWidth("COLORSET.DB", "Color")),
        Text("FurnColor", ColumnWidth("SysColor.db", "ID")),
        Complect("Handle"),
        Code("Material"),
        Code("PriceGroupNo", kSmallIntMax),
        Real("NDSTax", 0, 100),
        Of("GetTotalNDS", MemberKind::Boolean),
        Of("ShowIncludeNDS", MemberKind::Boolean),
        Code("CurrencyId", kSmallIntMax),
        Of("CurrencyRates", MemberKind::List),
        Of("Notes", MemberKind::Notes),
    };
    // Appended after the requisites, so the order table lists its technical members last.
    AddTechnicalRules(rules);
    // Only the order table may carry "positions"; what each element holds is checked by the
    // reader, not here.
    if (withPositions) rules.push_back(Of("positions", MemberKind::List));
    return rules;
}

// Built once on first call; the Rate bounds refuse 0 and anything above 99999999.9999.
const std::vector<MemberRule>& RateRules() {
    // A rate as the rate editor takes it: above zero, at most eight digits before the point.
    static const std::vector<MemberRule> rules = {Code("CurrencyCode", kSmallIntMax),
                                                  Real("Rate", 0, 99999999.9999, true)};
    return rules;
}

// The lambda runs once, so the technical rules are appended to the static table a single time.
const std::vector<MemberRule>& PositionRules() {
    static const std::vector<MemberRule> rules = [] {
        std::vector<MemberRule> r = {
            Of("figure", MemberKind::Object),
            Text("PosNo"),
            Text("PosName"),
            {"Quantity", MemberKind::Integer, 1, 2147483647},
            Of("Checked", MemberKind::Boolean),
            {"ObjectType", MemberKind::Integer, 0, 1},  // window or door with threshold
            Text("Color", ColumnWidth("SysColor.db", "ID")),
            Real("ProfileWidth", 0, kMaxMm),
            Real("ProfileThickness", 0, kMaxMm),
            Of("Notes", MemberKind::Notes),
            Of("sash1", MemberKind::Object),
            Of("sash2", MemberKind::Object),
        };
        AddTechnicalRules(r);
        return r;
    }();
    return rules;
}

// B and H must be above zero, while X, Y and R may be zero; all are bounded by kMaxMm.
const std::vector<MemberRule>& FigureRules() {
    static const std::vector<MemberRule> rules = {
        Real("B", 0, kMaxMm, true),
        Real("H", 0, kMaxMm, true),
        {"figure", MemberKind::Integer, 0, 7},  // the eight outlines of the position dialog
        Real("X", 0, kMaxMm),
        Real("Y", 0, kMaxMm),
        Real("R", 0, kMaxMm),
    };
    return rules;
}

// Every complect member is bounded by the FrnComp.DB ID width, and each element of ExtraComplects
// by the same width.
const std::vector<MemberRule>& SashRules() {
    static const std::vector<MemberRule> rules = {
        Complect("Complect"),
        Complect("Hinge"),
        Complect("HandleId"),
        Complect("Lock"),
        Complect("Cylinder"),
        Complect("Drive"),
        Complect("Latch"),
        {"HandleHeight", MemberKind::Integer, 0, kMaxMm},
        Of("UserHandleHeight", MemberKind::Boolean),
        Code("Dornmass"),
        Of("Properties", MemberKind::Properties),
        {"ExtraComplects", MemberKind::TextList, 0, 0, false, ColumnWidth("FrnComp.DB", "ID")},
    };
    return rules;
}

// Returns a buffer whose defaults are the position's Dornmass and the order's handle; a missing
// sash object arrives as an empty object, so every member keeps its default and Complect stays
// empty for BuildPosition's checks.
TSashBuffer ReadSash(const json& s, std::int32_t positionDornmass, const std::string& handle,
                     const std::string& where) {
    // The whole sash object is checked here, before any member is taken; `where` names the sash in
    // messages.
    const Members in(s, SashRules(), where);
    TSashBuffer b;
    b.Dornmass = positionDornmass;
    b.Handle = handle;
    in.Take("Complect", b.Complect);
    in.Take("Hinge", b.Hinge);
    // The sash's HandleId replaces the order's handle that was put in b.Handle above.
    in.Take("HandleId", b.Handle);
    in.Take("Lock", b.Lock);
    in.Take("Cylinder", b.Cylinder);
    in.Take("Drive", b.Drive);
    in.Take("Latch", b.Latch);
    in.Take("HandleHeight", b.HandleHeight);
    in.Take("UserHandleHeight", b.UserHandleHeight);
    in.Take("Dornmass", b.Dornmass);
    in.Take("Properties", b.Properties);
    in.Take("ExtraComplects", b.ExtraComplects);
    return b;
}

// "null" for a sash that has no set, so the set member is always present in the output.
std::string SetJson(const TftfFurnComp* set) {
    if (!set) return "null";
    return JsonWriter::Object()
        .Str("FurnSys", set->FurnSys)
        .Str("ProfSys", set->ProfSys)
        .Str("FurnColor", set->FurnColor)
        .Str("Complect", set->Complect)
        .Str("Hinge", set->Hinge)
        .Str("HandleId", set->HandleId)
        .Int("HandleHeightValue", set->HandleHeightValue)
        .Bool("UserHandleHeight", set->UserHandleHeight)
        .Str("Lock", set->Lock)
        .Str("Cylinder", set->Cylinder)
        .Str("Drive", set->Drive)
        .Str("Latch", set->Latch)
        .Lines("Properties", set->Properties)
        .Lines("ExtraComplects", set->ExtraComplects)
        .Text();
}

// One sash as an object: its rebate size, its sides, its Dornmass, its set, the set's items and
// its materials.
std::string SashJson(const TftfFlugel& s) {
    std::int32_t w = 0, h = 0;
    // RebateSize fills w and h; they start at 0.
    RebateSize(s, w, h);
    JsonWriter sides = JsonWriter::Array();
    for (const auto& l : s.Sides)
        sides.Add(JsonWriter::Object()
                      .Bool("OpenMode", l->OpenMode)
                      .Int("RotSide", l->RotSide)
                      .Bool("Handled", l->Handled)
                      .Bool("Banded", l->Banded)
                      .Bool("Drived", l->Drived)
                      .Int("HandleHeight", l->HandleHeight)
                      .Text());
    // Without a set the items member is still written, as an empty array.
    JsonWriter items = JsonWriter::Array();
    if (s.FurnComp)
        for (const auto& it : s.FurnComp->Items)
            items.Add(JsonWriter::Object()
                          .Str("ArticleId", it->ArticleId)
                          .Float("Length", it->Length)
                          .Int("ItemCount", it->ItemCount)
                          .Int("SideNo", it->SideNo)
                          .Str("ParentComplect", it->ParentComplect)
                          .Str("Comment", it->Comment)
                          .Str("History", it->History)
                          .Text());
    JsonWriter materials = JsonWriter::Array();
    for (const auto& m : s.Materials)
        materials.Add(JsonWriter::Object()
                          .Str("ArticleId", m->ArticleId)
                          .Float("MatQuantity", m->MatQuantity)
                          .Cash("BasePrice", m->BasePrice)
                          .Cash("ReservedMoney", m->ReservedMoney)
                          .Cash("MatPrice", m->MatPrice)
                          .Cash("MatCost", m->MatCost)
                          .Text());
    // The rebate goes out as a two-element array [w, h], e.g. [1200, 1400].
    return JsonWriter::Object()
        .Raw("rebate", "[" + std::to_string(w) + ", " + std::to_string(h) + "]")
        .Raw("sides", sides.Text())
        .Int("Dornmass", s.Dornmass)
        .Raw("set", SetJson(s.FurnComp.get()))
        .Raw("items", items.Text())
        .Raw("materials", materials.Text())
        .Text();
}

}  // namespace

// The whole description is checked when `in` is made, before anything is taken; a member that is
// missing leaves the order's value as it was.
void ApplyOrderMembers(TftfOrder& order, const json& description, bool allowPositions) {
    const std::vector<MemberRule> rules = OrderRules(allowPositions);
    // "заказа" ends every message of this object, e.g. "Неизвестное поле «X» заказа".
    const Members in(description, rules, "заказа");
    in.Take("OrderNo", order.OrderNo);
    in.Take("AltOrderNo", order.AltOrderNo);
    in.Take("Customer", order.Customer);
    in.Take("ObjectName", order.ObjectName);
    in.Take("Address", order.Address);
    in.Take("Phones", order.Phones);
    in.Take("Remark", order.Remark);
    in.TakeDate("RegDate", order.RegDate);
    in.Take("RegDateSet", order.RegDateSet);
    in.TakeDate("TimeStamp1", order.TimeStamp1);
    in.TakeDate("TimeStamp2", order.TimeStamp2);
    in.Take("ProfSys", order.ProfSys);
    in.Take("InnerProfColor", order.InnerProfColor);
    in.Take("OuterProfColor", order.OuterProfColor);
    in.Take("FurnSys", order.FurnSys);
    in.Take("FurnColor", order.FurnColor);
    in.Take("Handle", order.Handle);
    in.Take("Material", order.Material);
    in.Take("FalzType", order.FalzType);
    in.Take("Dornmass", order.Dornmass);
    in.Take("StulpType", order.StulpType);
    in.Take("OpenType", order.OpenType);
    in.Take("PriceGroupNo", order.PriceGroupNo);
    in.Take("NDSTax", order.NDSTax);
    in.Take("GetTotalNDS", order.GetTotalNDS);
    in.Take("ShowIncludeNDS", order.ShowIncludeNDS);
    in.Take("CurrencyId", order.CurrencyId);
    in.Take("Notes", order.Notes);
    // A present list replaces all the order's rates; an empty array clears them, a missing one
    // keeps them.
    if (const json* rates = in.List("CurrencyRates")) {
        TftfCurrencyList list;
        // The rates are checked one by one after the scalar members were taken, so a refused rate
        // throws with those members already set on the order.
        for (const json& r : *rates) {
            // Numbered from 1, e.g. the third element is "курса валюты 3".
            const std::string where = "курса валюты " + std::to_string(list.size() + 1);
            if (!r.is_object()) throw FtfError("Описание " + where + " должно быть объектом");
            const Members rate(r, RateRules(), where);
            TftfCurrencyItem item;
            rate.Take("CurrencyCode", item.CurrencyCode);
            rate.Take("Rate", item.Rate);
            list.push_back(item);
        }
        // Assigned only after every element was read, so a refused element leaves the previous
        // rates in place.
        order.CurrencyRates = list;
    }
}

// Both the position and its figure are checked before anything is set; a missing "figure" is
// checked as an empty object, so TFigure's own values stay.
void BuildPosition(TftfConstruction& pos, const json& description, const TftfOrder& order, const TftfSetup& setup,
                   const std::string& where) {
    const Members in(description, PositionRules(), where);
    const Members figureIn(in.Object("figure"), FigureRules(), "фигуры " + where);

    // The position dialog's proposals, then the order's technical values.
    char no[16];
    // At least three digits, padded with zeros: a count of 7 gives "007", 1234 gives "1234"; 16
    // bytes hold any int.
    std::snprintf(no, sizeof no, "%.3d", order.Count());
    pos.PosNo = no;
    pos.PosName = "Комплект стандартный";
    pos.Quantity = 1;
    // Applied only when the description gives no ObjectType; a given value must be 0 or 1.
    pos.ObjectType = static_cast<std::uint8_t>(setup.DefFurnSysGroup);
    in.Take("PosNo", pos.PosNo);
    in.Take("PosName", pos.PosName);
    in.Take("Quantity", pos.Quantity);
    in.Take("Checked", pos.Checked);
    in.Take("ObjectType", pos.ObjectType);
    in.Take("Notes", pos.Notes);

    TFigure figure;
    figureIn.Take("B", figure.B);
    figureIn.Take("H", figure.H);
    figureIn.Take("figure", figure.Figure);
    figureIn.Take("X", figure.X);
    figureIn.Take("Y", figure.Y);
    figureIn.Take("R", figure.R);
    // The description has no second radius; R2 follows R.
    figure.R2 = figure.R;

    // The set dialog's start for a sash without a set: systems and colour from the position
    // (which took the order's), types from the order, profile sizes from the settings.
    std::string furnSys = order.FurnSys, profSys = order.ProfSys, color = order.FurnColor;
    std::int32_t falzType = order.FalzType, stulpType = order.StulpType, openType = order.OpenType;
    std::int32_t dornmass = order.Dornmass;
    float profileWidth = setup.DefProfWidth, profileThickness = setup.DefProfThickness;
    in.Take("FurnSys", furnSys);
    in.Take("ProfSys", profSys);
    in.Take("Color", color);
    in.Take("FalzType", falzType);
    in.Take("StulpType", stulpType);
    in.Take("OpenType", openType);
    in.Take("Dornmass", dornmass);
    in.Take("ProfileWidth", profileWidth);
    in.Take("ProfileThickness", profileThickness);
    // Both sashes are read and checked whatever the arrangement, with the Dornmass as the position
    // settled it.
    const TSashBuffer b1 = ReadSash(in.Object("sash1"), dornmass, order.Handle, "створки 1 " + where);
    const TSashBuffer b2 = ReadSash(in.Object("sash2"), dornmass, order.Handle, "створки 2 " + where);

    // The checks below use Arrangement as it stands after the contours are built.
    pos.BuildContours(figure, dornmass);
    // The checks of the fittings set dialog's OK.
    if (pos.Arrangement == 2) {
        if (b1.Complect.empty()) throw FtfError("Не указан комплект фурнитуры!");
    } else {
        if (b1.Complect.empty()) throw FtfError("Не указан левый комплект фурнитуры!");
        if (b2.Complect.empty()) throw FtfError("Не указан правый комплект фурнитуры!");
    }
    // Runs only when the checks above pass.
    pos.ApplySet(furnSys, profSys, color, falzType, stulpType, openType, profileWidth, profileThickness, b1, b2);
}

// Always two elements; both Sash1 and Sash2 are dereferenced, so both must exist.
std::string SashesJson(const TftfConstruction& pos) {
    // A single sash position lists its second sash empty.
    return JsonWriter::Array().Add(SashJson(*pos.Sash1)).Add(SashJson(*pos.Sash2)).Text();
}

// Total comes from pos.Total(), next to the stored Price; money members keep four decimals.
std::string PositionJson(const TftfConstruction& pos) {
    return JsonWriter::Object()
        .Bool("Checked", pos.Checked)
        .Str("PosNo", pos.PosNo)
        .Str("PosName", pos.PosName)
        .Int("Quantity", pos.Quantity)
        .Int("ObjectType", pos.ObjectType)
        .Str("FurnSys", pos.FurnSys)
        .Str("ProfSys", pos.ProfSys)
        .Str("Color", pos.Color)
        .Int("FalzType", pos.FalzType)
        .Int("StulpType", pos.StulpType)
        .Float("ProfileWidth", pos.ProfileWidth)
        .Float("ProfileThickness", pos.ProfileThickness)
        .Int("OpenType", pos.OpenType)
        .Cash("Price", pos.Price)
        .Lines("Notes", pos.Notes)
        .Int("Arrangement", pos.Arrangement)
        .Cash("Total", pos.Total())
        .Raw("sashes", SashesJson(pos))
        .Text();
}

// Positions are written in index order 0..Count()-1; the three sums are computed by the order when
// written.
std::string OrderJson(const TftfOrder& order) {
    JsonWriter rates = JsonWriter::Array();
    // Rate is written as the shortest text of its float, e.g. 92.5 and not 92.500000.
    for (const TftfCurrencyItem& r : order.CurrencyRates)
        rates.Add(JsonWriter::Object().Int("CurrencyCode", r.CurrencyCode).Float("Rate", r.Rate).Text());
    JsonWriter positions = JsonWriter::Array();
    for (int i = 0; i < order.Count(); ++i) positions.Add(PositionJson(order.Positions(i)));
    return JsonWriter::Object()
        .Str("Version", order.Version)
        .Str("TimeStamp1", DateTimeText(order.TimeStamp1))
        .Str("TimeStamp2", DateTimeText(order.TimeStamp2))
        .Str("OrderNo", order.OrderNo)
        .Str("AltOrderNo", order.AltOrderNo)
        .Str("Customer", order.Customer)
        .Str("ObjectName", order.ObjectName)
        .Str("Address", order.Address)
        .Str("Phones", order.Phones)
        .Str("Remark", order.Remark)
        .Str("RegDate", DateText(order.RegDate))
        .Bool("RegDateSet", order.RegDateSet)
        .Str("ProfSys", order.ProfSys)
        .Str("InnerProfColor", order.InnerProfColor)
        .Str("OuterProfColor", order.OuterProfColor)
        .Str("FurnSys", order.FurnSys)
        .Str("FurnColor", order.FurnColor)
        .Str("Handle", order.Handle)
        .Int("FalzType", order.FalzType)
        .Int("Dornmass", order.Dornmass)
        .Int("StulpType", order.StulpType)
        .Int("OpenType", order.OpenType)
        .Int("PriceGroupNo", order.PriceGroupNo)
        .Float("NDSTax", order.NDSTax)
        .Bool("GetTotalNDS", order.GetTotalNDS)
        .Bool("ShowIncludeNDS", order.ShowIncludeNDS)
        .Raw("CurrencyRates", rates.Text())
        .Int("CurrencyId", order.CurrencyId)
        .Lines("Notes", order.Notes)
        .Raw("positions", positions.Text())
        .Cash("TotalSum", order.TotalSum())
        .Cash("NDSSum", order.NDSSum())
        .Cash("GrandTotal", order.GrandTotal())
        .Text();
}

namespace {

// Messages of the system carry CR LF; one terminal line per item reads better in a table.
std::string Flat(const std::string& text) {
    // Drops CR and turns LF into a space, e.g. "a\r\nb" becomes "a b".
    std::string out;
    for (char c : text) {
        if (c == '\r') continue;
        out += c == '\n' ? ' ' : c;
    }
    return out;
}

// Writes two or three lines: systems and colour, the non-empty parts, and the properties only when
// there are any.
void WriteSetText(const TftfFurnComp& set, std::ostream& out) {
    out << "  Система " << set.FurnSys << ", планки " << set.ProfSys << ", цвет " << set.FurnColor << "\n";
    const std::pair<const char*, const std::string*> parts[] = {
        {"комплект", &set.Complect}, {"петли", &set.Hinge}, {"ручка", &set.HandleId}, {"замок", &set.Lock},
        {"цилиндр", &set.Cylinder}, {"доводчик", &set.Drive}, {"шпингалеты", &set.Latch}};
    // Together with the space before each caption this gives the two-space indent of the first
    // line, e.g. "  комплект X; петли Y;".
    out << " ";
    for (const auto& [caption, value] : parts)
        if (!value->empty()) out << " " << caption << " " << *value << ";";
    for (const std::string& extra : set.ExtraComplects) out << " доп. " << extra << ";";
    // The height is shown only when the user set it.
    if (set.UserHandleHeight) out << " высота ручки " << set.HandleHeightValue << " мм;";
    out << "\n";
    if (!set.Properties.empty()) {
        out << "  Свойства:";
        for (const std::string& p : set.Properties) out << " " << p;
        out << "\n";
    }
}

}  // namespace

// Both sashes are always printed, then the position price; sides are numbered from 1.
void WritePositionText(const TftfConstruction& pos, bool debug, std::ostream& out) {
    const TftfFlugel* sashes[] = {pos.Sash1.get(), pos.Sash2.get()};
    for (int n = 0; n < 2; ++n) {  // a single sash position lists its second sash empty
        const TftfFlugel& s = *sashes[n];
        std::int32_t w = 0, h = 0;
        RebateSize(s, w, h);
        out << "Створка " << n + 1 << ": фальц " << w << " x " << h << "\n";
        for (std::size_t i = 0; i < s.Sides.size(); ++i) {
            const TftfLine& l = *s.Sides[i];
            out << "  Сторона " << i + 1 << ":";
            // RotSide is printed plus one, so a side index of 0 reads as side 1.
            if (l.OpenMode) out << " открывание -> " << l.RotSide + 1;
            if (l.Handled) out << " ручка " << l.HandleHeight << " мм";
            if (l.Banded) out << " петли";
            if (l.Drived) out << " привод";
            out << "\n";
        }
        if (s.FurnComp) {
            WriteSetText(*s.FurnComp, out);
            // In debug mode a column is added for each item's History, flattened to one line.
            out << "  Артикул\tДлина\tКол.\tСторона\tКомплект\tКомментарий" << (debug ? "\tВывод" : "") << "\n";
            for (const auto& it : s.FurnComp->Items) {
                // A zero length is left blank; others show one decimal.
                out << "  " << it->ArticleId << "\t" << (it->Length != 0 ? FormatFixed(it->Length, 1) : "") << "\t"
                    << it->ItemCount << "\t" << it->SideNo << "\t" << it->ParentComplect << "\t" << it->Comment;
                if (debug) out << "\t" << Flat(it->History);
                out << "\n";
            }
        }
        if (!s.Materials.empty()) {
            out << "  Материал\tКол-во\tЦена\tСтоимость\n";
            for (const auto& m : s.Materials)
                out << "  " << m->ArticleId << "\t" << FormatFixed(m->MatQuantity, 3) << "\t"
                    << FormatFixed(m->MatPrice, 4) << "\t" << FormatFixed(m->MatCost, 4) << "\n";
        }
    }
    out << "Цена позиции: " << FormatFixed(pos.Price, 4) << "\n";
}

}  // namespace ftf::cli
