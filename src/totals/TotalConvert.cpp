#include "totals/TotalConvert.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "estimate/GyouRecord.h"
#include "platform/text/Cp932.h"
#include "platform/text/Number.h"

namespace {

using kiv::text::Decimal;
using R = GyouRecord;

// A text that cannot be converted becomes an empty string instead of failing.
std::string cp932(const char* utf8) { return kiv::text::utf8ToCp932(utf8).value_or(std::string()); }

// Each label is converted once, on first use, and reused afterwards.
const std::string& noCategoryText() { static const std::string s = cp932("分類ＮＯなし"); return s; }
const std::string& syoukeiText() { static const std::string s = cp932("　小計"); return s; }
const std::string& summaryText() { static const std::string s = cp932("分類集計"); return s; }
const std::string& keiText() { static const std::string s = cp932("　計"); return s; }
const std::string& sikiText() { static const std::string s = cp932("式"); return s; }

// Writes a right-aligned 1 over the whole field: for a width of 8, seven blanks and "1".
void putWhole1(std::string& row, int field) {
    const R::Layout& l = R::layout(field);
    row.replace(static_cast<std::size_t>(l.Offset), static_cast<std::size_t>(l.Width),
                std::string(static_cast<std::size_t>(l.Width) - 1, ' ') + "1");
}

// Overwrites only as many bytes as `bytes` holds, from the field's start; the rest of the field
// keeps its old bytes, so callers start from a blank field.
void putBytes(std::string& row, int field, const std::string& bytes) {
    const R::Layout& l = R::layout(field);
    row.replace(static_cast<std::size_t>(l.Offset), bytes.size(), bytes);
}

// Bytes 0-3 of a row read as a number: the category (estimate: item) of the row.
int keyOf(const std::string& row) { return R::toInt(row, R::KoumokuNo); }

// The settings reference must outlive the converter; messages gather across the whole conversion
// and are returned once.
struct Converter {
    const SetteiValues& s;
    std::vector<std::string> messages;

    // A lump-sum row is one whose BunNo matches any of these codes: it merges by name alone and is
    // carried as quantity 1 with the amount as its unit price.
    bool isLump(int bun) const {
        static constexpr EnzanCode kLump[] = {
            EnzanCode::Keihi1, EnzanCode::Keihi2, EnzanCode::Keihi3, EnzanCode::Unpanhi,
            EnzanCode::Syouhizei, EnzanCode::Tugite, EnzanCode::Setugouzai, EnzanCode::Sijizai,
            EnzanCode::Fuzokuhin1, EnzanCode::Fuzokuhin2, EnzanCode::Sleeve, EnzanCode::Zatuzai};
        return std::any_of(std::begin(kLump), std::end(kLump), [&](EnzanCode k) { return s.matches(k, bun); });
    }
    // Heading and total codes: rows with them are left out of every page, since the pages get
    // their own heading and 小計.
    bool isSkipped(int bun) const {
        static constexpr EnzanCode kSkip[] = {
            EnzanCode::Daikoumoku, EnzanCode::Tyuukoumoku, EnzanCode::Syoukoumoku, EnzanCode::Saimoku,
            EnzanCode::HyousiKei, EnzanCode::Tyuukei, EnzanCode::Syoukei, EnzanCode::Saikei,
            EnzanCode::KoumokunaiKei};
        return std::any_of(std::begin(kSkip), std::end(kSkip), [&](EnzanCode k) { return s.matches(k, bun); });
    }
    // The writer has already blanked the field; the message names the row by its 品名, converted to
    // UTF-8.
    void tooWide(const std::string& row, const Decimal& value) {
        const std::string name = kiv::text::toUtf8(R::text(row, R::Hinmei));
        messages.push_back("数値が桁数を超えたので空白にしました。品名「" + name + "」 値 " + value.toString());
    }
    void whole(std::string& row, int field, const Decimal& v) {
        if (!PutTotalWhole(row, field, v))
            tooWide(row, v);
    }
    void quantity(std::string& row, int field, const Decimal& v) {
        if (!PutTotalQuantity(row, field, v))
            tooWide(row, v);
    }
};

} // namespace

