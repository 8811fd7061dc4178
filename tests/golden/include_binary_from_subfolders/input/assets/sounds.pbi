Procedure PlayBeep()
  CatchSound(0, ?Beep)
EndProcedure

DataSection
  Beep: : IncludeBinary "beep.wav" ; behind the IncludePath, in the output too
EndDataSection
