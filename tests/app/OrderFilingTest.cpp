// Filing an order (its file written and registered as one step): what a refusal takes back, and
// that nothing is taken back that someone else wrote meanwhile. The interleavings are made
// deterministic by doing the other party's part inside the registration step.

#include "app/OrderFiling.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "../common/TempDir.h"
#include "common/ScriptedPrompter.h"
#include "documents/Order.h"

namespace fs = std::filesystem;
using namespace ftf;
using ftf::test::ReadAll;
using ftf::test::TempDir;

namespace {

class OrderFilingTest : public ::testing::Test {
protected:
    OrderFilingTest() { order.OrderNo = "12"; }
    // Whether a process following the same rule could take the folder's lock now.
    bool FolderFree() const { return std::system(("flock -n '" + dir.Str() + "' true").c_str()) == 0; }
    void Put(const std::string& bytes) const { dir.Touch("12.ffo370", bytes); }

    TempDir dir;
    std::string file = dir.File("12.ffo370");
    ScriptedPrompter prompter;
    ScopedPrompter guard{prompter};
    TftfOrder order;
};

TEST_F(OrderFilingTest, ARegisteredOrderStaysWrittenAndTheLockIsHeldMeanwhile) {
    bool heldWhileRegistering = false;
    EXPECT_EQ(FileOrder(order, file,
                        [&] {
                            heldWhileRegistering = !FolderFree();
                            return true;
                        }),
              FilingResult::Done);
    EXPECT_TRUE(heldWhileRegistering);
    EXPECT_TRUE(FolderFree());
    TftfOrder back;
    bool converted = false;
    ASSERT_TRUE(back.LoadFromFile(file, converted));
    EXPECT_EQ(back.OrderNo, "12");
}

TEST_F(OrderFilingTest, ARefusalPutsBackWhatTheFileHeld) {
    Put("the order before");
    EXPECT_EQ(FileOrder(order, file, [] { return false; }), FilingResult::Refused);
    EXPECT_EQ(ReadAll(file), "the order before");

    fs::remove(file);
    EXPECT_EQ(FileOrder(order, file, [] { return false; }), FilingResult::Refused);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(prompter.Calls().empty());
}

TEST_F(OrderFilingTest, AFileReplacedByAnotherWriterMeanwhileIsLeftToIt) {
    for (const bool existed : {true, false}) {
        if (existed) Put("the order before");
        EXPECT_EQ(FileOrder(order, file,
                            [&] {
                                Put("another process's order");
                                return false;
                            }),
                  FilingResult::Refused);
        EXPECT_EQ(ReadAll(file), "another process's order") << existed;
        fs::remove(file);
    }
}

TEST_F(OrderFilingTest, AFailedRegistrationPutsTheFileBackAndIsPassedOn) {
    Put("the order before");
    EXPECT_THROW(FileOrder(order, file, []() -> bool { throw std::runtime_error("register gone"); }),
                 std::runtime_error);
    EXPECT_EQ(ReadAll(file), "the order before");
    EXPECT_TRUE(FolderFree());
}

TEST_F(OrderFilingTest, AFileThatCannotBeWrittenIsNotRegistered) {
    fs::create_directories(file);  // a folder where the file belongs
    bool asked = false;
    EXPECT_EQ(FileOrder(order, file,
                        [&] {
                            asked = true;
                            return true;
                        }),
              FilingResult::NotWritten);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(prompter.Texts(PromptCall::Kind::Error).size(), 1u);
}

}  // namespace
