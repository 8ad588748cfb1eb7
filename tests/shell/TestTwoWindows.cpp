// One estimate shown in two windows (ｳｨﾝﾄﾞｳ → 新しいｳｨﾝﾄﾞｳを開く): opening the second window
// changes nothing; edits made in either window are saved once, as the same edits made in one
// window are; each window shows the rows of its own item and its tree the document's titles.
#include "ShellFixture.h"
#include "GridPropertySeen.h"

#include <set>
#include <tuple>

#include "estimate/KivTree.h"
#include "grid/CopyDialog.h"
#include "grid/GoukeiDialog.h"
#include "grid/FieldTable.h"
#include "grid/KivView.h"
#include "platform/text/Number.h"
#include "master/MstDoc.h"
#include "master/MstFixture.h"
#include "totals/TotalFile.h"
#include "platform/headless/DialogDriver.h"
#include "platform/text/Cp932.h"
#include "resources/CommandIds.h"
#include "resources/KivDialogResources.h"
#include "shell/SplitFrame.h"

using namespace kiv;
using namespace kiv::ui;
using kiv::test::ShellTest;
using kiv::ui::headless::DialogDriver;
using kiv::text::sj;
namespace fs = std::filesystem;

namespace {

constexpr int kLineHeight = 18;   // the headless 14-pixel font: 14 high, 4 between lines
constexpr int kCharWidth = 7;

std::string pricedRow(int item, int gyou, const char* hinmei, const char* suu, const char* tanka) {
    std::string row = GyouRecord::blankRow();
    GyouRecord::writeKey(row, item, gyou);
    GyouRecord::putNumber(row, GyouRecord::Hokyuu, "1.0");
    EXPECT_TRUE(GyouRecord::putText(row, GyouRecord::Hinmei, sj(hinmei)));
    EXPECT_TRUE(GyouRecord::putNumber(row, GyouRecord::HiroidasiSuu1, suu));
    EXPECT_TRUE(GyouRecord::putNumber(row, GyouRecord::SekisanSuu1, suu));
    EXPECT_TRUE(GyouRecord::putNumber(row, GyouRecord::Tanka1, tanka));
    return row;
}

// Item 0001: 照明器具, 電線; item 0002: 配管, ボックス, スイッチ.
std::vector<std::string> twoItems() {
    return {pricedRow(1, 1, "照明器具", "2", "15000"), pricedRow(1, 2, "電線", "100", "120"),
            pricedRow(2, 1, "配管", "50", "300"),      pricedRow(2, 2, "ボックス", "10", "250"),
            pricedRow(2, 3, "スイッチ", "4", "800")};
}

struct EstimateWindow {
    ChildFrame* frame = nullptr;
    CKivTree* tree = nullptr;
    CKivView* grid = nullptr;
};

class TwoWindowsTest : public ShellTest {
public:
    fs::path writeRows(const std::string& name, const std::vector<std::string>& rows) {
        std::array<std::string, kKivHyousiCount> covers;
        fs::path path = data / name;
        EXPECT_TRUE(files::writeFileAtomically(path, WriteKivFile(covers, rows)));
        return path;
    }
    static EstimateWindow windowOf(ChildFrame* f) {
        EstimateWindow w{f};
        for (View* v : f ? f->views() : std::vector<View*>{}) {
            if (auto* t = dynamic_cast<CKivTree*>(v))
                w.tree = t;
            if (auto* g = dynamic_cast<CKivView*>(v))
                w.grid = g;
        }
        EXPECT_TRUE(w.tree && w.grid);
        return w;
    }
    EstimateWindow open(const fs::path& path) {
        app->OpenFile(path);
        hb().processPending();
        return windowOf(main().activeChild());
    }
    EstimateWindow newWindow(const EstimateWindow& of) {
        of.frame->activateFrame();
        hb().sendCommand(cmd::WindowNew);
        hb().processPending();
        EXPECT_NE(main().activeChild(), of.frame);
        return windowOf(main().activeChild());
    }

    // The window becomes the active one and its grid takes the keyboard (its title bar clicked).
    void takeKeys(const EstimateWindow& w) {
        w.frame->activateFrame();
        hb().focus(*w.grid);
    }
    // A click on `field` of grid row `screenRow` (the window becomes the active one first, as
    // the click would make it).
    void click(const EstimateWindow& w, int field, int screenRow) {
        w.frame->activateFrame();
        const FieldGeometry g = CalcFieldPos(g_KivFieldTable, field, screenRow, w.grid->m_HScrollPairs);
        hb().sendClick(*w.grid, {g.Pos.X0 * kCharWidth + 2, g.Pos.Line * kLineHeight + kLineHeight / 2});
    }
    void type(const EstimateWindow& w, const std::string& digits) {
        for (char c : digits)
            hb().sendChar(*w.grid, static_cast<unsigned char>(c));
        hb().sendChar(*w.grid, '\r');
    }
    void key(const EstimateWindow& w, int vk) {
        takeKeys(w);
        hb().sendKeyDown(*w.grid, vk);
        hb().sendKeyUp(*w.grid, vk);
    }
    // A double click on item `item` in the window's tree.
    void showItem(const EstimateWindow& w, int item) {
        w.frame->activateFrame();
        TreeItem c = w.tree->childItem(w.tree->rootItem());
        for (int i = 1; i < item && c; ++i)
            c = w.tree->nextSiblingItem(c);
        ASSERT_TRUE(c);
        const auto r = w.tree->itemTextRect(c);
        ASSERT_TRUE(r.has_value());
        hb().sendDoubleClick(*w.tree, {r->left + 4, r->top + 2});
    }
    void save(const EstimateWindow& w) {
        w.frame->activateFrame();
        hb().sendCommand(cmd::FileSave);
        hb().processPending();
    }
    void command(const EstimateWindow& w, int id) {
        takeKeys(w);
        hb().sendCommand(id);
        hb().processPending();
    }
    // Row `from` of item `item` moved (行複写, 行を移動する) to row `to` of item `toItem`, as the
    // rows stand after the move took it out.
    void moveRow(const EstimateWindow& w, int item, int from, int toItem, int to) {
        showItem(w, item);
        click(w, GyouRecord::Hinmei, from);
        const std::size_t pending = hb().pendingAnswers();
        hb().expectMessageBox(IDOK);
        command(w, ID_GYOU_COPY);
        hb().expectDialog(
            [](DialogDriver& dd) {
                dd.click(CCopyDialog::kMove);
                dd.click(IDOK);
            },
            CCopyDialog::kDialogId);
        hb().expectMessageBox(IDOK);
        // The range's first and last row clicked (Enter takes a range), until the dialog came.
        for (int i = 0; i < 2 && hb().pendingAnswers() != pending; ++i) {
            click(w, GyouRecord::Hinmei, from);
            if (hb().pendingAnswers() != pending)
                hb().sendChar(*w.grid, '\r');
        }
        EXPECT_EQ(hb().pendingAnswers(), pending) << "行複写 took no range";
        showItem(w, toItem);
        click(w, GyouRecord::Hinmei, to);
        command(w, ID_EDIT_PASTE);
    }
    void moveFirstRowOfItem2(const EstimateWindow& w, int to) { moveRow(w, 2, 1, to, 1); }
    static std::vector<std::string> labels(const CKivTree& tree) {
        std::vector<std::string> out;
        for (TreeItem c = tree.childItem(tree.rootItem()); c; c = tree.nextSiblingItem(c))
            out.push_back(tree.itemText(c));
        return out;
    }
    static std::string read(const fs::path& p) { return files::readFile(p).value_or(""); }
    // The grid drawn again from the start: its screen as drawn now.
    kiv::ui::headless::Recorder& redraw(const EstimateWindow& w) {
        kiv::ui::headless::Recorder& screen = hb().screen(*w.grid);
        screen.clear();
        w.grid->invalidate();
        w.grid->updateWindow();
        return screen;
    }
    // Every (item, row) key of the file once, none blank, and the rows' 品名 in file order.
    static std::vector<std::string> namesOf(const std::string& bytes) {
        const KivFileContent content = ReadKivFile(bytes);
        std::set<std::string> keys;
        std::vector<std::string> names;
        for (const std::string& row : content.rows) {
            const std::string key = row.substr(0, 8);
            EXPECT_TRUE(keys.insert(key).second) << "key " << key << " twice";
            names.push_back(std::string(GyouRecord::text(row, GyouRecord::Hinmei)));
        }
        return names;
    }
};

// Opening the second window changes nothing in the estimate: a save writes the bytes written
// before it opened, both windows show the rows, and either window, closed, leaves the other
// working on the same estimate.
TEST_F(TwoWindowsTest, ASecondWindowChangesNothingAndBothShowTheRows) {
    ASSERT_EQ(start("1"), 0);
    for (int cursorRow : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "cursor on row " << cursorRow);
        const fs::path path = writeRows("a" + std::to_string(cursorRow) + ".KIV", twoItems());
        EstimateWindow one = open(path);
        click(one, GyouRecord::Bikou1, cursorRow);
        save(one);
        const std::string before = read(path);
        ASSERT_FALSE(before.empty());

        EstimateWindow two = newWindow(one);
        save(two);
        EXPECT_EQ(read(path), before);
        for (const EstimateWindow* w : {&one, &two}) {
            kiv::ui::headless::Recorder& screen = hb().screen(*w->grid);
            w->grid->invalidate();
            w->grid->updateWindow();
            EXPECT_TRUE(screen.find(sj("照明器具")).has_value());
            EXPECT_TRUE(screen.find(sj("電線")).has_value());
        }
        EXPECT_EQ(labels(*one.tree), labels(*two.tree));

        // The first window closed: the second goes on with the same rows.
        one.frame->dispatchClose();
        hb().processPending();
        save(two);
        EXPECT_EQ(read(path), before);
        two.frame->dispatchClose();
        hb().processPending();
    }
}

