Procedure Alpha(a, b = 2)
  Beta()
EndProcedure
ProcedureC.s Beta()
  ProcedureReturn "b"
EndProcedure
x = 1 + (2 * 3)
Debug "Alpha(1)"
