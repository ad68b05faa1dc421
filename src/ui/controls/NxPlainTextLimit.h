#pragma once
// A plain-text field that holds at most a number of characters: what the user types or pastes
// beyond it is cut off as it comes, the caret left at the end.

class QPlainTextEdit;

void NxLimitPlainText(QPlainTextEdit* edit, int limit);
