
\ ********************** PER File **********************

?EXISTS DL.STAT SWAP DROP .IF 1 DL.STAT .THEN
_END NEW $$$.RUN FORGET $$$.RUN
GetPersistentTop  **My*Plant**
1 10 -2147483648 $TABLE {stPublicListOfStrategyTags 
PersistentMAKECHECK

\ ********************** CRN File **********************

_END NEW $$$.RUN
: FILENAME  ." My Plant " ;
: FILENAME>$ " My Plant" SWAP $MOVE ;
1 0 $VAR *_HSV_SEMA 
1024 0 $VAR *_HSV_TEMP 
1024 0 $VAR *_HSV_QA1 
1024 0 $VAR *_HSV_QA2 
200 0 $VAR *_HSV_INIT_IO 
0 IVAR ^_HNV_INIT_IO 
0 TASK  &_INIT_IO
0 TASK &Actions_1
0 TASK &Actions_10
0 TASK &Actions_11
0 TASK &Actions_12
0 TASK &Actions_13
0 TASK &Actions_14
0 TASK &Actions_15
0 TASK &Actions_16
0 TASK &Actions_17
0 TASK &Actions_18
0 TASK &Actions_2
0 TASK &Actions_3
0 TASK &Actions_4
0 TASK &Actions_5
0 TASK &Actions_6
0 TASK &Actions_7
0 TASK &Actions_8
0 TASK &Actions_9
0 TASK &Conditions_100
0 TASK &Conditions_101
0 TASK &Conditions_102
0 TASK &Conditions_103
0 TASK &Conditions_104
0 TASK &Conditions_105
0 TASK &Conditions_106
0 TASK &Conditions_107
0 TASK &Conditions_108
0 TASK &Conditions_109
0 TASK &Conditions_110
0 TASK &Conditions_111
0 TASK &Conditions_112
0 TASK &Conditions_113
0 TASK &Conditions_114
0 TASK &Powerup
1073741824 IVAR ^Item10
1073741824 IVAR ^Item100
1073741824 IVAR ^Item101
1073741824 IVAR ^Item102
1073741824 IVAR ^Item103
1073741824 IVAR ^Item104
1073741824 FVAR ^Item105
1073741824 FVAR ^Item106
1073741824 FVAR ^Item107
1073741824 FVAR ^Item108
1073741824 FVAR ^Item109
1073741824 IVAR ^Item11
1073741824 FVAR ^Item110
1073741824 FVAR ^Item111
1073741824 FVAR ^Item112
1073741824 FVAR ^Item113
1073741824 FVAR ^Item114
1073741824 FVAR ^Item115
1073741824 IVAR ^Item116
1073741824 IVAR ^Item117
1073741824 FVAR ^Item118
1073741824 IVAR ^Item119
1073741824 IVAR ^Item12
1073741824 FVAR ^Item120
1073741824 IVAR ^Item121
1073741824 IVAR ^Item122
1073741824 IVAR ^Item123
1073741824 IVAR ^Item124
1073741824 IVAR ^Item125
1073741824 IVAR ^Item126
1073741824 IVAR ^Item128
1073741824 IVAR ^Item129
1073741824 IVAR ^Item13
1073741824 FVAR ^Item130
1073741824 IVAR ^Item131
1073741824 IVAR ^Item132
1073741824 IVAR ^Item135
1073741824 IVAR ^Item14
1073741824 IVAR ^Item141
1073741824 IVAR ^Item143
1073741824 IVAR ^Item149
1073741824 FVAR ^Item151
1073741824 FVAR ^Item152
1073741824 FVAR ^Item153
1073741824 FVAR ^Item154
1073741824 FVAR ^Item155
1073741824 FVAR ^Item156
1073741824 FVAR ^Item157
1073741824 IVAR ^Item158
1073741824 IVAR ^Item16
1073741824 IVAR ^Item163
1073741824 IVAR ^Item165
1073741824 IVAR ^Item166
1073741824 IVAR ^Item171
1073741824 IVAR ^Item177
1073741824 IVAR ^Item178
1073741824 IVAR ^Item179
1073741824 IVAR ^Item18
1073741824 IVAR ^Item180
1073741824 IVAR ^Item181
1073741824 IVAR ^Item182
1073741824 IVAR ^Item183
1073741824 IVAR ^Item184
1073741824 IVAR ^Item185
1073741824 IVAR ^Item186
1073741824 IVAR ^Item189
0 TVAR ^Item190
0 TVAR ^Item191
0 TVAR ^Item192
0 TVAR ^Item193
0 TVAR ^Item194
0 UTVAR ^Item195
0 TVAR ^Item196
1073741824 FVAR ^Item197
1073741824 FVAR ^Item199
1073741824 IVAR ^Item20
1073741824 IVAR ^Item200
1073741824 2IVAR ^Item201
1073741824 IVAR ^Item202
1073741824 FVAR ^Item203
1073741824 FVAR ^Item205
1073741824 IVAR ^Item206
1073741824 FVAR ^Item207
1073741824 FVAR ^Item208
1073741824 IVAR ^Item209
1073741824 IVAR ^Item210
1073741824 2IVAR ^Item211
1073741824 IVAR ^Item218
1073741824 IVAR ^Item22
1073741824 IVAR ^Item226
1073741824 FVAR ^Item228
1073741824 FVAR ^Item230
1073741824 FVAR ^Item232
1073741824 IVAR ^Item234
1073741824 IVAR ^Item236
1073741824 IVAR ^Item239
1073741824 IVAR ^Item24
1073741824 IVAR ^Item241
1073741824 IVAR ^Item242
1073741824 IVAR ^Item243
1073741824 IVAR ^Item244
1073741824 IVAR ^Item245
1073741824 IVAR ^Item246
1073741824 IVAR ^Item247
1073741824 IVAR ^Item248
1073741824 IVAR ^Item249
1073741824 FVAR ^Item254
1073741824 IVAR ^Item26
0 TVAR ^Item261
0 TVAR ^Item262
0 TVAR ^Item263
1073741824 IVAR ^Item29
1073741824 IVAR ^Item32
1073741824 IVAR ^Item35
1073741824 IVAR ^Item37
1073741824 FVAR ^Item4
1073741824 IVAR ^Item44
1073741824 IVAR ^Item47
1073741824 IVAR ^Item48
1073741824 FVAR ^Item5
1073741824 IVAR ^Item50
1073741824 IVAR ^Item51
1073741824 IVAR ^Item52
1073741824 IVAR ^Item53
1073741824 IVAR ^Item55
1073741824 FVAR ^Item57
1073741824 FVAR ^Item59
1073741824 FVAR ^Item6
1073741824 FVAR ^Item61
1073741824 FVAR ^Item63
1073741824 FVAR ^Item65
1073741824 FVAR ^Item7
1073741824 IVAR ^Item70
1073741824 FVAR ^Item8
1073741824 IVAR ^Item80
1073741824 IVAR ^Item82
1073741824 IVAR ^Item87
1073741824 IVAR ^Item88
1073741824 IVAR ^Item89
1073741824 FVAR ^Item9
1073741824 IVAR ^Item90
1073741824 IVAR ^Item91
1073741824 IVAR ^Item92
1073741824 IVAR ^Item93
1073741824 IVAR ^Item94
1073741824 IVAR ^Item95
1073741824 IVAR ^Item96
1073741824 IVAR ^Item97
1073741824 IVAR ^Item98
1073741824 IVAR ^Item99
1024 1073741824 $VAR *Item127 
1024 1073741824 $VAR *Item145 
1024 1073741824 $VAR *Item15 
1024 1073741824 $VAR *Item159 
1024 1073741824 $VAR *Item160 
1024 1073741824 $VAR *Item161 
1024 1073741824 $VAR *Item162 
1024 1073741824 $VAR *Item164 
1024 1073741824 $VAR *Item167 
1024 1073741824 $VAR *Item168 
1024 1073741824 $VAR *Item169 
1024 1073741824 $VAR *Item170 
1024 1073741824 $VAR *Item174 
1024 1073741824 $VAR *Item187 
1024 1073741824 $VAR *Item188 
1024 1073741824 $VAR *Item198 
1024 1073741824 $VAR *Item204 
1024 1073741824 $VAR *Item212 
1024 1073741824 $VAR *Item213 
1024 1073741824 $VAR *Item214 
1024 1073741824 $VAR *Item215 
1024 1073741824 $VAR *Item27 
1024 1073741824 $VAR *Item41 
1024 1073741824 $VAR *Item85 
1024 1073741824 COMVAR *Item17 
1024 1073741824 COMVAR *Item19 
1024 1073741824 COMVAR *Item21 
1024 1073741824 COMVAR *Item23 
1024 1073741824 COMVAR *Item25 
1024 1073741824 COMVAR *Item250 
1024 1073741824 COMVAR *Item251 
1024 1073741824 COMVAR *Item28 
1024 1073741824 COMVAR *Item31 
1024 1073741824 COMVAR *Item34 
1024 1073741824 COMVAR *Item36 
1024 1073741824 COMVAR *Item38 
1024 1073741824 COMVAR *Item39 
1024 1073741824 COMVAR *Item40 
1024 1073741824 COMVAR *Item42 
1024 1073741824 COMVAR *Item43 
0 1073741824 ITABLE }Item216
0 1073741824 ITABLE }Item217
0 1073741824 ITABLE }Item219
0 1073741824 ITABLE }Item220
0 1073741824 ITABLE }Item221
0 1073741824 ITABLE }Item222
0 1073741824 ITABLE }Item223
0 1073741824 ITABLE }Item224
0 1073741824 ITABLE }Item225
0 1073741824 FTABLE }Item227
0 1073741824 FTABLE }Item229
0 1073741824 FTABLE }Item231
0 1073741824 ITABLE }Item233
0 1073741824 ITABLE }Item235
0 1073741824 ITABLE }Item237
0 1073741824 ITABLE }Item238
0 1073741824 ITABLE }Item240
0 1073741824 ITABLE }Item255
0 1073741824 ITABLE }Item30
0 1073741824 ITABLE }Item33
0 1073741824 ITABLE }Item76
0 1073741824 ITABLE }Item77
0 0 1073741824 $TABLE {Item172 
0 0 1073741824 $TABLE {Item173 
0 0 1073741824 $TABLE {Item175 
0 0 1073741824 $TABLE {Item176 
0 0 1073741824 $TABLE {Item260 
nullIVAR 1073741824 POINTER PTR_Item134
nullIVAR 1073741824 POINTER PTR_Item136
nullIVAR 1073741824 POINTER PTR_Item138
nullIVAR 1073741824 POINTER PTR_Item140
nullIVAR 1073741824 POINTER PTR_Item142
nullIVAR 1073741824 POINTER PTR_Item144
nullIVAR 1073741824 POINTER PTR_Item256
nullIVAR 1073741824 POINTER PTR_Item258
nullIVAR 1073741824 POINTER PTR_Item259
0 1073741824 PTABLE PTBL_Item133
0 1073741824 PTABLE PTBL_Item137
0 1073741824 PTABLE PTBL_Item139
0 1073741824 PTABLE PTBL_Item146
0 1073741824 PTABLE PTBL_Item147
0 1073741824 PTABLE PTBL_Item148
0 1073741824 PTABLE PTBL_Item257

nullM64BOARD $FFFFFFFE $FFFFFFFE 16 32769 1.000000 0.010000 0.000000 2001 $0A00000A 0 11 BOARD.HMX %Item1
 4 $80000001 APOINT    0.0000 $E8  0  0 %Item1 0 POINT.TNG ~Item2
 4 $40000001 APOINT  -10.0000 $60  0  1 %Item1 0 POINT.TNG ~Item3
 4 $80000001 SPOINT 0.0      DOUT  0  2 %Item1 0 POINT.TNG ~Item45
 4 $80000001 SPOINT 0.0       TPO  1  2 %Item1 0 POINT.TNG ~Item66
 4 $40000001 SPOINT 0.0   COUNTER  0  3 %Item1 0 POINT.TNG ~Item46
 4 $40000001 SPOINT 0.0       DIN  1  3 %Item1 0 POINT.TNG ~Item49
 4 $40000001 SPOINT 0.0 FREQUENCY  2  3 %Item1 0 POINT.TNG ~Item54
 4 $40000001 SPOINT 0.0    PERIOD  3  3 %Item1 0 POINT.TNG ~Item56
 4 $40000001 SPOINT 0.0   ONPULSE  0  4 %Item1 0 POINT.TNG ~Item58
 4 $40000001 SPOINT 0.0  OFFPULSE  1  4 %Item1 0 POINT.TNG ~Item60
 4 $40000001 SPOINT 0.0   ONTOTAL  2  4 %Item1 0 POINT.TNG ~Item62
 4 $40000001 SPOINT 0.0  OFFTOTAL  3  4 %Item1 0 POINT.TNG ~Item64
$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000000 0 BOARD.HMX.T6WB %Item252
$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000000 0 BOARD.HMX.T6WB %Item253
$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000000 0 BOARD.HMX.T6WB %Item68
$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000000 0 BOARD.HMX.T6WB %Item71
$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000000 0 BOARD.HMX.T6WB %Item72
$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000000 0 BOARD.HMX.T6WB %Item73
$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000000 0 BOARD.HMX.T6WB %Item74
$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000000 0 BOARD.HMX.T6WB %Item75
$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000000 0 BOARD.HMX.T6WB %Item78
$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000000 0 BOARD.HMX.T6WB %Item79
$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000000 0 BOARD.HMX.T6WB %Item81
$00000000 $00008000 1.000000 0.010000 0.000000 0 $00000000 0 D64BOARD %Item83
$00000000 $00008000 1.000000 0.010000 0.000000 0 $00000000 0 D64BOARD %Item84
$00000000 $00008000 1.000000 0.010000 0.000000 0 $00000000 0 SBOARD %Item86
0    0.0000    0.0000    0.0000    0.0000    0.0000    0.0000    0.0000    0.0000
   0.0000    0.0000    0.0000    0.0000    0.0000    0.0000
   0.0000    0.0000 0.0
$f0000000 0 %Item1 0 PID |Item150
0 %Item68 0 E/RGroup )Item69
0 E/R %~Item67
%Item68 4 0
0 $00000000 0 
0 0 0 0 
0 )Item69 %~Item67 EventReaction
: 1_0
0 JUMP ;
: 1_1

1 LINE.NUM
  1 I>F 
  2 I>F 
  ~Item2  RAMP
0 JUMP ;
: 1_2

1 LINE.NUM
  3 I>F 
  ~Item3  FILTER.W!
0 JUMP ;
: 1_3

1 LINE.NUM
  ~Item3  FILTER.W@
  ^Item4 @! 
0 JUMP ;
: 1_4

1 LINE.NUM
  4 I>F 
  ~Item3  GAIN!
0 JUMP ;
: 1_5

1 LINE.NUM
  5 I>F 
  ~Item3  OFFSET!
0 JUMP ;
: 1_6

1 LINE.NUM
  ~Item3  MIN@
  ^Item5 @! 
0 JUMP ;
: 1_7

1 LINE.NUM
  ~Item3  MAX@
  ^Item6 @! 
0 JUMP ;
: 1_8

1 LINE.NUM
  ~Item3  DUP MIN@ SWAP CLR.MIN
  ^Item7 @! 
0 JUMP ;
: 1_9

1 LINE.NUM
  ~Item3  DUP MAX@ SWAP CLR.MAX
  ^Item8 @! 
0 JUMP ;
: 1_10

1 LINE.NUM
  ~Item3  ATOTAL@
  ^Item9 @! 
-10 JUMP ;
T: T1
DUMMY
1_0
1_1
1_2
1_3
1_4
1_5
1_6
1_7
1_8
1_9
1_10
T;
&Actions_1 ' T1 SETTASK
: 10_0
0 JUMP ;
: 10_1

1 LINE.NUM
  ^Item132 
  85  
  PTBL_Item133  TABLE!
0 JUMP ;
: 10_2

1 LINE.NUM
  PTR_Item134  CLEAR.POINTER
0 JUMP ;
: 10_3

1 LINE.NUM
  ^Item135 
 MoveToPointer  PTR_Item136 
0 JUMP ;
: 10_4

1 LINE.NUM
  86    PTBL_Item137 
 TableMoveToPointer  PTR_Item138 
0 JUMP ;
: 10_5

1 LINE.NUM
  87  
  PTBL_Item139  0 -ROT TABLE!
0 JUMP ;
: 10_6

1 LINE.NUM
  PTR_Item140  PTR.TYPE@
  ^Item141 @! 
0 JUMP ;
: 10_7

1 LINE.NUM
  " Text 88" 
 
  ['] PTR_Item142 " ^" -ROT  NAME>POINTER
  ^Item143 @! 
0 JUMP ;
: 10_8

1 LINE.NUM
  PTR_Item144 
 Obj>Name  *Item145  $MOVE
0 JUMP ;
: 10_9

1 LINE.NUM
  89  
   PTBL_Item146 TABLE@
  90  
  PTBL_Item147  TABLE!
0 JUMP ;
: 10_10

1 LINE.NUM
  91  
  PTBL_Item148  TABLE@ PTR.TYPE@
  ^Item149 @! 
-10 JUMP ;
T: T10
DUMMY
10_0
10_1
10_2
10_3
10_4
10_5
10_6
10_7
10_8
10_9
10_10
T;
&Actions_10 ' T10 SETTASK
: 11_0
0 JUMP ;
: 11_1

1 LINE.NUM
  92 I>F 
  |Item150  PID.SP!
0 JUMP ;
: 11_2

1 LINE.NUM
  |Item150  PID.SP@
  ^Item151 @! 
0 JUMP ;
: 11_3

1 LINE.NUM
  |Item150  PID.PV@
  ^Item152 @! 
0 JUMP ;
: 11_4

1 LINE.NUM
  93 I>F 
  |Item150  PID.OUT!
0 JUMP ;
: 11_5

1 LINE.NUM
  |Item150  PID.OUT@
  ^Item153 @! 
0 JUMP ;
: 11_6

1 LINE.NUM
  94 I>F 
  |Item150  PID.GAIN!
0 JUMP ;
: 11_7

1 LINE.NUM
  |Item150  PID.GAIN@
  ^Item154 @! 
0 JUMP ;
: 11_8

1 LINE.NUM
  95 I>F 
  |Item150  PID.TUNEI!
0 JUMP ;
: 11_9

1 LINE.NUM
  |Item150  PID.TUNEI@
  ^Item155 @! 
0 JUMP ;
: 11_10

1 LINE.NUM
  96 I>F 
  |Item150  PID.TUNED!
0 JUMP ;
: 11_11

1 LINE.NUM
  |Item150  PID.TUNED@
  ^Item156 @! 
0 JUMP ;
: 11_12

1 LINE.NUM
  97 I>F 
  |Item150  PID.SCAN!
0 JUMP ;
: 11_13

1 LINE.NUM
  |Item150  PID.SCAN@
  ^Item157 @! 
0 JUMP ;
: 11_14

1 LINE.NUM
  98  
  |Item150  PID.MODE!
0 JUMP ;
: 11_15

1 LINE.NUM
  |Item150  PID.MODE@
  ^Item158 @! 
-15 JUMP ;
T: T11
DUMMY
11_0
11_1
11_2
11_3
11_4
11_5
11_6
11_7
11_8
11_9
11_10
11_11
11_12
11_13
11_14
11_15
T;
&Actions_11 ' T11 SETTASK
: 12_0
0 JUMP ;
: 12_1

1 LINE.NUM
  " Text 99" 
 
  *Item159  $MOVE
0 JUMP ;
: 12_2

1 LINE.NUM
  " Text 100" 
 
  *Item160  $CAT
0 JUMP ;
: 12_3

1 LINE.NUM
  101  
  *Item161  $APPEND
0 JUMP ;
: 12_4

1 LINE.NUM
  *Item162  " " SWAP $MOVE
0 JUMP ;
: 12_5

1 LINE.NUM
  " Text 102" 
  $LEN
  ^Item163 @! 
0 JUMP ;
: 12_6

1 LINE.NUM
  " Text 103" 
 
  104  
  105  
  *Item164  $SUB
0 JUMP ;
: 12_7

1 LINE.NUM
  " Text 106" 
 
  " Text 107" 
  $FIND
  ^Item165 @! 
0 JUMP ;
: 12_8

1 LINE.NUM
  " Text 108" 
 
  109   $INDEX
  ^Item166 @! 
0 JUMP ;
: 12_9

1 LINE.NUM
  110  
  *Item167 
  111   SETCHAR DROP
0 JUMP ;
: 12_10

1 LINE.NUM
  *Item168  $UPPER
0 JUMP ;
: 12_11

1 LINE.NUM
  *Item169  $LOWER
0 JUMP ;
: 12_12

1 LINE.NUM
  *Item170  $TRIM
0 JUMP ;
: 12_13

1 LINE.NUM
  " Text 112" 
 
  " Text 113" 
  $COMPARE
  ^Item171 @! 
0 JUMP ;
: 12_14

1 LINE.NUM
  " Text 114" 
 
  115  
  {Item172 $TABLE@  $MOVE
0 JUMP ;
: 12_15

1 LINE.NUM
  116  
  {Item173 $TABLE@ 
  *Item174  $MOVE
0 JUMP ;
: 12_16

1 LINE.NUM
  " Text 117" 
 
  118  
  {Item175 $TABLE@  $CAT
0 JUMP ;
: 12_17

1 LINE.NUM
  {Item176  TABLE.LEN@
  ^Item177 @! 
-17 JUMP ;
T: T12
DUMMY
12_0
12_1
12_2
12_3
12_4
12_5
12_6
12_7
12_8
12_9
12_10
12_11
12_12
12_13
12_14
12_15
12_16
12_17
T;
&Actions_12 ' T12 SETTASK
: 13_0
0 JUMP ;
: 13_1

1 LINE.NUM
HOURS@  ^Item178 @! 
0 JUMP ;
: 13_2

1 LINE.NUM
  119   HOURS!
0 JUMP ;
: 13_3

1 LINE.NUM
MINUTES@  ^Item179 @! 
0 JUMP ;
: 13_4

1 LINE.NUM
  120   MINUTES!
0 JUMP ;
: 13_5

1 LINE.NUM
SECONDS@  ^Item180 @! 
0 JUMP ;
: 13_6

1 LINE.NUM
  121   SECONDS!
0 JUMP ;
: 13_7

1 LINE.NUM
DAY@  ^Item181 @! 
0 JUMP ;
: 13_8

1 LINE.NUM
  122   DAY!
0 JUMP ;
: 13_9

1 LINE.NUM
MONTH@  ^Item182 @! 
0 JUMP ;
: 13_10

1 LINE.NUM
  123   MONTH!
0 JUMP ;
: 13_11

1 LINE.NUM
YEAR@  ^Item183 @! 
0 JUMP ;
: 13_12

1 LINE.NUM
  124   YEAR!
0 JUMP ;
: 13_13

1 LINE.NUM
WEEKDAY@  ^Item184 @! 
0 JUMP ;
: 13_14

1 LINE.NUM
JULIAN@  ^Item185 @! 
0 JUMP ;
: 13_15

1 LINE.NUM
SECONDS.MIDNIGHT@  ^Item186 @! 
0 JUMP ;
: 13_16

1 LINE.NUM
 TIME$@  *Item187  $MOVE
0 JUMP ;
: 13_17

1 LINE.NUM
 DATE$@  *Item188  $MOVE
0 JUMP ;
: 13_18

1 LINE.NUM
  " Text 125" 
  TIME$!
0 JUMP ;
: 13_19

1 LINE.NUM
  " Text 126" 
  DATE$!
0 JUMP ;
: 13_20

1 LINE.NUM
MSEC@  ^Item189 @! 
-20 JUMP ;
T: T13
DUMMY
13_0
13_1
13_2
13_3
13_4
13_5
13_6
13_7
13_8
13_9
13_10
13_11
13_12
13_13
13_14
13_15
13_16
13_17
13_18
13_19
13_20
T;
&Actions_13 ' T13 SETTASK
: 14_0
0 JUMP ;
: 14_1

1 LINE.NUM
  ^Item190  TMR.START
0 JUMP ;
: 14_2

1 LINE.NUM
  ^Item191  TMR.STOP
0 JUMP ;
: 14_3

1 LINE.NUM
  ^Item192  TMR.PAUSE
0 JUMP ;
: 14_4

1 LINE.NUM
  ^Item193  TMR.CONT
0 JUMP ;
: 14_5

1 LINE.NUM
  127 I>F 
  ^Item194  TMR.PRESET!
0 JUMP ;
: 14_6

1 LINE.NUM
  128 I>F 
  ^Item195  TMR.TARGET!
0 JUMP ;
: 14_7

1 LINE.NUM
  ^Item196 @@F   
  ^Item197 @! 
-7 JUMP ;
T: T14
DUMMY
14_0
14_1
14_2
14_3
14_4
14_5
14_6
14_7
T;
&Actions_14 ' T14 SETTASK
: 15_0
0 JUMP ;
: 15_1

1 LINE.NUM
  129 I>F 
  130  
  131  
  *Item198  F>$.FMT
0 JUMP ;
: 15_2

1 LINE.NUM
  " Text 132" 
  $>F
  ^Item199 @! 
0 JUMP ;
: 15_3

1 LINE.NUM
  " Text 133" 
  $>N
  ^Item200 @! 
0 JUMP ;
: 15_4

1 LINE.NUM
  " Text 134" 
  $>D
  ^Item201 @! 
0 JUMP ;
: 15_5

1 LINE.NUM
  " Text 135" 
  HEX$>N
  ^Item202 @! 
0 JUMP ;
: 15_6

1 LINE.NUM
  " Text 136" 
  IEEE$>F
  ^Item203 @! 
0 JUMP ;
: 15_7

1 LINE.NUM
  137 I>F 
  138  
  *Item204  F>$.E
0 JUMP ;
: 15_8

1 LINE.NUM
  139   I>IEEE
  ^Item205 @! 
0 JUMP ;
: 15_9

1 LINE.NUM
  140 I>F  IEEE>I
  ^Item206 @! 
0 JUMP ;
: 15_10

1 LINE.NUM
  141 I>F  32.0 F- 5.0 F* 9.0 F/
  ^Item207 @! 
0 JUMP ;
: 15_11

1 LINE.NUM
  142 I>F  9.0 F* 5.0 F/ 32.0 F+
  ^Item208 @! 
0 JUMP ;
: 15_12

1 LINE.NUM
  143 I>D  D>HIGH
  ^Item209 @! 
0 JUMP ;
: 15_13

1 LINE.NUM
  144 I>D  D>I
  ^Item210 @! 
0 JUMP ;
: 15_14

1 LINE.NUM
  145  
  146   HIGH.LOW>D
  ^Item211 @! 
0 JUMP ;
: 15_15

1 LINE.NUM
  147  
  *Item212  N>$
0 JUMP ;
: 15_16

1 LINE.NUM
  148  
  *Item213  N>HEX$
0 JUMP ;
: 15_17

1 LINE.NUM
  149  
  150  
  *Item214  N>$.FIELD
0 JUMP ;
: 15_18

1 LINE.NUM
  151  
  152  
  *Item215  N>HEX$.FIELD
-18 JUMP ;
T: T15
DUMMY
15_0
15_1
15_2
15_3
15_4
15_5
15_6
15_7
15_8
15_9
15_10
15_11
15_12
15_13
15_14
15_15
15_16
15_17
15_18
T;
&Actions_15 ' T15 SETTASK
: 16_0
0 JUMP ;
: 16_1

1 LINE.NUM
  153  
  154    
  }Item216 TABLE! 
0 JUMP ;
: 16_2

1 LINE.NUM
  155  
  }Item217 TABLE@   
  ^Item218 @! 
0 JUMP ;
: 16_3

1 LINE.NUM
  156  
  }Item219 
  157  
  }Item220 
  158   TABLE>TABLE
0 JUMP ;
: 16_4

1 LINE.NUM
  159  
  }Item221 TABLE@ 
  160    
  }Item222 TABLE! 
0 JUMP ;
: 16_5

1 LINE.NUM
  161  
  162  
  163  
  }Item223  TABLE.FILL
0 JUMP ;
: 16_6

1 LINE.NUM
  164  
  }Item224  TABLE.SHIFT
