;- Created with Kelvarin v1.2 by Lenno
;{ Declares
Declare.s WinFolder (  ) 
Declare.s UnixFolder (  ) 
;}
;{ Functions
CompilerIf #PB_Compiler_OS = #PB_OS_Windows
Procedure.s PathOf(name$)
ProcedureReturn WinFolder() + name$
EndProcedure
CompilerElse
Procedure.s PathOf(name$)
ProcedureReturn UnixFolder() + name$
EndProcedure
CompilerEndIf
Procedure.s WinFolder()
ProcedureReturn "C:\"
EndProcedure
Procedure.s UnixFolder()
ProcedureReturn "/"
EndProcedure
Debug pathof("a.txt")
;}
