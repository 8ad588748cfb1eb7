#pragma once
// The application with the starter reference files, an estimate, a master or a totals document
// opened from a file the test writes, and its grid sized to a given number of rows: the user's
// keys, wheel, scroll bar, clicks and commands go to the grid as on screen, the file is saved
// with Ctrl+S and read back.
#include "GridPropertySeen.h"
#include "ShellFixture.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "estimate/GyouRecord.h"
#include "estimate/KivFile.h"
#include "estimate/MstFile.h"
#include "estimate/TreePane.h"
#include "grid/FieldTable.h"
#include "grid/GridViewBase.h"
#include "platform/files/Files.h"
#include "platform/headless/DialogDriver.h"
#include "platform/text/Cp932.h"
#include "platform/text/FixedField.h"
#include "platform/text/Number.h"
#include "platform/ui/Keys.h"
#include "support/SavedFileReader.h"
#include "totals/TotalFile.h"

namespace kiv::test {

class GridSessionTest : public ShellTest {
protected:
    static constexpr int kLineHeight = 18;   // the headless 14-pixel font: 14 high, 4 between lines
    static constexpr int kCharWidth = 7;

    void SetUp() override {
        ShellTest::SetUp();
        // The master's templates and the settings' codes that 合計入力 and the totals use.
        for (const auto& entry : std::filesystem::directory_iterator(KIV_STARTER_SET))
            std::filesystem::copy_file(entry.path(), exeDir / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override {
        if (app)
            discardChanges();
        ShellTest::TearDown();
    }

    // The document of `path` opened; its grid (the active window's) shows `rows` rows.
    GridViewBase* openGrid(const std::filesystem::path& path, int rows) {
        app->OpenFile(path);
        hb().processPending();
        GridViewBase* g = activeGrid();
        if (g)
            sizeGrid(*g, rows);
        return g;
    }
    GridViewBase* activeGrid() {
        ui::ChildFrame* f = main().activeChild();
        for (ui::View* v : f ? f->views() : std::vector<ui::View*>{})
            if (auto* g = dynamic_cast<GridViewBase*>(v))
                return g;
        return nullptr;
    }
    void sizeGrid(GridViewBase& g, int rows) {
        hb().resize(g, {1400, (2 * rows + 2) * kLineHeight + kLineHeight / 2});
        g.invalidate();
        hb().processPending();
    }

    // --- The user's input
    // The key goes down on `g` and comes up where the keyboard is then, as on a real keyboard: a
    // box the key raised may have given the keyboard to another window meanwhile, and a key that
    // closed the window (Ctrl+F4) has nothing left to release it on.
    void key(GridViewBase& g, int vk, unsigned mods = 0) {
        hb().focus(g);
        hb().sendKeyDown(g, vk, mods);
        if (ui::Window* now = ui::Window::focusWindow(); now && hb().hasWindow(*now))
            hb().sendKeyUp(*now, vk, mods);
    }
    void type(GridViewBase& g, const std::string& ascii) {
        for (char c : ascii)
            hb().sendChar(g, static_cast<unsigned char>(c));
    }
    FieldPos fieldAt(const GridViewBase& g, int field, int screenRow) const {
        return ::CalcFieldPos(*g.Desc().Table, field, screenRow, g.m_HScrollPairs).Pos;
    }
    void click(GridViewBase& g, int field, int screenRow) {
        const FieldPos p = fieldAt(g, field, screenRow);
        hb().sendClick(g, {p.X0 * kCharWidth + 2, p.Line * kLineHeight + kLineHeight / 2});
    }
    void command(GridViewBase& g, int id) {
        hb().focus(g);
        hb().sendCommand(id);
        hb().processPending();
    }
    void save(GridViewBase& g) { key(g, 'S', ui::ModCtrl); }

    // What the grid shows in `field` of screen row `screenRow`, separator cells included.
    std::string shown(GridViewBase& g, int field, int screenRow) {
        const FieldPos p = fieldAt(g, field, screenRow);
        const int n = g.Desc().Table->CommaCells[static_cast<std::size_t>(field - 1)];
        return hb().screen(g).textAt((p.X0 - n) * kCharWidth, p.Line * kLineHeight, p.Width + n, kCharWidth);
    }
    // A cell's text as the user reads it: blanks around and thousands separators left out.
    static std::string readable(std::string_view cell) { return seen::readableCell(cell); }
    // The work row `gyou` of the grid's store as the grid would draw it (its bytes of `field`).
    static std::string stored(const GridViewBase& g, int gyou, int field) {
        std::string row = g.Store()->WorkGyouAt(gyou);
        GyouRecord::padLength(row);
        return std::string(GyouRecord::raw(row, field));
    }
    // The caret's screen row and field are those of the store's current row; the row the caret
    // stands on shows that row's `field`.
    void expectCaretOnCurrentRow(GridViewBase& g, int field) {
        const GyouStore& d = *g.Store();
        EXPECT_EQ(d.CurGyou(), d.TopGyou() + d.ScreenGyou()) << "cursor row, rows scrolled away and screen row disagree";
        EXPECT_GE(d.ScreenGyou(), 1);
        EXPECT_LE(d.ScreenGyou(), g.m_VisibleGyou);
        EXPECT_EQ(g.m_FieldPos.Line, ::CalcFieldPos(*g.Desc().Table, g.m_CurField[0], d.ScreenGyou(), g.m_HScrollPairs).Pos.Line);
        if (d.CurGyou() <= d.GyouCount())
            EXPECT_EQ(readable(shown(g, field, d.ScreenGyou())), readable(stored(g, d.CurGyou(), field)))
                << "row " << d.CurGyou() << " on screen row " << d.ScreenGyou();
        else
            EXPECT_EQ(readable(shown(g, field, d.ScreenGyou())), "") << "the row after the last on screen row "
                                                                             << d.ScreenGyou();
    }
    // Every visible screen row shows the store's row that belongs there (`field` of it), the
    // rows after the last blank.
    void expectScreenShowsRows(GridViewBase& g, int field) {
        const GyouStore& d = *g.Store();
        for (int s = 1; s <= g.m_VisibleGyou; ++s) {
            const int gyou = d.TopGyou() + s;
            const std::string want = gyou <= d.GyouCount() ? readable(stored(g, gyou, field)) : "";
            EXPECT_EQ(readable(shown(g, field, s)), want) << "screen row " << s << ", row " << gyou;
        }
    }

    // A double click on group `group` (item, category or page, from 1) in the tree of the window
    // `frame`, which becomes the active window first as the click would make it.
    void showGroupInTree(ui::ChildFrame& frame, int group) {
        frame.activateFrame();
        TreePane* tree = nullptr;
        for (ui::View* v : frame.views())
            if (auto* t = dynamic_cast<TreePane*>(v))
                tree = t;
        ASSERT_NE(tree, nullptr);
        ui::TreeItem c = tree->childItem(tree->rootItem());
        for (int i = 1; i < group && c; ++i)
            c = tree->nextSiblingItem(c);
        ASSERT_TRUE(c) << "no group " << group << " in the tree";
        const auto r = tree->itemTextRect(c);
        ASSERT_TRUE(r.has_value());
        hb().sendDoubleClick(*tree, {r->left + 4, r->top + 2});
    }

    // --- Files
    std::filesystem::path writeEstimate(const std::string& name, const std::vector<std::string>& rows) {
        std::array<std::string, kKivHyousiCount> covers;
        const std::filesystem::path path = data / name;
        EXPECT_TRUE(files::writeFileAtomically(path, WriteKivFile(covers, rows)));
        return path;
    }
    std::filesystem::path writeMaster(const std::string& name, const std::vector<std::string>& rows) {
        const std::filesystem::path path = data / name;
        EXPECT_TRUE(files::writeFileAtomically(path, WriteMstFile(rows)));
        return path;
    }
    std::filesystem::path writeTotals(const std::string& name, const std::vector<std::string>& rows) {
        const std::filesystem::path path = data / name;
        EXPECT_TRUE(files::writeFileAtomically(path, WriteTotalFile(rows, static_cast<int>(rows.size()))));
        return path;
    }
    // The saved rows by (group, row) key, the key read by the tests' own layout; every key once,
    // and no row that holds anything without its key (a slot left free by a deleted row is all
    // blank).
    static std::map<std::pair<int, int>, std::string> keyedRows(const std::vector<std::string>& rows) {
        std::map<std::pair<int, int>, std::string> out;
        for (const std::string& row : rows) {
            const int group = static_cast<int>(saved::wholeNumber(row, 1));
            const int gyou = static_cast<int>(saved::wholeNumber(row, 2));
            if (group < 1 || gyou < 1) {
                EXPECT_EQ(row.find_first_not_of(' ', 8), std::string::npos)
                    << "a row without its key holds data: [" << row.substr(0, 60) << "]";
                continue;
            }
            EXPECT_TRUE(out.emplace(std::make_pair(group, gyou), row).second)
                << "key " << group << "/" << gyou << " twice";
        }
        return out;
    }
    // An estimate as saved, read by the tests' own reader of the file's layout.
    static std::map<std::pair<int, int>, std::string> savedEstimate(const std::filesystem::path& path) {
        const saved::SavedFile file = saved::readEstimate(files::readFile(path).value_or(""));
        EXPECT_EQ(file.fault, "") << "the estimate as saved";
        return keyedRows(file.rows);
    }
};

// A 1400-byte row keyed (group, gyou) with the given fields (texts in UTF-8).
inline std::string keyedRow(int group, int gyou, const std::vector<std::pair<int, std::string>>& fields) {
    std::string row = GyouRecord::blankRow();
    GyouRecord::writeKey(row, group, gyou);
    GyouRecord::putNumber(row, GyouRecord::Hokyuu, "1.0");
    for (const auto& [f, t] : fields) {
        const bool ok = GyouRecord::layout(f).IsText ? GyouRecord::putText(row, f, text::sj(t.c_str()))
                                                     : GyouRecord::putNumber(row, f, t);
        EXPECT_TRUE(ok) << "field " << f;
    }
    return row;
}

} // namespace kiv::test