0 JUMP ;
: 16_7

1 LINE.NUM
  }Item225  TABLE.LEN@
  ^Item226 @! 
0 JUMP ;
: 16_8

1 LINE.NUM
  165  
  166  
  }Item227  FTABLE.MIN
  ^Item228 @! 
0 JUMP ;
: 16_9

1 LINE.NUM
  167  
  168  
  }Item229  FTABLE.MAX
  ^Item230 @! 
0 JUMP ;
: 16_10

1 LINE.NUM
  169  
  170  
  }Item231  FTABLE.AVG
  ^Item232 @! 
0 JUMP ;
: 16_11

1 LINE.NUM
  }Item233 
  " Text 171" 
  HDD.TABLE!
  ^Item234 @! 
0 JUMP ;
: 16_12

1 LINE.NUM
  " Text 172" 
 
  }Item235  HDD.TABLE@
  ^Item236 @! 
0 JUMP ;
: 16_13

1 LINE.NUM
  173  
  174  
  }Item237  TABLE+!
0 JUMP ;
: 16_14

1 LINE.NUM
  175  
  176  
  177  
  }Item238  TABLE.FIND
  ^Item239 @! 
0 JUMP ;
: 16_15

1 LINE.NUM
  178  
  179  
  180  
  181  
  }Item240  TABLE.REPLACE
