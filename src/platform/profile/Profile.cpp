/*
 * Reads an INI-style file into sections of key/value entries kept in file order, answers lookups
 * by case-insensitive name, and writes the whole file again after each change. The constructor
 * loads at once. user() keeps one Profile per user-profile path for the life of the program. A
 * file that exists but cannot be read marks the profile unreadable, and save then refuses to
 * write, so the defaults of that run never replace the file. Written values pass through oneLine
 * so that each stays one entry when the file is read back.
 */
#include "platform/profile/Profile.h"

#include <map>
#include <memory>

#include "platform/files/Files.h"
#include "platform/text/Number.h"

namespace kiv::profile {
namespace {

using text::trimLine;

// A value is one line of the file: line breaks inside it would start a new entry.
std::string oneLine(std::string_view v) {
    // "a\r\nb" becomes "a  b": each break character becomes its own space.
    std::string r(v);
    for (char& c : r)
        if (c == '\n' || c == '\r')
            c = ' ';
    return r;
}

} // namespace

Profile::Profile(std::filesystem::path file) : m_File(std::move(file)) { load(); }

std::filesystem::path Profile::userProfilePath() {
    return files::xdgBaseDirectory("XDG_CONFIG_HOME", ".config") / "Kiv" / "kiv.ini";
}

Profile& Profile::user() {
    // The path is worked out on every call. The same path returns the same object, so references
    // handed out stay valid, and a different path gets a Profile of its own.
    static std::map<std::filesystem::path, std::unique_ptr<Profile>> profiles;
    auto path = userProfilePath();
    auto& p = profiles[path];
    if (!p)
        p = std::make_unique<Profile>(path);
    return *p;
}

void Profile::load() {
    // A reload starts from nothing, so entries changed in memory but not saved are lost.
    m_Sections.clear();
    m_Unreadable = false;
    auto data = files::readFile(m_File, kMaxBytes);
    if (!data) {
        // Only a name that plainly is not there is a first start; anything else (too large, a
        // folder, no permission, a folder on the way that may not be searched) is a profile that
        // exists and could not be read.
        std::error_code ec;
        auto st = std::filesystem::status(m_File, ec);
        // If status itself fails, its type is not not_found, so that case also counts as
        // unreadable.
        m_Unreadable = st.type() != std::filesystem::file_type::not_found;
        return;
    }
    Section* cur = nullptr;
    std::string_view rest = *data;
    while (!rest.empty()) {
        std::size_t nl = rest.find('\n');
        std::string_view line = trimLine(rest.substr(0, nl));
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        // Blank lines and lines starting with ';' or '#' are skipped, and save does not write them
        // back.
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            // "[ Colors ]" gives the section name "Colors". A second section of the same name is
            // kept as a separate section, not merged.
            m_Sections.push_back({std::string(trimLine(line.substr(1, line.size() - 2))), {}});
            cur = &m_Sections.back();
            continue;
        }
        std::size_t eq = line.find('=');
        // Lines without '=' and entries before the first section header are dropped.
        if (eq == std::string_view::npos || !cur)
            continue;
        // Only the key is trimmed. The value is everything after the first '=' of the trimmed
        // line, so "a = b=c" gives the key "a" and the value " b=c".
        cur->entries.push_back({std::string(trimLine(line.substr(0, eq))), std::string(line.substr(eq + 1))});
    }
}

std::string Profile::unreadableMessage() const {
    return "設定ファイル「" + m_File.string() + "」を読み込めませんでした。"
           "今回は標準の設定で動作し、設定の変更はこのファイルに保存しません。";
}

bool Profile::save() const {
    // An unreadable profile is never written, so each write method returns false for it while its
    // in-memory change stays.
    if (m_Unreadable)
        return false;
    std::string out;
    for (const auto& s : m_Sections) {
        out += "[" + s.name + "]\n";
        for (const auto& e : s.entries)
            out += e.key + "=" + e.value + "\n";
        out += "\n";
    }
    std::error_code ec;
    // An error creating the folder is ignored here; the atomic write then reports the failure.
    std::filesystem::create_directories(m_File.parent_path(), ec);
    return files::writeFileAtomically(m_File, out);
}

// Sections are searched in file order, including later sections with the same name, and the first
// matching key wins.
const Profile::Entry* Profile::find(std::string_view section, std::string_view entry) const {
    for (const auto& s : m_Sections)
        if (files::equalsNoCase(s.name, section))
            for (const auto& e : s.entries)
                if (files::equalsNoCase(e.key, entry))
                    return &e;
    return nullptr;
}

std::string Profile::getString(std::string_view section, std::string_view entry, std::string_view def) const {
    const Entry* e = find(section, entry);
    return e ? e->value : std::string(def);
}

int Profile::getInt(std::string_view section, std::string_view entry, int def) const {
    const Entry* e = find(section, entry);
    // A missing entry or one of blanks gives def. Any other text is left to parseInt, whatever it
    // holds.
    if (!e || text::trimBlanks(e->value).empty())
        return def;
    return text::parseInt(e->value);
}

bool Profile::has(std::string_view section, std::string_view entry) const { return find(section, entry) != nullptr; }

bool Profile::writeString(std::string_view section, std::string_view entry, std::string_view value) {
    if (auto* e = const_cast<Entry*>(find(section, entry))) {
        e->value = oneLine(value);
        return save();
    }
    // The loop does not stop at the first match, so a new key goes into the last section of that
    // name. With no such section, a new one is appended at the end.
    Section* target = nullptr;
    for (auto& s : m_Sections)
        if (files::equalsNoCase(s.name, section))
            target = &s;
    if (!target) {
        m_Sections.push_back({std::string(section), {}});
        target = &m_Sections.back();
    }
    target->entries.push_back({std::string(entry), oneLine(value)});
    return save();
}

bool Profile::writeInt(std::string_view section, std::string_view entry, int value) {
    return writeString(section, entry, std::to_string(value));
}

// Only the first matching entry is removed. If nothing matches, true is returned without writing
// the file.
bool Profile::removeEntry(std::string_view section, std::string_view entry) {
    for (auto& s : m_Sections)
        if (files::equalsNoCase(s.name, section))
            for (auto it = s.entries.begin(); it != s.entries.end(); ++it)
                if (files::equalsNoCase(it->key, entry)) {
                    s.entries.erase(it);
                    return save();
                }
    return true;
}

} // namespace kiv::profile
