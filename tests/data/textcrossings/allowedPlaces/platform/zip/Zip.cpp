#include <QString>
// toStdString would be wrong here: the name is UTF-8 by the zip format.
QByteArray Entry(const QString& name) { return name.toUtf8(); }
