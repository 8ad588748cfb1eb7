// A grid scrolled by one row (the Down key on the last screen row, the wheel, the scroll bar's
// arrow) draws and edits the same rows: the row drawn at the caret is the row the keys and the
// commands act on, a command on the row after an item's last row adds its row there, and the
// saved file holds every row once under its key.
#include "GridSession.h"

#include "grid/CalcDialog.h"
#include "grid/GoukeiDialog.h"
#include "grid/KivView.h"
#include "print/InsatuDialog.h"
#include "resources/CommandIds.h"
#include "resources/KivDialogResources.h"

#include <cstdio>

using namespace kiv;
using namespace kiv::ui;
using kiv::test::GridSessionTest;
using kiv::test::keyedRow;
using G = GyouRecord;
namespace fs = std::filesystem;

namespace {

constexpr int kRows = 18;

// Item 0001: 品1..品18, row g priced g 個 × 100; item 0002: one row.
std::vector<std::string> eighteenRows() {
    std::vector<std::string> rows;
    for (int g = 1; g <= kRows; ++g)
        rows.push_back(keyedRow(1, g, {{G::Hinmei, "品" + std::to_string(g)},
                                       {G::HiroidasiSuu1, std::to_string(g)},
                                       {G::Tanni, "個"},
                                       {G::Tanka1, "100"}}));
    rows.push_back(keyedRow(2, 1, {{G::Hinmei, "次"}}));
    return rows;
}

std::string hinmei(const std::string& row) { return text::toUtf8(std::string(G::text(row, G::Hinmei))); }
std::string number(const std::string& row, int field) { return std::string(text::trimBlanks(G::raw(row, field))); }

enum class Step { DownKey, Wheel, ScrollArrow };
const char* stepName(Step s) {
    switch (s) {
    case Step::DownKey: return "Down";
    case Step::Wheel: return "wheel";
    default: return "scroll bar arrow";
    }
}

class GridScrollRowsTest : public GridSessionTest {
protected:
    CKivView* grid = nullptr;

    // The 大項目 code of the settings an estimate opens with.
    int headingCode() {
        int code = 0;
        auto* probe = dynamic_cast<CKivView*>(openGrid(writeEstimate("probe.KIV", eighteenRows()), kRows));
        if (probe)
            code = probe->GetDocument()->m_SetteiValues.code(EnzanCode::Daikoumoku);
        hb().sendCommand(cmd::FileClose);
        hb().processPending();
        return code;
    }
    void openEighteen(const std::string& name) {
        grid = dynamic_cast<CKivView*>(openGrid(writeEstimate(name, eighteenRows()), kRows));
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->m_VisibleGyou, kRows);
    }
    // From `field` of 品18 on the last screen row, one row further by `step`.
    void scrollOnFrom18(int field, Step step) {
        click(*grid, field, kRows);
        ASSERT_EQ(grid->GetDocument()->CurGyou(), kRows);
        switch (step) {
        case Step::DownKey: key(*grid, VK_DOWN); break;
        case Step::Wheel: hb().sendWheel(*grid, -120); break;
        case Step::ScrollArrow: hb().sendScroll(*grid, SB_VERT, SB_LINEDOWN); break;
        }
        const CKivDoc& d = *grid->GetDocument();
        ASSERT_EQ(d.TopGyou(), 1);
        ASSERT_EQ(d.CurGyou(), kRows + 1);
        expectCaretOnCurrentRow(*grid, G::Hinmei);
        expectScreenShowsRows(*grid, G::Hinmei);
    }
    void goukei(int button) {
        hb().expectDialog(
            [button](headless::DialogDriver& d) {
                // The expense and tax lines with a rate, which the starter master leaves open.
                d.type(CGoukeiDialog::kKeihi1Ritu, "0.1").type(CGoukeiDialog::kKeihi2Ritu, "0.08").click(button);
            },
            CGoukeiDialog::kDialogId);
        command(*grid, ID_GOUKEI_INPUT);
    }
};

// Steps A: 品18's 拾出数量, Down, 総計決定, Up, 5, Enter, Ctrl+S. The 総計 row takes the row after
// 品18; Up goes back to 品18, which takes the 5.
TEST_F(GridScrollRowsTest, GrandTotalAfterDownThenUpEditsTheRowDrawnAtTheCaret) {
    ASSERT_EQ(start("1"), 0);
    openEighteen("a.KIV");
    scrollOnFrom18(G::HiroidasiSuu1, Step::DownKey);
    goukei(CGoukeiDialog::kSoukei);
    const CKivDoc& d = *grid->GetDocument();
    EXPECT_EQ(d.GyouCount(), kRows + 1);
    EXPECT_EQ(d.CurGyou(), kRows + 1);
    expectCaretOnCurrentRow(*grid, G::Hinmei);
    expectScreenShowsRows(*grid, G::Hinmei);
    key(*grid, VK_UP);
    EXPECT_EQ(d.CurGyou(), kRows);
    expectCaretOnCurrentRow(*grid, G::Hinmei);
    type(*grid, "5\r");
    expectScreenShowsRows(*grid, G::Hinmei);
    expectScreenShowsRows(*grid, G::HiroidasiSuu1);
    save(*grid);

    const auto rows = savedEstimate(data / "a.KIV");
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kRows + 2));
    for (int g = 1; g < kRows; ++g)
        EXPECT_EQ(number(rows.at({1, g}), G::HiroidasiSuu1), std::to_string(g)) << g;
    EXPECT_EQ(hinmei(rows.at({1, kRows})), "品18");
    EXPECT_EQ(number(rows.at({1, kRows}), G::HiroidasiSuu1), "5");
    EXPECT_EQ(number(rows.at({1, kRows}), G::Kingaku1), "500");
    EXPECT_EQ(G::toInt(rows.at({1, kRows + 1}), G::BunNo), d.m_SetteiValues.code(EnzanCode::HyousiKei));
    EXPECT_EQ(hinmei(rows.at({2, 1})), "次");
}

