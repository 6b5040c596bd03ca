/*
 * Holds one order's details and the positions it owns, computes totals over the ticked positions,
 * and reads and writes the order as a single stream image. Every position is made with the address
 * of the order's embedded link_, and OfPosition casts that pointer back to find the order again.
 * InsertPosition re-points an incoming position to this link. FirstChecked resets a cursor that
 * NextChecked then advances, so a walk over the ticked positions has to begin with FirstChecked.
 * SaveToFile and LoadFromFile hand SaveToStream and LoadFromStream to the base class's image
 * helpers; the two stream methods must read and write the fields in the same order.
 */
#include "documents/Order.h"

#include <algorithm>
#include <new>

#include "common/Cp1251.h"
#include "common/Error.h"
#include "common/Prompter.h"
#include "documents/DocumentFile.h"
#include "documents/Selection.h"

namespace ftf {

namespace {
constexpr std::string_view kSaveError = "Ошибка сохранения заказа!\r\n(%s)";
constexpr std::string_view kLoadError = "Ошибка загрузки заказа!\r\n(%s)";
constexpr std::string_view kConvertQuestion =
    "Необходимо конвертировать файл заказа!\r\nЗагружаемая версия: %s\r\nТекущая версия: %s";
constexpr std::string_view kNewerWarning =
    "Вы пытаетесь открыть заказ, созданный более новой версией программы, чем текущая.\r\n"
    "Данный модуль технолога поддерживает файлы заказа\r\nверсии не старше: %s!\r\n"
    "Загружаемая версия: %s";
constexpr std::string_view kNotAnOrder = "Файл %s не является файлом заказа";
}  // namespace

// Signature and version come from the order constants. The order date starts as today.
TftfOrder::TftfOrder() : TDocumentFile(kOrderSignature, kOrderVersion), RegDate(Today()) {}

TftfOrder::~TftfOrder() = default;

TftfConstruction& TftfOrder::AddPosition() {
    // Passing &link_ lets the position read this order's inner and outer profile colours, and lets
    // OfPosition find this order from it.
    positions_.push_back(std::make_unique<TftfConstruction>(&link_));
    return *positions_.back();
}

std::unique_ptr<TftfConstruction> TftfOrder::CreatePosition() {
    // The new position already points at this order's link, so OfPosition returns this order for
    // it even before it is inserted.
    return std::make_unique<TftfConstruction>(&link_);
}

TftfConstruction& TftfOrder::InsertPosition(int index, std::unique_ptr<TftfConstruction> position) {
    if (!position) throw FtfError("Позиция не задана");
    // Overwriting Order makes a position taken from another order belong to this one.
    position->Order = &link_;
    // With Count() 3, index 7 becomes 3 (an append) and index -2 becomes 0.
    index = std::clamp(index, 0, Count());
    // insert returns an iterator to the unique_ptr, so two dereferences reach the position.
    return **positions_.insert(positions_.begin() + index, std::move(position));
}

std::unique_ptr<TftfConstruction> TftfOrder::TakePosition(int index) {
    if (index < 0 || index >= Count()) return nullptr;
    // The pointer is moved out before erase, so erasing the now-empty slot does not free the
    // position.
    std::unique_ptr<TftfConstruction> p = std::move(positions_[static_cast<std::size_t>(index)]);
    positions_.erase(positions_.begin() + index);
    return p;
}

void TftfOrder::ClearPositions() {
    positions_.clear();
    // Resetting the cursor makes a later NextChecked start from the first position.
    cursor_ = 0;
}

void TftfOrder::DeletePosition(int index) {
    if (index < 0 || index >= Count()) return;
    positions_.erase(positions_.begin() + index);
}

TftfConstruction* TftfOrder::FindPosition(std::string_view posNo) const {
    for (const auto& p : positions_)
        if (CompareCp1251NoCase(p->PosNo, posNo) == 0) return p.get();
    return nullptr;
}

int TftfOrder::CheckedCount() const {
    return static_cast<int>(
        std::count_if(positions_.begin(), positions_.end(), [](const auto& p) { return p->Checked; }));
}

TftfConstruction* TftfOrder::FirstChecked() {
    // Example: if only positions 1 and 3 are ticked, this returns 1 with the cursor at 2.
    // NextChecked then returns 3 with the cursor at 4, and after that nullptr.
    cursor_ = 0;
    return NextChecked();
}

TftfConstruction* TftfOrder::NextChecked() {
    while (cursor_ < positions_.size()) {
        TftfConstruction* p = positions_[cursor_++].get();
        if (p->Checked) return p;
    }
    return nullptr;
}

TftfOrder* TftfOrder::OfPosition(const TftfConstruction& position) {
    // A position with a null Order, or one linked to something other than a PositionLink, gives
    // nullptr.
    auto* link = dynamic_cast<PositionLink*>(position.Order);
    return link ? &link->order_ : nullptr;
}

Money TftfOrder::TotalSum() const {
    Money sum;
    for (const auto& p : positions_)
        if (p->Checked) sum += p->Total();
    return sum;
}

Money TftfOrder::NDSSum() const {
    if (!GetTotalNDS) return Money();
    // Example: a total of 1000.00 at NDSTax 20 gives 1000.00 × 20 / 100 = 200.00, computed in long
    // double and converted back through FromReal.
    return Money::FromReal(TotalSum().ToReal() * static_cast<long double>(NDSTax) / 100);
}

void TftfOrder::SortByNumber() {
    // stable_sort keeps positions with equal numbers in their previous relative order.
    std::stable_sort(positions_.begin(), positions_.end(), [](const auto& a, const auto& b) {
        return CompareCp1251(a->PosNo, b->PosNo) < 0;
    });
}

void TftfOrder::SortByName() {
    std::stable_sort(positions_.begin(), positions_.end(), [](const auto& a, const auto& b) {
        return CompareCp1251(a->PosName, b->PosName) < 0;
    });
}

void TftfOrder::CollectMaterials(TftfMatList* target) const {
    if (!target) return;
    for (const auto& p : positions_)
        if (p->Checked) p->AddMaterialsTo(target);
}

void TftfOrder::SaveToStream(TSpecStream& stream) const {
    WriteHeader(stream, kOrderVersion);
    // These writes must mirror the reads in LoadFromStream one for one, or every later field
    // shifts.
    for (const std::string* t : {&OrderNo, &AltOrderNo, &Customer, &ObjectName, &Address, &Phones, &Remark})
        WriteText(stream, *t);
    WriteDate(stream, RegDate);
    WriteBoolean(stream, RegDateSet);
    for (const std::string* t : {&ProfSys, &InnerProfColor, &OuterProfColor, &FurnSys, &FurnColor, &Handle})
        WriteText(stream, *t);
    // The four technical integers and the price group are always written together. Reading takes
    // the first four only from newer stamps.
    for (std::int32_t v : {FalzType, Dornmass, StulpType, OpenType, PriceGroupNo}) WriteInteger(stream, v);
    WriteReal(stream, NDSTax);
    WriteBoolean(stream, GetTotalNDS);
    WriteBoolean(stream, ShowIncludeNDS);
    WriteCurrencyLines(stream, CurrencyRates);
    WriteInteger(stream, CurrencyId);
    // Notes are stored as one text and split back into lines on load.
    WriteText(stream, JoinTextLines(Notes));
    // The count goes first, so the reader knows how many position records follow.
    WriteInteger(stream, static_cast<std::int32_t>(positions_.size()));
    for (const auto& p : positions_) p->SaveToStream(stream);
}

bool TftfOrder::SaveToFile(const std::string& file) {
    return SaveImage(file, kOrderVersion, kSaveError, [this](TSpecStream& s) { SaveToStream(s); });
}

bool TftfOrder::LoadFromStream(TSpecStream& stream, bool& converted) {
    // converted is reset so a stopped or failed load never reports a conversion.
    converted = false;
    // Not compared with the order's own: old order files carry varying signatures. A selection
    // begins as an order does; read as one it would ask to convert its stamp and then break
    // somewhere in the middle.
    Signature = ReadText(stream);
    // Rejecting a selection here stops the load before any order field has been touched.
    if (Signature == kSelectionSignature) throw FtfError("Файл выборки не является файлом заказа");
    const std::string stamp = ReadText(stream);
    // Version keeps the file's own stamp, not the current one.
    Version = stamp;
    ReadHeaderValues(stream);
    // An order's stamp is checked once its whole header is read, a selection's right after the
    // stamp: each as its old reader did, so that a load stopped at the check leaves the same
    // header values read.
    switch (CheckStamp(stamp, kOrderVersion, kConvertQuestion, kNewerWarning)) {
        case StampDecision::Current: break;
        case StampDecision::Converted: converted = true; break;
        // A stop leaves the header read, while every order field and position keeps its earlier
        // value.
        case StampDecision::Stop: return false;
    }
    for (std::string* t : {&OrderNo, &AltOrderNo, &Customer, &ObjectName, &Address, &Phones, &Remark})
        *t = ReadText(stream);
    RegDate = ReadDate(stream);
    RegDateSet = ReadBoolean(stream);
    for (std::string* t : {&ProfSys, &InnerProfColor, &OuterProfColor, &FurnSys, &FurnColor, &Handle})
        *t = ReadText(stream);
    // Older files carry two texts where newer ones carry four integers. PriceGroupNo follows in
    // both layouts.
    if (VersionAtLeast(stamp, kStamp10_12_2009)) {
        FalzType = ReadInteger(stream);
        Dornmass = ReadInteger(stream);
        StulpType = ReadInteger(stream);
        OpenType = ReadInteger(stream);
    } else {
        LegacyText1 = ReadText(stream);
        LegacyText2 = ReadText(stream);
    }
    PriceGroupNo = ReadInteger(stream);
    NDSTax = ReadSingle(stream);
    GetTotalNDS = ReadBoolean(stream);
    ShowIncludeNDS = ReadBoolean(stream);
    // The file's stamp is passed down because the currency record layout depends on it.
    ReadCurrencyLines(stream, stamp, CurrencyRates);
    CurrencyId = ReadInteger(stream);
    Notes.clear();
    Notes = SplitTextLines(ReadText(stream));
    // Existing positions are dropped only after the header and the fields above have been read
    // successfully.
    ClearPositions();
    const std::int32_t positions = ReadCount(stream, TftfConstruction::kMinStreamBytes);
    for (std::int32_t i = 0; i < positions; ++i) {
        auto p = std::make_unique<TftfConstruction>(&link_);
        // Each position is read with the file's stamp, so old layouts are handled position by
        // position.
        p->LoadFromStream(stream, stamp);
        // A position joins the list only after it has loaded fully. One that throws is freed by
        // its unique_ptr and never added.
        positions_.push_back(std::move(p));
    }
    return true;
}

bool TftfOrder::LoadFromFile(const std::string& file, bool& converted) {
    converted = false;
    return LoadImage(file, kLoadError, [this, &converted, &file](TSpecStream& s) {
        // Clearing Signature lets the handler below tell when a failure came before a matching
        // signature was read. An empty signature then also yields the not-an-order message.
        Signature.clear();
        try {
            return LoadFromStream(s, converted);
        } catch (const std::exception&) {
            // The old program never compared the signature, so a file with another one is still
            // read; when it then does not read as an order, that is what the user is told.
            if (Signature != kOrderSignature) throw FtfError(FillMessage(kNotAnOrder, {file}));
            // A file that carries the order signature keeps its own error.
            throw;
        }
    });
}

}  // namespace ftf
