// The estimate view's members, editing positions, row path, life cycle, backup timer and the old
// electrical conversion command.
#include "grid/KivView.h"

#include <algorithm>

#include "estimate/GyouRecord.h"
#include "estimate/KivMessage.h"
#include "grid/BlockSelect.h"
#include "grid/KeepTyping.h"
#include "grid/MojiDialog.h"
#include "grid/PrintedRow.h"
#include "grid/RowClipboard.h"
#include "platform/print/PrintView.h"
#include "platform/ui/App.h"
#include "platform/ui/Document.h"
#include "platform/ui/Frame.h"
#include "resources/CommandIds.h"

namespace {


// Every estimate view in creation order, so that g_pKivView can fall back on the one created
// before the view that goes away.
std::vector<CKivView*>& liveViews() {
    static std::vector<CKivView*> views;
    return views;
}

// The estimate's grid: its field table and caption, fields 3-36, nine column pairs to scroll.
kiv::grid::GridDesc estimateGrid() {
    kiv::grid::GridDesc g;
    g.Table = &g_KivFieldTable;
    g.TitleText = &g_KivTitleText;
    g.FirstField = CKivView::m_FirstField;
    g.LastField = CKivView::m_LastField;
    g.RuleFirstField = GyouRecord::GyouNo;
    g.RuleLastField = CKivView::m_LastField;
    g.GyouLen = CKivView::m_GyouLen;
    g.MaxGyou = CKivView::m_MaxGyou;
    g.HScrollRange = CKivView::m_HScrollRange;
    g.PageStep = 3;
    g.HScrollMovesCursor = false;
    g.CommitsRowAfterLast = true;
    g.StoresAfterDelete = false;
    g.MinusSignOnlyOnBlankCell = true;
    g.CaretOnEveryKey = false;
    g.ClickOnRuleHitsLowerRow = true;
    g.EnterAppendsBlankRow = true;
    g.EnterFramesRow = false;
    g.ShowKeepsCursorRow = true;
    g.BarRangeIsVisibleRows = true;
    g.Colors.ClientPen = kiv::ui::rgb(200, 200, 200);
    g.Colors.CaptionText = kiv::ui::rgb(0, 0, 205);
    g.Colors.RowFill = kiv::ui::kWhite;
    return g;
}

} // namespace

CKivView* g_pKivView = nullptr;
bool g_KivTransferFocus = false;
int g_LastThumbPos = 0;

