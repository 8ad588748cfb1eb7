// The estimate document's file: opening (free rows dropped, old row layouts converted on
// request), Save, Save As, the backup, and the old electrical conversion command's document side.
#include "estimate/KivDoc.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "estimate/GyouRecord.h"
#include "estimate/KivFile.h"
#include "estimate/KivMessage.h"
#include "estimate/ReferenceFile.h"
#include "estimate/StoreFileRows.h"
#include "grid/PrintedRow.h"
#include "platform/files/Files.h"
#include "platform/text/Number.h"

namespace {

namespace fs = std::filesystem;

const char* const kAskSetubi = "旧Kivの内訳書の書式のためKiv用に変換します。";
const char* const kAskDenki = "電気Kivの内訳書の書式のためKiv用に変換します。";
const char* const kAskDenkiCommand = "電気Kivの内訳書をKiv用に変換します。";
const char* const kAskIrreversible = "実行すると元には戻りません。";
// Asked before the first save over a file that was opened only in part (rows beyond the limit
// left behind, or data after the last row that could not be read).
const char* const kAskOverwritePartlyRead =
    "この内訳書はファイルの一部しか読み込まれていません。"
    "上書きすると読み込まれなかった部分は失われます。上書き保存しますか？";

// 30000 rows of 1400 bytes take about 42 MB; a file far beyond that is not an estimate.
constexpr std::size_t kMaxKivFileBytes = 128u * 1024 * 1024;

std::string openFailedMessage(const std::string& path, const std::string& reason) {
    return "「" + path + "」を開けません。" + reason;
}

// The item number a row is kept under; a row without one (0, blank, negative) is a free row.
int itemOf(std::string_view row) { return kiv::text::parseInt(row.substr(0, 4)); }

std::string faultsText(const std::vector<KivKeyFault>& faults) {
    std::string out;
    for (const KivKeyFault& f : faults)
        out += (out.empty() ? "" : "、") + KivKeyFaultText(f);
    return out;
}

std::string damagedKeysMessage(const std::string& path, const std::vector<KivKeyFault>& faults) {
    return "「" + path + "」は壊れています（" + faultsText(faults) +
           "）。行はすべて読み込み、その項目の行番号を 1 から付け直しました。"
           "その項目の行を確かめてから保存してください。";
}

// Nothing is written when the rows' keys are wrong: the file keeps what it held.
std::string keyFaultSaveMessage(const std::string& path, const std::vector<KivKeyFault>& faults) {
    return "「" + path + "」に保存しませんでした（" + faultsText(faults) +
           "）。行の番号が正しくないため、ファイルは前のままです。";
}


} // namespace

std::function<void(CKivDoc&)> CKivDoc::s_BackupWriter;

// ---------------------------------------------------------------------------------------------
// Opening

bool CKivDoc::OnOpenDocument(const std::string& path) {
    std::string error;
    auto bytes = kiv::files::readFile(path, kMaxKivFileBytes, &error);
    if (!bytes) {
        KivMessage(openFailedMessage(path, "ファイルを読み込めません。"));
        return false;
    }
    KivFileContent content;
    try {
        content = ReadKivFile(*bytes);
    } catch (const KivFileError& e) {
        KivMessage(openFailedMessage(path, e.what()));
        return false;
    }
    bytes.reset();
    m_PathName = path;
    // What lies after the last row is said before anything is asked about the rows read.
    const bool partlyRead = content.partlyRead();
    if (partlyRead)
        KivMessage(KivPartlyReadMessage(path));
    // A file whose item holds a row number twice (or out of order) was damaged after it was
    // written: the file and the items are named before anything else is said of the rows.
    const std::vector<KivKeyFault> faults = FindKivKeyFaults(std::vector<std::string_view>(content.rows.begin(), content.rows.end()));
    if (!faults.empty())
        KivMessage(damagedKeysMessage(path, faults));
    m_KeisanConverted = false;
    const bool truncated = LoadKivContent(content);
    m_TruncatedSource = truncated || partlyRead ? path : std::string();
    m_Loaded = true;
    // The recalculation after loading changes nothing worth saving; a style conversion does, and
    // so do row numbers given anew to a damaged item.
    SetModifiedFlag(m_KeisanConverted || !faults.empty());
    return true;
}

