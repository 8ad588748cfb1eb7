// The estimate's figures as the test's own model works them out, on the worked cases of the trade:
// the composite unit price and its rounding ladder in the three modes, the estimated quantity in
// both styles, the total, expense (with its digit rounding) and tax rows, the hand-priced expense
// row, the lump-sum rows (each kind's cases also recalculated by the program, which must give
// every figure the model gives), and the refusal of a figure that waits for the user. The
// settings record and labour list it writes read back in the program's own readers as the model
// means them.
#include "EstimateFigureModel.h"
#include "GridSession.h"

#include "estimate/RoumuFile.h"
#include "estimate/SetteiRecord.h"
#include "platform/files/Files.h"
#include "recalc/RecalcFixture.h"
#include "support/TempDir.h"

using namespace kiv;
using kiv::test::EstimateFigureModel;
using kiv::test::FigureLabour;
using kiv::test::FigureSettings;
using kiv::test::keyedRow;
using kiv::test::UnmodelledRow;
using G = GyouRecord;
using kiv::text::Decimal;

namespace {

using Fields = std::vector<std::pair<int, std::string>>;

// Line 1 prices 20,000 and 19,000; line 8 (電工) 24,000 and 23,000.
FigureLabour labour() {
    FigureLabour l;
    l.lines.resize(8);
    // Indexes are line numbers less one, the same mapping the settings test uses when it reads the
    // list back and looks up line n at n - 1.
    l.lines[0] = {"配管工", "20000", "19000"};
    l.lines[7] = {"電工", "24000", "23000"};
    return l;
}
// The arguments go straight to FigureSettings::numbered: keta is the expense rows' digit rounding,
// yousiki the quantity style (0 posting, 1 composite, as the labour cases name them) and marume
// the composite's rounding mode. Every model built here shares the eight-line labour list.
EstimateFigureModel model(int keta, int yousiki, int marume) {
    return {FigureSettings::numbered(keta, yousiki, marume), labour()};
}
// Each row built this way sits in item 1 at the given row number; the heading test calls keyedRow
// itself to place rows in other items.
std::string row(int gyou, const Fields& fields) { return keyedRow(1, gyou, fields); }
// Slots are zero-based, while numbered() gives slot s the code s + 1, as the settings round-trip
// test checks. Writing this into BunNo therefore selects that slot's calculator in any model from
// numbered().
std::string category(EstimateFigureModel::Slot slot) { return std::to_string(slot + 1); }

TEST(EstimateFigureModel, PricesTheCompositeFromMaterialsLabourAndRatesByTheMode) {
    const Fields worked{{G::Tanka1, "1000"}, {G::Roumu1No, "1"}, {G::Bukake1, "0.05"},
                        {G::TugiteRitu, "0.1"}, {G::ZatuzaiRitu, "0.05"}, {G::UnpanRitu, "0.02"}};
    // Each case's mode goes in as marume, and track1 is the composite's expected track-1 text for
    // the row built from fields.
    struct Case {
        const char* what;
        int mode;
        Fields fields;
        const char* track1;
    } cases[] = {
        {"継ぎ手 of the unit price, no ladder without labour", 1, {{G::Hokyuu, "1.1"}, {G::Tanka1, "1000"}, {G::TugiteRitu, "0.1"}}, "1200"},
        {"labour, 継ぎ手, 雑材 and 運搬費, cut to ten", 1, worked, "2170"},
        {"the same to hundredths, half up at ten", 3, worked, "2180"},
        {"a material amount's integer part", 1, {{G::Hokyuu, "2.5"}, {G::Tanka1, "333"}}, "832"},
        {"the same to hundredths, rounded to yen", 3, {{G::Hokyuu, "2.5"}, {G::Tanka1, "333"}}, "833"},
        {"a blank 補給 counts as one", 2, {{G::Hokyuu, " "}, {G::Tanka1, "12.5"}}, "12"},
        {"labour line 8 alone in track 1", 2, {{G::Tanka2, "10"}, {G::Roumu1No, "8"}, {G::Bukake1, "0.3"}}, "7200"},
        {"several materials summed and laddered", 2,
         {{G::ZaiGoukei, "1"}, {G::Zai1Suu, "1"}, {G::Zai1Tanka1, "12345"}, {G::Zai2Suu, "2"}, {G::Zai2Tanka1, "100"}},
         "12500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string r = row(1, c.fields);
        // The blank-補給 case is picked out by its description, and its field is emptied after the
        // row is built. The model then reads an empty 補給, which must count as one: 12.5 cut to 12
        // in mode 2.
        if (std::string(c.what).find("blank 補給") != std::string::npos)
            G::blank(r, G::Hokyuu);
        // Keta 0 and composite style 1 hold for every case; only the rounding mode changes. A row
        // the model prices must give a value, never the empty optional that means the row keeps
        // its own figures.
        const auto composite = model(0, 1, c.mode).composite(r);
        ASSERT_TRUE(composite.has_value());
        EXPECT_EQ((*composite)[0], c.track1);
    }
    // Track 2 of labour line 8: 10 + 0.3 x 23,000 = 6,910, cut to ten.
    const auto line8 = model(0, 1, 2).composite(row(1, {{G::Tanka2, "10"}, {G::Roumu1No, "8"}, {G::Bukake1, "0.3"}}));
    ASSERT_TRUE(line8.has_value());
    EXPECT_EQ((*line8)[1], "6910");
    // A labour line the list does not hold keeps what the row has.
    EXPECT_FALSE(model(0, 1, 2).composite(row(1, {{G::Roumu2No, "9"}, {G::Bukake2, "0.3"}})).has_value());
}

TEST(EstimateFigureModel, RoundsTheCompositeByTheLadderOfEachMode) {
    struct Case {
        int mode;
        const char* w;
        const char* want;
    } cases[] = {
        {1, "12345", "12300"},     {2, "12345", "12300"},     {3, "12345", "12300"},    {1, "12350", "12300"},
        {2, "12350", "12300"},     {3, "12350", "12400"},     {1, "85", "85"},          {2, "85", "85"},
        {3, "85", "85"},           {3, "123500", "124000"},   {3, "123499.99", "123000"}, {2, "1234567", "1230000"},
        {1, "1234567", "1234500"}, {2, "1000000005", "1000000005"}, {1, "1000000055", "1000000000"},
        {2, "9999.96", "10000"},   {3, "9999.5", "10000"},    {1, "10000", "10000"},    {2, "99999", "99900"},
        {2, "100000", "100000"},   {3, "999499", "999000"},   {0, "12345", "12345"},
    };
    // Each W goes in with labour present, so the ladder applies. Mode 3 rounds half up where modes
    // 1 and 2 cut (12,350 gives 12,400 against 12,300), 85 stays 85 in every mode, and mode 0
    // returns W as it is.
    for (const Case& c : cases)
        EXPECT_EQ(model(0, 1, c.mode).compositeText(text::parseDecimal(c.w), true), c.want)
            << "mode " << c.mode << ", W " << c.w;
    // Without labour the value is only rounded to yen; nothing past ten digits is written.
    EXPECT_EQ(model(0, 1, 3).compositeText(text::parseDecimal("1234.56"), false), "1235");
    EXPECT_EQ(model(0, 1, 3).compositeText(text::parseDecimal("10000000000"), false), "");
}

TEST(EstimateFigureModel, WorksOutTheEstimatedQuantityInBothStyles) {
    struct Case {
        int yousiki;
        Fields fields;
        const char* want;
    } cases[] = {
        {0, {{G::Hokyuu, " "}, {G::HiroidasiSuu1, "2.5"}}, "2.5"},
        {0, {{G::Hokyuu, "1.2"}, {G::HiroidasiSuu1, "3"}}, "4"},
        {0, {{G::Hokyuu, "1.2"}, {G::Sonota2Ritu, "0.10"}, {G::HiroidasiSuu1, "10"}}, "13"},
        {0, {{G::Hokyuu, "1.0"}, {G::Sonota2Ritu, "0.10"}, {G::HiroidasiSuu1, "10"}}, "10"},
        {1, {{G::Hokyuu, "1.2"}, {G::HiroidasiSuu1, "3"}}, "3"},
    };
    for (const Case& c : cases) {
        std::string r = row(1, c.fields);
        // Only a 補給 that reads as zero is blanked. This lets the first case check that a blank 補給
        // leaves the take-off quantity of 2.5 as typed.
        if (G::toDecimal(r, G::Hokyuu).isZero())
            G::blank(r, G::Hokyuu);
        // Posting style (0) brings 補給 in and rounds: 1.2 x 3 = 3.6 gives 4. Composite style (1)
        // keeps the typed 3 for the same row.
        EXPECT_EQ(model(0, c.yousiki, 2).item({r})[0].sekisan[0], c.want) << "style " << c.yousiki;
    }
}

TEST(EstimateFigureModel, SumsTotalExpenseAndTaxRowsByTheirRules) {
    using S = EstimateFigureModel;
    // A plain row of quantity 1, so its 金額1 equals the unit price given.
    auto priced = [](int k, const char* amount) {
        return row(k, {{G::HiroidasiSuu1, "1"}, {G::Tanka1, amount}});
    };
    // A total, expense or tax row carries only its category, plus a 掛率 when the rate is non-empty.
    // The first character is tested, so the default empty string adds no 掛率 field.
    auto computed = [](int k, S::Slot slot, const char* rate = "") {
        Fields f{{G::BunNo, category(slot)}};
        if (*rate)
            f.push_back({G::Kakeritu, rate});
        return row(k, f);
    };
    struct Case {
        const char* what;
        int keta;
        std::vector<std::string> rows;
        // Lined up with rows; the loop below asserts one figure per row before comparing.
        std::vector<const char*> amounts;   // 金額1 of each row
    } cases[] = {
        {"小計 of the rows above; a second only of those between",
         0,
         {priced(1, "100"), priced(2, "200"), computed(3, S::Syoukei), priced(4, "50"), computed(5, S::Syoukei)},
         {"100", "200", "300", "50", "50"}},
        {"a 細計 amid a 小計's rows is passed over; 中計 counts both sections",
         0,
         {priced(1, "100"), computed(2, S::Saikei), priced(3, "200"), computed(4, S::Syoukei), priced(5, "7"),
          computed(6, S::Syoukei), computed(7, S::Tyuukei)},
         {"100", "100", "200", "300", "7", "7", "307"}},
        {"表紙計 amid the item counts the rows below it too",
         0,
         {priced(1, "100"), computed(2, S::HyousiKei), priced(3, "200")},
         {"100", "300", "200"}},
        {"経費 of 12,345 at 0.1", 0, {priced(1, "12345"), computed(2, S::Keihi1, "0.1")}, {"12345", "1234"}},
        {"to tens", 1, {priced(1, "12345"), computed(2, S::Keihi1, "0.1")}, {"12345", "1230"}},
        {"to hundreds", 2, {priced(1, "12345"), computed(2, S::Keihi1, "0.1")}, {"12345", "1200"}},
        {"to thousands", 3, {priced(1, "12345"), computed(2, S::Keihi1, "0.1")}, {"12345", "1000"}},
        {"half up, on the tenths", 1, {priced(1, "12355"), computed(2, S::Keihi1, "0.1")}, {"12355", "1240"}},
        {"経費2 takes 経費1, 消費税 both, 小計 all of them",
         0,
         {priced(1, "1000"), computed(2, S::Keihi1, "0.1"), computed(3, S::Keihi2, "0.1"),
          computed(4, S::Syouhizei, "0.08"), computed(5, S::Syoukei)},
         {"1000", "100", "110", "96", "1306"}},
        {"a second 消費税 covers the rows between",
         0,
         {priced(1, "1000"), computed(2, S::Syouhizei, "0.1"), priced(3, "500"), computed(4, S::Syouhizei, "0.1")},
         {"1000", "100", "500", "50"}},
        {"経費3 priced by hand", 0,
         {row(1, {{G::BunNo, category(S::Keihi3)}, {G::Tanka1, "50000"}}),
          row(2, {{G::BunNo, category(S::Keihi3)}, {G::HiroidasiSuu1, "2"}, {G::Tanka1, "50000"}})},
         {"50000", "100000"}},
        {"a total of nothing is blank", 0, {computed(1, S::Syoukei)}, {""}},
        {"an expense below one yen is written as 0", 0, {priced(1, "4"), computed(2, S::Keihi1, "0.1")}, {"4", "0"}},
    };
    // In the 経費2 case the rows chain: 経費1 is 0.1 x 1,000 = 100, 経費2 is 0.1 x 1,100 = 110, and 消費税
    // is 0.08 x 1,210 = 96.8, written 96. The 小計 adds all four to 1,306.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Composite style and mode 2 are fixed; only keta varies. 12,345 x 0.1 = 1,234.5 is
        // written 1,234 at keta 0, and 1,230, 1,200 and 1,000 at keta 1 to 3. 12,355 x 0.1 =
        // 1,235.5 goes up to 1,240 at keta 1.
        const std::vector<kiv::test::RowFigures> figures = model(c.keta, 1, 2).item(c.rows);
        // Every row, priced, computed or blank, must get its own RowFigures, so a missing or extra
        // row fails here before any amount is compared.
        ASSERT_EQ(figures.size(), c.amounts.size());
        for (std::size_t i = 0; i < figures.size(); ++i)
            EXPECT_EQ(figures[i].kingaku[0], c.amounts[i]) << "row " << i + 1;
    }
    // An amount of twelve digits is written, half a yen more is not.
    EXPECT_EQ(S::amountText(text::parseDecimal("999999999999")), "999999999999");
    EXPECT_EQ(S::amountText(text::parseDecimal("999999999999.5")), "");
    // The expense row's track-1 quantity ends in 1, track 2's is left as typed; the hand-priced
    // row's composite is blank.
    const kiv::test::RowFigures keihi = model(0, 1, 2).item({priced(1, "10"), computed(2, S::Keihi1, "0.1")})[1];
    EXPECT_EQ(keihi.sekisan[0], "1");
    EXPECT_EQ(keihi.sekisan[1], "");
    EXPECT_EQ(model(0, 1, 2).item({row(1, {{G::BunNo, category(S::Keihi3)}, {G::Tanka1, "50000"}})})[0].fukugou[0], "");
}

TEST(EstimateFigureModel, SumsTheLabourOfItsSectionIntoALabourRow) {
    using S = EstimateFigureModel;
    // 電工 (line 8) at a rate of 0.3 on a take-off quantity, with the trades' lines of the list.
    FigureLabour list = labour();
    list.lines.resize(32);
    list.lines[1] = {"普通作業員", "15000", "14000"};
    list.lines[17] = {"配管工", "22000", "21000"};
    list.lines[31] = {"機械工", "23000", "22000"};
    auto worker = [](int k, const char* q, Fields more = {}) {
        Fields f{{G::HiroidasiSuu1, q}, {G::HiroidasiSuu2, q}, {G::Roumu1No, "8"}, {G::Bukake1, "0.3"}};
        f.insert(f.end(), more.begin(), more.end());
        return row(k, f);
    };
    // The labour row carries 電工's list prices, 24,000 and 23,000, as its unit prices, and its
    // amounts multiply the summed quantity by them.
    auto labourRow = [](int k, S::Slot slot) {
        return row(k, {{G::BunNo, category(slot)}, {G::Tanka1, "24000"}, {G::Tanka2, "23000"}});
    };
    // A total row of the given slot with no figures of its own; the cases use it as a point where
    // the labour sums start again or are passed over.
    auto total = [](int k, S::Slot slot) { return row(k, {{G::BunNo, category(slot)}}); };
    struct Case {
        const char* what;
        int yousiki, marume;
        std::vector<std::string> rows;
        const char* sekisan1;   // the labour row's (the last row's) 積算数量1
        const char* kingaku1;
    } cases[] = {
        {"the rows above, posting style", 0, 2, {worker(1, "10"), worker(2, "5"), labourRow(3, S::Roumuhi3)}, "4.50", "108000"},
        {"the composite style keeps the quantity and no amount", 1, 2,
         {worker(1, "10"), worker(2, "5"), labourRow(3, S::Roumuhi3)}, "4.50", ""},
        {"a labour row alone has nothing to sum", 0, 2, {labourRow(1, S::Roumuhi3)}, "", ""},
        {"はつり, その他１ and その他２ multiply, the third decimal dropped", 0, 2,
         {worker(1, "10", {{G::HaturiRitu, "0.1"}, {G::Sonota1Ritu, "0.2"}, {G::Sonota2Ritu, "0.05"}}),
          labourRow(2, S::Roumuhi3)},
         "4.15", "99600"},
        {"the same rounded in mode 3", 0, 3,
         {worker(1, "10", {{G::HaturiRitu, "0.1"}, {G::Sonota1Ritu, "0.2"}, {G::Sonota2Ritu, "0.05"}}),
          labourRow(2, S::Roumuhi3)},
         "4.16", "99840"},
        {"12.3456 to two decimals", 0, 1,
         {row(1, {{G::HiroidasiSuu1, "12.3456"}, {G::Roumu1No, "8"}, {G::Bukake1, "1"}}), labourRow(2, S::Roumuhi3)},
         "12.34", "296160"},
        {"a 小計 starts the sums again", 0, 2,
         {worker(1, "10"), total(2, S::Syoukei), worker(3, "5"), labourRow(4, S::Roumuhi3)}, "1.50", "36000"},
        {"a row shown by its composite gives nothing", 0, 2,
         {worker(1, "10", {{G::FukuHyouji, "1"}}), worker(2, "5"), labourRow(3, S::Roumuhi3)}, "1.50", "36000"},
        {"two lines of the number count twice, on the rate of 歩掛1", 0, 2,
         {worker(1, "10", {{G::Roumu2No, "8"}, {G::Bukake2, "0.9"}}), labourRow(2, S::Roumuhi3)}, "6.00", "144000"},
        {"another labour row of the kind neither counts nor starts again", 0, 2,
         {worker(1, "10"), labourRow(2, S::Roumuhi3), worker(3, "5"), labourRow(4, S::Roumuhi3)}, "4.50", "108000"},
        {"another trade's lines are not summed", 0, 2, {worker(1, "10"), labourRow(2, S::Roumuhi1)}, "", ""},
        {"労務費4 sums 歩掛2 of line 2 and passes over a 項目内計", 0, 2,
         {row(1, {{G::HiroidasiSuu1, "4"}, {G::Roumu1No, "2"}, {G::Bukake2, "0.5"}}), total(2, S::KoumokunaiKei),
          labourRow(3, S::Roumuhi4)},
         "2.00", "48000"},
        {"労務費1 starts again at a 項目内計", 0, 2,
         {row(1, {{G::HiroidasiSuu1, "4"}, {G::Roumu1No, "18"}, {G::Bukake1, "0.5"}}), total(2, S::KoumokunaiKei),
          labourRow(3, S::Roumuhi1)},
         "", ""},
    };
    // In the first case 0.3 x 10 + 0.3 x 5 = 4.50, times 24,000 = 108,000. With はつり 0.1, その他１ 0.2
    // and その他２ 0.05, the 3.00 becomes 3 x 1.1 x 1.2 x 1.05 = 4.158, cut to 4.15 in mode 2 and
    // rounded to 4.16 in mode 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<kiv::test::RowFigures> f =
            EstimateFigureModel(FigureSettings::numbered(0, c.yousiki, c.marume), list).item(c.rows);
        EXPECT_EQ(f.back().sekisan[0], c.sekisan1);
        EXPECT_EQ(f.back().kingaku[0], c.kingaku1);
    }
    // Track 2 sums its own quantities at its own price; a 小計 below takes the labour amount in
    // (the row above, without a unit price, has none).
    const std::vector<kiv::test::RowFigures> f = EstimateFigureModel(FigureSettings::numbered(0, 0, 2), list)
        .item({worker(1, "10"), labourRow(2, S::Roumuhi3), total(3, S::Syoukei)});
    // Track 2 takes 10 x 0.3 = 3.00 at 23,000, giving 69,000; the 小計 row below carries the same
    // 69,000.
    EXPECT_EQ(f[1].sekisan[1], "3.00");
    EXPECT_EQ(f[1].kingaku[1], "69000");
    EXPECT_EQ(f[2].kingaku[1], "69000");
    // A list whose line 8 is another trade prices no 電工 row; a sum past five digits asks to
    // split the rows, which is not the model's to answer.
    FigureLabour wrong = list;
    // Only the trade name changes and the prices stay, so the blank quantity comes from the name
    // no longer matching the 電工 row.
    wrong.lines[7].trade = "配管工";
    EXPECT_EQ(EstimateFigureModel(FigureSettings::numbered(0, 0, 2), wrong)
                  .item({worker(1, "10"), labourRow(2, S::Roumuhi3)})
                  .back()
                  .sekisan[0],
              "");
    std::vector<std::string> many;
    for (int k = 1; k <= 34; ++k)   // 34 x 9,999 x 0.3 = 101,989.8
        many.push_back(worker(k, "9999"));
    many.push_back(labourRow(35, S::Roumuhi3));
    // The thirty-four worker rows sum to 101,989.8, past five digits, so item() throws rather than
    // return figures.
    EXPECT_THROW(EstimateFigureModel(FigureSettings::numbered(0, 0, 2), list).item(many), UnmodelledRow);
}

