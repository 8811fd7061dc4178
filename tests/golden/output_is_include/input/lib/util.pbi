Procedure Helper()
EndProcedure
