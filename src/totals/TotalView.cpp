#include "totals/TotalView.h"

#include <algorithm>

#include "estimate/GyouRecord.h"
#include "estimate/KivMessage.h"
#include "estimate/KivMessagePass.h"
#include "grid/FieldTable.h"
#include "grid/GridCell.h"
#include "grid/KivViewLinks.h"
#include "platform/text/Cp932.h"
#include "platform/ui/Keys.h"
#include "totals/TotalConvert.h"
#include "totals/TotalDoc.h"
#include "totals/TotalPrint.h"

CTotalView* g_pTotalView = nullptr;

namespace {

// The totals grid: rows of 36 fields, light-blue cells on a grey client area, dark-blue
// captions. The row rule runs to the last shown field (分類/ＮＯ), so it spans the whole row.
kiv::grid::GridDesc totalsGrid() {
    using kiv::ui::rgb;
    kiv::grid::GridDesc g;
    g.Table = &g_TotalFieldTable;
    g.TitleText = &g_TotalTitleText;
    g.FirstField = CTotalView::m_FirstField;
    g.LastField = CTotalView::m_LastField;
    g.RuleFirstField = GyouRecord::GyouNo;
    g.RuleLastField = CTotalView::m_LastField;
    g.GyouLen = CTotalView::m_GyouLen;
    g.MaxGyou = CTotalDoc::kKoumokuGyouMax;
    // A click on the row after a page's last only puts the cursor there: a row nobody typed into
    // would be saved blank and printed as an empty line.
    g.ClickAppendsRowAfterLast = false;
    g.HScrollRange = 6;   // pairs 0-5: quantity, unit, unit price, amount, remark
    g.PageStep = 5;
    g.Colors.ClientPen = rgb(200, 200, 200);
    g.Colors.ClientFill = rgb(200, 200, 200);
    g.Colors.CellPen = rgb(100, 100, 100);
    g.Colors.CaptionFill = rgb(230, 250, 255);
    g.Colors.CaptionText = rgb(24, 24, 120);
    g.Colors.CaptionRule = rgb(180, 200, 150);
    g.Colors.RowFill = rgb(230, 250, 255);
    g.Colors.RowText = kiv::ui::kBlack;
    g.Colors.RulePen = rgb(180, 200, 150);
    return g;
}

} // namespace

CTotalView::CTotalView() : GridViewBase(totalsGrid()) {
    g_pTotalView = this;
    onCommandId(kiv::ui::cmd::FilePrint, [this] { OnFilePrint(); });
    onCommandId(kiv::ui::cmd::FilePrintPreview, [this] { OnFilePrintPreview(); });
    onCommandId(ID_TEXT_OUT, [this] { OnTextOut(); });
    onCommandId(ID_EXCEL_OUT, [this] { OnExcelOut(); });
    ConnectEditCommands();
}

CTotalView::~CTotalView() {
    if (g_pTotalView == this)
        g_pTotalView = nullptr;
}

CTotalDoc* CTotalView::GetDocument() const {
    if (m_pDoc)
        return m_pDoc;
    return dynamic_cast<CTotalDoc*>(document());
}

GyouStore* CTotalView::Store() const { return GetDocument(); }

std::uint64_t CTotalView::StoreId() const {
    const CTotalDoc* d = GetDocument();
    return d ? d->DocId() : 0;
}

void CTotalView::RecalcGyou() {
    CTotalDoc* d = GetDocument();
    if (!d)
        return;
    if (d->CurGyou() >= 1 && d->CurGyou() <= d->GyouCount()) {
        // A row of the page: the page is recalculated with it, so its 小計 (and the summary
        // page) show the sum of the rows at once. The pass may change other rows of the page
        // shown (its 小計; on the summary page the rows that follow their pages' sums and titles):
        // those are drawn again at once, the row itself by whoever committed it.
        const int cur = d->CurGyou();
        std::vector<std::string> before;
        for (int g = 1; g <= d->GyouCount(); ++g)
            before.push_back(g == cur ? std::string() : d->WorkGyouAt(g));
        RecalcKoumoku();
        bool others = d->CurGyou() != cur || d->GyouCount() != static_cast<int>(before.size());
        for (int g = 1; g <= d->GyouCount() && !others; ++g)
            others = g != cur && d->WorkGyouAt(g) != before[static_cast<std::size_t>(g - 1)];
        if (others)
            RedrawPage();
        return;
    }
    std::vector<std::string> messages;
    if (!IsTotalKeiGyou(m_EditGyou))
        d->CalcGyou(m_EditGyou, messages);
    GyouRecord::fitLength(m_EditGyou);
    StoreGyou();
    // The quantity message can come twice (both tracks): each text once.
    std::vector<std::string> shown;
    for (const std::string& m : messages)
        if (std::find(shown.begin(), shown.end(), m) == shown.end()) {
            shown.push_back(m);
            KivMessage(m);
        }
}

