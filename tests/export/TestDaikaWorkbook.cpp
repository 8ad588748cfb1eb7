// Command 32889 (the composite unit-price workbook) as a user runs it: the sheet "代価表" read
// back by an independent reader, the blocks and lines of the saved workbook, the calls of one
// line, the page fill, the dialog's proposal and the run's failures.
#include "export/ExcelExportFixture.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

#include "estimate/KivMessage.h"
#include "export/DaikaExcelDialog.h"
#include "platform/automation/ExcelMembers.h"

namespace kivtest {
namespace {

using G = GyouRecord;
using kiv::automation::Call;

// The expected texts are padded to fixed byte widths, a double-byte character counting as two:
// "VP管" is four bytes, and 26 blanks make a 30-byte name cell.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Adds to the export fixture one run of the command and helpers that turn the sheet "代価表" into
// comparable lines.
class DaikaWorkbookTest : public ExcelExportFixture {
protected:
    // 32889 with the path typed (the old file removed first), ２行間隔で出力 ticked when asked,
    // then OK or Cancel.
    void daikaExcel(std::optional<std::filesystem::path> path = {}, bool ok = true, bool doubleSpacing = false) {
        const std::filesystem::path p = path ? *path : out();
        std::error_code ec;
        std::filesystem::remove(p, ec);
        backend.expectDialog(
            [p, ok, doubleSpacing](kiv::ui::headless::DialogDriver& d) {
                d.type(CDaikaExcelDialog::IDC_PATH, p.string());
                if (doubleSpacing)
                    d.click(CDaikaExcelDialog::IDC_DOUBLE_SPACING);
                d.click(ok ? kiv::ui::IDOK : kiv::ui::IDCANCEL);
            },
            CDaikaExcelDialog::IDD);
        view->onCommand(ID_DAIKA_EXCEL);
        backend.processPending();
    }
    // Sets the style straight on the document's parsed settings: 1 for the composite-price style,
    // 0 for the labour-posting style.
    void style(int sekisanYousiki) { doc->m_SetteiValues.SekisanYousiki = sekisanYousiki; }

