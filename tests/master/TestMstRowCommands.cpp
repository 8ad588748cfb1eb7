// The master grid's row, category and clipboard commands on the headless backend: 行挿入, 行削除,
// 行複写 with the two-click range, 貼り付け by the clipboard's kind, 元に戻す, 分類移動, 分類挿入,
// 分類削除, 新分類追加, the remark clearings and the font size, driven as a user would.
#include <gtest/gtest.h>

#include <functional>

#include "grid/BlockSelect.h"
#include "grid/CopyDialog.h"
#include "grid/RowClipboard.h"
#include "grid/TanniDialog.h"
#include "master/BunMoveDialog.h"
#include "master/MstDoc.h"
#include "master/MstFixture.h"
#include "master/MstRowCommands.h"
#include "master/MstTree.h"
#include "master/MstView.h"
#include "platform/headless/DialogDriver.h"
#include "platform/text/Cp932.h"
#include "platform/text/Number.h"
#include "platform/ui/Keys.h"
#include "resources/KivDialogResources.h"
#include "shell/MSplitFrame.h"
#include "shell/ShellFixture.h"

namespace kiv::test {
namespace {

namespace fs = std::filesystem;
using kivtest::mstBytes;
using kivtest::mstLine;
using text::sj;
using ui::headless::DialogDriver;
using G = GyouRecord;

// Grid cells are measured in these pixel units on the headless backend. cell() and backAt()
// multiply field geometry by them, and open() sizes the window with them: 12 visible rows give (2
// + 24) * 18 = 468 pixels of height.
constexpr int kLineHeight = 18;
constexpr int kCharWidth = 7;
// Fill of a row marked in a 行複写 range. backAt() compares against it. An unmarked 規格 cell reads
// rgb(255, 255, 200), as the end-before-start case checks.
constexpr ui::Color kGrey = ui::rgb(200, 200, 200);

// expectMessageBox pairs each queued answer with a text, so these strings must be exactly what the
// commands show. A differing text leaves the answer pending.
const char* const kAskInsert = "分類の挿入を行います。復活できません。よろしいですか？";
const char* const kAskDelete = "分類の削除を行います。復活できません。よろしいですか？";
const char* const kAskNewBun = "新しい分類を追加します。よろしいですか？";
// Shown after the new-category question when the master cannot take another category; the
// category-limit case expects it on all three routes.
const char* const kPoolFull = "データ数が最大値を超えました。これ以上は入力できません。";
// 元に戻す's answer when a cell changed after a row command took its snapshot: the rows are left as
// shown and nothing is restored.
const char* const kUndoAfterChanges = "行の操作の後にデータが変更されたので、元に戻しません。";

// Rows R1..Rn of category `bun`.
std::vector<std::string> namedRows(int bun, int n, const std::string& prefix = "R") {
    // Line k of the category gets 品名 prefix+k, so names() reads back "R1".."Rn" and any reorder,
    // gap or blank shows directly in the comparison.
    std::vector<std::string> rows;
    for (int k = 1; k <= n; ++k)
        rows.push_back(mstLine(bun, k, {{G::Hinmei, prefix + std::to_string(k)}}));
    return rows;
}

// Each test runs the shell in mode "1" with one master per open(). The row-command state (undo
// readiness, block move, row clipboard) is global, not per document, so it is reset around every
// test; otherwise one test's snapshot or armed clipboard would act in the next.
class MstRowCommands : public ShellTest {
protected:
    struct Window {
        MstDoc* doc = nullptr;
        CMstTree* tree = nullptr;
        CMstView* grid = nullptr;
    };

    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_EQ(start("1"), 0);
        // g_MstBlockUndoReady is 1 while a row command's snapshot can still be taken back; tests
        // read it to see whether a command left a snapshot or an undo spent it.
        g_MstBlockUndoReady = 0;
        g_MstBlockMove = 0;
        g_MstRowClipboard.Fill(RowClipKind::None, {});
    }
    void TearDown() override {
        // Clears a range left half-picked and empties the clipboard before the shell is torn down,
        // so no marks or rows carry into the next test.
        ClearBlockSelect();
        g_MstRowClipboard.Fill(RowClipKind::None, {});
        ShellTest::TearDown();
    }

    // Writes the rows as a master file, opens it and takes the split frame's panes: the tree at
    // (0,0), the grid at (0,1). On any failed step it returns the Window with nulls, which is why
    // callers ASSERT_NE on grid before use.
    Window open(const std::string& name, const std::vector<std::string>& rows, int visibleRows = 12) {
        const fs::path p = data / name;
        EXPECT_TRUE(files::writeFileAtomically(p, mstBytes(rows)));
        ui::Document* d = app->OpenFile(p);
        hb().processPending();
        Window w;
        w.doc = dynamic_cast<MstDoc*>(d);
        if (!w.doc || w.doc->frames().empty())
            return w;
        auto* frame = dynamic_cast<CMSplitFrame*>(w.doc->frames().front());
        if (!frame)
            return w;
        w.tree = dynamic_cast<CMstTree*>(frame->m_wndSplitter->pane(0, 0));
        w.grid = dynamic_cast<CMstView*>(frame->m_wndSplitter->pane(0, 1));
        if (w.grid) {
            // The window holds visibleRows screen rows at two text lines each, plus two more
            // lines; the category-limit test passes 4 to keep it small.
            hb().resize(*w.grid, {1000, (2 + 2 * visibleRows) * kLineHeight});
            hb().processPending();
            hb().focus(*w.grid);
        }
        return w;
    }

    // A point inside a field: one character in from its left edge and half a line down. It uses
    // the same CalcFieldPos as the grid, with its horizontal scroll, so a click lands in the field
    // even after the grid is scrolled.
    static ui::Point cell(CMstView& grid, int field, int screenRow) {
        const FieldGeometry g = CalcFieldPos(g_MstFieldTable, field, screenRow, grid.m_HScrollPairs);
        return {(g.Pos.X0 + 1) * kCharWidth, g.Pos.Line * kLineHeight + kLineHeight / 2};
    }
    // Samples the fill 2 pixels inside the field's top-left corner, clear of the text drawn from
    // the cell() point, so the colour read is the background and not a glyph.
    ui::Color backAt(CMstView& grid, int field, int screenRow) {
        const FieldGeometry g = CalcFieldPos(g_MstFieldTable, field, screenRow, grid.m_HScrollPairs);
        return hb().screen(grid).fillColorAt({g.Pos.X0 * kCharWidth + 2, g.Pos.Line * kLineHeight + 2});
    }
    void click(CMstView& g, int field, int screenRow) { hb().sendClick(g, cell(g, field, screenRow)); }
    // onCommand returns whether the id was handled; an id the grid does not take fails here
    // instead of silently doing nothing.
    void command(CMstView& g, int id) { EXPECT_TRUE(g.onCommand(id)); }

