Procedure OpenMain()
  Debug "open"
EndProcedure
