// Complect expansion, the shape check and the calculation run on small catalogues in memory.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "calc/FurnCalc.h"
#include "catalogue/Tdm.h"
#include "common/Error.h"
#include "common/NonInteractivePrompter.h"
#include "model/CatalogueServices.h"
#include "model/Construction.h"
#include "settings/Setup.h"

#include "../support/MemoryCatalogue.h"

using namespace ftf;

namespace {

using ftf::test::OpenEmpty;
using ftf::test::Replace;
using ftf::test::Row;

// Fixed inner and outer profile colours. "IN" and "OUT" match the Color values of E-S's two
// article rows, so a sub-element with a colour condition resolves to S-IN or to S-OUT.
struct Colours : IPositionOrder {
    std::string InnerProfColor() const override { return "IN"; }
    std::string OuterProfColor() const override { return "OUT"; }
};

// Fresh catalogue and construction for each test: one sash carrying complect K on profile system
// SP. Members are built in declaration order, so the guards install services, engine and prompter
// only after the objects they point at exist, and remove them first on teardown.
class Expand : public ::testing::Test {
protected:
    void SetUp() override {
        OpenEmpty(dm);
        // One list holds rows for several purposes: 101 and 102 are rebates, 201 and 202 are
        // Dornmass values, 301 is a stulp type and 401 an open type. 102 has FalzLuft 0 and 202
        // has DornMass 0.0, and RunMessages uses both to provoke errors.
        Replace(dm.T_FalzList(), {{{"ID", 101}, {"FalzLuft", 12}, {"FalzSize", 20}, {"FalzPos", 9}},
                                  {{"ID", 102}, {"FalzLuft", 0}, {"FalzSize", 20}, {"FalzPos", 9}},
                                  {{"ID", 201}, {"DornMass", 7.5}},
                                  {{"ID", 202}, {"DornMass", 0.0}},
                                  {{"ID", 301}, {"StulpType", 2}},
                                  {{"ID", 401}, {"OpenType", 0}}});
        // These three list tables are closed and opened again after FalzList is replaced, so each
        // starts from a fresh open.
        for (Table* t : {&dm.T_DornList(), &dm.T_StulpList(), &dm.T_OpenList()}) {
            t->Close();
            t->Open();
        }
        // K is the complect the sash uses. Z has no FrnSet rows.
        Replace(dm.T_FrnComp(), {{{"ID", "K"}, {"Name", "Комплект К"}, {"Direct", 1}, {"TFlugelAvailable", 1}},
                                 {{"ID", "Z"}, {"Name", "Пустой"}, {"Direct", 1}}});
        Replace(dm.T_FrnItem(), {{{"ID", "E-A"}, {"Name", "Элемент А"}},
                                 {{"ID", "E-V"}, {"Name", "Набор"}, {"Virtual", 1}},
                                 {{"ID", "E-S"}, {"Name", "Под-элемент"}, {"HasColor", 1}},
                                 {{"ID", "E-NO"}, {"Name", "Без артикула"}},
                                 {{"ID", "E-PL"}, {"Name", "Планка"}}});
        // E-S has one article per colour. E-NO's only article has FFBMin 5000 and FFBMax 6000, and
        // in the tests E-NO brings no article of its own.
        Replace(dm.T_FrnArt(), {{{"ID", "E-A"}, {"CatalogID", "A"}, {"Key", 1}},
                                {{"ID", "E-S"}, {"CatalogID", "S-IN"}, {"Key", 2}, {"Color", "IN"}},
                                {{"ID", "E-S"}, {"CatalogID", "S-OUT"}, {"Key", 3}, {"Color", "OUT"}},
                                {{"ID", "E-NO"}, {"CatalogID", "NO"}, {"Key", 4}, {"FFBMin", 5000}, {"FFBMax", 6000}},
                                {{"ID", "E-PL"}, {"CatalogID", "PL"}, {"Key", 5}}});
        // ColorCondition 2 on E-V's link gives the inner colour and ColorCondition 1 on E-NO's
        // link gives the outer colour, as VirtualAndUnfoundElementsStillBringTheirSubElements
        // shows. E-NO's link also carries its own side, 4.
        Replace(dm.T_FrnItoI(), {{{"ID", "E-V"}, {"Item", "E-S"}, {"Number", 3}, {"ColorCondition", 2}},
                                 {{"ID", "E-NO"}, {"Item", "E-S"}, {"Number", 1}, {"ColorCondition", 1}, {"ItemSideNo", 4}}});
        Replace(dm.T_Catalog(), {{{"ID", "A"}}, {{"ID", "S-IN"}}, {{"ID", "S-OUT"}}, {{"ID", "PL"}}, {{"ID", "CV"}}});
        // The tests treat this sash as FFB 1000 and FFH 1400. "FFB-950" evaluates to 50, FFBMin
        // 1000 keeps a row, FFBMin 1001 drops it, and FFHMax 1399 drops it.
        pos.BuildContours(TFigure{1000, 1400, 0, 0, 0, 0, 0}, 201);
        pos.FalzType = 101;
        pos.OpenType = 401;
        // The complect object is given a pointer back to the sash it belongs to.
        sash().FurnComp = std::make_unique<TftfFurnComp>(&sash());
        sash().FurnComp->Complect = "K";
        sash().FurnComp->ProfSys = "SP";
    }

