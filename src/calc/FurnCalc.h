#pragma once
// The fittings calculation of one sash: complects are expanded row by row into items, each
// element gets its catalogue article from the article rules, and three passes add strike plates,
// colour-dependent covers and additional articles.
//
// Every routine reads the shared datasets of the catalogue module through a TCalcContext, which
// also carries the engine's cache of what was read (CalcCache.h); a filter a routine sets on a
// dataset is removed again on every way out (FilterScope). Errors are FtfError with the
// catalogue's message; the set's Calculate discards a partial item list.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/CalcCache.h"
#include "model/ModelServices.h"

namespace ftf {

class TDM;
class TftfFlugel;
class TftfFurnComp;

/// What every routine of a calculation reads through: the catalogue and the engine's cache of it.
struct TCalcContext {
    TDM& dm;
    TCalcCache& cache;
};

/// The stulp type of a sash without a stulp partner (a single sash); complect rows whose stulp
/// mask has bit 6 set are meant for such sashes.
inline constexpr std::int32_t kNoStulpPartner = 6;

/// The width the article rules' profile-width ranges are matched with in a complect's expansion:
/// always 100 mm, not the position's ProfileWidth (which travels in TSashParams and takes no part
/// in a selection). The catalogues were made for a calculation that passed 100 here; the real
/// width would change the articles they give.
inline constexpr float kRuleProfileWidth = 100;

/// The sash weight every article selection is asked with: the model knows no weight of a sash,
/// so a rule chosen by weight (CheckWeight) fits only when its range admits 0 kg.
inline constexpr float kSashWeight = 0;

/// Which dimension of the sash an article rule is chosen by (`Condition` of FrnSet, FrnItoI): its
/// size clause in the filter, and which sides and corner the expansion measures for it. Any other
/// code adds no size clause.
enum class ArticleCondition : std::int32_t {
    None = 0,
    RebateWidth = 1,            ///< FFB
    RebateHeight = 2,           ///< FFH
    RebateWidthAndHeight = 3,
    Side1Length = 4,            ///< side Side1No
    Side2Length = 5,            ///< side Side2No
    BothSideLengths = 6,
    CornerAngle = 7,            ///< corner AngleNo
    Side1Radius = 8,
    Side2Radius = 9,
    BothSideRadii = 10,
};

/// What scales the quantity of a complect row (`ScaleCondition`); any other code: no scaling,
/// the quantity is `Number`.
enum class QuantityScale : std::int32_t {
    None = 0,
    RebateWidth = 1,   ///< FFB
    RebateHeight = 2,  ///< FFH
    Side1Length = 3,   ///< length of side Side1No
    Side2Length = 4,   ///< length of side Side2No
};

/// In which colour an element's article is chosen (`ColorCondition`); any other code: the set's
/// colour.
enum class ArticleColour : std::int32_t {
    SetColour = 0,
    OuterProfile = 1,
    InnerProfile = 2,
    ByOpenType = 3,  ///< the outer profile colour for opening type 1, otherwise the inner one
};

/// The sash's parameters gathered once per run and handed to every expansion and selection.
struct TSashParams {
    float ProfileWidth = 0;      ///< mm; carried, not used by the selection
    float ProfileThickness = 0;  ///< mm
    std::int32_t FalzLuft = 0;   ///< mm
    std::int32_t FalzSize = 0;
    std::int32_t FalzPos = 0;
    float Backset = 0;           ///< mm
    std::int32_t OpenType = 0;
};

/// A property key of a rule row against the chosen "p=v" entries of one part: false when the key
/// lists other values of a property whose chosen value it does not list.
bool CheckProps(TCalcContext& c, std::int32_t propKey, const std::vector<std::string>& chosen, int part);

/// The fields of a ";"-separated scheme that read as whole numbers other than −1 and are ≤ size.
int CountByScheme(std::string_view scheme, double size);

/// What the article selection is asked for.
struct TArticleRequest {
    std::string ElementId;
    std::string CallerName;    ///< complect name, composite name or the strike-plate pass title
    std::string StrikeSystem;  ///< strike-plate system of the set
    std::string AlertText;     ///< replaces the standard not-found message when not empty
    bool Required = true;
    std::int32_t Direction = 0;
    std::int32_t StulpType = 0;
    bool DefineHandleHeight = false;
    float ProfileWidth = 0;
    std::string Color;
    float Weight = kSashWeight;  ///< kg
    TSashParams Params;
    float A = 0;   ///< corner angle, degrees
    float R2 = 0;  ///< radii of the measured sides, mm
    float R1 = 0;
    float L2 = 0;  ///< lengths of the measured sides, mm
    float L1 = 0;
    std::int32_t FFH = 0;
    std::int32_t FFB = 0;
    ArticleCondition Condition = ArticleCondition::None;
};

/// The filter over the element's article rows, clause by clause as it is shown to the user, and
/// the colourless fallback (the filter up to the ID clause followed by the empty colour clause).
/// `numbers` keeps the texts of the numbers it formats.
std::string BuildArticleFilter(TFilterNumbers& numbers, const TElementFlags& flags, const TArticleRequest& request,
                               std::string* colourlessFallback);

struct TArticleResult {
    bool Found = false;
    std::string Article;
    std::int32_t HandleHeight = 0;  ///< mm; 0 = none
};

/// Selects the article of an element for the sash (FrnArt); several candidates go to the
/// prompter's chooser, and the row it rests on is taken.
TArticleResult SelectArticle(TCalcContext& c, const TArticleRequest& request);

/// The inputs of one complect slot's expansion.
struct TExpandInputs {
    std::string ComplectId;
    int Part = 0;
    std::int32_t FFB = 0;
    std::int32_t FFH = 0;
    TftfFlugel* Sash = nullptr;            ///< the sash calculated; it holds the set items go to
    const TftfFlugel* Adjacent = nullptr;  ///< the stulp partner, or none
    TSashParams Params;
    std::string SetColor;
    std::string InnerColor;
    std::string OuterColor;
    float ProfileWidth = kRuleProfileWidth;
    std::int32_t StulpType = kNoStulpPartner;
    std::int32_t Direction = 0;
    bool HandleFixedByUser = false;
    bool Debug = false;  ///< every addition its own line with its caption
};

/// Expands one complect into the sash's set: rows that fit the sash, their articles, handle
/// heights and composite sub-elements.
void ExpandComplect(TCalcContext& c, const TExpandInputs& in);

/// Adds the sub-elements of a composite element (FrnItoI) with the caller's quantity; nothing
/// for an element that is not composite. `sideNo` is inherited by sub-rows without their own.
void ExpandCompositeElement(TCalcContext& c, const TExpandInputs& in, const std::string& elementId,
                            std::int32_t quantity, std::int32_t sideNo);

/// True when the complect's side rows (FrnSide) describe this sash's shape; a complect without
/// side rows fits no sash.
bool ComplectFitsSash(TDM& dm, const TftfFlugel& sash, const std::string& complectId);

/// The whole run for a set: parameters, every complect slot, the three passes, empty lines
/// removed, items sorted by article. False when the set has no sash or position.
bool CalcFurnComp(TCalcContext& c, TftfFurnComp& set, bool debug);

/// The engine the model runs; debug mode comes from the settings (DebugMode) at each run. It
/// owns the cache its runs share.
class TFurnEngine final : public IFurnEngine {
public:
    /// `dm` is not owned and must outlive the engine.
    explicit TFurnEngine(TDM& dm) : dm_(dm) {}
    void CalcFurnComp(TftfFurnComp& set) override;

private:
    TDM& dm_;
    TCalcCache cache_;
};

}  // namespace ftf
