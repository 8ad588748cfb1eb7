// The labour-price and operation-category dialogs on the Qt backend (offscreen), rendered to PNGs
// under the build folder so their layout can be looked at.
#include "estimate/EnzanDialog.h"
#include "estimate/FukugouDialog.h"
#include "estimate/FukukirisuteDialog.h"
#include "estimate/MarumeDialog.h"
#include "estimate/SetteiDialog.h"
#include "estimate/KivDoc.h"
#include "estimate/KivMessage.h"
#include "estimate/RoumuDialog.h"
#include "estimate/RoumuFile.h"
#include "grid/CalcDialog.h"
#include "grid/CopyDialog.h"
#include "grid/GoukeiDialog.h"
#include "grid/MoveDialog.h"
#include "grid/TanniDialog.h"
#include "grid/TekkyoBukakeDialog.h"
#include "grid/TextreadDialog.h"
#include "master/MstFixture.h"
#include "platform/files/Files.h"
#include "platform/qt/QtBackend.h"
#include "print/FormDialog.h"
#include "print/HedderDialog.h"
#include "print/HyousiDialog.h"
#include "print/LayoutFileDialogs.h"
#include "platform/ui/App.h"
#include "platform/text/Cp932.h"
#include "platform/text/Number.h"
#include "qt/QtTestApp.h"
#include "support/TempDir.h"
#include "totals/SyuMoveDialog.h"
#include "totals/TotalConvert.h"
#include "totals/TotalDoc.h"
#include "totals/TotalFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QPushButton>
#include <QTest>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace kiv;
using namespace kiv::ui;
using kiv::text::sj;

namespace {

// Like the rate-dialog fixture, but with a 13-pixel font and run mode "1". It also owns an
// optional document that the tests create when their dialog needs one.
class QtEstimateDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        kiv::test::qtApp();
        m_OldFont = QApplication::font();
        QFont f("IPAGothic"); // the program's dialog font
        f.setPixelSize(13);
        QApplication::setFont(f);
        setBackend(&backend);
        // The run mode is process-wide; TearDown sets it back to empty so later tests do not start
        // under it.
        CKivDoc::SetRunMode("1");
        kiv::files::setUserFilesDirectory(exe.path());
    }
    void TearDown() override {
        // The document is released first, while the run mode, the user-files folder and the
        // backend it was made under are still in place.
        doc.reset();
        kiv::files::setUserFilesDirectory({});
        CKivDoc::SetRunMode("");
        ClearKivPrompts();
        collectGarbage();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setBackend(nullptr);
        QApplication::setFont(m_OldFont);
    }

    // Shows the dialog modeless, saves it as a PNG and returns its widget.
    QWidget* render(Dialog& d, const char* name) {
        // Unlike the rate-dialog fixture, this one pumps events five times without collecting
        // garbage. It also requires every caption to show ink, and the PNG name is reported with
        // any blank captions.
        EXPECT_TRUE(d.createModeless());
        d.show(true);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        QWidget* w = qt::QtBackend::widgetOf(d);
        EXPECT_TRUE(kiv::test::savePicture(w, name));
        // A null widget has already failed the save expectation; the caption check needs a widget
        // to grab, so it is skipped here.
        if (w) {
            EXPECT_EQ(kiv::test::captionsWithoutInk(w), std::vector<std::string>{}) << name;
        }
        return w;
    }

    kiv::test::ScopedProfileHome profile;
    kiv::test::TempDir exe;
    qt::QtBackend backend;
    // Created only by the tests whose dialogs need a document; tests that use none leave it null.
    std::unique_ptr<CKivDoc> doc;
    QFont m_OldFont;
};

