// The fittings set dialog's model over the demo catalogue: its lists and their filters, the
// property rows, the preview, the specification page and what OK and Cancel leave behind.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../common/TempDir.h"
#include "app/SetFurnModel.h"
#include "calc/FurnCalc.h"
#include "catalogue/Lookups.h"
#include "catalogue/SqliteStore.h"
#include "catalogue/Tdm.h"
#include "common/Error.h"
#include "common/NumberFormat.h"
#include "common/ScriptedPrompter.h"
#include "documents/Order.h"
#include "model/CatalogueServices.h"
#include "model/Construction.h"
#include "model/Measures.h"
#include "settings/Setup.h"

namespace ftf::test {
namespace {

using Kind = PromptCall::Kind;

// Collects the Code of each choice in list order, so a test can compare both the contents and the
// order of a list as plain strings.
std::vector<std::string> Codes(const std::vector<TFurnChoice>& list) {
    std::vector<std::string> out;
    for (const auto& c : list) out.push_back(c.Code);
    return out;
}

// Serialises the whole construction through SaveToStream. Two equal images mean the position was
// left as it was. This is how preview, Cancel, a refused OK and a failed calculation are checked
// against the position's state before the dialog opened.
std::vector<std::uint8_t> Image(const TftfConstruction& p) {
    TSpecStream s;
    p.SaveToStream(s);
    return s.Bytes();
}

// Each test gets its own TDM over a catalogue built once per suite. The scoped guards install the
// catalogue services, the furniture engine and the scripted prompter for the test's lifetime.
// Members are built in declaration order, so services and engine see a constructed dm. The guards
// are destroyed before the objects they refer to.
class SetFurnModelTest : public ::testing::Test {
protected:
    // Builds the demo catalogue into a temporary folder once for all tests. A load that reports
    // zero or fewer loaded items fails the suite's setup.
    static void SetUpTestSuite() {
        catalogue_ = new TempDir;
        SqliteStore store(catalogue_->Str(), DbAlias::Catalog);
        ASSERT_GT(store.LoadSqlFile(FTF_SOURCE_DIR "/data/demo/catalogue.sql"), 0);
    }
    // Frees the shared folder object and resets the pointer to null, so a repeated suite run
    // starts from the same state.
    static void TearDownTestSuite() {
        delete catalogue_;
        catalogue_ = nullptr;
    }

    // Opening the catalogue must return 0 before anything else is set. The setup's profile width
    // 70 and thickness 58 are what a fresh dialog shows as "70" and "58". The order's rebate,
    // stulp and opening types and its handle RK-STD are the defaults a sash without a set takes.
    void SetUp() override {
        dm.ConfigureDatabase(dm.DB_Catalog, catalogue_->Str());
        ASSERT_EQ(dm.OpenCatalog(), 0);
        // Tests compare formatted numbers such as "150,5" and prices with four decimals, so the
        // program's number formats are made current here.
        CurrentFormats() = ProgramFormats();
        LoadCurrencyRates(dm, &rates);
        setup.SetActiveCurrency(&rates, 1, 0);
        // With UserDefineHeight on, the user-height switch is enabled;
        // UserHandleHeightFollowsTheSettingAndTheRebate turns it off to see the switch refused.
        setup.UserDefineHeight = true;
        setup.DefProfWidth = 70;
        setup.DefProfThickness = 58;
        // TearDown sets the current setup back to null, so no test's setup outlives it.
        SetCurrentSetup(&setup);
        order.FalzType = 101;
        order.StulpType = 306;
        order.OpenType = 401;
        order.Handle = "RK-STD";
    }
    // Every prompt a test provokes must be consumed: tests that expect prompts call ClearCalls
    // before the end. The model's lists filter the shared tables, and every one of dm's data sets
    // must be unfiltered again once the test is over.
    void TearDown() override {
        EXPECT_TRUE(prompter.Unexpected().empty());
        SetCurrentSetup(nullptr);
        for (const auto& t : dm.DataSets()) EXPECT_FALSE(t->Filtered()) << t->Name();
    }

