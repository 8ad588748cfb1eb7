// The totals grid on the headless backend: a .TTL opened through the application, its tree and
// grid driven as a user would, and what the grid draws read back.
#include <gtest/gtest.h>

#include "grid/CalcDialog.h"
#include "grid/FieldTable.h"
#include "grid/TankaDialogs.h"
#include "master/MstFixture.h"
#include "platform/headless/DialogDriver.h"
#include "platform/text/Number.h"
#include "platform/ui/Keys.h"
#include "resources/CommandIds.h"
#include "shell/GridPropertySeen.h"
#include "shell/ShellFixture.h"
#include "shell/TSplitFrame.h"
#include "totals/TotalConvert.h"
#include "totals/TotalDoc.h"
#include "totals/TotalFile.h"
#include "totals/TotalTree.h"
#include "totals/TotalView.h"

namespace kiv::test {
namespace {

namespace fs = std::filesystem;
using kivtest::mstLine;
using text::sj;
using G = GyouRecord;

constexpr int kLineHeight = 18;   // the headless 14-pixel font: 14 high, 4 between lines
constexpr int kCharWidth = 7;

class TotalGridTest : public ShellTest {
protected:
    struct Window {
        CTotalDoc* doc = nullptr;
        CTotalTree* tree = nullptr;
        CTotalView* grid = nullptr;
    };

    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_EQ(start("1"), 0);
    }

    // Category 1: the summary row and 　計; category 2: VP管 2 x 1000, IV 1 x 1234567, 　小計.
    static std::vector<std::string> pages() {
        return {mstLine(1, 1, {{G::Hinmei, "配管"}, {G::Tanni, "式"}}),
                mstLine(1, 2, {{G::Hinmei, "　計"}}),
                mstLine(2, 1, {{G::Hinmei, "VP管"}, {G::SekisanSuu1, "2"}, {G::Tanka1, "1000"}, {G::Kingaku1, "2000"}}),
                mstLine(2, 2, {{G::Hinmei, "IV"}, {G::SekisanSuu1, "1"}, {G::Tanka1, "1234567"}}),
                mstLine(2, 3, {{G::Hinmei, "　小計"}})};
    }

