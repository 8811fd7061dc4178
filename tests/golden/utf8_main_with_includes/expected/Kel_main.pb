;- Created with Kelvarin v1.2 by Lenno
;{ Declares
Declare.s Wide (  ) 
Declare.s Latin (  ) 
Declare.s Plain (  ) 
;}
;{ Functions
IncludePath "lib/"
Procedure.s Wide()
ProcedureReturn "naïve"
EndProcedure
Procedure.s Latin()
ProcedureReturn "à la carte"
EndProcedure
IncludePath ""
Procedure.s Plain()
ProcedureReturn "Ã©"
EndProcedure
Debug Wide() + Latin() + Plain() + "é"
;}
