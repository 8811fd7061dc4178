;- Created with Kelvarin v1.2 by Lenno
;{ Declares
;}
;{ Functions
x = 1 + (2 * 3)
Debug "Alpha(1)"
;}
