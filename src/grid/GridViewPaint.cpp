// Drawing the grid: boxes, texts, rules and captions through a geometry (screen and paper
// alike), the view's rows and current field, the redraws and the paint.
#include "grid/GridViewBase.h"

#include <algorithm>
#include <memory>
#include <span>

#include "estimate/GyouRecord.h"
#include "estimate/GyouStore.h"
#include "grid/GridCell.h"
#include "grid/GroupDigits.h"

using kiv::ui::Brush;
using kiv::ui::Color;
using kiv::ui::Dc;
using kiv::ui::Pen;
using kiv::ui::PenStyle;

namespace kiv::grid {

namespace {

// Fields are numbered from 1, and the table gives each field the cells its thousands separators
// need to the left of the number.
int commaCells(const GridDesc& desc, int field) {
    return desc.Table->CommaCells[static_cast<std::size_t>(field - 1)];
}

} // namespace

void DrawFieldBox(Dc& dc, const GridGeometry& g, const FieldPos& pos, int commaCells) {
    // The box runs one cell past the field on the right, and one cell plus the separators' cells
    // on the left: with X0 10 and two comma cells, its left edge is at g.x(7) plus 3.
    dc.rectangle({g.x(pos.X0 - commaCells - 1) + 3, g.y(pos.Line) + g.BoxTop, g.x(pos.X1 + 1) + 4,
                  g.y(pos.Line + 1) + g.BoxBottom});
}

void DrawFieldText(Dc& dc, const GridGeometry& g, const FieldPos& pos, std::string_view row, int commaCells,
                   bool grouped) {
    const auto offset = static_cast<std::size_t>(pos.Offset);
    // The text is the field's slice of the row. It is blank when the row ends before the field and
    // is padded with blanks to the width, so the text always covers the whole field.
    std::string text(offset < row.size() ? row.substr(offset, static_cast<std::size_t>(pos.Width)) : std::string_view());
    text.resize(static_cast<std::size_t>(pos.Width), ' ');
    int x = g.x(pos.X0);
    // Grouping applies only to number fields that have comma cells and a width GroupedDigits can
    // take, and the text then starts Spare cells further left.
    if (grouped && pos.IsText == 0 && commaCells != 0 && pos.Width <= GroupedDigits::MaxWidth) {
        // Thousands separators take cells to the left of the number.
        const GroupedDigits gd = GroupDigits(text);
        text = std::string(gd.Text(pos.Width));
        x = g.x(pos.X0 - gd.Spare) + g.GroupedShift;
    }
    dc.textOut(x, g.y(pos.Line) + g.TextTop, text);
}

void DrawLineRule(Dc& dc, const GridGeometry& g, const FieldPos& from, const FieldPos& to, int line, Color pen,
                  PenStyle style) {
    const Pen old = dc.selectPen({style, 1, pen});
    // The rule runs across from the left of the first field to the right of the last, both ends
    // shifted by the geometry's cell counts, at one y.
    dc.moveTo(g.x(from.X0 + g.RuleFromCells) + 3, g.y(line) + g.RuleTop);
    dc.lineTo(g.x(to.X1 + g.RuleToCells) + 4, g.y(line) + g.RuleTop);
    dc.selectPen(old);
}

void DrawCaption(Dc& dc, const GridGeometry& g, const GridDesc& desc, int hscrollPairs) {
    const FieldTable& t = *desc.Table;
    const Pen oldPen = dc.selectPen({PenStyle::Solid, 1, desc.Colors.CellPen});
    const Brush oldBrush = dc.selectBrush(Brush::solid(desc.Colors.CaptionFill));
    // The boxes are filled first, then the rule is drawn, then the captions, so the texts sit on
    // the caption fill.
    for (int f = 1; f <= desc.LastField; ++f) {
        const FieldPos pos = CalcTitleFieldPos(t, f, hscrollPairs).Pos;
        if (pos.Visible)
            DrawFieldBox(dc, g, pos, commaCells(desc, f));
    }
    dc.selectPen(oldPen);
    dc.selectBrush(oldBrush);
    // The rule between the two caption lines.
    const FieldPos from = CalcTitleFieldPos(t, desc.RuleFirstField, hscrollPairs).Pos;
    const FieldPos to = CalcTitleFieldPos(t, desc.RuleLastField, hscrollPairs).Pos;
    DrawLineRule(dc, g, from, to, from.Line, desc.Colors.CaptionRule, desc.Colors.RuleStyle);

    const Color oldText = dc.setTextColor(desc.Colors.CaptionText);
    const Color oldBack = dc.setBkColor(desc.Colors.CaptionFill);
    for (int f = 1; f <= desc.LastField; ++f) {
        const FieldPos pos = CalcTitleFieldPos(t, f, hscrollPairs).Pos;
        if (!pos.Visible)
            continue;
        // A caption is the title text at the field's own offset and width, just as a row's text
        // comes from the row.
        const std::string_view caption = std::string_view(*desc.TitleText)
                                             .substr(static_cast<std::size_t>(pos.Offset),
                                                     static_cast<std::size_t>(pos.Width));
        dc.textOut(g.x(pos.X0), g.y(pos.Line) + g.TextTop, caption);
    }
    dc.setTextColor(oldText);
    dc.setBkColor(oldBack);
}

void DrawGridRow(Dc& dc, const GridGeometry& g, const GridDesc& desc, std::string_view row, int screenRow,
                 int hscrollPairs, bool boxes, bool texts, bool rule, bool selected) {
    const FieldTable& t = *desc.Table;
    const Color fill = selected ? desc.Colors.SelectedFill : desc.Colors.RowFill;
    // The boxes, the texts and the rule are separate passes, so a caller such as the paint can
    // draw the frames and the texts at different times.
    if (boxes) {
        const Pen oldPen = dc.selectPen({PenStyle::Solid, 1, selected ? desc.Colors.SelectedPen : desc.Colors.CellPen});
        const Brush oldBrush = dc.selectBrush(Brush::solid(fill));
        for (int f = 1; f <= desc.LastField; ++f) {
            const FieldPos pos = CalcFieldPos(t, f, screenRow, hscrollPairs).Pos;
            if (pos.Visible)
                DrawFieldBox(dc, g, pos, commaCells(desc, f));
        }
        dc.selectPen(oldPen);
        dc.selectBrush(oldBrush);
    }
    if (texts) {
        const Color oldText = dc.setTextColor(desc.Colors.RowText);
        // The text background is the box fill, selected or not, so the text does not break the
        // fill.
        const Color oldBack = dc.setBkColor(fill);
        for (int f = 1; f <= desc.LastField; ++f) {
            const FieldPos pos = CalcFieldPos(t, f, screenRow, hscrollPairs).Pos;
            if (pos.Visible)
                DrawFieldText(dc, g, pos, row, commaCells(desc, f), true);
        }
        dc.setTextColor(oldText);
        dc.setBkColor(oldBack);
    }
    if (rule) {
        const FieldPos from = CalcFieldPos(t, desc.RuleFirstField, screenRow, hscrollPairs).Pos;
        const FieldPos to = CalcFieldPos(t, desc.RuleLastField, screenRow, hscrollPairs).Pos;
        DrawLineRule(dc, g, from, to, from.Line, desc.Colors.RulePen, desc.Colors.RuleStyle);
    }
}

} // namespace kiv::grid