    // The work-area row is padded to full record length, so substr and field reads never run past
    // a short string.
    static std::string work(const MstDoc& d, int gyou) {
        std::string row = d.WorkGyouAt(gyou);
        G::padLength(row);
        return row;
    }
    // 品名 converted to UTF-8, so comparisons can use plain literals such as "R1" or "品A".
    static std::string name(const std::string& row) { return text::toUtf8(G::text(row, G::Hinmei)); }
    // Reads rows 1..m_GyouCount of the loaded category from the work area, i.e. what the grid
    // shows, not the stored copy.
    static std::vector<std::string> names(const MstDoc& d) {
        std::vector<std::string> out;
        for (int k = 1; k <= d.m_GyouCount; ++k)
            out.push_back(name(work(d, k)));
        return out;
    }
    // The category names (品名 of every line) of category `bun`, read from the store.
    static std::vector<std::string> namesOf(MstDoc& d, int bun) {
        std::vector<std::string> out;
        for (int j = 0; j < d.PoolGyouCount(); ++j)
            if (d.KoumokuOfSlot(j) == bun)
                out.push_back(name(d.PoolGyou(j)));
        return out;
    }
    // The cursor may stand on the empty row after the last; StoreGyou is skipped there. Then the
    // category is written back, which must happen before m_CurKoumoku is switched by hand or the
    // grid's edit is lost.
    static void store(Window& w) {
        if (w.doc->m_CurGyou[0] <= w.doc->m_GyouCount)
            w.grid->StoreGyou();
        w.doc->StoreKoumokuGyou();
    }

