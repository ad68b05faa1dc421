#pragma once
// An I/O unit (a brain or rack that the controller talks to over a serial line or Ethernet):
// the base of NxAnalogIoUnit, NxDigitalIoUnit and NxDigitalAnalogIoUnit. It holds the unit's
// communication settings, a table of channel slots (which point or serial channel sits on which
// channel), a table of module slots (which module type sits at which position) and its
// event/reaction group words. Points, serial channels, PID loops and event/reactions refer to
// their unit by id and ask it for the geometry of its channels.
//
// Geometry. A unit that is not module-based (NxIoUnitKinds) has one channel per module: its
// module slot i belongs to channel i. A module-based unit splits its channels evenly over its
// module positions. A unit whose channels per module is below 1 (no modules) has no geometry:
// the module of every channel is -1 and counts are 0.
//
// Reference count. The unit's own count holds one reference per item attached to a channel
// (AttachPoint, SetModuleAt; DetachPoint gives it back) and one per event/reaction group,
// besides the references that instructions make.
//
// Tag-database record, 26213 bytes: the item head (0-211), then the fields at the offsets
// below; a record holds at most 1024 channels, 32 module positions, 16 group words (256
// event/reactions) and host names of 255 characters. The archive form is schema 8.
//
// Controller code. Each kind writes its own declaration line (pass 2) and, where it has one,
// its own enable line (pass 4), and calls WriteControllerCode of this base for the rest: the
// retries line, the array entry, the enable word and the code of the items on its channels,
// which the unit asks itself, channel by channel (NxChannelItem).

#include "core/NxLumenItem.h"
#include "io/NxIoSlot.h"
#include "items/NxIoUnitView.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class NxAnalogModuleDefinition;
class NxDigitalModuleDefinition;
class NxIoModuleDefinition;
class NxSerialModuleDefinition;
class NxTLMModuleDefinition;
class NxIoUnitAddressDefinition;
class NxRichTextDocument;

class NxIoUnit : public NxLumenItem, public NxIoUnitView {
    NX_DECLARE_SERIAL(NxIoUnit)
public:
    // ---- Record layout ----
    static constexpr size_t kRecordSize = 26213;
    static constexpr size_t kPortOffset = 212;
    static constexpr size_t kEthernetPortOffset = 213;
    static constexpr size_t kAddressOffset = 215;
    static constexpr size_t kIpAddressOffset = 217;
    static constexpr size_t kWatchdogEnabledOffset = 221;
    static constexpr size_t kErAllowedOffset = 225;
    static constexpr size_t kWatchdogTimeoutOffset = 229;
    static constexpr size_t kCommunicationTimeoutOffset = 233;
    static constexpr size_t kSecondTimingOffset = 237;
    static constexpr size_t kEnabledOffset = 241;
    static constexpr size_t kChannelIdsOffset = 245;
    static constexpr size_t kChannelMasksOffset = 4341;
    static constexpr size_t kModuleCodesOffset = 24821;
    static constexpr size_t kModuleMasksOffset = 24949;
    static constexpr size_t kErGroupWordsOffset = 25589;
    static constexpr size_t kDefinitionIdOffset = 25653;
    static constexpr size_t kNumErsOffset = 25661;
    static constexpr size_t kNumPtsOffset = 25669;
    static constexpr size_t kNumModulesOffset = 25673;
    // Not written by the base; the analog and mixed kinds keep their temperature flag here.
    static constexpr size_t kKindFlagOffset = 25677;
    static constexpr size_t kBackupIpAddressOffset = 25681;
    static constexpr size_t kHostnameOffset = 25685;
    static constexpr size_t kBackupHostnameOffset = 25941;
    static constexpr size_t kHostnameFieldSize = 256;
    static constexpr size_t kRetriesOffset = 26197;
    static constexpr size_t kReservedOffset = 26201;

