/*
 * Implements the status bar, document child frames, the static splitter and the main frame that
 * hosts the child windows. The main frame keeps its child frames in opening order and tracks the
 * active one; child frames register in loadFrame and leave in onDestroy. Activation goes through
 * MainFrame::activateChild, so the losing and gaining views each hear onActivateView. Children
 * report show-state changes to the main frame, which tracks whether maximised mode is on and, in a
 * posted call, re-applies the last arrangement (tiled, cascaded or icons). Bars and panes tell the
 * platform peer when they change, and bar visibility and layout are kept in the user profile.
 */
#include "platform/ui/Frame.h"

#include "platform/profile/Profile.h"
#include "platform/ui/App.h"
#include "platform/ui/Backend.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Document.h"

#include <algorithm>
#include <utility>

namespace kiv::ui {

// ---- StatusBar

void StatusBar::setIndicators(std::vector<StatusIndicator> indicators) {
    // Texts stay index-aligned with the indicators, so a new indicator list clears every pane's
    // text.
    m_Indicators = std::move(indicators);
    m_Texts.assign(m_Indicators.size(), std::string());
    // The Separator pane, when there is one, is the prompt line and starts with the idle prompt,
    // since promptText(Separator) returns the table's idle text.
    if (int message = commandToIndex(cmd::Separator); message >= 0)
        m_Texts[message] = m_Owner.promptText(cmd::Separator);
    // Lock panes are filled at once, so they show the current key state instead of staying blank
    // until the next refresh.
    refreshLockIndicators();
    if (m_Owner.peer())
        m_Owner.peer()->statusChanged();
}

// Linear search for the first pane with this id; -1 when there is none, which setPaneText and
// paneText both treat as out of range.
int StatusBar::commandToIndex(int id) const {
    for (std::size_t i = 0; i < m_Indicators.size(); ++i)
        if (m_Indicators[i].id == id)
            return static_cast<int>(i);
    return -1;
}

// A bad index, including -1 from commandToIndex, returns false. The peer is told only when the
// text really changes, so setting the same text again causes no redraw.
bool StatusBar::setPaneText(int index, const std::string& utf8) {
    if (index < 0 || index >= static_cast<int>(m_Texts.size()))
        return false;
    if (m_Texts[index] != utf8) {
        m_Texts[index] = utf8;
        if (m_Owner.peer())
            m_Owner.peer()->statusChanged();
    }
    return true;
}

const std::string& StatusBar::paneText(int index) const {
    // The static empty string lets a bad index still return a reference.
    static const std::string empty;
    if (index < 0 || index >= static_cast<int>(m_Texts.size()))
        return empty;
    return m_Texts[index];
}

// An unknown id gives index -1 and so an empty string.
std::string StatusBar::paneTextById(int id) const { return paneText(commandToIndex(id)); }

void StatusBar::refreshLockIndicators() {
    // Each row pairs an indicator pane id with the virtual key whose lock state that pane shows.
    static const int lockKeys[][2] = {{cmd::IndicatorCaps, VK_CAPITAL},
                                      {cmd::IndicatorNum, VK_NUMLOCK},
                                      {cmd::IndicatorScroll, VK_SCROLL},
                                      {cmd::IndicatorKana, VK_KANA}};
    for (auto& [id, vk] : lockKeys) {
        // A pane shows its indicator's sizing text while the lock is on and nothing while it is
        // off; without a backend every lock reads as off.
        int i = commandToIndex(id);
        if (i >= 0)
            setPaneText(i, hasBackend() && backend().lockKeyOn(vk) ? m_Indicators[i].sizing : std::string());
    }
}

// Only the flag changes and the peer re-lays the bars; the pane texts are kept.
void StatusBar::setVisible(bool on) {
    m_Visible = on;
    if (m_Owner.peer())
        m_Owner.peer()->barsChanged();
}

// ---- ChildFrame

ChildFrame::ChildFrame() : Window(WindowKind::ChildFrame) {}

// The frame joins the main frame's child list before create runs; when create fails it is taken
// out again.
bool ChildFrame::loadFrame(MainFrame& main, CreateContext& ctx, const Rect& r) {
    m_Document = ctx.document;
    m_Template = ctx.docTemplate;
    main.addChild(this);
    if (!create(&main, r, false)) {
        main.removeChild(this);
        return false;
    }
    // Views are made only once the frame window exists, since they are created as its children.
    if (!onCreateClient(ctx))
        return false;
    layoutChildren();
    return true;
}

bool ChildFrame::onCreateClient(CreateContext& ctx) {
    // Without a template or a view factory the frame stays empty, and that still counts as
    // success.
    if (!ctx.docTemplate || !ctx.docTemplate->viewFactory())
        return true;
    // The factory's view is created over the whole client rect; it becomes the active view only
    // when createView succeeds.
    View* v = adopt(ctx.docTemplate->viewFactory()());
    if (!v->createView(this, clientRect(), ctx))
        return false;
    m_ActiveView = v;
    return true;
}

void ChildFrame::layoutChildren() {
    // The first child window (a view or a splitter) fills the client area.
    if (!children().empty())
        children().front()->setGeometry(clientRect());
}

// Activation is reported only when this frame is the main frame's active child. For a frame in the
// background the view is just recorded, and activateChild reports it later when the frame is
// activated.
void ChildFrame::setActiveView(View* v) {
    if (m_ActiveView == v)
        return;
    View* old = m_ActiveView;
    m_ActiveView = v;
    MainFrame* main = mainFrame();
    if (main && main->activeChild() == this) {
        // The losing view hears first, then the gaining one; both get the new and old views as
        // arguments.
        if (old)
            old->onActivateView(false, v, old);
        if (v)
            v->onActivateView(true, v, old);
    }
}

std::vector<View*> ChildFrame::views() const {
    std::vector<View*> out;
    // Depth-first in creation order.
    std::function<void(const Window*)> walk = [&](const Window* w) {
        for (Window* c : w->children()) {
            if (c->kind() == WindowKind::View)
                out.push_back(static_cast<View*>(c));
            walk(c);
        }
    };
    // The walk goes into splitters too, so a frame holding a two-pane splitter lists both panes,
    // in creation order.
    walk(this);
    return out;
}

// Null when there is no parent or the parent is not a main frame; every caller here checks for
// that.
MainFrame* ChildFrame::mainFrame() const {
    Window* p = parent();
    return p && p->kind() == WindowKind::MainFrame ? static_cast<MainFrame*>(p) : nullptr;
}

// Without restore a minimised frame stays minimised, yet it still becomes the active child and its
// view takes the focus.
void ChildFrame::activateFrame(bool restore) {
    if (!isVisible())
        show(true);
    MainFrame* main = mainFrame();
    // In maximised mode a frame being brought forward is maximised too, so switching windows keeps
    // the maximised look.
    if (restore || showState() != ShowState::Minimized) {
        if (main && main->childrenMaximized())
            setShowState(ShowState::Maximized);
        else if (showState() == ShowState::Minimized)
            setShowState(ShowState::Normal);
    }
    if (main)
        main->activateChild(this);
    // Focus moves last, after the main frame has made this frame active.
    if (m_ActiveView)
        m_ActiveView->setFocus();
}

void ChildFrame::onShowStateChanged(ShowState old) {
    MainFrame* main = mainFrame();
    if (!main)
        return;
    // The main frame hears first, so its maximised flag and the deferred re-arrangement follow the
    // new state.
    main->childShowStateChanged(*this, old);
    // The active window back from its title bar is activated anew: its pane took no input while
    // the window was minimised (a press on the title bar activates the window before the click
    // brings it back), and takes it now that it is shown.
    if (old == ShowState::Minimized && showState() != ShowState::Minimized && main->activeChild() == this &&
        m_ActiveView && !isDestroyed())
        m_ActiveView->onActivateView(true, m_ActiveView, m_ActiveView);
}

// The title is the document's title, plus ":n" when the document has several frames, n being the
// 1-based position in Document::frames(); the second of three frames of "a.txt" reads "a.txt:2".
void ChildFrame::updateTitle() {
    if (!m_Document)
        return;
    std::string t = m_Document->title();
    std::vector<ChildFrame*> same = m_Document->frames();
    if (same.size() > 1) {
        auto it = std::find(same.begin(), same.end(), this);
        t += ":" + std::to_string(it - same.begin() + 1);
    }
    setTitle(t);
    if (MainFrame* main = mainFrame(); main && main->peer())
        main->peer()->menuChanged();   // the main title follows the active document
}

// Moves the active view by step panes, wrapping round; when the active view is not among the
// panes, counting starts from the first one.
void ChildFrame::stepPane(int step) {
    std::vector<View*> v = views();
    if (v.empty())
        return;
    auto it = std::find(v.begin(), v.end(), m_ActiveView);
    int i = it == v.end() ? 0 : static_cast<int>(it - v.begin());
    int n = static_cast<int>(v.size());
    // The double modulo keeps the index non-negative: with n = 3, i = 0 and step = -1, (-1 % 3 +
    // 3) % 3 = 2, the last pane.
    View* next = v[((i + step) % n + n) % n];
    setActiveView(next);
    next->setFocus();
}

// Window gets the first chance; pane stepping sees only what it leaves.
bool ChildFrame::onCommand(int id) {
    if (Window::onCommand(id))
        return true;
    if (id == cmd::NextPane || id == cmd::PrevPane) {
        stepPane(id == cmd::NextPane ? 1 : -1);
        return true;
    }
    return false;
}

// Must agree with onCommand, so that NextPane and PrevPane are routed here.
bool ChildFrame::handlesCommand(int id) const {
    return Window::handlesCommand(id) || id == cmd::NextPane || id == cmd::PrevPane;
}

// Closing the document's last frame closes the whole document after the save question, and a
// cancel keeps everything open. While the document has other frames, only this one is destroyed.
void ChildFrame::onClose() {
    if (m_Document && m_Document->frames().size() <= 1) {
        if (!m_Document->saveModified())
            return;
        m_Document->onCloseDocument();
        return;
    }
    destroyWindow();
}

// The document's other frames are retitled, since their ":n" suffix depends on how many frames
// there are; this is skipped while the document itself is closing.
void ChildFrame::onDestroy() {
    if (MainFrame* main = mainFrame())
        main->removeChild(this);
    if (m_Document && !m_Document->isClosing())
        for (ChildFrame* f : m_Document->frames())
            if (f != this)
                f->updateTitle();
}

// ---- Splitter

Splitter::Splitter() : Window(WindowKind::Splitter) { setBackgroundColor(rgb(240, 240, 240)); }

// At least one row and one column. A width or height of 0 means not yet set, until the first view
// made in that column or row supplies one. Panes are stored row by row.
bool Splitter::createStatic(Window* parent, int rows, int cols) {
    m_Rows = std::max(1, rows);
    m_Cols = std::max(1, cols);
    m_ColWidths.assign(m_Cols, 0);
    m_RowHeights.assign(m_Rows, 0);
    m_Panes.assign(static_cast<std::size_t>(m_Rows * m_Cols), nullptr);
    return create(parent, parent->clientRect(), true);
}

// Null for a cell out of range or an empty factory. Only the first view created in a column sets
// its width, and only the first in a row sets its height.
View* Splitter::createView(int row, int col, const ViewFactory& make, Size size, CreateContext& ctx) {
    if (row < 0 || row >= m_Rows || col < 0 || col >= m_Cols || !make)
        return nullptr;
    if (m_ColWidths[col] == 0)
        m_ColWidths[col] = size.cx;
    if (m_RowHeights[row] == 0)
        m_RowHeights[row] = size.cy;
    View* v = adopt(make());
    // Row-major slot: in a 2×3 splitter, row 1, column 2 is 1*3 + 2 = 5.
    m_Panes[static_cast<std::size_t>(row * m_Cols + col)] = v;
    if (!v->createView(this, Rect::fromSize(0, 0, size.cx, size.cy), ctx))
        return nullptr;
    layoutChildren();
    return v;
}

Window* Splitter::pane(int row, int col) const {
    if (row < 0 || row >= m_Rows || col < 0 || col >= m_Cols)
        return nullptr;
    return m_Panes[static_cast<std::size_t>(row * m_Cols + col)];
}

void Splitter::setColumnWidth(int col, int width) {
    if (col >= 0 && col < m_Cols) {
        m_ColWidths[col] = std::max(0, width);
        layoutChildren();
    }
}

// The top pane's live width wins; the stored width is used only while that pane does not exist.
int Splitter::columnWidth(int col) const {
    if (col < 0 || col >= m_Cols)
        return 0;
    Window* w = pane(0, col);
    return w ? w->geometry().width() : m_ColWidths[col];
}

// Columns run left to right with kBarWidth between them. Each column but the last takes its stored
// width, cut to the room that is left; the last takes everything remaining. For a client 500 wide
// with widths {200, 0}, column 0 spans 0 to 200 and column 1 runs from 200 + kBarWidth to 500.
void Splitter::layoutChildren() {
    Rect c = clientRect();
    int x = 0;
    for (int col = 0; col < m_Cols; ++col) {
        bool last = col == m_Cols - 1;
        int w = last ? std::max(0, c.right - x) : std::min(m_ColWidths[col], std::max(0, c.right - x));
        int y = 0;
        for (int row = 0; row < m_Rows; ++row) {
            bool lastRow = row == m_Rows - 1;
            // Unlike column widths, row heights are not cut to the client height; only the last
            // row is sized to what remains.
            int h = lastRow ? std::max(0, c.bottom - y) : m_RowHeights[row];
            // Destroyed panes are skipped, as their slot still holds the pointer.
            if (Window* p = pane(row, col); p && !p->isDestroyed())
                p->setGeometry(Rect::fromSize(x, y, w, h));
            y += h + kBarWidth;
        }
        x += w + kBarWidth;
    }
}

// Hit-tests only the bars between columns. The bar after column col starts at the sum of the
// earlier widths and bars and is kBarWidth wide. A press on it starts a drag of that column and
// records where on the bar it was grabbed.
void Splitter::onLButtonDown(unsigned, Point p) {
    int x = 0;
    for (int col = 0; col + 1 < m_Cols; ++col) {
        x += m_ColWidths[col];
        if (p.x >= x && p.x < x + kBarWidth) {
            m_Dragging = col;
            m_DragOffset = p.x - x;
            return;
        }
        x += kBarWidth;
    }
}

// Moves only during a drag with the left button held. The new width is the pointer x, less the
// grab offset and the column's left edge, clamped between 0 and the room left for a bar before the
// right edge.
void Splitter::onMouseMove(unsigned flags, Point p) {
    if (m_Dragging < 0 || !(flags & MK_LBUTTON))
        return;
    int left = 0;
    for (int col = 0; col < m_Dragging; ++col)
        left += m_ColWidths[col] + kBarWidth;
    setColumnWidth(m_Dragging, std::clamp(p.x - m_DragOffset - left, 0, std::max(0, clientRect().right - left - kBarWidth)));
}

void Splitter::onLButtonUp(unsigned, Point) { m_Dragging = -1; }

// ---- MainFrame

MainFrame::MainFrame() : Window(WindowKind::MainFrame), m_StatusBar(*this) {
    setBackgroundColor(rgb(171, 171, 171));   // the document area's background
}

// The modeless find dialog goes with the frame.
MainFrame::~MainFrame() {
    if (m_Find)
        m_Find->destroyWindow();
}

// Starts at 800×600 at (100, 100), which preCreateWindow may change; the title is set both before
// and after create.
bool MainFrame::loadFrame(const Menu* menu, const AcceleratorTable* accel, const std::string& title) {
    m_Menu = menu;
    m_Accel = accel;
    Rect r = Rect::fromSize(100, 100, 800, 600);
    preCreateWindow(r);
    setTitle(title);
    if (!create(nullptr, r, false))
        return false;
    setTitle(title);
    return true;
}

// The active child's template menu takes precedence; without an active child, a template or a
// template menu, the frame's own menu is used.
const Menu* MainFrame::currentMenu() const {
    if (m_Active && m_Active->docTemplate() && m_Active->docTemplate()->menu())
        return m_Active->docTemplate()->menu();
    return m_Menu;
}

// Chosen the same way as currentMenu.
const AcceleratorTable* MainFrame::currentAccelerators() const {
    if (m_Active && m_Active->docTemplate() && m_Active->docTemplate()->accelerators())
        return m_Active->docTemplate()->accelerators();
    return m_Accel;
}

// The FileMruFirst placeholder turns into one command per recent file, with ids FileMruFirst + i;
// when the list is empty, the placeholder is kept as it is. A popup holding any command from
// WindowNew to WindowTileHorz counts as the window menu, and gets a separator and the numbered
// list of shown windows.
std::vector<MenuItem> MainFrame::displayItems(const MenuItem& popup) const {
    std::vector<MenuItem> out;
    App* app = App::instance();
    bool windowMenu = false;
    for (const MenuItem& item : popup.items) {
        if (item.id == cmd::FileMruFirst && app && !app->recentFiles().entries().empty()) {
            for (std::size_t i = 0; i < app->recentFiles().entries().size(); ++i)
                out.push_back(MenuItem::command(app->recentFiles().menuText(i), cmd::FileMruFirst + static_cast<int>(i)));
            continue;
        }
        windowMenu = windowMenu || (item.id >= cmd::WindowNew && item.id <= cmd::WindowTileHorz);
        out.push_back(item);
    }
    const std::vector<ChildFrame*> listed = windowMenu ? windowListChildren() : std::vector<ChildFrame*>();
    if (!listed.empty())
        out.push_back(MenuItem::separator());
    for (std::size_t i = 0; i < listed.size(); ++i)
        out.push_back(MenuItem::command(windowListText(i, listed[i]->title()), cmd::WindowChildFirst + static_cast<int>(i)));
    return out;
}

void MainFrame::addToolbar(const Toolbar& tb) {
    m_Toolbars.push_back(tb);
    if (peer())
        peer()->barsChanged();
}

// A toolbar is visible unless its id is in the hidden list, so a toolbar never hidden counts as
// visible.
bool MainFrame::isToolbarVisible(int id) const {
    return std::find(m_HiddenToolbars.begin(), m_HiddenToolbars.end(), id) == m_HiddenToolbars.end();
}

// Erasing first keeps an id in the hidden list at most once, whatever its state before.
void MainFrame::showToolbar(int id, bool on) {
    std::erase(m_HiddenToolbars, id);
    if (!on)
        m_HiddenToolbars.push_back(id);
    if (peer())
        peer()->barsChanged();
}

// With a new table the prompt pane goes back to the idle text.
void MainFrame::setPrompts(const PromptTable* table) {
    m_Prompts = table;
    dispatchCommandHighlight(cmd::Separator);
    if (peer())
        peer()->barsChanged();   // the tooltips
}

// Without a table, empty. Separator, or an id the table has no prompt for, gives the idle text.
std::string MainFrame::promptText(int id) const {
    if (!m_Prompts)
        return {};
    if (const std::string* p = id != cmd::Separator ? m_Prompts->find(id) : nullptr)
        return promptPaneText(*p);
    return m_Prompts->idle;
}

// The prompt table's tip wins when it yields one; otherwise the button's own tip is used.
std::string MainFrame::toolTip(const ToolButton& b) const {
    const std::string* p = m_Prompts ? m_Prompts->find(b.id) : nullptr;
    std::string tip = p ? promptTipText(*p) : std::string();
    return tip.empty() ? b.tip : tip;
}

void MainFrame::dispatchCommandHighlight(int id) {
    m_StatusBar.setPaneText(m_StatusBar.commandToIndex(cmd::Separator), promptText(id));
}

// Missing keys default to 1, so the toolbars and the status bar start out visible; the stored
// layout string goes to the peer as it is.
void MainFrame::loadBarState(const std::string& section) {
    auto& p = profile::Profile::user();
    for (const Toolbar& tb : m_Toolbars)
        showToolbar(tb.id, p.getInt(section, "Bar" + std::to_string(tb.id) + "Visible", 1) != 0);
    m_StatusBar.setVisible(p.getInt(section, "StatusBarVisible", 1) != 0);
    if (peer())
        peer()->restoreBarLayout(p.getString(section, "Layout"));
}

// An empty layout is not written, so a layout stored earlier stays.
void MainFrame::saveBarState(const std::string& section) const {
    auto& p = profile::Profile::user();
    for (const Toolbar& tb : m_Toolbars)
        p.writeInt(section, "Bar" + std::to_string(tb.id) + "Visible", isToolbarVisible(tb.id) ? 1 : 0);
    p.writeInt(section, "StatusBarVisible", m_StatusBar.isVisible() ? 1 : 0);
    if (peer()) {
        std::string layout = peer()->barLayout();
        if (!layout.empty())
            p.writeString(section, "Layout", layout);
    }
}

// A frame added twice keeps one entry. The list is in opening order, which removeChild, the tiling
// and the cascade all follow.
void MainFrame::addChild(ChildFrame* f) {
    if (std::find(m_Children.begin(), m_Children.end(), f) == m_Children.end())
        m_Children.push_back(f);
}

void MainFrame::removeChild(ChildFrame* f) {
    std::erase(m_Children, f);
    if (m_Active == f) {
        m_Active = nullptr;
        // The last window opened that is not minimised; when every one is, the last one,
        // left minimised.
        ChildFrame* next = m_Children.empty() ? nullptr : m_Children.back();
        // Searches from the newest; with children A (normal) and B (minimised) left, B is the
        // fallback but A is chosen.
        for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it)
            if ((*it)->showState() != ShowState::Minimized && (*it)->isVisible()) {
                next = *it;
                break;
            }
        if (next)
            next->activateFrame(false);
        else if (peer())
            peer()->menuChanged();
    }
}

