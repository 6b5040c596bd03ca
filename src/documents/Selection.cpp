/*
 * Implements the selection document: entries that point at positions in order files, their save
 * and load through TSpecStream, and the commands that load those orders again. Entry references
 * are decoded against OrdersDir(), which falls back to AppPaths().OrdersDir when none is set.
 * RefreshFromOrders, OrderNumbers and CollectMaterials walk the entries through an OrderCache,
 * which keeps only the last loaded order, so only adjacent entries of one file share a load.
 * Saving writes the header, the selection's fields, then the entry count and the entries; loading
 * reads them in the same order after the signature and stamp checks.
 */
#include "documents/Selection.h"

#include <algorithm>
#include <filesystem>
#include <new>

#include "common/Cp1251.h"
#include "common/Error.h"
#include "common/Prompter.h"
#include "common/StoredPath.h"
#include "documents/DocumentFile.h"
#include "model/Measures.h"
#include "settings/AppPaths.h"

namespace ftf {

namespace {
constexpr std::string_view kSaveError = "Ошибка сохранения выборки!\r\n(%s)";
constexpr std::string_view kLoadError = "Ошибка загрузки выборки!\r\n(%s)";
constexpr std::string_view kSignatureError = "Данный файл не является файлом Gravik Quadrino!";
constexpr std::string_view kConvertQuestion =
    "Необходимо конвертировать файл выборки!\r\nЗагружаемая версия: %s\r\nТекущая версия: %s";
constexpr std::string_view kNewerWarning =
    "Вы пытаетесь открыть выборку, созданную более новой версией программы, чем текущая.\r\n"
    "Данный модуль поддерживает файлы выборки\r\nверсии не старше: %s!\r\nЗагружаемая версия: %s";

// The order of the entry last looked at: consecutive entries of one file load it once. An order
// that is missing or could not be read wholly counts as absent, so a half-read order never feeds
// a list.
class OrderCache {
public:
    // Holds a reference to the selection, so a cache must not outlive it; each command builds its
    // own on the stack.
    explicit OrderCache(const TftfOrderSelection& selection) : selection_(selection) {}

    /// The entry's order, or nullptr; `fresh` tells whether it was loaded by this call.
    TftfOrder* For(const TftfOrderSelectionItem& item, bool* fresh = nullptr) {
        // The key is the decoded stored reference, so entries whose FileRef decodes to the same
        // form share one load.
        const std::string ref = selection_.DecodedRef(item);
        if (fresh) *fresh = false;
        // started_ forces a load on the first call whatever ref_ holds; a cached nullptr is
        // returned too, so a missing file is tried once per run.
        if (started_ && ref == ref_) return order_.get();
        started_ = true;
        ref_ = ref;
        order_ = Load(selection_.ResolvedFile(item));
        // True only when this call loaded an order; a failed load or a cache hit leaves it false.
        if (fresh) *fresh = order_ != nullptr;
        return order_.get();
    }

