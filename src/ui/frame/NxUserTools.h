#pragma once
// The user-defined tools of the Tools menu, kept in "RunaTools.dat" in the user's config
// folder: a 32-bit count, then per tool a 32-bit value, the menu text, the command, the
// arguments and the initial folder (each a 32-bit length and its bytes) and a second 32-bit
// value; both values are 1 in a new tool. A tool runs as a program with its arguments, never
// through a shell.

#include <QString>

#include <cstdint>
#include <vector>

struct NxUserTool {
    uint32_t first = 1;
    QString menuText;
    QString command;
    QString arguments;
    QString folder;
    uint32_t second = 1;
    bool operator==(const NxUserTool&) const = default;
};

class NxUserTools {
public:
    static constexpr int kMaxTools = 9;
    static constexpr const char* kFileName = "RunaTools.dat";

    static QString DefaultFilePath();

    std::vector<NxUserTool>& Tools() { return m_tools; }
    const std::vector<NxUserTool>& Tools() const { return m_tools; }
    // A missing or unreadable file leaves the list empty.
    void Load(const QString& path);
    // Writes the list; an empty list deletes the file. False when the file cannot be written.
    bool Save(const QString& path) const;
    // Starts the tool (program and arguments, in its folder); false when it cannot be started.
    static bool Start(const NxUserTool& tool);

private:
    std::vector<NxUserTool> m_tools;
};