// Steps B: 品18's 品名, one row further, 小計決定, Up, Z, Enter, Ctrl+S: the 小計 row under 品18
// sums the item, 品18 becomes Z品18, nothing else changes.
TEST_F(GridScrollRowsTest, SubtotalAfterAScrollStepSumsTheItemAndTheKeysGoToTheCaretRow) {
    ASSERT_EQ(start("1"), 0);
    int n = 0;
    for (Step step : {Step::Wheel, Step::ScrollArrow, Step::DownKey}) {
        SCOPED_TRACE(stepName(step));
        const std::string name = "b" + std::to_string(++n) + ".KIV";
        openEighteen(name);
        scrollOnFrom18(G::Hinmei, step);
        goukei(IDOK);   // 小計決定 is the default button
        const CKivDoc& d = *grid->GetDocument();
        expectCaretOnCurrentRow(*grid, G::Hinmei);
        expectScreenShowsRows(*grid, G::Hinmei);
        expectScreenShowsRows(*grid, G::Kingaku1);
        key(*grid, VK_UP);
        expectCaretOnCurrentRow(*grid, G::Hinmei);
        type(*grid, "Z\r");
        expectScreenShowsRows(*grid, G::Hinmei);
        expectScreenShowsRows(*grid, G::Kingaku1);
        save(*grid);

        const auto rows = savedEstimate(data / name);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(kRows + 2));
        EXPECT_EQ(hinmei(rows.at({1, kRows})), "Z品18");
        EXPECT_EQ(number(rows.at({1, kRows}), G::Kingaku1), "1800");
        const std::string& kei = rows.at({1, kRows + 1});
        EXPECT_EQ(G::toInt(kei, G::BunNo), d.m_SetteiValues.code(EnzanCode::Syoukei));
        EXPECT_EQ(number(kei, G::Kingaku1), "17100");
        hb().sendCommand(cmd::FileClose);
        hb().processPending();
    }
}

// Every command of 合計入力 on the row after the last, reached by a scroll step: its row there,
// keyed, the item's rows kept.
TEST_F(GridScrollRowsTest, EveryTotalsCommandAfterAScrollStepAddsItsRowAfterTheLast) {
    ASSERT_EQ(start("1"), 0);
    const struct {
        int button;
        EnzanCode kind;
    } kinds[] = {{CGoukeiDialog::kSoukei, EnzanCode::HyousiKei},
                 {IDOK, EnzanCode::Syoukei},
                 {CGoukeiDialog::kKeihi1, EnzanCode::Keihi1},
                 {CGoukeiDialog::kKeihi2, EnzanCode::Syouhizei}};
    int n = 0;
    for (const auto& k : kinds)
        for (Step step : {Step::DownKey, Step::Wheel, Step::ScrollArrow}) {
            SCOPED_TRACE(testing::Message() << "button " << k.button << ", " << stepName(step));
            const std::string name = "c" + std::to_string(++n) + ".KIV";
            openEighteen(name);
            scrollOnFrom18(G::Hinmei, step);
            goukei(k.button);
            expectCaretOnCurrentRow(*grid, G::Hinmei);
            expectScreenShowsRows(*grid, G::Hinmei);
            save(*grid);
            const auto rows = savedEstimate(data / name);
            ASSERT_EQ(rows.size(), static_cast<std::size_t>(kRows + 2));
            EXPECT_EQ(hinmei(rows.at({1, kRows})), "品18");
            EXPECT_EQ(G::toInt(rows.at({1, kRows + 1}), G::BunNo), grid->GetDocument()->m_SetteiValues.code(k.kind));
            hb().sendCommand(cmd::FileClose);
            hb().processPending();
        }
}

// 詳細表示 → OK and a pasted cell on the row after the last, reached by a scroll step: the row
// joins the item with what was entered.
TEST_F(GridScrollRowsTest, DetailAndPasteOnTheRowAfterTheLastKeepWhatWasEntered) {
    ASSERT_EQ(start("1"), 0);
    int n = 0;
    for (Step step : {Step::DownKey, Step::Wheel, Step::ScrollArrow}) {
        SCOPED_TRACE(stepName(step));
        {
            const std::string name = "d" + std::to_string(++n) + ".KIV";
            openEighteen(name);
            scrollOnFrom18(G::Hinmei, step);
            hb().expectDialog([](headless::DialogDriver& dd) { dd.type(res::IDC_HINMEI, "詳細品").click(IDOK); },
                              res::IDD_KIVDIALOG);
            command(*grid, ID_SYOUSAI);
            expectCaretOnCurrentRow(*grid, G::Hinmei);
            save(*grid);
            const auto rows = savedEstimate(data / name);
            ASSERT_EQ(rows.size(), static_cast<std::size_t>(kRows + 2));
            EXPECT_EQ(hinmei(rows.at({1, kRows + 1})), "詳細品");
            hb().sendCommand(cmd::FileClose);
            hb().processPending();
        }
        {
            const std::string name = "e" + std::to_string(++n) + ".KIV";
            openEighteen(name);
            click(*grid, G::HiroidasiSuu1, kRows);
            key(*grid, 'C', ModCtrl);
            scrollOnFrom18(G::HiroidasiSuu1, step);
            key(*grid, 'V', ModCtrl);
            expectCaretOnCurrentRow(*grid, G::HiroidasiSuu1);
            save(*grid);
            const auto rows = savedEstimate(data / name);
            ASSERT_EQ(rows.size(), static_cast<std::size_t>(kRows + 2));
            EXPECT_EQ(number(rows.at({1, kRows + 1}), G::HiroidasiSuu1), "18");
            hb().sendCommand(cmd::FileClose);
            hb().processPending();
        }
    }
}

