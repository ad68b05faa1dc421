/*
 * Builds a QFileDialog from a request, runs it and converts the chosen files back to model paths.
 * Both public calls go through Run, which picks the thread, and RunHere, which does the work. A
 * cancelled dialog and a refused path both come back as an empty result, so callers see no
 * difference between them.
 */
#include "ui/controls/QtFileDialogService.h"

#include "core/MessageService.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxNativePath.h"
#include "ui/controls/NxDialogOwner.h"

#include <QApplication>
#include <QFileDialog>
#include <QThread>

#include <optional>

namespace {

// Model paths use backslashes while Qt works with forward slashes.
QString FromModel(const std::string& text) {
    QString converted = NxCodePage::ToQString(text);
    converted.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return converted;
}

// The patterns of a filter pair: "*.a;*.b" as "*.a *.b", the every-file pattern as "*".
QString Patterns(const QString& patterns) {
    QStringList list;
    for (const QString& pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        list << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
    }
    return list.join(QLatin1Char(' '));
}

// The description without a bracketed pattern list at its end.
QString DescriptionWithoutPatterns(QString description) {
    description = description.trimmed();
    if (description.endsWith(QLatin1Char(')'))) {
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        if (open >= 0)
            description = description.left(open).trimmed();
    }
    return description;
}

} // namespace

QStringList QtFileDialogService::NameFilters(const std::string& filter) {
    // "Text|*.txt;*.log|All (*.*)|*.*||" gives "Text (*.txt *.log)" and "All (*)". The empty field
    // left by the closing bars ends the loop, and a description without a pattern field after it
    // is dropped.
    const QStringList fields = NxCodePage::ToQString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype at = 0; at + 1 < fields.size() && !fields[at].isEmpty(); at += 2)
        filters << DescriptionWithoutPatterns(fields[at]) + QStringLiteral(" (") + Patterns(fields[at + 1]) +
                       QLatin1Char(')');
    return filters;
}

void QtFileDialogService::Prepare(QFileDialog& dialog, const FileDialogRequest& request, bool save) {
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving has to accept a name that does not exist yet. When opening, multiple selection takes
    // precedence over the must-exist option, and its mode accepts existing files only.
    if (save)
        dialog.setFileMode(QFileDialog::AnyFile);
    else if (request.options & FileDialogRequest::allowMultiSelect)
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else
        dialog.setFileMode((request.options & FileDialogRequest::fileMustExist) ? QFileDialog::ExistingFile
                                                                                : QFileDialog::AnyFile);
    if (!request.title.empty())
        dialog.setWindowTitle(NxCodePage::ToQString(request.title));
    if (const QStringList filters = NameFilters(request.filter); !filters.isEmpty())
        dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(NxCodePage::ToQString(request.defaultExtension));
    // Qt's option is the negative of the request's: the question about overwriting is switched off
    // unless the request asks for it.
    if (save)
        dialog.setOption(QFileDialog::DontConfirmOverwrite,
                         (request.options & FileDialogRequest::overwritePrompt) == 0);
    // The folder is set before the name, so a proposed name that carries a full path can still
    // lead the dialog to its own folder.
    if (!request.initialFolder.empty())
        dialog.setDirectory(FromModel(request.initialFolder));
    if (!request.fileName.empty())
        dialog.selectFile(FromModel(request.fileName));
}

std::vector<std::string> QtFileDialogService::GetOpenFileNames(const FileDialogRequest& request) {
    return Run(request, /*save=*/false);
}

std::string QtFileDialogService::GetSaveFileName(const FileDialogRequest& request) {
    const std::vector<std::string> chosen = Run(request, /*save=*/true);
    // An empty string tells the caller that nothing was chosen.
    return chosen.empty() ? std::string() : chosen.front();
}

std::vector<std::string> QtFileDialogService::Run(const FileDialogRequest& request, bool save) {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object no dialog can run, and the call ends as if cancelled.
    if (!app)
        return {};
    // On the application's own thread the dialog must run directly, because a blocking queued call
    // to the same thread would wait for itself forever.
    if (QThread::currentThread() == app->thread())
        return RunHere(request, save);
    std::vector<std::string> chosen;
    // The caller's thread sleeps until the dialog is done, which is why the request and the result
    // can be captured by reference.
    QMetaObject::invokeMethod(
        app, [this, &request, save, &chosen] { chosen = RunHere(request, save); },
        Qt::BlockingQueuedConnection);
    return chosen;
}

std::vector<std::string> QtFileDialogService::RunHere(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(NxDialogOwner());
    Prepare(dialog, request, save);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    std::vector<std::string> paths;
    for (const QString& file : dialog.selectedFiles()) {
        // A strategy's files store their paths in the code page: a path it cannot hold is refused.
        std::optional<std::string> path = NxNativePath::ToModelPath(file);
        if (!path) {
            NxMessageBox(NxNativePath::RefusalMessage(file), MB_OK | MB_ICONSTOP);
            // One refused file discards the whole selection, including the paths already
            // converted.
            return {};
        }
        paths.push_back(std::move(*path));
    }
    return paths;
}