// Sequences of edits done in two windows and the same edits done in one: the saved bytes are
// equal, and every (item, row) key of the file is there once.
TEST_F(TwoWindowsTest, EditsInTwoWindowsAreSavedAsInOne) {
    ASSERT_EQ(start("1"), 0);
    // A step names the window it is done in (1 or 2); in the one-window run everything is done
    // in the first window.
    struct Step {
        int window;
        std::function<void(TwoWindowsTest&, const EstimateWindow&)> run;
        int shows = 0;   // the item a step that shows one makes the window's
    };
    auto shows = [](int item) { return [item](TwoWindowsTest& t, const EstimateWindow& w) { t.showItem(w, item); }; };
    auto clickRow = [](int field, int row) {
        return [field, row](TwoWindowsTest& t, const EstimateWindow& w) { t.click(w, field, row); };
    };
    auto typeIn = [](int field, int row, std::string digits) {
        return [field, row, digits](TwoWindowsTest& t, const EstimateWindow& w) {
            t.click(w, field, row);
            t.type(w, digits);
        };
    };
    auto press = [](int vk) { return [vk](TwoWindowsTest& t, const EstimateWindow& w) { t.key(w, vk); }; };
    auto saveIt = [](TwoWindowsTest& t, const EstimateWindow& w) { t.save(w); };
    struct Sequence {
        const char* name;
        std::vector<Step> steps;
    } sequences[] = {
        {"item 2 shown in both, a click in the first, save",
         {{2, shows(2), 2}, {1, shows(2), 2}, {1, clickRow(GyouRecord::Bikou1, 1)}, {1, saveIt}}},
        {"a price typed in the second, a quantity in the first, saved twice",
         {{2, typeIn(GyouRecord::Tanka1, 1, "6000")},
          {1, saveIt},
          {1, typeIn(GyouRecord::HiroidasiSuu1, 2, "7")},
          {1, saveIt}}},
        {"a row inserted in the second, deleted in the first, save",
         {{2, clickRow(GyouRecord::Bikou1, 1)}, {2, press(VK_F3)}, {1, clickRow(GyouRecord::Bikou1, 1)},
          {1, press(VK_F4)}, {1, saveIt}}},
        {"item 2 edited in the second while the first shows item 1",
         {{2, shows(2), 2}, {2, typeIn(GyouRecord::HiroidasiSuu1, 3, "9")}, {1, typeIn(GyouRecord::HiroidasiSuu1, 1, "3")},
          {2, clickRow(GyouRecord::Bikou1, 3)}, {2, press(VK_F4)}, {1, saveIt}}},
    };
    int n = 0;
    for (const Sequence& seq : sequences) {
        SCOPED_TRACE(seq.name);
        std::string saved[2];
        for (int windows : {1, 2}) {
            const fs::path path = writeRows("s" + std::to_string(++n) + ".KIV", twoItems());
            EstimateWindow one = open(path);
            EstimateWindow two = windows == 2 ? newWindow(one) : one;
            // In one window, each step is done on the item its own window of the two-window run
            // shows: the window shows that item first.
            int shown[3] = {0, 1, 1};
            int current = 1;
            for (const Step& step : seq.steps) {
                if (windows == 1 && !step.shows && shown[step.window] != current)
                    showItem(one, shown[step.window]);
                step.run(*this, step.window == 2 ? two : one);
                if (step.shows)
                    shown[step.window] = step.shows;
                current = shown[step.window];
            }
            saved[windows - 1] = read(path);
            // The estimate stays open in the window left: nothing to ask on closing.
            closeUnsaved();
        }
        EXPECT_EQ(saved[1], saved[0]);
        EXPECT_EQ(namesOf(saved[1]), namesOf(saved[0]));
    }
}

// A price typed in the second window, which is then closed: the first window's save keeps it.
TEST_F(TwoWindowsTest, AnEditInAClosedSecondWindowIsKept) {
    ASSERT_EQ(start("1"), 0);
    const fs::path path = writeRows("c.KIV", twoItems());
    EstimateWindow one = open(path);
    EstimateWindow two = newWindow(one);
    click(two, GyouRecord::Tanka1, 1);
    type(two, "6000");
    two.frame->dispatchClose();
    hb().processPending();
    click(one, GyouRecord::HiroidasiSuu1, 2);
    type(one, "5");
    save(one);
    const KivFileContent content = ReadKivFile(read(path));
    ASSERT_EQ(content.rows.size(), 5u);
    EXPECT_NE(GyouRecord::text(content.rows[0], GyouRecord::Tanka1).find("6000"), std::string_view::npos);
    EXPECT_EQ(namesOf(read(path)).size(), 5u);
}

// The item titles in the trees of both windows follow 行挿入, 行削除, a move pasted into another
// item and 元に戻す at once, without waiting for the next refill.
TEST_F(TwoWindowsTest, ItemTitlesFollowRowCommandsInBothWindows) {
    ASSERT_EQ(start("1"), 0);
    const fs::path path = writeRows("t.KIV", twoItems());
    EstimateWindow one = open(path);
    EstimateWindow two = newWindow(one);
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* item1;   // the 品名 that item 1's title shows after the command
        const char* item2;
    } cases[] = {
        {"行挿入 on item 1's row 1", [&] { click(one, GyouRecord::Hinmei, 1); key(one, VK_F3); }, nullptr, "配管"},
        {"行削除 on item 1's row 1", [&] { click(one, GyouRecord::Hinmei, 1); key(one, VK_F4); }, "電線", "配管"},
        {"a move from item 2 pasted into item 1", [&] { moveFirstRowOfItem2(two, 1); }, "配管", "ボックス"},
    };
    auto expectTitles = [&](const char* item1, const char* item2) {
        for (const EstimateWindow* w : {&one, &two}) {
            const std::vector<std::string> l = labels(*w->tree);
            ASSERT_EQ(l.size(), 2u);
            if (item1)
                EXPECT_NE(l[0].find(sj(item1)), std::string::npos) << text::toUtf8(l[0]);
            else
                EXPECT_EQ(l[0].find(sj("照明器具")), std::string::npos) << text::toUtf8(l[0]);
            EXPECT_NE(l[1].find(sj(item2)), std::string::npos) << text::toUtf8(l[1]);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        expectTitles(c.item1, c.item2);
        // 元に戻す in the window that did the command: both trees show the titles as before.
        const EstimateWindow& w = main().activeChild() == two.frame ? two : one;
        click(w, GyouRecord::Hinmei, 1);
        command(w, ID_EDIT_UNDO);
        expectTitles("照明器具", "配管");
    }
}

// A master keeps one window: 新しいｳｨﾝﾄﾞｳを開く is greyed for it and does nothing, while an
// estimate and a totals window offer it.
TEST_F(TwoWindowsTest, AMasterOffersNoSecondWindow) {
    ASSERT_EQ(start("1"), 0);
    const fs::path master = data / "m.MST";
    ASSERT_TRUE(files::writeFileAtomically(master, kivtest::mstBytes(kivtest::threeCategories())));
    const std::string before = read(master);
    app->OpenFile(master);
    hb().processPending();
    ChildFrame* m = main().activeChild();
    ASSERT_NE(dynamic_cast<MstDoc*>(m->document()), nullptr);
    EXPECT_FALSE(app->commandState(cmd::WindowNew).enabled);
    const std::size_t windows = main().mdiChildren().size();
    hb().sendCommand(cmd::WindowNew);
    hb().processPending();
    EXPECT_EQ(main().mdiChildren().size(), windows);
    EXPECT_EQ(main().activeChild(), m);

    open(writeRows("e.KIV", twoItems()));
    EXPECT_TRUE(app->commandState(cmd::WindowNew).enabled);
    hb().sendCommand(32814);   // 集計 → 新規作成
    hb().processPending();
    EXPECT_TRUE(app->commandState(cmd::WindowNew).enabled);
    discardChanges();
}

