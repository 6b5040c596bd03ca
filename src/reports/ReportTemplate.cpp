/*
 * Turns a report template in XML into a TRptTemplate, refusing at the first error with a message
 * of the form "строка N: …". Reader walks report, then data and bands, then objects, then text
 * content, checking each element and attribute against a fixed table and converting millimetres
 * into tenths. It calls At before each node so that Fail names that node's line. Expressions are
 * parsed against the provider's names. Aggregates are recorded with the context in force while
 * they are read and tied to their data band only after the whole tree is read. ParseReportTemplate
 * turns the thrown error into a string; LoadReportTemplate reads the file and prefixes its path.
 */
#include "reports/ReportTemplate.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "common/Error.h"
#include "common/SafeFile.h"

namespace ftf {

namespace {

// Sizes are in tenths of a millimetre, the unit Mm produces: A4 is 210 × 297 mm, stored as 2100 ×
// 2970.
struct PaperSize {
    const char* name;
    TRptUnit width, height;
};
// Portrait sizes; ReadReport swaps width and height for landscape.
constexpr PaperSize kPapers[] = {{"A3", 2970, 4200}, {"A4", 2100, 2970}, {"A5", 1480, 2100}};

// The attributes each element may carry; anything else is refused.
const std::map<std::string, std::set<std::string>>& KnownAttributes() {
    // Shared by every band-like element. Only header's own list allows "repeat", so ReadBand's
    // Repeat can come out true only on a header.
    static const std::set<std::string> band = {"height", "if", "keeptogether", "keepwithnext", "newpagebefore", "newpageafter"};
    static const std::map<std::string, std::set<std::string>> m = {
        {"report", {"title", "paper", "orientation", "margins", "font", "size"}},
        {"pageheader", band}, {"pagefooter", band}, {"title", band}, {"summary", band}, {"band", band},
        {"header", {"height", "if", "newpagebefore", "newpageafter", "repeat", "keepwithnext"}},
        {"row", band},
        {"footer", band},
        {"data", {"source", "name", "init"}},
        {"text", {"x", "y", "width", "height", "if", "align", "valign", "font", "size", "bold", "italic",
                  "underline", "color", "border", "thickness", "bordercolor", "fill", "wrap", "stretch", "padding"}},
        {"line", {"x1", "y1", "x2", "y2", "if", "thickness", "color"}},
        {"rect", {"x", "y", "width", "height", "if", "thickness", "color", "fill"}},
        {"picture", {"x", "y", "width", "height", "if", "name", "file", "keepaspect", "border", "thickness"}},
        {"sketch", {"x", "y", "width", "height", "if", "border", "thickness"}},
        {"br", {}},
    };
    return m;
}

// One Reader per template; Run moves the result out, so it is meant to be called once.
class Reader {
public:
    // Only a reference to xml is kept, so the string must outlive the Reader, as it does inside
    // ParseReportTemplate.
    Reader(const std::string& xml, const std::string& folder, const TReportData& data)
        : xml_(xml), data_(data) {
        tpl_ = std::make_unique<TRptTemplate>();
        tpl_->Folder = folder;
    }