// A character deleted from 品名 (Delete, which the estimate stores when the cursor leaves the row),
// then 合計入力: the row keeps the deletion the screen shows.
TEST_F(GridScrollRowsTest, TotalsInputKeepsACharacterJustDeletedFromTheCursorRow) {
    ASSERT_EQ(start("1"), 0);
    openEighteen("f.KIV");
    click(*grid, G::Hinmei, 5);
    key(*grid, VK_DELETE);
    EXPECT_EQ(text::toUtf8(readable(shown(*grid, G::Hinmei, 5))), "5");
    goukei(IDOK);
    expectScreenShowsRows(*grid, G::Hinmei);
    save(*grid);
    const auto rows = savedEstimate(data / "f.KIV");
    EXPECT_EQ(hinmei(rows.at({1, 5})), "5");
    EXPECT_EQ(G::toInt(rows.at({1, 6}), G::BunNo), grid->GetDocument()->m_SetteiValues.code(EnzanCode::Syoukei));
    EXPECT_EQ(hinmei(rows.at({1, 7})), "品6");
}

// A quantity typed into 品1 and left without Enter, by each other way of leaving its cell: the
// row's amount and the item's 小計 under 品5 are what Enter would have made them, at once.
TEST_F(GridScrollRowsTest, ANumberLeftByAnyWayOfLeavingItsCellBringsTheItemUpToDate) {
    ASSERT_EQ(start("1"), 0);
    enum class Way { ClickOnText, Cut, Paste, Wheel, ScrollArrow, Down, Up, Save, Calculator, ItemInsert, Copy, TotalsCancelled, DeleteThenSave };
    const struct {
        Way way;
        const char* name;
        int quantity;   // what 品1's 拾出数量 holds after it
    } ways[] = {{Way::ClickOnText, "click on 品名", 7}, {Way::Cut, "cut", 0},        {Way::Paste, "paste", 2},
                {Way::Wheel, "wheel", 7},               {Way::ScrollArrow, "scroll bar", 7},
                {Way::Down, "Down", 7},                 {Way::Up, "Up", 7},          {Way::Save, "Ctrl+S", 7},
                {Way::Calculator, "the calculator, 7 × 2", 14}, {Way::ItemInsert, "項目挿入 before the item", 7},
                {Way::Copy, "ｺﾋﾟｰ, which stores the row for the item titles", 7},
                {Way::TotalsCancelled, "合計入力 left with キャンセル", 7},
                {Way::DeleteThenSave, "Ctrl+S, Delete (nothing typed), Ctrl+S", 0}};
    int n = 0;
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        const std::string name = "g" + std::to_string(++n) + ".KIV";
        openEighteen(name);
        // A 小計 under 品5, summing 1..5 × 100.
        click(*grid, G::Hinmei, 5);
        goukei(IDOK);
        const CKivDoc& d = *grid->GetDocument();
        ASSERT_EQ(d.GyouCount(), kRows + 1);
        ASSERT_EQ(d.TopGyou(), 0);
        ASSERT_EQ(number(d.WorkGyouAt(6), G::Kingaku1), "1500");
        if (w.way == Way::Paste) {
            click(*grid, G::HiroidasiSuu1, 2);
            key(*grid, 'C', ModCtrl);
        }
        if (w.way == Way::Copy) {
            // A letter typed into 品2 leaves the item titles behind the rows.
            click(*grid, G::Hinmei, 2);
            type(*grid, "Z");
        }
        click(*grid, G::HiroidasiSuu1, w.way == Way::Up ? 2 : 1);
        if (w.way == Way::Up)
            key(*grid, VK_UP);
        if (w.way != Way::DeleteThenSave)
            type(*grid, "7");
        switch (w.way) {
        case Way::ClickOnText: click(*grid, G::Hinmei, 3); break;
        case Way::Cut: key(*grid, 'X', ModCtrl); break;
        case Way::Paste: key(*grid, 'V', ModCtrl); break;
        case Way::Wheel: hb().sendWheel(*grid, -120); break;
        case Way::ScrollArrow: hb().sendScroll(*grid, SB_VERT, SB_LINEDOWN); break;
        case Way::Down: key(*grid, VK_DOWN); break;
        case Way::Up: break;
        case Way::Save: save(*grid); break;
        case Way::Calculator:
            hb().expectDialog([](headless::DialogDriver& dd) { dd.type(CCalcDialog::kDisplay, "2").key(VK_RETURN); },
                              CCalcDialog::kDialogId);
            type(*grid, "*");
            break;
        case Way::ItemInsert:
            hb().expectMessageBox(IDOK);
            key(*grid, VK_F5);
            break;
        case Way::Copy: key(*grid, 'C', ModCtrl); break;
        case Way::TotalsCancelled: goukei(IDCANCEL); break;
        case Way::DeleteThenSave:
            save(*grid);   // nothing left for the whole pass to do
            key(*grid, VK_DELETE);
            save(*grid);
            break;
        }
        if (w.way == Way::Up)
            key(*grid, VK_DOWN);   // 7 typed into 品1 after Up, then left by Down
        // The item's rows (after 項目挿入 it is item 2, in the pool).
        auto row = [&](int gyou) {
            return w.way == Way::ItemInsert ? d.PoolGyou(d.KoumokuSlots(2)[static_cast<std::size_t>(gyou - 1)])
                                            : d.WorkGyouAt(gyou);
        };
        const std::string first = row(1);
        EXPECT_EQ(number(first, G::HiroidasiSuu1), w.quantity ? std::to_string(w.quantity) : "");
        EXPECT_EQ(number(first, G::Kingaku1), w.quantity ? std::to_string(100 * w.quantity) : "");
        EXPECT_EQ(number(row(6), G::Kingaku1), std::to_string(1500 - 100 + 100 * w.quantity)) << "the 小計";
        closeUnsaved();
    }
}

