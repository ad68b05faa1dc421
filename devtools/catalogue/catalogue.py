#!/usr/bin/env python3
"""Writes def/actions.zel.def, def/conds.zel.def, def/agroups.zel.def and def/cgroups.zel.def.

The command-record grammar is unforgiving (comma counts decide which fields exist, an empty
field cannot be written, a field without hex digits keeps its default), so the records are
produced from the tables below and checked here before they are written.
"""
import os
import re
import sys

DEF = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../def")

# ---------------------------------------------------------------------------------------------
# Operand kinds: (word 0, word 1, 64-bit unit kinds (word 4 high, word 2 low), word 3)
# ---------------------------------------------------------------------------------------------
W3_I32L, W3_FL, W3_SL, W3_I32V, W3_FV, W3_DT, W3_SV = 0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40
W3_I32T, W3_FT, W3_ST, W3_PT, W3_UT, W3_I64V, W3_I64L = 0x100, 0x200, 0x800, 0x1000, 0x2000, 0x4000, 0x8000
W3_I64T, W3_CH, W3_PTR = 0x10000, 0x40000, 0x80000000

NUMLIT = W3_I32L | W3_FL | W3_I64L
NUMVAR = W3_I32V | W3_FV | W3_DT | W3_UT | W3_I64V
TIMERS = W3_DT | W3_UT
ALL_UNITS = 0x7FFFF733F
DIGITAL_CAPABLE_UNITS = 0x7FDFF2337
ANALOG_CAPABLE_UNITS = 0x7FEED5338
LEGACY_UNITS = 0x3700E
ETHERNET_UNITS = 0xFC0000

K = {
    "num_in": (0, 0x30000003, 0, NUMLIT | NUMVAR),
    "num_var_in": (0, 0x30000003, 0, NUMVAR),
    "num_out": (0, 0x20000002, 0, NUMVAR),
    "numvar": (0, 0, 0, W3_I32V | W3_FV | W3_I64V),
    "int_in": (0, 0, 0, W3_I32L | W3_I64L | W3_I32V | W3_I64V),
    "int_out": (0, 0, 0, W3_I32V | W3_I64V),
    "int_var": (0, 0, 0, W3_I32V | W3_I64V),
    "i32_in": (0, 0, 0, W3_I32L | W3_I32V),
    "i32_out": (0, 0, 0, W3_I32V),
    "i64_out": (0, 0, 0, W3_I64V),
    "float_in": (0, 0x30000003, 0, NUMLIT | NUMVAR),
    "float_out": (0, 0x20000002, 0, W3_FV | TIMERS),
    "index": (0, 0, 0, W3_I32L | W3_I32V | W3_I64L | W3_I64V),
    "ntable": (0, 0, 0, W3_I32T | W3_FT | W3_I64T),
    "i32table": (0, 0, 0, W3_I32T),
    "ftable": (0, 0, 0, W3_FT),
    "str_in": (0, 0, 0, W3_SL | W3_SV),
    "strvar": (0, 0, 0, W3_SV),
    "stable": (0, 0, 0, W3_ST),
    "chart": (0, 0x100, 0, 0),
    "din": (0xC0000000, 0, 0, 0),
    "dout": (0x30000000, 0, 0, 0),
    "dpoint": (0xF0000000, 0, 0, 0),
    "latchin": (0x40000000, 0, 0, 0),
    "counter": (0xF, 0, 0, 0),
    "onpulse": (0x10, 0, 0, 0),
    "offpulse": (0x20, 0, 0, 0),
    "freq": (0x40, 0, 0, 0),
    "period": (0x80, 0, 0, 0),
    "ontotal": (0x40100, 0, 0, 0),
    "offtotal": (0x80200, 0, 0, 0),
    "tpo": (0x10000, 0, 0, 0),
    "pulseout": (0x30000000, 0, 0, 0),
    "ain": (0, 0x10000001, 0, 0),
    "aout": (0, 0x20000002, 0, 0),
    "apoint": (0, 0x30000003, 0, 0),
    "pid": (0, 0x204, 0, 0),
    "er": (0, 0x78, 0, 0),
    "ergroup": (0, 0x80, 0, 0),
    "unit": (0, 0, ALL_UNITS, 0),
    "dunit": (0, 0, DIGITAL_CAPABLE_UNITS, 0),
    "comm": (0, 0, 0, W3_CH),
    "timer": (0, 0, 0, TIMERS),
    "dntimer": (0, 0, 0, W3_DT),
    "uptimer": (0, 0, 0, W3_UT),
    "ptr": (0, 0, 0, W3_PTR),
    "ptable": (0, 0, 0, W3_PT),
    # Numbers a command converts to the class of another operand (types 100 to 105): variables
    # and literals only, the forms such a conversion can fetch.
    "numval": (0, 0, 0, NUMLIT | W3_I32V | W3_FV | W3_I64V),
    "ethunit": (0, 0, ETHERNET_UNITS, 0),
    "legacyunit": (0, 0, LEGACY_UNITS, 0),
    # Everything a pointer can point to, and pointers themselves.
    "ptr_target": (0xF0000000, 0x30000107, ALL_UNITS,
                   W3_PTR | NUMVAR | W3_SV | W3_I32T | W3_FT | W3_ST | W3_I64T | W3_CH),
}

VALID = (0xF00F03FF, 0x300077FF, 0xFFFF733F, 0x8005FF7F)

# Conversion types (what the code emitter writes after an operand).
C_NONE, C_FETCH, C_STORED, C_I32, C_STORE, C_STORE_INT, C_STORE_FLOAT, C_FLOAT = 0, 1, 2, 3, 4, 5, 6, 7
C_INTW, C_WIDEN, C_STORE_I32, C_STORE_I64, C_I64, C_PTR_TARGET = 8, 9, 10, 11, 12, 13
C_AS_0, C_AS_1, C_AS_2, C_AS_3, C_AS_4, C_AS_5 = 100, 101, 102, 103, 104, 105  # the class of operand n
STORES = (C_STORE, C_STORE_INT, C_STORE_FLOAT, C_STORE_I32, C_STORE_I64)

RESERVED = ["__LINE_NUM__", "__LINE_STR__", "__CHART_NUM__", "__CHART_STR__", "__BLOCK_NUM__",
            "__BLOCK_STR__", "Chr", "if", "then", "else", "elseif", "endif", "for", "to", "step",
            "next", "while", "do", "wend", "repeat", "until", "switch", "endswitch", "case", "break",
            "default", "null", "not", "or", "and", "xor", "bitor", "bitand", "bitxor", "bitnot",
            "__velkforth__", "__endvelkforth__"]

REQ_QA, REQ_ETH, REQ_HDD, REQ_VINTRA, REQ_NO_REDUNDANCY = 0x1, 0x2, 0x4, 0x8, 0x10000


class Op:
    def __init__(self, kind, conv, prompt, prefix=None, suffix=None):
        self.kind = K[kind] if isinstance(kind, str) else kind
        self.conv, self.prompt, self.prefix, self.suffix = conv, prompt, prefix, suffix


class Cmd:
    def __init__(self, ident, name, ops, a=" ", c=None, b=" ", pos=None, script=None, sel=None,
                 req=0, units=None, group=None):
        self.id, self.name, self.ops = ident, name, ops
        self.a = a
        self.c = a if c is None else c
        self.b = b
        if pos is None:
            # A command whose last operand receives its result writes its word before that
            # operand; any other writes it after all of them.
            pos = len(ops) - 1 if ops and ops[-1].conv in STORES else len(ops)
        self.pos = pos
        self.script, self.sel, self.req, self.units, self.group = script, sel, req, units, group


# ---------------------------------------------------------------------------------------------
# Action groups and actions
# ---------------------------------------------------------------------------------------------
AGROUPS = [
    (1, "Analog Point"), (2, "Chart"), (3, "Communication"), (4, "Digital Point"),
    (5, "Event/Reaction"), (6, "I/O Unit"), (7, "Logical"), (8, "Mathematical"),
    (9, "Miscellaneous"), (10, "Pointers"), (11, "PID Loop"), (12, "String"), (13, "Time/Date"),
    (14, "Timing"), (15, "Conversions"), (16, "Tables"), (17, "Quality Assurance"),
    (18, "Bitwise"), (99, "Subroutines"),
]

ACTIONS = {}


def group(number, cmds, table, units=None):
    for cmd in cmds:
        cmd.group = number
        if units is not None and cmd.units is None:
            cmd.units = units
        if cmd.id in table:
            raise SystemExit(f"duplicate id {cmd.id}")
        table[cmd.id] = cmd


# Analog point
group(1, [
    Cmd(10, "Ramp Analog Output", [Op("float_in", C_FLOAT, "Ramp Endpoint"),
                                   Op("float_in", C_FLOAT, "Units/Second"),
                                   Op("aout", C_NONE, "Point to Ramp")],
        a="RAMP", script="RampAnalogOutput"),
    Cmd(11, "Set Analog Filter Weight", [Op("float_in", C_FLOAT, "Weight"), Op("ain", C_NONE, "On Point")],
        a="FILTER.W!", script="SetAnalogFilterWeight"),
    Cmd(12, "Get Analog Filter Weight", [Op("ain", C_NONE, "From Point"), Op("float_out", C_STORE_FLOAT, "Put in")],
        a="FILTER.W@", script="GetAnalogFilterWeight"),
    Cmd(13, "Set Analog Gain", [Op("float_in", C_FLOAT, "Gain"), Op("ain", C_NONE, "On Point")],
        a="GAIN!", script="SetAnalogGain"),
    Cmd(14, "Set Analog Offset", [Op("float_in", C_FLOAT, "Offset"), Op("ain", C_NONE, "On Point")],
        a="OFFSET!", script="SetAnalogOffset"),
    Cmd(15, "Get Analog Minimum Value", [Op("ain", C_NONE, "From Point"), Op("float_out", C_STORE_FLOAT, "Put in")],
        a="MIN@", script="GetAnalogMinValue"),
    Cmd(16, "Get Analog Maximum Value", [Op("ain", C_NONE, "From Point"), Op("float_out", C_STORE_FLOAT, "Put in")],
        a="MAX@", script="GetAnalogMaxValue"),
    Cmd(17, "Get & Clear Analog Minimum Value", [Op("ain", C_NONE, "From Point"), Op("float_out", C_STORE_FLOAT, "Put in")],
        a="DUP MIN@ SWAP CLR.MIN", script="GetClearAnalogMinValue"),
    Cmd(18, "Get & Clear Analog Maximum Value", [Op("ain", C_NONE, "From Point"), Op("float_out", C_STORE_FLOAT, "Put in")],
        a="DUP MAX@ SWAP CLR.MAX", script="GetClearAnalogMaxValue"),
    Cmd(19, "Get Analog Totalizer Value", [Op("ain", C_NONE, "From Point"), Op("float_out", C_STORE_FLOAT, "Put in")],
        a="ATOTAL@", script="GetAnalogTotalizerValue"),
], ACTIONS, units=ANALOG_CAPABLE_UNITS)

# Chart
group(2, [
    Cmd(20, "Start Chart", [Op("chart", C_NONE, "Chart"), Op("int_out", C_STORE_I32, "Put Status in")],
        a="START.T", script="StartChart"),
    Cmd(21, "Stop Chart", [Op("chart", C_NONE, "Chart")], a="STOP.T", script="StopChart"),
    Cmd(22, "Suspend Chart", [Op("chart", C_NONE, "Chart"), Op("int_out", C_STORE_I32, "Put Status in")],
        a="SUSP.T", script="SuspendChart"),
    Cmd(23, "Continue Chart", [Op("chart", C_NONE, "Chart"), Op("int_out", C_STORE_I32, "Put Status in")],
        a="CONT.T", script="ContinueChart"),
    Cmd(24, "Call Chart", [Op("chart", C_NONE, "Chart"), Op("int_out", C_STORE_I32, "Put Status in")],
        a="CALL.T", script="CallChart"),
    Cmd(25, "Get Chart Status", [Op("chart", C_NONE, "Chart"), Op("int_out", C_STORE_I32, "Put Status in")],
        a="CHART.STATUS@", script="GetChartStatus"),
    Cmd(28, "Stop Chart on Error", [Op("chart", C_NONE, "Chart")], a="STOP.ON.ERROR", script="StopChartOnError"),
    Cmd(29, "Get Chart Name", [Op("chart", C_NONE, "Chart"), Op("strvar", C_NONE, "Put in", prefix="Obj>Name ")],
        a="$MOVE", script="GetChartName"),
    Cmd(192, "Get Number of Running Charts", [Op("int_out", C_STORE_I32, "Put in")],
        a="TASKS.RUNNING@", pos=0, script="GetNumRunningCharts"),
], ACTIONS)

