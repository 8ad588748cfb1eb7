// Prints, the preview, text files and workbooks of an estimate opened with a settings or labour
// file that cannot be used show the figures the estimate holds: every output is made once with
// the good files and once with the damaged file, and compared line by line. The 詳細 dialog shows
// the composite the row holds, and a labour line without a price says so.
#include "ReferenceFileSession.h"

#include <functional>
#include <regex>

#include "estimate/ReferenceRecords.h"
#include "estimate/RoumufileDialog.h"
#include "export/DaikaExcelDialog.h"
#include "export/DaikaTextDialog.h"
#include "export/ExcelDialog.h"
#include "export/OpenpyxlReader.h"
#include "export/TextDialog.h"
#include "grid/TankaDialogs.h"
#include "platform/print/PrintService.h"
#include "platform/print/PrintSettings.h"
#include "print/InsatuDialog.h"
#include "pricing/KivDialog.h"
#include "pricing/RowPricing.h"
#include "resources/CommandIds.h"
#include "resources/KivDialogResources.h"

using namespace kiv;
using namespace kiv::ui;
using kiv::test::keyedRow;
using kiv::test::ReferenceFileSessionTest;
using G = GyouRecord;
namespace fs = std::filesystem;

namespace {

const std::string kNoPrice = text::toUtf8(NoLabourPriceText());
// The first words of the box that names, at the open, the rows whose labour line has no price.
const std::string kNoPriceBox = "労務単価1が入力されていない職種を使う行があります";

// The starter labour list, which the program copies in place of a missing labour file: its
// trades have no price.
std::string starterRoumu() {
    const std::string bytes = files::readFile(fs::path(KIV_STARTER_SET) / "労務単価.rab").value_or("");
    EXPECT_FALSE(bytes.empty());
    return bytes;
}

// Every row of every sheet that holds a value, as "sheet!row= A[value] B[value]" (the cells with
// a value, a blank text counting as none), read by openpyxl.
constexpr const char* kCellsReader = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
for ws in wb.worksheets:
    for row in ws.iter_rows():
        cells = ["%s[%s]" % (c.column_letter, c.value) for c in row if c.value is not None and str(c.value).strip() != ""]
        if cells:
            print("%s!%05d= %s" % (ws.title, row[0].row, " ".join(cells)))
)PY";

// The lines of an output, readable: a printed page's texts by line (top to bottom, left to
// right, with their places), a text file's lines, a workbook's cells.
using Lines = std::vector<std::string>;

Lines pageLines(const std::vector<ui::headless::PrintedPage>& pages) {
    Lines out;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        std::map<int, std::map<int, std::string>> byLine;
        for (const auto& t : pages[p].texts)
            if (t.text.find_first_not_of(' ') != std::string::npos)
                byLine[t.y][t.x] += text::toUtf8(t.text);
        out.push_back("page " + std::to_string(p + 1));
        for (const auto& [y, texts] : byLine) {
            std::string line = std::to_string(y) + ":";
            for (const auto& [x, t] : texts)
                line += " " + std::to_string(x) + "[" + t + "]";
            out.push_back(line);
        }
    }
    return out;
}

