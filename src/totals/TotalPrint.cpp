// The totals' print job: preparation (recalculation and the sheet table), one sheet with its
// page number, and the end step; and the totals view's print commands.
#include "totals/TotalPrint.h"

#include <algorithm>

#include "estimate/GyouRecord.h"
#include "estimate/KivMessagePass.h"
#include "grid/FieldTable.h"
#include "grid/GridCell.h"
#include "platform/text/Cp932.h"
#include "platform/ui/App.h"
#include "totals/TotalConvert.h"
#include "totals/TotalDoc.h"
#include "totals/TotalView.h"

using kiv::print::PrintInfo;
using kiv::print::PrinterDc;

// ---------------------------------------------------------------------------------------------
// The view's commands

CTotalPrint& CTotalView::Print() {
    // The print job is made once and kept, so every later command reuses the same object with its
    // sheet table and its saved grid position.
    if (!m_Print)
        m_Print = std::make_unique<CTotalPrint>(*this);
    return *m_Print;
}

void CTotalView::OnFilePrint() { kiv::print::runPrintCommand(Print(), kiv::print::PrintCommand::Print); }

void CTotalView::OnFilePrintPreview() { kiv::print::runPrintCommand(Print(), kiv::print::PrintCommand::Preview); }

// Both print commands go to the first of the document's views that is a totals view; with no such
// view the command does nothing.
void CTotalDoc::ConnectPrintCommands() {
    auto grid = [this]() -> CTotalView* {
        for (kiv::ui::View* v : views())
            if (auto* t = dynamic_cast<CTotalView*>(v))
                return t;
        return nullptr;
    };
    onCommandId(kiv::ui::cmd::FilePrint, [grid] {
        if (CTotalView* v = grid())
            v->OnFilePrint();
    });
    onCommandId(kiv::ui::cmd::FilePrintPreview, [grid] {
        if (CTotalView* v = grid())
            v->OnFilePrintPreview();
    });
}

// ---------------------------------------------------------------------------------------------

CTotalPrint::CTotalPrint(CTotalView& view) : m_View(view) {}

CTotalDoc* CTotalPrint::Doc() const { return m_View.GetDocument(); }

// The title falls back to 集計 when there is no document or its title is empty.
std::string CTotalPrint::printTitle() const {
    CTotalDoc* d = Doc();
    if (d && !d->title().empty())
        return d->title();
    return "集計";
}

std::filesystem::path CTotalPrint::printDocumentPath() const {
    const CTotalDoc* d = Doc();
    return d ? d->pathName() : std::filesystem::path();
}

// LogPixelsX (dots per inch) times HorzSize (millimetres) over 25.4 gives the printable width in
// device pixels, and the font size is a 64th of it. For example, 600 dpi and 203 mm give
// 600*203/25.4 = 4795, and 4795/64 = 74.
kiv::ui::Font CTotalPrint::PrinterFont(const PrinterDc& dc) {
    const int p = static_cast<int>(dc.getDeviceCaps(kiv::print::DeviceCap::LogPixelsX) *
                                   dc.getDeviceCaps(kiv::print::DeviceCap::HorzSize) / 25.4);
    return {"ＭＳ ゴシック", p / 64, 400};
}

// A line is 1.6 character heights, so a height of 74 gives a line of 118. Each sheet and page
// number measures again, so the metrics follow the device being printed on.
void CTotalPrint::MeasurePrinterFont(PrinterDc& dc) {
    kiv::grid::FontScope font(dc, PrinterFont(dc));
    const kiv::ui::TextMetrics tm = dc.textMetrics();
    m_CharWidth = tm.aveCharWidth;
    m_CharHeight = tm.height;
    m_LineHeight = static_cast<int>(tm.height * 1.6);
}

// ---------------------------------------------------------------------------------------------
// Preparation

void CTotalPrint::CollectSlots(const CTotalDoc& d) {
    // Categories are indexed by their number, from 1 to kKoumokuMax, and slot 0 stays empty. Each
    // category holds its pool slots in pool order, and a slot whose category is out of range is
    // dropped.
    m_Slots.assign(static_cast<std::size_t>(CTotalDoc::kKoumokuMax) + 1, {});
    for (int j = 0; j < d.PoolGyouCount(); ++j) {
        const int k = d.KoumokuOfSlot(j);
        if (k >= 1 && k <= CTotalDoc::kKoumokuMax)
            m_Slots[static_cast<std::size_t>(k)].push_back(j);
    }
}

