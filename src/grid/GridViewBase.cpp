// The grid view's construction, geometry of the current field, font measures and life cycle;
// the rest of the grid is in GridViewRows.cpp (positions, row path), GridViewPaint.cpp,
// GridViewCaret.cpp (caret, field moves, scrolling), GridViewInput.cpp (typing and keys) and
// GridViewMouse.cpp (the mouse, the calculator and the one-cell copy).
#include "grid/GridViewBase.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "estimate/GyouRecord.h"
#include "estimate/GyouStore.h"
#include "estimate/TreePane.h"
#include "grid/GridCell.h"
#include "platform/profile/Profile.h"
#include "platform/ui/App.h"
#include "platform/ui/Document.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Keys.h"
#include "resources/CommandIds.h"
#include "resources/HiddenCommands.h"

static_assert(GridViewBase::kPositionSlots == GyouStore::kPositionSlots);

using kiv::grid::FontScope;
using kiv::ui::Dc;

GridViewBase::GridViewBase(const kiv::grid::GridDesc& desc)
    : m_EditGyou(static_cast<std::size_t>(desc.GyouLen), ' '), m_Desc(desc) {
    m_CurField[0] = desc.FirstField;
    liveGrids().push_back(this);
}

GridViewBase::~GridViewBase() {
    std::erase(liveGrids(), this);
    // A store this window still edits forgets it, so that no later window at this address
    // counts as its editor.
    if (m_EditingStore && GyouStore::IsLive(m_EditingStore) && m_EditingStore->Editor() == this)
        m_EditingStore->SetEditor(nullptr);
}

std::vector<GridViewBase*>& GridViewBase::liveGrids() {
    static std::vector<GridViewBase*> grids;
    return grids;
}

// ---------------------------------------------------------------------------------------------
// One document in several windows


void GridViewBase::FollowOwnPosition() {
    GyouStore* d = Store();
    if (!d || !m_OwnPosition.Valid)
        return;
    OwnPosition& own = m_OwnPosition;
    // The row is held, not its place: a row deleted and brought back by an undo is shown again.
    const GyouStore::Place p = d->PlaceOfRow(own.RowIdentity, own.RowOffset > 0);
    if (p.Found) {
        own.Koumoku = p.Koumoku;
        own.Gyou = p.Gyou;
    }
    own.RowGone = !p.Found || p.Gone;
}

void GridViewBase::StandOn(int group, int gyou, int top) {
    GyouStore* d = Store();
    if (!d)
        return;
    d->SetCurKoumoku(std::clamp(group, 1, std::max(1, d->KoumokuCount())));
    d->LoadKoumokuGyou();
    gyou = std::clamp(gyou, 1, d->GyouCount() + 1);
    top = std::clamp(top, 0, gyou - 1);
    if (gyou - top > m_VisibleGyou)
        top = gyou - m_VisibleGyou;
    d->SetCurGyou(gyou);
    d->SetTopGyou(top);
    d->SetScreenGyou(gyou - top);
    CalcFieldPos();
    LoadGyou();
}

GridViewBase::HeldRow GridViewBase::HoldCursorRow() const {
    const GyouStore* d = Store();
    if (!d)
        return {};
    const int shown = std::clamp(d->CurGyou(), 1, std::max(1, d->GyouCount()));
    return {d->WorkRowId(shown), d->CurGyou() - shown, d->CurKoumoku(), d->CurGyou(), d->TopGyou(), m_CurField[0]};
}

void GridViewBase::ReturnToRow(const HeldRow& held) {
    GyouStore* d = Store();
    if (!d)
        return;
    const GyouStore::Place p = d->PlaceOfRow(held.Row, held.Offset > 0);
    m_CurField[0] = held.Field;
    StandOn(p.Found ? p.Koumoku : held.Koumoku, p.Found ? p.Gyou : held.Gyou, held.Top);
}