Lines fileLines(const fs::path& file) {
    Lines out;
    const std::string utf8 = text::toUtf8(files::readFile(file).value_or(""));
    std::size_t at = 0;
    while (at < utf8.size()) {
        std::size_t end = utf8.find("\r\n", at);
        if (end == std::string::npos)
            end = utf8.size();
        out.push_back(utf8.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

bool has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

// The composite sheet's labour and 計 lines, the two that a labour file without the line's price
// cannot give (in every output the lines carry these labels).
bool labourLine(const std::string& line) { return has(line, "労　　務　　費"); }
bool totalLine(const std::string& line) { return has(line, "　　　計　　　"); }
// The figures of a line after its label, without the places of a page's texts or the columns of
// a workbook's cells.
std::string figuresAfter(const std::string& line, const std::string& label) {
    const std::size_t at = line.find(label);
    const std::string rest = at == std::string::npos ? line : line.substr(at + label.size());
    return std::regex_replace(std::regex_replace(rest, std::regex(R"(\s[0-9A-Z]+\[)"), " "), std::regex(R"(\])"), "");
}
// A figure other than 0 (a workbook writes an empty number cell as 0).
bool anyFigure(const std::string& s) { return s.find_first_of("123456789") != std::string::npos; }
bool workbookLine(const std::string& line) { return has(line, "!"); }

class UnusableFileOutputsTest : public ReferenceFileSessionTest {
protected:
    void SetUp() override {
        ReferenceFileSessionTest::SetUp();
        print::resetRunSettings();
    }
    void TearDown() override {
        print::resetRunSettings();
        ReferenceFileSessionTest::TearDown();
    }

    // A labour list of exactly eight lines, 電工 24,000 the last: the row naming line 8 is priced
    // by a list that ends with it.
    static std::string labourBytes(const char* lastPrice = "24000") {
        std::vector<RoumuRecord> lines;
        for (int no = 1; no <= 8; ++no) {
            auto line = no == 8   ? RoumuRecord::build("8", text::sj("電工"), lastPrice, "")
                        : no == 2 ? RoumuRecord::build("2", text::sj("普通作業員"), "18000", "")
                                  : RoumuRecord::build(std::to_string(no), text::sj("職種"), std::to_string(1000 * no), "");
            EXPECT_TRUE(line);
            lines.push_back(line.value_or(RoumuRecord()));
        }
        return roumuFileBytes(RoumuList(lines));
    }

    // Item 1: 照明器具 10 台 (material 12,000 and 電工, line 8, x 0.3: composite 19,200), 電線管 50 x
    // 620, the 電工 labour row, 計, 諸経費 5 %, 消費税 10 %, 合計 (the cover amount), with the codes
    // of the mode's settings.
    std::vector<std::string> estimateRows(const std::string& mode) {
        const SetteiValues codes = setteiCodes(mode);
        std::vector<std::string> rows = {
            keyedRow(1, 1, {{G::Hinmei, "照明器具"}, {G::Kikaku, "LED 40形"}, {G::HiroidasiSuu1, "10"},
                            {G::Tanni, "台"}, {G::Tanka1, "12000"}, {G::Roumu1No, "8"}, {G::Bukake1, "0.3"}}),
            keyedRow(1, 2, {{G::Hinmei, "電線管"}, {G::HiroidasiSuu1, "50"}, {G::Tanni, "m"}, {G::Tanka1, "620"}}),
            keyedRow(1, 3, {{G::Hinmei, "電工"}, {G::BunNo, enzanCode(codes, EnzanCode::Roumuhi3)}})};
        for (std::string& row : closingRows(codes, 4))
            rows.push_back(std::move(row));
        return rows;
    }

    Lines previewed(const std::vector<int>& clicks) {
        answerInsatu(clicks);
        std::vector<ui::headless::PrintedPage> shown;
        hb().expectPreview([&](ui::headless::PreviewDriver& p) {
            shown = p.shown();
            p.press(print::PreviewState::Close);
        });
        hb().sendCommand(cmd::FilePrintPreview);
        hb().processPending();
        return pageLines(shown);
    }
    // An export command with its dialog answered: the path typed, OK.
    fs::path exported(GridViewBase& g, int id, int dialog, int pathBox, const std::string& name) {
        const fs::path out = data / name;
        std::error_code ec;
        fs::remove(out, ec);
        hb().expectDialog([out, pathBox](headless::DialogDriver& d) { d.type(pathBox, out.string()).click(IDOK); },
                          dialog);
        command(g, id);
        EXPECT_TRUE(fs::exists(out)) << name;
        return out;
    }
    Lines workbook(const fs::path& xlsx) {
        Lines out;
        for (const auto& [cell, value] : kivtest::readWorkbookWithOpenpyxl(data.path(), kCellsReader, xlsx))
            out.push_back(cell + "=" + value);
        return out;
    }

    struct Output {
        const char* name;
        bool sheet;   // the composite unit-price sheet: its labour and 計 lines need the labour price
        std::function<Lines(UnusableFileOutputsTest&, GridViewBase&)> make;
    };
    static std::vector<Output> outputs() {
        using I = CInsatuDialog;
        return {
            {"内訳書印刷", false, [](auto& t, auto&) { return pageLines(t.printed({})); }},
            {"表紙付内訳書印刷", false, [](auto& t, auto&) { return pageLines(t.printed({I::IDC_HYOUSI_UTIWAKE})); }},
            {"内訳書 印刷ﾌﾟﾚﾋﾞｭｰ", false, [](auto& t, auto&) { return t.previewed({I::IDC_HYOUSI_UTIWAKE}); }},
            {"複合単価表印刷", true, [](auto& t, auto&) { return pageLines(t.printed({I::IDC_FUKUGOU_TANKAHYOU})); }},
            {"複合単価表 印刷ﾌﾟﾚﾋﾞｭｰ", true, [](auto& t, auto&) { return t.previewed({I::IDC_FUKUGOU_TANKAHYOU}); }},
            {"テキストファイル出力", false,
             [](auto& t, auto& g) {
                 return fileLines(t.exported(g, ID_TEXT_OUT, CTextDialog::IDD, CTextDialog::IDC_PATH, "out.txt"));
             }},
            {"単価表テキストファイル出力", true,
             [](auto& t, auto& g) {
                 return fileLines(
                     t.exported(g, ID_DAIKA_TEXT_OUT, CDaikaTextDialog::IDD, CDaikaTextDialog::IDC_PATH, "daika.txt"));
             }},
            {"EXCEL出力", false,
             [](auto& t, auto& g) {
                 return t.workbook(t.exported(g, ID_EXCEL_OUT, ExcelDialog::IDD, ExcelDialog::IDC_PATH, "out.xlsx"));
             }},
            {"単価表EXCEL出力", true,
             [](auto& t, auto& g) {
                 return t.workbook(
                     t.exported(g, ID_DAIKA_EXCEL, CDaikaExcelDialog::IDD, CDaikaExcelDialog::IDC_PATH, "daika.xlsx"));
             }},
        };
    }

    // Every output of the estimate `job` (holding `computed`), opened after `said` was answered.
    std::vector<Lines> everyOutput(const fs::path& job, const std::string& computed, const std::string& said) {
        EXPECT_TRUE(files::writeFileAtomically(job, computed));
        if (!said.empty())
            hb().expectMessageBox(IDOK, said);
        GridViewBase* grid = openGrid(job, 12);
        std::vector<Lines> out;
        if (!grid) {
            ADD_FAILURE() << "not opened";
            return out;
        }
        for (const Output& o : outputs()) {
            SCOPED_TRACE(o.name);
            out.push_back(o.make(*this, *grid));
        }
        EXPECT_EQ(hb().pendingAnswers(), 0u);
        closeUnsaved();
        return out;
    }
};

// `have` shows every figure of `want`, line for line, but on the composite sheet (`sheet`) of a
// row that is not priced (`kept`): its 計 shows no figure, and with `labourUnpriced` the labour
// line says it has no price instead of showing trade, price and amount. 複合単価 stays the
// composite the row holds.
void expectSameFigures(const Lines& have, const Lines& want, bool sheet, bool kept, bool labourUnpriced) {
    ASSERT_EQ(have.size(), want.size()) << "lines";
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (sheet && labourUnpriced && labourLine(want[i])) {
            const std::string figures = figuresAfter(have[i], "労　　務　　費");
            EXPECT_TRUE(labourLine(have[i]) && has(figures, kNoPrice)) << have[i] << "\n  for " << want[i];
            // The rate stays; no price, no amount and no 0 for them.
            EXPECT_TRUE(has(figures, "0.3")) << have[i];
            EXPECT_FALSE(!workbookLine(have[i]) && std::regex_search(figures, std::regex(R"((^|\s)0(\s|$))"))) << have[i];
            EXPECT_FALSE(has(figures, "24000") || has(figures, "24,000") || has(figures, "7200") || has(figures, "7,200"))
                << have[i];
            continue;
        }
        if (sheet && kept && totalLine(want[i])) {
            EXPECT_TRUE(totalLine(have[i])) << have[i];
            EXPECT_FALSE(anyFigure(figuresAfter(have[i], "　　　計　　　"))) << have[i] << "\n  for " << want[i];
            continue;
        }
        EXPECT_EQ(have[i], want[i]) << "line " << i + 1;
    }
}

// For each settings or labour file the open recognises as unusable, in both modes, every print,
// the preview, the text files and the workbooks show what the good files show: the figures the
// estimate holds (a labour line without a price says so on the composite sheet).
TEST_F(UnusableFileOutputsTest, EveryOutputShowsTheFiguresTheEstimateHolds) {
    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), labourBytes()));
    const std::string goodRoumu = labourBytes();
    for (const std::string mode : {"1", "2"}) {
        SCOPED_TRACE("mode " + mode);
        const fs::path settei = setteiFile(mode);
        const std::string goodSettei = files::readFile(settei).value_or("");
        ASSERT_EQ(goodSettei.size(), 1024u);
        const struct {
            const char* name;
            fs::path file;
            std::string bytes;
            std::string said;
            bool labour;
        } cases[] = {
            {"settings emptied", settei, "", blankSetteiMessage(settei), false},
            {"settings cut to 100 bytes", settei, goodSettei.substr(0, 100), settei.string() + kDamaged, false},
            {"settings of 1024 blanks", settei, std::string(1024, ' '), blankSetteiMessage(settei), false},
            {"labour emptied", roumuFile(), "", emptyRoumuMessage(roumuFile()), true},
            {"labour cut to 7 lines", roumuFile(), goodRoumu.substr(0, 7 * RoumuRecord::FileSize),
             roumuLacksLineMessage(roumuFile(), 8), true},
            {"labour line 8 without a price", roumuFile(), labourBytes(""), kNoPriceBox, true},
            {"labour file missing, the starter in its place", roumuFile(), starterRoumu(), kNoPriceBox, true},
        };
        ASSERT_EQ(start(mode), 0);
        const fs::path job = data / ("job" + ext(mode));
        const std::string computed = computedWithGoodFiles(job, estimateRows(mode));
        {
            const KivFileContent read = ReadKivFile(computed);
            ASSERT_EQ(read.rows.size(), 7u);
            ASSERT_EQ(std::string(text::trimBlanks(G::raw(read.rows[0], G::FukugouTanka1))), "19200");
            ASSERT_EQ(std::string(text::trimBlanks(G::raw(read.rows[0], G::Kingaku1))), "192000");
            // The list ends with line 8: the labour row of 電工 is computed with it (10 x 0.3 人).
            if (mode == "1") {
                ASSERT_EQ(std::string(text::trimBlanks(G::raw(read.rows[2], G::SekisanSuu1))), "3.00");
            }
        }
        const std::vector<Lines> good = everyOutput(job, computed, "");
        ASSERT_EQ(good.size(), outputs().size());
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(files::writeFileAtomically(c.file, c.bytes));
            const std::vector<Lines> have = everyOutput(job, computed, c.said);
            ASSERT_TRUE(files::writeFileAtomically(c.file, c.file == settei ? goodSettei : goodRoumu));
            ASSERT_EQ(have.size(), good.size());
            for (std::size_t o = 0; o < good.size(); ++o) {
                SCOPED_TRACE(outputs()[o].name);
                expectSameFigures(have[o], good[o], outputs()[o].sheet, true, c.labour);
            }
            if (HasFailure())
                return;
        }
        app.reset();
    }
}