using kiv::grid::FontScope;

// ---------------------------------------------------------------------------------------------
// Painting

void GridViewBase::DrawRow(Dc& dc, bool boxes, RowLook look, bool texts, bool rule) {
    GyouStore* d = Store();
    // The row is drawn at the store's screen row, held between 1 and kMaxVisibleGyou; without a
    // store it is drawn at row 1.
    const int screenRow = std::clamp(d ? d->ScreenGyou() : 1, 1, kMaxVisibleGyou);
    kiv::grid::DrawGridRow(dc, ScreenGeometry(), m_Desc, m_EditGyou, screenRow, m_HScrollPairs, boxes, texts, rule,
                           look == RowLook::Selected);
    // Drawing ends on the current field with a fresh geometry, as every caller expects.
    CalcFieldPos();
}

void GridViewBase::DrawRowOwnDc(bool boxes, RowLook look, bool texts, bool rule) {
    std::unique_ptr<Dc> dc = getDc();
    if (!dc)
        return;
    FontScope font(*dc, GridFont());
    DrawRow(*dc, boxes, look, texts, rule);
}

void GridViewBase::DrawCurFieldOwnDc(bool grouped) {
    std::unique_ptr<Dc> dc = getDc();
    if (!dc)
        return;
    FontScope font(*dc, GridFont());
    // The current field is drawn in the normal row colours, never the selected ones.
    dc->setTextColor(m_Desc.Colors.RowText);
    dc->setBkColor(m_Desc.Colors.RowFill);
    kiv::grid::DrawFieldText(*dc, ScreenGeometry(), m_FieldPos, m_EditGyou, CommaCellsOf(m_CurField[0]), grouped);
}