TEST(EstimateFigureModel, HeadingRowsTakeTheTotalsOfTheLaterItemsTheyStandFor) {
    using S = EstimateFigureModel;
    using Items = std::vector<std::vector<std::string>>;
    // A heading row in any item: its category, its Kigou symbol that ties it to a later item's
    // heading, and a take-off quantity that defaults to 1.
    auto heading = [](int item, int k, S::Slot slot, const char* symbol, const char* q = "1") {
        return keyedRow(item, k, {{G::BunNo, category(slot)}, {G::Kigou, symbol}, {G::HiroidasiSuu1, q}});
    };
    // A row of quantity 1 priced at amount; extra fields are appended after the two defaults.
    auto priced = [](int item, int k, const char* amount, Fields more = {}) {
        Fields f{{G::HiroidasiSuu1, "1"}, {G::Tanka1, amount}};
        f.insert(f.end(), more.begin(), more.end());
        return keyedRow(item, k, f);
    };
    auto computed = [](int item, int k, S::Slot slot) { return keyedRow(item, k, {{G::BunNo, category(slot)}}); };
    struct Case {
        const char* what;
        Items items;
        std::vector<const char*> tanka1;   // the unit prices of item 1's rows
        std::vector<const char*> kingaku1;
    } cases[] = {
        {"each heading row takes its item's total, times its quantity",
         {{heading(1, 1, S::Daikoumoku, "A", "2"), heading(1, 2, S::Daikoumoku, "B"), computed(1, 3, S::Syoukei)},
          {heading(2, 1, S::Daikoumoku, "A"), priced(2, 2, "100"), priced(2, 3, "50"), computed(2, 4, S::Syoukei)},
          {heading(3, 1, S::Daikoumoku, "B"), priced(3, 2, "7")}},
         {"150", "7", ""},
         {"300", "7", "307"}},
        {"symbols match with their blanks; no match blanks the row",
         {{heading(1, 1, S::Daikoumoku, " A")}, {heading(2, 1, S::Daikoumoku, "A"), priced(2, 2, "100")}},
         {""},
         {""}},
        {"a quantity of 0 shows the total and an amount of 0",
         {{heading(1, 1, S::Daikoumoku, "A", "0")}, {heading(2, 1, S::Daikoumoku, "A"), priced(2, 2, "100")}},
         {"100"},
         {"0"}},
        {"a second match in a later item gives none",
         {{heading(1, 1, S::Daikoumoku, "A")},
          {heading(2, 1, S::Daikoumoku, "A"), priced(2, 2, "100"), heading(2, 3, S::Daikoumoku, "A")}},
         {""},
         {""}},
        {"a 中項目 is not looked for past a 大項目 of a later item",
         {{heading(1, 1, S::Tyuukoumoku, "X")},
          {heading(2, 1, S::Daikoumoku, "A"), heading(2, 2, S::Tyuukoumoku, "X"), priced(2, 3, "100")}},
         {""},
         {""}},
        {"a 大項目 takes its item's 中項目 in, which carry the totals up",
         {{heading(1, 1, S::Daikoumoku, "A")},
          {heading(2, 1, S::Daikoumoku, "A"), heading(2, 2, S::Tyuukoumoku, "X")},
          {heading(3, 1, S::Tyuukoumoku, "X"), priced(3, 2, "40"), computed(3, 3, S::Syoukei)}},
         {"40"},
         {"40"}},
    };
    const EstimateFigureModel m = model(0, 1, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In the first case item 2's rows sum to 150, so item 1's A heading takes 150 as its unit
        // price and 2 x 150 = 300 as its amount. B finds item 3's 7, and the 小計 adds 300 + 7 =
        // 307.
        const std::vector<std::vector<kiv::test::RowFigures>> f = m.estimate(c.items);
        // Only item 1's figures are checked row by row, so the number of item 1 rows must equal
        // the listed unit prices.
        ASSERT_EQ(f[0].size(), c.tanka1.size());
        for (std::size_t k = 0; k < f[0].size(); ++k) {
            // A row with no unit-price figure compares as empty, which is how a blanked or
            // unmatched heading is expected.
            EXPECT_EQ(f[0][k].tanka ? (*f[0][k].tanka)[0] : "", c.tanka1[k]) << "row " << k + 1;
            EXPECT_EQ(f[0][k].kingaku[0], c.kingaku1[k]) << "row " << k + 1;
        }
        // The composite of a heading row is priced from the unit price its total writes.
        EXPECT_EQ(f[0][0].fukugou[0], c.tanka1[0]);
        // The heading row in a later item finds no later row of its symbol.
        EXPECT_EQ(f[1][0].kingaku[0], "");
    }
    // Item 1 alone: a heading row's amount is the unit price it holds times its quantity, and
    // the totals take it in; its composite is that unit price's.
    std::string held = heading(1, 1, S::Daikoumoku, "A", "3");
    G::putNumber(held, G::Tanka1, "120");
    const std::vector<kiv::test::RowFigures> alone = m.item({held, computed(1, 2, S::Syoukei)});
    EXPECT_EQ(alone[0].kingaku[0], "360");
    EXPECT_EQ(alone[1].kingaku[0], "360");
    EXPECT_EQ(alone[0].fukugou[0], "120");
    // The unit price is the row's own, so the model writes no tanka figure for it; only the amount
    // and composite come from it.
    EXPECT_FALSE(alone[0].tanka.has_value());
}

