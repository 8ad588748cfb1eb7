// The print-form and address-book commands, the deletion commands, 数量変換 and 撤去歩掛等に変換,
// driven through the view's commands, the two-click range and the dialogs on the headless backend.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "estimate/BlockUndo.h"
#include "estimate/SetteiFile.h"
#include "grid/BlockSelect.h"
#include "grid/HaturiDelDialog.h"
#include "grid/RoumuBikou2DelDialog.h"
#include "grid/SuuHenkanDialog.h"
#include "grid/TekkyoBukakeDialog.h"
#include "platform/files/Files.h"
#include "pricing/BukakeDialog.h"
#include "pricing/BukakeRecord.h"
#include "pricing/BukakeSelectDialog.h"
#include "platform/headless/DialogDriver.h"
#include "recalc/RecalcFixture.h"
#include "resources/CommandIds.h"

namespace kivtest {
namespace {

using kiv::ui::IDCANCEL;
using kiv::ui::IDOK;
using kiv::ui::headless::DialogDriver;
using Script = std::function<void(DialogDriver&)>;

class BulkCommands : public RecalcFixture {
protected:
    void SetUp() override {
        RecalcFixture::SetUp();
        g_BlockUndoReady = 0;
        g_BlockMove = 0;
    }
    void TearDown() override {
        ClearBlockSelect();
        RecalcFixture::TearDown();
    }
    // ASSERT inside a void helper returns only from the helper, so a refused command fails the
    // test but the caller's remaining steps still run.
    void run(int command) { ASSERT_TRUE(view->onCommand(command)); }
    // 歩掛け選択 → 電気設備盤歩掛 (line 1 分電盤 at 2.5, as the test writes its table) × 2 → 内訳に送る:
    // rate 5.000 into the cursor row.
    void sendRate() {
        // Both dialog scripts are queued before the command runs, because each dialog opens
        // modally inside onCommand and takes the next matching script. The select dialog gets
        // control 1260 clicked, and the rate dialog opens after it.
        backend.expectDialog([](DialogDriver& dd) { dd.click(1260); }, CBukakeSelectDialog::kDialogId);
        backend.expectDialog(
            [](DialogDriver& dd) {
                // List entry 0 is picked by double-click, and quantity 2 is typed and added before
                // the line is sent. 2 × 2.5 is where the row's 5.000 comes from.
                dd.doubleClick(CBukakeDialog::kList, 0).type(CBukakeDialog::kSuuryou, "2").click(CBukakeDialog::kBukakeAdd);
                dd.click(CBukakeDialog::kUtiwakeSend);
            },
            CBukakeDialog::kDialogId);
        run(ID_BUKAKE_SELECT);
    }

