#pragma once
// A model of the estimate's figures of its own, for the tests: from the typed fields of an item's
// rows (拾出数量, 補給, unit prices, material and labour lines, rates, category, 掛率) and from the
// settings and labour prices the test itself writes, it works out every row's 積算数量, 複合単価
// and 金額 by the rules of the trade, without the program's pricing or recalculation: the
// composite unit price with its rounding ladder, the amounts, the 小計/中計/細計/項目内計/表紙計
// rows, the 経費 rows with their digit rounding, the hand-priced 経費 row and the 消費税 rows.
//
// A row of a kind the model does not work out (heading rows, the lump-sum rows of 継手, 接合材,
// 支持材, 付属品, スリーブ, 雑材 and 運搬費, and the labour rows) is refused with an exception
// that names it, never passed over: a check built on the model cannot pass for want of a rule.
//
// The model also writes the settings record and the labour list it computes with, byte by byte
// from the record layouts, so that a test hands the program exactly what the model assumes.
#include <array>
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
    // Line n's price of track `track` (0 or 1); nothing when the list does not hold line n.
    std::optional<text::Decimal> price(int n, int track) const {
        if (!serves || n < 1 || n > static_cast<int>(lines.size()))
            return std::nullopt;
        const Line& l = lines[static_cast<std::size_t>(n - 1)];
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
    // Field number and text, in the order 9, 10, 15, 16, 17, 18.
    std::array<std::pair<int, std::string>, 6> fields() const {
        using G = GyouRecord;
        return {{{G::SekisanSuu1, sekisan[0]},
                 {G::SekisanSuu2, sekisan[1]},
                 {G::FukugouTanka1, fukugou[0]},
                 {G::FukugouTanka2, fukugou[1]},
                 {G::Kingaku1, kingaku[0]},
                 {G::Kingaku2, kingaku[1]}}};
    }
};

class EstimateFigureModel {
public:
    using Decimal = text::Decimal;
    using G = GyouRecord;

    // The slots of the settings record the model knows by kind.
    enum Slot : int {
        Keihi1 = 4, Keihi2 = 5, Keihi3 = 6, HyousiKei = 8, Tyuukei = 9, Syoukei = 10, Saikei = 11,
        KoumokunaiKei = 12, Spare = 13, Syouhizei = 14, Fuzoku1Hi = 18, Fuzoku2Hi = 20,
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
        for (int f : {G::Roumu1No, G::Roumu2No, G::Roumu3No})
            if (const int n = number(row, f); n >= 1 && !m_L.price(n, 0))
                return std::nullopt;
        const bool showComposite = number(row, G::FukuHyouji) == 1;
        const bool sumMaterials = number(row, G::ZaiGoukei) == 1;
        std::array<Decimal, 2> labourSum{}, total{};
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
        }
        const bool laddered = !labourSum[0].isZero() || !labourSum[1].isZero() || sumMaterials;
        return std::array<std::string, 2>{compositeText(total[0], laddered), compositeText(total[1], laddered)};
    }

    // --- Every row of one item, as an item recalculation leaves it.
    std::vector<RowFigures> item(const std::vector<std::string>& rows) const {
        std::vector<RowFigures> out(rows.size());
        std::vector<int> slots(rows.size());
        std::vector<std::array<Decimal, 2>> amount(rows.size());
        // The rows' own figures first: quantity, composite, amount.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string& row = rows[i];
            slots[i] = slotOf(row, i);
            RowFigures& f = out[i];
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
                // An expense row counts as one unit of track 1: the quantity's last character is 1.
                if (t == 0 && (slots[i] == Keihi1 || slots[i] == Keihi2))
                    q = lastCharOne(q);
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
            if (slots[i] == Keihi3)
                for (int t = 0; t < 2; ++t) {
                    const Decimal q = value(row, G::HiroidasiSuu1 + t), p = value(row, G::Tanka1 + t);
                    amount[i][static_cast<std::size_t>(t)] = q.isZero() ? p : q * p;
                    f.fukugou[static_cast<std::size_t>(t)].clear();
                }
            settle(amount[i], out[i]);
        }
        // The expense and tax rows, from the top: each takes the rows above it.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int s = slots[i];
            if (s != Keihi1 && s != Keihi2 && s != Syouhizei)
                continue;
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
    static std::string lastCharOne(std::string q) {
        // The eight-character quantity with its last character made "1".
        std::string field = std::string(8 - std::min<std::size_t>(8, q.size()), ' ') + q;
        field.back() = '1';
        return std::string(text::trimBlanks(field));
    }
    static bool showCompositeInPrice(const std::string& row) { return number(row, G::FukuHyouji) == 1; }
    bool labourLineOneUnpriced(const std::string& row) const {
        const int n = number(row, G::Roumu1No);
        return !value(row, G::Bukake1).isZero() && (n < 1 || m_L.price(n, 0)->isZero());
    }
    // An amount that does not fit its twelve digits ends blank, as zero for every sum over it.
    // The row's amount fields are written, and the sums above read them back.
    static void settle(std::array<Decimal, 2>& a, RowFigures& f) {
        for (std::size_t t = 0; t < 2; ++t) {
            f.kingaku[t] = amountText(a[t]);
            a[t] = parsed(f.kingaku[t]);
        }
    }
    static bool isTotal(int slot) { return slot >= HyousiKei && slot <= KoumokunaiKei; }
    // The slot whose code the row's category is (-1: an ordinary row); a kind the model does not
    // work out is refused.
    int slotOf(const std::string& row, std::size_t index) const {
        const int category = number(row, G::BunNo);
        int found = -1;
        for (int slot = 0; slot < 28; ++slot) {
            if (m_S.codes[static_cast<std::size_t>(slot)] != category || slot == Spare || slot == Fuzoku1Hi ||
                slot == Fuzoku2Hi)
                continue;
            if (found >= 0)
                throw UnmodelledRow("row " + std::to_string(index + 1) + ": a category two slots name");
            found = slot;
        }
        if (found < 0 || found == Keihi1 || found == Keihi2 || found == Keihi3 || found == Syouhizei || isTotal(found))
            return found;
        throw UnmodelledRow("row " + std::to_string(index + 1) + " of category " + std::to_string(category) +
                            ": a computed row of slot " + std::to_string(found) + ", a kind the model does not work out");
    }
};

} // namespace kiv::test
