#pragma once
// CTotalDoc: the totals document (集計). Its rows live in the row store the estimate and the
// master share (GyouStore), keyed by category and row number, with the totals' limits: 30,000
// pool rows, 10,000 rows a category, 999 categories. Category 1 is the summary page, every other
// category one category page. Free slots are kept among the saved rows with their bytes as read,
// so an unchanged file saved here saves back identical.
//
// The file itself is read and written by TotalFile.h, the roll-up of an estimate by
// TotalConvert.h, which summary row stands for which page (in the session and in the file) by
// TotalPairing.h; this class keeps the pages, the titles and the reference records, and saves
// through the safe write.
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "estimate/GyouStore.h"
#include "estimate/RoumuList.h"
#include "estimate/SetteiRecord.h"
#include "estimate/UsableFileChosen.h"
#include "platform/text/Decimal.h"
#include "platform/ui/Document.h"
#include "totals/TotalPairing.h"

class CTotalDoc;
extern CTotalDoc* g_pTotalDoc;

class CTotalDoc : public kiv::ui::Document, public GyouStore {
public:
    static constexpr int kGyouMax = 30000;       // pool rows
    static constexpr int kKoumokuGyouMax = 10000;
    static constexpr int kKoumokuMax = 999;
    static const char* const kMsgPoolFull;       // "データ数が最大値を超えました。…"

    CTotalDoc();
    ~CTotalDoc() override;

    // --- The window layer's document steps
    bool onNewDocument() override;
    bool onOpenDocument(const std::filesystem::path& path) override;
    bool onSaveDocument(const std::filesystem::path& path) override;
    void onCloseDocument() override;
    // A number typed but not entered counts as a change: it goes into the document before the
    // save question, as in the estimate.
    bool saveModified() override;

    // Opens a totals file; a file that cannot be read or is damaged is reported by a message
    // naming it and leaves the document as it was (false).
    bool OnOpenDocument(const std::string& path);
    // The bytes of the totals file: every counted slot as it stands, the current category's
    // work rows in place of its slots.
    std::string SerializeTotalFile() const;
    // 57604 名前を付けて保存: the mode's dialog; a name without the mode's extension writes
    // nothing (with a message); otherwise written safely, the new file becomes the document's.
    bool OnFileSaveAs();
    // 57603 上書き保存 and Yes to the save-changes question: an untitled totals document is saved
    // through OnFileSaveAs, so it gets the mode's extension and can be opened again.
    bool doFileSave() override;
    // The mode's totals extension: "TTL" in mode "1", "MTL" in mode "2".
    std::string fileExtension() const override;

    // The index from the row keys; m_KoumokuCount is the highest category other than 999, plus
    // one when category 999 holds rows.
    void RebuildTotalIndex();
    // The category pages that printing and the exports walk, in number order: 1 to
    // m_KoumokuCount, then every higher category that holds rows (999, which the count stands
    // for with one number more than the highest other page, comes last in its own place).
    std::vector<int> WalkKoumoku() const;

    // Rolls the estimate file up by the categories of the master file. A file that cannot be
    // read or is damaged is named in a message and nothing changes; on success the pool is
    // replaced, category 1 is current and the document is modified.
    bool ConvertEstimateFile(const std::string& estimatePath, const std::string& masterPath);

    // 32815 積算ﾌｧｲﾙを変換: the file dialog, then ConvertEstimateFile with the run mode's master.
    // Reachable from the grid and the tree of this document's window.
    void OnSyuukeiHenkan();
    static const char* const kFukugouModeMessage;