    // A range command over rows `from`..`to` picked by two clicks: the range question answered OK,
    // `script` run in dialog `dialogId`, then the confirmations answered in order.
    void rangeCommand(int command, int from, int to, int dialogId, const Script& script,
                      std::vector<bool> confirmations) {
        // The yes is queued before run because the command asks its range question as it starts.
        // State 1 then means it is waiting for the first of the two clicks.
        QueueKivAnswer(true);
        run(command);
        ASSERT_EQ(g_BlockSelectState, 1);
        // The dialog script and the confirmations are queued after the command has started but
        // before the clicks. Only the second click completes the range, so the dialog and then the
        // questions come after it, in that order.
        backend.expectDialog(script, dialogId);
        for (bool ok : confirmations)
            QueueKivAnswer(ok);
        // Each click is a cursor placement on Hinmei followed by Enter. The first picks the start
        // row and the second the end row. After the second, the state must be back at 0 with no
        // command left pending.
        placeCursor(from, from, G::Hinmei);
        enter();
        placeCursor(to, to, G::Hinmei);
        enter();
        EXPECT_EQ(g_BlockSelectState, 0);
        EXPECT_EQ(PendingBlockCommand(), 0);
    }
    // Accepts whatever the dialog already shows.
    static Script ok() {
        return [](DialogDriver& dd) { dd.click(IDOK); };
    }
    // Captures `end` and `more` by value, because the script is stored and run after this helper
    // has returned. `more` runs after the end row is typed and before OK.
    static Script endRow(int end, Script more = {}) {
        return [end, more](DialogDriver& dd) {
            dd.type(GyouRangeDialog::kEndGyou, std::to_string(end));
            if (more)
                more(dd);
            dd.click(IDOK);
        };
    }
};

// ---------------------------------------------------------------------------------------------
// Print-form and address-book commands

TEST_F(BulkCommands, FormCommandsRunTheirHook) {
    // A single item with one priced row, so that ID_HYOUSI has an amount to format.
    estimate({{priced("1", "100")}});
    std::map<int, int> ran;
    // Six commands only count their runs through these replaced hooks. ID_HYOUSI gets its own hook
    // below, which also looks at the document.
    for (int id : {ID_ADRESS, ID_HYOUSI_FORM, ID_HEDDER, ID_ADRESS_FILE,
                   ID_HYOUSI_CHANGE, ID_ADRESS_PRINT_FILE})
        recalcSeams().formDialogs[id] = [&ran, id] { ++ran[id]; };
    std::string kingakuSeen;
    // The last cover field holds the amount, space-padded to "     1234567". m_KingakuText is
    // emptied so the hook can see that the command filled it, in grouped form "1,234,567", before
    // the hook ran.
    doc->m_HyousiData[CKivDoc::kHyousiDataCount - 1] = "     1234567";
    doc->m_KingakuText.clear();
    recalcSeams().formDialogs[ID_HYOUSI] = [&] {
        ++ran[ID_HYOUSI];
        kingakuSeen = doc->m_KingakuText;
        EXPECT_EQ(g_pKivDoc, doc.get());
    };
    // Seven commands each run once. The checks below demand exactly seven distinct ids, each
    // counted once, so no command may trigger another's hook.
    for (int id : {ID_HYOUSI, ID_ADRESS, ID_HYOUSI_FORM, ID_HEDDER, ID_ADRESS_FILE,
                   ID_HYOUSI_CHANGE, ID_ADRESS_PRINT_FILE})
        run(id);
    for (const auto& [id, n] : ran)
        EXPECT_EQ(n, 1) << id;
    EXPECT_EQ(ran.size(), 7u);
    EXPECT_NE(kingakuSeen.find("1,234,567"), std::string::npos) << kingakuSeen;
}

// ---------------------------------------------------------------------------------------------
// Deletion commands

// A row with every field the deletion commands look at filled.
Fields fullRow(const std::string& name) {
    // Every watched field and Hokyuu are non-blank, so a blanked field shows as empty. Hokyuu is
    // 1.2, so a reset to 1.0 can be told apart from leaving it alone.
    return {{G::Hinmei, name},     {G::Bikou1, "b1"},        {G::Bikou2, "b2"},        {G::Zai1Bikou, "z1"},
            {G::Zai7Bikou, "z7"},  {G::Roumu1Bikou, "r1"},   {G::Roumu3Bikou, "r3"},   {G::Bukake1, "0.25"},
            {G::Bukake2, "0.5"},   {G::Roumu3Bukake, "0.75"}, {G::TugiteRitu, "0.1"},  {G::SetugouRitu, "0.2"},
            {G::SijiRitu, "0.3"},  {G::HaturiRitu, "0.4"},    {G::UnpanRitu, "0.5"},   {G::FuzokuRitu, "0.6"},
            {G::ZatuzaiRitu, "0.7"}, {G::Sonota1Ritu, "0.8"}, {G::Sonota2Ritu, "0.9"}, {G::Hokyuu, "1.2"}};
}

// Eighteen fields are checked on every row. Hinmei is left out, and Hokyuu is checked on its own
// because one command resets it rather than blanking it.
const std::vector<int> kWatched = {G::Bikou1,     G::Bikou2,      G::Zai1Bikou,  G::Zai7Bikou,   G::Roumu1Bikou,
                                   G::Roumu3Bikou, G::Bukake1,     G::Bukake2,    G::Roumu3Bukake, G::TugiteRitu,
                                   G::SetugouRitu, G::SijiRitu,    G::HaturiRitu, G::UnpanRitu,   G::FuzokuRitu,
                                   G::ZatuzaiRitu, G::Sonota1Ritu, G::Sonota2Ritu};

TEST_F(BulkCommands, EachDeletionBlanksItsFieldsOnly) {
    struct Case {
        int command;
        bool range;
        int dialogId;
        std::vector<int> blanked;
        std::string hokyuu;
    };
    // The first two commands run over the whole estimate with no dialog. The last two take a range
    // and a dialog. Only ID_BUKAKE_BIKOU2_DELETE expects Hokyuu to become 1.0; the others leave it
    // at 1.2.
    const std::vector<Case> cases = {
        {ID_SONOTA_ROUMU_DELETE, false, 0, {G::Sonota1Ritu, G::Sonota2Ritu}, "1.2"},
        {ID_BIKOU2_DELETE, false, 0,
         {G::Bikou2, G::Zai1Bikou, G::Zai7Bikou, G::Roumu1Bikou, G::Roumu3Bikou}, "1.2"},
        {ID_HATURI_DELETE, true, CHaturi_delDialog::kDialogId, {G::HaturiRitu}, "1.2"},
        {ID_BUKAKE_BIKOU2_DELETE, true, CRoumu_bikou2delDialog::kDialogId,
         {G::Bukake1, G::Bukake2, G::Sonota1Ritu, G::Sonota2Ritu, G::FuzokuRitu, G::TugiteRitu, G::SetugouRitu,
          G::SijiRitu, G::HaturiRitu, G::ZatuzaiRitu, G::Bikou2, G::Zai1Bikou, G::Zai7Bikou, G::Roumu1Bikou,
          G::Roumu3Bikou},
         "1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Item 1 has three rows and item 2 has one. Row 3 of item 1 is snapshotted because it lies
        // outside the range 1-2 the range commands pick.
        estimate({{fullRow("A"), fullRow("B"), fullRow("C")}, {fullRow("D")}});
        const std::string untouched = doc->WorkGyouAt(3);
        if (c.range) {
            rangeCommand(c.command, 1, 2, c.dialogId, ok(), {true});
        } else {
            // The cursor is placed on a field none of the commands touch, so the checks below can
            // show it stays put. Whole-estimate commands ask one question, answered yes.
            placeCursor(2, 2, G::Kikaku);
            QueueKivAnswer(true);
            run(c.command);
            // The cursor is where it was.
            EXPECT_EQ(cursorRow(), 2);
            EXPECT_EQ(field(), G::Kikaku);
            // Item 1 stays current even though the command also rewrote item 2's row.
            EXPECT_EQ(doc->m_CurKoumoku[0], 1);
        }
        // Whole-estimate commands reach every row of every item; range commands rows 1-2 only.
        const std::vector<std::pair<int, int>> changed =
            c.range ? std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}
                    : std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}, {2, 1}};
        // For each changed row, a watched field must be empty exactly when the case lists it. For
        // example, ID_HATURI_DELETE empties HaturiRitu and leaves the other seventeen filled.
        for (const auto& [item, gyou] : changed) {
            for (int f : kWatched) {
                const bool blank = std::find(c.blanked.begin(), c.blanked.end(), f) != c.blanked.end();
                EXPECT_EQ(poolAt(item, gyou, f).empty(), blank) << "item " << item << " row " << gyou << " field " << f;
            }
            EXPECT_EQ(poolAt(item, gyou, G::Hokyuu), c.hokyuu);
        }
        if (c.range)
            EXPECT_EQ(doc->WorkGyouAt(3), untouched);
        // The working item is still item 1 with its three rows, so nothing was added or dropped.
        EXPECT_EQ(doc->m_GyouCount, 3);
        // None of these deletions arms the block undo, unlike 数量変換, which leaves it at 1.
        EXPECT_EQ(g_BlockUndoReady, 0);
        // The view is released before the next case builds its estimate afresh.
        view.reset();
    }
}

