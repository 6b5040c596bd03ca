// The order register over a real register folder: registering files, opening, deleting and
// archiving with file moves and name clashes, refreshing, clearing, finding, sorting, and two
// data modules sharing one register.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "../common/TempDir.h"
#include <sqlite3.h>

#include "catalogue/SqliteStore.h"
#include "catalogue/Table.h"
#include "catalogue/Tdm.h"
#include "common/Dates.h"
#include "common/ScriptedPrompter.h"
#include "common/StoredPath.h"
#include "documents/Order.h"
#include "documents/Register.h"

namespace fs = std::filesystem;
using namespace ftf;
using ftf::test::TempDir;

namespace {

using Kind = PromptCall::Kind;

// Fixture that gives each test a fresh register over a temporary folder tree, a scripted prompter
// that records every message and question, and helpers that write order files and read back the
// register's numbers.
class RegisterTest : public ::testing::Test {
protected:
    // The registry folder must exist and be configured on the data module before Open, since the
    // register's table lives in that store; the recycle and archive folders are left uncreated so
    // tests can see when a move makes them.
    void SetUp() override {
        fs::create_directories(orders);
        fs::create_directories(registry);
        dm.ConfigureDatabase(dm.DB_Registry, registry);
        ASSERT_TRUE(reg.Open());
    }

    // Writes an order file with a fixed address, phones and currency 2, and returns its full path;
    // the object name is "Дом " plus the number, which the sort-by-object test relies on.
    std::string Save(const std::string& name, const std::string& no, const std::string& customer = "Иванов",
                     OleDate date = EncodeDate(2020, 5, 1), const std::string& dir = {}) {
        TftfOrder order;
        order.OrderNo = no;
        order.Customer = customer;
        order.ObjectName = "Дом " + no;
        order.Address = "ул. Ленина, 1";
        order.Phones = "123-45-67";
        order.RegDate = date;
        order.CurrencyId = 2;
        // An empty dir selects the orders folder, so such files are stored relative to it; any
        // other dir gives a file outside it.
        const std::string file = ((dir.empty() ? fs::path(orders) : fs::path(dir)) / name).string();
        fs::create_directories(fs::path(file).parent_path());
        // A failed save counts as a test failure, but the path is still returned; saving again
        // under the same name overwrites the file, which the refresh test uses to change an order
        // behind its record.
        EXPECT_TRUE(order.SaveToFile(file));
        return file;
    }

    // Registers the files directly, with no dialog, and requires every one to be accepted; an
    // ASSERT in this void helper only leaves the helper, so the calling test carries on after a
    // failure.
    void Register(const std::vector<std::string>& files) {
        RegisterFilesResult r = reg.RegisterOrderFiles(files);
        ASSERT_EQ(r.registered, static_cast<int>(files.size()));
    }

    // Reads the numbers in the table's current sort order by walking from First to Eof, which
    // leaves the cursor past the last record; tests call LocateNumber afterwards before acting on
    // a record.
    std::vector<std::string> Numbers() {
        Table& t = reg.Records();
        std::vector<std::string> out;
        for (t.First(); !t.Eof(); t.Next()) out.push_back(t.AsText("No"));
        return out;
    }

