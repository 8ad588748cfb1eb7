/*
 * Fills in the settings-file chooser for the shared reference-file dialog. It supplies the layout,
 * reads the document's current settings path, picks the extension by run mode, and on a switch
 * hands the chosen file's record and path to the document.
 */
#include "estimate/SetteiDialog.h"

#include "estimate/KivDoc.h"
#include "estimate/ReferenceRecords.h"
#include "estimate/SetteiFile.h"

using namespace kiv::ui;

// Built once and shared by every instance.
const DialogTemplate& CSetteiDialog::dialogLayout() {
    static const DialogTemplate t{kDialogId, "設定ﾌｧｲﾙ切り替え", {},
                                  {ctl::label("設定ﾌｧｲﾙを選択", dlu(7, 9, 70, 8)),
                                   ctl::button(kBrowse, "参照", dlu(80, 7, 40, 14)),
                                   ctl::edit(kPathBox, dlu(7, 26, 230, 12)),
                                   ctl::defButton(IDOK, "OK", dlu(132, 46, 50, 14)),
                                   ctl::button(IDCANCEL, "ｷｬﾝｾﾙ", dlu(187, 46, 50, 14))}};
    return t;
}

CSetteiDialog::CSetteiDialog(Window* parent) : ReferenceFileDialog(dialogLayout(), kPathBox, parent) {}

std::filesystem::path CSetteiDialog::currentPath(const CKivDoc& doc) const { return doc.m_SetteiPath; }

std::string CSetteiDialog::extension() const {
    const std::string& mode = CKivDoc::RunMode();
    // Mode "1" gives ETT, "2" gives MTT, and any other mode gives an empty extension.
    return mode == "1" ? "ETT" : mode == "2" ? "MTT" : "";
}

ReferenceFileDialog::SwitchResult CSetteiDialog::switchTo(CKivDoc& doc, const std::filesystem::path& chosen,
                                                          const ConfirmCreate& confirmCreate) {
    // For a mode other than "1" or "2", nothing switches and no message comes back.
    SetteiSwitch s = switchSetteiFile(CKivDoc::RunMode(), chosen, confirmCreate);
    if (s.switched) {
        // The record is taken before the usability check, which judges the document's new record.
        doc.TakeSettei(s.record, chosen);
        // A new settings file is blank: nothing totals until its codes are set, and the user is
        // told so now rather than finding the totals unchanged.
        if (!doc.SetteiUsable())
            s.messages.push_back(blankSetteiMessage(chosen) + "\n" + kKeptComputedRowsMessage);
    }
    // The messages go back whether or not the switch happened.
    return {s.switched, std::move(s.messages)};
}