# Communication
group(3, [
    Cmd(30, "Open Outgoing Communication", [Op("comm", C_NONE, "Communication Handle"),
                                            Op("int_out", C_STORE_I32, "Put Status in")],
        a="COM.OPEN", script="OpenOutgoingCommunication"),
    Cmd(31, "Accept Incoming Communication", [Op("comm", C_NONE, "Communication Handle"),
                                              Op("int_out", C_STORE_I32, "Put Status in")],
        a="COM.ACCEPT", script="AcceptIncomingCommunication"),
    Cmd(32, "Close Communication", [Op("comm", C_NONE, "Communication Handle"),
                                    Op("int_out", C_STORE_I32, "Put Status in")],
        a="COM.CLOSE", script="CloseCommunication"),
    Cmd(33, "Transmit String", [Op("str_in", C_NONE, "String"), Op("comm", C_NONE, "Communication Handle"),
                                Op("int_out", C_STORE_I32, "Put Status in")],
        a="COM.SEND$", script="TransmitString"),
    Cmd(34, "Transmit String with Terminator", [Op("str_in", C_NONE, "String"),
                                                Op("comm", C_NONE, "Communication Handle"),
                                                Op("int_out", C_STORE_I32, "Put Status in")],
        a="COM.SEND$.EOM", script="TransmitStringWithTerminator"),
    Cmd(35, "Receive String", [Op("strvar", C_NONE, "Put in"), Op("comm", C_NONE, "Communication Handle"),
                               Op("int_out", C_STORE_I32, "Put Status in")],
        a="COM.RECV$", script="ReceiveString"),
    Cmd(36, "Transmit Numeric Table", [Op("i32_in", C_I32, "Length"), Op("i32_in", C_I32, "Starting at Index"),
                                       Op("ntable", C_NONE, "Of Table"),
                                       Op("comm", C_NONE, "Communication Handle"),
                                       Op("int_out", C_STORE_I32, "Put Status in")],
        a="COM.SEND.TABLE", script="TransmitNumericTable"),
    Cmd(37, "Receive Numeric Table", [Op("i32_in", C_I32, "Length"), Op("i32_in", C_I32, "Starting at Index"),
                                      Op("ntable", C_NONE, "Of Table"),
                                      Op("comm", C_NONE, "Communication Handle"),
                                      Op("int_out", C_STORE_I32, "Put Status in")],
        a="COM.RECV.TABLE", script="ReceiveNumericTable"),
    Cmd(38, "Get Number of Characters Waiting", [Op("comm", C_NONE, "Communication Handle"),
                                                 Op("int_out", C_STORE_I32, "Put in")],
        a="COM.AVAIL@", script="GetNumCharsWaiting"),
    Cmd(39, "Set End-of-Message Terminator", [Op("i32_in", C_I32, "To Character"),
                                              Op("comm", C_NONE, "Communication Handle")],
        a="COM.EOM!", script="SetEndOfMessageTerminator"),
    Cmd(40, "Set Communication Handle Value", [Op("str_in", C_NONE, "From"),
                                               Op("comm", C_NONE, "To Communication Handle")],
        a="COM.HANDLE!", script="SetCommunicationHandleValue"),
    Cmd(41, "Get Communication Handle Value", [Op("comm", C_NONE, "From Communication Handle"),
                                               Op("strvar", C_NONE, "Put in", prefix="COM.HANDLE@ ")],
        a="$MOVE", script="GetCommunicationHandleValue"),
    Cmd(42, "Clear Receive Buffer", [Op("comm", C_NONE, "Communication Handle")],
        a="COM.CLEAR", script="ClearReceiveBuffer"),
    Cmd(43, "Send Communication Handle Command", [Op("str_in", C_NONE, "Command"),
                                                  Op("comm", C_NONE, "Communication Handle"),
                                                  Op("int_out", C_STORE_I32, "Put Status in")],
        a="COM.COMMAND", script="SendCommunicationHandleCommand"),
], ACTIONS)

# Digital point
group(4, [
    Cmd(50, "Turn On", [Op("dout", C_NONE, "Output")], a="TURN.ON", script="TurnOn"),
    Cmd(51, "Turn Off", [Op("dout", C_NONE, "Output")], a="TURN.OFF", script="TurnOff"),
    Cmd(52, "Get Counter", [Op("counter", C_NONE, "From Point"), Op("int_out", C_STORE_INT, "Put in")],
        a="CNTR@I", script="GetCounter"),
    Cmd(53, "Get & Clear Counter", [Op("counter", C_NONE, "From Point"), Op("int_out", C_STORE_INT, "Put in")],
        a="DUP CNTR@I SWAP CLR.CNTR", script="GetClearCounter"),
    Cmd(54, "Clear Counter", [Op("counter", C_NONE, "Point")], a="CLR.CNTR", script="ClearCounter"),
    Cmd(55, "Get On-Latch", [Op("latchin", C_NONE, "From Point"), Op("int_out", C_STORE_I32, "Put in")],
        a="+LATCH@", script="GetOnLatch"),
    Cmd(56, "Get Off-Latch", [Op("latchin", C_NONE, "From Point"), Op("int_out", C_STORE_I32, "Put in")],
        a="-LATCH@", script="GetOffLatch"),
    Cmd(57, "Clear On-Latch", [Op("latchin", C_NONE, "Point")], a="CLR.+LATCH", script="ClearOnLatch"),
    Cmd(58, "Clear Off-Latch", [Op("latchin", C_NONE, "Point")], a="CLR.-LATCH", script="ClearOffLatch"),
    Cmd(59, "Get & Clear On-Latch", [Op("latchin", C_NONE, "From Point"), Op("int_out", C_STORE_I32, "Put in")],
        a="DUP +LATCH@ SWAP CLR.+LATCH", script="GetClearOnLatch"),
    Cmd(60, "Get & Clear Off-Latch", [Op("latchin", C_NONE, "From Point"), Op("int_out", C_STORE_I32, "Put in")],
        a="DUP -LATCH@ SWAP CLR.-LATCH", script="GetClearOffLatch"),
    Cmd(61, "Get Frequency", [Op("freq", C_NONE, "From Point"), Op("int_out", C_STORE_INT, "Put in")],
        a="FREQ@I", script="GetFrequency"),
    Cmd(62, "Get Period", [Op("period", C_NONE, "From Point"), Op("float_out", C_STORE_FLOAT, "Put in")],
        a="PERIOD@F", script="GetPeriod"),
    Cmd(63, "Get On-Pulse Measurement", [Op("onpulse", C_NONE, "From Point"),
                                         Op("float_out", C_STORE_FLOAT, "Put in")],
        a="PULSE@F", script="GetOnPulseMeasurement"),
    Cmd(64, "Get Off-Pulse Measurement", [Op("offpulse", C_NONE, "From Point"),
                                          Op("float_out", C_STORE_FLOAT, "Put in")],
        a="PULSE@F", script="GetOffPulseMeasurement"),
    Cmd(65, "Get On-Time Totalizer", [Op("ontotal", C_NONE, "From Point"),
                                      Op("float_out", C_STORE_FLOAT, "Put in")],
        a="TOTAL@F", script="GetOnTimeTotalizer"),
    Cmd(66, "Get Off-Time Totalizer", [Op("offtotal", C_NONE, "From Point"),
                                       Op("float_out", C_STORE_FLOAT, "Put in")],
        a="TOTAL@F", script="GetOffTimeTotalizer"),
    Cmd(67, "Clear Pulse Measurement", [Op((0xC03B0, 0, 0, 0), C_NONE, "Point")],
        a="CLR.PULSE@F DROP", script="ClearPulseMeasurement"),
    Cmd(68, "Set TPO Period", [Op("float_in", C_FLOAT, "Seconds"), Op("tpo", C_NONE, "On Point")],
        a="F!TPO.", script="SetTpoPeriod"),
    Cmd(69, "Set TPO Percent", [Op("float_in", C_FLOAT, "Percent"), Op("tpo", C_NONE, "On Point")],
        a="F!TPO%", script="SetTpoPercent"),
    Cmd(70, "Generate N Pulses", [Op("float_in", C_FLOAT, "On Time (Seconds)"),
                                  Op("float_in", C_FLOAT, "Off Time (Seconds)"),
                                  Op("i32_in", C_I32, "Number of Pulses"), Op("pulseout", C_NONE, "On Point")],
        a="N.PULSES", script="GenerateNPulses"),
    Cmd(71, "Start Continuous Square Wave", [Op("float_in", C_FLOAT, "On Time (Seconds)"),
                                             Op("float_in", C_FLOAT, "Off Time (Seconds)"),
                                             Op("pulseout", C_NONE, "On Point")],
        a="SQ.WAVE", script="StartContinuousSquareWave"),
    Cmd(72, "Start On-Pulse", [Op("float_in", C_FLOAT, "On Time (Seconds)"), Op("pulseout", C_NONE, "On Point")],
        a="PULSE.ON", script="StartOnPulse"),
    Cmd(73, "Start Off-Pulse", [Op("float_in", C_FLOAT, "Off Time (Seconds)"), Op("pulseout", C_NONE, "On Point")],
        a="PULSE.OFF", script="StartOffPulse"),
], ACTIONS, units=DIGITAL_CAPABLE_UNITS)

# Event/reaction (the event/reaction kinds belong to the legacy units)
group(5, [
    Cmd(80, "Enable Event/Reaction", [Op("er", C_NONE, "Event/Reaction")], a="E/R.ENABLE",
        script="EnableEventReaction", req=REQ_VINTRA),
    Cmd(81, "Disable Event/Reaction", [Op("er", C_NONE, "Event/Reaction")], a="E/R.DISABLE",
        script="DisableEventReaction", req=REQ_VINTRA),
    Cmd(82, "Clear Event/Reaction Latch", [Op("er", C_NONE, "Event/Reaction")], a="E/R.CLR",
        script="ClearEventReactionLatch", req=REQ_VINTRA),
    Cmd(83, "Enable Event/Reaction Group", [Op("ergroup", C_NONE, "Event/Reaction Group")],
        a="E/R.GRP.ENABLE", script="EnableEventReactionGroup", req=REQ_VINTRA),
    Cmd(84, "Disable Event/Reaction Group", [Op("ergroup", C_NONE, "Event/Reaction Group")],
        a="E/R.GRP.DISABLE", script="DisableEventReactionGroup", req=REQ_VINTRA),
    Cmd(85, "Get Event/Reaction Group State", [Op("ergroup", C_NONE, "Event/Reaction Group"),
                                               Op("int_out", C_STORE_I32, "Put in")],
        a="E/R.GRP@", script="GetEventReactionGroupState", req=REQ_VINTRA),
    Cmd(86, "Set Event/Reaction Group State", [Op("i32_in", C_I32, "Must-On Mask"),
                                               Op("ergroup", C_NONE, "Event/Reaction Group")],
        a="E/R.GRP!", script="SetEventReactionGroupState", req=REQ_VINTRA),
], ACTIONS)

# I/O unit
group(6, [
    Cmd(90, "Enable Communication to I/O Unit", [Op("unit", C_NONE, "I/O Unit")], a="ENABLE.UNIT",
        script="EnableCommunicationToIoUnit"),
    Cmd(91, "Disable Communication to I/O Unit", [Op("unit", C_NONE, "I/O Unit")], a="DISABLE.UNIT",
        script="DisableCommunicationToIoUnit"),
    Cmd(92, "Set All Outputs Off on I/O Unit", [Op("dunit", C_NONE, "I/O Unit")], a="ALL.OFF",
        script="SetAllOutputsOff", units=DIGITAL_CAPABLE_UNITS),
    Cmd(93, "Set I/O Unit from Binary Value", [Op("int_in", C_INTW, "Must-On Mask"),
                                               Op("dunit", C_STORE_INT, "I/O Unit")], a=" ", pos=1,
        units=DIGITAL_CAPABLE_UNITS),
    Cmd(94, "Move I/O Unit to Numeric Table", [Op("unit", C_NONE, "I/O Unit"),
                                               Op("i32_in", C_I32, "Starting at Index"),
                                               Op("ntable", C_NONE, "Of Table")],
        a="UNIT>TABLE", script="MoveIoUnitToNumTable"),
    Cmd(95, "Move Numeric Table to I/O Unit", [Op("i32_in", C_I32, "Starting at Index"),
                                               Op("ntable", C_NONE, "Of Table"), Op("unit", C_NONE, "I/O Unit")],
        a="TABLE>UNIT", script="MoveNumTableToIoUnit"),
    Cmd(96, "Get I/O Unit Communication Status", [Op("unit", C_NONE, "I/O Unit"),
                                                  Op("int_out", C_STORE_I32, "Put Status in")],
        a="UNIT.STATUS@", script="GetIoUnitCommunicationStatus"),
    # The digital state of a whole unit: the value fetch reads it, so the command needs no word.
    Cmd(531, "Get I/O Unit as Binary Value", [Op("dunit", C_STORED, "I/O Unit"),
                                              Op("int_out", C_STORE_INT, "Put in")],
        a=" ", script="GetIoUnitAsBinaryValue", units=DIGITAL_CAPABLE_UNITS),
], ACTIONS)

