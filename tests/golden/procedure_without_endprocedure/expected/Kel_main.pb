;- Created with Kelvarin v1.2 by Lenno
;{ Declares
Declare Used ( a ) 
Declare NoEnd (  ) 
;}
;{ Functions
Debug "lonely"
Procedure Used(a)
ProcedureReturn a
EndProcedure
Procedure NoEnd()
Debug Used(1)
;}
