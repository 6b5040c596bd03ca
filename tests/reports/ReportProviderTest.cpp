// The report data provider over the demo catalogue: a small order built in memory (a two-sash
// position whose first sash has no set, an unticked position, a one-sash position) and a
// selection over two order files.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../app/SelectionFixtures.h"
#include "catalogue/Lookups.h"
#include "common/Error.h"
#include "common/StoredPath.h"
#include "documents/Order.h"
#include "documents/Selection.h"
#include "model/CatalogueServices.h"
#include "model/Construction.h"
#include "model/FurnComp.h"
#include "model/ModelServices.h"
#include "model/RecordingCanvas.h"
#include "reports/ReportProvider.h"

namespace ftf::test {
namespace {

namespace fs = std::filesystem;

// Record-source names that the provider takes for furniture sets, set items and the material list.
const char kSets[] = "frdFrameFurnCompSpec";
const char kItems[] = "frdFurnCompItemSpec";
const char kMatList[] = "frdOrderMatList";

// Builds a set for the sash whose items are the given articles in order, and marks each item with
// the set's complect. The set is moved into sash.FurnComp, replacing any earlier set, and the
// sash's copy is returned.
TftfFurnComp& GiveSet(TftfFlugel& sash, const std::string& complect, const std::vector<std::string>& articles) {
    auto set = std::make_unique<TftfFurnComp>(&sash);
    set->FurnSys = "1100";
    set->ProfSys = "SP58";
    set->FurnColor = "SILVER";
    set->Complect = complect;
    for (const std::string& a : articles) set->AddItem(a, "", "", false, 0, "", 1, 0);
    for (auto& item : set->Items) item->ParentComplect = complect;
    sash.FurnComp = std::move(set);
    return *sash.FurnComp;
}

// Money is raw in ten-thousandths, so 157'0000 is 157.0000. The cost is the raw price times the
// quantity, truncated to an integer: 157'0000 × 1 gives 157.0000.
void AddLine(TftfFlugel& sash, const std::string& article, float quantity, std::int64_t priceRaw) {
    auto line = std::make_unique<TftfMatListItem>();
    line->ArticleId = article;
    line->MatQuantity = quantity;
    line->MatPrice = Money::FromRaw(priceRaw);
    line->MatCost = Money::FromRaw(static_cast<std::int64_t>(priceRaw * quantity));
    sash.Materials.push_back(std::move(line));
}

// A 1400 × 1400 window with Quantity 2. With twoSashes it is split at X = 700, so each sash rebate
// is 700 wide and 1400 high, as the variable table expects. The set and line helpers use Sash1 and
// Sash2.
TftfConstruction& AddWindow(TftfOrder& order, const std::string& no, bool twoSashes, bool checked = true) {
    TftfConstruction& p = order.AddPosition();
    p.PosNo = no;
    p.PosName = "Окно " + no;
    p.Quantity = 2;
    p.FurnSys = "1100";
    p.ProfSys = "SP70";
    p.Color = "WHITE";
    p.Checked = checked;
    TFigure f;
    f.B = 1400;
    f.H = 1400;
    if (twoSashes) {
        f.Figure = 1;
        f.X = 700;
        f.Y = 700;
    }
    p.BuildContours(f, 202);
    return p;
}

// Every argument is a literal; "!fail" stands for an argument whose evaluation fails.
TReportData::ArgumentEvaluator Args(std::vector<std::string> args) {
    // The vector is copied into the lambda, so the evaluator outlives the temporary argument list.
    // An index past the end throws std::out_of_range through at().
    return [args](std::size_t i) -> Value {
        if (args.at(i) == "!fail") throw FtfError("ошибка в выражении");
        return Value(args.at(i));
    };
}

// Walks one source from First to Eof, reading the variable at each row, and leaves that source's
// cursor at Eof.
std::vector<std::string> Walk(TDM_Report& r, const char* source, const char* variable) {
    std::vector<std::string> out;
    for (r.First(source); !r.Eof(source); r.Next(source)) out.push_back(r.Variable(variable).AsText());
    return out;
}

// The fixture builds an order with three positions. The inherited setup, dm, root, ordersDir and
// prompter come from SelectionWindowTest. The firm, path and order fields set here are the values
// the variable table reads back.
class ReportProviderTest : public SelectionWindowTest {
protected:
    ReportProviderTest() {
        setup->FirmName = "ООО Светлый проём";
        setup->FirmZipCode = "017";
        setup->FirmPhone2 = "222";
        setup->FirmFax = "333";
        setup->FirmDirector = "Иванов И. И.";
        paths.ConfigName = "Демо";
        paths.CatalogDir = root.Str();

        order.OrderNo = "Z-17";
        order.Customer = "Петров";
        order.FurnSys = "1100";
        order.FurnColor = "SILVER";
        order.ProfSys = "SP58";
        order.CurrencyId = 1;
        order.NDSTax = 20;
        order.PriceGroupNo = 2;
        order.GetTotalNDS = true;
        // Printed as "05.03.2026" by _ORDER_DATE.
        order.RegDate = EncodeDate(2026, 3, 5);

        // 1: two sashes, the first without a set.
        TftfConstruction& p1 = AddWindow(order, "1", true);
        // _POS_NOTE joins the notes with "\r\n" after each one, the last included.
        p1.Notes = {"первая", "вторая"};
        TftfFurnComp& set = GiveSet(*p1.Sash2, "PO-L", {"VF-PP-07-1", "VF-PP-07-2"});
        // From this list the test expects _CFCS_PROPERTY "1011;1021" and _CFCS_ALLPROPERTY
        // "1011;1010;1021": a repeated code appears once, and 99999 appears in neither.
        set.Properties = {"0=1011", "0=1010", "2=1021", "0=1011", "0=99999"};
        // Side 0 of the second sash gets the handle, which gives _CFCS_HANDLEHEIGHT "525".
        p1.Sash2->Sides[0]->Handled = true;
        p1.Sash2->Sides[0]->HandleHeight = 525;
        // The lines are added with VF-PP-07-2 first, so the code sort and the name sort of the
        // material list give different orders.
        AddLine(*p1.Sash2, "VF-PP-07-2", 1, 157'0000);
        AddLine(*p1.Sash2, "VF-PP-07-1", 1, 141'0000);
        // 2: unticked.
        TftfConstruction& p2 = AddWindow(order, "2", false, false);
        GiveSet(*p2.Sash1, "PO-R", {"VF-PP-15-1"});
        AddLine(*p2.Sash1, "VF-PP-15-1", 1, 151'0000);
        // 3: one sash; a set left on the unused second sash must not print.
        TftfConstruction& p3 = AddWindow(order, "3", false);
        // Position 3 has one sash, yet both sashes get a set. Only the Sash1 set is expected in
        // the walk.
        GiveSet(*p3.Sash1, "PO-R", {"VF-PP-07-2"});
        GiveSet(*p3.Sash2, "PO-L", {"VF-PP-07-1"});
    }

    AppPathsRecord paths;
    TftfOrder order;
    // The catalogue services wrap dm, and the scope is built after them, so it can refer to them
    // while it lives.
    TCatalogueModelServices services{dm};
    ScopedModelCatalogue catalogueScope{services};
};

// Source names match whatever their case ("FRDORDERPOSSPEC"). The walk skips position 2, which is
// unticked, the first sash of position 1, which has no set, and the unused second sash of position
// 3.
TEST_F(ReportProviderTest, RecordSourcesWalkTickedPositionsTheirPresentSetsAndItems) {
    TDM_Report r(dm, *setup, paths);
    r.SetReportData(&order);
    std::vector<std::string> walk;
    for (r.First("FRDORDERPOSSPEC"); !r.Eof("frdOrderPosSpec"); r.Next("frdOrderPosSpec")) {
        walk.push_back("P" + r.Variable("_POS_NO").AsText());
        for (r.First(kSets); !r.Eof(kSets); r.Next(kSets)) {
            walk.push_back("S" + r.Variable("_CFCS_COMPLECTNAME").AsText());
            for (r.First(kItems); !r.Eof(kItems); r.Next(kItems))
                walk.push_back(r.Variable("_FCIS_INDEX").AsText() + ":" + r.Variable("_FCIS_ID").AsText());
        }
        // A Next past the end leaves the sets source at Eof, with no wrap and no throw.
        r.Next(kSets);  // stepping past the end stays there
        EXPECT_TRUE(r.Eof(kSets));
    }
    EXPECT_EQ(walk, (std::vector<std::string>{"P1", "SПоворотно-откидная створка, левая", "0:VF-PP-07-1",
                                              "1:VF-PP-07-2", "P3", "SПоворотно-откидная створка, правая",
                                              "0:VF-PP-07-2"}));
    // Once the position walk has passed the end, position variables read blank.
    EXPECT_TRUE(r.Variable("_POS_NO").IsBlank());  // the walk ended: no current position

    // With every position unticked, First lands straight on Eof, while order-level variables still
    // read from the order.
    for (int i = 0; i < order.Count(); ++i) order.Positions(i).Checked = false;
    r.First("frdOrderPosSpec");
    EXPECT_TRUE(r.Eof("frdOrderPosSpec"));
    EXPECT_EQ(r.Variable("_order_no").AsText(), "Z-17");

    // After the release every source starts at Eof, and an unlisted source name such as
    // "frdOrderPos" stays unknown.
    r.ReleaseReportData();
    r.First("frdOrderPosSpec");
    EXPECT_TRUE(r.Eof("frdOrderPosSpec"));
    EXPECT_TRUE(r.Eof("frdSelPosSpec"));
    EXPECT_FALSE(r.KnowsSource("frdOrderPos"));
}

struct VariableCase {
    const char* name;
    const char* expected;
};

// Every cursor is placed on its first row, so one table can check each variable group together.
TEST_F(ReportProviderTest, VariablesOfEveryGroupAtTheFirstSetItemAndMaterialLine) {
    TDM_Report r(dm, *setup, paths);
    r.SetReportData(&order);
    r.First("frdOrderPosSpec");
    r.First(kSets);
    r.First(kItems);
    // The material list is empty until _INIT_ORDERMATLIST builds it, so the call comes before
    // First(kMatList).
    r.Call("_INIT_ORDERMATLIST", 1, Args({"SORT_BY_NAME"}));
    r.First(kMatList);
    const VariableCase cases[] = {
        {"_FTF_CONFIGNAME", "Демо"},
        {"_FTF_FIRMNAME", "ООО Светлый проём"},
        {"_FTF_PHONES", "017 222,333"},
        {"_ftf_director", "Иванов И. И."},
        {"_FTF_PHONE_1", ""},
        {"_ORDER_NO", "Z-17"},
        {"_Order_Customer", "Петров"},
        {"_ORDER_DATE", "05.03.2026"},
        {"_ORDER_FURNSYS", "Ворота-Фурнитура Стандарт"},
        {"_ORDER_FURNCOLOR", "Серебро"},
        {"_ORDER_PROFSYS", "Ответные планки, профиль ПВХ 58 мм"},
        {"_ORDER_PRICEGROUPNO", "2"},
        {"_ORDER_GETTOTALNDS", "True"},
        {"_ORDER_SHOWINCLUDENDS", "False"},
        {"_ORDER_NDSTAX", "20"},
        {"_ORDER_CURRENCY", "руб."},
        {"_POS_NO", "1"},
        {"_POS_NAME", "Окно 1"},
        {"_POS_NUMBER", "2"},
        {"_POS_OBJECTTYPE", "0"},
        {"_POS_NOTE", "первая\r\nвторая\r\n"},
        {"_POS_PROFSYS", "Ответные планки, профиль ПВХ 70 мм"},
        {"_POS_FURNSYS", "Ворота-Фурнитура Стандарт"},
        {"_POS_COLOR", "Белый"},
        {"_POS_ORDERNO", ""},  // only selection entries have it
        {"_SEL_NO", ""},
        {"_CFCS_FALZSIZE_WIDTH", "700"},
        {"_CFCS_FALZSIZE_HEIGHT", "1400"},
        {"_CFCS_HANDLEHEIGHT", "525"},
        {"_CFCS_FURNSYS", "Ворота-Фурнитура Стандарт"},
        {"_CFCS_PROFSYS", "Ответные планки, профиль ПВХ 58 мм"},
        {"_CFCS_FURNCOLOR", "Серебро"},
        {"_CFCS_COMPLECTNAME", "Поворотно-откидная створка, левая"},
        {"_CFCS_PRINTABLE", "True"},
        {"_CFCS_PROPERTY", "1011;1021"},
        {"_CFCS_ALLPROPERTY", "1011;1010;1021"},
        {"_FCIS_INDEX", "0"},
        {"_FCIS_ID", "VF-PP-07-1"},
        {"_FCIS_ARTICLE", "ПП07-1"},
        {"_FCIS_PRODARTICLE", "ВФ 203.071"},
        {"_FCIS_PRODARTICLE1", ""},  // not a field of the catalogue
        {"_FCIS_NAME", "Привод поворотно-откидной, дорнмасс 7,5, FFH 400-1000"},
        {"_FCIS_UNIT", "шт"},
        {"_FCIS_COUNT", "1"},
        {"_FCIS_PARENTCOMPLECT", "PO-L"},
        {"_FCIS_PARENTCOMPLECT_NAME", "Поворотно-откидной комплект, левый"},
        // By name "…FFH 1001-1800" sorts before "…FFH 400-1000", unlike by code.
        {"_OMS_ID", "VF-PP-07-2"},
        {"_OMS_ARTICLE", "ПП07-2"},
        {"_OMS_NAME", "Привод поворотно-откидной, дорнмасс 7,5, FFH 1001-1800"},
        {"_OMS_UNIT", "шт"},
        {"_OMS_NUMBER", "2"},
        {"_OMS_PRICE", "157.0000"},
        {"_OMS_COST", "314.0000"},
    };
    for (const VariableCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(r.KnowsVariable(c.name));
        EXPECT_EQ(r.Variable(c.name).AsText(), c.expected);
    }
    // Only listed names are known. A near miss, or the bare "_FCIS_" prefix, is not.
    EXPECT_FALSE(r.KnowsVariable("_ORDER_NUMBER"));
    EXPECT_FALSE(r.KnowsVariable("_FCIS_"));
}

TEST_F(ReportProviderTest, NamesAreKnownWhateverTheDocumentAndCursors) {
    // With no document set, every listed variable is still known and reads blank or empty.
    TDM_Report r(dm, *setup, paths);  // no document at all
    for (const char* name : {"_OMS_NAME", "_SEL_ORDERLIST", "_fcis_history", "_FTF_BOOKKEEPER"}) {
        EXPECT_TRUE(r.KnowsVariable(name)) << name;
        EXPECT_TRUE(r.Variable(name).IsBlank() || r.Variable(name).AsText().empty()) << name;
    }
    // Both bounds start at 9, so the checks prove that KnowsFunction writes the argument range.
    std::size_t lo = 9, hi = 9;
    ASSERT_TRUE(r.KnowsFunction("_getcatalog_fieldlistbyid", lo, hi));
    EXPECT_EQ(lo, 2u);
    EXPECT_EQ(hi, 3u);
    ASSERT_TRUE(r.KnowsFunction("_MONEYBYWORD_RUS", lo, hi));
    EXPECT_EQ(lo, 1u);
    EXPECT_EQ(hi, 1u);
    // An unlisted "_INIT_" name and a misspelt function are refused.
    EXPECT_FALSE(r.KnowsFunction("_INIT_SOMETHING", lo, hi));
    EXPECT_FALSE(r.KnowsFunction("_MONEYBYWORDS_RUS", lo, hi));
    for (const char* source : {"frdOrderPosSpec", "frdSelPosSpec", kSets, kItems, kMatList})
        EXPECT_TRUE(r.KnowsSource(source)) << source;
}

// One provider function call: its literal arguments and the text it should give.
struct FunctionCase {
    const char* name;
    std::vector<std::string> args;
    const char* expected;
};

TEST_F(ReportProviderTest, FunctionsOverTheCatalogue) {
    TDM_Report r(dm, *setup, paths);
    r.SetReportData(&order);
    const FunctionCase cases[] = {
        {"_GETCATALOG_FIELDBYID", {"VF-PP-07-1", "Article"}, "ПП07-1"},
        {"_getcatalog_fieldbyid", {"VF-PP-07-1", "unit"}, "шт"},
        {"_GETCATALOG_FIELDBYID", {"NO-SUCH", "Article"}, "???"},
        {"_GETCATALOG_FIELDBYID", {"VF-PP-07-1", "NoSuchField"}, "???"},
        {"_GETCATALOG_FIELDBYID", {"", "Article"}, "???"},
        {"_GETCATALOG_FIELDBYID", {"!fail", "Article"}, "???"},  // a failed argument reads as empty
        // A found and a missing code: the missing one adds nothing, and being last no separator.
        {"_GETCATALOG_FIELDLISTBYID", {"VF-PP-07-1;NO-SUCH", "Article; / ;Name", ", "},
         "ПП07-1/Привод поворотно-откидной, дорнмасс 7,5, FFH 400-1000, "},
        {"_GETCATALOG_FIELDLISTBYID", {"VF-PP-07-1;VF-PP-07-2", "Article", ", "}, "ПП07-1, ПП07-2"},
        {"_GETCATALOG_FIELDLISTBYID", {"VF-PP-07-1;VF-PP-07-2", "Article", ""}, "ПП07-1\r\nПП07-2"},
        {"_GETCATALOG_FIELDLISTBYID", {"NO-SUCH;VF-PP-07-2", "Article", ";"}, ";ПП07-2"},
        {"_GETCATALOG_FIELDLISTBYID", {"", "Article", ";"}, "???"},
        {"_GETSYSPROP_FIELDLISTBYID", {"1011;1021;424242", "PrintName", "; "},
         "Микропроветривание: да; Противовзломность: RC1"},
        // Equal items appear once.
        {"_GETSYSPROP_FIELDLISTBYID", {"1021;1022;1011", "GroupName", ", "}, "Противовзломность, Микропроветривание"},
        {"_GETSYSPROP_FIELDLISTBYID", {"1011", "", ","}, "???"},
        {"_REPLACESTR", {"a-b-c", "-", "+-"}, "a+-b+-c"},
        {"_REPLACESTR", {"Окно", "", "x"}, ""},
        {"_REPLACESTR", {"aAa", "a", "x"}, "xAx"},
        {"_GETFURNITEM_FIELDBYID", {"E-AR-ELL", "Name"}, "Переключатель для эллиптической арки"},
        {"_GETFURNITEM_FIELDBYID", {"NO-SUCH", "Name"}, "???"},
        {"_MONEYBYWORD_RUS", {"1234.5"}, "Одна тысяча двести тридцать четыре рубля 50"},
    };
    for (const FunctionCase& c : cases) {
        // The trace shows the function name and its first argument, so a failing case can be found
        // in the table.
        SCOPED_TRACE(std::string(c.name) + "(" + (c.args.empty() ? "" : c.args[0]) + ")");
        EXPECT_EQ(r.Call(c.name, c.args.size(), Args(c.args)).AsText(), c.expected);
    }
}

TEST_F(ReportProviderTest, AmountInWordsFailsOnAFailedArgumentAndTakesTheSelectionsCurrency) {
    TDM_Report r(dm, *setup, paths);
    r.SetReportData(&order);
    EXPECT_THROW(r.Call("_MONEYBYWORD_RUS", 1, Args({"!fail"})), FtfError);

    TftfOrderSelection selection;
    selection.CurrencyId = 2;
    r.SetReportData(&selection);
    EXPECT_EQ(r.Call("_MONEYBYWORD_RUS", 1, Args({"21"})).AsText(), "Двадцать один евро 00");

    r.ReleaseReportData();
    EXPECT_EQ(r.Call("_MONEYBYWORD_RUS", 1, Args({"21"})).AsText(), "");
}

// Only "SORT_BY_NAME" in exact case sorts by name; "sort_by_name" keeps the code order. Each
// quantity is the line's 1 times the position's Quantity of 2.
TEST_F(ReportProviderTest, MaterialListSortsByNameOnlyForTheExactWord) {
    TDM_Report r(dm, *setup, paths);
    r.SetReportData(&order);
    r.First(kMatList);
    EXPECT_TRUE(r.Eof(kMatList));  // nothing before the list is built

    r.Call("_INIT_ORDERMATLIST", 1, Args({"sort_by_name"}));
    // The unticked position's line is left out; quantities are × the position's Quantity.
    EXPECT_EQ(Walk(r, kMatList, "_OMS_ID"), (std::vector<std::string>{"VF-PP-07-1", "VF-PP-07-2"}));
    r.Call("_INIT_ORDERMATLIST", 1, Args({"SORT_BY_NAME"}));
    EXPECT_EQ(Walk(r, kMatList, "_OMS_ID"), (std::vector<std::string>{"VF-PP-07-2", "VF-PP-07-1"}));
    EXPECT_EQ(Walk(r, kMatList, "_OMS_NUMBER"), (std::vector<std::string>{"2", "2"}));
    // Two Next calls pass both rows, so the list is at Eof and its variables read blank.
    r.First(kMatList);
    r.Next(kMatList);
    r.Next(kMatList);
    EXPECT_TRUE(r.Eof(kMatList));
    EXPECT_TRUE(r.Variable("_OMS_ID").IsBlank());
}

TEST_F(ReportProviderTest, AFailureWhileBuildingTheMaterialListStopsTheRunAndLeavesNoList) {
    // An article missing from the catalogue is added to position 1's second sash.
    AddLine(*order.Positions(0).Sash2, "NO-SUCH", 1, 1'0000);
    TDM_Report r(dm, *setup, paths);
    r.SetReportData(&order);
    // The code sort does not consult the catalogue, so the list builds. Reading the name of the
    // "NO-SUCH" row, which comes first, throws.
    r.Call("_INIT_ORDERMATLIST", 1, Args({""}));  // by code: the catalogue is not asked
    r.First(kMatList);
    ASSERT_FALSE(r.Eof(kMatList));
    EXPECT_THROW(r.Variable("_OMS_NAME"), FtfError);  // "NO-SUCH" sorts first

    try {
        // The name sort must read each name, so it throws with the missing code in its message,
        // and the earlier list is dropped instead of kept.
        r.Call("_INIT_ORDERMATLIST", 1, Args({"SORT_BY_NAME"}));
        FAIL() << "the name sort of a missing article must stop the report";
    } catch (const FtfError& e) {
        EXPECT_NE(std::string(e.what()).find("NO-SUCH"), std::string::npos);
    }
    r.First(kMatList);
    EXPECT_TRUE(r.Eof(kMatList));
    EXPECT_TRUE(prompter.Calls().empty());  // stopped, not shown and carried on

    // A failed argument for the sort word also throws.
    EXPECT_THROW(r.Call("_INIT_ORDERMATLIST", 1, Args({"!fail"})), FtfError);
}

TEST_F(ReportProviderTest, SketchDrawsTheCurrentPositionOnly) {
    TDM_Report r(dm, *setup, paths);
    TFixedTextMetrics metrics{6, 12};
    TRecordingCanvas empty{metrics};
    r.SetReportData(&order);
    // Before First on the positions source there is no current position, so DrawSketch returns
    // false and records nothing.
    EXPECT_FALSE(r.DrawSketch(empty, {0, 0, 400, 400}));
    EXPECT_TRUE(empty.Drawn.empty());

    r.First("frdOrderPosSpec");
    TRecordingCanvas canvas{metrics};
    EXPECT_TRUE(r.DrawSketch(canvas, {10, 20, 410, 420}));
    EXPECT_FALSE(canvas.Lines().empty());
    EXPECT_FALSE(canvas.Texts().empty());  // the dimension chains
    // The sketch is fitted into the given rectangle, so no line starts left of x = 10 or runs
    // below y = 420.
    for (const TDrawnPrimitive& p : canvas.Lines()) {
        EXPECT_GE(std::min(p.A.x, p.B.x), 10);
        EXPECT_LE(std::max(p.A.y, p.B.y), 420);
    }
}

// The logo resolves only when setup names it and the file exists in the catalogue folder.
// "Logo.PNG" finds root/logo.png, and the picture name "logopicture" matches whatever its case.
// _LOADLOGO gives the same path. Other picture names give "".
TEST_F(ReportProviderTest, LogoComesFromTheCatalogueFolderWhenTheFileExists) {
    TDM_Report r(dm, *setup, paths);
    EXPECT_EQ(r.PictureFile("LogoPicture"), "");
    setup->ReportLogo = "Logo.PNG";
    EXPECT_EQ(r.PictureFile("LogoPicture"), "");  // not there yet
    WriteFile(root.Path() / "logo.png", {1, 2, 3});
    EXPECT_EQ(r.PictureFile("logopicture"), (root.Path() / "logo.png").string());
    EXPECT_EQ(r.Call("_LOADLOGO", 0, Args({})).AsText(), (root.Path() / "logo.png").string());
    EXPECT_EQ(r.PictureFile("Picture1"), "");
}

// --- selections -------------------------------------------------------------------------------

class SelectionReportTest : public ReportProviderTest {
protected:
    // Saves the fixture's order as Z-17 and a second order Z-18 with position 7, then lists five
    // entries: Z-17/1, Z-17/3 unticked, Z-18/7, Z-17/3 ticked, and a file that does not exist.
    SelectionReportTest() {
        TftfOrder second;
        second.OrderNo = "Z-18";
        TftfConstruction& q = AddWindow(second, "7", false);
        GiveSet(*q.Sash1, "PO-R", {"VF-PP-15-1"});
        AddLine(*q.Sash1, "VF-PP-15-1", 1, 151'0000);
        fileA = (fs::path(ordersDir) / "Z-17.ffo370").string();
        fileB = (fs::path(ordersDir) / "Z-18.ffo370").string();
        EXPECT_TRUE(order.SaveToFile(fileA));
        EXPECT_TRUE(second.SaveToFile(fileB));

        selection.SetOrdersDir(ordersDir);
        selection.SelectionNo = "S-1";
        selection.CurrencyId = 2;
        selection.NDSTax = 20;
        LoadCurrencyRates(dm, &selection.CurrencyRates);
        Entry(fileA, "Z-17", "1");
        Entry(fileA, "Z-17", "3").Checked = false;
        Entry(fileB, "Z-18", "7");
        Entry(fileA, "Z-17", "3");
        Entry((fs::path(ordersDir) / "gone.ffo370").string(), "Z-99", "1");
        // The active currency is set for the selection's euro pricing. The destructor clears it
        // again, so later tests do not price in euros.
        setup->SetActiveCurrency(&selection.CurrencyRates, selection.CurrencyId, selection.NDSTax);
    }
    ~SelectionReportTest() override { setup->SetActiveCurrency(nullptr, 0, 0); }

    // The file is stored relative to ordersDir. The entry is returned, so a caller can untick it.
    TftfOrderSelectionItem& Entry(const std::string& file, const char* orderNo, const char* posNo) {
        TftfOrderSelectionItem& item = selection.AddItem();
        item.FileRef = StoredPathFor(file, ordersDir);
        item.OrderNo = orderNo;
        item.PosNo = posNo;
        return item;
    }

    std::string fileA, fileB;
    TftfOrderSelection selection;
};

// The unticked entry is skipped. The entry whose file is missing prints its order number with an
// empty name and no sets. Z-17 still prints after its file is removed, and LoadedOrderCount counts
// 3 distinct files. After the walk, _ORDER_NO is blank for a selection.
TEST_F(SelectionReportTest, EntriesPrintWithTheirPositionsAndEachOrderFileIsReadOnce) {
    TDM_Report r(dm, *setup, paths);
    r.SetReportData(&selection);
    std::vector<std::string> walk;
    const char* entries = "frdSelPosSpec";
    for (r.First(entries); !r.Eof(entries); r.Next(entries)) {
        std::string line = r.Variable("_POS_ORDERNO").AsText() + "/" + r.Variable("_POS_NAME").AsText();
        for (r.First(kSets); !r.Eof(kSets); r.Next(kSets)) line += "/" + r.Variable("_CFCS_COMPLECTNAME").AsText();
        walk.push_back(line);
        // The first file goes away once read: its later entries still print from the run's copy.
        fs::remove(fileA);
    }
    EXPECT_EQ(walk, (std::vector<std::string>{"Z-17/Окно 1/Поворотно-откидная створка, левая",
                                              "Z-18/Окно 7/Поворотно-откидная створка, правая",
                                              "Z-17/Окно 3/Поворотно-откидная створка, правая", "Z-99/"}));
    EXPECT_EQ(r.LoadedOrderCount(), 3u);  // two orders and the missing file, each looked at once
    EXPECT_EQ(r.Variable("_SEL_ORDERLIST").AsText(), "Z-17,Z-18,Z-17");
    EXPECT_EQ(r.Variable("_sel_no").AsText(), "S-1");
    EXPECT_EQ(r.Variable("_SEL_CURRENCY").AsText(), "EUR");
    EXPECT_TRUE(r.Variable("_ORDER_NO").IsBlank());

    r.ReleaseReportData();
    EXPECT_EQ(r.LoadedOrderCount(), 0u);
}

TEST_F(SelectionReportTest, SelectionMaterialListAndItsFailure) {
    TDM_Report r(dm, *setup, paths);
    r.SetReportData(&selection);
    r.Call("_INIT_SELMATLIST", 1, Args({"SORT_BY_NAME"}));
    // Position 3 is ticked in one entry and unticked in another; only ticked entries count.
    EXPECT_EQ(Walk(r, kMatList, "_OMS_ID"),
              (std::vector<std::string>{"VF-PP-15-1", "VF-PP-07-2", "VF-PP-07-1"}));
    // Priced anew in the selection's currency (EUR): 16.40 with the dealer group's −10 %.
    r.First(kMatList);
    r.Next(kMatList);
    EXPECT_EQ(r.Variable("_OMS_PRICE").AsText(), "14.7600");

    // An order whose only line has an unknown article is saved and listed as one more ticked
    // entry.
    TftfOrder broken;
    broken.OrderNo = "Z-20";
    AddLine(*AddWindow(broken, "1", false).Sash1, "NO-SUCH", 1, 1'0000);
    const std::string fileC = (fs::path(ordersDir) / "Z-20.ffo370").string();
    ASSERT_TRUE(broken.SaveToFile(fileC));
    Entry(fileC, "Z-20", "1");
    // SetReportData is called again after the new entry is added. A failed build of the selection
    // material list throws and leaves no list.
    r.SetReportData(&selection);
    EXPECT_THROW(r.Call("_INIT_SELMATLIST", 1, Args({""})), FtfError);
    r.First(kMatList);
    EXPECT_TRUE(r.Eof(kMatList));
}

}  // namespace
}  // namespace ftf::test
