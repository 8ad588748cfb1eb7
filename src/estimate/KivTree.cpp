/*
 * Specialises the shared tree pane for estimate documents: one root labelled with the file and one
 * child per item title. The titles themselves come from the document, rebuilt by the grid view
 * found beside the pane. Commands from the pane are forwarded to that grid view. A static hook
 * lets a grid view rebuild the trees of its own frame. Title changes are applied in place when the
 * item count is unchanged; otherwise the tree is refilled.
 */
#include "estimate/KivTree.h"

#include <algorithm>
#include <vector>

#include "estimate/KivDoc.h"
#include "grid/KivView.h"
#include "grid/KivViewLinks.h"
#include "platform/text/Cp932.h"
#include "platform/ui/Frame.h"

// This explicit instantiation matches the extern template in the header, so the base template is
// compiled here once.
template class TreePaneOf<CKivDoc>;

CKivTree::CKivTree()
    : TreePaneOf({.back = kBackColor, .text = kTextColor,
                  .fontSection = "Font_Size_Section", .fontKey = "Font_Size",
                  .scrollBars = true}) {
    onCommandId(ID_NEW_KOUMOKU, [this] { OnNewKoumoku(); });
    onCommandId(ID_KOUMOKU_TOROKU, [this] { OnKoumokuToroku(); });
    // Every tree registers the same static function, so whichever grid view calls the hook
    // rebuilds only the trees of its own frame.
    kiv::grid::SetTreeRebuildHook(&CKivTree::RebuildTreesBeside);
}

CKivView* CKivTree::GridView() const {
    // The pane's own frame is searched first. The document's view is used only when the frame
    // holds no grid view.
    if (kiv::ui::ChildFrame* frame = parentFrame())
        for (kiv::ui::View* v : frame->views())
            if (auto* grid = dynamic_cast<CKivView*>(v))
                return grid;
    CKivDoc* d = GetDocument();
    return d ? dynamic_cast<CKivView*>(d->GetView()) : nullptr;
}

void CKivTree::RebuildTreesBeside(kiv::ui::View& gridView) {
    kiv::ui::ChildFrame* frame = gridView.parentFrame();
    if (!frame)
        return;
    for (kiv::ui::View* v : frame->views())
        if (auto* tree = dynamic_cast<CKivTree*>(v))
            tree->Rebuild();
}

std::string CKivTree::KoumokuLabel(std::string_view title) {
    // The head is whole fields; only 規格 may end in the middle of a character.
    if (title.size() <= kLabelHeadLength)
        return kiv::text::fitBytes(title, kLabelLength);
    return std::string(title.substr(0, kLabelHeadLength)) +
           kiv::text::fitBytes(title.substr(kLabelHeadLength), kLabelLength - kLabelHeadLength);
}

std::string CKivTree::RootLabel() const {
    const CKivDoc* d = GetDocument();
    if (!d || d->GetPathName().empty())
        return kiv::text::sj("新規内訳書");
    return PathLabel(d->GetPathName());
}

void CKivTree::RebuildTitles() {
    if (CKivView* grid = GridView())
        grid->CallRebuildKoumokuList();
}

void CKivTree::InsertTitles() {
    const CKivDoc* d = GetDocument();
    // Taking the smaller of the two means a name list shorter than m_KoumokuCount is never indexed
    // past its end.
    const int count = std::min(d->m_KoumokuCount, static_cast<int>(d->m_KoumokuName.size()));
    for (int k = 1; k <= count; ++k) {
        m_Text = KoumokuLabel(d->m_KoumokuName[static_cast<std::size_t>(k - 1)]);
        insertItem(m_Text, m_hRoot, kLast);
    }
}

void CKivTree::FollowTitles() {
    const CKivDoc* d = GetDocument();
    if (!d || !m_hRoot) {
        ShowTitles();
        return;
    }
    const int count = std::min(d->m_KoumokuCount, static_cast<int>(d->m_KoumokuName.size()));
    std::vector<kiv::ui::TreeItem> items;
    for (kiv::ui::TreeItem c = childItem(m_hRoot); c; c = nextSiblingItem(c))
        items.push_back(c);
    // A different number of children means items were added or removed, so the whole tree is
    // filled again instead.
    if (static_cast<int>(items.size()) != count) {
        ShowTitles();
        return;
    }
    for (int k = 1; k <= count; ++k) {
        m_Text = KoumokuLabel(d->m_KoumokuName[static_cast<std::size_t>(k - 1)]);
        const kiv::ui::TreeItem item = items[static_cast<std::size_t>(k - 1)];
        // Only labels whose text differs are set; the others are left untouched.
        if (itemText(item) != m_Text)
            setItemText(item, m_Text);
    }
}

void CKivTree::AfterFirstFill() { OnKoumokuToroku(); }

void CKivTree::OnNewKoumoku() {
    if (CKivView* grid = GridView())
        grid->CallNewKoumoku();
}

void CKivTree::OnKoumokuToroku() {
    if (CKivView* grid = GridView())
        grid->CallKoumokuToroku();
}

void CKivTree::StoreBeforeSwitch() {
    // The rows of the item being left are stored first, so that 項目名登録 builds its title from them.
    GetDocument()->StoreKoumokuGyou();
    OnKoumokuToroku();
}

void CKivTree::ShowPicked(bool byClick) {
    // A click only redraws the grid's rows; any other pick refreshes every view of the document.
    if (byClick) {
        if (CKivView* grid = GridView())
            grid->CallRedrawGyou();
    } else if (CKivDoc* d = GetDocument()) {
        d->UpdateAllViews();
    }
}
