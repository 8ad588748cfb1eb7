/*
 * Dialogs for a master document. The category selection dialog lists the document's category
 * labels in a tree under a root that names the file. The first accepted double-click sets the
 * start category and each later one sets the end. OK checks the order of the two and writes the
 * range back through SetBunRange. The other-rate, unit-price and CSV-read dialogs only move values
 * between their controls and members in doDataExchange, leaving those members for the caller to
 * read after the dialog closes.
 */
#include "master/MstDialogs.h"

#include <array>
#include <vector>

#include "master/MstDoc.h"
#include "platform/text/Number.h"
#include "platform/ui/MessageBox.h"

using namespace kiv::ui;

namespace {

// The range edits of the conversion dialogs only show the range: any category number is taken.
constexpr int kMinBun = 1;
// These bounds equal MstDoc::kBunMax, so the edits accept the full category range of a master.
constexpr int kMaxBun = 9999;

// Shown by the selection dialog's OK when the start category is greater than the end category.
const char* const kMsgBunOrder = "最初の数値をあとの数値より小さく再入力してください。";

} // namespace

// ---------------------------------------------------------------------------------------------
// 分類選択

const DialogTemplate& CMbunSerectDialog::dialogLayout() {
    // The template is built once on the first call and shared by every instance of the dialog.
    static const DialogTemplate t{kDialogId, "分類選択", {300, 216},
                                  {ctl::tree(kTree, dlu(7, 7, 286, 148)),
                                   ctl::label("開始行は左ダブルクリック", dlu(7, 162, 200, 10)),
                                   ctl::label("終了行も左ダブルクリックしてください", dlu(7, 176, 200, 10)),
                                   ctl::label("開始分類", dlu(7, 196, 36, 10)),
                                   ctl::edit(kBunFrom, dlu(45, 194, 30, 12), EditNumber),
                                   ctl::label("終了分類", dlu(90, 196, 36, 10)),
                                   ctl::edit(kBunTo, dlu(128, 194, 30, 12), EditNumber),
                                   ctl::defButton(IDOK, "OK", dlu(236, 162, 50, 14)),
                                   ctl::button(IDCANCEL, "ｷｬﾝｾﾙ", dlu(236, 180, 50, 14))}};
    return t;
}

CMbunSerectDialog::CMbunSerectDialog(MstDoc& doc, Window* parent) : Dialog(dialogLayout(), parent), m_Doc(doc) {
    onNotify(kTree, Notify::DblClk, [this] { OnDblclkTree(); });
}

bool CMbunSerectDialog::onInitDialog() {
    const bool r = Dialog::onInitDialog();
    if (TreeView* t = tree(kTree)) {
        // The root names this master's own file, as the tree pane beside the grid does.
        const TreeItem root = t->insertItem(m_Doc.PathLabel());
        // The count is clamped on both sides: a negative category count gives no items, and a
        // count beyond the label list stops at its end. For example, 1200 categories with the
        // list's 1000 starting labels shows 1000 items.
        const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, m_Doc.KoumokuCount())),
                                                 m_Doc.BunSelectList().size());
        for (std::size_t i = 0; i < count; ++i)
            t->insertItem(m_Doc.BunSelectList()[i], root);
        t->expand(root);
    }
    // Reset on every opening so the first double-click sets the start category again.
    m_ClickCount = 0;
    return r;
}

void CMbunSerectDialog::doDataExchange(DataExchange& dx) {
    // No conversion may reach a category past the master's last.
    const int last = std::max(kMinBun, m_Doc.KoumokuCount());
    dx.text(kBunTo, m_BunTo, kMinBun, last);
    dx.text(kBunFrom, m_BunFrom, kMinBun, last);
}

void CMbunSerectDialog::OnDblclkTree() {
    const TreeView* t = tree(kTree);
    if (!t || !t->selectedItem())
        return;
    m_ItemText = t->itemText(t->selectedItem());
    // The root and a blank label name no category.
    const int bun = kiv::text::parseInt(m_ItemText.substr(0, 4));
    if (bun == 0)
        return;
    // The click count only goes back to zero in onInitDialog, so every click after the first
    // replaces the end category.
    if (m_ClickCount == 0) {
        m_BunFrom = bun;
        m_ClickCount = 1;
    } else {
        m_BunTo = bun;
    }
    // Pushes the members into the two edits so the picked numbers show at once.
    updateData(false);
}

void CMbunSerectDialog::onOK() {
    // A failed exchange, such as a number outside the range, keeps the dialog open.
    if (!updateData(true))
        return;
    // Equal numbers pass, which selects a single category.
    if (m_BunFrom > m_BunTo) {
        messageBox(kMsgBunOrder, MB_OK | MB_ICONEXCLAMATION, {}, this);
        gotoControl(kBunFrom);
        return;
    }
    // The document's range changes only here, so Cancel leaves the earlier range in place.
    m_Doc.SetBunRange(m_BunFrom, m_BunTo);
    endDialog(IDOK);
}

// ---------------------------------------------------------------------------------------------
// その他一括変換

