// Painting of the estimate grid: the grid font and its metrics, the caption lines, cell boxes,
// texts and row rules, the redraw routines, digit grouping, the status-bar panes and the screen
// and print font commands.
#include <algorithm>

#include "estimate/GyouRecord.h"
#include "grid/GridCell.h"
#include "grid/GridEditRules.h"
#include "grid/GroupDigits.h"
#include "grid/KivView.h"
#include "grid/KivViewLinks.h"
#include "platform/profile/Profile.h"
#include "platform/text/Number.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MessageBox.h"

using kiv::ui::Brush;
using kiv::ui::Color;
using kiv::ui::Dc;
using kiv::ui::Pen;
using kiv::ui::PenStyle;

namespace {

// Fields are numbered from 1 while the table starts at 0, so field f reads entry f-1; a nonzero
// count is what lets DrawFieldText group a numeric field's digits.
int commaCellsOf(int field) { return g_KivFieldTable.CommaCells[static_cast<std::size_t>(field - 1)]; }


} // namespace

// ---------------------------------------------------------------------------------------------
// One field, one row

void CKivView::DrawFieldBox(Dc& dc, int field) const {
    kiv::grid::DrawFieldBox(dc, ScreenGeometry(), m_FieldPos, commaCellsOf(field));
}

void CKivView::DrawFieldText(Dc& dc, bool grouped) {
    const int field = m_CurField[0];
    std::string_view text;
    // Only numeric fields with comma cells are grouped; GroupDigitsField rewrites m_FieldPos
    // first, so the slice below is cut from the grouped buffer at its new offset and width, and X0
    // may have moved left by the spare cells.
    if (grouped && m_FieldPos.IsText == 0 && commaCellsOf(field) != 0) {
        GroupDigitsField();
        text = std::string_view(m_GroupDigitsBuf).substr(static_cast<std::size_t>(m_FieldPos.Offset),
                                                         static_cast<std::size_t>(m_FieldPos.Width));
    } else {
        text = std::string_view(m_EditGyou).substr(static_cast<std::size_t>(m_FieldPos.Offset),
                                                   static_cast<std::size_t>(m_FieldPos.Width));
    }
    // Field positions are in cells: the column times the character width and the line times the
    // line height give the pixel origin.
    dc.textOut(m_FieldPos.X0 * m_CharWidth, m_FieldPos.Line * m_LineHeight, text);
}

// Leaves m_CurField[0] and m_FieldPos on the rule's last field, and DrawRow puts both back after
// calling it. The rule runs from the first rule field to the last, on the first one's line.
void CKivView::DrawRowRule(Dc& dc) {
    m_CurField[0] = m_Desc.RuleFirstField;
    CalcFieldPos();
    const FieldPos from = m_FieldPos;   // field 2 stands on the row's lower line
    m_CurField[0] = m_Desc.RuleLastField;
    CalcFieldPos();
    kiv::grid::DrawLineRule(dc, ScreenGeometry(), from, m_FieldPos, from.Line, m_Desc.Colors.RulePen);
}

void CKivView::DrawRow(Dc& dc, bool boxes, RowLook look, bool texts, bool rule) {
    // Each loop below moves m_CurField[0] and m_FieldPos across all fields, and grouped text
    // widens m_FieldPos, which the next field's CalcFieldPos replaces; the saved field and the
    // final CalcFieldPos put the current field's geometry back.
    const int saved = m_CurField[0];
    const bool selected = look == RowLook::Selected;
    const Color fill = selected ? m_Desc.Colors.SelectedFill : m_Desc.Colors.RowFill;
    if (boxes) {
        // The old pen and brush are kept and selected back, so the caller gets its own pen and
        // brush again.
        const Pen oldPen = dc.selectPen({PenStyle::Solid, 1, selected ? m_Desc.Colors.SelectedPen : m_Desc.Colors.CellPen});
        const Brush oldBrush = dc.selectBrush(Brush::solid(fill));
        for (int f = 1; f <= m_LastField; ++f) {
            m_CurField[0] = f;
            CalcFieldPos();
            if (m_FieldPos.Visible)
                DrawFieldBox(dc, f);
        }
        dc.selectPen(oldPen);
        dc.selectBrush(oldBrush);
    }
    if (texts) {
        const Color oldText = dc.setTextColor(m_Desc.Colors.RowText);
        const Color oldBack = dc.setBkColor(fill);
        for (int f = 1; f <= m_LastField; ++f) {
            m_CurField[0] = f;
            CalcFieldPos();
            if (m_FieldPos.Visible)
                DrawFieldText(dc, true);
        }
        dc.setTextColor(oldText);
        dc.setBkColor(oldBack);
    }
    if (rule)
        DrawRowRule(dc);
    m_CurField[0] = saved;
    CalcFieldPos();
}

// ---------------------------------------------------------------------------------------------
// The drawing routines

