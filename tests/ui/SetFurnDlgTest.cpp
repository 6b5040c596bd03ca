// The fittings set dialog on screen (offscreen platform): first page and focus on opening, the
// default button, a choice through the complect combo, the specification page and its way back
// to the first page, OK and Cancel.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "../common/TempDir.h"
#include "app/SetFurnModel.h"
#include "calc/FurnCalc.h"
#include "catalogue/Lookups.h"
#include "catalogue/SqliteStore.h"
#include "catalogue/Tdm.h"
#include "common/NumberFormat.h"
#include "common/ScriptedPrompter.h"
#include "documents/Order.h"
#include "model/CatalogueServices.h"
#include "model/Construction.h"
#include "settings/Setup.h"
#include "ui/SetFurnDlg.h"

namespace ftf::test {
namespace {

// Returns the running QApplication, reusing one that already exists and creating it otherwise.
// argc and argv are static because QApplication keeps references to them for as long as it lives.
QApplication& App() {
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    static QApplication* app = qobject_cast<QApplication*>(QApplication::instance());
    if (!app) app = new QApplication(argc, argv);
    return *app;
}

// The demo catalogue is loaded once per suite into a shared temporary directory. Each test points
// a fresh dm at it and installs the formats, currency rates, setup and global services, several of
// them through scoped guards. It also builds a one-position order whose position the dialog edits.
class SetFurnDlgTest : public ::testing::Test {
protected:
    // A failing ASSERT here only leaves this static function. The load must report a positive
    // count.
    static void SetUpTestSuite() {
        App();
        catalogue_ = new TempDir;
        SqliteStore store(catalogue_->Str(), DbAlias::Catalog);
        ASSERT_GT(store.LoadSqlFile(FTF_SOURCE_DIR "/data/demo/catalogue.sql"), 0);
    }
    static void TearDownTestSuite() {
        delete catalogue_;
        catalogue_ = nullptr;
    }
    // Points dm at the shared catalogue, which must open with code 0. It then builds position
    // "001" on the 1000 by 1400 figure with profile SP58 and fittings system 1100. position keeps
    // the reference AddPosition returned, so later checks read the entry the dialog changed.
    void SetUp() override {
        dm.ConfigureDatabase(dm.DB_Catalog, catalogue_->Str());
        ASSERT_EQ(dm.OpenCatalog(), 0);
        CurrentFormats() = ProgramFormats();
        LoadCurrencyRates(dm, &rates);
        setup.SetActiveCurrency(&rates, 1, 0);
        SetCurrentSetup(&setup);
        order.FalzType = 101;
        order.StulpType = 306;
        order.OpenType = 401;
        TftfConstruction& p = order.AddPosition();
        p.PosNo = "001";
        p.Quantity = 1;
        p.FurnSys = "1100";
        p.ProfSys = "SP58";
        p.Color = "SILVER";
        p.BuildContours(TFigure{1000, 1400, 0, 0, 0, 0, 0}, 201);
        position = &p;
    }
    // Unsets the current setup so that no global still points at the fixture's setup member once
    // it is destroyed.
    void TearDown() override {
        EXPECT_TRUE(prompter.Unexpected().empty());
        SetCurrentSetup(nullptr);
    }

    /// Runs the dialog; `drive` acts on it once it is shown and must close it.
    bool Run(const std::function<void(QDialog&)>& drive) {
        // The call below blocks in the dialog's modal loop, so this zero-delay timer fires only
        // once the dialog is the active modal widget. A dialog that drive left open is rejected,
        // which lets RunSetFurnDialog return. drive is captured by reference, which holds because
        // Run does not return before the timer has fired.
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            drive(*dlg);
            if (dlg->isVisible()) dlg->reject();
        });
        return ui::RunSetFurnDialog(nullptr, dm, *position);
    }

    // Selects the item whose data equals code. It then emits activated by hand, because Qt emits
    // that signal only for user interaction, not for setCurrentIndex. A missing combo or code
    // fails the test and returns early.
    static void Choose(QDialog& dlg, const char* combo, const char* code) {
        auto* c = dlg.findChild<QComboBox*>(combo);
        ASSERT_NE(c, nullptr) << combo;
        const int i = c->findData(QString::fromUtf8(code));
        ASSERT_GE(i, 0) << code;
        c->setCurrentIndex(i);
        emit c->activated(i);
    }

