/*
 * A cursor over a shared TableData. It keeps an open or closed state, a browse, edit or insert
 * state, a current record with its position in a view, per-table marks, an edit buffer and
 * observers. The view is either the active index's order itself or, while a fixed or temporary
 * filter is in force, the rows of that order that pass both filters. EnsureView rebuilds it lazily
 * whenever it was invalidated or the data's version moved. Edits stay in a buffer until Post
 * stores them. ViewStamp, FilterScope and TableStateGuard remember and put back a table's filter,
 * index and position around a caller's work.
 */
#include "catalogue/Table.h"

#include <algorithm>

#include "catalogue/TextOrder.h"
#include "common/Error.h"

namespace ftf {

namespace {

// Brackets a name for the error messages, so "FrnArt" becomes "[FrnArt]".
std::string Br(std::string_view s) { return "[" + std::string(s) + "]"; }

// The calculated field named Selected holds no stored value: reading and writing it go to this
// table's own marks, so two Tables over the same data keep separate selections.
bool IsSelectedMarker(const FieldDef& f) {
    return f.kind == FieldKind::Calculated && SameFieldName(f.name, "Selected");
}

}  // namespace

// An empty name falls back to the data's name. The listener is registered at once, so a reload or
// delete that happens before Open already reaches this table.
Table::Table(std::shared_ptr<TableData> data, std::string name) : data_(std::move(data)), name_(std::move(name)) {
    if (name_.empty()) name_ = data_->Name();
    Attach();
}

Table::~Table() { Detach(); }

// The listener captures this, so Detach must run before the table goes away or swaps its data; the
// destructor and ResetData do so.
void Table::Attach() {
    listenerId_ = data_->AddListener([this](DataEvent e, RowId r) { OnData(e, r); });
}

void Table::Detach() {
    // A listenerId_ of zero means no listener is registered, so calling Detach twice is harmless.
    if (listenerId_) data_->RemoveListener(listenerId_);
    listenerId_ = 0;
}

// Every data change invalidates the view. A reload drops the marks and the current record, because
// row ids of the old rows mean nothing afterwards; a deleted row loses its mark, so marked_ and
// markOrder_ stay in step.
void Table::OnData(DataEvent e, RowId r) {
    viewValid_ = false;
    if (e == DataEvent::Reloaded) {
        markOrder_.clear();
        marked_.clear();
        current_ = kNoRow;
        pos_ = -1;
        Emit(TableEvent::Reset);
        return;
    }
    // marked_ may be shorter than the data's slot count, because it grows only in SetMarked; hence
    // the bound check.
    if (e == DataEvent::RowDeleted && r < marked_.size() && marked_[r]) {
        marked_[r] = 0;
        markOrder_.erase(std::remove(markOrder_.begin(), markOrder_.end(), r), markOrder_.end());
    }
    Emit(TableEvent::RecordChanged);
}

// --- open / close ------------------------------------------------------------------------------

void Table::Open() {
    // Opening an open table does nothing.
    if (IsOpen()) return;
    state_ = TableState::Browse;
    InvalidateView();
    // First would call EnsureView and so read every deferred row. Leaving current_ at kNoRow lets
    // the first RebuildView place the cursor instead, through its case for a dataset that had no
    // row.
    if (data_->RowsDeferred()) {
        // Rows still in storage stay there: the view, built on first use, comes to rest on
        // the first record as First would put it there.
        current_ = kNoRow;
        pos_ = -1;
        bof_ = eof_ = true;
        Emit(TableEvent::Scrolled);
    } else {
        First();
    }
    Emit(TableEvent::StateChanged);
}

// Closing drops an unposted buffer without storing it, and drops the marks; the index and both
// filters stay, so a reopen comes back with the same view settings.
void Table::Close() {
    if (!IsOpen()) return;
    buffer_.clear();
    editing_ = kNoRow;
    state_ = TableState::Inactive;
    current_ = kNoRow;
    pos_ = -1;
    bof_ = eof_ = true;
    markOrder_.clear();
    marked_.clear();
    Emit(TableEvent::StateChanged);
}

void Table::RequireOpen() const {
    if (!IsOpen()) throw FtfError("Набор данных " + Br(name_) + " закрыт");
}

// EnsureView runs first, so a stale current_ is moved or cleared before it is checked.
void Table::RequireCurrent() const {
    RequireOpen();
    EnsureView();
    if (current_ == kNoRow || !data_->IsAlive(current_))
        throw FtfError("Нет текущей записи в таблице " + Br(name_));
}

// Swaps in other data. The index returns to 0, both filters and the marks are dropped, and the
// table ends in Browse on the first record even if it was closed before; state_ is set before
// First because First requires an open table.
void Table::ResetData(std::shared_ptr<TableData> data) {
    Detach();
    data_ = std::move(data);
    Attach();
    index_ = 0;
    filterText_.clear();
    filter_.reset();
    filtered_ = false;
    fixedText_.clear();
    fixed_.reset();
    buffer_.clear();
    editing_ = kNoRow;
    markOrder_.clear();
    marked_.clear();
    current_ = kNoRow;
    state_ = TableState::Browse;
    InvalidateView();
    First();
    Emit(TableEvent::Reset);
}

// --- view --------------------------------------------------------------------------------------

void Table::InvalidateView() { viewValid_ = false; }

// A changed data version forces a rebuild even when no event invalidated the view.
void Table::EnsureView() const {
    if (!viewValid_ || viewVersion_ != data_->Version()) RebuildView();
}

// The fixed filter always applies; the temporary one applies only while filtered_ is on.
bool Table::PassesFilters(RowId r) const {
    if (fixed_ && !fixed_->Matches(*data_, r)) return false;
    if (filtered_ && filter_ && !filter_->Matches(*data_, r)) return false;
    return true;
}

// A filter that accepts everything counts as none, so without real filters the view is the index
// order itself (viewIsIndex_) and nothing is copied.
void Table::RebuildView() const {
    const CompiledFilter* temp = filtered_ && filter_ && !filter_->AcceptsAll() ? filter_.get() : nullptr;
    const CompiledFilter* fixed = fixed_ && !fixed_->AcceptsAll() ? fixed_.get() : nullptr;
    view_.clear();
    if (!temp && !fixed) {
        viewIsIndex_ = true;
    } else {
        viewIsIndex_ = false;
        // Scan only the key range of a pinned field when either filter pins one.
        const CompiledFilter* narrowing = temp && !temp->Pins().empty() ? temp
                                        : fixed && !fixed->Pins().empty() ? fixed : nullptr;
        auto take = [&](RowId r) {
            if ((!fixed || fixed->Matches(*data_, r)) && (!temp || temp->Matches(*data_, r))) view_.push_back(r);
        };
        if (narrowing) {
            // Narrowing only saves scanning: each candidate row still passes through take and so
            // is checked against both filters.
            bool narrowed = false;
            for (RowId r : data_->CandidateRows(*narrowing, index_, narrowed, scratch_)) take(r);
        } else {
            for (RowId r : data_->IndexOrder(index_)) take(r);
        }
    }
    viewValid_ = true;
    viewVersion_ = data_->Version();

    // Keep the current record; when it left the view, the record now at its place follows, and
    // a dataset that had none (empty, or its rows reloaded) comes to rest on the first one.
    const std::size_t n = ViewSize();
    // For example, with 5 rows left and the cursor at position 7 on a row a filter now hides, p is
    // -1 and hadRow holds. pos_ clamps from 7 to 4, and the last row becomes current.
    int p = current_ != kNoRow && data_->IsAlive(current_) ? PositionOf(current_) : -1;
    if (p < 0 && IsOpen() && n > 0) {
        const bool hadRow = current_ != kNoRow;
        p = hadRow ? std::clamp(pos_, 0, static_cast<int>(n) - 1) : 0;
        current_ = ViewAt(static_cast<std::size_t>(p));
        // When a row that left the view is followed, bof_ and eof_ are left as they were; only a
        // fresh landing sets Bof as First does.
        if (!hadRow) {
            bof_ = true;
            eof_ = false;
        }
    }
    // An empty view, or a closed table whose current row is not visible, leaves no current record.
    if (p < 0) {
        current_ = kNoRow;
        pos_ = -1;
        bof_ = eof_ = true;
    } else {
        pos_ = p;
    }
}

std::size_t Table::ViewSize() const { return viewIsIndex_ ? data_->IndexOrder(index_).size() : view_.size(); }

RowId Table::ViewAt(std::size_t p) const { return viewIsIndex_ ? data_->IndexOrder(index_)[p] : view_[p]; }

// When the index is the view, a row's rank is its position. A filtered view_ keeps index order, so
// it is sorted by rank and a binary search finds the row. With view ranks 2, 5 and 9, a row of
// rank 5 is at position 1; a hidden row of rank 6 lands on rank 9's slot, which holds another row,
// so the result is -1.
int Table::PositionOf(RowId r) const {
    if (!data_->IsAlive(r)) return -1;
    if (viewIsIndex_) return static_cast<int>(data_->RankIn(index_, r));
    // The view is in the order of the active index: search by rank.
    const std::uint32_t rank = data_->RankIn(index_, r);
    auto it = std::lower_bound(view_.begin(), view_.end(), rank,
                               [&](RowId a, std::uint32_t k) { return data_->RankIn(index_, a) < k; });
    if (it == view_.end() || *it != r) return -1;
    return static_cast<int>(it - view_.begin());
}

// --- rows by view position ---------------------------------------------------------------------

RowId Table::RowAt(int position) const {
    if (!IsOpen() || position < 0) return kNoRow;
    EnsureView();
    if (static_cast<std::size_t>(position) >= ViewSize()) return kNoRow;
    return ViewAt(static_cast<std::size_t>(position));
}

int Table::PositionOfRow(RowId r) const {
    if (!IsOpen() || r == kNoRow) return -1;
    EnsureView();
    return PositionOf(r);
}

// Reads any row by id without moving the cursor. A dead or absent row reads as an empty Value, and
// the Selected marker reads this table's mark.
Value Table::RowValue(RowId r, int field) const {
    if (r == kNoRow || !data_->IsAlive(r)) return Value();
    const FieldDef& f = Field(field);
    if (IsSelectedMarker(f)) return Value::FromBool(IsMarked(Bookmark{r}));
    // Only Edit is checked here: a row being inserted has no id yet.
    if (state_ == TableState::Edit && r == editing_) return Get(field);
    return data_->GetValue(r, field);
}

// --- fields ------------------------------------------------------------------------------------

const FieldDef* Table::FindField(std::string_view name) const {
    const int f = data_->FindField(name);
    return f < 0 ? nullptr : &data_->Field(f);
}

// In Edit or Insert, every field comes from the buffer. Data fields are read directly, lookups go
// through the buffered key field, and calculated fields stay empty until the row is posted. In
// Browse, the current row is read, and a missing current record throws.
Value Table::Get(int field) const {
    RequireOpen();
    if (field < 0 || field >= FieldCount()) throw FtfError("Нет поля с номером " + std::to_string(field) + " в таблице " + Br(name_));
    const FieldDef& f = Field(field);
    if (IsSelectedMarker(f)) return Value::FromBool(IsMarked());
    if (state_ == TableState::Edit || state_ == TableState::Insert) {
        if (f.kind == FieldKind::Data) return buffer_[static_cast<std::size_t>(field)];
        if (f.kind == FieldKind::Lookup) {
            const int key = data_->FindField(f.keyField);
            return data_->LookupFor(field, buffer_[static_cast<std::size_t>(key)]);
        }
        return Value();
    }
    RequireCurrent();
    return data_->GetValue(current_, field);
}

Value Table::Get(std::string_view name) const {
    const int f = data_->FindField(name);
    if (f < 0) throw FtfError("Поле " + Br(name) + " не найдено в таблице " + Br(name_));
    return Get(f);
}

// Only an unknown name gives nullopt; a closed table or a missing current record still throws.
std::optional<Value> Table::TryGet(std::string_view name) const {
    const int f = data_->FindField(name);
    if (f < 0) return std::nullopt;
    return Get(f);
}

std::int64_t Table::AsInt(std::string_view name) const { return Get(name).AsInt(); }
double Table::AsReal(std::string_view name) const { return Get(name).AsReal(); }

// The typed readers below skip Value only when nothing could differ from Get: browsing, a valid
// view of the current data version and a stored column. Anything else falls back to Get and its
// conversions.
bool Table::FastReadable(int field) const {
    return state_ == TableState::Browse && field >= 0 && field < FieldCount() && current_ != kNoRow &&
           viewValid_ && viewVersion_ == data_->Version() && data_->ColumnAt(field).stored;
}

// For example, IntAt on a real field falls back to Get(field).AsInt(), so Value does the
// conversion.
std::int64_t Table::IntAt(int field) const {
    if (FastReadable(field) && IsIntegerType(Field(field).type)) return data_->IntAt(current_, field);
    return Get(field).AsInt();
}

double Table::RealAt(int field) const {
    if (FastReadable(field) && IsRealType(Field(field).type)) return data_->RealAt(current_, field);
    return Get(field).AsReal();
}

std::string Table::TextAt(int field) const {
    if (FastReadable(field) && IsTextType(Field(field).type)) return data_->TextAt(current_, field);
    return Get(field).AsText();
}

// --- cursor ------------------------------------------------------------------------------------

void Table::CheckBrowseMode() {
    if (state_ == TableState::Edit || state_ == TableState::Insert) Post();
}

// bof_ is set on the first record, so Bof is true before any Next.
void Table::First() {
    RequireOpen();
    CheckBrowseMode();
    EnsureView();
    if (ViewSize() == 0) {
        current_ = kNoRow;
        pos_ = -1;
        bof_ = eof_ = true;
    } else {
        pos_ = 0;
        current_ = ViewAt(0);
        bof_ = true;
        eof_ = false;
    }
    Emit(TableEvent::Scrolled);
}

// eof_ is set on the last record, so Eof is true at once and a loop that tests Eof after Prior
// ends correctly.
void Table::Last() {
    RequireOpen();
    CheckBrowseMode();
    EnsureView();
    const std::size_t n = ViewSize();
    if (n == 0) {
        current_ = kNoRow;
        pos_ = -1;
        bof_ = eof_ = true;
    } else {
        pos_ = static_cast<int>(n) - 1;
        current_ = ViewAt(n - 1);
        bof_ = false;
        eof_ = true;
    }
    Emit(TableEvent::Scrolled);
}

void Table::Next() { MoveBy(1); }
void Table::Prior() { MoveBy(-1); }

// Moves at most to either end and returns the rows actually moved. Eof turns on only when a
// forward move falls short. With 10 rows, MoveBy(3) from position 8 moves 1 and sets eof_; Next
// from 8 moves 1 and leaves Eof false, and Next from 9 moves 0 and sets it.
int Table::MoveBy(int n) {
    RequireOpen();
    CheckBrowseMode();
    EnsureView();
    const int size = static_cast<int>(ViewSize());
    // With no current record, for example a view not yet placed, nothing moves and both ends are
    // reported.
    if (size == 0 || current_ == kNoRow) {
        bof_ = eof_ = true;
        return 0;
    }
    int moved = 0;
    if (n > 0) {
        const int target = std::min(pos_ + n, size - 1);
        moved = target - pos_;
        pos_ = target;
        bof_ = false;
        eof_ = moved < n;
    } else if (n < 0) {
        const int target = std::max(pos_ + n, 0);
        moved = target - pos_;
        pos_ = target;
        eof_ = false;
        bof_ = moved > n;
    }
    current_ = ViewAt(static_cast<std::size_t>(pos_));
    // A move of zero emits nothing.
    if (moved != 0) Emit(TableEvent::Scrolled);
    return moved;
}

bool Table::Eof() const {
    if (!IsOpen()) return true;
    EnsureView();
    return eof_ || current_ == kNoRow;
}

bool Table::Bof() const {
    if (!IsOpen()) return true;
    EnsureView();
    return bof_ || current_ == kNoRow;
}

// Otherwise the view is counted, so both filters are honoured and an empty view gives 0.
int Table::RecordCount() const {
    RequireOpen();
    // Without a filter the count of rows still in storage is known without reading them.
    if (data_->RowsDeferred() && !fixed_ && !(filtered_ && filter_) && state_ == TableState::Browse)
        return static_cast<int>(data_->DeferredRowCount());
    EnsureView();
    return static_cast<int>(ViewSize());
}

// RecNo is one-based, and 0 when there is no current record.
int Table::RecNo() const {
    if (!IsOpen()) return 0;
    EnsureView();
    return current_ == kNoRow ? 0 : pos_ + 1;
}

// While inserting there is no current row, because the record being inserted has no id until Post.
RowId Table::CurrentRow() const {
    if (!IsOpen() || state_ == TableState::Insert) return kNoRow;
    EnsureView();
    return current_;
}

// The callers here first make sure the row is in the view, so pos_ comes out as its position. Bof
// and Eof are cleared even at either end.
void Table::SetCurrentRow(RowId r) {
    current_ = r;
    pos_ = PositionOf(r);
    bof_ = eof_ = false;
    Emit(TableEvent::Scrolled);
}

// --- bookmarks and marks -----------------------------------------------------------------------

bool Table::BookmarkVisible(const Bookmark& b) const {
    if (!IsOpen() || !b.Valid() || !data_->IsAlive(b.row)) return false;
    EnsureView();
    return PositionOf(b.row) >= 0;
}

bool Table::GotoBookmark(const Bookmark& b) {
    RequireOpen();
    CheckBrowseMode();
    if (!BookmarkVisible(b)) return false;
    SetCurrentRow(b.row);
    return true;
}

// marked_ holds one flag per row slot and grows to the data's slot count on first need; markOrder_
// keeps the order in which rows were marked, which Marks returns. Marking a row that is already
// marked, or unmarking one that is not, changes nothing and emits nothing.
void Table::SetMarked(const Bookmark& b, bool on) {
    if (!b.Valid() || !data_->IsAlive(b.row)) return;
    if (marked_.size() <= b.row) marked_.resize(data_->SlotCount(), 0);
    if (on == (marked_[b.row] != 0)) return;
    marked_[b.row] = on ? 1 : 0;
    if (on) markOrder_.push_back(b.row);
    else markOrder_.erase(std::remove(markOrder_.begin(), markOrder_.end(), b.row), markOrder_.end());
    Emit(TableEvent::RecordChanged);
}

// A mark on a row that has since died counts as unmarked.
bool Table::IsMarked(const Bookmark& b) const {
    return b.Valid() && b.row < marked_.size() && marked_[b.row] != 0 && data_->IsAlive(b.row);
}

void Table::SetMarked(bool on) {
    RequireCurrent();
    SetMarked(GetBookmark(), on);
}

bool Table::IsMarked() const {
    if (!IsOpen() || state_ == TableState::Insert) return false;
    return IsMarked(GetBookmark());
}

// Returns the marked rows in marking order, skipping rows that are no longer alive.
std::vector<Bookmark> Table::Marks() const {
    std::vector<Bookmark> out;
    for (RowId r : markOrder_)
        if (data_->IsAlive(r)) out.push_back(Bookmark{r});
    return out;
}

void Table::ClearMarks() {
    if (markOrder_.empty()) return;
    markOrder_.clear();
    marked_.clear();
    Emit(TableEvent::RecordChanged);
}

// --- indexes -----------------------------------------------------------------------------------

void Table::SetActiveIndex(int index) {
    if (index < 0 || index >= data_->IndexCount()) throw FtfError("Нет индекса с номером " + std::to_string(index) + " в таблице " + Br(name_));
    if (IsOpen()) CheckBrowseMode();
    if (index == index_) return;
    index_ = index;
    InvalidateView();
    Emit(TableEvent::Reset);
}

void Table::SetIndexName(std::string_view name) {
    const int ix = data_->FindIndexByName(name);
    if (ix < 0) throw FtfError("Индекс " + Br(name) + " не найден в таблице " + Br(name_));
    SetActiveIndex(ix);
}

const std::string& Table::IndexName() const { return data_->IndexDefAt(index_).name; }

// Splits a field list with SplitFieldList (IndexFieldNames joins names with ';') and throws on an
// unknown name or an empty list.
std::vector<int> Table::ResolveFields(std::string_view fields) const {
    std::vector<int> out;
    for (const std::string& n : SplitFieldList(fields)) {
        const int f = data_->FindField(n);
        if (f < 0) throw FtfError("Поле " + Br(n) + " не найдено в таблице " + Br(name_));
        out.push_back(f);
    }
    if (out.empty()) throw FtfError("Не указаны поля для таблицы " + Br(name_));
    return out;
}

// Reuses an index found for these fields, or else builds a case-sensitive one.
void Table::SetIndexFieldNames(std::string_view fields) {
    const std::vector<int> f = ResolveFields(fields);
    int ix = data_->FindIndexByFields(f);
    if (ix < 0) ix = data_->EnsureIndex(f, false);
    SetActiveIndex(ix);
}

// Tries, in order: a named index other than index 0 whose first field is this one with the same
// case rule; then index 0 when it starts with the field, whatever its case rule; and only then a
// new index. Any error raised on the way is wrapped under the message shown to the caller.
void Table::SortByField(std::string_view name, bool caseInsensitive) {
    static const std::string kCannot = "Не могу установить индекс по данному полю";
    const int f = data_->FindField(name);
    if (f < 0) throw FtfError(kCannot + "\r\n(Поле " + Br(name) + " не найдено в таблице " + Br(name_) + ")");
    int ix = -1;
    try {
        // A declared index that starts with the field serves (the catalogue's name index).
        for (int i = 1; i < data_->IndexCount() && ix < 0; ++i)
            if (!data_->IndexFields(i).empty() && data_->IndexFields(i)[0] == f &&
                data_->IndexDefAt(i).caseInsensitive == caseInsensitive && !data_->IndexDefAt(i).name.empty())
                ix = i;
        if (ix < 0 && !data_->IndexFields(0).empty() && data_->IndexFields(0)[0] == f) ix = 0;
        if (ix < 0) ix = data_->EnsureIndex({f}, caseInsensitive);
    } catch (const FtfError& e) {
        throw FtfError(kCannot + "\r\n(" + e.what() + ")");
    }
    SetActiveIndex(ix);
}

// Names are joined with ';', so an index on Code and Name gives "Code;Name".
std::string Table::IndexFieldNames() const {
    std::string out;
    for (int f : data_->IndexFields(index_)) {
        if (!out.empty()) out += ";";
        out += Field(f).name;
    }
    return out;
}

// --- filters -----------------------------------------------------------------------------------

void Table::SetFilter(std::string_view text) {
    if (IsOpen()) CheckBrowseMode();
    auto compiled = text.empty() ? nullptr : data_->CompileFilter(text, filterOptions_);
    filterText_.assign(text);
    filter_ = std::move(compiled);
    if (filtered_) {
        InvalidateView();
        if (IsOpen()) First();
        Emit(TableEvent::Reset);
    }
}

// Turning filtering on or off always moves to the first record.
void Table::SetFiltered(bool on) {
    if (on == filtered_) return;
    if (IsOpen()) CheckBrowseMode();
    filtered_ = on;
    InvalidateView();
    if (IsOpen()) First();
    Emit(TableEvent::Reset);
}

// The stored text is recompiled under the new options before either is kept, so a failure leaves
// both as they were.
void Table::SetFilterOptions(const FilterOptions& o) {
    if (o == filterOptions_) return;
    if (IsOpen()) CheckBrowseMode();
    auto compiled = filterText_.empty() ? nullptr : data_->CompileFilter(filterText_, o);
    filterOptions_ = o;
    filter_ = std::move(compiled);
    if (filtered_) {
        InvalidateView();
        if (IsOpen()) First();
        Emit(TableEvent::Reset);
    }
}

// Does what SetFilter followed by SetFiltered(true) would do, with one rebuild and one Reset. An
// empty text leaves filtering on with no filter, which lets every row through.
void Table::ApplyFilter(std::string_view text) {
    if (IsOpen()) CheckBrowseMode();
    auto compiled = text.empty() ? nullptr : data_->CompileFilter(text, filterOptions_);
    filterText_.assign(text);
    filter_ = std::move(compiled);
    filtered_ = true;
    InvalidateView();
    if (IsOpen()) First();
    Emit(TableEvent::Reset);
}

// The view changes, and the cursor goes to the first record, only when a filter was actually in
// force.
void Table::ClearFilter() {
    if (IsOpen()) CheckBrowseMode();
    const bool changed = filtered_ && filter_;
    filterText_.clear();
    filter_.reset();
    filtered_ = false;
    if (changed) {
        InvalidateView();
        if (IsOpen()) First();
        Emit(TableEvent::Reset);
    }
}

// The fixed filter applies beneath the temporary one at all times. It is compiled with default
// options and is left alone by ClearFilter, FilterScope and TableStateGuard.
void Table::SetFixedFilter(std::string_view text) {
    if (IsOpen()) CheckBrowseMode();
    auto compiled = text.empty() ? nullptr : data_->CompileFilter(text, FilterOptions{});
    fixedText_.assign(text);
    fixed_ = std::move(compiled);
    InvalidateView();
    if (IsOpen()) First();
    Emit(TableEvent::Reset);
}

// --- locate ------------------------------------------------------------------------------------

bool Table::RowMatches(RowId r, const std::vector<int>& fields, const std::vector<Value>& values, LocateOptions o) const {
    for (std::size_t j = 0; j < fields.size(); ++j) {
        const bool text = IsTextType(Field(fields[j]).type);
        if (data_->CompareValue(r, fields[j], values[j], o.caseInsensitive, o.partialKey && text) != 0) return false;
    }
    return true;
}

std::vector<Value> Table::KeyValues(const std::vector<int>& fields, const std::vector<Value>& values) const {
    // A value that the field could not hold finds nothing rather than a converted neighbour
    // ("abc" is no smallint 0): conversions are checked as for an edit. Texts stay as given.
    std::vector<Value> out;
    out.reserve(values.size());
    for (std::size_t j = 0; j < values.size() && j < fields.size(); ++j) {
        const FieldDef& d = Field(fields[j]);
        out.push_back(d.kind == FieldKind::Data && !IsTextType(d.type) ? data_->Coerce(fields[j], values[j]) : values[j]);
    }
    return out;
}

// Finds the row a Locate would land on: the first row in the active order that is in the view and
// matches. Memo, blob and non-data fields, or a partial key over several text fields, force a scan
// of the view. Otherwise an index on the search fields narrows the search to their equal range.
RowId Table::FindFirst(const std::vector<int>& fields, const std::vector<Value>& given, LocateOptions o) const {
    if (given.size() != fields.size())
        throw FtfError("Число значений не совпадает с числом полей поиска в таблице " + Br(name_));
    const std::vector<Value> values = KeyValues(fields, given);
    EnsureView();
    bool indexable = true;
    bool hasText = false;
    int textFields = 0;
    for (int f : fields) {
        const FieldDef& d = Field(f);
        if (d.kind != FieldKind::Data || d.type == FieldType::Memo || d.type == FieldType::Blob) indexable = false;
        if (IsTextType(d.type)) { hasText = true; ++textFields; }
    }
    // With a partial key on several text fields no one key range holds the answer: scan.
    if (o.partialKey && textFields > 1) indexable = false;
    if (!indexable) {
        const std::size_t n = ViewSize();
        for (std::size_t p = 0; p < n; ++p)
            if (RowMatches(ViewAt(p), fields, values, o)) return ViewAt(p);
        return kNoRow;
    }
    // Order the fields so that a partially compared text field comes last in the key.
    std::vector<int> keyFields = fields;
    std::vector<Value> keyValues = values;
    // For example, fields Name;Group searched with a partial key become Group;Name, so the rows
    // equal on Group whose Name starts with the given text form one contiguous range.
    if (o.partialKey && hasText) {
        for (std::size_t j = 0; j + 1 < keyFields.size(); ++j)
            if (IsTextType(Field(keyFields[j]).type)) {
                std::swap(keyFields[j], keyFields.back());
                std::swap(keyValues[j], keyValues.back());
                break;
            }
    }
    // The index folds case only when case-insensitive search was asked for and a text field is
    // among the keys.
    const int ix = data_->EnsureIndex(keyFields, o.caseInsensitive && hasText);
    const auto [lo, hi] = data_->EqualRange(ix, keyValues, o.partialKey && hasText);
    const auto& order = data_->IndexOrder(ix);
    RowId best = kNoRow;
    std::uint32_t bestRank = 0;
    // The range follows the search index's order, which may differ from the view's. Unless the
    // search index is the active one, the match with the lowest rank in the active index wins.
    for (std::size_t p = lo; p < hi; ++p) {
        const RowId r = order[p];
        if (!RowMatches(r, fields, values, o)) continue;
        // In a filtered view, a matching row that the filters hide is skipped.
        if (!viewIsIndex_ && PositionOf(r) < 0) continue;
        if (ix == index_) return r;  // already in the active order: the first one wins
        const std::uint32_t rank = data_->RankIn(index_, r);
        if (best == kNoRow || rank < bestRank) {
            best = r;
            bestRank = rank;
        }
    }
    return best;
}

// The cursor moves only when a row is found; a failed Locate leaves it where it was, after posting
// any edit.
bool Table::Locate(std::string_view fields, const std::vector<Value>& values, LocateOptions o) {
    RequireOpen();
    CheckBrowseMode();
    const RowId r = FindFirst(ResolveFields(fields), values, o);
    if (r == kNoRow) return false;
    SetCurrentRow(r);
    return true;
}

bool Table::Locate(std::string_view field, const Value& value, LocateOptions o) {
    return Locate(field, std::vector<Value>{value}, o);
}

// Reads a field of the found row with default options, without moving the cursor and without
// posting a pending edit.
std::optional<Value> Table::Lookup(std::string_view fields, const std::vector<Value>& values,
                                   std::string_view resultField) const {
    RequireOpen();
    const int res = data_->FindField(resultField);
    if (res < 0) throw FtfError("Поле " + Br(resultField) + " не найдено в таблице " + Br(name_));
    const RowId r = FindFirst(ResolveFields(fields), values, {});
    if (r == kNoRow) return std::nullopt;
    if (IsSelectedMarker(Field(res))) return Value::FromBool(IsMarked(Bookmark{r}));
    return data_->GetValue(r, res);
}

// Searches the active index with at most as many values as it has key fields; fewer values pair
// with the leading key fields. The first row of the range that is visible in the view becomes
// current.
bool Table::FindKey(const std::vector<Value>& values) {
    RequireOpen();
    CheckBrowseMode();
    const auto& keyFields = data_->IndexFields(index_);
    if (keyFields.empty()) throw FtfError("Таблица " + Br(name_) + " не упорядочена по ключу");
    if (values.empty() || values.size() > keyFields.size())
        throw FtfError("Число значений ключа не совпадает с ключом таблицы " + Br(name_));
    EnsureView();
    const auto [lo, hi] = data_->EqualRange(index_, KeyValues(keyFields, values));
    const auto& order = data_->IndexOrder(index_);
    for (std::size_t p = lo; p < hi; ++p) {
        const RowId r = order[p];
        if (viewIsIndex_ || PositionOf(r) >= 0) {
            SetCurrentRow(r);
            return true;
        }
    }
    return false;
}

// Pairs the values with the leading fields of index 0 but searches through FindFirst, so the
// result is the first match in the active order, not in the primary one.
bool Table::FindPrimaryKey(const std::vector<Value>& values) {
    RequireOpen();
    CheckBrowseMode();
    const auto& keyFields = data_->IndexFields(0);
    if (keyFields.empty()) throw FtfError("У таблицы " + Br(name_) + " нет первичного ключа");
    if (values.empty() || values.size() > keyFields.size())
        throw FtfError("Число значений ключа не совпадает с ключом таблицы " + Br(name_));
    const std::vector<int> fields(keyFields.begin(), keyFields.begin() + static_cast<std::ptrdiff_t>(values.size()));
    const RowId r = FindFirst(fields, values, {});
    if (r == kNoRow) return false;
    SetCurrentRow(r);
    return true;
}

// --- edits -------------------------------------------------------------------------------------

void Table::Edit() {
    RequireOpen();
    if (state_ == TableState::Edit || state_ == TableState::Insert) return;
    RequireCurrent();
    buffer_ = data_->ReadRow(current_);
    editing_ = current_;
    state_ = TableState::Edit;
    Emit(TableEvent::StateChanged);
}

// Posts a pending edit, then starts from an all-empty buffer; the new row gets its id only at
// Post. Append is the same call, because the active order decides where the row lands.
void Table::Insert() {
    RequireOpen();
    CheckBrowseMode();
    buffer_.assign(static_cast<std::size_t>(FieldCount()), Value());
    editing_ = kNoRow;
    state_ = TableState::Insert;
    Emit(TableEvent::StateChanged);
}

void Table::Append() { Insert(); }

void Table::Set(std::string_view name, const Value& v) {
    const int f = data_->FindField(name);
    if (f < 0) throw FtfError("Поле " + Br(name) + " не найдено в таблице " + Br(name_));
    Set(f, v);
}

// Writing the Selected marker marks or unmarks the current record at once, in any state except
// Insert, without entering Edit. Other values are converted by Coerce when they are set, so a
// refused value throws here rather than at Post.
void Table::Set(int field, const Value& v) {
    RequireOpen();
    if (field < 0 || field >= FieldCount()) throw FtfError("Нет поля с номером " + std::to_string(field) + " в таблице " + Br(name_));
    const FieldDef& f = Field(field);
    if (IsSelectedMarker(f)) {
        if (state_ != TableState::Insert) SetMarked(v.AsBool());
        return;
    }
    if (f.kind != FieldKind::Data) throw FtfError("Поле " + Br(f.name) + " таблицы " + Br(name_) + " нельзя изменить");
    if (state_ != TableState::Edit && state_ != TableState::Insert)
        throw FtfError("Таблица " + Br(name_) + " не в режиме редактирования");
    buffer_[static_cast<std::size_t>(field)] = data_->Coerce(field, v);
}

// If InsertRow or UpdateRow throws, the table stays in Edit or Insert with its buffer, so the
// caller can correct the values or Cancel. After the row is stored, the cursor follows it when it
// is in the view; a row the filters now hide leaves the cursor where the rebuild put it.
void Table::Post() {
    RequireOpen();
    if (state_ != TableState::Edit && state_ != TableState::Insert) return;
    RowId r = editing_;
    if (state_ == TableState::Insert) r = data_->InsertRow(buffer_);
    else data_->UpdateRow(editing_, buffer_);
    // Only now, with the row stored, does the dataset leave the edit.
    state_ = TableState::Browse;
    buffer_.clear();
    editing_ = kNoRow;
    EnsureView();
    if (PositionOf(r) >= 0) {
        current_ = r;
        pos_ = PositionOf(r);
        bof_ = eof_ = false;
    }
    Emit(TableEvent::StateChanged);
}

// Nothing stored changes; the cursor did not move while editing, so it stays put.
void Table::Cancel() {
    if (state_ != TableState::Edit && state_ != TableState::Insert) return;
    state_ = TableState::Browse;
    buffer_.clear();
    editing_ = kNoRow;
    Emit(TableEvent::StateChanged);
}

// Deleting while inserting only drops the buffer. While editing, the edit is dropped and the
// stored row is then deleted.
void Table::Delete() {
    RequireOpen();
    if (state_ == TableState::Insert) {
        Cancel();
        return;
    }
    if (state_ == TableState::Edit) Cancel();
    RequireCurrent();
    const int oldPos = pos_;
    data_->DeleteRow(current_);
    // The record after the deleted one takes its place (the one before, at the end).
    EnsureView();
    const std::size_t n = ViewSize();
    if (n == 0) {
        current_ = kNoRow;
        pos_ = -1;
        bof_ = eof_ = true;
    } else {
        // For example, deleting position 4 of 5 rows leaves 4 rows, and clamping lands on the new
        // last position, 3.
        pos_ = std::clamp(oldPos, 0, static_cast<int>(n) - 1);
        current_ = ViewAt(static_cast<std::size_t>(pos_));
        bof_ = eof_ = false;
    }
    Emit(TableEvent::Scrolled);
}

// --- notifications -----------------------------------------------------------------------------

void Table::DisableControls() { ++disabled_; }

// Disabling nests. Events emitted while disabled collapse into one Reset, whatever their kinds,
// sent when the last EnableControls comes.
void Table::EnableControls() {
    if (disabled_ == 0) return;
    if (--disabled_ == 0 && pendingReset_) {
        pendingReset_ = false;
        Emit(TableEvent::Reset);
    }
}

// Ids come from a counter, so each subscription of a table gets its own.
int Table::Subscribe(Observer o) {
    const int id = nextObserver_++;
    observers_.emplace_back(id, std::move(o));
    return id;
}

void Table::Unsubscribe(int id) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), [&](const auto& p) { return p.first == id; }),
                     observers_.end());
}