// Does nothing for the current frame or a destroyed one; f may be null. The old view hears before
// the new one, and the peer rebuilds the menu, since currentMenu depends on the active child.
void MainFrame::activateChild(ChildFrame* f) {
    if (f == m_Active || (f && f->isDestroyed()))
        return;
    ChildFrame* old = m_Active;
    m_Active = f;
    View* oldView = old ? old->activeView() : nullptr;
    View* newView = f ? f->activeView() : nullptr;
    if (f && f->peer())
        f->peer()->activate();
    if (oldView)
        oldView->onActivateView(false, newView, oldView);
    if (newView)
        newView->onActivateView(true, newView, oldView);
    if (peer())
        peer()->menuChanged();
}

// Cycles the active child through the shown windows by step, wrapping round.
void MainFrame::activateNextChild(int step) {
    const std::vector<ChildFrame*> shown = shownChildren();
    if (shown.empty())
        return;
    const int n = static_cast<int>(shown.size());
    auto it = std::find(shown.begin(), shown.end(), m_Active);
    // Without an active window, the first step lands on the first window (or the last, back).
    const int from = it == shown.end() ? (step > 0 ? -1 : 0) : static_cast<int>(it - shown.begin());
    // With three windows and none active, step 1 starts from -1 and lands on index 0; step -1
    // starts from 0, and (0 - 1) % 3 + 3) % 3 = 2 lands on the last.
    ChildFrame* next = shown[static_cast<std::size_t>(((from + step) % n + n) % n)];
    // The only window, minimised, comes back as the next one would.
    if (next != m_Active || next->showState() == ShowState::Minimized)
        next->activateFrame();
}

