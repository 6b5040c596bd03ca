/*
 * These are the lazily built parts of TCalcCache and its helpers. Each look-up asks its TViewBound
 * for the part matching the dataset as it stands; the build lambda runs only after the view
 * changed, scans every row once and fills maps that are later searched by ID, key or article.
 * RequireField turns a missing column into an FtfError. TKeyPresence is an open-addressing set of
 * distinct field texts, TComplectRows compiles each formula text once, and TFilterNumbers keeps a
 * small ring of formatted numbers.
 */
#include "calc/CalcCache.h"

#include "catalogue/Lookups.h"
#include "catalogue/Tdm.h"
#include "common/Error.h"
#include "common/NumberFormat.h"

namespace ftf {

int RequireField(const Table& t, const char* name) {
    const int index = t.FieldIndex(name);
    if (index < 0) throw FtfError(std::string("Поле [") + name + "] не найдено в таблице [" + t.Name() + "]");
    return index;
}

// --- key presence ----------------------------------------------------------------------------------

void TKeyPresence::Build(Table& t, const char* field) {
    const int f = RequireField(t, field);
    keys_.clear();
    hashes_.clear();
    std::size_t size = 16;
    while (size < 2 * static_cast<std::size_t>(t.RecordCount()) + 2) size *= 2;
    slots_.assign(size, 0);
    mask_ = size - 1;
    for (t.First(); !t.Eof(); t.Next()) {
        std::string key = t.TextAt(f);
        const std::size_t h = std::hash<std::string_view>{}(key);
        std::size_t i = h & mask_;
        bool seen = false;
        // Linear probing; the stored hash is compared before the string so most mismatches skip
        // the text comparison.
        for (; slots_[i] != 0; i = (i + 1) & mask_)
            if (hashes_[slots_[i] - 1] == h && keys_[slots_[i] - 1] == key) {
                seen = true;
                break;
            }
        // A repeated text is kept once, so keys_ holds the distinct values only.
        if (seen) continue;
        keys_.push_back(std::move(key));
        hashes_.push_back(h);
        // A slot stores the key's index plus one so that 0 can keep meaning empty.
        slots_[i] = static_cast<std::uint32_t>(keys_.size());
    }
}

// --- formulas and numbers ----------------------------------------------------------------------------

const Expression& TComplectRows::Formula(std::string_view text) {
    auto it = formulas_.find(text);
    if (it == formulas_.end())
        it = formulas_.emplace(std::string(text), std::make_unique<const Expression>(text)).first;
    return *it->second;
}

const std::string& TFilterNumbers::Text(long double value, int decimals) {
    for (const Memo& m : memo_)
        if (!m.text.empty() && m.value == value && m.decimals == decimals) return m.text;
    // A miss overwrites slots round-robin; after eight distinct numbers next_ is 8 and the ninth
    // lands in memo_[0], so the returned text can be overwritten by a later call.
    Memo& m = memo_[next_++ % memo_.size()];
    m.value = value;
    m.decimals = decimals;
    m.text = FormatFixed(value, decimals, ".");
    return m.text;
}

// --- the parts -----------------------------------------------------------------------------------------

namespace {

// The element's ID and name, then its flags in the order of kElementFlags, then Virtual and CommonGrp.
constexpr std::array<const char*, 15> kElementFields{
    "ID",          "Name",           "HasFalzLuft",    "HasFalzSize",    "HasFalzPos",
    "CheckWeight", "HasDornMass",    "CheckThickness", "CheckProfWidth", "HasProfSys",
    "CheckStulpType", "CheckDirect", "HasColor",       "Virtual",        "CommonGrp"};
// The order must match kElementFields from index 2 on, since the loop reads field f[2 + i] into
// kElementFlags[i].
constexpr std::array<bool TElementFlags::*, 11> kElementFlags{
    &TElementFlags::HasFalzLuft,    &TElementFlags::HasFalzSize,    &TElementFlags::HasFalzPos,
    &TElementFlags::CheckWeight,    &TElementFlags::HasDornMass,    &TElementFlags::CheckThickness,
    &TElementFlags::CheckProfWidth, &TElementFlags::HasProfSys,     &TElementFlags::CheckStulpType,
    &TElementFlags::CheckDirect,    &TElementFlags::HasColor};

}  // namespace

const TElementInfo* TCalcCache::Element(Table& items, std::string_view id) {
    Elements& part = elements_.For(items, [](Table& t, Elements& p) {
        // Positions are resolved again at every build because each rebuild starts with a fresh
        // part.
        TFieldPositions<kElementFields.size()> positions;
        const auto& f = positions.Of(t, kElementFields);
        // A flag is set when it equals 1, not merely non-zero.
        auto flag = [&t](int field) { return t.IntAt(field) == 1; };
        for (t.First(); !t.Eof(); t.Next()) {
            TElementInfo e;
            e.Name = t.TextAt(f[1]);
            for (std::size_t i = 0; i < kElementFlags.size(); ++i) e.Flags.*kElementFlags[i] = flag(f[2 + i]);
            e.Virtual = flag(f[13]);
            e.CommonGrp = t.IntAt(f[14]);
            p.byId.emplace(t.TextAt(f[0]), std::move(e));  // the first row of an ID wins
        }
    });
    auto it = part.byId.find(id);
    return it == part.byId.end() ? nullptr : &it->second;
}

const std::vector<std::int64_t>* TCalcCache::PropertyValues(Table& props, std::int64_t key) {
    Properties& part = properties_.For(props, [](Table& t, Properties& p) {
        TFieldPositions<2> positions;
        const auto& f = positions.Of(t, {"PropKey", "ID"});
        // IDs are appended per PropKey in row order, giving the table-order lists PropertyValues
        // returns.
        for (t.First(); !t.Eof(); t.Next()) p.byKey[t.IntAt(f[0])].push_back(t.IntAt(f[1]));
    });
    auto it = part.byKey.find(key);
    return it == part.byKey.end() ? nullptr : &it->second;
}

bool TCalcCache::IsVirtualArticle(TDM& dm, std::string_view article) {
    // An empty article is answered false without touching the cache.
    if (article.empty()) return false;
    // The build fills nothing: the part exists only to be dropped when the view of T_Catalog
    // changes, and answers are added one article at a time below.
    VirtualAnswers& part = virtual_.For(dm.T_Catalog(), [](Table&, VirtualAnswers&) {});
    if (auto it = part.known.find(article); it != part.known.end()) return it->second;
    const bool isVirtual = ftf::IsVirtualArticle(dm, article);
    part.known.emplace(std::string(article), isVirtual);
    return isVirtual;
}

}  // namespace ftf
