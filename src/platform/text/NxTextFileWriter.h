#pragma once
// The one writer of text-mode files (generated controller code, reports, CSV files, logs).
// It behaves as a text-mode stream of the platform the formats come from: every "\n" written
// becomes CR LF on disk, whatever precedes it, so a "\r\n" in the text becomes "\r\r\n".
// A file is written to a temporary beside the target, synced, and replaces it only when Close
// succeeds, so neither a failed write nor a crash leaves half a file. A build's intermediate
// files (regenerated and joined again by every build) skip the sync and the temporary: they
// are laid out in memory and written under their name by Close. A writer made with a sink
// string puts the disk bytes there instead (in-memory texts and tests). Writes are gathered in
// a buffer and reach the file in large blocks (generated files are written a short line at a
// time).

#include <QString>

#include <memory>
#include <string>
#include <string_view>

class QSaveFile;

class NxTextFileWriter {
public:
    enum OpenMode {
        Replace, // the file is created or its content replaced
        Append,  // the text follows what the file holds (a missing file starts empty)
        // As Replace for a build's intermediate file: Close writes the text under the name in
        // one go, with no sync and no temporary. A writer that failed or was not closed leaves
        // the previous file as it was; a failure inside Close removes the file; a crash inside
        // Close may leave it cut short (the next build writes it again).
        Intermediate,
    };

    NxTextFileWriter();
    // Writes into *sink (not owned) and is open at once; Close ends it.
    explicit NxTextFileWriter(std::string* sink);
    // An open file that was not closed is discarded; the target stays as it was.
    ~NxTextFileWriter();
    NxTextFileWriter(const NxTextFileWriter&) = delete;
    NxTextFileWriter& operator=(const NxTextFileWriter&) = delete;

    // Both '\' and '/' separate folders in path.
    bool Open(const QString& path, OpenMode mode = Replace);
    bool IsOpen() const { return m_open; }

    // false once any write failed; later writes then do nothing and Close fails.
    bool Write(std::string_view text);
    // The text formatted by NxFormat.
    bool WriteFormat(const char* fmt, ...);
    // Bytes as they go to disk, line ends left as they are (a text a sink writer laid out).
    bool WriteDiskBytes(std::string_view bytes);

    // Makes the file visible under its name; false (with the error text) when anything failed.
    bool Close();

    bool HasError() const { return !m_errorText.isEmpty(); }
    const QString& GetErrorText() const { return m_errorText; }

private:
    void Fail(const QString& text);
    // Appends text to the buffer (or the sink), its line ends mapped when mapLineEnds is set.
    bool Put(std::string_view text, bool mapLineEnds);
    // Hands the buffer to the file; false (with the error text) when that fails.
    bool Flush();
    // Close of an Intermediate writer: the buffer becomes the file's content.
    bool WriteIntermediate();

    std::unique_ptr<QSaveFile> m_file;
    std::string* m_sink = nullptr;
    std::string m_buffer;
    // WriteFormat's text, kept to save an allocation per formatted line.
    std::string m_formatted;
    QString m_path;
    bool m_open = false;
    bool m_intermediate = false;
    QString m_errorText;
};