TEST(EstimateFigureModel, RefusesAFigureThatWaitsForTheUser) {
    using S = EstimateFigureModel;
    // The categories that name no calculator are ordinary rows.
    for (int slot : {static_cast<int>(S::Spare), static_cast<int>(S::Fuzoku1Hi)})
        EXPECT_NO_THROW(model(0, 1, 2).item({row(1, {{G::BunNo, std::to_string(slot + 1)}})})) << "slot " << slot;
    // A labour line 1 with a rate and no line named asks the user: not the model's to answer. A
    // line the list holds without a price is no price: the row keeps its figures, no question.
    FigureLabour unpriced;
    // Two lines, both left at their defaults, with no trade and no price.
    unpriced.lines.resize(2);
    const EstimateFigureModel m(FigureSettings::numbered(0, 1, 2), unpriced);
    // The row names no labour line, yet 歩掛1 has a rate, which is the case the model refuses.
    EXPECT_THROW(m.item({row(1, {{G::Bukake1, "0.3"}})}), UnmodelledRow);
    EXPECT_NO_THROW(m.item({row(1, {{G::Roumu1No, "2"}, {G::Bukake1, "0.3"}})}));
}

TEST(EstimateFigureModel, WritesTheSettingsAndLabourListItComputesWith) {
    const FigureSettings s = FigureSettings::numbered(3, 1, 2);
    // The settings bytes go back through SetteiRecord::fromBytes and ParseSettei, the program's
    // own reading path. The model's meaning of each number must therefore agree with the reader's.
    const SetteiValues v = ParseSettei(SetteiRecord::fromBytes(s.bytes()));
    EXPECT_EQ(v.KetaMarume, 3);
    EXPECT_EQ(v.SekisanYousiki, 1);
    EXPECT_EQ(v.FukugouMarume, 2);
    // All 28 slots must read back with code slot + 1, the numbering that category() relies on when
    // it writes BunNo.
    for (int slot = 0; slot < 28; ++slot)
        EXPECT_EQ(v.code(static_cast<EnzanCode>(slot)), slot + 1) << "slot " << slot;
    kiv::test::TempDir dir;
    // The list is written to a temporary file and parsed by readRoumuFile, so its eight lines,
    // including the six empty ones, must survive the program's file format.
    ASSERT_TRUE(files::writeFileAtomically(dir.path() / "l.rab", labour().bytes()));
    const RoumuList list = readRoumuFile(dir.path() / "l.rab").list;
    ASSERT_EQ(list.lines().size(), 8u);
    for (int n : {1, 8})
        for (int t = 0; t < 2; ++t)
            EXPECT_EQ(t == 0 ? list.lines()[static_cast<std::size_t>(n - 1)].tanka1()
                             : list.lines()[static_cast<std::size_t>(n - 1)].tanka2(),
                      *labour().price(n, t))
                << "line " << n << ", track " << t + 1;
}

