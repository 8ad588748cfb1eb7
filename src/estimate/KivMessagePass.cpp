#include "estimate/KivMessagePass.h"

#include <cstdint>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "estimate/KivMessage.h"
#include "platform/ui/App.h"
#include "platform/text/Decimal.h"
#include "platform/text/Number.h"

namespace {

struct Collected {
    std::string text;
    RowPlace first;
    bool note = false;   // shown as it is, without a count or a row
    // The rows it was said of: a pass may recalculate a row more than once (opening an estimate
    // does), and the count is of rows.
    std::set<std::tuple<int, int, bool>> places;
};

std::tuple<int, int, bool> placeKey(const RowPlace& p) { return {p.no, p.gyou, p.master}; }

struct PassState {
    int depth = 0;
    std::uint64_t serial = 0;   // of the outermost pass, counted over the run
    int quiet = 0;   // KivMessageQuiet scopes alive
    std::vector<Collected> messages;   // in the order their texts first came
    // What the user's action under way has said of which rows (text as a pass collects it, and
    // the row): one action says a row's message once, however many passes go over the row (a
    // number stored as Enter before a dialog and the item's pass after it, a row committed and
    // the titles' pass over the estimate).
    std::uint64_t saidIn = 0;
    std::set<std::tuple<std::string, int, int, bool>> said;
};

PassState& state() {
    static PassState s;
    return s;
}

// The user's action under way; none outside the handling of one (work the program does by
// itself, or without an application): nothing is then held back.
std::optional<std::uint64_t> currentAction() {
    if (const kiv::ui::App* a = kiv::ui::App::instance(); a && a->inUserAction())
        return a->userActionSerial();
    return std::nullopt;
}

std::set<std::tuple<std::string, int, int, bool>>* saidThisAction() {
    const std::optional<std::uint64_t> action = currentAction();
    if (!action)
        return nullptr;
    PassState& s = state();
    if (s.saidIn != *action) {
        s.saidIn = *action;
        s.said.clear();
    }
    return &s.said;
}

std::tuple<std::string, int, int, bool> saidKey(const std::string& text, const RowPlace& p) {
    return {text, p.no, p.gyou, p.master};
}

} // namespace

KivMessagePass::KivMessagePass() {
    if (state().depth++ == 0)
        ++state().serial;
}

KivMessagePass::~KivMessagePass() {
    PassState& s = state();
    if (--s.depth > 0)
        return;
    s.depth = 0;
    // Taken out first: showing a message may start another pass.
    std::vector<Collected> messages = std::move(s.messages);
    s.messages.clear();
    if (messages.empty())
        return;
    if (auto* said = saidThisAction())
        for (const Collected& c : messages)
            if (!c.note)
                for (const auto& [no, gyou, master] : c.places)
                    said->insert(saidKey(c.text, RowPlace{no, gyou, master}));
    std::string box;
    for (const Collected& c : messages) {
        if (!box.empty())
            box += "\n\n";
        box += c.note ? c.text : KivPassSummary(c.text, static_cast<int>(c.places.size()), c.first);
    }
    KivMessage(box);
}

bool KivMessagePass::Active() { return state().depth > 0; }

std::uint64_t KivMessagePass::Serial() { return state().depth > 0 ? state().serial : 0; }

KivMessageQuiet::KivMessageQuiet() { ++state().quiet; }
KivMessageQuiet::~KivMessageQuiet() { --state().quiet; }
bool KivMessageQuiet::Active() { return state().quiet > 0; }

bool KivRowMessage(const std::string& utf8Text, const RowPlace& place, const std::string& passText) {
    PassState& s = state();
    // Dropped, but still counted: work that had something to say is not work that said nothing.
    if (s.quiet > 0) {
        KivCountMessage();
        return false;
    }
    const std::string& key = passText.empty() ? utf8Text : passText;
    auto* said = saidThisAction();
    // Said of this row already in this action: counted, as a message dropped in a quiet pass is.
    if (said && said->count(saidKey(key, place))) {
        KivCountMessage();
        return false;
    }
    if (s.depth == 0) {
        if (said)
            said->insert(saidKey(key, place));
        KivMessage(utf8Text);
        return true;
    }
    KivCountMessage();
    for (Collected& c : s.messages)
        if (!c.note && c.text == key) {
            c.places.insert(placeKey(place));
            return false;
        }
    s.messages.push_back({key, place, false, {placeKey(place)}});
    return false;
}

void KivPassNote(const std::string& utf8Text) {
    PassState& s = state();
    if (s.quiet > 0) {
        KivCountMessage();
        return;
    }
    if (s.depth == 0) {
        KivMessage(utf8Text);
        return;
    }
    KivCountMessage();
    for (const Collected& c : s.messages)
        if (c.note && c.text == utf8Text)
            return;
    s.messages.push_back({utf8Text, {}, true, {}});
}

std::string KivPassSummary(const std::string& text, int count, const RowPlace& first) {
    using kiv::text::cformat;
    return text + "\n（" + cformat("%d", count) + "件。最初は" + (first.master ? "分類 " : "項目 ") +
           cformat("%d", first.no) + " の " + cformat("%04d", first.gyou) + "行目）";
}
