// The grids against a small model of their rows, under a seeded stream of user actions: keys,
// typing (letters, numbers of up to four digits and decimals), the wheel, the scroll bar, clicks
// on any line, a number left by each way of leaving a cell (Enter, a click on a text cell, paste,
// cut, Ctrl+S, an arrow), the row commands, 行複写 and its paste, 単価ｺﾋﾟｰ and the paste of its
// prices (now and then undone at once), cell copy, cut and paste,
// 元に戻す, 合計入力, 項目挿入 and 項目削除, in the totals 項目移動 and 集計分類移動 (to a page or a
// new one) and a page's heading retyped (pages named from a small set with repeats, with and
// without a master key), 詳細表示 (OK and キャンセル; the master's with its unit price and 備考1
// typed), in the estimate and the master the unit list 単位入力, the calculator (by its
// keys and by its buttons), 単価変換, in the master 単価変換、削除 and その他率を変換 over
// categories picked in 分類選択, 行を指定して単価変換 (now and then undone) and 歩掛け選択, each
// now and then declined, in the estimate 単価入替, 転送 and 部分転送 from a master
// opened beside it for the action and a CSV file read and pasted, in the estimate the style
// commands 労務費計上様式に変更 and 複合単価様式に変更 (now and then declined, or the rows kept),
// Save about every 20 actions with typing after it where the cursor was left, page switches
// from the tree, minimise and
// restore, and further windows on the same document taking turns (three on the estimate, two
// on the totals, one closed now and then with a number typed; the master has one window, so it
// switches categories in its one window).
// After every action:
// - where it lands: the cursor row is the rows scrolled away plus the caret's screen row; a
//   typed character lands in the row and field drawn at the caret; each row command changes
//   exactly the rows the model predicts (行挿入 at the cursor row, also on the row after the
//   last; 行削除 of the cursor row; a paste or cut in the cursor row; the copied rows at the
//   cursor row; 合計入力's new row under it) and nothing else; Save and 単価変換 leave the
//   cursor on the row drawn at the caret;
// - a window coming back stands on the row it showed, renumbered by the rows another window
//   inserted, deleted or pasted above it, in its group renumbered by the items inserted or
//   deleted before it; in the estimate a row command of one window on or around the row another
//   window shows (行挿入 and 行削除 with 元に戻す right after, pressed in either window; 行複写
//   with and without 行を移動する over rows that hold it, pasted at a row clicked, now and then
//   undone; 項目削除 of its item) leaves that window on its own row wherever the command took it
//   (where the deleting window stands when its item went), and it comes back there at once; in
//   the totals 項目削除 of the page another window shows, and 項目移動 or 集計分類移動 from its
//   row or next to it, which leave that window's row where it is;
// - with every window minimised, no edit command (by its key or the toolbar) changes a row;
// - each visible line draws the row of the store that belongs there (in the totals its amounts
//   too), and the keys of the group are 1..n; every field inside the window of every line of
//   every window shown paints the stored row of its line;
// - totals add up: in the estimate, the item's rows are what a full recalculation of the same
//   rows gives (the recalculation with its record of settled rows off, as its own random check
//   runs it), and every figure of every item is what the test's own model of the figures
//   (EstimateFigureModel.h) works out from the rows' typed fields and the settings and labour
//   list the test wrote; in the totals, every item is quantity x unit price, each page's total row (its
//   last row named 小計 or 計; a page without one has none) the sum of its items, a 小計 amid a
//   page keeps its amounts; the summary rows pair one to one with the pages by the test's own
//   rule: pairs made when the document is first opened by the reading rule (a row takes the
//   first page of its mark, a master key or else its 品名, whose sum it holds as unit prices, else
//   a page headed by 小計 or 計 whose sum it holds; a row with a master key or of the unit 式 still
//   left the next page of its mark left), and a row the program gives a page that a later page of
//   its name would otherwise take the place of; every pair held through every action by the
//   test's own tags of the rows (given when it first sees a row, followed by what the rows hold
//   and by its own account of the page commands, never by the store's identities) (a heading
//   retyped toward or away from another page's name, to 計 or 小計, cut or deleted, a page emptied
//   to its 小計, F5 before a page of the same name, F3 with a name and an amount or F4 on the
//   summary page); a row that follows no page never takes one up, whatever the pages look like;
//   each paired row shows its page's title (typing into it is refused with a word) and takes its
//   page's sum as unit price times its quantity, a row no page matches keeps its unit prices, 計
//   counts every paired page once and every other row of the summary page, the file says the
//   oracle's pairs in each row's spare tail (a page's first row its number, a summary row its
//   page's or none), and nothing is written outside the fields (bytes 310-314 blank); 項目削除 of
//   a page deletes the summary row paired with it and no other; a save, a close and a reopen give
//   back every field of every row, and the oracle keeps its own pairs through it (never the
//   program's), so the rest of the run gives the figures of a twin run that never reopened;
// - the calculator's result, 単価変換's prices and a number typed into a window closed are what
//   they stand for; the paste of 単価ｺﾋﾟｰ's prices writes the collected prices (and remarks) into
//   the rows from the cursor's to the group's last and nothing else, and 元に戻す right after it
//   gives back every row; the master's 詳細 OK stores what was typed and キャンセル writes
//   nothing; the master's price commands leave every row of every category as the test's own
//   rules make it (the prices of the rows in reach times the factor, 0 blanked, tenths
//   dropped; the その他 rates as typed; 歩掛け選択's rate in 歩掛１; nothing where declined),
//   the composites following at once (歩掛け選択's rate too); 単位入力
//   stores the unit chosen; each such change marks the document changed;
//   after 単価入替 every row holds the prices, remarks and その他 rates of the
//   master's first row of its names, or has lost its prices and remarks (a computed row keeps
//   them), and the estimate counts as changed; 転送's row is the master row with the estimate's
//   key and the master's key at 302-309, where the cursor was (below it after a row taken
//   since the window was activated); 部分転送's row takes the master row's key, rates and labour
//   numbers and keeps the rest; a CSV file's lines are rows with their fields at the cursor;
//   after a style command every row of every item is what the conversion's rules, worked out
//   here, make of the rows: the computed rows of the eleven converted kinds gone, and to the
//   labour-posting style the rows each run calls for inserted, copies of the templates of the
//   master file the profile names (which the run writes, some kinds without one), renumbered,
//   補給 1.0 where blank; the settings file holds the style, and the figure model follows it;
// and after each save the file holds every (group, row) key once, no row with data without its
// key, and the store's rows (read by the tests' own reader of the file's layout). In every grid
// a save (in the totals also a page command) now and then closes the document and opens it
// again, and the rest of the
// run holds, step by step, every field of every row that a twin run of the same seed holds that
// never reopens; the master's composites are priced by the tests' own pricing. A wrong sum is told when an action makes it wrong (once for each
// kind of action), a wrong figure once, and the run goes on; any other failure ends it.
//
// KIV_GRID_FUZZ_STEPS sets the actions per grid (the tests' run: 1000, which reaches a save
// followed by typing on the row after the last in every grid), KIV_GRID_FUZZ_SEED the seed; one
// test per grid, so that seeds and grids can run in parallel. A failure names the seed, the step,
// the action and the actions before it.
#include "EstimateFigureModel.h"
#include "GridPropertySeen.h"
#include "GridSession.h"
#include "OracleRowTags.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <utility>

#include "estimate/BlockUndo.h"
#include "estimate/FukugouDialog.h"
#include "estimate/KivDoc.h"
#include "estimate/MasterPath.h"
#include "estimate/MstFile.h"
#include "estimate/MstFileReader.h"
#include "estimate/RecalcSeams.h"
#include "estimate/RoumuFile.h"
#include "estimate/RoumufileDialog.h"
#include "estimate/SetteiDialog.h"
#include "estimate/TreePane.h"
#include "grid/BlockSelect.h"
#include "grid/CalcDialog.h"
#include "grid/CopyDialog.h"
#include "grid/GoukeiDialog.h"
#include "grid/GridCell.h"
#include "grid/HaturiDelDialog.h"
#include "grid/KivView.h"
#include "grid/RoumuBikou2DelDialog.h"
#include "grid/RowClipboard.h"
#include "grid/SuuHenkanDialog.h"
#include "grid/TekkyoBukakeDialog.h"
#include "grid/TextreadDialog.h"
#include "grid/TankaDialogs.h"
#include "pricing/BukakeDialog.h"
#include "pricing/BukakeRecord.h"
#include "pricing/BukakeSelectDialog.h"
#include "master/MstDialogs.h"
#include "master/MstDoc.h"
#include "master/MstRowCommands.h"
#include "recalc/KivRecalc.h"
#include "recalc/KivRecalcTesting.h"
#include "resources/CommandIds.h"
#include "resources/KivDialogResources.h"
#include "support/MasterPriceModel.h"
#include "grid/TanniDialog.h"
#include "totals/SyuMoveDialog.h"
#include "totals/TotalCommands.h"
#include "totals/TotalDoc.h"

using namespace kiv;
using namespace kiv::ui;
using kiv::test::GridSessionTest;
using kiv::test::keyedRow;
using G = GyouRecord;
using kiv::text::Decimal;
namespace fs = std::filesystem;
namespace saved = kiv::test::saved;
namespace masterprice = kiv::test::masterprice;

namespace {

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

enum class Kind { Estimate, Master, Totals };
const char* kindName(Kind k) { return k == Kind::Estimate ? "estimate" : k == Kind::Master ? "master" : "totals"; }

std::string trimmed(std::string_view s) { return std::string(text::trimRightBlanks(s)); }
std::string padded(std::string row) {
    G::padLength(row);
    return row;
}

// The totals' whole amounts: rounded at one decimal, the decimal dropped.
Decimal whole(const Decimal& v) { return v.rounded(1).truncated(0); }

// A totals row named 小計 or 計 (blanks and full-width blanks around the name left out).
bool namedTotal(const std::string& row) {
    std::string name = text::toUtf8(trimmed(G::raw(row, G::Hinmei)));
    for (const std::string blank : {" ", "　"})
        while (name.rfind(blank, 0) == 0)
            name.erase(0, blank.size());
    return name == "小計" || name == "計";
}

class GridPropertyTest : public GridSessionTest {
protected:
    static constexpr int kVisible = 4;
    // The actions per grid of the tests' run (KIV_GRID_FUZZ_STEPS sets another).
    static constexpr int kCiSteps = 1000;
    // The tests' own run: all of kCiSteps in the release build; a third in the sanitizer build,
    // where every action and its checks cost many times more (the twinned runs go twice, the
    // painted check looks at every window), so that each test ends within its time there.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr int kRunSteps = kCiSteps / 3;
    // The estimate's twinned run, whose every action is also held against the figure model and
    // the program's own recalculation, a quarter there.
    static constexpr int kEstimateRunSteps = kCiSteps / 4;
#else
    static constexpr int kRunSteps = kCiSteps;
    static constexpr int kEstimateRunSteps = kCiSteps;
#endif
    // The source category of every other item of the totals, the one 単価変換 converts.
    static constexpr const char* kHenkanBun = "25";
    // Bytes of a row that belong to no field.
    static constexpr int kOutsideFirst = 310, kOutsideLength = 5;

    Kind kind = Kind::Estimate;
    // The reference files the estimate opens with: the starter's, or a labour list emptied (it
    // prices no labour line), or settings emptied (they name no computed row).
    // UnpricedLabour: the starter's labour list, whose trades have no price (as when a missing
    // labour file is replaced by it).
    enum class Start { Good, UnusableLabour, UnpricedLabour, UnusableSettings };
    Start startState = Start::Good;
    // A start whose labour list gives no price for the rows' line 8.
    bool labourStart() const { return startState == Start::UnusableLabour || startState == Start::UnpricedLabour; }
    // With a start that cannot serve, the figures of each row present at the start, by its
    // identity: what the oracle holds them to.
    std::map<GyouStore::RowId, std::string> startFigures;
    int groups = 3;
    std::mt19937 rng;
    std::vector<GridViewBase*> grids;   // the windows on the document
    GridViewBase* g = nullptr;          // the window acting now
    fs::path path;
    // The model: each group's rows by their 品名, in row order.
    std::map<int, std::vector<std::string>> model;
    // Where each window that does not act stands: its group and cursor row, as the model follows
    // it (0 when an action the model does not follow row by row may have moved its rows).
    struct Place {
        int group = 0, gyou = 0;
    };
    std::map<GridViewBase*, Place> places;
    // The windows the run has closed: a window made after one closes may take its address, so a
    // step that closed its window never compares that window's pointer with the one it ends in.
    int windowsClosed = 0;
    std::string trace;   // the actions so far, for a failure's message
    std::string acted;   // the action of this step
    bool typeAfterSave = false;          // the next action types at the cursor the save left
    bool typeAfterLast = false;          // which was on the row after the last
    int savesThenTypingAfterLast = 0;    // how often that was on the row after the last
    std::unique_ptr<testing::ScopedTrace> actionTrace;
    std::map<GridViewBase*, std::string> sinceLeft;
    // The 品名 of the rows 行複写 took, while its paste is due.
    std::vector<std::string> copiedRows;
    bool rowsArmed = false;
    // The rows 単価ｺﾋﾟｰ took (whole, as the store held them; empty for a row past the group's
    // last), while the paste of their prices is due, and whether the remarks go with them.
    std::vector<std::string> copiedPrices;
    bool pricesArmed = false, pricesWithRemarks = false;
    // The rows of the totals' summary page the last paste of prices wrote: their unit prices are
    // the user's, as typed ones are.
    std::set<int> pricesPastedOnSummary;
    // The groups an item command changed as a whole (the rest keep their rows).
    std::set<int> anyGroups;   // what the other windows did since a window acted
    int step = 0;
    // The estimate's recalculation on a document of its own, fed the rows of the item shown.
    std::unique_ptr<CKivDoc> scratchDoc;
    std::unique_ptr<CKivView> scratchView;
    // The estimate's figures by the test's own model, fed the settings and labour list the test
    // wrote (none with settings that cannot serve: no figure is computed then).
    std::optional<kiv::test::EstimateFigureModel> figureModel;
    kiv::test::FigureSettings figureSettings;
    // What the estimate's checks judged: items recalculated by the twin and those it left (a
    // heading row between saves takes later items as they stood when its item was last
    // recalculated), items judged by the figure model, those under the 雑材 ladder and those whose
    // heading rows' unit prices it took as they stand, and cover totals.
    int itemChecks = 0, itemsTwinLeft = 0, figureChecks = 0, figureLadders = 0, figureHeadingsHeld = 0, headingChecks = 0,
        coverChecks = 0;
    kiv::test::FigureLabour figureLabour;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    void note(const std::string& what) {
        trace += " " + std::to_string(step) + ":" + what;
        acted += (acted.empty() ? "" : " ") + what;
        // What is found from here on names the action.
        actionTrace.reset();
        actionTrace = std::make_unique<testing::ScopedTrace>(__FILE__, __LINE__,
                                                             "the action of step " + std::to_string(step) + ": " + acted);
        for (GridViewBase* w : grids)
            if (w != g)
                sinceLeft[w] += " " + std::to_string(step) + ":" + what;
    }

    // --- The documents
    std::vector<std::string> plainRows() {
        std::vector<std::string> rows;
        for (int group = 1; group <= groups; ++group)
            for (int k = 1; k <= 3 + 3 * group; ++k)
                rows.push_back(keyedRow(group, k, {{G::Hinmei, "r" + std::to_string(group) + "-" + std::to_string(k)},
                                                   {G::HiroidasiSuu1, std::to_string(k)},
                                                   {G::SekisanSuu1, std::to_string(k)},
                                                   {G::Tanka1, std::to_string(10 * group + k)},
                                                   {G::Kingaku1, std::to_string((10 * group + k) * k)}}));
        return rows;
    }
    // The page names of the totals: a small set, so that pages share names; a keyed heading of a
    // name carries the master key of its master title (fields 35-36, category and line).
    static constexpr const char* kPageNames[] = {"労務費1", "労務費2", "配管"};
    static constexpr int kPageKeys[] = {101, 102, 103};
    // A totals document as the conversion makes it, and as pages made by hand and files made
    // elsewhere leave it: the summary page, then 3 to 5 pages whose headings take their 品名 from
    // a small set with repeats, or are blank, some with the name's master key (one page of a name
    // at most), the others without; pages that look alike (the same items, or items of no
    // price); each page's items (every other one of the source category 単価変換
    // converts) and 小計, now and then a 小計 amid the items with an amount of its own (a
    // section's); the last page has lost its 小計, as after 行削除 on it. The summary page: a row
    // per page carrying its heading's key and 品名, quantity 1, now and then one left out; now
    // and then a row no page names, a second row of a name, the keyed rows after the others, a
    // 小計 amid the rows; and 計. Each row paired as the oracle pairs it holds its page's sum.
    // Bytes 310-314 blank, as the original writes them.
    std::vector<std::string> totalsRows() {
        groups = 4 + pick(3);
        std::vector<std::string> pages;
        std::vector<std::pair<int, std::string>> headings;
        std::map<int, std::array<Decimal, 2>> sums;
        std::set<int> keyed;
        for (int page = 2; page <= groups; ++page) {
            // Now and then a blank heading, as every category the master lacks gets.
            const int n = pick(4);
            const bool blank = n == 3;
            std::vector<std::pair<int, std::string>> title = {{G::Hinmei, blank ? "" : kPageNames[n]}};
            if (!blank && !keyed.count(n) && pick(2) == 0) {
                keyed.insert(n);
                title.emplace_back(G::BunNo, std::to_string(kPageKeys[n]));
                title.emplace_back(G::BunGyouNo, "1");
            }
            pages.push_back(keyedRow(page, 1, title));
            headings.emplace_back(page, pages.back());
            Decimal s1, s2;
            int gyou = 1;
            // Pages that look alike: now and then the same items as every other such page (the
            // same sums), or items of no price (a sum of 0).
            const int look = pick(3) == 0 ? 1 + pick(2) : 0;
            const int items = look ? 2 : 2 + pick(4);
            // The items before a 小計 amid them (not on the page without its own 小計, where it
            // would be the last).
            const int middle = page != groups && pick(2) ? 1 + pick(items - 1) : 0;
            for (int k = 1; k <= items; ++k) {
                const int price1 = look == 2 ? 0 : 10 * k + 5 * (look ? 1 : page), price2 = look == 2 ? 0 : 9 * k + 5;
                pages.push_back(keyedRow(page, ++gyou, {{G::Hinmei, "r" + std::to_string(page) + "-" + std::to_string(k)},
                                                        {G::BunNo, k % 2 ? kHenkanBun : "26"},
                                                        {G::SekisanSuu1, std::to_string(k)},
                                                        {G::SekisanSuu2, std::to_string(k)},
                                                        {G::Tanka1, std::to_string(price1)},
                                                        {G::Tanka2, std::to_string(price2)},
                                                        {G::Kingaku1, std::to_string(k * price1)},
                                                        {G::Kingaku2, std::to_string(k * price2)}}));
                s1 += Decimal::fromScaled(k * price1, 0);
                s2 += Decimal::fromScaled(k * price2, 0);
                if (k == middle)
                    pages.push_back(keyedRow(page, ++gyou, {{G::Hinmei, "　小計"}, {G::Kikaku, "M" + std::to_string(page)},
                                                            {G::Kingaku1, s1.toString()}, {G::Kingaku2, s2.toString()}}));
            }
            if (page != groups)
                pages.push_back(keyedRow(page, ++gyou, {{G::Hinmei, "　小計"}, {G::Kingaku1, s1.toString()},
                                                        {G::Kingaku2, s2.toString()}}));
            sums[page] = {s1, s2};
        }
        // The summary rows: the heading's 品名 and key, a 規格 of its own, quantity 1.
        std::vector<std::string> summary;
        auto summaryRow = [&](const std::string& name, const std::string& key, const std::string& kikaku) {
            std::vector<std::pair<int, std::string>> f = {{G::Hinmei, name}, {G::Kikaku, kikaku}, {G::SekisanSuu1, "1"},
                                                          {G::SekisanSuu2, "1"}, {G::Tanka1, "300"}, {G::Tanka2, "270"},
                                                          {G::Kingaku1, "300"}, {G::Kingaku2, "270"}};
            if (!key.empty()) {
                f.emplace_back(G::BunNo, key);
                f.emplace_back(G::BunGyouNo, "1");
            }
            if (name.empty())   // the conversion's row of a page without a title
                f.emplace_back(G::Tanni, "式");
            summary.push_back(keyedRow(1, 0, f));
        };
        for (const auto& [page, head] : headings) {
            if (pick(6) == 0)
                continue;
            const int bun = G::toInt(head, G::BunNo);
            const std::string key = bun > 0 ? std::to_string(bun) : "";
            summaryRow(text::toUtf8(trimmed(G::raw(head, G::Hinmei))), key, "S" + std::to_string(page));
        }
        if (pick(2) == 0)
            summaryRow("雑費", "", "S0");
        if (pick(3) == 0)
            summaryRow(kPageNames[pick(3)], "", "S9");
        if (pick(3) == 0)
            std::stable_partition(summary.begin(), summary.end(), [](const std::string& r) { return keyOf(r).empty(); });
        if (pick(3) == 0)
            summary.insert(summary.begin() + pick(static_cast<int>(summary.size()) + 1),
                           keyedRow(1, 0, {{G::Hinmei, "　小計"}, {G::Kikaku, "M1"}, {G::Kingaku1, "1000"}, {G::Kingaku2, "900"}}));
        std::vector<std::string> rows{keyedRow(1, 1, {{G::Hinmei, "分類集計"}})};
        std::vector<std::string> listed = rows;
        listed.insert(listed.end(), summary.begin(), summary.end());
        std::vector<int> pageOf = oraclePairs(headings, listed);
        pageOf.erase(pageOf.begin());
        Decimal t1, t2;
        for (std::size_t i = 0; i < summary.size(); ++i) {
            std::string& row = summary[i];
            G::writeKey(row, 1, static_cast<int>(i) + 2);
            if (pageOf[i] != 0) {
                // (A sum of 0 is written as the pairing writes it: blank.)
                const std::array<Decimal, 2>& sum = sums[pageOf[i]];
                for (int f : {G::Tanka1, G::Kingaku1})
                    sum[0].isZero() ? G::blank(row, f) : void(G::putNumber(row, f, sum[0].toString()));
                for (int f : {G::Tanka2, G::Kingaku2})
                    sum[1].isZero() ? G::blank(row, f) : void(G::putNumber(row, f, sum[1].toString()));
            }
            rows.push_back(row);
            if (!namedTotal(row)) {
                t1 += G::toDecimal(row, G::Kingaku1);
                t2 += G::toDecimal(row, G::Kingaku2);
            }
        }
        rows.push_back(keyedRow(1, static_cast<int>(summary.size()) + 2,
                                {{G::Hinmei, "　計"}, {G::Kingaku1, t1.toString()}, {G::Kingaku2, t2.toString()}}));
        rows.insert(rows.end(), pages.begin(), pages.end());
        return rows;
    }
    // What pairs a row of the summary page with a page's heading: the master key in fields 35-36
    // where the row has one, else its 品名, a blank one too ("" for none: a summary row with
    // neither a name nor a key, unless its unit is 式 as the conversion writes it).
    static std::string pairingMark(const std::string& row, bool summaryRow) {
        const std::string key = keyOf(row);
        if (!key.empty())
            return "key:" + key;
        const std::string name = trimmed(G::raw(row, G::Hinmei));
        if (name.empty() && summaryRow && text::toUtf8(trimmed(G::raw(row, G::Tanni))) != "式")
            return std::string();
        return "name:" + name;
    }
    // The reading rule, as a file read back gives the pairs, one to one: a summary row with a key
    // pairs with a heading of that key, one without with a heading without key of its 品名, the
    // n-th row of a mark with the n-th page of that mark in page order; the summary page's first
    // row and its total rows pair with nothing. The page each row of `summary` pairs with (0:
    // none); `headings` are (page, heading row) in page order; `rowsLeft`: only these rows.
    static std::vector<int> oraclePairs(const std::vector<std::pair<int, std::string>>& headings,
                                        const std::vector<std::string>& summary,
                                        const std::vector<bool>* rowsLeft = nullptr) {
        std::map<std::string, std::vector<int>> pagesOf;
        for (const auto& [page, head] : headings)
            pagesOf[pairingMark(head, false)].push_back(page);
        std::map<std::string, std::size_t> seen;
        std::vector<int> pageOf(summary.size(), 0);
        for (std::size_t i = 1; i < summary.size(); ++i) {
            const std::string mark = pairingMark(summary[i], true);
            if (mark.empty() || namedTotal(summary[i]) || (rowsLeft && !(*rowsLeft)[i]))
                continue;
            const std::size_t n = seen[mark]++;
            if (const auto it = pagesOf.find(mark); it != pagesOf.end() && n < it->second.size())
                pageOf[i] = it->second[n];
        }
        return pageOf;
    }

    // --- The totals' reading rule, as the oracle works it out: a saved summary row that follows
    // a page holds the page's sum as its unit prices, so a row (in row order) takes the first page
    // (in page order) of its mark and 規格 whose sum it holds, then the first of its mark whose
    // sum it holds, then the first page headed by 小計 or 計 whose sum it holds; with `stale` (a
    // file read, whose figures may be stale) each row still left with a master key or of the unit
    // 式 takes the next page of its mark left. `sums`: each page's sum (the oracle's own, from its items).
    using PageSum = std::array<Decimal, 2>;
    // A summary row's unit-price bytes: as it holds them, or as pairing with a page of `sum` writes
    // them: a zero sum leaves the field blank, any other its whole units right-aligned (a sum too
    // wide for the field: bytes no row holds). A row holds its page's sums only so.
    static std::string unitPricesOf(const std::string& row) {
        return std::string(G::raw(row, G::Tanka1)) + std::string(G::raw(row, G::Tanka2));
    }
    static std::string pricesWritten(const PageSum& sum) {
        std::string out;
        for (const Decimal& d : sum) {
            const int width = G::layout(G::Tanka1).Width;
            std::string digits = d.isZero() ? std::string() : d.toString();
            digits = digits.substr(0, digits.find('.'));
            if (static_cast<int>(digits.size()) > width)
                return "too wide";
            out += std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
        }
        return out;
    }
    static std::vector<int> readingPairs(const std::vector<std::pair<int, std::string>>& headings,
                                         const std::vector<std::string>& summary, const std::vector<bool>& rowsLeft,
                                         const std::map<int, PageSum>& sums, bool stale) {
        std::vector<int> pageOf(summary.size(), 0);
        std::set<int> taken;
        auto rowMark = [&](std::size_t i) {
            return i == 0 || namedTotal(summary[i]) || !rowsLeft[i] ? std::string() : pairingMark(summary[i], true);
        };
        auto holds = [&](std::size_t i, int page) {
            const auto s = sums.find(page);
            return s != sums.end() && pricesWritten(s->second) == unitPricesOf(summary[i]);
        };
        for (int pass = 0; pass < 3; ++pass)
            for (std::size_t i = 1; i < summary.size(); ++i) {
                const std::string mark = rowMark(i);
                if (mark.empty() || pageOf[i] != 0)
                    continue;
                for (const auto& [page, head] : headings) {
                    if (taken.count(page) || !holds(i, page))
                        continue;
                    const bool fits = pass == 2 ? namedTotal(head)
                                                : !namedTotal(head) && pairingMark(head, false) == mark &&
                                                      (pass == 1 || G::raw(head, G::Kikaku) == G::raw(summary[i], G::Kikaku));
                    if (fits) {
                        pageOf[i] = page;
                        taken.insert(page);
                        break;
                    }
                }
            }
        if (!stale)
            return pageOf;
        std::map<std::string, std::vector<int>> pagesOf;
        for (const auto& [page, head] : headings)
            if (!taken.count(page) && !namedTotal(head))
                pagesOf[pairingMark(head, false)].push_back(page);
        std::map<std::string, std::size_t> seen;
        for (std::size_t i = 1; i < summary.size(); ++i) {
            const std::string mark = rowMark(i);
            // (A row with a master key whatever its unit: the key names one master title.)
            if (mark.empty() || pageOf[i] != 0 ||
                (mark.rfind("key:", 0) != 0 && text::toUtf8(trimmed(G::raw(summary[i], G::Tanni))) != "式"))
                continue;
            const std::size_t n = seen[mark]++;
            if (const auto it = pagesOf.find(mark); it != pagesOf.end() && n < it->second.size())
                pageOf[i] = it->second[n];
        }
        return pageOf;
    }
    // Each page's sum as the oracle works it out: its items (every row but those named 小計 or
    // 計), quantity x unit price.
    std::map<int, PageSum> oracleSums() {
        std::map<int, PageSum> sums;
        for (int page = 2; page <= groups; ++page) {
            PageSum sum{};
            for (const std::string& row : rowsOf(page))
                if (!namedTotal(row)) {
                    const auto [a1, a2] = itemAmounts(row);
                    sum[0] += a1;
                    sum[1] += a2;
                }
            sums[page] = sum;
        }
        return sums;
    }
    // The pairs `pageOf` (the page of each summary row) held from here on.
    void holdPairs(const std::vector<int>& pageOf) {
        const std::vector<RowId> summaryIds = idsOf(1);
        heldPairs.clear();
        for (std::size_t i = 0; i < pageOf.size() && i < summaryIds.size(); ++i)
            if (pageOf[i] != 0) {
                const std::vector<RowId> ids = idsOf(pageOf[i]);
                heldPairs[summaryIds[i]] = std::set<RowId>(ids.begin(), ids.end());
            }
    }

    // --- The oracle's pairs of the session, held by its own tags of the rows (OracleRowTags,
    // never the store's identities): each summary row (by its tag) follows the page that holds
    // one of the rows its page held when last seen. The pairs are made when the document is
    // opened (by the reading rule), when a page is made (its own new summary row), and for what
    // is left over (a row that follows no page and a page that no row follows) by the reading
    // rule; no other action changes them. The tags follow the rows by what they hold from one
    // look to the next, and the page commands by the oracle's own account of them.
    using RowId = kiv::test::OracleRowTags::Tag;
    std::map<RowId, std::set<RowId>> heldPairs;
    kiv::test::OracleRowTags rowTags;
    Place tagsLookedAt;   // the cursor at the tags' last look: where the next action stands
    static kiv::test::OracleRowTags::Row tagRow(const std::string& row) {
        std::vector<std::string> fields;
        for (int f = G::Kigou; f <= G::BunGyouNo; ++f)
            fields.push_back(std::string(text::trimBlanks(G::raw(row, f))));
        return {identityOf(row), row.substr(8), std::move(fields)};
    }
    void followRows() {
        auto follow = [&](int group, std::size_t anchor, bool newAtAnchor = false) {
            std::vector<kiv::test::OracleRowTags::Row> held;
            for (const std::string& row : rowsOf(group))
                held.push_back(tagRow(row));
            const bool here = group == tagsLookedAt.group && tagsLookedAt.gyou >= 1;
            if (anchor == rowTags.kNoAnchor && here)
                anchor = static_cast<std::size_t>(tagsLookedAt.gyou - 1);
            rowTags.follow(group, held, anchor, newAtAnchor);
        };
        // The row the action stood on, on a page, taken for another one for one (its only filled
        // field retyped, or the page's only row deleted, its one empty row taking its place): the
        // program holds that row as the same row, or as the row that took its place, so the
        // summary row that followed the page through it still does.
        const int actedPage = tagsLookedAt.group;
        const std::vector<RowId> actedBefore = actedPage >= 2 ? rowTags.of(actedPage) : std::vector<RowId>();
        for (int group = 2; group <= groups; ++group)
            follow(group, rowTags.kNoAnchor);
        if (kind == Kind::Totals && actedPage >= 2 && actedPage <= groups && acted.find("集計分類移動") == std::string::npos &&
            acted.find("項目移動") == std::string::npos) {
            const std::vector<RowId> actedNow = rowTags.of(actedPage);
            const auto at = static_cast<std::size_t>(tagsLookedAt.gyou - 1);
            std::size_t unlike = 0;
            for (std::size_t i = 0; i < actedNow.size() && actedNow.size() == actedBefore.size(); ++i)
                unlike += actedNow[i] != actedBefore[i];
            if (tagsLookedAt.gyou >= 1 && at < actedNow.size() && actedNow.size() == actedBefore.size() && unlike == 1 &&
                actedNow[at] != actedBefore[at])
                for (auto& [summaryTag, pageRows] : heldPairs)
                    if (pageRows.count(actedBefore[at]))
                        pageRows.insert(actedNow[at]);
        }
        if (kind != Kind::Totals) {
            follow(1, rowTags.kNoAnchor);
        } else {
            expectTitlesFromPages();
            const PagesLook look = lookAtPages();
            const std::vector<RowId> before = rowTags.of(1);
            // Where the pages give a row, it goes before the row of the later page: of two rows
            // alike there, the first is the new one (the later one's figures may have changed in
            // the same action: a page's typing stored by the command that made the new page).
            // (The row goes before the row of the first later page of the mark, in page order,
            // that a row follows.)
            std::size_t anchor = rowTags.kNoAnchor;
            const std::set<int> followedNow = look.followed(heldPairs);
            std::map<int, std::size_t> rowOfPage;
            for (std::size_t i = 1; i < before.size(); ++i)
                if (const int q = look.pageHeld(heldPairs, before[i]))
                    rowOfPage.emplace(q, i);
            for (int p : look.renamed) {
                if (followedNow.count(p))
                    continue;
                for (const auto& [q, i] : rowOfPage)
                    if (q > p && look.sameMark(p, q)) {
                        anchor = i;
                        break;
                    }
                if (anchor != rowTags.kNoAnchor)
                    break;
            }
            follow(1, anchor, anchor != rowTags.kNoAnchor);
            pairRowsThePagesGave(std::set<RowId>(before.begin(), before.end()), look);
            headMarksSeen = look.headMarks;
        }
        tagsLookedAt = {store().CurKoumoku(), store().CurGyou()};
    }
    // Each page's heading mark at the last look, by the tag of its heading row.
    std::map<RowId, std::string> headMarksSeen;
    // The pages as the oracle looks at them: each one's heading mark (blank for a heading that
    // names no row), which page each page row's tag is in, and the pages whose heading took its
    // mark since the last look (a new page, or a heading retyped).
    struct PagesLook {
        std::map<int, std::string> marks;
        std::map<RowId, int> pageOfRow;
        std::map<RowId, std::string> headMarks;
        std::set<int> renamed;
        bool firstLook = false;
        int pageHeld(const std::map<RowId, std::set<RowId>>& pairs, RowId summaryTag) const {
            if (const auto held = pairs.find(summaryTag); held != pairs.end())
                for (RowId id : held->second)
                    if (const auto at = pageOfRow.find(id); at != pageOfRow.end())
                        return at->second;
            return 0;
        }
        std::set<int> followed(const std::map<RowId, std::set<RowId>>& pairs) const {
            std::set<int> out;
            for (const auto& [tag, ids] : pairs)
                if (const int p = pageHeld(pairs, tag))
                    out.insert(p);
            return out;
        }
        bool sameMark(int p, int q) const {
            const auto a = marks.find(p), b = marks.find(q);
            return a != marks.end() && b != marks.end() && !a->second.empty() && a->second == b->second;
        }
    };
    PagesLook lookAtPages() {
        PagesLook look;
        for (int page = 2; page <= groups; ++page) {
            const std::vector<std::string> rows = rowsOf(page);
            const std::vector<RowId> tags = rowTags.of(page);
            if (rows.empty() || tags.empty())
                continue;
            const std::string head = enteredHeading(page, rows.front());
            const std::string mark = namedTotal(head) ? std::string() : pairingMark(head, false);
            look.marks[page] = mark;
            for (RowId id : tags)
                look.pageOfRow[id] = page;
            look.headMarks[tags.front()] = mark;
            const auto was = headMarksSeen.find(tags.front());
            if (was == headMarksSeen.end() || was->second != mark)
                look.renamed.insert(page);
        }
        look.firstLook = headMarksSeen.empty();
        if (look.firstLook)
            look.renamed.clear();
        return look;
    }
    // A page whose heading took its mark since the last look, that no summary row follows, while
    // a later page of that mark has one, gets a row of its own before that row: the rows new
    // since the last look (not in `before`) that stand so are paired with those pages, in page
    // order.
    void pairRowsThePagesGave(const std::set<RowId>& before, const PagesLook& look) {
        if (look.firstLook)
            return;
        std::set<int> followed = look.followed(heldPairs);
        const std::vector<RowId> tags = rowTags.of(1);
        const std::vector<std::string> summary = rowsOf(1);
        std::map<int, std::string> heads;
        for (const auto& [page, head] : headingsNow())
            heads[page] = head;
        // The row the pages give holds the page's title: 品名, 規格 and the master key.
        auto titledAs = [&](const std::string& row, int page) {
            for (int f : {G::Hinmei, G::Kikaku, G::BunNo, G::BunGyouNo})
                if (G::raw(row, f) != G::raw(heads[page], f))
                    return false;
            return true;
        };
        for (std::size_t i = 1; i < tags.size() && i < summary.size();) {
            if (before.count(tags[i])) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < tags.size() && !before.count(tags[j]))
                ++j;
            const int q = j < tags.size() ? look.pageHeld(heldPairs, tags[j]) : 0;
            for (int p : look.renamed)
                if (q != 0 && i < j && p < q && !followed.count(p) && look.sameMark(p, q) &&
                    text::toUtf8(trimmed(G::raw(summary[i], G::Tanni))) == "式" && titledAs(summary[i], p)) {
                    const std::vector<RowId> ids = rowTags.of(p);
                    heldPairs[tags[i]] = std::set<RowId>(ids.begin(), ids.end());
                    followed.insert(p);
                    ++i;
                }
            i = j;
        }
    }
    // A summary row paired with a page shows the page's title (品名, 規格 and the master key of
    // its heading) whatever the page's heading became: the row as last seen is taken as holding
    // that title, so that the tags follow it through the change, and a row the pages give before
    // it (a new page named like it) is the new one.
    void expectTitlesFromPages() {
        std::map<RowId, int> pageOfRow;
        std::map<int, std::string> heads;
        // (A heading being typed is the page's title as the editing window holds it.)
        for (const auto& [page, head] : headingsNow()) {
            heads[page] = head;
            for (RowId id : rowTags.of(page))
                pageOfRow[id] = page;
        }
        const std::vector<RowId> summaryTags = rowTags.of(1);
        for (std::size_t i = 1; i < summaryTags.size(); ++i) {
            const auto held = heldPairs.find(summaryTags[i]);
            const kiv::test::OracleRowTags::Row* was = rowTags.seen(1, i);
            if (held == heldPairs.end() || !was)
                continue;
            for (RowId id : held->second)
                if (const auto at = pageOfRow.find(id); at != pageOfRow.end()) {
                    const std::string& head = heads[at->second];
                    if (namedTotal(head))
                        break;
                    std::string row = std::string(8, ' ') + was->all;
                    for (int f : {G::Hinmei, G::Kikaku, G::BunNo, G::BunGyouNo})
                        G::putText(row, f, G::raw(head, f));
                    rowTags.restate(1, i, tagRow(row));
                    break;
                }
        }
    }
    std::vector<RowId> idsOf(int group) {
        followRows();
        return rowTags.of(group);
    }
    // 項目挿入 or 項目削除 of page `k` as the oracle accounts for it: the pages after it move up or
    // down by one, and a deleted page takes with it the summary row the oracle paired with it
    // (`pairedBefore`: the page of each summary row before the command).
    void followPageCommand(int k, bool insert, const std::vector<int>& pairedBefore) {
        if (insert) {
            rowTags.insertGroup(k);
            return;
        }
        rowTags.eraseGroup(k);
        if (const auto it = std::find(pairedBefore.begin(), pairedBefore.end(), k); it != pairedBefore.end())
            rowTags.eraseRow(1, static_cast<std::size_t>(it - pairedBefore.begin()));
    }
    // The page each summary row follows now (0: none); `keep`: the pairs are held from here on.
    std::vector<int> heldPairsNow(bool keep, bool reading = false) {
        const std::vector<std::string> summary = rowsOf(1);
        const std::vector<RowId> summaryIds = idsOf(1);
        std::map<RowId, int> pageOfRow;
        std::vector<std::pair<int, std::string>> headings;
        for (int page = 2; page <= groups; ++page) {
            const std::vector<std::string> rows = rowsOf(page);
            if (rows.empty())
                continue;
            for (RowId id : idsOf(page))
                pageOfRow[id] = page;
            headings.emplace_back(page, rows.front());
        }
        std::vector<int> pageOf(summary.size(), 0);
        std::vector<bool> left(summary.size(), true);
        std::set<int> taken;
        for (std::size_t i = 1; i < summary.size() && i < summaryIds.size(); ++i) {
            const auto held = heldPairs.find(summaryIds[i]);
            if (held == heldPairs.end() || namedTotal(summary[i]))
                continue;
            for (RowId id : held->second)
                if (const auto at = pageOfRow.find(id); at != pageOfRow.end()) {
                    if (taken.insert(at->second).second) {
                        pageOf[i] = at->second;
                        left[i] = false;
                    }
                    break;
                }
        }
        // A file just read that says nothing of its pairs (the run's first file, made as the
        // conversion makes one) pairs by the whole reading rule; from then on a row that follows no
        // page never takes one up.
        if (reading) {
            std::vector<std::pair<int, std::string>> free;
            for (const auto& h : headings)
                if (!taken.count(h.first))
                    free.push_back(h);
            const std::vector<int> rest = readingPairs(free, summary, left, oracleSums(), true);
            for (std::size_t i = 0; i < summary.size(); ++i)
                if (left[i])
                    pageOf[i] = rest[i];
        }
        if (keep)
            holdPairs(pageOf);
        return pageOf;
    }
    // What the pages give the summary page by themselves: a paired row shows its page's title (a
    // retyped heading is retyped in its row), and a page that no row follows, named as a later
    // page that a row follows, gets a row of its own before that row (the file could not tell the
    // two apart). `was`, `now`: the summary page's 品名 before and after an action that changed
    // none of its rows by hand; what the pages explain is taken as it is now. True when rows were
    // added.
    bool takeWhatPagesGive(std::vector<std::string>& was, const std::vector<std::string>& now) {
        if (now.size() < was.size() || now == was)
            return false;
        const std::vector<int> pageOf = heldPairsNow(false);
        auto titled = [&](std::size_t i) {
            if (i >= pageOf.size() || pageOf[i] == 0)
                return false;
            // A heading still being typed when the action began was entered by it first (a
            // command enters the cell it acts from), even when the action then took the row away.
            if (typedHeading && typedHeading->first == pageOf[i] && typedHeading->second == now[i])
                return true;
            const std::vector<std::string> head = namesOf(pageOf[i]);
            return !head.empty() && head.front() == now[i];
        };
        // `was` in `now` in order, every other row of `now` one the pages titled (a row a page got,
        // or a row retitled): ok[i][j] when now[i..] can stand for was[j..].
        const std::size_t n = now.size(), m = was.size();
        std::vector<std::vector<char>> ok(n + 1, std::vector<char>(m + 1, 0));
        ok[n][m] = 1;
        for (std::size_t i = n; i-- > 0;)
            for (std::size_t j = m + 1; j-- > 0;) {
                const bool t = titled(i);
                ok[i][j] = (j < m && (now[i] == was[j] || t) && ok[i + 1][j + 1]) || (t && ok[i + 1][j]);
            }
        if (!ok[0][0])
            return false;
        const bool added = now.size() > was.size();
        was = now;
        return added;
    }

    GridViewBase* newWindow() {
        hb().focus(*g);
        hb().sendCommand(cmd::WindowNew);
        hb().processPending();
        GridViewBase* w = activeGrid();
        EXPECT_NE(w, g) << "no new window";
        if (w == g || !w)
            return nullptr;
        sizeGrid(*w, kVisible);
        return w;
    }

    void openDocument(Kind k, int seed) {
        kind = k;
        groups = 3;
        const std::string name = std::string(kindName(k)) + std::to_string(seed);
        std::vector<std::string> rows = k == Kind::Totals ? totalsRows() : plainRows();
        if (k == Kind::Estimate)
            writeFigureFixture(seed, rows);
        if (k == Kind::Master)
            prepareMasterPricing(seed, rows);
        if (k == Kind::Estimate && startState != Start::Good) {
            // Every row names labour line 8 and holds its composite: its unit price + 0.3 x a
            // labour price that the emptied list does not give.
            for (std::string& row : rows)
                if (const int k = G::toInt(row, G::GyouNo); k >= 1) {
                    G::putNumber(row, G::Roumu1No, "8");
                    G::putNumber(row, G::Bukake1, "0.3");
                    const int composite = G::toInt(row, G::Tanka1) + 7200;
                    G::putNumber(row, G::FukugouTanka1, std::to_string(composite));
                    G::putNumber(row, G::Kingaku1, std::to_string(composite * k));
                }
            const fs::path file = exeDir / (labourStart() ? "労務単価.rab" : "電気設定.ett");
            ASSERT_TRUE(files::writeFileAtomically(exeDir / "労務単価.rab", pricedLabourBytes()));
            ASSERT_TRUE(files::writeFileAtomically(
                file, startState == Start::UnpricedLabour
                          ? files::readFile(fs::path(KIV_STARTER_SET) / "労務単価.rab").value_or("")
                          : ""));
            hb().expectMessageBox(IDOK, startState == Start::UnusableLabour   ? "労務単価が登録されていません"
                                        : startState == Start::UnpricedLabour ? "労務単価1が入力されていない職種を使う行があります"
                                                                              : "計算行の演算分類が設定されていません");
        }
        // The table 歩掛け選択 offers for 電気設備盤歩掛: line 1, 分電盤 at 2.5.
        if (k != Kind::Totals)
            ASSERT_TRUE(files::writeFileAtomically(exeDir / "分電盤.dat", BukakeRecord::format("1", text::sj("分電盤"), "", "2.5")));
        path = writeFixture(name + (k == Kind::Estimate ? ".KIV" : k == Kind::Master ? ".MST" : ".TTL"), rows);
        openWindows();
        if (k == Kind::Estimate)
            makeScratch();
        startFigures.clear();
        if (startState != Start::Good)
            for (int group = 1; group <= groups; ++group)
                for (const auto& [id, row] : rowsWithIds(group))
                    startFigures[id] = row;
    }
    // The file the run opens, written by the tests' own writer of its layout; an estimate's
    // cover texts each unlike the others, so that one saved in another's place shows.
    fs::path writeFixture(const std::string& name, const std::vector<std::string>& rows) {
        std::vector<std::string> covers;
        for (int e = 1; e <= saved::kCoverCount; ++e)
            covers.push_back("cover" + std::to_string(e));
        const fs::path file = data / name;
        EXPECT_TRUE(files::writeFileAtomically(file, kind == Kind::Estimate ? saved::estimateBytes(covers, rows)
                                                                            : saved::countedRowsBytes(rows)));
        return file;
    }
    // The document at `path` opened in its windows; the model starts from its rows.
    void openWindows() {
        const Kind k = kind;
        grids.clear();
        places.clear();
        g = openGrid(path, kVisible);
        ASSERT_NE(g, nullptr);
        grids.push_back(g);
        const int windows = k == Kind::Estimate ? 3 : k == Kind::Totals ? 2 : 1;
        while (static_cast<int>(grids.size()) < windows) {
            GridViewBase* w = newWindow();
            ASSERT_NE(w, nullptr);
            grids.push_back(w);
            g = w;
        }
        ASSERT_EQ(g->m_VisibleGyou, kVisible);
        for (GridViewBase* w : grids)
            places[w] = {1, 1};
        model.clear();
        for (int group = 1; group <= groups; ++group)
            model[group] = namesOf(group);
        sinceLeft.clear();
        if (k == Kind::Totals) {
            heldPairs.clear();
            rowTags.clear();
            headMarksSeen.clear();
            headsEntered.clear();
            tagsLookedAt = {};
            heldPairsNow(true, true);
        }
    }

    // A group's rows as the store holds them, each with its identity.
    std::vector<std::pair<GyouStore::RowId, std::string>> rowsWithIds(int group) {
        GyouStore& d = store();
        std::vector<std::pair<GyouStore::RowId, std::string>> out;
        if (group == d.CurKoumoku()) {
            for (int k = 1; k <= d.GyouCount(); ++k)
                out.emplace_back(d.WorkRowId(k), padded(d.WorkGyouAt(k)));
        } else {
            for (int slot : d.KoumokuSlots(group))
                out.emplace_back(d.PoolRowId(slot), padded(d.PoolGyou(slot)));
        }
        return out;
    }

    // The oracle of a start that cannot serve, a rule of its own: no action types into a
    // quantity's result, a composite or an amount (the actions type 品名, 拾出数量 and the unit
    // prices), so with settings that name no computed row none of those figures of a row present
    // at the start ever changes; with a labour list that prices no line, the composite of a row
    // that names a labour line never does.
    void checkKeptFigures() {
        if (startState == Start::Good)
            return;
        const std::vector<int> fields = startState == Start::UnusableSettings
                                            ? std::vector<int>{G::SekisanSuu1, G::SekisanSuu2, G::FukugouTanka1,
                                                               G::FukugouTanka2, G::Kingaku1, G::Kingaku2}
                                            : std::vector<int>{G::FukugouTanka1, G::FukugouTanka2};
        for (int group = 1; group <= groups; ++group)
            for (const auto& [id, row] : rowsWithIds(group)) {
                const auto was = startFigures.find(id);
                if (was == startFigures.end())
                    continue;
                if (labourStart() && G::toInt(was->second, G::Roumu1No) < 1)
                    continue;
                for (int f : fields)
                    if (tell("kept figure " + std::to_string(f),
                             trimmed(G::raw(row, f)) == trimmed(G::raw(was->second, f)))) {
                        ADD_FAILURE() << "field " << f << " of row [" << text::toUtf8(trimmed(G::raw(row, G::Hinmei)))
                                      << "] of group " << group << " holds [" << trimmed(G::raw(row, f))
                                      << "], no action typed it and it held [" << trimmed(G::raw(was->second, f))
                                      << "] at the start, with a reference file that cannot serve";
                        return;
                    }
            }
    }

    // With a start that cannot serve, midway (after 100 actions, then about once in 300) the good
    // file is chosen: 設定ﾌｧｲﾙ選択 → 参照 → a copy of the starter's settings, or 労務単価ﾌｧｲﾙ選択
    // → 参照 → the priced list → OK. From then on the estimate is held to
    // the oracle of good files throughout: every item at once (each row what a recalculation of
    // the same typed rows with the good file gives), and the current item after every action as
    // with a good start. The estimate counts as changed.
    // The labour list of the good files: line 8 電工 at 24,000, which gives the start's rows
    // their composites (unit price + 0.3 × 24,000 = unit price + 7,200).
    static std::string pricedLabourBytes() {
        std::vector<RoumuRecord> lines(8);
        lines[7] = RoumuRecord::build("8", text::sj("電工"), "24000", "24000").value_or(RoumuRecord());
        return roumuFileBytes(RoumuList(lines));
    }
    bool chooseGoodFileMidway() {
        if (kind != Kind::Estimate || startState == Start::Good || step < 100 || pick(300) != 0)
            return false;
        switchTo(g);   // shown and active, as the user chooses a menu command
        const bool labour = labourStart();
        const fs::path good = data / (labour ? "good.rab" : "good.ett");
        // A labour list that prices line 8 (電工): the figure model computes with it from here on.
        kiv::test::FigureLabour goodLabour;
        goodLabour.lines.resize(8);
        goodLabour.lines[7] = {"電工", "24000", "24000"};
        EXPECT_TRUE(files::writeFileAtomically(good, labour ? goodLabour.bytes()
                                                            : files::readFile(fs::path(KIV_STARTER_SET) / "電気設定.ett").value_or("")));
        note(labour ? "労務単価ﾌｧｲﾙ選択(good)" : "設定ﾌｧｲﾙ選択(good)");
        const std::size_t pending = hb().pendingAnswers();
        hb().expectDialog(
            [&](headless::DialogDriver& d) {
                hb().expectFile(good);
                d.click(ReferenceFileDialog::kBrowse);
                d.click(IDOK);
            },
            labour ? CRoumufileDialog::kDialogId : CSetteiDialog::kDialogId);
        command(*g, labour ? ID_ROUMU_FILE : ID_SETTEI_FILE);
        EXPECT_EQ(hb().pendingAnswers(), pending) << "the chooser did not run";
        startState = Start::Good;
        startFigures.clear();
        if (labour && figureModel) {
            figureLabour = goodLabour;
            figureModel.emplace(figureSettings, goodLabour);
        }
        auto* doc = dynamic_cast<CKivDoc*>(&store());
        EXPECT_TRUE(doc && doc->isModified()) << "the estimate computed with the good file is not a change to save";
        for (int group = 1; group <= groups; ++group)
            checkRecalc(group);
        return true;
    }

    ChildFrame* frameOf(GridViewBase* v) {
        for (ChildFrame* f : main().mdiChildren())
            for (View* w : f->views())
                if (w == v)
                    return f;
        return nullptr;
    }
    GyouStore& store() { return *g->Store(); }

    // The rows of a group as the store holds them (the editing window's work rows for its group).
    std::vector<std::string> rowsOf(int group) {
        GyouStore& d = store();
        std::vector<std::string> out;
        if (group == d.CurKoumoku()) {
            for (int k = 1; k <= d.GyouCount(); ++k)
                out.push_back(padded(d.WorkGyouAt(k)));
        } else {
            for (int slot : d.KoumokuSlots(group))
                out.push_back(padded(d.PoolGyou(slot)));
        }
        return out;
    }
    // The 品名 of a group's rows as the document holds them; the cursor row as the editing window
    // holds it (typed into but perhaps not stored yet).
    std::vector<std::string> namesOf(int group) {
        GyouStore& d = store();
        std::vector<std::string> rows = rowsOf(group);
        if (group == d.CurKoumoku() && d.Editor() == g && d.CurGyou() <= static_cast<int>(rows.size()))
            rows[static_cast<std::size_t>(d.CurGyou() - 1)] = padded(g->m_EditGyou);
        std::vector<std::string> out;
        for (const std::string& row : rows)
            out.push_back(trimmed(G::raw(row, G::Hinmei)));
        return out;
    }

    // --- The checks after every action
    void checkPosition() {
        GyouStore& d = store();
        ASSERT_EQ(d.Editor(), g) << "the acting window edits";
        ASSERT_EQ(d.CurGyou(), d.TopGyou() + d.ScreenGyou())
            << "cursor row, rows scrolled away, screen row (" << d.GyouCount() << " rows)";
        ASSERT_GE(d.ScreenGyou(), 1);
        ASSERT_LE(d.ScreenGyou(), g->m_VisibleGyou);
        ASSERT_GE(d.CurGyou(), 1);
        ASSERT_LE(d.CurGyou(), d.GyouCount() + 1);
        ASSERT_EQ(g->m_FieldPos.Line,
                  ::CalcFieldPos(*g->Desc().Table, g->m_CurField[0], d.ScreenGyou(), g->m_HScrollPairs).Pos.Line)
            << "the caret's line is the cursor row's";
    }
    // Each visible line shows its row: 品名 (the cursor row as typed), or with `amounts` the
    // amounts and unit price, which leaving the cell recomputes, as stored.
    void checkScreen(bool amounts) {
        GyouStore& d = store();
        std::vector<int> fields;
        if (!amounts)
            fields.push_back(G::Hinmei);
        else
            for (int f : {G::Kingaku1, G::Kingaku2, G::Tanka1})
                if (IsFieldShown(*g->Desc().Table, f, g->m_HScrollPairs))
                    fields.push_back(f);
        for (int s = 1; s <= g->m_VisibleGyou; ++s) {
            const int gyou = d.TopGyou() + s;
            const std::string row = gyou <= d.GyouCount() ? padded(d.WorkGyouAt(gyou)) : std::string();
            for (int f : fields) {
                const std::string& from = gyou == d.CurGyou() && (f == G::Hinmei || f == G::Tanka1) ? padded(g->m_EditGyou) : row;
                const std::string want = from.empty() ? "" : readable(G::raw(from, f));
                ASSERT_EQ(readable(shown(*g, f, s)), want)
                    << "field " << f << " on screen row " << s << " (row " << gyou << " of " << d.GyouCount()
                    << ", cursor row " << d.CurGyou() << ", 品名 ["
                    << text::toUtf8(trimmed(G::raw(from.empty() ? G::blankRow() : from, G::Hinmei))) << "])";
            }
        }
    }
    // Every row of the cursor's group carries its key: a row without it would leave the group
    // when the group is stored.
    void checkKeys() {
        GyouStore& d = store();
        for (int k = 1; k <= d.GyouCount(); ++k) {
            const std::string row = padded(d.WorkGyouAt(k));
            ASSERT_EQ(G::koumokuOf(row), d.CurKoumoku()) << "row " << k << " of " << d.GyouCount();
            ASSERT_EQ(G::toInt(row, G::GyouNo), k) << "row " << k << " of " << d.GyouCount();
        }
    }

    // What an action changes of the acting window's group.
    enum class Change {
        None,        // nothing
        Edit,        // the cursor row, or the row after the last becoming a row
        Append,      // nothing, or rows added after the last (Enter past the last field)
        Insert,      // one blank row at the cursor row
        InsertTotal, // 合計入力's row under the cursor row
        PasteRows,   // the rows 行複写 took, at the cursor row
        Received,    // rows named receivedNames at receivedAt (転送, a CSV file pasted)
        Delete,      // the cursor row
        Any          // rows the model does not follow one by one (元に戻す, a page switch)
    };
    // The group's rows against the model: unchanged, or changed as the action may change them;
    // the other windows on the group follow the rows inserted or deleted above them.
    void checkModel(int group, Change change, int cursorBefore) {
        const std::vector<std::string> now = namesOf(group);
        std::vector<std::string>& was = model[group];
        // A summary row deleted by hand: its page, when a later page of its name has a row,
        // gets a new one at once (the model does not follow that row by row).
        if (kind == Kind::Totals && group == 1 && change == Change::Delete)
            change = Change::Any;
        if (kind == Kind::Totals && group == 1 &&
            (change == Change::None || change == Change::Edit || change == Change::Append) &&
            takeWhatPagesGive(was, now))
            for (auto& [w, p] : places)
                if (w != g && p.group == 1)
                    p.gyou = 0;
        const int n = static_cast<int>(now.size()), m = static_cast<int>(was.size());
        auto show = [](const std::vector<std::string>& v) {
            std::string s;
            for (const auto& x : v)
                s += "[" + text::toUtf8(x) + "]";
            return s;
        };
        auto fail = [&](const char* what) {
            ADD_FAILURE() << what << " in group " << group << " (cursor row " << cursorBefore << " of " << m
                          << " rows)\n  model: "
                          << show(was) << "\n  store: " << show(now);
        };
        // Where rows went in or out, for the other windows: (first row index, rows in, rows out).
        int at = 0, in = 0, out = 0;
        switch (change) {
        case Change::None:
            if (now != was)
                fail("rows changed by an action that changes none");
            break;
        case Change::Edit: {
            bool ok = n == m || (n == m + 1 && cursorBefore == m + 1);
            for (int k = 0; ok && k < m; ++k)
                ok = k == cursorBefore - 1 || now[static_cast<std::size_t>(k)] == was[static_cast<std::size_t>(k)];
            if (!ok)
                fail("another row than the cursor row changed");
            break;
        }
        case Change::Append:
            if (n < m || !std::equal(was.begin(), was.end(), now.begin()))
                fail("rows changed other than after the last");
            break;
        case Change::Insert: {
            // A blank row at the cursor row; on the row after the last, there (the row after
            // the last may join the group first).
            at = std::min(cursorBefore - 1, m);
            std::vector<std::string> expect = was;
            expect.insert(expect.begin() + at, std::string());
            std::vector<std::string> expect2 = expect;
            expect2.push_back(std::string());
            if (now != expect && !(cursorBefore > m && now == expect2))
                fail("not one blank row inserted at the cursor row");
            in = 1;
            break;
        }
        case Change::PasteRows: {
            at = std::min(cursorBefore - 1, m);
            std::vector<std::string> expect = was;
            expect.insert(expect.begin() + at, copiedRows.begin(), copiedRows.end());
            if (now != expect)
                fail("not the copied rows pasted at the cursor row");
            in = static_cast<int>(copiedRows.size());
            break;
        }
        case Change::Received: {
            at = receivedAt;
            std::vector<std::string> expect = was;
            expect.insert(expect.begin() + std::min(at, m), receivedNames.begin(), receivedNames.end());
            if (now != expect)
                fail("not the rows received at their row");
            in = static_cast<int>(receivedNames.size());
            break;
        }
        case Change::InsertTotal: {
            at = std::min(cursorBefore, m);
            std::vector<std::string> expect = was;
            if (n == m + 1)
                expect.insert(expect.begin() + at, now[static_cast<std::size_t>(at)]);
            if (now != expect || now[static_cast<std::size_t>(at)].empty())
                fail("no total row under the cursor row");
            in = 1;
            break;
        }
        case Change::Delete: {
            std::vector<std::string> expect = was;
            if (cursorBefore >= 1 && cursorBefore <= m) {
                expect.erase(expect.begin() + (cursorBefore - 1));
                at = cursorBefore - 1;
                out = 1;
            }
            // The only row of a group deleted leaves the group its one empty row, which takes
            // the deleted row's place: a window after the last stays after the last.
            if (now != expect && !(m == 1 && n == 1 && now[0].empty()))
                fail("not the cursor row deleted");
            if (out == 1 && m == 1 && n == 1)
                in = 1;
            break;
        }
        case Change::Any:
            for (auto& [w, p] : places)
                if (w != g && p.group == group)
                    p.gyou = 0;
            break;
        }
        // A window on the row after the last while rows were added there: which of them it
        // shows is not the model's to say.
        for (auto& [w, p] : places)
            if (w != g && p.group == group && p.gyou > m && n > m + in)
                p.gyou = 0;
        if (in || out)
            for (auto& [w, p] : places) {
                if (w == g || p.group != group || p.gyou == 0 || p.gyou - 1 < at)
                    continue;
                p.gyou = p.gyou - 1 >= at + out ? p.gyou + in - out : at + 1;
            }
        was = now;
    }

    // A wrong figure lets the run go on to find where the actions land. Each is told once for
    // its kind (and page); a wrong sum (which stays wrong until the next recalculation) is told
    // when an action makes it wrong, once for each kind of action that does.
    std::set<std::string> told;
    std::set<std::string> wrongBefore, wrongNow;   // the sums wrong after the last step, and now
    int tolerated = 0;                             // the failures told so
    bool tell(const std::string& key, bool ok) {
        const bool first = !ok && told.insert(key).second;
        tolerated += first;
        return first;
    }
    bool tellSum(const std::string& key, bool ok) {
        if (ok)
            return false;
        wrongNow.insert(key);
        if (wrongBefore.count(key))
            return false;
        std::string action;
        for (char c : acted)
            if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.')
                action += c;
        return tell(key + " after " + action, false);
    }
    static std::string keyOf(const std::string& row) {
        return trimmed(std::string(G::raw(row, G::BunNo)) + std::string(G::raw(row, G::BunGyouNo)));
    }

    // The rows of every page as the last check found them: what a 小計 amid a page and a summary
    // row that no page matches keep.
    std::map<int, std::vector<std::string>> lastPages;
    // The action paired a page with a summary row and took the pairing back: a row no page
    // matches now may have taken the page's sum in between, and keeps that.
    bool pairingUndone = false;
    // The page each summary row (by identityOf) paired with at the last check.
    std::map<std::string, int> lastPairs;
    // Each page's sum at the last check with the editing window's typing in its row: a row
    // command stores the typing before it acts, so a summary row paired until that command may
    // have taken this sum, even when the command then deletes the row typed into.
    std::map<int, std::array<Decimal, 2>> lastTypedSums;
    // The summary page's rows that follow no page whose prices the step's 単価変換 doubled (it
    // checks them itself).
    std::set<std::string> convertedSummaryRows;
    // A row told apart from every other by all it holds but its key, unit prices and amounts.
    static std::string identityOf(const std::string& row) {
        std::string id = padded(row);
        for (int f : {G::Tanka1, G::Tanka2, G::Kingaku1, G::Kingaku2})
            G::blank(id, f);
        return id.substr(8);
    }
    // The (page, heading row) of every page in page order, a heading typed into but not stored
    // as the editing window holds it.
    std::vector<std::pair<int, std::string>> headingsNow() {
        std::vector<std::pair<int, std::string>> headings;
        for (int page = 2; page <= groups; ++page) {
            const std::vector<std::string> rows = rowsOf(page);
            if (!rows.empty())
                headings.emplace_back(page, enteredHeading(page, rows.front()));
        }
        return headings;
    }
    // Page `page`'s heading (its first row `stored`) as entered, which is its title: the editing
    // window's row as typed, but while its 品名 is still being typed one character at a time (the
    // program holds the titles for the entry, TitlesDue) the heading as it stood before, which no
    // summary row's title, no tree label and no row the pages give has taken past.
    std::string enteredHeading(int page, const std::string& stored) {
        GyouStore& d = store();
        const bool here = page == d.CurKoumoku() && d.CurGyou() == 1 && d.Editor() == g;
        const auto* totals = dynamic_cast<const CTotalDoc*>(&d);
        if (here && totals && totals->TitlesDue()) {
            if (const auto was = headsEntered.find(page); was != headsEntered.end())
                return was->second;
            return stored;
        }
        return headsEntered[page] = here ? padded(g->m_EditGyou) : stored;
    }
    // Each page's heading as last entered (enteredHeading), by page.
    std::map<int, std::string> headsEntered;
    // The (page, 品名) of a heading still being typed in the acting window when the action began.
    std::optional<std::pair<int, std::string>> typedHeading;
    void noteTypedHeading() {
        typedHeading.reset();
        GyouStore& d = store();
        const auto* totals = dynamic_cast<const CTotalDoc*>(&d);
        if (totals && totals->TitlesDue() && d.Editor() == g && d.CurKoumoku() > 1 && d.CurGyou() == 1)
            typedHeading = std::pair{d.CurKoumoku(), trimmed(G::raw(padded(g->m_EditGyou), G::Hinmei))};
    }

    // An item's two amounts: quantity x unit price, whole yen.
    static std::array<Decimal, 2> itemAmounts(const std::string& row) {
        return {whole(G::toDecimal(row, G::SekisanSuu1) * G::toDecimal(row, G::Tanka1)),
                whole(G::toDecimal(row, G::SekisanSuu2) * G::toDecimal(row, G::Tanka2))};
    }

    // Every page's total, every summary row and 計 are the sums they stand for; nothing is
    // written outside the fields. The summary rows pair with the pages by the oracle's own rule:
    // a paired row takes its page's sum as unit price, a row no page matches keeps its unit
    // prices, and 計 counts every paired page once and every other row; a 小計 amid a page keeps
    // its amounts. (`actedPage`, `actedGyou`: where the acting window stood, whose cell a user may
    // have typed into.)
    void checkTotals(int actedPage, int actedGyou) {
        std::map<int, std::vector<std::string>> pages;
        for (int page = 1; page <= groups; ++page)
            pages[page] = rowsOf(page);
        auto lastTotal = [](const std::vector<std::string>& rows) {
            for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i)
                if (namedTotal(rows[static_cast<std::size_t>(i)]))
                    return i;
            return -1;
        };
        auto checkAmounts = [&](const std::string& key, int page, int i, const std::string& row, const Decimal& a1,
                                const Decimal& a2, const char* what) {
            const Decimal h1 = G::toDecimal(row, G::Kingaku1), h2 = G::toDecimal(row, G::Kingaku2);
            if (tellSum(key + " of page " + std::to_string(page), h1 == a1 && h2 == a2))
                ADD_FAILURE() << what << ": page " << page << " row " << i + 1 << " ["
                              << text::toUtf8(trimmed(G::raw(row, G::Hinmei))) << "] holds " << h1.toString() << " / "
                              << h2.toString() << ", not " << a1.toString() << " / " << a2.toString();
        };
        // The row of the last check that a row is, when both are the only ones of what they hold.
        std::map<std::string, std::vector<const std::string*>> before, now;
        for (const auto& [page, rows] : lastPages)
            for (const std::string& row : rows)
                before[identityOf(row)].push_back(&row);
        for (const auto& [page, rows] : pages)
            for (const std::string& row : rows)
                now[identityOf(row)].push_back(&row);
        auto previous = [&](const std::string& row) -> const std::string* {
            const std::string id = identityOf(row);
            const auto b = before.find(id);
            return b != before.end() && b->second.size() == 1 && now[id].size() == 1 ? b->second.front() : nullptr;
        };
        auto checkKept = [&](int page, int i, const std::string& row) {
            if (const std::string* was = previous(row); was && namedTotal(*was))
                checkAmounts("total amid the page", page, i, row, G::toDecimal(*was, G::Kingaku1),
                             G::toDecimal(*was, G::Kingaku2), "a 小計 amid a page keeps its amounts");
        };
        std::vector<std::pair<int, std::string>> headings;   // in page order
        std::map<int, std::array<Decimal, 2>> sums;
        for (auto& [page, rows] : pages) {
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (tell("outside", rows[i].substr(kOutsideFirst, kOutsideLength) == std::string(kOutsideLength, ' ')))
                    ADD_FAILURE() << "bytes 310-314 of page " << page << " row " << i + 1 << " hold ["
                                  << rows[i].substr(kOutsideFirst, kOutsideLength) << "]";
            if (page == 1 || rows.empty())
                continue;
            const int kei = lastTotal(rows);
            std::array<Decimal, 2> sum{};
            for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
                const std::string& row = rows[static_cast<std::size_t>(i)];
                if (namedTotal(row)) {
                    if (i != kei)
                        checkKept(page, i, row);
                    continue;
                }
                const auto [a1, a2] = itemAmounts(row);
                checkAmounts("item", page, i, row, a1, a2, "an item is quantity x unit price");
                sum[0] += a1;
                sum[1] += a2;
            }
            if (kei >= 0)
                checkAmounts("total", page, kei, rows[static_cast<std::size_t>(kei)], sum[0], sum[1],
                             "the page's total row is the sum of its items");
            headings.emplace_back(page, rows.front());
            sums[page] = sum;
        }
        const std::vector<std::string>& summary = pages[1];
        // The rows of the summary page a window stands on: a unit price typed there is the user's.
        std::set<int> typedAt;
        if (actedPage == 1)   // (a row command there may have moved that row by one)
            typedAt.insert({actedGyou - 1, actedGyou, actedGyou + 1});
        for (const auto& [w, p] : places)
            if (p.group == 1)
                typedAt.insert(p.gyou);
        if (store().CurKoumoku() == 1)
            typedAt.insert(store().CurGyou());
        typedAt.insert(pricesPastedOnSummary.begin(), pricesPastedOnSummary.end());
        pricesPastedOnSummary.clear();
        const std::vector<int> pageOf = heldPairsNow(true);
        const int kei = lastTotal(summary);
        std::array<Decimal, 2> due{};   // 計: every paired page once, every other row as it holds
        for (int i = 0; i < static_cast<int>(summary.size()); ++i) {
            const std::string& row = summary[static_cast<std::size_t>(i)];
            if (namedTotal(row)) {
                if (i != kei)
                    checkKept(1, i, row);
                continue;
            }
            const std::string name = text::toUtf8(trimmed(G::raw(row, G::Hinmei)));
            const Decimal t1 = G::toDecimal(row, G::Tanka1), t2 = G::toDecimal(row, G::Tanka2);
            const int page = pageOf[static_cast<std::size_t>(i)];
            std::array<Decimal, 2> price = {t1, t2};
            if (page != 0) {
                price = sums[page];
                const std::string head = enteredHeading(page, pages[page].front());
                if (!namedTotal(head) &&
                    tellSum("summary title of page " + std::to_string(page),
                            trimmed(G::raw(row, G::Hinmei)) == trimmed(G::raw(head, G::Hinmei)) && keyOf(row) == keyOf(head)))
                    ADD_FAILURE() << "summary row " << i + 1 << " [" << name << "] follows page " << page << " headed ["
                                  << text::toUtf8(trimmed(G::raw(head, G::Hinmei))) << "] (key " << keyOf(head)
                                  << "), not its title";
                if (tellSum("summary price of page " + std::to_string(page), t1 == price[0] && t2 == price[1]))
                    ADD_FAILURE() << "summary row " << i + 1 << " [" << name << "] takes " << t1.toString() << " / "
                                  << t2.toString() << " as unit prices, not the 小計 of page " << page << " "
                                  << price[0].toString() << " / " << price[1].toString();
            } else if (const std::string* was = previous(row);
                       was && !typedAt.count(i + 1) && !pairingUndone && !convertedSummaryRows.count(identityOf(row))) {
                // (A row paired until the action's last command, a row command storing the
                // typing first, took its page's sum then.)
                const Decimal w1 = G::toDecimal(*was, G::Tanka1), w2 = G::toDecimal(*was, G::Tanka2);
                const auto lastPage = lastPairs.find(identityOf(row));
                auto took = [&](std::map<int, std::array<Decimal, 2>>& from) {
                    const auto s = from.find(lastPage->second);
                    return s != from.end() && t1 == s->second[0] && t2 == s->second[1];
                };
                const bool tookItsPage = lastPage != lastPairs.end() && (took(sums) || took(lastTypedSums));
                if (tellSum("unpaired summary row", (t1 == w1 && t2 == w2) || tookItsPage))
                    ADD_FAILURE() << "summary row " << i + 1 << " [" << name << "], which no page matches, holds "
                                  << t1.toString() << " / " << t2.toString() << " as unit prices, not the "
                                  << w1.toString() << " / " << w2.toString() << " it held";
            }
            const Decimal a1 = whole(G::toDecimal(row, G::SekisanSuu1) * price[0]);
            const Decimal a2 = whole(G::toDecimal(row, G::SekisanSuu2) * price[1]);
            checkAmounts(page ? "summary row" : "unpaired summary row", page ? page : 1, i, row, a1, a2,
                         page ? "a summary row is quantity x its page's sum" : "a summary row no page matches is quantity x unit price");
            due[0] += a1;
            due[1] += a2;
        }
        if (kei >= 0)
            checkAmounts("計", 1, kei, summary[static_cast<std::size_t>(kei)], due[0], due[1],
                         "計 counts every paired page once and every other summary row");
        lastPairs.clear();
        for (std::size_t i = 0; i < summary.size(); ++i)
            if (pageOf[i] != 0)
                lastPairs[identityOf(summary[i])] = pageOf[i];
        lastTypedSums = sums;
        convertedSummaryRows.clear();
        GyouStore& d = store();
        const int cur = d.CurKoumoku();
        if (cur != 1 && d.Editor() == g && d.CurGyou() <= static_cast<int>(pages[cur].size())) {
            std::vector<std::string> rows = pages[cur];
            rows[static_cast<std::size_t>(d.CurGyou() - 1)] = padded(g->m_EditGyou);
            std::array<Decimal, 2> sum{};
            for (const std::string& row : rows)
                if (!namedTotal(row)) {
                    const auto [a1, a2] = itemAmounts(row);
                    sum[0] += a1;
                    sum[1] += a2;
                }
            lastTypedSums[cur] = sum;
        }
        lastPages = std::move(pages);
        pairingUndone = false;
    }

    // The estimate's item shown against a full recalculation of its rows: the recalculation with
    // its record of settled rows off, on a document of its own with the same settings and labour.
    void makeScratch() {
        CKivDoc* doc = g_pKivDoc;
        CKivView* view = g_pKivView;
        scratchDoc = std::make_unique<CKivDoc>();
        scratchView = std::make_unique<CKivView>();
        scratchView->SetDocument(scratchDoc.get());
        ASSERT_TRUE(scratchView->create(nullptr, Rect::fromSize(0, 0, 1400, 14 * kLineHeight)));
        g_pKivDoc = doc;
        g_pKivView = view;
    }
    void dropScratch() {
        CKivDoc* doc = g_pKivDoc;
        CKivView* view = g_pKivView;
        const bool scratchCurrent = doc == scratchDoc.get();
        scratchView.reset();
        scratchDoc.reset();
        if (!scratchCurrent)
            g_pKivDoc = doc;
        g_pKivView = view;
    }
    // Whether a heading row of item `item` holds a total or finds a heading row of its kind and
    // symbol in a later item.
    bool headingTakesALaterItem(int item) {
        const SetteiValues& v = dynamic_cast<CKivDoc&>(store()).m_SetteiValues;
        auto heading = [&](const std::string& r) {
            const int bun = G::toInt(r, G::BunNo);
            for (EnzanCode k : {EnzanCode::Daikoumoku, EnzanCode::Tyuukoumoku, EnzanCode::Syoukoumoku, EnzanCode::Saimoku})
                if (v.matches(k, bun))
                    return true;
            return false;
        };
        for (const std::string& r : rowsOf(item)) {
            if (!heading(r))
                continue;
            if (!G::isBlank(r, G::Tanka1) || !G::isBlank(r, G::Tanka2))
                return true;
            for (int later = item + 1; later <= groups; ++later)
                for (const std::string& l : rowsOf(later))
                    if (heading(l) && G::toInt(l, G::BunNo) == G::toInt(r, G::BunNo) && G::raw(l, G::Kigou) == G::raw(r, G::Kigou))
                        return true;
        }
        return false;
    }
    // Rows 歩掛け選択 sent a rate into, not yet priced with it: found again by the rate and their
    // place in the store or their name (item insertions and deletions renumber the items, and
    // typing may change the name), with the row as stored before the rate came.
    struct RateWaiting {
        GyouStore::RowId id;
        std::string hinmei, rate, before;
    };
    std::vector<RateWaiting> ratesWaiting;
    std::optional<std::array<std::string, 2>> masterComposites(const std::string& row) const {
        auto priced = masterprice::composite(row, masterLabour, masterMode);
        if (priced)
            for (std::string& p : *priced)
                if (p == "over")
                    p.clear();   // too large for the field: left blank
        return priced;
    }
    static bool waitsIn(const RateWaiting& w, GyouStore::RowId id, const std::string& row) {
        return (id == w.id || G::raw(row, G::Hinmei) == w.hinmei) && G::raw(row, G::Bukake1) == w.rate;
    }
    // Item `item`'s rows (`rows`, as stored) with every row still waiting for its rate's pricing
    // put back as it was before the rate came; nothing when no row of the item waits.
    std::optional<std::vector<std::string>> rowsBeforeRates(int item, const std::vector<std::string>& rows) {
        std::optional<std::vector<std::string>> out;
        const auto ids = rowsWithIds(item);
        for (const RateWaiting& w : ratesWaiting)
            for (std::size_t i = 0; i < rows.size() && i < ids.size(); ++i)
                if (waitsIn(w, ids[i].first, rows[i])) {
                    if (!out)
                        out = rows;
                    std::string row = w.before;
                    G::writeKey(row, item, static_cast<int>(i) + 1);
                    (*out)[i] = row;
                    break;
                }
        return out;
    }
    // Item `item` was seen priced as its rows stand: none of its rows waits any more.
    void ratesPriced(int item, const std::vector<std::string>& rows) {
        const auto ids = rowsWithIds(item);
        std::erase_if(ratesWaiting, [&](const RateWaiting& w) {
            for (std::size_t i = 0; i < rows.size() && i < ids.size(); ++i)
                if (waitsIn(w, ids[i].first, rows[i]))
                    return true;
            return false;
        });
    }

    // Item `item` recalculated by the program's own recalculation, on a document of its own,
    // from `rows` (the later items as they stand).
    std::vector<std::string> recalculated(const CKivDoc& live, int item, const std::vector<std::string>& rows) {
        CKivDoc* doc = g_pKivDoc;
        CKivView* view = g_pKivView;
        CKivDoc& s = *scratchDoc;
        s.m_SetteiValues = live.m_SetteiValues;
        s.m_Roumu = live.m_Roumu;
        s.ClearGyou();
        // The later items too, where the heading rows find their totals.
        std::size_t slots = 0;
        for (std::size_t i = 0; i < rows.size(); ++i)
            s.SetPoolGyou(slots++, rows[i]);
        for (int later = item + 1; later <= groups; ++later)
            for (const std::string& r : rowsOf(later))
                s.SetPoolGyou(slots++, r);
        s.SetPoolGyouCount(static_cast<int>(slots));
        s.RebuildGyouIndex();
        s.m_CurKoumoku[0] = item;
        s.LoadKoumokuGyou();
        s.m_CurGyou[0] = 1;
        s.m_TopGyou[0] = 0;
        s.m_ScreenGyou[0] = 1;
        scratchView->m_CurField[0] = G::Hinmei;
        scratchView->LoadGyou();
        {
            // Twice, as a whole pass does: a row may take what a later row gives.
            const recalc::ScopedSkipRecord off(false);
            KivRecalc(*scratchView).RecalcKoumoku();
            KivRecalc(*scratchView).RecalcKoumoku();
        }
        g_pKivDoc = doc;
        g_pKivView = view;
        std::vector<std::string> out;
        for (int k = 1; k <= s.GyouCount(); ++k)
            out.push_back(padded(s.WorkGyouAt(k)));
        return out;
    }
    // The first computed figure of `have` that `want` does not hold: its row (from 1) and field.
    static std::optional<std::pair<int, int>> firstFigureApart(const std::vector<std::string>& have,
                                                                const std::vector<std::string>& want) {
        for (std::size_t i = 0; i < have.size() && i < want.size(); ++i)
            for (int f : {G::SekisanSuu1, G::SekisanSuu2, G::FukugouTanka1, G::FukugouTanka2, G::Kingaku1, G::Kingaku2})
                if (trimmed(G::raw(have[i], f)) != trimmed(G::raw(want[i], f)))
                    return std::pair{static_cast<int>(i) + 1, f};
        return std::nullopt;
    }
    // The current item, or item `onlyItem`.
    void checkRecalc(int onlyItem = 0) {
        auto* live = dynamic_cast<CKivDoc*>(&store());
        if (!live || !scratchDoc)
            return;
        const int item = onlyItem > 0 ? onlyItem : live->CurKoumoku();
        const std::vector<std::string> rows = rowsOf(item);
        // A heading row takes the totals of later items, which are recalculated after it between
        // saves: its item is what a recalculation gives right after a save.
        ++itemChecks;
        if (!figuresSettled && headingTakesALaterItem(item)) {
            ++itemsTwinLeft;
            return;
        }
        const std::vector<std::string> want = recalculated(*live, item, rows);
        ASSERT_EQ(want.size(), rows.size());
        const auto apart = firstFigureApart(rows, want);
        if (!apart) {
            ratesPriced(item, rows);
            return;
        }
        // A rate sent and not yet priced: the item is what its rows as before the rate give.
        if (const auto before = rowsBeforeRates(item, rows); before && !firstFigureApart(rows, recalculated(*live, item, *before)))
            return;
        const auto [k, f] = *apart;
        const std::string& have = rows[static_cast<std::size_t>(k - 1)];
        if (tellSum("recalculation of item " + std::to_string(item), false))
            ADD_FAILURE() << "field " << f << " of row " << k << " [" << text::toUtf8(trimmed(G::raw(have, G::Hinmei)))
                          << "] of item " << item << " holds [" << trimmed(G::raw(have, f))
                          << "], a recalculation of the item gives ["
                          << trimmed(G::raw(want[static_cast<std::size_t>(k - 1)], f)) << "]";
    }

    // --- The estimate's figures by the model of the test
    // The settings and labour list of an estimate run, written by the test: the codes of the
    // starter master's categories, the digit rounding and the composite's rounding mode drawn by
    // the seed; labour line 8 (電工) priced. In a good start every third row of an item names it,
    // with 雑材 and 運搬費 rates, so that the composites go through the ladder.
    void writeFigureFixture(int seed, std::vector<std::string>& rows) {
        using kiv::test::FigureLabour;
        const kiv::test::FigureSettings settings =
            kiv::test::FigureSettings::numbered(seed % 4, 1, 1 + (seed + 1) % 3);
        figureSettings = settings;
        FigureLabour labour;
        labour.lines.resize(32);
        labour.lines[1] = {"普通作業員", "15000", "14000"};
        labour.lines[7] = {"電工", "24000", "23000"};
        labour.lines[17] = {"配管工", "22000", "21000"};
        labour.lines[31] = {"機械工", "23000", "22000"};
        ASSERT_TRUE(files::writeFileAtomically(exeDir / "電気設定.ett", settings.bytes()));
        ASSERT_TRUE(files::writeFileAtomically(exeDir / "労務単価.rab", labour.bytes()));
        writeStyleMaster();
        figureModel.reset();
        if (startState == Start::UnusableSettings)
            return;
        labour.serves = startState != Start::UnusableLabour;
        // The starter's list: the same trades, no price.
        if (startState == Start::UnpricedLabour)
            for (FigureLabour::Line& line : labour.lines)
                line.price1 = line.price2 = "";
        figureLabour = labour;
        figureModel.emplace(settings, labour);
        if (startState == Start::Good) {
            for (std::string& row : rows)
                if (G::toInt(row, G::GyouNo) % 3 == 0) {
                    G::putNumber(row, G::Roumu1No, "8");
                    G::putNumber(row, G::Bukake1, "0.3");
                    G::putNumber(row, G::ZatuzaiRitu, "0.05");
                    G::putNumber(row, G::UnpanRitu, "0.02");
                }
            writeComputedFigureRows(rows);
            // Rates and remarks that the blanking commands take away, on rows of no computed
            // kind: その他 percentages, a 補給 other than 1.0 and the remarks of the row, a
            // material line and a labour line.
            for (std::string& row : rows) {
                if (!trimmed(G::raw(row, G::BunNo)).empty())
                    continue;
                const int k = G::toInt(row, G::GyouNo);
                if (k % 3 == 0) {
                    G::putNumber(row, G::Sonota1Ritu, "0.05");
                    G::putText(row, G::Bikou2, "b2");
                    G::putText(row, G::Roumu1Bikou, "rb");
                }
                // A unit-price-table number already given, which 単価表NO記入 counts on from.
                if (k % 6 == 0)
                    G::putText(row, G::Bikou1, "No.7");
                if (k % 2 == 1)
                    G::putNumber(row, G::Hokyuu, "1.1");
                if (k % 4 == 1 || k % 4 == 2) {
                    G::putNumber(row, G::Sonota2Ritu, "0.03");
                    G::putText(row, G::Zai1Bikou, "zb");
                }
            }
        }
    }
    // Computed rows of the labour and heading kinds among the rows of a good start: item 1's
    // first two rows 大項目 A and B, standing for items 2 and 3, whose first rows are 大項目 A and
    // B; the row before each item's last a 労務費3 (電工) row summing the labour of the rows above,
    // and the last row of items 2 and 3 a 小計, which the heading rows leave out of their totals.
    // And the lump-sum rows, each kind once, with rows above them carrying the rates they sum (a
    // joint, support or chipping rate, a base row of 付属品１): each item a スリーブ row with its
    // 掛率 below its jointed rows, pricing them by their composites; the other kinds, which the
    // composite style leaves without quantity and amount, 継手 in item 1, 付属品１ and 接合材 in
    // item 2, 支持材, 雑材, 運搬費 and 付属品２ in item 3.
    void writeComputedFigureRows(std::vector<std::string>& rows) {
        using S = kiv::test::EstimateFigureModel;
        auto code = [](S::Slot slot) { return std::to_string(slot + 1); };
        struct LumpSum {
            int item, k;
            S::Slot slot;
            std::vector<std::pair<int, const char*>> fields;
        };
        static const LumpSum kLumpSums[] = {
            {1, 3, S::Slot(-1), {{G::HaturiRitu, "0.1"}}},
            {1, 4, S::Tugite, {}},
            {1, 6, S::Sleeve, {{G::Kakeritu, "0.1"}}},
            {2, 2, S::Fuzoku1Hi, {{G::FuzokuRitu, "0.1"}, {G::TugiteRitu, "0.1"}}},
            {2, 3, S::Slot(-1), {{G::SijiRitu, "0.05"}}},
            {2, 4, S::Fuzoku1, {}},
            {2, 5, S::Setugouzai, {}},
            {2, 7, S::Sleeve, {{G::Kakeritu, "0.2"}}},
            {3, 2, S::Slot(-1), {{G::TugiteRitu, "0.05"}, {G::SetugouRitu, "0.05"}}},
            {3, 4, S::Sijizai, {}},
            {3, 5, S::Zatuzai, {{G::Kakeritu, "1.1"}}},
            {3, 7, S::Unpanhi, {}},
            {3, 8, S::Fuzoku2, {}},
            {3, 9, S::Slot(-1), {{G::HaturiRitu, "0.1"}}},
            {3, 10, S::Sleeve, {{G::Kakeritu, "0.1"}}},
        };
        for (std::string& row : rows) {
            const int item = G::koumokuOf(row), k = G::toInt(row, G::GyouNo);
            for (const LumpSum& l : kLumpSums)
                if (l.item == item && l.k == k) {
                    if (l.slot >= 0)
                        G::putNumber(row, G::BunNo, code(l.slot));
                    for (const auto& [f, v] : l.fields)
                        G::putNumber(row, f, v);
                }
            const char* symbol = item == 1 && k <= 2 ? (k == 1 ? "A" : "B") : item > 1 && k == 1 ? (item == 2 ? "A" : "B") : nullptr;
            if (symbol) {
                G::putNumber(row, G::BunNo, code(S::Daikoumoku));
                G::putText(row, G::Kigou, symbol);
            }
            if (item > 1 && k == 3 + 3 * item)
                G::putNumber(row, G::BunNo, code(S::Syoukei));
            if (k == 2 + 3 * item) {
                G::putNumber(row, G::BunNo, code(S::Roumuhi3));
                G::putNumber(row, G::Tanka1, "24000");
                G::putNumber(row, G::Tanka2, "23000");
            }
        }
    }
    bool anItemWithoutSleeve() {
        const int sleeve = kiv::test::EstimateFigureModel::Sleeve + 1;
        for (int group = 1; group <= groups; ++group) {
            const std::vector<std::string> rows = rowsOf(group);
            if (std::none_of(rows.begin(), rows.end(), [&](const std::string& r) { return G::toInt(r, G::BunNo) == sleeve; }))
                return true;
        }
        return false;
    }
    // Every figure of every item is what the model works out from the item's rows as stored.
    // Right after a save, which recalculates the whole estimate, the heading rows hold the totals
    // of the later items they stand for; between saves the items before the one edited are not
    // recalculated, so a heading row's unit price is taken as it stands.
    bool figuresSettled = false;
    void checkFigures() {
        bool settled = std::exchange(figuresSettled, false);
        if (!figureModel || !dynamic_cast<CKivDoc*>(&store()))
            return;
        std::vector<std::vector<std::string>> items;
        for (int item = 1; item <= groups; ++item)
            items.push_back(rowsOf(item));
        std::vector<std::vector<kiv::test::RowFigures>> wants(items.size());
        if (settled) {
            try {
                wants = figureModel->estimate(items);
            } catch (const kiv::test::UnmodelledRow& e) {
                if (tell("figure model refused the estimate", false))
                    ADD_FAILURE() << "the figure model does not work out " << e.what();
                return;
            }
            // The cover total is item 1's, set by each 表紙計 row of it whose amount is written.
            std::string cover;
            for (std::size_t i = 0; i < items[0].size() && i < wants[0].size(); ++i)
                if (ofSlot(items[0][i], FigureSlot::HyousiKei) && !wants[0][i].kingaku[0].empty())
                    cover = wants[0][i].kingaku[0];
            ++coverChecks;
            const std::string held(text::trimBlanks(dynamic_cast<CKivDoc&>(store()).HyousiData()[17]));
            if (held != cover && tell("cover total", false))
                ADD_FAILURE() << "the cover total holds [" << held << "], item 1's 表紙計 by the figure model gives ["
                              << cover << "] after the save's recalculation";
        }
        for (int item = 1; item <= groups; ++item) {
            const std::vector<std::string>& rows = items[static_cast<std::size_t>(item - 1)];
            std::vector<kiv::test::RowFigures>& want = wants[static_cast<std::size_t>(item - 1)];
            ++figureChecks;
            try {
                figureLadders += figureModel->takesTheLadder(rows) ? 1 : 0;
            } catch (const kiv::test::UnmodelledRow&) {
            }
            if (!settled && headingTakesALaterItem(item))
                ++figureHeadingsHeld;
            if (!settled)
                try {
                    want = figureModel->item(rows);
                } catch (const kiv::test::UnmodelledRow& e) {
                    if (tell("figure model refused item " + std::to_string(item), false))
                        ADD_FAILURE() << "item " << item << ": the figure model does not work out " << e.what();
                    continue;
                }
            // The first figure the model gives and the row does not hold: its row, field, text.
            auto apartFrom = [&rows](const std::vector<kiv::test::RowFigures>& w)
                -> std::optional<std::tuple<std::size_t, int, std::string>> {
                for (std::size_t i = 0; i < rows.size() && i < w.size(); ++i)
                    for (const auto& [f, text] : w[i].fields())
                        if (std::string(text::trimBlanks(G::raw(rows[i], f))) != text)
                            return std::tuple{i, f, text};
                return std::nullopt;
            };
            const auto apart = apartFrom(want);
            if (!apart) {
                ratesPriced(item, rows);
                continue;
            }
            // A rate sent and not yet priced: the item is what its rows as before the rate give.
            if (const auto before = rowsBeforeRates(item, rows)) {
                try {
                    std::vector<kiv::test::RowFigures> wantBefore;
                    if (settled) {
                        std::vector<std::vector<std::string>> all = items;
                        all[static_cast<std::size_t>(item - 1)] = *before;
                        wantBefore = figureModel->estimate(all)[static_cast<std::size_t>(item - 1)];
                    } else {
                        wantBefore = figureModel->item(*before);
                    }
                    if (!apartFrom(wantBefore))
                        continue;
                } catch (const kiv::test::UnmodelledRow&) {
                }
            }
            {
                const auto& [i, f, text] = *apart;
                if (tellSum("figure model of item " + std::to_string(item), false)) {
                        ADD_FAILURE() << "field " << f << " of row " << i + 1 << " ["
                                      << text::toUtf8(trimmed(G::raw(rows[i], G::Hinmei))) << "] of item " << item
                                      << " holds [" << trimmed(G::raw(rows[i], f)) << "], the figure model gives ["
                                      << text << "]" << (settled ? " after the save's recalculation" : "")
                                      << " (category [" << trimmed(G::raw(rows[i], G::BunNo)) << "], 拾出数量 ["
                                      << trimmed(G::raw(rows[i], G::HiroidasiSuu1)) << "], 単価 ["
                                      << trimmed(G::raw(rows[i], G::Tanka1)) << "], 掛率 ["
                                      << trimmed(G::raw(rows[i], G::Kakeritu)) << "])";
                }
            }
        }
        if (!settled)
            checkHeadingPrices(items, wants);
        headingsBefore = {items, wants};
    }
    // Between saves an item is recalculated when it is changed, and its heading rows then take
    // the totals of the later items as they stand; the items before a changed one are not. So a
    // heading row's unit prices are, at every step, the totals the later items give now or gave
    // at the step before (an action that changes the later item after its own), or the prices a
    // heading row of its kind, symbol and quantity held at the step before.
    struct HeadingsSeen {
        std::vector<std::vector<std::string>> items;
        std::vector<std::vector<kiv::test::RowFigures>> figures;
    } headingsBefore;
    void checkHeadingPrices(const std::vector<std::vector<std::string>>& items,
                            const std::vector<std::vector<kiv::test::RowFigures>>& figures) {
        auto whole = [](const HeadingsSeen& e) {
            if (e.items.size() != e.figures.size())
                return false;
            for (std::size_t i = 0; i < e.items.size(); ++i)
                if (e.items[i].size() != e.figures[i].size())
                    return false;
            return true;
        };
        // (The first look of a run has no step before: it only takes note.)
        const HeadingsSeen now{items, figures};
        if (!whole(now) || headingsBefore.items.empty() || !whole(headingsBefore))
            return;
        auto key = [](const std::string& row) {
            return std::string(text::trimBlanks(G::raw(row, G::BunNo))) + "|" + std::string(G::raw(row, G::Kigou)) +
                   "|" + std::string(text::trimBlanks(G::raw(row, G::HiroidasiSuu1)));
        };
        auto held = [](const std::string& row) {
            return std::array<std::string, 2>{std::string(text::trimBlanks(G::raw(row, G::Tanka1))),
                                              std::string(text::trimBlanks(G::raw(row, G::Tanka2)))};
        };
        // What the step before allows, by key, and by place (a symbol or quantity typed into the
        // row changes its key, not its prices, until its item is recalculated).
        std::map<std::string, std::set<std::array<std::string, 2>>> before;
        std::map<std::pair<std::size_t, std::size_t>, std::array<std::string, 2>> placed;
        for (std::size_t i = 0; i < headingsBefore.items.size(); ++i)
            for (std::size_t k = 0; k < headingsBefore.items[i].size(); ++k) {
                const std::string& row = headingsBefore.items[i][k];
                // (A category typed into a row makes a heading row of it with the prices it had.)
                placed[{i, k}] = held(row);
                if (const auto p = figureModel->headingPrices(headingsBefore.items, headingsBefore.figures, i, k)) {
                    before[key(row)].insert(*p);
                    before[key(row)].insert(held(row));
                }
            }
        for (std::size_t i = 0; i < items.size(); ++i)
            for (std::size_t k = 0; k < items[i].size(); ++k) {
                const auto fresh = figureModel->headingPrices(items, figures, i, k);
                if (!fresh)
                    continue;
                ++headingChecks;
                const std::array<std::string, 2> has = held(items[i][k]);
                if (has == *fresh)
                    continue;
                if (const auto b = before.find(key(items[i][k])); b != before.end() && b->second.count(has))
                    continue;
                if (const auto p = placed.find({i, k}); p != placed.end() && p->second == has)
                    continue;
                if (tellSum("heading prices of item " + std::to_string(i + 1), false))
                    ADD_FAILURE() << "row " << k + 1 << " of item " << i + 1 << ", a heading row, holds the unit prices ["
                                  << has[0] << "] [" << has[1] << "], the later items give [" << (*fresh)[0] << "] ["
                                  << (*fresh)[1] << "] and gave nothing of the kind at the step before";
            }
    }

    // --- The master's prices by the tests' own pricing: the run writes the master's labour list
    // (prices on both tracks) and its settings' composite rounding mode (1, 2 or 3 by the seed),
    // and gives the rows 補給 other than 1, labour lines (one on a third labour field past the
    // list), percentage lines and plain rows, each holding the composite the rules give it.
    std::vector<masterprice::Labour> masterLabour;
    int masterMode = 0;
    void prepareMasterPricing(int seed, std::vector<std::string>& rows) {
        static constexpr std::pair<int, int> prices[] = {{15000, 14000}, {12345, 11000}, {20000, 18000}, {9870, 0},
                                                         {18000, 16500}, {11111, 10101}, {25000, 23000}, {16800, 15300}};
        std::string labour;
        for (std::size_t i = 0; i < std::size(prices); ++i) {
            char rec[64];
            std::snprintf(rec, sizeof rec, "%2d %-12s %10d %10d", static_cast<int>(i + 1), "trade", prices[i].first,
                          prices[i].second);
            labour += std::string(rec, 37) + std::string(1, '\0') + "      " + std::string(1, '\0');
        }
        ASSERT_TRUE(files::writeFileAtomically(exeDir / "労務単価.rab", labour));
        std::string settings = files::readFile(exeDir / "電気設定.ett").value_or("");
        settings.resize(1024, ' ');
        settings[122] = static_cast<char>('1' + seed % 3);
        ASSERT_TRUE(files::writeFileAtomically(exeDir / "電気設定.ett", settings));
        masterLabour = masterprice::labourList(labour);
        masterMode = masterprice::roundingMode(settings);
        for (std::string& row : rows) {
            const long long group = saved::wholeNumber(row, G::KoumokuNo), k = saved::wholeNumber(row, G::GyouNo);
            // A master row carries prices only: the opening's pricing of the current row blanks
            // its quantities.
            for (int f : {G::HiroidasiSuu1, G::HiroidasiSuu2, G::SekisanSuu1, G::SekisanSuu2})
                saved::putRight(row, f, "");
            switch ((group * 7 + k) % 6) {
            case 1: saved::putRight(row, G::Hokyuu, "1.1"); break;
            case 2:
                saved::putRight(row, G::Roumu1No, std::to_string(1 + k % 8));
                saved::putRight(row, G::Bukake1, "0.05");
                saved::putRight(row, G::TugiteRitu, "0.1");
                saved::putRight(row, G::ZatuzaiRitu, "0.05");
                saved::putRight(row, G::UnpanRitu, "0.02");
                // はつり on the labour, which the master's その他２ does not take in.
                saved::putRight(row, G::HaturiRitu, "0.1");
                saved::putRight(row, G::Sonota2Ritu, "0.05");
                break;
            case 3:
                saved::putRight(row, G::Hokyuu, "1.05");
                saved::putRight(row, G::Roumu2No, "3");
                saved::putRight(row, G::Bukake2, "0.12");
                saved::putRight(row, G::Roumu3No, "7");
                saved::putRight(row, G::Roumu3Bukake, "0.2");
                break;
            case 4:
                saved::putRight(row, G::FuzokuRitu, "0.1");
                saved::putRight(row, G::Sonota2Ritu, "0.1");
                saved::putRight(row, G::HaturiRitu, "0.1");
                saved::putRight(row, G::Sonota1Ritu, "0.05");
                break;
            case 5:
                saved::putRight(row, G::Hokyuu, "1.2");
                saved::putRight(row, G::Roumu1No, "4");
                saved::putRight(row, G::Bukake1, "0.3");
                saved::putRight(row, G::SetugouRitu, "0.05");
                saved::putRight(row, G::SijiRitu, "0.03");
                break;
            default: break;
            }
            // Remarks for the remarks deletions to take away.
            if (k % 2 == 0)
                G::putText(row, G::Bikou2, "b2");
            if (k % 3 == 1)
                G::putText(row, G::Zai1Bikou, "zb");
            const auto composite = masterprice::composite(row, masterLabour, masterMode);
            ASSERT_TRUE(composite.has_value()) << "a fixture row names a labour line the list lacks";
            for (int t = 0; t < 2; ++t)
                saved::putRight(row, G::FukugouTanka1 + t, (*composite)[static_cast<std::size_t>(t)]);
        }
    }
    // Every row the master holds (the one being typed into as it was last stored) holds in its
    // 複合単価 what the tests' own pricing gives its detail.
    void checkMasterPrices() {
        const auto* master = dynamic_cast<const MstDoc*>(&store());
        if (!master)
            return;
        for (int group = 1; group <= groups; ++group) {
            const auto withIds = rowsWithIds(group);
            std::vector<std::string> rows;
            for (const auto& [id, row] : withIds)
                rows.push_back(row);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const auto priced = masterComposites(rows[i]);
                if (!priced)
                    continue;   // (no action types a labour line)
                std::array<std::string, 2> have;
                for (std::size_t t = 0; t < 2; ++t)
                    have[t] = text::trimBlanks(saved::field(rows[i], G::FukugouTanka1 + static_cast<int>(t)));
                for (int t = 0; t < 2; ++t) {
                    const std::string& want = (*priced)[static_cast<std::size_t>(t)];
                    const std::string& is = have[static_cast<std::size_t>(t)];
                    const std::string field = std::to_string(G::FukugouTanka1 + t);
                    if (tellSum("composite of group " + std::to_string(group), is == want))
                        ADD_FAILURE() << "row " << i + 1 << " [" << text::toUtf8(trimmed(G::raw(rows[i], G::Hinmei)))
                                      << "] of category " << group << " holds 単価 ["
                                      << text::trimBlanks(G::raw(rows[i], G::Tanka1 + t)) << "] beside field " << field
                                      << " 複合単価 [" << is << "], its unit price makes [" << want << "]";
                }
            }
        }
    }

    // The file as saved, read by the tests' own reader of its layout (not the program's): it
    // reads whole, every row is 1400 bytes, each group holds the store's rows field by field,
    // and an estimate's cover texts are the document's in their element order.
    void checkSaved() {
        const std::string bytes = files::readFile(path).value_or("");
        checkSavedRecords(bytes);
        const saved::SavedFile file = kind == Kind::Estimate ? saved::readEstimate(bytes)
                                    : kind == Kind::Master   ? saved::readMaster(bytes)
                                                             : saved::readTotals(bytes);
        ASSERT_EQ(file.fault, "") << "the " << kindName(kind) << " as saved does not read whole";
        for (std::size_t i = 0; i < file.rows.size(); ++i)
            ASSERT_EQ(file.rows[i].size(), static_cast<std::size_t>(saved::kRowLength))
                << "stored row " << i + 1 << " [" << file.rows[i].substr(0, 60) << "]";
        if (const auto* doc = dynamic_cast<const CKivDoc*>(&store()))
            for (std::size_t e = 0; e < file.covers.size(); ++e)
                ASSERT_EQ(file.covers[e], doc->HyousiData()[e]) << "cover element " << e + 1 << " as saved";
        const auto keyed = keyedRows(file.rows);
        std::map<int, std::vector<std::string>> byGroup;
        for (const auto& [key, row] : keyed)
            byGroup[key.first].push_back(row);
        // A totals file says in each row's spare tail which page each summary row stands for, as
        // the oracle pairs them: a page's first row its number, a summary row its page's number or
        // "----" (the summary page's first row and its total rows nothing).
        const std::vector<int> pageOf = kind == Kind::Totals ? heldPairsNow(false) : std::vector<int>();
        auto mark = [](char kind, int page) {
            char text[32];
            std::snprintf(text, sizeof text, "KIVPAIR %c%04d", kind, page);
            return page > 0 ? std::string(text) : std::string("KIVPAIR S----");
        };
        for (int group = 1; group <= groups; ++group) {
            std::vector<std::string> held = rowsOf(group);
            if (held.empty() || (held.size() == 1 && trimmed(held[0].substr(8)).empty()))
                continue;
            if (kind == Kind::Totals)
                for (std::size_t i = 0; i < held.size(); ++i) {
                    const bool pairs = group == 1 && i > 0 && !namedTotal(held[i]);
                    if (group != 1 && i == 0)
                        G::putText(held[i], G::Spare106, mark('P', group));
                    else if (pairs)
                        G::putText(held[i], G::Spare106, mark('S', i < pageOf.size() ? pageOf[i] : 0));
                }
            ASSERT_EQ(byGroup[group].size(), held.size()) << "rows of group " << group << " as saved";
            for (std::size_t i = 0; i < held.size(); ++i) {
                const std::string diff = saved::rowDifference(byGroup[group][i], held[i]);
                ASSERT_EQ(diff, "") << "row " << i + 1 << " [" << text::toUtf8(trimmed(G::raw(held[i], G::Hinmei)))
                                    << "] of group " << group << " as saved";
            }
        }
    }

    // --- What the user sees: after every action, each line of every window shown paints the
    // stored row of its line, every field of it that lies inside the window (not the window's
    // row buffer); a save writes exactly the store's rows, every record keyed 1..n. Each is told
    // once, and the run goes on. The acting window's rows are the store's from its rows scrolled
    // away; another window's are those of the group and row its first line shows (its key
    // fields), so a window that kept rows another window changed or moved shows them against
    // what the store holds under their keys now.
    void checkPainted() {
        if (told.count("painted rows"))
            return;
        std::string fault = kiv::test::seen::paintedRowFault(*g, hb().screen(*g), kCharWidth, kLineHeight);
        for (std::size_t i = 0; i < grids.size() && fault.empty(); ++i) {
            GridViewBase& w = *grids[i];
            if (&w == g || w.isDestroyed() || !w.isShowing())
                continue;
            auto drawnAt = [&](int field, int line) {
                return kiv::test::seen::drawnCell(hb().screen(w), w, field, line, kCharWidth, kLineHeight);
            };
            const auto groupShown = drawnAt(G::KoumokuNo, 1), rowShown = drawnAt(G::GyouNo, 1);
            const int group = groupShown ? std::atoi(readable(*groupShown).c_str()) : 0;
            const int first = rowShown ? std::atoi(readable(*rowShown).c_str()) : 0;
            if (group < 1 || group > groups || first < 1)
                continue;   // its first line shows no row
            fault = kiv::test::seen::paintedRowFault(w, rowsOf(group), first - 1, 0, 0, drawnAt);
            if (!fault.empty())
                fault = "window " + std::to_string(i + 1) + " of " + std::to_string(grids.size()) +
                        " (not the acting one), group " + std::to_string(group) + ": " + fault;
        }
        if (tell("painted rows", fault.empty()))
            ADD_FAILURE() << "a window paints what the store does not hold: " << fault;
    }
    void checkSavedRecords(const std::string& bytes) {
        if (told.count("saved records"))
            return;
        std::vector<std::string> records;
        if (kind == Kind::Estimate) {
            records = ReadKivFile(bytes).rows;
        } else if (kind == Kind::Totals) {
            // The totals file keeps the free slots of its pool as blank records (an unchanged
            // file saves byte for byte); its readers pass over them.
            for (std::string& r : ReadTotalFile(bytes))
                if (r.find_first_not_of(' ') != std::string::npos)
                    records.push_back(std::move(r));
        } else {
            // The master's reader hands on only the lines with a category: one without stands as
            // a blank record after them.
            const MstFileScan scan = ScanMstFile(bytes, [&](std::string_view line) { records.emplace_back(line); });
            records.resize(scan.lines, std::string(G::Length, ' '));
        }
        std::map<int, std::vector<std::string>> held;
        for (int group = 1; group <= groups; ++group)
            held[group] = rowsOf(group);
        const std::string fault = kiv::test::seen::savedRecordsFault(records, held);
        if (tell("saved records", fault.empty()))
            ADD_FAILURE() << "the saved file does not hold exactly the store's rows: " << fault;
    }

    // --- Dialogs that write into a row after another dialog ran on the row: the calculator
    // after 詳細表示 (OK or キャンセル), and 詳細表示 after the calculator.
    Change rowWriters() {
        // In the estimate, now and then 詳細 or the calculator and then 歩掛け選択.
        if (kind == Kind::Estimate && startState == Start::Good && pick(3) == 0) {
            const Change first = pick(2) ? detail() : calculator();
            const Change second = bukakeSelect();
            return second == Change::None ? first : second;
        }
        const bool detailFirst = pick(2) == 0;
        const Change first = detailFirst ? detail() : calculator();
        const Change second = detailFirst ? calculator() : detail();
        return second == Change::None ? first : second;
    }

    // --- Save, close and reopen inside a run (every grid), against a twin: the
    // same seed run once more, which saves at the same steps and never reopens. Now and then a
    // save closes every window and opens the file again; the twin, at the same step, takes new
    // windows on its document and closes the old ones, so that both go on from windows of the
    // same age standing in the same place. From there the two runs take the same actions, and
    // after every step the reopened document holds every field of every row that the twin holds,
    // for as long as the two cursors stand on the same row (where they part, the actions that
    // follow are no longer the same).
    enum class Reopening { Off, Twin, Reopen };
    Reopening reopening = Reopening::Off;
    // The document after a step: each group's rows (a row unchanged since the step before shares
    // its text), the cursor's group and row and the row being typed.
    struct Figures {
        int group = 0, gyou = 0;
        std::vector<std::vector<std::shared_ptr<const std::string>>> rows;
        std::string editing;
    };
    std::vector<Figures> twinFigures;   // the twin's, step by step
    std::vector<int> reopenedAt;        // the steps that reopened (or, in the twin, would have)
    // 元に戻す waits for a row command and a cut after a reopen: the reopened document has nothing
    // of before to undo, where the twin may still hold the last command's copy, and the master's
    // one window of the twin the last cut cell.
    bool undoFenced = false;
    bool rowCommandSinceReopen = false, cutSinceReopen = false;
    bool twinTold = false;
    int twinPartedAt = 0;   // the step where the two runs' cursors parted (0: never)

    void runTwinned(Kind k, int seed, int steps) {
        reopening = Reopening::Twin;
        twinFigures.clear();
        run(k, seed, steps);
        if (HasFatalFailure())
            return;
        reopening = Reopening::Reopen;
        run(k, seed, steps);
        reopening = Reopening::Off;
        RecordProperty(std::string(kindName(k)) + ": reopens", static_cast<int>(reopenedAt.size()));
        if (k == Kind::Estimate)
            std::printf("estimate checks, seed %d: %d items by the twin (%d left for a heading row between saves), %d "
                        "items by the figure model (%d under the 雑材 ladder, %d with heading unit prices as they stand), %d "
                        "heading rows' unit prices between saves, %d cover totals\n",
                        seed, itemChecks, itemsTwinLeft, figureChecks, figureLadders, figureHeadingsHeld, headingChecks,
                        coverChecks);
        if (steps >= kCiSteps)
            EXPECT_GT(reopenedAt.size(), 1u) << kindName(k) << ", seed " << seed << ": the run hardly reopened";
    }
    // A run starts as the program starts: no rows collected for a paste, nothing to undo, no
    // range being picked, the thumb the estimate windows share at the top; so the same seed
    // takes the same course in any run of it.
    void startReopening() {
        CBukakeDialog::s_LastBukakeNo.clear();
        g_RowClipboard.Fill(RowClipKind::None, {});
        g_MstRowClipboard.Fill(RowClipKind::None, {});
        g_LastThumbPos = 0;
        g_BlockUndoReady = g_BlockMove = 0;
        g_MstBlockUndoReady = g_MstBlockMove = 0;
        g_BlockSelectState = 0;
        g_TotalTankaPastePending = 0;
        rowsArmed = false;
        copiedRows.clear();
        pricesArmed = false;
        copiedPrices.clear();
        undoFenced = false;
        twinTold = false;
        twinPartedAt = 0;
        reopenedAt.clear();
        headingsBefore = {};
    }
    // At a save step: the save, and now and then the reopen (in the twin, the new windows). True
    // when the windows were made anew.
    bool saveOrReopen() {
        if (reopening == Reopening::Off || pick(4) != 0 || rowsArmed || pricesArmed) {
            saveNow();
            return false;
        }
        saveNow();
        reopenOrAnew();
        return true;
    }
    // The document just saved closed and opened again (in the twin, its windows made anew).
    // Outside a twinned run, the reopen.
    bool sleeveGoneAtReopen = false;
    void reopenOrAnew() {
        const bool reopen = reopening != Reopening::Twin;
        note(reopen ? "close and reopen" : "windows anew (the twin of a reopen)");
        reopenedAt.push_back(step);
        const std::size_t windows = grids.size();
        // The estimate's and the totals' windows are all made anew in both runs; the master has
        // its one window, the twin's kept.
        const bool anew = kind != Kind::Master;
        std::vector<GridViewBase*> old = anew ? grids : std::vector<GridViewBase*>();
        if (reopen) {
            // The rows present at the start, by their place: the reopened rows have new identities.
            std::map<int, std::vector<std::optional<std::string>>> kept;
            for (int group = 1; group <= groups; ++group)
                for (const auto& [id, row] : rowsWithIds(group)) {
                    const auto at = startFigures.find(id);
                    kept[group].push_back(at == startFigures.end() ? std::nullopt : std::optional(at->second));
                }
            const auto prompt = hb().onUnexpectedPrompt;
            // The opening recalculates, and says what the file's rows call for before any window
            // shows them: what it may say is judged by the rows as saved.
            sleeveGoneAtReopen = kind == Kind::Estimate && anItemWithoutSleeve();
            lackingAtReopen = anItemLacksComputedRows();
            twoSubtotalsAtReopen = anItemWithTwoSubtotals();
            closeWithoutSaving();
            g = nullptr;
            hb().onUnexpectedPrompt = prompt;
            g = openGrid(path, kVisible);
            EXPECT_NE(g, nullptr) << "the saved file did not open again";
            if (!g)
                return;
            if (anew)
                old = {g};
            else
                grids = {g};
            startFigures.clear();
            for (int group = 1; group <= groups; ++group) {
                const auto rows = rowsWithIds(group);
                for (std::size_t i = 0; i < rows.size() && i < kept[group].size(); ++i)
                    if (kept[group][i])
                        startFigures[rows[i].first] = *kept[group][i];
            }
        }
        if (anew) {
            grids.clear();
            for (std::size_t i = 0; i < windows; ++i) {
                GridViewBase* w = newWindow();
                if (!w)
                    return;
                grids.push_back(w);
                g = w;
            }
        }
        for (GridViewBase* w : old) {
            if (ChildFrame* f = frameOf(w))
                f->activateFrame();
            key(*w, VK_F4, ModCtrl);
            hb().processPending();
            ++windowsClosed;
        }
        // Every window on the first row of group 1, nothing scrolled, the cursor in its 品名.
        for (GridViewBase* w : grids) {
            g = w;
            ChildFrame* f = frameOf(w);
            if (!f)
                continue;
            showGroupInTree(*f, 1);
            hb().focus(*w);
            hb().sendScroll(*w, SB_HORZ, SB_THUMBTRACK, 0);
            hb().sendScroll(*w, SB_VERT, SB_THUMBTRACK, 0);
            click(*w, G::Hinmei, 1);
            // The cell copied, so that a paste brings the same text in both runs.
            command(*w, ID_EDIT_COPY);
        }
        g = grids.back();
        if (ChildFrame* f = frameOf(g))
            f->activateFrame();
        hb().focus(*g);
        hb().processPending();
        places.clear();
        for (GridViewBase* w : grids)
            places[w] = {1, 1};
        sinceLeft.clear();
        model.clear();
        for (int group = 1; group <= groups; ++group)
            model[group] = namesOf(group);
        undoFenced = true;
        rowCommandSinceReopen = cutSinceReopen = false;
    }
    Figures figuresNow() {
        Figures f;
        GyouStore& d = store();
        f.group = d.CurKoumoku();
        f.gyou = d.CurGyou();
        f.editing = padded(g->m_EditGyou);
        const Figures* before = twinFigures.empty() || reopening != Reopening::Twin ? nullptr : &twinFigures.back();
        for (int group = 1; group <= groups; ++group) {
            std::vector<std::shared_ptr<const std::string>> rows;
            const std::vector<std::string> now = rowsOf(group);
            for (std::size_t i = 0; i < now.size(); ++i) {
                const auto* was = before && static_cast<std::size_t>(group) <= before->rows.size() &&
                                          i < before->rows[static_cast<std::size_t>(group - 1)].size()
                                      ? &before->rows[static_cast<std::size_t>(group - 1)][i]
                                      : nullptr;
                rows.push_back(was && **was == now[i] ? *was : std::make_shared<const std::string>(now[i]));
            }
            f.rows.push_back(std::move(rows));
        }
        return f;
    }
    // After each step: the twin notes its document; the run that reopened holds the same.
    void twinStep(Change change) {
        if (change == Change::Insert || change == Change::Delete || change == Change::PasteRows ||
            change == Change::InsertTotal)
            rowCommandSinceReopen = true;
        if (acted.find("cut") != std::string::npos)
            cutSinceReopen = true;
        if (rowCommandSinceReopen && cutSinceReopen)
            undoFenced = false;
        if (reopening == Reopening::Twin) {
            twinFigures.resize(static_cast<std::size_t>(step) - 1);
            twinFigures.push_back(figuresNow());
            return;
        }
        if (reopening != Reopening::Reopen || twinTold || twinPartedAt != 0 ||
            static_cast<std::size_t>(step) > twinFigures.size())
            return;
        const Figures& twin = twinFigures[static_cast<std::size_t>(step) - 1];
        const Figures now = figuresNow();
        std::string reopens;
        for (int at : reopenedAt)
            reopens += " " + std::to_string(at);
        std::ostringstream what;
        if (now.rows.size() != twin.rows.size())
            what << now.rows.size() << " groups, the twin " << twin.rows.size();
        for (std::size_t gr = 0; what.str().empty() && gr < now.rows.size(); ++gr) {
            const auto& a = now.rows[gr];
            const auto& b = twin.rows[gr];
            if (a.size() != b.size())
                what << "group " << gr + 1 << " holds " << a.size() << " rows, the twin's " << b.size();
            for (std::size_t i = 0; what.str().empty() && i < a.size() && i < b.size(); ++i)
                if (const std::string diff = saved::rowDifference(*a[i], *b[i]); !diff.empty())
                    what << "row " << i + 1 << " [" << text::toUtf8(trimmed(G::raw(*b[i], G::Hinmei))) << "] of group "
                         << gr + 1 << ": " << diff << " as the twin holds it";
        }
        // Where the two cursors part with the same rows, the runs go on with other actions from
        // there, and their rows are no longer each other's twins.
        if (what.str().empty() && (now.group != twin.group || now.gyou != twin.gyou)) {
            twinPartedAt = step;
            RecordProperty(std::string(kindName(kind)) + ": the twin's cursor parted at step", step);
            return;
        }
        if (what.str().empty())
            if (const std::string diff = saved::rowDifference(now.editing, twin.editing); !diff.empty())
                what << "the row being typed: " << diff << " as the twin's";
        if (what.str().empty())
            return;
        twinTold = true;
        ADD_FAILURE() << "after the reopen at step(s)" << reopens << ", the run that reopened no longer holds what its twin "
                      << "that never reopened holds: " << what.str();
    }

    // --- The actions
    // (The key comes up where the keyboard is then: a box the key raised may have moved it.)
    void keyPress(int vk, unsigned mods = 0) { key(*g, vk, mods); }
    void clickLine() {
        static constexpr int fields[] = {G::Hinmei, G::Kikaku, G::HiroidasiSuu1, G::SekisanSuu1, G::Tanka1,
                                         G::Tanka2, G::Bikou1, G::Kingaku1};
        const int f = fields[pick(8)];
        const int line = 1 + pick(g->m_VisibleGyou);
        if (!IsFieldShown(*g->Desc().Table, f, g->m_HScrollPairs)) {
            note("(field " + std::to_string(f) + " hidden)");
            return;
        }
        note("click(" + std::to_string(f) + "," + std::to_string(line) + ")");
        click(*g, f, line);
    }
    // The number cells typed into: those whose value no detail or labour check asks about.
    bool typedNumberField(int field) const {
        if (kind == Kind::Totals)
            return field == G::SekisanSuu1 || field == G::SekisanSuu2 || field == G::Tanka1 || field == G::Tanka2;
        return field == G::HiroidasiSuu1 || field == G::Tanka1 || field == G::Tanka2;
    }
    bool typedCell() const { return g->m_FieldPos.IsText == 1 || typedNumberField(g->m_CurField[0]); }
    void typeChar() {
        GyouStore& d = store();
        const int field = g->m_CurField[0];
        const bool textCell = g->m_FieldPos.IsText == 1;
        // Numbers of four digits at most, now and then with decimals (an amount stays within its
        // field).
        // A point typed already counts even where a recalculation since wrote the number in its
        // own form without it (the totals write 4.0 as 4): the typing goes on from what was typed.
        const std::string cell(text::trimBlanks(G::raw(padded(g->m_EditGyou), field)));
        const bool point = cell.find('.') != std::string::npos || (g->m_TypedCount >= 1 && g->m_PointTyped == 1);
        if (!textCell && (g->m_TypedCount >= (point ? 6 : 4) || !typedNumberField(field))) {
            note("(no digit in field " + std::to_string(field) + ")");
            return;
        }
        char c = textCell ? static_cast<char>('A' + pick(26)) : static_cast<char>('0' + pick(10));
        if (!textCell && g->m_TypedCount >= 1 && !point && pick(4) == 0)
            c = '.';
        note(std::string("'") + c + "'");
        const int line = d.ScreenGyou();
        const int caret = g->m_CaretOfs;
        const int width = g->m_FieldPos.Width;
        // What the user saw: the screen where the cell lies inside the window; a cell past its
        // right edge shows nothing on a display (and the recorder keeps there whatever was drawn
        // last, never cleared by a repaint cut at the edge), so there it is the cell as the grid
        // holds it for drawing.
        const FieldPos at = fieldAt(*g, field, line);
        const bool inside = (at.X0 + at.Width) * kCharWidth <= g->clientRect().right;
        const std::string drawn = inside ? shown(*g, field, line) : std::string(G::raw(padded(g->m_EditGyou), field));
        const int gyouBefore = d.CurGyou();
        hb().sendChar(*g, static_cast<unsigned char>(c));
        ASSERT_EQ(d.CurGyou(), gyouBefore) << "typing moved the cursor";
        if (textCell) {
            // What the user saw with the character put in at the caret, the cell's last byte out.
            std::string want = drawn.substr(drawn.size() - static_cast<std::size_t>(width));
            if (caret < width) {
                want.insert(static_cast<std::size_t>(caret), 1, c);
                want.resize(static_cast<std::size_t>(width));
                // A double-byte character cut in half at the cell's end becomes a blank.
                for (std::size_t i = 0; i < want.size(); ++i)
                    if (text::isLeadByte(static_cast<unsigned char>(want[i]))) {
                        if (i + 1 == want.size())
                            want[i] = ' ';
                        ++i;
                    }
            }
            ASSERT_LE(d.CurGyou(), d.GyouCount()) << "the typed row belongs to its group";
            const std::string row = padded(d.WorkGyouAt(d.CurGyou()));
            // A summary row that follows a page shows the page's title, whatever is typed there.
            const bool titled = kind == Kind::Totals && d.CurKoumoku() == 1 &&
                                (field == G::Hinmei || field == G::Kikaku) &&
                                heldPairsNow(false)[static_cast<std::size_t>(d.CurGyou() - 1)] != 0;
            if (!titled)
                ASSERT_EQ(G::raw(row, field), want) << "typed into field " << field;
            else if (tell("typed title", G::raw(padded(g->m_EditGyou), field) == G::raw(row, field)))
                ADD_FAILURE() << "typed into the title of summary row " << d.CurGyou() << ", which follows a page";
            ASSERT_EQ(G::toInt(row, G::GyouNo), d.CurGyou()) << "the typed row has its key";
            ASSERT_EQ(G::koumokuOf(row), d.CurKoumoku()) << "the typed row has its key";
        } else {
            const std::string now(text::trimBlanks(G::raw(padded(g->m_EditGyou), field)));
            ASSERT_FALSE(now.empty()) << "the digit went nowhere in field " << field;
            ASSERT_EQ(now.back(), c) << "the digit stands last in field " << field;
            ASSERT_EQ(readable(shown(*g, field, d.ScreenGyou())), readable(now)) << "the typed number on screen";
        }
    }
    // A number typed into the cursor row's quantity or unit price and left by one of the ways a
    // user leaves a cell: Enter, a click on a text cell of another row, a paste or cut, Ctrl+S,
    // an arrow.
    Change enterNumber() {
        GyouStore& d = store();
        if (d.CurGyou() > d.GyouCount())
            return Change::None;
        const int field = kind == Kind::Totals ? (pick(2) ? G::SekisanSuu1 : G::Tanka1)
                        : pick(2)              ? G::HiroidasiSuu1
                                               : G::Tanka1;
        if (!IsFieldShown(*g->Desc().Table, field, g->m_HScrollPairs))
            return Change::None;
        std::string number = std::to_string(1 + pick(pick(2) ? 9999 : 99));
        if (pick(4) == 0)
            number += "." + std::to_string(pick(10));
        click(*g, field, d.ScreenGyou());
        for (char c : number)
            hb().sendChar(*g, static_cast<unsigned char>(c));
        std::string how;
        // (The master also by a click on something that takes no input.)
        switch (pick(kind == Kind::Master ? 8 : 7)) {
        case 7: how = clickOnNoCell(); break;
        case 0: how = "Enter"; hb().sendChar(*g, '\r'); break;
        case 1: {
            // A text cell of another row that holds one.
            const int lines = std::min(g->m_VisibleGyou, d.GyouCount() - d.TopGyou());
            const int line = 1 + pick(std::max(1, lines));
            static constexpr int texts[] = {G::Hinmei, G::Kikaku, G::Bikou1};
            const int f = texts[pick(3)];
            if (!IsFieldShown(*g->Desc().Table, f, g->m_HScrollPairs))
                return Change::Edit;
            how = "click(" + std::to_string(f) + "," + std::to_string(line) + ")";
            click(*g, f, line);
            break;
        }
        case 2:
            if (rowsArmed || pricesArmed) {
                // The paste would bring the rows 行複写 took, or the prices 単価ｺﾋﾟｰ took.
                how = "Enter";
                hb().sendChar(*g, '\r');
                break;
            }
            how = "paste";
            hb().focus(*g);
            hb().sendCommand(ID_EDIT_PASTE);
            hb().processPending();
            break;
        case 3: how = "cut"; hb().focus(*g); hb().sendCommand(ID_EDIT_CUT); hb().processPending(); break;
        case 4:
            how = "Ctrl+S";
            key(*g, 'S', ModCtrl);
            break;
        case 5: how = "Down"; keyPress(VK_DOWN); break;
        default: how = "Up"; keyPress(VK_UP); break;
        }
        note("number(" + std::to_string(field) + "," + number + ")+" + how);
        return Change::Edit;
    }
    // A click on a point of the grid that is no cell to type into: the row number column, a
    // computed cell (複合単価), the caption line, the empty area right of the columns.
    std::string clickOnNoCell() {
        const int line = 1 + pick(g->m_VisibleGyou);
        auto at = [&](int field) {
            const FieldPos p = fieldAt(*g, field, line);
            return Point{p.X0 * kCharWidth + 2, p.Line * kLineHeight + kLineHeight / 2};
        };
        Point p;
        std::string how;
        switch (pick(4)) {
        case 0: {
            const int f = pick(2) ? G::KoumokuNo : G::GyouNo;
            p = at(f);
            how = "click(" + std::to_string(f) + "," + std::to_string(line) + ")";
            break;
        }
        case 1: {
            const int f = pick(2) ? G::FukugouTanka1 : G::FukugouTanka2;
            p = at(f);
            how = "click(" + std::to_string(f) + "," + std::to_string(line) + ")";
            break;
        }
        case 2:
            p = {at(G::Tanka1).x, kLineHeight / 2};
            how = "click(caption)";
            break;
        default:
            p = {g->clientRect().right - 4, at(G::Tanka1).y};
            how = "click(right of the columns," + std::to_string(line) + ")";
            break;
        }
        hb().sendClick(*g, p);
        return how;
    }
    // The row a command leaves in the store for the cursor row: the typed one when it is typed
    // into.
    std::string cursorRow() {
        GyouStore& d = store();
        return d.CurGyou() <= d.GyouCount() ? padded(g->m_EditGyou) : std::string();
    }
    // The number cell under the cursor made one the calculator and the typing act on.
    bool toNumberCell(int& field) {
        GyouStore& d = store();
        if (d.CurGyou() > d.GyouCount())
            return false;
        field = kind == Kind::Totals ? (pick(2) ? G::SekisanSuu1 : G::Tanka1) : (pick(2) ? G::HiroidasiSuu1 : G::Tanka1);
        // Only where what is typed stays: a computed row of the estimate holds one unit and
        // its own prices, a summary row of the totals its page's sum as unit price.
        if (kind == Kind::Estimate && !G::isBlank(padded(store().WorkGyouAt(d.CurGyou())), G::BunNo))
            return false;
        if (kind == Kind::Totals && d.CurKoumoku() == 1)
            field = G::SekisanSuu1;
        if (!IsFieldShown(*g->Desc().Table, field, g->m_HScrollPairs))
            return false;
        click(*g, field, d.ScreenGyou());
        return g->m_CurField[0] == field;
    }
    // The calculator on a number cell ('*' on it): times 2, by the keys or by its buttons; the
    // cell then holds twice what it held.
    Change calculator() {
        int field = 0;
        if (!toNumberCell(field))
            return Change::None;
        const Decimal before = G::toDecimal(padded(g->m_EditGyou), field);
        if (before.isZero() || before.toDouble() >= 100000)
            return Change::None;
        const bool buttons = pick(2);
        note(std::string("calculator(") + std::to_string(field) + (buttons ? ",buttons)" : ",keys)"));
        hb().expectDialog(
            [buttons](headless::DialogDriver& d) {
                if (buttons)
                    d.click(CCalcDialog::kButton1 + 1).click(CCalcDialog::kButtonEqual).click(IDOK);
                else
                    d.type(CCalcDialog::kDisplay, "2").key(VK_RETURN);
            },
            CCalcDialog::kDialogId);
        const int gyou = store().CurGyou();
        const std::size_t pending = hb().pendingAnswers();
        hb().sendChar(*g, '*');
        if (hb().pendingAnswers() + 1 != pending) {
            ADD_FAILURE() << "'*' on a number cell showed no calculator";
            return Change::Edit;
        }
        const std::string row = gyou == store().CurGyou() ? padded(g->m_EditGyou) : padded(store().WorkGyouAt(gyou));
        // (A fraction may be rounded to what the cell holds: only whole numbers are checked.)
        if (tell("calculator", before.truncated(0) != before ||
                                   G::toDecimal(row, field) == before * Decimal::fromScaled(2, 0)))
            ADD_FAILURE() << "the calculator's 2 times " << before.toString() << " left ["
                          << trimmed(G::raw(row, field)) << "] in field " << field << " of row " << gyou;
        return Change::Edit;
    }
    // 詳細表示, left with OK or キャンセル.
    Change detail() {
        if (kind == Kind::Master)
            return masterDetail();
        if (store().CurGyou() > store().GyouCount())
            return Change::None;
        const bool ok = pick(2);
        note(ok ? "detail(OK)" : "detail(cancel)");
        const std::size_t pending = hb().pendingAnswers();
        // With settings that cannot serve, or a row naming a labour line the emptied list does
        // not price, OK says that the row cannot be priced and leaves it.
        const bool unpriced = startState == Start::UnusableSettings ||
                              (labourStart() &&
                               G::toInt(rowsOf(store().CurKoumoku())[static_cast<std::size_t>(store().CurGyou() - 1)],
                                        G::Roumu1No) >= 1);
        hb().expectDialog(
            [this, ok, unpriced](headless::DialogDriver& d) {
                if (ok && unpriced)
                    hb().expectMessageBox(IDOK, "計算できません");
                d.click(ok ? IDOK : IDCANCEL);
            },
            res::IDD_KIVDIALOG);
        command(*g, ID_SYOUSAI);
        EXPECT_EQ(hb().pendingAnswers(), pending) << "詳細表示 showed no detail";
        return Change::Edit;
    }
    // The master's 詳細表示 on the cursor row, left with OK (now and then with the row's unit price
    // 1, material line 1's in the dialog, and its 備考1 typed there) or キャンセル. OK stores what
    // was typed, prices the row (its 複合単価 as the tests' own pricing gives it, checked after
    // every action) and marks the master changed; キャンセル writes nothing.
    Change masterDetail() {
        GyouStore& d = store();
        if (d.CurGyou() > d.GyouCount())
            return Change::None;
        const bool ok = pick(2);
        const bool typePrice = ok && pick(2), typeRemark = ok && pick(2);
        const std::string price = std::to_string(100 + pick(9900)), remark = "D" + std::to_string(pick(1000));
        note(std::string("detail(") + (ok ? "OK" : "cancel") + (typePrice ? ",単価 " + price : "") +
             (typeRemark ? ",備考1 " + remark : "") + ")");
        const int group = d.CurKoumoku(), gyou = d.CurGyou();
        std::map<int, std::vector<std::string>> before;
        for (int gr = 1; gr <= groups; ++gr)
            before[gr] = rowsOf(gr);
        const bool typedBefore = cursorRow() != before[group][static_cast<std::size_t>(gyou - 1)];
        const std::string was = cursorRow();
        before[group][static_cast<std::size_t>(gyou - 1)] = was;
        const auto* doc = dynamic_cast<const Document*>(&store());
        const bool modifiedBefore = doc && doc->isModified();
        const std::size_t pending = hb().pendingAnswers();
        hb().expectDialog(
            [=](headless::DialogDriver& dd) {
                if (typePrice)
                    dd.type(res::IDC_ZAITANKA1[0], price);
                if (typeRemark)
                    dd.type(res::IDC_BIKOU1, remark);
                dd.click(ok ? IDOK : IDCANCEL);
            },
            res::IDD_KIVDIALOG);
        command(*g, ID_SYOUSAI);
        if (hb().pendingAnswers() != pending) {
            ADD_FAILURE() << "詳細表示 showed no detail";
            return Change::None;
        }
        const std::vector<std::string> rows = rowsOf(group);
        if (static_cast<int>(rows.size()) < gyou) {
            ADD_FAILURE() << "詳細表示 took row " << gyou << " out of category " << group;
            return Change::Any;
        }
        const std::string& row = rows[static_cast<std::size_t>(gyou - 1)];
        // A row shown by its composite (常時複合単価で表示する, 材料を合計して表示) takes that as its
        // unit prices.
        const bool byComposite = showsComposite(row);
        if (ok) {
            if (typePrice && !byComposite &&
                tell("master detail price", G::toDecimal(row, G::Tanka1) == text::parseDecimal(price)))
                ADD_FAILURE() << "詳細表示 OK with 単価 " << price << " typed left [" << trimmed(G::raw(row, G::Tanka1))
                              << "] as unit price 1 of row " << gyou << " of category " << group;
            if (typeRemark && tell("master detail remark", trimmed(G::raw(row, G::Bikou1)) == remark))
                ADD_FAILURE() << "詳細表示 OK with 備考1 " << remark << " typed left [" << trimmed(G::raw(row, G::Bikou1))
                              << "] in row " << gyou << " of category " << group;
            const bool changed = (typePrice && G::toDecimal(was, G::Tanka1) != text::parseDecimal(price)) ||
                                 (typeRemark && trimmed(G::raw(was, G::Bikou1)) != remark);
            if (changed && doc && tell("master detail changed", doc->isModified()))
                ADD_FAILURE() << "詳細表示 OK changed row " << gyou << " of category " << group
                              << " and the master does not count as changed";
            return Change::None;
        }
        // キャンセル: every row as it was but the figures its recalculation writes.
        for (int gr = 1; gr <= groups; ++gr) {
            const std::vector<std::string> now = gr == group ? rows : rowsOf(gr);
            if (tell("master detail cancel", now.size() == before[gr].size()))
                ADD_FAILURE() << "詳細表示 キャンセル changed the rows of category " << gr;
            for (std::size_t i = 0; i < now.size() && i < before[gr].size(); ++i)
                for (int f = 1; f < G::FieldCount; ++f) {
                    const bool figure = (f >= G::HiroidasiSuu1 && f <= G::SekisanSuu2) || f == G::FukugouTanka1 ||
                                        f == G::FukugouTanka2 || (showsComposite(now[i]) && (f == G::Tanka1 || f == G::Tanka2));
                    if (!figure && G::raw(now[i], f) != G::raw(before[gr][i], f) &&
                        tell("master detail cancel", false)) {
                        ADD_FAILURE() << "詳細表示 キャンセル wrote field " << f << " of row " << i + 1 << " of category "
                                      << gr << ": [" << text::toUtf8(trimmed(G::raw(now[i], f))) << "], it held ["
                                      << text::toUtf8(trimmed(G::raw(before[gr][i], f))) << "]";
                        return Change::None;
                    }
                }
        }
        if (!typedBefore && doc && tell("master detail cancel", doc->isModified() == modifiedBefore))
            ADD_FAILURE() << "詳細表示 キャンセル made the master count as changed";
        return Change::None;
    }
    static bool showsComposite(const std::string& row) {
        return trimmed(G::raw(row, G::FukuHyouji)) == "1" || trimmed(G::raw(row, G::ZaiGoukei)) == "1";
    }

    // 単位入力 (the right button on the cursor row's 単位) of the estimate and the master: 式 as it
    // opens, a unit of its list, a unit typed, or キャンセル. OK writes the unit into the unit's four
    // bytes (blanks after it) and marks the document changed; キャンセル writes nothing.
    Change unitList() {
        GyouStore& d = store();
        if (kind == Kind::Totals || d.CurGyou() > d.GyouCount() ||
            !IsFieldShown(*g->Desc().Table, G::Tanni, g->m_HScrollPairs))
            return Change::None;
        static constexpr const char* kListed[] = {"ケ", "ヶ", "個", "本", "台", "枚", "基", "面",
                                                  "式", "組", "ヶ所", "箇所", "ｍ", "㎡", "ｍ2", "ｍ3"};
        static constexpr const char* kTyped[] = {"kg", "巻", "ｍ3"};
        const int how = pick(4);   // 0 式 as it opens, 1 from the list, 2 typed, 3 キャンセル
        const int index = pick(static_cast<int>(std::size(kListed)));
        const std::string unit = how == 1 ? kListed[index] : how == 2 ? kTyped[pick(3)] : "式";
        note("単位(" + (how == 3 ? std::string("cancel") : unit) + (how == 1 ? " from the list)" : ")"));
        click(*g, G::Tanni, d.ScreenGyou());
        if (g->m_CurField[0] != G::Tanni)
            return Change::Edit;
        const int group = d.CurKoumoku(), gyou = d.CurGyou();
        const std::string before = cursorRow();
        const auto* doc = dynamic_cast<const Document*>(&store());
        const std::size_t pending = hb().pendingAnswers();
        hb().expectDialog(
            [=](headless::DialogDriver& dd) {
                if (how == 1)
                    dd.select(CTanniDialog::kTanni, index);
                else if (how == 2)
                    dd.type(CTanniDialog::kTanni, unit);
                dd.click(how == 3 ? IDCANCEL : IDOK);
            },
            CTanniDialog::kDialogId);
        const FieldPos p = fieldAt(*g, G::Tanni, d.ScreenGyou());
        const Point at{p.X0 * kCharWidth + 2, p.Line * kLineHeight + kLineHeight / 2};
        hb().focus(*g);
        hb().sendMouse(*g, MouseEvent::RButtonDown, at);
        hb().sendMouse(*g, MouseEvent::RButtonUp, at);
        if (hb().pendingAnswers() != pending) {
            ADD_FAILURE() << "the right button on 単位 showed no unit list";
            return Change::Edit;
        }
        const std::vector<std::string> rows = rowsOf(group);
        const std::size_t offset = static_cast<std::size_t>(G::layout(G::Tanni).Offset);
        std::string want = how == 3 ? before.substr(offset, 4) : text::toCp932(unit);
        want.resize(4, ' ');
        const std::string held = gyou <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(gyou - 1)].substr(offset, 4) : "";
        if (tell("unit list", held == want))
            ADD_FAILURE() << "単位入力 " << (how == 3 ? "cancelled" : "OK with [" + unit + "]") << " left ["
                          << text::toUtf8(held) << "] as the unit of row " << gyou << " of group " << group;
        if (how != 3 && before.substr(offset, 4) != want && doc && tell("unit list changed", doc->isModified()))
            ADD_FAILURE() << "単位入力 wrote [" << unit << "] into row " << gyou << " and the document does not count as changed";
        return Change::Edit;
    }

    // 歩掛け選択 → 電気設備盤歩掛 → line 1 taken back, a quantity, 歩掛追加, then 内訳に送る (the
    // rate goes into 歩掛１ of the cursor row) or キャンセル.
    // Only on a row that names a labour line: a rate without one is said at every recalculation.
    Change bukakeSelect() {
        GyouStore& d = store();
        if (d.CurGyou() > d.GyouCount() || G::toInt(cursorRow(), G::Roumu1No) < 1)
            return Change::None;
        const std::string quantity = std::to_string(1 + pick(9));
        const bool send = pick(4) != 0;
        note("歩掛け選択(" + quantity + (send ? ",send)" : ",cancel)"));
        const std::size_t pending = hb().pendingAnswers();
        hb().expectDialog([](headless::DialogDriver& dd) { dd.click(1260); }, CBukakeSelectDialog::kDialogId);
        hb().expectDialog(
            [&](headless::DialogDriver& dd) {
                dd.doubleClick(CBukakeDialog::kList, 0).type(CBukakeDialog::kSuuryou, quantity).click(CBukakeDialog::kBukakeAdd);
                dd.click(send ? CBukakeDialog::kUtiwakeSend : IDCANCEL);
            },
            CBukakeDialog::kDialogId);
        const int item = d.CurKoumoku(), gyou = d.CurGyou();
        const std::string before = padded(d.WorkGyouAt(gyou));
        command(*g, ID_BUKAKE_SELECT);
        EXPECT_EQ(hb().pendingAnswers(), pending) << "歩掛け選択 showed no table";
        // The command only writes the rate: the row is priced with it by the next recalculation
        // of the row or its item (typing in the item, a save, printing). Until then the row's
        // figures are those of the row as it was stored before.
        if (item == d.CurKoumoku() && gyou <= d.GyouCount()) {
            const std::string after = padded(d.WorkGyouAt(gyou));
            if (G::raw(after, G::Bukake1) != G::raw(before, G::Bukake1))
                ratesWaiting.push_back({d.WorkRowId(gyou), std::string(G::raw(after, G::Hinmei)),
                                        std::string(G::raw(after, G::Bukake1)), before});
        }
        return send ? Change::Edit : Change::None;
    }
    // 単価変換 of the totals: the unit prices of one source category times 2 on the page shown or
    // on every page, the cursor row among them.
    Change tankaHenkan() {
        GyouStore& d = store();
        const bool all = pick(2);
        const int cursorPage = d.CurKoumoku();
        // Doubling prices doubles the rows' amounts, and a page's sum and the summary row that
        // follows the page (times that row's own quantity) grow with them: an amount whose double
        // no longer fits twelve digits is said, not converted. Not here.
        for (int page = 1; page <= groups; ++page)
            for (const std::string& row : rowsOf(page))
                for (int f : {G::Kingaku1, G::Kingaku2})
                    if (std::abs(G::toDecimal(row, f).toDouble()) * 2 >= 1e12)
                        return Change::None;
        std::map<std::pair<int, int>, Decimal> before;
        for (int page = 1; page <= groups; ++page) {
            if (!all && page != cursorPage)
                continue;
            std::vector<std::string> rows = rowsOf(page);
            if (page == cursorPage && d.CurGyou() <= static_cast<int>(rows.size()))
                rows[static_cast<std::size_t>(d.CurGyou() - 1)] = cursorRow();
            // A summary row that follows a page takes the page's sum, whatever its own price.
            const std::vector<int> paired = page == 1 ? heldPairsNow(false) : std::vector<int>();
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (readable(G::raw(rows[i], G::BunNo)) == kHenkanBun && !(i < paired.size() && paired[i] != 0)) {
                    const Decimal p = G::toDecimal(rows[i], G::Tanka1);
                    if (p.toDouble() >= 1000000)
                        return Change::None;   // twice that no longer fits the column
                    if (!p.isZero())
                        before[{page, static_cast<int>(i) + 1}] = p;
                    if (page == 1 && !p.isZero())
                        convertedSummaryRows.insert(identityOf(rows[i]));
                }
        }
        note(all ? "単価変換(all)" : "単価変換(page)");
        hb().expectDialog(
            [all](headless::DialogDriver& dd) {
                dd.type(CTankaHenkanDialog::kStartBun, kHenkanBun).type(CTankaHenkanDialog::kKakeritu, "2");
                if (all)
                    dd.click(CTankaHenkanDialog::kAllKoumoku);
                dd.click(IDOK);
            },
            CTankaHenkanDialog::kDialogId);
        hb().expectMessageBox(IDOK);
        const int cursor = d.CurGyou();
        const std::size_t pending = hb().pendingAnswers();
        command(*g, ID_TANKA_HENKAN);
        EXPECT_EQ(hb().pendingAnswers(), pending - 2) << "単価変換 asked other than its dialog and its warning";
        EXPECT_EQ(store().CurGyou(), cursor) << "単価変換 moved the cursor off the row drawn at the caret";
        for (const auto& [at, price] : before) {
            const std::vector<std::string> rows = rowsOf(at.first);
            const Decimal now = at.second <= static_cast<int>(rows.size())
                                    ? G::toDecimal(rows[static_cast<std::size_t>(at.second - 1)], G::Tanka1)
                                    : Decimal();
            // (The totals' unit prices are whole: rounded at one decimal, the decimal dropped.)
            if (tell("単価変換 of page " + std::to_string(at.first), now == whole(price * Decimal::fromScaled(2, 0))))
                ADD_FAILURE() << "単価変換 left row " << at.second << " of page " << at.first << " at "
                              << now.toString() << ", not twice " << price.toString()
                              << (at.first == cursorPage && at.second == cursor ? " (the cursor row)" : "");
        }
        return Change::Any;
    }
    // A range picked as the user picks it: a click on 品名 of its first screen line and one on
    // its last (with `enter`, then Enter, as the estimate takes it), until the questions queued
    // for the command are answered. False, with a failure, when it took no range.
    bool pickRange(int firstLine, int lastLine, std::size_t pending, bool enter, const char* what) {
        for (int line : {firstLine, lastLine}) {
            if (hb().pendingAnswers() == pending)
                break;
            click(*g, G::Hinmei, line);
        }
        if (hb().pendingAnswers() != pending && enter)
            hb().sendChar(*g, '\r');
        if (hb().pendingAnswers() == pending)
            return true;
        ADD_FAILURE() << what << " took no range";
        return false;
    }
    // 数量変換 (the take-off quantities) or 単価変換 by rows (the unit prices) of the estimate, on one
    // to three rows from the cursor's, picked by their 品名 as the command asks, times 2. The
    // rows' figures follow from the recalculation the command runs; an undo copy is taken.
    Change rangeConversion(bool prices) {
        GyouStore& d = store();
        if (kind != Kind::Estimate || d.CurGyou() > d.GyouCount())
            return Change::None;
        const int first = d.CurGyou(), firstLine = d.ScreenGyou();
        const int onScreen = std::min(d.GyouCount(), d.TopGyou() + g->m_VisibleGyou);
        const int last = std::min(first + pick(3), onScreen);
        // A doubled quantity past eight digits, a price past ten or an amount past twelve is said,
        // not made.
        for (const std::string& row : rowsOf(d.CurKoumoku()))
            for (const auto& [f, limit] : {std::pair{int(G::HiroidasiSuu1), 1e7}, {int(G::HiroidasiSuu2), 1e7},
                                           {int(G::SekisanSuu1), 1e7}, {int(G::SekisanSuu2), 1e7},
                                           {int(G::Tanka1), 1e9}, {int(G::Tanka2), 1e9},
                                           {int(G::FukugouTanka1), 1e9}, {int(G::FukugouTanka2), 1e9},
                                           {int(G::Kingaku1), 1e11}, {int(G::Kingaku2), 1e11}})
                if (std::abs(G::toDecimal(row, f).toDouble()) * 2 >= limit)
                    return Change::None;
        note(std::string(prices ? "単価変換(" : "数量変換(") + std::to_string(first) + "-" + std::to_string(last) + ")");
        const std::size_t pending = hb().pendingAnswers();
        hb().expectMessageBox(IDOK, prices ? "行単位で単価を変換します" : "行単位で数量を変換します");
        command(*g, prices ? ID_GYOU_TANKA_HENKAN : ID_SUU_HENKAN);
        if (hb().pendingAnswers() != pending) {
            ADD_FAILURE() << "the conversion asked for no range";
            return Change::None;
        }
        hb().expectDialog(
            [prices](headless::DialogDriver& dd) {
                dd.type(prices ? CGyouTankaHenkanDialog::kKakeritu : CSuuHenkanDialog::kKakeritu, "2");
                dd.click(IDOK);
            },
            prices ? CGyouTankaHenkanDialog::kDialogId : CSuuHenkanDialog::kDialogId);
        hb().expectMessageBox(IDOK, prices ? "実行した場合" : "選択した行の数量を変換します");
        if (!pickRange(firstLine, firstLine + (last - first), pending, false, "the conversion"))
            return Change::None;
        rowCommandSinceReopen = true;   // the command took an undo copy
        return Change::Any;
    }

    // One to three rows from any row on the screen, to be picked by clicks on their 品名: the
    // first and last row and the screen line of the first.
    struct ScreenRange {
        int first, firstLine, last;
    };
    ScreenRange rangeOnScreen() {
        GyouStore& d = store();
        const int onScreen = std::min(d.GyouCount(), d.TopGyou() + g->m_VisibleGyou);
        const int first = onScreen > d.TopGyou() ? d.TopGyou() + 1 + pick(onScreen - d.TopGyou()) : d.CurGyou();
        return {first, first - d.TopGyou(), std::min(first + pick(3), onScreen)};
    }
    // What a recalculation writes into a row (and in a computed row its prices and quantities too)
    // blanked: the fields a row command leaves to the figure checks.
    std::string userFields(std::string row) {
        std::vector<int> figures = {G::SekisanSuu1, G::SekisanSuu2, G::FukugouTanka1, G::FukugouTanka2,
                                    G::Kingaku1, G::Kingaku2};
        const auto* doc = dynamic_cast<const CKivDoc*>(&store());
        if (doc && doc->GetSetteiValues().isComputed(G::toInt(row, G::BunNo)))
            figures.insert(figures.end(), {G::Tanka1, G::Tanka2, G::HiroidasiSuu1, G::HiroidasiSuu2});
        for (int f : figures)
            G::blank(row, f);
        return row;
    }

    // Every group's rows as stored, the cursor row as typed into: what a row command finds.
    std::map<int, std::vector<std::string>> rowsAsTyped() {
        GyouStore& d = store();
        std::map<int, std::vector<std::string>> rows;
        for (int group = 1; group <= groups; ++group)
            rows[group] = rowsOf(group);
        if (d.CurGyou() <= d.GyouCount())
            rows[d.CurKoumoku()][static_cast<std::size_t>(d.CurGyou() - 1)] = cursorRow();
        return rows;
    }
    // After a row command: every row of every item (`before`: as the command found them, the
    // cursor row `cursor` of item `group` as typed into) is what `reached` makes of it, or as it
    // was where `reached` gives nothing; the fields a recalculation writes are left to the figure
    // checks, and the cursor row, whose typing the command enters, to them too. A change made
    // counts, unless the command was `declined`.
    void rowsAsWanted(const std::string& what, const std::map<int, std::vector<std::string>>& before, int group,
                      int cursor, bool declined,
                      const std::function<std::optional<std::string>(int, int, std::string)>& reached) {
        bool changed = false;
        for (int k = 1; k <= groups; ++k) {
            const std::vector<std::string> now = rowsOf(k);
            const std::vector<std::string>& was = before.at(k);
            if (now.size() != was.size()) {
                ADD_FAILURE() << what << " left item " << k << " with " << now.size() << " rows, it held " << was.size();
                return;
            }
            for (std::size_t i = 0; i < now.size(); ++i) {
                const int gyou = static_cast<int>(i) + 1;
                changed = changed || now[i] != was[i];
                if (k == group && gyou == cursor)
                    continue;
                const std::optional<std::string> want = reached(k, gyou, was[i]);
                if (const std::string diff = saved::rowDifference(userFields(now[i]), userFields(want.value_or(was[i])));
                    !diff.empty()) {
                    ADD_FAILURE() << what << (declined ? " declined" : "") << " left row " << gyou << " ["
                                  << text::toUtf8(trimmed(G::raw(now[i], G::Hinmei))) << "] of item " << k
                                  << (want ? " (in reach)" : " (out of reach)") << ":" << diff;
                    return;
                }
            }
        }
        const auto* doc = dynamic_cast<const Document*>(&store());
        if (changed && !declined && doc)
            EXPECT_TRUE(doc->isModified()) << what << " changed rows and left the document unchanged";
    }

    // The blanking commands of the estimate: その他労務費削除 and 備考２削除 over every row of
    // every item, ﾊﾂﾘ歩掛け削除 and 歩掛け～備考2削除 over one to three rows picked by their 品名
    // (now and then the end row typed past the item's last in the dialog); now and then a question
    // or the dialog declined. Every row reached has the command's fields blank (歩掛け～備考2削除
    // writes 補給 1.0), every other field the user gave stands, the cursor stays in its item (on
    // its row after a whole-estimate command) and a change counts. The figures follow from the recalculation, which the figure model
    // checks; no undo copy is taken.
    Change blankingCommand() {
        GyouStore& d = store();
        if (kind != Kind::Estimate || d.CurGyou() > d.GyouCount())
            return Change::None;
        enum { Sonota, Bikou2, Haturi, BukakeBikou2 };
        // The commands over the whole estimate leave little for the later steps: half as often.
        const int which = std::array{Sonota, Bikou2, Haturi, Haturi, BukakeBikou2, BukakeBikou2}[static_cast<std::size_t>(pick(6))];
        const bool ranged = which == Haturi || which == BukakeBikou2;
        // 0: carried out; 1: the first question declined; 2: the dialog cancelled; 3: the
        // confirmation declined.
        const int decline = pick(6) != 0 ? 0 : ranged ? 1 + pick(3) : 1;
        const int group = d.CurKoumoku(), cursor = d.CurGyou();
        const auto [first, firstLine, last] = ranged ? rangeOnScreen() : ScreenRange{cursor, d.ScreenGyou(), cursor};
        const bool pastEnd = ranged && pick(8) == 0;
        static constexpr const char* kNames[] = {"その他労務費削除", "備考２削除", "ﾊﾂﾘ歩掛け削除", "歩掛け～備考2削除"};
        note(std::string(kNames[which]) + (ranged ? "(" + std::to_string(first) + "-" + (pastEnd ? "999" : std::to_string(last)) + ")" : "") +
             (decline ? "(declined at " + std::to_string(decline) + ")" : ""));
        std::vector<int> blanked;
        std::vector<int> remarks = {G::Bikou2, G::Roumu1Bikou, G::Roumu2Bikou, G::Roumu3Bikou};
        for (int line = 0; line < 7; ++line)
            remarks.push_back(G::Zai1Bikou + 8 * line);
        switch (which) {
        case Sonota: blanked = {G::Sonota1Ritu, G::Sonota2Ritu}; break;
        case Bikou2: blanked = remarks; break;
        case Haturi: blanked = {G::HaturiRitu}; break;
        default:
            blanked = {G::Bukake1, G::Bukake2, G::Sonota1Ritu, G::Sonota2Ritu, G::FuzokuRitu, G::TugiteRitu,
                       G::SetugouRitu, G::SijiRitu, G::HaturiRitu, G::ZatuzaiRitu};
            blanked.insert(blanked.end(), remarks.begin(), remarks.end());
        }
        const std::map<int, std::vector<std::string>> before = rowsAsTyped();
        const std::size_t pending = hb().pendingAnswers();
        static constexpr int kIds[] = {ID_SONOTA_ROUMU_DELETE, ID_BIKOU2_DELETE, ID_HATURI_DELETE, ID_BUKAKE_BIKOU2_DELETE};
        static constexpr const char* kAsks[] = {"その他労務費掛け率を消去します", "備考２と詳細の備考を消去します",
                                                "ハツリ歩掛けを消去します。開始行",
                                                "行単位でデーターの歩掛け～備考2を削除します。開始行"};
        hb().expectMessageBox(decline == 1 ? IDCANCEL : IDOK, kAsks[which]);
        command(*g, kIds[which]);
        if (hb().pendingAnswers() != pending) {
            ADD_FAILURE() << kNames[which] << " asked nothing";
            return Change::None;
        }
        if (ranged && decline != 1) {
            hb().expectDialog(
                [=](headless::DialogDriver& dd) {
                    if (pastEnd)
                        dd.type(GyouRangeDialog::kEndGyou, "999");
                    dd.click(decline == 2 ? IDCANCEL : IDOK);
                },
                which == Haturi ? CHaturi_delDialog::kDialogId : CRoumu_bikou2delDialog::kDialogId);
            if (decline != 2)
                hb().expectMessageBox(decline == 3 ? IDCANCEL : IDOK,
                                      which == Haturi ? "ハツリ歩掛けを消去して改修工事に変換します"
                                                      : "行単位でデーターの歩掛け～備考2を削除します。実行すると");
            if (!pickRange(firstLine, firstLine + (last - first), pending, false, kNames[which]))
                return Change::None;
        }
        EXPECT_EQ(hb().pendingAnswers(), pending) << kNames[which] << " did not ask what it asks";
        // (A range command leaves the cursor where the picking clicks took it.)
        if (store().CurKoumoku() != group || (!ranged && store().CurGyou() != cursor))
            ADD_FAILURE() << kNames[which] << " left the cursor on row " << store().CurGyou() << " of item "
                          << store().CurKoumoku() << ", it stood on row " << cursor << " of item " << group;
        rowsAsWanted(kNames[which], before, group, cursor, decline != 0, [&](int k, int gyou, std::string row) -> std::optional<std::string> {
            if (decline || (ranged && (k != group || gyou < first || gyou > (pastEnd ? 999 : last))))
                return std::nullopt;
            for (int f : blanked)
                G::blank(row, f);
            if (which == BukakeBikou2)
                G::putNumber(row, G::Hokyuu, "1.0");
            return row;
        });
        return Change::Any;
    }

    // The master's 備考２削除 (the category shown) and 備考２一括削除 (every category), now and then
    // declined: 備考2 and the seven material remarks of every row reached are blank, every other
    // field stands, the cursor stays on its row, and a change counts.
    Change masterRemarksDeletion() {
        GyouStore& d = store();
        if (kind != Kind::Master || d.CurGyou() > d.GyouCount())
            return Change::None;
        const bool all = pick(2);
        const bool declined = pick(6) == 0;
        const char* name = all ? "備考２一括削除" : "備考２削除";
        note(std::string(name) + (declined ? "(declined)" : ""));
        const int group = d.CurKoumoku(), cursor = d.CurGyou();
        const std::map<int, std::vector<std::string>> before = rowsAsTyped();
        const std::size_t pending = hb().pendingAnswers();
        hb().expectMessageBox(declined ? IDCANCEL : IDOK, all ? "全分類の備考２と詳細の備考を消去します" : "各分類の備考２と詳細の備考を消去します");
        command(*g, all ? ID_BIKOU2_DELETE_ALL : ID_BIKOU2_DELETE);
        EXPECT_EQ(hb().pendingAnswers(), pending) << name << " did not ask its question";
        if (store().CurKoumoku() != group || store().CurGyou() != cursor)
            ADD_FAILURE() << name << " left the cursor on row " << store().CurGyou() << " of category "
                          << store().CurKoumoku() << ", it stood on row " << cursor << " of category " << group;
        rowsAsWanted(name, before, group, cursor, declined, [&](int k, int, std::string row) -> std::optional<std::string> {
            if (declined || (!all && k != group))
                return std::nullopt;
            G::blank(row, G::Bikou2);
            for (int line = 0; line < 7; ++line)
                G::blank(row, G::Zai1Bikou + 8 * line);
            return row;
        });
        return Change::Any;
    }

    // --- The master's price commands over many rows: 単価変換、削除 and その他率を変換 over a range
    // of categories picked by double clicks in 分類選択, 行を指定して単価変換 over rows picked by
    // two clicks, and 歩掛け選択 into the cursor row; now and then declined at a question or a
    // dialog. Every row of every category is held to what the rules, worked out here, make of the
    // rows as the command found them; the composites follow through the master's own pricing.
    static constexpr int kMasterPriceFields[] = {13, 14, 42, 43, 50, 51, 58, 59, 66, 67, 74, 75, 82, 83, 90, 91};
    // A factor the dialogs take, and now and then 0, which clears the prices.
    std::string masterFactor() {
        static constexpr const char* kFactors[] = {"1.1", "0.9", "1.05", "2", "0.5", "1.25", "1", "0.85", "1.5", "3", "0.75", "0"};
        return kFactors[pick(static_cast<int>(std::size(kFactors)))];
    }
    // The sixteen unit prices of `row` times `factor`: a product of 0 blanks its field, any other
    // is rounded to tenths and its tenths dropped (the ten characters "%12.1f" begins with).
    static std::string pricesTimes(std::string row, const Decimal& factor) {
        for (int f : kMasterPriceFields) {
            const Decimal v = masterprice::number(saved::field(row, f)) * factor;
            saved::putRight(row, f, v.isZero() ? std::string() : whole(v).toString());
        }
        return row;
    }
    // No product of the prices of `rows` comes near ten digits: the run does not meet the word on
    // prices too wide for their field.
    static bool pricesFit(const std::vector<std::string>& rows, const Decimal& factor) {
        for (const std::string& row : rows)
            for (int f : kMasterPriceFields)
                if (std::abs((masterprice::number(saved::field(row, f)) * factor).toDouble()) >= 1e9)
                    return false;
        return true;
    }
    // A row of the master that a category conversion over `from`..`to` reaches: its own category
    // number (field 1) lies in the range.
    static bool inBunRange(const std::string& row, int from, int to) {
        const long long bun = saved::wholeNumber(row, G::KoumokuNo);
        return bun != 0 && bun >= from && bun <= to;
    }
    // 分類選択 driven by double clicks on the categories `clicks` (the first gives the first of the
    // range, the last the last), then OK or キャンセル.
    static void pickBuns(headless::DialogDriver& dd, const std::vector<int>& clicks, bool ok) {
        TreeView* t = dd.dialog().tree(CMbunSerectDialog::kTree);
        if (!t) {
            ADD_FAILURE() << "分類選択 shows no tree";
            dd.click(IDCANCEL);
            return;
        }
        for (int bun : clicks) {
            TreeItem item = t->childItem(t->rootItem());
            for (int k = 1; k < bun && item; ++k)
                item = t->nextSiblingItem(item);
            if (!item) {
                ADD_FAILURE() << "分類選択 lists no category " << bun;
                continue;
            }
            t->selectItem(item);
            dd.dialog().userDoubleClick(CMbunSerectDialog::kTree);
        }
        dd.click(ok ? IDOK : IDCANCEL);
    }
    // The double clicks that pick `from`..`to`, now and then with a click between them.
    std::vector<int> bunClicks(int from, int to) {
        std::vector<int> clicks = {from};
        if (pick(4) == 0)
            clicks.push_back(1 + pick(groups));
        clicks.push_back(to);
        return clicks;
    }
    // The rows a command leaves to the recalculation besides the composites: a row shown by its
    // composite takes that as its unit prices.
    static std::string withOwnPrices(std::string want, const std::string& now) {
        if (showsComposite(want))
            for (int f : {G::Tanka1, G::Tanka2})
                saved::putRight(want, f, text::trimBlanks(saved::field(now, f)));
        return want;
    }

    // A category conversion's course: 0 carried out, 1 the question declined, 2 分類選択
    // cancelled, 3 the parameters' dialog cancelled, 4 the confirmation declined; the range
    // picked and the double clicks that pick it.
    struct BunCourse {
        int decline, from, to;
        std::vector<int> clicks;
    };
    BunCourse bunCourse() {
        BunCourse c;
        c.decline = pick(5) != 0 ? 0 : 1 + pick(4);
        c.from = 1 + pick(groups);
        c.to = 1 + pick(groups);
        if (c.from > c.to)
            std::swap(c.from, c.to);
        c.clicks = bunClicks(c.from, c.to);
        return c;
    }
    // The parameters' dialog shows the range the conversion will take.
    static void rangeShown(headless::DialogDriver& dd, int fromId, int toId, int from, int to, const char* what) {
        if (dd.text(fromId) != std::to_string(from) || dd.text(toId) != std::to_string(to))
            ADD_FAILURE() << what << " shows the range " << dd.text(fromId) << "-" << dd.text(toId) << ", not " << from
                          << "-" << to;
    }
    void cursorStayed(const char* what, int group, int cursor) {
        if (store().CurKoumoku() != group || store().CurGyou() != cursor)
            ADD_FAILURE() << what << " left the cursor on row " << store().CurGyou() << " of category "
                          << store().CurKoumoku() << ", it stood on row " << cursor << " of category " << group;
    }

    Change masterBulk() {
        if (pick(4) == 0)
            return masterBukakeSelect();
        switch (pick(3)) {
        case 0: return masterTankaHenkan();
        case 1: return masterSonotaHenkan();
        default: return masterGyouTankaHenkan();
        }
    }

    // The master's 歩掛け選択 on a row that names a labour line: 電気設備盤歩掛, line 1 taken back, a
    // quantity, 歩掛追加, then 内訳に送る or キャンセル. 内訳に送る writes the corrected rate the
    // calculator shows into 歩掛１ of the cursor row ("%6.3f"), every other field of every row
    // standing; キャンセル writes nothing. The row is priced with the rate at once: the composite
    // the master stores is the rate's.
    Change masterBukakeSelect() {
        GyouStore& d = store();
        if (kind != Kind::Master || d.CurGyou() > d.GyouCount())
            return Change::None;
        // A rate without a labour line is said at every pricing of its row: the user first clicks
        // a row on the screen that names one, when the cursor row does not.
        if (G::toInt(cursorRow(), G::Roumu1No) < 1) {
            if (!IsFieldShown(*g->Desc().Table, G::Hinmei, g->m_HScrollPairs))
                return Change::None;
            const std::vector<std::string> rows = rowsOf(d.CurKoumoku());
            std::vector<int> lines;
            for (int line = 1; line <= g->m_VisibleGyou && d.TopGyou() + line <= d.GyouCount(); ++line)
                if (G::toInt(rows[static_cast<std::size_t>(d.TopGyou() + line - 1)], G::Roumu1No) >= 1)
                    lines.push_back(line);
            if (lines.empty())
                return Change::None;
            const int line = lines[static_cast<std::size_t>(pick(static_cast<int>(lines.size())))];
            note("click(" + std::to_string(G::Hinmei) + "," + std::to_string(line) + ")");
            click(*g, G::Hinmei, line);
            if (d.CurGyou() > d.GyouCount() || G::toInt(cursorRow(), G::Roumu1No) < 1)
                return Change::Edit;
        }
        const std::string quantity = std::to_string(1 + pick(9));
        const bool send = pick(4) != 0;
        note("歩掛け選択(" + quantity + (send ? ",send)" : ",cancel)"));
        const int group = d.CurKoumoku(), cursor = d.CurGyou();
        const std::map<int, std::vector<std::string>> before = rowsAsTyped();
        auto shown = std::make_shared<std::string>();
        const std::size_t pending = hb().pendingAnswers();
        hb().expectDialog([](headless::DialogDriver& dd) { dd.click(1260); }, CBukakeSelectDialog::kDialogId);
        hb().expectDialog(
            [=](headless::DialogDriver& dd) {
                dd.doubleClick(CBukakeDialog::kList, 0).type(CBukakeDialog::kSuuryou, quantity).click(CBukakeDialog::kBukakeAdd);
                *shown = dd.text(CBukakeDialog::kSyuusei);
                dd.click(send ? CBukakeDialog::kUtiwakeSend : IDCANCEL);
            },
            CBukakeDialog::kDialogId);
        command(*g, ID_BUKAKE_SELECT);
        EXPECT_EQ(hb().pendingAnswers(), pending) << "歩掛け選択 showed no table";
        char rate[32];
        std::snprintf(rate, sizeof rate, "%6.3f", std::atof(shown->c_str()));
        rowsAsWanted("歩掛け選択", before, group, 0, !send, [&](int k, int gyou, std::string row) -> std::optional<std::string> {
            if (!send || k != group || gyou != cursor)
                return std::nullopt;
            saved::putRight(row, G::Bukake1, rate);
            return row;
        });
        return send ? Change::Edit : Change::None;
    }

    // 単価変換、削除: the question (declined: category 1 alone), 分類選択 (キャンセル: category 1
    // alone), the factor, the confirmation. Each row of the range has its prices times the factor;
    // no undo copy is taken.
    Change masterTankaHenkan() {
        GyouStore& d = store();
        if (kind != Kind::Master || d.CurGyou() > d.GyouCount())
            return Change::None;
        // The question declined or 分類選択 cancelled go on with category 1.
        auto [decline, from, to, clicks] = bunCourse();
        if (decline == 1 || decline == 2)
            from = to = 1;
        const std::string factorText = masterFactor();
        const Decimal factor = text::parseDecimal(factorText);
        const int group = d.CurKoumoku(), cursor = d.CurGyou();
        const std::map<int, std::vector<std::string>> before = rowsAsTyped();
        for (const auto& [k, rows] : before)
            if (!pricesFit(rows, factor))
                return Change::None;
        note("単価変換、削除(" + std::to_string(from) + "-" + std::to_string(to) + ",x" + factorText +
             (decline ? ",declined at " + std::to_string(decline) : "") + ")");
        const std::size_t pending = hb().pendingAnswers();
        hb().expectMessageBox(decline == 1 ? IDCANCEL : IDOK, "分類毎に単価を変換、削除します。");
        if (decline != 1)
            hb().expectDialog([=](headless::DialogDriver& dd) { pickBuns(dd, clicks, decline != 2); },
                              CMbunSerectDialog::kDialogId);
        hb().expectDialog(
            [=](headless::DialogDriver& dd) {
                rangeShown(dd, CMtankaHenkanDialog::kBunFrom, CMtankaHenkanDialog::kBunTo, from, to, "単価変換、削除");
                dd.type(CMtankaHenkanDialog::kKakeritu, factorText).click(decline == 3 ? IDCANCEL : IDOK);
            },
            CMtankaHenkanDialog::kDialogId);
        if (decline != 3)
            hb().expectMessageBox(decline == 4 ? IDCANCEL : IDOK, "実行すると元には戻りません。よろしいですか？");
        command(*g, ID_TANKA_HENKAN);
        EXPECT_EQ(hb().pendingAnswers(), pending) << "単価変換、削除 did not ask what it asks";
        cursorStayed("単価変換、削除", group, cursor);
        const bool declined = decline >= 3;
        rowsAsWanted("単価変換、削除", before, group, 0, declined, [&](int k, int gyou, std::string row) -> std::optional<std::string> {
            if (declined || !inBunRange(row, from, to))
                return std::nullopt;
            return withOwnPrices(pricesTimes(row, factor), rowsOf(k)[static_cast<std::size_t>(gyou - 1)]);
        });
        return Change::Any;
    }

    // その他率を変換: the question, 分類選択, the two rates (empty clears, a number is written as
    // typed, right-aligned; a row without labour and without 雑材 is only cleared), the
    // confirmation; any of them declined changes nothing. No undo copy is taken.
    Change masterSonotaHenkan() {
        GyouStore& d = store();
        if (kind != Kind::Master || d.CurGyou() > d.GyouCount())
            return Change::None;
        const auto [decline, from, to, clicks] = bunCourse();
        static constexpr const char* kRates[] = {"", "0.1", "0.05", "0.2", "1", ".15", "0.3"};
        const std::string rate1 = kRates[pick(7)], rate2 = kRates[pick(7)];
        const int group = d.CurKoumoku(), cursor = d.CurGyou();
        const std::map<int, std::vector<std::string>> before = rowsAsTyped();
        note("その他率を変換(" + std::to_string(from) + "-" + std::to_string(to) + ",[" + rate1 + "],[" + rate2 + "]" +
             (decline ? ",declined at " + std::to_string(decline) : "") + ")");
        const std::size_t pending = hb().pendingAnswers();
        hb().expectMessageBox(decline == 1 ? IDCANCEL : IDOK, "分類毎にその他を変換します。");
        if (decline != 1)
            hb().expectDialog([=](headless::DialogDriver& dd) { pickBuns(dd, clicks, decline != 2); },
                              CMbunSerectDialog::kDialogId);
        if (decline == 0 || decline >= 3)
            hb().expectDialog(
                [=](headless::DialogDriver& dd) {
                    rangeShown(dd, CMsonotahenkanDialog::kBunFrom, CMsonotahenkanDialog::kBunTo, from, to, "その他率を変換");
                    dd.type(CMsonotahenkanDialog::kSonota1Ritu, rate1).type(CMsonotahenkanDialog::kSonota2Ritu, rate2);
                    dd.click(decline == 3 ? IDCANCEL : IDOK);
                },
                CMsonotahenkanDialog::kDialogId);
        if (decline == 0 || decline == 4)
            hb().expectMessageBox(decline == 4 ? IDCANCEL : IDOK, "実行すると元には戻りません。よろしいですか？");
        command(*g, ID_SONOTA_HENKAN);
        EXPECT_EQ(hb().pendingAnswers(), pending) << "その他率を変換 did not ask what it asks";
        cursorStayed("その他率を変換", group, cursor);
        rowsAsWanted("その他率を変換", before, group, 0, decline != 0, [&](int, int, std::string row) -> std::optional<std::string> {
            if (decline || !inBunRange(row, from, to))
                return std::nullopt;
            const bool unused = masterprice::number(saved::field(row, G::Bukake1)).isZero() &&
                                masterprice::number(saved::field(row, G::Bukake2)).isZero() &&
                                masterprice::number(saved::field(row, G::ZatuzaiRitu)).isZero();
            for (const auto& [f, rate] : {std::pair{int(G::Sonota1Ritu), rate1}, {int(G::Sonota2Ritu), rate2}})
                if (rate.empty() || !unused)
                    saved::putRight(row, f, rate);
            return row;
        });
        return Change::Any;
    }

    // 行を指定して単価変換 over one to three rows on the screen picked by their 品名 (now and then
    // the end row typed past the category's last), a factor and a remark (which the master does
    // not keep); now and then the question, the dialog or the confirmation declined. Once
    // confirmed, an undo copy is taken: now and then 元に戻す right after gives back every row.
    Change masterGyouTankaHenkan() {
        GyouStore& d = store();
        if (kind != Kind::Master || d.CurGyou() > d.GyouCount())
            return Change::None;
        const int decline = pick(6) != 0 ? 0 : 1 + pick(3);   // the question, the dialog, the confirmation
        const int group = d.CurKoumoku();
        const auto [first, firstLine, last] = rangeOnScreen();
        const bool pastEnd = pick(8) == 0;
        const std::string factorText = masterFactor(), remark = "R" + std::to_string(pick(100));
        const Decimal factor = text::parseDecimal(factorText);
        const std::map<int, std::vector<std::string>> before = rowsAsTyped();
        if (!pricesFit(before.at(group), factor))
            return Change::None;
        const int end = pastEnd ? 999 : last;
        note("行を指定して単価変換(" + std::to_string(first) + "-" + std::to_string(end) + ",x" + factorText + "," + remark +
             (decline ? ",declined at " + std::to_string(decline) : "") + ")");
        const std::size_t pending = hb().pendingAnswers();
        hb().expectMessageBox(decline == 1 ? IDCANCEL : IDOK, "行単位で単価を変換します。");
        command(*g, ID_GYOU_TANKA_HENKAN);
        if (decline != 1) {
            hb().expectDialog(
                [=](headless::DialogDriver& dd) {
                    if (pastEnd)
                        dd.type(CGyouTankaHenkanDialog::kEndGyou, "999");
                    dd.type(CGyouTankaHenkanDialog::kKakeritu, factorText).type(CGyouTankaHenkanDialog::kText, remark);
                    dd.click(decline == 2 ? IDCANCEL : IDOK);
                },
                CGyouTankaHenkanDialog::kDialogId);
            if (decline != 2)
                hb().expectMessageBox(decline == 3 ? IDCANCEL : IDOK, "実行した場合、１回のみ元に作業前に戻ります。");
            if (!pickRange(firstLine, firstLine + (last - first), pending, false, "行を指定して単価変換"))
                return Change::None;
        }
        EXPECT_EQ(hb().pendingAnswers(), pending) << "行を指定して単価変換 did not ask what it asks";
        if (store().CurKoumoku() != group)
            ADD_FAILURE() << "行を指定して単価変換 left category " << group << " for " << store().CurKoumoku();
        rowsAsWanted("行を指定して単価変換", before, group, 0, decline != 0, [&](int k, int gyou, std::string row) -> std::optional<std::string> {
            if (decline || k != group || gyou < first || gyou > end)
                return std::nullopt;
            return withOwnPrices(pricesTimes(row, factor), rowsOf(k)[static_cast<std::size_t>(gyou - 1)]);
        });
        if (decline)
            return Change::Any;
        rowCommandSinceReopen = true;   // the command took an undo copy
        if (pick(3) != 0)
            return Change::Any;
        note("undo");
        command(*g, ID_EDIT_UNDO);
        rowsAsWanted("元に戻す after 行を指定して単価変換", before, group, 0, false,
                     [](int, int, std::string row) -> std::optional<std::string> { return row; });
        return Change::Any;
    }

    // 撤去歩掛等に変換 over one to three rows on the screen: the kind of work 配管類 (factor 0.3)
    // or 配管類 再使用 (0.4), as removal, removal for reuse and re-installation, or installation
    // only; the note into 備考2 or 備考1; the その他 factor typed 0.10; now and then the first
    // question, the dialog or the confirmation declined. The rows in reach are what the rules of
    // the conversion, worked out here, make of them; re-installation of a kind not for reuse is
    // refused with a word and changes nothing. Once confirmed, one undo copy is taken.
    Change tekkyoConversion() {
        GyouStore& d = store();
        if (kind != Kind::Estimate || d.CurGyou() > d.GyouCount() || !figureModel)
            return Change::None;
        const bool reuse = pick(2);
        const int way = pick(3);   // 0 removal, 1 re-installation, 2 installation only
        const bool toBikou1 = pick(4) == 0;
        const int decline = pick(6) != 0 ? 0 : 1 + pick(3);   // the question, the dialog, the confirmation
        const int group = d.CurKoumoku(), cursor = d.CurGyou();
        const auto [first, firstLine, last] = rangeOnScreen();
        const bool refused = way == 1 && !reuse;
        note("撤去歩掛等に変換(" + std::to_string(first) + "-" + std::to_string(last) + (reuse ? ",再使用" : "") +
             (way == 1 ? ",再取付" : way == 2 ? ",取付のみ" : "") + (toBikou1 ? ",備考1" : "") +
             (decline ? ",declined at " + std::to_string(decline) : "") + ")");
        const std::map<int, std::vector<std::string>> before = rowsAsTyped();
        const std::size_t pending = hb().pendingAnswers();
        hb().expectMessageBox(decline == 1 ? IDCANCEL : IDOK, "行単位で労務費を撤去・取付工に変換します。開始行");
        command(*g, ID_TEKKYO_BUKAKE);
        if (hb().pendingAnswers() != pending) {
            ADD_FAILURE() << "撤去歩掛等に変換 asked nothing";
            return Change::None;
        }
        if (decline != 1) {
            hb().expectDialog(
                [=](headless::DialogDriver& dd) {
                    // Entry 1 配管類 0.3, entry 8 配管類 再使用 0.4.
                    dd.select(CTekkyoBukakeDialog::kKousyu, reuse ? 7 : 0);
                    dd.type(CTekkyoBukakeDialog::kSonotaKakeritu, "0.10");
                    if (toBikou1)
                        dd.click(CTekkyoBukakeDialog::kToBikou1);
                    if (way == 1)
                        dd.click(CTekkyoBukakeDialog::kSaisiyou);
                    else if (way == 2)
                        dd.click(CTekkyoBukakeDialog::kToritukeOnly);
                    dd.click(decline == 2 ? IDCANCEL : IDOK);
                },
                CTekkyoBukakeDialog::kDialogId);
            if (decline != 2)
                hb().expectMessageBox(decline == 3 ? IDCANCEL : IDOK, "材料単価、継ぎ手類、ハツリ、スリーブ等を消去して");
            if (decline == 0 && refused)
                hb().expectMessageBox(IDOK, "工種が 再使用 になっていません");
            if (!pickRange(firstLine, firstLine + (last - first), pending, false, "撤去歩掛等に変換"))
                return Change::None;
        }
        EXPECT_EQ(hb().pendingAnswers(), pending) << "撤去歩掛等に変換 did not ask what it asks";
        if (decline == 0)
            rowCommandSinceReopen = true;   // the confirmation took an undo copy
        if (store().CurKoumoku() != group)
            ADD_FAILURE() << "撤去歩掛等に変換 left the cursor in item " << store().CurKoumoku() << ", not " << group;
        const double kf = reuse ? 0.4 : 0.3;
        const std::string kfText = reuse ? "0.4" : "0.3";
        // A new rate in its six characters: two decimals from 100, three from 10, four below; in
        // the composite's rounding mode 3 rounded there, in the others one more decimal cut off.
        const int mode = figureSettings.fukugouMarume;
        auto rateText = [mode](double r) {
            const int decimals = r >= 100 ? 2 : r >= 10 ? 3 : 4;
            char buf[32];
            std::snprintf(buf, sizeof buf, "%*.*f", mode == 3 ? 6 : 7, mode == 3 ? decimals : decimals + 1, r);
            return std::string(buf).substr(0, 6);
        };
        rowsAsWanted("撤去歩掛等に変換", before, group, cursor, decline != 0 || refused,
                     [&](int k, int gyou, std::string row) -> std::optional<std::string> {
            if (decline || refused || k != group || gyou < first || gyou > last)
                return std::nullopt;
            const std::string was = row;
            for (int f : {G::TugiteRitu, G::SetugouRitu, G::SijiRitu, G::HaturiRitu, G::UnpanRitu, G::FuzokuRitu,
                          G::ZatuzaiRitu, G::Tanka1, G::Tanka2, G::Bikou1, G::Bikou2})
                G::blank(row, f);
            for (int line = 0; line < 7; ++line)
                for (int f : {G::Zai1Tanka1, G::Zai1Tanka2, G::Zai1Bikou})
                    G::blank(row, f + 8 * line);
            G::putText(row, toBikou1 ? G::Bikou1 : G::Bikou2,
                       text::sj(way == 2 ? "再使用" : way == 1 ? "撤去(再使用)+再取付" : reuse ? "撤去(再使用)" : "撤去"));
            if (way != 2)
                for (int f : {G::Sonota1Ritu, G::Sonota2Ritu})
                    if (!G::toDecimal(was, f).isZero())
                        G::putText(row, f, "0.10");
            if (G::toInt(was, G::FukuHyouji) == 0 && G::toInt(was, G::ZaiGoukei) == 0)
                G::putNumber(row, G::Hokyuu, "1.0");
            for (const auto& [rate, remark] : {std::pair{G::Bukake1, G::Roumu1Bikou}, {G::Bukake2, G::Roumu2Bikou},
                                              {G::Roumu3Bukake, G::Roumu3Bikou}}) {
                const double r = G::toDecimal(was, rate).toDouble();
                if (r == 0)
                    continue;
                const std::string old(G::raw(was, rate));
                G::putTextFitted(row, remark, text::sj("歩掛") + old +
                                            (way == 1 ? text::sj("人x(1+撤去掛率") + kfText + ")"
                                             : way == 2 ? text::sj("人")
                                                        : text::sj("人x 撤去掛率") + kfText));
                const double now = way == 1 ? r * (1 + kf) : way == 2 ? r : r * kf;
                if (way != 2 && now != 0)
                    row.replace(static_cast<std::size_t>(G::layout(rate).Offset), 6, rateText(now));
            }
            return row;
        });
        return Change::Any;
    }

    // 内訳書に単価表NO記入 over the whole estimate: 備考２を詳細の１に移動 checked or not, the prefix
    // as offered, typed 単価表- or emptied, now and then 単価ＮＯを１から整理します, now and then the
    // dialog or the question declined. The rows are what the numbering, worked out here, makes of
    // them: the number a row priced through its breakdown gets (after the highest found, or from 1),
    // the number an identical row already got, and the remarks 2 moved where they have room (a
    // remark with nowhere to go stays). The cursor stays on its row; no undo copy is taken.
    // The numbers 単価表NO記入 finds already given: on a row of its own (no row of a breakdown, or
    // one with its own price or remarks) priced through its breakdown, a text ending in digits;
    // the highest number, and the text before the digits of the last one, which it offers.
    static bool labourRated(const std::string& row) {
        for (int f : {G::Roumu1Bukake, G::Roumu2Bukake, G::Roumu3Bukake})
            if (!G::toDecimal(row, f).isZero())
                return true;
        return false;
    }
    static bool throughBreakdown(const std::string& row) {
        return !G::toDecimal(row, G::ZaiGoukei).isZero() || labourRated(row);
    }
    std::pair<int, std::string> numbersThere(const std::map<int, std::vector<std::string>>& rows) const {
        int highest = 0;
        std::string offered;
        for (int k = 1; k <= groups; ++k)
            for (const std::string& row : rows.at(k)) {
                bool own = G::isBlank(row, G::BunGyouNo) || !G::isBlank(row, G::Zai1Tanka1);
                for (int line = 0; line < 6; ++line)
                    own = own || !G::isBlank(row, G::Zai1Bikou + 8 * line);
                const std::string remark = trimmed(G::raw(row, G::Bikou1));
                if (remark.empty() || !own || !throughBreakdown(row))
                    continue;
                std::size_t digits = remark.size();
                while (digits > 0 && std::isdigit(static_cast<unsigned char>(remark[digits - 1])))
                    --digits;
                if (remark.size() - digits <= 9 && digits < remark.size())
                    highest = std::max(highest, std::stoi(remark.substr(digits)));
                std::string prefix = remark.substr(0, digits);
                while (!prefix.empty() && prefix.back() == ' ')
                    prefix.pop_back();
                offered = prefix;
            }
        return {highest, offered};
    }
    Change tankaNo() {
        GyouStore& d = store();
        if (kind != Kind::Estimate || d.CurGyou() > d.GyouCount() || !figureModel)
            return Change::None;
        const bool move = pick(3) != 0;
        const bool renumber = pick(4) == 0;
        int prefixWay = pick(3);   // 0 as offered, 1 typed 単価表-, 2 emptied
        const int decline = pick(6) != 0 ? 0 : 1 + pick(2);   // the dialog, the question
        const int group = d.CurKoumoku(), cursor = d.CurGyou();
        note(std::string("単価表NO記入(") + (move ? "move" : "") + (renumber ? ",renumber" : "") +
             (prefixWay == 1 ? ",単価表-" : prefixWay == 2 ? ",no prefix" : "") +
             (decline ? ",declined at " + std::to_string(decline) : "") + ")");
        const std::map<int, std::vector<std::string>> before = rowsAsTyped();
        // A text offered that is longer than the prefix's twelve bytes (a remark a conversion
        // wrote into 備考1) the dialog does not take: the user types the prefix.
        if (prefixWay == 0 && numbersThere(before).second.size() > 12)
            prefixWay = 1;
        const std::size_t pending = hb().pendingAnswers();
        hb().expectDialog(
            [=](headless::DialogDriver& dd) {
                if (!move)
                    dd.click(CTankaNoDialog::kMoveBikou2);
                if (prefixWay != 0)
                    dd.type(CTankaNoDialog::kPrefix, prefixWay == 1 ? "単価表-" : "");
                if (renumber)
                    dd.click(CTankaNoDialog::kRenumber);
                dd.click(decline == 1 ? IDCANCEL : IDOK);
            },
            CTankaNoDialog::kDialogId);
        if (decline != 1)
            hb().expectMessageBox(decline == 2 ? IDCANCEL : IDOK, "内訳書と単価表に印刷できるように単価表ＮＯを入れます");
        command(*g, ID_TANKA_NO);
        EXPECT_EQ(hb().pendingAnswers(), pending) << "単価表NO記入 did not ask what it asks";
        if (store().CurKoumoku() != group || store().CurGyou() != cursor)
            ADD_FAILURE() << "単価表NO記入 left the cursor on row " << store().CurGyou() << " of item "
                          << store().CurKoumoku() << ", it stood on row " << cursor << " of item " << group;
        // The rows as the command finds them: the current item is recalculated first, which
        // may change a composite unit price, part of what makes two rows identical.
        std::map<int, std::vector<std::string>> rows = before;
        for (int k = 1; k <= groups; ++k) {
            const std::vector<std::string> now = rowsOf(k);
            if (now.size() != rows[k].size())
                break;   // (said by rowsAsWanted)
            for (std::size_t i = 0; i < now.size(); ++i)
                rows[k][i].replace(static_cast<std::size_t>(G::layout(G::FukugouTanka1).Offset),
                                   static_cast<std::size_t>(G::layout(G::FukugouTanka1).Width),
                                   G::raw(now[i], G::FukugouTanka1));
        }
        auto nonZero = [](const std::string& row, int f) { return !G::toDecimal(row, f).isZero(); };
        // Two rows are identical by symbol, name and specification (the key left out) and their
        // composite unit price 1.
        auto identity = [](const std::string& row) {
            const auto& kikaku = G::layout(G::Kikaku);
            std::string key = row.substr(0, static_cast<std::size_t>(kikaku.Offset + kikaku.Width));
            key.replace(0, 8, 8, ' ');
            return key + std::string(G::raw(row, G::FukugouTanka1));
        };
        const auto [highest, offered] = numbersThere(rows);
        const std::string prefix = prefixWay == 0 ? offered : prefixWay == 1 ? text::sj("単価表-") : "";
        int counter = highest;
        if (renumber) {
            for (int k = 1; k <= groups; ++k)
                for (std::string& row : rows[k])
                    if (throughBreakdown(row) || nonZero(row, G::FukuHyouji))
                        G::blank(row, G::Bikou1);
            counter = 0;
        }
        std::vector<std::pair<std::string, std::string>> numbered;   // identity, 備考1
        for (int k = 1; k <= groups; ++k)
            for (std::string& row : rows[k]) {
                if (move) {
                    const std::string remark2(G::raw(row, G::Bikou2));
                    bool moved = false;
                    if (labourRated(row)) {
                        bool single = !G::isBlank(row, G::Zai1Hinmei) && G::isBlank(row, G::Zai1Bikou);
                        for (int line = 1; line < 7; ++line)
                            single = single && G::isBlank(row, G::Zai1Hinmei + 8 * line);
                        if (single) {
                            G::putTextFitted(row, G::Zai1Bikou, remark2);
                            moved = true;
                        }
                    } else {
                        if (G::isBlank(row, G::Bikou1) && !nonZero(row, G::ZaiGoukei) && !nonZero(row, G::FukuHyouji)) {
                            G::putTextFitted(row, G::Bikou1, remark2);
                            moved = true;
                        }
                        if (G::isBlank(row, G::Zai1Bikou)) {
                            G::putTextFitted(row, G::Zai1Bikou, remark2);
                            moved = true;
                        }
                    }
                    if (moved)
                        G::blank(row, G::Bikou2);
                }
                const auto same = std::find_if(numbered.begin(), numbered.end(),
                                               [&](const auto& n) { return n.first == identity(row); });
                if (same != numbered.end()) {
                    G::putTextFitted(row, G::Bikou1, same->second);
                    continue;
                }
                if (!throughBreakdown(row))
                    continue;
                if (G::isBlank(row, G::Bikou1))
                    G::putTextFitted(row, G::Bikou1, prefix + std::to_string(++counter));
                numbered.emplace_back(identity(row), std::string(G::raw(row, G::Bikou1)));
            }
        rowsAsWanted("単価表NO記入", before, group, cursor, decline != 0,
                     [&](int k, int gyou, const std::string&) -> std::optional<std::string> {
                         if (decline)
                             return std::nullopt;
                         return rows[k][static_cast<std::size_t>(gyou - 1)];
                     });
        return Change::Any;
    }

    // --- The style commands of the estimate's メニュー and 設定: 労務費計上様式に変更, 複合単価様式に
    // 変更 and 複合単価か労務費計上して積算を選択. The computed rows of the labour-posting style
    // come from the master file the profile names: the starter's master with the categories of
    // the eleven converted kinds replaced by rows of the test's own, row 2 of a category being its
    // kind's template (付属品２計算, 労務費2 and 労務費4 have none: no row of the run ever needs
    // them).
    using FigureSlot = kiv::test::EstimateFigureModel::Slot;
    // The converted kinds in their order of insertion slots, and the order in which the rows of
    // one place stand: the lump sums, then 労務費1, 労務費4, 労務費3, 労務費2.
    static constexpr FigureSlot kConvertedKinds[11] = {
        FigureSlot::Tugite,  FigureSlot::Setugouzai, FigureSlot::Sijizai,  FigureSlot::Unpanhi,
        FigureSlot::Fuzoku1, FigureSlot::Fuzoku2,    FigureSlot::Zatuzai,  FigureSlot::Roumuhi1,
        FigureSlot::Roumuhi2, FigureSlot::Roumuhi3,  FigureSlot::Roumuhi4};
    static constexpr int kPlaceOrder[11] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 9, 8};
    static constexpr int kFirstLabourKind = 7, kRoumu4Kind = 10, kUnpanKind = 3;
    // Each kind's template as the master holds it (empty: none).
    std::array<std::string, 11> styleTemplates;
    fs::path styleMasterPath;
    void writeStyleMaster() {
        std::string message;
        const auto starter = ReadMstRows(exeDir / DefaultMasterName("1"), message, true);
        ASSERT_TRUE(starter.has_value()) << message;
        std::set<int> codes;
        for (FigureSlot k : kConvertedKinds)
            codes.insert(figureSettings.codes[static_cast<std::size_t>(k)]);
        std::vector<std::string> rows;
        for (std::string row : *starter)
            if (!codes.count(G::koumokuOf(padded(row))))
                rows.push_back(padded(row));
        for (std::size_t i = 0; i < std::size(kConvertedKinds); ++i) {
            const FigureSlot k = kConvertedKinds[i];
            const int code = figureSettings.codes[static_cast<std::size_t>(k)];
            const bool none = k == FigureSlot::Fuzoku2 || k == FigureSlot::Roumuhi2 || k == FigureSlot::Roumuhi4;
            rows.push_back(keyedRow(code, 1, {{G::Hinmei, "title" + std::to_string(code)}}));
            styleTemplates[i].clear();
            if (none)
                continue;
            std::vector<std::pair<int, std::string>> f = {{G::Hinmei, "ひな形" + std::to_string(code)},
                                                          {G::Kikaku, "k" + std::to_string(i)}, {G::Tanni, "式"},
                                                          {G::Bikou2, "t" + std::to_string(code)}};
            if (k == FigureSlot::Roumuhi3)
                f.insert(f.end(), {{G::Tanni, "人"}, {G::Tanka1, "24000"}, {G::Tanka2, "23000"}});
            if (k == FigureSlot::Roumuhi1)
                f.insert(f.end(), {{G::Tanni, "人"}, {G::Tanka1, "22000"}, {G::Tanka2, "21000"}});
            if (k == FigureSlot::Zatuzai)
                f.emplace_back(G::Kakeritu, "1.1");
            std::string t = keyedRow(code, 2, f);
            // A blank 補給, which the row inserted in the estimate gets as 1.0.
            G::blank(t, G::Hokyuu);
            rows.push_back(t);
            // The estimate takes the master's key as its 分類 and ＮＯ.
            const std::string key = t.substr(0, 8);
            t.replace(static_cast<std::size_t>(G::layout(G::BunNo).Offset), 8, key);
            styleTemplates[i] = t;
            // Row 3 is no template.
            rows.push_back(keyedRow(code, 3, {{G::Hinmei, "after" + std::to_string(code)}, {G::Tanka1, "5"}}));
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const std::string& a, const std::string& b) { return G::koumokuOf(a) < G::koumokuOf(b); });
        styleMasterPath = data / "style.MST";
        ASSERT_TRUE(files::writeFileAtomically(styleMasterPath, WriteMstFile(rows)));
        profile().writeString("Emaster_Section", "Emaster_Dat", styleMasterPath.string());
    }

    // Whether `row`'s category is the code of the settings' slot `slot`.
    bool ofSlot(const std::string& row, int slot) const {
        const int code = figureSettings.codes[static_cast<std::size_t>(slot)];
        return code != 0 && G::toInt(row, G::BunNo) == code;
    }
    bool converted(const std::string& row) const {
        return std::any_of(std::begin(kConvertedKinds), std::end(kConvertedKinds), [&](FigureSlot k) { return ofSlot(row, k); });
    }
    // The converted kinds (bit i for kind i of kConvertedKinds) a row calls for: a joint, jointing,
    // support, transport or sundry rate; the 付属品 rate on a row of its base category; a labour
    // line with its own rate naming 18, 32, 8 or 2.
    unsigned needsOf(const std::string& row) const {
        auto rated = [&](int f) { return !G::toDecimal(row, f).isZero(); };
        unsigned m = 0;
        const std::pair<int, int> rates[] = {{0, G::TugiteRitu}, {1, G::SetugouRitu}, {2, G::SijiRitu},
                                             {3, G::UnpanRitu},  {6, G::ZatuzaiRitu}};
        for (const auto& [kindIndex, f] : rates)
            if (rated(f))
                m |= 1u << kindIndex;
        if (rated(G::FuzokuRitu) && ofSlot(row, FigureSlot::Fuzoku1Hi))
            m |= 1u << 4;
        if (rated(G::FuzokuRitu) && ofSlot(row, FigureSlot::Fuzoku2Hi))
            m |= 1u << 5;
        const int lineRates[] = {G::Roumu1Bukake, G::Roumu2Bukake, G::Roumu3Bukake};
        const int lineNumbers[] = {G::Roumu1No, G::Roumu2No, G::Roumu3No};
        for (int j = 0; j < 3; ++j) {
            if (!rated(lineRates[j]))
                continue;
            switch (G::toInt(row, lineNumbers[j])) {
            case 18: m |= 1u << 7; break;
            case 32: m |= 1u << 8; break;
            case 8: m |= 1u << 9; break;
            case 2: m |= 1u << 10; break;
            default: break;
            }
        }
        return m;
    }
    // A row that ends a run of rows for kind `kindIndex`: a total row (労務費4 passes over a
    // 項目内計).
    bool endsRun(const std::string& row, int kindIndex) const {
        return ofSlot(row, FigureSlot::HyousiKei) || ofSlot(row, FigureSlot::Tyuukei) || ofSlot(row, FigureSlot::Syoukei) ||
               ofSlot(row, FigureSlot::Saikei) || (kindIndex != kRoumu4Kind && ofSlot(row, FigureSlot::KoumokunaiKei));
    }
    // Whether some run of an item has rows calling for a kind (運搬費 apart) and no row of it.
    bool lacksComputedRows(const std::vector<std::string>& rows) const {
        for (int kindIndex = 0; kindIndex < 11; ++kindIndex) {
            if (kindIndex == kUnpanKind)
                continue;
            bool need = false, have = false;
            for (std::size_t k = 0; k < rows.size(); ++k) {
                need = need || (needsOf(rows[k]) >> kindIndex & 1u);
                have = have || ofSlot(rows[k], kConvertedKinds[kindIndex]);
                if (endsRun(rows[k], kindIndex) || k + 1 == rows.size()) {
                    if (need && !have)
                        return true;
                    need = have = false;
                }
            }
        }
        return false;
    }
    // In the labour-posting style the recalculation rightly says so of an item that lacks computed
    // rows its rows call for (each kind when its item is left, the summary after a whole pass,
    // the question when the estimate is opened), and of one with two 小計 or two 細計 rows and no
    // 中計 or 表紙計. Whether some item is so; at a reopen, judged by the rows as saved.
    static bool twoSubtotals(const std::vector<std::string>& rows, const GridPropertyTest& t) {
        int syoukei = 0, saikei = 0, upper = 0;
        for (const std::string& row : rows) {
            syoukei += t.ofSlot(row, FigureSlot::Syoukei);
            saikei += t.ofSlot(row, FigureSlot::Saikei);
            upper += t.ofSlot(row, FigureSlot::Tyuukei) || t.ofSlot(row, FigureSlot::HyousiKei);
        }
        return (syoukei > 1 || saikei > 1) && upper == 0;
    }
    bool lackingAtReopen = false, twoSubtotalsAtReopen = false;
    bool anItemInLabourPosting(const std::function<bool(const std::vector<std::string>&)>& is, bool atReopen) {
        if (!g)
            return atReopen;
        if (kind != Kind::Estimate || figureSettings.sekisanYousiki == 1)
            return false;
        for (int group = 1; group <= groups; ++group)
            if (is(rowsOf(group)))
                return true;
        return false;
    }
    bool anItemLacksComputedRows() {
        return anItemInLabourPosting([this](const std::vector<std::string>& rows) { return lacksComputedRows(rows); },
                                     lackingAtReopen);
    }
    bool anItemWithTwoSubtotals() {
        return anItemInLabourPosting([this](const std::vector<std::string>& rows) { return twoSubtotals(rows, *this); },
                                     twoSubtotalsAtReopen);
    }

    // An item's rows after the conversion: the computed rows of the eleven kinds gone, the others
    // in their order; with `insert`, each run of rows (up to and with its total row, the rows
    // after the last total one more run) gets a row of each kind that its rows call for and the
    // master has a template of: a lump sum right after the run's last row calling for it (the run's
    // total row itself calling for it: above that row), the labour rows right above the run's
    // total row (or after its last row), rows of one place in insertion order. Each inserted row
    // is its template with the item's key; a row that moved takes its new number, and both get
    // 補給 1.0 where it is blank. An item left without rows keeps one empty numbered row.
    std::vector<std::string> convertedRows(int item, const std::vector<std::string>& rows, bool insert) const {
        std::vector<std::string> kept;
        for (const std::string& row : rows)
            if (!converted(row))
                kept.push_back(row);
        const int n = static_cast<int>(kept.size());
        // (row before which, kind) in the order they stand.
        std::vector<std::pair<int, int>> places;
        for (int kindIndex = 0; insert && kindIndex < 11; ++kindIndex) {
            if (styleTemplates[static_cast<std::size_t>(kindIndex)].empty())
                continue;
            int lastNeed = 0;
            for (int k = 1; k <= n; ++k) {
                const std::string& row = kept[static_cast<std::size_t>(k - 1)];
                if (needsOf(row) >> kindIndex & 1u)
                    lastNeed = k;
                const bool ends = endsRun(row, kindIndex);
                if (!ends && k < n)
                    continue;
                if (lastNeed > 0)
                    places.emplace_back(kindIndex < kFirstLabourKind ? (ends && lastNeed == k ? k : lastNeed + 1)
                                                                     : (ends ? k : n + 1),
                                        kindIndex);
                lastNeed = 0;
            }
        }
        std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : kPlaceOrder[a.second] < kPlaceOrder[b.second];
        });
        std::vector<std::string> out;
        std::size_t next = 0;
        auto numbered = [&](std::string row, bool moved) {
            const int gyou = static_cast<int>(out.size()) + 1;
            if (moved || G::toInt(row, G::GyouNo) != gyou) {
                G::writeKey(row, item, gyou);
                if (G::isBlank(row, G::Hokyuu))
                    G::putNumber(row, G::Hokyuu, "1.0");
            }
            out.push_back(row);
        };
        for (const auto& [before, kindIndex] : places) {
            for (; static_cast<int>(next) + 1 < before; ++next)
                numbered(kept[next], false);
            numbered(styleTemplates[static_cast<std::size_t>(kindIndex)], true);
        }
        for (; next < kept.size(); ++next)
            numbered(kept[next], false);
        if (out.empty())
            numbered(G::blankRow(), true);
        return out;
    }

    Change styleCommand() {
        GyouStore& d = store();
        auto* doc = dynamic_cast<CKivDoc*>(&store());
        if (kind != Kind::Estimate || startState != Start::Good || !figureModel || !doc)
            return Change::None;
        // (複合単価か労務費計上して積算を選択 recalculates each item once: a total row that sums
        // rows below it keeps what the pass before left there until the next whole pass, which
        // no figure check here can tell from a wrong sum. Its own tests hold it.)
        const int id = pick(2) ? ID_ROUMU_YOUSHIKI : ID_FUKUGOU_YOUSHIKI;
        const int style = figureSettings.sekisanYousiki == 1 ? 1 : 0;
        const bool refused = (id == ID_ROUMU_YOUSHIKI && style == 0) || (id == ID_FUKUGOU_YOUSHIKI && style == 1);
        // The user mostly turns the style the command is named for; now and then leaves the box,
        // or keeps the computed rows, or declines at the dialog (1) or at the question (2).
        const bool toggle = pick(8) != 0;
        const bool keep = pick(6) == 0;
        const int decline = pick(5) != 0 ? 0 : 1 + pick(2);
        const int newStyle = toggle ? 1 - style : style;
        const std::string name = id == ID_ROUMU_YOUSHIKI ? "労務費計上様式に変更" : "複合単価様式に変更";
        note(name + (refused ? "(already)" : "(" + std::string(toggle ? "to " : "stays ") + (newStyle ? "複合" : "労務") +
                                                 (keep ? ",kept" : "") +
                                                 (decline ? ",declined at " + std::to_string(decline) : "") + ")"));
        const int group = d.CurKoumoku(), cursor = d.CurGyou();
        const std::map<int, std::vector<std::string>> before = rowsAsTyped();
        const std::string setteiPath = doc->SetteiPath();
        const std::string fileBefore = files::readFile(setteiPath).value_or("");
        const bool modifiedBefore = doc->isModified();
        const bool convert = !refused && !decline && !keep && newStyle != style;
        // The messages of the command's own recalculation are judged by the style it goes to.
        const bool done = !refused && !decline;
        if (done)
            figureSettings.sekisanYousiki = newStyle;
        const std::size_t pending = hb().pendingAnswers();
        if (refused) {
            hb().expectMessageBox(IDOK, id == ID_ROUMU_YOUSHIKI ? "労務費計上積算モードに設定されています。"
                                                                : "複合単価積算モード設定されています。");
        } else {
            hb().expectDialog(
                [=](headless::DialogDriver& dd) {
                    if (toggle)
                        dd.click(CfukugouDialog::kFukugou);
                    if (keep)
                        dd.click(CfukugouDialog::kNokosu);
                    dd.click(decline == 1 ? IDCANCEL : IDOK);
                },
                CfukugouDialog::kDialogId);
            if (decline != 1)
                hb().expectMessageBox(decline == 2 ? IDCANCEL : IDOK, "実行すると元には戻りません。");
            if (convert)
                hb().expectMessageBox(IDOK, newStyle == 1 ? "内訳作成が複合単価計算モードに設定されました。"
                                                          : "内訳書の計が細目計・小計分類の場合有効です。");
        }
        command(*g, id);
        EXPECT_EQ(hb().pendingAnswers(), pending) << name << " did not ask what it asks";
        if (store().CurKoumoku() != group)
            ADD_FAILURE() << name << " left the cursor in item " << store().CurKoumoku() << ", it stood in item " << group;
        // The style is the settings record's, in the file the estimate reads it from: the new
        // one once done, else the old one put back.
        const std::string fileNow = files::readFile(setteiPath).value_or("");
        const int styleKept = done ? newStyle : style;
        if (fileNow.size() <= 121 || fileNow[121] != static_cast<char>('0' + styleKept) ||
            doc->GetSetteiValues().SekisanYousiki != styleKept)
            ADD_FAILURE() << name << " left the style " << doc->GetSetteiValues().SekisanYousiki << " and ["
                          << (fileNow.size() > 121 ? fileNow.substr(121, 1) : "") << "] in the settings file, not "
                          << styleKept;
        if (!done && fileNow != fileBefore)
            ADD_FAILURE() << name << (refused ? " refused" : " declined") << " changed the settings file";
        if (!convert) {
            rowsAsWanted(name, before, group, cursor, true,
                         [](int, int, const std::string&) -> std::optional<std::string> { return std::nullopt; });
        } else {
            // Every row of every item: what the conversion worked out here makes of the rows as
            // the command found them.
            bool changed = false;
            for (int k = 1; k <= groups; ++k) {
                const std::vector<std::string> now = rowsOf(k);
                const std::vector<std::string> want = convertedRows(k, before.at(k), newStyle == 0);
                changed = changed || now != before.at(k);
                auto names = [](const std::vector<std::string>& rows) {
                    std::string s;
                    for (const std::string& r : rows)
                        s += "[" + text::toUtf8(trimmed(G::raw(r, G::Hinmei))) + "]";
                    return s;
                };
                if (now.size() != want.size()) {
                    ADD_FAILURE() << name << " left item " << k << " with " << now.size() << " rows, not " << want.size()
                                  << "\n  wanted: " << names(want) << "\n  store:  " << names(now);
                    break;
                }
                bool apart = false;
                for (std::size_t i = 0; i < now.size() && !apart; ++i)
                    if (const std::string diff = saved::rowDifference(userFields(now[i]), userFields(want[i])); !diff.empty()) {
                        ADD_FAILURE() << name << " left row " << i + 1 << " [" << text::toUtf8(trimmed(G::raw(now[i], G::Hinmei)))
                                      << "] of item " << k << ":" << diff << "\n  wanted: " << names(want)
                                      << "\n  store:  " << names(now);
                        apart = true;
                    }
                if (apart)
                    break;
            }
            if (changed)
                EXPECT_TRUE(doc->isModified()) << name << " converted the rows and left the estimate unchanged";
        }
        // A style that changes a figure of the estimate changes the estimate: its file holds the
        // figures. (One that changes none may leave it as it was: the style is in the settings.)
        bool figuresMoved = false;
        for (const auto& [k, rows] : before)
            figuresMoved = figuresMoved || rowsOf(k) != rows;
        if (done && newStyle != style && !modifiedBefore && figuresMoved)
            EXPECT_TRUE(doc->isModified()) << name << " changed the style and the figures and left the estimate unchanged";
        if (done) {
            // The figures follow the style the settings now hold; every item was recalculated, from
            // the last to the first.
            figureModel.emplace(figureSettings, figureLabour);
            figuresSettled = true;
            for (int k = 1; k <= groups; ++k)
                checkRecalc(k);
        }
        return Change::Any;
    }

    // A number typed into a window that is then closed (Ctrl+F4) while another window shows the
    // document: the number is stored as Enter would store it; a new window takes its place.
    Change closeWithNumber() {
        if (grids.size() < 2)
            return Change::None;
        int field = 0;
        if (!toNumberCell(field))
            return Change::None;
        const std::string number = std::to_string(1 + pick(999));
        for (char c : number)
            hb().sendChar(*g, static_cast<unsigned char>(c));
        const int group = store().CurKoumoku(), gyou = store().CurGyou();
        note("number(" + std::to_string(field) + "," + number + ")+close");
        GridViewBase* closing = g;
        key(*g, VK_F4, ModCtrl);
        hb().processPending();
        ++windowsClosed;
        grids.erase(std::find(grids.begin(), grids.end(), closing));
        places.erase(closing);
        sinceLeft.erase(closing);
        g = grids.front();
        places[g].gyou = 0;
        if (ChildFrame* f = frameOf(g))
            f->activateFrame();
        hb().focus(*g);
        hb().processPending();
        const std::vector<std::string> rows = rowsOf(group);
        const std::string held = gyou <= static_cast<int>(rows.size()) ? readable(G::raw(rows[static_cast<std::size_t>(gyou - 1)], field)) : "";
        if (tell("closed with a number", text::parseDecimal(held) == text::parseDecimal(number)))
            ADD_FAILURE() << "the number " << number << " typed into field " << field << " of row " << gyou
                          << " of group " << group << " before its window was closed: the row holds [" << held << "]";
        if (GridViewBase* w = newWindow()) {
            grids.push_back(w);
            places[w] = {0, 0};
            g = w;
        }
        return Change::Any;
    }

    // F2 行複写 of the cursor row and up to two rows below it on the screen: the range picked by
    // a click on its first row and one on its last (then Enter, as the estimate takes it), now
    // and then changed in the dialog instead; its paste is the next paste.
    Change rowCopy() {
        GyouStore& d = store();
        if (kind == Kind::Totals) {
            note("F2");
            keyPress(VK_F2);   // 行複写 does nothing in the totals
            return Change::None;
        }
        if (d.CurGyou() > d.GyouCount())
            return Change::None;
        const int first = d.CurGyou(), firstLine = d.ScreenGyou();
        const int onScreen = std::min(d.GyouCount(), d.TopGyou() + g->m_VisibleGyou);
        const bool inDialog = pick(10) == 0;
        const int last = std::min(first + pick(3), onScreen);
        note(std::string("F2(") + std::to_string(first) + "-" + std::to_string(last) + (inDialog ? " in its dialog)" : ")"));
        const std::size_t pending = hb().pendingAnswers();
        // (Named: a box a recalculation raises on the way takes its standing answer, not these.)
        hb().expectMessageBox(IDOK, "開始行は品名、規格を左クリックして終了行も左クリックしてください");
        keyPress(VK_F2);
        if (hb().pendingAnswers() != pending) {
            ADD_FAILURE() << "F2 did not start 行複写";
            return Change::None;
        }
        hb().expectDialog(
            [last, inDialog](headless::DialogDriver& dd) {
                if (inDialog)
                    dd.type(CCopyDialog::kEndGyou, std::to_string(last));
                dd.click(IDOK);
            },
            CCopyDialog::kDialogId);
        hb().expectMessageBox(IDOK, "コピー・移動したい場所にカーソルを移動して張り付けを押してください");
        if (!pickRange(firstLine, inDialog ? firstLine : firstLine + (last - first), pending, kind == Kind::Estimate,
                       "行複写"))
            return Change::None;
        const std::vector<std::string>& names = model[d.CurKoumoku()];
        copiedRows.assign(names.begin() + (first - 1), names.begin() + last);
        rowsArmed = true;
        pricesArmed = false;
        return Change::None;
    }

    // 単価ｺﾋﾟｰ of the cursor row and up to two rows below it on the screen, picked as 行複写 picks
    // them (in the totals typed in its dialog); now and then the end row typed past the group's
    // last (the rows past it collected empty, in the totals refused), the remarks left behind, or
    // the question before the paste answered キャンセル (nothing to paste). Half the time the
    // prices are pasted at once on a row clicked on the screen, now and then undone; else by the
    // next paste.
    Change tankaCopy() {
        GyouStore& d = store();
        if (d.CurGyou() > d.GyouCount())
            return Change::None;
        const int group = d.CurKoumoku(), first = d.CurGyou(), firstLine = d.ScreenGyou(), count = d.GyouCount();
        const int onScreen = std::min(count, d.TopGyou() + g->m_VisibleGyou);
        const bool pastEnd = pick(8) == 0;
        const int last = pastEnd ? count + 1 + pick(2) : std::min(first + pick(3), onScreen);
        const bool remarks = pick(3) != 0, arm = pick(6) != 0;
        const bool refused = kind == Kind::Totals && last > count;
        note("単価ｺﾋﾟｰ(" + std::to_string(first) + "-" + std::to_string(last) + (remarks ? "" : ", no remarks") +
             (arm ? ")" : ", not pasted)"));
        const std::size_t pending = hb().pendingAnswers();
        const bool totals = kind == Kind::Totals;
        auto dialog = [=](headless::DialogDriver& dd) {
            if (totals)
                dd.type(CTankaCopyDialog::kStartGyou, std::to_string(first));
            if (totals || pastEnd)
                dd.type(CTankaCopyDialog::kEndGyou, std::to_string(last));
            if (!remarks)
                dd.click(CTankaCopyDialog::kBikou2);
            dd.click(IDOK);
        };
        if (totals) {
            hb().expectDialog(dialog, CTankaCopyDialog::kDialogId);
            if (refused)
                hb().expectMessageBox(IDOK, "大きすぎます");
            else
                hb().expectMessageBox(arm ? IDOK : IDCANCEL, "張り付けを押してください");
            command(*g, ID_TANKA_COPY);
        } else {
            hb().expectMessageBox(IDOK, "行単位でデーターをコピーします");
            command(*g, ID_TANKA_COPY);
            if (hb().pendingAnswers() != pending) {
                ADD_FAILURE() << "単価ｺﾋﾟｰ asked for no range";
                return Change::None;
            }
            hb().expectDialog(dialog, CTankaCopyDialog::kDialogId);
            hb().expectMessageBox(arm ? IDOK : IDCANCEL, "張り付けを押してください");
            const int clickedLast = pastEnd ? first : last;
            if (!pickRange(firstLine, firstLine + (clickedLast - first), pending, kind == Kind::Estimate, "単価ｺﾋﾟｰ"))
                return Change::None;
        }
        if (hb().pendingAnswers() != pending) {
            ADD_FAILURE() << "単価ｺﾋﾟｰ left a question unanswered";
            return Change::None;
        }
        // What it took: the rows as the store holds them (the row typed into stored first).
        const std::vector<std::string> rows = rowsOf(group);
        copiedPrices.clear();
        if (!refused)
            for (int k = first; k <= last; ++k)
                copiedPrices.push_back(k <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(k - 1)] : std::string());
        pricesWithRemarks = remarks;
        pricesArmed = !refused && arm;
        if (!totals) {
            // The clipboard no longer holds the rows of a 行複写; an undo copy was taken.
            rowsArmed = false;
            copiedRows.clear();
            rowCommandSinceReopen = true;
        }
        if (!pricesArmed || pick(2))
            return Change::None;
        std::map<int, std::vector<std::string>> copied;
        for (int gr = 1; gr <= groups; ++gr)
            copied[gr] = rowsOf(gr);
        const int lines = std::min(g->m_VisibleGyou, d.GyouCount() - d.TopGyou());
        if (lines >= 1 && IsFieldShown(*g->Desc().Table, G::Hinmei, g->m_HScrollPairs)) {
            // Mostly on a row whose unit price the paste changes, so that the undo has work to do.
            std::vector<int> changing;
            const std::string source = padded(copiedPrices.front());
            for (int line = 1; line <= lines; ++line)
                if (G::raw(copied[group][static_cast<std::size_t>(d.TopGyou() + line - 1)], G::Tanka1) != G::raw(source, G::Tanka1))
                    changing.push_back(line);
            const int line = !changing.empty() && pick(4) != 0 ? changing[static_cast<std::size_t>(pick(static_cast<int>(changing.size())))]
                                                                : 1 + pick(lines);
            note("click(" + std::to_string(G::Hinmei) + "," + std::to_string(line) + ")");
            click(*g, G::Hinmei, line);
        }
        const Change pasted = pastePrices();
        // The totals undo a cell only.
        if (totals || pick(2))
            return pasted;
        note("undo");
        command(*g, ID_EDIT_UNDO);
        for (int gr = 1; gr <= groups; ++gr) {
            const std::vector<std::string> now = rowsOf(gr);
            const std::vector<std::string>& was = copied[gr];
            if (now == was)
                continue;
            std::size_t i = 0;
            while (i < now.size() && i < was.size() && now[i] == was[i])
                ++i;
            if (tell("undo of the price paste", false))
                ADD_FAILURE() << "元に戻す right after the paste of 単価ｺﾋﾟｰ's prices did not bring back group " << gr << ": "
                              << (i < now.size() && i < was.size()
                                      ? "row " + std::to_string(i + 1) + " " + saved::rowDifference(now[i], was[i])
                                      : std::to_string(now.size()) + " rows, not " + std::to_string(was.size()));
            break;
        }
        return Change::Any;
    }
    // The fields the paste of 単価ｺﾋﾟｰ lays over a row: the unit prices 1 and 2 of the row and of
    // its seven material lines, with the remarks the remarks 2 of the row and of the material
    // lines; the totals carry the unit prices 1 and 2, and with the remarks 備考2.
    std::vector<int> pastedFields(bool remarks) const {
        std::vector<int> f = kind == Kind::Totals ? std::vector<int>{G::Tanka1, G::Tanka2}
                                                  : std::vector<int>{13, 14, 42, 43, 50, 51, 58, 59, 66, 67, 74, 75, 82, 83, 90, 91};
        if (remarks) {
            if (kind == Kind::Totals)
                f.push_back(G::Bikou2);
            else
                f.insert(f.end(), {20, 44, 52, 60, 68, 76, 84, 92});
        }
        return f;
    }
    // The unit prices 1 and 2 a row's own rules write whatever was pasted: an estimate's computed
    // row takes its own, a row shown by its composite that, a summary row of the totals its page's
    // sum.
    bool pricesOfItsOwn(int group, const std::string& row) const {
        if (kind == Kind::Totals)
            return group == 1;
        return showsComposite(row) || (kind == Kind::Estimate && !G::isBlank(row, G::BunNo));
    }
    // 貼り付け of the prices 単価ｺﾋﾟｰ took: the rows from the cursor's on, one collected row each,
    // up to the group's last row (what is collected beyond it is dropped), hold the collected
    // rows' prices (and remarks), every other field as it was; the other rows are untouched; the
    // document counts as changed. Their figures are held to the run's oracles after the step.
    Change pastePrices() {
        GyouStore& d = store();
        const int group = d.CurKoumoku(), cursor = d.CurGyou();
        std::vector<std::string> before = rowsOf(group);
        if (cursor <= static_cast<int>(before.size()))
            before[static_cast<std::size_t>(cursor - 1)] = cursorRow();
        const auto* doc = dynamic_cast<const Document*>(&store());
        note("paste(prices)");
        command(*g, ID_EDIT_PASTE);
        pricesArmed = false;
        const std::vector<std::string> after = rowsOf(group);
        const bool summary = kind == Kind::Totals && group == 1;
        if (!summary && tell("price paste rows", after.size() == before.size()))
            ADD_FAILURE() << "the paste of 単価ｺﾋﾟｰ's prices left " << after.size() << " rows in group " << group
                          << ", not the " << before.size() << " it had";
        const std::vector<int> pasted = pastedFields(pricesWithRemarks), carried = pastedFields(true);
        bool wrote = false;
        for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
            const long j = static_cast<long>(i) - (cursor - 1);
            const bool target = j >= 0 && j < static_cast<long>(copiedPrices.size());
            const std::string source = target ? padded(copiedPrices[static_cast<std::size_t>(j)]) : std::string();
            if (target && summary)
                pricesPastedOnSummary.insert(static_cast<int>(i) + 1);
            std::vector<int> checked = carried;
            if (!summary)
                checked.insert(checked.end(), {G::Hinmei, G::Kikaku});
            for (int f : checked) {
                const bool copied = target && std::find(pasted.begin(), pasted.end(), f) != pasted.end();
                if ((f == G::Tanka1 || f == G::Tanka2) && pricesOfItsOwn(group, after[i]))
                    continue;
                const std::string want(G::raw(copied ? source : before[i], f));
                wrote = wrote || (copied && G::raw(before[i], f) != want);
                if (tell("price paste", G::raw(after[i], f) == want)) {
                    ADD_FAILURE() << "the paste of 単価ｺﾋﾟｰ's prices on row " << cursor << " left field " << f << " of row "
                                  << i + 1 << " [" << text::toUtf8(trimmed(G::raw(after[i], G::Hinmei))) << "] of group "
                                  << group << " at [" << text::toUtf8(trimmed(G::raw(after[i], f))) << "], not ["
                                  << text::toUtf8(trimmed(want)) << "]"
                                  << (copied ? " as collected row " + std::to_string(j + 1) + " holds" : " as it held");
                    return Change::Any;
                }
            }
        }
        if (wrote && doc && tell("price paste changed", doc->isModified()))
            ADD_FAILURE() << "the paste of 単価ｺﾋﾟｰ's prices changed rows and the document does not count as changed";
        return Change::None;
    }

    // F5 項目挿入 or 項目削除 of the group shown (not of the summary page, which stays page 1;
    // the master's categories are left to its own tests): the groups after it move up or down
    // by one, in the model and under the other windows, and the others keep their rows.
    Change itemCommand(int insertOrDelete = -1) {
        GyouStore& d = store();
        const int k = d.CurKoumoku();
        const bool insert = insertOrDelete < 0 ? pick(2) != 0 : insertOrDelete != 0;
        if (kind == Kind::Master || (kind == Kind::Totals && k == 1) || (!insert && groups <= 2))
            return Change::None;
        note(insert ? "F5" : "item-delete");
        const std::vector<int> pairedBefore = kind == Kind::Totals ? heldPairsNow(false) : std::vector<int>();
        const std::size_t pending = hb().pendingAnswers();
        hb().expectMessageBox(IDOK);
        if (insert)
            keyPress(VK_F5);
        else
            command(*g, ID_KOUMOKU_DELETE);
        if (hb().pendingAnswers() != pending) {
            ADD_FAILURE() << (insert ? "F5" : "項目削除") << " asked nothing";
            return Change::None;
        }
        std::map<int, std::vector<std::string>> moved;
        for (auto& [group, names] : model)
            if (group < k)
                moved[group] = names;
            else if (insert)
                moved[group + 1] = names;
            else if (group > k)
                moved[group - 1] = names;
        groups += insert ? 1 : -1;
        if (kind == Kind::Totals)
            followPageCommand(k, insert, pairedBefore);
        moved[k] = namesOf(k);   // the new group, or the one that took the number
        model = moved;
        for (auto& [w, p] : places) {
            if (w == g || p.group < k)
                continue;
            if (insert)
                ++p.group;
            else if (p.group > k)
                --p.group;
            else
                p = {0, 0};
        }
        // The summary page loses the deleted page's row.
        anyGroups = {k};
        if (kind == Kind::Totals)
            anyGroups.insert(1);
        return Change::None;
    }

    // The page commands of the totals: 項目挿入 (now and then with the new page's heading typed
    // at once and an item under it) and 項目削除, which deletes the summary row the oracle pairs
    // with the page and no other; 項目移動 (F1) and 集計分類移動 (the right button on a text cell)
    // to a page or to a new last page; a page's heading retyped with a name of the set.
    Change pageCommand() {
        switch (pick(10)) {
        case 0: case 1: {
            GyouStore& d = store();
            const int page = d.CurKoumoku(), before = groups;
            std::vector<std::string> summary = rowsOf(1);
            std::vector<int> pageOf = page == 1 ? std::vector<int>() : heldPairsNow(false);
            const Change change = itemCommand();
            if (groups < before) {
                // The summary page lost the row the oracle paired with the page, or nothing: the
                // others keep all they hold but a paired row's title (it may follow a heading
                // another window typed).
                if (const auto it = std::find(pageOf.begin(), pageOf.end(), page); it != pageOf.end()) {
                    summary.erase(summary.begin() + (it - pageOf.begin()));
                    pageOf.erase(it);
                }
                const std::vector<std::string> after = rowsOf(1);
                const std::vector<int> pagedAfter = heldPairsNow(false);
                auto shape = [](const std::string& row, bool paired) {
                    std::string s = padded(row);
                    if (paired)
                        for (int f : {G::Hinmei, G::Kikaku, G::BunNo, G::BunGyouNo})
                            G::blank(s, f);
                    return identityOf(s);
                };
                std::size_t same = 0;
                while (same < after.size() && same < summary.size()) {
                    const bool paired = pageOf[same] != 0 || pagedAfter[same] != 0;
                    if (shape(summary[same], paired) != shape(after[same], paired))
                        break;
                    ++same;
                }
                if (tell("項目削除 of the summary row", same == after.size() && after.size() == summary.size()))
                    ADD_FAILURE() << "項目削除 of page " << page << " left " << after.size() << " summary rows, not the "
                                  << summary.size() << " of before without the row paired with it, first unlike at row "
                                  << same + 1 << " ["
                                  << (same < summary.size() ? text::toUtf8(trimmed(G::raw(summary[same], G::Hinmei))) : "")
                                  << "]";
            }
            if (groups > before) {
                // The new page may have taken a row already (the pass after F5).
                heldPairsNow(true);
                // Now and then named as the page it was inserted before, or as the page before it.
                if (pick(2) == 0) {
                    const std::vector<std::string> next = namesOf(pick(2) == 0 || page == 2 ? page + 1 : page - 1);
                    return retypeHeading(true, pick(2) == 0 && !next.empty() && !next.front().empty()
                                                   ? text::toUtf8(next.front())
                                                   : std::string());
                }
            }
            return change;
        }
        case 2: return movePage(false);
        case 3: return movePage(true);
        case 5: return deleteHeading();
        case 6: return summaryRowCommand();
        case 7: return saveAndReopen();
        case 8: return emptyPage();
        default: return retypeHeading(false);
        }
    }
    // F4 on the heading of the page shown.
    Change deleteHeading() {
        GyouStore& d = store();
        if (d.CurKoumoku() == 1 || !IsFieldShown(*g->Desc().Table, G::Hinmei, g->m_HScrollPairs))
            return Change::None;
        note("heading F4");
        hb().sendScroll(*g, SB_VERT, SB_THUMBTRACK, 0);
        if (d.TopGyou() != 0)
            return Change::Any;
        click(*g, G::Hinmei, 1);
        keyPress(VK_F4);
        return Change::Any;
    }
    // On the summary page (項目移動 to it first): a row of a page's name inserted (F3 and the
    // name typed) or a row deleted (F4), on any row between 分類集計 and 計 on the screen.
    Change summaryRowCommand() {
        GyouStore& d = store();
        if (!IsFieldShown(*g->Desc().Table, G::Hinmei, g->m_HScrollPairs))
            return Change::None;
        if (d.CurKoumoku() != 1) {
            note("項目移動(1)");
            hb().expectDialog([](headless::DialogDriver& dd) { dd.type(CSyuMoveDialog::kBun, "1").click(IDOK); },
                              CSyuMoveDialog::kDialogId);
            keyPress(VK_F1);
            if (d.CurKoumoku() != 1)
                return Change::Any;
        }
        hb().sendScroll(*g, SB_VERT, SB_THUMBTRACK, 0);
        const int last = std::min(g->m_VisibleGyou, d.GyouCount() - 1 - d.TopGyou());
        if (d.TopGyou() != 0 || last < 2)
            return Change::Any;
        const int line = 2 + pick(last - 1);
        click(*g, G::Hinmei, line);
        if (pick(2) == 0) {
            const std::string name = kPageNames[pick(3)];
            note("summary F3(" + std::to_string(line) + "," + name + ")");
            keyPress(VK_F3);
            hb().sendText(*g, name);
            hb().sendChar(*g, '\r');
            if (pick(2) == 0)
                typeSummaryAmount(line);
        } else {
            note("summary F4(" + std::to_string(line) + ")");
            keyPress(VK_F4);
        }
        return Change::Any;
    }
    // A row typed on the summary page given quantity 1 and unit prices: now and then the sum of a
    // page of its name (the user gives that page a row), else an amount of its own.
    void typeSummaryAmount(int line) {
        std::string p1 = std::to_string(100 + pick(900)), p2 = std::to_string(90 + pick(800));
        if (pick(2) == 0) {
            const std::map<int, PageSum> sums = oracleSums();
            const std::string name = trimmed(G::raw(padded(store().WorkGyouAt(store().CurGyou())), G::Hinmei));
            for (int page = 2; page <= groups; ++page)
                if (const std::vector<std::string> names = namesOf(page); !names.empty() && names.front() == name) {
                    p1 = sums.at(page)[0].toString();
                    p2 = sums.at(page)[1].toString();
                    break;
                }
        }
        note("amount(" + p1 + "/" + p2 + ")");
        for (const auto& [field, number] : {std::pair{G::SekisanSuu1, std::string("1")}, std::pair{G::SekisanSuu2, std::string("1")},
                                            std::pair{G::Tanka1, p1}, std::pair{G::Tanka2, p2}}) {
            if (!IsFieldShown(*g->Desc().Table, field, g->m_HScrollPairs) || number == "0")
                continue;
            click(*g, field, line);
            type(*g, number);
            hb().sendChar(*g, '\r');
        }
    }
    // A page emptied to its 小計: F4 on its first row while a row stands before its last, which
    // is named 小計 or 計.
    Change emptyPage() {
        GyouStore& d = store();
        if (d.CurKoumoku() == 1 || !IsFieldShown(*g->Desc().Table, G::Hinmei, g->m_HScrollPairs) ||
            !namedTotal(padded(d.WorkGyouAt(d.GyouCount()))))
            return Change::None;
        note("empty page");
        hb().sendScroll(*g, SB_VERT, SB_THUMBTRACK, 0);
        for (int i = 0; i < 20 && d.GyouCount() > 1 && d.TopGyou() == 0; ++i) {
            click(*g, G::Hinmei, 1);
            keyPress(VK_F4);
            // The oracle looks after each F4, as the program's pass does: each row deleted makes
            // the next the heading, and a heading that took a mark may get a summary row.
            if (kind == Kind::Totals)
                heldPairsNow(true);
        }
        return Change::Any;
    }
    // Saved, closed and opened again (in the twin, its windows made anew): every row of every
    // page is what it was when saved, every field of it, also after the pass printing runs; and
    // the oracle keeps the pairs it held (its tags follow the rows, which the reopen keeps), so
    // that from here on the run gives the figures of the twin run on a document never reopened:
    // every summary row, 計 and page sum after every later action (twinStep).
    Change saveAndReopen() {
        note("save and reopen");
        saveNow();
        std::map<int, std::vector<std::string>> before;
        for (int page = 1; page <= groups; ++page)
            before[page] = rowsOf(page);
        reopenOrAnew();
        if (!g)
            return Change::Any;
        auto compare = [&](const char* when) {
            for (int page = 1; page <= groups; ++page) {
                const std::vector<std::string> now = rowsOf(page);
                const std::vector<std::string>& was = before[page];
                std::size_t i = 0;
                while (i < std::min(now.size(), was.size()) && now[i] == was[i])
                    ++i;
                if (!tellSum(std::string("rows ") + when, i == now.size() && now.size() == was.size()))
                    continue;
                if (i >= std::min(now.size(), was.size())) {
                    ADD_FAILURE() << "page " << page << " holds " << now.size() << " rows " << when << ", not the "
                                  << was.size() << " saved";
                    continue;
                }
                int field = 1;
                while (field < G::FieldCount && G::raw(now[i], field) == G::raw(was[i], field))
                    ++field;
                ADD_FAILURE() << "page " << page << " row " << i + 1 << " [" << text::toUtf8(trimmed(G::raw(was[i], G::Hinmei)))
                              << "] " << when << ", field " << field << ": [" << text::toUtf8(trimmed(G::raw(now[i], field)))
                              << "], saved [" << text::toUtf8(trimmed(G::raw(was[i], field))) << "]";
            }
        };
        compare("read back");
        hb().expectPrintDialog([](print::PrintSettings&) { return true; });
        key(*g, 'P', ModCtrl);
        compare("after the printing's pass");
        lastPages.clear();
        lastPairs.clear();
        lastTypedSums.clear();
        return Change::Any;
    }
    // 項目移動 (F1) or 集計分類移動 (the right button on the cursor row's 品名): the dialog's
    // page typed, or double-clicked in its list, or the next free page typed (a new last page),
    // or キャンセル.
    Change movePage(bool rightButton) {
        GyouStore& d = store();
        const int target = 1 + pick(groups + 1);
        const bool fromList = target <= groups && pick(2) == 0;
        const bool cancel = pick(8) == 0;
        if (rightButton) {
            if (!IsFieldShown(*g->Desc().Table, G::Hinmei, g->m_HScrollPairs))
                return Change::None;
            click(*g, G::Hinmei, d.ScreenGyou());
            if (g->m_CurField[0] != G::Hinmei)
                return Change::Any;
        }
        note(std::string(rightButton ? "集計分類移動(" : "項目移動(") + (cancel ? "cancel" : std::to_string(target)) +
             (fromList ? " from the list)" : ")"));
        const std::size_t pending = hb().pendingAnswers();
        hb().expectDialog(
            [target, fromList, cancel](headless::DialogDriver& dd) {
                if (cancel)
                    dd.click(IDCANCEL);
                else if (fromList)
                    dd.doubleClick(CSyuMoveDialog::kList, target - 1);
                else
                    dd.type(CSyuMoveDialog::kBun, std::to_string(target)).click(IDOK);
            },
            CSyuMoveDialog::kDialogId);
        if (rightButton) {
            const FieldPos p = fieldAt(*g, G::Hinmei, d.ScreenGyou());
            const Point at{p.X0 * kCharWidth + 2, p.Line * kLineHeight + kLineHeight / 2};
            hb().focus(*g);
            hb().sendMouse(*g, MouseEvent::RButtonDown, at);
            hb().sendMouse(*g, MouseEvent::RButtonUp, at);
        } else {
            keyPress(VK_F1);
        }
        if (hb().pendingAnswers() != pending) {
            ADD_FAILURE() << "no 集計分類移動 dialog";
            return Change::Any;
        }
        if (!cancel && target == groups + 1) {
            ++groups;
            model[groups] = namesOf(groups);
        }
        // Only the window's own page changes, by the typing stored on leaving it: the other
        // windows keep their rows.
        return Change::Edit;
    }
    // The heading of the page shown retyped: its 品名 cut and a name of the set typed, left with
    // Enter; now and then undone (元に戻す on the cell); on a new page, with an item typed into
    // the row after it.
    Change retypeHeading(bool withItem, std::string name = {}) {
        GyouStore& d = store();
        if (d.CurKoumoku() == 1 || !IsFieldShown(*g->Desc().Table, G::Hinmei, g->m_HScrollPairs))
            return Change::None;
        // Now and then only cut (a heading left blank).
        // (Now and then 計 or 小計: a page headed by a total row.)
        if (name.empty())
            name = !withItem && pick(8) == 0   ? std::string()
                 : !withItem && pick(10) == 0 ? std::string(pick(2) ? "計" : "小計")
                                              : std::string(kPageNames[pick(3)]);
        const bool undo = !withItem && pick(4) == 0;
        note("heading(" + name + (undo ? ", undone)" : ")"));
        hb().sendScroll(*g, SB_VERT, SB_THUMBTRACK, 0);
        if (d.TopGyou() != 0)
            return Change::Any;
        // The heading left blank for a moment may have paired its page, or given its row to the
        // file's page (the pass after the cut), and so may each character of the name typed (a
        // pass follows each one typed into a 品名: 小 on the way to 小計), before an undo or an
        // item typed.
        auto lookAsThePassDoes = [&] {
            if (kind == Kind::Totals)
                heldPairsNow(true);
        };
        click(*g, G::Hinmei, 1);
        command(*g, ID_EDIT_CUT);
        lookAsThePassDoes();
        for (std::size_t at = 0; at < name.size();) {
            const auto lead = static_cast<unsigned char>(name[at]);
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            hb().sendText(*g, name.substr(at, length));
            lookAsThePassDoes();
            at += length;
        }
        hb().sendChar(*g, '\r');
        lookAsThePassDoes();
        if (undo) {
            click(*g, G::Hinmei, 1);
            command(*g, ID_EDIT_UNDO);
            pairingUndone = true;
        }
        if (withItem && d.GyouCount() == 1 && g->m_VisibleGyou >= 2) {
            note("item");
            for (const auto& [field, number] : {std::pair{G::SekisanSuu1, std::string("2")},
                                                std::pair{G::Tanka1, std::to_string(100 + pick(900))}}) {
                if (!IsFieldShown(*g->Desc().Table, field, g->m_HScrollPairs))
                    break;
                click(*g, field, 2);
                type(*g, number);
                hb().sendChar(*g, '\r');
            }
        }
        return Change::Any;
    }

    Change goukei() {
        static constexpr int buttons[] = {IDOK, CGoukeiDialog::kSoukei, CGoukeiDialog::kKeihi1, CGoukeiDialog::kKeihi2,
                                          IDCANCEL};
        const int b = buttons[pick(5)];
        note("goukei(" + std::to_string(b) + ")");
        hb().expectDialog(
            [b](headless::DialogDriver& d) {
                d.type(CGoukeiDialog::kKeihi1Ritu, "0.1").type(CGoukeiDialog::kKeihi2Ritu, "0.08").click(b);
            },
            CGoukeiDialog::kDialogId);
        command(*g, ID_GOUKEI_INPUT);
        // Settings that name no total code: 合計入力 says so and adds no row.
        return b == IDCANCEL || startState == Start::UnusableSettings ? Change::None : Change::InsertTotal;
    }
    void showGroup() {
        ChildFrame* f = frameOf(g);
        TreePane* tree = nullptr;
        for (View* v : f->views())
            if (auto* t = dynamic_cast<TreePane*>(v))
                tree = t;
        if (!tree)
            return;
        const int group = 1 + pick(groups);
        note("show(" + std::to_string(group) + ")");
        f->activateFrame();
        TreeItem c = tree->childItem(tree->rootItem());
        for (int i = 1; i < group && c; ++i)
            c = tree->nextSiblingItem(c);
        if (!c)
            return;
        const auto r = tree->itemTextRect(c);
        if (!r)
            return;
        hb().sendDoubleClick(*tree, {r->left + 4, r->top + 2});
    }
    void saveNow() {
        note("save");
        key(*g, 'S', ModCtrl);
        figuresSettled = kind == Kind::Estimate;
    }
    // Another window takes its turn: it comes back on the row it showed.
    void otherWindow() {
        if (grids.size() < 2)
            return;
        places[g] = {store().CurKoumoku(), store().CurGyou()};
        GridViewBase* next = grids[static_cast<std::size_t>(pick(static_cast<int>(grids.size()) - 1))];
        if (next == g)
            next = grids.back();
        switchTo(next);
    }
    void switchTo(GridViewBase* next) {
        g = next;
        note("window" + std::to_string(std::find(grids.begin(), grids.end(), g) - grids.begin() + 1));
        ChildFrame* f = frameOf(g);
        if (f && f->showState() == ShowState::Minimized) {
            note("restore");
            f->setShowState(ShowState::Normal);
        }
        if (f)
            f->activateFrame();
        hb().focus(*g);
        hb().processPending();
    }
    void minimiseAndRestore() {
        ChildFrame* f = frameOf(g);
        if (!f)
            return;
        note("minimise+restore");
        f->setShowState(ShowState::Minimized);
        hb().processPending();
        f->setShowState(ShowState::Normal);
        f->activateFrame();
        hb().focus(*g);
        hb().processPending();
    }

    // --- A row command in one window under another that shows a row of the same group: the
    // other window follows its own row wherever the command (and an undo right after it) takes
    // it, and the row that took its place when the row is gone; it comes back on that row.

    // The cursor walked to row `gyou` with the arrow keys; false when it did not get there.
    bool walkTo(int gyou) {
        for (int i = 0; i < 60 && store().CurGyou() != gyou; ++i) {
            const bool down = store().CurGyou() < gyou;
            note(down ? "Down" : "Up");
            keyPress(down ? VK_DOWN : VK_UP);
        }
        return store().CurGyou() == gyou;
    }
    // The windows besides the acting one that stand on a row of `group` (not after its last).
    std::vector<GridViewBase*> parkedOn(int group, int rows) {
        std::vector<GridViewBase*> out;
        for (GridViewBase* w : grids)
            if (w != g && places[w].group == group && places[w].gyou >= 1 && places[w].gyou <= rows)
                out.push_back(w);
        return out;
    }
    // The other windows on `group` follow their rows to the places `order` gives them: new row
    // i + 1 is old row order[i] (-k: a copy of old row k).
    void followOrder(int group, const std::vector<int>& order) {
        for (auto& [w, p] : places) {
            if (w == g || p.group != group || p.gyou == 0)
                continue;
            const auto at = std::find(order.begin(), order.end(), p.gyou);
            p.gyou = at == order.end() ? 0 : static_cast<int>(at - order.begin()) + 1;
        }
    }
    std::vector<std::string> namesIn(const std::vector<std::string>& was, const std::vector<int>& order) {
        std::vector<std::string> out;
        for (int k : order)
            out.push_back(was[static_cast<std::size_t>(std::abs(k) - 1)]);
        return out;
    }
    bool rowsAre(int group, const std::vector<std::string>& expect, const std::string& what) {
        const std::vector<std::string> now = namesOf(group);
        if (now == expect)
            return true;
        std::string a, b;
        for (const auto& x : expect)
            a += "[" + text::toUtf8(x) + "]";
        for (const auto& x : now)
            b += "[" + text::toUtf8(x) + "]";
        ADD_FAILURE() << what << " in group " << group << "\n  expected: " << a << "\n  store:    " << b;
        return false;
    }

    Change underAnotherWindow() {
        GyouStore& d = store();
        const int group = d.CurKoumoku();
        const int rows = d.GyouCount();
        const std::vector<GridViewBase*> parked = parkedOn(group, rows);
        if (kind == Kind::Master || parked.empty())
            return Change::None;
        GridViewBase* w = parked[static_cast<std::size_t>(pick(static_cast<int>(parked.size())))];
        const int theirs = places[w].gyou;
        // On its row half the time, else on a row next to it.
        if (!walkTo(pick(2) ? theirs : std::clamp(theirs + pick(3) - 1, 1, rows)))
            return Change::None;
        // The totals undo no row command and copy no rows: their page deleted, or the acting
        // window gone to another page by 項目移動 or 集計分類移動 from their row or next to it.
        const int what = kind == Kind::Totals ? 1 + pick(2) : pick(3);
        if (what == 2 && kind == Kind::Totals)
            return movePage(pick(2) == 0);
        const std::vector<std::string> was = namesOf(group);
        std::vector<int> order(static_cast<std::size_t>(rows));
        for (int k = 0; k < rows; ++k)
            order[static_cast<std::size_t>(k)] = k + 1;
        GridViewBase* undoer = g;
        switch (what) {
        case 0: {
            // 行挿入 or 行削除, then 元に戻す in this window or in the other one; when the other
            // window's row is the one deleted, now and then that window takes the keys while its
            // row is gone, before the undo in either window. The undo puts every window where it
            // stood before the command: each on its own row again.
            const bool del = pick(2);
            const int mine = d.CurGyou();
            const bool there = pick(2);
            const bool visit = del && mine == theirs && !there && pick(2);
            note(std::string(del ? "F4" : "F3") + "+undo" + (there ? " in the other window" : "") +
                 (visit ? " after the other window took the keys" : ""));
            keyPress(del ? VK_F4 : VK_F3);
            hb().processPending();
            if (there || visit) {
                places[g] = {group, mine};
                GridViewBase* runner = g;
                switchTo(w);
                if (visit)
                    switchTo(runner);
                else
                    undoer = w;
            }
            command(*g, ID_EDIT_UNDO);
            if (!rowsAre(group, was, "元に戻す right after the row command"))
                return Change::None;
            break;
        }
        case 1: {
            // 項目削除 of the group the other window shows: it stands where the deleting window
            // stands, as every window on that group.
            if ((kind == Kind::Totals && group == 1) || groups <= 2)
                return Change::None;
            std::vector<GridViewBase*> onGroup;
            for (const auto& [x, p] : places)
                if (x != g && p.group == group)
                    onGroup.push_back(x);
            itemCommand(0);
            for (int changed : anyGroups)
                model[changed] = namesOf(changed);
            anyGroups.clear();
            for (GridViewBase* x : onGroup)
                places[x] = {d.CurKoumoku(), d.CurGyou()};
            places[g] = {d.CurKoumoku(), d.CurGyou()};
            switchTo(w);
            return Change::None;
        }
        default: {
            // 行複写, with or without 行を移動する, of rows that hold the other window's row, pasted
            // at a row clicked on the screen; now and then 元に戻す after it.
            const int first = std::clamp(theirs - pick(2), 1, rows);
            const int last = std::min(rows, theirs + pick(2));
            // (A move of every row of the group leaves it its one empty row: not here.)
            const bool move = pick(3) != 0 && last - first + 1 < rows;
            note(std::string(move ? "F2 move(" : "F2 copy(") + std::to_string(first) + "-" + std::to_string(last) + ")");
            const std::size_t pending = hb().pendingAnswers();
            // (Named: a box a recalculation raises on the way, such as the item's second 小計
            // when a cell typed into is left by the click that picks the range, takes its
            // standing answer, not these.)
            hb().expectMessageBox(IDOK, "開始行は品名、規格を左クリックして終了行も左クリックしてください");
            keyPress(VK_F2);
            hb().expectDialog(
                [first, last, move](headless::DialogDriver& dd) {
                    dd.type(CCopyDialog::kStartGyou, std::to_string(first)).type(CCopyDialog::kEndGyou, std::to_string(last));
                    if (move)
                        dd.click(CCopyDialog::kMove);
                    dd.click(IDOK);
                },
                CCopyDialog::kDialogId);
            hb().expectMessageBox(IDOK, "コピー・移動したい場所にカーソルを移動して張り付けを押してください");
            for (int i = 0; i < 2 && hb().pendingAnswers() != pending; ++i)
                click(*g, G::Hinmei, d.ScreenGyou());
            if (hb().pendingAnswers() != pending)
                hb().sendChar(*g, '\r');
            if (hb().pendingAnswers() != pending) {
                ADD_FAILURE() << "行複写 took no range";
                return Change::None;
            }
            hb().processPending();
            std::vector<int> rest = order;
            if (move)
                rest.erase(rest.begin() + (first - 1), rest.begin() + last);
            if (!rowsAre(group, namesIn(was, rest), "行を移動する took other rows out"))
                return Change::None;
            const int lines = std::min(g->m_VisibleGyou, d.GyouCount() - d.TopGyou());
            if (lines >= 1)
                click(*g, G::Hinmei, 1 + pick(lines));
            const int at = std::min(d.CurGyou() - 1, static_cast<int>(rest.size()));
            note("paste(rows at " + std::to_string(at + 1) + ")");
            command(*g, ID_EDIT_PASTE);
            rowsArmed = pricesArmed = false;
            for (int k = last; k >= first; --k)
                rest.insert(rest.begin() + at, move ? k : -k);
            if (!rowsAre(group, namesIn(was, rest), move ? "the moved rows pasted" : "the copied rows pasted"))
                return Change::None;
            hb().processPending();
            order = rest;
            if (pick(2)) {
                note("undo");
                command(*g, ID_EDIT_UNDO);
                if (!rowsAre(group, was, "元に戻す right after the paste"))
                    return Change::None;
                std::iota(order.begin(), order.end(), 1);
                order.resize(static_cast<std::size_t>(rows));
            }
            break;
        }
        }
        followOrder(group, order);
        model[group] = namesOf(group);
        if (undoer == g && w != g) {
            places[g] = {store().CurKoumoku(), store().CurGyou()};
            switchTo(w);
        }
        return Change::None;
    }

    // Every window minimised, an edit command by its key or from the toolbar: nothing changes
    // while no window is shown; then the windows come back.
    Change hiddenCommand() {
        struct Command {
            const char* name;
            int vk;
            unsigned mods;
            int id;
        };
        static constexpr Command commands[] = {
            {"Ctrl+V", 'V', ModCtrl, 0},        {"Ctrl+X", 'X', ModCtrl, 0},    {"Shift+Ins", VK_INSERT, ModShift, 0},
            {"Shift+Del", VK_DELETE, ModShift, 0}, {"paste", 0, 0, ID_EDIT_PASTE}, {"cut", 0, 0, ID_EDIT_CUT},
            {"Ctrl+Z", 'Z', ModCtrl, 0},        {"F3", VK_F3, 0, 0},            {"F4", VK_F4, 0, 0},
            {"Del", VK_DELETE, 0, 0},           {"digit", 0, 0, 0}};
        const Command& c = commands[pick(static_cast<int>(std::size(commands)))];
        note(std::string("minimise all+") + c.name);
        for (GridViewBase* w : grids)
            if (ChildFrame* f = frameOf(w))
                f->setShowState(ShowState::Minimized);
        hb().processPending();
        std::map<int, std::vector<std::string>> before;
        for (int group = 1; group <= groups; ++group)
            before[group] = rowsOf(group);
        const std::string editing = padded(g->m_EditGyou);
        GridViewBase* keys = activeGrid();
        if (!keys)
            keys = g;
        if (c.id != 0) {
            hb().sendCommand(c.id);
        } else if (c.vk == 0) {
            hb().sendChar(*keys, '7');
        } else {
            hb().sendKeyDown(*keys, c.vk, c.mods);
            hb().sendKeyUp(*keys, c.vk, c.mods);
        }
        hb().processPending();
        for (int group = 1; group <= groups; ++group)
            if (rowsOf(group) != before[group])
                ADD_FAILURE() << c.name << " changed rows of group " << group << " while no window was shown";
        EXPECT_EQ(padded(g->m_EditGyou), editing) << c.name << " changed the row being typed while no window was shown";
        for (GridViewBase* w : grids)
            if (ChildFrame* f = frameOf(w))
                f->setShowState(ShowState::Normal);
        if (ChildFrame* f = frameOf(g))
            f->activateFrame();
        hb().focus(*g);
        hb().processPending();
        return Change::None;
    }

    // --- A master document beside the estimate, opened for the action and closed after it
    // unchanged (so the estimate's windows keep their turns, and a twinned pair takes the same
    // course): 単価入替 re-prices the estimate from it, 転送 and 部分転送 send the row its window
    // stands on. Its two categories, 29 and 30, are codes the settings give no computed kind, so
    // that the rows sent are ordinary rows.
    static constexpr int kBesideBun = 29;
    fs::path besidePath;
    // A row of a name of its own in each category before (a category without rows would be
    // given one when the master lists its titles), then rows of the estimate's names with other
    // prices (one named twice, the later never taken; one with a 規格 the estimate's row lacks;
    // one of a labour row's name), then rows of names of its own, one with a labour line and
    // rates. (備考1 of a category's first row would make it a heading of the master's tree.)
    static std::vector<std::string> besideRows() {
        const int b = kBesideBun;
        std::vector<std::string> rows;
        for (int bun = 1; bun < b; ++bun)
            rows.push_back(keyedRow(bun, 1, {{G::Hinmei, "f" + std::to_string(bun)}, {G::Tanka1, "1"}}));
        std::vector<std::string> more = {
                keyedRow(b, 1, {{G::Hinmei, "r1-3"}, {G::Tanka1, "1500"}, {G::Tanka2, "1400"}, {G::Bikou2, "mb2"},
                                {G::Sonota1Ritu, "0.1"}}),
                keyedRow(b, 2, {{G::Hinmei, "r2-4"}, {G::Tanka1, "230"}, {G::Tanka2, "210"}, {G::Bikou1, "mb1"},
                                {G::Bikou2, "m2"}}),
                keyedRow(b, 3, {{G::Hinmei, "r1-4"}, {G::Tanka1, "88"}, {G::Zai2Tanka1, "7"}, {G::Zai2Bikou, "z2"}}),
                keyedRow(b, 4, {{G::Hinmei, "r1-4"}, {G::Tanka1, "99"}}),
                keyedRow(b, 5, {{G::Hinmei, "r3-5"}, {G::Kikaku, "x"}, {G::Tanka1, "77"}}),
                keyedRow(b, 6, {{G::Hinmei, "r2-8"}, {G::Tanka1, "5"}}),
                keyedRow(b, 7, {{G::Hinmei, "r3-6"}, {G::Tanka1, "640"}, {G::Sonota2Ritu, "0.05"}}),
                keyedRow(b + 1, 1, {{G::Hinmei, "m-1"}, {G::Kikaku, "k1"}, {G::Tanni, "m"}, {G::Tanka1, "320"},
                                    {G::Tanka2, "300"}, {G::Roumu1No, "8"}, {G::Bukake1, "0.2"},
                                    {G::ZatuzaiRitu, "0.03"}, {G::UnpanRitu, "0.02"}}),
                keyedRow(b + 1, 2, {{G::Hinmei, "m-2"}, {G::Tanka1, "45"}, {G::Bikou1, "m2b"}})};
        rows.insert(rows.end(), more.begin(), more.end());
        return rows;
    }
    struct Beside {
        ChildFrame* frame = nullptr;
        GridViewBase* grid = nullptr;
        MstDoc* doc = nullptr;
    };
    std::optional<Beside> openBeside() {
        if (besidePath.empty()) {
            besidePath = data / "beside.MST";
            EXPECT_TRUE(files::writeFileAtomically(besidePath, saved::countedRowsBytes(besideRows())));
        }
        Beside m;
        m.grid = openGrid(besidePath, kVisible);
        m.frame = main().activeChild();
        m.doc = g_pMstDoc;
        if (!m.grid || !m.frame || !m.doc || m.grid == g) {
            ADD_FAILURE() << "the master did not open beside the estimate";
            return std::nullopt;
        }
        return m;
    }
    // The master closed (it asks nothing: the transfers leave it as it was), and the estimate's
    // acting window active again, as the user comes back to it.
    void closeBeside(const Beside& m) {
        m.frame->activateFrame();
        EXPECT_FALSE(m.doc->isModified()) << "sending its rows changed the master";
        m.doc->setModifiedFlag(false);
        hb().sendCommand(cmd::FileClose);
        hb().processPending();
        EXPECT_EQ(g_pMstDoc, nullptr) << "the master did not close";
        if (ChildFrame* f = frameOf(g))
            f->activateFrame();
        hb().focus(*g);
        hb().processPending();
    }
    // The row `line` of the master's category `bun`, the cursor on its 品名: the row as the master
    // holds it.
    std::optional<std::string> besideRow(const Beside& m, int bun, int line) {
        showGroupInTree(*m.frame, bun);
        hb().processPending();
        click(*m.grid, G::Hinmei, line);
        GyouStore& s = *m.grid->Store();
        if (s.CurKoumoku() != bun || s.CurGyou() != line) {
            ADD_FAILURE() << "the master's window did not come to row " << line << " of category " << bun;
            return std::nullopt;
        }
        return padded(s.WorkGyouAt(line));
    }
    bool estimateChanged() {
        const auto* doc = dynamic_cast<const CKivDoc*>(&store());
        return doc && doc->isModified();
    }
    static std::string fieldText(const std::string& row, int f) { return std::string(text::trimBlanks(G::raw(row, f))); }
    // A field as the grid and the detail show it: the unit with its tail (the bytes typed past
    // its first four), which the detail writes back as one text.
    static std::string shownText(const std::string& row, int f) {
        if (f != G::Tanni)
            return fieldText(row, f);
        return std::string(text::trimBlanks(std::string(G::raw(row, G::Tanni)) + std::string(G::raw(row, G::TanniTail))));
    }

    // 転送 (by its command, the Tab key or a double click on the row's 品名) or 部分転送 (its
    // detail left with OK or キャンセル) of a row of the master into the estimate.
    // 転送 inserts the master row at the estimate's cursor (below it when the window has taken a
    // row since it was activated), with the estimate's key and the master row's key at bytes
    // 302-309, every other field as the master holds it, computed; 部分転送 gives the cursor row
    // the master row's key, rates, 補給 and labour numbers and leaves its names, quantities,
    // prices and material lines.
    std::vector<std::string> receivedNames;
    int receivedAt = 0;
    Change transfer(bool partial) {
        GyouStore& d = store();
        if (partial && d.CurGyou() > d.GyouCount())
            return Change::None;
        const int bun = kBesideBun + pick(2);
        const int line = 1 + pick(bun == kBesideBun ? kVisible : 2);
        const int way = pick(3);
        const bool ok = partial && startState == Start::Good && pick(2);
        note(std::string(partial ? (ok ? "部分転送(OK," : "部分転送(cancel,")
                                 : way == 0 ? "転送(" : way == 1 ? "転送(Tab," : "転送(double click,") +
             std::to_string(bun) + "-" + std::to_string(line) + ")");
        const int group = d.CurKoumoku(), cursor = d.CurGyou(), rows = d.GyouCount();
        const std::string before = cursorRow();
        // A text cell being typed into, in this window or another, holds more than the row
        // buffer shows yet: that field is the user's, whatever the transfer keeps of it.
        std::set<int> typing;
        for (GridViewBase* w : grids)
            typing.insert(w->m_CurField[0]);
        const auto m = openBeside();
        if (!m)
            return Change::None;
        const std::optional<std::string> source = besideRow(*m, bun, line);
        if (!source) {
            closeBeside(*m);
            return Change::Any;
        }
        const auto* view = dynamic_cast<const CKivView*>(g);
        const bool below = view && view->m_InsertStarted == 1 && cursor <= rows;
        const std::size_t pending = hb().pendingAnswers();
        if (partial) {
            hb().expectDialog([ok](headless::DialogDriver& dd) { dd.click(ok ? IDOK : IDCANCEL); }, res::IDD_KIVDIALOG);
            command(*m->grid, ID_BUBUN_TENSOU);
        } else if (way == 0) {
            command(*m->grid, ID_TENSOU);
        } else if (way == 1) {
            hb().focus(*m->grid);
            hb().sendChar(*m->grid, '\t');
        } else {
            const FieldPos p = fieldAt(*m->grid, G::Hinmei, line);
            hb().sendDoubleClick(*m->grid, {p.X0 * kCharWidth + 2, p.Line * kLineHeight + kLineHeight / 2});
        }
        hb().processPending();
        EXPECT_EQ(hb().pendingAnswers(), pending) << (partial ? "部分転送 showed no detail" : "転送 asked something");
        closeBeside(*m);
        if (store().CurKoumoku() != group) {
            ADD_FAILURE() << "the transfer moved the estimate to item " << store().CurKoumoku();
            return Change::Any;
        }
        const std::vector<std::string> now = rowsOf(group);
        const std::string key = source->substr(0, 8);
        if (partial) {
            // Its rates and labour lines are the master row's now: the figures it held at the
            // start no longer stand.
            if (const auto ids = rowsWithIds(group); cursor <= static_cast<int>(ids.size()))
                startFigures.erase(ids[static_cast<std::size_t>(cursor - 1)].first);
            const std::string& row = now[static_cast<std::size_t>(cursor - 1)];
            std::ostringstream what;
            if (row.substr(302, 8) != key)
                what << " bytes 302-309 [" << row.substr(302, 8) << "], not the master key [" << key << "];";
            // Whether the detail brought anything the row did not hold already.
            bool brought = row.substr(302, 8) != before.substr(302, 8);
            for (int f = G::Bukake1; f <= G::Sonota2Ritu; ++f)
                brought = brought || fieldText(row, f) != fieldText(before, f);
            for (int f : {G::Roumu1No, G::Roumu2No, G::Roumu3No})
                brought = brought || fieldText(row, f) != fieldText(before, f);
            for (int f = G::Bukake1; f <= G::Sonota2Ritu; ++f)
                if (fieldText(row, f) != fieldText(*source, f))
                    what << " field " << f << " [" << fieldText(row, f) << "], the master's [" << fieldText(*source, f) << "];";
            for (int f : {G::Roumu1No, G::Roumu2No, G::Roumu3No})
                if (fieldText(row, f) != fieldText(*source, f))
                    what << " field " << f << " [" << fieldText(row, f) << "], the master's [" << fieldText(*source, f) << "];";
            const bool flagged = G::toInt(row, G::FukuHyouji) == 1 || G::toInt(row, G::ZaiGoukei) == 1;
            for (int f : {G::Hinmei, G::Kikaku, G::Tanni, G::HiroidasiSuu1, G::HiroidasiSuu2, G::Tanka1, G::Tanka2,
                          G::Bikou1, G::Bikou2, G::Zai2Hinmei, G::Zai2Tanka1, G::Roumu1Bikou})
                if (!(flagged && (f == G::Tanka1 || f == G::Tanka2)) && !typing.count(f) &&
                    shownText(row, f) != shownText(before, f))
                    what << " field " << f << " [" << shownText(row, f) << "], the row held [" << shownText(before, f) << "];";
            if (!what.str().empty())
                ADD_FAILURE() << "部分転送 of row " << line << " of category " << bun << " left row " << cursor
                              << " of item " << group << " with" << what.str();
            if (brought)
                EXPECT_TRUE(estimateChanged()) << "部分転送 wrote the master's detail and left the estimate unchanged";
            return Change::Edit;
        }
        const int at = cursor > rows ? rows : below ? cursor : cursor - 1;
        if (static_cast<int>(now.size()) != rows + 1 || store().CurGyou() != at + 1) {
            ADD_FAILURE() << "転送 left item " << group << " with " << now.size() << " rows (it held " << rows
                          << ") and the cursor on row " << store().CurGyou() << ", not on the row inserted at "
                          << at + 1 << " (the cursor was on row " << cursor << (below ? ", a row taken before" : "")
                          << ")";
            return Change::Any;
        }
        const std::string& row = now[static_cast<std::size_t>(at)];
        std::ostringstream what;
        if (G::koumokuOf(row) != group || G::toInt(row, G::GyouNo) != at + 1)
            what << " key [" << row.substr(0, 8) << "];";
        if (row.substr(302, 8) != key)
            what << " bytes 302-309 [" << row.substr(302, 8) << "], not the master key [" << key << "];";
        for (int f = G::Hinmei; f <= G::Spare106; ++f) {
            if (f == G::SekisanSuu1 || f == G::SekisanSuu2 || f == G::FukugouTanka1 || f == G::FukugouTanka2 ||
                f == G::Kingaku1 || f == G::Kingaku2 || f == G::BunNo || f == G::BunGyouNo)
                continue;
            if (G::raw(row, f) != G::raw(*source, f))
                what << " field " << f << " [" << trimmed(G::raw(row, f)) << "], the master's ["
                     << trimmed(G::raw(*source, f)) << "];";
        }
        if (!what.str().empty())
            ADD_FAILURE() << "転送 of row " << line << " of category " << bun << " wrote row " << at + 1 << " of item "
                          << group << " with" << what.str();
        EXPECT_TRUE(estimateChanged()) << "転送 left the estimate unchanged";
        receivedAt = at;
        receivedNames = {trimmed(G::raw(*source, G::Hinmei))};
        return Change::Received;
    }

    // 単価入替 from the master beside the estimate: every row takes the prices, remarks and the two
    // その他 rates of the first master row of the same sixteen names and specifications, byte for
    // byte, or loses its prices and remarks (keeping the rates); a computed row keeps them (its
    // prices are the recalculation's or the user's own). Then the whole estimate is recalculated.
    // Now and then answered キャンセル, or with no master open, which says so: nothing changes.
    Change tankaIrekae() {
        GyouStore& d = store();
        const int way = pick(8);
        // The cursor row as typed into. The command enters a number typed and not entered, as
        // the row's kind takes it (a computed row its quantity, not its prices): the numbers of
        // that row are left to the figure model.
        std::map<int, std::vector<std::string>> before = rowsAsTyped();
        const int typedGroup = d.CurKoumoku(), typedRow = d.CurGyou() - 1;
        auto typedInto = [&](int group, std::size_t i) { return group == typedGroup && static_cast<int>(i) == typedRow; };
        note(way == 0 ? "単価入替(no master)" : way == 1 ? "単価入替(cancel)" : "単価入替");
        std::optional<Beside> m;
        if (way != 0) {
            m = openBeside();
            if (!m)
                return Change::None;
            if (ChildFrame* f = frameOf(g))
                f->activateFrame();
            hb().focus(*g);
            hb().processPending();
        }
        const std::vector<std::string> master = [] {
            std::vector<std::string> lines;
            if (const auto shown = CurrentMasterLines())
                for (const std::string& l : *shown)
                    lines.push_back(padded(l));
            return lines;
        }();
        auto* doc = dynamic_cast<CKivDoc*>(&store());
        const int cursor = d.CurGyou(), cursorGroup = d.CurKoumoku();
        const std::size_t pending = hb().pendingAnswers();
        hb().expectMessageBox(way == 1 ? IDCANCEL : IDOK, "材料単価を表示中のマスターファイルのものに変換します");
        if (way == 0)
            hb().expectMessageBox(IDOK, "マスターファイルが表示されていないので単価入替できません");
        else if (way != 1 && doc && doc->IsFukugouStyle())
            hb().expectMessageBox(IDOK, "内訳作成が複合計算モードに設定されています");
        command(*g, ID_TANKA_IREKAE);
        EXPECT_EQ(hb().pendingAnswers(), pending) << "単価入替 asked other than its question and its word";
        if (m)
            closeBeside(*m);
        EXPECT_EQ(store().CurKoumoku(), cursorGroup) << "単価入替 moved the cursor to another item";
        EXPECT_EQ(store().CurGyou(), cursor) << "単価入替 moved the cursor off the row drawn at the caret";
        // (A number typed and not entered is entered by the command, whatever the answer: the
        // figures follow it, and the figure model holds them.)
        auto typedFields = [](std::string row) {
            for (int f : {G::SekisanSuu1, G::SekisanSuu2, G::FukugouTanka1, G::FukugouTanka2, G::Kingaku1, G::Kingaku2})
                G::blank(row, f);
            return row;
        };
        if (way <= 1) {
            for (int group = 1; group <= groups; ++group) {
                const std::vector<std::string> now = rowsOf(group);
                for (std::size_t i = 0; i < before[group].size() && i < now.size(); ++i)
                    if (const std::string diff = saved::rowDifference(typedFields(now[i]), typedFields(before[group][i]));
                        !diff.empty() && !typedInto(group, i)) {
                        ADD_FAILURE() << "単価入替 " << (way == 0 ? "without a master" : "answered キャンセル")
                                      << " changed row " << i + 1 << " of item " << group << ": " << diff;
                        return Change::Any;
                    }
            }
            return Change::None;
        }
        // The sixteen names and specifications, each at its full width.
        auto nameKey = [](const std::string& row) {
            std::string k(G::raw(row, G::Hinmei));
            k += G::raw(row, G::Kikaku);
            for (int line = 0; line < 7; ++line) {
                k += G::raw(row, G::Zai1Hinmei + 8 * line);
                k += G::raw(row, G::Zai1Kikaku + 8 * line);
            }
            return k;
        };
        std::vector<int> exchanged = {G::Tanka1, G::Tanka2, G::Bikou1, G::Bikou2, G::Sonota1Ritu, G::Sonota2Ritu};
        for (int line = 0; line < 7; ++line)
            for (int f : {G::Zai1Tanka1, G::Zai1Tanka2, G::Zai1Bikou})
                exchanged.push_back(f + 8 * line);
        bool changed = false;
        for (int group = 1; group <= groups; ++group) {
            const std::vector<std::string> now = rowsOf(group);
            if (now.size() != before[group].size()) {
                ADD_FAILURE() << "単価入替 left item " << group << " with " << now.size() << " rows, it held "
                              << before[group].size();
                return Change::Any;
            }
            for (std::size_t i = 0; i < now.size(); ++i) {
                const std::string& was = before[group][i];
                const std::string& row = now[i];
                changed = changed || row != was;
                const bool computed = doc && doc->GetSetteiValues().isComputed(G::toInt(was, G::BunNo));
                if (computed && typedInto(group, i))
                    continue;
                const auto twin = std::find_if(master.begin(), master.end(),
                                               [&](const std::string& l) { return nameKey(l) == nameKey(was); });
                // A row priced by its composite takes the composite as its unit price.
                const bool composite = G::toInt(was, G::FukuHyouji) == 1;
                std::ostringstream what;
                for (int f : exchanged) {
                    if ((composite && (f == G::Tanka1 || f == G::Tanka2)) ||
                        (computed && f != G::Bikou1 && f != G::Bikou2))
                        continue;
                    const std::string want = computed ? fieldText(was, f)
                                           : twin != master.end() ? fieldText(*twin, f)
                                           : f == G::Sonota1Ritu || f == G::Sonota2Ritu ? fieldText(was, f)
                                                                                        : std::string();
                    if (fieldText(row, f) != want)
                        what << " field " << f << " [" << fieldText(row, f) << "], not [" << want << "];";
                }
                // (A computed row's take-off quantity is its calculator's: a labour row's is the
                // labour of its rows, which the その他 rates taken from the master change.)
                for (int f : {G::Hinmei, G::Kikaku, G::HiroidasiSuu1, G::BunNo, G::Roumu1No, G::Bukake1})
                    if (G::raw(row, f) != G::raw(was, f) && !(f == G::HiroidasiSuu1 && (typedInto(group, i) || computed)))
                        what << " field " << f << " [" << trimmed(G::raw(row, f)) << "], it held ["
                             << trimmed(G::raw(was, f)) << "];";
                if (!what.str().empty()) {
                    ADD_FAILURE() << "単価入替 left row " << i + 1 << " [" << text::toUtf8(trimmed(G::raw(was, G::Hinmei)))
                                  << "] of item " << group << (computed ? " (a computed row)" : "")
                                  << (twin != master.end() ? ", which the master names," : ", which no master row names,")
                                  << " with" << what.str();
                    return Change::None;
                }
            }
        }
        if (changed)
            EXPECT_TRUE(estimateChanged()) << "単価入替 changed rows and left the estimate unchanged";
        // Every item was recalculated, from the last to the first.
        figuresSettled = true;
        for (int group = 1; group <= groups; ++group)
            checkRecalc(group);
        return Change::None;
    }

    // CSVﾌｧｲﾙ読込 of a small file the test writes (the dialog's columns as they come: 品名, 規格,
    // 数量, 単位, 単価, 備考; the 分類番号 now and then), pasted at once at the cursor: each line a
    // row with its fields, the detail's line 1 named too.
    Change csvImport() {
        GyouStore& d = store();
        const int n = 1 + pick(3);
        const bool bun = pick(3) == 0;
        note("CSV(" + std::to_string(n) + (bun ? ",分類)" : ")"));
        struct Line {
            std::string name, kikaku, suu, tanni, tanka, bikou;   // CP932, as the row holds them
        };
        std::vector<Line> lines;
        std::string bytes;
        for (int i = 0; i < n; ++i) {
            const std::string name = "c" + std::to_string(step) + "-" + std::to_string(i + 1);
            switch (pick(3)) {
            case 0:
                lines.push_back({name, "IV 1.6", "12", "m", "340", text::sj("盤内")});
                bytes += name + ",IV 1.6,12,m,340," + text::sj("盤内") + "\r\n";
                break;
            case 1:
                lines.push_back({name, "VE 22", "1200", text::sj("本"), "1500", "x"});
                bytes += name + ",VE 22,\"1,200\"," + text::sj("本") + ",\"1,500\",x\r\n";
                break;
            default:
                // A price of 0 is no price; the last line without its line end.
                lines.push_back({name, "", "2.5", "m", "", ""});
                bytes += name + ",,2.5,m,0," + std::string(i + 1 < n ? "\r\n" : "");
                break;
            }
        }
        const fs::path file = data / "in.csv";
        EXPECT_TRUE(files::writeFileAtomically(file, bytes));
        const std::size_t pending = hb().pendingAnswers();
        hb().expectDialog(
            [&](headless::DialogDriver& dd) {
                dd.type(CTextreadDialog::kPath, file.string());
                if (bun)
                    dd.type(CTextreadDialog::kBunNo, "41");
                dd.click(IDOK);
            },
            CTextreadDialog::kDialogId);
        hb().expectMessageBox(IDOK, "表計算ソフト等で作成したCSVファイルを読み込みします");
        hb().expectMessageBox(IDOK, "コピーしたい場所にカーソルを移動して張り付けかＣＴＲＬ＋Ｖキーを押してください");
        command(*g, ID_CSV_READ);
        EXPECT_EQ(hb().pendingAnswers(), pending) << "CSVﾌｧｲﾙ読込 did not ask as it does";
        const int group = d.CurKoumoku(), cursor = d.CurGyou(), rows = d.GyouCount();
        if (pick(2)) {
            note("paste");
            command(*g, ID_EDIT_PASTE);
        } else {
            note("Ctrl+V");
            keyPress('V', ModCtrl);
        }
        const std::vector<std::string> now = rowsOf(group);
        const int at = std::min(cursor - 1, rows);
        if (store().CurKoumoku() != group || static_cast<int>(now.size()) != rows + n) {
            ADD_FAILURE() << "the CSV paste left item " << group << " with " << now.size() << " rows, it held " << rows
                          << " and the file " << n << " lines";
            return Change::Any;
        }
        for (int i = 0; i < n; ++i) {
            const Line& l = lines[static_cast<std::size_t>(i)];
            const std::string& row = now[static_cast<std::size_t>(at + i)];
            const std::pair<int, std::string> want[] = {
                {G::Hinmei, l.name},     {G::Kikaku, l.kikaku},        {G::HiroidasiSuu1, l.suu},
                {G::Tanka1, l.tanka},    {G::Bikou2, l.bikou},         {G::Zai1Hinmei, l.name},
                {G::Zai1Kikaku, l.kikaku}, {G::Zai1Tanni, l.tanni}};
            std::ostringstream what;
            for (const auto& [f, text] : want)
                if (fieldText(row, f) != text)
                    what << " field " << f << " [" << text::toUtf8(fieldText(row, f)) << "], not [" << text::toUtf8(text) << "];";
            // The category typed, as the field holds a category: four digits.
            if (G::raw(row, G::BunNo) != (bun ? "0041" : "    "))
                what << " category [" << G::raw(row, G::BunNo) << "], not [" << (bun ? "0041" : "") << "];";
            if (std::string(text::trimBlanks(row.substr(108, 4))) != l.tanni)
                what << " unit [" << text::toUtf8(row.substr(108, 4)) << "], not [" << text::toUtf8(l.tanni) << "];";
            if (G::koumokuOf(row) != group || G::toInt(row, G::GyouNo) != at + i + 1)
                what << " key [" << row.substr(0, 8) << "];";
            if (!what.str().empty())
                ADD_FAILURE() << "CSV line " << i + 1 << " pasted as row " << at + i + 1 << " of item " << group
                              << " with" << what.str();
        }
        EXPECT_TRUE(estimateChanged()) << "the CSV paste left the estimate unchanged";
        // The file's rows took the place of the rows 行複写 or 単価ｺﾋﾟｰ collected, and the paste
        // cleared both their flags.
        rowsArmed = pricesArmed = false;
        copiedRows.clear();
        receivedAt = at;
        receivedNames.clear();
        for (const Line& l : lines)
            receivedNames.push_back(l.name);
        return Change::Received;
    }
    // One of the commands that write the estimate's rows from a master beside it or a CSV file.
    Change fromOutside() {
        switch (pick(4)) {
        case 0: return tankaIrekae();
        case 1: return transfer(false);
        case 2: return transfer(true);
        default: return csvImport();
        }
    }

    // One action; what it may change of the rows.
    Change act() {
        GyouStore& d = store();
        const bool afterLast = d.CurGyou() > d.GyouCount();
        // Every action, and once more the ones that lead to the row after the last and the
        // commands there (the steps down, 行挿入 and, in the estimate, 合計入力) and a number
        // left by one of the ways of leaving a cell.
        // (The estimate: also a row command under another window, three times more, the blanking
        // commands, twice 撤去歩掛等に変換, 単価表NO記入 and the style commands.)
        static constexpr int kMore[] = {1, 13, 15, 20, 25, 17, 22, 22, 35, 35, 35, 36, 37, 37, 39, 40};
        const int plain = 36;
        const int extra = kind == Kind::Estimate ? 16 : 6;
        int choice = pick(plain + extra + (kind == Kind::Master ? 2 : 0));
        if (choice >= plain + extra)
            choice = choice == plain + extra ? 38 : 41;   // the master: its remarks deletions, its price commands
        else if (choice >= plain)
            choice = kMore[choice - plain];
        switch (choice) {
        case 0: note("Up"); keyPress(VK_UP); return Change::None;
        case 1: note("Down"); keyPress(VK_DOWN); return Change::None;
        case 2: note("PgUp"); keyPress(VK_PRIOR); return Change::None;
        case 3: note("PgDn"); keyPress(VK_NEXT); return Change::None;
        case 4: note("End"); keyPress(VK_END); return Change::None;
        case 5: case 6:
            // Enter passes the last field of the last row: a new row after it.
            note("Enter"); hb().focus(*g); hb().sendChar(*g, '\r'); return Change::Append;
        case 7: case 8: case 9: case 24: typeChar(); return Change::Edit;
        case 10: note("BS"); hb().sendChar(*g, 8); return Change::Edit;
        case 11: note("Del"); keyPress(VK_DELETE); return Change::Edit;
        case 12: note("wheel+"); hb().sendWheel(*g, 120); return Change::None;
        case 13: note("wheel-"); hb().sendWheel(*g, -120); return Change::None;
        case 14: note("sbUp"); hb().sendScroll(*g, SB_VERT, SB_LINEUP); return Change::None;
        case 15: note("sbDown"); hb().sendScroll(*g, SB_VERT, SB_LINEDOWN); return Change::None;
        case 16: note("sbPgUp"); hb().sendScroll(*g, SB_VERT, SB_PAGEUP); return Change::None;
        case 17: note("sbPgDn"); hb().sendScroll(*g, SB_VERT, SB_PAGEDOWN); return Change::None;
        case 18: {
            const int pos = pick(d.GyouCount() + 2);
            note("thumb(" + std::to_string(pos) + ")");
            hb().sendScroll(*g, SB_VERT, SB_THUMBTRACK, pos);
            return Change::None;
        }
        case 19: clickLine(); return Change::Append;   // the row after the last joins its group
        case 20: note("F3"); keyPress(VK_F3); return Change::Insert;
        case 21: note("F4"); keyPress(VK_F4); return Change::Delete;
        case 22:
            if (kind == Kind::Totals)
                return pageCommand();
            if (kind != Kind::Estimate)
                return Change::None;
            return goukei();
        case 23: showGroup(); return Change::Any;
        case 25: return enterNumber();
        case 31: note("copy"); command(*g, ID_EDIT_COPY); return Change::None;
        case 32: return kind == Kind::Totals ? pageCommand() : itemCommand();
        case 35: return pick(3) ? underAnotherWindow() : hiddenCommand();
        case 36: return blankingCommand();
        case 37: return tekkyoConversion();
        case 38: return masterRemarksDeletion();
        case 39: return tankaNo();
        case 40: return styleCommand();
        case 41: return masterBulk();
        // In the estimate, the commands that write rows from a master beside it or a CSV file.
        case 34:
            if (kind == Kind::Estimate)
                return fromOutside();
            otherWindow();
            return Change::None;
        // Cut and paste in the cells the actions type into (a labour rate pasted asks for the
        // detail).
        case 30: return pick(4) == 0 ? tankaCopy() : rowCopy();
        case 26:
            if (!typedCell())
                return Change::None;
            note("cut");
            command(*g, ID_EDIT_CUT);
            return afterLast ? Change::Append : Change::Edit;
        case 27:
            if (pricesArmed)
                return pastePrices();
            if (!typedCell())
                return Change::None;
            note(rowsArmed ? "paste(rows)" : "paste");
            command(*g, ID_EDIT_PASTE);
            if (std::exchange(rowsArmed, false))
                return Change::PasteRows;
            return afterLast ? Change::Append : Change::Edit;
        case 29:
            switch (pick(5)) {
            case 0: return calculator();
            case 1: return pick(2) ? detail() : unitList();
            case 2: return kind == Kind::Totals ? tankaHenkan() : kind == Kind::Estimate && pick(2) ? rangeConversion(pick(2)) : calculator();
            case 4: return rowWriters();
            default: return closeWithNumber();
            }
        case 28:
            if (pick(3) == 0) {
                if (undoFenced) {
                    note("(no undo before a row command after the reopen)");
                    return Change::None;
                }
                note("undo");
                command(*g, ID_EDIT_UNDO);
                return Change::Any;
            }
            minimiseAndRestore();
            return Change::None;
        default:
            otherWindow();
            return Change::None;
        }
    }

    // The word of a summary row that follows a page, whose 品名 and 規格 are its page's title:
    // typing, cutting or pasting there is refused, and only there.
    bool refusedTitle(const std::string& what) {
        if (what.find("の合計の行です。品名・規格は") == std::string::npos || !g)
            return false;
        GyouStore& d = store();
        const int field = g->m_CurField[0];
        const bool titleCell = kind == Kind::Totals && d.CurKoumoku() == 1 && (field == G::Hinmei || field == G::Kikaku) &&
                               d.CurGyou() <= d.GyouCount();
        if (!titleCell || heldPairsNow(false)[static_cast<std::size_t>(d.CurGyou() - 1)] == 0)
            ADD_FAILURE() << "typing refused on row " << d.CurGyou() << " field " << field << " of page "
                          << d.CurKoumoku() << ", which follows no page: " << what;
        return true;
    }
    // Every window closed. The run's changes are dropped before each close; a number still typed
    // in a window is stored when the last window closes, which rightly asks to save it (answered
    // Cancel, and the window closed again without it).
    void closeWithoutSaving() {
        hb().onUnexpectedPrompt = [](const std::string& what) {
            if (what.find("への変更を保存しますか") == std::string::npos)
                ADD_FAILURE() << what;
        };
        for (std::size_t i = 0; i < 2 * grids.size() && !main().mdiChildren().empty(); ++i)
            closeUnsaved();
        ++windowsClosed;
    }

    static int failures() { return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); }

    void run(Kind k, int seed, int steps) {
        rng.seed(static_cast<unsigned>(seed));
        trace.clear();
        ratesWaiting.clear();   // (rows of a document of the run before)
        step = 0;
        // Pasting a text into a number cell is refused with a message: the one message the
        // actions may meet.
        // With a start that cannot serve, every document that reads the file (the scratch
        // estimate of the oracle too) names it, and a command that needs a computed row's code
        // says that the settings lack it.
        // A heading symbol standing for two items is said at any recalculation, also while a
        // command waits for its own questions: answered OK wherever it comes.
        // In the labour-posting style an item lacking computed rows its rows call for is said at any
        // recalculation, and the question after opening is answered キャンセル (nothing changes).
        hb().standingMessageAnswer = [this](const std::string& text) -> std::optional<int> {
            if (text.find("同じ記号の") != std::string::npos)
                return IDOK;
            // A unit price that 単価変換 by rows converted is guarded: a cut or a cell undo there is
            // refused with a word, and typing over it drops the conversion with a word, also when
            // the cell is left by the click that picks a command's range.
            if (kind == Kind::Estimate && text.find("行を指定して単価変換") != std::string::npos)
                return IDOK;
            const bool lacking = (text.find("が入力されていません。追加入力してください。") != std::string::npos ||
                                  text.find("が入力されていません。追加入力する必要があります。") != std::string::npos ||
                                  text.find("内訳作成が労務費計上モードです。") != std::string::npos) &&
                                 anItemLacksComputedRows();
            if (lacking)
                return text.find("内訳作成が労務費計上モードです。") != std::string::npos ? IDCANCEL : IDOK;
            if (text.find("１項目に小計分類が２ヵ所以上あります") != std::string::npos && anItemWithTwoSubtotals())
                return IDOK;
            // So is an item whose jointed rows call for a sleeve it lacks.
            if (text.find("スリーブ材が入力されていません") != std::string::npos && (g ? anItemWithoutSleeve() : sleeveGoneAtReopen))
                return IDOK;
            return std::nullopt;
        };
        struct StandingAnswerEnds {
            ui::headless::HeadlessBackend& b;
            ~StandingAnswerEnds() { b.standingMessageAnswer = nullptr; }
        } standingAnswerEnds{hb()};
        hb().onUnexpectedPrompt = [this](const std::string& what) {
            const bool said = (startState != Start::Good &&
                               (what.find("労務単価が登録されていません") != std::string::npos ||
                                what.find("計算行の演算分類が設定されていません") != std::string::npos ||
                                what.find("の分類が設定されていないため") != std::string::npos ||
                                what.find("などの行は入力できません") != std::string::npos));
            // A heading row copied into a later item makes its symbol stand for two items: the
            // heading rows that take it are blanked with a word.
            const bool twoHeadings = what.find("同じ記号の") != std::string::npos;
            // 元に戻す after typing that followed a row command says why it restores nothing.
            const bool undoRefused = what.find("元に戻しません") != std::string::npos;
            // An item whose jointed rows call for a sleeve says so when it is left without its
            // スリーブ row (deleted, cut or moved away).
            const bool sleeveGone = what.find("スリーブ材が入力されていません") != std::string::npos &&
                                    (g ? anItemWithoutSleeve() : sleeveGoneAtReopen);
            if (what.find("数値ではないので") == std::string::npos && !said && !undoRefused && !refusedTitle(what) &&
                !twoHeadings && !sleeveGone)
                ADD_FAILURE() << what;
        };
        typeAfterSave = false;
        savesThenTypingAfterLast = 0;
        startReopening();
        openDocument(k, seed);
        if (HasFatalFailure())
            return;
        // A wrong sum, amount on screen or saved file is told once, and the run goes on to find
        // where the actions land (the model of the rows does not depend on them); a wrong
        // landing ends the run.
        told.clear();
        wrongBefore.clear();
        lastPages.clear();
        lastPairs.clear();
        lastTypedSums.clear();
        tolerated = 0;
        // A save about every 20 actions, the cursor left where it is.
        std::uniform_int_distribution<int> saveEvery(10, 30);
        int nextSave = saveEvery(rng);
        for (step = 1; step <= steps; ++step) {
            SCOPED_TRACE(testing::Message() << kindName(k) << ", seed " << seed << ", step " << step
                                            << " (again: KIV_GRID_FUZZ_SEED=" << seed << " KIV_GRID_FUZZ_STEPS=" << step
                                            << "); the actions:" << trace);
            // The action's own trace goes before the step's.
            struct EndOfStep {
                std::unique_ptr<testing::ScopedTrace>& trace;
                ~EndOfStep() { trace.reset(); }
            } endOfStep{actionTrace};
            // A failure that is told once (a wrong sum or figure) lets the run go on; any other ends
            // it.
            const int failed = failures() - tolerated;
            auto landed = [&] { return failures() - tolerated == failed; };
            GyouStore& d = store();
            const int group = d.CurKoumoku();
            const int cursor = d.CurGyou();
            GridViewBase* before = g;
            const int closedBefore = windowsClosed;
            const bool saving = step == nextSave;
            acted.clear();
            Change change = Change::None;
            typedHeading.reset();
            int cursorAtSave = cursor;
            if (saving) {
                // Now and then from the row after the last, reached by Down; the typing after
                // the save goes on where the cursor was left.
                nextSave += saveEvery(rng);
                if (pick(3) == 0) {
                    for (int i = 0; i < 40 && store().CurGyou() <= store().GyouCount(); ++i) {
                        note("Down");
                        keyPress(VK_DOWN);
                    }
                    // Down steps past the last row only from the last screen line; on a page
                    // of the totals that ends on the screen, a click there, which adds no row.
                    GyouStore& d = store();
                    const int line = d.GyouCount() - d.TopGyou() + 1;
                    if (kind == Kind::Totals && d.CurGyou() <= d.GyouCount() && line <= g->m_VisibleGyou &&
                        IsFieldShown(*g->Desc().Table, G::Hinmei, g->m_HScrollPairs)) {
                        note("click(" + std::to_string(G::Hinmei) + "," + std::to_string(line) + ")");
                        click(*g, G::Hinmei, line);
                    }
                }
                cursorAtSave = store().CurGyou();
                const bool afterLast = cursorAtSave > store().GyouCount();
                const bool reopened = saveOrReopen();
                if (reopened)
                    cursorAtSave = store().CurGyou();
                typeAfterSave = pick(2) == 0;
                typeAfterLast = typeAfterSave && afterLast && !reopened;
            } else if (std::exchange(typeAfterSave, false)) {
                if (typeAfterLast)
                    ++savesThenTypingAfterLast;
                typeChar();
                change = Change::Edit;
            } else if (chooseGoodFileMidway()) {
                change = Change::None;
            } else {
                noteTypedHeading();
                change = act();
            }
            if (!landed() || g->isDestroyed())
                break;
            checkPosition();
            if (!landed())
                break;
            if (saving)
                EXPECT_EQ(store().CurGyou(), cursorAtSave) << "Save moved the cursor off the row drawn at the caret";
            // The step ended in another window that was already open: the one it acted in was
            // left, not closed (a closed window's address may be the new window's).
            const bool switched = windowsClosed == closedBefore && g != before;
            if (switched) {
                const Place p = places[g];
                if (p.group > 0)
                    EXPECT_EQ(store().CurKoumoku(), p.group) << "the window came back on another group";
                if (p.gyou > 0)
                    EXPECT_EQ(store().CurGyou(), p.gyou)
                        << "the window came back on another row than it showed (group " << p.group << ", "
                        << store().GyouCount() << " rows; 品名 of the row it showed: ["
                        << text::toUtf8(p.gyou <= static_cast<int>(model[p.group].size()) ? model[p.group][static_cast<std::size_t>(p.gyou - 1)] : "")
                        << "], of the row it shows: ["
                        << text::toUtf8(store().CurGyou() <= static_cast<int>(model[p.group].size()) ? model[p.group][static_cast<std::size_t>(store().CurGyou() - 1)] : "")
                        << "]); done elsewhere since it acted:" << sinceLeft[g];
            }
            if (!landed())
                break;
            checkScreen(false);
            if (!landed())
                break;
            checkPainted();
            checkKeys();
            if (!landed())
                break;
            for (int group2 = 1; group2 <= groups; ++group2)
                checkModel(group2, switched                  ? Change::None
                                   : change == Change::Any     ? Change::Any
                                   : anyGroups.count(group2) ? Change::Any
                                   : group2 == group          ? change
                                                               : Change::None,
                           cursor);
            anyGroups.clear();
            if (store().CurKoumoku() != group)
                checkModel(store().CurKoumoku(), Change::Any, 0);
            if (!landed())
                break;
            places[g] = {store().CurKoumoku(), store().CurGyou()};
            sinceLeft[g].clear();
            wrongNow.clear();
            if (kind == Kind::Totals)
                checkTotals(group, cursor);
            else if (kind == Kind::Estimate) {
                checkRecalc();
                checkFigures();
            }
            else
                checkMasterPrices();
            checkKeptFigures();
            wrongBefore = wrongNow;
            // The estimate's computed columns are left out: after a one-row scroll the headless
            // recorder still shows them where they were drawn before, a repaint included, and
            // whether a screen does the same is not settled.
            if (kind == Kind::Totals && !told.count("screen of page " + std::to_string(store().CurKoumoku()))) {
                const int before = failures();
                checkScreen(true);
                if (failures() > before) {
                    told.insert("screen of page " + std::to_string(store().CurKoumoku()));
                    tolerated += failures() - before;
                }
            }
            if (saving && !told.count("saved file")) {
                const int before = failures();
                checkSaved();
                if (failures() > before) {
                    told.insert("saved file");
                    tolerated += failures() - before;
                }
            }
            twinStep(change);
        }
        // The run's size is enough when it reached the case that runs shorter than this missed.
        RecordProperty(std::string(kindName(k)) + ": saves followed by typing on the row after the last",
                       savesThenTypingAfterLast);
        if (step > steps && steps >= kCiSteps)
            EXPECT_GT(savesThenTypingAfterLast, 0)
                << kindName(k) << ", seed " << seed << ": no save followed by typing on the row after the last in "
                << steps << " actions";
        dropScratch();
        closeWithoutSaving();
    }
};

// The runs over one estimate shown in two or three windows.
class WindowsPropertyTest : public GridPropertyTest {
protected:
    // The document at `path` opened in `windows` windows, the last one opened acting.
    void openInWindows(int windows) {
        grids.clear();
        places.clear();
        g = openGrid(path, kVisible);
        ASSERT_NE(g, nullptr);
        grids.push_back(g);
        while (static_cast<int>(grids.size()) < windows) {
            GridViewBase* w = newWindow();
            ASSERT_NE(w, nullptr);
            grids.push_back(w);
            g = w;
        }
    }
};

// Hand-overs of the editing while a message box is up: two or three windows on one estimate
// whose rows raise a message when recalculated (a labour row without its labour price; a row
// whose amount passes 12 digits when a quantity of four digits is typed into it). A number is
// typed and not entered in one window while another, minimised, comes back (Ctrl+F6, the window
// list, its title bar, a click on its title bar whose press a box may interrupt); besides, a
// window is minimised, the acting window changes, shows another item, saves, enters the number
// or steps up or down. Every message box runs the queued work before it is answered OK and gives
// the keyboard back to the window that came back (now and then to the acting one, an older
// focus), as the real box's event loop does. After every action every item's rows carry its own
// number, 1..n, and its own 品名, no key is twice in the store, the shown window with the
// keyboard edits once the program is idle, and a window brought back is shown; after a save the
// file holds the store's rows.
class HandOverPropertyTest : public WindowsPropertyTest {
protected:
    std::map<int, int> rowCounts;     // each item's rows (no action adds or deletes one)
    View* keyboardBack = nullptr;     // the pane a window coming back gives the keyboard to
    int boxes = 0;                    // message boxes met
    int restoresInBox = 0;            // windows that came back while a box was up

    // The rows of the property run and the two that raise a message: item 1's last row a
    // labour line without its labour price, item 3's last row a price of nine digits.
    std::vector<std::string> messageRows() {
        std::vector<std::string> rows = plainRows();
        const auto last = [&](int group) {
            return static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](const std::string& r) { return G::koumokuOf(r) == group; }));
        };
        rows.push_back(keyedRow(1, last(1) + 1, {{G::Hinmei, "r1-labour"}, {G::HiroidasiSuu1, "1"}, {G::SekisanSuu1, "1"}, {G::Bukake1, "1"}}));
        rows.push_back(keyedRow(3, last(3) + 1, {{G::Hinmei, "r3-big"}, {G::HiroidasiSuu1, "1"}, {G::SekisanSuu1, "1"},
                                                 {G::Tanka1, "999999999"}, {G::Kingaku1, "999999999"}}));
        return rows;
    }

    void openWithWindows(int windows, int seed) {
        kind = Kind::Estimate;
        groups = 3;
        path = writeFixture("handover" + std::to_string(windows) + "-" + std::to_string(seed) + ".KIV", messageRows());
        ASSERT_NO_FATAL_FAILURE(openInWindows(windows));
        hb().sendCommand(cmd::WindowTileHorz);
        hb().processPending();
        rowCounts.clear();
        for (int group = 1; group <= groups; ++group)
            rowCounts[group] = static_cast<int>(rowsOf(group).size());
    }

    // The window the active frame shows acts next.
    void followActive() {
        ChildFrame* f = main().activeChild();
        for (GridViewBase* w : grids)
            if (frameOf(w) == f)
                g = w;
    }
    std::vector<ChildFrame*> minimisedFrames() {
        std::vector<ChildFrame*> out;
        for (GridViewBase* w : grids)
            if (ChildFrame* f = frameOf(w); f && f->showState() == ShowState::Minimized)
                out.push_back(f);
        return out;
    }

    // --- The actions
    void minimiseOne() {
        GridViewBase* w = grids[static_cast<std::size_t>(pick(static_cast<int>(grids.size())))];
        ChildFrame* f = frameOf(w);
        if (!f || f->showState() == ShowState::Minimized)
            return;
        note("minimise" + std::to_string(std::find(grids.begin(), grids.end(), w) - grids.begin() + 1));
        f->setShowState(ShowState::Minimized);
        hb().processPending();
        followActive();
    }
    // A number of one to four digits typed into 拾出数量 of a row on screen, not entered; now
    // and then on the last row, where the message rows are.
    void typeNumber() {
        GyouStore& d = store();
        if (pick(3) == 0)
            while (d.CurGyou() < d.GyouCount()) {
                const int before = d.CurGyou();
                keyPress(VK_DOWN);
                if (d.CurGyou() == before || &store() != &d)
                    break;
            }
        const int lines = std::min(g->m_VisibleGyou, d.GyouCount() - d.TopGyou());
        if (lines < 1)
            return;
        const int line = pick(2) ? 1 + pick(lines) : d.CurGyou() <= d.GyouCount() ? d.ScreenGyou() : 1;
        if (!IsFieldShown(*g->Desc().Table, G::HiroidasiSuu1, g->m_HScrollPairs))
            return;
        const std::string number = std::to_string(1 + pick(pick(2) ? 9999 : 9));
        note("type(" + std::to_string(line) + "," + number + ")");
        click(*g, G::HiroidasiSuu1, line);
        for (char c : number)
            hb().sendChar(*g, static_cast<unsigned char>(c));
    }
    // A minimised window comes back: by Ctrl+F6 (the next window, which may be another), by the
    // window list, by its title bar (activated and brought back at once) or by a click on its
    // title bar, whose press activates the window (giving its pane the keyboard) and whose
    // release brings it back, unless a box that the press raised took the release. The pane it
    // gives the keyboard to takes it inside any box the acting window shows meanwhile. A window
    // brought back by any way comes back shown.
    void restoreOne() {
        const std::vector<ChildFrame*> minimised = minimisedFrames();
        if (minimised.empty())
            return;
        ChildFrame* target = minimised[static_cast<std::size_t>(pick(static_cast<int>(minimised.size())))];
        const std::vector<ChildFrame*> shown = main().mdiChildren();
        const int how = pick(4);
        if (how == 0) {
            const auto at = std::find(shown.begin(), shown.end(), main().activeChild());
            target = at == shown.end() ? shown.front() : shown[static_cast<std::size_t>((at - shown.begin() + 1) % static_cast<long>(shown.size()))];
        }
        // Only a window that was minimised gives the keyboard to its pane once it is back.
        keyboardBack = nullptr;
        const bool wasMinimised = target->showState() == ShowState::Minimized;
        if (wasMinimised) {
            keyboardBack = pick(3) ? target->activeView() : nullptr;
            if (!keyboardBack)
                for (GridViewBase* w : grids)
                    if (frameOf(w) == target)
                        keyboardBack = w;
            // Now and then the focus the box's loop delivers is an older one, for the acting
            // window, which the window coming back then takes over.
            if (ChildFrame* own = frameOf(g); own && own != target && own->showState() != ShowState::Minimized && pick(5) == 0)
                keyboardBack = g;
        }
        const auto index = std::find(shown.begin(), shown.end(), target) - shown.begin();
        switch (how) {
        case 0:
            note("Ctrl+F6");
            key(*g, VK_F6, ModCtrl);
            break;
        case 1:
            note("list(" + std::to_string(index + 1) + ")");
            hb().focus(*g);
            hb().sendCommand(cmd::WindowChildFirst + static_cast<int>(index));
            break;
        case 2:
            note("title(" + std::to_string(index + 1) + ")");
            target->activateFrame(true);
            break;
        default: {
            note("click on title(" + std::to_string(index + 1) + ")");
            const int before = boxes;
            main().activateChild(target);
            if (View* v = target->activeView())
                hb().focus(*v);
            hb().processPending();
            if (boxes == before)
                target->activateFrame(true);
            else
                note("(the box took the release)");
            break;
        }
        }
        hb().processPending();
        keyboardBack = nullptr;
        if (wasMinimised && !isDestroyedFrame(target))
            EXPECT_NE(target->showState(), ShowState::Minimized) << "the window brought back stays minimised";
        followActive();
    }
    bool isDestroyedFrame(ChildFrame* f) {
        const std::vector<ChildFrame*> all = main().mdiChildren();
        return std::find(all.begin(), all.end(), f) == all.end() || f->isDestroyed();
    }
    // Another window that is not minimised becomes the acting one, by its title bar.
    void switchWindow() {
        std::vector<GridViewBase*> others;
        for (GridViewBase* w : grids)
            if (w != g && frameOf(w) && frameOf(w)->showState() != ShowState::Minimized)
                others.push_back(w);
        if (others.empty())
            return;
        g = others[static_cast<std::size_t>(pick(static_cast<int>(others.size())))];
        note("window" + std::to_string(std::find(grids.begin(), grids.end(), g) - grids.begin() + 1));
        frameOf(g)->activateFrame();
        hb().focus(*g);
        followActive();
    }
    void handOverAction() {
        switch (pick(12)) {
        case 0: case 1: minimiseOne(); break;
        case 2: case 3: case 4: typeNumber(); break;
        case 5: case 6: case 7: restoreOne(); break;
        case 8: switchWindow(); break;
        case 9: showGroup(); hb().processPending(); followActive(); break;
        case 10: saveByKeyOrMenu(); break;
        default:
            switch (pick(3)) {
            case 0: note("Enter"); keyOnly([this] { hb().focus(*g); hb().sendChar(*g, '\r'); }); break;
            case 1: note("Up"); keyOnly([this] { keyPress(VK_UP); }); break;
            default: note("Down"); keyOnly([this] { keyPress(VK_DOWN); }); break;
            }
        }
    }
    // Ctrl+S, or 上書き保存 from the menu (after which no key comes up in the window that took
    // the keyboard inside its box: only the takeover that waited for the box gives it the editing).
    void saveByKeyOrMenu() {
        if (pick(2)) {
            keyOnly([this] { saveNow(); });
        } else {
            note("save(menu)");
            keyOnly([this] {
                hb().focus(*g);
                hb().sendCommand(cmd::FileSave);
            });
        }
        hb().processPending();
    }
    // An action of one key, whose box may see a focus queued before it reach another window
    // (the action sends nothing more to its own window after the key).
    bool keyboardMayMove = false;
    template <typename F>
    void keyOnly(F&& f) {
        keyboardMayMove = true;
        f();
        keyboardMayMove = false;
        // The window the keyboard went to acts next.
        hb().processPending();
        if (const Window* focus = Window::focusWindow())
            for (GridViewBase* w : grids)
                if (ChildFrame* f = frameOf(w); f && (focus == f || focus->isDescendantOf(f)))
                    g = w;
    }

    // --- The checks
    // Every item's rows, as the store holds them (the editing window's work rows for its item),
    // carry the item's number and 1..n, and the 品名 the item's rows were given (or none, a row
    // Enter added); no row goes; no key is there twice, and every pool slot of another item holds
    // a row keyed to the slot's item.
    void checkItemRows() {
        GyouStore& d = store();
        std::set<std::pair<int, int>> keys;
        for (int group = 1; group <= groups; ++group) {
            const std::vector<std::string> rows = rowsOf(group);
            // Enter past the last field of the last row adds a blank row; none goes.
            ASSERT_GE(static_cast<int>(rows.size()), rowCounts[group]) << "rows of item " << group;
            rowCounts[group] = static_cast<int>(rows.size());
            const std::string own = "r" + std::to_string(group) + "-";
            for (std::size_t k = 0; k < rows.size(); ++k) {
                const std::string& row = rows[k];
                const int item = G::koumokuOf(row), gyou = G::toInt(row, G::GyouNo);
                ASSERT_EQ(item, group) << "row " << k + 1 << " of item " << group << " is keyed " << item << "/" << gyou;
                ASSERT_EQ(gyou, static_cast<int>(k) + 1) << "row " << k + 1 << " of item " << group;
                ASSERT_TRUE(keys.insert({item, gyou}).second) << "key " << item << "/" << gyou << " twice";
                const std::string name = trimmed(G::raw(row, G::Hinmei));
                ASSERT_TRUE(name.empty() || name.rfind(own, 0) == 0)
                    << "row " << k + 1 << " of item " << group << " holds ["
                    << text::toUtf8(trimmed(G::raw(row, G::Hinmei))) << "]";
            }
        }
        for (int j = 0; j < d.PoolGyouCount(); ++j)
            if (const int slotItem = d.KoumokuOfSlot(j); slotItem > 0 && slotItem != d.CurKoumoku())
                ASSERT_EQ(G::koumokuOf(d.PoolGyou(j)), slotItem) << "pool slot " << j << " of item " << slotItem;
    }
    // Once the program is idle, the shown window that has the keyboard edits the estimate: a
    // takeover that waited for a box to close is neither lost nor run for a window that has
    // lost the keyboard since.
    void checkKeyboardEdits() {
        hb().processPending();
        const Window* focus = Window::focusWindow();
        for (GridViewBase* w : grids) {
            ChildFrame* f = frameOf(w);
            if (!focus || !f || f->showState() == ShowState::Minimized || (focus != f && !focus->isDescendantOf(f)))
                continue;
            ASSERT_EQ(store().Editor(), w) << "the window " << std::find(grids.begin(), grids.end(), w) - grids.begin() + 1
                                           << " has the keyboard, another edits";
        }
    }
    // The saved file holds the store's rows, each key once.
    void checkSavedRows() {
        const auto keyed = savedEstimate(path);
        std::map<int, std::vector<std::string>> saved;
        for (const auto& [key, row] : keyed)
            saved[key.first].push_back(trimmed(G::raw(row, G::Hinmei)));
        for (int group = 1; group <= groups; ++group) {
            std::vector<std::string> held;
            for (const std::string& row : rowsOf(group))
                held.push_back(trimmed(G::raw(row, G::Hinmei)));
            ASSERT_EQ(saved[group], held) << "the 品名 of item " << group << " as saved";
        }
    }

    // The box's own draws, apart from the actions' stream.
    std::mt19937 boxRng;
    int boxPick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(boxRng); }
    void giveKeyboardBack() {
        if (View* back = std::exchange(keyboardBack, nullptr)) {
            ++restoresInBox;
            hb().focus(*back);
            return;
        }
        // Now and then a focus queued before the box of a one-key action reaches another shown
        // window, and now and then a later one moves it on again (to a third window or back):
        // the window that has the keyboard once the box and the step that showed it are done
        // takes the editing, and only that one.
        if (!keyboardMayMove || boxPick(3) != 0)
            return;
        std::vector<GridViewBase*> shown;
        for (GridViewBase* w : grids)
            if (ChildFrame* f = frameOf(w); f && f->showState() != ShowState::Minimized)
                shown.push_back(w);
        if (shown.size() < 2)
            return;
        for (int moves = 1 + boxPick(2); moves > 0; --moves) {
            const Window* focus = Window::focusWindow();
            std::vector<GridViewBase*> others;
            for (GridViewBase* w : shown)
                if (!focus || (focus != w && !focus->isDescendantOf(frameOf(w))))
                    others.push_back(w);
            if (others.empty())
                return;
            GridViewBase* to = others[static_cast<std::size_t>(boxPick(static_cast<int>(others.size())))];
            note("(the keyboard to window " + std::to_string(std::find(grids.begin(), grids.end(), to) - grids.begin() + 1) + " inside the box)");
            hb().focus(*to);
            hb().processPending();
        }
    }

    void runHandOvers(int windows, int seed, int steps) {
        rng.seed(static_cast<unsigned>(seed));
        boxRng.seed(static_cast<unsigned>(seed) + 1000);
        trace.clear();
        step = 0;
        boxes = 0;
        restoresInBox = 0;
        hb().onUnexpectedPrompt = [](const std::string& what) { ADD_FAILURE() << what; };
        hb().standingMessageAnswer = [this](const std::string& text) -> std::optional<int> {
            static const char* const kExpected[] = {"労務単価1が入力されていない", "編集中の行に労務単価1が入力されていません",
                                                    "金額が12桁を越しました", "数値ではないので"};
            if (std::none_of(std::begin(kExpected), std::end(kExpected),
                             [&](const char* t) { return text.find(t) != std::string::npos; }))
                return std::nullopt;
            ++boxes;
            // The box's event loop: the queued work runs, and a window that came back takes the
            // keyboard, before the user answers.
            hb().processPending();
            giveKeyboardBack();
            // A row committed alone goes on to its 詳細, which the user leaves by OK or キャンセル.
            if (text.find("編集中の行に労務単価1が入力されていません") != std::string::npos) {
                const int button = pick(2) ? IDOK : IDCANCEL;
                hb().expectDialog(
                    [this, button](headless::DialogDriver& d) {
                        giveKeyboardBack();
                        d.click(button);
                    },
                    res::IDD_KIVDIALOG);
            }
            return IDOK;
        };
        openWithWindows(windows, seed);
        if (HasFatalFailure())
            return;
        for (step = 1; step <= steps; ++step) {
            SCOPED_TRACE(testing::Message() << windows << " windows, seed " << seed << ", step " << step
                                            << " (again: KIV_GRID_FUZZ_SEED=" << seed << " KIV_GRID_FUZZ_STEPS=" << step
                                            << "); the actions:" << trace);
            struct EndOfStep {
                std::unique_ptr<testing::ScopedTrace>& trace;
                ~EndOfStep() { trace.reset(); }
            } endOfStep{actionTrace};
            acted.clear();
            const bool saving = pick(25) == 0;
            if (saving) {
                saveByKeyOrMenu();
            } else {
                handOverAction();
            }
            if (HasFailure())
                break;
            checkItemRows();
            if (HasFailure())
                break;
            checkKeyboardEdits();
            if (HasFailure())
                break;
            if (saving)
                checkSavedRows();
            if (HasFailure())
                break;
        }
        RecordProperty("message boxes", boxes);
        RecordProperty("windows back inside a box", restoresInBox);
        if (step > steps && steps >= kCiSteps)
            EXPECT_GT(restoresInBox, 0) << windows << " windows, seed " << seed << ": no window came back inside a box";
        hb().standingMessageAnswer = nullptr;
        closeWithoutSaving();
    }
};

TEST_F(HandOverPropertyTest, RandomHandOversUnderMessagesKeepEachItemOfTheEstimateItsRowsWithTwoWindows) {
    ASSERT_EQ(start("1"), 0);
    runHandOvers(2, envInt("KIV_GRID_FUZZ_SEED", 1), envInt("KIV_GRID_FUZZ_STEPS", kRunSteps));
}
TEST_F(HandOverPropertyTest, RandomHandOversUnderMessagesKeepEachItemOfTheEstimateItsRowsWithThreeWindows) {
    ASSERT_EQ(start("1"), 0);
    runHandOvers(3, envInt("KIV_GRID_FUZZ_SEED", 1), envInt("KIV_GRID_FUZZ_STEPS", kRunSteps));
}

#include "UndoWindowsProperty.h"

// One test per grid, so that a long run can take the grids apart or in parallel.
// The estimate's run goes twice (the twin and the reopening run), each action checked against
// the figure model. KIV_GRID_FUZZ_STEPS sets the length in either build.
TEST_F(GridPropertyTest, RandomActionsKeepTheEstimateInStepWithItsRowsAndTotals) {
    ASSERT_EQ(start("1"), 0);
    runTwinned(Kind::Estimate, envInt("KIV_GRID_FUZZ_SEED", 1), envInt("KIV_GRID_FUZZ_STEPS", kEstimateRunSteps));
}
// The same actions on an estimate opened with a labour list or settings that cannot serve: no
// figure the actions did not type changes.
TEST_F(GridPropertyTest, RandomActionsOnAnEstimateWithAnUnusableLabourListKeepItsComposites) {
    ASSERT_EQ(start("1"), 0);
    startState = Start::UnusableLabour;
    run(Kind::Estimate, envInt("KIV_GRID_FUZZ_SEED", 1), envInt("KIV_GRID_FUZZ_STEPS", kRunSteps));
}
// The same with the starter's labour list, whose trades have no price: one case with a list that
// cannot serve.
TEST_F(GridPropertyTest, RandomActionsOnAnEstimateWhoseLabourLinesHaveNoPriceKeepItsComposites) {
    ASSERT_EQ(start("1"), 0);
    startState = Start::UnpricedLabour;
    run(Kind::Estimate, envInt("KIV_GRID_FUZZ_SEED", 1), envInt("KIV_GRID_FUZZ_STEPS", kRunSteps));
}
TEST_F(GridPropertyTest, RandomActionsOnAnEstimateWithUnusableSettingsKeepEveryFigure) {
    ASSERT_EQ(start("1"), 0);
    startState = Start::UnusableSettings;
    run(Kind::Estimate, envInt("KIV_GRID_FUZZ_SEED", 1), envInt("KIV_GRID_FUZZ_STEPS", kRunSteps));
}
TEST_F(GridPropertyTest, RandomActionsKeepTheMasterInStepWithItsRows) {
    ASSERT_EQ(start("1"), 0);
    runTwinned(Kind::Master, envInt("KIV_GRID_FUZZ_SEED", 1), envInt("KIV_GRID_FUZZ_STEPS", kRunSteps));
}
// The totals' run goes twice too (the twin and the reopening run).
TEST_F(GridPropertyTest, RandomActionsKeepTheTotalsInStepWithItsRowsAndTotals) {
    ASSERT_EQ(start("1"), 0);
    runTwinned(Kind::Totals, envInt("KIV_GRID_FUZZ_SEED", 1), envInt("KIV_GRID_FUZZ_STEPS", kRunSteps));
}

} // namespace
