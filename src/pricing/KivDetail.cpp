#include "pricing/KivDetail.h"

#include "estimate/RoumuList.h"
#include "platform/text/Cp932.h"
#include "platform/text/Number.h"
#include "pricing/FukugouEngine.h"

using kiv::text::sj;
using G = GyouRecord;

namespace {

constexpr int kZaiStride = 8;
// Field of material line k (0..6) given line 1's field.
constexpr int zaiField(int line1Field, int k) { return line1Field + kZaiStride * k; }

constexpr std::array<int, 3> kRoumuNoField{G::Roumu1No, G::Roumu2No, G::Roumu3No};
constexpr std::array<int, 3> kRoumuBukakeField{G::Bukake1, G::Bukake2, G::Roumu3Bukake};
constexpr std::array<int, 3> kRoumuBikouField{G::Roumu1Bikou, G::Roumu2Bikou, G::Roumu3Bikou};

// A field's text into `to`, in the room it already has (the row refresh reuses one breakdown).
void setText(std::string& to, std::string_view row, int field) { to.assign(G::text(row, field)); }

// Only the value 1 counts as set, so a stored 2 reads as unset.
bool flagSet(std::string_view row, int field) { return G::toInt(row, field) == 1; }

// The unit: the four bytes of fields 11 and 12 as stored, without the blanks after them. The grid
// types them as two cells, so a blank may end the first ("m" then "ZH"): joining the two texts
// would close it up, and OK would write the closed-up unit back over the four bytes.
void setUnit(std::string& to, std::string_view row) {
    // Joins the raw bytes of both fields and then trims only trailing blanks. An inner blank, as
    // in "m ZH", is kept.
    to.assign(G::raw(row, G::Tanni));
    to.append(G::raw(row, G::TanniTail));
    to.erase(kiv::text::trimRightBlanks(to).size());
}

// The captions the overflow messages name the fields by.
const char* fieldCaption(int field) {
    // Fields with a caption of their own are matched first. Material fields are then named by
    // their offset within the 8-field stride.
    switch (field) {
    case G::KoumokuNo: case G::BunNo: return "分類";
    case G::BunGyouNo: return "ＮＯ";
    case G::Hinmei: return "名称";
    case G::Kikaku: return "規格";
    case G::Tanni: return "単位";
    case G::Tanka1: return "単価1";
    case G::Tanka2: return "単価2";
    case G::FukugouTanka1: return "複合単価1";
    case G::FukugouTanka2: return "複合単価2";
    case G::Bukake1: case G::Bukake2: case G::Roumu3Bukake: return "歩掛";
    case G::TugiteRitu: return "継ぎ手の掛率";
    case G::SetugouRitu: return "接合材の掛率";
    case G::SijiRitu: return "支持材の掛率";
    case G::HaturiRitu: return "はつりの掛率";
    case G::UnpanRitu: return "運搬費の掛率";
    case G::FuzokuRitu: return "付属品の掛率";
    case G::Hokyuu: return "補給";
    case G::ZatuzaiRitu: return "雑材の掛率";
    case G::Sonota1Ritu: return "その他１の掛率";
    case G::Sonota2Ritu: return "その他２の掛率";
    case G::UnpanKingaku1: return "運搬費の金額1";
    case G::UnpanKingaku2: return "運搬費の金額2";
    case G::Roumu1No: case G::Roumu2No: case G::Roumu3No: return "労務のNO";
    default: break;
    }
    // Offsets 1-6 of a material line have captions. Offsets 0 and 7, and every field outside the
    // material range, fall back to 詳細.
    if (field >= G::Zai1MotoTanka && field <= G::Zai7Bikou) {
        switch ((field - G::Zai1MotoTanka) % kZaiStride) {
        case 1: return "材料の名称";
        case 2: return "材料の規格";
        case 3: return "材料の数量";
        case 4: return "材料の単位";
        case 5: return "材料の単価1";
        case 6: return "材料の単価2";
        default: break;
        }
    }
    return "詳細";
}

// Writes fields and keeps the messages of values that did not fit.
class Writer {
public:
    // The row goes through G::padLength once, before any put, blank or unit writes into it.
    explicit Writer(std::string& row) : m_Row(row) { G::padLength(m_Row); }