# Logical
group(7, [
    Cmd(160, "AND", [Op("int_in", C_INTW, "Value"), Op("int_in", C_INTW, "With"),
                     Op("int_out", C_STORE_I32, "Put Result in")], a="LAND", b="DLAND", c=" ", pos=2),
    Cmd(161, "OR", [Op("int_in", C_INTW, "Value"), Op("int_in", C_INTW, "With"),
                    Op("int_out", C_STORE_I32, "Put Result in")], a="LOR", b="DLOR", c=" ", pos=2),
    Cmd(162, "XOR", [Op("int_in", C_INTW, "Value"), Op("int_in", C_INTW, "With"),
                     Op("int_out", C_STORE_I32, "Put Result in")], a="LXOR", b="DLXOR", c=" ", pos=2),
    Cmd(163, "NOT", [Op("int_in", C_INTW, "Value"), Op("int_out", C_STORE_I32, "Put Result in")],
        a="LNOT", b="DLNOT", c=" ", pos=1),
    Cmd(164, "Set Variable True", [Op("numvar", C_STORE, "Variable")], a="-1", pos=0),
    Cmd(165, "Set Variable False", [Op("numvar", C_STORE, "Variable")], a="0", pos=0),
    Cmd(166, "Toggle Variable", [Op("int_var", C_NONE, "Variable")], a="TOGGLE@!", b="DTOGGLE@!", c=" ", sel=0, script="ToggleVariable"),
], ACTIONS)

# Bitwise (word A of the bitwise operations is what the emitter recognises: a leading blank)
group(18, [
    Cmd(167, "Bit AND", [Op("int_in", C_INTW, "Value"), Op("int_in", C_INTW, "With"),
                         Op("int_out", C_STORE_INT, "Put Result in")], a=" AND", b="DAND", c=" ", pos=2),
    Cmd(168, "Bit OR", [Op("int_in", C_INTW, "Value"), Op("int_in", C_INTW, "With"),
                        Op("int_out", C_STORE_INT, "Put Result in")], a=" OR", b="DOR", c=" ", pos=2),
    Cmd(169, "Bit XOR", [Op("int_in", C_INTW, "Value"), Op("int_in", C_INTW, "With"),
                         Op("int_out", C_STORE_INT, "Put Result in")], a=" XOR", b="DXOR", c=" ", pos=2),
    Cmd(170, "Bit NOT", [Op("int_in", C_INTW, "Value"), Op("int_out", C_STORE_INT, "Put Result in")],
        a=" NOT", b="DNOT", c=" ", pos=1),
    Cmd(171, "Bit Shift", [Op("int_in", C_INTW, "Value"), Op("i32_in", C_I32, "Number of Bits"),
                           Op("int_out", C_STORE_INT, "Put Result in")], a="SHIFT", b="2SHIFT", c=" ", pos=2,
        script="BitShift"),
    Cmd(172, "Bit Rotate", [Op("int_in", C_INTW, "Value"), Op("i32_in", C_I32, "Number of Bits"),
                            Op("int_out", C_STORE_INT, "Put Result in")], a="ROTATE", b="2ROTATE", c=" ",
        pos=2, script="BitRotate"),
    Cmd(173, "Bit Set", [Op("i32_in", C_I32, "Bit"), Op("int_var", C_NONE, "In Variable")], a="BIT.SET",
        b="DBIT.SET", c=" ", sel=1, script="BitSet"),
    Cmd(174, "Bit Clear", [Op("i32_in", C_I32, "Bit"), Op("int_var", C_NONE, "In Variable")], a="BIT.CLR",
        b="DBIT.CLR", c=" ", sel=1, script="BitClear"),
    Cmd(175, "Bit Test", [Op("int_in", C_INTW, "Value"), Op("i32_in", C_I32, "Bit"),
                          Op("int_out", C_STORE_I32, "Put Result in")], a="BIT@", b="DBIT@", c=" ", pos=2,
        script="BitTest"),
], ACTIONS)

# Mathematical
ARITH = [("Add", "+", "D+", "F+", "Plus"), ("Subtract", "-", "D-", "F-", "Minus"),
         ("Multiply", "*", "D*", "F*", "Times"), ("Divide", "/", "D/", "F/", "By")]
math_cmds = []
for n, (name, a, b, c, prompt) in enumerate(ARITH):
    math_cmds.append(Cmd(130 + n, name, [Op("num_in", C_FETCH, "Value"), Op("num_in", C_FETCH, prompt),
                                         Op("num_out", C_STORE, "Put Result in")], a=a, b=b, c=c, pos=2))
math_cmds += [
    Cmd(134, "Modulo", [Op("int_in", C_INTW, "Value"), Op("int_in", C_INTW, "Modulo"),
                        Op("int_out", C_STORE_INT, "Put Result in")], a=" MOD", b="DMOD", c=" ", pos=2),
    Cmd(135, "Increment Variable", [Op("numvar", C_NONE, "Variable")], a="1+@!", b="D1+@!", c="F1+@!",
        sel=0, script="IncrementVariable"),
    Cmd(136, "Decrement Variable", [Op("numvar", C_NONE, "Variable")], a="1-@!", b="D1-@!", c="F1-@!",
        sel=0, script="DecrementVariable"),
    Cmd(137, "Absolute Value", [Op("num_in", C_FETCH, "Of"), Op("num_out", C_STORE, "Put Result in")],
        a="ABS", b="DABS", c="FABS", script="AbsoluteValue"),
    Cmd(138, "Complement", [Op("numvar", C_NONE, "Variable")], a="NEGATE@!", b="DNEGATE@!", c="FNEGATE@!", sel=0, script="Complement"),
    Cmd(139, "Minimum", [Op("num_in", C_FETCH, "Compare"), Op("num_in", C_FETCH, "With"),
                         Op("num_out", C_STORE, "Put Result in")], a="MIN", b="DMIN", c="FMIN", pos=2,
        script="Min"),
    Cmd(140, "Maximum", [Op("num_in", C_FETCH, "Compare"), Op("num_in", C_FETCH, "With"),
                         Op("num_out", C_STORE, "Put Result in")], a="MAX", b="DMAX", c="FMAX", pos=2,
        script="Max"),
    Cmd(141, "Square Root", [Op("float_in", C_FLOAT, "Of"), Op("float_out", C_STORE_FLOAT, "Put Result in")],
        a="FSQRT", script="SquareRoot"),
    Cmd(142, "Raise to Power", [Op("float_in", C_FLOAT, "Raise"), Op("float_in", C_FLOAT, "To the"),
                                Op("float_out", C_STORE_FLOAT, "Put Result in")], a="F**", pos=2,
        script="Power"),
    Cmd(143, "Raise e to Power", [Op("float_in", C_FLOAT, "Exponent"),
                                  Op("float_out", C_STORE_FLOAT, "Put Result in")], a="FEXP", script="Exp"),
    Cmd(144, "Natural Log", [Op("float_in", C_FLOAT, "Of"), Op("float_out", C_STORE_FLOAT, "Put Result in")],
        a="FLN", script="NaturalLog"),
    Cmd(145, "Log", [Op("float_in", C_FLOAT, "Of"), Op("float_out", C_STORE_FLOAT, "Put Result in")],
        a="FLOG", script="Log10"),
    Cmd(146, "Sine", [Op("float_in", C_FLOAT, "Of (Radians)"), Op("float_out", C_STORE_FLOAT, "Put Result in")],
        a="FSIN", script="Sine"),
    Cmd(147, "Cosine", [Op("float_in", C_FLOAT, "Of (Radians)"), Op("float_out", C_STORE_FLOAT, "Put Result in")],
        a="FCOS", script="Cosine"),
    Cmd(148, "Tangent", [Op("float_in", C_FLOAT, "Of (Radians)"), Op("float_out", C_STORE_FLOAT, "Put Result in")],
        a="FTAN", script="Tangent"),
    Cmd(149, "Arcsine", [Op("float_in", C_FLOAT, "Of"), Op("float_out", C_STORE_FLOAT, "Put Result in")],
        a="FASIN", script="Arcsine"),
    Cmd(150, "Arccosine", [Op("float_in", C_FLOAT, "Of"), Op("float_out", C_STORE_FLOAT, "Put Result in")],
        a="FACOS", script="Arccosine"),
    Cmd(151, "Arctangent", [Op("float_in", C_FLOAT, "Of"), Op("float_out", C_STORE_FLOAT, "Put Result in")],
        a="FATAN", script="Arctangent"),
    Cmd(152, "Round", [Op("float_in", C_FLOAT, "Value"), Op("num_out", C_STORE_INT, "Put Result in")],
        a="FROUND F>I", script="Round"),
    Cmd(153, "Truncate", [Op("float_in", C_FLOAT, "Value"), Op("num_out", C_STORE_INT, "Put Result in")],
        a="F>I", script="Truncate"),
    Cmd(154, "Clamp Float Variable", [Op("float_in", C_FLOAT, "High Limit"), Op("float_in", C_FLOAT, "Low Limit"),
                                      Op((0, 0, 0, W3_FV), C_NONE, "Float Variable")],
        a="FCLAMP", script="ClampFloatVariable"),
    Cmd(155, "Clamp Integer 32 Variable", [Op("i32_in", C_I32, "High Limit"), Op("i32_in", C_I32, "Low Limit"),
                                           Op("i32_out", C_NONE, "Integer 32 Variable")],
        a="CLAMP", script="ClampInt32Variable"),
    Cmd(156, "Generate Random Number", [Op("float_out", C_STORE_FLOAT, "Put in")], a="FRANDOM", pos=0,
        script="GenerateRandomNumber"),
    Cmd(157, "Seed Random Number", [Op("i32_in", C_I32, "Seed")], a="RANDOMIZE", script="SeedRandomNumber"),
]
group(8, math_cmds, ACTIONS)

# Miscellaneous
group(9, [
    Cmd(1, "Move", [Op((0xF0000000, 0x30000003, 0, NUMLIT | NUMVAR), C_FETCH, "From"),
                    Op((0x30000000, 0x20000002, 0, NUMVAR), C_STORE, "To")], a=" ", pos=1),
    Cmd(158, "Comment (Single Line)", [], a="\\", pos=0),
    # A pair of block comments encloses instructions that are not compiled; the compiler closes
    # a block left open at the end of the block.
    Cmd(159, "Comment (Block)", [], a="\\\\", pos=0),
    Cmd(180, "Delay (mSec)", [Op("i32_in", C_I32, "Milliseconds")], a="DELAY", script="DelayMsec"),
    Cmd(181, "Delay (Sec)", [Op("float_in", C_FLOAT, "Seconds")], a="1000.0 F* F>I DELAY", script="DelaySec"),
    Cmd(182, "Get Error Count", [Op("i32_out", C_STORE_I32, "Put in")], a="ERRORCOUNT@", pos=0,
        script="GetErrorCount"),
    Cmd(183, "Clear All Errors", [], a="CLEARERRORS", pos=0, script="ClearAllErrors"),
    Cmd(184, "Get Error Code of Current Error", [Op("i32_out", C_STORE_I32, "Put in")], a="ERRORCODE@",
        pos=0, script="GetErrorCodeOfCurrentError"),
    Cmd(185, "Remove Current Error and Point to Next Error", [], a="ERROR.NEXT", pos=0,
        script="RemoveCurrentError"),
    Cmd(186, "Add User Error to Queue", [Op("i32_in", C_I32, "Error Number")], a="USER.ERROR",
        script="AddUserErrorToQueue"),
    Cmd(187, "Add Message to Queue", [Op("i32_in", C_I32, "Severity"), Op("str_in", C_NONE, "Message")],
        a="MESSAGE.QUEUE", script="AddMessageToQueue"),
    Cmd(188, "Get Firmware Version", [Op("strvar", C_NONE, "Put in", prefix="FIRMWARE$@ ")], a="$MOVE",
        script="GetFirmwareVersion"),
    Cmd(189, "Get Available File Space", [Op("i32_out", C_STORE_I32, "Put in")], a="FILESPACE@", pos=0,
        script="GetAvailableFileSpace"),
    Cmd(190, "Save Strategy to Flash", [Op("int_out", C_STORE_I32, "Put Status in")], a="SAVE.FLASH", pos=0,
        script="SaveStrategyToFlash", req=REQ_NO_REDUNDANCY),
    Cmd(191, "Float Valid", [Op((0, 0, 0, W3_FV), C_NONE, "Float Variable"),
                             Op("i32_out", C_STORE_I32, "Put Result in")], a="FVALID?", script="FloatValid"),
], ACTIONS)

