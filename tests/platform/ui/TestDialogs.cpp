// Dialogs on the headless backend: data exchange and validation, controls and their
// notifications, keys, the once-only show hook, message boxes and the common dialogs.
#include "platform/files/Files.h"
#include "platform/text/Cp932.h"
#include "platform/ui/App.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageBox.h"
#include "support/HeadlessUi.h"
#include "support/UiTestDialogs.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kiv;
using namespace kiv::ui;
using kiv::test::EveryControlDialog;
using kiv::text::sj;
using Driver = kiv::ui::headless::DialogDriver;

namespace {

// Each test gets its own headless UI. Answers queued on its backend stand in for the user at the
// next prompt, and the message-box test shows message boxes are answered in the order queued.
class Dialogs : public ::testing::Test {
protected:
    kiv::test::HeadlessUi ui;
    headless::HeadlessBackend& hb() { return ui.backend; }
};

TEST_F(Dialogs, ExchangesEveryKindOfControlOnOk) {
    EveryControlDialog d;
    d.m_Name = sj("旧名");
    d.m_Radio = 2;
    // The script runs against the dialog once doModal shows it. It fills every kind of control and
    // ends with OK, so the exchange back into the members takes place.
    hb().expectDialog(
        [](Driver& dr) {
            // The radio member counts from zero: 2 shows as the third button checked, and clicking
            // kRadio2 later gives m_Radio 1.
            EXPECT_EQ(dr.text(EveryControlDialog::kName), sj("旧名"));   // members shown at start
            EXPECT_EQ(dr.dialog().isChecked(EveryControlDialog::kRadio3), 1);
            EXPECT_EQ(dr.dialog().focusedControl(), EveryControlDialog::kName);   // first control in the table
            dr.type(EveryControlDialog::kName, "配管工事")
                .type(EveryControlDialog::kCount, "12")
                .type(EveryControlDialog::kRate, " 2.5")
                .type(EveryControlDialog::kMemo, "一行目")
                .click(EveryControlDialog::kCheck)
                .click(EveryControlDialog::kRadio2)
                .select(EveryControlDialog::kUnit, 3)
                .select(EveryControlDialog::kList, 1)
                .click(IDOK);
        },
        300);
    // doModal returns the id that ended the dialog; the members take the typed values only after
    // OK.
    EXPECT_EQ(d.doModal(), IDOK);
    EXPECT_EQ(d.m_Name, sj("配管工事"));
    EXPECT_EQ(d.m_Count, 12);
    EXPECT_DOUBLE_EQ(d.m_Rate, 2.5);
    EXPECT_EQ(d.m_Memo, sj("一行目"));
    EXPECT_EQ(d.m_Check, 1);
    EXPECT_EQ(d.m_Radio, 1);
    EXPECT_EQ(d.m_Unit, sj("式"));
    EXPECT_EQ(d.m_ListText, sj("0002 電気"));
    EXPECT_EQ(d.shows, 1);
    // Focus left the name box before the count was typed; typing notified the change handler.
    ASSERT_GE(d.log.size(), 3u);
    // Leaving the name box is logged before the count box's change, so a kill-focus arrives before
    // typing into the next control is reported.
    EXPECT_EQ(d.log[0], "kill name");
    EXPECT_EQ(d.log[1], "change count 12");
    EXPECT_NE(std::find(d.log.begin(), d.log.end(), "unit sel"), d.log.end());
    EXPECT_NE(std::find(d.log.begin(), d.log.end(), "list sel 1"), d.log.end());
}

// For each bad value, OK shows the queued message and leaves the dialog open with focus on the
// failing control. Typing "10" then lets OK end it.
TEST_F(Dialogs, FailedValidationKeepsTheDialogOpenAndTheEarlierMembers) {
    struct Case {
        int control;
        const char* typed;
        const char* message;
    };
    // The count must be an integer from 1 to 999, so 1000, 0 and empty fail. The rate must be a
    // number no greater than 10, and text with an exponent or a comma is refused as a number.
    const Case cases[] = {
        {EveryControlDialog::kCount, "1000", "1 から 999 までの整数"},
        {EveryControlDialog::kCount, "0", "1 から 999 までの整数"},
        {EveryControlDialog::kCount, "", "整数を入力してください"},
        {EveryControlDialog::kRate, "10.5", "0 から 10 までの数値"},
        {EveryControlDialog::kRate, "1e3", "数値を入力してください"},
        {EveryControlDialog::kRate, "1,5", "数値を入力してください"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EveryControlDialog d;
        // The message box is queued before the dialog so that the validation failure has an
        // answer.
        hb().expectMessageBox(IDOK, c.message);
        hb().expectDialog([&](Driver& dr) {
            dr.type(EveryControlDialog::kName, "新").type(c.control, c.typed).click(IDOK);
            EXPECT_FALSE(dr.ended());
            EXPECT_EQ(dr.dialog().focusedControl(), c.control);
            EXPECT_EQ(static_cast<EveryControlDialog&>(dr.dialog()).m_Name, sj("新"));   // exchanged before the failure
            // The rate stays at 1.0 when its own value failed and also when the exchange stopped
            // at the count before reaching it.
            EXPECT_DOUBLE_EQ(static_cast<EveryControlDialog&>(dr.dialog()).m_Rate, 1.0);
            // "10" passes both checks: a count inside 1–999 and a rate at the inclusive upper
            // bound of 10.
            dr.type(c.control, "10").click(IDOK);
        });
        EXPECT_EQ(d.doModal(), IDOK);
    }
    // The backend lives for the whole test, so the texts of all six rounds add up, one per case.
    EXPECT_EQ(hb().messageTexts().size(), 6u);
}

TEST_F(Dialogs, EditsKeepTheirByteLimitAndDigitsOnly) {
    EveryControlDialog d;
    d.m_Name = "ABCDEFGHIJK";   // longer than the box allows: refused when taken in
    hb().expectMessageBox(IDOK, "半角10文字");
    hb().expectDialog([](Driver& dr) {
        dr.click(IDOK);
        EXPECT_FALSE(dr.ended());
        EXPECT_EQ(dr.dialog().focusedControl(), EveryControlDialog::kName);
        // Typing stops at 10 bytes and never cuts a double-byte character in half.
        dr.type(EveryControlDialog::kName, "あいうえおか");
        // Each kana takes two bytes in CP932. Five of them fill the 10 bytes, and the sixth is
        // dropped.
        EXPECT_EQ(dr.text(EveryControlDialog::kName), sj("あいうえお"));
        dr.type(EveryControlDialog::kName, "Aあいうえお");
        // "A" plus four kana is 9 bytes. The next kana would need bytes 10 and 11, so it is
        // dropped whole and the box holds 9 bytes.
        EXPECT_EQ(dr.text(EveryControlDialog::kName), sj("Aあいうえ"));
        dr.type(EveryControlDialog::kCount, "1a2-3");
        // The digits-only box drops every other character, the minus sign included, so "1a2-3"
        // becomes 123.
        EXPECT_EQ(dr.text(EveryControlDialog::kCount), "123");
        dr.type(EveryControlDialog::kShown, "x");   // read-only
        EXPECT_EQ(dr.text(EveryControlDialog::kShown), sj("表示のみ"));
        dr.click(IDOK);
    });
    EXPECT_EQ(d.doModal(), IDOK);
    EXPECT_EQ(d.m_Name, sj("Aあいうえ"));
    EXPECT_EQ(d.m_Count, 123);
}

// Boxes exchanged as numbers take ０-９, ．, － and − as typed with the input method on and hold
// them half-width (the digits-only box too); a text box keeps full-width digits as they are.
TEST_F(Dialogs, NumberBoxesTakeFullWidthDigitsAsHalfWidth) {
    EveryControlDialog d;
    hb().expectDialog([](Driver& dr) {
        // The name box is a plain text box, so "Ｆ２．０" is kept full-width (see m_Name below). Only
        // the count and rate boxes convert.
        dr.type(EveryControlDialog::kName, "Ｆ２．０")
            .type(EveryControlDialog::kCount, "１２")
            .type(EveryControlDialog::kRate, "２．５");
        EXPECT_EQ(dr.text(EveryControlDialog::kCount), "12");
        EXPECT_EQ(dr.text(EveryControlDialog::kRate), "2.5");
        dr.click(IDOK);
    });
    EXPECT_EQ(d.doModal(), IDOK);
    EXPECT_EQ(d.m_Name, sj("Ｆ２．０"));
    EXPECT_EQ(d.m_Count, 12);
    EXPECT_DOUBLE_EQ(d.m_Rate, 2.5);
}

TEST_F(Dialogs, KeysPressTheDefaultButtonCancelAndMoveInTabOrder) {
    {
        EveryControlDialog d;
        hb().expectDialog([](Driver& dr) {
            // In the multi-line memo box, Enter belongs to the box.
            dr.focus(EveryControlDialog::kMemo).key(VK_RETURN);   // a new line, not OK
            EXPECT_FALSE(dr.ended());
            dr.focus(EveryControlDialog::kName).key(VK_TAB);
            EXPECT_EQ(dr.dialog().focusedControl(), EveryControlDialog::kCount);   // statics are skipped
            dr.key(VK_TAB, ModShift);
            EXPECT_EQ(dr.dialog().focusedControl(), EveryControlDialog::kName);
            // Enter from a single-line box presses the default button, so doModal returns IDOK.
            dr.key(VK_RETURN);
        });
        EXPECT_EQ(d.doModal(), IDOK);
    }
    {
        EveryControlDialog d;
        d.m_Count = 5;
        // Escape ends with IDCANCEL before any exchange, which is why the 77 typed never reaches
        // m_Count.
        hb().expectDialog([](Driver& dr) { dr.type(EveryControlDialog::kCount, "77").key(VK_ESCAPE); });
        EXPECT_EQ(d.doModal(), IDCANCEL);
        EXPECT_EQ(d.m_Count, 5);   // nothing taken in on Cancel
    }
    {
        EveryControlDialog d;   // the close box is Cancel unless the dialog says otherwise
        hb().expectDialog([](Driver& dr) { dr.dialog().dispatchClose(); });
        EXPECT_EQ(d.doModal(), IDCANCEL);
    }
}

TEST_F(Dialogs, ADialogMayTakeKeysBeforeItsOwnHandling) {
    struct Calculator : EveryControlDialog {
        std::string ops;
        // This runs before the dialog's own key handling. Returning true consumes the key;
        // returning false passes it on.
        bool onPreTranslateKey(int vk, unsigned) override {
            if (vk != VK_ADD && vk != VK_SUBTRACT)
                return false;
            ops += vk == VK_ADD ? '+' : '-';
            return true;
        }
    };
    Calculator d;
    // The + and − keys are consumed here, and Enter falls through to the default button.
    hb().expectDialog([](Driver& dr) { dr.focus(EveryControlDialog::kRate).key(VK_ADD).key(VK_SUBTRACT).key(VK_RETURN); });
    EXPECT_EQ(d.doModal(), IDOK);
    EXPECT_EQ(d.ops, "+-");
}

TEST_F(Dialogs, HandlersEndTheDialogWithTheirOwnCodes) {
    EveryControlDialog d;
    // The browse handler ends the dialog with its own code, 1032, after the count has been
    // exchanged into the member.
    hb().expectDialog([](Driver& dr) { dr.type(EveryControlDialog::kCount, "42").click(EveryControlDialog::kBrowse); });
    EXPECT_EQ(d.doModal(), 1032);
    EXPECT_EQ(d.m_Count, 42);
    EveryControlDialog d2;
    hb().expectDialog([](Driver& dr) {
        EXPECT_EQ(dr.dialog().listItemText(EveryControlDialog::kReport, 0, 1), sj("配管工事"));
        dr.focus(EveryControlDialog::kReport).key(VK_RETURN);   // Enter in the report list is its own
        EXPECT_FALSE(dr.ended());
        // A double-click in the report list ends the dialog with 1243.
        dr.doubleClick(EveryControlDialog::kReport, 0);
    });
    EXPECT_EQ(d2.doModal(), 1243);
    EXPECT_EQ(d2.log.back(), "report return");
}

TEST_F(Dialogs, ListBoxOperations) {
    EveryControlDialog d;
    hb().expectDialog([](Driver& dr) {
        Dialog& g = dr.dialog();
        const int id = EveryControlDialog::kList;
        EXPECT_EQ(g.getCount(id), 3);
        EXPECT_EQ(g.getCurSel(id), -1);
        // insertString returns the index of the new line. With -1 it appends: 3 lines plus 1 gives
        // index 4 for "last".
        EXPECT_EQ(g.insertString(id, 1, sj("0005 衛生")), 1);
        EXPECT_EQ(g.insertString(id, -1, "last"), 4);
        EXPECT_EQ(g.getLbText(id, 2), sj("0002 電気"));
        EXPECT_EQ(g.selectString(id, -1, "000"), 0);   // the first line that begins with it
        EXPECT_EQ(g.selectString(id, 0, "000"), 1);
        // deleteString returns the number of lines left, 5 − 1 = 4. Deleting the selected line
        // also clears the selection.
        EXPECT_EQ(g.deleteString(id, 1), 4);
        EXPECT_EQ(g.getCurSel(id), -1);
        g.setCurSel(id, 3);
        // After the deletion, "last" has moved from index 4 to index 3.
        EXPECT_EQ(g.getLbText(id, g.getCurSel(id)), "last");
        g.setCurSel(id, -1);
        EXPECT_EQ(g.getCurSel(id), -1);
        g.setHorizontalExtent(id, 990);
        EXPECT_EQ(g.control(id)->horizontalExtent, 990);
        // An index past the end deletes nothing and returns -1.
        EXPECT_EQ(g.deleteString(id, 7), -1);
        dr.doubleClick(id, 2);
        EXPECT_EQ(static_cast<EveryControlDialog&>(g).log.back(), "list dbl");
        // Exchanging a text into the list selects the first line that begins with it.
        static_cast<EveryControlDialog&>(g).m_ListText = sj("0010");
        g.updateData(false);
        // After the insertions and deletion the lines are: the first original, "0002 電気", the
        // third original, "last". Index 2, the third original, is the line that begins with
        // "0010".
        EXPECT_EQ(g.getCurSel(id), 2);
        g.resetContent(id);
        EXPECT_EQ(g.getCount(id), 0);
        dr.click(IDCANCEL);
    });
    EXPECT_EQ(d.doModal(), IDCANCEL);
}

TEST_F(Dialogs, TreeInsideADialogReportsEnterAndDoubleClicks) {
    EveryControlDialog d;
    hb().expectDialog([](Driver& dr) {
        TreeView* t = dr.dialog().tree(EveryControlDialog::kTree);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->count(), 2);
        dr.focus(EveryControlDialog::kTree);
        EXPECT_TRUE(t->hasFocus());
        // A child item is selected so that Enter acts on an item. The handler logs it, and the
        // dialog stays open.
        t->selectItem(t->childItem(t->rootItem()));
        dr.key(VK_RETURN);
        EXPECT_EQ(static_cast<EveryControlDialog&>(dr.dialog()).log.back(), "tree return");
        EXPECT_FALSE(dr.ended());
        dr.key(VK_ESCAPE);
    });
    EXPECT_EQ(d.doModal(), IDCANCEL);
}

TEST_F(Dialogs, ModelessDialogRunsItsShowHookOnce) {
    EveryControlDialog d;
    // Creating the dialog does not run the show hook; the first show(true) does.
    ASSERT_TRUE(d.createModeless());
    EXPECT_EQ(d.shows, 0);
    d.show(true);
    d.show(false);
    d.show(true);
    EXPECT_EQ(d.shows, 1);
    // Each of the three show calls reaches the window hook, while the show hook ran only once.
    EXPECT_EQ(d.showWindows, 3);   // the window hook sees every show and hide
    EXPECT_EQ(d.getCount(EveryControlDialog::kUnit), 5);   // filled once, not twice
    // A driver can also attach to a modeless dialog that is already open.
    Driver dr(d, hb());
    dr.type(EveryControlDialog::kCount, "7").click(IDOK);
    // OK on a modeless dialog ends and hides it and exchanges the typed 7 into m_Count.
    EXPECT_TRUE(d.isEnded());
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.m_Count, 7);
}