// --- The lump-sum rows, against the program's own recalculation: each case's rows are worked
// out by the model from the rows as typed and recalculated by the program (twice, as a whole
// pass does); every figure the model gives is the program's, and the figures the case names are
// worked by hand.
class LumpSumFigures : public kivtest::RecalcFixture {
protected:
    using E = EnzanCode;
    using S = EstimateFigureModel;
    // A hand-worked expectation: a row number counted from one, a field id, and the text the model
    // must write there.
    struct Want {
        int gyou, field;
        const char* text;
    };
    // style, marume and keta go both to the program's estimate() and to modelOf(), so both sides
    // compute under the same settings.
    struct Case {
        const char* what;
        int style, marume, keta;
        std::vector<kivtest::Fields> rows;
        std::vector<Want> want;
    };
    // The fixture's settings (code 9001 + slot) and labour list (18 配管工 19,000, 32 機械工 18,000).
    static EstimateFigureModel modelOf(int style, int marume, int keta) {
        // Codes come from kivtest::code for each slot, so the model classifies each row's BunNo as
        // the fixture's settings do. Track-2 labour prices are left empty.
        FigureSettings s;
        for (int slot = 0; slot < 28; ++slot)
            s.codes[static_cast<std::size_t>(slot)] = kivtest::code(static_cast<E>(slot));
        s.sekisanYousiki = style;
        s.fukugouMarume = marume;
        s.ketaMarume = keta;
        FigureLabour l;
        l.lines.resize(32);
        l.lines[17] = {"配管工", "19000", ""};
        l.lines[31] = {"機械工", "18000", ""};
        return {s, l};
    }
    void check(const Case& c) {
        SCOPED_TRACE(c.what);
        estimate({c.rows}, c.style, c.marume, c.keta);
        toItem(1);
        recalcItem();
        recalcItem();
        std::vector<std::string> typed;
        // The model works from the rows as typed, keyed with the same item and row numbers the
        // program holds, not from the program's recalculated rows.
        for (std::size_t k = 0; k < c.rows.size(); ++k)
            typed.push_back(kivtest::rowOf(1, static_cast<int>(k) + 1, c.rows[k]));
        const std::vector<kiv::test::RowFigures> want = modelOf(c.style, c.marume, c.keta).item(typed);
        // Every field the model writes for a row must match the program's after both passes;
        // fields the model leaves out are not compared.
        for (std::size_t i = 0; i < want.size(); ++i)
            for (const auto& [f, text] : want[i].fields())
                EXPECT_EQ(at(static_cast<int>(i) + 1, f), text) << "the program's field " << f << " of row " << i + 1;
        for (const Want& w : c.want) {
            // The named field must be one the model writes. Otherwise the hand-worked figure would
            // never have been compared with the program's.
            const auto fields = want[static_cast<std::size_t>(w.gyou - 1)].fields();
            const auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& p) { return p.first == w.field; });
            ASSERT_NE(it, fields.end()) << "row " << w.gyou << " field " << w.field;
            EXPECT_EQ(it->second, w.text) << "the model's field " << w.field << " of row " << w.gyou;
        }
    }
    static kivtest::Fields kind(E k, kivtest::Fields more = {}) { return kivtest::kindRow(k, std::move(more)); }
    static kivtest::Fields priced(const char* suu, const char* tanka, kivtest::Fields more = {}) {
        return kivtest::priced(suu, tanka, std::move(more));
    }
};