void GridViewBase::TakeEditing() {
    GyouStore* d = Store();
    if (!d || d->Editor() == this)
        return;
    // The editor giving the editing up stores its typed number as Enter would, and the
    // recalculation may show a message: its event loop runs queued focus changes and timers,
    // which ask for takeovers in the middle of this one (or of the command or save that showed
    // a box). Started there, a second hand-over would load another group into the work area
    // that the first then stores under its own group. It waits instead, or is dropped when the
    // hand-over under way gives this window the editing anyway.
    const kiv::ui::App* app = kiv::ui::App::instance();
    if (d->HandOverUnderWay() || (app && app->inModalLoop())) {
        if (!d->HandOverUnderWay() || d->HandOverTo() != this)
            TakeEditingWhenIdle();
        return;
    }
    GyouStore::HandOverScope handOver(*d, this);
    const GyouStoreEditor* previous = d->Editor();
    if (previous)
        for (GridViewBase* other : liveGrids())
            if (other == previous && other->Store() == d) {
                other->ReleaseEditing();
                break;
            }
    FollowOwnPosition();
    m_EditingStore = d;
    d->SetEditor(this);
    const bool reload = previous != nullptr || m_OwnPosition.Valid;
    if (reload) {
        // A window new to the document starts where the editing window stood.
        OwnPosition p = m_OwnPosition;
        if (!p.Valid) {
            p = OwnPosition{};
            p.Koumoku = d->CurKoumoku();
            p.Gyou = d->CurGyou();
            p.Top = d->TopGyou();
            p.Screen = d->ScreenGyou();
        }
        ComeBackTo(p);
    }
    m_OwnPosition.Valid = false;
    OnEditingTaken(reload);
}

void GridViewBase::ComeBackTo(const OwnPosition& p) {
    GyouStore* d = Store();
    if (!d)
        return;
    // The group again from the pool, which another window may have changed: the cursor stays
    // on its row where the rows allow, else on the nearest one (the row after the last is a
    // place the cursor may stand).
    StandOn(p.Koumoku, p.Gyou, p.Top);
    // The rows as the document holds them now, not as this window last drew them.
    invalidate();
    // The tree beside shows the document's titles as they are now; taking the editing over is
    // not a load: nothing is recalculated and nothing is said.
    FollowTitlesOnTakeOver();
    // The cell being typed in when the window gave the editing up, still in its row (which may
    // have been renumbered) and as it was stored then (another cell of the row may have been
    // entered since): the next key goes on with the typing (after the text typed, on the number
    // typed).
    if (p.Valid && !p.RowGone && p.Field == m_CurField[0] && p.Koumoku == d->CurKoumoku() && p.Gyou == d->CurGyou()) {
        if (d->CurGyou() <= d->GyouCount())
            LoadGyou();
        const auto cell = [this](const std::string& row) { return kiv::grid::CellOf(row, m_FieldPos); };
        if (cell(m_EditGyou) == cell(p.Row)) {
            m_TypedCount = p.TypedCount;
            m_PointTyped = p.PointTyped;
            m_CaretOfs = p.CaretOfs;
        }
    }
}

GridViewBase::OwnPosition GridViewBase::CurrentStand() const {
    const GyouStore* d = Store();
    if (!d)
        return {};
    const int shown = std::clamp(d->CurGyou(), 1, std::max(1, d->GyouCount()));
    return {d->CurKoumoku(), d->CurGyou(), d->TopGyou(), d->ScreenGyou(), true, d->WorkRowId(shown),
            d->CurGyou() - shown, m_CurField[0], m_TypedCount, m_PointTyped, m_CaretOfs, m_EditGyou, false};
}

bool GridViewBase::PlaceOfStand(const OwnPosition& stand, int& group, int& gyou) {
    GyouStore* d = Store();
    if (!d || !stand.Valid || stand.RowIdentity == 0)
        return false;
    const GyouStore::Place p = d->PlaceOfRow(stand.RowIdentity, stand.RowOffset > 0);
    if (!p.Found)
        return false;
    group = p.Koumoku;
    gyou = p.Gyou;
    return true;
}

void GridViewBase::NoteStandsForUndo(std::uint64_t serial) {
    GyouStore* d = Store();
    if (!d)
        return;
    for (GridViewBase* w : liveGrids()) {
        if (w->Store() != d || w->isDestroyed())
            continue;
        if (w == this) {
            w->m_UndoStand = {serial, CurrentStand(), {}};
            if (kiv::ui::App* app = kiv::ui::App::instance())
                app->postWhenIdle([this, serial] {
                    const std::vector<GridViewBase*>& live = liveGrids();
                    if (std::find(live.begin(), live.end(), this) == live.end() || isDestroyed() ||
                        m_UndoStand.Serial != serial || !Store() || Store()->Editor() != this)
                        return;
                    m_UndoStand.After = CurrentStand();
                });
        } else {
            w->FollowOwnPosition();
            w->m_UndoStand = {serial, w->m_OwnPosition, {}};
        }
    }
}

