#include "totals/TotalDoc.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <span>

#include "estimate/GyouRecord.h"
#include "estimate/KivDoc.h"
#include "estimate/KivFile.h"
#include "estimate/KivMessage.h"
#include "estimate/KivMessagePass.h"
#include "estimate/MasterPath.h"
#include "estimate/MstFile.h"
#include "estimate/ReferenceFile.h"
#include "estimate/ReferenceRecords.h"
#include "export/ExportPath.h"
#include "platform/files/Files.h"
#include "platform/text/Cp932.h"
#include "platform/text/Number.h"
#include "resources/CommandIds.h"
#include "totals/SyuukeiDialog.h"
#include "totals/TotalConvert.h"
#include "totals/TotalFile.h"
#include "totals/TotalPairing.h"
#include "totals/TotalView.h"

namespace {

// Every totals document of the run, open or not yet destroyed.
std::vector<CTotalDoc*>& openTotals() {
    static std::vector<CTotalDoc*> docs;
    return docs;
}

// 30,000 rows of 1400 bytes take about 42 MB; a file far beyond that is not a totals file.
constexpr std::size_t kMaxFileBytes = 128u * 1024 * 1024;

GyouStoreLimits totalLimits() {
    GyouStoreLimits limits;
    limits.poolSlots = CTotalDoc::kGyouMax;
    limits.indexSize = CTotalDoc::kGyouMax;
    limits.gyouMax = CTotalDoc::kGyouMax;
    limits.koumokuGyouMax = CTotalDoc::kKoumokuGyouMax;
    limits.koumokuMax = CTotalDoc::kKoumokuMax;
    limits.poolTruncatedMessage = CTotalDoc::kMsgPoolFull;
    limits.poolFullMessage = CTotalDoc::kMsgPoolFull;
    limits.koumokuFullMessage = CTotalDoc::kMsgPoolFull;
    return limits;
}

bool endsWithNoCase(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size())
        return false;
    return std::equal(tail.begin(), tail.end(), s.end() - static_cast<std::ptrdiff_t>(tail.size()),
                      [](char a, char b) {
                          return std::toupper(static_cast<unsigned char>(a)) ==
                                 std::toupper(static_cast<unsigned char>(b));
                      });
}

} // namespace

CTotalDoc* g_pTotalDoc = nullptr;

const char* const CTotalDoc::kFukugouModeMessage =
    "内訳作成が複合計算モードに設定されています。このモードで作成した内訳は付属品、雑材、労務費が入力されていません。追加入力する必要があります。";
const char* const CTotalDoc::kMsgGyouTooWide = "金額が12桁を越しました。再入力してください。";
const char* const CTotalDoc::kMsgKeiTooWide = "金額が12桁を越ています。訂正してください。";
const char* const CTotalDoc::kMsgPoolFull = "データ数が最大値を超えました。これ以上は入力できません。";

CTotalDoc::CTotalDoc() : GyouStore(totalLimits()), m_KoumokuName(1000, " ") {
    onCommandId(kiv::ui::cmd::FileSaveAs, [this] { OnFileSaveAs(); });   // 名前を付けて保存
    onCommandId(ID_SYUUKEI_HENKAN, [this] { OnSyuukeiHenkan(); });   // 積算ﾌｧｲﾙを変換
    onCommandId(ID_BUN_TOROKU, [this] { OnBunToroku(); });       // 分類名登録
    ConnectPrintCommands();
    // The export path check names a totals document's file as such.
    kiv::exporting::SetTotalsDocumentTest(
        [](const kiv::ui::Document* d) { return dynamic_cast<const CTotalDoc*>(d) != nullptr; });
    static std::uint64_t lastDocId = 0;
    m_DocId = ++lastDocId;
    g_pTotalDoc = this;
    openTotals().push_back(this);
    // A totals document held back by an unusable file takes the usable one an estimate chose.
    SetHeldBackTaker(HeldBackKind::Totals, [](const UsableFile& file) {
        for (CTotalDoc* doc : openTotals())
            doc->TakeUsableFile(file);
    });
    StartBlank();
    RebuildTotalIndex();
    LoadKoumokuGyou();

    m_Mode = CKivDoc::RunMode();
    // The labour prices and the settings are read each on its own; a missing settings file
    // leaves a blank record whose codes match no row.
    ReferenceRecords r = loadRoumuSetteiRecords(m_Mode);
    // A file that cannot serve the totals is named once, as the estimate names it.
    noteUnusableRecords(r, kTotalsKeptLabourMessage, kTotalsRefusedConversionMessage);
    m_RoumuPath = std::move(r.roumuPath);
    m_SetteiPath = std::move(r.setteiPath);
    m_Roumu = std::move(r.roumu);
    m_Settei = r.settei;
    ParseSettei();
    for (const auto& m : r.messages)
        KivMessage(m);
}

CTotalDoc::~CTotalDoc() {
    std::erase(openTotals(), this);
    if (g_pTotalDoc == this)
        g_pTotalDoc = nullptr;
}