# Pointers (the commands whose operands keep their kinds when an item is retyped)
group(10, [
    Cmd(465, "Move to Pointer", [Op("ptr_target", C_NONE, "Object"), Op("ptr", C_NONE, "Pointer")],
        a="MoveToPointer", pos=1),
    Cmd(467, "Move from Pointer Table Element", [Op("index", C_I32, "From Index"),
                                                 Op("ptable", C_NONE, "Of Table"),
                                                 Op("ptr", C_NONE, "To Pointer")],
        a="TableMoveToPointer", pos=2),
    Cmd(4, "Move to Pointer Table", [Op("ptr_target", C_NONE, "Object"), Op("index", C_I32, "To Index"),
                                     Op("ptable", C_NONE, "Of Table")], a="TABLE!"),
    Cmd(377, "Clear Pointer", [Op("ptr", C_NONE, "Pointer")], a="CLEAR.POINTER"),
    Cmd(492, "Clear Pointer Table Element", [Op("index", C_I32, "Index"), Op("ptable", C_NONE, "Of Table")],
        a="0 -ROT TABLE!"),
    Cmd(493, "Get Type From Pointer", [Op("ptr", C_NONE, "Pointer"), Op("i32_out", C_STORE_I32, "Put in")],
        a="PTR.TYPE@", script="GetTypeFromPointer"),
    Cmd(560, "Get Pointer From Name", [Op("str_in", C_NONE, "Name"), Op("ptr", C_PTR_TARGET, "Pointer"),
                                       Op("i32_out", C_STORE_I32, "Put Status in")],
        a="NAME>POINTER", pos=2, script="GetPointerFromName"),
    Cmd(561, "Get Object Name From Pointer", [Op("ptr", C_NONE, "Pointer"),
                                              Op("strvar", C_NONE, "Put in", prefix="Obj>Name ")],
        a="$MOVE", script="GetObjectNameFromPointer"),
    Cmd(649, "Move Pointer Table Element to Pointer Table", [
        Op("index", C_I32, "From Index"), Op("ptable", C_NONE, "Of Table", suffix="TABLE@"),
        Op("index", C_I32, "To Index"), Op("ptable", C_NONE, "Of Table")], a="TABLE!"),
    Cmd(650, "Get Type From Pointer Table Element", [Op("index", C_I32, "Index"), Op("ptable", C_NONE, "Of Table"),
                                                     Op("i32_out", C_STORE_I32, "Put in")],
        a="TABLE@ PTR.TYPE@", pos=2, script="GetTypeFromPointerTableElement"),
], ACTIONS)

# PID loop
pid_cmds = []
PID_FLOATS = [("Setpoint", "SP"), ("Process Variable", "PV"), ("Output", "OUT"), ("Gain", "GAIN"),
              ("Integral", "TUNEI"), ("Derivative", "TUNED"), ("Scan Time", "SCAN")]
ident = 220
for label, word in PID_FLOATS:
    compact = label.replace(" ", "")
    if label != "Process Variable":
        pid_cmds.append(Cmd(ident, f"Set PID {label}", [Op("float_in", C_FLOAT, label), Op("pid", C_NONE, "On PID Loop")],
                            a=f"PID.{word}!", script=f"SetPid{compact}"))
    ident += 1
    pid_cmds.append(Cmd(ident, f"Get PID {label}", [Op("pid", C_NONE, "From PID Loop"),
                                                    Op("float_out", C_STORE_FLOAT, "Put in")],
                        a=f"PID.{word}@", script=f"GetPid{compact}"))
    ident += 1
pid_cmds += [
    Cmd(ident, "Set PID Mode", [Op("i32_in", C_I32, "Mode"), Op("pid", C_NONE, "On PID Loop")],
        a="PID.MODE!", script="SetPidMode"),
    Cmd(ident + 1, "Get PID Mode", [Op("pid", C_NONE, "From PID Loop"), Op("i32_out", C_STORE_I32, "Put in")],
        a="PID.MODE@", script="GetPidMode"),
]
group(11, pid_cmds, ACTIONS)

# String
group(12, [
    Cmd(240, "Move String", [Op("str_in", C_NONE, "From"), Op("strvar", C_NONE, "To")], a="$MOVE",
        script="MoveString"),
    Cmd(241, "Append String to String", [Op("str_in", C_NONE, "Append"), Op("strvar", C_NONE, "To")],
        a="$CAT", script="AppendString"),
    Cmd(242, "Append Character to String", [Op("i32_in", C_I32, "Append Character"), Op("strvar", C_NONE, "To")],
        a="$APPEND", script="AppendCharacter"),
    Cmd(243, "Clear String", [Op("strvar", C_NONE, "String")], a='" " SWAP $MOVE', script="ClearString"),
    Cmd(244, "Get String Length", [Op("str_in", C_NONE, "Of String"), Op("i32_out", C_STORE_I32, "Put in")],
        a="$LEN", script="GetStringLength"),
    Cmd(245, "Get Substring", [Op("str_in", C_NONE, "From String"), Op("i32_in", C_I32, "Start at Index"),
                               Op("i32_in", C_I32, "Number of Characters"), Op("strvar", C_NONE, "Move to")],
        a="$SUB", script="GetSubstring"),
    Cmd(246, "Find Substring in String", [Op("str_in", C_NONE, "Find"), Op("str_in", C_NONE, "In String"),
                                          Op("i32_out", C_STORE_I32, "Put Index in")], a="$FIND", pos=2,
        script="FindSubstringInString"),
    Cmd(247, "Get Nth Character", [Op("str_in", C_NONE, "From String"), Op("i32_in", C_I32, "Index"),
                                   Op("i32_out", C_STORE_I32, "Put in")], a="$INDEX", pos=2,
        script="GetNthCharacter"),
    Cmd(248, "Set Nth Character", [Op("i32_in", C_I32, "To Character"), Op("strvar", C_NONE, "In String"),
                                   Op("i32_in", C_I32, "At Index")], a="SETCHAR DROP", script="SetNthCharacter"),
    Cmd(249, "Convert String to Upper Case", [Op("strvar", C_NONE, "String")], a="$UPPER",
        script="StringToUpperCase"),
    Cmd(250, "Convert String to Lower Case", [Op("strvar", C_NONE, "String")], a="$LOWER",
        script="StringToLowerCase"),
    Cmd(251, "Trim String", [Op("strvar", C_NONE, "String")], a="$TRIM", script="TrimString"),
    Cmd(252, "Compare Strings", [Op("str_in", C_NONE, "Compare"), Op("str_in", C_NONE, "With"),
                                 Op("i32_out", C_STORE_I32, "Put Result in")], a="$COMPARE", pos=2,
        script="CompareStrings"),
    Cmd(253, "Move to String Table Element", [Op("str_in", C_NONE, "From"), Op("index", C_I32, "To Index"),
                                              Op("stable", C_STORED, "Of Table")], a="$MOVE"),
    Cmd(254, "Move from String Table Element", [Op("index", C_I32, "From Index"), Op("stable", C_STORED, "Of Table"),
                                                Op("strvar", C_NONE, "To")], a="$MOVE",
        script="MoveFromStringTableElement"),
    Cmd(255, "Append String to String Table Element", [Op("str_in", C_NONE, "Append"),
                                                       Op("index", C_I32, "To Index"),
                                                       Op("stable", C_STORED, "Of Table")], a="$CAT"),
    Cmd(256, "Get Length of String Table", [Op("stable", C_NONE, "Table"), Op("i32_out", C_STORE_I32, "Put in")],
        a="TABLE.LEN@", script="GetLengthOfStringTable"),
], ACTIONS)

# Time/date (the clock words leave their value on the stack)
time_cmds = []
ident = 280
for label, word in [("Hours", "HOURS"), ("Minutes", "MINUTES"), ("Seconds", "SECONDS"), ("Day", "DAY"),
                    ("Month", "MONTH"), ("Year", "YEAR")]:
    time_cmds.append(Cmd(ident, f"Get {label}", [Op("num_out", C_STORE_INT, "Put in")], a=f"{word}@", pos=0,
                         script=f"Get{label}"))
    time_cmds.append(Cmd(ident + 1, f"Set {label}", [Op("i32_in", C_I32, "To")], a=f"{word}!",
                         script=f"Set{label}"))
    ident += 2
time_cmds += [
    Cmd(292, "Get Day of Week", [Op("num_out", C_STORE_INT, "Put in")], a="WEEKDAY@", pos=0,
        script="GetDayOfWeek"),
    Cmd(293, "Get Julian Day", [Op("num_out", C_STORE_INT, "Put in")], a="JULIAN@", pos=0,
        script="GetJulianDay"),
    Cmd(294, "Get Seconds Since Midnight", [Op("num_out", C_STORE_INT, "Put in")], a="SECONDS.MIDNIGHT@",
        pos=0, script="GetSecondsSinceMidnight"),
    Cmd(295, "Copy Time to String", [Op("strvar", C_NONE, "Put in", prefix="TIME$@ ")], a="$MOVE",
        script="TimeToString"),
    Cmd(296, "Copy Date to String", [Op("strvar", C_NONE, "Put in", prefix="DATE$@ ")], a="$MOVE",
        script="DateToString"),
    Cmd(297, "Set Time", [Op("str_in", C_NONE, "To (HH:MM:SS)")], a="TIME$!", script="SetTime"),
    Cmd(298, "Set Date", [Op("str_in", C_NONE, "To (MM/DD/YYYY)")], a="DATE$!", script="SetDate"),
    Cmd(299, "Get System Time", [Op("i32_out", C_STORE_I32, "Put in")], a="MSEC@", pos=0,
        script="GetSystemTime"),
]
group(13, time_cmds, ACTIONS)

# Timing
group(14, [
    Cmd(310, "Start Timer", [Op("timer", C_NONE, "Timer")], a="TMR.START", script="StartTimer"),
    Cmd(311, "Stop Timer", [Op("timer", C_NONE, "Timer")], a="TMR.STOP", script="StopTimer"),
    Cmd(312, "Pause Timer", [Op("timer", C_NONE, "Timer")], a="TMR.PAUSE", script="PauseTimer"),
    Cmd(313, "Continue Timer", [Op("timer", C_NONE, "Timer")], a="TMR.CONT", script="ContinueTimer"),
    Cmd(314, "Set Down Timer Preset Value", [Op("float_in", C_FLOAT, "Target Value"),
                                             Op("dntimer", C_NONE, "Down Timer")],
        a="TMR.PRESET!", script="SetDownTimerPreset"),
    Cmd(315, "Set Up Timer Target Value", [Op("float_in", C_FLOAT, "Target Value"),
                                           Op("uptimer", C_NONE, "Up Timer")],
        a="TMR.TARGET!", script="SetUpTimerTarget"),
    Cmd(316, "Get Timer Value", [Op("timer", C_STORED, "Timer"), Op("float_out", C_STORE_FLOAT, "Put in")],
        a=" ", script="GetTimerValue"),
], ACTIONS)

# Conversions (677 and 678 are the older two-operand forms of 681 and 682)
NUM_TO_STR = dict(a="N>$", b="D>$", c="F>$", sel=0)
HEX_TO_STR = dict(a="N>HEX$", b="D>HEX$", c="F>HEX$", sel=0)
group(15, [
    Cmd(677, "Convert Number to String", [Op("num_in", C_STORED, "Convert"), Op("strvar", C_NONE, "Put Result in")],
        script="NumberToString", **NUM_TO_STR),
    Cmd(681, "Convert Number to String Field", [Op("num_in", C_STORED, "Convert"), Op("i32_in", C_I32, "Length"),
                                                Op("strvar", C_NONE, "Put Result in")],
        script="NumberToStringField", a="N>$.FIELD", b="D>$.FIELD", c="F>$.FIELD", sel=0),
    Cmd(678, "Convert Number to Hex String", [Op("int_in", C_STORED, "Convert"), Op("strvar", C_NONE, "Put Result in")],
        script="NumberToHexString", **HEX_TO_STR),
    Cmd(682, "Convert Number to Formatted Hex String", [Op("int_in", C_STORED, "Convert"),
                                                        Op("i32_in", C_I32, "Length"),
                                                        Op("strvar", C_NONE, "Put Result in")],
        script="NumberToFormattedHexString", a="N>HEX$.FIELD", b="D>HEX$.FIELD", c=" ", sel=0),
    Cmd(330, "Convert Float to String", [Op("float_in", C_FLOAT, "Convert"), Op("i32_in", C_I32, "Length"),
                                         Op("i32_in", C_I32, "Decimals"), Op("strvar", C_NONE, "Put Result in")],
        a="F>$.FMT", script="FloatToString"),
    Cmd(331, "Convert String to Float", [Op("str_in", C_NONE, "Convert"), Op("float_out", C_STORE_FLOAT, "Put Result in")],
        a="$>F", script="StringToFloat"),
    Cmd(332, "Convert String to Integer 32", [Op("str_in", C_NONE, "Convert"),
                                              Op("i32_out", C_STORE_I32, "Put Result in")],
        a="$>N", script="StringToInt32"),
    Cmd(333, "Convert String to Integer 64", [Op("str_in", C_NONE, "Convert"),
                                              Op("i64_out", C_STORE_I64, "Put Result in")],
        a="$>D", script="StringToInt64"),
    Cmd(334, "Convert Hex String to Number", [Op("str_in", C_NONE, "Convert"),
                                              Op("i32_out", C_STORE_I32, "Put Result in")],
        a="HEX$>N", script="HexStringToNumber"),
    Cmd(335, "Convert IEEE Hex String to Number", [Op("str_in", C_NONE, "Convert"),
                                                   Op("float_out", C_STORE_FLOAT, "Put Result in")],
        a="IEEE$>F", script="IeeeHexStringToNumber"),
    Cmd(336, "Convert Number to Formatted Float String", [Op("float_in", C_FLOAT, "Convert"),
                                                          Op("i32_in", C_I32, "Length"),
                                                          Op("strvar", C_NONE, "Put Result in")],
        a="F>$.E", script="NumberToFormattedFloatString"),
    Cmd(337, "Convert Integer 32 to IEEE Float", [Op("i32_in", C_I32, "Convert"),
                                                  Op("float_out", C_STORE_FLOAT, "Put Result in")],
        a="I>IEEE", script="Int32ToIeeeFloat"),
    Cmd(338, "Convert IEEE Float to Integer 32", [Op("float_in", C_FLOAT, "Convert"),
                                                  Op("i32_out", C_STORE_I32, "Put Result in")],
        a="IEEE>I", script="IeeeFloatToInt32"),
    Cmd(339, "Convert Fahrenheit to Celsius", [Op("float_in", C_FLOAT, "Convert"),
                                               Op("float_out", C_STORE_FLOAT, "Put Result in")],
        a="32.0 F- 5.0 F* 9.0 F/", script="FahrenheitToCelsius"),
    Cmd(340, "Convert Celsius to Fahrenheit", [Op("float_in", C_FLOAT, "Convert"),
                                               Op("float_out", C_STORE_FLOAT, "Put Result in")],
        a="9.0 F* 5.0 F/ 32.0 F+", script="CelsiusToFahrenheit"),
], ACTIONS)

