#pragma once
// The position properties dialog ("Новая позиция") without its widgets: number, quantity, name,
// product type, and the outline of a new position (one of eight figures with its sizes B, H, X,
// Y and the arch radius R), the coupling of the sizes, the check on OK and the building of the
// position's sashes. The widget shows each field's text and enabled state, hands every edit back
// and redraws the other fields afterwards, since one size may change others.
//
// Sizes are millimetres. A field's text is kept as typed; whole-number fields read it rounded
// (ties to even), an empty text as 0. X of the arch and R are reals shown with one decimal.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ftf {

class TftfConstruction;
class TftfOrder;
class TftfSetup;

/// The outline's size fields: "Размер B", "Размер H", "Размер X", "Размер Y", "Радиус R".
enum class PositionSize { Width, Height, X, Y, Radius };

/// The figures: 0 standard, 1 and 2 stulp (two sashes), 3 and 4 trapezoid, 5 and 6 triangle, 7 arch.
inline constexpr int kFigureCount = 8;
inline constexpr int kArchFigure = 7;

/// The entries of "Тип изделия".
inline constexpr const char* kObjectTypes[] = {"Окно", "Дверь с порогом"};

class PositionPropModel {
public:
    /// The dialog's start: quantity 1, the number the position would have at the end of the
    /// order ("%.3d"), the product type of the settings (a window without them), its default
    /// size (window 700 × 1400, door 900 × 2100), figure 0.
    PositionPropModel(const TftfOrder& order, const TftfSetup* setup);

    // --- Number, quantity, name, type ----------------------------------------------------------
    std::string PosNo;     ///< "Позиция №"
    std::string Quantity;  ///< "Кол-во, комп.", as typed
    std::string Name;      ///< "Наименование"
    /// The number or name as typed: refused with a warning when Windows-1251 cannot hold it.
    bool SetPosNo(std::string_view text);
    bool SetName(std::string_view text);
    int ObjectType() const { return objectType_; }
    /// "Тип изделия": an index out of range changes nothing. The default size stays as fixed at
    /// the start.
    void SetObjectType(int index);

    // --- The outline -----------------------------------------------------------------------------
    int Figure() const { return figure_; }
    /// "Тип": the figure's picture, the default size, the sizes and enabled fields of the
    /// figure, and the name of the product type and figure. Out of range changes nothing.
    void SetFigure(int figure);
    const std::string& Text(PositionSize field) const { return texts_[static_cast<int>(field)]; }
    bool Enabled(PositionSize field) const { return enabled_[static_cast<int>(field)]; }
    /// A size typed into its field; the coupled sizes follow (the width sets X and Y of the
    /// stulp figures and the arch, X and Y split the width between the sashes, X and R of the
    /// arch follow each other). A disabled field changes nothing.
    void SetText(PositionSize field, std::string_view text);
    /// Leaving "Радиус R": a radius below half the width is raised to it (then X follows).
    void LeaveRadius();
    /// The name suffix of a figure ("Комплект стандартный" ...).
    static const char* FigureName(int figure);

    // --- Closing -----------------------------------------------------------------------------------
    /// OK pressed: refused with a message while the width or height is not positive, the two
    /// sashes' widths X and Y are not positive or do not add up to B, the arch radius is below
    /// half the width, or the quantity is below 1. Otherwise Accepted() is true.
    bool CloseWithOk();
    bool Accepted() const { return accepted_; }

    /// Writes the fields into the new position, gives it the order's technical values and
    /// builds its sashes. A failure restores the position as it was, is shown, and gives false.
    bool ApplyTo(const TftfOrder& order, TftfConstruction& position) const;

private:
    std::string& TextRef(PositionSize field) { return texts_[static_cast<int>(field)]; }
    std::int32_t Int(PositionSize field) const;
    double Real(PositionSize field) const;
    void Put(PositionSize field, double value);
    void WidthChanged();
    void SplitChanged(PositionSize field);
    void RadiusChanged();

    int objectType_ = 0;
    int figure_ = 0;
    std::int32_t defaultWidth_ = 700;
    std::int32_t defaultHeight_ = 1400;
    std::string texts_[5];
    bool enabled_[5] = {true, true, false, false, false};
    bool accepted_ = false;
};

/// Runs the dialog (the front end's part) on the model; true when it closed with an accepted OK.
using PositionPropDialog = std::function<bool(PositionPropModel&)>;

/// RunPositionDialog: the dialog on a new position of the order; true when it was confirmed and
/// the position built. False on Cancel, without a dialog, or when building failed (shown; the
/// position is then as it was).
bool RunPositionProperties(const TftfOrder& order, TftfConstruction& position, const TftfSetup* setup,
                           const PositionPropDialog& dialog);

}  // namespace ftf
