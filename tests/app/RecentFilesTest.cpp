// The recent-files list: newest first without repeats, at most eight, kept in the per-user store
// across starts; files that are gone are not offered but stay listed.

#include "app/RecentFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../common/TempDir.h"
#include "settings/RegistryStore.h"

namespace ftf {
namespace {

using Files = std::vector<std::string>;

TEST(RecentFiles, NewestFirstOnceAndAtMostEight) {
    struct Case {
        const char* name;
        Files added;
        Files expected;
    };
    const Case cases[] = {
        {"order of use", {"/a", "/b", "/c"}, {"/c", "/b", "/a"}},
        {"again moves to the front", {"/a", "/b", "/a"}, {"/a", "/b"}},
        {"the same file named two ways", {"/o/a.ffo370", "/o/x/../a.ffo370"}, {"/o/a.ffo370"}},
        {"nine keep the newest eight",
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"},
         {"/9", "/8", "/7", "/6", "/5", "/4", "/3", "/2"}},
        {"empty names are ignored", {"", "/a"}, {"/a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = NewMemoryRegistry();
        RecentFiles list(store.get());
        for (const std::string& f : c.added) list.Add(f);
        EXPECT_EQ(list.Files(), c.expected);
        // The next start reads the same list back.
        EXPECT_EQ(RecentFiles(store.get()).Files(), c.expected);
    }
}

TEST(RecentFiles, OnlyExistingFilesAreOfferedAndAShorterListLeavesNoOldValues) {
    test::TempDir dir;
    const std::string here = dir.File("here.ffo370");
    std::ofstream(here) << "x";
    auto store = NewMemoryRegistry();
    for (int i = 1; i <= 8; ++i) store->WriteString(RecentFilesKey(), "File" + std::to_string(i), "/gone" + std::to_string(i));
    store->WriteString(RecentFilesKey(), "File2", "/gone1");  // a repeat is read once
    RecentFiles list(store.get());
    EXPECT_EQ(list.Files().size(), 7u);
    list.Add(here);
    EXPECT_EQ(list.Offered(), Files{here});
    EXPECT_EQ(list.Files().size(), 8u);
    EXPECT_FALSE(store->ValueExists(RecentFilesKey(), "File9"));

    // Without a store the list works for the run and keeps nothing.
    RecentFiles none(nullptr);
    none.Add(here);
    EXPECT_EQ(none.Files(), Files{here});
}

}  // namespace
}  // namespace ftf
