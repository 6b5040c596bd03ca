#pragma once
// What the fittings calculation keeps of the catalogue between its look-ups.
//
// One calculation reads the same elements, property keys and rule rows thousands of times. The
// engine owns one TCalcCache for its life and hands it to every routine of a run through the
// run's context (TCalcContext in FurnCalc.h); nothing of it lives in function-local statics.
//
// One rule drops what is kept: each part is built from one dataset and is thrown away, to be
// built anew, as soon as that dataset's rows, filters or order differ from those it was built
// from (ViewStamp). A routine asks for a part before it puts its own filter on the dataset, so a
// part always describes the dataset as the rest of the program left it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/Table.h"
#include "model/Expression.h"

namespace ftf {

class TDM;

/// The flags of an element (FrnItem) that choose the criteria of its article rules.
struct TElementFlags {
    bool HasFalzLuft = false, HasFalzSize = false, HasFalzPos = false, CheckWeight = false,
         HasDornMass = false, CheckThickness = false, CheckProfWidth = false, HasProfSys = false,
         CheckStulpType = false, CheckDirect = false, HasColor = false;
};

/// What the calculation reads of an element (FrnItem).
struct TElementInfo {
    std::string Name;
    TElementFlags Flags;
    bool Virtual = false;
    std::int64_t CommonGrp = 0;
};

/// The position of a field in the dataset; a name the dataset lacks throws FtfError naming field
/// and table.
int RequireField(const Table& t, const char* name);

/// Positions of named fields of a dataset, resolved by name on first use. The part holding them
/// is dropped with its dataset's view, so a table read anew is resolved anew.
template <std::size_t N>
class TFieldPositions {
public:
    const std::array<int, N>& Of(const Table& t, const std::array<const char*, N>& names) {
        if (!resolved_) {
            for (std::size_t i = 0; i < N; ++i) index_[i] = RequireField(t, names[i]);
            resolved_ = true;
        }
        return index_;
    }

private:
    std::array<int, N> index_{};
    bool resolved_ = false;
};

/// The distinct texts of one field over a dataset's view, for the "has a row for ..." checks that
/// precede each filter: asked for every element and every item of a run, so one look-up touches
/// a slot or two of one flat array.
class TKeyPresence {
public:
    void Build(Table& t, const char* field);
    bool Has(std::string_view key) const {
        // Open addressing over one flat array: a look-up touches a slot or two, not a chain of
        // nodes spread over the heap.
        const std::size_t h = std::hash<std::string_view>{}(key);
        for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
            const std::uint32_t k = slots_[i];
            if (k == 0) return false;
            if (hashes_[k - 1] == h && keys_[k - 1] == key) return true;
        }
    }

private:
    std::vector<std::string> keys_;
    std::vector<std::size_t> hashes_;
    std::vector<std::uint32_t> slots_ = std::vector<std::uint32_t>(1, 0);  // 0 empty, else key index + 1
    std::size_t mask_ = 0;
};

/// Hashing for maps keyed by text that are asked with a string_view, without a copy of the key.
struct TTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class Mapped>
using TTextMap = std::unordered_map<std::string, Mapped, TTextHash, std::equal_to<>>;

/// A rule table the calculation looks into by one key field (FrnArt, FrnItoI, FrnSchl, FrnAbd,
/// FrnDop): which keys have rows, and the positions of the fields read from its filtered rows.
template <std::size_t N>
struct TRuleRows {
    TKeyPresence keys;
    TFieldPositions<N> fields;
};

/// Number of fields a complect row (FrnSet) is read with.
inline constexpr std::size_t kComplectRowFields = 51;

/// The complect rows (FrnSet): positions of every field a row is read with, and the length
/// formulas of its rows compiled once per text.
struct TComplectRows {
    TFieldPositions<kComplectRowFields> fields;
    /// The compiled formula of a text; a syntax error throws every time and keeps nothing.
    const Expression& Formula(std::string_view text);

private:
    TTextMap<std::unique_ptr<const Expression>> formulas_;
};

