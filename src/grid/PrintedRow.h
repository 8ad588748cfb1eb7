#pragma once
// The changes a row gets before it is printed or exported, made on a copy (the document keeps
// its rows): the quantity-one rule and the labour rows printed as one lump sum.
#include <string>
#include <string_view>

class CKivDoc;
struct SetteiValues;

// The bytes as printed: a double-byte character whose second byte is missing at the end (a
// field or layout text cut in half) becomes a blank.
std::string PrintableText(std::string_view cp932);

// When 拾出数量1 and 積算数量1 both read 1 as numbers, blanks 単価1 and 複合単価1; nothing else.
void BlankTankaIfSuuOne(std::string& row);

// Which of its prices a row's 金額1 was computed from, as the recalculation writes it (積算数量1
// times the price, rounded to tenths, the tenths dropped): Unknown when both or neither give it.
enum class HeldPrice { Unknown, Composite, Tanka };
HeldPrice HeldPriceOf(std::string_view row);

// Whether the estimate's prints and exports show it in the composite-price style. With settings
// that can serve, their style says; with settings that cannot, the style is not known and no
// row was computed: the estimate's rows tell it as they were read (CKivDoc::m_StyleAsRead), since
// a command that changes a price without its amount leaves a row that no longer tells.
bool OutputCompositeStyle(const CKivDoc& doc);
// What the rows tell now: the first row whose amount only one of its prices gives, else the
// record's style.
bool RowsCompositeStyle(const CKivDoc& doc);

// The unit price a breakdown row shows is the one its 金額1 was computed from: 複合単価1 in the
// composite style, 単価1 otherwise. While the settings cannot serve (they name no computed row)
// and the row's amount was computed from the price the record's style does not print, that price
// is put into the printed field, so the row shows the figures it holds. Nothing changes under
// usable settings.
void ShowHeldUnitPrice(std::string& row, const SetteiValues& settei);

// A labour row of the 労務費1(配管工) or 労務費2(機械工) category prints as one lump sum: 積算数量1
// "1", no 単価1, and "式" in the first two bytes of the unit. False (row unchanged) for any
// other row.
bool RewriteRoumuIsshiki(std::string& row, const SetteiValues& settei);
