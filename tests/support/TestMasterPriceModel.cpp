// The tests' own pricing of a master row, against worked figures: the rounding ladder of each
// mode, a row with labour, percentage lines and 補給, and where the master's bases differ from
// the estimate's (付属品 in 材料費計 and so in the その他２ base).
#include "support/MasterPriceModel.h"

#include <gtest/gtest.h>

using namespace kiv::test;
using namespace kiv::test::masterprice;

namespace {

// A blank row with the given numbers right-aligned in their fields.
std::string row(std::initializer_list<std::pair<int, std::string>> fields) {
    std::string r(saved::kRowLength, ' ');
    for (const auto& [f, text] : fields)
        saved::putRight(r, f, text);
    return r;
}
// A labour file: record n holds unit prices `prices[n - 1]`.
std::string labourFile(const std::vector<std::pair<int, int>>& prices) {
    std::string out;
    for (std::size_t i = 0; i < prices.size(); ++i) {
        char rec[46];
        std::snprintf(rec, sizeof rec, "%2d %-12s %10d %10d", static_cast<int>(i + 1), "", prices[i].first,
                      prices[i].second);
        std::string r(rec, 37);
        r += '\0';
        r += "      ";
        r += '\0';
        out += r;
    }
    return out;
}

TEST(MasterPriceModel, LadderOfEachMode) {
    struct Case {
        const char* w;
        int mode;
        const char* want;
    };
    const Case cases[] = {
        {"85", 1, "85"},           {"85", 2, "85"},           {"84.6", 3, "85"},          {"12345", 1, "12300"},
        {"12345", 2, "12300"},     {"12345", 3, "12300"},     {"12350", 1, "12300"},      {"12350", 2, "12300"},
        {"12350", 3, "12400"},     {"123500", 3, "124000"},   {"123499.99", 3, "123000"}, {"1234567", 2, "1230000"},
        {"1234567", 1, "1234500"}, {"2178", 1, "2170"},       {"2178.1", 3, "2180"},      {"9999.96", 1, "10000"},
        {"1000000005", 2, "1000000005"}, {"1234567", 0, "1234567"}, {"-150", 1, "-150"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ladder::ladder(number(c.w), c.mode), number(c.want)) << c.w << " in mode " << c.mode;
}

TEST(MasterPriceModel, ReadsTheLabourListAndTheModeFromTheirFiles) {
    const std::vector<Labour> list = labourList(labourFile({{20000, 18000}, {0, 0}, {15500, 14000}}));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].price1, Decimal(20000));
    EXPECT_EQ(list[0].price2, Decimal(18000));
    EXPECT_EQ(list[2].price1, Decimal(15500));
    std::string settings(1024, ' ');
    EXPECT_EQ(roundingMode(settings), 0);
    settings[122] = '3';
    EXPECT_EQ(roundingMode(settings), 3);
}

TEST(MasterPriceModel, PricesRowsByTheirDetail) {
    const std::vector<Labour> labour = labourList(labourFile({{20000, 18000}, {12000, 0}}));
    struct Case {
        const char* what;
        std::string row;
        int mode;
        std::array<std::string, 2> want;
    };
    const Case cases[] = {
        {"unit price alone", row({{29, "1.0"}, {13, "1234.56"}}), 3, {"1235", ""}},
        {"unit price alone, tenths dropped", row({{29, "1.0"}, {13, "1234.56"}}), 1, {"1234", ""}},
        // A blank 補給 counts as 1; in mode 3 the half left by the line is rounded away from zero.
        {"blank 補給", row({{13, "30"}, {14, "4"}}), 1, {"30", "4"}},
        {"blank 補給, mode 3", row({{13, "12.5"}}), 3, {"13", ""}},
        {"補給 and 継手 on the unit price", row({{29, "1.1"}, {13, "1000"}, {23, "0.1"}}), 1, {"1200", ""}},
        // 材料 1,000, 労務 1,000, 継手 100, 雑材 55, 運搬 23.1: 材工計 2,178 (2,178.10), then the ladder.
        {"labour, mode 1", row({{29, "1.0"}, {13, "1000"}, {21, "0.05"}, {95, "1"}, {23, "0.1"}, {30, "0.05"}, {27, "0.02"}}),
         1, {"2170", "900"}},
        {"labour, mode 3", row({{29, "1.0"}, {13, "1000"}, {21, "0.05"}, {95, "1"}, {23, "0.1"}, {30, "0.05"}, {27, "0.02"}}),
         3, {"2180", "900"}},
        // Labour on track 1 only still takes track 2 by the ladder.
        {"labour on one track", row({{29, "1.0"}, {13, "100"}, {14, "12345"}, {22, "0.5"}, {96, "2"}}), 2,
         {"6100", "12300"}},
        // The master's その他２ takes 付属品 through 材料費計: 0.1 x 1,100.
        {"付属品 in the その他２ base", row({{29, "1.0"}, {13, "1000"}, {28, "0.1"}, {32, "0.1"}}), 1, {"1210", ""}},
        // The third labour line's rate has a field of its own.
        {"third labour line", row({{29, "1.0"}, {100, "0.1"}, {97, "1"}}), 1, {"2000", "1800"}},
        {"several materials summed", row({{102, "1"}, {40, "2"}, {42, "12345"}, {48, "1"}, {50, "100"}}), 2,
         {"24700", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(composite(c.row, labour, c.mode), c.want) << c.what;
    // A labour line past the list (on any of the three fields) prices nothing: the row keeps its
    // saved price.
    for (int f : {95, 96, 97})
        EXPECT_EQ(composite(row({{29, "1.0"}, {13, "500"}, {21, "0.1"}, {22, "0.1"}, {100, "0.1"}, {f, "3"}}), labour, 1),
                  std::nullopt)
            << "field " << f;
}

} // namespace