void CKivView::DrawCurFieldOwnDc(bool grouped) {
    std::unique_ptr<Dc> dc = getDc();
    if (!dc)
        return;
    // Draws one field in the plain row's colours with the grid font, outside a paint, with the
    // font held for the whole draw.
    kiv::grid::FontScope font(*dc, GridFont());
    dc->setTextColor(m_Desc.Colors.RowText);
    dc->setBkColor(m_Desc.Colors.RowFill);
    DrawFieldText(*dc, grouped);
}

// The selected look with boxes, texts and the row rule, in a device context of its own.
void CKivView::DrawGyouSelected() { DrawRowOwnDc(true, RowLook::Selected, true, true); }

void CKivView::DrawTitleFrames(Dc& dc) {
    // The whole client area is filled in the client colours first; then each visible caption box
    // is drawn over it in the caption fill, at positions from CalcTitleFieldPos.
    const Pen oldPen = dc.selectPen({PenStyle::Solid, 1, m_Desc.Colors.ClientPen});
    const Brush oldBrush = dc.selectBrush(Brush::solid(m_Desc.Colors.ClientFill));
    dc.rectangle(clientRect());
    dc.selectPen({PenStyle::Solid, 1, m_Desc.Colors.CellPen});
    dc.selectBrush(Brush::solid(m_Desc.Colors.CaptionFill));
    const int saved = m_CurField[0];
    for (int f = 1; f <= m_LastField; ++f) {
        m_CurField[0] = f;
        CalcTitleFieldPos();
        if (m_FieldPos.Visible)
            DrawFieldBox(dc, f);
    }
    m_CurField[0] = saved;
    dc.selectPen(oldPen);
    dc.selectBrush(oldBrush);
}

void CKivView::DrawTitleText(Dc& dc) {
    const Color oldText = dc.setTextColor(m_Desc.Colors.CaptionText);
    const Color oldBack = dc.setBkColor(m_Desc.Colors.CaptionFill);
    const int saved = m_CurField[0];
    for (int f = 1; f <= m_LastField; ++f) {
        m_CurField[0] = f;
        CalcTitleFieldPos();
        if (!m_FieldPos.Visible)
            continue;
        // Each caption is the slice of g_KivTitleText at the caption field's offset and width.
        const std::string_view caption = std::string_view(g_KivTitleText).substr(
            static_cast<std::size_t>(m_FieldPos.Offset), static_cast<std::size_t>(m_FieldPos.Width));
        dc.textOut(m_FieldPos.X0 * m_CharWidth, m_FieldPos.Line * m_LineHeight, caption);
    }
    m_CurField[0] = saved;
    dc.setTextColor(oldText);
    dc.setBkColor(oldBack);
}

// ---------------------------------------------------------------------------------------------
// The paint

void CKivView::OnDrawn() {
    // The horizontal thumb shows the pairs scrolled away, so that dragging it moves from there.
    setScrollPos(kiv::ui::SB_HORZ, m_HScrollPairs);
    setScrollPos(kiv::ui::SB_VERT, 0);
}

void CKivView::DrawTitle(Dc& dc) {
    DrawTitleFrames(dc);
    DrawTitleText(dc);
}

// ---------------------------------------------------------------------------------------------
// Digit grouping

void CKivView::GroupDigitsOf(const std::string& source, int width, bool adjustFieldPos) {
    const GroupedDigits g = GroupDigits(source);
    m_GroupIntDigits = g.IntDigits;
    m_GroupFracDigits = g.FracDigits;
    m_GroupPointSeen = g.PointSeen;
    // With Start blanks put in front, an Offset of Start picks the source back out unchanged at
    // its own width.
    if (width > GroupedDigits::MaxWidth) {
        // Wider than any grouped field: drawn as it is, from the same place in the buffer.
        m_GroupDigitsBuf = std::string(GroupedDigits::Start, ' ') + source;
        if (adjustFieldPos) {
            m_FieldPos.Offset = GroupedDigits::Start;
            m_FieldPos.Width = width;
        }
        return;
    }
    m_GroupDigitsBuf = g.Buffer;
    // Otherwise the field grows by Spare cells to the left and keeps its right edge: X0 20 and
    // Width 10 with Spare 3 become X0 17 and Width 13, still ending at 30.
    if (adjustFieldPos) {
        m_FieldPos.Offset = g.Offset();
        m_FieldPos.Width = width + g.Spare;
        m_FieldPos.X0 -= g.Spare;
    }
}

void CKivView::GroupDigitsField() {
    // The source is the field's own slice of the edit row, so grouping sees exactly what is typed
    // there.
    const int width = m_FieldPos.Width;
    GroupDigitsOf(m_EditGyou.substr(static_cast<std::size_t>(m_FieldPos.Offset), static_cast<std::size_t>(width)),
                  width, true);
}

void CKivView::GroupDigitsPrintBuf() {
    // The print number is fitted to the field: a negative width counts as 0, a longer buffer is
    // cut and a shorter one padded with blanks, so width 8 and "1234" give "1234" and four blanks.
    const auto width = static_cast<std::size_t>(std::max(0, m_FieldPos.Width));
    std::string source = m_PrintNumBuf.substr(0, std::min(width, m_PrintNumBuf.size()));
    source.resize(width, ' ');
    GroupDigitsOf(source, static_cast<int>(width), true);
}

