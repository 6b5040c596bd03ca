// The currency-rates dialog's model over a writable copy of the demo catalogue: the rows, the
// checks of a cell edit, OK writing every change in one transaction, Cancel writing nothing, and
// the day of confirmation in the currency date file.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../common/TempDir.h"
#include "app/CurrencyRates.h"
#include "catalogue/SqliteStore.h"
#include "catalogue/TableBackend.h"
#include "catalogue/Tdm.h"
#include "common/Error.h"
#include "common/NumberFormat.h"
#include "common/ScriptedPrompter.h"
#include "settings/AppPaths.h"
#include "settings/Configuration.h"
#include "settings/Setup.h"

namespace ftf {
namespace {

/// Forwards to the store's backend and fails the `failAt`-th row update.
class FailingBackend final : public TableBackend {
public:
    // Forwards every call to the inner backend, but counts row updates from 1 and throws on number
    // failAt before forwarding. With 2, the first update reaches the store and the second throws,
    // so only a rollback can undo the first.
    FailingBackend(TableBackend& inner, int failAt) : inner_(inner), failAt_(failAt) {}
    void BeginTransaction() override { inner_.BeginTransaction(); }
    void CommitTransaction() override { inner_.CommitTransaction(); }
    void RollbackTransaction() override { inner_.RollbackTransaction(); }
    std::int64_t InsertRow(const TableData& t, const RowValues& r) override { return inner_.InsertRow(t, r); }
    void UpdateRow(const TableData& t, std::int64_t key, const RowValues& before, const RowValues& after) override {
        if (++updates_ == failAt_) throw FtfError("диск переполнен");
        inner_.UpdateRow(t, key, before, after);
    }
    void DeleteRow(const TableData& t, std::int64_t key, const RowValues& before) override {
        inner_.DeleteRow(t, key, before);
    }

private:
    TableBackend& inner_;
    int failAt_;
    int updates_ = 0;
};

class CurrencyRatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            // The store is closed at the end of this block, before the data module opens the same
            // folder.
            SqliteStore store(catalogue.Str(), DbAlias::Catalog);
            ASSERT_GT(store.LoadSqlFile(FTF_SOURCE_DIR "/data/demo/catalogue.sql"), 0);
        }
        dm = std::make_unique<TDM>();
        dm->ConfigureDatabase(dm->DB_Catalog, catalogue.Str());
        ASSERT_EQ(dm->OpenCatalog(), 0);
        CurrentFormats() = ProgramFormats();
        // The paths are global: saved here and restored in TearDown. The server folder is pointed
        // at a temp dir so the currency date file goes there.
        savedPaths_ = AppPaths();
        AppPaths().ServerDir = server.Str();
        setup.AutoLoadCurrency = true;
        // The setup is installed globally and removed in TearDown before the fixture's setup
        // object is destroyed.
        SetCurrentSetup(&setup);
    }
    void TearDown() override {
        SetCurrentSetup(nullptr);
        AppPaths() = savedPaths_;
    }

    /// The names and rates as a fresh data module reads them from the store.
    std::vector<std::string> Stored() const {
        // A fresh data module reads only what reached the store, unlike dm's shared dataset. Rates
        // are shown with two decimals, so 95.5 becomes "95,50".
        TDM fresh;
        fresh.ConfigureDatabase(fresh.DB_Catalog, catalogue.Str());
        Table& t = fresh.T_Currency();
        EXPECT_TRUE(fresh.OpenDataSet(t));
        std::vector<std::string> out;
        for (t.First(); !t.Eof(); t.Next()) out.push_back(t.AsText("Name") + " " + FormatFixed(t.AsReal("Value"), 2));
        return out;
    }

    test::TempDir catalogue;
    test::TempDir server;
    std::unique_ptr<TDM> dm;
    TftfSetup setup;
    ScriptedPrompter prompter;
    ScopedPrompter guard{prompter};
    // A fixed day keeps the caption and the recorded date checkable.
    const OleDate today = EncodeDate(2024, 3, 5);

private:
    AppPathsRecord savedPaths_;
};

// The demo currencies as Stored renders them, in id order.
const std::vector<std::string> kDemoRates = {"руб. 1,00", "EUR 95,50", "USD 88,25"};

TEST_F(CurrencyRatesTest, CaptionCarriesTheDay) {
    EXPECT_EQ(CurrencyRatesCaption(today), "Курсы валют на 05.03.2024");
}

TEST_F(CurrencyRatesTest, ShowsTheCataloguesCurrenciesInTheOrderOfTheirIds) {
    CurrencyRatesModel m(*dm);
    ASSERT_EQ(m.Count(), 3);
    EXPECT_EQ(m.Id(0), 1);
    EXPECT_EQ(m.Name(1), "EUR");
    // The grid shows rates with four decimals, so 95.5 reads "95,5000".
    EXPECT_EQ(m.RateText(1), "95,5000");
    EXPECT_EQ(m.RateText(2), "88,2500");
    EXPECT_FALSE(m.Changed());
}

