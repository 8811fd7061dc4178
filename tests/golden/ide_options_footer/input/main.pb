; IDE Options = not this one: code follows
Procedure Go()
EndProcedure
Go()
; IDE Options = PureBasic 6.10 LTS (Windows - x64)
; CursorPosition = 3
; Folding = -

; EnableXP

