#pragma once
// A temporary folder for one test, removed with everything in it when the test ends.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/files/Files.h"

namespace kiv::test {

class TempDir {
public:
    // Under `under`, or the system's temporary folder when it is empty.
    explicit TempDir(const std::filesystem::path& under = {}) {
        std::string tmpl = ((under.empty() ? std::filesystem::temp_directory_path() : under) / "kivtest-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp failed");
        m_Path = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(m_Path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_Path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_Path; }
    std::filesystem::path operator/(const std::string& name) const { return m_Path / name; }

private:
    std::filesystem::path m_Path;
};

// Every entry of a folder with its bytes (a link by where it points), to tell that a folder was
// left exactly as it was: no file changed, none added or removed.
inline std::map<std::string, std::string> folderContents(const std::filesystem::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (e.is_symlink())
            out[name] = "-> " + std::filesystem::read_symlink(e.path()).string();
        else
            out[name] = files::readFile(e.path()).value_or("<unreadable>");
    }
    return out;
}

// Points an environment variable that names a folder (an XDG base directory, HOME) at a
// temporary folder for the life of the object.
class ScopedFolderVariable {
public:
    explicit ScopedFolderVariable(const char* variable) : m_Variable(variable) {
        const char* old = std::getenv(variable);
        if (old) {
            m_Had = true;
            m_Old = old;
        }
        ::setenv(variable, m_Dir.path().c_str(), 1);
    }
    ~ScopedFolderVariable() {
        if (m_Had)
            ::setenv(m_Variable, m_Old.c_str(), 1);
        else
            ::unsetenv(m_Variable);
    }
    ScopedFolderVariable(const ScopedFolderVariable&) = delete;
    ScopedFolderVariable& operator=(const ScopedFolderVariable&) = delete;
    const std::filesystem::path& path() const { return m_Dir.path(); }

private:
    const char* m_Variable;
    TempDir m_Dir;
    bool m_Had = false;
    std::string m_Old;
};

// XDG_CONFIG_HOME, so a test never touches the real profile.
class ScopedProfileHome : public ScopedFolderVariable {
public:
    ScopedProfileHome() : ScopedFolderVariable("XDG_CONFIG_HOME") {}
};

// XDG_DATA_HOME: a fresh folder of the user's files ($XDG_DATA_HOME/Kiv, not made yet).
class ScopedDataHome : public ScopedFolderVariable {
public:
    ScopedDataHome() : ScopedFolderVariable("XDG_DATA_HOME") {}
    std::filesystem::path userFiles() const { return path() / "Kiv"; }
};

// The program keeps the user's files in `dir`, as they stand there, for the life of the object.
class ScopedUserFiles {
public:
    explicit ScopedUserFiles(const std::filesystem::path& dir) : m_Old(files::userFilesDirectoryOfTest()) {
        files::setUserFilesDirectory(dir);
    }
    ~ScopedUserFiles() { files::setUserFilesDirectory(m_Old); }
    ScopedUserFiles(const ScopedUserFiles&) = delete;
    ScopedUserFiles& operator=(const ScopedUserFiles&) = delete;

private:
    std::filesystem::path m_Old;
};

// programDirectory() names `dir` (a copy of the program somewhere else) for the life of the object.
class ScopedProgramDirectory {
public:
    explicit ScopedProgramDirectory(const std::filesystem::path& dir) : m_Old(files::setProgramDirectory(dir)) {}
    ~ScopedProgramDirectory() { files::setProgramDirectory(m_Old); }
    ScopedProgramDirectory(const ScopedProgramDirectory&) = delete;
    ScopedProgramDirectory& operator=(const ScopedProgramDirectory&) = delete;

private:
    std::filesystem::path m_Old;
};

} // namespace kiv::test