const DialogTemplate& CMsonotahenkanDialog::dialogLayout() {
    static const DialogTemplate t{kDialogId, "その他一括変換", {160, 92},
                                  {ctl::label("分類ごとにその他率を一括変換します。", dlu(7, 6, 146, 10)),
                                   ctl::label("変換分類", dlu(7, 22, 40, 10)),
                                   ctl::edit(kBunFrom, dlu(50, 20, 30, 12), EditNumber),
                                   ctl::label("～", dlu(83, 22, 10, 10)),
                                   ctl::edit(kBunTo, dlu(95, 20, 30, 12), EditNumber),
                                   ctl::label("その他１率", dlu(7, 40, 40, 10)),
                                   ctl::edit(kSonota1Ritu, dlu(50, 38, 30, 12), StyleNone, kRituBytes),
                                   ctl::label("その他２率", dlu(7, 56, 40, 10)),
                                   ctl::edit(kSonota2Ritu, dlu(50, 54, 30, 12), StyleNone, kRituBytes),
                                   ctl::defButton(IDOK, "OK", dlu(20, 72, 50, 14)),
                                   ctl::button(IDCANCEL, "ｷｬﾝｾﾙ", dlu(90, 72, 50, 14))}};
    return t;
}

CMsonotahenkanDialog::CMsonotahenkanDialog(Window* parent) : Dialog(dialogLayout(), parent) {}

void CMsonotahenkanDialog::doDataExchange(DataExchange& dx) {
    dx.text(kBunFrom, m_BunFrom, kMinBun, kMaxBun);
    dx.text(kBunTo, m_BunTo, kMinBun, kMaxBun);
    // The rates are limited to kRituBytes characters, matching the edits' length limit.
    dx.number(kSonota1Ritu, m_Sonota1Ritu, kRituBytes);
    dx.number(kSonota2Ritu, m_Sonota2Ritu, kRituBytes);
}

// ---------------------------------------------------------------------------------------------
// 単価変換、削除

const DialogTemplate& CMtankaHenkanDialog::dialogLayout() {
    static const DialogTemplate t{kDialogId, "単価変換、削除", {139, 76},
                                  {ctl::label("分類ごとに単価を一括変換します。", dlu(7, 6, 129, 10)),
                                   ctl::label("変換分類", dlu(7, 22, 34, 10)),
                                   ctl::edit(kBunFrom, dlu(42, 20, 30, 12), EditNumber),
                                   ctl::label("～", dlu(75, 22, 10, 10)),
                                   ctl::edit(kBunTo, dlu(87, 20, 30, 12), EditNumber),
                                   ctl::label("掛け率", dlu(7, 38, 34, 10)),
                                   ctl::edit(kKakeritu, dlu(42, 36, 30, 12)),
                                   ctl::label("削除は 0を入力", dlu(75, 38, 60, 10)),
                                   ctl::defButton(IDOK, "OK", dlu(14, 56, 50, 14)),
                                   ctl::button(IDCANCEL, "ｷｬﾝｾﾙ", dlu(75, 56, 50, 14))}};
    return t;
}

CMtankaHenkanDialog::CMtankaHenkanDialog(Window* parent) : Dialog(dialogLayout(), parent) {}

void CMtankaHenkanDialog::doDataExchange(DataExchange& dx) {
    dx.text(kBunFrom, m_BunFrom, kMinBun, kMaxBun);
    dx.text(kBunTo, m_BunTo, kMinBun, kMaxBun);
    // The label beside the edit tells the user that 0 means delete, so 0 is inside the allowed
    // range.
    dx.text(kKakeritu, m_Kakeritu, 0.0, 10.0);
    // The numeric value is parsed only when saving and only after the range check passed, so
    // loading the controls never changes it.
    if (dx.saving() && !dx.failed())
        m_KakerituValue = kiv::text::parseDecimal(itemText(kKakeritu));
}

// ---------------------------------------------------------------------------------------------
// CSVﾌｧｲﾙ読込

namespace {

// Holds, for each column box, the code shown first and the codes offered in its list.
struct MstColumnChoice {
    const char* def;
    std::vector<const char*> list;
};

const std::array<MstColumnChoice, CMtextreadDialog::kMstColumns>& mstColumnChoices() {
    static const std::array<MstColumnChoice, CMtextreadDialog::kMstColumns> c = {{
        {"01", {"01", "02", "03", "04", "12", "23", "34", "00"}},
        {"02", {"01", "02", "03", "04", "12", "23", "34", "00"}},
        {"03", {"03", "04", "05", "06", "07", "00"}},
        {"04", {"02", "03", "04", "05", "06", "07", "08", "09", "00"}},
        {"05", {"02", "03", "04", "05", "06", "07", "08", "09", "00"}},
    }};
    return c;
}

} // namespace

// The defaults must be set before updateData(false) so the boxes show them. The list strings are
// added after that exchange.
void CMtextreadDialog::onShowDialog() {
    for (std::size_t i = 0; i < kMstColumns; ++i)
        m_Columns[i] = mstColumnChoices()[i].def;
    // The extra last slot is not exchanged in doDataExchange, so it keeps "00".
    m_Columns[kMstColumns] = "00";   // no 備考 column
    updateData(false);
    for (std::size_t i = 0; i < kMstColumns; ++i)
        for (const char* c : mstColumnChoices()[i].list)
            addString(kHinmeiColumn + static_cast<int>(i), c);
}

void CMtextreadDialog::doDataExchange(DataExchange& dx) {
    dx.number(kHinmeiColumn, m_Columns[0], kColumnBytes);
    dx.text(kPath, m_Path, kMaxPath);
    for (int i = 1; i < kMstColumns; ++i)
        dx.number(kHinmeiColumn + i, m_Columns[static_cast<std::size_t>(i)], kColumnBytes);
    dx.check(kToSyousai, m_ToSyousai);
}

// The dialog closes only when every exchange succeeds.
void CMtextreadDialog::onOK() {
    if (updateData(true))
        endDialog(IDOK);
}
