;- Created with Kelvarin v1.2 by Lenno
;{ Declares
Declare Helper (  ) 
;}
;{ Functions
Procedure Helper()
EndProcedure
Helper()
;}
