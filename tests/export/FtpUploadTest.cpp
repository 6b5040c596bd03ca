// The upload against a real FTP server on loopback (pyftpdlib, started once for the suite):
// the commands in their order, the bytes as they were, and every failure reported with its
// reason and without the password.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../common/TempDir.h"
#include "LoopbackFtp.h"
#include "common/Error.h"
#include "common/ScriptedPrompter.h"
#include "export/FtpUpload.h"

namespace fs = std::filesystem;

namespace {

using ftf::FtpLimits;
using ftf::FtpSettings;

// Passed to the server as the accepted password and searched for in every prompt text, so any
// message that leaks it fails the test.
const char kPassword[] = "Secr3t-pw";

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Splits at LF only, so a CR before it stays at the end of the line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// A port nobody listens on: bound once, then let go.
int DeadPort() {
    // The zeroed address leaves port 0, so bind lets the kernel pick a free loopback port;
    // getsockname reads which one, and closing the socket leaves nobody listening there.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

// The server and temporary folder live for the whole suite and are shared by every test, so SetUp
// resets the command log and the local file each time.
class FtpUpload : public ::testing::Test {
protected:
    // in/sub takes normal uploads and in/rn those of the norename and stall users; both exist
    // before the server starts serving Root(). A failed start leaves port_ at 0, the ASSERT
    // records it, and SetUp then skips every test.
    static void SetUpTestSuite() {
        dir_ = new ftf::test::TempDir;
        fs::create_directories(Root() + "/in/sub");
        fs::create_directories(Root() + "/in/rn");
        server_ = new ftf::test::LoopbackFtp(Root(), kPassword, Log());
        port_ = server_->Port();
        silentPort_ = server_->SilentPort();
        ASSERT_NE(port_, 0) << "the loopback FTP server did not start";
    }
    static void TearDownTestSuite() {
        delete server_;
        delete dir_;
    }
    // Removing the log means each test sees only the commands its own upload sent; the last test
    // also relies on it staying absent when nothing connects.
    void SetUp() override {
        if (port_ == 0) GTEST_SKIP() << "no loopback FTP server";
        fs::remove(Log());
        local_ = dir_->File("Z00000007.xml");
        // Rewrites the upload source in binary mode, so every test starts from the same bytes.
        std::ofstream(local_, std::ios::binary) << content_;
    }

    static std::string Root() { return dir_->File("root"); }
    static std::string Log() { return dir_->File("commands.log"); }

    // Defaults to user u, kPassword and folder in/sub, the account whose uploads and renames
    // succeed.
    FtpSettings Settings(const std::string& dir = "in/sub") const {
        return FtpSettings{"127.0.0.1", port_, "u", kPassword, dir};
    }
    // Every upload here gets these limits; the failure test requires each failing upload to return
    // within four seconds under them.
    static FtpLimits Fast() { return FtpLimits{500, 1}; }

    static inline ftf::test::TempDir* dir_ = nullptr;
    static inline ftf::test::LoopbackFtp* server_ = nullptr;
    static inline int port_ = 0;
    static inline int silentPort_ = 0;
    // Line breaks of both kinds, NUL and high bytes: a text-mode transfer would change them.
    const std::string content_ = std::string("<?xml version=\"1.0\"?>\r\n\n\0\xff\xc0 end", 30);
    std::string local_;
};

TEST_F(FtpUpload, StoresUnderTildeNameThenRenamesInOneFolderChange) {
    // The file must reach in/sub byte for byte, and nothing may remain under the temporary tilde
    // name.
    ftf::UploadFile(Settings(), local_, Fast());
    EXPECT_EQ(ReadAll(Root() + "/in/sub/Z00000007.xml"), content_);
    EXPECT_FALSE(fs::exists(Root() + "/in/sub/Z00000007.xml~"));

    // The commands that matter, in their order: binary, one CWD, passive, store, rename, quit.
    std::vector<std::string> seen;
    for (const std::string& l : Lines(ReadAll(Log()))) {
        // The command is the text before the first blank; a line with no blank is taken whole,
        // since find then gives npos.
        const std::string cmd = l.substr(0, l.find(' '));
        // PASS is not collected, only checked to appear with the password masked.
        if (cmd == "PASS") {
            EXPECT_EQ(l, "PASS ***");
        }
        // Extended passive, active mode and append must never be sent.
        if (cmd == "EPSV" || cmd == "PORT" || cmd == "EPRT" || cmd == "APPE") ADD_FAILURE() << l;
        if (cmd == "TYPE" || cmd == "CWD" || cmd == "PASV" || cmd == "STOR" || cmd == "RNFR" || cmd == "RNTO" ||
            cmd == "QUIT")
            seen.push_back(l);
    }
    // Only the listed commands are kept, so USER, PASS and the rest do not disturb the order
    // compared here.
    const std::vector<std::string> expected = {"CWD in/sub", "PASV", "TYPE I", "STOR Z00000007.xml~",
                                               "RNFR Z00000007.xml~", "RNTO Z00000007.xml", "QUIT"};
    EXPECT_EQ(seen, expected);
}

TEST_F(FtpUpload, EmptyFolderChangesNoFolder) {
    ftf::UploadFile(Settings(""), local_, Fast());
    EXPECT_EQ(ReadAll(Root() + "/Z00000007.xml"), content_);
    // An empty folder sends no CWD at all, so the file lands in the server root.
    EXPECT_EQ(ReadAll(Log()).find("CWD"), std::string::npos) << ReadAll(Log());
}

// Every failure: the fixed prefix and the reason, no success message, the local file as it was,
// the password nowhere in what the user is shown, and no wait beyond the limits.
TEST_F(FtpUpload, FailuresAreReportedWithTheirReason) {
    struct Case {
        const char* what;
        FtpSettings settings;
        const char* reason;
    };
    // The norename and stall users are aimed at in/rn so their leftovers stay apart from in/sub.
    FtpSettings wrongPassword = Settings();
    wrongPassword.password = "wrong-pw";
    FtpSettings norename = Settings("in/rn");
    norename.user = "norename";
    FtpSettings stall = Settings("in/rn");
    stall.user = "stall";
    // Each reason is a substring that must appear in the single error text.
    const Case cases[] = {
        {"wrong password", wrongPassword, "не принял имя пользователя или пароль"},
        {"missing folder", Settings("no/such"), "нет папки «no/such»"},
        {"refused rename", norename, "не переименовал файл Z00000007.xml~ в Z00000007.xml"},
        {"dead port", FtpSettings{"127.0.0.1", DeadPort(), "u", kPassword, ""}, "не удалось соединиться"},
        {"never greets", FtpSettings{"127.0.0.1", silentPort_, "u", kPassword, ""}, "не ответил вовремя"},
        {"stalls at the upload", stall, "не ответил вовремя"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ftf::ScriptedPrompter prompter;
        ftf::ScopedPrompter scope(prompter);
        const auto start = std::chrono::steady_clock::now();
        // UploadExportFile reports through the prompter and returns false, where UploadFile
        // throws.
        EXPECT_FALSE(ftf::UploadExportFile(c.settings, local_, Fast()));
        // The silent port and the stalled upload end only through the limits from Fast(), so this
        // bound shows the limits are applied.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
        const auto errors = prompter.Texts(ftf::PromptCall::Kind::Error);
        // Exactly one error per failure.
        ASSERT_EQ(errors.size(), 1u);
        // rfind at position 0 is a prefix test; the reason follows the fixed prefix.
        EXPECT_EQ(errors[0].rfind("Неудачная попытка отправки файла на сервер. ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EXPECT_TRUE(prompter.Texts(ftf::PromptCall::Kind::Info).empty());
        // Every prompt call of any kind is searched for the password, not only the errors.
        for (const auto& call : prompter.Calls()) EXPECT_EQ(call.text.find(kPassword), std::string::npos);
        EXPECT_EQ(ReadAll(local_), content_);
    }
    // The refused rename leaves the stored file under its temporary name only.
    EXPECT_TRUE(fs::exists(Root() + "/in/rn/Z00000007.xml~"));
    // Checked after the loop because two cases write into in/rn; the final name must not exist
    // after any of them.
    EXPECT_FALSE(fs::exists(Root() + "/in/rn/Z00000007.xml"));
}

TEST_F(FtpUpload, SuccessIsAnnounced) {
    ftf::ScriptedPrompter prompter;
    ftf::ScopedPrompter scope(prompter);
    EXPECT_TRUE(ftf::UploadExportFile(Settings(), local_, Fast()));
    // A successful upload shows exactly one info text, the success message.
    EXPECT_EQ(prompter.Texts(ftf::PromptCall::Kind::Info), std::vector<std::string>{"Заявка сохранена на сервер FTP."});
}

// Refused before any connection: the server hears nothing.
TEST_F(FtpUpload, BadPortsAndCommandInjectionAreRefusedBeforeConnecting) {
    std::vector<std::pair<const char*, FtpSettings>> cases;
    // Ports outside 1..65535, zero and negatives included.
    for (int port : {0, -1, 65536, 100000}) {
        FtpSettings s = Settings();
        s.port = port;
        cases.push_back({"port", s});
    }
    // CR LF and a bare LF could end an FTP command early and start a second one; the NUL string is
    // built with its length so the byte after the NUL is kept.
    const std::string bad[] = {"x\r\nDELE a", "x\nDELE a", std::string("x\0y", 3)};
    for (const std::string& b : bad) {
        FtpSettings host = Settings(), user = Settings(), password = Settings(), folder = Settings();
        host.host = "127.0.0.1" + b;
        user.user = b;
        password.password = b;
        folder.dir = "in" + b;
        // Each bad text goes into each of the four fields: 12 cases beside the four ports.
        cases.insert(cases.end(), {{"host", host}, {"user", user}, {"password", password}, {"folder", folder}});
    }
    for (const auto& [what, s] : cases) {
        SCOPED_TRACE(what);
        // Every case must throw FtfError from UploadFile.
        EXPECT_THROW(ftf::UploadFile(s, local_, Fast()), ftf::FtfError);
    }
    // A local file name holding CR LF is refused too, since the base name is sent in STOR.
    const std::string crlfName = dir_->File("a\r\nDELE b");
    std::ofstream(crlfName) << "x";
    EXPECT_THROW(ftf::UploadFile(Settings(), crlfName, Fast()), ftf::FtfError);
    // SetUp removed the log and the server logs every command, so its absence shows that no case
    // reached the server.
    EXPECT_FALSE(fs::exists(Log()));
}

}  // namespace