-15 JUMP ;
T: T16
DUMMY
16_0
16_1
16_2
16_3
16_4
16_5
16_6
16_7
16_8
16_9
16_10
16_11
16_12
16_13
16_14
16_15
T;
&Actions_16 ' T16 SETTASK
: 17_0
0 JUMP ;
: 17_1

1 LINE.NUM
  182  
  183   =
 LNOT IF " QA_ASSERT - chart='Actions_17', block=1, line=1" ^nNUMBER_OF_ERRORS @@ {stERROR_LOG $TABLE@  $MOVE ^nNUMBER_OF_ERRORS 1+@! THEN 0 JUMP ;
: 17_2

1 LINE.NUM
  184  
  185   <>
 LNOT IF " QA_ASSERT - chart='Actions_17', block=2, line=1" ^nNUMBER_OF_ERRORS @@ {stERROR_LOG $TABLE@  $MOVE ^nNUMBER_OF_ERRORS 1+@! THEN 0 JUMP ;
: 17_3

1 LINE.NUM
  186  
  187   <
 LNOT IF " QA_ASSERT - chart='Actions_17', block=3, line=1" ^nNUMBER_OF_ERRORS @@ {stERROR_LOG $TABLE@  $MOVE ^nNUMBER_OF_ERRORS 1+@! THEN 0 JUMP ;
: 17_4

1 LINE.NUM
  188   0<>
 LNOT IF " QA_ASSERT - chart='Actions_17', block=4, line=1" ^nNUMBER_OF_ERRORS @@ {stERROR_LOG $TABLE@  $MOVE ^nNUMBER_OF_ERRORS 1+@! THEN 0 JUMP ;
: 17_5

1 LINE.NUM
  189   *_HSV_QA1 N>$
0 JUMP ;
: 17_6

1 LINE.NUM
  190  
  191   *_HSV_QA1 N>$ *_HSV_QA2 N>$
-6 JUMP ;
T: T17
DUMMY
17_0
17_1
17_2
17_3
17_4
17_5
17_6
T;
&Actions_17 ' T17 SETTASK
: 18_0
0 JUMP ;
: 18_1

1 LINE.NUM
  192  
  193    AND
  ^Item241 @! 
0 JUMP ;
: 18_2

1 LINE.NUM
  194  
  195    OR
  ^Item242 @! 
0 JUMP ;
: 18_3

1 LINE.NUM
  196  
  197    XOR
  ^Item243 @! 
0 JUMP ;
: 18_4

1 LINE.NUM
  198    NOT
  ^Item244 @! 
0 JUMP ;
: 18_5

1 LINE.NUM
  199  
  200   SHIFT
  ^Item245 @! 
0 JUMP ;
: 18_6

1 LINE.NUM
  201  
  202   ROTATE
  ^Item246 @! 
0 JUMP ;
: 18_7

1 LINE.NUM
  203  
  ^Item247  BIT.SET
0 JUMP ;
: 18_8

1 LINE.NUM
  204  
  ^Item248  BIT.CLR
0 JUMP ;
: 18_9

1 LINE.NUM
  205  
  206   BIT@
  ^Item249 @! 
-9 JUMP ;
T: T18
DUMMY
18_0
18_1
18_2
18_3
18_4
18_5
18_6
18_7
18_8
18_9
T;
&Actions_18 ' T18 SETTASK
: 2_0
0 JUMP ;
: 2_1

1 LINE.NUM
  &Actions_2  START.T
  ^Item10 @! 
0 JUMP ;
: 2_2

1 LINE.NUM
  &Actions_2  STOP.T
0 JUMP ;
: 2_3

1 LINE.NUM
  &Actions_2  SUSP.T
  ^Item11 @! 
0 JUMP ;
: 2_4

1 LINE.NUM
  &Actions_2  CONT.T
  ^Item12 @! 
0 JUMP ;
: 2_5

1 LINE.NUM
  &Actions_2  CALL.T
  ^Item13 @! 
0 JUMP ;
: 2_6

1 LINE.NUM
  &Actions_2  CHART.STATUS@
  ^Item14 @! 
0 JUMP ;
: 2_7

1 LINE.NUM
  &Actions_2  STOP.ON.ERROR
0 JUMP ;
: 2_8

1 LINE.NUM
  &Actions_2 
 Obj>Name  *Item15  $MOVE
0 JUMP ;
: 2_9

1 LINE.NUM
TASKS.RUNNING@  ^Item16 @! 
-9 JUMP ;
T: T2
DUMMY
2_0
2_1
2_2
2_3
2_4
2_5
2_6
2_7
2_8
2_9
T;
&Actions_2 ' T2 SETTASK
: 3_0
0 JUMP ;
: 3_1

1 LINE.NUM
  *Item17  COM.OPEN
  ^Item18 @! 
0 JUMP ;
: 3_2

1 LINE.NUM
  *Item19  COM.ACCEPT
  ^Item20 @! 
0 JUMP ;
: 3_3

1 LINE.NUM
  *Item21  COM.CLOSE
  ^Item22 @! 
0 JUMP ;
: 3_4

1 LINE.NUM
  " Text 6" 
 
  *Item23  COM.SEND$
  ^Item24 @! 
0 JUMP ;
: 3_5

1 LINE.NUM
  " Text 7" 
 
  *Item25  COM.SEND$.EOM
  ^Item26 @! 
0 JUMP ;
: 3_6

1 LINE.NUM
  *Item27 
  *Item28  COM.RECV$
  ^Item29 @! 
0 JUMP ;
: 3_7

1 LINE.NUM
  8  
  9  
  }Item30 
  *Item31  COM.SEND.TABLE
  ^Item32 @! 
0 JUMP ;
: 3_8

1 LINE.NUM
  10  
  11  
  }Item33 
  *Item34  COM.RECV.TABLE
  ^Item35 @! 
0 JUMP ;
: 3_9

1 LINE.NUM
  *Item36  COM.AVAIL@
  ^Item37 @! 
0 JUMP ;
: 3_10

1 LINE.NUM
  12  
  *Item38  COM.EOM!
0 JUMP ;
: 3_11

1 LINE.NUM
  " Text 13" 
 
  *Item39  COM.HANDLE!
0 JUMP ;
: 3_12

1 LINE.NUM
  *Item40 
 COM.HANDLE@  *Item41  $MOVE
0 JUMP ;
: 3_13

1 LINE.NUM
  *Item42  COM.CLEAR
0 JUMP ;
: 3_14

1 LINE.NUM
  " Text 14" 
 
  *Item43  COM.COMMAND
  ^Item44 @! 
-14 JUMP ;
T: T3
DUMMY
3_0
3_1
3_2
3_3
3_4
3_5
3_6
3_7
3_8
3_9
3_10
3_11
3_12
3_13
3_14
T;
&Actions_3 ' T3 SETTASK
: 4_0
0 JUMP ;
: 4_1

1 LINE.NUM
  ~Item45  TURN.ON
0 JUMP ;
: 4_2

1 LINE.NUM
  ~Item45  TURN.OFF
0 JUMP ;
: 4_3

1 LINE.NUM
  ~Item46  CNTR@I
  ^Item47 @! 
0 JUMP ;
: 4_4

1 LINE.NUM
  ~Item46  DUP CNTR@I SWAP CLR.CNTR
  ^Item48 @! 
0 JUMP ;
: 4_5

1 LINE.NUM
  ~Item46  CLR.CNTR
0 JUMP ;
: 4_6

1 LINE.NUM
  ~Item49  +LATCH@
  ^Item50 @! 
0 JUMP ;
: 4_7

1 LINE.NUM
  ~Item49  -LATCH@
  ^Item51 @! 
0 JUMP ;
: 4_8

1 LINE.NUM
  ~Item49  CLR.+LATCH
0 JUMP ;
: 4_9

1 LINE.NUM
  ~Item49  CLR.-LATCH
0 JUMP ;
: 4_10

1 LINE.NUM
  ~Item49  DUP +LATCH@ SWAP CLR.+LATCH
  ^Item52 @! 
0 JUMP ;
: 4_11

1 LINE.NUM
  ~Item49  DUP -LATCH@ SWAP CLR.-LATCH
  ^Item53 @! 
0 JUMP ;
: 4_12

1 LINE.NUM
  ~Item54  FREQ@I
  ^Item55 @! 
0 JUMP ;
: 4_13

1 LINE.NUM
  ~Item56  PERIOD@F
  ^Item57 @! 
0 JUMP ;
: 4_14

1 LINE.NUM
  ~Item58  PULSE@F
  ^Item59 @! 
0 JUMP ;
: 4_15

1 LINE.NUM
  ~Item60  PULSE@F
  ^Item61 @! 
0 JUMP ;
: 4_16

1 LINE.NUM
  ~Item62  TOTAL@F
  ^Item63 @! 
0 JUMP ;
: 4_17

1 LINE.NUM
  ~Item64  TOTAL@F
  ^Item65 @! 
0 JUMP ;
: 4_18

1 LINE.NUM
  ~Item58  CLR.PULSE@F DROP
0 JUMP ;
: 4_19

1 LINE.NUM
  15 I>F 
  ~Item66  F!TPO.
0 JUMP ;
: 4_20

1 LINE.NUM
  16 I>F 
  ~Item66  F!TPO%
0 JUMP ;
: 4_21

1 LINE.NUM
  17 I>F 
  18 I>F 
  19  
  ~Item45  N.PULSES
0 JUMP ;
: 4_22

1 LINE.NUM
  20 I>F 
  21 I>F 
  ~Item45  SQ.WAVE
0 JUMP ;
: 4_23

1 LINE.NUM
  22 I>F 
  ~Item45  PULSE.ON
0 JUMP ;
: 4_24

1 LINE.NUM
  23 I>F 
  ~Item45  PULSE.OFF
-24 JUMP ;
T: T4
DUMMY
4_0
4_1
4_2
4_3
4_4
4_5
4_6
4_7
4_8
4_9
4_10
4_11
4_12
4_13
4_14
4_15
4_16
4_17
4_18
4_19
4_20
4_21
4_22
4_23
4_24
T;
&Actions_4 ' T4 SETTASK
: 5_0
0 JUMP ;
: 5_1

1 LINE.NUM
  %~Item67  E/R.ENABLE
0 JUMP ;
: 5_2

1 LINE.NUM
  %~Item67  E/R.DISABLE
0 JUMP ;
: 5_3

1 LINE.NUM
  %~Item67  E/R.CLR
0 JUMP ;
: 5_4

1 LINE.NUM
  )Item69  E/R.GRP.ENABLE
0 JUMP ;
: 5_5

1 LINE.NUM
  )Item69  E/R.GRP.DISABLE