    static constexpr int32_t kMaxChannels = 1024;
    static constexpr int32_t kMaxModules = 32;
    static constexpr int32_t kMaxEventReactions = 256;
    static constexpr int32_t kErsPerGroupWord = 16;
    static constexpr int32_t kMaxErGroupWords = kMaxEventReactions / kErsPerGroupWord;
    // Stored where the old 32-bit definition id stood.
    static constexpr int32_t kOldDefinitionIdPlaceholder = 0x0BADBEEF;
    // The widening of the 64-channel legacy racks.
    static constexpr int32_t kLegacyChannelCount = 64;
    static constexpr int32_t kWidenedChannelCount = 512;
    static constexpr int32_t kDefaultRetries = 3;
    static constexpr uint16_t kDefaultEthernetPort = 2001;
    // The watch values the kinds offer.
    static constexpr uint32_t kWatchPoints = 0x80000001u;
    static constexpr uint32_t kWatchPidLoops = 0x80000002u;
    static constexpr uint32_t kWatchEventReactions = 0x80000004u;

    // The default object of the archive: global, port 0, address 0, watchdog off with a
    // time-out of 0.5 s, enabled, event/reactions allowed, no IP address, Ethernet port 2001.
    NxIoUnit();
    NxIoUnit(int isGlobal, uint8_t port, uint16_t address, int watchdogEnabled, float watchdogTimeout,
             int enabled, int erAllowed, uint32_t ipAddress, uint16_t ethernetPort);
    // A copy: every setting, slot and group word; the PID loop count is looked up again. Module
    // codes pass through NormalizeModuleCode.
    NxIoUnit(const NxIoUnit& other);
    // From a tag-database record (the strategy database loader, through the kinds). Fills the
    // host names from the IP addresses, widens a 64-channel legacy rack to 512 channels (noting
    // the unit with the open strategy document's channel renumbering), and takes the unit type
    // from the type mask. Raises std::out_of_range for a short record or counts that no record
    // can hold (channels above 1024, module positions above 32, event/reactions above 256).
    explicit NxIoUnit(std::span<const uint8_t> record);
    ~NxIoUnit() override;

    // CopyFrom.
    NxIoUnit& operator=(const NxIoUnit& other);
    // Makes this unit equal to the source (the item update and the unit editor's copy back):
    // as the copy constructor, with the tables reallocated and module codes copied as they are.
    void CopyFrom(const NxIoUnit& source);

    void Serialize(NxArchive& ar) override;
    // The item head and the unit part; what does not fit the record is cut (host names to 255
    // characters, tables to their record sizes).
    void ToRecord(std::span<uint8_t> record) const override;
    std::unique_ptr<NxLumenItem> Clone() const override;

    // ---- Operations the kinds give their work ----

    // The module definition of the module that holds the channel (the list's own entry), for
    // the kinds that define one; null in the base.
    virtual const NxIoModuleDefinition* GetChannelDefinition(int channel) const;
    // 1 when the items already on the channel's module have the direction (0 input, 1 output),
    // for the kinds that define it; 0 in the base.
    virtual int ModuleHasDirection(int direction, int channel) const;
    // The extended flag handed to every channel item's point-code writer; 0 in the base.
    virtual int UsesExtendedPointDeclaration() const;
    // The temperature-unit flag of the kinds that keep one (1: the unit's temperature channels
    // report degrees Fahrenheit, 0: Celsius); 0 in the base.
    virtual int GetExtraFlag() const;

    // ---- Controller code ----

    // The base part of every kind's code. Pass 2: "%name retries BRD.TRIES" when the retries
    // are not 3, then the declarations of the channel items; pass 3: the array entry; pass 4:
    // the enable word of channels 0 to 31 ("%u %name ENABLES!"); pass 5: the initial values of
    // the channel items; other passes nothing. The channel items are asked in channel order
    // with UsesExtendedPointDeclaration(). 0 for a file that is not open, a unit name that
    // cannot be written, or a channel item whose writer failed (the walk stops there).
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;

    // ---- Texts, report and windows ----

