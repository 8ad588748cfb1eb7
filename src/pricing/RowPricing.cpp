#include "pricing/RowPricing.h"

#include <map>

#include "estimate/GyouRecord.h"
#include "estimate/KivMessagePass.h"
#include "estimate/RoumuList.h"
#include "platform/text/Cp932.h"
#include "platform/text/Number.h"

using G = GyouRecord;

namespace {

const std::string kSeveralMaterials =
    "複数の材料が登録されていますので材料を合計して表示にチェックは解除されません。";
const std::string kLabourMissing1 = "編集中の行に労務単価1が入力されていません。";
const std::string kLabourMissing2 = "行目の細詳を呼び出して確認してください。";
// Collected over a pass, where the row of each message is given apart.
const std::string kLabourMissingPass = "労務単価1が入力されていない行があります。細詳を呼び出して確認してください。";
// A row naming a labour line that is in the list without a price: alone, and as a pass gives it.
const std::string kNoPrice1 = "登録番号";
const std::string kNoPrice2 = "の職種に労務単価1が入力されていないため、この行は計算せず、保存されている単価と金額のまま残します。";
const std::string kNoPricePass =
    "労務単価1が入力されていない職種を使う行があります。その行は計算せず、保存されている単価と金額のまま残します。"
    "労務単価登録で単価を入力すると計算されます。";
const std::string kTooWide = "複合単価が10桁を越ています。訂正してください。";

} // namespace

RowPricing PriceKivGyou(std::string& row, const RoumuList& roumu, int fukugouMarume, const RowPricingReport& report,
                        const RowPricingRules& rules) {
    G::fitLength(row);
    const FukugouOptions options{fukugouMarume, rules.use};
    RowPricing p;
    bool fukuHyouji = false;
    auto price = [&] {
        if (rules.loadedRow)
            *rules.loadedRow = row;
        if (!rules.texts) {
            FukugouInput in;
            const KivRowNumbers n = LoadFukugouInput(in, row, roumu);
            fukuHyouji = n.fukuHyouji;
            p.roumuNo = n.roumuNo;
            return CalcFukugou(in, options);
        }
        KivDetail& detail = p.detail.emplace(LoadedKivDetail(row, roumu));
        fukuHyouji = detail.m_FukuHyouji != 0;
        p.roumuNo = detail.RoumuNumbers();
        return CalcFukugou(detail, options);
    };
    // Several materials priced while 材料を合計して表示 is off: the flag goes on. A row that had
    // neither flag took material line 1 from its own 補給 and unit prices; with the flag set the
    // next load takes line 1 from the line's own fields, so they receive those values now.
    auto severalMaterials = [&](const FukugouResult& r) {
        if (!r.severalMaterials)
            return;
        if (!fukuHyouji) {
            if (G::isBlank(row, G::Hokyuu))
                G::putNumber(row, G::Zai1Suu, G::DefaultHokyuu);
            else
                G::putNumber(row, G::Zai1Suu, std::string(G::text(row, G::Hokyuu)));
            G::putNumber(row, G::Zai1Tanka1, std::string(G::text(row, G::Tanka1)));
            G::putNumber(row, G::Zai1Tanka2, std::string(G::text(row, G::Tanka2)));
        }
        G::putNumber(row, G::ZaiGoukei, "1");
        if (report.messages)
            KivRowMessage(kSeveralMaterials, report.place);
    };

    FukugouResult r = price();
    // A labour line without a price (the list cannot serve, lacks the line, or holds it without a
    // price), or settings that cannot serve, leave the row as it is: its composite prices and the
    // amounts taken from them stay what the row holds, and what the calculators below it read is
    // that composite. A list that cannot serve was named with its file when it was read; a line
    // without a price is named here, once (SayNoLabourPrice).
    const int noPrice = rules.keepRow ? 0 : noPriceRoumuNo(roumu, row);
    if (rules.keepRow || noPrice != 0) {
        r.labourUnpriced = !rules.keepRow;
        if (noPrice != 0 && report.messages)
            SayNoLabourPrice(roumu, noPrice, report.place);
        for (std::size_t i = 0; i < 2; ++i) {
            r.kekka.Tanka[i] = G::toDecimal(row, i == 0 ? G::FukugouTanka1 : G::FukugouTanka2);
            r.compositeText[i] = std::string(kiv::text::trimBlanks(G::raw(row, i == 0 ? G::FukugouTanka1 : G::FukugouTanka2)));
        }
        if (p.detail)
            HoldUnpricedDetail(*p.detail, &roumu, rules.keepRow, r.compositeText[0], r.compositeText[1]);
        p.kept = true;
        p.result = std::move(r);
        return p;
    }
    severalMaterials(r);
    if (r.labourPriceMissing && rules.labourCheck && report.messages) {
        const std::string text = kLabourMissing1 + kiv::text::cformat("%04d", report.place.gyou) + kLabourMissing2;
        // The user has just seen the labour line when the dialog changed the row: the row is
        // priced again as the dialog left it, without a second question.
        if (KivRowMessage(text, report.place, kLabourMissingPass) && report.showDetail && report.showDetail()) {
            r = price();
            severalMaterials(r);
        }
    }

    // Write-back: 13/14 for 常時複合単価で表示する (as loaded), then 15/16. A composite that does not
    // fit its 10 characters leaves the track's fields blank.
    const std::array<int, 2> tanka{G::Tanka1, G::Tanka2};
    const std::array<int, 2> fukugou{G::FukugouTanka1, G::FukugouTanka2};
    auto writes = [&](std::size_t i) { return !r.compositeText[i].empty() && !r.tooWide[i]; };
    if (fukuHyouji)
        for (std::size_t i = 0; i < 2; ++i) {
            G::blank(row, tanka[i]);
            if (writes(i))
                G::putNumber(row, tanka[i], r.compositeText[i]);
        }
    for (std::size_t i = 0; i < 2; ++i) {
        G::blank(row, fukugou[i]);
        if (writes(i))
            G::putNumber(row, fukugou[i], r.compositeText[i]);
    }
    if (report.messages)
        for (std::size_t i = 0; i < 2; ++i)
            if (r.tooWide[i])
                KivRowMessage(kTooWide, report.place);
    p.result = std::move(r);
    return p;
}

