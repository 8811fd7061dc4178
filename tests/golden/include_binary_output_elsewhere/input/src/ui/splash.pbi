Procedure ShowSplash()
  CatchImage(0, ?Splash)
EndProcedure

DataSection
  Splash: : IncludeBinary "splash.png"
EndDataSection
