// `ftf export` and `ftf upload` over the demo catalogue: the request files against their golden
// copies, the request number used only by a file written whole, the refusals that leave no file,
// and the upload to a loopback FTP server with the password kept out of every output.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../export/LoopbackFtp.h"
#include "CliFixture.h"

namespace fs = std::filesystem;

namespace {

using ftf::test::RunResult;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Golden(const std::string& name) { return ReadFile(FTF_TEST_DATA "/export/" + name); }

class ExportCli : public ftf::test::DemoCatalogueTest {
protected:
    void SetUp() override {
        DemoCatalogueTest::SetUp();
        fs::copy_file(FTF_SOURCE_DIR "/data/demo/FTFurniture.ini", catalog + "/FTFurniture.ini");
        RunResult r = Ftf({"order", "build", DemoOrder("1002"), "-o", order});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // The request header fixed, so that the file does not depend on the day or the stored number.
    RunResult Export(const char* kind, const std::string& doc, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"export", kind, doc, "--date", "05.03.2026"};
        args.insert(args.end(), more.begin(), more.end());
        return Ftf(args);
    }
    std::string ExportDir() const { return server + "/Export"; }

    std::string order = orders + "/1002.ffo370";
};

TEST_F(ExportCli, FilesMatchTheirGoldenCopies) {
    const std::string selection = server + "/Selection/W1.ffs370";
    ASSERT_EQ(Ftf({"selection", "build", "-o", selection, order}).status, 0);

    struct Case {
        const char* kind;
        std::string doc;
        const char* golden;
        std::vector<std::string> extra;
    } cases[] = {
        {"tbm", order, "tbm-order.txt", {}},
        {"vorne", selection, "vorne-selection.txt", {}},
        {"xml", order, "xml-order.xml", {"--comment", "a&b<c>\"d'e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const std::string out = proc.MakeDir("out") + "/" + c.golden;  // the XML names its own file
        std::vector<std::string> args = {"-o", out, "--firm-id", "7701", "--no", "12"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const RunResult r = Export(c.kind, c.doc, args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, out + "\n");
        EXPECT_EQ(ReadFile(out), Golden(c.golden));
    }
    // The comment is the XML document's alone.
    EXPECT_EQ(Export("tbm", order, {"--comment", "x"}).status, 1);
}

// The number offered is the stored one plus 1, and only a file written whole in this run stores
// it: a refused firm code, a declined overwrite and a missing article use no number up.
TEST_F(ExportCli, RequestNumberIsUsedOnlyByAWrittenFile) {
    RunResult r = Export("tbm", order);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, ExportDir() + "/Z00000001.txt\n");  // first use: firm code 0000, number 1

    for (const char* bad : {"../../x", "a/b", ".", ""}) {
        SCOPED_TRACE(bad);
        r = Export("tbm", order, {"--firm-id", bad});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("Шифр фирмы"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(proc.Path("x0002.txt")));
    EXPECT_FALSE(fs::exists(server + "/x0002.txt"));

    // An existing file is replaced only with --yes.
    const std::string taken = ExportDir() + "/Z00000002.txt";
    std::ofstream(taken) << "keep";
    r = Export("tbm", order);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("уже существует"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(taken), "keep");

    // Blanks and punctuation of the firm code go into the name as typed.
    r = Export("tbm", order, {"--firm-id", "ООО «Б», 7"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, ExportDir() + "/ZООО «Б», 70002.txt\n");
    r = Export("tbm", order, {"--firm-id", "0000"});
    EXPECT_EQ(r.out, ExportDir() + "/Z00000003.txt\n");
    r = Export("tbm", order, {"--firm-id", "0000", "--no", "2", "--yes"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(ReadFile(taken), "keep");

    // The other supplier keeps its own number.
    EXPECT_EQ(Export("vorne", order, {"--firm-id", "V"}).out, ExportDir() + "/ZV0001.txt\n");
}

TEST_F(ExportCli, ArticleMissingFromTheCatalogueWritesNoFile) {
    // The same catalogue without one article the order uses.
    std::ifstream in(FTF_SOURCE_DIR "/data/demo/catalogue.sql");
    std::string sql;
    for (std::string line; std::getline(in, line);)
        if (line.find("INSERT INTO \"Catalog\"") == std::string::npos || line.find("('VF-KP-WH'") == std::string::npos)
            sql += line + "\n";
    const std::string reduced = proc.MakeDir("Reduced");
    ASSERT_EQ(proc.Run({"catalog", "load-sql", Write("reduced.sql", sql), "--into", reduced}, "").status, 0);
    fs::copy_file(FTF_SOURCE_DIR "/data/demo/FTFurniture.ini", reduced + "/FTFurniture.ini");

    for (const char* kind : {"tbm", "vorne", "xml"}) {
        SCOPED_TRACE(kind);
        RunResult r = proc.Run({"export", kind, order, "-o", proc.Path("r.out"), "--catalog", reduced, "--server", server});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("VF-KP-WH"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(proc.Path("r.out")));
    }
}

TEST_F(ExportCli, ShowGivesBasePriceAndReservedMoney) {
    RunResult r = Ftf({"order", "show", order, "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    const nlohmann::json& m = j["positions"][0]["sashes"][0]["materials"][0];
    EXPECT_GT(m["BasePrice"].get<double>(), 0) << m;
    EXPECT_EQ(m["ReservedMoney"], 0);

    const std::string selection = server + "/Selection/W1.ffs370";
    ASSERT_EQ(Ftf({"selection", "build", "-o", selection, order}).status, 0);
    r = Ftf({"selection", "show", selection, "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["materials"][0]["ReservedMoney"], 0);
}

// The upload with the configuration's FTP settings: the password from FTF_FTP_PASSWORD, else the
// shared file's (with a warning); never in the output; a failed upload is status 1.
TEST_F(ExportCli, UploadsToTheConfiguredServer) {
    const std::string root = proc.MakeDir("ftproot");
    fs::create_directories(root + "/in");
    ftf::test::LoopbackFtp ftp(root, "pw-Сервер1", proc.Path("ftp.log"));
    ASSERT_NE(ftp.Port(), 0);
    // The shared settings name the server; the shared file's password is an older version's.
    std::string ini = ReadFile(catalog + "/FTFurniture.ini");
    const std::pair<std::string, std::string> keys[] = {
        {"ftpHost=", "127.0.0.1"}, {"ftpPort=21", ""}, {"ftpUserName=", "75"},  // "u"
        {"ftpPassword=", "77726f6e67"},                                       // "wrong"
        {"ftpDir=", "in"}};
    for (const auto& [key, value] : keys) {
        const std::size_t at = ini.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        ini.insert(at + key.size(), key == "ftpPort=21" ? "" : value);
        if (key == "ftpPort=21") ini.replace(at + 8, 2, std::to_string(ftp.Port()));
    }
    std::ofstream(catalog + "/FTFurniture.ini", std::ios::binary) << ini;

    RunResult r = Export("xml", order, {"--upload"});
    EXPECT_EQ(r.status, 1);  // the shared file's password is refused by the server
    EXPECT_NE(r.err.find("общего файла настроек"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Неудачная попытка отправки файла на сервер. "), std::string::npos) << r.err;
    const std::string written = ExportDir() + "/Z66704129580001.xml";
    EXPECT_TRUE(fs::exists(written));  // the local file stays

    ::setenv("FTF_FTP_PASSWORD", "pw-Сервер1", 1);
    r = Ftf({"upload", written});
    RunResult again = Export("xml", order, {"--upload"});
    ::unsetenv("FTF_FTP_PASSWORD");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(root + "/in/Z66704129580001.xml"), ReadFile(written));
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(fs::exists(root + "/in/Z66704129580002.xml"));
    for (const RunResult& each : {r, again})
        EXPECT_EQ((each.out + each.err).find("pw-Сервер1"), std::string::npos);
}

}  // namespace