    std::vector<std::string> FilesIn(const std::string& dir) {
        std::vector<std::string> out;
        std::error_code ec;
        // The error_code overload turns a missing folder into an empty list instead of an
        // exception, so a test can check a folder that was never created.
        for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
        // Sorted so the result can be compared with a fixed list whatever order the directory
        // yields.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Declared first so the folder paths below can be built from it, and destroyed last, after the
    // register and the data module.
    TempDir root;
    std::string orders = (root.Path() / "Server/Orders").string();
    std::string registry = (root.Path() / "Server/Registry").string();
    // Neither the recycle nor the archive folder is created in SetUp.
    std::string recycled = (root.Path() / "Server/Recycled").string();
    std::string archive = (root.Path() / "Server/Archive").string();
    ScriptedPrompter prompter;
    // Built after and destroyed before the prompter it refers to, since members are constructed in
    // declaration order.
    ScopedPrompter guard{prompter};
    TDM dm;
    // Depends on dm, which is declared before it; the folders are passed as orders, recycled,
    // archive.
    OrderRegister reg{dm, RegisterFolders{orders, recycled, archive}};
};

TEST_F(RegisterTest, RegisterFilesAsksForFilesAndWritesTheRecords) {
    // This file lies in the orders folder, so the record keeps its name upper-cased behind a "%"
    // marker: "Заказ 7.ffo370" becomes "%ЗАКАЗ 7.FFO370".
    const std::string inside = Save("Заказ 7.ffo370", "7", "Петров", EncodeDate(2021, 3, 4));
    // This one lies outside the orders folder, so its stored path starts with a backslash instead.
    const std::string outside = Save("far.ffo370", "8", "Сидоров", EncodeDate(2021, 3, 5),
                                     (root.Path() / "elsewhere").string());
    // The queued answer is consumed by the next open-files dialog.
    prompter.AnswerOpenFiles({inside, outside});
    RegisterFilesResult r = reg.RegisterFiles();
    EXPECT_EQ(r.registered, 2);
    EXPECT_EQ(r.refused, 0);
    ASSERT_EQ(prompter.Calls().size() >= 1, true);
    const PromptCall& dialog = prompter.Calls().front();
    EXPECT_EQ(dialog.kind, Kind::OpenFiles);
    EXPECT_EQ(dialog.file.title, "Открыть заказ...");
    EXPECT_EQ(dialog.file.filter, "Заказ (*.ffo)|*.ffo|Все файлы (*.*)|*.*");
    EXPECT_EQ(dialog.file.defaultExt, ".ffo");
    EXPECT_EQ(dialog.file.initialDir, orders);
    EXPECT_TRUE(dialog.file.multiSelect);
    // Every busy state begun during registration must have been ended.
    EXPECT_EQ(prompter.BusyDepth(), 0);

    Table& t = reg.Records();
    ASSERT_TRUE(reg.LocateNumber("7"));
    EXPECT_EQ(t.AsText("Customer"), "Петров");
    EXPECT_EQ(t.AsText("Object"), "Дом 7");
    EXPECT_EQ(t.AsText("Address"), "ул. Ленина, 1");
    EXPECT_EQ(t.AsText("Phone"), "123-45-67");
    EXPECT_EQ(t.AsInt("Currency"), 2);
    EXPECT_EQ(t.Get("RegDate"), Value::FromDate(static_cast<std::int32_t>(EncodeDate(2021, 3, 4))));
    // The stored name is upper case, yet opening returns the path in its real case, so the stored
    // form is turned back into the name on disk.
    EXPECT_EQ(t.AsText("OrderFile"), "%ЗАКАЗ 7.FFO370");
    EXPECT_EQ(reg.OpenRegisteredOrder(), inside);

    ASSERT_TRUE(reg.LocateNumber("8"));
    EXPECT_EQ(t.AsText("OrderFile").substr(0, 1), "\\");
    EXPECT_EQ(reg.OpenRegisteredOrder(), outside);

    // With records present every command except save is enabled and the grid is editable.
    RegisterCommandState s = reg.CommandState();
    EXPECT_EQ(s.statusText, "Заказов: 2");
    EXPECT_TRUE(s.openEnabled && s.deleteEnabled && s.archiveEnabled && s.refreshEnabled && s.navigatorEnabled);
    EXPECT_FALSE(s.saveEnabled);
    EXPECT_FALSE(s.readOnly);
}

TEST_F(RegisterTest, CancelledDialogAndEmptyRegisterState) {
    // An empty answer stands for a cancelled dialog: nothing is registered or refused and no error
    // is shown.
    prompter.AnswerOpenFiles({});
    RegisterFilesResult r = reg.RegisterFiles();
    EXPECT_EQ(r.registered + r.refused, 0);
    // On an empty register the commands that need a record are disabled and the table is
    // read-only.
    RegisterCommandState s = reg.CommandState();
    EXPECT_EQ(s.statusText, "Заказов: 0");
    EXPECT_FALSE(s.openEnabled || s.deleteEnabled || s.archiveEnabled || s.refreshEnabled || s.navigatorEnabled);
    EXPECT_TRUE(s.readOnly);
    EXPECT_EQ(reg.OpenRegisteredOrder(), std::nullopt);
    EXPECT_TRUE(prompter.Texts(Kind::Error).empty());
}

// Numbers compare without regard to letter case, so "аБ-1" clashes with the registered "Аб-1"; a
// file with an empty number is refused too. Each refusal shows one error and the batch goes on, so
// "2" is still registered.
TEST_F(RegisterTest, RefusedFilesAreReportedAndTheOthersRegistered) {
    Register({Save("a.ffo370", "Аб-1")});
    const std::string sameOtherCase = Save("b.ffo370", "аБ-1");
    const std::string noNumber = Save("c.ffo370", "");
    const std::string good = Save("d.ffo370", "2");
    RegisterFilesResult r = reg.RegisterOrderFiles({sameOtherCase, noNumber, good});
    EXPECT_EQ(r.registered, 1);
    EXPECT_EQ(r.refused, 2);
    // A refusal is not an abort; only the append-failure question can end the batch.
    EXPECT_FALSE(r.aborted);
    EXPECT_EQ(prompter.Texts(Kind::Error),
              (std::vector<std::string>{
                  "Загружаемый заказ № аБ-1 уже существует\r\nв реестре заказов, Вы можете только\r\n"
                  "обновить данные!",
                  "Загружаемый заказ не имеет номера!\r\nДля учета заказа необходимо наличие номера."}));
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"2", "Аб-1"}));
}