// 7 typed into 品1's 拾出数量 and not entered, then a command whose dialog shows over the rows
// (合計入力, the print dialog of 印刷ﾌﾟﾚﾋﾞｭｰ and of 印刷 from the menu or by Ctrl+P), left with
// キャンセル: while the dialog shows, the row and the 小計 under 品5 are what Enter would have made
// them, in the document and on the screen, and they stay so after it.
TEST_F(GridScrollRowsTest, ADialogShowsOverTheItemAsEnterLeavesIt) {
    ASSERT_EQ(start("1"), 0);
    const struct {
        int command;   // 0: Ctrl+P
        int dialog;
        const char* name;
    } commands[] = {{ID_GOUKEI_INPUT, CGoukeiDialog::kDialogId, "合計入力"},
                    {cmd::FilePrintPreview, CInsatuDialog::IDD, "印刷ﾌﾟﾚﾋﾞｭｰ"},
                    {cmd::FilePrint, CInsatuDialog::IDD, "印刷"},
                    {0, CInsatuDialog::IDD, "Ctrl+P"}};
    int n = 0;
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        openEighteen("d" + std::to_string(++n) + ".KIV");
        click(*grid, G::Hinmei, 5);
        goukei(IDOK);
        const CKivDoc& d = *grid->GetDocument();
        ASSERT_EQ(number(d.WorkGyouAt(6), G::Kingaku1), "1500");
        click(*grid, G::HiroidasiSuu1, 1);
        type(*grid, "7");
        auto upToDate = [&](const char* when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(number(d.WorkGyouAt(1), G::Kingaku1), "700");
            EXPECT_EQ(number(d.WorkGyouAt(6), G::Kingaku1), "2100") << "the 小計";
            EXPECT_EQ(readable(shown(*grid, G::Kingaku1, 1)), "700") << "on screen";
            EXPECT_EQ(readable(shown(*grid, G::Kingaku1, 6)), "2100") << "the 小計 on screen";
        };
        bool shown = false;
        hb().expectDialog(
            [&](headless::DialogDriver& dd) {
                shown = true;
                upToDate("while the dialog shows");
                dd.click(IDCANCEL);
            },
            c.dialog);
        if (c.command != 0)
            command(*grid, c.command);
        else
            key(*grid, 'P', ModCtrl);
        hb().processPending();
        EXPECT_TRUE(shown);
        upToDate("after キャンセル");
        EXPECT_EQ(number(d.WorkGyouAt(1), G::HiroidasiSuu1), "7");
        closeUnsaved();
    }
}

// An item of 9,999 rows, 7 typed into 品1's 拾出数量 and not entered, then 行挿入: the row limit's
// message shows over the item as Enter leaves it, on the screen too, and it stays so.
TEST_F(GridScrollRowsTest, TheRowLimitsMessageShowsOverTheItemAsEnterLeavesIt) {
    ASSERT_EQ(start("1"), 0);
    std::vector<std::string> rows;
    for (int g = 1; g <= 9999; ++g)
        rows.push_back(keyedRow(1, g, {{G::Hinmei, "品" + std::to_string(g)},
                                       {G::HiroidasiSuu1, "1"},
                                       {G::Tanni, "個"},
                                       {G::Tanka1, "100"}}));
    grid = dynamic_cast<CKivView*>(openGrid(writeEstimate("limit.KIV", rows), kRows));
    ASSERT_NE(grid, nullptr);
    const CKivDoc& d = *grid->GetDocument();
    ASSERT_EQ(d.GyouCount(), 9999);
    click(*grid, G::HiroidasiSuu1, 1);
    type(*grid, "7");
    auto upToDate = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(number(d.WorkGyouAt(1), G::Kingaku1), "700");
        EXPECT_EQ(readable(shown(*grid, G::Kingaku1, 1)), "700") << "on screen";
    };
    hb().expectMessageBox(IDOK, CKivDoc::kMsgKoumokuFull, [&] { upToDate("while the message shows"); });
    key(*grid, VK_F3);
    EXPECT_EQ(hb().pendingAnswers(), 0u);
    upToDate("after it");
    EXPECT_EQ(d.GyouCount(), 9999);
}

