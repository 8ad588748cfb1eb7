// 元に戻す of a row command (行削除, 行複写 with and without 行を移動する) on an estimate shown in two
// or three windows whose cursors move between the command and its undo: the rows come back, the
// window that ran the command stands again where it ran it, and what each window types next lands
// in the row it shows. A paste on the row after an item's last adds only the pasted rows and is
// undone like any other; an undo that the typing since has made unusable says so.
#include "GridSession.h"

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "grid/CopyDialog.h"
#include "grid/KivView.h"
#include "resources/CommandIds.h"

using namespace kiv;
using namespace kiv::ui;
using kiv::test::GridSessionTest;
using kiv::test::keyedRow;
using G = GyouRecord;

namespace {

// Item 1: 品A..品E, quantities 10..50, unit prices 100..500; item 2: 配管1, 配管2, 配管3, 大型設備.
std::vector<std::string> fiveAndFour() {
    std::vector<std::string> rows;
    const char* const names[] = {"品A", "品B", "品C", "品D", "品E"};
    for (int k = 1; k <= 5; ++k)
        rows.push_back(keyedRow(1, k, {{G::Hinmei, names[k - 1]}, {G::HiroidasiSuu1, std::to_string(10 * k)},
                                       {G::SekisanSuu1, std::to_string(10 * k)}, {G::Tanka1, std::to_string(100 * k)}}));
    const char* const pipes[] = {"配管1", "配管2", "配管3", "大型設備"};
    for (int k = 1; k <= 4; ++k)
        rows.push_back(keyedRow(2, k, {{G::Hinmei, pipes[k - 1]}, {G::HiroidasiSuu1, "1"}, {G::SekisanSuu1, "1"},
                                       {G::Tanka1, std::to_string(1000 * k)}}));
    return rows;
}

class UndoWindowsTest : public GridSessionTest {
public:
    static constexpr int kVisible = 12;
    std::filesystem::path path;
    std::vector<GridViewBase*> w;   // the windows, in the order they were opened

    void openWindows(const std::string& name, int windows) {
        path = writeEstimate(name, fiveAndFour());
        w.clear();
        GridViewBase* first = openGrid(path, kVisible);
        ASSERT_NE(first, nullptr);
        w.push_back(first);
        while (static_cast<int>(w.size()) < windows) {
            frameOf(*w.back())->activateFrame();
            hb().focus(*w.back());
            hb().sendCommand(cmd::WindowNew);
            hb().processPending();
            GridViewBase* next = activeGrid();
            ASSERT_TRUE(next && next != w.back()) << "no new window";
            sizeGrid(*next, kVisible);
            w.push_back(next);
        }
        hb().sendCommand(cmd::WindowTileHorz);
        hb().processPending();
        for (GridViewBase* v : w)
            sizeGrid(*v, kVisible);
    }
    static ChildFrame* frameOf(GridViewBase& v) { return v.parentFrame(); }
    GridViewBase& win(int n) { return *w[static_cast<std::size_t>(n - 1)]; }

    // --- What the user does in window n: each acts on the window, which becomes the active one.
    void titleBar(int n) {
        frameOf(win(n))->activateFrame();
        hb().focus(win(n));
        hb().processPending();
    }
    void clickIn(int n, int field, int screenRow) {
        titleBar(n);
        click(win(n), field, screenRow);
        hb().processPending();
    }
    void keyIn(int n, int vk) {
        titleBar(n);
        key(win(n), vk);
        hb().processPending();
    }
    void commandIn(int n, int id) {
        titleBar(n);
        command(win(n), id);
    }
    void enterIn(int n, const std::string& typed) {
        titleBar(n);
        type(win(n), typed);
        hb().sendChar(win(n), '\r');
        hb().processPending();
    }
    void treeIn(int n, int item) {
        showGroupInTree(*frameOf(win(n)), item);
        hb().processPending();
    }
    // 行複写 in window n of rows first..last of the item it shows (clicked on their 品名), with
    // or without 行を移動する, both boxes answered OK; the rows are pasted later.
    void rowCopy(int n, int first, int last, bool move) {
        titleBar(n);
        const std::size_t pending = hb().pendingAnswers();
        hb().expectMessageBox(IDOK, "行単位でデーターをコピー・移動します");
        keyIn(n, VK_F2);
        hb().expectDialog(
            [move](headless::DialogDriver& dd) {
                if (move)
                    dd.click(CCopyDialog::kMove);
                dd.click(IDOK);
            },
            CCopyDialog::kDialogId);
        hb().expectMessageBox(IDOK, "元に戻す操作で１回のみ元に作業前に戻ります");
        clickIn(n, G::Hinmei, first);
        clickIn(n, G::Hinmei, last);
        EXPECT_EQ(hb().pendingAnswers(), pending) << "行複写 took no range";
    }