// Only Ctrl or Ctrl+Shift with F6 or Tab; any other modifier set does not count.
bool MainFrame::isWindowKey(int vk, unsigned mods) {
    return (vk == VK_F6 || vk == VK_TAB) && (mods == ModCtrl || mods == (ModCtrl | ModShift));
}

// With Shift held the cycle goes backwards.
bool MainFrame::translateWindowKey(int vk, unsigned mods) {
    if (!isWindowKey(vk, mods))
        return false;
    activateNextChild(mods & ModShift ? -1 : 1);
    return true;
}

std::vector<ChildFrame*> MainFrame::shownChildren() const {
    std::vector<ChildFrame*> out;
    for (ChildFrame* f : m_Children)
        if (f->isVisible() && !f->isDestroyed())
            out.push_back(f);
    return out;
}

// Only the first kListed shown windows get list commands. If WindowChildLast were WindowChildFirst
// + 8, the list would hold 9 windows.
std::vector<ChildFrame*> MainFrame::windowListChildren() const {
    constexpr std::size_t kListed = cmd::WindowChildLast - cmd::WindowChildFirst + 1;
    std::vector<ChildFrame*> out = shownChildren();
    if (out.size() > kListed)
        out.resize(kListed);
    return out;
}

std::string MainFrame::windowListText(std::size_t index, const std::string& title) {
    // An "&" of the title is doubled, so the menu shows it instead of taking it as a mnemonic.
    std::string shown;
    for (char c : title) {
        shown += c;
        if (c == '&')
            shown += '&';
    }
    // "&" plus the number makes the digit the mnemonic; index 0 with title "A&B" gives "&1 A&&B".
    return "&" + std::to_string(index + 1) + " " + shown;
}