// 品3 priced 9,999,999: 99,999,999 typed into its 拾出数量 makes an amount wider than 12 digits.
// Left by a way that does not itself enter it, the row committed says so at once, and once, as
// after Enter (an arrow, whose row is computed before the item follows, included; 詳細, whose
// dialog shows the row computed, left with キャンセル or OK; a double click on item 2 in the tree,
// whose titles' pass goes over the row again); the save's pass over the estimate then names it
// in its summary, as after Enter.
TEST_F(GridScrollRowsTest, AnAmountTooWideSaysSoOnceWhenItsCellIsLeft) {
    ASSERT_EQ(start("1"), 0);
    enum class Way { Enter, ClickOnText, ClickOnNumber, Wheel, ScrollArrow, Totals, Down, Up, DetailCancel, DetailOk, Tree };
    const struct {
        Way way;
        const char* name;
    } ways[] = {{Way::Enter, "Enter"},
                {Way::ClickOnText, "click on another row's 品名"},
                {Way::ClickOnNumber, "click on another row's 拾出数量"},
                {Way::Wheel, "wheel"},
                {Way::ScrollArrow, "scroll bar"},
                {Way::Totals, "合計入力"},
                {Way::Down, "Down"},
                {Way::Up, "Up"},
                {Way::DetailCancel, "詳細, キャンセル"},
                {Way::DetailOk, "詳細, OK"},
                {Way::Tree, "double click on item 2 in the tree"}};
    std::vector<std::string> rows = eighteenRows();
    G::putNumber(rows[2], G::Tanka1, "9999999");
    const std::string wide = "金額が12桁を越しました。再入力してください。";
    int n = 0;
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        const std::string name = "w" + std::to_string(++n) + ".KIV";
        grid = dynamic_cast<CKivView*>(openGrid(writeEstimate(name, rows), kRows));
        ASSERT_NE(grid, nullptr);
        const CKivDoc& d = *grid->GetDocument();
        ASSERT_EQ(number(d.WorkGyouAt(3), G::Kingaku1), "29999997");
        const std::size_t before = hb().messageTexts().size();
        click(*grid, G::HiroidasiSuu1, 3);
        type(*grid, "99999999");
        // Said as Enter says it: the item's pass names the row. One box is expected; a second
        // one would be told as a prompt nobody expected.
        hb().expectMessageBox(IDOK, wide);
        switch (w.way) {
        case Way::Enter: type(*grid, "\r"); break;
        case Way::ClickOnText: click(*grid, G::Hinmei, 8); break;
        case Way::ClickOnNumber: click(*grid, G::HiroidasiSuu1, 8); break;
        case Way::Wheel: hb().sendWheel(*grid, -120); break;
        case Way::ScrollArrow: hb().sendScroll(*grid, SB_VERT, SB_LINEDOWN); break;
        case Way::Totals: goukei(IDOK); break;
        case Way::Down: key(*grid, VK_DOWN); break;
        case Way::Up: key(*grid, VK_UP); break;
        case Way::DetailCancel:
        case Way::DetailOk: {
            const int button = w.way == Way::DetailOk ? IDOK : IDCANCEL;
            hb().expectDialog([button](headless::DialogDriver& dd) { dd.click(button); }, res::IDD_KIVDIALOG);
            command(*grid, ID_SYOUSAI);
            break;
        }
        case Way::Tree:
            showGroupInTree(*main().activeChild(), 2);
            hb().processPending();
            EXPECT_EQ(d.CurKoumoku(), 2);
            break;
        }
        EXPECT_EQ(hb().pendingAnswers(), 0u);
        const std::vector<std::string> said = hb().messageTexts();
        EXPECT_EQ(said.size(), before + 1) << "when the cell is left";
        EXPECT_EQ(said.back().rfind(wide, 0), 0u) << said.back();
        if (w.way != Way::Tree)
            EXPECT_EQ(number(d.WorkGyouAt(3), G::Kingaku1), "");
        // The tree's switch went over the whole estimate for the titles: the save has nothing
        // to compute again and says nothing.
        const bool saveRecalculates = w.way != Way::Tree;
        if (saveRecalculates)
            hb().expectMessageBox(IDOK, "（1件。最初は項目 1 の 0003行目）");
        save(*grid);
        EXPECT_EQ(hb().messageTexts().size(), before + (saveRecalculates ? 2 : 1)) << "after the save";
        EXPECT_EQ(number(savedEstimate(data / name).at({1, 3}), G::Kingaku1), "") << "as saved";
        hb().sendCommand(cmd::FileClose);
        hb().processPending();
    }
}

// One action that raises the same message for two rows says it for both: 品3 left with an amount
// too wide, then 99,999,999 typed into 品4 too and the cell left by a double click on item 2 in
// the tree. The row committed says it of 品4, and the titles' pass over the estimate that follows
// names 品3 in its box (品4 said already).
TEST_F(GridScrollRowsTest, OneActionSaysTheSameMessageOfTwoRowsForBoth) {
    ASSERT_EQ(start("1"), 0);
    std::vector<std::string> rows = eighteenRows();
    for (int g : {2, 3})
        G::putNumber(rows[static_cast<std::size_t>(g)], G::Tanka1, "9999999");
    const std::string wide = "金額が12桁を越しました。再入力してください。";
    grid = dynamic_cast<CKivView*>(openGrid(writeEstimate("two.KIV", rows), kRows));
    ASSERT_NE(grid, nullptr);
    const CKivDoc& d = *grid->GetDocument();
    click(*grid, G::HiroidasiSuu1, 3);
    type(*grid, "99999999");
    hb().expectMessageBox(IDOK, wide);
    type(*grid, "\r");
    ASSERT_EQ(number(d.WorkGyouAt(3), G::Kingaku1), "");
    const std::size_t before = hb().messageTexts().size();
    click(*grid, G::HiroidasiSuu1, 4);
    type(*grid, "99999999");
    hb().expectMessageBox(IDOK, wide);
    hb().expectMessageBox(IDOK, "（1件。最初は項目 1 の 0003行目）");
    showGroupInTree(*main().activeChild(), 2);
    hb().processPending();
    EXPECT_EQ(hb().pendingAnswers(), 0u);
    const std::vector<std::string> said = hb().messageTexts();
    ASSERT_EQ(said.size(), before + 2);
    EXPECT_EQ(said[before].rfind(wide, 0), 0u) << said[before];
    EXPECT_NE(said[before].find("0004行目"), std::string::npos) << said[before];
    EXPECT_EQ(said[before + 1].rfind(wide, 0), 0u) << said[before + 1];
}

