#include "estimate/UsableFileChosen.h"

#include <map>

#include "estimate/KivDoc.h"
#include "estimate/RecalcSeams.h"

namespace {

std::map<HeldBackKind, std::function<void(const UsableFile&)>>& takers() {
    static std::map<HeldBackKind, std::function<void(const UsableFile&)>> t;
    return t;
}

} // namespace

void SetHeldBackTaker(HeldBackKind kind, std::function<void(const UsableFile&)> taker) {
    takers()[kind] = std::move(taker);
}

bool HeldBackBy(const CKivDoc& doc, const UsableFile& file) {
    return file.settei ? !doc.SetteiUsable() : file.roumu && !doc.RoumuUsable();
}

void TakeUsableFileWhereHeldBack(const UsableFile& file, const CKivDoc* chosenIn) {
    for (CKivDoc* doc : g_OpenKivDocs.Slot) {
        if (!doc || doc == chosenIn || !HeldBackBy(*doc, file))
            continue;
        if (file.settei)
            doc->TakeSettei(*file.settei, file.path);
        else
            doc->TakeRoumu(*file.roumu, file.path);
        // Its own rows may still name a line the list lacks: then it stays as it is (said when
        // it was opened).
        if (HeldBackBy(*doc, file))
            continue;
        // Computed as at open with the file (the style check included), and a change to save.
        RunCheckKeisanMode(*doc);
        doc->SetModifiedFlag();
        doc->UpdateAllViews();
    }
    for (auto& [kind, take] : takers())
        if (take)
            take(file);
}
