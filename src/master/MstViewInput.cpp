// The master grid's own keys and mouse: Enter on a unit price that the detail writes, the
// function keys, the double click (転送 or the calculator) and the right button (the detail or
// the unit list). Typing, the arrows, a click and the calculator are the grid base's.
#include <algorithm>

#include "estimate/GyouRecord.h"
#include "estimate/KivMessage.h"
#include "grid/CalcDialog.h"
#include "grid/KeepTyping.h"
#include "grid/TanniDialog.h"
#include "master/MstDoc.h"
#include "master/MstView.h"
#include "platform/text/Number.h"
#include "platform/ui/Keys.h"

using namespace kiv::ui;

namespace {

constexpr int kTanniBytes = 4;
// The position while the row of a cell left is computed (slots 1-7 are the editing's, the
// drawing's, the pricing's and the commands').
constexpr int kLeftCellSlot = 8;

const char* const kMsgFukuHyouji = "常時複合単価表示になっています。詳細で入力してください。";
const char* const kMsgZaiGoukei = "複数の材料が登録されています。詳細で入力してください。";

} // namespace

void CMstView::OnEnterNumber() {
    if ((m_CurField[0] != GyouRecord::Tanka1 && m_CurField[0] != GyouRecord::Tanka2) || !IsMasterGyou())
        return;
    // A unit price the composite or the material total writes is edited in the detail.
    SavePosition(1);
    bool detail = false;
    if (kiv::text::trimBlanks(GyouRecord::text(m_EditGyou, GyouRecord::FukuHyouji)) == "1") {
        KivMessage(kMsgFukuHyouji);
        detail = true;
    }
    if (kiv::text::trimBlanks(GyouRecord::text(m_EditGyou, GyouRecord::ZaiGoukei)) == "1") {
        KivMessage(kMsgZaiGoukei);
        detail = true;
    }
    if (detail) {
        ShowSyousai();
        LoadGyou();
    }
    RestorePosition(1);
}

void CMstView::OnFunctionKey(int vk) {
    switch (vk) {
    case VK_F1: onCommand(ID_BUN_IDOU); break;
    case VK_F2: onCommand(ID_GYOU_COPY); break;
    case VK_F3: onCommand(ID_GYOU_INSERT); break;
    case VK_F4: onCommand(ID_GYOU_DELETE); break;
    case VK_F5: onCommand(ID_BUN_INSERT); break;
    // F6 is the frame's pane key only (see the estimate grid); 分類削除 is on its menu item.
    default: break;
    }
}

void CMstView::onLButtonDblClk(unsigned flags, Point p) {
    MstDoc* d = GetDocument();
    if (d && IsBlockSelecting()) {
        // A range being picked takes the clicks; nothing is sent or calculated.
    } else if (d && m_FieldPos.IsText == 1) {
        OnTensou();   // a text cell sends the row to the current estimate
    } else {
        CalcOnDoubleClick();
    }
    GridViewBase::onLButtonDblClk(flags, p);
}

void CMstView::onRButtonDown(unsigned flags, Point p) {
    const bool unit = m_CurField[0] == GyouRecord::Tanni;
    if ((m_FieldPos.IsText == 0 || (IsBlockSelecting() && !unit)) && IsMasterGyou()) {
        // A number: the row's breakdown, with what was typed into the cell.
        hideCaret();
        StoreGyou();
        ShowSyousai();
        LoadGyou();
        RecalcGyou();
        RedrawGyou();
        RestorePosition(1);
        NextField();
        ResetVScroll(m_VisibleGyou);
        CalcFieldPos();
        SetCaretToField();
        showCaret();
    } else if (unit) {
        CTanniDialog tanni(this);
        if (tanni.doModal() == IDOK && EnsureCursorGyou()) {
            // The unit's four bytes are blanked first: "本" over "ヶ所" leaves no half of it.
            const int offset = GyouRecord::layout(GyouRecord::Tanni).Offset;
            const std::string unit = tanni.m_Tanni.substr(0, kTanniBytes);
            m_EditGyou.replace(static_cast<std::size_t>(offset), kTanniBytes, kTanniBytes, ' ');
            m_EditGyou.replace(static_cast<std::size_t>(offset), unit.size(), unit);
            StoreGyou();
            hideCaret();
            DrawCurGyou();
            NextField();
            SetImeForField();
            SetCaretToField();
            showCaret();
        }
    } else if (m_FieldPos.IsText == 1) {
        OpenFindDialog();
    }
    GridViewBase::onRButtonDown(flags, p);
}

