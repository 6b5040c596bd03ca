#pragma once
// Pages of a run report, ready to paint. Everything is in tenths of a millimetre from the page's
// top left corner, and every page owns what it shows (texts already broken into lines, picture
// bytes, the sketch as recorded drawing), so pages outlive the documents they were made from and
// preview, printer and PDF show the same page breaks.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/Canvas.h"
#include "model/RecordingCanvas.h"

namespace ftf {

/// Text lines of one object; each line's top left corner is given.
struct TPreparedText {
    struct Line {
        TPoint At;
        std::string Text;
    };
    TFontSpec Font;
    TRgb Color = kBlack;
    std::vector<Line> Lines;
};

struct TPreparedLine {
    TPoint A, B;
    std::int32_t Width = 2;
    TRgb Color = kBlack;
};

/// A filled area without an outline (frames are lines).
struct TPreparedFill {
    TRect Box;
    TRgb Color = kWhite;
};

struct TPreparedPicture {
    TRect Box;
    std::shared_ptr<const std::string> Bytes;  ///< the picture file's content
    std::string Path;                          ///< where it was read from, for messages
    bool KeepAspect = true;
};

/// A drawing recorded when the page was laid out (the sash sketch).
struct TPreparedDrawing {
    TRect Box;
    std::vector<TDrawnPrimitive> Drawn;
};

using TPreparedItem = std::variant<TPreparedText, TPreparedLine, TPreparedFill, TPreparedPicture, TPreparedDrawing>;

struct TPreparedPage {
    std::int32_t Width = 2100;
    std::int32_t Height = 2970;
    std::vector<TPreparedItem> Items;  ///< in painting order
};

struct TPreparedReport {
    std::string Title;
    std::vector<TPreparedPage> Pages;
};

/// Moves an item by (dx, dy).
void OffsetItem(TPreparedItem& item, std::int32_t dx, std::int32_t dy);

}  // namespace ftf