// Append failures differ from refusals: each one asks whether to go on. Trace: X1 fails and the
// first answer continues, 2 is added, X3 fails and the second answer stops, so 4 is never tried,
// giving 1 registered, 2 refused and aborted set.
TEST_F(RegisterTest, AFailedAppendAsksWhetherToGoOn) {
    // The store refuses numbers beginning with "X", as a server might refuse a write.
    auto* store = dynamic_cast<SqliteStore*>(dm.DB_Registry.GetStore());
    ASSERT_NE(store, nullptr);
    // The trigger makes the store itself refuse the insert, so the failure comes through the
    // register's normal write path.
    ASSERT_EQ(sqlite3_exec(store->Handle(),
                           "CREATE TRIGGER refuse BEFORE INSERT ON \"OrderLst\" WHEN NEW.\"No\" LIKE 'X%' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const std::vector<std::string> files{Save("1.ffo370", "X1"), Save("2.ffo370", "2"), Save("3.ffo370", "X3"),
                                         Save("4.ffo370", "4")};
    prompter.AnswerOk(true);   // go on after X1
    prompter.AnswerOk(false);  // stop after X3
    RegisterFilesResult r = reg.RegisterOrderFiles(files);
    EXPECT_EQ(r.registered, 1);
    EXPECT_EQ(r.refused, 2);
    EXPECT_TRUE(r.aborted);
    const std::vector<std::string> questions = prompter.Texts(Kind::OkAbort);
    ASSERT_EQ(questions.size(), 2u);
    // The question wraps the store's own error text in parentheses between a fixed heading and the
    // question about going on.
    EXPECT_EQ(questions[0].rfind("Ошибка добавления заказа в реестр!\r\n(", 0), 0u) << questions[0];
    EXPECT_NE(questions[0].find("refused"), std::string::npos) << questions[0];
    const std::string tail = ")\r\n\r\nПродолжать регистрацию?";
    ASSERT_GT(questions[0].size(), tail.size());
    EXPECT_EQ(questions[0].substr(questions[0].size() - tail.size()), tail);
    EXPECT_EQ(Numbers(), std::vector<std::string>{"2"});
    // After an abort the busy state is ended and the grid's controls are enabled again.
    EXPECT_EQ(prompter.BusyDepth(), 0);
    EXPECT_FALSE(reg.Records().ControlsDisabled());
}

TEST_F(RegisterTest, OpenReportsAMissingFileAndFollowsAnEditedPath) {
    Register({Save("x.ffo370", "5")});
    // Saved under folders with mixed-case names, so opening must turn the upper-cased stored form
    // back into the real names.
    const std::string other = Save("Other.FFO370", "5", "Иванов", EncodeDate(2020, 1, 1),
                                   (root.Path() / "Mixed/Case").string());
    Table& t = reg.Records();
    t.Edit();
    t.Set("OrderFile", Value(ToStoredForm(other)));  // typed by the user, upper-cased
    t.Post();
    EXPECT_EQ(reg.OpenRegisteredOrder(), other);

    t.Edit();
    // A "%" path is taken relative to the orders folder; no such file exists here, so opening
    // returns nothing and the error names the expected path in its stored case.
    t.Set("OrderFile", Value("%GONE.FFO370"));
    t.Post();
    EXPECT_EQ(reg.OpenRegisteredOrder(), std::nullopt);
    EXPECT_EQ(prompter.Texts(Kind::Error),
              std::vector<std::string>{"Невозможно найти файл заказа № 5!\r\nФайл: " + orders + "/GONE.FFO370."});
}

TEST_F(RegisterTest, DeleteAsksAndMovesToTheHiddenRecycleFolderOnlyWhenAsked) {
    // The first argument of DeleteFromRegister decides whether to ask and the second whether the
    // file moves to the recycle folder, as the three deletes below show.
    const std::string a = Save("a.ffo370", "1");
    const std::string b = Save("b.ffo370", "2");
    const std::string c = Save("c.ffo370", "3");
    Register({a, b, c});

    ASSERT_TRUE(reg.LocateNumber("1"));
    // Answering no to the destructive question leaves all three records.
    prompter.AnswerOk(false);
    reg.DeleteFromRegister(true, true);
    EXPECT_EQ(Numbers().size(), 3u);
    EXPECT_EQ(prompter.Texts(Kind::OkCancel), std::vector<std::string>{"Удалить заказ?"});
    EXPECT_EQ(prompter.Calls().back().questionKind, QuestionKind::Destructive);

    // The option off: the record goes, the file stays.
    ASSERT_TRUE(reg.LocateNumber("1"));
    prompter.AnswerOk(true);
    // A confirmed delete with the move off.
    reg.DeleteFromRegister(true, false);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"2", "3"}));
    EXPECT_TRUE(fs::exists(a));
    // The recycle folder is not created when no file is moved.
    EXPECT_FALSE(fs::exists(recycled));

    // Ctrl+Del: no question; the file moves into a new hidden folder as .ffo.
    ASSERT_TRUE(reg.LocateNumber("2"));
    // No question is shown for this call.
    reg.DeleteFromRegister(false, true);
    EXPECT_EQ(Numbers(), std::vector<std::string>{"3"});
    EXPECT_FALSE(fs::exists(b));
    // The file keeps its base name but takes the ".ffo" extension.
    EXPECT_EQ(FilesIn(recycled), std::vector<std::string>{"b.ffo"});
    // The newly made folder is listed by name in a ".hidden" file in its parent folder; only the
    // first line is checked.
    std::ifstream hidden(root.Path() / "Server/.hidden");
    std::string line;
    std::getline(hidden, line);
    EXPECT_EQ(line, "Recycled");
    // Still two questions, both from the first two deletes.
    EXPECT_EQ(prompter.Texts(Kind::OkCancel).size(), 2u);
    EXPECT_EQ(prompter.BusyDepth(), 0);
}

