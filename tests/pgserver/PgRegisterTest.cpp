// The order register kept on a PostgreSQL server: two workstations (two data modules with their
// own connections) share it; numbers are unique in any letter case, every operation reaches the
// other workstation, and a connection lost mid-write leaves nothing behind.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "../common/TempDir.h"
#include "PgServer.h"
#include "app/RegisterController.h"
#include "catalogue/PgStore.h"
#include "catalogue/Table.h"
#include "catalogue/TableBackend.h"
#include "catalogue/TableData.h"
#include "catalogue/Tdm.h"
#include "common/Dates.h"
#include "common/Error.h"
#include "common/ScriptedPrompter.h"
#include "documents/Order.h"
#include "documents/Register.h"

namespace fs = std::filesystem;
using namespace ftf;
using ftf::test::PgServer;
using ftf::test::TempDir;

namespace {

// One workstation: its own data module and register over the shared server.
struct Workstation {
    Workstation(const std::string& registry, const std::string& uri, const RegisterFolders& folders)
        : reg(dm, folders) {
        dm.ConfigureDatabase(dm.DB_Registry, registry, uri);
    }
    PgStore& Store() { return dynamic_cast<PgStore&>(*dm.DB_Registry.GetStore()); }
    TDM dm;
    OrderRegister reg;
};

class PgRegisterTest : public ::testing::Test {
protected:
    void SetUp() override {
        FTF_NEED_PG_SERVER();
        uri = PgServer::Instance()->NewDatabase();
        fs::create_directories(orders);
        fs::create_directories(registry);
        a = std::make_unique<Workstation>(registry, uri, folders);
        b = std::make_unique<Workstation>(registry, uri, folders);
        ASSERT_TRUE(a->reg.Open());
        ASSERT_TRUE(b->reg.Open());
    }

    std::string Save(const std::string& name, const std::string& no, const std::string& customer = "Иванов") {
        TftfOrder order;
        order.OrderNo = no;
        order.Customer = customer;
        order.ObjectName = "Дом " + no;
        order.RegDate = EncodeDate(2024, 2, 3);
        const std::string file = (fs::path(orders) / name).string();
        EXPECT_TRUE(order.SaveToFile(file));
        return file;
    }

    static std::vector<std::string> Numbers(Workstation& w) {
        Table& t = w.reg.Records();
        w.dm.RefreshTable(t);
        std::vector<std::string> out;
        for (t.First(); !t.Eof(); t.Next()) out.push_back(t.AsText("No"));
        return out;
    }

    // What the server holds, read past the program: number and key column, in insert order.
    std::string ServerRows() const {
        return PgServer::SqlAt(uri, "SELECT coalesce(string_agg(\"No\" || '=' || ftf_key, ',' ORDER BY ftf_id), '') "
                                    "FROM \"OrderLst\"");
    }

    TempDir root;
    std::string orders = (root.Path() / "Server/Orders").string();
    std::string registry = (root.Path() / "Server/Registry").string();
    RegisterFolders folders{orders, (root.Path() / "Server/Recycled").string(), (root.Path() / "Server/Archive").string()};
    std::string uri;
    ScriptedPrompter prompter;
    ScopedPrompter guard{prompter};
    std::unique_ptr<Workstation> a, b;
};

// Workstation b read the register before a registered, so only the check on rows read inside
// the write transaction can refuse its number. Cyrillic counts: the server's own upper() is not
// used for the key.
TEST_F(PgRegisterTest, ANumberIsRegisteredOnceInAnyLetterCase) {
    struct Case {
        std::string first, second;
    };
    const std::vector<Case> cases = {{"N-1", "n-1"}, {"Заказ-ё7", "ЗАКАЗ-Ё7"}, {"жд12", "ЖД12"}, {"Ab", "aB"}};
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + " / " + c.second);
        ASSERT_EQ(a->reg.RegisterOrderFiles({Save("a" + std::to_string(k) + ".ffo370", c.first)}).registered, 1);
        const std::size_t errors = prompter.Texts(PromptCall::Kind::Error).size();
        RegisterFilesResult r = b->reg.RegisterOrderFiles({Save("b" + std::to_string(k) + ".ffo370", c.second)});
        EXPECT_EQ(r.registered, 0);
        EXPECT_EQ(r.refused, 1);
        ASSERT_EQ(prompter.Texts(PromptCall::Kind::Error).size(), errors + 1);
        EXPECT_NE(prompter.Texts(PromptCall::Kind::Error).back().find("№ " + c.second + " уже существует"), std::string::npos);
        ++k;
    }
    EXPECT_EQ(ServerRows(), "N-1=N-1,Заказ-ё7=ЗАКАЗ-Ё7,жд12=ЖД12,Ab=AB");
    EXPECT_EQ(Numbers(*b), (std::vector<std::string>{"Ab", "N-1", "Заказ-ё7", "жд12"}));  // cp1251 order
    // Nothing of the register went to the folder.
    EXPECT_FALSE(fs::exists(fs::path(registry) / "fentorn.sqlite"));
}

