; Twelve procedures, three of them never reached
EnableExplicit

Procedure.i Clamp(v.i, lo.i, hi.i) ; level 3
  If v < lo : ProcedureReturn lo : EndIf
  If v > hi : ProcedureReturn hi : EndIf
  ProcedureReturn v
EndProcedure

Procedure.s Pad(s$, n)             ; level 3
  ProcedureReturn RSet(s$, n, "0")
EndProcedure

Procedure Beep_()                  ; level 3
EndProcedure

Procedure.i Scale(v.i)             ; level 2
  ProcedureReturn Clamp(v * 2, 0, 100)
EndProcedure

Procedure.s Format(v.i)            ; level 2
  ProcedureReturn Pad(Str(v), 3) + Pad("", 1)
EndProcedure

Procedure Alert()                  ; level 2
  Beep_()
EndProcedure

Procedure Compute(v.i)             ; level 1
  Protected r.i = Scale(v)
  If r > 99 : Alert() : EndIf
  ProcedureReturn r
EndProcedure

Procedure Show(v.i)                ; level 1
  PrintN("Value: " + Format(v))
EndProcedure

Procedure Main()                   ; level 1
  PrintN("start")
EndProcedure

Procedure Unused1()                ; never called
  Unused2()
EndProcedure

Procedure Unused2()                ; called only by Unused1
  Show(1)
EndProcedure

Procedure Unused3(x = Main())      ; the call in the header does not count
EndProcedure

OpenConsole()
Main() : Show(Compute(21)) ; the main code
Input()