    /// A new position of the order: a 1000 × 1400 window (figure 0), a 900 × 2100 door or a
    /// stulp pair (2: left main; 1: right main), with system 1100 and no sets.
    TftfConstruction& Position(std::int32_t figure = 0, std::uint8_t objectType = 0) {
        // AddPosition returns a reference into the order, which the model and the later checks
        // share.
        TftfConstruction& p = order.AddPosition();
        p.PosNo = "001";
        p.Quantity = 1;
        p.ObjectType = objectType;
        p.FurnSys = "1100";
        p.ProfSys = "SP58";
        p.Color = "SILVER";
        // Figure 0 is a single window of 1000 × 1400.
        TFigure f{1000, 1400, figure, 0, 0, 0, 0};
        // Door positions (objectType 1) are 900 × 2100.
        if (objectType == 1) f = TFigure{900, 2100, figure, 0, 0, 0, 0};
        // Figures 1 and 2 are two-sash stulp pairs of 1300 × 1400 with a 700 / 600 split. This
        // replaces the size even for a door.
        if (figure == 1 || figure == 2) f = TFigure{1300, 1400, figure, 700, 600, 0, 0};
        // 201 becomes the sash's Dornmass, which OpeningFillsFromDefaultsOrFromTheSet reads back.
        p.BuildContours(f, 201);
        return p;
    }

    // Returned in a unique_ptr, so a test can end one dialog and open another over the same
    // position.
    std::unique_ptr<SetFurnModel> Open(TftfConstruction& p) {
        return std::make_unique<SetFurnModel>(dm, &p, &order, &setup);
    }

