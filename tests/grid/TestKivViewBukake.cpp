// 歩掛け選択 and 歩掛けﾌｧｲﾙ選択 of the estimate view, end to end on the headless backend: the
// selection, the calculator over a table in the temporary program folder, and the rate written
// into 歩掛１ of the current row.
#include <gtest/gtest.h>

#include "estimate/RecalcSeams.h"
#include "estimate/RoumuList.h"
#include "estimate/RoumuRecord.h"
#include "grid/KivViewFixture.h"
#include "platform/profile/Profile.h"
#include "platform/text/Number.h"
#include "pricing/BukakeDialog.h"
#include "pricing/BukakeFileDialog.h"
#include "pricing/BukakeRecord.h"
#include "pricing/BukakeSelectDialog.h"
#include "recalc/KivRecalc.h"
#include "resources/KivDialogResources.h"

using namespace kivtest;
using kiv::ui::IDCANCEL;
using kiv::ui::IDOK;
using Driver = kiv::ui::headless::DialogDriver;
using D = CBukakeDialog;

namespace {

// The exact text of the message the view records when an item already holds its most rows;
// AFullItemRefusesTheRowAfterItsLast compares the recorded messages against it.
const std::string kKoumokuFull = "１項目の行数が最大値を超えました。これ以上は入力できません。";

// Adds a rate table on disk and helpers to the estimate-view fixture; the helpers queue scripts
// for the dialogs that ID_BUKAKE_SELECT opens, one after another.
class KivViewBukakeTest : public KivViewFixture {
protected:
    void SetUp() override {
        KivViewFixture::SetUp();
        // s_LastBukakeNo belongs to the class, not to one dialog, so it is cleared before each
        // test to keep one test's choice out of the next.
        CBukakeDialog::s_LastBukakeNo.clear();
        // Written after the base SetUp, so the reference files are already in exeDir; its single
        // line carries rate 2.5, which sevenAndSend takes back.
        ASSERT_TRUE(kiv::files::writeFileAtomically(exeDir / "分電盤.dat",
                                                    BukakeRecord::format("1", sj("分電盤"), "", "2.5")));
    }
    // 歩掛け呼出 → 電気設備盤歩掛, then the calculator script.
    void expectSelection(std::function<void(Driver&)> calc) {
        // Scripts are queued in the order the dialogs open: the selection dialog first, then the
        // calculator, each matched by its dialog id.
        backend.expectDialog([](Driver& dr) { dr.click(1260); }, CBukakeSelectDialog::kDialogId);
        backend.expectDialog(std::move(calc), D::kDialogId);
    }
    // Line 1 (rate 2.5) taken back, quantity 3, added: 7.5 corrects to 7.
    static void sevenAndSend(Driver& dr) {
        // The list's first line is double-clicked before the quantity is typed, so 歩掛追加 works on
        // rate 2.5: 2.5 x 3 = 7.5.
        dr.doubleClick(D::kList, 0).type(D::kSuuryou, "3").click(D::kBukakeAdd);
        EXPECT_EQ(dr.text(D::kSyuusei), "7");
        dr.click(D::kUtiwakeSend);
    }
    // Reads the document's working row, not the grid's edit buffer, so the checks see what was
    // stored.
    std::string workRow(int gyou) const { return doc->WorkGyouAt(gyou); }
    // The raw six-character field: a rate reads like " 7.000", and six blanks mean no rate.
    std::string bukake1(int gyou) const { return std::string(GyouRecord::raw(workRow(gyou), GyouRecord::Bukake1)); }
};

// The cursor stands on 品名 and not on 歩掛１, so this shows that the rate goes into 歩掛１ whatever field
// is current.
TEST_F(KivViewBukakeTest, TheSentRateGoesIntoRate1OfTheCurrentRow) {
    open(namedRows(3));
    placeCursor(2, 2, GyouRecord::Hinmei);
    expectSelection(sevenAndSend);
    ASSERT_TRUE(view->onCommand(ID_BUKAKE_SELECT));
    // The corrected 7 is written right-aligned with three decimals and fills all six characters.
    EXPECT_EQ(bukake1(2), " 7.000");
    EXPECT_EQ(GyouRecord::text(workRow(2), GyouRecord::Hinmei), "R2");
    EXPECT_EQ(bukake1(1), "      ");
    EXPECT_EQ(bukake1(3), "      ");
    EXPECT_TRUE(doc->IsModified());
    // The cursor stays where it was; nothing else was recalculated.
    EXPECT_EQ(cursorRow(), 2);
    EXPECT_EQ(screenRow(), 2);
    EXPECT_EQ(field(), GyouRecord::Hinmei);
    // The field position's offset is back at 品名's offset in the record, so the cursor's field was
    // restored and not only its number.
    EXPECT_EQ(view->m_FieldPos.Offset, GyouRecord::layout(GyouRecord::Hinmei).Offset);
    // The edit buffer holds the rate as well, so the next keystroke on the row will not overwrite
    // it with a stale copy.
    EXPECT_EQ(std::string(GyouRecord::raw(view->m_EditGyou, GyouRecord::Bukake1)), " 7.000");
    EXPECT_EQ(doc->m_GyouCount, 3);
}

TEST_F(KivViewBukakeTest, RowUnchangedWithoutASentRate) {
    // None of these endings lets a rate reach the row: 保存 or ｷｬﾝｾﾙ after adding, or sending before
    // anything was added.
    const std::pair<const char*, std::function<void(Driver&)>> endings[] = {
        {"保存", [](Driver& dr) { dr.doubleClick(D::kList, 0).click(D::kBukakeAdd).click(IDOK); }},
        {"ｷｬﾝｾﾙ", [](Driver& dr) { dr.doubleClick(D::kList, 0).click(D::kBukakeAdd).click(IDCANCEL); }},
        {"内訳に送る before 歩掛追加", [](Driver& dr) { dr.doubleClick(D::kList, 0).click(D::kUtiwakeSend); }},
    };
    for (const auto& [name, script] : endings) {
        SCOPED_TRACE(name);
        open(namedRows(2));
        placeCursor(1, 1, GyouRecord::Kigou);
        expectSelection(script);
        // Only the send-before-add case raises a message box; it is answered with OK.
        if (std::string(name).find("before") != std::string::npos)
            backend.expectMessageBox(IDOK, "歩掛けが正常に送れませんでした。");
        ASSERT_TRUE(view->onCommand(ID_BUKAKE_SELECT));
        EXPECT_EQ(bukake1(1), "      ");
        // open clears the modified flag on each pass, so the flag here shows only what this
        // command did.
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(field(), GyouRecord::Kigou);
    }
    // OK or キャンセル in 歩掛け呼出 itself.
    for (int end : {int(IDOK), int(IDCANCEL)}) {
        // Ending the selection dialog itself means the calculator never opens, so only one script
        // is queued.
        backend.expectDialog([end](Driver& dr) { dr.click(end); }, CBukakeSelectDialog::kDialogId);
        ASSERT_TRUE(view->onCommand(ID_BUKAKE_SELECT));
        EXPECT_FALSE(doc->IsModified());
    }
}

// Row 3 of a two-row item is the row after the last; sending a rate there creates it.
TEST_F(KivViewBukakeTest, OnTheRowAfterTheLastTheRowIsAppendedWithTheRate) {
    open(namedRows(2));
    placeCursor(3, 3, GyouRecord::Kigou);
    expectSelection(sevenAndSend);
    ASSERT_TRUE(view->onCommand(ID_BUKAKE_SELECT));
    EXPECT_EQ(doc->m_GyouCount, 3);
    // The appended row's key names item 1 and row 3, in the same form as writeKey gives the other
    // rows.
    EXPECT_EQ(workRow(3).substr(0, 8), "00010003");
    // The new row gets the same default in this field that any new row gets.
    EXPECT_EQ(GyouRecord::raw(workRow(3), GyouRecord::Hokyuu), GyouRecord::DefaultHokyuu);
    EXPECT_EQ(bukake1(3), " 7.000");
    EXPECT_EQ(cursorRow(), 3);
    EXPECT_EQ(field(), GyouRecord::Kigou);
}

TEST_F(KivViewBukakeTest, AFullItemRefusesTheRowAfterItsLast) {
    std::vector<std::string> rows;
    // Fills item 1 up to m_MaxGyou rows, so the row after them cannot be created.
    for (int k = 1; k <= CKivView::m_MaxGyou; ++k)
        rows.push_back(makeRow(k));
    open(rows);
    placeCursor(CKivView::m_MaxGyou + 1, 5, GyouRecord::Kigou);
    expectSelection(sevenAndSend);
    ASSERT_TRUE(view->onCommand(ID_BUKAKE_SELECT));
    // The refusal records only the message: no row, no change to the document, and the cursor
    // stays past the last row.
    EXPECT_EQ(KivRecordedMessages(), std::vector<std::string>{kKoumokuFull});
    EXPECT_EQ(doc->m_GyouCount, CKivView::m_MaxGyou);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(cursorRow(), CKivView::m_MaxGyou + 1);
}

// Worked number: 41.152 x 3 = 123.456; the field keeps only the first six characters, "123.45", so
// the rate is cut and not rounded.
TEST_F(KivViewBukakeTest, ARateOfAHundredOrMoreIsCutToTheFieldsSixCharacters) {
    ASSERT_TRUE(kiv::files::writeFileAtomically(exeDir / "歩掛.dat", BukakeRecord::format("1", "X", "", "41.152")));
    open(namedRows(1));
    placeCursor(1, 1, GyouRecord::Kigou);
    backend.expectDialog([](Driver& dr) { dr.click(1259); }, CBukakeSelectDialog::kDialogId);
    backend.expectDialog(
        [](Driver& dr) {
            dr.doubleClick(D::kList, 0).type(D::kSuuryou, "3").click(D::kBukakeAdd);
            EXPECT_EQ(dr.text(D::kSyuusei), "123.456");
            dr.click(D::kUtiwakeSend);
        },
        D::kDialogId);
    ASSERT_TRUE(view->onCommand(ID_BUKAKE_SELECT));
    EXPECT_EQ(bukake1(1), "123.45");
}

// The chosen path goes to the user profile and not to the document, so the document stays
// unmodified.
TEST_F(KivViewBukakeTest, FileCommandRunsTheChooser) {
    open(namedRows(1));
    backend.expectDialog(
        [&](Driver& dr) {
            dr.click(1263);
            // The path box opens on the table in the program folder.
            EXPECT_EQ(dr.textUtf8(CBukakeFileDialog::kPathBox), (exeDir.path() / "照明器具.dat").string());
            // Queues the path the browse dialog will answer with before the browse button is
            // clicked.
            backend.expectFile(exeDir.path() / "light.dat");
            dr.click(CBukakeFileDialog::kBrowse).click(IDOK);
        },
        CBukakeFileDialog::kDialogId);
    ASSERT_TRUE(view->onCommand(ID_BUKAKE_FILE));
    EXPECT_EQ(kiv::profile::Profile::user().getString("SyoumeiRoumu_Section", "SyoumeiRoumu_Data"),
              (exeDir.path() / "light.dat").string());
    EXPECT_FALSE(doc->IsModified());
}

} // namespace