    std::unique_ptr<TRptTemplate> Run() {
        pugi::xml_document doc;
        // On a syntax error, the line comes from the offset pugixml reports.
        const pugi::xml_parse_result r = doc.load_buffer(xml_.data(), xml_.size(), pugi::parse_default);
        if (!r) {
            line_ = LineOf(r.offset);
            Fail(std::string("файл не является правильным XML (") + r.description() + ")");
        }
        pugi::xml_node root = doc.document_element();
        At(root);
        if (std::string(root.name()) != "report") Fail("корневой элемент должен быть <report>, а не <" + std::string(root.name()) + ">");
        ReadReport(root);
        // Done last because an aggregate may name a data band declared later in the file.
        ResolveAggregates();
        return std::move(tpl_);
    }

private:
    // Every message carries line_, so callers move line_ with At before they fail.
    [[noreturn]] void Fail(const std::string& what) const {
        throw FtfError("строка " + std::to_string(line_) + ": " + what);
    }
    int LineOf(std::ptrdiff_t offset) const {
        if (offset < 0) return 1;
        const auto end = xml_.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(xml_.size()));
        return 1 + static_cast<int>(std::count(xml_.begin(), end, '\n'));
    }
    void At(const pugi::xml_node& n) {
        std::ptrdiff_t offset = n.offset_debug();
        // A loose text is named by the line where its first word stands.
        if (n.type() == pugi::node_pcdata && offset >= 0) {
            const std::string_view v = n.value();
            // For a text "\n\n  Итого", the offset moves past the blanks, so the error names the
            // line of "Итого" rather than the line where the text node begins.
            const std::size_t word = v.find_first_not_of(" \t\r\n");
            if (word != std::string_view::npos) offset += static_cast<std::ptrdiff_t>(word);
        }
        line_ = LineOf(offset);
    }

    // An unknown element fails before its attributes are looked at.
    void CheckAttributes(const pugi::xml_node& n) {
        const auto& known = KnownAttributes();
        const auto it = known.find(n.name());
        if (it == known.end()) Fail("неизвестный элемент <" + std::string(n.name()) + ">");
        for (const pugi::xml_attribute& a : n.attributes())
            if (!it->second.count(a.name()))
                Fail("у элемента <" + std::string(n.name()) + "> нет атрибута «" + a.name() + "»");
    }

    // ---- attribute values ----
    double Number(const pugi::xml_node& n, const char* attr, double fallback, bool required = false) {
        // A comma is accepted as the decimal point ("1,5" is 1.5). A value that is not finite or
        // exceeds 10000 in magnitude is refused. A missing attribute gives the fallback unless it
        // is required.
        const pugi::xml_attribute a = n.attribute(attr);
        if (!a) {
            if (required) Fail("у элемента <" + std::string(n.name()) + "> не указан атрибут «" + attr + "»");
            return fallback;
        }
        std::string s = a.value();
        std::replace(s.begin(), s.end(), ',', '.');
        double d = 0;
        if (!ParseDecimal(s, d) || !std::isfinite(d) || std::fabs(d) > 10000)
            Fail("атрибут «" + std::string(attr) + "»: «" + a.value() + "» не является числом");
        return d;
    }
    TRptUnit Mm(const pugi::xml_node& n, const char* attr, double fallback = 0, bool required = false) {
        // Millimetres to tenths, rounded: "12,34" becomes 123.4 and then 123.
        return static_cast<TRptUnit>(std::lround(Number(n, attr, fallback, required) * 10));
    }
    bool Flag(const pugi::xml_node& n, const char* attr, bool fallback) {
        const pugi::xml_attribute a = n.attribute(attr);
        if (!a) return fallback;
        const std::string v = a.value();
        // Only these exact words count; any other value fails, and Fail never returns.
        if (v == "yes" || v == "да" || v == "true" || v == "1") return true;
        if (v == "no" || v == "нет" || v == "false" || v == "0") return false;
        Fail("атрибут «" + std::string(attr) + "»: ожидается yes или no, а не «" + v + "»");
    }
    TRgb Color(const pugi::xml_node& n, const char* attr, TRgb fallback) {
        const pugi::xml_attribute a = n.attribute(attr);
        if (!a) return fallback;
        return ParseColor(attr, a.value());
    }
    TRgb ParseColor(const char* attr, const std::string& v) {
        static const std::map<std::string, TRgb> names = {
            {"black", kBlack}, {"white", kWhite}, {"red", kRed}, {"gray", {128, 128, 128}},
            {"lightgray", {220, 220, 220}}, {"blue", {0, 0, 255}}};
        if (auto it = names.find(v); it != names.end()) return it->second;
        // "#1A2B3C" is read as 0x1A2B3C, and the shifts give red 0x1A, green 0x2B and blue 0x3C.
        if (v.size() == 7 && v[0] == '#' && v.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            const unsigned long x = std::stoul(v.substr(1), nullptr, 16);
            return {static_cast<std::uint8_t>(x >> 16), static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(x)};
        }
        Fail("атрибут «" + std::string(attr) + "»: цвет «" + v + "» не распознан (#rrggbb или black, white, red, gray, lightgray, blue)");
    }
    // The match is exact and case-sensitive. On a miss, the message lists every allowed word,
    // gathered during the same scan.
    template <typename E>
    E Choice(const pugi::xml_node& n, const char* attr, E fallback, const std::vector<std::pair<const char*, E>>& choices) {
        const pugi::xml_attribute a = n.attribute(attr);
        if (!a) return fallback;
        std::string all;
        for (const auto& [word, value] : choices) {
            if (std::string(a.value()) == word) return value;
            all += all.empty() ? word : std::string(", ") + word;
        }
        Fail("атрибут «" + std::string(attr) + "»: «" + a.value() + "» — допустимы " + all);
    }
    // A missing attribute leaves the expression empty.
    TRptExpr Expression(const pugi::xml_node& n, const char* attr) {
        TRptExpr e;
        const pugi::xml_attribute a = n.attribute(attr);
        if (a) ParseExpr(e, a.value());
        return e;
    }
    void ParseExpr(TRptExpr& e, std::string_view text) {
        std::string error;
        // registrar_ records any SUM, COUNT, MIN or MAX found in the text under the current
        // aggregate context.
        if (!e.Parse(text, data_, registrar_, error)) Fail("выражение «" + std::string(text) + "»: " + error);
        // pageBand_ is set only while a pageheader or pagefooter is being read.
        if (e.UsesPageNumbers() && !pageBand_) Fail("выражение «" + std::string(text) + "»: PAGE и PAGES можно использовать только в колонтитулах (pageheader, pagefooter)");
    }

