#include "estimate/ReferenceFileDialog.h"

#include "estimate/KivDoc.h"
#include "platform/files/Files.h"
#include "platform/text/Number.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MessageBox.h"

using namespace kiv::ui;

ReferenceFileDialog::ReferenceFileDialog(const DialogTemplate& t, int pathBox, Window* parent)
    : Dialog(t, parent), m_PathBox(pathBox) {
    onClicked(kBrowse, [this] { OnBrowse(); });
}

void ReferenceFileDialog::doDataExchange(DataExchange& dx) { dx.text(m_PathBox, m_Path, kMaxPath); }

void ReferenceFileDialog::showPath(const std::filesystem::path& path) {
    // A name that CP932 cannot hold is shown as its bytes; the file itself is named by the path.
    m_Path = kiv::files::toCp932(path).value_or(path.string());
    m_Shown = m_Path;
    setItemText(m_PathBox, m_Path);
}

void ReferenceFileDialog::onShowDialog() {
    if (g_pKivDoc)
        showPath(currentPath(*g_pKivDoc));
}

void ReferenceFileDialog::OnBrowse() {
    CKivDoc* doc = g_pKivDoc;
    if (!doc)
        return;
    if (showsPathOnBrowse())
        showPath(currentPath(*doc));
    std::string ext = extension();
    if (ext.empty())
        return;
    FileDialogRequest request;
    request.open = true;
    request.defaultExt = ext;
    request.initialName = "*." + ext;
    request.filter = ext + "(*." + ext + ")|*." + ext + "|全て(*.*)|*.*|";
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    request.owner = this;
    std::optional<std::filesystem::path> chosen = fileDialog(request);
    if (!chosen)
        return;
    showPath(*chosen);
    takeChosen(*doc, *chosen);
}

bool ReferenceFileDialog::ask(const std::string& question, unsigned type, int yes) {
    m_Asked = true;
    return messageBox(question, type, {}, this) == yes;
}

bool ReferenceFileDialog::takeChosen(CKivDoc& doc, const std::filesystem::path& chosen) {
    m_Asked = false;
    const SwitchResult result = switchTo(
        doc, chosen, [this](const std::string& question) { return ask(question, MB_YESNO | MB_ICONQUESTION, IDYES); });
    for (const std::string& message : result.messages)
        messageBox(message, MB_OK, {}, this);
    // A file not taken without a word or a question (a path the mode offers no file for) is
    // still said: nothing happens silently.
    if (!result.taken && result.messages.empty() && !m_Asked)
        messageBox(chosen.string() + "は使えません。", MB_OK, {}, this);
    m_Switched = m_Switched || result.taken;
    return result.taken;
}

void ReferenceFileDialog::onOK() {
    if (!updateData(true))
        return;
    // A path typed into the box is the file chosen: taken as 参照 takes one, or the dialog stays
    // open with the reason said.
    if (CKivDoc* doc = g_pKivDoc; doc && m_Path != m_Shown) {
        const std::string typed(kiv::text::trimBlanks(m_Path));
        if (typed.empty()) {
            messageBox("ファイル名を入力してください。", MB_OK, {}, this);
            return;
        }
        const std::filesystem::path chosen = kiv::files::fromCp932(typed);
        if (!takeChosen(*doc, chosen))
            return;
        showPath(chosen);
    }
    endDialog(IDOK);
}