    void put(int field, const std::string& text) {
        // The field's layout picks text or number writing. A false return records a message with
        // the field's caption and layout width.
        const bool ok = G::layout(field).IsText ? G::putText(m_Row, field, text) : G::putNumber(m_Row, field, text);
        if (!ok)
            refuse(field, text, G::layout(field).Width);
    }
    // Remarks: cut to the field on a character boundary.
    void fitted(int field, const std::string& text) { G::putTextFitted(m_Row, field, text); }
    void blank(int field) { G::blank(m_Row, field); }
    // The 4-byte unit over fields 11 and 12, from their first byte.
    void unit(const std::string& text) {
        // Only trailing blanks are ignored when measuring. A unit wider than both fields together
        // is refused and nothing is written.
        const std::string_view t = kiv::text::trimRightBlanks(text);
        const auto width = static_cast<std::size_t>(G::layout(G::Tanni).Width + G::layout(G::TanniTail).Width);
        if (t.size() > width) {
            refuse(G::Tanni, text, static_cast<int>(width));
            return;
        }
        // The trimmed unit is padded with blanks to the combined width and written as one span
        // from Tanni's offset. This relies on TanniTail directly following Tanni in the row. With
        // a width of 4, "mZH" is written as "mZH ".
        std::string cell(t);
        cell.resize(width, ' ');
        m_Row.replace(static_cast<std::size_t>(G::layout(G::Tanni).Offset), width, cell);
    }

    std::vector<std::string> messages;

private:
    void refuse(int field, const std::string& text, int width) {
        // The message shows the refused value without surrounding blanks, converted to UTF-8.
        const std::string value = kiv::text::toUtf8(kiv::text::trimBlanks(text));
        messages.push_back(std::string(fieldCaption(field)) + "の「" + value + "」は" + std::to_string(width) +
                           "桁に入りきらないため、書き込みませんでした。");
    }
    std::string& m_Row;
};

// Any number below 1 becomes 0, the number that LookupRoumu and LoadFukugouInput treat as no
// labour line.
int roumuNumber(std::string_view text) {
    const int n = kiv::text::parseInt(text);
    return n < 1 ? 0 : n;
}

// Gives empty text when the record ends before `pos`. A part cut short by the record's end is
// returned as far as it goes, without trailing blanks.
std::string lookupPart(const std::string& line, std::size_t pos, std::size_t width) {
    if (pos >= line.size())
        return {};
    return std::string(kiv::text::trimRightBlanks(std::string_view(line).substr(pos, width)));
}

} // namespace

// Every lump-sum line starts with a quantity of "1" and the unit 式, converted once into a static
// string.
IssikiLine::IssikiLine() : Suu("1") {
    // Looked up once: every row's pricing builds nine of these.
    static const std::string& shiki = sj("式");
    Tanni = shiki;
}

KivDetail::KivDetail() {
    // All labour lines start with the unit 人.
    static const std::string& nin = sj("人");
    m_RoumuTanni.fill(nin);
}

// Converts each labour line's number text with roumuNumber, so missing or non-positive numbers
// come out as 0.
std::array<int, KivDetail::kRoumuLines> KivDetail::RoumuNumbers() const {
    std::array<int, kRoumuLines> n{};
    for (int j = 0; j < kRoumuLines; ++j)
        n[static_cast<std::size_t>(j)] = roumuNumber(m_RoumuNo[static_cast<std::size_t>(j)]);
    return n;
}

// Gives an empty RoumuLookup when the number is below 1 or the list has no record for it.
// Otherwise the trade and both unit prices are cut from the record's text at fixed positions.
RoumuLookup LookupRoumu(const RoumuList& roumu, int no) {
    RoumuLookup r;
    const RoumuRecord* line = no >= 1 ? roumu.byNumber(no) : nullptr;
    if (!line)
        return r;
    const std::string& t = line->text();
    r.Syokusyu = lookupPart(t, RoumuRecord::SyokusyuPos, RoumuRecord::SyokusyuWidth);
    r.Tanka1 = lookupPart(t, RoumuRecord::Tanka1Pos, RoumuRecord::TankaWidth);
    r.Tanka2 = lookupPart(t, RoumuRecord::Tanka2Pos, RoumuRecord::TankaWidth);
    return r;
}