TEST_F(QtEstimateDialogs, LabourDialogShowsTheEstimatesLines) {
    RoumuList list;
    const char* trades[] = {"普通作業員", "特殊作業員", "電工", "配管工", "機械工"};
    int n = 1;
    for (const char* t : trades) {
        // For n = 4 the first price is 15000 + 4 × 1250 = 20000 and the second is 15000 + 4 × 1300
        // = 20200, the numbers checked on the fourth line below.
        std::string price = std::to_string(15000 + n * 1250);
        list.add(*RoumuRecord::build(std::to_string(n), sj(t), price, std::to_string(15000 + n * 1300)));
        ++n;
    }
    ASSERT_TRUE(writeRoumuFile(exe / "労務単価.rab", list));
    doc = std::make_unique<CKivDoc>();
    CRoumuDialog d;
    QWidget* w = render(d, "roumu-dialog.png");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("複合単価労務費設定"));
    auto lists = w->findChildren<QListWidget*>();
    ASSERT_EQ(lists.size(), 1);
    ASSERT_EQ(lists[0]->count(), 5);
    // The fourth line (index 3): the number right-aligned to two characters, the trade name, 12
    // spaces, the first price, 6 spaces, then the second price.
    EXPECT_EQ(lists[0]->item(3)->text(), QString::fromUtf8(" 4 配管工") + QString(12, ' ') + "20000" + QString(6, ' ') + "20200");
    d.destroyWindow();
}

TEST_F(QtEstimateDialogs, CodeDialogShowsTwentyEightBoxes) {
    doc = std::make_unique<CKivDoc>();
    // Each code gets a distinct value, 900 plus its index.
    for (int k = 0; k < kEnzanCodeCount; ++k)
        doc->m_Settei.setCode(static_cast<EnzanCode>(k), std::to_string(900 + k));
    CEnzanDialog d;
    QWidget* w = render(d, "enzan-dialog.png");
    ASSERT_NE(w, nullptr);
    // The dialog is expected to show exactly 28 edit boxes.
    EXPECT_EQ(w->findChildren<QLineEdit*>().size(), 28);
    d.destroyWindow();
}

TEST_F(QtEstimateDialogs, SmallSettingsDialogsRender) {
    doc = std::make_unique<CKivDoc>();
    // The settings path points inside the temporary program folder, so nothing outside the test's
    // own folders is looked at.
    doc->m_SetteiPath = exe / "電気設定.ett";
    struct Case {
        std::unique_ptr<Dialog> dialog;
        const char* png;
        const char* title;
    };
    // Each case owns its dialog through a pointer to the base class, so one loop can render four
    // unrelated dialog types. SCOPED_TRACE names the PNG of the case that failed.
    Case cases[] = {{std::make_unique<CmarumeDialog>(), "marume-dialog.png", "桁の丸め"},
                    {std::make_unique<CfukugouDialog>(), "fukugou-dialog.png", "複合単価か労務費を計上して計算"},
                    {std::make_unique<CfukukirisuteDialog>(), "fukukirisute-dialog.png", "複合単価丸め設定"},
                    {std::make_unique<CSetteiDialog>(), "settei-dialog.png", "設定ﾌｧｲﾙ切り替え"}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.png);
        QWidget* w = render(*c.dialog, c.png);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.title));
        c.dialog->destroyWindow();
    }
}

TEST_F(QtEstimateDialogs, CalculatorAndUnitListRender) {
    CCalcDialog calc;
    calc.m_Display = "1234";
    QWidget* w = render(calc, "calc-dialog.png");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("電卓"));
    QStringList keys;
    for (QPushButton* b : w->findChildren<QPushButton*>())
        keys << b->text();
    // The operator keys are matched by their full-width captions, so a half-width "+" would not
    // count.
    for (const char* k : {"1", "9", "0", "00", "・", "＋", "－", "×", "÷", "＝", "AC", "C", "OK"})
        EXPECT_TRUE(keys.contains(QString::fromUtf8(k))) << k;
    calc.destroyWindow();

    CTanniDialog tanni;
    w = render(tanni, "tanni-dialog.png");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("単位入力"));
    auto combos = w->findChildren<QComboBox*>();
    ASSERT_EQ(combos.size(), 1);
    // The unit list is expected to hold 16 entries, with 式 chosen at first.
    EXPECT_EQ(combos[0]->count(), 16);
    EXPECT_EQ(combos[0]->currentText(), QString::fromUtf8("式"));
    tanni.destroyWindow();
}