// Settings that cannot serve but still say 積算様式 1 (the rounding too), over an estimate computed
// in the labour-posting style (積算様式 0) whose first row, 電線管, holds a composite equal to its
// 単価: every output shows what the good files show. Each row shows the price it was priced from
// (照明器具 its 単価 12,000, not its composite 19,200), and the first row, which could be either
// style's, does not decide the composite sheet's style.
TEST_F(UnusableFileOutputsTest, SettingsThatCannotServeButSayTheCompositeStyleLeaveTheRowsStyle) {
    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), labourBytes()));
    ASSERT_EQ(start("1"), 0);
    const fs::path settei = setteiFile("1");
    const std::string goodSettei = files::readFile(settei).value_or("");
    ASSERT_EQ(goodSettei.size(), 1024u);
    std::string labourPosting = goodSettei;
    labourPosting[SetteiRecord::SekisanYousikiPos] = '0';
    ASSERT_TRUE(files::writeFileAtomically(settei, labourPosting));
    std::vector<std::string> rows = estimateRows("1");
    std::swap(rows[0], rows[1]);
    for (std::size_t i = 0; i < rows.size(); ++i)
        G::writeKey(rows[i], 1, static_cast<int>(i) + 1);
    const fs::path job = data / "job.KIV";
    const std::string computed = computedWithGoodFiles(job, rows);
    {
        const KivFileContent read = ReadKivFile(computed);
        ASSERT_EQ(read.rows.size(), 7u);
        const auto figure = [&](int row, int field) { return std::string(text::trimBlanks(G::raw(read.rows[static_cast<std::size_t>(row)], field))); };
        ASSERT_EQ(figure(0, G::FukugouTanka1), "620");
        ASSERT_EQ(figure(0, G::Kingaku1), "31000");
        ASSERT_EQ(figure(1, G::FukugouTanka1), "19200");
        ASSERT_EQ(figure(1, G::Kingaku1), "120000");
    }
    const std::vector<Lines> good = everyOutput(job, computed, "");
    std::string compositeStyle(1024, ' ');
    compositeStyle[SetteiRecord::SekisanYousikiPos] = '1';
    compositeStyle[SetteiRecord::FukugouMarumePos] = goodSettei[SetteiRecord::FukugouMarumePos];
    ASSERT_TRUE(files::writeFileAtomically(settei, compositeStyle));
    const std::vector<Lines> have = everyOutput(job, computed, blankSetteiMessage(settei));
    ASSERT_TRUE(files::writeFileAtomically(settei, goodSettei));
    ASSERT_EQ(have.size(), good.size());
    for (std::size_t o = 0; o < good.size(); ++o) {
        SCOPED_TRACE(outputs()[o].name);
        expectSameFigures(have[o], good[o], outputs()[o].sheet, true, false);
    }
}

