/*
 * Holds the fittings set of one sash: what the user chose, the item list the installed fittings
 * engine fills in, and the side marks that the catalogue's side table puts on the sash. Assign
 * stores the choices and runs Recalc, which marks the sides (BindSides) and then rebuilds the
 * items (Calculate); Change only marks the sides again. The engine adds lines through AddItem,
 * which merges a line into an equal one. While an AddingRun lives, the set keeps an index of its
 * lines so that merging need not scan the whole list. SaveToStream and LoadFromStream handle the
 * set record and its item records field by field in one fixed order, and the item reader skips
 * fields that the file's stamp predates.
 */
#include "model/FurnComp.h"

#include <algorithm>
#include <unordered_map>

#include "common/Cp1251.h"
#include "model/Construction.h"
#include "model/ModelServices.h"

namespace ftf {

namespace {

// The side length in mm as the handle placement measures it: the chord of an arched side, and
// −0.1 for a side that lacks an end point.
long double SideLengthMm(const TftfLine& side) {
    // A distance needs both end points; without them −1 units is used instead of failing, so the
    // handle placement still gets a number.
    if (!side.StartPoint || !side.EndPoint) return UnitsToMmF(-1);
    return UnitsToMmF(PointDistance(side.StartPoint->Pos(), side.EndPoint->Pos()));
}

}  // namespace

// Only the seven component codes count; ExtraComplects and Properties do not, whereas BindSides
// also checks ExtraComplects before it clears a set.
bool TSashBuffer::ComponentsEmpty() const {
    return Complect.empty() && Hinge.empty() && Handle.empty() && Lock.empty() &&
           Cylinder.empty() && Drive.empty() && Latch.empty();
}

// ---- TftfFurnItem ----

void TftfFurnItem::Set(const std::string& article, const std::string& parent,
                       const std::string& history, float length, const std::string& comment,
                       std::int32_t count, std::int32_t side) {
    // An empty article or a zero count would make no real line, so the item is cleared rather than
    // left half filled.
    if (article.empty() || count == 0) {
        Clear();
        return;
    }
    ArticleId = article;
    ParentComplect = parent;
    History = history;
    Length = length;
    Comment = comment;
    ItemCount = count;
    SideNo = side;
    Extra1 = Extra2 = Extra3 = 0;
    for (auto& record : extraRecords_) record.reset();  // a new line, not the one read
}

// Resets every field, the carried records included; LoadFromStream depends on this so that the
// fields an older stamp lacks keep these empty values.
void TftfFurnItem::Clear() {
    ArticleId.clear();
    History.clear();
    Comment.clear();
    ParentComplect.clear();
    Length = 0;
    ItemCount = 0;
    SideNo = 0;
    Extra1 = Extra2 = Extra3 = 0;
    for (auto& record : extraRecords_) record.reset();
}

// Writes all ten fields in the order LoadFromStream reads them for the newest stamp; any change
// here needs the same change there and in the header's record table.
void TftfFurnItem::SaveToStream(TSpecStream& stream) const {
    WriteText(stream, ArticleId);
    WriteReal(stream, Length);
    WriteInteger(stream, ItemCount);
    WriteText(stream, History);
    WriteText(stream, Comment);
    WriteInteger(stream, SideNo);
    WriteCarriedInteger(stream, Extra1, extraRecords_[0]);
    WriteCarriedInteger(stream, Extra2, extraRecords_[1]);
    WriteCarriedInteger(stream, Extra3, extraRecords_[2]);
    WriteText(stream, ParentComplect);
}

// Example: a stamp that reaches kStamp06_10_2015 but not kStamp03_03_2019 supplies History only,
// and Comment, SideNo, the extras and ParentComplect stay as Clear left them.
void TftfFurnItem::LoadFromStream(TSpecStream& stream, std::string_view stamp) {
    Clear();
    ArticleId = ReadText(stream);
    Length = ReadSingle(stream);
    ItemCount = ReadInteger(stream);
    if (VersionAtLeast(stamp, kStamp06_10_2015)) History = ReadText(stream);
    if (VersionAtLeast(stamp, kStamp03_03_2019)) Comment = ReadText(stream);
    if (VersionAtLeast(stamp, kStamp26_12_2019)) {
        SideNo = ReadInteger(stream);
        Extra1 = ReadCarriedInteger(stream, extraRecords_[0]);
        Extra2 = ReadCarriedInteger(stream, extraRecords_[1]);
        Extra3 = ReadCarriedInteger(stream, extraRecords_[2]);
        ParentComplect = ReadText(stream);
    }
}

// Only article codes are compared, so items that share an article but differ in parent, comment,
// length or side compare as 0.
int CompareItemsById(const TftfFurnItem& a, const TftfFurnItem& b) {
    return CompareCp1251(a.ArticleId, b.ArticleId);
}

// ---- TftfFurnComp ----

// The lines of a set by article, each article's positions in ascending order: the first
// position whose line has the whole key is the one FindItem would find.
struct TftfFurnComp::LineIndex {
    // Positions index into Items; they stay valid only because a run appends lines and never
    // removes or moves them.
    std::unordered_map<std::string, std::vector<int>> byArticle;
    // Empty when the run was given no function; AddItem then asks the installed catalogue.
    std::function<bool(const std::string&)> isVirtual;
};

TftfFurnComp::TftfFurnComp(TftfFlugel* sash) : Sash(sash) {}

TftfFurnComp::~TftfFurnComp() = default;

// Indexes the lines the set already holds, in ascending position, so a run may start on a set that
// is not empty; the set then owns the index and AddItem reads it.
TftfFurnComp::AddingRun::AddingRun(TftfFurnComp& set, std::function<bool(const std::string&)> isVirtual)
    : set_(set) {
    auto index = std::make_unique<LineIndex>();
    index->isVirtual = std::move(isVirtual);
    for (std::size_t i = 0; i < set.Items.size(); ++i)
        index->byArticle[set.Items[i]->ArticleId].push_back(static_cast<int>(i));
    set_.lines_ = std::move(index);
}

// With the index gone, AddItem goes back to scanning with FindItem and to the catalogue's
// virtual-article answer.
TftfFurnComp::AddingRun::~AddingRun() { set_.lines_.reset(); }

// Also frees the items; BindSides calls this when nothing is chosen, so such a set ends with no
// system, colour, properties or lines.
void TftfFurnComp::Clear() {
    FurnSys.clear();
    ProfSys.clear();
    FurnColor.clear();
    Complect.clear();
    Hinge.clear();
    HandleId.clear();
    Lock.clear();
    Cylinder.clear();
    Drive.clear();
    Latch.clear();
    HandleHeightValue = 0;
    UserHandleHeight = false;
    ComplectImage = HandleImage = HingeImage = DriveImage = Reserved4 = -1;
    HandleColor = HingeColor = DriveColor = Reserved5 = 0;
    reserved4Record_.reset();
    reserved5Record_.reset();
    Properties.clear();
    ExtraComplects.clear();
    ClearItems();
}

// Everything is stored before Recalc, because BindSides and the engine read the set's own fields,
// not the buffer.
void TftfFurnComp::Assign(const std::string& furnSys, const std::string& profSys,
                          const std::string& color, const TSashBuffer& buffer) {
    FurnSys = furnSys;
    ProfSys = profSys;
    FurnColor = color;
    ExtraComplects = buffer.ExtraComplects;
    Properties = buffer.Properties;
    HandleHeightValue = buffer.HandleHeight;
    UserHandleHeight = buffer.UserHandleHeight;
    Latch = buffer.Latch;
    Drive = buffer.Drive;
    Cylinder = buffer.Cylinder;
    Lock = buffer.Lock;
    HandleId = buffer.Handle;
    Hinge = buffer.Hinge;
    Complect = buffer.Complect;
    Recalc();
}

// Unlike Assign, this leaves the system, colour, properties and extra complects as they were, and
// Items keep the last calculation's lines until Recalc or Calculate runs.
void TftfFurnComp::Change(const TSashBuffer& buffer) {
    Complect = buffer.Complect;
    Hinge = buffer.Hinge;
    HandleHeightValue = buffer.HandleHeight;
    UserHandleHeight = buffer.UserHandleHeight;
    Latch = buffer.Latch;
    Drive = buffer.Drive;
    Cylinder = buffer.Cylinder;
    Lock = buffer.Lock;
    HandleId = buffer.Handle;
    BindSides();
}

void TftfFurnComp::Recalc() {
    BindSides();
    Calculate();
}

void TftfFurnComp::BindSides() {
    // With no component and no extra complect, the whole set is cleared and the sash's sides keep
    // their present marks.
    if (Complect.empty() && Hinge.empty() && HandleId.empty() && Lock.empty() &&
        Cylinder.empty() && Drive.empty() && Latch.empty() && ExtraComplects.empty()) {
        Clear();
        return;
    }
    IModelCatalogue& catalogue = CurrentModelCatalogue();
    HandleColor = catalogue.GetComplectScreenColor(HandleId);
    DriveColor = catalogue.GetComplectScreenColor(Drive);
    ComplectImage = catalogue.GetComplectImage(Complect);
    HandleImage = catalogue.GetComplectImage(HandleId);
    DriveImage = catalogue.GetComplectImage(Drive);
    if (!Hinge.empty()) {
        HingeColor = catalogue.GetComplectScreenColor(Hinge);
        HingeImage = catalogue.GetComplectImage(Hinge);
    } else {
        // Without a hinge set, the hinge colour follows the main complect and the picture kind is
        // fixed at 20.
        HingeColor = catalogue.GetComplectScreenColor(Complect);
        HingeImage = 20;
    }
    // A set outside a sash stops once the colours and pictures are set.
    if (!Sash) return;
    // Without a main complect there is no side table, so every side's marks are reset.
    if (Complect.empty()) {
        for (auto& side : Sash->Sides) side->ResetMarks();
        return;
    }
    // A handle is placed when a handle code is chosen or when the complect's picture kind is one
    // of 1 to 5.
    const bool handleShown = !HandleId.empty() || (ComplectImage >= 1 && ComplectImage <= 5);
    for (const TFrnSideRow& row : catalogue.GetComplectSides(Complect)) {
        // row.Side is 1-based. Example: on a four-sided sash, a row with Side 5 gives index 4 and
        // is skipped. Sides that no row names keep their earlier marks.
        const std::int64_t index = static_cast<std::int64_t>(row.Side) - 1;
        if (index < 0 || index >= static_cast<std::int64_t>(Sash->Sides.size())) continue;
        TftfLine& side = *Sash->Sides[static_cast<std::size_t>(index)];
        side.OpenMode = row.OpenMode == 1;
        // RotSide is stored 0-based and only for opening sides; the other sides keep their earlier
        // RotSide.
        if (side.OpenMode) side.RotSide = row.RotSide - 1;
        side.Handled = row.Handled == 1 && handleShown;
        if (side.Handled) {
            const std::int32_t height =
                UserHandleHeight ? HandleHeightValue : RoundAway(SideLengthMm(side) / 2);
            side.SetHandle(height, catalogue.GetSideHandleDirect(Complect, row.Side) != 0);
        } else {
            side.HandleHeight = 0;
        }
        side.Banded = row.Banded == 1;
        side.Drived = row.Drived == 1;
    }
}

void TftfFurnComp::Calculate() {
    // The list is emptied first so that the engine's AddItem calls start from nothing.
    ClearItems();
    try {
        CurrentFurnEngine().CalcFurnComp(*this);
        // AddItem refuses a count of 0, but merging counts of opposite sign can bring a line to 0;
        // such lines are removed.
        std::erase_if(Items, [](const std::unique_ptr<TftfFurnItem>& item) {
            return item->ItemCount == 0;
        });
        // The engine mostly hands the list over sorted already; sorting it again would not
        // change it.
        auto byId = [](const std::unique_ptr<TftfFurnItem>& a, const std::unique_ptr<TftfFurnItem>& b) {
            return CompareItemsById(*a, *b) < 0;
        };
        // stable_sort keeps the engine's order among lines with equal articles, so FindItemById
        // still finds the first one the engine added.
        if (!std::is_sorted(Items.begin(), Items.end(), byId))
            std::stable_sort(Items.begin(), Items.end(), byId);
    } catch (...) {
        // A failed calculation leaves no partial list, and the caller receives the engine's own
        // exception.
        ClearItems();
        throw;
    }
}

int TftfFurnComp::FindItem(const std::string& article, const std::string& parent,
                           const std::string& comment, float length, std::int32_t side) const {
    for (std::size_t i = 0; i < Items.size(); ++i) {
        const TftfFurnItem& item = *Items[i];
        // Lengths are compared exactly as floats, so 1200.0 and 1200.0001 are different keys.
        if (item.ArticleId == article && item.ParentComplect == parent && item.Comment == comment &&
            item.Length == length && item.SideNo == side)
            return static_cast<int>(i);
    }
    return -1;
}

int TftfFurnComp::FindItemById(const std::string& article) const {
    // Parent, comment, length and side are ignored; the first line with the article wins.
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (Items[i]->ArticleId == article) return static_cast<int>(i);
    return -1;
}

void TftfFurnComp::AddItem(const std::string& article, const std::string& parent,
                           const std::string& history, bool separate, float length,
                           const std::string& comment, std::int32_t count, std::int32_t side) {
    if (article.empty() || count == 0) return;
    // A run's function answers first when there is one; otherwise each call asks the installed
    // catalogue.
    const bool isVirtual = lines_ && lines_->isVirtual ? lines_->isVirtual(article)
                                                      : CurrentModelCatalogue().IsVirtualArticle(article);
    if (isVirtual) return;
    // Separate lines are never merged into an existing line, and they keep their history.
    if (!separate) {
        int found = -1;
        if (lines_) {
            if (auto it = lines_->byArticle.find(article); it != lines_->byArticle.end())
                for (int i : it->second) {
                    const TftfFurnItem& item = *Items[static_cast<std::size_t>(i)];
                    if (item.ParentComplect == parent && item.Comment == comment && item.Length == length &&
                        item.SideNo == side) {
                        found = i;
                        break;
                    }
                }
        } else {
            found = FindItem(article, parent, comment, length, side);
        }
        if (found >= 0) {
            // The found line keeps its own history and only its count grows; for example, 2 plus 3
            // gives 5.
            Item(found).AddCount(count);
            return;
        }
    }
    auto item = std::make_unique<TftfFurnItem>(this);
    // A merged line gets no history, because later lines with the same key may come from different
    // paths.
    item->Set(article, parent, separate ? history : std::string(), length, comment, count, side);
    Items.push_back(std::move(item));
    // Keeps the index in step with Items, so a later equal line merges into this one.
    if (lines_) lines_->byArticle[article].push_back(static_cast<int>(Items.size() - 1));
}

void TftfFurnComp::SaveToStream(TSpecStream& stream) const {
    WriteText(stream, FurnSys);
    WriteText(stream, ProfSys);
    WriteText(stream, FurnColor);
    WriteText(stream, Complect);
    WriteText(stream, Hinge);
    WriteText(stream, HandleId);
    WriteInteger(stream, HandleHeightValue);
    WriteBoolean(stream, UserHandleHeight);
    WriteText(stream, Lock);
    WriteText(stream, Cylinder);
    WriteText(stream, Drive);
    WriteText(stream, Latch);
    WriteInteger(stream, ComplectImage);
    WriteInteger(stream, HandleImage);
    WriteInteger(stream, HingeImage);
    WriteInteger(stream, DriveImage);
    WriteCarriedInteger(stream, Reserved4, reserved4Record_);
    WriteInteger(stream, HandleColor);
    WriteInteger(stream, HingeColor);
    WriteInteger(stream, DriveColor);
    WriteCarriedInteger(stream, Reserved5, reserved5Record_);
    // Each list is written as one text by JoinTextLines, and LoadFromStream splits it back with
    // SplitTextLines.
    WriteText(stream, JoinTextLines(Properties));
    WriteText(stream, JoinTextLines(ExtraComplects));
    WriteInteger(stream, static_cast<std::int32_t>(Items.size()));
    for (const auto& item : Items) item->SaveToStream(stream);
}

// Reads in SaveToStream's order; the set fields have no stamp checks, only the item records do.
void TftfFurnComp::LoadFromStream(TSpecStream& stream, std::string_view stamp) {
    FurnSys = ReadText(stream);
    ProfSys = ReadText(stream);
    FurnColor = ReadText(stream);
    Complect = ReadText(stream);
    Hinge = ReadText(stream);
    HandleId = ReadText(stream);
    HandleHeightValue = ReadInteger(stream);
    UserHandleHeight = ReadBoolean(stream);
    Lock = ReadText(stream);
    Cylinder = ReadText(stream);
    Drive = ReadText(stream);
    Latch = ReadText(stream);
    ComplectImage = ReadInteger(stream);
    HandleImage = ReadInteger(stream);
    HingeImage = ReadInteger(stream);
    DriveImage = ReadInteger(stream);
    Reserved4 = ReadCarriedInteger(stream, reserved4Record_);
    HandleColor = ReadInteger(stream);
    HingeColor = ReadInteger(stream);
    DriveColor = ReadInteger(stream);
    Reserved5 = ReadCarriedInteger(stream, reserved5Record_);
    Properties = SplitTextLines(ReadText(stream));
    ExtraComplects = SplitTextLines(ReadText(stream));
    // The old items are freed before the count is read, so the set never mixes old and new lines.
    ClearItems();
    // An item of the oldest layout: its article text, length and count.
    const std::int32_t count = ReadCount(stream, kMinTextBytes + 2 * kRecordBytes);
    for (std::int32_t i = 0; i < count; ++i) {
        auto item = std::make_unique<TftfFurnItem>(this);
        // Every item is read with the file's stamp, so all items of one file share one layout.
        item->LoadFromStream(stream, stamp);
        Items.push_back(std::move(item));
    }
}

}  // namespace ftf