    // --- What the saved file holds
    std::string saved(int item, int gyou, int field) {
        const auto rows = savedEstimate(path);
        const auto at = rows.find({item, gyou});
        if (at == rows.end())
            return "(no row)";
        return readable(G::raw(at->second, field));
    }
    // The 品名 of every saved row of `item`, in row order (UTF-8).
    std::vector<std::string> savedNames(int item) {
        std::vector<std::string> out;
        for (const auto& [key, row] : savedEstimate(path))
            if (key.first == item)
                out.push_back(text::toUtf8(readable(G::raw(row, G::Hinmei))));
        return out;
    }
};

using Names = std::vector<std::string>;

// The window that ran the command presses 元に戻す after the other windows moved their cursors
// (a click, Down, another item from the tree, a title bar): it stands on the row where it ran the
// command, so its 8 goes before that row's name; every other window types where it stands.
TEST_F(UndoWindowsTest, TheWindowThatRanTheCommandIsBackOnItsRowAfterItsUndo) {
    ASSERT_EQ(start("1"), 0);
    struct Case {
        const char* name;
        int windows;
        std::function<void(UndoWindowsTest&)> command;   // run in window 1
        std::function<void(UndoWindowsTest&)> between;   // the other windows, before the undo
        Names item1;                                     // 品名 of item 1 as saved
        std::vector<std::tuple<int, int, std::string>> typed;   // item, row, 単価 as saved
    };
    const auto deleteC = [](UndoWindowsTest& t) {
        t.clickIn(1, G::Hinmei, 3);
        t.keyIn(1, VK_F4);
    };
    // 品B moved (or copied) and pasted above 品E.
    const auto moveB = [](bool move) {
        return [move](UndoWindowsTest& t) {
            t.clickIn(1, G::Hinmei, 2);
            t.rowCopy(1, 2, 2, move);
            t.clickIn(1, G::Hinmei, move ? 4 : 5);
            t.commandIn(1, ID_EDIT_PASTE);
        };
    };
    const Case cases[] = {
        {"行削除, window 2 to item 2 by the tree and a click", 2, deleteC,
         [](UndoWindowsTest& t) {
             t.treeIn(2, 2);
             t.clickIn(2, G::Tanka1, 1);
         },
         {"品A", "品B", "8品C", "品D", "品E"}, {{2, 1, "35"}, {1, 3, "300"}}},
        {"行を移動する, window 2 clicks a row", 2, moveB(true), [](UndoWindowsTest& t) { t.clickIn(2, G::Tanka1, 1); },
         {"品A", "8品B", "品C", "品D", "品E"}, {{1, 1, "35"}, {1, 2, "200"}}},
        {"行を移動する, window 2 presses Down", 2, moveB(true), [](UndoWindowsTest& t) { t.keyIn(2, VK_DOWN); },
         {"品A", "8品B", "品C", "品D", "品E"}, {{1, 4, "35"}, {1, 2, "200"}}},
        {"a copy, window 2's title bar", 2, moveB(false), [](UndoWindowsTest& t) { t.titleBar(2); },
         {"品A", "8品B", "品C", "品D", "品E"}, {{1, 3, "35"}, {1, 2, "200"}}},
        {"a copy, the title bars of windows 2 and 3", 3, moveB(false),
         [](UndoWindowsTest& t) {
             t.titleBar(3);
             t.titleBar(2);
         },
         {"品A", "8品B", "品C", "品D", "品E"}, {{1, 3, "35"}, {2, 2, "7"}}},
        {"a move, window 3 clicks a row, window 2 presses Down", 3, moveB(true),
         [](UndoWindowsTest& t) {
             t.clickIn(3, G::Tanka1, 3);
             t.keyIn(2, VK_DOWN);
         },
         {"品A", "8品B", "品C", "品D", "品E"}, {{1, 4, "35"}, {2, 3, "7"}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openWindows("u" + std::to_string(++n) + ".KIV", c.windows);
        if (HasFatalFailure())
            return;
        // Window 2 on 品C's 単価, window 3 on 配管2's.
        clickIn(2, G::Tanka1, 3);
        if (c.windows == 3) {
            treeIn(3, 2);
            clickIn(3, G::Tanka1, 2);
        }
        c.command(*this);
        c.between(*this);
        commandIn(1, ID_EDIT_UNDO);
        enterIn(1, "8");
        enterIn(2, "35");
        if (c.windows == 3)
            enterIn(3, "7");
        save(win(1));
        EXPECT_EQ(savedNames(1), c.item1);
        EXPECT_EQ(savedNames(2), (Names{"配管1", "配管2", "配管3", "大型設備"}));
        for (const auto& [item, gyou, tanka] : c.typed)
            EXPECT_EQ(saved(item, gyou, G::Tanka1), tanka) << "item " << item << ", row " << gyou;
        for (std::size_t k = 0; k < w.size(); ++k)
            closeUnsaved();
    }
}

// 行複写 of 配管1 (copied or moved) pasted on the row after 大型設備, the item's last: the item
// gains that one row; 元に戻す in the window that pasted or in another takes it away, and the
// file keeps the four rows; the window that ran it and undid it is back on 配管1.
TEST_F(UndoWindowsTest, APasteOnTheRowAfterTheLastAddsOnlyTheRowsAndIsUndone) {
    ASSERT_EQ(start("1"), 0);
    struct Case {
        const char* name;
        bool move;
        int undoIn;
    } cases[] = {
        {"a copy, undone in its window", false, 1},
        {"a copy, undone in the other window", false, 2},
        {"a move, undone in its window", true, 1},
        {"a move, undone in the other window", true, 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openWindows("p" + std::to_string(++n) + ".KIV", 2);
        if (HasFatalFailure())
            return;
        clickIn(2, G::Tanka1, 2);
        treeIn(1, 2);
        clickIn(1, G::Hinmei, 1);
        rowCopy(1, 1, 1, c.move);
        // The row after the last: 大型設備 is row 4, or row 3 once 配管1 moved out.
        const int after = c.move ? 4 : 5;
        clickIn(1, G::Hinmei, after);
        commandIn(1, ID_EDIT_PASTE);
        EXPECT_EQ(win(1).Store()->GyouCount(), c.move ? 4 : 5) << "the item's rows after the paste";
        EXPECT_EQ(readable(stored(win(1), after, G::Hinmei)), text::sj("配管1")) << "the pasted row";
        commandIn(c.undoIn, ID_EDIT_UNDO);
        if (c.undoIn == 1)
            enterIn(1, "8");
        enterIn(2, "35");
        save(win(2));
        EXPECT_EQ(savedNames(2), (Names{c.undoIn == 1 ? "8配管1" : "配管1", "配管2", "配管3", "大型設備"}));
        EXPECT_EQ(saved(1, 2, G::Tanka1), "35");
        for (std::size_t k = 0; k < w.size(); ++k)
            closeUnsaved();
    }
}

// The other window stands on 配管1 pasted on the row after 大型設備; 元に戻す takes that row out
// and leaves no row at its place: the window comes back after the item's last row, not on its
// last (大型設備) or first row, so what it types next makes a new last row.
TEST_F(UndoWindowsTest, AWindowOnARowTheUndoTakesOutComesBackAfterTheLastRow) {
    ASSERT_EQ(start("1"), 0);
    openWindows("gone.KIV", 2);
    if (HasFatalFailure())
        return;
    treeIn(1, 2);
    clickIn(1, G::Hinmei, 1);
    rowCopy(1, 1, 1, false);
    clickIn(1, G::Hinmei, 5);
    commandIn(1, ID_EDIT_PASTE);
    ASSERT_EQ(win(1).Store()->GyouCount(), 5);
    treeIn(2, 2);
    clickIn(2, G::Tanka1, 5);
    ASSERT_EQ(readable(stored(win(2), 5, G::Hinmei)), text::sj("配管1"));
    commandIn(1, ID_EDIT_UNDO);
    enterIn(2, "35");
    save(win(2));
    EXPECT_EQ(savedNames(2), (Names{"配管1", "配管2", "配管3", "大型設備", ""}));
    EXPECT_EQ(saved(2, 4, G::Tanka1), "4000");
    EXPECT_EQ(saved(2, 1, G::Tanka1), "1000");
    EXPECT_EQ(saved(2, 5, G::Tanka1), "35");
    for (std::size_t k = 0; k < w.size(); ++k)
        closeUnsaved();
}

// A row command, then a number entered, then 元に戻す: the undo would take the number with it, so
// it restores nothing and says why, once; the number and the command's rows stay as the screen
// shows them (in one window and in two).
TEST_F(UndoWindowsTest, AnUndoAfterLaterTypingSaysWhyItRestoresNothing) {
    ASSERT_EQ(start("1"), 0);
    for (const int windows : {1, 2}) {
        SCOPED_TRACE(std::to_string(windows) + " windows");
        openWindows("t" + std::to_string(windows) + ".KIV", windows);
        if (HasFatalFailure())
            return;
        const int typer = windows;
        clickIn(1, G::Hinmei, 3);
        keyIn(1, VK_F4);
        // 品D moved up into row 3.
        clickIn(typer, G::Tanka1, 3);
        enterIn(typer, "6");
        const std::size_t before = hb().messageTexts().size();
        hb().expectMessageBox(IDOK, "元に戻しません");
        commandIn(1, ID_EDIT_UNDO);
        EXPECT_EQ(hb().pendingAnswers(), 0u) << "元に戻す said nothing";
        EXPECT_EQ(hb().messageTexts().size(), before + 1) << "one message";
        // A second 元に戻す has nothing left to undo and says nothing more.
        commandIn(1, ID_EDIT_UNDO);
        EXPECT_EQ(hb().messageTexts().size(), before + 1);
        save(win(1));
        EXPECT_EQ(savedNames(1), (Names{"品A", "品B", "品D", "品E"}));
        EXPECT_EQ(saved(1, 3, G::Tanka1), "6");
        EXPECT_EQ(saved(1, 3, G::Kingaku1), "240");
        for (std::size_t k = 0; k < w.size(); ++k)
            closeUnsaved();
    }
}

// The window that ran a row command closed before its undo: a window opened afterwards may be
// made at the closed one's address, so the estimate no longer names it as the command's window;
// the undo in the window left brings the row back and keeps that window on its own row.
TEST_F(UndoWindowsTest, AClosedWindowIsNoLongerTheOneWhoseCommandTheUndoHolds) {
    ASSERT_EQ(start("1"), 0);
    openWindows("c.KIV", 2);
    if (HasFatalFailure())
        return;
    clickIn(1, G::Tanka1, 4);
    clickIn(2, G::Hinmei, 3);
    keyIn(2, VK_F4);
    auto* doc = dynamic_cast<CKivDoc*>(win(1).Store());
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->m_UndoView, static_cast<const void*>(&win(2)));
    titleBar(2);
    key(win(2), VK_F4, ModCtrl);
    hb().processPending();
    w.pop_back();
    EXPECT_EQ(doc->m_UndoView, nullptr) << "the estimate still names the closed window";
    commandIn(1, ID_EDIT_UNDO);
    enterIn(1, "9");
    save(win(1));
    EXPECT_EQ(savedNames(1), (Names{"品A", "品B", "品C", "品D", "品E"}));
    EXPECT_EQ(saved(1, 4, G::Tanka1), "9") << "the window left typed off its own row";
    closeUnsaved();
}

} // namespace