TEST_F(LumpSumFigures, PercentageRowsSumTheSharesOfTheRowsTheyCover) {
    const Case cases[] = {
        {"継手 0.05 of 10 x 1,000; one unit; a 小計 takes it in", 0, 1, 0,
         {priced("10", "1000", {{G::TugiteRitu, "0.05"}}), kind(E::Tugite), kind(E::Syoukei)},
         {{2, G::Kingaku1, "500"}, {2, G::HiroidasiSuu1, "1"}, {2, G::SekisanSuu1, "1"}, {3, G::Kingaku1, "10500"}}},
        {"a quantity typed into it becomes one unit, the whole field", 0, 1, 0,
         {priced("10", "1000", {{G::TugiteRitu, "0.05"}}), kind(E::Tugite, {{G::HiroidasiSuu1, "15"}})},
         {{2, G::HiroidasiSuu1, "1"}, {2, G::SekisanSuu1, "1"}, {2, G::Kingaku1, "500"}}},
        {"back to a total row or a row of its kind, each share once", 0, 1, 0,
         {priced("8", "1250", {{G::TugiteRitu, "0.04"}}), kind(E::Tugite), priced("3", "777", {{G::TugiteRitu, "0.05"}}),
          kind(E::Tugite), kind(E::Syoukei), priced("2", "4000", {{G::TugiteRitu, "0.05"}}), kind(E::Tugite),
          kind(E::HyousiKei)},
         {{2, G::Kingaku1, "400"}, {4, G::Kingaku1, "116"}, {5, G::Kingaku1, "12847"}, {7, G::Kingaku1, "400"},
          {8, G::Kingaku1, "21247"}}},
        {"both tracks, the row's 掛率", 0, 1, 0,
         {priced("10", "1000", {{G::SijiRitu, "0.02"}, {G::HiroidasiSuu2, "4"}, {G::Tanka2, "900"}}),
          kind(E::Sijizai, {{G::Kakeritu, "1.5"}})},
         {{2, G::Kingaku1, "300"}, {2, G::Kingaku2, "108"}}},
        {"継手 writes an amount: 151.5 is 151", 0, 3, 0,
         {priced("1", "1010", {{G::TugiteRitu, "0.1"}}), kind(E::Tugite, {{G::Kakeritu, "1.5"}})},
         {{2, G::Kingaku1, "151"}}},
        {"接合材 writes mode 3's whole yen: 151.5 is 152", 0, 3, 0,
         {priced("1", "1010", {{G::SetugouRitu, "0.1"}}), kind(E::Setugouzai, {{G::Kakeritu, "1.5"}})},
         {{2, G::Kingaku1, "152"}}},
        {"shares 12.96 and 12.94 add 13 and 12", 0, 1, 0,
         {priced("2.592", "100", {{G::TugiteRitu, "0.05"}}), priced("2.588", "100", {{G::TugiteRitu, "0.05"}}),
          kind(E::Tugite)},
         {{3, G::Kingaku1, "25"}}},
        {"in mode 3 shares 12.6 and 12.4 add 13 and 12", 0, 3, 0,
         {priced("2.52", "100", {{G::TugiteRitu, "0.05"}}), priced("2.48", "100", {{G::TugiteRitu, "0.05"}}),
          kind(E::Tugite)},
         {{3, G::Kingaku1, "25"}}},
        {"a section with nothing to sum leaves the row blank", 0, 1, 0,
         {priced("10", "1000", {{G::TugiteRitu, "0.05"}}), kind(E::Syoukei), kind(E::Tugite)},
         {{3, G::Kingaku1, ""}, {3, G::SekisanSuu1, "1"}}},
        {"the composite style leaves quantity and amount blank", 1, 1, 0,
         {priced("10", "1000", {{G::TugiteRitu, "0.05"}}), kind(E::Tugite, {{G::HiroidasiSuu1, "3"}})},
         {{2, G::HiroidasiSuu1, ""}, {2, G::SekisanSuu1, ""}, {2, G::Kingaku1, ""}}},
        {"付属品 sums its base rows since the last total, not those below", 0, 1, 0,
         {kivtest::priced("5", "1000", {{G::BunNo, kivtest::codeText(E::Fuzokuhin1Hi)}, {G::FuzokuRitu, "0.1"}}),
          kind(E::Saikei),
          kivtest::priced("2", "1000", {{G::BunNo, kivtest::codeText(E::Fuzokuhin1Hi)}, {G::FuzokuRitu, "0.1"}}),
          priced("9", "1000", {{G::FuzokuRitu, "0.1"}}), kind(E::Fuzokuhin1), kind(E::Fuzokuhin2),
          kivtest::priced("3", "1000", {{G::BunNo, kivtest::codeText(E::Fuzokuhin1Hi)}, {G::FuzokuRitu, "0.1"}}),
          kind(E::KoumokunaiKei),
          kivtest::priced("4", "1000", {{G::BunNo, kivtest::codeText(E::Fuzokuhin2Hi)}, {G::FuzokuRitu, "0.1"}}),
          kind(E::Fuzokuhin2)},
         {{5, G::Kingaku1, "200"}, {6, G::Kingaku1, ""}, {10, G::Kingaku1, "400"}}},
    };
    // In the back-to-a-total case the shares are 0.04 x 10,000 = 400 and 0.05 x 2,331 = 116.55,
    // written 116. The 小計 is 10,000 + 400 + 2,331 + 116 = 12,847, and the 表紙計 adds 8,000 and its
    // 400 share to reach 21,247. In the 付属品 case row 5 counts only row 3's 2 x 1,000 x 0.1 = 200,
    // and row 10 only row 9's 400.
    for (const Case& c : cases)
        check(c);
}

