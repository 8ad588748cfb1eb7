// Printing a large estimate: 100 items of 99 rows, 500 landscape breakdown pages. The
// preparation (recalculation hooks empty: the rows carry their amounts) plus every page into the
// headless recording; any one page after the preparation; every page into a PDF by the Qt
// backend (offscreen). The same estimate with every row a distinct composite row gives 9,900
// composite unit-price sheet pages: the preparation's selection plus every page, and one page.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchSize.h"
#include "BenchState.h"
#include "estimate/GyouRecord.h"
#include "estimate/KivDoc.h"
#include "estimate/RoumuList.h"
#include "estimate/RoumuRecord.h"
#include "grid/KivView.h"
#include "platform/files/Files.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/print/PrintView.h"
#include "platform/qt/QtBackend.h"
#include "platform/text/Cp932.h"
#include "platform/ui/App.h"
#include "print/InsatuDialog.h"
#include "print/KivPrint.h"

namespace {

namespace fs = std::filesystem;
using kiv::text::sj;

// 100 items of 99 rows make 9,900 rows, written to pool slots 0 to 9,899 in item order, then row
// order.
constexpr int kItems = 100;
constexpr int kRows = 99;

// A headless estimate view over the large estimate, its print state prepared for 内訳書印刷.
struct LargeEstimate {
    // Declared first, so it is destroyed last, after the view, document, app and backend below
    // have gone.
    benchsupport::ProgramState restore;
    fs::path dir;
    kiv::ui::headless::HeadlessBackend backend;
    std::unique_ptr<kiv::ui::App> app;
    std::unique_ptr<CKivDoc> doc;
    std::unique_ptr<CKivView> view;

