; The output goes to another folder; the data is named from the file constants
#Data$ = #PB_Compiler_FilePath + "data/"
XIncludeFile "gfx/art.pbi"
ShowArt()

DataSection
  Packed: : IncludeBinary #Data$ + "e.bin"
  Direct: : IncludeBinary #PB_Compiler_FilePath + "data/e.bin"
EndDataSection
