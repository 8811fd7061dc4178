Procedure.s Box()
  ProcedureReturn "╔══╗ → € ★" ; ✓
EndProcedure
Procedure.s Unused()
  ProcedureReturn "✗"
EndProcedure
DataSection
  Icon: : IncludeBinary "ïcon.bin"
EndDataSection