    // `composite`: every row a distinct composite row (materials, rates, labour).
    explicit LargeEstimate(bool composite = false) {
        // The process id in the name keeps separate runs apart. The folder is both the config home
        // and the user files directory, and the destructor removes it.
        dir = fs::temp_directory_path() / ("kiv-bench-print-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        // The headless backend is installed before the App, document and view are made.
        kiv::ui::setBackend(&backend);
        app = std::make_unique<kiv::ui::App>();
        CKivDoc::SetRunMode("1");
        kiv::files::setUserFilesDirectory(dir);
        // Backups become a no-op, so no backup files are written during the run.
        CKivDoc::s_BackupWriter = [](CKivDoc&) {};
        doc = std::make_unique<CKivDoc>();
        doc->ClearGyou();
        // `slot` keeps counting across items, so it ends at 9,900. That total is the pool count
        // set after the loops.
        int slot = 0;
        for (int item = 1; item <= kItems; ++item)
            for (int g = 1; g <= kRows; ++g) {
                std::string r = GyouRecord::blankRow();
                GyouRecord::writeKey(r, item, g);
                // The symbol cycles through A0 to A9 by row number: row 23 gets "A3".
                GyouRecord::putText(r, GyouRecord::Kigou, "A" + std::to_string(g % 10));
                GyouRecord::putText(r, GyouRecord::Hinmei, sj("配管用炭素鋼鋼管"));
                GyouRecord::putText(r, GyouRecord::Kikaku, sj("白　ねじ込み") + " 25A");
                GyouRecord::putNumber(r, GyouRecord::HiroidasiSuu1, "12.5");
                GyouRecord::putNumber(r, GyouRecord::SekisanSuu1, "13.1");
                GyouRecord::putText(r, GyouRecord::Tanni, "m");
                GyouRecord::putNumber(r, GyouRecord::Tanka1, "1850");
                GyouRecord::putNumber(r, GyouRecord::Kingaku1, "24235");
                GyouRecord::putText(r, GyouRecord::Bikou1, sj("機械室"));
                GyouRecord::putNumber(r, GyouRecord::Hokyuu, "1.05");
                // Runs after the common fields, so the composite case replaces Kikaku with a value
                // unique to the row.
                if (composite)
                    makeComposite(r, item, g);
                doc->SetPoolGyou(slot++, r);
            }
        doc->SetPoolGyouCount(slot);
        // Only entry 17 is filled, with code "18", the code the composite rows give their first
        // labour line.
        std::vector<RoumuRecord> labour(18);
        labour[17] = *RoumuRecord::build("18", sj("配管工"), "19000", "19500");
        doc->m_Roumu = RoumuList(labour);
        // The index is rebuilt only after every row is in the pool and the count is set. Category
        // 1 is then loaded for the view.
        doc->RebuildGyouIndex();
        doc->m_CurKoumoku[0] = 1;
        doc->LoadKoumokuGyou();
        view = std::make_unique<CKivView>();
        view->SetDocument(doc.get());
        view->create(nullptr, kiv::ui::Rect::fromSize(0, 0, 1400, 600));
        // Runs the backend's pending work from creating the view before any benchmark starts.
        backend.processPending();
    }
    // The view goes before the document it points at, and the document before the app. A failure
    // to remove the folder is ignored.
    ~LargeEstimate() {
        view.reset();
        doc.reset();
        app.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    static void makeComposite(std::string& r, int item, int g) {
        using G = GyouRecord;
        G::putText(r, G::Kikaku, "25A-" + std::to_string(item) + "-" + std::to_string(g));
        G::putNumber(r, G::FukuHyouji, "1");
        G::putNumber(r, G::ZaiGoukei, "1");
        // Three blocks of 8 fields each, from MaterialFirstField. For example, k = 2 and g = 5
        // give base MaterialFirstField + 16, text 鋼管3 and fifth-field number 1000 + 20 + 5 =
        // 1,025, so no two rows match.
        for (int k = 0; k < 3; ++k) {
            const int base = G::MaterialFirstField + 8 * k;
            G::putText(r, base + 1, sj("鋼管") + std::to_string(k + 1));
            G::putNumber(r, base + 3, "1.2");
            G::putText(r, base + 4, "m");
            G::putNumber(r, base + 5, std::to_string(1000 + 10 * k + g));
        }
        // The four rates all get 0.05.
        for (int f : {G::TugiteRitu, G::SijiRitu, G::ZatuzaiRitu, G::UnpanRitu})
            G::putNumber(r, f, "0.05");
        G::putNumber(r, G::Roumu1No, "18");
        G::putNumber(r, G::Roumu1Bukake, "0.12");
    }

    // 印刷 to the recording printer: preparation and every page. 内訳書印刷, or the kind clicked.
    std::size_t printAll(int kind = 0) {
        // Both expectations are registered before the command that opens the dialogs. The driver
        // clicks `kind` only when it is non-zero, then OK, and the print dialog is accepted. The
        // result is the page count of the newest recorded job.
        backend.expectDialog(
            [kind](kiv::ui::headless::DialogDriver& d) {
                if (kind)
                    d.click(kind);
                d.click(kiv::ui::IDOK);
            },
            CInsatuDialog::IDD);
        backend.expectPrintDialog([](kiv::print::PrintSettings&) { return true; });
        view->onCommand(kiv::ui::cmd::FilePrint);
        return backend.printJobs().back().pages.size();
    }
};

void BM_PrintEstimateHeadless(benchmark::State& state) {
    LargeEstimate e;
    std::size_t pages = 0;
    // Each iteration runs the whole print command again. The counter keeps the last run's page
    // count.
    for (auto _ : state)
        pages = e.printAll();
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_PrintEstimateHeadless)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::benchSize(3, 1));

// One page per iteration after the job's preparation, the pages in turn from `first`.
void printPagesInTurn(benchmark::State& state, LargeEstimate& e, int pages, int first) {
    // printAll has already prepared `p`. A fresh PrintInfo set to landscape gives each recording a
    // geometry in the job's orientation.
    CKivPrint& p = e.view->Print();
    kiv::print::PrintInfo info;
    info.settings.orientation = kiv::print::Orientation::Landscape;
    int page = first;
    for (auto _ : state) {
        kiv::ui::headless::PrintedPage out;
        kiv::ui::headless::RecordingPrinterDc dc(info.geometry(), out);
        info.curPage = page;
        p.onPrint(dc, info);
        benchmark::DoNotOptimize(out.texts.size());
        // The page wraps around: with 500 pages, page 500 is followed by page 1.
        page = page % pages + 1;
    }
    state.counters["pages"] = pages;
}

void BM_PrintOnePage(benchmark::State& state) {
    LargeEstimate e;
    // The count from the one full print sets the range, starting at page 1.
    printPagesInTurn(state, e, static_cast<int>(e.printAll()), 1);
}
BENCHMARK(BM_PrintOnePage)->Unit(benchmark::kMillisecond);

void BM_PrintFukugouSheetHeadless(benchmark::State& state) {
    LargeEstimate e(true);
    std::size_t pages = 0;
    for (auto _ : state)
        pages = e.printAll(CInsatuDialog::IDC_FUKUGOU_TANKAHYOU);
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_PrintFukugouSheetHeadless)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::benchSize(2, 1));

void BM_PrintFukugouSheetOnePage(benchmark::State& state) {
    LargeEstimate e(true);
    const int pages = static_cast<int>(e.printAll(CInsatuDialog::IDC_FUKUGOU_TANKAHYOU));
    // From the last page: the row furthest into the estimate first.
    printPagesInTurn(state, e, pages, pages);
}
BENCHMARK(BM_PrintFukugouSheetOnePage)->Unit(benchmark::kMillisecond);

void BM_PrintEstimatePdf(benchmark::State& state) {
    // Static, because QGuiApplication keeps references to argc and argv beyond its constructor.
    static int argc = 1;
    static char name[] = "kiv_bench";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Made once for the whole process and never deleted, so later calls reuse it.
    static QGuiApplication* qapp = new QGuiApplication(argc, argv);
    (void)qapp;
    LargeEstimate e;
    const int pages = static_cast<int>(e.printAll());
    CKivPrint& p = e.view->Print();
    kiv::qt::QtBackend qt;
    kiv::print::PrintSettings s;
    s.target = kiv::print::PrintSettings::Target::File;
    s.file = e.dir / "bench.pdf";
    s.orientation = kiv::print::Orientation::Landscape;
    for (auto _ : state) {
        kiv::print::PrintInfo info;
        info.settings = s;
        // Each iteration makes a new job writing the same file, so the size read after the loop is
        // from the last run.
        auto job = qt.createJob(s);
        job->startDoc({"bench", 1, pages});
        for (int page = 1; page <= pages; ++page) {
            info.curPage = page;
            p.onPrint(job->startPage(), info);
            job->endPage();
        }
        job->endDoc();
    }
    state.counters["pages"] = pages;
    // The file size in megabytes of 10^6 bytes.
    state.counters["MB"] = static_cast<double>(fs::file_size(s.file)) / 1e6;
}
BENCHMARK(BM_PrintEstimatePdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
