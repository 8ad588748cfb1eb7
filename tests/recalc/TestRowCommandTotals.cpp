// The totals after the row commands and the amounts a saved estimate carries: 行削除, 行挿入, the
// move of 行複写 and its 貼り付け recalculate the items they change; Save and Save As write
// recalculated amounts, the backup writes the rows as they stand.
#include "RecalcFixture.h"

#include "estimate/BlockUndo.h"
#include "estimate/KivFile.h"
#include "estimate/RoumuDialog.h"
#include "grid/BlockSelect.h"
#include "grid/CopyDialog.h"
#include "grid/RowClipboard.h"
#include "platform/files/Files.h"
#include "platform/headless/DialogDriver.h"
#include "support/TempDir.h"

using namespace kivtest;
using kiv::ui::headless::DialogDriver;
using E = EnzanCode;

namespace {

class RowCommandTotals : public RecalcFixture {
protected:
    void SetUp() override {
        RecalcFixture::SetUp();
        g_RowClipboard.Fill(RowClipKind::None, {});
    }
    void TearDown() override {
        ClearBlockSelect();
        g_RowClipboard.Fill(RowClipKind::None, {});
        RecalcFixture::TearDown();
    }

    // Item 1: three priced rows (100, 200, 400) and a 小計; item 2 (when asked): 1000 and a 小計.
    // Every item recalculated, the cursor on row 1 of item 1.
    void threeRowsAndSubtotal(bool secondItem = false) {
        std::vector<std::vector<Fields>> items = {
            {priced("1", "100"), priced("1", "200"), priced("1", "400"), kindRow(E::Syoukei)}};
        if (secondItem)
            items.push_back({priced("1", "1000"), kindRow(E::Syoukei)});
        estimate(items);
        recalcAll();
        toItem(1);
        placeCursor(1, 1, G::Hinmei);
        view->invalidate();
        backend.processPending();
    }
    void command(int id) { EXPECT_TRUE(view->onCommand(id)); }
    // The answers of 複合労務単価設定 → 登録 that raises 配管工 from 19000 to 20000, without a
    // master open.
    void expectLabourRegistered() {
        backend.expectDialog(
            [](DialogDriver& dd) {
                dd.select(CRoumuDialog::kList, 17);
                dd.type(CRoumuDialog::kRoumuTanka1, "20000");
                dd.click(CRoumuDialog::kCorrect);
                dd.click(kiv::ui::IDOK);
            },
            CRoumuDialog::kDialogId);
        backend.expectMessageBox(kiv::ui::IDOK, "マスターファイルが表示されていないため");
        backend.expectMessageBox(kiv::ui::IDOK, "変更を有効にするには");
    }

    // The amount of the 小計 of `item` in the saved file, and the file's rows of that item.
    static std::string subtotalIn(const KivFileContent& file, int item) {
        std::string found;
        for (const std::string& row : file.rows)
            if (G::toInt(row, G::KoumokuNo) == item && G::toInt(row, G::BunNo) == code(E::Syoukei))
                found = std::string(kiv::text::trimBlanks(G::raw(row, G::Kingaku1)));
        return found;
    }
    KivFileContent saved() {
        const auto path = dir / "estimate.KIV";
        EXPECT_TRUE(doc->OnSaveDocument(path.string()));
        const auto bytes = kiv::files::readFile(path);
        EXPECT_TRUE(bytes);
        return ReadKivFile(bytes ? *bytes : std::string());
    }
    // The 小計 amount as the grid shows it on screen row `screenRow` (digits grouped).
    std::string shownAmount(int screenRow) {
        view->invalidate();
        backend.processPending();
        return std::string(kiv::text::trimBlanks(shown(G::Kingaku1, screenRow)));
    }

    static std::string grouped(std::string digits) {
        if (digits.size() > 3)
            digits.insert(digits.size() - 3, ",");
        return digits;
    }

    // 行複写 of rows `from`..`to` of the current item, moved, every question answered OK.
    void moveRows(int from, int to) {
        QueueKivAnswer(true);
        command(ID_GYOU_COPY);
        backend.expectDialog(
            [](DialogDriver& dd) {
                dd.click(CCopyDialog::kMove);
                dd.click(kiv::ui::IDOK);
            },
            CCopyDialog::kDialogId);
        QueueKivAnswer(true);
        placeCursor(from, from, G::Hinmei);
        enter();
        placeCursor(to, to, G::Hinmei);
        enter();
    }

