// 行挿入, 行削除, 行複写 and the edit commands (ｺﾋﾟｰ, 切り取り, 貼り付け, 元に戻す) driven through the
// view's command handlers, the range clicks and the copy dialog.
#include "KivViewFixture.h"

#include "estimate/BlockUndo.h"
#include "estimate/RecalcSeams.h"
#include "grid/BlockSelect.h"
#include "grid/CopyDialog.h"
#include "grid/RowClipboard.h"
#include "platform/headless/DialogDriver.h"
#include "platform/ui/Keys.h"

using namespace kivtest;
using kiv::ui::headless::DialogDriver;

namespace {

// Message expected when 行挿入 or 貼り付け would take an item past CKivView::m_MaxGyou rows; the command
// then leaves the row count at the limit.
const char* const kMsgKoumokuFull = "１項目の行数が最大値を超えました。これ以上は入力できません。";
// Message expected when 元に戻す is chosen in an estimate other than the one whose row command made
// the block snapshot; the snapshot is dropped and neither estimate changes.
const char* const kMsgUndoElsewhere = "コピー・移動元のファイルにカーソルがない場合はもとに戻りません。。";
// Message expected when the estimate of the snapshot was changed after the row command; the
// snapshot is dropped and the later changes are kept.
const char* const kMsgUndoAfterChanges =
    "行の操作の後にデータが変更されたので、元に戻しません。元に戻すと、その後の入力や変更が失われるためです。";

// A row of item `koumoku` keyed `gyou` named `name`.
std::string itemRow(int koumoku, int gyou, const std::string& name) {
    // makeRow writes a key for item 1, so writeKey rewrites the first eight characters; itemRow(2,
    // 1, "S1") gets the key "00020001".
    std::string row = makeRow(gyou, {{GyouRecord::Hinmei, name}});
    GyouRecord::writeKey(row, koumoku, gyou);
    return row;
}

// Each view and document here shares the block-undo flags, the block selection and the row
// clipboard, which are globals, so the fixture clears them around every test and counts row
// recalculations through the seam.
class KivViewRows : public KivViewFixture {
protected:
    void SetUp() override {
        KivViewFixture::SetUp();
        // Cleared before anything runs so a snapshot, a move or an owner left by the previous test
        // cannot make 元に戻す restore or refuse here.
        g_BlockUndoReady = 0;
        g_BlockMove = 0;
        g_BlockUndoOwner = {};
        // An empty, unarmed clipboard means 貼り付け falls back to the cell buffer unless a test fills
        // it.
        g_RowClipboard.Fill(RowClipKind::None, {});
        // The seam replaces the per-row recalculation with a counter, so a test can check how many
        // rows a command recalculated: 3 for rows 2-4 moved by InsertGyou, 0 for CSV rows.
        recalcSeams().recalcGyou = [this](CKivView&) { ++recalcGyou; };
    }
    void TearDown() override {
        // Emptied first because the lambda captures this and must not be called after the fixture
        // is gone.
        recalcSeams().recalcGyou = {};
        ClearBlockSelect();
        // The second view got the raw document pointer through SetDocument, so it is destroyed
        // before its document.
        view2.reset();
        doc2.reset();
        KivViewFixture::TearDown();
        // Emptied again after the base teardown so rows filled during the test are not armed for
        // the next one.
        g_RowClipboard.Fill(RowClipKind::None, {});
    }

    // onCommand returns whether the handler took the id; every command sent here must be handled,
    // and the first view is the default target.
    void command(int id, CKivView* v = nullptr) { EXPECT_TRUE((v ? v : view.get())->onCommand(id)); }

    // A second estimate with its own view; item 1 current.
    void openSecond(const std::vector<std::string>& rows) {
        // The rows go into the pool by index, the count is set, and the index is rebuilt from
        // their keys before item 1 is loaded into the work rows; loading first would find no rows
        // of the item.
        doc2 = std::make_unique<CKivDoc>();
        doc2->ClearGyou();
        for (std::size_t i = 0; i < rows.size(); ++i)
            doc2->SetPoolGyou(i, rows[i]);
        doc2->SetPoolGyouCount(static_cast<int>(rows.size()));
        doc2->RebuildGyouIndex();
        doc2->m_CurKoumoku[0] = 1;
        doc2->LoadKoumokuGyou();
        view2 = std::make_unique<CKivView>();
        view2->SetDocument(doc2.get());
        // Fourteen lines tall, as the view needs a client area before rows can be shown and
        // edited.
        ASSERT_TRUE(view2->create(nullptr, kiv::ui::Rect::fromSize(0, 0, kClientWidth, 14 * kLineHeight)));
    }

