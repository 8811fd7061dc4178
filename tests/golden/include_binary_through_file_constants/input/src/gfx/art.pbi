#Icons$ = #PB_Compiler_FilePath + "icons/"

Procedure ShowArt()
  CatchImage(0, ?Icon)
EndProcedure

DataSection
  Icon: : IncludeBinary #Icons$ + "a.png"
  Name: : Data.s #PB_Compiler_Filename : IncludeBinary #PB_Compiler_FilePath + "e.bin"
EndDataSection