CKivView::CKivView()
    : GridViewBase(estimateGrid()),
      m_EditGyou2(m_GyouLen, ' '),
      m_DaikaKeys(kDaikaKeyCount),
      m_GroupDigitsBuf(kGroupDigitsBufLength, ' ') {
    m_pMojiDialog = std::make_unique<CMojiDialog>();
    m_Print = MakeKivPrint(*this);
    liveViews().push_back(this);
    g_pKivView = this;
    onCommandId(ID_OLD_DENKI_HENKAN, [this] { OnOldDenkiHenkan(); });
    onCommandId(ID_FONT_SIZE, [this] { OnFontSize(); });
    onCommandId(ID_INSATU_FONT, [this] { OnInsatuFont(); });
    onCommandId(ID_NEW_KOUMOKU, [this] { OnNewKoumoku(); });
    onCommandId(ID_SYOUSAI, [this] { OnSyousai(); });
    onCommandId(ID_KOUMOKU_TOROKU, [this] { OnKoumokuToroku(); });
    onCommandId(ID_KOUMOKU_IDOU, [this] { OnKoumokuMove(); });
    onCommandId(ID_KOUMOKU_INSERT, [this] { OnKoumokuInsert(); });
    onCommandId(ID_KOUMOKU_DELETE, [this] { OnKoumokuDelete(); });
    onCommandId(ID_KOUMOKU_SYUUKEI, [this] { OnKoumokuSyuukei(); });
    onCommandId(ID_GOUKEI_INPUT, [this] { OnGoukeiInput(); });
    onCommandId(ID_EXCEL_OUT, [this] { OnExcelOut(); });
    onCommandId(ID_TEXT_OUT, [this] { OnTextOut(); });
    onCommandId(ID_DAIKA_TEXT_OUT, [this] { OnDaikaTextOut(); });
    onCommandId(ID_DAIKA_EXCEL, [this] { OnDaikaExcel(); });
    onCommandId(ID_BUKAKE_FILE, [this] { OnBukakeFile(); });
    onCommandId(ID_BUKAKE_SELECT, [this] { OnBukakeSelect(); });
    onCommandId(ID_ENZAN, [this] { OnEnzan(); });
    onCommandId(ID_MARUME, [this] { OnMarume(); });
    onCommandId(ID_FUKU_KIRISUTE, [this] { OnFukuKirisute(); });
    onCommandId(ID_ROUMU, [this] { OnRoumu(); });
    onCommandId(ID_FUKUGOU, [this] { OnFukugou(); });
    onCommandId(ID_HYOUSI_FILE, [this] { OnHyousiFile(); });
    onCommandId(ID_HEADDER_FILE, [this] { OnHeadderFile(); });
    onCommandId(ID_SETTEI_FILE, [this] { OnSetteiFile(); });
    onCommandId(ID_ROUMU_FILE, [this] { OnRoumuFile(); });
    onCommandId(ID_ROUMU_YOUSHIKI, [this] { OnRoumuYoushiki(); });
    onCommandId(ID_FUKUGOU_YOUSHIKI, [this] { OnFukugouYoushiki(); });
    onCommandId(kiv::ui::cmd::FilePrint, [this] { OnFilePrint(); });
    onCommandId(kiv::ui::cmd::FilePrintDirect, [this] { OnFilePrintDirect(); });
    onCommandId(kiv::ui::cmd::FilePrintPreview, [this] { OnFilePrintPreview(); });
    onCommandId(ID_GYOU_INSERT, [this] { OnGyouInsert(); });
    onCommandId(ID_GYOU_DELETE, [this] { OnGyouDelete(); });
    onCommandId(ID_GYOU_COPY, [this] { OnGyouCopy(); });
    onCommandId(ID_EDIT_COPY, [this] { OnEditCopy(); });
    onCommandId(ID_EDIT_CUT, [this] { OnEditCut(); });
    onCommandId(ID_EDIT_PASTE, [this] { OnEditPaste(); });
    onCommandId(ID_EDIT_UNDO, [this] { OnEditUndo(); });
    onCommandId(ID_TANKA_COPY, [this] { OnTankaCopy(); });
    onCommandId(ID_TANKA_IREKAE, [this] { OnTankaIrekae(); });
    onCommandId(ID_GYOU_TANKA_HENKAN, [this] { OnGyouTankaHenkan(); });
    onCommandId(ID_TANKA_NO, [this] { OnTankaNo(); });
    onCommandId(ID_HYOUSI, [this] { OnHyousi(); });
    onCommandId(ID_ADRESS, [this] { OnAdress(); });
    onCommandId(ID_HYOUSI_FORM, [this] { OnHyousiForm(); });
    onCommandId(ID_HEDDER, [this] { OnHedder(); });
    onCommandId(ID_ADRESS_FILE, [this] { OnAdressFile(); });
    onCommandId(ID_HYOUSI_CHANGE, [this] { OnHyousiChange(); });
    onCommandId(ID_ADRESS_PRINT_FILE, [this] { OnAdressPrintFile(); });
    onCommandId(ID_SONOTA_ROUMU_DELETE, [this] { OnSonotaRoumuDelete(); });
    onCommandId(ID_BIKOU2_DELETE, [this] { OnBikou2Delete(); });
    onCommandId(ID_HATURI_DELETE, [this] { OnHaturiDelete(); });
    onCommandId(ID_BUKAKE_BIKOU2_DELETE, [this] { OnBukakeBikou2Delete(); });
    onCommandId(ID_SUU_HENKAN, [this] { OnSuuHenkan(); });
    onCommandId(ID_TEKKYO_BUKAKE, [this] { OnTekkyoBukake(); });
    onCommandId(ID_CSV_READ, [this] { OnCsvRead(); });
}