void CTotalPrint::RecalcAndCountSheets(CTotalDoc& d) {
    const std::vector<int> walk = d.WalkKoumoku();
    CollectSlots(d);
    // A category without rows gets its blank first row, as loading it gives one.
    bool created = false;
    // Loading and storing an empty category writes its blank first row into the pool, so each
    // category has at least one row to print.
    for (int k : walk) {
        if (!m_Slots[static_cast<std::size_t>(k)].empty())
            continue;
        d.SetCurKoumoku(k);
        d.LoadKoumokuGyou();
        d.StoreKoumokuGyou();
        created = true;
    }
    // Storing changed the pool, so the slot lists are collected again, but only when a row was
    // written.
    if (created)
        CollectSlots(d);

    // Every category on the stored rows, the summary page following its pages: the pass that
    // Save and the exports run.
    d.RecalcPool();

    m_Sheets.clear();
    // Each category takes one sheet per m_PrintGyouCount rows, starting at row 1, and at least one
    // sheet. With 45 rows and 20 to a sheet, sheets start at rows 1, 21 and 41.
    for (int k : walk) {
        const int rows = std::max<int>(1, static_cast<int>(m_Slots[static_cast<std::size_t>(k)].size()));
        for (int first = 1; first <= rows; first += m_PrintGyouCount)
            m_Sheets.push_back({k, first});
    }
}

