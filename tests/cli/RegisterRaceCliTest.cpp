// `ftf register delete` and `archive` say what they did: the count is the records this command
// deleted, whatever another process adds meanwhile, and a number named twice is one record.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FtfProcess.h"
#include "common/ScriptedPrompter.h"
#include "documents/Order.h"

namespace fs = std::filesystem;

namespace {

using ftf::test::RunResult;

class RegisterRaceCli : public ::testing::Test {
protected:
    // The file is named after the number, so deleting order "1" leaves Recycled/1.ffo.
    std::string SaveOrder(const std::string& no) {
        ftf::ScriptedPrompter quiet;
        ftf::ScopedPrompter guard(quiet);
        ftf::TftfOrder order;
        order.OrderNo = no;
        order.Customer = "Заказчик " + no;
        const std::string file = orders + "/" + no + ".ffo370";
        EXPECT_TRUE(order.SaveToFile(file));
        return file;
    }
    // Returns the arguments without running them, so RunTogether can start two commands at once.
    std::vector<std::string> Reg(std::vector<std::string> args) {
        args.insert(args.begin(), "register");
        args.insert(args.end(), {"--server", server});
        return args;
    }

    ftf::test::FtfProcess proc;
    // Members are initialised in declaration order: proc must come before these, and orders lies
    // inside the server folder that the register uses.
    std::string server = proc.MakeDir("srv");
    std::string orders = proc.MakeDir("srv/Orders");
};

TEST_F(RegisterRaceCli, DeleteCountsItsOwnRecordsBesideAConcurrentAdd) {
    for (int run = 0; run < 20; ++run) {
        // Each run clears the register and Recycled. SaveOrder rewrites both files, because the
        // previous delete moved 1.ffo370 away.
        fs::remove_all(server + "/Registry");
        fs::remove_all(server + "/Recycled");
        const std::string first = SaveOrder("1"), second = SaveOrder("2");
        ASSERT_EQ(proc.Run(Reg({"add", first})).status, 0);
        // The delete must report exactly its own record, whether or not the concurrent add has
        // already landed.
        const std::vector<RunResult> r = proc.RunTogether({Reg({"delete", "1", "--yes"}), Reg({"add", second})});
        EXPECT_EQ(r[0].status, 0) << run << ": " << r[0].err;
        EXPECT_EQ(r[0].out, "Удалено из реестра: 1\n") << run;
        EXPECT_EQ(r[1].status, 0) << run << ": " << r[1].err;
        EXPECT_TRUE(fs::exists(server + "/Recycled/1.ffo")) << run;
        const RunResult list = proc.Run(Reg({"list"}));
        // Two newlines mean the header plus the single record for order 2.
        EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 2) << run << ": " << list.out;
        EXPECT_NE(list.out.find("\n2\t"), std::string::npos) << run << ": " << list.out;
    }
}

TEST_F(RegisterRaceCli, ANumberNamedTwiceIsOneRecord) {
    ASSERT_EQ(proc.Run(Reg({"add", SaveOrder("1"), SaveOrder("2"), SaveOrder("3")})).status, 0);
    // "2" named twice is deleted once, so the count is 1.
    RunResult r = proc.Run(Reg({"delete", "2", "2", "--yes"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Удалено из реестра: 1\n");
    // 1, 3, 1 names two distinct records, hence the count of 2.
    r = proc.Run(Reg({"archive", "1", "3", "1", "--yes"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Удалено из реестра: 2\n");
    EXPECT_EQ(proc.Run(Reg({"list"})).out, "Номер заказа\tДата\tЗаказчик\tОбъект\tСтоимость\n");
}

}  // namespace