TEST_F(RegisterTest, ArchiveNamesClashWithTildeCounters) {
    // Archive names replace the inner dot or semicolon with "_" and take ".ffo"; a clash adds a
    // counter. Trace: "A.B.ffo370" gives "A_B.ffo", "A.B.ffo" from another folder also wants
    // "A_B.ffo" and gets "A_B~1.ffo", and "A;B.ffo370" gets "A_B~2.ffo".
    const std::string first = Save("A.B.ffo370", "1");
    const std::string second = Save("A.B.ffo", "2", "Иванов", EncodeDate(2020, 1, 1), (root.Path() / "other").string());
    const std::string third = Save("A;B.ffo370", "3");
    Register({first, second, third});
    for (const char* no : {"1", "2", "3"}) {
        ASSERT_TRUE(reg.LocateNumber(no));
        // One confirmation is queued for each archive command, and each command asks once.
        prompter.AnswerOk(true);
        reg.MoveToArchive();
    }
    EXPECT_EQ(prompter.Texts(Kind::OkCancel),
              std::vector<std::string>(3, "Поместить заказ в архив и удалить его из реестра?"));
    EXPECT_TRUE(Numbers().empty());
    EXPECT_EQ(FilesIn(archive), (std::vector<std::string>{"A_B.ffo", "A_B~1.ffo", "A_B~2.ffo"}));
    EXPECT_FALSE(fs::exists(first) || fs::exists(second) || fs::exists(third));
    EXPECT_TRUE(prompter.Texts(Kind::Error).empty());
}

TEST_F(RegisterTest, MoveTargetCounterRunsOutAt10000) {
    TempDir target;
    // Tests the target-name function directly: "n.o.ffo370" becomes "n_o.ffo" in the target folder
    // while that name is free.
    EXPECT_EQ(RegisterMoveTarget("/x/n.o.ffo370", target.Str()), target.Str() + "/n_o.ffo");
    target.Touch("n_o.ffo");
    for (int i = 1; i <= 9999; ++i) target.Touch("n_o~" + std::to_string(i) + ".ffo");
    // With "n_o.ffo" and every counter from 1 to 9999 taken, the result is "n_o~10000.ffo".
    EXPECT_EQ(RegisterMoveTarget("/x/n.o.ffo370", target.Str()), target.Str() + "/n_o~10000.ffo");
    fs::remove(target.Path() / "n_o~4711.ffo");
    // Freeing "~4711" makes it the answer, so the search starts again from the lowest counter
    // rather than after the highest.
    EXPECT_EQ(RegisterMoveTarget("/x/n.o.ffo370", target.Str()), target.Str() + "/n_o~4711.ffo");
}

TEST_F(RegisterTest, MarkedRecordsAreTreatedInMarkingOrderAndTheCurrentOneIsNot) {
    std::vector<std::string> files;
    for (int i = 1; i <= 5; ++i) files.push_back(Save("o" + std::to_string(i) + ".ffo370", std::to_string(i)));
    Register(files);
    // Removed after registration, so record 4 names a file that is gone.
    fs::remove(files[3]);  // order 4: its file is gone
    Table& t = reg.Records();
    for (const char* no : {"4", "2", "5"}) {
        ASSERT_TRUE(reg.LocateNumber(no));
        t.SetMarked(true);
    }
    ASSERT_TRUE(reg.LocateNumber("1"));  // current, not marked
    prompter.AnswerOk(true);
    // When records are marked, archiving acts on them and not on the unmarked current record; one
    // question covers all of them.
    reg.MoveToArchive();
    // Record 4 is removed even though its file was missing; only 2 and 5 reach the archive.
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"1", "3"}));
    // Marks are cleared after the command.
    EXPECT_TRUE(t.Marks().empty());
    EXPECT_EQ(FilesIn(archive), (std::vector<std::string>{"o2.ffo", "o5.ffo"}));
    // The warning shows the missing file's path from its stored, upper-cased form.
    EXPECT_EQ(prompter.Texts(Kind::Warning),
              std::vector<std::string>{"Заказ не был помещен в архив,\r\nт.к. не найден соответствующий ему файл:\r\n" +
                                       orders + "/O4.FFO370."});  // a missing name keeps its stored case
    EXPECT_TRUE(fs::exists(files[0]) && fs::exists(files[2]));
}

TEST_F(RegisterTest, MissingFileWarningOfTheRecycleFolder) {
    const std::string f = Save("m.ffo370", "1");
    Register({f});
    fs::remove(f);
    // With no marks the current, only record is taken; the missing file gives the recycle-folder
    // warning rather than the archive one, and the record still goes.
    reg.DeleteFromRegister(false, true);
    EXPECT_TRUE(Numbers().empty());
    EXPECT_EQ(prompter.Texts(Kind::Warning),
              std::vector<std::string>{"Заказ не был помещен в мусорку,\r\nт.к. не найден соответствующий ему файл:\r\n" +
                                       orders + "/M.FFO370."});
}