Rect MainFrame::nextChildRect() const {
    Rect c = clientRect();
    int n = static_cast<int>(m_Children.size());
    int step = 24;
    int w = std::max(200, c.width() * 3 / 4), h = std::max(150, c.height() * 3 / 4);
    // Each child already open shifts the new rect by 24 on both axes, wrapping before it would
    // pass the bottom. With client height 600, h = 450 and (600 - 450) / 24 + 1 = 7 positions, so
    // with n = 7 open the rect starts back at 0.
    int k = c.height() > h ? (n % std::max(1, (c.height() - h) / step + 1)) : 0;
    return Rect::fromSize(k * step, k * step, w, h);
}

// Leaves maximised mode and records the arrangement, so afterChildStateChanges repeats it.
void MainFrame::tileHorizontally() {
    m_Maximized = false;
    m_Arrangement = Arrangement::Tiled;
    layoutTiled();
}

// Like tileHorizontally, but records the cascade.
void MainFrame::cascade() {
    m_Maximized = false;
    m_Arrangement = Arrangement::Cascaded;
    layoutCascaded();
}

void MainFrame::arrangeIcons() {
    if (peer())
        peer()->arrangeIcons();
}

// In maximised mode with a shown window that is not minimised, the maximised look is kept (a
// normal active child is maximised again) instead of tiling.
void MainFrame::tileOrKeepMaximized() {
    const std::vector<ChildFrame*> shown = shownChildren();
    const bool plainOnes = std::any_of(shown.begin(), shown.end(), [](ChildFrame* f) {
        return f->showState() != ShowState::Minimized;
    });
    if (m_Maximized && plainOnes) {
        if (m_Active && m_Active->showState() == ShowState::Normal)
            m_Active->setShowState(ShowState::Maximized);
        arrangeIcons();
        return;
    }
    m_Arrangement = Arrangement::Tiled;
    layoutTiled();
}

