// Two windows on one estimate hand the editing over while a message box is up: the window giving
// it up stores a number typed but not entered, whose recalculation says that a labour price is
// missing; the box's event loop gives the keyboard back to the other window meanwhile. Each item
// keeps its own rows, in the store and in the saved file.
#include "GridSession.h"

#include "estimate/KivDoc.h"
#include "grid/KivView.h"
#include "resources/CommandIds.h"

#include <functional>
#include <optional>
#include <utility>

using namespace kiv;
using namespace kiv::ui;
using kiv::test::GridSessionTest;
using kiv::test::keyedRow;
using G = GyouRecord;
namespace fs = std::filesystem;

namespace {

constexpr const char* kLabourMissing = "労務単価1が入力されていない";

class EditingHandOverTest : public GridSessionTest {
protected:
    // Item 1 細目, 945電線01, 小項目; item 2 配管1-4; item 3 分電盤 1 x 45,000 with 歩掛1 and no
    // labour price (its recalculation says so), 照明器具 12 x 2,800.
    std::vector<std::string> estimateRows() {
        std::vector<std::string> rows{
            keyedRow(1, 1, {{G::Hinmei, "細目"}}),
            keyedRow(1, 2, {{G::Hinmei, "945電線01"}, {G::HiroidasiSuu1, "1"}, {G::SekisanSuu1, "1"}}),
            keyedRow(1, 3, {{G::Hinmei, "小項目"}, {G::HiroidasiSuu1, "15"}, {G::SekisanSuu1, "15"}}),
        };
        for (int k = 1; k <= 4; ++k)
            rows.push_back(keyedRow(2, k, {{G::Hinmei, "配管" + std::to_string(k)}, {G::HiroidasiSuu1, std::to_string(5 * k)},
                                           {G::SekisanSuu1, std::to_string(5 * k)}}));
        rows.push_back(keyedRow(3, 1, {{G::Hinmei, "分電盤"}, {G::HiroidasiSuu1, "1"}, {G::SekisanSuu1, "1"},
                                       {G::Tanka1, "45000"}, {G::Kingaku1, "45000"}, {G::Bukake1, "1"}}));
        rows.push_back(keyedRow(3, 2, {{G::Hinmei, "照明器具"}, {G::HiroidasiSuu1, "12"}, {G::SekisanSuu1, "12"},
                                       {G::Tanka1, "2800"}, {G::Kingaku1, "33600"}}));
        return rows;
    }
    // The estimate at `path` opened in two windows tiled: the first (upper) and the new one
    // (lower), which is active.
    std::pair<ChildFrame*, ChildFrame*> openTwoTiled(const fs::path& path) {
        app->OpenFile(path);
        hb().processPending();
        ChildFrame* upper = main().activeChild();
        hb().sendCommand(cmd::WindowNew);
        hb().processPending();
        ChildFrame* lower = main().activeChild();
        hb().sendCommand(cmd::WindowTileHorz);
        hb().processPending();
        return {upper, lower};
    }
    // The upper window minimised; the lower one, active on item 3, has 7 typed into 分電盤's
    // 拾出数量 and not entered (the click says the labour box of the load again).
    void typeSevenBelowTheMinimisedUpper(ChildFrame& upper, ChildFrame& lower, GridViewBase& lowerGrid) {
        showGroupInTree(lower, 3);
        hb().processPending();
        upper.setShowState(ShowState::Minimized);
        hb().processPending();
        lower.activateFrame();
        hb().expectMessageBox(IDOK, kLabourMissing);
        click(lowerGrid, G::HiroidasiSuu1, 1);
        hb().processPending();
        type(lowerGrid, "7");
    }
    static GridViewBase* gridOf(ChildFrame* f) {
        for (View* v : f ? f->views() : std::vector<View*>{})
            if (auto* g = dynamic_cast<GridViewBase*>(v))
                return g;
        return nullptr;
    }
    static std::string field(const std::map<std::pair<int, int>, std::string>& rows, int item, int gyou, int f) {
        const auto it = rows.find({item, gyou});
        return it == rows.end() ? "(no row)" : readable(G::raw(it->second, f));
    }
};

// The steps in the mechanical mode: the upper window minimised on item 1 comes back by
// Ctrl+F6 while the lower one, on item 3, has 7 typed into 分電盤's 拾出数量; storing it shows the
// labour box, inside which the keyboard goes back to the restored window's grid (as the real
// backend's queued focus does). The save holds item 3 as typed and every key once.
TEST_F(EditingHandOverTest, AWindowComingBackDuringTheLabourBoxLeavesEachItemItsRows) {
    ASSERT_EQ(start("2"), 0);
    const fs::path path = writeEstimate("est.MES", estimateRows());
    hb().expectMessageBox(IDOK, kLabourMissing);   // the recalculation after loading
    const auto [upper, lower] = openTwoTiled(path);
    ASSERT_TRUE(upper && lower && upper != lower);
    GridViewBase* upperGrid = gridOf(upper);
    GridViewBase* lowerGrid = gridOf(lower);
    ASSERT_TRUE(upperGrid && lowerGrid);

    typeSevenBelowTheMinimisedUpper(*upper, *lower, *lowerGrid);
    ASSERT_EQ(lowerGrid->Store()->CurKoumoku(), 3);
    // Ctrl+F6 brings the upper window back; the lower one stores its 7, and the labour box's
    // event loop runs the window-state change and gives the keyboard to the upper grid.
    hb().expectMessageBox(IDOK, kLabourMissing, [&] {
        hb().processPending();
        hb().focus(*upperGrid);
    });
    key(*lowerGrid, VK_F6, ModCtrl);
    hb().processPending();
    EXPECT_EQ(main().activeChild(), upper);
    EXPECT_EQ(hb().pendingAnswers(), 0u) << "the labour box did not show";

    // The save's recalculation says it once more, of item 3.
    hb().expectMessageBox(IDOK, kLabourMissing);
    save(*upperGrid);
    hb().processPending();
    EXPECT_EQ(hb().pendingAnswers(), 0u);
    const auto saved = savedEstimate(path);
    EXPECT_EQ(saved.size(), 9u);
    EXPECT_EQ(field(saved, 3, 1, G::Hinmei), text::sj("分電盤"));
    EXPECT_EQ(field(saved, 3, 1, G::HiroidasiSuu1), "7");
    EXPECT_EQ(field(saved, 3, 2, G::Hinmei), text::sj("照明器具"));
    EXPECT_EQ(field(saved, 3, 2, G::Kingaku1), "33600");
    EXPECT_EQ(field(saved, 1, 1, G::Hinmei), text::sj("細目"));
    EXPECT_EQ(field(saved, 1, 3, G::Hinmei), text::sj("小項目"));
}

// A press on the minimised upper window's bar activates it while the lower window has 7 typed
// into 分電盤. Storing the 7 shows the labour box; had the press shown it, the box would take
// the release that brings the window back. The window comes back shown, the box is said once,
// and what the window types next lands in its own row.
TEST_F(EditingHandOverTest, AWindowActivatedFromItsMinimisedBarComesBackShownWhenItsHandOverRaisesABox) {
    ASSERT_EQ(start("2"), 0);
    const fs::path path = writeEstimate("bar.MES", estimateRows());
    hb().expectMessageBox(IDOK, kLabourMissing);   // the recalculation after loading
    const auto [upper, lower] = openTwoTiled(path);
    GridViewBase* upperGrid = gridOf(upper);
    GridViewBase* lowerGrid = gridOf(lower);
    ASSERT_TRUE(upperGrid && lowerGrid);
    click(*upperGrid, G::HiroidasiSuu1, 2);   // 945電線01
    typeSevenBelowTheMinimisedUpper(*upper, *lower, *lowerGrid);
    // The press: the window is activated and its pane takes the keyboard; the release brings
    // the window back unless a box the press raised took it.
    hb().expectMessageBox(IDOK, kLabourMissing);
    main().activateChild(upper);
    if (View* v = upper->activeView())
        hb().focus(*v);
    hb().processPending();
    if (hb().pendingAnswers() != 0) {
        upper->activateFrame(true);
        hb().processPending();
    }
    EXPECT_EQ(hb().pendingAnswers(), 0u) << "the labour box did not show";
    EXPECT_NE(upper->showState(), ShowState::Minimized) << "the window activated from its bar stays minimised";
    EXPECT_EQ(upperGrid->Store()->Editor(), upperGrid);
    type(*upperGrid, "3");
    hb().expectMessageBox(IDOK, kLabourMissing);   // the save's recalculation, of item 3
    save(*upperGrid);
    hb().processPending();
    const auto saved = savedEstimate(path);
    EXPECT_EQ(field(saved, 1, 2, G::HiroidasiSuu1), "3");
    EXPECT_EQ(field(saved, 3, 1, G::HiroidasiSuu1), "7");
    EXPECT_EQ(saved.size(), 9u);
}

// The same re-entrance elsewhere: the lower window, on item 3 with 7 typed and not entered, saves
// (Ctrl+S) or closes (Ctrl+F4), or the upper window is chosen from the window list; the labour
// box that storing the 7 shows gives the keyboard to the upper window, on item 1, while it is
// up. The upper window takes the editing only once the step is done: the save writes item 3
// with its 7 and item 1 as it was, each key once. When a later focus gives the keyboard back to
// the lower window inside the same box, the lower window edits afterwards, not the upper.
TEST_F(EditingHandOverTest, AWindowTakingTheKeyboardInsideABoxWaitsForTheSaveCloseOrSwitch) {
    ASSERT_EQ(start("2"), 0);
    const auto menuSave = [&](GridViewBase& lower) {
        hb().focus(lower);
        hb().sendCommand(cmd::FileSave);
    };
    struct Case {
        const char* what;
        std::function<void(GridViewBase& lower)> step;
        bool andBack = false;   // the keyboard back to the lower window inside the box
    } cases[] = {
        {"Ctrl+S", [&](GridViewBase& lower) { save(lower); }},
        // (From the menu no key comes up afterwards in the window with the keyboard: only the
        // takeover that waited for the box gives it the editing.)
        {"上書き保存 from the menu", [&](GridViewBase& lower) { menuSave(lower); }},
        {"上書き保存 from the menu, the keyboard to the upper window and back", [&](GridViewBase& lower) { menuSave(lower); }, true},
        {"Ctrl+F4", [&](GridViewBase& lower) { key(lower, VK_F4, ModCtrl); }},
        {"the window list", [&](GridViewBase& lower) {
             hb().focus(lower);
             hb().sendCommand(cmd::WindowChildFirst);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = writeEstimate(std::string("case") + std::to_string(&c - cases) + ".MES", estimateRows());
        GridViewBase* upperGrid = nullptr;
        GridViewBase* lowerGrid = nullptr;
        bool inBox = false;
        hb().standingMessageAnswer = [&](const std::string& text) -> std::optional<int> {
            if (text.find(kLabourMissing) == std::string::npos && text.find("編集中の行に労務単価1") == std::string::npos)
                return std::nullopt;
            hb().processPending();
            if (inBox && upperGrid) {
                hb().focus(*std::exchange(upperGrid, nullptr));
                hb().processPending();
                if (c.andBack)
                    hb().focus(*lowerGrid);
            }
            return IDOK;
        };
        const auto [upper, lower] = openTwoTiled(path);
        lowerGrid = gridOf(lower);
        ASSERT_TRUE(gridOf(upper) && lowerGrid);
        showGroupInTree(*lower, 3);
        hb().processPending();
        click(*lowerGrid, G::HiroidasiSuu1, 1);
        hb().processPending();
        type(*lowerGrid, "7");
        upperGrid = gridOf(upper);
        inBox = true;
        c.step(*lowerGrid);
        hb().processPending();
        inBox = false;
        EXPECT_EQ(upperGrid, nullptr) << "no box showed";
        // The window with the keyboard once the box is done edits once the step is done.
        if (GridViewBase* up = gridOf(upper); up && hb().hasWindow(*up) && upper->showState() != ShowState::Minimized) {
            GridViewBase* keys = c.andBack ? lowerGrid : up;
            EXPECT_EQ(up->Store()->Editor(), keys) << "the window with the keyboard does not edit";
        }
        ChildFrame* last = main().activeChild();
        ASSERT_NE(last, nullptr);
        save(*gridOf(last));
        hb().processPending();
        const auto saved = savedEstimate(path);
        EXPECT_EQ(saved.size(), 9u);
        EXPECT_EQ(field(saved, 3, 1, G::HiroidasiSuu1), "7");
        EXPECT_EQ(field(saved, 3, 2, G::Kingaku1), "33600");
        EXPECT_EQ(field(saved, 1, 1, G::Hinmei), text::sj("細目"));
        hb().standingMessageAnswer = nullptr;
        for (std::size_t i = 0; i < 2 && !main().mdiChildren().empty(); ++i)
            closeUnsaved();
    }
}

} // namespace
