// A settings or labour file that cannot be used never costs an estimate its figures: the
// estimate is opened with the starter files, computed and saved; then the same estimate is opened
// with the file cut, emptied, garbled or blank, the file is named once, and Ctrl+S writes every
// row as it was read. Opened again with the good file, the figures are the same.
#include "ReferenceFileSession.h"

#include <functional>
#include <random>
#include <sstream>

#include "estimate/ReferenceRecords.h"
#include "estimate/SetteiDialog.h"
#include "export/TextDialog.h"
#include "print/InsatuDialog.h"
#include "estimate/RoumuDialog.h"
#include "estimate/RoumufileDialog.h"
#include "grid/GoukeiDialog.h"
#include "master/MstDialogs.h"
#include "grid/KivViewLinks.h"
#include "master/MstDoc.h"
#include "platform/profile/Profile.h"
#include "pricing/KivDialog.h"
#include "resources/KivDialogResources.h"
#include "resources/CommandIds.h"
#include "totals/SyuukeiDialog.h"
#include "totals/TotalDoc.h"
#include "totals/TtextDialog.h"

using namespace kiv;
using namespace kiv::ui;
using kiv::test::expectSameEstimate;
using kiv::test::keyedRow;
using kiv::test::ReferenceFileSessionTest;
using G = GyouRecord;
namespace fs = std::filesystem;

namespace {

std::string number(const std::string& row, int field) { return std::string(text::trimBlanks(G::raw(row, field))); }

// `n` bytes that no reference file holds: random, but for the same test run by run.
std::string garbage(std::size_t n) {
    std::mt19937 random(80);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xff);
    return bytes;
}

class UnusableReferenceFilesTest : public ReferenceFileSessionTest {
protected:
    // Item 1 of the cover page: two priced rows, 計, 諸経費 5 %, 消費税 10 %, 合計, with the codes
    // of the starter settings.
    std::vector<std::string> coveredRows(const std::string& mode) {
        std::vector<std::string> rows = {
            keyedRow(1, 1, {{G::Hinmei, "照明器具"}, {G::HiroidasiSuu1, "10"}, {G::Tanka1, "10000"}}),
            keyedRow(1, 2, {{G::Hinmei, "配線"}, {G::HiroidasiSuu1, "2"}, {G::Tanka1, "16800"}})};
        for (std::string& row : closingRows(setteiCodes(mode), 3))
            rows.push_back(std::move(row));
        return rows;
    }

    // `file` holding `bytes`, the computed estimate `job` opened, saved and closed: one message,
    // `said` and then `kept` (null: the box that names the rows, beginning with `said`); the
    // estimate and `file` as they were.
    void expectKeptAsRead(const fs::path& file, const std::string& bytes, const std::string& said, const char* kept,
                          const fs::path& job, const std::string& computed) {
        ASSERT_TRUE(files::writeFileAtomically(file, bytes));
        ASSERT_TRUE(files::writeFileAtomically(job, computed));
        const std::size_t before = hb().messageTexts().size();
        hb().expectMessageBox(IDOK, said);
        openSaveClose(job);
        EXPECT_EQ(hb().pendingAnswers(), 0u);
        const std::vector<std::string> told = hb().messageTexts();
        ASSERT_EQ(told.size(), before + 1);
        if (kept)
            EXPECT_EQ(told.back(), said + "\n" + kept);
        else
            EXPECT_EQ(told.back().rfind(said, 0), 0u) << told.back();
        expectSameEstimate(job, computed);
        EXPECT_EQ(files::readFile(file), bytes);
    }
};

// The figures the starter settings compute for the cover-page estimate, and the saved file's cover
// amount: what every case below must keep.
void expectFigures(const std::string& bytes) {
    const KivFileContent saved = ReadKivFile(bytes);
    ASSERT_EQ(saved.rows.size(), 6u);
    EXPECT_EQ(number(saved.rows[2], G::Kingaku1), "133600");
    EXPECT_NE(number(saved.rows[3], G::Kingaku1), "");
    EXPECT_NE(number(saved.rows[4], G::Kingaku1), "");
    EXPECT_NE(number(saved.rows[5], G::Kingaku1), "");
    EXPECT_NE(text::trimBlanks(saved.hyousi[17]), "");
}

TEST_F(UnusableReferenceFilesTest, ASettingsFileThatCannotBeUsedLeavesEveryFigureAsRead) {
    for (const std::string mode : {"1", "2"}) {
        const fs::path settei = setteiFile(mode);
        const std::string good = files::readFile(settei).value_or("");
        ASSERT_EQ(good.size(), 1024u);
        std::string blank(1024, ' ');
        const struct {
            const char* name;
            std::string bytes;
            std::string said;   // the first line of the message
        } cases[] = {
            {"cut to 100 bytes", good.substr(0, 100), settei.string() + kDamaged},
            {"cut to 1023 bytes", good.substr(0, 1023), settei.string() + kDamaged},
            {"emptied", "", blankSetteiMessage(settei)},
            {"1024 random bytes", garbage(1024), settei.string() + kDamaged},
            {"a letter among the codes", std::string(good).replace(9, 1, "x"), settei.string() + kDamaged},
            {"a style digit that is no digit", std::string(good).replace(121, 1, "*"), settei.string() + kDamaged},
            {"blank", blank, blankSetteiMessage(settei)},
        };
        ASSERT_EQ(start(mode), 0);
        const fs::path job = data / ("job" + ext(mode));
        const std::string computed = computedWithGoodFiles(job, coveredRows(mode));
        expectFigures(computed);
        for (const auto& c : cases) {
            SCOPED_TRACE(mode + ": " + c.name);
            // Every row and the cover as they were read; the settings file as it was.
            expectKeptAsRead(settei, c.bytes, c.said, kKeptComputedRowsMessage, job, computed);
            if (HasFatalFailure())
                return;

            // With the good file again the estimate computes the same figures.
            ASSERT_TRUE(files::writeFileAtomically(settei, good));
            openSaveClose(job);
            expectSameEstimate(job, computed);
        }
        discardChanges();
        app.reset();
    }
}

// 設定 → 設定ファイル選択 → 参照 → a new file → はい: the new, blank settings are said to leave the
// computed rows alone, then and when the next estimate reads them, and a save keeps the figures.
TEST_F(UnusableReferenceFilesTest, ANewSettingsFileChosenOnPurposeIsSaidAndKeepsTheFigures) {
    ASSERT_EQ(start("1"), 0);
    const fs::path first = data / "first.KIV";
    const fs::path second = data / "second.KIV";
    const std::string computed = computedWithGoodFiles(first, coveredRows("1"));
    expectFigures(computed);
    ASSERT_TRUE(files::writeFileAtomically(second, computed));

    const fs::path chosen = data / "新しい設定.ett";
    GridViewBase* grid = openGrid(first, 12);
    ASSERT_NE(grid, nullptr);
    hb().expectDialog(
        [&](headless::DialogDriver& d) {
            hb().expectFile(chosen);
            hb().expectMessageBox(IDYES, "新しくファイルを作成しますか");
            hb().expectMessageBox(IDOK, blankSetteiMessage(chosen));
            d.click(CSetteiDialog::kBrowse);
            d.click(IDOK);
        },
        CSetteiDialog::kDialogId);
    command(*grid, 32819);
    EXPECT_EQ(hb().pendingAnswers(), 0u);
    EXPECT_EQ(hb().messageTexts().back(), blankSetteiMessage(chosen) + "\n" + kKeptComputedRowsMessage);
    save(*grid);
    EXPECT_EQ(files::readFile(first), computed);
    hb().sendCommand(cmd::FileClose);
    hb().processPending();

    hb().expectMessageBox(IDOK, blankSetteiMessage(chosen));
    openSaveClose(second);
    EXPECT_EQ(hb().pendingAnswers(), 0u);
    EXPECT_EQ(files::readFile(second), computed);
}

