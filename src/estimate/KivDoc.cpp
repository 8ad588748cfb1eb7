/*
 * Keeps the table of open estimates and creates, registers, closes and reloads the estimate
 * document, routing the row store's load, store, clear and index rebuild through counters that
 * record whole-pool rewrites. The constructor makes the new document current and loads item rows
 * and reference records. When a current document leaves, the slot table names its successor.
 * Master rows received by transfer get their first eight key bytes copied to position 302 and are
 * then handed to the attached view.
 */
#include "estimate/KivDoc.h"

#include <algorithm>

#include "estimate/BlockUndo.h"
#include "estimate/GyouRecord.h"
#include "estimate/KivMessage.h"
#include "grid/KivView.h"
#include "platform/text/Number.h"
#include "platform/ui/Keys.h"
#include "platform/ui/View.h"

namespace {

const char* const kMsgPoolTruncated =
    "データ数が最大値を超えましたので途中までしか読み込みできませんでした。";

// Bytes of the master key (category and row) and where an estimate row keeps it.
constexpr std::size_t kKeyLength = 8;
constexpr std::size_t kMasterKeyPos = 302;



} // namespace

const char* const CKivDoc::kMsgPoolFull = "データ数が最大値を超えました。これ以上は入力できません。";
const char* const CKivDoc::kMsgKoumokuFull = "１項目の行数が最大値を超えました。これ以上は入力できません。";

CKivDoc* g_pKivDoc = nullptr;
OpenKivDocTable g_OpenKivDocs;

// ---------------------------------------------------------------------------------------------
// Open estimates

int OpenKivDocTable::Take(CKivDoc* doc) {
    // Linear scan for the lowest free slot. Taking the same document twice gives it a second slot.
    for (int s = 0; s < Size; ++s)
        if (!Slot[s]) {
            Slot[s] = doc;
            return s;
        }
    return -1;
}

void OpenKivDocTable::Release(int slot) {
    // Out-of-range slots, -1 included, are ignored.
    if (slot >= 0 && slot < Size)
        Slot[slot] = nullptr;
}

