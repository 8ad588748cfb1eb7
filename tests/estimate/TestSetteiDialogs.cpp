// The settings dialogs driven on the headless backend: each OK changes exactly its own bytes of
// the estimate's record and of the settings file, Cancel changes nothing, and the file choosers
// switch the estimate to another settings or labour-price file.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>

#include "estimate/EnzanDialog.h"
#include "estimate/EstimateDialogFixture.h"
#include "estimate/FukugouDialog.h"
#include "estimate/FukukirisuteDialog.h"
#include "estimate/MarumeDialog.h"
#include "estimate/RoumuFile.h"
#include "estimate/RoumufileDialog.h"
#include "estimate/SetteiDialog.h"
#include "estimate/SetteiFile.h"
#include "platform/profile/Profile.h"
#include "platform/text/Cp932.h"

using namespace kiv::ui;
using kiv::profile::Profile;
using kiv::text::sj;
using Driver = kiv::ui::headless::DialogDriver;
namespace fs = std::filesystem;

namespace {

// A settings file as users have them: codes 0100 to 0127, digit rounding 2, composite style,
// a blank composite rounding mode, removal factor "0.8", and unused positions holding anything,
// NUL and bytes above 0x7F included.
std::string settingsBytes() {
    // Codes take 4 bytes each, starting at position 0.
    std::string b;
    for (int k = 0; k < kEnzanCodeCount; ++k) {
        char code[8];
        // %04d pads with zeros, so k = 3 gives "0103".
        std::snprintf(code, sizeof code, "%04d", 100 + k);
        b += code;
    }
    // The length argument keeps the embedded NULs, which the plain literal would cut off at the
    // first one.
    b += std::string("\0AB\0\xff  z", 8); // 112-119
    // From position 120: digit rounding '2', composite style '1', a blank composite rounding mode,
    // then "0.8 ".
    b += "21 0.8 ";                       // 120-126
    // The rest of the record, up to its full size, is filled with varied bytes, so any stray
    // rewrite by a dialog shows up in the comparison.
    for (std::size_t i = b.size(); i < SetteiRecord::Size; ++i)
        b += static_cast<char>((i * 7) % 256);
    return b;
}

// `original` with the bytes at the given positions replaced.
std::string changed(std::string original, const std::map<std::size_t, std::string>& at) {
    // Each replacement overwrites exactly bytes.size() bytes, so the record keeps its length.
    for (const auto& [pos, bytes] : at)
        original.replace(pos, bytes.size(), bytes);
    return original;
}

class SetteiDialogs : public kiv::test::EstimateDialogTest {
protected:
    SetteiDialogs() {
        // original already holds its bytes here, because default member initializers run before
        // the constructor body.
        writeFile(setteiPath(), original);
        // The dialogs below act on the current estimate, which is this one until another is
        // opened.
        doc = &openEstimate();
        ClearKivPrompts();
    }
    fs::path setteiPath() const { return exe / "電気設定.ett"; }

    // The record and the file both hold exactly `expected`.
    void expectSettei(const std::string& expected) {
        EXPECT_EQ(std::string(doc->m_Settei.bytes()), expected);
        // The file is compared too, so a dialog that changes the record without rewriting the file
        // fails.
        EXPECT_EQ(fileBytes(setteiPath()), expected);
    }

    // Back to the original record and file between the cases of a table.
    void reset() {
        writeFile(setteiPath(), original);
        doc->m_Settei = SetteiRecord::fromBytes(original);
        // Without re-parsing, m_SetteiValues would keep the values of the previous case.
        doc->ParseSettei();
    }

