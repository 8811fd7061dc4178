;- Created with Kelvarin v1.2 by Lenno
;{ Declares
Declare.i Clamp ( v.i, lo.i, hi.i ) 
Declare.s Pad ( s$, n ) 
Declare Beep_ (  ) 
Declare.i Scale ( v.i ) 
Declare.s Format ( v.i ) 
Declare Alert (  ) 
Declare Compute ( v.i ) 
Declare Show ( v.i ) 
Declare Main (  ) 
;}
;{ Functions
EnableExplicit
Procedure.i Clamp(v.i, lo.i, hi.i)
If v < lo
ProcedureReturn lo
EndIf
If v > hi
ProcedureReturn hi
EndIf
ProcedureReturn v
EndProcedure
Procedure.s Pad(s$, n)
ProcedureReturn RSet(s$, n, "0")
EndProcedure
Procedure Beep_()
EndProcedure
Procedure.i Scale(v.i)
ProcedureReturn Clamp(v * 2, 0, 100)
EndProcedure
Procedure.s Format(v.i)
ProcedureReturn Pad(Str(v), 3) + Pad("", 1)
EndProcedure
Procedure Alert()
Beep_()
EndProcedure
Procedure Compute(v.i)
Protected r.i = Scale(v)
If r > 99
Alert()
EndIf
ProcedureReturn r
EndProcedure
Procedure Show(v.i)
PrintN("Value: " + Format(v))
EndProcedure
Procedure Main()
PrintN("start")
EndProcedure
OpenConsole()
Main()
Show(Compute(21))
Input()
;}
