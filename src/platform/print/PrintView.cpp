/*
 * Keeps one set of print settings for the whole run in a function-local static, and drives print,
 * direct-print and preview jobs through a PrintableView's callbacks. runPrintCommand builds a
 * PrintInfo from the run's settings and lets the view prepare, which ends in doPreparePrinting.
 * Then either runJob prints the chosen page range through a PrintService job, or a ViewPreview
 * session lets the service's preview window ask for pages one at a time. Settings chosen in a
 * dialog are stored back through remember, setRunSettings or runPrinterSetup. Each of these forces
 * allPages on and marks a target as chosen.
 */
#include "platform/print/PrintView.h"

#include "platform/files/Files.h"
#include "platform/print/PrintJob.h"
#include "platform/print/PrintService.h"
#include "platform/ui/App.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>

namespace kiv::print {
namespace {

// chosen becomes true once a print dialog, setRunSettings or the printer setup has stored
// settings. Only then does a Direct command skip the dialog.
struct RunState {
    PrintSettings settings;
    bool chosen = false;
};

// The static is built on the first call, so the state exists before any command runs, and
// resetRunSettings can replace it whole.
RunState& state() {
    static RunState s;
    return s;
}

// The job's settings begin as the run's, every page, the orientation the view will set.
PrintInfo startInfo() {
    PrintInfo info;
    info.settings = state().settings;
    info.settings.allPages = true;
    return info;
}

void remember(const PrintSettings& chosen) {
    PrintSettings& s = state().settings;
    const Orientation keep = s.orientation;
    s = chosen;
    s.orientation = keep;   // the orientation belongs to each job's kind of pages
    // allPages is forced on so that a page range picked for one job does not limit the next job,
    // which starts from these settings.
    s.allPages = true;
    state().chosen = true;
}

class ViewPreview : public PreviewSession {
public:
    ViewPreview(PrintableView& view, PrintInfo& info) : m_View(view), m_Info(info) {}
    // Pages in the session are counted from 1 and mapped onto the view's range. While the view has
    // left maxPage at 0, with minPage 1, the count is 0 rather than negative.
    int pageCount() const override { return std::max(0, m_Info.maxPage - m_Info.minPage + 1); }
    DeviceGeometry geometry() const override { return m_Info.geometry(); }
    void renderPage(int page, PrinterDc& dc) override {
        // With minPage 3, session page 1 draws curPage 3 and session page 2 draws curPage 4.
        m_Info.curPage = m_Info.minPage + page - 1;
        m_View.onPrint(dc, m_Info);
    }

private:
    PrintableView& m_View;
    PrintInfo& m_Info;
};

void runJob(PrintableView& view, PrintInfo& info, PrintService& service) {
    // The measuring context comes from the settings' geometry and exists before any printer job,
    // so onBeginPrinting can paginate (set minPage and maxPage) before the range below is clamped.
    MeasureDc measure(info.geometry());
    view.onBeginPrinting(measure, info);
    int first = info.minPage, last = info.maxPage;
    // The dialog's range is clamped to the view's. With pages 1 to 10 and a choice of 3 to 20,
    // pages 3 to 10 are printed. A choice wholly outside the view's pages leaves first above last,
    // and no page is drawn.
    if (!info.settings.allPages) {
        first = std::max(first, info.settings.fromPage);
        last = std::min(last, info.settings.toPage);
    }
    std::unique_ptr<PrintJob> job = service.createJob(info.settings);
    // ok stays false when createJob gives no job or startDoc fails. The pages are then skipped and
    // the message below is shown.
    bool ok = job && job->startDoc({view.printTitle(), first, last});
    if (ok) {
        // The wait cursor lasts through the pages and endDoc and is gone before any message box
        // appears.
        ui::App::WaitCursorScope wait;
        for (int p = first; p <= last; ++p) {
            info.curPage = p;
            PrinterDc& dc = job->startPage();
            view.onPrint(dc, info);
            job->endPage();
        }
        ok = job->endDoc();
    }
    if (!ok) {
        // For a file target, a null job is passed on, and fileNotWrittenMessage then names the
        // path alone.
        ui::messageBox(info.settings.toFile() ? fileNotWrittenMessage(job.get(), info.settings.file)
                                              : std::string("印刷を開始できません。プリンタの設定を確かめてください。"),
                       ui::MB_OK | ui::MB_ICONEXCLAMATION);
    }
    info.completed = ok;
    // The end step runs whether or not the job succeeded, pairing with the onBeginPrinting call
    // above.
    view.onEndPrinting(measure, info);
}

} // namespace

PrintSettings& runSettings() { return state().settings; }
bool runTargetChosen() { return state().chosen; }
// Assigning a fresh RunState clears both the settings and the chosen flag.
void resetRunSettings() { state() = RunState{}; }

void setRunSettings(const PrintSettings& settings) {
    state().settings = settings;
    state().settings.allPages = true;
    state().chosen = true;
}

std::string fileNotWrittenMessage(const PrintJob* job, const std::filesystem::path& file) {
    if (job && !job->failure().empty())
        return files::cannotCreateMessage(job->failure());
    return files::cannotCreateMessage(file.string());
}

bool doPreparePrinting(PrintInfo& info) {
    if (info.preview)
        return true;
    // Direct printing takes the run's printer, file and paper, but keeps the orientation the view
    // set during its preparation.
    if (info.direct) {
        const Orientation o = info.settings.orientation;
        info.settings = state().settings;
        info.settings.orientation = o;
        info.settings.allPages = true;
        return true;
    }
    PrintService* service = printService();
    if (!service)
        return false;
    // The dialog is given the view's page bounds for its range. A cancel returns false, which ends
    // the job before onBeginPrinting.
    if (!service->printDialog(info.settings, info.minPage, info.maxPage))
        return false;
    remember(info.settings);
    return true;
}

std::filesystem::path proposedPdfPath(const PrintableView& view) {
    const std::filesystem::path document = view.printDocumentPath();
    // A document "/d/plan.kiv" gives "plan.pdf". A view without a document gives its title, by
    // default "kiv", so "kiv.pdf".
    const std::string name = document.empty() ? view.printTitle() : document.stem().string();
    return files::outputFolderFor(document) / (name + ".pdf");
}

void runPrintCommand(PrintableView& view, PrintCommand command) {
    PrintService* service = printService();
    if (!service)
        return;
    PrintInfo info = startInfo();
    // The proposal replaces the file copied from the run's settings, so the dialog never offers
    // the last PDF written.
    info.settings.file = proposedPdfPath(view);
    info.preview = command == PrintCommand::Preview;
    // Direct without an earlier choice in the run stays false, so the view's preparation shows the
    // dialog as for Print.
    info.direct = command == PrintCommand::Direct && state().chosen;
    if (!view.onPreparePrinting(info))
        return;
    if (!info.preview) {
        runJob(view, info, *service);
        return;
    }
    MeasureDc measure(info.geometry());
    view.onBeginPrinting(measure, info);
    ViewPreview session(view, info);
    const PreviewResult result = service->runPreview(session);
    // A preview always counts as completed, even when the user closes it without printing.
    info.completed = true;
    view.onEndPrinting(measure, info);
    if (result == PreviewResult::Print)
        runPrintCommand(view, PrintCommand::Print);
}

void runPrinterSetup() {
    PrintService* service = printService();
    if (!service)
        return;
    // The setup dialog edits a copy, so a cancel leaves the run's settings untouched.
    PrintSettings s = state().settings;
    if (service->printSetupDialog(s)) {
        state().settings = s;
        state().settings.allPages = true;
        state().chosen = true;
    }
}

} // namespace kiv::print
