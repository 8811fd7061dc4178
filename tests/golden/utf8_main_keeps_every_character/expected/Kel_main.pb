;- Created with Kelvarin v1.2 by Lenno
;{ Constants
#Folder$ = "/❤x1/Inputify"
;}
;{ Declares
Declare.s Box (  ) 
Declare.s Latin (  ) 
Declare.s Wide (  ) 
;}
;{ Functions
Procedure.s Box()
ProcedureReturn "╔══╗ → € ★"
EndProcedure
DataSection
Icon: : IncludeBinary "lib/ïcon.bin"
EndDataSection
Procedure.s Latin()
ProcedureReturn "café über"
EndProcedure
Procedure.s Wide()
ProcedureReturn "😀 Ω"
EndProcedure
Debug #Folder$ + Box() + Latin() + Wide()
;}