bool CKivDoc::LoadKivContent(const KivFileContent& content) {
    NoteRowsRewritten();
    ClearGyou();
    std::copy(content.hyousi.begin(), content.hyousi.end(), m_HyousiData.begin());
    SetPoolGyouCount(0);
    for (const std::string& row : content.rows) {
        if (PoolGyouCount() >= kPoolSlots)
            break;
        if (itemOf(row) > 0)
            AppendPoolGyou(row);
    }

    // The first kept row tells the layout. A file that kept no row counts as a one-character
    // first row, which no layout has: the old electrical questions are asked, and converting
    // nothing changes nothing.
    const std::size_t length = PoolGyouCount() > 0 ? PoolGyou(0).size() : 1;
    if (length == kKivSetubiRowLength) {
        if (KivAsk(kAskSetubi) && KivAsk(kAskIrreversible))
            ConvertSetubiGyou();
    } else if (length != kKivRowLength) {
        if (KivAsk(kAskDenki) && KivAsk(kAskIrreversible))
            ConvertDenkiGyou();
    }
    // Every reader of a row counts on its 1400 bytes: declined conversions and stray short rows
    // are padded with blanks (nothing moves, nothing is cut).
    for (int i = 0; i < PoolGyouCount(); ++i)
        GyouRecord::padLength(EditPoolGyou(i));
    RenumberDamagedItems();
    m_StyleAsRead = RowsCompositeStyle(*this);

    const bool truncated = PoolGyouCount() > kGyouMax;
    if (const std::string cut = CheckRoumuCoversRows(); !cut.empty())
        KivMessage(cut);
    RebuildGyouIndex();
    m_CurKoumoku[0] = 1;
    m_TopGyou[0] = 0;
    m_ScreenGyou[0] = 1;
    LoadKoumokuGyou();
    if (m_pView) {
        m_pView->ReloadGyou();
        m_pView->CheckKeisanModeAfterLoad();
    }
    UpdateAllViews();
    return truncated;
}

void CKivDoc::RenumberDamagedItems() {
    // An item is its rows in pool order, as the grid loads them: a damaged item's rows are all
    // kept, in that order, numbered 1..n, so that every row can be seen and a save writes each
    // key once.
    std::vector<std::string_view> rows(PoolRows().begin(), PoolRows().end());
    std::set<int> damaged;
    for (const KivKeyFault& f : FindKivKeyFaults(rows))
        damaged.insert(f.item);
    if (damaged.empty())
        return;
    std::map<int, int> counted;
    for (int i = 0; i < PoolGyouCount(); ++i)
        if (const int item = itemOf(PoolGyou(i)); damaged.count(item))
            GyouRecord::writeKey(EditPoolGyou(i), item, ++counted[item]);
}

void CKivDoc::ConvertSetubiGyou() {
    NoteRowsRewritten();
    for (int i = 0; i < PoolGyouCount(); ++i) {
        std::string& row = EditPoolGyou(i);
        row = ConvertSetubiRow(row);
    }
}

void CKivDoc::ConvertDenkiGyou() {
    NoteRowsRewritten();
    for (int i = 0; i < PoolGyouCount(); ++i) {
        std::string& row = EditPoolGyou(i);
        row = ConvertDenkiRow(row);
    }
}

KivDenkiHenkan CKivDoc::OldDenkiHenkan() {
    if (!KivAsk(kAskDenkiCommand))
        return KivDenkiHenkan::Cancelled;
    if (!KivAsk(kAskIrreversible))
        return KivDenkiHenkan::Closing;
    StoreKoumokuGyou();
    const int cursor = m_CurGyou[0];
    ConvertDenkiGyou();
    LoadKoumokuGyou();
    m_CurGyou[0] = std::clamp(cursor, 1, std::max(1, m_GyouCount));
    // Every row changed: closing without saving must offer to keep the conversion.
    SetModifiedFlag();
    if (m_pView)
        m_pView->ReloadGyou();
    UpdateAllViews();
    return KivDenkiHenkan::Converted;
}

