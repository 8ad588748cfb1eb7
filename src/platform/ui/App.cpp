/*
 * Keeps the application's document templates, its main frame and its recent file list, and routes
 * each command along the active view, its document, the child frame, the main frame and the
 * application itself, with the first target that handles it ending the route. While the busy count
 * is above zero, garbage collection, idle tasks and deferred timer ticks wait. endBusy posts them
 * to the backend once the count drops to zero. runApplication sets the backend, calls
 * initInstance, runs the event loop and calls exitInstance, in that order.
 */
#include "platform/ui/App.h"

#include "platform/files/Files.h"
#include "platform/profile/Profile.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Document.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/View.h"

#include <exception>
#include <algorithm>

namespace kiv::ui {
namespace {

// Set by the constructor; the destructor clears it only while it still points at that application.
App* g_App = nullptr;
constexpr const char* kRecentSection = "Recent File List";

// Compares weakly canonical forms, so "dir/../a.txt" and "a.txt" match; if either form fails,
// falls back to comparing the paths as written.
bool samePath(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec1, ec2;
    auto ca = std::filesystem::weakly_canonical(a, ec1);
    auto cb = std::filesystem::weakly_canonical(b, ec2);
    if (ec1 || ec2)
        return a == b;
    return ca == cb;
}

} // namespace

// ---- RecentFileList

void RecentFileList::setSize(int size) {
    // Negative sizes become zero; shrinking drops entries from the end, which holds the oldest.
    m_Size = std::max(0, size);
    if (static_cast<int>(m_Entries.size()) > m_Size)
        m_Entries.resize(static_cast<std::size_t>(m_Size));
}

// Reads keys File1 to File<size>; empty values are skipped, so gaps close up and later entries
// move forward.
void RecentFileList::load() {
    m_Entries.clear();
    auto& p = profile::Profile::user();
    for (int i = 1; i <= m_Size; ++i) {
        std::string s = p.getString(kRecentSection, "File" + std::to_string(i));
        if (!s.empty())
            m_Entries.emplace_back(s);
    }
}

// Entries go to File1 upward; keys past the list but within the size are removed, so a shorter
// list does not bring old entries back on the next load.
void RecentFileList::save() const {
    auto& p = profile::Profile::user();
    for (int i = 1; i <= m_Size; ++i) {
        std::size_t k = static_cast<std::size_t>(i - 1);
        if (k < m_Entries.size())
            p.writeString(kRecentSection, "File" + std::to_string(i), m_Entries[k].string());
        else if (p.has(kRecentSection, "File" + std::to_string(i)))
            p.removeEntry(kRecentSection, "File" + std::to_string(i));
    }
}

// A relative path is made absolute and any entry naming the same file is removed first, so the
// path moves to the front. Example: size 4 with 4 entries plus a new path gives 5, cut back to 4
// by dropping the last. The profile is written at once.
void RecentFileList::add(const std::filesystem::path& path) {
    if (m_Size <= 0 || path.empty())
        return;
    std::filesystem::path abs = path.is_absolute() ? path : std::filesystem::absolute(path);
    std::erase_if(m_Entries, [&](const auto& e) { return samePath(e, abs); });
    m_Entries.insert(m_Entries.begin(), abs);
    if (static_cast<int>(m_Entries.size()) > m_Size)
        m_Entries.resize(static_cast<std::size_t>(m_Size));
    save();
}

// An index past the end is ignored and nothing is written.
void RecentFileList::remove(std::size_t index) {
    if (index < m_Entries.size()) {
        m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(index));
        save();
    }
}

// Index 0 gives "&1 " followed by the path, making the digit the menu mnemonic; an index past the
// end gives an empty string.
std::string RecentFileList::menuText(std::size_t index) const {
    if (index >= m_Entries.size())
        return {};
    return "&" + std::to_string(index + 1) + " " + m_Entries[index].string();
}

// ---- App

App::App() { g_App = this; }

// With the busy count at zero, collectGarbage runs now instead of waiting: once after the main
// frame's windows are destroyed, and again after the templates are gone.
App::~App() {
    m_Busy = 0;   // everything goes now
    if (m_MainFrame)
        m_MainFrame->destroyWindow();
    collectGarbage();
    m_MainFrame.reset();
    m_Templates.clear();
    collectGarbage();
    if (g_App == this)
        g_App = nullptr;
}