    // 行複写 of rows `from`..`to`, picked by two clicks on 品名; the dialog answered OK (with
    // 行を移動する when `move`), the paste prompt with OK.
    void copyRows(Window& w, int from, int to, bool move) {
        // The range is picked in steps that g_BlockSelectState shows: 1 after the command's
        // question, 2 after the first click, 0 after the second.
        CMstView& g = *w.grid;
        hb().expectMessageBox(ui::IDOK, "行単位でデーターをコピーします。");
        // The command first asks the queued question; OK starts the range.
        command(g, 32794);
        ASSERT_EQ(g_BlockSelectState, 1);
        // The first click sets the start row.
        click(g, G::Hinmei, from);
        EXPECT_EQ(g_BlockSelectState, 2);
        // The start row is marked grey at once.
        EXPECT_EQ(backAt(g, G::Kikaku, from), kGrey);   // the start row marked
        // Queued before the second click, because that click opens this dialog modally and the
        // answer must already be waiting.
        hb().expectDialog(
            [&](DialogDriver& dd) {
                EXPECT_EQ(dd.text(CCopyDialog::kStartGyou), std::to_string(from));
                EXPECT_EQ(dd.text(CCopyDialog::kEndGyou), std::to_string(to));
                // While the dialog is up the grid takes no further range step.
                EXPECT_FALSE(BlockSelectIn(g));
                // The range is marked while the dialog is up.
                for (int s = from; s <= to; ++s)
                    EXPECT_EQ(backAt(g, G::Kikaku, s), kGrey) << "row " << s;
                if (move)
                    dd.click(CCopyDialog::kMove);
                dd.click(ui::IDOK);
            },
            CCopyDialog::kDialogId);
        // After the dialog's OK the grid shows this prompt; it too must be queued before the click
        // that leads to it.
        hb().expectMessageBox(ui::IDOK, "コピー・移動したい場所にカーソルを移動して張り付けを押してください。");
        // The second click ends the range: the dialog above, then the prompt, and the state back
        // to 0 with the rows held for 貼り付け.
        click(g, G::Hinmei, to);
        EXPECT_EQ(g_BlockSelectState, 0);
    }
};

// ---------------------------------------------------------------------------------------------
// 行挿入, 行削除, 元に戻す

TEST_F(MstRowCommands, InsertOpensANumberedRowAndUndoBringsTheCategoryBack) {
    // Five rows; F3 on row 3 opens a blank row there and pushes R3..R5 down.
    Window w = open("m.MST", namedRows(1, 5));
    ASSERT_NE(w.grid, nullptr);
    CMstView& g = *w.grid;
    click(g, G::Hinmei, 3);
    hb().sendKeyDown(g, ui::VK_F3);
    EXPECT_EQ(names(*w.doc), (std::vector<std::string>{"R1", "R2", "", "R3", "R4", "R5"}));
    // Every key is category 0001 followed by the row number. The insert renumbers the rows below,
    // e.g. the old R3 is now row 4 with key 00010004.
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(work(*w.doc, k).substr(0, 8), "0001000" + std::to_string(k));
    // The opened row is not all blank: 補給 gets "  1.0", as a numbered new row does.
    EXPECT_EQ(G::text(work(*w.doc, 3), G::Hokyuu), "  1.0");
    EXPECT_EQ(w.doc->m_CurGyou[0], 3);
    // The insert leaves one snapshot, ready for 元に戻す.
    EXPECT_EQ(g_MstBlockUndoReady, 1);

    // 元に戻す restores the category as it was before F3 and spends the snapshot. The cursor stays on
    // row 3.
    command(g, 57643);
    EXPECT_EQ(names(*w.doc), (std::vector<std::string>{"R1", "R2", "R3", "R4", "R5"}));
    EXPECT_EQ(g_MstBlockUndoReady, 0);
    EXPECT_EQ(w.doc->m_CurGyou[0], 3);
}

TEST_F(MstRowCommands, ACellCommittedAfterARowCommandIsKeptByTheUndo) {
    // Both passes delete R2 with F4 and then press Enter on row 1. Only the pass that typed 'X'
    // first changed a cell, so only that one loses the snapshot.
    for (bool committed : {false, true}) {
        SCOPED_TRACE(committed);
        // Reset on each pass: the global would otherwise carry the first pass's state into the
        // second.
        g_MstBlockUndoReady = 0;
        // A separate file per pass, so the second open is a fresh document and not the one already
        // open.
        Window w = open(committed ? "c1.MST" : "c0.MST", namedRows(1, 3));
        ASSERT_NE(w.grid, nullptr);
        CMstView& g = *w.grid;
        click(g, G::Hinmei, 2);
        hb().sendKeyDown(g, ui::VK_F4);
        ASSERT_EQ(names(*w.doc), (std::vector<std::string>{"R1", "R3"}));
        click(g, G::Hinmei, 1);
        // 'X' goes in before the existing text, which is why the kept name is "XR1".
        if (committed)
            hb().sendChar(g, 'X');
        hb().sendChar(g, '\r');
        // A cell changed after the row command: the snapshot is not used and, nothing having been
        // cut, 元に戻す says why the rows stay. Enter on an unchanged cell changes nothing: the
        // row comes back.
        if (committed)
            hb().expectMessageBox(ui::IDOK, kUndoAfterChanges);
        command(g, 57643);
        EXPECT_EQ(names(*w.doc), committed ? (std::vector<std::string>{"XR1", "R3"})
                                           : (std::vector<std::string>{"R1", "R2", "R3"}));
        EXPECT_EQ(g_MstBlockUndoReady, 0);
        // Every queued answer was used: the message appeared exactly when it was expected.
        EXPECT_EQ(hb().pendingAnswers(), 0u);
    }
}

// Any change after a row command keeps the rows as they are shown, the change and the command's
// work both: 元に戻す restores nothing and says why once, unless the cell's undo has a text to
// give back; the file saved then holds what the window showed (in both modes).
TEST_F(MstRowCommands, AChangeAfterARowCommandKeepsBothAndTheUndoSaysWhy) {
    // 品A's 単価 111 tells, once the file is saved, whether the edit after the command reached the
    // file.
    const std::vector<std::string> rows = {mstLine(1, 1, {{G::Hinmei, "品A"}, {G::Tanka1, "111"}}),
                                           mstLine(1, 2, {{G::Hinmei, "品C"}, {G::Tanka1, "333"}}),
                                           mstLine(1, 3, {{G::Hinmei, "品E"}, {G::Tanka1, "555"}})};
    // Each case pairs a row command on 品C's row with a later change on 品A's row, and states
    // whether 元に戻す explains itself and which 単価 is saved.
    struct Case {
        const char* what;
        std::function<void(Window&)> command;   // on 品C's row
        std::vector<std::string> afterCommand;  // the names the command leaves
        std::function<void(Window&)> edit;      // then, on 品A's row
        bool why;                               // 元に戻す says why it restores nothing
        std::string tanka;                      // 品A's 単価 saved
    };
    auto f4 = [this](Window& w) { hb().sendKeyDown(*w.grid, ui::VK_F4); };
    auto f3 = [this](Window& w) { hb().sendKeyDown(*w.grid, ui::VK_F3); };
    // A typed price committed with Enter: a change after the command, so the snapshot no longer
    // applies.
    auto typed77 = [this](Window& w) {
        click(*w.grid, G::Tanka1, 1);
        hb().sendText(*w.grid, "77");
        hb().sendChar(*w.grid, '\r');
    };
    // The 詳細 dialog is queued before OnSyousai opens it. OK with nothing changed still counts as a
    // change for the undo, as the case's expectation shows.
    auto detailOk = [this](Window& w) {
        click(*w.grid, G::Hinmei, 1);
        hb().expectDialog([](DialogDriver& dd) { dd.click(ui::IDOK); }, res::IDD_KIVDIALOG);
        w.grid->OnSyousai();
    };
    // The unit dialog opens on a right button press in 単位. The queued answer picks entry 3 and
    // confirms.
    auto unit = [this](Window& w) {
        click(*w.grid, G::Tanni, 1);
        hb().expectDialog([](DialogDriver& dd) { dd.select(CTanniDialog::kTanni, 3).click(ui::IDOK); },
                          CTanniDialog::kDialogId);
        hb().sendMouse(*w.grid, ui::MouseEvent::RButtonDown, cell(*w.grid, G::Tanni, 1));
    };
    // A cut of 品A's name: the cell's own undo has that text to give back, so 元に戻す gives it back
    // and says nothing.
    auto cutName = [this](Window& w) {
        click(*w.grid, G::Hinmei, 1);
        command(*w.grid, 57635);
    };
    const std::vector<std::string> deleted = {"品A", "品E"}, inserted = {"品A", "", "品C", "品E"};
    const Case cases[] = {
        {"F4, 単価 typed", f4, deleted, typed77, true, "77"},
        {"F4, 詳細 OK", f4, deleted, detailOk, true, "111"},
        {"F4, 単位 chosen", f4, deleted, unit, true, "111"},
        {"F3, 単価 typed", f3, inserted, typed77, true, "77"},
        // The cell's undo gives the cut 品名 back: that is the undo, no message.
        {"F4, 品名 cut", f4, deleted, cutName, false, "111"},
    };
    // n numbers the files across both modes. It also detects the first case of mode 2, when n
    // equals the number of cases.
    int n = 0;
    for (const std::string mode : {"1", "2"})
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + mode + ", " + c.what);
        // Before the first mode-2 case the application is restarted in mode "2"; its files use the
        // ".MMS" extension.
        if (mode == "2" && n == static_cast<int>(std::size(cases))) {
            app.reset();
            ASSERT_EQ(start(mode), 0);
        }
        g_MstBlockUndoReady = 0;
        const std::string file = "k" + std::to_string(++n) + (mode == "1" ? ".MST" : ".MMS");
        Window w = open(file, rows);
        ASSERT_NE(w.grid, nullptr);
        click(*w.grid, G::Hinmei, 2);
        c.command(w);
        ASSERT_EQ(names(*w.doc), c.afterCommand);
        c.edit(w);
        // Messages are counted from here, so exactly one or none is checked.
        const std::size_t shownBefore = hb().messageTexts().size();
        if (c.why)
            hb().expectMessageBox(ui::IDOK, kUndoAfterChanges);
        command(*w.grid, 57643);
        EXPECT_EQ(hb().messageTexts().size() - shownBefore, c.why ? 1u : 0u);
        EXPECT_EQ(g_MstBlockUndoReady, 0);
        EXPECT_EQ(names(*w.doc), c.afterCommand);
        hb().sendCommand(ui::cmd::FileSave);
        hb().processPending();
        // The saved file is read back. Its names must match the window, and row 0 (品A in both
        // command results) holds "77" when the price was typed, else the original "111".
        const std::vector<std::string> saved = ReadMstFile(*files::readFile(data / file)).rows;
        std::vector<std::string> savedNames;
        for (const std::string& row : saved)
            savedNames.push_back(name(row));
        EXPECT_EQ(savedNames, c.afterCommand);
        ASSERT_FALSE(saved.empty());
        EXPECT_EQ(std::string(text::trimBlanks(G::raw(saved[0], G::Tanka1))), c.tanka);
        EXPECT_EQ(hb().pendingAnswers(), 0u);
        // Cleared so FileClose asks no save question, which would find no queued answer.
        w.doc->setModifiedFlag(false);
        hb().sendCommand(ui::cmd::FileClose);
        hb().processPending();
    }
}