// 照明器具 naming its labour, 電工 (line 8) × 0.3, on its third labour field alone, the list cut to
// 7 lines: every output shows what the good files show but the composite sheet, whose labour line
// says 単価なし and whose 計 shows no figure; 詳細 shows 単価なし on that third line and the
// composites the row holds, 積算 (19,200) and 実行 each its own.
TEST_F(UnusableFileOutputsTest, ALabourLineWithoutPriceOnlyOnTheThirdFieldIsSaidAsOnTheFirst) {
    const std::string goodRoumu = labourBytes();
    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), goodRoumu));
    ASSERT_EQ(start("1"), 0);
    std::vector<std::string> rows = estimateRows("1");
    G::blank(rows[0], G::Roumu1No);
    G::blank(rows[0], G::Roumu1Bukake);
    G::putNumber(rows[0], G::Roumu3No, "8");
    G::putNumber(rows[0], G::Roumu3Bukake, "0.3");
    // The 実行 price apart from the 積算 one, so that 詳細 shows which composite it holds.
    G::putNumber(rows[0], G::Tanka2, "11000");
    const fs::path job = data / "job.KIV";
    const std::string computed = computedWithGoodFiles(job, rows);
    const std::string lighting = ReadKivFile(computed).rows.at(0);
    ASSERT_EQ(std::string(text::trimBlanks(G::raw(lighting, G::FukugouTanka1))), "19200");
    const std::string heldJikkou(text::trimBlanks(G::raw(lighting, G::FukugouTanka2)));
    ASSERT_NE(heldJikkou, "19200");
    const std::vector<Lines> good = everyOutput(job, computed, "");
    const std::string cut = goodRoumu.substr(0, 7 * RoumuRecord::FileSize);
    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), cut));
    const std::string said = roumuLacksLineMessage(roumuFile(), 8);
    const std::vector<Lines> have = everyOutput(job, computed, said);
    ASSERT_EQ(have.size(), good.size());
    for (std::size_t o = 0; o < good.size(); ++o) {
        SCOPED_TRACE(outputs()[o].name);
        expectSameFigures(have[o], good[o], outputs()[o].sheet, true, true);
    }

    GridViewBase* grid = openedUnder(roumuFile(), cut, job, computed, said);
    ASSERT_NE(grid, nullptr);
    hb().expectDialog(
        [&](headless::DialogDriver& d) {
            EXPECT_EQ(text::trimBlanks(d.text(res::IDC_FUKUGOUTANKA1)), "19200");
            EXPECT_EQ(text::trimBlanks(d.text(res::IDC_FUKUGOUTANKA2)), heldJikkou);
            EXPECT_EQ(d.textUtf8(res::IDC_ROUMUKINGAKU1[2]), kNoPrice);
            EXPECT_EQ(text::trimBlanks(d.text(res::IDC_ROUMUKEI1)), "");
            d.click(IDCANCEL);
        },
        res::IDD_KIVDIALOG);
    command(*grid, ID_SYOUSAI);
    EXPECT_EQ(hb().pendingAnswers(), 0u);
    closeUnsaved();
}