// Observers are called on a copy, so one may subscribe or unsubscribe while being notified; an
// observer removed during a round is still called in that round.
void Table::Emit(TableEvent e) {
    if (observers_.empty()) return;
    if (disabled_ > 0) {
        pendingReset_ = true;
        return;
    }
    auto copy = observers_;
    for (auto& [id, o] : copy) o(e);
}

// --- guards ------------------------------------------------------------------------------------

bool ViewStamp::Renew(const Table& t) {
    const bool filtered = t.Filtered();
    // The filter text is ignored while filtering is off, so changing an unused filter does not
    // count as a change.
    const std::string_view filter = filtered ? std::string_view(t.Filter()) : std::string_view();
    if (!data_.owner_before(t.DataPtr()) && !t.DataPtr().owner_before(data_) &&
        version_ == t.Data().Version() && index_ == t.ActiveIndex() && filtered_ == filtered &&
        options_ == t.GetFilterOptions() && fixed_ == t.FixedFilter() && filter_ == filter)
        return false;
    data_ = t.DataPtr();
    version_ = t.Data().Version();
    index_ = t.ActiveIndex();
    filtered_ = filtered;
    options_ = t.GetFilterOptions();
    fixed_ = t.FixedFilter();
    filter_ = filter;
    return true;
}