// Two masters: F4 in the first, then a price typed there; 元に戻す in the second acts on its own
// cell only (a 品名 cut there comes back) and says nothing, and leaves the first master's snapshot
// to the first, whose 元に戻す then says why it restores nothing.
TEST_F(MstRowCommands, AnUndoInAnotherMasterLeavesASnapshotThatChangesFollowedToItsOwn) {
    // Master b gets a cut on its row 2, so its cell undo holds B2. Master a then takes an F4
    // snapshot and a typed price.
    Window a = open("a.MST", namedRows(1, 3, "A"));
    Window b = open("b.MST", namedRows(1, 2, "B"));
    ASSERT_TRUE(a.grid && b.grid);
    click(*b.grid, G::Hinmei, 2);
    command(*b.grid, 57635);
    ASSERT_EQ(names(*b.doc), (std::vector<std::string>{"B1", ""}));
    click(*a.grid, G::Hinmei, 2);
    hb().sendKeyDown(*a.grid, ui::VK_F4);
    click(*a.grid, G::Tanka1, 1);
    hb().sendText(*a.grid, "77");
    hb().sendChar(*a.grid, '\r');
    const std::size_t shown = hb().messageTexts().size();
    click(*b.grid, G::Hinmei, 2);
    // Undo in b acts on b's own cell: the cut B2 comes back without any message. The row snapshot
    // belongs to a and is left for it.
    command(*b.grid, 57643);
    EXPECT_EQ(hb().messageTexts().size(), shown);
    EXPECT_EQ(names(*b.doc), (std::vector<std::string>{"B1", "B2"}));
    hb().expectMessageBox(ui::IDOK, kUndoAfterChanges);
    // a's snapshot was followed by a change, so its undo restores nothing (A2 stays deleted),
    // explains why and spends the snapshot.
    command(*a.grid, 57643);
    EXPECT_EQ(names(*a.doc), (std::vector<std::string>{"A1", "A3"}));
    EXPECT_EQ(g_MstBlockUndoReady, 0);
    EXPECT_EQ(hb().pendingAnswers(), 0u);
}

TEST_F(MstRowCommands, DeleteTakesTheCursorRowAndASecondUndoIsTheCellsOnly) {
    // cursorAfter is where m_CurGyou ends; snapshot says whether F4 left one for 元に戻す.
    struct Case {
        int rows, cursor;
        std::vector<std::string> names;
        int cursorAfter;
        bool snapshot;
    };
    // Deleting the last row moves the cursor up to the new last (5 → 4). A cursor past the last
    // row deletes nothing and takes no snapshot.
    const Case cases[] = {
        {1, 1, {""}, 1, true},                                 // the only row: blank, numbered
        {5, 2, {"R1", "R3", "R4", "R5"}, 2, true},
        {5, 5, {"R1", "R2", "R3", "R4"}, 4, true},
        {5, 6, {"R1", "R2", "R3", "R4", "R5"}, 6, false},      // the empty row after the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, cursor " << c.cursor);
        g_MstBlockUndoReady = 0;
        Window w = open("d" + std::to_string(c.cursor) + ".MST", namedRows(1, c.rows));
        ASSERT_NE(w.grid, nullptr);
        CMstView& g = *w.grid;
        // The cursor is set directly and LoadGyou loads that row into the grid, so F4 acts on it
        // without a click.
        w.doc->m_CurGyou[0] = c.cursor;
        w.doc->m_ScreenGyou[0] = c.cursor;
        g.LoadGyou();
        hb().sendKeyDown(g, ui::VK_F4);
        EXPECT_EQ(names(*w.doc), c.names);
        EXPECT_EQ(w.doc->m_CurGyou[0], c.cursorAfter);
        EXPECT_EQ(g_MstBlockUndoReady, c.snapshot ? 1 : 0);
        // Rows after a deletion are renumbered with no gap: R3, now row 2, carries key 00010002.
        for (int k = 1; k <= w.doc->m_GyouCount; ++k)
            EXPECT_EQ(work(*w.doc, k).substr(0, 8), "0001000" + std::to_string(k));
        // Deleting the only row leaves one blank numbered row with the default 補給, not an empty
        // category.
        if (c.rows == 1)
            EXPECT_EQ(G::text(work(*w.doc, 1), G::Hokyuu), "  1.0");
    }

    // 元に戻す twice after 行削除: the rows, then the last cut cell (none here: nothing changes).
    Window w = open("u.MST", namedRows(1, 3));
    CMstView& g = *w.grid;
    // "K" is typed in row 2's 規格 before the delete, so it is part of the snapshot.
    click(g, G::Kikaku, 2);
    hb().sendText(g, "K");
    click(g, G::Hinmei, 1);
    command(g, 57635);   // 切り取り of R1
    click(g, G::Hinmei, 2);
    // Deletes row 2 (R2) after R1 was cut from row 1.
    command(g, 32787);
    EXPECT_EQ(names(*w.doc), (std::vector<std::string>{"", "R3"}));
    // The first undo brings back the rows from the snapshot, R1's cut included, since the cut came
    // before it.
    command(g, 57643);
    EXPECT_EQ(names(*w.doc), (std::vector<std::string>{"", "R2", "R3"}));
    EXPECT_EQ(text::toUtf8(G::text(work(*w.doc, 2), G::Kikaku)), "K");   // typed before the snapshot
    // The cell undo belongs to row 1's 品名 cell, so on row 2 it gives nothing back.
    command(g, 57643);   // on row 2: the cut came from row 1, so nothing comes back here
    EXPECT_EQ(names(*w.doc), (std::vector<std::string>{"", "R2", "R3"}));
    click(g, G::Hinmei, 1);
    // On row 1 the cell undo returns the cut R1.
    command(g, 57643);
    EXPECT_EQ(names(*w.doc), (std::vector<std::string>{"R1", "R2", "R3"}));
}

TEST_F(MstRowCommands, AnInsertAtTheCategoryLimitMovesNoRow) {
    Window w = open("m.MST", namedRows(1, 3));
    ASSERT_NE(w.grid, nullptr);
    // The category filled to 9999 rows in the store.
    for (int k = 4; k <= MstDoc::kBunGyouMax; ++k)
        w.doc->EditPoolGyou(k - 1) = mstLine(1, k, {{G::Hinmei, "R" + std::to_string(k)}});
    w.doc->SetPoolGyouCount(MstDoc::kBunGyouMax);
    w.doc->RebuildGyouIndex();
    w.doc->LoadKoumokuGyou();
    w.grid->LoadGyou();
    hb().expectMessageBox(ui::IDOK, "１分類の行数が最大値を超えました。");
    // The insert is refused with the message before any row moves; rows 1 and 9999 keep their
    // names.
    command(*w.grid, 32786);
    EXPECT_EQ(w.doc->m_GyouCount, MstDoc::kBunGyouMax);
    EXPECT_EQ(name(work(*w.doc, 1)), "R1");
    EXPECT_EQ(name(work(*w.doc, MstDoc::kBunGyouMax)), "R9999");
}

// ---------------------------------------------------------------------------------------------
// 行複写, 貼り付け

