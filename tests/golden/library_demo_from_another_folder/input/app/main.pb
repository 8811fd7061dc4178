; Uses the packer from the shared library folder
XIncludeFile "../lib/pack.pbi"
If Pack("notes.txt")
  Debug "packed by " + #PB_Compiler_Filename
EndIf