    kiv::test::TempDir dir;
};

TEST_F(RowCommandTotals, RowCommandsRecalculateTheItemsTheyChangeOnScreenAndInTheSavedFile) {
    struct Case {
        const char* what;
        std::function<void()> run;
        std::string item1, item2;   // the 小計 amounts after the command
    };
    const Case cases[] = {
        {"行削除 of row 1", [this] { command(ID_GYOU_DELETE); }, "600", "1000"},
        {"行挿入 right after a quantity was typed into row 2",
         [this] {
             placeCursor(2, 2, G::HiroidasiSuu1);
             backend.sendChar(*view, '5');
             command(ID_GYOU_INSERT);
         },
         "1500", "1000"},
        {"行複写 moving row 1 into item 2",
         [this] {
             moveRows(1, 1);
             // The source item lost the row when it was moved: its total follows at once.
             EXPECT_EQ(at(3, G::Kingaku1), "600");
             toItem(2);
             placeCursor(1, 1, G::Hinmei);
             command(ID_EDIT_PASTE);
         },
         "600", "1100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        threeRowsAndSubtotal(true);
        c.run();
        const int item = doc->m_CurKoumoku[0];
        const int subtotalRow = doc->m_GyouCount;
        ASSERT_EQ(G::toInt(doc->WorkGyouAt(subtotalRow), G::BunNo), code(E::Syoukei));
        EXPECT_EQ(at(subtotalRow, G::Kingaku1), item == 1 ? c.item1 : c.item2);
        EXPECT_EQ(shownAmount(subtotalRow - doc->m_TopGyou[0]), grouped(item == 1 ? c.item1 : c.item2));
        const KivFileContent file = saved();
        EXPECT_EQ(subtotalIn(file, 1), c.item1);
        EXPECT_EQ(subtotalIn(file, 2), c.item2);
        EXPECT_TRUE(messages().empty());
        view.reset();
    }
}

TEST_F(RowCommandTotals, SaveRecalculatesFirstAndKeepsThePositionTheBackupWritesRowsAsTheyStand) {
    threeRowsAndSubtotal();
    // A quantity typed into row 2 and not yet committed: the estimate needs recalculation.
    placeCursor(2, 2, G::HiroidasiSuu1);
    backend.sendChar(*view, '5');
    ASSERT_TRUE(doc->NeedsRecalc());

    // The backup writes the rows as they stand, with nothing recalculated and nothing said.
    std::string backup;
    CKivDoc::s_BackupWriter = [&backup](CKivDoc& d) { backup = d.SerializeKivFile(); };
    doc->SaveBkUp();
    const KivFileContent asTheyStand = ReadKivFile(backup);
    EXPECT_EQ(subtotalIn(asTheyStand, 1), "700");
    EXPECT_EQ(std::string(kiv::text::trimBlanks(G::raw(asTheyStand.rows[1], G::HiroidasiSuu1))), "5");
    EXPECT_TRUE(doc->NeedsRecalc());

    // Save recalculates first: the typed quantity counts, the cursor stays on its cell.
    const KivFileContent file = saved();
    EXPECT_EQ(std::string(kiv::text::trimBlanks(G::raw(file.rows[1], G::Kingaku1))), "1000");
    EXPECT_EQ(subtotalIn(file, 1), "1500");
    EXPECT_EQ(at(4, G::Kingaku1), "1500");
    EXPECT_FALSE(doc->NeedsRecalc());
    EXPECT_EQ(cursorRow(), 2);
    EXPECT_EQ(field(), G::HiroidasiSuu1);
    EXPECT_EQ(doc->m_CurKoumoku[0], 1);
    EXPECT_TRUE(messages().empty());

    // A second save of an estimate that needs nothing writes the same bytes.
    const auto first = kiv::files::readFile(dir / "estimate.KIV");
    saved();
    EXPECT_EQ(kiv::files::readFile(dir / "estimate.KIV"), first);
}

// The item commands that take out, put in or add items leave the estimate to the whole pass
// that Save runs: the cover total comes only from a 表紙計 row of item 1 as it then stands, never
// from an item that is gone or has moved down.
TEST_F(RowCommandTotals, ItemCommandsLeaveTheCoverTotalToTheSavedEstimatesOwnTotalRow) {
    // Item 1: a row, 計, 諸経費, 消費税 and 合計 (the cover total).
    const std::vector<Fields> withCoverTotal = {priced("1", "1000"), kindRow(E::Syoukei),
                                                kindRow(E::Keihi1, {{G::Kakeritu, "0.15"}}),
                                                kindRow(E::Syouhizei, {{G::Kakeritu, "0.1"}}), kindRow(E::HyousiKei)};
    const std::vector<Fields> plain = {priced("1", "500")};
    const std::vector<Fields> ownTotal = {priced("1", "500"), kindRow(E::HyousiKei)};
    struct Case {
        const char* what;
        std::vector<Fields> second;   // item 2
        int command;
        std::string cover;            // the saved cover total
    };
    const Case cases[] = {
        {"項目削除, item 2 without total rows", plain, ID_KOUMOKU_DELETE, ""},
        {"項目削除, item 2 with its own 合計", ownTotal, ID_KOUMOKU_DELETE, "500"},
        {"項目挿入 before item 1", plain, ID_KOUMOKU_INSERT, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        estimate({withCoverTotal, c.second});
        recalcAll();
        doc->MarkRecalculated();   // as opening leaves it
        toItem(1);
        placeCursor(1, 1, G::Hinmei);
        ASSERT_EQ(std::string(kiv::text::trimBlanks(doc->HyousiData()[17])), "1265");
        QueueKivAnswer(true);
        command(c.command);
        ASSERT_EQ(doc->m_KoumokuCount, c.command == ID_KOUMOKU_DELETE ? 1 : 3);
        EXPECT_TRUE(doc->NeedsRecalc());
        const KivFileContent file = saved();
        EXPECT_EQ(std::string(kiv::text::trimBlanks(file.hyousi[17])), c.cover);
        EXPECT_TRUE(messages().empty());
        view.reset();
    }
}

// A command that brings rows into an item with computed rows (計, 諸経費, 消費税, 合計) leaves the
// item as Save will write it, at once: the transferred master row and the pasted CSV rows get
// their quantities and amounts, and the computed rows follow them.
TEST_F(RowCommandTotals, TransferAndCsvPasteShowWhatSaveWrites) {
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    std::string incoming = rowOf(0, 0, priced("2", "3000"));
    const Case cases[] = {
        {"転送 of a master row", [&] {
             doc->SetTensouGyou(incoming);
             ASSERT_TRUE(doc->ReceiveMasterGyou());
         }},
        {"貼り付け of CSV rows", [&] {
             g_RowClipboard.Fill(RowClipKind::Csv, {incoming, incoming}, view.get());
             g_RowClipboard.Armed = true;
             command(ID_EDIT_PASTE);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        estimate({{priced("1", "10000"), kindRow(E::Syoukei), kindRow(E::Keihi1, {{G::Kakeritu, "0.1"}}),
                   kindRow(E::Syouhizei, {{G::Kakeritu, "0.1"}}), kindRow(E::HyousiKei)}});
        recalcAll();
        doc->MarkRecalculated();   // as opening leaves it
        toItem(1);
        placeCursor(1, 1, G::Hinmei);
        c.run();
        std::vector<std::string> shown;
        for (int g = 1; g <= doc->m_GyouCount; ++g)
            shown.push_back(at(g, G::SekisanSuu1) + "/" + at(g, G::Kingaku1));
        EXPECT_EQ(std::string(G::raw(view->m_EditGyou, G::Kingaku1)), raw(doc->m_CurGyou[0], G::Kingaku1));
        const KivFileContent file = saved();
        std::vector<std::string> written;
        for (const std::string& row : file.rows)
            if (G::toInt(row, G::KoumokuNo) == 1)
                written.push_back(std::string(kiv::text::trimBlanks(G::raw(row, G::SekisanSuu1))) + "/" +
                                  std::string(kiv::text::trimBlanks(G::raw(row, G::Kingaku1))));
        EXPECT_EQ(shown, written);
        EXPECT_EQ(subtotalIn(file, 1), std::string(c.what).find("CSV") != std::string::npos ? "22000" : "16000");
        view.reset();
    }
}

TEST_F(RowCommandTotals, SaveShowsThePassMessagesOnceAsPrintingDoes) {
    // Two 小計 rows without a 中計 in each of two items: the item's message, once for the pass.
    estimate({{priced("1", "100"), kindRow(E::Syoukei), priced("1", "200"), kindRow(E::Syoukei)},
              {priced("1", "100"), kindRow(E::Syoukei), priced("1", "300"), kindRow(E::Syoukei)}});
    toItem(1);
    doc->MarkNeedsRecalc();
    saved();
    EXPECT_EQ(messagesWith("１項目に小計分類が２ヵ所以上あります"), 1);
    EXPECT_EQ(poolAt(2, 4, G::Kingaku1), "300");
}

TEST_F(RowCommandTotals, RecalculationsAfterARowCommandLeaveItsUndo) {
    struct Case {
        const char* what;
        std::function<void()> between;   // after 行削除 of row 1, before 元に戻す
    };
    const Case cases[] = {
        {"a save that recalculates first", [this] { saved(); }},
        {"Enter on a number cell without typing",
         [this] {
             placeCursor(2, 2, G::HiroidasiSuu1);
             enter();
         }},
        {"the pass printing runs", [this] { view->RecalcWholeEstimate(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_BlockUndoReady = 0;
        // Item 2 as read from a file, its 小計 not yet recalculated: the passes write it.
        estimate({{priced("1", "100"), priced("1", "200"), priced("1", "400"), kindRow(E::Syoukei)},
                  {priced("1", "1000"), kindRow(E::Syoukei)}});
        toItem(1);
        recalcItem();
        placeCursor(1, 1, G::Hinmei);
        command(ID_GYOU_DELETE);
        ASSERT_EQ(at(3, G::Kingaku1), "600");
        c.between();
        toItem(1);
        placeCursor(1, 1, G::Hinmei);
        command(ID_EDIT_UNDO);
        EXPECT_EQ(doc->m_GyouCount, 4);
        EXPECT_EQ(at(1, G::Kingaku1), "100");
        EXPECT_EQ(at(4, G::Kingaku1), "700");
        EXPECT_EQ(g_BlockUndoReady, 0);
        if (c.what[0] != 'E')
            EXPECT_EQ(poolAt(2, 2, G::Kingaku1), "");   // back to the state before 行削除 as well
        EXPECT_TRUE(messages().empty());
        view.reset();
    }
}

// New labour prices registered (複合労務単価設定 → 登録) from one of two windows on an estimate:
// the window they were registered from shows the recalculated amounts at once, keeps them through
// a save, and the save writes them.
TEST_F(RowCommandTotals, NewLabourPricesShowInTheWindowTheyWereRegisteredFrom) {
    estimate({{priced("1", "100"), priced("2", "", {{G::Roumu1No, "18"}, {G::Bukake1, "1"}}), kindRow(E::Syoukei)}},
             1);
    doc->m_RoumuPath = dir / "labour.rab";
    recalcAll();
    toItem(1);
    auto second = std::make_unique<CKivView>();
    second->SetDocument(doc.get());
    ASSERT_TRUE(second->create(nullptr, kiv::ui::Rect::fromSize(0, 0, kClientWidth, 14 * kLineHeight)));
    backend.focus(*view);
    clickOn(G::Hinmei, 1);   // this window edits the estimate: the other one is not drawn again for that
    placeCursor(2, 2, G::Hinmei);
    const std::string before = at(2, G::Kingaku1);
    ASSERT_FALSE(before.empty());

    expectLabourRegistered();
    backend.processPending();
    ASSERT_TRUE(backend.screen(*second).find(grouped(before)).has_value());
    screen().clear();
    backend.screen(*second).clear();
    command(ID_ROUMU);
    ASSERT_EQ(backend.pendingAnswers(), 0u);
    const std::string raised = at(2, G::Kingaku1);
    ASSERT_NE(raised, before);
    EXPECT_EQ(std::string(kiv::text::trimBlanks(G::raw(view->m_EditGyou, G::Kingaku1))), raised);
    // Drawn again by the command itself, with the new amount, in both windows.
    backend.processPending();
    EXPECT_TRUE(screen().find(grouped(raised)).has_value());
    EXPECT_TRUE(backend.screen(*second).find(grouped(raised)).has_value());

    const KivFileContent file = saved();
    EXPECT_EQ(std::string(kiv::text::trimBlanks(G::raw(file.rows[1], G::Kingaku1))), raised);
    EXPECT_EQ(at(2, G::Kingaku1), raised);
    EXPECT_EQ(std::string(kiv::text::trimBlanks(G::raw(view->m_EditGyou, G::Kingaku1))), raised);
    second.reset();
}

// New labour prices registered (複合労務単価設定 → 登録) after 行削除 change the amounts the
// snapshot's rows were computed with: 元に戻す no longer puts those rows back.
TEST_F(RowCommandTotals, NewLabourPricesDropTheUndoOfTheRowCommandBefore) {
    // Composite prices: the labour row's own amount follows 配管工's price.
    estimate({{priced("1", "100"), priced("2", "", {{G::Roumu1No, "18"}, {G::Bukake1, "1"}}), kindRow(E::Syoukei)}},
             1);
    doc->m_RoumuPath = dir / "labour.rab";
    recalcAll();
    toItem(1);
    const std::string before = at(2, G::Kingaku1);
    ASSERT_FALSE(before.empty());
    placeCursor(1, 1, G::Hinmei);
    command(ID_GYOU_DELETE);
    ASSERT_EQ(doc->m_GyouCount, 2);
    ASSERT_EQ(g_BlockUndoReady, 1);

    // 配管工 from 19000 to 20000, registered.
    expectLabourRegistered();
    command(ID_ROUMU);
    ASSERT_EQ(backend.pendingAnswers(), 0u);
    const std::string raised = at(1, G::Kingaku1);
    ASSERT_NE(raised, before);

    placeCursor(1, 1, G::Hinmei);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(doc->m_GyouCount, 2);
    EXPECT_EQ(at(1, G::Kingaku1), raised);
}

} // namespace
