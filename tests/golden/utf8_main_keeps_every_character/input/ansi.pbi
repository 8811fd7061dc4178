Procedure.s Latin()
  ProcedureReturn "café über"
EndProcedure
