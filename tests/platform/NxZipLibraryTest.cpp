// The zip library is loaded at the first zip written: its calls resolve, a library that cannot be
// loaded is named in the reason, and a folder zips through the loaded calls.

#include "platform/zip/NxZipLibrary.h"
#include "platform/zip/NxZipFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(NxZipLibrary, LoadsTheInstalledLibraryOnceAndNamesOneThatCannotLoad) {
    std::string error;
    const NxZipCalls* calls = NxZipLibrary::Calls(&error);
    ASSERT_NE(calls, nullptr) << error;
    EXPECT_EQ(NxZipLibrary::Calls(nullptr), calls) << "loaded once and kept";
    EXPECT_NE(calls->open, nullptr);
    EXPECT_NE(calls->discard, nullptr);

    NxZipCalls missing;
    EXPECT_FALSE(NxZipLibrary::Load("libzip-not-installed.so.0", missing, &error));
    EXPECT_NE(error.find("libzip-not-installed.so.0"), std::string::npos) << error;
    EXPECT_EQ(missing.open, nullptr);

    // A library without the zip calls: the first missing call is named.
    EXPECT_FALSE(NxZipLibrary::Load("libc.so.6", missing, &error));
    EXPECT_NE(error.find("zip_open"), std::string::npos) << error;
}

TEST(NxZipLibrary, AFolderZipsThroughTheLoadedCallsAndAFailureSaysWhy) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("staging"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Subs")));
    QFile file(folder + QStringLiteral("/Tank.idb"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(QByteArray(4096, 'x')), 4096);
    file.close();

    std::string error;
    const QString zip = dir.filePath(QStringLiteral("Tank.zip"));
    ASSERT_EQ(NxZipFolder(folder, zip, &error), 0) << error;
    QFile written(zip);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(4).startsWith("PK\x03\x04")) << "a zip's first local header";

    EXPECT_NE(NxZipFolder(dir.filePath(QStringLiteral("no such folder")), zip, &error), 0);
    EXPECT_EQ(error, "the folder to archive is missing");
    EXPECT_NE(NxZipFolder(folder, dir.filePath(QStringLiteral("no such folder/Tank.zip")), &error), 0);
    EXPECT_EQ(error, "the zip file cannot be written") << "the zip library writes the file at its close";
}
