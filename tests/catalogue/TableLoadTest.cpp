// Filling a table from storage: cells written straight into their columns, index orders kept
// from an earlier sort, and rows left in storage until a dataset first needs them.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "catalogue/Table.h"
#include "common/Error.h"

using namespace ftf;
using namespace ftf::test;

namespace {

std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const FtfError& e) {
        return e.what();
    }
    return "<no error>";
}

// One field of every storage kind, as a stored table may hand them over.
TableSchema MixedSchema() {
    TableSchema s;
    s.name = "Mixed.DB";
    s.fields = {FieldDef::Str("Code", 10),          FieldDef::Of("Small", FieldType::SmallInt),
                FieldDef::Of("Whole", FieldType::Integer), FieldDef::Of("Key", FieldType::AutoInc),
                FieldDef::Of("Rate", FieldType::Bcd, 2),   FieldDef::Of("Plain", FieldType::Number),
                FieldDef::Of("Price", FieldType::Money),   FieldDef::Of("Day", FieldType::Date),
                FieldDef::Of("Flag", FieldType::Logical),  FieldDef::Of("Picture", FieldType::Blob),
                FieldDef::Calc("Selected", FieldType::Logical)};
    s.primary = IndexDef{"", "Key", false, true};
    return s;
}

// Gives a value to a loader the way the store does: by the kind the storage holds.
void Give(TableData::RowLoader& load, int field, const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Blank: break;
        case Value::Kind::Int: load.Int(field, v.RawInt()); break;
        case Value::Kind::Real: load.Real(field, v.AsReal()); break;
        case Value::Kind::Text: load.Text(field, v.RawText()); break;
        default: load.Other(field, v); break;
    }
}

// A stored table of rows (Code, Key) read through a loader, for deferred loads.
TableSchema CodeSchema() {
    TableSchema s;
    s.name = "Codes.DB";
    s.fields = {FieldDef::Str("Code", 10), FieldDef::Of("Key", FieldType::AutoInc), FieldDef::Str("Name", 30)};
    s.primary = IndexDef{"", "Key", false, true};
    s.indexes = {IndexDef{"NameIndex", "Name", true, false}};
    return s;
}

void LoadCodes(TableData& t, const std::vector<std::pair<std::string, std::string>>& rows) {
    TableData::RowLoader load(t);
    long long key = 0;
    for (const auto& [code, name] : rows) {
        load.BeginRow(++key);
        load.Text(0, code);
        load.Int(1, key);
        load.Text(2, name);
    }
    load.Finish();
}

}  // namespace

