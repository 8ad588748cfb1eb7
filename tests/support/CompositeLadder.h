#pragma once
// The rounding of a composite unit price (複合単価) as the tests work it out from the pricing
// rules, in exact decimal arithmetic, for the estimate's and the master's figure models alike:
// each line's amount rounded as the composite rounding mode rounds amounts, and the 材工計 of a
// row with labour (or one that sums its materials) taken through that mode's ladder.
#include "platform/text/Decimal.h"

namespace kiv::test::ladder {

using text::Decimal;

inline Decimal tenTo(int digits) {
    Decimal v(1);
    for (int i = 0; i < digits; ++i)
        v *= Decimal(10);
    return v;
}
// An amount as a 12-character amount field holds it: rounded to tenths, the tenths dropped.
inline Decimal wholeAmount(const Decimal& v) { return v.rounded(1).truncated(0); }
// One line's amount under composite rounding mode `mode`: to hundredths in mode 3, otherwise
// the whole amount.
inline Decimal lineAmount(const Decimal& v, int mode) { return mode == 3 ? v.rounded(2) : wholeAmount(v); }
// The composite value W through the ladder of mode `mode` (W as `lineAmount` left it). Below
// 10,000 every mode works at tens; above, mode 1 at hundreds, modes 2 and 3 at the third
// significant digit up to 999,999,999 and not at all from 1,000,000,000. Modes 1 and 2 cut,
// mode 3 rounds half up; below 100 only mode 3 rounds, to whole yen. Any other mode leaves W.
inline Decimal ladder(const Decimal& w, int mode) {
    if (mode != 1 && mode != 2 && mode != 3)
        return w;
    if (w < Decimal(100))
        return mode == 3 ? w.rounded(0) : w;
    int digits = 1;   // the place cut to is 10^digits
    if (w >= Decimal(10000)) {
        if (mode == 1) {
            digits = 2;
        } else {
            if (w >= Decimal(1000000000LL))
                return w;
            digits = 2;
            for (Decimal bound(100000); w >= bound; bound *= Decimal(10))
                ++digits;
        }
    }
    Decimal v = w;
    if (mode == 3 && (w - w.truncated(-digits)) * Decimal(2) >= tenTo(digits))
        v = w + tenTo(digits);
    return wholeAmount(v).truncated(-digits);
}
// The composite a field shows for the 材工計 `w`: through the ladder when the row has labour or
// sums its materials, else rounded to whole yen.
inline Decimal compositeValue(const Decimal& w, bool laddered, int mode) {
    return laddered ? wholeAmount(ladder(w, mode)) : w.rounded(0);
}

} // namespace kiv::test::ladder
