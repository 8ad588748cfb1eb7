#pragma once
// Included by TestGridProperty.cpp after its WindowsPropertyTest: the one-step undo of a row command
// on an estimate shown in two or three windows, under a seeded stream of episodes. In each, every
// window stands somewhere (an item shown from its tree, a row clicked, Down); one window runs
// 行削除 (F4), 行挿入 (F3) or 行複写 (F2) with or without 行を移動する, whose rows it pastes in the
// same or another item, inside it or on the row after its last (reached by a click or by Down);
// the other windows move their cursors or not (a click on a row, Down, an item from the tree and
// a click, only the title bar); then 元に戻す in the window that ran the command or in another.
// Checked:
// - the paste inserts exactly the collected rows at the cursor row (after the last: there, and no
//   empty row besides); 行削除, 行挿入 and 行を移動する change exactly their rows;
// - 元に戻す brings every item back to its rows before the command;
// - each window, taking the keys by its title bar, stands on the row it should: the window that
//   ran the command on the row where it ran it (the range's row, 品名) when it pressed 元に戻す,
//   and when another did unless it moved to paste the rows; every other window on its row before
//   the command when it still stood where the command left it, else on the row it moved to;
// - now and then a save writes exactly the rows the store holds.
// KIV_GRID_FUZZ_STEPS / 25 episodes (the tests' run: 40), KIV_GRID_FUZZ_SEED the seed; a failure
// names the seed, the episode and the actions.

class UndoWindowsPropertyTest : public WindowsPropertyTest {
protected:
    using RowId = GyouStore::RowId;
    // Where a window stands: its item and the identity of its row (0: the row after the last).
    struct Stand {
        int group = 0;
        RowId row = 0;
        bool operator==(const Stand&) const = default;
    };
    std::map<GridViewBase*, Stand> before;   // where each window stood when the command ran

    int windowNo(GridViewBase* w) const {
        return static_cast<int>(std::find(grids.begin(), grids.end(), w) - grids.begin()) + 1;
    }
    std::string describe(const Stand& s) {
        if (s.row == 0)
            return "the row after the last of item " + std::to_string(s.group);
        for (const auto& [id, row] : rowsWithIds(s.group))
            if (id == s.row)
                return "[" + text::toUtf8(trimmed(G::raw(row, G::Hinmei))) + "] of item " + std::to_string(s.group);
        return "row #" + std::to_string(s.row) + " (not in item " + std::to_string(s.group) + ")";
    }
    // The window takes the keys by its title bar, which moves no cursor.
    void takeByTitle(GridViewBase* w) {
        g = w;
        note("title(" + std::to_string(windowNo(w)) + ")");
        frameOf(w)->activateFrame();
        hb().focus(*w);
        hb().processPending();
    }
    // Where the editing window stands.
    Stand editorStand() {
        GyouStore& d = store();
        return {d.CurKoumoku(), d.WorkRowId(d.CurGyou())};
    }
    // The item a row is in now (0: none).
    int groupOf(RowId id) {
        for (int group = 1; group <= groups; ++group)
            for (const auto& [rid, row] : rowsWithIds(group))
                if (rid == id)
                    return group;
        return 0;
    }
    std::map<int, std::vector<std::string>> allNames() {
        std::map<int, std::vector<std::string>> out;
        for (int group = 1; group <= groups; ++group)
            out[group] = namesOf(group);
        return out;
    }
    // A click on `field` of a screen line that shows a row (never the row after the last).
    void clickRowLine(int field) {
        GyouStore& d = store();
        const int lines = std::min(g->m_VisibleGyou, d.GyouCount() - d.TopGyou());
        if (lines < 1)
            return;
        const int line = 1 + pick(lines);
        note("click(" + std::to_string(field) + "," + std::to_string(line) + ")");
        click(*g, field, line);
        hb().processPending();
    }
    void showItem(int group) {
        note("show(" + std::to_string(group) + ")");
        showGroupInTree(*frameOf(g), group);
        hb().processPending();
    }
    // The cursor on the row after the item's last: a click on that line when it is on screen,
    // else Down from the last row on the last screen line.
    bool toRowAfterLast() {
        GyouStore& d = store();
        if (!walkTo(d.GyouCount()))
            return false;
        if (d.ScreenGyou() < g->m_VisibleGyou) {
            // (Whatever the click makes of that row, the paste shows.)
            note("click(after the last)");
            click(*g, G::Hinmei, d.ScreenGyou() + 1);
            hb().processPending();
            return true;
        } else {
            note("Down");
            keyPress(VK_DOWN);
        }
        hb().processPending();
        return d.CurGyou() == d.GyouCount() + 1;
    }

