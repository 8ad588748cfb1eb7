// The grids against a small model of their rows, under a seeded stream of user actions: keys,
// typing, the wheel, the scroll bar, clicks on any line, the row commands, 合計入力, item switches
// from the tree and, for the estimate, a second window taking turns. After every action:
// - the cursor row is the rows scrolled away plus the caret's screen row, on screen;
// - each visible line draws the row of the store that belongs there;
// - a typed character lands in the row and field drawn at the caret;
// - no row is lost, doubled or reordered: the rows' 品名 are the model's, where the model
//   follows each action (an edit of the caret's cell, a row inserted, the cursor row deleted);
// and after each save the file holds every (group, row) key once, no row with data without its
// key, and the model's rows.
//
// KIV_GRID_FUZZ_STEPS sets the actions per grid (the tests' run: 300), KIV_GRID_FUZZ_SEED the
// first seed.
#include "GridSession.h"

#include <cstdlib>
#include <random>

#include "estimate/TreePane.h"
#include "grid/GoukeiDialog.h"
#include "grid/GridCell.h"
#include "grid/KivView.h"
#include "resources/CommandIds.h"

using namespace kiv;
using namespace kiv::ui;
using kiv::test::GridSessionTest;
using kiv::test::keyedRow;
using G = GyouRecord;
namespace fs = std::filesystem;

namespace {

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

enum class Kind { Estimate, Master, Totals };
const char* kindName(Kind k) { return k == Kind::Estimate ? "estimate" : k == Kind::Master ? "master" : "totals"; }

std::string trimmed(std::string_view s) { return std::string(text::trimRightBlanks(s)); }

class GridPropertyTest : public GridSessionTest {
protected:
    static constexpr int kVisible = 4;
    static constexpr int kGroups = 3;

    Kind kind = Kind::Estimate;
    std::mt19937 rng;
    std::vector<GridViewBase*> grids;   // the windows on the document (two for the estimate)
    GridViewBase* g = nullptr;          // the window acting now
    fs::path path;
    // The model: each group's rows by their 品名, in row order.
    std::map<int, std::vector<std::string>> model;
    std::string trace;                  // the actions so far, for a failure's message
    int step = 0;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    std::vector<std::string> fixtureRows() {
        std::vector<std::string> rows;
        for (int group = 1; group <= kGroups; ++group)
            for (int k = 1; k <= 3 + 3 * group; ++k)
                rows.push_back(keyedRow(group, k, {{G::Hinmei, "r" + std::to_string(group) + "-" + std::to_string(k)},
                                                   {G::HiroidasiSuu1, std::to_string(k)},
                                                   {G::Tanka1, "10"}}));
        return rows;
    }

    void openDocument(Kind k, int seed) {
        kind = k;
        const std::string name = std::string(kindName(k)) + std::to_string(seed);
        const std::vector<std::string> rows = fixtureRows();
        path = k == Kind::Estimate ? writeEstimate(name + ".KIV", rows)
             : k == Kind::Master   ? writeMaster(name + ".MST", rows)
                                   : writeTotals(name + ".TTL", rows);
        grids.clear();
        g = openGrid(path, kVisible);
        ASSERT_NE(g, nullptr);
        grids.push_back(g);
        if (k == Kind::Estimate) {
            hb().sendCommand(cmd::WindowNew);
            hb().processPending();
            GridViewBase* second = activeGrid();
            ASSERT_NE(second, g);
            sizeGrid(*second, kVisible);
            grids.push_back(second);
            g = second;
        }
        ASSERT_EQ(g->m_VisibleGyou, kVisible);
        model.clear();
        for (int group = 1; group <= kGroups; ++group)
            model[group] = namesOf(group);
    }

    ChildFrame* frameOf(GridViewBase* v) {
        for (ChildFrame* f : main().mdiChildren())
            for (View* w : f->views())
                if (w == v)
                    return f;
        return nullptr;
    }
    GyouStore& store() { return *g->Store(); }

