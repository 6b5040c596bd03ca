// The currency-rates dialog offscreen: Enter in the rate list edits rather than closing the
// dialog, Escape in the rate editor closes only the editor, a refused rate is reported after its
// editor closed and keeps the dialog open, OK writes and Cancel does not.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "../support/MemoryCatalogue.h"
#include "UiFixture.h"
#include "app/CurrencyRates.h"
#include "catalogue/Tdm.h"
#include "common/NumberFormat.h"
#include "common/ScriptedPrompter.h"
#include "settings/Setup.h"
#include "ui/CurrencyDlg.h"

namespace ftf {
namespace {

class CurrencyDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureApplication();
        CurrentFormats() = ProgramFormats();
        test::OpenEmpty(dm);
        test::Put(dm.T_Currency(), {{{"ID", Value(1)}, {"Name", Value("руб.")}, {"Value", Value(1.0)}},
                                    {{"ID", Value(2)}, {"Name", Value("EUR")}, {"Value", Value(95.5)}}});
        SetCurrentSetup(&setup);  // AutoLoadCurrency off: no date file is written
        model = std::make_unique<CurrencyRatesModel>(dm);
        dialog = std::make_unique<ui::TCurrencyDlg>(*model, QStringLiteral("Курсы валют на 05.03.2024"));
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    void TearDown() override {
        dialog.reset();
        SetCurrentSetup(nullptr);
    }

    QTableView* Grid() const { return dialog->Grid(); }
    /// The open cell editor (a closed one waits hidden for its deletion).
    QLineEdit* Editor() const {
        for (QLineEdit* e : Grid()->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) return e;
        return nullptr;
    }
    /// Opens the editor of row `row`'s rate and types `text` over it.
    QLineEdit* Type(int row, const QString& text) {
        Grid()->setFocus();
        Grid()->setCurrentIndex(Grid()->model()->index(row, 1));
        QTest::keyClick(Grid(), Qt::Key_F2);
        QLineEdit* editor = Editor();
        if (!editor) return nullptr;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        return editor;
    }
    double StoredRate(int id) { return dm.T_Currency().Lookup("ID", {Value(id)}, "Value")->AsReal(); }

    TDM dm;
    TftfSetup setup;
    ScriptedPrompter prompter;
    ScopedPrompter guard{prompter};
    std::unique_ptr<CurrencyRatesModel> model;
    std::unique_ptr<ui::TCurrencyDlg> dialog;
};

TEST_F(CurrencyDlgTest, OpensOnTheRateListWithOkAsDefault) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Курсы валют на 05.03.2024"));
    EXPECT_EQ(QApplication::focusWidget(), Grid());
    EXPECT_TRUE(dialog->OkButton()->isDefault());
    EXPECT_EQ(Grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Валюта"));
    EXPECT_EQ(Grid()->model()->index(1, 1).data().toString(), QStringLiteral("95,5000"));
}

TEST_F(CurrencyDlgTest, EscapeInTheRateEditorClosesOnlyTheEditor) {
    QLineEdit* editor = Type(1, QStringLiteral("100"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(model->RateText(1), "95,5000");
    // Escape on the list itself is Cancel.
    QTest::keyClick(Grid(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(CurrencyDlgTest, EnterInTheRateListEditsInsteadOfClosing) {
    Grid()->setCurrentIndex(Grid()->model()->index(1, 1));
    QTest::keyClick(Grid(), Qt::Key_Return);
    QLineEdit* editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("97,25"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(model->RateText(1), "97,2500");
    EXPECT_EQ(StoredRate(2), 95.5);  // nothing written before OK

    QTest::keyClick(Grid(), Qt::Key_Tab);  // Tab leaves the list for OK, where Enter is OK
    ASSERT_EQ(QApplication::focusWidget(), dialog->OkButton());
    QTest::keyClick(dialog->OkButton(), Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(StoredRate(2), 97.25);
}

TEST_F(CurrencyDlgTest, CancelDiscardsThePendingEdit) {
    QLineEdit* editor = Type(1, QStringLiteral("100"));
    ASSERT_NE(editor, nullptr);
    dialog->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(StoredRate(2), 95.5);
}

TEST_F(CurrencyDlgTest, ARefusedRateIsReportedAndOkWaits) {
    QLineEdit* editor = Type(1, QStringLiteral("0"));
    ASSERT_NE(editor, nullptr);
    // OK pressed with the editor open: the edit is committed, refused, and the dialog stays.
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(prompter.Texts(PromptCall::Kind::Error),
              std::vector<std::string>{"Курс валюты должен быть больше нуля!"});
    EXPECT_EQ(model->RateText(1), "95,5000");
    EXPECT_EQ(StoredRate(2), 95.5);
}

}  // namespace
}  // namespace ftf
