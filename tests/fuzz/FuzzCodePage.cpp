// The code page: any bytes converted to Unicode and back give the same bytes, and any UTF-16
// text converted to the code page and back is stable.

#include "FuzzSupport.h"

#include "platform/text/NxCodePage.h"

#include <QString>

#include <cstring>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(fuzz::Bytes(data, size));
    const QString text = NxCodePage::ToQString(bytes);
    fuzz::Require(NxCodePage::FromQString(text) == bytes, "every byte round-trips through a QString");
    fuzz::Require(NxCodePage::FromUtf16(NxCodePage::ToUtf16(bytes)) == bytes, "every byte round-trips");

    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    const std::string narrowed = NxCodePage::FromUtf16(units);
    fuzz::Require(narrowed.size() == units.size(), "one byte per character");
    fuzz::Require(NxCodePage::FromUtf16(NxCodePage::ToUtf16(narrowed)) == narrowed,
                  "a narrowed text is stable");
    const std::optional<std::string> strict =
        // The units as they stand (fromUtf16 would drop a leading byte-order mark).
        NxCodePage::FromQString(
            QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size())));
    fuzz::Require(!strict || *strict == narrowed, "a text the page holds converts the same both ways");
    return 0;
}