namespace {

// A rate sent reaches the document as it does alone, whatever dialog ran on the row before it
// (詳細 closed with OK or キャンセル): stored, the grid's row the stored row, the document
// changed, and the row priced with it by the item's next recalculation.
TEST_F(KivViewBukakeTest, ARateSentIsStoredAndComputedAfterAnyDialog) {
    // The seams are reset before Connect, and Disconnect's destructor resets them again even if an
    // ASSERT ends the test early, so later tests run without recalculation hooks.
    recalcSeams() = RecalcSeams();
    KivRecalc::Connect();
    struct Disconnect {
        ~Disconnect() { recalcSeams() = RecalcSeams(); }
    } disconnect;
    // Eighteen entries, so labour number 18, the row's Roumu1No, is found at index 17.
    std::vector<RoumuRecord> lines(18);
    lines[17] = *RoumuRecord::build("18", sj("配管工"), "20000", "");
    const struct {
        const char* name;
        int detail;   // the button 詳細 was left with, 0: not opened
    } cases[] = {{"alone", 0}, {"after 詳細 OK", IDOK}, {"after 詳細 キャンセル", IDCANCEL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 1000 + 0.3 x 20000 = 7000 a unit, 10 units.
        open({makeRow(1, {{GyouRecord::Hinmei, "R1"}}),
              makeRow(2, {{GyouRecord::Hinmei, "R2"}, {GyouRecord::HiroidasiSuu1, "10"}, {GyouRecord::SekisanSuu1, "10"},
                          {GyouRecord::Tanka1, "1000"}, {GyouRecord::Bukake1, "0.3"}, {GyouRecord::Roumu1No, "18"},
                          {GyouRecord::FukugouTanka1, "7000"}, {GyouRecord::Kingaku1, "70000"}})});
        doc->m_Roumu = RoumuList(lines);
        doc->m_SetteiValues.FukugouMarume = 1;
        placeCursor(2, 2, GyouRecord::Hinmei);
        if (c.detail != 0) {
            backend.expectDialog([&c](Driver& dr) { dr.click(c.detail); }, res::IDD_KIVDIALOG);
            ASSERT_TRUE(view->onCommand(ID_SYOUSAI));
            // The flag is cleared after 詳細 so that IsModified below reflects only the sent rate.
            doc->SetModifiedFlag(false);
        }
        expectSelection(sevenAndSend);
        ASSERT_TRUE(view->onCommand(ID_BUKAKE_SELECT));
        EXPECT_EQ(bukake1(2), " 7.000");
        // Both copies are padded to full record length before comparing, so only their content is
        // checked.
        std::string shown = view->m_EditGyou, stored = workRow(2);
        GyouRecord::padLength(shown);
        GyouRecord::padLength(stored);
        EXPECT_EQ(shown, stored) << "the grid's row and the stored row differ";
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(cursorRow(), 2);
        EXPECT_EQ(field(), GyouRecord::Hinmei);
        // The item's next recalculation prices the row with its new rate: 1000 + 7 x 20000.
        view->RecalcKoumoku();
        // The row's stored composite price was 7000 before the rate was sent, so 141000 shows the
        // recalculation used the new rate.
        EXPECT_EQ(GyouRecord::toDecimal(workRow(2), GyouRecord::FukugouTanka1).toString(), "141000");
    }
}

} // namespace