CKivView::~CKivView() {
    ForgetBlockSelectView(*this);
    g_RowClipboard.ForgetView(*this);
    SetDocument(nullptr);
    auto& views = liveViews();
    std::erase(views, this);
    if (g_pKivView == this)
        g_pKivView = views.empty() ? nullptr : views.back();
}

// ---------------------------------------------------------------------------------------------
// The document

CKivDoc* CKivView::GetDocument() const {
    if (m_pDoc)
        return m_pDoc;
    return dynamic_cast<CKivDoc*>(document());
}

void CKivView::SetDocument(CKivDoc* doc) {
    if (m_pDoc && m_pDoc->GetView() == this)
        m_pDoc->SetView(nullptr);
    m_pDoc = doc;
    if (doc)
        doc->SetView(this);
}

void CKivView::CloseDocumentWithoutPrompt() {
    if (kiv::ui::Document* d = document()) {
        d->onCloseDocument();
        return;
    }
    if (CKivDoc* doc = GetDocument()) {
        SetDocument(nullptr);
        doc->OnCloseDocument();
    }
}

// ---------------------------------------------------------------------------------------------
// Row path

void CKivView::RenumberGyou() {
    CKivDoc* d = GetDocument();
    if (!d)
        return;
    GyouRecord::fitLength(m_EditGyou);
    GyouRecord::writeKey(m_EditGyou, d->CurKoumoku(), d->CurGyou());
    GyouRecord::fillBlankHokyuu(m_EditGyou);
}

void CKivView::Serialize(bool storing) {
    if (storing)
        StoreGyou();
}

// ---------------------------------------------------------------------------------------------
// Life cycle

int CKivView::onCreate() {
    // The grid's font, scroll bars and visible rows are the base's; the estimate adds its
    // document link and the backup timer.
    if (GridViewBase::onCreate() == -1)
        return -1;
    // A second window on the document becomes its view only when it takes the editing over.
    if (CKivDoc* d = GetDocument(); d && !d->GetView())
        d->SetView(this);
    setTimer(kBackupTimerId, kBackupIntervalMs);
    return 0;
}

void CKivView::onDestroy() {
    // A window opened later may take this one's address: it must not count as the window whose
    // command the estimate's undo copy holds. (Asked before the window leaves its document.)
    if (CKivDoc* d = GetDocument(); d && d->m_UndoView == this)
        d->m_UndoView = nullptr;
    // The rows go back into the document first: another window may go on editing it.
    GridViewBase::onDestroy();
    if (CKivDoc* d = GetDocument(); d && d->GetView() == this)
        d->SetView(OtherWindowOf(*d));
}

CKivView* CKivView::OtherWindowOf(CKivDoc& doc) const {
    for (kiv::ui::ChildFrame* frame : doc.frames())
        for (kiv::ui::View* v : frame->views())
            if (auto* grid = dynamic_cast<CKivView*>(v); grid && grid != this && !grid->isDestroyed())
                return grid;
    return nullptr;
}

void CKivView::onShowWindow(bool show) {
    // The grid blanks the cell buffers and, shown, puts the cursor's row at the top of the
    // screen. The text-entry window exists from the first show on; the estimate view never
    // shows it.
    GridViewBase::onShowWindow(show);
    if (show && m_pMojiDialog && !m_pMojiDialog->isCreated())
        m_pMojiDialog->Create();
}

void CKivView::onInitialUpdate() {
    View::onInitialUpdate();
    // The estimate's window fills the main window's client area until the windows are tiled.
    if (kiv::ui::ChildFrame* frame = parentFrame())
        if (kiv::ui::Window* client = frame->parent())
            frame->setGeometry(client->clientRect());
}