    const std::string original = settingsBytes();
    CKivDoc* doc = nullptr;
};

TEST_F(SetteiDialogs, EstimateReadsTheRecordWithEveryByte) {
    EXPECT_EQ(doc->m_SetteiPath, setteiPath());
    EXPECT_EQ(std::string(doc->m_Settei.bytes()), original);
    // Roumuhi4 is the last code, stored as "0127".
    EXPECT_EQ(doc->m_SetteiValues.code(EnzanCode::Roumuhi4), 127);
}

TEST_F(SetteiDialogs, EnzanOkWritesTheTypedCodePaddedAndReparses) {
    CEnzanDialog d;
    hb().expectDialog(
        [](Driver& dr) {
            // The first code box has the focus when the dialog opens.
            EXPECT_EQ(dr.dialog().focusedControl(), 1000);
            EXPECT_EQ(dr.text(1000), "0100");
            EXPECT_EQ(dr.text(1017), "0127"); // 労務費4(普通工)
            EXPECT_EQ(dr.text(1094), "0113"); // the spare code
            dr.type(1003, "5").key(VK_RETURN);    // 経費1; Enter leaves the box without its focus check
        },
        CEnzanDialog::kDialogId);
    EXPECT_EQ(d.doModal(), IDOK);
    // Position 16 is the fifth code, which held "0104". The typed "5" is padded to "0005".
    expectSettei(changed(original, {{16, "0005"}}));
    EXPECT_EQ(doc->m_SetteiValues.code(EnzanCode::Keihi1), 5);
    // The neighbouring code at position 20 keeps its original value.
    EXPECT_EQ(doc->m_SetteiValues.code(EnzanCode::Keihi2), 105);
}

TEST_F(SetteiDialogs, EnzanPadsABoxThatLosesTheFocusAndCancelKeepsRecordAndFile) {
    CEnzanDialog d;
    // One message box is queued for each of the two boxes padded on losing the focus.
    hb().expectMessageBox(IDOK);
    hb().expectMessageBox(IDOK);
    hb().expectDialog([](Driver& dr) {
        // An emptied box becomes "0000" when the focus leaves it.
        dr.type(1094, "").focus(1093);
        EXPECT_EQ(dr.text(1094), "0000");
        dr.type(1004, "7").focus(1005);
        EXPECT_EQ(dr.text(1004), "0007");
        dr.key(VK_ESCAPE);
    });
    EXPECT_EQ(d.doModal(), IDCANCEL);
    EXPECT_EQ(hb().messageTexts(), (std::vector<std::string>{"４桁未満のため0000に変更しました。",
                                                             "４桁未満のため0007に変更しました。"}));
    // The padding shown in the boxes reaches neither the record nor the file when the dialog is
    // cancelled.
    expectSettei(original);
    EXPECT_EQ(doc->m_SetteiValues.code(EnzanCode::Spare), 113);
}

TEST_F(SetteiDialogs, EnzanBoxOfFourCharactersIsNeverPadded) {
    CEnzanDialog d;
    hb().expectDialog([](Driver& dr) {
        dr.type(1032, "ABCD").type(1000, "1x2"); // 細目 takes any character, 大項目 only digits
        // The box takes digits only, so the 'x' is dropped.
        EXPECT_EQ(dr.text(1000), "12");
        dr.key(VK_RETURN);
    });
    EXPECT_EQ(d.doModal(), IDOK);
    EXPECT_TRUE(hb().messageTexts().empty());
    // The free-text box writes its four characters unchanged at position 12, and no padding
    // message appears.
    expectSettei(changed(original, {{0, "0012"}, {12, "ABCD"}}));
    // A code of letters parses as 0.
    EXPECT_EQ(doc->m_SetteiValues.code(EnzanCode::Saimoku), 0);
}

TEST_F(SetteiDialogs, EnzanFreeTextBoxesAreRightAlignedAndTheOthersTakeDigits) {
    for (const auto& c : CEnzanDialog::dialogLayout().controls) {
        if (c.kind != ControlKind::Edit)
            continue;
        // Only these two boxes are free text: they are right-aligned and not numeric. Every edit
        // box holds 4 characters.
        bool freeText = c.id == 1032 || c.id == 1036;
        EXPECT_EQ((c.style & EditRight) != 0, freeText) << c.id;
        EXPECT_EQ((c.style & EditNumber) != 0, !freeText) << c.id;
        EXPECT_EQ(c.limit, 4) << c.id;
    }
}

TEST_F(SetteiDialogs, MarumeWritesPosition120Only) {
    struct Case {
        const char* name;
        std::function<void(Driver&)> choose;
        char stored;
    };
    // A typed digit outside the list is still stored. An emptied box keeps the digit already in
    // the record.
    const Case cases[] = {
        {"picked from the list", [](Driver& dr) { dr.select(CmarumeDialog::kMarume, 3); }, '3'},
        {"typed", [](Driver& dr) { dr.type(CmarumeDialog::kMarume, "7"); }, '7'},
        {"emptied: the stored digit stays", [](Driver& dr) { dr.type(CmarumeDialog::kMarume, ""); }, '2'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        CmarumeDialog d;
        hb().expectDialog([&](Driver& dr) {
            EXPECT_EQ(dr.text(CmarumeDialog::kMarume), "2");
            // The list offers only the digits 0 to 3.
            EXPECT_EQ(dr.dialog().control(CmarumeDialog::kMarume)->items, (std::vector<std::string>{"0", "1", "2", "3"}));
            c.choose(dr);
            dr.click(IDOK);
        });
        EXPECT_EQ(d.doModal(), IDOK);
        // Only position 120 differs from the original.
        expectSettei(changed(original, {{120, std::string(1, c.stored)}}));
        EXPECT_EQ(doc->m_SetteiValues.KetaMarume, 2); // the command re-parses after OK
    }
}

TEST_F(SetteiDialogs, FukugouWritesPosition121AndAlwaysOpensWithKeepUnticked) {
    struct Case {
        char before;
        bool click;
        int shownChecked;
        char after;
    };
    // A blank byte shows the box unticked and is stored as '0' on OK, even without a click.
    const Case cases[] = {{'1', false, 1, '1'}, {'1', true, 1, '0'}, {' ', false, 0, '0'}, {'0', true, 0, '1'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.before) + (c.click ? " clicked" : ""));
        reset();
        doc->m_Settei = SetteiRecord::fromBytes(changed(original, {{121, std::string(1, c.before)}}));
        CfukugouDialog d;
        d.m_Nokosu = 1; // chosen in an earlier run
        hb().expectDialog([&](Driver& dr) {
            EXPECT_EQ(dr.dialog().isChecked(CfukugouDialog::kFukugou), c.shownChecked);
            EXPECT_EQ(dr.dialog().isChecked(CfukugouDialog::kNokosu), 0);
            if (c.click)
                dr.click(CfukugouDialog::kFukugou);
            dr.click(IDOK);
        });
        EXPECT_EQ(d.doModal(), IDOK);
        expectSettei(changed(original, {{121, std::string(1, c.after)}}));
        // OK without ticking writes 0 back over the earlier choice.
        EXPECT_EQ(d.m_Nokosu, 0);
    }
    CfukugouDialog d;
    hb().expectDialog([](Driver& dr) { dr.click(CfukugouDialog::kNokosu).click(IDOK); });
    EXPECT_EQ(d.doModal(), IDOK);
    EXPECT_EQ(d.m_Nokosu, 1); // handed to the style commands, never stored
}

TEST_F(SetteiDialogs, FukukirisuteIsOneChoiceWrittenToPosition122) {
    const int boxes[] = {CfukukirisuteDialog::kHosyouKirisute, CfukukirisuteDialog::kKoukyouKirisute,
                         CfukukirisuteDialog::kKoukyouSisyagonyuu};
    auto ticked = [&](Driver& dr) {
        std::vector<int> r;
        for (int id : boxes)
            r.push_back(dr.dialog().isChecked(id));
        return r;
    };
    {
        // This block runs without reset(), so the record is still the original.
        CfukukirisuteDialog d; // blank at 122: nothing ticked, and OK without a choice keeps the byte
        hb().expectDialog([&](Driver& dr) {
            EXPECT_EQ(ticked(dr), (std::vector<int>{0, 0, 0}));
            dr.click(IDOK);
        });
        EXPECT_EQ(d.doModal(), IDOK);
        expectSettei(original);
    }
    {
        CfukukirisuteDialog d;
        hb().expectDialog([&](Driver& dr) {
            dr.click(CfukukirisuteDialog::kKoukyouKirisute);
            EXPECT_EQ(ticked(dr), (std::vector<int>{0, 1, 0}));
            // The boxes act as one choice, and a second click does not untick the box.
            dr.click(CfukukirisuteDialog::kKoukyouKirisute); // a click on the ticked box keeps it ticked
            EXPECT_EQ(ticked(dr), (std::vector<int>{0, 1, 0}));
            dr.click(IDOK);
        });
        EXPECT_EQ(d.doModal(), IDOK);
        // The second box of the three is stored as '2'.
        expectSettei(changed(original, {{122, "2"}}));
        EXPECT_EQ(doc->m_SetteiValues.FukugouMarume, 0); // the command re-parses after OK
    }
    {
        // reset() is needed here because the block above rewrote the file with '2'.
        reset();
        // Only the record is changed, not the file. On OK the whole file is rewritten from the
        // record, so the file then matches it.
        doc->m_Settei = SetteiRecord::fromBytes(changed(original, {{122, "3"}}));
        CfukukirisuteDialog d;
        hb().expectDialog([&](Driver& dr) {
            EXPECT_EQ(ticked(dr), (std::vector<int>{0, 0, 1}));
            dr.click(CfukukirisuteDialog::kHosyouKirisute).click(IDOK);
        });
        EXPECT_EQ(d.doModal(), IDOK);
        // The first box is stored as '1', and the earlier '3' is replaced.
        expectSettei(changed(original, {{122, "1"}}));
    }
}

TEST_F(SetteiDialogs, CancelChangesNeitherRecordNorFile) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Dialog>()> make;
        std::function<void(Driver&)> edit;
    };
    const Case cases[] = {
        {"codes", [] { return std::make_unique<CEnzanDialog>(); }, [](Driver& dr) { dr.type(1003, "1234"); }},
        {"digit rounding", [] { return std::make_unique<CmarumeDialog>(); },
         [](Driver& dr) { dr.select(CmarumeDialog::kMarume, 0); }},
        {"style", [] { return std::make_unique<CfukugouDialog>(); },
         [](Driver& dr) { dr.click(CfukugouDialog::kFukugou); }},
        {"composite rounding", [] { return std::make_unique<CfukukirisuteDialog>(); },
         [](Driver& dr) { dr.click(CfukukirisuteDialog::kKoukyouSisyagonyuu); }},
    };
    // The values are taken once, so every case is compared against the state before any dialog
    // ran.
    SetteiValues before = doc->m_SetteiValues;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = c.make();
        hb().expectDialog([&](Driver& dr) {
            c.edit(dr);
            dr.click(IDCANCEL);
        });
        EXPECT_EQ(d->doModal(), IDCANCEL);
        expectSettei(original);
        EXPECT_EQ(doc->m_SetteiValues.codes, before.codes);
    }
}

