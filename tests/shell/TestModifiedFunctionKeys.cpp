// Function keys held with Ctrl, Shift or Alt in the estimate, master and totals grids: the grid's
// row and item commands are plain keys, so a modified key asks nothing and changes nothing;
// Ctrl+F4 closes the active document window as its close box does.
#include "GridSession.h"

#include "estimate/KivMessage.h"

using namespace kiv;
using namespace kiv::ui;
using kiv::test::GridSessionTest;
using kiv::test::keyedRow;
using G = GyouRecord;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> threeRows(int group) {
    return {keyedRow(group, 1, {{G::Hinmei, "一"}, {G::HiroidasiSuu1, "1"}, {G::Tanka1, "100"}}),
            keyedRow(group, 2, {{G::Hinmei, "二"}, {G::HiroidasiSuu1, "2"}, {G::Tanka1, "100"}}),
            keyedRow(group, 3, {{G::Hinmei, "三"}, {G::HiroidasiSuu1, "3"}, {G::Tanka1, "100"}})};
}

class ModifiedFunctionKeysTest : public GridSessionTest {
protected:
    // A file of each grid's kind, holding three rows.
    fs::path fileOf(const std::string& kind, int n) {
        const std::string name = kind + std::to_string(n);
        if (kind == "estimate")
            return writeEstimate(name + ".KIV", threeRows(1));
        if (kind == "master")
            return writeMaster(name + ".MST", threeRows(1));
        std::vector<std::string> rows = threeRows(1);
        rows.push_back(keyedRow(2, 1, {{G::Hinmei, "配管"}}));
        return writeTotals(name + ".TTL", rows);
    }
    // The grid's rows as its store holds them, the one being edited stored first.
    static std::vector<std::string> rowsOf(GridViewBase& g) {
        std::vector<std::string> out;
        for (const std::string& r : g.Store()->PoolRows())
            out.push_back(r);
        return out;
    }
};

TEST_F(ModifiedFunctionKeysTest, AskNothingAndChangeNothingInAnyGrid) {
    ASSERT_EQ(start("1"), 0);
    const unsigned mods[] = {ModCtrl, ModShift, ModAlt, ModCtrl | ModShift, ModCtrl | ModAlt, ModShift | ModAlt};
    int n = 0;
    for (const std::string kind : {"estimate", "master", "totals"}) {
        const fs::path path = fileOf(kind, ++n);
        GridViewBase* g = openGrid(path, 5);
        ASSERT_NE(g, nullptr) << kind;
        click(*g, G::Hinmei, 2);
        ui::Document* doc = main().activeChild()->document();
        doc->setModifiedFlag(false);
        const std::vector<std::string> before = rowsOf(*g);
        const std::size_t prompts = hb().prompts().size();
        for (unsigned m : mods)
            for (int vk = VK_F1; vk <= VK_F5; ++vk) {
                if (vk == VK_F4 && m == ModCtrl)
                    continue;   // closes the window (below)
                SCOPED_TRACE(testing::Message() << kind << ": F" << (vk - VK_F1 + 1) << " with modifiers " << m);
                key(*g, vk, m);
                ASSERT_EQ(activeGrid(), g);
                EXPECT_EQ(hb().prompts().size(), prompts);
                EXPECT_TRUE(KivRecordedQuestions().empty());
                EXPECT_TRUE(KivRecordedMessages().empty());
                EXPECT_FALSE(doc->isModified());
                EXPECT_EQ(rowsOf(*g), before);
                EXPECT_EQ(g->Store()->CurGyou(), 2);
            }
        hb().sendCommand(cmd::FileClose);
        hb().processPending();
    }
}

// Ctrl+F4 closes the active window: a second window of the estimate closes without a word; the
// last window of a modified document asks, キャンセル keeps it, いいえ closes it unsaved.
TEST_F(ModifiedFunctionKeysTest, CtrlF4ClosesTheActiveWindowAsItsCloseBoxDoes) {
    ASSERT_EQ(start("1"), 0);
    int n = 0;
    for (const std::string kind : {"estimate", "master", "totals"}) {
        SCOPED_TRACE(kind);
        const fs::path path = fileOf(kind, ++n);
        const std::string bytes = files::readFile(path).value_or("");
        GridViewBase* g = openGrid(path, 5);
        ASSERT_NE(g, nullptr);
        ChildFrame* first = main().activeChild();
        ui::Document* doc = first->document();
        std::size_t windows = main().mdiChildren().size();
        if (kind != "master") {
            // A second window closes without a question; the first stays with the document.
            hb().sendCommand(cmd::WindowNew);
            hb().processPending();
            ASSERT_NE(main().activeChild(), first);
            GridViewBase* second = activeGrid();
            click(*second, G::Hinmei, 1);
            type(*second, "X");
            ASSERT_TRUE(doc->isModified());
            key(*second, VK_F4, ModCtrl);
            EXPECT_EQ(main().mdiChildren().size(), windows);
            EXPECT_EQ(main().activeChild(), first);
            g = activeGrid();
        } else {
            click(*g, G::Hinmei, 1);
            type(*g, "X");
        }
        ASSERT_TRUE(doc->isModified());
        std::vector<std::string> before = rowsOf(*g);
        if (kind == "master") {
            // Text typed into the master's cell reaches its line when the cell is left, and the
            // close stores it before asking, as the estimate does: the line shows "X" first.
            ASSERT_FALSE(before.empty());
            std::string& first = before[0];
            first.replace(16, 30, "X" + first.substr(16, 29));
        }
        // The last window: the save question; キャンセル keeps window and rows.
        hb().expectMessageBox(IDCANCEL, "変更を保存しますか");
        key(*g, VK_F4, ModCtrl);
        EXPECT_EQ(main().mdiChildren().size(), windows);
        EXPECT_EQ(main().activeChild(), first);
        EXPECT_EQ(rowsOf(*g), before);
        EXPECT_TRUE(doc->isModified());
        // いいえ: closed, the file as it was.
        hb().expectMessageBox(IDNO, "変更を保存しますか");
        key(*g, VK_F4, ModCtrl);
        EXPECT_EQ(main().mdiChildren().size(), windows - 1);
        EXPECT_EQ(files::readFile(path).value_or(""), bytes);
    }
}

} // namespace