// The labour list of the labour cases: 32 lines, four of them priced.
std::string goodLabourBytes() {
    std::vector<RoumuRecord> lines(32);
    for (const auto& [no, trade, price] : std::vector<std::tuple<int, const char*, const char*>>{
             {2, "普通作業員", "18000"}, {8, "電工", "24000"}, {18, "配管工", "22000"}, {32, "機械工", "23000"}}) {
        auto line = RoumuRecord::build(std::to_string(no), text::sj(trade), price, "");
        EXPECT_TRUE(line);
        if (line)
            lines[static_cast<std::size_t>(no - 1)] = *line;
    }
    return roumuFileBytes(RoumuList(lines));
}

class UnusableLabourFileTest : public UnusableReferenceFilesTest {
protected:
    // 照明器具 10 台 whose detail holds 電工 (labour NO 8) × 0.3: composite 19,200 with the labour
    // file's price; 配線 naming only labour line 2, 機械 naming the list's last line, 32; the
    // 電工 labour row (労務費) below them, then the cover page's computed rows.
    std::vector<std::string> labourRows() {
        const SetteiValues codes = setteiCodes("1");
        std::vector<std::string> rows = coveredRows("1");
        rows[0] = keyedRow(1, 1, {{G::Hinmei, "照明器具"}, {G::HiroidasiSuu1, "10"}, {G::Tanka1, "12000"},
                                  {G::Roumu1No, "8"}, {G::Bukake1, "0.3"}});
        rows[1] = keyedRow(1, 2, {{G::Hinmei, "配線"}, {G::HiroidasiSuu1, "2"}, {G::Tanka1, "16800"},
                                  {G::Roumu1No, "2"}, {G::Bukake1, "0.1"}});
        rows.insert(rows.begin() + 2,
                    {keyedRow(1, 3, {{G::Hinmei, "機械"}, {G::HiroidasiSuu1, "1"}, {G::Tanka1, "1000"},
                                     {G::Roumu1No, "32"}, {G::Bukake1, "0.1"}}),
                     keyedRow(1, 4, {{G::Hinmei, "電工"}, {G::BunNo, enzanCode(codes, EnzanCode::Roumuhi3)}})});
        for (std::size_t i = 0; i < rows.size(); ++i)
            G::writeKey(rows[i], 1, static_cast<int>(i) + 1);
        return rows;
    }

    // The unusable labour files, each with the first line of the message that names it.
    struct Case {
        const char* name;
        std::string bytes;
        std::string said;
        bool fileNamed = true;   // the file is named as unusable; else the rows are, for want of a price
    };
    std::vector<Case> cases(const std::string& good) const {
        return {
            {"emptied", "", emptyRoumuMessage(roumuFile())},
            {"1440 random bytes", garbage(1440), roumuFile().string() + kDamaged},
            {"cut at a line before line 8", good.substr(0, 7 * RoumuRecord::FileSize), roumuLacksLineMessage(roumuFile(), 8)},
            {"cut inside line 8", good.substr(0, 7 * RoumuRecord::FileSize + 20), roumuFile().string() + kDamaged},
            {"a line of another kind", std::string(good).replace(3 * RoumuRecord::FileSize, 4, "abcd"),
             roumuFile().string() + kDamaged},
            // Lines there without a price: the starter's list, which replaces a missing labour file.
            {"the starter in place of a missing file",
             files::readFile(fs::path(KIV_STARTER_SET) / "労務単価.rab").value_or(""),
             "労務単価1が入力されていない職種を使う行があります", false},
        };
    }
};

// A labour file that cannot price the rows is named once and every row that names a labour line
// keeps its prices and amounts, the labour row too; a row naming the list's last line is priced
// by a whole list without a word.
TEST_F(UnusableLabourFileTest, ALabourFileThatCannotBeUsedLeavesTheLabourRowsPricesAsRead) {
    const std::string good = goodLabourBytes();
    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), good));
    ASSERT_EQ(start("1"), 0);
    const fs::path job = data / "light.KIV";
    const std::string computed = computedWithGoodFiles(job, labourRows());
    const KivFileContent read = ReadKivFile(computed);
    ASSERT_EQ(number(read.rows[0], G::FukugouTanka1), "19200");
    ASSERT_EQ(number(read.rows[0], G::Kingaku1), "192000");
    ASSERT_EQ(number(read.rows[1], G::FukugouTanka1), "18600");
    ASSERT_EQ(number(read.rows[2], G::FukugouTanka1), "3300");
    ASSERT_EQ(number(read.rows[3], G::SekisanSuu1), "3.00");   // 電工 10 x 0.3
    for (const auto& c : cases(good)) {
        SCOPED_TRACE(c.name);
        expectKeptAsRead(roumuFile(), c.bytes, c.said, c.fileNamed ? kKeptLabourRowsMessage : nullptr, job, computed);
        if (HasFatalFailure())
            return;
    }
}

// 詳細 on the labour row, OK without a change: the line without a price is named and the row is
// left as it was, so Ctrl+S writes what the file held.
TEST_F(UnusableLabourFileTest, DetailOkOnARowWhoseLabourHasNoPriceLeavesTheRow) {
    const std::string good = goodLabourBytes();
    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), good));
    ASSERT_EQ(start("1"), 0);
    const fs::path job = data / "light.KIV";
    const std::string computed = computedWithGoodFiles(job, labourRows());
    for (const auto& c : cases(good)) {
        SCOPED_TRACE(c.name);
        GridViewBase* grid = openedUnder(roumuFile(), c.bytes, job, computed, c.said);
        ASSERT_NE(grid, nullptr);
        hb().expectDialog(
            [&](headless::DialogDriver& d) {
                hb().expectMessageBox(IDOK, unpricedDetailMessage(8));
                d.click(IDOK);
            },
            res::IDD_KIVDIALOG);
        command(*grid, ID_SYOUSAI);
        EXPECT_EQ(hb().pendingAnswers(), 0u);
        expectSavedAs(*grid, job, computed);
    }
}

// 設定 → 労務単価ﾌｧｲﾙ選択 of a file that lacks a line the rows name is judged as at open: named
// once, the figures kept, the status bar naming the new file. Lines registered with 複合労務単価設定
// that complete it price the rows again at once.
TEST_F(UnusableLabourFileTest, ALabourFileChosenDuringWorkIsJudgedAsAtOpen) {
    const std::string good = goodLabourBytes();
    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), good));
    ASSERT_EQ(start("1"), 0);
    const fs::path job = data / "light.KIV";
    const std::string computed = computedWithGoodFiles(job, labourRows());
    const fs::path chosen = data / "短い労務単価.rab";
    ASSERT_TRUE(files::writeFileAtomically(chosen, good.substr(0, 7 * RoumuRecord::FileSize)));

    GridViewBase* grid = openGrid(job, 12);
    ASSERT_NE(grid, nullptr);
    const std::size_t before = hb().messageTexts().size();
    hb().expectDialog(
        [&](headless::DialogDriver& d) {
            hb().expectFile(chosen);
            hb().expectMessageBox(IDOK, roumuLacksLineMessage(chosen, 8));
            d.click(CRoumufileDialog::kBrowse);
            d.click(IDOK);
        },
        CRoumufileDialog::kDialogId);
    command(*grid, ID_ROUMU_FILE);
    EXPECT_EQ(hb().pendingAnswers(), 0u);
    ASSERT_EQ(hb().messageTexts().size(), before + 1);
    EXPECT_EQ(hb().messageTexts().back(), roumuLacksLineMessage(chosen, 8) + "\n" + kKeptLabourRowsMessage);
    EXPECT_NE(grid::StatusPaneText(grid::kPaneRoumuFile).find("短い労務単価.rab"), std::string::npos);
    save(*grid);
    expectSameEstimate(job, computed);

    // Lines 8 to 32 registered, 電工 at 30,000: 照明器具 is priced with it, 12,000 + 9,000.
    hb().expectDialog(
        [](headless::DialogDriver& d) {
            for (int no = 8; no <= 32; ++no) {
                d.type(CRoumuDialog::kNo, std::to_string(no));
                d.type(CRoumuDialog::kSyokusyu, no == 8 ? "電工" : no == 32 ? "機械工" : "");
                d.type(CRoumuDialog::kRoumuTanka1, no == 8 ? "30000" : no == 32 ? "23000" : "");
                d.click(CRoumuDialog::kAdd);
            }
            d.click(IDOK);
        },
        CRoumuDialog::kDialogId);
    hb().expectMessageBox(IDOK, "マスターファイルが表示されていない");
    hb().expectMessageBox(IDOK, "変更を有効にするには");
    command(*grid, ID_ROUMU);
    EXPECT_EQ(hb().pendingAnswers(), 0u);
    save(*grid);
    const KivFileContent saved = ReadKivFile(files::readFile(job).value_or(""));
    ASSERT_EQ(saved.rows.size(), labourRows().size());
    EXPECT_EQ(number(saved.rows[0], G::FukugouTanka1), "21000");
    EXPECT_EQ(number(saved.rows[0], G::Kingaku1), "210000");
}