void SayNoLabourPrice(const RoumuList& list, int no, const RowPlace& place) {
    // A list that cannot serve, or lacks the line, was named with its file when it was read.
    if (!list.byNumber(no))
        return;
    // Said once for the line, in the pass (or the row's own commit) that first met it: the rows
    // of that pass are counted, and a later pass, print or save says nothing more of it.
    std::map<int, std::uint64_t>& said = list.noPriceSaid();
    const std::uint64_t pass = KivMessagePass::Serial();
    const auto it = said.find(no);
    if (it != said.end() && (pass == 0 || it->second != pass))
        return;
    said[no] = pass;
    KivRowMessage(kNoPrice1 + std::to_string(no) + kNoPrice2, place, kNoPricePass);
}

const std::string& NoLabourPriceText() {
    static const std::string word = kiv::text::sj("単価なし");
    return word;
}

bool HoldUnpricedDetail(KivDetail& d, const RoumuList* list, bool settingsUnusable, const std::string& held1,
                        const std::string& held2) {
    const std::array<int, KivDetail::kRoumuLines> numbers = d.RoumuNumbers();
    bool unpriced = false;
    for (std::size_t j = 0; j < numbers.size(); ++j)
        if (list && numbers[j] >= 1 && !list->priced(numbers[j])) {
            unpriced = true;
            d.m_RoumuKingaku1[j] = NoLabourPriceText();
            d.m_RoumuKingaku2[j] = NoLabourPriceText();
        }
    if (!unpriced && !settingsUnusable)
        return false;
    if (unpriced) {
        // Each of these takes the labour amounts: without a price they are not known.
        for (std::string* t : {&d.m_RoumuKei1, &d.m_RoumuKei2, &d.m_Haturi.Kingaku1, &d.m_Haturi.Kingaku2,
                               &d.m_Sonota1.Kingaku1, &d.m_Sonota1.Kingaku2, &d.m_Sonota2.Kingaku1, &d.m_Sonota2.Kingaku2})
            t->clear();
    }
    d.m_ZaikouKei1.clear();
    d.m_ZaikouKei2.clear();
    d.m_FukugouTanka1 = held1;
    d.m_FukugouTanka2 = held2;
    return true;
}

KivDetail PricedKivDetail(std::string_view row, const RoumuList& roumu, int fukugouMarume, FukugouUse use) {
    std::string copy(row);
    G::fitLength(copy);
    KivDetail d = LoadedKivDetail(copy, roumu);
    CalcFukugou(d, {fukugouMarume, use});
    return d;
}

std::array<int, 3> RefreshKivGyou(std::string& row, const RoumuList& roumu, const RowPricingReport& report,
                                  bool* refused) {
    G::fitLength(row);
    const KivDetailSource source{G::BunNo, false, true, false, false};
    // Every row of an estimate is refreshed for the composite sheet: one breakdown per thread
    // keeps its texts' room from row to row.
    thread_local KivDetail detail;
    ReloadKivDetail(detail, row, roumu, source);
    const std::vector<std::string> messages = WriteKivDetail(row, detail, KivWriteBack::Refresh, source);
    if (refused)
        *refused = !messages.empty();
    if (report.messages)
        for (const std::string& m : messages)
            KivRowMessage(m, report.place);
    return detail.RoumuNumbers();
}
