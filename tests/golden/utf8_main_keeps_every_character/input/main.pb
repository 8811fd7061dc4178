; every character of every source reaches the output
#Folder$ = "/❤x1/Inputify" ; the settings folder
XIncludeFile "lib/Grüße.pbi"
XIncludeFile "ansi.pbi"
XIncludeFile "wide.pbi"
Debug #Folder$ + Box() + Latin() + Wide()