// 詳細 on 照明器具 with a labour file that cannot price line 8, or settings that cannot serve:
// before OK the dialog shows the composite the row holds (19,200), no 材工計 made without the
// labour price, and the line without a price says so; OK still refuses and leaves the row.
TEST_F(UnusableFileOutputsTest, TheDetailShowsTheCompositeTheRowHoldsBeforeOk) {
    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), labourBytes()));
    const std::string goodRoumu = labourBytes();
    ASSERT_EQ(start("1"), 0);
    const fs::path settei = setteiFile("1");
    const std::string goodSettei = files::readFile(settei).value_or("");
    const fs::path job = data / "job.KIV";
    const std::string computed = computedWithGoodFiles(job, estimateRows("1"));
    const struct {
        const char* name;
        fs::path file;
        std::string bytes;
        std::string said;
        bool labour;
    } cases[] = {
        {"labour emptied", roumuFile(), "", emptyRoumuMessage(roumuFile()), true},
        {"labour cut to 7 lines", roumuFile(), goodRoumu.substr(0, 7 * RoumuRecord::FileSize),
         roumuLacksLineMessage(roumuFile(), 8), true},
        {"settings emptied", settei, "", blankSetteiMessage(settei), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GridViewBase* grid = openedUnder(c.file, c.bytes, job, computed, c.said);
        ASSERT_NE(grid, nullptr);
        hb().expectDialog(
            [&](headless::DialogDriver& d) {
                EXPECT_EQ(text::trimBlanks(d.text(res::IDC_FUKUGOUTANKA1)), "19200");
                EXPECT_EQ(text::trimBlanks(d.text(res::IDC_ZAIKOUKEI1)), "");
                if (c.labour) {
                    EXPECT_EQ(d.textUtf8(res::IDC_ROUMUKINGAKU1[0]), kNoPrice);
                    EXPECT_EQ(text::trimBlanks(d.text(res::IDC_ROUMUKEI1)), "");
                } else {
                    EXPECT_EQ(text::trimBlanks(d.text(res::IDC_ROUMUKINGAKU1[0])), "7200");
                }
                // A material price typed is shown, the composite stays the row's.
                d.type(res::IDC_ZAITANKA1[0], "13000");
                EXPECT_EQ(text::trimBlanks(d.text(res::IDC_FUKUGOUTANKA1)), "19200");
                hb().expectMessageBox(IDOK, "計算できません");
                d.click(IDOK);
            },
            res::IDD_KIVDIALOG);
        command(*grid, ID_SYOUSAI);
        EXPECT_EQ(hb().pendingAnswers(), 0u);
        expectSavedAs(*grid, job, computed);
        ASSERT_TRUE(files::writeFileAtomically(c.file, c.file == settei ? goodSettei : goodRoumu));
        if (HasFatalFailure())
            return;
    }

    // The master's 詳細 on a row holding 10,000 + 電工 24,000 x 0.5 = 22,000, the labour emptied.
    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), ""));
    const fs::path master = writeMaster("labour.MST", {labourMasterRow()});
    hb().expectMessageBox(IDOK, emptyRoumuMessage(roumuFile()));
    GridViewBase* grid = openGrid(master, 12);
    ASSERT_NE(grid, nullptr);
    hb().expectDialog(
        [&](headless::DialogDriver& d) {
            EXPECT_EQ(text::trimBlanks(d.text(res::IDC_FUKUGOUTANKA1)), "22000");
            EXPECT_EQ(d.textUtf8(res::IDC_ROUMUKINGAKU1[0]), kNoPrice);
            EXPECT_EQ(text::trimBlanks(d.text(res::IDC_ZAIKOUKEI1)), "");
            hb().expectMessageBox(IDOK, "計算できません");
            d.click(IDOK);
        },
        res::IDD_KIVDIALOG);
    command(*grid, ID_SYOUSAI);
    EXPECT_EQ(hb().pendingAnswers(), 0u);
    closeUnsaved();
}