void CKivView::onActivateView(bool activate, kiv::ui::View* activated, kiv::ui::View* deactivated) {
    CKivDoc* d = GetDocument();
    // Only the user's own activation starts the next transfer at the cursor again: the focus a
    // transfer gives and the switch back to the master keep transfers in a row in order.
    if (d && activate && !g_KivTransferFocus && m_InsertStarted == 1 && d->CurGyou() > 1) {
        // The cursor row is read again, unless the buffer holds what the store does not yet: a
        // number being typed, or text that Backspace or Delete took away (stored when the
        // cursor leaves the row). Reading it then would lose that change, and the number being
        // typed goes on with the next key.
        const int typedCount = m_TypedCount, pointTyped = m_PointTyped, caretOfs = m_CaretOfs;
        CalcFieldPos();
        if (typedCount > 0) {
            m_TypedCount = typedCount;
            m_PointTyped = pointTyped;
            m_CaretOfs = caretOfs;
        } else if (!m_RowUnstored) {
            LoadGyou();
        }
        m_InsertStarted = 0;
    }
    GridViewBase::onActivateView(activate, activated, deactivated);
}

bool CKivView::onCommand(int id) {
    const CKivDoc* d = GetDocument();
    const std::uint64_t before = d ? d->ChangeCount() : 0;
    if (!GridViewBase::onCommand(id))
        return false;
    // The cell commands change a cell and leave the rest to the grid, and 合計入力 or 詳細表示
    // left with キャンセル store the row typed into without recalculating it; the other commands
    // that change rows recalculate what they change themselves.
    const bool cellCommand = id == ID_EDIT_CUT || id == ID_EDIT_PASTE || id == ID_EDIT_UNDO ||
                             id == ID_GOUKEI_INPUT || id == ID_SYOUSAI;
    const bool cellChanged = cellCommand && d && GetDocument() == d && d->ChangeCount() != before;
    // The titles store the row being typed into first.
    const std::uint64_t beforeTitles = d && GetDocument() == d ? d->ChangeCount() : 0;
    FollowKoumokuTitles();
    // A cell changed by a command, or a number typed that the titles stored, leaves the item's
    // totals as Enter leaves them, and the titles with them.
    if (!isDestroyed() && d && GetDocument() == d && (cellChanged || d->ChangeCount() != beforeTitles)) {
        FollowItem();
        FollowKoumokuTitles();
    }
    return true;
}

void CKivView::onUserInput() {
    GridViewBase::onUserInput();
    const CKivDoc* d = GetDocument();
    m_InputCell = CursorCell();
    m_ChangesBeforeInput = d ? d->ChangeCount() : 0;
    m_InputRow = d && d->CurGyou() >= 1 && d->CurGyou() <= d->GyouCount() ? d->WorkGyouAt(d->CurGyou()) : std::string();
    m_InputTypesText = false;
}

void CKivView::RecalcAfterLeaving() {
    const CKivDoc* d = GetDocument();
    const int g = m_InputCell.gyou;
    const bool here = d && m_InputCell.koumoku == d->CurKoumoku() && g >= 1 && g <= d->GyouCount();
    m_ReportGyou = here && !m_InputRow.empty() && d->WorkGyouAt(g) != m_InputRow ? g : 0;
    m_RecalcAfterClick = true;
    RecalcKoumoku();
    m_RecalcAfterClick = false;
    m_ReportGyou = 0;
    // Said once: a later pass in the same input names it no more.
    if (here && GetDocument() == d)
        m_InputRow = d->WorkGyouAt(g);
}

void CKivView::onChar(unsigned ch, int repeat, unsigned flags) {
    m_InputTypesText = m_FieldPos.IsText == 1 && ch != '\r' && ch != 27 && ch != 9;
    GridViewBase::onChar(ch, repeat, flags);
}