    // ---- aggregates ----
    struct Pending {
        // id is an index into tpl_->Aggregates. band is the data band named in the expression,
        // empty when none is named. defaultCounted is the band that applies otherwise. line is
        // kept for the error raised later.
        std::size_t id;
        std::string band;
        std::optional<std::size_t> defaultCounted;
        int line;
    };
    // scope is the enclosing data band (none at top level). defaultCounted is that band, or the
    // last top-level data band read before a top-level band. The lambda captures both by value, so
    // each change of context installs a new registrar.
    void SetAggregateContext(std::optional<std::size_t> scope, std::optional<std::size_t> defaultCounted) {
        registrar_ = [this, scope, defaultCounted](TRptAggKind kind, std::shared_ptr<const TRptExprNode> arg,
                                                   const std::string& band) {
            TRptAggregate a;
            a.Kind = kind;
            a.Arg = std::move(arg);
            a.Scope = scope;
            tpl_->Aggregates.push_back(a);
            // Counted is left for ResolveAggregates; the id returned is the aggregate's index.
            pending_.push_back({tpl_->Aggregates.size() - 1, band, defaultCounted, line_});
            return tpl_->Aggregates.size() - 1;
        };
    }
    void ResolveAggregates() {
        for (const Pending& p : pending_) {
            line_ = p.line;
            constexpr std::size_t kNone = static_cast<std::size_t>(-1);
            // A band named as the last argument overrides the default. For example, a summary
            // after <data name="pos"> counts "pos" unless it names another band.
            std::size_t counted = p.defaultCounted.value_or(kNone);
            if (!p.band.empty()) {
                counted = kNone;
                for (const TRptData& d : tpl_->Data)
                    if (d.Name == p.band) counted = d.Index;
                if (counted == kNone) Fail("нет бэнда данных с именем «" + p.band + "»");
            }
            // For example, a total in a title that stands before any <data>, with no band named.
            if (counted == kNone) Fail("итог (SUM, COUNT, MIN, MAX) вне бэнда данных: укажите имя бэнда последним аргументом");
            tpl_->Aggregates[p.id].Counted = counted;
        }
    }

