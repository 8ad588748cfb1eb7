#pragma once
// The one-step block undo of the row commands. The snapshot itself lives in the document that took
// it (CKivDoc::SaveUndoSnapshot); which snapshot 元に戻す may use is program-wide: the newest one,
// named by the document's identity (never reused, unlike a path, which every untitled estimate
// shares) and a serial that every new snapshot increases.
//
// A snapshot undoes its command and nothing else: it is usable only while nothing but that
// command has changed its estimate (GyouStore::ChangeCount: a committed cell, a transfer, an item
// command, a paste of another kind, any command without a snapshot of its own; never a
// recalculation, nor a change of another estimate). The command seals it when it ends, a paste of
// the rows it collected when the paste ends (GyouStore::UndoCommandScope).
#include <cstdint>
#include <functional>

class CKivDoc;
class GyouStore;

extern int g_BlockUndoReady;   // a snapshot was taken and not yet used (see BlockUndoDoc)
extern int g_BlockMove;        // 1: the rows 行複写 collected are moved (deleted by the snapshot)

struct BlockUndoOwner {
    std::uint64_t docId = 0;
    std::uint64_t serial = 0;
    CKivDoc* doc = nullptr;   // cleared when the estimate closes
};
extern BlockUndoOwner g_BlockUndoOwner;

// The serial of a new snapshot: unique across every document kind (estimates and masters keep
// their own newest snapshot, each named by its document and this serial).
std::uint64_t NextBlockUndoSerial();

// Takes the snapshot of `doc` (pool, index, counts) and makes it the newest one; older snapshots,
// in this or another estimate, become unreachable. g_BlockUndoReady is the caller's to set.
void TakeBlockUndo(CKivDoc& doc);
// The estimate whose snapshot 元に戻す would use: the newest snapshot, not used yet, its estimate
// unchanged since its command ended. Null when there is none (元に戻す then acts on the cell).
CKivDoc* BlockUndoDoc();
// The estimate of the newest snapshot not used yet, changed since its command or not; null when
// there is none.
CKivDoc* NewestBlockUndoDoc();
// True when that snapshot is `doc`'s own.
bool BlockUndoBelongsTo(const CKivDoc& doc);
// A closing estimate takes its snapshot with it.
void DiscardBlockUndoOf(const CKivDoc& doc);

// 元に戻す in a window on `here`, by the one rule of every window whose row commands take a
// snapshot (the estimate's and the master's). `newest` is the store of the newest snapshot not used
// yet, changed since its command or not (null: none); `ready` and `move` are that snapshot's
// flags. `restore` puts the snapshot back into `here`; `undoCell` is the window's cell undo, true
// when it gave a text back or itself said why it could not.
//  - The snapshot is `here`'s and nothing but its command changed `here`: it comes back. It is
//    another document's: the user is told so and nothing comes back. Either way it is spent.
//  - It is `here`'s but changes followed its command: restoring it would throw them all away,
//    in any group and any window, unseen, so the rows stay as they are shown. The cell's undo
//    acts when it has a text to give back; when nothing at all is undone, one message says why.
//    The snapshot is spent.
//  - No snapshot, or another document's that changes followed: the cell's undo alone. That
//    snapshot stays as it is, for its own window to say why it no longer serves.
void UndoRowCommandOrCell(int& ready, int& move, const GyouStore* newest, const GyouStore& here,
                          const std::function<void()>& restore, const std::function<bool()>& undoCell);
