#pragma once
// The XML order document of the supplier VBH:
//
//   <?xml version="1.0"?>                               UTF-8, no byte-order mark
//   <Order Type="XML Order File" FileName="Z00000007.xml">
//     <Property CustomerID=".." Customer=".." No="7" OrderList=".." Comment=".." Date="dd.mm.yyyy" />
//     <ItemList>
//       <Item Article=".." Article2=".." Article3=".." Name=".." Number="4" />   one per line
//     </ItemList>
//   </Order>
//
// Attributes stand in this order. "Article", "Article2", "Article3" are the producer articles
// (the article's own code when the catalogue has none); "Number" is the quantity sent
// (SentQuantity), a whole number.

#include <string>
#include <vector>

#include "export/ExportFormat.h"

namespace ftf {

/// The whole document as UTF-8 bytes. `fileName` is the file's name without its folder. Throws
/// FtfError naming the field for a text XML 1.0 cannot carry (a control character, U+FFFE,
/// U+FFFF, malformed UTF-8).
std::string BuildXmlOrder(const ExportHeader& header, const std::string& fileName,
                          const std::vector<ExportLine>& lines);

}  // namespace ftf