    // --- One episode
    // A window moves its cursor between the command and the undo (true), or only takes the keys.
    bool moveBetween(GridViewBase* w) {
        takeByTitle(w);
        switch (pick(4)) {
        case 0: return false;
        case 1: clickRowLine(pick(2) ? G::Tanka1 : G::Hinmei); break;
        case 2: note("Down"); keyPress(VK_DOWN); hb().processPending(); break;
        default:
            showItem(1 + pick(groups));
            clickRowLine(G::Tanka1);
            break;
        }
        return true;
    }
    // The rows of `group` are `expect` (by 品名); false, with a failure, when not.
    bool namesAre(const std::map<int, std::vector<std::string>>& expect, const std::string& what) {
        for (const auto& [group, names] : expect)
            if (!rowsAre(group, names, what))
                return false;
        return true;
    }

    void episode(int windows) {
        // Every window stands on a row of an item.
        std::vector<GridViewBase*> order = grids;
        std::shuffle(order.begin(), order.end(), rng);
        for (GridViewBase* w : order) {
            takeByTitle(w);
            if (pick(2))
                showItem(1 + pick(groups));
            clickRowLine(pick(2) ? G::Tanka1 : G::Hinmei);
            before[w] = editorStand();
        }
        GridViewBase* runner = grids[static_cast<std::size_t>(pick(windows))];
        takeByTitle(runner);
        if (pick(2))
            showItem(1 + pick(groups));
        GyouStore& d = store();
        const int group = d.CurKoumoku();
        const int rows = d.GyouCount();
        const int first = 1 + pick(rows);
        if (!walkTo(first))
            return;
        const RowId startRow = d.WorkRowId(first);
        const auto was = allNames();
        std::map<int, std::vector<std::string>> expect = was;
        std::vector<std::string>& mine = expect[group];
        const int what = pick(4);
        const bool rowCopy = what >= 2;
        if (!rowCopy) {
            // 行削除 or 行挿入 of the row clicked on its 品名.
            note("click(品名)");
            click(*g, G::Hinmei, d.ScreenGyou());
            before[runner] = editorStand();
            const bool del = what == 0;
            note(del ? "F4" : "F3");
            const RowId gone = d.WorkRowId(first);
            keyPress(del ? VK_F4 : VK_F3);
            hb().processPending();
            if (del)
                mine.erase(mine.begin() + (first - 1));
            else
                mine.insert(mine.begin() + (first - 1), std::string());
            if (!namesAre(expect, del ? "行削除" : "行挿入"))
                return;
            // A window on the deleted row stands on the row that took its place.
            leftOn.clear();
            for (GridViewBase* w : grids) {
                Stand s = before[w];
                if (del && s.row == gone) {
                    const auto now = rowsWithIds(group);
                    s.row = first <= static_cast<int>(now.size()) ? now[static_cast<std::size_t>(first - 1)].first : 0;
                } else if (s.row != 0) {
                    s.group = groupOf(s.row);
                }
                leftOn[w] = s;
            }
        } else {
            // 行複写 of rows first..last, with or without 行を移動する (never every row of the item).
            const int last = std::min(rows, first + pick(3));
            const bool move = what == 3 && last - first + 1 < rows;
            note(std::string(move ? "F2 move(" : "F2 copy(") + std::to_string(first) + "-" + std::to_string(last) + ")");
            const std::size_t pending = hb().pendingAnswers();
            hb().expectMessageBox(IDOK, "行単位でデーターをコピー・移動します");
            keyPress(VK_F2);
            hb().expectDialog(
                [first, last, move](headless::DialogDriver& dd) {
                    dd.type(CCopyDialog::kStartGyou, std::to_string(first)).type(CCopyDialog::kEndGyou, std::to_string(last));
                    if (move)
                        dd.click(CCopyDialog::kMove);
                    dd.click(IDOK);
                },
                CCopyDialog::kDialogId);
            hb().expectMessageBox(IDOK, "元に戻す操作で１回のみ元に作業前に戻ります");
            for (int i = 0; i < 2 && hb().pendingAnswers() != pending; ++i) {
                note("click(品名)");
                click(*g, G::Hinmei, d.ScreenGyou());
            }
            if (hb().pendingAnswers() != pending) {
                ADD_FAILURE() << "行複写 took no range";
                return;
            }
            hb().processPending();
            // The range was picked on row `first`: the command ran there.
            before[runner] = {group, startRow};
            const std::vector<std::string> copied(was.at(group).begin() + (first - 1), was.at(group).begin() + last);
            if (move) {
                mine.erase(mine.begin() + (first - 1), mine.begin() + last);
                if (!namesAre(expect, "行を移動する took its rows out"))
                    return;
            }
            // The paste: in this item or another, on a row or on the row after the last.
            if (pick(3) == 0)
                showItem(1 + pick(groups));
            const int target = d.CurKoumoku();
            bool placed = false;
            if (pick(2)) {
                placed = toRowAfterLast();
            } else {
                placed = walkTo(1 + pick(d.GyouCount()));
                if (placed) {
                    note("click(品名)");
                    click(*g, G::Hinmei, d.ScreenGyou());
                }
            }
            if (!placed) {
                ADD_FAILURE() << "the cursor did not get to the paste's row";
                return;
            }
            std::vector<std::string>& into = expect[target];
            const int at = std::min(d.CurGyou() - 1, static_cast<int>(into.size()));
            note("paste(at " + std::to_string(at + 1) + (at == static_cast<int>(into.size()) ? ", after the last)" : ")"));
            command(*g, ID_EDIT_PASTE);
            into.insert(into.begin() + at, copied.begin(), copied.end());
            if (!namesAre(expect, move ? "the moved rows pasted" : "the copied rows pasted"))
                return;
            leftOn.clear();
            for (GridViewBase* w : grids) {
                Stand s = before[w];
                if (s.row != 0)
                    s.group = groupOf(s.row);
                leftOn[w] = s;
            }
        }
        // The others move or only take the keys; where each stands then.
        std::map<GridViewBase*, Stand> now;
        now[runner] = editorStand();
        for (GridViewBase* w : grids)
            if (w != runner) {
                const bool moved = moveBetween(w);
                now[w] = editorStand();
                if (!moved && !(now[w] == leftOn[w])) {
                    ADD_FAILURE() << "window " << windowNo(w) << " took the keys on " << describe(now[w])
                                  << ", the command left it on " << describe(leftOn[w]);
                    return;
                }
            }
        // 元に戻す, in the window that ran the command or in another.
        GridViewBase* undoer = pick(2) ? runner : grids[static_cast<std::size_t>(pick(windows))];
        takeByTitle(undoer);
        note("undo");
        command(*g, ID_EDIT_UNDO);
        if (!namesAre(was, "元に戻す"))
            return;
        // Each window, taking the keys, stands where it should.
        std::vector<GridViewBase*> check = {undoer};
        for (GridViewBase* w : grids)
            if (w != undoer)
                check.push_back(w);
        for (GridViewBase* w : check) {
            if (w != undoer)
                takeByTitle(w);
            Stand want = before[w];
            // The window that ran 行複写 moved to paste its rows: an undo from another window
            // leaves it on the row it pasted on.
            const bool movedSince = w == runner ? rowCopy && undoer != runner : !(now[w] == leftOn[w]);
            if (movedSince) {
                // Moved since: it keeps the row it moved to, when that row is still there.
                want = now[w];
                if (want.row != 0 && groupOf(want.row) != want.group)
                    continue;
                if (want.row == 0)
                    continue;
            }
            const Stand is = editorStand();
            if (!(is == want)) {
                ADD_FAILURE() << "after 元に戻す in window " << windowNo(undoer) << ", window " << windowNo(w)
                              << (w == runner ? " (which ran the command)" : "") << " stands on " << describe(is)
                              << ", not on " << describe(want);
                return;
            }
            if (w == runner && !movedSince && g->m_CurField[0] != G::Hinmei) {
                ADD_FAILURE() << "window " << windowNo(w) << " is back on its row in field " << g->m_CurField[0]
                              << ", not on the 品名 where it ran the command";
                return;
            }
            expectCaretOnCurrentRow(*g, G::Hinmei);
        }
        if (pick(4) == 0) {
            saveNow();
            hb().processPending();
            const auto saved = savedEstimate(path);
            std::map<int, std::vector<std::string>> names;
            for (const auto& [key, row] : saved)
                names[key.first].push_back(trimmed(G::raw(row, G::Hinmei)));
            for (int group = 1; group <= groups; ++group)
                EXPECT_EQ(names[group], was.at(group)) << "the 品名 of item " << group << " as saved";
        }
    }
    std::map<GridViewBase*, Stand> leftOn;   // where the command left each window