    static TempDir* catalogue_;
    TDM dm;
    TCatalogueModelServices services{dm};
    // Declared after services so that the guard installs an already built object.
    ScopedModelCatalogue servicesGuard{services};
    TFurnEngine engine{dm};
    // Same order rule as the catalogue guard: the engine is built first, the guard second.
    ScopedFurnEngine engineGuard{engine};
    ScriptedPrompter prompter;
    // Routes message boxes to the scripted prompter for this test; TearDown checks it for
    // unexpected calls.
    ScopedPrompter prompterGuard{prompter};
    ScopedNumberFormat keptFormats;
    TftfCurrencyList rates;
    TftfSetup setup;
    TftfOrder order;
};

// Null until SetUpTestSuite creates the shared catalogue folder.
TempDir* SetFurnModelTest::catalogue_ = nullptr;

// A null position is refused in the constructor with an FtfError carrying this text; FAIL is
// reached only if nothing was thrown.
TEST_F(SetFurnModelTest, WithoutAPositionTheDialogRefusesToOpen) {
    try {
        SetFurnModel m(dm, nullptr, &order, &setup);
        FAIL();
    } catch (const FtfError& e) {
        EXPECT_STREQ(e.what(), "Указатель на текущий объект = nil!");
    }
}

// A sash without a set takes its values from the order and the setup. Once OK has stored a set,
// the reopened dialog takes them from the position instead.
TEST_F(SetFurnModelTest, OpeningFillsFromDefaultsOrFromTheSet) {
    TftfConstruction& p = Position();
    {
        auto m = Open(p);
        EXPECT_EQ(m->FurnSys, "1100");
        EXPECT_EQ(m->SystemGroup(), 1100);
        EXPECT_EQ(m->Family(), 1100);
        EXPECT_EQ(m->FalzType, 101);
        EXPECT_EQ(m->Current().Handle, "RK-STD");  // the order's handle
        EXPECT_EQ(m->ProfileWidthText, "70");
        EXPECT_EQ(m->ProfileThicknessText, "58");
        EXPECT_EQ(m->Current().Dornmass, 201);
        std::int32_t w = 0, h = 0;
        RebateSize(*p.Sash1, w, h);
        // A positive width ensures the label is compared against real rebate figures, not zeros.
        EXPECT_GT(w, 0);
        EXPECT_EQ(m->SizeLabel(), std::to_string(w) + " x " + std::to_string(h));
        // A single sash has no other sash to switch to.
        EXPECT_FALSE(m->SashChoiceEnabled());
        m->SetComplect(kPartMain, "PO-L");
        m->SetComplect(kPartHinge, "HS-100");
        m->ProfileWidthText = "82";
        ASSERT_TRUE(m->CloseWithOk());
    }
    // Changing the order afterwards shows that the reopened dialog no longer reads the order's
    // rebate type.
    order.FalzType = 102;
    auto again = Open(p);
    EXPECT_EQ(again->FalzType, 101);  // from the position now that the sash has a set
    EXPECT_EQ(again->ProfileWidthText, "82");
    EXPECT_EQ(again->Current().Complect, "PO-L");
    EXPECT_EQ(again->Current().Hinge, "HS-100");
}

TEST_F(SetFurnModelTest, ArrangementChoosesTheCurrentSashAndTheMainCaption) {
    // Figure 2 makes the left sash the main one: it is current first and its caption is marked.
    // Figure 1 mirrors this with the right sash (current sash 2). A single window gets plain
    // captions and no sash choice.
    struct Case {
        std::int32_t figure;
        int current;
        const char* left;
        const char* right;
        bool choice;
    } cases[] = {
        {0, 1, "Левая створка", "Правая створка", false},
        {2, 1, "Левая створка (Главная)", "Правая створка", true},
        {1, 2, "Левая створка", "Правая створка (Главная)", true},
    };
    for (const Case& c : cases) {
        auto m = Open(Position(c.figure));
        EXPECT_EQ(m->CurrentSash(), c.current) << c.figure;
        EXPECT_EQ(m->LeftCaption(), c.left);
        EXPECT_EQ(m->RightCaption(), c.right);
        EXPECT_EQ(m->SashChoiceEnabled(), c.choice);
    }
}

TEST_F(SetFurnModelTest, ComplectFiltersAreTheDialogsOwnStrings) {
    // The group clause lists the system group and the family, both 1100 for system 1100, and then
    // 0 for complects common to all systems.
    const std::string common = "(CommonGrp=1100 or CommonGrp=1100 or CommonGrp=0) and ";
    struct Case {
        std::uint8_t objectType;
        int part;
        std::string filter;
    } cases[] = {
        {0, kPartMain,
         common + "(Group=10 or Group=12) and (SubGroup=0 or SubGroup=0 or SubGroup=0) and Use=1 and "
                  "(Material=0 or Material=0)"},
        {1, kPartMain,
         common + "(Group=11 or Group=12) and (SubGroup=0 or SubGroup=0 or SubGroup=0) and Use=1 and "
                  "(Material=0 or Material=0)"},
        {0, kPartHandle, common + "(Group=30 or Group=32) and Use=1 and (Material=0 or Material=0)"},
        {1, kPartHandle,
         common + "(Group=31 or Group=33 or Group=34 or Group=32) and Use=1 and (Material=0 or Material=0)"},
        {0, kPartHinge, common + "(Group=20 or Group=22) and Use=1 and (Material=0 or Material=0)"},
        {1, kPartHinge, common + "(Group=21 or Group=22) and Use=1 and (Material=0 or Material=0)"},
        {0, kPartLock, common + "(Group=40 or Group=42) and Use=1 and (Material=0 or Material=0)"},
        {1, kPartLock,
         common + "(Group=41 or Group=43 or Group=44 or Group=42) and Use=1 and (Material=0 or Material=0)"},
        {0, kPartCylinder, common + "Group=45 and Use=1 and (Material=0 or Material=0)"},
        {1, kPartDrive, common + "Group=50 and Use=1 and (Material=0 or Material=0)"},
        {0, kPartLatch, common + "Group=46 and Use=1"},
    };
    // A door (objectType 1) moves each list to its door groups. Handles and locks widen to the
    // extra door categories. The latch filter carries no material clause.
    for (const Case& c : cases) {
        TftfConstruction& p = Position(0, c.objectType);
        auto m = Open(p);
        // The handle is cleared because, on a door, the chosen handle narrows the lock filter (see
        // the door test below).
        m->Current().Handle.clear();
        EXPECT_EQ(m->ComplectFilter(c.part), c.filter) << int(c.objectType) << " " << c.part;
    }
}

TEST_F(SetFurnModelTest, MainComplectsBySubCategoryAndShape) {
    // Material 0 is what the "Material=0" clauses in the filters match.
    order.Material = 0;
    auto single = Open(Position(0));
    // A single sash offers plain complects only: neither a stulp-pair complect nor an arch
    // complect is listed.
    const auto singles = Codes(single->ComplectList(kPartMain));
    EXPECT_NE(std::find(singles.begin(), singles.end(), "PO-L"), singles.end());
    EXPECT_EQ(std::find(singles.begin(), singles.end(), "SH-GL-L"), singles.end());
    EXPECT_EQ(std::find(singles.begin(), singles.end(), "ARK-L"), singles.end());  // an arch complect

    // Figure 2 opens on the left main sash, which offers only SH-GL-L. The passive right sash
    // filters on subgroups 22–24 and offers SH-PS-R.
    auto leftMain = Open(Position(2));
    EXPECT_EQ(Codes(leftMain->ComplectList(kPartMain)), std::vector<std::string>{"SH-GL-L"});
    leftMain->SwitchSash(2);
    EXPECT_NE(leftMain->ComplectFilter(kPartMain).find("(SubGroup=22 or SubGroup=23 or SubGroup=24)"),
              std::string::npos);
    EXPECT_EQ(Codes(leftMain->ComplectList(kPartMain)), std::vector<std::string>{"SH-PS-R"});

    // Figure 1 opens on the right main sash (sash 2), which offers SH-GL-R. Switching to sash 1
    // filters on subgroups 12–14 and offers SH-PS-L.
    auto rightMain = Open(Position(1));
    EXPECT_EQ(Codes(rightMain->ComplectList(kPartMain)), std::vector<std::string>{"SH-GL-R"});
    rightMain->SwitchSash(1);
    EXPECT_NE(rightMain->ComplectFilter(kPartMain).find("(SubGroup=12 or SubGroup=13 or SubGroup=14)"),
              std::string::npos);
    EXPECT_EQ(Codes(rightMain->ComplectList(kPartMain)), std::vector<std::string>{"SH-PS-L"});
}

TEST_F(SetFurnModelTest, DoorListsFollowTheMaterialAndTheHandleNarrowsTheLock) {
    // Door handles of the categories that pair with a narrower set of locks.
    Table& comp = dm.T_FrnComp();
    // Locate skips a row that is already there, so the test adds no duplicate if the rows persist
    // in the shared catalogue.
    for (const auto& [id, group] : std::vector<std::pair<std::string, int>>{{"RD-33", 33}, {"RD-34", 34}}) {
        if (comp.Locate("ID", Value(id))) continue;
        comp.Append();
        comp.Set("ID", Value(id));
        comp.Set("Name", Value("Ручка " + id));
        comp.Set("Group", Value(group));
        comp.Set("CommonGrp", Value(1100));
        comp.Set("Use", Value(1));
        comp.Post();
    }
    // Material 1 narrows the door lists, leaving DV-L as the only main complect.
    order.Material = 1;
    auto m = Open(Position(0, 1));
    EXPECT_EQ(Codes(m->ComplectList(kPartMain)), std::vector<std::string>{"DV-L"});
    const auto handles = Codes(m->ComplectList(kPartHandle));
    EXPECT_EQ(handles, (std::vector<std::string>{"RD-33", "RD-34", "RD-NAZH"}));
    struct Case {
        const char* handle;
        const char* clause;
    } cases[] = {
        {"RD-33", "(Group=41 or Group=43 or Group=42)"},
        {"RD-34", "(Group=41 or Group=44 or Group=42)"},
        {"RD-NAZH", "(Group=41 or Group=43 or Group=44 or Group=42)"},
    };
    // The lock is set before the handle, to show that a new handle empties it. A group 33 handle
    // adds lock group 43, a group 34 handle adds group 44, and RD-NAZH keeps both. ZM-35 matches
    // in every case.
    for (const Case& c : cases) {
        m->SetComplect(kPartLock, "ZM-35");
        m->SetComplect(kPartHandle, c.handle);
        EXPECT_EQ(m->Current().Lock, "") << "a new handle empties the lock";
        EXPECT_NE(m->ComplectFilter(kPartLock).find(std::string(") and ") + c.clause + " and Use=1"),
                  std::string::npos)
            << c.handle << ": " << m->ComplectFilter(kPartLock);
        EXPECT_EQ(Codes(m->ComplectList(kPartLock)), std::vector<std::string>{"ZM-35"});
    }
    // The prompts this test raised are not checked, so they are dropped before TearDown's check.
    prompter.ClearCalls();
}

TEST_F(SetFurnModelTest, OtherListsUseTheirFiltersAndLeaveSharedTablesAlone) {
    auto m = Open(Position());
    EXPECT_EQ(Codes(m->FurnSysList()), (std::vector<std::string>{"1100", "1101"}));
    EXPECT_EQ(Codes(m->ProfSysList()), (std::vector<std::string>{"SP58", "SP70", "SP82"}));
    EXPECT_EQ(Codes(m->ColorList()), (std::vector<std::string>{"BRONZE", "SILVER", "WHITE"}));
    EXPECT_EQ(Codes(m->FalzList()), (std::vector<std::string>{"101", "102", "103", "199"}));
    EXPECT_EQ(Codes(m->StulpList()), (std::vector<std::string>{"301", "302", "306"}));
    EXPECT_EQ(Codes(m->OpenList()), (std::vector<std::string>{"401", "402", "403"}));
    EXPECT_EQ(Codes(m->DornList()).size(), 5u);
    // A new system clears the profile system. Its group becomes 1101, while the family stays 1100,
    // and the colour list narrows to that system's colours.
    m->SetFurnSys("1101");
    EXPECT_EQ(m->ProfSys, "");
    EXPECT_EQ(m->SystemGroup(), 1101);
    EXPECT_EQ(m->Family(), 1100);
    EXPECT_EQ(Codes(m->ColorList()), (std::vector<std::string>{"SILVER", "WHITE"}));
    // With no system chosen, the profile system list is empty.
    m->SetFurnSys("");
    EXPECT_TRUE(m->ProfSysList().empty());
}

TEST_F(SetFurnModelTest, PropertyRowsComeWithDefaultsAndKeepChosenIds) {
    TftfConstruction& p = Position();
    auto m = Open(p);
    // PO-L brings three part-0 rows, the order's handle RK-STD one part-1 row, and HS-100 one
    // part-2 row. Each starts on its default value.
    m->SetComplect(kPartMain, "PO-L");
    m->SetComplect(kPartHinge, "HS-100");
    std::vector<std::string> captions;
    for (const auto& r : m->PropRows()) captions.push_back(std::to_string(r.Part) + ":" + r.Caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"0:Микропроветривание", "0:Противовзломность",
                                                   "0:Ограничитель открывания", "1:Исполнение ручки",
                                                   "2:Нагрузка на петли"}));
    // Each entry is "part=value id"; with nothing chosen every row holds its default.
    EXPECT_EQ(m->RowsToProperties(), (std::vector<std::string>{"0=1010", "0=1020", "0=1030", "1=1040", "2=1050"}));
    // Selects value index 2 of row 1, which stores id 1022. Row 4 index 1 stores 1051. Index 7 is
    // beyond row 4's values and changes nothing.
    m->SelectPropValue(1, 2);  // RC2
    m->SelectPropValue(4, 1);
    m->SelectPropValue(4, 7);  // out of range: nothing
    EXPECT_EQ(m->RowsToProperties(), (std::vector<std::string>{"0=1010", "0=1022", "0=1030", "1=1040", "2=1051"}));
    // A hinge chosen anew rebuilds its own rows only.
    m->SetComplect(kPartHinge, "");
    EXPECT_EQ(m->RowsToProperties(), (std::vector<std::string>{"0=1010", "0=1022", "0=1030", "1=1040"}));
    m->SetComplect(kPartHinge, "HS-100");
    ASSERT_TRUE(m->CloseWithOk());
    EXPECT_EQ(p.Sash1->FurnComp->Properties,
              (std::vector<std::string>{"0=1010", "0=1022", "0=1030", "1=1040", "2=1050"}));