    // The 品名 of a group's rows as the document holds them; the cursor row as the editing window
    // holds it (typed into but perhaps not stored yet).
    std::vector<std::string> namesOf(int group) {
        GyouStore& d = store();
        std::vector<std::string> out;
        if (group == d.CurKoumoku()) {
            const GridViewBase* editor = nullptr;
            for (GridViewBase* w : grids)
                if (d.Editor() == w)
                    editor = w;
            for (int k = 1; k <= d.GyouCount(); ++k) {
                const std::string& row = editor && k == d.CurGyou() ? editor->m_EditGyou : d.WorkGyouAt(k);
                out.push_back(trimmed(G::raw(row + std::string(G::Length, ' '), G::Hinmei)));
            }
        } else {
            for (int slot : d.KoumokuSlots(group))
                out.push_back(trimmed(G::raw(d.PoolGyou(slot), G::Hinmei)));
        }
        return out;
    }

    // --- The checks after every action
    void checkPosition() {
        GyouStore& d = store();
        ASSERT_EQ(d.Editor(), g) << "the acting window edits";
        ASSERT_EQ(d.CurGyou(), d.TopGyou() + d.ScreenGyou()) << "cursor row, rows scrolled away, screen row";
        ASSERT_GE(d.ScreenGyou(), 1);
        ASSERT_LE(d.ScreenGyou(), g->m_VisibleGyou);
        ASSERT_GE(d.CurGyou(), 1);
        ASSERT_LE(d.CurGyou(), d.GyouCount() + 1);
        ASSERT_EQ(g->m_FieldPos.Line,
                  ::CalcFieldPos(*g->Desc().Table, g->m_CurField[0], d.ScreenGyou(), g->m_HScrollPairs).Pos.Line)
            << "the caret's line is the cursor row's";
    }
    void checkScreen() {
        GyouStore& d = store();
        for (int s = 1; s <= g->m_VisibleGyou; ++s) {
            const int gyou = d.TopGyou() + s;
            std::string want;
            if (gyou == d.CurGyou())
                want = trimmed(G::raw(g->m_EditGyou, G::Hinmei));
            else if (gyou <= d.GyouCount())
                want = trimmed(G::raw(d.WorkGyouAt(gyou) + std::string(G::Length, ' '), G::Hinmei));
            ASSERT_EQ(trimmed(shown(*g, G::Hinmei, s)), want) << "screen row " << s << " (row " << gyou << ")";
        }
    }
    // Every row of the cursor's group carries its key: a row without it would leave the group
    // when the group is stored.
    void checkKeys() {
        GyouStore& d = store();
        for (int k = 1; k <= d.GyouCount(); ++k) {
            std::string row = d.WorkGyouAt(k);
            G::padLength(row);
            ASSERT_EQ(G::koumokuOf(row), d.CurKoumoku()) << "row " << k << " of " << d.GyouCount();
            ASSERT_EQ(G::toInt(row, G::GyouNo), k) << "row " << k << " of " << d.GyouCount();
        }
    }
    // The group's rows against the model: unchanged, or changed as the action may change them.
    enum class Change { None, Edit, Insert, InsertTotal, Delete, InsertOrDelete };
    void checkModel(int group, Change change, int cursorBefore) {
        const std::vector<std::string> now = namesOf(group);
        std::vector<std::string>& was = model[group];
        const int n = static_cast<int>(now.size()), m = static_cast<int>(was.size());
        // The first and last place where the two differ.
        int first = 0;
        while (first < n && first < m && now[static_cast<std::size_t>(first)] == was[static_cast<std::size_t>(first)])
            ++first;
        int tailSame = 0;
        while (tailSame < n - first && tailSame < m - first &&
               now[static_cast<std::size_t>(n - 1 - tailSame)] == was[static_cast<std::size_t>(m - 1 - tailSame)])
            ++tailSame;
        const int added = n - first - tailSame, removed = m - first - tailSame;
        auto fail = [&](const char* what) {
            std::string a, b;
            for (const auto& s : was)
                a += "[" + text::toUtf8(s) + "]";
            for (const auto& s : now)
                b += "[" + text::toUtf8(s) + "]";
            ADD_FAILURE() << what << " in group " << group << "\n  model: " << a << "\n  store: " << b;
        };
        if (added == 0 && removed == 0) {
            // nothing changed
        } else if (change == Change::None) {
            fail("rows changed by an action that changes none");
        } else if (change == Change::Edit) {
            if (!(added == 1 && removed == 1) && !(added == 1 && removed == 0 && first == m))
                fail("more than the edited row changed");
        } else if (change == Change::Insert) {
            if (!(removed == 0 && added == 1) && !(removed == 0 && added == 2 && first == m))
                fail("not one row inserted");
        } else if (change == Change::InsertTotal) {
            // 合計入力: its row with its label below the cursor row, or in place of the row after
            // the last.
            std::vector<std::string> expect = was;
            const int at = std::min(cursorBefore, m);
            if (n == m + 1)
                expect.insert(expect.begin() + at, now[static_cast<std::size_t>(at)]);
            if (now != expect || now[static_cast<std::size_t>(at)].empty())
                fail("no total row under the cursor row");
        } else if (change == Change::Delete) {
            std::vector<std::string> expect = was;
            if (cursorBefore >= 1 && cursorBefore <= m)
                expect.erase(expect.begin() + (cursorBefore - 1));
            // The only row of a group deleted leaves the group its one empty row.
            if (now != expect && !(m == 1 && n == 1 && now[0].empty()))
                fail("not the cursor row deleted");
        } else if (added > 1 || removed > 1) {
            fail("more than one row inserted or deleted");
        }
        was = now;
    }

