#pragma once
// A model of the estimate's figures of its own, for the tests: from the typed fields of an item's
// rows (拾出数量, 補給, unit prices, material and labour lines, rates, category, 掛率) and from the
// settings and labour prices the test itself writes, it works out every row's 積算数量, 複合単価
// and 金額 by the rules of the trade, without the program's pricing or recalculation: the
// composite unit price with its rounding ladder, the amounts, the 小計/中計/細計/項目内計/表紙計
// rows, the 経費 rows with their digit rounding, the hand-priced 経費 row, the 消費税 rows, the
// labour rows (労務費1-4), the heading rows (大項目, 中項目, 小項目, 細目) and the lump-sum rows
// (継手, 接合材, 支持材, 付属品１/２, 雑材 with its rounding up, 運搬費, スリーブ).
//
// The labour rows sum the labour of their sections; a heading row takes the total of the later
// item it stands for, either as a whole-estimate recalculation works it out (`estimate`) or, for
// one item alone, as the unit price the row holds (`item`). The lump-sum rows sum shares of the
// rows above them (back to a total row); in the composite style all but the スリーブ row end
// without quantity and amount, their shares living in every row's composite. A figure the model
// cannot tell (one that waits for the user's answer, or one that depends on how many passes the
// recalculation made) is refused with an exception that names it, never passed over: a check
// built on the model cannot pass for want of a rule.
//
// The model also writes the settings record and the labour list it computes with, byte by byte
// from the record layouts, so that a test hands the program exactly what the model assumes.
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "estimate/GyouRecord.h"
#include "platform/text/Cp932.h"
#include "platform/text/Decimal.h"
#include "platform/text/FixedField.h"
#include "platform/text/Number.h"
#include "support/CompositeLadder.h"

namespace kiv::test {

// The settings record a test writes: 28 operation-category codes by slot, the three modes.
struct FigureSettings {
    std::array<int, 28> codes{};
    int ketaMarume = 0;       // 0 none, 1-3: 経費 amounts to tens, hundreds, thousands
    int sekisanYousiki = 1;   // 1 composite-price style, otherwise labour-posting style
    int fukugouMarume = 2;    // 1, 2 or 3: the composite's rounding ladder; other: none

    // The codes 1 to 28 in slot order, as the starter master's categories expect them.
    static FigureSettings numbered(int keta, int yousiki, int marume) {
        FigureSettings s;
        for (int slot = 0; slot < 28; ++slot)
            s.codes[static_cast<std::size_t>(slot)] = slot + 1;
        s.ketaMarume = keta;
        s.sekisanYousiki = yousiki;
        s.fukugouMarume = marume;
        return s;
    }
    // The 1024-byte record: each code as four digits from position 4 x slot, the modes at 120-122.
    std::string bytes() const {
        std::string record(1024, ' ');
        for (std::size_t slot = 0; slot < codes.size(); ++slot) {
            std::string digits = std::to_string(codes[slot]);
            digits.insert(0, 4 - std::min<std::size_t>(4, digits.size()), '0');
            record.replace(4 * slot, 4, digits.substr(digits.size() - 4));
        }
        record[120] = static_cast<char>('0' + ketaMarume);
        record[121] = static_cast<char>('0' + sekisanYousiki);
        record[122] = static_cast<char>('0' + fukugouMarume);
        return record;
    }
};

// The labour list a test writes: line n prices registration number n.
struct FigureLabour {
    struct Line {
        std::string trade;   // UTF-8
        std::string price1, price2;
    };
    std::vector<Line> lines;
    bool serves = true;   // false: the file is empty, and no line is priced

    // 45 bytes a line: NO "%2s", blank, 職種 in 12 bytes, blank, the two prices right-aligned in
    // 10 each with a blank between, then the rest of the record NUL.
    std::string bytes() const {
        if (!serves)
            return "";
        std::string out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            auto right = [](std::string s, std::size_t w) { return std::string(w - std::min(w, s.size()), ' ') + s; };
            std::string trade = text::sj(lines[i].trade.c_str());
            trade.resize(12, ' ');
            std::string line = right(std::to_string(i + 1), 2) + " " + trade + " " + right(lines[i].price1, 10) + " " +
                               right(lines[i].price2, 10);
            line.resize(45, '\0');
            out += line;
        }
        return out;
    }
    // Line n's trade (UTF-8, as the list's 12 bytes hold it); empty when the list does not hold
    // line n.
    std::string trade(int n) const {
        if (!serves || n < 1 || n > static_cast<int>(lines.size()))
            return "";
        std::string bytes = text::sj(lines[static_cast<std::size_t>(n - 1)].trade.c_str());
        bytes.resize(std::min<std::size_t>(bytes.size(), 12));
        return text::toUtf8(std::string(text::trimRightBlanks(bytes)));
    }
    // Line n's price of track `track` (0 or 1); nothing when the list does not hold line n or
    // holds it without a labour price 1 (one case: no price).
    std::optional<text::Decimal> price(int n, int track) const {
        if (!serves || n < 1 || n > static_cast<int>(lines.size()))
            return std::nullopt;
        const Line& l = lines[static_cast<std::size_t>(n - 1)];
        if (text::trimBlanks(l.price1).empty())
            return std::nullopt;
        return text::parseDecimal(track == 0 ? l.price1 : l.price2);
    }
};