    // Reopened, the stored choice is shown; the main complect chosen again resets to defaults.
    auto again = Open(p);
    // The stored 1022 is found again as index 2 of its row. Choosing the main complect again
    // rebuilds the rows at their defaults, index 0.
    EXPECT_EQ(again->PropRows()[1].Selected, 2);
    again->SetComplect(kPartMain, "PO-L");
    EXPECT_EQ(again->PropRows()[1].Selected, 0);
}

TEST_F(SetFurnModelTest, AValueNameWithAQuoteIsKeptByItsId) {
    Table& prop = dm.T_SysProp();
    // Locate skips the inserts when id 1590 already exists, so repeated runs over a persisting
    // catalogue add nothing twice.
    if (!prop.Locate("ID", Value(1590))) {
        for (const auto& [id, name] : std::vector<std::pair<int, std::string>>{{1590, "обычная"}, {1591, "5' усиленная"}}) {
            prop.Append();
            prop.Set("ID", Value(id));
            prop.Set("GroupName", Value("Петля"));
            prop.Set("ValueName", Value(name));
            prop.Post();
            dm.T_FrnProp().Append();
            dm.T_FrnProp().Set("PropKey", Value(59));
            dm.T_FrnProp().Set("ID", Value(id));
            dm.T_FrnProp().Set("Default", Value(0));
            dm.T_FrnProp().Post();
        }
        Table& comp = dm.T_FrnComp();
        comp.Append();
        comp.Set("ID", Value("HS-Q"));
        comp.Set("Group", Value(20));
        comp.Set("PropKey", Value(59));
        comp.Post();
    }
    auto m = Open(Position());
    m->SetComplect(kPartHinge, "HS-Q");
    ASSERT_EQ(m->PropRows().back().ValueNames.at(1), "5' усиленная");
    // Selection goes by index, so the stored entry is the value's id 1591, whatever characters its
    // name holds.
    m->SelectPropValue(static_cast<int>(m->PropRows().size()) - 1, 1);
    EXPECT_EQ(m->RowsToProperties().back(), "2=1591");
    prompter.ClearCalls();
}