bool GridViewBase::UndoWithStands(std::uint64_t serial, const void* runner, const std::function<void()>& restore) {
    GyouStore* d = Store();
    if (!d) {
        restore();
        return false;
    }
    // Which windows stand where the command left them, judged before the rows go back (the rows
    // are as the command left them: the undo copy is used only while nothing else changed them).
    std::vector<GridViewBase*> back;
    for (GridViewBase* w : liveGrids()) {
        if (w->Store() != d || w->isDestroyed() || w->m_UndoStand.Serial != serial)
            continue;
        // The window that ran the command and now undoes it goes back where it ran it, whatever
        // it or the other windows did meanwhile (the rows are as the command left them).
        if (w == this && w == runner) {
            back.push_back(w);
            continue;
        }
        int group = 0, gyou = 0;
        if (!w->PlaceOfStand(w->m_UndoStand.Stand, group, gyou))
            continue;
        // The command moved its own window's cursor where it would: that window goes back when
        // it still stands where the command left it (when that is not known, it goes back).
        if (w == runner && !w->PlaceOfStand(w->m_UndoStand.After, group, gyou)) {
            back.push_back(w);
            continue;
        }
        int nowGroup = d->CurKoumoku(), nowGyou = d->CurGyou();
        if (d->Editor() != w) {
            w->FollowOwnPosition();
            if (!w->m_OwnPosition.Valid)
                continue;
            nowGroup = w->m_OwnPosition.Koumoku;
            nowGyou = w->m_OwnPosition.Gyou;
        }
        if (nowGroup == group && nowGyou == gyou)
            back.push_back(w);
    }
    restore();
    bool selfBack = false;
    for (GridViewBase* w : back) {
        OwnPosition stand = w->m_UndoStand.Stand;
        w->m_UndoStand = {};
        if (d->Editor() == w) {
            int group = stand.Koumoku, gyou = stand.Gyou;
            PlaceOfStand(stand, group, gyou);
            stand.Koumoku = group;
            stand.Gyou = gyou;
            w->m_CurField[0] = stand.Field;
            w->ComeBackTo(stand);
            selfBack = w == this;
        } else {
            // It comes back there when it next takes the editing.
            w->m_OwnPosition = stand;
            w->invalidate();
        }
    }
    return selfBack;
}

void GridViewBase::TakeEditingWhenIdle() {
    kiv::ui::App* app = kiv::ui::App::instance();
    if (!app || std::exchange(m_TakeEditingDue, true))
        return;
    app->postWhenIdle([this] {
        // The window may have gone meanwhile: only a live one is touched.
        const std::vector<GridViewBase*>& live = liveGrids();
        if (std::find(live.begin(), live.end(), this) == live.end())
            return;
        m_TakeEditingDue = false;
        if (!isDestroyed() && HasKeyboardInFrame())
            TakeEditing();
    });
}

bool GridViewBase::HasKeyboardInFrame() {
    const kiv::ui::Window* focus = kiv::ui::Window::focusWindow();
    const kiv::ui::ChildFrame* frame = parentFrame();
    return focus && frame && (focus == frame || focus->isDescendantOf(frame));
}

void GridViewBase::FollowTitlesOnTakeOver() {
    if (kiv::ui::ChildFrame* frame = parentFrame())
        for (kiv::ui::View* v : frame->views())
            if (auto* tree = dynamic_cast<TreePane*>(v))
                tree->FillKoumokuTree();
}

void GridViewBase::ReleaseEditing() {
    GyouStore* d = Store();
    if (!d || d->Editor() != this || m_Releasing)
        return;
    // The release is a hand-over of its own (a window closing), or the first half of the one
    // under way, whose taker it keeps.
    GyouStore::HandOverScope handOver(*d, d->HandOverUnderWay() ? d->HandOverTo() : nullptr);
    const struct Releasing {
        bool& flag;
        explicit Releasing(bool& f) : flag(f) { flag = true; }
        ~Releasing() { flag = false; }
    } releasing(m_Releasing);
    // What was typed goes into the document with its row, as Enter would store it: a number
    // typed but not entered is recalculated with its row. A cursor below the group's last row
    // holds no row.
    StoreTypedAsEnter(document() && document()->isClosing());
    d->StoreKoumokuGyou();
    m_OwnPosition = CurrentStand();
    d->SetEditor(nullptr);
    // The window shows at once what was stored, drawn from the document, and so does every other
    // window on it (one that neither gives nor takes the editing may show the row stored).
    invalidate();
    ShowChangesElsewhere();
}

