#pragma once
// The currency-rates dialog without widgets: the catalogue's currencies with their names and
// rates, edited in a copy. OK writes the changed rows in one transaction (all or none) and, when
// the day's rates are asked for at start, records today as the day they were confirmed; Cancel
// writes nothing, also not the edit that is still pending in the grid.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Table.h"
#include "common/Dates.h"

namespace ftf {

class TDM;

/// "Курсы валют на dd.mm.yyyy": the menu item's and the dialog's caption.
std::string CurrencyRatesCaption(OleDate day);

inline constexpr const char* kMsgRateNotPositive = "Курс валюты должен быть больше нуля!";
/// Followed by the text in «».
inline constexpr const char* kMsgRateNotNumber = "Неверное значение курса: ";
inline constexpr const char* kMsgCurrencyNameLength = "Название валюты не длиннее 5 знаков!";
/// Followed by "(error)".
inline constexpr const char* kMsgRatesNotSaved = "Ошибка записи курсов валют!\r\n";

class CurrencyRatesModel {
public:
    /// The rows of the catalogue's currency table in the order of its identifiers, read through
    /// the model's own dataset over the shared table (opened first when it is closed; a table
    /// that cannot open is reported and gives no rows). `dm` must outlive the model.
    explicit CurrencyRatesModel(TDM& dm);

    int Count() const { return static_cast<int>(rows_.size()); }
    std::int64_t Id(int row) const { return rows_.at(Index(row)).id; }
    /// "Валюта".
    const std::string& Name(int row) const { return rows_.at(Index(row)).name; }
    /// "Курс", four decimals.
    std::string RateText(int row) const;
    double Rate(int row) const { return rows_.at(Index(row)).rate; }

    /// Cell edits. The empty result accepts the text; otherwise it is the message to show and
    /// the cell keeps its value. A name has at most the field's 5 characters, all of them
    /// writable in Windows-1251; a rate is a number greater than 0 (8 digits before the
    /// separator, "," or ".", and 4 after it at most).
    std::string SetName(int row, std::string_view text);
    std::string SetRateText(int row, std::string_view text);

    /// Something differs from the table.
    bool Changed() const;
    /// OK: the changed rows are written in one transaction; when that fails the message is
    /// shown, nothing is written and the result is false (the dialog stays open). With the
    /// settings' AutoLoadCurrency on, `today` is then written into the currency date file.
    bool Ok(OleDate today);

private:
    struct Row {
        std::int64_t id = 0;
        std::string name;
        double rate = 0;
        bool operator==(const Row&) const = default;
    };
    std::size_t Index(int row) const { return static_cast<std::size_t>(row); }
    void Write();

    Table table_;
    std::vector<Row> rows_;
    std::vector<Row> stored_;
};

}  // namespace ftf
