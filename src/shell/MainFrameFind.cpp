#include "master/MstFind.h"
#include "platform/ui/CommonDialogs.h"
#include "shell/MainFrame.h"

void CMainFrame::onFindReplace(const kiv::ui::FindReplaceEvent& e) {
    if (e.kind == kiv::ui::FindReplaceEvent::DialogTerm) {
        MstFindDialogClosed();
        return;
    }
    // The dialog offers no case or direction option: the comparison is always exact, forward.
    m_FindText = RemoveFindBlanks(e.findWhat);
    MstFindNext(m_FindText);
}