// Shown, non-minimised children become full-width strips, one above the other. The integer split
// of the height gives 3 windows in 301 pixels the rows 0–100, 100–200 and 200–301.
void MainFrame::layoutTiled() {
    std::vector<ChildFrame*> shown;
    for (ChildFrame* f : m_Children)
        if (f->isVisible() && !f->isDestroyed() && f->showState() != ShowState::Minimized)
            shown.push_back(f);
    if (!shown.empty()) {
        Rect c = clientRect();
        // The minimised windows' title bars keep their row along the bottom.
        c.bottom = std::max(c.top + 1, c.bottom - (peer() ? peer()->iconAreaHeight() : 0));
        const int n = static_cast<int>(shown.size());
        // The active window first, as the window manager stacks them.
        if (m_Active) {
            // The rotation moves only the active window to the front and keeps the rest in order:
            // [A, B, C] with C active becomes [C, A, B].
            auto it = std::find(shown.begin(), shown.end(), m_Active);
            if (it != shown.end())
                std::rotate(shown.begin(), it, it + 1);
        }
        for (int i = 0; i < n; ++i) {
            // A maximised window is made normal first, so the strip geometry applies to it.
            if (shown[i]->showState() == ShowState::Maximized)
                shown[i]->setShowState(ShowState::Normal);
            shown[i]->setGeometry({c.left, c.top + c.height() * i / n, c.right, c.top + c.height() * (i + 1) / n});
        }
    }
    arrangeIcons();
}

