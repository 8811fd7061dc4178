Procedure.s Plain()
  ProcedureReturn "é"
EndProcedure