// The grid position and the caret field are kept for RestoreBefore. The field is raised to at
// least the first field.
bool CTotalPrint::onPreparePrinting(PrintInfo& info) {
    CTotalDoc* d = Doc();
    if (!d)
        return false;
    m_SavedKoumoku = d->CurKoumoku();
    m_SavedGyou = d->CurGyou();
    m_SavedTop = d->TopGyou();
    m_SavedScreen = d->ScreenGyou();
    m_SavedField = std::max(m_View.m_CurField[0], static_cast<int>(CTotalView::m_FirstField));
    {
        kiv::ui::App::WaitCursorScope wait;
        KivMessagePass pass;
        // A value typed into the cursor row prints: the grid's row goes to the page first.
        m_View.StoreCursorGyou();
        d->StoreKoumokuGyou();
        RecalcAndCountSheets(*d);
        // The recalculation rewrote the stored figures, so the document is marked as recalculated
        // and as modified.
        d->MarkRecalculated();
        d->SetModifiedFlag();
        // The page of before, recalculated, until the job moves the grid.
        d->SetCurKoumoku(m_SavedKoumoku);
        d->LoadKoumokuGyou();
        d->SetCurGyou(std::clamp(m_SavedGyou, 1, d->GyouCount()));
    }
    // The dialog offers sheets 1 to the sheet count, in portrait.
    info.minPage = 1;
    info.maxPage = static_cast<int>(m_Sheets.size());
    info.settings.orientation = kiv::print::Orientation::Portrait;
    // When the print dialog does not go ahead, the grid goes back to where it was before
    // preparation.
    if (!kiv::print::doPreparePrinting(info)) {
        RestoreBefore();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Sheets

CTotalPrint::PaperGeometry CTotalPrint::Paper(int cw, int lh) {
    // The text starts three lines and 0.13 of a line down, so a line of 118 gives 354 + 15 = 369.
    // Numbers start half a character further left than text.
    const int textTop = 3 * lh + static_cast<int>(0.13 * lh);
    return {{6 * cw, 3 * lh, cw, lh, /*BoxTop*/ 0, /*BoxBottom*/ 0, /*TextTop*/ 0, /*GroupedShift*/ 0, /*RuleTop*/ 0},
            {6 * cw, textTop, cw, lh},
            {static_cast<int>(5.5 * cw), textTop, cw, lh}};
}

// `n` is the 1-based sheet number. A number outside the sheet table draws nothing.
void CTotalPrint::PrintPage(PrinterDc& dc, int n) {
    using namespace kiv::grid;
    m_PrintPage = n;
    CTotalDoc* d = Doc();
    if (!d || n < 1 || n > static_cast<int>(m_Sheets.size()))
        return;
    MeasurePrinterFont(dc);
    FontScope font(dc, PrinterFont(dc));
    const PaperGeometry g = Paper(m_CharWidth, m_LineHeight);
    const FieldTable& t = g_TotalFieldTable;
    const Sheet sheet = m_Sheets[static_cast<std::size_t>(n - 1)];
    const std::vector<int>& slots = m_Slots[static_cast<std::size_t>(sheet.koumoku)];
    const auto comma = [&t](int f) { return t.CommaCells[static_cast<std::size_t>(f - 1)]; };

    // The pen, brush and text colour in use are kept and put back at the end of the sheet.
    const kiv::ui::Pen oldPen = dc.selectPen({kiv::ui::PenStyle::Solid, 1, kiv::ui::kBlack});
    const kiv::ui::Brush oldBrush = dc.selectBrush(kiv::ui::Brush::hollowBrush());
    const kiv::ui::Color oldText = dc.setTextColor(kiv::ui::kBlack);
    // The boxes of the heading (screenRow 0) or of grid row s, and the divider on top of the
    // lower line.
    const auto boxes = [&](int screenRow) {
        // Row 0 takes the heading's field positions, and grid rows take the row positions.
        const auto at = [&](int f) {
            return screenRow == 0 ? CalcTitleFieldPos(t, f, 0).Pos : CalcFieldPos(t, f, screenRow, 0).Pos;
        };
        for (int f = 1; f <= CTotalView::kShownFields; ++f)
            if (const FieldPos pos = at(f); pos.Visible)
                DrawFieldBox(dc, g.boxes, pos, comma(f));
        const FieldPos from = at(CTotalView::kDividerFirstField);
        DrawLineRule(dc, g.boxes, from, at(CTotalView::kDividerLastField), from.Line, CTotalView::kDividerColor);
    };

    boxes(0);
    for (int f = 1; f <= CTotalView::kShownFields; ++f)
        if (const FieldPos pos = CalcTitleFieldPos(t, f, 0).Pos; pos.Visible)
            DrawFieldText(dc, g.texts, pos, g_TotalTitleText, 0, false);
    // 計 of the summary page leaves out the growth of a page whose sum its row's unit price
    // cannot hold (the row kept its prices): the 計 row says which pages, in its 規格.
    std::size_t keiAt = slots.size();
    std::string keiRow;
    if (sheet.koumoku == 1 && !d->TooWidePages().empty()) {
        // The search runs from the bottom, so it finds the last 計 row of the summary page.
        for (std::size_t i = slots.size(); i-- > 0;)
            if (IsTotalKeiGyou(d->PoolGyou(slots[i]))) {
                keiAt = i;
                break;
            }
        if (keiAt < slots.size()) {
            std::string pages;
            for (int k : d->TooWidePages())
                pages += (pages.empty() ? "" : ",") + std::to_string(k);
            // The note goes into a copy of the row, so the stored row is untouched. It is
            // converted to CP932 and fitted into 規格.
            keiRow = d->PoolGyou(slots[keiAt]);
            GyouRecord::padLength(keiRow);
            GyouRecord::putTextFitted(keiRow, GyouRecord::Kikaku, kiv::text::toCp932("※項目" + pages + "の増分を含まず"));
        }
    }
    for (int s = 1; s <= m_PrintGyouCount; ++s) {
        boxes(s);
        // Grid row `s` of a sheet that starts at `firstGyou` prints slot firstGyou+s-2. For
        // example, first row 21 and s = 1 give slot 20, the page's 21st row. Boxes are drawn
        // before the check, so a sheet's empty rows still show their grid.
        const std::size_t i = static_cast<std::size_t>(sheet.firstGyou + s - 2);
        if (i >= slots.size())
            continue;
        const std::string& row = i == keiAt ? keiRow : d->PoolGyou(slots[i]);
        for (int f = 1; f <= CTotalView::kShownFields; ++f)
            if (const FieldPos pos = CalcFieldPos(t, f, s, 0).Pos; pos.Visible)
                DrawFieldText(dc, comma(f) != 0 ? g.numbers : g.texts, pos, row, comma(f), true);
    }
    dc.setTextColor(oldText);
    dc.selectBrush(oldBrush);
    dc.selectPen(oldPen);
}

// The page number prints as "-n-", such as "-3-", at character column 64 and 57.5 lines down.
void CTotalPrint::PrintPageNo(PrinterDc& dc, int n) {
    m_PrintPage = n;
    m_PageNoText = std::to_string(n);
    m_PageNoText.insert(m_PageNoText.begin(), '-');
    m_PageNoText.push_back('-');
    MeasurePrinterFont(dc);
    kiv::grid::FontScope font(dc, PrinterFont(dc));
    dc.textOut(64 * m_CharWidth, static_cast<int>(m_LineHeight * 57.5), m_PageNoText);
}

// Each page prints its sheet first and then its page number.
void CTotalPrint::onPrint(PrinterDc& dc, PrintInfo& info) {
    PrintPage(dc, info.curPage);
    PrintPageNo(dc, info.curPage);
}

// ---------------------------------------------------------------------------------------------
// End

// The grid shows the page again with the caret at its screen position: the printer's metrics
// were kept in the print state, so the grid's own geometry still holds.
void CTotalPrint::ShowAt(int koumoku, int gyou, int top, int screen, int field) {
    // Clamping keeps the grid in range: the row stays between 1 and the row count, the top row
    // stays before the current row, and the screen row is at least 1. Field positions are
    // recomputed before the row and the caret are loaded.
    CTotalDoc* d = Doc();
    if (!d)
        return;
    d->SetCurKoumoku(koumoku);
    d->LoadKoumokuGyou();
    d->SetCurGyou(std::clamp(gyou, 1, d->GyouCount()));
    d->SetTopGyou(std::clamp(top, 0, d->CurGyou() - 1));
    d->SetScreenGyou(std::max(1, screen));
    m_View.m_CurField[0] = field;
    m_View.CalcFieldPos();
    m_View.LoadGyou();
    m_View.SetCaretToField();
    m_View.invalidate();
    m_View.updateWindow();
}

void CTotalPrint::RestoreBefore() { ShowAt(m_SavedKoumoku, m_SavedGyou, m_SavedTop, m_SavedScreen, m_SavedField); }

// A job that did not complete returns the grid to where it was. A completed job shows the summary
// page from its first row.
void CTotalPrint::onEndPrinting(PrinterDc&, PrintInfo& info) {
    if (!info.completed) {
        RestoreBefore();
        return;
    }
    ShowAt(1, 1, 0, 1, CTotalView::m_FirstField);
}
