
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
200 0 $VAR *_HSV_INIT_IO 
0 IVAR ^_HNV_INIT_IO 
0 TASK  &_INIT_IO
0 TASK &Actions_9
0 TASK &Conditions_108
0 TASK &Powerup

: 1_0
0 JUMP ;
: 1_1

1 LINE.NUM
\
0 JUMP ;
: 1_2

1 LINE.NUM
\\
 \\ 
0 JUMP ;
: 1_3

1 LINE.NUM
CLEARERRORS
0 JUMP ;
: 1_4

1 LINE.NUM
ERROR.NEXT
-4 JUMP ;
T: T1
DUMMY
1_0
1_1
1_2
1_3
1_4
T;
&Actions_9 ' T1 SETTASK
: 2_0
0 JUMP ;
: 2_1
TRUE

1 LINE.NUM
\
IF 0 ELSE 0 THEN JUMP ;
: 2_2
TRUE

1 LINE.NUM
\\
 \\ 
IF 0 ELSE 0 THEN JUMP ;
: 2_3
TRUE

1 LINE.NUM
LNOT
IF -3 ELSE -3 THEN JUMP ;
T: T2
DUMMY
2_0
2_1
2_2
2_3
T;
&Conditions_108 ' T2 SETTASK
: 0_0
0 JUMP ;
T: T0
DUMMY
0_0
T;
&Powerup ' T0 SETTASK
CREATE T.ARRAY
&Actions_9 ,
&Conditions_108 ,
&Powerup ,
 0 ,
CREATE V.ARRAY
*_HSV_SEMA ,
*_HSV_TEMP ,
 0 ,
CREATE TI.ARRAY
 0 ,
CREATE PTR.ARRAY
 0 ,
CREATE TA.ARRAY 
 0 ,
CREATE PTRTABLE.ARRAY 
 0 ,
CREATE B.ARRAY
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
: CRCSTAMP  ." B555B25DA9A3230F34D303339E76B140 " ;
MAKECHECK
CLEAR.BREAKS

\ ********************** INC File **********************

\ ""DOWNLOAD_COMPRESSION_OFF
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