    // ---- structure ----
    void ReadReport(const pugi::xml_node& root) {
        CheckAttributes(root);
        tpl_->Title = root.attribute("title").value();
        // The paper defaults to A4.
        const std::string paper = root.attribute("paper") ? root.attribute("paper").value() : "A4";
        bool paperFound = false;
        for (const PaperSize& p : kPapers)
            if (paper == p.name) {
                tpl_->PageWidth = p.width;
                tpl_->PageHeight = p.height;
                paperFound = true;
            }
        if (!paperFound) Fail("формат бумаги «" + paper + "» неизвестен (A3, A4, A5)");
        // Choice yields true only for "landscape", which turns the page by swapping its sides.
        if (Choice(root, "orientation", false, {{"portrait", false}, {"landscape", true}}))
            std::swap(tpl_->PageWidth, tpl_->PageHeight);
        if (const pugi::xml_attribute m = root.attribute("margins")) {
            double v[4] = {};
            std::string s = m.value();
            std::replace(s.begin(), s.end(), ',', '.');
            std::size_t pos = 0;
            int count = 0;
            // Up to four blank-separated numbers are read, each from 0 to 100 mm; a fifth number
            // fails because count is already 4. "10 15 10 15" gives MarginLeft 100, MarginTop 150,
            // and so on.
            while (pos < s.size() && count < 5) {
                const std::size_t start = s.find_first_not_of(' ', pos);
                if (start == std::string::npos) break;
                std::size_t end = s.find(' ', start);
                if (end == std::string::npos) end = s.size();
                double d = 0;
                if (count == 4 || !ParseDecimal(s.substr(start, end - start), d) || d < 0 || d > 100)
                    Fail("атрибут «margins»: четыре поля в миллиметрах через пробел (слева сверху справа снизу)");
                v[count++] = d;
                pos = end;
            }
            // Fewer than four numbers, or an empty value, also fails.
            if (count != 4) Fail("атрибут «margins»: четыре поля в миллиметрах через пробел (слева сверху справа снизу)");
            tpl_->MarginLeft = static_cast<TRptUnit>(std::lround(v[0] * 10));
            tpl_->MarginTop = static_cast<TRptUnit>(std::lround(v[1] * 10));
            tpl_->MarginRight = static_cast<TRptUnit>(std::lround(v[2] * 10));
            tpl_->MarginBottom = static_cast<TRptUnit>(std::lround(v[3] * 10));
        }
        if (root.attribute("font")) tpl_->Font.Face = root.attribute("font").value();
        // The default is 9 points; the same 4 to 72 range holds for each text's own size.
        tpl_->Font.PointSize = Number(root, "size", 9);
        if (tpl_->Font.PointSize < 4 || tpl_->Font.PointSize > 72) Fail("размер шрифта должен быть от 4 до 72");

        // The most recent top-level data band, which totals in later top-level bands and page
        // bands count by default.
        std::optional<std::size_t> lastData;
        for (const pugi::xml_node& n : root.children()) {
            // Comments and similar nodes are skipped. pugixml's default parse drops text that is
            // only whitespace, so only real text reaches this check.
            if (n.type() != pugi::node_element) {
                if (n.type() == pugi::node_pcdata) {
                    At(n);
                    Fail("текст вне объекта: текст пишется внутри <text>");
                }
                continue;
            }
            At(n);
            const std::string name = n.name();
            if (name == "pageheader" || name == "pagefooter") {
                auto& slot = name == "pageheader" ? tpl_->PageHeader : tpl_->PageFooter;
                if (slot) Fail("элемент <" + name + "> указан дважды");
                // Allows PAGE and PAGES in expressions and forbids stretch while this band is
                // read.
                pageBand_ = true;
                SetAggregateContext(std::nullopt, lastData);
                slot = ReadBand(n, name == "pageheader" ? TRptBand::Kind::PageHeader : TRptBand::Kind::PageFooter);
                pageBand_ = false;
            } else if (name == "title" || name == "summary" || name == "band") {
                SetAggregateContext(std::nullopt, lastData);
                TRptBodyItem item;
                item.Band = ReadBand(n, name == "title"     ? TRptBand::Kind::Title
                                        : name == "summary" ? TRptBand::Kind::Summary
                                                            : TRptBand::Kind::Band);
                tpl_->Body.push_back(std::move(item));
            } else if (name == "data") {
                TRptBodyItem item;
                item.Data = ReadData(n);
                // Set after ReadData, so the data band's own children use that band through their
                // own context.
                lastData = item.Data;
                tpl_->Body.push_back(std::move(item));
            } else {
                // Checked first, so an unknown name is reported as unknown rather than as
                // misplaced.
                CheckAttributes(n);
                Fail("элемент <" + name + "> не может стоять внутри <report>");
            }
        }
    }