// ---------------------------------------------------------------------------------------------
// A changed number cell left by any way

void CMstView::AdoptInputRow() {
    // A cell watched on the row after the last names no row until typing makes one there: from
    // then on the watch holds that row.
    const MstDoc* d = GetDocument();
    if (d && m_InputCell.Row == 0 && m_InputCell.Store == StoreId() && m_InputCell.Koumoku == d->CurKoumoku() &&
        m_InputCell.Gyou >= 1 && m_InputCell.Gyou <= d->GyouCount())
        m_InputCell.Row = d->WorkRowId(m_InputCell.Gyou);
}

void CMstView::onUserInput() {
    GridViewBase::onUserInput();
    AdoptInputRow();
    // The cursor came to another cell since (a command, the tree): the watch starts there.
    if (const MstDoc* d = GetDocument(); d && !IsCursorCell(m_InputCell)) {
        m_InputCell = CurrentCell();
        m_ChangesOnCell = d->ChangeCount();
    }
}

void CMstView::onUserInputDone() {
    FollowLeftCell();
    GridViewBase::onUserInputDone();
}

void CMstView::onVScroll(int code, int pos) {
    GridViewBase::onVScroll(code, pos);
    FollowLeftCell();
}

bool CMstView::onMouseWheel(unsigned flags, int delta, Point p) {
    const bool handled = GridViewBase::onMouseWheel(flags, delta, p);
    FollowLeftCell();
    return handled;
}

bool CMstView::onCommand(int id) {
    const MstDoc* d = GetDocument();
    const std::uint64_t before = d ? d->ChangeCount() : 0;
    if (!GridViewBase::onCommand(id))
        return false;
    const bool cellCommand = id == ID_EDIT_CUT || id == ID_EDIT_PASTE || id == ID_EDIT_UNDO;
    if (!isDestroyed() && d && GetDocument() == d)
        FollowLeftCell(cellCommand && d->ChangeCount() != before);
    return true;
}

void CMstView::FollowLeftCell(bool cellCommand) {
    MstDoc* d = GetDocument();
    if (!d || isDestroyed() || d->Editor() != this)
        return;
    AdoptInputRow();
    const bool left = !IsCursorCell(m_InputCell);
    const bool number = m_InputCell.Field >= 1 && m_InputCell.Field <= FieldTable::Size &&
                        m_Desc.Table->IsText[static_cast<std::size_t>(m_InputCell.Field - 1)] == 0;
    const GyouStore::Place p = m_InputCell.Row != 0 ? d->PlaceOfRow(m_InputCell.Row)
                                                    : GyouStore::Place{m_InputCell.Koumoku, m_InputCell.Gyou, true, false};
    // Text typed into a cell is not entered as a number is; a row already computed as it
    // stands, or gone, or in another category, has nothing to compute here.
    if (number && (left || cellCommand) && d->ChangeCount() != m_ChangesOnCell && p.Found && !p.Gone &&
        p.Koumoku == d->CurKoumoku() && p.Gyou >= 1 && p.Gyou <= d->GyouCount() &&
        GyouRecord::afterNumbers(d->WorkGyouAt(p.Gyou)) != m_ComputedRow) {
        // The cell under the cursor keeps what is typed into it.
        KeepTypingAround(*this, [&] {
            SavePosition(kLeftCellSlot);
            d->SetCurGyou(p.Gyou);
            LoadGyou();
            RecalcGyou();
            // Drawn where it stands on screen (the drawing moves the cursor there).
            DrawGyouAt(p.Gyou, p.Gyou - d->TopGyou());
            RestorePosition(kLeftCellSlot);
            LoadGyou();
        });
        ShowChangesElsewhere();
    }
    if (left || cellCommand) {
        m_InputCell = CurrentCell();
        m_ChangesOnCell = d->ChangeCount();
    }
}