TEST_F(LumpSumFigures, SundriesAndTransportSumTheRowsAboveAndSundriesRoundTheItemUp) {
    // One 雑材 rate shared by the cases that need nothing else on the row.
    const kivtest::Fields zai{{G::ZatuzaiRitu, "0.03"}};
    const Case cases[] = {
        {"雑材 0.03 of 5 x 2,000 x 補給 1.0", 0, 1, 0, {priced("5", "2000", zai), kind(E::Zatuzai)}, {{2, G::Kingaku1, "300"}}},
        {"with 付属品 0.1 on the row", 0, 1, 0,
         {priced("5", "2000", {{G::ZatuzaiRitu, "0.03"}, {G::FuzokuRitu, "0.1"}}), kind(E::Zatuzai)},
         {{2, G::Kingaku1, "330"}}},
        {"補給 0 (blank reads so): only the 付属品 part", 0, 1, 0,
         {priced("5", "2000", {{G::ZatuzaiRitu, "0.03"}, {G::FuzokuRitu, "0.1"}, {G::Hokyuu, "0"}}), kind(E::Zatuzai)},
         {{2, G::Kingaku1, "30"}}},
        {"a row summing its materials takes their sum; the next its own price again", 0, 1, 0,
         {priced("5", "2000", {{G::ZatuzaiRitu, "0.03"}, {G::ZaiGoukei, "1"}, {G::Zai1Suu, "1"}, {G::Zai1Tanka1, "1500"}}),
          priced("1", "1000", zai), kind(E::Zatuzai)},
         {{3, G::Kingaku1, "255"}}},
        {"restarts at a total row, its own kind passed over, rows below not counted", 0, 1, 0,
         {priced("5", "2000", zai), kind(E::Syoukei), priced("1", "1000", zai), kind(E::Zatuzai, {{G::Kakeritu, "2"}}),
          priced("7", "1000", zai)},
         {{4, G::Kingaku1, "60"}, {4, G::HiroidasiSuu1, "1"}}},
        {"digit rounding 2: 456 becomes 500", 0, 1, 2,
         {priced("1", "400", {{G::ZatuzaiRitu, "0.14"}}), kind(E::Zatuzai), kind(E::Syoukei)},
         {{2, G::Kingaku1, "100"}, {3, G::Kingaku1, "500"}}},
        {"digit rounding 3: 456 becomes 1,000", 0, 1, 3,
         {priced("1", "400", {{G::ZatuzaiRitu, "0.14"}}), kind(E::Zatuzai), kind(E::Syoukei)},
         {{2, G::Kingaku1, "600"}, {3, G::Kingaku1, "1000"}}},
        {"a round total is left", 0, 1, 2,
         {priced("1", "320", {{G::ZatuzaiRitu, "0.25"}}), kind(E::Zatuzai)},
         {{2, G::Kingaku1, "80"}}},
        {"rows below count in the total", 0, 1, 2,
         {priced("1", "320", {{G::ZatuzaiRitu, "0.25"}}), kind(E::Zatuzai), priced("1", "50")},
         {{2, G::Kingaku1, "130"}}},
        {"digit rounding 0 leaves the sum", 0, 1, 0,
         {priced("1", "400", {{G::ZatuzaiRitu, "0.14"}}), kind(E::Zatuzai)},
         {{2, G::Kingaku1, "56"}}},
        {"mode 3 wrote 496.5 as 497: the rounding up goes on from 497", 0, 3, 1,
         {priced("1", "1000", {{G::ZatuzaiRitu, "0.331"}}), kind(E::Zatuzai, {{G::Kakeritu, "1.5"}}), kind(E::Syoukei)},
         {{2, G::Kingaku1, "500"}, {3, G::Kingaku1, "1500"}}},
        {"mode 3 with a round total keeps the whole yen it wrote", 0, 3, 1,
         {priced("1", "1000", {{G::ZatuzaiRitu, "0.331"}}), priced("1", "3"), kind(E::Zatuzai, {{G::Kakeritu, "1.5"}})},
         {{3, G::Kingaku1, "497"}}},
        {"運搬費 0.02 of 12 x 1,000 and joints 0.2 of 10 x 1,000", 0, 1, 0,
         {priced("10", "1000", {{G::Hokyuu, "1.2"}, {G::TugiteRitu, "0.1"}, {G::SetugouRitu, "0.05"},
                                {G::SijiRitu, "0.05"}, {G::UnpanRitu, "0.02"}}),
          kind(E::Unpanhi, {{G::Kakeritu, "2"}})},
         {{2, G::Kingaku1, "280"}}},
        {"運搬費 with 雑材 0.05 on the row", 0, 1, 0,
         {priced("10", "1000", {{G::Hokyuu, "1.2"}, {G::TugiteRitu, "0.2"}, {G::ZatuzaiRitu, "0.05"},
                                {G::UnpanRitu, "0.02"}}),
          kind(E::Unpanhi)},
         {{2, G::Kingaku1, "294"}}},
        {"the composite style leaves both blank", 1, 1, 0,
         {priced("10", "1000", {{G::ZatuzaiRitu, "0.05"}, {G::UnpanRitu, "0.02"}}), kind(E::Zatuzai), kind(E::Unpanhi)},
         {{2, G::Kingaku1, ""}, {3, G::Kingaku1, ""}, {3, G::HiroidasiSuu1, ""}}},
    };
    // With digit rounding 2 the item is 400 + 56 = 456, raised to 500, so 雑材 takes 100; at 3 it
    // rises to 1,000 and 雑材 takes 600. A row below counts too: 320 + 80 + 50 = 450 rises to 500,
    // giving 130. The materials case takes 5 x 1,500 x 0.03 = 225 and 1,000 x 0.03 = 30, 255 in
    // all.
    for (const Case& c : cases)
        check(c);
}

