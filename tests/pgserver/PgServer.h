#pragma once
// One PostgreSQL server for the whole test program, started in a temporary folder under /tmp
// (its Unix socket there, no TCP port) and stopped when the program ends. initdb and pg_ctl
// refuse to run as root, so as root they run as the "postgres" user in a folder it owns.
// Each test gets a database of its own. When the server programs are not installed the tests
// skip, saying so.

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace ftf::test {

class PgServer final : public ::testing::Environment {
public:
    static PgServer*& Instance() {
        static PgServer* server = nullptr;
        return server;
    }

    void SetUp() override {
        bin_ = FindBin();
        if (bin_.empty()) {
            why_ = "PostgreSQL server programs (initdb, pg_ctl) not found under /usr/lib/postgresql/*/bin: "
                   "install the postgresql package (scripts/setup does)";
            return;
        }
        char tmpl[] = "/tmp/ftfpg.XXXXXX";
        if (!::mkdtemp(tmpl)) {
            why_ = "cannot create a folder under /tmp for the server";
            return;
        }
        dir_ = tmpl;
        if (::geteuid() == 0) {
            const passwd* pw = ::getpwnam("postgres");
            if (!pw) {
                why_ = "running as root and there is no postgres user to run the server as";
                return;
            }
            if (::chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
                why_ = "cannot hand " + dir_ + " to the postgres user";
                return;
            }
            asUser_ = "runuser -u postgres -- ";
            user_ = "postgres";
        } else {
            const passwd* pw = ::getpwuid(::geteuid());
            user_ = pw ? pw->pw_name : "postgres";
        }
        KeepDescriptorsFromChildren();
        const std::string data = dir_ + "/data";
        if (!Run(asUser_ + Q(bin_ + "/initdb") + " -D " + Q(data) + " -A trust -U " + Q(user_) +
                 " -E UTF8 --locale=C.UTF-8 --no-sync >" + Q(dir_ + "/initdb.log") + " 2>&1")) {
            failed_ = "initdb failed, see " + dir_ + "/initdb.log";
            return;
        }
        const std::string opts = "-c listen_addresses='' -k " + dir_ + " -c fsync=off -c synchronous_commit=off "
                                 "-c full_page_writes=off -c max_connections=60";
        if (!Run(asUser_ + Q(bin_ + "/pg_ctl") + " -D " + Q(data) + " -w -t 60 -l " + Q(dir_ + "/server.log") +
                 " -o " + Q(opts) + " start >/dev/null 2>&1")) {
            failed_ = "the server did not start, see " + dir_ + "/server.log";
            return;
        }
        started_ = true;
    }

    void TearDown() override {
        if (started_)
            Run(asUser_ + Q(bin_ + "/pg_ctl") + " -D " + Q(dir_ + "/data") + " -m immediate stop >/dev/null 2>&1");
        started_ = false;
        if (!dir_.empty() && failed_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }

    /// Why the tests cannot run ("" when the server runs); a missing installation skips, a
    /// server that fails to start fails.
    const std::string& SkipReason() const { return why_; }
    const std::string& Failure() const { return failed_; }

    /// A connection string for database `db` on the server.
    std::string Uri(const std::string& db) const {
        return "postgresql:///" + db + "?host=" + dir_ + "&user=" + user_;
    }
    /// Creates a fresh database and returns its connection string.
    std::string NewDatabase() {
        static std::atomic<int> counter{0};
        const std::string db = "t" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        Sql("postgres", "CREATE DATABASE " + db);
        return Uri(db);
    }
    /// Runs one statement on database `db` as the superuser; the first value of the result.
    std::string Sql(const std::string& db, const std::string& sql) const { return SqlAt(Uri(db), sql); }
    static std::string SqlAt(const std::string& uri, const std::string& sql) {
        PGconn* c = PQconnectdb(uri.c_str());
        std::string out;
        if (PQstatus(c) != CONNECTION_OK) {
            ADD_FAILURE() << "cannot connect to " << uri << ": " << PQerrorMessage(c);
        } else {
            PGresult* r = PQexec(c, sql.c_str());
            const ExecStatusType s = PQresultStatus(r);
            if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) ADD_FAILURE() << sql << ": " << PQerrorMessage(c);
            else if (PQntuples(r) > 0 && PQnfields(r) > 0) out = PQgetvalue(r, 0, 0);
            PQclear(r);
        }
        PQfinish(c);
        return out;
    }

private:
    static std::string Q(const std::string& s) {
        std::string out = "'";
        for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }
    // The server outlives the command that starts it; it must not inherit this process's open
    // files (a lock file held by whoever runs the tests would stay locked while it runs).
    static void KeepDescriptorsFromChildren() {
        std::error_code ec;
        std::vector<int> fds;
        for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec)) fds.push_back(std::atoi(e.path().filename().c_str()));
        for (int fd : fds)
            if (fd > 2) {
                const int flags = ::fcntl(fd, F_GETFD);
                if (flags >= 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
            }
    }
    static bool Run(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }
    static std::string FindBin() {
        std::vector<std::string> found;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
            const auto bin = e.path() / "bin";
            if (std::filesystem::exists(bin / "initdb", ec) && std::filesystem::exists(bin / "pg_ctl", ec))
                found.push_back(bin.string());
        }
        if (found.empty()) return {};
        // The newest version: compare the numbers, "9.6" sorting before "15".
        std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
            auto v = [](const std::string& p) { return std::atof(std::filesystem::path(p).parent_path().filename().c_str()); };
            return v(a) < v(b);
        });
        return found.back();
    }

    std::string bin_, dir_, asUser_, user_, why_, failed_;
    bool started_ = false;
};

/// Skips the test when the server programs are missing, fails it when the server did not start.
#define FTF_NEED_PG_SERVER()                                                                  \
    do {                                                                                      \
        auto* s_ = ::ftf::test::PgServer::Instance();                                         \
        if (!s_->SkipReason().empty()) GTEST_SKIP() << s_->SkipReason();                      \
        ASSERT_TRUE(s_->Failure().empty()) << s_->Failure();                                  \
    } while (0)

}  // namespace ftf::test