// A totals document in a second window: the window changes nothing, and either window closed
// leaves the other saving the same bytes.
TEST_F(TwoWindowsTest, ASecondTotalsWindowChangesNothing) {
    ASSERT_EQ(start("1"), 0);
    using G = GyouRecord;
    const std::vector<std::string> rows = {kivtest::mstLine(1, 1, {{G::Hinmei, "分類集計"}}),
                                           kivtest::mstLine(2, 1, {{G::Hinmei, "配管"}}),
                                           kivtest::mstLine(2, 2, {{G::Hinmei, "ＶＰ管"}, {G::Kikaku, "５０Ａ"}})};
    const fs::path path = data / "t.TTL";
    ASSERT_TRUE(files::writeFileAtomically(path, WriteTotalFile(rows, static_cast<int>(rows.size()))));
    app->OpenFile(path);
    hb().processPending();
    ChildFrame* one = main().activeChild();
    hb().sendCommand(cmd::FileSave);
    hb().processPending();
    const std::string before = read(path);
    hb().sendCommand(cmd::WindowNew);
    hb().processPending();
    ChildFrame* two = main().activeChild();
    ASSERT_NE(two, one);
    hb().sendCommand(cmd::FileSave);
    hb().processPending();
    EXPECT_EQ(read(path), before);
    one->dispatchClose();
    hb().processPending();
    two->activateFrame();
    hb().sendCommand(cmd::FileSave);
    hb().processPending();
    EXPECT_EQ(read(path), before);
    discardChanges();
}

// A move pasted into another item, then any item shown (the source, a third, the target) and a
// click in the grid: 元に戻す undoes the move, as showing an item changes no row.
TEST_F(TwoWindowsTest, ShowingAnItemKeepsTheUndoOfAMove) {
    ASSERT_EQ(start("1"), 0);
    std::vector<std::string> rows = twoItems();
    rows.push_back(pricedRow(3, 1, "盤", "1", "90000"));
    for (int shown : {2, 3, 1}) {
        SCOPED_TRACE(testing::Message() << "item " << shown << " shown before the undo");
        const fs::path path = writeRows("u" + std::to_string(shown) + ".KIV", rows);
        EstimateWindow w = open(path);
        save(w);
        const std::string before = read(path);
        moveFirstRowOfItem2(w, 1);
        showItem(w, shown);
        click(w, GyouRecord::Bikou1, 1);
        command(w, ID_EDIT_UNDO);
        save(w);
        EXPECT_EQ(namesOf(read(path)), namesOf(before));
        EXPECT_EQ(read(path), before);
        hb().sendCommand(cmd::FileClose);
        hb().processPending();
    }
}

// A price committed in one window shows in the other without activating it, and is the row the
// other window edits once it is activated.
TEST_F(TwoWindowsTest, ARowCommittedInOneWindowShowsInTheOther) {
    ASSERT_EQ(start("1"), 0);
    EstimateWindow one = open(writeRows("p.KIV", twoItems()));
    EstimateWindow two = newWindow(one);
    kiv::ui::headless::Recorder& screen = hb().screen(*one.grid);
    click(two, GyouRecord::Tanka1, 1);
    screen.clear();
    type(two, "6000");
    one.grid->updateWindow();
    EXPECT_TRUE(screen.find("6,000").has_value());

    screen.clear();
    click(one, GyouRecord::HiroidasiSuu1, 1);
    one.grid->updateWindow();
    EXPECT_NE(GyouRecord::text(one.grid->m_EditGyou, GyouRecord::Tanka1).find("6000"), std::string_view::npos);
    EXPECT_TRUE(screen.find("6,000").has_value());
    discardChanges();
}


// The number of the row's field as the saved file holds it, blanks trimmed.
std::string savedField(const fs::path& path, int item, int gyou, int field) {
    const KivFileContent content = ReadKivFile(files::readFile(path).value_or(""));
    std::string key = GyouRecord::blankRow();
    GyouRecord::writeKey(key, item, gyou);
    for (const std::string& row : content.rows)
        if (row.compare(0, 8, key, 0, 8) == 0) {
            std::string_view t = GyouRecord::text(row, field);
            const auto from = t.find_first_not_of(' ');
            return from == std::string_view::npos ? std::string() : std::string(t.substr(from, t.find_last_not_of(' ') - from + 1));
        }
    return "(no row)";
}

// A number typed but not entered in one window of two is stored and recalculated with its row as
// Enter would store it, however the other window takes the editing over: the window closed, a
// click into the other, a key or a wheel sent to the other without activating it first, the
// other activated.
TEST_F(TwoWindowsTest, AHandOverStoresTheTypedNumberAsEnterWould) {
    ASSERT_EQ(start("1"), 0);
    struct Case {
        const char* name;
        std::function<void(const EstimateWindow& typedIn, const EstimateWindow& other)> handOver;
    } cases[] = {
        {"the window closed", [&](const EstimateWindow& w, const EstimateWindow&) {
             w.frame->dispatchClose();
             hb().processPending();
         }},
        {"a click into the other", [&](const EstimateWindow&, const EstimateWindow& o) { click(o, GyouRecord::Bikou1, 2); }},
        {"a key to the other, not activated",
         [&](const EstimateWindow&, const EstimateWindow& o) { hb().sendKeyDown(*o.grid, VK_RIGHT); }},
        {"a wheel over the other, not activated",
         [&](const EstimateWindow&, const EstimateWindow& o) { hb().sendWheel(*o.grid, -120); }},
        {"the other activated", [&](const EstimateWindow&, const EstimateWindow& o) { o.frame->activateFrame(); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = writeRows("h" + std::to_string(++n) + ".KIV", {pricedRow(1, 1, "配管", "50", "200")});
        EstimateWindow one = open(path);
        EstimateWindow two = newWindow(one);
        click(two, GyouRecord::HiroidasiSuu1, 1);
        hb().sendChar(*two.grid, '9');
        c.handOver(two, one);
        save(one);
        EXPECT_EQ(savedField(path, 1, 1, GyouRecord::HiroidasiSuu1), "9");
        EXPECT_EQ(savedField(path, 1, 1, GyouRecord::SekisanSuu1), "9");
        EXPECT_EQ(savedField(path, 1, 1, GyouRecord::Kingaku1), "1800");
        closeUnsaved();
    }
}

// A switch to the other window of the estimate and back never changes what the next key does
// to the cell being typed in: text goes on after what was typed, a number goes on being typed.
TEST_F(TwoWindowsTest, TypingGoesOnAfterASwitchAndBack) {
    ASSERT_EQ(start("1"), 0);
    struct Case {
        const char* name;
        int field;
        const char* before;
        const char* after;
        const char* expected;
    } cases[] = {
        {"text", GyouRecord::Bikou1, "abc", "d", "abcd"},
        {"a number", GyouRecord::HiroidasiSuu1, "22", "8", "228"},
        {"a number of two keys", GyouRecord::HiroidasiSuu1, "12", "3", "123"},
    };
    struct Switch {
        const char* name;
        std::function<void(const EstimateWindow& from, const EstimateWindow& to)> go;
    } switches[] = {
        {"activation", [](const EstimateWindow&, const EstimateWindow& to) { to.frame->activateFrame(); }},
        {"a key in the other window",
         [this](const EstimateWindow&, const EstimateWindow& to) { hb().sendKeyDown(*to.grid, VK_RIGHT); }},
        // The typing was stored when the other window took the row; what follows goes on after it.
        {"another cell of the row entered in the other window",
         [this](const EstimateWindow&, const EstimateWindow& to) {
             click(to, GyouRecord::Kigou, 1);
             type(to, "Q");
         }},
    };
    int n = 0;
    for (const Case& c : cases)
        for (const Switch& sw : switches) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << sw.name);
            const fs::path path = writeRows("y" + std::to_string(++n) + ".KIV", twoItems());
            EstimateWindow one = open(path);
            EstimateWindow two = newWindow(one);
            click(one, c.field, 1);
            for (const char* k = c.before; *k; ++k)
                hb().sendChar(*one.grid, static_cast<unsigned char>(*k));
            sw.go(one, two);
            takeKeys(one);
            for (const char* k = c.after; *k; ++k)
                hb().sendChar(*one.grid, static_cast<unsigned char>(*k));
            hb().sendChar(*one.grid, '\r');
            save(one);
            EXPECT_EQ(savedField(path, 1, 1, c.field), c.expected);
            closeUnsaved();
        }
}

// A number typed but not entered in one window, then entered anew in the same cell by the other
// window: the first window's next digit starts a new number there, it does not go on with the
// digits it typed before (123 over the 5 the other window entered).
TEST_F(TwoWindowsTest, TypingDoesNotGoOnInACellTheOtherWindowEnteredMeanwhile) {
    ASSERT_EQ(start("1"), 0);
    const fs::path path = writeRows("c.KIV", twoItems());
    EstimateWindow one = open(path);
    EstimateWindow two = newWindow(one);
    click(one, GyouRecord::HiroidasiSuu1, 1);
    hb().sendText(*one.grid, "12");
    click(two, GyouRecord::HiroidasiSuu1, 1);
    type(two, "5");
    takeKeys(one);
    type(one, "3");
    save(one);
    EXPECT_EQ(savedField(path, 1, 1, GyouRecord::HiroidasiSuu1), "3");
    EXPECT_EQ(savedField(path, 1, 1, GyouRecord::Kingaku1), "45000");
    discardChanges();
}

// Row with a labour line whose labour price the (empty) labour file lacks.
std::string labourRow(int item, int gyou) {
    std::string row = pricedRow(item, gyou, "分電盤", "1", "100");
    EXPECT_TRUE(GyouRecord::putNumber(row, GyouRecord::Bukake1, "1"));
    EXPECT_TRUE(GyouRecord::putNumber(row, GyouRecord::Roumu1No, "18"));
    return row;
}

