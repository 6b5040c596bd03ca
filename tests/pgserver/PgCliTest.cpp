// `ftf register` over a register on the PostgreSQL server: many processes registering at once,
// with deletes and archives beside them, and the move of a folder's register to the server.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../catalogue/StorageFixture.h"
#include "../common/TempDir.h"
#include "PgServer.h"
#include "common/Cp1251.h"
#include "common/Dates.h"
#include "common/ScriptedPrompter.h"
#include "documents/Order.h"

namespace fs = std::filesystem;
using ftf::test::PgServer;

namespace {

// Wraps the text in single quotes for sh; each embedded quote becomes '\'' (close, escaped quote,
// reopen), so it's turns into 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A file that cannot be opened reads as an empty string, which Result relies on to leave the
// status at -1.
std::string ReadText(const std::string& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts non-overlapping matches, resuming the search after each one, so "aaa" holds "aa" once.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// status stays -1 when no exit code was written for the command.
struct Outcome {
    int status = -1;
    std::string out, err;
};

class PgCliTest : public ::testing::Test {
protected:
    // Each test gets its own database URI, and srv/Orders exists before SaveOrder writes order
    // files into it.
    void SetUp() override {
        FTF_NEED_PG_SERVER();
        uri = PgServer::Instance()->NewDatabase();
        fs::create_directories(root.Path() / "srv/Orders");
    }

    // The command line of one ftf process with a home of its own (its own private folders).
    std::string Command(const std::string& name, const std::vector<std::string>& args) const {
        const std::string home = root.File("home-" + name);
        std::string cmd = "env HOME=" + Quote(home) + " XDG_CONFIG_HOME=" + Quote(home + "/config") +
                          " XDG_CACHE_HOME=" + Quote(home + "/cache") + " XDG_DATA_HOME=" + Quote(home + "/data") +
                          " " + Quote(FTF_BINARY_DIR "/ftf");
        for (const auto& a : args) cmd += " " + Quote(a);
        // The exit code goes to a .rc file after the ';' because the command runs in the
        // background and its status would otherwise be lost; stdout and stderr are kept apart so
        // tests can count error lines.
        return cmd + " >" + Quote(root.File(name + ".out")) + " 2>" + Quote(root.File(name + ".err")) +
               "; echo $? >" + Quote(root.File(name + ".rc"));
    }
    Outcome Result(const std::string& name) const {
        Outcome r;
        r.out = ReadText(root.File(name + ".out"));
        r.err = ReadText(root.File(name + ".err"));
        const std::string rc = ReadText(root.File(name + ".rc"));
        // stoi tolerates the trailing newline that echo writes.
        if (!rc.empty()) r.status = std::stoi(rc);
        return r;
    }
    // Runs the commands at the same time and waits for all of them.
    std::vector<Outcome> Together(const std::vector<std::pair<std::string, std::vector<std::string>>>& commands) const {
        std::string script;
        // Each command runs in a backgrounded subshell, and the final wait makes sh return only
        // after all of them have exited.
        for (const auto& [name, args] : commands) script += "(" + Command(name, args) + ") &\n";
        script += "wait\n";
        std::ofstream(root.File("run.sh")) << script;
        // Outcomes are collected in the same order as the commands, so callers index them by
        // position.
        EXPECT_EQ(std::system(("sh " + Quote(root.File("run.sh"))).c_str()), 0);
        std::vector<Outcome> out;
        for (const auto& c : commands) out.push_back(Result(c.first));
        return out;
    }
    // Every single run reuses the name "one", overwriting the previous run's output files.
    Outcome Ftf(const std::vector<std::string>& args) const { return Together({{"one", args}})[0]; }
    // Builds "register <verb> --server <srv> <args>" and appends the server URL only when onServer
    // is set; without it the command works on the folder's own register, which the migrate tests
    // use.
    std::vector<std::string> Reg(const std::string& verb, std::vector<std::string> args, bool onServer = true) const {
        args.insert(args.begin(), {"register", verb, "--server", root.File("srv")});
        if (onServer) args.insert(args.end(), {"--registry-url", uri});
        return args;
    }

    // The scripted prompter answers any question raised while saving, so saving never waits for a
    // user.
    std::string SaveOrder(const std::string& name, const std::string& no) const {
        ftf::ScriptedPrompter quiet;
        ftf::ScopedPrompter guard(quiet);
        ftf::TftfOrder order;
        order.OrderNo = no;
        order.Customer = "Заказчик " + no;
        order.RegDate = ftf::EncodeDate(2024, 5, 6);
        const std::string file = root.File("srv/Orders/" + name);
        EXPECT_TRUE(order.SaveToFile(file));
        return file;
    }
    std::string ServerKeys() const {
        // Keys are sorted byte-wise (COLLATE "C"), matching std::set's order in the concurrency
        // test; an empty table yields "" through coalesce.
        return PgServer::SqlAt(uri, "SELECT coalesce(string_agg(ftf_key, ',' ORDER BY ftf_key COLLATE \"C\"), '') FROM \"OrderLst\"");
    }

    ftf::test::TempDir root;
    std::string uri;
};

// Eight workstations register 100 orders each; a quarter of every one's numbers are shared
// by all eight, each writing them in its own letter case. Two more delete and archive
// registered orders meanwhile.
TEST_F(PgCliTest, EightProcessesRegisterEveryNumberExactlyOnce) {
    // Each of the 8 processes registers 75 own and 25 shared numbers, 100 files; 20 older orders
    // are the targets of delete and archive.
    constexpr int kProcesses = 8, kOwn = 75, kShared = 25, kRemoved = 20;
    std::vector<std::string> old;
    // The Д- orders are registered before the concurrent run so the delete and archive commands
    // find them.
    for (int i = 0; i < kRemoved; ++i) old.push_back(SaveOrder("old" + std::to_string(i) + ".ffo370", "Д-" + std::to_string(i)));
    ASSERT_EQ(Ftf(Reg("add", old)).status, 0);

    std::vector<std::pair<std::string, std::vector<std::string>>> commands;
    std::set<std::string> expected;
    for (int p = 0; p < kProcesses; ++p) {
        std::vector<std::string> files;
        for (int i = 0; i < kOwn + kShared; ++i) {
            std::string no;
            if (i < kOwn) {
                no = "W" + std::to_string(p) + "-" + std::to_string(i);
            } else {
                const std::string shared = "общий-" + std::to_string(i - kOwn);
                // p % 3 picks lower, upper or capitalised spelling; expected stores the
                // upper-cased form, so the 25 shared numbers collapse to 25 keys.
                no = p % 3 == 0 ? shared : p % 3 == 1 ? ftf::UpperCase(shared) : "Общий-" + std::to_string(i - kOwn);
            }
            expected.insert(ftf::UpperCase(no));
            // Own and shared numbers interleave, so the processes meet on the shared ones.
            files.push_back(SaveOrder("p" + std::to_string(p) + "_" + std::to_string(i) + ".ffo370", no));
        }
        // Rotating left by p*9 gives each process a different starting file: process 7 starts at
        // file 63, so its shared files come at positions 12-36 instead of 75-99.
        std::rotate(files.begin(), files.begin() + p * 9, files.end());
        commands.push_back({"add" + std::to_string(p), Reg("add", files)});
    }
    std::vector<std::string> toDelete, toArchive;
    // Even indices are deleted and odd ones archived, 10 each, which is the kRemoved / 2 the
    // output check expects.
    for (int i = 0; i < kRemoved; ++i) (i % 2 ? toArchive : toDelete).push_back("Д-" + std::to_string(i));
    auto del = Reg("delete", toDelete), arch = Reg("archive", toArchive);
    del.push_back("--yes");
    arch.push_back("--yes");
    commands.push_back({"delete", del});
    commands.push_back({"archive", arch});

    const std::vector<Outcome> runs = Together(commands);
    int registered = 0, refusals = 0;
    const std::regex count("Зарегистрировано заказов: (\\d+)\n");
    for (int p = 0; p < kProcesses; ++p) {
        const Outcome& r = runs[static_cast<std::size_t>(p)];
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.out, m, count)) << r.out << r.err;
        const int mine = std::stoi(m[1]);
        registered += mine;
        const int refused = Count(r.err, "уже существует в реестре заказов");
        refusals += refused;
        // Every file is either registered or refused with the message, and nothing else is said.
        EXPECT_EQ(mine + refused, kOwn + kShared) << r.err;
        EXPECT_EQ(Count(r.err, "\n"), refused) << r.err;
        // Exit status 2 marks a run in which some files were refused.
        EXPECT_EQ(r.status, refused ? 2 : 0) << r.err;
    }
    // Own numbers give 8 * 75 = 600, plus each of the 25 shared numbers once, 625 in total; the
    // other 7 * 25 = 175 attempts must be refusals.
    EXPECT_EQ(registered, kProcesses * kOwn + kShared);
    EXPECT_EQ(refusals, (kProcesses - 1) * kShared);
    // Positions 8 and 9 hold the delete and archive runs.
    for (std::size_t k = kProcesses; k < runs.size(); ++k) {
        EXPECT_EQ(runs[k].status, 0) << runs[k].err;
        EXPECT_EQ(runs[k].out, "Удалено из реестра: " + std::to_string(kRemoved / 2) + "\n");
    }

