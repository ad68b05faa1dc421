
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
0 TASK &Actions_10
0 TASK &Actions_12
0 TASK &Actions_13
0 TASK &Actions_14
0 TASK &Actions_15
0 TASK &Actions_16
0 TASK &Actions_17
0 TASK &Actions_18
0 TASK &Actions_2
0 TASK &Actions_3
0 TASK &Actions_6
0 TASK &Actions_7
0 TASK &Actions_8
0 TASK &Actions_9
0 TASK &Conditions_101
0 TASK &Conditions_102
0 TASK &Conditions_105
0 TASK &Conditions_106
0 TASK &Conditions_107
0 TASK &Conditions_108
0 TASK &Conditions_109
0 TASK &Conditions_111
0 TASK &Conditions_112
0 TASK &Conditions_113
0 TASK &Conditions_114
0 TASK &Powerup
1073741824 IVAR ^Item1
1073741824 IVAR ^Item100
1073741824 IVAR ^Item106
1073741824 IVAR ^Item108
1073741824 IVAR ^Item11
1073741824 IVAR ^Item114
1073741824 IVAR ^Item119
1073741824 IVAR ^Item121
1073741824 IVAR ^Item122
1073741824 IVAR ^Item127
1073741824 IVAR ^Item13
1073741824 IVAR ^Item133
1073741824 IVAR ^Item134
1073741824 IVAR ^Item135
1073741824 IVAR ^Item136
1073741824 IVAR ^Item137
1073741824 IVAR ^Item138
1073741824 IVAR ^Item139
1073741824 IVAR ^Item140
1073741824 IVAR ^Item141
1073741824 IVAR ^Item142
1073741824 IVAR ^Item145
0 TVAR ^Item146
0 TVAR ^Item147
0 TVAR ^Item148
0 TVAR ^Item149
1073741824 IVAR ^Item15
0 TVAR ^Item150
0 UTVAR ^Item151
0 TVAR ^Item152
1073741824 FVAR ^Item153
1073741824 FVAR ^Item155
1073741824 IVAR ^Item156
1073741824 2IVAR ^Item157
1073741824 IVAR ^Item158
1073741824 FVAR ^Item159
1073741824 FVAR ^Item161
1073741824 IVAR ^Item162
1073741824 FVAR ^Item163
1073741824 FVAR ^Item164
1073741824 IVAR ^Item165
1073741824 IVAR ^Item166
1073741824 2IVAR ^Item167
1073741824 IVAR ^Item17
1073741824 IVAR ^Item174
1073741824 IVAR ^Item182
1073741824 FVAR ^Item184
1073741824 FVAR ^Item186
1073741824 FVAR ^Item188
1073741824 IVAR ^Item190
1073741824 IVAR ^Item192
1073741824 IVAR ^Item195
1073741824 IVAR ^Item197
1073741824 IVAR ^Item198
1073741824 IVAR ^Item199
1073741824 IVAR ^Item2
1073741824 IVAR ^Item20
1073741824 IVAR ^Item200
1073741824 IVAR ^Item201
1073741824 IVAR ^Item202
1073741824 IVAR ^Item203
1073741824 IVAR ^Item204
1073741824 IVAR ^Item205
1073741824 FVAR ^Item210
0 TVAR ^Item217
0 TVAR ^Item218
0 TVAR ^Item219
1073741824 IVAR ^Item23
1073741824 IVAR ^Item26
1073741824 IVAR ^Item28
1073741824 IVAR ^Item3
1073741824 IVAR ^Item35
1073741824 IVAR ^Item4
1073741824 IVAR ^Item45
1073741824 IVAR ^Item47
1073741824 IVAR ^Item5
1073741824 IVAR ^Item52
1073741824 IVAR ^Item53
1073741824 IVAR ^Item54
1073741824 IVAR ^Item55
1073741824 IVAR ^Item56
1073741824 IVAR ^Item57
1073741824 IVAR ^Item58
1073741824 IVAR ^Item59
1073741824 IVAR ^Item60
1073741824 IVAR ^Item61
1073741824 IVAR ^Item62
1073741824 IVAR ^Item63
1073741824 IVAR ^Item64
1073741824 IVAR ^Item65
1073741824 IVAR ^Item66
1073741824 IVAR ^Item67
1073741824 IVAR ^Item68
1073741824 IVAR ^Item69
1073741824 IVAR ^Item7
1073741824 FVAR ^Item70
1073741824 FVAR ^Item71
1073741824 FVAR ^Item72
1073741824 FVAR ^Item73
1073741824 FVAR ^Item74
1073741824 FVAR ^Item75
1073741824 FVAR ^Item76
1073741824 FVAR ^Item77
1073741824 FVAR ^Item78
1073741824 FVAR ^Item79
1073741824 FVAR ^Item80
1073741824 IVAR ^Item81
1073741824 IVAR ^Item82
1073741824 FVAR ^Item83
1073741824 IVAR ^Item84
1073741824 FVAR ^Item85
1073741824 IVAR ^Item86
1073741824 IVAR ^Item87
1073741824 IVAR ^Item88
1073741824 IVAR ^Item89
1073741824 IVAR ^Item9
1073741824 IVAR ^Item90
1073741824 IVAR ^Item91
1073741824 IVAR ^Item93
1073741824 IVAR ^Item94
1073741824 FVAR ^Item95
1073741824 IVAR ^Item96
1073741824 IVAR ^Item97
1024 1073741824 $VAR *Item110 
1024 1073741824 $VAR *Item115 
1024 1073741824 $VAR *Item116 
1024 1073741824 $VAR *Item117 
1024 1073741824 $VAR *Item118 
1024 1073741824 $VAR *Item120 
1024 1073741824 $VAR *Item123 
1024 1073741824 $VAR *Item124 
1024 1073741824 $VAR *Item125 
1024 1073741824 $VAR *Item126 
1024 1073741824 $VAR *Item130 
1024 1073741824 $VAR *Item143 
1024 1073741824 $VAR *Item144 
1024 1073741824 $VAR *Item154 
1024 1073741824 $VAR *Item160 
1024 1073741824 $VAR *Item168 
1024 1073741824 $VAR *Item169 
1024 1073741824 $VAR *Item170 
1024 1073741824 $VAR *Item171 
1024 1073741824 $VAR *Item18 
1024 1073741824 $VAR *Item32 
1024 1073741824 $VAR *Item50 
1024 1073741824 $VAR *Item6 
1024 1073741824 $VAR *Item92 
1024 1073741824 COMVAR *Item10 
1024 1073741824 COMVAR *Item12 
1024 1073741824 COMVAR *Item14 
1024 1073741824 COMVAR *Item16 
1024 1073741824 COMVAR *Item19 
1024 1073741824 COMVAR *Item206 
1024 1073741824 COMVAR *Item207 
1024 1073741824 COMVAR *Item22 
1024 1073741824 COMVAR *Item25 
1024 1073741824 COMVAR *Item27 
1024 1073741824 COMVAR *Item29 
1024 1073741824 COMVAR *Item30 
1024 1073741824 COMVAR *Item31 
1024 1073741824 COMVAR *Item33 
1024 1073741824 COMVAR *Item34 
1024 1073741824 COMVAR *Item8 
0 1073741824 ITABLE }Item172
0 1073741824 ITABLE }Item173
0 1073741824 ITABLE }Item175
0 1073741824 ITABLE }Item176
0 1073741824 ITABLE }Item177
0 1073741824 ITABLE }Item178
0 1073741824 ITABLE }Item179
0 1073741824 ITABLE }Item180
0 1073741824 ITABLE }Item181
0 1073741824 FTABLE }Item183
0 1073741824 FTABLE }Item185
0 1073741824 FTABLE }Item187
0 1073741824 ITABLE }Item189
0 1073741824 ITABLE }Item191
0 1073741824 ITABLE }Item193
0 1073741824 ITABLE }Item194
0 1073741824 ITABLE }Item196
0 1073741824 ITABLE }Item21
0 1073741824 ITABLE }Item211
0 1073741824 ITABLE }Item24
0 1073741824 ITABLE }Item41
0 1073741824 ITABLE }Item42
0 0 1073741824 $TABLE {Item128 
0 0 1073741824 $TABLE {Item129 
0 0 1073741824 $TABLE {Item131 
0 0 1073741824 $TABLE {Item132 
0 0 1073741824 $TABLE {Item216 
nullIVAR 1073741824 POINTER PTR_Item101
nullIVAR 1073741824 POINTER PTR_Item103
nullIVAR 1073741824 POINTER PTR_Item105
nullIVAR 1073741824 POINTER PTR_Item107
nullIVAR 1073741824 POINTER PTR_Item109
nullIVAR 1073741824 POINTER PTR_Item212
nullIVAR 1073741824 POINTER PTR_Item214
nullIVAR 1073741824 POINTER PTR_Item215
nullIVAR 1073741824 POINTER PTR_Item99
0 1073741824 PTABLE PTBL_Item102
0 1073741824 PTABLE PTBL_Item104
0 1073741824 PTABLE PTBL_Item111
0 1073741824 PTABLE PTBL_Item112
0 1073741824 PTABLE PTBL_Item113
0 1073741824 PTABLE PTBL_Item213
0 1073741824 PTABLE PTBL_Item98

$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000000 0 BOARD.HMX.T6WB %Item208
$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000000 0 BOARD.HMX.T6WB %Item209
$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000000 0 BOARD.HMX.T6WB %Item36
$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000000 0 BOARD.HMX.T6WB %Item37
$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000000 0 BOARD.HMX.T6WB %Item38
$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000000 0 BOARD.HMX.T6WB %Item39
$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000000 0 BOARD.HMX.T6WB %Item40
$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000000 0 BOARD.HMX.T6WB %Item43
$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000000 0 BOARD.HMX.T6WB %Item44
$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000000 0 BOARD.HMX.T6WB %Item46
$00000000 $00008000 1.000000 0.010000 0.000000 0 $00000000 0 D64BOARD %Item48
$00000000 $00008000 1.000000 0.010000 0.000000 0 $00000000 0 D64BOARD %Item49
$00000000 $00008000 1.000000 0.010000 0.000000 0 $00000000 0 SBOARD %Item51
: 7_0
0 JUMP ;
: 7_1

1 LINE.NUM
  ^Item97 
  70  
  PTBL_Item98  TABLE!
0 JUMP ;
: 7_2

1 LINE.NUM
  PTR_Item99  CLEAR.POINTER
0 JUMP ;
: 7_3

1 LINE.NUM
  ^Item100 
 MoveToPointer  PTR_Item101 
0 JUMP ;
: 7_4

1 LINE.NUM
  71    PTBL_Item102 
 TableMoveToPointer  PTR_Item103 
0 JUMP ;
: 7_5

1 LINE.NUM
  72  
  PTBL_Item104  0 -ROT TABLE!
0 JUMP ;
: 7_6

1 LINE.NUM
  PTR_Item105  PTR.TYPE@
  ^Item106 @! 
0 JUMP ;
: 7_7

1 LINE.NUM
  " Text 73" 
 
  ['] PTR_Item107 " ^" -ROT  NAME>POINTER
  ^Item108 @! 
0 JUMP ;
: 7_8

1 LINE.NUM
  PTR_Item109 
 Obj>Name  *Item110  $MOVE
0 JUMP ;
: 7_9

1 LINE.NUM
  74  
   PTBL_Item111 TABLE@
  75  
  PTBL_Item112  TABLE!
0 JUMP ;
: 7_10

1 LINE.NUM
  76  
  PTBL_Item113  TABLE@ PTR.TYPE@
  ^Item114 @! 
-10 JUMP ;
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
7_8
7_9
7_10
T;
&Actions_10 ' T7 SETTASK
: 8_0
0 JUMP ;
: 8_1

1 LINE.NUM
  " Text 77" 
 
  *Item115  $MOVE
0 JUMP ;
: 8_2

1 LINE.NUM
  " Text 78" 
 
  *Item116  $CAT
0 JUMP ;
: 8_3

1 LINE.NUM
  79  
  *Item117  $APPEND
0 JUMP ;
: 8_4

1 LINE.NUM
  *Item118  " " SWAP $MOVE
0 JUMP ;
: 8_5

1 LINE.NUM
  " Text 80" 
  $LEN
  ^Item119 @! 
0 JUMP ;
: 8_6

1 LINE.NUM
  " Text 81" 
 
  82  
  83  
  *Item120  $SUB
0 JUMP ;
: 8_7

1 LINE.NUM
  " Text 84" 
 
  " Text 85" 
  $FIND
  ^Item121 @! 
0 JUMP ;
: 8_8

1 LINE.NUM
  " Text 86" 
 
  87   $INDEX
  ^Item122 @! 
0 JUMP ;
: 8_9

1 LINE.NUM
  88  
  *Item123 
  89   SETCHAR DROP
0 JUMP ;
: 8_10

1 LINE.NUM
  *Item124  $UPPER
0 JUMP ;
: 8_11

1 LINE.NUM
  *Item125  $LOWER
0 JUMP ;
: 8_12

1 LINE.NUM
  *Item126  $TRIM
0 JUMP ;
: 8_13

1 LINE.NUM
  " Text 90" 
 
  " Text 91" 
  $COMPARE
  ^Item127 @! 
0 JUMP ;
: 8_14

1 LINE.NUM
  " Text 92" 
 
  93  
  {Item128 $TABLE@  $MOVE
0 JUMP ;
: 8_15

1 LINE.NUM
  94  
  {Item129 $TABLE@ 
  *Item130  $MOVE
0 JUMP ;
: 8_16

1 LINE.NUM
  " Text 95" 
 
  96  
  {Item131 $TABLE@  $CAT
0 JUMP ;
: 8_17

1 LINE.NUM
  {Item132  TABLE.LEN@
  ^Item133 @! 
-17 JUMP ;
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
T;
&Actions_12 ' T8 SETTASK
: 9_0
0 JUMP ;
: 9_1

1 LINE.NUM
HOURS@  ^Item134 @! 
0 JUMP ;
: 9_2

1 LINE.NUM
  97   HOURS!
0 JUMP ;
: 9_3

1 LINE.NUM
MINUTES@  ^Item135 @! 
0 JUMP ;
: 9_4

1 LINE.NUM
  98   MINUTES!
0 JUMP ;
: 9_5

1 LINE.NUM
SECONDS@  ^Item136 @! 
0 JUMP ;
: 9_6

1 LINE.NUM
  99   SECONDS!
0 JUMP ;
: 9_7

1 LINE.NUM
DAY@  ^Item137 @! 
0 JUMP ;
: 9_8

1 LINE.NUM
  100   DAY!
0 JUMP ;
: 9_9

1 LINE.NUM
MONTH@  ^Item138 @! 
0 JUMP ;
: 9_10

1 LINE.NUM
  101   MONTH!
0 JUMP ;
: 9_11

1 LINE.NUM
YEAR@  ^Item139 @! 
0 JUMP ;
: 9_12

1 LINE.NUM
  102   YEAR!
0 JUMP ;
: 9_13

1 LINE.NUM
WEEKDAY@  ^Item140 @! 
0 JUMP ;
: 9_14

1 LINE.NUM
JULIAN@  ^Item141 @! 
0 JUMP ;
: 9_15

1 LINE.NUM
SECONDS.MIDNIGHT@  ^Item142 @! 
0 JUMP ;
: 9_16

1 LINE.NUM
 TIME$@  *Item143  $MOVE
0 JUMP ;
: 9_17

1 LINE.NUM
 DATE$@  *Item144  $MOVE
0 JUMP ;
: 9_18

1 LINE.NUM
  " Text 103" 
  TIME$!
0 JUMP ;
: 9_19

1 LINE.NUM
  " Text 104" 
  DATE$!
0 JUMP ;
: 9_20

1 LINE.NUM
MSEC@  ^Item145 @! 
-20 JUMP ;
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
9_16
9_17
9_18
9_19
9_20
T;
&Actions_13 ' T9 SETTASK
: 10_0
0 JUMP ;
: 10_1

1 LINE.NUM
  ^Item146  TMR.START
0 JUMP ;
: 10_2

1 LINE.NUM
  ^Item147  TMR.STOP
0 JUMP ;
: 10_3

1 LINE.NUM
  ^Item148  TMR.PAUSE
0 JUMP ;
: 10_4

1 LINE.NUM
  ^Item149  TMR.CONT
0 JUMP ;
: 10_5

1 LINE.NUM
  105 I>F 
  ^Item150  TMR.PRESET!
0 JUMP ;
: 10_6

1 LINE.NUM
  106 I>F 
  ^Item151  TMR.TARGET!
0 JUMP ;
: 10_7

1 LINE.NUM
  ^Item152 @@F   
  ^Item153 @! 
-7 JUMP ;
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
T;
&Actions_14 ' T10 SETTASK
: 11_0
0 JUMP ;
: 11_1

1 LINE.NUM
  107 I>F 
  108  
  109  
  *Item154  F>$.FMT
0 JUMP ;
: 11_2

1 LINE.NUM
  " Text 110" 
  $>F
  ^Item155 @! 
0 JUMP ;
: 11_3

1 LINE.NUM
  " Text 111" 
  $>N
  ^Item156 @! 
0 JUMP ;
: 11_4

1 LINE.NUM
  " Text 112" 
  $>D
  ^Item157 @! 
0 JUMP ;
: 11_5

1 LINE.NUM
  " Text 113" 
  HEX$>N
  ^Item158 @! 
0 JUMP ;
: 11_6

1 LINE.NUM
  " Text 114" 
  IEEE$>F
  ^Item159 @! 
0 JUMP ;
: 11_7

1 LINE.NUM
  115 I>F 
  116  
  *Item160  F>$.E
0 JUMP ;
: 11_8

1 LINE.NUM
  117   I>IEEE
  ^Item161 @! 
0 JUMP ;
: 11_9

1 LINE.NUM
  118 I>F  IEEE>I
  ^Item162 @! 
0 JUMP ;
: 11_10

1 LINE.NUM
  119 I>F  32.0 F- 5.0 F* 9.0 F/
  ^Item163 @! 
0 JUMP ;
: 11_11

1 LINE.NUM
  120 I>F  9.0 F* 5.0 F/ 32.0 F+
  ^Item164 @! 
0 JUMP ;
: 11_12

1 LINE.NUM
  121 I>D  D>HIGH
  ^Item165 @! 
0 JUMP ;
: 11_13

1 LINE.NUM
  122 I>D  D>I
  ^Item166 @! 
0 JUMP ;
: 11_14

1 LINE.NUM
  123  
  124   HIGH.LOW>D
  ^Item167 @! 
0 JUMP ;
: 11_15

1 LINE.NUM
  125  
  *Item168  N>$
0 JUMP ;
: 11_16

1 LINE.NUM
  126  
  *Item169  N>HEX$
0 JUMP ;
: 11_17

1 LINE.NUM
  127  
  128  
  *Item170  N>$.FIELD
0 JUMP ;
: 11_18

1 LINE.NUM
  129  
  130  
  *Item171  N>HEX$.FIELD
-18 JUMP ;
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
11_16
11_17
11_18
T;
&Actions_15 ' T11 SETTASK
: 12_0
0 JUMP ;
: 12_1

1 LINE.NUM
  131  
  132    
  }Item172 TABLE! 
0 JUMP ;
: 12_2

1 LINE.NUM
  133  
  }Item173 TABLE@   
  ^Item174 @! 
0 JUMP ;
: 12_3

1 LINE.NUM
  134  
  }Item175 
  135  
  }Item176 
  136   TABLE>TABLE
0 JUMP ;
: 12_4

1 LINE.NUM
  137  
  }Item177 TABLE@ 
  138    
  }Item178 TABLE! 
0 JUMP ;
: 12_5

1 LINE.NUM
  139  
  140  
  141  
  }Item179  TABLE.FILL
0 JUMP ;
: 12_6

1 LINE.NUM
  142  
  }Item180  TABLE.SHIFT
0 JUMP ;
: 12_7

1 LINE.NUM
  }Item181  TABLE.LEN@
  ^Item182 @! 
0 JUMP ;
: 12_8

1 LINE.NUM
  143  
  144  
  }Item183  FTABLE.MIN
  ^Item184 @! 