TEST_F(LumpSumFigures, SleeveRowsPriceTheJointedRowsAboveThemInBothStyles) {
    // 10 units of 1,000 with 継手 0.1 and labour line 1 at 0.1 of the pipe fitter, はつり 0.1,
    // その他１ 0.2: labour 1,900, 継手 100, はつり 190, その他１ 418.
    const kivtest::Fields jointed{{G::TugiteRitu, "0.1"}, {G::Roumu1No, "18"}, {G::Bukake1, "0.1"},
                                  {G::HaturiRitu, "0.1"}, {G::Sonota1Ritu, "0.2"}};
    const kivtest::Fields fitter{{G::Tanka1, "19000"}};
    // The sleeve row's 掛率; the mode-3 case uses 0.15 instead and gets 5,412.
    const kivtest::Fields sleeve{{G::Kakeritu, "0.1"}};
    const Case cases[] = {
        {"posting style: 3,608 a unit at the 労務費1 row's price below", 0, 1, 0,
         {priced("10", "1000", jointed), kind(E::Sleeve, sleeve), priced("7", "1000", jointed), kind(E::Roumuhi1, fitter)},
         {{2, G::Kingaku1, "3608"}, {2, G::HiroidasiSuu1, "1"}}},
        {"no 労務費1 row: no labour in it", 0, 1, 0,
         {priced("10", "1000", jointed), kind(E::Sleeve, sleeve)},
         {{2, G::Kingaku1, "1100"}}},
        {"a row without joints adds nothing; a total row or another sleeve row is passed over", 0, 1, 0,
         {priced("10", "1000", jointed), kind(E::Syoukei), priced("5", "1000"), kind(E::Sleeve, sleeve),
          kind(E::Sleeve, sleeve)},
         {{4, G::Kingaku1, "1100"}, {5, G::Kingaku1, "1100"}}},
        {"a jointed row below never counts: blank", 0, 1, 0,
         {kind(E::Sleeve, sleeve), priced("10", "1000", jointed)},
         {{1, G::Kingaku1, ""}, {1, G::SekisanSuu1, "1"}}},
        {"composite style: the composite 3,600 a unit, amounts kept", 1, 1, 0,
         {priced("10", "1000", jointed), kind(E::Sleeve, sleeve), kind(E::Roumuhi1, fitter)},
         {{2, G::Kingaku1, "3600"}, {2, G::HiroidasiSuu1, "1"}, {2, G::SekisanSuu1, "1"}}},
        {"mode 3: 3,608 with the rounding to hundredths", 0, 3, 0,
         {priced("10", "1000", jointed), kind(E::Sleeve, {{G::Kakeritu, "0.15"}}), kind(E::Roumuhi1, fitter)},
         {{2, G::Kingaku1, "5412"}}},
    };
    for (const Case& c : cases)
        check(c);
    // Without its rate the row asks for one: not the model's to answer; the program blanks both
    // amounts.
    const std::vector<kivtest::Fields> unrated{priced("10", "1000", jointed), kind(E::Sleeve)};
    // The model is given the same two rows, keyed as item 1 rows 1 and 2, and must refuse before
    // giving any figures.
    EXPECT_THROW(modelOf(0, 1, 0).item({kivtest::rowOf(1, 1, unrated[0]), kivtest::rowOf(1, 2, unrated[1])}), UnmodelledRow);
    estimate({unrated});
    toItem(1);
    recalcItem();
    EXPECT_EQ(at(2, G::Kingaku1), "");
    // Exactly one rate prompt is recorded for the one unrated row.
    EXPECT_EQ(messagesWith("経費等の掛率に数値が入力されていません"), 1);
}