    TftfFlugel& sash() { return *pos.Sash1; }
    TftfFurnComp& set() { return *sash().FurnComp; }

    // Fills in ID "K" and Required 1 only where a row lacks them, because emplace does not
    // overwrite. A row's own Required 0 therefore survives. The whole FrnSet table is replaced, so
    // rows from an earlier call are gone.
    void Rows(const std::vector<Row>& rows) {
        std::vector<Row> all = rows;
        for (Row& r : all) {
            r.emplace("ID", "K");
            r.emplace("Required", 1);
        }
        Replace(dm.T_FrnSet(), all);
    }

    // The items as "article×count@side" in list order.
    std::vector<std::string> Items() {
        std::vector<std::string> out;
        for (const auto& it : set().Items)
            out.push_back(it->ArticleId + "x" + std::to_string(it->ItemCount) + "@" + std::to_string(it->SideNo));
        return out;
    }

    // Runs the calculation and returns the error text. On failure it also checks that nothing is
    // left half done: no items remain, and no dataset is left filtered, with the table's name
    // shown if one is. It returns "(no error)" on success, so a comparison against an expected
    // message fails and shows that text.
    std::string Error() {
        try {
            set().Calculate();
        } catch (const FtfError& e) {
            EXPECT_TRUE(set().Items.empty());
            for (const auto& t : dm.DataSets()) EXPECT_FALSE(t->Filtered()) << t->Name();
            return e.what();
        }
        return "(no error)";
    }

    TDM dm;
    TCatalogueModelServices services{dm};
    ScopedModelCatalogue catalogueGuard{services};
    TFurnEngine engine{dm};
    ScopedFurnEngine engineGuard{engine};
    std::ostringstream messages;
    NonInteractivePrompter prompter{false, messages};
    ScopedPrompter prompterGuard{prompter};
    Colours colours;
    TftfConstruction pos{&colours};
};

}  // namespace