TEST_F(SetFurnModelTest, SwitchingSashesKeepsEachSashsChoices) {
    // Figure 2: sash 1's complect, property choice and extra complect must survive a round trip to
    // sash 2 and back.
    auto m = Open(Position(2));
    m->SetComplect(kPartMain, "SH-GL-L");
    m->SelectPropValue(0, 1);
    m->AddExtra("DOP-OGR");
    m->SwitchSash(2);
    EXPECT_TRUE(m->Current().Complect.empty());
    EXPECT_FALSE(m->ExtraHintVisible());
    // SH-PS-R has PropKey 0, so it brings no property rows.
    m->SetComplect(kPartMain, "SH-PS-R");
    EXPECT_TRUE(m->PropRows().empty());  // its PropKey is 0
    m->SwitchSash(1);
    EXPECT_EQ(m->Current().Complect, "SH-GL-L");
    EXPECT_EQ(m->PropRows().at(0).Selected, 1);
    EXPECT_EQ(m->ExtraLines(), std::vector<std::string>{"1. Доп. комплект: ограничитель открывания"});
    // Buffer keeps sash 2's choice while sash 1 is shown.
    EXPECT_EQ(m->Buffer(2).Complect, "SH-PS-R");
}

TEST_F(SetFurnModelTest, ExtraComplectsListAndRemoval) {
    auto m = Open(Position());
    m->AddExtra("DOP-OGR");
    // An unknown code is still kept and numbered, and is shown as a warning line in place of a
    // name.
    m->AddExtra("NO-SUCH");
    m->AddExtra("DOP-RC");
    EXPECT_EQ(m->ExtraLines(), (std::vector<std::string>{
                                   "1. Доп. комплект: ограничитель открывания",
                                   "2. ------ НЕИЗВЕСТНЫЙ КОМПЛЕКТ: ПРОВЕРЬТЕ ДАННЫЕ ------",
                                   "3. Доп. комплект: запоры RC для системы RC"}));
    EXPECT_TRUE(m->ExtraHintVisible());
    // RemoveExtra returns the index to select next. Removing index 1 of 3 returns 1. Removing
    // index 1 of the 2 left returns 0, the new last. Removing the only entry returns -1, the list
    // being empty.
    EXPECT_EQ(m->RemoveExtra(1), 1);  // the entry now at its place
    EXPECT_EQ(m->RemoveExtra(1), 0);  // the last one went: the new last
    EXPECT_EQ(m->RemoveExtra(0), -1);
    EXPECT_FALSE(m->ExtraHintVisible());
}