    void save() {
        hb().focus(*g);
        hb().sendKeyDown(*g, 'S', ModCtrl);
        hb().sendKeyUp(*g, 'S', ModCtrl);
        const std::string bytes = files::readFile(path).value_or("");
        std::vector<std::string> rows;
        if (kind == Kind::Estimate)
            rows = ReadKivFile(bytes).rows;
        else if (kind == Kind::Master)
            rows = ReadMstFile(bytes).rows;
        else
            rows = ReadTotalFile(bytes);
        const auto keyed = keyedRows(rows);
        std::map<int, std::vector<std::string>> saved;
        for (const auto& [key, row] : keyed)
            saved[key.first].push_back(trimmed(G::raw(row, G::Hinmei)));
        for (const auto& [group, names] : model)
            if (!names.empty())
                EXPECT_EQ(saved[group], names) << "group " << group << " as saved";
    }

    // --- The actions
    void keyPress(int vk) {
        hb().focus(*g);
        hb().sendKeyDown(*g, vk);
        hb().sendKeyUp(*g, vk);
    }
    void clickLine() {
        static constexpr int fields[] = {G::Hinmei, G::Kikaku, G::HiroidasiSuu1, G::Tanka1, G::Bikou1};
        const int f = fields[pick(5)];
        const int line = 1 + pick(g->m_VisibleGyou);
        if (!IsFieldShown(*g->Desc().Table, f, g->m_HScrollPairs)) {
            trace += " (field " + std::to_string(f) + " hidden)";
            return;
        }
        trace += " click(" + std::to_string(f) + "," + std::to_string(line) + ")";
        click(*g, f, line);
    }
    void typeChar() {
        GyouStore& d = store();
        const int field = g->m_CurField[0];
        const bool textCell = g->m_FieldPos.IsText == 1;
        // Numbers of three digits at most (an amount stays within its field), and only where no
        // labour or rate check asks for the detail dialog.
        if (!textCell && (g->m_TypedCount >= 3 || (field != G::HiroidasiSuu1 && field != G::Tanka1 && field != G::Tanka2))) {
            trace += " (no digit in field " + std::to_string(field) + ")";
            return;
        }
        const char c = textCell ? static_cast<char>('A' + pick(26)) : static_cast<char>('0' + pick(10));
        trace += std::string(" '") + c + "'";
        const int line = d.ScreenGyou();
        const std::string drawn = shown(*g, field, line);
        const int caret = g->m_CaretOfs;
        const int width = g->m_FieldPos.Width;
        const int gyouBefore = d.CurGyou();
        hb().sendChar(*g, static_cast<unsigned char>(c));
        if (textCell) {
            // What the user saw with the character put in at the caret, the cell's last byte out.
            std::string want = drawn.substr(drawn.size() - static_cast<std::size_t>(width));
            if (caret < width) {
                want.insert(static_cast<std::size_t>(caret), 1, c);
                want.resize(static_cast<std::size_t>(width));
                // A double-byte character cut in half at the cell's end becomes a blank.
                for (std::size_t i = 0; i < want.size(); ++i)
                    if (text::isLeadByte(static_cast<unsigned char>(want[i]))) {
                        if (i + 1 == want.size())
                            want[i] = ' ';
                        ++i;
                    }
            }
            ASSERT_EQ(d.CurGyou(), gyouBefore) << "typing moved the cursor";
            ASSERT_LE(d.CurGyou(), d.GyouCount()) << "the typed row belongs to its group";
            std::string row = d.WorkGyouAt(d.CurGyou());
            G::padLength(row);
            ASSERT_EQ(G::raw(row, field), want) << "typed into field " << field;
            ASSERT_EQ(G::toInt(row, G::GyouNo), d.CurGyou()) << "the typed row has its key";
            ASSERT_EQ(G::koumokuOf(row), d.CurKoumoku()) << "the typed row has its key";
        } else if (kiv::text::trimBlanks(G::raw(g->m_EditGyou, field)).size() > 0) {
            const std::string_view cell = kiv::text::trimBlanks(G::raw(g->m_EditGyou, field));
            ASSERT_EQ(cell.back(), c) << "the digit stands last in field " << field;
        }
    }
    Change goukei() {
        static constexpr int buttons[] = {IDOK, CGoukeiDialog::kSoukei, CGoukeiDialog::kKeihi1, CGoukeiDialog::kKeihi2,
                                          IDCANCEL};
        const int b = buttons[pick(5)];
        trace += " goukei(" + std::to_string(b) + ")";
        hb().expectDialog(
            [b](headless::DialogDriver& d) {
                d.type(CGoukeiDialog::kKeihi1Ritu, "0.1").type(CGoukeiDialog::kKeihi2Ritu, "0.08").click(b);
            },
            CGoukeiDialog::kDialogId);
        command(*g, ID_GOUKEI_INPUT);
        return b == IDCANCEL ? Change::None : Change::InsertTotal;
    }
    void showGroup() {
        ChildFrame* f = frameOf(g);
        TreePane* tree = nullptr;
        for (View* v : f->views())
            if (auto* t = dynamic_cast<TreePane*>(v))
                tree = t;
        if (!tree)
            return;
        const int group = 1 + pick(kGroups);
        trace += " show(" + std::to_string(group) + ")";
        f->activateFrame();
        TreeItem c = tree->childItem(tree->rootItem());
        for (int i = 1; i < group && c; ++i)
            c = tree->nextSiblingItem(c);
        if (!c)
            return;
        const auto r = tree->itemTextRect(c);
        if (!r)
            return;
        hb().sendDoubleClick(*tree, {r->left + 4, r->top + 2});
    }

