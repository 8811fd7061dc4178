;- Created with Kelvarin v1.2 by Lenno
;{ Constants
#Max = 10
;}
;{ Structures
Structure Point
x.l
y.l
EndStructure
;}
;{ Declares
Declare.l Add ( a.l, b.l ) 
;}
;{ Functions
Procedure.L Add(a.l, b.l)
ProcedureReturn a + b
EndProcedure
Debug Add(1, 2)
;}
