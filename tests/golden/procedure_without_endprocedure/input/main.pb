Procedure Lonely()
  Debug "lonely"
Procedure Used(a)
  ProcedureReturn a
EndProcedure
Procedure NoEnd()
Debug Used(1)