// The master opened with a labour file or a settings file that cannot serve names the file once;
// a price typed into a labour row and entered opens no 詳細 by itself and leaves the composite the
// file holds (10,000 + 電工 24,000 × 0.5), and Ctrl+S saves it; 詳細's OK keeps the row too.
TEST_F(UnusableLabourFileTest, TheMasterNamesAnUnusableFileOnceAndKeepsItsComposites) {
    const std::string goodRoumu = goodLabourBytes();
    const fs::path settei = setteiFile("1");
    const std::string goodSettei = files::readFile(settei).value_or("");
    ASSERT_EQ(goodSettei.size(), 1024u);
    const struct {
        const char* name;
        fs::path file;
        std::string bytes;
        std::string said;
        const char* kept;
    } masterCases[] = {
        {"labour emptied", roumuFile(), "", emptyRoumuMessage(roumuFile()), kMasterKeptLabourRowsMessage},
        {"labour cut short", roumuFile(), goodRoumu.substr(0, 7 * RoumuRecord::FileSize), roumuLacksLineMessage(roumuFile(), 8),
         kMasterKeptLabourRowsMessage},
        {"labour cut inside a line", roumuFile(), goodRoumu.substr(0, 7 * RoumuRecord::FileSize + 20),
         roumuFile().string() + kDamaged, kMasterKeptLabourRowsMessage},
        {"settings emptied", settei, "", blankSetteiMessage(settei), kMasterKeptRowsMessage},
        {"settings blank", settei, std::string(1024, ' '), blankSetteiMessage(settei), kMasterKeptRowsMessage},
        {"settings cut", settei, goodSettei.substr(0, 100), settei.string() + kDamaged, kMasterKeptRowsMessage},
    };
    ASSERT_EQ(start("1"), 0);
    const std::string labourRow = labourMasterRow();
    for (const auto& c : masterCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(files::writeFileAtomically(roumuFile(), goodRoumu));
        ASSERT_TRUE(files::writeFileAtomically(settei, goodSettei));
        ASSERT_TRUE(files::writeFileAtomically(c.file, c.bytes));
        const fs::path master = writeMaster("labour.MST", {labourRow});
        const std::size_t before = hb().messageTexts().size();
        hb().expectMessageBox(IDOK, c.said);
        GridViewBase* grid = openGrid(master, 12);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(hb().pendingAnswers(), 0u);
        ASSERT_EQ(hb().messageTexts().size(), before + 1);
        EXPECT_EQ(hb().messageTexts().back(), c.said + "\n" + c.kept);
        // The master's rows as a save writes them.
        const auto savedRows = [&] {
            save(*grid);
            return ReadMstFile(files::readFile(master).value_or("")).rows;
        };
        click(*grid, G::Tanka1, 1);
        type(*grid, "11000\r");
        const std::vector<std::string> rows = savedRows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(number(rows[0], G::Tanka1), "11000");
        EXPECT_EQ(number(rows[0], G::FukugouTanka1), "22000");
        EXPECT_EQ(hb().pendingAnswers(), 0u);
        // 詳細 left with OK and nothing changed: said it cannot price, the row kept.
        hb().expectDialog(
            [&](headless::DialogDriver& d) {
                hb().expectMessageBox(IDOK, "計算できません");
                d.click(IDOK);
            },
            res::IDD_KIVDIALOG);
        command(*grid, ID_SYOUSAI);
        EXPECT_EQ(hb().pendingAnswers(), 0u);
        EXPECT_EQ(savedRows(), rows);
        // 単価変換 at rate 1 prices the row again through the same lookup: nothing changes.
        // (The master's one category is offered at once.)
        hb().expectMessageBox(IDCANCEL, "分類毎に単価を変換、削除します。");
        hb().expectDialog([](headless::DialogDriver& d) { d.type(CMtankaHenkanDialog::kKakeritu, "1").click(IDOK); },
                          CMtankaHenkanDialog::kDialogId);
        hb().expectMessageBox(IDOK, "実行すると元には戻りません。");
        command(*grid, ID_TANKA_HENKAN);
        EXPECT_EQ(hb().pendingAnswers(), 0u);
        EXPECT_EQ(savedRows(), rows);
        hb().sendCommand(cmd::FileClose);
        hb().processPending();
        if (HasFatalFailure())
            return;
    }
}

