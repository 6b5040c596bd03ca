// The grid model over the table store: rows by view position without moving the cursor, the
// current row in step with the cursor, sorting through the dataset's index, marks, edits.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>

#include "UiFixture.h"
#include "catalogue/CatalogSchema.h"
#include "catalogue/Table.h"
#include "catalogue/TableData.h"
#include "common/NumberFormat.h"
#include "common/ScriptedPrompter.h"
#include "ui/TableGridModel.h"
#include "ui/TableGridView.h"

namespace ftf::test {
namespace {

using ui::GridColumn;
using ui::TableGridModel;

std::shared_ptr<TableData> Register(const std::vector<std::pair<std::string, std::string>>& rows) {
    auto d = std::make_shared<TableData>(OrderListSchema());
    std::int32_t day = 45000;
    for (const auto& [no, customer] : rows) {
        RowValues r(static_cast<std::size_t>(d->FieldCount()));
        r[static_cast<std::size_t>(d->FindField("No"))] = Value(no);
        r[static_cast<std::size_t>(d->FindField("Customer"))] = Value(customer);
        r[static_cast<std::size_t>(d->FindField("RegDate"))] = Value::FromDate(day--);
        r[static_cast<std::size_t>(d->FindField("Cost"))] = Value(Money::FromRaw(1234567000));
        d->LoadRow(r);
    }
    return d;
}

class TableGridModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        // The program's number formats, as the desktop program sets them at its start.
        CurrentFormats() = ProgramFormats();
        table.Open();
    }
    void TearDown() override { CurrentFormats() = savedFormats; }

    std::vector<std::string> Column(int c) {
        std::vector<std::string> out;
        for (int r = 0; r < model.rowCount(); ++r) out.push_back(model.data(model.index(r, c), Qt::DisplayRole).toString().toStdString());
        return out;
    }

    std::shared_ptr<TableData> data = Register({{"3", "Сидоров"}, {"1", "Петров"}, {"2", "Андреев"}, {"5", "Борисов"}, {"4", "Яковлев"}});
    Table table{data, "T_OrderList"};
    TableGridModel model{table, {{"Selected", "[...]"}, {"No", "Номер заказа"}, {"Customer", "Заказчик"},
                                 {"Cost", "Стоимость"}, {"RegDate", "Дата"}}};
    ScriptedPrompter prompter;
    ScopedPrompter installed{prompter};
    NumberFormat savedFormats = CurrentFormats();
};

TEST_F(TableGridModelTest, RowsAreReadByViewPositionWithoutMovingTheCursor) {
    ASSERT_TRUE(table.Locate("No", Value("4")));
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"Петров", "Андреев", "Сидоров", "Яковлев", "Борисов"}));
    EXPECT_EQ(model.data(model.index(0, 3), Qt::DisplayRole).toString(), QStringLiteral("123 456,70"));
    EXPECT_EQ(table.AsText("No"), "4");
    EXPECT_EQ(table.RecNo(), 4);
    EXPECT_EQ(model.CurrentRow(), 3);

    // A filtered view: the model shows the view's rows, positions count within it.
    table.ApplyFilter("No >= '3'");
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"3", "4", "5"}));
    // Out of range reads blank rather than another record.
    EXPECT_FALSE(model.data(model.index(7, 1), Qt::DisplayRole).isValid());
}

TEST_F(TableGridModelTest, TheCurrentRowAndTheCursorFollowEachOther) {
    QSignalSpy moved(&model, &TableGridModel::CurrentRowChanged);
    ASSERT_TRUE(model.SetCurrentRow(2));
    EXPECT_EQ(table.AsText("No"), "3");
    table.Next();
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_EQ(moved.last().at(0).toInt(), 3);
    EXPECT_FALSE(model.SetCurrentRow(9));
    EXPECT_EQ(table.AsText("No"), "4");

    // The view's current index is the cursor's row, both ways.
    ui::TableGridView view;
    view.SetGridModel(&model);
    EXPECT_EQ(view.currentIndex().row(), 3);
    table.First();
    EXPECT_EQ(view.currentIndex().row(), 0);
    view.setCurrentIndex(model.index(4, 1));
    EXPECT_EQ(table.AsText("No"), "5");
}

