Procedure.s Greet(n$)
  ProcedureReturn "¡Hola " + n$
EndProcedure