// A hand-over between the windows of one estimate is not a load: clicks going back and forth
// bring no message (the labour-price message of the opening pass came once) and recalculate
// nothing (the estimate still needs its pass after a typed quantity).
TEST_F(TwoWindowsTest, AHandOverSaysNothingAndRecalculatesNothing) {
    ASSERT_EQ(start("1"), 0);
    std::vector<std::string> rows = twoItems();
    rows.insert(rows.begin() + 2, labourRow(1, 3));
    // The opening pass: the style check of a row with labour, the master it would take rows
    // from, the labour price missing.
    hb().expectMessageBox(IDOK, "労務費計上モード");
    hb().expectMessageBox(IDOK, "マスターファイル");
    hb().expectMessageBox(IDOK, "労務単価1が入力されていない職種を使う行があります");
    EstimateWindow one = open(writeRows("l.KIV", rows));
    EXPECT_EQ(hb().pendingAnswers(), 0u);
    // Both windows on item 2; the labour row is item 1's, which a pass would reach. Showing an
    // item from the tree and a new window's tree, filled the first time, pass over the items;
    // the labour row's line without a price was named at the open and is not named again.
    hb().expectMessageBox(IDOK, "労務費１");
    showItem(one, 2);
    EstimateWindow two = newWindow(one);
    EXPECT_EQ(hb().pendingAnswers(), 0u);
    auto* doc = dynamic_cast<CKivDoc*>(one.frame->document());
    ASSERT_NE(doc, nullptr);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        for (const EstimateWindow* w : {&two, &one}) {
            // A quantity typed leaves the estimate needing its pass; the click into the other
            // window runs none.
            click(*w, GyouRecord::HiroidasiSuu1, 2);
            type(*w, std::to_string(7 + i));
            ASSERT_TRUE(doc->NeedsRecalc());
            click(w == &one ? two : one, GyouRecord::Bikou1, 1);
            EXPECT_TRUE(doc->NeedsRecalc());
        }
    }
    discardChanges();
}

// A window that does not edit stays on the rows it showed when another window inserts or
// deletes an item before its own: its item is renumbered with them, and its tree counts the
// items as the editing window's does.
TEST_F(TwoWindowsTest, AWindowKeepsItsRowsWhenItemsBeforeItChange) {
    ASSERT_EQ(start("1"), 0);
    std::vector<std::string> rows = twoItems();
    rows.push_back(pricedRow(3, 1, "盤", "1", "90000"));
    struct Case {
        const char* name;
        int command;
        std::size_t items;   // after the command
    } cases[] = {{"項目挿入 before item 2", ID_KOUMOKU_INSERT, 4u}, {"項目削除 of item 1", ID_KOUMOKU_DELETE, 2u}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EstimateWindow one = open(writeRows("k" + std::to_string(++n) + ".KIV", rows));
        EstimateWindow two = newWindow(one);
        showItem(two, 2);
        click(two, GyouRecord::Bikou1, 1);
        click(one, GyouRecord::Bikou1, 1);
        hb().expectMessageBox(IDOK);   // the question before the command
        command(one, c.command);
        EXPECT_EQ(labels(*one.tree).size(), c.items);
        EXPECT_EQ(labels(*two.tree).size(), c.items);
        kiv::ui::headless::Recorder& screen = redraw(two);
        EXPECT_TRUE(screen.find(sj("配管")).has_value());
        EXPECT_FALSE(screen.find(sj("照明器具")).has_value());
        EXPECT_FALSE(screen.find(sj("盤 ")).has_value());
        // Taking the editing back, the window edits the rows it shows.
        click(two, GyouRecord::Bikou1, 1);
        EXPECT_EQ(GyouRecord::text(two.grid->m_EditGyou, GyouRecord::Hinmei).substr(0, 4), sj("配管"));
        closeUnsaved();
    }
}

// The window that gives the editing up shows at once what was stored, recalculated, without
// waiting for the next key in the other window.
TEST_F(TwoWindowsTest, TheWindowGivingUpTheEditingShowsWhatWasStored) {
    ASSERT_EQ(start("1"), 0);
    EstimateWindow one = open(writeRows("g.KIV", {pricedRow(1, 1, "配管", "50", "200")}));
    EstimateWindow two = newWindow(one);
    auto* doc = dynamic_cast<CKivDoc*>(one.frame->document());
    ASSERT_NE(doc, nullptr);
    click(one, GyouRecord::HiroidasiSuu1, 1);
    hb().sendChar(*one.grid, '7');
    kiv::ui::headless::Recorder& screen = hb().screen(*one.grid);
    screen.clear();
    two.frame->activateFrame();
    // Stored as Enter stores it, and drawn again from the document before anything else happens.
    EXPECT_NE(GyouRecord::text(doc->WorkGyouAt(1), GyouRecord::Kingaku1).find("1400"), std::string_view::npos);
    one.grid->updateWindow();
    const auto row = screen.find(sj("配管"));
    ASSERT_TRUE(row.has_value());
    const FieldGeometry g = CalcFieldPos(g_KivFieldTable, GyouRecord::SekisanSuu1, 1, one.grid->m_HScrollPairs);
    EXPECT_EQ(screen.textAt(g.Pos.X0 * kCharWidth, row->y, g.Pos.Width, kCharWidth).find_first_not_of(' '),
              static_cast<std::size_t>(g.Pos.Width - 1));   // 積算数量 "7" as stored, not 50
    discardChanges();
}


// What a window that does not edit draws: its own item, from the document, while the other
// window edits another one; and a new window starts on the item its window showed, not on
// item 1.
TEST_F(TwoWindowsTest, EachWindowDrawsItsOwnItemAndANewOneStartsOnTheShownItem) {
    ASSERT_EQ(start("1"), 0);
    EstimateWindow one = open(writeRows("o.KIV", twoItems()));
    showItem(one, 2);
    click(one, GyouRecord::Bikou1, 3);
    EstimateWindow two = newWindow(one);
    auto* doc = dynamic_cast<CKivDoc*>(one.frame->document());
    ASSERT_NE(doc, nullptr);
    kiv::ui::headless::Recorder& screenTwo = redraw(two);
    EXPECT_TRUE(screenTwo.find(sj("スイッチ")).has_value());
    EXPECT_FALSE(screenTwo.find(sj("照明器具")).has_value());
    // Keys in the new window act on its item's rows, not on item 1's.
    click(two, GyouRecord::Bikou1, 1);
    EXPECT_EQ(doc->CurKoumoku(), 2);

    // The first window shows item 1 and edits it; the second, item 2 and not editing, draws
    // item 2 at its own place.
    showItem(one, 1);
    click(one, GyouRecord::Tanka1, 2);
    type(one, "130");
    redraw(two);
    EXPECT_TRUE(screenTwo.find(sj("配管")).has_value());
    EXPECT_TRUE(screenTwo.find(sj("スイッチ")).has_value());
    EXPECT_FALSE(screenTwo.find(sj("電線")).has_value());
    kiv::ui::headless::Recorder& screenOne = redraw(one);
    EXPECT_TRUE(screenOne.find(sj("電線")).has_value());
    EXPECT_FALSE(screenOne.find(sj("配管")).has_value());
    discardChanges();
}

// A row committed in one window by Down, and a row command from the menu, show at once in the
// other window, which was not activated.
TEST_F(TwoWindowsTest, ARowCommittedByDownOrAMenuCommandShowsInTheOther) {
    ASSERT_EQ(start("1"), 0);
    EstimateWindow one = open(writeRows("d.KIV", twoItems()));
    EstimateWindow two = newWindow(one);
    kiv::ui::headless::Recorder& screen = hb().screen(*one.grid);
    click(two, GyouRecord::Tanka1, 1);
    for (char c : std::string("6000"))
        hb().sendChar(*two.grid, static_cast<unsigned char>(c));
    screen.clear();
    hb().sendKeyDown(*two.grid, VK_DOWN);
    one.grid->updateWindow();
    EXPECT_TRUE(screen.find("6,000").has_value());

    // 行挿入 from the menu on row 1: the first window shows 照明器具 one line lower.
    click(two, GyouRecord::Hinmei, 1);
    const auto before = redraw(one).find(sj("照明器具"));
    ASSERT_TRUE(before.has_value());
    screen.clear();
    hb().sendCommand(ID_GYOU_INSERT);
    one.grid->updateWindow();
    const auto after = screen.find(sj("照明器具"));
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->y - before->y, 2 * kLineHeight);
    discardChanges();
}

// A number typed in one window and stored by a save (Ctrl+S) shows in the other window on the
// same row at its next paint.
TEST_F(TwoWindowsTest, ANumberStoredBySaveShowsInTheOther) {
    ASSERT_EQ(start("1"), 0);
    EstimateWindow one = open(writeRows("s.KIV", twoItems()));
    EstimateWindow two = newWindow(one);
    click(two, GyouRecord::Tanka1, 1);
    for (char ch : std::string("6000"))
        hb().sendChar(*two.grid, static_cast<unsigned char>(ch));
    hb().sendKeyDown(*two.grid, 'S', ModCtrl);
    hb().processPending();
    ASSERT_EQ(text::trimBlanks(GyouRecord::raw(two.grid->GetDocument()->WorkGyouAt(1), GyouRecord::Tanka1)), "6000")
        << "the save stored the number";
    EXPECT_TRUE(hb().screen(*one.grid).find("6,000").has_value()) << "the other window shows it";
}

