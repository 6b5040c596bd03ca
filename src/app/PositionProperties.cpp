/*
 * Keeps the position dialog's state apart from its widgets: a text and an enabled flag for each
 * size field, the figure, the product type, and the number, name and quantity texts. SetText hands
 * each edit to WidthChanged, SplitChanged or RadiusChanged, which rewrite the coupled fields
 * through Put. SetFigure resets every size to the default of the product type fixed in the
 * constructor. CloseWithOk must set the accepted flag before RunPositionProperties lets ApplyTo
 * copy the model into the construction. ApplyTo rolls the construction back from a backup when
 * building fails.
 */
#include "app/PositionProperties.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "app/DialogInput.h"
#include "common/NumberFormat.h"
#include "common/Prompter.h"
#include "common/TSpecStream.h"
#include "documents/Order.h"
#include "model/Construction.h"
#include "model/Geometry.h"
#include "settings/Setup.h"

namespace ftf {

namespace {

// Indexed by figure number, so each pair of mirrored figures (1 and 2, 3 and 4, 5 and 6) shares
// one name.
const char* const kFigureNames[kFigureCount] = {
    "Комплект стандартный", "Комплект штульповый",  "Комплект штульповый",  "Комплект трапеция",
    "Комплект трапеция",    "Комплект треугольный", "Комплект треугольный", "Комплект арка",
};
const char* const kBadSize = "Размеры B и H должны быть больше нуля!";
const char* const kBadSplit = "Размеры створок X и Y должны быть больше нуля и в сумме равны размеру B!";
const char* const kBadRadius = "Радиус R не может быть меньше половины размера B!";
const char* const kBadQuantity = "Количество должно быть не меньше 1!";

bool StulpFigure(int figure) { return figure == 1 || figure == 2; }

std::string IntText(std::int32_t v) {
    // Sixteen bytes hold any int32 with its sign: "-2147483648" is eleven characters plus the
    // terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", v);
    return buf;
}

}  // namespace

const char* PositionPropModel::FigureName(int figure) {
    return figure >= 0 && figure < kFigureCount ? kFigureNames[figure] : "";
}

PositionPropModel::PositionPropModel(const TftfOrder& order, const TftfSetup* setup) {
    Quantity = "1";
    char no[16];
    // "%.3d" pads to at least three digits: an order with 4 positions gives "005", and one with
    // 1234 gives "1235".
    std::snprintf(no, sizeof no, "%.3d", order.Count() + 1);
    PosNo = no;
    Name = kFigureNames[0];
    // Only furniture group 1 selects the door. Any other group, or no setup at all, gives a
    // window.
    const std::int32_t group = setup ? setup->DefFurnSysGroup : 0;
    objectType_ = group == 1 ? 1 : 0;
    // The product type fixes the default size once; choosing another type later does not.
    defaultWidth_ = objectType_ == 1 ? 900 : 700;
    defaultHeight_ = objectType_ == 1 ? 2100 : 1400;
    // SetFigure fills every size text and enabled flag, and it also replaces Name with the
    // product-type prefix plus the figure name.
    SetFigure(0);
}

bool PositionPropModel::SetPosNo(std::string_view text) {
    if (!FitsCodePageOrWarn(text)) return false;
    PosNo = std::string(text);
    return true;
}

bool PositionPropModel::SetName(std::string_view text) {
    if (!FitsCodePageOrWarn(text)) return false;
    Name = std::string(text);
    return true;
}

void PositionPropModel::SetObjectType(int index) {
    if (index == 0 || index == 1) objectType_ = index;
}

// --- Sizes -------------------------------------------------------------------------------------------

std::int32_t PositionPropModel::Int(PositionSize field) const { return ReadRoundedInt(Text(field)); }

double PositionPropModel::Real(PositionSize field) const { return ReadReal(Text(field)); }

void PositionPropModel::Put(PositionSize field, double value) {
    // Radius and the arch's X keep one decimal, and every other field is rounded to a whole
    // number. For example, 350.5 becomes "350.5" for the arch's X but "350" for a stulp X, because
    // nearbyint rounds ties to even in the default mode.
    const bool real = field == PositionSize::Radius || (field == PositionSize::X && figure_ == kArchFigure);
    TextRef(field) = real ? FormatFixed(static_cast<long double>(value), 1)
                          : IntText(static_cast<std::int32_t>(std::nearbyint(value)));
}

void PositionPropModel::WidthChanged() {
    const std::int32_t b = Int(PositionSize::Width);
    if (figure_ == kArchFigure) {
        Put(PositionSize::Radius, b / 2.0);
        RadiusChanged();
    } else if (StulpFigure(figure_)) {
        // Integer halving leaves the odd millimetre to Y: B = 701 gives X = 350, and SplitChanged
        // then makes Y = 351.
        Put(PositionSize::X, b / 2);
        SplitChanged(PositionSize::X);
    }
}

void PositionPropModel::SplitChanged(PositionSize field) {
    const std::int32_t b = Int(PositionSize::Width);
    if (figure_ == kArchFigure) {
        const double x = Real(PositionSize::X);
        // The radius is derived from the rise only up to a half circle. The recursive call sees X
        // equal to B/2, which one decimal holds exactly, so it takes this branch and stops.
        if (x <= b / 2.0) {
            Put(PositionSize::Radius, static_cast<double>(ArcRadius(x, b)));
        } else {
            // A rise above half the width is no arc: it becomes the half circle.
            Put(PositionSize::X, b / 2.0);
            SplitChanged(PositionSize::X);
        }
    } else if (StulpFigure(figure_)) {
        // The partner size follows only when the typed size is below B. For example, with B =
        // 1000, X = 400 makes Y = 600, but X = 1200 leaves Y unchanged, and CloseWithOk then
        // refuses the sum.
        if (field == PositionSize::X && Int(PositionSize::X) < b) Put(PositionSize::Y, b - Int(PositionSize::X));
        if (field == PositionSize::Y && Int(PositionSize::Y) < b) Put(PositionSize::X, b - Int(PositionSize::Y));
    }
}

void PositionPropModel::RadiusChanged() {
    if (figure_ == kArchFigure)
        Put(PositionSize::X, static_cast<double>(ArcRise(Real(PositionSize::Radius), Int(PositionSize::Width))));
}

// The radius is raised only on leaving the field, not on each keystroke, so a half-typed value
// such as "3" is not bumped while typing. For example, B = 700 and R = 300 become R = 350.0, and X
// is recomputed.
void PositionPropModel::LeaveRadius() {
    if (figure_ != kArchFigure) return;
    const double half = Int(PositionSize::Width) / 2.0;
    if (Real(PositionSize::Radius) < half) {
        Put(PositionSize::Radius, half);
        RadiusChanged();
    }
}

void PositionPropModel::SetText(PositionSize field, std::string_view text) {
    // Edits of disabled fields are dropped, and Height has no coupled size.
    if (!Enabled(field)) return;
    TextRef(field) = std::string(text);
    switch (field) {
    case PositionSize::Width: WidthChanged(); break;
    case PositionSize::Height: break;
    case PositionSize::X:
    case PositionSize::Y: SplitChanged(field); break;
    case PositionSize::Radius: RadiusChanged(); break;
    }
}

void PositionPropModel::SetFigure(int figure) {
    if (figure < 0 || figure >= kFigureCount) return;
    figure_ = figure;
    // Every change of figure starts again from the default size.
    Put(PositionSize::Width, defaultWidth_);
    // WidthChanged runs before the figure-specific values are assigned, so for stulp and arch
    // figures those values overwrite what it derived.
    WidthChanged();
    Put(PositionSize::Height, defaultHeight_);
    const std::int32_t b = defaultWidth_, h = defaultHeight_;
    auto enable = [this](bool x, bool y, bool r) {
        enabled_[static_cast<int>(PositionSize::Height)] = true;
        enabled_[static_cast<int>(PositionSize::X)] = x;
        enabled_[static_cast<int>(PositionSize::Y)] = y;
        enabled_[static_cast<int>(PositionSize::Radius)] = r;
    };
    // X, Y and R in this order, each one followed by its coupling rule.
    auto assign = [this](double x, double y, double r) {
        Put(PositionSize::X, x);
        SplitChanged(PositionSize::X);
        Put(PositionSize::Y, y);
        SplitChanged(PositionSize::Y);
        Put(PositionSize::Radius, r);
        RadiusChanged();
    };
    switch (figure) {
    case 1:
    case 2:
        enable(true, true, false);
        // With a window's default B = 700, X and Y both become 350. The second SplitChanged leaves
        // them as they are because they already sum to B.
        assign(b / 2, b - b / 2, 0);
        break;
    case 3:
    case 4:
        enable(true, false, false);
        // A trapezoid starts with X at half the default height, for example 700 for a window, and
        // X is its only enabled size.
        assign(h / 2, 0, 0);
        break;
    // Putting X = 0 first derives R from a zero rise, and the final R = B/2 then replaces it and
    // sets X.
    case kArchFigure:
        enable(true, false, true);
        assign(0, 0, b / 2.0);  // R sets X: the arch starts as a half circle
        break;
    default:
        // Standard and triangle figures (0, 5, 6) have every size field except B and H disabled
        // and zeroed.
        enable(false, false, false);
        assign(0, 0, 0);
        break;
    }
    // Every change of figure overwrites a name the user typed.
    Name = std::string(objectType_ == 1 ? "Дверь с порогом: " : "Окно: ") + kFigureNames[figure];
}

// --- Closing -----------------------------------------------------------------------------------------

bool PositionPropModel::CloseWithOk() {
    // Each press starts from not accepted, so a refused second press withdraws an earlier
    // acceptance.
    accepted_ = false;
    const std::int32_t b = Int(PositionSize::Width), h = Int(PositionSize::Height);
    const char* refusal = nullptr;
    if (b <= 0 || h <= 0) {
        refusal = kBadSize;
    } else if (StulpFigure(figure_)) {
        const std::int32_t x = Int(PositionSize::X), y = Int(PositionSize::Y);
        // The sum is taken in 64 bits so that two large typed int32 widths cannot overflow before
        // the comparison.
        if (x <= 0 || y <= 0 || static_cast<std::int64_t>(x) + y != b) refusal = kBadSplit;
    } else if (figure_ == kArchFigure && Real(PositionSize::Radius) < b / 2.0) {
        refusal = kBadRadius;
    }
    // Only the first failing check is reported, and the quantity is checked last.
    if (!refusal && ReadRoundedInt(Quantity) < 1) refusal = kBadQuantity;
    if (refusal) {
        ShowWarning(refusal);
        return false;
    }
    accepted_ = true;
    return true;
}

bool PositionPropModel::ApplyTo(const TftfOrder& order, TftfConstruction& position) const {
    TSpecStream backup;
    try {
        // The backup is taken before any field is touched, so a failed backup leaves the position
        // unchanged.
        position.SaveBackup(backup);
    } catch (const std::exception& e) {
        ShowError(e.what());
        return false;
    }
    try {
        position.PosNo = PosNo;
        position.PosName = Name;
        position.Quantity = ReadRoundedInt(Quantity);
        TFigure f;
        f.B = static_cast<float>(Int(PositionSize::Width));
        f.H = static_cast<float>(Int(PositionSize::Height));
        f.Figure = figure_;
        // X and Y pass as whole millimetres through Int even for the arch, and R feeds both radii.
        f.X = static_cast<float>(Int(PositionSize::X));
        f.Y = static_cast<float>(Int(PositionSize::Y));
        f.R = f.R2 = static_cast<float>(Real(PositionSize::Radius));
        position.Arrangement = TftfConstruction::ArrangementOfFigure(figure_);
        position.ObjectType = static_cast<std::uint8_t>(objectType_);
        position.ProfSys = order.ProfSys;
        position.FurnSys = order.FurnSys;
        position.Color = order.FurnColor;
        position.FalzType = order.FalzType;
        position.StulpType = order.StulpType;
        position.OpenType = order.OpenType;
        position.BuildContours(f, order.Dornmass);
        return true;
    } catch (const std::exception& e) {
        // Restoring is attempted first so that the error message is shown with the position back
        // in its earlier state.
        try {
            position.RestoreBackup(backup);
        } catch (const std::exception&) {
            // The position is a new one that the order window drops after a failure anyway.
        }
        ShowError(e.what());
        return false;
    }
}

bool RunPositionProperties(const TftfOrder& order, TftfConstruction& position, const TftfSetup* setup,
                           const PositionPropDialog& dialog) {
    if (!dialog) return false;
    PositionPropModel model(order, setup);
    // A dialog returning true is not enough: CloseWithOk must also have accepted the model.
    if (!dialog(model) || !model.Accepted()) return false;
    return model.ApplyTo(order, position);
}

}  // namespace ftf
