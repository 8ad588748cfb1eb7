/*
 * Reads, locates and switches the settings file, built on the generic record-file reader and the
 * profile helpers for reference files.
 */
#include "estimate/SetteiFile.h"

SetteiLoad readSetteiFile(const std::filesystem::path& path) {
    SetteiLoad load = readRecordFile<SetteiRecord>(path);
    // Only a record that was read is checked. A malformed one is reported as damaged and replaced
    // by a blank record.
    if (load.state == FileState::Readable && !isSetteiRecordWellFormed(load.record)) {
        load.state = FileState::Damaged;
        load.record = SetteiRecord();
    }
    return load;
}

std::filesystem::path locateSetteiFile(std::string_view mode) {
    auto which = setteiReferenceFile(mode);
    if (!which)
        return {};
    return locateReferenceFile(*which);
}

SetteiSwitch switchSetteiFile(std::string_view mode, const std::filesystem::path& chosen,
                              const ConfirmCreate& confirmCreate) {
    SetteiSwitch r;
    auto which = setteiReferenceFile(mode);
    if (!which)
        return r;
    std::string message;
    // A refusal may come with or without a message. Only a non-empty message is passed on.
    if (!acceptChosenFile(chosen, confirmCreate, message)) {
        if (!message.empty())
            r.messages.push_back(message);
        return r;
    }
    SetteiLoad load = readSetteiFile(chosen);
    // A file that cannot be read leaves the estimate on its old file.
    if (load.state != FileState::Readable) {
        r.messages.push_back(notReadMessage(chosen, load.state));
        return r;
    }
    r.switched = true;
    r.record = load.record;
    // A profile that cannot be written still counts as switched; it only adds a message.
    if (!rememberReferenceFile(*which, chosen))
        r.messages.push_back(profileNotWrittenMessage(chosen));
    return r;
}
