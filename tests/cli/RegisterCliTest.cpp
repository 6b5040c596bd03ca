// `ftf register` run as a process over a server folder or an installed configuration, with its
// home and XDG folders in a fresh temporary folder.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/Dates.h"
#include "common/ScriptedPrompter.h"
#include "documents/Order.h"
#include "settings/RegistryStore.h"
#include "settings/Setup.h"

namespace fs = std::filesystem;

namespace {

// Exit status is -1 when the pipe could not be opened or the process did not exit normally. out is
// the captured standard output, and err is the standard error read back from a file.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

class RegisterCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter is shared by all tests in this process. Together with the pid and the clock
        // count, it gives each test its own root, including across parallel test processes.
        static std::atomic<int> counter{0};
        root_ = fs::temp_directory_path() /
                ("ftf-register-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        // SaveOrder writes into srv/Orders, and Reg names srv as the server folder, so both must
        // exist before any test body runs.
        fs::create_directories(root_ / "srv/Orders");
    }
    // This also removes the home, config, cache and data folders that the binary may have created
    // under the root.
    void TearDown() override { fs::remove_all(root_); }

    // Single-quotes an argument for the shell. Each embedded quote becomes '\'', which closes the
    // quote, adds an escaped quote and reopens, so O'Neil turns into 'O'\''Neil'. All other bytes,
    // Cyrillic included, pass through unchanged.
    static std::string Quote(const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }

    Result Ftf(const std::vector<std::string>& args) {
        std::string r = root_.string();
        // The binary runs in the root, with HOME and the XDG folders pointed below it.
        // Configurations made by `config add`, and the registry.ini written by
        // DeleteLeavesTheFileWhenTheOptionIsOff, therefore live there and never in the real user's
        // folders.
        std::string cmd = "cd " + Quote(r) + " && env HOME=" + Quote(r + "/home") +
                          " XDG_CONFIG_HOME=" + Quote(r + "/config") + " XDG_CACHE_HOME=" + Quote(r + "/cache") +
                          " XDG_DATA_HOME=" + Quote(r + "/data") + " " + Quote(FTF_BINARY_DIR "/ftf");
        for (const auto& a : args) cmd += " " + Quote(a);
        // popen reads only standard output, so standard error goes to a file that is read after
        // pclose, once the process has finished writing it.
        cmd += " 2>" + Quote(r + "/stderr.txt");
        Result result;
        FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe) return result;
        char buf[4096];
        // fread returns at most 4096 bytes per call, so the loop runs until end of file.
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) result.out.append(buf, n);
        int status = pclose(pipe);
        // pclose gives a wait status. Termination by a signal is reported as -1, not as an exit
        // code.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream err(r + "/stderr.txt");
        result.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
        return result;
    }

    // Registers with the server folder named on the command line.
    Result Reg(std::vector<std::string> args) {
        // The word "register" comes first; the server folder is added after the caller's
        // arguments.
        args.insert(args.begin(), "register");
        args.push_back("--server");
        args.push_back(Dir("srv"));
        return Ftf(args);
    }

    std::string Dir(const std::string& name) const { return (root_ / name).string(); }

    // Writes an order with no positions straight to srv/Orders, without a catalogue, while the
    // scripted prompter is in place. The number, customer and object name end up in the register's
    // columns.
    std::string SaveOrder(const std::string& name, const std::string& no, const std::string& customer,
                          int day = 1) {
        ftf::ScriptedPrompter quiet;
        ftf::ScopedPrompter guard(quiet);
        ftf::TftfOrder order;
        order.OrderNo = no;
        order.Customer = customer;
        order.ObjectName = "Дом " + no;
        // The day of April 2023 sets the Date column, and with it the order of `list --sort date`.
        order.RegDate = ftf::EncodeDate(2023, 4, day);
        const std::string file = Dir("srv/Orders/" + name);
        EXPECT_TRUE(order.SaveToFile(file));
        return file;
    }

    fs::path root_;
};