App* App::instance() { return g_App; }

// Joins the arguments after the program name with single spaces; nothing is quoted.
std::string App::commandLine() const {
    std::string s;
    for (std::size_t i = 1; i < m_Args.size(); ++i) {
        if (i > 1)
            s += ' ';
        s += m_Args[i];
    }
    return s;
}

// Skips empty arguments, arguments starting with '-', and short switches such as "/p" unless a
// file of that name exists; "/tmp/a" is longer than two characters and is returned.
std::filesystem::path App::commandLineFile() const {
    for (std::size_t i = 1; i < m_Args.size(); ++i) {
        const std::string& a = m_Args[i];
        if (a.empty() || a[0] == '-' || (a[0] == '/' && a.size() <= 2 && !std::filesystem::exists(a)))
            continue;
        return a;
    }
    return {};
}

// The application keeps ownership; the returned pointer stays valid while the template is held.
DocTemplate* App::addDocTemplate(std::unique_ptr<DocTemplate> t) {
    m_Templates.push_back(std::move(t));
    return m_Templates.back().get();
}

std::vector<Document*> App::documents() const {
    std::vector<Document*> out;
    for (const auto& t : m_Templates)
        for (Document* d : t->documents())
            out.push_back(d);
    return out;
}

// Documents with no path never match.
Document* App::findOpenDocument(const std::filesystem::path& path) const {
    for (Document* d : documents())
        if (!d->pathName().empty() && samePath(d->pathName(), path))
            return d;
    return nullptr;
}

// An already open document is not read again: its first frame is activated and the document is
// returned. Otherwise the first template that matches the extension opens it, or the first
// template if none matches.
Document* App::openDocumentFile(const std::filesystem::path& path) {
    if (m_Templates.empty() || path.empty())
        return nullptr;
    if (Document* open = findOpenDocument(path)) {
        std::vector<ChildFrame*> frames = open->frames();
        if (!frames.empty())
            frames.front()->activateFrame();
        return open;
    }
    DocTemplate* chosen = m_Templates.front().get();
    for (const auto& t : m_Templates)
        if (t->matchesExtension(path)) {
            chosen = t.get();
            break;
        }
    return chosen->openDocumentFile(path, true);
}

// Stops at the first document whose saveModified fails, and the documents after it are not asked.
bool App::saveAllModified() {
    for (Document* d : documents())
        if (!d->saveModified())
            return false;
    return true;
}

void App::closeAllDocuments() {
    for (Document* d : documents())
        d->onCloseDocument();
}

MainFrame* App::setMainFrame(std::unique_ptr<MainFrame> f) {
    m_MainFrame = std::move(f);
    return m_MainFrame.get();
}

void App::loadStdProfileSettings(int count) {
    m_Recent.setSize(count);
    m_Recent.load();
}

View* App::activeView() const {
    if (!m_MainFrame || !m_MainFrame->activeChild())
        return nullptr;
    return m_MainFrame->activeChild()->activeView();
}

namespace {

// The targets of a command in routing order.
std::vector<CommandTarget*> routeOf(App& app) {
    std::vector<CommandTarget*> out;
    MainFrame* main = app.mainFrame();
    ChildFrame* child = main ? main->activeChild() : nullptr;
    View* view = child ? child->activeView() : nullptr;
    if (view) {
        out.push_back(view);
        if (view->document())
            out.push_back(view->document());
    } else if (child && child->document()) {
        out.push_back(child->document());
    }
    if (child)
        out.push_back(child);
    if (main)
        out.push_back(main);
    out.push_back(&app);
    return out;
}

} // namespace

// The first target whose update handler answers decides the state; if none answers, the command is
// enabled when any target on the route handles it.
CommandState App::commandState(int id) {
    CommandState state;
    std::vector<CommandTarget*> route = routeOf(*this);
    for (CommandTarget* t : route)
        if (t->onUpdateCommand(id, state))
            return state;
    state.enabled = std::any_of(route.begin(), route.end(), [&](CommandTarget* t) { return t->handlesCommand(id); });
    return state;
}