0 JUMP ;
: 5_6

1 LINE.NUM
  )Item69  E/R.GRP@
  ^Item70 @! 
0 JUMP ;
: 5_7

1 LINE.NUM
  24  
  )Item69  E/R.GRP!
-7 JUMP ;
T: T5
DUMMY
5_0
5_1
5_2
5_3
5_4
5_5
5_6
5_7
T;
&Actions_5 ' T5 SETTASK
: 6_0
0 JUMP ;
: 6_1

1 LINE.NUM
  %Item71  ENABLE.UNIT
0 JUMP ;
: 6_2

1 LINE.NUM
  %Item72  DISABLE.UNIT
0 JUMP ;
: 6_3

1 LINE.NUM
  %Item73  ALL.OFF
0 JUMP ;
: 6_4

1 LINE.NUM
  25    
  %Item74 OVER NOT SWAP 8 MOMO>BANK 
0 JUMP ;
: 6_5

1 LINE.NUM
  %Item75 
  26  
  }Item76  UNIT>TABLE
0 JUMP ;
: 6_6

1 LINE.NUM
  27  
  }Item77 
  %Item78  TABLE>UNIT
0 JUMP ;
: 6_7

1 LINE.NUM
  %Item79  UNIT.STATUS@
  ^Item80 @! 