TEST_F(RegisterCliTest, AddListsRefusesDuplicatesAndGoesOn) {
    const std::string a = SaveOrder("a.ffo370", "17", "Петров", 3);
    const std::string b = SaveOrder("b.ffo370", "Z-2", "Сидоров", 2);
    const std::string dup = SaveOrder("c.ffo370", "z-2", "Другой");
    // "z-2" differs from "Z-2" only in case and is still refused. Status 2 reports that some files
    // failed while the others, counted on standard output, were registered.
    Result add = Reg({"add", a, b, dup});
    EXPECT_EQ(add.status, 2) << add.err;
    EXPECT_EQ(add.out, "Зарегистрировано заказов: 2\n");
    EXPECT_NE(add.err.find("Загружаемый заказ № z-2 уже существует в реестре заказов"), std::string::npos) << add.err;

    Result list = Reg({"list"});
    EXPECT_EQ(list.status, 0) << list.err;
    // Sorted by default, 17 (3 April) comes before Z-2 (2 April), so this is not date order. The
    // cost is 0.0000 because the orders have no positions.
    EXPECT_EQ(list.out,
              "Номер заказа\tДата\tЗаказчик\tОбъект\tСтоимость\n"
              "17\t03.04.2023\tПетров\tДом 17\t0.0000\n"
              "Z-2\t02.04.2023\tСидоров\tДом Z-2\t0.0000\n");
    Result byDate = Reg({"list", "--sort", "date"});
    // The three characters after the header's newline are the start of the first row; by date, Z-2
    // (day 2) precedes 17 (day 3).
    EXPECT_EQ(byDate.out.substr(byDate.out.find('\n') + 1, 3), "Z-2");

    // Registering the same file again is refused; nothing is added.
    Result again = Reg({"add", a});
    // A single file that is already registered also ends with status 2.
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(Reg({"list"}).out, list.out);
}