/// A part of the cache built from one dataset, good while the dataset's view stays as it was.
template <class Part>
class TViewBound {
public:
    /// The part for the dataset as it is now; `build` fills a fresh part whenever the view changed.
    template <class Build>
    Part& For(Table& t, Build&& build) {
        if (stamp_.Renew(t)) Rebuild(t, build);
        return part_;
    }

private:
    template <class Build>
    void Rebuild(Table& t, Build& build) {
        part_ = Part{};
        try {
            build(t, part_);
        } catch (...) {
            stamp_ = ViewStamp{};  // a part left half built is never taken for a whole one
            throw;
        }
    }

    ViewStamp stamp_;
    Part part_{};
};

/// The texts of the last few numbers a filter was given ("%.Nf" with "."): the same backset,
/// thickness and profile width go into the filter of almost every element of a run. They depend
/// on the number alone, so nothing drops them.
class TFilterNumbers {
public:
    /// The text; valid until the next call.
    const std::string& Text(long double value, int decimals);

private:
    struct Memo {
        long double value = 0;
        int decimals = 0;
        std::string text;
    };
    std::array<Memo, 8> memo_{};
    unsigned next_ = 0;
};

class TCalcCache {
public:
    /// The element of an ID (FrnItem); nullptr when there is none. Of several rows with one ID
    /// the first wins, as a locate finds it.
    const TElementInfo* Element(Table& items, std::string_view id);
    /// The value IDs a property key (FrnProp) lists, in table order; nullptr for a key without rows.
    const std::vector<std::int64_t>* PropertyValues(Table& props, std::int64_t key);
    /// IsVirtualArticle of the catalogue, answered once per article code and view of T_Catalog.
    bool IsVirtualArticle(TDM& dm, std::string_view article);

    /// FrnArt by element ID; fields: CatalogID, HandleHeight.
    TRuleRows<2>& ArticleRules(Table& t) { return articleRules_.For(t, KeyedBy<2>{"ID"}); }
    /// FrnItoI by composite element ID.
    TRuleRows<0>& CompositeRows(Table& t) { return compositeRows_.For(t, KeyedBy<0>{"ID"}); }
    /// FrnSchl by article; fields: Item, Number, PropKey.
    TRuleRows<3>& StrikePlateRows(Table& t) { return strikePlateRows_.For(t, KeyedBy<3>{"CatalogID"}); }
    /// FrnAbd by article; fields: AccessoryID, Number.
    TRuleRows<2>& CoverRows(Table& t) { return coverRows_.For(t, KeyedBy<2>{"CatalogID"}); }
    /// FrnDop by article; fields: AccessoryID, Number, PropKey.
    TRuleRows<3>& AdditionRows(Table& t) { return additionRows_.For(t, KeyedBy<3>{"CatalogID"}); }
    /// FrnSet.
    TComplectRows& ComplectRows(Table& t) {
        return complectRows_.For(t, [](Table&, TComplectRows&) {});
    }

    TFilterNumbers& FilterNumbers() { return numbers_; }

private:
    // Builds a rule table's part: the texts of its key field.
    template <std::size_t N>
    struct KeyedBy {
        const char* field;
        void operator()(Table& t, TRuleRows<N>& part) const { part.keys.Build(t, field); }
    };

    struct Elements {
        TTextMap<TElementInfo> byId;
    };
    struct Properties {
        std::unordered_map<std::int64_t, std::vector<std::int64_t>> byKey;
    };
    struct VirtualAnswers {
        TTextMap<bool> known;
    };

    TViewBound<Elements> elements_;
    TViewBound<Properties> properties_;
    TViewBound<VirtualAnswers> virtual_;
    TViewBound<TRuleRows<2>> articleRules_;
    TViewBound<TRuleRows<0>> compositeRows_;
    TViewBound<TRuleRows<3>> strikePlateRows_;
    TViewBound<TRuleRows<2>> coverRows_;
    TViewBound<TRuleRows<3>> additionRows_;
    TViewBound<TComplectRows> complectRows_;
    TFilterNumbers numbers_;
};

}  // namespace ftf