    // One action; what it may change of the rows.
    Change act() {
        GyouStore& d = store();
        const bool afterLast = d.CurGyou() > d.GyouCount();
        // Every action, and once more the ones that lead to the row after the last and the
        // commands there: the steps down and, in the estimate, 合計入力.
        static constexpr int kMore[] = {1, 13, 15, 17, 22, 22};
        const int plain = kind == Kind::Estimate ? 25 : 22;
        const int extra = kind == Kind::Estimate ? 6 : 4;
        int choice = pick(plain + extra);
        if (choice >= plain)
            choice = kMore[choice - plain];
        switch (choice) {
        case 0: trace += " Up"; keyPress(VK_UP); return Change::None;
        case 1: trace += " Down"; keyPress(VK_DOWN); return Change::None;
        case 2: trace += " PgUp"; keyPress(VK_PRIOR); return Change::None;
        case 3: trace += " PgDn"; keyPress(VK_NEXT); return Change::None;
        case 4: trace += " End"; keyPress(VK_END); return Change::None;
        case 5: case 6:
            // Enter passes the last field of the last row: a new row after it.
            trace += " Enter"; hb().focus(*g); hb().sendChar(*g, '\r'); return Change::Insert;
        case 7: case 8: case 9: typeChar(); return Change::Edit;
        case 10: trace += " BS"; hb().sendChar(*g, 8); return afterLast ? Change::Insert : Change::Edit;
        case 11: trace += " Del"; keyPress(VK_DELETE); return afterLast ? Change::Insert : Change::Edit;
        case 12: trace += " wheel+"; hb().sendWheel(*g, 120); return Change::None;
        case 13: trace += " wheel-"; hb().sendWheel(*g, -120); return Change::None;
        case 14: trace += " sbUp"; hb().sendScroll(*g, SB_VERT, SB_LINEUP); return Change::None;
        case 15: trace += " sbDown"; hb().sendScroll(*g, SB_VERT, SB_LINEDOWN); return Change::None;
        case 16: trace += " sbPgUp"; hb().sendScroll(*g, SB_VERT, SB_PAGEUP); return Change::None;
        case 17: trace += " sbPgDn"; hb().sendScroll(*g, SB_VERT, SB_PAGEDOWN); return Change::None;
        case 18: {
            const int pos = pick(d.GyouCount() + 2);
            trace += " thumb(" + std::to_string(pos) + ")";
            hb().sendScroll(*g, SB_VERT, SB_THUMBTRACK, pos);
            return Change::None;
        }
        case 19: clickLine(); return Change::Insert;   // the row after the last joins its group
        case 20: trace += " F3"; keyPress(VK_F3); return Change::Insert;
        case 21: trace += " F4"; keyPress(VK_F4); return Change::Delete;
        case 22: return goukei();
        case 23: showGroup(); return Change::InsertOrDelete;   // a group without rows gets its one row
        default:
            // The other window takes its turn.
            g = grids[grids[0] == g ? 1 : 0];
            trace += " other-window";
            if (ChildFrame* f = frameOf(g))
                f->activateFrame();
            hb().focus(*g);
            hb().processPending();
            return Change::None;
        }
    }

