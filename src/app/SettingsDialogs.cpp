/*
 * These are the models behind the firm-requisites and options dialogs. Each copies settings
 * members into a local array through a table of member pointers, lets the front end edit that
 * copy, and copies it back on OK. RunFirmDialog and RunOptionsDialog build the model and call the
 * dialog callback. They apply and persist only after the callback returns true, so a cancel leaves
 * the settings untouched. The export-menu choice is held outside the settings object and is
 * written only when it differs from the current one.
 */
#include "app/SettingsDialogs.h"

#include <filesystem>

#include "app/DialogInput.h"
#include "app/ExportModels.h"
#include "common/Helpers.h"
#include "common/Prompter.h"
#include "documents/Order.h"
#include "documents/Selection.h"
#include "settings/Setup.h"

namespace ftf {

// The position of each entry is its index in values_; kFirmLogoField must keep naming the logo
// entry (index 14 here), so inserting a field before it means changing that constant too.
const std::array<FirmField, 15> kFirmFields = {{
    {"NameEdit", "Наименование (*)", &TftfSetup::FirmName},
    {"AddressEdit", "Адрес", &TftfSetup::FirmAddress},
    {"JustAddressEdit", "Юридический адрес", &TftfSetup::FirmJustAddress},
    {"ZipCodeEdit", "Код города", &TftfSetup::FirmZipCode},
    {"Phone1Edit", "Телефон (*)", &TftfSetup::FirmPhone1},
    {"Phone2Edit", "Телефон (*)", &TftfSetup::FirmPhone2},
    {"Phone3Edit", "Телефон (*)", &TftfSetup::FirmPhone3},
    {"FaxEdit", "Факс", &TftfSetup::FirmFax},
    {"EMailEdit", "E-Mail (*)", &TftfSetup::FirmEMail},
    {"InternetEdit", "Internet", &TftfSetup::FirmInternet},
    {"INNEdit", "ИНН", &TftfSetup::FirmINN},
    {"AccountEdit", "Счет", &TftfSetup::FirmAccount},
    {"DirectorEdit", "Директор", &TftfSetup::FirmDirector},
    {"BookKeeperEdit", "Гл. бухгалтер", &TftfSetup::FirmBookKeeper},
    {"LogoEdit", "Логотип", &TftfSetup::FirmLogo},
}};

FirmInfoModel::FirmInfoModel(const TftfSetup& setup) {
    // values_[i] always pairs with kFirmFields[i], so the loop simply reads each member of setup
    // through its pointer.
    for (std::size_t i = 0; i < kFirmFields.size(); ++i) values_[i] = setup.*kFirmFields[i].member;
}

// The code-page check runs before the store, so a refused text leaves the previous value in place.
bool FirmInfoModel::SetText(std::size_t field, std::string_view text) {
    if (!FitsCodePageOrWarn(text)) return false;
    // at() makes a field index outside the 15 entries throw std::out_of_range instead of writing
    // past the array.
    values_.at(field) = std::string(text);
    return true;
}

std::string FirmInfoModel::LogoPreviewFile() const {
    const std::string& logo = values_[kFirmLogoField];
    std::error_code ec;
    // The error_code overload makes a path that cannot be examined count as no file, giving an
    // empty preview rather than an exception.
    return !logo.empty() && std::filesystem::is_regular_file(logo, ec) ? logo : std::string();
}

bool FirmInfoModel::ChooseLogo() {
    // With a logo already set, the dialog opens in that file's folder with its name preset; with
    // none, both stay unset.
    FileDialogRequest r;
    r.title = "Логотип";
    r.filter = kFirmLogoFilter;
    const std::string& logo = values_[kFirmLogoField];
    if (!logo.empty()) {
        const std::filesystem::path p(logo);
        r.initialDir = p.parent_path().string();
        r.fileName = p.filename().string();
    }
    const std::vector<std::string> chosen = CurrentPrompter().OpenFiles(r);
    // Only the first chosen file is taken, and it still passes SetText's code-page check, so a
    // file name that fails it returns false and leaves the logo unchanged.
    return !chosen.empty() && SetText(kFirmLogoField, chosen.front());
}

void FirmInfoModel::ApplyTo(TftfSetup& setup) const {
    for (std::size_t i = 0; i < kFirmFields.size(); ++i) setup.*kFirmFields[i].member = values_[i];
}

// Same pattern as the firm fields: each OptionsModel value is indexed like this table, and the
// group only says where the check box is placed.
const std::array<OptionField, 5> kOptionFields = {{
    {"AlertIfNotFullCheck", "Общие", "Выдавать сообщение при расчете неполного заказа", &TftfSetup::AlertIfNotFull},
    {"AutoLoadCurrencyCheck", "Общие", "Автозагрузка курсов валют", &TftfSetup::AutoLoadCurrency},
    {"AutoRegCheck", "Реестр и файлы заказов", "Авторегистрация и обновление при сохранении заказа", &TftfSetup::AutoReg},
    {"AutoOpenRegCheck", "Реестр и файлы заказов", "Автоматическая загрузка реестра при загрузке", &TftfSetup::AutoOpenReg},
    {"MoveToRecycledCheck", "Реестр и файлы заказов", "Перемещать удаленные из реестра заказы в мусорку",
     &TftfSetup::MoveToRecycled},
}};

OptionsModel::OptionsModel(const TftfSetup& setup) {
    for (std::size_t i = 0; i < kOptionFields.size(); ++i) values_[i] = setup.*kOptionFields[i].member;
    // Read from its own per-user state, not from setup, which is why ApplyTo does not touch it.
    ShowExportMenu = ExportMenuShown();
}

void OptionsModel::ApplyTo(TftfSetup& setup) const {
    for (std::size_t i = 0; i < kOptionFields.size(); ++i) setup.*kOptionFields[i].member = values_[i];
}

bool RunFirmDialog(TftfSetup& setup, const FirmInfoDialog& dialog) {
    // A missing front end counts as a cancel.
    if (!dialog) return false;
    FirmInfoModel model(setup);
    if (!dialog(model)) return false;
    model.ApplyTo(setup);
    // A settings object without its INI file saves nothing, now as at the end of the run.
    if (setup.Loaded) setup.SaveIni();
    return true;
}

bool RunOptionsDialog(TftfSetup& setup, const OptionsDialog& dialog) {
    if (!dialog) return false;
    OptionsModel model(setup);
    if (!dialog(model)) return false;
    model.ApplyTo(setup);
    // The options persist to the per-user registry, not the INI file, and only for settings that
    // were loaded.
    if (setup.Loaded) setup.SaveRegistry();
    // The setter is called only on a real change, so an unchanged choice is not written again.
    if (model.ShowExportMenu != ExportMenuShown()) SetExportMenuShown(model.ShowExportMenu);
    return true;
}

std::vector<std::pair<std::string, std::string>> AboutRows() {
    return {
        {"Версия", "3.81"},
        {"Сборка", ProgramVersion()},
        {"Редакция", "Русская"},
        {"Версия *.ftf", std::string(kOrderVersion)},
        {"Версия *.fsf", std::string(kSelectionVersion)},
        {"Модификация", "3.81.5.400"},
    };
}

std::vector<std::string> AboutContacts() {
    return {"Fentorn: модуль технолога оконного производства", "Подбор и расчет фурнитуры, реестр заказов, выборки"};
}

}  // namespace ftf
