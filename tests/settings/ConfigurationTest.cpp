#include "settings/Configuration.h"

#include <gtest/gtest.h>

#include "common/Error.h"
#include "settings/RegistryStore.h"
#include "TestSupport.h"

namespace ftf {
namespace {

using test::ReadAll;
using test::TempDir;

// A configuration is written whole or not at all: a value refused halfway must not leave the
// folders before it in the store (the store flushes what it holds when it goes).
TEST(Configuration, ARefusedConfigurationLeavesTheStoreAsItWas) {
    TempDir dir;
    const std::string path = dir.File("registry.ini");
    WriteConfiguration(*OpenFileRegistry(path), "Цех", "/c", "/s", "/r", "", true);
    const std::string before = ReadAll(path);

    struct Case {
        const char* name;
        std::string catalog, server, report, temp;
    } cases[] = {
        {"Б", "/c", "/s\xFF", "/r", ""},       // a folder that is no UTF-8, after a good one
        {"Б", "/c", "/s", "/r", "/t\xC0\xAF"},  // the last folder
        {"Б\xFF", "/c", "/s", "/r", ""},        // the name itself
        {" Б", "/c", "/s", "/r", ""},           // a key name cannot start with a blank
        {"А\\Б", "/c", "/s", "/r", ""},
        {"", "/c", "/s", "/r", ""},
    };
    for (const Case& c : cases) {
        {
            auto reg = OpenFileRegistry(path);
            EXPECT_THROW(WriteConfiguration(*reg, c.name, c.catalog, c.server, c.report, c.temp, true), FtfError)
                << c.name;
        }
        EXPECT_EQ(ReadAll(path), before) << c.name;
    }
    auto reg = OpenFileRegistry(path);
    EXPECT_EQ(ReadConfigurationList(*reg).names, (std::vector<std::string>{"Цех"}));
}

}  // namespace
}  // namespace ftf
