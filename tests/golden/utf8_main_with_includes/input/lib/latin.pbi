Procedure.s Latin()
  ProcedureReturn "à la carte"
EndProcedure
