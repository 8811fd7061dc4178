XIncludeFile #PB_Compiler_FilePath + "text" + #PS$ + "trim.pbi"

Procedure.s Upper(s$)
  ProcedureReturn UCase(TrimAll(s$))
EndProcedure

Procedure.s Lower(s$) ; never called
  ProcedureReturn LCase(s$)
EndProcedure