TEST_F(SetFurnModelTest, UserHandleHeightFollowsTheSettingAndTheRebate) {
    TftfConstruction& p = Position();
    auto m = Open(p);
    m->SetComplect(kPartMain, "PO-L");
    m->SetUserHeight(true);
    std::int32_t h = 0;
    {
        // The label has the form "w x h"; the text after " x " is the rebate height.
        const std::string label = m->SizeLabel();
        h = std::stoi(label.substr(label.find(" x ") + 3));
    }
    // Switching the user height on starts the handle at half the rebate height.
    EXPECT_EQ(m->Current().HandleHeight, h / 2);
    m->SetHandleHeight(500);
    EXPECT_EQ(m->WorkingCopy().Sash1->HandleHeight(), 500);
    // Switching it off resets the height to 0.
    m->SetUserHeight(false);
    EXPECT_EQ(m->Current().HandleHeight, 0);
    EXPECT_FALSE(m->Current().UserHandleHeight);

    // With the setting off, the switch is disabled, and a request to turn it on is ignored.
    setup.UserDefineHeight = false;
    auto locked = Open(p);
    EXPECT_FALSE(locked->UserHeightEnabled());
    locked->SetUserHeight(true);
    EXPECT_FALSE(locked->Current().UserHandleHeight);
}

TEST_F(SetFurnModelTest, PreviewChangesTheWorkingCopyOnly) {
    TftfConstruction& p = Position();
    // The position's image is taken before the dialog opens, so any change by preview or Cancel
    // would show.
    const auto before = Image(p);
    auto m = Open(p);
    m->SetComplect(kPartMain, "PO-L");
    // Choosing a complect previews it on the working copy: the sash gets the set and a handle
    // side.
    ASSERT_TRUE(m->WorkingCopy().Sash1->FurnComp);
    EXPECT_EQ(m->WorkingCopy().Sash1->FurnComp->Complect, "PO-L");
    EXPECT_GE(m->WorkingCopy().Sash1->HandleSideIndex(), 0);
    EXPECT_EQ(Image(p), before);
    m->Cancel();
    EXPECT_EQ(Image(p), before);
}