TEST_F(SetteiDialogs, FailedRewriteKeepsTheDialogOpenAndTheOldFile) {
    // The folder "gone" does not exist, so writing the file fails.
    doc->m_SetteiPath = exe / "gone" / "電気設定.ett";
    CfukugouDialog d;
    hb().expectMessageBox(IDOK, "ファイルが作成できません。");
    hb().expectDialog([](Driver& dr) {
        dr.click(CfukugouDialog::kFukugou).click(IDOK);
        // The failed write keeps the dialog open until Escape.
        EXPECT_FALSE(dr.ended());
        dr.key(VK_ESCAPE);
    });
    EXPECT_EQ(d.doModal(), IDCANCEL);
    EXPECT_EQ(doc->m_Settei.byte(121), '0'); // the estimate's record already holds the change
    EXPECT_FALSE(fs::exists(doc->m_SetteiPath));
    // The default file still holds the original bytes.
    EXPECT_EQ(fileBytes(setteiPath()), original);
}

TEST_F(SetteiDialogs, TwoEstimatesWriteTheFileFromTheirOwnRecords) {
    CKivDoc& earlier = *doc;
    CKivDoc& later = openEstimate();
    CmarumeDialog m; // in the later estimate, current now
    hb().expectDialog([](Driver& dr) { dr.select(CmarumeDialog::kMarume, 1).click(IDOK); });
    ASSERT_EQ(m.doModal(), IDOK);
    // From here on, the dialogs act on the earlier estimate.
    earlier.MakeCurrent();
    CfukukirisuteDialog f;
    hb().expectDialog([](Driver& dr) { dr.click(CfukukirisuteDialog::kHosyouKirisute).click(IDOK); });
    ASSERT_EQ(f.doModal(), IDOK);
    // The later estimate's own record still holds its digit rounding.
    EXPECT_EQ(later.m_Settei.byte(120), '1');
    // The earlier estimate's record never saw the later one's digit rounding.
    EXPECT_EQ(fileBytes(setteiPath()), changed(original, {{122, "1"}}));
}

