#pragma once
// Opening the manuals, the command reference, web pages and folders with the desktop's own
// viewers. Files and addresses are handed to the desktop as one argument, never through a
// command line.

#include <cstdint>
#include <string_view>

class QString;

// Opens "<program folder>/Manuals/<fileName>" with the desktop's viewer; true when it was
// handed over. On failure, with showErrors, tells the user why (caption "Velkor").
bool OpenManual(std::string_view fileName, bool showErrors);

// Opens the web address in the desktop's browser; true when it was handed over. On failure,
// with showErrors, tells the user (caption "Velkor").
bool OpenInDefaultBrowser(std::string_view webAddress, bool showErrors);

// Opens the command reference (NxOpenCommandHelp): with topicRequired at the command's topic,
// without it at its start; answers 1. With topicRequired and topic 0 it says that there is no
// help on the topic and answers 0.
int ShowCommandHelp(uint32_t topicId, int topicRequired);

// Shows the folder (model text, as a strategy's paths hold it) in the desktop's file browser.
void OpenFolderInExplorer(std::string_view folderPath);
// The same for a folder of the system (the program's own), by its native path.
void OpenNativeFolderInExplorer(const QString& nativeFolder);