// The watched fields of rows 1 and 2 of the current item.
std::vector<std::string> watched(const CKivDoc& d) {
    // Raw text is compared, so a change in padding counts as a change just as blanking does.
    std::vector<std::string> out;
    for (int g = 0; g < 2; ++g)
        for (int f : kWatched)
            out.emplace_back(G::raw(d.WorkGyouAt(g + 1), f));
    return out;
}

TEST_F(BulkCommands, DeclinedQuestionsChangeNothingAndRangesNeverGrowTheItem) {
    estimate({{fullRow("A"), fullRow("B")}});
    const std::vector<std::string> before = watched(*doc);
    // Both whole-estimate deletions are asked and declined here.
    QueueKivAnswer(false);
    run(ID_BIKOU2_DELETE);
    QueueKivAnswer(false);
    run(ID_SONOTA_ROUMU_DELETE);
    // ID_HATURI_DELETE gets its dialog accepted but the confirmation declined.
    // ID_BUKAKE_BIKOU2_DELETE is cancelled in its dialog, so no confirmation is queued for it.
    rangeCommand(ID_HATURI_DELETE, 1, 2, CHaturi_delDialog::kDialogId, ok(), {false});
    rangeCommand(ID_BUKAKE_BIKOU2_DELETE, 1, 2, CRoumu_bikou2delDialog::kDialogId,
                 [](DialogDriver& dd) { dd.click(IDCANCEL); }, {});
    EXPECT_EQ(watched(*doc), before);
    // After the declined and cancelled commands, the caret is shown again.
    EXPECT_TRUE(view->caret().visible);

    // An end row past the item's last: the item's rows change, no row is added.
    rangeCommand(ID_BUKAKE_BIKOU2_DELETE, 1, 2, CRoumu_bikou2delDialog::kDialogId, endRow(9999), {true});
    EXPECT_EQ(doc->m_GyouCount, 2);
    EXPECT_EQ(at(2, G::Bukake1), "");
    EXPECT_EQ(doc->PoolGyouCount() + 0, 2);
}

// ---------------------------------------------------------------------------------------------
// 数量変換