TEST_F(MstRowCommands, MovedRowsGoAtOnceArePastedAndOneUndoGoesBackBeforeTheCopy) {
    Window w = open("m.MST", namedRows(1, 6));
    ASSERT_NE(w.grid, nullptr);
    CMstView& g = *w.grid;
    // A move takes rows 2..4 out at once, before any paste, and leaves a snapshot.
    copyRows(w, 2, 4, true);
    EXPECT_EQ(names(*w.doc), (std::vector<std::string>{"R1", "R5", "R6"}));
    EXPECT_EQ(g_MstBlockUndoReady, 1);
    click(g, G::Hinmei, 1);
    // The paste puts the held rows before the cursor row, renumbers the whole category and keeps
    // the cursor on row 1.
    command(g, 57637);
    EXPECT_EQ(names(*w.doc), (std::vector<std::string>{"R2", "R3", "R4", "R1", "R5", "R6"}));
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(work(*w.doc, k).substr(0, 8), "0001000" + std::to_string(k));
    EXPECT_EQ(w.doc->m_CurGyou[0], 1);

    // A second 貼り付け is a one-cell paste: no row comes in.
    command(g, 57637);
    EXPECT_EQ(w.doc->m_GyouCount, 6);

    // One undo goes back to before the move, not just before the paste: the original order R1..R6.
    command(g, 57643);
    EXPECT_EQ(names(*w.doc), (std::vector<std::string>{"R1", "R2", "R3", "R4", "R5", "R6"}));
}

TEST_F(MstRowCommands, CopiedRowsPasteIntoAnotherMasterWhoseUndoRefusesOnce) {
    Window a = open("a.MST", namedRows(1, 3, "A"));
    ASSERT_NE(a.grid, nullptr);
    // Copy without move: a keeps its rows, and its snapshot is the one ready.
    copyRows(a, 1, 2, false);
    Window b = open("b.MST", namedRows(1, 2, "B"));
    ASSERT_NE(b.grid, nullptr);
    click(*b.grid, G::Hinmei, 2);
    // Pasted into b before its row 2, the held rows arrive as A1, A2.
    command(*b.grid, 57637);
    EXPECT_EQ(names(*b.doc), (std::vector<std::string>{"B1", "A1", "A2", "B2"}));
    // The snapshot is the first master's: the second one says so and the snapshot is spent.
    hb().expectMessageBox(ui::IDOK, "コピー・移動元のファイルにカーソルがない場合はもとに戻りません。。");
    command(*b.grid, 57643);
    EXPECT_EQ(g_MstBlockUndoReady, 0);
    EXPECT_EQ(b.doc->m_GyouCount, 4);
    // a's undo finds nothing left, so a stays as it is.
    command(*a.grid, 57643);   // nothing left to undo there either
    EXPECT_EQ(names(*a.doc), (std::vector<std::string>{"A1", "A2", "A3"}));
}

TEST_F(MstRowCommands, ACancelledF2LeavesPasteAOneCellPaste) {
    Window w = open("m.MST", namedRows(1, 3));
    ASSERT_NE(w.grid, nullptr);
    CMstView& g = *w.grid;
    click(g, G::Hinmei, 1);
    // A single-cell copy of R1 is taken before rows are collected.
    command(g, 57634);   // ｺﾋﾟｰ of "R1"
    // Rows collected earlier, then F2 cancelled at its question.
    copyRows(w, 2, 3, false);
    // Cancelling F2's question ends the range step and leaves the rows collected earlier unused
    // for 貼り付け.
    hb().expectMessageBox(ui::IDCANCEL, "行単位でデーターをコピーします。");
    hb().sendKeyDown(g, ui::VK_F2);
    EXPECT_EQ(g_BlockSelectState, 0);
    click(g, G::Kikaku, 3);
    // The paste falls back to the cell copy: "R1" lands in row 3's 規格 and no row is added.
    command(g, 57637);
    EXPECT_EQ(w.doc->m_GyouCount, 3);
    EXPECT_EQ(text::toUtf8(G::text(work(*w.doc, 3), G::Kikaku)), "R1");
}

TEST_F(MstRowCommands, AnEndRowBeforeTheStartCancelsTheRange) {
    Window w = open("m.MST", namedRows(1, 4));
    CMstView& g = *w.grid;
    hb().expectMessageBox(ui::IDOK, "行単位でデーターをコピーします。");
    command(g, 32794);
    // The start is row 3; the second click, on row 2, lies before it.
    click(g, G::Hinmei, 3);
    hb().expectMessageBox(ui::IDOK, "開始行が終了行より大きすぎます。再入力してください。");
    // Enter takes the range step as a click does.
    click(g, G::Hinmei, 2);
    EXPECT_EQ(g_BlockSelectState, 0);
    // After the refusal the range is dropped and the start row is redrawn in its normal fill.
    EXPECT_EQ(backAt(g, G::Kikaku, 3), ui::rgb(255, 255, 200));   // redrawn without the marks
    hb().expectMessageBox(ui::IDOK, "行単位でデーターをコピーします。");
    command(g, 32794);
    // Enter after the command sets the start just as the first click does (state 2).
    hb().sendKey(g, ui::VK_RETURN, '\r');
    EXPECT_EQ(g_BlockSelectState, 2);
    // The half-picked range is cleared so TearDown starts from nothing marked.
    ClearBlockSelect();
}

