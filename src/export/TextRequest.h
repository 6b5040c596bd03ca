#pragma once
// The fixed-width request files of the two text suppliers. Suppliers' systems read them by
// position, so every line is built to the column:
//
//   lines 1-5   20 blanks, then "Шифр фирмы ", "Фирма ", "Заявка № ", "Название ", "Дата заявки "
//               with the firm code, firm name, request number, request name, date dd.mm.yyyy
//   rule        "-" × W (W = 80 ТБМ Навигатор, 148 Ворне Бела)
//   titles      the column titles, W characters
//   rule
//   items       Article 16 left | Name 45 left | Quantity 7 right | Unit 9 right
//               Ворне Бела adds Price without discount, Discount, Price with discount, Sum:
//               17 right each, four decimals with ","
//   rule, W blanks, the signature line "Заявку составил" + 24 "_" (20 blanks before it for
//   ТБМ Навигатор, 64 for Ворне Бела, blanks after it up to W)
//
// Windows-1251, CR LF after every line including the last. Only the name column is cut to its
// width; any other value that does not fit refuses the request, since a cut quantity or article
// would be a wrong order.

#include <vector>

#include "common/Cp1251.h"
#include "export/ExportFormat.h"

namespace ftf {

/// The whole request file in Windows-1251. `kind` is Tbm or Vorne; the lines are written in the
/// order given. Throws FtfError naming the field (and the article) for a character the code page
/// cannot hold, a control character inside a text, or a value wider than its column.
Cp1251String BuildTextRequest(ExportKind kind, const ExportHeader& header, const std::vector<ExportLine>& lines);

}  // namespace ftf