TEST_F(BulkCommands, QuantityConversionTable) {
    // The want strings are raw cell text, right-aligned in eight characters.
    struct Case {
        std::string factor, suu1, suu2, want1, want2;
    };
    // 2 × 12.5 gives "    25.0". Factor 1 still reformats 3 to "     3.0", while factor 0 leaves
    // both cells exactly as typed. 600000 × 2 = 1200000.0 does not fit eight characters, so Suu1
    // keeps "  600000" while Suu2 1.5 still becomes 3.0. 0.5 × 0.25 = 0.125 shows as "     0.1".
    const std::vector<Case> cases = {
        {"2", "12.5", "", "    25.0", "        "},
        {"1", "3", "", "     3.0", "        "},
        {"0", "12.5", "4", "    12.5", "       4"},
        {"2", "600000", "1.5", "  600000", "     3.0"},
        {"0.5", "0.25", "", "     0.1", "        "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor + " x " + c.suu1);
        Fields f = priced(c.suu1, "100");
        if (!c.suu2.empty())
            f.emplace_back(G::HiroidasiSuu2, c.suu2);
        // Row 2 lies outside the range 1..1 and must keep its "       7".
        estimate({{f, priced("7", "1")}});
        rangeCommand(ID_SUU_HENKAN, 1, 1, CSuuHenkanDialog::kDialogId,
                     [&](DialogDriver& dd) {
                         // The factor field opens at 1 before the case's factor is typed over it.
                         EXPECT_EQ(dd.text(CSuuHenkanDialog::kKakeritu), "1");
                         dd.type(CSuuHenkanDialog::kKakeritu, c.factor);
                         dd.click(IDOK);
                     },
                     {true});
        EXPECT_EQ(raw(1, G::HiroidasiSuu1), c.want1);
        EXPECT_EQ(raw(1, G::HiroidasiSuu2), c.want2);
        EXPECT_EQ(raw(2, G::HiroidasiSuu1), "       7");
        // Conversion arms the block undo, unlike the deletions.
        EXPECT_EQ(g_BlockUndoReady, 1);
        // Only the overflow case reports, once, giving the count of rows that did not fit and the
        // first row with its value.
        const bool overflow = c.suu1 == "600000";
        EXPECT_EQ(messagesWith("8桁に収まらない"), overflow ? 1 : 0);
        if (overflow)
            EXPECT_EQ(messagesWith("1件、最初は1行目の 1200000.0"), 1) << messages().front();
        // The view is released before the next case builds its estimate.
        view.reset();
    }
}

TEST_F(BulkCommands, QuantityConversionIsUndoneInOneStepAndRecalculates) {
    // Under factor 1.5, 2 becomes 3.0 and 3 becomes 4.5. The amount is recalculated at once: 3.0 ×
    // 100 = 300.
    estimate({{priced("2", "100"), priced("3", "100")}});
    rangeCommand(ID_SUU_HENKAN, 1, 2, CSuuHenkanDialog::kDialogId,
                 [](DialogDriver& dd) {
                     dd.type(CSuuHenkanDialog::kKakeritu, "1.5");
                     dd.click(IDOK);
                 },
                 {true});
    EXPECT_EQ(at(1, G::HiroidasiSuu1), "3.0");
    EXPECT_EQ(at(2, G::HiroidasiSuu1), "4.5");
    EXPECT_EQ(at(1, G::Kingaku1), "300");
    // A single undo brings back both rows' quantities as they were typed.
    run(ID_EDIT_UNDO);
    EXPECT_EQ(at(1, G::HiroidasiSuu1), "2");
    EXPECT_EQ(at(2, G::HiroidasiSuu1), "3");
}

// A total over the whole item standing above the rows converted, with an expense and the tax
// below them: the total takes the new amounts, as after typing the quantities.
TEST_F(BulkCommands, QuantityConversionBringsATotalAboveTheRowsUpToDate) {
    // The rows are a total, 200, 300, a 10 % expense and 8 % tax. Before: expense 50 is 10 % of
    // 500, tax 44 is 8 % of 550, and the total is 500 + 50 + 44 = 594. After × 2 the rows are 400
    // and 600, giving 100, 88 and 1188.
    estimate({{kindRow(EnzanCode::HyousiKei), priced("2", "100"), priced("3", "100"),
               kindRow(EnzanCode::Keihi1, {{G::Kakeritu, "0.1"}}), kindRow(EnzanCode::Syouhizei, {{G::Kakeritu, "0.08"}})}});
    view->RecalcKoumoku();
    ASSERT_EQ(at(4, G::Kingaku1), "50");
    ASSERT_EQ(at(5, G::Kingaku1), "44");
    ASSERT_EQ(at(1, G::Kingaku1), "594");
    rangeCommand(ID_SUU_HENKAN, 2, 3, CSuuHenkanDialog::kDialogId,
                 [](DialogDriver& dd) {
                     dd.type(CSuuHenkanDialog::kKakeritu, "2");
                     dd.click(IDOK);
                 },
                 {true});
    EXPECT_EQ(at(4, G::Kingaku1), "100");
    EXPECT_EQ(at(5, G::Kingaku1), "88");
    EXPECT_EQ(at(1, G::Kingaku1), "1188");
}