# Tables
group(16, [
    Cmd(350, "Move to Numeric Table Element", [Op("num_in", C_FETCH, "From"), Op("index", C_I32, "To Index"),
                                               Op("ntable", C_STORE, "Of Table")], a=" ", pos=2),
    Cmd(351, "Move from Numeric Table Element", [Op("index", C_I32, "From Index"), Op("ntable", C_FETCH, "Of Table"),
                                                 Op("num_out", C_STORE, "To")], a=" ", pos=2),
    Cmd(352, "Move Numeric Table to Numeric Table", [Op("i32_in", C_I32, "From Index"), Op("ntable", C_NONE, "Of Table"),
                                                     Op("i32_in", C_I32, "To Index"), Op("ntable", C_NONE, "Of Table"),
                                                     Op("i32_in", C_I32, "Length")], a="TABLE>TABLE",
        script="MoveNumTableToNumTable"),
    Cmd(353, "Move Numeric Table Element to Numeric Table", [Op("i32_in", C_I32, "From Index"),
                                                             Op("ntable", C_FETCH, "Of Table"),
                                                             Op("i32_in", C_I32, "To Index"),
                                                             Op("ntable", C_STORE, "Of Table")], a=" ", pos=3),
    Cmd(354, "Fill Numeric Table", [Op("num_in", C_FETCH, "Value"),
                                                              Op("i32_in", C_I32, "Start Index"),
                                                              Op("i32_in", C_I32, "End Index"),
                                                              Op("ntable", C_NONE, "Of Table")], a="TABLE.FILL",
        b="TABLE.DFILL", c="TABLE.FFILL", script="FillNumericTable"),
    Cmd(355, "Shift Numeric Table Elements", [Op("i32_in", C_I32, "Shift Count"), Op("ntable", C_NONE, "Table")],
        a="TABLE.SHIFT", script="ShiftNumTableElements"),
    Cmd(356, "Get Length of Numeric Table", [Op("ntable", C_NONE, "Table"), Op("i32_out", C_STORE_I32, "Put in")],
        a="TABLE.LEN@", script="GetLengthOfNumTable"),
    Cmd(357, "Find Minimum in Float Table", [Op("i32_in", C_I32, "Start Index"), Op("i32_in", C_I32, "End Index"),
                                             Op("ftable", C_NONE, "Of Table"),
                                             Op("float_out", C_STORE_FLOAT, "Put in")],
        a="FTABLE.MIN", pos=3, script="FindMinInFloatTable"),
    Cmd(358, "Find Maximum in Float Table", [Op("i32_in", C_I32, "Start Index"), Op("i32_in", C_I32, "End Index"),
                                             Op("ftable", C_NONE, "Of Table"),
                                             Op("float_out", C_STORE_FLOAT, "Put in")],
        a="FTABLE.MAX", pos=3, script="FindMaxInFloatTable"),
    Cmd(359, "Get Average of Float Table", [Op("i32_in", C_I32, "Start Index"), Op("i32_in", C_I32, "End Index"),
                                            Op("ftable", C_NONE, "Of Table"),
                                            Op("float_out", C_STORE_FLOAT, "Put in")],
        a="FTABLE.AVG", pos=3, script="GetAverageOfFloatTable"),
    Cmd(360, "Write Numeric Table to Legacy Drive", [Op("ntable", C_NONE, "Table"), Op("str_in", C_NONE, "File Name"),
                                                     Op("i32_out", C_STORE_I32, "Put Status in")],
        a="HDD.TABLE!", pos=2, script="WriteNumTableToLegacyDrive", req=REQ_HDD),
    Cmd(361, "Read Numeric Table from Legacy Drive", [Op("str_in", C_NONE, "File Name"), Op("ntable", C_NONE, "Table"),
                                                      Op("i32_out", C_STORE_I32, "Put Status in")],
        a="HDD.TABLE@", pos=2, script="ReadNumTableFromLegacyDrive", req=REQ_HDD),
], ACTIONS)

# Quality assurance: the emitter appends the assert test after 707 to 710, the script
# compiler after 710, 719 and 720.
group(17, [
    Cmd(707, "QA Assert Equal", [Op("num_in", C_FETCH, "Value"), Op("num_in", C_FETCH, "Expected")],
        a="=", b="D=", c="F=", req=REQ_QA),
    Cmd(708, "QA Assert Not Equal", [Op("num_in", C_FETCH, "Value"), Op("num_in", C_FETCH, "Not Expected")],
        a="<>", b="D<>", c="F<>", req=REQ_QA),
    Cmd(709, "QA Assert Less Than", [Op("num_in", C_FETCH, "Value"), Op("num_in", C_FETCH, "Limit")],
        a="<", b="D<", c="F<", req=REQ_QA),
    Cmd(710, "QA Assert True", [Op("num_in", C_FETCH, "Value")], a="0<>", b="0.. D<>", c="0.0 F<>",
        req=REQ_QA, script="QaAssertTrue"),
    Cmd(719, "QA Fail with Value", [Op("num_in", C_FETCH, "Value")], a="*_HSV_QA1 N>$", b="*_HSV_QA1 D>$",
        c="*_HSV_QA1 F>$", req=REQ_QA, script="QaFailWithValue"),
    Cmd(720, "QA Fail with Values", [Op("num_in", C_FETCH, "Value"), Op("num_in", C_FETCH, "Second Value")],
        a="*_HSV_QA1 N>$ *_HSV_QA2 N>$", b="*_HSV_QA1 D>$ *_HSV_QA2 D>$",
        c="*_HSV_QA1 F>$ *_HSV_QA2 F>$", req=REQ_QA, script="QaFailWithValues"),
], ACTIONS)

# Numeric commands whose values follow the class of the operand they work on: the values are
# converted to that operand's class and the selector picks the word of that class.
group(8, [
    Cmd(600, "Clamp Numeric Variable", [Op("numvar", C_NONE, "Variable"), Op("numval", C_AS_0, "Low Limit"),
                                        Op("numval", C_AS_0, "High Limit")],
        a="CLAMP!", b="DCLAMP!", c="FCLAMP!", sel=0, script="ClampNumericVariable"),
    Cmd(601, "Add to Variable", [Op("numval", C_AS_1, "Add"), Op("numvar", C_NONE, "To Variable")],
        a="+!", b="D+!", c="F+!", sel=1, script="AddToVariable"),
    Cmd(602, "Scale Value", [Op("numval", C_AS_5, "Value"), Op("numval", C_AS_5, "Input Low"),
                             Op("numval", C_AS_5, "Input High"), Op("numval", C_AS_5, "Output Low"),
                             Op("numval", C_AS_5, "Output High"), Op("numvar", C_NONE, "Put Result in")],
        a="SCALE!", b="DSCALE!", c="FSCALE!", sel=5, script="ScaleValue"),
], ACTIONS)
group(16, [
    Cmd(603, "Add to Numeric Table Element", [Op("numval", C_AS_2, "Add"), Op("i32_in", C_I32, "To Index"),
                                              Op("ntable", C_NONE, "Of Table")],
        a="TABLE+!", b="TABLE.D+!", c="TABLE.F+!", sel=2, script="AddToNumTableElement"),
    Cmd(604, "Find Value in Numeric Table", [Op("numval", C_AS_3, "Find"), Op("i32_in", C_I32, "Start Index"),
                                             Op("i32_in", C_I32, "End Index"), Op("ntable", C_NONE, "In Table"),
                                             Op("i32_out", C_STORE_I32, "Put Index in")],
        a="TABLE.FIND", b="TABLE.DFIND", c="TABLE.FFIND", sel=3, pos=4, script="FindInNumTable"),
    Cmd(605, "Replace Value in Numeric Table", [Op("numval", C_AS_4, "Find"), Op("numval", C_AS_4, "Replace with"),
                                                Op("i32_in", C_I32, "Start Index"), Op("i32_in", C_I32, "End Index"),
                                                Op("ntable", C_NONE, "In Table")],
        a="TABLE.REPLACE", b="TABLE.DREPLACE", c="TABLE.FREPLACE", sel=4, script="ReplaceInNumTable"),
], ACTIONS)
# The two halves of a 64-bit integer (32-bit values are widened first).
group(15, [
    Cmd(606, "Get High Integer 32 of Integer 64", [Op("int_in", C_I64, "From"),
                                                   Op("i32_out", C_STORE_I32, "Put in")],
        a="D>HIGH", script="GetHighInt32OfInt64"),
    Cmd(607, "Get Low Integer 32 of Integer 64", [Op("int_in", C_I64, "From"), Op("i32_out", C_STORE_I32, "Put in")],
        a="D>I", script="GetLowInt32OfInt64"),
    Cmd(608, "Make Integer 64", [Op("i32_in", C_I32, "High Integer 32"), Op("i32_in", C_I32, "Low Integer 32"),
                                 Op("i64_out", C_STORE_I64, "Put in")],
        a="HIGH.LOW>D", pos=2, script="MakeInt64"),
], ACTIONS)
# Unit settings that only some families have.
group(6, [
    Cmd(609, "Set I/O Unit IP Address", [Op("str_in", C_NONE, "To Address"), Op("ethunit", C_NONE, "On I/O Unit")],
        a="UNIT.IP!", req=REQ_ETH, units=ETHERNET_UNITS, script="SetIoUnitIpAddress"),
    Cmd(610, "Get I/O Unit IP Address", [Op("ethunit", C_NONE, "From I/O Unit"),
                                         Op("strvar", C_NONE, "Put in", prefix="UNIT.IP@ ")],
        a="$MOVE", req=REQ_ETH, units=ETHERNET_UNITS, script="GetIoUnitIpAddress"),
    Cmd(611, "Set I/O Unit Watchdog Time", [Op("float_in", C_FLOAT, "Seconds"),
                                            Op("legacyunit", C_NONE, "On I/O Unit")],
        a="UNIT.WATCHDOG!", req=REQ_VINTRA, units=LEGACY_UNITS, script="SetIoUnitWatchdogTime"),
], ACTIONS)


# ---------------------------------------------------------------------------------------------
# Condition groups and conditions (numbers 100 to 199, as the instruction extension files use)
# ---------------------------------------------------------------------------------------------
CGROUPS = [
    (100, "Analog Point"), (101, "Chart"), (102, "Communication"), (103, "Digital Point"),
    (104, "Event/Reaction"), (105, "I/O Unit"), (106, "Logical"), (107, "Mathematical"),
    (108, "Miscellaneous"), (109, "Pointers"), (110, "PID Loop"), (111, "String"), (112, "Timing"),
    (113, "Quality Assurance"), (114, "Bitwise"),
]

