#pragma once
// The fittings set dialog ("Фурнитура") without its widgets: the position's fittings fields, the
// choices of both sashes, the drop-down lists, the property rows, the preview of the sketch on a
// working copy, the specification page and what OK writes into the position.
//
// The lists are read through the model's own datasets over the shared catalogue rows, so no
// shared dataset ever carries one of the dialog's filters. Chosen property values are kept as
// their catalogue IDs from the moment they are shown until they are written back.
//
// The position is only changed by EnterSpecification, CloseWithOk and the specification page's
// edits; Cancel puts it back as it was when the dialog opened.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/Table.h"
#include "common/TSpecStream.h"
#include "model/FurnComp.h"

namespace ftf {

class TDM;
class TftfConstruction;
class TftfFlugel;
class TftfOrder;
class TftfSetup;

/// One entry of a drop-down: the stored code and the text shown.
struct TFurnChoice {
    std::string Code;
    std::string Name;
    bool operator==(const TFurnChoice&) const = default;
};

/// The seven complect slots of a sash, in part order.
enum TFurnPart : int { kPartMain = 0, kPartHandle, kPartHinge, kPartLock, kPartCylinder, kPartDrive, kPartLatch };
inline constexpr int kFurnPartCount = 7;

/// Captions of the property groups of the seven parts.
inline constexpr const char* kFurnPartCaptions[kFurnPartCount] = {
    "Свойства комплекта", "Свойства ручки",    "Свойства петель",     "Свойства замка",
    "Свойства цилиндра",  "Свойства доводчика", "Свойства шпингалетов"};

/// One property row: a property of a part's complect with its pick list of values.
struct TFurnPropRow {
    int Part = 0;
    std::string Caption;                    ///< GroupName
    std::vector<std::int32_t> ValueIds;     ///< SysProp IDs, in the order offered
    std::vector<std::string> ValueNames;    ///< ValueName of each
    int Selected = -1;                      ///< index into the values; −1 none
};

/// One line of the specification page's list; a blank line separates the two sashes.
struct TFurnSpecRow {
    bool Blank = false;
    int Sash = 0;        ///< 1 left, 2 right
    int Item = -1;       ///< index in that sash's items
    std::string No, Article1, Article2, Length, SideNo, Count, Name, Price, Cost, Complect, Comment;
};

/// The values of the item editor ("Изменить").
struct TFurnItemValues {
    std::string ArticleId;
    std::int32_t Count = 1;
    float Length = 0;
    std::string Comment;
    std::int32_t SideNo = 0;
};

class SetFurnModel {
public:
    /// Opens on the position (steps of opening: number, quantity, working copy, current sash,
    /// groups, fields from the current sash's set or the defaults of the order and settings,
    /// both buffers, property rows). `order` and `setup` may be nullptr (then 0 and empty
    /// defaults). Raises FtfError "Указатель на текущий объект = nil!" without a position.
    SetFurnModel(TDM& dm, TftfConstruction* position, const TftfOrder* order, TftfSetup* setup);
    ~SetFurnModel();
    SetFurnModel(const SetFurnModel&) = delete;
    SetFurnModel& operator=(const SetFurnModel&) = delete;

    // --- Fields of the first page ----------------------------------------------------------
    std::string PosNo;
    std::int32_t Quantity = 1;
    std::string FurnSys, ProfSys, Color;
    std::int32_t FalzType = 0, StulpType = 0, OpenType = 0;
    std::string ProfileWidthText, ProfileThicknessText;  ///< as typed; "%g" of the values

    bool IsDoor() const { return door_; }
    bool TwoSashes() const;
    /// Radio buttons, stulp type and shoot bolts are enabled for a stulp pair only.
    bool SashChoiceEnabled() const { return TwoSashes(); }
    std::string LeftCaption() const;   ///< "Левая створка", " (Главная)" for arrangement 0
    std::string RightCaption() const;  ///< "Правая створка", " (Главная)" for arrangement 1
    std::int32_t SystemGroup() const { return systemGroup_; }
    std::int32_t Family() const { return systemGroup_ / 100 * 100; }

    int CurrentSash() const { return current_; }  ///< 1 left, 2 right
    /// Stores the controls into the buffer of the sash left, loads the other one's.
    void SwitchSash(int sash);
    /// The current sash's choices (the controls).
    TSashBuffer& Current() { return buffers_[current_ - 1]; }
    const TSashBuffer& Buffer(int sash) const { return buffers_[sash - 1]; }
    /// "%d x %d": the current sash's rebate width and height.
    std::string SizeLabel() const;

