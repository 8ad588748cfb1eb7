#pragma once
// The base of the reference-file choosers (settings file, labour-price file): a path box showing
// the file the current estimate uses and a 参照 button that picks another. The switch happens
// when a file is picked: a missing file is created only after the user agrees, an existing one
// that cannot be read is reported and never created over, and the estimate takes the file's
// contents and path. A path typed into the box is taken the same way when OK is pressed (the
// dialog stays open when it is not taken, its message said why); OK on the path shown and Cancel
// only close the dialog. With no current estimate there is nothing to switch and 参照 does
// nothing.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "estimate/ReferenceFile.h"
#include "platform/ui/Dialog.h"

class CKivDoc;

class ReferenceFileDialog : public kiv::ui::Dialog {
public:
    static constexpr int kBrowse = 1222;
    static constexpr int kMaxPath = 120;

    // `pathBox` is the id of the path box in the template.
    ReferenceFileDialog(const kiv::ui::DialogTemplate& t, int pathBox, kiv::ui::Window* parent);

    std::string m_Path; // the path box (CP932), at most 120 characters when confirmed

    void doDataExchange(kiv::ui::DataExchange& dx) override;
    void onShowDialog() override;
    void onOK() override;

    // Whether the estimate took another file while the dialog was open (by 参照 or a typed path).
    bool Switched() const { return m_Switched; }

protected:
    // The path the current estimate uses now.
    virtual std::filesystem::path currentPath(const CKivDoc& doc) const = 0;
    // The extension of the files offered, without the dot; empty when no file can be chosen.
    virtual std::string extension() const = 0;
    // What a switch did: whether the estimate took the file, and the messages to show, in order.
    struct SwitchResult {
        bool taken = false;
        std::vector<std::string> messages;
    };
    // Reads the chosen file (after acceptChosenFile's steps) and, when it could be read, makes it
    // the estimate's. Whether a file was taken is read from the result and whether the user was
    // asked from `ask`, here in the base, so that no chooser can leave either unrecorded.
    virtual SwitchResult switchTo(CKivDoc& doc, const std::filesystem::path& chosen,
                                  const ConfirmCreate& confirmCreate) = 0;
    // Whether 参照 first puts the estimate's path back into the path box, discarding typed text.
    virtual bool showsPathOnBrowse() const { return true; }

    // A question a switch puts to the user over the chooser (`type` its buttons, `yes` the one
    // that agrees): whether they agreed. Their answer stands, so a file not taken after it needs
    // no further word.
    bool ask(const std::string& question, unsigned type, int yes);

private:
    void OnBrowse();
    void showPath(const std::filesystem::path& path);
    // switchTo with the user's answers and its messages shown; whether the estimate took it.
    bool takeChosen(CKivDoc& doc, const std::filesystem::path& chosen);

    int m_PathBox;
    std::string m_Shown;       // the path the box was last given (CP932)
    bool m_Switched = false;   // the estimate took a file while the dialog was open
    bool m_Asked = false;      // the switch under way asked the user a question
};