// A 雑材 row rounding the item up with a row below that follows its amount: the settle step's
// rule, worked out by the model from the unraised start (the 雑材 rows at their sums, the
// expense and tax rows from them), then passes that raise, four at most, ending at one that
// changes nothing.
TEST_F(LumpSumFigures, ARoundingUpThatRowsBelowFollowTakesTheLaddersRule) {
    // 0.14 of 雑材 on the priced row, so a 4,000 row starts the 雑材 at 560, and a 400 row at 56.
    const kivtest::Fields sundries{{G::ZatuzaiRitu, "0.14"}};
    const Case cases[] = {
        // 4,560 with the expense at 456, rounded to 500: 雑材 takes 40 to 5,100; the expense on
        // 4,600 is 460, again 500, and the next pass changes nothing.
        {"an expense row below, rounded to hundreds, lands at once", 0, 1, 2,
         {priced("1", "4000", sundries), kind(E::Zatuzai), kind(E::Keihi1, {{G::Kakeritu, "0.1"}}), kind(E::Syoukei)},
         {{2, G::Kingaku1, "600"}, {3, G::Kingaku1, "500"}, {4, G::Kingaku1, "5100"}}},
        // 雑材 100 and tax 60 to start; then 440 (tax 94), 406 (90), 410 (91), 409 (90): four
        // passes, and no amount lands on 1,000 (909 gives 999, 910 gives 1,001).
        {"a tax row below that never lands: the fourth raising pass stands", 0, 1, 3,
         {priced("1", "500", {{G::Hokyuu, "1"}, {G::ZatuzaiRitu, "0.2"}}), kind(E::Zatuzai),
          kind(E::Syouhizei, {{G::Kakeritu, "0.1"}}), kind(E::HyousiKei)},
         {{2, G::Kingaku1, "409"}, {3, G::Kingaku1, "90"}, {4, G::Kingaku1, "999"}}},
        // Both at their sums of 56: the first takes 88 to 600 with the second's 56 below it,
        // and the second then has nothing to raise.
        {"two 雑材 rows", 0, 1, 2, {priced("1", "400", sundries), kind(E::Zatuzai), kind(E::Zatuzai)},
         {{2, G::Kingaku1, "144"}, {3, G::Kingaku1, "56"}}},
    };
    // Each case runs through check(), so the program's two recalculations must end on the figures
    // the model reaches through its raising passes.
    for (const Case& c : cases)
        check(c);
}

} // namespace