// Example: 1234.56 prints as "1234.6" and keeps "1234"; 1234.96 prints as "1235.0" and keeps
// "1235". The field is blanked first, so a refused value leaves it blank.
bool PutTotalWhole(std::string& row, int field, const Decimal& value) {
    const int width = R::layout(field).Width;
    R::blank(row, field);
    if (value.isZero())
        return true;
    // Rounded at one decimal, then the decimal dropped: the integer digits of "%.1f".
    std::string text = kiv::text::cformat("%.1f", value);
    // "%.1f" always ends in a point and one digit, so dropping two characters leaves the integer
    // part.
    text.resize(text.size() - 2);
    if (static_cast<int>(text.size()) > width)
        return false;
    R::putNumber(row, field, text);
    return true;
}

// The length check comes first, so a short row reads as not 式 instead of being read past its end.
bool IsSummaryUnit(const std::string& row) {
    return row.size() >= static_cast<std::size_t>(R::layout(R::Tanni).Offset + R::layout(R::Tanni).Width) &&
           kiv::text::trimRightBlanks(R::raw(row, R::Tanni)) == sikiText();
}

void PutSummaryUnit(std::string& row) {
    R::blank(row, R::Tanni);
    putBytes(row, R::Tanni, sikiText());
}

void PutSummaryRowForm(std::string& row) {
    putWhole1(row, R::SekisanSuu1);
    putWhole1(row, R::SekisanSuu2);
    PutSummaryUnit(row);
}

// Tries two decimals, then one, then none, keeping the first text that fits. Example, width 8:
// 12345.678 gives "12345.68" (8 bytes), which fits at once.
bool PutTotalQuantity(std::string& row, int field, const Decimal& value) {
    const int width = R::layout(field).Width;
    R::blank(row, field);
    if (value.isZero())
        return true;
    // A whole number is written with no decimals at all.
    const bool fraction = !(value.truncated(0) == value);
    for (int places = fraction ? 2 : 0; places >= 0; --places) {
        std::string text = kiv::text::cformat("%." + std::to_string(places) + "f", value);
        if (static_cast<int>(text.size()) <= width) {
            R::putNumber(row, field, text);
            return true;
        }
        if (places == 0)
            break;
        // A decimal may go only while the integer digits still fit.
        if (static_cast<int>(kiv::text::cformat("%.0f", value.truncated(0)).size()) > width)
            break;
    }
    return false;
}

// Leading half- and full-width blanks may be mixed; only half-width blanks are stripped from the
// end.
bool IsTotalKeiGyou(const std::string& row) {
    if (row.size() < static_cast<std::size_t>(R::layout(R::Hinmei).Offset + R::layout(R::Hinmei).Width))
        return false;
    std::string_view name = R::raw(row, R::Hinmei);
    static const std::string fullSpace = cp932("　");
    for (;;) {
        if (!name.empty() && name.front() == ' ')
            name.remove_prefix(1);
        else if (name.substr(0, fullSpace.size()) == fullSpace)
            name.remove_prefix(fullSpace.size());
        else
            break;
    }
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    static const std::string syoukei = cp932("小計"), kei = cp932("計");
    return name == syoukei || name == kei;
}

