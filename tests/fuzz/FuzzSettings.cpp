// The settings file: any bytes read as the user's settings. Loading never fails; a file that
// read cleanly is written back by the next change and reads back to the same keys and values.

#include "FuzzSupport.h"

#include "platform/settings/Settings.h"

#include <QFile>

#include <map>
#include <string>

namespace {

using Dump = std::map<std::string, std::string>;

// Every key path and value, type and bytes, as one sorted map (paths folded to lower case).
void DumpKey(const Settings& settings, const std::string& path, Dump& dump) {
    dump[NxToLowerAscii(path) + "\\"] = "key";
    for (const std::string& name : settings.EnumerateValues(path)) {
        Settings::Value value;
        fuzz::Require(settings.ReadValue(path, name, &value), "a listed value reads");
        dump[NxToLowerAscii(path) + "=" + NxToLowerAscii(name)] =
            std::to_string(static_cast<int>(value.type)) + ":" + value.data;
    }
    for (const std::string& subkey : settings.EnumerateSubkeys(path))
        DumpKey(settings, path.empty() ? subkey : path + "\\" + subkey, dump);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::WriteScratchFile("settings.ini", fuzz::Bytes(data, size));
    QFile::remove(path + QStringLiteral(".bad"));
    Dump before;
    {
        Settings settings(path);
        DumpKey(settings, "", before);
        if (!settings.LoadErrors().empty() || before.count("fuzz written\\"))
            return 0;
        // A change writes the whole file back.
        fuzz::Require(settings.WriteDword("Fuzz Written", "Marker", 1), "a change is written");
    }
    Settings reread(path);
    fuzz::Require(reread.LoadErrors().empty(), "a written file reads cleanly");
    Dump after;
    DumpKey(reread, "", after);
    after.erase("fuzz written\\");
    after.erase("fuzz written=marker");
    fuzz::Require(before == after, "what was read is written back unchanged");
    return 0;
}
