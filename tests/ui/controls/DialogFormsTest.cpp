// Every dialog form keeps the one dialog style: each control id once per form, every control
// named for what it is, not with the name the form designer gave it, and every label whose
// text has a mnemonic names the control the mnemonic moves to.

#include "NxTestPaths.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The names the form designer gives new widgets: the class name without its Q, first letter
// small, with an optional "_<n>".
bool IsDesignerDefaultName(const QString& className, const QString& name) {
    QString base = className.startsWith('Q') ? className.mid(1) : className;
    if (base.isEmpty())
        return false;
    base[0] = base[0].toLower();
    static const QRegularExpression numbered(QStringLiteral("^(.*)_\\d+$"));
    const QRegularExpressionMatch match = numbered.match(name);
    const QString stem = match.hasMatch() ? match.captured(1) : name;
    return stem == base || stem == QLatin1String("tab") || stem == QLatin1String("widget");
}

// True when the text holds "&" markup: a mnemonic ("&I") or a doubled "&&". A label reads it
// only when it has a buddy; without one Qt draws the text as written. A lone "&" before a space
// ("Read & Hold Value:") is an ampersand either way.
bool HasAmpersandMarkup(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '&' && text[i + 1] != ' ')
            return true;
    return false;
}

// A widget of the form being read, with what its own properties say.
struct FormWidget {
    QString className;
    QString name;
    QString text;
    bool hasBuddy = false;
};

// The faults of one form, one line each.
std::vector<std::string> FormFaults(const QString& path) {
    std::vector<std::string> faults;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {"cannot be read"};
    QXmlStreamReader xml(&file);
    std::set<int> ids;
    // The open widgets and layouts, innermost last; a property belongs to the innermost element
    // when that is a widget (a layout's properties are its own).
    std::vector<FormWidget> open;
    std::vector<bool> openIsWidget;
    QString property;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("widget")) {
            const QString className = xml.attributes().value("class").toString();
            const QString name = xml.attributes().value("name").toString();
            if (IsDesignerDefaultName(className, name))
                faults.push_back("default name " + name.toStdString());
            open.push_back({className, name, {}, false});
            openIsWidget.push_back(true);
        } else if (xml.isStartElement() && xml.name() == QLatin1String("layout")) {
            open.push_back({});
            openIsWidget.push_back(false);
        } else if (xml.isEndElement() &&
                   (xml.name() == QLatin1String("widget") || xml.name() == QLatin1String("layout"))) {
            const FormWidget closed = open.back();
            const bool wasWidget = openIsWidget.back();
            open.pop_back();
            openIsWidget.pop_back();
            if (wasWidget && closed.className == QLatin1String("QLabel") && HasAmpersandMarkup(closed.text) &&
                !closed.hasBuddy)
                faults.push_back("label " + closed.name.toStdString() + " shows its \"&\" markup: no buddy");
        } else if (xml.isStartElement() && xml.name() == QLatin1String("property")) {
            property = xml.attributes().value("name").toString();
            if (property == QLatin1String("buddy") && !openIsWidget.empty() && openIsWidget.back())
                open.back().hasBuddy = true;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("string") &&
                   property == QLatin1String("text")) {
            const QString text = xml.readElementText();
            if (!openIsWidget.empty() && openIsWidget.back())
                open.back().text = text;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("number") &&
                   property == QLatin1String("controlId")) {
            const int id = xml.readElementText().toInt();
            if (!ids.insert(id).second)
                faults.push_back("control id " + std::to_string(id) + " repeated");
        } else if (xml.isEndElement() && xml.name() == QLatin1String("property")) {
            property.clear();
        }
    }
    if (xml.hasError())
        faults.push_back("not well formed: " + xml.errorString().toStdString());
    return faults;
}

TEST(DialogFormsTest, EveryFormUnderTheSourcesKeepsItsIdsAndNamesApart) {
    const QString sources = QString::fromStdString(NxDefDir() + "/../src");
    QDirIterator forms(sources, {QStringLiteral("*.ui")}, QDir::Files, QDirIterator::Subdirectories);
    while (forms.hasNext()) {
        const QString path = forms.next();
        for (const std::string& fault : FormFaults(path))
            ADD_FAILURE() << path.toStdString() << ": " << fault;
    }
}

TEST(DialogFormsTest, ARepeatedIdAndADesignerNameAreFound) {
    EXPECT_EQ(FormFaults(QString::fromStdString(NxTestDataDir() + "/ui/RepeatedIdForm.ui")),
              (std::vector<std::string>{"default name lineEdit_2", "control id 1001 repeated"}));
}

TEST(DialogFormsTest, ALabelShowingItsMnemonicMarkupIsFound) {
    EXPECT_EQ(FormFaults(QString::fromStdString(NxTestDataDir() + "/ui/LabelMnemonicForm.ui")),
              (std::vector<std::string>{"label inputLabel shows its \"&\" markup: no buddy",
                                        "label plainLabel shows its \"&\" markup: no buddy"}));
}

} // namespace