    // Opens the rows as a .TTL and shows category `koumoku` through the tree.
    Window open(const std::vector<std::string>& rows, int koumoku, int visibleRows = 0) {
        const fs::path p = data / "t.TTL";
        EXPECT_TRUE(files::writeFileAtomically(p, WriteTotalFile(rows, static_cast<int>(rows.size()))));
        ui::Document* d = app->OpenFile(p);
        hb().processPending();
        Window w;
        w.doc = dynamic_cast<CTotalDoc*>(d);
        EXPECT_NE(w.doc, nullptr);
        if (!w.doc || w.doc->frames().empty())
            return w;
        auto* frame = dynamic_cast<CTSplitFrame*>(w.doc->frames().front());
        EXPECT_NE(frame, nullptr);
        if (!frame)
            return w;
        w.tree = dynamic_cast<CTotalTree*>(frame->m_wndSplitter->pane(0, 0));
        w.grid = dynamic_cast<CTotalView*>(frame->m_wndSplitter->pane(0, 1));
        if (!w.tree || !w.grid)
            return w;
        if (visibleRows > 0)
            hb().resize(*w.grid, {1000, (2 + 2 * visibleRows) * kLineHeight});
        choose(w, koumoku);
        hb().focus(*w.grid);
        return w;
    }
    void choose(Window& w, int koumoku) {
        ui::TreeItem item = w.tree->childItem(w.tree->rootItem());
        for (int k = 1; k < koumoku && item; ++k)
            item = w.tree->nextSiblingItem(item);
        w.tree->selectItem(item);
        hb().sendKeyDown(*w.tree, ui::VK_RETURN);
        hb().processPending();
    }
    void toField(CTotalView& g, int field) {
        g.m_CurField[0] = field;
        g.CalcFieldPos();
    }
    // What the grid draws in `cells` cells from field `field`'s first cell - `left`.
    std::string shown(CTotalView& grid, int field, int screenRow, int left = 0, int cells = 0) {
        const FieldGeometry g = CalcFieldPos(g_TotalFieldTable, field, screenRow, 0);
        return hb().screen(grid).textAt((g.Pos.X0 - left) * kCharWidth, g.Pos.Line * kLineHeight,
                                        cells ? cells : g.Pos.Width, kCharWidth);
    }
    static std::string fieldOf(const CTotalDoc& d, int gyou, int field) {
        return std::string(G::raw(d.WorkGyouAt(gyou), field));
    }
};

// A converted document of two pages, as the original program writes it: the summary page
// (分類集計, one row per page, 　計) and the pages 配管 (VP管 50,000 and 継手 4,500) and 電線
// (IV 700). 配管's heading and its summary row are taken from one master title, so both carry the
// master key 3/1 in fields 35-36; 電線's have no key and pair by their 品名. The page items carry
// the master category they came from (3 and 7). Bytes 310-314 are blank in every row.
std::vector<std::string> converted() {
    auto item = [](int k, int g, const char* name, const char* price, const char* bun = "") {
        std::vector<std::pair<int, std::string>> f = {{G::Hinmei, name}, {G::SekisanSuu1, "1"}, {G::SekisanSuu2, "1"},
                                                      {G::Tanka1, price}, {G::Tanka2, price}, {G::Kingaku1, price},
                                                      {G::Kingaku2, price}};
        if (*bun)
            f.emplace_back(G::BunNo, bun);
        return mstLine(k, g, f);
    };
    auto kei = [](int k, int g, const char* name, const char* sum) {
        return mstLine(k, g, {{G::Hinmei, name}, {G::Kingaku1, sum}, {G::Kingaku2, sum}});
    };
    auto keyed = [](std::string row) {
        row.replace(302, 8, "00030001");
        return row;
    };
    std::string haikan = keyed(item(1, 2, "配管", "54500")), densen = item(1, 3, "電線", "700");
    G::putText(haikan, G::Tanni, sj("式"));
    G::putText(densen, G::Tanni, sj("式"));
    return {mstLine(1, 1, {{G::Hinmei, "分類集計"}}),
            haikan,
            densen,
            kei(1, 4, "　計", "55200"),
            keyed(mstLine(2, 1, {{G::Hinmei, "配管"}})),
            item(2, 2, "VP管", "50000", "3"),
            item(2, 3, "継手", "4500", "3"),
            kei(2, 4, "　小計", "54500"),
            mstLine(3, 1, {{G::Hinmei, "電線"}}),
            item(3, 2, "IV", "700", "7"),
            kei(3, 3, "　小計", "700")};
}

// The rows of category `k` of a saved file, in order.
std::vector<std::string> savedPage(const fs::path& file, int k) {
    std::vector<std::string> page;
    for (const std::string& row : ReadTotalFile(files::readFile(file).value_or("")))
        if (G::toInt(row, G::KoumokuNo) == k)
            page.push_back(row);
    return page;
}

std::string amount(const std::string& row) { return std::string(text::trimBlanks(G::raw(row, G::Kingaku1))); }
std::string name(const std::string& row) { return std::string(text::trimBlanks(G::raw(row, G::Hinmei))); }

// Every change of a page's rows leaves its 小計, and the summary page, adding up at once, on
// screen and in the saved file: a price entered with Enter, a row deleted, Down from the 小計
// (which is never computed as quantity x price), rows appended after it.
TEST_F(TotalGridTest, SyoukeiAndSummaryFollowEveryChangeAndSaveAddsUp) {
    Window w = open(converted(), 2);
    ASSERT_NE(w.grid, nullptr);
    CTotalView& g = *w.grid;
    CTotalDoc& d = *w.doc;
    auto summaryPool = [&](int gyou) {
        for (int j = 0; j < d.PoolGyouCount(); ++j)
            if (d.KoumokuOfSlot(j) == 1 && G::toInt(d.PoolGyou(j), G::GyouNo) == gyou)
                return d.PoolGyou(j);
        return std::string();
    };

    // 継手's unit price 6000 with Enter: the 小計 at once, the summary row and 計 with it.
    hb().sendKeyDown(g, ui::VK_DOWN);
    hb().sendKeyDown(g, ui::VK_DOWN);
    toField(g, G::Tanka1);
    for (char c : std::string("6000"))
        hb().sendChar(g, static_cast<unsigned char>(c));
    hb().sendChar(g, '\r');
    EXPECT_EQ(amount(d.WorkGyouAt(3)), "6000");
    EXPECT_EQ(amount(d.WorkGyouAt(4)), "56000");
    EXPECT_EQ(shown(g, G::Kingaku1, 4, 3, 15), "         56,000");
    EXPECT_EQ(amount(summaryPool(2)), "56000");
    EXPECT_EQ(std::string(text::trimBlanks(G::raw(summaryPool(2), G::Tanka1))), "56000");
    EXPECT_EQ(amount(summaryPool(4)), "56700");
    hb().sendCommand(ui::cmd::FileSave);
    EXPECT_EQ(amount(savedPage(data / "t.TTL", 2)[3]), "56000");
    EXPECT_EQ(amount(savedPage(data / "t.TTL", 1)[1]), "56000");
    EXPECT_EQ(amount(savedPage(data / "t.TTL", 1)[3]), "56700");

    // 行削除 of 継手: the 小計 is 50,000 at once and so is the summary row.
    ASSERT_EQ(d.m_CurGyou[0], 3);
    hb().sendKeyDown(g, ui::VK_F4);
    ASSERT_EQ(d.m_GyouCount, 3);
    EXPECT_EQ(amount(d.WorkGyouAt(3)), "50000");
    EXPECT_EQ(amount(summaryPool(2)), "50000");

    // Down from the 小計 and back leaves its amount as it is.
    ASSERT_EQ(d.m_CurGyou[0], 3);
    toField(g, G::SekisanSuu1);
    hb().sendKeyDown(g, ui::VK_DOWN);
    EXPECT_EQ(amount(d.WorkGyouAt(3)), "50000");
    hb().sendKeyDown(g, ui::VK_UP);
    EXPECT_EQ(amount(d.WorkGyouAt(3)), "50000");

    // A row appended after the 小計 is an item of the page; the 小計 stays the total.
    while (d.m_CurGyou[0] < 3)
        hb().sendKeyDown(g, ui::VK_DOWN);
    ASSERT_EQ(d.m_CurGyou[0], 3);
    toField(g, 36);
    hb().sendChar(g, '\r');
    ASSERT_EQ(d.m_GyouCount, 4);
    toField(g, G::SekisanSuu1);
    hb().sendChar(g, '2');
    hb().sendChar(g, '\r');
    toField(g, G::Tanka1);
    for (char c : std::string("150"))
        hb().sendChar(g, static_cast<unsigned char>(c));
    hb().sendChar(g, '\r');
    EXPECT_EQ(amount(d.WorkGyouAt(4)), "300");
    EXPECT_EQ(amount(d.WorkGyouAt(3)), "50300");

    hb().sendCommand(ui::cmd::FileSave);
    const std::vector<std::string> page = savedPage(data / "t.TTL", 2);
    ASSERT_EQ(page.size(), 4u);
    EXPECT_EQ(amount(page[2]), "50300");
    const std::vector<std::string> summary = savedPage(data / "t.TTL", 1);
    ASSERT_EQ(summary.size(), 4u);
    EXPECT_EQ(amount(summary[1]), "50300");
    EXPECT_EQ(amount(summary[3]), "51000");
}

// A summary row knows its page by what it shares with the page's heading, not by its place: a page inserted before
// it and another deleted, a row typed into the summary page, and the summary row still follows
// its page, 計 summing every row above it.
TEST_F(TotalGridTest, SummaryRowsFollowTheirPagesAcrossPageCommandsAndTypedRows) {
    Window w = open(converted(), 2);
    ASSERT_NE(w.grid, nullptr);
    CTotalView& g = *w.grid;
    CTotalDoc& d = *w.doc;
    // 項目挿入 on 配管: a blank page 2, 配管 is page 3 and 電線 page 4.
    hb().expectMessageBox(ui::IDOK);
    hb().sendKeyDown(g, ui::VK_F5);
    ASSERT_EQ(d.KoumokuCount(), 4);
    EXPECT_EQ(name(d.WorkGyouAt(1)), "");   // the new page is blank, not a copy of the page before
    choose(w, 4);
    ASSERT_EQ(name(d.WorkGyouAt(2)), "IV");
    hb().sendKeyDown(g, ui::VK_DOWN);
    toField(g, G::SekisanSuu1);
    hb().sendChar(g, '3');
    hb().sendChar(g, '\r');
    EXPECT_EQ(amount(d.WorkGyouAt(3)), "2100");

    // The summary page: a row typed in above 計 (5 x 20).
    choose(w, 1);
    for (int i = 0; i < 3; ++i)
        hb().sendKeyDown(g, ui::VK_DOWN);
    ASSERT_EQ(d.m_CurGyou[0], 4);
    hb().sendKeyDown(g, ui::VK_F3);
    ASSERT_EQ(d.m_GyouCount, 5);
    toField(g, G::SekisanSuu1);
    hb().sendChar(g, '5');
    hb().sendChar(g, '\r');
    toField(g, G::Tanka1);
    hb().sendChar(g, '2');
    hb().sendChar(g, '0');
    hb().sendChar(g, '\r');
    EXPECT_EQ(amount(d.WorkGyouAt(2)), "54500");   // 配管, now page 3
    EXPECT_EQ(amount(d.WorkGyouAt(3)), "2100");    // 電線, now page 4
    EXPECT_EQ(amount(d.WorkGyouAt(4)), "100");
    EXPECT_EQ(amount(d.WorkGyouAt(5)), "56700");

    // 項目削除 of the blank page 2: 配管 and 電線 move back and still follow.
    choose(w, 2);
    hb().expectMessageBox(ui::IDOK);
    g.onCommand(ID_KOUMOKU_DELETE);
    ASSERT_EQ(d.KoumokuCount(), 3);
    choose(w, 2);
    ASSERT_EQ(name(d.WorkGyouAt(1)), sj("配管"));   // its heading kept through the deletion
    ASSERT_EQ(name(d.WorkGyouAt(2)), sj("VP管"));
    toField(g, G::SekisanSuu1);
    hb().sendKeyDown(g, ui::VK_DOWN);
    hb().sendChar(g, '2');
    hb().sendChar(g, '\r');
    EXPECT_EQ(amount(d.WorkGyouAt(4)), "104500");
    hb().sendCommand(ui::cmd::FileSave);
    const std::vector<std::string> summary = savedPage(data / "t.TTL", 1);
    ASSERT_EQ(summary.size(), 5u);
    EXPECT_EQ(amount(summary[1]), "104500");
    EXPECT_EQ(amount(summary[2]), "2100");
    EXPECT_EQ(amount(summary[3]), "100");
    EXPECT_EQ(amount(summary[4]), "106700");
    // Nothing is written outside the fields.
    for (const std::string& row : summary)
        EXPECT_EQ(row.substr(310, 5), "     ");
}

// Every amount of a saved totals file is the sum it stands for: the rows of `page` and its last
// row (the 小計), the summary page's row for it and 計.
void expectSavedAmounts(const fs::path& file, const std::vector<const char*>& page, const char* summaryRow,
                        const char* kei) {
    const std::vector<std::string> rows = savedPage(file, 2);
    ASSERT_EQ(rows.size(), page.size());
    for (std::size_t i = 0; i < page.size(); ++i)
        EXPECT_EQ(amount(rows[i]), page[i]) << "row " << i + 1;
    const std::vector<std::string> summary = savedPage(file, 1);
    ASSERT_EQ(summary.size(), 4u);
    EXPECT_EQ(amount(summary[1]), summaryRow);
    EXPECT_EQ(amount(summary[3]), kei);
}

// A quantity typed on a page and saved with Ctrl+S, without Enter, is saved with its amount, the
// page's 小計, the summary row and 計 that follow from it.
TEST_F(TotalGridTest, AQuantityTypedAndSavedWithoutEnterIsSavedWithItsAmount) {
    Window w = open(converted(), 2);
    ASSERT_NE(w.grid, nullptr);
    CTotalView& g = *w.grid;
    hb().sendKeyDown(g, ui::VK_DOWN);
    hb().sendKeyDown(g, ui::VK_DOWN);
    ASSERT_EQ(name(w.doc->WorkGyouAt(w.doc->m_CurGyou[0])), sj("継手"));
    toField(g, G::SekisanSuu1);
    hb().sendChar(g, '3');
    hb().sendKey(g, 'S', 'S' - '@', ui::ModCtrl);
    hb().processPending();
    EXPECT_FALSE(w.doc->IsModified());
    expectSavedAmounts(data / "t.TTL", {"", "50000", "13500", "63500"}, "63500", "64200");
}

// A row named 小計 or 計 in the middle of a page is not the page's total row (the last one is):
// it keeps its amount, neither taking the page's total nor computed as an item, on screen and in
// the saved file.
TEST_F(TotalGridTest, ATotalRowInTheMiddleOfAPageKeepsItsAmount) {
    for (const char* middle : {"　小計", "　計"}) {
        SCOPED_TRACE(middle);
        std::vector<std::string> rows = converted();
        // 配管: VP管, the named row (amount 777), 継手, 小計.
        std::string named = mstLine(2, 3, {{G::Hinmei, middle}, {G::Kingaku1, "777"}, {G::Kingaku2, "777"}});
        rows.insert(rows.begin() + 6, named);
        for (int i = 7; i <= 8; ++i)
            G::writeKey(rows[static_cast<std::size_t>(i)], 2, i - 3);
        Window w = open(rows, 2);
        ASSERT_NE(w.grid, nullptr);
        CTotalView& g = *w.grid;
        ASSERT_EQ(name(w.doc->WorkGyouAt(4)), sj("継手"));
        // 継手's unit price 6000 with Enter: the page is computed again.
        for (int i = 0; i < 3; ++i)
            hb().sendKeyDown(g, ui::VK_DOWN);
        toField(g, G::Tanka1);
        hb().sendText(g, "6000");
        hb().sendChar(g, '\r');
        hb().processPending();
        EXPECT_EQ(amount(w.doc->WorkGyouAt(3)), "777");
        EXPECT_EQ(amount(w.doc->WorkGyouAt(5)), "56000");
        EXPECT_EQ(shown(g, G::Kingaku1, 3, 3, 15), "            777");
        EXPECT_EQ(shown(g, G::Kingaku1, 5, 3, 15), "         56,000");
        hb().sendCommand(ui::cmd::FileSave);
        expectSavedAmounts(data / "t.TTL", {"", "50000", "777", "6000", "56000"}, "56000", "56700");
        hb().sendCommand(ui::cmd::FileClose);
    }
}

// A quantity typed on a summary row prices it as any row is priced, its page's 小計 as the unit
// price: the screen, the store and the saved file hold the same amount, and 計 sums it.
TEST_F(TotalGridTest, AQuantityTypedOnASummaryRowIsShownAndSavedAlike) {
    Window w = open(converted(), 1);
    ASSERT_NE(w.grid, nullptr);
    CTotalView& g = *w.grid;
    hb().sendKeyDown(g, ui::VK_DOWN);
    ASSERT_EQ(name(w.doc->WorkGyouAt(w.doc->m_CurGyou[0])), sj("配管"));
    toField(g, G::SekisanSuu1);
    hb().sendChar(g, '2');
    hb().sendChar(g, '\r');
    hb().processPending();
    EXPECT_EQ(amount(w.doc->WorkGyouAt(2)), "109000");
    EXPECT_EQ(shown(g, G::Kingaku1, 2, 3, 15), "        109,000");
    EXPECT_EQ(amount(w.doc->WorkGyouAt(4)), "109700");
    EXPECT_EQ(shown(g, G::Kingaku1, 4, 3, 15), "        109,700");
    hb().sendCommand(ui::cmd::FileSave);
    const std::vector<std::string> summary = savedPage(data / "t.TTL", 1);
    ASSERT_EQ(summary.size(), 4u);
    EXPECT_EQ(amount(summary[1]), "109000");
    EXPECT_EQ(amount(summary[3]), "109700");
}

// 単価変換 over every page: the summary page shows the pages' new 小計 and 計 at once, before any
// save, as the store holds them.
TEST_F(TotalGridTest, TheSummaryPageShowsTheNewSubtotalsAfterAConversionOfEveryPage) {
    std::vector<std::string> rows = converted();
    for (std::string& row : rows)
        if (name(row) == sj("VP管") || name(row) == "IV")
            G::putNumber(row, G::BunNo, "25");
    Window w = open(rows, 2);
    ASSERT_NE(w.grid, nullptr);
    CTotalView& g = *w.grid;
    hb().expectDialog(
        [](ui::headless::DialogDriver& dd) {
            dd.type(CTankaHenkanDialog::kStartBun, "25");
            dd.type(CTankaHenkanDialog::kKakeritu, "2");
            dd.click(CTankaHenkanDialog::kAllKoumoku);
            dd.click(ui::IDOK);
        },
        CTankaHenkanDialog::kDialogId);
    hb().expectMessageBox(ui::IDOK);   // the warning before the conversion
    g.onCommand(ID_TANKA_HENKAN);
    hb().processPending();
    EXPECT_EQ(hb().pendingAnswers(), 0u);
    ASSERT_EQ(amount(w.doc->WorkGyouAt(2)), "100000");
    choose(w, 1);
    hb().processPending();
    ASSERT_EQ(name(w.doc->WorkGyouAt(2)), sj("配管"));
    EXPECT_EQ(amount(w.doc->WorkGyouAt(2)), "104500");
    EXPECT_EQ(amount(w.doc->WorkGyouAt(3)), "1400");
    EXPECT_EQ(amount(w.doc->WorkGyouAt(4)), "105900");
    EXPECT_EQ(shown(g, G::Kingaku1, 2, 3, 15), "        104,500");
    EXPECT_EQ(shown(g, G::Kingaku1, 3, 3, 15), "          1,400");
    EXPECT_EQ(shown(g, G::Kingaku1, 4, 3, 15), "        105,900");
    hb().expectMessageBox(ui::IDNO);
    hb().sendCommand(ui::cmd::FileClose);
}

// Digits grow from the right; Enter stores the cell, recomputes the row and moves to 実行数量;
// a second "." is not taken; the amounts follow the quantity as written.
TEST_F(TotalGridTest, NumbersTypeFromTheRightAndEnterRecalculatesTheRow) {
    Window w = open(pages(), 2);
    ASSERT_NE(w.grid, nullptr);
    CTotalView& g = *w.grid;
    EXPECT_EQ(g.m_CurField[0], 5);
    hb().sendChar(g, '\r');   // 品名 → 規格 → 積算数量
    hb().sendChar(g, '\r');
    ASSERT_EQ(g.m_CurField[0], G::SekisanSuu1);
    const char* const expected[] = {"       1", "      12", "     123"};
    for (int i = 0; i < 3; ++i) {
        hb().sendChar(g, static_cast<unsigned char>('1' + i));
        EXPECT_EQ(shown(g, G::SekisanSuu1, 1), expected[i]);
    }
    hb().sendChar(g, '\r');
    EXPECT_EQ(g.m_CurField[0], G::SekisanSuu2);
    EXPECT_EQ(fieldOf(*w.doc, 1, G::SekisanSuu1), "     123");
    EXPECT_EQ(fieldOf(*w.doc, 1, G::Kingaku1), "      123000");
    EXPECT_EQ(w.doc->m_NeedRecalc, 1);

    for (char c : std::string("1..5"))
        hb().sendChar(g, static_cast<unsigned char>(c));
    EXPECT_EQ(shown(g, G::SekisanSuu2, 1), "     1.5");
    hb().sendChar(g, '\r');
    EXPECT_EQ(fieldOf(*w.doc, 1, G::SekisanSuu2), "    1.50");
}

// The stop order of a row: PrevField over hidden and skipped fields, 品名 stays; Enter on 分類ＮＯ
// of the last row appends a numbered row and goes to its 品名.
TEST_F(TotalGridTest, FieldMovesFollowTheStopOrderAndEnterPastTheLastRowAppends) {
    Window w = open(pages(), 2);
    ASSERT_NE(w.grid, nullptr);
    CTotalView& g = *w.grid;
    const std::pair<int, int> back[] = {{9, 6}, {35, 20}, {19, 14}, {10, 9}, {5, 5}};
    for (auto [from, to] : back) {
        toField(g, from);
        hb().sendKeyDown(g, ui::VK_LEFT);
        EXPECT_EQ(g.m_CurField[0], to) << "from " << from;
    }
    toField(g, 20);
    hb().sendChar(g, '\r');
    EXPECT_EQ(g.m_CurField[0], 35);
    hb().sendChar(g, '\r');
    EXPECT_EQ(g.m_CurField[0], 36);

    hb().sendKeyDown(g, ui::VK_DOWN);
    hb().sendKeyDown(g, ui::VK_DOWN);
    ASSERT_EQ(w.doc->m_CurGyou[0], 3);
    toField(g, 36);
    hb().sendChar(g, '\r');
    EXPECT_EQ(w.doc->m_GyouCount, 4);
    EXPECT_EQ(w.doc->m_CurGyou[0], 4);
    EXPECT_EQ(g.m_CurField[0], 5);
    EXPECT_EQ(w.doc->WorkGyouAt(4).substr(0, 8), "00020004");
}

// A unit price of 1234567 is drawn with two separators over 13 cells, 3 cells left of its field.
TEST_F(TotalGridTest, GroupedNumbersTakeTheCellsLeftOfTheField) {
    Window w = open(pages(), 2);
    ASSERT_NE(w.grid, nullptr);
    EXPECT_EQ(shown(*w.grid, G::Tanka1, 2, 3, 13), "    1,234,567");
    EXPECT_EQ(shown(*w.grid, G::Hinmei, 2).substr(0, 2), "IV");
    EXPECT_EQ(shown(*w.grid, G::Hinmei, 3).substr(0, 6), sj("　小計"));
}

// A value typed but not entered survives a tree choice and a save: the grid's row goes back to
// the page first, computed with its page.
TEST_F(TotalGridTest, ATreeChoiceAndASaveKeepATypedValue) {
    Window w = open(pages(), 2);
    ASSERT_NE(w.grid, nullptr);
    CTotalView& g = *w.grid;
    toField(g, G::SekisanSuu1);
    hb().sendChar(g, '7');
    choose(w, 1);
    EXPECT_EQ(w.doc->m_CurKoumoku[0], 1);
    choose(w, 2);
    EXPECT_EQ(fieldOf(*w.doc, 1, G::SekisanSuu1), "       7");
    // ... and is computed with its page, as Enter would compute it.
    EXPECT_EQ(amount(w.doc->WorkGyouAt(1)), "7000");
    EXPECT_EQ(amount(w.doc->WorkGyouAt(3)), "1241567");

    toField(g, G::SekisanSuu2);
    hb().sendChar(g, '4');
    hb().sendCommand(ui::cmd::FileSave);
    const std::vector<std::string> saved = ReadTotalFile(files::readFile(data / "t.TTL").value_or(""));
    ASSERT_EQ(saved.size(), 5u);
    EXPECT_EQ(std::string(G::raw(saved[2], G::SekisanSuu2)), "       4");
}

// Tab typed in a text cell is dropped, not inserted: a TAB byte in a totals row would split a
// field of the TAB-separated text export.
TEST_F(TotalGridTest, TabInATextCellIsDropped) {
    Window w = open(pages(), 2);
    ASSERT_NE(w.grid, nullptr);
    CTotalView& g = *w.grid;
    ASSERT_EQ(g.m_CurField[0], G::Hinmei);
    hb().sendChar(g, 'X');
    hb().sendKeyDown(g, ui::VK_TAB);
    hb().sendChar(g, '\t');
    hb().sendChar(g, 'Y');
    EXPECT_EQ(g.m_CurField[0], G::Hinmei);
    EXPECT_EQ(G::text(w.doc->WorkGyouAt(1), G::Hinmei), sj("XYVP管"));
    EXPECT_EQ(w.doc->WorkGyouAt(1).find('\t'), std::string::npos);
}

// The row after the last: typing there appends it first; Up from the last grid row stores the
// typed number; Right steps one byte over half-width katakana and two over a double-byte
// character.
TEST_F(TotalGridTest, RowAfterTheLastUpFromTheLastGridRowAndCaretSteps) {
    std::vector<std::string> rows = pages();
    rows[2] = mstLine(2, 1, {{G::Hinmei, "ｱｲ管"}});
    Window w = open(rows, 2, 3);
    ASSERT_NE(w.grid, nullptr);
    CTotalView& g = *w.grid;
    ASSERT_EQ(g.m_VisibleGyou, 3);

    const int steps[] = {1, 2, 4};   // ｱ, ｲ one byte each; 管 two
    for (int caret : steps) {
        hb().sendKeyDown(g, ui::VK_RIGHT);
        EXPECT_EQ(g.m_CaretOfs, caret);
    }

    hb().sendKeyDown(g, ui::VK_DOWN);
    hb().sendKeyDown(g, ui::VK_DOWN);
    ASSERT_EQ(w.doc->m_ScreenGyou[0], 3);
    toField(g, G::SekisanSuu1);
    hb().sendChar(g, '5');
    hb().sendKeyDown(g, ui::VK_UP);
    EXPECT_EQ(w.doc->m_CurGyou[0], 2);
    EXPECT_EQ(fieldOf(*w.doc, 3, G::SekisanSuu1), "       5");

    hb().sendKeyDown(g, ui::VK_DOWN);
    hb().sendKeyDown(g, ui::VK_DOWN);   // the grid steps on to the empty row after the last
    EXPECT_EQ(w.doc->m_CurGyou[0], 4);
    EXPECT_EQ(w.doc->m_GyouCount, 3);
    toField(g, G::SekisanSuu1);
    hb().sendChar(g, '8');
    EXPECT_EQ(w.doc->m_GyouCount, 4);
    EXPECT_EQ(w.doc->WorkGyouAt(4).substr(0, 8), "00020004");
}

// The calculator from an operator key writes its result; a result wider than the cell is
// refused with a message and the cell keeps its value.
TEST_F(TotalGridTest, CalculatorResultsFitTheCellOrAreRefused) {
    Window w = open(pages(), 2);
    ASSERT_NE(w.grid, nullptr);
    CTotalView& g = *w.grid;
    toField(g, G::Tanka1);
    hb().expectDialog([](ui::headless::DialogDriver& dd) {
        EXPECT_EQ(dd.text(CCalcDialog::kDisplay), "1000");
        dd.type(CCalcDialog::kDisplay, "3").key(ui::VK_RETURN);
    }, CCalcDialog::kDialogId);
    hb().sendChar(g, '*');
    EXPECT_EQ(fieldOf(*w.doc, 1, G::Tanka1), "      3000");
    EXPECT_EQ(fieldOf(*w.doc, 1, G::Kingaku1), "        6000");

    toField(g, G::SekisanSuu1);
    hb().expectDialog([](ui::headless::DialogDriver& dd) {
        dd.type(CCalcDialog::kDisplay, "100000000").key(ui::VK_RETURN);
    }, CCalcDialog::kDialogId);
    hb().expectMessageBox(ui::IDOK, "入りきりません");
    hb().sendChar(g, '*');
    EXPECT_EQ(fieldOf(*w.doc, 1, G::SekisanSuu1), "       2");
}

// A click on a number cell, a calculator result from an operator key and one from a double
// click recalculate the whole category: the 小計 row sums the rows as they now stand, and the
// cursor stays on the cell the user was on.
TEST_F(TotalGridTest, NumberCellClickAndCalculatorRecalculateTheCategory) {
    enum class Act { Click, OperatorKey, DoubleClick };
    struct Case {
        Act act;
        int gyou, field;
        const char* typed;   // into the calculator
        const char* total;   // 積算金額 of 　小計
        const char* shownTotal;
    };
    const Case cases[] = {
        {Act::Click, 1, G::SekisanSuu1, "", "     1236567", "      1,236,567"},
        {Act::OperatorKey, 1, G::Tanka1, "3", "     1240567", "      1,240,567"},
        {Act::DoubleClick, 2, G::SekisanSuu1, "2", "     2471134", "      2,471,134"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.act));
        Window w = open(pages(), 2);
        ASSERT_NE(w.grid, nullptr);
        CTotalView& g = *w.grid;
        ASSERT_EQ(fieldOf(*w.doc, 3, G::Kingaku1), std::string(12, ' '));   // stale until recalculated
        const FieldGeometry geo = CalcFieldPos(g_TotalFieldTable, c.field, c.gyou, 0);
        const ui::Point p{geo.Pos.X0 * kCharWidth + 3, geo.Pos.Line * kLineHeight + 5};
        const std::string typed = c.typed;
        if (c.act != Act::Click)
            hb().expectDialog([typed](ui::headless::DialogDriver& dd) { dd.type(CCalcDialog::kDisplay, typed).key(ui::VK_RETURN); },
                              CCalcDialog::kDialogId);
        switch (c.act) {
        case Act::Click: hb().sendClick(g, p); break;
        case Act::OperatorKey:
            toField(g, c.field);
            hb().sendChar(g, '*');
            break;
        case Act::DoubleClick: hb().sendDoubleClick(g, p); break;
        }
        EXPECT_EQ(fieldOf(*w.doc, 3, G::Kingaku1), c.total);
        hb().processPending();
        EXPECT_EQ(shown(g, G::Kingaku1, 3, 3, 15), c.shownTotal);
        EXPECT_EQ(w.doc->m_CurGyou[0], c.gyou);
        hb().expectMessageBox(ui::IDNO);
        hb().sendCommand(ui::cmd::FileClose);
    }
}