// Row 1 uses a step scale starting at 400 with step 300: 399 gives 0, 400 and 699 give 1, 700
// gives 2. Row 2 uses a scheme whose input does not change between cases, so it yields 4 on side 2
// every time.
TEST_F(Expand, QuantityByStepAndByScheme) {
    struct C {
        int ffb;
        int count;
    } cases[] = {{399, 0}, {400, 1}, {699, 1}, {700, 2}};
    for (const C& c : cases) {
        // Each case gets a new sash and a new complect, so nothing calculated in the previous case
        // is carried over. Dornmass must be set again on the new sash.
        pos.Sash1 = std::make_unique<TftfFlugel>(&pos);
        pos.Sash1->BuildContour(TFigure{static_cast<float>(c.ffb * 10), 10000, 0, 0, 0, 0, 0}, 0);
        pos.Sash1->Dornmass = 201;
        sash().FurnComp = std::make_unique<TftfFurnComp>(&sash());
        set().Complect = "K";
        Rows({{{"Item", "E-A"}, {"Key", 1}, {"ScaleCondition", 1}, {"ScaleStart", 400}, {"ScaleStep", 300},
               {"Number", 0}, {"ScaleNum", 1}},
              {{"Item", "E-A"}, {"Key", 2}, {"ItemSideNo", 2}, {"ScaleCondition", 2}, {"ScaleScheme", "500; 900;x;1300"},
               {"Number", 2}, {"ScaleNum", 1}}});
        set().Calculate();
        std::vector<std::string> expected;
        // A zero count produces no item at all, not an item with count 0.
        if (c.count) expected.push_back("Ax" + std::to_string(c.count) + "@0");
        expected.push_back("Ax4@2");
        EXPECT_EQ(Items(), expected) << c.ffb;
    }
}

// Rows 1 and 2 leave FFBMax at zero, yet row 1 is kept, so a zero upper limit does not reject. The
// expected result keeps row 1 and the StulpType 64 row, and drops the FFBMin 1001, FFHMax 1399 and
// StulpType 4 rows.
TEST_F(Expand, RebateLimitsZeroMeansNoUpperLimit) {
    Rows({{{"Item", "E-A"}, {"Key", 1}, {"FFBMin", 1000}, {"Number", 1}},
          {{"Item", "E-A"}, {"Key", 2}, {"FFBMin", 1001}, {"Number", 1}, {"ItemSideNo", 1}},
          {{"Item", "E-A"}, {"Key", 3}, {"FFHMax", 1399}, {"Number", 1}, {"ItemSideNo", 2}},
          {{"Item", "E-A"}, {"Key", 4}, {"StulpType", 4}, {"Number", 1}, {"ItemSideNo", 3}},
          {{"Item", "E-A"}, {"Key", 5}, {"StulpType", 64}, {"Number", 1}, {"ItemSideNo", 4}}});
    set().Calculate();
    EXPECT_EQ(Items(), (std::vector<std::string>{"Ax1@0", "Ax1@4"}));
}

// E-V gives 3 sub-elements per piece × row Number 2 = 6 of S-IN on side 1.
TEST_F(Expand, VirtualAndUnfoundElementsStillBringTheirSubElements) {
    Rows({{{"Item", "E-V"}, {"Key", 1}, {"Number", 2}, {"ItemSideNo", 1}},
          {{"Item", "E-NO"}, {"Key", 2}, {"Number", 1}, {"Required", 0}, {"ItemSideNo", 2}, {"Condition", 1}}});
    set().Calculate();
    // E-V: no article, 3 × 2 sub-elements in the inner colour on the row's side; E-NO: nothing of
    // its own (not required), its sub-element in the outer colour on its own side 4.
    EXPECT_EQ(Items(), (std::vector<std::string>{"S-INx6@1", "S-OUTx1@4"}));
}