    std::size_t ReadData(const pugi::xml_node& n) {
        CheckAttributes(n);
        const std::size_t index = tpl_->Data.size();
        // Nested ReadData calls append to Data and may reallocate it. So the reference d lives
        // only in this block, and later code goes through tpl_->Data[index].
        tpl_->Data.emplace_back();
        {
            TRptData& d = tpl_->Data.back();
            d.Index = index;
            d.SourceLine = line_;
            d.Source = n.attribute("source").value();
            // Without name, the band is named after its source.
            d.Name = n.attribute("name") ? n.attribute("name").value() : d.Source;
        }
        const std::string source = tpl_->Data[index].Source;
        if (source.empty()) Fail("у элемента <data> не указан атрибут «source»");
        if (!data_.KnowsSource(source)) Fail("неизвестный источник данных «" + source + "»");
        // Names are unique across all data bands read so far, nested ones included.
        for (const TRptData& other : tpl_->Data)
            if (other.Index != index && other.Name == tpl_->Data[index].Name)
                Fail("имя бэнда данных «" + other.Name + "» уже занято: дайте бэнду другое имя атрибутом name");
        // Inside a data band, totals belong to and count this band unless they name another.
        SetAggregateContext(index, index);
        tpl_->Data[index].Init = Expression(n, "init");
        for (const pugi::xml_node& c : n.children()) {
            if (c.type() != pugi::node_element) {
                if (c.type() == pugi::node_pcdata) {
                    At(c);
                    Fail("текст вне объекта: текст пишется внутри <text>");
                }
                continue;
            }
            At(c);
            const std::string name = c.name();
            if (name == "data") {
                // Indices follow document order, with the parent before its children.
                const std::size_t child = ReadData(c);
                tpl_->Data[index].Children.push_back(child);
                // The child installed its own context; this restores the parent's for the
                // following siblings.
                SetAggregateContext(index, index);
                continue;
            }
            std::optional<TRptBand>* slot = nullptr;
            TRptBand::Kind kind = TRptBand::Kind::Row;
            // Comma expressions set both slot and kind.
            if (name == "header") slot = &tpl_->Data[index].Header, kind = TRptBand::Kind::Header;
            else if (name == "row") slot = &tpl_->Data[index].Row, kind = TRptBand::Kind::Row;
            else if (name == "footer") slot = &tpl_->Data[index].Footer, kind = TRptBand::Kind::Footer;
            else {
                CheckAttributes(c);
                Fail("элемент <" + name + "> не может стоять внутри <data>");
            }
            // Each of header, row and footer may appear at most once per data band.
            if (*slot) Fail("элемент <" + name + "> указан в бэнде данных дважды");
            TRptBand band = ReadBand(c, kind);
            *slot = std::move(band);
        }
        return index;
    }

