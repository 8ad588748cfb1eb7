#pragma once
// What the user sees and what a save leaves, for the grids' property tests: every field a grid
// paints on its lines against the store's row of that line (the text drawn, not the grid's row
// buffer), and a saved file's records against the store's rows.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "estimate/GyouRecord.h"
#include "estimate/GyouStore.h"
#include "grid/FieldTable.h"
#include "grid/GridViewBase.h"
#include "platform/headless/Recorder.h"
#include "platform/text/Number.h"

namespace kiv::test::seen {

// A cell's text as the user reads it: blanks around and thousands separators left out.
inline std::string readableCell(std::string_view cell) {
    std::string out(text::trimBlanks(cell));
    std::erase(out, ',');
    return out;
}

// What the grid drew in `field` of screen row `screenRow` (its thousands-separator cells
// included), read from the recorder of its screen; the cell `charWidth` pixels wide and the
// line `lineHeight` high. Nothing when the field does not lie wholly inside the window: the
// recorder keeps what was drawn past the window's right edge, which a screen never shows.
inline std::optional<std::string> drawnCell(const ui::headless::Recorder& screen, const GridViewBase& g, int field,
                                            int screenRow, int charWidth, int lineHeight) {
    const FieldPos p = ::CalcFieldPos(*g.Desc().Table, field, screenRow, g.m_HScrollPairs).Pos;
    const int n = g.Desc().Table->CommaCells[static_cast<std::size_t>(field - 1)];
    if ((p.X0 + p.Width) * charWidth > g.clientRect().right)
        return std::nullopt;
    return screen.textAt((p.X0 - n) * charWidth, p.Line * lineHeight, p.Width + n, charWidth);
}

// The first painted field of the grid's visible lines that does not show `rows[top + line - 1]`
// (the lines after the last row show nothing); "" when every field does. The one cell a user
// may be typing into, field `caretField` of row `caretGyou` (0: none), is left out: every
// other cell of that row shows the row as stored. `shownAt(field, line)`: what the grid drew
// there, nothing where the window does not show it.
inline std::string paintedRowFault(const GridViewBase& g, const std::vector<std::string>& rows, int top, int caretGyou,
                                   int caretField,
                                   const std::function<std::optional<std::string>(int, int)>& shownAt) {
    const FieldTable& table = *g.Desc().Table;
    const int count = static_cast<int>(rows.size());
    for (int s = 1; s <= g.m_VisibleGyou; ++s) {
        const int gyou = top + s;
        std::string row;
        if (gyou <= count) {
            row = rows[static_cast<std::size_t>(gyou - 1)];
            GyouRecord::padLength(row);
        }
        for (int f = 1; f <= FieldTable::Size; ++f) {
            if (table.Width[static_cast<std::size_t>(f - 1)] == 0 || !IsFieldShown(table, f, g.m_HScrollPairs))
                continue;
            if (gyou == caretGyou && f == caretField)
                continue;
            const std::optional<std::string> drawn = shownAt(f, s);
            if (!drawn)
                continue;
            const std::string want = row.empty() ? std::string() : readableCell(GyouRecord::raw(row, f));
            const std::string got = readableCell(*drawn);
            if (got != want)
                return "field " + std::to_string(f) + " on screen row " + std::to_string(s) + " (row " +
                       std::to_string(gyou) + " of " + std::to_string(count) + ", cursor row " +
                       std::to_string(caretGyou) + ") shows [" + got + "], the store holds [" + want + "]";
        }
    }
    return {};
}

// The same for the window that edits the store: the rows of its group, from the store's rows
// scrolled away, the caret's cell left out.
inline std::string paintedRowFault(const GridViewBase& g, const ui::headless::Recorder& screen, int charWidth,
                                   int lineHeight) {
    const GyouStore& d = *g.Store();
    std::vector<std::string> rows;
    for (int k = 1; k <= d.GyouCount(); ++k)
        rows.push_back(d.WorkGyouAt(k));
    return paintedRowFault(g, rows, d.TopGyou(), d.CurGyou(), g.m_CurField[0], [&](int field, int line) {
        return drawnCell(screen, g, field, line, charWidth, lineHeight);
    });
}

// What a save left against the store's rows (`held`: each group's rows in order): every record
// keyed with its group and row, each group's rows 1..n in the file's order, as many as the group
// holds (a group of one blank row may be written or not); "" when it holds. `records`: every
// record of the file as stored, free ones included.
inline std::string savedRecordsFault(const std::vector<std::string>& records,
                                     const std::map<int, std::vector<std::string>>& held) {
    std::map<int, int> counted;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string& r = records[i];
        const int group = r.size() >= 8 ? GyouRecord::koumokuOf(r) : 0;
        const int gyou = r.size() >= 8 ? GyouRecord::toInt(r, GyouRecord::GyouNo) : 0;
        if (group < 1 || gyou < 1)
            return "record " + std::to_string(i + 1) + " of " + std::to_string(records.size()) +
                   " has no key: [" + r.substr(0, 24) + "]";
        if (gyou != ++counted[group])
            return "record " + std::to_string(i + 1) + " is row " + std::to_string(gyou) + " of group " +
                   std::to_string(group) + ", the group's row " + std::to_string(counted[group]) + " was due";
    }
    for (const auto& [group, rows] : held) {
        const int n = counted.count(group) ? counted[group] : 0;
        const bool oneBlank = rows.size() == 1 && rows[0].find_first_not_of(' ', 8) == std::string::npos;
        if (n != static_cast<int>(rows.size()) && !(oneBlank && n == 0))
            return "group " + std::to_string(group) + " holds " + std::to_string(rows.size()) + " rows, the file " +
                   std::to_string(n);
    }
    for (const auto& [group, n] : counted)
        if (!held.count(group))
            return "the file holds " + std::to_string(n) + " rows of group " + std::to_string(group) +
                   ", which the document does not hold";
    return {};
}

} // namespace kiv::test::seen
