;- Created with Kelvarin v1.2 by Lenno
;{ Constants
#PackIsLibrary = #True
;}
;{ Declares
Declare.i Pack ( file$ ) 
;}
;{ Functions
Procedure.i Pack(file$)
ProcedureReturn LoadImage(#PB_Any, #PB_Compiler_FilePath + "../lib/" + "icons/pack.png")
EndProcedure
If Pack("notes.txt")
Debug "packed by " + "main.pb"
EndIf
;}
