/*
 * Turns a parsed report template into prepared pages in three steps. Run walks the body: each band
 * and each record of a data source is laid out on its own into a Box at the origin, with its
 * break, keep and repeated-header marks, while aggregates accumulate. Place then puts the boxes on
 * pages, breaking for flags, kept groups and lack of room, and PutFlowing cuts boxes taller than
 * the room left. PageBands finally lays out the page header and footer of each page, once the page
 * number and count are known. The engine serves as the expression context throughout.
 */
#include "reports/ReportEngine.h"

#include <algorithm>

#include "common/Dates.h"
#include "common/Error.h"
#include "common/SafeFile.h"
#include "reports/FrDrawView.h"

namespace ftf {

// Text has no box, so only its line corners move; drawings move their box and every point of each
// recorded primitive.
void OffsetItem(TPreparedItem& item, std::int32_t dx, std::int32_t dy) {
    auto box = [&](TRect& r) {
        r.Left += dx;
        r.Right += dx;
        r.Top += dy;
        r.Bottom += dy;
    };
    auto pt = [&](TPoint& p) {
        p.x += dx;
        p.y += dy;
    };
    std::visit(
        [&](auto& it) {
            using T = std::decay_t<decltype(it)>;
            if constexpr (std::is_same_v<T, TPreparedText>) {
                for (auto& l : it.Lines) pt(l.At);
            } else if constexpr (std::is_same_v<T, TPreparedLine>) {
                pt(it.A);
                pt(it.B);
            } else if constexpr (std::is_same_v<T, TPreparedDrawing>) {
                box(it.Box);
                for (auto& d : it.Drawn) {
                    pt(d.A);
                    pt(d.B);
                    pt(d.Start);
                    pt(d.End);
                }
            } else {
                box(it.Box);
            }
        },
        item);
}

namespace {

// Steps past one character: the byte at i, then any continuation bytes (10xxxxxx); at the end it
// returns the string's size.
std::size_t Utf8Next(const std::string& s, std::size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// Greedy wrapping on single spaces: words join the line while it fits, a word that does not fit
// starts a new line, and a word wider than `width` is cut between characters. The last line is
// always pushed, so an empty paragraph gives one empty line.
void BreakParagraph(const ITextMetrics& m, const TFontSpec& font, const std::string& para, std::int32_t width,
                    std::vector<std::string>& out) {
    auto fits = [&](const std::string& s) { return m.TextExtent(font, s).cx <= width; };
    std::string line;
    std::size_t i = 0;
    while (i < para.size()) {
        std::size_t end = para.find(' ', i);
        if (end == std::string::npos) end = para.size();
        const std::string word = para.substr(i, end - i);
        // Skips the space after the word; at the end of the paragraph i stays at size, ending the
        // loop.
        i = end < para.size() ? end + 1 : end;
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (fits(candidate)) {
            line = candidate;
            continue;
        }
        if (!line.empty()) out.push_back(line);
        line.clear();
        if (fits(word)) {
            line = word;
            continue;
        }
        // A word longer than the line is cut between characters.
        std::string piece;
        for (std::size_t k = 0; k < word.size();) {
            const std::size_t next = Utf8Next(word, k);
            const std::string grown = piece + word.substr(k, next - k);
            // The first character of a piece is always taken even when it alone is too wide, so
            // the loop always advances.
            if (!piece.empty() && !fits(grown)) {
                out.push_back(piece);
                piece = word.substr(k, next - k);
            } else {
                piece = grown;
            }
            k = next;
        }
        // The last piece stays open, so the following words can join it.
        line = piece;
    }
    out.push_back(line);
}

// A band laid out on its own, placed on a page later.
struct Box {
    std::int32_t Height = 0;
    std::vector<TPreparedItem> Items;
    bool BreakBefore = false;
    bool BreakAfter = false;
    bool KeepWithNext = false;
    // 0 means the box is in no kept group.
    int Keep = 0;  // boxes of one kept-together record share a number
    // The headers active when the band was emitted; shared so many boxes hold one copy.
    std::vector<std::shared_ptr<const Box>> Repeat;  // headers printed again after a page break
};

class Engine : public IRptExprContext {
public:
    // One accumulator per template aggregate, indexed by the aggregate's id.
    Engine(const TRptTemplate& t, TReportData& data, const ITextMetrics& m) : t_(t), data_(data), m_(m) {
        aggs_.resize(t.Aggregates.size());
    }

    // Every body band is evaluated before placement, so PAGE and PAGES are still 0 there; only the
    // page bands laid out in PageBands see real numbers.
    TPreparedReport Run() {
        for (const TRptBodyItem& item : t_.Body) {
            if (item.Band) Emit(*item.Band);
            if (item.Data) RunData(*item.Data);
        }
        Place();
        PageBands();
        TPreparedReport r;
        r.Title = t_.Title;
        r.Pages = std::move(pages_);
        return r;
    }

    // ---- expression context ----
    TReportData& Data() override { return data_; }
    // LINE is the row number in the innermost running data band, 0 outside one; any other name
    // gives today's date.
    Value Builtin(std::string_view name) override {
        if (name == "PAGE") return Value(page_);
        if (name == "PAGES") return Value(pageCount_);
        if (name == "LINE") return Value(lines_.empty() ? 0LL : lines_.back());
        return Value::FromDate(static_cast<std::int32_t>(Today()));
    }
    // A sum over no rows is 0; a min or max that saw no non-blank value stays blank.
    Value Aggregate(std::size_t id) override {
        const Agg& a = aggs_.at(id);
        if (t_.Aggregates[id].Kind == TRptAggKind::Count) return Value(a.count);
        if (t_.Aggregates[id].Kind == TRptAggKind::Sum && a.count == 0) return Value(0);
        return a.value;
    }

private:
    struct Agg {
        Value value;
        long long count = 0;
    };

    // Clears the aggregates scoped to this data band; those with no scope are never reset here.
    void ResetAggregates(std::optional<std::size_t> scope) {
        for (std::size_t i = 0; i < aggs_.size(); ++i)
            if (t_.Aggregates[i].Scope == scope) aggs_[i] = Agg();
    }
    // Count counts every accepted row; Sum adds each value; Min and Max skip blank values and
    // count only the rest.
    void Accumulate(std::size_t data) {
        for (std::size_t i = 0; i < aggs_.size(); ++i) {
            const TRptAggregate& a = t_.Aggregates[i];
            if (a.Counted != data) continue;
            Agg& s = aggs_[i];
            if (a.Kind == TRptAggKind::Count) {
                ++s.count;
                continue;
            }
            const Value v = EvalRptNode(*a.Arg, *this);
            if (a.Kind == TRptAggKind::Sum) {
                // The first value is added to 0 rather than stored, so the sum's type always comes
                // from RptAdd.
                s.value = s.count == 0 ? RptAdd(Value(0), v) : RptAdd(s.value, v);
                ++s.count;
            } else if (!v.IsBlank()) {
                const bool better = s.count == 0 || (a.Kind == TRptAggKind::Min ? RptCompare(v, s.value) < 0
                                                                                : RptCompare(v, s.value) > 0);
                if (better) s.value = v;
                ++s.count;
            }
        }
    }

    // The header is emitted at the first record, so a source with no records shows neither header
    // nor footer. Children run once per accepted row, under its current record. The repeat stack
    // is cut back at the end, so a repeated header stays within its own source.
    void RunData(std::size_t index) {
        const TRptData& d = t_.Data[index];
        ResetAggregates(index);
        if (!d.Init.Empty()) d.Init.Eval(*this);
        data_.First(d.Source);
        bool started = false;
        const std::size_t repeatDepth = repeat_.size();
        lines_.push_back(0);
        while (!data_.Eof(d.Source)) {
            if (!started) {
                started = true;
                if (d.Header) {
                    // Emit returns a pointer into boxes_; it is copied at once because the next
                    // Emit may reallocate the vector.
                    if (auto box = Emit(*d.Header)) {
                        if (d.Header->Repeat) repeat_.push_back(std::make_shared<const Box>(*box));
                    }
                }
            }
            if (!d.Row || d.Row->Condition.Empty() || RptTruthy(d.Row->Condition.Eval(*this))) {
                ++lines_.back();
                Accumulate(index);
                // Only the outermost kept row takes a new id, and the depth rises before the row
                // and its children are emitted, so a record and all its nested boxes share one
                // Keep number.
                const bool keep = d.Row && d.Row->KeepTogether && keepDepth_ == 0;
                if (keep) ++keepId_;
                if (d.Row && d.Row->KeepTogether) ++keepDepth_;
                if (d.Row) Emit(*d.Row, true);
                for (std::size_t child : d.Children) RunData(child);
                if (d.Row && d.Row->KeepTogether) --keepDepth_;
            }
            data_.Next(d.Source);
        }
        repeat_.resize(repeatDepth);
        // Emitted after the repeat stack is cut back, so the footer does not carry its own
        // source's header.
        if (started && d.Footer) Emit(*d.Footer);
        lines_.pop_back();
    }

    // Lays the band out and queues it; null when its condition says no.
    const Box* Emit(const TRptBand& band, bool conditionChecked = false) {
        if (!conditionChecked && !band.Condition.Empty() && !RptTruthy(band.Condition.Eval(*this))) return nullptr;
        Box b = Layout(band);
        b.BreakBefore = band.NewPageBefore;
        b.BreakAfter = band.NewPageAfter;
        b.KeepWithNext = band.KeepWithNext;
        // Takes a copy of the headers active now, for Place and PutFlowing to put after a break.
        b.Keep = keepDepth_ > 0 ? keepId_ : 0;
        b.Repeat = repeat_;
        boxes_.push_back(std::move(b));
        return &boxes_.back();
    }

    // Literal pieces are copied as they are; expressions go in through their display text.
    std::string Substitute(const TRptText& text) {
        std::string out;
        for (const auto& p : text.Pieces) out += p.Expr.Empty() ? p.Literal : RptDisplayText(p.Expr.Eval(*this));
        return out;
    }

    struct Laid {
        const TRptObject* o;
        std::int32_t h;
        std::vector<std::string> lines;
        std::int32_t lineH = 0;
    };

    // The first pass measures: the band grows to the lowest bottom of any non-line object,
    // stretched texts included. The second pass lays out and grows whatever touched the old
    // bottom. E.g. a band of 5 with a cell stretched to 9 grows by 4: cells ending at 5 become 9
    // tall, and rules at y = 5 move to 9.
    Box Layout(const TRptBand& band) {
        std::vector<Laid> laid;
        std::int32_t height = band.Height;
        for (const TRptObject& o : band.Objects) {
            // An object whose condition fails takes no space and draws nothing.
            if (!o.Condition.Empty() && !RptTruthy(o.Condition.Eval(*this))) continue;
            Laid l{&o, o.Height, {}, 0};
            if (o.What == TRptObject::Kind::Text) {
                const std::string s = Substitute(o.Content);
                // One line's height is the extent of "Ag"; CutAt measures the same way.
                l.lineH = m_.TextExtent(o.Font, "Ag").cy;
                // Padding is kept on both sides, so the text gets the width minus twice the
                // padding.
                l.lines = BreakTextLines(m_, o.Font, s, o.Width - 2 * o.Padding, o.Wrap);
                const std::int32_t need = static_cast<std::int32_t>(l.lines.size()) * l.lineH + 2 * o.Padding;
                if (o.Stretch && need > l.h) l.h = need;
            }
            // Lines are left out so a rule cannot stretch the band.
            if (o.What != TRptObject::Kind::Line) height = std::max(height, o.Y + l.h);
            laid.push_back(std::move(l));
        }
        // What reached the band's bottom grows with it, so the cells and rules of a table row
        // stay one height when one cell stretches.
        const std::int32_t grow = height - band.Height;
        Box b;
        b.Height = height;
        for (Laid& l : laid) {
            const TRptObject& o = *l.o;
            if (grow > 0 && o.What != TRptObject::Kind::Line && o.Y + o.Height == band.Height) l.h = std::max(l.h, height - o.Y);
            switch (o.What) {
            case TRptObject::Kind::Text: LayText(o, l, b); break;
            case TRptObject::Kind::Line: {
                TPreparedLine line{{o.X, o.Y}, {o.X + o.Width, o.Y + o.Height}, o.Frame.Width, o.Frame.Color};
                if (grow > 0) {
                    if (line.A.y == band.Height) line.A.y += grow;
                    if (line.B.y == band.Height) line.B.y += grow;
                }
                b.Items.emplace_back(line);
                break;
            }
            case TRptObject::Kind::Rect:
                // The fill goes before the frame, and items paint in order, so the frame shows on
                // top.
                if (o.Fill) b.Items.emplace_back(TPreparedFill{{o.X, o.Y, o.X + o.Width, o.Y + l.h}, *o.Fill});
                Frame(o, l.h, b);
                break;
            case TRptObject::Kind::Picture: LayPicture(o, l.h, b); break;
            case TRptObject::Kind::Sketch: LaySketch(o, l.h, b); break;
            }
        }
        return b;
    }

    // Each side is its own line item, so SplitBox can cut the sides across a page break.
    void Frame(const TRptObject& o, std::int32_t h, Box& b) {
        const TRptFrame& f = o.Frame;
        if (!f.Any() || f.Width <= 0) return;
        const std::int32_t l = o.X, t = o.Y, r = o.X + o.Width, btm = o.Y + h;
        if (f.Top) b.Items.emplace_back(TPreparedLine{{l, t}, {r, t}, f.Width, f.Color});
        if (f.Bottom) b.Items.emplace_back(TPreparedLine{{l, btm}, {r, btm}, f.Width, f.Color});
        if (f.Left) b.Items.emplace_back(TPreparedLine{{l, t}, {l, btm}, f.Width, f.Color});
        if (f.Right) b.Items.emplace_back(TPreparedLine{{r, t}, {r, btm}, f.Width, f.Color});
    }

    void LayText(const TRptObject& o, const Laid& l, Box& b) {
        if (o.Fill) b.Items.emplace_back(TPreparedFill{{o.X, o.Y, o.X + o.Width, o.Y + l.h}, *o.Fill});
        TPreparedText t;
        t.Font = o.Font;
        t.Color = o.Color;
        // A text that does not stretch shows the lines that fit (at least the first).
        std::size_t shown = l.lines.size();
        if (l.lineH > 0) {
            const std::size_t fit = static_cast<std::size_t>(std::max(1, (l.h - 2 * o.Padding) / l.lineH));
            shown = std::min(shown, fit);
        }
        const std::int32_t block = static_cast<std::int32_t>(shown) * l.lineH;
        std::int32_t y = o.Y + o.Padding;
        // Middle centres the block in the full height and ignores the padding; Bottom keeps the
        // bottom padding.
        if (o.VAlign == TRptVAlign::Middle) y = o.Y + (l.h - block) / 2;
        if (o.VAlign == TRptVAlign::Bottom) y = o.Y + l.h - o.Padding - block;
        for (std::size_t i = 0; i < shown; ++i) {
            const std::string& s = l.lines[i];
            // Empty lines add no item, but y still advances, so blank lines keep their space.
            if (!s.empty()) {
                std::int32_t x = o.X + o.Padding;
                if (o.HAlign != TRptHAlign::Left) {
                    const std::int32_t w = m_.TextExtent(o.Font, s).cx;
                    // Centring uses the whole width and ignores the padding.
                    x = o.HAlign == TRptHAlign::Right ? o.X + o.Width - o.Padding - w : o.X + (o.Width - w) / 2;
                }
                t.Lines.push_back({{x, y}, s});
            }
            y += l.lineH;
        }
        if (!t.Lines.empty()) b.Items.emplace_back(std::move(t));
        Frame(o, l.h, b);
    }

    void LayPicture(const TRptObject& o, std::int32_t h, Box& b) {
        TPreparedPicture p;
        p.Box = {o.X, o.Y, o.X + o.Width, o.Y + h};
        p.Bytes = o.PictureBytes;
        p.Path = o.PicturePath;
        p.KeepAspect = o.KeepAspect;
        // A named picture takes the provider's file instead; an empty answer keeps the template's
        // bytes.
        if (!o.PictureName.empty()) {
            const std::string file = data_.PictureFile(o.PictureName);
            if (!file.empty()) {
                // An unreadable file leaves the template's own picture, as a missing one does.
                try {
                    p.Bytes = std::make_shared<const std::string>(ReadWholeFile(file));
                    p.Path = file;
                } catch (const FtfError&) {
                }
            }
        }
        // Without any bytes there is no picture item, but the frame is still drawn.
        if (p.Bytes) b.Items.emplace_back(std::move(p));
        Frame(o, h, b);
    }

    void LaySketch(const TRptObject& o, std::int32_t h, Box& b) {
        // The origin puts recorded primitives in band coordinates, while the provider draws in a
        // rectangle starting at 0, 0.
        TRecordingCanvas canvas(m_);
        canvas.SetOrigin({o.X, o.Y});
        TPreparedDrawing d;
        d.Box = {o.X, o.Y, o.X + o.Width, o.Y + h};
        if (data_.DrawSketch(canvas, TRect{0, 0, o.Width, h})) {
            d.Drawn = std::move(canvas.Drawn);
            b.Items.emplace_back(std::move(d));
        } else {
            // Nothing to draw: the placeholder the sketch object shows without a position.
            TPreparedText t;
            t.Font = o.Font;
            t.Font.Bold = true;
            t.Color = kRed;
            const TSize size = m_.TextExtent(t.Font, TftfFRDrawView::kPlaceholder);
            // The placeholder text is centred in the object's box.
            t.Lines.push_back({{o.X + (o.Width - size.cx) / 2, o.Y + (h - size.cy) / 2}, TftfFRDrawView::kPlaceholder});
            b.Items.emplace_back(std::move(t));
        }
        Frame(o, h, b);
    }

    // ---- pages ----
    std::int32_t BodyTop() const { return t_.MarginTop + (t_.PageHeader ? t_.PageHeader->Height : 0); }
    std::int32_t BodyBottom() const {
        return t_.PageHeight - t_.MarginBottom - (t_.PageFooter ? t_.PageFooter->Height : 0);
    }
    // placedBody_ tells whether anything of the body has been placed on the current page; repeated
    // headers alone do not set it.
    void NewPage() {
        TPreparedPage p;
        p.Width = t_.PageWidth;
        p.Height = t_.PageHeight;
        pages_.push_back(std::move(p));
        y_ = BodyTop();
        placedBody_ = false;
    }
    // Items are copied out of the box, so one repeated header box can be placed on many pages.
    void Put(const Box& b) {
        for (TPreparedItem item : b.Items) {
            OffsetItem(item, t_.MarginLeft, y_);
            pages_.back().Items.push_back(std::move(item));
        }
        y_ += b.Height;
    }

    // A box taller than a whole page goes on over the next pages, cut where no text line, picture
    // or sketch is halved; lines, frames and fills crossing the cut go on below it.
    void PutFlowing(const Box& box) {
        Box rest = box;
        while (y_ + rest.Height > BodyBottom()) {
            const std::int32_t room = BodyBottom() - y_;
            std::int32_t cut = CutAt(rest, room);
            // No safe cut, but the page already holds body content: the box is retried from the
            // top of a new page.
            if (cut <= 0 && placedBody_) {
                NewPage();
                for (const auto& h : box.Repeat) Put(*h);
                continue;
            }
            // On a page with no other body content, the box is cut at the bottom of the room, even
            // across a line.
            if (cut <= 0) cut = room;  // a single line or picture taller than the page
            // Stops when the repeated headers leave no room; the rest is then put in one piece.
            if (cut <= 0) break;        // the repeated headers fill the page themselves
            auto [head, tail] = SplitBox(rest, cut);
            Put(head);
            NewPage();
            for (const auto& h : box.Repeat) Put(*h);
            placedBody_ = true;
            rest = std::move(tail);
        }
        Put(rest);
    }

    // The lowest cut at or above `room` that halves no text line and no picture.
    std::int32_t CutAt(const Box& b, std::int32_t room) const {
        std::int32_t cut = room;
        for (bool moved = true; moved && cut > 0;) {
            moved = false;
            auto keepWhole = [&](std::int32_t top, std::int32_t bottom) {
                // Only items starting at or below the box's top are considered.
                if (top < cut && bottom > cut && top >= 0) {
                    cut = top;
                    moved = true;
                }
            };
            for (const TPreparedItem& item : b.Items) {
                if (const auto* t = std::get_if<TPreparedText>(&item)) {
                    const std::int32_t lineH = m_.TextExtent(t->Font, "Ag").cy;
                    for (const auto& l : t->Lines) keepWhole(l.At.y, l.At.y + lineH);
                } else if (const auto* p = std::get_if<TPreparedPicture>(&item)) {
                    keepWhole(p->Box.Top, p->Box.Bottom);
                } else if (const auto* d = std::get_if<TPreparedDrawing>(&item)) {
                    keepWhole(d->Box.Top, d->Box.Bottom);
                }
            }
        }
        return cut;
    }

    // The part of `b` above `cut` and the part below it, moved up to its own top.
    static std::pair<Box, Box> SplitBox(const Box& b, std::int32_t cut) {
        Box head, tail;
        head.Height = cut;
        tail.Height = b.Height - cut;
        auto below = [&](TPreparedItem item) {
            OffsetItem(item, 0, -cut);
            tail.Items.push_back(std::move(item));
        };
        for (const TPreparedItem& item : b.Items) {
            if (const auto* t = std::get_if<TPreparedText>(&item)) {
                TPreparedText up = *t, down = *t;
                up.Lines.clear();
                down.Lines.clear();
                for (const auto& l : t->Lines) (l.At.y < cut ? up : down).Lines.push_back(l);
                if (!up.Lines.empty()) head.Items.emplace_back(std::move(up));
                if (!down.Lines.empty()) below(std::move(down));
            } else if (const auto* l = std::get_if<TPreparedLine>(&item)) {
                const std::int32_t top = std::min(l->A.y, l->B.y), bottom = std::max(l->A.y, l->B.y);
                if (bottom <= cut) {
                    head.Items.push_back(item);
                } else if (top >= cut) {
                    below(item);
                } else {
                    // Where the line crosses the cut.
                    const TPoint& a = l->A.y < l->B.y ? l->A : l->B;
                    const TPoint& z = l->A.y < l->B.y ? l->B : l->A;
                    // The product is in long long against overflow; z.y never equals a.y here
                    // because the line crosses the cut. E.g. from (0, 0) to (100, 200) cut at 50
                    // gives x = 25.
                    const std::int32_t x = a.x + static_cast<std::int32_t>(static_cast<long long>(z.x - a.x) *
                                                                           (cut - a.y) / (z.y - a.y));
                    TPreparedLine up = *l, down = *l;
                    up.A = a;
                    up.B = {x, cut};
                    down.A = {x, cut};
                    down.B = z;
                    head.Items.emplace_back(up);
                    below(down);
                }
            } else if (const auto* f = std::get_if<TPreparedFill>(&item)) {
                if (f->Box.Bottom <= cut) {
                    head.Items.push_back(item);
                } else if (f->Box.Top >= cut) {
                    below(item);
                } else {
                    TPreparedFill up = *f, down = *f;
                    up.Box.Bottom = cut;
                    down.Box.Top = cut;
                    head.Items.emplace_back(up);
                    below(down);
                }
            } else {
                // Pictures and sketches are never halved: the cut was moved above them.
                const auto* p = std::get_if<TPreparedPicture>(&item);
                const TRect& r = p ? p->Box : std::get<TPreparedDrawing>(item).Box;
                if (r.Top < cut) head.Items.push_back(item);
                else below(item);
            }
        }
        return {std::move(head), std::move(tail)};
    }

    // Before each box it works out what must fit: a whole kept group at its first box, or a
    // keep-with-next chain with the band after it. It breaks the page only if the page already
    // holds body content, so no page is left empty.
    void Place() {
        NewPage();
        bool pendingBreak = false;
        for (std::size_t i = 0; i < boxes_.size(); ++i) {
            const Box& b = boxes_[i];
            std::int32_t need = b.Height;
            // A group starts at the first box or where the previous box has another Keep number.
            if (b.Keep != 0 && (i == 0 || boxes_[i - 1].Keep != b.Keep)) {
                need = 0;
                for (std::size_t j = i; j < boxes_.size() && boxes_[j].Keep == b.Keep; ++j) need += boxes_[j].Height;
            }
            if (b.KeepWithNext) {
                // A chain of bands kept with their next one goes over together with the first band after it.
                std::int32_t chain = 0;
                // The chain ends at the first box that is not kept with its next, and that box is
                // counted too.
                for (std::size_t j = i; j < boxes_.size(); ++j) {
                    chain += boxes_[j].Height;
                    if (!boxes_[j].KeepWithNext) break;
                }
                need = std::max(need, chain);
            }
            // A kept record taller than a page cannot be helped by a break: it flows on.
            if (need > BodyBottom() - BodyTop()) need = b.Height;
            if ((pendingBreak || b.BreakBefore || y_ + need > BodyBottom()) && placedBody_) {
                NewPage();
                for (const auto& h : b.Repeat) Put(*h);
            }
            pendingBreak = false;
            PutFlowing(b);
            placedBody_ = true;
            // The break after is deferred until another box comes, so a last box with it opens no
            // blank page.
            if (b.BreakAfter) pendingBreak = true;
        }
    }

    // Sets the page number and count before laying out each page's header and footer, so their
    // expressions see them; conditions are evaluated per page.
    void PageBands() {
        pageCount_ = static_cast<long long>(pages_.size());
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            page_ = static_cast<long long>(i) + 1;
            std::vector<TPreparedItem> top;
            if (t_.PageHeader && (t_.PageHeader->Condition.Empty() || RptTruthy(t_.PageHeader->Condition.Eval(*this)))) {
                Box h = Layout(*t_.PageHeader);
                for (TPreparedItem& item : h.Items) OffsetItem(item, t_.MarginLeft, t_.MarginTop);
                top = std::move(h.Items);
            }
            auto& items = pages_[i].Items;
            // Header items go in front of the body's, so they are painted first.
            items.insert(items.begin(), std::make_move_iterator(top.begin()), std::make_move_iterator(top.end()));
            if (t_.PageFooter && (t_.PageFooter->Condition.Empty() || RptTruthy(t_.PageFooter->Condition.Eval(*this)))) {
                Box f = Layout(*t_.PageFooter);
                for (TPreparedItem& item : f.Items) {
                    // The footer is placed so its bottom meets the bottom margin.
                    OffsetItem(item, t_.MarginLeft, t_.PageHeight - t_.MarginBottom - t_.PageFooter->Height);
                    items.push_back(std::move(item));
                }
            }
        }
    }

    const TRptTemplate& t_;
    TReportData& data_;
    const ITextMetrics& m_;
    std::vector<Agg> aggs_;
    std::vector<Box> boxes_;
    // The stack of repeated headers for the data bands now running.
    std::vector<std::shared_ptr<const Box>> repeat_;
    // One row counter per running data band, innermost last; LINE reads the last.
    std::vector<long long> lines_;
    int keepDepth_ = 0;
    int keepId_ = 0;
    std::vector<TPreparedPage> pages_;
    std::int32_t y_ = 0;
    bool placedBody_ = false;
    long long page_ = 0;
    long long pageCount_ = 0;
};

}  // namespace

// Splits on '\n', drops a trailing '\r' from each paragraph, and wraps each paragraph or keeps it
// whole. E.g. "a\n" gives "a" and "", and the empty tail is dropped; an empty text gives no lines
// at all.
std::vector<std::string> BreakTextLines(const ITextMetrics& metrics, const TFontSpec& font, const std::string& text,
                                        std::int32_t width, bool wrap) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (wrap) BreakParagraph(metrics, font, para, width, out);
        else out.push_back(para);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // A value ending with a line end (notes are stored so) adds no empty line of its own.
    while (out.size() > 1 && out.back().empty()) out.pop_back();
    if (out.size() == 1 && out[0].empty()) out.clear();
    return out;
}

// The engine is a temporary, so the template, data and metrics need only outlive this call.
TPreparedReport RunReport(const TRptTemplate& tpl, TReportData& data, const ITextMetrics& metrics) {
    return Engine(tpl, data, metrics).Run();
}

}  // namespace ftf