void CKivView::GroupDigitsPrintBuf2() {
    // The same fitting as GroupDigitsPrintBuf, applied to the second print buffer.
    const auto width = static_cast<std::size_t>(std::max(0, m_FieldPos.Width));
    std::string source = m_PrintNumBuf2.substr(0, std::min(width, m_PrintNumBuf2.size()));
    source.resize(width, ' ');
    GroupDigitsOf(source, static_cast<int>(width), true);
}

void CKivView::GroupDigitsGoukei() {
    CKivDoc* d = GetDocument();
    if (!d)
        return;
    // The total is the last HyousiData entry; when it is empty the amount text is two blanks.
    const std::string& total = d->HyousiData()[CKivDoc::kHyousiDataCount - 1];
    if (total.empty()) {
        d->SetKingakuText("  ");
        return;
    }
    // The item calculation writes the total right-aligned in 12 characters; a longer text is no
    // total of ours and is shown as it is.
    const std::string_view trimmed = kiv::text::trimBlanks(total);
    constexpr std::size_t kTotalWidth = GroupedDigits::MaxWidth;
    if (trimmed.size() > kTotalWidth) {
        d->SetKingakuText(std::string(trimmed));
        return;
    }
    // A total that fits is right-aligned in MaxWidth cells, so seven digits get MaxWidth-7 blanks
    // in front. m_FieldPos is left alone, and the text kept is the grouped buffer's first MaxWidth
    // plus spare plus 2 characters.
    const std::string number = std::string(kTotalWidth - trimmed.size(), ' ') + std::string(trimmed);
    GroupDigitsOf(number, static_cast<int>(kTotalWidth), false);
    const int spare = GroupSpareCells(static_cast<int>(kTotalWidth));
    d->SetKingakuText(m_GroupDigitsBuf.substr(0, kTotalWidth + static_cast<std::size_t>(spare) + 2));
}

// ---------------------------------------------------------------------------------------------
// Status bar

void CKivView::UpdateStatusPanes() {
    CKivDoc* d = GetDocument();
    if (!d)
        return;
    // Only the composite style writes the file and rounding panes; a rounding value other than 1
    // to 3, or the other style, leaves those panes with the text they had.
    if (d->IsFukugouStyle()) {
        const std::string file = kiv::grid::FileNameOf(d->RoumuPath().string());
        kiv::grid::SetStatusPaneText(kiv::grid::kPaneRoumuFile, "複合単価労務費は " + file + " を使用");
        kiv::grid::SetStatusPaneText(kiv::grid::kPaneStyle, "複合単価で積算");
        switch (d->FukugouMarume()) {
        case 1:
            kiv::grid::SetStatusPaneText(kiv::grid::kPaneRounding, "複合単価を補償用に設定");
            break;
        case 2:
            kiv::grid::SetStatusPaneText(kiv::grid::kPaneRounding, "複合単価を切捨てに設定");
            break;
        case 3:
            kiv::grid::SetStatusPaneText(kiv::grid::kPaneRounding, "複合単価を四捨五入に設定");
            break;
        default:
            break;
        }
    } else {
        kiv::grid::SetStatusPaneText(kiv::grid::kPaneStyle, "労務費を計上して積算");
    }
    // For as long as the settings cannot serve, the bar says that nothing is computed.
    if (!d->SetteiUsable())
        kiv::grid::SetStatusPaneText(kiv::grid::kPaneStyle, kiv::grid::kSetteiUnusablePane);
}

// ---------------------------------------------------------------------------------------------
// 画面フォントサイズ指定

void CKivView::OnFontSize() {
    // The size changes only when the dialog returns one, but the window is redrawn either way. The
    // caret is rebuilt at the new character height only while the view has focus, and the tree is
    // rebuilt through the hook, which does nothing until the tree pane connects it.
    if (const std::optional<int> size = gridedit::AskFontSize(this, kDefaultFontSize))
        m_FontSize = *size;
    invalidate();
    updateWindow();
    if (hasFocus()) {
        createSolidCaret(kCaretWidth, m_CharHeight);
        CalcFieldPos();
        SetCaretToField();
        showCaret();
    }
    kiv::grid::RebuildKivTree(*this);
}

// ---------------------------------------------------------------------------------------------
// 印刷フォント指定

void CKivView::OnInsatuFont() {
    // The notice comes before the dialog; cancelling the dialog writes nothing, so the profile
    // keeps the face it had.
    kiv::ui::messageBox("フォント選択は固定幅（例ＭＳ明朝、ＭＳゴシック等）を選択してください。大きさは変更されません",
                        kiv::ui::MB_OK, kiv::ui::kAppName, this);
    // Only the face is kept: size, style and effects chosen in the dialog are not. A job already
    // prepared keeps the face it read; the next one reads this.
    if (const auto chosen = kiv::ui::fontDialog(kiv::ui::Font::systemFixed(), this))
        kiv::profile::Profile::user().writeString("Font_Section", "Font_File", chosen->face);
}
