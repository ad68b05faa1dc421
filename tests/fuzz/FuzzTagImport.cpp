// The tag database import: any bytes read as a tag file into a strategy on the shipped
// definitions that already holds units, points and loops (so that the update paths run), the
// overwrite prompt answering from the input's first byte on. Properties: no input fails the
// import; a line it rejects stores nothing (checked on an input's first lines); every channel
// slot of every unit names an item that stands on that channel of that unit.

#include "FuzzSupport.h"

#include "core/NxTypeMaskWords.h"
#include "core/UiHooks.h"
#include "database/NxDataDude.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalPoint.h"
#include "io/NxIoUnit.h"
#include "items/NxChannelItem.h"
#include "items/NxSerialChannel.h"
#include "items/pid/NxPidLoop.h"
#include "platform/text/NxTextFileReader.h"
#include "tools/tags/NxTagDatabaseFile.h"
#include "tools/tags/NxTagDatabaseImport.h"
#include "tools/tags/NxTagImport.h"

#include <vector>

namespace {

// Answers the overwrite prompt in turn with Yes, Yes to All, No and Cancel, from a start the
// input chooses.
class CyclingPrompt : public IoUiHooks {
public:
    int RunUnitExistsPrompt(const std::string&, const std::string&) override {
        static constexpr int kAnswers[] = {unitExistsYes, unitExistsYesToAll, unitExistsNo, unitExistsCancel};
        return kAnswers[m_next++ % 4];
    }
    unsigned m_next = 0;
};

// What a strategy holds before the input is read.
constexpr char kStrategy[] =
    "IOUNIT,256,ZB-HX64S,MIXSER, ,2,2001,7,FALSE,0.500000,TRUE,0,\n"
    "DIN,1201,0x0,t,RUN, ,0,0,TRUE,0,0,FALSE,TRUE,0x000004B1\n"
    "AIN,1001,t,TEMP, ,4,FALSE,0,FALSE,0,TRUE,0,10,FALSE,V,0,0,10,10,1,0\n"
    "SERIALCHANNEL,0x1,t,SER, ,7,1\n"
    "PIDLOOP,0,LOOP, ,TRUE,AUTO,0x0,1,0,10,IO,TEMP,HOST,5,0,10,0,1,0,0,HOST, ,1,0,0,NONE,0,0,ON_RUN\n"
    "IOUNIT2,ZB-T8,T8RACK, ,8,2001,t8,FALSE,0.500000,TRUE,0,\n"
    "DOUT,-1879048174,0x0,t,LAMP, ,9,0,FALSE,0,TRUE,2,1,TRUE\n";

// The application with the shipped definitions, loaded once.
NxLumenApp& App() {
    static NxLumenApp* app = [] {
        NxLumenApp& made = fuzz::App();
        const NxFileName folder(ZEL_DEF_DIR "/");
        fuzz::Require(made.ReadUnitTypeColumns(folder) == 1 && made.LoadDefinitionFiles(folder) == 1,
                      "the shipped definitions load");
        return &made;
    }();
    return *app;
}

// The records of every item of the kinds the import touches.
std::string Fingerprint(NxDataDude& database) {
    const std::pair<NxTypeMask, size_t> kinds[] = {
        {NxIoUnitKinds::AllUnits(), NxIoUnit::kRecordSize},
        {NxTagFile::AnalogPoints(), NxAnalogPoint::kRecordSize},
        {NxTagFile::DigitalPoints(), NxDigitalPoint::kRecordSize},
        {NxTagFile::SerialChannels(), NxSerialChannel::kRecordSize},
        {NxPidLoop::AllPidLoops(), NxPidLoop::kRecordSize},
    };
    std::string print;
    for (const auto& [kind, recordSize] : kinds) {
        const size_t size = recordSize; // a copy the visitor may capture
        database.VisitItems(kind, NxScopeStrategy, -1, [&print, size](NxLumenItem& item) {
            std::vector<uint8_t> record(size);
            item.ToRecord(record);
            print.append(record.begin(), record.end());
            return true;
        });
    }
    return print;
}

// The kinds' list that holds the item of a channel slot.
NxTypeMask ListOfSlot(const NxTypeMask& slot) {
    if (slot.GetWord(0) & NxTypeMaskWords::kDigitalInputsOrOutputs)
        return NxTagFile::DigitalPoints();
    if (slot.GetWord(1) & NxTypeMaskWords::kAnalogInputOrOutput)
        return NxTagFile::AnalogPoints();
    return NxTagFile::SerialChannels();
}

void RequireSlotsNameTheirItems(NxDataDude& database) {
    std::vector<std::unique_ptr<NxLumenItem>> units;
    database.VisitItems(NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, [&](NxLumenItem& item) {
        units.push_back(item.Clone());
        return true;
    });
    for (const auto& item : units) {
        const auto& unit = static_cast<const NxIoUnit&>(*item);
        for (int channel = 0; const NxIoSlot* slot = unit.GetChannelSlot(channel); ++channel) {
            if (slot->m_nId == -1)
                continue;
            std::unique_ptr<NxLumenItem> held;
            database.FindItemById(held, slot->m_nId, ListOfSlot(slot->m_Mask), NxScopeStrategy, -1);
            const auto* onChannel = dynamic_cast<const NxChannelItem*>(held.get());
            fuzz::Require(onChannel && onChannel->GetOwningUnitId() == unit.GetId(),
                          "a slot names an item of its unit");
            // A two-channel point also holds the channel after its own.
            const int at = onChannel->GetChannel();
            fuzz::Require(at == channel || at == channel - 1, "a slot names the item on its channel");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NxLumenApp& app = App();
    NxDataDude& database = app.GetDataDude();
    database.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    auto& prompt = app.GetUiHooks().SetIo(std::make_unique<CyclingPrompt>());
    NxLumenString errors;
    {
        NxTextFileReader seed(kStrategy);
        fuzz::Require(ImportTagDatabaseText(seed, &errors) == 0, "the seed strategy imports");
    }
    prompt.m_next = size ? data[0] : 0;

    // The import's own loop, one piece of a line at a time, with the database compared around
    // every rejected line among the first lines (comparing costs much more than importing).
    constexpr int kComparedLines = 32;
    NxTagImport import(app, &errors);
    NxTextFileReader file(fuzz::Bytes(data, size));
    std::string_view piece;
    for (int line = 0; file.ReadLine(piece, NxTagImport::kMaxPiece + 1); ++line) {
        const bool compare = line < kComparedLines;
        std::string before;
        if (compare) {
            import.StoreUnit();
            before = Fingerprint(database);
        }
        const bool goOn = import.HandleLine(piece);
        if (compare && !import.LastLineAccepted()) {
            import.StoreUnit();
            fuzz::Require(Fingerprint(database) == before, "a rejected line stores nothing");
        }
        if (!goOn)
            break;
    }
    import.Finish();
    RequireSlotsNameTheirItems(database);
    return 0;
}