    // --- Recalculation. A page's total row is its last row named 小計 or 計; a page without one
    // has no total row. Every other row is an item (quantity x unit price), and a summary row is
    // an item whose unit prices are its page's 小計.
    static const char* const kMsgGyouTooWide;    // an item's amount beyond 12 digits
    static const char* const kMsgKeiTooWide;     // a total beyond 12 digits
    static constexpr int kTitleLength = 94;      // 番号, 品名, 規格, 積算金額, 実行金額, 掛率
    using PageSums = std::array<kiv::text::Decimal, 2>;   // 積算 and 実行
    // One item row: quantities rewritten in the totals' quantity form (whole, or two decimals),
    // amounts = quantity as written x unit price, so a second pass changes nothing. A number
    // too wide for its column blanks it and adds a message.
    void CalcGyou(std::string& row, std::vector<std::string>& messages) const;
    // The sums of the 積算金額 and 実行金額 of `rows` except 表紙計, 中計, 小計 and 項目内計
    // rows.
    PageSums ItemSums(const std::vector<const std::string*>& rows) const;
    // ItemSums of `rows`, written into `total`; returns them.
    PageSums CalcKoumokuKei(const std::vector<const std::string*>& rows, std::string& total,
                            std::vector<std::string>& messages) const;
    // One category's rows, in row order: its total row, when it has one, takes the sum of its
    // items; a row named 小計 or 計 is never an item; every other row is computed as quantity x
    // unit price, after taking as its unit prices the sums that `paired` gives at its index (the
    // summary page's rows paired with their pages). Each row's message goes to the running
    // pass. True when a row changed. With `sums`, the sums of the page's items once computed.
    struct PairedPage {
        int Koumoku = 0;   // 0: the row follows no page
        PageSums Sums{};
    };
    bool RecalcKoumokuRows(int koumoku, const std::vector<std::string*>& rows, const std::vector<PairedPage>* paired,
                           PageSums* sums = nullptr);
    // The message for a page's sum that its summary row's unit price cannot hold.
    static std::string SummaryTooWideText(int koumoku, const PageSums& sums);
    // The pairs of the session (TotalPairing): made when the document is read or made, as the
    // file says them, and then held by the rows' identities through every edit and page command
    // until the user deletes the row or the page. A row that follows no page never takes one up.
    // A paired row shows its page's title (品名, 規格 and the master key of the page's first row).
    // `ids`: the identities of the rows of `pages`.
    using PageIds = std::map<int, std::vector<RowId>>;
    std::vector<int> SummaryPairs(const std::map<int, std::vector<std::string*>>& pages, const PageIds& ids);
    // The row of the summary page paired with page `koumoku` (0: none); the current page is
    // stored first.
    int SummaryGyouOf(int koumoku);
    // The page that row `gyou` of the summary page follows (0: none, or the summary page is not
    // the current page); the work rows as they stand.
    int PageOfSummaryGyou(int gyou);
    // A page whose heading took a name (or key) since the last look, that no summary row
    // follows, while a later page of that name has one, gets a summary row of its own before
    // that row, as the conversion gives every page one. Before the current page's pass and a
    // save; the cursor stays on its row. True when rows were added.
    bool GiveRowsToUnsaidPages();
    // The pages whose sum did not fit their summary row's unit price at the last pass (the row
    // kept its prices, so 計 leaves the page's growth out).
    const std::set<int>& TooWidePages() const { return m_TooWidePages; }
    // A blank row (its key and the supply factor of new rows) at `at` of the loaded page, the
    // rows from there one further down and renumbered; refused with the limit message when the
    // page or the pool is full.
    bool InsertWorkGyou(int at);
    // The totals pass over the stored rows: every page, then the summary page, which follows
    // them; m_NeedRecalc cleared. The caller has stored the current page.
    void RecalcPool();
    // The same for the document as it stands: the grids' rows and the current page stored
    // first, the page loaded again after; the cursor stays.
    void RecalcAll();
    // The current page changed: its work rows are recalculated at once and the summary page
    // follows it. The other pages are left as they are. `entered`: false for the pass that follows
    // a character typed into a 品名 while its cell is still being typed, whose word is no title
    // yet: the figures follow, but no summary row and no tree label take a heading, and no page
    // is given a row, until a pass of a cell entered (TitlesDue until then).
    void RecalcCurrentKoumoku(bool entered = true);
    // A pass of a cell still being typed left the titles as they were entered.
    bool TitlesDue() const { return m_TitlesDue; }
    // Every category recalculated when m_NeedRecalc is set (the grid's row stored first), then
    // the titles rebuilt from the pages; the current category and row stay.
    void RebuildKoumokuList();
    // 32873 分類名登録: the page stored, the list rebuilt, the tree refilled.
    void OnBunToroku();

    // Characters start .. start+length-1 of category k's title (empty past its end).
    std::string GetKoumokuLabel(int koumoku, int start, int length) const;

    void ParseSettei();
    void MakeCurrent() { g_pTotalDoc = this; }
    // This document's identity, never given to another document of the run (a cut cell names its
    // document by it, not by an address a later document may take).
    std::uint64_t DocId() const { return m_DocId; }
    std::string GetPathName() const { return pathName().string(); }
    void SetModifiedFlag(bool modified = true) { setModifiedFlag(modified); }
    bool IsModified() const { return isModified(); }

