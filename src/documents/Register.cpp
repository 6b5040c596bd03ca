/*
 * Keeps the register table of orders in step with the order files. It registers chosen files,
 * writes records for saved orders, refreshes, deletes or archives records while moving their
 * files, and serves the register window's search, sort, mark and command-state needs. Writes that
 * check whether a number is taken run through EditInTransaction, which rereads the rows inside a
 * backend transaction so the check and the write are committed together. Calls from the order
 * window wrap their work in RegisterScope, which opens the table if needed and afterwards puts
 * back its filter, index and current record. Removal moves a record's file before deleting the
 * record, and moves it back if the delete fails.
 */
#include "documents/Register.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "catalogue/Table.h"
#include "catalogue/TableBackend.h"
#include "catalogue/Tdm.h"
#include "common/Cp1251.h"
#include "common/Error.h"
#include "common/Helpers.h"
#include "common/NonInteractivePrompter.h"
#include "common/Prompter.h"
#include "common/SafeFile.h"
#include "common/StoredPath.h"
#include "documents/Order.h"
#include "settings/Setup.h"

namespace fs = std::filesystem;

namespace ftf {
namespace {

const char* const kNoNumber =
    "Загружаемый заказ не имеет номера!\r\nДля учета заказа необходимо наличие номера.";
const char* const kAlreadyRegistered =
    "Загружаемый заказ № %s уже существует\r\nв реестре заказов, Вы можете только\r\nобновить данные!";
const char* const kAppendFailed =
    "Ошибка добавления заказа в реестр!\r\n(%s)\r\n\r\nПродолжать регистрацию?";
const char* const kFileMissing = "Невозможно найти файл заказа № %s!\r\nФайл: %s.";
const char* const kNumberChanged =
    "Изменился номер заказ, обновить данные невозможно!\r\nПеререгистрируйте заказ.";
const char* const kUpdateFailed = "Ошибка обновления заказа в реестр!\r\n(%s)";
const char* const kDeleteFailed = "Ошибка удаления из реестра!\r\n(%s)";
const char* const kMoveFailed = "Ошибка %d переноса файла\r\n%s\r\nв %s!";
const char* const kUnresolvableName =
    "Файл заказа %s нельзя зарегистрировать:\r\nзнак «\\» в его имени реестр считает разделителем папок.";
const char* const kDeleteQuestion = "Удалить заказ?";
const char* const kArchiveQuestion = "Поместить заказ в архив и удалить его из реестра?";
const char* const kRecycledMissing =
    "Заказ не был помещен в мусорку,\r\nт.к. не найден соответствующий ему файл:\r\n%s.";
const char* const kArchiveMissing =
    "Заказ не был помещен в архив,\r\nт.к. не найден соответствующий ему файл:\r\n%s.";
const char* const kNoArchiveDir =
    "Не задана папка архива заказов!\r\nЗаказ нельзя поместить в архив: укажите папку архива в конфигурации.";
const char* const kForeignFile =
    "Файл\r\n%s\r\nне является файлом заказа № %s и оставлен на месте.";
const char* const kDeleteMarkedQuestion = "Удалить %d записей?";

// The first snprintf only measures the text. The string is then sized to that length, and the
// second call fills it including its terminator. A negative count from a bad format gives an empty
// string.
std::string Fmt(const char* format, const std::string& a) {
    int n = std::snprintf(nullptr, 0, format, a.c_str());
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(out.data(), out.size() + 1, format, a.c_str());
    return out;
}

std::string Fmt(const char* format, const std::string& a, const std::string& b) {
    int n = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str());
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(out.data(), out.size() + 1, format, a.c_str(), b.c_str());
    return out;
}

// The old program's message with the code, and the reason in words after it.
std::string MoveError(int code, const std::string& from, const std::string& to) {
    // Measured and filled the same way as Fmt, with the error code and both paths.
    int n = std::snprintf(nullptr, 0, kMoveFailed, code, from.c_str(), to.c_str());
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(out.data(), out.size() + 1, kMoveFailed, code, from.c_str(), to.c_str());
    // ErrnoText turns the code into words after the numbered message.
    return out + "\r\n(" + ErrnoText(code) + ")";
}

// A stored reference turns every "\\" into a folder separator, so a name holding one could not
// be found again from its record.
bool Resolvable(const std::string& file) { return file.find('\\') == std::string::npos; }

bool Exists(const std::string& path) {
    std::error_code ec;
    // An empty path counts as missing without asking the filesystem, and a filesystem error while
    // checking also counts as missing.
    return !path.empty() && fs::exists(path, ec);
}

// The values a record takes from its order (all but No, OrderFile and Note).
void WriteOrderValues(Table& t, const TftfOrder& order) {
    // The time of day is dropped: an OleDate of 45000.75 is stored as day 45000.
    t.Set("RegDate", Value::FromDate(static_cast<std::int32_t>(std::floor(order.RegDate))));
    t.Set("Customer", Value(order.Customer));
    t.Set("Object", Value(order.ObjectName));
    t.Set("Address", Value(order.Address));
    t.Set("Phone", Value(order.Phones));
    // GrandTotal throws when the total leaves the money range, so the record write fails there and
    // the transaction's handler cancels it.
    t.Set("Cost", Value(order.GrandTotal()));
    t.Set("Currency", Value(static_cast<int>(order.CurrencyId)));
}

void CancelEdits(Table& t) {
    // Only an open edit or insert is cancelled. Calling this on a browsing table does nothing.
    if (t.State() == TableState::Edit || t.State() == TableState::Insert) t.Cancel();
}

// Makes the first record numbered `no` without regard to letter case current.
bool FindNumber(Table& t, const std::string& no) {
    LocateOptions anyCase;
    anyCase.caseInsensitive = true;
    // The emptiness check comes first, so Locate never runs on an empty table.
    return !t.IsEmpty() && t.Locate("No", Value(no), anyCase);
}

// The order window's use of the register table: opened for the call when closed, display
// updates suspended and the filter off meanwhile; filter, order and current record (found again
// by its number, since the rows are read afresh) are put back on every way out.
class RegisterScope {
public:
    // The previous state is captured in order here and restored in reverse order by the
    // destructor.
    explicit RegisterScope(OrderRegister& reg) : reg_(reg), t_(reg.Records()), wasOpen_(t_.IsOpen()) {
        // An edit pending in the register window is posted first: the rows are read afresh
        // below, and the edit must land on the record it was begun on.
        if (wasOpen_ && (t_.State() == TableState::Edit || t_.State() == TableState::Insert)) t_.Post();
        // When the table cannot be opened, open_ stays false and the destructor restores nothing.
        open_ = wasOpen_ || reg_.Open();
        if (!open_) return;
        filter_ = t_.Filter();
        filtered_ = t_.Filtered();
        options_ = t_.GetFilterOptions();
        index_ = t_.ActiveIndex();
        // An empty table leaves currentNo_ empty, so nothing is located on the way out.
        if (!t_.IsEmpty()) currentNo_ = t_.AsText("No");
        t_.DisableControls();
        // With the filter off, number lookups inside the scope see every record.
        t_.SetFiltered(false);
    }
    ~RegisterScope() {
        if (!open_) return;
        try {
            CancelEdits(t_);
            // The filter is switched off while its options and text are put back, then re-enabled
            // last, so it is applied with its own options.
            t_.SetFiltered(false);
            t_.SetFilterOptions(options_);
            t_.SetFilter(filter_);
            t_.SetActiveIndex(index_);
            t_.SetFiltered(filtered_);
            // The record is found by number rather than by bookmark, because the rows were read
            // afresh.
            if (!currentNo_.empty()) reg_.LocateNumber(currentNo_);
        } catch (...) {
            // Putting back a filter that compiled before cannot fail.
        }
        // EnableControls and the conditional Close sit outside the try, so they run even when
        // restoring threw.
        t_.EnableControls();
        if (!wasOpen_) reg_.Close();
    }
    RegisterScope(const RegisterScope&) = delete;
    RegisterScope& operator=(const RegisterScope&) = delete;