    std::string keys;
    std::vector<std::string> sorted(expected.begin(), expected.end());
    for (const auto& k : sorted) keys += (keys.empty() ? "" : ",") + k;
    // The deleted and archived Д- numbers must be gone, leaving exactly the registered keys.
    EXPECT_EQ(ServerKeys(), keys);
    // old1 had an odd index and was archived; old0 had an even index and went to Recycled.
    EXPECT_EQ(fs::exists(root.Path() / "srv/Archive/old1.ffo"), true);
    EXPECT_EQ(fs::exists(root.Path() / "srv/Recycled/old0.ffo"), true);
    // Another workstation's list shows the same register.
    const Outcome list = Ftf(Reg("list", {}));
    // The listing has one line more than the 625 orders.
    EXPECT_EQ(Count(list.out, "\n"), 1 + kProcesses * kOwn + kShared);
}

TEST_F(PgCliTest, MigrateCopiesTheFoldersRegisterOnceAndNamesWhatTheServerHolds) {
    // A SQLite register in the folder, as the program keeps it without a server.
    const std::string a = SaveOrder("a.ffo370", "М-1"), b = SaveOrder("b.ffo370", "m-2");
    // No registry URL here, so the orders go into the folder's register.
    ASSERT_EQ(Ftf(Reg("add", {a, b}, false)).status, 0);
    Outcome run = Ftf(Reg("migrate", {"--to", uri}, false));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "М-1\nm-2\nПеренесено заказов: 2\n");
    // m-2 is keyed in upper case as M-2; the Latin key sorts before the Cyrillic М-1 byte-wise.
    EXPECT_EQ(ServerKeys(), "M-2,М-1");
    run = Ftf(Reg("list", {}));
    // A server listing now shows the two migrated orders plus the extra line.
    EXPECT_EQ(Count(run.out, "\n"), 3) << run.out << run.err;

    // Once more: the server holds a number (in other letter case too), nothing is copied.
    PgServer::SqlAt(uri, "DELETE FROM \"OrderLst\" WHERE \"No\" = 'm-2'");
    // The remaining row's number is changed to a lower-case spelling; its key stays М-1, and the
    // next migrate must still recognise the clash.
    PgServer::SqlAt(uri, "UPDATE \"OrderLst\" SET \"No\" = 'м-1'");
    run = Ftf(Reg("migrate", {"--to", uri}, false));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("На сервере уже есть заказы с номерами реестра: М-1. Ничего не перенесено."), std::string::npos)
        << run.err;
    EXPECT_EQ(ServerKeys(), "М-1");
}