CONDS = {}
group(100, [
    Cmd(1, "Analog Ramp Done?", [Op("aout", C_NONE, "Point")], a="RAMP.DONE?", script="IsAnalogRampDone"),
    Cmd(2, "Analog Value Within Limits?", [Op("apoint", C_FLOAT, "Is"), Op("float_in", C_FLOAT, "Low Limit"),
                                           Op("float_in", C_FLOAT, "High Limit")], a="FWITHIN?",
        script="IsAnalogValueWithinLimits"),
], CONDS)
group(101, [
    Cmd(3, "Chart Running?", [Op("chart", C_NONE, "Chart")], a="CHART.RUNNING?", script="IsChartRunning"),
    Cmd(5, "Chart Stopped?", [Op("chart", C_NONE, "Chart")], a="CHART.STOPPED?", script="IsChartStopped"),
    Cmd(6, "Chart Suspended?", [Op("chart", C_NONE, "Chart")], a="CHART.SUSPENDED?",
        script="IsChartSuspended"),
], CONDS)
group(102, [
    Cmd(7, "Communication Open?", [Op("comm", C_NONE, "Communication Handle")], a="COM.OPEN?",
        script="IsCommunicationOpen"),
    Cmd(8, "Characters Waiting?", [Op("comm", C_NONE, "Communication Handle")], a="COM.AVAIL@ 0<>",
        script="AreCharactersWaiting"),
], CONDS)
group(103, [
    Cmd(9, "On?", [Op("dpoint", C_NONE, "Point")], a="ON?", script="IsOn"),
    Cmd(10, "Off?", [Op("dpoint", C_NONE, "Point")], a="OFF?", script="IsOff"),
    Cmd(11, "On-Latch Set?", [Op("latchin", C_NONE, "Point")], a="+LATCH@", script="IsOnLatchSet"),
    Cmd(12, "Off-Latch Set?", [Op("latchin", C_NONE, "Point")], a="-LATCH@", script="IsOffLatchSet"),
    Cmd(13, "Counter Greater Than?", [Op("counter", C_NONE, "Point"), Op("int_in", C_I32, "Value")],
        a="SWAP CNTR@I SWAP >", script="IsCounterGreaterThan"),
], CONDS)
group(104, [
    Cmd(14, "Event Occurred?", [Op("er", C_NONE, "Event/Reaction")], a="E/R.OCCURRED?",
        script="HasEventOccurred", req=REQ_VINTRA),
    Cmd(15, "Event Occurring?", [Op("er", C_NONE, "Event/Reaction")], a="E/R.OCCURRING?",
        script="IsEventOccurring", req=REQ_VINTRA),
    Cmd(16, "Event/Reaction Enabled?", [Op("er", C_NONE, "Event/Reaction")], a="E/R.ENABLED?",
        script="IsEventReactionEnabled", req=REQ_VINTRA),
], CONDS)
group(105, [
    Cmd(17, "I/O Unit Communication Enabled?", [Op("unit", C_NONE, "I/O Unit")], a="UNIT.ENABLED?",
        script="IsIoUnitCommunicationEnabled"),
    Cmd(18, "I/O Unit Ready?", [Op("unit", C_NONE, "I/O Unit")], a="UNIT.READY?", script="IsIoUnitReady"),
], CONDS)
group(106, [
    Cmd(19, "Variable True?", [Op("int_in", C_INTW, "Is")], a="0<>", b="0.. D<>", c=" ", script="IsVariableTrue"),
    Cmd(20, "Variable False?", [Op("int_in", C_INTW, "Is")], a="0=", b="0.. D=", c=" ", script="IsVariableFalse"),
], CONDS)
COMPARISONS = [("Equal?", "=", "D=", "F=", "Equal to"), ("Not Equal?", "<>", "D<>", "F<>", "Not Equal to"),
               ("Greater?", ">", "D>", "F>", "Greater Than"),
               ("Greater Than or Equal?", ">=", "D>=", "F>=", "Greater or Equal to"),
               ("Less?", "<", "D<", "F<", "Less Than"),
               ("Less Than or Equal?", "<=", "D<=", "F<=", "Less or Equal to")]
cmp_cmds = []
for n, (name, a, b, c, prompt) in enumerate(COMPARISONS):
    cmp_cmds.append(Cmd(30 + n, name, [Op("num_in", C_FETCH, "Is"), Op("num_in", C_FETCH, prompt)],
                        a=a, b=b, c=c))
cmp_cmds += [
    Cmd(36, "Within Limits?", [Op("num_in", C_FETCH, "Is"), Op("num_in", C_FETCH, "Low Limit"),
                               Op("num_in", C_FETCH, "High Limit")], a="WITHIN?", b="DWITHIN?", c="FWITHIN?",
        script="IsWithinLimits"),
    Cmd(37, "Float Valid?", [Op((0, 0, 0, W3_FV), C_NONE, "Is")], a="FVALID?", script="IsFloatValid"),
    Cmd(38, "Equal to Numeric Table Element?", [Op("num_in", C_FETCH, "Is"), Op("index", C_I32, "At Index"),
                                                Op("ntable", C_FETCH, "Of Table")], a="=", b="D=", c="F=",
        script="IsEqualToNumTableElement"),
]
group(107, cmp_cmds, CONDS)
group(108, [
    Cmd(26, "Comment (Single Line)", [], a="\\", pos=0),
    Cmd(27, "Comment (Block)", [], a="\\\\", pos=0),
    # Replaces the result combined so far by its opposite; it adds no result of its own.
    Cmd(115, "Invert Result So Far", [], a="LNOT", pos=0),
], CONDS)
group(109, [
    # The null tests take the pointer's name from the text that follows the word.
    Cmd(100, "Pointer Equal to Null?", [Op("ptr", C_NONE, "Pointer")], a="Pointer=Null?", pos=0),
    Cmd(645, "Pointer Table Element Equal to Null?", [Op("index", C_I32, "Index"), Op("ptable", C_NONE, "Of Table")],
        a="TablePointer=Null?", script="IsPointerTableElementNull"),
    Cmd(646, "Pointers Equal?", [Op("ptr", C_NONE, "Pointer"), Op("ptr", C_NONE, "Equal to Pointer")], a="=",
        script="ArePointersEqual"),
], CONDS)
group(110, [
    Cmd(40, "PID Loop in Auto Mode?", [Op("pid", C_NONE, "PID Loop")], a="PID.AUTO?", script="IsPidLoopInAuto"),
], CONDS)
group(111, [
    Cmd(41, "String Equal?", [Op("str_in", C_NONE, "Is"), Op("str_in", C_NONE, "Equal to")], a="$=",
        script="IsStringEqual"),
    Cmd(42, "String Empty?", [Op("str_in", C_NONE, "Is")], a="$LEN 0=", script="IsStringEmpty"),
    Cmd(43, "String Contains?", [Op("str_in", C_NONE, "Does"), Op("str_in", C_NONE, "Contain")],
        a="SWAP $FIND 0>=", script="DoesStringContain"),
    Cmd(44, "String Equal to String Table Element?", [Op("str_in", C_NONE, "Is"), Op("index", C_I32, "At Index"),
                                                      Op("stable", C_STORED, "Of Table")], a="$=",
        script="IsStringEqualToStringTableElement"),
], CONDS)
group(112, [
    Cmd(45, "Timer Expired?", [Op("timer", C_NONE, "Timer")], a="TMR.EXPIRED?", script="HasTimerExpired"),
    Cmd(46, "Timer Stopped?", [Op("timer", C_NONE, "Timer")], a="TMR.STOPPED?", script="IsTimerStopped"),
    Cmd(47, "Timer Paused?", [Op("timer", C_NONE, "Timer")], a="TMR.PAUSED?", script="IsTimerPaused"),
], CONDS)
group(113, [
    Cmd(118, "QA Assert True?", [Op("num_in", C_FETCH, "Value")], a="0<>", b="0.. D<>", c="0.0 F<>",
        req=REQ_QA, script="QaIsTrue"),
    Cmd(119, "QA Assert Equal?", [Op("num_in", C_FETCH, "Value"), Op("num_in", C_FETCH, "Expected")],
        a="QA.EQUAL?", b="QA.DEQUAL?", c="QA.FEQUAL?", req=REQ_QA, script="QaIsEqual"),
    Cmd(120, "QA Assert Nonzero?", [Op("num_in", C_FETCH, "Value")], a="QA.NONZERO?", b="QA.DNONZERO?",
        c="QA.FNONZERO?", req=REQ_QA, script="QaIsNonzero"),
], CONDS)
group(114, [
    Cmd(48, "Bit On?", [Op("int_in", C_INTW, "In"), Op("i32_in", C_I32, "Bit")], a="BIT@", b="DBIT@", c=" ",
        script="IsBitOn"),
    Cmd(49, "Bit Off?", [Op("int_in", C_INTW, "In"), Op("i32_in", C_I32, "Bit")], a="BIT@ 0=", b="DBIT@ 0=",
        c=" ", script="IsBitOff"),
    # Both values in their own width, widened together when either is 64-bit.
    Cmd(50, "Bit Mask On?", [Op((0xF0000000, 0, 0, W3_I32L | W3_I64L | W3_I32V | W3_I64V), C_WIDEN, "In"),
                             Op("int_in", C_WIDEN, "Mask")],
        a="OVER AND =", b="2OVER DAND D=", c=" ", script="IsBitMaskOn"),
], CONDS)


# ---------------------------------------------------------------------------------------------
# Checks and output
# ---------------------------------------------------------------------------------------------
def printable(text, limit, what):
    if any(ord(ch) < 32 or ord(ch) > 127 for ch in text):
        raise SystemExit(f"{what}: non-printable character in {text!r}")
    if len(text) > limit:
        raise SystemExit(f"{what}: {text!r} longer than {limit}")
    if "," in text or ";" in text or "/*" in text:
        raise SystemExit(f"{what}: separator in {text!r}")
    if text == "":
        raise SystemExit(f"{what}: empty field")


def check(cmds, is_condition):
    scripts = {}
    for cmd in cmds.values():
        where = f"{'condition' if is_condition else 'action'} {cmd.id} {cmd.name!r}"
        printable(cmd.name, 199, where)
        for word in (cmd.a, cmd.b, cmd.c):
            printable(word, 150, where)
        if cmd.pos > 255 or len(cmd.ops) > 13:
            raise SystemExit(where + ": too many operands")
        if cmd.sel is not None and not 0 <= cmd.sel < len(cmd.ops):
            raise SystemExit(where + ": selector outside the operands")
        for op in cmd.ops:
            printable(op.prompt, 25, where)
            for text in (op.prefix, op.suffix):
                if text is not None:
                    printable(text, 25, where)
                    if "%" in text:
                        raise SystemExit(where + ": '%' in a prefix or suffix")
            w0, w1, units, w3 = op.kind
            if w0 & ~VALID[0] or w1 & ~VALID[1] or (units & 0xFFFFFFFF) & ~VALID[2] or (units >> 32) & ~7 \
                    or w3 & ~VALID[3]:
                raise SystemExit(where + ": operand kind outside the valid bits")
            if not (w0 or w1 or units or w3):
                raise SystemExit(where + ": operand accepts nothing")
            if op.conv in (C_STORE, C_STORE_INT, C_STORE_FLOAT, C_STORE_I32, C_STORE_I64) and w3 & NUMLIT:
                raise SystemExit(where + ": a literal cannot receive a result")
        blank = all(w == " " for w in (cmd.a, cmd.b, cmd.c))
        for index, op in enumerate(cmd.ops):
            if op.conv in STORES and index < cmd.pos and not blank:
                raise SystemExit(where + f": operand {index} stores before the command word is written")
            if op.conv not in STORES and index >= cmd.pos and index == len(cmd.ops) - 1 and cmd.pos < len(cmd.ops) \
                    and not (op.prefix or op.suffix) and not is_condition and cmd.pos != 0 \
                    and cmd.id not in (465, 467):  # their word takes the pointer's name that follows it
                raise SystemExit(where + ": word written before a last operand that stores nothing")
        if cmd.script:
            if not re.fullmatch(r"[A-Za-z][A-Za-z0-9_]*", cmd.script) or len(cmd.script) < 2:
                raise SystemExit(where + ": bad script name")
            count = len(cmd.ops) + (1 if is_condition else 0)
            if count not in (cmd.pos, cmd.pos + 1):
                raise SystemExit(where + ": script name on a command that fits no script form")
            if cmd.script.lower() in (w.lower() for w in RESERVED):
                raise SystemExit(where + ": script name is a reserved word")
            scripts[cmd.script.lower()] = cmd
    return scripts


def hexword(value):
    return f"{value:X}"


def record(cmd, help_base):
    fields = [cmd.name, str(cmd.id), str(cmd.group), hexword(cmd.req), cmd.a, cmd.c, str(len(cmd.ops)),
              str(help_base + cmd.id), str(cmd.pos), cmd.b,
              "-" if cmd.units is None else hexword(cmd.units),
              cmd.script if cmd.script else " ", "0",
              "-" if cmd.sel is None else str(cmd.sel)]
    lines = [",".join(fields) + ","]
    for op in cmd.ops:
        w0, w1, units, w3 = op.kind
        parts = [hexword(w0), hexword(w1), hexword(units), hexword(w3), str(op.conv), op.prompt]
        if op.prefix is not None or op.suffix is not None:
            parts.append(op.prefix if op.prefix is not None else " ")
        if op.suffix is not None:
            parts.append(op.suffix)
        lines.append(",".join(parts) + ",")
    return "\n".join(lines) + "\n;\n"