// The note is declared before both scopes, so its destructor runs after theirs and sees whether an
// exception is still leaving.
bool App::routeCommand(int id) {
    if (!commandState(id).enabled)
        return false;
    // Notes the command when an exception leaves it; an inner command that failed first keeps
    // its name.
    struct FailedCommandNote {
        App& app;
        int id;
        int uncaught = std::uncaught_exceptions();
        ~FailedCommandNote() {
            if (std::uncaught_exceptions() > uncaught && app.m_FailedCommand == 0)
                app.m_FailedCommand = id;
        }
    } note{*this, id};
    UserActionScope action;
    BusyScope busy;
    for (CommandTarget* t : routeOf(*this))
        if (t->onCommand(id))
            return true;
    return false;
}

// Ctrl+F4 closes the active document window as its close box does (the save question when it is
// its document's last window); true when the key is Ctrl+F4, with or without a window. The window
// closes after the key's own handling, with no handler of its still running.
static bool translateCloseKey(int vk, unsigned mods) {
    if (vk != VK_F4 || mods != ModCtrl)
        return false;
    App* a = App::instance();
    MainFrame* main = a ? a->mainFrame() : nullptr;
    if (ChildFrame* f = main ? main->activeChild() : nullptr)
        backend().post([f] {
            App* app = App::instance();
            MainFrame* m = app ? app->mainFrame() : nullptr;
            const auto& children = m ? m->mdiChildren() : std::vector<ChildFrame*>{};
            if (std::find(children.begin(), children.end(), f) != children.end() && !f->isDestroyed())
                f->dispatchClose();
        });
    return true;
}

// A key consumed by the frame's own keys is recorded, so takeFrameKeyUp can swallow its matching
// release.
bool App::translateAccelerator(Window& target, int vk, unsigned mods) {
    // A release still owed from an earlier switch (its key-up went elsewhere) is not this key's.
    std::erase(m_FrameKeyUps, vk);
    if (!m_MainFrame || m_Busy > 0)
        return false;   // a modal dialog or message box has the keyboard
    if (&target != m_MainFrame.get() && !target.isDescendantOf(m_MainFrame.get()))
        return false;
    if (m_MainFrame->translateWindowKey(vk, mods) || translateCloseKey(vk, mods)) {
        m_FrameKeyUps.push_back(vk);
        return true;
    }
    const AcceleratorTable* table = m_MainFrame->currentAccelerators();
    // An id of 0 means no accelerator matched. A matched key is consumed even when routeCommand
    // refuses a disabled command.
    int id = table ? table->find(vk, mods) : 0;
    if (id == 0)
        return false;
    routeCommand(id);
    return true;
}

// Removes only one recorded release per call.
bool App::takeFrameKeyUp(int vk) {
    auto it = std::find(m_FrameKeyUps.begin(), m_FrameKeyUps.end(), vk);
    if (it == m_FrameKeyUps.end())
        return false;
    m_FrameKeyUps.erase(it);
    return true;
}

App::UserActionScope::UserActionScope() {
    // Counted for the process: an application started after another never names an action of
    // the one before.
    static std::uint64_t serial = 0;
    // Only the outermost scope takes a new serial; nested scopes share it.
    if (App* a = instance(); a && a->m_ActionDepth++ == 0)
        a->m_ActionSerial = ++serial;
}

App::UserActionScope::~UserActionScope() {
    if (App* a = instance(); a && a->m_ActionDepth > 0)
        --a->m_ActionDepth;
}

void App::endBusy() {
    // Work is released only when the count reaches zero and a backend exists.
    if (m_Busy == 0 || --m_Busy > 0 || !hasBackend())
        return;
    if (std::exchange(m_CollectDue, false))
        backend().post([] { collectGarbage(); });
    postIdleTasks();
    if (!m_DeferredTimers.empty()) {
        // Rechecks the busy count when it runs; if busy again, the ticks stay queued for the next
        // endBusy.
        backend().post([this] {
            if (m_Busy > 0)
                return;
            auto due = std::move(m_DeferredTimers);
            m_DeferredTimers.clear();
            for (const Deferred& d : due)
                d.window->dispatchTimer(d.id);
        });
    }
}

// While busy, the task waits in the queue and endBusy posts it.
void App::postWhenIdle(std::function<void()> task) {
    m_WhenIdle.push_back(std::move(task));
    if (m_Busy == 0 && hasBackend())
        postIdleTasks();
}

