/*
 * Supplies the wording of the tag import: printf-style formats for the report, and the caption,
 * question and abort notice of the overwrite prompt. In the report formats the first placeholder
 * takes the input line and the second the value concerned, so the argument must fit its format: %s
 * needs text and %d an int. The report texts open with their own line break, so they can be
 * appended one after another.
 */
#pragma once
// The texts of the tag database import: its report lines (each filled with the line as read
// and the value named in front of the text), the overwrite prompt and its cancel message.

namespace ImportTexts {

// ---- Every rejected line ----
inline constexpr char kSyntax[] = "\r\n\r\nTAG: %s\r\n  %s - Syntax of tag is incorrect";

// ---- Unit records ----
inline constexpr char kIncompatibleUnit[] = "\r\n\r\nTAG: %s\r\n  %s - Incompatible I/O unit type";
// UnitRecord uses this when a serial unit's port is outside 0 to 3. The placeholder is %s because
// it gets the field as written, not the number read from it.
inline constexpr char kSerialPort[] =
    "\r\nTAG: %s\r\n  %s - An invalid Controller Port has been entered for a Serial I/O Unit";
// The one port UnitRecord accepts for a unit that is not serial is 8, so a port of 2 is reported
// with this text.
inline constexpr char kEthernetPort[] =
    "\r\nTAG: %s\r\n  %s - An invalid Controller Port has been entered for an Ethernet I/O Unit";
// Given for a host field of exactly 0 or 0.0.0.0. The closing line break leaves a blank line
// before the next report, which opens with a break of its own.
inline constexpr char kInvalidIpAddress[] =
    "\r\nTAG: %s\r\n  %s - An invalid IP address has been entered\r\n";
// A warning only: the unit record that causes it is still read to its end and can be stored.
inline constexpr char kSharedHostname[] =
    "\r\nTAG: %s\r\n  %s - Warning! - The IP address or Hostname is being used by another I/O unit\r\n";
// Our own, in the form of the point name lines.
inline constexpr char kUnitNameFormat[] = "\r\nTAG: %s\r\n  %s - This I/O unit name is improperly formatted";
// For a name held by something other than an I/O unit; a name held by a unit leads to the
// overwrite prompt instead.
inline constexpr char kUnitNameUsed[] = "\r\nTAG: %s\r\n  %s - This I/O unit name is already used";

inline constexpr char kUnitExistsCaption[] = "I/O Unit Already Exists";
// Takes one argument, the unit name, unlike the report formats, which take two.
inline constexpr char kUnitExistsText[] =
    "The I/O Unit \"%s\" already exists in the strategy.\nWould you like to update it?";
// Shown when the prompt returns anything but yes, yes to all or no; AskToUpdate then returns
// cancelled.
inline constexpr char kImportAborted[] = "The Import operation will be aborted.";

// ---- Point records ----
inline constexpr char kAnalogInputTypeMissing[] =
    "\r\nTAG: %s\r\n  %s - Analog input point type does not exist";
inline constexpr char kAnalogOutputTypeMissing[] =
    "\r\nTAG: %s\r\n  %s - Analog output point type does not exist";
inline constexpr char kAnalogInputTypeWrong[] =
    "\r\nTAG: %s\r\n  %s - Wrong analog input point type for this I/O unit";
inline constexpr char kAnalogOutputTypeWrong[] =
    "\r\nTAG: %s\r\n  %s - Wrong analog output point type for this I/O unit";
// The digital type lines print the value as a number, so their second argument is an int, while
// the analog ones above take text.
inline constexpr char kDigitalInputTypeMissing[] =
    "\r\nTAG: %s\r\n  %d - Digital input point type does not exist";
inline constexpr char kDigitalOutputTypeMissing[] =
    "\r\nTAG: %s\r\n  %d - Digital output point type does not exist";
inline constexpr char kDigitalInputTypeWrong[] =
    "\r\nTAG: %s\r\n  %d - Wrong digital input point type for this I/O unit";
inline constexpr char kDigitalOutputTypeWrong[] =
    "\r\nTAG: %s\r\n  %d - Wrong digital output point type for this I/O unit";
inline constexpr char kFeatureWrongForType[] =
    "\r\nTAG: %s\r\n  %s - Wrong digital feature for this point type";
inline constexpr char kFeatureWrongForUnit[] =
    "\r\nTAG: %s\r\n  %s - Wrong digital feature for this type of I/O unit";
inline constexpr char kPointNameFormat[] = "\r\nTAG: %s\r\n  %s - This point name is improperly formatted";
inline constexpr char kPointNameUsedByDigital[] =
    "\r\nTAG: %s\r\n  %s - This point name is already used by a digital point";
inline constexpr char kPointNameUsedByAnalog[] =
    "\r\nTAG: %s\r\n  %s - This point name is already used by a analog point";
inline constexpr char kPointNameUsed[] = "\r\nTAG: %s\r\n  %s - This point name is already used";
inline constexpr char kWatchdogOnSimpleBoard[] =
    "\r\nTAG: %s\r\n  %s - Watchdog is not supported on dumb/simple boards";
// From here to the end of the point texts the value is printed with %d and has to be passed as an
// int.
inline constexpr char kChannelOutOfRange[] = "\r\nTAG: %s\r\n  %d - The channel number is out of range";
inline constexpr char kAnalogInputNotAllowed[] =
    "\r\nTAG: %s\r\n  %d - Analog input not allowed on this module";
inline constexpr char kAnalogOutputNotAllowed[] =
    "\r\nTAG: %s\r\n  %d - Analog output not allowed on this module";
inline constexpr char kDigitalInputNotAllowed[] =
    "\r\nTAG: %s\r\n  %d - Digital input not allowed on this module";
inline constexpr char kDigitalOutputNotAllowed[] =
    "\r\nTAG: %s\r\n  %d - Digital output not allowed on this module";
inline constexpr char kDigitalPointNotAllowed[] =
    "\r\nTAG: %s\r\n  %d - Digital point not allowed on this module";
inline constexpr char kChannelTaken[] = "\r\nTAG: %s\r\n  %d - A point is already configured at this channel";
inline constexpr char kAnalogAndDigital[] =
    "\r\nTAG: %s\r\n  %d - Analog and digital points not allowed on the same module";
inline constexpr char kDifferentTypes[] =
    "\r\nTAG: %s\r\n  %d - Points of different types cannot be configured on the same module";
inline constexpr char kWrongPosition[] =
    "\r\nTAG: %s\r\n  %d - Point is in the wrong position on this module";
inline constexpr char kQuadraturePosition[] =
    "\r\nTAG: %s\r\n  %d - Quadrature Point in wrong position on this module";
// One format in two adjacent literals, which the language joins; the space at the end of the first
// keeps the words apart.
inline constexpr char kPointChannelDiffers[] =
    "\r\nTAG: %s\r\n  %d - Warning! The point being imported is not "
    "at the same channel number as the existing point";

// ---- Serial channel records ----
inline constexpr char kSerialTypeMissing[] =
    "\r\nTAG: %s\r\n  %s - Serial Module channel type does not exist";
inline constexpr char kSerialTypeWrong[] =
    "\r\nTAG: %s\r\n  %s - Wrong serial channel type for this I/O unit";
inline constexpr char kChannelNameUsed[] = "\r\nTAG: %s\r\n  %s - This channel name is already used";
inline constexpr char kSerialChannelDiffers[] =
    "\r\nTAG: %s\r\n  %d - Warning! The channel being imported is not "
    "at the same channel number as the existing channel";
// Our own, in the form of the point name line.
inline constexpr char kChannelNameFormat[] =
    "\r\nTAG: %s\r\n  %s - This channel name is improperly formatted";

// ---- PID loop records ----
inline constexpr char kPidNameUsed[] = "\r\nTAG: %s\r\n  %s - This PID Loop name is already used";
// PID is a valid word here because a loop can take its input from another loop; the output text
// below leaves it out.
inline constexpr char kPidInputWord[] =
    "\r\nTAG: %s\r\n  %s - The Input Data Source needs to be IO, HOST or PID.";
inline constexpr char kPidSetpointWord[] =
    "\r\nTAG: %s\r\n  %s - The Setpoint Data Source needs to be IO, HOST or PID.";
inline constexpr char kPidOutputWord[] =
    "\r\nTAG: %s\r\n  %s - The Output Data Destination needs to be IO or HOST.";
inline constexpr char kVintraInputWord[] =
    "\r\nTAG: %s\r\n  %s - The Input Data Source needs to be IO, or HOST.";
inline constexpr char kVintraSetpointWord[] =
    "\r\nTAG: %s\r\n  %s - The Setpoint Data Source needs to be IO, or HOST.";
// In the texts for a missing source or destination the value stands inside the sentence, not in
// front of it; the argument order stays the same.
inline constexpr char kInputPointMissing[] =
    "\r\nTAG: %s\r\n  Warning, unable to find point %s for PID Loop Input Source";
inline constexpr char kInputLoopMissing[] =
    "\r\nTAG: %s\r\n  Warning, unable to find PID Loop %s for PID Loop Input Source";
inline constexpr char kSetpointPointMissing[] =
    "\r\nTAG: %s\r\n  Warning, unable to find point %s for PID Loop Setpoint Source";
inline constexpr char kSetpointLoopMissing[] =
    "\r\nTAG: %s\r\n  Warning, unable to find PID Loop %s for PID Loop Setpoint Source";
inline constexpr char kOutputPointMissing[] =
    "\r\nTAG: %s\r\n  Warning, unable to find point %s for PID Loop Output Destination";
// Our own, in the form of the point name line.
inline constexpr char kPidNameFormat[] = "\r\nTAG: %s\r\n  %s - This PID Loop name is improperly formatted";

} // namespace ImportTexts