HEADER = """0
/* Zel Control {what} definitions.

   One record per command, ended by a semicolon. The first line of a record holds:
   name, id, group, requirement word (hex), controller word for 32-bit integers,
   controller word for floats, operand count, help topic, word position, controller word for
   64-bit integers, I/O unit filter (hex, 64-bit), script name, option word (hex), selector operand.
   A blank word means none. A field made only of "-" is not given: the unit filter then
   admits every unit kind and there is no selector operand.

   Then one line per operand: kind word 0, kind word 1, 64-bit I/O unit kinds,
   kind word 3 (all hex), conversion type, prompt, and an optional controller prefix and suffix.

   Records are listed by group. Nothing but a comment may hold a slash followed by a star. */
;
"""


def write_commands(path, what, cmds, groups, help_base):
    by_group = {}
    for cmd in cmds.values():
        by_group.setdefault(cmd.group, []).append(cmd)
    out = [HEADER.format(what=what)]
    names = dict(groups)
    for number, _ in groups:
        members = sorted(by_group.get(number, []), key=lambda c: c.id)
        if not members:
            continue
        out.append(f"\n/* {names[number]} */\n;\n")
        for cmd in members:
            out.append(record(cmd, help_base))
    missing = set(by_group) - set(names)
    if missing:
        raise SystemExit(f"commands in unknown groups {missing}")
    out.append("\nEND;\n")
    text = "".join(out)
    for rec in text.split(";"):
        if "/*" in rec:
            continue
        if len(rec) >= 1024:
            raise SystemExit(f"record too long: {rec[:60]!r}")
    with open(path, "w", newline="\n") as f:
        f.write(text)


def write_groups(path, groups):
    with open(path, "w", newline="\n") as f:
        f.write(f"{len(groups)}\n")
        for number, name in groups:
            f.write(f"{name},{number}\n")


def main():
    action_scripts = check(ACTIONS, False)
    condition_scripts = check(CONDS, True)
    clash = set(action_scripts) & set(condition_scripts)
    if clash:
        raise SystemExit(f"script names used twice: {clash}")
    for table in (ACTIONS, CONDS):
        names = [c.name.lower() for c in table.values()]
        if len(names) != len(set(names)):
            raise SystemExit("duplicate command names")
    write_commands(os.path.join(DEF, "actions.zel.def"), "action", ACTIONS, AGROUPS, 10000)
    write_commands(os.path.join(DEF, "conds.zel.def"), "condition", CONDS, CGROUPS, 20000)
    write_groups(os.path.join(DEF, "agroups.zel.def"), AGROUPS)
    write_groups(os.path.join(DEF, "cgroups.zel.def"), CGROUPS)
    print(f"{len(ACTIONS)} actions, {len(CONDS)} conditions")


main()


# ---------------------------------------------------------------------------------------------
# Type-mask bit names (bitmskid.zel.def). Order matters: a mask is named after the first
# definition it meets, so feature bits come before the point kinds they qualify, and the
# pointer bit comes after every kind a pointer can point to.
# ---------------------------------------------------------------------------------------------
F_ETH, F_VINTRA = 0x2, 0x8
BITS = [
    # word 0: digital point features, then the digital point kinds
    (0, 0x1, 0, "Counter"), (0, 0x2, 0, "Quadrature Counter"), (0, 0x4, 0, "High-Speed Counter"),
    (0, 0x8, 0, "High-Speed Quadrature Counter"), (0, 0x10, 0, "On-Pulse Measurement"),
    (0, 0x20, 0, "Off-Pulse Measurement"), (0, 0x40, 0, "Frequency Measurement"),
    (0, 0x80, 0, "Period Measurement"), (0, 0x100, 0, "On-Time Totalizer"),
    (0, 0x200, 0, "Off-Time Totalizer"), (0, 0x10000, 0, "Time-Proportional Output"),
    (0, 0x20000, 0, "Pulse Generator Output"), (0, 0x40000, 0, "On-Time Totalizer Output"),
    (0, 0x80000, 0, "Off-Time Totalizer Output"),
    (0, 0x40000000, 0, "Digital Input"), (0, 0x80000000, 0, "Simple Digital Input"),
    (0, 0x10000000, 0, "Digital Output"), (0, 0x20000000, 0, "Simple Digital Output"),
    # word 1
    (1, 0x1, 0, "Analog Input"), (1, 0x2, 0, "Analog Output"),
    (1, 0x10000000, 0, "Extended Analog Input"), (1, 0x20000000, 0, "Extended Analog Output"),
    (1, 0x4, 0, "PID Loop"), (1, 0x200, F_VINTRA, "Legacy PID Loop"),
    (1, 0x8, F_VINTRA, "Digital Event/Reaction"), (1, 0x10, F_VINTRA, "Analog Event/Reaction"),
    (1, 0x20, F_VINTRA, "Mixed Event/Reaction"), (1, 0x40, F_VINTRA, "Serial Event/Reaction"),
    (1, 0x80, F_VINTRA, "Event/Reaction Group"), (1, 0x100, 0, "Chart"), (1, 0x400, 0, "Serial Channel"),
]
BITS += [(2, bit, flags, name) for bit, flags, name in [
    (0x1, 0, "Digital Rack I/O Unit"),
    (0x2, F_VINTRA, "Digital Multifunction I/O Unit"),
    (0x4, F_VINTRA, "Digital Remote Simple I/O Unit"),
    (0x8, F_VINTRA, "Analog I/O Unit"),
    (0x10, 0, "Mixed 64-Channel I/O Unit"),
    (0x20, 0, "Mixed 64-Channel Compact I/O Unit"),
    (0x100, 0, "Mixed 64-Channel Serial I/O Unit"),
    (0x200, 0, "Mixed 64-Channel PID I/O Unit"),
    (0x1000, F_VINTRA, "Analog Multifunction I/O Unit"),
    (0x2000, F_VINTRA, "Digital Four-Address I/O Unit"),
    (0x4000, F_VINTRA, "Analog Four-Address I/O Unit"),
    (0x10000, F_VINTRA, "Digital Multifunction Ethernet I/O Unit"),
    (0x20000, F_VINTRA, "Digital Remote Simple Paired I/O Unit"),
    (0x40000, F_ETH, "Digital 64-Channel Ethernet I/O Unit"),
    (0x80000, F_ETH, "Mixed Ethernet Rack I/O Unit"),
    (0x100000, F_ETH, "Digital 64-Channel Ethernet Rack I/O Unit"),
    (0x200000, F_ETH, "Mixed Compact Ethernet Rack I/O Unit"),
    (0x400000, F_ETH, "Mixed 64-Channel Ethernet Brain I/O Unit"),
    (0x800000, F_ETH, "Mixed 64-Channel Wireless I/O Unit"),
    (0x1000000, 0, "Digital Quad Rack I/O Unit"),
    (0x2000000, 0, "Analog Rack I/O Unit"),
    (0x4000000, 0, "Modular I/O Unit"),
    (0x8000000, 0, "Modular Expansion I/O Unit"),
    (0x10000000, 0, "Mixed 32-Channel I/O Unit"),
    (0x20000000, 0, "Mixed Compact 64-Channel I/O Unit"),
    (0x40000000, 0, "High-Density Mixed I/O Unit"),
    (0x80000000, 0, "Mixed Extended 64-Channel I/O Unit"),
]]
BITS += [(4, 0x1, 0, "Remote Mixed I/O Unit"), (4, 0x2, 0, "Remote Expanded Mixed I/O Unit"),
         (4, 0x4, 0, "Remote Analog Input Unit")]
BITS += [(3, bit, 0, name) for bit, name in [
    (0x8, "Integer 32 Variable"), (0x4000, "Integer 64 Variable"), (0x10, "Float Variable"),
    (0x20, "Down Timer Variable"), (0x2000, "Up Timer Variable"), (0x40, "String Variable"),
    (0x40000, "Communication Handle"), (0x100, "Integer 32 Table"), (0x10000, "Integer 64 Table"),
    (0x200, "Float Table"), (0x400, "Timer Table"), (0x800, "String Table"), (0x1000, "Pointer Table"),
    (0x1, "Integer 32 Literal"), (0x8000, "Integer 64 Literal"), (0x2, "Float Literal"),
    (0x4, "String Literal"), (0x80000000, "Pointer Variable"),
]]

WORD_VALID = (0xF00F03FF, 0x300077FF, 0xFFFF733F, 0x8005FF7F, 0x7)


def write_bitmask(path):
    seen = set()
    for word, bit, flags, name in BITS:
        if bit & (bit - 1) or bit & ~WORD_VALID[word] or (word, bit) in seen:
            raise SystemExit(f"bad or repeated bit {word}:{bit:X}")
        seen.add((word, bit))
        low = name.lower()
        if low < "all valid types":
            raise SystemExit(f"{name!r} would sort before the 'All Valid Types' entry")
        if len(name) > 300 or any(ord(ch) < 32 or ord(ch) > 126 for ch in name):
            raise SystemExit(f"bad name {name!r}")
    for word, valid in enumerate(WORD_VALID):
        if word == 1:
            valid &= ~0x7000  # valid, but the kind of no item
        for n in range(32):
            bit = 1 << n
            if valid & bit and (word, bit) not in seen:
                raise SystemExit(f"valid bit {word}:{bit:X} has no name")
    with open(path, "w", newline="\n") as f:
        f.write("0\n")
        f.write(f"{len(BITS)}\n")
        for word, bit, flags, name in BITS:
            f.write(f"{bit:X},{word},{flags:X},{name}\n")


write_bitmask(os.path.join(DEF, "bitmskid.zel.def"))
print(f"{len(BITS)} type-mask bit names")


# ---------------------------------------------------------------------------------------------
# Read the written files back the way the program does and compare with the tables.
# ---------------------------------------------------------------------------------------------
def count_line_commas(text, start=0):
    count = 0
    for ch in text[start:]:
        if ch == "\0":
            break
        if ch == ",":
            count += 1
        elif ch == "\n" and count > 0:
            break
    return count


def copy_printable(text, n):
    return "".join(ch for ch in text if 32 <= ord(ch) <= 127)[: n - 1]


HEXDIGITS = set("0123456789abcdefABCDEF")


def copy_hex(text, n):
    digits = "".join(ch for ch in text if ch in HEXDIGITS)[:n]
    return (digits if digits else "0"), bool(digits)


def read_decimal(text):
    m = re.match(r"[0-9]*", copy_hex(text, 10)[0])
    return int(m.group(0)) if m.group(0) else 0


class Tokenizer:
    def __init__(self, text):
        self.buf = list(text)
        self.pos = 0

    def next(self, seps=","):
        n = len(self.buf)
        while self.pos < n and self.buf[self.pos] in seps:
            self.pos += 1
        if self.pos >= n:
            return None, None
        start = self.pos
        while self.pos < n and self.buf[self.pos] not in seps:
            self.pos += 1
        field = "".join(self.buf[start:self.pos])
        if self.pos < n:
            self.buf[self.pos] = "\0"
            self.pos += 1
        return field, start

    def text_from(self, start):
        return "".join(self.buf[start:])


def parse_record(text):
    c = count_line_commas(text)
    if c > 14:
        raise ValueError("more than 14 commas")
    tok = Tokenizer(text)

    def need(seps=","):
        field, start = tok.next(seps)
        if field is None:
            raise ValueError("missing field")
        return field, start

    rec = {}
    rec["name"] = copy_printable(need()[0], 200)
    rec["id"] = read_decimal(need()[0])
    rec["group"] = read_decimal(need()[0])
    rec["req"] = int(copy_hex(need()[0], 10)[0], 16)
    rec["a"] = copy_printable(need()[0], 151)
    rec["c"] = copy_printable(need()[0], 151)
    rec["count"] = read_decimal(need()[0]) & 0xFF
    rec["help"] = read_decimal(need()[0])
    rec["pos"] = read_decimal(need()[0]) & 0xFF
    rec["b"], rec["units"], rec["script"], rec["option"], rec["sel"] = "", (1 << 64) - 1, "", 0, -1
    if 11 <= c <= 14:
        rec["b"] = copy_printable(need()[0], 151)
        digits, found = copy_hex(need()[0], 18)
        if found:
            rec["units"] = int(digits, 16)
    if 12 <= c <= 14:
        rec["script"] = copy_printable(need()[0], 200)
    if 13 <= c <= 14:
        digits, found = copy_hex(need()[0], 10)
        if found:
            rec["option"] = int(digits, 16)
    if c == 14:
        digits, found = copy_hex(need()[0], 10)
        if found:
            rec["sel"] = read_decimal(digits)
    ops = []
    for _ in range(rec["count"]):
        field, start = need()
        w0 = int(copy_hex(field, 10)[0], 16)
        ndigits = sum(1 for ch in field if ch in HEXDIGITS)
        d = count_line_commas(tok.text_from(start), ndigits + 2)
        w1 = int(copy_hex(need()[0], 10)[0], 16)
        units = int(copy_hex(need(", ")[0], 18)[0], 16)
        w3 = int(copy_hex(need(", ")[0], 10)[0], 16)
        conv = read_decimal(need()[0])
        prompt = copy_printable(need()[0], 26)
        prefix = suffix = ""
        if d > 5:
            prefix = copy_printable(need()[0], 26)
        if d > 6:
            suffix = copy_printable(need()[0], 26)
        ops.append(((w0, w1, units, w3), conv, prompt, prefix, suffix))
    rec["ops"] = ops
    return rec


