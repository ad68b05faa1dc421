/*
 * Hands manuals, web addresses and folders to the desktop, and help topics to the command help.
 * Manuals and addresses are checked first, and a failure shows a message only when the caller
 * asked for one. Both folder functions meet in the native-path one, which drops the result, so a
 * folder that can't be opened goes unreported.
 */
#include "core/NxShellLaunch.h"

#include "core/MessageService.h"
#include "core/NxHelpPages.h"
#include "platform/system/NxProgramFolders.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNativePath.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

#include <string>

namespace {

constexpr const char* kCaption = "Velkor";

// The desktop services need the GUI application; without one nothing can be opened.
bool OpenWithDesktop(const QUrl& url) {
    // The instance test comes first, so the desktop services are not called without an application
    // object.
    return QGuiApplication::instance() && QDesktopServices::openUrl(url);
}

} // namespace

bool OpenManual(std::string_view fileName, bool showErrors) {
    const QString nativePath =
        GetModuleFolderPath() + QStringLiteral("/Manuals/") + NxCodePage::ToQString(fileName);
    // The path as the message shows it.
    const std::string path = NxCodePage::FromQStringLossy(nativePath);
    // Kept because it also picks the message below: a missing file is named to the user, while a
    // present one that failed to open is put down to the viewer.
    const bool exists = QFileInfo(nativePath).isFile();
    if (exists && OpenWithDesktop(QUrl::fromLocalFile(nativePath)))
        return true;
    if (showErrors) {
        if (exists)
            NxMessageBox(
                "Unable to determine the default PDF file viewer.\n\nA PDF file viewer, such as Adobe "
                "Acrobat Reader, may not be installed on this computer.",
                MB_ICONERROR, kCaption);
        else
            NxMessageBox(NxFormat("Unable to open the file.\n\nFilename: %s", path.c_str()), MB_ICONERROR,
                         kCaption);
    }
    return false;
}

bool OpenInDefaultBrowser(std::string_view webAddress, bool showErrors) {
    const QString address = NxCodePage::ToQString(webAddress);
    const QUrl url(address, QUrl::StrictMode);
    // An address without a scheme, such as a bare host name, parses as a relative URL and is
    // refused here before the desktop sees it.
    if (url.isValid() && !url.isRelative() && OpenWithDesktop(url))
        return true;
    if (showErrors)
        NxMessageBox(NxFormat("Unable to launch the default HTML file viewer by executing this command:\n%s",
                              std::string(webAddress).c_str()),
                     MB_OK, kCaption);
    return false;
}

int ShowCommandHelp(uint32_t topicId, int topicRequired) {
    if (topicRequired && topicId == 0) {
        NxMessageBox("No help can be found on this topic.", MB_OK | MB_DEFBUTTON1);
        return 0;
    }
    // Without topicRequired the caller's topicId is ignored and 0 is passed.
    NxOpenCommandHelp(GetModuleFolderPath(), topicRequired ? topicId : 0);
    return 1;
}

void OpenFolderInExplorer(std::string_view folderPath) {
    OpenNativeFolderInExplorer(NxNativePath::FromModelPath(folderPath));
}

void OpenNativeFolderInExplorer(const QString& nativeFolder) {
    OpenWithDesktop(QUrl::fromLocalFile(nativeFolder));
}