0 JUMP ;
: 12_9

1 LINE.NUM
  145  
  146  
  }Item185  FTABLE.MAX
  ^Item186 @! 
0 JUMP ;
: 12_10

1 LINE.NUM
  147  
  148  
  }Item187  FTABLE.AVG
  ^Item188 @! 
0 JUMP ;
: 12_11

1 LINE.NUM
  }Item189 
  " Text 149" 
  HDD.TABLE!
  ^Item190 @! 
0 JUMP ;
: 12_12

1 LINE.NUM
  " Text 150" 
 
  }Item191  HDD.TABLE@
  ^Item192 @! 
0 JUMP ;
: 12_13

1 LINE.NUM
  151  
  152  
  }Item193  TABLE+!
0 JUMP ;
: 12_14

1 LINE.NUM
  153  
  154  
  155  
  }Item194  TABLE.FIND
  ^Item195 @! 
0 JUMP ;
: 12_15

1 LINE.NUM
  156  
  157  
  158  
  159  
  }Item196  TABLE.REPLACE
-15 JUMP ;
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
T;
&Actions_16 ' T12 SETTASK
: 13_0
0 JUMP ;
: 13_1

1 LINE.NUM
  160  
  161   =
 LNOT IF " QA_ASSERT - chart='Actions_17', block=1, line=1" ^nNUMBER_OF_ERRORS @@ {stERROR_LOG $TABLE@  $MOVE ^nNUMBER_OF_ERRORS 1+@! THEN 0 JUMP ;
: 13_2

1 LINE.NUM
  162  
  163   <>
 LNOT IF " QA_ASSERT - chart='Actions_17', block=2, line=1" ^nNUMBER_OF_ERRORS @@ {stERROR_LOG $TABLE@  $MOVE ^nNUMBER_OF_ERRORS 1+@! THEN 0 JUMP ;
: 13_3

1 LINE.NUM
  164  
  165   <
 LNOT IF " QA_ASSERT - chart='Actions_17', block=3, line=1" ^nNUMBER_OF_ERRORS @@ {stERROR_LOG $TABLE@  $MOVE ^nNUMBER_OF_ERRORS 1+@! THEN 0 JUMP ;
: 13_4

1 LINE.NUM
  166   0<>
 LNOT IF " QA_ASSERT - chart='Actions_17', block=4, line=1" ^nNUMBER_OF_ERRORS @@ {stERROR_LOG $TABLE@  $MOVE ^nNUMBER_OF_ERRORS 1+@! THEN 0 JUMP ;
: 13_5

1 LINE.NUM
  167   *_HSV_QA1 N>$
0 JUMP ;
: 13_6

1 LINE.NUM
  168  
  169   *_HSV_QA1 N>$ *_HSV_QA2 N>$
-6 JUMP ;
T: T13
DUMMY
13_0
13_1
13_2
13_3
13_4
13_5
13_6
T;
&Actions_17 ' T13 SETTASK
: 14_0
0 JUMP ;
: 14_1

1 LINE.NUM
  170  
  171    AND
  ^Item197 @! 
0 JUMP ;
: 14_2

1 LINE.NUM
  172  
  173    OR
  ^Item198 @! 
0 JUMP ;
: 14_3

1 LINE.NUM
  174  
  175    XOR
  ^Item199 @! 
0 JUMP ;
: 14_4

1 LINE.NUM
  176    NOT
  ^Item200 @! 
0 JUMP ;
: 14_5

1 LINE.NUM
  177  
  178   SHIFT
  ^Item201 @! 
0 JUMP ;
: 14_6

1 LINE.NUM
  179  
  180   ROTATE
  ^Item202 @! 
0 JUMP ;
: 14_7

1 LINE.NUM
  181  
  ^Item203  BIT.SET
0 JUMP ;
: 14_8

1 LINE.NUM
  182  
  ^Item204  BIT.CLR
0 JUMP ;
: 14_9

1 LINE.NUM
  183  
  184   BIT@
  ^Item205 @! 
-9 JUMP ;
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
14_8
14_9
T;
&Actions_18 ' T14 SETTASK
: 1_0
0 JUMP ;
: 1_1

1 LINE.NUM
  &Actions_2  START.T
  ^Item1 @! 
0 JUMP ;
: 1_2

1 LINE.NUM
  &Actions_2  STOP.T
0 JUMP ;
: 1_3

1 LINE.NUM
  &Actions_2  SUSP.T
  ^Item2 @! 
0 JUMP ;
: 1_4

1 LINE.NUM
  &Actions_2  CONT.T
  ^Item3 @! 
0 JUMP ;
: 1_5

1 LINE.NUM
  &Actions_2  CALL.T
  ^Item4 @! 
0 JUMP ;
: 1_6

1 LINE.NUM
  &Actions_2  CHART.STATUS@
  ^Item5 @! 
0 JUMP ;
: 1_7

1 LINE.NUM
  &Actions_2  STOP.ON.ERROR
0 JUMP ;
: 1_8

1 LINE.NUM
  &Actions_2 
 Obj>Name  *Item6  $MOVE
0 JUMP ;
: 1_9

1 LINE.NUM
TASKS.RUNNING@  ^Item7 @! 
-9 JUMP ;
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
T;
&Actions_2 ' T1 SETTASK
: 2_0
0 JUMP ;
: 2_1

1 LINE.NUM
  *Item8  COM.OPEN
  ^Item9 @! 
0 JUMP ;
: 2_2

1 LINE.NUM
  *Item10  COM.ACCEPT
  ^Item11 @! 
0 JUMP ;
: 2_3

1 LINE.NUM
  *Item12  COM.CLOSE
  ^Item13 @! 
0 JUMP ;
: 2_4

1 LINE.NUM
  " Text 1" 
 
  *Item14  COM.SEND$
  ^Item15 @! 
0 JUMP ;
: 2_5

1 LINE.NUM
  " Text 2" 
 
  *Item16  COM.SEND$.EOM
  ^Item17 @! 
0 JUMP ;
: 2_6

1 LINE.NUM
  *Item18 
  *Item19  COM.RECV$
  ^Item20 @! 
0 JUMP ;
: 2_7

1 LINE.NUM
  3  
  4  
  }Item21 
  *Item22  COM.SEND.TABLE
  ^Item23 @! 
0 JUMP ;
: 2_8

1 LINE.NUM
  5  
  6  
  }Item24 
  *Item25  COM.RECV.TABLE
  ^Item26 @! 
0 JUMP ;
: 2_9

1 LINE.NUM
  *Item27  COM.AVAIL@
  ^Item28 @! 
0 JUMP ;
: 2_10

1 LINE.NUM
  7  
  *Item29  COM.EOM!
0 JUMP ;
: 2_11

1 LINE.NUM
  " Text 8" 
 
  *Item30  COM.HANDLE!
0 JUMP ;
: 2_12

1 LINE.NUM
  *Item31 
 COM.HANDLE@  *Item32  $MOVE
0 JUMP ;
: 2_13

1 LINE.NUM
  *Item33  COM.CLEAR
0 JUMP ;
: 2_14

1 LINE.NUM
  " Text 9" 
 
  *Item34  COM.COMMAND
  ^Item35 @! 
-14 JUMP ;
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
2_10
2_11
2_12
2_13
2_14
T;
&Actions_3 ' T2 SETTASK
: 3_0
0 JUMP ;
: 3_1

1 LINE.NUM
  %Item36  ENABLE.UNIT
0 JUMP ;
: 3_2

1 LINE.NUM
  %Item37  DISABLE.UNIT
0 JUMP ;
: 3_3

1 LINE.NUM
  %Item38  ALL.OFF
0 JUMP ;
: 3_4

1 LINE.NUM
  10    
  %Item39 OVER NOT SWAP 8 MOMO>BANK 
0 JUMP ;
: 3_5

1 LINE.NUM
  %Item40 
  11  
  }Item41  UNIT>TABLE
0 JUMP ;
: 3_6

1 LINE.NUM
  12  
  }Item42 
  %Item43  TABLE>UNIT