// 集計呼出 with settings that name no computed row says so once, naming the file; 積算ﾌｧｲﾙを変換
// then makes no pages from rows it could not tell apart, and says why.
TEST_F(UnusableReferenceFilesTest, TheTotalsConversionRefusesSettingsThatCannotServe) {
    ASSERT_EQ(start("1"), 0);
    const fs::path settei = setteiFile("1");
    const std::string good = files::readFile(settei).value_or("");
    const fs::path job = data / "job.KIV";
    const std::string computed = computedWithGoodFiles(job, coveredRows("1"));
    const struct {
        const char* name;
        std::string bytes;
        std::string said;
    } cases[] = {
        {"emptied", "", blankSetteiMessage(settei)},
        {"blank", std::string(1024, ' '), blankSetteiMessage(settei)},
        {"cut", good.substr(0, 100), settei.string() + kDamaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(files::writeFileAtomically(settei, c.bytes));
        const std::size_t before = hb().messageTexts().size();
        hb().expectMessageBox(IDOK, c.said);
        hb().sendCommand(ID_SYUUKEI_MODE);
        ASSERT_NE(g_pTotalDoc, nullptr);
        ASSERT_EQ(hb().messageTexts().size(), before + 1);
        EXPECT_EQ(hb().messageTexts().back(), c.said + "\n" + kTotalsRefusedConversionMessage);
        CTotalDoc* total = g_pTotalDoc;
        const int rowsBefore = total->PoolGyouCount();
        hb().expectDialog([&](headless::DialogDriver& d) { d.type(CSyuukeiDialog::kPath, job.string()).click(IDOK); },
                          CSyuukeiDialog::kDialogId);
        // One box, one cause, whatever made the file unusable.
        hb().expectMessageBox(IDOK, unusableSetteiConversionMessage(settei));
        const std::size_t beforeConversion = hb().messageTexts().size();
        hb().sendCommand(ID_SYUUKEI_HENKAN);
        EXPECT_EQ(hb().pendingAnswers(), 0u);
        ASSERT_EQ(hb().messageTexts().size(), beforeConversion + 1);
        EXPECT_EQ(hb().messageTexts().back(), unusableSetteiConversionMessage(settei));
        EXPECT_EQ(total->PoolGyouCount(), rowsBefore);
        EXPECT_FALSE(total->isModified());
        hb().sendCommand(cmd::FileClose);
        hb().processPending();
        if (HasFatalFailure())
            return;
    }
}

// With settings that cannot serve, the box at open and the status bar say that no row is
// computed, for as long as it lasts: a good settings file chosen takes the word away.
TEST_F(UnusableReferenceFilesTest, UnusableSettingsAreSaidAtOpenAndInTheStatusBarWhileTheyLast) {
    ASSERT_EQ(start("1"), 0);
    const fs::path settei = setteiFile("1");
    const std::string good = files::readFile(settei).value_or("");
    const fs::path job = data / "job.KIV";
    const std::string computed = computedWithGoodFiles(job, coveredRows("1"));
    EXPECT_NE(grid::StatusPaneText(grid::kPaneStyle), grid::kSetteiUnusablePane);
    const fs::path copy = data / "良い設定.ett";
    ASSERT_TRUE(files::writeFileAtomically(copy, good));

    ASSERT_TRUE(files::writeFileAtomically(settei, ""));
    hb().expectMessageBox(IDOK, blankSetteiMessage(settei));
    GridViewBase* grid = openGrid(job, 12);
    ASSERT_NE(grid, nullptr);
    EXPECT_NE(hb().messageTexts().back().find("どの行も計算しません"), std::string::npos);
    EXPECT_EQ(grid::StatusPaneText(grid::kPaneStyle), grid::kSetteiUnusablePane);

    hb().expectDialog(
        [&](headless::DialogDriver& d) {
            hb().expectFile(copy);
            d.click(CSetteiDialog::kBrowse);
            d.click(IDOK);
        },
        CSetteiDialog::kDialogId);
    command(*grid, ID_SETTEI_FILE);
    EXPECT_EQ(hb().pendingAnswers(), 0u);
    EXPECT_NE(grid::StatusPaneText(grid::kPaneStyle), grid::kSetteiUnusablePane);
    save(*grid);
    expectSameEstimate(job, computed);
}

// A labour list of 7 lines serves an estimate none of whose rows names line 8, but its 電工 labour
// row, whose trade is line 8, has no price from it: 拾出 60 typed into 電線管 computes the item,
// and the labour row keeps the quantity and amount its file holds (3.00 人, 72,000), counted in 計.
TEST_F(UnusableLabourFileTest, ALabourRowWhoseTradeTheListLacksKeepsItsFiguresWhenNoRowNamesIt) {
    const std::string good = goodLabourBytes();
    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), good.substr(0, 7 * RoumuRecord::FileSize)));
    ASSERT_EQ(start("1"), 0);
    const SetteiValues codes = setteiCodes("1");
    std::vector<std::string> rows = {
        keyedRow(1, 1, {{G::Hinmei, "電線管"}, {G::HiroidasiSuu1, "50"}, {G::SekisanSuu1, "50"}, {G::Tanka1, "620"},
                        {G::Kingaku1, "31000"}}),
        keyedRow(1, 2, {{G::Hinmei, "電工"}, {G::BunNo, enzanCode(codes, EnzanCode::Roumuhi3)}, {G::HiroidasiSuu1, "3.00"},
                        {G::SekisanSuu1, "3.00"}, {G::Tanka1, "24000"}, {G::Kingaku1, "72000"}})};
    for (std::string& row : closingRows(codes, 3))
        rows.push_back(std::move(row));
    const fs::path job = writeEstimate("labour.KIV", rows);
    GridViewBase* grid = openGrid(job, 12);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(hb().messageTexts().size(), 0u) << "a list no row names a missing line of serves";
    click(*grid, G::HiroidasiSuu1, 1);
    type(*grid, "60\r");
    save(*grid);
    const KivFileContent saved = ReadKivFile(files::readFile(job).value_or(""));
    ASSERT_EQ(saved.rows.size(), 6u);
    EXPECT_EQ(number(saved.rows[0], G::Kingaku1), "37200");
    EXPECT_EQ(number(saved.rows[1], G::SekisanSuu1), "3.00");
    EXPECT_EQ(number(saved.rows[1], G::Kingaku1), "72000");
    EXPECT_EQ(number(saved.rows[2], G::Kingaku1), "109200");
    closeUnsaved();
}

// Every command of the estimate that computes rows, run with each labour or settings file that
// cannot serve (the estimate opened after the file was named): Ctrl+S writes every figure as the
// good files computed it. The commands: Enter on every row (the row and its item computed), 詳細
// left with キャンセル and with OK, and 労務単価ﾌｧｲﾙ選択 left with OK (the whole estimate computed).
TEST_F(UnusableLabourFileTest, EveryCommandThatComputesKeepsTheFiguresWithAFileThatCannotServe) {
    const std::string goodRoumu = goodLabourBytes();
    const fs::path settei = setteiFile("1");
    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), goodRoumu));
    ASSERT_EQ(start("1"), 0);
    const std::string goodSettei = files::readFile(settei).value_or("");
    const fs::path job = data / "light.KIV";
    const std::vector<std::string> rows = labourRows();
    const std::string computed = computedWithGoodFiles(job, rows);

    struct File {
        std::string name;
        fs::path file;
        std::string bytes;
        std::string said;
    };
    std::vector<File> files_;
    for (const Case& c : cases(goodRoumu))
        files_.push_back({std::string("labour ") + c.name, roumuFile(), c.bytes, c.said});
    files_.push_back({"settings emptied", settei, "", blankSetteiMessage(settei)});
    files_.push_back({"settings blank", settei, std::string(1024, ' '), blankSetteiMessage(settei)});
    files_.push_back({"settings cut", settei, goodSettei.substr(0, 1000), settei.string() + kDamaged});

    bool settingsCase = false;
    const std::vector<std::pair<const char*, std::function<void(GridViewBase&)>>> commands = {
        {"Enter on every row",
         [&](GridViewBase& g) {
             for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
                 click(g, G::HiroidasiSuu1, r);
                 hb().sendChar(g, '\r');
             }
         }},
        {"詳細 キャンセル",
         [&](GridViewBase& g) {
             hb().expectDialog([](headless::DialogDriver& d) { d.click(IDCANCEL); }, res::IDD_KIVDIALOG);
             command(g, ID_SYOUSAI);
         }},
        {"詳細 OK",
         [&](GridViewBase& g) {
             hb().expectDialog(
                 [&](headless::DialogDriver& d) {
                     hb().expectMessageBox(IDOK, "計算できません");
                     d.click(IDOK);
                 },
                 res::IDD_KIVDIALOG);
             command(g, ID_SYOUSAI);
         }},
        {"労務単価ﾌｧｲﾙ選択 OK",
         [&](GridViewBase& g) {
             hb().expectDialog([](headless::DialogDriver& d) { d.click(IDOK); }, CRoumufileDialog::kDialogId);
             command(g, ID_ROUMU_FILE);
         }},
        // Under the last row (a total that changes no row's scope): the estimate as the good
        // files leave it with that row (refused where the settings name no total code).
        {"合計入力 小計",
         [&](GridViewBase& g) {
             click(g, G::Hinmei, static_cast<int>(rows.size()));
             hb().expectDialog([](headless::DialogDriver& d) { d.click(IDOK); }, CGoukeiDialog::kDialogId);
             // Settings that cannot serve are named as the cause, not a kind's code.
             if (settingsCase)
                 hb().expectMessageBox(IDOK, unusableSetteiRowMessage(settei));
             command(g, ID_GOUKEI_INPUT);
             EXPECT_EQ(g.Store()->GyouCount(), static_cast<int>(rows.size()) + (settingsCase ? 0 : 1));
         }},
        {"印刷", [&](GridViewBase&) { printed({}); }},
        {"テキストファイル出力",
         [&](GridViewBase& g) {
             const std::string out = (data / "light.txt").string();
             hb().expectDialog(
                 [out](headless::DialogDriver& d) { d.type(CTextDialog::IDC_PATH, out).click(IDOK); }, CTextDialog::IDD);
             command(g, ID_TEXT_OUT);
             EXPECT_TRUE(fs::exists(out));
         }},
    };
    // 合計入力 adds a row: what it leaves with the good files is the figure to keep.
    std::string withTotal;
    {
        ASSERT_TRUE(files::writeFileAtomically(job, computed));
        GridViewBase* grid = openGrid(job, 12);
        ASSERT_NE(grid, nullptr);
        commands[4].second(*grid);
        save(*grid);
        withTotal = files::readFile(job).value_or("");
        hb().sendCommand(cmd::FileClose);
        hb().processPending();
        ASSERT_NE(withTotal, computed);
    }
    for (const File& f : files_)
        for (const auto& [name, run] : commands) {
            SCOPED_TRACE(f.name + ": " + name);
            settingsCase = f.file == settei;
            ASSERT_TRUE(files::writeFileAtomically(roumuFile(), goodRoumu));
            ASSERT_TRUE(files::writeFileAtomically(settei, goodSettei));
            GridViewBase* grid = openedUnder(f.file, f.bytes, job, computed, f.said);
            ASSERT_NE(grid, nullptr);
            run(*grid);
            EXPECT_EQ(hb().pendingAnswers(), 0u);
            expectSavedAs(*grid, job, std::string(name) == commands[4].first && !settingsCase ? withTotal : computed);
            if (HasFatalFailure())
                return;
        }
}


