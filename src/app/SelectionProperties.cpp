/*
 * Backs the selection's requisites dialog. SelectionPropModel copies a selection's editable fields
 * and currency rates, and the dialog edits that copy through the model's setters.
 * RunSelectionProperties writes the copy back only after the dialog returned true and the model
 * was accepted. ParseLimitedReal checks typed numbers against a field's limits on integer and
 * decimal digits.
 */
#include "app/SelectionProperties.h"

#include "catalogue/Lookups.h"
#include "common/Helpers.h"
#include "common/NumberFormat.h"
#include "common/Prompter.h"
#include "documents/Selection.h"
#include "settings/Setup.h"

namespace ftf {

namespace {
constexpr const char* kNoNumber = "Не указан номер выборки!";
constexpr int kRoundModeCount = static_cast<int>(std::size(kSelectionRoundModes));
}  // namespace

// Empty text counts as 0. Leading zeros are not counted, so with 5 integer and 2 decimal digits
// "0012,50" passes with 2 and 2, while "123456" or "1,234" is refused. A sign, a second separator
// or any other character also gives nullopt.
std::optional<double> ParseLimitedReal(std::string_view text, int intDigits, int decimals) {
    const std::string t = Trim(text);
    if (t.empty()) return 0.0;
    int before = 0, after = 0;
    bool separator = false, significant = false;
    for (char c : t) {
        if (c == ',' || c == '.') {
            if (separator) return std::nullopt;
            separator = true;
        } else if (c >= '0' && c <= '9') {
            if (separator) {
                ++after;
            } else if (c != '0' || significant) {
                // Leading zeros take no place in the field's integer digits.
                significant = true;
                ++before;
            }
        } else {
            return std::nullopt;
        }
    }
    if (before > intDigits || after > decimals) return std::nullopt;
    // A lone separator passes the digit counts, so it is refused here.
    if (t == "," || t == ".") return std::nullopt;
    return ParseReal(t);
}

SelectionPropModel::SelectionPropModel(TDM& dm, const TftfOrderSelection& selection, const TftfSetup* setup)
    : rates_(dm, selection.CurrencyRates, selection.CurrencyId) {
    if (setup) priceGroupNames_ = setup->PriceGroupNames;
    SelectionNo = selection.SelectionNo;
    SelDate = selection.SelDate;
    SelName = selection.SelName;
    PriceGroupNo = selection.PriceGroupNo;
    NDSTax = selection.NDSTax;
    RoundMode = selection.RoundMode;
    Notes = selection.Notes;
}

bool SelectionPropModel::SetNDSTaxText(std::string_view text) {
    // VAT takes up to five integer digits and two decimals. Rejected text leaves NDSTax as it was.
    const std::optional<double> v = ParseLimitedReal(text, 5, 2);
    if (!v) return false;
    NDSTax = static_cast<float>(*v);
    return true;
}

int SelectionPropModel::PriceGroupIndex() const {
    // Gives -1 when the group number has no name in the settings, which includes the case where no
    // settings were given.
    return PriceGroupNo >= 0 && PriceGroupNo < static_cast<int>(priceGroupNames_.size()) ? PriceGroupNo : -1;
}

void SelectionPropModel::SetPriceGroupIndex(int index) {
    if (index >= 0 && index < static_cast<int>(priceGroupNames_.size())) PriceGroupNo = index;
}

// Gives -1 for a stored mode beyond the known round modes.
int SelectionPropModel::RoundModeIndex() const { return RoundMode < kRoundModeCount ? RoundMode : -1; }

void SelectionPropModel::SetRoundModeIndex(int index) {
    // An index outside the known modes is ignored.
    if (index >= 0 && index < kRoundModeCount) RoundMode = static_cast<std::uint8_t>(index);
}

bool SelectionPropModel::CloseWithOk() {
    // A blank or whitespace-only number is refused with a warning and leaves the model unaccepted.
    if (Trim(SelectionNo).empty()) {
        ShowWarning(kNoNumber);
        accepted_ = false;
        return false;
    }
    accepted_ = true;
    return true;
}

void SelectionPropModel::ApplyTo(TftfOrderSelection& selection) const {
    // The number and the name are stored trimmed. The currency comes from the rates model, which
    // is given the current id.
    selection.SelectionNo = Trim(SelectionNo);
    selection.SelName = Trim(SelName);
    selection.SelDate = SelDate;
    selection.Notes = Notes;
    selection.PriceGroupNo = PriceGroupNo;
    selection.NDSTax = NDSTax;
    selection.RoundMode = RoundMode;
    selection.CurrencyRates = rates_.Rates();
    selection.CurrencyId = rates_.ChosenCurrency(selection.CurrencyId);
}

bool RunSelectionProperties(TDM& dm, TftfOrderSelection& selection, const TftfSetup* setup,
                            const SelectionPropDialog& dialog) {
    // Without a dialog, the selection is left unchanged.
    if (!dialog) return false;
    std::optional<SelectionPropModel> model;
    {
        // The model, whose rates part is built from the data module, is constructed under the busy
        // cursor.
        BusyCursor busy;
        model.emplace(dm, selection, setup);
    }
    // The selection changes only when the dialog returned true and the model was accepted.
    if (!dialog(*model) || !model->Accepted()) return false;
    model->ApplyTo(selection);
    return true;
}

}  // namespace ftf
