#pragma once
// A recalculation run while the user may be typing into the cursor's cell (a changed cell left
// elsewhere brings its row or item up to date): the cursor row is reloaded by it, so the digits
// typed and not yet stored are put back into the row buffer afterwards, and the next key goes on
// where the last one left off.
#include <string>

#include "estimate/GyouStore.h"
#include "grid/GridViewBase.h"

template <class Recalc>
void KeepTypingAround(GridViewBase& v, Recalc&& recalc) {
    const GyouStore* d = v.Store();
    const bool caret = v.hasFocus();
    if (caret)
        v.hideCaret();
    const std::string typed = v.m_EditGyou;
    const bool pending = d && d->CurGyou() >= 1 && d->CurGyou() <= d->GyouCount() && !d->CurrentGyouStartsWith(typed);
    const int typedCount = v.m_TypedCount, pointTyped = v.m_PointTyped, caretOfs = v.m_CaretOfs;
    recalc();
    if (pending) {
        v.m_EditGyou = typed;
        v.DrawCurGyou();
    }
    v.m_TypedCount = typedCount;
    v.m_PointTyped = pointTyped;
    v.m_CaretOfs = caretOfs;
    v.CalcFieldPosKeepingTyping();
    if (caret) {
        v.SetCaretToField();
        v.showCaret();
    }
}