// A single sash reports one generic message. A pair names the sash whose main complect is missing.
// In every case the position is untouched and the specification page stays closed.
TEST_F(SetFurnModelTest, OkRefusesMissingMainComplects) {
    struct Case {
        std::int32_t figure;
        const char* left;
        const char* right;
        const char* message;
    } cases[] = {
        {0, "", "", "Не указан комплект фурнитуры!"},
        {2, "", "SH-PS-R", "Не указан левый комплект фурнитуры!"},
        {2, "SH-GL-L", "", "Не указан правый комплект фурнитуры!"},
        {1, "SH-PS-L", "", "Не указан правый комплект фурнитуры!"},
    };
    for (const Case& c : cases) {
        TftfConstruction& p = Position(c.figure);
        const auto before = Image(p);
        auto m = Open(p);
        // Both sashes are filled in turn, so each case sets exactly the left and right complects
        // it lists.
        m->SwitchSash(1);
        m->SetComplect(kPartMain, c.left);
        m->SwitchSash(2);
        m->SetComplect(kPartMain, c.right);
        // Prompts from opening and choosing are discarded, so only OK's message is compared.
        prompter.ClearCalls();
        EXPECT_FALSE(m->CloseWithOk());
        EXPECT_EQ(prompter.Texts(Kind::Error), std::vector<std::string>{c.message}) << c.figure;
        EXPECT_EQ(Image(p), before);
        EXPECT_FALSE(m->EnterSpecification());
    }
    prompter.ClearCalls();
}

TEST_F(SetFurnModelTest, OkAppliesBothSashesAndWritesTheProfileDefaults) {
    // Header fields, profile defaults and both sashes' complects are set before OK; sash 2's
    // handle is cleared.
    TftfConstruction& p = Position(2);
    auto m = Open(p);
    m->PosNo = "007";
    m->Quantity = 3;
    m->ProfSys = "SP70";
    m->Color = "WHITE";
    m->StulpType = 301;
    m->ProfileWidthText = "82";
    // Text that is not a number leaves the setup's default thickness as it was, while "82" is
    // written to both the position and the setup.
    m->ProfileThicknessText = "не число";
    m->SetComplect(kPartMain, "SH-GL-L");
    m->SetComplect(kPartHinge, "HS-100");
    m->SwitchSash(2);
    m->SetComplect(kPartMain, "SH-PS-R");
    m->SetComplect(kPartHinge, "HS-100");
    m->SetComplect(kPartHandle, "");
    ASSERT_TRUE(m->CloseWithOk());
    EXPECT_EQ(p.PosNo, "007");
    EXPECT_EQ(p.Quantity, 3);
    EXPECT_EQ(p.StulpType, 301);
    EXPECT_EQ(p.ProfileWidth, 82.0f);
    ASSERT_TRUE(p.Sash1->FurnComp && p.Sash2->FurnComp);
    EXPECT_FALSE(p.Sash1->FurnComp->Items.empty());
    EXPECT_FALSE(p.Sash2->FurnComp->Items.empty());
    EXPECT_EQ(p.Sash2->FurnComp->ProfSys, "SP70");
    EXPECT_GT(p.Price.Raw(), 0);
    EXPECT_EQ(setup.DefProfWidth, 82.0f);
    EXPECT_EQ(setup.DefProfThickness, 58.0f);  // unreadable: kept
}

TEST_F(SetFurnModelTest, CancelPutsThePositionBackAndWritesNoDefaults) {
    TftfConstruction& p = Position();
    const auto before = Image(p);
    auto m = Open(p);
    m->SetComplect(kPartMain, "PO-L");
    m->ProfileWidthText = "99";
    // Entering the specification calculates into the position itself, which is why the image
    // differs until Cancel restores it. Cancel writes no profile defaults either.
    ASSERT_TRUE(m->EnterSpecification());
    EXPECT_NE(Image(p), before);
    m->Cancel();
    EXPECT_EQ(Image(p), before);
    EXPECT_EQ(setup.DefProfWidth, 70.0f);
}

TEST_F(SetFurnModelTest, AFailingCalculationRestoresThePosition) {
    TftfConstruction& p = Position();
    auto m = Open(p);
    m->SetComplect(kPartMain, "PO-L");
    // A first OK gives the position a calculated set, which the failed calculation below must
    // restore.
    ASSERT_TRUE(m->CloseWithOk());
    const auto before = Image(p);
    auto again = Open(p);
    again->SetFurnSys("9999");  // no such system: the calculation raises
    prompter.ClearCalls();
    // The calculation with the unknown system raises, reports exactly one error, and puts the
    // position back. OK then fails the same way.
    EXPECT_FALSE(again->EnterSpecification());
    ASSERT_EQ(prompter.Texts(Kind::Error).size(), 1u);
    EXPECT_EQ(Image(p), before);
    EXPECT_FALSE(again->CloseWithOk());
    EXPECT_EQ(Image(p), before);
    prompter.ClearCalls();
}