// The file moves first: one that cannot be moved keeps its record, and the message says why.
TEST_F(RegisterTest, AFileThatCannotBeMovedKeepsItsRecord) {
    const std::string f = Save("keep.ffo370", "1");
    Register({f});
    // A regular file named "plain" makes any folder under it impossible to create.
    root.Touch("plain", "not a folder");
    // Shares dm with reg and is never opened, yet acts on the same records, as Numbers(), read
    // through reg, shows.
    OrderRegister blocked{dm, RegisterFolders{orders, recycled, (root.Path() / "plain/Archive").string()}};
    prompter.AnswerOk(true);
    // Zero records done: the move fails before the record is touched, so both record and file
    // stay.
    EXPECT_EQ(blocked.MoveToArchive(), 0);
    EXPECT_EQ(Numbers(), std::vector<std::string>{"1"});
    EXPECT_TRUE(fs::exists(f));
    ASSERT_EQ(prompter.Texts(Kind::Error).size(), 1u);
    const std::string error = prompter.Texts(Kind::Error)[0];
    // The message starts with an error number and the source path, then names the intended target
    // and gives the reason in parentheses.
    EXPECT_EQ(error.rfind("Ошибка 20 переноса файла\r\n" + f + "\r\nв ", 0), 0u) << error;
    EXPECT_NE(error.find("plain/Archive/keep.ffo!\r\n(часть пути не является папкой)"), std::string::npos) << error;

    // No archive folder configured: archiving is refused before the question, record and file stay.
    OrderRegister unconfigured{dm, RegisterFolders{orders, "", ""}};
    // Clears earlier calls so the counts below cover only this command.
    prompter.ClearCalls();
    // With no archive folder the command is refused with an error before any question.
    EXPECT_EQ(unconfigured.MoveToArchive(), 0);
    EXPECT_EQ(Numbers(), std::vector<std::string>{"1"});
    EXPECT_TRUE(fs::exists(f));
    EXPECT_TRUE(prompter.Texts(Kind::OkCancel).empty());
    ASSERT_EQ(prompter.Texts(Kind::Error).size(), 1u);
    EXPECT_EQ(prompter.Texts(Kind::Error)[0].rfind("Не задана папка архива заказов!", 0), 0u);

    // No recycle folder: a delete leaves the file where it is, silently, and the record goes.
    prompter.ClearCalls();
    // Deleting with the move requested still removes the record and returns 1, leaving the file in
    // place.
    EXPECT_EQ(unconfigured.DeleteFromRegister(false, true), 1);
    EXPECT_TRUE(Numbers().empty());
    EXPECT_TRUE(fs::exists(f));
    // Passes if no calls were made or none of them was an error.
    EXPECT_TRUE(prompter.Calls().empty() || prompter.Texts(Kind::Error).empty());
}

