#pragma once
// File-open and file-save dialogs of the model. The user interface registers dialogs
// (QtFileDialogService); tests script the answers. Paths are texts as the model keeps them.

#include <cstdint>
#include <string>
#include <vector>

struct FileDialogRequest {
    enum Option : uint32_t {
        overwritePrompt = 0x1, // saving over an existing file asks first
        pathMustExist = 0x2,
        fileMustExist = 0x4,
        allowMultiSelect = 0x8, // open: several files may be chosen
        hideReadOnly = 0x10,
    };

    std::string title;            // empty: the dialog's standard title
    std::string filter;           // "Description|*.ext;*.ext2|...||", as the program's texts give it
    std::string defaultExtension; // without the dot; added to a name chosen without extension
    std::string initialFolder;    // empty: the dialog's choice
    std::string fileName;         // proposed name
    uint32_t options = 0;
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The files chosen (several only with allowMultiSelect); empty when the user cancelled.
    virtual std::vector<std::string> GetOpenFileNames(const FileDialogRequest& request) = 0;
    // The file chosen; empty when the user cancelled.
    virtual std::string GetSaveFileName(const FileDialogRequest& request) = 0;
};

// The file dialogs without a screen: batch runs, and the application object until the user
// interface installs its own. Every dialog counts as cancelled.
class NoFileDialogService : public FileDialogService {
public:
    std::vector<std::string> GetOpenFileNames(const FileDialogRequest&) override { return {}; }
    std::string GetSaveFileName(const FileDialogRequest&) override { return {}; }
};