    // The unit's block of the printed strategy database: name, description (withDescription),
    // type, port, address, watchdog, enable and reference count.
    void WriteDatabaseReport(NxRichTextDocument& report, int withDescription) const;
    // The channel number the point lists show: the channel itself on a unit with one channel
    // per module, else its place within its module.
    NxLumenString FormatChannelLabel(int channel) const;
    // The text of a unit position code reported by the control engine: "N/A" for 0, "12.03"
    // (four digits of the low half) on the four-digit kinds, "R4.3b" (bank, b0.b1, letter b3)
    // on the module racks, empty on other kinds.
    NxLumenString FormatPositionName(uint32_t positionCode) const;
    // Opens the unit's inspection window (with an empty mask and 0); null when none opened.
    NxInspectionWindow* Inspect() override;
    // The I/O unit list's Add command: the unit editor in add mode; on OK this unit becomes a
    // copy of the editor's working unit, id included. The editor's result (1 OK).
    int ConfigureNewWithDialog();
    // The I/O unit list's Modify command: the unit editor on this unit (it writes its copy
    // back itself); the id of the edited unit on OK, else -1.
    int ModifyWithDialog();
    // Deletes the unit's event/reaction groups when the unit is deleted: refuses (0, nothing
    // deleted) while any group is referenced; otherwise moves each group to the open strategy
    // document's deleted items, clears its group word, gives the unit's reference back and
    // writes the unit back. The number of groups removed; 0 without group words.
    int DeleteEventReactionGroups();

    // ---- Settings ----

    uint8_t GetControllerPort() const { return m_byControllerPortAttachedTo; }
    void SetControllerPort(uint8_t port) { m_byControllerPortAttachedTo = port; }
    uint16_t GetEthernetPort() const { return m_wEthernetPort; }
    void SetEthernetPort(uint16_t port) { m_wEthernetPort = port; }
    uint16_t GetAddress() const { return m_wAddress; }
    void SetAddress(uint16_t address) { m_wAddress = address; }
    // 0 the primary address, 1 the secondary one (host order, first octet highest); 0 for any
    // other value.
    uint32_t GetIpAddress(int which) const;
    void SetIpAddress(int which, uint32_t address);
    NxLumenString GetHostname() const { return m_strHostname; }
    void SetHostname(NxLumenString name) { m_strHostname = std::move(name); }
    NxLumenString GetBackupHostname() const { return m_strBackupHostname; }
    void SetBackupHostname(NxLumenString name) { m_strBackupHostname = std::move(name); }
    int IsWatchdogEnabled() const { return m_bIsWatchdogEnabled; }
    void SetWatchdogEnabled(int enabled) { m_bIsWatchdogEnabled = enabled; }
    float GetWatchdogTimeout() const { return m_fWatchdogTimeoutValue; }
    void SetWatchdogTimeout(float seconds) { m_fWatchdogTimeoutValue = seconds; }
    // Seconds per communication try.
    float GetCommunicationTimeout() const { return m_fCommunicationTimeout; }
    void SetCommunicationTimeout(float seconds) { m_fCommunicationTimeout = seconds; }
    float GetSecondTimingValue() const { return m_fSecondTimingValue; }
    int IsEnabled() const { return m_bIsEnabled; }
    void SetEnabled(int enabled) { m_bIsEnabled = enabled; }
    int IsErAllowed() const { return m_bERAllowed; }
    void SetErAllowed(int allowed) { m_bERAllowed = allowed; }
    // Tries before the control engine stops talking to the unit.
    int GetRetries() const { return m_nRetries; }
    // Sets the count only while the current one is not 0.
    void SetRetries(int retries);
    int32_t GetReservedWord(int index) const { return index >= 0 && index < 3 ? m_nReserved[index] : 0; }

    // The unit type: low half type-mask word 2, high half word 4.
    uint64_t GetDefinitionId() const override { return m_DefinitionId; }
    void SetDefinitionId(uint64_t definitionId) { m_DefinitionId = definitionId; }
    // The unit type's definition (the application list's own entry), or null.
    const NxIoUnitAddressDefinition* GetUnitDefinition() const;
    // The PID loops the unit supports, taken from its definition the first time; -1 while
    // unknown.
    int GetMaxNumPIDs() override;

