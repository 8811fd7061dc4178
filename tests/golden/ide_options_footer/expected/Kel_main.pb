;- Created with Kelvarin v1.2 by Lenno
;{ Declares
Declare Go (  ) 
;}
;{ Functions
Procedure Go()
EndProcedure
Go()
;}
; IDE Options = PureBasic 6.10 LTS (Windows - x64)
; CursorPosition = 3
; Folding = -

; EnableXP