// A file as the original program writes it (bytes 310-314 blank), or with digits left there
// ("01"/"02" at 310-311, which an old layout leaves): a quantity changed on a page and saved, and
// the summary row and 計 follow it, on screen and in the file. A quantity typed on a summary row
// prices it as quantity x the page's 小計, shown and saved alike.
TEST_F(TotalGridTest, SummaryRowsOfAnyFileFollowTheirPagesByKeyOrName) {
    for (const char* stray : {"     ", "01   ", "02   "}) {
        SCOPED_TRACE(stray);
        std::vector<std::string> rows = converted();
        for (std::string& row : rows)
            row.replace(310, 5, stray);
        Window w = open(rows, 2);
        ASSERT_NE(w.grid, nullptr);
        CTotalView& g = *w.grid;
        CTotalDoc& d = *w.doc;
        // 継手 x 2: 9,000; 小計 59,000.
        hb().sendKeyDown(g, ui::VK_DOWN);
        hb().sendKeyDown(g, ui::VK_DOWN);
        toField(g, G::SekisanSuu1);
        hb().sendChar(g, '2');
        hb().sendChar(g, '\r');
        EXPECT_EQ(amount(d.WorkGyouAt(4)), "59000");
        hb().sendCommand(ui::cmd::FileSave);
        std::vector<std::string> summary = savedPage(data / "t.TTL", 1);
        ASSERT_EQ(summary.size(), 4u);
        EXPECT_EQ(amount(summary[1]), "59000");
        EXPECT_EQ(amount(summary[2]), "700");
        EXPECT_EQ(amount(summary[3]), "59700");
        for (const std::string& row : summary)
            EXPECT_EQ(row.substr(310, 5), stray);   // what another program left there stays its own

        // The summary page: 電線 x 3 is 2,100 on screen and in the file; 計 61,100.
        choose(w, 1);
        EXPECT_EQ(shown(g, G::Kingaku1, 2, 3, 15), "         59,000");
        hb().sendKeyDown(g, ui::VK_DOWN);
        hb().sendKeyDown(g, ui::VK_DOWN);
        toField(g, G::SekisanSuu1);
        hb().sendChar(g, '3');
        hb().sendChar(g, '\r');
        EXPECT_EQ(amount(d.WorkGyouAt(3)), "2100");
        EXPECT_EQ(shown(g, G::Kingaku1, 3, 3, 15), "          2,100");
        EXPECT_EQ(amount(d.WorkGyouAt(4)), "61100");
        hb().sendCommand(ui::cmd::FileSave);
        summary = savedPage(data / "t.TTL", 1);
        ASSERT_EQ(summary.size(), 4u);
        EXPECT_EQ(amount(summary[2]), "2100");
        EXPECT_EQ(std::string(text::trimBlanks(G::raw(summary[2], G::Tanka1))), "700");
        EXPECT_EQ(amount(summary[3]), "61100");
        hb().sendCommand(ui::cmd::FileClose);
    }
}

