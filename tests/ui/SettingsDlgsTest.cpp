// The settings dialogs offscreen: first focus, reading-order tab chain and default button; the
// firm dialog keeps what was typed when it is activated again after its logo's file dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "UiFixture.h"
#include "app/SettingsDialogs.h"
#include "common/ScriptedPrompter.h"
#include "settings/AppPaths.h"
#include "settings/Setup.h"
#include "ui/MainForm.h"
#include "ui/SettingsDlgs.h"

namespace ftf::test {
namespace {

class SettingsDlgsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        saved_ = AppPaths();
        AppPaths().ClearPaths();  // no INI file: nothing is saved
        setup = std::make_unique<TftfSetup>();
    }
    void TearDown() override { AppPaths() = saved_; }
    static void Show(QDialog& d) {
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        QApplication::setActiveWindow(&d);
    }
    /// The object names met by pressing Tab `count` times from the focus.
    static std::vector<std::string> TabWalk(std::size_t count) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < count; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            out.push_back(QApplication::focusWidget()->objectName().toStdString());
        }
        return out;
    }

    ScriptedPrompter prompter;
    ScopedPrompter guard{prompter};
    std::unique_ptr<TftfSetup> setup;
    AppPathsRecord saved_;
};

TEST_F(SettingsDlgsTest, FirmDialogFocusOrderAndTypedTextSurvivingTheLogoDialog) {
    setup->FirmName = "Old";
    FirmInfoModel m(*setup);
    ui::TFirmInfoDlg d(m);
    Show(d);
    EXPECT_EQ(QApplication::focusWidget(), d.Edit(0));
    EXPECT_TRUE(d.OkButton()->isDefault());
    EXPECT_EQ(TabWalk(3), (std::vector<std::string>{"AddressEdit", "JustAddressEdit", "ZipCodeEdit"}));

    d.Edit(0)->setFocus();
    d.Edit(0)->selectAll();
    QTest::keyClicks(d.Edit(0), QStringLiteral("Okna"));
    // The logo's file dialog is cancelled; the dialog is activated again afterwards.
    prompter.AnswerOpenFiles({});
    QTest::mouseClick(d.LogoButton(), Qt::LeftButton);
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&d);
    QApplication::processEvents();
    EXPECT_EQ(d.Edit(0)->text().toStdString(), "Okna");
    EXPECT_EQ(m.Text(0), "Okna");
    EXPECT_TRUE(d.Preview()->pixmap().isNull());
    QTest::keyClick(d.Edit(0), Qt::Key_Return);  // OK
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(SettingsDlgsTest, OptionsDialogShowsAndTakesTheFiveOptions) {
    setup->AutoReg = true;
    setup->AlertIfNotFull = false;
    OptionsModel m(*setup);
    ui::TOptionsDlg d(m);
    Show(d);
    EXPECT_EQ(QApplication::focusWidget(), d.Check(0));
    EXPECT_TRUE(d.OkButton()->isDefault());
    EXPECT_FALSE(d.Check(0)->isChecked());
    EXPECT_TRUE(d.Check(2)->isChecked());
    EXPECT_EQ(TabWalk(4), (std::vector<std::string>{"AutoLoadCurrencyCheck", "AutoRegCheck", "AutoOpenRegCheck",
                                                    "MoveToRecycledCheck"}));
    QTest::keyClick(d.Check(4), Qt::Key_Space);
    EXPECT_NE(m.Value(4), setup->MoveToRecycled);
}

// "&Установки" begins with the currency rates, the firm and the options, whatever the program
// adds after them (the catalogue's grids); "&Помощь" offers "&О программе...".
TEST_F(SettingsDlgsTest, TheMainWindowOffersTheDialogsInItsMenus) {
    ui::TMainForm main(nullptr);
    auto* setupMenu = main.findChild<QMenu*>(QStringLiteral("SetupMenu"));
    ASSERT_NE(setupMenu, nullptr);
    std::vector<std::string> names;
    for (QAction* a : setupMenu->actions()) names.push_back(a->objectName().toStdString());
    names.resize(3);
    EXPECT_EQ(names, (std::vector<std::string>{"CurrencyItem", "FirmInfoItem", "OptionsItem"}));
    auto* help = main.findChild<QMenu*>(QStringLiteral("HelpMenu"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->actions().contains(main.findChild<QAction*>(QStringLiteral("AboutItem"))));
}

}  // namespace
}  // namespace ftf::test
