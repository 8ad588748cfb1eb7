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
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/SavedFileReader.h"

namespace kiv::test::masterprice {

struct Labour {
    double price1 = 0, price2 = 0;
};

// A text read as atof reads it: blanks skipped, a number up to the first other character.
inline double number(std::string_view s) { return std::atof(std::string(s).c_str()); }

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

inline std::string format(const char* f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}
// An amount rounded as mode `mode` rounds amounts: two decimals in mode 3; otherwise rounded at
// one decimal and the decimal dropped.
inline double amount(double v, int mode) {
    if (mode == 3)
        return number(format("%13.2f", v));
    const std::string s = format("%12.1f", v);
    return number(s.substr(0, s.size() - 2));
}
// The ladder of mode `mode` on a composite value `w` (an amount as `amount` left it).
inline double ladder(double w, int mode) {
    if (mode < 1 || mode > 3)
        return w;
    const double whole = amount(w, 1);   // "%12.1f" less its point and decimal
    if (w < 100)
        return mode == 3 ? number(format("%10.f", w)) : w;
    if (mode == 1)
        return w < 10000 ? std::floor(whole / 10) * 10 : std::floor(whole / 100) * 100;
    if (w >= 1e9)
        return w;
    double p = 10;
    for (double top = 10000; w >= top; top *= 10)
        p *= 10;
    if (mode == 2)
        return std::floor(whole / p) * p;
    // Half-up: P added when the part below P reaches half of it, then cut (after the one-decimal
    // formatting, as every cut).
    const double below = w - std::floor(w / p) * p;
    return std::floor(amount(below >= p / 2 ? w + p : w, 1) / p) * p;
}

// The composite texts of both tracks, as the fields 15 and 16 hold them without their blanks
// ("" for 0; "over" for a price that does not fit ten digits). None for a row naming a labour
// line that the list does not hold: a list cut short prices no labour, and such a row keeps the
// price it was saved with.
inline std::optional<std::array<std::string, 2>> composite(std::string_view row, const std::vector<Labour>& labour,
                                                           int mode) {
    using saved::field;
    auto num = [&row](int f) { return number(field(row, f)); };
    const bool fukuHyouji = num(101) == 1, zaiGoukei = num(102) == 1;
    // 材工計 and 労務費計 of each track.
    std::array<double, 2> zaikou{}, roumu{};
    for (int t = 0; t < 2; ++t) {
        // Material lines: line 1 the row itself (補給, 単価) unless a flag is set.
        double prices = 0, materials = 0;
        for (int k = 1; k <= 7; ++k) {
            const int base = 37 + 8 * (k - 1);
            const bool own = k > 1 || fukuHyouji || zaiGoukei;
            const double q = own ? num(base + 3) : num(29);
            const double p = own ? num(base + 5 + t) : num(13 + t);
            prices += p;
            materials += amount(q * p, mode);
        }
        double labourSum = 0;
        const int rates[] = {21, 22, 100}, numbers[] = {95, 96, 97};
        for (int j = 0; j < 3; ++j) {
            const long long n = saved::wholeNumber(row, numbers[j]);
            if (n < 1)
                continue;
            if (n > static_cast<long long>(labour.size()))
                return std::nullopt;
            const Labour& l = labour[static_cast<std::size_t>(n - 1)];
            labourSum += amount(num(rates[j]) * (t == 0 ? l.price1 : l.price2), mode);
        }
        auto r = [mode](double v) { return amount(v, mode); };
        const double tugite = r(num(23) * prices), setugou = r(num(24) * prices), siji = r(num(25) * prices),
                     fuzoku = r(num(28) * prices);
        const double haturi = r(num(26) * labourSum);
        const double zatuzai = r(num(30) * (materials + fuzoku + tugite + setugou + siji));
        const double unpan = r(num(27) * (materials + tugite + setugou + siji + zatuzai));
        const double zairyou = r(materials + tugite + setugou + siji + fuzoku);
        roumu[static_cast<std::size_t>(t)] = r(labourSum);
        const double sonota1 = r(num(31) * (roumu[static_cast<std::size_t>(t)] + haturi));
        const double sonota2 = r(num(32) * (roumu[static_cast<std::size_t>(t)] + zairyou + zatuzai + unpan));
        zaikou[static_cast<std::size_t>(t)] =
            r(zairyou + unpan + zatuzai + roumu[static_cast<std::size_t>(t)] + sonota1 + sonota2 + haturi);
    }
    // The ladder for a row with labour on either track (or one that sums its materials); else
    // the 材工計 rounded to a whole number.
    const bool laddered = roumu[0] != 0 || roumu[1] != 0 || zaiGoukei;
    std::array<std::string, 2> out;
    for (std::size_t t = 0; t < 2; ++t) {
        std::string text;
        if (laddered) {
            text = format("%12.1f", ladder(zaikou[t], mode));
            text = text.substr(0, text.size() - 2);
        } else {
            text = format("%10.f", zaikou[t]);
        }
        const double value = number(text);
        text.erase(0, text.find_first_not_of(' '));
        out[t] = value == 0 ? std::string() : value > 9999999999.0 ? "over" : text;
    }
    return out;
}

} // namespace kiv::test::masterprice