// A record the store refuses to delete gets its file back from the archive, and the command
// stops there; the records before it stay deleted.
TEST_F(RegisterTest, ARecordThatCannotBeDeletedGetsItsFileBack) {
    std::vector<std::string> files;
    for (int i = 1; i <= 3; ++i) files.push_back(Save("o" + std::to_string(i) + ".ffo370", std::to_string(i)));
    Register(files);
    auto* store = dynamic_cast<SqliteStore*>(dm.DB_Registry.GetStore());
    ASSERT_NE(store, nullptr);
    // The trigger refuses to delete record 2 only, so the failure arrives after its file has been
    // moved.
    ASSERT_EQ(sqlite3_exec(store->Handle(),
                           "CREATE TRIGGER keep BEFORE DELETE ON \"OrderLst\" WHEN OLD.\"No\" = '2' "
                           "BEGIN SELECT RAISE(ABORT, 'kept'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Table& t = reg.Records();
    for (const char* no : {"1", "2", "3"}) {
        ASSERT_TRUE(reg.LocateNumber(no));
        t.SetMarked(true);
    }
    prompter.AnswerOk(true);
    // Trace: 1 is archived and deleted; 2's file moves, its delete fails, the file goes back and
    // the command stops, so 3 is never tried and the count is 1.
    EXPECT_EQ(reg.MoveToArchive(), 1);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(FilesIn(archive), std::vector<std::string>{"o1.ffo"});
    // File 2 is back in the orders folder and file 3 was never moved.
    EXPECT_TRUE(fs::exists(files[1]) && fs::exists(files[2]));
    ASSERT_EQ(prompter.Texts(Kind::Error).size(), 1u);
    EXPECT_EQ(prompter.Texts(Kind::Error)[0].rfind("Ошибка удаления из реестра!\r\n(", 0), 0u);
    EXPECT_NE(prompter.Texts(Kind::Error)[0].find("kept"), std::string::npos);
}

TEST_F(RegisterTest, RefreshRecordRereadsTheFileUnlessItsNumberChanged) {
    const std::string f = Save("r.ffo370", "R1", "Старый");
    Register({f});
    Table& t = reg.Records();
    // Note is a field the order file does not carry, so refreshing should keep it.
    t.Edit();
    t.Set("Note", Value("заметка"));
    t.Post();
    // Overwrites the registered file with a new customer and date under the same number.
    Save("r.ffo370", "R1", "Новый", EncodeDate(2022, 2, 2));

    // Declining leaves the record as it was and returns false.
    prompter.AnswerOk(false);
    EXPECT_FALSE(reg.RefreshRecord());
    EXPECT_EQ(t.AsText("Customer"), "Старый");

    prompter.AnswerOk(true);
    // Rereads customer and date from the file while the number, the note and the stored path stay.
    EXPECT_TRUE(reg.RefreshRecord());
    EXPECT_EQ(prompter.Texts(Kind::OkCancel), std::vector<std::string>(2, "Обновить данные по заказу?"));
    EXPECT_EQ(t.AsText("No"), "R1");
    EXPECT_EQ(t.AsText("Customer"), "Новый");
    EXPECT_EQ(t.Get("RegDate"), Value::FromDate(static_cast<std::int32_t>(EncodeDate(2022, 2, 2))));
    EXPECT_EQ(t.AsText("Note"), "заметка");
    EXPECT_EQ(t.AsText("OrderFile"), "%R.FFO370");

    // A number that differs only in case counts as changed here and is refused with an error,
    // while registration treats such numbers as equal.
    Save("r.ffo370", "r1", "Другой");  // the number differs in case only: still refused
    prompter.AnswerOk(true);
    EXPECT_FALSE(reg.RefreshRecord());
    EXPECT_EQ(t.AsText("Customer"), "Новый");

    // With the file gone, refreshing reports it missing by its stored path.
    fs::remove(f);
    prompter.AnswerOk(true);
    EXPECT_FALSE(reg.RefreshRecord());
    EXPECT_EQ(prompter.Texts(Kind::Error),
              (std::vector<std::string>{
                  "Изменился номер заказ, обновить данные невозможно!\r\nПеререгистрируйте заказ.",
                  "Невозможно найти файл заказа № R1!\r\nФайл: " + orders + "/R.FFO370."}));
}

TEST_F(RegisterTest, ClearRegisterKeepsTheFiles) {
    const std::string a = Save("a.ffo370", "1");
    Register({a, Save("b.ffo370", "2")});
    prompter.AnswerOk(false);
    // Declined: false is returned and both records stay.
    EXPECT_FALSE(reg.ClearRegister());
    EXPECT_EQ(Numbers().size(), 2u);
    prompter.AnswerOk(true);
    EXPECT_TRUE(reg.ClearRegister());
    EXPECT_EQ(prompter.Texts(Kind::OkCancel),
              std::vector<std::string>(2, "Очистить реестр заказов не удаляя файлы заказов?"));
    EXPECT_TRUE(Numbers().empty());
    EXPECT_TRUE(fs::exists(a));
    // Read back from the store, not only from memory.
    dm.RefreshTable(reg.Records());
    EXPECT_TRUE(Numbers().empty());
    // An empty register returns false without asking, so the question count stays at two.
    EXPECT_FALSE(reg.ClearRegister());  // empty: no question
    EXPECT_EQ(prompter.Texts(Kind::OkCancel).size(), 2u);
}

TEST_F(RegisterTest, FindByTheSelectedColumnFromTheStartOfTheField) {
    Register({Save("1.ffo370", "0120", "Андреев"), Save("2.ffo370", "120", "ИВАНОВ Пётр"),
              Save("3.ffo370", "50", "Сидоров")});
    Table& t = reg.Records();
    struct Case {
        std::string column, prompt, input, expectedNo;
    };
    // Matching ignores case and starts at the beginning of the field. Trace: "12" matches "120"
    // but not "0120"; "иванов" matches "ИВАНОВ Пётр"; "дом 01" matches "Дом 0120". The RegDate
    // column searches by number with the number prompt, so "5" finds "50".
    const Case cases[] = {
        {"No", "Номер заказа", "12", "120"},
        {"RegDate", "Номер заказа", "5", "50"},
        {"Customer", "Заказчик", "иванов", "120"},
        {"Object", "Объект", "дом 01", "0120"},
    };
    for (const Case& c : cases) {
        // Each case starts from the same cursor position with an empty call list.
        t.Last();
        prompter.ClearCalls();
        // One queued input is consumed by the search's input line.
        prompter.AnswerInput(c.input);
        EXPECT_TRUE(reg.FindInRegister(c.column)) << c.column;
        EXPECT_EQ(t.AsText("No"), c.expectedNo) << c.column;
        ASSERT_EQ(prompter.Calls().size(), 1u);
        EXPECT_EQ(prompter.Calls()[0].text, c.prompt);
        // The input line gets a caption and an empty default.
        EXPECT_EQ(prompter.Calls()[0].details, (std::vector<std::string>{"Поиск", ""}));
    }
    ASSERT_TRUE(reg.LocateNumber("50"));
    // A failed search returns false and leaves the cursor on the located record.
    prompter.AnswerInput("nothing");
    EXPECT_FALSE(reg.FindInRegister("No"));
    EXPECT_EQ(t.AsText("No"), "50");
    // A cancelled input behaves the same way.
    prompter.AnswerInput(std::nullopt);
    EXPECT_FALSE(reg.FindInRegister("No"));
    EXPECT_EQ(t.AsText("No"), "50");
}

TEST_F(RegisterTest, SortAndTitleClicks) {
    Register({Save("1.ffo370", "3", "Борисов", EncodeDate(2020, 1, 2)), Save("2.ffo370", "1", "Волков", EncodeDate(2020, 1, 3)),
              Save("3.ffo370", "2", "Андреев", EncodeDate(2020, 1, 1))});
    // By date the order is "2" (1 Jan), "3" (2 Jan), "1" (3 Jan).
    reg.SortRegister(RegisterSort::ByDate);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"2", "3", "1"}));
    EXPECT_EQ(reg.CommandState().sort, RegisterSort::ByDate);
    // Clicking the customer title sorts by customer; "Андреев", "Борисов", "Волков" give the same
    // "2", "3", "1", so only Sort() shows the change.
    reg.TitleClick("Customer");
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"2", "3", "1"}));
    EXPECT_EQ(reg.Sort(), RegisterSort::ByCustomer);
    reg.SortRegister(RegisterSort::ByObject);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"1", "2", "3"}));  // "Дом 1" < "Дом 2" < "Дом 3"
    // A title with no sort of its own falls back to sorting by number.
    reg.TitleClick("Cost");
    EXPECT_EQ(reg.Sort(), RegisterSort::ByNumber);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"1", "2", "3"}));

    Table& t = reg.Records();
    // The "Selected" title toggles marks: with none marked it marks all, with all marked it clears
    // them, and with some marked it also clears them.
    reg.TitleClick("Selected");
    EXPECT_EQ(t.Marks().size(), 3u);
    reg.TitleClick("Selected");
    EXPECT_TRUE(t.Marks().empty());
    ASSERT_TRUE(reg.LocateNumber("2"));
    t.SetMarked(true);
    reg.TitleClick("Selected");  // some marked: all unmarked
    EXPECT_TRUE(t.Marks().empty());
}

