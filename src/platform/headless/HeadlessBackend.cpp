/*
 * Implements a screenless window backend and print service for tests. Posted tasks queue up and
 * run only inside processPending, together with paints of invalid, showing windows and garbage
 * collection; the send* helpers call it after dispatching each event. Peers register with the
 * backend when created and unregister when detached, so m_Peers lists only live windows, and
 * screen and hasWindow search it by address. Every prompt is first appended to m_Prompts and then
 * answered from a FIFO queue that the expect* calls fill. An empty queue is reported through
 * onUnexpectedPrompt and answered with cancel or nullopt.
 */
#include "platform/headless/HeadlessBackend.h"

#include "platform/ui/App.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Frame.h"

#include <algorithm>
#include <stdexcept>

namespace kiv::ui::headless {

HeadlessBackend::HeadlessBackend() = default;

HeadlessBackend::~HeadlessBackend() {
    // The backend clears the global slot only when it is the one installed there, so destroying a
    // replaced or never-installed backend leaves the current one in place.
    if (hasBackend() && &backend() == this)
        setBackend(nullptr);
}

std::unique_ptr<WindowPeer> HeadlessBackend::createPeer(Window& w) { return std::make_unique<HeadlessPeer>(*this, w); }

// A peer's detach reports here at most once, and std::erase drops every entry equal to p.
void HeadlessBackend::peerDestroyed(HeadlessPeer* p) { std::erase(m_Peers, p); }

void HeadlessPeer::statusChanged() {
    // Only a main frame has a status bar; the message pane is the pane whose command id is
    // cmd::Separator.
    if (m_Window.kind() != WindowKind::MainFrame)
        return;
    const StatusBar& bar = static_cast<MainFrame&>(m_Window).statusBar();
    m_Backend.messagePaneShown(bar.paneText(bar.commandToIndex(cmd::Separator)));
}

void HeadlessBackend::messagePaneShown(const std::string& text) {
    // Only consecutive repeats are dropped: "Ready", "Ready", "Open", "Ready" records "Ready",
    // "Open", "Ready".
    if (m_MessagePane.empty() || m_MessagePane.back() != text)
        m_MessagePane.push_back(text);
}

int HeadlessBackend::run() {
    // No real loop runs: pending work is drained once, and the code set by quit (0 if quit was
    // never called) is returned.
    processPending();
    return m_ExitCode;
}

void HeadlessBackend::quit(int exitCode) {
    m_Quit = true;
    m_ExitCode = exitCode;
}

void HeadlessBackend::processPending() {
    // The round limit makes work that keeps renewing itself, such as a task that reposts itself or
    // a paint that invalidates again, throw instead of hanging the test.
    for (int round = 0; round < 1000; ++round) {
        bool worked = false;
        while (!m_Tasks.empty()) {
            auto task = std::move(m_Tasks.front());
            m_Tasks.pop_front();
            task();
            worked = true;
        }
        collectGarbage();
        // The copy is iterated because a paint may create or destroy windows and so change
        // m_Peers; the find skips peers detached meanwhile by comparing addresses only.
        std::vector<HeadlessPeer*> peers = m_Peers;
        for (HeadlessPeer* p : peers) {
            if (std::find(m_Peers.begin(), m_Peers.end(), p) == m_Peers.end())
                continue;
            Window& w = p->window();
            if (!w.invalidRegion().isEmpty() && w.isShowing()) {
                w.dispatchPaint();
                worked = true;
            }
        }
        collectGarbage();
        // The loop settles only after a round that ran no task, painted nothing and left no newly
        // posted task.
        if (!worked && m_Tasks.empty())
            return;
    }
    throw std::logic_error("headless event processing does not settle");
}

void HeadlessBackend::setLockKey(int vk, bool on) {
    if (on)
        m_LockKeys.insert(vk);
    else
        m_LockKeys.erase(vk);
}

Recorder& HeadlessBackend::screen(const Window& w) {
    for (HeadlessPeer* p : m_Peers)
        if (&p->window() == &w)
            return p->screen();
    // A window that is destroyed or was never created has no peer here, so this throws.
    throw std::logic_error("the window has no headless screen");
}

bool HeadlessBackend::sendKeyDown(Window& w, int vk, unsigned mods) {
    bool consumed = w.dispatchKeyDown(vk, mods);
    processPending();
    return consumed;
}

void HeadlessBackend::sendKeyUp(Window& w, int vk, unsigned mods) {
    w.dispatchKeyUp(vk, mods);
    processPending();
}

void HeadlessBackend::sendKey(Window& w, int vk, unsigned char ch, unsigned mods) {
    // The character is sent only when key-down was not consumed and the window survived it. Key-up
    // is sent only if the window is still registered after the pending work, which may have
    // destroyed it.
    if (!w.dispatchKeyDown(vk, mods) && !w.isDestroyed())
        w.dispatchChar(ch);
    processPending();
    if (hasWindow(w))
        w.dispatchKeyUp(vk, mods);
    processPending();
}

void HeadlessBackend::sendChar(Window& w, unsigned char ch) {
    w.dispatchChar(ch);
    processPending();
}

void HeadlessBackend::sendText(Window& w, std::string_view utf8) {
    w.dispatchText(utf8);
    processPending();
}

void HeadlessBackend::sendMouse(Window& w, MouseEvent ev, Point p, unsigned flags) {
    // A button press gives the window focus before the mouse event, as a click would.
    if (ev == MouseEvent::LButtonDown || ev == MouseEvent::RButtonDown)
        w.setFocus();
    w.dispatchMouse(ev, p, flags);
    processPending();
}

void HeadlessBackend::sendDoubleClick(Window& w, Point p) {
    // As the system reports it: down, up, double click, up; the rest of it is lost when the
    // window went meanwhile.
    for (MouseEvent ev : {MouseEvent::LButtonDown, MouseEvent::LButtonUp, MouseEvent::LButtonDblClk, MouseEvent::LButtonUp})
        if (hasWindow(w))
            sendMouse(w, ev, p);
}

bool HeadlessBackend::hasWindow(const Window& w) const {
    // Only addresses are compared, so a deleted window is never dereferenced.
    return std::any_of(m_Peers.begin(), m_Peers.end(), [&](HeadlessPeer* p) { return &p->window() == &w; });
}

void HeadlessBackend::sendScroll(Window& w, int bar, int code, int pos) {
    w.dispatchScroll(bar, code, pos);
    processPending();
}

void HeadlessBackend::sendWheel(Window& w, int delta) {
    // The wheel is always reported at point {0, 0}.
    w.dispatchWheel(delta, {0, 0});
    processPending();
}

bool HeadlessBackend::fireTimer(Window& w, int id) {
    // A missing timer returns false without running pending work.
    if (!w.hasTimer(id))
        return false;
    w.dispatchTimer(id);
    processPending();
    return true;
}

void HeadlessBackend::sendCommand(int id) {
    // Without an App instance the command is dropped, but pending work still runs.
    if (App* a = App::instance())
        a->routeCommand(id);
    processPending();
}

namespace {

// Recurses through nested popups as the frame displays them; separators never match.
bool menuHas(const MainFrame& f, const MenuItem& popup, int id) {
    for (const MenuItem& item : f.displayItems(popup))
        if (item.isPopup() ? menuHas(f, item, id) : (!item.isSeparator() && item.id == id))
            return true;
    return false;
}

} // namespace

bool HeadlessBackend::highlightMenuItem(MainFrame& f, int id) {
    const Menu* menu = f.currentMenu();
    // cmd::Separator is refused because it is the id that means no highlight. The menu bar is
    // wrapped in an unnamed popup so that menuHas can search it like any submenu.
    if (id == cmd::Separator || !menu || !menuHas(f, MenuItem::popup("", menu->bar), id))
        return false;
    f.dispatchCommandHighlight(id);
    processPending();
    return true;
}

void HeadlessBackend::closeMenu(MainFrame& f) {
    // Highlighting cmd::Separator is how the frame is told the menu closed.
    f.dispatchCommandHighlight(cmd::Separator);
    processPending();
}

bool HeadlessBackend::hoverToolButton(MainFrame& f, int id) {
    for (const Toolbar& tb : f.toolbars())
        if (f.isToolbarVisible(tb.id))
            for (const ToolButton& b : tb.buttons)
                if (b.id != cmd::Separator && b.id == id) {
                    f.dispatchCommandHighlight(id);
                    processPending();
                    return true;
                }
    return false;
}

// Leaving a tool button sends the same cmd::Separator highlight as closing a menu.
void HeadlessBackend::leaveToolButton(MainFrame& f) { closeMenu(f); }

void HeadlessBackend::resize(Window& w, Size client) {
    w.dispatchSize(client);
    processPending();
}

void HeadlessBackend::focus(Window& w) {
    w.setFocus();
    processPending();
}

void HeadlessBackend::expectMessageBox(int answer, std::string textContains) {
    // An empty textContains accepts any box text.
    m_MessageAnswers.push_back({answer, std::move(textContains), {}});
}

void HeadlessBackend::expectMessageBox(int answer, std::string textContains, std::function<void()> whileShown) {
    m_MessageAnswers.push_back({answer, std::move(textContains), std::move(whileShown)});
}

void HeadlessBackend::expectFile(std::optional<std::filesystem::path> answer) { m_FileAnswers.push_back(std::move(answer)); }

void HeadlessBackend::unexpected(const std::string& what) {
    if (onUnexpectedPrompt)
        onUnexpectedPrompt(what);
}

int HeadlessBackend::messageBox(const MessageBoxRequest& req) {
    m_Prompts.push_back({"message", req.text, req.caption, req.style});
    // With no queued answer, the standing answer is asked first. If it is unset or returns
    // nullopt, the box is reported and answered IDCANCEL.
    if (m_MessageAnswers.empty()) {
        if (standingMessageAnswer)
            if (const std::optional<int> answer = standingMessageAnswer(req.text))
                return *answer;
        unexpected("unexpected message box: " + req.text);
        return IDCANCEL;
    }
    // A box the queued answer does not name may be one the standing answer covers: it is
    // answered so, and the queued answer waits for its own box.
    if (const std::string& named = m_MessageAnswers.front().contains;
        !named.empty() && req.text.find(named) == std::string::npos && standingMessageAnswer)
        if (const std::optional<int> answer = standingMessageAnswer(req.text))
            return *answer;
    // From here on the queued answer is consumed even when its text does not match: the mismatch
    // is reported and the answer is still returned. whileShown runs inside this call, before the
    // answer.
    MessageAnswer a = m_MessageAnswers.front();
    m_MessageAnswers.pop_front();
    if (!a.contains.empty() && req.text.find(a.contains) == std::string::npos)
        unexpected("message box \"" + req.text + "\" does not say \"" + a.contains + "\"");
    if (a.whileShown)
        a.whileShown();
    return a.answer;
}

std::optional<std::filesystem::path> HeadlessBackend::fileDialog(const FileDialogRequest& req) {
    // The initial name is recorded as the text and the filter as the caption.
    m_Prompts.push_back({"file", req.initialName, req.filter, req.flags});
    if (m_FileAnswers.empty()) {
        unexpected("unexpected file dialog: " + req.initialName);
        return std::nullopt;
    }
    auto a = m_FileAnswers.front();
    m_FileAnswers.pop_front();
    return a;
}

void HeadlessBackend::expectFont(std::optional<Font> answer) { m_FontAnswers.push_back(std::move(answer)); }

void HeadlessBackend::expectDialog(std::function<void(DialogDriver&)> script, int templateId) {
    m_DialogScripts.push_back({std::move(script), templateId});
}

std::vector<std::string> HeadlessBackend::messageTexts() const {
    std::vector<std::string> out;
    for (const Prompt& p : m_Prompts)
        if (p.kind == "message")
            out.push_back(p.text);
    return out;
}

std::optional<Font> HeadlessBackend::fontDialog(const Font& initial, Window*) {
    // The font's face name is recorded as the text.
    m_Prompts.push_back({"font", initial.face, {}, 0});
    if (m_FontAnswers.empty()) {
        unexpected("unexpected font dialog");
        return std::nullopt;
    }
    auto a = m_FontAnswers.front();
    m_FontAnswers.pop_front();
    return a;
}

int HeadlessBackend::runModal(Dialog& d) {
    // The dialog's template id is recorded in the style field.
    m_Prompts.push_back({"dialog", d.title(), {}, static_cast<unsigned>(d.dialogTemplate().id)});
    d.show(true);
    // The dialog is shown and pending work runs before the script. The dialog may already end
    // here, in which case the script is taken from the queue but not run.
    processPending();
    if (m_DialogScripts.empty()) {
        unexpected("unexpected dialog: " + d.title());
        d.endDialog(IDCANCEL);
        return d.result();
    }
    DialogScript s = std::move(m_DialogScripts.front());
    m_DialogScripts.pop_front();
    // A template mismatch is reported, but the script still drives this dialog.
    if (s.templateId != 0 && s.templateId != d.dialogTemplate().id)
        unexpected("dialog " + std::to_string(d.dialogTemplate().id) + " shown where " + std::to_string(s.templateId) +
                   " was expected");
    if (!d.isEnded()) {
        DialogDriver driver(d, *this);
        s.script(driver);
    }
    processPending();
    // A dialog the script left open is ended with IDCANCEL so the caller always gets a result.
    if (!d.isEnded()) {
        unexpected("the script left dialog " + d.title() + " open");
        d.endDialog(IDCANCEL);
    }
    return d.result();
}

} // namespace kiv::ui::headless

