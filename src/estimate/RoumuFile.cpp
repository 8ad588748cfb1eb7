#include "estimate/RoumuFile.h"

#include <algorithm>

#include "platform/files/Files.h"

std::string roumuFileTooLongMessage() {
    return "労務単価ファイルに" + std::to_string(RoumuList::MaxLines) + "件を超える登録があります。" +
           std::to_string(RoumuList::MaxLines + 1) + "件目以降は読み込みません。";
}

namespace {

// Whether 45 bytes are a labour record: its text (up to the first NUL, of which the first 37 bytes
// hold every field) is a line "%2s %-12s %-10s %-10s": NO and the two unit prices digits or
// blanks, the separators blanks, the trade printable text. What follows the NUL is filler and may
// hold anything. Random bytes or a file of some other kind fail at once.
bool isLabourRecord(std::string_view rec) {
    const std::size_t end = std::min({rec.find('\0'), rec.size(), RoumuRecord::TextSize});
    std::string text(rec.substr(0, end));
    text.resize(RoumuRecord::TextSize, ' ');
    auto digitsOrBlanks = [&](std::size_t pos, std::size_t width) {
        for (std::size_t i = pos; i < pos + width; ++i)
            if (text[i] != ' ' && (text[i] < '0' || text[i] > '9'))
                return false;
        return true;
    };
    for (std::size_t sep : {RoumuRecord::NoWidth, RoumuRecord::SyokusyuPos + RoumuRecord::SyokusyuWidth,
                            RoumuRecord::Tanka1Pos + RoumuRecord::TankaWidth})
        if (text[sep] != ' ')
            return false;
    for (std::size_t i = RoumuRecord::SyokusyuPos; i < RoumuRecord::SyokusyuPos + RoumuRecord::SyokusyuWidth; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f)
            return false;
    }
    return digitsOrBlanks(RoumuRecord::NoPos, RoumuRecord::NoWidth) &&
           digitsOrBlanks(RoumuRecord::Tanka1Pos, RoumuRecord::TankaWidth) &&
           digitsOrBlanks(RoumuRecord::Tanka2Pos, RoumuRecord::TankaWidth);
}

} // namespace

RoumuLoad readRoumuFile(const std::filesystem::path& path) {
    RoumuLoad r;
    r.state = probeFile(path);
    if (r.state != FileState::Readable)
        return r;
    // One byte past the last record the list can hold tells whether the file goes on.
    constexpr std::size_t limit = RoumuList::MaxLines * RoumuRecord::FileSize;
    auto data = readFileStart(path, limit + 1, &r.error);
    if (!data) {
        r.state = FileState::Unreadable;
        return r;
    }
    // A file of whole records only: one cut inside a record is damaged and not used.
    std::error_code ec;
    const auto whole = std::filesystem::file_size(path, ec);
    if ((ec ? data->size() : whole) % RoumuRecord::FileSize != 0) {
        r.state = FileState::Damaged;
        return r;
    }
    if (data->size() > limit) {
        r.warning = roumuFileTooLongMessage();
        data->resize(limit);
    }
    std::vector<RoumuRecord> lines;
    for (std::size_t pos = 0; pos < data->size(); pos += RoumuRecord::FileSize) {
        std::string buf(RoumuRecord::FileSize, ' ');
        std::string_view rec = std::string_view(*data).substr(pos, RoumuRecord::FileSize);
        // One record that is no labour line makes the file one that holds no labour list.
        if (!isLabourRecord(rec)) {
            r.state = FileState::Damaged;
            return r;
        }
        buf.replace(0, rec.size(), rec);
        lines.push_back(RoumuRecord::fromText(buf));
    }
    r.list = RoumuList(std::move(lines));
    return r;
}

std::string roumuFileBytes(const RoumuList& list) {
    std::string out;
    out.reserve(list.count() * RoumuRecord::FileSize);
    for (const RoumuRecord& line : list.lines())
        out += line.fileRecord();
    return out;
}

bool writeRoumuFile(const std::filesystem::path& path, const RoumuList& list, std::string* error) {
    return kiv::files::writeFileAtomically(path, roumuFileBytes(list), error);
}

RoumuSwitch switchRoumuFile(const std::filesystem::path& chosen, const ConfirmCreate& confirmCreate) {
    RoumuSwitch r;
    std::string message;
    if (!acceptChosenFile(chosen, confirmCreate, message)) {
        if (!message.empty())
            r.messages.push_back(message);
        return r;
    }
    RoumuLoad load = readRoumuFile(chosen);
    if (load.state != FileState::Readable) {
        r.messages.push_back(notReadMessage(chosen, load.state));
        return r;
    }
    r.switched = true;
    r.list = std::move(load.list);
    if (!load.warning.empty())
        r.messages.push_back(load.warning);
    if (!rememberReferenceFile(ReferenceFile::Roumu, chosen))
        r.messages.push_back(profileNotWrittenMessage(chosen));
    return r;
}