TEST_F(MstRowCommands, CsvLinesAndPricesPasteByTheirKind) {
    Window w = open("m.MST", namedRows(1, 3));
    ASSERT_NE(w.grid, nullptr);
    CMstView& g = *w.grid;
    // Five CSV lines with quantities (which a recalculation would blank) at row 2.
    std::vector<std::string> csv;
    // Keyed 9/9 to show that the paste re-keys rows into the current category and position.
    for (int k = 1; k <= 5; ++k)
        csv.push_back(mstLine(9, 9, {{G::Hinmei, "C" + std::to_string(k)}, {G::HiroidasiSuu1, "7"}}));
    click(g, G::Hinmei, 2);
    // The CSV rows fill the clipboard; the paste inserts them before the cursor row 2, numbered
    // 2..6.
    g.SetCsvRows(csv);
    command(g, 57637);
    EXPECT_EQ(names(*w.doc), (std::vector<std::string>{"R1", "C1", "C2", "C3", "C4", "C5", "R2", "R3"}));
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(work(*w.doc, k).substr(0, 8), "0001000" + std::to_string(k));
    // The quantities come through unchanged: this kind of paste does not recalculate the rows.
    for (int k = 2; k <= 6; ++k)
        EXPECT_EQ(text::trimBlanks(G::text(work(*w.doc, k), G::HiroidasiSuu1)), "7");
    EXPECT_EQ(w.doc->m_CurGyou[0], 2);

    // 単価ｺﾋﾟｰ of three rows on the last row: only that row takes a price; remarks go with
    // the prices only when asked.
    std::vector<std::string> prices;
    for (int k = 1; k <= 3; ++k)
        prices.push_back(mstLine(1, k, {{G::Tanka1, std::to_string(100 * k)}, {G::Zai1Tanka1, "5"},
                                        {G::Bikou2, "B" + std::to_string(k)}}));
    const std::vector<std::string> before = names(*w.doc);
    // The last argument chooses whether remarks go with the prices; false here.
    g_MstRowClipboard.Fill(RowClipKind::TankaCopy, prices, nullptr, false);
    // The clipboard must be armed for the paste to use the rows.
    g_MstRowClipboard.Armed = true;
    // On the last row only that row takes a price (clip row 1's 100 and 材1単価 5), since no row
    // follows; no rows are added.
    click(g, G::Hinmei, 8);
    command(g, 57637);
    EXPECT_EQ(w.doc->m_GyouCount, 8);
    EXPECT_EQ(names(*w.doc), before);
    EXPECT_EQ(text::trimBlanks(G::text(work(*w.doc, 8), G::Tanka1)), "100");
    EXPECT_EQ(text::trimBlanks(G::text(work(*w.doc, 8), G::Zai1Tanka1)), "5");
    EXPECT_TRUE(G::isBlank(work(*w.doc, 8), G::Bikou2));
    EXPECT_TRUE(G::isBlank(work(*w.doc, 7), G::Tanka1));
    // Now with remarks. Pasting at row 7 fills rows 7 and 8 from clip rows 1 and 2, which is why
    // row 8's 備考２ reads B2.
    g_MstRowClipboard.Fill(RowClipKind::TankaCopy, prices, nullptr, true);
    g_MstRowClipboard.Armed = true;
    click(g, G::Hinmei, 7);
    command(g, 57637);
    EXPECT_EQ(text::trimBlanks(G::text(work(*w.doc, 7), G::Tanka1)), "100");
    EXPECT_EQ(text::toUtf8(std::string(text::trimBlanks(G::text(work(*w.doc, 8), G::Bikou2)))), "B2");
}

TEST_F(MstRowCommands, SettingsCommandsWithoutAnEstimateChangeNothing) {
    Window w = open("m.MST", namedRows(1, 2));
    ASSERT_NE(w.grid, nullptr);
    // The serialized master before the commands, so any change to the file content shows.
    const std::string before = w.doc->SerializeMstFile();
    // 桁の丸め, 演算分類設定, 複合単価か労務費計上, 複合単価丸め設定: the dialogs show; with no
    // estimate their OK ends as Cancel and the master is left as it was. 32797 does nothing.
    for (int id : {32803, 32802, 32805, 32804, 32797}) {
        SCOPED_TRACE(id);
        // Each settings command except 32797 shows a dialog; OK is queued for it.
        if (id != 32797)
            hb().expectDialog([](DialogDriver& dd) { dd.click(ui::IDOK); });
        command(*w.grid, id);
        // The queued OK was used, so the dialog did show.
        EXPECT_EQ(hb().pendingAnswers(), 0u);
        EXPECT_EQ(w.doc->SerializeMstFile(), before);
        EXPECT_FALSE(w.doc->IsModified());
    }
}

// ---------------------------------------------------------------------------------------------
// 分類挿入, 分類削除, 分類移動, 新分類追加

std::vector<std::string> threeBuns() {
    // Category 1 holds A1, A2; category 2 B1, B2; category 3 C1.
    std::vector<std::string> rows = namedRows(1, 2, "A");
    for (const auto& r : namedRows(2, 2, "B"))
        rows.push_back(r);
    for (const auto& r : namedRows(3, 1, "C"))
        rows.push_back(r);
    return rows;
}

TEST_F(MstRowCommands, InsertAndDeleteACategoryRenumberTheOthers) {
    Window w = open("m.MST", threeBuns());
    ASSERT_NE(w.grid, nullptr);
    CMstView& g = *w.grid;
    // Selects the tree's second category and Enter loads it, as the tree does for a user.
    w.tree->selectItem(w.tree->nextSiblingItem(w.tree->childItem(w.tree->rootItem())));
    hb().sendKeyDown(*w.tree, ui::VK_RETURN);
    ASSERT_EQ(w.doc->m_CurKoumoku[0], 2);
    hb().expectMessageBox(ui::IDOK, kAskInsert);
    // F5 inserts a new empty category at 2 after the question. The old 2 and 3 move up to 3 and 4,
    // and the current category is the new one with a single blank line.
    hb().sendKeyDown(g, ui::VK_F5);
    EXPECT_EQ(w.doc->m_KoumokuCount, 4);
    EXPECT_EQ(w.doc->m_CurKoumoku[0], 2);
    EXPECT_EQ(names(*w.doc), std::vector<std::string>{""});
    EXPECT_EQ(namesOf(*w.doc, 3), (std::vector<std::string>{"B1", "B2"}));
    EXPECT_EQ(namesOf(*w.doc, 4), std::vector<std::string>{"C1"});
    EXPECT_TRUE(w.doc->IsModified());

    hb().expectMessageBox(ui::IDOK, kAskDelete);
    // Deletes the current, new empty category; category 2 is again B1, B2 and is shown.
    command(g, 32789);   // (F6 itself is the frame's next-pane key)
    EXPECT_EQ(w.doc->m_KoumokuCount, 3);
    EXPECT_EQ(names(*w.doc), (std::vector<std::string>{"B1", "B2"}));
    EXPECT_EQ(namesOf(*w.doc, 3), std::vector<std::string>{"C1"});

    // Cancel changes nothing.
    hb().expectMessageBox(ui::IDCANCEL, kAskDelete);
    command(g, 32789);
    EXPECT_EQ(w.doc->m_KoumokuCount, 3);

    // The last category, then the only one.
    struct Case {
        int bun;
        int countAfter, curAfter;
        std::vector<std::string> namesAfter;
    };
    // Deleting the last of three leaves 2 current; deleting 1 of two leaves B as category 1;
    // deleting the only category leaves it with one blank line and the count at 1.
    const Case cases[] = {{3, 2, 2, {"B1", "B2"}}, {1, 1, 1, {"B1", "B2"}}, {1, 1, 1, {""}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bun);
        // The loaded category is stored before switching.
        store(w);
        w.doc->m_CurKoumoku[0] = c.bun;
        w.doc->LoadKoumokuGyou();
        g.LoadGyou();
        hb().expectMessageBox(ui::IDOK, kAskDelete);
        command(g, 32789);
        EXPECT_EQ(w.doc->m_KoumokuCount, c.countAfter);
        EXPECT_EQ(w.doc->m_CurKoumoku[0], c.curAfter);
        EXPECT_EQ(names(*w.doc), c.namesAfter);
    }
}