// Drawn whether or not the cell is marked full: Esc, Delete and Backspace on a cell typed full
// change it, and the screen must show what the buffer holds.
void GridViewBase::DrawCurField() { DrawCurFieldOwnDc(false); }

void GridViewBase::DrawCurFieldFormatted() { DrawCurFieldOwnDc(true); }

// Only the texts are drawn, so the row's boxes and rule stay as they were.
void GridViewBase::DrawCurGyou() { DrawRowOwnDc(false, RowLook::Normal, true, false); }

void GridViewBase::DrawGyouFramed() { DrawRowOwnDc(true, RowLook::Normal, true, true); }

void GridViewBase::DrawTitle(Dc& dc) {
    const Pen oldPen = dc.selectPen({PenStyle::Solid, 1, m_Desc.Colors.ClientPen});
    const Brush oldBrush = dc.selectBrush(Brush::solid(m_Desc.Colors.ClientFill));
    // The whole client area is painted over before the caption is drawn.
    dc.rectangle(clientRect());
    dc.selectPen(oldPen);
    dc.selectBrush(oldBrush);
    kiv::grid::DrawCaption(dc, ScreenGeometry(), m_Desc, m_HScrollPairs);
}

void GridViewBase::DrawGyouAt(int gyou, int screenRow) {
    GyouStore* d = Store();
    // A screen row outside the visible rows is ignored. The store's cursor is left on the given
    // row, and a row number outside the rows draws as a blank buffer.
    if (!d || screenRow < 1 || screenRow > m_VisibleGyou)
        return;
    d->SetCurGyou(gyou);
    d->SetScreenGyou(screenRow);
    if (gyou >= 1 && gyou <= d->GyouCount())
        LoadGyou();
    else
        ClearGyouBuffer();
    DrawGyouFramed();
}

void GridViewBase::RedrawVisibleGyou(bool framed) {
    GyouStore* d = Store();
    std::unique_ptr<Dc> dc = d ? getDc() : nullptr;
    if (!dc)
        return;
    KeepCursorOnScreen();
    // Slot 2 keeps the cursor while the loop moves it from row to row.
    SavePosition(2);
    {
        FontScope font(*dc, GridFont());
        int gyou = d->TopGyou() + 1;
        for (int s = 1; s <= m_VisibleGyou; ++s, ++gyou) {
            d->SetCurGyou(gyou);
            d->SetScreenGyou(s);
            LoadGyou();
            // Past the last row the buffer is blanked, so those rows draw empty.
            if (gyou > d->GyouCount())
                ClearGyouBuffer();
            DrawRow(*dc, framed, RowLook::Normal, true, framed);
        }
    }
    RestorePosition(2);
    CalcFieldPos();
    // After the restore, the buffer is loaded again from the store for the cursor row, so anything
    // not yet stored is replaced.
    LoadGyou();
}

void GridViewBase::RedrawGyou() { RedrawVisibleGyou(true); }

void GridViewBase::RedrawGyou2() { RedrawVisibleGyou(false); }