    // Static so that LoadItemPosition can load without a cache.
    static std::unique_ptr<TftfOrder> Load(const std::string& file) {
        std::error_code ec;
        // A missing path or a folder gives nullptr with no message; ec keeps filesystem errors
        // from throwing.
        if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
        auto order = std::make_unique<TftfOrder>();
        bool converted = false;
        try {
            // The conversion flag is not used; a false result is returned as absent.
            if (!order->LoadFromFile(file, converted)) return nullptr;
        } catch (const FtfError& e) {
            // Only FtfError is shown and turned into nullptr; other exceptions propagate to the
            // command.
            ShowError(e.what());
            return nullptr;
        }
        return order;
    }

private:
    const TftfOrderSelection& selection_;
    bool started_ = false;
    std::string ref_;
    std::unique_ptr<TftfOrder> order_;
};

}  // namespace

// --- Entry ----------------------------------------------------------------------------------------

void TftfOrderSelectionItem::SaveToStream(TSpecStream& stream) const {
    // Field order must match LoadFromStream and the entry layout in Selection.h.
    WriteBoolean(stream, Checked);
    WriteText(stream, OrderNo);
    WriteText(stream, PosNo);
    WriteReal(stream, RebateWidth);
    WriteReal(stream, RebateHeight);
    WriteInteger(stream, Quantity);
    WriteText(stream, PosName);
    WriteText(stream, FileRef);
}

void TftfOrderSelectionItem::LoadFromStream(TSpecStream& stream) {
    Checked = ReadBoolean(stream);
    OrderNo = ReadText(stream);
    PosNo = ReadText(stream);
    RebateWidth = ReadSingle(stream);
    RebateHeight = ReadSingle(stream);
    Quantity = ReadInteger(stream);
    PosName = ReadText(stream);
    FileRef = ReadText(stream);
}

// --- Selection --------------------------------------------------------------------------------------

TftfOrderSelection::TftfOrderSelection()
    : TDocumentFile(kSelectionSignature, kSelectionVersion), SelDate(Today()) {}

TftfOrderSelection::~TftfOrderSelection() = default;

std::string TftfOrderSelection::OrdersDir() const {
    // An empty ordersDir_ means no folder was set.
    return ordersDir_.empty() ? AppPaths().OrdersDir : ordersDir_;
}

TftfOrderSelectionItem& TftfOrderSelection::AddItem() {
    items_.push_back(std::make_unique<TftfOrderSelectionItem>(this));
    return *items_.back();
}

int TftfOrderSelection::PutOrderPosition(const std::string& orderFile, const TftfOrder& order,
                                         const TftfConstruction& position, bool& added) {
    int index = FindItem(order.OrderNo, position.PosNo);
    added = index < 0;
    if (added) {
        // Only a new entry gets its tick set here; an existing entry keeps its tick.
        AddItem().Checked = true;
        index = Count() - 1;
    }
    std::int32_t width = 0, height = 0;
    // The sizes come back as integers and are stored in the float fields.
    PositionRebateSize(position, width, height);
    TftfOrderSelectionItem& item = Items(index);
    item.OrderNo = order.OrderNo;
    item.PosNo = position.PosNo;
    item.RebateWidth = static_cast<float>(width);
    item.RebateHeight = static_cast<float>(height);
    item.Quantity = position.Quantity;
    item.PosName = position.PosName;
    // FileRef is recomputed on every call, so putting a position again from a moved file updates
    // its reference.
    item.FileRef = StoredPathFor(orderFile, OrdersDir());
    return index;
}

void TftfOrderSelection::DeleteItem(int index) {
    // An index out of range is ignored without a message.
    if (index < 0 || index >= Count()) return;
    items_.erase(items_.begin() + index);
}

void TftfOrderSelection::MoveItem(int from, int to) {
    if (from < 0 || from >= Count() || to < 0 || to >= Count()) return;
    // Example: entries A B C D with MoveItem(0, 2): A is taken out, leaving B C D, and inserted at
    // 2, giving B C A D.
    std::unique_ptr<TftfOrderSelectionItem> item = std::move(items_[static_cast<std::size_t>(from)]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(item));
}

int TftfOrderSelection::CheckedCount() const {
    return static_cast<int>(
        std::count_if(items_.begin(), items_.end(), [](const auto& i) { return i->Checked; }));
}

// Linear search; both numbers ignore letter case, so order "a1" finds an entry "A1".
int TftfOrderSelection::FindItem(std::string_view orderNo, std::string_view posNo) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (CompareCp1251NoCase(items_[i]->OrderNo, orderNo) == 0 &&
            CompareCp1251NoCase(items_[i]->PosNo, posNo) == 0)
            return static_cast<int>(i);
    return -1;
}

std::string TftfOrderSelection::DecodedRef(const TftfOrderSelectionItem& item) const {
    return DecodeRelPath(OrdersDir(), item.FileRef);
}

std::string TftfOrderSelection::ResolvedFile(const TftfOrderSelectionItem& item) const {
    return ResolveStoredPath(DecodedRef(item), OrdersDir());
}

void TftfOrderSelection::RefreshFromOrders(bool takeTicks) {
    BusyCursor busy;
    OrderCache cache(*this);
    for (auto& item : items_) {
        TftfOrder* order = cache.For(*item);
        if (!order) continue;
        TftfConstruction* p = order->FindPosition(item->PosNo);
        if (!p) continue;
        // Without takeTicks the entry keeps its own tick even when the order's position tick
        // differs.
        if (takeTicks) item->Checked = p->Checked;
        item->OrderNo = order->OrderNo;
        item->PosNo = p->PosNo;
        // The sizes are zeroed, not recomputed as PutOrderPosition does.
        item->RebateWidth = 0;
        item->RebateHeight = 0;
        item->Quantity = p->Quantity;
        item->PosName = p->PosName;
    }
}

std::string TftfOrderSelection::OrderNumbers() const {
    BusyCursor busy;
    OrderCache cache(*this);
    std::string list;
    for (const auto& item : items_) {
        bool fresh = false;
        TftfOrder* order = cache.For(*item, &fresh);
        // Only fresh loads add a number. Example: entries of files F1, F1, F2, F1 give "n1,n2,n1",
        // because F2 replaced F1 in the cache. A failed load adds nothing.
        if (!order || !fresh) continue;
        if (!list.empty()) list += ',';
        list += order->OrderNo;
    }
    return list;
}

void TftfOrderSelection::CollectMaterials(TftfMatList* target) const {
    if (!target) return;
    BusyCursor busy;
    OrderCache cache(*this);
    for (const auto& item : items_) {
        // Unticked entries are skipped before the cache is asked, so they load nothing and do not
        // displace the cached order.
        if (!item->Checked) continue;
        TftfOrder* order = cache.For(*item);
        if (!order) continue;
        if (const TftfConstruction* p = order->FindPosition(item->PosNo)) p->AddMaterialsTo(target);
    }
    SortMatList(*target, CompareById);
    RefreshPrices(target);
}

TLoadedPosition TftfOrderSelection::LoadItemPosition(const TftfOrderSelectionItem& item) const {
    TLoadedPosition result;
    // Loads afresh with no cache; the result owns the order, and position points into it, so it is
    // valid only while order lives.
    result.order = OrderCache::Load(ResolvedFile(item));
    if (result.order) result.position = result.order->FindPosition(item.PosNo);
    return result;
}