// Same size and 24-pixel step as nextChildRect, but counts only the windows being laid out, in
// opening order, and does not wrap.
void MainFrame::layoutCascaded() {
    Rect c = clientRect();
    c.bottom = std::max(c.top + 1, c.bottom - (peer() ? peer()->iconAreaHeight() : 0));
    int step = 24, i = 0;
    int w = std::max(200, c.width() * 3 / 4), h = std::max(150, c.height() * 3 / 4);
    for (ChildFrame* f : m_Children)
        if (f->isVisible() && !f->isDestroyed() && f->showState() != ShowState::Minimized) {
            if (f->showState() == ShowState::Maximized)
                f->setShowState(ShowState::Normal);
            f->setGeometry(Rect::fromSize(i * step, i * step, w, h));
            ++i;
        }
    // The active window is activated again after the resizing so it ends up in front.
    if (m_Active && m_Active->peer() && m_Active->showState() != ShowState::Minimized)
        m_Active->peer()->activate();
    arrangeIcons();
}

// Maximised mode turns on as soon as any child is maximised. It turns off only when the active
// child goes from maximised to normal and no child is still maximised.
void MainFrame::childShowStateChanged(ChildFrame& f, ShowState old) {
    const ShowState now = f.showState();
    if (now == ShowState::Maximized)
        m_Maximized = true;
    else if (now == ShowState::Normal && old == ShowState::Maximized && &f == m_Active &&
             std::none_of(m_Children.begin(), m_Children.end(),
                          [](const ChildFrame* c) { return c->showState() == ShowState::Maximized; }))
        m_Maximized = false;   // the user made the active window plain again (not another one maximised)
    // A change to or from minimised schedules a single deferred afterChildStateChanges;
    // std::exchange lets only the first change of a burst post it, and the call clears the flag.
    if ((now == ShowState::Minimized || old == ShowState::Minimized) && !std::exchange(m_StateChangePosted, true) &&
        hasBackend())
        backend().post([this] {
            // The frame may be gone by then (the program ended in between).
            if (App* a = App::instance(); a && a->mainFrame() == this && !isDestroyed())
                afterChildStateChanges();
        });
}

