// The 編集 commands 貼り付け and 元に戻す (ｺﾋﾟｰ and 切り取り are the grid's): the cell buffers, the row clipboard's paste
// modes and the block undo's restore.
#include <algorithm>
#include <string>
#include <string_view>

#include "estimate/BlockUndo.h"
#include "estimate/GyouRecord.h"
#include "grid/GyouRowOps.h"
#include "grid/KivView.h"
#include "grid/PasteWait.h"
#include "grid/RowClipboard.h"
#include "platform/text/Cp932.h"

// ---------------------------------------------------------------------------------------------
// The cell buffers (ｺﾋﾟｰ and 切り取り are the grid's)

bool CKivView::CellEditRefused() {
    WarnGyouTankaHenkan();
    const bool refused = m_EditRefused != 0;
    m_EditRefused = 0;
    return refused;
}

std::uint64_t CKivView::StoreId() const {
    const CKivDoc* d = GetDocument();
    return d ? d->DocId() : 0;
}

bool RowsWaitForPasteIn(const GridViewBase& view) {
    const auto* kiv = dynamic_cast<const CKivView*>(&view);
    return kiv && g_RowClipboard.PastesIn(*kiv) && g_RowClipboard.Kind != RowClipKind::TankaCopy;
}

// ---------------------------------------------------------------------------------------------
// 貼り付け

void CKivView::OnEditPaste() {
    CKivDoc* d = GetDocument();
    if (!d)
        return;
    hideCaret();
    RowClipboard& clip = g_RowClipboard;
    // The paste of the rows 行複写 or 単価ｺﾋﾟｰ collected is part of that command: its snapshot
    // covers the paste too, while nothing else has changed this estimate since.
    const bool rows = clip.PastesIn(*this);
    // The row being edited goes back first: what was typed into it is a change of its own.
    if (rows && d->CurGyou() <= d->GyouCount())
        StoreGyou();
    const bool continues = rows && clip.UndoSerial != 0 && BlockUndoBelongsTo(*d) && d->m_UndoSerial == clip.UndoSerial;
    GyouStore::UndoCommandScope command(*d, continues);
    if (!rows) {
        // On the row after the item's last the pasted cell makes that row the item's next row.
        PasteCell();
    } else {
        rowops::PasteClipRows(*this, clip, 1);
        // Every paste of rows, CSV rows too, changes the item's amounts and totals at once: the
        // screen shows what Save will write.
        RecalcMovedRows();
        d->MarkNeedsRecalc();
    }
    // CSV rows wait for their own view; every other paste ends what was armed.
    if (clip.Kind != RowClipKind::Csv || clip.CsvView == this)
        clip.Armed = false;
    m_EditRefused = 0;
    RedrawGyou();
    CalcFieldPos();
    SetCaretToField();
    showCaret();
}

// ---------------------------------------------------------------------------------------------
// 元に戻す

void CKivView::OnEditUndo() {
    CKivDoc* d = GetDocument();
    if (!d)
        return;
    hideCaret();
    UndoRowCommandOrCell(
        g_BlockUndoReady, g_BlockMove, NewestBlockUndoDoc(), *d,
        [this, d] {
            // The window whose command is undone here goes back to where it ran it (where it
            // noted it stood: the store's position slots are shared by every window on it);
            // every other window that still stands where the command left it stands again where
            // it stood before, and one that moved since keeps its own row and cell.
            const bool ranIt = d->m_UndoView == this;
            const HeldRow held = HoldCursorRow();
            const bool back = UndoWithStands(d->m_UndoSerial, d->m_UndoView, [d] { d->RestoreUndoSnapshot(); });
            if (ranIt && !back)
                rowops::RestoreUndoPosition(*this, 9);
            else if (!back)
                ReturnToRow(held);
            d->MarkNeedsRecalc();
            d->SetModifiedFlag();
        },
        [this] {
            // A converted price refuses the cell's undo with its own message.
            WarnGyouTankaHenkan();
            return m_EditRefused != 0 || UndoCell();
        });
    m_EditRefused = 0;
    RedrawGyou();
    CalcFieldPos();
    SetCaretToField();
    showCaret();
}
