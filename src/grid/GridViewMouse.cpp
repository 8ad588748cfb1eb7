// The mouse on the grid (the click's hit and the row after the last), the calculator hand-off
// and the one-cell copy, cut, paste and undo.
#include "grid/GridViewBase.h"

#include "estimate/GyouStore.h"
#include "estimate/KivMessage.h"
#include "grid/CalcDialog.h"
#include "grid/GridCell.h"
#include "grid/GridEditRules.h"
#include "grid/PasteWait.h"
#include "platform/text/Number.h"
#include "platform/ui/Keys.h"

// ---------------------------------------------------------------------------------------------
// The mouse and the one-cell copy

int GridViewBase::HitField(int screenRow, kiv::ui::Point p) const {
    const int cw = m_CharWidth;
    const int lh = m_LineHeight;
    for (int f = m_Desc.FirstField; f <= m_Desc.LastField; ++f) {
        if (!IsCursorField(f))
            continue;
        const FieldPos pos = ::CalcFieldPos(*m_Desc.Table, f, screenRow, m_HScrollPairs).Pos;
        // A field is hit when the point lies within its cells widened by one cell on each side and
        // within its line, both bounds included: with a cell width of 8, X0 5 and X1 10, any x
        // from 32 to 88 hits.
        if ((pos.X0 - 1) * cw <= p.x && p.x <= (pos.X1 + 1) * cw && pos.Line * lh <= p.y && p.y <= (pos.Line + 1) * lh)
            return f;
    }
    // 0 stands for no hit, and the click handler tests the result as a truth value.
    return 0;
}

void GridViewBase::OnNumberCellClicked() {
    LoadGyou();
    RecalcNumberCell();
    RedrawGyou();
    ResetVScroll(m_VisibleGyou);
}

void GridViewBase::onLButtonDown(unsigned flags, kiv::ui::Point p) {
    GyouStore* d = Store();
    if (!d) {
        View::onLButtonDown(flags, p);
        return;
    }
    // A click ends any double-byte character whose lead byte is still waiting for its trail byte.
    m_PendingLead = -1;
    CheckTypingCell();
    // The restore below returns to this position when the click hits no field or the new row
    // cannot be added.
    SavePosition(1);
    OnLeaveCell();
    if (m_Desc.CommitsRowAfterLast || d->CurGyou() <= d->GyouCount())
        StoreGyou();
    hideCaret();
    // A point on the line between two rows hits both: the first one hit wins, or the last.
    int hitRow = 0;
    int hitField = 0;
    // Rows are tried down to the row after the last: with TopGyou 10 and GyouCount 12, only screen
    // rows 1 to 3 are tried. The loop stops at the first hit unless a lower row may take the
    // click.
    for (int s = 1; s <= m_VisibleGyou && d->TopGyou() + s <= d->GyouCount() + 1 &&
                    (hitRow == 0 || m_Desc.ClickOnRuleHitsLowerRow);
         ++s)
        if (const int f = HitField(s, p)) {
            hitRow = s;
            hitField = f;
        }
    if (hitRow > 0) {
        const int gyou = d->TopGyou() + hitRow;
        bool take = true;
        d->SetCurGyou(gyou);
        d->SetScreenGyou(hitRow);
        m_CurField[0] = hitField;
        // No row is appended while rows wait for a paste into this view.
        if (gyou > d->GyouCount() && m_Desc.ClickAppendsRowAfterLast && !RowsWaitForPasteIn(*this)) {
            // A click on the row after the category's last appends an empty row, cursor on the
            // row's first field.
            if (AddGyou()) {
                // The appended row is the new last row, so the cursor goes there.
                d->SetCurGyou(d->GyouCount());
                RenumberStoreGyou();
                MarkChanged();
                CalcFieldPos();
                DrawCurGyou();
                m_CurField[0] = m_Desc.FirstField;
            } else {
                // When no row can be added the click is not taken, and the restore below puts the
                // cursor back where it was.
                take = false;
            }
        }
        if (take) {
            CalcFieldPos();
            if (m_FieldPos.IsText == 0)
                OnNumberCellClicked();
            LoadGyou();
            // Saving again here makes the restore below keep the clicked cell.
            SavePosition(1);
        }
    }
    RestorePosition(1);
    LoadGyou();
    CalcFieldPos();
    if (m_Desc.BarRangeIsVisibleRows)
        ResetVScroll(m_VisibleGyou);
    SetCaretToField();
    showCaret();
    SetImeForField();
    TakeRangeStep();
    CheckTypingCell();
    View::onLButtonDown(flags, p);
}

void GridViewBase::OnEditCopy() {
    if (!Store())
        return;
    gridedit::CopyCellText(m_EditGyou, m_FieldPos.Offset, m_FieldPos.Width, m_FieldCopyBuf);
}