void CKivView::onUserInputDone() {
    // Text typed into a cell goes on undisturbed; a cell left with a change, or a change made
    // by a command the input ran (a range taken by a click), brings the item up to date.
    const CKivDoc* d = GetDocument();
    if (d && (d->ChangeCount() != m_ChangesBeforeInput || m_RowRepricedAlone) &&
        !(m_InputTypesText && m_InputCell == CursorCell()))
        FollowItem();
    GridViewBase::onUserInputDone();
}

// A scroll step (the scroll bar or the wheel) stores the row typed into as it leaves it: the item
// follows, in every window.
template <typename Scroll>
auto CKivView::FollowScroll(Scroll scroll) {
    const CKivDoc* d = GetDocument();
    const std::uint64_t before = d ? d->ChangeCount() : 0;
    const auto result = scroll();
    if (d && GetDocument() == d && (d->ChangeCount() != before || m_RowRepricedAlone)) {
        FollowItem();
        ShowChangesElsewhere();
    }
    return result;
}

void CKivView::onVScroll(int code, int pos) {
    FollowScroll([&] {
        GridViewBase::onVScroll(code, pos);
        return true;
    });
}

bool CKivView::onMouseWheel(unsigned flags, int delta, kiv::ui::Point p) {
    return FollowScroll([&] { return GridViewBase::onMouseWheel(flags, delta, p); });
}

void CKivView::FollowItem() {
    CKivDoc* d = GetDocument();
    // Nothing to do when the input recalculated the item itself after its last change (Enter)
    // and no row was priced alone since.
    if (!d || isDestroyed() || d->Editor() != this || !ItemBehindRows())
        return;
    // The row the leaving committed says its messages; the others said theirs before.
    KeepTypingAround(*this, [this] {
        RecalcAfterLeaving();
        RedrawGyou();
    });
}

void CKivView::OnEditingTaken(bool) {
    // What the document asks of its view (its row before a save, a transfer's insertion) goes
    // to the window that edits it.
    if (CKivDoc* d = GetDocument())
        d->SetView(this);
    g_pKivView = this;
}

void CKivView::OnUpdateCursor() {
    // After a transfer the cursor waits on the quantity of the row it inserted.
    m_CurField[0] = m_InsertStarted == 1 ? GyouRecord::HiroidasiSuu1 : m_FirstField;
    CalcFieldPos();
    SetImeForField();
}

void CKivView::onTimer(int id) {
    // The window layer holds the tick back while a command or a modal dialog runs, so the
    // backup never catches a command half way; it arrives once the program is idle again.
    if (CKivDoc* d = GetDocument())
        d->SaveBkUp();
    View::onTimer(id);
}

// ---------------------------------------------------------------------------------------------
// Printing

CKivPrint& CKivView::Print() { return *m_Print; }

void CKivView::OnFilePrint() { RunKivPrintCommand(Print(), kiv::print::PrintCommand::Print); }

void CKivView::OnFilePrintDirect() { RunKivPrintCommand(Print(), kiv::print::PrintCommand::Direct); }

void CKivView::OnFilePrintPreview() { RunKivPrintCommand(Print(), kiv::print::PrintCommand::Preview); }

void CKivView::BlankTankaIfSuuOne() { ::BlankTankaIfSuuOne(m_EditGyou); }

// ---------------------------------------------------------------------------------------------
// 旧電気積算内訳書を変換

void CKivView::OnOldDenkiHenkan() {
    CKivDoc* d = GetDocument();
    if (!d)
        return;
    hideCaret();
    SavePosition9();
    switch (d->OldDenkiHenkan()) {
    case KivDenkiHenkan::Cancelled:
        showCaret();
        return;
    case KivDenkiHenkan::Closing:
        CloseDocumentWithoutPrompt();
        return;
    case KivDenkiHenkan::Converted:
        break;
    }
    // The conversion keeps every row in its place: the cursor goes back where it was.
    RestorePosition9();
    d->SetCurGyou(std::clamp(d->CurGyou(), 1, std::max(1, d->GyouCount())));
    CalcFieldPos();
    LoadGyou();
    invalidate();
    updateWindow();
    SetCaretToField();
    showCaret();
}