// The row kind the model was asked about and does not work out.
struct UnmodelledRow : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The figures of one row as its fields should hold them (blanks around left out; blank for none).
struct RowFigures {
    std::array<std::string, 2> sekisan, fukugou, kingaku;
    // A heading row's unit prices, where the model works out the total it takes (none for other
    // rows).
    std::optional<std::array<std::string, 2>> tanka;
    // A lump-sum row's 拾出数量1, which its calculator writes (none for other rows).
    std::optional<std::string> hiroidasi1;
    // Field number and text, in the order 9, 10, 15, 16, 17, 18, then 13, 14 and 7 where they
    // are known.
    std::vector<std::pair<int, std::string>> fields() const {
        using G = GyouRecord;
        std::vector<std::pair<int, std::string>> out{{G::SekisanSuu1, sekisan[0]}, {G::SekisanSuu2, sekisan[1]},
                                                     {G::FukugouTanka1, fukugou[0]}, {G::FukugouTanka2, fukugou[1]},
                                                     {G::Kingaku1, kingaku[0]},      {G::Kingaku2, kingaku[1]}};
        if (tanka)
            out.insert(out.end(), {{G::Tanka1, (*tanka)[0]}, {G::Tanka2, (*tanka)[1]}});
        if (hiroidasi1)
            out.emplace_back(G::HiroidasiSuu1, *hiroidasi1);
        return out;
    }
};

class EstimateFigureModel {
public:
    using Decimal = text::Decimal;
    using G = GyouRecord;

    // The slots of the settings record the model knows by kind.
    enum Slot : int {
        Daikoumoku = 0, Tyuukoumoku = 1, Syoukoumoku = 2, Saimoku = 3, Keihi1 = 4, Keihi2 = 5, Keihi3 = 6, Unpanhi = 7,
        HyousiKei = 8, Tyuukei = 9, Syoukei = 10, Saikei = 11, KoumokunaiKei = 12, Spare = 13, Syouhizei = 14,
        Tugite = 15, Setugouzai = 16, Sijizai = 17, Fuzoku1Hi = 18, Fuzoku1 = 19, Fuzoku2Hi = 20, Fuzoku2 = 21,
        Sleeve = 22, Zatuzai = 23, Roumuhi1 = 24, Roumuhi2 = 25, Roumuhi3 = 26, Roumuhi4 = 27,
    };

    EstimateFigureModel(FigureSettings settings, FigureLabour labour)
        : m_S(std::move(settings)), m_L(std::move(labour)) {}

    // --- The roundings (the composite's are the tests' one ladder)
    static Decimal amountValue(const Decimal& v) { return ladder::wholeAmount(v); }
    // Only an amount of exactly 0 leaves the field blank: 0.4 is written as 0. One past twelve
    // digits is not written.
    static std::string amountText(const Decimal& v) {
        return v.isZero() || v > Decimal(999999999999LL) ? "" : amountValue(v).toString();
    }
    Decimal stepRounded(const Decimal& v) const { return ladder::lineAmount(v, m_S.fukugouMarume); }
    // The composite text of a track: blank for 0 and for one past ten digits.
    std::string compositeText(const Decimal& w, bool laddered) const {
        const Decimal c = ladder::compositeValue(w, laddered, m_S.fukugouMarume);
        return c.isZero() || c > Decimal(9999999999LL) ? "" : c.toString();
    }
    // An expense amount rounded half up to the settings' digits, decided on its tenths.
    Decimal ketaRounded(const Decimal& v) const {
        const int k = m_S.ketaMarume;
        if (k < 1 || k > 3 || v.isZero())
            return v;
        const Decimal unit = ladder::tenTo(k);
        const Decimal whole = amountValue(v);
        const Decimal d = whole - whole.truncated(-k);
        if (d.isZero())
            return v;
        return d * Decimal(2) < unit ? v - d : v + unit - d;
    }

