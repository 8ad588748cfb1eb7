/*
 * Keeps which estimate's snapshot 元に戻す may use, held in three globals that are checked together,
 * and applies the one undo rule shared by the row-command windows. TakeBlockUndo names the newest
 * snapshot, NewestBlockUndoDoc and BlockUndoDoc test it, and DiscardBlockUndoOf forgets it when
 * its estimate closes.
 */
#include "estimate/BlockUndo.h"

#include "estimate/KivDoc.h"
#include "estimate/KivMessage.h"

int g_BlockUndoReady = 0;
int g_BlockMove = 0;
BlockUndoOwner g_BlockUndoOwner;

namespace {
// Starts at 0, so the first serial handed out is 1, and a document serial of 0 means it has no
// snapshot.
std::uint64_t g_LastSerial = 0;

const char* const kMsgUndoElsewhere = "コピー・移動元のファイルにカーソルがない場合はもとに戻りません。。";
const char* const kMsgUndoAfterChanges =
    "行の操作の後にデータが変更されたので、元に戻しません。元に戻すと、その後の入力や変更が失われるためです。";
} // namespace

std::uint64_t NextBlockUndoSerial() { return ++g_LastSerial; }

void TakeBlockUndo(CKivDoc& doc) {
    doc.SaveUndoSnapshot();
    doc.m_UndoPath = doc.GetPathName();
    doc.m_UndoSerial = NextBlockUndoSerial();
    g_BlockUndoOwner = {doc.DocId(), doc.m_UndoSerial, &doc};
}

CKivDoc* NewestBlockUndoDoc() {
    CKivDoc* doc = g_BlockUndoOwner.doc;
    // Every part must match: a pointer alone could name another document at the same address, and
    // a differing serial means the document's snapshot is not the one recorded.
    if (g_BlockUndoReady != 1 || !doc || doc->DocId() != g_BlockUndoOwner.docId || doc->m_UndoSerial == 0 ||
        doc->m_UndoSerial != g_BlockUndoOwner.serial)
        return nullptr;
    return doc;
}

CKivDoc* BlockUndoDoc() {
    CKivDoc* doc = NewestBlockUndoDoc();
    return doc && doc->UndoUnchanged() ? doc : nullptr;
}

bool BlockUndoBelongsTo(const CKivDoc& doc) { return BlockUndoDoc() == &doc; }

void DiscardBlockUndoOf(const CKivDoc& doc) {
    // Only the owner's close clears anything; closing another estimate leaves the snapshot and
    // both flags as they are.
    if (g_BlockUndoOwner.docId != doc.DocId())
        return;
    g_BlockUndoOwner = {};
    g_BlockUndoReady = 0;
    g_BlockMove = 0;
}

void UndoRowCommandOrCell(int& ready, int& move, const GyouStore* newest, const GyouStore& here,
                          const std::function<void()>& restore, const std::function<bool()>& undoCell) {
    if (newest && newest->UndoUnchanged()) {
        if (newest == &here)
            restore();
        else
            KivMessage(kMsgUndoElsewhere);
        move = 0;
        ready = 0;
        return;
    }
    const bool outdatedHere = newest == &here;
    if (outdatedHere)
        ready = 0;
    // The cell undo runs in every case that did not return above; the message appears only for
    // this window's outdated snapshot when the cell had nothing to undo.
    const bool cellActed = undoCell();
    if (outdatedHere) {
        move = 0;
        if (!cellActed)
            KivMessage(kMsgUndoAfterChanges);
    }
}