0 JUMP ;
: 3_7

1 LINE.NUM
  %Item44  UNIT.STATUS@
  ^Item45 @! 
0 JUMP ;
: 3_8

1 LINE.NUM
  %Item46 @@I   
  ^Item47 @! 
0 JUMP ;
: 3_9

1 LINE.NUM
  " Text 13" 
 
  %Item48  UNIT.IP!
0 JUMP ;
: 3_10

1 LINE.NUM
  %Item49 
 UNIT.IP@  *Item50  $MOVE
0 JUMP ;
: 3_11

1 LINE.NUM
  14 I>F 
  %Item51  UNIT.WATCHDOG!
-11 JUMP ;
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
T;
&Actions_6 ' T3 SETTASK
: 4_0
0 JUMP ;
: 4_1

1 LINE.NUM
  15  
  16   LAND
  ^Item52 @! 
0 JUMP ;
: 4_2

1 LINE.NUM
  17  
  18   LOR
  ^Item53 @! 
0 JUMP ;
: 4_3

1 LINE.NUM
  19  
  20   LXOR
  ^Item54 @! 
0 JUMP ;
: 4_4

1 LINE.NUM
  21   LNOT
  ^Item55 @! 
0 JUMP ;
: 4_5

1 LINE.NUM
-1  ^Item56 @! 
0 JUMP ;
: 4_6