namespace kiv::ui::headless {

PreviewDriver::PreviewDriver(print::PreviewState& state, print::PreviewSession& session)
    : m_State(state), m_Session(session) {
    // The pages are drawn on construction, so shown() is filled before the script's first press.
    draw();
}

void PreviewDriver::draw() {
    // m_Shown is rebuilt on every draw, while m_Renders keeps counting per page across draws.
    m_Shown.clear();
    const print::DeviceGeometry g = m_Session.geometry();
    for (int p : m_State.shownPages()) {
        m_Shown.emplace_back();
        // Each shown page is recorded into its own new PrintedPage, using the session's device
        // geometry.
        RecordingPrinterDc dc(g, m_Shown.back());
        m_Session.renderPage(p, dc);
        ++m_Renders[p];
    }
}

bool PreviewDriver::press(print::PreviewState::Button b) {
    // A closed preview or a refused press returns false and does not redraw.
    if (m_Closed || !m_State.press(b))
        return false;
    // Print and Close end the preview without drawing again.
    if (b == print::PreviewState::Print || b == print::PreviewState::Close) {
        m_Closed = true;
        m_Result = b == print::PreviewState::Print ? print::PreviewResult::Print : print::PreviewResult::Closed;
        return true;
    }
    draw();
    return true;
}

int PreviewDriver::renders(int page) const {
    auto it = m_Renders.find(page);
    // A page never drawn counts 0.
    return it == m_Renders.end() ? 0 : it->second;
}

bool HeadlessBackend::printDialog(print::PrintSettings& settings, int, int) {
    // The recorded text is the output file when printing to file, otherwise the printer name.
    m_Prompts.push_back({"print", settings.toFile() ? settings.file.string() : settings.printerName, {}, 0});
    if (m_PrintAnswers.empty()) {
        unexpected("unexpected print dialog");
        return false;
    }
    auto answer = std::move(m_PrintAnswers.front());
    m_PrintAnswers.pop_front();
    App::BusyScope busy;
    return answer(settings);
}

bool HeadlessBackend::printSetupDialog(print::PrintSettings& settings) {
    m_Prompts.push_back({"printsetup", settings.printerName, {}, 0});
    if (m_SetupAnswers.empty()) {
        unexpected("unexpected printer set-up dialog");
        return false;
    }
    auto answer = std::move(m_SetupAnswers.front());
    m_SetupAnswers.pop_front();
    App::BusyScope busy;
    return answer(settings);
}

std::unique_ptr<print::PrintJob> HeadlessBackend::createJob(const print::PrintSettings& settings) {
    // m_Jobs is a deque, so emplace_back keeps earlier jobs where they are and the reference held
    // by RecordingJob stays valid.
    PrintedJob& job = m_Jobs.emplace_back();
    job.settings = settings;
    job.device = print::deviceGeometry(settings);
    return std::make_unique<RecordingJob>(job);
}

print::PreviewResult HeadlessBackend::runPreview(print::PreviewSession& session) {
    // The page count is recorded as the text.
    m_Prompts.push_back({"preview", std::to_string(session.pageCount()), {}, 0});
    if (m_PreviewScripts.empty()) {
        unexpected("unexpected print preview");
        return print::PreviewResult::Closed;
    }
    auto script = std::move(m_PreviewScripts.front());
    m_PreviewScripts.pop_front();
    App::BusyScope busy;
    // Each preview starts from a fresh state. result() stays Closed unless the script pressed
    // Print.
    print::PreviewState state(session.pageCount());
    PreviewDriver driver(state, session);
    script(driver);
    // A window the script left open is closed, as its close box would.
    return driver.result();
}

void HeadlessBackend::expectPrintDialog(std::function<bool(print::PrintSettings&)> answer) {
    m_PrintAnswers.push_back(std::move(answer));
}

void HeadlessBackend::expectPrintSetup(std::function<bool(print::PrintSettings&)> answer) {
    m_SetupAnswers.push_back(std::move(answer));
}

void HeadlessBackend::expectPreview(std::function<void(PreviewDriver&)> script) {
    m_PreviewScripts.push_back(std::move(script));
}

} // namespace kiv::ui::headless