// Each case gives complect K a single faulty row. The calculation must fail with exactly that
// text, and Error() must confirm the failure left no items and no filtered dataset.
TEST_F(Expand, MessagesOfBadRows) {
    // Shared opening that names the complect and the element by their Name fields. Line breaks are
    // CR LF.
    const std::string head = "В БД наборов фурнитуры в комплекте [Комплект К]\r\nсодержится элемент фурнитуры [Элемент А],\r\n";
    // In the length case, FFB-950 with FFB 1000 gives 50.0, below MinLen 100. The message prints
    // the value with one decimal.
    struct C {
        Row row;
        std::string message;
    } cases[] = {
        {{{"Item", "E-A"}, {"Key", 1}, {"FFL1Min", 100}, {"FFL1No", 5}},
         head + "для которого определены условия установки, зависящие от\r\nдлины стороны, на которую он "
                "устанавливается.\r\nНомер 1-ой расчетной стороны в условиях определен неверно!"},
        {{{"Item", "E-A"}, {"Key", 1}, {"FFR2Type", 2}, {"FFR2No", 0}},
         head + "для которого определены условия установки, зависящие от\r\nрадиуса стороны, на которую он "
                "устанавливается.\r\nНомер 2-ой расчетной стороны в условиях определен неверно!"},
        {{{"Item", "E-A"}, {"Key", 1}, {"FFAMax", 90.0}, {"FFANo", -1}},
         head + "для которого определены условия установки, зависящие от\r\nпараметров угла, на который он "
                "устанавливается.\r\nНомер расчетного угла в условиях определен неверно!"},
        {{{"Item", "E-A"}, {"Key", 1}, {"FFL21Min", 1}},
         head + "для которого определены условия установки, зависящие от\r\nдлины стороны смежной "
                "створки.\r\nСмежная створка не установлена. Установите сначала створку."},
        {{{"Item", "E-A"}, {"Key", 1}, {"Condition", 5}, {"Side2No", 9}},
         head + "который использует принцип расчета, зависящий от\r\nпараметров стороны, на которую он "
                "устанавливается.\r\nНомер 2-ой расчетной стороны определен неверно!"},
        {{{"Item", "E-A"}, {"Key", 1}, {"ScaleCondition", 3}, {"Side1No", 0}},
         head + "который использует принцип расчета, зависящий от\r\nпараметров стороны, на которую он "
                "устанавливается.\r\nНомер 1-ой расчетной стороны определен неверно!"},
        {{{"Item", "E-A"}, {"Key", 1}, {"ScaleCondition", 1}, {"ScaleStep", 0}, {"ScaleStart", 5000}},
         head + "имеющий масштабирование и шаг равный нулю!"},
        {{{"Item", "E-A"}, {"Key", 1}, {"UseIfArt", "X"}},
         head + "для которого определена ссылка на артикул смежной штульповой створки.\r\nКомплект для смежной "
                "створки еще не определен. Установите сначала комплект на соседнюю створку!"},
        {{{"Item", "E-A"}, {"Key", 1}, {"UseLen", 1}, {"LenFormula", "FFB-950"}, {"MinLen", 100}},
         head + "имеющий недопустимое расчетное значение длины 50.0 (Мин. допустимая длина = 100)!\r\n(Одна из "
                "возможных причин - установлена недопустимая высота ручки при расчете тяги)"},
        {{{"Item", ""}, {"Key", 1}}, "В БД наборов фурнитуры в комплекте\r\n[Комплект К] содержится пустой элемент!"},
    };
    // Rows replaces FrnSet each time, so exactly one faulty row is present per case.
    for (const C& c : cases) {
        Rows({c.row});
        EXPECT_EQ(Error(), c.message);
    }
}

// Each fault is undone before the next is set, so every message comes from a single cause.
TEST_F(Expand, RunMessages) {
    set().Complect = "NONE";
    EXPECT_EQ(Error(), "Комплект фурнитуры [NONE] не найден в документации!");
    set().Complect = "K";
    sash().Dornmass = 202;
    EXPECT_EQ(Error(), "Не определена величина 'Дормасс'!");
    sash().Dornmass = 201;
    pos.FalzType = 102;
    // The text shows row 102's FalzLuft, FalzSize and FalzPos: 0, 20 and 9.
    EXPECT_EQ(Error(), "В документации не установлены\r\nпараметры фальца 0/20-9!");
}