1 LINE.NUM
0  ^Item57 @! 
0 JUMP ;
: 4_7

1 LINE.NUM
  ^Item58  TOGGLE@!
-7 JUMP ;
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
T;
&Actions_7 ' T4 SETTASK
: 5_0
0 JUMP ;
: 5_1

1 LINE.NUM
  22  
  23   +
  ^Item59 @! 
0 JUMP ;
: 5_2

1 LINE.NUM
  24  
  25   -
  ^Item60 @! 
0 JUMP ;
: 5_3

1 LINE.NUM
  26  
  27   *
  ^Item61 @! 
0 JUMP ;
: 5_4

1 LINE.NUM
  28  
  29   /
  ^Item62 @! 
0 JUMP ;
: 5_5

1 LINE.NUM
  30  
  31    MOD
  ^Item63 @! 
0 JUMP ;
: 5_6

1 LINE.NUM
  ^Item64  1+@!
0 JUMP ;
: 5_7

1 LINE.NUM
  ^Item65  1-@!
0 JUMP ;
: 5_8

1 LINE.NUM
  32   ABS
  ^Item66 @! 
0 JUMP ;
: 5_9

1 LINE.NUM
  ^Item67  NEGATE@!
0 JUMP ;
: 5_10

1 LINE.NUM
  33  
  34   MIN
  ^Item68 @! 
