#pragma once
// A report template read from our XML format (data/reports/README.md describes it for the
// technologist). Lengths are held in tenths of a millimetre, the engine's page unit.
//
// Reading checks everything a run would meet: every element and attribute is known, every
// expression parses, every record source, variable and function is one the provider knows. A
// template that fails any check is refused as a whole with its line number; it is never run.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Canvas.h"
#include "reports/ReportExpr.h"

namespace ftf {

/// Tenths of a millimetre.
using TRptUnit = std::int32_t;

/// A text with `[expression]` parts.
struct TRptText {
    struct Piece {
        std::string Literal;
        TRptExpr Expr;  ///< empty for a literal piece
    };
    std::vector<Piece> Pieces;
};

enum class TRptHAlign { Left, Center, Right };
enum class TRptVAlign { Top, Middle, Bottom };

/// Which sides of an object's frame are drawn.
struct TRptFrame {
    bool Left = false, Top = false, Right = false, Bottom = false;
    TRptUnit Width = 2;  ///< 0.2 mm
    TRgb Color = kBlack;
    bool Any() const { return Left || Top || Right || Bottom; }
};

struct TRptObject {
    enum class Kind { Text, Line, Rect, Picture, Sketch };
    Kind What = Kind::Text;
    int SourceLine = 0;
    TRptUnit X = 0, Y = 0, Width = 0, Height = 0;  ///< a line runs from (X, Y) by (Width, Height)
    TRptExpr Condition;                            ///< printed only when true; empty: always

    // Text
    TRptText Content;
    TFontSpec Font;
    TRgb Color = kBlack;
    TRptHAlign HAlign = TRptHAlign::Left;
    TRptVAlign VAlign = TRptVAlign::Top;
    bool Wrap = true;
    bool Stretch = false;
    TRptUnit Padding = 5;

    // Frame of texts and rectangles; the pen of lines
    TRptFrame Frame;
    std::optional<TRgb> Fill;

    // Picture
    std::string PictureName;  ///< asks the provider for a file by this name ("LogoPicture")
    std::shared_ptr<const std::string> PictureBytes;  ///< the template's own picture, if any
    std::string PicturePath;
    bool KeepAspect = true;
};

struct TRptBand {
    enum class Kind { Title, PageHeader, PageFooter, Summary, Band, Header, Row, Footer };
    Kind What = Kind::Band;
    int SourceLine = 0;
    TRptUnit Height = 0;
    TRptExpr Condition;
    bool KeepTogether = false;  ///< a row: the record with its nested bands on one page
    bool NewPageBefore = false;
    bool NewPageAfter = false;
    bool Repeat = false;        ///< a header printed again at the top of each following page
    bool KeepWithNext = false;  ///< never the last band on a page (a header is always so)
    std::vector<TRptObject> Objects;
};

/// A data band: walks a record source and prints its header, a row per record (with the nested
/// data bands after each row) and its footer.
struct TRptData {
    int SourceLine = 0;
    std::string Source;
    std::string Name;
    TRptExpr Init;  ///< evaluated before the source's first record
    std::optional<TRptBand> Header, Row, Footer;
    std::vector<std::size_t> Children;  ///< indexes into TRptTemplate::Data
    std::size_t Index = 0;
};

struct TRptAggregate {
    TRptAggKind Kind = TRptAggKind::Sum;
    std::shared_ptr<const TRptExprNode> Arg;
    std::size_t Counted = 0;            ///< the data band whose rows it counts
    std::optional<std::size_t> Scope;   ///< reset when this data band starts; none: once per run
};

/// One thing the body prints in order: a plain band or a top-level data band.
struct TRptBodyItem {
    std::optional<TRptBand> Band;
    std::optional<std::size_t> Data;
};

struct TRptTemplate {
    std::string Title;
    TRptUnit PageWidth = 2100, PageHeight = 2970;
    TRptUnit MarginLeft = 200, MarginTop = 100, MarginRight = 100, MarginBottom = 100;
    TFontSpec Font;
    std::optional<TRptBand> PageHeader, PageFooter;
    std::vector<TRptBodyItem> Body;
    std::vector<TRptData> Data;  ///< every data band, nested ones included
    std::vector<TRptAggregate> Aggregates;
    std::string Folder;          ///< where the template file lies: pictures are found from there
};

/// Reads a template. Returns null and sets `error` ("строка N: ...", Russian) when the file
/// cannot be read or anything in it is wrong or unknown to `data`.
std::unique_ptr<TRptTemplate> LoadReportTemplate(const std::string& path, const TReportData& data,
                                                 std::string& error);
/// The same from text; `folder` is where pictures named by the template are looked for.
std::unique_ptr<TRptTemplate> ParseReportTemplate(const std::string& xml, const std::string& folder,
                                                  const TReportData& data, std::string& error);

}  // namespace ftf