// Applies a temporary filter with the given options for the life of the scope, with controls
// disabled throughout so observers see a single Reset at the end. If applying throws, the filter
// is cleared, the old options come back, controls are enabled and the error passes on. A filter
// set before the scope is not restored; it is cleared on both paths.
FilterScope::FilterScope(Table& table, std::string_view text, const FilterOptions& options)
    : table_(table), oldOptions_(table.GetFilterOptions()) {
    table_.DisableControls();
    try {
        table_.SetFilterOptions(options);
        table_.ApplyFilter(text);
    } catch (...) {
        try {
            table_.ClearFilter();
            table_.SetFilterOptions(oldOptions_);
        } catch (...) {
        }
        table_.EnableControls();
        throw;
    }
}

// Replaces the scope's filter text and keeps its options.
void FilterScope::Reset(std::string_view text) { table_.ApplyFilter(text); }

// A destructor must not throw, so each step is caught. Controls are enabled last, so the pending
// Reset reaches observers after the filter is gone.
FilterScope::~FilterScope() {
    try {
        table_.ClearFilter();
    } catch (...) {
        // A pending edit that cannot be posted is dropped so that the filter still goes.
        table_.Cancel();
        try {
            table_.ClearFilter();
        } catch (...) {
        }
    }
    try {
        table_.SetFilterOptions(oldOptions_);
    } catch (...) {
    }
    table_.EnableControls();
}

// Takes a snapshot of the filter text, filtering, options, active index and current record, which
// the destructor puts back.
TableStateGuard::TableStateGuard(Table& table)
    : table_(table),
      filter_(table.Filter()),
      filtered_(table.Filtered()),
      options_(table.GetFilterOptions()),
      index_(table.ActiveIndex()),
      current_(table.GetBookmark()) {}

// Filtering goes off first, so the options and text can be put back without rebuilding against the
// caller's filter. Then the index is set, filtering returns to its old state, and the cursor
// returns to the saved record, or to the first one when that record is gone or hidden. A pending
// edit is cancelled, not posted.
TableStateGuard::~TableStateGuard() {
    try {
        if (table_.State() == TableState::Edit || table_.State() == TableState::Insert) table_.Cancel();
        table_.SetFiltered(false);
        table_.SetFilterOptions(options_);
        table_.SetFilter(filter_);
        table_.SetActiveIndex(index_);
        table_.SetFiltered(filtered_);
        if (table_.IsOpen() && !table_.GotoBookmark(current_)) table_.First();
    } catch (...) {
        // Putting back what was there before cannot fail for texts that compiled before.
    }
}

}  // namespace ftf
