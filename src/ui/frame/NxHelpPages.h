#pragma once
// Help: the program's HTML help pages, opened in the desktop browser. A topic is an anchor of
// the pages' index ("help/index.html#topic-1000" in the program folder).

#include <QString>

#include <cstdint>

// The topic of a help request that names none (the contents).
inline constexpr uint32_t kHelpTopicContents = 1000;

// The address of a topic's page.
QString NxHelpPageUrl(const QString& programFolder, uint32_t topic);
// Opens it; false when the desktop could not open it.
bool NxOpenHelpPage(const QString& programFolder, uint32_t topic);