TEST_F(PgCliTest, MigrateTakesAnOldParadoxRegister) {
    const std::string reg = root.Path() / "srv/Registry";
    fs::create_directories(reg);
    // An OrderLst.DB table written into srv/Registry serves as the folder's register for migrate
    // to read.
    ftf::test::WriteTable(reg, "OrderLst.DB", {{{"No", "П-7"}, {"Customer", "Иванов"}, {"OrderFile", "%A.FFO"}},
                                               {{"No", "П-8"}, {"Customer", "Петров"}, {"OrderFile", "%B.FFO"}}});
    Outcome run = Ftf(Reg("migrate", {"--to", uri}, false));
    EXPECT_EQ(run.status, 0) << run.err;
    // Only the closing count is checked; the per-number lines before it are not.
    EXPECT_EQ(run.out.substr(run.out.size() - std::string("Перенесено заказов: 2\n").size()), "Перенесено заказов: 2\n");
    // Ordering by ftf_id shows the rows were inserted in the table's order.
    EXPECT_EQ(PgServer::SqlAt(uri, "SELECT string_agg(\"Customer\", ',' ORDER BY ftf_id) FROM \"OrderLst\""),
              "Иванов,Петров");
}

TEST_F(PgCliTest, MigrateWithoutATargetOrWithAnotherVerbIsRefused) {
    fs::create_directories(root.Path() / "srv/Registry");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {Reg("migrate", {}, false), "Укажите адрес сервера"},
        {Reg("list", {"--to", uri}, false), "Параметр --to относится только к команде migrate"},
        {Reg("migrate", {"--to", "postgresql:///nodb?host=/nonexistent"}, false), "Нет связи с сервером базы данных"},
    };
    // Every case must exit with status 1 and give its message on stderr.
    for (const Case& c : cases) {
        const Outcome r = Ftf(c.args);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
