#pragma once
// The control-engine definitions kept outside the strategy: the file "ControllerNames.ini" of
// a controller-names folder (the same file the communication link reads addresses from), one
// key "Engines\<name>" per engine with its address text and the link's per-engine values.
//
// A definition is handed around as a fixed record: the engine name (zero-terminated) from byte
// 0, its address text (zero-terminated) from byte kAddressOffset, and the link's "Mode",
// "Flag" and "Option" words (each with a presence byte) after it. The folder is the default
// one (the "Controller Names Folder" setting, else the user's data folder) until another is
// set; strategies carry their engines' definitions in a folder of their own.

#include "io/discovery/NxControllerDefinitionSeam.h"
#include "platform/settings/NxControllerNames.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

class NxControllerDefinitions : public NxControllerDefinitionSeam {
public:
    static constexpr size_t kRecordSize = 512;
    static constexpr size_t kNameSize = 256;
    static constexpr int kOk = 0;
    static constexpr int kBadArgument = -101;
    static constexpr int kFileError = -103;

    // A native path; empty (or null): the default folder.
    void SetControllerNamesDirectory(const QString& nativeFolder);
    void SetControllerNamesDirectory(std::nullptr_t) { m_folder.clear(); }
    QString GetControllerNamesDirectory() const;
    static QString DefaultDirectory();

    // The number of engines defined in the folder (0 when it has no file).
    int GetNumControllers() const;
    // The names, kNameSize bytes each (zero-padded), for at most count engines; kOk, or
    // kBadArgument when the buffer is too small for them.
    int GetControllerNames(std::vector<char>& buffer, int count) const;
    // kOk with the record filled, kNotDefined when the folder does not define the engine.
    int ReadCDef(const NxLumenString& controllerName, std::vector<uint8_t>& record) override;
    // Defines the engine in the folder from the record (creating the folder and file);
    // kBadArgument for a record that is too short or a name that is not a valid engine name.
    int WriteCDef(const NxLumenString& controllerName, const std::vector<uint8_t>& record);

    // A record of the name and address (the link's values absent).
    static std::vector<uint8_t> MakeRecord(const NxLumenString& name, const NxLumenString& address);

private:
    QString FilePath() const;
    // The engine-names file of the folder in use.
    NxControllerNames Names() const;
    QString m_folder;
};

// The process's one definitions library (the application installs it as the reader).
NxControllerDefinitions& NxControllerDefinitionsLibrary();