void GridViewBase::StoreTypedAsEnter(bool plainStore) {
    GyouStore* d = Store();
    // A cursor below the group's last row holds no row.
    if (!d || d->CurGyou() < 1 || d->CurGyou() > d->GyouCount())
        return;
    GyouRecord::fitLength(m_EditGyou);
    if (plainStore || m_FieldPos.IsText == 1 || d->CurrentGyouStartsWith(m_EditGyou)) {
        const bool plain = std::exchange(m_PlainStore, plainStore);
        StoreGyou();
        m_PlainStore = plain;
        return;
    }
    // The typing under way survives the recalculation, which measures the cell anew.
    const int typedCount = m_TypedCount, pointTyped = m_PointTyped, caretOfs = m_CaretOfs;
    StoreGyou();
    SavePosition(1);
    RecalcEnteredNumber();
    RestorePosition(1);
    // The rows on screen as Enter leaves them: a dialog or message that follows (合計入力, the
    // print dialog, a limit's message) shows over the item up to date, and it stays so after
    // キャンセル.
    if (!OtherWindowEdits() && !isDestroyed())
        RedrawGyou();
    LoadGyou();
    m_TypedCount = typedCount;
    m_PointTyped = pointTyped;
    m_CaretOfs = caretOfs;
    CalcFieldPosKeepingTyping();
}

void GridViewBase::onDestroy() {
    ReleaseEditing();
    View::onDestroy();
}

void GridViewBase::onActivateView(bool activate, kiv::ui::View* activated, kiv::ui::View* deactivated) {
    // A minimised window takes the editing once it is shown again (its frame activates it anew
    // then): a hand-over that raises a box in the middle of the press on its title bar would
    // swallow the click that brings it back.
    if (activate && !inMinimisedFrame())
        TakeEditing();
    View::onActivateView(activate, activated, deactivated);
}

void GridViewBase::onUserInput() {
    // (The keyboard given to a minimised window's pane, as its activation does.)
    if (!inMinimisedFrame())
        TakeEditing();
}

bool GridViewBase::onUpdateCommand(int id, kiv::ui::CommandState& state) {
    if (res::HeldWhileHidden(*this, id)) {
        state.enable(false);
        return true;
    }
    return View::onUpdateCommand(id, state);
}

bool GridViewBase::onCommand(int id) {
    // A minimised window shows no cell: no key and no toolbar button changes one there (the
    // keys that type are held back where the keys are dispatched; the accelerators and the
    // toolbar come here).
    if (res::HeldWhileHidden(*this, id))
        return false;
    if (handlesCommand(id))
        TakeEditing();
    const bool handled = View::onCommand(id);
    if (handled && !isDestroyed()) {
        FollowCursor();
        ShowChangesElsewhere();
    }
    return handled;
}

void GridViewBase::ShowChangesElsewhere() {
    GyouStore* d = Store();
    if (!d)
        return;
    for (GridViewBase* other : liveGrids())
        if (other != this && other->Store() == d && !other->isDestroyed())
            other->invalidate();
}

// ---------------------------------------------------------------------------------------------
// Geometry

void GridViewBase::CalcFieldPos() {
    GyouStore* d = Store();
    m_TypedCount = 0;
    m_PointTyped = 0;
    m_HScrollPairs = std::clamp(m_HScrollPairs, 0, std::max(0, m_Desc.HScrollRange - 1));
    const int field = std::clamp(m_CurField[0], 1, FieldTable::Size);
    const int screenRow = std::clamp(d ? d->ScreenGyou() : 1, 1, kMaxVisibleGyou);
    const FieldGeometry g = ::CalcFieldPos(*m_Desc.Table, field, screenRow, m_HScrollPairs);
    m_FieldPos = g.Pos;
    m_CaretOfs = g.CaretOfs;
    m_HScrollCells = g.HScrollCells;
}

void GridViewBase::CalcTitleFieldPos() {
    const int field = std::clamp(m_CurField[0], 1, FieldTable::Size);
    const FieldGeometry g = ::CalcTitleFieldPos(*m_Desc.Table, field, m_HScrollPairs);
    m_FieldPos = g.Pos;
    m_CaretOfs = g.CaretOfs;
    m_HScrollCells = g.HScrollCells;
}

void GridViewBase::SetCaretToField() {
    setCaretPos({(m_FieldPos.X0 + m_CaretOfs) * m_CharWidth, m_FieldPos.Line * m_LineHeight});
}

kiv::ui::Font GridViewBase::GridFont() const { return {"ＭＳ ゴシック", m_FontSize, 400}; }

