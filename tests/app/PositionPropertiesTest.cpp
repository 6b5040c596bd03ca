// The position properties dialog without widgets: the start values, the figure rule, the coupled
// sizes of the stulp figures and the arch, the checks on OK and the position built from the fields.

#include "app/PositionProperties.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/NumberFormat.h"
#include "common/ScriptedPrompter.h"
#include "documents/Order.h"
#include "model/Construction.h"
#include "settings/Setup.h"

namespace ftf::test {
namespace {

using S = PositionSize;
using Texts = std::vector<std::string>;

// The fixture order carries the technical values a built position copies; number formats are set
// to the program's for every test.
class PositionPropertiesTest : public ::testing::Test {
protected:
    PositionPropertiesTest() {
        CurrentFormats() = ProgramFormats();
        order.ProfSys = "SP70";
        order.FurnSys = "1100";
        order.FurnColor = "WHITE";
        order.FalzType = 101;
        order.StulpType = 306;
        order.OpenType = 401;
        order.Dornmass = 202;
    }
    ScopedNumberFormat keptFormats;
    ScriptedPrompter prompter;
    ScopedPrompter installed{prompter};
    TftfSetup setup;
    TftfOrder order;
};

// The number is the count plus one, zero-padded to three digits and wider when needed: 11
// positions give 012, 999 give 1000. The default furniture group picks the object type and its
// default size; group 7 has no type and falls back to a window.
TEST_F(PositionPropertiesTest, TheDialogStartsFromTheOrderAndTheSettings) {
    struct Case {
        int positions;
        std::int32_t group;
        const char* no;
        int type;
        const char* width;
        const char* height;
        const char* name;
    };
    const Case cases[] = {
        {0, 0, "001", 0, "700", "1400", "Окно: Комплект стандартный"},
        {11, 0, "012", 0, "700", "1400", "Окно: Комплект стандартный"},
        {999, 1, "1000", 1, "900", "2100", "Дверь с порогом: Комплект стандартный"},
        {3, 7, "004", 0, "700", "1400", "Окно: Комплект стандартный"},  // no such type: a window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.no);
        TftfOrder o;
        // Only the count of positions matters here, so empty positions are added.
        for (int i = 0; i < c.positions; ++i) o.AddPosition();
        setup.DefFurnSysGroup = c.group;
        PositionPropModel m(o, &setup);
        EXPECT_EQ(m.PosNo, c.no);
        EXPECT_EQ(m.Quantity, "1");
        EXPECT_EQ(m.ObjectType(), c.type);
        EXPECT_EQ(m.Figure(), 0);
        // A door starts at 900 by 2100, a window at 700 by 1400.
        EXPECT_EQ(m.Text(S::Width), c.width);
        EXPECT_EQ(m.Text(S::Height), c.height);
        EXPECT_EQ(m.Name, c.name);
        for (S f : {S::X, S::Y, S::Radius}) {
            // X, Y and R start disabled at zero, R written with one decimal.
            EXPECT_EQ(m.Text(f), f == S::Radius ? "0,0" : "0");
            EXPECT_FALSE(m.Enabled(f));
        }
    }
    // Without settings the dialog starts as a window.
    EXPECT_EQ(PositionPropModel(order, nullptr).ObjectType(), 0);
}

TEST_F(PositionPropertiesTest, EachFigureSetsItsSizesEnabledFieldsAndName) {
    struct Case {
        int figure;
        const char* x;
        const char* y;
        const char* r;
        bool xOn, yOn, rOn;
        const char* name;
    };
    const Case cases[] = {
        {0, "0", "0", "0,0", false, false, false, "Окно: Комплект стандартный"},
        {1, "350", "350", "0,0", true, true, false, "Окно: Комплект штульповый"},
        {2, "350", "350", "0,0", true, true, false, "Окно: Комплект штульповый"},
        {3, "700", "0", "0,0", true, false, false, "Окно: Комплект трапеция"},
        {4, "700", "0", "0,0", true, false, false, "Окно: Комплект трапеция"},
        {5, "0", "0", "0,0", false, false, false, "Окно: Комплект треугольный"},
        {6, "0", "0", "0,0", false, false, false, "Окно: Комплект треугольный"},
        {7, "350,0", "0", "350,0", true, false, true, "Окно: Комплект арка"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        PositionPropModel m(order, &setup);
        m.SetText(S::Width, "1111");
        m.SetText(S::Height, "999");
        // A figure restores 700 by 1400 even after typed sizes: stulp figures split the width into
        // two halves of 350, trapezoids start X at the full 700, and the arch starts rise and
        // radius at half the width.
        m.SetFigure(c.figure);
        // Every change of figure starts again from the default size.
        EXPECT_EQ(m.Text(S::Width), "700");
        EXPECT_EQ(m.Text(S::Height), "1400");
        EXPECT_EQ(m.Text(S::X), c.x);
        EXPECT_EQ(m.Text(S::Y), c.y);
        EXPECT_EQ(m.Text(S::Radius), c.r);
        EXPECT_EQ(m.Enabled(S::X), c.xOn);
        EXPECT_EQ(m.Enabled(S::Y), c.yOn);
        EXPECT_EQ(m.Enabled(S::Radius), c.rOn);
        EXPECT_TRUE(m.Enabled(S::Width) && m.Enabled(S::Height));
        EXPECT_EQ(m.Name, c.name);
    }
    PositionPropModel door(order, &setup);
    door.SetObjectType(1);
    door.SetFigure(7);
    EXPECT_EQ(door.Name, "Дверь с порогом: Комплект арка");
    // The door type chosen before the arch keeps the window's 700 width; only the name follows the
    // type.
    EXPECT_EQ(door.Text(S::Width), "700");  // the type chosen later keeps the window's size
    // Figure 8 is out of range and ignored, leaving 7.
    door.SetFigure(8);
    EXPECT_EQ(door.Figure(), 7);
}

TEST_F(PositionPropertiesTest, CoupledSizesFollowEachEdit) {
    struct Step {
        S field;  // Radius with a null text: leaving the radius field
        const char* text;
        const char* x;
        const char* y;
        const char* r;
    };
    struct Case {
        const char* name;
        int figure;
        std::vector<Step> steps;
    };
    // Stulp: an edited part sets the other to B minus it, unless it is not below B, when the other
    // part is kept; a new width splits again, 1001 giving 500 and 501. Trapezoid: X does not
    // follow the width. Disabled fields ignore typing.
    const Case cases[] = {
        {"stulp",
         1,
         {{S::Width, "1300", "650", "650", "0,0"},
          {S::X, "500", "500", "800", "0,0"},
          {S::Y, "1300", "500", "1300", "0,0"},  // Y not below B: X stays
          {S::Y, "300", "1000", "300", "0,0"},
          {S::X, "1400", "1400", "300", "0,0"},
          {S::Width, "1001", "500", "501", "0,0"},
          {S::Radius, "50", "500", "501", "0,0"}}},  // disabled: nothing
        {"arch",
         7,
         {{S::Width, "1000", "500,0", "0", "500,0"},
          {S::X, "200", "200", "0", "725,0"},
          {S::Radius, "400", "0,0", "0", "400"},
          {S::Radius, nullptr, "500,0", "0", "500,0"},
          {S::Radius, "625", "250,0", "0", "625"},
          {S::X, "600", "500,0", "0", "500,0"},
          {S::Y, "30", "500,0", "0", "500,0"}}},  // disabled: nothing
        {"trapezoid",
         3,
         {{S::Width, "1000", "700", "0", "0,0"}, {S::X, "300", "300", "0", "0,0"}, {S::Radius, nullptr, "300", "0", "0,0"}}},
    };
    // For the arch, X is the rise over width B: B 1000 and X 200 give R = (200² + 500²) / (2·200)
    // = 725. R 400, under half of 1000, clears X until leaving R raises both to 500; R 625 gives X
    // = 625 − √(625² − 500²) = 250; a rise of 600 is cut to 500 with R 500.
    for (const Case& c : cases) {
        PositionPropModel m(order, &setup);
        m.SetFigure(c.figure);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(std::string(c.name) + " " + (s.text ? s.text : "leave R"));
            // A null text stands for leaving the radius field, the moment a radius under half the
            // width is raised.
            if (s.text)
                m.SetText(s.field, s.text);
            else
                m.LeaveRadius();
            EXPECT_EQ(m.Text(S::X), s.x);
            EXPECT_EQ(m.Text(S::Y), s.y);
            EXPECT_EQ(m.Text(S::Radius), s.r);
        }
    }
}

TEST_F(PositionPropertiesTest, OkRefusesSizesNoSashCanHaveAndStaysOpen) {
    struct Case {
        const char* name;
        int figure;
        std::function<void(PositionPropModel&)> edit;
        const char* message;  // nullptr: accepted
    };
    const char* size = "Размеры B и H должны быть больше нуля!";
    const char* split = "Размеры створок X и Y должны быть больше нуля и в сумме равны размеру B!";
    const char* radius = "Радиус R не может быть меньше половины размера B!";
    const char* quantity = "Количество должно быть не меньше 1!";
    // "0,5" rounds to zero and fails as no width; quantity "0,6" rounds up to 1 and passes; Y
    // typed as 700 keeps X at 350, so the parts add to 1050 rather than B.
    const Case cases[] = {
        {"defaults", 0, [](PositionPropModel&) {}, nullptr},
        {"zero width", 0, [](PositionPropModel& m) { m.SetText(S::Width, "0"); }, size},
        {"negative height", 5, [](PositionPropModel& m) { m.SetText(S::Height, "-10"); }, size},
        {"empty height", 0, [](PositionPropModel& m) { m.SetText(S::Height, ""); }, size},
        {"half a millimetre rounds to zero", 0, [](PositionPropModel& m) { m.SetText(S::Width, "0,5"); }, size},
        {"parts that add up", 1, [](PositionPropModel& m) { m.SetText(S::X, "300"); }, nullptr},
        {"parts wider than B", 2, [](PositionPropModel& m) { m.SetText(S::X, "800"); }, split},
        {"a part of zero", 1, [](PositionPropModel& m) { m.SetText(S::X, "0"); }, split},
        {"a new width splits again", 1,
         [](PositionPropModel& m) {
             m.SetText(S::X, "300");
             m.SetText(S::Width, "1301");
         },
         nullptr},
        {"Y typed as the whole width leaves X", 1, [](PositionPropModel& m) { m.SetText(S::Y, "700"); }, split},
        {"arch radius typed below half", 7, [](PositionPropModel& m) { m.SetText(S::Radius, "300"); }, radius},
        {"arch radius raised on leaving", 7,
         [](PositionPropModel& m) {
             m.SetText(S::Radius, "300");
             m.LeaveRadius();
         },
         nullptr},
        {"quantity 0", 0, [](PositionPropModel& m) { m.Quantity = "0"; }, quantity},
        {"quantity empty", 0, [](PositionPropModel& m) { m.Quantity = ""; }, quantity},
        {"quantity 0,6 rounds to 1", 0, [](PositionPropModel& m) { m.Quantity = "0,6"; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.ClearCalls();
        PositionPropModel m(order, &setup);
        m.SetFigure(c.figure);
        c.edit(m);
        // A refused OK shows one warning and leaves the dialog not accepted, so it stays open.
        EXPECT_EQ(m.CloseWithOk(), c.message == nullptr);
        EXPECT_EQ(m.Accepted(), c.message == nullptr);
        EXPECT_EQ(prompter.Texts(PromptCall::Kind::Warning), c.message ? Texts{c.message} : Texts{});
    }
}

TEST_F(PositionPropertiesTest, OkBuildsThePositionWithTheOrdersTechnicalValues) {
    TftfConstruction position;
    int shown = 0;
    // The dialog function runs once and returns whether OK closed it; only then is the position
    // built from the fields.
    ASSERT_TRUE(RunPositionProperties(order, position, &setup, [&](PositionPropModel& m) {
        ++shown;
        m.SetFigure(1);
        m.SetText(S::Width, "1300");
        m.SetText(S::X, "600");
        EXPECT_TRUE(m.SetName("Окно кухня"));
        // A name with a check mark is refused and the earlier name kept.
        EXPECT_FALSE(m.SetName("Окно ✓"));
        EXPECT_TRUE(m.SetPosNo("7А"));
        m.SetObjectType(1);
        m.Quantity = "3";
        return m.CloseWithOk();
    }));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(position.PosNo, "7А");
    EXPECT_EQ(position.PosName, "Окно кухня");
    EXPECT_EQ(position.Quantity, 3);
    EXPECT_EQ(position.ObjectType, 1);
    EXPECT_EQ(position.Arrangement, 1);
    // These technical values come from the order, not from the dialog.
    EXPECT_EQ(position.ProfSys, "SP70");
    EXPECT_EQ(position.FurnSys, "1100");
    EXPECT_EQ(position.Color, "WHITE");
    EXPECT_EQ(position.FalzType, 101);
    EXPECT_EQ(position.StulpType, 306);
    EXPECT_EQ(position.OpenType, 401);
    ASSERT_EQ(position.Sash1->Points.size(), 4u);
    ASSERT_EQ(position.Sash2->Points.size(), 4u);
    // Points hold ten times the millimetres: X 600 gives 6000 for the first sash, the full width
    // 1300 gives 13000 for the second, height 1400 gives 14000.
    EXPECT_EQ(position.Sash1->Points[2]->X, 6000);
    EXPECT_EQ(position.Sash2->Points[2]->X, 13000);
    EXPECT_EQ(position.Sash1->Points[0]->Y, 14000);
    EXPECT_EQ(position.Sash1->Dornmass, 202);

    TftfConstruction arch;
    ASSERT_TRUE(RunPositionProperties(order, arch, &setup, [](PositionPropModel& m) {
        m.SetFigure(7);
        m.SetText(S::Width, "1000");
        m.SetText(S::X, "200");
        return m.CloseWithOk();
    }));
    ASSERT_EQ(arch.Sash1->Sides.size(), 4u);
    // The arch radius 725 is stored as 7250 and the rise 200 as 2000.
    EXPECT_FLOAT_EQ(arch.Sash1->Sides[1]->Radius, 7250);
    EXPECT_EQ(arch.Sash1->Points[1]->Y, 2000);

    // Cancel, a refused OK and no dialog leave the position empty.
    TftfConstruction untouched;
    // Returning false is a cancel, a width of 0 makes OK fail its checks, and an empty dialog
    // function shows nothing; each run returns false.
    EXPECT_FALSE(RunPositionProperties(order, untouched, &setup, [](PositionPropModel& m) {
        m.SetFigure(3);
        return false;
    }));
    EXPECT_FALSE(RunPositionProperties(order, untouched, &setup, [](PositionPropModel& m) {
        m.SetText(S::Width, "0");
        return true;
    }));
    EXPECT_FALSE(RunPositionProperties(order, untouched, &setup, PositionPropDialog{}));
    // None of the three runs wrote points or a quantity into the position.
    EXPECT_TRUE(untouched.Sash1->Points.empty());
    EXPECT_EQ(untouched.Quantity, 0);
}

}  // namespace
}  // namespace ftf::test
