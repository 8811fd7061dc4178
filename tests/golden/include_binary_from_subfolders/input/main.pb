; IncludeBinary in subfolder includes, with and without an IncludePath in force
XIncludeFile "gfx/icons.pbi"
IncludePath "assets"
XIncludeFile "sounds.pbi"
IncludePath ""

DataSection
  Readme: : IncludeBinary "data/readme.txt" ; found from the output as it is
EndDataSection

LoadIcons()
PlayBeep()