// A number typed (not entered) in one of three windows on an estimate, then another window's
// title bar clicked: the typing is stored as the hand-over stores it, and the third window, which
// neither gave nor took the editing, shows it at its next paint.
TEST_F(TwoWindowsTest, ANumberStoredByAHandOverShowsInAThirdWindow) {
    ASSERT_EQ(start("1"), 0);
    EstimateWindow one = open(writeRows("h.KIV", twoItems()));
    EstimateWindow two = newWindow(one);
    EstimateWindow three = newWindow(two);
    click(one, GyouRecord::Tanka1, 1);
    for (char ch : std::string("6000"))
        hb().sendChar(*one.grid, static_cast<unsigned char>(ch));
    hb().processPending();
    takeKeys(two);
    hb().processPending();
    ASSERT_EQ(text::trimBlanks(GyouRecord::raw(one.grid->GetDocument()->WorkGyouAt(1), GyouRecord::Tanka1)), "6000")
        << "the hand-over stored the number";
    EXPECT_TRUE(hb().screen(*three.grid).find("6,000").has_value()) << "the third window shows it";
    discardChanges();
}

// After 行挿入, a number typed into the item's last row and Down, which cannot move from there:
// the number stays what the row holds through the window being minimised and shown again, and
// the save writes it.
TEST_F(TwoWindowsTest, ANumberLeftByDownOnTheLastRowSurvivesTheWindowShownAgain) {
    ASSERT_EQ(start("1"), 0);
    EstimateWindow one = open(writeRows("d.KIV", twoItems()));
    EstimateWindow two = newWindow(one);
    click(one, GyouRecord::HiroidasiSuu1, 1);
    hb().sendKeyDown(*one.grid, VK_F3);
    hb().processPending();
    ASSERT_EQ(one.grid->GetDocument()->GyouCount(), 3) << "行挿入 added no row";
    // To the item's last row by the keys (a click would activate the window anew).
    for (int i = 0; i < 2; ++i)
        hb().sendKeyDown(*one.grid, VK_DOWN);
    hb().processPending();
    ASSERT_EQ(one.grid->GetDocument()->CurGyou(), 3);
    ASSERT_EQ(one.grid->m_CurField[0], GyouRecord::HiroidasiSuu1);
    for (char ch : std::string("7516"))
        hb().sendChar(*one.grid, static_cast<unsigned char>(ch));
    hb().sendKeyDown(*one.grid, VK_DOWN);
    hb().processPending();
    ASSERT_EQ(one.grid->GetDocument()->CurGyou(), 3) << "Down moved from the item's last row";
    // Every window minimised, then each shown again, this one last.
    for (ChildFrame* f : {one.frame, two.frame})
        f->setShowState(ShowState::Minimized);
    hb().processPending();
    for (ChildFrame* f : {two.frame, one.frame})
        f->setShowState(ShowState::Normal);
    takeKeys(one);
    hb().processPending();
    EXPECT_EQ(text::trimBlanks(GyouRecord::raw(one.grid->m_EditGyou, GyouRecord::HiroidasiSuu1)), "7516")
        << "the number typed is gone from the row";
    hb().sendKeyDown(*one.grid, 'S', ModCtrl);
    hb().processPending();
    EXPECT_EQ(text::trimBlanks(GyouRecord::raw(one.grid->GetDocument()->WorkGyouAt(3), GyouRecord::HiroidasiSuu1)), "7516")
        << "the save did not store it";
    discardChanges();
}

// A title typed in one window (row 1's 品名) reaches the trees of both windows once the other
// window takes the editing over.
TEST_F(TwoWindowsTest, ATitleTypedInOneWindowReachesBothTrees) {
    ASSERT_EQ(start("1"), 0);
    EstimateWindow one = open(writeRows("n.KIV", twoItems()));
    EstimateWindow two = newWindow(one);
    click(two, GyouRecord::Hinmei, 1);
    hb().sendText(*two.grid, "幹線");
    hb().sendChar(*two.grid, '\r');
    click(one, GyouRecord::Bikou1, 2);
    for (const EstimateWindow* w : {&one, &two}) {
        const std::vector<std::string> l = labels(*w->tree);
        ASSERT_EQ(l.size(), 2u);
        EXPECT_NE(l[0].find(sj("幹線")), std::string::npos) << text::toUtf8(l[0]);
    }
    discardChanges();
}

// The editing window of an estimate closed while a window of another document is the active
// one: what was entered there is kept by the estimate's other window.
TEST_F(TwoWindowsTest, ClosingTheEditingWindowWhileAnotherDocumentIsActiveKeepsItsRows) {
    ASSERT_EQ(start("1"), 0);
    const fs::path path = writeRows("e.KIV", twoItems());
    EstimateWindow one = open(path);
    EstimateWindow two = newWindow(one);
    click(two, GyouRecord::Tanka1, 2);
    type(two, "140");
    click(two, GyouRecord::HiroidasiSuu1, 1);
    hb().sendChar(*two.grid, '3');
    EstimateWindow other = open(writeRows("f.KIV", twoItems()));
    ASSERT_EQ(main().activeChild(), other.frame);
    two.frame->dispatchClose();
    hb().processPending();
    save(one);
    EXPECT_EQ(savedField(path, 1, 2, GyouRecord::Tanka1), "140");
    EXPECT_EQ(savedField(path, 1, 1, GyouRecord::HiroidasiSuu1), "3");
    EXPECT_EQ(savedField(path, 1, 1, GyouRecord::Kingaku1), "45000");
    discardChanges();
}

// Input sent to a window that was not activated first (a key, a click, a wheel) is that window's:
// it edits its own item at its own place, and the other window keeps its position.
TEST_F(TwoWindowsTest, InputToAWindowNotActivatedIsItsOwn) {
    ASSERT_EQ(start("1"), 0);
    std::vector<std::string> rows = twoItems();
    for (int g = 4; g <= 60; ++g)
        rows.push_back(pricedRow(2, g, "継手", "1", "10"));
    struct Case {
        const char* name;
        std::function<void(const EstimateWindow&)> send;
        int top;   // the second window's rows scrolled away after it
    } cases[] = {
        {"a key", [this](const EstimateWindow& w) { hb().sendKeyDown(*w.grid, VK_RIGHT); }, 0},
        {"a click",
         [this](const EstimateWindow& w) {
             const FieldGeometry g = CalcFieldPos(g_KivFieldTable, GyouRecord::Bikou1, 2, w.grid->m_HScrollPairs);
             hb().sendClick(*w.grid, {g.Pos.X0 * kCharWidth + 2, g.Pos.Line * kLineHeight + kLineHeight / 2});
         },
         0},
        {"a wheel", [this](const EstimateWindow& w) { hb().sendWheel(*w.grid, -120); }, -1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EstimateWindow one = open(writeRows("w" + std::to_string(++n) + ".KIV", rows));
        auto* doc = dynamic_cast<CKivDoc*>(one.frame->document());
        ASSERT_NE(doc, nullptr);
        showItem(one, 2);
        EstimateWindow two = newWindow(one);
        showItem(two, 1);
        click(one, GyouRecord::Bikou1, 3);
        ASSERT_EQ(main().activeChild(), one.frame);
        c.send(two);
        EXPECT_EQ(doc->Editor(), two.grid);
        EXPECT_EQ(doc->CurKoumoku(), 1);
        if (c.top >= 0)
            EXPECT_EQ(doc->TopGyou(), c.top);
        // The first window, back, stands where it stood.
        hb().sendKeyDown(*one.grid, VK_RIGHT);
        EXPECT_EQ(doc->Editor(), one.grid);
        EXPECT_EQ(doc->CurKoumoku(), 2);
        EXPECT_EQ(doc->CurGyou(), 3);
        EXPECT_EQ(doc->TopGyou(), 0);
        closeUnsaved();
        closeUnsaved();
    }
}

} // namespace

// Item 0001: 照明器具 10 × 5,000, 電線 100 × 30; item 0002: 配管.
std::vector<std::string> lightsAndWire() {
    return {pricedRow(1, 1, "照明器具", "10", "5000"), pricedRow(1, 2, "電線", "100", "30"),
            pricedRow(2, 1, "配管", "50", "300")};
}

// Item 1 of three rows: 照明器具, 電線, 配管.
std::vector<std::string> threeRows() {
    return {pricedRow(1, 1, "照明器具", "10", "5000"), pricedRow(1, 2, "電線", "100", "30"),
            pricedRow(1, 3, "配管", "50", "300")};
}

// The 品名 and one field of every row of item `item` as the saved file holds them, in row order.
std::vector<std::pair<std::string, std::string>> savedItem(const fs::path& path, int item, int field) {
    std::vector<std::pair<std::string, std::string>> out;
    for (int gyou = 1;; ++gyou) {
        const std::string name = savedField(path, item, gyou, GyouRecord::Hinmei);
        if (name == "(no row)")
            return out;
        out.emplace_back(name, savedField(path, item, gyou, field));
    }
}