void CTotalView::RecalcKoumoku(bool entered) {
    CTotalDoc* d = GetDocument();
    if (!d || d->GyouCount() < 1)
        return;
    GyouRecord::fitLength(m_EditGyou);
    StoreGyou();
    d->RecalcCurrentKoumoku(entered);
    LoadGyou();
}

void CTotalView::StoreCursorGyou() {
    CTotalDoc* d = GetDocument();
    if (!d || d->CurGyou() < 1 || d->CurGyou() > d->GyouCount())
        return;
    // Only the window that edits holds the row as typed: another window's buffer is the copy it
    // loaded before, which would undo what the editing window typed since.
    if (d->Editor() && d->Editor() != this)
        return;
    // Only a buffer that holds the cursor row (its key) goes back: a grid that never loaded the
    // page, or loaded another, writes nothing.
    std::string stored;
    d->GetCurrentGyou(stored);
    const bool keyed = stored.find_first_not_of(' ', 0) < 8;
    if (!keyed || m_EditGyou.compare(0, 8, stored, 0, 8) != 0)
        return;
    // A row typed into is stored as Enter stores it: computed with its page and the summary,
    // whose titles follow a heading typed into (stored with each character, not yet entered).
    GyouRecord::fitLength(m_EditGyou);
    if (d->CurrentGyouStartsWith(m_EditGyou) && !d->TitlesDue())
        return;
    RecalcKoumoku();
}

void CTotalView::UpdateStatusPane() {
    if (CTotalDoc* d = GetDocument()) {
        kiv::grid::SetStatusPaneText(kPaneFileName, kiv::grid::FileNameOf(d->GetPathName()));
        kiv::grid::ShowSetteiUsablePane(d->SetteiUsable());
    }
}

void CTotalView::onUpdate(kiv::ui::View* sender, long hint) {
    GridViewBase::onUpdate(sender, hint);
    if (GetDocument()) {
        CalcFieldPos();
        LoadGyou();
    }
}

void CTotalView::FollowPage(bool entered) {
    CTotalDoc* d = GetDocument();
    if (!d || isDestroyed() || d->CurGyou() < 1)
        return;
    if (d->CurGyou() <= d->GyouCount())
        RecalcKoumoku(entered);
    else
        // The cell left was on a row of the page, the cursor is now on the row after the last,
        // which is no row yet: the page follows all the same.
        d->RecalcCurrentKoumoku(entered);
    RedrawPage();
    // A heading retyped: the tree names the page anew.
    if (d->IsTreeDirty())
        d->updateAllViews(this);
}

void CTotalView::RedrawPage() {
    const CTotalDoc* d = GetDocument();
    if (!d || isDestroyed())
        return;
    // The window that edits draws the page at once; another one when it paints next.
    if (d->Editor() != this) {
        invalidate();
        return;
    }
    const bool caret = hasFocus();
    if (caret)
        hideCaret();
    // A redraw may come in the middle of typing (a save): the cell being typed goes on.
    const int typedCount = m_TypedCount, pointTyped = m_PointTyped, caretOfs = m_CaretOfs;
    RedrawGyou();
    m_TypedCount = typedCount;
    m_PointTyped = pointTyped;
    m_CaretOfs = caretOfs;
    if (caret) {
        SetCaretToField();
        showCaret();
    }
}

void CTotalView::onUserInput() {
    GridViewBase::onUserInput();
    const CTotalDoc* d = GetDocument();
    m_InputCell = d ? std::array<int, 3>{d->CurKoumoku(), d->CurGyou(), m_CurField[0]} : std::array<int, 3>{};
    m_ChangesBeforeInput = d ? d->ChangeCount() : 0;
    m_Clicked = false;
    m_Typed = false;
}

void CTotalView::onUserInputDone() {
    FollowLeftCell();
    GridViewBase::onUserInputDone();
}