    bool Open() const { return open_; }

private:
    OrderRegister& reg_;
    Table& t_;
    bool wasOpen_;
    bool open_ = false;
    std::string filter_;
    bool filtered_ = false;
    FilterOptions options_;
    int index_ = 0;
    std::string currentNo_;
};

// Whether `file` loads as an order numbered `no` (letter case ignored). Read quietly: the
// loader's messages and its conversion question are no business of a delete.
bool IsOrderFileNumbered(const std::string& file, const std::string& no) {
    // The prompter writes into a stream nobody reads, so no dialog appears during the check.
    std::ostringstream quiet;
    NonInteractivePrompter reader(false, quiet);
    ScopedPrompter scope(reader);
    try {
        TftfOrder order;
        bool converted = false;
        // A load that failed after reading the number still counts. Only a failed load with no
        // number at all is rejected here.
        if (!order.LoadFromFile(file, converted) && order.OrderNo.empty()) return false;
        return !order.OrderNo.empty() && SameTextNoCase(order.OrderNo, no);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// Builds a free .ffo name in targetDir from the file's sanitised stem. Example: if "A.ffo" exists
// and "A~1.ffo" does not, the result is "A~1.ffo". After ~10000 the name is returned even if it is
// taken.
std::string RegisterMoveTarget(const std::string& file, const std::string& targetDir) {
    const std::string base = SanitizeFileNameNoDots(fs::path(file).stem().string(), '_');
    const fs::path dir(targetDir);
    std::string candidate = (dir / (base + ".ffo")).string();
    if (!Exists(candidate)) return candidate;
    char suffix[32];
    for (int i = 1; i <= 10000; ++i) {
        std::snprintf(suffix, sizeof suffix, "~%d", i);
        candidate = (dir / (base + suffix + ".ffo")).string();
        // The loop stops at the first free name, or gives up at suffix 10000.
        if (i == 10000 || !Exists(candidate)) break;
    }
    return candidate;
}

OrderRegister::OrderRegister(TDM& dm, RegisterFolders folders) : dm_(dm), folders_(std::move(folders)) {}

Table& OrderRegister::Records() { return dm_.T_OrderList(); }

bool OrderRegister::Open() { return dm_.OpenDataSet(Records()); }

void OrderRegister::Close() { dm_.CloseDataSet(Records()); }

void OrderRegister::Reread() {
    Table& t = Records();
    if (!t.IsOpen()) return;
    // The current number is kept so the same order can be found again once the rows are refreshed.
    const std::string no = t.IsEmpty() ? std::string() : t.AsText("No");
    try {
        dm_.RefreshTable(t);
    } catch (const std::exception& e) {
        // A failed refresh is reported, and no attempt is made to relocate the record.
        ShowError(e.what());
        return;
    }
    if (!no.empty()) LocateNumber(no);
}

bool OrderRegister::LocateNumber(const std::string& no) {
    Table& t = Records();
    if (!t.IsOpen() || t.IsEmpty()) return false;
    // This lookup is exact and case-sensitive, unlike FindNumber.
    return t.Locate("No", Value(no));
}

RegisterFilesResult OrderRegister::RegisterFiles() {
    FileDialogRequest request;
    request.title = "Открыть заказ...";
    request.filter = "Заказ (*.ffo)|*.ffo|Все файлы (*.*)|*.*";
    request.defaultExt = ".ffo";
    request.initialDir = folders_.ordersDir;
    request.multiSelect = true;
    std::vector<std::string> files = CurrentPrompter().OpenFiles(request);
    if (files.empty()) return {};
    // Everything the user chose goes through the same path as a list passed in directly.
    return RegisterOrderFiles(files);
}

RegisterFilesResult OrderRegister::RegisterOrderFiles(const std::vector<std::string>& files) {
    RegisterFilesResult result;
    Table& t = Records();
    if (!t.IsOpen() && !Open()) {
        // If the table cannot be opened, every file counts as refused.
        result.refused = static_cast<int>(files.size());
        return result;
    }
    BusyCursor busy;
    t.DisableControls();
    for (const std::string& file : files) {
        // A refused name is skipped before its file is even loaded.
        if (!Resolvable(file)) {
            ShowError(Fmt(kUnresolvableName, file));
            ++result.refused;
            continue;
        }
        TftfOrder order;
        try {
            bool converted = false;
            if (!order.LoadFromFile(file, converted)) {
                ++result.refused;  // the load has reported why
                continue;
            }
        } catch (const std::exception& e) {
            ShowError(e.what());
            ++result.refused;
            continue;
        }
        if (order.OrderNo.empty()) {
            ShowError(kNoNumber);
            ++result.refused;
            continue;
        }
        bool duplicate = false;
        std::string failure;
        try {
            // The duplicate check runs inside the transaction. Returning false leaves it
            // uncommitted and nothing is appended.
            EditInTransaction([&](Table& rows) {
                if (FindNumber(rows, order.OrderNo)) {
                    duplicate = true;
                    return false;
                }
                rows.Append();
                rows.Set("No", Value(order.OrderNo));
                WriteOrderValues(rows, order);
                // The file is stored in the form StoredPathFor builds relative to the orders
                // folder.
                rows.Set("OrderFile", Value(StoredPathFor(file, folders_.ordersDir)));
                rows.Post();
                return true;
            });
        } catch (const std::exception& e) {
            failure = e.what();
        }
        // A duplicate is only counted. A failed write asks whether to go on, and declining leaves
        // the remaining files unregistered.
        if (duplicate) {
            ShowError(Fmt(kAlreadyRegistered, order.OrderNo));
            ++result.refused;
        } else if (!failure.empty()) {
            ++result.refused;
            if (!AskOkAbort(Fmt(kAppendFailed, failure))) {
                result.aborted = true;
                break;
            }
        } else {
            ++result.registered;
        }
    }
    // Reread refreshes the rows and keeps the current record by its number.
    Reread();
    t.EnableControls();
    return result;
}

bool OrderRegister::EditInTransaction(const std::function<bool(Table&)>& edit) {
    Table& t = Records();
    try {
        // The rows are read anew inside the write transaction: another process may have
        // registered this number since we last looked, and nobody can until we commit.
        BackendTransaction tx(t.Data().Backend());
        // Rereading inside the transaction makes the number check see rows that other processes
        // have committed.
        dm_.RefreshTable(t);
        // A false result skips the commit and returns false.
        if (!edit(t)) return false;
        tx.Commit();
        return true;
    } catch (...) {
        // After a failure the pending edit is cancelled and the rows are reread. A failing reread
        // is swallowed so that the original exception propagates.
        CancelEdits(t);
        try {
            dm_.RefreshTable(t);  // drop whatever the failed write left in memory
        } catch (...) {
        }
        throw;
    }
}

bool OrderRegister::RegisteredDate(const std::string& no, std::optional<OleDate>& date) {
    // False means the table could not be opened. True with an empty date means the number is not
    // registered.
    date.reset();
    RegisterScope scope(*this);
    if (!scope.Open()) return false;
    Table& t = Records();
    dm_.RefreshTable(t);
    // RegDate is stored as a whole day number, so the result never has a time of day.
    if (FindNumber(t, no)) date = static_cast<OleDate>(t.AsInt("RegDate"));
    return true;
}

bool OrderRegister::WriteOrderRecord(const TftfOrder& order, const std::string& orderFile,
                                     const std::string& previousNo) {
    // Without refuseTaken, an existing record with the order's number is simply overwritten.
    return WriteRecord(order, orderFile, previousNo, nullptr);
}

bool OrderRegister::RegisterNewOrder(const TftfOrder& order, const std::string& orderFile,
                                     std::optional<OleDate>& registeredOn) {
    registeredOn.reset();
    // This returns true whether the record was written or refused. A refusal shows only as
    // registeredOn holding the existing record's date.
    return WriteRecord(order, orderFile, {}, &registeredOn);
}

bool OrderRegister::WriteRecord(const TftfOrder& order, const std::string& orderFile, const std::string& previousNo,
                                std::optional<OleDate>* refuseTaken) {
    // A name holding "\\" throws before the table is touched.
    if (!Resolvable(orderFile)) throw FtfError(Fmt(kUnresolvableName, orderFile));
    RegisterScope scope(*this);
    if (!scope.Open()) return false;
    const std::string stored = StoredPathFor(orderFile, folders_.ordersDir);
    EditInTransaction([&](Table& t) {
        // A saved order whose number changed keeps its record under the new number.
        const bool renumber = !previousNo.empty() && !SameTextNoCase(previousNo, order.OrderNo) &&
                              FindNumber(t, previousNo);
        // Example: previousNo "15", order number "16", and record "15" present: record "15" is
        // edited and renumbered to "16".
        if (renumber) {
            t.Edit();
        } else if (FindNumber(t, order.OrderNo)) {
            // For a new order, a taken number ends the edit uncommitted and reports that record's
            // date.
            if (refuseTaken) {
                *refuseTaken = static_cast<OleDate>(t.AsInt("RegDate"));
                return false;
            }
            t.Edit();
        } else {
            // A number not yet in the register gets a new record.
            t.Append();
        }
        t.Set("No", Value(order.OrderNo));
        WriteOrderValues(t, order);
        t.Set("OrderFile", Value(stored));
        t.Post();
        return true;
    });
    // EditInTransaction's result is not passed on; exceptions from it propagate to the caller.
    return true;
}

std::string OrderRegister::CurrentOrderFile() {
    Table& t = Records();
    if (!t.IsOpen() || t.IsEmpty()) return {};
    // The stored reference is decoded against the stored form of the orders folder, then resolved
    // to a full path.
    const std::string stored = DecodeRelPath(ToStoredForm(folders_.ordersDir), t.AsText("OrderFile"));
    return ResolveStoredPath(stored, folders_.ordersDir);
}

std::optional<std::string> OrderRegister::OpenRegisteredOrder() {
    Table& t = Records();
    if (!t.IsOpen() || t.IsEmpty()) return std::nullopt;
    std::string file = CurrentOrderFile();
    if (!Exists(file)) {
        // The message names the record's number and the path it was expected at.
        ShowError(Fmt(kFileMissing, t.AsText("No"), file));
        return std::nullopt;
    }
    return file;
}

int OrderRegister::DeleteFromRegister(bool ask, bool moveFiles) { return RemoveRecords(Removal::Delete, ask, moveFiles); }

// Archiving always asks first and always moves the files.
int OrderRegister::MoveToArchive() { return RemoveRecords(Removal::Archive, true, true); }

int OrderRegister::RemoveRecords(Removal kind, bool ask, bool moveFiles) {
    Table& t = Records();
    if (!t.IsOpen() || t.IsEmpty()) return 0;
    const bool archive = kind == Removal::Archive;
    // Archiving into nowhere would drop the record and leave the file unseen among the active ones.
    if (archive && folders_.archiveDir.empty()) {
        ShowError(kNoArchiveDir);
        return 0;
    }
    // The marks are taken before asking, and they decide between working on the marked records and
    // working on the current one.
    std::vector<Bookmark> marks = t.Marks();
    if (ask && !AskOkCancel(archive ? kArchiveQuestion : kDeleteQuestion, QuestionKind::Destructive)) return 0;
    // A key that deletes at once still asks before it takes several marked records.
    if (!ask && marks.size() > 1) {
        char text[64];
        // The question carries the number of marked records.
        std::snprintf(text, sizeof text, kDeleteMarkedQuestion, static_cast<int>(marks.size()));
        if (!AskOkCancel(text, QuestionKind::Destructive)) return 0;
    }

    BusyCursor busy;
    int removed = 0;
    bool stop = false;
    if (!marks.empty()) {
        t.DisableControls();
        try {
            for (const Bookmark& b : marks) {
                if (!t.GotoBookmark(b)) continue;  // gone meanwhile
                t.SetMarked(false);
                if (RemoveCurrent(kind, moveFiles, stop)) ++removed;
                // A stop set by a failed delete ends the loop, and the remaining marked records
                // stay.
                if (stop) break;
            }
        } catch (...) {
            // Marks are cleared and controls re-enabled on the error path too, then the exception
            // goes on.
            t.ClearMarks();
            t.EnableControls();
            throw;
        }
        t.ClearMarks();
        t.EnableControls();
    } else if (RemoveCurrent(kind, moveFiles, stop)) {
        ++removed;
    }
    Reread();
    return removed;
}

bool OrderRegister::RemoveCurrent(Removal kind, bool moveFiles, bool& stop) {
    Table& t = Records();
    const bool archive = kind == Removal::Archive;
    const std::string file = CurrentOrderFile();
    // The file moves first: a record is never dropped while its file stays behind unseen.
    std::string movedTo;
    // With moveFiles off the file stays untouched. Otherwise it goes to the archive or the
    // recycled folder, with the matching warning if the file is missing.
    const FileMove move = moveFiles ? MoveOrderFile(file, t.AsText("No"), archive ? folders_.archiveDir : folders_.recycledDir,
                                                   archive ? kArchiveMissing : kRecycledMissing, movedTo)
                                    : FileMove::Kept;
    // Only a failed move keeps the record. A missing or kept file still lets the record be
    // deleted.
    if (move == FileMove::Failed) return false;
    try {
        t.Delete();
        return true;
    } catch (const std::exception& e) {
        CancelEdits(t);
        if (move == FileMove::Moved) {
            // A file already moved is moved back without replacing anything, and a failure there
            // is reported on its own.
            const int code = MoveFile(movedTo, file, MoveMode::NeverReplace);
            if (code != 0) ShowError(MoveError(code, movedTo, file));
        }
        ShowError(Fmt(kDeleteFailed, e.what()));
        // stop makes RemoveRecords leave the remaining marked records alone.
        stop = true;
        return false;
    }
}

OrderRegister::FileMove OrderRegister::MoveOrderFile(const std::string& file, const std::string& no,
                                                     const std::string& targetDir, const char* missingWarning,
                                                     std::string& movedTo) {
    // A missing file is only warned about; the caller still deletes the record.
    if (!Exists(file)) {
        ShowWarning(Fmt(missingWarning, file));
        return FileMove::Missing;
    }
    // An empty target folder leaves the file where it is.
    if (targetDir.empty()) return FileMove::Kept;
    // The file reference is editable: only the record's own order file is ever moved.
    if (!IsOrderFileNumbered(file, no)) {
        ShowWarning(Fmt(kForeignFile, file, no));
        return FileMove::Kept;
    }
    std::error_code ec;
    if (!fs::is_directory(targetDir, ec)) {
        // A folder created here is marked hidden. An existing folder is not touched.
        if (fs::create_directories(targetDir, ec)) MarkFolderHidden(targetDir);
        if (ec) {
            // The file stays where it is; the failure is reported as a failed move.
            ShowError(MoveError(ec.value(), file, RegisterMoveTarget(file, targetDir)));
            return FileMove::Failed;
        }
    }
    // A name taken meanwhile (by another process) is skipped rather than overwritten.
    for (int attempt = 0; attempt < 100; ++attempt) {
        movedTo = RegisterMoveTarget(file, targetDir);
        // Each attempt recomputes the target, so a name taken since the last attempt moves on to
        // the next free suffix.
        const int code = MoveFile(file, movedTo, MoveMode::NeverReplace);
        if (code == 0) return FileMove::Moved;
        // Any error other than an existing name fails at once, and so does a collision on the last
        // suffix.
        if (code != EEXIST || movedTo.find("~10000.ffo") != std::string::npos) {
            ShowError(MoveError(code, file, movedTo));
            return FileMove::Failed;
        }
    }
    // After 100 collisions in a row the move is given up and reported.
    ShowError(MoveError(EEXIST, file, RegisterMoveTarget(file, targetDir)));
    return FileMove::Failed;
}

bool OrderRegister::RefreshRecord(bool ask) {
    Table& t = Records();
    if (!t.IsOpen() || t.IsEmpty()) return false;
    // ask false refreshes without a question.
    if (ask && !AskOkCancel("Обновить данные по заказу?")) return false;
    const std::string no = t.AsText("No");
    const std::string file = CurrentOrderFile();
    if (!Exists(file)) {
        ShowError(Fmt(kFileMissing, no, file));
        return false;
    }
    BusyCursor busy;
    TftfOrder order;
    try {
        bool converted = false;
        if (!order.LoadFromFile(file, converted)) return false;
    } catch (const std::exception& e) {
        ShowError(e.what());
        return false;
    }
    // This comparison is case-sensitive, so a number whose letter case changed is refused too.
    if (order.OrderNo != no) {
        ShowError(kNumberChanged);
        return false;
    }
    bool updated = false;
    try {
        // The current record is edited in place, outside any transaction.
        t.Edit();
        WriteOrderValues(t, order);
        t.Post();
        updated = true;
    } catch (const std::exception& e) {
        CancelEdits(t);
        ShowError(Fmt(kUpdateFailed, e.what()));
    }
    // The reread happens whether or not the update succeeded.
    Reread();
    return updated;
}

bool OrderRegister::ClearRegister() {
    Table& t = Records();
    if (!t.IsOpen() || t.IsEmpty()) return false;
    if (!AskOkCancel("Очистить реестр заказов не удаляя файлы заказов?", QuestionKind::Destructive)) return false;
    try {
        // Only the table is emptied; the order files stay untouched.
        dm_.EmptyTable(t);
    } catch (const std::exception& e) {
        ShowErrorDetail("Ошибка очистки реестра", e.what());
        return false;
    }
    return true;
}

bool OrderRegister::FindInRegister(const std::string& selectedColumn) {
    Table& t = Records();
    if (!t.IsOpen()) return false;
    // Any column other than Customer or Object searches by number.
    const char* field = "No";
    const char* prompt = "Номер заказа";
    if (selectedColumn == "Customer") {
        field = "Customer";
        prompt = "Заказчик";
    } else if (selectedColumn == "Object") {
        field = "Object";
        prompt = "Объект";
    }
    std::optional<std::string> text = CurrentPrompter().InputLine("Поиск", prompt, "");
    // A cancelled input, or an empty table, finds nothing.
    if (!text || t.IsEmpty()) return false;
    LocateOptions o;
    o.caseInsensitive = true;
    // Case-insensitive prefix match: typing "abc" finds "ABCD".
    o.partialKey = true;
    return t.Locate(field, Value(*text), o);
}

void OrderRegister::SortRegister(RegisterSort sort) {
    // The array is indexed by the enumerator's value, so its order must follow RegisterSort's.
    static const char* const kIndexes[] = {"", "Date", "CustName", "ObjName"};
    Records().SetIndexName(kIndexes[static_cast<int>(sort)]);
    sort_ = sort;
}

void OrderRegister::TitleClick(const std::string& column) {
    Table& t = Records();
    // Clicking the Selected title clears all marks when any exist. Otherwise it marks every record
    // and returns to the one that was current.
    if (column == "Selected") {
        if (!t.IsOpen() || t.IsEmpty()) return;
        if (!t.Marks().empty()) {
            t.ClearMarks();
            return;
        }
        const Bookmark here = t.GetBookmark();
        t.DisableControls();
        for (t.First(); !t.Eof(); t.Next()) t.SetMarked(true);
        t.GotoBookmark(here);
        t.EnableControls();
        return;
    }
    if (column == "RegDate") SortRegister(RegisterSort::ByDate);
    else if (column == "Customer") SortRegister(RegisterSort::ByCustomer);
    else if (column == "Object") SortRegister(RegisterSort::ByObject);
    else SortRegister(RegisterSort::ByNumber);
}

RegisterCommandState OrderRegister::CommandState() {
    RegisterCommandState s;
    Table& t = Records();
    s.recordCount = t.IsOpen() ? t.RecordCount() : 0;
    s.statusText = "Заказов: " + std::to_string(s.recordCount);
    const bool any = s.recordCount > 0;
    // Every command but saving depends on the register having records; save is always off.
    s.openEnabled = s.deleteEnabled = s.archiveEnabled = s.refreshEnabled = s.navigatorEnabled = any;
    s.saveEnabled = false;
    s.readOnly = !any;
    s.sort = sort_;
    return s;
}

}  // namespace ftf