// A labour list that cannot serve gives no price from the lines it still holds, even when those
// lines now carry other prices than the estimate was computed with: cut to 7 lines (each price
// doubled) or emptied, the rows naming line 1 and, on their third labour field, line 2 keep
// their figures, and 詳細's OK on the line-1 row refuses; a list of 8 lines that a row's third
// labour field reaches past (line 9) is named as short and prices nothing either.
TEST_F(UnusableFileOutputsTest, ALabourListThatCannotServeGivesNoPriceFromTheLinesItHolds) {
    ASSERT_EQ(start("1"), 0);
    std::vector<std::string> rows = estimateRows("1");
    rows.insert(rows.begin() + 2, {keyedRow(1, 3, {{G::Hinmei, "配線"}, {G::HiroidasiSuu1, "2"}, {G::Tanka1, "16800"},
                                                   {G::Roumu1No, "1"}, {G::Bukake1, "0.1"}}),
                                   keyedRow(1, 4, {{G::Hinmei, "機械"}, {G::HiroidasiSuu1, "1"}, {G::Tanka1, "1000"},
                                                   {G::Roumu3No, "2"}, {G::Roumu3Bukake, "0.2"}})});
    for (std::size_t i = 0; i < rows.size(); ++i)
        G::writeKey(rows[i], 1, static_cast<int>(i) + 1);

    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), labourBytes()));
    const fs::path job = data / "job.KIV";
    const std::string computed = computedWithGoodFiles(job, rows);
    {
        const KivFileContent read = ReadKivFile(computed);
        ASSERT_EQ(std::string(text::trimBlanks(G::raw(read.rows[2], G::FukugouTanka1))), "16900");   // + 1,000 x 0.1
        ASSERT_EQ(std::string(text::trimBlanks(G::raw(read.rows[3], G::FukugouTanka1))), "4600");    // + 18,000 x 0.2
    }
    const struct {
        const char* name;
        std::string bytes;
        std::string said;
    } cases[] = {
        {"cut to 7 lines of other prices", otherLabourPrices(), roumuLacksLineMessage(roumuFile(), 8)},
        {"emptied", "", emptyRoumuMessage(roumuFile())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GridViewBase* grid = openedUnder(roumuFile(), c.bytes, job, computed, c.said);
        ASSERT_NE(grid, nullptr);
        for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
            click(*grid, G::HiroidasiSuu1, r);
            hb().sendChar(*grid, '\r');
        }
        click(*grid, G::Hinmei, 3);
        hb().expectDialog(
            [&](headless::DialogDriver& d) {
                EXPECT_EQ(d.textUtf8(res::IDC_ROUMUKINGAKU1[0]), kNoPrice);
                hb().expectMessageBox(IDOK, unpricedDetailMessage(1));
                d.click(IDOK);
            },
            res::IDD_KIVDIALOG);
        command(*grid, ID_SYOUSAI);
        EXPECT_EQ(hb().pendingAnswers(), 0u);
        expectSavedAs(*grid, job, computed);
        if (HasFatalFailure())
            return;
    }

    // Line 9 on the third labour field of 機械, computed with a list of 9 lines, opened with the
    // 8 lines: the list is named as lacking line 9 and every row keeps its figures.
    std::vector<RoumuRecord> nine;
    for (int no = 1; no <= 9; ++no)
        nine.push_back(*RoumuRecord::build(std::to_string(no), text::sj(no == 8 ? "電工" : "職種"),
                                           no == 8 ? "24000" : no == 2 ? "18000" : std::to_string(1000 * no), ""));
    G::putNumber(rows[3], G::Roumu3No, "9");
    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), roumuFileBytes(RoumuList(nine))));
    const std::string withNine = computedWithGoodFiles(job, rows);
    ASSERT_EQ(std::string(text::trimBlanks(G::raw(ReadKivFile(withNine).rows[3], G::FukugouTanka1))), "2800");
    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), labourBytes()));
    hb().expectMessageBox(IDOK, roumuLacksLineMessage(roumuFile(), 9));
    GridViewBase* grid = openGrid(job, 12);
    ASSERT_NE(grid, nullptr);
    for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
        click(*grid, G::HiroidasiSuu1, r);
        hb().sendChar(*grid, '\r');
    }
    EXPECT_EQ(hb().pendingAnswers(), 0u);
    expectSavedAs(*grid, job, withNine);
}