// --- A usable file chosen later: what was held back is computed, here and in every open document.

class UsableFileChosenLaterTest : public UnusableLabourFileTest {
protected:
    // The estimate of the usable-file cases: 電線管 50 at 620 (31,000) and 器具 99,000 make 計
    // 130,000, 諸経費 5 % 6,500, 消費税 10 % 13,650, 合計 150,150; 拾出 60 makes 37,200, 136,200,
    // 6,810, 14,301, 157,311.
    static std::vector<std::string> conduitRows(const SetteiValues& codes) {
        std::vector<std::string> rows = {
            keyedRow(1, 1, {{G::Hinmei, "電線管"}, {G::HiroidasiSuu1, "50"}, {G::Tanka1, "620"}}),
            keyedRow(1, 2, {{G::Hinmei, "器具"}, {G::HiroidasiSuu1, "1"}, {G::Tanka1, "99000"}})};
        for (std::string& row : closingRows(codes, 3))
            rows.push_back(std::move(row));
        return rows;
    }
    // Every file the profile names goes back to the user's file of its default name, so each case
    // starts from the file it damages.
    void forgetChosenFiles() {
        auto& p = profile::Profile::user();
        EXPECT_TRUE(p.writeString("ESettei_Section", "ESettei_File", ""));
        EXPECT_TRUE(p.writeString("Roumu_Section", "Roumu_File", ""));
    }
    // 設定ﾌｧｲﾙ選択 (or 労務単価ﾌｧｲﾙ選択) → 参照 → `chosen` → OK in `grid`, saying nothing.
    void choose(GridViewBase& grid, const fs::path& chosen, bool labour) {
        hb().expectDialog(
            [&](headless::DialogDriver& d) {
                hb().expectFile(chosen);
                d.click(ReferenceFileDialog::kBrowse);
                d.click(IDOK);
            },
            labour ? CRoumufileDialog::kDialogId : CSetteiDialog::kDialogId);
        command(grid, labour ? ID_ROUMU_FILE : ID_SETTEI_FILE);
        EXPECT_EQ(hb().pendingAnswers(), 0u);
    }
    // 電線管's 拾出数量 typed 60 and entered.
    void type60(GridViewBase& grid) {
        click(grid, G::HiroidasiSuu1, 1);
        type(grid, "60\r");
    }
    // The estimate `job` (computed by good files) opened, 拾出 60 typed and saved with the good
    // files: the bytes saved (checked against the figures good files give) and the window closed.
    std::string typed60WithGoodFiles(const fs::path& job) {
        GridViewBase* grid = openGrid(job, 12);
        EXPECT_NE(grid, nullptr);
        if (!grid)
            return {};
        type60(*grid);
        save(*grid);
        const std::string want = files::readFile(job).value_or("");
        hb().sendCommand(cmd::FileClose);
        hb().processPending();
        const KivFileContent wanted = ReadKivFile(want);
        EXPECT_EQ(wanted.rows.size(), 6u);
        const struct {
            int row, field;
            const char* figure;
        } figures[] = {{0, G::HiroidasiSuu1, "60"}, {0, G::SekisanSuu1, "60"}, {0, G::Kingaku1, "37200"},
                       {2, G::Kingaku1, "136200"}, {3, G::Kingaku1, "6810"}, {4, G::Kingaku1, "14301"},
                       {5, G::Kingaku1, "157311"}};
        for (const auto& f : figures)
            if (static_cast<std::size_t>(f.row) < wanted.rows.size())
                EXPECT_EQ(number(wanted.rows[static_cast<std::size_t>(f.row)], f.field), f.figure) << "row " << f.row + 1;
        return want;
    }
    // 拾出 60 typed into the held-back estimate `job` shown in `grid` and saved: typed as typed,
    // nothing computed.
    void type60AndSaveHeldBack(GridViewBase& grid, const fs::path& job) {
        type60(grid);
        save(grid);
        const KivFileContent held = ReadKivFile(files::readFile(job).value_or(""));
        ASSERT_EQ(held.rows.size(), 6u);
        EXPECT_EQ(number(held.rows[0], G::HiroidasiSuu1), "60");
        EXPECT_EQ(number(held.rows[0], G::Kingaku1), "31000");
        EXPECT_EQ(number(held.rows[5], G::Kingaku1), "150150");
    }
    // The unusable settings files, each with the first line of its message.
    std::vector<Case> setteiCases(const std::string& good) const {
        const fs::path settei = setteiFile("1");
        return {{"settings emptied", "", blankSetteiMessage(settei)},
                {"settings cut to 100 bytes", good.substr(0, 100), settei.string() + kDamaged},
                {"settings of 1024 blanks", std::string(1024, ' '), blankSetteiMessage(settei)}};
    }
};

// Settings emptied, cut or blank: 拾出 60 typed and saved while nothing is computed, then a good
// settings file chosen: the estimate is computed at once and counts as changed, and Ctrl+S writes
// what good files give for the same typing.
TEST_F(UsableFileChosenLaterTest, ASettingsFileChosenLaterComputesTheEstimateItHeldBack) {
    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), goodLabourBytes()));
    ASSERT_EQ(start("1"), 0);
    const fs::path settei = setteiFile("1");
    const std::string good = files::readFile(settei).value_or("");
    const fs::path copy = data / "良い設定.ett";
    ASSERT_TRUE(files::writeFileAtomically(copy, good));
    const fs::path job = data / "conduit.KIV";
    const std::string computed = computedWithGoodFiles(job, conduitRows(setteiCodes("1")));

    const std::string want = typed60WithGoodFiles(job);

    for (const Case& c : setteiCases(good)) {
        SCOPED_TRACE(c.name);
        forgetChosenFiles();
        GridViewBase* grid = openedUnder(settei, c.bytes, job, computed, c.said);
        ASSERT_NE(grid, nullptr);
        type60AndSaveHeldBack(*grid, job);

        choose(*grid, copy, false);
        EXPECT_NE(grid::StatusPaneText(grid::kPaneStyle), grid::kSetteiUnusablePane);
        EXPECT_TRUE(g_pKivDoc && g_pKivDoc->isModified()) << "the computed figures are not a change to save";
        expectSavedAs(*grid, job, want);
        if (HasFatalFailure())
            return;
    }
}