// A row with Number 2 on side 3 starts the chain, and everything it brings inherits side 3.
TEST_F(Expand, PassesFollowOneAnother) {
    Rows({{{"Item", "E-A"}, {"Key", 1}, {"Number", 2}, {"ItemSideNo", 3}}});
    // Of article A's plate rows, only one contributes: one PL per piece of A. PL's own row, key 4,
    // adds nothing.
    Replace(dm.T_FrnSchl(), {{{"CatalogID", "A"}, {"Item", "E-PL"}, {"Key", 1}, {"Number", 1}, {"StulpType", 6}},
                             {{"CatalogID", "A"}, {"Item", "E-PL"}, {"Key", 2}, {"Number", 5}, {"StulpType", 2}},
                             {{"CatalogID", "A"}, {"Item", "E-PL"}, {"Key", 3}, {"Number", 7}, {"ItemSideNo", 1}},
                             {{"CatalogID", "PL"}, {"Item", "E-PL"}, {"Key", 4}, {"Number", 1}}});
    // The cover row has an empty Color, yet it is used with furniture colour GOLD.
    Replace(dm.T_FrnAbd(), {{{"CatalogID", "PL"}, {"Color", ""}, {"AccessoryID", "CV"}, {"Number", 1}}});
    // Each cover brings 3 of S-IN: 3 × 2 covers = 6.
    Replace(dm.T_FrnDop(), {{{"CatalogID", "CV"}, {"AccessoryID", "S-IN"}, {"Key", 1}, {"Number", 3}}});
    set().FurnColor = "GOLD";
    set().Calculate();
    // One plate per piece (×2); a plate is not searched for plates again; its colourless cover
    // comes in the cover pass and the cover's additional article in the last pass; sorted by article.
    EXPECT_EQ(Items(), (std::vector<std::string>{"Ax2@3", "CVx2@3", "PLx2@3", "S-INx6@3"}));
}

// The same article twice on the same side. Debug mode decides whether the two additions merge.
TEST_F(Expand, DebugModeKeepsEachAddition) {
    TftfSetup setup;
    SetCurrentSetup(&setup);
    Rows({{{"Item", "E-A"}, {"Key", 1}, {"Number", 1}}, {{"Item", "E-A"}, {"Key", 2}, {"Number", 1}}});
    set().Calculate();
    // Merged: counts add to 2, and no history is kept.
    EXPECT_EQ(Items(), (std::vector<std::string>{"Ax2@0"}));
    EXPECT_EQ(set().Items[0]->History, "");
    setup.DebugMode = true;
    set().Calculate();
    // Kept apart, and each item records the path complect → element → article.
    EXPECT_EQ(Items(), (std::vector<std::string>{"Ax1@0", "Ax1@0"}));
    EXPECT_EQ(set().Items[1]->History, "Комплект:K -> Элемент:E-A -> Артикул:A");
    // Cleared so later tests run without this setup.
    SetCurrentSetup(nullptr);
}

// K has rows for sides 1–4, each allowing size 900–1400 and angle 89–91. T has a single row.
TEST_F(Expand, ComplectFitsSashByItsSideRows) {
    std::vector<Row> sides;
    for (int n = 1; n <= 4; ++n)
        sides.push_back({{"ID", "K"}, {"Side", n}, {"MinSize", 900}, {"MaxSize", 1400}, {"MinAngle", 89.0},
                         {"MaxAngle", 91.0}});
    sides.push_back({{"ID", "T"}, {"Side", 1}, {"MaxSize", 5000}, {"MaxAngle", 360.0}});
    Replace(dm.T_FrnSide(), sides);
    EXPECT_TRUE(ComplectFitsSash(dm, sash(), "K"));
    EXPECT_FALSE(ComplectFitsSash(dm, sash(), "T"));     // one row, four sides
    EXPECT_FALSE(ComplectFitsSash(dm, sash(), "NONE"));  // no rows fit no sash
    TftfFlugel triangle(&pos);
    triangle.BuildContour(TFigure{10000, 14000, 5, 0, 0, 0, 0}, 0);
    // A sash built from a different figure does not fit K.
    EXPECT_FALSE(ComplectFitsSash(dm, triangle, "K"));
    // Checking fit must not leave FrnSide filtered.
    EXPECT_FALSE(dm.T_FrnSide().Filtered());
}