// 分類移動's tree names the master's own file at its root as the tree pane does, a path of
// Japanese characters included (in CP932, as every label of the tree).
TEST_F(MstRowCommands, MoveDialogRootNamesAJapanesePathAsThePaneDoes) {
    // The file name holds Japanese characters, so the root label is the path's CP932 bytes.
    Window w = open("設備ﾏｽﾀｰ.MST", namedRows(1, 2));
    ASSERT_NE(w.grid, nullptr);
    const std::string expected = *files::toCp932(data / "設備ﾏｽﾀｰ.MST");
    EXPECT_EQ(w.tree->itemText(w.tree->rootItem()), expected);
    std::string shown;
    hb().expectDialog(
        [&](DialogDriver& dd) {
            ui::TreeView* t = dd.dialog().tree(CBunMoveDialog::kTree);
            ASSERT_NE(t, nullptr);
            shown = t->itemText(t->rootItem());
            dd.click(ui::IDCANCEL);
        },
        CBunMoveDialog::kDialogId);
    // F1 opens 分類移動; the dialog's tree root must read the same bytes as the pane's.
    hb().sendKeyDown(*w.grid, ui::VK_F1);
    EXPECT_EQ(shown, expected);
}

TEST_F(MstRowCommands, MoveGoesToAChosenCategoryAddsOneAndRefusesATooLargeNumber) {
    Window w = open("m.MST", threeBuns());
    ASSERT_NE(w.grid, nullptr);
    CMstView& g = *w.grid;

    // The dialog lists the titles flat under the root; a selection takes the number.
    hb().expectDialog(
        [](DialogDriver& dd) {
            ui::TreeView* t = dd.dialog().tree(CBunMoveDialog::kTree);
            ASSERT_NE(t, nullptr);
            const ui::TreeItem root = t->rootItem();
            ui::TreeItem third = t->childItem(root);
            third = t->nextSiblingItem(t->nextSiblingItem(third));
            ASSERT_TRUE(third);
            EXPECT_FALSE(t->nextSiblingItem(third));
            EXPECT_FALSE(t->childItem(third));
            t->selectItem(third);
            EXPECT_EQ(dd.text(CBunMoveDialog::kBunNo), "3");
            // Enter in the dialog confirms the move.
            dd.key(ui::VK_RETURN);
        },
        CBunMoveDialog::kDialogId);
    hb().sendKeyDown(g, ui::VK_F1);
    EXPECT_EQ(w.doc->m_CurKoumoku[0], 3);
    EXPECT_EQ(names(*w.doc), std::vector<std::string>{"C1"});
    EXPECT_EQ(w.doc->m_CurGyou[0], 1);
    // The move loads category 3 with the cursor on row 1 in the first field.
    EXPECT_EQ(g.m_CurField[0], CMstView::m_FirstField);

    // 新分類: the number after the last, the question, a new category with its line 1.
    hb().expectDialog([](DialogDriver& dd) { dd.click(CBunMoveDialog::kNewBun); }, CBunMoveDialog::kDialogId);
    hb().expectMessageBox(ui::IDOK, kAskNewBun);
    command(g, 32793);
    EXPECT_EQ(w.doc->m_KoumokuCount, 4);
    EXPECT_EQ(w.doc->m_CurKoumoku[0], 4);
    EXPECT_EQ(work(*w.doc, 1).substr(0, 8), "00040001");

    // count + 2: the message; the category stays, and an edit made there survives a tree choice.
    hb().expectDialog([](DialogDriver& dd) { dd.type(CBunMoveDialog::kBunNo, "6").click(ui::IDOK); },
                      CBunMoveDialog::kDialogId);
    hb().expectMessageBox(ui::IDOK, "入力された数値が大きすぎます。再入力してください。");
    command(g, 32793);
    EXPECT_EQ(w.doc->m_CurKoumoku[0], 4);
    EXPECT_EQ(w.doc->m_KoumokuCount, 4);
    // "X" typed into the new category's row 1 survives the tree's switch to category 1, as the
    // store then shows.
    click(g, G::Hinmei, 1);
    hb().sendText(g, "X");
    w.tree->selectItem(w.tree->childItem(w.tree->rootItem()));
    hb().sendKeyDown(*w.tree, ui::VK_RETURN);
    EXPECT_EQ(w.doc->m_CurKoumoku[0], 1);
    EXPECT_EQ(namesOf(*w.doc, 4), std::vector<std::string>{"X"});

    // Cancel: back where it was.
    hb().expectDialog([](DialogDriver& dd) { dd.click(ui::IDCANCEL); }, CBunMoveDialog::kDialogId);
    command(g, 32793);
    EXPECT_EQ(w.doc->m_CurKoumoku[0], 1);
    EXPECT_EQ(names(*w.doc), (std::vector<std::string>{"A1", "A2"}));
}

TEST_F(MstRowCommands, NewCategoryAfterFiveIsKeyedAndShownInTheTree) {
    // Five categories, each with one line named T<n>.
    std::vector<std::string> rows;
    for (int b = 1; b <= 5; ++b)
        rows.push_back(mstLine(b, 1, {{G::Hinmei, "T" + std::to_string(b)}}));
    Window w = open("m.MST", rows);
    ASSERT_NE(w.grid, nullptr);
    hb().expectMessageBox(ui::IDOK, kAskNewBun);
    // Adds category 6 after the question, with its one line keyed 00060001 and a sixth tree item.
    command(*w.grid, 32870);
    EXPECT_EQ(w.doc->m_KoumokuCount, 6);
    EXPECT_EQ(w.doc->m_CurKoumoku[0], 6);
    EXPECT_EQ(w.doc->m_GyouCount, 1);
    EXPECT_EQ(work(*w.doc, 1).substr(0, 8), "00060001");
    int items = 0;
    for (ui::TreeItem c = w.tree->childItem(w.tree->rootItem()); c; c = w.tree->nextSiblingItem(c))
        ++items;
    EXPECT_EQ(items, 6);

    // 分類名登録 from the tree after line 1 of category 3 was renamed.
    store(w);
    w.doc->m_CurKoumoku[0] = 3;
    w.doc->LoadKoumokuGyou();
    w.grid->LoadGyou();
    click(*w.grid, G::Hinmei, 1);
    // "N" goes in before the text, giving "NT3".
    hb().sendText(*w.grid, "N");
    EXPECT_TRUE(w.tree->onCommand(32873));
    ui::TreeItem third = w.tree->nextSiblingItem(w.tree->nextSiblingItem(w.tree->childItem(w.tree->rootItem())));
    EXPECT_NE(w.tree->itemText(third).find("NT3"), std::string::npos) << w.tree->itemText(third);
}

