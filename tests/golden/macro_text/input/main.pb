; Macros are text: what looks like a constant or a procedure inside one stays in it.
Procedure Helper() ; never called; its end is not the EndProcedure of the macro below
EndProcedure

Macro DefineGetter(name, value)
  #name#_Default = value
  Procedure name()
    ProcedureReturn #name#_Default
  EndProcedure
EndMacro

Macro Double(x) : ((x) * 2) : EndMacro

#Plain = 1
#Twice = Double(21) ; built from a macro: stays behind it

DefineGetter(Width, 640)
Debug Width() + #Twice + #Plain
