/*
 * Checks a path string that splits itself into drive or UNC server, directory, file name and
 * extension, and that can have single parts replaced. The tables hold Windows paths with either
 * separator, and the stored text must keep the separators it was given. The last tests cover the
 * conversion to a native path and cloning through the base class.
 */
#include "core/NxFileName.h"

#include <QString>
#include <gtest/gtest.h>

#include <memory>

TEST(NxFileName, PartsOfAPath) {
    struct Case {
        std::string_view path;
        bool unc;
        // The folder is the drive or server followed by the directory: "C:" and "\a\b\" give
        // "C:\a\b\". The name is likewise the base name followed by the extension.
        std::string_view drive, server, directory, folder, name, baseName, extension;
    } cases[] = {
        {"C:\\a\\b\\c.txt", false, "C:", "", "\\a\\b\\", "C:\\a\\b\\", "c.txt", "c", ".txt"},
        {"c.txt", false, "", "", "", "", "c.txt", "c", ".txt"},
        {"C:\\a\\", false, "C:", "", "\\a\\", "C:\\a\\", "", "", ""},
        {"C:", false, "C:", "", "", "C:", "", "", ""},
        {"\\a\\b.txt", false, "", "", "\\a\\", "\\a\\", "b.txt", "b", ".txt"},
        {"\\\\srv\\share\\x", true, "", "\\\\srv", "\\share\\", "\\\\srv\\share\\", "x", "x", ""},
        {"\\\\srv", true, "", "", "", "", "srv", "srv", ""},
        // Either separator splits folders; the stored text keeps the ones it had.
        {"C:/a/b/c.tar.gz", false, "C:", "", "/a/b/", "C:/a/b/", "c.tar.gz", "c.tar", ".gz"},
        {"D:\\mixed/sep\\f.idb", false, "D:", "", "\\mixed/sep\\", "D:\\mixed/sep\\", "f.idb", "f", ".idb"},
        {"//srv/share/d/f.cht", true, "", "//srv", "/share/d/", "//srv/share/d/", "f.cht", "f", ".cht"},
        // A relative path keeps its first folder.
        {"tlm\\tlm-a.json", false, "", "", "tlm\\", "tlm\\", "tlm-a.json", "tlm-a", ".json"},
        {"C:\\dir.v2\\file", false, "C:", "", "\\dir.v2\\", "C:\\dir.v2\\", "file", "file", ""},
        {"C:\\a\\my file. old", false, "C:", "", "\\a\\", "C:\\a\\", "my file. old", "my file. old", ""},
        {".profile", false, "", "", "", "", ".profile", "", ".profile"},
    };
    // The last dot of the file name starts the extension, so "c.tar.gz" splits into "c.tar" and
    // ".gz". A dot in a folder name does not count, nor does one followed by a space, as in "my
    // file. old". A server without a share, "\\srv", is still UNC, but "srv" is then reported as
    // the file name.
    for (const Case& c : cases) {
        const NxFileName path(c.path);
        SCOPED_TRACE(std::string(c.path));
        EXPECT_EQ(path.IsUnc(), c.unc);
        EXPECT_EQ(path.GetDrive(), c.drive);
        EXPECT_EQ(path.GetUncServer(), c.server);
        EXPECT_EQ(path.GetDirectory(), c.directory);
        EXPECT_EQ(path.GetFolder(), c.folder);
        EXPECT_EQ(path.GetFileName(true), c.name);
        EXPECT_EQ(path.GetFileName(false), c.baseName);
        EXPECT_EQ(path.GetExtension(), c.extension);
        // Asking for the parts must leave the whole path unchanged.
        EXPECT_EQ(path, c.path);
    }
}

TEST(NxFileName, RenameExtension) {
    struct Case {
        std::string_view path, extension, result;
    } cases[] = {
        {"C:\\a\\s.idb", ".inf", "C:\\a\\s.inf"}, {"C:\\a\\s.idb", ".$inf", "C:\\a\\s.$inf"},
        {"C:\\a\\s", ".vtg", "C:\\a\\s.vtg"},     {"C:\\a.b\\s", ".x", "C:\\a.b\\s.x"},
        {"s.tar.gz", ".zip", "s.tar.zip"},
    };
    for (const Case& c : cases) {
        NxFileName path(c.path);
        // Only the last extension is replaced, so "s.tar.gz" becomes "s.tar.zip". A name without
        // one gets it added, even when a folder has a dot, as in "C:\a.b\s".
        path.RenameExtension(c.extension);
        EXPECT_EQ(path, c.result) << c.path;
    }
}

TEST(NxFileName, SetFileNameAndDirectoryKeepTheRest) {
    struct Case {
        std::string_view path, name;
        bool hasExtension;
        std::string_view result;
    } names[] = {
        {"C:\\a\\s.idb", "t", false, "C:\\a\\t.idb"},
        {"C:\\a\\s.idb", "t.cht", true, "C:\\a\\t.cht"},
        {"\\\\srv\\sh\\s.idb", "t", false, "\\\\srv\\sh\\t.idb"},
        {"C:\\a\\", "t", false, "C:\\a\\t"},
    };
    for (const Case& c : names) {
        NxFileName path(c.path);
        // With false the old extension stays, so "t" turns "s.idb" into "t.idb"; with true the
        // given name brings its own, and "t.cht" replaces all of "s.idb".
        path.SetFileName(c.name, c.hasExtension);
        EXPECT_EQ(path, c.result) << c.path;
    }

    NxFileName local("C:\\a\\s.idb");
    local.SetDirectory("\\b\\c\\");
    EXPECT_EQ(local, "C:\\b\\c\\s.idb");
    NxFileName share("\\\\srv\\sh\\s.idb");
    // The share name belongs to the directory, so "\sh\" is replaced as a whole and only the
    // server and the file name remain.
    share.SetDirectory("\\other\\");
    EXPECT_EQ(share, "\\\\srv\\other\\s.idb");
}

TEST(NxFileName, NativePathForOpening) {
    // The single byte E4 must become the character U+00E4, and the backslash a forward slash.
    EXPECT_EQ(NxFileName("dir\\sub/f\xE4.txt").ToNativePath(), QString::fromUtf8("dir/sub/f\u00E4.txt"));
}

TEST(NxFileName, CloneKeepsTheType) {
    const NxFileName path("C:\\a.txt");
    // The call goes through the base type, and the unique_ptr takes ownership of the copy. A clone
    // that made a plain base string would fail the cast below.
    std::unique_ptr<NxLumenString> copy(static_cast<const NxLumenString&>(path).Clone());
    ASSERT_NE(dynamic_cast<NxFileName*>(copy.get()), nullptr);
    EXPECT_EQ(*copy, "C:\\a.txt");
}
