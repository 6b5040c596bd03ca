/*
 * Backs the price-group and catalogue-browser grid dialogs. Each model opens its own Table over
 * the shared dataset of a TDM table, so its cursor and marks stay local while the rows are the
 * catalogue's. The grid takes its columns from Columns and its key commands from Keys; the
 * price-group model wires copy, paste and validation into those callbacks. Accept posts a pending
 * edit through PostPending, which shows the error and returns false when a check or the post
 * throws. Reject cancels a pending edit and leaves what was already posted.
 */
#include "app/CatalogueGrids.h"

#include <algorithm>

#include "app/RecordClipboard.h"
#include "catalogue/Tdm.h"
#include "common/Error.h"
#include "common/Prompter.h"

namespace ftf {

namespace {

// A dialog's own dataset over a shared one: its cursor, order and marks are the dialog's.
std::shared_ptr<TableData> Shared(Table& t) { return t.DataPtr(); }

// There is nothing to post when the dataset is closed or browsing, and that counts as success.
// Each Data field's current value is checked before Post, so a throwing validator stops the post
// and leaves the edit pending for the user to correct.
bool PostPending(Table& t, const std::function<void(int, const Value&)>& validate) {
    if (!t.IsOpen() || t.State() == TableState::Browse) return true;
    try {
        if (validate)
            for (int f = 0; f < t.FieldCount(); ++f)
                if (t.Field(f).kind == FieldKind::Data) validate(f, t.Get(f));
        t.Post();
        return true;
    } catch (const std::exception& e) {
        // The message is shown here, so callers only act on false, by keeping the dialog open or
        // by not printing.
        ShowError(e.what());
        return false;
    }
}

}  // namespace

// --- price groups ------------------------------------------------------------------------------------

PriceGroupModel::PriceGroupModel(TDM& dm) : groups_(Shared(dm.T_PriceGrp()), dm.T_PriceGrp().Name()) { groups_.Open(); }

PriceGroupModel::~PriceGroupModel() = default;

std::vector<GridField> PriceGroupModel::Columns() {
    return {{"GroupID", "Код группы"}, {"Name", "Наименование"}, {"Reduce_1", "Скидка, %"}};
}

// Only Reduce_1 is checked, and a blank discount passes. Example: -100 throws and -99.5 passes. An
// index outside the table's fields is never checked and passes.
void PriceGroupModel::Validate(const Table& table, int field, const Value& value) {
    if (field >= 0 && field < table.FieldCount() && table.Field(field).name == "Reduce_1" && !value.IsBlank() &&
        value.AsReal() <= -100)
        throw FtfError(kReduceTooLow);
}

void PriceGroupModel::Copy() {
    CopyOptions o;
    o.fromGrid = true;
    RecordClipboard::Instance().CopyRecords(groups_, {}, o);
}

void PriceGroupModel::Paste() {
    RecordClipboard& clip = RecordClipboard::Instance();
    // Paste acts only when the clipboard holds records copied from this dataset; otherwise nothing
    // happens.
    if (clip.Empty() || !clip.IsSource(groups_)) return;
    // A pending edit is posted first, so that its group code is counted in the scan below.
    if (groups_.State() != TableState::Browse) groups_.Post();
    // The next free code: a pasted group never repeats the code of the one it was copied from.
    long long highest = 0;
    const int id = groups_.FieldIndex("GroupID");
    const TableData& d = groups_.Data();
    // The scan covers every live slot of the shared data, not just the rows this dataset shows.
    // With no groups, highest stays 0.
    for (RowId r = 0; r < d.SlotCount(); ++r)
        if (d.IsAlive(r)) highest = std::max<long long>(highest, d.IntAt(r, id));
    // The inserted group's GroupID is derived from highest, so it differs from the code of every
    // group found in the scan.
    clip.PasteRecords(groups_, false, highest, "GroupID", PasteMode::Insert);
}

GridKeyContext PriceGroupModel::Keys(int currentField) {
    GridKeyContext c;
    c.table = &groups_;
    c.currentField = currentField;
    c.asksBeforeDelete = false;  // Ctrl+Delete takes the current group at once
    c.detachBeforeDelete = true;
    c.copyRecord = [this] { Copy(); };
    c.pasteRecord = [this] { Paste(); };
    c.validate = [this](int f, const Value& v) { Validate(groups_, f, v); };
    return c;
}

bool PriceGroupModel::Accept() {
    return PostPending(groups_, [this](int f, const Value& v) { Validate(groups_, f, v); });
}

void PriceGroupModel::Reject() {
    if (groups_.IsOpen() && groups_.State() != TableState::Browse) groups_.Cancel();
}

// --- catalogue browser ----------------------------------------------------------------------------------

CatalogBrowserModel::CatalogBrowserModel(TDM& dm) : catalog_(Shared(dm.T_Catalog()), dm.T_Catalog().Name()) {
    catalog_.Open();
}

CatalogBrowserModel::~CatalogBrowserModel() = default;

std::vector<GridField> CatalogBrowserModel::Columns() {
    return {{"Article", "Артикул"},
            {"ProdArticle", "Артикул производителя #1"},
            {"ProdArticle2", "Артикул производителя #2"},
            {"ProdArticle3", "Артикул производителя #3"},
            {"Price", "Цена"},
            {"CurrencyLookup", "Валюта"},
            {"PriceGroupLookup", "Ценовая группа"},
            {"Name", "Наименование"},
            {"Unit", "Ед.изм."},
            {"Virtual", "Фиктивный"}};
}

GridKeyContext CatalogBrowserModel::Keys(int currentField) {
    GridKeyContext c;
    c.table = &catalog_;
    c.currentField = currentField;
    c.asksBeforeDelete = true;
    return c;
}

// Example: a 1000×700 client area gives x=50, y=50, width 900 and height 600. A side under 100
// gives 0, never a negative size.
CatalogBrowserModel::Placement CatalogBrowserModel::PlaceIn(int clientWidth, int clientHeight) {
    return {50, 50, std::max(clientWidth - 100, 0), std::max(clientHeight - 100, 0)};
}

bool CatalogBrowserModel::Accept() { return PostPending(catalog_, {}); }

// Works like Accept: when the post fails, the message is shown and the caller skips printing.
bool CatalogBrowserModel::PrepareToPrint() { return PostPending(catalog_, {}); }

void CatalogBrowserModel::Reject() {
    if (catalog_.IsOpen() && catalog_.State() != TableState::Browse) catalog_.Cancel();
}

}  // namespace ftf