// ---- the file choosers

class FileChooserDialogs : public SetteiDialogs {};

TEST_F(FileChooserDialogs, SetteiBrowseSwitchesTheEstimateToThePickedFile) {
    struct Case {
        const char* mode;
        const char* ext;
        const char* section;
        const char* entry;
    };
    for (const Case& c : {Case{"1", "ETT", "ESettei_Section", "ESettei_File"},
                          Case{"2", "MTT", "MSettei_Section", "MSettei_File"}}) {
        SCOPED_TRACE(c.mode);
        // The run mode selects the settings extension and the profile section used by the chooser.
        CKivDoc::SetRunMode(c.mode);
        SetteiRecord other;
        other.setCode(EnzanCode::Sleeve, "0042");
        other.setSekisanYousiki(true);
        fs::path picked = exe / (std::string("other.") + c.ext);
        ASSERT_TRUE(writeSetteiFile(picked, other));
        // The path box shows the path in CP932.
        std::string shownBefore = kiv::files::toCp932(doc->m_SetteiPath).value();
        // This file is queued as the answer to the next file dialog.
        hb().expectFile(picked);
        CSetteiDialog d;
        hb().expectDialog(
            [&](Driver& dr) {
                EXPECT_EQ(dr.text(CSetteiDialog::kPathBox), shownBefore);
                dr.click(CSetteiDialog::kBrowse);
                EXPECT_EQ(dr.text(CSetteiDialog::kPathBox), kiv::files::toCp932(picked).value());
                dr.click(IDOK);
            },
            CSetteiDialog::kDialogId);
        EXPECT_EQ(d.doModal(), IDOK);
        const auto& prompt = hb().prompts().back();
        EXPECT_EQ(prompt.kind, "file");
        EXPECT_EQ(prompt.text, std::string("*.") + c.ext);
        EXPECT_EQ(prompt.caption, std::string(c.ext) + "(*." + c.ext + ")|*." + c.ext + "|全て(*.*)|*.*|");
        // The file dialog is opened with these flags.
        EXPECT_EQ(prompt.style, unsigned(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
        EXPECT_EQ(doc->m_SetteiPath, picked);
        // Choosing a file switches the estimate to that file's record and re-parses its values.
        EXPECT_EQ(doc->m_Settei, other);
        EXPECT_EQ(doc->m_SetteiValues.code(EnzanCode::Sleeve), 42);
        EXPECT_EQ(doc->m_SetteiValues.SekisanYousiki, 1);
        EXPECT_EQ(Profile::user().getString(c.section, c.entry), picked.string());
        // reset() rewrites the default file, but m_SetteiPath was switched to picked, so it is set
        // back by hand before the next mode.
        reset();
        doc->m_SetteiPath = setteiPath();
    }
}

TEST_F(FileChooserDialogs, SetteiMissingFileIsCreatedOnlyOnYesAndFilledByTheNextDialog) {
    fs::path picked = exe / "new.ett";
    {
        hb().expectFile(picked);
        // Answering No leaves the path, the record and the profile as they were, although the box
        // shows the picked path.
        hb().expectMessageBox(IDNO, "ファイルが存在しません。新しくファイルを作成しますか？");
        CSetteiDialog d;
        hb().expectDialog([&](Driver& dr) {
            dr.click(CSetteiDialog::kBrowse);
            EXPECT_EQ(dr.text(CSetteiDialog::kPathBox), kiv::files::toCp932(picked).value()); // shown all the same
            dr.click(IDOK);
        });
        EXPECT_EQ(d.doModal(), IDOK);
        EXPECT_FALSE(fs::exists(picked));
        EXPECT_EQ(doc->m_SetteiPath, setteiPath());
        EXPECT_EQ(std::string(doc->m_Settei.bytes()), original);
        EXPECT_FALSE(Profile::user().has("ESettei_Section", "ESettei_File"));
    }
    {
        hb().expectFile(picked);
        // Answering Yes creates the file empty and switches the estimate to it.
        hb().expectMessageBox(IDYES, "ファイルが存在しません。");
        // The new file is blank: the estimate is told its computed rows stay as they are.
        hb().expectMessageBox(IDOK, picked.string() + "には計算行の演算分類が設定されていません。");
        CSetteiDialog d;
        hb().expectDialog([](Driver& dr) { dr.click(CSetteiDialog::kBrowse).click(IDCANCEL); });
        // Cancel does not undo a switch made at 参照.
        EXPECT_EQ(d.doModal(), IDCANCEL); // the switch happened at 参照 and stands
        EXPECT_EQ(fs::file_size(picked), 0u);
        EXPECT_EQ(doc->m_SetteiPath, picked);
        // The empty file reads as the blank record.
        EXPECT_EQ(doc->m_Settei, SetteiRecord());
        EXPECT_EQ(doc->m_SetteiValues.code(EnzanCode::Daikoumoku), 0);
        EXPECT_EQ(Profile::user().getString("ESettei_Section", "ESettei_File"), picked.string());
    }
    CmarumeDialog m;
    hb().expectDialog([](Driver& dr) { dr.select(CmarumeDialog::kMarume, 1).click(IDOK); });
    EXPECT_EQ(m.doModal(), IDOK);
    // The next OK writes the blank record in full: 1024 blanks with only the digit rounding at 120
    // set.
    EXPECT_EQ(fileBytes(picked), changed(std::string(1024, ' '), {{120, "1"}}));
}

TEST_F(FileChooserDialogs, ExistingFileThatCannotBeReadIsNeverOfferedForCreation) {
    fs::create_directory(exe / "odd.ett");
    hb().expectFile(exe / "odd.ett");
    // An unreadable file gets only this message. No file is created, and the estimate's path stays
    // the same.
    hb().expectMessageBox(IDOK, "ファイルを読み込めません。");
    CSetteiDialog d;
    hb().expectDialog([](Driver& dr) { dr.click(CSetteiDialog::kBrowse).click(IDOK); });
    EXPECT_EQ(d.doModal(), IDOK);
    EXPECT_EQ(doc->m_SetteiPath, setteiPath());
    EXPECT_TRUE(fs::is_directory(exe / "odd.ett"));
}

TEST_F(FileChooserDialogs, CancelledFileDialogAndOverlongPath) {
    // Two 60-character folder names make a path longer than the path box allows.
    fs::path deep = exe / std::string(60, 'a') / std::string(60, 'b');
    fs::create_directories(deep);
    fs::path picked = deep / "x.ett";
    writeFile(picked, "0001" + std::string(1020, ' '));
    // The first file dialog is cancelled, and the second returns the deep file.
    hb().expectFile(std::nullopt);
    hb().expectFile(picked);
    hb().expectMessageBox(IDOK, "半角120文字");
    CSetteiDialog d;
    hb().expectDialog([](Driver& dr) {
        dr.click(CSetteiDialog::kBrowse); // cancelled: nothing happens
        dr.click(CSetteiDialog::kBrowse).click(IDOK);
        // An OK with the overlong path shows the message, and the dialog stays open.
        EXPECT_FALSE(dr.ended()); // the box holds more than 120 characters
        dr.key(VK_ESCAPE);
    });
    EXPECT_EQ(d.doModal(), IDCANCEL);
    // The switch made at 参照 stands after Cancel; the picked file's first code "0001" parses to 1.
    EXPECT_EQ(doc->m_SetteiPath, picked);
    EXPECT_EQ(doc->m_SetteiValues.code(EnzanCode::Daikoumoku), 1);
}

TEST_F(FileChooserDialogs, RoumufileBrowseSwitchesTheLabourList) {
    RoumuList list;
    list.add(*RoumuRecord::build("1", sj("配管工"), "20000", "21000"));
    list.add(*RoumuRecord::build("2", sj("電工"), "19000", "19500"));
    fs::path picked = exe / "b.rab";
    ASSERT_TRUE(writeRoumuFile(picked, list));
    hb().expectFile(picked);
    CRoumufileDialog d;
    hb().expectDialog(
        [&](Driver& dr) {
            EXPECT_EQ(dr.text(CRoumufileDialog::kPathBox), kiv::files::toCp932(doc->m_RoumuPath).value());
            dr.click(CRoumufileDialog::kBrowse).click(IDOK);
        },
        CRoumufileDialog::kDialogId);
    EXPECT_EQ(d.doModal(), IDOK);
    // The labour-price chooser filters on the upper-case RAB extension.
    EXPECT_EQ(hb().prompts().back().text, "*.RAB");
    EXPECT_EQ(hb().prompts().back().caption, "RAB(*.RAB)|*.RAB|全て(*.*)|*.*|");
    // The estimate now holds the list read from the picked file, and the profile entry is updated.
    EXPECT_EQ(doc->m_Roumu, list);
    EXPECT_EQ(doc->m_RoumuPath, picked);
    EXPECT_EQ(Profile::user().getString("Roumu_Section", "Roumu_File"), picked.string());
}

} // namespace
