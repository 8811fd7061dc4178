; Includes reached through paths built from constants
CompilerIf #PB_Compiler_OS = #PB_OS_Windows
  #Separator = "\"
CompilerElse
  #Separator = "/"
CompilerEndIf
#Lib$ = "lib"

XIncludeFile #PB_Compiler_FilePath + #Lib$ + #Separator + "strings.pbi"
XIncludeFile "lib"+#Separator+"strings.pbi" ; the same file: read once
XIncludeFile #Gui + "window.pbi"            ; #Gui is defined only below
#Gui = "gui/"
IncludePath "gui" + #Separator
XIncludeFile "window.pbi"
IncludePath ""

Debug Upper("x")
OpenMain()
