;- Created with Kelvarin v1.2 by Lenno
;{ Constants
#Plain = 1
;}
;{ Declares
;}
;{ Functions
Macro DefineGetter(name, value)
#name#_Default = value
Procedure name()
ProcedureReturn #name#_Default
EndProcedure
EndMacro
Macro Double(x)
((x) * 2)
EndMacro
#Twice = Double(21)
DefineGetter(Width, 640)
Debug Width() + #Twice + #Plain
;}