void MainFrame::afterChildStateChanges() {
    m_StateChangePosted = false;
    if (m_Active && m_Active->showState() == ShowState::Minimized) {
        const std::vector<ChildFrame*> shown = shownChildren();
        const auto at = std::find(shown.begin(), shown.end(), m_Active);
        ChildFrame* next = nullptr;
        // Starting after the active window and wrapping round, picks the first shown window that
        // is not minimised; none is searched when the active one is not among the shown windows.
        for (std::size_t step = 1; at != shown.end() && step < shown.size() && !next; ++step) {
            ChildFrame* f = shown[(static_cast<std::size_t>(at - shown.begin()) + step) % shown.size()];
            if (f->showState() != ShowState::Minimized)
                next = f;
        }
        if (next)
            next->activateFrame();
        else if (View* v = m_Active->activeView())
            v->setFocus();   // every window minimised: the active one keeps the keyboard
    }
    // Re-applies whichever arrangement is current.
    if (m_Maximized)
        arrangeIcons();
    else if (m_Arrangement == Arrangement::Tiled)
        layoutTiled();
    else if (m_Arrangement == Arrangement::Cascaded)
        layoutCascaded();
    else
        arrangeIcons();
}

// Drops are ignored unless m_AcceptFiles is set, and an empty list is ignored as well.
void MainFrame::dispatchDropFiles(const std::vector<std::filesystem::path>& files) {
    if (m_AcceptFiles && !files.empty())
        onDropFiles(files);
}

// Each dropped file is opened through the app, in the order given.
void MainFrame::onDropFiles(const std::vector<std::filesystem::path>& files) {
    if (App* a = App::instance())
        for (const auto& f : files)
            a->openDocumentFile(f);
}

