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
std::vector<std::string> joined(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> rows;
    for (auto& p : parts)
        rows.insert(rows.end(), p.begin(), p.end());
    return rows;
}

// A converted document of three pages: 労務費1 (master key 25/1, 73,000), 労務費2 (25/2,
// 13,000) and 分類ＮＯなし (no key, 1,172); 計 87,172.
std::vector<std::string> threePages() {
    return joined({{keyedRow(1, 1, {{G::Hinmei, "分類集計"}}), titled(1, 2, "労務費1", 25, 1, 73000, 65700),
                    titled(1, 3, "労務費2", 25, 2, 13000, 11700), titled(1, 4, "分類ＮＯなし", 0, 0, 1172, 1056),
                    kei(1, 5, "　計", 87172, 78456)},
                   page(2, "労務費1", 25, 1, 73000, 65700), page(3, "労務費2", 25, 2, 13000, 11700),
                   page(4, "分類ＮＯなし", 0, 0, 1172, 1056)});
}

// Two pages 配管 without a key, made by hand (1,000 and 700), each with its own summary row
// typed on the summary page after the converted page 配管 (master key 3/1, 50,000) and its
// summary row: 計 51,700.
std::vector<std::string> twoOfOneName() {
    return joined({{keyedRow(1, 1, {{G::Hinmei, "分類集計"}}), titled(1, 2, "配管", 3, 1, 50000, 45000),
                    titled(1, 3, "配管", 0, 0, 1000, 900), titled(1, 4, "配管", 0, 0, 700, 630),
                    kei(1, 5, "　計", 51700, 46530)},
                   page(2, "配管", 0, 0, 1000, 900), page(3, "配管", 0, 0, 700, 630),
                   page(4, "配管", 3, 1, 50000, 45000)});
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

} // namespace
} // namespace kiv::test