// The calculator opened from a cell holding 20 with *: a click on a digit button does what the
// same key does. Over the selected display it replaces the value (20 × 2), the buttons and keys
// after it go on after it (20 × 12, 20 × 123).
TEST_F(QtEstimateDialogs, CalculatorDigitButtonsActAsTheirKeys) {
    // Each case starts from 20 with * pending. The first press replaces the selected display and
    // later presses append to it: 2 → 20 × 2 = 40; 1, 2 → 20 × 12 = 240; 1, 2, 3 → 20 × 123 =
    // 2460.
    struct Case {
        const char* name;
        std::vector<const char*> presses;   // button captions, or "key:" and a key's text
        const char* result;
    } cases[] = {
        {"the 2 button", {"2"}, "40"},
        {"the 2 key", {"key:2"}, "40"},
        {"the 1 and 2 buttons", {"1", "2"}, "240"},
        {"the 1 button, the 2 key, the 3 button", {"1", "key:2", "3"}, "2460"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCalcDialog calc;
        // The display, the stored value and the pending operator together stand for the state the
        // calculator is in when opened from a cell holding 20 with *.
        calc.m_Display = "20";
        calc.m_Value = kiv::text::parseDecimal("20");
        calc.m_Op = '*';
        ASSERT_TRUE(calc.createModeless());
        calc.show(true);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        QWidget* w = qt::QtBackend::widgetOf(calc);
        ASSERT_NE(w, nullptr);
        // The window must be active for the display to take focus and show its text selected; the
        // check two lines below depends on that selection.
        w->activateWindow();
        QApplication::processEvents();
        auto* display = w->findChildren<QLineEdit*>().value(0);
        ASSERT_NE(display, nullptr);
        // If the display were not selected, the first digit would be appended to 20 instead of
        // replacing it, and every case would get a different result.
        EXPECT_EQ(display->selectedText(), QString("20"));
        auto button = [&](const char* caption) -> QPushButton* {
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->text() == QString::fromUtf8(caption))
                    return b;
            return nullptr;
        };
        for (const char* p : c.presses) {
            if (std::string_view(p).starts_with("key:")) {
                // p[4] is the single character that follows the "key:" prefix.
                QTest::keyClick(display, p[4]);
            } else {
                QPushButton* b = button(p);
                ASSERT_NE(b, nullptr);
                QTest::mouseClick(b, Qt::LeftButton);
            }
            QApplication::processEvents();
        }
        QTest::mouseClick(button("＝"), Qt::LeftButton);
        QApplication::processEvents();
        // The display text is trimmed because only the digits are compared.
        EXPECT_EQ(display->text().trimmed().toStdString(), c.result);
        calc.destroyWindow();
    }
}

TEST_F(QtEstimateDialogs, RowCopyDialogRenders) {
    CCopyDialog copy;
    // The start row and end row are expected to appear, in that order, as the dialog's only two
    // edit boxes.
    copy.m_StartGyou = 2;
    copy.m_EndGyou = 4;
    QWidget* w = render(copy, "copy-dialog.png");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("行複写・移動"));
    QStringList edits;
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        edits << e->text();
    EXPECT_EQ(edits, (QStringList{"2", "4"}));
    auto checks = w->findChildren<QCheckBox*>();
    ASSERT_EQ(checks.size(), 1);
    EXPECT_EQ(checks[0]->text(), QString::fromUtf8("行を移動する"));
    EXPECT_FALSE(checks[0]->isChecked());
    copy.destroyWindow();
}