0 JUMP ;
: 6_8

1 LINE.NUM
  %Item81 @@I   
  ^Item82 @! 
0 JUMP ;
: 6_9

1 LINE.NUM
  " Text 28" 
 
  %Item83  UNIT.IP!
0 JUMP ;
: 6_10

1 LINE.NUM
  %Item84 
 UNIT.IP@  *Item85  $MOVE
0 JUMP ;
: 6_11

1 LINE.NUM
  29 I>F 
  %Item86  UNIT.WATCHDOG!
-11 JUMP ;
T: T6
DUMMY
6_0
6_1
6_2
6_3
6_4
6_5
6_6
6_7
6_8
6_9
6_10
6_11
T;
&Actions_6 ' T6 SETTASK
: 7_0
0 JUMP ;
: 7_1

1 LINE.NUM
  30  
  31   LAND
  ^Item87 @! 
0 JUMP ;
: 7_2

1 LINE.NUM
  32  
  33   LOR
  ^Item88 @! 
0 JUMP ;
: 7_3

1 LINE.NUM
  34  
  35   LXOR
  ^Item89 @! 
0 JUMP ;
: 7_4

1 LINE.NUM
  36   LNOT
  ^Item90 @! 
0 JUMP ;
: 7_5

1 LINE.NUM
-1  ^Item91 @! 
0 JUMP ;
: 7_6

1 LINE.NUM
0  ^Item92 @! 
0 JUMP ;
: 7_7

1 LINE.NUM
  ^Item93  TOGGLE@!
-7 JUMP ;
T: T7
DUMMY
7_0
7_1
7_2
7_3
7_4
7_5
7_6
7_7
T;
&Actions_7 ' T7 SETTASK
: 8_0
0 JUMP ;
: 8_1

1 LINE.NUM
  37  
  38   +
  ^Item94 @! 
0 JUMP ;
: 8_2

1 LINE.NUM
  39  
  40   -
  ^Item95 @! 
0 JUMP ;
: 8_3

1 LINE.NUM
  41  
  42   *
  ^Item96 @! 
0 JUMP ;
: 8_4

1 LINE.NUM
  43  
  44   /
  ^Item97 @! 
0 JUMP ;
: 8_5

1 LINE.NUM
  45  
  46    MOD
  ^Item98 @! 
0 JUMP ;
: 8_6

1 LINE.NUM
  ^Item99  1+@!
0 JUMP ;
: 8_7

1 LINE.NUM
  ^Item100  1-@!
0 JUMP ;
: 8_8

1 LINE.NUM
  47   ABS
  ^Item101 @! 
0 JUMP ;
: 8_9

1 LINE.NUM
  ^Item102  NEGATE@!
0 JUMP ;
: 8_10

1 LINE.NUM
  48  
  49   MIN
  ^Item103 @! 
0 JUMP ;
: 8_11

1 LINE.NUM
  50  
  51   MAX
  ^Item104 @! 
0 JUMP ;
: 8_12

1 LINE.NUM
  52 I>F  FSQRT
  ^Item105 @! 
0 JUMP ;
: 8_13

1 LINE.NUM
  53 I>F 
  54 I>F  F**
  ^Item106 @! 
0 JUMP ;
: 8_14

1 LINE.NUM
  55 I>F  FEXP
  ^Item107 @! 
0 JUMP ;
: 8_15

1 LINE.NUM
  56 I>F  FLN
  ^Item108 @! 
0 JUMP ;
: 8_16

1 LINE.NUM
  57 I>F  FLOG
  ^Item109 @! 
0 JUMP ;
: 8_17

1 LINE.NUM
  58 I>F  FSIN
  ^Item110 @! 
0 JUMP ;
: 8_18

1 LINE.NUM
  59 I>F  FCOS
  ^Item111 @! 
0 JUMP ;
: 8_19

1 LINE.NUM
  60 I>F  FTAN
  ^Item112 @! 
0 JUMP ;
: 8_20

1 LINE.NUM
  61 I>F  FASIN
  ^Item113 @! 
0 JUMP ;
: 8_21

1 LINE.NUM
  62 I>F  FACOS
  ^Item114 @! 
0 JUMP ;
: 8_22

1 LINE.NUM
  63 I>F  FATAN
  ^Item115 @! 
0 JUMP ;
: 8_23

1 LINE.NUM
  64 I>F  FROUND F>I
  ^Item116 @! 
0 JUMP ;
: 8_24

1 LINE.NUM
  65 I>F  F>I
  ^Item117 @! 
0 JUMP ;
: 8_25

1 LINE.NUM
  66 I>F 
  67 I>F 
  ^Item118  FCLAMP
0 JUMP ;
: 8_26

1 LINE.NUM
  68  
  69  
  ^Item119  CLAMP
0 JUMP ;
: 8_27

1 LINE.NUM
FRANDOM  ^Item120 @! 
0 JUMP ;
: 8_28

1 LINE.NUM
  70   RANDOMIZE
0 JUMP ;
: 8_29

1 LINE.NUM
  ^Item121 
  71  
  72   CLAMP!
0 JUMP ;
: 8_30

1 LINE.NUM
  73  
  ^Item122  +!
0 JUMP ;
: 8_31

1 LINE.NUM
  74  
  75  
  76  
  77  
  78  
  ^Item123  SCALE!
-31 JUMP ;
T: T8
DUMMY
8_0
8_1
8_2
8_3
8_4
8_5
8_6
8_7
8_8
8_9
8_10
8_11
8_12
8_13
8_14
8_15
8_16
8_17
8_18
8_19
8_20
8_21
8_22
8_23
8_24
8_25
8_26
8_27
8_28
8_29
8_30
8_31
T;
&Actions_8 ' T8 SETTASK
: 9_0
0 JUMP ;
: 9_1

1 LINE.NUM
  79    
  ^Item124 @! 
0 JUMP ;
: 9_2

1 LINE.NUM
\
0 JUMP ;
: 9_3

1 LINE.NUM
\\
 \\ 
0 JUMP ;
: 9_4

1 LINE.NUM
  80   DELAY
0 JUMP ;
: 9_5

1 LINE.NUM
  81 I>F  1000.0 F* F>I DELAY
0 JUMP ;
: 9_6

1 LINE.NUM
ERRORCOUNT@  ^Item125 @! 
0 JUMP ;
: 9_7

1 LINE.NUM
CLEARERRORS
0 JUMP ;
: 9_8

