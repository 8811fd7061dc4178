Procedure A()
EndProcedure
A()
