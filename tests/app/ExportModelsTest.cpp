// The export command of the order window and the widget-free models of the export and FTP
// set-up dialogs: questions before the dialog, the file name following the firm code and the
// number, the parameters stored after the write, and the FTP password kept per user.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "OrderWindowFixture.h"
#include "app/ExportModels.h"
#include "settings/RegistryStore.h"

namespace fs = std::filesystem;

namespace ftf::test {
namespace {

class ScriptedExportUi final : public ExportUi {
public:
    std::function<bool(ExportDialogModel&)> dialog = [](ExportDialogModel&) { return true; };
    int shown = 0;
    std::vector<std::string> viewed;
    bool ShowExportDialog(ExportDialogModel& model) override {
        ++shown;
        return dialog(model);
    }
    void OpenInViewer(const std::string& file) override { viewed.push_back(file); }
};

class ExportCommand : public OrderWindowTest {
protected:
    void SetUp() override {
        OrderWindowTest::SetUp();
        AppPaths().ExportDir = exportDir;
        SetCurrentRegistry(store.get());
        setup->FirmName = "ООО «Окна»";
        setup->FirmINN = "6670412958";
        const std::string file =
            WriteOrder(orders / "501.ffo370", "501", {{"VF-KP-WH", "VF-NZ-10"}, {"VF-RK-SI"}}, Priced());
        window = Window();
        ASSERT_TRUE(window->OpenOrderFile(file));
    }
    // The positions' material lines, priced in the order's currency.
    std::function<void(TftfOrder&)> Priced() {
        return [this](TftfOrder& o) {
            setup->SetActiveCurrency(&o.CurrencyRates, o.CurrencyId, 20);
            for (int i = 0; i < o.Count(); ++i) o.Positions(i).Sash1->BuildMaterials();
            setup->SetActiveCurrency(nullptr, 0, 0);
        };
    }
    void TearDown() override {
        SetCurrentRegistry(nullptr);
        OrderWindowTest::TearDown();
    }