1 LINE.NUM
ERRORCODE@  ^Item126 @! 
0 JUMP ;
: 9_9

1 LINE.NUM
ERROR.NEXT
0 JUMP ;
: 9_10

1 LINE.NUM
  82   USER.ERROR
0 JUMP ;
: 9_11

1 LINE.NUM
  83  
  " Text 84" 
  MESSAGE.QUEUE
0 JUMP ;
: 9_12

1 LINE.NUM
 FIRMWARE$@  *Item127  $MOVE
0 JUMP ;
: 9_13

1 LINE.NUM
FILESPACE@  ^Item128 @! 
0 JUMP ;
: 9_14

1 LINE.NUM
SAVE.FLASH  ^Item129 @! 
0 JUMP ;
: 9_15

1 LINE.NUM
  ^Item130  FVALID?
  ^Item131 @! 
-15 JUMP ;
T: T9
DUMMY
9_0
9_1
9_2
9_3
9_4
9_5
9_6
9_7
9_8
9_9
9_10
9_11
9_12
9_13
9_14
9_15
T;
&Actions_9 ' T9 SETTASK
: 19_0
0 JUMP ;
: 19_1
TRUE

1 LINE.NUM
  ~Item2  RAMP.DONE?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 19_2
TRUE

1 LINE.NUM
  ~Item3 @@ 
  207 I>F 
  208 I>F  FWITHIN?
LAND
IF -2 ELSE -2 THEN JUMP ;
T: T19
DUMMY
19_0
19_1
19_2
T;
&Conditions_100 ' T19 SETTASK
: 20_0
0 JUMP ;
: 20_1
TRUE

1 LINE.NUM
  &Conditions_101  CHART.RUNNING?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 20_2
TRUE

1 LINE.NUM
  &Conditions_101  CHART.STOPPED?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 20_3
TRUE

1 LINE.NUM
  &Conditions_101  CHART.SUSPENDED?
LAND
IF -3 ELSE -3 THEN JUMP ;
T: T20
DUMMY
20_0
20_1
20_2
20_3
T;
&Conditions_101 ' T20 SETTASK
: 21_0
0 JUMP ;
: 21_1
TRUE

1 LINE.NUM
  *Item250  COM.OPEN?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 21_2
TRUE

1 LINE.NUM
  *Item251  COM.AVAIL@ 0<>
LAND
IF -2 ELSE -2 THEN JUMP ;
T: T21
DUMMY
21_0
21_1
21_2
T;
&Conditions_102 ' T21 SETTASK
: 22_0
0 JUMP ;
: 22_1
TRUE

1 LINE.NUM
  ~Item45  ON?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 22_2
TRUE

1 LINE.NUM
  ~Item45  OFF?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 22_3
TRUE

1 LINE.NUM
  ~Item49  +LATCH@
LAND
IF 0 ELSE 0 THEN JUMP ;
: 22_4
TRUE

1 LINE.NUM
  ~Item49  -LATCH@
LAND
IF 0 ELSE 0 THEN JUMP ;
: 22_5
TRUE

1 LINE.NUM
  ~Item46 
  209   SWAP CNTR@I SWAP >
LAND
IF -5 ELSE -5 THEN JUMP ;
T: T22
DUMMY
22_0
22_1
22_2
22_3
22_4
22_5
T;
&Conditions_103 ' T22 SETTASK
: 23_0
0 JUMP ;
: 23_1
TRUE

1 LINE.NUM
  %~Item67  E/R.OCCURRED?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 23_2
TRUE

1 LINE.NUM
  %~Item67  E/R.OCCURRING?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 23_3
TRUE

1 LINE.NUM
  %~Item67  E/R.ENABLED?
LAND
IF -3 ELSE -3 THEN JUMP ;
T: T23
DUMMY
23_0
23_1
23_2
23_3
T;
&Conditions_104 ' T23 SETTASK
: 24_0
0 JUMP ;
: 24_1
TRUE

1 LINE.NUM
  %Item252  UNIT.ENABLED?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 24_2
TRUE

1 LINE.NUM
  %Item253  UNIT.READY?
LAND
IF -2 ELSE -2 THEN JUMP ;
T: T24
DUMMY
24_0
24_1
24_2
T;
&Conditions_105 ' T24 SETTASK
: 25_0
0 JUMP ;
: 25_1
TRUE

1 LINE.NUM
  210   0<>
LAND
IF 0 ELSE 0 THEN JUMP ;
: 25_2
TRUE

1 LINE.NUM
  211   0=
LAND
IF -2 ELSE -2 THEN JUMP ;
T: T25
DUMMY
25_0
25_1
25_2
T;
&Conditions_106 ' T25 SETTASK
: 26_0
0 JUMP ;
: 26_1
TRUE

1 LINE.NUM
  212  
  213   =
LAND
IF 0 ELSE 0 THEN JUMP ;
: 26_2
TRUE

1 LINE.NUM
  214  
  215   <>
LAND
IF 0 ELSE 0 THEN JUMP ;
: 26_3
TRUE

1 LINE.NUM
  216  
  217   >
LAND
IF 0 ELSE 0 THEN JUMP ;
: 26_4
TRUE

1 LINE.NUM
  218  
  219   >=
LAND
IF 0 ELSE 0 THEN JUMP ;
: 26_5
TRUE

1 LINE.NUM
  220  
  221   <
LAND
IF 0 ELSE 0 THEN JUMP ;
: 26_6
TRUE

1 LINE.NUM
  222  
  223   <=
LAND
IF 0 ELSE 0 THEN JUMP ;
: 26_7
TRUE

1 LINE.NUM
  224  
  225  
  226   WITHIN?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 26_8
TRUE

1 LINE.NUM
  ^Item254  FVALID?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 26_9
TRUE

1 LINE.NUM
  227  
  228  
  }Item255 TABLE@  =
LAND
IF -9 ELSE -9 THEN JUMP ;
T: T26
DUMMY
26_0
26_1
26_2
26_3
26_4
26_5
26_6
26_7
26_8
26_9
T;
&Conditions_107 ' T26 SETTASK
: 27_0
0 JUMP ;
: 27_1
TRUE

1 LINE.NUM
\
IF 0 ELSE 0 THEN JUMP ;
: 27_2
TRUE

1 LINE.NUM
\\
 \\ 
IF 0 ELSE 0 THEN JUMP ;
: 27_3
TRUE

1 LINE.NUM
LNOT
IF -3 ELSE -3 THEN JUMP ;
T: T27
DUMMY
27_0
27_1
27_2
27_3
T;
&Conditions_108 ' T27 SETTASK
: 28_0
0 JUMP ;
: 28_1
TRUE

1 LINE.NUM
Pointer=Null?  PTR_Item256 
LAND
IF 0 ELSE 0 THEN JUMP ;
: 28_2
TRUE

1 LINE.NUM
  229  
  PTBL_Item257  TablePointer=Null?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 28_3
TRUE

1 LINE.NUM
  PTR_Item258 
  PTR_Item259  =
LAND
IF -3 ELSE -3 THEN JUMP ;
T: T28
DUMMY
28_0
28_1
28_2
28_3
T;
&Conditions_109 ' T28 SETTASK
: 29_0
0 JUMP ;
: 29_1
TRUE

1 LINE.NUM
  |Item150  PID.AUTO?
LAND
IF -1 ELSE -1 THEN JUMP ;
T: T29
DUMMY
29_0
29_1
T;
&Conditions_110 ' T29 SETTASK
: 30_0
0 JUMP ;
: 30_1
TRUE

1 LINE.NUM
  " Text 230" 
 
  " Text 231" 
  $=
LAND
IF 0 ELSE 0 THEN JUMP ;
: 30_2
TRUE

1 LINE.NUM
  " Text 232" 
  $LEN 0=
LAND
IF 0 ELSE 0 THEN JUMP ;
: 30_3
TRUE

1 LINE.NUM
  " Text 233" 
 
  " Text 234" 
  SWAP $FIND 0>=
LAND
IF 0 ELSE 0 THEN JUMP ;
: 30_4
TRUE