    // --- What the grid, the tree, the commands and the exports ask of the document
    // A stored row changed since the categories were last recalculated.
    bool NeedsRecalc() const { return m_NeedRecalc == 1; }
    void MarkNeedsRecalc() { m_NeedRecalc = 1; }
    void MarkRecalculated() { m_NeedRecalc = 0; }
    // A save or an export runs the pass first: a row changed, or the figures are the file's as
    // read (written by whoever wrote it) and no pass has run since.
    bool NeedsOutputPass() const { return NeedsRecalc() || m_FileFiguresUnchecked; }
    // The category titles changed: the tree pane is refilled on the next update.
    bool IsTreeDirty() const { return m_TreeDirty != 0; }
    void MarkTreeDirty() { m_TreeDirty = 1; }
    // Category titles, category k at element k-1 (as many as the last rebuild made).
    const std::vector<std::string>& KoumokuNames() const { return m_KoumokuName; }
    const RoumuList& GetRoumu() const { return m_Roumu; }
    // The rounding of composite prices the settings give.
    int FukugouMarume() const { return m_SetteiValues.FukugouMarume; }
    // Whether the settings name computed rows (a mode without a settings file needs none):
    // without them no estimate is converted.
    bool SetteiUsable() const { return m_SetteiPath.empty() || m_SetteiValues.namesComputedRows(); }
    // A settings or labour file chosen in an estimate that mends what held this document back:
    // taken; new settings compute every page with them and mark the document changed. False
    // when it was not held back by it, and is left alone.
    bool TakeUsableFile(const UsableFile& file);

    std::string m_Mode;
    std::filesystem::path m_RoumuPath;
    std::filesystem::path m_SetteiPath;
    RoumuList m_Roumu;
    SetteiRecord m_Settei;
    SetteiValues m_SetteiValues;
    std::array<std::string, 18> m_HyousiData;     // cover strings of the last converted estimate
    std::vector<std::string> m_KoumokuName;       // category titles, category k at k-1
    int m_NeedRecalc = 0;
    bool m_FileFiguresUnchecked = false;
    int m_TreeDirty = 0;
    std::uint64_t m_DocId = 0;

    // The grid of this document's window stores its cursor row (a typed value is kept), so the
    // page in the store is what the user sees: before a save, a recalculation, a tree choice.
    void StoreGridGyou();
    // Every grid of the document takes its cursor row afresh, dropping a line buffer that holds
    // a row of pages that have been replaced or rewritten, and draws the page again.
    void LoadGridGyou();

protected:
    void OnGyouChanged() override {
        m_NeedRecalc = 1;
        SetModifiedFlag();
    }

private:
    // 印刷 and 印刷ﾌﾟﾚﾋﾞｭｰ reach the document when the tree pane has the focus: they print
    // through the window's grid, as from the grid itself (TotalPrint.cpp).
    void ConnectPrintCommands();
    void ReplacePool(std::vector<std::string>& rows);
    // Each category's pool slots, in pool (= row) order; element k for category k.
    std::vector<std::vector<int>> SlotsByKoumoku() const;
    // Every category's rows in the pool, by category; category `current` (0: none) as `work`.
    std::map<int, std::vector<std::string*>> PoolPages(int current, const std::vector<std::string*>& work);
    // The summary page's rows recalculated, each paired row priced from its page's items
    // (`known`: the pages' sums, when the pass has just computed every page).
    // `retitle`: each paired row shows its page's heading as it stands.
    bool RecalcSummaryRows(const std::map<int, std::vector<std::string*>>& pages, const PageIds& ids,
                           const std::map<int, PageSums>* known = nullptr, bool retitle = true);
    void RebuildTitles();
    // The identities of the rows of PoolPages(current, the work rows).
    PageIds PoolPageIds(int current) const;
    // The pairs held, as SummaryPairs without taking them.
    std::vector<int> HeldPairs(const std::map<int, std::vector<std::string*>>& pages, const PageIds& ids) const;
    // The page sums of `pages` (the summary page and empty pages left out); with `only`, of those
    // pages alone.
    std::map<int, PageSums> SumsOf(const std::map<int, std::vector<std::string*>>& pages,
                                   const std::vector<int>* only = nullptr) const;
    // Each page's heading mark as last looked at, by the identity of its heading row.
    std::unordered_map<RowId, std::string> m_HeadMarks;
    // See TitlesDue.
    bool m_TitlesDue = false;
    std::set<int> m_TooWidePages;
    // The page sums that did not fit their summary rows at the last pass, as told.
    std::set<std::string> m_ToldTooWide;
    TotalPairing m_Pairing;
};
