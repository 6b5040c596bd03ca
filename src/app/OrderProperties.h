#pragma once
// The order's properties dialog ("Заказ") without its widgets: the requisites, the technical
// defaults chosen from the catalogue, the currency with its rate list, VAT and the notes; the
// input rules of each field, the lists each lookup offers (narrowed to what fits the chosen
// fittings system), the check on OK and what OK writes into the order and into the settings'
// defaults. The widget fills its controls from the model, hands every edit back, and asks
// CloseWithOk() when OK is pressed.
//
// Everything works on copies: the order and the settings change only when OK is accepted.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CurrencyRateRows.h"
#include "common/Dates.h"

namespace ftf {

class TDM;
class TftfOrder;
class TftfSetup;

/// The message for a VAT rate the field refused.
inline constexpr const char* kNDSTaxRefused = "Ставка НДС должна быть числом от 0 до 100 (не более 2 знаков после запятой)!";

/// The typed requisites of the page "Реквизиты".
enum class OrderText { OrderNo, AltOrderNo, Customer, ObjectName, Address, Phones, Remark };

/// The catalogue lookups of the page "Тех. данные".
enum class OrderLookup {
    ProfSys,         ///< "Система отв. планок": SysProf SchlSysID / Name
    InnerProfColor,  ///< "Цвет профиля (изнутри)": COLORSET Color / Name
    OuterProfColor,  ///< "Цвет профиля (снаружи)"
    FurnSys,         ///< "Фурнитура": SysList ID / Name, systems in use
    FurnColor,       ///< "Цвет декор. накладок": SysColor ID / ColorName of the fittings system
    Handle,          ///< "Ручка": FrnComp ID / Name, handles of the fittings system's group
    FalzType,        ///< "Параметры фальца: ": ParamList 100..199
    Dornmass,        ///< "Дорнмасс: ": 200..299
    StulpType,       ///< "Тип штульпа: ": 300..399
    OpenType,        ///< "Тип створки: ": 400..499
    Material,        ///< "Материал": Material ID / Name
};

/// One entry of a lookup: the key it stores (integers as decimal text) and the name it shows.
struct LookupEntry {
    std::string key;
    std::string name;
    bool operator==(const LookupEntry&) const = default;
};

class OrderPropModel {
public:
    /// Fills the fields from the order; OpeningNo and the opening currency are the order's now.
    OrderPropModel(TDM& dm, const TftfOrder& order);

    // --- Page "Реквизиты" --------------------------------------------------------------------
    /// The typed text of a field as the edit shows it (not trimmed).
    const std::string& Text(OrderText field) const;
    /// Characters a field holds: the register's column for the number, customer, object,
    /// address and telephone, 15 for "Метка", 30 for "Служебный №".
    static int MaxLength(OrderText field);
    /// The user typed `text`: refused with a warning when Windows-1251 cannot hold one of its
    /// characters, cut to MaxLength otherwise. False when refused (the field keeps its text).
    bool SetText(OrderText field, std::string_view text);
    OleDate RegDate = 0;     ///< "От"
    bool RegDateSet = true;  ///< the check box of "От"
    /// "Номер последнего заказа: " and the last order number file's number, "???" without one.
    static std::string LastNumberMessage();

    // --- Page "Тех. данные" ------------------------------------------------------------------
    /// The key the lookup holds (integers as decimal text; "" for none).
    std::string Key(OrderLookup lookup) const;
    /// Choosing an entry (any key is taken as it is; an integer lookup takes the text's number
    /// and refuses a text that is none).
    bool SetKey(OrderLookup lookup, std::string_view key);
    /// The name the closed lookup shows for its key ("" for a key the catalogue does not know).
    std::string KeyName(OrderLookup lookup) const;
    /// The entries the lookup offers when it drops down, narrowed by the chosen fittings system
    /// where its table depends on it (ProfSys, FurnColor, Handle), in table order.
    std::vector<LookupEntry> Choices(OrderLookup lookup) const;

    // --- Page "Валюта" -----------------------------------------------------------------------
    CurrencyRateRows& Rates() { return rates_; }
    const CurrencyRateRows& Rates() const { return rates_; }
    float NDSTax = 0;  ///< "Ставка НДС, %"
    /// The typed VAT rate: 0 to 100 with at most 2 decimals. False (nothing changes) otherwise.
    bool SetNDSTaxText(std::string_view text);
    std::string NDSTaxText() const;

    // --- Page "Примечания" -------------------------------------------------------------------
    std::vector<std::string> Notes;
    /// The memo's lines as typed: refused with a warning when Windows-1251 cannot hold them.
    bool SetNotes(std::vector<std::string> lines);
    void ClearNotes() { Notes.clear(); }

    // --- Closing -----------------------------------------------------------------------------
    /// OK pressed. The number is trimmed first; an empty one is refused with "Не указан номер
    /// заказа!", a number other than the one the order had at opening that the register holds
    /// (letter case ignored) with "Заказ с номером %s был зарегистрирован %s!\r\nУкажите другой
    /// номер заказа.", and any number when the register cannot be read (the data module has
    /// said why). Otherwise the dialog may close and Accepted() is true.
    bool CloseWithOk();
    bool Accepted() const { return accepted_; }

    /// Writes the fields into the order (texts trimmed; the rows' rates in row order; the chosen
    /// currency, unchanged when none is chosen) and returns whether prices are affected: the VAT
    /// rate, the currency or any rate changed. With `setup`, the settings' defaults for new
    /// orders take the order's values.
    bool ApplyTo(TftfOrder& order, TftfSetup* setup) const;

private:
    std::string& TextRef(OrderText field);
    std::int32_t* IntField(OrderLookup lookup);
    const std::int32_t* IntField(OrderLookup lookup) const;
    std::string* TextField(OrderLookup lookup);
    const std::string* TextField(OrderLookup lookup) const;

    TDM& dm_;
    std::string texts_[7];
    std::string profSys_, innerProfColor_, outerProfColor_, furnSys_, furnColor_, handle_;
    std::int32_t falzType_ = 0, dornmass_ = 0, stulpType_ = 0, openType_ = 0, material_ = 0;
    CurrencyRateRows rates_;
    std::string openingNo_;
    bool accepted_ = false;
};

/// Runs the dialog (the front end's part) on a model of the order; true when it closed with an
/// accepted OK.
using OrderPropDialog = std::function<bool(OrderPropModel&)>;

/// RunOrderDialog: the dialog on the order; on an accepted OK the order receives the model's
/// fields and the settings their defaults, and `pricesChanged` tells whether prices are
/// affected. False (nothing changed) on Cancel or without a dialog.
bool RunOrderProperties(TDM& dm, TftfOrder& order, TftfSetup* setup, const OrderPropDialog& dialog,
                        bool& pricesChanged);

}  // namespace ftf