// A live dialog is reused and just shown again, keeping its own text; only a new one gets
// initialCp932. Null when the new dialog cannot be created.
FindDialog* MainFrame::showFindDialog(const std::string& initialCp932) {
    if (!m_Find || m_Find->isDestroyed()) {
        m_Find = std::make_unique<FindDialog>();
        m_Find->m_FindWhat = initialCp932;
        if (!m_Find->createModeless(this))
            return nullptr;
    }
    m_Find->show(true);
    m_Find->gotoControl(FindDialog::kFindWhat);
    return m_Find.get();
}

FindDialog* MainFrame::findDialog() const { return m_Find && !m_Find->isDestroyed() ? m_Find.get() : nullptr; }

// Posted through the backend, so the close runs after the current event.
void MainFrame::postClose() {
    backend().post([this] { dispatchClose(); });
}

// Every modified document is asked about first, and one cancel stops the whole close. Then the
// documents, the find dialog and the frame are closed, and the app quits with code 0.
void MainFrame::onClose() {
    App* a = App::instance();
    if (a && !a->saveAllModified())
        return;
    if (a)
        a->closeAllDocuments();
    if (m_Find)
        m_Find->destroyWindow();
    destroyWindow();
    if (a)
        a->quit(0);
}

bool MainFrame::onCommand(int id) {
    if (Window::onCommand(id))
        return true;
    switch (id) {
    case cmd::WindowTileHorz: tileHorizontally(); return true;
    case cmd::WindowCascade: cascade(); return true;
    case cmd::WindowArrange: arrangeIcons(); return true;
    // Opens another frame on the active document when the document allows it; every frame is then
    // retitled so each gets its ":n".
    case cmd::WindowNew:
        if (m_Active && m_Active->document() && m_Active->docTemplate() &&
            m_Active->document()->allowsAnotherWindow()) {
            Document* doc = m_Active->document();
            if (ChildFrame* f = m_Active->docTemplate()->createNewFrame(doc)) {
                m_Active->docTemplate()->initialUpdateFrame(f, doc, true);
                for (ChildFrame* other : doc->frames())
                    other->updateTitle();
            }
        }
        return true;
    // Each toolbar is flipped on its own, so in a mixed state each one inverts.
    case cmd::ViewToolbar:
        for (const Toolbar& tb : m_Toolbars)
            showToolbar(tb.id, !isToolbarVisible(tb.id));
        return true;
    case cmd::ViewStatusBar: m_StatusBar.setVisible(!m_StatusBar.isVisible()); return true;
    default: break;
    }
    // List commands pick by position in the current list, the same list displayItems numbers.
    if (id >= cmd::WindowChildFirst && id <= cmd::WindowChildLast) {
        const std::vector<ChildFrame*> listed = windowListChildren();
        const auto i = static_cast<std::size_t>(id - cmd::WindowChildFirst);
        if (i < listed.size())
            listed[i]->activateFrame();
        return true;
    }
    return false;
}

bool MainFrame::onUpdateCommand(int id, CommandState& state) {
    if (Window::onUpdateCommand(id, state))
        return true;
    // The check mark follows the first toolbar only.
    if (id == cmd::ViewToolbar && !m_Toolbars.empty()) {
        state.setCheck(isToolbarVisible(m_Toolbars.front().id));
        return true;
    }
    if (id == cmd::ViewStatusBar) {
        state.setCheck(m_StatusBar.isVisible());
        return true;
    }
    if (id == cmd::WindowNew) {
        state.enable(m_Active && m_Active->document() && m_Active->document()->allowsAnotherWindow());
        return true;
    }
    if (id >= cmd::WindowChildFirst && id <= cmd::WindowChildLast) {
        const std::vector<ChildFrame*> listed = windowListChildren();
        const auto i = static_cast<std::size_t>(id - cmd::WindowChildFirst);
        state.enable(i < listed.size());
        state.setCheck(i < listed.size() && listed[i] == m_Active);
        return true;
    }
    return false;
}

bool MainFrame::handlesCommand(int id) const {
    switch (id) {
    case cmd::WindowTileHorz: case cmd::WindowCascade: case cmd::WindowArrange: case cmd::WindowNew:
    case cmd::ViewToolbar: case cmd::ViewStatusBar: return true;
    // A window-list command is handled only while a window sits at that position.
    default:
        if (id >= cmd::WindowChildFirst && id <= cmd::WindowChildLast)
            return static_cast<std::size_t>(id - cmd::WindowChildFirst) < windowListChildren().size();
        return Window::handlesCommand(id);
    }
}

} // namespace kiv::ui