TEST_F(QtEstimateDialogs, ItemMoveDialogListsTheItems) {
    doc = std::make_unique<CKivDoc>();
    ClearKivPrompts();
    doc->m_KoumokuCount = 2;
    // Every name slot is filled with a single space; only the first two are given item lines, and
    // the count of 2 limits the list to those two.
    doc->m_KoumokuName.assign(CKivDoc::kKoumokuMax, " ");
    // Builds a fixed-width item line: a 4-character number, a 4-character symbol, the name padded
    // to 30 CP932 bytes, 30 spaces, the amount right-aligned to 12 and 12 trailing spaces. For
    // "1200" that is 8 spaces followed by 1200.
    auto title = [](const char* no, const char* kigou, const char* hinmei, const char* kingaku) {
        std::string t = std::string(no) + kigou;
        std::string h = sj(hinmei);
        h.resize(30, ' ');
        t += h + std::string(30, ' ');
        std::string k = kingaku;
        k.insert(0, 12 - k.size(), ' ');
        return t + k + std::string(12, ' ');
    };
    doc->m_KoumokuName[0] = title("0001", "1   ", "電灯設備", "1200");
    doc->m_KoumokuName[1] = title("0002", "2   ", "動力設備", "34000");
    CMoveDialog move(doc.get());
    QWidget* w = render(move, "item-move-dialog.png");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("項目移動"));
    auto lists = w->findChildren<QTreeWidget*>();
    ASSERT_EQ(lists.size(), 1);
    ASSERT_EQ(lists[0]->topLevelItemCount(), 2);
    // The name is expected in column 2 of the line; it is trimmed because it arrives padded.
    EXPECT_EQ(lists[0]->topLevelItem(1)->text(2).trimmed(), QString::fromUtf8("動力設備"));
    EXPECT_EQ(lists[0]->columnCount(), 6);
    move.destroyWindow();
}

TEST_F(QtEstimateDialogs, TotalsCategoryMoveDialogListsAConvertedDocument) {
    using G = GyouRecord;
    using kivtest::mstLine;
    // The master holds the two categories that the estimate rows point to through BunNo 3 and
    // BunNo 7.
    const std::vector<std::string> master = {mstLine(3, 1, {{G::Hinmei, "配管"}, {G::Kikaku, "VP"}}),
                                             mstLine(7, 1, {{G::Hinmei, "電線"}, {G::Kikaku, "IV"}})};
    const std::vector<std::string> estimate = {
        mstLine(1, 1, {{G::Hinmei, "VP管"}, {G::SekisanSuu1, "2"}, {G::Tanka1, "1000"}, {G::BunNo, "3"}}),
        mstLine(1, 2, {{G::Hinmei, "IV線"}, {G::SekisanSuu1, "9"}, {G::Tanka1, "50"}, {G::BunNo, "7"}})};
    // The converted rows are written as a totals file and then opened through the document's own
    // open path, so the dialog sees the document as the user would.
    const TotalConvertResult converted = ConvertToTotals(master, estimate, {});
    const std::filesystem::path ttl = exe / "t.TTL";
    ASSERT_TRUE(files::writeFileAtomically(ttl, WriteTotalFile(converted.rows, static_cast<int>(converted.rows.size()))));
    CTotalDoc totals;
    ASSERT_TRUE(totals.OnOpenDocument(ttl.string()));
    CSyuMoveDialog move(&totals);
    QWidget* w = render(move, "totals-category-move-dialog.png");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("集計分類移動"));
    auto lists = w->findChildren<QTreeWidget*>();
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(lists[0]->columnCount(), 4);
    EXPECT_EQ(lists[0]->headerItem()->text(1), QString::fromUtf8("　　　　品　　　　　　名"));
    // The list is expected to hold one line per item of the opened totals document.
    ASSERT_EQ(lists[0]->topLevelItemCount(), totals.m_KoumokuCount);
    EXPECT_EQ(lists[0]->topLevelItem(0)->text(0), QString::fromUtf8("0001"));
    // The lines after the first show the master's category names, 配管 and 電線, not the estimate's
    // own names VP管 and IV線.
    EXPECT_EQ(lists[0]->topLevelItem(1)->text(1).trimmed(), QString::fromUtf8("配管"));
    EXPECT_EQ(lists[0]->topLevelItem(2)->text(1).trimmed(), QString::fromUtf8("電線"));
    move.destroyWindow();
}

TEST_F(QtEstimateDialogs, TotalsDialogShowsItsLabelsAndLines) {
    CGoukeiDialog goukei;
    goukei.m_Keihi1Name = sj("現場管理費");
    // The rate is given right-aligned with leading spaces, as it is stored.
    goukei.m_Keihi1Ritu = "    10";
    QWidget* w = render(goukei, "totals-input-dialog.png");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("合計・経費・消費税を入力"));
    auto combos = w->findChildren<QComboBox*>();
    // Five combo boxes are expected, each holding four entries.
    ASSERT_EQ(combos.size(), 5);
    for (QComboBox* c : combos)
        EXPECT_EQ(c->count(), 4);
    QStringList buttons;
    for (QPushButton* b : w->findChildren<QPushButton*>())
        buttons << b->text();
    for (const char* b : {"小計決定", "中計決定", "総計決定", "内計決定", "細計決定", "決定", "ｷｬﾝｾﾙ"})
        EXPECT_TRUE(buttons.contains(QString::fromUtf8(b))) << b;
    goukei.destroyWindow();
}