// A modeless dialog that destroys itself when it is cancelled, as the find dialog does: from its
// キャンセル button, from Escape, from its close box.
TEST_F(Dialogs, ModelessDialogDestroyedByItsOwnHandlerIsNotTouchedAfterwards) {
    struct SelfClosing : Dialog {
        SelfClosing() : Dialog(layout()) {}
        static const DialogTemplate& layout() {
            static const DialogTemplate t{901, "自分で閉じる", {},
                                          {ctl::edit(1000, dlu(7, 7, 80, 12)), ctl::button(IDCANCEL, "キャンセル", dlu(7, 24, 50, 14))}};
            return t;
        }
        // The base cancel runs first and then the window is destroyed from inside the handler. The
        // test checks that nothing of the dialog is reached after this point.
        void onCancel() override {
            Dialog::onCancel();
            destroyWindow();
        }
    };
    const struct {
        const char* how;
        std::function<void(Dialog&)> cancel;
    } cases[] = {
        {"button", [](Dialog& d) { d.pressButton(IDCANCEL); }},
        {"Escape", [](Dialog& d) { d.dispatchKeyDown(VK_ESCAPE); }},
        {"close box", [](Dialog& d) { d.dispatchClose(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Peers released in the previous round are collected first, so the count taken after show
        // starts from a settled state.
        hb().processPending();   // what the last round left is collected
        SelfClosing d;
        ASSERT_TRUE(d.createModeless());
        d.show(true);
        const std::size_t peers = hb().peerObjects();
        WindowPeer* peer = d.peer();
        ASSERT_NE(peer, nullptr);
        c.cancel(d);
        EXPECT_TRUE(d.isDestroyed());
        EXPECT_FALSE(hb().hasWindow(d));
        // The backend that delivered the event is still inside the peer's handler: the peer is
        // there, and what the handler does next reaches nothing of the destroyed dialog.
        EXPECT_EQ(hb().peerObjects(), peers);
        peer->controlChanged(IDCANCEL);
        peer->focusControl(1000, true);
        hb().processPending();   // the event is over
        // The peer is freed only once pending work runs, one fewer than before.
        EXPECT_EQ(hb().peerObjects(), peers - 1);
        // The dialog object is the owner's: it opens again.
        ASSERT_TRUE(d.createModeless());
        EXPECT_TRUE(hb().hasWindow(d));
    }
}

TEST_F(Dialogs, UnexpectedPromptsAreReported) {
    std::vector<std::string> seen;
    // With nothing queued, a message box and a modal dialog each end as Cancel, and each is
    // reported through this hook with its text.
    hb().onUnexpectedPrompt = [&](const std::string& s) { seen.push_back(s); };
    EXPECT_EQ(messageBox("予期しない"), IDCANCEL);
    EveryControlDialog d;
    EXPECT_EQ(d.doModal(), IDCANCEL);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].find("予期しない"), std::string::npos);
    EXPECT_NE(seen[1].find("全部のコントロール"), std::string::npos);
}

TEST_F(Dialogs, MessageBoxesAnswerAndRecordTheirTexts) {
    hb().expectMessageBox(IDOK);
    hb().expectMessageBox(IDCANCEL);
    hb().expectMessageBox(IDNO);
    EXPECT_EQ(messageBox("一"), IDOK);
    EXPECT_EQ(messageBox("二", MB_OKCANCEL, "積算の選択"), IDCANCEL);
    EXPECT_EQ(messageBox("三", MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(hb().messageTexts(), (std::vector<std::string>{"一", "二", "三"}));
    // A message box given no caption gets "kiv".
    EXPECT_EQ(hb().prompts()[0].caption, "kiv");
    EXPECT_EQ(hb().prompts()[1].caption, "積算の選択");
}

TEST(FileFilters, ParseAndMatchWithoutRegardToCase) {
    // The string is split on '|' into description and pattern pairs, so the trailing '|' leaves
    // two filters.
    auto f = parseFileFilter("内訳書(*.KIV)|*.KIV|全て(*.*)|*.*|");
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].description, "内訳書(*.KIV)");
    EXPECT_EQ(f[0].patterns, std::vector<std::string>{"*.KIV"});
    // Patterns within one filter are separated by ';'.
    EXPECT_EQ(parseFileFilter("A|*.a;*.b||ignored|x|")[0].patterns, (std::vector<std::string>{"*.a", "*.b"}));
    EXPECT_TRUE(matchesPattern("労務単価.rab", "*.RAB"));
    EXPECT_TRUE(matchesPattern("x.Kiv", "*.kIV"));
    // A pattern must match the whole name, so a trailing ".bak" fails.
    EXPECT_FALSE(matchesPattern("x.kiv.bak", "*.KIV"));
    EXPECT_TRUE(matchesPattern("a.b", "?.*"));
    // Each letter becomes a bracket holding both cases, while '*' and '.' stay as they are.
    EXPECT_EQ(caseInsensitivePattern("*.Rab"), "*.[rR][aA][bB]");
}

TEST_F(Dialogs, FileDialogAppendsTheExtensionAndAsksBeforeOverwriting) {
    auto existing = ui.profile.path() / "old.KIV";
    ASSERT_TRUE(files::writeFileAtomically(existing, "x"));
    FileDialogRequest save;
    save.open = false;
    save.defaultExt = "KIV";
    save.initialName = "*.KIV";
    save.filter = "内訳書(*.KIV)|*.KIV|";
    save.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    hb().expectFile(ui.profile.path() / "new");
    // A name without an extension gets defaultExt appended: "new" becomes "new.KIV".
    EXPECT_EQ(fileDialog(save), ui.profile.path() / "new.KIV");
    // "old" becomes old.KIV, which exists. With OFN_OVERWRITEPROMPT, No brings the file dialog
    // back.
    hb().expectFile(ui.profile.path() / "old");   // an existing file: No asks again
    hb().expectMessageBox(IDNO, "上書き");
    hb().expectFile(ui.profile.path() / "other.kiv");
    // "other.kiv" already has the extension, in another case, so nothing is appended.
    EXPECT_EQ(fileDialog(save), ui.profile.path() / "other.kiv");
    // A dialog the user cancels returns nullopt.
    hb().expectFile(std::nullopt);
    EXPECT_EQ(fileDialog(save), std::nullopt);

    FileDialogRequest open;
    open.open = true;
    open.defaultExt = "csv";
    open.flags = OFN_HIDEREADONLY;
    hb().expectFile(ui.profile.path() / "missing");   // need not exist
    // Without OFN_FILEMUSTEXIST, an open dialog accepts a missing file and still appends "csv".
    EXPECT_EQ(fileDialog(open), ui.profile.path() / "missing.csv");
    open.flags |= OFN_FILEMUSTEXIST;
    hb().expectFile(ui.profile.path() / "missing");
    // With OFN_FILEMUSTEXIST, the missing file brings the "見つかりません" message, and the dialog is
    // asked again until it returns a file that exists.
    hb().expectMessageBox(IDOK, "見つかりません");
    hb().expectFile(existing);
    EXPECT_EQ(fileDialog(open), existing);
    EXPECT_EQ(hb().prompts().front().caption, "内訳書(*.KIV)|*.KIV|");   // the filter reached the dialog
}

TEST_F(Dialogs, FontDialogGivesTheNegativeHeight) {
    hb().expectFont(Font{"ＭＳ ゴシック", -16, 400});
    auto f = fontDialog(Font::systemFixed());
    ASSERT_TRUE(f.has_value());
    // The height comes back as -16. Traced: -16 × 3 / 4 = -12, and its negation is 12.
    EXPECT_EQ(-(f->height * 3 / 4), 12);
    hb().expectFont(std::nullopt);
    EXPECT_FALSE(fontDialog(Font::systemFixed()).has_value());
}

TEST_F(Dialogs, FindDialogReportsToTheMainFrame) {
    struct FindFrame : MainFrame {
        std::vector<FindReplaceEvent> events;
        void onFindReplace(const FindReplaceEvent& e) override { events.push_back(e); }
    };
    App app;
    // The frame is loaded only after the backend is set.
    setBackend(&hb());
    auto* main = static_cast<FindFrame*>(app.setMainFrame(std::make_unique<FindFrame>()));
    ASSERT_TRUE(main->loadFrame(nullptr, nullptr, "Kiv"));
    FindDialog* f = main->showFindDialog(sj("配管"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->itemText(FindDialog::kFindWhat), sj("配管"));
    EXPECT_EQ(f->focusedControl(), FindDialog::kFindWhat);
    Driver dr(*f, hb());
    dr.type(FindDialog::kFindWhat, "ダクト").click(IDOK);
    ASSERT_EQ(main->events.size(), 1u);
    EXPECT_EQ(main->events[0].kind, FindReplaceEvent::FindNext);
    EXPECT_EQ(main->events[0].findWhat, sj("ダクト"));
    dr.click(IDOK);
    // The dialog stays open between finds, and each OK sends another FindNext.
    EXPECT_EQ(main->events.size(), 2u);   // find next again, the dialog stays
    dr.key(VK_ESCAPE);
    ASSERT_EQ(main->events.size(), 3u);
    EXPECT_EQ(main->events[2].kind, FindReplaceEvent::DialogTerm);
    // Escape sends DialogTerm, and the frame no longer holds a find dialog.
    EXPECT_EQ(main->findDialog(), nullptr);
    // Called with no text, showFindDialog still opens a new dialog.
    EXPECT_NE(main->showFindDialog(), nullptr);   // opens again
}

} // namespace
