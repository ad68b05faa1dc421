#include "ui/controls/NxCodePageGuard.h"

#include "platform/text/NxCodePage.h"
#include "ui/controls/NxBalloon.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace {

// Marks a script editor guarded, so that a second guard adds no second handler.
constexpr const char* kGuardedProperty = "codePageGuarded";

bool IsReadOnly(const QWidget* field) {
    if (auto* edit = qobject_cast<const QLineEdit*>(field))
        return edit->isReadOnly();
    if (auto* combo = qobject_cast<const QComboBox*>(field))
        return !combo->lineEdit() || combo->lineEdit()->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(field))
        return text->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(field))
        return plain->isReadOnly();
    if (auto* script = qobject_cast<const QsciScintilla*>(field))
        return script->isReadOnly();
    return true;
}

// The text a document holds as the user reads it: its paragraph and line separators are line
// breaks (the raw text's U+2029 and U+2028, which the code page has no place for).
QString ReadableText(QString raw) {
    raw.replace(QChar::ParagraphSeparator, u'\n');
    raw.replace(QChar::LineSeparator, u'\n');
    return raw;
}

// Puts back a change of an editable text document that brought in a character the code page
// cannot hold: the Paste of the field's context menu, or code that pastes. Keys, composed text,
// paste keys and drops never get this far (NxCodePageFilter refuses them first).
class DocumentGuard : public QObject {
public:
    DocumentGuard(QWidget* field, QTextDocument* document)
        : QObject(field), m_pField(field), m_pDocument(document), m_strAccepted(document->toRawText()),
          m_bModified(document->isModified()) {
        connect(document, &QTextDocument::contentsChanged, this, &DocumentGuard::OnContentsChanged);
        connect(document, &QTextDocument::modificationChanged, this, &DocumentGuard::OnModificationChanged);
    }
    QTextDocument* Document() const { return m_pDocument; }
    // Takes the text as it now stands when changes made while the field was read-only left it
    // unread: called before any input the user makes (focus, key, context menu).
    void Refresh() {
        if (m_bStale)
            Accept(m_pDocument->toRawText());
    }

private:
    // A change of the mark alone (code marked the text saved) is the mark the text keeps; one
    // that comes with a change of the text is taken with the text, or not at all.
    void OnModificationChanged(bool modified) {
        if (!m_bReverting && m_pDocument->toRawText() == m_strAccepted)
            m_bModified = modified;
    }

    void OnContentsChanged() {
        if (m_bReverting)
            return;
        // A read-only field (a report written piece by piece) is not read at each change: that
        // would copy the whole text once per piece.
        if (IsReadOnly(m_pField)) {
            m_bStale = true;
            return;
        }
        const QString text = m_pDocument->toRawText();
        if (m_bStale) {
            // Nothing to compare with: code changed it since it was read-only.
            Accept(text);
            return;
        }
        // The stretch that changed: what lies between the part both texts begin with and the part
        // both end with.
        const qsizetype shorter = std::min(text.size(), m_strAccepted.size());
        qsizetype head = 0;
        while (head < shorter && text[head] == m_strAccepted[head])
            ++head;
        qsizetype tail = 0;
        while (tail < shorter - head &&
               text[text.size() - 1 - tail] == m_strAccepted[m_strAccepted.size() - 1 - tail])
            ++tail;
        const QString inserted = ReadableText(text.mid(head, text.size() - head - tail));
        const qsizetype at = FindOutsideCodePage(inserted);
        if (at < 0) {
            Accept(text);
            return;
        }
        PutBack(head, text.size() - tail, m_strAccepted.mid(head, m_strAccepted.size() - head - tail));
        ShowBalloonUnicodeText(m_pField, OutsideCodePageMessage(inserted, at));
    }

    void Accept(const QString& text) {
        m_strAccepted = text;
        m_bStale = false;
        m_bModified = m_pDocument->isModified();
    }

    // Replaces the stretch with what it held. The edit joins the refused one, so that Undo
    // takes both back together and never brings the refused text again.
    void PutBack(qsizetype from, qsizetype to, const QString& held) {
        m_bReverting = true;
        QTextCursor cursor(m_pDocument);
        cursor.joinPreviousEditBlock();
        cursor.setPosition(static_cast<int>(from));
        cursor.setPosition(static_cast<int>(to), QTextCursor::KeepAnchor);
        cursor.insertText(held);
        cursor.endEditBlock();
        m_pDocument->setModified(m_bModified);
        m_strAccepted = m_pDocument->toRawText();
        m_bReverting = false;
    }