    void runUndoWindows(int windows, int seed, int episodes) {
        rng.seed(static_cast<unsigned>(seed));
        trace.clear();
        step = 0;
        hb().onUnexpectedPrompt = [](const std::string& what) { ADD_FAILURE() << what; };
        kind = Kind::Estimate;
        groups = 3;
        path = writeEstimate("undo" + std::to_string(windows) + "-" + std::to_string(seed) + ".KIV", plainRows());
        ASSERT_NO_FATAL_FAILURE(openInWindows(windows));
        for (step = 1; step <= episodes; ++step) {
            SCOPED_TRACE(testing::Message() << windows << " windows, seed " << seed << ", episode " << step
                                            << " (again: KIV_GRID_FUZZ_SEED=" << seed
                                            << " KIV_GRID_FUZZ_STEPS=" << 25 * step << "); the actions:" << trace);
            struct EndOfStep {
                std::unique_ptr<testing::ScopedTrace>& trace;
                ~EndOfStep() { trace.reset(); }
            } endOfStep{actionTrace};
            acted.clear();
            before.clear();
            episode(windows);
            if (HasFailure())
                break;
        }
        discardChanges();
        for (std::size_t i = 0; i < 2 * grids.size() && !main().mdiChildren().empty(); ++i)
            closeUnsaved();
    }
};

TEST_F(UndoWindowsPropertyTest, RandomRowCommandsUndoneUnderTwoWindowsPutEachWindowBack) {
    ASSERT_EQ(start("1"), 0);
    runUndoWindows(2, envInt("KIV_GRID_FUZZ_SEED", 1), std::max(1, envInt("KIV_GRID_FUZZ_STEPS", kRunSteps) / 25));
}
TEST_F(UndoWindowsPropertyTest, RandomRowCommandsUndoneUnderThreeWindowsPutEachWindowBack) {
    ASSERT_EQ(start("1"), 0);
    runUndoWindows(3, envInt("KIV_GRID_FUZZ_SEED", 1), std::max(1, envInt("KIV_GRID_FUZZ_STEPS", kRunSteps) / 25));
}
