#Max = 10
Structure Point
  x.l
  y.l
EndStructure
Procedure.L Add(a.l, b.l)
  ProcedureReturn a + b
EndProcedure
Procedure Spare()
EndProcedure
Debug Add(1, 2)