    // --- One row's composite unit price: both tracks' texts, or nothing when a labour line
    // names a line the list does not hold (such a row keeps the composite it has).
    std::optional<std::array<std::string, 2>> composite(const std::string& row) const {
        if (const auto b = breakdown(row))
            return b->text;
        return std::nullopt;
    }
    // The composite's breakdown by track: the material sum, the 継手, 接合材, 支持材 and はつり
    // lines, and the composite texts.
    struct Breakdown {
        std::array<Decimal, 2> zairyou, tugite, setugou, siji, haturi;
        std::array<std::string, 2> text;
    };
    std::optional<Breakdown> breakdown(const std::string& row) const {
        for (int f : {G::Roumu1No, G::Roumu2No, G::Roumu3No})
            if (const int n = number(row, f); n >= 1 && !m_L.price(n, 0))
                return std::nullopt;
        const bool showComposite = number(row, G::FukuHyouji) == 1;
        const bool sumMaterials = number(row, G::ZaiGoukei) == 1;
        std::array<Decimal, 2> labourSum{}, total{};
        Breakdown b;
        for (int t = 0; t < 2; ++t) {
            Decimal a, p;
            for (int k = 1; k <= 7; ++k) {
                const int base = G::MaterialFirstField + 8 * (k - 1);
                Decimal q = value(row, base + 3), price = value(row, base + 5 + t);
                if (k == 1 && !showComposite && !sumMaterials) {
                    q = blankField(row, G::Hokyuu) ? Decimal(1) : value(row, G::Hokyuu);
                    price = value(row, G::Tanka1 + t);
                }
                a += stepRounded(q * price);
                p += price;
            }
            if (t == 0 && labourLineOneUnpriced(row))
                throw UnmodelledRow("a labour line 1 with a rate and no labour price 1 (the row asks for its detail)");
            Decimal l;
            const int rates[] = {G::Bukake1, G::Bukake2, G::Roumu3Bukake};
            const int numbers[] = {G::Roumu1No, G::Roumu2No, G::Roumu3No};
            for (int j = 0; j < 3; ++j) {
                const int n = number(row, numbers[j]);
                const Decimal r = n >= 1 ? *m_L.price(n, t) : Decimal();
                l += stepRounded(value(row, rates[j]) * r);
            }
            auto line = [&](int rateField, const Decimal& base) { return stepRounded(value(row, rateField) * base); };
            const Decimal tugite = line(G::TugiteRitu, p), setugou = line(G::SetugouRitu, p),
                          siji = line(G::SijiRitu, p), fuzoku = line(G::FuzokuRitu, p), haturi = line(G::HaturiRitu, l);
            const Decimal zatuzai = line(G::ZatuzaiRitu, a + fuzoku + tugite + setugou + siji);
            const Decimal unpan = line(G::UnpanRitu, a + tugite + setugou + siji + zatuzai);
            const Decimal zairyou = stepRounded(a), roumu = stepRounded(l);
            const Decimal sonota1 = line(G::Sonota1Ritu, l + haturi);
            const Decimal sonota2 = line(G::Sonota2Ritu, l + zairyou + zatuzai + haturi + unpan);
            total[t] = stepRounded(zairyou + tugite + setugou + siji + fuzoku + unpan + zatuzai + roumu + sonota1 +
                                   sonota2 + haturi);
            labourSum[t] = roumu;
            b.zairyou[t] = a;
            b.tugite[t] = tugite;
            b.setugou[t] = setugou;
            b.siji[t] = siji;
            b.haturi[t] = haturi;
        }
        const bool laddered = !labourSum[0].isZero() || !labourSum[1].isZero() || sumMaterials;
        b.text = {compositeText(total[0], laddered), compositeText(total[1], laddered)};
        return b;
    }

    // --- Every item of an estimate, as a whole-estimate recalculation leaves it: the items from
    // the last to the first, so that each heading row takes its unit price from the amounts of a
    // later item as worked out here.
    std::vector<std::vector<RowFigures>> estimate(const std::vector<std::vector<std::string>>& items) const {
        std::vector<std::vector<RowFigures>> out(items.size());
        for (std::size_t i = items.size(); i-- > 0;)
            out[i] = item(items[i], [&](const std::string& row, int slot) { return headingTotal(items, out, i, row, slot); });
        return out;
    }

    // The unit prices (texts, blank for none) that heading row `k` of item `at` takes from the
    // later items with their figures `figures` (their amounts), as its item's recalculation
    // finds them; nothing for a row of another kind.
    std::optional<std::array<std::string, 2>> headingPrices(const std::vector<std::vector<std::string>>& items,
                                                            const std::vector<std::vector<RowFigures>>& figures,
                                                            std::size_t at, std::size_t k) const {
        const std::string& row = items[at][k];
        const int slot = slotOf(row, k);
        if (!isHeading(slot))
            return std::nullopt;
        return priceTexts(headingTotal(items, figures, at, row, slot));
    }

    // Whether the item's figures take the rule of the 雑材 ladder (see `item`).
    bool takesTheLadder(const std::vector<std::string>& rows) const {
        std::vector<int> slots;
        for (std::size_t i = 0; i < rows.size(); ++i)
            slots.push_back(slotOf(rows[i], i));
        return roundUpLadder(slots);
    }

    // The totals a heading row of slot `slot` takes as its unit prices.
    using HeadingTotals = std::function<std::array<Decimal, 2>(const std::string& row, int slot)>;