// A cell given to the loader reads back exactly as the same value given to LoadRow, and one
// that LoadRow refuses is refused with the same message.
TEST(RowLoader, ConvertsEveryCellAsLoadRowDoes) {
    struct Case {
        const char* field;
        Value value;
    };
    const Case cases[] = {
        {"Code", Value("A1")},          {"Code", Value("")},          {"Code", Value(12)},
        {"Code", Value(2.5)},           {"Small", Value(-32768)},     {"Small", Value(32767)},
        {"Small", Value(32768)},        {"Small", Value(2.5)},        {"Small", Value(-2.5)},
        {"Small", Value(1e20)},         {"Small", Value("17")},       {"Small", Value("x")},
        {"Whole", Value(2147483647)},   {"Whole", Value(2147483648LL)}, {"Key", Value(9)},
        {"Rate", Value(1.005)},         {"Rate", Value(-7.125)},      {"Rate", Value(3)},
        {"Rate", Value("12.345")},      {"Plain", Value(0.1)},        {"Plain", Value(7)},
        {"Price", Value(12.34565)},     {"Price", Value(5)},          {"Price", Value(1e300)},
        {"Price", Value("1.5")},        {"Day", Value(45000)},        {"Day", Value("05.03.2021")},
        {"Day", Value("вчера")},        {"Flag", Value(2)},           {"Flag", Value(0)},
        {"Flag", Value("true")},        {"Flag", Value("может")},     {"Picture", Value::FromBytes(std::string("\0\1", 2))},
        {"Picture", Value("текст")},    {"Small", Value::FromBytes("1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.value.AsText());
        TableData byRow(MixedSchema()), byLoader(MixedSchema());
        const int f = byRow.FindField(c.field);
        RowValues row(static_cast<std::size_t>(byRow.FieldCount()));
        row[static_cast<std::size_t>(f)] = c.value;
        const std::string rowError = ErrorOf([&] { byRow.LoadRow(row, 1); });
        const std::string loaderError = ErrorOf([&] {
            TableData::RowLoader load(byLoader);
            load.BeginRow(1);
            Give(load, f, c.value);
            load.Finish();
        });
        EXPECT_EQ(loaderError, rowError);
        if (rowError != "<no error>") {
            EXPECT_EQ(byLoader.RowCount(), 0u);
            continue;
        }
        ASSERT_EQ(byLoader.RowCount(), 1u);
        EXPECT_EQ(byLoader.GetValue(0, f), byRow.GetValue(0, f));
        EXPECT_EQ(byLoader.BlankAt(0, f), byRow.BlankAt(0, f));
        EXPECT_EQ(byLoader.StoreKey(0), 1);
    }
}

TEST(RowLoader, NumbersNewRowsAfterTheLoadedOnesAndLeavesNothingOnAnError) {
    TableData t(MixedSchema());
    {
        TableData::RowLoader load(t);
        for (long long key : {4, 11, 7}) {
            load.BeginRow(key);
            load.Int(3, key);
        }
        load.Finish();
    }
    RowValues row(static_cast<std::size_t>(t.FieldCount()));
    const RowId r = t.InsertRow(row);
    EXPECT_EQ(t.GetValue(r, 3).AsInt(), 12);

    // A cell that cannot be converted ends the load with no rows at all.
    EXPECT_NE(ErrorOf([&] {
                  TableData::RowLoader load(t);
                  load.BeginRow(1);
                  load.Int(1, 5);
                  load.BeginRow(2);
                  load.Text(1, "пять");
                  load.Finish();
              }),
              "<no error>");
    EXPECT_EQ(t.RowCount(), 0u);
}

// A kept order is taken only when it is the very order a sort gives, ties included (they fall
// to the primary key and then to the row's place).
TEST(AdoptIndexOrder, TakesOnlyTheOrderASortWouldGive) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"a", "шуруп"}, {"b", "Петля"}, {"c", "петля"}, {"d", "Ёрш"}, {"e", "ручка"}, {"f", "ПЕТЛЯ"}};
    TableData sorted(CodeSchema());
    LoadCodes(sorted, rows);
    const int name = sorted.FindIndexByName("NameIndex");
    const std::vector<RowId> right = sorted.IndexOrder(name);

    auto swapped = right;
    std::swap(swapped[1], swapped[2]);  // two rows whose names tie without case
    auto missing = right;
    missing.pop_back();
    auto twice = right;
    twice.back() = twice.front();
    auto beyond = right;
    beyond.back() = 99;
    struct Case {
        const char* what;
        std::vector<RowId> order;
        bool taken;
    };
    const Case cases[] = {{"the sorted order", right, true},
                          {"a tie the other way", swapped, false},
                          {"a row left out", missing, false},
                          {"a row twice", twice, false},
                          {"a row that is not there", beyond, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableData t(CodeSchema());
        LoadCodes(t, rows);
        EXPECT_EQ(t.AdoptIndexOrder(name, c.order), c.taken);
        EXPECT_EQ(t.IndexBuilt(name), c.taken);
        EXPECT_EQ(t.IndexOrder(name), right);  // refused: sorted afresh
        for (std::size_t p = 0; p < right.size(); ++p) EXPECT_EQ(t.RankIn(name, right[p]), p);

        // Offered, the order waits for the index's first use and is checked then.
        TableData u(CodeSchema());
        LoadCodes(u, rows);
        u.OfferIndexOrder(name, c.order);
        u.BuildIndexes();
        EXPECT_FALSE(u.IndexBuilt(name));
        EXPECT_TRUE(u.IndexOffered(name));
        EXPECT_EQ(u.IndexOrder(name), right);
        for (std::size_t p = 0; p < right.size(); ++p) EXPECT_EQ(u.RankIn(name, right[p]), p);
    }
    // A row added before the index is first used leaves the offered order one row short.
    TableData t(CodeSchema());
    LoadCodes(t, rows);
    t.OfferIndexOrder(name, right);
    RowValues row(static_cast<std::size_t>(t.FieldCount()));
    row[2] = Value("Anker");  // Latin letters come before Cyrillic
    const RowId added = t.InsertRow(row);
    EXPECT_EQ(t.IndexOrder(name).front(), added);
    EXPECT_EQ(t.IndexOrder(name).size(), rows.size() + 1);
}