    // ---- Tables ----
    // The counts are set by the caller; the Allocate operations size the tables, every slot
    // empty.

    int GetNumPts() const override { return m_nNumPts; }
    void SetNumPts(int count) { m_nNumPts = count; }
    int GetNumModules() const override { return m_nNumModules; }
    void SetNumModules(int count) { m_nNumModules = count; }
    int GetNumERs() const override { return m_nNumERs; }
    void SetNumERs(int count) { m_nNumERs = count; }

    // count empty channel slots (none for 0 or less); with withModules also AllocateModules.
    void AllocateChannels(int count, int withModules);
    // GetNumModules() empty module slots.
    void AllocateModules();
    // numERs / 16 group words of -1; returns how many.
    int AllocateErGroups(int numERs);

    // The slot of a channel or module position; null outside the table.
    const NxIoSlot* GetChannelSlot(int channel) const;
    const NxIoSlot* GetModuleSlot(int module) const;
    int GetChannelItem(int channel, NxTypeMask& mask, int& id) const override;
    int GetModuleItem(int module, NxTypeMask& mask, int& code) const override;
    // Sets a channel or module slot as it stands (no normalisation, no reference); 0 outside
    // the table.
    int SetChannelSlot(int channel, const NxTypeMask& mask, int id);
    int SetModuleSlot(int module, const NxTypeMask& mask, int code);
    bool HasChannelTable() const { return !m_Channels.empty(); }
    // Group word index (an event/reaction group's id, or -1); -1 outside the words.
    int GetErGroupWord(int index) const override;
    int SetErGroupWord(int index, int groupId) override;
    int GetErGroupWordCount() const { return static_cast<int>(m_ErGroupWords.size()); }

    // Set by a record whose module count is -1: the next RebuildModuleSlots rebuilds the module
    // table from the points. Not saved.
    int IsModuleTableRebuildPending() const { return m_bRebuildModuleTable; }

    // ---- Geometry ----

    // 1 for a unit that is not module-based; else channels / module positions, 0 without
    // module positions.
    int GetChannelsPerModule() const override;
    // The module of the channel; -1 outside 0 .. channels - 1 or without geometry.
    int GetModuleOfChannel(int channel) const override;
    // The channel's place in its module; -1 without geometry.
    int GetChannelInModule(int channel) const override;
    // The channel count of the module's definition (the newer family's module, the remote
    // unit's own definition, or the analog, digital or serial module of the slot); 0 outside
    // the module positions or without a definition.
    int GetModuleChannelCount(int module) const;
    // True when the module slot is empty, or when none of the module's channels holds an item.
    // False outside the module positions.
    bool IsModuleFree(int module) const;
    // 2 for an analog module; the module class (1 or 2) of a digital module's definition; 0
    // otherwise and outside the module positions.
    int GetModuleClass(int module) const;
    // True for the newer family and the remote I/O family; for the 64-channel legacy kinds true
    // when a module position holds a class 2 module; false for every other kind.
    bool HasClassTwoModule() const;
    // More than 4 channels per module.
    bool HasWideModules() const override;
    // The newer family or the remote I/O family, or a 64-channel legacy kind with an analog
    // module in a module slot.
    bool UsesAnalogModules() const;

    // ---- Counts ----

    int CountUsedChannels() const;
    int CountUsedModules() const;
    // Channels of the module (positions module x n to module x n + n - 1, n = channels / module
    // positions) that hold an item; 0 outside the module positions.
    int CountPointsInModule(int module) const;

    // ---- Slot maintenance ----
    // Each refuses (0, nothing changed) a channel outside the channel table; 1 when done.