// A master category whose row g is priced g × 100: 77 typed into 品10's 単価 (1,000), or 品3's 300
// pasted over it, and the cell left by each way that does not itself recalculate the row, a click
// on something that is no cell to type into among them: the row's 複合単価 follows its 単価 at
// once, as after Enter, wherever the row now stands, and the file saved then (Ctrl+S, or closing
// with はい) holds the two together. The same for a price typed into the row after the last,
// which the typing makes the category's next row.
TEST_F(GridScrollRowsTest, AMasterPriceLeftByAnyWayIsComputedWithItsRow) {
    ASSERT_EQ(start("1"), 0);
    enum class Way {
        ClickOnText, ClickOnNumber, ClickOnBunColumn, ClickOnNoColumn, ClickOnOwnComposite, ClickOnComposite,
        ClickOnCaption, ClickOnEmptyArea, Wheel, ScrollArrow, Insert, InsertUndone, DeleteUndone, Paste, CutUndone,
        Cleared
    };
    const struct {
        Way way;
        const char* name;
        int gyou;   // where 品10 stands after it
        int price;  // what its 単価 holds
        bool close = false;   // saved by closing with はい, else by Ctrl+S
        bool afterLast = false;   // typed into the row after the last, which becomes 品19
    } ways[] = {{Way::ClickOnText, "click on another row's 品名", 10, 77},
                {Way::ClickOnNumber, "click on another row's 単価", 10, 77},
                {Way::ClickOnBunColumn, "click on another row's 分類", 10, 77},
                {Way::ClickOnNoColumn, "click on its own ＮＯ", 10, 77},
                {Way::ClickOnOwnComposite, "click on its own 複合単価", 10, 77},
                {Way::ClickOnComposite, "click on another row's 複合単価", 10, 77},
                {Way::ClickOnCaption, "click on the caption line", 10, 77},
                {Way::ClickOnEmptyArea, "click on the grid's empty area", 10, 77},
                {Way::ClickOnCaption, "click on the caption line, closed with はい", 10, 77, true},
                {Way::ClickOnComposite, "after the last: click on another row's 複合単価", kRows + 1, 77, false, true},
                {Way::ClickOnText, "after the last: click on another row's 品名", kRows + 1, 77, false, true},
                {Way::Wheel, "wheel", 10, 77},
                {Way::ScrollArrow, "scroll bar", 10, 77},
                {Way::Insert, "F3", 11, 77},
                {Way::InsertUndone, "F3, Ctrl+Z", 10, 77},
                {Way::DeleteUndone, "F4, Ctrl+Z", 10, 77},
                {Way::Paste, "Ctrl+V of 品3's 300", 10, 300},
                {Way::CutUndone, "Ctrl+X, Ctrl+Z", 10, 77},
                {Way::Cleared, "Delete (stored at once), then a click", 10, 0}};
    std::vector<std::string> rows;
    for (int g = 1; g <= kRows; ++g)
        rows.push_back(keyedRow(1, g, {{G::Hinmei, "品" + std::to_string(g)},
                                       {G::Tanni, "個"},
                                       {G::Tanka1, std::to_string(100 * g)},
                                       {G::FukugouTanka1, std::to_string(100 * g)}}));
    int n = 0;
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        const fs::path path = writeMaster("p" + std::to_string(++n) + ".MST", rows);
        GridViewBase* g = openGrid(path, kRows);
        ASSERT_NE(g, nullptr);
        const GyouStore& d = *g->Store();
        // A point of the grid that is no cell to type into, on screen row `line`.
        auto clickAt = [&](int field, int line) {
            const FieldPos p = fieldAt(*g, field, line);
            hb().sendClick(*g, {p.X0 * kCharWidth + 2, p.Line * kLineHeight + kLineHeight / 2});
        };
        const std::string name = w.afterLast ? "" : "品10";
        if (w.afterLast) {
            // Down from 品18 on the last screen row: the empty row after it, which the typing
            // makes a row.
            click(*g, G::Tanka1, kRows);
            key(*g, VK_DOWN);
            ASSERT_EQ(d.CurGyou(), kRows + 1);
            ASSERT_EQ(d.GyouCount(), kRows);
        } else {
            click(*g, G::Tanka1, 10);
            ASSERT_EQ(number(d.WorkGyouAt(10), G::FukugouTanka1), "1000");
        }
        if (w.way == Way::Paste) {
            click(*g, G::Tanka1, 3);
            key(*g, 'C', ModCtrl);
            click(*g, G::Tanka1, 10);
        } else if (w.way == Way::Cleared) {
            key(*g, VK_DELETE);
        } else {
            type(*g, "77");
        }
        // Screen rows of another row and of the row typed into.
        const int other = w.afterLast ? kRows - 6 : 12, own = w.afterLast ? kRows : 10;
        switch (w.way) {
        case Way::ClickOnText: click(*g, G::Hinmei, other); break;
        case Way::ClickOnNumber: click(*g, G::Tanka1, other); break;
        case Way::ClickOnBunColumn: clickAt(G::KoumokuNo, other); break;
        case Way::ClickOnNoColumn: clickAt(G::GyouNo, own); break;
        case Way::ClickOnOwnComposite: clickAt(G::FukugouTanka1, own); break;
        case Way::ClickOnComposite: clickAt(G::FukugouTanka2, other); break;
        case Way::ClickOnCaption:
            hb().sendClick(*g, {fieldAt(*g, G::Tanka1, 1).X0 * kCharWidth + 2, kLineHeight / 2});
            break;
        case Way::ClickOnEmptyArea:
            hb().sendClick(*g, {1300, fieldAt(*g, G::Tanka1, other).Line * kLineHeight + kLineHeight / 2});
            break;
        case Way::Wheel: hb().sendWheel(*g, -120); break;
        case Way::ScrollArrow: hb().sendScroll(*g, SB_VERT, SB_LINEDOWN); break;
        case Way::Insert: key(*g, VK_F3); break;
        case Way::InsertUndone:
            key(*g, VK_F3);
            key(*g, 'Z', ModCtrl);
            break;
        case Way::DeleteUndone:
            key(*g, VK_F4);
            key(*g, 'Z', ModCtrl);
            break;
        case Way::Paste: key(*g, 'V', ModCtrl); break;
        case Way::CutUndone:
            key(*g, 'X', ModCtrl);
            EXPECT_EQ(number(d.WorkGyouAt(10), G::FukugouTanka1), "") << "computed at once after the cut";
            key(*g, 'Z', ModCtrl);
            break;
        case Way::Cleared: click(*g, G::Hinmei, 12); break;
        }
        const std::string price = w.price ? std::to_string(w.price) : "";
        if (!w.close) {
            const std::string row = d.WorkGyouAt(w.gyou);
            EXPECT_EQ(hinmei(row), name);
            EXPECT_EQ(number(row, G::Tanka1), price);
            EXPECT_EQ(number(row, G::FukugouTanka1), price) << "the 複合単価";
            save(*g);
        } else {
            hb().expectMessageBox(IDYES, "変更を保存しますか");
            hb().sendCommand(cmd::FileClose);
            hb().processPending();
            EXPECT_TRUE(documents().empty());
        }
        const auto saved = keyedRows(ReadMstFile(files::readFile(path).value_or("")).rows);
        ASSERT_TRUE(saved.count({1, w.gyou}));
        const std::string& row = saved.at({1, w.gyou});
        EXPECT_EQ(hinmei(row), name);
        EXPECT_EQ(number(row, G::Tanka1), price) << "as saved";
        EXPECT_EQ(number(row, G::FukugouTanka1), price) << "the 複合単価 as saved";
        closeUnsaved();
    }
}