// A labour list whose line 8 is there without a price (the starter's trades have none; a missing
// labour file is replaced by the starter) prices no row that names it: in both modes the rows keep
// the composite prices and amounts the estimate was saved with, through the open, Enter on every
// row, 詳細 (which shows the composite the row holds and says the line has no price), a print and
// Save. The rows are named once, at the open: no box before the print or the save.
TEST_F(UnusableFileOutputsTest, ALabourLineWithoutAPriceKeepsTheFiguresTheRowsHold) {
    const std::string starter = starterRoumu();
    for (const std::string mode : {"1", "2"}) {
        SCOPED_TRACE("mode " + mode);
        ASSERT_TRUE(files::writeFileAtomically(roumuFile(), labourBytes()));
        ASSERT_EQ(start(mode), 0);
        const fs::path job = data / ("job" + ext(mode));
        const std::vector<std::string> rows = estimateRows(mode);
        const std::string computed = computedWithGoodFiles(job, rows);
        ASSERT_EQ(std::string(text::trimBlanks(G::raw(ReadKivFile(computed).rows[0], G::Kingaku1))), "192000");
        const struct {
            const char* name;
            std::string bytes;
        } cases[] = {{"line 8 without a price", labourBytes("")}, {"the starter in place of a missing file", starter}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            GridViewBase* grid = openedUnder(roumuFile(), c.bytes, job, computed, kNoPriceBox);
            ASSERT_NE(grid, nullptr);
            for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
                click(*grid, G::HiroidasiSuu1, r);
                hb().sendChar(*grid, '\r');
            }
            click(*grid, G::Hinmei, 1);
            hb().expectDialog(
                [&](headless::DialogDriver& d) {
                    EXPECT_EQ(text::trimBlanks(d.text(res::IDC_FUKUGOUTANKA1)), "19200");
                    EXPECT_EQ(d.textUtf8(res::IDC_ROUMUKINGAKU1[0]), kNoPrice);
                    hb().expectMessageBox(IDOK, unpricedDetailMessage(8));
                    d.click(IDOK);
                },
                res::IDD_KIVDIALOG);
            command(*grid, ID_SYOUSAI);
            // Printing says nothing more of the rows.
            printed({});
            EXPECT_EQ(hb().pendingAnswers(), 0u);
            expectSavedAs(*grid, job, computed);
            if (HasFatalFailure())
                return;
        }
        app.reset();
    }
}

// Opened with the starter's labour list (no price for line 8), 照明器具's 拾出数量 typed 20, then
// a priced labour file chosen with 労務単価ﾌｧｲﾙ選択 (the style that books labour on rows of its
// own): the estimate is computed as at open with it,
// and Ctrl+S writes what the priced list gives for the same typing (the 電工 row and 合計 included,
// none a pass behind).
TEST_F(UnusableFileOutputsTest, ALabourFileChosenForRowsWithoutAPriceComputesThemAsAtOpen) {
    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), labourBytes()));
    const fs::path priced = data / "priced.rab";
    ASSERT_TRUE(files::writeFileAtomically(priced, labourBytes()));
    // The style that books labour on rows of its own: one pass leaves 合計 behind the 電工 row.
    SetteiRecord posting = SetteiRecord::fromBytes(files::readFile(setteiFile("1")).value_or(""));
    posting.setSekisanYousiki(false);
    ASSERT_TRUE(files::writeFileAtomically(setteiFile("1"), std::string(posting.bytes())));
    ASSERT_EQ(start("1"), 0);
    const fs::path job = data / "job.KIV";
    const std::string computed = computedWithGoodFiles(job, estimateRows("1"));
    auto type20 = [&](GridViewBase& grid) {
        click(grid, G::HiroidasiSuu1, 1);
        type(grid, "20\r");
    };
    GridViewBase* grid = openGrid(job, 12);
    ASSERT_NE(grid, nullptr);
    type20(*grid);
    save(*grid);
    const std::string want = files::readFile(job).value_or("");
    hb().sendCommand(cmd::FileClose);
    hb().processPending();
    ASSERT_EQ(std::string(text::trimBlanks(G::raw(ReadKivFile(want).rows[0], G::Kingaku1))), "240000");

    grid = openedUnder(roumuFile(), starterRoumu(), job, computed, kNoPriceBox);
    ASSERT_NE(grid, nullptr);
    type20(*grid);
    hb().expectDialog(
        [&](headless::DialogDriver& d) {
            hb().expectFile(priced);
            d.click(ReferenceFileDialog::kBrowse);
            d.click(IDOK);
        },
        CRoumufileDialog::kDialogId);
    command(*grid, ID_ROUMU_FILE);
    EXPECT_EQ(hb().pendingAnswers(), 0u);
    expectSavedAs(*grid, job, want);
}

