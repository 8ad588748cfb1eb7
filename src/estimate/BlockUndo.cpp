#include "estimate/BlockUndo.h"

#include "estimate/KivDoc.h"

int g_BlockUndoReady = 0;
int g_BlockMove = 0;
BlockUndoOwner g_BlockUndoOwner;

namespace {
std::uint64_t g_LastSerial = 0;
}

std::uint64_t NextBlockUndoSerial() { return ++g_LastSerial; }

void TakeBlockUndo(CKivDoc& doc) {
    doc.SaveUndoSnapshot();
    doc.m_UndoPath = doc.GetPathName();
    doc.m_UndoSerial = NextBlockUndoSerial();
    g_BlockUndoOwner = {doc.DocId(), doc.m_UndoSerial, &doc};
}

namespace {
// The estimate of the newest snapshot not used yet, changed since or not.
CKivDoc* NewestSnapshotDoc() {
    CKivDoc* doc = g_BlockUndoOwner.doc;
    if (g_BlockUndoReady != 1 || !doc || doc->DocId() != g_BlockUndoOwner.docId || doc->m_UndoSerial == 0 ||
        doc->m_UndoSerial != g_BlockUndoOwner.serial)
        return nullptr;
    return doc;
}
} // namespace

CKivDoc* BlockUndoDoc() {
    CKivDoc* doc = NewestSnapshotDoc();
    return doc && doc->UndoUnchanged() ? doc : nullptr;
}

bool BlockUndoBelongsTo(const CKivDoc& doc) { return BlockUndoDoc() == &doc; }

bool BlockUndoOutdatedIn(const CKivDoc& doc) { return NewestSnapshotDoc() == &doc && !doc.UndoUnchanged(); }

void DiscardBlockUndoOf(const CKivDoc& doc) {
    if (g_BlockUndoOwner.docId != doc.DocId())
        return;
    g_BlockUndoOwner = {};
    g_BlockUndoReady = 0;
    g_BlockMove = 0;
}
