// The property test's own identities of a document's rows: a tag per row of each group, given
// when the oracle first sees the row and followed from one look to the next by what the rows
// hold, never by the identities the program's row store gives them. So an oracle that holds
// something by these tags (the totals' pairs of summary rows and pages) checks the store's
// bookkeeping instead of following it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace kiv::test {

class OracleRowTags {
public:
    using Tag = long;
    static constexpr std::size_t kNoAnchor = static_cast<std::size_t>(-1);

    void clear() {
        tags_.clear();
        seen_.clear();
    }
    // The tags of `group` as last followed, in row order.
    std::vector<Tag> of(int group) const {
        const auto it = tags_.find(group);
        return it == tags_.end() ? std::vector<Tag>() : it->second;
    }
    // Group `k` made before the others (they move up by one); it has no rows yet.
    void insertGroup(int k) { shiftGroups(k, +1); }
    // Group `k` gone with its rows (the later ones move down by one).
    void eraseGroup(int k) {
        tags_.erase(k);
        seen_.erase(k);
        shiftGroups(k + 1, -1);
    }
    // Row `i` (0-based) of `group` gone, as an action the oracle predicts removes it.
    void eraseRow(int group, std::size_t i) {
        auto& t = tags_[group];
        auto& s = seen_[group];
        if (i < t.size()) {
            t.erase(t.begin() + static_cast<std::ptrdiff_t>(i));
            s.erase(s.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // What a row holds, as the tags follow it: `marks` what tells it apart from other rows (what
    // no recalculation rewrites), `all` everything it holds.
    struct Row {
        std::string marks, all;
        std::vector<std::string> fields;   // its fields' texts, blank ones empty
    };
    // Row `i` (0-based) of `group` as last seen, and the same row taken as holding `row` from
    // here on: what the oracle knows the program writes into it by itself (a summary row
    // retitled from its page), so that the next look follows the row through that change.
    const Row* seen(int group, std::size_t i) const {
        const auto it = seen_.find(group);
        return it != seen_.end() && i < it->second.size() ? &it->second[i] : nullptr;
    }
    void restate(int group, std::size_t i, Row row) {
        auto& s = seen_[group];
        if (i < s.size())
            s[i] = std::move(row);
    }
    // The tags of `group`, whose rows hold `now` in row order. A row keeps its tag where it still
    // holds its marks, in the same order (of the ways to match them, the one that keeps the most
    // rows, and among those the most rows that hold all they held); between two kept rows a row
    // changed in place keeps its tag, taken as the row gone there that shares the most filled
    // fields with it (in order; one that shares none is a new row with a new tag).
    // `anchor`: the row (0-based) where the action stood; rows from it on are matched from the
    // end first, so that of two rows that hold the same the one at the action is the one
    // inserted or deleted. `newAtAnchor`: a row is known to have been inserted at the anchor, so
    // of two rows from there on that could each be the row kept (changed alike), the first is
    // the new one.
    const std::vector<Tag>& follow(int group, const std::vector<Row>& now, std::size_t anchor = kNoAnchor,
                                   bool newAtAnchor = false) {
        std::vector<Tag>& tags = tags_[group];
        std::vector<Row>& was = seen_[group];
        const std::size_t n = was.size(), m = now.size();
        auto same = [](const Row& x, const Row& y) { return x.all == y.all && x.marks == y.marks; };
        std::size_t head = 0;
        while (head < n && head < m && head < anchor && same(was[head], now[head]))
            ++head;
        std::size_t tail = 0;
        while (tail < n - head && tail < m - head && same(was[n - 1 - tail], now[m - 1 - tail]))
            ++tail;
        const std::size_t a = n - head - tail, b = m - head - tail;
        auto worth = [&](std::size_t i, std::size_t j) -> long {
            const Row& x = was[head + i];
            const Row& y = now[head + j];
            return x.marks != y.marks ? 0 : x.all == y.all ? kKept + 1 : kKept;
        };
        std::vector<std::vector<long>> best(a + 1, std::vector<long>(b + 1, 0));
        for (std::size_t i = a; i-- > 0;)
            for (std::size_t j = b; j-- > 0;) {
                const long w = worth(i, j);
                best[i][j] = std::max({best[i + 1][j], best[i][j + 1], w ? w + best[i + 1][j + 1] : 0});
            }
        std::vector<Tag> out(tags.begin(), tags.begin() + static_cast<std::ptrdiff_t>(head));
        std::size_t i = 0, j = 0;
        std::size_t goneFrom = 0, newFrom = 0;
        auto settle = [&]() {
            const std::size_t gone = i - goneFrom, made = j - newFrom;
            auto shared = [&](std::size_t x, std::size_t y) {
                const Row& r = was[head + goneFrom + x];
                const Row& q = now[head + newFrom + y];
                long common = 0;
                for (std::size_t f = 0; f < r.fields.size() && f < q.fields.size(); ++f)
                    common += !r.fields[f].empty() && r.fields[f] == q.fields[f];
                return common;
            };
            // The pairs in order that share the most filled fields.
            std::vector<std::vector<long>> most(gone + 1, std::vector<long>(made + 1, 0));
            for (std::size_t x = gone; x-- > 0;)
                for (std::size_t y = made; y-- > 0;) {
                    const long c = shared(x, y);
                    most[x][y] = std::max({most[x + 1][y], most[x][y + 1], c ? c + most[x + 1][y + 1] : 0});
                }
            std::size_t x = 0, y = 0;
            while (y < made) {
                const long c = x < gone ? shared(x, y) : 0;
                if (c && most[x][y] == c + most[x + 1][y + 1]) {
                    out.push_back(tags[head + goneFrom + x]);
                    ++x;
                    ++y;
                } else if (x == gone || most[x][y + 1] >= most[x + 1][y]) {
                    out.push_back(next_++);
                    ++y;
                } else {
                    ++x;
                }
            }
        };
        while (i < a || j < b) {
            const long w = i < a && j < b ? worth(i, j) : 0;
            const bool skipAsNew = newAtAnchor && anchor != kNoAnchor && head + j >= anchor && j < b &&
                                   best[i][j + 1] == best[i][j];
            if (w && best[i][j] == w + best[i + 1][j + 1] && !skipAsNew) {
                settle();
                out.push_back(tags[head + i]);
                ++i;
                ++j;
                goneFrom = i;
                newFrom = j;
            } else if (j < b && (i == a || best[i][j + 1] >= best[i + 1][j])) {
                ++j;
            } else {
                ++i;
            }
        }
        settle();
        out.insert(out.end(), tags.end() - static_cast<std::ptrdiff_t>(tail), tags.end());
        tags = std::move(out);
        was = now;
        return tags;
    }

private:
    void shiftGroups(int from, int by) {
        std::map<int, std::vector<Tag>> tags;
        std::map<int, std::vector<Row>> seen;
        for (auto& [g, t] : tags_)
            tags[g >= from ? g + by : g] = std::move(t);
        for (auto& [g, s] : seen_)
            seen[g >= from ? g + by : g] = std::move(s);
        tags_ = std::move(tags);
        seen_ = std::move(seen);
    }

    std::map<int, std::vector<Tag>> tags_;
    std::map<int, std::vector<Row>> seen_;
    // A row kept counts for more than all rows that also hold all they held.
    static constexpr long kKept = 100000;
    Tag next_ = 1;
};

} // namespace kiv::test
