/*
 * Dialog that picks a category number for 分類移動. The number can be typed, taken from a tree entry,
 * or set to a new category by 新分類. Choosing or expanding an entry copies the number at its start
 * into the edit box. A double click or Enter copies it the same way and closes with OK if the box
 * holds a valid number.
 */
#include "master/BunMoveDialog.h"

#include <algorithm>

#include "master/MstDoc.h"
#include "platform/text/Number.h"

using namespace kiv::ui;

const DialogTemplate& CBunMoveDialog::dialogLayout() {
    static const DialogTemplate t{
        kDialogId, "分類移動", {},
        {ctl::label("分類", dlu(8, 10, 20, 8)),
         ctl::edit(kBunNo, dlu(30, 8, 40, 12), EditNumber | EditRight, 4),
         ctl::defButton(IDOK, "OK", dlu(80, 7, 50, 14)),
         ctl::button(IDCANCEL, "ｷｬﾝｾﾙ", dlu(135, 7, 50, 14)),
         ctl::button(kNewBun, "新分類", dlu(190, 7, 50, 14)),
         ctl::tree(kTree, dlu(8, 28, 320, 200))}};
    return t;
}

CBunMoveDialog::CBunMoveDialog(MstDoc* doc, Window* parent) : Dialog(dialogLayout(), parent), m_pDoc(doc) {
    onNotify(kTree, Notify::SelChange, [this] { TakeSelection(); });
    onNotify(kTree, Notify::ItemExpanding, [this] { TakeSelection(); });
    // Enter or a double click closes the dialog with the number shown, also on a heading.
    onNotify(kTree, Notify::DblClk, [this] { CloseOnItem(); });
    onNotify(kTree, Notify::Return, [this] { CloseOnItem(); });
    onClicked(kNewBun, [this] { OnNewBun(); });
}

void CBunMoveDialog::onShowDialog() {
    // Each showing starts at category 1.
    m_BunNo = 1;
    updateData(false);
    TreeView* t = tree(kTree);
    if (t && m_pDoc) {
        // The root names this master's own file, as the tree pane beside the grid does.
        const TreeItem root = t->insertItem(m_pDoc->PathLabel());
        // The count is limited by the size of the names list, so a larger count plus extra never
        // reads past its end.
        const int entries = std::min(m_pDoc->KoumokuCount() + m_pDoc->BunListExtra(),
                                     static_cast<int>(m_pDoc->KoumokuNames().size()));
        for (int i = 0; i < entries; ++i)
            t->insertItem(m_pDoc->KoumokuNames()[static_cast<std::size_t>(i)], root);
        t->expand(root);
    }
    gotoControl(kTree);
}

void CBunMoveDialog::doDataExchange(DataExchange& dx) { dx.text(kBunNo, m_BunNo, 1, kBunNoMax); }

void CBunMoveDialog::TakeSelection() {
    TreeView* t = tree(kTree);
    if (!t || !t->selectedItem())
        return;
    m_ItemText = t->itemText(t->selectedItem());
    // Only the first four characters are parsed: an entry starting with "0012" gives 12.
    const int number =
        kiv::text::parseInt(std::string_view(m_ItemText).substr(0, std::min<std::size_t>(4, m_ItemText.size())));
    // A prefix that parses to 0, such as a heading, leaves the earlier number in place.
    if (number == 0)
        return;
    m_BunNo = number;
    setItemText(kBunNo, std::to_string(number));
}

void CBunMoveDialog::CloseOnItem() {
    TakeSelection();
    // The number must be in the range 1..kBunNoMax. If it is not, updateData fails and the dialog
    // stays open.
    if (updateData(true))
        endDialog(IDOK);
}

void CBunMoveDialog::OnNewBun() {
    // The number is one past the last category, or 1 when there is no document. The dialog then
    // closes with OK without checking the number.
    m_BunNo = m_pDoc ? m_pDoc->KoumokuCount() + 1 : 1;
    setItemText(kBunNo, std::to_string(m_BunNo));
    endDialog(IDOK);
}
