#pragma once
// Pieces of the I/O controller-code tests: passes run into a text, channel items that log what
// they are asked, a stand-in serial channel, and the report document as marked-up text.

#include "IoTestSupport.h"

#include "fakes/NxRecordingReport.h"
#include "io/NxControllerPorts.h"
#include "items/NxChannelItem.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

#include <string>
#include <vector>

namespace io_test {

// One pass of an item's controller code as text (lines end in CR LF), with its result.
inline std::string RunCode(NxLumenItem& item, int pass, int* result = nullptr) {
    std::string text;
    NxTextFileWriter writer(&text);
    const int written = item.WriteControllerCode(writer, pass);
    if (result)
        *result = written;
    writer.Close();
    return text;
}

// The lines of one pass without their CR LF.
inline std::vector<std::string> CodeLines(NxLumenItem& item, int pass, int* result = nullptr) {
    const std::string text = RunCode(item, pass, result);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// A channel item that writes one line naming its channel, pass and extended flag, and fails
// on the channel it is told to.
class LoggingPoint : public NxIoPoint {
public:
    using NxIoPoint::NxIoPoint;
    std::unique_ptr<NxLumenItem> Clone() const override { return std::make_unique<LoggingPoint>(*this); }
    int WritePointCode(NxTextFileWriter& file, int pass, int extended) override {
        if (m_nChannel == failOnChannel)
            return 0;
        file.Write(NxFormat("point %d pass %d extended %d\n", m_nChannel, pass, extended));
        return 1;
    }
    static inline int failOnChannel = -1;
};

// Stands for the serial channel: a channel item of the serial-channel kind.
class StandInSerialChannel : public NxLumenItem, public NxChannelItem {
public:
    StandInSerialChannel() { SetTypeMask(W1(0x400)); }
    std::unique_ptr<NxLumenItem> Clone() const override {
        return std::make_unique<StandInSerialChannel>(*this);
    }
    int WritePointCode(NxTextFileWriter& file, int pass, int extended) override {
        file.Write(NxFormat("serial %d pass %d extended %d\n", m_channel, pass, extended));
        return 1;
    }
    int GetOwningUnitId() const override { return 1; }
    int GetChannel() const override { return m_channel; }
    void SetChannel(int channel) override { m_channel = channel; }

private:
    int m_channel = 0;
};

// A report as text with its styles marked: <b>bold</b>, <i>italic</i>.
inline std::string MarkedReport(const NxRecordingReport& report) {
    std::string text;
    for (const NxRecordingReport::Run& run : report.Runs()) {
        if (run.style == NxRichTextDocument::bold)
            text += "<b>" + run.text + "</b>";
        else if (run.style == NxRichTextDocument::italic)
            text += "<i>" + run.text + "</i>";
        else
            text += run.text;
    }
    return text;
}

} // namespace io_test
