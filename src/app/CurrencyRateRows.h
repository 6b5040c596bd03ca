#pragma once
// The rate list of a requisites dialog ("Курсы валют" with the combo "Валюта"), without widgets:
// copies of the document's rates named from the catalogue, the in-place rate editor's rule,
// "Установить текущий курс", and the currency chosen among the rows. The document takes the
// rows over only when its dialog is confirmed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/CurrencyItem.h"

namespace ftf {

class TDM;

/// The message for a rate the editor refused.
inline constexpr const char* kRateRefused =
    "Курс валюты должен быть больше 0: не более 8 цифр до запятой и 4 после!";

class CurrencyRateRows {
public:
    /// Copies of `rates`; the combo selects `currencyId` (none when it has no row).
    CurrencyRateRows(TDM& dm, const TftfCurrencyList& rates, std::int32_t currencyId);

    int Count() const { return static_cast<int>(rates_.size()); }
    const TftfCurrencyList& Rates() const { return rates_; }
    const TftfCurrencyItem& Rate(int row) const { return rates_.at(static_cast<std::size_t>(row)); }
    /// The row's first column and combo entry: the currency's catalogue name ("" when unknown).
    const std::string& Name(int row) const { return names_.at(static_cast<std::size_t>(row)); }
    /// The row's second column: the rate, "%.4f".
    std::string RateText(int row) const;
    /// The in-place editor's value stored into the row: at most 8 integer digits and 4 decimals,
    /// greater than 0 (prices are divided by the working currency's rate). False (the row keeps
    /// its rate) for any other text or a row out of range.
    bool SetRateText(int row, std::string_view text);

    /// The combo's entry (a row); -1 when the document's currency has no row.
    int CurrencyIndex() const { return currencyIndex_; }
    /// Choosing an entry; an index out of range changes nothing.
    void SetCurrencyIndex(int index);
    /// The chosen row's currency; `unchosen` while no row is chosen, so that a currency missing
    /// from the list is kept rather than lost.
    std::int32_t ChosenCurrency(std::int32_t unchosen) const;

    /// "Установить текущий курс": the rows become the catalogue's current rates and the combo
    /// selects the currency the document had when the dialog opened (none when it is missing).
    void SetCurrentRates();

private:
    void NameRates();

    TDM& dm_;
    TftfCurrencyList rates_;
    std::vector<std::string> names_;
    int currencyIndex_ = -1;
    std::int32_t openingCurrencyId_ = 0;
};

}  // namespace ftf
