Procedure.s Shout()
  ProcedureReturn "été!"
EndProcedure
Procedure Quiet()
EndProcedure
