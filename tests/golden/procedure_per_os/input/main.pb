; One procedure written once per OS behind a single Declare that is used before the
; definitions, and procedures that exist on one OS only.
Declare.s HomeFolder()

Procedure Show()
  Debug HomeFolder()
EndProcedure

CompilerIf #PB_Compiler_OS = #PB_OS_Windows
  Procedure.s HomeFolder()
    ProcedureReturn GetEnvironmentVariable("USERPROFILE")
  EndProcedure
  Procedure Chime() ; Windows only
    MessageBeep_(0)
  EndProcedure
  Procedure Unused() ; Windows only, never called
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