// Two data modules over one register folder, as two processes would be: each one's rows are
// stale, yet the check runs on rows read inside the write transaction.
TEST_F(RegisterTest, TwoModulesNeverRegisterOneNumberTwice) {
    // A second data module over the same registry folder, driving its own register.
    TDM other;
    other.ConfigureDatabase(other.DB_Registry, registry);
    OrderRegister second{other, RegisterFolders{orders, recycled, archive}};
    // Opened before anything is registered, so its loaded rows never show N-1.
    ASSERT_TRUE(second.Open());  // reads the empty register now

    Register({Save("a.ffo370", "N-1")});
    // "n-1" is refused because reg has already written "N-1", although the second register's rows
    // do not hold it; "N-2" goes in.
    RegisterFilesResult r = second.RegisterOrderFiles({Save("b.ffo370", "n-1"), Save("c.ffo370", "N-2")});
    EXPECT_EQ(r.registered, 1);
    EXPECT_EQ(r.refused, 1);
    EXPECT_EQ(prompter.Texts(Kind::Error).size(), 1u);
    // reg's rows are stale too until refreshed; afterwards it sees the number written through the
    // other module.
    dm.RefreshTable(reg.Records());
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"N-1", "N-2"}));
}

// A prompter the threads may share: messages are counted under a lock; questions say no.
class CountingPrompter final : public Prompter {
public:
    // Every message kind goes into one list through Add.
    void ShowError(const std::string& text) override { Add(text); }
    void ShowWarning(const std::string& text) override { Add(text); }
    void ShowInfo(const std::string& text) override { Add(text); }
    void ShowPlain(const std::string& text) override { Add(text); }
    // The comma expression records the text and then declines the question.
    bool AskOkCancel(const std::string& text, QuestionKind) override { return Add(text), false; }
    bool AskOkAbort(const std::string& text, QuestionKind) override { return Add(text), false; }
    int AskTwoButtons(const std::string& text, const std::string&, const std::string&, const std::string&,
                      QuestionKind) override {
        return Add(text), 0;
    }
    // Three-way questions are answered with Cancel.
    YesNoCancel AskYesNoCancel(const std::string& text, QuestionKind) override { return Add(text), YesNoCancel::Cancel; }
    // Records only the prompt text, then reports the input as cancelled.
    std::optional<std::string> InputLine(const std::string&, const std::string& p, const std::string&) override {
        return Add(p), std::nullopt;
    }
    // File dialogs return nothing, so no file is chosen through this prompter.
    std::vector<std::string> OpenFiles(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> SaveFile(const FileDialogRequest&) override { return std::nullopt; }
    int Choose(const ChoiceRequest&) override { return 0; }
    // Busy calls are ignored, so no depth is tracked across threads.
    void BeginBusy(bool) override {}
    void EndBusy() override {}
    // Returns a copy taken under the lock, so the caller reads it without holding the mutex.
    std::vector<std::string> Texts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return texts_;
    }

private:
    // Locks because both register threads may report at the same time.
    void Add(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        texts_.push_back(text);
    }
    std::mutex mutex_;
    std::vector<std::string> texts_;
};

TEST_F(RegisterTest, TwoModulesRegisteringAtTheSameTimeLoseNothing) {
    // Fifteen rounds of four files: per round one unique number on each side and one number shared
    // by both lists, 60 files in all.
    constexpr int kEach = 15;
    std::vector<std::string> filesA, filesB;
    for (int i = 0; i < kEach; ++i) {
        const std::string s = std::to_string(i);
        filesA.push_back(Save("a" + s + ".ffo370", "A" + s));
        filesB.push_back(Save("b" + s + ".ffo370", "B" + s));
        // The shared numbers: the same number in both lists, in other letter case for one side.
        filesA.push_back(Save("sa" + s + ".ffo370", "S" + s));
        filesB.push_back(Save("sb" + s + ".ffo370", "s" + s));
    }
    CountingPrompter counting;
    ScopedPrompter shared{counting};
    // Two data modules over the same registry folder, each driving its own register on its own
    // thread.
    TDM dmA, dmB;
    dmA.ConfigureDatabase(dmA.DB_Registry, registry);
    dmB.ConfigureDatabase(dmB.DB_Registry, registry);
    OrderRegister regA{dmA, RegisterFolders{orders, recycled, archive}};
    OrderRegister regB{dmB, RegisterFolders{orders, recycled, archive}};
    ASSERT_TRUE(regA.Open());
    ASSERT_TRUE(regB.Open());
    RegisterFilesResult ra, rb;
    // Results are captured by reference and read only after both joins.
    std::thread ta([&] { ra = regA.RegisterOrderFiles(filesA); });
    std::thread tb([&] { rb = regB.RegisterOrderFiles(filesB); });
    ta.join();
    tb.join();

    // Trace: 30 unique numbers plus 15 shared ones registered once each gives 45; the other copy
    // of each shared number is refused, giving 15.
    EXPECT_EQ(ra.registered + rb.registered, 3 * kEach);
    EXPECT_EQ(ra.refused + rb.refused, kEach);
    // Every message must be a duplicate refusal; any other failure would show a different text.
    for (const std::string& text : counting.Texts()) EXPECT_NE(text.find("уже существует"), std::string::npos) << text;
    // reg's data module took no part, so its rows are reread from the store first.
    dm.RefreshTable(reg.Records());
    std::vector<std::string> numbers = Numbers();
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(3 * kEach));
    std::set<std::string> upper;
    for (std::string n : numbers) {
        // Upper-casing ASCII letters suffices, as these numbers hold only Latin letters and
        // digits; the cast to unsigned char keeps toupper's argument in range.
        for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Inserting into the set reveals a number already seen in another case.
        EXPECT_TRUE(upper.insert(n).second) << "twice: " << n;
    }
}

}  // namespace

