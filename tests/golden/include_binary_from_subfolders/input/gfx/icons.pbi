Procedure LoadIcons()
  CatchImage(0, ?Icon)
  CatchImage(1, ?Logo)
EndProcedure

DataSection
  Icon: : IncludeBinary "png/app.png" ; beside this file
  Logo:
  IncludeBinary #PB_Compiler_FilePath + ".." + #PS$ + "shared" + #PS$ + "logo.png"
  Missing: : IncludeBinary "png/none.png" ; no such file anywhere
EndDataSection
