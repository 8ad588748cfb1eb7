#pragma once
// The labour-price list of a document, and the editing the labour dialog does on its working copy.
// Labour lines of a row name their price by registration number n: the n-th line of the list,
// counted from 1, whatever its own NO text says. Registration numbers have two digits, so the
// editor lets the list grow to 99 lines; a file may give up to 100.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "estimate/RoumuRecord.h"

// What an editing step did: whether the list changed, which line is selected afterwards, and a
// message (UTF-8) for the caller to show when the step was refused.
struct RoumuEdit {
    bool changed = false;
    std::optional<std::size_t> selection;
    std::string message;
};

class RoumuList {
public:
    static constexpr std::size_t MaxLines = 100;
    static constexpr std::size_t MaxRegistered = 99;

    RoumuList() = default;
    // The first MaxLines lines; the caller checks the count beforehand when it must report a cut.
    explicit RoumuList(std::vector<RoumuRecord> lines);

    std::size_t count() const { return m_Lines.size(); }
    bool empty() const { return m_Lines.empty(); }
    const std::vector<RoumuRecord>& lines() const { return m_Lines; }
    // Line n (1-based) of registration number n, for its trade and texts; null when the list
    // cannot serve (notServing) or has no such line (0 names no labour line).
    const RoumuRecord* byNumber(int n) const;
    // The labour price of registration number n: that line when it holds a labour unit price 1.
    // Null is "no price", one case whatever the reason: the list cannot serve, lacks the line, or
    // the line is there without a price (as every trade of the starter list is). Every pricing
    // looks its labour up here, and a row that meets no price keeps the figures it holds.
    const RoumuRecord* priced(int n) const;
    // The lines without a price the user has been told of, with the pass that told it (0: a row
    // committed alone): a document names such rows once, and again only for another line.
    std::map<int, std::uint64_t>& noPriceSaid() const { return m_NoPriceSaid; }

    // A list read from a file that turned out cut short (a row names a line past its end) gives
    // no price at all until lines are registered or another file is chosen: its lines may be
    // shifted or partial, and a price taken from it could be another trade's.
    void setNotServing(bool notServing) { m_NotServing = notServing; }
    // Whether the list gives prices: read, not cut short, and holding a line.
    bool serves() const { return !m_NotServing && !m_Lines.empty(); }

    // 訂正: the selected line is replaced; without a selection nothing changes. No line stays
    // selected.
    RoumuEdit correct(std::optional<std::size_t> selected, const RoumuRecord& line);
    // 追加: appended at the end; no line stays selected. Refused when the list already holds
    // MaxRegistered lines.
    RoumuEdit add(const RoumuRecord& line);
    // 追加 into a list that cannot serve (emptied, cut short), whose way back is registering the
    // lines the rows name: registration number n is line n, so a line whose NO lies past the end
    // goes to that line, blank lines filling the gap. A NO that names a line the list holds is
    // refused with the reason (訂正 changes that line); a line without NO is appended.
    RoumuEdit addAtItsNumber(const RoumuRecord& line);
    // 挿入: inserted before the selected line (at the end when none is) and selected when there
    // was a selection. Refused when the list already holds MaxRegistered lines.
    RoumuEdit insert(std::optional<std::size_t> selected, const RoumuRecord& line);
    // 削除: the selected line is removed; no line stays selected.
    RoumuEdit remove(std::optional<std::size_t> selected);

    // Lists are equal by their lines and whether they serve; what was said of them is no part.
    bool operator==(const RoumuList& o) const { return m_Lines == o.m_Lines && m_NotServing == o.m_NotServing; }

private:
    bool isLine(std::optional<std::size_t> index) const { return index && *index < m_Lines.size(); }
    RoumuEdit refuseWhenFull() const;

    std::vector<RoumuRecord> m_Lines;
    bool m_NotServing = false;
    mutable std::map<int, std::uint64_t> m_NoPriceSaid;
};

// The first registration number among the labour lines of the estimate or master row `row`
// that `list` lacks or cannot serve (0: it gives every line the row names).
int unpricedRoumuNo(const RoumuList& list, std::string_view row);
// The first registration number among the row's labour lines that has no price
// (RoumuList::priced; 0: every line it names has its price). Such a row keeps its figures.
int noPriceRoumuNo(const RoumuList& list, std::string_view row);
// unpricedRoumuNo over every row a document holds (its pool), the first found: a list that lacks
// a line the rows name was cut short.
class GyouStore;
int unpricedRoumuNo(const RoumuList& list, const GyouStore& rows);
// noPriceRoumuNo over every row a document holds, the first found: rows kept for want of a price.
int noPriceRoumuNo(const RoumuList& list, const GyouStore& rows);

// The registration number the labour dialog hands back: the selected line's position (index + 1)
// when a line is selected, otherwise the NO the user typed, read as a number (0 names none).
int roumuRegistrationNumber(std::optional<std::size_t> selected, std::string_view typedNo);

// The message an editing step shows when the list is full.
std::string roumuListFullMessage();
