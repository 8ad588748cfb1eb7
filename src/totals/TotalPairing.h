#pragma once
// TotalPairing: which page each row of the totals' summary page stands for.
//
// In the session a summary row follows its page by the identities of their rows, through every
// edit and page command, until the user deletes the row or the page; a row that follows no page
// (deleted from its page by F4, or typed by hand) never takes one up again, whatever the pages
// look like.
//
// In the file every summary row says which page it stands for, in the spare tail of its row
// (field 106), which nothing of the totals reads, shows, prints or exports for a summary row or a
// page's row, and which no layout conversion looks at: each page's first row carries the page's
// key (its number when saved) and each summary row the key of its page, or that it stands for
// none. A file read back pairs by those marks alone. A file without them (made by the original
// program or by an earlier version), and a row whose mark no longer fits (its page gone, two rows
// or pages of one key), are paired once, when read, by the reading rule: what the conversion
// copied into both from one master title, with the page's sums.
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "estimate/GyouStore.h"
#include "platform/text/Decimal.h"

class TotalPairing {
public:
    using RowId = GyouStore::RowId;
    // Rows by page; page 1 is the summary page.
    using Pages = std::map<int, std::vector<std::string*>>;
    // The identities of the rows of Pages, alike.
    using PageIds = std::map<int, std::vector<RowId>>;
    using Sums = std::array<kiv::text::Decimal, 2>;   // 積算 and 実行

    // --- The file
    // The page each summary row stands for (0: none) as the file says it: by the marks, and by
    // the reading rule for the rows without a fitting mark, with the pages no fitting mark takes.
    // `sums`: every page's item sums.
    // The reading rule: one to one and in row order, a row takes the first
    // page of its mark (the master key in fields 35-36, else its 品名; a blank 品名 too for a row
    // of the unit 式, as the conversion's row of a page whose category has no title) whose item
    // sums are its unit prices; a row left takes the first page headed by a total row (小計 or
    // 計, a heading that names no row) whose sums are its unit prices; then, for a file whose
    // figures are stale, each row still left that carries a master key, or is of the unit 式,
    // takes the next page of its mark left in page order. The summary page's own first row and
    // its total rows pair with nothing.
    static std::vector<int> ReadPairs(const Pages& pages, const std::map<int, Sums>& sums);
    // The marks of `pageOf` (the page of each summary row, 0: none) written into the rows of
    // `pages` as they go into the file; a mark of ours left in any other row is blanked.
    static void WriteMarks(const Pages& pages, const std::vector<int>& pageOf);
    // Every mark of ours blanked in the rows of `pages` (the rest of the field left as it is).
    static void ClearMarks(const Pages& pages);

    // --- The session
    void Clear() { m_SummaryPage.clear(); }
    // The pairs held: each summary row follows the page that holds its page's row, or the row
    // that took that row's place when it was deleted (`pageOfGone`: that row's page, 0 for none).
    // A row whose page is gone follows none.
    std::vector<int> Held(const Pages& pages, const PageIds& ids, const std::function<int(RowId)>& pageOfGone) const;
    // `pageOf` (alike) becomes the pairs held.
    void Take(const PageIds& ids, const std::vector<int>& pageOf);
    // Summary row `summaryRow` follows the page of row `pageRow` from now on.
    void Follow(RowId summaryRow, RowId pageRow) { m_SummaryPage[summaryRow] = pageRow; }

    // --- Titles
    // A heading's mark as text, "" for a heading that names no row (a total row).
    static std::string HeadMarkText(const std::string& head);
    // A paired summary row `row` shows the title of its page's heading `head` as the conversion
    // writes it (a page headed by a total row names no summary row and leaves it): 品名, 規格 and
    // the master key, and a row without a title is a blank row of the unit 式. True when the row
    // changed.
    static bool ShowPageTitle(std::string& row, const std::string& head);

private:
    // Summary row -> a row of the page it follows (the page's first row when last seen).
    std::unordered_map<RowId, RowId> m_SummaryPage;
};
