Procedure.s TrimAll(s$)
  ProcedureReturn Trim(s$)
EndProcedure
