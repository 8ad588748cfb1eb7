/*
 * Builds the layout-file choosers' dialog templates and routes a picked file to the estimate. Each
 * chooser class builds its template once, on the first call to its dialogLayout, and passes it
 * with its Kind to LayoutFileDialog. switchTo chooses by Kind: the header kind switches through a
 * HedderRecord and hands the record to doc.TakeHedder; both cover kinds use a HyousiFormRecord and
 * doc.TakeHyousiForm, the run-only kind through its own switch and confirmation.
 */
#include "print/LayoutFileDialogs.h"

#include "estimate/KivDoc.h"
#include "estimate/LayoutFile.h"
#include "platform/ui/MessageBox.h"

using namespace kiv::ui;

// Dialog units: a 227 x 74 box with the buttons in a row at y 7, the caption at y 32 and a
// full-width path box at y 44.
DialogTemplate LayoutFileDialog::chooserLayout(int id, const char* title, const char* caption, int pathBox) {
    return DialogTemplate{id, title, {227, 74},
                          {ctl::button(kBrowse, "参照", dlu(7, 7, 50, 14)),
                           ctl::defButton(IDOK, "OK", dlu(116, 7, 50, 14)),
                           ctl::button(IDCANCEL, "ｷｬﾝｾﾙ", dlu(170, 7, 50, 14)),
                           ctl::label(caption, dlu(7, 32, 100, 8)),
                           ctl::edit(pathBox, dlu(7, 44, 213, 12))}};
}

LayoutFileDialog::LayoutFileDialog(Kind kind, const DialogTemplate& t, int pathBox, Window* parent)
    : ReferenceFileDialog(t, pathBox, parent), m_Kind(kind) {}

std::filesystem::path LayoutFileDialog::currentPath(const CKivDoc& doc) const {
    return m_Kind == Kind::Hedder ? doc.HedderPath() : doc.HyousiPath();
}

ReferenceFileDialog::SwitchResult LayoutFileDialog::switchTo(CKivDoc& doc, const std::filesystem::path& chosen,
                                                             const ConfirmCreate& confirmCreate) {
    if (m_Kind == Kind::Hedder) {
        auto s = switchLayoutFile<HedderRecord>(ReferenceFile::Hedder, chosen, confirmCreate);
        // The estimate takes the record only on a successful switch; the messages go back to the
        // caller either way.
        if (s.switched)
            doc.TakeHedder(s.record, chosen);
        return {s.switched, std::move(s.messages)};
    }
    // The run-only switch gets its question answered here with OK and Cancel; confirmCreate is not
    // passed on that path.
    const ConfirmSwitch confirmSwitch = [this](const std::string& question) {
        return ask(question, MB_OKCANCEL, IDOK);
    };
    auto s = m_Kind == Kind::HyousiForRun
                 ? switchLayoutFileForRun<HyousiFormRecord>(chosen, confirmSwitch)
                 : switchLayoutFile<HyousiFormRecord>(ReferenceFile::HyousiForm, chosen, confirmCreate);
    if (s.switched)
        doc.TakeHyousiForm(s.record, chosen);
    return {s.switched, std::move(s.messages)};
}

const DialogTemplate& CHeadderfileDialog::dialogLayout() {
    // A function-local static is built on first use and outlives the dialog that refers to it.
    static const DialogTemplate t = chooserLayout(kDialogId, "ﾍｯﾀﾞｰﾌｧｲﾙ切り替え", "ﾍｯﾀﾞｰﾌｧｲﾙを選択", kPathBox);
    return t;
}
CHeadderfileDialog::CHeadderfileDialog(Window* parent) : LayoutFileDialog(Kind::Hedder, dialogLayout(), kPathBox, parent) {}

const DialogTemplate& CHyousifileDialog::dialogLayout() {
    static const DialogTemplate t = chooserLayout(kDialogId, "表紙ﾌｧｲﾙ切り替え", "表紙ﾌｧｲﾙを選択", kPathBox);
    return t;
}
CHyousifileDialog::CHyousifileDialog(Window* parent) : LayoutFileDialog(Kind::Hyousi, dialogLayout(), kPathBox, parent) {}

const DialogTemplate& CHyousichangeDialog::dialogLayout() {
    static const DialogTemplate t = chooserLayout(kDialogId, "表紙ﾌｧｲﾙ一時切り替え", "表紙ﾌｧｲﾙを選択", kPathBox);
    return t;
}
CHyousichangeDialog::CHyousichangeDialog(Window* parent)
    : LayoutFileDialog(Kind::HyousiForRun, dialogLayout(), kPathBox, parent) {}