TEST_F(QtEstimateDialogs, RemovalConversionAndCsvImportDialogsRender) {
    doc = std::make_unique<CKivDoc>();
    doc->m_SetteiPath = exe / "電気設定.ett";
    // The removal rate is set on a document made current, and the dialog is expected to show it in
    // one of its edit boxes.
    ASSERT_TRUE(doc->m_Settei.setTekkyoRitu("0.10"));
    doc->MakeCurrent();
    CTekkyoBukakeDialog tekkyo;
    tekkyo.m_StartGyou = 3;
    tekkyo.m_EndGyou = 7;
    QWidget* w = render(tekkyo, "tekkyo-bukake-dialog.png");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("歩掛けを撤去に変換"));
    auto combos = w->findChildren<QComboBox*>();
    ASSERT_EQ(combos.size(), 1);
    // The list of work kinds is expected to hold 28 entries, starting at kStartKousyu.
    EXPECT_EQ(combos[0]->count(), 28);
    EXPECT_EQ(combos[0]->currentText(), QString::fromUtf8(CTekkyoBukakeDialog::kStartKousyu));
    QStringList edits;
    // Only edits whose parent is the dialog itself are counted; line edits owned by other widgets,
    // such as an editable combo box's own, are skipped.
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->parent() == w)
            edits << e->text();
    EXPECT_TRUE(edits.contains("0.10")) << edits.join("|").toStdString();
    EXPECT_EQ(w->findChildren<QCheckBox*>().size(), 4);
    tekkyo.destroyWindow();

    CTextreadDialog csv;
    w = render(csv, "textread-dialog.png");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("CSVﾌｧｲﾙ読込"));
    combos = w->findChildren<QComboBox*>();
    ASSERT_EQ(combos.size(), 6);
    // The six column combos are expected to start at 01 through 06, one after another.
    EXPECT_EQ(combos[0]->currentText(), "01");
    EXPECT_EQ(combos[5]->currentText(), "06");
    auto checks = w->findChildren<QCheckBox*>();
    ASSERT_EQ(checks.size(), 1);
    EXPECT_TRUE(checks[0]->isChecked());
    csv.destroyWindow();
}

TEST_F(QtEstimateDialogs, LayoutAndCoverDialogsRender) {
    doc = std::make_unique<CKivDoc>();
    // The cover form is a 752-byte record of spaces. The replacements write into it at byte
    // offsets, and the CP932 text is measured in bytes.
    std::string form(752, ' ');
    form.replace(0, 8, sj("御見積書"));
    form.replace(13, 11, "10  2   3  ");
    form.replace(113, 12, sj("株式会社"));
    doc->m_HyousiForm = HyousiFormRecord::fromBytes(form);
    doc->m_HyousiData[0] = sj("電気設備工事");
    doc->m_KingakuText = "   1,234,567";
    struct Case {
        std::unique_ptr<Dialog> dialog;
        const char* png;
        const char* title;
        int edits;
    };
    // The last field of each case is the number of edit boxes that dialog is expected to build.
    Case cases[] = {{std::make_unique<CFormDialog>(), "form-dialog.png", "表紙フォーム作成", 89},
                    {std::make_unique<CHedderDialog>(), "hedder-dialog.png", "ﾍｯﾀｰ､ﾌｯﾀｰ設定", 24},
                    {std::make_unique<CHyousiDialog>(), "hyousi-dialog.png", "表紙作成", 18},
                    {std::make_unique<CHyousichangeDialog>(), "hyousichange-dialog.png", "表紙ﾌｧｲﾙ一時切り替え", 1}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.png);
        QWidget* w = render(*c.dialog, c.png);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(w->findChildren<QLineEdit*>().size(), c.edits);
        c.dialog->destroyWindow();
    }
}

} // namespace
