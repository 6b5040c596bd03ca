// A command whose standard output cannot be written (a full disk behind a redirection) says so
// and ends with status 1, whatever it did before.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CliFixture.h"

namespace {

using ftf::test::RunResult;

class OutputCli : public ftf::test::DemoCatalogueTest {};

TEST_F(OutputCli, AFailedWriteToStandardOutputEndsWithStatusOne) {
    // Built first, with normal output, so that the show and selection commands below have an order
    // to read; the assertion keeps any later failure about standard output only.
    const std::string order = proc.Path("o.ffo370");
    ASSERT_EQ(Ftf({"order", "build", DemoOrder("1001"), "-o", order}).status, 0);
    // Help text, plain and JSON listings, table queries, and commands that write a file before
    // reporting are all covered: each one must end with status 1 even when its real work
    // succeeded.
    const std::vector<std::vector<std::string>> commands = {
        {"--help"},
        {"words", "5", "--one", "рубль", "--few", "рубля", "--many", "рублей", "--gender", "0"},
        {"catalog", "tables", "--catalog", catalog},
        {"catalog", "query", "T_Currency", "--catalog", catalog},
        {"order", "show", order, "--catalog", catalog},
        {"order", "show", order, "--catalog", catalog, "--json"},
        {"order", "build", DemoOrder("1002"), "-o", proc.Path("p.ffo370"), "--catalog", catalog},
        {"register", "list", "--server", server},
        {"selection", "build", order, "-o", proc.Path("s.ffs370"), "--catalog", catalog, "--server", server},
        {"calc", "--help"},
    };
    for (const auto& args : commands) {
        // On Linux /dev/full accepts the open, but every write to it fails for lack of space, so
        // only the output step can fail here.
        const RunResult r = proc.RunInto(args, "/dev/full");
        // The first and last arguments are enough to tell which command of the list failed.
        EXPECT_EQ(r.status, 1) << args[0] << " " << args.back() << ": " << r.err;
        EXPECT_NE(r.err.find("Ошибка записи в стандартный вывод"), std::string::npos) << args[0] << ": " << r.err;
    }
}

}  // namespace