    std::string exportDir = (root.Path() / "Export").string();
    std::unique_ptr<RegistryStore> store = NewMemoryRegistry();
    std::unique_ptr<OrderController> window;
    ScriptedExportUi ui;
};

TEST_F(ExportCommand, ConfirmedExportWritesTheFileAndStoresTheParameters) {
    prompter.AnswerOk(true);  // "Экспортировать данные в формат "ТБМ Навигатор"?"
    ui.dialog = [](ExportDialogModel& m) {
        // First use: the defaults of the dialog.
        EXPECT_EQ(m.Caption(), "Экспорт \"ТБМ Навигатор\"");
        EXPECT_EQ(m.FirmId(), "0000");
        EXPECT_EQ(m.FirmName(), "ООО «Окна»");
        EXPECT_EQ(m.NumberText(), "1");
        EXPECT_EQ(m.Name(), "501");
        m.SetFirmId("77");
        m.SetNumberText("3");
        return true;
    };
    EXPECT_TRUE(window->Export(ExportKind::Tbm, ui));
    EXPECT_EQ(prompter.Texts(PromptCall::Kind::OkCancel),
              std::vector<std::string>{"Экспортировать данные в формат \"ТБМ Навигатор\"?"});
    std::ifstream written(exportDir + "/Z770003.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(written)), {});
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 14);  // 8 header lines, 3 items, 3 closing
    EXPECT_EQ(store->ReadInteger(ExportRegistryKey(ExportKind::Tbm), "OrderNo"), 3);
    EXPECT_EQ(store->ReadString(ExportRegistryKey(ExportKind::Tbm), "FirmID"), "77");

    // The next export offers the stored code and the next number.
    ExportDialogModel next(dm, ExportKind::Tbm, ExportSource{&window->Order(), nullptr}, *setup, exportDir, *store);
    EXPECT_EQ(next.FirmId(), "77");
    EXPECT_EQ(next.NumberText(), "4");
    EXPECT_EQ(next.FileName(), exportDir + "/Z770004.txt");
    EXPECT_TRUE(ui.viewed.empty());  // only the XML export offers the file for viewing
}

TEST_F(ExportCommand, NothingWithoutTickedPositionsOrConsent) {
    prompter.AnswerOk(false);
    EXPECT_FALSE(window->Export(ExportKind::Vorne, ui));
    EXPECT_EQ(ui.shown, 0);

    // Some positions not ticked: the partial-calculation question when the option asks for it.
    window->Order().Positions(1).Checked = false;
    setup->AlertIfNotFull = true;
    prompter.AnswerOk(true);
    prompter.AnswerOk(false);
    EXPECT_FALSE(window->Export(ExportKind::Vorne, ui));
    EXPECT_EQ(prompter.Texts(PromptCall::Kind::OkCancel).back(),
              "Заказ включен в расчет не полностью!\r\nПродолжать работу с выборкой?");
    EXPECT_EQ(ui.shown, 0);

    for (int i = 0; i < window->Order().Count(); ++i) window->Order().Positions(i).Checked = false;
    prompter.ClearCalls();
    EXPECT_FALSE(window->Export(ExportKind::Vorne, ui));
    EXPECT_TRUE(prompter.Calls().empty());
}

TEST_F(ExportCommand, CancelledDialogAndFailedWriteKeepTheNumber) {
    prompter.AnswerOk(true);
    ui.dialog = [](ExportDialogModel&) { return false; };
    EXPECT_FALSE(window->Export(ExportKind::Tbm, ui));

    prompter.AnswerOk(true);
    ui.dialog = [](ExportDialogModel& m) {
        m.SetFirmId("../x");  // refused: it would name a file outside the export folder
        return true;
    };
    EXPECT_TRUE(window->Export(ExportKind::Tbm, ui));
    ASSERT_EQ(prompter.Texts(PromptCall::Kind::Error).size(), 1u);
    EXPECT_FALSE(store->ValueExists(ExportRegistryKey(ExportKind::Tbm), "OrderNo"));
    EXPECT_FALSE(fs::exists(exportDir));
}

TEST_F(ExportCommand, XmlOffersTheFileForViewing) {
    prompter.AnswerOk(true);
    prompter.AnswerButton(1);  // "Открыть"
    ui.dialog = [](ExportDialogModel& m) {
        EXPECT_EQ(m.FirmId(), "6670412958");  // the firm's INN on first use
        EXPECT_STREQ(m.NameLabel(), "Список заказов");
        EXPECT_FALSE(m.Upload());
        return true;
    };
    EXPECT_TRUE(window->Export(ExportKind::Xml, ui));
    EXPECT_EQ(ui.viewed, std::vector<std::string>{exportDir + "/Z66704129580001.xml"});
    EXPECT_EQ(prompter.Texts(PromptCall::Kind::TwoButtons),
              std::vector<std::string>{"Откыть файл экспорта для просмотра?"});
}

// Only a file written whole in this run is uploaded: a declined overwrite uploads nothing, even
// with the upload box on (the server here is unreachable: an attempt would be reported).
TEST_F(ExportCommand, DeclinedOverwriteIsNotUploaded) {
    setup->ftpHost = "127.0.0.1";
    setup->ftpPort = 1;
    fs::create_directories(exportDir);
    const std::string taken = exportDir + "/Z66704129580001.xml";
    std::ofstream(taken) << "older request";
    prompter.AnswerOk(true);   // the format
    prompter.AnswerOk(false);  // "Файл [...] уже существует!\r\nПереписать?"
    ui.dialog = [](ExportDialogModel& m) {
        m.SetUpload(true);
        return true;
    };
    EXPECT_TRUE(window->Export(ExportKind::Xml, ui));
    EXPECT_EQ(prompter.Texts(PromptCall::Kind::OkCancel).back(), "Файл [" + taken + "] уже существует!\r\nПереписать?");
    EXPECT_TRUE(prompter.Texts(PromptCall::Kind::Error).empty());
    EXPECT_TRUE(prompter.Texts(PromptCall::Kind::TwoButtons).empty());
    std::ifstream in(taken);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "older request");
    EXPECT_FALSE(store->ValueExists(ExportRegistryKey(ExportKind::Xml), "OrderNo"));