// A 大項目 heading row takes as its unit price the total of the later item whose 大項目 carries its
// symbol. 777 typed into its 単価 and entered: the heading rule puts the unit price back (the
// later item's 500, or nothing when no item matches), and the row's 複合単価 follows that unit
// price at once, in the document and on the screen, as the saved file has it.
TEST_F(GridScrollRowsTest, AHeadingRowsCompositePriceFollowsTheUnitPriceItsRuleGivesAfterEnter) {
    ASSERT_EQ(start("1"), 0);
    for (const bool matched : {true, false}) {
        SCOPED_TRACE(matched ? "a later item matches" : "no item matches");
        const std::string name = matched ? "head1.KIV" : "head2.KIV";
        const int code = headingCode();
        ASSERT_GT(code, 0);
        const std::string heading = std::to_string(code);
        const std::vector<std::string> rows = {
            keyedRow(1, 1, {{G::Hinmei, "大項目"}, {G::Kigou, "A"}, {G::BunNo, heading}}),
            keyedRow(1, 2, {{G::Hinmei, "品"}, {G::HiroidasiSuu1, "1"}, {G::Tanka1, "100"}}),
            keyedRow(2, 1, {{G::Hinmei, "見出し"}, {G::Kigou, matched ? "A" : "B"}, {G::BunNo, heading}}),
            keyedRow(2, 2, {{G::Hinmei, "品2"}, {G::HiroidasiSuu1, "5"}, {G::Tanka1, "100"}})};
        grid = dynamic_cast<CKivView*>(openGrid(writeEstimate(name, rows), kRows));
        ASSERT_NE(grid, nullptr);
        const CKivDoc& d = *grid->GetDocument();
        click(*grid, G::Tanka1, 1);
        type(*grid, "777\r");
        const std::string price = matched ? "500" : "";
        const std::string row = d.WorkGyouAt(1);
        EXPECT_EQ(number(row, G::Tanka1), price);
        EXPECT_EQ(number(row, G::FukugouTanka1), price) << "the 複合単価";
        if (IsFieldShown(*grid->Desc().Table, G::FukugouTanka1, grid->m_HScrollPairs))
            EXPECT_EQ(readable(shown(*grid, G::FukugouTanka1, 1)), price) << "the 複合単価 on screen";
        save(*grid);
        const auto saved = savedEstimate(data / name);
        EXPECT_EQ(number(saved.at({1, 1}), G::Tanka1), price) << "as saved";
        EXPECT_EQ(number(saved.at({1, 1}), G::FukugouTanka1), price) << "as saved";
        closeUnsaved();
    }
}

// A master row of the heading category transferred with its price of 500 where no later item
// matches the heading: its rule leaves the row without a price, and the 複合単価 shown and saved
// follows at once (the transfer's recalculation is Enter's).
TEST_F(GridScrollRowsTest, ATransferredHeadingRowsCompositePriceFollowsItsRule) {
    ASSERT_EQ(start("1"), 0);
    const int code = headingCode();
    ASSERT_GT(code, 0);
    const std::vector<std::string> rows = {keyedRow(1, 1, {{G::Hinmei, "品"}, {G::HiroidasiSuu1, "1"}, {G::Tanka1, "100"}}),
                                           keyedRow(2, 1, {{G::Hinmei, "品2"}, {G::HiroidasiSuu1, "5"}, {G::Tanka1, "100"}})};
    grid = dynamic_cast<CKivView*>(openGrid(writeEstimate("transfer.KIV", rows), kRows));
    ASSERT_NE(grid, nullptr);
    CKivDoc& d = *grid->GetDocument();
    click(*grid, G::Hinmei, 1);
    std::string master = G::blankRow();
    char key[9];
    std::snprintf(key, sizeof key, "%04d0001", code);
    master.replace(0, 8, key);
    G::putText(master, G::Hinmei, text::sj("大項目"));
    ASSERT_TRUE(G::putNumber(master, G::Tanka1, "500"));
    ASSERT_TRUE(G::putNumber(master, G::FukugouTanka1, "500"));
    d.m_TensouGyou = master;
    ASSERT_TRUE(d.ReceiveMasterGyou());
    hb().processPending();
    ASSERT_EQ(number(d.WorkGyouAt(1), G::Hinmei), text::sj("大項目"));
    EXPECT_EQ(number(d.WorkGyouAt(1), G::Tanka1), "");
    EXPECT_EQ(number(d.WorkGyouAt(1), G::FukugouTanka1), "") << "the 複合単価";
    if (IsFieldShown(*grid->Desc().Table, G::FukugouTanka1, grid->m_HScrollPairs))
        EXPECT_EQ(readable(shown(*grid, G::FukugouTanka1, 1)), "") << "the 複合単価 on screen";
    save(*grid);
    const auto saved = savedEstimate(data / "transfer.KIV");
    EXPECT_EQ(number(saved.at({1, 1}), G::FukugouTanka1), "") << "as saved";
}