TEST(DeferredRows, AreReadOnceWhenADatasetFirstNeedsThem) {
    auto data = std::make_shared<TableData>(CodeSchema());
    int loads = 0;
    data->DeferRows(
        [&](TableData& t) {
            ++loads;
            LoadCodes(t, {{"K1", "Петля"}, {"K2", "Ручка"}, {"K3", "Замок"}});
        },
        3);
    Table a(data, "T_A"), b(data, "T_B");
    int notices = 0;
    a.Subscribe([&](TableEvent) { ++notices; });
    a.Open();
    b.Open();
    EXPECT_EQ(a.RecordCount(), 3);  // counted without reading
    EXPECT_EQ(loads, 0);
    notices = 0;

    EXPECT_FALSE(a.Eof());
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(notices, 0);  // the rows were there all along for the datasets
    EXPECT_TRUE(a.Bof());
    EXPECT_EQ(a.RecNo(), 1);
    EXPECT_EQ(a.AsText("Code"), "K1");
    EXPECT_EQ(ColumnTexts(b, "Name"), (std::vector<std::string>{"Петля", "Ручка", "Замок"}));
    b.SetIndexName("NameIndex");
    EXPECT_EQ(ColumnTexts(b, "Name"), (std::vector<std::string>{"Замок", "Петля", "Ручка"}));
    EXPECT_EQ(loads, 1);

    // A new row is numbered after the stored ones and checked against them.
    a.Append();
    a.Set("Code", Value("K4"));
    a.Post();
    EXPECT_EQ(a.AsInt("Key"), 4);

    // Emptying the table drops rows not read yet as well.
    data->DeferRows([&](TableData&) { ++loads; }, 5);
    data->ClearRows();
    EXPECT_EQ(a.RecordCount(), 0);
    EXPECT_EQ(loads, 1);
}

// A grid counts its rows when it hears of a reload: rows deferred by that reload must not look
// gone to it, then or later.
TEST(DeferredRows, ADatasetReadingInTheReloadNoticeSeesTheDeferredRows) {
    auto data = std::make_shared<TableData>(CodeSchema());
    LoadCodes(*data, {{"K1", "a"}});
    Table t(data, "T_A");
    t.Open();
    std::vector<int> counted;
    t.Subscribe([&](TableEvent) { counted.push_back(t.RecordCount()); });
    data->DeferRows([&](TableData& d) { LoadCodes(d, {{"K1", "a"}, {"K2", "b"}, {"K3", "c"}}); }, 3);
    EXPECT_EQ(counted, std::vector<int>{3});
    t.First();
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(ColumnTexts(t, "Code"), (std::vector<std::string>{"K1", "K2", "K3"}));

    // A load read at once tells of the clearing first: what is read then is the empty table,
    // and the rows read afterwards are all there.
    counted.clear();
    LoadCodes(*data, {{"K5", "e"}, {"K6", "f"}});
    EXPECT_EQ(counted.front(), 0);
    EXPECT_EQ(counted.back(), 2);
    EXPECT_EQ(ColumnTexts(t, "Code"), (std::vector<std::string>{"K5", "K6"}));
}

TEST(DeferredRows, FilteredCountsAndEditsReadTheRowsFirst) {
    struct Case {
        const char* what;
        std::function<void(Table&)> use;
    };
    const Case cases[] = {
        {"a count under a fixed filter", [](Table& t) { t.SetFixedFilter("Code <> 'K2'"); EXPECT_EQ(t.RecordCount(), 2); }},
        {"a count under a filter", [](Table& t) { t.ApplyFilter("Code = 'K2'"); EXPECT_EQ(t.RecordCount(), 1); }},
        {"a locate", [](Table& t) { EXPECT_TRUE(t.Locate("Code", Value("K3"))); }},
        {"an insert", [](Table& t) { t.Insert(); t.Set("Code", Value("K9")); t.Post(); EXPECT_EQ(t.AsInt("Key"), 4); }},
        {"a row of the data", [](Table& t) { EXPECT_EQ(t.Data().RowCount(), 3u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto data = std::make_shared<TableData>(CodeSchema());
        int loads = 0;
        data->DeferRows([&](TableData& t) { ++loads; LoadCodes(t, {{"K1", "a"}, {"K2", "b"}, {"K3", "c"}}); }, 3);
        Table t(data);
        t.Open();
        c.use(t);
        EXPECT_EQ(loads, 1);
    }
}

TEST(DeferredRows, ALoadThatFailsIsRaisedAndTriedAgain) {
    auto data = std::make_shared<TableData>(CodeSchema());
    int loads = 0;
    data->DeferRows(
        [&](TableData& t) {
            if (++loads == 1) throw FtfError("Ошибка чтения таблицы Codes.DB");
            LoadCodes(t, {{"K1", "Петля"}});
        },
        1);
    Table t(data);
    t.Open();
    EXPECT_EQ(ErrorOf([&] { t.First(); }), "Ошибка чтения таблицы Codes.DB");
    EXPECT_TRUE(data->RowsDeferred());
    EXPECT_EQ(t.RecordCount(), 1);
    t.First();
    EXPECT_EQ(t.AsText("Code"), "K1");
    EXPECT_EQ(loads, 2);
}