TEST_F(RegisterCliTest, DeleteAndArchiveNeedYesAndMoveTheFiles) {
    const std::string a = SaveOrder("a.ffo370", "1", "Петров");
    const std::string b = SaveOrder("b.ffo370", "2", "Сидоров");
    ASSERT_EQ(Reg({"add", a, b}).status, 0);

    Result refused = Reg({"delete", "1"});
    EXPECT_EQ(refused.status, 1);
    // Without --yes the question goes to standard error, the command stops with status 1, and the
    // file stays.
    EXPECT_NE(refused.err.find("Удалить заказ?"), std::string::npos) << refused.err;
    EXPECT_TRUE(fs::exists(a));

    Result deleted = Reg({"delete", "1", "--yes"});
    EXPECT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_FALSE(fs::exists(a));
    // The file moves into Recycled and its extension changes from .ffo370 to .ffo.
    EXPECT_TRUE(fs::exists(Dir("srv/Recycled/a.ffo")));  // the option is on unless the user turned it off
    std::ifstream hidden(Dir("srv/.hidden"));
    std::string line;
    // The first line of srv/.hidden must name the Recycled folder.
    std::getline(hidden, line);
    EXPECT_EQ(line, "Recycled");

    Result noYes = Reg({"archive", "2"});
    EXPECT_EQ(noYes.status, 1);
    EXPECT_NE(noYes.err.find("Поместить заказ в архив и удалить его из реестра?"), std::string::npos) << noYes.err;
    Result archived = Reg({"archive", "2", "--yes"});
    EXPECT_EQ(archived.status, 0) << archived.err;
    EXPECT_TRUE(fs::exists(Dir("srv/Archive/b.ffo")));
    EXPECT_EQ(Reg({"list"}).out, "Номер заказа\tДата\tЗаказчик\tОбъект\tСтоимость\n");

    Result unknown = Reg({"archive", "9", "--yes"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("Заказ № 9 не найден в реестре"), std::string::npos);
}

TEST_F(RegisterCliTest, DeleteLeavesTheFileWhenTheOptionIsOff) {
    const std::string a = SaveOrder("a.ffo370", "1", "Петров");
    ASSERT_EQ(Reg({"add", a}).status, 0);
    {
        // Writes MoveToRecycled = 0 into the registry file under XDG_CONFIG_HOME. The store is
        // closed at the end of the block, after Flush, before the binary reads it.
        auto store = ftf::OpenFileRegistry(Dir("config/fentorn/registry.ini"));
        store->CreateKey(ftf::kSetupRegistryKey);
        store->WriteInteger(ftf::kSetupRegistryKey, "MoveToRecycled", 0);
        store->Flush();
    }
    Result deleted = Reg({"delete", "1", "--yes"});
    EXPECT_EQ(deleted.status, 0) << deleted.err;
    // With the option off, only the record goes: the file stays in Orders and no Recycled folder
    // is made.
    EXPECT_TRUE(fs::exists(a));
    EXPECT_FALSE(fs::exists(Dir("srv/Recycled")));
}

TEST_F(RegisterCliTest, RefreshRereadsTheFile) {
    const std::string a = SaveOrder("a.ffo370", "5", "Старый");
    ASSERT_EQ(Reg({"add", a}).status, 0);
    // Rewrites the registered file in place with a new customer; refresh must pick up the change.
    SaveOrder("a.ffo370", "5", "Новый");
    Result refresh = Reg({"refresh", "5"});
    EXPECT_EQ(refresh.status, 0) << refresh.err;
    EXPECT_NE(Reg({"list"}).out.find("\tНовый\t"), std::string::npos);

    // Now the file holds number 6, so refreshing record 5 is refused.
    SaveOrder("a.ffo370", "6", "Новый");
    Result changed = Reg({"refresh", "5"});
    EXPECT_EQ(changed.status, 1);
    EXPECT_NE(changed.err.find("Изменился номер заказ, обновить данные невозможно!"), std::string::npos);
}

TEST_F(RegisterCliTest, TheDefaultConfigurationIsUsedWhenNoneIsNamed) {
    // No server folder and no configuration: nothing to list, status 1.
    Result none = Ftf({"register", "list"});
    EXPECT_EQ(none.status, 1);
    ASSERT_EQ(Ftf({"config", "add", "Цех", "--catalog", Dir("cat"), "--server", Dir("srv"), "--report", Dir("rep"),
                   "--default"}).status, 0);
    const std::string a = SaveOrder("a.ffo370", "42", "Петров");
    Result add = Ftf({"register", "add", a});
    EXPECT_EQ(add.status, 0) << add.err;
    Result named = Ftf({"register", "list", "--config", "Цех"});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_NE(named.out.find("\n42\t"), std::string::npos) << named.out;
    // Reg names srv explicitly. The identical output shows that the default configuration led to
    // that same register.
    EXPECT_EQ(Reg({"list"}).out, named.out);
    Result missing = Ftf({"register", "list", "--config", "Нет"});
    EXPECT_EQ(missing.status, 1);
}

}  // namespace

// A register in a folder this user may not write (told by its mode: the tests run as root, whom
// no access check refuses) is listed where it is; a change is refused with a message, and nothing
// is written into the folder, not even a lock file.
TEST_F(RegisterCliTest, AReadOnlyRegisterIsListedAndLeftUntouched) {
    const std::string a = SaveOrder("a.ffo370", "17", "Петров", 3);
    ASSERT_EQ(Reg({"add", a}).status, 0);
    const fs::path registry = Dir("srv/Registry");
    // Removing every write bit makes the folder read-only by its mode.
    const auto writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(registry, writeBits, fs::perm_options::remove);
    auto listing = [&registry] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(registry)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = listing();
    // Creating or removing any entry changes the folder's modification time. An unchanged stamp
    // therefore shows that not even a temporary lock file was made and deleted.
    const auto stamp = fs::last_write_time(registry);

    Result list = Reg({"list"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out, "Номер заказа\tДата\tЗаказчик\tОбъект\tСтоимость\n17\t03.04.2023\tПетров\tДом 17\t0.0000\n");
    Result add = Reg({"add", SaveOrder("b.ffo370", "18", "Сидоров")});
    EXPECT_NE(add.status, 0);
    EXPECT_NE(add.err.find("доступна только для чтения"), std::string::npos) << add.err;

    EXPECT_EQ(listing(), before);
    EXPECT_EQ(fs::last_write_time(registry), stamp);
    // Restores the bits. The listing then must match the one read while the folder was read-only.
    fs::permissions(registry, writeBits, fs::perm_options::add);
    EXPECT_EQ(Reg({"list"}).out, list.out);
}