// One window runs a row command on item 1 while the other stands on a row of it: the other
// window stays on the row it shows, so what it types next lands in that row (renumbered with the
// rows inserted, deleted, moved or pasted above it), in the row that took its place when its own
// row was deleted, and in a new row when it stood on the row after the last.
TEST_F(TwoWindowsTest, AWindowStaysOnItsRowWhenTheOtherChangesRowsAboveIt) {
    // The master's templates and the settings' codes that 合計入力 uses.
    for (const auto& entry : fs::directory_iterator(KIV_STARTER_SET))
        fs::copy_file(entry.path(), exeDir / entry.path().filename(), fs::copy_options::overwrite_existing);
    ASSERT_EQ(start("1"), 0);
    using Rows = std::vector<std::pair<std::string, std::string>>;
    const std::string lights = sj("照明器具"), wire = sj("電線"), pipe = sj("配管"), detail = sj("詳細品");
    const EstimateWindow* other = nullptr;   // the window that stands on the row
    struct Case {
        const char* name;
        int otherRow;   // the row the other window stands on, 単価
        std::function<void(const EstimateWindow& w)> command;
        Rows expected;  // item 1 after 35 Enter in the other window: 品名, 単価
    } cases[] = {
        {"行削除 (F4) of its own row, then 元に戻す", 2,
         [&](const EstimateWindow& w) {
             click(w, GyouRecord::Hinmei, 2);
             key(w, VK_F4);
             hb().processPending();   // the other window draws the row that took its place
             command(w, ID_EDIT_UNDO);
         },
         {{lights, "5000"}, {wire, "35"}}},
        {"行削除 (F4) above, then 元に戻す pressed in it", 2,
         [&](const EstimateWindow& w) {
             click(w, GyouRecord::Hinmei, 1);
             key(w, VK_F4);
             command(*other, ID_EDIT_UNDO);
         },
         {{lights, "5000"}, {wire, "35"}}},
        {"its own row moved above another by 行を移動する", 2, [&](const EstimateWindow& w) { moveRow(w, 1, 2, 1, 1); },
         {{wire, "35"}, {lights, "5000"}}},
        {"its own row moved, then 元に戻す", 2,
         [&](const EstimateWindow& w) {
             moveRow(w, 1, 2, 1, 1);
             command(w, ID_EDIT_UNDO);
         },
         {{lights, "5000"}, {wire, "35"}}},
        {"行挿入 (F3) above", 2, [&](const EstimateWindow& w) { click(w, GyouRecord::Hinmei, 1); key(w, VK_F3); },
         {{"", ""}, {lights, "5000"}, {wire, "35"}}},
        {"行削除 (F4) above", 2, [&](const EstimateWindow& w) { click(w, GyouRecord::Hinmei, 1); key(w, VK_F4); },
         {{wire, "35"}}},
        {"行削除 (F4) of its own row", 2,
         [&](const EstimateWindow& w) { click(w, GyouRecord::Hinmei, 2); key(w, VK_F4); },
         {{lights, "5000"}, {"", "35"}}},
        {"行挿入 then 元に戻す", 2,
         [&](const EstimateWindow& w) {
             click(w, GyouRecord::Hinmei, 1);
             key(w, VK_F3);
             command(w, ID_EDIT_UNDO);
         },
         {{lights, "5000"}, {wire, "35"}}},
        {"a row moved in from another item", 2, [&](const EstimateWindow& w) { moveFirstRowOfItem2(w, 1); },
         {{pipe, "300"}, {lights, "5000"}, {wire, "35"}}},
        {"a copied row pasted above", 2,
         [&](const EstimateWindow& w) {
             click(w, GyouRecord::Hinmei, 1);
             hb().expectMessageBox(IDOK);
             command(w, ID_GYOU_COPY);
             hb().expectDialog([](DialogDriver& dd) { dd.click(IDOK); }, CCopyDialog::kDialogId);
             hb().expectMessageBox(IDOK);
             for (int i = 0; i < 2; ++i) {
                 click(w, GyouRecord::Hinmei, 1);
                 hb().sendChar(*w.grid, '\r');
             }
             click(w, GyouRecord::Hinmei, 1);
             command(w, ID_EDIT_PASTE);
         },
         {{lights, "5000"}, {lights, "5000"}, {wire, "35"}}},
        {"合計入力 above", 2,
         [&](const EstimateWindow& w) {
             click(w, GyouRecord::Hinmei, 1);
             hb().expectDialog([](DialogDriver& dd) { dd.click(IDOK); }, CGoukeiDialog::kDialogId);
             command(w, ID_GOUKEI_INPUT);
         },
         {{lights, "5000"}, {sj("　　計　　"), ""}, {wire, "35"}}},
        {"詳細 OK on the row after the last", 2,
         [&](const EstimateWindow& w) {
             click(w, GyouRecord::Hinmei, 3);
             hb().expectDialog([](DialogDriver& dd) { dd.type(res::IDC_HINMEI, "詳細品").click(IDOK); },
                               res::IDD_KIVDIALOG);
             command(w, ID_SYOUSAI);
         },
         {{lights, "5000"}, {wire, "35"}, {detail, ""}}},
        {"its own row deleted, then 詳細 OK on the row after the last, where it stands now", 2,
         [&](const EstimateWindow& w) {
             click(w, GyouRecord::Hinmei, 2);
             key(w, VK_F4);
             click(w, GyouRecord::Hinmei, 2);
             hb().expectDialog([](DialogDriver& dd) { dd.type(res::IDC_HINMEI, "詳細品").click(IDOK); },
                               res::IDD_KIVDIALOG);
             command(w, ID_SYOUSAI);
         },
         {{lights, "5000"}, {detail, ""}, {"", "35"}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = writeRows("r" + std::to_string(++n) + ".KIV", lightsAndWire());
        EstimateWindow one = open(path);
        EstimateWindow two = newWindow(one);
        other = &two;
        click(two, GyouRecord::Tanka1, c.otherRow);
        c.command(one);
        takeKeys(two);
        type(two, "35");
        save(two);
        EXPECT_EQ(savedItem(path, 1, GyouRecord::Tanka1), c.expected);
        closeUnsaved();
    }
}

// A number typed but not entered in one window's row, the other window running a row command:
// what is typed next goes on with that number in that row when a row was inserted above it, and
// is a number of its own in the row that took its place when the row was deleted (3, never 123).
TEST_F(TwoWindowsTest, TypingGoesOnInItsRowAfterTheOtherWindowsRowCommandOnlyWhileTheRowIsThere) {
    ASSERT_EQ(start("1"), 0);
    using Field = std::tuple<int, int, std::string>;   // row, field, as saved
    const std::string pipe = sj("配管");
    struct Case {
        const char* name;
        int commandRow;
        int vk;
        std::vector<Field> expected;
    } cases[] = {
        {"行挿入 above it", 1, VK_F3,
         {{2, GyouRecord::HiroidasiSuu1, "10"}, {2, GyouRecord::Kingaku1, "50000"}, {3, GyouRecord::HiroidasiSuu1, "123"}}},
        {"行削除 of its row", 2, VK_F4, {{2, GyouRecord::Hinmei, pipe}, {2, GyouRecord::HiroidasiSuu1, "3"}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = writeRows("t" + std::to_string(++n) + ".KIV", threeRows());
        EstimateWindow one = open(path);
        EstimateWindow two = newWindow(one);
        click(two, GyouRecord::HiroidasiSuu1, 2);
        hb().sendChar(*two.grid, '1');
        hb().sendChar(*two.grid, '2');
        click(one, GyouRecord::Hinmei, c.commandRow);
        key(one, c.vk);
        takeKeys(two);
        type(two, "3");
        save(two);
        for (const auto& [gyou, field, value] : c.expected)
            EXPECT_EQ(savedField(path, 1, gyou, field), value) << "row " << gyou << ", field " << field;
        closeUnsaved();
    }
}

// One window deletes the row the other stands on (or its own row), the other window takes the
// keys while that row is gone, and 元に戻す in either window: every window stands again where it
// stood before the deletion, as when the other window had not taken the keys in between, and a
// number typed there and not entered goes on when the window takes the keys again.
TEST_F(TwoWindowsTest, AnUndoPutsEveryWindowBackOnItsRowThoughItTookTheKeysMeanwhile) {
    ASSERT_EQ(start("1"), 0);
    using Field = std::tuple<int, int, std::string>;   // row, field, as saved
    struct Case {
        const char* name;
        int twoField;        // where window 2 stands on 電線 (row 2) before the deletion
        const char* twoTyped;   // typed there, not entered
        bool oneDeletesItsOwn;  // window 1 stands on 電線 and deletes it; window 2 on 照明器具
        int undoIn;          // the window pressing Ctrl+Z
        int typer;           // the window typing after it
        std::vector<Field> expected;
    } cases[] = {
        {"a number typed in window 2, undone in window 1", GyouRecord::HiroidasiSuu1, "7", false, 1, 2,
         {{2, GyouRecord::HiroidasiSuu1, "73"}, {3, GyouRecord::HiroidasiSuu1, "50"}, {3, GyouRecord::Kingaku1, "15000"}}},
        // (A command of its own ends the typing in the window: the next key starts a number.)
        {"a number typed in window 2, undone in window 2", GyouRecord::HiroidasiSuu1, "7", false, 2, 2,
         {{2, GyouRecord::HiroidasiSuu1, "3"}, {3, GyouRecord::HiroidasiSuu1, "50"}}},
        {"window 2 parked on 単価, undone in window 2", GyouRecord::Tanka1, "", false, 2, 2,
         {{2, GyouRecord::Tanka1, "35"}, {3, GyouRecord::Tanka1, "300"}}},
        {"window 2 parked on 単価, undone in window 1", GyouRecord::Tanka1, "", false, 1, 2,
         {{2, GyouRecord::Tanka1, "35"}, {3, GyouRecord::Tanka1, "300"}}},
        {"window 1's own row, undone in window 2", GyouRecord::Tanka1, "", true, 2, 1,
         {{2, GyouRecord::Tanka1, "35"}, {3, GyouRecord::Tanka1, "300"}, {1, GyouRecord::Tanka1, "5000"}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = writeRows("u" + std::to_string(++n) + ".KIV", threeRows());
        EstimateWindow one = open(path);
        EstimateWindow two = newWindow(one);
        hb().sendCommand(cmd::WindowTileHorz);
        hb().processPending();
        click(two, c.oneDeletesItsOwn ? GyouRecord::Hinmei : c.twoField, c.oneDeletesItsOwn ? 1 : 2);
        for (const char* t = c.twoTyped; *t; ++t)
            hb().sendChar(*two.grid, static_cast<unsigned char>(*t));
        click(one, c.oneDeletesItsOwn ? c.twoField : GyouRecord::Hinmei, 2);
        key(one, VK_F4);
        // Window 2 takes the keys (its title bar) while 電線 is gone.
        takeKeys(two);
        hb().processPending();
        const EstimateWindow& undoer = c.undoIn == 1 ? one : two;
        command(undoer, ID_EDIT_UNDO);
        const EstimateWindow& typer = c.typer == 1 ? one : two;
        takeKeys(typer);
        type(typer, *c.twoTyped ? "3" : "35");
        save(typer);
        EXPECT_EQ(savedField(path, 1, 2, GyouRecord::Hinmei), sj("電線")) << "元に戻す brought 電線 back";
        for (const auto& [gyou, field, value] : c.expected)
            EXPECT_EQ(savedField(path, 1, gyou, field), value) << "row " << gyou << ", field " << field;
        closeUnsaved();
    }
}

// The window whose command is undone has gone to another item since: the undo from the other
// window brings the row back and leaves that window where it went, so what it types lands there.
TEST_F(TwoWindowsTest, AnUndoFromTheOtherWindowLeavesTheRunnerWhereItWentSince) {
    ASSERT_EQ(start("1"), 0);
    const fs::path path = writeRows("r.KIV", twoItems());
    EstimateWindow one = open(path);
    EstimateWindow two = newWindow(one);
    hb().sendCommand(cmd::WindowTileHorz);
    hb().processPending();
    click(one, GyouRecord::Hinmei, 2);
    key(one, VK_F4);
    hb().processPending();
    showItem(one, 2);
    hb().processPending();
    click(one, GyouRecord::Tanka1, 2);
    command(two, ID_EDIT_UNDO);
    takeKeys(one);
    hb().processPending();
    type(one, "35");
    save(one);
    EXPECT_EQ(savedField(path, 1, 2, GyouRecord::Hinmei), sj("電線")) << "元に戻す brought 電線 back";
    EXPECT_EQ(savedField(path, 1, 2, GyouRecord::Tanka1), "120");
    EXPECT_EQ(savedField(path, 2, 2, GyouRecord::Tanka1), "35") << "window 1 typed where it went";
    closeUnsaved();
}

// Typing left in a cell when the other window takes the row and enters that same cell: the next
// key starts on the cell as the other window left it, as after a click.
TEST_F(TwoWindowsTest, TypingStartsAfreshWhereTheOtherWindowEnteredThatCell) {
    ASSERT_EQ(start("1"), 0);
    struct Case {
        const char* name;
        int field;
        const char* before;
        const char* otherTyped;
        const char* after;
        const char* expected;
    } cases[] = {
        {"a number", GyouRecord::HiroidasiSuu1, "12", "5", "3", "3"},
        // Text typed into a cell goes in at the caret, at the cell's start after a click.
        {"text", GyouRecord::Bikou1, "abc", "x", "d", "dxabc"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = writeRows("u" + std::to_string(++n) + ".KIV", lightsAndWire());
        EstimateWindow one = open(path);
        EstimateWindow two = newWindow(one);
        click(two, c.field, 1);
        for (const char* k = c.before; *k; ++k)
            hb().sendChar(*two.grid, static_cast<unsigned char>(*k));
        click(one, c.field, 1);
        type(one, c.otherTyped);
        takeKeys(two);
        type(two, c.after);
        save(two);
        EXPECT_EQ(savedField(path, 1, 1, c.field), c.expected);
        closeUnsaved();
    }
}

// A cut cell's 元に戻す follows its row through the items renumbered since (an item inserted
// before it, in the same or the other window) and does nothing once its row is gone: the cut
// text never lands in another item's row.
TEST_F(TwoWindowsTest, ACellUndoFollowsItsRowAndNeverWritesAnotherRow) {
    ASSERT_EQ(start("1"), 0);
    const std::string lights = sj("照明器具"), pipe = sj("配管");
    struct Case {
        const char* name;
        bool sameWindow;
        int undoItem;               // the item shown for 元に戻す
        int checkItem;              // the item whose row 1 is checked
        std::string expected;       // its 品名 after 元に戻す
        int otherItem;              // another item whose row 1 must keep its 品名
        std::string otherExpected;
    } cases[] = {
        {"項目挿入 in the other window, undo on the number", false, 1, 1, "", 3, pipe},
        {"項目挿入 in the same window, undo on the number", true, 1, 1, "", 3, pipe},
        {"項目挿入 in the other window, undo on the renumbered item", false, 2, 2, lights, 3, pipe},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = writeRows("x" + std::to_string(++n) + ".KIV", lightsAndWire());
        EstimateWindow one = open(path);
        EstimateWindow two = newWindow(one);
        click(one, GyouRecord::Hinmei, 1);
        command(one, ID_EDIT_CUT);
        const EstimateWindow& inserting = c.sameWindow ? one : two;
        showItem(inserting, 1);
        click(inserting, GyouRecord::Hinmei, 1);
        hb().expectMessageBox(IDOK);   // the question before the command
        command(inserting, ID_KOUMOKU_INSERT);
        showItem(one, c.undoItem);
        click(one, GyouRecord::Hinmei, 1);
        command(one, ID_EDIT_UNDO);
        save(one);
        EXPECT_EQ(savedField(path, c.checkItem, 1, GyouRecord::Hinmei), c.expected);
        EXPECT_EQ(savedField(path, c.otherItem, 1, GyouRecord::Hinmei), c.otherExpected);
        closeUnsaved();
    }
}

// 項目削除 of the item another window shows: that window stands where the deleting window stands,
// on row 1 of the item that takes the number, and what it types next lands there; so too when
// it stood on the row after the last of the deleted item (not after the last of the new one).
TEST_F(TwoWindowsTest, AWindowOnADeletedItemStandsWhereTheDeletingWindowStands) {
    ASSERT_EQ(start("1"), 0);
    struct Case {
        const char* name;
        int otherRow;   // the row the other window stands on (3: the row after the last)
    } cases[] = {{"on row 2", 2}, {"on the row after the last", 3}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = writeRows("d" + std::to_string(++n) + ".KIV", lightsAndWire());
        EstimateWindow one = open(path);
        EstimateWindow two = newWindow(one);
        click(two, GyouRecord::Tanka1, c.otherRow);
        ASSERT_EQ(two.grid->Store()->CurGyou(), c.otherRow);
        // (The row after the last takes the click in its first field.)
        const int field = two.grid->m_CurField[0];
        click(one, GyouRecord::Hinmei, 1);
        hb().expectMessageBox(IDOK);   // the question before the command
        command(one, ID_KOUMOKU_DELETE);
        takeKeys(two);
        type(two, "35");
        save(two);
        const std::vector<std::pair<std::string, std::string>> expected{{sj("配管"), "35"}};
        EXPECT_EQ(savedItem(path, 1, field), expected);
        closeUnsaved();
    }
}


// 項目削除 of item 1 while another window stands on the row after the last of item 2, or of item
// 3: that window stays after the last row of its own item, renumbered with the deletion, not
// after the last row of the item that took its item's number; what it types next is a new last
// row there.
TEST_F(TwoWindowsTest, AWindowAfterTheLastRowOfItsItemStaysThereWhenAnEarlierItemIsDeleted) {
    ASSERT_EQ(start("1"), 0);
    std::vector<std::string> rows = twoItems();
    rows.push_back(pricedRow(3, 1, "盤", "1", "90000"));
    struct Case {
        int item, afterLast;   // the other window's item and its row after the last
        int savedItem;         // that item's number after the deletion
        std::vector<std::pair<std::string, std::string>> expected;   // its 品名 and 単価 as saved
    } cases[] = {
        {2, 4, 1, {{sj("配管"), "300"}, {sj("ボックス"), "250"}, {sj("スイッチ"), "800"}, {"", "35"}}},
        {3, 2, 2, {{sj("盤"), "90000"}, {"", "35"}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const fs::path path = writeRows("a" + std::to_string(++n) + ".KIV", rows);
        EstimateWindow one = open(path);
        EstimateWindow two = newWindow(one);
        showItem(two, c.item);
        click(two, GyouRecord::Tanka1, c.afterLast);
        ASSERT_EQ(two.grid->Store()->CurGyou(), c.afterLast);
        const int field = two.grid->m_CurField[0];
        click(one, GyouRecord::Hinmei, 1);
        hb().expectMessageBox(IDOK);   // the question before the command
        command(one, ID_KOUMOKU_DELETE);
        takeKeys(two);
        type(two, "35");
        save(two);
        std::vector<std::pair<std::string, std::string>> expected = c.expected;
        if (field != GyouRecord::Tanka1)
            for (auto& [name, value] : expected)
                value = name.empty() ? "35" : "";
        EXPECT_EQ(savedItem(path, c.savedItem, field), expected);
        closeUnsaved();
    }
}

// A cell cut in one window whose row the other window then deletes: 元に戻す on the row that took
// its place writes nothing there.
TEST_F(TwoWindowsTest, ACutCellsUndoNeverWritesTheRowThatTookItsPlace) {
    ASSERT_EQ(start("1"), 0);
    const fs::path path = writeRows("h.KIV", threeRows());
    EstimateWindow one = open(path);
    EstimateWindow two = newWindow(one);
    click(one, GyouRecord::Hinmei, 2);
    command(one, ID_EDIT_CUT);
    click(two, GyouRecord::Hinmei, 2);
    key(two, VK_F4);
    // A number entered after the deletion: the row command's own undo no longer applies (the
    // first 元に戻す says so), and the next is the cell's.
    click(two, GyouRecord::HiroidasiSuu1, 1);
    type(two, "7");
    click(one, GyouRecord::Hinmei, 2);
    hb().expectMessageBox(IDOK, "元に戻しません");
    command(one, ID_EDIT_UNDO);
    command(one, ID_EDIT_UNDO);
    save(one);
    EXPECT_EQ(savedField(path, 1, 2, GyouRecord::Hinmei), sj("配管"));
    EXPECT_EQ(savedField(path, 1, 1, GyouRecord::Hinmei), sj("照明器具"));
    closeUnsaved();
}

// The only window minimised: no key and no toolbar button changes a cell of the grid nobody sees
// (Delete, which types, no more than the accelerators and the toolbar's buttons), nor 新項目追加
// with the keyboard in the tree; Ctrl+S still saves and the window keys still work.
TEST_F(TwoWindowsTest, AMinimisedOnlyWindowTakesNoEdit) {
    ASSERT_EQ(start("1"), 0);
    struct Case {
        const char* name;
        int vk;
        unsigned mods;
        int command;   // a toolbar button's command instead of a key
        bool cutFirst; // 単価 cut (and the cursor left there) before the window is minimised
        bool inTree;   // the keyboard in the tree pane when the window is minimised
    } cases[] = {
        {"Ctrl+V", 'V', ModCtrl, 0, false, false},
        {"Ctrl+X", 'X', ModCtrl, 0, false, false},
        {"Shift+Insert", VK_INSERT, ModShift, 0, false, false},
        {"Shift+Delete", VK_DELETE, ModShift, 0, false, false},
        {"Delete", VK_DELETE, 0, 0, false, false},
        {"Ctrl+Z after a cut", 'Z', ModCtrl, 0, true, false},
        {"the toolbar's 貼り付け", 0, 0, ID_EDIT_PASTE, false, false},
        {"the toolbar's 切り取り", 0, 0, ID_EDIT_CUT, false, false},
        {"新項目追加 with the keyboard in the tree", 0, 0, ID_NEW_KOUMOKU, false, true},
        {"項目名登録 with the keyboard in the tree", 0, 0, ID_KOUMOKU_TOROKU, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = writeRows("m" + std::to_string(++n) + ".KIV", lightsAndWire());
        EstimateWindow one = open(path);
        // 電線's 単価 copied, the cursor on its 数量; or its 単価 cut, the cursor left there.
        click(one, GyouRecord::Tanka1, 2);
        command(one, c.cutFirst ? ID_EDIT_CUT : ID_EDIT_COPY);
        if (!c.cutFirst)
            click(one, GyouRecord::SekisanSuu1, 2);
        CKivDoc* d = one.grid->GetDocument();
        discardChanges();
        const std::vector<std::string> rows(d->PoolRows().begin(), d->PoolRows().end());
        const std::string row = one.grid->m_EditGyou;
        const int items = d->KoumokuCount();
        if (c.inTree)
            hb().focus(*one.tree);
        one.frame->setShowState(ShowState::Minimized);
        hb().processPending();
        if (c.command != 0) {
            EXPECT_FALSE(app->commandState(c.command).enabled) << "the command is offered";
            hb().sendCommand(c.command);
        } else {
            hb().sendKeyDown(*one.grid, c.vk, c.mods);
            hb().sendKeyUp(*one.grid, c.vk, c.mods);
        }
        hb().processPending();
        EXPECT_EQ(one.grid->m_EditGyou, row);
        EXPECT_EQ(std::vector<std::string>(d->PoolRows().begin(), d->PoolRows().end()), rows);
        EXPECT_EQ(d->KoumokuCount(), items);
        EXPECT_FALSE(d->isModified());
        // Ctrl+S still saves: the file, taken away, is written again with the rows.
        fs::remove(path);
        Window* keys = Window::focusWindow();
        hb().sendKeyDown(keys ? *keys : static_cast<Window&>(*one.grid), 'S', ModCtrl);
        hb().sendKeyUp(keys ? *keys : static_cast<Window&>(*one.grid), 'S', ModCtrl);
        hb().processPending();
        ASSERT_TRUE(fs::exists(path)) << "Ctrl+S saved nothing";
        EXPECT_EQ(ReadKivFile(read(path)).rows.size(), rows.size());
        // The window keys still bring it back.
        hb().sendKeyDown(*one.grid, VK_F6, ModCtrl);
        hb().sendKeyUp(*one.grid, VK_F6, ModCtrl);
        hb().processPending();
        EXPECT_NE(one.frame->showState(), ShowState::Minimized);
        closeUnsaved();
    }
}

// 項目削除 of the last item, whose total item 1's 大項目 row took: rebuilding the titles
// recalculates the items, the heading row no longer finds the total, and the window that now
// shows item 1 draws the row as the estimate holds it.
TEST_F(TwoWindowsTest, AnItemDeletedLeavesTheHeadingThatTookItsTotalDrawnAsStored) {
    SetteiRecord settei;
    settei.setCode(EnzanCode::Keihi3, "9999");
    settei.setCode(EnzanCode::Daikoumoku, "0005");
    ASSERT_TRUE(files::writeFileAtomically(exeDir.path() / "電気設定.ett", std::string(settei.bytes())));
    ASSERT_EQ(start("1"), 0);
    auto heading = [](int item) {
        std::string row = GyouRecord::blankRow();
        GyouRecord::writeKey(row, item, 1);
        GyouRecord::putNumber(row, GyouRecord::BunNo, "5");
        GyouRecord::putText(row, GyouRecord::Kigou, "A");
        GyouRecord::putText(row, GyouRecord::Hinmei, sj(item == 1 ? "幹線" : "分岐"));
        GyouRecord::putNumber(row, GyouRecord::HiroidasiSuu1, "1");
        return row;
    };
    EstimateWindow one = open(writeRows("k.KIV", {heading(1), pricedRow(1, 2, "電線", "100", "120"), heading(2),
                                                   pricedRow(2, 2, "配管", "50", "300")}));
    auto* doc = one.grid->GetDocument();
    ASSERT_EQ(text::trimBlanks(GyouRecord::raw(doc->WorkGyouAt(1), GyouRecord::Kingaku1)), "15000")
        << "item 1's heading row takes item 2's total";
    auto unitPriceShown = [&] {
        const auto cell = test::seen::drawnCell(hb().screen(*one.grid), *one.grid, GyouRecord::Tanka1, 1, kCharWidth, kLineHeight);
        return cell ? std::string(text::trimBlanks(*cell)) : std::string("(not shown)");
    };
    ASSERT_EQ(unitPriceShown(), "15,000");
    showItem(one, 2);
    click(one, GyouRecord::Hinmei, 1);
    hb().expectMessageBox(IDOK);   // the question before the command
    command(one, ID_KOUMOKU_DELETE);
    ASSERT_EQ(doc->CurKoumoku(), 1);
    ASSERT_EQ(text::trimBlanks(GyouRecord::raw(doc->WorkGyouAt(1), GyouRecord::Kingaku1)), "");
    EXPECT_EQ(unitPriceShown(), "") << "the window still shows the total taken";
    discardChanges();
}
