#pragma once
// Which commands a view runs while its window is minimised.

namespace kiv::ui {
class Window;
}

namespace res {

// Whether `view` holds its command `id` back now: its window is minimised and the command may
// change a document. Copy, print, save as, open, new, the exports, fonts and the address book
// run while the window is minimised; every other command of a view waits until a window of the
// document is shown again.
bool HeldWhileHidden(const kiv::ui::Window& view, int id);

} // namespace res