void GridViewBase::MeasureFont() {
    std::unique_ptr<Dc> dc = getDc();
    if (!dc)
        return;
    FontScope font(*dc, GridFont());
    const kiv::ui::TextMetrics tm = dc->textMetrics();
    m_CharWidth = tm.aveCharWidth;
    m_CharHeight = tm.height;
    m_LineHeight = tm.height + 4;
}

int GridViewBase::VisibleGyouFor(int clientHeight) const {
    // The two caption lines stay on screen; at least one row, at most the table's rows.
    const int lines = m_LineHeight > 0 ? clientHeight / m_LineHeight : 0;
    return std::clamp((lines - 2) / 2, 1, kMaxVisibleGyou);
}

bool GridViewBase::KeepCursorOnScreen() {
    GyouStore* d = Store();
    if (!d || OtherWindowEdits())
        return false;
    // The store's cursor row is the row the keys and commands act on: the rows scrolled away
    // follow it so that it stands on screen, on its screen row where it can, and the screen row
    // is always the cursor row less the rows scrolled away.
    const int cur = std::max(1, d->CurGyou());
    const int screen = std::clamp(d->ScreenGyou(), 1, std::max(1, std::min(cur, m_VisibleGyou)));
    const int top = cur - screen;
    if (cur == d->CurGyou() && top == d->TopGyou() && screen == d->ScreenGyou())
        return false;
    d->SetCurGyou(cur);
    d->SetTopGyou(top);
    d->SetScreenGyou(screen);
    return true;
}

void GridViewBase::FollowCursor() {
    GyouStore* d = Store();
    if (isDestroyed() || !d || OtherWindowEdits())
        return;
    const bool moved = KeepCursorOnScreen();
    // The caret's cell as measured for the cursor's screen row and field now: a measure taken
    // before the position changed would put the caret on another row than the one edited.
    const FieldPos now = ::CalcFieldPos(*m_Desc.Table, std::clamp(m_CurField[0], 1, FieldTable::Size),
                                        std::clamp(d->ScreenGyou(), 1, kMaxVisibleGyou), m_HScrollPairs)
                             .Pos;
    if (!moved && now.Line == m_FieldPos.Line && now.X0 == m_FieldPos.X0)
        return;
    CalcFieldPosKeepingTyping();
    // The rows on screen are drawn again around the cursor.
    if (moved)
        invalidate();
    if (hasFocus())
        SetCaretToField();
}

int GridViewBase::CommaCellsOf(int field) const {
    return m_Desc.Table->CommaCells[static_cast<std::size_t>(std::clamp(field, 1, FieldTable::Size) - 1)];
}

bool GridViewBase::IsCursorField(int field) const {
    return IsFieldShown(*m_Desc.Table, field, m_HScrollPairs) &&
           m_Desc.Table->Skip[static_cast<std::size_t>(field - 1)] == 0;
}

// ---------------------------------------------------------------------------------------------
// Life cycle

int GridViewBase::onCreate() {
    if (View::onCreate() == -1)
        return -1;
    // The grids open at the estimate's font size.
    m_FontSize = kiv::profile::Profile::user().getInt("Font_Size_Section", "Font_Size", kDefaultFontSize);
    if (m_FontSize < 1)
        m_FontSize = kDefaultFontSize;
    showScrollBar(kiv::ui::SB_BOTH);
    MeasureFont();
    m_VisibleGyou = VisibleGyouFor(clientRect().height());
    ResetHScroll();
    return 0;
}

void GridViewBase::onShowWindow(bool show) {
    View::onShowWindow(show);
    if (show)
        TakeEditing();
    m_FieldCopyBuf.assign(kFieldBufLength, ' ');
    m_FieldUndoBuf.assign(kFieldBufLength, ' ');
    m_FieldUndoCell = {};
    GyouStore* d = Store();
    if (!d || !show)
        return;
    if (m_Desc.ShowKeepsCursorRow) {
        d->SetCurGyou(std::max(1, d->CurGyou()));
        d->SetTopGyou(d->CurGyou() - 1);
    } else {
        d->SetTopGyou(0);
        d->SetCurGyou(1);
    }
    d->SetScreenGyou(1);
    CalcFieldPos();
    SetCaretToField();
    showCaret();
}

void GridViewBase::onUpdate(kiv::ui::View*, long) {
    if (!Store())
        return;
    // Another window edits the document: this one shows its own group again at its next paint.
    if (OtherWindowEdits()) {
        invalidate();
        return;
    }
    hideCaret();
    OnUpdateCursor();
    RedrawGyou();
    ResetVScroll(m_VisibleGyou);
    SetCaretToField();
    showCaret();
}
