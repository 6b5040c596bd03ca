/*
 * Loads and saves the process's single settings object. The constructor runs LoadAll, which goes
 * on only when the INI file exists: it reads the INI keys through IniFile, then the registry
 * values through RegistryStore, then creates the data directories. The destructor saves the
 * registry and then the INI file, and only for a loaded object. The kFirmKeys table drives both
 * the reading and the writing of the Firm section through pointers to members. The free helpers
 * hex-encode the FTP account, create directories and list folders in a ".hidden" file.
 */
#include "settings/Setup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/Cp1251.h"
#include "common/Error.h"
#include "common/Prompter.h"
#include "common/SafeFile.h"
#include "settings/AppPaths.h"
#include "settings/IniFile.h"
#include "settings/RegistryStore.h"

namespace ftf {
namespace {

namespace fs = std::filesystem;

// Not owned. SetCurrentSetup sets it, CurrentSetup reads it, and the destructor resets it when it
// points to the object being destroyed.
TftfSetup* g_setup = nullptr;

// The fifteen firm keys in the order of the file's table (also the order they are saved in).
struct FirmKey {
    const char* key;
    // Pointer to member: this->*field reaches the named string of any TftfSetup, so LoadIni and
    // SaveIni share this one table.
    std::string TftfSetup::*field;
};
const FirmKey kFirmKeys[] = {
    {"Name", &TftfSetup::FirmName},         {"Logo", &TftfSetup::FirmLogo},
    {"Address", &TftfSetup::FirmAddress},   {"JustAddress", &TftfSetup::FirmJustAddress},
    {"ZipCode", &TftfSetup::FirmZipCode},   {"Phone1", &TftfSetup::FirmPhone1},
    {"Phone2", &TftfSetup::FirmPhone2},     {"Phone3", &TftfSetup::FirmPhone3},
    {"Fax", &TftfSetup::FirmFax},           {"EMail", &TftfSetup::FirmEMail},
    {"Internet", &TftfSetup::FirmInternet}, {"INN", &TftfSetup::FirmINN},
    {"Account", &TftfSetup::FirmAccount},   {"Director", &TftfSetup::FirmDirector},
    {"BookKeeper", &TftfSetup::FirmBookKeeper},
};

// VAT as the settings hold it: every blank goes ("1 8" is 18), nothing left means 0, and either
// decimal separator is taken. Anything else is an error that stops loading: a VAT rate guessed
// from a damaged file would go unnoticed into every new order.
float ParseNdsTax(const std::string& raw, const std::string& fileName) {
    std::string text;
    for (char c : raw)
        if (c != ' ') text += c;
    // A key that is present but blank, say "  ", gives 0 here; the default "18" applies only when
    // the key is missing altogether.
    if (text.empty()) text = "0";
    // ParseIniReal yields nullopt for text it cannot read. For example, " 1 8,5" reaches it as
    // "18,5" and gives 18.5.
    std::optional<float> v = ParseIniReal(text);
    if (!v)
        throw FtfError("«" + raw + "» не является числом (ставка НДС, раздел Tax, ключ NDSTax, файл " +
                       fileName + ")");
    return *v;
}

}  // namespace

// If LoadAll throws, the object is never constructed, so no destructor runs and nothing is saved.
TftfSetup::TftfSetup() { LoadAll(); }

TftfSetup::~TftfSetup() {
    // Cleared before the Loaded test, so even an unloaded object leaves no dangling global.
    if (g_setup == this) g_setup = nullptr;
    // An unloaded object saves nothing, so SaveIni never creates an INI file that was not there
    // when loading.
    if (!Loaded) return;
    try {
        // Registry first. Each save shows its own error and returns false rather than throwing, so
        // a failed registry write does not stop the INI save.
        SaveRegistry();
        SaveIni();
    } catch (const std::exception& e) {
        // Both report their own errors; this only keeps an unexpected one out of a destructor.
        ShowError(e.what());
    }
}

bool TftfSetup::LoadAll() {
    // Reset first: a reload that throws or finds no file leaves Loaded false, and the destructor
    // then does not save half-loaded values.
    Loaded = false;
    const AppPathsRecord& paths = AppPaths();
    std::error_code ec;
    // The error_code keeps exists from throwing; an error there counts as a missing file. The
    // registry is not read in that case either.
    if (paths.IniFileName.empty() || !fs::exists(paths.IniFileName, ec)) return false;
    LoadIni();
    LoadRegistry();
    // Pointers rather than copies: the pointer comparison below finds RecycledDir even when
    // another path has the same text.
    const std::string* dirs[] = {&paths.ServerDir,  &paths.OrdersDir,    &paths.RecycledDir,
                                 &paths.ArchiveDir, &paths.SelectionDir, &paths.ReportDir,
                                 &paths.ExportDir};
    for (const std::string* dir : dirs) {
        if (dir->empty()) continue;
        // CreateDataDirectory throws on failure, which stops loading before Loaded becomes true.
        bool created = CreateDataDirectory(*dir);
        // Only a newly created RecycledDir is marked. MarkFolderHidden's false result is ignored,
        // since a visible folder does not block loading.
        if (created && dir == &paths.RecycledDir) MarkFolderHidden(*dir);
    }
    Loaded = true;
    return Loaded;
}

void TftfSetup::LoadIni() {
    BusyCursor busy;
    IniFile ini(AppPaths().IniFileName);
    // Any read failure stops loading with the IniFile's own message.
    if (!ini.Load()) throw FtfError(ini.ErrorString());

    for (const FirmKey& k : kFirmKeys) this->*k.field = ini.ReadString("Firm", k.key, "");

    CurCurrency = ini.ReadInteger("Money", "CurCurrency", 0);

    NDSTax = ParseNdsTax(ini.ReadString("Tax", "NDSTax", "18"), ini.FileName());
    TotalNDS = ini.ReadBool("Tax", "TotalNDS", true);
    ShowIncludingNDS = ini.ReadBool("Tax", "ShowIncludingNDS", true);
    PriceGrpNo = ini.ReadInteger("Tax", "PriceGrpNo", 0);
    // Snapshot for SaveIni, which writes PriceGrpNo back only when it differs from this value.
    loadedPriceGrpNo_ = PriceGrpNo;

    // Cleared first, so a second load still leaves exactly ten names.
    PriceGroupNames.clear();
    for (int n = 1; n <= 10; ++n) {
        char def[32];
        // The default carries the group number, so group 3 gets a default ending in "#3".
        std::snprintf(def, sizeof def, "?????? #%d", n);
        PriceGroupNames.push_back(ini.ReadString("PriceGroupNames", std::to_string(n), def));
    }

    DefProfSys = ini.ReadString("Defaults", "DefProfSys", "");
    DefFurnSys = ini.ReadString("Defaults", "DefFurnSys", "");
    DefFurnSysGroup = ini.ReadInteger("Defaults", "DefFurnSysGroup", 0);
    DefInnerProfColor = ini.ReadString("Defaults", "DefInnerProfColor", "");
    DefOuterProfColor = ini.ReadString("Defaults", "DefOuterProfColor", "");
    DefFurnColor = ini.ReadString("Defaults", "DefFurnColor", "");
    DefHandle = ini.ReadString("Defaults", "DefHandle", "");
    DefMaterial = ini.ReadInteger("Defaults", "DefMaterial", 1);
    DefFalzType = ini.ReadInteger("Defaults", "DefFalzType", 0);
    DefDornType = ini.ReadInteger("Defaults", "DefDornType", 0);
    DefStulpFalzType = ini.ReadInteger("Defaults", "DefStulpFalzType", 0);
    DefFlugelType = ini.ReadInteger("Defaults", "DefFlugelType", 0);
    DefProfWidth = ini.ReadFloat("Defaults", "DefProfWidth", 0);
    DefProfThickness = ini.ReadFloat("Defaults", "DefProfThickness", 0);
    UserDefineHeight = ini.ReadBool("Defaults", "UserDefineHeight", true);

    ReportLogo = ini.ReadString("Report", "Logo", "");

    ftpHost = ini.ReadString("FTP", "ftpHost", "");
    ftpPort = ini.ReadInteger("FTP", "ftpPort", 21);
    // Plain text in memory from here on; SaveIni encodes it again.
    ftpUserName = DecodeSetupHex(ini.ReadString("FTP", "ftpUserName", ""));
    // Decoded like the user name, but SaveIni never writes it back.
    ftpPassword = DecodeSetupHex(ini.ReadString("FTP", "ftpPassword", ""));
    ftpDir = ini.ReadString("FTP", "ftpDir", "");
    ftpUpload = ini.ReadBool("FTP", "ftpUpload", false);
}

bool TftfSetup::LoadRegistry() {
    BusyCursor busy;
    // Defaults first: a value that cannot be read keeps its default rather than a zero that
    // would, say, switch every option off.
    DovuruzadMainWinState = 0;
    DovuruzadOrderWinState = 0;
    DovuruzadDesignWinState = 0;
    DovuruzadDesignFormW = 640;
    DovuruzadDesignFormH = 480;
    // Chained assignment: all five options start true.
    AlertIfNotFull = AutoReg = AutoOpenReg = MoveToRecycled = AutoLoadCurrency = true;

    // Only the first message is kept, so a run of failures ends in one dialog.
    std::string firstError;
    try {
        RegistryStore& reg = CurrentRegistry();
        // If CreateKey or CurrentRegistry throws, the outer catch records it and every value keeps
        // its default.
        reg.CreateKey(kSetupRegistryKey);
        // Each value on its own, so that one value of the wrong type spoils only itself.
        auto readInt = [&](const char* name, auto& field) {
            try {
                // A missing value gives nullopt and leaves the field, and so its default,
                // untouched.
                if (std::optional<std::int32_t> v = reg.ReadInteger(kSetupRegistryKey, name))
                    field = static_cast<std::remove_reference_t<decltype(field)>>(*v);
            } catch (const std::exception& e) {
                if (firstError.empty()) firstError = e.what();
            }
        };
        auto readBool = [&](const char* name, bool& field) {
            // Seeded from the field: with AutoReg true and no stored value, v stays 1 and AutoReg
            // stays true; a stored 0 makes it false.
            std::int32_t v = field ? 1 : 0;
            readInt(name, v);
            // Any non-zero stored integer reads as true.
            field = v != 0;
        };
        readInt("DovuruzadMainWinState", DovuruzadMainWinState);
        readInt("DovuruzadOrderWinState", DovuruzadOrderWinState);
        readInt("DovuruzadDesignWinState", DovuruzadDesignWinState);
        readInt("DovuruzadDesignFormW", DovuruzadDesignFormW);
        readInt("DovuruzadDesignFormH", DovuruzadDesignFormH);
        readBool("AlertIfNotFull", AlertIfNotFull);
        readBool("AutoReg", AutoReg);
        readBool("AutoOpenReg", AutoOpenReg);
        readBool("MoveToRecycled", MoveToRecycled);
        readBool("AutoLoadCurrency", AutoLoadCurrency);
    } catch (const std::exception& e) {
        if (firstError.empty()) firstError = e.what();
    }
    if (firstError.empty()) return true;
    ShowError("Ошибка чтения из системного реестра!\r\n(" + firstError + ")");
    return false;
}

bool TftfSetup::SaveRegistry() {
    BusyCursor busy;
    try {
        RegistryStore& reg = CurrentRegistry();
        // Created before writing, so the ten writes have a key to go to. The first exception skips
        // the remaining writes and the Flush.
        reg.CreateKey(kSetupRegistryKey);
        reg.WriteInteger(kSetupRegistryKey, "DovuruzadMainWinState", DovuruzadMainWinState);
        reg.WriteInteger(kSetupRegistryKey, "DovuruzadOrderWinState", DovuruzadOrderWinState);
        reg.WriteInteger(kSetupRegistryKey, "DovuruzadDesignWinState", DovuruzadDesignWinState);
        reg.WriteInteger(kSetupRegistryKey, "DovuruzadDesignFormW", DovuruzadDesignFormW);
        reg.WriteInteger(kSetupRegistryKey, "DovuruzadDesignFormH", DovuruzadDesignFormH);
        reg.WriteInteger(kSetupRegistryKey, "AlertIfNotFull", AlertIfNotFull ? 1 : 0);
        reg.WriteInteger(kSetupRegistryKey, "AutoReg", AutoReg ? 1 : 0);
        reg.WriteInteger(kSetupRegistryKey, "AutoOpenReg", AutoOpenReg ? 1 : 0);
        reg.WriteInteger(kSetupRegistryKey, "MoveToRecycled", MoveToRecycled ? 1 : 0);
        reg.WriteInteger(kSetupRegistryKey, "AutoLoadCurrency", AutoLoadCurrency ? 1 : 0);
        // Flush comes last, after all ten values have been written.
        reg.Flush();
    } catch (const std::exception& e) {
        ShowError(std::string("Ошибка записи в системный реестр!\r\n(") + e.what() + ")");
        return false;
    }
    return true;
}

bool TftfSetup::SaveIni() {
    BusyCursor busy;
    IniFile ini(AppPaths().IniFileName);
    std::vector<std::string> errors;
    // Every key on its own: a value the file cannot hold must not cost the others.
    auto guard = [&](auto&& write) {
        try {
            write();
        } catch (const std::exception& e) {
            std::string text = e.what();
            for (const std::string& seen : errors)
                if (seen == text) return;
            errors.push_back(text);
        }
    };
    auto str = [&](const char* section, const char* key, const std::string& v) {
        // The value is passed by reference into the inner lambda, which runs at once inside guard.
        guard([&] { ini.WriteString(section, key, v); });
    };
    auto num = [&](const char* section, const char* key, std::int32_t v) {
        guard([&] { ini.WriteInteger(section, key, v); });
    };
    auto real = [&](const char* section, const char* key, float v) {
        guard([&] { ini.WriteFloat(section, key, v); });
    };

    str("Defaults", "DefProfSys", DefProfSys);
    str("Defaults", "DefInnerProfColor", DefInnerProfColor);
    str("Defaults", "DefOuterProfColor", DefOuterProfColor);
    str("Defaults", "DefFurnSys", DefFurnSys);
    str("Defaults", "DefFurnColor", DefFurnColor);
    str("Defaults", "DefHandle", DefHandle);
    num("Defaults", "DefMaterial", DefMaterial);
    num("Defaults", "DefFalzType", DefFalzType);
    num("Defaults", "DefStulpFalzType", DefStulpFalzType);
    num("Defaults", "DefFlugelType", DefFlugelType);
    num("Defaults", "DefDornType", DefDornType);
    real("Defaults", "DefProfWidth", DefProfWidth);
    real("Defaults", "DefProfThickness", DefProfThickness);
    num("Money", "CurCurrency", CurCurrency);
    // Written through WriteFloat, whatever separator the file had before.
    real("Tax", "NDSTax", NDSTax);
    // The order dialog makes the edited price group the new default; keep that choice, but leave
    // the key alone when nothing changed it.
    if (PriceGrpNo != loadedPriceGrpNo_) num("Tax", "PriceGrpNo", PriceGrpNo);
    // Same table and order as in LoadIni.
    for (const FirmKey& k : kFirmKeys) str("Firm", k.key, this->*k.field);
    str("FTP", "ftpHost", ftpHost);
    num("FTP", "ftpPort", ftpPort);
    // EncodeSetupHex can throw for a character Windows-1251 lacks; inside guard that loses only
    // this key.
    guard([&] { ini.WriteString("FTP", "ftpUserName", EncodeSetupHex(ftpUserName)); });
    // The password is never written here: every user of the catalogue folder reads this file.
    // A user's own password lives in the user's registry store; a value an older version left
    // here stays as it is and is still read as the fallback.
    str("FTP", "ftpDir", ftpDir);
    // WriteBool is called directly here; there is no bool helper like str, num or real.
    guard([&] { ini.WriteBool("FTP", "ftpUpload", ftpUpload); });

    if (errors.empty()) {
        // Updated only after a save with no errors, so a value that failed to save is tried again
        // next time.
        loadedPriceGrpNo_ = PriceGrpNo;
        return true;
    }
    std::string text;
    // Messages joined by CR LF, one per line, in the order they first occurred.
    for (const std::string& e : errors) text += (text.empty() ? "" : "\r\n") + e;
    ShowError("Ошибка записи файла настроек!\r\n(" + text + ")");
    return false;
}

std::string TftfSetup::FirmPhones() const {
    std::string out;
    // Fixed order: Phone1, Phone2, Phone3, then Fax.
    for (const std::string* phone : {&FirmPhone1, &FirmPhone2, &FirmPhone3, &FirmFax}) {
        if (phone->empty()) continue;
        // The first number gets the zip code and a blank, later ones a comma. Zip "495" with
        // phones "111", "", "333" and fax "444" gives "495 111,333,444"; an empty zip still leaves
        // the leading blank.
        out += out.empty() ? FirmZipCode + " " : ",";
        out += *phone;
    }
    return out;
}

void TftfSetup::SetActiveCurrency(const TftfCurrencyList* list, std::int32_t currencyId, float ndsTax) {
    // All three are set together; callers clear with nullptr, 0 and 0.
    ActiveCurrencyList = list;
    ActiveCurrencyID = currencyId;
    ActiveNDSTax = ndsTax;
}

TftfSetup* CurrentSetup() { return g_setup; }
void SetCurrentSetup(TftfSetup* setup) { g_setup = setup; }

std::string EncodeSetupHex(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Each Windows-1251 byte becomes its high nibble then its low nibble as hex digits: byte 0x4A
    // gives "4a".
    for (char ch : ToCp1251(text).bytes) {
        unsigned char c = static_cast<unsigned char>(ch);
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string DecodeSetupHex(const std::string& hex) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return 0;
    };
    std::string bytes;
    // i + 1 < size stops before a lone last character: "4a5" gives one byte.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(digit(hex[i]) * 16 + digit(hex[i + 1]));
    // The decoded bytes are taken as Windows-1251 and converted back by FromCp1251.
    return FromCp1251(bytes);
}

bool CreateDataDirectory(const std::string& path) {
    std::error_code ec;
    // An existing directory gives false without any write. An is_directory error counts as "not a
    // directory", so creation is still tried.
    if (fs::is_directory(path, ec)) return false;
    // create_directories also returns false without error when the path appeared meanwhile, so
    // only ec decides failure.
    bool created = fs::create_directories(path, ec);
    if (ec) throw FtfError("Не удалось создать папку " + path + "\r\n(" + ec.message() + ")");
    return created;
}

bool MarkFolderHidden(const std::string& path) {
    fs::path dir = fs::path(path);
    // "a/b/" has an empty filename, so its parent path "a/b" is used, and the name becomes "b".
    if (!dir.has_filename()) dir = dir.parent_path();  // "a/b/" names b
    std::string name = dir.filename().string();
    // The list lives beside the folder, in its parent, one name per line.
    fs::path list = dir.parent_path() / ".hidden";
    std::string content;
    {
        // A missing or unreadable list leaves content empty, and the name is then written as the
        // first line.
        std::ifstream in(list, std::ios::binary);
        if (in) {
            std::ostringstream buf;
            buf << in.rdbuf();
            content = buf.str();
        }
    }
    std::istringstream lines(content);
    for (std::string line; std::getline(lines, line);) {
        // Lines ending in CR LF match too.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Already listed: nothing is written.
        if (line == name) return true;
    }
    // Without the newline, the new name would be glued onto the last line.
    if (!content.empty() && content.back() != '\n') content += '\n';
    content += name + "\n";
    try {
        // WriteFileSafely reports failure as FtfError, caught below.
        WriteFileSafely(list.string(), content);
    } catch (const FtfError&) {
        return false;  // a folder that is merely shown is no reason to stop
    }
    return true;
}

}  // namespace ftf