void CTotalDoc::ParseSettei() { m_SetteiValues = ::ParseSettei(m_Settei); }

void CTotalDoc::RebuildTotalIndex() {
    RebuildGyouIndex();
    int highest = 1;
    bool has999 = false;
    for (int i = 0; i < PoolGyouCount(); ++i) {
        const int k = KoumokuOfSlot(i);
        if (k == kKoumokuMax)
            has999 = true;
        else
            highest = std::max(highest, k);
    }
    m_KoumokuCount = highest + (has999 ? 1 : 0);
}

std::vector<int> CTotalDoc::WalkKoumoku() const {
    std::vector<bool> holds(static_cast<std::size_t>(kKoumokuMax) + 1, false);
    for (int i = 0; i < PoolGyouCount(); ++i) {
        const int k = KoumokuOfSlot(i);
        if (k >= 1 && k <= kKoumokuMax)
            holds[static_cast<std::size_t>(k)] = true;
    }
    int last = std::clamp(m_KoumokuCount, 1, kKoumokuMax);
    // The number the count adds for category 999 is no page of its own while it is empty.
    if (holds[kKoumokuMax] && last > 1 && last < kKoumokuMax && !holds[static_cast<std::size_t>(last)])
        --last;
    std::vector<int> walk;
    for (int k = 1; k <= kKoumokuMax; ++k)
        if (k <= last || holds[static_cast<std::size_t>(k)])
            walk.push_back(k);
    return walk;
}

namespace {
// Each page's heading mark, by the identity of its heading row (below, with the reading rule).
std::unordered_map<GyouStore::RowId, std::string> headMarksOf(const std::map<int, std::vector<std::string*>>& pages,
                                                              const CTotalDoc::PageIds& ids);
} // namespace

bool CTotalDoc::onNewDocument() {
    g_pTotalDoc = this;
    m_Pairing.Clear();
    m_HeadMarks.clear();
    ClearGyou();
    SetPoolGyouCount(1);
    m_CurKoumoku[0] = 1;
    RebuildTotalIndex();
    LoadKoumokuGyou();
    return true;
}

void CTotalDoc::onCloseDocument() {
    if (g_pTotalDoc == this)
        g_pTotalDoc = nullptr;
    kiv::ui::Document::onCloseDocument();
}

// ---------------------------------------------------------------------------------------------
// The totals file

bool CTotalDoc::onOpenDocument(const std::filesystem::path& path) { return OnOpenDocument(path.string()); }

bool CTotalDoc::OnOpenDocument(const std::string& path) {
    auto bytes = kiv::files::readFile(path, kMaxFileBytes);
    if (!bytes) {
        KivMessage("集計ファイル「" + path + "」を開けません。ファイルを読み込めません。");
        return false;
    }
    std::vector<std::string> rows;
    try {
        rows = ReadTotalFile(*bytes);
    } catch (const TotalFileError& e) {
        KivMessage("集計ファイル「" + path + "」を開けません。" + e.what());
        return false;
    }
    g_pTotalDoc = this;
    ReplacePool(rows);
    // Whoever wrote the file, the save and the exports show the figures its rows give, as the
    // print does: the pass runs before the first of them.
    m_FileFiguresUnchecked = true;
    setPathName(path);
    SetModifiedFlag(false);
    // A labour list that lacks a line the rows name was cut short: it gives no price, and is
    // named once, as the estimate and the master name it.
    if (const int no = m_Roumu.serves() ? unpricedRoumuNo(m_Roumu, *this) : 0) {
        m_Roumu.setNotServing(true);
        KivMessage(roumuLacksLineMessage(m_RoumuPath, no) + "\n" + kTotalsKeptLabourMessage);
    }
    return true;
}

bool CTotalDoc::TakeUsableFile(const UsableFile& file) {
    if (file.settei && !SetteiUsable() && setteiRecordUsable(*file.settei)) {
        m_Settei = *file.settei;
        m_SetteiPath = file.path;
        ParseSettei();
        // Every page's sums follow the total rows the settings now name.
        RecalcAll();
        RebuildTitles();
        m_TreeDirty = 1;
        SetModifiedFlag();
        updateAllViews(nullptr);
        return true;
    }
    if (file.roumu && !m_Roumu.serves() && file.roumu->serves()) {
        if (unpricedRoumuNo(*file.roumu, *this))
            return false;
        // Only 詳細 reads the list: no figure of the pages changes with it.
        m_Roumu = *file.roumu;
        m_RoumuPath = file.path;
        return true;
    }
    return false;
}

