;- Created with Kelvarin v1.2 by Lenno
;{ Declares
Declare Show (  ) 
;}
;{ Functions
Declare.s HomeFolder()
Procedure Show()
Debug HomeFolder()
EndProcedure
CompilerIf #PB_Compiler_OS = #PB_OS_Windows
Procedure.s HomeFolder()
ProcedureReturn GetEnvironmentVariable("USERPROFILE")
EndProcedure
Procedure Chime()
MessageBeep_(0)
EndProcedure
CompilerElse
Procedure.s HomeFolder()
ProcedureReturn GetEnvironmentVariable("HOME")
EndProcedure
CompilerEndIf
CompilerIf #PB_Compiler_OS = #PB_OS_Windows
Chime()
CompilerEndIf
Show()
;}