TEST_F(MstRowCommands, AtTheCategoryLimitNoCategoryIsAdded) {
    // kBunMax categories of one line each; a small window of four rows keeps drawing short.
    std::vector<std::string> rows;
    for (int b = 1; b <= MstDoc::kBunMax; ++b)
        rows.push_back(mstLine(b, 1));
    Window w = open("m.MST", rows, 4);
    ASSERT_NE(w.grid, nullptr);
    CMstView& g = *w.grid;
    // New category, insert and move's 新分類 each ask first and then are refused with kPoolFull.
    hb().expectMessageBox(ui::IDOK, kAskNewBun);
    hb().expectMessageBox(ui::IDOK, kPoolFull);
    command(g, 32870);
    hb().expectMessageBox(ui::IDOK, kAskInsert);
    hb().expectMessageBox(ui::IDOK, kPoolFull);
    command(g, 32788);
    hb().expectDialog([](DialogDriver& dd) { dd.click(CBunMoveDialog::kNewBun); }, CBunMoveDialog::kDialogId);
    hb().expectMessageBox(ui::IDOK, kAskNewBun);
    hb().expectMessageBox(ui::IDOK, kPoolFull);
    command(g, 32793);
    // Nothing was added on any route: counts unchanged, category 1 current and the master
    // unmodified.
    EXPECT_EQ(w.doc->m_KoumokuCount, MstDoc::kBunMax);
    EXPECT_EQ(w.doc->PoolGyouCount(), MstDoc::kBunMax);
    EXPECT_EQ(w.doc->m_CurKoumoku[0], 1);
    EXPECT_FALSE(w.doc->IsModified());
}

// ---------------------------------------------------------------------------------------------
// 備考２削除, 備考２一括削除, 画面フォントサイズ指定

TEST_F(MstRowCommands, RemarkClearingTouchesOnlyTheEightRemarks) {
    // Besides the remarks, each row holds fields that must come through untouched: 品名, 備考1 and
    // 単価1.
    const std::vector<std::pair<int, std::string>> fields = {
        {G::Hinmei, "P"}, {G::Bikou1, "H"}, {G::Bikou2, "R2"}, {G::Zai1Bikou, "Z1"}, {G::Zai7Bikou, "Z7"},
        {G::Tanka1, "10"}};
    const std::vector<std::string> rows = {mstLine(1, 1, fields), mstLine(1, 2, fields), mstLine(2, 1, fields)};
    Window w = open("m.MST", rows);
    ASSERT_NE(w.grid, nullptr);
    CMstView& g = *w.grid;
    // The expected result blanks 備考２ and the seven 材 remarks, eight fields in all, and leaves
    // every other byte of the row.
    auto cleared = [](const std::string& row) {
        std::string r = row;
        for (int f : {G::Bikou2, G::Zai1Bikou, G::Zai2Bikou, G::Zai3Bikou, G::Zai4Bikou, G::Zai5Bikou,
                      G::Zai6Bikou, G::Zai7Bikou})
            G::blank(r, f);
        return r;
    };

    // Cancel: nothing cleared, the row typed just before kept, the grid redrawn.
    click(g, G::Kikaku, 2);
    hb().sendText(g, "E");
    const std::string edited = work(*w.doc, 2);
    hb().expectMessageBox(ui::IDCANCEL, "各分類の備考２と詳細の備考を消去します。");
    command(g, 32850);
    EXPECT_EQ(work(*w.doc, 2), edited);
    EXPECT_EQ(w.doc->m_CurGyou[0], 2);
    EXPECT_EQ(g.m_CurField[0], G::Kikaku);

    const std::string row1 = work(*w.doc, 1);
    hb().expectMessageBox(ui::IDOK, "各分類の備考２と詳細の備考を消去します。");
    // OK clears the current category's rows only, the just-edited row included.
    command(g, 32850);
    EXPECT_EQ(work(*w.doc, 1), cleared(row1));
    EXPECT_EQ(work(*w.doc, 2), cleared(edited));
    // Category 2 keeps its one line, byte for byte as written.
    EXPECT_EQ(namesOf(*w.doc, 2).size(), 1u);
    std::string other;
    for (int j = 0; j < w.doc->PoolGyouCount(); ++j)
        if (w.doc->KoumokuOfSlot(j) == 2)
            other = w.doc->PoolGyou(j);
    G::padLength(other);
    EXPECT_EQ(other, rows[2]);

    // Every category: Cancel does nothing, OK clears category 2 as well.
    hb().expectMessageBox(ui::IDCANCEL, "全分類の備考２と詳細の備考を消去します。");
    // The every-category form: Cancel first changes nothing, then OK clears category 2's remarks
    // too.
    command(g, 32875);
    hb().expectMessageBox(ui::IDOK, "全分類の備考２と詳細の備考を消去します。");
    command(g, 32875);
    for (int j = 0; j < w.doc->PoolGyouCount(); ++j)
        if (w.doc->KoumokuOfSlot(j) == 2) {
            std::string r = w.doc->PoolGyou(j);
            G::padLength(r);
            EXPECT_EQ(r, cleared(rows[2]));
        }
}

TEST_F(MstRowCommands, FontSizeIsStoredUnderTheMastersKey) {
    Window w = open("m.MST", threeBuns());
    ASSERT_NE(w.grid, nullptr);
    CMstView& g = *w.grid;
    // stored is the value read back from the profile and from both panes after the answer.
    struct Case {
        int answer;
        std::optional<int> height;   // the font dialog's answer when Yes
        int stored;
    };
    // No stores 14. Yes with a font of height -32 stores 24. A cancelled font dialog or a Cancel
    // to the question keeps the 24 already there.
    const Case cases[] = {
        {ui::IDNO, std::nullopt, 14},
        {ui::IDYES, -32, 24},
        {ui::IDYES, std::nullopt, 24},   // the font dialog cancelled
        {ui::IDCANCEL, std::nullopt, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answer << " " << c.height.value_or(0));
        // The question comes first; Yes leads on to the font dialog.
        hb().expectMessageBox(c.answer, "ＭＳゴシックのフォントサイズを選択してください");
        if (c.answer == ui::IDYES) {
            std::optional<ui::Font> chosen;
            if (c.height) {
                chosen = ui::Font{};
                chosen->height = *c.height;
            }
            hb().expectFont(chosen);
            if (c.height)
                hb().expectMessageBox(ui::IDOK, "このウィンドを終了後、画面表示が変更されます。");
        }
        command(g, 32868);
        // Stored under the master's own profile key and taken by the grid and the tree alike.
        EXPECT_EQ(profile().getInt("MFont_Size_Section", "MFont_Size", 0), c.stored);
        EXPECT_EQ(g.m_FontSize, c.stored);
        EXPECT_EQ(w.tree->m_FontSize, c.stored);   // the tree refilled with the new size
    }
}

} // namespace
} // namespace kiv::test
