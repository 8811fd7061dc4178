; warnings name the line of their statement
Procedure A()
EndProcedure

A() : XIncludeFile "gone.pbi"
IncludeFile "part.pbi"
