/*
 * Loads the catalogue's currency rows into rows_ and keeps a copy in stored_ as the state last
 * read or written. The cell setters check the text and change only rows_. Ok compares rows_ with
 * stored_ and writes the differing rows inside one WriteTransaction. After a successful write it
 * makes stored_ equal to rows_, then confirms the day's rates.
 */
#include "app/CurrencyRates.h"

#include <exception>

#include "app/SelectionProperties.h"
#include "app/Startup.h"
#include "catalogue/TableBackend.h"
#include "catalogue/Tdm.h"
#include "common/Cp1251.h"
#include "common/Error.h"
#include "common/NumberFormat.h"
#include "common/Prompter.h"
#include "settings/Setup.h"

namespace ftf {

namespace {
constexpr std::size_t kNameLength = 5;  // Currency.DB's Name field
}  // namespace

std::string CurrencyRatesCaption(OleDate day) { return "Курсы валют на " + FormatShortDate(day); }

CurrencyRatesModel::CurrencyRatesModel(TDM& dm) : table_(dm.T_Currency().DataPtr(), "T_Currency") {
    // If the shared table cannot be opened, the model stays empty. Both vectors are then empty, so
    // Changed is false and Ok writes nothing.
    if (!dm.T_Currency().IsOpen() && !dm.OpenDataSet(dm.T_Currency())) return;
    table_.Open();
    for (table_.First(); !table_.Eof(); table_.Next())
        rows_.push_back({table_.AsInt("ID"), table_.AsText("Name"), table_.AsReal("Value")});
    stored_ = rows_;
}

std::string CurrencyRatesModel::RateText(int row) const { return FormatFixed(static_cast<long double>(Rate(row)), 4); }

std::string CurrencyRatesModel::SetName(int row, std::string_view text) {
    // The length is counted by CharCount, not by the byte size of the text.
    if (CharCount(text) > kNameLength) return kMsgCurrencyNameLength;
    try {
        // The conversion serves only as a test: a character outside Windows-1251 throws, and its
        // message becomes the result.
        ToCp1251(text);
    } catch (const FtfError& e) {
        return e.what();
    }
    rows_.at(Index(row)).name = std::string(text);
    return {};
}

std::string CurrencyRatesModel::SetRateText(int row, std::string_view text) {
    const std::optional<double> rate = ParseLimitedReal(text, 8, 4);
    if (!rate) return std::string(kMsgRateNotNumber) + "«" + std::string(text) + "»";
    // Written as !(x > 0), so zero, negatives and NaN are all refused.
    if (!(*rate > 0)) return kMsgRateNotPositive;
    rows_.at(Index(row)).rate = *rate;
    return {};
}

bool CurrencyRatesModel::Changed() const { return rows_ != stored_; }

void CurrencyRatesModel::Write() {
    WriteTransaction tx(table_.Data().Backend(), {&table_.Data()});
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Rows are paired with stored_ by index. This holds because rows are never added, removed
        // or reordered after construction.
        if (rows_[i] == stored_[i]) continue;
        if (!table_.Locate("ID", Value(static_cast<long long>(rows_[i].id))))
            throw FtfError("Валюта " + std::to_string(rows_[i].id) + " не найдена в справочнике");
        table_.Edit();
        table_.Set("Name", Value(rows_[i].name));
        table_.Set("Value", Value(rows_[i].rate));
        table_.Post();
    }
    // Commit is reached only when every changed row has posted; an exception skips it.
    tx.Commit();
}

bool CurrencyRatesModel::Ok(OleDate today) {
    if (Changed()) {
        try {
            Write();
        } catch (const std::exception& e) {
            // A failed Set or Post can leave the dataset in Edit, so the pending edit is cancelled
            // before the message is shown.
            if (table_.State() == TableState::Edit) table_.Cancel();
            ShowError(std::string(kMsgRatesNotSaved) + "(" + e.what() + ")");
            return false;
        }
        // stored_ is updated only after success, so after a failed OK the rows still count as
        // changed for another attempt.
        stored_ = rows_;
    }
    const TftfSetup* setup = CurrentSetup();
    // Runs whether or not anything changed, so confirming unchanged rates also records the day.
    // Without settings the flag is false.
    ConfirmCurrencyRates(setup && setup->AutoLoadCurrency, today);
    return true;
}

}  // namespace ftf