// Settings that cannot serve, after 行を指定して単価変換 of 照明器具 and 電線管 (x 1.6, which makes
// 照明器具's unit price its composite, 19,200): the unit-price workbook holds the blocks that the
// printed composite sheet and its text file hold, in both modes.
TEST_F(UnusableFileOutputsTest, TheUnitPriceWorkbookHoldsWhatThePrintHoldsAfterARowConversion) {
    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), labourBytes()));
    for (const std::string mode : {"1", "2"}) {
        SCOPED_TRACE("mode " + mode);
        ASSERT_EQ(start(mode), 0);
        const fs::path settei = setteiFile(mode);
        const std::string goodSettei = files::readFile(settei).value_or("");
        const fs::path job = data / ("job" + ext(mode));
        const std::string computed = computedWithGoodFiles(job, estimateRows(mode));
        GridViewBase* grid = openedUnder(settei, "", job, computed, blankSetteiMessage(settei));
        ASSERT_NE(grid, nullptr);
        hb().expectMessageBox(IDOK, "行単位で単価を変換します。");
        hb().expectDialog([](headless::DialogDriver& d) { d.type(CGyouTankaHenkanDialog::kKakeritu, "1.6").click(IDOK); },
                          CGyouTankaHenkanDialog::kDialogId);
        hb().expectMessageBox(IDOK, "実行した場合、１回のみ元に作業前に戻ります。");
        command(*grid, ID_GYOU_TANKA_HENKAN);
        for (int r : {1, 2}) {
            click(*grid, G::Hinmei, r);
            hb().sendChar(*grid, '\r');
        }
        EXPECT_EQ(hb().pendingAnswers(), 0u);
        ASSERT_EQ(text::trimBlanks(G::raw(dynamic_cast<CKivDoc*>(grid->document())->WorkGyouAt(1), G::Tanka1)),
                  "19200");
        // The blocks of each output: the lines of their 複合単価.
        auto blocks = [](const Lines& lines) {
            return std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return has(l, "複　合　単　価"); });
        };
        const auto printedBlocks = blocks(pageLines(printed({CInsatuDialog::IDC_FUKUGOU_TANKAHYOU})));
        EXPECT_GT(printedBlocks, 0);
        EXPECT_EQ(blocks(fileLines(exported(*grid, ID_DAIKA_TEXT_OUT, CDaikaTextDialog::IDD, CDaikaTextDialog::IDC_PATH,
                                            "daika.txt"))),
                  printedBlocks);
        EXPECT_EQ(blocks(workbook(exported(*grid, ID_DAIKA_EXCEL, CDaikaExcelDialog::IDD, CDaikaExcelDialog::IDC_PATH,
                                           "daika.xlsx"))),
                  printedBlocks);
        EXPECT_EQ(hb().pendingAnswers(), 0u);
        closeUnsaved();
        ASSERT_TRUE(files::writeFileAtomically(settei, goodSettei));
        app.reset();
    }
}

// The master under a labour list that gives no price for line 8 (a list cut to 7 lines of other
// prices, a line 8 without a price, the starter in place of a missing file): a price typed into
// the rows naming line 8 or line 2 leaves their composites (10,000 + 24,000 or 18,000 x 0.5),
// and no click opens 詳細 by itself.
TEST_F(UnusableFileOutputsTest, TheMasterTakesNoPriceFromALineWithoutOne) {
    const std::string starter = starterRoumu();
    ASSERT_EQ(start("1"), 0);
    const struct {
        const char* name;
        std::string bytes;
        std::string said;   // at the open (a cut list), or when the row naming the line is priced
        const char* line2;  // the row naming line 2 keeps "19000", or is priced by the list
    } cases[] = {
        {"cut to 7 lines of other prices", otherLabourPrices(), roumuLacksLineMessage(roumuFile(), 8), "19000"},
        {"line 8 without a price", labourBytes(""), "", "20000"},
        {"the starter in place of a missing file", starter, "", "19000"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(files::writeFileAtomically(roumuFile(), c.bytes));
        const fs::path master = writeMaster("labour" + std::to_string(++n) + ".MST",
                                            {labourMasterRow(1, "8", "22000"), labourMasterRow(2, "2", "19000")});
        if (!c.said.empty())
            hb().expectMessageBox(IDOK, c.said);
        std::vector<std::string> boxes;
        hb().standingMessageAnswer = [&](const std::string& text) -> std::optional<int> {
            boxes.push_back(text);
            return IDOK;
        };
        GridViewBase* grid = openGrid(master, 12);
        ASSERT_NE(grid, nullptr);
        for (int r = 1; r <= 2; ++r) {
            click(*grid, G::Tanka1, r);
            type(*grid, "11000\r");
        }
        save(*grid);
        hb().standingMessageAnswer = nullptr;
        const std::vector<std::string> saved = ReadMstFile(files::readFile(master).value_or("")).rows;
        ASSERT_EQ(saved.size(), 2u);
        EXPECT_EQ(text::trimBlanks(G::raw(saved[0], G::FukugouTanka1)), "22000");
        EXPECT_EQ(text::trimBlanks(G::raw(saved[0], G::Tanka1)), "11000");
        EXPECT_EQ(text::trimBlanks(G::raw(saved[1], G::FukugouTanka1)), c.line2);
        EXPECT_EQ(text::trimBlanks(G::raw(saved[1], G::Tanka1)), "11000");
        EXPECT_EQ(hb().pendingAnswers(), 0u);
        closeUnsaved();
    }
}

}  // namespace