    // The channel slot takes the item and the unit one reference; an empty module slot takes
    // (mask, moduleCode). On the older units a digital item keeps its two-channel module
    // definition's partner rules: a two-channel definition on a unit that is not module-based
    // fills the next channel too; any other definition empties the partner channel that still
    // holds the same item.
    int AttachPoint(NxTypeMask mask, int itemId, int channel, int moduleCode) override;
    // The channel slot and the module slot of AttachPoint, without the partner rules.
    int SetModuleAt(NxTypeMask mask, int itemId, int channel, int moduleCode) override;
    // Empties the channel slot and gives the reference back; on a unit that is not module-based
    // also its module slot; on the older units a digital item of a two-channel definition also
    // empties the partner channel.
    int DetachPoint(NxTypeMask mask, int channel, int moduleCode) override;
    // Repairs the module slots after a load (force 0) or for the reference-count regeneration
    // (force 1): the newer family and the remote family translate old module codes; the others
    // rebuild the module table from the points when asked to (the pending flag or force).
    void RebuildModuleSlots(int force);
    // Widens a 64-channel unit of a 64-channel legacy kind to 512 channels: old channel i moves
    // to (i / 4) x 32 + i % 4, and every point moved is written back with its new channel. 0
    // (nothing done) for any other unit.
    int ConvertTo512Channels();
    // The two steps of ConvertTo512Channels, for an editor that widens its working copy and
    // writes the moved points only when it commits: the slots alone (0 for any other unit), then
    // every point on a widened channel whose stored channel differs written with its new one.
    int WidenChannelSlots();
    void WriteWidenedChannels() const;

    // ---- Automatic creation of a module's points (NxIoUnitAutoCreate.cpp) ----

    // Creates a point or serial channel on every channel of the module at the position (its
    // slot already filled), named by the format: %1 the channel kind ("di", "do", "ai", "ao",
    // "ser"), %2 the unit's name, %3 the module ("%02d"), %4 the channel in the module ("%02d"),
    // %5 the new id. A name that is not valid, used in the strategy or reserved is skipped and
    // counted; one message names the conflicts at the end. Each item is added to the strategy
    // database, attached to this unit and the unit written back. 0 without a database or open
    // strategy document or when an id cannot be drawn (items made before stay); otherwise 1, also
    // when the slot is of no point kind and nothing was made.
    int AutoCreatePoints(int module, const std::string& nameFormat);
    // The definitions of a module slot for a channel in the module: the kind text by the slot's
    // mask (left as it was for other kinds) and, by the unit's family and the slot's kind, one of
    // the definitions (the others left as they were). An analog input definition whose channel
    // mask lacks the channel gives way to the first following definition of the same module
    // number that has it.
    void GetSlotDefinitions(const NxIoSlot& slot, int channelInModule, std::string& kindText,
                            const NxDigitalModuleDefinition*& digital,
                            const NxAnalogModuleDefinition*& analog, const NxSerialModuleDefinition*& serial,
                            const NxTLMModuleDefinition*& newer) const;

    // Opens the points dialog of the unit: with -1 the I/O unit list, else the module and point
    // tree of a module-based unit or the older points dialog.
    static void OpenConfigurePointsDialog(int unitId);

protected:
    // Which flag of the points on the channels a mask collects.
    enum class PointFlag { Enabled, WatchdogEnabled };
    // The IP value of an Ethernet declaration: a dotted host name as its address (first octet
    // highest) and no host name after the unit's name; any other host name as 0xFFFFFFFF and the
    // host name written after the unit's name.
    struct IpValue {
        uint32_t value = 0xFFFFFFFFu;
        bool writesHostname = true;
    };

