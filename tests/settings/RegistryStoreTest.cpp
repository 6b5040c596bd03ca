/*
 * Checks the registry store interface on both the in-memory store and the file store. The common
 * behaviour is covered: case-insensitive key and value names, creation order of subkeys, typed
 * reads that throw on a type mismatch, and refusal of bad names and of text that is not UTF-8. The
 * file-store tests add that nothing reaches disk before Flush or destruction, the file is left
 * owner-only, and values use a quoted, escaped text format. They also check that hand-written
 * lines are kept, that parse errors name the file and line, and that flushes merge with what other
 * stores or processes wrote meanwhile. ExerciseStore runs the shared checks on any store; the file
 * tests then reopen the path to see what was really written.
 */
#include "settings/RegistryStore.h"

#include <csignal>
#include <cstdlib>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/Error.h"
#include "TestSupport.h"

namespace ftf {
namespace {

using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// Root path shared by the common checks and the concurrency test; its mixed-case components let
// later lookups in other cases prove that matching ignores case.
const std::string kRoot = "\\SoftWare\\Gravik\\Fentorn\\Furniture380\\DBConfig\\Zove";

// The behaviour every store shares, run on the memory store and on a file store alike.
void ExerciseStore(RegistryStore& reg) {
    // The empty path names the root, which exists even in a store that holds nothing.
    EXPECT_TRUE(reg.KeyExists(""));
    EXPECT_FALSE(reg.KeyExists(kRoot));
    // Creating a deep key creates every missing parent as well, as the parent lookup below relies
    // on.
    reg.CreateKey(kRoot + "\\Main");
    reg.CreateKey(kRoot + "\\archive");
    reg.CreateKey(kRoot + "\\Бета");
    // A second create in another case adds no subkey: the listing below still has three names,
    // spelled as first created.
    reg.CreateKey(kRoot + "\\MAIN");  // exists already, in another case
    EXPECT_TRUE(reg.KeyExists("SOFTWARE\\gravik\\FENTORN"));  // parents exist, leading "\" optional
    // A trailing backslash is accepted and Cyrillic names also match regardless of case.
    EXPECT_TRUE(reg.KeyExists(kRoot + "\\бета\\"));
    EXPECT_FALSE(reg.KeyExists(kRoot + "\\Main\\Deeper"));
    // SubKeys returns names in creation order ("archive" after "Main"), not sorted, and in their
    // original case.
    EXPECT_EQ(reg.SubKeys(kRoot), (std::vector<std::string>{"Main", "archive", "Бета"}));
    // A lone backslash also names the root; only the first component below it is listed.
    EXPECT_EQ(reg.SubKeys("\\"), (std::vector<std::string>{"SoftWare"}));
    EXPECT_TRUE(reg.SubKeys(kRoot + "\\Main").empty());

    reg.WriteString(kRoot, "DefaultConfig", "Main");
    reg.WriteString(kRoot + "\\Main", "FTFCatalogDir", "C:\\Fentorn\\Catalog\\");
    reg.WriteInteger(kRoot, "Count", -17);
    // Binary values are byte strings that may hold zero bytes, so the length is passed explicitly.
    reg.WriteBinary(kRoot, "State", std::string("\x02\x00\xff", 3));
    // An empty binary value is stored and read back as an empty string, which differs from a
    // missing value.
    reg.WriteBinary(kRoot, "Nothing", "");
    EXPECT_EQ(reg.ReadString(kRoot, "defaultconfig"), "Main");
    EXPECT_EQ(reg.ReadString(kRoot + "\\MAIN", "FTFCATALOGDIR"), "C:\\Fentorn\\Catalog\\");
    EXPECT_EQ(reg.ReadInteger(kRoot, "Count"), -17);
    EXPECT_EQ(reg.ReadBinary(kRoot, "State"), std::string("\x02\x00\xff", 3));
    EXPECT_EQ(reg.ReadBinary(kRoot, "Nothing"), "");
    // A missing value reads as an empty optional, not an error; so does any value under a key that
    // does not exist.
    EXPECT_FALSE(reg.ReadString(kRoot, "Missing"));
    EXPECT_FALSE(reg.ReadInteger(kRoot + "\\NoSuchKey", "Count"));
    EXPECT_TRUE(reg.ValueExists(kRoot, "COUNT"));

    // A typed read of a value of another type is an error, as in the registry.
    EXPECT_THROW(reg.ReadInteger(kRoot, "DefaultConfig"), FtfError);
    // The check is symmetric: strings refuse integers and binaries too.
    EXPECT_THROW(reg.ReadString(kRoot, "Count"), FtfError);
    EXPECT_THROW(reg.ReadString(kRoot, "State"), FtfError);

    // Writing creates the key; overwriting may change the type.
    reg.WriteInteger(kRoot + "\\New\\Leaf", "X", 1);
    // Writing under "New\\Leaf" also created "New", which is why the reopened file store lists
    // "New" fourth.
    EXPECT_TRUE(reg.KeyExists(kRoot + "\\New"));
    // The overwrite replaces the integer with a string of the same name.
    reg.WriteString(kRoot, "Count", "now text");
    EXPECT_EQ(reg.ReadString(kRoot, "Count"), "now text");
    // Deletion matches the value name regardless of case.
    reg.DeleteValue(kRoot, "count");
    EXPECT_FALSE(reg.ValueExists(kRoot, "Count"));
    reg.DeleteValue(kRoot, "Count");  // deleting what is gone is no error

    // Each of these names could not be written as a single unambiguous "Name=value" line of the
    // file format, so every store refuses them.
    for (const char* bad : {"", "a=b", "[x", ";x", " lead", "trail ", "two\nlines"})
        EXPECT_THROW(reg.WriteInteger(kRoot, bad, 1), FtfError) << bad;
    // Key paths with an empty component, a component starting with a space or a line break are
    // refused.
    for (const char* bad : {"\\A\\\\B", "\\A\\ B", "\\A\nB"})
        EXPECT_THROW(reg.CreateKey(bad), FtfError) << bad;
}

TEST(RegistryStore, MemoryStore) {
    auto reg = NewMemoryRegistry();
    ExerciseStore(*reg);
    // On the memory store Flush neither throws nor drops the data read back below.
    reg->Flush();  // nothing to do, no error
    EXPECT_EQ(reg->ReadString(kRoot, "DefaultConfig"), "Main");
}

TEST(RegistryStore, FileStorePersistsEverythingAcrossOpens) {
    TempDir dir;
    // The directories above the file do not exist yet; the store must create them on Flush.
    std::string path = dir.File("sub/fentorn/registry.ini");
    {
        auto reg = OpenFileRegistry(path);
        ExerciseStore(*reg);
        EXPECT_FALSE(std::filesystem::exists(path));  // nothing on disk before Flush
        reg->Flush();
    }
    // A fresh store on the same path sees only what Flush wrote.
    auto again = OpenFileRegistry(path);
    // Creation order survives the round trip, including the key made implicitly by a write.
    EXPECT_EQ(again->SubKeys(kRoot), (std::vector<std::string>{"Main", "archive", "Бета", "New"}));
    EXPECT_EQ(again->ReadString(kRoot + "\\Main", "FTFCatalogDir"), "C:\\Fentorn\\Catalog\\");
    EXPECT_EQ(again->ReadBinary(kRoot, "State"), std::string("\x02\x00\xff", 3));
    EXPECT_EQ(again->ReadInteger(kRoot + "\\New\\Leaf", "X"), 1);
    // The deleted value stays absent after reloading.
    EXPECT_FALSE(again->ValueExists(kRoot, "Count"));
}

// The store keeps the user's FTP password: a new file and one found readable by others are
// both left readable by the owner only.
TEST(RegistryStore, FileIsReadableByItsOwnerOnly) {
    TempDir dir;
    const std::string path = dir.File("registry.ini");
    // Masks st_mode down to the permission bits, including setuid and sticky, so the comparison
    // with 0600 is exact.
    auto mode = [&] {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mode & 07777;
    };
    auto reg = OpenFileRegistry(path);
    reg->WriteString("\\A", "P", "x");
    reg->Flush();
    EXPECT_EQ(mode(), 0600u);
    ::chmod(path.c_str(), 0644);
    // After the file was made readable by others, the next Flush must restrict it to the owner
    // again.
    reg->WriteString("\\A", "P", "y");
    reg->Flush();
    EXPECT_EQ(mode(), 0600u);
    // The second flush replaced the value on disk, not only in memory.
    EXPECT_EQ(OpenFileRegistry(path)->ReadString("\\A", "P"), "y");
}

TEST(RegistryStore, FileFormatIsReadableText) {
    TempDir dir;
    std::string path = dir.File("registry.ini");
    auto reg = OpenFileRegistry(path);
    reg->WriteString("\\A", "Path", "C:\\Data");
    // Leading and trailing spaces, quotes, tab, CR, LF and a control byte all become backslash
    // escapes inside the quotes, as the expected text shows.
    reg->WriteString("\\A", "Odd", " \"q\"\ttab\r\nline\x01 ");
    // The largest 32-bit int round-trips with the "int:" prefix.
    reg->WriteInteger("\\A\\B", "N", 2147483647);
    // Binary data is written as lowercase hex after "hex:".
    reg->WriteBinary("\\A\\B", "Bytes", "\x0a\xff");
    reg->Flush();
    // Keys become "[path]" headers in creation order with their values below; backslashes in
    // strings are doubled.
    EXPECT_EQ(ReadAll(path),
              "[\\A]\n"
              "Path=\"C:\\\\Data\"\n"
              "Odd=\" \\\"q\\\"\\ttab\\r\\nline\\x01 \"\n"
              "[\\A\\B]\n"
              "N=int:2147483647\n"
              "Bytes=hex:0aff\n");
    auto again = OpenFileRegistry(path);
    // "A" without its leading backslash finds "\\A", and the escapes decode back to the exact
    // original bytes.
    EXPECT_EQ(again->ReadString("A", "Odd"), " \"q\"\ttab\r\nline\x01 ");
}

TEST(RegistryStore, HandWrittenFileWithCommentsIsReadAndKept) {
    TempDir dir;
    std::string path = dir.File("registry.ini");
    // Comments with ";" or "#", a blank line, spaces around "=" and the value, and uppercase hex
    // digits.
    const std::string text =
        "; written by hand\n"
        "\n"
        "[\\Soft]\n"
        "  Name = \"значение\"  \n"
        "# another comment\n"
        "Hex=hex:AbCd\n"
        "[\\Soft\\Sub]\n";
    WriteAll(path, text);
    auto reg = OpenFileRegistry(path);
    // Spaces outside the quotes are trimmed when reading.
    EXPECT_EQ(reg->ReadString("\\soft", "name"), "значение");
    EXPECT_EQ(reg->ReadBinary("\\Soft", "Hex"), "\xab\xcd");
    EXPECT_EQ(reg->SubKeys("\\Soft"), (std::vector<std::string>{"Sub"}));
    reg->WriteInteger("\\Soft", "Added", 5);
    reg->Flush();
    // Flush keeps every original line byte for byte and adds the new value at the end of its own
    // key's section, before the next header.
    EXPECT_EQ(ReadAll(path),
              "; written by hand\n\n[\\Soft]\n  Name = \"значение\"  \n# another comment\nHex=hex:AbCd\n"
              "Added=int:5\n[\\Soft\\Sub]\n");
}

TEST(RegistryStore, UnreadableFileNamesTheFileAndLine) {
    // File content and the one-based line number the error must name.
    struct Case {
        const char* text;
        int line;
    } cases[] = {
        {"[\\A]\nX=plain text\n", 2},       // no type
        {"[\\A]\nX=int:12x\n", 2},          // bad integer
        {"[\\A]\nX=int:99999999999\n", 2},  // out of range
        {"[\\A]\nX=hex:abc\n", 2},          // odd digits
        {"[\\A]\nX=hex:zz\n", 2},
        {"[\\A]\nX=\"open\n", 2},           // unterminated string
        {"[\\A]\nX=\"a\"b\"\n", 2},         // text after the closing quote
        {"[\\A]\nX=\"\\q\"\n", 2},          // unknown escape
        {"X=int:1\n[\\A]\n", 1},            // value outside any key
        {"[\\A]\njust words\n", 2},         // neither key nor value
        {"[\\A\n", 1},                      // broken header
        {"[A]\n", 1},                       // a key path starts with "\"
        {"[\\A\\\\B]\n", 1},                // empty component
        {"[\\A]\n[\\a]\n", 2},              // the same key twice
        {"[\\A]\nX=int:1\nx=int:2\n", 3},   // the same value twice
        {"[\\A]\nX=\"\xff\"\n", 2},         // not UTF-8
    };
    TempDir dir;
    std::string path = dir.File("registry.ini");
    for (const Case& c : cases) {
        WriteAll(path, c.text);
        try {
            // Opening parses the whole file, so a bad file throws at open rather than at the first
            // read.
            OpenFileRegistry(path);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const FtfError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(path), std::string::npos) << what;
            // The message names the line in the program's Russian wording, e.g. "строка 2" for a
            // bad value on the second line.
            EXPECT_NE(what.find("строка " + std::to_string(c.line)), std::string::npos) << c.text << what;
        }
        EXPECT_EQ(ReadAll(path), c.text);  // never overwritten
    }
}

// Both stores load the file before either has written anything.
TEST(RegistryStore, FlushKeepsWhatAnotherProcessWroteMeanwhile) {
    TempDir dir;
    std::string path = dir.File("registry.ini");
    auto first = OpenFileRegistry(path);
    auto second = OpenFileRegistry(path);
    first->WriteString("\\Cfg\\One", "V", "1");
    first->Flush();
    second->WriteString("\\Cfg\\Two", "V", "2");
    second->DeleteValue("\\Cfg\\One", "V");  // a change of its own to a key it never saw
    // The flush merges its own changes into what is on disk now: the key "One" it never loaded
    // survives, and its own deletion of V still takes effect.
    second->Flush();
    auto check = OpenFileRegistry(path);
    EXPECT_EQ(check->SubKeys("\\Cfg"), (std::vector<std::string>{"One", "Two"}));
    EXPECT_FALSE(check->ValueExists("\\Cfg\\One", "V"));
    EXPECT_EQ(check->ReadString("\\Cfg\\Two", "V"), "2");
}

TEST(RegistryStore, ProcessesFlushingAtOnceLoseNothing) {
    // Four processes add 25 keys each, every one with its own open, write and flush, as
    // `ftf config add` run from four shells does.
    TempDir dir;
    const std::string path = dir.File("fentorn/registry.ini");
    // 4 × 25 = 100 distinct keys are expected at the end.
    constexpr int kProcesses = 4, kEach = 25;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // Child branch: every exception turns into exit status 1, since a test failure raised
        // inside a child would not reach the parent.
        if (pid == 0) {
            ::alarm(120);  // a process stuck on the lock ends the test instead of hanging it
            int status = 0;
            try {
                for (int k = 0; k < kEach; ++k) {
                    auto reg = OpenFileRegistry(path);
                    const std::string key = kRoot + "\\P" + std::to_string(p) + "-" + std::to_string(k);
                    reg->WriteString(key, "FTFCatalogDir", "/c/" + std::to_string(k));
                    reg->Flush();
                }
            } catch (...) {
                status = 1;
            }
            // _Exit skips static destructors and atexit handlers, so the child neither runs the
            // parent's test teardown nor flushes copied stdio buffers.
            std::_Exit(status);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Any child killed by the alarm or failing a write fails the test here.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    auto reg = OpenFileRegistry(path);
    // A lost update between two concurrent flushes would leave fewer than 100 subkeys.
    EXPECT_EQ(reg->SubKeys(kRoot).size(), static_cast<std::size_t>(kProcesses * kEach));
    // The last key of the last process holds its own value.
    EXPECT_EQ(reg->ReadString(kRoot + "\\P3-24", "FTFCatalogDir"), "/c/24");
}

TEST(RegistryStore, TextThatIsNoUtf8IsRefusedBeforeItReachesTheFile) {
    TempDir dir;
    const std::string path = dir.File("registry.ini");
    {
        auto reg = OpenFileRegistry(path);
        reg->WriteString("\\A", "Good", "ok");
        // A lone 0xFF byte and an overlong two-byte sequence in a key path are refused both by
        // CreateKey and by writes that would create the key.
        for (const std::string bad : {"\\A\\N\xFF", "\\A\\\xC0\xAF"}) {
            EXPECT_THROW(reg->CreateKey(bad), FtfError);
            EXPECT_THROW(reg->WriteInteger(bad, "V", 1), FtfError);
        }
        EXPECT_THROW(reg->WriteString("\\A", "N\xFF", "x"), FtfError);
        EXPECT_THROW(reg->WriteBinary("\\A", "N\xED\xA0\x80", "x"), FtfError);  // a surrogate
        EXPECT_THROW(reg->WriteString("\\A", "V", "bad \xFF"), FtfError);
        // Even a delete with a bad name throws rather than quietly finding nothing.
        EXPECT_THROW(reg->DeleteValue("\\A", "N\xFF"), FtfError);
        // Flush succeeds: none of the refused calls left anything behind.
        reg->Flush();
    }
    auto again = OpenFileRegistry(path);  // still readable, with the one good write
    EXPECT_EQ(again->SubKeys("\\"), (std::vector<std::string>{"A"}));
    EXPECT_EQ(again->ReadString("\\A", "Good"), "ok");
    // The file holds exactly the one good key and value.
    EXPECT_EQ(ReadAll(path), "[\\A]\nGood=\"ok\"\n");
}

TEST(RegistryStore, FlushFailureIsAnErrorAndDestructionFlushes) {
    TempDir dir;
    // A regular file used as a directory component makes creating the store's directories fail.
    std::string blocker = dir.File("plain");
    WriteAll(blocker, "x");
    auto reg = OpenFileRegistry(blocker + "/fentorn/registry.ini");
    reg->WriteInteger("\\A", "N", 1);
    // The write itself succeeded in memory; the failure only surfaces on Flush, as FtfError.
    EXPECT_THROW(reg->Flush(), FtfError);

    std::string path = dir.File("registry.ini");
    {
        auto pending = OpenFileRegistry(path);
        // The store is destroyed without an explicit Flush; its destructor writes the value.
        pending->WriteInteger("\\A", "N", 7);
    }
    EXPECT_EQ(OpenFileRegistry(path)->ReadInteger("\\A", "N"), 7);
}

TEST(RegistryStore, UserStoreFollowsXdgConfigHomeAndCurrentCanBeReplaced) {
    TempDir dir;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The old value is copied, because the pointer from getenv may change once setenv runs.
    std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    {
        // The user store lives below the directory given by XDG_CONFIG_HOME, as the existence
        // check shows.
        auto reg = OpenUserRegistry();
        reg->WriteString("\\A", "V", "x");
        reg->Flush();
    }
    EXPECT_TRUE(std::filesystem::exists(dir.File("fentorn/registry.ini")));
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");

    auto memory = NewMemoryRegistry();
    // CurrentRegistry returns whatever store was installed, so writes through it land in the
    // memory store.
    SetCurrentRegistry(memory.get());
    CurrentRegistry().WriteInteger("\\A", "N", 3);
    EXPECT_EQ(memory->ReadInteger("\\A", "N"), 3);
    SetCurrentRegistry(nullptr);
    // Installing nullptr returns CurrentRegistry to a different default store.
    EXPECT_NE(&CurrentRegistry(), memory.get());
}

}  // namespace
}  // namespace ftf