// A quantity typed and not entered, then a rate 歩掛け選択 sent into the row, the row then left
// with Down or Enter: the quantity is entered as Enter enters it, the total, expense and tax rows
// following it, and the rate waits for the next recalculation: the item is what a recalculation
// of its rows without the rate makes of it.
TEST_F(BulkCommands, ARateSentAndTheRowLeftBringsTheItemsTotalsUpToDate) {
    // The same scenario runs twice, leaving the row first with Down and then with Enter.
    for (const int leave : {int(kiv::ui::VK_DOWN), int(kiv::ui::VK_RETURN)}) {
        SCOPED_TRACE(leave == kiv::ui::VK_DOWN ? "Down" : "Enter");
        // The last rate number is static and outlives a case, so it is cleared to make both passes
        // open the rate dialog alike.
        CBukakeDialog::s_LastBukakeNo.clear();
        ASSERT_TRUE(kiv::files::writeFileAtomically(exeDir / "分電盤.dat",
                                                    BukakeRecord::format("1", kiv::text::sj("分電盤"), "", "2.5")));
        estimate({{kindRow(EnzanCode::HyousiKei), priced("2", "100"), priced("3", "100", {{G::Roumu1No, "18"}}),
                   kindRow(EnzanCode::Keihi1, {{G::Kakeritu, "0.1"}}), kindRow(EnzanCode::Syouhizei, {{G::Kakeritu, "0.08"}})}});
        view->RecalcKoumoku();
        ASSERT_EQ(at(1, G::Kingaku1), "594");
        // A quantity typed and not yet entered, as the calculator leaves it.
        placeCursor(3, 3, G::HiroidasiSuu1);
        // The 6 is typed into the quantity cell but not entered.
        backend.sendChar(*view, '6');
        sendRate();
        ASSERT_EQ(at(3, G::Bukake1), "5.000");
        if (leave == kiv::ui::VK_DOWN)
            backend.sendKeyDown(*view, kiv::ui::VK_DOWN);
        else
            enter();
        // The snapshot is taken right after leaving. Row 3 is 6 × 100 = 600, so the typed quantity
        // was entered.
        std::vector<std::string> left;
        for (int k = 1; k <= 5; ++k)
            left.push_back(at(k, G::Kingaku1));
        EXPECT_EQ(left[2], "600") << "the quantity typed";
        // The rate is then blanked and the item recalculated, and the result must equal the
        // snapshot. So 200 + 600 = 800, the expense is 80, and the tax is 8 % of 880 = 70.4 → 70,
        // all without the rate.
        G::blank(doc->EditWorkGyou(3), G::Bukake1);
        view->RecalcKoumoku();
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(left[static_cast<std::size_t>(k - 1)], at(k, G::Kingaku1)) << "row " << k << " after the row was left";
        view.reset();
    }
}

// A rate sent into a row priced by its labour line, and nothing typed: the row waits for its next
// recalculation. Leaving the row with Down prices the row with the rate, and the item's total,
// expense and tax rows follow it then, as a recalculation of the whole item makes them.
TEST_F(BulkCommands, ARowPricedWithAWaitingRateAsItIsLeftBringsItsItemAlong) {
    CBukakeDialog::s_LastBukakeNo.clear();
    ASSERT_TRUE(kiv::files::writeFileAtomically(exeDir / "分電盤.dat",
                                                BukakeRecord::format("1", kiv::text::sj("分電盤"), "", "2.5")));
    estimate({{kindRow(EnzanCode::HyousiKei), priced("2", "100"),
               priced("3", "", {{G::Roumu1No, "18"}, {G::Bukake1, "0.1"}, {G::FukuHyouji, "1"}}),
               kindRow(EnzanCode::Keihi1, {{G::Kakeritu, "0.1"}}), kindRow(EnzanCode::Syouhizei, {{G::Kakeritu, "0.08"}})}});
    view->RecalcKoumoku();
    ASSERT_EQ(at(3, G::Kingaku1), "5700");   // 3 × 0.1 × 19000
    placeCursor(3, 3, G::HiroidasiSuu1);
    sendRate();
    ASSERT_EQ(at(3, G::Bukake1), "5.000");
    // Here nothing was typed, and leaving the row alone must apply the waiting rate: 3 × 5 × 19000
    // = 285000.
    backend.sendKeyDown(*view, kiv::ui::VK_DOWN);
    EXPECT_EQ(at(3, G::Kingaku1), "285000") << "the row left is priced with the rate";
    // The item as a recalculation of all its rows makes it: 3 × 5 × 19000 + 200, then 10 % and
    // 8 % of what stands above, the fraction dropped.
    const std::vector<std::string> want = {"338817", "200", "285000", "28520", "25097"};
    // 200 + 285000 = 285200, and its 10 % is 28520. 8 % of 313720 is 25097.6 → 25097. 313720 +
    // 25097 = 338817.
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(at(k, G::Kingaku1), want[static_cast<std::size_t>(k - 1)]) << "row " << k;
}

