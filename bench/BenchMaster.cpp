// The master at its limits: 30,000 lines of 1,400 bytes in 9,999 categories, every tenth
// category headed by a 備考. Opening (read, index, category 1, the tree's title list) must stay
// under half a second, 上書き保存 through the safe write under a second, and a category switch in
// the tree under 5 ms. RecalcAllGyou over the full master, every row carrying seven material
// lines, three labour lines and every rate, under a second.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchRows.h"
#include "estimate/GyouRecord.h"
#include "estimate/KivMessage.h"
#include "estimate/MstFile.h"
#include "grid/TankaRewrite.h"
#include "master/MstDoc.h"
#include "master/MstPrint.h"
#include "master/MstView.h"
#include "platform/files/Files.h"
#include "platform/headless/PrintRecorder.h"

namespace {

struct FullMaster {
    std::filesystem::path path;
    FullMaster() {
        std::vector<std::string> rows;
        rows.reserve(kMstMaxRows);
        std::vector<int> lineOf(MstDoc::kBunMax + 1, 0);
        for (int i = 0; i < kMstMaxRows; ++i) {
            const int bun = 1 + static_cast<int>(static_cast<long long>(i) * MstDoc::kBunMax / kMstMaxRows);
            const int gyou = ++lineOf[static_cast<std::size_t>(bun)];
            std::string row = GyouRecord::blankRow();
            GyouRecord::writeKey(row, bun, gyou);
            GyouRecord::putText(row, GyouRecord::Hinmei, "ITEM " + std::to_string(i));
            GyouRecord::putNumber(row, GyouRecord::Tanka1, std::to_string(100 + i));
            if (gyou == 1 && bun % 10 == 1)
                GyouRecord::putText(row, GyouRecord::Bikou1, "HEADING " + std::to_string(bun));
            rows.push_back(std::move(row));
        }
        path = std::filesystem::temp_directory_path() / ("kiv_bench_full_" + std::to_string(::getpid()) + ".MST");
        kiv::files::writeFileAtomically(path, WriteMstFile(rows));
    }
    ~FullMaster() { std::filesystem::remove(path); }
};

FullMaster& fullMaster() {
    static FullMaster m;
    return m;
}

void BM_MasterOpen(benchmark::State& state) {
    const std::string path = fullMaster().path.string();   // the fixture is built outside the timing
    for (auto _ : state) {
        MstDoc doc;
        CMstView view;
        view.SetDocument(&doc);
        if (!doc.OnOpenDocument(path))
            state.SkipWithError("master not opened");
        view.RebuildBunList();
        if (doc.m_KoumokuCount != MstDoc::kBunMax || doc.m_BunListExtra != 1000)
            state.SkipWithError("unexpected title list");
    }
}
BENCHMARK(BM_MasterOpen)->Unit(benchmark::kMillisecond);

// The reference of BM_MasterOpen: the same file read into a buffer of its size, nothing more.
// Opening should stay within 1.3 times this. The buffer is kept from read to read, as a reader
// that reads again keeps its own: the figure is the reading, not the taking of 42 MB afresh.
// The whole file into `out`, its room used again.
bool readInto(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return got == out.size();
}

void BM_MasterBareRead(benchmark::State& state) {
    const std::string path = fullMaster().path.string();
    std::string bytes;
    for (auto _ : state) {
        if (!readInto(path, bytes) || bytes.empty())
            state.SkipWithError("master not read");
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_MasterBareRead)->Unit(benchmark::kMillisecond);

void BM_MasterSave(benchmark::State& state) {
    MstDoc doc;
    doc.OnOpenDocument(fullMaster().path.string());
    const auto out = fullMaster().path.string() + ".saved.MST";
    for (auto _ : state)
        if (!doc.onSaveDocument(out))
            state.SkipWithError("not saved");
    std::filesystem::remove(out);
}
BENCHMARK(BM_MasterSave)->Unit(benchmark::kMillisecond);

// The floor of BM_MasterSave: the full master's bytes, made outside the timing, written to a file
// the way a save writes (a temporary beside it, flushed, renamed over). The save should stay
// within 3 times this.
void BM_MasterWriteBytes(benchmark::State& state) {
    const auto bytes = kiv::files::readFile(fullMaster().path);
    if (!bytes || bytes->empty())
        state.SkipWithError("master not read");
    const auto out = fullMaster().path.string() + ".written.MST";
    for (auto _ : state)
        if (!kiv::files::writeFileAtomically(out, *bytes))
            state.SkipWithError("not written");
    std::filesystem::remove(out);
}
BENCHMARK(BM_MasterWriteBytes)->Unit(benchmark::kMillisecond);

void BM_MasterTreeSwitch(benchmark::State& state) {
    MstDoc doc;
    doc.OnOpenDocument(fullMaster().path.string());
    CMstView view;
    view.SetDocument(&doc);
    int bun = 1;
    for (auto _ : state) {
        // What a tree selection does: the row buffer and the category back, the next one loaded.
        view.StoreGyou();
        doc.StoreKoumokuGyou();
        bun = bun % MstDoc::kBunMax + 4999;
        doc.m_CurKoumoku[0] = bun % MstDoc::kBunMax + 1;
        doc.LoadKoumokuGyou();
        doc.m_CurGyou[0] = 1;
        view.LoadGyou();
    }
}
BENCHMARK(BM_MasterTreeSwitch)->Unit(benchmark::kMicrosecond);

} // namespace

// The full master with every row's whole breakdown filled in.
struct PricedMaster {
    std::filesystem::path path;
    PricedMaster() {
        const std::vector<std::string> rows = benchsupport::pricedMasterRows(MstDoc::kBunMax);
        path = std::filesystem::temp_directory_path() / ("kiv_bench_priced_" + std::to_string(::getpid()) + ".MST");
        kiv::files::writeFileAtomically(path, WriteMstFile(rows));
    }
    ~PricedMaster() { std::filesystem::remove(path); }
};

void BM_MasterRecalcAllGyou(benchmark::State& state) {
    static PricedMaster fixture;
    MstDoc doc;
    CMstView view;
    view.SetDocument(&doc);
    if (!doc.OnOpenDocument(fixture.path.string()))
        state.SkipWithError("master not opened");
    doc.m_Roumu = RoumuList({*RoumuRecord::build("01", "A", "20000", "21000"),
                             *RoumuRecord::build("02", "B", "18000", "19000"),
                             *RoumuRecord::build("03", "C", "15000", "16000")});
    doc.m_SetteiValues.FukugouMarume = 1;
    doc.m_SetteiValues.SekisanYousiki = 1;
    for (auto _ : state)
        view.RecalcAllGyou();
    std::string row;
    doc.GetCurrentGyou(row);
    if (GyouRecord::isBlank(row, GyouRecord::FukugouTanka1))
        state.SkipWithError("row not priced");
}
BENCHMARK(BM_MasterRecalcAllGyou)->Unit(benchmark::kMillisecond);

namespace {

// 印刷 of the full master: the preparation (the edited row and category stored, the page map of
// 358 index pages and 9,999 category pages) under half a second; the job's last page, drawn on
// the headless recorder from the map with every row priced on a copy, under 20 ms.
void BM_MasterPreparePrinting(benchmark::State& state) {
    MstDoc doc;
    CMstView view;
    view.SetDocument(&doc);
    if (!doc.OnOpenDocument(fullMaster().path.string()))
        state.SkipWithError("master not opened");
    for (auto _ : state) {
        kiv::print::PrintInfo info;
        info.preview = true;   // no print dialog to wait for
        if (!view.Print().OnPreparePrinting(info) || info.maxPage != 358 + MstDoc::kBunMax)
            state.SkipWithError("unexpected page count");
    }
}
BENCHMARK(BM_MasterPreparePrinting)->Unit(benchmark::kMillisecond);

void BM_MasterPrintLastPage(benchmark::State& state) {
    MstDoc doc;
    CMstView view;
    view.SetDocument(&doc);
    if (!doc.OnOpenDocument(fullMaster().path.string()))
        state.SkipWithError("master not opened");
    kiv::print::PrintInfo info;
    info.preview = true;
    CMstPrint& print = view.Print();
    if (!print.OnPreparePrinting(info))
        state.SkipWithError("not prepared");
    const kiv::print::DeviceGeometry device = info.geometry();
    kiv::print::MeasureDc measure(device);
    print.OnBeginPrinting(measure, info);
    info.curPage = info.maxPage;
    for (auto _ : state) {
        kiv::ui::headless::PrintedPage page;
        kiv::ui::headless::RecordingPrinterDc dc(device, page);
        print.OnPrint(dc, info);
        if (page.texts.empty())
            state.SkipWithError("nothing printed");
    }
    info.completed = true;
    print.OnEndPrinting(measure, info);
}
BENCHMARK(BM_MasterPrintLastPage)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// 単価変換、削除 over all 9,999 categories: every row's sixteen prices rewritten (factor 1, so each
// run converts the same prices), recalculated and stored. Under 1.5 s.
void BM_MasterTankaHenkanAll(benchmark::State& state) {
    static PricedMaster fixture;
    MstDoc doc;
    CMstView view;
    view.SetDocument(&doc);
    if (!doc.OnOpenDocument(fixture.path.string()))
        state.SkipWithError("master not opened");
    const kiv::text::Decimal factor = 1;
    for (auto _ : state) {
        int bun = 0, gyou = 0;
        if (view.ForBunRange(1, doc.m_KoumokuCount, [&](std::string& row) { return RewriteTankaFields(row, factor); },
                             bun, gyou) != 0)
            state.SkipWithError("rows refused");
    }
}
BENCHMARK(BM_MasterTankaHenkanAll)->Unit(benchmark::kMillisecond);

// A search for a text no row holds scans every row of the full master. Under 100 ms.
void BM_MasterFindAbsent(benchmark::State& state) {
    MstDoc doc;
    CMstView view;
    view.SetDocument(&doc);
    if (!doc.OnOpenDocument(fullMaster().path.string()))
        state.SkipWithError("master not opened");
    int messages = 0;
    SetKivMessageHook([&](const std::string&) { ++messages; });
    for (auto _ : state) {
        view.m_FindText.clear();   // a new text: the search starts at category 1
        view.FindHinmei("NOWHERE");
    }
    SetKivMessageHook(nullptr);
    if (messages != static_cast<int>(state.iterations()))
        state.SkipWithError("a hit");
}
BENCHMARK(BM_MasterFindAbsent)->Unit(benchmark::kMillisecond);

// The labels of 分類選択 for 9,999 categories. Under 0.3 s.
void BM_MasterRebuildKoumokuListNoCalc(benchmark::State& state) {
    MstDoc doc;
    CMstView view;
    view.SetDocument(&doc);
    if (!doc.OnOpenDocument(fullMaster().path.string()))
        state.SkipWithError("master not opened");
    for (auto _ : state)
        view.RebuildKoumokuListNoCalc();
}
BENCHMARK(BM_MasterRebuildKoumokuListNoCalc)->Unit(benchmark::kMillisecond);

} // namespace

// Row and category commands on the full master. 行挿入 with its undo snapshot and 元に戻す each
// under 100 ms (on 29,999 lines, so that the insertion has its line); 分類削除 of category 1 and
// 分類挿入 back (9,999 categories to 9,998 and back) under 100 ms each; 備考２一括削除 under 0.5 s.
namespace {

struct OpenMaster {
    MstDoc doc;
    CMstView view;
    explicit OpenMaster(bool roomForOne) {
        view.SetDocument(&doc);
        doc.OnOpenDocument(fullMaster().path.string());
        if (roomForOne) {
            doc.m_CurGyou[0] = doc.m_GyouCount;
            view.LoadGyou();
            view.ShiftGyouUp();
            doc.StoreKoumokuGyou();
            doc.m_CurGyou[0] = 1;
            view.LoadGyou();
        }
    }
};

void BM_MasterGyouInsert(benchmark::State& state) {
    OpenMaster m(true);
    for (auto _ : state) {
        m.view.OnGyouInsert();
        state.PauseTiming();
        m.view.OnEditUndo();
        state.ResumeTiming();
    }
    if (m.doc.PoolGyouCount() != kMstMaxRows || m.doc.m_KoumokuCount != MstDoc::kBunMax)
        state.SkipWithError("the master changed");
}
BENCHMARK(BM_MasterGyouInsert)->Unit(benchmark::kMillisecond);

void BM_MasterGyouUndo(benchmark::State& state) {
    OpenMaster m(true);
    const int rows = m.doc.m_GyouCount;
    for (auto _ : state) {
        state.PauseTiming();
        m.view.OnGyouInsert();
        state.ResumeTiming();
        m.view.OnEditUndo();
    }
    if (m.doc.m_GyouCount != rows)
        state.SkipWithError("not undone");
}
BENCHMARK(BM_MasterGyouUndo)->Unit(benchmark::kMillisecond);

void BM_MasterBunDelete(benchmark::State& state) {
    OpenMaster m(false);
    for (auto _ : state) {
        QueueKivAnswer(true);
        m.view.OnKoumokuDelete();
        state.PauseTiming();
        if (m.doc.m_KoumokuCount != MstDoc::kBunMax - 1)
            state.SkipWithError("not deleted");
        m.doc.m_CurKoumoku[0] = 1;
        QueueKivAnswer(true);
        m.view.OnKoumokuInsert();
        ClearKivPrompts();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MasterBunDelete)->Unit(benchmark::kMillisecond);

void BM_MasterBunInsert(benchmark::State& state) {
    OpenMaster m(false);
    for (auto _ : state) {
        state.PauseTiming();
        QueueKivAnswer(true);
        m.view.OnKoumokuDelete();
        m.doc.m_CurKoumoku[0] = 1;
        QueueKivAnswer(true);
        state.ResumeTiming();
        m.view.OnKoumokuInsert();
        state.PauseTiming();
        if (m.doc.m_KoumokuCount != MstDoc::kBunMax)
            state.SkipWithError("not inserted");
        ClearKivPrompts();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MasterBunInsert)->Unit(benchmark::kMillisecond);

void BM_MasterBikou2DeleteAll(benchmark::State& state) {
    OpenMaster m(false);
    for (auto _ : state) {
        QueueKivAnswer(true);
        m.view.OnBikou2DeleteAll();
    }
    ClearKivPrompts();
}
BENCHMARK(BM_MasterBikou2DeleteAll)->Unit(benchmark::kMillisecond);

// Resident memory, not time: what a full master holds once opened, saved and given one 行挿入
// and its 元に戻す (the undo copy taken), and what is left once it is closed, each above what the
// process held before the master was opened (counters open_MB and closed_MB).
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void BM_MasterResidentMemory(benchmark::State& state) {
    const auto out = fullMaster().path.string() + ".resident.MST";
    long before = 0, open = 0, closed = 0;
    for (auto _ : state) {
        // What building the fixture left free goes back first, so that the master's rows are
        // not counted as memory the process already held.
        ::malloc_trim(0);
        before = residentKiB();
        auto m = std::make_unique<OpenMaster>(true);
        if (!m->doc.onSaveDocument(out))
            state.SkipWithError("master not saved");
        m->view.OnGyouInsert();
        m->view.OnEditUndo();
        if (!m->doc.onSaveDocument(out))
            state.SkipWithError("master not saved");
        open = residentKiB();
        m->doc.onCloseDocument();
        m.reset();
        closed = residentKiB();
    }
    std::filesystem::remove(out);
    state.counters["open_MB"] = static_cast<double>(open - before) / 1024;
    state.counters["closed_MB"] = static_cast<double>(closed - before) / 1024;
    state.counters["before_MB"] = static_cast<double>(before) / 1024;
}
BENCHMARK(BM_MasterResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