void GridViewBase::OnEditCut() {
    GyouStore* d = Store();
    if (!d)
        return;
    hideCaret();
    // A refused cell is neither copied nor cleared, but it is still redrawn. The cut text is kept
    // with the cell it came from, and UndoCell puts it back only there.
    if (!CellEditRefused()) {
        OnEditCopy();
        m_FieldUndoBuf = m_FieldCopyBuf;
        m_FieldUndoCell = CurrentCell();
        ClearField();
        NoteNumberEdited();
        if (m_Desc.CommitsRowAfterLast || d->CurGyou() <= d->GyouCount())
            StoreGyou();
    }
    RedrawGyou();
    CalcFieldPos();
    SetCaretToField();
    showCaret();
}

// The store's address serves as its identity, and 0 stands for no store.
std::uint64_t GridViewBase::StoreId() const { return reinterpret_cast<std::uintptr_t>(Store()); }

GridViewBase::CellRef GridViewBase::CurrentCell() const {
    const GyouStore* d = Store();
    // Without a store, every part but the field is 0. The row id ties the cell to the row itself
    // rather than to its number.
    return {d ? StoreId() : 0, d ? d->CurKoumoku() : 0, d ? d->CurGyou() : 0, m_CurField[0], d ? d->WorkRowId(d->CurGyou()) : 0};
}

bool GridViewBase::IsCursorCell(const CellRef& cell) const {
    const GyouStore* d = Store();
    if (!d || cell.Store != StoreId() || cell.Field != m_CurField[0])
        return false;
    // A cell cut on the row after the last names no row: only that place takes it back, while
    // no row has come there.
    if (cell.Row == 0)
        return cell.Koumoku == d->CurKoumoku() && cell.Gyou == d->CurGyou() && d->CurGyou() > d->GyouCount();
    // The row is looked up by its id, so the cell follows its row to a new number but is refused
    // once the row is gone or has moved elsewhere.
    const GyouStore::Place p = d->PlaceOfRow(cell.Row);
    return p.Found && !p.Gone && p.Koumoku == d->CurKoumoku() && p.Gyou == d->CurGyou();
}

bool GridViewBase::PasteCell() {
    if (!gridedit::PasteCellText(m_EditGyou, m_CurField[0], m_FieldPos.IsText != 0, m_FieldCopyBuf))
        return false;
    const GyouStore* d = Store();
    // This is read before EnsureCursorGyou, which can turn the cursor row into one of the rows,
    // after which the test no longer holds.
    const bool joins = d && d->CurGyou() > d->GyouCount();
    if (!EnsureCursorGyou())
        return false;
    NoteNumberEdited();
    StoreGyou();
    // The row after the last joined the group with the pasted cell already in it.
    if (joins)
        EditedNumberStored();
    return true;
}

bool GridViewBase::UndoCell() {
    // Only the cell the text was cut from takes it back.
    if (!IsCursorCell(m_FieldUndoCell) || m_FieldUndoBuf.find_first_not_of(' ') == std::string::npos)
        return false;
    gridedit::RestoreCellText(m_EditGyou, m_FieldPos.Offset, m_FieldPos.Width, m_FieldUndoBuf);
    NoteNumberEdited();
    StoreGyou();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The calculator

bool GridViewBase::PutCalcResult(const std::string& result) {
    const std::string_view digits = kiv::text::trimBlanks(result);
    // The trimmed result must fit the field's width, or a message is shown and the cell stays as
    // it was.
    if (static_cast<int>(digits.size()) > m_FieldPos.Width) {
        KivMessage("計算結果 " + std::string(digits) + " はこの欄に入りきりません。");
        return false;
    }
    if (!EnsureCursorGyou())
        return false;
    ClearField();
    // The result is right-aligned in the field: with Offset 20, Width 8 and the five characters
    // 123.5, it takes places 23 to 27.
    m_EditGyou.replace(static_cast<std::size_t>(m_FieldPos.Offset + m_FieldPos.Width) - digits.size(), digits.size(),
                       digits);
    NoteNumberEdited();
    MarkChanged();
    return true;
}

void GridViewBase::OpenCalcFromCell(char op) {
    CCalcDialog calc(this);
    // The calculator opens on the cell's trimmed text and its value, together with the operator
    // key that opened it.
    calc.m_Display = std::string(kiv::text::trimBlanks(kiv::grid::CellOf(m_EditGyou, m_FieldPos)));
    calc.m_Value = kiv::text::parseDecimal(calc.m_Display);
    calc.m_Op = op;
    if (calc.doModal() != kiv::ui::IDOK)
        return;
    if (!PutCalcResult(calc.m_Display))
        return;
    StoreGyou();
    RecalcNumberCell();
    RedrawGyou();
    NextField();
    SetImeForField();
}

void GridViewBase::CalcOnDoubleClick() {
    GyouStore* d = Store();
    // Only a number cell on an existing row opens the calculator, and it opens blank.
    if (!d || m_FieldPos.IsText != 0 || d->CurGyou() > d->GyouCount())
        return;
    CCalcDialog calc(this);
    if (calc.doModal() != kiv::ui::IDOK || !PutCalcResult(calc.m_Display))
        return;
    StoreGyou();
    SavePosition(1);
    RecalcNumberCell();
    RedrawGyou();
    ResetVScroll(m_VisibleGyou);
    SetCaretToField();
    showCaret();
    RestorePosition(1);
}