CKivDoc* OpenKivDocTable::Successor(int slot) const {
    // The closing slot is skipped by both loops. Example: with slots 2 and 5 occupied,
    // Successor(5) finds nothing in 6..98, then finds 2 searching down from 4. For -1 the first
    // loop starts at 0 and the second does not run.
    for (int s = slot + 1; s < Size; ++s)
        if (Slot[s])
            return Slot[s];
    // std::min keeps a slot at or beyond Size from indexing past the table.
    for (int s = std::min(slot, Size) - 1; s >= 0; --s)
        if (Slot[s])
            return Slot[s];
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Life cycle

namespace {

GyouStoreLimits kivLimits() {
    GyouStoreLimits limits;
    limits.poolSlots = CKivDoc::kPoolSlots;
    limits.indexSize = CKivDoc::kIndexSize;
    limits.gyouMax = CKivDoc::kGyouMax;
    limits.koumokuGyouMax = CKivDoc::kKoumokuGyouMax;
    limits.koumokuMax = CKivDoc::kKoumokuMax;
    limits.poolTruncatedMessage = kMsgPoolTruncated;
    limits.poolFullMessage = CKivDoc::kMsgPoolFull;
    limits.koumokuFullMessage = CKivDoc::kMsgKoumokuFull;
    return limits;
}

} // namespace

// m_GyouBackup gets one string per pool slot, and m_KoumokuName gets one blank title per item.
CKivDoc::CKivDoc()
    : GyouStore(kivLimits()),
      m_GyouBackup(kPoolSlots),
      m_KoumokuName(kKoumokuMax, " ") {
    onCommandId(kiv::ui::cmd::FileSave, [this] { OnFileSave(); });     // 上書き保存
    onCommandId(kiv::ui::cmd::FileSaveAs, [this] { OnFileSaveAs(); });   // 名前を付けて保存
    // The counter is shared by every document of the run and is pre-incremented, so the first id
    // is 1 and 0 is never given.
    static std::uint64_t lastDocId = 0;
    m_DocId = ++lastDocId;
    g_pKivDoc = this;
    StartBlank();
    // The index is rebuilt after StartBlank and before LoadKoumokuGyou reads item rows into the
    // work area.
    RebuildGyouIndex();
    LoadKoumokuGyou();
    LoadReferenceRecords();
}

CKivDoc::~CKivDoc() {
    // The undo is dropped whether or not the document was closed.
    DiscardBlockUndoOf(*this);
    // A document deleted without being closed (a failed open) must not stay current or registered.
    if (!m_Closed)
        LeaveOpenDocs();
}

void CKivDoc::LeaveOpenDocs() {
    if (g_pKivDoc == this) {
        CKivDoc* next = g_OpenKivDocs.Successor(m_OpenSlot);
        // The next == this check keeps a document that is listed in another slot from handing over
        // to itself.
        g_pKivDoc = next == this ? nullptr : next;
    }
    // The slot is released only while it still holds this document, so a slot already reused by
    // another is left alone.
    if (m_OpenSlot >= 0 && g_OpenKivDocs.Slot[m_OpenSlot] == this)
        g_OpenKivDocs.Release(m_OpenSlot);
    m_OpenSlot = -1;
}

bool CKivDoc::OnNewDocument() {
    kiv::ui::Document::onNewDocument();   // no path, not modified
    m_PathName.clear();
    m_TruncatedSource.clear();
    m_Loaded = true;
    g_pKivDoc = this;
    NoteRowsRewritten();
    ClearGyou();
    SetPoolGyouCount(0);
    // Item 1 is selected before the index is rebuilt and the work area loaded.
    m_CurKoumoku[0] = 1;
    RebuildGyouIndex();
    LoadKoumokuGyou();
    if (m_pView)
        m_pView->ReloadGyou();
    return true;
}

void CKivDoc::OnCloseDocument() {
    // Close runs once, so the backup is written once.
    if (m_Closed)
        return;
    SaveBkUp();
    DiscardBlockUndoOf(*this);
    LeaveOpenDocs();
    m_Closed = true;
}

void CKivDoc::UpdateAllViews() {
    if (m_pView)
        m_pView->OnDocumentUpdate();
    updateAllViews(dynamic_cast<kiv::ui::View*>(m_pView));
}

bool CKivDoc::LoadKoumokuGyou() {
    // Edits since the last store or load are dropped by the reload. Example: edit count 7 against
    // a stored count of 5 makes it 8, which then becomes the stored count.
    if (m_EditCount != m_StoredEditCount)
        NoteRowsRewritten();
    const bool loaded = GyouStore::LoadKoumokuGyou();
    m_StoredEditCount = m_EditCount;
    return loaded;
}

bool CKivDoc::StoreKoumokuGyou() {
    // Syncing the stored count means the next load does not count as a rewrite.
    const bool stored = GyouStore::StoreKoumokuGyou();
    m_StoredEditCount = m_EditCount;
    return stored;
}

void CKivDoc::OnStoreRefused(int item, int gyou, int foreign) {
    // The rows typed since the item was last stored are lost; the recalculation's record of the
    // item's rows no longer matches them.
    NoteRowsRewritten();
    // Pads numbers to four digits, for example 12 becomes "0012".
    const auto no = [](int n) { return kiv::text::cformat("%04d", n); };
    KivMessage("項目 " + no(item) + " の行を保存できませんでした（編集中の " + no(gyou) + "行目が項目 " + no(foreign) +
               " の行でした）。項目 " + no(item) + " は最後に保存された行に戻しました。");
    if (m_pView)
        m_pView->ReloadGyou();
}

void CKivDoc::ClearGyou() {
    NoteRowsRewritten();
    GyouStore::ClearGyou();
}

void CKivDoc::RebuildGyouIndex() {
    NoteRowsRewritten();
    GyouStore::RebuildGyouIndex();
}

// ---------------------------------------------------------------------------------------------
// Undo snapshot

void CKivDoc::SaveUndoSnapshot() {
    // Copies index entries 0..9999 into 10000..19999, which fills kIndexSize exactly.
    for (int j = 0; j < kUndoIndexBase; ++j)
        SetKoumokuOfSlot(kUndoIndexBase + j, KoumokuOfSlot(j));
    SaveUndoCounts();
    CopyGyouToUndo();
}

void CKivDoc::RestoreUndoSnapshot() {
    NoteRowsRewritten();
    for (int j = 0; j < kUndoIndexBase; ++j)
        SetKoumokuOfSlot(j, KoumokuOfSlot(kUndoIndexBase + j));
    RestoreUndoCounts();
    RestoreGyouFromUndo();
    RebuildGyouIndex();
}

bool CKivDoc::ReceiveMasterGyou() {
    // A master row of another length is made a full row first, so the key fits at 302-309.
    GyouRecord::fitLength(m_TensouGyou);
    // Copies the first eight bytes over bytes 302..309. For example, a row starting "00120003"
    // gets those same bytes at 302.
    m_TensouGyou.replace(kMasterKeyPos, kKeyLength, m_TensouGyou, 0, kKeyLength);
    // Without a view, or when insertion is refused, nothing is stored.
    if (!m_pView || !m_pView->InsertGyou())
        return false;
    SetCurrentGyouKeyed(m_TensouGyou);
    StoreKoumokuGyou();
    // The item's computed rows (計, 諸経費, 消費税, 合計) follow the new row at once, as they follow
    // a row inserted by hand: the screen shows what Save will write.
    if (auto* view = dynamic_cast<CKivView*>(m_pView)) {
        // Applies only to a CKivView. The work area is loaded around RecalcMovedRows, so the
        // recalculation sees the stored row and the view then shows its result.
        view->LoadGyou();
        view->RecalcMovedRows();
        view->LoadGyou();
    }
    UpdateAllViews();
    return true;
}

void CKivDoc::ReceiveBubunTensou() {
    // The document becomes current before the view applies the row.
    MakeCurrent();
    GyouRecord::fitLength(m_TensouGyou);
    m_TensouGyou.replace(kMasterKeyPos, kKeyLength, m_TensouGyou, 0, kKeyLength);
    if (m_pView)
        m_pView->ApplyBubunTensou();
    UpdateAllViews();
}

const std::string& CKivDoc::GetKoumokuLabel() {
    m_RecordBuf.clear();
    // An out-of-range item or start gives an empty string.
    if (m_LabelKoumoku < 0 || m_LabelKoumoku >= static_cast<int>(m_KoumokuName.size()))
        return m_RecordBuf;
    const std::string& title = m_KoumokuName[static_cast<std::size_t>(m_LabelKoumoku)];
    if (m_LabelStart < 0 || static_cast<std::size_t>(m_LabelStart) >= title.size())
        return m_RecordBuf;
    // Length is clamped to 0..45, and substr also stops at the end of the title. Example: a
    // 60-byte title with start 10 and length 80 yields bytes 10..54.
    const int length = std::clamp(m_LabelLength, 0, kLabelMax);
    m_RecordBuf = title.substr(static_cast<std::size_t>(m_LabelStart), static_cast<std::size_t>(length));
    return m_RecordBuf;
}
