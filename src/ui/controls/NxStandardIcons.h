#pragma once
// The four standard message icons by the system's ids, drawn with the widget style's own
// message-box icons. IDI_APPLICATION and every other id have none here.

#include <QPixmap>

constexpr int IDI_APPLICATION = 32512;
constexpr int IDI_HAND = 32513;
constexpr int IDI_QUESTION = 32514;
constexpr int IDI_EXCLAMATION = 32515;
constexpr int IDI_ASTERISK = 32516;
constexpr int IDI_ERROR = IDI_HAND;
constexpr int IDI_WARNING = IDI_EXCLAMATION;
constexpr int IDI_INFORMATION = IDI_ASTERISK;

// The small (16 x 16) picture of a standard icon; null for any other id.
QPixmap NxStandardIconPixmap(int systemIconId);
