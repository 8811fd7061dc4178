;- Created with Kelvarin v1.2 by Lenno
;{ Constants
#Greeting = "Hello"
;}
;{ Structures
Structure Pair
a.i
b.i
EndStructure
;}
;{ Functions
OpenConsole()
PrintN(#Greeting)
Input()
;}