    // --- Every row of one item, as an item recalculation leaves it once a pass before it has
    // seen the rows as they stand (a row that sums the whole item, 表紙計 or a 雑材 row rounding
    // up, takes the rows below it as the pass before left them). Without `headings`, a heading
    // row's unit prices are those it holds: what its last recalculation found in the later
    // items, which may have changed since.
    std::vector<RowFigures> item(const std::vector<std::string>& rows, const HeadingTotals& headings = {}) const {
        std::vector<RowFigures> out(rows.size());
        std::vector<int> slots(rows.size());
        std::vector<std::array<Decimal, 2>> amount(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            slots[i] = slotOf(rows[i], i);
        // Each row as the lump-sum rows below it read it: its unit prices (a heading row's
        // total, a composite shown in the unit price) and take-off quantities as this pass
        // leaves them.
        Scanned scanned(slots);
        // The rows' own figures first: quantity, composite, amount.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::string& row = scanned.work.emplace_back(rows[i]);
            RowFigures& f = out[i];
            std::array<Decimal, 2> heading{};
            if (isHeading(slots[i])) {
                // The row's composite is priced from the unit prices its total writes.
                if (headings) {
                    heading = headings(row, slots[i]);
                    f.tanka = priceTexts(heading);
                    for (std::size_t t = 0; t < 2; ++t) {
                        if ((*f.tanka)[t].empty())
                            G::blank(row, G::Tanka1 + static_cast<int>(t));
                        else
                            G::putNumber(row, G::Tanka1 + static_cast<int>(t), (*f.tanka)[t]);
                    }
                } else {
                    heading = {value(row, G::Tanka1), value(row, G::Tanka2)};
                }
            }
            if (const auto c = composite(row))
                f.fukugou = *c;
            else
                for (int t = 0; t < 2; ++t)
                    f.fukugou[static_cast<std::size_t>(t)] = trimmedField(row, G::FukugouTanka1 + t);
            Decimal hokyuu = value(row, G::Hokyuu);
            if (hokyuu.isZero())
                hokyuu = 1;
            const bool copy = m_S.sekisanYousiki == 1 || firstChar(row, G::FukuHyouji) == '1' || hokyuu == Decimal(1);
            for (int t = 0; t < 2; ++t) {
                std::string q;
                if (copy) {
                    q = trimmedField(row, G::HiroidasiSuu1 + t);
                } else {
                    const Decimal v =
                        (value(row, G::HiroidasiSuu1 + t) * hokyuu * (Decimal(1) + value(row, G::Sonota2Ritu))).rounded(0);
                    if (v.toString().size() > 8)
                        throw UnmodelledRow("an estimated quantity of more than eight digits");
                    q = v.isZero() ? "" : v.toString();
                }
                // An expense or lump-sum row counts one unit of track 1: its quantity is 1, and
                // so is 拾出数量1 (the whole field: a typed 15 would otherwise read 11 beside an
                // amount of one unit). In the composite style the lump sums but the sleeve's
                // leave both blank.
                if (t == 0 && (slots[i] == Keihi1 || slots[i] == Keihi2 || isLumpSum(slots[i])))
                    q = "1";
                if (t == 0 && isLumpSum(slots[i])) {
                    const bool blanked = slots[i] != Sleeve && m_S.sekisanYousiki == 1;
                    f.hiroidasi1 = blanked ? "" : "1";
                    if (blanked)
                        q.clear();
                }
                f.sekisan[static_cast<std::size_t>(t)] = q;
            }
            for (int t = 0; t < 2; ++t) {
                // The composite style prices by the composite, shown with 常時複合単価で表示する in
                // the unit price as well.
                const Decimal price = m_S.sekisanYousiki == 1 ? parsed(f.fukugou[static_cast<std::size_t>(t)])
                                    : showCompositeInPrice(row) ? parsed(f.fukugou[static_cast<std::size_t>(t)])
                                                                : value(row, G::Tanka1 + t);
                amount[i][static_cast<std::size_t>(t)] = parsed(f.sekisan[static_cast<std::size_t>(t)]) * price;
            }
            if (isLabour(slots[i]))
                labourRow(rows, slots, i, f, amount[i]);
            if (slots[i] == Keihi3)
                for (int t = 0; t < 2; ++t) {
                    const Decimal q = value(row, G::HiroidasiSuu1 + t), p = value(row, G::Tanka1 + t);
                    amount[i][static_cast<std::size_t>(t)] = q.isZero() ? p : q * p;
                    f.fukugou[static_cast<std::size_t>(t)].clear();
                }
            settle(amount[i], out[i]);
            // A heading row's amount is its total times its take-off quantity, written also
            // when that is 0; without a total the row has none.
            if (isHeading(slots[i]))
                for (std::size_t t = 0; t < 2; ++t) {
                    const Decimal a = heading[t] * value(row, G::HiroidasiSuu1 + static_cast<int>(t));
                    f.kingaku[t] = heading[t].isZero() || a > Decimal(999999999999LL) ? "" : amountValue(a).toString();
                    amount[i][t] = parsed(f.kingaku[t]);
                }
            scanned.take(i, f, m_S.sekisanYousiki == 1, showCompositeInPrice(row) && composite(row).has_value(),
                         isLabour(slots[i]));
        }
        // The lump-sum rows, from the shares of the rows above them (their quantities and
        // prices, not their amounts).
        std::vector<std::array<Decimal, 2>> zatuzaiSums(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (isLumpSum(slots[i])) {
                amount[i] = lumpSum(scanned, i, zatuzaiSums[i]);
                settleLumpSum(slots[i], amount[i], out[i]);
            }
        // The expense and tax rows, from the top: each takes the rows above it.
        auto expense = [&](std::size_t i) {
            const int s = slots[i];
            std::array<Decimal, 2> sum{};
            for (std::size_t j = 0; j < i; ++j) {
                if (s == Syouhizei && slots[j] == Syouhizei) {
                    sum = {};
                    continue;
                }
                if (isTotal(slots[j]) || slots[j] == Syouhizei)
                    continue;
                for (std::size_t t = 0; t < 2; ++t)
                    sum[t] += amount[j][t];
            }
            const Decimal rate = value(rows[i], G::Kakeritu);
            if (!sum[0].isZero() && rate.isZero())
                throw UnmodelledRow("an expense or tax row without its rate (a message asks for it)");
            for (std::size_t t = 0; t < 2; ++t) {
                const Decimal v = rate * sum[t];
                amount[i][t] = s == Syouhizei ? v : ketaRounded(v);
            }
            settle(amount[i], out[i]);
        };
        auto followsZatuzai = [](int s) { return s == Keihi1 || s == Keihi2 || s == Syouhizei; };
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (followsZatuzai(slots[i]))
                expense(i);
        // A 雑材 row rounds the item's total up, once every other amount is known.
        if (!roundUpLadder(slots)) {
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (slots[i] == Zatuzai)
                    roundUpZatuzai(slots, i, zatuzaiSums[i], amount, out[i]);
        } else {
            // A row below a raising 雑材 row follows the 雑材 amount: the rule of the ladder. The
            // rows as worked out so far are its start (every 雑材 row at its sums, the expense
            // and tax rows from them). Then passes from the top, at most kLadderPasses: each 雑材
            // row raises from its sums, reading the rows above as this pass left them and those
            // below as the pass before did, and each expense or tax row follows the rows above
            // it; a pass that changes nothing ends them early.
            const std::vector<std::array<Decimal, 2>> sums = amount;
            const std::vector<RowFigures> written = out;
            for (int pass = 0; pass < kLadderPasses; ++pass) {
                const std::vector<std::array<Decimal, 2>> before = amount;
                for (std::size_t i = 0; i < rows.size(); ++i)
                    if (slots[i] == Zatuzai) {
                        amount[i] = sums[i];
                        out[i] = written[i];
                        roundUpZatuzai(slots, i, zatuzaiSums[i], amount, out[i]);
                    } else if (followsZatuzai(slots[i])) {
                        expense(i);
                    }
                if (amount == before)
                    break;
            }
        }
        // The total rows.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int s = slots[i];
            if (!isTotal(s))
                continue;
            std::array<Decimal, 2> sum{};
            const std::size_t last = s == HyousiKei ? rows.size() : i;
            for (std::size_t j = 0; j < last; ++j) {
                if (s != HyousiKei && slots[j] == s) {
                    sum = {};
                    continue;
                }
                if (isTotal(slots[j]))
                    continue;
                for (std::size_t t = 0; t < 2; ++t)
                    sum[t] += amount[j][t];
            }
            amount[i] = sum;
            settle(amount[i], out[i]);
        }
        return out;
    }

private:
    FigureSettings m_S;
    FigureLabour m_L;