// The file reference is editable: delete and archive move only the record's own order file.
// Another order's file, a file that is no order, and a file whose number differs stay put with
// a warning; the record goes all the same.
TEST_F(RegisterTest, OnlyTheRecordsOwnOrderFileIsMoved) {
    struct Case {
        const char* what;
        std::string content;  // "" = a saved order numbered `fileNo`
        std::string fileNo;
        bool moved;
    };
    // Only a saved order whose number equals the record's, ignoring case, is moved: "1" and "a1"
    // against "A1" move, while number "2", a text file and an empty file stay with a warning.
    const std::vector<Case> cases = {
        {"its own order", "", "1", true},
        {"the same number in other letter case", "", "a1", true},
        {"an order of another number", "", "2", false},
        {"a text file", "not an order at all\n", "", false},
        {"an empty file", std::string(), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table& t = reg.Records();
        // The record is numbered "A1" in the case-differing case, so the file's "a1" differs from
        // it only in letter case.
        const std::string own = Save("own.ffo370", c.fileNo == "a1" ? "A1" : "1");
        Register({own});
        const std::string target = (root.Path() / "elsewhere" / "target.ffo370").string();
        // Cases without a number write raw content and leave the own file in the orders folder.
        if (c.fileNo.empty()) {
            fs::create_directories(fs::path(target).parent_path());
            // The temporary stream writes the content and closes at the end of the statement; in
            // the empty case the file has zero bytes.
            std::ofstream(target) << c.content;
        } else {
            // The own file is removed, so the target is the only order file left for the record.
            fs::remove(own);
            fs::create_directories(fs::path(target).parent_path());
            Save("target.ffo370", c.fileNo, "Иванов", EncodeDate(2020, 5, 1), (root.Path() / "elsewhere").string());
        }
        ASSERT_TRUE(reg.LocateNumber(c.fileNo == "a1" ? "A1" : "1"));
        t.Edit();
        // The full target path is set as is, not in stored form.
        t.Set("OrderFile", Value(target));
        t.Post();
        prompter.ClearCalls();
        prompter.AnswerOk(true);
        // The record counts as done in every case, whether its file moved or not.
        EXPECT_EQ(reg.MoveToArchive(), 1);
        EXPECT_TRUE(Numbers().empty());
        EXPECT_EQ(fs::exists(target), !c.moved);
        EXPECT_EQ(FilesIn(archive).size(), c.moved ? 1u : 0u);
        if (c.moved) {
            EXPECT_TRUE(prompter.Texts(Kind::Warning).empty());
        } else {
            ASSERT_EQ(prompter.Texts(Kind::Warning).size(), 1u);
            EXPECT_NE(prompter.Texts(Kind::Warning)[0].find("не является файлом заказа"), std::string::npos);
        }
        // Each case starts with no archive, no target folder and no own file; the register is
        // already empty.
        fs::remove_all(archive);
        fs::remove_all(root.Path() / "elsewhere");
        fs::remove(own);
    }
}

// Ctrl+Del takes the current record at once, but several marked records only after a question.
TEST_F(RegisterTest, DeletingAtOnceAsksOnlyForSeveralMarkedRecords) {
    std::vector<std::string> files;
    for (int i = 1; i <= 4; ++i) files.push_back(Save("o" + std::to_string(i) + ".ffo370", std::to_string(i)));
    Register(files);
    Table& t = reg.Records();

    ASSERT_TRUE(reg.LocateNumber("1"));
    // Both arguments off: the current record goes at once with no question and its file is not
    // moved.
    EXPECT_EQ(reg.DeleteFromRegister(false, false), 1);
    EXPECT_TRUE(prompter.Texts(Kind::OkCancel).empty());

    ASSERT_TRUE(reg.LocateNumber("2"));
    t.SetMarked(true);
    // The one marked record is also the current one; a single mark still needs no question.
    EXPECT_EQ(reg.DeleteFromRegister(false, false), 1);  // one mark: still at once
    EXPECT_TRUE(prompter.Texts(Kind::OkCancel).empty());

    for (const char* no : {"3", "4"}) {
        ASSERT_TRUE(reg.LocateNumber(no));
        t.SetMarked(true);
    }
    // With two marks a question naming the count appears; declining deletes nothing and returns 0.
    prompter.AnswerOk(false);
    EXPECT_EQ(reg.DeleteFromRegister(false, false), 0);
    EXPECT_EQ(prompter.Texts(Kind::OkCancel), std::vector<std::string>{"Удалить 2 записей?"});
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"3", "4"}));
    prompter.AnswerOk(true);
    // Once confirmed, both marked records go and the count is 2.
    EXPECT_EQ(reg.DeleteFromRegister(false, false), 2);
    EXPECT_TRUE(Numbers().empty());
}
