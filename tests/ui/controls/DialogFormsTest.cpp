// Every dialog form keeps the one dialog style: each control id once per form, and every
// control named for what it is, not with the name the form designer gave it.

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

// The faults of one form, one line each.
std::vector<std::string> FormFaults(const QString& path) {
    std::vector<std::string> faults;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {"cannot be read"};
    QXmlStreamReader xml(&file);
    std::set<int> ids;
    bool inControlId = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("widget")) {
            const QString className = xml.attributes().value("class").toString();
            const QString name = xml.attributes().value("name").toString();
            if (IsDesignerDefaultName(className, name))
                faults.push_back("default name " + name.toStdString());
        } else if (xml.isStartElement() && xml.name() == QLatin1String("property")) {
            inControlId = xml.attributes().value("name") == QLatin1String("controlId");
        } else if (xml.isStartElement() && xml.name() == QLatin1String("number") && inControlId) {
            const int id = xml.readElementText().toInt();
            if (!ids.insert(id).second)
                faults.push_back("control id " + std::to_string(id) + " repeated");
            inControlId = false;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("property")) {
            inControlId = false;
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

} // namespace
