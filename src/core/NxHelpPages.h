#pragma once
// Help: the program's HTML pages in the folder "help" beside the program, opened in the
// desktop's browser at a topic's section (the anchor "topic-N").
//
// - "index.html" describes the user interface, a section per help topic. A window names its
//   topic in a constant kHelpTopic (its controls' topics in GetControlHelpId); the help tests
//   find every such number in the sources and check that the page has its section.
// - "commands.html", written by the build from the action and condition definition files, is
//   the command reference: a section per command, at the command's help topic.

#include <QString>

#include <cstdint>

// The topic of a help request that names none (the contents).
inline constexpr uint32_t kHelpTopicContents = 1000;

// The address of a topic of the user-interface pages.
QString NxHelpPageUrl(const QString& programFolder, uint32_t topic);
// The address of a command's section of the command reference; topic 0: its start.
QString NxCommandHelpUrl(const QString& programFolder, uint32_t topic);

// True when the page file exists and, for a topic other than 0, holds the topic's section.
bool NxHelpPageHasTopic(const QString& pageFile, uint32_t topic);

// Open the page at the topic. A page that is missing, a topic it has no section for and a
// desktop that cannot show it are each told in a message box, and the answer is false.
bool NxOpenHelpPage(const QString& programFolder, uint32_t topic);
bool NxOpenCommandHelp(const QString& programFolder, uint32_t topic);
