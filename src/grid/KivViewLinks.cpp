/*
 * Remembers the last text written to each status-bar pane in one process-wide map and forwards it
 * to the main frame's bar when there is one; it also holds one replaceable tree-rebuild callback.
 * Reading back from the map, not from the bar, lets ShowSetteiUsablePane clear the style pane only
 * while it still shows the unusable notice.
 */
#include "grid/KivViewLinks.h"

#include <map>

#include "platform/ui/App.h"
#include "platform/ui/Frame.h"

namespace kiv::grid {
namespace {

struct Links {
    std::map<int, std::string> paneTexts;
    std::function<void(ui::View&)> treeHook;
};

Links& links() {
    static Links l;
    return l;
}

} // namespace

void SetStatusPaneText(int paneId, const std::string& utf8) {
    links().paneTexts[paneId] = utf8;
    ui::App* app = ui::App::instance();
    ui::MainFrame* main = app ? app->mainFrame() : nullptr;
    if (!main)
        return;
    ui::StatusBar& bar = main->statusBar();
    // An id the bar does not know gives a negative index, and the text then stays only in the map.
    const int index = bar.commandToIndex(paneId);
    if (index >= 0)
        bar.setPaneText(index, utf8);
}

void ShowSetteiUsablePane(bool usable) {
    if (!usable)
        SetStatusPaneText(kPaneStyle, kSetteiUnusablePane);
    else if (StatusPaneText(kPaneStyle) == kSetteiUnusablePane)
        SetStatusPaneText(kPaneStyle, "");
}

std::string StatusPaneText(int paneId) {
    auto it = links().paneTexts.find(paneId);
    return it == links().paneTexts.end() ? std::string() : it->second;
}

void ClearStatusPaneTexts() { links().paneTexts.clear(); }

void SetTreeRebuildHook(std::function<void(ui::View&)> hook) { links().treeHook = std::move(hook); }

void RebuildKivTree(ui::View& from) {
    if (links().treeHook)
        links().treeHook(from);
}

} // namespace kiv::grid
