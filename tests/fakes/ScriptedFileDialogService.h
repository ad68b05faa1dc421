#pragma once
// A file dialog service for tests: it records every request and answers from a script, where
// an empty answer stands for Cancel. With nothing scripted every dialog is cancelled. Like a
// real dialog it adds the request's default extension to a name chosen without one.

#include "core/FileDialogService.h"

#include <deque>

class ScriptedFileDialogService : public FileDialogService {
public:
    void QueueOpenAnswer(std::vector<std::string> fileNames) {
        m_openAnswers.push_back(std::move(fileNames));
    }
    void QueueSaveAnswer(std::string fileName) { m_saveAnswers.push_back(std::move(fileName)); }

    std::vector<std::string> GetOpenFileNames(const FileDialogRequest& request) override;
    std::string GetSaveFileName(const FileDialogRequest& request) override;

    const std::vector<FileDialogRequest>& Requests() const { return m_requests; }

private:
    std::deque<std::vector<std::string>> m_openAnswers;
    std::deque<std::string> m_saveAnswers;
    std::vector<FileDialogRequest> m_requests;
};
