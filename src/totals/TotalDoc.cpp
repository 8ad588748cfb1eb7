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
    m_SummaryPage.clear();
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
    LoadKoumokuGyou();
    // The pairs of the summary rows are made now, by the reading rule, and held from here on.
    m_SummaryPage.clear();
    {
        RecalcScope scope(*this);
        const std::map<int, std::vector<std::string*>> pages = PoolPages(0, {});
        const PageIds ids = PoolPageIds(0);
        const std::vector<int> pageOf = PairSummaryRows(pages);
        if (const auto summaryIds = ids.find(1); summaryIds != ids.end() && summaryIds->second.size() == pageOf.size())
            for (std::size_t i = 0; i < pageOf.size(); ++i)
                if (pageOf[i] != 0)
                    m_SummaryPage[summaryIds->second[i]] = ids.at(pageOf[i]).front();
        m_HeadMarks = headMarksOf(pages, ids);
    }
    RebuildTitles();
    m_TreeDirty = 1;
}

std::string CTotalDoc::SerializeTotalFile() const {
    const int koumoku = m_CurKoumoku[0];
    std::vector<std::string> rows;
    rows.reserve(static_cast<std::size_t>(PoolGyouCount()));
    for (int j = 0; j < PoolGyouCount(); ++j)
        rows.push_back(PoolGyou(j));
    int k = 0;
    for (int j = 0; j < PoolGyouCount() && k < m_GyouCount; ++j)
        if (KoumokuOfSlot(j) == koumoku) {
            rows[static_cast<std::size_t>(j)] = WorkGyouAt(++k);
            GyouRecord::padLength(rows[static_cast<std::size_t>(j)]);
        }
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
    TakeFilePairs();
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
std::string_view masterKeyOf(const std::string& row) {
    using G = GyouRecord;
    const std::size_t at = static_cast<std::size_t>(G::layout(G::BunNo).Offset);
    const std::size_t width = static_cast<std::size_t>(G::layout(G::BunNo).Width + G::layout(G::BunGyouNo).Width);
    return std::string_view(row).substr(at, width);
}

// 品名 without its trailing blanks.
std::string_view nameOf(const std::string& row) {
    std::string_view name = GyouRecord::raw(row, GyouRecord::Hinmei);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return name;
}

bool isBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

} // namespace