def read_command_file(path):
    data = open(path, "rb").read().decode("ascii")
    records, pos = [], 0
    while True:
        end = data.find(";", pos)
        text = data[pos:] if end < 0 else data[pos:end]
        if len(text) >= 1024:
            raise ValueError("record too long")
        letters = "".join(ch for ch in text if ch.isascii() and ch.isalpha())[:10]
        if end < 0 or letters == "END":
            return records
        pos = end + 1
        if "/*" in text:
            continue
        records.append(parse_record(text))


def verify(path, table):
    records = read_command_file(path)
    if len(records) != len(table):
        raise SystemExit(f"{path}: {len(records)} records, expected {len(table)}")
    for rec in records:
        cmd = table[rec["id"]]
        expected = dict(name=cmd.name, group=cmd.group, req=cmd.req, a=cmd.a, c=cmd.c, count=len(cmd.ops),
                        pos=cmd.pos, b=cmd.b, script=cmd.script or " ", sel=-1 if cmd.sel is None else cmd.sel,
                        units=(1 << 64) - 1 if cmd.units is None else cmd.units)
        for key, value in expected.items():
            if rec[key] != value:
                raise SystemExit(f"{path}: id {cmd.id} field {key}: read {rec[key]!r}, meant {value!r}")
        for got, op in zip(rec["ops"], cmd.ops):
            meant = (op.kind, op.conv, op.prompt, op.prefix or ("" if op.suffix is None else " "), op.suffix or "")
            if got != meant:
                raise SystemExit(f"{path}: id {cmd.id} operand read {got!r}, meant {meant!r}")


verify(os.path.join(DEF, "actions.zel.def"), ACTIONS)
verify(os.path.join(DEF, "conds.zel.def"), CONDS)
print("read back: every record parses as meant")


# ---------------------------------------------------------------------------------------------
# Glossary of the controller words (def/controller-words.md). The command words come from the
# tables above with stack effects worked out from their operands; the words the code emitter
# and the script compiler write around operands, and the words commands build their phrases
# from, are listed here. Every word of every phrase, prefix and suffix must be one of them.
# ---------------------------------------------------------------------------------------------
CORE = [
    # Written around operands by the code emitter and the script compiler.
    ("@@", "( var -- x )", "fetch of a variable or point in its own type"),
    ("@@F", "( var -- f )", "fetch as a float"),
    ("@@I", "( var -- n )", "fetch as a 32-bit integer"),
    ("@!", "( x var -- )", "store in the variable's own type"),
    ("I@!", "( n var -- )", "store of a 32-bit integer into a float or point"),
    ("F@!", "( f var -- )", "store of a float into an integer variable"),
    ("TABLE@", "( n table -- x )", "fetch of a table element"),
    ("TABLE@F", "( n table -- f )", "fetch of a table element as a float"),
    ("TABLE@I", "( n table -- n )", "fetch of a table element as a 32-bit integer"),
    ("TABLE!", "( x n table -- )", "store into a table element"),
    ("ITABLE!", "( n n table -- )", "store of a 32-bit integer into a float table element"),
    ("FTABLE!", "( f n table -- )", "store of a float into an integer table element"),
    ("2TABLE!", "( d n table -- )", "store into a 64-bit table element"),
    ("$TABLE@", "( n $table -- $ )", "fetch of a string table element"),
    ("I>F", "( n -- f )", "conversion"), ("I>D", "( n -- d )", "conversion"),
    ("D>I", "( d -- n )", "conversion"), ("D>F", "( d -- f )", "conversion"),
    ("F>I", "( f -- n )", "conversion"), ("F>D", "( f -- d )", "conversion"),
    ("CNTR@I", "( point -- n )", "fetch of a counter"),
    ("PULSE@F", "( point -- f )", "fetch of a pulse measurement"),
    ("FREQ@I", "( point -- n )", "fetch of a frequency"),
    ("PERIOD@F", "( point -- f )", "fetch of a period"),
    ("DIG@I", "( point -- n )", "fetch of a time-proportional output's state"),
    ("F!TPO%", "( f point -- )", "store of a time-proportional output's percent"),
    ("MOMO>BANK", "( mask mask n unit -- )", "store of a unit's digital state"),
    ("CALL.SUB", "( args xt -- status )", "subroutine call"),
    ("PARAM", "( n -- var )", "a subroutine's reference parameter"),
    ("[']", "( -- xt )", "a pointer's target (conversion type 13)"),
    ("$MOVE", "( $ $var -- )", "string moves"), ("$CAT", "( $ $var -- )", "script string +="),
    ("$APPEND", "( n $var -- )", "script character +="),
    ("LNOT", "( flag -- flag )", "QA assert tests"),
    # Stack words and other words the command phrases are made of.
    ("DUP", "( x -- x x )", "stack word"), ("DROP", "( x -- )", "stack word"), ("SWAP", "( a b -- b a )", "stack word"),
    ("OVER", "( a b -- a b a )", "stack word"), ("-ROT", "( a b c -- c a b )", "stack word"),
    ("2OVER", "( d1 d2 -- d1 d2 d1 )", "stack word"), ("0..", "( -- d )", "64-bit zero"),
    ("CLR.MIN", "( point -- )", "phrase word"), ("CLR.MAX", "( point -- )", "phrase word"),
    ("CLR.PULSE@F", "( point -- f )", "phrase word"), ("FROUND", "( f -- f )", "phrase word"),
    ("0>=", "( n -- flag )", "phrase word"), ("SETCHAR", "( n $var n -- n )", "phrase word"),
    ("Obj>Name", "( object -- $ )", "operand prefix"),
    ("COM.HANDLE@", "( comm -- $ )", "operand prefix"), ("UNIT.IP@", "( unit -- $ )", "operand prefix"),
    ("FIRMWARE$@", "( -- $ )", "operand prefix"), ("TIME$@", "( -- $ )", "operand prefix"),
    ("DATE$@", "( -- $ )", "operand prefix"),
]

CORE_WORDS = {word for word, _, _ in CORE}


def operand_symbol(op):
    w0, w1, units, w3 = op.kind
    conv = op.conv
    if conv == C_PTR_TARGET:
        return ["xt", "$kind"]
    if conv in (C_I32,):
        return ["n"]
    if conv == C_FLOAT:
        return ["f"]
    if conv == C_I64:
        return ["d"]
    if conv != C_NONE:
        return ["x"]
    if w3 & W3_PTR and (w0 or w1 or units):
        return ["object"]
    if w3 == W3_PTR:
        return ["ptr"]
    if w3 and not w3 & ~(W3_SL | W3_SV):
        return ["$var" if w3 == W3_SV else "$"]
    if w3 and not w3 & ~(NUMVAR):
        return ["timer" if not w3 & ~TIMERS else "var"]
    if w3 == W3_ST:
        return ["$table"]
    if w3 == W3_PT:
        return ["ptable"]
    if w3 and not w3 & ~(W3_I32T | W3_FT | W3_I64T):
        return ["table"]
    if w3 == W3_CH:
        return ["comm"]
    if w1 == 0x100:
        return ["chart"]
    if w1 == 0x80:
        return ["ergroup"]
    if w1 and not w1 & ~0x78:
        return ["er"]
    if w1 and not w1 & ~0x204:
        return ["pid"]
    if w0 or w1:
        return ["point"]
    if units:
        return ["unit"]
    return ["x"]


STORE_SYMBOL = {C_STORE: "x", C_STORE_INT: "n", C_STORE_FLOAT: "f", C_STORE_I32: "n", C_STORE_I64: "d"}


def parse_effect(effect):
    inner = effect.strip("() ")
    before, after = inner.split("--")
    return before.split(), after.split()


def apply_words(text, stack):
    for token in text.split():
        if token in CORE_WORDS:
            taken, left = parse_effect(dict((w, e) for w, e, _ in CORE)[token])
            del stack[len(stack) - min(len(taken), len(stack)):]
            stack.extend(left)


def command_effect(cmd, is_condition):
    stack = []
    for index, op in enumerate(cmd.ops):
        if index == cmd.pos:
            break
        if op.prefix:
            apply_words(op.prefix, stack)
        w3 = op.kind[3]
        if op.conv != C_NONE and w3 and not w3 & ~(W3_I32T | W3_FT | W3_I64T | W3_ST | W3_PT):
            # A table element fetched: the index before the table is used up.
            del stack[-1:]
            stack.append("$" if w3 == W3_ST else "x")
        else:
            stack += operand_symbol(op)
        if op.suffix:
            apply_words(op.suffix, stack)
    results = [STORE_SYMBOL[op.conv] for op in cmd.ops[cmd.pos:] if op.conv in STORES]
    if is_condition or cmd.id in (707, 708, 709, 710):  # the assert test takes the action's flag
        results.append("flag")
    effect = "( " + " ".join(stack + ["--"] + results) + " )"
    if cmd.pos < len(cmd.ops) and not results and not is_condition:
        effect += ", then reads the name that follows"
    if is_condition and cmd.id == 100:
        effect = "( -- flag ), reads the pointer's name that follows"
    return effect


def check_phrase_words(cmds):
    single = {w.strip() for table in cmds for c in table.values() for w in (c.a, c.b, c.c) if len(w.split()) == 1}
    for table in cmds:
        for c in table.values():
            texts = [c.a, c.b, c.c] + [t for op in c.ops for t in (op.prefix, op.suffix) if t]
            for text in texts:
                for token in text.split():
                    if token in single or token in CORE_WORDS or token == '"' or token[0] in "*^":
                        continue
                    if re.fullmatch(r"-?[0-9]+(\.[0-9]*)?", token):
                        continue
                    raise SystemExit(f"command {c.id}: word {token!r} is in no glossary entry")


def write_glossary(path):
    check_phrase_words((ACTIONS, CONDS))
    entries = {}
    for word, effect, who in CORE:
        entries.setdefault(word, [set(), []])
        entries[word][0].add(effect)
        entries[word][1].append(who)
    for table, is_condition in ((ACTIONS, False), (CONDS, True)):
        for cmd in sorted(table.values(), key=lambda c: c.id):
            effect = command_effect(cmd, is_condition)
            who = f"{'condition' if is_condition else 'action'} {cmd.id}"
            variants = [(cmd.a, "")]
            if cmd.b.strip():
                variants.append((cmd.b, " (64-bit integers)"))
            if cmd.c.strip() and cmd.c != cmd.a:
                variants.append((cmd.c, " (floats)"))
            for word, note in variants:
                word = word.strip()
                if not word:
                    continue
                entry = entries.setdefault(word, [set(), []])
                if word not in CORE_WORDS:
                    entry[0].add(effect)
                if who + note not in entry[1]:
                    entry[1].append(who + note)
            # Words of the phrases, prefixes and suffixes.
            texts = [cmd.a, cmd.b, cmd.c] + [t for op in cmd.ops for t in (op.prefix, op.suffix) if t]
            for text in texts:
                tokens = text.split()
                for token in tokens:
                    if token in CORE_WORDS and who not in entries[token][1] and len(tokens) + (text not in (cmd.a, cmd.b, cmd.c)) > 1:
                        entries[token][1].append(who)
    lines = ["# Controller words", "",
             "Written by devtools/catalogue/catalogue.py together with the command files; edit the tables",
             "there, not this file.", "",
             "Stack effects: what the word takes, top of the stack last, then \"--\" and what it leaves.",
             "n is a 32-bit integer, d a 64-bit integer, f a float, x a number in the instruction's",
             "type, flag a truth value, $ a string; var, table, $var, $table, ptable, ptr, timer, comm,",
             "chart, point, pid, er, ergroup, unit and object name an object of that kind; xt and $kind",
             "are a pointer target and its kind text. A phrase of several words is listed as written;",
             "every word in it has its own entry.", "",
             "| word | stack effect | written by |", "|---|---|---|"]
    for word in sorted(entries, key=lambda w: (w.lower(), w)):
        effects, who = entries[word]
        lines.append(f"| `{word}` | {' or '.join(sorted(effects))} | {', '.join(who)} |")
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{len(entries)} controller words in the glossary")


write_glossary(os.path.join(DEF, "controller-words.md"))