    // Returns the first push button whose caption equals text, or null when none matches.
    static QPushButton* Button(QDialog& dlg, const QString& text) {
        for (auto* b : dlg.findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }

    static TempDir* catalogue_;
    TDM dm;
    // Each guard is declared after the object it installs, so it is built after that object and
    // destroyed before it.
    TCatalogueModelServices services{dm};
    ScopedModelCatalogue servicesGuard{services};
    TFurnEngine engine{dm};
    ScopedFurnEngine engineGuard{engine};
    ScriptedPrompter prompter;
    ScopedPrompter prompterGuard{prompter};
    ScopedNumberFormat keptFormats;
    TftfCurrencyList rates;
    TftfSetup setup;
    TftfOrder order;
    TftfConstruction* position = nullptr;
};

// Stays null until SetUpTestSuite creates the directory, and is reset to null by
// TearDownTestSuite.
TempDir* SetFurnDlgTest::catalogue_ = nullptr;

// The dialog is only opened and then rejected by Run. That returns false and leaves the first sash
// without a fittings complect.
TEST_F(SetFurnDlgTest, OpensOnTheFirstPageWithFocusAndDefaultButton) {
    const bool ok = Run([](QDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QString("Фурнитура"));
        auto* pages = dlg.findChild<QTabWidget*>("Pages");
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(pages->currentIndex(), 0);
        EXPECT_EQ(pages->count(), 3);
        EXPECT_EQ(dlg.focusWidget(), dlg.findChild<QLineEdit*>("PosNoEdit"));
        QPushButton* ok = Button(dlg, "OK");
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isDefault());
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(position->Sash1->FurnComp);
}

// Collects the letter after each '&' in the captions of page 0's labels and buttons. It expects no
// letter twice and at least 17 in all. Alt with a letter's key must then move the focus to the
// matching field.
TEST_F(SetFurnDlgTest, LabelsReachTheirFieldsAndCtrlTabTurnsThePagesFromAnyField) {
    Run([](QDialog& dlg) {
        auto* pages = dlg.findChild<QTabWidget*>("Pages");
        ASSERT_NE(pages, nullptr);
        // Every caption of the first page has its own mnemonic.
        std::map<QChar, QString> taken;
        for (QWidget* w : pages->widget(0)->findChildren<QWidget*>()) {
            QString text;
            if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
            else if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
            const qsizetype amp = text.indexOf('&');
            // Skips captions with no '&' and captions ending in '&', because neither has a letter
            // to take.
            if (amp < 0 || amp + 1 >= text.size()) continue;
            // Lower-cased, so the same letter written in two cases counts as a clash.
            const QChar key = text.at(amp + 1).toLower();
            EXPECT_FALSE(taken.count(key)) << text.toStdString() << " and " << taken[key].toStdString();
            taken[key] = text;
        }
        EXPECT_GE(taken.size(), 17u);
        dlg.activateWindow();
        QApplication::setActiveWindow(&dlg);
        // Alt with the capital letter's code, as Qt names a Cyrillic key.
        struct Case {
            Qt::Key key;
            const char* field;
        };
        for (const Case c : {Case{Qt::Key(0x041A), "ComplectCombo"}, Case{Qt::Key(0x0417), "LockCombo"},
                             Case{Qt::Key(0x0418), "PosNoEdit"}}) {
            // The event's text is the lower-case letter, as a keyboard types it with Alt held
            // down.
            const QString text(QChar(static_cast<char16_t>(c.key)).toLower());
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), c.key, text, Qt::AltModifier);
            ASSERT_NE(QApplication::focusWidget(), nullptr) << c.field;
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QString(c.field));
        }
        // From a drop-down list, which would take the key for its own search otherwise.
        dlg.findChild<QComboBox*>("ComplectCombo")->setFocus();
        // Ctrl+Tab moves to page 1. Ctrl+Shift+Backtab returns to page 0 and gives the focus back
        // to PosNoEdit.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(pages->currentIndex(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(pages->currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), dlg.findChild<QLineEdit*>("PosNoEdit"));
    });
}

// Choosing a complect and a hinge and then opening page 2 fills SpecGrid with one row per entry of
// the first sash's complect. A WindowActivate event leaves the page where it is. OK accepts, so
// Run returns true with complect PO-L stored and a positive price.
TEST_F(SetFurnDlgTest, SpecificationPageAndOk) {
    const bool ok = Run([this](QDialog& dlg) {
        Choose(dlg, "ComplectCombo", "PO-L");
        Choose(dlg, "HingeCombo", "HS-100");
        auto* pages = dlg.findChild<QTabWidget*>("Pages");
        pages->setCurrentIndex(2);
        EXPECT_EQ(pages->currentIndex(), 2);
        auto* grid = dlg.findChild<QTableWidget*>("SpecGrid");
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(position->Sash1->FurnComp);
        EXPECT_EQ(grid->rowCount(), position->Sash1->FurnComp->Count());
        // Coming back to the dialog (after a message box, say) keeps the page.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&dlg, &activate);
        EXPECT_EQ(pages->currentIndex(), 2);
        Button(dlg, "OK")->click();
        EXPECT_FALSE(dlg.isVisible());
    });
    EXPECT_TRUE(ok);
    ASSERT_TRUE(position->Sash1->FurnComp);
    EXPECT_EQ(position->Sash1->FurnComp->Complect, "PO-L");
    EXPECT_GT(position->Price.Raw(), 0);
}

// Opening page 2 with no complect shows one error and puts the first page back. OK is refused as
// well. Once a complect is chosen, the page change builds it on the sash. Run then rejects the
// dialog, which returns false and leaves the sash without a complect again.
TEST_F(SetFurnDlgTest, AFailedSpecificationReturnsToTheFirstPageAndCancelRestores) {
    const bool ok = Run([this](QDialog& dlg) {
        auto* pages = dlg.findChild<QTabWidget*>("Pages");
        pages->setCurrentIndex(2);  // no main complect: refused
        EXPECT_EQ(pages->currentIndex(), 0);
        EXPECT_EQ(prompter.Texts(PromptCall::Kind::Error),
                  std::vector<std::string>{"Не указан комплект фурнитуры!"});
        Button(dlg, "OK")->click();  // refused as well: the dialog stays
        EXPECT_TRUE(dlg.isVisible());
        Choose(dlg, "ComplectCombo", "PO-L");
        pages->setCurrentIndex(2);
        EXPECT_TRUE(position->Sash1->FurnComp);
        prompter.ClearCalls();
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(position->Sash1->FurnComp);  // Cancel put the position back
}

}  // namespace
}  // namespace ftf::test
