#include "totals/TotalPairing.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string_view>

#include "estimate/GyouRecord.h"
#include "platform/text/Number.h"
#include "totals/TotalConvert.h"

namespace {

// Fields 35-36 (分類, ＮＯ): where a row taken whole from a master title carries its master key.
std::string_view masterKeyOf(const std::string& row) {
    using G = GyouRecord;
    const std::size_t at = static_cast<std::size_t>(G::layout(G::BunNo).Offset);
    const std::size_t width = static_cast<std::size_t>(G::layout(G::BunNo).Width + G::layout(G::BunGyouNo).Width);
    return std::string_view(row).substr(at, width);
}

// 品名 without its trailing blanks.
std::string_view nameOf(const std::string& row) {
    std::string_view name = GyouRecord::raw(row, GyouRecord::Hinmei);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return name;
}

bool isBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }


// What pairs a summary row with a page's heading, both taken whole from one master title by the
// conversion: the master key where the row carries one, else its 品名, blank or not. A key and a
// name never match each other, so a page made by hand and named as a converted page does not
// take that page's summary row. A summary row with a blank 品名 and no key pairs only when it
// carries the unit 式, as the conversion's row of a page whose category has no title does (a
// row typed on the summary page without a name follows nothing).
struct PairMark {
    bool byKey = false;
    std::string text;
    bool operator<(const PairMark& o) const { return byKey != o.byKey ? byKey < o.byKey : text < o.text; }
    bool operator==(const PairMark& o) const = default;
};

std::optional<PairMark> pairMarkOf(const std::string& row, bool summaryRow) {
    using G = GyouRecord;
    if (row.size() < static_cast<std::size_t>(G::Length))
        return std::nullopt;
    if (const std::string_view key = masterKeyOf(row); !isBlank(key))
        return PairMark{true, std::string(key)};
    const std::string_view name = nameOf(row);
    if (!name.empty() || !summaryRow || IsSummaryUnit(row))
        return PairMark{false, std::string(name)};
    return std::nullopt;
}

// The rows of the summary page that may follow a page: neither its own first row (分類集計) nor a
// total row.
bool pairsAtAll(const std::vector<std::string*>& summary, std::size_t i) {
    return i > 0 && summary[i]->size() >= static_cast<std::size_t>(GyouRecord::Length) && !IsTotalKeiGyou(*summary[i]);
}

using Sums = TotalPairing::Sums;

// A summary row's unit prices, 積算 and 実行 (blank: 0).
Sums pricesOf(const std::string& row) {
    return {GyouRecord::toDecimal(row, GyouRecord::Tanka1), GyouRecord::toDecimal(row, GyouRecord::Tanka2)};
}

// The unit-price bytes of a summary row: as it holds them, or as pairing with a page of `sums`
// writes them (a sum too wide for them: the sums as text, which no row holds). A row holds its
// page's sums only in these bytes: a 0 typed where the pairing leaves the field blank is the
// user's figure, which no pass may take for the page's.
std::string pricesHeld(const std::string& row) {
    return std::string(GyouRecord::raw(row, GyouRecord::Tanka1)) + std::string(GyouRecord::raw(row, GyouRecord::Tanka2));
}
std::string pricesWritten(const Sums& sums) {
    std::string row = GyouRecord::blankRow();
    if (PutTotalWhole(row, GyouRecord::Tanka1, sums[0]) && PutTotalWhole(row, GyouRecord::Tanka2, sums[1]))
        return pricesHeld(row);
    return "too wide " + kiv::text::cformat("%.1f", sums[0]) + " " + kiv::text::cformat("%.1f", sums[1]);
}

// A heading's mark as text, "" for a heading that names no row (a total row).
std::string headMarkText(const std::string& head) {
    if (IsTotalKeiGyou(head))
        return std::string();
    const std::optional<PairMark> mark = pairMarkOf(head, false);
    return mark ? (mark->byKey ? "k:" : "n:") + mark->text : std::string();
}

// A paired summary row `row` shows the title of its page's heading `head` as the conversion writes
// it (a page headed by a total row names no summary row and leaves it): 品名, 規格 and the master
// key, and a page without a title is found again by a blank row of the unit 式. True when the row
// changed.
bool showPageTitle(std::string& row, const std::string& head) {
    using G = GyouRecord;
    if (head.size() < static_cast<std::size_t>(G::Length) || IsTotalKeiGyou(head))
        return false;
    bool changed = false;
    for (int f : {G::Hinmei, G::Kikaku, G::BunNo, G::BunGyouNo}) {
        const auto& l = G::layout(f);
        const auto at = static_cast<std::size_t>(l.Offset), width = static_cast<std::size_t>(l.Width);
        if (row.compare(at, width, head, at, width) != 0) {
            row.replace(at, width, head, at, width);
            changed = true;
        }
    }
    if (!pairMarkOf(row, true)) {
        PutSummaryUnit(row);
        changed = true;
    }
    return changed;
}