namespace {

// What pairs a summary row with a page's heading, both taken whole from one master title by the
// conversion: the master key where the row carries one, else its 品名, blank or not. A key and a
// name never match each other, so a page made by hand and named as a converted page does not
// take that page's summary row. A summary row with a blank 品名 and no key pairs only when it
// carries the unit 式, as the conversion's row of a page whose category has no title does (a
// row typed on the summary page without a name follows nothing).
struct PairMark {
    bool byKey = false;
    std::string text;
    bool operator<(const PairMark& o) const { return byKey != o.byKey ? byKey < o.byKey : text < o.text; }
    bool operator==(const PairMark& o) const = default;
};

std::optional<PairMark> pairMarkOf(const std::string& row, bool summaryRow) {
    using G = GyouRecord;
    if (row.size() < static_cast<std::size_t>(G::Length))
        return std::nullopt;
    if (const std::string_view key = masterKeyOf(row); !isBlank(key))
        return PairMark{true, std::string(key)};
    const std::string_view name = nameOf(row);
    if (!name.empty() || !summaryRow || IsSummaryUnit(row))
        return PairMark{false, std::string(name)};
    return std::nullopt;
}

// The rows of the summary page that may follow a page: neither its own first row (分類集計) nor a
// total row.
bool pairsAtAll(const std::vector<std::string*>& summary, std::size_t i) {
    return i > 0 && summary[i]->size() >= static_cast<std::size_t>(GyouRecord::Length) && !IsTotalKeiGyou(*summary[i]);
}

using Sums = CTotalDoc::PageSums;

// A summary row's unit prices, 積算 and 実行 (blank: 0).
Sums pricesOf(const std::string& row) {
    return {GyouRecord::toDecimal(row, GyouRecord::Tanka1), GyouRecord::toDecimal(row, GyouRecord::Tanka2)};
}

// The unit-price bytes of a summary row: as it holds them, or as pairing with a page of `sums`
// writes them (a sum too wide for them: the sums as text, which no row holds). A row holds its
// page's sums only in these bytes: a 0 typed where the pairing leaves the field blank is the
// user's figure, which no pass may take for the page's.
std::string pricesHeld(const std::string& row) {
    return std::string(GyouRecord::raw(row, GyouRecord::Tanka1)) + std::string(GyouRecord::raw(row, GyouRecord::Tanka2));
}
std::string pricesWritten(const Sums& sums) {
    std::string row = GyouRecord::blankRow();
    if (PutTotalWhole(row, GyouRecord::Tanka1, sums[0]) && PutTotalWhole(row, GyouRecord::Tanka2, sums[1]))
        return pricesHeld(row);
    return "too wide " + kiv::text::cformat("%.1f", sums[0]) + " " + kiv::text::cformat("%.1f", sums[1]);
}

// A heading's mark as text, "" for a heading that names no row (a total row).
std::string headMarkText(const std::string& head) {
    if (IsTotalKeiGyou(head))
        return std::string();
    const std::optional<PairMark> mark = pairMarkOf(head, false);
    return mark ? (mark->byKey ? "k:" : "n:") + mark->text : std::string();
}

// A paired summary row `row` shows the title of its page's heading `head` as the conversion writes
// it (a page headed by a total row names no summary row and leaves it): 品名, 規格 and the master
// key, and a page without a title is found again by a blank row of the unit 式. True when the row
// changed.
bool showPageTitle(std::string& row, const std::string& head) {
    using G = GyouRecord;
    if (head.size() < static_cast<std::size_t>(G::Length) || IsTotalKeiGyou(head))
        return false;
    bool changed = false;
    for (int f : {G::Hinmei, G::Kikaku, G::BunNo, G::BunGyouNo}) {
        const auto& l = G::layout(f);
        const auto at = static_cast<std::size_t>(l.Offset), width = static_cast<std::size_t>(l.Width);
        if (row.compare(at, width, head, at, width) != 0) {
            row.replace(at, width, head, at, width);
            changed = true;
        }
    }
    if (!pairMarkOf(row, true)) {
        PutSummaryUnit(row);
        changed = true;
    }
    return changed;
}

// The reading rule over what is left: the summary rows `rows` (indices, in row order) with the
// pages `free` (in page order). A row takes the first page of its mark and 規格 whose sums it
// holds, then the first of its mark whose sums it holds, then the first page headed by a total
// row whose sums it holds; with `stale`, each row of the unit 式 still left takes the next page
// of its mark left, in order (a file whose figures were never brought up to date).
void pairBySums(const std::vector<std::string*>& summary, const std::vector<std::size_t>& rows,
                const std::map<int, std::vector<std::string*>>& pages, const std::vector<int>& free,
                const std::map<int, Sums>& sums, bool stale, std::vector<int>& pageOf) {
    using G = GyouRecord;
    std::set<int> taken;
    auto headOf = [&](int k) -> const std::string& { return *pages.at(k).front(); };
    // Every row left is held against every page left, and a large document has hundreds of both
    // (each print and save pairs them): each heading is looked at once, and a row meets only the
    // pages whose sums it holds, kept in the order of `free`.
    struct Head {
        bool total = false;
        std::optional<PairMark> mark;
    };
    std::map<int, Head> heads;
    std::map<Sums, std::vector<int>> bySums;
    for (int k : free) {
        const std::string& head = headOf(k);
        const auto s = sums.find(k);
        if (head.size() < static_cast<std::size_t>(G::Length) || s == sums.end())
            continue;
        const bool total = IsTotalKeiGyou(head);
        heads[k] = {total, total ? std::nullopt : pairMarkOf(head, false)};
        bySums[s->second].push_back(k);
    }
    auto sameKikaku = [&](std::size_t i, int k) { return G::raw(*summary[i], G::Kikaku) == G::raw(headOf(k), G::Kikaku); };
    auto take = [&](auto fits) {
        for (std::size_t i : rows) {
            if (pageOf[i] != 0)
                continue;
            const std::optional<PairMark> mark = pairMarkOf(*summary[i], true);
            if (!mark)
                continue;
            const auto holding = bySums.find(pricesOf(*summary[i]));
            if (holding == bySums.end() || pricesHeld(*summary[i]) != pricesWritten(holding->first))
                continue;
            for (int k : holding->second)
                if (!taken.count(k) && fits(i, k, *mark)) {
                    pageOf[i] = k;
                    taken.insert(k);
                    break;
                }
        }
    };
    auto ofMark = [&](int k, const PairMark& mark) { return !heads[k].total && heads[k].mark == mark; };
    take([&](std::size_t i, int k, const PairMark& mark) { return ofMark(k, mark) && sameKikaku(i, k); });
    take([&](std::size_t, int k, const PairMark& mark) { return ofMark(k, mark); });
    take([&](std::size_t, int k, const PairMark&) { return heads[k].total; });
    if (!stale)
        return;
    std::map<PairMark, std::vector<int>> pagesOf;
    for (int k : free)
        if (!taken.count(k) && !IsTotalKeiGyou(headOf(k)))
            if (const std::optional<PairMark> mark = pairMarkOf(headOf(k), false))
                pagesOf[*mark].push_back(k);
    std::map<PairMark, std::size_t> seen;
    for (std::size_t i : rows) {
        if (pageOf[i] != 0 || !IsSummaryUnit(*summary[i]))
            continue;
        const std::optional<PairMark> mark = pairMarkOf(*summary[i], true);
        if (!mark)
            continue;
        const std::size_t n = seen[*mark]++;
        if (const auto it = pagesOf.find(*mark); it != pagesOf.end() && n < it->second.size())
            pageOf[i] = it->second[n];
    }
}

// Each page's heading mark, by the identity of its heading row.
std::unordered_map<GyouStore::RowId, std::string> headMarksOf(const std::map<int, std::vector<std::string*>>& pages,
                                                              const CTotalDoc::PageIds& ids) {
    std::unordered_map<GyouStore::RowId, std::string> marks;
    for (const auto& [k, rows] : pages)
        if (k != 1 && !rows.empty())
            if (const auto at = ids.find(k); at != ids.end() && !at->second.empty())
                marks[at->second.front()] = headMarkText(*rows.front());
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

std::vector<int> CTotalDoc::PairSummaryRows(const std::map<int, std::vector<std::string*>>& pages,
                                            const std::map<int, PageSums>* known) const {
    const auto summary = pages.find(1);
    if (summary == pages.end())
        return {};
    const std::vector<std::string*>& rows = summary->second;
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (pairsAtAll(rows, i))
            candidates.push_back(i);
    std::vector<int> pageNumbers;
    for (const auto& [k, page] : pages)
        if (k != 1 && !page.empty())
            pageNumbers.push_back(k);
    std::vector<int> pageOf(rows.size(), 0);
    pairBySums(rows, candidates, pages, pageNumbers, known ? *known : SumsOf(pages), true, pageOf);
    return pageOf;
}

std::vector<int> CTotalDoc::SummaryPairs(const std::map<int, std::vector<std::string*>>& pages, const PageIds& ids,
                                         const std::map<int, PageSums>* known) {
    const auto summary = pages.find(1);
    const auto summaryIds = ids.find(1);
    if (summary == pages.end() || summaryIds == ids.end() || summaryIds->second.size() != summary->second.size())
        return PairSummaryRows(pages);
    const std::vector<std::string*>& rows = summary->second;
    const std::vector<RowId>& rowIds = summaryIds->second;
    std::unordered_map<RowId, int> pageOfRow;
    for (const auto& [k, pageIds] : ids)
        if (k != 1)
            for (RowId id : pageIds)
                pageOfRow[id] = k;
    // The pairs held: each row follows the page that holds its page's row, or the row that took
    // that row's place when it was deleted.
    std::vector<int> pageOf(rows.size(), 0);
    std::set<int> taken;
    std::vector<std::size_t> left;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!pairsAtAll(rows, i))
            continue;
        int k = 0;
        if (const auto held = m_SummaryPage.find(rowIds[i]); held != m_SummaryPage.end()) {
            if (const auto at = pageOfRow.find(held->second); at != pageOfRow.end())
                k = at->second;
            else if (const Place p = PlaceOfRow(held->second); p.Found)
                k = p.Koumoku;
        }
        if (k > 1 && pages.count(k) && !pages.at(k).empty() && taken.insert(k).second)
            pageOf[i] = k;
        else
            left.push_back(i);
    }
    // A row that follows no page and a page that no row follows pair only where the row holds
    // the page's sums, as the file read back pairs them.
    std::vector<int> free;
    for (const auto& [k, page] : pages)
        if (k != 1 && !page.empty() && !taken.count(k))
            free.push_back(k);
    // (Most of the time every row follows its page: the sums are then not worked out at all.)
    if (!left.empty() && !free.empty())
        pairBySums(rows, left, pages, free, known ? *known : SumsOf(pages, &free), false, pageOf);
    m_SummaryPage.clear();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (pageOf[i] != 0)
            if (const auto pageIds = ids.find(pageOf[i]); pageIds != ids.end() && !pageIds->second.empty())
                m_SummaryPage[rowIds[i]] = pageIds->second.front();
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
            if (const auto was = m_HeadMarks.find(headId); was != m_HeadMarks.end() && was->second == mark)
                continue;
            for (const auto& [q, later] : pages)
                if (q > p && rowOfPage.count(q) && !later.empty() && headMarkText(*later.front()) == mark) {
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
        m_SummaryPage[WorkRowId(add.at)] = add.pageRow;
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

namespace {

// Two pairings of the summary rows `summary` give the same figures: each row takes the same unit
// prices under both, a paired row its page's sums and a row that follows no page its own. (A row
// paired under one only, whose own unit prices are its page's sums, gives the same figures: a
// file read back pairs such a row by those prices.)
bool sameFigures(const std::vector<int>& a, const std::vector<int>& b, const std::map<int, CTotalDoc::PageSums>& sums,
                 const std::vector<std::string*>& summary) {
    if (a.size() != b.size() || a.size() != summary.size())
        return false;
    auto pricesUnder = [&](const std::vector<int>& pairs, std::size_t i) {
        return pairs[i] != 0 ? pricesWritten(sums.at(pairs[i])) : pricesHeld(*summary[i]);
    };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (pricesUnder(a, i) != pricesUnder(b, i))
            return false;
    return true;
}

} // namespace

// The pairs a session holds after an edit of the summary page (`pages` as edited, `session` the
// pairs before it, edited alike): the pairs held, and a row left that holds the sums of a page
// left (the page of a deleted row too) pairs with it. The row the file read back would pair
// otherwise and the page it would take (0: a row the file pairs with no page); nothing when both
// give the same figures.
std::optional<std::pair<std::size_t, int>> CTotalDoc::FilePairsOtherwise(const std::map<int, std::vector<std::string*>>& pages,
                                                                        std::vector<int> session,
                                                                        const std::map<int, PageSums>& sums) const {
    const std::vector<std::string*>& summary = pages.at(1);
    std::vector<std::size_t> left;
    std::vector<int> free;
    for (std::size_t i = 0; i < session.size(); ++i)
        if (session[i] == 0 && pairsAtAll(summary, i))
            left.push_back(i);
    for (const auto& [k, rows] : pages)
        if (k != 1 && !rows.empty() && std::find(session.begin(), session.end(), k) == session.end())
            free.push_back(k);
    pairBySums(summary, left, pages, free, sums, false, session);
    const std::vector<int> file = PairSummaryRows(pages);
    if (sameFigures(session, file, sums, summary))
        return std::nullopt;
    for (std::size_t i = 0; i < file.size(); ++i)
        if (file[i] != 0 && session[i] != file[i])
            return std::pair{i, file[i]};
    return std::pair{std::size_t{0}, 0};
}

std::string CTotalDoc::SummaryDeleteRefusal(int gyou) {
    if (m_CurKoumoku[0] != 1 || gyou < 1 || gyou > m_GyouCount)
        return std::string();
    RecalcScope scope(*this);
    std::vector<std::string*> work;
    for (int g = 1; g <= m_GyouCount; ++g)
        work.push_back(&EditWorkGyou(g));
    std::map<int, std::vector<std::string*>> pages = PoolPages(1, work);
    std::vector<int> session = SummaryPairs(pages, PoolPageIds(1));
    const std::map<int, PageSums> sums = SumsOf(pages);
    // A state the file could not keep already is not this command's doing.
    if (!sameFigures(session, PairSummaryRows(pages), sums, pages[1]))
        return std::string();
    const std::size_t at = static_cast<std::size_t>(gyou) - 1;
    pages[1].erase(pages[1].begin() + static_cast<std::ptrdiff_t>(at));
    session.erase(session.begin() + static_cast<std::ptrdiff_t>(at));
    const auto otherwise = FilePairsOtherwise(pages, session, sums);
    if (!otherwise)
        return std::string();
    if (otherwise->second != 0) {
        const std::string name(nameOf(*pages[1][otherwise->first]));
        return "この行は削除できません。削除すると、保存して開き直したときに行「" + kiv::text::toUtf8(name) +
               "」が項目" + std::to_string(otherwise->second) + "の合計を受けてしまいます。";
    }
    return "この行は削除できません。削除すると、保存して開き直したときに分類集計の行と項目の組み合わせが変わります。";
}

std::string CTotalDoc::EditRefusal(int gyou, const std::string& stored, const std::string& edited) {
    const int current = m_CurKoumoku[0];
    // A summary row's text, or a page's heading (its first row, the page's title).
    const bool summaryRow = current == 1;
    if (gyou < 1 || gyou > m_GyouCount || (!summaryRow && (current < 2 || gyou != 1)))
        return std::string();
    RecalcScope scope(*this);
    std::string before = stored;
    std::vector<std::string*> work;
    for (int g = 1; g <= m_GyouCount; ++g)
        work.push_back(g == gyou ? &before : &EditWorkGyou(g));
    std::map<int, std::vector<std::string*>> pages = PoolPages(current, work);
    if (!pages.count(1))
        return std::string();
    const std::vector<int> session = SummaryPairs(pages, PoolPageIds(current));
    const std::size_t at = static_cast<std::size_t>(gyou) - 1;
    // A paired row shows its page's title whatever is typed there (refused elsewhere).
    if (summaryRow && (at >= session.size() || session[at] != 0))
        return std::string();
    // A state the file could not keep already is not this edit's doing.
    if (!sameFigures(session, PairSummaryRows(pages), SumsOf(pages), pages[1]))
        return std::string();
    std::string row = edited;
    GyouRecord::padLength(row);
    pages[current][at] = &row;
    const std::string name = kiv::text::toUtf8(std::string(nameOf(row)));
    // The summary row that follows the page takes the page's new title at the next pass.
    std::string retitled;
    if (!summaryRow)
        if (const auto it = std::find(session.begin(), session.end(), current); it != session.end()) {
            const auto i = static_cast<std::size_t>(it - session.begin());
            retitled = *pages[1][i];
            showPageTitle(retitled, row);
            pages[1][i] = &retitled;
        }
    if (!summaryRow) {
        // A page that no row follows, named like a later page that has one, is given a row of
        // its own (GiveRowsToUnsaidPages): the file then pairs it by that row.
        const std::string mark = headMarkText(row);
        if (std::find(session.begin(), session.end(), current) == session.end() && !mark.empty())
            for (const auto& [q, later] : pages)
                if (q > current && !later.empty() && headMarkText(*later.front()) == mark &&
                    std::find(session.begin(), session.end(), q) != session.end())
                    return std::string();
    }
    const auto otherwise = FilePairsOtherwise(pages, session, SumsOf(pages));
    if (!otherwise)
        return std::string();
    // A heading is refused only where its new title would hand the page a row typed by hand (a
    // row of the unit 式 that follows no page, of that title).
    if (!summaryRow) {
        const std::string mark = headMarkText(row);
        const std::string* taken = otherwise->second == current ? pages[1][otherwise->first] : nullptr;
        const std::optional<PairMark> rowMark = taken ? pairMarkOf(*taken, true) : std::nullopt;
        if (mark.empty() || session[otherwise->first] != 0 || !rowMark ||
            (rowMark->byKey ? "k:" : "n:") + rowMark->text != mark)
            return std::string();
    }
    const std::string what = summaryRow ? "この行を「" + name + "」にはできません。" : "この見出しを「" + name + "」にはできません。";
    if (otherwise->second == 0)
        return what + "保存して開き直したときに分類集計の行と項目の組み合わせが変わります。";
    const std::string rowName = kiv::text::toUtf8(std::string(nameOf(*pages[1][otherwise->first])));
    if (summaryRow && otherwise->first == at)
        return what + "保存して開き直したときに、この行が項目" + std::to_string(otherwise->second) + "の合計を受けてしまいます。";
    return what + "保存して開き直したときに、分類集計の行「" + rowName + "」が項目" + std::to_string(otherwise->second) +
           "の合計を受けてしまいます。";
}

void CTotalDoc::TakeFilePairs() {
    StoreKoumokuGyou();
    RecalcScope scope(*this);
    const std::map<int, std::vector<std::string*>> pages = PoolPages(0, {});
    const PageIds ids = PoolPageIds(0);
    TakeFilePairs(pages, ids, SummaryPairs(pages, ids));
}

void CTotalDoc::TakeFilePairs(const std::map<int, std::vector<std::string*>>& pages, const PageIds& ids,
                              const std::vector<int>& session, const std::map<int, PageSums>* known,
                              bool pairedRowsOnly) {
    const auto summary = pages.find(1);
    const auto summaryIds = ids.find(1);
    if (summary == pages.end() || summaryIds == ids.end() || summaryIds->second.size() != summary->second.size())
        return;
    // The file can pair a row only with a page of its mark or one headed by a total row: the
    // sums of those pages and of the pages the session pairs are all the rule needs (this runs at
    // every pass, and most pages of a large document are neither).
    std::map<int, PageSums> sums;
    if (known) {
        sums = *known;
    } else {
        std::set<PairMark> marks;
        for (std::size_t i = 0; i < summary->second.size(); ++i)
            if (pairsAtAll(summary->second, i))
                if (const std::optional<PairMark> mark = pairMarkOf(*summary->second[i], true))
                    marks.insert(*mark);
        std::vector<int> only;
        for (const auto& [k, rows] : pages) {
            if (k == 1 || rows.empty())
                continue;
            const std::optional<PairMark> mark = pairMarkOf(*rows.front(), false);
            if (IsTotalKeiGyou(*rows.front()) || (mark && marks.count(*mark)) ||
                std::find(session.begin(), session.end(), k) != session.end())
                only.push_back(k);
        }
        sums = SumsOf(pages, &only);
    }
    const std::vector<int> file = PairSummaryRows(pages, &sums);
    // Taken only where no figure differs: the same rows paired, each with a page of the same sums.
    if (session == file || !sameFigures(session, file, sums, summary->second))
        return;
    // After a pass, only a paired row goes over to another page of its title and sums: a row
    // that follows no page is the user's while it is being typed (a row just named, its prices
    // still blank, holds the sums of a page of no sum of that name). The page of the pass, once
    // headed by a total row, is the exception: such a heading names no row, and the file gives
    // the page the first row that holds its sums, whichever row followed it while its heading
    // was being typed (a pass follows each character: 小 on the way to 小計 pairs a row 小).
    if (pairedRowsOnly) {
        const int current = m_CurKoumoku[0];
        const auto page = pages.find(current);
        const bool totalHeaded =
            current != 1 && page != pages.end() && !page->second.empty() && IsTotalKeiGyou(*page->second.front());
        for (std::size_t i = 0; i < file.size(); ++i)
            if ((file[i] != 0) != (session[i] != 0) && !(totalHeaded && (file[i] == current || session[i] == current)))
                return;
    }
    m_SummaryPage.clear();
    for (std::size_t i = 0; i < file.size(); ++i)
        if (file[i] != 0)
            m_SummaryPage[summaryIds->second[i]] = ids.at(file[i]).front();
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
                                  const std::map<int, PageSums>* known, bool takeFilePairs) {
    const auto summary = pages.find(1);
    if (summary == pages.end())
        return false;
    const std::vector<int> pageOf = SummaryPairs(pages, ids, known);
    std::vector<PairedPage> paired(pageOf.size());
    bool retitled = false;
    for (std::size_t i = 0; i < pageOf.size(); ++i) {
        if (pageOf[i] == 0)
            continue;
        const std::vector<std::string*>& page = pages.at(pageOf[i]);
        const auto held = known ? known->find(pageOf[i]) : std::map<int, PageSums>::const_iterator();
        paired[i] = {pageOf[i], known && held != known->end() ? held->second : ItemSums(itemsOf(page))};
        // A heading retyped is retyped in its row too.
        if (showPageTitle(*summary->second[i], *page.front()))
            retitled = true;
    }
    const bool changed = RecalcKoumokuRows(1, summary->second, &paired) || retitled;
    // Every row now holds its figures and its page's title: where the file read back would give a
    // paired row another page with no figure other, the session pairs so from here on, saved or
    // not.
    if (takeFilePairs)
        TakeFilePairs(pages, ids, pageOf, known, true);
    return changed;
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

void CTotalDoc::RecalcCurrentKoumoku() {
    if (m_GyouCount < 1)
        return;
    const bool given = GiveRowsToUnsaidPages();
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
    changedRows = RecalcSummaryRows(pages, PoolPageIds(current), nullptr, true) || changedRows;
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