    // Work row `gyou` of the current item of `d`.
    static std::string work(const CKivDoc& d, int gyou) {
        // Work rows are 1-based; padLength brings the row to full record length so it compares
        // equal to a row from makeRow.
        std::string row = d.WorkGyouAt(gyou);
        GyouRecord::padLength(row);
        return row;
    }
    std::string work(int gyou) const { return work(*doc, gyou); }
    static std::string name(const std::string& row) { return kiv::text::toUtf8(GyouRecord::text(row, GyouRecord::Hinmei)); }
    // The names of the current item's rows, in order.
    static std::vector<std::string> names(const CKivDoc& d) {
        std::vector<std::string> out;
        // Runs up to m_GyouCount, so only the current item's rows are listed, in work-row order.
        for (int k = 1; k <= d.m_GyouCount; ++k)
            out.push_back(name(work(d, k)));
        return out;
    }
    std::vector<std::string> names() const { return names(*doc); }
    // The first eight characters are the 4-digit item and the 4-digit row number, e.g. "00010003"
    // for row 3 of item 1.
    static std::string key(const std::string& row) { return row.substr(0, 8); }
    // Makes item `k` of `d` current through its view, as the tree pane does.
    static void showItem(CKivView& v, CKivDoc& d, int k) {
        // The edit buffer and the work rows are stored before the item changes, so edits made in
        // the old item are written back before another item's rows are loaded.
        v.StoreGyou();
        v.StoreKoumoku();
        d.m_CurKoumoku[0] = k;
        d.LoadKoumokuGyou();
        // Cursor on the first row, at the top of the screen, as a freshly shown item.
        d.m_CurGyou[0] = 1;
        d.m_ScreenGyou[0] = 1;
        d.m_TopGyou[0] = 0;
        v.LoadGyou();
        v.CalcFieldPos();
    }
    const std::vector<std::string>& messages() const { return KivRecordedMessages(); }

    // 行複写 of rows `from`..`to` of the current item, answering the range question, the dialog
    // (move or copy) and the paste prompt with OK.
    void copyRows(int from, int to, bool move, bool pasteOk = true) {
        // Answers the range question that 行複写 asks first; after it the view is picking rows, block
        // select state 1.
        QueueKivAnswer(true);
        command(ID_GYOU_COPY);
        ASSERT_EQ(g_BlockSelectState, 1);
        // The dialog handler is registered before the Enter that opens it; it checks that the
        // picked rows reached the dialog and clicks the move button only for a move.
        backend.expectDialog(
            [&](DialogDriver& dd) {
                EXPECT_EQ(dd.text(CCopyDialog::kStartGyou), std::to_string(from));
                EXPECT_EQ(dd.text(CCopyDialog::kEndGyou), std::to_string(to));
                if (move)
                    dd.click(CCopyDialog::kMove);
                dd.click(kiv::ui::IDOK);
            },
            CCopyDialog::kDialogId);
        // Queued for the paste prompt that follows the dialog; false declines it.
        QueueKivAnswer(pasteOk);
        placeCursor(from, from, GyouRecord::Hinmei);
        // The first Enter marks the start row, the second the end row and opens the dialog;
        // afterwards the pick is over, state 0.
        enter();
        placeCursor(to, to, GyouRecord::Hinmei);
        enter();
        EXPECT_EQ(g_BlockSelectState, 0);
    }