    // Allowed, the file is replaced and the upload is tried (and its failure reported).
    prompter.AnswerOk(true);
    prompter.AnswerOk(true);
    prompter.AnswerButton(2);  // "Не открывать"
    EXPECT_TRUE(window->Export(ExportKind::Xml, ui));
    ASSERT_EQ(prompter.Texts(PromptCall::Kind::Error).size(), 1u);
    EXPECT_EQ(prompter.Texts(PromptCall::Kind::Error)[0].rfind("Неудачная попытка отправки файла на сервер. ", 0), 0u);
    EXPECT_TRUE(ui.viewed.empty());
    EXPECT_EQ(store->ReadInteger(ExportRegistryKey(ExportKind::Xml), "OrderNo"), 1);
}

TEST_F(ExportCommand, VorneSortsByArticleTbmKeepsTheBuildingOrder) {
    auto other = Window();
    ASSERT_TRUE(other->OpenOrderFile(WriteOrder(orders / "502.ffo370", "502", {{"VF-RK-SI", "VF-KP-WH"}}, Priced())));
    auto ids = [&](ExportKind kind) {
        std::vector<std::string> out;
        for (const auto& m : CollectExportMaterials(kind, ExportSource{&other->Order(), nullptr}))
            out.push_back(m->ArticleId);
        return out;
    };
    EXPECT_EQ(ids(ExportKind::Tbm), (std::vector<std::string>{"VF-RK-SI", "VF-KP-WH"}));
    EXPECT_EQ(ids(ExportKind::Vorne), (std::vector<std::string>{"VF-KP-WH", "VF-RK-SI"}));
}

// A stored value of the wrong type is reported and the dialog still opens with what was read.
TEST_F(ExportCommand, UnreadableStoredParameterIsReported) {
    const std::string key = ExportRegistryKey(ExportKind::Vorne);
    store->WriteString(key, "FirmID", "55");
    store->WriteString(key, "OrderNo", "seven");
    ExportDialogModel m(dm, ExportKind::Vorne, ExportSource{&window->Order(), nullptr}, *setup, exportDir, *store);
    ASSERT_EQ(prompter.Texts(PromptCall::Kind::Error).size(), 1u);
    EXPECT_EQ(prompter.Texts(PromptCall::Kind::Error)[0].rfind("Ошибка загрузки параметров из системного реестра!\r\n(", 0), 0u);
    EXPECT_EQ(m.FirmId(), "55");
    EXPECT_EQ(m.NumberText(), "1");
    EXPECT_EQ(m.FirmName(), "ООО «Окна»");
    EXPECT_EQ(m.FileName(), exportDir + "/Z550001.txt");
}

TEST_F(ExportCommand, FileNameFollowsCodeAndNumberUntilTheNextChange) {
    ExportDialogModel m(dm, ExportKind::Vorne, ExportSource{&window->Order(), nullptr}, *setup, exportDir, *store);
    m.SetNumberText("12a345");  // digits only, at most four
    EXPECT_EQ(m.NumberText(), "1234");
    m.SetFileName("/elsewhere/my.txt");
    m.SetFirmName("Другая");
    EXPECT_EQ(m.FileName(), "/elsewhere/my.txt");
    m.SetFirmId("ООО «Б», 7");  // as typed
    EXPECT_EQ(m.FileName(), exportDir + "/ZООО «Б», 71234.txt");
}

TEST_F(ExportCommand, FtpPasswordIsKeptPerUserOnly) {
    setup->ftpHost = "ftp.example.ru";
    setup->ftpPort = 21;
    setup->ftpPassword = "shared";  // an older version's value from the shared file
    FtpSetupModel m(*setup, *store);
    EXPECT_EQ(m.password, "shared");
    EXPECT_TRUE(m.PasswordFromSharedFile());

    m.password = "mine";
    m.SetPortText("2x1");
    ASSERT_EQ(m.Apply(), std::nullopt);
    EXPECT_EQ(setup->ftpPort, 21);
    EXPECT_EQ(UserFtpPassword(*store), "mine");
    EXPECT_EQ(setup->ftpPassword, "shared");  // the shared settings never receive it

    FtpSetupModel again(*setup, *store);
    EXPECT_EQ(again.password, "mine");
    EXPECT_FALSE(again.PasswordFromSharedFile());

    for (const char* port : {"0", "65536", "99999999"}) {
        again.SetPortText(port);
        again.host = "other";
        EXPECT_TRUE(again.Apply().has_value()) << port;
        EXPECT_EQ(setup->ftpHost, "ftp.example.ru");
    }
    again.SetPortText("2121");
    again.user = "a\r\nDELE x";
    EXPECT_TRUE(again.Apply().has_value());
}

}  // namespace
}  // namespace ftf::test