    TRptBand ReadBand(const pugi::xml_node& n, TRptBand::Kind kind) {
        CheckAttributes(n);
        TRptBand b;
        b.What = kind;
        b.SourceLine = line_;
        // The height is required, in millimetres.
        b.Height = Mm(n, "height", 0, true);
        if (b.Height < 0) Fail("высота бэнда не может быть отрицательной");
        b.Condition = Expression(n, "if");
        b.KeepTogether = Flag(n, "keeptogether", false);
        b.NewPageBefore = Flag(n, "newpagebefore", false);
        b.NewPageAfter = Flag(n, "newpageafter", false);
        b.Repeat = Flag(n, "repeat", false);
        // A header keeps with the next band unless told otherwise; other kinds default to false.
        b.KeepWithNext = Flag(n, "keepwithnext", kind == TRptBand::Kind::Header);
        for (const pugi::xml_node& c : n.children()) {
            if (c.type() == pugi::node_pcdata) {
                At(c);
                Fail("текст вне объекта: текст пишется внутри <text>");
            }
            if (c.type() != pugi::node_element) continue;
            At(c);
            b.Objects.push_back(ReadObject(c));
        }
        return b;
    }

    // Words add to the sides already in f. "none" clears all sides but keeps width and colour, so
    // order matters: "none left" leaves only left, and "left none" leaves nothing.
    TRptFrame Frame(const pugi::xml_node& n, TRptFrame f) {
        if (const pugi::xml_attribute a = n.attribute("border")) {
            const std::string v = a.value();
            std::size_t pos = 0;
            while (pos < v.size()) {
                const std::size_t start = v.find_first_not_of(' ', pos);
                if (start == std::string::npos) break;
                std::size_t end = v.find(' ', start);
                if (end == std::string::npos) end = v.size();
                const std::string w = v.substr(start, end - start);
                if (w == "all") f.Left = f.Top = f.Right = f.Bottom = true;
                else if (w == "left") f.Left = true;
                else if (w == "top") f.Top = true;
                else if (w == "right") f.Right = true;
                else if (w == "bottom") f.Bottom = true;
                else if (w == "none") f = TRptFrame{false, false, false, false, f.Width, f.Color};
                else Fail("атрибут «border»: «" + w + "» — допустимы all, none, left, top, right, bottom");
                pos = end;
            }
        }
        // The fallback converts the current width back to millimetres, so a missing thickness
        // keeps it unchanged.
        f.Width = Mm(n, "thickness", f.Width / 10.0);
        if (f.Width < 0) Fail("толщина линии не может быть отрицательной");
        return f;
    }

    void ReadBox(const pugi::xml_node& n, TRptObject& o) {
        // All four of x, y, width and height are required.
        o.X = Mm(n, "x", 0, true);
        o.Y = Mm(n, "y", 0, true);
        o.Width = Mm(n, "width", 0, true);
        o.Height = Mm(n, "height", 0, true);
        if (o.Width < 0 || o.Height < 0) Fail("ширина и высота объекта не могут быть отрицательными");
    }

