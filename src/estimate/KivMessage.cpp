/*
 * Keeps one process-wide Prompts record behind every message, question and save-dialog call. Each
 * call goes to its installed hook if one is set. Otherwise it is recorded, and questions and save
 * requests are answered from first-in-first-out queues filled beforehand by QueueKivAnswer or
 * QueueKivSaveFileAnswer. KivMessage and KivAsk advance a shared serial whether or not a hook is
 * set; save requests do not advance it. Queue misses are logged as unanswered so that
 * KivLeftoverPrompts can report them together with answers left unused.
 */
#include "estimate/KivMessage.h"

#include <deque>
#include <utility>

#include "platform/files/Files.h"

namespace {

struct Prompts {
    KivMessageHook messageHook;
    KivAskHook askHook;
    KivSaveFileHook saveFileHook;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::deque<bool> answers;
    int unexpected = 0;
    std::uint64_t serial = 0;
    std::vector<std::string> unanswered;
    std::vector<KivSaveFileRequest> saveRequests;
    std::deque<std::optional<std::string>> saveAnswers;
};

// A function-local static, created on first use and shared by every caller for the rest of the
// program.
Prompts& prompts() {
    static Prompts p;
    return p;
}

} // namespace

void SetKivMessageHook(KivMessageHook h) { prompts().messageHook = std::move(h); }

std::uint64_t KivMessageSerial() { return prompts().serial; }

void KivCountMessage() { ++prompts().serial; }

void KivMessage(const std::string& utf8Text) {
    // The serial is counted before dispatch, so it moves whether the text is shown or recorded.
    KivCountMessage();
    if (prompts().messageHook)
        prompts().messageHook(utf8Text);
    else
        prompts().messages.push_back(utf8Text);
}

const std::vector<std::string>& KivRecordedMessages() { return prompts().messages; }

void ClearKivRecordedMessages() { prompts().messages.clear(); }

void SetKivAskHook(KivAskHook h) { prompts().askHook = std::move(h); }

bool KivAsk(const std::string& utf8Question, KivAskDefault defaultButton) {
    Prompts& p = prompts();
    ++p.serial;
    // With a hook installed, the question is neither recorded nor answered from the queue.
    if (p.askHook)
        return p.askHook(utf8Question, defaultButton);
    p.questions.push_back(utf8Question);
    // An empty queue answers false (Cancel) and counts the question as unexpected as well as
    // unanswered.
    if (p.answers.empty()) {
        ++p.unexpected;
        p.unanswered.push_back(utf8Question);
        return false;
    }
    bool ok = p.answers.front();
    p.answers.pop_front();
    return ok;
}

void QueueKivAnswer(bool ok) { prompts().answers.push_back(ok); }

const std::vector<std::string>& KivRecordedQuestions() { return prompts().questions; }

int KivUnexpectedQuestions() { return prompts().unexpected; }

void SetKivSaveFileHook(KivSaveFileHook h) { prompts().saveFileHook = std::move(h); }

std::optional<std::string> KivChooseSaveFile(const KivSaveFileRequest& request) {
    Prompts& p = prompts();
    if (p.saveFileHook)
        return p.saveFileHook(request);
    p.saveRequests.push_back(request);
    if (p.saveAnswers.empty()) {
        // A missed save request is added to unanswered but does not raise the unexpected count.
        p.unanswered.push_back("save as \"" + request.proposedName + "\"");
        return std::nullopt;
    }
    auto answer = std::move(p.saveAnswers.front());
    p.saveAnswers.pop_front();
    return answer;
}

void QueueKivSaveFileAnswer(std::optional<std::string> path) { prompts().saveAnswers.push_back(std::move(path)); }

const std::vector<KivSaveFileRequest>& KivRecordedSaveFileRequests() { return prompts().saveRequests; }

KivPromptLeftovers KivLeftoverPrompts() {
    const Prompts& p = prompts();
    // Unused answers add up both queues: two queued bools and one queued path left over give 3.
    return {p.unanswered, p.answers.size() + p.saveAnswers.size()};
}

void ClearKivPrompts() {
    // Hooks and the serial are left as they are; only recorded items and queues are emptied.
    Prompts& p = prompts();
    p.messages.clear();
    p.questions.clear();
    p.answers.clear();
    p.unexpected = 0;
    p.unanswered.clear();
    p.saveRequests.clear();
    p.saveAnswers.clear();
}

std::string KivProposedSaveName(const std::string& path, const std::string& title, const std::string& extension) {
    if (!path.empty())
        return path;
    // Example: an empty path, title "A" and extension "KIV" give A.KIV inside
    // untitledExportsDirectory(). A non-empty path is returned unchanged.
    return (kiv::files::untitledExportsDirectory() / ((title.empty() ? "無題" : title) + "." + extension)).string();
}
