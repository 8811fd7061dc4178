;- Created with Kelvarin v1.2 by Lenno
;{ Functions
Debug 1
[Settings]
;}