namespace {
using ItemPtr = std::unique_ptr<TftfOrderSelectionItem>;
template <class... Keys>
void SortItems(std::vector<ItemPtr>& items, Keys... keys) {
    // stable_sort keeps the current relative order of entries that are equal on every key.
    std::stable_sort(items.begin(), items.end(), [&](const ItemPtr& a, const ItemPtr& b) {
        // Keys are compared in the order given and the first difference decides; SortByName, for
        // example, falls back to OrderNo and then PosNo for equal names.
        for (auto key : {keys...}) {
            const int c = CompareCp1251(a.get()->*key, b.get()->*key);
            if (c != 0) return c < 0;
        }
        return false;
    });
}
using Field = std::string TftfOrderSelectionItem::*;
}  // namespace

void TftfOrderSelection::SortByOrder() {
    SortItems(items_, Field{&TftfOrderSelectionItem::OrderNo}, Field{&TftfOrderSelectionItem::PosNo});
}
void TftfOrderSelection::SortByPos() {
    SortItems(items_, Field{&TftfOrderSelectionItem::PosNo}, Field{&TftfOrderSelectionItem::OrderNo});
}
void TftfOrderSelection::SortByName() {
    SortItems(items_, Field{&TftfOrderSelectionItem::PosName}, Field{&TftfOrderSelectionItem::OrderNo},
              Field{&TftfOrderSelectionItem::PosNo});
}
void TftfOrderSelection::SortByFile() {
    SortItems(items_, Field{&TftfOrderSelectionItem::FileRef}, Field{&TftfOrderSelectionItem::OrderNo},
              Field{&TftfOrderSelectionItem::PosNo});
}

void TftfOrderSelection::SaveToStream(TSpecStream& stream) const {
    // Always writes the current stamp, whatever Version held after a load.
    WriteHeader(stream, kSelectionVersion);
    WriteText(stream, SelectionNo);
    WriteDate(stream, SelDate);
    WriteText(stream, SelName);
    WriteCurrencyLines(stream, CurrencyRates);
    WriteInteger(stream, CurrencyId);
    WriteInteger(stream, PriceGroupNo);
    WriteReal(stream, NDSTax);
    WriteByte(stream, RoundMode);
    // Notes are joined into one text; SplitTextLines splits them back on load.
    WriteText(stream, JoinTextLines(Notes));
    // The count precedes the entries so that LoadFromStream knows how many to read.
    WriteInteger(stream, static_cast<std::int32_t>(items_.size()));
    for (const auto& item : items_) item->SaveToStream(stream);
}

bool TftfOrderSelection::SaveToFile(const std::string& file) {
    return SaveImage(file, kSelectionVersion, kSaveError, [this](TSpecStream& s) { SaveToStream(s); });
}

bool TftfOrderSelection::LoadFromStream(TSpecStream& stream, bool& converted) {
    converted = false;
    const std::string signature = ReadText(stream);
    // On a wrong signature nothing of the selection is changed, not even Signature.
    if (signature != kSelectionSignature) {
        ShowError(std::string(kSignatureError));
        return false;
    }
    Signature = signature;
    const std::string stamp = ReadText(stream);
    // Version takes the file's stamp even when the stamp check below stops the load.
    Version = stamp;
    // Checked before the rest of the header, unlike an order's stamp (Order.cpp says why).
    switch (CheckStamp(stamp, kSelectionVersion, kConvertQuestion, kNewerWarning)) {
        case StampDecision::Current: break;
        case StampDecision::Converted: converted = true; break;
        // Stopping here leaves the fields and entries as they were before the call.
        case StampDecision::Stop: return false;
    }
    ReadHeaderValues(stream);
    SelectionNo = ReadText(stream);
    SelDate = ReadDate(stream);
    SelName = ReadText(stream);
    // The file's stamp is passed along with the stream.
    ReadCurrencyLines(stream, stamp, CurrencyRates);
    CurrencyId = ReadInteger(stream);
    PriceGroupNo = ReadInteger(stream);
    NDSTax = ReadSingle(stream);
    RoundMode = ReadByte(stream);
    Notes = SplitTextLines(ReadText(stream));
    // Entries are cleared only after the fields are read; a throw while reading entries leaves the
    // ones read so far.
    items_.clear();
    // An entry: its tick, two sizes and quantity, and four texts.
    const std::int32_t entries = ReadCount(stream, 4 * kRecordBytes + 4 * kMinTextBytes);
    for (std::int32_t i = 0; i < entries; ++i) {
        auto item = std::make_unique<TftfOrderSelectionItem>(this);
        item->LoadFromStream(stream);
        items_.push_back(std::move(item));
    }
    return true;
}

bool TftfOrderSelection::LoadFromFile(const std::string& file, bool& converted) {
    converted = false;
    // converted is reset first, so a failure before the stamp check leaves it false.
    return LoadImage(file, kLoadError, [this, &converted](TSpecStream& s) { return LoadFromStream(s, converted); });
}

}  // namespace ftf