TEST_F(SetFurnModelTest, SpecificationPageListsAndEditsItems) {
    TftfConstruction& p = Position(2);
    auto m = Open(p);
    m->SetComplect(kPartMain, "SH-GL-L");
    m->SwitchSash(2);
    m->SetComplect(kPartMain, "SH-PS-R");
    ASSERT_TRUE(m->EnterSpecification());
    // The rows list the left sash's items, one blank line, then the right sash's items numbered
    // again from "1.".
    auto rows = m->SpecRows();
    const int left = p.Sash1->FurnComp->Count();
    const int right = p.Sash2->FurnComp->Count();
    ASSERT_EQ(static_cast<int>(rows.size()), left + 1 + right);
    EXPECT_EQ(rows[0].No, "1.");
    EXPECT_TRUE(rows[static_cast<std::size_t>(left)].Blank);
    EXPECT_EQ(rows[static_cast<std::size_t>(left) + 1].No, "1.");
    EXPECT_EQ(rows[static_cast<std::size_t>(left) + 1].Sash, 2);
    EXPECT_FALSE(m->NoRecalc);

    // "Добавить" on a row of the right sash goes there, with the entered length; again merges.
    const int rightRow = left + 1;
    // Adding to a row of the right sash puts the item there. Adding the same article again merges
    // the counts, 2 + 3 = 5, and marks the set as not to be recalculated.
    m->AddSpecItem(rightRow, {"VF-NK-PN-SI", 2, 150.5f, "вручную", 1});
    m->AddSpecItem(rightRow, {"VF-NK-PN-SI", 3, 150.5f, "вручную", 1});
    EXPECT_TRUE(m->NoRecalc);
    ASSERT_EQ(p.Sash2->FurnComp->Count(), right + 1);
    const TftfFurnItem& added = *p.Sash2->FurnComp->Items.back();
    EXPECT_EQ(added.ItemCount, 5);
    EXPECT_EQ(added.Length, 150.5f);
    EXPECT_EQ(p.Sash1->FurnComp->Count(), left);
    rows = m->SpecRows();
    // The length appears with a decimal comma under the program's formats.
    EXPECT_EQ(rows.back().Length, "150,5");
    EXPECT_EQ(rows.back().Count, "5");
    // No row selected: the left sash.
    m->AddSpecItem(-1, {"VF-NK-PN-SI", 1, 0, "", 0});
    EXPECT_EQ(p.Sash1->FurnComp->Count(), left + 1);

    // "Изменить" on the added line, in whichever sash it is.
    const int last = static_cast<int>(m->SpecRows().size()) - 1;
    TFurnItemValues v;
    ASSERT_TRUE(m->SpecItemValues(last, v));
    EXPECT_EQ(v.Count, 5);
    // The left sash now has left + 1 items at rows 0 … left, so row left + 1 is the blank
    // separator; it has no item and yields false.
    EXPECT_FALSE(m->SpecItemValues(left + 1 /* the blank line after the left's added item */, v));
    ASSERT_TRUE(m->SpecItemValues(last, v));
    v.Count = 9;
    v.Comment = "правка";
    m->EditSpecItem(last, v);
    EXPECT_EQ(p.Sash2->FurnComp->Items.back()->ItemCount, 9);
    EXPECT_EQ(p.Sash2->FurnComp->Items.back()->Comment, "правка");
    m->DeleteSpecItem(last);
    EXPECT_EQ(p.Sash2->FurnComp->Count(), right);

    // OK with "Не пересчитывать комплект" keeps the edited lists whatever the first page says.
    m->SwitchSash(1);
    m->SetComplect(kPartHinge, "HS-100");
    ASSERT_TRUE(m->CloseWithOk());
    EXPECT_EQ(p.Sash1->FurnComp->Count(), left + 1);
    EXPECT_TRUE(p.Sash1->FurnComp->Hinge.empty());
    EXPECT_GT(p.Price.Raw(), 0);
}

TEST_F(SetFurnModelTest, SpecificationCostsAndTotal) {
    TftfConstruction& p = Position();
    auto m = Open(p);
    m->SetComplect(kPartMain, "PO-L");
    ASSERT_TRUE(m->EnterSpecification());
    const auto rows = m->SpecRows();
    Money total;
    // Each row's price is its article's price with four decimals. The total adds price × count on
    // raw values, so it matches SpecTotal without rounding drift.
    for (const auto& r : rows) {
        const Money price = GetArticlePrice(dm, p.Sash1->FurnComp->Items[static_cast<std::size_t>(r.Item)]->ArticleId,
                                            false);
        EXPECT_EQ(r.Price, FormatFixed(price, 4));
        total += Money::FromRaw(price.Raw() * std::stoi(r.Count));
    }
    EXPECT_EQ(m->SpecTotal(), FormatFixed(total, 4));
    EXPECT_GT(total.Raw(), 0);
}

}  // namespace
}  // namespace ftf::test