// Two estimates held back by the same settings, 拾出 60 typed into the second and saved there;
// good settings chosen in the first: the second is computed with them too, not only marked
// changed, and Ctrl+S writes what good files give for the typing.
TEST_F(UsableFileChosenLaterTest, SettingsChosenInOneEstimateComputeAnotherTheyHeldBack) {
    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), goodLabourBytes()));
    ASSERT_EQ(start("1"), 0);
    const fs::path settei = setteiFile("1");
    const std::string good = files::readFile(settei).value_or("");
    const fs::path copy = data / "良い設定.ett";
    ASSERT_TRUE(files::writeFileAtomically(copy, good));
    const fs::path first = data / "first.KIV", job = data / "conduit.KIV";
    const std::string computed = computedWithGoodFiles(job, conduitRows(setteiCodes("1")));
    const std::string want = typed60WithGoodFiles(job);

    for (const Case& c : setteiCases(good)) {
        SCOPED_TRACE(c.name);
        forgetChosenFiles();
        GridViewBase* firstGrid = openedUnder(settei, c.bytes, first, computed, c.said);
        ASSERT_NE(firstGrid, nullptr);
        GridViewBase* grid = openedUnder(settei, c.bytes, job, computed, c.said);
        ASSERT_NE(grid, nullptr);
        type60AndSaveHeldBack(*grid, job);

        firstGrid->parentFrame()->activateFrame();
        choose(*firstGrid, copy, false);
        const CKivDoc* second = dynamic_cast<const CKivDoc*>(grid->Store());
        EXPECT_TRUE(second && second->isModified()) << "the computed figures are not a change to save";
        grid->parentFrame()->activateFrame();
        expectSavedAs(*grid, job, want);
        closeUnsaved();
        if (HasFatalFailure())
            return;
    }
}

// Each unusable settings or labour file: a master, a totals document and an estimate opened under
// it (each names it once, the master's and the totals' status bars say 設定不備 while the settings
// cannot serve), a price typed into the master's labour row, then the good file chosen in the
// estimate: the master computes its rows with it and with the settings' own rounding (11,050 plus
// 電工 24,000 × 0.5 is 23,050, cut to three places: 23,000), the totals count its 中計 row out of
// the page's 小計 again, each marked changed, and saved as the good files save them.
TEST_F(UsableFileChosenLaterTest, AFileChosenLaterComputesTheMasterAndTheTotalsItHeldBack) {
    const std::string goodRoumu = goodLabourBytes();
    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), goodRoumu));
    ASSERT_EQ(start("1"), 0);
    const fs::path settei = setteiFile("1");
    const std::string goodSettei = files::readFile(settei).value_or("");
    const SetteiValues codes = setteiCodes("1");
    const fs::path setteiCopy = data / "良い設定.ett", roumuCopy = data / "良い労務単価.rab";
    ASSERT_TRUE(files::writeFileAtomically(setteiCopy, goodSettei));
    ASSERT_TRUE(files::writeFileAtomically(roumuCopy, goodRoumu));
    const fs::path job = data / "conduit.KIV";
    const std::string computed = computedWithGoodFiles(job, conduitRows(codes));

    const std::string labourRow = labourMasterRow();
    // A page whose 中計 (a total row by its code, not by its name) the 小計 leaves out, and a row
    // naming labour line 8.
    const std::vector<std::string> page = {
        keyedRow(1, 1, {{G::Hinmei, "照明器具"}, {G::SekisanSuu1, "10"}, {G::Tanka1, "12000"}, {G::Roumu1No, "8"}}),
        keyedRow(1, 2, {{G::Hinmei, "中計"}, {G::BunNo, enzanCode(codes, EnzanCode::Tyuukei)},
                        {G::SekisanSuu1, "1"}, {G::Tanka1, "120000"}}),
        keyedRow(1, 3, {{G::Hinmei, "小計"}})};
    // The totals as the good files save them.
    const fs::path totals = writeTotals("page.TTL", page);
    GridViewBase* grid = openGrid(totals, 12);
    ASSERT_NE(grid, nullptr);
    save(*grid);
    const std::vector<std::string> goodPage = ReadTotalFile(files::readFile(totals).value_or(""));
    ASSERT_EQ(goodPage.size(), 3u);
    ASSERT_EQ(number(goodPage[2], G::Kingaku1), "120000");
    hb().sendCommand(cmd::FileClose);
    hb().processPending();

    std::vector<Case> all = setteiCases(goodSettei);
    all.push_back({"labour emptied", "", emptyRoumuMessage(roumuFile())});
    all.push_back({"labour cut to 7 lines", goodRoumu.substr(0, 7 * RoumuRecord::FileSize), roumuLacksLineMessage(roumuFile(), 8)});
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        const bool labour = std::string(c.name).starts_with("labour");
        forgetChosenFiles();
        ASSERT_TRUE(files::writeFileAtomically(settei, goodSettei));
        ASSERT_TRUE(files::writeFileAtomically(roumuFile(), goodRoumu));
        ASSERT_TRUE(files::writeFileAtomically(labour ? roumuFile() : settei, c.bytes));
        ASSERT_TRUE(files::writeFileAtomically(job, computed));
        writeTotals("page.TTL", page);
        const fs::path master = writeMaster("labour.MST", {labourRow});

        // Each document names the file once; a list cut short only where the rows name a line
        // past its end (the estimate's rows name no labour line).
        const bool cut = std::string(c.name) == "labour cut to 7 lines";
        const struct {
            fs::path file;
            const char* kept;
        } opened[] = {{master, labour ? kMasterKeptLabourRowsMessage : kMasterKeptRowsMessage},
                      {totals, labour ? kTotalsKeptLabourMessage : kTotalsRefusedConversionMessage},
                      {job, cut ? nullptr : labour ? kKeptLabourRowsMessage : kKeptComputedRowsMessage}};
        std::vector<GridViewBase*> grids;
        for (const auto& o : opened) {
            const std::size_t before = hb().messageTexts().size();
            if (o.kept)
                hb().expectMessageBox(IDOK, c.said);
            grids.push_back(openGrid(o.file, 12));
            ASSERT_NE(grids.back(), nullptr);
            EXPECT_EQ(hb().pendingAnswers(), 0u) << o.file;
            ASSERT_EQ(hb().messageTexts().size(), before + (o.kept ? 1 : 0)) << o.file;
            if (o.kept)
                EXPECT_EQ(hb().messageTexts().back(), c.said + "\n" + o.kept) << o.file;
            if (o.file != job)
                EXPECT_EQ(grid::StatusPaneText(grid::kPaneStyle) == grid::kSetteiUnusablePane, !labour) << o.file;
        }
        GridViewBase* masterGrid = grids[0];
        GridViewBase* totalsGrid = grids[1];
        GridViewBase* estimateGrid = grids[2];
        masterGrid->parentFrame()->activateFrame();
        click(*masterGrid, G::Tanka1, 1);
        type(*masterGrid, "11050\r");
        MstDoc* mst = dynamic_cast<MstDoc*>(masterGrid->Store());
        CTotalDoc* ttl = dynamic_cast<CTotalDoc*>(totalsGrid->Store());
        ASSERT_TRUE(mst && ttl);
        save(*masterGrid);
        EXPECT_EQ(number(ReadMstFile(files::readFile(master).value_or("")).rows.at(0), G::FukugouTanka1), "22000");

        estimateGrid->parentFrame()->activateFrame();
        choose(*estimateGrid, labour ? roumuCopy : setteiCopy, labour);
        EXPECT_TRUE(mst->isModified()) << "the master computed with the file is not a change to save";
        if (!labour)
            EXPECT_TRUE(ttl->isModified()) << "the totals computed with the file are not a change to save";
        EXPECT_TRUE(ttl->SetteiUsable());
        EXPECT_TRUE(ttl->GetRoumu().serves());
        save(*masterGrid);
        EXPECT_EQ(number(ReadMstFile(files::readFile(master).value_or("")).rows.at(0), G::FukugouTanka1), "23000");
        save(*totalsGrid);
        EXPECT_EQ(ReadTotalFile(files::readFile(totals).value_or("")), goodPage);
        for (std::size_t i = 0; i < grids.size(); ++i)
            closeUnsaved();
        if (HasFatalFailure())
            return;
    }
}

