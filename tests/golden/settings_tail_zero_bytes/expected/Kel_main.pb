;- Created with Kelvarin v1.2 by Lenno
;{ Declares
Declare Go (  ) 
;}
;{ Functions
Procedure Go()
EndProcedure
Go()
old
[Settings]
Cursor=3
;}
[Settings]
Cursor=3
;end