// Recalculations that could change nothing are skipped (settled rows, items at a fixed point):
// whatever they read that changes afterwards makes the next recalculation give what a fresh
// estimate of the same rows gives.
#include "RecalcFixture.h"

#include <functional>

#include "estimate/KivMessagePass.h"
#include "recalc/KivRecalcTesting.h"

using namespace kivtest;
using E = EnzanCode;

namespace {

class RecalcSkips : public RecalcFixture {
protected:
    // Item 1 heads item 2 (symbol K2, quantity 1); item 2 holds its heading row and two rows
    // priced from labour line 18 in the composite-price style.
    std::vector<std::vector<Fields>> items(const std::string& suu = "12") {
        const Fields head = kindRow(E::Daikoumoku, {{G::Kigou, "K2  "}, {G::HiroidasiSuu1, "1"}});
        const Fields own = kindRow(E::Daikoumoku, {{G::Kigou, "K2  "}});
        const Fields labour = priced(suu, "", {{G::Roumu1No, "18"}, {G::Bukake1, "0.5558"}});
        const Fields plain = priced("3", "1250");
        return {{head}, {own, labour, plain}};
    }
    // Every row's amounts, item by item, from the pool.
    std::vector<std::string> amounts() {
        view->StoreKoumoku();
        std::vector<std::string> out;
        for (const auto& [item, rows] : {std::pair{1, 1}, std::pair{2, 3}})
            for (int g = 1; g <= rows; ++g)
                for (int f : {G::FukugouTanka1, G::Kingaku1, G::Kingaku2})
                    out.push_back(poolAt(item, g, f));
        return out;
    }
    // Sets field `field` of row `gyou` of item `item` as the grid stores a typed value.
    void type(int item, int gyou, int field, const std::string& value) {
        view->StoreKoumoku();
        toItem(item);
        doc->m_CurGyou[0] = gyou;
        view->LoadGyou();
        G::putNumber(view->m_EditGyou, field, value);
        view->StoreGyou();
        view->StoreKoumoku();
        toItem(1);
    }
};

TEST_F(RecalcSkips, WhatASkippedRecalculationReadsChangingGivesTheFreshResult) {
    struct Case {
        const char* what;
        std::function<void()> change;   // on the settled estimate
        std::function<void()> fresh;    // the same input in a fresh estimate
        bool differs = true;                 // the result is not the one before the change
    };
    const Case cases[] = {
        {"a row typed", [this] { type(2, 2, G::HiroidasiSuu1, "20"); },
         [this] { estimate(items("20"), 1); }},
        {"the labour price", [this] { labour({{18, "配管工", "20000"}}); },
         [this] {
             estimate(items(), 1);
             labour({{18, "配管工", "20000"}});
         }},
        {"the composite rounding", [this] { doc->m_SetteiValues.FukugouMarume = 3; },
         [this] { estimate(items(), 1, 3); }},
        {"the style", [this] { doc->m_SetteiValues.SekisanYousiki = 0; },
         [this] { estimate(items(), 0); }},
        {"the rows opened afresh", [this] {
             std::vector<std::string> rows;
             const auto its = items("7");
             for (std::size_t i = 0; i < its.size(); ++i)
                 for (std::size_t g = 0; g < its[i].size(); ++g)
                     rows.push_back(rowOf(static_cast<int>(i) + 1, static_cast<int>(g) + 1, its[i][g]));
             doc->ClearGyou();
             for (std::size_t i = 0; i < rows.size(); ++i)
                 doc->SetPoolGyou(static_cast<int>(i), rows[i]);
             doc->SetPoolGyouCount(static_cast<int>(rows.size()));
             doc->RebuildGyouIndex();
             toItem(1);
         },
         [this] { estimate(items("7"), 1); }},
        {"the undo snapshot put back", [this] {
             view->StoreKoumoku();
             doc->SaveUndoSnapshot();
             type(2, 2, G::HiroidasiSuu1, "20");
             recalcAll(2);
             doc->RestoreUndoSnapshot();
             toItem(1);
         },
         [this] { estimate(items(), 1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.fresh();
        recalcAll(2);
        const std::vector<std::string> expected = amounts();

        estimate(items(), 1);
        recalcAll(2);
        recalcAll(2);   // every row settled, every item at its fixed point
        const std::vector<std::string> before = amounts();
        c.change();
        recalcAll(2);
        EXPECT_EQ(amounts(), expected);
        if (c.differs)
            EXPECT_NE(amounts(), before);
        EXPECT_TRUE(messages().empty());
    }
}

// The test-only switch of the record: a row changed behind the record's back (its stored amount
// blanked in the pool, as no edit does) stays as it is while the record holds the item settled,
// and is recomputed with the record off. Without a working switch, the tests that compare the
// two would compare the record with itself.
TEST_F(RecalcSkips, TheSwitchTurnsTheRecordOff) {
    for (const bool record : {true, false}) {
        SCOPED_TRACE(record ? "record on" : "record off");
        const kiv::recalc::ScopedSkipRecord skip(record);
        estimate({{priced("2", "1000"), kindRow(E::Syoukei)}});
        recalcAll(2);
        recalcAll(2);
        view->StoreKoumoku();
        ASSERT_EQ(at(1, G::Kingaku1), "2000");
        for (int j = 0; j < doc->PoolGyouCount(); ++j)
            if (G::toInt(doc->PoolGyou(j), G::GyouNo) == 1) {
                std::string row = doc->PoolGyou(j);
                G::blank(row, G::Kingaku1);
                doc->SetPoolGyou(j, row);
            }
        toItem(1);
        ASSERT_EQ(at(1, G::Kingaku1), "");
        recalcItem();
        EXPECT_EQ(at(1, G::Kingaku1), record ? "" : "2000");
    }
}

// The counters, the cover total and the modified mark a skipped item leaves are those its
// recalculation leaves (run again with the record of skips forgotten).
TEST_F(RecalcSkips, ASkippedItemLeavesWhatItsRecalculationLeaves) {
    estimate({{priced("2", "1000", {{G::TugiteRitu, "0.05"}}), kindRow(E::HyousiKei)}});
    recalcAll(2);
    recalcAll(2);
    struct Left {
        std::array<int, CKivView::kKeisanKinds> need, count;
        std::string cover;
        bool modified;
        std::string row1;
    };
    auto recalcFromScratch = [&](bool forget) {
        view->m_KeisanNeed.fill(0);
        view->m_KeisanCount.fill(7);
        doc->m_HyousiData[17] = "x";
        doc->SetModifiedFlag(false);
        if (forget)
            doc->m_RecalcMemo.reset();
        recalcItem();
        return Left{view->m_KeisanNeed, view->m_KeisanCount, doc->m_HyousiData[17], doc->IsModified(),
                    doc->WorkGyouAt(1)};
    };
    const Left skipped = recalcFromScratch(false);
    const Left run = recalcFromScratch(true);
    EXPECT_EQ(skipped.need, run.need);
    EXPECT_EQ(skipped.count, run.count);
    EXPECT_EQ(skipped.cover, run.cover);
    EXPECT_FALSE(run.cover.empty());
    EXPECT_EQ(skipped.modified, run.modified);
    EXPECT_EQ(skipped.row1, run.row1);
    EXPECT_EQ(at(1, G::Kingaku1), "2000");
}

// The lump sums and labour rows add up a share of each row above them; a settled row's share is
// kept from pass to pass. Whatever one row's share is read from changing, the next pass gives
// every row what a fresh estimate of the changed rows gives.
TEST_F(RecalcSkips, AChangedRowsShareInTheRowsBelowIsReadAgain) {
    const int zai1 = G::MaterialFirstField;
    auto rows = [&](int changedRow, int field, const std::string& value) {
        std::vector<Fields> item{
            priced("10", "1000",
                   {{G::TugiteRitu, ".05"}, {G::SetugouRitu, ".03"}, {G::SijiRitu, ".02"}, {G::ZatuzaiRitu, ".04"},
                    {G::UnpanRitu, ".02"}, {G::Roumu1No, "18"}, {G::Roumu2No, "32"}, {G::Bukake1, ".25"}}),
            priced("4", "2500",
                   {{G::FuzokuRitu, ".1"}, {G::BunNo, codeText(E::Fuzokuhin1Hi)}, {G::ZatuzaiRitu, ".04"},
                    {G::ZaiGoukei, "1"}, {zai1 + 3, "2.0"}, {zai1 + 5, "300"}, {zai1 + 6, "280"}}),
            priced("3", "800", {{G::Roumu1No, "8"}, {G::Roumu2No, "2"}, {G::Bukake1, ".3"}, {G::Bukake2, ".15"},
                                {G::SijiRitu, ".07"}}),
        };
        for (E kind : {E::Tugite, E::Setugouzai, E::Sijizai, E::Fuzokuhin1, E::Unpanhi, E::Zatuzai, E::Roumuhi1,
                       E::Roumuhi2, E::Roumuhi3, E::Roumuhi4, E::Syoukei})
            item.push_back(kindRow(kind));
        if (changedRow > 0)
            item[static_cast<std::size_t>(changedRow - 1)].emplace_back(field, value);
        estimate({item}, 0);
        labour({{18, "配管工", "19000"}, {32, "機械工", "18000"}, {8, "電工", "17000"}, {2, "普通作業員", "15000"}});
        return static_cast<int>(item.size());
    };
    auto everyRow = [&](int count) {
        view->StoreKoumoku();
        std::vector<std::string> out;
        for (int g = 1; g <= count; ++g)
            for (int f : {G::HiroidasiSuu1, G::HiroidasiSuu2, G::Kingaku1, G::Kingaku2})
                out.push_back(poolAt(1, g, f));
        return out;
    };
    struct Case {
        const char* what;
        int row, field;
        std::string value;
    };
    const Case cases[] = {
        {"a take-off quantity", 1, G::HiroidasiSuu1, "12"},
        {"a joint rate", 1, G::TugiteRitu, ".08"},
        {"a transport rate", 1, G::UnpanRitu, ".05"},
        {"a labour line's trade", 1, G::Roumu2No, "8"},
        {"a productivity rate", 3, G::Bukake1, ".35"},
        {"the second productivity rate", 3, G::Bukake2, ".2"},
        {"a summed material price", 2, zai1 + 5, "450"},
        {"the accessory base category", 2, G::BunNo, "1"},
        {"a unit price", 3, G::Tanka1, "900"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int count = rows(c.row, c.field, c.value);
        recalcAll(2);
        const std::vector<std::string> expected = everyRow(count);
        const std::vector<std::string> expectedMessages = messages();

        rows(0, 0, "");
        recalcAll(2);
        recalcAll(2);   // every plain row settled, its shares known
        const std::vector<std::string> before = everyRow(count);
        ClearKivPrompts();
        type(1, c.row, c.field, c.value);
        recalcAll(2);
        EXPECT_EQ(everyRow(count), expected);
        EXPECT_NE(everyRow(count), before);
        EXPECT_EQ(messages(), expectedMessages);
    }
}

// Rows alike but for their item and row numbers recalculate alike: a row whose bytes are those
// a settled row has is taken as settled. An estimate opened with its rows already recalculated,
// one of them stale, comes out of one pass as the estimate it was saved from.
TEST_F(RecalcSkips, RowsAlikeButForTheirNumbersComeOutAsTheirOwnRecalculation) {
    const int zai1 = G::MaterialFirstField;
    const Fields a = priced("10", "1000",
                            {{G::ZatuzaiRitu, ".04"}, {G::TugiteRitu, ".05"}, {G::ZaiGoukei, "1"}, {zai1 + 3, "2.0"},
                             {zai1 + 5, "300"}, {zai1 + 6, "280"}, {G::Roumu1No, "18"}, {G::Bukake1, ".25"}});
    const std::vector<Fields> item{a, a, kindRow(E::Tugite), kindRow(E::Zatuzai), kindRow(E::Roumuhi1),
                                   kindRow(E::Syoukei)};
    estimate({item, item}, 0);
    recalcAll(2);
    view->StoreKoumoku();
    std::vector<std::string> saved;
    for (int j = 0; j < doc->PoolGyouCount(); ++j)
        saved.push_back(doc->PoolGyou(j));
    ASSERT_EQ(saved.size(), 12u);
    ASSERT_FALSE(poolAt(2, 4, G::Kingaku1).empty());   // the 雑材 row priced the rows above it

    for (int stale : {0, 6, 7}) {
        SCOPED_TRACE(stale);
        std::vector<std::string> rows = saved;
        G::blank(rows[static_cast<std::size_t>(stale)], G::Kingaku1);
        G::blank(rows[static_cast<std::size_t>(stale)], G::SekisanSuu1);
        doc->ClearGyou();
        for (std::size_t i = 0; i < rows.size(); ++i)
            doc->SetPoolGyou(static_cast<int>(i), rows[i]);
        doc->SetPoolGyouCount(static_cast<int>(rows.size()));
        doc->RebuildGyouIndex();
        doc->m_RecalcMemo.reset();
        toItem(1);
        recalcAll(1);
        view->StoreKoumoku();
        for (int j = 0; j < doc->PoolGyouCount(); ++j)
            EXPECT_EQ(doc->PoolGyou(j), saved[static_cast<std::size_t>(j)]) << "row " << j;
    }
}

// What a row or an item has to say is said again by every later whole pass, however settled the
// rows and items are: the pass of printing and the exports, and the check after opening.
class RecalcSkipsSayAgain : public RecalcFixture {
protected:
    void TearDown() override {
        SetKivAskHook({});
        RecalcFixture::TearDown();
    }
    // Printing's pass: every item from the last, twice, then the one missing-row warning.
    void printPass() {
        {
            KivMessagePass pass;
            view->StoreKoumoku();
            RunClearKeisanMissing(*view);
            for (int k = doc->m_KoumokuCount; k >= 1; --k) {
                doc->m_CurKoumoku[0] = k;
                view->LoadKoumoku();
                doc->m_CurGyou[0] = 1;
                view->LoadGyou();
                view->RecalcKoumoku();
                view->RecalcKoumoku();
                view->StoreKoumoku();
            }
            doc->MarkRecalculated();
        }
        RunClearKeisanGyouFlags(*view);
    }
};

TEST_F(RecalcSkipsSayAgain, TooWideAmountsAndQuantitiesAndMissingRowsAreSaidOnEveryPass) {
    const std::string wide = "金額が12桁を越しました。再入力してください。";
    const std::string eight = "積算数量 109999999 は８桁を越えるため書き込めません。数量を訂正してください。";
    const std::string missing =
        "複合単価で作成した内訳を読み込んだか、継手、接合、支持、ｽﾘｰﾌﾞ、付属品、雑材、労務費が入力されていません。追加入力する必要があります。";
    // The style conversion's question is declined: the rows stay missing.
    SetKivAskHook([](const std::string&, KivAskDefault) { return false; });
    struct Case {
        const char* what;
        std::vector<Fields> rows;
        std::string said;
        std::function<void()> first;   // what happens before the passes
    };
    const std::vector<Fields> wideRow1{priced("99999999", "99999"), priced("2", "100"), priced("3", "100")};
    // Row 1's amount named by a pass; then `touch` on row 2 recalculates the item, naming only
    // row 2's amounts (or none after a click), and changes nothing in row 1.
    auto passedOver = [this, &wide](std::function<void()> touch) {
        return [this, &wide, touch] {
            printPass();
            ASSERT_EQ(messagesWith(wide), 1);
            ClearKivRecordedMessages();
            touch();
            EXPECT_EQ(messagesWith(wide), 0);
        };
    };
    const Case cases[] = {
        {"an amount too wide, passed over by the commit of another row", wideRow1, wide, passedOver([this] {
             placeCursor(2, 2, G::Tanka1);
             for (char ch : std::string("150"))
                 backend.sendChar(*view, static_cast<unsigned char>(ch));
             enter();
             EXPECT_EQ(at(2, G::Kingaku1), "300");
         })},
        {"an amount too wide, passed over by a click on another row", wideRow1, wide, passedOver([this] {
             placeCursor(2, 2, G::Hinmei);
             clickOn(G::Tanka1, 2);
             EXPECT_EQ(field(), G::Tanka1);
         })},
        {"an estimated quantity past eight digits", {priced("99999999", "1", {{G::Hokyuu, "1.1"}})}, eight, [] {}},
        {"computed rows missing in the labour-posting style", {priced("10", "1000", {{G::TugiteRitu, ".05"}})},
         missing, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        estimate({c.rows}, 0);
        c.first();
        for (int pass = 1; pass <= 3; ++pass) {
            SCOPED_TRACE(pass);
            ClearKivRecordedMessages();
            printPass();
            EXPECT_EQ(messagesWith(c.said), 1) << "printing";
            ClearKivRecordedMessages();
            RunCheckKeisanModeView(*view);
            EXPECT_EQ(messagesWith(c.said), 1) << "the check after opening";
        }
    }
}

} // namespace