    static Decimal parsed(const std::string& text) { return text::parseDecimal(text); }
    static Decimal value(const std::string& row, int field) { return text::parseDecimal(G::raw(row, field)); }
    static int number(const std::string& row, int field) {
        return static_cast<int>(text::parseDecimal(G::raw(row, field)).truncated(0).toLong());
    }
    static bool blankField(const std::string& row, int field) {
        return text::trimBlanks(G::raw(row, field)).empty();
    }
    static char firstChar(const std::string& row, int field) { return G::raw(row, field).front(); }
    static std::string trimmedField(const std::string& row, int field) {
        return std::string(text::trimBlanks(G::raw(row, field)));
    }
    static bool showCompositeInPrice(const std::string& row) { return number(row, G::FukuHyouji) == 1; }
    bool labourLineOneUnpriced(const std::string& row) const {
        const int n = number(row, G::Roumu1No);
        const std::optional<Decimal> price = n >= 1 ? m_L.price(n, 0) : std::nullopt;
        return !value(row, G::Bukake1).isZero() && (!price || price->isZero());
    }
    // An amount that does not fit its twelve digits ends blank, as zero for every sum over it.
    // The row's amount fields are written, and the sums above read them back.
    static void settle(std::array<Decimal, 2>& a, RowFigures& f) {
        for (std::size_t t = 0; t < 2; ++t) {
            f.kingaku[t] = amountText(a[t]);
            a[t] = parsed(f.kingaku[t]);
        }
    }
    // A heading row's total written as its unit prices: blank for 0 and past ten digits.
    static std::array<std::string, 2> priceTexts(const std::array<Decimal, 2>& total) {
        std::array<std::string, 2> out;
        for (std::size_t t = 0; t < 2; ++t)
            out[t] = total[t].isZero() || total[t] > Decimal(9999999999LL) ? "" : amountValue(total[t]).toString();
        return out;
    }
    static bool isTotal(int slot) { return slot >= HyousiKei && slot <= KoumokunaiKei; }
    static bool isLabour(int slot) { return slot >= Roumuhi1 && slot <= Roumuhi4; }
    static bool isHeading(int slot) { return slot >= Daikoumoku && slot <= Saimoku; }
    static bool isLumpSum(int slot) {
        return slot == Unpanhi || slot == Tugite || slot == Setugouzai || slot == Sijizai || slot == Fuzoku1 ||
               slot == Fuzoku2 || slot == Sleeve || slot == Zatuzai;
    }
    // A share of a lump sum as it is added: to whole yen in mode 3, else rounded to tenths and
    // the tenths dropped.
    Decimal shareRounded(const Decimal& v) const { return m_S.fukugouMarume == 3 ? v.rounded(0) : amountValue(v); }
    // A lump-sum amount in the form of the composite mode: whole yen in mode 3, else as an amount.
    std::string modeAmountText(const Decimal& v) const {
        if (v.isZero() || v > Decimal(999999999999LL))
            return "";
        return m_S.fukugouMarume == 3 ? v.rounded(0).toString() : amountValue(v).toString();
    }