// 項目削除 of a page takes its summary row with it, and 計 follows; the other page keeps its
// own summary row through the renumbering.
TEST_F(TotalGridTest, DeletingAPageDeletesItsSummaryRow) {
    for (int page : {2, 3}) {
        SCOPED_TRACE(page);
        Window w = open(converted(), page);
        ASSERT_NE(w.grid, nullptr);
        hb().expectMessageBox(ui::IDOK);
        w.grid->onCommand(ID_KOUMOKU_DELETE);
        ASSERT_EQ(w.doc->KoumokuCount(), 2);
        hb().sendCommand(ui::cmd::FileSave);
        const std::vector<std::string> summary = savedPage(data / "t.TTL", 1);
        ASSERT_EQ(summary.size(), 3u);
        EXPECT_EQ(name(summary[1]), sj(page == 2 ? "電線" : "配管"));
        EXPECT_EQ(amount(summary[1]), page == 2 ? "700" : "54500");
        EXPECT_EQ(amount(summary[2]), page == 2 ? "700" : "54500");
        hb().sendCommand(ui::cmd::FileClose);
    }
}

// A page without a 小計 row has no total row: its last item keeps quantity x price and the
// summary row takes the sum of its items. The same on the summary page without its 計.
TEST_F(TotalGridTest, APageWithoutATotalRowKeepsItsLastItem) {
    struct Case {
        int page, kei;          // the page, the row deleted (its total row)
        int gyou;               // a row checked afterwards
        const char* want;       // its amount
    } cases[] = {{3, 3, 2, "700"}, {1, 4, 3, "700"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        Window w = open(converted(), c.page);
        ASSERT_NE(w.grid, nullptr);
        CTotalView& g = *w.grid;
        for (int i = 1; i < c.kei; ++i)
            hb().sendKeyDown(g, ui::VK_DOWN);
        hb().sendKeyDown(g, ui::VK_F4);
        EXPECT_EQ(amount(w.doc->WorkGyouAt(c.gyou)), c.want);
        hb().sendCommand(ui::cmd::FileSave);
        EXPECT_EQ(amount(savedPage(data / "t.TTL", c.page)[static_cast<std::size_t>(c.gyou - 1)]), c.want);
        const std::vector<std::string> summary = savedPage(data / "t.TTL", 1);
        EXPECT_EQ(amount(summary[2]), "700");
        hb().sendCommand(ui::cmd::FileClose);
    }
}

// 単価変換 converts the row under the cursor like every other, and the 小計, the summary page and
// the file show the result at once; on one page or on every page.
TEST_F(TotalGridTest, TankaHenkanConvertsTheCursorRowAndTheSummaryFollows) {
    for (int all : {0, 1}) {
        SCOPED_TRACE(all);
        Window w = open(converted(), 2);
        ASSERT_NE(w.grid, nullptr);
        CTotalView& g = *w.grid;
        CTotalDoc& d = *w.doc;
        hb().sendKeyDown(g, ui::VK_DOWN);   // VP管, 品名
        ASSERT_EQ(d.m_CurGyou[0], 2);
        hb().expectDialog([all](ui::headless::DialogDriver& dd) {
            dd.type(CTankaHenkanDialog::kStartBun, "3");
            dd.type(CTankaHenkanDialog::kKakeritu, "1.1");
            dd.type(CTankaHenkanDialog::kKoumoku, "2");
            if (all)
                dd.click(CTankaHenkanDialog::kAllKoumoku);
            dd.click(ui::IDOK);
        }, CTankaHenkanDialog::kDialogId);
        hb().expectMessageBox(ui::IDOK);
        g.onCommand(ID_TANKA_HENKAN);
        EXPECT_EQ(amount(d.WorkGyouAt(2)), "55000");
        EXPECT_EQ(amount(d.WorkGyouAt(3)), "4950");
        EXPECT_EQ(amount(d.WorkGyouAt(4)), "59950");
        EXPECT_EQ(shown(g, G::Kingaku1, 2, 3, 15), "         55,000");
        choose(w, 1);
        EXPECT_EQ(amount(d.WorkGyouAt(2)), "59950");
        EXPECT_EQ(amount(d.WorkGyouAt(4)), "60650");
        EXPECT_EQ(shown(g, G::Kingaku1, 4, 3, 15), "         60,650");
        hb().sendCommand(ui::cmd::FileSave);
        EXPECT_EQ(amount(savedPage(data / "t.TTL", 2)[1]), "55000");
        EXPECT_EQ(amount(savedPage(data / "t.TTL", 1)[3]), "60650");
        hb().sendCommand(ui::cmd::FileClose);
    }
}

// The row after a page's last stays the cursor row through a save: the next digit makes a new
// row there, the 小計 keeps its own; 行挿入 there adds the row there, below the 小計.
TEST_F(TotalGridTest, TheRowAfterThePagesLastStaysTheCursorRow) {
    for (bool insert : {false, true}) {
        SCOPED_TRACE(insert);
        Window w = open(converted(), 3, 3);
        ASSERT_NE(w.grid, nullptr);
        CTotalView& g = *w.grid;
        CTotalDoc& d = *w.doc;
        hb().sendKeyDown(g, ui::VK_DOWN);
        toField(g, G::SekisanSuu1);
        hb().sendChar(g, '2');
        hb().sendChar(g, '\r');   // IV x 2, a change
        toField(g, G::SekisanSuu1);
        hb().sendKeyDown(g, ui::VK_DOWN);
        hb().sendKeyDown(g, ui::VK_DOWN);
        ASSERT_EQ(d.m_CurGyou[0], 4);
        ASSERT_EQ(d.m_GyouCount, 3);
        if (insert) {
            hb().sendKeyDown(g, ui::VK_F3);
            ASSERT_EQ(d.m_GyouCount, 4);
            EXPECT_EQ(d.m_CurGyou[0], 4);
            EXPECT_EQ(name(d.WorkGyouAt(3)), sj("　小計"));
            EXPECT_EQ(name(d.WorkGyouAt(4)), "");
        } else {
            hb().sendCommand(ui::cmd::FileSave);
            EXPECT_EQ(d.m_CurGyou[0], 4);
            hb().sendChar(g, '5');
            EXPECT_EQ(d.m_GyouCount, 4);
            hb().sendKeyDown(g, ui::VK_UP);
            EXPECT_EQ(d.m_CurGyou[0], 3);
            EXPECT_EQ(fieldOf(d, 3, G::SekisanSuu1), std::string(8, ' '));
            EXPECT_EQ(fieldOf(d, 4, G::SekisanSuu1), "       5");
        }
        hb().expectMessageBox(ui::IDNO);
        hb().sendCommand(ui::cmd::FileClose);
    }
}

// Every way of leaving or changing a cell recalculates the page at once, as Enter does, and the
// page is drawn as the store holds it: a click on a text cell, a cell paste, a cell cut, a save
// while typing, an arrow, Del on a number cell.
TEST_F(TotalGridTest, LeavingACellAnyWayRecalculatesThePage) {
    enum class Act { ClickText, Paste, Cut, Save, Up, Del };
    for (Act act : {Act::ClickText, Act::Paste, Act::Cut, Act::Save, Act::Up, Act::Del}) {
        SCOPED_TRACE(static_cast<int>(act));
        Window w = open(converted(), 2);
        ASSERT_NE(w.grid, nullptr);
        CTotalView& g = *w.grid;
        CTotalDoc& d = *w.doc;
        hb().sendKeyDown(g, ui::VK_DOWN);
        hb().sendKeyDown(g, ui::VK_DOWN);   // 継手 1 x 4,500
        toField(g, G::SekisanSuu1);
        const char* want = "";
        switch (act) {
        case Act::ClickText: {
            hb().sendChar(g, '3');
            const FieldGeometry geo = CalcFieldPos(g_TotalFieldTable, G::Hinmei, 3, 0);
            hb().sendClick(g, {geo.Pos.X0 * kCharWidth + 3, geo.Pos.Line * kLineHeight + 5});
            want = "63500";
            break;
        }
        case Act::Paste:
            hb().sendKeyDown(g, ui::VK_UP);      // VP管's quantity 1 ...
            toField(g, G::Tanka1);
            hb().sendKeyDown(g, 'C', ui::ModCtrl);   // ... its price 50,000 copied
            hb().sendKeyDown(g, ui::VK_DOWN);
            toField(g, G::Tanka1);
            hb().sendKeyDown(g, 'V', ui::ModCtrl);
            want = "100000";
            break;
        case Act::Cut:
            hb().sendKeyDown(g, 'X', ui::ModCtrl);
            want = "50000";
            break;
        case Act::Save:
            hb().sendChar(g, '3');
            hb().sendCommand(ui::cmd::FileSave);
            want = "63500";
            break;
        case Act::Up:   // the 小計 is drawn again too, not only the two rows the cursor crossed
            hb().sendChar(g, '3');
            hb().sendKeyDown(g, ui::VK_UP);
            want = "63500";
            break;
        case Act::Del:   // the quantity blanked where it stands
            hb().sendKeyDown(g, ui::VK_DELETE);
            want = "50000";
            break;
        }
        EXPECT_EQ(amount(d.WorkGyouAt(4)), want);
        hb().processPending();
        std::string grouped = want;
        for (std::size_t at = grouped.size(); at > 3; at -= 3)
            grouped.insert(at - 3, ",");
        EXPECT_EQ(std::string(text::trimBlanks(shown(g, G::Kingaku1, 4, 3, 15))), grouped);
        if (act != Act::Save)
            hb().expectMessageBox(ui::IDNO);
        hb().sendCommand(ui::cmd::FileClose);
        hb().processPending();
    }
}

// A number typed and left by the scroll bar or the wheel (the cursor row moving with the rows)
// recalculates the page as Enter does: the row's amount and the 小計 add up at once.
TEST_F(TotalGridTest, ANumberLeftByScrollingRecalculatesThePage) {
    for (bool wheel : {false, true}) {
        SCOPED_TRACE(wheel);
        Window w = open(converted(), 2, 2);
        ASSERT_NE(w.grid, nullptr);
        CTotalView& g = *w.grid;
        CTotalDoc& d = *w.doc;
        hb().sendKeyDown(g, ui::VK_DOWN);
        hb().sendKeyDown(g, ui::VK_DOWN);   // 継手 1 x 4,500, the rows scrolled by one
        ASSERT_EQ(d.m_TopGyou[0], 1);
        toField(g, G::SekisanSuu1);
        hb().sendChar(g, '3');
        if (wheel)
            hb().sendWheel(g, 120);
        else
            hb().sendScroll(g, ui::SB_VERT, ui::SB_LINEUP);
        ASSERT_EQ(d.m_CurGyou[0], 2);
        EXPECT_EQ(amount(d.WorkGyouAt(3)), "13500");
        EXPECT_EQ(amount(d.WorkGyouAt(4)), "63500");
        hb().expectMessageBox(ui::IDNO);
        hb().sendCommand(ui::cmd::FileClose);
        hb().processPending();
    }
}

// A name typed into the 小計 makes it an item at once, before its cell is left (the page and the
// summary page follow each character typed into a 品名, which names totals and pairs pages), and
// the typing goes on where it was.
TEST_F(TotalGridTest, ANameTypedOverTheSubtotalMakesItAnItemAtOnce) {
    Window w = open(converted(), 2);
    ASSERT_NE(w.grid, nullptr);
    CTotalView& g = *w.grid;
    CTotalDoc& d = *w.doc;
    for (int i = 0; i < 3; ++i)
        hb().sendKeyDown(g, ui::VK_DOWN);   // the 小計, 54,500
    toField(g, G::Hinmei);
    hb().sendChar(g, 'X');
    EXPECT_EQ(amount(d.WorkGyouAt(4)), "");
    hb().sendChar(g, 'Y');
    EXPECT_EQ(name(d.WorkGyouAt(4)), sj("XY　小計"));
    hb().expectMessageBox(ui::IDNO);
    hb().sendCommand(ui::cmd::FileClose);
    hb().processPending();
}

// A click that hits no cell (below the page's rows) still stores the number typed: the page
// follows at once, as after any other click.
TEST_F(TotalGridTest, ANumberLeftByAClickOnNoCellRecalculatesThePage) {
    Window w = open(converted(), 3);
    ASSERT_NE(w.grid, nullptr);
    CTotalView& g = *w.grid;
    CTotalDoc& d = *w.doc;
    hb().sendKeyDown(g, ui::VK_DOWN);   // IV 1 x 700
    toField(g, G::SekisanSuu1);
    hb().sendChar(g, '3');
    const FieldGeometry geo = CalcFieldPos(g_TotalFieldTable, G::Tanka2, 8, 0);
    hb().sendClick(g, {geo.Pos.X0 * kCharWidth + 3, geo.Pos.Line * kLineHeight + 5});
    ASSERT_EQ(d.m_CurGyou[0], 2);
    EXPECT_EQ(amount(d.WorkGyouAt(2)), "2100");
    EXPECT_EQ(amount(d.WorkGyouAt(3)), "2100");
    hb().expectMessageBox(ui::IDNO);
    hb().sendCommand(ui::cmd::FileClose);
    hb().processPending();
}

// A number left by the wheel or the scroll bar shows, with the page it recalculated, in the
// other window on the page at its next paint.
TEST_F(TotalGridTest, ANumberLeftByScrollingShowsInTheOtherWindow) {
    for (bool wheel : {false, true}) {
        SCOPED_TRACE(wheel);
        Window w = open(converted(), 2, 2);
        ASSERT_NE(w.grid, nullptr);
        CTotalView& g = *w.grid;
        ui::ChildFrame* f1 = main().activeChild();
        hb().sendCommand(ui::cmd::WindowNew);
        hb().processPending();
        auto* f2 = dynamic_cast<CTSplitFrame*>(main().activeChild());
        ASSERT_NE(f2, nullptr);
        auto* other = dynamic_cast<CTotalView*>(f2->m_wndSplitter->pane(0, 1));
        ASSERT_NE(other, nullptr);
        f1->activateFrame();
        hb().focus(g);
        hb().processPending();
        hb().sendKeyDown(g, ui::VK_DOWN);
        hb().sendKeyDown(g, ui::VK_DOWN);   // 継手 1 x 4,500, the rows scrolled by one
        toField(g, G::SekisanSuu1);
        hb().sendChar(g, '3');
        if (wheel)
            hb().sendWheel(g, 120);
        else
            hb().sendScroll(g, ui::SB_VERT, ui::SB_LINEUP);
        hb().processPending();
        ASSERT_EQ(amount(w.doc->WorkGyouAt(3)), "13500");
        // The other window shows the page from its top, every field inside it as stored.
        std::vector<std::string> page;
        for (int k = 1; k <= w.doc->GyouCount(); ++k)
            page.push_back(w.doc->WorkGyouAt(k));
        EXPECT_EQ(kiv::test::seen::paintedRowFault(*other, page, 0, 0, 0,
                                                   [&](int field, int line) {
                                                       return kiv::test::seen::drawnCell(hb().screen(*other), *other,
                                                                                         field, line, kCharWidth,
                                                                                         kLineHeight);
                                                   }),
                  "");
        for (ui::Document* doc : documents())
            doc->setModifiedFlag(false);
        for (int i = 0; i < 2; ++i) {
            hb().sendCommand(ui::cmd::FileClose);
            hb().processPending();
        }
    }
}

// A second window on the same row keeps the copy of the row it loaded; what the first window
// typed there is saved, never that older copy.
TEST_F(TotalGridTest, AnotherWindowsOlderCopyOfTheRowIsNeverStoredOverTheTyping) {
    Window w1 = open(converted(), 2);
    ASSERT_NE(w1.grid, nullptr);
    CTotalView& g1 = *w1.grid;
    CTotalDoc& d = *w1.doc;
    auto clickName = [&](CTotalView& g, int screenRow) {
        const FieldGeometry geo = CalcFieldPos(g_TotalFieldTable, G::Hinmei, screenRow, 0);
        hb().sendClick(g, {geo.Pos.X0 * kCharWidth + 3, geo.Pos.Line * kLineHeight + 5});
    };
    ui::ChildFrame* f1 = main().activeChild();
    hb().sendCommand(ui::cmd::WindowNew);
    hb().processPending();
    auto* f2 = dynamic_cast<CTSplitFrame*>(main().activeChild());
    ASSERT_NE(f2, nullptr);
    ASSERT_NE(static_cast<ui::ChildFrame*>(f2), f1);
    auto* g2 = dynamic_cast<CTotalView*>(f2->m_wndSplitter->pane(0, 1));
    ASSERT_NE(g2, nullptr);
    hb().focus(*g2);
    clickName(*g2, 2);   // VP管, in the second window
    f1->activateFrame();
    hb().focus(g1);
    clickName(g1, 2);
    hb().sendChar(g1, 'W');
    const std::string typed = name(d.WorkGyouAt(2));
    ASSERT_NE(typed, sj("VP管"));
    hb().sendKeyDown(g1, 'S', ui::ModCtrl);
    hb().processPending();
    EXPECT_EQ(name(d.WorkGyouAt(2)), typed);
    EXPECT_EQ(name(savedPage(data / "t.TTL", 2)[1]), typed);
    for (ui::Document* doc : documents())
        doc->setModifiedFlag(false);
}

// A number typed but not entered is kept when the window is closed: the save question is asked
// and Yes saves it.
TEST_F(TotalGridTest, ATypedNumberIsKeptWhenTheWindowCloses) {
    Window w = open(converted(), 3);
    ASSERT_NE(w.grid, nullptr);
    CTotalView& g = *w.grid;
    hb().sendKeyDown(g, ui::VK_DOWN);
    toField(g, G::SekisanSuu1);
    hb().sendChar(g, '4');
    hb().expectMessageBox(ui::IDYES, "への変更を保存しますか");
    hb().sendKeyDown(g, ui::VK_F4, ui::ModCtrl);
    hb().processPending();
    EXPECT_TRUE(documents().empty());
    EXPECT_EQ(amount(savedPage(data / "t.TTL", 3)[1]), "2800");
    EXPECT_EQ(amount(savedPage(data / "t.TTL", 1)[2]), "2800");
}

// The totals window's one menu (its commands have their own tests); エクセルファイル出力 is greyed.
TEST_F(TotalGridTest, TheOneMenu) {
    Window w = open(pages(), 2);
    ASSERT_NE(w.grid, nullptr);
    const ui::Menu* menu = w.doc->docTemplate()->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->id, 143);
    std::vector<std::string> bar;
    for (const ui::MenuItem& item : menu->bar)
        bar.push_back(item.text);
    EXPECT_EQ(bar, (std::vector<std::string>{"ﾌｧｲﾙ(&F)", "編集(&E)", "メニュー", "分類名登録", "表示(&V)",
                                             "ｳｨﾝﾄﾞｳ(&W)", "ﾍﾙﾌﾟ(&H)"}));
    EXPECT_TRUE(app->commandState(32815).enabled);
    EXPECT_TRUE(app->commandState(32873).enabled);
    EXPECT_FALSE(app->commandState(32887).enabled);

    EXPECT_FALSE(w.doc->IsModified());
}

} // namespace
} // namespace kiv::test
