#pragma once
// What the supplier request writers share: the three kinds of request, the request header the
// export dialog collects, one material line as it is sent, and the text rules every writer
// applies (the quantity sent, the cleaning of texts, the refusal of characters a file cannot
// carry).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Dates.h"
#include "common/Money.h"

namespace ftf {

/// The request files the program writes.
enum class ExportKind {
    Tbm,    ///< "ТБМ Навигатор": fixed-width text, 80 columns
    Vorne,  ///< "Ворне Бела": fixed-width text, 148 columns, with prices
    Xml,    ///< the XML order document (VBH), may be uploaded by FTP
};

/// All kinds in the order the menus and the command line list them.
const std::vector<ExportKind>& AllExportKinds();
/// "tbm", "vorne", "xml": the command line's word for the kind.
const char* ExportKindWord(ExportKind kind);
/// The supplier's name as the messages show it ("ТБМ Навигатор", "Ворне Бела", "XML").
const char* ExportSupplierName(ExportKind kind);
/// The caption of the export dialog: "Экспорт "ТБМ Навигатор"", "Экспорт "Ворне Бела"", "Экспорт XML".
std::string ExportDialogCaption(ExportKind kind);

/// The header of a request, as edited in the export dialog.
struct ExportHeader {
    std::string firmId;    ///< the firm's code at the supplier; also part of the file name
    std::string firmName;  ///< the firm's name at the supplier
    std::int32_t number = 1;  ///< running number of the request
    std::string name;      ///< request name (text layouts) or order list (XML)
    OleDate date = 0;      ///< date of the request; only the day is written
    std::string comment;   ///< XML only
};

/// One material line with the catalogue texts it is sent with. Texts are UTF-8.
struct ExportLine {
    std::string articleId;  ///< the program's article code
    std::string article;    ///< the producer article of the layout (text) or "Article" (XML)
    std::string article2;   ///< XML "Article2"
    std::string article3;   ///< XML "Article3"
    std::string name;
    std::string unit;
    float quantity = 0;
    Money basePrice;
    Money reservedMoney;
    Money price;
    Money cost;
};

/// The whole quantity sent for a line. A quantity that is whole once rounded to three decimals
/// is sent as it is (single precision gives 2.0000002 for 2); any other is rounded away from
/// zero to the next whole unit, so that metres sold by length are never under-ordered
/// (3.22 -> 4, 0.3 -> 1, -2.5 -> -3).
long double SentQuantity(float quantity);

/// SentQuantity as the request writes it: a whole number without separator. Throws FtfError naming
/// the article for a quantity that is no finite number (a damaged file may hold one).
std::string SentQuantityText(float quantity, const std::string& articleId);

/// A text as a request carries it: blanks and control characters cut at both ends, a line break
/// or a tab inside turned into a blank.
std::string CleanExportText(std::string_view text);

/// Throws FtfError "Поле «FIELD» содержит управляющий символ (код N): ..." when the (cleaned)
/// text still holds a control character: neither a fixed-width line nor XML 1.0 may carry one.
void CheckNoControls(std::string_view text, const std::string& field);

/// Throws FtfError naming the field and the character when the text holds a character the
/// Windows-1251 code page cannot hold.
void CheckCp1251Field(std::string_view text, const std::string& field);

/// The firm code goes into the file name: an empty code, ".", "..", or one holding "/", "\" or
/// NUL is refused with FtfError (it would name a file outside the export folder).
void CheckFirmCode(std::string_view firmId);

/// "ExportDir/Z" + firm code + the number with at least four digits + ".txt" or ".xml".
std::string ExportFileName(ExportKind kind, const std::string& exportDir, const std::string& firmId,
                           std::int32_t number);

}  // namespace ftf