0 JUMP ;
: 5_11

1 LINE.NUM
  35  
  36   MAX
  ^Item69 @! 
0 JUMP ;
: 5_12

1 LINE.NUM
  37 I>F  FSQRT
  ^Item70 @! 
0 JUMP ;
: 5_13

1 LINE.NUM
  38 I>F 
  39 I>F  F**
  ^Item71 @! 
0 JUMP ;
: 5_14

1 LINE.NUM
  40 I>F  FEXP
  ^Item72 @! 
0 JUMP ;
: 5_15

1 LINE.NUM
  41 I>F  FLN
  ^Item73 @! 
0 JUMP ;
: 5_16

1 LINE.NUM
  42 I>F  FLOG
  ^Item74 @! 
0 JUMP ;
: 5_17

1 LINE.NUM
  43 I>F  FSIN
  ^Item75 @! 
0 JUMP ;
: 5_18

1 LINE.NUM
  44 I>F  FCOS
  ^Item76 @! 
0 JUMP ;
: 5_19

1 LINE.NUM
  45 I>F  FTAN
  ^Item77 @! 
0 JUMP ;
: 5_20

1 LINE.NUM
  46 I>F  FASIN
  ^Item78 @! 
0 JUMP ;
: 5_21

1 LINE.NUM
  47 I>F  FACOS
  ^Item79 @! 
0 JUMP ;
: 5_22

1 LINE.NUM
  48 I>F  FATAN
  ^Item80 @! 
0 JUMP ;
: 5_23

1 LINE.NUM
  49 I>F  FROUND F>I
  ^Item81 @! 
0 JUMP ;
: 5_24

1 LINE.NUM
  50 I>F  F>I
  ^Item82 @! 
0 JUMP ;
: 5_25

1 LINE.NUM
  51 I>F 
  52 I>F 
  ^Item83  FCLAMP
0 JUMP ;
: 5_26

1 LINE.NUM
  53  
  54  
  ^Item84  CLAMP
0 JUMP ;
: 5_27

1 LINE.NUM
FRANDOM  ^Item85 @! 
0 JUMP ;
: 5_28

1 LINE.NUM
  55   RANDOMIZE
0 JUMP ;
: 5_29

1 LINE.NUM
  ^Item86 
  56  
  57   CLAMP!
0 JUMP ;
: 5_30

1 LINE.NUM
  58  
  ^Item87  +!
0 JUMP ;
: 5_31

1 LINE.NUM
  59  
  60  
  61  
  62  
  63  
  ^Item88  SCALE!
-31 JUMP ;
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
5_8
5_9
5_10
5_11
5_12
5_13
5_14
5_15
5_16
5_17
5_18
5_19
5_20
5_21
5_22
5_23
5_24
5_25
5_26
5_27
5_28
5_29
5_30
5_31
T;
&Actions_8 ' T5 SETTASK
: 6_0
0 JUMP ;
: 6_1

1 LINE.NUM
  64    
  ^Item89 @! 
0 JUMP ;
: 6_2

1 LINE.NUM
\
0 JUMP ;
: 6_3

1 LINE.NUM
\\
 \\ 
0 JUMP ;
: 6_4

1 LINE.NUM
  65   DELAY
0 JUMP ;
: 6_5

1 LINE.NUM
  66 I>F  1000.0 F* F>I DELAY
0 JUMP ;
: 6_6

1 LINE.NUM
ERRORCOUNT@  ^Item90 @! 
0 JUMP ;
: 6_7

1 LINE.NUM
CLEARERRORS
0 JUMP ;
: 6_8

1 LINE.NUM
ERRORCODE@  ^Item91 @! 
0 JUMP ;
: 6_9

1 LINE.NUM
ERROR.NEXT
0 JUMP ;
: 6_10

1 LINE.NUM
  67   USER.ERROR
0 JUMP ;
: 6_11

1 LINE.NUM
  68  
  " Text 69" 
  MESSAGE.QUEUE
0 JUMP ;
: 6_12

1 LINE.NUM
 FIRMWARE$@  *Item92  $MOVE
0 JUMP ;
: 6_13

1 LINE.NUM
FILESPACE@  ^Item93 @! 
0 JUMP ;
: 6_14

1 LINE.NUM
SAVE.FLASH  ^Item94 @! 
0 JUMP ;
: 6_15

1 LINE.NUM
  ^Item95  FVALID?
  ^Item96 @! 
-15 JUMP ;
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
6_12
6_13
6_14
6_15
T;
&Actions_9 ' T6 SETTASK
: 15_0
0 JUMP ;
: 15_1
TRUE

1 LINE.NUM
  &Conditions_101  CHART.RUNNING?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 15_2
TRUE

1 LINE.NUM
  &Conditions_101  CHART.STOPPED?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 15_3
TRUE

1 LINE.NUM
  &Conditions_101  CHART.SUSPENDED?
LAND
IF -3 ELSE -3 THEN JUMP ;
T: T15
DUMMY
15_0
15_1
15_2
15_3
T;
&Conditions_101 ' T15 SETTASK
: 16_0
0 JUMP ;
: 16_1
TRUE

1 LINE.NUM
  *Item206  COM.OPEN?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 16_2
TRUE

1 LINE.NUM
  *Item207  COM.AVAIL@ 0<>
