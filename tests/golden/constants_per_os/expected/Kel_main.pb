;- Created with Kelvarin v1.2 by Lenno
;{ Constants
#Version = 3
;}
;{ Structures
Structure Point
x.l
y.l
EndStructure
;}
;{ Declares
;}
;{ Functions
CompilerIf #PB_Compiler_OS = #PB_OS_Windows
#Separator$ = "\"
Structure Handle
window.i
dc.i
EndStructure
CompilerElse
#Separator$ = "/"
Structure Handle
widget.i
EndStructure
CompilerEndIf
#ConfigPath$ = "config" + #Separator$ + "app.ini"
Structure Document
path$
h.Handle
EndStructure
Procedure.s Describe(*d.Document)
ProcedureReturn *d\path$
EndProcedure
Define doc.Document
doc\path$ = #ConfigPath$
Debug Describe(@doc) + Str(#Version)
;}