// The unique key column stands even for a writer that skips the program's check.
TEST_F(PgRegisterTest, TheServerRefusesAKeyTwiceWhateverTheWriter) {
    Table& t = a->reg.Records();
    TableData& data = t.Data();
    TableBackend& backend = a->Store().Backend();
    RowValues row(static_cast<std::size_t>(data.FieldCount()));
    row[static_cast<std::size_t>(data.FindField("No"))] = Value(std::string("ёлка-1"));
    backend.InsertRow(data, row);
    row[static_cast<std::size_t>(data.FindField("No"))] = Value(std::string("ЁЛКА-1"));
    try {
        backend.InsertRow(data, row);
        ADD_FAILURE() << "a second ЁЛКА-1 was stored";
    } catch (const FtfError& e) {
        EXPECT_NE(std::string(e.what()).find("Ошибка записи в таблицу [OrderLst.DB]"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ServerRows(), "ёлка-1=ЁЛКА-1");
}

TEST_F(PgRegisterTest, EveryOperationReachesTheOtherWorkstation) {
    const std::string f1 = Save("1.ffo370", "R-1", "Петров");
    a->reg.RegisterOrderFiles({f1, Save("2.ffo370", "R-2"), Save("3.ffo370", "R-3"), Save("4.ffo370", "R-4")});
    EXPECT_EQ(Numbers(*b), (std::vector<std::string>{"R-1", "R-2", "R-3", "R-4"}));

    // Refresh: b re-reads the record from its edited file; a sees the new customer.
    Save("1.ffo370", "R-1", "Сидоров");
    ASSERT_TRUE(b->reg.LocateNumber("R-1"));
    ASSERT_TRUE(b->reg.RefreshRecord(false));
    a->dm.RefreshTable(a->reg.Records());
    ASSERT_TRUE(a->reg.LocateNumber("R-1"));
    EXPECT_EQ(a->reg.Records().AsText("Customer"), "Сидоров");

    // Archive and delete on b, seen by a; the files moved.
    ASSERT_TRUE(b->reg.LocateNumber("R-2"));
    prompter.AnswerOk(true);
    EXPECT_EQ(b->reg.MoveToArchive(), 1);
    ASSERT_TRUE(b->reg.LocateNumber("R-3"));
    EXPECT_EQ(b->reg.DeleteFromRegister(false, true), 1);
    EXPECT_EQ(Numbers(*a), (std::vector<std::string>{"R-1", "R-4"}));
    EXPECT_TRUE(fs::exists(fs::path(folders.archiveDir) / "2.ffo"));
    EXPECT_TRUE(fs::exists(fs::path(folders.recycledDir) / "3.ffo"));

    // A record b deleted cannot be refreshed by a, whose rows are stale.
    Workstation c(registry, uri, folders);
    ASSERT_TRUE(c.reg.Open());
    ASSERT_TRUE(c.reg.LocateNumber("R-4"));
    ASSERT_TRUE(b->reg.LocateNumber("R-4"));
    EXPECT_EQ(b->reg.DeleteFromRegister(false, false), 1);
    EXPECT_FALSE(c.reg.RefreshRecord(false));
    EXPECT_EQ(ServerRows(), "R-1=R-1");

    // Clear: the server's table is empty, the files stay.
    prompter.AnswerOk(true);
    EXPECT_TRUE(a->reg.ClearRegister());
    EXPECT_EQ(ServerRows(), "");
    EXPECT_TRUE(Numbers(*b).empty());
    EXPECT_TRUE(fs::exists(f1));
}

// The transaction is held open after the insert reached the server; the server then ends the
// connection, as a dropped network would. The commit fails with the connection's message, the
// server keeps nothing, the rows in memory are as before, and the next command connects anew.
TEST_F(PgRegisterTest, AConnectionKilledMidRegistrationLeavesNoRecord) {
    a->reg.RegisterOrderFiles({Save("k0.ffo370", "K-0")});
    Table& t = a->reg.Records();
    {
        WriteTransaction tx(&a->Store().Backend(), {&t.Data()});
        t.Append();
        t.Set("No", Value(std::string("K-1")));
        t.Set("OrderFile", Value(std::string("%K1.FFO370")));
        t.Post();
        EXPECT_EQ(PgServer::SqlAt(uri, "SELECT count(*) FROM \"OrderLst\""), "1");  // not committed yet
        const int pid = a->Store().BackendPid();
        ASSERT_GT(pid, 0);
        EXPECT_EQ(PgServer::SqlAt(uri, "SELECT pg_terminate_backend(" + std::to_string(pid) + ")"), "t");
        try {
            tx.Commit();
            ADD_FAILURE() << "the commit went through";
        } catch (const FtfError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Нет связи с сервером базы данных", 0), 0u) << e.what();
            EXPECT_EQ(std::string(e.what()).find("password"), std::string::npos);
        }
    }
    EXPECT_EQ(ServerRows(), "K-0=K-0");
    EXPECT_EQ(t.RecordCount(), 1);
    RegisterFilesResult r = a->reg.RegisterOrderFiles({Save("k1.ffo370", "K-1")});
    EXPECT_EQ(r.registered, 1);
    EXPECT_EQ(ServerRows(), "K-0=K-0,K-1=K-1");
}

// Workstation a holds its write transaction open with a number inserted; b's registration of
// the same number in other letter case must wait for it and then refuse it as a duplicate,
// not run into the key constraint (which would be reported as a failed append).
TEST_F(PgRegisterTest, ARegistrationWaitsForTheOtherWorkstationsTransaction) {
    Table& t = a->reg.Records();
    const std::string file = Save("w.ffo370", "w-ж1");
    RegisterFilesResult r;
    {
        WriteTransaction tx(&a->Store().Backend(), {&t.Data()});
        a->dm.RefreshTable(t);
        t.Append();
        t.Set("No", Value(std::string("W-Ж1")));
        t.Set("OrderFile", Value(std::string("%W1.FFO370")));
        t.Post();
        std::string unexpected;
        std::thread other([&] {
            try {
                r = b->reg.RegisterOrderFiles({file});
            } catch (const std::exception& e) {
                unexpected = e.what();  // a question nobody expected: the append failed
            }
        });
        // Commit only once b waits on the server for a's transaction.
        const std::string waiting = "SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND pid = " +
                                    std::to_string(b->Store().BackendPid());
        bool blocked = false;
        for (int i = 0; i < 500 && !blocked; ++i) {
            blocked = PgServer::SqlAt(uri, waiting) == "1";
            if (!blocked) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(blocked);
        tx.Commit();
        other.join();
        EXPECT_EQ(unexpected, "");
    }
    EXPECT_EQ(r.registered, 0);
    EXPECT_EQ(r.refused, 1);
    const auto errors = prompter.Texts(PromptCall::Kind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("№ w-ж1 уже существует"), std::string::npos) << errors[0];
    EXPECT_EQ(ServerRows(), "W-Ж1=W-Ж1");
}

TEST_F(PgRegisterTest, AServerThatCannotBeReachedIsReported) {
    TDM dm;
    const std::string nowhere = "postgresql:///nodb?host=" + root.Str() + "/nosocket&password=secret";
    try {
        dm.ConfigureDatabase(dm.DB_Registry, registry, nowhere);
        ADD_FAILURE() << "connected to nothing";
    } catch (const FtfError& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind("Нет связи с сервером базы данных", 0), 0u) << text;
        EXPECT_EQ(text.find("secret"), std::string::npos) << text;
    }
}

TEST_F(PgRegisterTest, AWorkstationHearsOfTheOthersWrites) {
    a->Store().Listen();
    EXPECT_FALSE(a->Store().TakeChange());
    b->reg.RegisterOrderFiles({Save("n1.ffo370", "L-1")});
    EXPECT_TRUE(a->Store().TakeChange(5000));
    EXPECT_FALSE(a->Store().TakeChange());
    // Its own writes are no news.
    a->reg.RegisterOrderFiles({Save("n2.ffo370", "L-2")});
    EXPECT_FALSE(a->Store().TakeChange(200));
    // A refused registration changes nothing and tells nobody.
    b->reg.RegisterOrderFiles({Save("n3.ffo370", "l-2")});
    EXPECT_FALSE(a->Store().TakeChange(200));
}

// The register window of a refreshes by itself after b registered, keeping its place and marks.
TEST_F(PgRegisterTest, TheWindowRefreshesOnTheOthersChangeKeepingPositionAndMarks) {
    a->reg.RegisterOrderFiles({Save("c1.ffo370", "C-1"), Save("c2.ffo370", "C-2"), Save("c3.ffo370", "C-3")});
    RegisterController window(a->dm, folders);
    Table& t = window.Register().Records();
    EXPECT_FALSE(window.RefreshOnOthersChange());  // nobody else wrote
    ASSERT_TRUE(window.Register().LocateNumber("C-3"));
    t.SetMarked(true);
    ASSERT_TRUE(window.Register().LocateNumber("C-1"));
    t.SetMarked(true);
    ASSERT_TRUE(window.Register().LocateNumber("C-2"));
    EXPECT_FALSE(window.RefreshOnOthersChange());  // nobody else wrote

    b->reg.RegisterOrderFiles({Save("c0.ffo370", "C-0")});
    bool refreshed = false;
    for (int i = 0; i < 200 && !refreshed; ++i) {
        refreshed = window.RefreshOnOthersChange();
        if (!refreshed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(refreshed);
    EXPECT_EQ(window.State().statusText, "Заказов: 4");
    EXPECT_EQ(t.AsText("No"), "C-2");
    std::vector<std::string> marked;
    for (const Bookmark& m : t.Marks())
        if (t.GotoBookmark(m)) marked.push_back(t.AsText("No"));
    EXPECT_EQ(marked, (std::vector<std::string>{"C-3", "C-1"}));
}

// The other workstation writes right after the window opened, before the window's first look:
// the window listened from its opening, whether its rows were read then or before.
TEST_F(PgRegisterTest, AChangeRightAfterTheWindowOpensIsNotMissed) {
    for (bool readBefore : {true, false}) {
        SCOPED_TRACE(readBefore ? "rows read before the window" : "rows read by the window");
        Workstation c(registry, uri, folders);
        if (readBefore) {
            ASSERT_TRUE(c.reg.Open());
        }
        RegisterController window(c.dm, folders);
        const std::string no = readBefore ? "D-1" : "D-2";
        b->reg.RegisterOrderFiles({Save(no + ".ffo370", no)});
        bool refreshed = false;
        for (int i = 0; i < 200 && !refreshed; ++i) {
            refreshed = window.RefreshOnOthersChange();
            if (!refreshed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(refreshed);
        EXPECT_TRUE(window.Register().LocateNumber(no));
    }
}

}  // namespace
