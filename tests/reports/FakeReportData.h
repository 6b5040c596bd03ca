/*
 * Fakes the report data provider for template and engine tests, keeping every source as plain row
 * lists in memory. A nested source stores one row list per record of its master, and First picks
 * the list by the master's current Index, so the master must be positioned before its detail is
 * opened. Variable reads the current row of each open source in name order, then Globals. Of
 * functions, _INIT_TEST counts its calls and throws on "FAIL", and any other call spells a money
 * amount in words. The sketch draws one diagonal unless HasSketch is off, and PictureFile hands
 * back Logo as it stands.
 */
#pragma once
// A small provider for template and engine tests: record sources given as rows (a nested source
// has rows per record of its master), document variables, a few functions, a sketch that draws
// one line.

#include <map>
#include <string>
#include <vector>

#include "common/AmountInWords.h"
#include "common/Error.h"
#include "reports/ReportData.h"

namespace ftf::test {

class FakeReportData : public TReportData {
public:
    using Row = std::map<std::string, Value>;

    // Cursor state of one source: Index counts records from 0 within Rows and is reset by First.
    struct Source {
        std::string Master;                        // empty for a top-level source
        std::vector<std::vector<Row>> PerMaster;   // rows for each record of the master; [0] when top-level
        std::size_t Index = 0;
        // Points into PerMaster; null until First runs and null when the master's record has no
        // list, which Eof treats as an empty source.
        const std::vector<Row>* Rows = nullptr;
    };

    std::map<std::string, Source> Sources;
    Row Globals;
    // Incremented before the "FAIL" check, so calls that throw are counted too.
    int InitCalls = 0;
    bool HasSketch = true;
    std::string Logo;

    // The rows become the single list PerMaster[0]; calling it again for the same name replaces
    // them.
    void AddSource(const std::string& name, std::vector<Row> rows) { Sources[name].PerMaster = {std::move(rows)}; }
    void AddNested(const std::string& name, const std::string& master, std::vector<std::vector<Row>> perMaster) {
        Sources[name].Master = master;
        Sources[name].PerMaster = std::move(perMaster);
    }

    bool KnowsSource(std::string_view name) const override { return Sources.count(std::string(name)) > 0; }
    // Example: items nested under pos, with pos at Index 1, reads PerMaster[1]. A name or master
    // not registered makes at() throw std::out_of_range.
    void First(std::string_view name) override {
        Source& s = Sources.at(std::string(name));
        s.Index = 0;
        std::size_t which = 0;
        if (!s.Master.empty()) which = Sources.at(s.Master).Index;
        s.Rows = which < s.PerMaster.size() ? &s.PerMaster[which] : nullptr;
    }
    // No bounds check; Eof reports a cursor past the end.
    void Next(std::string_view name) override { ++Sources.at(std::string(name)).Index; }
    bool Eof(std::string_view name) override {
        const Source& s = Sources.at(std::string(name));
        return !s.Rows || s.Index >= s.Rows->size();
    }

    // Looks through every row of every source regardless of the cursor, so a name present in any
    // row counts as known even when the current record lacks it.
    bool KnowsVariable(std::string_view name) const override {
        if (Globals.count(std::string(name))) return true;
        for (const auto& [n, s] : Sources)
            for (const auto& rows : s.PerMaster)
                for (const Row& r : rows)
                    if (r.count(std::string(name))) return true;
        return false;
    }
    // The first source in map order whose current row has the name wins, then Globals; an unknown
    // name yields an empty Value. _FAILING throws before any lookup, although a test puts it in
    // Globals so that KnowsVariable accepts it.
    Value Variable(std::string_view name) override {
        if (name == "_FAILING") throw FtfError("В каталоге отсутствуют данные для [X]!");
        for (const auto& [n, s] : Sources) {
            if (!s.Rows || s.Index >= s.Rows->size()) continue;
            const Row& r = (*s.Rows)[s.Index];
            if (auto it = r.find(std::string(name)); it != r.end()) return it->second;
        }
        if (auto it = Globals.find(std::string(name)); it != Globals.end()) return it->second;
        return Value();
    }

    // Both functions take exactly one argument.
    bool KnowsFunction(std::string_view name, std::size_t& lo, std::size_t& hi) const override {
        if (name == "_MONEYBYWORD_RUS" || name == "_INIT_TEST") {
            lo = hi = 1;
            return true;
        }
        return false;
    }
    // Every name other than _INIT_TEST is treated as _MONEYBYWORD_RUS; the argument is read
    // through arg only when needed.
    Value Call(std::string_view name, std::size_t, const ArgumentEvaluator& arg) override {
        if (name == "_INIT_TEST") {
            ++InitCalls;
            if (arg(0).AsText() == "FAIL") throw FtfError("материалы не собраны");
            return Value();
        }
        CurrencyWords rub{"рубль", "рубля", "рублей", kGenderMasculine, "", "", "", 0, 2};
        return Value(AmountInWords(rub, arg(0).AsMoney()));
    }

    // Returns false without drawing when HasSketch is off; the engine test then expects the
    // placeholder text.
    bool DrawSketch(TCanvas& canvas, const TRect& rect) override {
        if (!HasSketch) return false;
        canvas.Line({rect.Left, rect.Top}, {rect.Right, rect.Bottom});
        return true;
    }
    // Returns Logo whatever name is asked, possibly empty or naming a file that does not exist.
    std::string PictureFile(std::string_view) override { return Logo; }
};

}  // namespace ftf::test
