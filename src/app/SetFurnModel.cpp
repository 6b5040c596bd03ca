/*
 * The model behind the dialog that picks a construction position's hardware sets: it keeps one
 * buffer per sash (chosen set codes, handle height, chosen property values, extra sets) and edits
 * only the buffer of the current sash. The constructor copies the position into working_, which
 * the sketch redraws through RefreshPreview, and saves the position into opening_, which Cancel
 * restores. Property rows come from a join of the property tables and are written back into the
 * current buffer before any rebuild or sash switch. CloseWithOk checks that each sash has a main
 * set and applies both buffers to the position; the specification page instead edits the
 * position's items directly and sets NoRecalc, after which OK only writes number and quantity and
 * recalculates the price.
 */
#include "app/SetFurnModel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "calc/FurnCalc.h"
#include "catalogue/Lookups.h"
#include "catalogue/Query.h"
#include "catalogue/Tdm.h"
#include "common/Error.h"
#include "common/Helpers.h"
#include "common/NumberFormat.h"
#include "common/Prompter.h"
#include "documents/Order.h"
#include "model/Construction.h"
#include "model/Measures.h"
#include "settings/Setup.h"

namespace ftf {

namespace {

// Error texts; kUnknownComplect stands in the extra-set list for an ID missing from the catalogue.
constexpr const char* kNoPosition = "Указатель на текущий объект = nil!";
constexpr const char* kNoComplect = "Не указан комплект фурнитуры!";
constexpr const char* kNoLeftComplect = "Не указан левый комплект фурнитуры!";
constexpr const char* kNoRightComplect = "Не указан правый комплект фурнитуры!";
constexpr const char* kUnknownComplect = "------ НЕИЗВЕСТНЫЙ КОМПЛЕКТ: ПРОВЕРЬТЕ ДАННЫЕ ------";

// Formats into a 1024-byte stack buffer; snprintf cuts longer output to fit.
std::string Printf(const char* format, auto... args) {
    char buf[1024];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

// Maps a part index to the buffer field that holds that part's code; any index outside the seven
// parts throws.
std::string& Slot(TSashBuffer& b, int part) {
    switch (part) {
        case kPartMain: return b.Complect;
        case kPartHandle: return b.Handle;
        case kPartHinge: return b.Hinge;
        case kPartLock: return b.Lock;
        case kPartCylinder: return b.Cylinder;
        case kPartDrive: return b.Drive;
        case kPartLatch: return b.Latch;
    }
    throw FtfError("part");
}

// "%g" drops trailing zeros: 68 prints as "68", 68.5 as "68.5".
std::string FormatMm(float v) { return Printf("%g", static_cast<double>(v)); }

}  // namespace

SetFurnModel::SetFurnModel(TDM& dm, TftfConstruction* position, const TftfOrder* order, TftfSetup* setup)
    : dm_(dm),
      position_(position),
      order_(order),
      setup_(setup),
      sysList_(dm.T_SysList().DataPtr(), "T_SysList"),
      sysProf_(dm.T_SysProf().DataPtr(), "T_SysProf"),
      sysColor_(dm.T_SysColor().DataPtr(), "T_SysColor"),
      frnComp_(dm.T_FrnComp().DataPtr(), "T_FrnComp"),
      paramList_(dm.T_FalzList().DataPtr(), "ParamList") {
    // Checked first, before any table is opened or the position is read.
    if (!position_) throw FtfError(kNoPosition);
    TftfConstruction& p = *position_;
    // All five tables must be open before any list or lookup reads them.
    for (Table* t : {&sysList_, &sysProf_, &sysColor_, &frnComp_, &paramList_}) t->Open();

    PosNo = p.PosNo;
    Quantity = p.Quantity;
    // working_ is a separate construction, so redrawing the sketch never touches the position
    // itself.
    working_ = std::make_unique<TftfConstruction>(p.Order);
    working_->CopyFrom(p);
    p.SaveBackup(opening_);

    // Arrangement 1 starts on sash 2, whose caption marks it as the main sash; every other
    // arrangement starts on sash 1.
    current_ = p.Arrangement == 1 ? 2 : 1;
    // door_ selects the door groups (11, 21, 31…) instead of the window groups in ComplectFilter.
    door_ = p.ObjectType == 1;
    material_ = order_ ? order_->Material : 0;

    TftfFlugel& sash = Sash(current_);
    const TftfFurnComp* set = sash.FurnComp.get();
    // A sash with a set of its own shows that set's system and colour together with the position's
    // stored rebate and profile values; otherwise the position's system, the order's defaults and
    // the setup's default profile sizes are shown.
    if (set && !set->FurnSys.empty()) {
        FurnSys = set->FurnSys;
        ProfSys = set->ProfSys;
        Color = set->FurnColor;
        FalzType = p.FalzType;
        StulpType = p.StulpType;
        OpenType = p.OpenType;
        ProfileWidthText = FormatMm(p.ProfileWidth);
        ProfileThicknessText = FormatMm(p.ProfileThickness);
    } else {
        FurnSys = p.FurnSys;
        ProfSys = p.ProfSys;
        Color = p.Color;
        if (order_) {
            FalzType = order_->FalzType;
            StulpType = order_->StulpType;
            OpenType = order_->OpenType;
        }
        ProfileWidthText = FormatMm(setup_ ? setup_->DefProfWidth : 0);
        ProfileThicknessText = FormatMm(setup_ ? setup_->DefProfThickness : 0);
    }
    // Zero when no system is chosen; it becomes the first CommonGrp term of every set filter.
    systemGroup_ = FurnSys.empty() ? 0 : GetSystemCommonGrp(dm_, FurnSys, true);

    // Both buffers are loaded even for a single-sash position, where buffers_[1] is never checked.
    LoadBuffer(*p.Sash1, buffers_[0]);
    LoadBuffer(*p.Sash2, buffers_[1]);
    // Without a set of its own the current sash takes the order's handle.
    if (!(set && !set->FurnSys.empty()) && order_ && Current().Handle.empty()) Current().Handle = order_->Handle;
    // All parts rebuilt, keeping the property values already stored in the sash.
    BuildRows(-1, false);
}

SetFurnModel::~SetFurnModel() = default;

// The buffer is reset first, so a sash without a set gives empty codes and keeps only its
// Dornmass.
void SetFurnModel::LoadBuffer(TftfFlugel& sash, TSashBuffer& b) {
    b = TSashBuffer{};
    b.Dornmass = sash.Dornmass;
    if (const TftfFurnComp* s = sash.FurnComp.get()) {
        b.Complect = s->Complect;
        b.Hinge = s->Hinge;
        b.Handle = s->HandleId;
        b.Lock = s->Lock;
        b.Cylinder = s->Cylinder;
        b.Drive = s->Drive;
        b.Latch = s->Latch;
        b.HandleHeight = s->HandleHeightValue;
        b.UserHandleHeight = s->UserHandleHeight;
        b.Properties = s->Properties;
        b.ExtraComplects = s->ExtraComplects;
    }
}

// Sash number 2 means Sash2; any other number means Sash1.
TftfFlugel& SetFurnModel::Sash(int n) const { return n == 2 ? *position_->Sash2 : *position_->Sash1; }

// Only arrangements 0 and 1 have two sashes; they also name which sash is the main one.
bool SetFurnModel::TwoSashes() const { return position_->Arrangement == 0 || position_->Arrangement == 1; }

std::string SetFurnModel::LeftCaption() const {
    return position_->Arrangement == 0 ? "Левая створка (Главная)" : "Левая створка";
}

std::string SetFurnModel::RightCaption() const {
    return position_->Arrangement == 1 ? "Правая створка (Главная)" : "Правая створка";
}

// Must run before the rows are rebuilt or the sash is switched, or the values chosen in the rows
// would be lost.
void SetFurnModel::StoreControls() { Current().Properties = RowsToProperties(); }

// Numbers other than 1 and 2, the current sash, or a single-sash position are ignored.
void SetFurnModel::SwitchSash(int sash) {
    if (sash != 1 && sash != 2) return;
    if (sash == current_ || !TwoSashes()) return;
    StoreControls();
    current_ = sash;
    BuildRows(-1, false);
}

// Shows the current sash's rebate size, e.g. "700 x 1400".
std::string SetFurnModel::SizeLabel() const {
    std::int32_t w = 0, h = 0;
    RebateSize(Sash(current_), w, h);
    return Printf("%d x %d", w, h);
}

// --- lists ------------------------------------------------------------------------------------

std::vector<TFurnChoice> SetFurnModel::ReadList(Table& t, const std::string& filter, const char* codeField,
                                                const char* nameField, const std::function<bool(Table&)>& accept) {
    // The filter is cleared both after the loop and on an exception, so the shared table is never
    // left filtered; a null accept takes every row.
    std::vector<TFurnChoice> out;
    t.ApplyFilter(filter);
    try {
        for (t.First(); !t.Eof(); t.Next())
            if (!accept || accept(t)) out.push_back({t.AsText(codeField), t.AsText(nameField)});
    } catch (...) {
        t.ClearFilter();
        throw;
    }
    t.ClearFilter();
    return out;
}

std::vector<TFurnChoice> SetFurnModel::FurnSysList() {
    return ReadList(sysList_, Printf("Group=%d and Use=%d", 1, 1), "ID", "Name");
}

std::vector<TFurnChoice> SetFurnModel::ProfSysList() {
    if (FurnSys.empty()) return {};
    // The system code rounded down to its hundred: "1234" gives 1200 and the filter
    // FurnSysID='1200'; text that is not a number gives 0.
    const long code = std::strtol(FurnSys.c_str(), nullptr, 10) / 100 * 100;
    return ReadList(sysProf_, Printf("FurnSysID='%ld'", code), "SchlSysID", "Name");
}

std::vector<TFurnChoice> SetFurnModel::ColorList() {
    // A quote would end the quoted literal of the filter, so such a code gives an empty list.
    if (FurnSys.find('\'') != std::string::npos) return {};
    return ReadList(sysColor_, Printf("System='%s'", FurnSys.c_str()), "ID", "ColorName");
}

std::vector<TFurnChoice> SetFurnModel::FalzList() {
    // Four lists read the same table and differ only in their range of IDs: 100–199, 200–299,
    // 300–399 and 400–499.
    paramList_.SetFixedFilter("ID >= 100 and ID <= 199");
    return ReadList(paramList_, "", "ID", "Name");
}
std::vector<TFurnChoice> SetFurnModel::DornList() {
    paramList_.SetFixedFilter("ID >= 200 and ID <= 299");
    return ReadList(paramList_, "", "ID", "Name");
}
std::vector<TFurnChoice> SetFurnModel::StulpList() {
    paramList_.SetFixedFilter("ID >= 300 and ID <= 399");
    return ReadList(paramList_, "", "ID", "Name");
}
std::vector<TFurnChoice> SetFurnModel::OpenList() {
    paramList_.SetFixedFilter("ID >= 400 and ID <= 499");
    return ReadList(paramList_, "", "ID", "Name");
}

// Every filter admits the system's group, the family and the common group 0; the material must
// match the order's or be 0.
std::string SetFurnModel::ComplectFilter(int part) const {
    const int s = systemGroup_, f = Family(), m = material_;
    const std::string common = Printf("(CommonGrp=%d or CommonGrp=%d or CommonGrp=%d)", s, f, 0);
    switch (part) {
        case kPartMain: {
            // Subgroups by arrangement and sash: arrangement 0 gives 11 for sash 1 and 22–24 for
            // sash 2; arrangement 1 gives 12–14 for sash 1 and 21 for sash 2; any other
            // arrangement leaves SubGroup=0. A door in arrangement 0 on sash 1 thus gets Group 11
            // or 12, SubGroup 11.
            int sub[3] = {0, 0, 0};
            const int arr = position_->Arrangement;
            if (arr == 0) {
                if (current_ == 1) sub[0] = sub[1] = sub[2] = 11;
                else sub[0] = 22, sub[1] = 23, sub[2] = 24;
            } else if (arr == 1) {
                if (current_ == 1) sub[0] = 12, sub[1] = 13, sub[2] = 14;
                else sub[0] = sub[1] = sub[2] = 21;
            }
            return Printf("(CommonGrp=%d or CommonGrp=%d or CommonGrp=%d) and (Group=%d or Group=%d) and "
                          "(SubGroup=%d or SubGroup=%d or SubGroup=%d) and Use=%d and (Material=%d or Material=%d)",
                          s, f, 0, door_ ? 11 : 10, 12, sub[0], sub[1], sub[2], 1, m, 0);
        }
        // Doors take handle groups 31–34, windows 30 and 32.
        case kPartHandle: {
            const std::string clause = door_ ? Printf("(Group=%d or Group=%d or Group=%d or Group=%d)", 31, 33, 34, 32)
                                             : Printf("(Group=%d or Group=%d)", 30, 32);
            return Printf("%s and %s and Use=%d and (Material=%d or Material=%d)", common.c_str(), clause.c_str(), 1,
                          m, 0);
        }
        case kPartHinge:
            return Printf("%s and (Group=%d or Group=%d) and Use=%d and (Material=%d or Material=%d)", common.c_str(),
                          door_ ? 21 : 20, 22, 1, m, 0);
        // The lock list follows the chosen handle's group: handle group 33 gives locks 41, 43, 42,
        // group 34 gives 41, 44, 42; otherwise doors get 41–44 and windows 40 and 42.
        case kPartLock: {
            const std::string& handle = buffers_[current_ - 1].Handle;
            const int hg = handle.empty() ? 0 : GetComplectGroup(dm_, handle);
            if (hg == 33 || hg == 34)
                return Printf("%s and (Group=%d or Group=%d or Group=%d) and Use=%d and (Material=%d or Material=%d)",
                              common.c_str(), 41, hg == 33 ? 43 : 44, 42, 1, m, 0);
            const std::string clause = door_ ? Printf("(Group=%d or Group=%d or Group=%d or Group=%d)", 41, 43, 44, 42)
                                             : Printf("(Group=%d or Group=%d)", 40, 42);
            return Printf("%s and %s and Use=%d and (Material=%d or Material=%d)", common.c_str(), clause.c_str(), 1,
                          m, 0);
        }
        // Cylinders are group 45 and drives group 50; latches below are not filtered by material.
        case kPartCylinder:
        case kPartDrive:
            return Printf("%s and Group=%d and Use=%d and (Material=%d or Material=%d)", common.c_str(),
                          part == kPartCylinder ? 45 : 50, 1, m, 0);
        case kPartLatch:
            return Printf("%s and Group=%d and Use=%d", common.c_str(), 46, 1);
    }
    // An unknown part gives an empty filter.
    return {};
}

// Main sets also have to pass ComplectFitsSash for the current sash; the lambda holds a reference
// to that sash, used only while ReadList runs.
std::vector<TFurnChoice> SetFurnModel::ComplectList(int part) {
    if (part < 0 || part >= kFurnPartCount) return {};
    std::function<bool(Table&)> fits;
    if (part == kPartMain) {
        const TftfFlugel& sash = Sash(current_);
        fits = [this, &sash](Table& t) { return ComplectFitsSash(dm_, sash, t.AsText("ID")); };
    }
    return ReadList(frnComp_, ComplectFilter(part), "ID", "Name", fits);
}

// --- changes ----------------------------------------------------------------------------------

void SetFurnModel::SetFurnSys(const std::string& code) {
    // The profile-system list depends on the system code, so the old ProfSys is dropped and the
    // group is looked up again.
    FurnSys = code;
    systemGroup_ = code.empty() ? 0 : GetSystemCommonGrp(dm_, code, true);
    ProfSys.clear();
}

// const_cast lets the const getter reuse Slot; it only reads.
const std::string& SetFurnModel::Complect(int part) const {
    return Slot(const_cast<TSashBuffer&>(buffers_[current_ - 1]), part);
}

// The rows are stored first, so the values picked for the other parts survive the rebuild below.
void SetFurnModel::SetComplect(int part, const std::string& code) {
    if (part < 0 || part >= kFurnPartCount) return;
    StoreControls();
    Slot(Current(), part) = code;
    // The lock list depends on the handle's group, so a new handle empties the lock.
    if (part == kPartHandle && !Current().Lock.empty()) Current().Lock.clear();
    // A new main set rebuilds every row with the query's defaults; another part rebuilds only its
    // own rows, and a handle also rebuilds the lock rows, which drop out because the lock is now
    // empty.
    if (part == kPartMain) {
        BuildRows(-1, true);
    } else {
        BuildRows(part, false);
        if (part == kPartHandle) BuildRows(kPartLock, false);
    }
    RefreshPreview();
}

bool SetFurnModel::UserHeightEnabled() const { return setup_ && setup_->UserDefineHeight; }

void SetFurnModel::SetUserHeight(bool on) {
    // Only when the settings allow user handle heights; turning it on starts at half the rebate
    // height (1400 gives 700), turning it off sets 0.
    if (!UserHeightEnabled()) return;
    Current().UserHandleHeight = on;
    if (on) {
        std::int32_t w = 0, h = 0;
        RebateSize(Sash(current_), w, h);
        Current().HandleHeight = h / 2;
    } else {
        Current().HandleHeight = 0;
    }
    RefreshPreview();
}

void SetFurnModel::SetHandleHeight(std::int32_t mm) {
    // Ignored unless the current sash uses a user height.
    if (!Current().UserHandleHeight) return;
    Current().HandleHeight = mm;
    RefreshPreview();
}

// --- property rows ----------------------------------------------------------------------------

std::int32_t SetFurnModel::PropKeyOf(const std::string& complect) {
    // Zero for an empty code, an ID not in the catalogue, or a null PropKey.
    if (complect.empty()) return 0;
    const auto v = frnComp_.Lookup("ID", {Value(complect)}, "PropKey");
    return v ? static_cast<std::int32_t>(v->AsInt()) : 0;
}

// Parts not rebuilt get key 0; the where clause always has seven terms, e.g. "PropKey=5 or
// PropKey=0 or …".
void SetFurnModel::BuildRows(int onlyPart, bool defaults) {
    TSashBuffer& b = Current();
    std::int32_t keys[kFurnPartCount] = {};
    for (int p = 0; p < kFurnPartCount; ++p)
        if (onlyPart < 0 || onlyPart == p) keys[p] = PropKeyOf(Slot(b, p));

    // The rows of the parts rebuilt go; those of the other parts stay as the user left them.
    std::vector<TFurnPropRow> kept;
    for (TFurnPropRow& r : rows_)
        if (onlyPart >= 0 && r.Part != onlyPart) kept.push_back(std::move(r));
    rows_.clear();

    std::string where;
    for (int p = 0; p < kFurnPartCount; ++p) where += Printf("%sPropKey=%d", p ? " or " : "", keys[p]);
    Query q("PropQuery");
    QuerySpec join;
    join.first = &dm_.T_FrnProp().Data();
    join.second = &dm_.T_SysProp().Data();
    join.joinOn = {{"ID", "ID"}};
    join.columns = {{1, "ID", ""}, {1, "GroupName", ""}, {1, "ValueName", ""}, {0, "Default", ""}, {0, "PropKey", ""}};
    join.where = where;
    q.Open(join);

    std::vector<TFurnPropRow> fresh;
    std::map<int, std::size_t> lastRowOfPart;
    for (q.First(); !q.Eof(); q.Next()) {
        const std::int32_t key = static_cast<std::int32_t>(q.AsInt("PropKey"));
        // Key 0 belongs to parts without a set or not rebuilt, so its rows are skipped.
        if (key == 0) continue;
        int part = -1;
        for (int p = 0; p < kFurnPartCount; ++p)
            if (keys[p] == key) part = p;
        if (part < 0) continue;
        const std::int32_t id = static_cast<std::int32_t>(q.AsInt("ID"));
        auto last = lastRowOfPart.find(part);
        TFurnPropRow* row = nullptr;
        // Consecutive values of one part with the same ID / 10 form one row: IDs 1201 and 1202
        // share a row, 1211 opens a new one; only the part's last row is compared.
        if (last != lastRowOfPart.end() && fresh[last->second].ValueIds.back() / 10 == id / 10) {
            row = &fresh[last->second];
        } else {
            fresh.push_back(TFurnPropRow{part, q.AsText("GroupName"), {}, {}, -1});
            lastRowOfPart[part] = fresh.size() - 1;
            row = &fresh.back();
        }
        row->ValueIds.push_back(id);
        row->ValueNames.push_back(q.AsText("ValueName"));
        // The first value flagged Default=1 is selected; a row without one selects its first value
        // below.
        if (q.AsInt("Default") == 1 && row->Selected < 0) row->Selected = static_cast<int>(row->ValueIds.size()) - 1;
    }
    for (TFurnPropRow& r : fresh)
        if (r.Selected < 0 && !r.ValueIds.empty()) r.Selected = 0;

    // Stored "part=valueId" entries override the defaults when their part and ID / 10 match a row;
    // an ID not in that row keeps the default, and entries without '=' are skipped.
    if (!defaults) {
        // The values already chosen for the sash, found by their IDs.
        for (const std::string& entry : b.Properties) {
            const auto eq = entry.find('=');
            if (eq == std::string::npos) continue;
            const int part = std::atoi(entry.substr(0, eq).c_str());
            const std::int32_t v = std::atoi(entry.c_str() + eq + 1);
            for (TFurnPropRow& r : fresh) {
                if (r.Part != part || r.ValueIds.front() / 10 != v / 10) continue;
                for (std::size_t i = 0; i < r.ValueIds.size(); ++i)
                    if (r.ValueIds[i] == v) r.Selected = static_cast<int>(i);
            }
        }
    }
    // Kept rows come first and a stable sort groups rows by part, so within a part they keep their
    // order.
    for (TFurnPropRow& r : kept) rows_.push_back(std::move(r));
    for (TFurnPropRow& r : fresh) rows_.push_back(std::move(r));
    std::stable_sort(rows_.begin(), rows_.end(), [](const TFurnPropRow& a, const TFurnPropRow& b) { return a.Part < b.Part; });
    // Rewritten from the rows, so stored values whose rows no longer exist are dropped.
    b.Properties = RowsToProperties();
}

void SetFurnModel::SelectPropValue(int row, int value) {
    // Either index out of range changes nothing.
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    TFurnPropRow& r = rows_[static_cast<std::size_t>(row)];
    if (value < 0 || value >= static_cast<int>(r.ValueIds.size())) return;
    r.Selected = value;
    Current().Properties = RowsToProperties();
}

// Each row gives "part=id", e.g. part 2 with value 1203 gives "2=1203".
std::vector<std::string> SetFurnModel::RowsToProperties() const {
    std::vector<std::string> out;
    for (const TFurnPropRow& r : rows_)
        if (r.Selected >= 0)
            out.push_back(Printf("%d=%d", r.Part, r.ValueIds[static_cast<std::size_t>(r.Selected)]));
    return out;
}

// --- additional complects ---------------------------------------------------------------------

std::vector<std::string> SetFurnModel::ExtraLines() {
    // Lines read "1. name", numbered from 1 in list order.
    std::vector<std::string> out;
    int n = 0;
    for (const std::string& id : Current().ExtraComplects) {
        const auto name = frnComp_.Lookup("ID", {Value(id)}, "Name");
        out.push_back(Printf("%d.", ++n) + " " + (name ? name->AsText() : std::string(kUnknownComplect)));
    }
    return out;
}

void SetFurnModel::AddExtra(const std::string& id) {
    if (id.empty()) return;
    Current().ExtraComplects.push_back(id);
}

// Returns the entry to select next: after removing index 2 of three entries it returns 1; −1 once
// the list is empty; an index out of range removes nothing.
int SetFurnModel::RemoveExtra(int index) {
    auto& list = Current().ExtraComplects;
    if (index < 0 || index >= static_cast<int>(list.size())) return list.empty() ? -1 : index;
    list.erase(list.begin() + index);
    if (list.empty()) return -1;
    return index < static_cast<int>(list.size()) ? index : static_cast<int>(list.size()) - 1;
}

// --- sketch -----------------------------------------------------------------------------------

bool SetFurnModel::RefreshPreview() {
    // The buffers go to the working copy only; if ChangeSet throws, that copy is restored and the
    // error shown, so the sketch keeps its last good state.
    StoreControls();
    TSpecStream backup;
    working_->SaveBackup(backup);
    try {
        working_->ChangeSet(buffers_[0], buffers_[1]);
        return true;
    } catch (const std::exception& e) {
        working_->RestoreBackup(backup);
        ShowError(e.what());
        return false;
    }
}

// --- applying ---------------------------------------------------------------------------------

float SetFurnModel::ParseReal(const std::string& text, float fallback) const {
    // Unreadable text gives the fallback.
    const auto v = ftf::ParseReal(text);
    return v ? static_cast<float>(*v) : fallback;
}

// A single-sash position needs only sash 1's main set; two sashes need both, left checked first.
bool SetFurnModel::CheckMainComplects() {
    StoreControls();
    if (!TwoSashes()) {
        if (buffers_[0].Complect.empty()) {
            ShowError(kNoComplect);
            return false;
        }
        return true;
    }
    if (buffers_[0].Complect.empty()) {
        ShowError(kNoLeftComplect);
        return false;
    }
    if (buffers_[1].Complect.empty()) {
        ShowError(kNoRightComplect);
        return false;
    }
    return true;
}

bool SetFurnModel::ApplyToPosition() {
    TftfConstruction& p = *position_;
    TSpecStream backup;
    p.SaveBackup(backup);
    try {
        // Set before applying, so Cancel restores the opening state even after a failed apply has
        // been rolled back here.
        changed_ = true;
        p.PosNo = PosNo;
        p.Quantity = Quantity;
        // Unreadable profile sizes keep the position's current values.
        p.ApplySet(FurnSys, ProfSys, Color, FalzType, StulpType, OpenType,
                   ParseReal(ProfileWidthText, p.ProfileWidth), ParseReal(ProfileThicknessText, p.ProfileThickness),
                   buffers_[0], buffers_[1]);
        return true;
    } catch (const std::exception& e) {
        p.RestoreBackup(backup);
        ShowError(e.what());
        return false;
    }
}

bool SetFurnModel::EnterSpecification() {
    // Hand edits on the specification page set NoRecalc, and the set is not rebuilt over them.
    if (NoRecalc) return true;  // the list edited by hand stays as it is
    return CheckMainComplects() && ApplyToPosition();
}

// With NoRecalc only number and quantity are written and the price is recalculated; otherwise a
// failed check or apply returns false and the dialog stays open.
bool SetFurnModel::CloseWithOk() {
    if (NoRecalc) {
        changed_ = true;
        position_->PosNo = PosNo;
        position_->Quantity = Quantity;
        position_->RecalcPrice();
    } else if (!CheckMainComplects() || !ApplyToPosition()) {
        return false;
    }
    // The setup defaults are updated in both modes.
    if (setup_) {
        // An unreadable value leaves the default as it was.
        if (const auto w = ftf::ParseReal(ProfileWidthText)) setup_->DefProfWidth = static_cast<float>(*w);
        if (const auto t = ftf::ParseReal(ProfileThicknessText)) setup_->DefProfThickness = static_cast<float>(*t);
    }
    return true;
}

void SetFurnModel::Cancel() {
    // Restores only after something was written, then resets changed_, so a second Cancel does
    // nothing.
    if (!changed_) return;
    position_->RestoreBackup(opening_);
    changed_ = false;
}

// --- specification page -----------------------------------------------------------------------

std::vector<TFurnSpecRow> SetFurnModel::SpecRows() const {
    // Reads the position's sets, not the working copy, so the list shows what is applied; sash 2's
    // items follow a blank row only when sash 2 has a set, and numbering restarts for each sash.
    std::vector<TFurnSpecRow> out;
    auto addSash = [&](int n) {
        const TftfFurnComp* set = Sash(n).FurnComp.get();
        if (!set) return;
        for (std::size_t i = 0; i < set->Items.size(); ++i) {
            const TftfFurnItem& it = *set->Items[i];
            TFurnSpecRow r;
            r.Sash = n;
            r.Item = static_cast<int>(i);
            r.No = Printf("%d.", static_cast<int>(i) + 1);
            ArticleInfo info;
            GetArticleInfo(dm_, it.ArticleId, false, info);
            r.Article1 = info.ProdArticle;
            r.Article2 = info.ProdArticle2;
            r.Name = info.Name;
            // A length of 0 is shown as an empty cell.
            r.Length = it.Length == 0 ? std::string() : FormatFixed(static_cast<long double>(it.Length), 1);
            r.SideNo = Printf("%d", it.SideNo);
            r.Count = Printf("%d", it.ItemCount);
            const Money price = GetArticlePrice(dm_, it.ArticleId, false);
            r.Price = FormatFixed(price, 4);
            // Cost is the unit price's raw value times the item count.
            r.Cost = FormatFixed(Money::FromRaw(price.Raw() * it.ItemCount), 4);
            r.Complect = it.ParentComplect;
            r.Comment = it.Comment;
            out.push_back(std::move(r));
        }
    };
    addSash(1);
    if (Sash(2).FurnComp) {
        TFurnSpecRow blank;
        blank.Blank = true;
        out.push_back(blank);
        addSash(2);
    }
    return out;
}

std::string SetFurnModel::SpecTotal() const {
    Money total;
    // The same price-times-count sum as the Cost column, over both sashes.
    for (int n = 1; n <= 2; ++n)
        if (const TftfFurnComp* set = Sash(n).FurnComp.get())
            for (const auto& it : set->Items)
                total += Money::FromRaw(GetArticlePrice(dm_, it->ArticleId, false).Raw() * it->ItemCount);
    return FormatFixed(total, 4);
}

namespace {
// A null set means the list row points at no item.
struct ItemRef {
    TftfFurnComp* set = nullptr;
    int item = -1;
};
}  // namespace

// Maps a list row back to its sash's set and item index; blank or out-of-range rows give a null
// set.
static ItemRef RefOf(const std::vector<TFurnSpecRow>& rows, int listRow, TftfConstruction& p) {
    if (listRow < 0 || listRow >= static_cast<int>(rows.size())) return {};
    const TFurnSpecRow& r = rows[static_cast<std::size_t>(listRow)];
    if (r.Blank) return {};
    TftfFlugel& sash = r.Sash == 2 ? *p.Sash2 : *p.Sash1;
    return {sash.FurnComp.get(), r.Item};
}

// Items go to the sash of the selected row, or to sash 1 when the row is blank or none is
// selected; a missing set is created with the current system.
void SetFurnModel::AddSpecItem(int listRow, const TFurnItemValues& v) {
    if (v.ArticleId.empty()) return;
    const std::vector<TFurnSpecRow> rows = SpecRows();
    int sashNo = 1;
    if (listRow >= 0 && listRow < static_cast<int>(rows.size()) && !rows[static_cast<std::size_t>(listRow)].Blank)
        sashNo = rows[static_cast<std::size_t>(listRow)].Sash;
    TftfFlugel& sash = Sash(sashNo);
    if (!sash.FurnComp) {
        sash.FurnComp = std::make_unique<TftfFurnComp>(&sash);
        sash.FurnComp->FurnSys = FurnSys;
    }
    TftfFurnComp& set = *sash.FurnComp;
    changed_ = true;
    // An item with the same article, comment, length and side only gets its count raised.
    const int found = set.FindItem(v.ArticleId, "", v.Comment, v.Length, v.SideNo);
    if (found >= 0) {
        set.Items[static_cast<std::size_t>(found)]->AddCount(v.Count);
    } else {
        auto item = std::make_unique<TftfFurnItem>(&set);
        item->Set(v.ArticleId, "", "", v.Length, v.Comment, v.Count, v.SideNo);
        set.Items.push_back(std::move(item));
    }
    // Marks the list as edited by hand, so OK does not rebuild the set from the buffers over it.
    NoRecalc = true;
}

bool SetFurnModel::SpecItemValues(int listRow, TFurnItemValues& v) const {
    // Fills v from the row's item; false for a blank or out-of-range row.
    const ItemRef ref = RefOf(SpecRows(), listRow, *position_);
    if (!ref.set) return false;
    const TftfFurnItem& it = *ref.set->Items[static_cast<std::size_t>(ref.item)];
    v = {it.ArticleId, it.ItemCount, it.Length, it.Comment, it.SideNo};
    return true;
}

void SetFurnModel::EditSpecItem(int listRow, const TFurnItemValues& v) {
    // An empty article leaves the item unchanged.
    if (v.ArticleId.empty()) return;
    const ItemRef ref = RefOf(SpecRows(), listRow, *position_);
    if (!ref.set) return;
    TftfFurnItem& it = *ref.set->Items[static_cast<std::size_t>(ref.item)];
    changed_ = true;
    it.ArticleId = v.ArticleId;
    it.ItemCount = v.Count;
    it.Length = v.Length;
    it.Comment = v.Comment;
    it.SideNo = v.SideNo;
    NoRecalc = true;
}

void SetFurnModel::DeleteSpecItem(int listRow) {
    // The rows after it are renumbered, since SpecRows rebuilds the numbers on every call.
    const ItemRef ref = RefOf(SpecRows(), listRow, *position_);
    if (!ref.set) return;
    changed_ = true;
    ref.set->Items.erase(ref.set->Items.begin() + ref.item);
    NoRecalc = true;
}

}  // namespace ftf