// ---------------------------------------------------------------------------------------------
// 撤去歩掛等に変換

class TekkyoCommand : public BulkCommands {
protected:
    // The settings file sits next to the rate table in exeDir, and tests compare its bytes
    // directly.
    std::filesystem::path setteiPath() const { return exeDir / "電気設定.ett"; }
    // An estimate of `rows` in item 1, its settings record with removal factor `kakeritu` and
    // composite rounding `mode` written to the settings file.
    void build(const std::vector<Fields>& rows, int mode, const std::string& kakeritu = "0.10") {
        // The removal factor and rounding mode go into the record, the document, and the file at
        // the path the document points to. ParseSettei then runs after both, so the document's
        // parsed settings and the file agree before any conversion.
        estimate({rows}, 0, mode);
        SetteiRecord r;
        ASSERT_TRUE(r.setTekkyoRitu(kakeritu));
        ASSERT_TRUE(r.setFukugouMarume(mode));
        doc->m_Settei = r;
        doc->m_SetteiPath = setteiPath();
        ASSERT_TRUE(writeSetteiFile(setteiPath(), r));
        doc->ParseSettei();
        settings(0, mode, 0);
    }
    // The conversion of rows `from`..`to` with kind of work number `kind` (1-28) and more choices.
    void convert(int from, int to, int kind, Script choices = {}, bool confirm = true) {
        // The lambda captures `kind` and `choices` by reference. That is valid only because
        // rangeCommand runs the script before convert returns. Kinds are numbered 1-28, but the
        // list is zero-based, hence kind - 1.
        rangeCommand(ID_TEKKYO_BUKAKE, from, to, CTekkyoBukakeDialog::kDialogId,
                     [&](DialogDriver& dd) {
                         dd.select(CTekkyoBukakeDialog::kKousyu, kind - 1);
                         if (choices)
                             choices(dd);
                         dd.click(IDOK);
                     },
                     {confirm});
    }
    // A missing file reads as "?", so the comparison fails instead of matching an empty snapshot.
    std::string fileBytes() const { return kiv::files::readFile(setteiPath()).value_or("?"); }
};

TEST_F(TekkyoCommand, DialogListsTheKindsAndKeepsThePairsExclusive) {
    // There are 28 kinds, each 27 bytes once converted with sj, and 14 of them count as reuse
    // kinds. Kind 24 (index 23) carries factor 0.5.
    ASSERT_EQ(CTekkyoBukakeDialog::kousyuList().size(), 28u);
    int saisiyou = 0;
    for (const char* k : CTekkyoBukakeDialog::kousyuList()) {
        EXPECT_EQ(sj(k).size(), 27u) << k;
        saisiyou += CTekkyoBukakeDialog::isSaisiyou(sj(k));
    }
    EXPECT_EQ(saisiyou, 14);
    EXPECT_EQ(CTekkyoBukakeDialog::kousyuFactorText(sj(CTekkyoBukakeDialog::kousyuList()[23])), "0.5");

    // Factor 0.15 is written so the dialog can be seen to prefill it from the settings.
    build({priced("1", "100")}, 3, "0.15");
    backend.expectDialog(
        [](DialogDriver& dd) {
            EXPECT_EQ(dd.textUtf8(CTekkyoBukakeDialog::kKousyu), CTekkyoBukakeDialog::kStartKousyu);
            EXPECT_EQ(dd.text(CTekkyoBukakeDialog::kSonotaKakeritu), "0.15");
            EXPECT_EQ(dd.dialog().getCount(CTekkyoBukakeDialog::kKousyu), 28);
            // kToBikou2 starts checked. Clicking kToBikou1 unchecks it, and kSaisiyou then
            // kToritukeOnly leaves only the latter, so each pair is exclusive.
            EXPECT_EQ(dd.dialog().isChecked(CTekkyoBukakeDialog::kToBikou2), 1);
            dd.type(CTekkyoBukakeDialog::kStartGyou, "5");
            dd.click(CTekkyoBukakeDialog::kToBikou1);
            EXPECT_EQ(dd.dialog().isChecked(CTekkyoBukakeDialog::kToBikou1), 1);
            EXPECT_EQ(dd.dialog().isChecked(CTekkyoBukakeDialog::kToBikou2), 0);
            dd.click(CTekkyoBukakeDialog::kSaisiyou);
            dd.click(CTekkyoBukakeDialog::kToritukeOnly);
            EXPECT_EQ(dd.dialog().isChecked(CTekkyoBukakeDialog::kSaisiyou), 0);
            EXPECT_EQ(dd.dialog().isChecked(CTekkyoBukakeDialog::kToritukeOnly), 1);
            // What was typed stays when a box is clicked.
            EXPECT_EQ(dd.text(CTekkyoBukakeDialog::kStartGyou), "5");
            dd.click(IDCANCEL);
        },
        CTekkyoBukakeDialog::kDialogId);
    // The dialog is run directly, not through the command, after the document is made current.
    CTekkyoBukakeDialog dlg;
    doc->MakeCurrent();
    EXPECT_EQ(dlg.doModal(), IDCANCEL);
}

