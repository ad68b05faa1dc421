/*
 * Decodes message box flags into answers and passes messages on to the application's service. The
 * default answer is picked by position from the list of NxMessageAnswers, so the order of that
 * list matters.
 */
#include "core/MessageService.h"

#include "core/NxAppCore.h"
#include "platform/strings/NxStrings.h"

#include <cstdio>

std::vector<int> NxMessageAnswers(uint32_t flags) {
    switch (flags & MB_BUTTONMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

int NxMessageDefaultAnswer(uint32_t flags) {
    const std::vector<int> answers = NxMessageAnswers(flags);
    // The shift turns the default-button bits into an index: MB_YESNO | MB_DEFBUTTON2 gives 0x100
    // >> 8 = 1, so IDNO; MB_DEFBUTTON3 gives 2, past the end of the two answers, and falls back to
    // IDYES.
    const size_t index = (flags & MB_DEFMASK) >> 8;
    return index < answers.size() ? answers[index] : answers.front();
}

int NxMessageCloseAnswer(uint32_t flags) {
    switch (flags & MB_BUTTONMASK) {
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_YESNO:
        return IDNO;
    default:
        // Every other set has Cancel as its last button, or OK alone.
        return NxMessageAnswers(flags).back();
    }
}

int NxMessageBox(std::string_view text, uint32_t flags, std::string_view caption) {
    NxAppCore* app = NxGetAppCore();
    if (!app) {
        // A string_view need not end in a zero, so the precision bounds what is printed.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        return NxMessageDefaultAnswer(flags);
    }
    NxMessage message{std::string(text), std::string(caption), flags};
    if (message.caption.empty())
        message.caption = app->GetTitle();
    return app->GetMessageService().Show(message);
}

int NxMessageBox(int stringId, uint32_t flags) {
    return NxMessageBox(NxStrings::Get(stringId), flags);
}

int DefaultAnswerMessageService::Show(const NxMessage& message) {
    return NxMessageDefaultAnswer(message.flags);
}