    std::unique_ptr<CKivDoc> doc2;
    std::unique_ptr<CKivView> view2;
    // Incremented by the recalculation seam; tests reset it before the command they measure.
    int recalcGyou = 0;
};

// ---------------------------------------------------------------------------------------------
// 行挿入, 行削除 and the block undo

TEST_F(KivViewRows, InsertOpensAnEmptyNumberedRowAndUndoBringsBackTypedRows) {
    open(namedRows(5));
    placeCursor(2, 2, GyouRecord::Hinmei);
    // The typed X lands in the edit buffer of row 2 and is stored when the cursor moves, so the
    // snapshot holds "XR2".
    backend.sendChar(*view, 'X');
    placeCursor(3, 3, GyouRecord::Hinmei);
    command(ID_GYOU_INSERT);
    EXPECT_EQ(doc->m_GyouCount, 6);
    EXPECT_EQ(names(), (std::vector<std::string>{"R1", "XR2", "", "R3", "R4", "R5"}));
    // The new row is empty but keyed as row 3, and rows 4-6 are renumbered below it.
    EXPECT_EQ(work(3), makeRow(3));
    for (int k = 4; k <= 6; ++k)
        EXPECT_EQ(work(k).substr(0, 8), "0001000" + std::to_string(k));
    EXPECT_EQ(cursorRow(), 3);
    // 行挿入 leaves a block snapshot, which the next 元に戻す uses and clears.
    EXPECT_EQ(g_BlockUndoReady, 1);

    command(ID_EDIT_UNDO);
    EXPECT_EQ(names(), (std::vector<std::string>{"R1", "XR2", "R3", "R4", "R5"}));
    EXPECT_EQ(g_BlockUndoReady, 0);
    EXPECT_EQ(cursorRow(), 3);
    EXPECT_TRUE(messages().empty());
}

TEST_F(KivViewRows, DeleteRemovesTheCursorRowAndKeepsTheCursorInTheItem) {
    struct Case {
        int rows, cursor;
        std::vector<std::string> names;
        int cursorAfter;
        bool snapshot;
    };
    // Each case gives the row count, the cursor row, the names after 行削除, the cursor row
    // afterwards and whether a snapshot was taken; with one row an empty keyed row 1 is left.
    const Case cases[] = {
        {1, 1, {""}, 1, true},                          // one row: an empty numbered row stays
        {5, 5, {"R1", "R2", "R3", "R4"}, 4, true},      // the last row
        {5, 4, {"R1", "R2", "R3", "R5"}, 3, true},      // the last but one
        {5, 2, {"R1", "R3", "R4", "R5"}, 2, true},      // an earlier row: the next moves up
        {5, 6, {"R1", "R2", "R3", "R4", "R5"}, 6, false},   // the row after the last: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, cursor " << c.cursor);
        // Cleared per case so a snapshot left by the previous case's command cannot pass for one
        // made by this case.
        g_BlockUndoReady = 0;
        open(namedRows(c.rows));
        placeCursor(c.cursor, c.cursor, GyouRecord::Hinmei);
        command(ID_GYOU_DELETE);
        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(cursorRow(), c.cursorAfter);
        EXPECT_EQ(g_BlockUndoReady, c.snapshot ? 1 : 0);
        for (int k = 1; k <= doc->m_GyouCount; ++k)
            EXPECT_EQ(key(work(k)), key(makeRow(k)));
        if (c.rows == 1)
            EXPECT_EQ(work(1), makeRow(1));
        // The pool agrees with the work rows: the freed row has no key any more.
        doc->RebuildGyouIndex();
        doc->LoadKoumokuGyou();
        EXPECT_EQ(names(), c.names);
        // 元に戻す brings the deleted row back where it was.
        if (c.snapshot) {
            command(ID_EDIT_UNDO);
            std::vector<std::string> before;
            for (int k = 1; k <= c.rows; ++k)
                before.push_back("R" + std::to_string(k));
            EXPECT_EQ(names(), before);
            EXPECT_TRUE(messages().empty());
        }
        // Released so the next case's open creates a fresh view over the new document.
        view.reset();
    }
}

TEST_F(KivViewRows, InsertAtTheRowLimitChangesNothing) {
    // m_MaxGyou rows named R1 to R9999; one more is refused before anything moves.
    open(namedRows(CKivView::m_MaxGyou));
    placeCursor(1, 1, GyouRecord::Hinmei);
    command(ID_GYOU_INSERT);
    EXPECT_EQ(messages(), std::vector<std::string>{kMsgKoumokuFull});
    EXPECT_EQ(doc->m_GyouCount, CKivView::m_MaxGyou);
    EXPECT_EQ(name(work(1)), "R1");
    EXPECT_EQ(name(work(CKivView::m_MaxGyou)), "R9999");
}

TEST_F(KivViewRows, MasterInsertRecalculatesEveryRowItMoves) {
    open(namedRows(4));
    placeCursor(2, 2, GyouRecord::Hinmei);
    // InsertGyou called directly; each row it moves down is recalculated once, 3 for rows 2-4 of
    // 4.
    ASSERT_TRUE(view->InsertGyou());
    EXPECT_EQ(recalcGyou, 3);   // rows 2-4 moved to 3-5
    EXPECT_EQ(names(), (std::vector<std::string>{"R1", "", "R2", "R3", "R4"}));
}

TEST_F(KivViewRows, AnItemAddedAfterARowCommandIsKeptByTheUndo) {
    open(namedRows(3));
    placeCursor(2, 2, GyouRecord::Hinmei);
    command(ID_GYOU_INSERT);
    // Answers the question 新項目 asks; the new item becomes item 2 and current.
    QueueKivAnswer(true);
    command(ID_NEW_KOUMOKU);
    ASSERT_EQ(doc->m_KoumokuCount, 2);
    ASSERT_EQ(doc->m_CurKoumoku[0], 2);
    // The new item changed the estimate after the row command: 元に戻す says why it restores
    // nothing, and the snapshot is gone, keeping both the item and the inserted row.
    placeCursor(1, 1, GyouRecord::Hinmei);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(g_BlockUndoReady, 0);
    EXPECT_EQ(messages(), std::vector<std::string>{kMsgUndoAfterChanges});
    EXPECT_EQ(doc->m_KoumokuCount, 2);
    EXPECT_EQ(doc->m_CurKoumoku[0], 2);
    // Item 1 holds both the inserted empty row and R1-R3, so the refused undo took nothing back.
    showItem(*view, *doc, 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"R1", "", "R2", "R3"}));
}

