/*
 * Plays the user's part in file dialogs: a call logs its request, takes the oldest answer queued
 * for its kind and completes the names in it.
 */
#include "fakes/ScriptedFileDialogService.h"

namespace {

std::string WithDefaultExtension(std::string fileName, const std::string& extension) {
    // An empty name means Cancel and must not turn into a bare extension.
    if (fileName.empty() || extension.empty())
        return fileName;
    const size_t nameStart = fileName.find_last_of("\\/") + 1; // npos + 1 == 0
    // Searching from nameStart ignores dots in folders: "a.b/c" with "txt" becomes "a.b/c.txt",
    // while "c." already has its dot and stays.
    if (fileName.find('.', nameStart) == std::string::npos)
        fileName += '.' + extension;
    return fileName;
}

} // namespace

std::vector<std::string> ScriptedFileDialogService::GetOpenFileNames(const FileDialogRequest& request) {
    m_requests.push_back(request);
    if (m_openAnswers.empty())
        return {};
    std::vector<std::string> fileNames = std::move(m_openAnswers.front());
    m_openAnswers.pop_front();
    for (std::string& fileName : fileNames)
        fileName = WithDefaultExtension(std::move(fileName), request.defaultExtension);
    return fileNames;
}

std::string ScriptedFileDialogService::GetSaveFileName(const FileDialogRequest& request) {
    m_requests.push_back(request);
    if (m_saveAnswers.empty())
        return {};
    std::string fileName = std::move(m_saveAnswers.front());
    m_saveAnswers.pop_front();
    return WithDefaultExtension(std::move(fileName), request.defaultExtension);
}