    // A cell as "text" (right blanks cut, "^" when centred) or "number@format".
    static std::string cellSummary(const CellModel& c) {
        if (c.kind == CellModel::Kind::Number) {
            char b[40];
            // %.15g prints whole numbers without a fraction and keeps 15 significant digits, so
            // 0.15 shows as "0.15" and 1,000,000,000,000 stays whole.
            std::snprintf(b, sizeof b, "%.15g", c.number);
            return std::string(b) + "@" + c.numberFormat;
        }
        std::string t = kiv::text::toUtf8(c.text);
        // On an all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
        // text is erased and an empty string remains.
        t.erase(t.find_last_not_of(' ') + 1);
        return t + (c.centred ? "^" : "");
    }
    // Every row from 2 that holds a value, its cells A-H joined by "|".
    std::vector<std::string> lines() {
        // Starts at row 2 to skip the header row.
        const SheetModel& s = sheet("代価表");
        std::vector<std::string> out;
        for (int r = 2; r <= lastRow(s); ++r) {
            bool any = false;
            std::string line;
            for (int c = 1; c <= 8; ++c) {
                const CellModel* cell = s.find(r, c);
                // A missing cell and an Empty cell both count as no value; a row counts as soon as
                // one of its eight cells holds something.
                any = any || (cell && cell->kind != CellModel::Kind::Empty);
                line += (c > 1 ? "|" : "") + (cell ? cellSummary(*cell) : std::string());
            }
            // Fill rows carry frames and formats but no value, so they drop out and the line count
            // equals the rows the blocks use.
            if (any)
                out.push_back(line);
        }
        return out;
    }
    // The last row the export wrote: every row it writes gets its height (the stand-in keeps the
    // bottom frame of a row on the cells below it).
    static int lastRow(const SheetModel& s) { return s.rowHeights.empty() ? 0 : s.rowHeights.rbegin()->first; }
};

// Expected lines in cellSummary's form for the fixture's VP row: a title line with zero amounts,
// the material line of 2 m at 500 making 1000, and the closing row of a block.
const std::string kTitle = "|VP管||0@#,###|^|0@#,###|0@#,###|";
const std::string kMaterial = "|配管||2@#,###|m^|500@#,###|1000@#,###|";
const std::string kSeparator = "|||0@#,###|^|0@#,###|0@#,###|";
// total and tanka give the 計 and 複合単価 lines with amount g in column G; lump gives a rate line with
// the given name and label, quantity 1 in unit 式, price 0 and amount g.
std::string total(const std::string& g) { return "|　　　計　　　||0@#,###|^|0@#,###|" + g + "@#,###|"; }
std::string tanka(const std::string& g) { return "|複　合　単　価||0@#,###|^|0@#,###|" + g + "@#,###|"; }
std::string lump(const char* name, const char* label, const char* g) {
    return std::string("|") + name + "|" + label + "|1@#,###|式^|0@#,###|" + g + "@#,###|";
}

using DaikaWorkbookFileTest = DaikaWorkbookTest;

TEST_F(DaikaWorkbookFileTest, AnIndependentReaderSeesTheSheetABlockAndThePageFill) {
    openEstimate({vpRow(1, 1, {{G::Bikou1, sj("備考A")}})});
    daikaExcel();
    ASSERT_EQ(saves, 1);
    EXPECT_FALSE(doc->isModified());
    // One block of five rows (2-6) and fill rows 7-51 make 50 rows under the header; the
    // expectations end at row 51, and row 52 carries no height.
    auto kv = readWorkbook(out(), 52);
    // As Python shows a text: the full-width blank escaped.
    auto q = [](std::string s) {
        // The replacement holds no full-width blank, so searching again from the start ends once
        // all are replaced.
        for (std::size_t i; (i = s.find("　")) != std::string::npos;)
            s.replace(i, 3, "\\u3000");
        return "'" + s + "'";
    };
    // Text cells carry the General format, size 11 and the border marker; header and unit cells
    // are centred as well.
    const std::string cell = "|General|11.0|None|tttt|";
    const std::string centred = "|General|11.0|center|tttt|";
    const std::map<std::string, std::string> expected = {
        {"sheets", "Sheet1,代価表"},
        {"代価表.page", "portrait,9,None,0,True"},
        {"代価表.titles", "$1:$1"},
        {"代価表.header", "単　価　表|20"},
        {"代価表.footer", "&P ページ"},
        {"代価表.margins", "1.111111,0.833333,0.833333,0.666667"},
        {"代価表.width.A", "6.7109375"},
        {"代価表.width.B", "30.7109375"},
        {"代価表.width.C", "30.7109375"},
        {"代価表.width.D", "10.7109375"},
        {"代価表.width.E", "4.7109375"},
        {"代価表.width.F", "15.7109375"},
        {"代価表.width.G", "15.7109375"},
        {"代価表.width.H", "30.7109375"},
        {"代価表!A1", q("項目") + centred + "str"},
        {"代価表!B1", q("品         名") + centred + "str"},
        {"代価表!C1", q("規          格") + centred + "str"},
        {"代価表!D1", q("数 量 ") + centred + "str"},
        {"代価表!E1", q("単位") + centred + "str"},
        {"代価表!F1", q("単  価") + centred + "str"},
        {"代価表!G1", q("金     額") + centred + "str"},
        {"代価表!H1", q("備          考") + centred + "str"},
        // The title row.
        {"代価表!A2", "None" + cell + "NoneType"},
        {"代価表!B2", q("VP管" + blanks(26)) + cell + "str"},
        {"代価表!C2", q(blanks(30)) + cell + "str"},
        {"代価表!D2", "0|#,###|11.0|None|tttt|int"},
        {"代価表!E2", "None" + centred + "NoneType"},
        {"代価表!F2", "0|#,###|11.0|None|tttt|int"},
        {"代価表!G2", "0|#,###|11.0|None|tttt|int"},
        {"代価表!H2", q("備考A" + blanks(25)) + cell + "str"},
        // The material line.
        {"代価表!B3", q("配管" + blanks(26)) + cell + "str"},
        {"代価表!D3", "2|#,###|11.0|None|tttt|int"},
        {"代価表!E3", q("m   ") + centred + "str"},
        {"代価表!F3", "500|#,###|11.0|None|tttt|int"},
        {"代価表!G3", "1000|#,###|11.0|None|tttt|int"},
        {"代価表!H3", q(blanks(30)) + cell + "str"},
        // 計, 複合単価, the closing row and the first and last fill rows.
        {"代価表!B4", q("　　　計　　　") + cell + "str"},
        {"代価表!G4", "1000|#,###|11.0|None|tttt|int"},
        {"代価表!B5", q("複　合　単　価") + cell + "str"},
        {"代価表!G5", "1000|#,###|11.0|None|tttt|int"},
        {"代価表!B6", "None" + cell + "NoneType"},
        {"代価表!G6", "0|#,###|11.0|None|tttt|int"},
        {"代価表!A7", "None" + cell + "NoneType"},
        {"代価表!D7", "None|#,###|11.0|None|tttt|NoneType"},
        {"代価表!E7", "None" + centred + "NoneType"},
        {"代価表!H51", "None" + cell + "NoneType"},
        {"代価表.height.52", "None"},
        {"Sheet1.max_row", "1"},
    };
    for (const auto& [k, v] : expected)
        EXPECT_EQ(kv[k], v) << k;
    // Every row from the header to the last fill row is 25 high, and each of its cells A-H carries
    // the border marker.
    for (int r = 1; r <= 51; ++r) {
        EXPECT_EQ(kv["代価表.height." + std::to_string(r)], "25.0") << r;
        for (char c : std::string("ABCDEFGH")) {
            const std::string& v = kv["代価表!" + std::string(1, c) + std::to_string(r)];
            EXPECT_NE(v.find("|tttt|"), std::string::npos) << c << r << " " << v;
        }
    }

    // An amount past 32 bits arrives whole, as a whole number.
    openEstimate({vpRow(1, 1, {{G::Zai1Suu, "1000"}, {G::Zai1Tanka1, "1000000000"}})});
    daikaExcel(out("big.xlsx"));
    kv = readWorkbook(out("big.xlsx"), 5);
    EXPECT_EQ(kv["代価表!G3"], "1000000000000|#,###|11.0|None|tttt|int");
    EXPECT_EQ(kv["代価表!G5"], "1000000000000|#,###|11.0|None|tttt|int");
}

TEST_F(DaikaWorkbookTest, RateLinesWithTheWorkbooksPrefixes) {
    // One labour entry, number 5, at 20000; with the rate 0.15 it makes a labour amount of 3000,
    // which the labour-based rates work on.
    labour({{5, "電工", "20000"}});
    // With labour at 3000, はつり at 10% of it gives 300 and the first その他 at 5% of labour plus はつり
    // gives 3300 × 0.05 = 165. Without はつり the two その他 lines give 3000 × 0.05 = 150 and (1000 +
    // 3000) × 0.03 = 120.
    const std::vector<std::pair<int, std::string>> labourRates = {
        {G::Roumu1No, "5"}, {G::Roumu1Bukake, "0.15"}, {G::HaturiRitu, "0.10"}, {G::Sonota1Ritu, "0.05"}, {G::Sonota2Ritu, "0.03"}};
    auto with = [](std::vector<std::pair<int, std::string>> f, std::vector<std::pair<int, std::string>> more) {
        f.insert(f.end(), more.begin(), more.end());
        return f;
    };
    // The material rates work on the line of 2 m at 500: 継手 and 付属品 on the unit price (500 × 5% =
    // 25, 500 × 10% = 50), 雑材料 and 運搬費 on the 1000 of material (30 and 20). The labels show the
    // rate as a whole percent two characters wide, "x 5%" beside "x10%".
    const struct {
        const char* what;
        std::vector<std::pair<int, std::string>> fields;
        std::vector<std::string> between;   // the lines between the material line and 計
    } cases[] = {
        {"継手", {{G::TugiteRitu, "0.05"}}, {lump("継　　　　　手", "管単価x 5%", "25")}},
        {"付属品", {{G::FuzokuRitu, "0.1"}}, {lump("付　　属　　品", "(管)x10%", "50")}},
        {"雑材料", {{G::ZatuzaiRitu, "0.03"}}, {lump("雑　　材　　料", "(材)x 3%", "30")}},
        {"運搬費", {{G::UnpanRitu, "0.02"}}, {lump("運　　搬　　費", "(材+雑)x 2%", "20")}},
        {"はつり and both その他",
         labourRates,
         {lump("は つ り 補 修", "労務費x10%", "300"), lump("そ　　の　　他", "(労+はつり)x 5%", "165"),
          lump("そ　　の　　他", "(材+労)x 3%", "129")}},
        {"without はつり",
         with(labourRates, {{G::HaturiRitu, ""}}),
         {lump("そ　　の　　他", "(労)x 5%", "150"), lump("そ　　の　　他", "(材+労)x 3%", "120")}},
        {"with 雑材料",
         with(labourRates, {{G::ZatuzaiRitu, "0.03"}}),
         {lump("雑　　材　　料", "(材)x 3%", "30"), lump("は つ り 補 修", "労務費x10%", "300"),
          lump("そ　　の　　他", "(労+はつり)x 5%", "165"), lump("そ　　の　　他", "(材+労+雑+運)x 3%", "129")}},
    };
    // The labour line: 0.15 人 at 20000 makes 3000, its quantity in a format that shows up to four
    // decimals.
    const std::string labourLine = "|労　　務　　費|電工|0.15@#,##0.####|人^|20000@#,###|3000@#,###|";
    for (const auto& c : cases)
        for (int yousiki : {0, 1}) {
            // Each case and style starts from a freshly opened estimate, then sets the style.
            openEstimate({vpRow(1, 1, c.fields)});
            style(yousiki);
            daikaExcel();
            const std::vector<std::string> l = lines();
            ASSERT_GE(l.size(), 5u) << c.what;
            EXPECT_EQ(l[0], kTitle) << c.what;
            EXPECT_EQ(l[1], kMaterial) << c.what;
            // Drops the title and material lines in front and the 計, 複合単価 and closing lines at the
            // end.
            std::vector<std::string> between(l.begin() + 2, l.end() - 3);
            // The composite style alone shows the labour line, right after the rates on materials.
            std::vector<std::string> expected = c.between;
            // Only the cases built on labourRates have more than one field, so only they have a
            // labour entry to show; the labour line goes in front of the first line that is not
            // 雑材料.
            if (yousiki == 1 && c.fields.size() > 1) {
                const auto at = std::find_if(expected.begin(), expected.end(),
                                             [](const std::string& s) { return s.find("雑　　材　　料") == std::string::npos; });
                expected.insert(at, labourLine);
            }
            EXPECT_EQ(between, expected) << c.what << " style " << yousiki;
            // The first 16 bytes of the UTF-8 text reach just past 計, so the label is checked and
            // the amount is not.
            EXPECT_EQ(l[l.size() - 3].substr(0, 16), total("").substr(0, 16)) << c.what;
            EXPECT_EQ(l.back(), kSeparator) << c.what;
        }
}

TEST_F(DaikaWorkbookTest, LabourLinesInTheCompositeStyleOnly) {
    labour({{5, "電工", "20000"}, {12, "配管工", "18000"}});
    // The blanks in front of 0.15 do not stop the rate from reading as 0.15.
    openEstimate({vpRow(1, 1, {{G::Roumu1No, "5"}, {G::Roumu1Bukake, "  0.15"}, {G::Roumu2Bukake, "0.5"},
                               {G::Roumu3No, "12"}, {G::Roumu3Bukake, "0.1"}, {G::Bikou2, sj("備考B")}})});
    style(1);
    daikaExcel();
    const SheetModel& s = sheet("代価表");
    // Lines 1 and 3 on consecutive rows (line 2 has a rate but no number), each from its own entry.
    EXPECT_EQ(textOf(s, "B4"), "労　　務　　費");
    // The labour name is padded to 12 bytes, a double-byte character counting as two: 電工 is four
    // bytes plus 8 blanks, 配管工 six plus 6.
    EXPECT_EQ(textOf(s, "C4"), "電工" + blanks(8));
    EXPECT_EQ(at(s, "D4").number, 0.15);
    EXPECT_EQ(at(s, "D4").numberFormat, "#,##0.####");
    EXPECT_EQ(textOf(s, "E4"), "人");
    EXPECT_TRUE(at(s, "E4").centred);
    EXPECT_EQ(at(s, "F4").number, 20000);
    EXPECT_EQ(at(s, "F4").numberFormat, "#,###");
    EXPECT_EQ(at(s, "G4").number, 3000);
    // Each labour line carries the row's Bikou2 in column H, padded to 30 bytes.
    EXPECT_EQ(textOf(s, "H4"), "備考B" + blanks(25));
    EXPECT_EQ(textOf(s, "C5"), "配管工" + blanks(6));
    EXPECT_EQ(at(s, "F5").number, 18000);
    // Entry 3 gives 18000 × 0.1 = 1800.
    EXPECT_EQ(at(s, "G5").number, 1800);
    EXPECT_EQ(textOf(s, "H5"), "備考B" + blanks(25));
    EXPECT_EQ(textOf(s, "B6"), "　　　計　　　");
    // ２行間隔で出力 changes nothing in the workbook.
    const std::vector<std::string> single = lines();
    daikaExcel({}, true, true);
    EXPECT_EQ(lines(), single);

    // The same row in the labour-posting style: the labour is posted elsewhere, no labour line.
    style(0);
    daikaExcel();
    const std::vector<std::string> l = lines();
    // Title, material, 計, 複合単価 and the closing row: five lines, none of them for labour.
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[2].substr(0, 16), total("").substr(0, 16));
}

TEST_F(DaikaWorkbookTest, FlagsDecideBlocksAndTheirEndsInTheLabourPostingStyle) {
    labour({{5, "電工", "20000"}});
    const std::vector<std::string> rows = {
        // 材料を合計 alone: materials and rates only, though its labour makes an その他1 amount.
        vpRow(1, 1, {{G::FukuHyouji, "0"}, {G::ZaiGoukei, "1"}, {G::TugiteRitu, "0.05"}, {G::Roumu1No, "5"},
                     {G::Roumu1Bukake, "0.15"}, {G::Sonota1Ritu, "0.05"}}),
        vpRow(1, 2, {{G::Hinmei, "B"}}),
        // Rates without either flag.
        vpRow(1, 3, {{G::Hinmei, "C"}, {G::FukuHyouji, "0"}, {G::Roumu1No, "5"}, {G::Roumu1Bukake, "0.15"}}),
    };
    openEstimate(rows);
    daikaExcel();
    // The first block ends after its material and 継手 lines with no 計. B's block follows with 計 and
    // 複合単価 of 1000, the material of its own block alone. C, with rates but neither flag, gets no
    // block in this style.
    EXPECT_EQ(lines(), (std::vector<std::string>{kTitle, kMaterial, lump("継　　　　　手", "管単価x 5%", "25"),
                                                 "|B||0@#,###|^|0@#,###|0@#,###|", kMaterial, total("1000"), tanka("1000"),
                                                 kSeparator}));

    // In the composite style every row with a flag or a rate gets a whole block.
    openEstimate(rows);
    style(1);
    daikaExcel();
    const std::vector<std::string> l = lines();
    // One closing row per block: each of the three rows gets a block of its own.
    EXPECT_EQ(std::count(l.begin(), l.end(), kSeparator), 3);
    EXPECT_NE(std::find(l.begin(), l.end(), "|C||0@#,###|^|0@#,###|0@#,###|"), l.end());
}

TEST_F(DaikaWorkbookTest, PageFillToFiftyRows) {
    // Closed blocks take 5 rows (title, material, 計, 複合単価, closing row); 材料を合計 blocks
    // of the labour-posting style 2 (title, material).
    auto estimate = [](int closed, int open) {
        std::vector<std::string> rows;
        int g = 0;
        for (int i = 0; i < closed; ++i, ++g)
            rows.push_back(vpRow(1, g + 1, {{G::Hinmei, "K" + std::to_string(g)}}));
        for (int i = 0; i < open; ++i, ++g)
            rows.push_back(vpRow(1, g + 1, {{G::Hinmei, "K" + std::to_string(g)}, {G::FukuHyouji, "0"}, {G::ZaiGoukei, "1"}}));
        return rows;
    };
    // Closed blocks take 5 rows and open ones 2. So 9×5 + 2×2 = 49 rows fill out to row 51, 10×5 =
    // 50 reach it exactly, 9×5 + 3×2 = 51 run one row onto a second page that is filled to row
    // 101, and no block leaves only the header.
    const struct {
        int closed, open, blockRows, lastRow;
    } cases[] = {
        {9, 2, 49, 51},
        {10, 0, 50, 51},
        {9, 3, 51, 101},
        {0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        // When both counts are zero the fixture's own rows are used, and this case expects them to
        // give no block.
        openEstimate(c.closed + c.open ? estimate(c.closed, c.open) : fixtureRows());
        daikaExcel();
        const SheetModel& s = sheet("代価表");
        EXPECT_EQ(static_cast<int>(lines().size()), c.blockRows) << c.blockRows;
        EXPECT_EQ(lastRow(s), c.lastRow) << c.blockRows;
        // Fill rows: framed, 25 high, no values.
        for (int r = 2 + c.blockRows; r <= c.lastRow; ++r) {
            EXPECT_TRUE(framed(s, r, 1) && framed(s, r, 8)) << r;
            EXPECT_EQ(s.rowHeights.at(r), 25.0) << r;
            EXPECT_EQ(at(s, "D" + std::to_string(r)).numberFormat, "#,###");
            EXPECT_TRUE(at(s, "E" + std::to_string(r)).centred);
        }
    }
}

TEST_F(DaikaWorkbookTest, CallsOfTheRunAndOfOneLine) {
    openEstimate({vpRow(1, 1)});
    std::vector<std::string> calls;
    // The first hook records every automation call as text, in the order made.
    kiv::automation::setCallHooks({[&](const Call& c) { calls.push_back(callText(c)); }, nullptr});
    daikaExcel();
    // The run makes exactly one progress dialog.
    EXPECT_EQ(CProgressDlg::s_Made, madeBefore + 1);
    // Returns the first call that starts with the given text and the calls after it, at most n in
    // all.
    auto from = [&](const std::string& first, std::size_t n) {
        auto it = std::find_if(calls.begin(), calls.end(), [&](const std::string& s) { return s.rfind(first, 0) == 0; });
        std::vector<std::string> out;
        for (; it != calls.end() && out.size() < n; ++it)
            out.push_back(*it);
        return out;
    };
    const std::string frame = "Range.AD3 call | UI4 1 | I4 2 | I4 1 | UI4 1 | UI4 1";
    auto get = [](const char* cell) { return std::string("Worksheet.C5 get | BSTR \"") + cell + "\" | BSTR \"" + cell + "\""; };
    auto text = [](const std::string& t) { return "Range.56C put | ARRAY 1x10 \"" + t + "\""; };
    // Row 3, cell by cell: each cell is fetched by its address and given its value, numeric cells
    // then get the #,### format, and every cell gets the same frame call. E gets one more put
    // after its frame, and A alone gets a put of 25. The list ends at the fetch of A4, so row 3
    // makes no other call.
    const std::vector<std::string> material = {
        get("A3"), text(""), "Range.110 put | UI4 25", frame,
        get("B3"), text("配管" + blanks(26)), frame,
        get("C3"), text(blanks(30)), frame,
        get("D3"), "Range.56C put | R8 2", "Range.C1 put | BSTR \"#,###\"", frame,
        get("E3"), text("m   "), frame, "Range.88 put | I2 -4108",
        get("F3"), "Range.56C put | R8 500", "Range.C1 put | BSTR \"#,###\"", frame,
        get("G3"), "Range.56C put | R8 1000", "Range.C1 put | BSTR \"#,###\"", frame,
        get("H3"), text(blanks(30)), frame,
        get("A4"),
    };
    EXPECT_EQ(from(get("A3"), material.size()), material);
    // Naming the sheet 代価表 is followed directly by a get on the worksheet.
    EXPECT_EQ(from("Worksheet.6E put", 2), (std::vector<std::string>{"Worksheet.6E put | BSTR \"代価表\"", "Worksheet.3E6 get"}));
    // Header B gets its text, a put of 30 and the frame, then the same put the centred E3 cell
    // got, before C1 is fetched.
    EXPECT_EQ(from(get("B1"), 6), (std::vector<std::string>{get("B1"), text("品         名"), "Range.F2 put | UI4 30", frame,
                                                           "Range.88 put | I2 -4108", get("C1")}));
    const std::vector<std::string> end = {
        "Workbook.11C call | BSTR \"" + out().string() +
            "\" | missing | missing | missing | missing | missing | I4 0 | missing | missing | missing | missing",
        "Application.4BA put | BOOL TRUE",
        "Application.12E call",
    };
    // The run ends with a call carrying the output path, then an application put and an
    // application call, with nothing after them.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()), end);
}

TEST_F(DaikaWorkbookTest, DialogProposalAndBrowse) {
    openEstimate({vpRow(1, 1)});
    // The document path a.KIV makes the proposal a.XLSX in the same folder.
    doc->setPathName(exeDir / "a.KIV", false);
    std::string shown;
    // The file dialog is answered with no file and the dialog itself is then cancelled, so nothing
    // is saved.
    backend.expectFile(std::nullopt);
    backend.expectDialog(
        [&](kiv::ui::headless::DialogDriver& d) {
            shown = d.textUtf8(CDaikaExcelDialog::IDC_PATH);
            // 参照 starts from the proposal, not from what was typed.
            d.type(CDaikaExcelDialog::IDC_PATH, (exeDir / "typed.xlsx").string());
            d.click(CDaikaExcelDialog::IDC_BROWSE);
            d.click(kiv::ui::IDCANCEL);
        },
        CDaikaExcelDialog::IDD);
    view->onCommand(ID_DAIKA_EXCEL);
    EXPECT_EQ(shown, (exeDir / "a.XLSX").string());
    ASSERT_FALSE(backend.prompts().empty());
    const auto& file = backend.prompts().back();
    EXPECT_EQ(file.kind, "file");
    EXPECT_EQ(file.text, (exeDir / "a.XLSX").string());
    EXPECT_EQ(file.caption, "EXCEL2007(*.XLSX)|*.XLSX||");
    EXPECT_EQ(file.style, static_cast<unsigned>(kiv::ui::OFN_HIDEREADONLY | kiv::ui::OFN_OVERWRITEPROMPT));
    EXPECT_EQ(saves, 0);

    // The chosen file is written without asking again; a typed existing one is asked about.
    ASSERT_TRUE(kiv::files::writeFileAtomically(out("chosen.xlsx"), "old"));
    backend.expectFile(out("chosen.xlsx"));
    backend.expectMessageBox(kiv::ui::IDYES, "上書きしますか");   // the file dialog's own question
    // After 参照 picks the file and OK is clicked, the export saves without a second overwrite
    // question.
    backend.expectDialog([](kiv::ui::headless::DialogDriver& d) { d.click(CDaikaExcelDialog::IDC_BROWSE).click(kiv::ui::IDOK); },
                         CDaikaExcelDialog::IDD);
    view->onCommand(ID_DAIKA_EXCEL);
    backend.processPending();
    EXPECT_EQ(saves, 1);
    // Typing the same existing path brings up 上書きしますか; answering Cancel leaves saves at 1.
    backend.expectMessageBox(kiv::ui::IDCANCEL, "上書きしますか");
    backend.expectDialog(
        [&](kiv::ui::headless::DialogDriver& d) { d.type(CDaikaExcelDialog::IDC_PATH, out("chosen.xlsx").string()).click(kiv::ui::IDOK); },
        CDaikaExcelDialog::IDD);
    view->onCommand(ID_DAIKA_EXCEL);
    EXPECT_EQ(saves, 1);
}

TEST_F(DaikaWorkbookTest, UntitledAndFailedRunsStoreAndWriteNothing) {
    openEstimate({vpRow(1, 1)});
    // Puts the cursor at row 1, field 9, so the failed run below can be checked to hand the view
    // back where it was.
    placeCursor(1, 1, 9);
    // Untitled: the empty proposal stops at the path check.
    std::string shown = "?";
    backend.expectDialog(
        [&](kiv::ui::headless::DialogDriver& d) {
            shown = d.textUtf8(CDaikaExcelDialog::IDC_PATH);
            d.click(kiv::ui::IDOK);
        },
        CDaikaExcelDialog::IDD);
    backend.expectMessageBox(kiv::ui::IDOK, "ファイルが作成できません。");
    view->onCommand(ID_DAIKA_EXCEL);
    // An untitled document proposes an empty path.
    EXPECT_EQ(shown, "");
    EXPECT_EQ(saves, 0);
    // The run stops before the progress dialog is made and leaves the document unmodified.
    EXPECT_EQ(CProgressDlg::s_Made, madeBefore);
    EXPECT_FALSE(doc->isModified());

    // A call failing in the middle: the application handed back, nothing saved, the view back.
    int values = 0;
    kiv::automation::setCallHooks(
        {nullptr, [&](const Call& c) { return c.dispid == kiv::automation::dispid::Value2 && ++values == 20; }});
    backend.expectMessageBox(kiv::ui::IDOK, "ファイルが作成できません。");
    daikaExcel();
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(std::filesystem::exists(out()));
    // Cursor, caret and wait cursor are back as they were before the run, and every queued answer
    // was used, so the failure box came up once.
    EXPECT_EQ(cursorRow(), 1);
    EXPECT_EQ(field(), 9);
    EXPECT_TRUE(view->caret().visible);
    EXPECT_EQ(kiv::ui::App::instance()->waitCursorDepth(), 0);
    EXPECT_EQ(backend.pendingAnswers(), 0u);

    // The save itself failing (a full disk, for root too): nothing is made, the message names
    // the file and the reason.
    kiv::automation::setCallHooks({});
    {
        // The write fault lasts for this block only and makes the file write fail with ENOSPC; the
        // box gives the path and the reason on lines of their own.
        kiv::files::WriteFault full(ENOSPC);
        backend.expectMessageBox(kiv::ui::IDOK, "ファイルが作成できません。\n" + out().string() +
                                                    "\nディスクの空き容量が不足しています。");
        daikaExcel();
    }
    EXPECT_FALSE(std::filesystem::exists(out()));
    EXPECT_EQ(backend.pendingAnswers(), 0u);
}

// The walk's row messages are listed once the view is back, before the failure box of the
// workbook.
TEST_F(DaikaWorkbookTest, GatheredRowMessagesComeBeforeTheFailureBox) {
    labour({{5, "電工", "     20000"}});
    openEstimate({vpRow(1, 1, {{G::Roumu1Bukake, "0.15"}})});   // a rate, and no labour line named
    int values = 0;
    // The same call fails as above, so the run ends with the failure box.
    kiv::automation::setCallHooks(
        {nullptr, [&](const Call& c) { return c.dispid == kiv::automation::dispid::Value2 && ++values == 20; }});
    std::vector<std::string> shown;
    SetKivMessageHook([&](const std::string& text) {
        // pendingAnswers stays 1 until the failure box uses its answer, so a message shown while
        // it is 1 is marked as coming before the box.
        shown.push_back(backend.pendingAnswers() == 1 ? "before the failure box: " + text : "out of order: " + text);
    });
    backend.expectMessageBox(kiv::ui::IDOK, "ファイルが作成できません。");
    daikaExcel();
    SetKivMessageHook({});
    EXPECT_EQ(saves, 0);
    // The walk gives one message, for the row with a rate but no labour number.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("before the failure box: 労務単価1が入力されていない行があります。"), std::string::npos)
        << shown[0];
    EXPECT_EQ(backend.pendingAnswers(), 0u);
}

} // namespace
} // namespace kivtest
