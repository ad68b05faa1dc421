// The records of the I/O unit inspection window and the writers of its live values: a record
// equal to the last one changes nothing; a changed one is unpacked once and only the cells whose
// text changed are written.

#include "core/NxTypeMaskWords.h"
#include "ui/inspect/NxDlgUnitDisplay.h"

#include "debugger/engine/NxDebugDude.h"
#include "debugger/engine/NxLivePollRecords.h"
#include "io/NxIoUnit.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "ui/inspect/NxBoardListCtrl.h"
#include "ui/inspect/NxUnitValueTexts.h"

#include "ui_NxDlgUnitDisplay.h"

#include <QPalette>

#include <cstring>

namespace words = NxTypeMaskWords;

using namespace NxUnitDisplayKinds;
using namespace NxUnitValueTexts;

namespace {

// Turns the engine's records into the fields and list cells of the window. OnDebugValues is the
// entry: it turns away records that do not fit the page, then either reads the raw bytes
// (event/reactions and the older units' PID loops) or unpacks them into m_pValues for the page's
// writer. The unit's status travels along and decides whether values or dashes appear. The writers
// rely on the rows, columns and m_ChannelRow of the page builders, so the page has to be built
// before its records arrive.
constexpr int kYesText = 2203;
constexpr int kNoText = 2204;
constexpr int kAutoText = 2426;
constexpr int kManualText = 2419;
const NxLumenString kDashes = "--------";

QString Qs(const NxLumenString& text) {
    return NxCodePage::ToQString(text);
}

// The statuses after which the communication state still says something.
bool ReportsCommState(int16_t status) {
    return status == 0 || status == -9 || status == -18 || status == -52 || status == -93;
}

// Reads a value in the host's byte order. The copy allows offsets that are not aligned, such as
// 67, and a value that would reach past the end comes back as zero.
template <class T> T HostAt(const std::vector<uint8_t>& bytes, size_t offset) {
    T value{};
    if (offset + sizeof value <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The bytes of a record the window receives; null for a record of another kind.
const std::vector<uint8_t>* BytesOf(NxDebugRecord& record) {
    // The pointer refers to bytes inside the record, so it is valid only as long as the record
    // lives.
    if (const auto* unit = dynamic_cast<const NxUnitPollRecord*>(&record))
        return &unit->Bytes();
    if (const auto* block = dynamic_cast<const NxByteBlockPollRecord*>(&record))
        return &block->m_bytes;
    return nullptr;
}

} // namespace

void NxDlgUnitDisplay::OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t) {
    // The record is used without a null test, so the caller must pass one. Every way out of this
    // method calls FinishRecord exactly once; a new early return has to do the same.
    const std::vector<uint8_t>* bytes = BytesOf(*record);
    const auto length = static_cast<size_t>(m_nBlockLength);
    // The last record must have exactly the length of the page's block, since the comparison and
    // the copy below run over that many bytes in both buffers.
    if (!bytes || !IsScanning() || length == 0 || m_LastBlock.size() != length) {
        FinishRecord();
        return;
    }
    // A record shorter than its kind is not read past its end.
    if (bytes->size() < length) {
        BlankPage();
        FinishRecord();
        return;
    }
    // Only the page's block length is compared; extra bytes at the end of a longer record do not
    // count as a change.
    if (std::memcmp(bytes->data(), m_LastBlock.data(), length) == 0) {
        FinishRecord();
        return;
    }
    const NxTypeMask kind = Kind();
    const bool olderPid = m_nPage == Page::kPidPage && IsOlderPid(kind);
    // This page and the older PID page come first because their records have layouts of their own,
    // which their methods read by byte offset.
    if (m_nPage == Page::kEventReactionPage) {
        RefreshEventReactionPage(*bytes);
    } else if (olderPid) {
        RefreshPidFromBoard(*bytes);
    } else if (m_nPage != Page::kPidPage || HasPidMode(kind)) {
        // The unpacking needs the header of a unit poll record. A plain byte block that gets here
        // changes no control and is only remembered as the last one.
        auto* unitRecord = dynamic_cast<NxUnitPollRecord*>(record.get());
        if (unitRecord) {
            // Clears what the previous record left, so that a part the unpacking does not fill
            // reads as zero. The structure has to stay plain data for this to be allowed.
            std::memset(m_pValues.get(), 0, sizeof(NxUnitViewRecord));
            NxDebugDude::UnpackIoUnitData(kind, m_pValues.get(), unitRecord->Header());
            const NxUnitViewRecord& values = *m_pValues;
            // Without a strategy item only the chart context is shown; status, values and firmware
            // are not taken from such a record.
            if (!values.isStrategyItem) {
                ShowChartContext(values);
            } else {
                const int16_t status = Status(values);
                ShowUnitError(status);
                if (ReportsCommState(status)) {
                    ShowCommEnabled(CommEnabled(values));
                    ShowTargets(TargetEnables(values), ActiveTarget(values));
                }
                switch (m_nPage) {
                case Page::kDetailedPage:
                    RefreshDetailedPage(status);
                    break;
                case Page::kCompactPage:
                    RefreshCompactPage(status);
                    break;
                case Page::kInformationPage:
                    RefreshInformationPage();
                    break;
                // Only the PID page is left here, as event/reactions were handled above.
                default:
                    RefreshPidPage(status);
                    break;
                }
                ShowFirmwareVersion(Firmware(values));
            }
        }
    }
    std::memcpy(m_LastBlock.data(), bytes->data(), length);
    FinishRecord();
}

// ---- Fields ----

void NxDlgUnitDisplay::SetFieldColour(QWidget* field, NxCellColour colour) {
    QPalette palette = field->palette();
    // The colours to go back to come from the application's palette, not from the field, whose own
    // palette may still hold the red or green of an earlier call.
    const QPalette standard = QApplication::palette(field);
    palette.setColor(QPalette::Base,
                     colour == kDefaultColour ? standard.color(QPalette::Base) : ColourFromRef(colour));
    // White text goes with the red background only; on green or the default background the text
    // keeps its standard colour.
    palette.setColor(QPalette::Text, colour == kRed ? QColor(Qt::white) : standard.color(QPalette::Text));
    field->setPalette(palette);
}

void NxDlgUnitDisplay::ShowChartContext(const NxUnitViewRecord& values) {
    // Values below -1 leave all the context fields as they are, while -1 itself is passed on.
    if (values.chartId < -1)
        return;
    const bool context = NxLiveInspectDialog::ShowChartContext(m_ui->chartField, values.chartId, 0);
    m_ui->inspectGlobalButton->setEnabled(context);
    // The length is bounded because a name that fills the whole array need not end with a zero.
    const size_t length = strnlen(values.name, kUnitNameSize);
    // The first character of the name is not shown, so at least two are needed: a name of 5
    // characters shows the last 4. Without a context the field is emptied.
    m_ui->globalNameField->setText(context && length > 1 ? Qs(NxLumenString(values.name + 1, length - 1))
                                                         : QString());
}

void NxDlgUnitDisplay::ShowUnitError(int16_t status) {
    // The colour depends on the status alone and is set even when no text is known for the code.
    m_crErrorColor = status == 0 ? kDefaultColour : kRed;
    SetFieldColour(m_ui->errorField, m_crErrorColor);
    NxLumenString text;
    // An unknown code keeps the text the field shows.
    if (ErrorText(status, text) && m_ui->errorField->text() != Qs(text))
        m_ui->errorField->setText(Qs(text));
}

void NxDlgUnitDisplay::ShowCommEnabled(bool enabled) {
    const int position = enabled ? 1 : 2;
    // m_bCommFieldFromUser starts as true, so the first record writes the field even if the spin
    // control already stands at the right position.
    if (m_ui->commSpin->value() == position && !m_bCommFieldFromUser)
        return;
    m_crCommColor = enabled ? 0x0000FF00 : kRed;
    SetFieldColour(m_ui->commField, m_crCommColor);
    m_ui->commField->setText(Qs(NxStrings::Get(enabled ? kYesText : kNoText)));
    // Qt sends the change signal from inside setValue; the flag is up during the call so that a
    // handler can tell this change from one made by the user.
    m_bSettingSpin = true;
    m_ui->commSpin->setValue(position);
    m_bSettingSpin = false;
    m_bCommFieldFromUser = false;
}

void NxDlgUnitDisplay::ShowTargets(uint8_t enables, uint8_t active) {
    if (!HasTargets(Kind()))
        return;
    // Bit 0 stands for the primary target and bit 1 for the secondary: 3 checks both boxes, 2 only
    // the secondary.
    m_ui->primaryEnabledCheck->setChecked(enables & 1);
    m_ui->secondaryEnabledCheck->setChecked(enables & 2);
    m_ui->primaryActiveRadio->setChecked(active == 0);
    m_ui->secondaryActiveRadio->setChecked(active == 1);
}

void NxDlgUnitDisplay::ShowFirmwareVersion(uint32_t version) {
    const QString text = Qs(Unit().FormatPositionName(version));
    if (m_ui->firmwareField->text() != text)
        m_ui->firmwareField->setText(text);
}

// ---- List cells ----

void NxDlgUnitDisplay::SetCell(int row, int column, const NxLumenString& text, NxCellColour colour) {
    const NxCellRecord* cell = m_pList->GetModel()->Cell(row, column);
    const QString shown = Qs(text);
    // A cell the model does not have is skipped without an error, and an equal one is not written,
    // which spares the repaint on records that change only a few values.
    if (!cell || (cell->text == shown && cell->textColour == colour))
        return;
    m_pList->SetCellText(row, column, shown, colour);
}

void NxDlgUnitDisplay::RefreshDetailedPage(int16_t status) {
    const NxIoUnit& unit = Unit();
    const NxTypeMask kind = Kind();
    const NxUnitViewRecord& values = *m_pValues;
    const bool rack = IsRack(kind);
    // The conversion flags are taken from the record, not from the current request, so they fit
    // the data being shown. Flags 6 and 7 concern the internal values, 4 and 5 the external ones.
    const bool convertInternal = values.flags[6] || values.flags[7];
    const bool convertExternal = values.flags[4] || values.flags[5];
    for (int channel = 0; channel < std::min(unit.GetNumPts(), 1024); ++channel) {
        const NxIoSlot* slot = unit.GetChannelSlot(channel);
        const int row = ChannelRow(channel);
        if (!slot || slot->m_nId == -1 || row < 0)
            continue;
        const bool digital = IsDigital(slot->m_Mask);
        const bool analog = IsAnalog(slot->m_Mask);
        if (digital) {
            const ColouredText internal = DigitalText(DigitalState(values, unit, channel, false));
            SetCell(row, 4, internal.text, internal.colour);
            // The internal value is written whatever the status; the external one needs status 0
            // and is replaced by dashes otherwise.
            if (status == 0) {
                const ColouredText external = DigitalText(DigitalState(values, unit, channel, true));
                SetCell(row, 5, external.text, external.colour);
            } else {
                SetCell(row, 5, kDashes, kBlack);
            }
        } else if (analog) {
            SetCell(row, 4, AnalogText(values, kind, channel, false, convertInternal), kBlack);
            SetCell(row, 5, status == 0 ? AnalogText(values, kind, channel, true, convertExternal) : kDashes,
                    kBlack);
        }
        if (!rack || slot->m_Mask == NxTypeMask(0, words::kSerialChannel, 0, 0, 0))
            continue;
        bool bad = false;
        if (values.flags[kQuality32Flag]) {
            uint32_t word = 0;
            // There is one 32-bit word for each 64 channels: channel 70 reads the word at byte 4
            // and tests bit 6. The test against 32 keeps the shift within the word, so positions
            // 32 to 63 do not count as bad.
            std::memcpy(&word, values.section12 + 4 * (channel / 64), sizeof word);
            bad = channel % 64 < 32 && (word >> (channel % 64)) & 1;
        } else if (values.flags[kQuality64Flag]) {
            uint64_t word = 0;
            // Here each word covers all 64 channels: channel 70 reads the word at byte 8, bit 6. A
            // set bit means bad.
            std::memcpy(&word, values.section112 + 8 * (channel / 64), sizeof word);
            bad = (word >> (channel % 64)) & 1;
        } else {
            continue;
        }
        SetCell(row, 6, bad ? "Bad" : "Good", bad ? kRed : kGreen);
    }
}

void NxDlgUnitDisplay::RefreshCompactPage(int16_t status) {
    const NxIoUnit& unit = Unit();
    const NxTypeMask kind = Kind();
    const NxUnitViewRecord& values = *m_pValues;
    const int perRow = std::clamp(unit.GetChannelsPerModule(), 1, 4);
    const bool external = m_ui->xvalsRadio->isChecked();
    const bool converted = values.flags[6] || values.flags[7];
    for (int channel = 0; channel < std::min(unit.GetNumPts(), 1024); ++channel) {
        const NxIoSlot* slot = unit.GetChannelSlot(channel);
        const int row = ChannelRow(channel);
        if (!slot || slot->m_nId == -1 || row < 0)
            continue;
        // Column 0 holds the module label, so the values start at 1: with four per row, channel 6
        // goes to column 3.
        const int column = channel % perRow + 1;
        const bool digital = IsDigital(slot->m_Mask);
        if (!digital && !IsAnalog(slot->m_Mask))
            continue;
        // The radio button picks one source for the whole page, and only the external source turns
        // to dashes on an error status.
        if (external && status != 0) {
            SetCell(row, column, kDashes, kBlack);
        } else if (digital) {
            const ColouredText text = DigitalText(DigitalState(values, unit, channel, external));
            SetCell(row, column, text.text, text.colour);
        } else {
            SetCell(row, column, AnalogText(values, kind, channel, external, converted), kBlack);
        }
    }
}

void NxDlgUnitDisplay::RefreshPidPage(int16_t status) {
    const bool mode = HasPidMode(Kind());
    const bool older = IsOlderPid(Kind());
    // Loop number and row index are the same here, so the loop count is also held to the rows that
    // exist.
    const int loops =
        std::min(std::clamp(const_cast<NxIoUnit&>(Unit()).GetMaxNumPIDs(), 0, 96), m_pList->GetItemCount());
    for (int number = 0; number < loops; ++number) {
        if (m_PidLoopIds[static_cast<size_t>(number)] == -1)
            continue;
        // Input, setpoint and output come first; the fourth place holds the mode. The older units
        // supply only three values, which leaves it zero.
        float loop[4] = {};
        if (older) {
            std::copy(m_OlderPidValues[static_cast<size_t>(number)].begin(),
                      m_OlderPidValues[static_cast<size_t>(number)].end(), loop);
        } else {
            // Loops come in groups of 32 with 16 bytes each: loop 37 is in group 1 at byte 80.
            std::memcpy(loop, &m_pValues->pidLoops[number / 32][16 * (number % 32)], sizeof loop);
        }
        for (int value = 0; value < 3; ++value)
            SetCell(number, 2 + value,
                    status == 0 ? NxLumenString(NxFormat("%-1.7g", static_cast<double>(loop[value])))
                                : kDashes,
                    kBlack);
        if (!mode)
            continue;
        int32_t loopMode = 0;
        // The fourth place holds the bytes of an integer, not a number in float form, so they are
        // copied and not converted. Zero is automatic, and any other value shows as manual.
        std::memcpy(&loopMode, &loop[3], sizeof loopMode);
        if (status != 0)
            SetCell(number, 5, kDashes, kBlack);
        else if (loopMode == 0)
            SetCell(number, 5, NxStrings::Get(kAutoText), kGreen);
        else
            SetCell(number, 5, NxStrings::Get(kManualText), kDark);
    }
}

void NxDlgUnitDisplay::RefreshInformationPage() {
    const NxTypeMask kind = Kind();
    const std::vector<ColouredText> values =
        InformationValues(m_pValues->information, IsRack(kind), IsRemote(kind));
    // Stops at the shorter of the two, so neither a missing row nor a missing value is touched.
    for (size_t row = 0; row < values.size() && static_cast<int>(row) < m_pList->GetItemCount(); ++row)
        SetCell(static_cast<int>(row), 1, values[row].text, values[row].colour);
}

void NxDlgUnitDisplay::RefreshEventReactionPage(const std::vector<uint8_t>& block) {
    const auto status = HostAt<int16_t>(block, 67);
    ShowUnitError(status);
    // Fewer statuses are accepted than in ReportsCommState: after -52 or -93 the communication
    // field stays as it was.
    if (status == 0 || status == -9 || status == -18)
        ShowCommEnabled(HostAt<int8_t>(block, 69) != 0);
    // In a block of 82 bytes the version is the last four, from 78 on; other lengths have it at
    // 198. This page updates only the fields above the list, not its cells.
    ShowFirmwareVersion(HostAt<uint32_t>(block, block.size() == 82 ? 78 : 198));
}

void NxDlgUnitDisplay::RefreshPidFromBoard(const std::vector<uint8_t>& block) {
    const auto status = HostAt<int16_t>(block, 0);
    ShowUnitError(status);
    if (status == 0 || status == -9 || status == -18 || status == -93)
        ShowCommEnabled(HostAt<int8_t>(block, 2) != 0);
    // On an error the stored loop values are left alone, and RefreshPidPage shows dashes because
    // of the status.
    if (status == 0) {
        const auto present = HostAt<uint32_t>(block, 7);
        // The values follow the header: status at 0, communication state at 2, version at 3 and
        // the loop mask at 7, which ends at byte 10.
        size_t offset = 11;
        for (int loop = 0; loop < 32; ++loop) {
            // Only loops with their bit set take up space, 12 bytes each. Mask 5 puts loop 0 at
            // offset 11 and loop 2 at 23; moving the offset for an absent loop would misread all
            // later ones.
            if (!(present >> loop & 1))
                continue;
            for (int value = 0; value < 3; ++value, offset += 4)
                m_OlderPidValues[static_cast<size_t>(loop)][static_cast<size_t>(value)] =
                    HostAt<float>(block, offset);
        }
    }
    // Has to follow the loop above, since it takes the numbers from m_OlderPidValues.
    RefreshPidPage(status);
    ShowFirmwareVersion(HostAt<uint32_t>(block, 3));
}

void NxDlgUnitDisplay::BlankPage() {
    // Labels, numbers and names are kept. The information and compact pages are blanked from
    // column 1, the PID and event/reaction pages from 2, and the test below holds the detailed
    // page back to column 4.
    const int first = m_nPage == Page::kInformationPage ? 1 : m_nPage == Page::kCompactPage ? 1 : 2;
    for (int row = 0; row < m_pList->GetItemCount(); ++row)
        for (int column = first; column < m_pList->GetColumnCount(); ++column)
            if (m_nPage != Page::kDetailedPage || column >= 4)
                SetCell(row, column, " ", kBlack);
}