TEST_F(TekkyoCommand, RatesAreScaledAndFormattedByRoundingMode) {
    struct Case {
        int mode, kind;
        bool reinstall;
        std::string rate, want;
    };
    // Kind 1's factor is 0.3. 4.1236 × 0.3 = 1.23708, so mode 3 gives 1.2371 and mode 1 gives
    // 1.2370. With reinstall the factor is 1 + k: 80 × 1.5 = 120.00 for kind 24, and 10 × 1.4 =
    // 14.000 for kind 12. Kind 14 has a blank factor and keeps 4.1236.
    const std::vector<Case> cases = {
        {3, 1, false, "4.1236", "1.2371"}, {1, 1, false, "4.1236", "1.2370"}, {3, 1, false, "0.25", "0.0750"},
        {1, 1, false, "0.25", "0.0750"},   {3, 24, true, "80", "120.00"},    {1, 24, true, "80", "120.00"},
        {3, 12, true, "10", "14.000"},     {3, 14, false, "4.1236", "4.1236"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.kind) + " " + c.rate);
        // The extra fields show what conversion does besides the rate. Unit prices and Bikou1 are
        // emptied, Sonota1Ritu takes the settings factor 0.10, and Hokyuu becomes 1.0.
        build({priced("1", "100", {{G::Bukake1, c.rate}, {G::Bikou1, "keep?"}, {G::Zai3Tanka1, "50"},
                                   {G::Sonota1Ritu, "0.5"}, {G::Hokyuu, "1.2"}})},
              c.mode);
        convert(1, 1, c.kind, c.reinstall ? Script([](DialogDriver& dd) { dd.click(CTekkyoBukakeDialog::kSaisiyou); })
                                          : Script());
        EXPECT_EQ(at(1, G::Bukake1), c.want);
        EXPECT_EQ(at(1, G::Tanka1), "");
        EXPECT_EQ(at(1, G::Zai3Tanka1), "");
        EXPECT_EQ(at(1, G::Bikou1), "");
        EXPECT_EQ(at(1, G::Sonota1Ritu), "0.10");
        EXPECT_EQ(at(1, G::Hokyuu), "1.0");
        // This is the factor text the note shows: three blanks for kind 14, otherwise the kind's
        // factor.
        const std::string kf = c.kind == 14 ? "   " : c.kind == 24 ? "0.5" : c.kind == 12 ? "0.4" : "0.3";
        // The old rate is right-aligned in six characters, for example "  0.25".
        std::string rateText(6, ' ');
        rateText.replace(6 - c.rate.size(), c.rate.size(), c.rate);
        // The note's trailing blanks are trimmed before comparing, since kind 14's blank factor
        // leaves the note ending in spaces.
        const std::string note = c.reinstall ? "歩掛" + rateText + "人x(1+撤去掛率" + kf + ")" : "歩掛" + rateText + "人x 撤去掛率" + kf;
        EXPECT_EQ(kiv::text::toUtf8(G::text(doc->WorkGyouAt(1), G::Roumu1Bikou)),
                  std::string(kiv::text::trimRightBlanks(note)));
        // A reinstall gives 撤去(再使用)+再取付, kind 12 alone gives 撤去(再使用), and every other kind gives
        // 撤去.
        const std::string want2 = c.reinstall ? "撤去(再使用)+再取付" : c.kind == 12 ? "撤去(再使用)" : "撤去";
        EXPECT_EQ(kiv::text::toUtf8(G::text(doc->WorkGyouAt(1), G::Bikou2)), want2);
        view.reset();
    }
}

TEST_F(TekkyoCommand, InstallationOnlyKeepsRatesAndReinstallNeedsAReuseKind) {
    // Installation only leaves the rate, Sonota1Ritu and Hokyuu as they were. It only writes 再使用
    // and the rate note.
    build({priced("1", "100", {{G::Bukake1, "2.5"}, {G::Sonota1Ritu, "0.5"}, {G::FukuHyouji, "1"}, {G::Hokyuu, "1.2"}})}, 3);
    convert(1, 1, 1, [](DialogDriver& dd) { dd.click(CTekkyoBukakeDialog::kToritukeOnly); });
    EXPECT_EQ(at(1, G::Bukake1), "2.5");
    EXPECT_EQ(at(1, G::Sonota1Ritu), "0.5");
    EXPECT_EQ(at(1, G::Hokyuu), "1.2");
    EXPECT_EQ(kiv::text::toUtf8(G::text(doc->WorkGyouAt(1), G::Bikou2)), "再使用");
    EXPECT_EQ(kiv::text::toUtf8(G::text(doc->WorkGyouAt(1), G::Roumu1Bikou)), "歩掛   2.5人");

    // Reinstall with kind 1 is refused with a message, because kind 1 is not a reuse kind. Bikou2
    // and the rate stay exactly as the first conversion left them.
    const std::string before(G::raw(doc->WorkGyouAt(1), G::Bikou2));
    convert(1, 1, 1, [](DialogDriver& dd) { dd.click(CTekkyoBukakeDialog::kSaisiyou); });
    EXPECT_EQ(messagesWith("工種が 再使用 になっていません。"), 1);
    EXPECT_EQ(G::raw(doc->WorkGyouAt(1), G::Bikou2), before);
    EXPECT_EQ(at(1, G::Bukake1), "2.5");
}