void CTotalDoc::ReplacePool(std::vector<std::string>& rows) {
    ClearGyou();
    ReplacePoolRows(std::move(rows));
    m_CurKoumoku[0] = 1;
    m_TopGyou[0] = 0;
    m_ScreenGyou[0] = 1;
    RebuildTotalIndex();
    // The pairs of the summary rows are made now, as the file says them (by its marks, or by the
    // reading rule where it has none), and held from here on by the rows' identities. The marks
    // leave the rows: every save writes them afresh from the pairs held, and a row reads the same
    // whether the document was reopened or not.
    {
        RecalcScope scope(*this);
        const std::map<int, std::vector<std::string*>> pages = PoolPages(0, {});
        const PageIds ids = PoolPageIds(0);
        m_Pairing.Take(ids, TotalPairing::ReadPairs(pages, SumsOf(pages)));
        TotalPairing::ClearMarks(pages);
        m_HeadMarks = headMarksOf(pages, ids);
    }
    LoadKoumokuGyou();
    RebuildTitles();
    m_TreeDirty = 1;
}

std::string CTotalDoc::SerializeTotalFile() const {
    const int koumoku = m_CurKoumoku[0];
    std::vector<std::string> rows;
    rows.reserve(static_cast<std::size_t>(PoolGyouCount()));
    for (int j = 0; j < PoolGyouCount(); ++j)
        rows.push_back(PoolGyou(j));
    // The rows of each page as they go into the file, the current page's from its work rows.
    std::map<int, std::vector<std::string*>> pages;
    int k = 0;
    for (int j = 0; j < PoolGyouCount(); ++j) {
        const int c = KoumokuOfSlot(j);
        if (c < 1 || c > kKoumokuMax)
            continue;
        std::string& row = rows[static_cast<std::size_t>(j)];
        if (c == koumoku) {
            if (k >= m_GyouCount)
                continue;
            row = WorkGyouAt(++k);
        }
        GyouRecord::padLength(row);
        pages[c].push_back(&row);
    }
    // Each summary row says in the file which page it stands for.
    const PageIds ids = PoolPageIds(koumoku);
    TotalPairing::WriteMarks(pages, HeldPairs(pages, ids));
    return WriteTotalFile(rows, PoolGyouCount());
}

void CTotalDoc::StoreGridGyou() {
    for (kiv::ui::View* v : views())
        if (auto* grid = dynamic_cast<CTotalView*>(v))
            grid->StoreCursorGyou();
    if (g_pTotalView && g_pTotalView->GetDocument() == this)
        g_pTotalView->StoreCursorGyou();
}

void CTotalDoc::LoadGridGyou() {
    for (kiv::ui::View* v : views())
        if (auto* grid = dynamic_cast<CTotalView*>(v)) {
            grid->LoadGyou();
            grid->RedrawPage();
        }
    if (g_pTotalView && g_pTotalView->GetDocument() == this)
        g_pTotalView->LoadGyou();
}

bool CTotalDoc::saveModified() {
    StoreGridGyou();
    return kiv::ui::Document::saveModified();
}