// A master and a totals document held back by a labour list that lacks line 8, which their rows
// name; a list chosen in an estimate that still lacks it (seven lines of other prices) serves the
// estimate but not them: the master keeps the composite its file holds when a price is typed
// (no price is made from the new list's lines), the totals keep a list that gives no price, and
// neither is marked changed by the choice.
TEST_F(UsableFileChosenLaterTest, AChosenListStillLackingALineLeavesTheDocumentsThatNameItHeldBack) {
    const std::string goodRoumu = goodLabourBytes();
    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), goodRoumu));
    ASSERT_EQ(start("1"), 0);
    const SetteiValues codes = setteiCodes("1");
    const fs::path job = data / "conduit.KIV";
    const std::string computed = computedWithGoodFiles(job, conduitRows(codes));
    const fs::path shortList = data / "七行.rab";
    ASSERT_TRUE(files::writeFileAtomically(shortList, otherLabourPrices()));

    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), goodRoumu.substr(0, 7 * RoumuRecord::FileSize)));
    const std::string said = roumuLacksLineMessage(roumuFile(), 8);
    const fs::path master = writeMaster("labour.MST", {labourMasterRow()});
    const fs::path totals = writeTotals("page.TTL", {keyedRow(1, 1, {{G::Hinmei, "照明器具"}, {G::SekisanSuu1, "10"},
                                                                     {G::Tanka1, "12000"}, {G::Roumu1No, "8"}})});
    hb().expectMessageBox(IDOK, said);
    GridViewBase* masterGrid = openGrid(master, 12);
    hb().expectMessageBox(IDOK, said);
    GridViewBase* totalsGrid = openGrid(totals, 12);
    GridViewBase* estimateGrid = openGrid(job, 12);
    ASSERT_TRUE(masterGrid && totalsGrid && estimateGrid);
    EXPECT_EQ(hb().pendingAnswers(), 0u);
    MstDoc* mst = dynamic_cast<MstDoc*>(masterGrid->Store());
    CTotalDoc* ttl = dynamic_cast<CTotalDoc*>(totalsGrid->Store());
    ASSERT_TRUE(mst && ttl);

    choose(*estimateGrid, shortList, true);
    EXPECT_FALSE(mst->isModified());
    EXPECT_FALSE(ttl->isModified());
    EXPECT_FALSE(mst->m_Roumu.serves());
    EXPECT_FALSE(ttl->GetRoumu().serves());
    masterGrid->parentFrame()->activateFrame();
    click(*masterGrid, G::Tanka1, 1);
    type(*masterGrid, "11050\r");
    save(*masterGrid);
    EXPECT_EQ(number(ReadMstFile(files::readFile(master).value_or("")).rows.at(0), G::FukugouTanka1), "22000");
    EXPECT_EQ(hb().pendingAnswers(), 0u);
    for (int i = 0; i < 3; ++i)
        closeUnsaved();
}

// A totals document under settings that cannot serve, a page holding an expense and a tax row,
// every figure stale: Ctrl+S, 印刷 and テキストファイル出力 change no figure the file holds, and the
// text file shows them as held. Good settings chosen in an estimate work out the page's sums and
// the summary page's 計 at once (the window shows them before any save), and Ctrl+S writes them.
TEST_F(UsableFileChosenLaterTest, TotalsHeldBackKeepTheirFiguresThroughEveryPassUntilSettingsServe) {
    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), goodLabourBytes()));
    ASSERT_EQ(start("1"), 0);
    const fs::path settei = setteiFile("1");
    const std::string good = files::readFile(settei).value_or("");
    const SetteiValues codes = setteiCodes("1");
    const fs::path copy = data / "良い設定.ett";
    ASSERT_TRUE(files::writeFileAtomically(copy, good));
    const fs::path job = data / "conduit.KIV";
    const std::string computed = computedWithGoodFiles(job, conduitRows(codes));
    auto amount = [](const char* name, const char* kingaku, std::vector<std::pair<int, std::string>> more = {}) {
        more.insert(more.begin(), {{G::Hinmei, name}, {G::Kingaku1, kingaku}});
        return more;
    };
    // Page 1 sums page 2; every amount but the item's is stale (1, 2, 3, ...).
    const std::vector<std::string> rows = {
        keyedRow(1, 1, {{G::Hinmei, "分類集計"}}),
        keyedRow(1, 2, amount("照明", "1", {{G::SekisanSuu1, "1"}, {G::Tanka1, "1"}})),
        keyedRow(1, 3, amount("　計", "2")),
        keyedRow(2, 1, {{G::Hinmei, "照明"}}),
        keyedRow(2, 2, amount("照明器具", "120000", {{G::SekisanSuu1, "10"}, {G::Tanka1, "12000"}})),
        keyedRow(2, 3, amount("諸経費", "3", {{G::BunNo, enzanCode(codes, EnzanCode::Keihi1)}, {G::Kakeritu, "0.05"}})),
        keyedRow(2, 4, amount("消費税", "4", {{G::BunNo, enzanCode(codes, EnzanCode::Syouhizei)}, {G::Kakeritu, "0.1"}})),
        keyedRow(2, 5, amount("　小計", "5"))};
    const fs::path totals = data / "held.TTL";
    auto amounts = [](const std::vector<std::string>& saved) {
        std::vector<std::string> out;
        for (const std::string& row : saved)
            out.push_back(number(row, G::Kingaku1));
        return out;
    };
    const std::vector<std::string> held = {"", "1", "2", "", "120000", "3", "4", "5"};

    for (const Case& c : setteiCases(good)) {
        SCOPED_TRACE(c.name);
        forgetChosenFiles();
        ASSERT_TRUE(files::writeFileAtomically(settei, c.bytes));
        writeTotals(totals.filename().string(), rows);
        hb().expectMessageBox(IDOK, c.said);
        GridViewBase* grid = openGrid(totals, 12);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(hb().pendingAnswers(), 0u);
        CTotalDoc* ttl = dynamic_cast<CTotalDoc*>(grid->Store());
        ASSERT_NE(ttl, nullptr);

        save(*grid);
        EXPECT_EQ(amounts(ReadTotalFile(files::readFile(totals).value_or(""))), held) << "saved";
        hb().expectPrintDialog([](print::PrintSettings&) { return true; });
        hb().sendCommand(cmd::FilePrint);
        hb().processPending();
        const fs::path text = data / "held.TXT";
        hb().expectDialog([&text](headless::DialogDriver& d) { d.type(CTtextDialog::IDC_PATH, text.string()).click(IDOK); },
                          CTtextDialog::IDD);
        command(*grid, ID_TEXT_OUT);
        EXPECT_EQ(hb().pendingAnswers(), 0u);
        // The text file of the summary page: 照明 and 計 as held.
        std::vector<std::string> shownAmounts;
        std::istringstream lines(files::readFile(text).value_or(""));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream cells(line);
            std::string cell;
            for (int i = 0; i <= 3 && std::getline(cells, cell, '\t'); ++i) {
            }
            shownAmounts.push_back(std::string(text::trimBlanks(cell)));
        }
        EXPECT_EQ(shownAmounts, (std::vector<std::string>{"", "1", "2"})) << "the text file";
        save(*grid);
        EXPECT_EQ(amounts(ReadTotalFile(files::readFile(totals).value_or(""))), held) << "saved after the outputs";

        // Good settings chosen in an estimate: the totals are worked out at once.
        hb().expectMessageBox(IDOK, c.said);
        GridViewBase* estimate = openGrid(job, 12);
        ASSERT_NE(estimate, nullptr);
        choose(*estimate, copy, false);
        EXPECT_TRUE(ttl->isModified());
        std::vector<std::string> now;
        for (int k : {1, 2}) {
            ttl->SetCurKoumoku(k);
            ttl->LoadKoumokuGyou();
            for (int gyou = 1; gyou <= ttl->GyouCount(); ++gyou)
                now.push_back(number(ttl->WorkGyouAt(gyou), G::Kingaku1));
        }
        ttl->SetCurKoumoku(1);
        ttl->LoadKoumokuGyou();
        // The page's 小計 and the summary page's 計 worked out, not waiting for a save.
        ASSERT_EQ(now.size(), held.size());
        EXPECT_EQ(now[7], "120000");
        EXPECT_EQ(now[2], now[1]);
        closeUnsaved();   // the estimate
        grid->parentFrame()->activateFrame();
        save(*grid);
        EXPECT_EQ(amounts(ReadTotalFile(files::readFile(totals).value_or(""))), now) << "saved as shown";
        closeUnsaved();
        if (HasFatalFailure())
            return;
    }
}