TEST_F(TekkyoCommand, TheRemovalFactorIsCheckedBeforeTheFileIsWritten) {
    build({priced("1", "100", {{G::Bukake1, "2"}})}, 3);
    // A NUL inside the record survives the rewrite.
    std::string bytes(doc->m_Settei.bytes());
    // A NUL byte is set inside the settings record, so the check at 494 shows the rewrite keeps
    // the surrounding bytes.
    bytes[200] = '\0';
    doc->m_Settei = SetteiRecord::fromBytes(bytes);
    ASSERT_TRUE(writeSetteiFile(setteiPath(), doc->m_Settei));
    const std::string fileBefore = fileBytes();
    const std::string rowBefore(G::raw(doc->WorkGyouAt(1), G::Bukake1));
    // For each of these factors, OK raises the message and the dialog stays open, so it is
    // cancelled. No confirmation is queued, and the file and the row must stay byte for byte.
    for (const char* bad : {"abcd", "0.1", "-0.1", "1.2x"}) {
        SCOPED_TRACE(bad);
        rangeCommand(ID_TEKKYO_BUKAKE, 1, 1, CTekkyoBukakeDialog::kDialogId,
                     [&](DialogDriver& dd) {
                         dd.type(CTekkyoBukakeDialog::kSonotaKakeritu, bad);
                         backend.expectMessageBox(IDOK, "取付工のその他の入力された数値が不適切です。");
                         dd.click(IDOK);
                         EXPECT_FALSE(dd.ended());
                         dd.click(IDCANCEL);
                     },
                     {});
        EXPECT_EQ(fileBytes(), fileBefore);
        EXPECT_EQ(G::raw(doc->WorkGyouAt(1), G::Bukake1), rowBefore);
    }
    // Refused factors leave no block undo armed.
    EXPECT_EQ(g_BlockUndoReady, 0);

    // 0.25 is accepted. The file must equal the old bytes with only the four bytes at
    // TekkyoRituPos replaced, NUL included. The rate is 2 × 0.3 for kind 1 = 0.6000.
    convert(1, 1, 1, [](DialogDriver& dd) { dd.type(CTekkyoBukakeDialog::kSonotaKakeritu, "0.25"); });
    std::string want = fileBefore;
    want.replace(SetteiRecord::TekkyoRituPos, 4, "0.25");
    EXPECT_EQ(fileBytes(), want);
    EXPECT_EQ(doc->m_Settei.tekkyoRitu(), "0.25");
    EXPECT_EQ(at(1, G::Bukake1), "0.6000");
    // One undo brings the row back.
    EXPECT_EQ(g_BlockUndoReady, 1);
    // One undo restores the row's rate of 2.
    run(ID_EDIT_UNDO);
    EXPECT_EQ(at(1, G::Bukake1), "2");
}

TEST_F(TekkyoCommand, ARateThatDoesNotFitLeavesItsRowAndIsReportedOnce) {
    // Rows 1 and 3 have rates too large to fit after conversion, and row 2's rate of 2 fits.
    build({priced("1", "100", {{G::Bukake1, "900000"}}), priced("1", "100", {{G::Bukake1, "2"}}),
           priced("1", "100", {{G::Bukake1, "800000"}})},
          3);
    // Rows 1 and 3 are left whole, with rate, unit price and note untouched. Row 2 becomes 3.4000.
    // One message counts the two rows and names row 1 as the first.
    convert(1, 3, 13, [](DialogDriver& dd) { dd.click(CTekkyoBukakeDialog::kSaisiyou); });
    EXPECT_EQ(at(1, G::Bukake1), "900000");
    EXPECT_EQ(at(1, G::Tanka1), "100");
    EXPECT_EQ(at(1, G::Roumu1Bikou), "");
    EXPECT_EQ(at(2, G::Bukake1), "3.4000");
    EXPECT_EQ(at(3, G::Bukake1), "800000");
    EXPECT_EQ(messagesWith("2行、最初は1行目"), 1);
}

} // namespace
} // namespace kivtest