    // Every row of an item as the lump-sum rows read it once this pass has written it: the row
    // (a heading row with its total as unit prices), its unit prices (the composite, for a row
    // shown by it), its take-off and estimated quantities.
    struct Scanned {
        explicit Scanned(const std::vector<int>& s) : slots(s) {
            work.reserve(s.size());
            tanka.resize(s.size());
            hiro.resize(s.size());
            sekisan.resize(s.size());
        }
        const std::vector<int>& slots;
        std::vector<std::string> work;
        std::vector<std::array<Decimal, 2>> tanka, hiro, sekisan;
        // Row `i` once its own figures `f` are known. A lump-sum row's 拾出数量1 is what its
        // calculator wrote; a labour row's take-off quantities are its labour, blank in the
        // composite style.
        void take(std::size_t i, const RowFigures& f, bool compositeStyle, bool compositeShown, bool labour) {
            for (std::size_t t = 0; t < 2; ++t) {
                const int k = static_cast<int>(t);
                tanka[i][t] = compositeShown ? parsed(f.fukugou[t]) : value(work[i], G::Tanka1 + k);
                sekisan[i][t] = parsed(f.sekisan[t]);
                hiro[i][t] = t == 0 && f.hiroidasi1 ? parsed(*f.hiroidasi1)
                           : labour                 ? (compositeStyle ? Decimal() : sekisan[i][t])
                                                    : value(work[i], G::HiroidasiSuu1 + k);
            }
        }
    };