1 LINE.NUM
  " Text 235" 
 
  236  
  {Item260 $TABLE@  $=
LAND
IF -4 ELSE -4 THEN JUMP ;
T: T30
DUMMY
30_0
30_1
30_2
30_3
30_4
T;
&Conditions_111 ' T30 SETTASK
: 31_0
0 JUMP ;
: 31_1
TRUE

1 LINE.NUM
  ^Item261  TMR.EXPIRED?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 31_2
TRUE

1 LINE.NUM
  ^Item262  TMR.STOPPED?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 31_3
TRUE

1 LINE.NUM
  ^Item263  TMR.PAUSED?
LAND
IF -3 ELSE -3 THEN JUMP ;
T: T31
DUMMY
31_0
31_1
31_2
31_3
T;
&Conditions_112 ' T31 SETTASK
: 32_0
0 JUMP ;
: 32_1
TRUE

1 LINE.NUM
  237   0<>
 LNOT IF " QA_ASSERT - chart='Conditions_113', block=1, line=1" ^nNUMBER_OF_ERRORS @@ {stERROR_LOG $TABLE@  $MOVE ^nNUMBER_OF_ERRORS 1+@! 0 ELSE 1 THEN LAND
IF 0 ELSE 0 THEN JUMP ;
: 32_2
TRUE

1 LINE.NUM
  238  
  239   QA.EQUAL?
 LNOT IF " QA_ASSERT - chart='Conditions_113', block=2, line=1" ^nNUMBER_OF_ERRORS @@ {stERROR_LOG $TABLE@  $MOVE ^nNUMBER_OF_ERRORS 1+@! 0 ELSE 1 THEN LAND
IF 0 ELSE 0 THEN JUMP ;
: 32_3
TRUE

1 LINE.NUM
  240   QA.NONZERO?
 LNOT IF " QA_ASSERT - chart='Conditions_113', block=3, line=1" ^nNUMBER_OF_ERRORS @@ {stERROR_LOG $TABLE@  $MOVE ^nNUMBER_OF_ERRORS 1+@! 0 ELSE 1 THEN LAND
IF -3 ELSE -3 THEN JUMP ;
T: T32
DUMMY
32_0
32_1
32_2
32_3
T;
&Conditions_113 ' T32 SETTASK
: 33_0
0 JUMP ;
: 33_1
TRUE

1 LINE.NUM
  241  
  242   BIT@
LAND
IF 0 ELSE 0 THEN JUMP ;
: 33_2
TRUE

1 LINE.NUM
  243  
  244   BIT@ 0=
LAND
IF 0 ELSE 0 THEN JUMP ;
: 33_3
TRUE

1 LINE.NUM
  245  
  246   OVER AND =
LAND
IF -3 ELSE -3 THEN JUMP ;
T: T33
DUMMY
33_0
33_1
33_2
33_3
T;
&Conditions_114 ' T33 SETTASK
: 0_0
0 JUMP ;
T: T0
DUMMY
0_0
T;
&Powerup ' T0 SETTASK
CREATE T.ARRAY
&Actions_1 ,
&Actions_10 ,
&Actions_11 ,
&Actions_12 ,
&Actions_13 ,
&Actions_14 ,
&Actions_15 ,
&Actions_16 ,
&Actions_17 ,
&Actions_18 ,
&Actions_2 ,
&Actions_3 ,
&Actions_4 ,
&Actions_5 ,
&Actions_6 ,
&Actions_7 ,
&Actions_8 ,
&Actions_9 ,
&Conditions_100 ,
&Conditions_101 ,
&Conditions_102 ,
&Conditions_103 ,
&Conditions_104 ,
&Conditions_105 ,
&Conditions_106 ,
&Conditions_107 ,
&Conditions_108 ,
&Conditions_109 ,
&Conditions_110 ,
&Conditions_111 ,
&Conditions_112 ,
&Conditions_113 ,
&Conditions_114 ,
&Powerup ,
 0 ,
CREATE V.ARRAY
^Item10 ,
^Item100 ,
^Item101 ,
^Item102 ,
^Item103 ,
^Item104 ,
^Item105 ,
^Item106 ,
^Item107 ,
^Item108 ,
^Item109 ,
^Item11 ,
^Item110 ,
^Item111 ,
^Item112 ,
^Item113 ,
^Item114 ,
^Item115 ,
^Item116 ,
^Item117 ,
^Item118 ,
^Item119 ,
^Item12 ,
^Item120 ,
^Item121 ,
^Item122 ,
^Item123 ,
^Item124 ,
^Item125 ,
^Item126 ,
^Item128 ,
^Item129 ,
^Item13 ,
^Item130 ,
^Item131 ,
^Item132 ,
^Item135 ,
^Item14 ,
^Item141 ,
^Item143 ,
^Item149 ,
^Item151 ,
^Item152 ,
^Item153 ,
^Item154 ,
^Item155 ,
^Item156 ,
^Item157 ,
^Item158 ,
^Item16 ,
^Item163 ,
^Item165 ,
^Item166 ,
^Item171 ,
^Item177 ,
^Item178 ,
^Item179 ,
^Item18 ,
^Item180 ,
^Item181 ,
^Item182 ,
^Item183 ,
^Item184 ,
^Item185 ,
^Item186 ,
^Item189 ,
^Item197 ,
^Item199 ,
^Item20 ,
^Item200 ,
^Item201 ,
^Item202 ,
^Item203 ,
^Item205 ,
^Item206 ,
^Item207 ,
^Item208 ,
^Item209 ,
^Item210 ,
^Item211 ,
^Item218 ,
^Item22 ,
^Item226 ,
^Item228 ,
^Item230 ,
^Item232 ,
^Item234 ,
^Item236 ,
^Item239 ,
^Item24 ,
^Item241 ,
^Item242 ,
^Item243 ,
^Item244 ,
^Item245 ,
^Item246 ,
^Item247 ,
^Item248 ,
^Item249 ,
^Item254 ,
^Item26 ,
^Item29 ,
^Item32 ,
^Item35 ,
^Item37 ,
^Item4 ,
^Item44 ,
^Item47 ,
^Item48 ,
^Item5 ,
^Item50 ,
^Item51 ,
^Item52 ,
^Item53 ,
^Item55 ,
^Item57 ,
^Item59 ,
^Item6 ,
^Item61 ,
^Item63 ,
^Item65 ,
^Item7 ,
^Item70 ,
^Item8 ,
^Item80 ,
^Item82 ,
^Item87 ,
^Item88 ,
^Item89 ,
^Item9 ,
^Item90 ,
^Item91 ,
^Item92 ,
^Item93 ,
^Item94 ,
^Item95 ,
^Item96 ,
^Item97 ,
^Item98 ,
^Item99 ,
*Item127 ,
*Item145 ,
*Item15 ,
*Item159 ,
*Item160 ,
*Item161 ,
*Item162 ,
*Item164 ,
*Item167 ,
*Item168 ,
*Item169 ,
*Item170 ,
*Item174 ,
*Item187 ,
*Item188 ,
*Item198 ,
*Item204 ,
*Item212 ,
*Item213 ,
*Item214 ,
*Item215 ,
*Item27 ,
*Item41 ,
*Item85 ,
*_HSV_SEMA ,
*_HSV_TEMP ,
*_HSV_QA1 ,
*_HSV_QA2 ,
*Item17 ,
*Item19 ,
*Item21 ,
*Item23 ,
*Item25 ,
*Item250 ,
*Item251 ,
*Item28 ,
*Item31 ,
*Item34 ,
*Item36 ,
*Item38 ,
*Item39 ,
*Item40 ,
*Item42 ,
*Item43 ,
 0 ,
CREATE TI.ARRAY
^Item190 ,
^Item191 ,
^Item192 ,
^Item193 ,
^Item194 ,
^Item195 ,
^Item196 ,
^Item261 ,
^Item262 ,
^Item263 ,
 0 ,
CREATE PTR.ARRAY
Ptr' PTR_Item134 ,
Ptr' PTR_Item136 ,
Ptr' PTR_Item138 ,
Ptr' PTR_Item140 ,
Ptr' PTR_Item142 ,
Ptr' PTR_Item144 ,
Ptr' PTR_Item256 ,
Ptr' PTR_Item258 ,
Ptr' PTR_Item259 ,
 0 ,
CREATE TA.ARRAY 
}Item216 ,
}Item217 ,
}Item219 ,
}Item220 ,
}Item221 ,
}Item222 ,
}Item223 ,
}Item224 ,
}Item225 ,
}Item227 ,
}Item229 ,
}Item231 ,
}Item233 ,
}Item235 ,
}Item237 ,
}Item238 ,
}Item240 ,
}Item255 ,
}Item30 ,
}Item33 ,
}Item76 ,
}Item77 ,
{Item172 ,
{Item173 ,
{Item175 ,
{Item176 ,
{Item260 ,
 0 ,
CREATE PTRTABLE.ARRAY 
PTBL_Item133 ,
PTBL_Item137 ,
PTBL_Item139 ,
PTBL_Item146 ,
PTBL_Item147 ,
PTBL_Item148 ,
PTBL_Item257 ,
 0 ,
CREATE B.ARRAY
%Item1 ,
%Item252 ,
%Item253 ,
%Item68 ,
%Item71 ,
%Item72 ,
%Item73 ,
%Item74 ,
%Item75 ,
%Item78 ,
%Item79 ,
%Item81 ,
%Item83 ,
%Item84 ,
%Item86 ,
 0 ,
CREATE P.ARRAY
~Item45 ,
~Item46 ,
~Item49 ,
~Item54 ,
~Item56 ,
~Item58 ,
~Item60 ,
~Item62 ,
~Item64 ,
~Item66 ,
~Item2 ,
~Item3 ,
 0 ,
CREATE PID.ARRAY
 |Item150 ,
 0 ,
CREATE E/R.ARRAY
 %~Item67 ,
 0 ,
CREATE E/RGROUP.ARRAY
)Item69 ,
 0 ,
: CONFIG_PORTS
;
: W_INIT_IO
CONFIG_PORTS
$0000000000000000.. %Item252 ENABLES!
$0000000000000000.. %Item253 ENABLES!
$0000000000000000.. %Item68 ENABLES!
$0000000000000000.. %Item71 ENABLES!
$0000000000000000.. %Item72 ENABLES!
$0000000000000000.. %Item73 ENABLES!
$0000000000000000.. %Item74 ENABLES!
$0000000000000000.. %Item75 ENABLES!
$0000000000000000.. %Item78 ENABLES!
$0000000000000000.. %Item79 ENABLES!
$0000000000000000.. %Item81 ENABLES!
$0000000000000000.. %Item83 ENABLES!
$0000000000000000.. %Item84 ENABLES!
0 %Item86 ENABLES!
|Item150 ENABLE
" %Item1  (1/15)" *_HSV_INIT_IO $MOVE 14 ^_HNV_INIT_IO @!
%Item1 ENABLE
" %Item252  (2/15)" *_HSV_INIT_IO $MOVE 13 ^_HNV_INIT_IO @!
%Item252 ENABLE
" %Item253  (3/15)" *_HSV_INIT_IO $MOVE 12 ^_HNV_INIT_IO @!
%Item253 ENABLE
" %Item68  (4/15)" *_HSV_INIT_IO $MOVE 11 ^_HNV_INIT_IO @!
%Item68 ENABLE
" %Item71  (5/15)" *_HSV_INIT_IO $MOVE 10 ^_HNV_INIT_IO @!
%Item71 ENABLE
" %Item72  (6/15)" *_HSV_INIT_IO $MOVE 9 ^_HNV_INIT_IO @!
%Item72 ENABLE
" %Item73  (7/15)" *_HSV_INIT_IO $MOVE 8 ^_HNV_INIT_IO @!
%Item73 ENABLE
" %Item74  (8/15)" *_HSV_INIT_IO $MOVE 7 ^_HNV_INIT_IO @!
%Item74 ENABLE
" %Item75  (9/15)" *_HSV_INIT_IO $MOVE 6 ^_HNV_INIT_IO @!
%Item75 ENABLE
" %Item78  (10/15)" *_HSV_INIT_IO $MOVE 5 ^_HNV_INIT_IO @!
%Item78 ENABLE
" %Item79  (11/15)" *_HSV_INIT_IO $MOVE 4 ^_HNV_INIT_IO @!
%Item79 ENABLE
" %Item81  (12/15)" *_HSV_INIT_IO $MOVE 3 ^_HNV_INIT_IO @!
%Item81 ENABLE
" %Item83  (13/15)" *_HSV_INIT_IO $MOVE 2 ^_HNV_INIT_IO @!
%Item83 ENABLE
" %Item84  (14/15)" *_HSV_INIT_IO $MOVE 1 ^_HNV_INIT_IO @!
%Item84 ENABLE
" %Item86  (15/15)" *_HSV_INIT_IO $MOVE 0 ^_HNV_INIT_IO @!
%Item86 ENABLE
$0 0 E/REnables!
)Item69 ENABLE
 " Initializing variables" *_HSV_INIT_IO $MOVE
 " " *_HSV_INIT_IO $MOVE
;
T: T_INIT_IO
W_INIT_IO
&Powerup START.T DROP
T;
&_INIT_IO ' T_INIT_IO  SETTASK
   : _RUN
   CLEARERRORS
   &_INIT_IO START.T DROP
   ;
: DATESTAMP ." ######## " ;
: TIMESTAMP ." ######## " ;
: CRCSTAMP  ." 43200379715A24D3F55F6E94D7C96648 " ;
MAKECHECK
CLEAR.BREAKS

\ ********************** INC File **********************

0 ^Item10 @!
0 ^Item100 @!
0 ^Item101 @!
0 ^Item102 @!
0 ^Item103 @!
0 ^Item104 @!
0.0000000 ^Item105 @!
0.0000000 ^Item106 @!
0.0000000 ^Item107 @!
0.0000000 ^Item108 @!
0.0000000 ^Item109 @!
0 ^Item11 @!
0.0000000 ^Item110 @!
0.0000000 ^Item111 @!
0.0000000 ^Item112 @!
0.0000000 ^Item113 @!
0.0000000 ^Item114 @!
0.0000000 ^Item115 @!
0 ^Item116 @!
0 ^Item117 @!
0.0000000 ^Item118 @!
0 ^Item119 @!
0 ^Item12 @!
0.0000000 ^Item120 @!
0 ^Item121 @!
0 ^Item122 @!
0 ^Item123 @!
0 ^Item124 @!
0 ^Item125 @!
0 ^Item126 @!
0 ^Item128 @!
0 ^Item129 @!
0 ^Item13 @!
0.0000000 ^Item130 @!
0 ^Item131 @!
0 ^Item132 @!
0 ^Item135 @!
0 ^Item14 @!
0 ^Item141 @!
0 ^Item143 @!
0 ^Item149 @!
0.0000000 ^Item151 @!
0.0000000 ^Item152 @!
0.0000000 ^Item153 @!
0.0000000 ^Item154 @!
0.0000000 ^Item155 @!
0.0000000 ^Item156 @!
0.0000000 ^Item157 @!
0 ^Item158 @!
0 ^Item16 @!
0 ^Item163 @!
0 ^Item165 @!
0 ^Item166 @!
0 ^Item171 @!
0 ^Item177 @!
0 ^Item178 @!
0 ^Item179 @!
0 ^Item18 @!
0 ^Item180 @!
0 ^Item181 @!
0 ^Item182 @!
0 ^Item183 @!
0 ^Item184 @!
0 ^Item185 @!
0 ^Item186 @!
0 ^Item189 @!
0.0 ^Item190 @!
0.0 ^Item191 @!
0.0 ^Item192 @!
0.0 ^Item193 @!
0.0 ^Item194 @!
0.0 ^Item195 SetTimer
0.0 ^Item196 @!
0.0000000 ^Item197 @!
0.0000000 ^Item199 @!
0 ^Item20 @!
0 ^Item200 @!
0.. ^Item201 @!
0 ^Item202 @!
0.0000000 ^Item203 @!
0.0000000 ^Item205 @!
0 ^Item206 @!
0.0000000 ^Item207 @!
0.0000000 ^Item208 @!
0 ^Item209 @!
0 ^Item210 @!
0.. ^Item211 @!
0 ^Item218 @!
0 ^Item22 @!
0 ^Item226 @!
0.0000000 ^Item228 @!
0.0000000 ^Item230 @!
0.0000000 ^Item232 @!
0 ^Item234 @!
0 ^Item236 @!
0 ^Item239 @!
0 ^Item24 @!
0 ^Item241 @!
0 ^Item242 @!
0 ^Item243 @!
0 ^Item244 @!
0 ^Item245 @!
0 ^Item246 @!
0 ^Item247 @!
0 ^Item248 @!
0 ^Item249 @!
0.0000000 ^Item254 @!
0 ^Item26 @!
0.0 ^Item261 @!
0.0 ^Item262 @!
0.0 ^Item263 @!
0 ^Item29 @!
0 ^Item32 @!
0 ^Item35 @!
0 ^Item37 @!
0.0000000 ^Item4 @!
0 ^Item44 @!
0 ^Item47 @!
0 ^Item48 @!
0.0000000 ^Item5 @!
0 ^Item50 @!
0 ^Item51 @!
0 ^Item52 @!
0 ^Item53 @!
0 ^Item55 @!
0.0000000 ^Item57 @!
0.0000000 ^Item59 @!
0.0000000 ^Item6 @!
0.0000000 ^Item61 @!
0.0000000 ^Item63 @!
0.0000000 ^Item65 @!
0.0000000 ^Item7 @!
0 ^Item70 @!
0.0000000 ^Item8 @!
0 ^Item80 @!
0 ^Item82 @!
0 ^Item87 @!
0 ^Item88 @!
0 ^Item89 @!
0.0000000 ^Item9 @!
0 ^Item90 @!
0 ^Item91 @!
0 ^Item92 @!
0 ^Item93 @!
0 ^Item94 @!
0 ^Item95 @!
0 ^Item96 @!
0 ^Item97 @!
0 ^Item98 @!
0 ^Item99 @!
: _TABLEINIT 0 0 -1 }Item216 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item217 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item219 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item220 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item221 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item222 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item223 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item224 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item225 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0.0000000 0 -1 }Item227 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0.0000000 0 -1 }Item229 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0.0000000 0 -1 }Item231 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item233 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item235 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item237 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item238 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item240 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item255 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item30 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item33 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item76 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item77 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
\ ""DOWNLOAD_COMPRESSION_OFF
*Item127 $INN

