// The settings dialogs' models: every firm field and option maps to its own member of the
// settings, OK writes them (and the disk at once), Cancel leaves everything, text the INI file's
// code page cannot hold is refused, the logo's preview and file dialog.

#include "app/SettingsDialogs.h"

#include "app/ExportModels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "../common/TempDir.h"
#include "common/Cp1251.h"
#include "common/ScriptedPrompter.h"
#include "settings/AppPaths.h"
#include "settings/IniFile.h"
#include "settings/RegistryStore.h"
#include "settings/Setup.h"

namespace ftf {
namespace {

namespace fs = std::filesystem;
using Kind = PromptCall::Kind;

// A configuration with its INI file in a temporary folder and a registry in memory, so that the
// settings object is a loaded one that saves.
class SettingsDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = AppPaths();
        AppPaths().ClearPaths();
        AppPaths().CatalogDir = (dir_.Path() / "catalog").string();
        AppPaths().ServerDir = (dir_.Path() / "server").string();
        AppPaths().DeriveDirectories();
        fs::create_directories(AppPaths().CatalogDir);
        std::ofstream(AppPaths().IniFileName) << "[Firm]\nName=Old\n";
        SetCurrentRegistry(registry_.get());
        setup_ = std::make_unique<TftfSetup>();
        ASSERT_TRUE(setup_->Loaded);
    }
    void TearDown() override {
        setup_.reset();
        SetCurrentRegistry(nullptr);
        AppPaths() = saved_;
    }
    std::string IniValue(const char* key) {
        IniFile ini(AppPaths().IniFileName);
        EXPECT_TRUE(ini.Load());
        return ini.ReadString("Firm", key, "?");
    }

    test::TempDir dir_;
    std::unique_ptr<RegistryStore> registry_ = NewMemoryRegistry();
    ScriptedPrompter prompter_;
    ScopedPrompter scoped_{prompter_};
    AppPathsRecord saved_;
    std::unique_ptr<TftfSetup> setup_;
};

TEST_F(SettingsDialogsTest, EveryFirmFieldReadsAndWritesItsOwnSetting) {
    TftfSetup& s = *setup_;
    for (std::size_t i = 0; i < kFirmFields.size(); ++i) s.*kFirmFields[i].member = "old " + std::to_string(i);
    FirmInfoModel m(s);
    for (std::size_t i = 0; i < kFirmFields.size(); ++i) {
        SCOPED_TRACE(kFirmFields[i].control);
        EXPECT_EQ(m.Text(i), "old " + std::to_string(i));
        EXPECT_TRUE(m.SetText(i, "новое " + std::to_string(i)));
    }
    // Until OK nothing reaches the settings.
    EXPECT_EQ(s.FirmName, "old 0");
    m.ApplyTo(s);
    for (std::size_t i = 0; i < kFirmFields.size(); ++i) EXPECT_EQ(s.*kFirmFields[i].member, "новое " + std::to_string(i));
    EXPECT_EQ(s.FirmLogo, "новое 14");
    EXPECT_EQ(s.FirmBookKeeper, "новое 13");
}

TEST_F(SettingsDialogsTest, FirmDialogWritesTheIniFileOnOkAndNothingOnCancel) {
    struct Case {
        const char* name;
        bool ok;
        const char* settingAfter;
        const char* fileAfter;
    };
    const Case cases[] = {
        {"cancel after typing", false, "Old", "Old"},
        {"ok", true, "ООО Окна", "ООО Окна"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setup_->FirmName = "Old";
        ASSERT_TRUE(setup_->SaveIni());
        const bool result = RunFirmDialog(*setup_, [&](FirmInfoModel& m) {
            EXPECT_TRUE(m.SetText(0, "ООО Окна"));
            return c.ok;
        });
        EXPECT_EQ(result, c.ok);
        EXPECT_EQ(setup_->FirmName, c.settingAfter);
        // On disk at once, not only when the program ends.
        EXPECT_EQ(IniValue("Name"), c.fileAfter);
    }
}

TEST_F(SettingsDialogsTest, TextTheIniCodePageCannotHoldIsRefused) {
    FirmInfoModel m(*setup_);
    EXPECT_FALSE(m.SetText(0, "Окна ✓"));
    EXPECT_EQ(m.Text(0), "Old");
    EXPECT_EQ(prompter_.Texts(Kind::Warning).size(), 1u);
}

TEST_F(SettingsDialogsTest, LogoPreviewAndFileButton) {
    const std::string logo = (dir_.Path() / "logo.bmp").string();
    std::ofstream(logo) << "BM";
    setup_->FirmLogo = (dir_.Path() / "gone.bmp").string();
    FirmInfoModel m(*setup_);
    EXPECT_EQ(m.LogoPreviewFile(), "");  // a logo path that no longer exists: no preview

    prompter_.AnswerOpenFiles({});  // cancelled
    EXPECT_FALSE(m.ChooseLogo());
    EXPECT_EQ(m.Text(kFirmLogoField), setup_->FirmLogo);
    prompter_.AnswerOpenFiles({logo});
    EXPECT_TRUE(m.ChooseLogo());
    EXPECT_EQ(m.Text(kFirmLogoField), logo);
    EXPECT_EQ(m.LogoPreviewFile(), logo);
    ASSERT_EQ(prompter_.Calls().size(), 2u);
}

TEST_F(SettingsDialogsTest, EveryOptionMapsToItsOwnSettingAndOkWritesTheRegistry) {
    TftfSetup& s = *setup_;
    for (const OptionField& f : kOptionFields) s.*f.member = false;
    for (std::size_t flip = 0; flip < kOptionFields.size(); ++flip) {
        SCOPED_TRACE(kOptionFields[flip].control);
        for (const OptionField& f : kOptionFields) s.*f.member = false;
        EXPECT_TRUE(RunOptionsDialog(s, [&](OptionsModel& m) {
            m.SetValue(flip, true);
            return true;
        }));
        for (std::size_t i = 0; i < kOptionFields.size(); ++i) EXPECT_EQ(s.*kOptionFields[i].member, i == flip);
        // The per-user store has it now; a fresh settings object reads it back.
        TftfSetup again;
        for (std::size_t i = 0; i < kOptionFields.size(); ++i) EXPECT_EQ(again.*kOptionFields[i].member, i == flip);
    }
    EXPECT_FALSE(RunOptionsDialog(s, [](OptionsModel& m) {
        m.SetValue(0, false);
        return false;
    }));
    EXPECT_TRUE(s.MoveToRecycled);
}

TEST_F(SettingsDialogsTest, TheExportCommandsAreShownOnlyAfterTheUserTurnsThemOnWithOk) {
    TftfSetup& s = *setup_;
    ASSERT_FALSE(ExportMenuShown());  // off unless the user turned it on
    struct Case {
        bool tick;
        bool ok;
        bool shown;
    };
    const Case cases[] = {{true, false, false}, {true, true, true}, {true, true, true}, {false, false, true}, {false, true, false}};
    for (const Case& c : cases) {
        RunOptionsDialog(s, [&](OptionsModel& m) {
            EXPECT_EQ(m.ShowExportMenu, ExportMenuShown());
            m.ShowExportMenu = c.tick;
            return c.ok;
        });
        EXPECT_EQ(ExportMenuShown(), c.shown) << c.tick << c.ok;
    }
}

}  // namespace
}  // namespace ftf