    TRptObject ReadObject(const pugi::xml_node& n) {
        CheckAttributes(n);
        const std::string name = n.name();
        TRptObject o;
        o.SourceLine = line_;
        o.Condition = Expression(n, "if");
        if (name == "text") {
            o.What = TRptObject::Kind::Text;
            ReadBox(n, o);
            // Starts from the report's font and size; bold, italic and underline start off for
            // each text.
            o.Font = tpl_->Font;
            if (n.attribute("font")) o.Font.Face = n.attribute("font").value();
            o.Font.PointSize = Number(n, "size", tpl_->Font.PointSize);
            if (o.Font.PointSize < 4 || o.Font.PointSize > 72) Fail("размер шрифта должен быть от 4 до 72");
            o.Font.Bold = Flag(n, "bold", false);
            o.Font.Italic = Flag(n, "italic", false);
            o.Font.Underline = Flag(n, "underline", false);
            o.Color = Color(n, "color", kBlack);
            o.HAlign = Choice(n, "align", TRptHAlign::Left,
                              {{"left", TRptHAlign::Left}, {"center", TRptHAlign::Center}, {"right", TRptHAlign::Right}});
            o.VAlign = Choice(n, "valign", TRptVAlign::Top,
                              {{"top", TRptVAlign::Top}, {"middle", TRptVAlign::Middle}, {"bottom", TRptVAlign::Bottom}});
            // Frame keeps whatever colour it had; bordercolor then sets it, black by default.
            o.Frame = Frame(n, o.Frame);
            o.Frame.Color = Color(n, "bordercolor", kBlack);
            // Fill is set only when the attribute is present.
            if (n.attribute("fill")) o.Fill = Color(n, "fill", kWhite);
            o.Wrap = Flag(n, "wrap", true);
            o.Stretch = Flag(n, "stretch", false);
            // Page bands keep their height: the body is laid out around them before they are filled.
            if (o.Stretch && pageBand_) Fail("растягиваемый текст (stretch) нельзя использовать в колонтитулах (pageheader, pagefooter)");
            // The padding default is 0.5 mm, stored as 5.
            o.Padding = Mm(n, "padding", 0.5);
            ReadContent(n, o.Content);
        } else if (name == "line") {
            o.What = TRptObject::Kind::Line;
            o.X = Mm(n, "x1", 0, true);
            o.Y = Mm(n, "y1", 0, true);
            // The end point is stored as offsets. x1=10 and x2=30 give X 100 and Width 200. The
            // offsets are negative for a line drawn leftward or upward, since ReadBox's check is
            // not applied here.
            o.Width = Mm(n, "x2", 0, true) - o.X;
            o.Height = Mm(n, "y2", 0, true) - o.Y;
            o.Frame.Width = Mm(n, "thickness", 0.2);
            o.Frame.Color = Color(n, "color", kBlack);
        } else if (name == "rect") {
            o.What = TRptObject::Kind::Rect;
            ReadBox(n, o);
            // A rect is always framed on all four sides.
            o.Frame.Left = o.Frame.Top = o.Frame.Right = o.Frame.Bottom = true;
            o.Frame.Width = Mm(n, "thickness", 0.2);
            o.Frame.Color = Color(n, "color", kBlack);
            if (n.attribute("fill")) o.Fill = Color(n, "fill", kWhite);
        } else if (name == "picture" || name == "sketch") {
            o.What = name == "picture" ? TRptObject::Kind::Picture : TRptObject::Kind::Sketch;
            ReadBox(n, o);
            o.Frame = Frame(n, o.Frame);
            if (o.What == TRptObject::Kind::Picture) {
                o.PictureName = n.attribute("name").value();
                o.KeepAspect = Flag(n, "keepaspect", true);
                if (const pugi::xml_attribute f = n.attribute("file")) {
                    // The file is resolved against the template's folder and read now, so the
                    // template carries the picture's bytes.
                    const std::filesystem::path p = std::filesystem::path(tpl_->Folder) / f.value();
                    try {
                        o.PictureBytes = std::make_shared<const std::string>(ReadWholeFile(p.string()));
                        o.PicturePath = p.string();
                    } catch (const FtfError& e) {
                        // An unreadable file becomes a template error at this element's line.
                        Fail("рисунок «" + std::string(f.value()) + "» не читается: " + e.what());
                    }
                }
            }
        } else if (name == "br") {
            Fail("<br/> ставится только внутри <text>");
        } else {
            Fail("элемент <" + name + "> не может стоять внутри бэнда");
        }
        // Only <text> may have content, and ReadContent handles that.
        if (o.What != TRptObject::Kind::Text) {
            for (const pugi::xml_node& c : n.children())
                if (c.type() == pugi::node_element || c.type() == pugi::node_pcdata) {
                    At(c);
                    Fail("элемент <" + name + "> не содержит вложенных элементов и текста");
                }
        }
        return o;
    }

