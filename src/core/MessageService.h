#pragma once
// Message boxes of the model. The model never opens a window: it hands a text, a caption and
// the flags of a message box to the application's MessageService and gets the answer back. The
// user interface registers a window-backed service, tests a scripted one and batch runs one
// that never blocks.
//
// Flags and answers carry the framework's numbers, so numbers quoted by the program's texts and
// tables keep their meaning: a button set, an icon and a default button are or-ed together.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Button sets (one of them).
constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_OKCANCEL = 0x1;
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x2;
constexpr uint32_t MB_YESNOCANCEL = 0x3;
constexpr uint32_t MB_YESNO = 0x4;
constexpr uint32_t MB_RETRYCANCEL = 0x5;
constexpr uint32_t MB_BUTTONMASK = 0xF;

// Icons (none or one of them).
constexpr uint32_t MB_ICONNONE = 0x00;
constexpr uint32_t MB_ICONSTOP = 0x10;
constexpr uint32_t MB_ICONERROR = MB_ICONSTOP;
constexpr uint32_t MB_ICONQUESTION = 0x20;
constexpr uint32_t MB_ICONEXCLAMATION = 0x30;
constexpr uint32_t MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr uint32_t MB_ICONINFORMATION = 0x40;
constexpr uint32_t MB_ICONMASK = 0xF0;

// The button that Enter presses, counted from the left (the first when the set has fewer).
constexpr uint32_t MB_DEFBUTTON1 = 0x000;
constexpr uint32_t MB_DEFBUTTON2 = 0x100;
constexpr uint32_t MB_DEFBUTTON3 = 0x200;
constexpr uint32_t MB_DEFMASK = 0xF00;

// Modality: the box stays above every window until answered.
constexpr uint32_t MB_SYSTEMMODAL = 0x1000;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct NxMessage {
    std::string text;    // bytes of the model's code page
    std::string caption; // empty: the application title
    uint32_t flags = MB_OK;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows the message and answers the button chosen. May be called from any thread.
    virtual int Show(const NxMessage& message) = 0;
};

// The message service of the application object until the user interface or a batch run
// installs its own: nothing is shown and the default button answers.
class DefaultAnswerMessageService : public MessageService {
public:
    int Show(const NxMessage& message) override;
};

// The answers of the flags' buttons from left to right.
std::vector<int> NxMessageAnswers(uint32_t flags);
// The answer of the default button.
int NxMessageDefaultAnswer(uint32_t flags);
// The answer of Esc or the close box: Cancel when the set has one, OK for OK alone, No for
// Yes/No and Abort for Abort/Retry/Ignore (the answers that go no further).
int NxMessageCloseAnswer(uint32_t flags);

// Shows a message through the application's service; an empty caption becomes the application
// title. Without an application object the text goes to the error output and the default
// button answers.
int NxMessageBox(std::string_view text, uint32_t flags = MB_OK, std::string_view caption = {});
// The same with a text of the string table.
int NxMessageBox(int stringId, uint32_t flags = MB_OK);