LAND
IF -2 ELSE -2 THEN JUMP ;
T: T16
DUMMY
16_0
16_1
16_2
T;
&Conditions_102 ' T16 SETTASK
: 17_0
0 JUMP ;
: 17_1
TRUE

1 LINE.NUM
  %Item208  UNIT.ENABLED?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 17_2
TRUE

1 LINE.NUM
  %Item209  UNIT.READY?
LAND
IF -2 ELSE -2 THEN JUMP ;
T: T17
DUMMY
17_0
17_1
17_2
T;
&Conditions_105 ' T17 SETTASK
: 18_0
0 JUMP ;
: 18_1
TRUE

1 LINE.NUM
  185   0<>
LAND
IF 0 ELSE 0 THEN JUMP ;
: 18_2
TRUE

1 LINE.NUM
  186   0=
LAND
IF -2 ELSE -2 THEN JUMP ;
T: T18
DUMMY
18_0
18_1
18_2
T;
&Conditions_106 ' T18 SETTASK
: 19_0
0 JUMP ;
: 19_1
TRUE

1 LINE.NUM
  187  
  188   =
LAND
IF 0 ELSE 0 THEN JUMP ;
: 19_2
TRUE

1 LINE.NUM
  189  
  190   <>
LAND
IF 0 ELSE 0 THEN JUMP ;
: 19_3
TRUE

1 LINE.NUM
  191  
  192   >
LAND
IF 0 ELSE 0 THEN JUMP ;
: 19_4
TRUE

1 LINE.NUM
  193  
  194   >=
LAND
IF 0 ELSE 0 THEN JUMP ;
: 19_5
TRUE

1 LINE.NUM
  195  
  196   <
LAND
IF 0 ELSE 0 THEN JUMP ;
: 19_6
TRUE

1 LINE.NUM
  197  
  198   <=
LAND
IF 0 ELSE 0 THEN JUMP ;
: 19_7
TRUE

1 LINE.NUM
  199  
  200  
  201   WITHIN?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 19_8
TRUE

1 LINE.NUM
  ^Item210  FVALID?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 19_9
TRUE

1 LINE.NUM
  202  
  203  
  }Item211 TABLE@  =
LAND
IF -9 ELSE -9 THEN JUMP ;
T: T19
DUMMY
19_0
19_1
19_2
19_3
19_4
19_5
19_6
19_7
19_8
19_9
T;
&Conditions_107 ' T19 SETTASK
: 20_0
0 JUMP ;
: 20_1
TRUE

1 LINE.NUM
\
IF 0 ELSE 0 THEN JUMP ;
: 20_2
TRUE

1 LINE.NUM
\\
 \\ 
IF 0 ELSE 0 THEN JUMP ;
: 20_3
TRUE

1 LINE.NUM
LNOT
IF -3 ELSE -3 THEN JUMP ;
T: T20
DUMMY
20_0
20_1
20_2
20_3
T;
&Conditions_108 ' T20 SETTASK
: 21_0
0 JUMP ;
: 21_1
TRUE

1 LINE.NUM
Pointer=Null?  PTR_Item212 
LAND
IF 0 ELSE 0 THEN JUMP ;
: 21_2
TRUE

1 LINE.NUM
  204  
  PTBL_Item213  TablePointer=Null?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 21_3
TRUE

1 LINE.NUM
  PTR_Item214 
  PTR_Item215  =
LAND
IF -3 ELSE -3 THEN JUMP ;
T: T21
DUMMY
21_0
21_1
21_2
21_3
T;
&Conditions_109 ' T21 SETTASK
: 22_0
0 JUMP ;
: 22_1
TRUE

1 LINE.NUM
  " Text 205" 
 
  " Text 206" 
  $=
LAND
IF 0 ELSE 0 THEN JUMP ;
: 22_2
TRUE

1 LINE.NUM
  " Text 207" 
  $LEN 0=
LAND
IF 0 ELSE 0 THEN JUMP ;
: 22_3
TRUE

1 LINE.NUM
  " Text 208" 
 
  " Text 209" 
  SWAP $FIND 0>=
LAND
IF 0 ELSE 0 THEN JUMP ;
: 22_4
TRUE