    // The text of a <text>: blanks and line ends of the file fold into one blank, <br/> breaks
    // the line, [expression] prints a value, [[ and ]] print a bracket.
    void ReadContent(const pugi::xml_node& n, TRptText& text) {
        // First pass: text and CDATA are joined, with tabs and line ends turned into blanks, and
        // each <br/> becomes '\n'.
        std::string raw;
        for (const pugi::xml_node& c : n.children()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                for (const char ch : std::string_view(c.value()))
                    raw += (ch == '\t' || ch == '\n' || ch == '\r') ? ' ' : ch;
            } else if (c.type() == pugi::node_element) {
                At(c);
                if (std::string(c.name()) != "br") Fail("внутри <text> допускается только <br/>, а не <" + std::string(c.name()) + ">");
                CheckAttributes(c);
                raw += '\n';
            }
        }
        std::string folded;
        for (const char ch : raw) {
            // Leading blanks and runs of blanks collapse, and blanks around a break are dropped. "
            // a   b <br/> c " yields "a b\nc".
            if (ch == ' ' && (folded.empty() || folded.back() == ' ' || folded.back() == '\n')) continue;
            if (ch == '\n' && !folded.empty() && folded.back() == ' ') folded.pop_back();
            folded += ch;
        }
        while (!folded.empty() && folded.back() == ' ') folded.pop_back();
        raw = std::move(folded);
        // Errors in brackets name the <text> line, since the <br/> children may have moved line_.
        At(n);
        std::string literal;
        for (std::size_t i = 0; i < raw.size();) {
            // A doubled bracket prints once: "[[x]]" gives the literal "[x]".
            if (raw.compare(i, 2, "[[") == 0 || raw.compare(i, 2, "]]") == 0) {
                literal += raw[i];
                i += 2;
            } else if (raw[i] == ']') {
                Fail("в тексте «" + raw + "» лишняя «]» (скобку печатает «]]»)");
            } else if (raw[i] == '[') {
                std::size_t j = i + 1;
                char quote = 0;
                // A ']' inside single or double quotes does not close the expression, so [Name +
                // "]"] closes only at the last bracket.
                for (; j < raw.size(); ++j) {
                    if (quote) {
                        if (raw[j] == quote) quote = 0;
                    } else if (raw[j] == '"' || raw[j] == '\'') {
                        quote = raw[j];
                    } else if (raw[j] == ']') {
                        break;
                    }
                }
                if (j >= raw.size()) Fail("в тексте «" + raw + "» не закрыта «[»");
                // Pending literal text is flushed first, so pieces keep their order in the text.
                if (!literal.empty()) text.Pieces.push_back({std::move(literal), {}});
                literal.clear();
                TRptText::Piece piece;
                // Only the text between the brackets is parsed, under the same context and
                // page-band rules as attributes.
                ParseExpr(piece.Expr, std::string_view(raw).substr(i + 1, j - i - 1));
                text.Pieces.push_back(std::move(piece));
                i = j + 1;
            } else {
                literal += raw[i++];
            }
        }
        if (!literal.empty()) text.Pieces.push_back({std::move(literal), {}});
    }

    // A reference to the caller's string, read again by LineOf for every message.
    const std::string& xml_;
    const TReportData& data_;
    std::unique_ptr<TRptTemplate> tpl_;
    // The line named by Fail, moved by At and by ResolveAggregates.
    int line_ = 1;
    bool pageBand_ = false;
    TRptAggRegistrar registrar_;
    std::vector<Pending> pending_;
};

}  // namespace

// Only FtfError is turned into the error string and nullptr; any other exception passes through.
std::unique_ptr<TRptTemplate> ParseReportTemplate(const std::string& xml, const std::string& folder,
                                                  const TReportData& data, std::string& error) {
    try {
        return Reader(xml, folder, data).Run();
    } catch (const FtfError& e) {
        error = e.what();
        return nullptr;
    }
}

std::unique_ptr<TRptTemplate> LoadReportTemplate(const std::string& path, const TReportData& data,
                                                 std::string& error) {
    std::string xml;
    try {
        xml = ReadWholeFile(path);
    } catch (const FtfError& e) {
        // A file that cannot be read returns the reading error without the path prefix below.
        error = e.what();
        return nullptr;
    }
    // Picture files in the template are looked up beside the template file.
    auto t = ParseReportTemplate(xml, std::filesystem::path(path).parent_path().string(), data, error);
    // Gives "Шаблон отчёта «path», строка N: …" for errors in the template's content.
    if (!t) error = "Шаблон отчёта «" + path + "», " + error;
    return t;
}

}  // namespace ftf