namespace {

// The load's fields into a breakdown that holds its constructor defaults.
void loadFields(KivDetail& d, std::string_view row, const RoumuList& roumu, const KivDetailSource& src) {
    // The flags decide where material line 1 comes from, so they are read first.
    d.m_FukuHyouji = flagSet(row, G::FukuHyouji) ? 1 : 0;
    d.m_ZaiGoukei = flagSet(row, G::ZaiGoukei) ? 1 : 0;
    const bool ownLine1 = d.m_FukuHyouji || d.m_ZaiGoukei;

    setText(d.m_BunNo, row, src.bunNoField);
    setText(d.m_BunGyouNo, row, G::BunGyouNo);
    setText(d.m_Hinmei, row, G::Hinmei);
    setText(d.m_Kikaku, row, G::Kikaku);
    setUnit(d.m_Tanni, row);
    setText(d.m_FukugouTanka1, row, G::FukugouTanka1);
    setText(d.m_FukugouTanka2, row, G::FukugouTanka2);
    setText(d.m_Bikou1, row, G::Bikou1);
    setText(d.m_Bikou2, row, G::Bikou2);

    for (int k = 0; k < KivDetail::kZaiLines; ++k) {
        const auto i = static_cast<std::size_t>(k);
        setText(d.m_ZaiHinmei[i], row, zaiField(G::Zai1Hinmei, k));
        setText(d.m_ZaiKikaku[i], row, zaiField(G::Zai1Kikaku, k));
        setText(d.m_ZaiTanni[i], row, zaiField(G::Zai1Tanni, k));
        setText(d.m_ZaiBikou[i], row, zaiField(G::Zai1Bikou, k));
        if (k > 0 || ownLine1) {
            setText(d.m_ZaiSuu[i], row, zaiField(G::Zai1Suu, k));
            setText(d.m_ZaiTanka1[i], row, zaiField(G::Zai1Tanka1, k));
            setText(d.m_ZaiTanka2[i], row, zaiField(G::Zai1Tanka2, k));
        }
    }
    if (!ownLine1) {
        // The row itself is material line 1; a blank supply factor is a quantity of 1.
        if (G::isBlank(row, G::Hokyuu))
            d.m_ZaiSuu[0].assign(G::DefaultHokyuu);
        else
            setText(d.m_ZaiSuu[0], row, G::Hokyuu);
        setText(d.m_ZaiTanka1[0], row, G::Tanka1);
        setText(d.m_ZaiTanka2[0], row, G::Tanka2);
    }

    for (int j = 0; j < KivDetail::kRoumuLines; ++j) {
        const auto i = static_cast<std::size_t>(j);
        setText(d.m_RoumuNo[i], row, kRoumuNoField[i]);
        setText(d.m_RoumuBukake[i], row, kRoumuBukakeField[i]);
        // With withRoumuBikou or withRoumuLookup off, the labour remarks, trade and prices keep
        // whatever the breakdown held before.
        if (src.withRoumuBikou)
            setText(d.m_RoumuBikou[i], row, kRoumuBikouField[i]);
        if (!src.withRoumuLookup)
            continue;
        // Each load replaces the trade and both prices. A line with no number or an unknown number
        // gets them empty.
        const RoumuLookup r = LookupRoumu(roumu, roumuNumber(d.m_RoumuNo[i]));
        d.m_RoumuSyokusyu[i] = r.Syokusyu;
        d.m_RoumuTanka1[i] = r.Tanka1;
        d.m_RoumuTanka2[i] = r.Tanka2;
    }

    setText(d.m_Tugite.Ritu, row, G::TugiteRitu);
    setText(d.m_Setugou.Ritu, row, G::SetugouRitu);
    setText(d.m_Siji.Ritu, row, G::SijiRitu);
    setText(d.m_Haturi.Ritu, row, G::HaturiRitu);
    setText(d.m_Unpan.Ritu, row, G::UnpanRitu);
    setText(d.m_Unpan.Kingaku1, row, G::UnpanKingaku1);
    setText(d.m_Unpan.Kingaku2, row, G::UnpanKingaku2);
    if (src.withFuzoku)
        setText(d.m_Fuzoku.Ritu, row, G::FuzokuRitu);
    setText(d.m_Zatuzai.Ritu, row, G::ZatuzaiRitu);
    setText(d.m_Sonota1.Ritu, row, G::Sonota1Ritu);
    setText(d.m_Sonota2.Ritu, row, G::Sonota2Ritu);
}

} // namespace

