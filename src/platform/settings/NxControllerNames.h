#pragma once
// The file "ControllerNames.ini" of the controller-names folder: the control engines known by
// name, each with its address text, and the values the communication library keeps per engine
// name (mode, flag, option word). Names match without regard to case.
//
//   [Engines\Plant]
//   Address=sz:10.0.0.5:22001
//   Mode=dword:00000002
//
// Engine names are 1 to 31 bytes without control characters or '\'; addresses 1 to 15 bytes.

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class NxControllerNames {
public:
    static constexpr const char* FileName = "ControllerNames.ini";
    static constexpr size_t nMaxNameLength = 31;
    static constexpr size_t nMaxAddressLength = 15;

    // The file in the folder (a folder path without the file name).
    explicit NxControllerNames(const QString& folder);

    const QString& FilePath() const { return m_filePath; }

    static bool IsValidName(std::string_view name);
    static bool IsValidAddress(std::string_view address);

    // The engine's address; false when the engine is not defined.
    bool ReadAddress(std::string_view name, std::string* address) const;
    // Defines the engine (or changes its address); false when the name or address is not
    // valid or the file cannot be written.
    bool WriteAddress(std::string_view name, std::string_view address);

    // The defined engines' names, in the file's order.
    std::vector<std::string> EngineNames() const;

    // A value kept for the engine name ("Mode", "Flag", "Option"); false when none is stored.
    bool ReadValue(std::string_view name, std::string_view value, uint32_t* out) const;
    bool WriteValue(std::string_view name, std::string_view value, uint32_t word);

private:
    QString m_filePath;
};
