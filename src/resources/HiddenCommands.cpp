/*
 * Decides whether a view holds a command back while its window is minimised. A fixed list of
 * commands that change no document always runs, and any other command the view handles waits.
 */
#include "resources/HiddenCommands.h"

#include "resources/CommandIds.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <iterator>

namespace res {

namespace {

// The commands that change no document.
bool RunsWhileHidden(int id) {
    namespace cmd = kiv::ui::cmd;
    static constexpr int kHarmless[] = {
        ID_EDIT_COPY,      cmd::FilePrint,      cmd::FilePrintPreview, cmd::FilePrintDirect, cmd::FilePrintSetup,
        cmd::FileSaveAs,   cmd::FileOpen,       cmd::FileNew,          cmd::AppAbout,        ID_TEXT_OUT,
        ID_DAIKA_TEXT_OUT, ID_EXCEL_OUT,        ID_DAIKA_EXCEL,        ID_MASTER_OPEN,       ID_FONT_SIZE,
        ID_INSATU_FONT,    ID_ADRESS,           ID_ADRESS_FILE,        ID_ADRESS_PRINT_FILE};
    // This is a linear search over the list; an id not on it counts as a command that may change a
    // document.
    return std::find(std::begin(kHarmless), std::end(kHarmless), id) != std::end(kHarmless);
}

} // namespace

bool HeldWhileHidden(const kiv::ui::Window& view, int id) {
    // Outside a minimised frame, or for a command the view does not handle, nothing is held.
    return view.inMinimisedFrame() && view.handlesCommand(id) && !RunsWhileHidden(id);
}

} // namespace res
