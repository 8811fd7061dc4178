;- Created with Kelvarin v1.2 by Lenno
;{ Declares
Declare A (  ) 
;}
;{ Functions
Procedure A()
EndProcedure
A()
x = 1
y = 2
;}