// The reading rule over what is left: the summary rows `rows` (indices, in row order) with the
// pages `free` (in page order). A row takes the first page of its mark and 規格 whose sums it
// holds, then the first of its mark whose sums it holds, then the first page headed by a total
// row whose sums it holds; with `stale`, each row still left that carries a master key, or is
// of the unit 式, takes the next page of its mark left, in order (a file whose figures were never brought up to date).
void pairBySums(const std::vector<std::string*>& summary, const std::vector<std::size_t>& rows,
                const std::map<int, std::vector<std::string*>>& pages, const std::vector<int>& free,
                const std::map<int, Sums>& sums, bool stale, std::vector<int>& pageOf) {
    using G = GyouRecord;
    std::set<int> taken;
    auto headOf = [&](int k) -> const std::string& { return *pages.at(k).front(); };
    // Every row left is held against every page left, and a large document has hundreds of both
    // (each print and save pairs them): each heading is looked at once, and a row meets only the
    // pages whose sums it holds, kept in the order of `free`.
    struct Head {
        bool total = false;
        std::optional<PairMark> mark;
    };
    std::map<int, Head> heads;
    std::map<Sums, std::vector<int>> bySums;
    for (int k : free) {
        const std::string& head = headOf(k);
        const auto s = sums.find(k);
        if (head.size() < static_cast<std::size_t>(G::Length) || s == sums.end())
            continue;
        const bool total = IsTotalKeiGyou(head);
        heads[k] = {total, total ? std::nullopt : pairMarkOf(head, false)};
        bySums[s->second].push_back(k);
    }
    auto sameKikaku = [&](std::size_t i, int k) { return G::raw(*summary[i], G::Kikaku) == G::raw(headOf(k), G::Kikaku); };
    auto take = [&](auto fits) {
        for (std::size_t i : rows) {
            if (pageOf[i] != 0)
                continue;
            const std::optional<PairMark> mark = pairMarkOf(*summary[i], true);
            if (!mark)
                continue;
            const auto holding = bySums.find(pricesOf(*summary[i]));
            if (holding == bySums.end() || pricesHeld(*summary[i]) != pricesWritten(holding->first))
                continue;
            for (int k : holding->second)
                if (!taken.count(k) && fits(i, k, *mark)) {
                    pageOf[i] = k;
                    taken.insert(k);
                    break;
                }
        }
    };
    auto ofMark = [&](int k, const PairMark& mark) { return !heads[k].total && heads[k].mark == mark; };
    take([&](std::size_t i, int k, const PairMark& mark) { return ofMark(k, mark) && sameKikaku(i, k); });
    take([&](std::size_t, int k, const PairMark& mark) { return ofMark(k, mark); });
    take([&](std::size_t, int k, const PairMark&) { return heads[k].total; });
    if (!stale)
        return;
    std::map<PairMark, std::vector<int>> pagesOf;
    for (int k : free)
        if (!taken.count(k) && !IsTotalKeiGyou(headOf(k)))
            if (const std::optional<PairMark> mark = pairMarkOf(headOf(k), false))
                pagesOf[*mark].push_back(k);
    std::map<PairMark, std::size_t> seen;
    for (std::size_t i : rows) {
        if (pageOf[i] != 0)
            continue;
        // A master key names one master title, whatever unit the row was given; without a key
        // only a row of the unit 式 is taken for the conversion's.
        const std::optional<PairMark> mark = pairMarkOf(*summary[i], true);
        if (!mark || (!mark->byKey && !IsSummaryUnit(*summary[i])))
            continue;
        const std::size_t n = seen[*mark]++;
        if (const auto it = pagesOf.find(*mark); it != pagesOf.end() && n < it->second.size())
            pageOf[i] = it->second[n];
    }
}


// --- The marks in the spare tail of a row (field 106). A page's first row: "KIVPAIR P" and the
// page's key; a summary row: "KIVPAIR S" and its page's key, or "----" for none. Only a text that
// begins so is ours: anything else there is left as it is and read as no mark.
constexpr std::string_view kMarkTag = "KIVPAIR ";
constexpr std::string_view kNoPage = "----";

std::string_view markOf(const std::string& row) {
    const std::string_view tail = GyouRecord::text(row, GyouRecord::Spare106);
    return tail.substr(0, kMarkTag.size()) == kMarkTag ? tail.substr(kMarkTag.size()) : std::string_view();
}

// The key a mark of kind `kind` ('P' or 'S') holds: 0 for "none", -1 for no such mark.
int keyOf(const std::string& row, char kind) {
    const std::string_view mark = markOf(row);
    if (mark.size() != 5 || mark[0] != kind)
        return -1;
    const std::string_view key = mark.substr(1);
    if (kind == 'S' && key == kNoPage)
        return 0;
    if (!std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    const int k = kiv::text::parseInt(key);
    return k > 0 ? k : -1;
}

void putMark(std::string& row, char kind, int key) {
    GyouRecord::padLength(row);
    std::string mark(kMarkTag);
    mark += kind;
    char key4[16];
    std::snprintf(key4, sizeof key4, "%04d", key);
    mark += key > 0 ? std::string(key4) : std::string(kNoPage);
    GyouRecord::blank(row, GyouRecord::Spare106);
    GyouRecord::putText(row, GyouRecord::Spare106, mark);
}

void clearMark(std::string& row) {
    if (!markOf(row).empty())
        GyouRecord::blank(row, GyouRecord::Spare106);
}

} // namespace

