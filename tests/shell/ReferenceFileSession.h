#pragma once
// A grid session around the estimate's settings and labour files: the starter files a test
// damages, the rows that name their codes and labour lines, an estimate computed and saved with
// the good files, and that estimate opened again under a damaged one.
#include "GridSession.h"

#include <filesystem>
#include <string>
#include <vector>

#include "estimate/RoumuFile.h"
#include "estimate/SetteiFile.h"
#include "estimate/SetteiRecord.h"
#include "platform/headless/PrintRecorder.h"
#include "platform/print/PrintSettings.h"
#include "print/InsatuDialog.h"

namespace kiv::test {

class ReferenceFileSessionTest : public GridSessionTest {
protected:
    // What follows the path of a file that cannot be read, in the message that names it.
    static inline const std::string kDamaged = "ファイルを読み込めません。ファイルが壊れているか、途中で切れています。";

    // The starter files of the mode ("1" electrical, "2" mechanical) in the program folder.
    std::filesystem::path setteiFile(const std::string& mode) const {
        return exeDir / (mode == "1" ? "電気設定.ett" : "機械設定.mtt");
    }
    std::filesystem::path roumuFile() const { return exeDir / "労務単価.rab"; }
    static std::string ext(const std::string& mode) { return mode == "1" ? ".KIV" : ".MES"; }

    // The codes of the mode's settings file as it is now.
    SetteiValues setteiCodes(const std::string& mode) const {
        return ParseSettei(readSetteiFile(setteiFile(mode)).record);
    }
    // A code as a row's 分類NO holds it.
    static std::string enzanCode(const SetteiValues& codes, EnzanCode k) {
        return padEnzanCode(std::to_string(codes.code(k))).code;
    }
    // The computed rows that close item 1 from row `gyou` on: 計, 諸経費 5 %, 消費税 10 % and 合計
    // (the cover amount).
    static std::vector<std::string> closingRows(const SetteiValues& codes, int gyou) {
        return {keyedRow(1, gyou, {{GyouRecord::Hinmei, "計"}, {GyouRecord::BunNo, enzanCode(codes, EnzanCode::Syoukei)}}),
                keyedRow(1, gyou + 1, {{GyouRecord::Hinmei, "諸経費"}, {GyouRecord::BunNo, enzanCode(codes, EnzanCode::Keihi1)},
                                       {GyouRecord::Kakeritu, "0.05"}}),
                keyedRow(1, gyou + 2, {{GyouRecord::Hinmei, "消費税"}, {GyouRecord::BunNo, enzanCode(codes, EnzanCode::Syouhizei)},
                                       {GyouRecord::Kakeritu, "0.1"}}),
                keyedRow(1, gyou + 3, {{GyouRecord::Hinmei, "合計"}, {GyouRecord::BunNo, enzanCode(codes, EnzanCode::HyousiKei)}})};
    }
    // A master row of 照明器具 at 10,000 plus labour line `no` x 0.5, holding `composite`.
    static std::string labourMasterRow(int gyou = 1, const char* no = "8", const char* composite = "22000") {
        return keyedRow(1, gyou, {{GyouRecord::Hinmei, "照明器具"}, {GyouRecord::Tanka1, "10000"}, {GyouRecord::Roumu1No, no},
                                  {GyouRecord::Bukake1, "0.5"}, {GyouRecord::FukugouTanka1, composite}});
    }
    // A labour list of seven lines, each priced 50,000 and its number: prices no estimate here
    // was computed with.
    static std::string otherLabourPrices() {
        std::vector<RoumuRecord> lines;
        for (int no = 1; no <= 7; ++no) {
            auto line = RoumuRecord::build(std::to_string(no), text::sj("職種"), std::to_string(50000 + no), "");
            EXPECT_TRUE(line);
            lines.push_back(line.value_or(RoumuRecord()));
        }
        return roumuFileBytes(RoumuList(lines));
    }

