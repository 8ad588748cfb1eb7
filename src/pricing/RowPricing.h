#pragma once
// The composite unit price of one estimate row and the row's detail round trip, on a row text of
// the caller's: the grid view runs them on its row buffer, the composite unit-price sheet on
// copies of the estimate's rows, so that printing never changes a row of the document.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "estimate/KivMessagePass.h"
#include "pricing/FukugouEngine.h"
#include "pricing/KivDetail.h"

class RoumuList;

struct RowPricing {
    FukugouResult result;
    // The row was left as it is (a labour line without a price, or settings that cannot serve):
    // the breakdown shows what the row holds (HoldUnpricedDetail), never a composite of its own.
    bool kept = false;
    std::optional<KivDetail> detail;   // the breakdown as priced: every amount's text (RowPricingRules::texts)
    std::array<int, KivDetail::kRoumuLines> roumuNo{};   // the labour registration numbers as loaded
};

// How a pricing reports.
struct RowPricingReport {
    RowPlace place;        // the row its messages name
    // Whether the messages are given at all: a row already priced and reported in the same job
    // (the sheet's pages after the preparation) is priced silently.
    bool messages = true;
    // Labour line 1 has a productivity rate but no labour unit price: after the message (outside
    // a pass only) this may open the detail dialog on the row; true when the row changed, which
    // is then priced again.
    std::function<bool()> showDetail;
};

// What differs between the estimate's and the master's pricing of a row.
struct RowPricingRules {
    FukugouUse use = FukugouUse::Row;
    // The check that labour line 1 has a productivity rate but no labour unit price 1 (the
    // master asks it only in the composite unit-price style).
    bool labourCheck = true;
    // The breakdown's texts into RowPricing::detail. Without them the row is priced on its numbers
    // alone, and the same row texts are written: the recalculation prices every row so.
    bool texts = true;
    // When given, receives the row as its breakdown was last loaded: PricedKivDetail gives the
    // texts of that pricing from it.
    std::string* loadedRow = nullptr;
    // The settings cannot serve (no rounding, no style known): the row is not priced and keeps
    // the figures it holds, as with a labour line the list cannot price.
    bool keepRow = false;
};

// Prices `row` (1400 bytes after the call) from its breakdown: the composite unit prices into
// 15/16 (and 13/14 for 常時複合単価で表示する), flag 102 and the fields of material line 1 when
// several materials are priced without it. The messages go through KivRowMessage. A row with a
// labour line without a price (RoumuList::priced), or priced under rules.keepRow, is left
// as it is: the result's composite is the row's own (FukugouResult::labourUnpriced).
RowPricing PriceKivGyou(std::string& row, const RoumuList& roumu, int fukugouMarume, const RowPricingReport& report,
                        const RowPricingRules& rules = {});

// Tells the user that rows name labour line `no`, which `list` holds without a price, and keep
// their figures: once for the line, counting the rows of the pass that first meets it (a line the
// list lacks, or a list that cannot serve, was named when the file was read).
void SayNoLabourPrice(const RoumuList& list, int no, const RowPlace& place);

// What a labour line whose price the list cannot give shows in its amount: a word, never 0 (CP932).
const std::string& NoLabourPriceText();

// The breakdown `d`, just priced, as it is shown for a row that is not priced: each labour line
// whose price `list` cannot give says NoLabourPriceText in its amounts; the amounts that would
// take that price (労務費計, はつり補修, both その他) stay empty, and so does 材工計; the composite
// unit prices are `held1`/`held2`, the ones the row holds. `settingsUnusable` holds the row even
// when every labour line has its price (no row is computed then). Returns whether it held the row.
bool HoldUnpricedDetail(KivDetail& d, const RoumuList* list, bool settingsUnusable, const std::string& held1,
                        const std::string& held2);

// The breakdown of a row as PriceKivGyou prices it, with every amount's text, priced on a copy.
KivDetail PricedKivDetail(std::string_view row, const RoumuList& roumu, int fukugouMarume,
                          FukugouUse use = FukugouUse::Row);

// The breakdown's load and write-back without a dialog: the row's own fields rearranged by its
// flags. Returns the labour registration numbers as loaded. Refused values are reported through
// KivRowMessage when `report.messages` is set; `refused`, when given, tells whether any was.
std::array<int, 3> RefreshKivGyou(std::string& row, const RoumuList& roumu, const RowPricingReport& report,
                                  bool* refused = nullptr);
