/*
 * Builds the addresses of the two help pages and opens them in the desktop's browser. The public
 * functions differ only in the page they pass to PageUrl or OpenPage. OpenPage checks the file,
 * then the topic, then launches, and the first step that fails shows its own message and ends the
 * attempt.
 */
#include "core/NxHelpPages.h"

#include "core/MessageService.h"
#include "platform/text/NxCodePage.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QUrl>

namespace {

constexpr const char* kUserInterfacePage = "help/index.html";
constexpr const char* kCommandReferencePage = "help/commands.html";
// A page larger than this is no page of ours.
constexpr qint64 kMaxPageSize = 16 * 1024 * 1024;

QString TopicAnchor(uint32_t topic) {
    return QStringLiteral("topic-%1").arg(topic);
}

QString PageFile(const QString& programFolder, const char* page) {
    return QDir(programFolder).filePath(QString::fromLatin1(page));
}

QString PageUrl(const QString& programFolder, const char* page, uint32_t topic) {
    QUrl url = QUrl::fromLocalFile(PageFile(programFolder, page));
    // Topic 0 gets no fragment, so the address leads to the start of the page.
    if (topic != 0)
        url.setFragment(TopicAnchor(topic));
    return url.toString();
}

bool OpenPage(const QString& programFolder, const char* page, uint32_t topic) {
    const QString file = PageFile(programFolder, page);
    // Tested apart from the topic, since NxHelpPageHasTopic answers false for a missing file too
    // and the user would be told that the topic is lacking.
    if (!QFile::exists(file)) {
        NxMessageBox("Unable to open the file.\n\nFilename: " +
                         NxCodePage::FromQStringLossy(QDir::toNativeSeparators(file)),
                     MB_ICONERROR);
        return false;
    }
    if (!NxHelpPageHasTopic(file, topic)) {
        NxMessageBox("No help can be found on this topic.", MB_OK | MB_DEFBUTTON1);
        return false;
    }
    // The desktop services need the GUI application.
    const QString address = PageUrl(programFolder, page, topic);
    // The instance is tested first, so without a GUI application openUrl is not called and the
    // message below appears.
    if (QGuiApplication::instance() && QDesktopServices::openUrl(QUrl(address)))
        return true;
    NxMessageBox("Unable to launch the default HTML file viewer by executing this command:\n" +
                     NxCodePage::FromQStringLossy(address),
                 MB_OK);
    return false;
}

} // namespace

QString NxHelpPageUrl(const QString& programFolder, uint32_t topic) {
    return PageUrl(programFolder, kUserInterfacePage, topic);
}

QString NxCommandHelpUrl(const QString& programFolder, uint32_t topic) {
    return PageUrl(programFolder, kCommandReferencePage, topic);
}

bool NxHelpPageHasTopic(const QString& pageFile, uint32_t topic) {
    QFile page(pageFile);
    // The size is checked before readAll loads the whole page into memory.
    if (!page.open(QIODevice::ReadOnly) || page.size() > kMaxPageSize)
        return false;
    // Comes after the open, so even topic 0 needs a readable page within the size limit.
    if (topic == 0)
        return true;
    // The closing quote is part of the search text, so topic 12 does not match the section
    // "topic-123".
    const QByteArray anchor = QStringLiteral("id=\"%1\"").arg(TopicAnchor(topic)).toLatin1();
    return page.readAll().contains(anchor);
}

bool NxOpenHelpPage(const QString& programFolder, uint32_t topic) {
    return OpenPage(programFolder, kUserInterfacePage, topic);
}

bool NxOpenCommandHelp(const QString& programFolder, uint32_t topic) {
    return OpenPage(programFolder, kCommandReferencePage, topic);
}