// Labour emptied: 複合労務単価設定 with NO 8 電工 24,000 / 24,000 → 追加 → 登録 writes the line as
// line 8 (the seven before it blank), so the rows naming it are priced as the good file prices
// them, at once; a NO that names a line past the list's last registers it in its place too.
TEST_F(UsableFileChosenLaterTest, LabourRegisteredIntoAnEmptiedListGoesToTheLineItsNoNames) {
    // The good file: line 8 電工 at 24,000 for both prices.
    std::vector<RoumuRecord> lines(8);
    lines[7] = RoumuRecord::build("8", text::sj("電工"), "24000", "24000").value_or(RoumuRecord());
    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), roumuFileBytes(RoumuList(lines))));
    ASSERT_EQ(start("1"), 0);
    std::vector<std::string> rows = coveredRows("1");
    rows[0] = keyedRow(1, 1, {{G::Hinmei, "照明器具"}, {G::HiroidasiSuu1, "10"}, {G::Tanka1, "12000"},
                              {G::Roumu1No, "8"}, {G::Bukake1, "0.3"}});
    const fs::path job = data / "light.KIV";
    const std::string computed = computedWithGoodFiles(job, rows);
    ASSERT_EQ(number(ReadKivFile(computed).rows[0], G::FukugouTanka1), "19200");

    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), ""));
    hb().expectMessageBox(IDOK, emptyRoumuMessage(roumuFile()));
    GridViewBase* grid = openGrid(job, 12);
    ASSERT_NE(grid, nullptr);
    hb().expectDialog(
        [](headless::DialogDriver& d) {
            d.type(CRoumuDialog::kNo, "8").type(CRoumuDialog::kSyokusyu, "電工");
            d.type(CRoumuDialog::kRoumuTanka1, "24000").type(CRoumuDialog::kRoumuTanka2, "24000");
            d.click(CRoumuDialog::kAdd);
            d.click(IDOK);
        },
        CRoumuDialog::kDialogId);
    hb().expectMessageBox(IDOK, "マスターファイルが表示されていない");
    hb().expectMessageBox(IDOK, "変更を有効にするには");
    command(*grid, ID_ROUMU);
    EXPECT_EQ(hb().pendingAnswers(), 0u);

    const RoumuLoad written = readRoumuFile(roumuFile());
    ASSERT_EQ(written.state, FileState::Readable);
    ASSERT_EQ(written.list.count(), 8u);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(written.list.lines()[i], RoumuRecord()) << "line " << i + 1;
    EXPECT_EQ(written.list.lines()[7], lines[7]);
    EXPECT_TRUE(g_pKivDoc && g_pKivDoc->isModified());
    save(*grid);
    expectSameEstimate(job, computed);
}

// 設定ﾌｧｲﾙ切り替え and 労務ﾌｧｲﾙ切り替え take a path typed into their box when OK is pressed, as
// 参照 takes one: a usable file computes the estimate it held back; a damaged one is named and the
// dialog stays open, the estimate as it was.
TEST_F(UsableFileChosenLaterTest, APathTypedIntoTheChooserIsTakenOrRefusedWithAWord) {
    const std::string goodRoumu = goodLabourBytes();
    ASSERT_TRUE(files::writeFileAtomically(roumuFile(), goodRoumu));
    ASSERT_EQ(start("1"), 0);
    const fs::path settei = setteiFile("1");
    const std::string goodSettei = files::readFile(settei).value_or("");
    const fs::path job = data / "conduit.KIV";
    const std::string computed = computedWithGoodFiles(job, conduitRows(setteiCodes("1")));
    const struct {
        bool labour;
        std::string good, cut;
        int pathBox;
    } kinds[] = {{false, goodSettei, goodSettei.substr(0, 100), CSetteiDialog::kPathBox},
                 {true, goodRoumu, goodRoumu.substr(0, 7 * RoumuRecord::FileSize + 20), CRoumufileDialog::kPathBox}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.labour ? "labour" : "settings");
        forgetChosenFiles();
        ASSERT_TRUE(files::writeFileAtomically(settei, goodSettei));
        ASSERT_TRUE(files::writeFileAtomically(roumuFile(), goodRoumu));
        const fs::path file = k.labour ? roumuFile() : settei;
        const fs::path typedGood = data / (k.labour ? "typed.rab" : "typed.ett");
        const fs::path typedCut = data / (k.labour ? "cut.rab" : "cut.ett");
        ASSERT_TRUE(files::writeFileAtomically(typedGood, k.good));
        ASSERT_TRUE(files::writeFileAtomically(typedCut, k.cut));
        GridViewBase* grid = openedUnder(file, "", job, computed,
                                         k.labour ? emptyRoumuMessage(roumuFile()) : blankSetteiMessage(settei));
        ASSERT_NE(grid, nullptr);
        type60(*grid);
        CKivDoc* doc = g_pKivDoc;
        ASSERT_NE(doc, nullptr);
        const fs::path before = k.labour ? doc->RoumuPath() : doc->SetteiPath();
        hb().expectDialog(
            [&](headless::DialogDriver& d) {
                // The damaged file: named, and the dialog stays open on the same estimate.
                hb().expectMessageBox(IDOK, typedCut.string() + kDamaged);
                d.type(k.pathBox, kiv::files::toCp932(typedCut).value_or(""));
                d.click(IDOK);
                EXPECT_EQ(k.labour ? doc->RoumuPath() : doc->SetteiPath(), before);
                // The good file: taken, and OK closes the dialog.
                d.type(k.pathBox, kiv::files::toCp932(typedGood).value_or(""));
                d.click(IDOK);
            },
            k.labour ? CRoumufileDialog::kDialogId : CSetteiDialog::kDialogId);
        command(*grid, k.labour ? ID_ROUMU_FILE : ID_SETTEI_FILE);
        EXPECT_EQ(hb().pendingAnswers(), 0u);
        EXPECT_EQ(k.labour ? doc->RoumuPath() : doc->SetteiPath(), typedGood);
        EXPECT_TRUE(doc->isModified());
        save(*grid);
        const KivFileContent saved = ReadKivFile(files::readFile(job).value_or(""));
        ASSERT_EQ(saved.rows.size(), 6u);
        // Settings taken compute the typing; a labour list prices rows as before (no row names labour).
        EXPECT_EQ(number(saved.rows[0], G::Kingaku1), "37200");
        EXPECT_EQ(number(saved.rows[5], G::Kingaku1), "157311");
        hb().sendCommand(cmd::FileClose);
        hb().processPending();
        if (HasFatalFailure())
            return;
    }
}

} // namespace
