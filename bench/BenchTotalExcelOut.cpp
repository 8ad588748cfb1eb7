// The totals workbook of a totals document converted from a 9,999-row estimate over 300
// master categories (every row its own item, so about 10,600 totals rows on 301 pages): the
// due recalculation and the .xlsx written by the stand-in, as command 32884 runs them after its
// dialog.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchSize.h"
#include "BenchState.h"
#include "estimate/GyouRecord.h"
#include "estimate/KivDoc.h"
#include "estimate/KivMessage.h"
#include "export/excel/ExcelSession.h"
#include "platform/files/Files.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/text/Cp932.h"
#include "platform/ui/App.h"
#include "totals/TotalConvert.h"
#include "totals/TotalDoc.h"
#include "totals/TotalExport.h"

namespace {

namespace fs = std::filesystem;
using G = GyouRecord;
using kiv::text::sj;

// The estimate's rows spread over these categories by i % 300 + 1: 9,999 = 33 × 300 + 99, so
// categories 1 to 99 get 34 rows each and the rest get 33.
constexpr int kCategories = 300;

// One heading row for each category, keyed (c, 1), with only its name set; this is what
// ConvertToTotals receives as the master.
std::vector<std::string> masterHeadings() {
    std::vector<std::string> rows;
    for (int c = 1; c <= kCategories; ++c) {
        std::string r = G::blankRow();
        G::writeKey(r, c, 1);
        G::putText(r, G::Hinmei, sj("分類") + std::to_string(c));
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<std::string> estimateRows() {
    std::vector<std::string> rows;
    for (int i = 0; i < 9999; ++i) {
        std::string r = G::blankRow();
        G::writeKey(r, i / 100 + 1, i % 100 + 1);
        G::putText(r, G::Hinmei, sj("配管用炭素鋼鋼管") + std::to_string(i));
        G::putText(r, G::Kikaku, sj("白　ねじ込み") + " 25A");
        // Every fourth row (i = 0, 4, 8, …) gets 13.5 and the others get 13.
        G::putNumber(r, G::SekisanSuu1, i % 4 == 0 ? "13.5" : "13");
        G::putNumber(r, G::SekisanSuu2, "12");
        G::putText(r, G::Tanni, "m");
        G::putNumber(r, G::Tanka1, "1850");
        G::putNumber(r, G::Tanka2, "1700");
        G::putText(r, G::Bikou1, sj("機械室"));
        const std::string bun = std::to_string(i % kCategories + 1);
        // The category number is written as text or as a number, whichever the row layout declares
        // for BunNo.
        G::layout(G::BunNo).IsText ? G::putText(r, G::BunNo, bun) : G::putNumber(r, G::BunNo, bun);
        rows.push_back(std::move(r));
    }
    return rows;
}

void BM_TotalWorkbook(benchmark::State& state) {
    // Declared first, so it is destroyed last, after every other local is gone; it then puts back
    // the backend, run mode, user folder, backup writer, hooks and XDG_CONFIG_HOME.
    const benchsupport::ProgramState restore;
    // The process id keeps this folder apart from other runs' folders; the whole folder is removed
    // at the end.
    const fs::path dir = fs::temp_directory_path() / ("kiv-bench-totals-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    kiv::ui::headless::HeadlessBackend backend;
    kiv::ui::setBackend(&backend);
    auto app = std::make_unique<kiv::ui::App>();
    CKivDoc::SetRunMode("1");
    kiv::files::setUserFilesDirectory(dir);
    auto doc = std::make_unique<CTotalDoc>();
    // The rows are built and converted once, outside the timing; the converted rows are then moved
    // into the document's pool, counted and indexed.
    TotalConvertResult r = ConvertToTotals(masterHeadings(), estimateRows(), doc->m_SetteiValues);
    doc->ClearGyou();
    for (std::size_t i = 0; i < r.rows.size(); ++i)
        doc->SetPoolGyou(static_cast<int>(i), std::move(r.rows[i]));
    doc->SetPoolGyouCount(static_cast<int>(r.rows.size()));
    doc->RebuildTotalIndex();
    doc->m_CurKoumoku[0] = 1;
    doc->LoadKoumokuGyou();
    ClearKivPrompts();
    const fs::path out = dir / "bench.xlsx";
    // The path is converted once, because the workbook writer takes its path as a CP932 string.
    const std::string path = *kiv::files::toCp932(out);
    for (auto _ : state) {
        // The file is removed first, so the check below sees only the file this iteration wrote.
        fs::remove(out);
        doc->m_NeedRecalc = 1;   // as a conversion leaves it
        // A new session is made each iteration, so its making and ending are timed along with the
        // write.
        kiv::excel::ExcelSession session;
        kiv::exporting::WriteTotalWorkbook(*doc, path, session);
        if (!fs::exists(out))
            state.SkipWithError("no workbook written");
    }
    // These are read after the loop, from the document as the last iteration left it; the size is
    // 0 when no file remains.
    state.counters["rows"] = doc->PoolGyouCount();
    state.counters["pages"] = doc->m_KoumokuCount;
    state.counters["xlsx_KB"] = fs::exists(out) ? static_cast<double>(fs::file_size(out)) / 1024.0 : 0;
    // Torn down in the reverse of set-up: the document, its recorded prompts, the App, then the
    // folder.
    doc.reset();
    ClearKivPrompts();
    app.reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_TotalWorkbook)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::benchSize(3, 1));

} // namespace
