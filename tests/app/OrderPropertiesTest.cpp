// The order properties dialog without widgets: filling from the order, the typed fields' rules,
// the lookups narrowed by the fittings system, the rate list, the check on OK and what OK writes
// into the order and the settings.

#include "app/OrderProperties.h"

#include <gtest/gtest.h>

#include "../support/MemoryCatalogue.h"
#include "OrderWindowFixture.h"
#include "common/Cp1251.h"
#include "documents/LastOrderNo.h"

namespace ftf::test {
namespace {

using Kind = PromptCall::Kind;
using Texts = std::vector<std::string>;

// Each test starts from one order with every field the dialog shows filled in, so that what the
// model reads, refuses or writes back can be checked against known values.
class OrderPropertiesTest : public OrderWindowTest {
protected:
    void SetUp() override {
        // The base set-up must run first, because the order and the helpers below use the data
        // module, the folders and the settings it prepares.
        OrderWindowTest::SetUp();
        order.OrderNo = "1001";
        order.Customer = "Иванов";
        order.ObjectName = "Дача";
        order.RegDate = 45000;
        order.FurnSys = "1100";
        order.ProfSys = "SP70";
        order.FurnColor = "SILVER";
        order.Handle = "RK-STD";
        order.FalzType = 101;
        order.Dornmass = 202;
        order.Material = 1;
        order.NDSTax = 20;
        // Each pair is a currency id and its rate. CurrencyId 2 is the second row, which is why
        // the model reports currency index 1 and rate text "95,5000" for it.
        order.CurrencyRates = {{1, 1.0f}, {2, 95.5f}, {3, 88.25f}};
        order.CurrencyId = 2;
        order.Notes = {"первая"};
    }
    // Registers an order numbered `no`, as a save with AutoReg would.
    void Register(const std::string& no) {
        // Only the number and the registration date are filled in, which is all the duplicate
        // check on OK needs.
        TftfOrder o;
        o.OrderNo = no;
        o.RegDate = 45100;
        // The register writes into the fixture's orders and archive folders. An ASSERT failing
        // here ends only this helper, not the calling test.
        OrderRegister reg(dm, RegisterFolders{orders.string(), {}, archive.string()});
        ASSERT_TRUE(reg.WriteOrderRecord(o, (orders / (no + ".ffo370")).string(), ""));
    }
    // Keeps only the keys, in the model's order. Callers sort them, because the order of choices
    // is not what is being checked.
    static Texts Keys(const std::vector<LookupEntry>& entries) {
        Texts out;
        for (const LookupEntry& e : entries) out.push_back(e.key);
        return out;
    }
    TftfOrder order;
};

TEST_F(OrderPropertiesTest, TheFieldsComeFromTheOrder) {
    // Building the model reads every field from the order. Lookup names are resolved through the
    // data module, and no prompt is raised.
    OrderPropModel m(dm, order);
    EXPECT_EQ(m.Text(OrderText::OrderNo), "1001");
    EXPECT_EQ(m.Text(OrderText::Customer), "Иванов");
    EXPECT_EQ(m.RegDate, 45000);
    EXPECT_EQ(m.Key(OrderLookup::FurnSys), "1100");
    EXPECT_EQ(m.KeyName(OrderLookup::FurnSys), "Ворота-Фурнитура Стандарт");
    EXPECT_EQ(m.KeyName(OrderLookup::ProfSys), "Ответные планки, профиль ПВХ 70 мм");
    EXPECT_EQ(m.KeyName(OrderLookup::FurnColor), "Серебро");
    EXPECT_EQ(m.KeyName(OrderLookup::Handle), "Ручка оконная ВФ");
    EXPECT_EQ(m.Key(OrderLookup::FalzType), "101");
    EXPECT_EQ(m.KeyName(OrderLookup::FalzType), "12/20-9");
    EXPECT_EQ(m.KeyName(OrderLookup::Dornmass), "Дорнмасс 15");
    EXPECT_EQ(m.KeyName(OrderLookup::Material), "ПВХ");
    // StulpType was never set, so it stays 0, and that key has no name in the lookup.
    EXPECT_EQ(m.KeyName(OrderLookup::StulpType), "");  // 0: no such set
    // VAT is shown with a decimal comma and two places, and rates with four places.
    EXPECT_EQ(m.NDSTaxText(), "20,00");
    ASSERT_EQ(m.Rates().Count(), 3);
    EXPECT_EQ(m.Rates().Name(1), "EUR");
    EXPECT_EQ(m.Rates().RateText(1), "95,5000");
    EXPECT_EQ(m.Rates().CurrencyIndex(), 1);
    EXPECT_EQ(m.Notes, Texts{"первая"});
    EXPECT_TRUE(prompter.Calls().empty());
}

TEST_F(OrderPropertiesTest, TypedTextsAreCutToTheRegistersColumnsAndRefusedOutsideTheCodePage) {
    struct Case {
        OrderText field;
        int length;
    };
    // The limits are the widths of the register's columns. For example, Remark allows 15.
    const Case lengths[] = {{OrderText::OrderNo, 30},    {OrderText::AltOrderNo, 30}, {OrderText::Customer, 40},
                            {OrderText::ObjectName, 40}, {OrderText::Address, 80},    {OrderText::Phones, 40},
                            {OrderText::Remark, 15}};
    OrderPropModel m(dm, order);
    for (const Case& c : lengths) {
        EXPECT_EQ(OrderPropModel::MaxLength(c.field), c.length);
        // "Ж" plus length+5 x's makes length+6 characters; for Remark that is 21 typed and 15
        // kept.
        const std::string longText(static_cast<std::size_t>(c.length) + 5, 'x');
        EXPECT_TRUE(m.SetText(c.field, "Ж" + longText));
        // The cut counts characters, not bytes: "Ж" takes more than one byte in UTF-8 but counts
        // as one here.
        EXPECT_EQ(CharCount(m.Text(c.field)), static_cast<std::size_t>(c.length));
    }
    // Cutting a text to length is silent. Only text outside the code page raises a warning.
    EXPECT_TRUE(prompter.Calls().empty());

    // The guillemets and "№" are in Windows-1251, so this text is taken as it is.
    EXPECT_TRUE(m.SetText(OrderText::Customer, "ООО «Рога и копыта» №5"));  // all in the code page
    // A refused text leaves the earlier value in place.
    EXPECT_FALSE(m.SetText(OrderText::Customer, "Zoë 日本"));
    EXPECT_EQ(m.Text(OrderText::Customer), "ООО «Рога и копыта» №5");
    // Notes are all or nothing: one line that cannot be written refuses the whole list, and the
    // old notes stay.
    EXPECT_FALSE(m.SetNotes({"строка", "€ ok", "смайлик 🙂"}));
    EXPECT_EQ(m.Notes, Texts{"первая"});
    const Texts warnings = prompter.Texts(Kind::Warning);
    // One warning per refused call, not one per bad character or line.
    ASSERT_EQ(warnings.size(), 2u);
    for (const std::string& w : warnings) EXPECT_NE(w.find("нельзя записать в кодировке Windows-1251"), std::string::npos) << w;
}

TEST_F(OrderPropertiesTest, VatAndRatesTakeOnlyValuesThatCanPriceAnOrder) {
    struct Case {
        const char* text;
        bool accepted;
        float value;
    };
    // VAT takes 0 to 100 with at most two decimals. Empty text counts as 0; any refusal leaves the
    // order's 20.
    const Case vat[] = {{"20", true, 20},       {"0", true, 0},         {"100", true, 100},     {"18,5", true, 18.5f},
                        {"100,01", false, 0},   {"101", false, 0},      {"-1", false, 0},       {"12,345", false, 0},
                        {"abc", false, 0},      {"", true, 0}};
    for (const Case& c : vat) {
        SCOPED_TRACE(c.text);
        OrderPropModel m(dm, order);
        EXPECT_EQ(m.SetNDSTaxText(c.text), c.accepted);
        EXPECT_FLOAT_EQ(m.NDSTax, c.accepted ? c.value : 20.0f);
    }
    // A rate must be above zero with at most four decimals. Unlike VAT, empty text is refused. A
    // refused rate leaves row 2 (currency 3) at 88.25.
    const Case rates[] = {{"91,25", true, 91.25f}, {"0,0001", true, 0.0001f}, {"0", false, 0},  {"0,0000", false, 0},
                          {"", false, 0},          {"-5", false, 0},          {"1,00001", false, 0}};
    for (const Case& c : rates) {
        SCOPED_TRACE(c.text);
        OrderPropModel m(dm, order);
        EXPECT_EQ(m.Rates().SetRateText(2, c.text), c.accepted);
        EXPECT_FLOAT_EQ(m.Rates().Rate(2).Rate, c.accepted ? c.value : 88.25f);
    }
}

TEST_F(OrderPropertiesTest, OkChecksTheTrimmedNumberAgainstTheRegister) {
    // The register holds two numbers, 1001 and A-5, so a clash can be tested against each.
    Register("1001");
    Register("A-5");
    struct Case {
        const char* opening;
        const char* typed;
        bool accepted;
        const char* message;  // the warning shown when refused
    };
    // The typed number is trimmed before it is checked. The register match ignores case ("a-5"
    // finds A-5). Only an exact match with the number the order opened with is exempt, so "A-5"
    // renamed to "a-5" is still refused.
    const Case cases[] = {
        {"1001", "", false, "Не указан номер заказа!"},
        {"1001", "   ", false, "Не указан номер заказа!"},
        {"1001", "1001", true, ""},  // the order's own number, registered or not
        {"1001", " 1001 ", true, ""},
        {"", " 1001", false, "Заказ с номером 1001 был зарегистрирован 23.06.2023!\r\nУкажите другой номер заказа."},
        {"", "1001 ", false, "Заказ с номером 1001 был зарегистрирован 23.06.2023!\r\nУкажите другой номер заказа."},
        {"", "a-5", false, "Заказ с номером a-5 был зарегистрирован 23.06.2023!\r\nУкажите другой номер заказа."},
        {"A-5", "a-5", false, "Заказ с номером a-5 был зарегистрирован 23.06.2023!\r\nУкажите другой номер заказа."},
        {"", "2002", true, ""},
        {"1001", "2002", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.opening) + " -> '" + c.typed + "'");
        // Each case counts only its own warnings.
        prompter.ClearCalls();
        order.OrderNo = c.opening;
        OrderPropModel m(dm, order);
        // Blank text is accepted while typing and refused only on OK.
        ASSERT_TRUE(m.SetText(OrderText::OrderNo, c.typed));
        EXPECT_EQ(m.CloseWithOk(), c.accepted);
        EXPECT_EQ(m.Accepted(), c.accepted);
        EXPECT_EQ(prompter.Texts(Kind::Warning), c.accepted ? Texts{} : Texts{c.message});
    }
}

// Only a change in rates, currency or VAT counts. Changed fields are compared with the order's
// values at close, so an edited rate undone by taking the current rates again counts as no change.
TEST_F(OrderPropertiesTest, OkReportsEveryChangeThatAffectsPrices) {
    struct Case {
        const char* name;
        std::function<void(OrderPropModel&)> edit;
        bool pricesChanged;
    };
    const Case cases[] = {
        {"nothing", [](OrderPropModel&) {}, false},
        {"customer and notes only",
         [](OrderPropModel& m) {
             m.SetText(OrderText::Customer, "Петров");
             m.ClearNotes();
         },
         false},
        {"a rate", [](OrderPropModel& m) { m.Rates().SetRateText(1, "96"); }, true},
        {"another currency", [](OrderPropModel& m) { m.Rates().SetCurrencyIndex(2); }, true},
        {"the VAT rate", [](OrderPropModel& m) { m.SetNDSTaxText("18"); }, true},
        {"current rates equal to the order's", [](OrderPropModel& m) { m.Rates().SetCurrentRates(); }, false},
        {"current rates after an edited rate",
         [](OrderPropModel& m) {
             m.Rates().SetRateText(1, "96");
             m.Rates().SetCurrentRates();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fresh order copies only the fields that affect prices, plus the number needed to
        // pass the OK check.
        TftfOrder o;
        o.OrderNo = order.OrderNo;
        o.NDSTax = order.NDSTax;
        o.CurrencyRates = order.CurrencyRates;
        o.CurrencyId = order.CurrencyId;
        // The flag starts at the opposite of the expected value, to show the run writes it in both
        // directions.
        bool changed = !c.pricesChanged;
        ASSERT_TRUE(RunOrderProperties(dm, o, setup.get(), [&](OrderPropModel& m) {
            c.edit(m);
            return m.CloseWithOk();
        }, changed));
        EXPECT_EQ(changed, c.pricesChanged);
    }
}

TEST_F(OrderPropertiesTest, ACurrencyMissingFromTheRateListIsKept) {
    struct Case {
        const char* name;
        TftfCurrencyList rates;
        bool currentRates;
        std::int32_t expected;
    };
    // In every case the order's currency has no row in the list the dialog ends with. In the last
    // case that is after switching to the current rates, which lack currency 7.
    const Case cases[] = {
        {"the order's currency has no row", {{1, 1.0f}, {3, 88.25f}}, false, 2},
        {"the order has no rates at all", {}, false, 2},
        {"current rates lack the currency", {{2, 95.5f}, {7, 2.0f}}, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TftfOrder o;
        o.OrderNo = "1001";
        o.CurrencyRates = c.rates;
        o.CurrencyId = c.expected;
        bool changed = false;
        // No settings are passed here; the dialog still runs and closes.
        ASSERT_TRUE(RunOrderProperties(dm, o, nullptr, [&](OrderPropModel& m) {
            if (c.currentRates) m.Rates().SetCurrentRates();
            // A currency missing from the list shows as index -1.
            EXPECT_EQ(m.Rates().CurrencyIndex(), -1);
            m.Rates().SetCurrencyIndex(-1);
            // Both -1 and Count() are outside the rows. Neither selects anything, so OK must leave
            // CurrencyId as it was.
            m.Rates().SetCurrencyIndex(m.Rates().Count());
            EXPECT_EQ(m.Rates().CurrencyIndex(), -1);
            return m.CloseWithOk();
        }, changed));
        EXPECT_EQ(o.CurrencyId, c.expected);
    }
}

TEST_F(OrderPropertiesTest, LookupsOfferWhatFitsTheChosenFittingsSystem) {
    // A handle of another system's group and one out of use are never offered.
    Put(dm.T_FrnComp(), {{{"ID", "RK-1200"}, {"Name", "Ручка 1200"}, {"Group", 30}, {"CommonGrp", 1200}, {"Use", 1}},
                         {{"ID", "RK-OLD"}, {"Name", "Ручка старая"}, {"Group", 32}, {"CommonGrp", 0}, {"Use", 0}},
                         {{"ID", "RK-1101"}, {"Name", "Ручка RC"}, {"Group", 32}, {"CommonGrp", 1101}, {"Use", 1}}});
    struct Case {
        const char* furnSys;
        OrderLookup lookup;
        Texts keys;
    };
    // An empty system offers every profile but no colours. An unknown system 2200 offers no
    // profiles. RD-NAZH and RK-STD are offered for both 1100 and 1101.
    const Case cases[] = {
        {"1100", OrderLookup::FurnSys, {"1100", "1101"}},  // 1102 is out of use
        {"1101", OrderLookup::ProfSys, {"SP58", "SP70", "SP82"}},
        {"", OrderLookup::ProfSys, {"SP58", "SP70", "SP82"}},
        {"2200", OrderLookup::ProfSys, {}},
        {"1101", OrderLookup::FurnColor, {"SILVER", "WHITE"}},
        {"", OrderLookup::FurnColor, {}},
        {"1101", OrderLookup::Handle, {"RD-NAZH", "RK-1101", "RK-STD"}},
        {"1100", OrderLookup::Handle, {"RD-NAZH", "RK-STD"}},
        {"1100", OrderLookup::FalzType, {"101", "102", "103", "199"}},
        {"1100", OrderLookup::StulpType, {"301", "302", "306"}},
        {"1100", OrderLookup::Material, {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.furnSys) + " / " + std::to_string(static_cast<int>(c.lookup)));
        OrderPropModel m(dm, order);
        // The chosen system must be accepted before the other lookups are narrowed by it.
        ASSERT_TRUE(m.SetKey(OrderLookup::FurnSys, c.furnSys));
        Texts keys = Keys(m.Choices(c.lookup));
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, c.keys);
    }
    // The shared datasets keep their current records.
    EXPECT_FALSE(dm.T_FrnComp().Filtered());

    OrderPropModel m(dm, order);
    // Dornmass is a numeric key, so text that is not a number is refused.
    EXPECT_FALSE(m.SetKey(OrderLookup::Dornmass, "два"));
    EXPECT_TRUE(m.SetKey(OrderLookup::Dornmass, "204"));
    EXPECT_EQ(m.KeyName(OrderLookup::Dornmass), "Дорнмасс 35");
    // Handle is a text key. An unknown code is accepted and kept as typed.
    EXPECT_TRUE(m.SetKey(OrderLookup::Handle, "NO-SUCH"));
    EXPECT_EQ(m.KeyName(OrderLookup::Handle), "");  // an unknown code is kept, shown without a name
}

TEST_F(OrderPropertiesTest, OkWritesTheOrderAndTheDefaultsOfTheNextOrderCancelNeither) {
    // The edit touches text, the date flag, the lookups, VAT, currency and notes, so one OK can
    // check each place it writes.
    auto edit = [](OrderPropModel& m) {
        m.SetText(OrderText::OrderNo, "  2002 ");
        m.SetText(OrderText::Customer, " Петров ");
        m.SetText(OrderText::Remark, "метка");
        m.RegDateSet = false;
        m.SetKey(OrderLookup::FurnSys, "1101");
        m.SetKey(OrderLookup::FurnColor, "WHITE");
        m.SetKey(OrderLookup::Handle, "RD-NAZH");
        m.SetKey(OrderLookup::Dornmass, "204");
        m.SetKey(OrderLookup::OpenType, "402");
        m.SetKey(OrderLookup::Material, "3");
        m.SetNDSTaxText("18");
        m.Rates().SetCurrencyIndex(0);
        m.SetNotes({"а", "б"});
    };
    // The flag starts as true to show that a cancel clears it.
    bool changed = true;
    // The callback returning false is a cancel. Neither the order nor the settings' defaults are
    // changed.
    EXPECT_FALSE(RunOrderProperties(dm, order, setup.get(), [&](OrderPropModel& m) {
        edit(m);
        return false;
    }, changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(order.OrderNo, "1001");
    EXPECT_EQ(setup->DefFurnSys, "1100");
    // A default-constructed dialog also ends as a cancel.
    EXPECT_FALSE(RunOrderProperties(dm, order, setup.get(), OrderPropDialog{}, changed));

    ASSERT_TRUE(RunOrderProperties(dm, order, setup.get(), [&](OrderPropModel& m) {
        edit(m);
        return m.CloseWithOk();
    }, changed));
    EXPECT_TRUE(changed);
    // Texts are stored trimmed.
    EXPECT_EQ(order.OrderNo, "2002");
    EXPECT_EQ(order.Customer, "Петров");
    EXPECT_EQ(order.Remark, "метка");
    EXPECT_FALSE(order.RegDateSet);
    EXPECT_EQ(order.FurnSys, "1101");
    EXPECT_EQ(order.FurnColor, "WHITE");
    EXPECT_EQ(order.Handle, "RD-NAZH");
    EXPECT_EQ(order.Dornmass, 204);
    EXPECT_EQ(order.OpenType, 402);
    EXPECT_EQ(order.Material, 3);
    EXPECT_FLOAT_EQ(order.NDSTax, 18);
    // Currency index 0 is the first row, whose id is 1.
    EXPECT_EQ(order.CurrencyId, 1);
    EXPECT_EQ(order.Notes, (Texts{"а", "б"}));
    // OK also makes these choices the defaults for the next order in the settings.
    EXPECT_EQ(setup->DefFurnSys, "1101");
    EXPECT_EQ(setup->DefFurnColor, "WHITE");
    EXPECT_EQ(setup->DefHandle, "RD-NAZH");
    EXPECT_EQ(setup->DefDornType, 204);
    EXPECT_EQ(setup->DefFlugelType, 402);
    EXPECT_EQ(setup->DefMaterial, 3);
    EXPECT_FLOAT_EQ(setup->NDSTax, 18);
    EXPECT_EQ(setup->CurCurrency, 1);
    // A depth of 0 means every busy state entered during the run was left again.
    EXPECT_EQ(prompter.BusyDepth(), 0);
}

TEST_F(OrderPropertiesTest, TheLastNumberComesFromItsFile) {
    EXPECT_EQ(OrderPropModel::LastNumberMessage(), "Номер последнего заказа: ???");
    ASSERT_TRUE(WriteLastOrderNo("77/1"));
    EXPECT_EQ(OrderPropModel::LastNumberMessage(), "Номер последнего заказа: 77/1");
}

}  // namespace
}  // namespace ftf::test
