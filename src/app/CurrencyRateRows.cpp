/*
 * Keeps a dialog's editable copy of currency rates, with their catalogue names in the parallel
 * names_ vector. NameRates rebuilds names_ whenever rates_ is replaced, keeping the two vectors
 * the same length. The combo index is looked up from the currency the dialog opened with, both at
 * construction and after SetCurrentRates reloads the rates.
 */
#include "app/CurrencyRateRows.h"

#include "app/SelectionProperties.h"
#include "catalogue/Lookups.h"
#include "common/NumberFormat.h"

namespace ftf {

CurrencyRateRows::CurrencyRateRows(TDM& dm, const TftfCurrencyList& rates, std::int32_t currencyId)
    : dm_(dm), rates_(rates), openingCurrencyId_(currencyId) {
    NameRates();
    currencyIndex_ = FindCurrencyIndex(&rates_, openingCurrencyId_);
}

void CurrencyRateRows::NameRates() {
    names_.clear();
    for (const TftfCurrencyItem& r : rates_) names_.push_back(GetCurrencyName(dm_, r.CurrencyCode));
}

std::string CurrencyRateRows::RateText(int row) const {
    return FormatFixed(static_cast<long double>(Rate(row).Rate), 4);
}

bool CurrencyRateRows::SetRateText(int row, std::string_view text) {
    if (row < 0 || row >= Count()) return false;
    const std::optional<double> v = ParseLimitedReal(text, 8, 4);
    // The check is made on the float that will be stored, so a value that becomes 0 or less as a
    // float is refused too.
    if (!v || static_cast<float>(*v) <= 0) return false;
    rates_[static_cast<std::size_t>(row)].Rate = static_cast<float>(*v);
    return true;
}

void CurrencyRateRows::SetCurrencyIndex(int index) {
    if (index >= 0 && index < Count()) currencyIndex_ = index;
}

// Checking the range as well as -1 keeps a stale index from reading past rates_.
std::int32_t CurrencyRateRows::ChosenCurrency(std::int32_t unchosen) const {
    return currencyIndex_ >= 0 && currencyIndex_ < Count() ? rates_[static_cast<std::size_t>(currencyIndex_)].CurrencyCode
                                                           : unchosen;
}

void CurrencyRateRows::SetCurrentRates() {
    TftfCurrencyList fresh;
    LoadCurrencyRates(dm_, &fresh);
    // Names and index are recomputed because the fresh list may differ in length and order.
    rates_ = std::move(fresh);
    NameRates();
    currencyIndex_ = FindCurrencyIndex(&rates_, openingCurrencyId_);
}

}  // namespace ftf