void CTotalView::FollowLeftCell() {
    // Typing in a cell goes on undisturbed; a cell left with a change (a click anywhere, an
    // arrow, the scroll bar or the wheel moving the cursor row) brings the page up to date.
    // A 品名 names the page's total row: the figures follow each character typed there, but a
    // heading's word is a title only once its cell is left (by Enter too), which changes nothing
    // more but brings the titles up.
    CTotalDoc* d = GetDocument();
    const bool left = d && (m_Clicked || m_InputCell != std::array<int, 3>{d->CurKoumoku(), d->CurGyou(), m_CurField[0]});
    const bool changed = d && d->ChangeCount() != m_ChangesBeforeInput;
    if ((changed && (left || m_CurField[0] == GyouRecord::Hinmei)) || (left && d->TitlesDue()))
        FollowPage(left || !m_Typed);
    else if (left && d->IsTreeDirty())
        d->updateAllViews(this);   // the pass of the row left (Down's) renamed its page
    m_Clicked = false;
}

void CTotalView::onLButtonDown(unsigned flags, kiv::ui::Point p) {
    GridViewBase::onLButtonDown(flags, p);
    // A click stores the row typed into wherever it lands, on no cell or on the same one too.
    m_Clicked = true;
}

void CTotalView::onVScroll(int code, int pos) {
    GridViewBase::onVScroll(code, pos);
    FollowLeftCell();
}

bool CTotalView::onMouseWheel(unsigned flags, int delta, kiv::ui::Point p) {
    const bool handled = GridViewBase::onMouseWheel(flags, delta, p);
    FollowLeftCell();
    return handled;
}

bool CTotalView::onCommand(int id) {
    const CTotalDoc* d = GetDocument();
    const std::uint64_t before = d ? d->ChangeCount() : 0;
    const bool handled = GridViewBase::onCommand(id);
    // A command that changed a cell (a paste, a cut) brings the page up to date as Enter does.
    if (handled && d && GetDocument() == d && d->ChangeCount() != before)
        FollowPage();
    return handled;
}

void CTotalView::onLButtonDblClk(unsigned flags, kiv::ui::Point p) {
    // A number cell: the calculator without an operator.
    if (m_FieldPos.IsText == 0)
        CalcOnDoubleClick();
    GridViewBase::onLButtonDblClk(flags, p);
}

void CTotalView::OnFunctionKey(int vk) {
    using namespace kiv::ui;
    switch (vk) {
    case VK_F1: sendCommand(ID_KOUMOKU_IDOU); break;
    case VK_F2: sendCommand(ID_GYOU_COPY); break;
    case VK_F3: sendCommand(ID_GYOU_INSERT); break;
    case VK_F4: sendCommand(ID_GYOU_DELETE); break;
    case VK_F5: sendCommand(ID_KOUMOKU_INSERT); break;
    // F6 is the frame's pane key only (see the estimate grid); 項目削除 is on its menu item.
    case VK_F9: sendCommand(ID_SYOUSAI); break;
    default: break;
    }
}

bool CTotalView::TitleCellRefused() {
    using G = GyouRecord;
    CTotalDoc* d = GetDocument();
    if (!d || d->CurKoumoku() != 1 || (m_CurField[0] != G::Hinmei && m_CurField[0] != G::Kikaku))
        return false;
    const int page = d->PageOfSummaryGyou(d->CurGyou());
    if (page == 0)
        return false;
    const std::string k = std::to_string(page);
    KivMessage("この行は項目" + k + "の合計の行です。品名・規格は項目" + k + "の見出しの行で直してください。");
    return true;
}

void CTotalView::onChar(unsigned ch, int repeat, unsigned flags) {
    const auto c = static_cast<unsigned char>(ch);
    // The second byte of a double-byte character refused goes with its first.
    if (m_RefusedLead) {
        m_RefusedLead = false;
        if (kiv::text::isTrailByte(c))
            return;
    }
    const bool edits = m_FieldPos.IsText != 0 && (c == 8 || (c >= 0x20 && c != 0x7F));
    if (edits && TitleCellRefused()) {
        m_RefusedLead = kiv::text::isLeadByte(c);
        return;
    }
    m_Typed = m_Typed || edits;
    GridViewBase::onChar(ch, repeat, flags);
}

void CTotalView::onKeyDown(int vk, int repeat, unsigned flags) {
    const bool plain = (flags & (kiv::ui::ModShift | kiv::ui::ModCtrl | kiv::ui::ModAlt)) == 0;
    if (plain && vk == kiv::ui::VK_DELETE && m_FieldPos.IsText != 0) {
        if (!TitleCellRefused()) {
            m_Typed = true;
            GridViewBase::onKeyDown(vk, repeat, flags);
        }
        return;
    }
    GridViewBase::onKeyDown(vk, repeat, flags);
}

void CTotalView::onRButtonDown(unsigned flags, kiv::ui::Point p) {
    OnRightButton();
    GridViewBase::onRButtonDown(flags, p);
}