    // --- Drop-down lists -----------------------------------------------------------------
    std::vector<TFurnChoice> FurnSysList();
    std::vector<TFurnChoice> ProfSysList();  ///< empty while no system is chosen
    std::vector<TFurnChoice> ColorList();
    std::vector<TFurnChoice> FalzList();
    std::vector<TFurnChoice> StulpList();
    std::vector<TFurnChoice> DornList();
    std::vector<TFurnChoice> OpenList();
    /// The complects offered for a part on the current sash (main complects also fit its shape).
    std::vector<TFurnChoice> ComplectList(int part);
    /// The filter the list of a part is read with, for the current sash and handle.
    std::string ComplectFilter(int part) const;

    // --- Changes --------------------------------------------------------------------------
    /// A new fittings system: group and family anew, the strike-plate system emptied.
    void SetFurnSys(const std::string& code);
    /// A complect chosen (or emptied with ""): the part's property rows anew (all seven with
    /// their defaults for the main complect), a new handle empties the lock, then the preview.
    void SetComplect(int part, const std::string& code);
    const std::string& Complect(int part) const;
    /// Enabled only when the settings allow it.
    bool UserHeightEnabled() const;
    /// Checked: the height becomes the current sash's rebate height div 2; unchecked: 0.
    void SetUserHeight(bool on);
    void SetHandleHeight(std::int32_t mm);

    // --- Property rows of the current sash -------------------------------------------------
    const std::vector<TFurnPropRow>& PropRows() const { return rows_; }
    /// Chooses a value of a row (an index out of range changes nothing).
    void SelectPropValue(int row, int value);
    /// The rows read back as "part=ID" entries.
    std::vector<std::string> RowsToProperties() const;

    // --- Additional complects of the current sash -----------------------------------------
    /// "%d." and the name, or the unknown-complect line.
    std::vector<std::string> ExtraLines();
    void AddExtra(const std::string& id);
    /// Removes an entry; the result is the entry to select next (−1 when the list is empty).
    int RemoveExtra(int index);
    bool ExtraHintVisible() const { return !buffers_[current_ - 1].ExtraComplects.empty(); }

    // --- Sketch ---------------------------------------------------------------------------
    /// The working copy the sketch shows.
    const TftfConstruction& WorkingCopy() const { return *working_; }
    /// The working copy recalculated from the current choices; on an error it is restored, the
    /// message is shown and false is returned.
    bool RefreshPreview();

    // --- Specification page -----------------------------------------------------------------
    /// Applies the dialog to the position as OK does without closing. False (shown; the first
    /// page is to be shown again) when a check or the calculation fails.
    bool EnterSpecification();
    std::vector<TFurnSpecRow> SpecRows() const;
    std::string SpecTotal() const;  ///< "%.4f" of every cost
    /// "Добавить": to the sash of the selected list row (the left one without a row); an item of
    /// that sash with the same article, no complect, the same length, note and side grows.
    void AddSpecItem(int listRow, const TFurnItemValues& values);
    /// The editor's values of a list row; nullopt for a blank row or none.
    bool SpecItemValues(int listRow, TFurnItemValues& values) const;
    void EditSpecItem(int listRow, const TFurnItemValues& values);
    void DeleteSpecItem(int listRow);
    bool NoRecalc = false;  ///< "Не пересчитывать комплект"

    // --- Closing ----------------------------------------------------------------------------
    /// OK: the checks, then the position applied and calculated; false (the message shown, the
    /// position as before) keeps the dialog open. Writes the profile defaults into the settings.
    bool CloseWithOk();
    /// Cancel: the position as it was when the dialog opened.
    void Cancel();

private:
    void LoadBuffer(TftfFlugel& sash, TSashBuffer& buffer);
    void StoreControls();
    TftfFlugel& Sash(int n) const;
    std::vector<TFurnChoice> ReadList(Table& table, const std::string& filter, const char* codeField,
                                      const char* nameField, const std::function<bool(Table&)>& accept = {});
    std::int32_t PropKeyOf(const std::string& complect);
    void BuildRows(int onlyPart, bool defaults);
    bool CheckMainComplects();
    bool ApplyToPosition();
    float ParseReal(const std::string& text, float fallback) const;

    TDM& dm_;
    TftfConstruction* position_;
    const TftfOrder* order_;
    TftfSetup* setup_;
    std::unique_ptr<TftfConstruction> working_;
    TSpecStream opening_;  // the position as it was when the dialog opened
    bool changed_ = false;
    bool door_ = false;
    std::int32_t material_ = 0;
    std::int32_t systemGroup_ = 0;
    int current_ = 1;
    TSashBuffer buffers_[2];
    std::vector<TFurnPropRow> rows_;
    // The dialog's own datasets over the shared rows.
    Table sysList_, sysProf_, sysColor_, frnComp_, paramList_;
};

/// Runs the dialog (the front end's part) on a model; true when it closed with an accepted OK.
using SetFurnDialog = std::function<bool(SetFurnModel&)>;

}  // namespace ftf