std::string TotalPairing::HeadMarkText(const std::string& head) { return headMarkText(head); }

bool TotalPairing::ShowPageTitle(std::string& row, const std::string& head) { return showPageTitle(row, head); }

std::vector<int> TotalPairing::ReadPairs(const Pages& pages, const std::map<int, Sums>& sums) {
    const auto summary = pages.find(1);
    if (summary == pages.end())
        return {};
    const std::vector<std::string*>& rows = summary->second;
    // Each page's key: the first mark of a page among its rows (another program may have put a
    // row above the heading); a key that two pages carry fits neither.
    std::map<int, std::vector<int>> pagesOfKey;
    for (const auto& [k, page] : pages) {
        if (k == 1)
            continue;
        for (const std::string* row : page)
            if (const int key = keyOf(*row, 'P'); key > 0) {
                pagesOfKey[key].push_back(k);
                break;
            }
    }
    std::map<int, int> rowsOfKey;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (pairsAtAll(rows, i))
            if (const int key = keyOf(*rows[i], 'S'); key > 0)
                ++rowsOfKey[key];
    std::vector<int> pageOf(rows.size(), 0);
    std::set<int> taken;
    std::vector<std::size_t> left;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!pairsAtAll(rows, i))
            continue;
        const int key = keyOf(*rows[i], 'S');
        if (key == 0)
            continue;   // the file says: no page
        const auto page = key > 0 ? pagesOfKey.find(key) : pagesOfKey.end();
        if (page != pagesOfKey.end() && page->second.size() == 1 && rowsOfKey[key] == 1) {
            pageOf[i] = page->second.front();
            taken.insert(pageOf[i]);
        } else {
            left.push_back(i);
        }
    }
    std::vector<int> free;
    for (const auto& [k, page] : pages)
        if (k != 1 && !page.empty() && !taken.count(k))
            free.push_back(k);
    if (!left.empty() && !free.empty())
        pairBySums(rows, left, pages, free, sums, true, pageOf);
    return pageOf;
}

void TotalPairing::ClearMarks(const Pages& pages) {
    for (const auto& [k, page] : pages)
        for (std::string* row : page)
            clearMark(*row);
}

void TotalPairing::WriteMarks(const Pages& pages, const std::vector<int>& pageOf) {
    ClearMarks(pages);
    for (const auto& [k, page] : pages) {
        if (k != 1 && !page.empty())
            putMark(*page.front(), 'P', k);
    }
    const auto summary = pages.find(1);
    if (summary == pages.end())
        return;
    const std::vector<std::string*>& rows = summary->second;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (pairsAtAll(rows, i))
            putMark(*rows[i], 'S', i < pageOf.size() ? pageOf[i] : 0);
}

std::vector<int> TotalPairing::Held(const Pages& pages, const PageIds& ids,
                                    const std::function<int(RowId)>& pageOfGone) const {
    const auto summary = pages.find(1);
    const auto summaryIds = ids.find(1);
    if (summary == pages.end() || summaryIds == ids.end() || summaryIds->second.size() != summary->second.size())
        return std::vector<int>(summary == pages.end() ? 0 : summary->second.size(), 0);
    const std::vector<std::string*>& rows = summary->second;
    const std::vector<RowId>& rowIds = summaryIds->second;
    std::unordered_map<RowId, int> pageOfRow;
    for (const auto& [k, pageIds] : ids)
        if (k != 1)
            for (RowId id : pageIds)
                pageOfRow[id] = k;
    std::vector<int> pageOf(rows.size(), 0);
    std::set<int> taken;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!pairsAtAll(rows, i))
            continue;
        const auto held = m_SummaryPage.find(rowIds[i]);
        if (held == m_SummaryPage.end())
            continue;
        int k = 0;
        if (const auto at = pageOfRow.find(held->second); at != pageOfRow.end())
            k = at->second;
        else
            k = pageOfGone(held->second);
        if (k > 1 && pages.count(k) && !pages.at(k).empty() && taken.insert(k).second)
            pageOf[i] = k;
    }
    return pageOf;
}

void TotalPairing::Take(const PageIds& ids, const std::vector<int>& pageOf) {
    m_SummaryPage.clear();
    const auto summaryIds = ids.find(1);
    if (summaryIds == ids.end() || summaryIds->second.size() != pageOf.size())
        return;
    for (std::size_t i = 0; i < pageOf.size(); ++i)
        if (pageOf[i] != 0)
            if (const auto pageIds = ids.find(pageOf[i]); pageIds != ids.end() && !pageIds->second.empty())
                m_SummaryPage[summaryIds->second[i]] = pageIds->second.front();
}
