#pragma once

// Whole files read and written byte for byte by the file tests.

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The file's bytes, or "<missing>" when it cannot be opened.
inline std::string ReadBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

// Replaces the file's contents with the bytes; a failure when it cannot be written.
inline void WriteBytes(const std::string& path, const char* bytes, size_t size) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path;
    file.write(bytes, static_cast<qint64>(size));
}
inline void WriteBytes(const std::string& path, const std::string& bytes) {
    WriteBytes(path, bytes.data(), bytes.size());
}
inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteBytes(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