TEST_F(TableGridModelTest, SortingGoesThroughTheIndexAndKeepsTheCurrentRecord) {
    ASSERT_TRUE(table.Locate("No", Value("2")));
    QSignalSpy moved(&model, &TableGridModel::CurrentRowChanged);
    model.sort(2, Qt::AscendingOrder);
    EXPECT_EQ(table.IndexFieldNames().rfind("Customer", 0), 0u);
    EXPECT_EQ(Column(2), (std::vector<std::string>{"Андреев", "Борисов", "Петров", "Сидоров", "Яковлев"}));
    EXPECT_EQ(table.AsText("No"), "2");
    EXPECT_EQ(model.CurrentRow(), 0);
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_EQ(moved.last().at(0).toInt(), 0);

    // Find and locate agree with what the grid shows: the dataset's scan is the grid's order.
    table.First();
    EXPECT_EQ(table.AsText("Customer"), Column(2).front());
    ASSERT_TRUE(table.Locate("Customer", Value("пет"), LocateOptions{true, true}));
    EXPECT_EQ(model.CurrentRow(), 2);
}

TEST_F(TableGridModelTest, MarksAreTheDatasetsMarksAndFollowTheRecordsThroughASort) {
    ASSERT_TRUE(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));   // No 1
    ASSERT_TRUE(model.setData(model.index(3, 0), Qt::Checked, Qt::CheckStateRole));   // No 4
    EXPECT_EQ(table.Marks().size(), 2u);
    EXPECT_EQ(table.RecNo(), 1);  // marking moved no cursor

    model.sort(2, Qt::AscendingOrder);  // Андреев Борисов Петров(1) Сидоров Яковлев(4)
    std::vector<int> checked;
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.data(model.index(r, 0), Qt::CheckStateRole).toInt() == Qt::Checked) checked.push_back(r);
    EXPECT_EQ(checked, (std::vector<int>{2, 4}));

    model.MarkRange(1, 0);
    EXPECT_EQ(table.Marks().size(), 4u);
    model.ToggleMark(2);
    EXPECT_EQ(table.Marks().size(), 3u);
    // The mark column ticks even where the grid is read-only.
    model.SetReadOnly(true);
    EXPECT_TRUE(model.flags(model.index(2, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(2, 1)) & Qt::ItemIsEditable);
}

TEST_F(TableGridModelTest, ChangesOfTheRowsReachTheModel) {
    // Another dataset over the same rows inserts one: the model grows.
    Table other{data, "other"};
    other.Open();
    other.Insert();
    other.Set("No", Value("6"));
    other.Post();
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(Column(1).back(), "6");

    // An edit shows from the edit buffer before it is posted, and goes with Cancel.
    ASSERT_TRUE(model.setData(model.index(1, 2), QStringLiteral("Новиков"), Qt::EditRole));
    EXPECT_EQ(table.State(), TableState::Edit);
    EXPECT_EQ(Column(2)[1], "Новиков");
    EXPECT_EQ(other.Lookup("No", {Value("2")}, "Customer")->AsText(), "Андреев");
    table.Cancel();
    EXPECT_EQ(Column(2)[1], "Андреев");

    // A record being inserted is one more row at the end.
    table.Insert();
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_EQ(model.CurrentRow(), 6);
    ASSERT_TRUE(model.setData(model.index(6, 1), QStringLiteral("7"), Qt::EditRole));
    EXPECT_EQ(Column(1).back(), "7");
    table.Post();
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
}

TEST_F(TableGridModelTest, ATextTheFieldCannotHoldIsRefusedAndTheEditCancelled) {
    struct Case {
        int column;
        const char* text;
        bool accepted;
        const char* shown;
    };
    const Case cases[] = {
        {3, "12 345,5", true, "12 345,50"},
        {3, "двенадцать", false, "123 456,70"},
        {4, "31.02.2024", false, nullptr},
        {4, "01.03.2024", true, "01.03.2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        prompter.ClearCalls();
        const std::string before = Column(c.column)[0];
        EXPECT_EQ(model.setData(model.index(0, c.column), QString::fromUtf8(c.text), Qt::EditRole), c.accepted);
        EXPECT_EQ(prompter.Texts(PromptCall::Kind::Error).size(), c.accepted ? 0u : 1u);
        EXPECT_EQ(table.State(), c.accepted ? TableState::Edit : TableState::Browse);
        EXPECT_EQ(Column(c.column)[0], c.shown ? std::string(c.shown) : before);
        table.Cancel();
    }
}

}  // namespace
}  // namespace ftf::test
