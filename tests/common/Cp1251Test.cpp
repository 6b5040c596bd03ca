#include "common/Cp1251.h"

#include <gtest/gtest.h>

#include "common/Error.h"

using namespace ftf;

TEST(Cp1251, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(ToCp1251(FromCp1251(all)).bytes, all);
}

TEST(Cp1251, CyrillicAndSpecialCharacters) {
    struct Case { const char* utf8; std::string bytes; } cases[] = {
        {"Ёё", "\xA8\xB8"},
        {"Аня", "\xC0\xED\xFF"},
        {"№ 5 «x»", "\xB9 5 \xABx\xBB"},
        {"€", "\x88"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToCp1251(c.utf8).bytes, c.bytes) << c.utf8;
        EXPECT_EQ(FromCp1251(c.bytes), c.utf8);
    }
}

TEST(Cp1251, RefusesCharacterItCannotHoldAndNamesIt) {
    try {
        ToCp1251("ab漢c");
        FAIL() << "no error";
    } catch (const FtfError& e) {
        EXPECT_NE(std::string(e.what()).find("漢"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("U+6F22"), std::string::npos);
    }
    EXPECT_FALSE(FitsCp1251("漢"));
    EXPECT_TRUE(FitsCp1251("Привет, ёж!"));
}

TEST(Cp1251, UpperCaseFollowsTheCodePage) {
    EXPECT_EQ(UpperCase("ёлка abc яЯ"), "ЁЛКА ABC ЯЯ");
    EXPECT_EQ(UpperCase("ї і ў"), "Ї І Ў");
    EXPECT_EQ(UpperCase("漢x"), "漢X");
    EXPECT_EQ(LowerCase("ЁЛКА Z"), "ёлка z");
}

TEST(Cp1251, ComparisonOrderIsTheCodePageOrder) {
    // Ё (0xA8) sorts before А (0xC0) and ё (0xB8) before а (0xE0) in the byte order.
    EXPECT_LT(CompareCp1251("Ё", "А"), 0);
    EXPECT_LT(CompareCp1251("Z", "А"), 0);
    EXPECT_GT(CompareCp1251("а", "Я"), 0);
    EXPECT_EQ(CompareCp1251NoCase("ёлка", "ЁЛКА"), 0);
    EXPECT_LT(CompareCp1251("ab", "abc"), 0);
    EXPECT_TRUE(SameTextNoCase("Дверь", "ДВЕРЬ"));
}

TEST(Cp1251, CharacterCounts) {
    EXPECT_EQ(CharCount("Дом1"), 4u);
    EXPECT_EQ(CharLeft("Дом1", 2), "До");
    EXPECT_EQ(CharRight("Дом1", 2), "м1");
    EXPECT_EQ(CharRight("Дом", 7), "Дом");
}

TEST(Cp1251, Utf8CheckFindsTheFirstMalformedByte) {
    struct Case { std::string text; std::size_t bad; } cases[] = {
        {"", std::string::npos},
        {"plain ASCII", std::string::npos},
        {"Ёж € 𝄞", std::string::npos},                // two-, three- and four-byte forms
        {"\xF4\x8F\xBF\xBF", std::string::npos},      // U+10FFFF, the last code point
        {"ab\xFF", 2},                                // a byte that starts nothing
        {"a\x80", 1},                                 // a continuation byte alone
        {"\xD0", 0},                                  // cut off at the end
        {"\xD0z", 0},                                 // a lead byte without its continuation
        {"ok\xC0\xAF", 2},                            // overlong "/"
        {"\xE0\x80\xAF", 0},                          // overlong in three bytes
        {"\xF0\x80\x80\xAF", 0},                      // overlong in four bytes
        {"x\xED\xA0\x80", 1},                         // a surrogate
        {"\xF4\x90\x80\x80", 0},                      // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", 0},                  // five-byte forms are gone
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindInvalidUtf8(c.text), c.bad) << c.text;
        if (c.bad == std::string::npos) {
            EXPECT_NO_THROW(CheckUtf8(c.text, "x"));
        } else {
            try {
                CheckUtf8(c.text, "Имя «N»");
                ADD_FAILURE() << "accepted: " << c.text;
            } catch (const FtfError& e) {
                EXPECT_EQ(std::string(e.what()),
                          "Имя «N»: текст не в кодировке UTF-8 (байт " + std::to_string(c.bad + 1) + ")");
            }
            // The code page conversion refuses the same texts.
            EXPECT_THROW(ToCp1251(c.text), FtfError) << c.text;
        }
    }
}
