#include "strategy/NxCrcStamp.h"

#include "platform/text/NxAscii.h"

#include <QCryptographicHash>

#include <algorithm>
#include <iterator>

namespace {

constexpr std::string_view kCrcLineStart = ": CRCSTAMP";
constexpr std::string_view kCrcPrefix = ": CRCSTAMP  .\" ";
constexpr std::string_view kCrcSuffix = "\" ;";
constexpr size_t kHashPiece = 64 * 1024;

// Calls visit(line, start) for each line of the bytes: without its LF and a CR before it; a
// last line without a line end counts.
template <class Visit> void ForEachLine(std::string_view bytes, Visit visit) {
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        const bool terminated = end != std::string_view::npos;
        if (!terminated)
            end = bytes.size();
        std::string_view line = bytes.substr(at, end - at);
        if (terminated && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!visit(line, at))
            return;
        at = terminated ? end + 1 : end;
    }
}

// The date, time and checksum stamp lines, found by the marks they hold anywhere in the line.
// Each mark's next place is searched in the whole text and only searched again once a line has
// passed it, so a megabyte-sized file is not searched three times per line.
class StampLines {
public:
    explicit StampLines(std::string_view bytes) : m_bytes(bytes) {
        for (size_t mark = 0; mark < std::size(kMarks); ++mark)
            m_next[mark] = bytes.find(kMarks[mark]);
    }

    bool Holds(size_t start, size_t end) {
        bool holds = false;
        for (size_t mark = 0; mark < std::size(kMarks); ++mark) {
            if (m_next[mark] < start)
                m_next[mark] = m_bytes.find(kMarks[mark], start);
            // A mark holds no line end: when it starts in the line, it lies in it.
            holds = holds ||
                    (m_next[mark] != std::string_view::npos && m_next[mark] + kMarks[mark].size() <= end);
        }
        return holds;
    }

private:
    static constexpr std::string_view kMarks[] = {": DATESTAMP", ": TIMESTAMP", kCrcLineStart};
    std::string_view m_bytes;
    size_t m_next[std::size(kMarks)];
};

NxLumenString Trim(std::string text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return NxLumenString();
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

void EraseAll(std::string& text, std::string_view what) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

} // namespace

NxCrcStampPlace NxFindCrcStamp(std::string_view bytes) {
    NxCrcStampPlace place;
    QCryptographicHash hash(QCryptographicHash::Md5);
    // The lines go to the hash in large pieces: a call per line costs more than hashing it.
    std::string pending;
    pending.reserve(2 * kHashPiece);
    const auto hashPending = [&] {
        hash.addData(QByteArrayView(pending.data(), static_cast<qsizetype>(pending.size())));
        pending.clear();
    };
    StampLines stampLines(bytes);
    ForEachLine(bytes, [&](std::string_view line, size_t start) {
        if (!stampLines.Holds(start, start + line.size())) {
            pending.append(line);
            if (pending.size() >= kHashPiece)
                hashPending();
        } else if (place.offset == NxCrcStampPlace::npos && line.starts_with(kCrcLineStart)) {
            place.offset = start;
        }
        return true;
    });
    hashPending();
    place.text = std::string(kCrcPrefix) + NxAscii::FromBytes(hash.result().toHex().toUpper());
    return place;
}

void NxStampCrc(std::string& bytes) {
    const NxCrcStampPlace place = NxFindCrcStamp(bytes);
    if (place.offset == NxCrcStampPlace::npos)
        return;
    // Written over the line as a file write would: a short line's end is written over too.
    if (bytes.size() < place.offset + place.text.size())
        bytes.resize(place.offset + place.text.size());
    std::copy(place.text.begin(), place.text.end(),
              bytes.begin() + static_cast<std::ptrdiff_t>(place.offset));
}

NxLumenString NxReadCrcStamp(std::string_view text) {
    NxLumenString digits;
    ForEachLine(text, [&](std::string_view line, size_t) {
        if (!line.starts_with(kCrcLineStart))
            return true;
        std::string stamp(line);
        EraseAll(stamp, kCrcPrefix);
        EraseAll(stamp, kCrcSuffix);
        digits = Trim(stamp);
        return false;
    });
    return digits;
}