// One engine runs calculation after calculation: what it keeps of the catalogue must follow a
// change of any table it reads between two runs.
TEST_F(Expand, OneEngineFollowsTheCatalogueBetweenRuns) {
    set().Properties = {"0=1015"};
    // Names of the changed tables for the failure message, the change, and the items expected
    // after the next calculation. Changes accumulate from step to step.
    struct Step {
        const char* table;
        std::function<void()> change;
        std::vector<std::string> items;
    } steps[] = {
        {"FrnSet", [&] { Rows({{{"Item", "E-A"}, {"Key", 1}, {"Number", 3}, {"PropKey", 7}}}); }, {"Ax3@0"}},
        {"FrnArt",
         [&] {
             // From here E-A resolves to PL. E-S keeps only S-IN, with no colour.
             Replace(dm.T_FrnArt(), {{{"ID", "E-A"}, {"CatalogID", "PL"}, {"Key", 1}},
                                     {{"ID", "E-S"}, {"CatalogID", "S-IN"}, {"Key", 2}}});
         },
         {"PLx3@0"}},
        {"Catalog", [&] { Replace(dm.T_Catalog(), {{{"ID", "PL"}, {"Virtual", 1}}}); }, {}},
        {"Catalog", [&] { Replace(dm.T_Catalog(), {{{"ID", "PL"}}}); }, {"PLx3@0"}},
        {"FrnItoI", [&] { Replace(dm.T_FrnItoI(), {{{"ID", "E-A"}, {"Item", "E-S"}, {"Number", 2}}}); },
         {"PLx3@0", "S-INx6@0"}},
        {"FrnItem",
         [&] {
             // A virtual E-A brings no article of its own, but still brings its sub-elements: 2 ×
             // 3 = 6 of S-IN.
             Replace(dm.T_FrnItem(), {{{"ID", "E-A"}, {"Name", "Элемент А"}, {"Virtual", 1}},
                                      {{"ID", "E-S"}, {"Name", "Под-элемент"}}});
         },
         {"S-INx6@0"}},
        {"FrnProp", [&] { Replace(dm.T_FrnProp(), {{{"PropKey", 7}, {"ID", 1011}}}); }, {}},
        {"FrnProp, FrnItoI, FrnItem",
         [&] {
             // Undoes the property, link and virtual changes together, leaving PL × 3 alone.
             Replace(dm.T_FrnProp(), {});
             Replace(dm.T_FrnItoI(), {});
             Replace(dm.T_FrnItem(), {{{"ID", "E-A"}, {"Name", "Элемент А"}}, {{"ID", "E-S"}, {"Name", "Под-элемент"}}});
         },
         {"PLx3@0"}},
        {"FrnSchl", [&] { Replace(dm.T_FrnSchl(), {{{"CatalogID", "PL"}, {"Item", "E-S"}, {"Key", 1}, {"Number", 1}}}); },
         {"PLx3@0", "S-INx3@0"}},
        {"FrnAbd",
         [&] { Replace(dm.T_FrnAbd(), {{{"CatalogID", "S-IN"}, {"Color", ""}, {"AccessoryID", "A"}, {"Number", 1}}}); },
         {"Ax3@0", "PLx3@0", "S-INx3@0"}},
        {"FrnDop",
         [&] { Replace(dm.T_FrnDop(), {{{"CatalogID", "A"}, {"AccessoryID", "CV"}, {"Key", 1}, {"Number", 2}}}); },
         {"Ax3@0", "CVx6@0", "PLx3@0", "S-INx3@0"}},
    };
    // Baseline run that fills the engine's caches before any table changes.
    Rows({{{"Item", "E-A"}, {"Key", 1}, {"Number", 1}, {"PropKey", 7}}});
    set().Calculate();
    EXPECT_EQ(Items(), (std::vector<std::string>{"Ax1@0"}));
    // Each step reuses the same engine, so a stale cached view of the changed table would show up
    // as wrong items. Results come out sorted by article.
    for (const Step& s : steps) {
        s.change();
        set().Calculate();
        EXPECT_EQ(Items(), s.items) << s.table;
    }
}
