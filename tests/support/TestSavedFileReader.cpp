// The tests' own reading of the saved files, on bytes made by hand: the length prefixes of each
// size, the cover texts in their stored order, the fields of a row where the layout puts them,
// and files that do not read whole.
#include "support/SavedFileReader.h"

#include <gtest/gtest.h>

using namespace kiv::test::saved;

namespace {

std::string bytes(std::initializer_list<int> b) {
    std::string out;
    for (int v : b)
        out += static_cast<char>(v);
    return out;
}

// A text of each prefix size, with its prefix written out by hand.
TEST(SavedFileReader, ReadsEachLengthPrefixAndWritesItBack) {
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    const Case cases[] = {
        {0, bytes({0x00})},
        {254, bytes({0xFE})},
        {255, bytes({0xFF, 0xFF, 0x00})},
        {1400, bytes({0xFF, 0x78, 0x05})},
        {0xFFFD, bytes({0xFF, 0xFD, 0xFF})},
        {0xFFFE, bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {0x10001, bytes({0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'x');
        const std::string file = bytes({1, 0, 0, 0}) + c.prefix + text;
        const SavedFile read = readMaster(file);
        EXPECT_EQ(read.fault, "") << c.length;
        ASSERT_EQ(read.rows.size(), 1u) << c.length;
        EXPECT_EQ(read.rows[0].size(), c.length);
        EXPECT_EQ(archiveText(text), c.prefix + text) << c.length;
    }
}

// An estimate: count, the cover texts with element 18 fourth, two rows; the fields of a row at
// their bytes.
TEST(SavedFileReader, ReadsAnEstimateCoversInElementOrderAndRowFieldsAtTheirBytes) {
    std::string row(1400, ' ');
    row.replace(0, 8, "00030012");
    row.replace(16, 4, "PIPE");
    row.replace(112, 10, "    1234.5");   // 単価 1
    row.replace(152, 12, "      987654"); // 金額 1
    row.replace(236, 6, "  0.25");       // 歩掛 1, also labour line 1's rate
    row.replace(272, 5, "  1.0");        // 補給
    row.replace(290, 6, "  0.85");       // 掛率
    row.replace(302, 8, "01010002");     // the master key
    row.replace(315 + 129 * 6 + 79, 10, "       777"); // material line 7, unit price 1
    row.replace(1238, 2, " 8");          // labour line 1
    row.replace(1250, 1, "1");           // always a composite
    std::string file = bytes({2, 0, 0, 0});
    for (int stored = 1; stored <= 18; ++stored) {
        // Stored position 4 holds element 18; positions 5.. hold elements 4..
        const int element = stored <= 3 ? stored : stored == 4 ? 18 : stored - 1;
        const std::string text = "E" + std::to_string(element);
        file += static_cast<char>(text.size()) + text;
    }
    file += bytes({0xFF, 0x78, 0x05}) + row;
    file += bytes({3}) + "abc";
    const SavedFile read = readEstimate(file);
    EXPECT_EQ(read.fault, "");
    ASSERT_EQ(read.covers.size(), 18u);
    for (int element = 1; element <= 18; ++element)
        EXPECT_EQ(read.covers[static_cast<std::size_t>(element - 1)], "E" + std::to_string(element));
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[1], "abc");
    const std::string& r = read.rows[0];
    struct Want {
        int field;
        std::string bytes;
        long long number;
    };
    const Want wants[] = {
        {1, "0003", 3}, {2, "0012", 12}, {5, "PIPE" + std::string(26, ' '), 0}, {13, "    1234.5", 1234},
        {17, "      987654", 987654}, {21, "  0.25", 0}, {98, "  0.25", 0}, {29, "  1.0", 1},
        {33, "  0.85", 0}, {35, "0101", 101}, {36, "0002", 2}, {90, "       777", 777}, {95, " 8", 8},
        {101, "1", 1}, {14, std::string(10, ' '), 0},
    };
    for (const Want& w : wants) {
        EXPECT_EQ(field(r, w.field), w.bytes) << "field " << w.field;
        EXPECT_EQ(wholeNumber(r, w.field), w.number) << "field " << w.field;
    }
    // Written back by the tests' own writer, the same bytes.
    std::vector<std::string> covers;
    for (int element = 1; element <= 18; ++element)
        covers.push_back("E" + std::to_string(element));
    EXPECT_EQ(estimateBytes(covers, read.rows), file);
}

// The layout tiles the row: the grid's fields fill bytes 0-309 one after another, 310-314 belong
// to no field, the material lines and the rest fill 315-1399, and fields 98 and 99 are the bytes
// of 21 and 22.
TEST(SavedFileReader, FieldsTileTheRow) {
    std::vector<int> owner(kRowLength, 0);
    for (int f = 1; f <= kFieldCount; ++f) {
        if (f == 98 || f == 99)
            continue;
        const FieldSpan s = fieldSpan(f);
        for (int b = s.offset; b < s.offset + s.width; ++b) {
            ASSERT_LT(b, kRowLength) << "field " << f;
            EXPECT_EQ(owner[static_cast<std::size_t>(b)], 0) << "byte " << b << " in fields " << owner[static_cast<std::size_t>(b)] << " and " << f;
            owner[static_cast<std::size_t>(b)] = f;
        }
    }
    for (int b = 0; b < kRowLength; ++b)
        EXPECT_EQ(owner[static_cast<std::size_t>(b)] == 0, b >= 310 && b < 315) << "byte " << b;
    EXPECT_EQ(fieldSpan(98).offset, fieldSpan(21).offset);
    EXPECT_EQ(fieldSpan(99).offset, fieldSpan(22).offset);
}

// Files that do not read whole say why.
TEST(SavedFileReader, TellsAFileThatDoesNotReadWhole) {
    struct Case {
        const char* what;
        std::string file;
        bool estimate;
        const char* fault;
    };
    const std::string covers = std::string(18, '\0');
    const Case cases[] = {
        {"no count", bytes({1, 0}), false, "the file ends inside its row count"},
        {"a row short", bytes({2, 0, 0, 0, 1}) + "a", false, "row 2 of 2: the file ends before a text's length"},
        {"a row cut", bytes({1, 0, 0, 0, 5}) + "abc", false, "row 1 of 1: the file ends inside a text of 5 bytes"},
        {"bytes after", bytes({1, 0, 0, 0, 1}) + "ab", false, "1 bytes after the last of 1 rows"},
        {"wide form", bytes({1, 0, 0, 0, 0xFF, 0xFE, 0xFF, 1, 'a', 0}), false,
         "row 1 of 1: a text in the wide form, which these files never hold"},
        {"negative count", bytes({0xFF, 0xFF, 0xFF, 0xFF}) + covers, true, "a negative row count"},
        {"covers cut", bytes({0, 0, 0, 0}) + covers.substr(5), true, "cover element 13: the file ends before a text's length"},
        {"no rows", bytes({0, 0, 0, 0}) + covers, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ((c.estimate ? readEstimate(c.file) : readTotals(c.file)).fault, c.fault) << c.what;
}

} // namespace