// ---------------------------------------------------------------------------------------------
// Writing

std::vector<std::string_view> CKivDoc::SerializedRows(std::deque<std::string>& padded) const {
    return StoreFileRows(*this, padded);
}

std::string CKivDoc::SerializeKivFile() const {
    std::deque<std::string> padded;
    const std::vector<std::string_view> rows = SerializedRows(padded);
    return WriteKivFile(m_HyousiData, std::span<const std::string_view>(rows));
}

bool CKivDoc::ReadInPartAndNotYetOverwritten() const {
    return !m_TruncatedSource.empty() && kiv::files::samePath(m_PathName, m_TruncatedSource);
}

bool CKivDoc::OnSaveDocument(const std::string& path) {
    const bool overTruncated = !m_TruncatedSource.empty() && kiv::files::samePath(path, m_TruncatedSource);
    // Return must not lose the unread part: ｷｬﾝｾﾙ is the default.
    if (overTruncated && !KivAsk(kAskOverwritePartlyRead, KivAskDefault::Cancel))
        return false;
    // Digits typed into a cell reach the row only when the cursor leaves it: they are kept, and
    // the file carries the amounts they make.
    if (m_pView)
        m_pView->PrepareSave();
    // A work area the store refused (another item's rows in it) has been said and put back to
    // the item's stored rows: the user looks at them before anything is written.
    if (!StoreKoumokuGyou())
        return false;
    std::deque<std::string> padded;
    const std::vector<std::string_view> rows = SerializedRows(padded);
    // Checked as it will be read back: an item whose rows are not 1..n, or a key twice, would
    // give one item another's rows. The old file is kept and the fault named.
    if (const std::vector<KivKeyFault> faults = FindKivKeyFaults(rows); !faults.empty()) {
        KivMessage(keyFaultSaveMessage(path, faults));
        return false;
    }
    std::string error;
    if (!kiv::files::writeFileAtomically(path, WriteKivFile(m_HyousiData, std::span<const std::string_view>(rows)), &error)) {
        KivMessage(kiv::files::cannotCreateMessage(error));
        return false;
    }
    if (overTruncated)
        m_TruncatedSource.clear();
    return true;
}

bool CKivDoc::OnFileSave() {
    if (m_PathName.empty())
        return OnFileSaveAs();
    if (!OnSaveDocument(m_PathName))
        return false;
    SetModifiedFlag(false);
    return true;
}

bool CKivDoc::OnFileSaveAs() {
    KivSaveFileRequest request;
    const std::string ext = fileExtension();
    request.defaultExtension = ext;
    request.filter = ext + "(*." + ext + ")|*." + ext + "|全て(*.*)|*.*|";
    // A new estimate is proposed in the home folder under its title, as its exports are, not in
    // whatever folder the program happened to be started from.
    request.proposedName = KivProposedSaveName(m_PathName, title(), ext);
    auto chosen = KivChooseSaveFile(request);
    if (!chosen || chosen->empty())
        return false;
    if (!OnSaveDocument(*chosen))
        return false;
    SetPathName(*chosen);
    SetModifiedFlag(false);
    return true;
}

void CKivDoc::SaveBkUp() {
    if (m_pView)
        m_pView->StoreRowBuffer();
    if (s_BackupWriter) {
        s_BackupWriter(*this);
        return;
    }
    m_PathText = KivBackupPath(m_PathName, m_Mode == "2" ? '2' : '1');
    // Until the file that was read only in part has been overwritten, its backup may be the one
    // complete copy of it: an existing backup is kept, and only a missing one is written.
    std::error_code ec;
    if (ReadInPartAndNotYetOverwritten() && fs::exists(m_PathText, ec))
        return;
    bool written = false;
    std::string error;
    try {
        written = kiv::files::writeFileAtomically(m_PathText, SerializeKivFile(), &error);
    } catch (const std::exception&) {
        // Out of memory while building the bytes: a backup must never stop the estimate closing.
    }
    if (!written && !m_BackupFailureShown) {
        // The timer retries every ten minutes: one message is enough.
        m_BackupFailureShown = true;
        KivMessage(kiv::files::cannotCreateMessage(error));
    }
}
