/*
 * Maps each export kind to its command-line word, supplier name and dialog caption, and holds the
 * text and file-name rules the request writers share. The check functions only throw FtfError with
 * a Russian message naming the field and never alter their input, so a writer cleans a text with
 * CleanExportText first and checks the cleaned result.
 */
#include "export/ExportFormat.h"

#include <cmath>
#include <cstdio>

#include "common/Cp1251.h"
#include "common/Error.h"
#include "common/Helpers.h"
#include "common/NumberFormat.h"

namespace ftf {

const std::vector<ExportKind>& AllExportKinds() {
    static const std::vector<ExportKind> kinds = {ExportKind::Tbm, ExportKind::Vorne, ExportKind::Xml};
    return kinds;
}

const char* ExportKindWord(ExportKind kind) {
    switch (kind) {
        case ExportKind::Tbm: return "tbm";
        case ExportKind::Vorne: return "vorne";
        case ExportKind::Xml: return "xml";
    }
    return "";
}

const char* ExportSupplierName(ExportKind kind) {
    switch (kind) {
        case ExportKind::Tbm: return "ТБМ Навигатор";
        case ExportKind::Vorne: return "Ворне Бела";
        case ExportKind::Xml: return "XML";
    }
    return "";
}

std::string ExportDialogCaption(ExportKind kind) {
    // Only the XML caption goes without quotation marks around the supplier's name.
    if (kind == ExportKind::Xml) return "Экспорт XML";
    return std::string("Экспорт \"") + ExportSupplierName(kind) + "\"";
}

long double SentQuantity(float quantity) {
    const long double q = quantity;
    // Three decimals decide whether the quantity is whole: single precision cannot hold more.
    const long double thousandths = std::round(q * 1000.0L);
    // Example: 1.9996 gives round(1999.6) = 2000, a multiple of 1000, so 2 is sent; 1.9 gives
    // 1900, falls through and is rounded up to 2.
    if (std::fmod(thousandths, 1000.0L) == 0) return thousandths / 1000.0L;
    // Rounding the magnitude up and restoring the sign keeps negative quantities symmetric with
    // positive ones.
    return q < 0 ? -std::ceil(-q) : std::ceil(q);
}

std::string SentQuantityText(float quantity, const std::string& articleId) {
    if (!std::isfinite(quantity)) throw FtfError("Количество артикула " + articleId + " не является числом");
    return FormatFixed(SentQuantity(quantity), 0, ".");
}

std::string CleanExportText(std::string_view text) {
    std::string out = Trim(text);
    for (char& c : out)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    return out;
}

void CheckNoControls(std::string_view text, const std::string& field) {
    // Read as unsigned so UTF-8 bytes from 0x80 up are not taken for control codes; the message
    // gives the code in decimal, a tab as 9.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) {
            char code[16];
            std::snprintf(code, sizeof code, "%d", c);
            throw FtfError("Поле «" + field + "» содержит управляющий символ (код " + code +
                           "), его нельзя передать поставщику");
        }
}

void CheckCp1251Field(std::string_view text, const std::string& field) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        char32_t cp = 0;
        // DecodeUtf8 moves pos past one character, so each character is checked on its own bytes.
        if (!DecodeUtf8(text, pos, cp))
            throw FtfError("Поле «" + field + "»: текст не в кодировке UTF-8");
        const std::string_view ch = text.substr(start, pos - start);
        if (!FitsCp1251(ch)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            throw FtfError("Поле «" + field + "» содержит символ «" + std::string(ch) + "» (" + code +
                           "), которого нет в кодировке Windows-1251");
        }
    }
}

void CheckFirmCode(std::string_view firmId) {
    const bool bad = firmId.empty() || firmId == "." || firmId == ".." ||
                     firmId.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos;
    if (bad)
        throw FtfError("Шифр фирмы «" + std::string(firmId) +
                       "» нельзя использовать в имени файла экспорта: он пуст, равен «.» или «..» "
                       "или содержит «/», «\\» или нулевой символ");
}

std::string ExportFileName(ExportKind kind, const std::string& exportDir, const std::string& firmId,
                           std::int32_t number) {
    char digits[24];
    // The precision pads to at least four digits: 7 gives "0007", 12345 stays "12345"; firm
    // "0000", number 7 and folder "out" give "out/Z00000007.txt".
    std::snprintf(digits, sizeof digits, "%.4d", static_cast<int>(number));
    std::string name = "Z" + firmId + digits + (kind == ExportKind::Xml ? ".xml" : ".txt");
    if (exportDir.empty()) return name;
    return exportDir + (exportDir.back() == '/' ? "" : "/") + name;
}

}  // namespace ftf