    // The unrounded value a lump-sum row writes per track (`zatuzai`: a 雑材 row's sums, which
    // its rounding up goes on from).
    std::array<Decimal, 2> lumpSum(const Scanned& sc, std::size_t at, std::array<Decimal, 2>& zatuzai) const {
        const int slot = sc.slots[at];
        std::array<Decimal, 2> sum{};
        auto add = [&](std::size_t t, const Decimal& share) { sum[t] += shareRounded(share); };
        switch (slot) {
        case Tugite: case Setugouzai: case Sijizai: {
            // Back to the row after a total row or another row of its kind: so each share
            // reaches the item's total once.
            const int rate = slot == Tugite ? G::TugiteRitu : slot == Setugouzai ? G::SetugouRitu : G::SijiRitu;
            for (std::size_t j = at; j-- > 0 && !isTotal(sc.slots[j]) && sc.slots[j] != slot;)
                for (std::size_t t = 0; t < 2; ++t)
                    add(t, sc.hiro[j][t] * sc.tanka[j][t] * value(sc.work[j], rate));
            break;
        }
        case Fuzoku1: case Fuzoku2: {
            // The base category's rows since the last total row.
            const int base = m_S.codes[static_cast<std::size_t>(slot - 1)];
            for (std::size_t j = 0; j < at; ++j) {
                if (sc.slots[j] == slot)
                    continue;
                if (isTotal(sc.slots[j]))
                    sum = {};
                else if (base != 0 && number(sc.work[j], G::BunNo) == base)
                    for (std::size_t t = 0; t < 2; ++t)
                        add(t, sc.hiro[j][t] * sc.tanka[j][t] * value(sc.work[j], G::FuzokuRitu));
            }
            break;
        }
        case Zatuzai: case Unpanhi:
            // Every row since the last total row (that one included), but those of its own kind.
            for (std::size_t j = 0; j < at; ++j) {
                if (sc.slots[j] == slot)
                    continue;
                if (isTotal(sc.slots[j]))
                    sum = {};
                const std::string& r = sc.work[j];
                const Decimal z = value(r, G::ZatuzaiRitu);
                if (slot == Zatuzai) {
                    // The material sum of a row that sums its materials, else its unit price
                    // times 補給 as typed (blank: nothing).
                    std::optional<Breakdown> b;
                    if (number(r, G::ZaiGoukei) == 1 && !(b = breakdown(r)))
                        throw UnmodelledRow("row " + std::to_string(j + 1) + " summing its materials names a labour line the list does not hold");
                    for (std::size_t t = 0; t < 2; ++t) {
                        const Decimal m = b ? b->zairyou[t] : sc.tanka[j][t] * value(r, G::Hokyuu);
                        add(t, (m * sc.hiro[j][t] + sc.tanka[j][t] * sc.hiro[j][t] * value(r, G::FuzokuRitu)) * z);
                    }
                } else {
                    const Decimal joints = value(r, G::TugiteRitu) + value(r, G::SetugouRitu) + value(r, G::SijiRitu);
                    for (std::size_t t = 0; t < 2; ++t) {
                        const Decimal e = sc.tanka[j][t] * sc.sekisan[j][t] + sc.tanka[j][t] * sc.hiro[j][t] * joints;
                        add(t, (e + e * z) * value(r, G::UnpanRitu));
                    }
                }
            }
            break;
        case Sleeve: {
            // The pipe fitter's price: the unit prices of the item's last 労務費1 row.
            std::array<Decimal, 2> fitter{};
            for (std::size_t j = 0; j < sc.slots.size(); ++j)
                if (sc.slots[j] == Roumuhi1)
                    fitter = sc.tanka[j];
            for (std::size_t j = 0; j < at; ++j) {
                if (sc.slots[j] == Sleeve || isTotal(sc.slots[j]) || sc.slots[j] == Syouhizei)
                    continue;
                const std::string& r = sc.work[j];
                const auto b = breakdown(r);
                if (!b)
                    throw UnmodelledRow("row " + std::to_string(j + 1) + " above a sleeve row names a labour line the list does not hold");
                if (b->tugite[0].isZero() && b->setugou[0].isZero() && b->siji[0].isZero() && b->haturi[0].isZero())
                    continue;
                for (std::size_t t = 0; t < 2; ++t) {
                    if (m_S.sekisanYousiki == 1) {
                        sum[t] += parsed(b->text[t]) * sc.hiro[j][t];
                        continue;
                    }
                    // Its materials and joints with labour line 1's rate at the pipe fitter's
                    // price.
                    const Decimal l = value(r, G::Bukake1) * fitter[t];
                    const Decimal h = stepRounded(value(r, G::HaturiRitu) * l);
                    const Decimal o = stepRounded(value(r, G::Sonota1Ritu) * (l + h));
                    sum[t] += stepRounded(b->zairyou[t] + b->tugite[t] + b->setugou[t] + b->siji[t] + l + o + h) *
                              sc.hiro[j][t];
                }
            }
            const Decimal k = value(sc.work[at], G::Kakeritu);
            if (!sum[0].isZero() && k.isZero())
                throw UnmodelledRow("a sleeve row without its rate (a message asks for it)");
            return {k * sum[0], k * sum[1]};
        }
        default:
            break;
        }
        // 運搬費 takes no rate of its own row.
        if (const Decimal k = value(sc.work[at], G::Kakeritu); slot != Unpanhi && !k.isZero())
            sum = {sum[0] * k, sum[1] * k};
        zatuzai = sum;
        return sum;
    }
    // A lump-sum row's amounts written: 継手 as an amount, the others in the mode's form; in the
    // composite style blank but for the sleeve's.
    void settleLumpSum(int slot, std::array<Decimal, 2>& a, RowFigures& f) const {
        for (std::size_t t = 0; t < 2; ++t) {
            f.kingaku[t] = m_S.sekisanYousiki == 1 && slot != Sleeve ? ""
                         : slot == Tugite                            ? amountText(a[t])
                                                                     : modeAmountText(a[t]);
            a[t] = parsed(f.kingaku[t]);
        }
    }
    // The 雑材 row at `at` raises its amounts so that the item's total of all rows but the total
    // rows, its own amount included, ends on a multiple of 10, 100 or 1000. It goes on from the
    // amount as written (a sum of 496.5 that mode 3 wrote as 497 takes 3 to reach 1,500, not
    // 3.5), so the total does land on the multiple. A track whose sum is 0 or whose amount did
    // not fit stays blank. The total takes each row as `amount` holds it: a row below whose
    // amount follows the 雑材 row's (an expense or tax row, another 雑材 row) as the pass before
    // left it (see the ladder in `item`).
    void roundUpZatuzai(const std::vector<int>& slots, std::size_t at, const std::array<Decimal, 2>& sum,
                        std::vector<std::array<Decimal, 2>>& amount, RowFigures& f) const {
        const int k = m_S.ketaMarume;
        if (m_S.sekisanYousiki == 1 || k < 1 || k > 3)
            return;
        std::array<Decimal, 2> total{};
        for (std::size_t j = 0; j < slots.size(); ++j)
            if (!isTotal(slots[j]))
                for (std::size_t t = 0; t < 2; ++t)
                    total[t] += amount[j][t];
        const Decimal unit = ladder::tenTo(k);
        for (std::size_t t = 0; t < 2; ++t) {
            if (sum[t].isZero() || f.kingaku[t].empty())
                continue;
            const Decimal whole = amountValue(total[t]);
            if (whole < Decimal())
                throw UnmodelledRow("a 雑材 row rounding up a total below 0");
            if (const Decimal d = whole - whole.truncated(-k); !d.isZero())
                amount[at][t] += unit - d;
        }
        settle(amount[at], f);
    }

    // The passes of the 雑材 ladder after its unraised start.
    static constexpr int kLadderPasses = 4;
    // Whether a raising 雑材 row has a row below it that follows its amount: an expense or tax
    // row, or a second 雑材 row.
    bool roundUpLadder(const std::vector<int>& slots) const {
        if (m_S.sekisanYousiki == 1 || m_S.ketaMarume < 1 || m_S.ketaMarume > 3)
            return false;
        bool zatuzai = false;
        for (int s : slots) {
            if (zatuzai && (s == Zatuzai || s == Keihi1 || s == Keihi2 || s == Syouhizei))
                return true;
            zatuzai = zatuzai || s == Zatuzai;
        }
        return false;
    }

