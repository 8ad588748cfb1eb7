/*
 * Keeps the installed backend in one file-local pointer and sends message boxes to it, filling in
 * the default caption.
 */
#include "platform/ui/Backend.h"

#include "platform/ui/App.h"
#include "platform/ui/MessageBox.h"

#include <stdexcept>

namespace kiv::ui {
namespace {
Backend* g_Backend = nullptr;
}

Backend& backend() {
    if (!g_Backend)
        throw std::logic_error("no window backend installed");
    return *g_Backend;
}

bool hasBackend() { return g_Backend != nullptr; }
void setBackend(Backend* b) { g_Backend = b; }

int messageBox(std::string_view text, unsigned style, std::string_view caption, Window* owner) {
    MessageBoxRequest req;
    req.text = std::string(text);
    req.caption = caption.empty() ? std::string(kAppName) : std::string(caption);
    req.style = style;
    req.owner = owner;
    // The box counts as a modal loop and keeps the application busy until it returns, so timers
    // and deferred deletions wait.
    App::ModalScope modal;
    return backend().messageBox(req);
}

} // namespace kiv::ui