// Resetting first means fields skipped by the KivDetailSource options come back as constructor
// defaults, not as values left from an earlier row.
void LoadKivDetail(KivDetail& d, std::string_view row, const RoumuList& roumu, const KivDetailSource& src) {
    d = KivDetail();
    loadFields(d, row, roumu, src);
}

// Keeps every field that loadFields leaves alone, such as lookup results when withRoumuLookup is
// off, or 付属品's rate when withFuzoku is off.
void ReloadKivDetail(KivDetail& d, std::string_view row, const RoumuList& roumu, const KivDetailSource& src) {
    loadFields(d, row, roumu, src);
}

KivDetail LoadedKivDetail(std::string_view row, const RoumuList& roumu, const KivDetailSource& src) {
    KivDetail d;
    loadFields(d, row, roumu, src);
    return d;
}

KivRowNumbers LoadFukugouInput(FukugouInput& in, std::string_view row, const RoumuList& roumu) {
    // The same fields as LoadKivDetail's, read as numbers: a number read from a field's text or
    // from its bytes is the same (the reading stops at the first character past the number).
    in = FukugouInput();
    KivRowNumbers n;
    n.fukuHyouji = flagSet(row, G::FukuHyouji);
    in.zaiGoukei = flagSet(row, G::ZaiGoukei);
    const bool ownLine1 = n.fukuHyouji || in.zaiGoukei;
    for (int k = ownLine1 ? 0 : 1; k < KivDetail::kZaiLines; ++k) {
        // An unused material line is all blanks: its numbers read as the zeros they hold.
        const auto lineStart = static_cast<std::size_t>(G::MaterialOffset + G::MaterialLength * k);
        const auto lineLength = static_cast<std::size_t>(G::MaterialLength);
        // An all-blank line is skipped. A row too short to hold the whole line is not skipped and
        // is read field by field.
        if (row.size() >= lineStart + lineLength && kiv::text::trimRightBlanks(row.substr(lineStart, lineLength)).empty())
            continue;
        const auto i = static_cast<std::size_t>(k);
        in.zaiSuu[i] = G::toDecimal(row, zaiField(G::Zai1Suu, k));
        in.zaiTanka[0][i] = G::toDecimal(row, zaiField(G::Zai1Tanka1, k));
        in.zaiTanka[1][i] = G::toDecimal(row, zaiField(G::Zai1Tanka2, k));
    }
    if (!ownLine1) {
        // Mirrors loadFields: a blank supply factor reads as the parsed DefaultHokyuu.
        in.zaiSuu[0] = G::isBlank(row, G::Hokyuu) ? kiv::text::parseDecimal(G::DefaultHokyuu) : G::toDecimal(row, G::Hokyuu);
        in.zaiTanka[0][0] = G::toDecimal(row, G::Tanka1);
        in.zaiTanka[1][0] = G::toDecimal(row, G::Tanka2);
    }
    for (std::size_t j = 0; j < KivDetail::kRoumuLines; ++j) {
        n.roumuNo[j] = roumuNumber(G::text(row, kRoumuNoField[j]));
        in.roumuBukake[j] = G::toDecimal(row, kRoumuBukakeField[j]);
        const RoumuRecord* line = n.roumuNo[j] >= 1 ? roumu.byNumber(n.roumuNo[j]) : nullptr;
        if (!line)
            continue;
        const std::string& t = line->text();
        // A record shorter than a price's position leaves that price at 0. The price is parsed
        // untrimmed, since parsing stops past the number.
        for (std::size_t i = 0; i < 2; ++i) {
            const std::size_t pos = i == 0 ? RoumuRecord::Tanka1Pos : RoumuRecord::Tanka2Pos;
            if (pos < t.size())
                in.roumuTanka[i][j] = kiv::text::parseDecimal(std::string_view(t).substr(pos, RoumuRecord::TankaWidth));
        }
    }
    // The rates in the order of the Issiki enum, so in.ritu[k] matches Issiki value k.
    const std::array<int, kIssikiCount> rate{G::TugiteRitu, G::SetugouRitu, G::SijiRitu,  G::FuzokuRitu, G::HaturiRitu,
                                             G::ZatuzaiRitu, G::UnpanRitu,  G::Sonota1Ritu, G::Sonota2Ritu};
    for (std::size_t k = 0; k < kIssikiCount; ++k) {
        in.ritu[k] = G::toDecimal(row, rate[k]);
        in.suu[k] = 1;   // IssikiLine's quantity
    }
    return n;
}

