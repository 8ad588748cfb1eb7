#pragma once
// Which commands a view runs while its window is minimised.

namespace res {

// The commands that change no document (copy, print, save as, open, new, exports, fonts, address
// book): a view runs them while its window is minimised. Every other command of a view waits
// until a window of the document is shown again.
bool RunsWhileHidden(int id);

} // namespace res
