/*
 * Builds the fixed-width request file for either text supplier kind: header lines, a ruled table
 * with one row per export line, then a signature line. Lines are joined with CR LF, and the whole
 * text is converted to Windows-1251 only at the end. Every text passes through Checked before it
 * is placed, and every column except the name passes through Column. A value that cannot be
 * written throws FtfError before any bytes are returned.
 */
#include "export/TextRequest.h"

#include "common/Error.h"
#include "common/Helpers.h"
#include "common/NumberFormat.h"

namespace ftf {
namespace {

constexpr int kIndent = 20;
const char kSignature[] = "Заявку составил________________________";
const char kTbmTitles[] = "    Артикул                       Название                      Кол.  Ед.изм.   ";
const char kVorneTitles[] =
    "    Артикул                       Название                      Кол.  Ед.изм. Цена без скидки      Скидка"
    "       Цена со скидкой        Сумма        ";

// The text is cleaned first, so the control and code-page checks judge what will actually be
// written. `field` names the field in the error message.
std::string Checked(const std::string& text, const std::string& field) {
    std::string clean = CleanExportText(text);
    CheckNoControls(clean, field);
    CheckCp1251Field(clean, field);
    return clean;
}

// A right or left column that must not lose characters.
std::string Column(const std::string& value, int width, bool right, const std::string& column,
                   const std::string& articleId) {
    // Width is counted in characters, not bytes. A 7-character quantity fits the 7-wide column; 8
    // characters throw, naming the value, the article, the column and the width.
    if (static_cast<int>(CharCount(value)) > width)
        throw FtfError("Значение «" + value + "» артикула " + articleId + " не помещается в колонку «" + column +
                       "» (" + std::to_string(width) + " знаков)");
    return right ? PadLeft(value, width, false) : PadRight(value, width, false);
}

}  // namespace

Cp1251String BuildTextRequest(ExportKind kind, const ExportHeader& header, const std::vector<ExportLine>& lines) {
    const bool vorne = kind == ExportKind::Vorne;
    // Line width W sizes the rules, the blank line and the padding after the signature.
    const int width = vorne ? 148 : 80;
    // Money columns are written with "," whatever the process's formats are now.
    NumberFormat commaFormat = CurrentFormats();
    commaFormat.decimalSeparator = ",";
    // Held until the function returns, so every FormatFixed below writes its decimals with ","
    // while the other format settings stay as they were.
    const ScopedNumberFormat formats(commaFormat);

    const std::string indent(kIndent, ' ');
    const std::string rule(width, '-');
    std::string text;
    // Every line ends with CR LF, the last one included.
    auto line = [&](const std::string& s) { text += s + "\r\n"; };

    line(indent + "Шифр фирмы " + Checked(header.firmId, "Шифр фирмы"));
    line(indent + "Фирма " + Checked(header.firmName, "Наименование фирмы"));
    line(indent + "Заявка № " + std::to_string(header.number));
    line(indent + "Название " + Checked(header.name, "Наименование заявки"));
    line(indent + "Дата заявки " + FormatDatePattern("dd.mm.yyyy", header.date));
    line(rule);
    line(vorne ? kVorneTitles : kTbmTitles);
    line(rule);
    for (const ExportLine& l : lines) {
        const std::string& id = l.articleId;
        const std::string article = Checked(l.article, "Артикул " + id);
        const std::string name = Checked(l.name, "Наименование " + id);
        const std::string unit = Checked(l.unit, "Ед.изм. " + id);
        // The name alone goes to PadRight directly, so it is not checked against its width here.
        std::string item = Column(article, 16, false, "Артикул", id) + PadRight(name, 45, false) +
                           Column(SentQuantityText(l.quantity, id), 7, true, "Кол.", id) +
                           Column(unit, 9, true, "Ед.изм.", id);
        if (vorne) {
            item += Column(FormatFixed(l.basePrice, 4), 17, true, "Цена без скидки", id);
            // The column titled "Скидка" takes reservedMoney.
            item += Column(FormatFixed(l.reservedMoney, 4), 17, true, "Скидка", id);
            item += Column(FormatFixed(l.price, 4), 17, true, "Цена со скидкой", id);
            item += Column(FormatFixed(l.cost, 4), 17, true, "Сумма", id);
        }
        line(item);
    }
    line(rule);
    line(std::string(width, ' '));
    // Signature padding, with 39 being the signature's characters: Tbm has 20 blanks before it and
    // 80 − 20 − 39 = 21 after; Vorne has 64 before and 148 − 64 − 39 = 45 after.
    const int before = vorne ? 64 : kIndent;
    const int after = width - before - static_cast<int>(CharCount(kSignature));
    line(std::string(before, ' ') + kSignature + std::string(after, ' '));
    return ToCp1251(text);
}

}  // namespace ftf