    QWidget* m_pField;
    QTextDocument* m_pDocument;
    QString m_strAccepted;
    bool m_bModified;
    bool m_bReverting = false;
    bool m_bStale = false;
};

void GuardLineEdit(QLineEdit* edit) {
    const QValidator* inner = edit->validator();
    if (dynamic_cast<const NxCodePageValidator*>(inner))
        return;
    edit->setValidator(new NxCodePageValidator(edit, inner));
}

void GuardDocument(QWidget* field, QTextDocument* document) {
    for (QObject* child : field->children())
        if (auto* guard = dynamic_cast<DocumentGuard*>(child); guard && guard->Document() == document) {
            guard->Refresh();
            return;
        }
    new DocumentGuard(field, document);
}

// Whether a context menu of the editor is open (or its chosen command still runs).
bool HasContextMenu(const QsciScintilla* editor) {
    return editor->findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

// The script editor checks every insertion before it is made and can change it into nothing.
// Only the Paste of its context menu is checked here: every other input reaches it as an event
// the filter checks first, and text code sets is read at save and Test Compile, which refuse
// such a character with a message. QScintilla hands the check no text; while the menu is open
// the one insertion is its Paste, of the clipboard's text.
void GuardScriptEditor(QsciScintilla* editor) {
    if (editor->property(kGuardedProperty).toBool())
        return;
    editor->setProperty(kGuardedProperty, true);
    const auto mask = editor->SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK);
    editor->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
                          static_cast<unsigned long>(mask | QsciScintillaBase::SC_MOD_INSERTCHECK));
    QObject::connect(editor, &QsciScintillaBase::SCN_MODIFIED, editor,
                     [editor](int, int type, const char*, int, int, int, int, int, int, int) {
                         if (!(type & QsciScintillaBase::SC_MOD_INSERTCHECK) || !HasContextMenu(editor))
                             return;
                         const QString pasted = QGuiApplication::clipboard()->text();
                         const qsizetype at = FindOutsideCodePage(pasted);
                         if (at < 0)
                             return;
                         editor->SendScintilla(QsciScintillaBase::SCI_CHANGEINSERTION, 0UL, "");
                         ShowBalloonUnicodeText(editor, OutsideCodePageMessage(pasted, at));
                     });
}

} // namespace

qsizetype FindOutsideCodePage(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!NxCodePage::FromUnicode(text[i].unicode()))
            return i;
    return -1;
}

QString OutsideCodePageMessage(const QString& text, qsizetype index) {
    // A character beyond the first plane is a surrogate pair: name the whole character.
    char32_t code = text[index].unicode();
    qsizetype length = 1;
    if (text[index].isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
        code = QChar::surrogateToUcs4(text[index], text[index + 1]);
        length = 2;
    }
    const QString number = QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, u'0');
    // Our own text.
    return QStringLiteral("The character \u201C%1\u201D (U+%2) cannot be used here: text is kept in the "
                          "Western European (Windows-1252) character set.")
        .arg(text.mid(index, length), number);
}

NxCodePageValidator::NxCodePageValidator(QLineEdit* edit, const QValidator* inner)
    : QValidator(edit), m_pEdit(edit), m_pInner(inner) {}

QValidator::State NxCodePageValidator::validate(QString& input, int& pos) const {
    if (const qsizetype at = FindOutsideCodePage(input); at >= 0) {
        ShowBalloonUnicodeText(m_pEdit, OutsideCodePageMessage(input, at));
        return Invalid;
    }
    return m_pInner ? m_pInner->validate(input, pos) : Acceptable;
}

void NxCodePageValidator::fixup(QString& input) const {
    if (m_pInner)
        m_pInner->fixup(input);
}

QWidget* TextFieldOf(QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        // A spin box reads its own numbers through its own validator.
        return qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) ? nullptr : edit;
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->isEditable() ? combo : nullptr;
    if (qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
        qobject_cast<QsciScintilla*>(widget))
        return widget;
    // The mouse and drops reach a text edit through its viewport.
    auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
    if (area && area->viewport() == widget && TextFieldOf(area) == area)
        return area;
    return nullptr;
}

bool TakesTypedText(const QWidget* field) {
    return field && field->isEnabled() && !IsReadOnly(field);
}

void GuardTextField(QWidget* field) {
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        GuardLineEdit(edit);
    else if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit())
        GuardLineEdit(combo->lineEdit());
    else if (auto* text = qobject_cast<QTextEdit*>(field))
        GuardDocument(text, text->document());
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        GuardDocument(plain, plain->document());
    else if (auto* script = qobject_cast<QsciScintilla*>(field))
        GuardScriptEditor(script);
}