void GridViewBase::onDraw(Dc& dc) {
    GyouStore* d = Store();
    UpdateStatusPane();
    // A print pass stops here, after the status pane has been updated.
    if (dc.isPrinting())
        return;
    FontScope font(dc, GridFont());
    const kiv::ui::TextMetrics tm = dc.textMetrics();
    m_CharWidth = tm.aveCharWidth;
    m_CharHeight = tm.height;
    // The metrics come from the grid font on each paint: a text height of 16 gives a line height
    // of 20.
    m_LineHeight = tm.height + 4;
    m_VisibleGyou = VisibleGyouFor(clientRect().height());
    // While another window edits this store, the group at this view's own position is drawn
    // instead.
    if (d && OtherWindowEdits() && m_OwnPosition.Valid) {
        DrawOwnGroup(dc);
        return;
    }
    const bool cursorMoved = KeepCursorOnScreen();
    // Without a store, only the caption is drawn.
    if (!d) {
        DrawTitle(dc);
        return;
    }
    // A paint may come between two keystrokes: the cell being typed, a row that Backspace or
    // Delete changed and left to be stored, and the caret survive it.
    const int typedCount = m_TypedCount;
    const int pointTyped = m_PointTyped;
    const int caretOfs = m_CaretOfs;
    const bool unstored = m_RowUnstored;
    const bool typing = m_TypedCount > 0 || unstored;
    const std::string editing = m_EditGyou;
    const int cursorGyou = d->CurGyou();
    SavePosition(2);
    DrawTitle(dc);
    int gyou = d->TopGyou() + 1;
    // Every screen row gets its boxes and rule, but only rows up to the last get text, and gyou
    // stops advancing past it: with TopGyou 0, three rows and ten visible rows, screen rows 4 to
    // 10 are empty frames.
    for (int s = 1; s <= m_VisibleGyou; ++s) {
        d->SetCurGyou(gyou);
        d->SetScreenGyou(s);
        DrawRow(dc, true, RowLook::Normal, false, true);
        if (gyou <= d->GyouCount()) {
            // The cursor row being typed is drawn from the saved buffer, not from the store.
            if (typing && gyou == cursorGyou)
                m_EditGyou = editing;
            else
                LoadGyou();
            DrawRow(dc, false, RowLook::Normal, true, false);
            ++gyou;
        }
    }
    RestorePosition(2);
    CalcFieldPos();
    // The typing state is put back, with the unstored buffer while typing, so the next keystroke
    // continues where the last one left off.
    m_TypedCount = typedCount;
    m_PointTyped = pointTyped;
    m_CaretOfs = caretOfs;
    if (typing)
        m_EditGyou = editing;
    else
        LoadGyou();
    m_RowUnstored = unstored;
    OnDrawn();
    // The caret moves only when keeping the cursor on screen moved it and the view has the focus.
    if (cursorMoved && hasFocus())
        SetCaretToField();
}

void GridViewBase::DrawOwnGroup(Dc& dc) {
    // The store's position is the editing window's: it is borrowed for the drawing (the rows
    // draw at the position's screen row) and put back, and the work area is not touched.
    GyouStore* d = Store();
    FollowOwnPosition();
    // The group number is held between 1 and the group count, and a count of 0 is treated as 1.
    const int koumoku = std::clamp(m_OwnPosition.Koumoku, 1, std::max(1, d->KoumokuCount()));
    // The group the editing window has loaded is read from the work area, which holds its
    // committed rows before they go back to the pool; any other group from the pool.
    const bool loaded = koumoku == d->CurKoumoku();
    const std::span<const int> slots = d->KoumokuSlots(koumoku);
    const int count = loaded ? d->GyouCount() : static_cast<int>(slots.size());
    const std::string editing = m_EditGyou;
    SavePosition(2);
    d->SetCurKoumoku(koumoku);
    DrawTitle(dc);
    // The top row is held so that at least the last row shows: with five rows and Top 9, drawing
    // starts at row 5. With no rows it starts at row 1, and no text is drawn.
    int gyou = std::clamp(m_OwnPosition.Top, 0, std::max(0, count - 1)) + 1;
    for (int s = 1; s <= m_VisibleGyou; ++s) {
        d->SetCurGyou(gyou);
        d->SetScreenGyou(s);
        DrawRow(dc, true, RowLook::Normal, false, true);
        if (gyou <= count) {
            m_EditGyou = loaded ? d->WorkGyouAt(gyou) : d->PoolGyou(slots[static_cast<std::size_t>(gyou - 1)]);
            // The record is fitted to a row's length before it is drawn.
            GyouRecord::fitLength(m_EditGyou);
            DrawRow(dc, false, RowLook::Normal, true, false);
            ++gyou;
        }
    }
    // Only the position and the edit buffer are put back; the buffer is not reloaded from the
    // store.
    RestorePosition(2);
    m_EditGyou = editing;
}
