// A chart file name reaches Qt as UTF-8.
#include <QString>
QString Name(const std::string& path) { return QString::fromStdString(path); }
