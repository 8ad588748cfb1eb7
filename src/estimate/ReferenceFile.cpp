/*
 * Finds, tests, creates and reads the small reference files. The kInfo table, indexed by a
 * ReferenceFile's value, gives each file's profile section, entry and default name;
 * locateReferenceFile and rememberReferenceFile read and write that entry. probeFile tests a path
 * with stat and a read-only open; acceptChosenFile relies on it so that only a plainly missing
 * name is ever created, and only after the user agrees. The message functions build UTF-8 text
 * from a path or a table row.
 */
#include "estimate/ReferenceFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/Files.h"
#include "platform/profile/Profile.h"

namespace fs = std::filesystem;

namespace {

// Rows stand in the order of the ReferenceFile enumerators, since referenceFileInfo indexes this
// table by the enumerator's value: adding or reordering one needs the same change here.
const ReferenceFileInfo kInfo[] = {
    {"Roumu_Section", "Roumu_File", "労務単価.rab"},
    {"ESettei_Section", "ESettei_File", "電気設定.ett"},
    {"MSettei_Section", "MSettei_File", "機械設定.mtt"},
    {"Headder_Section", "Headder_Form", "ヘッダー.hdr"},
    {"Hyousi_Section", "Hyousi_Form", "表紙.frm"},
    {"Adress_Section", "Adress_Data", "相手先.adr"},
    {"AdressPrint_Section", "AdressPrint_Set", "宛先印刷設定.aps"},
};

} // namespace

const char* const kCannotCreateFileMessage = "ファイルが作成できません。";

const ReferenceFileInfo& referenceFileInfo(ReferenceFile which) { return kInfo[static_cast<int>(which)]; }

// Any other mode, the empty string included, gives nullopt.
std::optional<ReferenceFile> setteiReferenceFile(std::string_view mode) {
    if (mode == "1")
        return ReferenceFile::ElectricSettei;
    if (mode == "2")
        return ReferenceFile::MechanicalSettei;
    return std::nullopt;
}

fs::path locateReferenceFile(ReferenceFile which, std::string* error) {
    if (error)
        error->clear();
    const ReferenceFileInfo& info = referenceFileInfo(which);
    std::string stored = kiv::profile::Profile::user().getString(info.section, info.entry);
    // An empty profile entry falls back to the user's file of the default name; userFile may fill
    // `error`.
    if (stored.empty())
        return kiv::files::userFile(info.defaultName, error);
    fs::path path(stored);
    // A stored path without a file name part (ending in a separator, say) is returned as stored,
    // with no case-insensitive lookup.
    if (!path.has_filename())
        return path;
    return kiv::files::resolveNoCase(path.parent_path(), path.filename().string());
}

bool rememberReferenceFile(ReferenceFile which, const fs::path& path) {
    const ReferenceFileInfo& info = referenceFileInfo(which);
    return kiv::profile::Profile::user().writeString(info.section, info.entry, path.string());
}

FileState probeFile(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        // Only a name that plainly is not there counts as missing; any other failure (a folder
        // that may not be searched, say) leaves open whether a file stands there, and such a path
        // must not be offered for creation.
        return (errno == ENOENT || errno == ENOTDIR) ? FileState::Missing : FileState::Unreadable;
    // A folder or other non-regular file at the path counts as unreadable, so it is never offered
    // for creation.
    if (!S_ISREG(st.st_mode))
        return FileState::Unreadable;
    // The open only proves that the file may be read; nothing is read, so a cut-off file still
    // reports Readable and only its reader finds it Damaged.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return FileState::Unreadable;
    ::close(fd);
    return FileState::Readable;
}

bool acceptChosenFile(const fs::path& path, const ConfirmCreate& confirmCreate, std::string& message,
                      std::string_view firstContent) {
    message.clear();
    switch (probeFile(path)) {
    case FileState::Readable:
        return true;
    case FileState::Unreadable:
    case FileState::Damaged:
        message = unreadableFileMessage(path);
        return false;
    case FileState::Missing:
        break;
    }
    // After a No, `message` stays empty, so the caller shows nothing.
    if (!confirmCreate(createFileQuestion(path)))
        return false;
    // O_EXCL: should a file appear in the meantime it is left alone, not truncated.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        // The errno of the failed create is turned into the message, for example when the folder
        // cannot be written.
        message = kiv::files::cannotCreateMessage(kiv::files::writeFailure(path, errno));
        return false;
    }
    ::close(fd);
    // The name is ours now; the content replaces the empty file whole. Should that fail, the
    // empty file goes again: it would read as a damaged one.
    if (!firstContent.empty() && !kiv::files::writeFileAtomically(path, firstContent)) {
        ::unlink(path.c_str());
        message = kCannotCreateFileMessage;
        return false;
    }
    return true;
}

std::optional<std::string> readFileStart(const fs::path& path, std::size_t limit, std::string* error) {
    auto fail = [&](int err) -> std::optional<std::string> {
        if (error)
            *error = path.string() + ": " + std::strerror(err);
        return std::nullopt;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    // The buffer is sized to `limit` first and shrunk to the bytes read: a file of 100 bytes with
    // limit 256 gives 100 bytes, and an empty file gives an empty string, not nullopt.
    std::string out(limit, '\0');
    std::size_t got = 0;
    while (got < limit) {
        ssize_t n = ::read(fd, out.data() + got, limit - got);
        if (n < 0) {
            // A read interrupted by a signal is retried rather than reported.
            if (errno == EINTR)
                continue;
            int err = errno;
            ::close(fd);
            return fail(err);
        }
        // A zero-byte read is the end of the file, reached before `limit`.
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    return out;
}

std::string missingReferenceMessage(ReferenceFile which) {
    return std::string("デフォルトで") + referenceFileInfo(which).defaultName +
           "ファイルが存在しません設定しなおしてください。";
}

std::string unreadableFileMessage(const fs::path& path) {
    return path.string() + "ファイルを読み込めません。";
}

std::string damagedFileMessage(const fs::path& path) {
    return path.string() + "ファイルを読み込めません。ファイルが壊れているか、途中で切れています。";
}

std::string notReadMessage(const fs::path& path, FileState state) {
    // Every state but Damaged, Missing included, gets the unreadable message.
    return state == FileState::Damaged ? damagedFileMessage(path) : unreadableFileMessage(path);
}

std::string profileNotWrittenMessage(const fs::path& path) {
    return path.string() + "を設定に記録できませんでした。次回の起動時には元のファイルを使います。";
}

std::string createFileQuestion(const fs::path& path) {
    return path.string() + "ファイルが存在しません。新しくファイルを作成しますか？";
}
