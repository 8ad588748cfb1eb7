#include "estimate/TreePane.h"

#include <algorithm>

#include "estimate/GyouStore.h"
#include "platform/profile/Profile.h"
#include "platform/ui/Document.h"
#include "platform/ui/Frame.h"
#include "platform/text/Cp932.h"
#include "platform/text/Number.h"
#include "resources/HiddenCommands.h"

TreePane::TreePane(const Style& style) : m_Style(style) {
    setBkColor(m_Style.back);
    setTextColor(m_Style.text);
    setLinesAtRoot(true);
    setShowSelectionAlways(true);
}

void TreePane::ReadFontSize() {
    m_FontSize = kiv::profile::Profile::user().getInt(m_Style.fontSection, m_Style.fontKey, kDefaultFontSize);
    if (m_FontSize < 1)
        m_FontSize = kDefaultFontSize;
}

kiv::ui::Font TreePane::LabelFont() const { return {"ＭＳ ゴシック", m_FontSize, 400}; }

std::string TreePane::PathLabel(std::string_view utf8) { return kiv::text::toCp932Replacing(utf8, "?"); }

void TreePane::onPathNameChanged() {
    if (!m_hRoot)
        return;
    m_Text = RootLabel();
    setItemText(m_hRoot, m_Text);
}

GyouStoreEditor* TreePane::FrameEditor() const {
    GyouStore* rows = Rows();
    kiv::ui::ChildFrame* frame = rows ? parentFrame() : nullptr;
    if (!frame)
        return nullptr;
    for (kiv::ui::View* v : frame->views())
        if (auto* editor = dynamic_cast<GyouStoreEditor*>(v); editor && editor->EditedStore() == rows)
            return editor;
    return nullptr;
}

void TreePane::onActivateView(bool activate, kiv::ui::View* activated, kiv::ui::View* deactivated) {
    // A minimised window's grid takes the editing once the window is shown again (as the grid
    // itself does).
    if (activate && !inMinimisedFrame())
        if (GyouStoreEditor* editor = FrameEditor())
            editor->TakeEditing();
    TreeView::onActivateView(activate, activated, deactivated);
}

void TreePane::onUserInput() {
    if (!inMinimisedFrame())
        if (GyouStoreEditor* editor = FrameEditor())
            editor->TakeEditing();
    TreeView::onUserInput();
}

bool TreePane::onCommand(int id) {
    // While no window of the document is shown, the keyboard left in this pane changes nothing
    // (新項目追加 would add an item nobody sees), as in the grid beside it.
    if (res::HeldWhileHidden(*this, id))
        return false;
    return TreeView::onCommand(id);
}

bool TreePane::onUpdateCommand(int id, kiv::ui::CommandState& state) {
    if (res::HeldWhileHidden(*this, id)) {
        state.enable(false);
        return true;
    }
    return TreeView::onUpdateCommand(id, state);
}

void TreePane::FillKoumokuTree() {
    // Rebuilding the titles may make the grid beside take the editing over, which refills this
    // pane: the fill already running does it.
    if (m_Filling)
        return;
    struct FillingScope {
        bool& flag;
        explicit FillingScope(bool& f) : flag(f) { flag = true; }
        ~FillingScope() { flag = false; }
    } filling(m_Filling);
    if (Rows())
        RebuildTitles();
    ShowTitles();
    // The document's other windows show the same titles at once.
    if (kiv::ui::Document* doc = document())
        FollowTitlesOf(*doc, this);
}

void TreePane::ShowTitles() {
    deleteAllItems();
    m_hRoot = 0;
    if (!Rows())
        return;
    ReadFontSize();
    setTextColor(m_Style.text);
    // Rows as high as the labels drawn over them, whatever the grid font size.
    setFont(LabelFont());
    m_Text = RootLabel();
    m_hRoot = insertItem(m_Text, kRoot, kLast);
    InsertTitles();
    expand(m_hRoot, Expand::Expand);
}