    // A heading row's totals: the later items' rows are searched, item by item, for heading rows
    // of its kind with its symbol (its four characters, blanks included; a blank symbol finds
    // nothing) until a row of a higher heading kind; a match adds its item's amounts but for
    // the total rows and the heading rows of this kind. Two matches are ambiguous and give none.
    std::array<Decimal, 2> headingTotal(const std::vector<std::vector<std::string>>& items,
                                        const std::vector<std::vector<RowFigures>>& figures, std::size_t at,
                                        const std::string& row, int slot) const {
        const std::string symbol(G::raw(row, G::Kigou));
        std::array<Decimal, 2> total{};
        if (symbol.find_first_not_of(' ') == std::string::npos)
            return total;
        int matches = 0;
        for (std::size_t j = at + 1; j < items.size() && matches < 2; ++j)
            for (std::size_t k = 0; k < items[j].size() && matches < 2; ++k) {
                const int s = slotOf(items[j][k], k);
                if (isHeading(s) && s < slot)
                    return total;   // past a higher heading nothing of this kind matches
                if (s != slot || std::string(G::raw(items[j][k], G::Kigou)) != symbol)
                    continue;
                ++matches;
                for (std::size_t q = 0; q < items[j].size(); ++q) {
                    const int qs = slotOf(items[j][q], q);
                    if (qs == slot || isTotal(qs))
                        continue;
                    for (std::size_t t = 0; t < 2; ++t)
                        total[t] += parsed(figures[j][q].kingaku[t]);
                }
            }
        return matches == 2 ? std::array<Decimal, 2>{} : total;
    }

    // A labour row: over the rows above it in its section (the sums start again after a total
    // row, except that 労務費4's pass over a 項目内計), the labour of every labour line that names
    // the trade's registration number, 拾出数量 x 歩掛 x (1 + はつり) x (1 + その他１) x (1 + その他２),
    // is the row's quantity; the quantity times the row's own unit price its amount. A row shown by
    // its composite and another row of the same kind give nothing. A list whose line of that
    // number is not the trade prices no labour row. In the composite style the amounts stay
    // blank: the labour lives in every row's composite.
    void labourRow(const std::vector<std::string>& rows, const std::vector<int>& slots, std::size_t at, RowFigures& f,
                   std::array<Decimal, 2>& amount) const {
        static constexpr struct {
            int number;
            const char* trade;
        } kTrades[] = {{18, "配管工"}, {32, "機械工"}, {8, "電工"}, {2, "普通作業員"}};
        const int kind = slots[at] - Roumuhi1;
        const int no = kTrades[kind].number;
        const int rateField = kind == 3 ? G::Bukake2 : G::Bukake1;
        std::array<Decimal, 2> sum{};
        if (m_L.trade(no) == kTrades[kind].trade)
            for (std::size_t k = 0; k <= at; ++k) {
                const int s = slots[k];
                if (s != slots[at] && isTotal(s) && !(kind == 3 && s == KoumokunaiKei))
                    sum = {};
                if (s == slots[at] || number(rows[k], G::FukuHyouji) == 1)
                    continue;
                for (int line : {G::Roumu1No, G::Roumu2No, G::Roumu3No}) {
                    if (number(rows[k], line) != no)
                        continue;
                    const Decimal factor = value(rows[k], rateField) * (Decimal(1) + value(rows[k], G::HaturiRitu)) *
                                           (Decimal(1) + value(rows[k], G::Sonota1Ritu)) *
                                           (Decimal(1) + value(rows[k], G::Sonota2Ritu));
                    for (std::size_t t = 0; t < 2; ++t)
                        sum[t] += value(rows[k], G::HiroidasiSuu1 + static_cast<int>(t)) * factor;
                }
            }
        const bool mode3 = m_S.fukugouMarume == 3;
        for (std::size_t t = 0; t < 2; ++t) {
            amount[t] = Decimal();
            f.sekisan[t].clear();
            if (sum[t].isZero())
                continue;
            if (sum[t] > Decimal::fromScaled(9999999, 2))
                throw UnmodelledRow("a labour sum of more than five digits (a message asks to split it)");
            // Two decimals: rounded to them in mode 3, else rounded to three and the third dropped.
            const Decimal q = mode3 ? sum[t].rounded(2) : sum[t].rounded(3).truncated(2);
            f.sekisan[t] = twoDecimals(q);
            if (m_S.sekisanYousiki == 1)
                continue;
            // Mode 3 writes the whole yen of an amount that is not 0: one under half a yen
            // shows 0, not blank.
            const Decimal a = q * value(rows[at], G::Tanka1 + static_cast<int>(t));
            amount[t] = mode3 && !a.rounded(0).isZero() ? a.rounded(0) : a;
        }
    }
    // A quantity with its two decimals written out, as the quantity field shows it.
    static std::string twoDecimals(const Decimal& v) {
        const long long cents = (v * Decimal(100)).rounded(0).toLong();
        const long long a = cents < 0 ? -cents : cents;
        std::string out = std::to_string(a / 100) + "." + std::to_string(a % 100 / 10) + std::to_string(a % 10);
        return cents < 0 ? "-" + out : out;
    }
    // The slot whose code the row's category is (-1: an ordinary row, or a base row of 付属品).
    int slotOf(const std::string& row, std::size_t index) const {
        const int category = number(row, G::BunNo);
        int found = -1;
        for (int slot = 0; slot < 28; ++slot) {
            // A code of 0 is unused and matches no row.
            if (m_S.codes[static_cast<std::size_t>(slot)] != category || category == 0 || slot == Spare ||
                slot == Fuzoku1Hi || slot == Fuzoku2Hi)
                continue;
            if (found >= 0)
                throw UnmodelledRow("row " + std::to_string(index + 1) + ": a category two slots name");
            found = slot;
        }
        return found;
    }
};

} // namespace kiv::test
