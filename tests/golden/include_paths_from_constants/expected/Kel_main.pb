;- Created with Kelvarin v1.2 by Lenno
;{ Constants
#Lib$ = "lib"
#Gui = "gui/"
;}
;{ Declares
Declare.s TrimAll ( s$ ) 
Declare.s Upper ( s$ ) 
Declare OpenMain (  ) 
;}
;{ Functions
CompilerIf #PB_Compiler_OS = #PB_OS_Windows
#Separator = "\"
CompilerElse
#Separator = "/"
CompilerEndIf
Procedure.s TrimAll(s$)
ProcedureReturn Trim(s$)
EndProcedure
Procedure.s Upper(s$)
ProcedureReturn UCase(TrimAll(s$))
EndProcedure
IncludePath "gui" + #Separator
Procedure OpenMain()
Debug "open"
EndProcedure
IncludePath ""
Debug Upper("x")
OpenMain()
;}