    // The channel walk of passes 2 and 5: every occupied channel's item writes its point code,
    // in channel order; the second channel of a two-channel digital point is skipped on the
    // units outside the newer and remote families. 0 when a writer failed.
    int WriteChannelItemsCode(NxTextFileWriter& file, int pass) const;
    // 1 when the channel slot holds a point (looked up by the slot's kind and id) with the flag
    // set. Only points carry the flags: other channel items and items not found count as 0.
    bool ChannelPointHas(int channel, PointFlag flag) const;
    // Bit c x step for every channel c whose point has the flag, bits 0 to bitCount - 1 only
    // (the channels past them add nothing).
    uint64_t ChannelMask(PointFlag flag, int step, int bitCount) const;
    // The mask of the mixed units: on units with wide modules only the first four channels of
    // each 32 count, at bit ConvertPointIndex32To4 of the channel; otherwise bit c.
    uint64_t FourPerModuleChannelMask(PointFlag flag) const;
    IpValue ApplyAddressRule() const;
    // The watchdog time-out as declared: the time-out when the watchdog is on, else 0.0.
    double GetDeclaredWatchdogTimeout() const;
    // 0x80000000 when the open strategy document's mode word of the unit's port is 0 (ASCII).
    uint32_t GetAsciiModeBit() const;
    // " host" for the end of a declaration line, after checking that the host name (what names
    // it: "host name", "backup host name") can stand there as one word; false (with the
    // compile error shown) when it cannot.
    bool FormatHostnameWord(const NxLumenString& hostname, const char* what, std::string& word) const;
    // True when the unit's name can be written into controller code; otherwise shows the
    // compile error and answers false.
    bool CheckNameForControllerCode() const;

    // The archive part of every kind: the class mark of NxIoUnit and its part (the kinds store
    // nothing of their own).
    void SerializeKind(NxArchive& ar);
    static void AddWatchType(std::vector<NxWatchType>& types, uint32_t code, const char* label);
    void CopyTablesFrom(const NxIoUnit& source, bool normalizeModuleCodes);

    // The module definition lists the kinds search.
    enum class ModuleList { AnalogInputs, AnalogOutputs, DigitalInputs, DigitalOutputs, SerialModules };
    // The definition with the code in the list; null when missing.
    static const NxIoModuleDefinition* FindModuleDefinition(ModuleList list, int code);
    // The direction rule the kinds share: the first item on the channel's module is looked up
    // with the kinds (the slot's own mask when null); it is an input when its mask has a bit of
    // inputW0 in word 0 or of inputW1 in word 1 (an item not found is not). 1 when that is the
    // direction asked (0 input, 1 output).
    int FirstModuleItemHasDirection(int direction, int channel, const NxTypeMask* lookupKinds,
                                    uint32_t inputW0, uint32_t inputW1) const;

    uint8_t m_byControllerPortAttachedTo = 0;
    uint16_t m_wEthernetPort = kDefaultEthernetPort;
    uint16_t m_wAddress = 0;
    uint32_t m_dwIPAddress = 0;
    uint32_t m_dwBackupIPAddress = 0;
    NxLumenString m_strHostname;
    NxLumenString m_strBackupHostname;
    int32_t m_bIsWatchdogEnabled = 0;
    int32_t m_bERAllowed = 1;
    float m_fWatchdogTimeoutValue = 0.5f;
    float m_fCommunicationTimeout = 1.0f;
    float m_fSecondTimingValue = 0.01f;
    int32_t m_bIsEnabled = 1;
    int32_t m_bRebuildModuleTable = 0;
    std::vector<NxIoSlot> m_Channels;
    std::vector<NxIoSlot> m_Modules;
    std::vector<int32_t> m_ErGroupWords;
    uint64_t m_DefinitionId = 0;
    int32_t m_nNumERs = 0;
    int32_t m_nNumPts = 0;
    int32_t m_nNumModules = 0;
    int32_t m_nRetries = kDefaultRetries;
    int32_t m_nReserved[3] = {0, 0, 0};
    int32_t m_nMaxNumPIDs = -1;

private:
    NxIoSlot* ChannelSlot(int channel);
    NxIoSlot* ModuleSlot(int module);
    // The digital module definition with the code, in the input list for input kinds, else
    // the output list; null when missing.
    static const NxDigitalModuleDefinition* FindDigitalModule(const NxTypeMask& itemMask, int moduleCode);
    void RebuildModuleTableFromPoints();
};