// Writes the header fields first, then the unit prices, which depend on `how` and the two flags,
// then every remaining field in the row's layout.
std::vector<std::string> WriteKivDetail(std::string& row, const KivDetail& d, KivWriteBack how,
                                        const KivDetailSource& src) {
    Writer w(row);
    const bool fuku = d.m_FukuHyouji != 0;
    const bool goukei = d.m_ZaiGoukei != 0;

    w.put(G::Hinmei, d.m_Hinmei);
    w.put(G::Kikaku, d.m_Kikaku);
    w.unit(d.m_Tanni);

    // Unit prices of both tracks.
    if (how == KivWriteBack::Dialog) {
        // The per-track fields and texts, so one loop writes track 1 and track 2 alike.
        struct Track {
            int tanka, zaiTanka;
            const std::string& fukugou;
            const std::string& zaiKei;
            const std::string& line1;
        };
        const std::array<Track, 2> tracks{{
            {G::Tanka1, G::Zai1Tanka1, d.m_FukugouTanka1, d.m_ZaiKei1, d.m_ZaiTanka1[0]},
            {G::Tanka2, G::Zai1Tanka2, d.m_FukugouTanka2, d.m_ZaiKei2, d.m_ZaiTanka2[0]},
        }};
        for (const Track& t : tracks) {
            if (fuku) {
                w.put(t.tanka, t.fukugou);
                w.put(t.zaiTanka, t.line1);
            }
            if (fuku && src.fukuBeforeGoukei)
                continue;
            if (goukei) {
                const kiv::text::Decimal kei = kiv::text::parseDecimal(t.zaiKei);
                if (!kei.isZero()) {
                    w.put(t.tanka, kiv::text::cformat("%10.f", kei));
                    w.put(t.zaiTanka, t.line1);
                }
            } else {
                w.put(t.tanka, t.line1);
            }
        }
    } else {
        // The row's own fields rearranged: the texts are those the load took from the row.
        if (!fuku && !goukei) {
            w.put(G::Zai1Tanka1, d.m_ZaiTanka1[0]);
        } else if (fuku && !goukei) {
            w.put(G::Tanka1, d.m_ZaiTanka1[0]);
            w.put(G::Tanka2, d.m_FukugouTanka2);
        } else if (fuku && goukei) {
            w.put(G::Tanka1, d.m_FukugouTanka1);
            w.put(G::Tanka2, d.m_FukugouTanka2);
        }
        if (fuku || goukei) {
            w.put(G::Zai1Tanka1, d.m_ZaiTanka1[0]);
            w.put(G::Zai1Tanka2, d.m_ZaiTanka2[0]);
        }
    }

    w.put(G::FukugouTanka1, d.m_FukugouTanka1);
    w.put(G::FukugouTanka2, d.m_FukugouTanka2);
    w.fitted(G::Bikou1, d.m_Bikou1);
    w.fitted(G::Bikou2, d.m_Bikou2);
    w.put(G::Bukake1, d.m_RoumuBukake[0]);
    w.put(G::Bukake2, d.m_RoumuBukake[1]);
    w.put(G::TugiteRitu, d.m_Tugite.Ritu);
    w.put(G::SetugouRitu, d.m_Setugou.Ritu);
    w.put(G::SijiRitu, d.m_Siji.Ritu);
    w.put(G::HaturiRitu, d.m_Haturi.Ritu);
    w.put(G::UnpanRitu, d.m_Unpan.Ritu);
    if (src.withFuzoku)
        w.put(G::FuzokuRitu, d.m_Fuzoku.Ritu);

    // Quantity of material line 1: the supply factor of a row without flags, else its own field.
    if (how == KivWriteBack::Dialog) {
        if (!fuku && !goukei) {
            w.put(G::Hokyuu, d.m_ZaiSuu[0]);
        } else {
            w.put(G::Zai1Suu, d.m_ZaiSuu[0]);
            w.blank(G::Hokyuu);
        }
    } else {
        // Zai1Suu is always written on this path. The supply factor is left untouched when neither
        // flag is set.
        w.put(G::Zai1Suu, d.m_ZaiSuu[0]);
        if (fuku || goukei)
            w.blank(G::Hokyuu);
    }

    w.put(G::ZatuzaiRitu, d.m_Zatuzai.Ritu);
    w.put(G::Sonota1Ritu, d.m_Sonota1.Ritu);
    w.put(G::Sonota2Ritu, d.m_Sonota2.Ritu);
    w.put(src.bunNoField, d.m_BunNo);
    w.put(G::BunGyouNo, d.m_BunGyouNo);

    w.put(G::Zai1Hinmei, d.m_ZaiHinmei[0]);
    w.put(G::Zai1Kikaku, d.m_ZaiKikaku[0]);
    w.put(G::Zai1Tanni, d.m_ZaiTanni[0]);
    w.fitted(G::Zai1Bikou, d.m_ZaiBikou[0]);
    for (int k = 1; k < KivDetail::kZaiLines; ++k) {
        const auto i = static_cast<std::size_t>(k);
        w.put(zaiField(G::Zai1Hinmei, k), d.m_ZaiHinmei[i]);
        w.put(zaiField(G::Zai1Kikaku, k), d.m_ZaiKikaku[i]);
        w.put(zaiField(G::Zai1Suu, k), d.m_ZaiSuu[i]);
        w.put(zaiField(G::Zai1Tanni, k), d.m_ZaiTanni[i]);
        w.put(zaiField(G::Zai1Tanka1, k), d.m_ZaiTanka1[i]);
        w.put(zaiField(G::Zai1Tanka2, k), d.m_ZaiTanka2[i]);
        w.fitted(zaiField(G::Zai1Bikou, k), d.m_ZaiBikou[i]);
    }

    w.put(G::UnpanKingaku1, d.m_Unpan.Kingaku1);
    w.put(G::UnpanKingaku2, d.m_Unpan.Kingaku2);
    for (int j = 0; j < KivDetail::kRoumuLines; ++j)
        w.put(kRoumuNoField[static_cast<std::size_t>(j)], d.m_RoumuNo[static_cast<std::size_t>(j)]);
    w.put(G::Roumu3Bukake, d.m_RoumuBukake[2]);
    // Flags are written as "1" or "0", matching flagSet, which reads only 1 as set.
    w.put(G::FukuHyouji, fuku ? "1" : "0");
    w.put(G::ZaiGoukei, goukei ? "1" : "0");
    for (int j = 0; j < KivDetail::kRoumuLines && src.withRoumuBikou; ++j)
        w.fitted(kRoumuBikouField[static_cast<std::size_t>(j)], d.m_RoumuBikou[static_cast<std::size_t>(j)]);
    // Moves the messages out. The Writer ends here, and its row reference does not outlive the
    // call.
    return std::move(w.messages);
}
