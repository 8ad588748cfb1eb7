/*
 * Defines the shared estimate and master row clipboards and the rules for filling them, for
 * whether a paste reaches a view, and for dropping CSV rows when their view goes away.
 */
#include "grid/RowClipboard.h"

#include <algorithm>

RowClipboard g_RowClipboard;
RowClipboard g_MstRowClipboard;

void RowClipboard::Fill(RowClipKind kind, const std::vector<std::string>& rows, const kiv::ui::View* csvView,
                        bool tankaBikou2) {
    // Every entry is cleared, not only the old Count, so no row from an earlier fill stays past
    // the new Count.
    for (auto& r : Rows)
        r.clear();
    Count = std::min(static_cast<int>(rows.size()), kRows);
    std::copy_n(rows.begin(), Count, Rows.begin());
    Kind = kind;
    Armed = false;
    // The view and the remark choice are kept only for the kind they belong to; any other kind
    // stores null or false.
    CsvView = kind == RowClipKind::Csv ? csvView : nullptr;
    TankaBikou2 = kind == RowClipKind::TankaCopy && tankaBikou2;
    UndoSerial = 0;
    MovedFrom = nullptr;
    MovedIds.clear();
}

bool RowClipboard::PastesIn(const kiv::ui::View& view) const {
    if (!Armed || Kind == RowClipKind::None)
        return false;
    // Non-CSV rows paste into any view of their clipboard, and CSV rows only into the view that
    // read them.
    return Kind != RowClipKind::Csv || CsvView == &view;
}

void RowClipboard::ForgetView(const kiv::ui::View& view) {
    // Rows of any other kind stay armed.
    if (Kind == RowClipKind::Csv && CsvView == &view) {
        Armed = false;
        CsvView = nullptr;
    }
}