*Item145 $INN

*Item15 $INN

*Item159 $INN

*Item160 $INN

*Item161 $INN

*Item162 $INN

*Item164 $INN

*Item167 $INN

*Item168 $INN

*Item169 $INN

*Item170 $INN

*Item174 $INN

*Item187 $INN

*Item188 $INN

*Item198 $INN

*Item204 $INN

*Item212 $INN

*Item213 $INN

*Item214 $INN

*Item215 $INN

*Item27 $INN

*Item41 $INN

*Item85 $INN

*Item17 $INN

*Item19 $INN

*Item21 $INN

*Item23 $INN

*Item25 $INN

*Item250 $INN

*Item251 $INN

*Item28 $INN

*Item31 $INN

*Item34 $INN

*Item36 $INN

*Item38 $INN

*Item39 $INN

*Item40 $INN

*Item42 $INN

*Item43 $INN

: _TABLEINIT
" "
 0 -1 {Item172 Init$Table ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT
" "
 0 -1 {Item173 Init$Table ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT
" "
 0 -1 {Item175 Init$Table ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT
" "
 0 -1 {Item176 Init$Table ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT
" "
 0 -1 {Item260 Init$Table ;
_TABLEINIT
FORGET _TABLEINIT
0 MoveToPointer PTR_Item134
0 MoveToPointer PTR_Item136
0 MoveToPointer PTR_Item138
0 MoveToPointer PTR_Item140
0 MoveToPointer PTR_Item142
0 MoveToPointer PTR_Item144
0 MoveToPointer PTR_Item256
0 MoveToPointer PTR_Item258
0 MoveToPointer PTR_Item259
MAKECHECK 
0 0 0 BP! 
0 0 1 BP! 
0 0 2 BP! 
0 0 3 BP! 
0 0 4 BP! 
0 0 5 BP! 
0 0 6 BP! 
0 0 7 BP! 
0 0 8 BP! 
0 0 9 BP! 
0 0 10 BP! 
0 0 11 BP! 
0 0 12 BP! 
0 0 13 BP! 
0 0 14 BP! 
0 0 15 BP! 
BurnIt . 
0 I!AUTORUN 
?EXISTS DL.STAT SWAP DROP .IF 0 DL.STAT .THEN
