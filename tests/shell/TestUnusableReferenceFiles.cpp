// A settings or labour file that cannot be used never costs an estimate its figures: the
// estimate is opened with the starter files, computed and saved; then the same estimate is opened
// with the file cut, emptied, garbled or blank, the file is named once, and Ctrl+S writes every
// row as it was read. Opened again with the good file, the figures are the same.
#include "GridSession.h"

#include <random>

#include "estimate/ReferenceRecords.h"
#include "estimate/RoumuFile.h"
#include "estimate/SetteiDialog.h"
#include "estimate/SetteiFile.h"
#include "resources/CommandIds.h"

using namespace kiv;
using namespace kiv::ui;
using kiv::test::GridSessionTest;
using kiv::test::keyedRow;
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

const std::string kDamaged = "ファイルを読み込めません。ファイルが壊れているか、途中で切れています。";

class UnusableReferenceFilesTest : public GridSessionTest {
protected:
    fs::path setteiFile(const std::string& mode) const {
        return exeDir / (mode == "1" ? "電気設定.ett" : "機械設定.mtt");
    }
    std::string ext(const std::string& mode) const { return mode == "1" ? ".KIV" : ".MES"; }

    // Item 1 of the cover page: two priced rows, 計, 諸経費 5 %, 消費税 10 %, 合計, with the codes
    // of the starter settings.
    std::vector<std::string> coveredRows(const std::string& mode) {
        const SetteiValues codes = ParseSettei(readSetteiFile(setteiFile(mode)).record);
        auto code = [&](EnzanCode k) { return padEnzanCode(std::to_string(codes.code(k))).code; };
        return {keyedRow(1, 1, {{G::Hinmei, "照明器具"}, {G::HiroidasiSuu1, "10"}, {G::Tanka1, "10000"}}),
                keyedRow(1, 2, {{G::Hinmei, "配線"}, {G::HiroidasiSuu1, "2"}, {G::Tanka1, "16800"}}),
                keyedRow(1, 3, {{G::Hinmei, "計"}, {G::BunNo, code(EnzanCode::Syoukei)}}),
                keyedRow(1, 4, {{G::Hinmei, "諸経費"}, {G::BunNo, code(EnzanCode::Keihi1)}, {G::Kakeritu, "0.05"}}),
                keyedRow(1, 5, {{G::Hinmei, "消費税"}, {G::BunNo, code(EnzanCode::Syouhizei)}, {G::Kakeritu, "0.1"}}),
                keyedRow(1, 6, {{G::Hinmei, "合計"}, {G::BunNo, code(EnzanCode::HyousiKei)}})};
    }

    // Opens `path` (messages expected by the caller), saves it with Ctrl+S and closes it.
    void openSaveClose(const fs::path& path) {
        GridViewBase* grid = openGrid(path, 12);
        ASSERT_NE(grid, nullptr);
        save(*grid);
        hb().sendCommand(cmd::FileClose);
        hb().processPending();
    }

    // The estimate as the good files compute it, saved: its bytes.
    std::string computedWithGoodFiles(const fs::path& path, const std::vector<std::string>& rows) {
        writeEstimate(path.filename().string(), rows);
        openSaveClose(path);
        return files::readFile(path).value_or("");
    }

    // `file` holding `bytes`, the computed estimate `job` opened, saved and closed: one message,
    // `said` and then `kept`; the estimate and `file` as they were.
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
        EXPECT_EQ(told.back(), said + "\n" + kept);
        EXPECT_EQ(files::readFile(job), computed);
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
            EXPECT_EQ(files::readFile(job), computed);
        }
        for (Document* d : documents())
            d->setModifiedFlag(false);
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

// 照明器具 10 台 whose detail holds 電工 (labour NO 8) × 0.3: composite 19,200 with the labour
// file's price. A labour file that cannot price it is named, and the row keeps 19,200.
TEST_F(UnusableReferenceFilesTest, ALabourFileThatCannotBeUsedLeavesTheLabourRowsPricesAsRead) {
    std::vector<RoumuRecord> lines(32);
    for (const auto& [no, trade, price] : std::vector<std::tuple<int, const char*, const char*>>{
             {2, "普通作業員", "18000"}, {8, "電工", "24000"}, {18, "配管工", "22000"}, {32, "機械工", "23000"}}) {
        auto line = RoumuRecord::build(std::to_string(no), text::sj(trade), price, "");
        ASSERT_TRUE(line);
        lines[static_cast<std::size_t>(no - 1)] = *line;
    }
    const std::string good = roumuFileBytes(RoumuList(lines));
    const fs::path roumu = exeDir / "労務単価.rab";
    ASSERT_TRUE(files::writeFileAtomically(roumu, good));
    const struct {
        const char* name;
        std::string bytes;
        std::string said;
    } cases[] = {
        {"emptied", "", emptyRoumuMessage(roumu)},
        {"1440 random bytes", garbage(1440), roumu.string() + kDamaged},
        {"cut at a line before line 8", good.substr(0, 7 * RoumuRecord::FileSize),
         roumu.string() + "には登録番号8の労務単価がありません。ファイルが途中で切れている可能性があります。"},
        {"cut inside line 8", good.substr(0, 7 * RoumuRecord::FileSize + 20), roumu.string() + kDamaged},
        {"a line of another kind", std::string(good).replace(3 * RoumuRecord::FileSize, 4, "abcd"),
         roumu.string() + kDamaged},
    };

    ASSERT_EQ(start("1"), 0);
    const fs::path job = data / "light.KIV";
    std::vector<std::string> rows = coveredRows("1");
    rows[0] = keyedRow(1, 1, {{G::Hinmei, "照明器具"}, {G::HiroidasiSuu1, "10"}, {G::Tanka1, "12000"},
                              {G::Roumu1No, "8"}, {G::Bukake1, "0.3"}});
    const std::string computed = computedWithGoodFiles(job, rows);
    ASSERT_EQ(number(ReadKivFile(computed).rows[0], G::FukugouTanka1), "19200");
    ASSERT_EQ(number(ReadKivFile(computed).rows[0], G::Kingaku1), "192000");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectKeptAsRead(roumu, c.bytes, c.said, kKeptLabourRowsMessage, job, computed);
        if (HasFatalFailure())
            return;
    }
}

} // namespace
