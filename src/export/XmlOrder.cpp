/*
 * Builds the supplier's XML order with pugixml. The document has an Order element with Type and
 * FileName, a Property element carrying the header, and an ItemList with one Item per export line.
 * Attributes appear in the order they are appended. Every text is checked before it is stored, so
 * a value XML 1.0 cannot carry throws FtfError naming its field. The document is then saved as
 * indented UTF-8 text.
 */
#include "export/XmlOrder.h"

#include <sstream>

#include <pugixml.hpp>

#include "common/Cp1251.h"
#include "common/Error.h"
#include "common/NumberFormat.h"

namespace ftf {
namespace {

std::string Checked(const std::string& text, const std::string& field) {
    std::string clean = CleanExportText(text);
    CheckNoControls(clean, field);
    // Walks the text one code point at a time, with DecodeUtf8 moving pos on. Malformed bytes end
    // the walk with an error. U+FFFE and U+FFFF are refused because XML 1.0 excludes them.
    std::size_t pos = 0;
    while (pos < clean.size()) {
        char32_t cp = 0;
        if (!DecodeUtf8(clean, pos, cp)) throw FtfError("Поле «" + field + "»: текст не в кодировке UTF-8");
        if (cp == 0xFFFE || cp == 0xFFFF)
            throw FtfError("Поле «" + field + "» содержит символ, недопустимый в XML");
    }
    return clean;
}

void Set(pugi::xml_node node, const char* attribute, const std::string& value) {
    // append_attribute adds at the end, so the call order below fixes the attribute order in the
    // file.
    node.append_attribute(attribute).set_value(value.c_str());
}

}  // namespace

std::string BuildXmlOrder(const ExportHeader& header, const std::string& fileName,
                          const std::vector<ExportLine>& lines) {
    pugi::xml_document doc;
    pugi::xml_node order = doc.append_child("Order");
    Set(order, "Type", "XML Order File");
    Set(order, "FileName", Checked(fileName, "Файл экспорта"));

    pugi::xml_node property = order.append_child("Property");
    Set(property, "CustomerID", Checked(header.firmId, "Шифр фирмы"));
    Set(property, "Customer", Checked(header.firmName, "Наименование фирмы"));
    // The number and the quantity text come from numbers and are not passed through Checked.
    Set(property, "No", std::to_string(header.number));
    Set(property, "OrderList", Checked(header.name, "Список заказов"));
    Set(property, "Comment", Checked(header.comment, "Комментарии"));
    Set(property, "Date", FormatDatePattern("dd.mm.yyyy", header.date));

    pugi::xml_node list = order.append_child("ItemList");
    for (const ExportLine& l : lines) {
        const std::string& id = l.articleId;
        pugi::xml_node item = list.append_child("Item");
        Set(item, "Article", Checked(l.article, "Article " + id));
        Set(item, "Article2", Checked(l.article2, "Article2 " + id));
        Set(item, "Article3", Checked(l.article3, "Article3 " + id));
        Set(item, "Name", Checked(l.name, "Наименование " + id));
        Set(item, "Number", SentQuantityText(l.quantity, id));
    }
    std::ostringstream out;
    // Indents with two spaces per level. With format_default pugixml writes the XML declaration,
    // and it adds no byte-order mark unless asked.
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

}  // namespace ftf
