/*
 * Implements the base window of the window layer. A Window keeps its own geometry, visibility,
 * invalid region, caret, scroll bars and timers, and passes each change on to its backend peer
 * when it has one. create makes the peer, runs onCreate, then lays out, invalidates, sizes and
 * notifies showing down the tree. The backend reports events through the dispatch methods; these
 * skip destroyed windows, wrap user input in an App::UserActionScope, and give the application's
 * accelerators and busy state the first turn. destroyWindow tears down depth first and parks owned
 * windows and detached peers in graveyards that collectDestroyedWindows empties later, so
 * destroyWindow never frees the object it runs on.
 */
#include "platform/ui/Window.h"

#include "platform/text/Cp932.h"
#include "platform/ui/App.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Dialog.h"

#include <algorithm>
#include <optional>
#include <set>

namespace kiv::ui {
namespace {

// The window that last gained focus through dispatchFocus; reset when it loses focus, or when it
// or an ancestor is destroyed.
Window* g_Focus = nullptr;
// Destroyed windows that their parents owned wait here until collectDestroyedWindows deletes them.
std::vector<std::unique_ptr<Window>>& graveyard() {
    static std::vector<std::unique_ptr<Window>> g;
    return g;
}
// The detached peers of destroyed windows, deleted with the windows. Never destroyed at exit: a
// peer left then would reach into a backend that has gone.
std::vector<std::unique_ptr<WindowPeer>>& peerGraveyard() {
    static auto* g = new std::vector<std::unique_ptr<WindowPeer>>;
    return *g;
}

} // namespace

Window::Window(WindowKind kind) : m_Kind(kind) {}

Window::~Window() {
    // A window deleted without destroyWindow is torn down here; inside a destructor, virtual calls
    // such as onDestroy reach only Window's own versions.
    if (!m_Destroyed)
        destroyWindow();
    // The owned children are deleted with m_Owned; their own destructors find them destroyed.
}

bool Window::create(Window* parent, const Rect& r, bool visible) {
    // A window created again after it was destroyed (a dialog object run modally a second time)
    // starts afresh: it is live and its next showing is notified.
    if (m_Destroyed) {
        m_Destroyed = false;
        m_ShownNotified = false;
    }
    setParent(parent);
    m_Geometry = r;
    m_ClientSize = r.size();
    m_Visible = visible;
    m_Peer = backend().createPeer(*this);
    // Set before onCreate so that a failing onCreate's destroyWindow still runs onDestroy.
    m_Created = true;
    // An onCreate of -1 fails the creation: the window is destroyed, which parks it in the
    // graveyard if its parent owned it, and false is returned.
    if (onCreate() == -1) {
        destroyWindow();
        return false;
    }
    // Geometry and visibility reach the peer only after onCreate; then layout, a full invalidate
    // and onSize run once with the first client size, in the same order dispatchSize uses.
    m_Peer->setGeometry(r);
    m_Peer->setVisible(visible);
    layoutChildren();
    invalidate();
    onSize(m_ClientSize.cx, m_ClientSize.cy);
    // The shown notice goes out now only when every ancestor is already showing; otherwise it
    // comes later through the parent's notifyShowTree.
    if (visible && (!m_Parent || m_Parent->isShowing()))
        notifyShowTree(true);
    return true;
}

// Keeps the window in at most one parent's m_Children list; ownership in m_Owned is not touched
// here.
void Window::setParent(Window* parent) {
    if (m_Parent == parent)
        return;
    if (m_Parent)
        std::erase(m_Parent->m_Children, this);
    m_Parent = parent;
    if (m_Parent)
        m_Parent->m_Children.push_back(this);
}

void Window::destroyWindow() {
    if (m_Destroyed)
        return;
    // Set first, so a call made again from onDestroy or from a child returns at once.
    m_Destroyed = true;
    if (g_Focus && (g_Focus == this || g_Focus->isDescendantOf(this)))
        g_Focus = nullptr;
    if (m_Created)
        onDestroy();
    // A copy, because each child's destroyWindow erases itself from m_Children.
    std::vector<Window*> kids = m_Children;
    for (Window* c : kids)
        c->destroyWindow();
    // The peer cancels each timer by hearing an interval of 0.
    for (auto& [id, ms] : m_Timers)
        if (m_Peer)
            m_Peer->timerChanged(id, 0);
    m_Timers.clear();
    if (m_Peer) {
        m_Peer->detach();
        peerGraveyard().push_back(std::move(m_Peer));
    }
    m_Created = false;
    if (App* a = App::instance())
        a->windowDestroyed(this);
    Dialog::windowDestroyed(*this);
    // The window leaves its parent, and if the parent owned it, ownership moves to the graveyard,
    // so the object stays alive until collectDestroyedWindows runs.
    if (Window* p = m_Parent) {
        std::erase(p->m_Children, this);
        m_Parent = nullptr;
        auto it = std::find_if(p->m_Owned.begin(), p->m_Owned.end(), [&](auto& o) { return o.get() == this; });
        if (it != p->m_Owned.end()) {
            graveyard().push_back(std::move(*it));
            p->m_Owned.erase(it);
        }
    }
}

void collectDestroyedWindows() {
    // Rounds repeat until both graveyards are empty, because deleting windows can destroy and park
    // more windows and peers; each round's peers are freed when `peers` goes out of scope.
    while (!graveyard().empty() || !peerGraveyard().empty()) {
        // The moved-from vector is cleared explicitly, because a moved-from vector's contents are
        // unspecified.
        auto dead = std::move(graveyard());
        graveyard().clear();
        dead.clear();   // may destroy more windows, collected by the next round
        auto peers = std::move(peerGraveyard());
        peerGraveyard().clear();
    }
}

// With a peer, the client size is left for the backend to report through dispatchSize; without
// one, it follows the outer rectangle.
void Window::setGeometry(const Rect& r) {
    m_Geometry = r;
    if (m_Peer)
        m_Peer->setGeometry(r);
    else
        m_ClientSize = r.size();
}

// Only the part inside the client area counts, and the peer is told so it can schedule a paint.
void Window::invalidateRect(const Rect& r) {
    Rect c = r.intersected(clientRect());
    if (c.isEmpty())
        return;
    m_Invalid.add(c);
    if (m_Peer)
        m_Peer->invalidated();
}

void Window::validateRect(const Rect& r) { m_Invalid.subtract(r); }

// Example: area 0,0,100,100 with dy -10 moves the pending invalid parts up 10 and clips them to
// the area; uncovered is the area minus 0,-10,100,90, which leaves the strip 0,90,100,100 to
// repaint.
void Window::scrollWindow(int dx, int dy, const Rect& r) {
    Rect area = r.intersected(clientRect());
    if (area.isEmpty() || !m_Peer)
        return;
    m_Peer->scrollSurface(dx, dy, area);
    // What was due for painting inside the area moves with the pixels.
    Region moved = m_Invalid;
    moved.intersect(area);
    moved.offset(dx, dy);
    moved.intersect(area);
    m_Invalid.subtract(area);
    for (const Rect& x : moved.rects())
        m_Invalid.add(x);
    Region uncovered;
    uncovered.add(area);
    uncovered.subtract(area.offset(dx, dy));
    for (const Rect& x : uncovered.rects())
        m_Invalid.add(x);
    m_Peer->surfaceChanged();
    if (!m_Invalid.isEmpty())
        m_Peer->invalidated();
}

std::unique_ptr<Dc> Window::getDc() {
    if (!m_Peer)
        return nullptr;
    return m_Peer->surfaceDc(nullptr);
}

void Window::dispatchPaint() {
    if (!m_Peer || m_Invalid.isEmpty() || !isShowing())
        return;
    // The region is taken and cleared before painting, so invalidations made during onPaint wait
    // for the next paint.
    Region clip = m_Invalid;
    m_Invalid.clear();
    {
        std::unique_ptr<Dc> dc = m_Peer->surfaceDc(&clip);
        if (!dc)
            return;
        for (const Rect& r : clip.rects())
            dc->fillSolidRect(r, m_Background);
        onPaint(*dc);
    }
    // Checked again because onPaint may destroy the window, which moves the peer away.
    if (m_Peer)
        m_Peer->surfaceChanged();
}

// Before creation, only the flag is recorded; afterwards, notices go down the tree only when the
// effective showing changes.
void Window::show(bool on) {
    if (!m_Created) {
        m_Visible = on;
        return;
    }
    bool wasShowing = isShowing();
    m_Visible = on;
    m_Peer->setVisible(on);
    bool nowShowing = isShowing();
    if (wasShowing != nowShowing)
        notifyShowTree(nowShowing);
}

// With a live peer, m_ShowState changes only when the backend answers through dispatchShowState;
// otherwise it is stored directly, without onShowStateChanged.
void Window::setShowState(ShowState s) {
    if (m_Peer && m_Created && !m_Destroyed)
        m_Peer->setShowState(s);
    else
        m_ShowState = s;
}

void Window::dispatchShowState(ShowState s) {
    if (s == m_ShowState || m_Destroyed)
        return;
    const ShowState old = m_ShowState;
    m_ShowState = s;
    onShowStateChanged(old);
}

bool Window::inMinimisedFrame() const {
    for (const Window* w = this; w; w = w->m_Parent)
        if (w->kind() == WindowKind::ChildFrame && w->m_ShowState == ShowState::Minimized)
            return true;
    return false;
}

bool Window::isShowing() const {
    for (const Window* w = this; w; w = w->m_Parent)
        if (!w->m_Visible || !w->m_Created)
            return false;
    return true;
}

void Window::notifyShowTree(bool shown) {
    // A hidden window and its subtree get no shown notice; m_ShownNotified keeps each notice from
    // repeating.
    if (!m_Visible && shown)
        return;
    if (m_ShownNotified != shown) {
        m_ShownNotified = shown;
        onShowWindow(shown);
        if (shown)
            invalidate();
    }
    std::vector<Window*> kids = m_Children;
    for (Window* c : kids)
        if (c->m_Created && !c->m_Destroyed)
            c->notifyShowTree(shown);
}

// Compares with isShowing, so a window whose ancestor is hidden gets show(true) even when its own
// flag is already set.
void Window::dispatchShow(bool shown) {
    if (shown != isShowing())
        show(shown);
}

// Only asks the backend; g_Focus moves when the backend answers through dispatchFocus.
void Window::setFocus() {
    if (m_Peer && !m_Destroyed)
        m_Peer->setFocus();
}

bool Window::hasFocus() const { return g_Focus == this; }
Window* Window::focusWindow() { return g_Focus; }

bool Window::isDescendantOf(const Window* w) const {
    for (const Window* p = m_Parent; p; p = p->m_Parent)
        if (p == w)
            return true;
    return false;
}

void Window::setTitle(const std::string& utf8) {
    m_Title = utf8;
    if (m_Peer)
        m_Peer->setTitle(utf8);
}

void Window::createSolidCaret(int width, int height) {
    m_Caret.exists = true;
    m_Caret.visible = false;   // a new caret starts hidden
    m_Caret.width = width;
    m_Caret.height = height;
    if (m_Peer)
        m_Peer->caretChanged();
}

void Window::destroyCaret() {
    m_Caret = Caret{};
    if (m_Peer)
        m_Peer->caretChanged();
}

void Window::setCaretPos(Point p) {
    m_Caret.pos = p;
    if (m_Peer)
        m_Peer->caretChanged();
}

void Window::showCaret() {
    if (!m_Caret.exists)
        return;
    m_Caret.visible = true;
    if (m_Peer)
        m_Peer->caretChanged();
}

void Window::hideCaret() {
    m_Caret.visible = false;
    if (m_Peer)
        m_Peer->caretChanged();
}

// SB_BOTH sets both bars.
void Window::showScrollBar(int bar, bool show) {
    if (bar == SB_HORZ || bar == SB_BOTH)
        m_HScroll.shown = show;
    if (bar == SB_VERT || bar == SB_BOTH)
        m_VScroll.shown = show;
    if (m_Peer)
        m_Peer->scrollBarsChanged();
}

// A max below min is raised to min, and the position is clamped: min 0, max -5 and position 7 give
// max 0 and position 0.
void Window::setScrollRange(int bar, int min, int max) {
    ScrollBar& sb = bar == SB_HORZ ? m_HScroll : m_VScroll;
    sb.min = min;
    sb.max = std::max(min, max);
    sb.pos = std::clamp(sb.pos, sb.min, sb.max);
    if (m_Peer)
        m_Peer->scrollBarsChanged();
}

int Window::setScrollPos(int bar, int pos) {
    ScrollBar& sb = bar == SB_HORZ ? m_HScroll : m_VScroll;
    int old = sb.pos;
    sb.pos = std::clamp(pos, sb.min, sb.max);
    if (m_Peer)
        m_Peer->scrollBarsChanged();
    return old;
}

// The interval is at least 1 ms, because the peer reads 0 as a killed timer.
void Window::setTimer(int id, int intervalMs) {
    m_Timers[id] = std::max(1, intervalMs);
    if (m_Peer)
        m_Peer->timerChanged(id, m_Timers[id]);
}

void Window::killTimer(int id) {
    if (m_Timers.erase(id) && m_Peer)
        m_Peer->timerChanged(id, 0);
}

int Window::timerInterval(int id) const {
    auto it = m_Timers.find(id);
    return it == m_Timers.end() ? 0 : it->second;
}

void Window::setImeOpen(bool open) {
    m_ImeOpen = open;
    if (m_Peer)
        m_Peer->imeChanged();
}

bool Window::sendCommand(int id) {
    App* a = App::instance();
    return a && a->routeCommand(id);
}

void Window::dispatchSize(Size client) {
    // A size reported again is ignored once the window is created; the invalid region is cut to
    // the new client area.
    if (client == m_ClientSize && m_Created)
        return;
    m_ClientSize = client;
    m_Invalid.intersect(clientRect());
    layoutChildren();
    invalidate();
    onSize(client.cx, client.cy);
}

void Window::dispatchFocus(bool gained) {
    if (m_Destroyed)
        return;
    if (gained) {
        if (g_Focus == this)
            return;
        // g_Focus is set before the old window's onKillFocus, and it is checked again after each
        // call because handlers may move the focus.
        Window* old = g_Focus;
        g_Focus = this;
        if (old)
            old->onKillFocus();
        if (App* a = App::instance())
            a->focusChanged(this);
        if (g_Focus == this)
            onUserInput();
        if (g_Focus == this)
            onSetFocus();
    } else if (g_Focus == this) {
        g_Focus = nullptr;
        onKillFocus();
    }
}

// Returns true only when preTranslateKeyDown or an accelerator took the key; typing handlers
// always yield false.
bool Window::dispatchKeyDown(int vk, unsigned mods, int repeat) {
    if (m_Destroyed)
        return false;
    App::UserActionScope action;
    if (preTranslateKeyDown(vk, mods))
        return true;
    if (App* a = App::instance(); a && a->translateAccelerator(*this, vk, mods))
        return true;
    // A minimised window takes no typing: only the command keys above work there.
    if (inMinimisedFrame())
        return false;
    onUserInput();
    // The handlers' flags are the modifier keys (KeyMod bits) held with the key.
    if (!m_Destroyed)
        onKeyDown(vk, repeat, mods);
    if (!m_Destroyed)
        onUserInputDone();
    return false;
}

void Window::dispatchKeyUp(int vk, unsigned mods) {
    App::UserActionScope action;
    // A key-up that the application claims for a frame key never reaches the window.
    if (App* a = App::instance(); a && a->takeFrameKeyUp(vk))
        return;
    if (inMinimisedFrame())
        return;
    if (!m_Destroyed)
        onUserInput();
    if (!m_Destroyed)
        onKeyUp(vk, 1, mods);
}

void Window::dispatchChar(unsigned char c) {
    App::UserActionScope action;
    if (inMinimisedFrame())
        return;
    if (!m_Destroyed)
        onUserInput();
    if (!m_Destroyed)
        onChar(c, 1, 0);
    if (!m_Destroyed)
        onUserInputDone();
}

void Window::dispatchText(std::string_view utf8) {
    App::UserActionScope action;   // one text, one action
    // A character CP932 cannot hold drops only itself; a window destroyed by one character
    // takes no more.
    for (char b : text::toCp932Replacing(utf8, "")) {
        if (m_Destroyed)
            break;
        dispatchChar(static_cast<unsigned char>(b));
    }
}

void Window::dispatchMouse(MouseEvent ev, Point p, unsigned flags) {
    if (m_Destroyed)
        return;
    std::optional<App::UserActionScope> action;
    // Moving the pointer and releasing the right button are not counted as user actions; the
    // button handlers get their button's MK flag added.
    if (ev != MouseEvent::Move && ev != MouseEvent::RButtonUp) {
        action.emplace();
        onUserInput();
        if (m_Destroyed)
            return;
    }
    switch (ev) {
    case MouseEvent::LButtonDown: onLButtonDown(flags | MK_LBUTTON, p); break;
    case MouseEvent::LButtonUp: onLButtonUp(flags, p); break;
    case MouseEvent::LButtonDblClk: onLButtonDblClk(flags | MK_LBUTTON, p); break;
    case MouseEvent::RButtonDown: onRButtonDown(flags | MK_RBUTTON, p); break;
    case MouseEvent::RButtonUp: break;
    case MouseEvent::Move: onMouseMove(flags, p); break;
    }
    if (ev != MouseEvent::Move && ev != MouseEvent::RButtonUp && !m_Destroyed)
        onUserInputDone();
}

void Window::dispatchScroll(int bar, int code, int pos) {
    if (m_Destroyed)
        return;
    App::UserActionScope action;
    onUserInput();
    if (m_Destroyed)
        return;
    // Any bar other than SB_VERT goes to onHScroll.
    if (bar == SB_VERT)
        onVScroll(code, pos);
    else
        onHScroll(code, pos);
}

void Window::dispatchWheel(int delta, Point p, unsigned flags) {
    // A zero wheel delta is dropped.
    if (m_Destroyed || delta == 0)
        return;
    App::UserActionScope action;
    onUserInput();
    if (!m_Destroyed)
        onMouseWheel(flags, delta, p);
}

void Window::dispatchTimer(int id) {
    if (m_Destroyed || !hasTimer(id))
        return;
    // While the application is busy, the tick is handed to it for later; a timer killed before its
    // tick is ignored.
    if (App* a = App::instance(); a && a->isBusy()) {
        a->deferTimer(this, id);
        return;
    }
    onTimer(id);
}

void Window::dispatchClose() {
    if (!m_Destroyed)
        onClose();
}

} // namespace kiv::ui