TotalConvertResult ConvertToTotals(const std::vector<std::string>& masterRows,
                                   const std::vector<std::string>& estimateRows,
                                   const SetteiValues& settings) {
    Converter cv{settings, {}};

    // Master headings: the last line numbered 1 of each category, with its master key in
    // 302-309 and its remarks blanked.
    std::vector<std::string> titles(1000);
    // A later line numbered 1 for the same category replaces an earlier one, so the last one wins.
    for (const std::string& line : masterRows) {
        const int k = keyOf(line);
        if (k < 1 || k > 999 || R::toInt(line, R::GyouNo) != 1)
            continue;
        std::string t = line;
        R::padLength(t);
        t.replace(302, 8, t, 0, 8);
        t.replace(176, 60, 60, ' ');
        titles[static_cast<std::size_t>(k)] = std::move(t);
    }

    // File the rows by source category in one pass: rows of item 0 and heading/total rows stay
    // out; BunNo 0 (no category) goes last.
    constexpr long long kNoCategory = 1LL << 40;
    // The ordered map puts pages in ascending BunNo; kNoCategory exceeds any int, so that group
    // comes last. BunNo 999 joins it too.
    std::map<long long, std::vector<const std::string*>> groups;
    for (const std::string& row : estimateRows) {
        if (keyOf(row) == 0)
            continue;
        const int bun = R::toInt(row, R::BunNo);
        if (bun != 0 && cv.isSkipped(bun))
            continue;
        groups[bun == 0 || bun == 999 ? kNoCategory : bun].push_back(&row);
    }

    TotalConvertResult result;
    std::vector<std::string> summary;
    // Starts at 1 and is raised before each page, so the first category page is 2; page 1 is the
    // summary.
    int page = 1;
    for (auto& [source, rows] : groups) {
        ++page;
        // Merge identical items in pool order: a row joins the first earlier group it matches
        // (品名 and 規格, and both unit prices unless the row is a lump sum), else starts one.
        struct Group {
            std::string row;
            Decimal tanka1, tanka2;
            bool lump;
        };
        std::vector<Group> out;
        // Every new group is entered in both indexes. A later row looks in one of them by its own
        // lump flag, but the group it hits decides how the amounts are added.
        std::unordered_map<std::string, std::size_t> byName, byNamePrice;
        for (const std::string* src : rows) {
            std::string row = *src;
            R::padLength(row);
            const int bun = R::toInt(row, R::BunNo);
            const bool lump = cv.isLump(bun);
            // The \x01 separators keep field boundaries apart, so "AB"+"C" and "A"+"BC" make
            // different keys.
            const std::string name = std::string(R::raw(row, R::Hinmei)) + '\x01' + std::string(R::raw(row, R::Kikaku));
            const std::string namePrice =
                name + '\x01' + std::string(R::raw(row, R::Tanka1)) + '\x01' + std::string(R::raw(row, R::Tanka2));
            auto& index = lump ? byName : byNamePrice;
            auto hit = index.find(lump ? name : namePrice);
            if (hit != index.end()) {
                Group& g = out[hit->second];
                if (g.lump) {
                    // Example, lump sum: 5000 and 3000 give unit price and amount 8000 each, and
                    // the quantity stays 1.
                    const Decimal k1 = R::toDecimal(g.row, R::Kingaku1) + R::toDecimal(row, R::Kingaku1);
                    const Decimal k2 = R::toDecimal(g.row, R::Kingaku2) + R::toDecimal(row, R::Kingaku2);
                    cv.whole(g.row, R::Tanka1, k1);
                    cv.whole(g.row, R::Tanka2, k2);
                    cv.whole(g.row, R::Kingaku1, k1);
                    cv.whole(g.row, R::Kingaku2, k2);
                } else {
                    // Quantities add up and the amount is recomputed from the group's first unit
                    // price. Example: 2.5 and 1.5 at 1000 give 4 and 4000.
                    cv.quantity(g.row, R::SekisanSuu1, R::toDecimal(g.row, R::SekisanSuu1) + R::toDecimal(row, R::SekisanSuu1));
                    cv.quantity(g.row, R::SekisanSuu2, R::toDecimal(g.row, R::SekisanSuu2) + R::toDecimal(row, R::SekisanSuu2));
                    cv.whole(g.row, R::Kingaku1, R::toDecimal(g.row, R::SekisanSuu1) * g.tanka1);
                    cv.whole(g.row, R::Kingaku2, R::toDecimal(g.row, R::SekisanSuu2) * g.tanka2);
                }
                continue;
            }
            Group g{row, R::toDecimal(row, R::Tanka1), R::toDecimal(row, R::Tanka2), lump};
            if (lump) {
                putWhole1(g.row, R::SekisanSuu1);
                putWhole1(g.row, R::SekisanSuu2);
                const Decimal k1 = R::toDecimal(row, R::Kingaku1), k2 = R::toDecimal(row, R::Kingaku2);
                cv.whole(g.row, R::Tanka1, k1);
                cv.whole(g.row, R::Tanka2, k2);
            } else {
                cv.whole(g.row, R::Kingaku1, R::toDecimal(row, R::SekisanSuu1) * g.tanka1);
                cv.whole(g.row, R::Kingaku2, R::toDecimal(row, R::SekisanSuu2) * g.tanka2);
            }
            byName.emplace(name, out.size());
            byNamePrice.emplace(namePrice, out.size());
            out.push_back(std::move(g));
        }

        // The page: heading, the merged items, 　小計.
        const int b = R::toInt(out.front().row, R::BunNo);
        std::string heading = R::blankRow();
        if (b >= 1 && b <= 999 && !titles[static_cast<std::size_t>(b)].empty())
            heading = titles[static_cast<std::size_t>(b)];
        else if (b == 0)
            putBytes(heading, R::Hinmei, noCategoryText());
        R::writeKey(heading, page, 1);
        // The sums start from the heading's own amounts, which a master title may carry.
        Decimal s1 = R::toDecimal(heading, R::Kingaku1), s2 = R::toDecimal(heading, R::Kingaku2);
        result.rows.push_back(heading);
        int gyou = 1;
        for (Group& g : out) {
            R::writeKey(g.row, page, ++gyou);
            s1 += R::toDecimal(g.row, R::Kingaku1);
            s2 += R::toDecimal(g.row, R::Kingaku2);
            result.rows.push_back(std::move(g.row));
        }
        std::string kei = R::blankRow();
        putBytes(kei, R::Hinmei, syoukeiText());
        R::writeKey(kei, page, ++gyou);
        cv.whole(kei, R::Kingaku1, s1);
        cv.whole(kei, R::Kingaku2, s2);
        result.rows.push_back(kei);

        // Its summary row: the heading's texts, quantity 1, 式, the page's sums.
        std::string sum = R::blankRow();
        // The summary row repeats the heading's texts, so the summary page names each page the way
        // its heading does.
        if (b >= 1 && b <= 999 && !titles[static_cast<std::size_t>(b)].empty())
            sum = titles[static_cast<std::size_t>(b)];
        else if (b == 0)
            putBytes(sum, R::Hinmei, noCategoryText());
        PutSummaryRowForm(sum);
        cv.whole(sum, R::Tanka1, s1);
        cv.whole(sum, R::Tanka2, s2);
        cv.whole(sum, R::Kingaku1, s1);
        cv.whole(sum, R::Kingaku2, s2);
        summary.push_back(std::move(sum));
    }
    // page was raised once per group, so this is the number of category pages.
    result.pageCount = page - 1;

    // The summary page goes first in the pool: 分類集計, one row per page, 　計.
    std::vector<std::string> first;
    std::string head = R::blankRow();
    putBytes(head, R::Hinmei, summaryText());
    R::writeKey(head, 1, 1);
    first.push_back(head);
    Decimal t1, t2;
    int q = 1;
    for (std::string& row : summary) {
        R::writeKey(row, 1, ++q);
        t1 += R::toDecimal(row, R::Kingaku1);
        t2 += R::toDecimal(row, R::Kingaku2);
        first.push_back(std::move(row));
    }
    std::string total = R::blankRow();
    putBytes(total, R::Hinmei, keiText());
    R::writeKey(total, 1, ++q);
    cv.whole(total, R::Kingaku1, t1);
    cv.whole(total, R::Kingaku2, t2);
    first.push_back(total);
    // The category pages follow the summary page, keeping the keys in order: page 1 first, then 2
    // upward.
    first.insert(first.end(), std::make_move_iterator(result.rows.begin()), std::make_move_iterator(result.rows.end()));
    result.rows = std::move(first);
    // A master line or an estimate row may hold bytes there; a totals row keeps none of them.
    for (std::string& row : result.rows)
        row.replace(kTotalFreeBytesOffset, kTotalFreeBytesWidth, kTotalFreeBytesWidth, ' ');
    result.messages = std::move(cv.messages);
    return result;
}