// 総合計 under 品5, then the consumption tax under it: the total, which sums every other row of
// the item, takes the tax row added below it at once, as the saved file has it.
TEST_F(GridScrollRowsTest, ATotalTakesARowAddedBelowItAtOnce) {
    ASSERT_EQ(start("1"), 0);
    openEighteen("h.KIV");
    click(*grid, G::Hinmei, 5);
    goukei(CGoukeiDialog::kSoukei);
    const CKivDoc& d = *grid->GetDocument();
    ASSERT_EQ(G::toInt(d.WorkGyouAt(6), G::BunNo), d.m_SetteiValues.code(EnzanCode::HyousiKei));
    EXPECT_EQ(number(d.WorkGyouAt(6), G::Kingaku1), "17100");
    click(*grid, G::Hinmei, 6);
    goukei(CGoukeiDialog::kKeihi2);
    ASSERT_EQ(G::toInt(d.WorkGyouAt(7), G::BunNo), d.m_SetteiValues.code(EnzanCode::Syouhizei));
    const int tax = std::stoi(number(d.WorkGyouAt(7), G::Kingaku1));
    EXPECT_GT(tax, 0);
    EXPECT_EQ(number(d.WorkGyouAt(6), G::Kingaku1), std::to_string(17100 + tax));
    save(*grid);
    EXPECT_EQ(number(savedEstimate(data / "h.KIV").at({1, 6}), G::Kingaku1), std::to_string(17100 + tax));
    // A quantity entered in 品8, below the total and the tax: the total is the sum of every other
    // row again at once.
    click(*grid, G::HiroidasiSuu1, 10);
    ASSERT_EQ(hinmei(d.WorkGyouAt(10)), "品8");
    type(*grid, "3\r");
    EXPECT_EQ(number(d.WorkGyouAt(10), G::Kingaku1), "300");
    long long others = 0;
    for (int g = 1; g <= d.GyouCount(); ++g)
        if (g != 6)
            others += std::stoll("0" + number(d.WorkGyouAt(g), G::Kingaku1));
    EXPECT_EQ(number(d.WorkGyouAt(6), G::Kingaku1), std::to_string(others));
}

// The master and the totals grid: 品18 on the last screen row, one row further (Down, the wheel,
// the scroll bar's arrow), Up, Z typed at 品名, Enter; and a quantity copied and pasted on the row
// after the last. Every row once under its key, Z where the caret was drawn.
TEST_F(GridScrollRowsTest, MasterAndTotalsGridsEditTheRowDrawnAtTheCaretAfterAScrollStep) {
    ASSERT_EQ(start("1"), 0);
    int n = 0;
    for (const bool master : {true, false})
        for (Step step : {Step::DownKey, Step::Wheel, Step::ScrollArrow})
            for (const bool paste : {false, true}) {
                SCOPED_TRACE(testing::Message() << (master ? "master, " : "totals, ") << stepName(step)
                                                << (paste ? ", paste" : ", Up and Z"));
                const std::string name = std::string(master ? "m" : "t") + std::to_string(++n);
                const fs::path path =
                    master ? writeMaster(name + ".MST", eighteenRows()) : writeTotals(name + ".TTL", eighteenRows());
                GridViewBase* g = openGrid(path, kRows);
                ASSERT_NE(g, nullptr);
                ASSERT_EQ(g->m_VisibleGyou, kRows);
                const GyouStore& d = *g->Store();
                const int field = paste ? G::Tanka1 : G::Hinmei;
                click(*g, field, kRows);
                if (paste)
                    key(*g, 'C', ModCtrl);
                switch (step) {
                case Step::DownKey: key(*g, VK_DOWN); break;
                case Step::Wheel: hb().sendWheel(*g, -120); break;
                case Step::ScrollArrow: hb().sendScroll(*g, SB_VERT, SB_LINEDOWN); break;
                }
                EXPECT_EQ(d.CurGyou(), kRows + 1);
                expectCaretOnCurrentRow(*g, field);
                expectScreenShowsRows(*g, field);
                if (paste) {
                    key(*g, 'V', ModCtrl);
                    EXPECT_EQ(d.GyouCount(), kRows + 1);
                } else {
                    key(*g, VK_UP);
                    expectCaretOnCurrentRow(*g, field);
                    type(*g, "Z\r");
                }
                expectScreenShowsRows(*g, field);
                save(*g);

                const std::string bytes = files::readFile(path).value_or("");
                const auto saved = keyedRows(master ? ReadMstFile(bytes).rows : ReadTotalFile(bytes));
                ASSERT_EQ(saved.size(), static_cast<std::size_t>(kRows + (paste ? 2 : 1)));
                EXPECT_EQ(hinmei(saved.at({1, kRows})), paste ? "品18" : "Z品18");
                if (paste)
                    EXPECT_EQ(number(saved.at({1, kRows + 1}), G::Tanka1), "100");
                hb().sendCommand(cmd::FileClose);
                hb().processPending();
            }
}

} // namespace