1 LINE.NUM
  " Text 210" 
 
  211  
  {Item216 $TABLE@  $=
LAND
IF -4 ELSE -4 THEN JUMP ;
T: T22
DUMMY
22_0
22_1
22_2
22_3
22_4
T;
&Conditions_111 ' T22 SETTASK
: 23_0
0 JUMP ;
: 23_1
TRUE

1 LINE.NUM
  ^Item217  TMR.EXPIRED?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 23_2
TRUE

1 LINE.NUM
  ^Item218  TMR.STOPPED?
LAND
IF 0 ELSE 0 THEN JUMP ;
: 23_3
TRUE

1 LINE.NUM
  ^Item219  TMR.PAUSED?
LAND
IF -3 ELSE -3 THEN JUMP ;
T: T23
DUMMY
23_0
23_1
23_2
23_3
T;
&Conditions_112 ' T23 SETTASK
: 24_0
0 JUMP ;
: 24_1
TRUE

1 LINE.NUM
  212   0<>
 LNOT IF " QA_ASSERT - chart='Conditions_113', block=1, line=1" ^nNUMBER_OF_ERRORS @@ {stERROR_LOG $TABLE@  $MOVE ^nNUMBER_OF_ERRORS 1+@! 0 ELSE 1 THEN LAND
IF 0 ELSE 0 THEN JUMP ;
: 24_2
TRUE

1 LINE.NUM
  213  
  214   QA.EQUAL?
 LNOT IF " QA_ASSERT - chart='Conditions_113', block=2, line=1" ^nNUMBER_OF_ERRORS @@ {stERROR_LOG $TABLE@  $MOVE ^nNUMBER_OF_ERRORS 1+@! 0 ELSE 1 THEN LAND
IF 0 ELSE 0 THEN JUMP ;
: 24_3
TRUE

1 LINE.NUM
  215   QA.NONZERO?
 LNOT IF " QA_ASSERT - chart='Conditions_113', block=3, line=1" ^nNUMBER_OF_ERRORS @@ {stERROR_LOG $TABLE@  $MOVE ^nNUMBER_OF_ERRORS 1+@! 0 ELSE 1 THEN LAND
IF -3 ELSE -3 THEN JUMP ;
T: T24
DUMMY
24_0
24_1
24_2
24_3
T;
&Conditions_113 ' T24 SETTASK
: 25_0
0 JUMP ;
: 25_1
TRUE

1 LINE.NUM
  216  
  217   BIT@
LAND
IF 0 ELSE 0 THEN JUMP ;
: 25_2
TRUE

1 LINE.NUM
  218  
  219   BIT@ 0=
LAND
IF 0 ELSE 0 THEN JUMP ;
: 25_3
TRUE

1 LINE.NUM
  220  
  221   OVER AND =
LAND
IF -3 ELSE -3 THEN JUMP ;
T: T25
DUMMY
25_0
25_1
25_2
25_3
T;
&Conditions_114 ' T25 SETTASK
: 0_0
0 JUMP ;
T: T0
DUMMY
0_0
T;
&Powerup ' T0 SETTASK
CREATE T.ARRAY
&Actions_10 ,
&Actions_12 ,
&Actions_13 ,
&Actions_14 ,
&Actions_15 ,
&Actions_16 ,
&Actions_17 ,
&Actions_18 ,
&Actions_2 ,
&Actions_3 ,
&Actions_6 ,
&Actions_7 ,
&Actions_8 ,
&Actions_9 ,
&Conditions_101 ,
&Conditions_102 ,
&Conditions_105 ,
&Conditions_106 ,
&Conditions_107 ,
&Conditions_108 ,
&Conditions_109 ,
&Conditions_111 ,
&Conditions_112 ,
&Conditions_113 ,
&Conditions_114 ,
&Powerup ,
 0 ,
CREATE V.ARRAY
^Item1 ,
^Item100 ,
^Item106 ,
^Item108 ,
^Item11 ,
^Item114 ,
^Item119 ,
^Item121 ,
^Item122 ,
^Item127 ,
^Item13 ,
^Item133 ,
^Item134 ,
^Item135 ,
^Item136 ,
^Item137 ,
^Item138 ,
^Item139 ,
^Item140 ,
^Item141 ,
^Item142 ,
^Item145 ,
^Item15 ,
^Item153 ,
^Item155 ,
^Item156 ,
^Item157 ,
^Item158 ,
^Item159 ,
^Item161 ,
^Item162 ,
^Item163 ,
^Item164 ,
^Item165 ,
^Item166 ,
^Item167 ,
^Item17 ,
^Item174 ,
^Item182 ,
^Item184 ,
^Item186 ,
^Item188 ,
^Item190 ,
^Item192 ,
^Item195 ,
^Item197 ,
^Item198 ,
^Item199 ,
^Item2 ,
^Item20 ,
^Item200 ,
^Item201 ,
^Item202 ,
^Item203 ,
^Item204 ,
^Item205 ,
^Item210 ,
^Item23 ,
^Item26 ,
^Item28 ,
^Item3 ,
^Item35 ,
^Item4 ,
^Item45 ,
^Item47 ,
^Item5 ,
^Item52 ,
^Item53 ,
^Item54 ,
^Item55 ,
^Item56 ,
^Item57 ,
^Item58 ,
^Item59 ,
^Item60 ,
^Item61 ,
^Item62 ,
^Item63 ,
^Item64 ,
^Item65 ,
^Item66 ,
^Item67 ,
^Item68 ,
^Item69 ,
^Item7 ,
^Item70 ,
^Item71 ,
^Item72 ,
^Item73 ,
^Item74 ,
^Item75 ,
^Item76 ,
^Item77 ,
^Item78 ,
^Item79 ,
^Item80 ,
^Item81 ,
^Item82 ,
^Item83 ,
^Item84 ,
^Item85 ,
^Item86 ,
^Item87 ,
^Item88 ,
^Item89 ,
^Item9 ,
^Item90 ,
^Item91 ,
^Item93 ,
^Item94 ,
^Item95 ,
^Item96 ,
^Item97 ,
*Item110 ,
*Item115 ,
*Item116 ,
*Item117 ,
*Item118 ,
*Item120 ,
*Item123 ,
*Item124 ,
*Item125 ,
*Item126 ,
*Item130 ,
*Item143 ,
*Item144 ,
*Item154 ,
*Item160 ,
*Item168 ,
*Item169 ,
*Item170 ,
*Item171 ,
*Item18 ,
*Item32 ,
*Item50 ,
*Item6 ,
*Item92 ,
*_HSV_SEMA ,
*_HSV_TEMP ,
*_HSV_QA1 ,
*_HSV_QA2 ,
*Item10 ,
*Item12 ,
*Item14 ,
*Item16 ,
*Item19 ,
*Item206 ,
*Item207 ,
*Item22 ,
*Item25 ,
*Item27 ,
*Item29 ,
*Item30 ,
*Item31 ,
*Item33 ,
*Item34 ,
*Item8 ,
 0 ,
CREATE TI.ARRAY
^Item146 ,
^Item147 ,
^Item148 ,
^Item149 ,
^Item150 ,
^Item151 ,
^Item152 ,
^Item217 ,
^Item218 ,
^Item219 ,
 0 ,
CREATE PTR.ARRAY
Ptr' PTR_Item101 ,
Ptr' PTR_Item103 ,
Ptr' PTR_Item105 ,
Ptr' PTR_Item107 ,
Ptr' PTR_Item109 ,
Ptr' PTR_Item212 ,
Ptr' PTR_Item214 ,
Ptr' PTR_Item215 ,
Ptr' PTR_Item99 ,
 0 ,
CREATE TA.ARRAY 
}Item172 ,
}Item173 ,
}Item175 ,
}Item176 ,
}Item177 ,
}Item178 ,
}Item179 ,
}Item180 ,
}Item181 ,
}Item183 ,
}Item185 ,
}Item187 ,
}Item189 ,
}Item191 ,
}Item193 ,
}Item194 ,
}Item196 ,
}Item21 ,
}Item211 ,
}Item24 ,
}Item41 ,
}Item42 ,
{Item128 ,
{Item129 ,
{Item131 ,
{Item132 ,
{Item216 ,
 0 ,
CREATE PTRTABLE.ARRAY 
PTBL_Item102 ,
PTBL_Item104 ,
PTBL_Item111 ,
PTBL_Item112 ,
PTBL_Item113 ,
PTBL_Item213 ,
PTBL_Item98 ,
 0 ,
CREATE B.ARRAY
%Item208 ,
%Item209 ,
%Item36 ,
%Item37 ,
%Item38 ,
%Item39 ,
%Item40 ,
%Item43 ,
%Item44 ,
%Item46 ,
%Item48 ,
%Item49 ,
%Item51 ,
 0 ,
CREATE P.ARRAY
 0 ,
CREATE PID.ARRAY
 0 ,
CREATE E/R.ARRAY
 0 ,
CREATE E/RGROUP.ARRAY
 0 ,
: CONFIG_PORTS
;
: W_INIT_IO
CONFIG_PORTS
$0000000000000000.. %Item208 ENABLES!
$0000000000000000.. %Item209 ENABLES!
$0000000000000000.. %Item36 ENABLES!
$0000000000000000.. %Item37 ENABLES!
$0000000000000000.. %Item38 ENABLES!
$0000000000000000.. %Item39 ENABLES!
$0000000000000000.. %Item40 ENABLES!
$0000000000000000.. %Item43 ENABLES!
$0000000000000000.. %Item44 ENABLES!
$0000000000000000.. %Item46 ENABLES!
$0000000000000000.. %Item48 ENABLES!
$0000000000000000.. %Item49 ENABLES!
0 %Item51 ENABLES!
" %Item208  (1/13)" *_HSV_INIT_IO $MOVE 12 ^_HNV_INIT_IO @!
%Item208 ENABLE
" %Item209  (2/13)" *_HSV_INIT_IO $MOVE 11 ^_HNV_INIT_IO @!
%Item209 ENABLE
" %Item36  (3/13)" *_HSV_INIT_IO $MOVE 10 ^_HNV_INIT_IO @!
%Item36 ENABLE
" %Item37  (4/13)" *_HSV_INIT_IO $MOVE 9 ^_HNV_INIT_IO @!
%Item37 ENABLE
" %Item38  (5/13)" *_HSV_INIT_IO $MOVE 8 ^_HNV_INIT_IO @!
%Item38 ENABLE
" %Item39  (6/13)" *_HSV_INIT_IO $MOVE 7 ^_HNV_INIT_IO @!
%Item39 ENABLE
" %Item40  (7/13)" *_HSV_INIT_IO $MOVE 6 ^_HNV_INIT_IO @!
%Item40 ENABLE
" %Item43  (8/13)" *_HSV_INIT_IO $MOVE 5 ^_HNV_INIT_IO @!
%Item43 ENABLE
" %Item44  (9/13)" *_HSV_INIT_IO $MOVE 4 ^_HNV_INIT_IO @!
%Item44 ENABLE
" %Item46  (10/13)" *_HSV_INIT_IO $MOVE 3 ^_HNV_INIT_IO @!
%Item46 ENABLE
" %Item48  (11/13)" *_HSV_INIT_IO $MOVE 2 ^_HNV_INIT_IO @!
%Item48 ENABLE
" %Item49  (12/13)" *_HSV_INIT_IO $MOVE 1 ^_HNV_INIT_IO @!
%Item49 ENABLE
" %Item51  (13/13)" *_HSV_INIT_IO $MOVE 0 ^_HNV_INIT_IO @!
%Item51 ENABLE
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
: CRCSTAMP  ." AD97D74B85932BA50F71A3379A7B3955 " ;
MAKECHECK
CLEAR.BREAKS

\ ********************** INC File **********************

0 ^Item1 @!
0 ^Item100 @!
0 ^Item106 @!
0 ^Item108 @!
0 ^Item11 @!
0 ^Item114 @!
0 ^Item119 @!
0 ^Item121 @!
0 ^Item122 @!
0 ^Item127 @!
0 ^Item13 @!
0 ^Item133 @!
0 ^Item134 @!
0 ^Item135 @!
0 ^Item136 @!
0 ^Item137 @!
0 ^Item138 @!
0 ^Item139 @!
0 ^Item140 @!
0 ^Item141 @!
0 ^Item142 @!
0 ^Item145 @!
0.0 ^Item146 @!
0.0 ^Item147 @!
0.0 ^Item148 @!
0.0 ^Item149 @!
0 ^Item15 @!
0.0 ^Item150 @!
0.0 ^Item151 SetTimer
0.0 ^Item152 @!
0.0000000 ^Item153 @!
0.0000000 ^Item155 @!
0 ^Item156 @!
0.. ^Item157 @!
0 ^Item158 @!
0.0000000 ^Item159 @!
0.0000000 ^Item161 @!
0 ^Item162 @!
0.0000000 ^Item163 @!
0.0000000 ^Item164 @!
0 ^Item165 @!
0 ^Item166 @!
0.. ^Item167 @!
0 ^Item17 @!
0 ^Item174 @!
0 ^Item182 @!
0.0000000 ^Item184 @!
0.0000000 ^Item186 @!
0.0000000 ^Item188 @!
0 ^Item190 @!
0 ^Item192 @!
0 ^Item195 @!
0 ^Item197 @!
0 ^Item198 @!
0 ^Item199 @!
0 ^Item2 @!
0 ^Item20 @!
0 ^Item200 @!
0 ^Item201 @!
0 ^Item202 @!
0 ^Item203 @!
0 ^Item204 @!
0 ^Item205 @!
0.0000000 ^Item210 @!
0.0 ^Item217 @!
0.0 ^Item218 @!
0.0 ^Item219 @!
0 ^Item23 @!
0 ^Item26 @!
0 ^Item28 @!
0 ^Item3 @!
0 ^Item35 @!
0 ^Item4 @!
0 ^Item45 @!
0 ^Item47 @!
0 ^Item5 @!
0 ^Item52 @!
0 ^Item53 @!
0 ^Item54 @!
0 ^Item55 @!
0 ^Item56 @!
0 ^Item57 @!
0 ^Item58 @!
0 ^Item59 @!
0 ^Item60 @!
0 ^Item61 @!
0 ^Item62 @!
0 ^Item63 @!
0 ^Item64 @!
0 ^Item65 @!
0 ^Item66 @!
0 ^Item67 @!
0 ^Item68 @!
0 ^Item69 @!
0 ^Item7 @!
0.0000000 ^Item70 @!
0.0000000 ^Item71 @!
0.0000000 ^Item72 @!
0.0000000 ^Item73 @!
0.0000000 ^Item74 @!
0.0000000 ^Item75 @!
0.0000000 ^Item76 @!
0.0000000 ^Item77 @!
0.0000000 ^Item78 @!
0.0000000 ^Item79 @!
0.0000000 ^Item80 @!
0 ^Item81 @!
0 ^Item82 @!
0.0000000 ^Item83 @!
0 ^Item84 @!
0.0000000 ^Item85 @!
0 ^Item86 @!
0 ^Item87 @!
0 ^Item88 @!
0 ^Item89 @!
0 ^Item9 @!
0 ^Item90 @!
0 ^Item91 @!
0 ^Item93 @!
0 ^Item94 @!
0.0000000 ^Item95 @!
0 ^Item96 @!
0 ^Item97 @!
: _TABLEINIT 0 0 -1 }Item172 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item173 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item175 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item176 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item177 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item178 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item179 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item180 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item181 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0.0000000 0 -1 }Item183 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0.0000000 0 -1 }Item185 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0.0000000 0 -1 }Item187 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item189 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item191 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item193 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item194 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item196 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item21 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item211 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item24 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item41 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT 0 0 -1 }Item42 InitTable ;
_TABLEINIT
FORGET _TABLEINIT
\ ""DOWNLOAD_COMPRESSION_OFF
*Item110 $INN

