#pragma once
// A master row's composite unit price (複合単価) worked out by the tests from the pricing rules,
// never by the program's pricing: material line 1 is the row itself (its 補給 times its unit
// prices) unless a display flag is set, lines 2-7 and three labour lines priced from the labour
// list, the percentage lines on their bases, every amount rounded as the composite rounding mode
// rounds amounts, and the 材工計 cut or rounded by that mode's ladder when the row has labour
// (or sums its materials). The master's own bases: 材料費計 takes the 継手, 接合材, 支持材 and
// 付属品 amounts in, and その他２ is charged on labour, 材料費計, 雑材 and 運搬費.
// The labour list and the mode are read from the reference files' bytes by their layouts here.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/Number.h"
#include "support/CompositeLadder.h"
#include "support/SavedFileReader.h"

namespace kiv::test::masterprice {

using text::Decimal;

struct Labour {
    Decimal price1, price2;
};

// A text read as a number field reads: blanks skipped, a number up to the first other character.
inline Decimal number(std::string_view s) { return text::parseDecimal(s); }

// The labour-price file: 45-byte records; entry n (from 1) is record n, its unit price 1 at
// characters 16-25 and unit price 2 at 27-36 (from 0). The text of a record ends at its NUL.
inline std::vector<Labour> labourList(std::string_view bytes) {
    std::vector<Labour> out;
    for (std::size_t at = 0; at + 45 <= bytes.size() && out.size() < 100; at += 45) {
        std::string_view r = bytes.substr(at, 45);
        r = r.substr(0, std::min(r.find('\0'), r.size()));
        Labour l;
        if (r.size() > 16)
            l.price1 = number(r.substr(16, 10));
        if (r.size() > 27)
            l.price2 = number(r.substr(27, 10));
        out.push_back(l);
    }
    return out;
}
// The settings record's composite rounding mode: its character 122 as a digit (0 for none).
inline int roundingMode(std::string_view settings) {
    return settings.size() > 122 && settings[122] >= '0' && settings[122] <= '9' ? settings[122] - '0' : 0;
}

// The composite texts of both tracks, as the fields 15 and 16 hold them without their blanks
// ("" for 0; "over" for a price that does not fit ten digits). None for a row naming a labour
// line that the list does not hold: a list cut short prices no labour, and such a row keeps the
// price it was saved with.
inline std::optional<std::array<std::string, 2>> composite(std::string_view row, const std::vector<Labour>& labour,
                                                           int mode) {
    using saved::field;
    auto num = [&row](int f) { return number(field(row, f)); };
    const bool fukuHyouji = num(101) == Decimal(1), zaiGoukei = num(102) == Decimal(1);
    // 材工計 and 労務費計 of each track.
    std::array<Decimal, 2> zaikou{}, roumu{};
    auto r = [mode](const Decimal& v) { return ladder::lineAmount(v, mode); };
    for (std::size_t t = 0; t < 2; ++t) {
        // Material lines: line 1 the row itself (補給, 単価) unless a flag is set; a blank 補給
        // counts as 1 there.
        Decimal prices, materials;
        for (int k = 1; k <= 7; ++k) {
            const int base = 37 + 8 * (k - 1);
            const bool own = k > 1 || fukuHyouji || zaiGoukei;
            const bool blankHokyuu = text::trimBlanks(field(row, 29)).empty();
            const Decimal q = own ? num(base + 3) : blankHokyuu ? Decimal(1) : num(29);
            const Decimal p = own ? num(base + 5 + static_cast<int>(t)) : num(13 + static_cast<int>(t));
            prices += p;
            materials += r(q * p);
        }
        Decimal labourSum;
        const int rates[] = {21, 22, 100}, numbers[] = {95, 96, 97};
        for (int j = 0; j < 3; ++j) {
            const long long n = saved::wholeNumber(row, numbers[j]);
            if (n < 1)
                continue;
            if (n > static_cast<long long>(labour.size()))
                return std::nullopt;
            const Labour& l = labour[static_cast<std::size_t>(n - 1)];
            labourSum += r(num(rates[j]) * (t == 0 ? l.price1 : l.price2));
        }
        const Decimal tugite = r(num(23) * prices), setugou = r(num(24) * prices), siji = r(num(25) * prices),
                      fuzoku = r(num(28) * prices);
        const Decimal haturi = r(num(26) * labourSum);
        const Decimal zatuzai = r(num(30) * (materials + fuzoku + tugite + setugou + siji));
        const Decimal unpan = r(num(27) * (materials + tugite + setugou + siji + zatuzai));
        const Decimal zairyou = r(materials + tugite + setugou + siji + fuzoku);
        roumu[t] = r(labourSum);
        const Decimal sonota1 = r(num(31) * (roumu[t] + haturi));
        const Decimal sonota2 = r(num(32) * (roumu[t] + zairyou + zatuzai + unpan));
        zaikou[t] = r(zairyou + unpan + zatuzai + roumu[t] + sonota1 + sonota2 + haturi);
    }
    // The ladder for a row with labour on either track (or one that sums its materials); else
    // the 材工計 rounded to a whole number.
    const bool laddered = !roumu[0].isZero() || !roumu[1].isZero() || zaiGoukei;
    std::array<std::string, 2> out;
    for (std::size_t t = 0; t < 2; ++t) {
        const Decimal value = ladder::compositeValue(zaikou[t], laddered, mode);
        out[t] = value.isZero() ? std::string() : value > Decimal(9999999999LL) ? "over" : value.toString();
    }
    return out;
}

} // namespace kiv::test::masterprice
