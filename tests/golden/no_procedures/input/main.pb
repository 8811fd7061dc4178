#Greeting = "Hello"
Structure Pair
  a.i : b.i
EndStructure
Declare Nothing()
OpenConsole()
PrintN(#Greeting) ; say it
Input()