TEST_F(CurrencyRatesTest, ACellEditIsCheckedBeforeItIsTaken) {
    struct Case {
        bool name;  // else the rate
        const char* text;
        const char* refusal;  // nullptr: taken
    };
    // A rate takes a comma or a point, surrounding spaces, at most four decimals and at most eight
    // integer digits ("123456789" has nine). A rate must be above zero. A name may be empty but at
    // most five characters, and each character must be encodable in Windows-1251.
    const Case cases[] = {
        {false, "96,1", nullptr},
        {false, "96.125", nullptr},
        {false, " 12345678,1234 ", nullptr},
        {false, "0", "Курс валюты должен быть больше нуля!"},
        {false, "0,0000", "Курс валюты должен быть больше нуля!"},
        {false, "", "Курс валюты должен быть больше нуля!"},
        {false, "-5", "Неверное значение курса: «-5»"},
        {false, "9x", "Неверное значение курса: «9x»"},
        {false, "1,12345", "Неверное значение курса: «1,12345»"},
        {false, "123456789", "Неверное значение курса: «123456789»"},
        {true, "CHF", nullptr},
        {true, "грн.", nullptr},
        {true, "", nullptr},
        {true, "доллар", "Название валюты не длиннее 5 знаков!"},
        {true, "₴", "Символ «₴» (U+20B4) нельзя записать в кодировке Windows-1251"},
    };
    for (const Case& c : cases) {
        CurrencyRatesModel m(*dm);
        const std::string refusal = c.name ? m.SetName(1, c.text) : m.SetRateText(1, c.text);
        EXPECT_EQ(refusal, c.refusal ? c.refusal : "") << c.text;
        // An accepted edit marks the model changed, unless it leaves the EUR name as it was.
        EXPECT_EQ(m.Changed(), c.refusal == nullptr && std::string(c.text) != "EUR") << c.text;
        // A refused edit leaves both cells of the row untouched.
        if (c.refusal) {
            EXPECT_EQ(m.Name(1), "EUR") << c.text;
            EXPECT_EQ(m.RateText(1), "95,5000") << c.text;
        }
    }
}

TEST_F(CurrencyRatesTest, OkWritesTheChangesAndCancelWritesNothing) {
    {
        CurrencyRatesModel cancelled(*dm);
        ASSERT_EQ(cancelled.SetRateText(1, "100"), "");
    }  // closed with Cancel: the model goes, nothing was written
    EXPECT_EQ(Stored(), kDemoRates);
    EXPECT_EQ(dm->T_Currency().Lookup("ID", {Value(2)}, "Value")->AsReal(), 95.5);

    CurrencyRatesModel m(*dm);
    ASSERT_EQ(m.SetRateText(1, "97,25"), "");
    ASSERT_EQ(m.SetName(2, "$"), "");
    // Ok writes both edits, clears Changed and prompts nothing.
    ASSERT_TRUE(m.Ok(today));
    EXPECT_FALSE(m.Changed());
    EXPECT_EQ(Stored(), (std::vector<std::string>{"руб. 1,00", "EUR 97,25", "$ 88,25"}));
    // The run's shared dataset shows the new rates at once: new orders take them.
    EXPECT_EQ(dm->T_Currency().Lookup("ID", {Value(2)}, "Value")->AsReal(), 97.25);
    EXPECT_TRUE(prompter.Calls().empty());
}

TEST_F(CurrencyRatesTest, AFailedWriteWritesNoneOfTheRates) {
    FailingBackend failing(*dm->T_Currency().Data().Backend(), 2);
    TableBackend* real = dm->T_Currency().Data().Backend();
    // The backend is swapped before the model exists and restored right after Ok, so Stored and
    // later lookups use the real store.
    dm->T_Currency().Data().SetBackend(&failing);
    CurrencyRatesModel m(*dm);
    ASSERT_EQ(m.SetRateText(1, "97"), "");
    ASSERT_EQ(m.SetRateText(2, "90"), "");
    EXPECT_FALSE(m.Ok(today));
    dm->T_Currency().Data().SetBackend(real);
    EXPECT_EQ(prompter.Texts(PromptCall::Kind::Error),
              std::vector<std::string>{"Ошибка записи курсов валют!\r\n(диск переполнен)"});
    EXPECT_EQ(Stored(), kDemoRates);
    EXPECT_EQ(dm->T_Currency().Lookup("ID", {Value(2)}, "Value")->AsReal(), 95.5);
    // The failed write keeps the user's edits, records no day, and rolls back the first rate so
    // the demo rates stay stored.
    EXPECT_TRUE(m.Changed());  // the dialog stays open with the user's edits
    EXPECT_FALSE(ReadCurrencyDate(CurrencyDateFile(server.Str())).has_value());
}

TEST_F(CurrencyRatesTest, OkRecordsTheDayOnlyWhenTheRatesAreAskedForAtStart) {
    // false runs first, so no date file can be left over from the true pass.
    for (bool autoLoad : {false, true}) {
        setup.AutoLoadCurrency = autoLoad;
        CurrencyRatesModel m(*dm);
        // Ok succeeds with no edit at all, confirming the rates as they stand.
        ASSERT_TRUE(m.Ok(today));  // unchanged rates are confirmed all the same
        const std::optional<double> day = ReadCurrencyDate(CurrencyDateFile(server.Str()));
        EXPECT_EQ(day.has_value(), autoLoad);
        if (day) {
            EXPECT_EQ(*day, today);
        }
    }
}

}  // namespace
}  // namespace ftf
