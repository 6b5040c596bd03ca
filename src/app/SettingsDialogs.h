#pragma once
// The small settings dialogs without their widgets: "Реквизиты фирмы", "Параметры" and
// "О программе". Each model copies what it shows when the dialog opens, takes the user's edits,
// and on OK writes them into the settings object, which then goes to disk at once (the firm's
// requisites into the INI file, the options into the per-user registry), so that a crash later
// in the run loses nothing the user confirmed.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ftf {

class TftfSetup;

// --- "Реквизиты фирмы" --------------------------------------------------------------------------

/// One text field of the firm: its control, its label and its member of the settings.
struct FirmField {
    const char* control;
    const char* label;
    std::string TftfSetup::*member;
};
/// The fields in the dialog's reading order; the logo is the last one.
extern const std::array<FirmField, 15> kFirmFields;
inline constexpr std::size_t kFirmLogoField = 14;

/// The logo's file dialog: bitmap pictures first, then metafile pictures.
inline constexpr const char* kFirmLogoFilter =
    "Точечные рисунки (*.bmp *.png *.jpg *.jpeg)|*.bmp;*.png;*.jpg;*.jpeg|Метафайлы (*.wmf *.emf)|*.wmf;*.emf";

class FirmInfoModel {
public:
    /// The fields as the settings hold them now. Copied once: the dialog never re-reads them,
    /// so what the user typed survives a re-activation (after the logo's file dialog, say).
    explicit FirmInfoModel(const TftfSetup& setup);

    const std::string& Text(std::size_t field) const { return values_.at(field); }
    /// A typed text; refused (false, with a warning) when Windows-1251 cannot hold it, since
    /// the INI file is written in that code page.
    bool SetText(std::size_t field, std::string_view text);
    /// The logo file when it exists, else "" (no preview).
    std::string LogoPreviewFile() const;
    /// The logo's file button: the file dialog, then the chosen name into the logo field. False
    /// when the dialog was cancelled or the name was refused.
    bool ChooseLogo();

    /// OK: every field into the settings (no validation; the "(*)" marks only label fields).
    void ApplyTo(TftfSetup& setup) const;

private:
    std::array<std::string, kFirmFields.size()> values_;
};

// --- "Параметры" --------------------------------------------------------------------------------

struct OptionField {
    const char* control;
    const char* group;  ///< "Общие" or "Реестр и файлы заказов"
    const char* caption;
    bool TftfSetup::*member;
};
extern const std::array<OptionField, 5> kOptionFields;

class OptionsModel {
public:
    explicit OptionsModel(const TftfSetup& setup);
    bool Value(std::size_t field) const { return values_.at(field); }
    void SetValue(std::size_t field, bool on) { values_.at(field) = on; }
    void ApplyTo(TftfSetup& setup) const;

    /// The export commands ("Сервис") in the document windows: a per-user choice of its own,
    /// read when the dialog opens and written on OK; windows opened afterwards follow it.
    bool ShowExportMenu = false;

private:
    std::array<bool, kOptionFields.size()> values_{};
};

// --- Running them -------------------------------------------------------------------------------

/// The front end's part: shows the model, true when closed with OK.
using FirmInfoDialog = std::function<bool(FirmInfoModel&)>;
using OptionsDialog = std::function<bool(OptionsModel&)>;

/// "Реквизиты фирмы...": on OK the fields go into the settings and the INI file is written (when
/// the settings were loaded from one). True on OK.
bool RunFirmDialog(TftfSetup& setup, const FirmInfoDialog& dialog);
/// "&Настройка параметров...": on OK the options go into the settings and the per-user registry
/// is written. True on OK.
bool RunOptionsDialog(TftfSetup& setup, const OptionsDialog& dialog);

// --- "О программе" ------------------------------------------------------------------------------

inline constexpr const char* kAboutProductName = "FENTORN ФУРНИТУРА";

/// The table of the about window: label and value per row, in order.
std::vector<std::pair<std::string, std::string>> AboutRows();
/// The maker's contacts, one line each.
std::vector<std::string> AboutContacts();

}  // namespace ftf
