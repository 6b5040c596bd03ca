// The program as a desktop application: its menu entry validates, and the install rules put the
// entry, the icon and the file types under a prefix where the desktop's MIME database, built by
// update-mime-database, gives orders and selections their types (as a file manager asks).

#include <gtest/gtest.h>

#include <QMimeDatabase>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../common/TempDir.h"

namespace ftf {
namespace {

namespace fs = std::filesystem;

int Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

TEST(DesktopIntegration, TheEntryValidates) {
    EXPECT_EQ(Shell("desktop-file-validate " FTF_SOURCE_DIR "/data/desktop/fentorn.desktop"), 0);
}

TEST(DesktopIntegration, InstalledFileTypesAreKnownToTheMimeDatabase) {
    test::TempDir prefix;
    ASSERT_EQ(Shell("cmake --install " FTF_BINARY_DIR " --component desktop --prefix '" + prefix.Str() + "'"), 0);
    const fs::path share = prefix.Path() / "share";
    EXPECT_TRUE(fs::is_regular_file(share / "applications/fentorn.desktop"));
    EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor/scalable/apps/fentorn.svg"));
    EXPECT_TRUE(fs::is_regular_file(share / "thumbnailers/fentorn.thumbnailer"));
    EXPECT_EQ(Shell("desktop-file-validate '" + (share / "applications/fentorn.desktop").string() + "'"), 0);
    ASSERT_EQ(Shell("update-mime-database '" + (share / "mime").string() + "'"), 0);

    // Only the prefix: the types must come from what was installed there.
    setenv("XDG_DATA_DIRS", share.c_str(), 1);
    setenv("XDG_DATA_HOME", (prefix.Path() / "none").c_str(), 1);
    QMimeDatabase db;
    struct Case {
        const char* file;
        const char* type;
    };
    const Case cases[] = {
        {"/srv/orders/1001.ffo370", "application/x-fentorn-order"},
        {"/srv/archive/1001.FFO", "application/x-fentorn-order"},  // archived orders, upper case
        {"Неделя 20.ffs370", "application/x-fentorn-selection"},
        {"notes.ffo370.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString name = db.mimeTypeForFile(QString::fromUtf8(c.file), QMimeDatabase::MatchExtension).name();
        if (*c.type)
            EXPECT_EQ(name.toStdString(), c.type);
        else
            EXPECT_NE(name.toStdString().rfind("application/x-fentorn", 0), 0u);
    }
    const QMimeType order = db.mimeTypeForName(QStringLiteral("application/x-fentorn-order"));
    ASSERT_TRUE(order.isValid());
    EXPECT_EQ(order.genericIconName().toStdString(), "fentorn");
}

}  // namespace
}  // namespace ftf
