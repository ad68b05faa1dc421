#pragma once
// What the analog and digital point editors and the serial channel editor hand over, and how the
// strategy takes it. An editor builds a working item over a copy of the stored one (or a new
// one), checks what the user typed into it and hands it with the record to an apply function,
// which decides whether anything changed, checks a new name and adds or writes the item into the
// strategy database. The editor never changes the strategy itself.

#include "items/NxUnitItemCommit.h"

class NxAnalogPoint;
class NxDigitalPoint;
class NxSerialChannel;

struct NxIoPointEdit {
    // 1 adds the working item, 0 edits the item with m_nItemId.
    int m_bNew = 0;
    // The edited item's id; after a successful apply, the id of the stored item.
    int m_nItemId = -1;
};

// What the working item changes against the stored one: the compared settings of its kind, or
// only the description.
NxItemChange CompareAnalogPoints(const NxAnalogPoint& stored, const NxAnalogPoint& working);
NxItemChange CompareDigitalPoints(const NxDigitalPoint& stored, const NxDigitalPoint& working);
NxItemChange CompareSerialChannels(const NxSerialChannel& stored, const NxSerialChannel& working);

// Each stores its working item: nothing when an edited item is unchanged; else the checks of a
// new name (or one that changed other than in letter case), then the item is added with a new id
// (and its id handed to the application's pending new item of its kind) or written over the
// stored one, and the strategy is marked modified and, unless only the description changed, in
// need of a compile. Nothing is written on a refusal; declined and failed leave the editor open.
//
// An analog point's name checks run invalid, used, reserved; an edited point of a unit whose
// channels are its module positions also writes the point's kind into its module slot.
NxItemApplyResult ApplyAnalogPointEdit(NxIoPointEdit& edit, NxAnalogPoint& working);
// A digital point's name checks run used, reserved, invalid; an edited point is detached from
// its unit and attached again with its new kind, channel and module.
NxItemApplyResult ApplyDigitalPointEdit(NxIoPointEdit& edit, NxDigitalPoint& working);
// A serial channel's name checks run used, reserved, invalid, with no question about deleted
// names; an edited channel takes the working channel's unit, type, channel, name, description
// and kind. Recording the channel on its unit again is the caller's
// (NxSerialChannel::EditWithDialog).
NxItemApplyResult ApplySerialChannelEdit(NxIoPointEdit& edit, NxSerialChannel& working);
