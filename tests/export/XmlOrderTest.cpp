// The XML order document read back with a standard parser: its declaration and encoding, the
// attributes in their order, escaping, the quantity sent, and the texts XML cannot carry.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "common/Error.h"
#include "export/XmlOrder.h"

namespace {

using ftf::ExportHeader;
using ftf::ExportLine;

// The comment holds every character XML must escape; the half day in the date is not written.
ExportHeader Header() {
    ExportHeader h;
    h.firmId = "6670412958";
    h.firmName = "ООО «Окна»";
    h.number = 7;
    h.name = "1001";
    h.comment = "a & b <c> \"d\" 'e'";
    h.date = ftf::EncodeDate(2026, 3, 5) + 0.5;
    return h;
}

// The three articles differ per item, so their attributes can be told apart.
ExportLine Item(const char* id, float quantity) {
    ExportLine l;
    l.articleId = id;
    l.article = std::string("P1-") + id;
    l.article2 = std::string("P2-") + id;
    l.article3 = id;
    l.name = "Ножницы";
    l.quantity = quantity;
    return l;
}

// pugixml walks attributes in document order, so this list shows the order they were written in.
std::vector<std::string> AttributeNames(pugi::xml_node n) {
    std::vector<std::string> out;
    for (pugi::xml_attribute a : n.attributes()) out.push_back(a.name());
    return out;
}

TEST(XmlOrder, DocumentReadsBackWithEveryAttributeInOrder) {
    const std::string xml = ftf::BuildXmlOrder(Header(), "Z66704129580007.xml", {Item("A", 2.5f), Item("B", 3.22f)});
    // rfind at position 0 checks that the text starts with exactly this declaration.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\"?>\n", 0), 0u) << "no byte-order mark, no encoding";

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    const pugi::xml_node order = doc.child("Order");
    EXPECT_EQ(AttributeNames(order), (std::vector<std::string>{"Type", "FileName"}));
    EXPECT_STREQ(order.attribute("Type").value(), "XML Order File");
    EXPECT_STREQ(order.attribute("FileName").value(), "Z66704129580007.xml");

    const pugi::xml_node p = order.child("Property");
    EXPECT_EQ(AttributeNames(p), (std::vector<std::string>{"CustomerID", "Customer", "No", "OrderList", "Comment", "Date"}));
    EXPECT_STREQ(p.attribute("Customer").value(), "ООО «Окна»");
    EXPECT_STREQ(p.attribute("No").value(), "7");
    // The escaped comment reads back unchanged.
    EXPECT_STREQ(p.attribute("Comment").value(), "a & b <c> \"d\" 'e'");
    EXPECT_STREQ(p.attribute("Date").value(), "05.03.2026");

    std::vector<std::string> numbers;
    for (pugi::xml_node item : order.child("ItemList").children("Item")) {
        EXPECT_EQ(AttributeNames(item), (std::vector<std::string>{"Article", "Article2", "Article3", "Name", "Number"}));
        numbers.push_back(item.attribute("Number").value());
    }
    // 2.5 rounds away from zero; 3.22 m is rounded up so the supplier is not under-ordered.
    EXPECT_EQ(numbers, (std::vector<std::string>{"3", "4"}));
}

TEST(XmlOrder, EmptyListGivesAnEmptyItemList) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(ftf::BuildXmlOrder(Header(), "x.xml", {}).c_str()));
    const pugi::xml_node list = doc.child("Order").child("ItemList");
    ASSERT_TRUE(list);
    // ItemList is written even with no items, and has no child nodes.
    EXPECT_FALSE(list.first_child());
}

TEST(XmlOrder, ControlCharactersAreRefusedWithTheField) {
    ExportHeader h = Header();
    h.comment = "a\x02 b";
    // The inner try checks the message for the field name, then rethrows so EXPECT_THROW still
    // sees FtfError.
    EXPECT_THROW(
        {
            try {
                ftf::BuildXmlOrder(h, "x.xml", {});
            } catch (const ftf::FtfError& e) {
                EXPECT_NE(std::string(e.what()).find("«Комментарии»"), std::string::npos) << e.what();
                throw;
            }
        },
        ftf::FtfError);
    ExportLine l = Item("A", 1);
    l.name = "x\x1f";  // at the end: cut as a blank would be
    EXPECT_NO_THROW(ftf::BuildXmlOrder(Header(), "x.xml", {l}));
    // The same control character inside the text is refused.
    l.name = "x\x1fy";
    EXPECT_THROW(ftf::BuildXmlOrder(Header(), "x.xml", {l}), ftf::FtfError);
    // A line break inside a text is sent as a blank.
    h.comment = "two\r\nlines";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(ftf::BuildXmlOrder(h, "x.xml", {}).c_str()));
    // The CR and the LF each became a blank, hence two blanks.
    EXPECT_STREQ(doc.child("Order").child("Property").attribute("Comment").value(), "two  lines");
}

}  // namespace