bool CTotalDoc::onSaveDocument(const std::filesystem::path& path) {
    StoreGridGyou();
    // A saved totals file adds up: the pass runs first whenever a row changed since the last.
    if (GiveRowsToUnsaidPages() || NeedsOutputPass())
        RecalcAll();
    std::string error;
    if (!kiv::files::writeFileAtomically(path, SerializeTotalFile(), &error)) {
        KivMessage(kiv::files::cannotCreateMessage(error));
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

std::string CTotalDoc::fileExtension() const { return TotalExtension(m_Mode); }

bool CTotalDoc::OnFileSaveAs() {
    const std::string ext = fileExtension();
    KivSaveFileRequest request;
    request.defaultExtension = ext;
    request.filter = "集計(*." + ext + ")|*." + ext;
    request.proposedName = KivProposedSaveName(pathName().string(), title(), ext);
    auto chosen = KivChooseSaveFile(request);
    if (!chosen || chosen->empty())
        return false;
    if (!endsWithNoCase(*chosen, "." + ext)) {
        KivMessage("拡張子が「." + ext + "」でないので保存しませんでした。");
        return false;
    }
    if (!onSaveDocument(*chosen))
        return false;
    setPathName(*chosen);
    SetModifiedFlag(false);
    return true;
}

bool CTotalDoc::doFileSave() {
    if (pathName().empty())
        return OnFileSaveAs();
    return kiv::ui::Document::doFileSave();
}

// ---------------------------------------------------------------------------------------------
// Conversion of an estimate file

bool CTotalDoc::ConvertEstimateFile(const std::string& estimatePath, const std::string& masterPath) {
    std::optional<MstFileContent> read;
    try {
        read = ReadMstFile(std::filesystem::path(masterPath), kMaxFileBytes);
    } catch (const MstFileError& e) {
        KivMessage("マスターファイル「" + masterPath + "」を開けません。" + e.what());
        return false;
    }
    if (!read) {
        KivMessage("マスターファイル「" + masterPath + "」を開けません。ファイルを読み込めません。");
        return false;
    }
    MstFileContent& master = *read;
    auto kivBytes = kiv::files::readFile(estimatePath, kMaxFileBytes);
    if (!kivBytes) {
        KivMessage("積算ファイル「" + estimatePath + "」を開けません。ファイルを読み込めません。");
        return false;
    }
    KivFileContent estimate;
    try {
        estimate = ReadKivFile(*kivBytes);
    } catch (const KivFileError& e) {
        KivMessage("積算ファイル「" + estimatePath + "」を開けません。" + e.what());
        return false;
    }
    kivBytes.reset();
    // A roll-up of part of a file is a wrong total that looks right: nothing is made from it.
    for (const auto& [partly, path] : {std::pair{master.partlyRead(), &masterPath}, std::pair{estimate.partlyRead(), &estimatePath}})
        if (partly) {
            KivMessage(KivPartlyReadText(*path) + "変換を中止します。");
            return false;
        }

    // Settings that name no computed row cannot tell the estimate's totals, expenses and tax from
    // its priced rows: pages made from them would lack those amounts. Nothing is made.
    if (!SetteiUsable()) {
        KivMessage(unusableSetteiConversionMessage(m_SetteiPath));
        return false;
    }
    TotalConvertResult result = ConvertToTotals(master.rows, estimate.rows, m_SetteiValues);
    // Every number that did not fit its column is named once, together.
    if (!result.messages.empty()) {
        std::string text;
        for (const auto& m : result.messages)
            text += (text.empty() ? "" : "\n") + m;
        KivMessage(text);
    }
    if (result.pageCount + 1 > kKoumokuMax || static_cast<int>(result.rows.size()) > kGyouMax) {
        KivMessage(kMsgPoolFull);
        return false;
    }
    m_HyousiData = estimate.hyousi;
    ReplacePool(result.rows);
    m_NeedRecalc = 1;
    SetModifiedFlag();
    return true;
}

void CTotalDoc::OnSyuukeiHenkan() {
    if (m_SetteiValues.SekisanYousiki == 1)
        KivMessage(kFukugouModeMessage);
    CSyuukeiDialog dlg(m_Mode, nullptr);
    if (dlg.doModal() != kiv::ui::IDOK)
        return;
    const std::string estimate = kiv::files::fromCp932(dlg.m_Path).string();
    if (ConvertEstimateFile(estimate, MasterFilePath(m_Mode).string())) {
        // The grid still holds the old page's row under the key of the new summary's heading:
        // the tree's update stores the grid's row, so the grid takes the new one first.
        LoadGridGyou();
        updateAllViews(nullptr);
    }
}

// ---------------------------------------------------------------------------------------------
// Recalculation and the category list

void CTotalDoc::CalcGyou(std::string& row, std::vector<std::string>& messages) const {
    using G = GyouRecord;
    G::padLength(row);
    for (int f : {G::SekisanSuu1, G::SekisanSuu2}) {
        const kiv::text::Decimal q = G::toDecimal(row, f);
        if (!PutTotalQuantity(row, f, q))
            messages.push_back("数量が8桁を越しました。再入力してください。");
    }
    const std::pair<int, int> tracks[] = {{G::SekisanSuu1, G::Tanka1}, {G::SekisanSuu2, G::Tanka2}};
    const int amounts[] = {G::Kingaku1, G::Kingaku2};
    for (int t = 0; t < 2; ++t) {
        const kiv::text::Decimal amount = G::toDecimal(row, tracks[t].first) * G::toDecimal(row, tracks[t].second);
        if (!PutTotalWhole(row, amounts[t], amount))
            messages.push_back(kMsgGyouTooWide);
    }
}

std::array<kiv::text::Decimal, 2> CTotalDoc::ItemSums(const std::vector<const std::string*>& rows) const {
    using G = GyouRecord;
    const SetteiValues& s = m_SetteiValues;
    std::array<kiv::text::Decimal, 2> sums{};
    for (const std::string* row : rows) {
        const int bun = G::toInt(*row, G::BunNo);
        if (s.matches(EnzanCode::HyousiKei, bun) || s.matches(EnzanCode::Tyuukei, bun) ||
            s.matches(EnzanCode::Syoukei, bun) || s.matches(EnzanCode::KoumokunaiKei, bun))
            continue;
        sums[0] += G::toDecimal(*row, G::Kingaku1);
        sums[1] += G::toDecimal(*row, G::Kingaku2);
    }
    return sums;
}

std::array<kiv::text::Decimal, 2> CTotalDoc::CalcKoumokuKei(const std::vector<const std::string*>& rows,
                                                            std::string& total,
                                                            std::vector<std::string>& messages) const {
    using G = GyouRecord;
    const std::array<kiv::text::Decimal, 2> sums = ItemSums(rows);
    G::padLength(total);
    if (!PutTotalWhole(total, G::Kingaku1, sums[0]))
        messages.push_back(kMsgKeiTooWide);
    if (!PutTotalWhole(total, G::Kingaku2, sums[1]))
        messages.push_back(kMsgKeiTooWide);
    return sums;
}

std::string CTotalDoc::SummaryTooWideText(int koumoku, const PageSums& sums) {
    using G = GyouRecord;
    const int width = G::layout(G::Tanka1).Width;
    std::string text = "項目" + std::to_string(koumoku) + "の合計（";
    for (std::size_t t = 0; t < sums.size(); ++t)
        text += (t ? " / " : "") + kiv::text::cformat("%.0f", sums[t]);
    return text + "）が分類集計の単価の" + std::to_string(width) + "桁に入りきりません。その行の単価は前のままです。";
}

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The total row among `rows`: the last one named 小計 or 計; kNone when the page has none (then
// every row of it is an item).
std::size_t keiIndex(const std::vector<std::string*>& rows) {
    for (std::size_t i = rows.size(); i-- > 0;)
        if (IsTotalKeiGyou(*rows[i]))
            return i;
    return kNone;
}

// The rows of a page that are items: every row but those named 小計 or 計.
std::vector<const std::string*> itemsOf(const std::vector<std::string*>& rows) {
    std::vector<const std::string*> items;
    for (const std::string* row : rows)
        if (!IsTotalKeiGyou(*row))
            items.push_back(row);
    return items;
}

// Fields 35-36 (分類, ＮＯ): where a row taken whole from a master title carries its master key.
// Each page's heading mark, by the identity of its heading row.
std::unordered_map<GyouStore::RowId, std::string> headMarksOf(const std::map<int, std::vector<std::string*>>& pages,
                                                              const CTotalDoc::PageIds& ids) {
    std::unordered_map<GyouStore::RowId, std::string> marks;
    for (const auto& [k, rows] : pages)
        if (k != 1 && !rows.empty())
            if (const auto at = ids.find(k); at != ids.end() && !at->second.empty())
                marks[at->second.front()] = TotalPairing::HeadMarkText(*rows.front());
    return marks;
}

} // namespace

std::map<int, CTotalDoc::PageSums> CTotalDoc::SumsOf(const std::map<int, std::vector<std::string*>>& pages,
                                                     const std::vector<int>* only) const {
    std::map<int, PageSums> sums;
    auto add = [&](int k, const std::vector<std::string*>& rows) {
        if (k != 1 && !rows.empty())
            sums[k] = ItemSums(itemsOf(rows));
    };
    if (only) {
        for (int k : *only)
            if (const auto at = pages.find(k); at != pages.end())
                add(k, at->second);
    } else {
        for (const auto& [k, rows] : pages)
            add(k, rows);
    }
    return sums;
}

std::vector<int> CTotalDoc::HeldPairs(const std::map<int, std::vector<std::string*>>& pages, const PageIds& ids) const {
    return m_Pairing.Held(pages, ids, [this](RowId id) {
        const Place p = PlaceOfRow(id);
        return p.Found ? p.Koumoku : 0;
    });
}

std::vector<int> CTotalDoc::SummaryPairs(const std::map<int, std::vector<std::string*>>& pages, const PageIds& ids) {
    const std::vector<int> pageOf = HeldPairs(pages, ids);
    m_Pairing.Take(ids, pageOf);
    return pageOf;
}

CTotalDoc::PageIds CTotalDoc::PoolPageIds(int current) const {
    PageIds ids;
    for (int j = 0; j < PoolGyouCount(); ++j) {
        const int k = KoumokuOfSlot(j);
        if (k >= 1 && k <= kKoumokuMax && k != current)
            ids[k].push_back(PoolRowId(j));
    }
    if (current >= 1)
        for (int g = 1; g <= m_GyouCount; ++g)
            ids[current].push_back(WorkRowId(g));
    return ids;
}

int CTotalDoc::SummaryGyouOf(int koumoku) {
    StoreKoumokuGyou();
    RecalcScope scope(*this);
    const std::vector<int> pageOf = SummaryPairs(PoolPages(0, {}), PoolPageIds(0));
    const auto it = std::find(pageOf.begin(), pageOf.end(), koumoku);
    return it == pageOf.end() ? 0 : static_cast<int>(it - pageOf.begin()) + 1;
}

int CTotalDoc::PageOfSummaryGyou(int gyou) {
    if (m_CurKoumoku[0] != 1 || gyou < 1 || gyou > m_GyouCount)
        return 0;
    RecalcScope scope(*this);
    std::vector<std::string*> work;
    for (int g = 1; g <= m_GyouCount; ++g)
        work.push_back(&EditWorkGyou(g));
    const std::vector<int> pageOf = SummaryPairs(PoolPages(1, work), PoolPageIds(1));
    return static_cast<std::size_t>(gyou) <= pageOf.size() ? pageOf[static_cast<std::size_t>(gyou) - 1] : 0;
}

bool CTotalDoc::InsertWorkGyou(int at) {
    using G = GyouRecord;
    const int count = m_GyouCount;
    at = std::clamp(at, 1, count + 1);
    // The store refuses, with the totals' limit message, a full page or a full pool.
    if (!AddGyou())
        return false;
    if (at <= count)
        MoveWorkGyou(count + 1, at);
    else
        // Another window on the row after the last stays after the last, below the new row.
        NoteGyouInserted(at);
    m_GyouCount = count + 1;
    std::string row = G::blankRow();
    G::writeKey(row, m_CurKoumoku[0], at);
    G::fillBlankHokyuu(row);
    EditWorkGyou(at) = std::move(row);
    for (int r = at + 1; r <= m_GyouCount; ++r) {
        std::string& moved = EditWorkGyou(r);
        G::padLength(moved);
        G::writeKey(moved, m_CurKoumoku[0], r);
    }
    return true;
}

bool CTotalDoc::GiveRowsToUnsaidPages() {
    using G = GyouRecord;
    const int current = m_CurKoumoku[0];
    struct Add {
        int at;          // the summary row it goes before
        int koumoku;     // the page
        RowId pageRow;
        std::string head;
    };
    std::vector<Add> adds;
    {
        RecalcScope scope(*this);
        std::vector<std::string*> work;
        for (int g = 1; g <= m_GyouCount; ++g)
            work.push_back(&EditWorkGyou(g));
        const std::map<int, std::vector<std::string*>> pages = PoolPages(current, work);
        const PageIds ids = PoolPageIds(current);
        const std::vector<int> pageOf = SummaryPairs(pages, ids);
        std::map<int, int> rowOfPage;
        for (std::size_t i = 0; i < pageOf.size(); ++i)
            if (pageOf[i] != 0)
                rowOfPage[pageOf[i]] = static_cast<int>(i) + 1;
        std::unordered_map<RowId, std::string> marks = headMarksOf(pages, ids);
        for (const auto& [p, rows] : pages) {
            if (p == 1 || rows.empty() || rowOfPage.count(p))
                continue;
            // Only a heading that took its name since the last look: a page whose row the user
            // deleted stays out of 計.
            const RowId headId = ids.at(p).front();
            const std::string mark = marks[headId];
            if (mark.empty())
                continue;
            // The mark the page had: its heading's at the last look, or, for a row put above it
            // since, the mark of the row that headed the page then (a blank row over a blank
            // heading renames nothing).
            auto was = m_HeadMarks.find(headId);
            for (const RowId id : ids.at(p))
                if (was == m_HeadMarks.end())
                    was = m_HeadMarks.find(id);
            if (was != m_HeadMarks.end() && was->second == mark)
                continue;
            for (const auto& [q, later] : pages)
                if (q > p && rowOfPage.count(q) && !later.empty() && TotalPairing::HeadMarkText(*later.front()) == mark) {
                    adds.push_back({rowOfPage[q], p, headId, *rows.front()});
                    break;
                }
        }
        m_HeadMarks = std::move(marks);
    }
    if (adds.empty())
        return false;
    // From the last place up, so the places found stay true; two rows before one row in page
    // order.
    std::sort(adds.begin(), adds.end(),
              [](const Add& a, const Add& b) { return a.at != b.at ? a.at > b.at : a.koumoku > b.koumoku; });
    StoreKoumokuGyou();
    const int cur = m_CurGyou[0], top = m_TopGyou[0], screen = m_ScreenGyou[0];
    int above = 0;
    m_CurKoumoku[0] = 1;
    LoadKoumokuGyou();
    for (const Add& add : adds) {
        if (!InsertWorkGyou(add.at))
            break;
        std::string& row = EditWorkGyou(add.at);
        PutSummaryRowForm(row);
        for (int f : {G::Hinmei, G::Kikaku, G::BunNo, G::BunGyouNo}) {
            const auto& l = G::layout(f);
            row.replace(static_cast<std::size_t>(l.Offset), static_cast<std::size_t>(l.Width), add.head,
                        static_cast<std::size_t>(l.Offset), static_cast<std::size_t>(l.Width));
        }
        m_Pairing.Follow(WorkRowId(add.at), add.pageRow);
        if (current == 1 && add.at <= cur)
            ++above;
    }
    StoreKoumokuGyou();
    m_CurKoumoku[0] = current;
    LoadKoumokuGyou();
    m_CurGyou[0] = cur + above;
    m_TopGyou[0] = top + above;
    m_ScreenGyou[0] = screen;
    m_NeedRecalc = 1;
    SetModifiedFlag();
    return true;
}

bool CTotalDoc::RecalcKoumokuRows(int koumoku, const std::vector<std::string*>& rows,
                                  const std::vector<PairedPage>* paired, PageSums* sums) {
    using G = GyouRecord;
    if (rows.empty())
        return false;
    std::vector<std::string> before;
    before.reserve(rows.size());
    for (const std::string* row : rows)
        before.push_back(*row);
    std::vector<std::string> messages;
    std::set<std::string> tooWide;
    std::set<int> tooWidePages;
    auto report = [&](std::size_t i) {
        for (const std::string& m : messages)
            KivRowMessage(m, RowPlace{koumoku, static_cast<int>(i) + 1, true});
        messages.clear();
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string& row = *rows[i];
        G::padLength(row);
        if (IsTotalKeiGyou(row))
            continue;
        if (paired && i < paired->size() && (*paired)[i].Koumoku != 0) {
            // A summary row takes its page's 小計 as its unit prices and is priced like any row.
            // A sum wider than the unit price is never cut: the row keeps its prices, and says so.
            const PairedPage& page = (*paired)[i];
            std::string priced = row;
            if (PutTotalWhole(priced, G::Tanka1, page.Sums[0]) && PutTotalWhole(priced, G::Tanka2, page.Sums[1]))
                row = std::move(priced);
            else {
                tooWidePages.insert(page.Koumoku);
                // Said once: the passes that follow while it stays so say nothing more.
                if (std::string text = SummaryTooWideText(page.Koumoku, page.Sums);
                    tooWide.insert(text).second && !m_ToldTooWide.count(text))
                    messages.push_back(std::move(text));
            }
        }
        CalcGyou(row, messages);
        report(i);
    }
    if (const std::size_t kei = keiIndex(rows); kei != kNone) {
        const PageSums total = CalcKoumokuKei(itemsOf(rows), *rows[kei], messages);
        if (sums)
            *sums = total;
        report(kei);
    } else if (sums) {
        *sums = ItemSums(itemsOf(rows));
    }
    if (paired) {
        m_ToldTooWide = std::move(tooWide);
        m_TooWidePages = std::move(tooWidePages);
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (*rows[i] != before[i])
            return true;
    return false;
}

std::vector<std::vector<int>> CTotalDoc::SlotsByKoumoku() const {
    std::vector<std::vector<int>> slots(static_cast<std::size_t>(kKoumokuMax) + 1);
    for (int j = 0; j < PoolGyouCount(); ++j) {
        const int k = KoumokuOfSlot(j);
        if (k >= 1 && k <= kKoumokuMax)
            slots[static_cast<std::size_t>(k)].push_back(j);
    }
    return slots;
}

std::map<int, std::vector<std::string*>> CTotalDoc::PoolPages(int current, const std::vector<std::string*>& work) {
    const std::vector<std::vector<int>> slots = SlotsByKoumoku();
    std::map<int, std::vector<std::string*>> pages;
    for (int k = 1; k <= kKoumokuMax; ++k) {
        if (k == current) {
            pages[k] = work;
            continue;
        }
        const std::vector<int>& cat = slots[static_cast<std::size_t>(k)];
        if (cat.empty())
            continue;
        std::vector<std::string*>& rows = pages[k];
        for (int j : cat)
            rows.push_back(&EditPoolGyou(j));
    }
    return pages;
}

bool CTotalDoc::RecalcSummaryRows(const std::map<int, std::vector<std::string*>>& pages, const PageIds& ids,
                                  const std::map<int, PageSums>* known, bool retitle) {
    const auto summary = pages.find(1);
    if (summary == pages.end())
        return false;
    const std::vector<int> pageOf = SummaryPairs(pages, ids);
    std::vector<PairedPage> paired(pageOf.size());
    bool retitled = false;
    for (std::size_t i = 0; i < pageOf.size(); ++i) {
        if (pageOf[i] == 0)
            continue;
        const std::vector<std::string*>& page = pages.at(pageOf[i]);
        const auto held = known ? known->find(pageOf[i]) : std::map<int, PageSums>::const_iterator();
        paired[i] = {pageOf[i], known && held != known->end() ? held->second : ItemSums(itemsOf(page))};
        // A heading retyped is retyped in its row too.
        if (retitle && TotalPairing::ShowPageTitle(*summary->second[i], *page.front()))
            retitled = true;
    }
    return RecalcKoumokuRows(1, summary->second, &paired) || retitled;
}

void CTotalDoc::RecalcPool() {
    // Settings that name no computed row cannot tell a page's total rows from its items: a pass
    // would add the totals into the sums. Every figure stays as the file holds it until usable
    // settings are chosen (said when the document was opened).
    if (!SetteiUsable())
        return;
    RecalcScope scope(*this);
    KivMessagePass pass;
    std::map<int, std::vector<std::string*>> pages = PoolPages(0, {});
    // The pages first: the summary page takes their sums.
    std::map<int, PageSums> sums;
    for (auto& [k, rows] : pages)
        if (k != 1 && !rows.empty())
            RecalcKoumokuRows(k, rows, nullptr, &sums[k]);
    RecalcSummaryRows(pages, PoolPageIds(0), &sums);
    m_TitlesDue = false;
    m_NeedRecalc = 0;
    m_FileFiguresUnchecked = false;
}

void CTotalDoc::RecalcAll() {
    StoreGridGyou();
    const int curGyou = m_CurGyou[0];
    StoreKoumokuGyou();
    RecalcPool();
    LoadKoumokuGyou();
    // The row after the page's last is a cursor row too.
    m_CurGyou[0] = std::clamp(curGyou, 1, m_GyouCount + 1);
    LoadGridGyou();
}

void CTotalDoc::RecalcCurrentKoumoku(bool entered) {
    if (m_GyouCount < 1)
        return;
    // A heading typed one character at a time passes through words that are no title (小 on the
    // way to 小計, 配線 on the way to 配線工事): a summary row never takes one, nor a page a row
    // by one. The heading's title is looked at once the cell is entered; the row keeps the title
    // entered before, and a word that names no summary row (a total's) leaves it so.
    const bool given = entered && GiveRowsToUnsaidPages();
    // Settings that cannot serve compute nothing (RecalcPool).
    if (!SetteiUsable()) {
        if (given)
            SetModifiedFlag();
        return;
    }
    RecalcScope scope(*this);
    KivMessagePass pass;
    const int current = m_CurKoumoku[0];
    std::vector<std::string*> work;
    for (int g = 1; g <= m_GyouCount; ++g)
        work.push_back(&EditWorkGyou(g));
    // The pages as stored, the current one as it stands in the work rows.
    std::map<int, std::vector<std::string*>> pages = PoolPages(current, work);
    bool changedRows = current != 1 && RecalcKoumokuRows(current, work, nullptr);
    // The summary page follows: its rows are paired with the pages afresh, whatever changed. (The
    // pages have been given their rows first: a page named like a later page that a row follows
    // has a row of its own before any pair goes over to the file's.)
    changedRows = RecalcSummaryRows(pages, PoolPageIds(current), nullptr, entered) || changedRows;
    m_TitlesDue = !entered;
    // The tree names the page by its heading as entered.
    if (entered && current > 1 && current <= kKoumokuMax) {
        using G = GyouRecord;
        const std::string& head = *work.front();
        const std::string label = std::string(G::raw(head, G::KoumokuNo)) + std::string(G::raw(head, G::Hinmei)) +
                                  std::string(G::raw(head, G::Kikaku));
        std::string& title = m_KoumokuName[static_cast<std::size_t>(current - 1)];
        if (title.compare(0, label.size(), label) != 0) {
            title.resize(std::max(title.size(), static_cast<std::size_t>(kTitleLength)), ' ');
            title.replace(0, label.size(), label);
            m_TreeDirty = 1;
        }
    }
    // Amounts that were stale are a change of the document: closing it asks to save.
    if (changedRows || given)
        SetModifiedFlag();
}

void CTotalDoc::RebuildKoumokuList() {
    StoreGridGyou();
    const int curGyou = m_CurGyou[0];
    StoreKoumokuGyou();
    if (m_NeedRecalc) {
        RecalcPool();
        LoadKoumokuGyou();
        m_CurGyou[0] = std::clamp(curGyou, 1, m_GyouCount + 1);
    }
    RebuildTitles();
    MakeCurrent();
}

void CTotalDoc::OnBunToroku() {
    RebuildKoumokuList();
    m_TreeDirty = 1;
    m_CurGyou[0] = 1;
    m_TopGyou[0] = 0;
    m_ScreenGyou[0] = 1;
    updateAllViews(nullptr);
}

void CTotalDoc::RebuildTitles() {
    using G = GyouRecord;
    std::fill(m_KoumokuName.begin(), m_KoumokuName.end(), std::string(" "));
    std::vector<bool> seen(static_cast<std::size_t>(kKoumokuMax) + 1, false);
    const SetteiValues& s = m_SetteiValues;
    for (int j = 0; j < PoolGyouCount(); ++j) {
        const int k = KoumokuOfSlot(j);
        if (k < 1 || k > kKoumokuMax)
            continue;
        std::string row = PoolGyou(j);
        G::padLength(row);
        std::string& title = m_KoumokuName[static_cast<std::size_t>(k - 1)];
        if (!seen[static_cast<std::size_t>(k)]) {
            // The first row of the page names it.
            seen[static_cast<std::size_t>(k)] = true;
            title = std::string(G::raw(row, G::KoumokuNo)) + std::string(G::raw(row, G::Hinmei)) +
                    std::string(G::raw(row, G::Kikaku)) + std::string(G::raw(row, G::Kingaku1)) +
                    std::string(G::raw(row, G::Kingaku2)) + std::string(G::raw(row, G::Kakeritu));
            continue;
        }
        // The last 表紙計, 中計 or 小計 row gives the amounts.
        const int bun = G::toInt(row, G::BunNo);
        if (s.matches(EnzanCode::HyousiKei, bun) || s.matches(EnzanCode::Tyuukei, bun) ||
            s.matches(EnzanCode::Syoukei, bun))
            title.replace(64, 24, std::string(G::raw(row, G::Kingaku1)) + std::string(G::raw(row, G::Kingaku2)));
    }
}
