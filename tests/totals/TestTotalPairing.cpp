// Summary rows and pages pair one to one, on totals documents opened through the application and
// driven as a user drives them: a summary row with a master key stays with the page whose heading
// has that key wherever pages are inserted, rows and headings without a key pair by 品名 (the
// n-th row of a name with the n-th page of that name), 計 counts every paired page once, and
// 項目削除 takes only the page's own summary row. The row after a page's last becomes a row only
// when something is typed into it or a command adds one.
#include "shell/GridSession.h"

#include "platform/headless/PrintRecorder.h"
#include "resources/CommandIds.h"
#include "totals/SyuMoveDialog.h"
#include "totals/TotalDoc.h"
#include "totals/TtextDialog.h"

#include <functional>

namespace kiv::test {
namespace {

using G = GyouRecord;
namespace fs = std::filesystem;

// A summary row (quantity 1, unit 式) or a page's heading: 品名 and, when `bun` is not 0, the
// master key bun/no in fields 35-36.
std::string titled(int k, int gyou, const char* name, int bun, int no, int price1 = 0, int price2 = 0) {
    std::vector<std::pair<int, std::string>> f = {{G::Hinmei, name}};
    if (bun != 0)
        f.insert(f.end(), {{G::BunNo, std::to_string(bun)}, {G::BunGyouNo, std::to_string(no)}});
    if (price1 != 0)
        f.insert(f.end(), {{G::SekisanSuu1, "1"}, {G::SekisanSuu2, "1"}, {G::Tanni, "式"},
                           {G::Tanka1, std::to_string(price1)}, {G::Tanka2, std::to_string(price2)},
                           {G::Kingaku1, std::to_string(price1)}, {G::Kingaku2, std::to_string(price2)}});
    return keyedRow(k, gyou, f);
}
std::string kei(int k, int gyou, const char* name, int sum1, int sum2) {
    return keyedRow(k, gyou, {{G::Hinmei, name}, {G::Kingaku1, std::to_string(sum1)}, {G::Kingaku2, std::to_string(sum2)}});
}
// Page k as the conversion makes it: its heading, one item 1 x price, 　小計.
std::vector<std::string> page(int k, const char* name, int bun, int no, int price1, int price2) {
    return {titled(k, 1, name, bun, no),
            keyedRow(k, 2, {{G::Hinmei, "品" + std::to_string(k)}, {G::SekisanSuu1, "1"}, {G::SekisanSuu2, "1"},
                            {G::Tanka1, std::to_string(price1)}, {G::Tanka2, std::to_string(price2)},
                            {G::Kingaku1, std::to_string(price1)}, {G::Kingaku2, std::to_string(price2)}}),
            kei(k, 3, "　小計", price1, price2)};
}
// A page's heading with its amounts, or a summary row: 品名, the master key (`bun` 0: none) and
// both amounts.
struct Sum {
    const char* name;
    int bun, no, amount1, amount2;
};
// A converted document: the summary page (分類集計, a summary row for each of `rows` in order and
// 　計 their sum), then from page 2 on a page for each of `pages`.
std::vector<std::string> summarised(const std::vector<Sum>& rows, const std::vector<Sum>& pages) {
    std::vector<std::string> out = {keyedRow(1, 1, {{G::Hinmei, "分類集計"}})};
    int sum1 = 0, sum2 = 0;
    for (const Sum& r : rows) {
        out.push_back(titled(1, static_cast<int>(out.size()) + 1, r.name, r.bun, r.no, r.amount1, r.amount2));
        sum1 += r.amount1;
        sum2 += r.amount2;
    }
    out.push_back(kei(1, static_cast<int>(out.size()) + 1, "　計", sum1, sum2));
    int k = 2;
    for (const Sum& p : pages) {
        const std::vector<std::string> rowsOfPage = page(k++, p.name, p.bun, p.no, p.amount1, p.amount2);
        out.insert(out.end(), rowsOfPage.begin(), rowsOfPage.end());
    }
    return out;
}

// A converted document of three pages: 労務費1 (master key 25/1, 73,000), 労務費2 (25/2,
// 13,000) and 分類ＮＯなし (no key, 1,172); 計 87,172.
std::vector<std::string> threePages() {
    const std::vector<Sum> sums = {
        {"労務費1", 25, 1, 73000, 65700}, {"労務費2", 25, 2, 13000, 11700}, {"分類ＮＯなし", 0, 0, 1172, 1056}};
    return summarised(sums, sums);
}

// Two pages 配管 without a key, made by hand (1,000 and 700), each with its own summary row
// typed on the summary page after the converted page 配管 (master key 3/1, 50,000) and its
// summary row: 計 51,700.
std::vector<std::string> twoOfOneName() {
    return summarised({{"配管", 3, 1, 50000, 45000}, {"配管", 0, 0, 1000, 900}, {"配管", 0, 0, 700, 630}},
                      {{"配管", 0, 0, 1000, 900}, {"配管", 0, 0, 700, 630}, {"配管", 3, 1, 50000, 45000}});
}

// A file of the old layout, no master keys: pages `first` (73,000) and 配線 (9,500) and their
// summary rows; 計 82,500.
std::vector<std::string> twoPagesOldLayout(const char* first) {
    const std::vector<Sum> sums = {{first, 0, 0, 73000, 65700}, {"配線", 0, 0, 9500, 8550}};
    return summarised(sums, sums);
}
// The pages 照明 and 配線.
std::vector<std::string> lightingAndWiring() { return twoPagesOldLayout("照明"); }
// The same with both pages named 配線.
std::vector<std::string> twoOfWiring() { return twoPagesOldLayout("配線"); }


// Three pages 配線 and one 照明 without keys, their summary rows in the order the rows of one
// name pair in: 配線 100 (page 2), 1,000 (page 3), 10,000 (page 5), 照明 100,000 (page 4); 計
// 111,100.
std::vector<std::string> wiringThrice() {
    return summarised({{"配線", 0, 0, 100, 100}, {"配線", 0, 0, 1000, 1000}, {"配線", 0, 0, 10000, 10000},
                       {"照明", 0, 0, 100000, 100000}},
                      {{"配線", 0, 0, 100, 100}, {"配線", 0, 0, 1000, 1000}, {"照明", 0, 0, 100000, 100000},
                       {"配線", 0, 0, 10000, 10000}});
}
// Four pages 照明, two of them keyed (25/1 and 25/2), and 配線 (26/1): 照明 25/1 1,000 (page 3),
// 照明 100 (page 2), 照明 10,000 (page 4), 配線 1,000,000 (page 6); page 5 (照明 25/2, 100,000)
// has no summary row. 計 1,011,100.
std::vector<std::string> lightingFourTimes() {
    return summarised({{"照明", 25, 1, 1000, 1000}, {"照明", 0, 0, 100, 100}, {"照明", 0, 0, 10000, 10000},
                       {"配線", 26, 1, 1000000, 1000000}},
                      {{"照明", 0, 0, 100, 100}, {"照明", 25, 1, 1000, 1000}, {"照明", 0, 0, 10000, 10000},
                       {"照明", 25, 2, 100000, 100000}, {"配線", 26, 1, 1000000, 1000000}});
}

class TotalPairingTest : public GridSessionTest {
protected:
    void SetUp() override {
        GridSessionTest::SetUp();
        ASSERT_EQ(start("1"), 0);
    }
    // The rows of page k of the saved file, in order.
    std::vector<std::string> savedPage(int k) {
        std::vector<std::string> rows;
        for (const std::string& row : ReadTotalFile(files::readFile(path).value_or("")))
            if (G::koumokuOf(row) == k)
                rows.push_back(row);
        return rows;
    }
    // The 積算金額 of the saved page's rows.
    std::vector<std::string> savedAmounts(int k) {
        std::vector<std::string> out;
        for (const std::string& row : savedPage(k))
            out.push_back(readable(G::raw(row, G::Kingaku1)));
        return out;
    }
    // 項目移動 (F1) to page k.
    void showPage(GridViewBase& g, int k) {
        hb().expectDialog([k](ui::headless::DialogDriver& d) { d.type(CSyuMoveDialog::kBun, std::to_string(k)).click(ui::IDOK); },
                          CSyuMoveDialog::kDialogId);
        key(g, ui::VK_F1);
        ASSERT_EQ(g.Store()->CurKoumoku(), k);
    }
    // `text` typed into `field` of screen row `line`, left with Enter.
    void enter(GridViewBase& g, int field, int line, const std::string& text) {
        click(g, field, line);
        ASSERT_EQ(g.m_CurField[0], field);
        hb().sendText(g, text);
        hb().sendChar(g, '\r');
    }
    void deletePage(GridViewBase& g) {
        hb().expectMessageBox(ui::IDOK);
        command(g, ID_KOUMOKU_DELETE);
    }
    GridViewBase* open(const std::vector<std::string>& rows) {
        path = writeTotals("t.TTL", rows);
        return openGrid(path, 8);
    }
    // Every window of the document closed, the unsaved changes dropped.
    void closeAll() {
        for (ui::Document* d : documents())
            d->setModifiedFlag(false);
        while (!main().mdiChildren().empty()) {
            const std::size_t before = main().mdiChildren().size();
            hb().sendCommand(ui::cmd::FileClose);
            hb().processPending();
            if (main().mdiChildren().size() == before)
                break;
        }
    }
    // The document saved, closed and opened again.
    GridViewBase* saveAndReopen(GridViewBase& g) {
        save(g);
        closeAll();
        return openGrid(path, 8);
    }
    // The saved file closed, opened again and saved again.
    GridViewBase* reopenAndSave() {
        closeAll();
        GridViewBase* g = openGrid(path, 8);
        if (g)
            save(*g);
        return g;
    }
    // The summary page's saved amounts are `due`, and again in the file read back and saved.
    // Returns the window on the file read back (none: a failure said).
    GridViewBase* expectSummaryReadBack(const std::vector<std::string>& due) {
        EXPECT_EQ(savedAmounts(1), due);
        GridViewBase* g = reopenAndSave();
        if (!g) {
            ADD_FAILURE() << "the saved file was not read back";
            return nullptr;
        }
        EXPECT_EQ(savedAmounts(1), due) << "read back";
        return g;
    }
    // The heading of the page shown retyped: its 品名 cut, `name` typed, Enter.
    void retitle(GridViewBase& g, const std::string& name) {
        click(g, G::Hinmei, 1);
        command(g, ui::cmd::EditCut);
        hb().sendText(g, name);
        hb().sendChar(g, '\r');
    }
    // F5 on the page shown.
    void insertPage(GridViewBase& g) {
        click(g, G::Hinmei, 1);
        hb().expectMessageBox(ui::IDOK);
        key(g, ui::VK_F5);
    }
    // A row typed on screen row `line`: 品名, both quantities and both unit prices.
    void typeRow(GridViewBase& g, int line, const std::string& name, const std::string& quantity,
                 const std::string& price) {
        enter(g, G::Hinmei, line, name);
        enter(g, G::SekisanSuu1, line, quantity);
        enter(g, G::SekisanSuu2, line, quantity);
        enter(g, G::Tanka1, line, price);
        enter(g, G::Tanka2, line, price);
    }
    // F4 on screen row `line`.
    void deleteRow(GridViewBase& g, int line) {
        click(g, G::Hinmei, line);
        key(g, ui::VK_F4);
    }
    // `word` (full-width characters, UTF-8) typed at the caret one character at a time, as an
    // input method hands them over; `each` looks on after each one with what is typed so far.
    void typeEachCharacter(GridViewBase& g, const std::string& word,
                           const std::function<void(const std::string&)>& each = {}) {
        for (std::size_t at = 0; at < word.size(); at += 3) {
            hb().sendText(g, word.substr(at, 3));
            if (each)
                each(word.substr(0, at + 3));
        }
    }
    // The label the tree of the active window gives page `page` (UTF-8).
    std::string treeLabel(int page) {
        ui::ChildFrame* frame = main().activeChild();
        TreePane* tree = nullptr;
        for (ui::View* v : frame ? frame->views() : std::vector<ui::View*>())
            if (auto* t = dynamic_cast<TreePane*>(v))
                tree = t;
        if (!tree)
            return std::string();
        hb().processPending();
        ui::TreeItem c = tree->childItem(tree->rootItem());
        for (int i = 1; i < page && c; ++i)
            c = tree->nextSiblingItem(c);
        return c ? text::toUtf8(readable(tree->itemText(c))) : std::string();
    }
    // The 品名 of summary row `gyou` as the document holds it, whichever page is shown (UTF-8).
    static std::string summaryTitle(GridViewBase& g, int gyou) {
        const auto* d = dynamic_cast<const CTotalDoc*>(g.Store());
        if (!d)
            return std::string();
        if (d->CurKoumoku() == 1)
            return text::toUtf8(readable(stored(g, gyou, G::Hinmei)));
        for (int j = 0; j < d->PoolGyouCount(); ++j)
            if (d->KoumokuOfSlot(j) == 1 && G::toInt(d->PoolGyou(j), G::GyouNo) == gyou)
                return text::toUtf8(readable(G::raw(d->PoolGyou(j), G::Hinmei)));
        return std::string();
    }
    fs::path path;
};

// A page inserted before a keyed page and given its name takes no summary row: the keyed
// summary row stays with the page of its key, 計 counts each page once, and 項目削除 of the new
// page deletes no summary row.
TEST_F(TotalPairingTest, APageWithoutAKeyNeverTakesAKeyedPagesSummaryRow) {
    GridViewBase* g = open(threePages());
    ASSERT_NE(g, nullptr);
    showPage(*g, 2);
    click(*g, G::Hinmei, 1);
    hb().expectMessageBox(ui::IDOK);
    key(*g, ui::VK_F5);
    ASSERT_EQ(g->Store()->KoumokuCount(), 5);
    enter(*g, G::Hinmei, 1, "労務費1");
    enter(*g, G::Hinmei, 2, "NEWI");
    enter(*g, G::SekisanSuu1, 2, "1");
    enter(*g, G::SekisanSuu2, 2, "1");
    enter(*g, G::Tanka1, 2, "1000");
    enter(*g, G::Tanka2, 2, "900");
    enter(*g, G::Hinmei, 3, "小計");
    save(*g);
    EXPECT_EQ(savedAmounts(2), (std::vector<std::string>{"", "1000", "1000"}));
    EXPECT_EQ(savedAmounts(1), (std::vector<std::string>{"", "73000", "13000", "1172", "87172"}));
    EXPECT_EQ(readable(G::raw(savedPage(1)[4], G::Kingaku2)), "78456");

    deletePage(*g);
    save(*g);
    EXPECT_EQ(savedAmounts(1), (std::vector<std::string>{"", "73000", "13000", "1172", "87172"}));
    EXPECT_EQ(savedAmounts(2), (std::vector<std::string>{"", "73000", "73000"}));
}

// Two pages of one name without a key, after a keyed page's summary row of that name: each
// keeps its own summary row through a change on it and 項目削除 of either, and 計 counts each
// page once.
TEST_F(TotalPairingTest, TwoPagesOfOneNameWithoutAKeyEachKeepTheirOwnSummaryRow) {
    struct Case {
        const char* what;
        int page;        // the page acted on
        bool remove;     // 項目削除, else its item's quantity 2
        std::vector<std::string> summary;   // the saved summary page's 積算金額
    } cases[] = {
        {"quantity on the second", 3, false, {"", "50000", "1000", "1400", "52400"}},
        {"quantity on the first", 2, false, {"", "50000", "2000", "700", "52700"}},
        {"the second deleted", 3, true, {"", "50000", "1000", "51000"}},
        {"the first deleted", 2, true, {"", "50000", "700", "50700"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridViewBase* g = open(twoOfOneName());
        ASSERT_NE(g, nullptr);
        showPage(*g, c.page);
        if (c.remove)
            deletePage(*g);
        else
            enter(*g, G::SekisanSuu1, 2, "2");
        save(*g);
        EXPECT_EQ(savedAmounts(1), c.summary);
        for (ui::Document* d : documents())
            d->setModifiedFlag(false);
        hb().sendCommand(ui::cmd::FileClose);
        hb().processPending();
    }
}

// A click into the row after a page's last makes no row of it: printing then (Ctrl+P) saves no
// blank row, 行挿入 there adds its one row, and a character typed there makes the row.
TEST_F(TotalPairingTest, AClickIntoTheRowAfterThePagesLastAddsNoRow) {
    struct Case {
        const char* what;
        std::size_t rows;   // the page's rows as saved
    } cases[] = {{"print", 3}, {"行挿入", 4}, {"typed", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridViewBase* g = open(threePages());
        ASSERT_NE(g, nullptr);
        showPage(*g, 2);
        click(*g, G::Hinmei, 4);
        EXPECT_EQ(g->Store()->CurGyou(), 4);
        EXPECT_EQ(g->Store()->GyouCount(), 3);
        if (c.rows == 3) {
            const std::size_t jobs = hb().printJobs().size();
            hb().expectPrintDialog([](print::PrintSettings&) { return true; });
            key(*g, 'P', ui::ModCtrl);
            EXPECT_EQ(hb().printJobs().size(), jobs + 1);
        } else if (std::string(c.what) == "typed") {
            hb().sendText(*g, "X");
        } else {
            key(*g, ui::VK_F3);
        }
        save(*g);
        const std::vector<std::string> rows = savedPage(2);
        EXPECT_EQ(rows.size(), c.rows);
        if (rows.size() == 4)
            EXPECT_EQ(readable(G::raw(rows[3], G::Hinmei)), c.rows == 4 && std::string(c.what) == "typed" ? "X" : "");
        for (ui::Document* d : documents())
            d->setModifiedFlag(false);
        hb().sendCommand(ui::cmd::FileClose);
        hb().processPending();
    }
}

// A number typed into a row and left by a click into the row after the last: the row, its 小計
// and the summary page follow at once, as after any other way of leaving the cell.
TEST_F(TotalPairingTest, ANumberLeftByAClickIntoTheRowAfterTheLastRecalculatesThePage) {
    GridViewBase* g = open(threePages());
    ASSERT_NE(g, nullptr);
    showPage(*g, 2);
    click(*g, G::SekisanSuu1, 2);
    type(*g, "2");
    click(*g, G::Hinmei, 4);
    EXPECT_EQ(g->Store()->CurGyou(), 4);
    EXPECT_EQ(g->Store()->GyouCount(), 3);
    EXPECT_EQ(readable(stored(*g, 2, G::Kingaku1)), "146000");
    EXPECT_EQ(readable(stored(*g, 3, G::Kingaku1)), "146000");
    save(*g);
    EXPECT_EQ(savedAmounts(1), (std::vector<std::string>{"", "146000", "13000", "1172", "160172"}));
}

// A summary row keeps the page it follows through every edit of headings, pages and summary
// rows, and a save read back pairs the same rows: each row's figures and 計 stay as saved. A row
// typed on the summary page stays where it was typed, and a summary row deleted takes its page
// out of 計.
TEST_F(TotalPairingTest, ASummaryRowKeepsItsPageThroughEditsAndAReopen) {
    struct Case {
        const char* what;
        std::vector<std::string> (*rows)();
        std::function<void(GridViewBase&)> act;
        std::vector<std::string> summary;   // the saved summary page's 積算金額
    } cases[] = {
        {"a heading retyped to the other page's name, a quantity changed", lightingAndWiring,
         [this](GridViewBase& g) {
             showPage(g, 2);
             retitle(g, "配線");
             showPage(g, 3);
             enter(g, G::SekisanSuu1, 2, "2");
         },
         {"", "73000", "19000", "92000"}},
        {"the first of two pages of a name retyped to another name", twoOfWiring,
         [this](GridViewBase& g) {
             showPage(g, 2);
             retitle(g, "照明");
         },
         {"", "73000", "9500", "82500"}},
        {"F5 before a page of the same name", lightingAndWiring,
         [this](GridViewBase& g) {
             showPage(g, 3);
             insertPage(g);
             enter(g, G::Hinmei, 1, "配線");
             enter(g, G::Hinmei, 2, "NEW");
             enter(g, G::SekisanSuu1, 2, "1");
             enter(g, G::SekisanSuu2, 2, "1");
             enter(g, G::Tanka1, 2, "1000");
             enter(g, G::Tanka2, 2, "900");
             enter(g, G::Hinmei, 3, "小計");
         },
         {"", "73000", "1000", "9500", "83500"}},
        {"a heading row deleted with F4", twoOfWiring,
         [this](GridViewBase& g) {
             showPage(g, 2);
             click(g, G::Hinmei, 1);
             key(g, ui::VK_F4);
         },
         {"", "73000", "9500", "82500"}},
        {"a heading row deleted, then the other page deleted", twoOfWiring,
         [this](GridViewBase& g) {
             showPage(g, 2);
             click(g, G::Hinmei, 1);
             key(g, ui::VK_F4);
             showPage(g, 3);
             deletePage(g);
         },
         {"", "73000", "73000"}},
        {"a heading's 品名 cut", twoOfWiring,
         [this](GridViewBase& g) {
             showPage(g, 2);
             click(g, G::Hinmei, 1);
             command(g, ui::cmd::EditCut);
             click(g, G::Hinmei, 2);
         },
         {"", "73000", "9500", "82500"}},
        {"a row of the name inserted on the summary page before the others", twoOfWiring,
         [this](GridViewBase& g) {
             click(g, G::Hinmei, 2);
             key(g, ui::VK_F3);
             enter(g, G::Hinmei, 2, "配線");
         },
         {"", "", "73000", "9500", "82500"}},
        {"the summary row of the first of two pages of a name deleted", twoOfWiring,
         [this](GridViewBase& g) {
             click(g, G::Hinmei, 2);
             key(g, ui::VK_F4);
         },
         {"", "9500", "9500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridViewBase* g = open(c.rows());
        ASSERT_NE(g, nullptr);
        c.act(*g);
        save(*g);
        expectSummaryReadBack(c.summary);
        closeAll();
    }
}

// A retyped heading is retyped in its summary row, which the file read back pairs by.
TEST_F(TotalPairingTest, ARetypedHeadingIsRetypedInItsSummaryRow) {
    GridViewBase* g = open(lightingAndWiring());
    ASSERT_NE(g, nullptr);
    showPage(*g, 2);
    retitle(*g, "照明器具");
    save(*g);
    EXPECT_EQ(text::toUtf8(readable(G::raw(savedPage(1)[1], G::Hinmei))), "照明器具");
}

// On a converted file, a page inserted before the page without a category and named as it
// takes nothing from it, and 項目削除 of the new page leaves it its row.
TEST_F(TotalPairingTest, APageInsertedBeforeTheUncategorisedPageLeavesItItsRow) {
    GridViewBase* g = open(threePages());
    ASSERT_NE(g, nullptr);
    showPage(*g, 4);
    insertPage(*g);
    enter(*g, G::Hinmei, 1, "分類ＮＯなし");
    save(*g);
    const std::vector<std::string> summary = savedAmounts(1);
    ASSERT_FALSE(summary.empty());
    EXPECT_EQ(summary.back(), "87172");
    EXPECT_EQ(std::count(summary.begin(), summary.end(), "1172"), 1);
    deletePage(*g);
    save(*g);
    EXPECT_EQ(savedAmounts(1), (std::vector<std::string>{"", "73000", "13000", "1172", "87172"}));
}

// A converted page whose category has no title in the master: its blank heading and its blank
// summary row pair, so the row follows the page.
TEST_F(TotalPairingTest, APageWithoutATitleKeepsItsBlankSummaryRow) {
    const std::vector<Sum> sums = {{"労務費1", 25, 1, 73000, 65700}, {"", 0, 0, 700, 630}};
    std::vector<std::string> rows = summarised(sums, sums);
    GridViewBase* g = open(rows);
    ASSERT_NE(g, nullptr);
    showPage(*g, 3);
    enter(*g, G::SekisanSuu1, 2, "2");
    save(*g);
    expectSummaryReadBack({"", "73000", "1400", "74400"});
}

// The summary page's own first row (分類集計) follows no page, even a page of that name.
TEST_F(TotalPairingTest, TheSummaryPagesFirstRowFollowsNoPage) {
    std::vector<std::string> rows = summarised({{"分類集計", 0, 0, 500, 450}}, {{"分類集計", 0, 0, 500, 450}});
    GridViewBase* g = open(rows);
    ASSERT_NE(g, nullptr);
    showPage(*g, 2);
    enter(*g, G::SekisanSuu1, 2, "2");
    save(*g);
    const std::vector<std::string> summary = savedPage(1);
    ASSERT_EQ(summary.size(), 3u);
    EXPECT_EQ(readable(G::raw(summary[0], G::Tanka1)), "");
    EXPECT_EQ(savedAmounts(1), (std::vector<std::string>{"", "1000", "1000"}));
}

// A file whose summary figures were written elsewhere and are stale: the save and the text file
// show the figures the pages give, as printing does.
TEST_F(TotalPairingTest, StaleSummaryFiguresAreRecomputedForEveryOutput) {
    std::vector<std::string> rows = threePages();
    for (std::string& row : rows)
        if (G::koumokuOf(row) == 1)
            for (int f : {G::Tanka1, G::Tanka2, G::Kingaku1, G::Kingaku2})
                G::blank(row, f);
    GridViewBase* g = open(rows);
    ASSERT_NE(g, nullptr);
    const fs::path out = path.parent_path() / "t.TXT";
    hb().expectDialog([&out](ui::headless::DialogDriver& d) { d.type(CTtextDialog::IDC_PATH, out.string()).click(ui::IDOK); },
                      CTtextDialog::IDD);
    command(*g, ID_TEXT_OUT);
    EXPECT_NE(files::readFile(out).value_or("").find("87172"), std::string::npos);
    save(*g);
    EXPECT_EQ(savedAmounts(1), (std::vector<std::string>{"", "73000", "13000", "1172", "87172"}));
}

// A page's sum of 11 digits does not fit its summary row's unit price: one message names the
// page and the sum, and the row keeps its prices (計 still counts it).
TEST_F(TotalPairingTest, APageSumWiderThanTheSummaryUnitPriceIsToldOnceAndKeepsTheRow) {
    GridViewBase* g = open(summarised({{"照明", 0, 0, 6000000, 5400000}}, {{"照明", 0, 0, 6000000, 5400000}}));
    ASSERT_NE(g, nullptr);
    showPage(*g, 2);
    hb().expectMessageBox(ui::IDOK, "項目2の合計（12000000000");
    enter(*g, G::SekisanSuu1, 2, "2000");
    EXPECT_EQ(hb().pendingAnswers(), 0u);
    save(*g);
    const std::vector<std::string> summary = savedPage(1);
    ASSERT_EQ(summary.size(), 3u);
    EXPECT_EQ(readable(G::raw(summary[1], G::Tanka1)), "6000000");
    EXPECT_EQ(savedAmounts(1), (std::vector<std::string>{"", "6000000", "6000000"}));
    EXPECT_EQ(savedAmounts(2), (std::vector<std::string>{"", "12000000000", "12000000000"}));
}

// 行削除 in one window above the row another window shows on the same page: that window stays
// on its own row, and what it types goes there.
TEST_F(TotalPairingTest, ARowDeletedInOneWindowLeavesTheOtherOnItsOwnRow) {
    std::vector<std::string> rows = threePages();
    GridViewBase* a = open(rows);
    ASSERT_NE(a, nullptr);
    showPage(*a, 2);
    click(*a, G::Hinmei, 2);
    key(*a, ui::VK_F3);
    enter(*a, G::Hinmei, 2, "ITEM0");
    hb().focus(*a);
    hb().sendCommand(ui::cmd::WindowNew);
    hb().processPending();
    GridViewBase* b = activeGrid();
    ASSERT_NE(b, a);
    sizeGrid(*b, 8);
    showPage(*b, 2);
    click(*b, G::Kikaku, 3);   // the item 品2
    ASSERT_EQ(b->Store()->CurGyou(), 3);
    click(*a, G::Hinmei, 2);   // ITEM0
    key(*a, ui::VK_F4);
    // The other window takes the editing back on the row it shows, now row 2.
    hb().focus(*b);
    hb().sendText(*b, "Z");
    hb().sendChar(*b, '\r');
    EXPECT_EQ(b->Store()->CurGyou(), 2);
    save(*b);
    const std::vector<std::string> saved = savedPage(2);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(text::toUtf8(readable(G::raw(saved[1], G::Hinmei))), "品2");
    EXPECT_EQ(readable(G::raw(saved[1], G::Kikaku)), "Z");
    EXPECT_EQ(readable(G::raw(saved[0], G::Kikaku)), "");
    EXPECT_EQ(readable(G::raw(saved[2], G::Kikaku)), "");
}

// What the session pairs, the file read back pairs the same: each case's actions, a save, then
// the rest of its actions, once with the document closed and opened again after the save and
// once without; both give the same summary page. F4 on a summary row takes its page out of 計
// for good, a row typed on the summary page keeps its figures (no page takes it up, whatever its
// name and prices), and a page emptied to its 小計 or headed by a total row keeps its row.
TEST_F(TotalPairingTest, AReopenPairsAsTheSessionDid) {
    using Act = std::function<void(GridViewBase&)>;
    struct Case {
        const char* what;
        std::vector<std::string> (*rows)();
        Act before, after;
        std::vector<std::string> summary;   // the saved summary page's 積算金額 at the end
    } cases[] = {
        {"F4 on the rows of pages 5 and 3, page 4's heading retyped 配線, its item doubled", wiringThrice,
         [this](GridViewBase& g) {
             deleteRow(g, 4);
             deleteRow(g, 3);
             showPage(g, 4);
             retitle(g, "配線");
             enter(g, G::SekisanSuu1, 2, "2");
         },
         [](GridViewBase&) {}, {"", "100", "200000", "200100"}},
        {"F4 on the rows of pages 5 and 3; after the reopen page 4 retyped 配線", wiringThrice,
         [this](GridViewBase& g) {
             deleteRow(g, 4);
             deleteRow(g, 3);
         },
         [this](GridViewBase& g) {
             showPage(g, 4);
             retitle(g, "配線");
             enter(g, G::SekisanSuu1, 2, "2");
         },
         {"", "100", "200000", "200100"}},
        {"the row of the first of two pages of a name given quantity 2, then F4", lightingFourTimes,
         [this](GridViewBase& g) {
             enter(g, G::SekisanSuu1, 3, "2");
             deleteRow(g, 3);
         },
         [](GridViewBase&) {}, {"", "1000", "10000", "1000000", "1011000"}},
        {"a row typed with a page's name, then a new page of that name", lightingFourTimes,
         [this](GridViewBase& g) {
             click(g, G::Hinmei, 3);
             key(g, ui::VK_F3);
             typeRow(g, 3, "照明", "1", "5000");
         },
         [this](GridViewBase& g) {
             showPage(g, 6);
             insertPage(g);
             enter(g, G::Hinmei, 1, "照明");
             typeRow(g, 2, "N", "1", "1");
             enter(g, G::Hinmei, 3, "小計");
         },
         {"", "1000", "5000", "100", "10000", "1000000", "1016100"}},
        {"a page emptied to its 小計, then given an item", wiringThrice,
         [this](GridViewBase& g) {
             showPage(g, 2);
             deleteRow(g, 1);
             deleteRow(g, 1);
         },
         [this](GridViewBase& g) {
             showPage(g, 2);
             click(g, G::Hinmei, 1);
             key(g, ui::VK_F3);
             typeRow(g, 1, "Ｚ", "1", "5");
         },
         {"", "5", "1000", "10000", "100000", "111005"}},
        {"a row typed without prices before the row of a page then emptied to its 小計, the page then given an item",
         wiringThrice,
         [this](GridViewBase& g) {
             click(g, G::Hinmei, 2);
             key(g, ui::VK_F3);
             enter(g, G::Hinmei, 2, "Ｙ");
             enter(g, G::SekisanSuu1, 2, "1");
             enter(g, G::SekisanSuu2, 2, "1");
             showPage(g, 2);
             deleteRow(g, 1);
             deleteRow(g, 1);
         },
         [this](GridViewBase& g) {
             showPage(g, 2);
             click(g, G::Hinmei, 1);
             key(g, ui::VK_F3);
             typeRow(g, 1, "Ｚ", "1", "5");
         },
         {"", "", "5", "1000", "10000", "100000", "111005"}},
        {"a heading retyped 計", wiringThrice,
         [this](GridViewBase& g) {
             showPage(g, 2);
             retitle(g, "計");
             enter(g, G::SekisanSuu1, 2, "2");
         },
         [this](GridViewBase& g) {
             showPage(g, 2);
             enter(g, G::SekisanSuu1, 2, "3");
         },
         {"", "300", "1000", "10000", "100000", "111300"}},
        {"a row typed for a new page, the page's heading then cut to blank", lightingAndWiring,
         [this](GridViewBase& g) {
             showPage(g, 4);
             enter(g, G::Hinmei, 1, "配管");
             typeRow(g, 2, "P", "1", "700");
             enter(g, G::Hinmei, 3, "小計");
             showPage(g, 1);
             click(g, G::Hinmei, 4);
             key(g, ui::VK_F3);
             typeRow(g, 4, "配管", "1", "700");
             showPage(g, 4);
             click(g, G::Hinmei, 1);
             command(g, ui::cmd::EditCut);
             click(g, G::Hinmei, 2);
         },
         [this](GridViewBase& g) {
             showPage(g, 4);
             enter(g, G::SekisanSuu1, 2, "2");
         },
         {"", "73000", "9500", "700", "83200"}},
        {"a new last page named as an earlier page", lightingAndWiring,
         [this](GridViewBase& g) {
             showPage(g, 4);
             enter(g, G::Hinmei, 1, "照明");
             typeRow(g, 2, "Q", "1", "50");
         },
         [this](GridViewBase& g) {
             showPage(g, 4);
             enter(g, G::SekisanSuu1, 2, "3");
         },
         {"", "73000", "9500", "82500"}},
    };
    for (const Case& c : cases)
        for (const bool reopen : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (reopen ? ", reopened" : ", never reopened"));
            GridViewBase* g = open(c.rows());
            ASSERT_NE(g, nullptr);
            c.before(*g);
            save(*g);
            if (reopen) {
                closeAll();
                g = openGrid(path, 8);
                ASSERT_NE(g, nullptr);
            }
            c.after(*g);
            save(*g);
            EXPECT_EQ(savedAmounts(1), c.summary);
            closeAll();
        }
}

// The title of a paired summary row is its page's: typing, cutting or pasting into its 品名 or
// 規格 is refused with a word, and the row keeps its title; a row no page follows takes typing.
TEST_F(TotalPairingTest, APairedRowsTitleRefusesTypingWithAWord) {
    GridViewBase* g = open(lightingAndWiring());
    ASSERT_NE(g, nullptr);
    for (int field : {G::Hinmei, G::Kikaku}) {
        SCOPED_TRACE(field);
        click(*g, field, 2);
        hb().expectMessageBox(ui::IDOK, "見出し");
        hb().sendText(*g, "X");
        hb().sendChar(*g, '\r');
        EXPECT_EQ(hb().pendingAnswers(), 0u);
        click(*g, field, 2);
        hb().expectMessageBox(ui::IDOK, "見出し");
        command(*g, ui::cmd::EditCut);
        EXPECT_EQ(hb().pendingAnswers(), 0u);
    }
    click(*g, G::Hinmei, 4);
    key(*g, ui::VK_F3);
    enter(*g, G::Hinmei, 4, "雑費");
    enter(*g, G::Kikaku, 4, "X");
    save(*g);
    const std::vector<std::string> summary = savedPage(1);
    ASSERT_EQ(summary.size(), 5u);
    EXPECT_EQ(text::toUtf8(readable(G::raw(summary[1], G::Hinmei))), "照明");
    EXPECT_EQ(readable(G::raw(summary[1], G::Kikaku)), "");
    EXPECT_EQ(readable(G::raw(summary[3], G::Kikaku)), "X");
}

// A heading's 規格 retyped is its summary row's 規格 too, in the file and after a reopen.
TEST_F(TotalPairingTest, ARetypedHeadingsKikakuIsItsSummaryRowsKikaku) {
    GridViewBase* g = open(twoOfWiring());
    ASSERT_NE(g, nullptr);
    showPage(*g, 3);
    enter(*g, G::Kikaku, 1, "ＬＥＤ");
    save(*g);
    EXPECT_EQ(text::toUtf8(readable(G::raw(savedPage(1)[2], G::Kikaku))), "ＬＥＤ");
    EXPECT_EQ(readable(G::raw(savedPage(1)[1], G::Kikaku)), "");
    g = reopenAndSave();
    ASSERT_NE(g, nullptr);
    showPage(*g, 3);
    enter(*g, G::SekisanSuu1, 2, "2");
    save(*g);
    EXPECT_EQ(savedAmounts(1), (std::vector<std::string>{"", "73000", "19000", "92000"}));
}

// 計 that leaves out a page's growth (its sum of 11 digits does not fit its summary row's unit
// price) is marked where it is printed: its 規格 names the page; a 計 that counts every page
// carries no mark, before and after.
TEST_F(TotalPairingTest, APrinted計ThatLeavesAPagesGrowthOutSaysWhichPage) {
    GridViewBase* g = open(summarised({{"照明", 0, 0, 6000000, 5400000}}, {{"照明", 0, 0, 6000000, 5400000}}));
    ASSERT_NE(g, nullptr);
    const std::string mark = text::toCp932("※項目2");
    auto printedMark = [&]() -> int {
        const std::size_t jobs = hb().printJobs().size();
        hb().expectPrintDialog([](print::PrintSettings&) { return true; });
        key(*g, 'P', ui::ModCtrl);
        if (hb().printJobs().size() != jobs + 1)
            return -1;
        int found = 0;
        for (const auto& p : hb().printJobs().back().pages)
            found += p.findContaining(mark) != nullptr;
        return found;
    };
    EXPECT_EQ(printedMark(), 0);
    showPage(*g, 2);
    hb().expectMessageBox(ui::IDOK, "項目2の合計（12000000000");
    enter(*g, G::SekisanSuu1, 2, "2000");
    EXPECT_EQ(printedMark(), 1);
    // The item deleted: the sum fits again.
    showPage(*g, 2);
    deleteRow(*g, 2);
    save(*g);
    EXPECT_EQ(savedAmounts(1), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(printedMark(), 0);
}

// A second window on the row after a page's last stays there through what the first window does
// (its page recalculated and saved, the page before it deleted): what it types then makes a new
// last row of its own page, and the page's 小計 keeps its name. Its own page deleted, it stands
// where the deleting window stands, on row 1 of the page that took the number, not after that
// page's last row: what it types goes into that row.
TEST_F(TotalPairingTest, ASecondWindowAfterAPagesLastRowStaysThere) {
    struct Case {
        const char* what;
        int shownPage;                                // the page the second window stands on
        std::function<void(GridViewBase&)> act;      // in the first window
        int pageThen;                                 // its number afterwards
        bool ownDeleted = false;                      // the page the window stood on is gone
    } cases[] = {
        {"its own page deleted", 2,
         [this](GridViewBase& a) {
             showPage(a, 2);
             deletePage(a);
         },
         2, true},
        {"its page recalculated and saved", 2,
         [this](GridViewBase& a) {
             showPage(a, 2);
             enter(a, G::SekisanSuu1, 2, "2");
             save(a);
         },
         2},
        {"the page before it deleted", 3,
         [this](GridViewBase& a) {
             showPage(a, 2);
             deletePage(a);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridViewBase* a = open(threePages());
        ASSERT_NE(a, nullptr);
        hb().focus(*a);
        hb().sendCommand(ui::cmd::WindowNew);
        hb().processPending();
        GridViewBase* b = activeGrid();
        ASSERT_NE(b, a);
        sizeGrid(*b, 8);
        showPage(*b, c.shownPage);
        click(*b, G::Hinmei, 4);
        ASSERT_EQ(b->Store()->CurGyou(), 4);
        c.act(*a);
        hb().focus(*b);
        hb().sendText(*b, "X");
        hb().sendChar(*b, '\r');
        EXPECT_EQ(b->Store()->CurKoumoku(), c.pageThen);
        save(*b);
        const std::vector<std::string> saved = savedPage(c.pageThen);
        if (c.ownDeleted) {
            ASSERT_EQ(saved.size(), 3u);
            EXPECT_EQ(text::toUtf8(readable(G::raw(saved[0], G::Hinmei))), "X労務費2");
            closeAll();
            continue;
        }
        ASSERT_EQ(saved.size(), 4u);
        EXPECT_NE(text::toUtf8(readable(G::raw(saved[2], G::Hinmei))).find("小計"), std::string::npos);
        EXPECT_EQ(readable(G::raw(saved[3], G::Hinmei)), "X");
        closeAll();
    }
}

// A second window stands on 配線's summary row while the first inserts a page before 配線, names
// it 配線 and gives it an item: the summary row given to the new page goes above the second
// window's row, and the window stays on its own row, so what it types lands in 配線's row.
TEST_F(TotalPairingTest, ASecondWindowOnTheSummaryPageKeepsItsRowWhenARowIsGivenAboveIt) {
    GridViewBase* a = open(lightingAndWiring());
    ASSERT_NE(a, nullptr);
    hb().focus(*a);
    hb().sendCommand(ui::cmd::WindowNew);
    hb().processPending();
    GridViewBase* b = activeGrid();
    ASSERT_NE(b, a);
    sizeGrid(*b, 8);
    click(*b, G::Bikou1, 3);
    ASSERT_EQ(b->Store()->CurGyou(), 3);
    hb().focus(*a);
    showPage(*a, 3);
    insertPage(*a);
    enter(*a, G::Hinmei, 1, "配線");
    typeRow(*a, 2, "NEW", "1", "1000");
    enter(*a, G::Hinmei, 3, "小計");
    hb().focus(*b);
    hb().sendText(*b, "Z");
    hb().sendChar(*b, '\r');
    save(*b);
    EXPECT_EQ(savedAmounts(1), (std::vector<std::string>{"", "73000", "1000", "9500", "83500"}));
    const std::vector<std::string> summary = savedPage(1);
    ASSERT_EQ(summary.size(), 5u);
    EXPECT_EQ(readable(G::raw(summary[3], G::Bikou1)), "Z");
    EXPECT_EQ(readable(G::raw(summary[2], G::Bikou1)), "");
}

// A row of the unit 式 that follows no page (a file with more rows of a name than pages): F4 on the
// page's row takes the page out of 計 and leaves the other row its figures, and the file read back
// says the same; that row may go too.
TEST_F(TotalPairingTest, F4BesideARowThatFollowsNoPageStandsThroughAReopen) {
    GridViewBase* g = open(summarised({{"配線", 0, 0, 100, 100}, {"配線", 0, 0, 500, 500}}, {{"配線", 0, 0, 100, 100}}));
    ASSERT_NE(g, nullptr);
    deleteRow(*g, 2);
    EXPECT_EQ(hb().pendingAnswers(), 0u);
    save(*g);
    g = expectSummaryReadBack({"", "500", "500"});
    ASSERT_NE(g, nullptr);
    showPage(*g, 2);
    enter(*g, G::SekisanSuu1, 2, "3");
    save(*g);
    EXPECT_EQ(savedAmounts(1), (std::vector<std::string>{"", "500", "500"}));
    showPage(*g, 1);
    deleteRow(*g, 2);
    save(*g);
    EXPECT_EQ(savedAmounts(1), (std::vector<std::string>{"", ""}));
}

// A row of the unit 式 that follows no page, and a page C that no row follows: the row named C by
// hand stays the user's (no page takes it up), and so does the page's heading retyped to the name
// of such a row; the file read back says the same.
TEST_F(TotalPairingTest, ANameLikeAPagesTakesNoPageUp) {
    std::vector<std::string> rows =
        summarised({{"配線", 0, 0, 100, 100}, {"X", 0, 0, 0, 0}}, {{"配線", 0, 0, 100, 100}, {"C", 0, 0, 7000, 7000}});
    rows[2] = keyedRow(1, 3, {{G::SekisanSuu1, "1"}, {G::SekisanSuu2, "1"}, {G::Tanni, "式"}});
    GridViewBase* g = open(rows);
    ASSERT_NE(g, nullptr);
    enter(*g, G::Hinmei, 3, "C");
    EXPECT_EQ(hb().pendingAnswers(), 0u);
    save(*g);
    const std::vector<std::string> shown = {"", "100", "", "100"};
    EXPECT_EQ(readable(G::raw(savedPage(1)[2], G::Hinmei)), "C");
    g = expectSummaryReadBack(shown);
    ASSERT_NE(g, nullptr);
    showPage(*g, 3);
    retitle(*g, "Y");
    showPage(*g, 1);
    enter(*g, G::Hinmei, 3, "Y");
    save(*g);
    expectSummaryReadBack(shown);
}

// A 0 typed into a row named like a page whose items sum to 0 is the user's figure: the pairing
// writes a zero sum as blanks, so the row holds no page's sums and keeps its 0 through a save, a
// reopen and the pass of a print (the file read back once paired the two and blanked it).
TEST_F(TotalPairingTest, AZeroTypedInARowNamedLikeAPageSummingToZeroStaysTheUsers) {
    std::vector<std::string> rows =
        summarised({{"配線", 0, 0, 100, 100}}, {{"配線", 0, 0, 100, 100}, {"B", 0, 0, 0, 0}});
    rows.insert(rows.begin() + 2, keyedRow(1, 3, {{G::Hinmei, "B"}, {G::Tanka2, "0"}}));
    G::writeKey(rows[3], 1, 4);   // 　計
    GridViewBase* g = open(rows);
    ASSERT_NE(g, nullptr);
    save(*g);
    const std::string typed(G::raw(savedPage(1)[2], G::Tanka2));
    EXPECT_EQ(typed, "         0");
    g = reopenAndSave();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(std::string(G::raw(savedPage(1)[2], G::Tanka2)), typed) << "the file read back took the 0 for page B's sum";
    hb().expectPrintDialog([](print::PrintSettings&) { return false; });
    key(*g, 'P', ui::ModCtrl);
    save(*g);
    EXPECT_EQ(std::string(G::raw(savedPage(1)[2], G::Tanka2)), typed) << "the print's pass took the 0 for page B's sum";
}

// A row follows its page through a heading cut to blank, where another page without a title sums
// to 0 too, and through the page's next title and prices: saved and reopened in between or not,
// alike.
TEST_F(TotalPairingTest, ARowFollowsItsPageThroughABlankHeadingWhetherSavedOrNot) {
    std::vector<std::string> shown[2];
    for (const bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "saved and reopened" : "never saved");
        std::vector<std::string> rows = summarised({{"配線", 0, 0, 100, 100}, {"X", 0, 0, 0, 0}},
                                                   {{"配線", 0, 0, 100, 100}, {"", 0, 0, 0, 0}, {"X", 0, 0, 0, 0}});
        rows[2] = keyedRow(1, 3, {{G::Hinmei, "X"}, {G::SekisanSuu1, "1"}, {G::SekisanSuu2, "1"}, {G::Tanni, "式"}});
        GridViewBase* g = open(rows);
        ASSERT_NE(g, nullptr);
        showPage(*g, 4);
        retitle(*g, "");
        if (reopen) {
            g = saveAndReopen(*g);
            ASSERT_NE(g, nullptr);
        }
        showPage(*g, 4);
        retitle(*g, "配管");
        enter(*g, G::Tanka1, 2, "5");
        enter(*g, G::Tanka2, 2, "5");
        save(*g);
        shown[reopen] = savedAmounts(1);
        closeAll();
    }
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_EQ(shown[1], (std::vector<std::string>{"", "100", "5", "105"}));
}

// Pages that look alike (the same heading, blank or not, and the same sums, at the time of the F4
// or later): F4 on the row of one of them takes that page out of 計 for good, and the kept row
// follows its own page through later edits, a save and a reopen.
TEST_F(TotalPairingTest, F4OnTheRowOfOneOfTwoPagesThatLookAlikeStands) {
    // Page 3's Ｑ to 3, then page 2's Ｐ to 2.
    const auto qThreeThenPTwo = [this](GridViewBase& g) {
        showPage(g, 3);
        enter(g, G::SekisanSuu1, 2, "3");
        showPage(g, 2);
        enter(g, G::SekisanSuu1, 2, "2");
    };
    struct Case {
        const char* what;
        const char* name;          // the headings of pages 2 and 3 (and their rows)
        int price3;                // page 3's unit price at first (page 2's: 100)
        std::function<void(GridViewBase&)> edit;   // after the F4
        std::vector<std::string> summary;   // the saved summary page's 積算金額
    } cases[] = {
        {"two blank headings", "", 100,
         qThreeThenPTwo,
         {"", "300", "", "", "100", "400"}},
        {"two headings 照明", "照明", 100,
         qThreeThenPTwo,
         {"", "300", "", "", "100", "400"}},
        {"sums that differ at the F4 and become equal later", "照明", 200,
         [this](GridViewBase& g) {
             showPage(g, 3);
             enter(g, G::Tanka1, 2, "100");
             showPage(g, 2);
             enter(g, G::SekisanSuu1, 2, "2");
         },
         {"", "100", "", "", "100", "200"}},
    };
    for (const Case& c : cases)
        for (const bool reopen : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (reopen ? ", reopened" : ", never reopened"));
            // Pages 2 and 3 alike, 4 and 5 blank with no sum, 6 照明 100.
            std::vector<std::string> rows = summarised(
                {{c.name, 0, 0, 100, 100}, {c.name, 0, 0, c.price3, c.price3}, {"", 0, 0, 0, 0}, {"", 0, 0, 0, 0}, {"照明", 0, 0, 100, 100}},
                {{c.name, 0, 0, 100, 100}, {c.name, 0, 0, c.price3, c.price3}, {"", 0, 0, 0, 0}, {"", 0, 0, 0, 0}, {"照明", 0, 0, 100, 100}});
            for (int gyou : {4, 5})   // the rows of the pages of no sum, as the conversion writes them
                rows[static_cast<std::size_t>(gyou - 1)] =
                    keyedRow(1, gyou, {{G::SekisanSuu1, "1"}, {G::SekisanSuu2, "1"}, {G::Tanni, "式"}});
            GridViewBase* g = open(rows);
            ASSERT_NE(g, nullptr);
            deleteRow(*g, 2);
            EXPECT_EQ(hb().pendingAnswers(), 0u);
            if (reopen) {
                g = saveAndReopen(*g);
                ASSERT_NE(g, nullptr);
            }
            c.edit(*g);
            save(*g);
            expectSummaryReadBack(c.summary);
            closeAll();
        }
}

// A row typed on the summary page with the name and figures of a page's row, before it: F4 on the
// page's row leaves the typed row the user's, through an edit of the page, a save and a reopen.
TEST_F(TotalPairingTest, ARowTypedLikeAPagesRowNeverTakesThePageOver) {
    GridViewBase* g = open(lightingFourTimes());
    ASSERT_NE(g, nullptr);
    click(*g, G::Hinmei, 3);
    key(*g, ui::VK_F3);
    typeRow(*g, 3, "照明", "1", "100");
    deleteRow(*g, 4);
    EXPECT_EQ(hb().pendingAnswers(), 0u);
    showPage(*g, 2);
    enter(*g, G::SekisanSuu1, 2, "2");
    save(*g);
    const std::vector<std::string> due = {"", "1000", "100", "10000", "1000000", "1011100"};
    g = expectSummaryReadBack(due);
    ASSERT_NE(g, nullptr);
    showPage(*g, 2);
    enter(*g, G::SekisanSuu1, 2, "1");
    save(*g);
    EXPECT_EQ(savedAmounts(1), due) << "edited after the reopen";
}

// A file whose page changed while its summary row and 小計 were left (written where the settings
// could not be used): its summary rows carry master keys and units other than 式, and its first
// page was deleted, so the page of the key heads no longer the page after the summary page. Read
// and saved, the summary row follows its page's new sum, and 計 the rows.
TEST_F(TotalPairingTest, AStaleKeyedSummaryRowFollowsItsPageWhenReadAndSaved) {
    std::vector<std::string> rows = {
        keyedRow(1, 1, {{G::Hinmei, "分類集計"}}),
        keyedRow(1, 2, {{G::Hinmei, "42配管"}, {G::Kikaku, "分類"}, {G::SekisanSuu1, "1"}, {G::SekisanSuu2, "1"},
                        {G::Tanni, "ヶ"}, {G::Tanka1, "1000"}, {G::Tanka2, "1000"}, {G::Kingaku1, "1000"},
                        {G::Kingaku2, "1000"}, {G::BunNo, "30"}, {G::BunGyouNo, "1"}}),
        keyedRow(1, 3, {{G::Hinmei, "器具"}, {G::Kikaku, "分類"}, {G::SekisanSuu1, "1"}, {G::SekisanSuu2, "1"},
                        {G::Tanni, "式"}, {G::Tanka1, "500"}, {G::Tanka2, "500"}, {G::Kingaku1, "500"},
                        {G::Kingaku2, "500"}, {G::BunNo, "31"}, {G::BunGyouNo, "1"}}),
        kei(1, 4, "　計", 1500, 1500),
        keyedRow(3, 1, {{G::Hinmei, "Z"}}),
        keyedRow(2, 1, {{G::Hinmei, "KIGU"}, {G::Kikaku, "分類"}, {G::BunNo, "30"}, {G::BunGyouNo, "1"}}),
        // 10 x 120 where the 小計 and the summary row still hold 10 x 100.
        keyedRow(2, 2, {{G::Hinmei, "電線"}, {G::SekisanSuu1, "10"}, {G::SekisanSuu2, "10"}, {G::Tanka1, "120"},
                        {G::Tanka2, "120"}, {G::Kingaku1, "1200"}, {G::Kingaku2, "1200"}, {G::BunNo, "30"}}),
        kei(2, 3, "　小計", 1000, 1000),
        keyedRow(3, 2, {{G::Hinmei, "15器具"}, {G::Kikaku, "分類"}, {G::BunNo, "31"}, {G::BunGyouNo, "1"}}),
        keyedRow(3, 3, {{G::Hinmei, "分電盤"}, {G::SekisanSuu1, "1"}, {G::SekisanSuu2, "1"}, {G::Tanka1, "500"},
                        {G::Tanka2, "500"}, {G::Kingaku1, "500"}, {G::Kingaku2, "500"}, {G::BunNo, "31"}}),
        kei(3, 4, "　小計", 500, 500),
    };
    GridViewBase* g = open(rows);
    ASSERT_NE(g, nullptr);
    save(*g);
    EXPECT_EQ(savedAmounts(2).back(), "1200");
    expectSummaryReadBack({"", "1200", "500", "1700"});
}

// The pass that follows a row left by Down gives the summary rows their pages' titles: the window
// shows them at once, not the 規格 they held before.
TEST_F(TotalPairingTest, SummaryRowsRetitledByThePassOfARowLeftAreDrawnAtOnce) {
    std::vector<std::string> rows = lightingAndWiring();
    for (int gyou : {2, 3})
        G::putText(rows[static_cast<std::size_t>(gyou - 1)], G::Kikaku, "S" + std::to_string(gyou));
    GridViewBase* g = open(rows);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(readable(shown(*g, G::Kikaku, 2)), "S2");
    click(*g, G::Hinmei, 1);
    key(*g, ui::VK_DOWN);
    for (int line : {2, 3}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(readable(stored(*g, line, G::Kikaku)), "");
        EXPECT_EQ(readable(shown(*g, G::Kikaku, line)), "");
    }
}

// Two headings swapped (照明 <-> 配線): the tree names each page by its heading at once, before any
// save, and a double click on a label opens the page it names.
TEST_F(TotalPairingTest, TheTreeNamesEachPageByItsHeadingAsRetyped) {
    GridViewBase* g = open(lightingAndWiring());
    ASSERT_NE(g, nullptr);
    ui::ChildFrame* frame = main().activeChild();
    ASSERT_NE(frame, nullptr);
    showPage(*g, 2);
    retitle(*g, "配線");
    showPage(*g, 3);
    retitle(*g, "照明");
    EXPECT_EQ(treeLabel(2), "0002配線");
    EXPECT_EQ(treeLabel(3), "0003照明");
    showGroupInTree(*frame, 3);
    EXPECT_EQ(g->Store()->CurKoumoku(), 3);
    EXPECT_EQ(text::toUtf8(readable(G::raw(g->Store()->WorkGyouAt(1), G::Hinmei))), "照明");
}

// Of two pages with blank headings, one retyped 計: each summary row keeps its page.
TEST_F(TotalPairingTest, ABlankHeadingRetypedAsATotalKeepsEachRowOnItsPage) {
    std::vector<std::string> rows = summarised({{"", 0, 0, 100, 100}, {"", 0, 0, 300, 300}}, {{"", 0, 0, 100, 100}, {"", 0, 0, 300, 300}});
    GridViewBase* g = open(rows);
    ASSERT_NE(g, nullptr);
    showPage(*g, 3);
    retitle(*g, "計");
    showPage(*g, 2);
    enter(*g, G::SekisanSuu1, 2, "2");
    save(*g);
    expectSummaryReadBack({"", "200", "300", "500"});
}

// A blank row put above the blank heading of a page that no summary row follows (F4 took it out),
// while a later blank page has its row: the page's heading took no new name, so it gets no row
// and stays out of 計.
TEST_F(TotalPairingTest, ABlankRowAboveABlankHeadingGivesThePageNoRow) {
    std::vector<std::string> rows = summarised({{"", 0, 0, 100, 100}, {"", 0, 0, 300, 300}}, {{"", 0, 0, 100, 100}, {"", 0, 0, 300, 300}});
    GridViewBase* g = open(rows);
    ASSERT_NE(g, nullptr);
    deleteRow(*g, 2);
    showPage(*g, 2);
    click(*g, G::Hinmei, 1);
    key(*g, ui::VK_F3);
    save(*g);
    EXPECT_EQ(savedAmounts(1), (std::vector<std::string>{"", "300", "300"}));
}

// A heading typed one character at a time, as a user types it over the old one (Delete, then
// each character): while the word is being typed the summary row and the tree keep the title
// entered before; once it is entered (Enter, Down, a click elsewhere, another page shown) both
// follow it, and the save and the print say the same. A word that names a total row (小計) names
// no summary row: the row keeps the title it had before the typing began, never the 小 typed on
// the way.
TEST_F(TotalPairingTest, ASummaryRowTakesAHeadingOnlyOnceItIsEntered) {
    enum class Leave { Enter, Down, Click, OtherPage };
    const char* const leaveName[] = {"Enter", "Down", "a click", "another page"};
    struct Case {
        const char* word;
        int page;            // its summary row is the row of that number (lightingAndWiring)
        Leave leave;
    } cases[] = {
        {"小計", 2, Leave::Enter}, {"小計", 2, Leave::Down}, {"小計", 2, Leave::Click}, {"小計", 2, Leave::OtherPage},
        {"照明器具", 3, Leave::Enter}, {"照明器具", 3, Leave::Down}, {"照明器具", 3, Leave::Click},
        {"照明器具", 3, Leave::OtherPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " left by " + leaveName[static_cast<int>(c.leave)]);
        GridViewBase* g = open(lightingAndWiring());
        ASSERT_NE(g, nullptr);
        const std::string before = summaryTitle(*g, c.page);
        const std::string number = "000" + std::to_string(c.page);
        ASSERT_EQ(treeLabel(c.page), number + before);
        showPage(*g, c.page);
        click(*g, G::Hinmei, 1);
        for (std::size_t n = text::toCp932(before).size() / 2; n > 0; --n)
            key(*g, ui::VK_DELETE);
        ASSERT_EQ(readable(stored(*g, 1, G::Hinmei)), "");
        const std::string word = c.word;
        typeEachCharacter(*g, word, [&](const std::string& typed) {
            SCOPED_TRACE("typed so far: " + typed);
            EXPECT_EQ(summaryTitle(*g, c.page), before);
            EXPECT_EQ(treeLabel(c.page), number + before);
        });
        switch (c.leave) {
        case Leave::Enter: hb().sendChar(*g, '\r'); break;
        case Leave::Down: key(*g, ui::VK_DOWN); break;
        case Leave::Click: click(*g, G::Hinmei, 2); break;
        case Leave::OtherPage: showPage(*g, c.page == 2 ? 3 : 2); break;
        }
        // 小計 heads the page as a total row, which names no summary row.
        const std::string title = word == "小計" ? before : word;
        EXPECT_EQ(summaryTitle(*g, c.page), title);
        EXPECT_EQ(treeLabel(c.page), number + word);
        save(*g);
        EXPECT_EQ(text::toUtf8(readable(G::raw(savedPage(1)[static_cast<std::size_t>(c.page - 1)], G::Hinmei))), title);
        const std::size_t jobs = hb().printJobs().size();
        hb().expectPrintDialog([](print::PrintSettings&) { return true; });
        key(*g, 'P', ui::ModCtrl);
        ASSERT_EQ(hb().printJobs().size(), jobs + 1);
        ASSERT_FALSE(hb().printJobs().back().pages.empty());
        EXPECT_NE(hb().printJobs().back().pages.front().findContaining(text::toCp932(title)), nullptr)
            << "the summary page printed without " << title;
        closeAll();
    }
}

// A new page's heading typed one character at a time passes through the name of the later page
// (配線 on the way to 配線工事): only the word entered may give the page a summary row of its own
// before that page's, never a word on the way.
TEST_F(TotalPairingTest, AHalfTypedHeadingGivesItsPageNoRow) {
    struct Case {
        const char* word;
        std::vector<std::string> summary;   // the saved summary page's 積算金額
    } cases[] = {
        {"配線工事", {"", "73000", "9500", "82500"}},
        {"配線", {"", "73000", "1000", "9500", "83500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        GridViewBase* g = open(lightingAndWiring());
        ASSERT_NE(g, nullptr);
        showPage(*g, 3);
        insertPage(*g);
        click(*g, G::Hinmei, 1);
        typeEachCharacter(*g, c.word);
        hb().sendChar(*g, '\r');
        typeRow(*g, 2, "NEW", "1", "1000");
        enter(*g, G::Hinmei, 3, "小計");
        save(*g);
        EXPECT_EQ(savedAmounts(1), c.summary);
        closeAll();
    }
}

} // namespace
} // namespace kiv::test