void App::postIdleTasks() {
    if (m_WhenIdle.empty())
        return;
    // One post runs every task queued so far; a task added while they run goes into a fresh list.
    backend().post([this] {
        // Busy again by the time the task runs (a command came first): it waits for that one.
        if (instance() != this || m_Busy > 0)
            return;
        // The list is cleared after the move because a moved-from vector's contents are
        // unspecified.
        auto due = std::move(m_WhenIdle);
        m_WhenIdle.clear();
        for (const auto& task : due)
            task();
    });
}

void App::deferTimer(Window* w, int id) {
    for (const Deferred& d : m_DeferredTimers)
        if (d.window == w && d.id == id)
            return;   // one pending tick per timer, as a message queue keeps it
    m_DeferredTimers.push_back({w, id});
}

// A positive code counts up, a negative code counts down but never below zero, and zero only
// reapplies the current cursor.
void App::doWaitCursor(int code) {
    if (code > 0)
        ++m_Wait;
    else if (code < 0 && m_Wait > 0)
        --m_Wait;
    if (hasBackend())
        backend().setWaitCursor(m_Wait > 0);
}

void App::quit(int exitCode) {
    m_Quit = true;
    if (hasBackend())
        backend().quit(exitCode);
}

bool App::onCommand(int id) {
    if (CommandTarget::onCommand(id))
        return true;
    // An MRU id maps to its list index; an entry that fails to open is dropped. Any id in the
    // range counts as handled.
    if (id >= cmd::FileMruFirst && id <= cmd::FileMruLast) {
        std::size_t i = static_cast<std::size_t>(id - cmd::FileMruFirst);
        if (i < m_Recent.entries().size()) {
            std::filesystem::path p = m_Recent.entries()[i];
            if (!openDocumentFile(p))
                m_Recent.remove(i);
        }
        return true;
    }
    // Exit asks the main frame to close by posting; with no main frame, nothing happens.
    if (id == cmd::AppExit) {
        if (m_MainFrame)
            m_MainFrame->postClose();
        return true;
    }
    return false;
}

bool App::handlesCommand(int id) const {
    if (CommandTarget::handlesCommand(id) || id == cmd::AppExit)
        return true;
    // MRU ids count as handled only while their slot holds an entry, so empty slots stay disabled.
    return id >= cmd::FileMruFirst && id <= cmd::FileMruLast &&
           static_cast<std::size_t>(id - cmd::FileMruFirst) < m_Recent.entries().size();
}

void App::focusChanged(Window* w) {
    // Only views inside this application's main frame change anything: their child frame is
    // activated and the view becomes its active pane.
    if (!w || w->kind() != WindowKind::View || !m_MainFrame)
        return;
    View* v = static_cast<View*>(w);
    ChildFrame* f = v->parentFrame();
    if (!f || f->mainFrame() != m_MainFrame.get())
        return;
    if (m_MainFrame->activeChild() != f)
        m_MainFrame->activateChild(f);
    f->setActiveView(v);
}

void App::windowDestroyed(Window* w) {
    // Pending ticks for the destroyed window are dropped, so the deferred dispatch never reaches
    // it.
    std::erase_if(m_DeferredTimers, [&](const Deferred& d) { return d.window == w; });
}

void collectGarbage() {
    // While busy, collection is only flagged for endBusy. Windows are collected on both sides of
    // the document pass, so windows destroyed while documents are collected go in the same call.
    if (App* a = App::instance(); a && a->isBusy()) {
        a->m_CollectDue = true;
        return;
    }
    collectDestroyedWindows();
    collectRemovedDocuments();
    collectDestroyedWindows();
}

int runApplication(App& app, Backend& b, std::vector<std::string> args) {
    setBackend(&b);
    app.setArguments(std::move(args));
    // A profile that could not be read is said once, before anything asks or shows a setting:
    // the run goes on with defaults and leaves the file as it is.
    if (const profile::Profile& p = profile::Profile::user(); p.unreadable())
        messageBox(p.unreadableMessage(), MB_ICONEXCLAMATION);
    // The code is 1 when initInstance fails, 0 when a quit was asked for before the loop started,
    // and otherwise the loop's result. exitInstance's code replaces it only when it is 0.
    int code = 1;
    if (app.initInstance())
        code = app.quitRequested() ? 0 : b.run();
    int exitCode = app.exitInstance();
    if (code == 0)
        code = exitCode;
    return code;
}

} // namespace kiv::ui