    void run(Kind k, int seed, int steps) {
        rng.seed(static_cast<unsigned>(seed));
        openDocument(k, seed);
        if (HasFatalFailure())
            return;
        trace.clear();
        for (step = 1; step <= steps; ++step) {
            GyouStore& d = store();
            const int group = d.CurKoumoku();
            const int cursor = d.CurGyou();
            const Change change = act();
            if (HasFatalFailure() || g->isDestroyed())
                break;
            SCOPED_TRACE(testing::Message() << kindName(k) << " seed " << seed << " step " << step << ":" << trace);
            checkPosition();
            if (HasFatalFailure())
                break;
            checkScreen();
            if (HasFatalFailure())
                break;
            checkKeys();
            if (HasFatalFailure())
                break;
            for (int group2 = 1; group2 <= kGroups; ++group2)
                checkModel(group2, group2 == group ? change : Change::None, cursor);
            if (store().CurKoumoku() != group)
                checkModel(store().CurKoumoku(), Change::InsertOrDelete, 0);
            if (HasFailure())
                break;
            if (step % 50 == 0) {
                trace += " save";
                save();
            }
        }
        if (!HasFailure()) {
            SCOPED_TRACE(testing::Message() << kindName(k) << " seed " << seed << ": final save");
            save();
        }
        for (Document* doc : documents())
            doc->setModifiedFlag(false);
        hb().sendCommand(cmd::FileClose);
        hb().processPending();
    }
};

TEST_F(GridPropertyTest, RandomActionsKeepEveryGridInStepWithItsRows) {
    ASSERT_EQ(start("1"), 0);
    const int steps = envInt("KIV_GRID_FUZZ_STEPS", 300);
    const int seed = envInt("KIV_GRID_FUZZ_SEED", 1);
    for (Kind k : {Kind::Estimate, Kind::Master, Kind::Totals}) {
        run(k, seed, steps);
        if (HasFailure())
            break;
    }
}

} // namespace