TEST_F(KivViewRows, TheBlockUndoServesOnlyWhileNothingButItsCommandChangedTheEstimate) {
    const std::vector<std::string> before = {"R1", "R2", "R3", "R4", "R5"};
    const std::vector<std::string> inserted = {"R1", "", "R2", "R3", "R4", "R5"};
    // Each case runs an action between 行挿入 on row 2 and 元に戻す on row 4, with the names expected
    // afterwards and whether the undo is refused with its message.
    struct Case {
        const char* what;
        std::function<void()> between;   // after 行挿入 on row 2, before 元に戻す
        std::vector<std::string> names;               // after 元に戻す, on row 4 (R3's after 行挿入)
        bool refused = false;   // 元に戻す restores nothing and says why
    };
    // A save, an Enter that types nothing, and typing in the second estimate leave the snapshot
    // usable; a committed quantity or a row from the master refuse it; a cut makes 元に戻す restore
    // the cell instead, so the inserted row stays with no message.
    const Case cases[] = {
        {"nothing", [] {}, before},
        {"a save",
         [this] { EXPECT_TRUE(doc->OnSaveDocument((exeDir / "a.KIV").string())); },
         before},
        {"Enter on a number cell without typing",
         [this] {
             placeCursor(5, 5, GyouRecord::HiroidasiSuu1);
             enter();
         },
         before},
        {"a row typed in another estimate",
         [this] {
             doc2->m_CurGyou[0] = 1;
             view2->m_CurField[0] = GyouRecord::Hinmei;
             view2->LoadGyou();
             view2->CalcFieldPos();
             backend.sendChar(*view2, 'Z');
             EXPECT_EQ(names(*doc2), std::vector<std::string>{"ZB1"});
         },
         before},
        {"a quantity committed in another row",
         [this] {
             placeCursor(5, 5, GyouRecord::HiroidasiSuu1);
             backend.sendChar(*view, '7');
             enter();
         },
         inserted, true},
        {"a quantity committed, then a save",
         [this] {
             placeCursor(5, 5, GyouRecord::HiroidasiSuu1);
             backend.sendChar(*view, '7');
             enter();
             EXPECT_TRUE(doc->OnSaveDocument((exeDir / "a.KIV").string()));
         },
         inserted, true},
        {"a cell cut: 元に戻す puts its text back instead",
         [this] {
             placeCursor(4, 4, GyouRecord::Hinmei);
             command(ID_EDIT_CUT);
             EXPECT_EQ(name(work(4)), "");
         },
         inserted},
        {"a row transferred from the master",
         [this] {
             placeCursor(1, 1, GyouRecord::Hinmei);
             // SetTensouGyou gives a row keyed for item 3 row 7, and ReceiveMasterGyou places it
             // above the cursor in the current item, so it ends up as row 1 named T.
             doc->SetTensouGyou(itemRow(3, 7, "T"));
             EXPECT_TRUE(doc->ReceiveMasterGyou());
         },
         {"T", "R1", "", "R2", "R3", "R4", "R5"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Prompts and recorded messages cleared so each case's messages stand alone.
        ClearKivPrompts();
        g_BlockUndoReady = 0;
        open(namedRows(5));
        // A second estimate is open in every case, so only the case that types in it shows that
        // its edits do not count against the first estimate's snapshot.
        openSecond({itemRow(1, 1, "B1")});
        placeCursor(2, 2, GyouRecord::Hinmei);
        command(ID_GYOU_INSERT);
        ASSERT_EQ(names(), inserted);
        c.between();
        placeCursor(4, 4, GyouRecord::Hinmei);
        command(ID_EDIT_UNDO);
        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(g_BlockUndoReady, 0);
        EXPECT_EQ(messages(), c.refused ? std::vector<std::string>{kMsgUndoAfterChanges} : std::vector<std::string>{});
        // In the refused quantity cases the committed 7 is still there, so the refusal kept the
        // later edit.
        if (c.names == inserted && std::string(c.what).find("quantity") != std::string::npos)
            EXPECT_EQ(GyouRecord::toInt(work(5), GyouRecord::HiroidasiSuu1), 7);
        // Both estimates are released per case so the next open and openSecond start from fresh
        // documents and views.
        view2.reset();
        doc2.reset();
        view.reset();
    }
}

// ---------------------------------------------------------------------------------------------
// 行複写 and 貼り付け of rows

TEST_F(KivViewRows, CopiedRowsArePastedAboveTheCursorOfAnotherItemOnce) {
    std::vector<std::string> rows = namedRows(5);
    rows.push_back(itemRow(2, 1, "S1"));
    rows.push_back(itemRow(2, 2, "S2"));
    open(rows);
    // A copy, not a move: item 1 keeps all five rows.
    copyRows(2, 4, false);
    EXPECT_EQ(names(), (std::vector<std::string>{"R1", "R2", "R3", "R4", "R5"}));
    showItem(*view, *doc, 2);
    recalcGyou = 0;
    command(ID_EDIT_PASTE);
    // The three copied rows go above the cursor row 1 of item 2, each recalculated once.
    EXPECT_EQ(names(), (std::vector<std::string>{"R2", "R3", "R4", "S1", "S2"}));
    EXPECT_EQ(recalcGyou, 3);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(key(work(k)), "0002" + std::string(k < 10 ? "000" : "") + std::to_string(k));
    EXPECT_EQ(cursorRow(), 1);
    // The second paste pastes the cell buffer only.
    placeCursor(5, 5, GyouRecord::Kikaku);
    // The cell buffer is set directly, padded to the 品名 width; with the row clipboard used up,
    // this paste puts it into 規格 and adds no row.
    view->m_FieldCopyBuf = padded(GyouRecord::Hinmei, "ZZ");
    command(ID_EDIT_PASTE);
    EXPECT_EQ(doc->m_GyouCount, 5);
    EXPECT_EQ(kiv::text::toUtf8(GyouRecord::text(work(5), GyouRecord::Kikaku)), "ZZ");
}

// A range picked on row 1 and widened to rows 1-3 in the dialog: the cursor stays on row 1 with
// row 1 in its buffer, so what is stored there next is row 1 under its own key.
TEST_F(KivViewRows, ARangeWidenedInTheCopyDialogLeavesTheCursorRowItsOwn) {
    open(namedRows(5));
    // Answers the range question; the second answer below is for the paste prompt.
    QueueKivAnswer(true);
    command(ID_GYOU_COPY);
    // The dialog opens with rows 1-1 from the two Enters on row 1 and is widened to end at row 3.
    backend.expectDialog([](DialogDriver& dd) { dd.type(CCopyDialog::kEndGyou, "3").click(kiv::ui::IDOK); },
                         CCopyDialog::kDialogId);
    QueueKivAnswer(true);
    placeCursor(1, 1, GyouRecord::Hinmei);
    enter();
    enter();
    ASSERT_EQ(g_BlockSelectState, 0);
    EXPECT_EQ(cursorRow(), 1);
    EXPECT_EQ(name(view->m_EditGyou), "R1");
    // The buffer still holds R1, so storing it rewrites row 1 under its own key and no row is
    // duplicated or renumbered.
    enter();   // stores the buffer in the cursor row
    EXPECT_EQ(names(), (std::vector<std::string>{"R1", "R2", "R3", "R4", "R5"}));
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(key(work(k)), "0001000" + std::to_string(k));
}

TEST_F(KivViewRows, ACellWhoseTextIsNoCp932IsRefusedByANumberCellWithItsMessage) {
    // The copied text ends in half a double-byte character, or holds UTF-8 bytes: the number
    // cell refuses it with the message, the bad bytes shown as a replacement character.
    const struct {
        std::string text, shown;
    } cases[] = {
        {"12\x81", "12\xEF\xBF\xBD"},
        {"1\xE5\xBC\x8F", "1" + *kiv::text::cp932ToUtf8("\xE5\xBC") + "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        std::vector<std::string> rows = namedRows(2);
        GyouRecord::putText(rows[0], GyouRecord::Hinmei, c.text);
        open(rows);
        ClearKivPrompts();
        placeCursor(1, 1, GyouRecord::Hinmei);
        command(ID_EDIT_COPY);
        placeCursor(2, 2, GyouRecord::Tanka1);
        // Taken before the paste so the refused paste can be shown to leave the price field
        // unchanged.
        const std::string before(GyouRecord::raw(work(2), GyouRecord::Tanka1));
        command(ID_EDIT_PASTE);
        EXPECT_EQ(KivRecordedMessages(),
                  std::vector<std::string>{"貼り付ける「" + c.shown + "」は数値ではないので、この欄には貼り付けられません。"});
        EXPECT_EQ(GyouRecord::raw(work(2), GyouRecord::Tanka1), before);
    }
}

TEST_F(KivViewRows, MovedRowsLeaveTheirItemAndUndoRestoresBothItems) {
    std::vector<std::string> rows = namedRows(5);
    rows.push_back(itemRow(2, 1, "S1"));
    open(rows);
    // A move removes rows 2-3 from item 1 at once, before any paste.
    copyRows(2, 3, true);
    EXPECT_EQ(names(), (std::vector<std::string>{"R1", "R4", "R5"}));
    showItem(*view, *doc, 2);
    command(ID_EDIT_PASTE);
    EXPECT_EQ(names(), (std::vector<std::string>{"R2", "R3", "S1"}));
    command(ID_EDIT_UNDO);
    // Back to the state before the move, in both items.
    doc->StoreKoumokuGyou();
    doc->m_CurKoumoku[0] = 1;
    doc->LoadKoumokuGyou();
    EXPECT_EQ(names(), (std::vector<std::string>{"R1", "R2", "R3", "R4", "R5"}));
    doc->m_CurKoumoku[0] = 2;
    doc->LoadKoumokuGyou();
    EXPECT_EQ(names(), (std::vector<std::string>{"S1"}));
}

TEST_F(KivViewRows, AMoveOfTheLastRowsDeletesExactlyThem) {
    open(namedRows(5));
    // Moving the last two rows leaves three, and the cursor must stay within them.
    copyRows(4, 5, true);
    EXPECT_EQ(names(), (std::vector<std::string>{"R1", "R2", "R3"}));
    EXPECT_LE(cursorRow(), 3);
}

TEST_F(KivViewRows, PastingStopsAtTheItemsRowLimit) {
    open(namedRows(CKivView::m_MaxGyou - 1));
    // With one free row left, only the first of the three clipboard rows fits; Armed is set
    // directly to arm the clipboard without a copy command.
    g_RowClipboard.Fill(RowClipKind::GyouCopy, {itemRow(1, 1, "A"), itemRow(1, 2, "B"), itemRow(1, 3, "C")});
    g_RowClipboard.Armed = true;
    placeCursor(1, 1, GyouRecord::Hinmei);
    command(ID_EDIT_PASTE);
    EXPECT_EQ(messages(), std::vector<std::string>{kMsgKoumokuFull});
    EXPECT_EQ(doc->m_GyouCount, CKivView::m_MaxGyou);
    EXPECT_EQ(name(work(1)), "A");
    EXPECT_EQ(name(work(2)), "R1");
    EXPECT_EQ(name(work(CKivView::m_MaxGyou)), "R9998");
}

TEST_F(KivViewRows, UndoInAnotherEstimateShowsTheMessageAndChangesNothing) {
    open(namedRows(5));
    openSecond({itemRow(1, 1, "B1"), itemRow(1, 2, "B2")});
    copyRows(2, 3, false);
    // The cursor of the second estimate is on B2, so the copied rows go between B1 and B2.
    doc2->m_CurGyou[0] = 2;
    view2->LoadGyou();
    command(ID_EDIT_PASTE, view2.get());
    EXPECT_EQ(names(*doc2), (std::vector<std::string>{"B1", "R2", "R3", "B2"}));
    command(ID_EDIT_UNDO, view2.get());
    // The snapshot belongs to the first estimate, so undo in the second is refused and both
    // estimates keep their rows.
    EXPECT_EQ(messages(), std::vector<std::string>{kMsgUndoElsewhere});
    EXPECT_EQ(names(*doc2), (std::vector<std::string>{"B1", "R2", "R3", "B2"}));
    EXPECT_EQ(names(), (std::vector<std::string>{"R1", "R2", "R3", "R4", "R5"}));
    // The snapshot is gone: in A the undo acts on the cell, which was never cut.
    ClearKivPrompts();
    placeCursor(2, 2, GyouRecord::Hinmei);
    // The snapshot was dropped by the refusal, so this undo falls to the cell, which holds nothing
    // to restore.
    command(ID_EDIT_UNDO);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(names(), (std::vector<std::string>{"R1", "R2", "R3", "R4", "R5"}));
}

// A snapshot that changes followed in its own estimate is that estimate's to refuse: 元に戻す in
// another estimate acts on its own cell and leaves it, so that the estimate of the command still
// says why when its own 元に戻す comes.
TEST_F(KivViewRows, UndoInAnotherEstimateLeavesASnapshotThatChangesFollowedToItsOwn) {
    // Run with and without a cut cell in B, so B's undo has either its own cell to restore or
    // nothing.
    for (const bool cutInB : {false, true}) {
        SCOPED_TRACE(cutInB ? "a cell cut in B" : "nothing cut in B");
        ClearKivPrompts();
        g_BlockUndoReady = 0;
        open(namedRows(3));
        openSecond({itemRow(1, 1, "B1"), itemRow(1, 2, "B2")});
        if (cutInB) {
            doc2->m_CurGyou[0] = 2;
            view2->m_CurField[0] = GyouRecord::Hinmei;
            view2->LoadGyou();
            view2->CalcFieldPos();
            command(ID_EDIT_CUT, view2.get());
            ASSERT_EQ(names(*doc2), (std::vector<std::string>{"B1", ""}));
        }
        placeCursor(2, 2, GyouRecord::Hinmei);
        command(ID_GYOU_INSERT);
        placeCursor(4, 4, GyouRecord::HiroidasiSuu1);
        backend.sendChar(*view, '7');
        enter();
        // B's 元に戻す leaves A's snapshot in place even though A changed after its command; only A's
        // own undo refuses it.
        command(ID_EDIT_UNDO, view2.get());
        EXPECT_TRUE(messages().empty());
        // B's own cell undo acted: the cut 品名 is back.
        EXPECT_EQ(names(*doc2), (std::vector<std::string>{"B1", "B2"}));
        EXPECT_EQ(names(), (std::vector<std::string>{"R1", "", "R2", "R3"}));
        command(ID_EDIT_UNDO);
        // A refuses with the reason, keeps the committed 7 and drops the snapshot.
        EXPECT_EQ(messages(), std::vector<std::string>{kMsgUndoAfterChanges});
        EXPECT_EQ(names(), (std::vector<std::string>{"R1", "", "R2", "R3"}));
        EXPECT_EQ(GyouRecord::toInt(work(4), GyouRecord::HiroidasiSuu1), 7);
        EXPECT_EQ(g_BlockUndoReady, 0);
        view2.reset();
        doc2.reset();
        view.reset();
    }
}

TEST_F(KivViewRows, UntitledEstimatesAreToldApartAndClosingDiscardsTheSnapshot) {
    open(namedRows(3));
    openSecond({itemRow(1, 1, "B1")});
    // Both are untitled and share a path name, yet undo in B is still refused as another estimate.
    ASSERT_EQ(doc->GetPathName(), doc2->GetPathName());
    placeCursor(1, 1, GyouRecord::Hinmei);
    command(ID_GYOU_INSERT);
    command(ID_EDIT_UNDO, view2.get());
    EXPECT_EQ(messages(), std::vector<std::string>{kMsgUndoElsewhere});
    EXPECT_EQ(names(*doc2), std::vector<std::string>{"B1"});
    EXPECT_EQ(names(), (std::vector<std::string>{"", "R1", "R2", "R3"}));
    // A snapshot of B, then B closes: A's undo finds nothing of its own.
    ClearKivPrompts();
    command(ID_GYOU_INSERT, view2.get());
    EXPECT_EQ(g_BlockUndoReady, 1);
    // Closing B, which owns the snapshot, clears the ready flag, so A's next undo finds no
    // snapshot and acts on its cell.
    doc2->OnCloseDocument();
    EXPECT_EQ(g_BlockUndoReady, 0);
    command(ID_EDIT_UNDO);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(names(), (std::vector<std::string>{"", "R1", "R2", "R3"}));
}

// ---------------------------------------------------------------------------------------------
// Rows of 単価ｺﾋﾟｰ and of the CSV import, filled directly

TEST_F(KivViewRows, PriceRowsOverwriteOnlyPricesUpToTheItemsEnd) {
    auto priced = [](const std::string& price, const std::string& remark) {
        // Each source row carries prices, remarks and a name, so the paste shows which fields it
        // copies and which it leaves.
        std::string row = makeRow(1, {{GyouRecord::Tanka1, price}, {GyouRecord::Zai3Tanka2, price},
                                      {GyouRecord::Bikou2, remark}, {GyouRecord::Zai7Bikou, remark},
                                      {GyouRecord::Hinmei, "SRC"}});
        return row;
    };
    for (bool withRemarks : {false, true}) {
        SCOPED_TRACE(withRemarks);
        open(namedRows(5));
        // TankaCopy rows with no owning view; the last argument decides whether remarks come
        // along.
        g_RowClipboard.Fill(RowClipKind::TankaCopy, {priced("100", "a"), priced("200", "b"), priced("300", "c")},
                            nullptr, withRemarks);
        g_RowClipboard.Armed = true;
        // Three price rows from row 4 of five: rows 4 and 5 take the first two, the third is
        // dropped because no row is added.
        placeCursor(4, 4, GyouRecord::Hinmei);
        recalcGyou = 0;
        command(ID_EDIT_PASTE);
        EXPECT_EQ(doc->m_GyouCount, 5);
        EXPECT_EQ(names(), (std::vector<std::string>{"R1", "R2", "R3", "R4", "R5"}));
        EXPECT_EQ(GyouRecord::raw(work(4), GyouRecord::Tanka1), "       100");
        EXPECT_EQ(GyouRecord::toInt(work(5), GyouRecord::Tanka1), 200);
        EXPECT_EQ(GyouRecord::toInt(work(5), GyouRecord::Zai3Tanka2), 200);
        EXPECT_TRUE(GyouRecord::isBlank(work(3), GyouRecord::Tanka1));
        EXPECT_EQ(GyouRecord::text(work(5), GyouRecord::Bikou2), withRemarks ? "b" : "");
        EXPECT_EQ(GyouRecord::text(work(4), GyouRecord::Zai7Bikou), withRemarks ? "a" : "");
        EXPECT_EQ(key(work(5)), key(makeRow(5)));
        // One recalculation per overwritten row, and the clipboard is disarmed after one paste.
        EXPECT_EQ(recalcGyou, 2);
        EXPECT_FALSE(g_RowClipboard.Armed);
        view.reset();
    }
}

TEST_F(KivViewRows, CsvRowsAreInsertedWithKeysWithoutRecalculationOnlyInTheirView) {
    open(namedRows(2));
    openSecond({itemRow(1, 1, "B1")});
    // CSV rows are tied to the first view; the first is a short row with a blank key, the second
    // keyed for item 7 row 9.
    g_RowClipboard.Fill(RowClipKind::Csv, {std::string("        C1"), itemRow(7, 9, "C2")}, view.get());
    g_RowClipboard.Armed = true;
    // Another view pastes its cell buffer (blank: nothing).
    command(ID_EDIT_PASTE, view2.get());
    EXPECT_EQ(names(*doc2), std::vector<std::string>{"B1"});
    EXPECT_TRUE(g_RowClipboard.Armed);
    placeCursor(2, 2, GyouRecord::Hinmei);
    command(ID_EDIT_PASTE);
    EXPECT_EQ(recalcGyou, 0);
    ASSERT_EQ(doc->m_GyouCount, 4);
    EXPECT_EQ(name(work(3)), "C2");
    // Both rows are inserted above row 2 and rekeyed to item 1 rows 2 and 3, whatever key they
    // came with.
    EXPECT_EQ(key(work(2)), "00010002");
    EXPECT_EQ(key(work(3)), "00010003");
    // The short row is padded to the full 1400-byte record, with the default 補給 of 1.0.
    EXPECT_EQ(work(2).size(), 1400u);
    EXPECT_EQ(GyouRecord::raw(work(2), GyouRecord::Hokyuu), "  1.0");
    EXPECT_EQ(name(work(4)), "R2");
    // CSV rows leave no block snapshot and are not recalculated.
    EXPECT_EQ(g_BlockUndoReady, 0);
}

// ---------------------------------------------------------------------------------------------
// Cells

TEST_F(KivViewRows, CopyCutPasteAndUndoOfACell) {
    open(namedRows(3));
    // ｺﾋﾟｰ on 品名, 貼り付け on 規格 of another row.
    placeCursor(1, 1, GyouRecord::Hinmei);
    command(ID_EDIT_COPY);
    placeCursor(2, 2, GyouRecord::Kikaku);
    command(ID_EDIT_PASTE);
    EXPECT_EQ(GyouRecord::text(work(2), GyouRecord::Kikaku), "R1");
    // 切り取り, 元に戻す, 元に戻す again.
    placeCursor(3, 3, GyouRecord::Hinmei);
    command(ID_EDIT_CUT);
    EXPECT_TRUE(GyouRecord::isBlank(work(3), GyouRecord::Hinmei));
    command(ID_EDIT_UNDO);
    EXPECT_EQ(name(work(3)), "R3");
    // A second undo after the restore changes nothing; the cut text is not cut again.
    command(ID_EDIT_UNDO);
    EXPECT_EQ(name(work(3)), "R3");
    // Cut, move, undo: nothing changes where the cursor is.
    command(ID_EDIT_CUT);
    placeCursor(2, 2, GyouRecord::Hinmei);
    // Undo only restores the cell it was cut from, so with the cursor on row 2 row 3 stays blank.
    command(ID_EDIT_UNDO);
    EXPECT_EQ(name(work(2)), "R2");
    EXPECT_TRUE(GyouRecord::isBlank(work(3), GyouRecord::Hinmei));
    // The buffers are blanked when the view is shown.
    view->onShowWindow(true);
    placeCursor(3, 3, GyouRecord::Hinmei);
    command(ID_EDIT_UNDO);
    EXPECT_TRUE(GyouRecord::isBlank(work(3), GyouRecord::Hinmei));
    EXPECT_TRUE(messages().empty());
}

TEST_F(KivViewRows, CuttingAConvertedRowIsRefused) {
    std::vector<std::string> rows = namedRows(2);
    // A nonblank 材料1元単価 marks the row as converted by price; cutting such a cell is refused with
    // the caution message.
    GyouRecord::putNumber(rows[1], GyouRecord::Zai1MotoTanka, "1000");
    open(rows);
    placeCursor(2, 2, GyouRecord::Hinmei);
    command(ID_EDIT_CUT);
    EXPECT_EQ(messages(), std::vector<std::string>{"行を指定して単価変換された単価なので要注意"});
    EXPECT_EQ(name(work(2)), "R2");
    // The refusal shows the message only and leaves the refused-edit flag at 0.
    EXPECT_EQ(view->m_EditRefused, 0);
}

TEST_F(KivViewRows, APastedCellFollowsTheTargetField) {
    struct Case {
        int fromField;
        std::string from;   // UTF-8
        int toField;
        // Empty expected means the target field must keep its bytes, and then a message must name
        // the pasted text.
        std::string expected;   // the target field's bytes afterwards (UTF-8), "" = unchanged
        bool message;
    };
    // Pasted into 記号, the expected "abc " shows that the lead byte is dropped and blanked rather
    // than the character split.
    const std::string lead4 = "abc配管";   // 4th byte is the lead byte of 配
    // A number field takes the text right-aligned when it parses and fits; too many digits,
    // non-numeric text or two points are refused.
    const Case cases[] = {
        {GyouRecord::Tanka1, "1234", GyouRecord::HiroidasiSuu1, "    1234", false},
        {GyouRecord::Tanka1, "123456789", GyouRecord::HiroidasiSuu1, "", true},
        {GyouRecord::Hinmei, "配管", GyouRecord::HiroidasiSuu1, "", true},
        {GyouRecord::Hinmei, "-1.5", GyouRecord::HiroidasiSuu1, "    -1.5", false},
        {GyouRecord::Hinmei, "1.2.3", GyouRecord::HiroidasiSuu1, "", true},
        {GyouRecord::Hinmei, lead4, GyouRecord::Kigou, "abc ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        ClearKivPrompts();
        std::vector<std::string> rows = namedRows(2);
        // Row 1 holds the source in its own field; row 2 has 拾出数1 of 7 so the refused cases can
        // show it unchanged.
        rows[0] = makeRow(1, {{c.fromField, kiv::text::toCp932(c.from)}});
        rows[1] = makeRow(2, {{GyouRecord::HiroidasiSuu1, "7"}});
        open(rows);
        // Raw bytes before the paste, compared afterwards for the refused cases.
        const std::string before(GyouRecord::raw(work(2), c.toField));
        placeCursor(1, 1, c.fromField);
        command(ID_EDIT_COPY);
        placeCursor(2, 2, c.toField);
        command(ID_EDIT_PASTE);
        const std::string after(GyouRecord::raw(work(2), c.toField));
        EXPECT_EQ(after, c.expected.empty() ? before : kiv::text::toCp932(c.expected));
        EXPECT_EQ(messages().size(), c.message ? 1u : 0u);
        if (c.message)
            EXPECT_NE(messages()[0].find(c.from), std::string::npos) << messages()[0];
        view.reset();
    }
}

TEST_F(KivViewRows, CopyDialogTakesRowsOneTo9999) {
    open(namedRows(2));
    // The dialog is run on its own with start 1, end 2, outside any range pick.
    CCopyDialog dlg;
    dlg.m_StartGyou = 1;
    dlg.m_EndGyou = 2;
    backend.expectDialog(
        [](DialogDriver& dd) {
            // A start of 0 is refused: the dialog stays open, and the message box it shows is
            // answered by the OK queued below.
            dd.type(CCopyDialog::kStartGyou, "0");
            dd.click(kiv::ui::IDOK);
            EXPECT_FALSE(dd.ended());
            dd.type(CCopyDialog::kStartGyou, "1");
            dd.type(CCopyDialog::kEndGyou, "9999");
            dd.click(CCopyDialog::kMove);
            dd.click(kiv::ui::IDOK);
        },
        CCopyDialog::kDialogId);
    // Queued before doModal so the message box raised by the refused 0 is answered.
    backend.expectMessageBox(kiv::ui::IDOK);
    EXPECT_EQ(dlg.doModal(), kiv::ui::IDOK);
    EXPECT_EQ(dlg.m_StartGyou, 1);
    EXPECT_EQ(dlg.m_EndGyou, 9999);
    // The move button sets m_Move to 1; start 1 and end 9999 are both accepted.
    EXPECT_EQ(dlg.m_Move, 1);
}

} // namespace
