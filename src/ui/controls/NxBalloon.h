#pragma once
// Balloon tips: a short message with a title and an icon that points at a control, so the user
// sees at once which field is wrong and can go on typing. A balloon never takes the keyboard
// focus; it goes away on its own after 30 seconds or at the user's next key or click, and a new
// balloon replaces the one showing.

#include <string>

class QString;
class QWidget;

// Standard icons a caller hands the balloon.
enum class NxBalloonIcon { none, question, warning, information };

void ShowBalloonMessage(QWidget* control, const std::string& text, const std::string& title,
                        NxBalloonIcon icon = NxBalloonIcon::warning);
// Titled with the application's title (string 57344).
void ShowBalloonText(QWidget* control, const std::string& text, NxBalloonIcon icon = NxBalloonIcon::warning);
// A text that may name characters the code page cannot hold; GetBalloonMessage gives it in the
// code page, those characters as '?'.
void ShowBalloonUnicodeText(QWidget* control, const QString& text,
                            NxBalloonIcon icon = NxBalloonIcon::warning);
// The text of a string table id; a missing entry gives an empty text.
void ShowBalloonTextId(QWidget* control, int stringId, NxBalloonIcon icon = NxBalloonIcon::warning);

// The balloon showing now, or null.
QWidget* CurrentBalloon();
// The title and the message of the balloon showing now; empty when none shows.
std::string GetBalloonTitle();
std::string GetBalloonMessage();
// How long a balloon stays up, in milliseconds.
inline constexpr int kBalloonTimeoutMs = 30000;