*Item115 $INN

*Item116 $INN

*Item117 $INN

*Item118 $INN

*Item120 $INN

*Item123 $INN

*Item124 $INN

*Item125 $INN

*Item126 $INN

*Item130 $INN

*Item143 $INN

*Item144 $INN

*Item154 $INN

*Item160 $INN

*Item168 $INN

*Item169 $INN

*Item170 $INN

*Item171 $INN

*Item18 $INN

*Item32 $INN

*Item50 $INN

*Item6 $INN

*Item92 $INN

*Item10 $INN

*Item12 $INN

*Item14 $INN

*Item16 $INN

*Item19 $INN

*Item206 $INN

*Item207 $INN

*Item22 $INN

*Item25 $INN

*Item27 $INN

*Item29 $INN

*Item30 $INN

*Item31 $INN

*Item33 $INN

*Item34 $INN

*Item8 $INN

: _TABLEINIT
" "
 0 -1 {Item128 Init$Table ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT
" "
 0 -1 {Item129 Init$Table ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT
" "
 0 -1 {Item131 Init$Table ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT
" "
 0 -1 {Item132 Init$Table ;
_TABLEINIT
FORGET _TABLEINIT
: _TABLEINIT
" "
 0 -1 {Item216 Init$Table ;
_TABLEINIT
FORGET _TABLEINIT
0 MoveToPointer PTR_Item101
0 MoveToPointer PTR_Item103
0 MoveToPointer PTR_Item105
0 MoveToPointer PTR_Item107
0 MoveToPointer PTR_Item109
0 MoveToPointer PTR_Item212
0 MoveToPointer PTR_Item214
0 MoveToPointer PTR_Item215
0 MoveToPointer PTR_Item99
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
