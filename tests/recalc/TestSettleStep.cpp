// The settle step every path ends an item's recalculation in: a 雑材 row that rounds the item's
// total up reads rows below it, and whichever way the user gets there (typing and Enter, a
// whole pass, Save, opening the saved file) the item comes to the same figures.
#include "RecalcFixture.h"

#include <functional>

#include "platform/files/Files.h"
#include "support/TempDir.h"

using namespace kivtest;
using E = EnzanCode;

namespace {

class SettleStep : public RecalcFixture {
protected:
    // The estimate in the labour-posting style, composite rounding 1, 桁丸め 千円, with the
    // labour list's 8 電工 at 24,000.
    void postingInThousands(const std::vector<Fields>& rows) {
        estimate({rows}, 0, 1, 3);
        labour({{18, "配管工", "19000"}, {32, "機械工", "18000"}, {8, "電工", "24000"}});
    }
    void typeInto(int gyou, int field, const std::string& text) {
        placeCursor(gyou, gyou, field);
        for (char ch : text)
            backend.sendChar(*view, static_cast<unsigned char>(ch));
        enter();
    }
    // The amount 1 of every row of the current item, top to bottom.
    std::vector<std::string> amounts() const {
        std::vector<std::string> out;
        for (int g = 1; g <= doc->m_GyouCount; ++g)
            out.push_back(at(g, G::Kingaku1));
        return out;
    }
    kiv::test::TempDir dir;
};

// 9 x 320 = 2,880 with 雑材 rate 0.3 (a share of 864, x 1.1 = 950) and 1.80 of 電工 labour; the
// 雑材 row above the 労務費3 row raises the item to the next thousand.
TEST_F(SettleStep, APriceTypedIntoALabourRowBelowARoundUpMovesTheRoundUpAtOnce) {
    postingInThousands({priced("9", "320", {{G::Hokyuu, "1"}, {G::ZatuzaiRitu, "0.3"}, {G::Roumu1No, "8"}, {G::Bukake1, "0.2"}}),
                        kindRow(E::Zatuzai, {{G::Kakeritu, "1.1"}}), kindRow(E::Roumuhi3, {{G::Tanka1, "24000"}}),
                        kindRow(E::Syoukei)});
    // Twice over the item: the first pass met the labour row below the 雑材 row still blank.
    recalcItem();
    recalcItem();
    // 2,880 + 950 + 43,200 = 47,030: 雑材 takes 970 more, to 48,000.
    ASSERT_EQ(amounts(), (std::vector<std::string>{"2880", "1920", "43200", "48000"}));

    // 1.80 x 8,470.5 = 15,246.9, an amount of 15,246: 2,880 + 950 + 15,246 = 19,076, and 雑材
    // takes 924 more, to 20,000 (not the 970 it took while the labour row read 43,200).
    typeInto(3, G::Tanka1, "8470.5");
    EXPECT_EQ(amounts(), (std::vector<std::string>{"2880", "1874", "15246", "20000"}));
    EXPECT_TRUE(messages().empty());
}

// 500 with 雑材 rate 0.2 (a share of 100), a 消費税 row at 0.1 below the 雑材 row and the item's
// 合計: no 雑材 amount lands the item on a thousand (909 of rows above the tax gives 999 with it,
// 910 gives 1,001), so the passes go round 409, 410 without end. The file saved is the file the
// next opening shows.
TEST_F(SettleStep, OpeningAnEstimateSavedWithARoundUpThatNeverLandsChangesNoFigure) {
    postingInThousands({priced("1", "500", {{G::Hokyuu, "1"}, {G::ZatuzaiRitu, "0.2"}}), kindRow(E::Zatuzai),
                        kindRow(E::Syouhizei, {{G::Kakeritu, "0.1"}}), kindRow(E::HyousiKei)});
    typeInto(1, G::HiroidasiSuu1, "1");
    const std::vector<std::string> typed = amounts();
    const auto path = dir / "ladder.KIV";
    ASSERT_TRUE(doc->OnSaveDocument(path.string()));
    const std::vector<std::string> saved = amounts();
    EXPECT_EQ(saved, typed);
    const auto bytes = kiv::files::readFile(path);
    ASSERT_TRUE(bytes);

    ASSERT_TRUE(doc->OnOpenDocument(path.string()));
    toItem(1);
    EXPECT_EQ(amounts(), saved);
    EXPECT_EQ(doc->SerializeKivFile(), *bytes);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(messages().empty());
}

// The price of the row above the same ladder committed each way the user leaves the cell: the
// figures are the ones the whole pass of Save writes and the opening of the file shows.
TEST_F(SettleStep, EveryWayOfLeavingTheCellGivesTheFiguresSaveAndOpeningGive) {
    struct Way {
        const char* what;
        std::function<void()> leave;
    };
    const Way ways[] = {
        {"Enter", [this] { enter(); }},
        {"Down", [this] { backend.sendKeyDown(*view, kiv::ui::VK_DOWN); }},
        {"a click on another row", [this] { clickOn(G::HiroidasiSuu1, 4); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        postingInThousands({priced("1", "500", {{G::Hokyuu, "1"}, {G::ZatuzaiRitu, "0.2"}}), kindRow(E::Zatuzai),
                            kindRow(E::Syouhizei, {{G::Kakeritu, "0.1"}}), kindRow(E::HyousiKei)});
        placeCursor(1, 1, G::Tanka1);
        for (char ch : std::string("510"))
            backend.sendChar(*view, static_cast<unsigned char>(ch));
        w.leave();
        const std::vector<std::string> left = amounts();
        // 雑材 102 to start (tax 61); then 429 (tax 93), 397 (90), 400 (91), 399 (90): the
        // fourth raising pass stands.
        EXPECT_EQ(left, (std::vector<std::string>{"510", "399", "90", "999"}));
        const auto path = dir / "ways.KIV";
        ASSERT_TRUE(doc->OnSaveDocument(path.string()));
        EXPECT_EQ(amounts(), left);
        ASSERT_TRUE(doc->OnOpenDocument(path.string()));
        toItem(1);
        EXPECT_EQ(amounts(), left);
        EXPECT_TRUE(messages().empty());
        view.reset();
    }
}

} // namespace
