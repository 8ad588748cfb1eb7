/*
 * Prepares copies of rows for printing and export and picks the price style the output shows.
 * HeldPriceOf works out which price a row's amount came from by computing the amount again from
 * each price. RowsCompositeStyle and ShowHeldUnitPrice are built on that test.
 * OutputCompositeStyle asks three sources in turn: usable settings, then the style stored when the
 * file was read, then the rows.
 */
#include "grid/PrintedRow.h"

#include "estimate/GyouRecord.h"
#include "estimate/KivDoc.h"
#include "estimate/SetteiRecord.h"
#include "platform/text/Cp932.h"

std::string PrintableText(std::string_view cp932) {
    std::string out(cp932);
    // The boundary check matters: a trail byte that happens to fall in the lead-byte range is not
    // blanked, only a lead byte standing alone at the end.
    if (!out.empty() && kiv::text::isCharBoundary(out, out.size() - 1) &&
        kiv::text::isLeadByte(static_cast<unsigned char>(out.back())))
        out.back() = ' ';
    return out;
}

void BlankTankaIfSuuOne(std::string& row) {
    const kiv::text::Decimal one(1);
    if (GyouRecord::toDecimal(row, GyouRecord::HiroidasiSuu1) == one &&
        GyouRecord::toDecimal(row, GyouRecord::SekisanSuu1) == one) {
        GyouRecord::blank(row, GyouRecord::Tanka1);
        GyouRecord::blank(row, GyouRecord::FukugouTanka1);
    }
}

HeldPrice HeldPriceOf(std::string_view row) {
    using G = GyouRecord;
    const kiv::text::Decimal amount = G::toDecimal(row, G::Kingaku1);
    auto gives = [&](int price) {
        return !G::isBlank(row, price) && !amount.isZero() &&
               (G::toDecimal(row, G::SekisanSuu1) * G::toDecimal(row, price)).rounded(1).truncated(0) == amount;
    };
    const bool composite = gives(G::FukugouTanka1), tanka = gives(G::Tanka1);
    // Both prices give the amount, or neither does: the row cannot tell the style.
    if (composite == tanka)
        return HeldPrice::Unknown;
    return composite ? HeldPrice::Composite : HeldPrice::Tanka;
}

bool OutputCompositeStyle(const CKivDoc& doc) {
    if (doc.SetteiUsable())
        return doc.IsFukugouStyle();
    if (doc.m_StyleAsRead)
        return *doc.m_StyleAsRead;
    return RowsCompositeStyle(doc);
}

bool RowsCompositeStyle(const CKivDoc& doc) {
    // The first row that decides wins, and later rows are not looked at. With no such row, or no
    // rows at all, the record's style is used.
    for (int i = 0; i < doc.PoolGyouCount(); ++i)
        if (const HeldPrice h = HeldPriceOf(doc.PoolGyou(i)); h != HeldPrice::Unknown)
            return h == HeldPrice::Composite;
    return doc.IsFukugouStyle();
}

void ShowHeldUnitPrice(std::string& row, const SetteiValues& settei) {
    using G = GyouRecord;
    if (settei.namesComputedRows())
        return;
    const HeldPrice held = HeldPriceOf(row);
    const bool composite = settei.SekisanYousiki == 1;
    // The held price is already the one this style prints, so nothing needs to move.
    if (held == HeldPrice::Unknown || (held == HeldPrice::Composite) == composite)
        return;
    const int shown = composite ? G::FukugouTanka1 : G::Tanka1;
    // The text is copied from the price the style does not print, and that field keeps its value.
    const std::string price(G::text(row, composite ? G::Tanka1 : G::FukugouTanka1));
    G::blank(row, shown);
    G::putNumber(row, shown, price);
}

bool RewriteRoumuIsshiki(std::string& row, const SetteiValues& settei) {
    const int bunNo = GyouRecord::toInt(row, GyouRecord::BunNo);
    // Only a row whose BunNo matches the 労務費1 or 労務費2 category is rewritten.
    if (!settei.matches(EnzanCode::Roumuhi1, bunNo) && !settei.matches(EnzanCode::Roumuhi2, bunNo))
        return false;
    GyouRecord::putNumber(row, GyouRecord::SekisanSuu1, "1");
    GyouRecord::blank(row, GyouRecord::Tanka1);
    // The unit's last two bytes (its tail field) stay as they are.
    GyouRecord::putText(row, GyouRecord::Tanni, kiv::text::sj("式"));
    return true;
}
