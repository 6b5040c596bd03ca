// The export and FTP set-up dialogs offscreen: typing follows the model's rules (the file name
// follows the firm code and the number), and a refused FTP port keeps the dialog open.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "UiFixture.h"
#include "catalogue/Tdm.h"
#include "common/ScriptedPrompter.h"
#include "documents/Order.h"
#include "settings/RegistryStore.h"
#include "settings/Setup.h"
#include "ui/ExportDlg.h"

namespace ftf::test {
namespace {

// Each test builds its dialog over a fresh TDM, setup, order and in-memory registry store. The
// scripted prompter installed by scope records error boxes instead of showing them.
class ExportDlgTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
    // Looks a line edit up by object name and gives null when no child has that name, so the names
    // used below must match the dialog's widgets.
    QLineEdit* Edit(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); }

    TDM dm;
    TftfSetup setup;
    TftfOrder order;
    // The dialogs write to this store, and the test reads the stored values back from it.
    std::unique_ptr<RegistryStore> store = NewMemoryRegistry();
    ScriptedPrompter prompter;
    ScopedPrompter scope{prompter};
};

TEST_F(ExportDlgTest, FileNameFollowsTypedCodeAndNumber) {
    // The Vorne export takes the order as its only source. The directory given here is the prefix
    // of every expected file name.
    ExportDialogModel model(dm, ExportKind::Vorne, ExportSource{&order, nullptr}, setup, "/srv/Export", *store);
    ui::TFMExportDlg dlg(model);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Экспорт \"Ворне Бела\""));
    // This export dialog has no FTP upload check box.
    EXPECT_EQ(dlg.findChild<QCheckBox*>(QStringLiteral("UploadFTPCheck")), nullptr);
    QLineEdit* number = Edit(dlg, "OrderNoEdit");
    number->selectAll();
    // Five digits are typed, but only four are kept, so the file name at once ends in 1234.
    QTest::keyClicks(number, QStringLiteral("12345"));  // four digits at most
    EXPECT_EQ(Edit(dlg, "FileNameEdit")->text(), QStringLiteral("/srv/Export/Z00001234.txt"));
    Edit(dlg, "FirmIDEdit")->clear();
    // Replacing the firm code with AB rewrites the name to Z, AB, 1234. Both the model and the
    // edit show it, so typing reaches the model and the model's name comes back to the edit.
    QTest::keyClicks(Edit(dlg, "FirmIDEdit"), QStringLiteral("AB"));
    EXPECT_EQ(model.FileName(), "/srv/Export/ZAB1234.txt");
    EXPECT_EQ(Edit(dlg, "FileNameEdit")->text(), QStringLiteral("/srv/Export/ZAB1234.txt"));
}

TEST_F(ExportDlgTest, FtpSetupRefusesABadPortAndKeepsThePasswordOutOfTheSettings) {
    setup.ftpPort = 21;
    FtpSetupModel model(setup, *store);
    ui::TFTPSetupDlg dlg(model);
    EXPECT_EQ(Edit(dlg, "PasswordEdit")->echoMode(), QLineEdit::Password);
    Edit(dlg, "HostEdit")->setText(QStringLiteral("ftp.example.ru"));
    // 70000 is above the largest port, 65535, so accept refuses it. The result stays Rejected, one
    // error is reported, and not even the host typed before is written to setup.
    Edit(dlg, "PortEdit")->setText(QStringLiteral("70000"));
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(prompter.Texts(PromptCall::Kind::Error).size(), 1u);
    EXPECT_EQ(setup.ftpHost, "");

    // With a valid port the second accept succeeds and the port lands in setup. The password goes
    // to the store as the user's FTP password, and setup's copy stays empty.
    Edit(dlg, "PortEdit")->setText(QStringLiteral("2121"));
    Edit(dlg, "PasswordEdit")->setText(QStringLiteral("секрет"));
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(setup.ftpPort, 2121);
    EXPECT_EQ(setup.ftpPassword, "");
    EXPECT_EQ(UserFtpPassword(*store), "секрет");
}

}  // namespace
}  // namespace ftf::test