void TreePane::FollowTitlesOf(kiv::ui::Document& doc, const TreePane* except) {
    for (kiv::ui::ChildFrame* frame : doc.frames())
        for (kiv::ui::View* v : frame->views())
            if (auto* pane = dynamic_cast<TreePane*>(v); pane && pane != except && pane->document() == &doc)
                pane->FollowTitles();
}

void TreePane::onInitialUpdate() {
    TreeView::onInitialUpdate();
    setBkColor(m_Style.back);
    if (m_Style.scrollBars)
        showScrollBar(kiv::ui::SB_BOTH);
    FillKoumokuTree();
    AfterFirstFill();
    if (int* dirty = TreeDirty())
        *dirty = 0;
}

void TreePane::onUpdate(kiv::ui::View*, long) {
    setBkColor(m_Style.back);
    int* dirty = TreeDirty();
    if (!dirty || *dirty != 1)
        return;
    // While another window edits the document, that window makes the titles: this pane shows
    // them as they are (and the flag stays for the editing window's pane).
    if (GyouStoreEditor* editor = FrameEditor(); editor && editor->OtherWindowEdits()) {
        FollowTitles();
        return;
    }
    FillKoumokuTree();
    *dirty = 0;
}

void TreePane::SelectKoumoku() {
    GyouStore* d = Rows();
    if (!d)
        return;
    // A group's label starts with its number; the root's and a heading's do not, and keep the
    // last one.
    m_Text = itemText(selectedItem());
    const int number = kiv::text::parseInt(std::string_view(m_Text).substr(0, std::min<std::size_t>(4, m_Text.size())));
    if (number != 0)
        m_SelKoumoku = number;
    if (m_SelKoumoku > d->m_KoumokuCount || m_SelKoumoku <= 0)
        m_SelKoumoku = 1;
    // The switch is this window's: the rows become its own first.
    if (GyouStoreEditor* editor = FrameEditor())
        editor->TakeEditing();
    // What is being edited goes back first, so nothing typed is lost in the switch.
    StoreBeforeSwitch();
    *TreeDirty() = 0;
    d->m_CurKoumoku[0] = m_SelKoumoku;
    d->LoadKoumokuGyou();
    d->m_CurGyou[0] = 1;
    d->m_TopGyou[0] = 0;
    d->m_ScreenGyou[0] = 1;
}

void TreePane::ScrollHome() {
    onVScroll(kiv::ui::SB_TOP, 0);
    setScrollPos(kiv::ui::SB_HORZ, 0);
}

void TreePane::onReturn() {
    SelectKoumoku();
    ShowPicked(false);
    if (m_Style.scrollHomeOnPick)
        ScrollHome();
}

void TreePane::onLButtonDblClk(unsigned flags, kiv::ui::Point p) {
    SelectKoumoku();
    ShowPicked(true);
    TreeView::onLButtonDblClk(flags, p);
    if (m_Style.scrollHomeOnPick)
        ScrollHome();
}

void RedrawTreeLabels(kiv::ui::TreeView& tree, kiv::ui::Dc& dc, const kiv::ui::Font& font, kiv::ui::Color back) {
    const kiv::ui::Font old = dc.selectFont(font);
    const int right = tree.clientRect().right;
    for (kiv::ui::TreeItem item = tree.firstVisibleItem(); item; item = tree.nextVisibleItem(item)) {
        const auto r = tree.itemTextRect(item);
        if (!r)
            continue;
        dc.fillSolidRect({r->left + 2, r->top, std::max(right, r->right), r->bottom}, back);
        const kiv::ui::TreeView::LabelColors colors = tree.labelColors(item);
        dc.setBkColor(colors.back);
        dc.setTextColor(colors.text);
        dc.textOut(r->left + 2, r->top + 1, tree.itemText(item));
    }
    dc.selectFont(old);
}

void TreePane::onDraw(kiv::ui::Dc& dc) {
    ReadFontSize();
    TreeView::onDraw(dc);
    if (m_FontSize != kDefaultFontSize)
        RedrawTreeLabels(*this, dc, LabelFont(), m_Style.back);
}