    // Opens `path` (messages expected by the caller), saves it with Ctrl+S and closes it.
    void openSaveClose(const std::filesystem::path& path) {
        GridViewBase* grid = openGrid(path, 12);
        ASSERT_NE(grid, nullptr);
        save(*grid);
        hb().sendCommand(ui::cmd::FileClose);
        hb().processPending();
    }
    // The estimate `path` written with `rows` and saved as the files in place compute it: its bytes.
    std::string computedWithGoodFiles(const std::filesystem::path& path, const std::vector<std::string>& rows) {
        writeEstimate(path.filename().string(), rows);
        openSaveClose(path);
        return files::readFile(path).value_or("");
    }
    // `file` holding `bytes` and the estimate `job` holding `computed`: the estimate opened, the
    // message that names the file answered (`said` its first line). Its grid, or none.
    GridViewBase* openedUnder(const std::filesystem::path& file, const std::string& bytes, const std::filesystem::path& job,
                              const std::string& computed, const std::string& said) {
        const bool written = files::writeFileAtomically(file, bytes) && files::writeFileAtomically(job, computed);
        EXPECT_TRUE(written) << file << ", " << job;
        if (!written)
            return nullptr;
        hb().expectMessageBox(ui::IDOK, said);
        return openGrid(job, 12);
    }
    // 印刷設定 answered by clicking the boxes (kinds and options) in order, then OK.
    void answerInsatu(const std::vector<int>& clicks) {
        hb().expectDialog(
            [clicks](ui::headless::DialogDriver& d) {
                for (int id : clicks)
                    d.click(id);
                d.click(ui::IDOK);
            },
            CInsatuDialog::IDD);
    }
    // 印刷 of the active estimate with the boxes clicked and the print dialog answered OK: the
    // pages of the one job it printed.
    const std::vector<ui::headless::PrintedPage>& printed(const std::vector<int>& clicks) {
        answerInsatu(clicks);
        hb().expectPrintDialog([](print::PrintSettings&) { return true; });
        const std::size_t jobs = hb().printJobs().size();
        hb().sendCommand(ui::cmd::FilePrint);
        hb().processPending();
        static const std::vector<ui::headless::PrintedPage> none;
        EXPECT_EQ(hb().printJobs().size(), jobs + 1) << "no job was printed";
        return hb().printJobs().size() > jobs ? hb().printJobs().back().pages : none;
    }

    // Ctrl+S in the estimate `job` shown in `grid`, and its window closed: the file holds `want`.
    void expectSavedAs(GridViewBase& grid, const std::filesystem::path& job, const std::string& want);
};

// `file` holds the estimate `want`: else the first row and byte where they part, readably.
inline void expectSameEstimate(const std::filesystem::path& file, const std::string& want) {
    const std::string have = files::readFile(file).value_or("");
    if (have == want)
        return;
    const KivFileContent a = ReadKivFile(have), b = ReadKivFile(want);
    if (a.rows.size() != b.rows.size()) {
        ADD_FAILURE() << file << " holds " << a.rows.size() << " rows, not " << b.rows.size();
        return;
    }
    for (std::size_t i = 0; i < a.rows.size(); ++i)
        if (a.rows[i] != b.rows[i]) {
            std::size_t at = 0;
            while (a.rows[i][at] == b.rows[i][at])
                ++at;
            const std::size_t from = at >= 12 ? at - 12 : 0;
            ADD_FAILURE() << file << ": row " << i + 1 << " parts at byte " << at << ": ["
                          << text::toUtf8(a.rows[i].substr(from, 30)) << "] where ["
                          << text::toUtf8(b.rows[i].substr(from, 30)) << "] was computed";
            return;
        }
    ADD_FAILURE() << file << " differs outside its rows (the cover or the header)";
}

inline void ReferenceFileSessionTest::expectSavedAs(GridViewBase& grid, const std::filesystem::path& job,
                                                    const std::string& want) {
    save(grid);
    expectSameEstimate(job, want);
    hb().sendCommand(ui::cmd::FileClose);
    hb().processPending();
}

} // namespace kiv::test
